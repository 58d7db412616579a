#pragma once

// What the hanger list windows share: a read-only grid of the computed rows,
// the totals panel below it (weight and price edits, their captions and
// units), the prepared landscape report with preview, print and printer
// set-up, and the save dialog of the text file. Start and the outputs are
// the windows' own.

#include "forms/FtemplateSelGoPrintExcel.h"
#include "lists/uHangerLists.h"
#include "platform/report/Report.h"

#include <functional>
#include <span>

class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

/// A report key and its text (print language through Translate).
struct THangerReportKey
{
    const char *key;
    TResStringRec text;
};

class THangerListWindow : public T_FtemplateSelGoPrintExcel
{
    Q_OBJECT
public:
    explicit THangerListWindow(QWidget *owner = nullptr);

    QTableWidget *DBGrid1;
    QFrame *Panel7;
    QLineEdit *WeightEdit;   ///< named by the window
    QLabel *WeightLabel;
    QLabel *LgewKZ;
    QLineEdit *PriceEdit;
    QLabel *PriceLabel;
    QLabel *LprsKZ;

    /// Any change of the right list empties the list.
    void ToDoAfterNewSelction(QObject *Sender) override;
    void btnPreviewClick();
    void DRUCKClick();
    void SETUPBTNClick();
    const zapra::report::TReport &Report() const { return fReport; }
    const zapra::lists::THangerListOptions &Options() const { return fOptions; }
    /// Whether the last start produced rows for the outputs.
    bool HasRows() const { return fHasRows; }

    /// The save dialog of the text file (tests answer it): the chosen name,
    /// empty for none.
    std::function<QString()> ChooseTextFile;

protected:
    /// Reads the options, shows the units, removes the price column and
    /// hides the price totals with prices off.
    void SetUpOptions(int priceColumn);
    /// Empties the grid and the totals; the outputs go off.
    virtual void ClearList();
    /// Sets the grid's rows (one string list each; `right` columns aligned
    /// right).
    void FillGrid(const std::vector<QStringList> &rows, const std::vector<int> &right);
    /// Start's reading: `build` (reads the list, fills the grid and the
    /// totals) runs under the wait cursor; a key-list failure or any other
    /// failure is shown.
    void BuildList(const std::function<void()> &build);
    /// Begins the report afresh: landscape, the window's report texts
    /// registered, `sideMarginMm` left and right, 25 mm top, 15 mm bottom,
    /// titled by `titleKey`.
    void BeginReport(std::span<const THangerReportKey> keys, int sideMarginMm, const char *titleKey);
    /// Ends it: the page text "<page> %1 <of> %2" on the right, the report
    /// prepared, the texts dropped again.
    void FinishReport(const char *pageKey, const char *ofKey);
    /// Runs an output with the grid's row kept and the lists disabled.
    void KeepingGridRow(const std::function<void()> &output);
    /// The chosen file name of the save dialog with this title and file.
    QString AskTextFile(const QString &title, const QString &file);
    /// Writes the text file of `lines` (UTF-8 with mark, CR LF).
    void WriteTextFile(const std::function<QStringList()> &lines);
    /// Fills and shows a workbook; a failure shows `failureText` and the reason.
    void ShowWorkbook(const std::function<void(zapra::excel::TWorkbook &)> &fill, const QString &failureText);
    void PanelTotalsResize();

    void SingelRechtsClick() override;
    void NachRechtsClick() override;
    void NachLinksClick() override;
    void SingleLinksClick() override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// Lays the totals panel out (called whenever it has a new size).
    virtual void Panel7Resize() { PanelTotalsResize(); }

    zapra::lists::THangerListOptions fOptions;
    zapra::report::TReport fReport;
    bool fHasRows = false;
};

/// The fourteen column titles of the hanger list grids; the eleventh is
/// the blocking load "F(Bk)", or with `coldLoad` the cold load "F(K)".
QStringList HangerListColumnTitles(bool coldLoad);

/// Clears the translation dictionary and registers the keys.
void SetHangerReportTranslations(std::span<const THangerReportKey> keys);
QString TranslatedKey(const char *key);
