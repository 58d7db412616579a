#pragma once

// The dialog "Import Options" that shows and edits the import settings.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TIntegerEdit;
class TTRAVIKGroupBox;
class TUncHoehe;

class TFImportOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TFImportOptions(QWidget *parent = nullptr);

    QPushButton *Button1;
    QPushButton *Button2;
    QTabWidget *PageControl1;
    QWidget *TabGeneral;
    QWidget *TabExcel;
    QWidget *TabAlias;
    QWidget *TabSigma;
    QWidget *AutoPipe;
    QWidget *TabSheet1;
    QWidget *TabText;

    QGroupBox *PanelUNC;
    QCheckBox *CBuncValues;
    QLineEdit *Efeetsym;
    QLineEdit *Einchsym;
    QLabel *Label11;
    QGroupBox *PanelHeight;
    QCheckBox *CBdefHeight;
    QLineEdit *EdefHeight;
    TUncHoehe *EdefHeight_Unc;
    QLabel *LabelHeightMm;
    QGroupBox *PanelWidth;
    QCheckBox *CBdefWidth;
    TTRAVIKGroupBox *RGwidthType;
    QLineEdit *EdefWidth;
    TUncHoehe *EdefWidth_UNC;
    QLabel *LabelWidthMm;
    TTRAVIKGroupBox *GroupBoxVertical;
    QCheckBox *CBwithExtention;

    QComboBox *CBactiveSheet;
    QCheckBox *CBexcelFirstLine;
    TTRAVIKGroupBox *RGexcelDecSep;
    TTRAVIKGroupBox *RGaliasDecSep;
    TTRAVIKGroupBox *RGaliasfieldSep;
    TTRAVIKGroupBox *RGsigmaDecSep;
    TTRAVIKGroupBox *RGsigmaFieldSep;
    TTRAVIKGroupBox *RGbentleyDecSep;
    TTRAVIKGroupBox *RGbentleyFieldSep;
    TIntegerEdit *EconfigNo;
    TTRAVIKGroupBox *RG_CaesarVersion;
    TTRAVIKGroupBox *RGtextDecSep;
    TTRAVIKGroupBox *RGtextFieldSep;
    QCheckBox *CBtextFirstLine;

    /// Shows the feet and inch symbols in the example label.
    void UpdateExample();
    /// Enables the edits that follow a check box.
    void UpdateEnabling();

protected:
    void showEvent(QShowEvent *event) override;
};

/// Fills the dialog from the import settings.
void LoadImportOptionsToDialog(TFImportOptions &dialog);

/// Checks every entry, then stores them all into the settings. A bad number
/// shows its message and stores nothing (false).
bool StoreImportOptionsFromDialog(TFImportOptions &dialog);

/// Shows the dialog centred on `point` with the page "Default" open; OK
/// stores the entries.
void ShowImportOptions(const QPoint &point);
