#pragma once

// "Select drawings": the drawing selection filter. The user ticks criteria
// (dates, number ranges, masks, comments), "GO" lists the matching drawings
// of the current project and makes the filter the program's, which every
// drawing list offers behind its "Selection" box.

#include "common/gui/TravikFormTemplate.h"
#include "forms/FtemplateSelGrids.h"
#include "lists/uDrawingSelection.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QVector>

class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class TIntegerEdit;

/// The rows of the filter's result as the grid shows them.
class TDrawingRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    /// The columns' fields and titles, in grid order.
    static const QStringList &Fields();
    void SetRows(const QList<QSqlRecord> &records);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    /// The support key of a row.
    qint64 Key(int row) const { return fKeys.value(row); }

private:
    QVector<QStringList> fRows;
    QVector<qint64> fKeys;
};

class TFMIV51 : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIV51(QWidget *owner = nullptr);

    QFrame *PanelToolBar;
    QToolButton *BitBtn1;
    QToolButton *SELKButton;
    QToolButton *STORE;
    QFrame *Panel1;
    QCheckBox *DatumCheck;
    QDateEdit *VonDate;
    QDateEdit *BisDate;
    QCheckBox *ZnrCheck;
    TIntegerEdit *Lfd1;
    TIntegerEdit *Lfd2;
    QCheckBox *PrgCheck;
    TIntegerEdit *Prg1;
    TIntegerEdit *Prg2;
    QCheckBox *AnlCheck;
    QLineEdit *Anl1;
    QLineEdit *Anl2;
    QCheckBox *UPosCheck;
    QLineEdit *Upos1;
    QLineEdit *Upos2;
    QGroupBox *GroupBox1;
    QCheckBox *UPosLikeCheck;
    QLineEdit *Upos3;
    QCheckBox *KDNLikeCheck;
    QLineEdit *KDN3;
    QCheckBox *KDNCheck;
    QLineEdit *Kdn1;
    QLineEdit *Kdn2;
    QCheckBox *BearbCheck;
    QLineEdit *Bearb;
    QCheckBox *InfoLineCheck;
    QTableView *DBGrid1;
    TDrawingRowsModel *Rows;
    TSelektQuery Query1;

    /// Runs once before the window is first shown (tests call it directly).
    void FormCreate();
    /// "GO": the filter of the boxes run and made the program's.
    void SELKButtonClick();
    /// What the boxes and edits say now.
    zapra::lists::TDrawingSelectionCriteria Criteria() const;
    /// The day the filter counts as today (tests fix it).
    QDate Today = QDate::currentDate();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OpenQuery1();
    void FormResize();
    void STOREClick();
    bool fCreated = false;
};
