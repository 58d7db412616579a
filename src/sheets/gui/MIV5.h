#pragma once

// TFMIV5: the index of the drawings of the current project, read-only,
// sorted by the tool bar's sort buttons (one of them down) or by a click on
// a column title (first ascending, then descending). A click on a row makes
// that drawing the current support (CurrentSupportKeyText). Each activation
// sorts by drawing number ascending again. F10 prints the window's image,
// Escape closes.
//
// Every sort is one of a fixed set of orderings (TDrawingListOrder); the
// statement is built from that set alone, never from a text of outside.

#include "common/gui/TravikFormTemplate.h"

#include <QList>
#include <QString>

#include <cstdint>

class QAction;
class QButtonGroup;
class QMenuBar;
class QStatusBar;
class QTableWidget;
class QToolBar;
class QToolButton;

/// The orderings of the drawing list.
enum class TDrawingListOrder
{
    None,
    LfdNrAsc,
    LfdNrDesc,
    PrgNoAsc,
    PrgNoDesc,         ///< the button: equal program numbers by running number ascending
    PrgNoDescByTitle,  ///< the title click: equal program numbers by running number descending
    PosNrAsc,
    PosNrDesc,
    CusDrwNoAsc,
    CusDrwNoDesc,
    DateAsc,
    DateDesc,
    CalcPointAsc,
    CalcPointDesc,
};

/// The ORDER BY fields of an ordering ("K_LFD_NR ASC, K_NR ASC"); empty for
/// None.
QString DrawingListOrderFields(TDrawingListOrder order);

class TFMIV5 : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIV5(QWidget *owner = nullptr);

    QTableWidget *DBGrid1;
    QToolBar *ToolBar1;
    QStatusBar *StatusBar1;
    QMenuBar *MainMenu1;
    QToolButton *BitBtn1;
    QToolButton *DRUCK;
    QToolButton *BitBtn2;
    QToolButton *btnLfdNrUp;
    QToolButton *btnLfdNrDown;
    QToolButton *btnPrgnoUp;
    QToolButton *btnPrgnoDown;
    QToolButton *btnPosnrUp;
    QToolButton *btnPosnrDown;
    QToolButton *btnCusdrwnoUp;
    QToolButton *btnCusdrwnoDown;
    QToolButton *btnDateUp;
    QToolButton *btnDateDown;
    QToolButton *btnUnsorted;
    QToolButton *btnCalcPointUp;
    QToolButton *btnCalcPointDown;

    char16_t sort_K_LFD_NR = u' ';
    char16_t sort_K_CALC_NR = u' ';
    char16_t sort_K_NR = u' ';
    char16_t sort_K_POS_NR = u' ';
    char16_t sort_K_KDN_ZNR = u' ';
    char16_t sort_K_DAT_BEARB = u' ';

    /// Reads the rows again in that order.
    void CloseOpenQuery(TDrawingListOrder order);
    /// Each activation: drawing number ascending with its button down, the
    /// column widths, the printer hint, the number of records.
    void FormActivate();
    /// A click on the title of column `column`.
    void TitleClick(int column);

    /// The ordering of the rows shown.
    TDrawingListOrder Order() const { return fOrder; }
    /// The support keys of the rows, in the order shown.
    QList<std::int64_t> RowKeys() const { return fKeys; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    QToolButton *AddButton(const char *name, const QString &hint, bool sort);
    void SortButton(QToolButton *button, char16_t *field, char16_t flag, TDrawingListOrder order);
    void FormResize();
    void RunActivation();

    TDrawingListOrder fOrder = TDrawingListOrder::None;
    QList<std::int64_t> fKeys;
    QButtonGroup *fSortGroup = nullptr;
    bool fActivated = false;
    bool fSkipActivation = false;
};
