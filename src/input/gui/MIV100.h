#pragma once

// The support input form: stress condition, configuration (number, navigator
// or picture browser) with its picture, the support's identification, the
// input frame of the stress condition and the configuration's option frame,
// and the unit system. It exchanges values with its frames only through the
// frame messages (input/gui/ufrmMessages.h) and a settings dictionary:
//
//   SetGuiDataFromKfields()  the K fields -> dictionary -> SetGuiData
//   GetGuiData()             the form and its frames -> InputDataDict
//
// The configurations are the catalogue's ABHGNR rows held in memory; the
// stress condition and pipe direction filter them by typed comparisons
// (TConfigurationFilter), never by filter text. A typed number acts once,
// 250 ms after the last key (TimerAbHgNrChanged).
//
// "Next" (WeiterClick) checks the input, collects it, copies it into the
// K fields and calculates the support; 1245 closes the form when the
// calculation succeeded. After three failures in a row it offers to store
// the input as a support without parts (SaveNonStandard). "Open" reads a
// support data file (input/uSupportDataFile.h); "Options" opens the options
// dialog restricted to this support.

#include "common/CommonTexts.h"
#include "common/LanguageModules.h"
#include "common/gui/TravikFormTemplate.h"
#include "input/gui/ufrmCustom.h"
#include "input/uSettingsDictioaryType.h"

#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class TfrmBasePlate_Brackets;
class QDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStatusBar;
class QTimer;
class TIntegerEdit;
class TmmUncEdit;

namespace zapra::data {
class TCatalogueTable;
}

inline constexpr int ModalResultNext = 1245;

inline constexpr TResStringRec SConfigurationOutOfRange{64112, "Configuration %d number out of range (101 - 399)"};
inline constexpr TResStringRec SUnknownConfiguration{64113,
                                                     "Unknown Configuration number %0:d, will move to nearest (%1:d) now!"};
inline constexpr TResStringRec SDirectionNotAvailable{
    64114, "You selected %0:s configurations and the number %1:d is not available!\r\nPlease check entered number for "
           "%2:s configuration\r\nNext possible number %3:d will be selected now!"};
inline constexpr TResStringRec SHorizontalWord{64115, "horizontal"};
inline constexpr TResStringRec SVerticalWord{64116, "vertical"};
inline constexpr TResStringRec SNoConfigurationEntered{64117,
                                                       "No configuration number entered, will move to first configuration!"};
inline constexpr TResStringRec SNoClampOption{
    64118, "Option: 'Hanger supports without pipe clamps' active,can't use this configuration!"};
inline constexpr TResStringRec SManualPreselection{64119, "Manually: %s"};
inline constexpr TResStringRec SAutoPreselection{64120, "AUTO"};
inline constexpr TResStringRec SInvalidClassName{64121, "Invalid class name."};
inline constexpr TResStringRec SPictureUpdateError{64122, "Error during picture update (Edit=%0:d X DB=%1:d) :\r\n%s"};

inline constexpr TResStringRec SDifferenceRequired{64123, "Difference input required!"};
inline constexpr TResStringRec SDifferenceNotGreater{64128, "Difference must be greater than previous difference!"};
inline constexpr TResStringRec STwoIdentical{64129, "Two %s are identical"};
inline constexpr TResStringRec SDifferencesWord{64130, "differences"};
inline constexpr TResStringRec SNotationsWord{64131, "Notations"};
inline constexpr TResStringRec SRightNotation{64132, "Right notation is only allowed to be equal or less left notation!"};
inline constexpr TResStringRec SSwapValues{64133, "Should the values be swapped?"};
inline constexpr TResStringRec SNotationTooHigh{64134, "Notation too high!"};
inline constexpr TResStringRec SWidthSetToMinimum{64135, "Attention: Width was set to possible minimum width"};

inline constexpr TResStringRec SCounterNotSet{64440, "Counter not set!"};
inline constexpr TResStringRec SProgramNumberNotSet{64441, "Program number not set!"};
inline constexpr TResStringRec SValidWidth{64442, "Please enter a valid width"};
inline constexpr TResStringRec SNoHangerMark{64443, "No hanger mark n\u00B0 specified!"};
inline constexpr TResStringRec SHangerMarkExists = commontexts::HangerMarkExists;
inline constexpr TResStringRec SCorrectHangerMark{64445, "Correct your hanger mark number!"};
inline constexpr TResStringRec SRigidWithPipeMovement{64446, "Rigid support with pipe movement?"};
inline constexpr TResStringRec SRigidWithVerticalMovement{64447, "Rigid support with vertical movement?"};
inline constexpr TResStringRec SPipeSupportHorizontalMovement{64448, "Pipe support with horizontal movement?"};
inline constexpr TResStringRec SPipeSizesBelow80{
    64145, "This configuration is for pipe sizes below 80 mm (3 1/4 inch) available!"};
inline constexpr TResStringRec SStanchionTemperature{64450, "Stanchions for temperature up to  176\u00B0F or 80\u00B0C!"};
inline constexpr TResStringRec SOverrideWidth{64451, "Should the width be overriden with %s?"};
inline constexpr TResStringRec SLowProfileQuestion{
    64148, "Insufficient distance for standard Constant Hanger. Try with Low Profile Constant Hanger?"};
inline constexpr TResStringRec SOverrideInputValue{64453, "Should %d. input value be overridden with %s?"};
inline constexpr TResStringRec SNoStandardDesign{64454, "No standard design possible!"};
inline constexpr TResStringRec SStoreInputData{64455, "Do you want to store input data?"};
inline constexpr TResStringRec SDrawingExistsOverwrite{64456, "Drawing no. %d -3- %d already exists!\r\nOverwrite?"};
inline constexpr TResStringRec SDrawingExists{64457, "Drawing no. %d -3- %d already exists!"};
inline constexpr TResStringRec SCheckWord{64458, "Check"};
inline constexpr TResStringRec SOptionsWord{64459, "Options"};
inline constexpr TResStringRec SSystemSettingsWord{64460, "System settings"};
inline constexpr TResStringRec SDrawingSavedUnder{64461, "Drawing saved under no. %d -3- %d."};
inline constexpr TResStringRec SFewNumbersLeft{64462, "Only few drawing numbers left (Max. 99999 !)"};
inline constexpr TResStringRec SNoFurtherNumber{64463, "No further drawing number avaialble (Max. 99999)"};
inline constexpr TResStringRec SCannotContinue{64464, "It is not possible to continue with a new support !"};
inline constexpr TResStringRec SDrawingNotStored{
    64161, "Drawing isn't stored, because an error occured:%s\n\r\n\rProgram restart?!"};
inline constexpr TResStringRec SCatalogUnc{64466, "Catalog: UNC"};
inline constexpr TResStringRec SCatalogMetric{64467, "Catalog: Metric"};
inline constexpr TResStringRec SIncreasedRequirements{64468, "Design for increased requirments"};
inline constexpr TResStringRec SStandardDesign{64469, "Standard design"};

enum class TRange { rngStatic, rngDynamic, rngCold };

/// Which dimension field plays which role, R1..R4 (0: none), for a
/// configuration code, a field count and the field mode.
std::array<int, 4> MapDimensionFieldRoles(const QString &code, int fieldCount, bool notations);

/// The minimum widths from pipe diameter D (mm), load F (kN), insulation S
/// (mm) and temperature T (°C), for a configuration code; BRT_MIN_V keeps
/// `previousV` where the rules leave it.
struct TMinimumWidths
{
    double BRT_MIN = 0;
    double BRT_MIN_V = 0;
};
TMinimumWidths CalcMinimumWidth(const QString &code, double D, double F, double S, double T, double previousV);

/// The values of the dimension fields as last saved.
struct ToldEditFeldValuesRec
{
    bool Valid = false;
    int maxIdx = 0;
    TDistanceRecord Values[9]{}; ///< 1..8
    QString old_A_NAM = QStringLiteral("        ");
    bool bWithWidth = false;
};

/// The typed conditions on the configuration rows.
struct TConfigurationFilter
{
    bool Static = true;          ///< STAT_DYN
    bool Cold = false;           ///< STAT_COLD
    bool PipeOriSelection = false;
    bool Horizontal = false;     ///< HORIZONTAL, only with PipeOriSelection
};

/// The load, length and temperature units of the nine "Special" items.
struct TSpecialUnits
{
    int Load;        ///< 0 kN, 1 lbs, 2 kg
    int Length;      ///< 0 mm, 1 imperial
    int Temperature; ///< 0 °C, 1 °F
};
inline constexpr TSpecialUnits SpecialUnitItems[9] = {{0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {2, 0, 1}, {2, 1, 0},
                                                      {2, 1, 1}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}};

class TFMIV100 : public TTravikForm, public IFrameMessageReceiver
{
    Q_OBJECT
public:
    explicit TFMIV100(QWidget *owner = nullptr);
    ~TFMIV100() override;

    bool ModifyMode() const { return fModifyMode; }
    void SetModifyMode(bool value) { fModifyMode = value; }
    /// Closes the form with 1245 (the end of a successful "Next").
    virtual void AcceptStep();

    void SetGuiDataFromKfields();
    void UpdateGuiDataFromKfields();
    void SetGuiData(const TSettingsDictionary &DataDict);
    void UpdateGuiData(const TSettingsDictionary &DataDict);
    void GetGuiData();
    const TSettingsDictionary &InputDataDict() const { return fInputDataDict; }
    const TSettingsDictionary &InitialInputDataDict() const { return fInitialInputDataDict; }

    /// The unit system (or the special units) to `Target`, the whole form
    /// when null.
    void SetUnitSystem(QWidget *Target);
    void ApplyUnitSystemToOptionFrame();
    void ResendToInputFrame(QStringView key);
    void ResendToOptionFrame(QStringView key);

    // Configuration choice.
    void InitializeForm(TRange Range);
    void InitializeInputFrames(TRange Range);
    void SetABHGDBFilterAndInitForm();
    void SetABHGDBFilter(bool bStatic, bool bCold, bool bPipeOriSelection, bool bHorizontal);
    void setLastFirstNum();
    void InitializeForm4AbhgNr(int NewAbhgNr, bool Set2FirstLast, const TSettingsDictionary &DataDict);
    void LeseKoordinaten();
    void InitEditFelder();
    bool CheckNoClampOption();
    void SetOptionFrame(const QString &className);
    TfrmCustom *CreateFrameByClassName(const QString &className, QWidget *parentPanel);
    void NotifyConfigurationChanged();
    /// The eight letters of the configuration read last.
    static QString ConfigurationName();
    void ShowConfigurationPictures();
    // Dimension fields on the picture.
    void DiffKnopfClick(QObject *Sender);
    void KotenKnopfClick(QObject *Sender);
    void Plattmachen();
    void CreateDimensionFields(const int *X, const QString &prefix, const int *Y);
    void SetEditFieldValues();
    void Init_oldEditFeldData();
    void SaveEditFieldValues();
    bool CheckDimensionField(int a);
    void Set_fX_fY();
    void Panel_DataResize();
    void UpdateMinimumWidth();
    void ApplyMinimumWidth();
    TmmUncEdit *EditFeld[9]{}; ///< 1..8
    int Zaehler = 0;
    int EditFeldOrgX[9]{};
    int EditFeldOrgY[9]{};
    double fX = 1;
    double fY = 1;
    double BRT_MIN = 0;
    double BRT_MIN_V = 0;
    bool myK_ST_E_6 = false;
    bool fbUseCotesLastChoice = false;
    long double fUserEnterdWidth = 0;
    ToldEditFeldValuesRec oldEditFeldData;
    QWidget *DBImagePanel = nullptr;
    QSplitter *Splitter1 = nullptr;      ///< between Panel_Data and Panel_RightSide
    QSplitter *Panel_RightSide = nullptr; ///< Panel_tech_data | Splitter2 | Panel_Details

    /// The navigator: first, prior, next, last row of the filtered table.
    void NavigateTo(int button);

    /// The filtered rows (table rows, ascending A_NR) and the current one.
    const TConfigurationFilter &ConfigurationFilter() const { return fFilter; }
    std::vector<int> FilteredConfigurations() const;
    int CurrentConfiguration() const;
    int FIRST_NUM = 0;
    int LAST_NUM = 0;
    int ABHG_GROUP_100 = 100;

    void FrameMessage(TFrameMessage &message) override;
    void CmSupportOptChanged(const TFrameMessage &message);

    // "Next": checks, collection, copy, calculation, proposals.
    void WeiterClick();
    bool CheckAndGetInputData();
    bool CheckInputData();
    bool CheckHangerMark(const QString &mark);
    bool ConfirmConfigurationInputs();
    void CopyFrameData2_K_fields();
    /// The base plate choice of the configuration's option frame, if it has one.
    TfrmBasePlate_Brackets *BasePlateFrame() const;
    /// Shows the loaded support's base plate flag where its top connection
    /// code is none the base plate choice lists.
    void ShowLoadedBasePlate();
    /// In Modify, the stored choices the configuration's frames do not
    /// show go back into the support record after the copy.
    void KeepStoredChoicesNoFrameShows();
    bool Check_K_Field_InputValues();
    /// Stores the input as a support without parts (K_KONST_KZ 'X').
    void SaveNonStandard();
    /// Remaining failed calculations before the non-standard offer.
    int ein_zwei_drei = 3;
    /// The calculation "Next" runs, with the configuration number; the real
    /// one (CalculateSupport with this form's wait window and status panel)
    /// unless replaced (tests script results and proposals).
    std::function<int(int configuration)> RunCalculation;

    // The options dialog and the support data file.
    void OPTIONENClick();
    void OpenIniBtnClick();
    /// Reads the support data file `fileName` as "Open" does after its dialog.
    void ReadSupportDataFile(const QString &fileName);
    /// Shows the options dialog modally (its result); tests answer in its place.
    std::function<int(QDialog &dialog)> ShowOptionsDialog;
    /// Asks for the support data file (empty: cancelled); tests answer in its place.
    std::function<QString()> ChooseSupportDataFile;
    /// Elevations and width of a support data file, put into the notation
    /// fields when they are made next.
    QString HoehenKote1;
    QString HoehenKote1R;
    QString HoehenKote2;
    QString Breite_L;

    // Controls by their names.
    QLineEdit *LFD_NR = nullptr;
    QLineEdit *KDN_NR = nullptr;
    QLineEdit *ANL_NR = nullptr;
    QLabel *LDATUM = nullptr;
    QRadioButton *rbStatic = nullptr;
    QRadioButton *rbDynamic = nullptr;
    QRadioButton *rbCold = nullptr;
    QLineEdit *UPOS = nullptr;
    QLineEdit *ZNR = nullptr;
    QLineEdit *CALC = nullptr;
    QPushButton *NavFirst = nullptr;
    QPushButton *NavPrior = nullptr;
    QPushButton *NavNext = nullptr;
    QPushButton *NavLast = nullptr;
    TIntegerEdit *ABHG_NR = nullptr;
    QPushButton *btnShowAbHgPicts = nullptr;
    QLabel *Bauteilname_label = nullptr;
    QLabel *DBImage1 = nullptr;
    QGroupBox *DIRECTION = nullptr;
    QRadioButton *rbtnHorizontal = nullptr;
    QRadioButton *rbtnVertical = nullptr;
    QRadioButton *rbtnHoriAndVert = nullptr;
    QPushButton *DiffKnopf = nullptr;
    QPushButton *KotenKnopf = nullptr;
    QWidget *Panel_tech_data = nullptr;
    QWidget *Panel_Details = nullptr;
    QComboBox *cbUnitSystem = nullptr;
    QComboBox *cbSpecialUnitSettings = nullptr;
    QPushButton *ENDE = nullptr;
    QPushButton *OPTIONEN = nullptr;
    QPushButton *OpenIniBtn = nullptr;
    QPushButton *Weiter = nullptr;
    QLabel *LStrCataloginUse = nullptr;
    QLabel *LStrNuclear = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusHangerState = nullptr; ///< status panel 2 ("AUTO" or the preselection)
    QTimer *TimerAbHgNrChanged = nullptr;

    TfrmCustom *frmInput = nullptr;
    TfrmCustom *frmOptions = nullptr;
    int MatRohrbuegel_ItemIndex = 0;
    double myK_LAST = 0;
    double myK_RDM = 0;
    double myK_DAEMMST = 0;
    double myK_TEMP = 0;
    int BX = 0;
    int BY = 0;
    int XD[5]{};
    int YD[5]{};
    int XQ[6]{};
    int YQ[6]{};

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// The right side takes two thirds of the width, the input frame half of it.
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildControls();
    void ABHG_NRChange();
    void TimerAbHgNrChangedTimer();
    void StressButtonClicked(TRange range);
    /// Selects a stress button; runs its handler when it was not selected.
    void SelectStress(TRange range);
    void SetNumberQuietly(int value);
    void ShowConfigurationPicture();
    /// The part label of the configuration now shown (letter 4 'F' or 'G'
    /// of a static, letter 7 'C' of a dynamic configuration).
    void ShowPartLabel();
    QString OptionFrameClassName() const;
    /// The part slot codes (A_LFD_BT1..16) of the configuration shown.
    QList<int> SlotCodes() const;
    int RowNumber(int row) const;
    QString CurrentCode() const;
    /// The least width takes the pipe and its insulation into account.
    bool WidthFollowsThePipe() const;
    void ExitClick(TmmUncEdit *field);
    void ExitBClick();
    void PutSupportDataFileTexts();
    void OfferCorrection();
    void EnableNextForFields();
    void PlaceField(int i);
    /// Locates A_NR in the filtered rows; false when none has it.
    bool LocateConfiguration(int number);

    std::shared_ptr<const zapra::data::TCatalogueTable> fConfigurations;
    TConfigurationFilter fFilter;
    std::vector<int> fFiltered; ///< table rows under the filter, ascending A_NR
    int fCurrent = -1;          ///< index into fFiltered
    bool fModifyMode = false;
    /// The support the form was loaded with (SetGuiDataFromKfields): its
    /// configuration and its base plate flag K_AUFLAGER_KZ.
    int fLoadedConfiguration = 0;
    bool fLoadedBasePlate = false;
    bool fActivationAttached = true;
    bool IN_InitializeForm4AbhgNr = false;
    bool InSetUnitSystem = false;
    bool fNumberChangeAttached = true;
    bool fTimerAttached = true;
    bool fCurrentDimUnc = false;
    QString last_ABHG_NR_Text;
    QString fOptionClassName;
    TSettingsDictionary fInitialInputDataDict;
    TSettingsDictionary fInputDataDict;
};
