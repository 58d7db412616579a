#pragma once

// "Support data to ASCII": stored supports of the current project listed
// with the import's captions, in millimetres or in feet and inches, and sent
// to a workbook; read back with the first row as field names, the table is
// an import file of those supports.

#include "common/gui/TravikFormTemplate.h"

#include <functional>

class QFrame;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTableWidget;
class QToolButton;

class TFMIV30 : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIV30(QWidget *owner = nullptr);
    ~TFMIV30() override;

    QFrame *pnButtonPanel;
    QPushButton *SelectB;
    QRadioButton *SIButton;
    QRadioButton *UNCButton;
    QSpinBox *Precision;
    QPushButton *btnExcel;
    QToolButton *btnText;
    QPushButton *ENDE;
    QStatusBar *StatusBar1;
    QTableWidget *sgExcelSheet;

    /// The cell of the table (row 0 the captions).
    QString Cells(int col, int row) const;
    int RowCount() const;

    void SelectBClick();
    void GridAufbauen();
    void GridAufbau();
    void GridAufbau_unc();
    void btnExcelClick();
    /// The feet-inch text of a length at the form's precision.
    QString i2s(double mm) const;

    /// Shows the drawing selection (default: TFMULSELECT); tests fill the
    /// shared key list here instead.
    std::function<void(TFMIV30 &form)> ExecuteSelection;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Build(bool feetInch);
    /// Columns as wide as their caption and values.
    void FitColumnsToTexts();
    void SetCell(int col, int row, const QString &text);
};

/// The 40 captions of the table.
const QStringList &MIV30Captions();
/// The feet-inch text of a length in mm with `precision` decimals of inches.
QString FeetInchTextOfMM(double mm, int precision);
