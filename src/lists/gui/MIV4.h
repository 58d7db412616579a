#pragma once

// "Summary": the parts lists of the chosen drawings added up into one bill
// of quantities, shown in a grid with running totals and written to a text
// file or a workbook.

#include "forms/FtemplateSelGoPrintExcel.h"
#include "lists/uSummaryOfPartsList.h"
#include "platform/report/Report.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

class TFMIV4 : public T_FtemplateSelGoPrintExcel
{
    Q_OBJECT
public:
    explicit TFMIV4(QWidget *owner = nullptr);

    QCheckBox *DRK_MIT_REF;
    QTableWidget *DBGrid1;
    QFrame *Panel7;
    QLabel *Label2;
    QLineEdit *Egew;
    QLabel *LgewKZ;
    QLabel *Label1;
    QLineEdit *Eprs;
    QLabel *LprsKZ;

    void FormCreate() override;
    void STARTClick() override;
    void MAKETXTClick();
    void STARTEXCELClick();
    void btnPreviewClick();
    void DRUCKClick();
    void SETUPBTNClick();
    /// The prepared report of the last start (the index pages appended
    /// when "Index of dwgs." was ticked).
    const zapra::report::TReport &Report() const { return fReport; }
    /// Any change of the right list empties the summary.
    void ToDoAfterNewSelction(QObject *Sender) override;
    /// The summary of the last start (empty before one).
    const zapra::lists::TSummary &Summary() const { return fSummary; }
    const zapra::lists::TSummaryOptions &Options() const { return fOptions; }
    bool HasSummary() const { return fHasSummary; }

    /// The save dialog of the text file (tests answer it): the chosen name,
    /// empty for none.
    std::function<QString()> ChooseTextFile;

protected:
    void SingelRechtsClick() override;
    void NachRechtsClick() override;
    void NachLinksClick() override;
    void SingleLinksClick() override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ClearSummary();
    void Panel6Resize();
    std::vector<qint64> ChosenKeys();
    zapra::lists::TSummary fSummary;
    zapra::lists::TSummaryOptions fOptions;
    bool fHasSummary = false;
    /// The index of the drawings, read with the summary when "Index of
    /// dwgs." was checked at the start.
    std::vector<zapra::lists::TSummaryIndexRow> fIndex;
    bool fHasIndex = false;
    void PrepareReports();
    zapra::report::TReport fReport;
    zapra::report::TReport fIndexReport;
};
