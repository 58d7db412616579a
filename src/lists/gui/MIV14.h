#pragma once

// "Hanger Data": the spring and constant hangers of the chosen drawings, one
// row per drawing with the hanger's order number, product type, spring
// rate, movements, loads, counts, weight and price in the user's unit
// system; totals below the grid; landscape report, text file, workbook.

#include "lists/gui/uHangerListWindow.h"

class TFMIV14 : public THangerListWindow
{
    Q_OBJECT
public:
    explicit TFMIV14(QWidget *owner = nullptr);

    QLineEdit *EditGESAMT_GEW;
    QLabel *Label1;
    QLineEdit *EditGESAMT_PRS;
    QLabel *Label3;

    void FormCreate() override;
    void STARTClick() override;
    void MAKETXTClick();
    void STARTEXCELClick();
    const zapra::lists::THangerDataList &List() const { return fList; }

protected:
    void ClearList() override;

private:
    /// Prepares the report; false when it could not be prepared.
    bool PrepareReport();
    zapra::lists::THangerDataList fList;
};
