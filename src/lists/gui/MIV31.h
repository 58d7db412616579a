#pragma once

// "Extended data transfer to EXCEL": every input and result value of the
// chosen drawings, one row each, shown in a grid and sent to a new workbook
// at once by Start.

#include "forms/FtemplateSelGoPrintExcel.h"
#include "lists/uExtendedTransfer.h"

class QLabel;
class QTableWidget;

class TFMIV31 : public T_FtemplateSelGoPrintExcel
{
    Q_OBJECT
public:
    explicit TFMIV31(QWidget *owner = nullptr);

    QTableWidget *DBGrid1;
    QLabel *LabelExcel;
    /// The file the last transfer wrote (empty when it wrote none).
    QString LastWorkbook;

    void FormCreate() override;
    void STARTClick() override;
    void STARTEXCELClick();
    const std::vector<zapra::lists::TExtendedRow> &Rows() const { return fRows; }
    const zapra::lists::THangerListOptions &Options() const { return fOptions; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    zapra::lists::THangerListOptions fOptions;
    std::vector<zapra::lists::TExtendedRow> fRows;
};
