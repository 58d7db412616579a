#pragma once

// "Hanger Mark": the chosen drawings one per row with their identification,
// the number of identical supports, weight and price, summed up below the
// grid; printed as a landscape report, written to a text file or a workbook.

#include "lists/gui/uHangerListWindow.h"

class TFMIV12 : public THangerListWindow
{
    Q_OBJECT
public:
    explicit TFMIV12(QWidget *owner = nullptr);

    QLineEdit *Egew;
    QLabel *Label1;
    QLineEdit *Eprs;
    QLabel *Label2;
    QLabel *LPrsInfo;

    void FormCreate() override;
    void STARTClick() override;
    void MAKETXTClick();
    void STARTEXCELClick();
    void LPrsInfoClick();
    const zapra::lists::THangerMarkList &List() const { return fList; }

protected:
    void ClearList() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Panel7Resize() override;

private:
    void PrepareReport();
    zapra::lists::THangerMarkList fList;
};
