#pragma once

// The DXF settings editor: the settings row (the row with the lowest ID of
// DXF_CFG) on three pages, the parts-list delimiter and extension, the line
// type language, the page size, and the TEC version of the export dialog
// that opened it. Edits change the row in the table component directly;
// only saving posts them. Closing checks every field, then the layer names,
// then asks to store the changes; "No" discards them.

#include "common/gui/TravikFormTemplate.h"

#include <QComboBox>
#include <QHash>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TExportRadioGroup;

namespace zapra::db {
class Dataset;
}

/// The page-size box: each item holds three quoted fields separated by
/// ";" (name, size in mm, size in inches), shown in three columns.
class TPaperSizeComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TPaperSizeComboBox(QWidget *parent = nullptr);
    /// The fields of an item text: "A4";"210 x 297mm";"8.3 x 11.7"" gives
    /// A4, 210 x 297mm and 8.3 x 11.7" (a doubled quote is one quote).
    static QStringList ItemFields(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TFMIVS3O : public TTravikForm
{
    Q_OBJECT
public:
    /// `tecVersion`: the export dialog's TEC_VERSION (1: 1.0, 0: 2.0).
    TFMIVS3O(QWidget *owner, int tecVersion);
    ~TFMIVS3O() override;

    QToolButton *Speichern;
    QToolButton *ENDE;
    QTabWidget *PageControl1;
    TExportRadioGroup *RG_TEC_VER;
    TExportRadioGroup *TRNNER;
    TExportRadioGroup *STUECKLISTE;
    TExportRadioGroup *RadioGroup1;
    TPaperSizeComboBox *cbPaperSize;

    /// The edit or check box bound to a column (by the column's name).
    QLineEdit *Edit(const QString &column) const { return fEdits.value(column.toUpper()); }
    QCheckBox *Check(const QString &column) const { return fChecks.value(column.toUpper()); }

    bool DataChanged = false;
    bool InCheck4UniqueLayerName = false;

    /// The export dialog's TEC_VERSION as the editor left it.
    int TecVersion() const { return fTecVersion; }

    /// Loads the unbound controls (every activation).
    void FormActivate();
    /// Posts the row with the unbound choices; the editor stays open.
    /// False when the layer names are refused or the row cannot be posted.
    bool SpeichernClick();
    /// The close checks; true: the editor may close.
    bool FormCloseQuery();
    void cbPaperSizeChange(int index);
    /// The check of a layer-name edit when it is left.
    void LayerEditExit(QLineEdit *edit);

    /// The eight configurable layer names in the order they are compared.
    static const QStringList &LayerColumns();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *BuildDrawingPage();
    QWidget *BuildPartListPage();
    QWidget *BuildDiversePage();
    QLineEdit *AddEdit(const QString &column, bool numeric);
    QCheckBox *AddCheck(const QString &column, const QString &caption);
    void LoadBoundControls();
    void EditChanged(const QString &column, const QString &text);
    void EnsureEditing();
    /// The first layer name that DXF or this program cannot take: a name
    /// equal to another (ignoring case) or to a fixed layer, or holding a
    /// character DXF forbids. Empty when all are fine.
    QString LayerNameProblem(QLineEdit **edit) const;

    zapra::db::Dataset *fTable = nullptr;
    QHash<QString, QLineEdit *> fEdits;
    QHash<QString, QCheckBox *> fChecks;
    QHash<QString, bool> fNumeric;
    int fTecVersion = 0;
    bool fLoading = false;
    bool fClosing = false;
};
