#pragma once

// "ZAPRA - Import protocol": the rows the batch generation wrote into
// MIV20_ERR, the table of the program's project connection that keeps them
// until the program ends, filtered by kind and copied to a workbook.

#include "common/gui/TravikFormTemplate.h"

#include <functional>

class QAction;
class QPushButton;
class QTableWidget;
class QToolButton;

class TFMIV20I : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIV20I(QWidget *owner = nullptr);
    ~TFMIV20I() override;

    QTableWidget *DBGrid1;
    QPushButton *Button1;
    QPushButton *BshowAll;
    QToolButton *BitBtn1;
    QToolButton *BitBtn2;
    QToolButton *BitBtn3;
    QToolButton *BitBtn4;
    QToolButton *BitBtn5;
    QToolButton *btnReportPreview;

    /// The statement the grid shows.
    QString Query1Sql() const { return fSql; }
    /// Replaces the statement and reads its rows again.
    void OpenQuery(const QString &sql);

    void BShowAllClick();
    void BShowErrosClick();
    void BshowWarningsClick();
    void BshowWithoutErrosClick();
    void Showonlyreportlinescontainingerrorswarnings1Click();
    /// The import grid as sheet 1 (through the import form), the protocol as
    /// sheet 2 "Import protocol".
    void BexcelClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    /// The viewer keeps its own caption: the program's title the form
    /// texts put in would hide which window it is.
    void FormTextsRead() override;

private:
    QString fSql;
};

/// The viewer while it exists.
inline TFMIV20I *FMIV20I = nullptr;

/// The five filters of the viewer.
namespace MIV20Filter {
inline const char *const All = "SELECT * FROM MIV20_ERR";
// A row the import stored carries its drawing number; one it did not store
// (refused, or skipped) carries 0. An error of the calculation does not keep
// a support from being stored (without parts): the two filters tell rows
// not stored from rows stored with a note, whatever the code.
inline const char *const Errors = "SELECT * FROM MIV20_ERR where PROT_FMT_NR > 0 and PROT_LFD_NR = 0";
inline const char *const Warnings = "SELECT * FROM MIV20_ERR where PROT_FMT_NR > 0 and PROT_LFD_NR <> 0";
inline const char *const Correct = "SELECT * FROM MIV20_ERR where PROT_FMT_NR = 0";
inline const char *const ErrorsAndWarnings = "SELECT * FROM MIV20_ERR where PROT_FMT_NR > 0";
} // namespace MIV20Filter

/// What became of an import row, for the protocol: the drawing number it
/// was stored under, or "not stored" (running number 0).
QString StoredAsText(int userNumber, int runningNumber);


/// Appends one protocol row to MIV20_ERR on the program's project
/// connection, in a transaction of its own (or the one running). A text
/// longer than the column (80) is cut, the hanger mark to 32. False, with
/// the reason, when the row cannot be written.
bool WriteProtocolRow(int runningNumber, int userNumber, const QDateTime &date, const QString &hangerMark, int code,
                      const QString &text, QString *reason = nullptr);
