#pragma once

// The catalogue window "Catalog": single catalogue parts chosen by property
// (hangers by load and travel, clamps by load, diameter, temperature and
// width, found by the calculation's own selections) or by their part number
// (static, dynamic and cold parts), kept with a hanger mark and a quantity
// in the current project's parts list (table MIV8), which the window shows,
// sorts, edits, empties, prints and exports with prices.

#include "common/gui/TravikFormTemplate.h"
#include "input/uMIV8List.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class TFHelpDurdat8;
class TFMIVO;
class TLoadEdit;
class TTemperatureEdit;
class TmmUncEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;

/// What the last successful search by property found; the save by
/// property reads it.
struct TPartSelectionResult
{
    bool IsHanger = true;
    QString NumberText; ///< catalogue row number as text
    QString TypeCode;
    double Weight = 0.0; ///< one piece, kg
    std::int16_t Material = 0;
};
inline TPartSelectionResult PartSelectionResult;

class TFMIV8 : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIV8(QWidget *owner = nullptr);
    ~TFMIV8() override;

    // ---- controls (names as the window's)
    QToolButton *BitBtn1 = nullptr;   ///< "Return to main menu"
    QToolButton *OPTIONEN = nullptr;  ///< "Options"
    QWidget *ToolBar1 = nullptr;
    QTabWidget *pcCatalogPart = nullptr;
    // page 1
    QWidget *tsStandardPartSelection = nullptr;
    QGroupBox *haenger = nullptr;
    QGroupBox *schellen = nullptr;
    QPushButton *btnAUFGESETZT = nullptr;    ///< "Upset hanger"
    QPushButton *btnHAENGERNORMAL = nullptr; ///< "spring / constant hanger"
    QPushButton *btnSTUETZE = nullptr;       ///< "Upset spring / constant support"
    QPushButton *btnRSCHELLE = nullptr;      ///< "Pipe clamp"
    QPushButton *btnRLAGER = nullptr;        ///< "Clamp base"
    QPushButton *btnRBUEGEL = nullptr;       ///< "U-bolt"
    QPushButton *btnVSCHELLE_N = nullptr;    ///< "Vertical clamp / Trunnion"
    QPushButton *btnVSCHELLE_K = nullptr;    ///< "Vertical clamp / Shear lugs"
    QGroupBox *Panel2 = nullptr;
    TLoadEdit *edLAST = nullptr;
    TmmUncEdit *edWEG = nullptr;
    TmmUncEdit *edRDM = nullptr;
    TTemperatureEdit *edTEMP = nullptr;
    TmmUncEdit *edBREITE = nullptr;
    QLabel *lbLAST = nullptr, *lbWEG = nullptr, *lbRDM = nullptr, *lbTEMP = nullptr, *lbBREITE = nullptr;
    QPushButton *SUCHE = nullptr;   ///< "Begin search"
    QPushButton *RDM_BTN = nullptr; ///< "..."
    QGroupBox *Panel3 = nullptr;
    QLineEdit *BTNUMMER = nullptr;
    QSpinBox *QTY = nullptr;
    QLineEdit *UPOS = nullptr;
    QPushButton *OK = nullptr;      ///< "Save selection"
    QWidget *tsSelectionByPartNo = nullptr;
    // page 2
    QWidget *RadioGroup1 = nullptr; ///< "Stress condition (dyn.\stat.)"
    QButtonGroup *RadioGroup1Buttons = nullptr;
    QTableWidget *DBGrid1 = nullptr; ///< the part-number list
    QComboBox *ComboBox1 = nullptr;  ///< group starts
    QLineEdit *TXT_NAME = nullptr;
    QLineEdit *edDBwidth = nullptr;
    QLineEdit *edDBweight = nullptr;
    QLabel *lbDBwidth = nullptr;
    QLabel *lbDBweight = nullptr;
    QPushButton *btnAddPartByPartNo = nullptr;
    QLineEdit *Edit1 = nullptr;      ///< hanger mark
    QSpinBox *SpinEdit1 = nullptr;   ///< quantity
    // the list
    QTableWidget *DBGrid2 = nullptr;
    QPushButton *DBCLR = nullptr;
    QPushButton *DRUCK = nullptr;
    QPushButton *STARTEXCEL = nullptr;
    QPushButton *N6AUF = nullptr;
    QPushButton *N6ab = nullptr;
    QPushButton *UPOSAUF = nullptr;
    QPushButton *UPOSAB = nullptr;
    QPushButton *UNSORT = nullptr;
    QWidget *DBNavigator1 = nullptr; ///< first, prior, next, last, delete, edit, post, cancel, refresh
    QStatusBar *StatusBar1 = nullptr;

    // ---- operations
    void FormActivate();
    // page 1
    void btnAUFGESETZTClick();
    void btnHAENGERNORMALClick();
    void btnSTUETZEClick();
    void btnRSCHELLEClick();
    void btnRLAGERClick();
    void btnRBUEGELClick();
    void btnVSCHELLE_NClick();
    void btnVSCHELLE_KClick();
    void SetToHaenger();
    void SetToSchelle();
    void SetToVSchelle();
    void SetToZERO();
    void UpdateUnits();
    void Last_oldExit();
    void Weg_oldExit();
    void RDM_oldExit();
    void TEMP_oldExit();
    void Breite_oldExit();
    void RDM_oldDblClick();
    void SUCHEClick();
    void STEUERUNG();
    /// Save by property.
    void OKClick();
    void OPTIONENClick();
    // the list's navigator
    void NavigatorDelete();
    void NavigatorEdit();
    void NavigatorPost();
    void NavigatorCancel();
    // print and export
    void DRUCKClick();
    void STARTEXCELClick();
    /// The material list as the print shows it (prepared by DRUCKClick).
    const zapra::report::TReport &Report() const { return fReport; }
    /// The report of the list rows in their order, prepared.
    void PrepareReport();
    /// The list rows in the order shown.
    std::vector<zapra::input::TMIV8Row> ListRows() const;

    // ---- what tests and the program put in place of the modal steps
    /// The diameter list shown modally (default: exec).
    std::function<void(TFHelpDurdat8 &)> ShowDiameterList;
    /// The options dialog shown modally (default: exec).
    std::function<void(TFMIVO &)> ShowOptionsDialog;
    /// The print preview of the prepared report (default: the report's preview).
    std::function<void(const zapra::report::TReport &)> ShowPreview;
    /// The price of a list row (default: GetPartPrice).
    std::function<double(const zapra::input::TMIV8PriceKey &)> PartPrice;
    /// The window image on the printer (F10; default: PrintWindowImage).
    std::function<void(QWidget *)> PrintImage;
    /// Page 2: the kind chosen (0 static, 1 dynamic, 2 bearings and saddles).
    void RadioGroup1Click();
    void ComboBox1Change();
    void DBGrid1CellClick();
    void UpdateDBviewFields();
    /// Save by part number of the list's current row.
    void Button1Click();
    void DBCLRClick();
    void SetListOrder(const QString &order);
    void UpdateOutputButtons();

    /// The list's rows as they are shown (for the print and the export).
    int ListRowCount() const;
    /// The group starts of a kind, ascending six-digit texts.
    static QStringList GroupStarts(zapra::input::TCataloguePartKind kind);
    zapra::input::TCataloguePartKind Kind() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct TListRow
    {
        int number = 0;       ///< STA_NRN of the list
        QString partNumber;   ///< STA_L_NR
        QString partNumberK;  ///< STA_L_NR_K
    };
    void FillPartNumberList();
    void ReadListOrder();
    QWidget *BuildPage1();
    QWidget *BuildPage2();
    QWidget *BuildListPanel();
    QWidget *BuildNavigator(QWidget *parent);
    /// Writes the letters of the configuration name (1-based position, letter).
    static void WriteConfigurationLetters(std::initializer_list<std::pair<int, char16_t>> letters);
    void SetCaptions(bool load, bool travel, bool diameter, bool temperature, bool width);
    void FillSearchResult();
    /// Runs a step of a button; an exception becomes an error box.
    void Guarded(const std::function<void()> &step);

    std::vector<TListRow> fParts;
    std::vector<qint64> fListKeys; ///< ZAEHLER of each list row shown
    bool fEditing = false;
    zapra::report::TReport fReport;
    QString fGroupFilter;
    QString fListOrder;
    bool fSavedRsrlOhne = false;
};

inline TFMIV8 *FMIV8 = nullptr;
