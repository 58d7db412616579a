#pragma once

// "Add or revise items on bill of material": the parts list of one stored
// drawing with its extra items, an entry line that stores a further extra
// item at once, and a table editor in which the drawing's stored extra
// items are edited and deleted in place (each change written at once).
//
// The drawing is chosen in the selection list (TFSELECT), which opens when
// the window is first shown and again on "Sel". Nothing can be entered
// until a drawing is chosen. The window reads the user's unit and price
// settings at creation: with imperial units weights are entered and shown
// in pounds and stored in kilograms; with prices off the price column and
// entry are left out.
//
// The window reads and writes the drawing's rows with statements of its
// own: no filter is set on the project module's tables, whose cached rows
// are marked stale after each write.

#include "common/gui/TravikFormTemplate.h"
#include "lists/uExtraItemRows.h"

#include <QAbstractTableModel>
#include <QList>

#include <cstdint>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTableView;
class QTableWidget;
class QToolButton;
class TFSELECT;

/// The drawing's stored extra items as the table editor shows them; an
/// edit is written at once, a refused one is reported and not taken.
class TExtraItemTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    TExtraItemTableModel(QWidget *form, bool prices);

    /// The column's field name (KE_BTL_ZUS, ...).
    QString FieldOf(int column) const;
    /// Reads the support's rows again.
    void Load(std::int64_t key);
    /// Deletes the row at once, without asking.
    bool DeleteRow(int row);
    const QList<zapra::lists::TStoredExtraItem> &Items() const { return fItems; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    QWidget *fForm;
    QStringList fFields;
    std::int64_t fKey = 0;
    QList<zapra::lists::TStoredExtraItem> fItems;
};

class TFMIV9 : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIV9(QWidget *owner = nullptr);
    ~TFMIV9() override;

    /// The selection list, made with the window and shown as often as
    /// the user chooses.
    TFSELECT *FSELECT;

    QWidget *ToolBar1;
    QToolButton *SpeedButton1; ///< "Sel"
    QToolButton *STORE;
    QToolButton *DELETE; ///< "Mod": the table editor
    QToolButton *BitBtn1; ///< "Ende"

    QLabel *Label1;
    QLabel *StaticText1; ///< drawing number
    QLabel *Label2;
    QLabel *StaticText2; ///< hanger mark

    QTableWidget *StringGrid1;

    QWidget *Panel2; ///< the entry line
    QSpinBox *POS;
    QLineEdit *TYP;
    QLineEdit *BEZ;
    QLineEdit *DIM;
    QSpinBox *ANZ;
    QDoubleSpinBox *GEW;
    QLineEdit *WST;
    QDoubleSpinBox *PRS;

    QWidget *Panel1; ///< the table editor
    QTableView *DBGrid1;
    TExtraItemTableModel *DataSource1;
    QWidget *DBNavigator1;
    QToolButton *nbDelete;
    QToolButton *nbRefresh;
    QLabel *Label3;
    QPushButton *FERTIG;

    QStatusBar *StatusBar1;

    bool PricesShown() const { return fPrices; }
    bool Imperial() const { return fImperial; }

    /// Opens the selection list; OK shows the chosen drawing and enables the
    /// entry, anything else disables it.
    void SpeedButton1Click();
    /// Shows the drawing of CurrentSupportKeyText.
    void ShowStk();
    /// Stores the entry line as an extra item of the drawing.
    void STOREClick();
    /// Opens the table editor over the drawing's stored extra items.
    void DELETEClick();
    /// Takes an edit still open, closes the table editor, shows the drawing
    /// again.
    void FERTIGClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void PlaceEntryEdits();
    void FormResize();
    void SetEntryEnabled(bool on);
    void SizeEditorColumns();
    void CommitPendingEdit();

    bool fPrices = false;
    bool fImperial = false;
    bool fFirstShowDone = false;
};
