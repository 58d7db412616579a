/*
 * Builds and runs a tabbed options dialog for project data, design reserves, settings, prices,
 * print options, galvanising flags and system settings. The constructor creates the controls and
 * registers those that stand for a table column in fControls; ReadRow copies the user's FIRDAT row
 * into fRow, and the first showing pushes that copy into the controls through SetValue, from where
 * Value reads it back. fStoredRow keeps the copy as read, so that Modified can tell whether
 * closing has to ask. Values of a support in work, handed in through ShowSupportValues, lie over
 * the row, and Save leaves the user's own default alone where such a value was not changed. Save
 * checks price rate and password first, then writes row, project defaults and galvanising flags
 * under two transactions and reads the row again. The same options can be written to a text file
 * and read back, which fills the controls but stores nothing until a save.
 */
#include "forms/MIVO.h"
#include "common/LanguageModules.h"

#include "common/gui/PrintWindowImage.h"

#include "common/FileVersionInfo.h"
#include "common/FormatSettings.h"
#include "common/OptionsIni.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DataModules.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/catalogue/uPartPrices.h"
#include "common/MultiLang.h"
#include "common/btlname_rc.h"
#include "common/gui/LangSelDlg.h"
#include "data/store/uProjectRecords.h"
#include "data/store/uSupportRecordStore.h"
#include "data/store/KFields.h"
#include "data/store/uTableColumns.h"
#include "data/config/uZapraV10Config.h"
#include "forms/Password1.h"
#include "platform/db/Transaction.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QColorDialog>
#include <QImageReader>
#include <QSqlQuery>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Tab index at the last close, kept as long as the program runs, so that the next dialog opens on
// the same page. FormShow clamps it and moves on if that tab is hidden.
int LastActivePage = 0;

// The currency box is filled from this list and its index is used directly on the list, so both
// must keep the same order.
const QStringList Currencies{"EUR", "USD", "AED", "AUD", "CAD", "CHF", "CNY", "CZK", "DKK", "EEK",
                             "GBP", "HKD", "HUF", "IDR", "ILS", "INR", "JPY", "KWD", "MXN", "NOK",
                             "NZD", "PLN", "RUB", "SAR", "SEK", "SGD", "SKK", "THB", "ZAR"};

/// Columns whose exit takes the absolute integer value.
const QStringList AbsIntegerColumns{"F_FDIFF", "F_LR_FH", "F_LR_KH", "F_WR_FH", "F_WR_KH", "F_RSRL_LR", "F_49TEMP_GRAD"};
/// Columns in mm whose exit takes the absolute value and shows inches.
const QStringList AbsMmColumns{"F_BEWEGBER", "F_WR_FH_MM", "F_WR_SB", "F_WR_GS"};

// One line of the preset table. ApplyPreset uses the button index as index into values, so the
// order of the four values must match presetButtons in the constructor.
struct Preset
{
    const char *column;
    QVariant values[4]; // VGB, EN 13480-3, ASME, no reserves; invalid = unchanged
};

// QVariant() and QString() mean different things here: the first is invalid and skipped, the
// second is a valid empty text that is applied. Preset 3 therefore leaves F_FDIFF as it is, but
// empties F_STRLOAD_KZ and so unticks the ASME box.
const Preset Presets[] = {
    {"F_FDIFF", {25, 25, 25, QVariant()}},
    {"F_BEWEGBER", {50, 300, 300, 300}},
    {"F_LR_FH", {0, 0, 0, 0}},
    {"F_LR_KH", {15, 15, 10, 0}},
    {"F_WR_FH_MM", {5, 5, 0, 0}},
    {"F_WR_FH", {20, 10, 0, 0}},
    {"F_WR_KH", {10, 10, 20, 0}},
    {"F_WR_KH_MM", {20, 25, 0, 0}},
    {"F_WR_SB", {20, 13, 10, 0}},
    {"F_WR_GS", {25, 25, 0, 0}},
    {"F_WINKEL", {4, 4, 4, 0}},
    {"F_RSRL_LR", {0, 0, 0, 0}},
    {"F_WINKEL_KZ", {1, 1, 0, 0}},
    {"F_STRLOAD_KZ", {QString(), QString(), QStringLiteral("B"), QString()}},
    {"F_KALWAR_KZ", {1, 1, 0, QVariant()}},
    {"F_VGBRL_KZ", {1, 0, 0, 0}},
    {"F_RLAGER_WST_KZ", {0, 0, 0, 0}},
};

const char *const NoticeVGB = "Please pay attention to following modifications:\r\n\r\n"
                              "Input load for var. spring hangers is 'cold' load\r\n"
                              "Reduced temperature range of pipe clamps";
const char *const NoticeOthers = "It is recommended to consider the following items:\r\n"
                                 "Permissible travel range of spring hangers has increased\r\n"
                                 "Check Input load for variable spring hangers (cold or hot)!";

/// Type codes the galvanising page always offers: the riser clamps whose
/// boxes carry their type number, and the slide plates.
const std::int64_t FixedHdTypes[] = {45, 46, 48, 75, 532};
/// Riser clamps whose box captions end with "Type <code>".
const std::int64_t HdTypesNamedByNumber[] = {45, 46, 48};

/// Slide plates are galvanised together with the parts they are delivered
/// with: a click on the first box sets one further type code, on the
/// second two further ones.
struct HdCoupling
{
    std::int64_t box;
    std::vector<std::int64_t> alsoSets;
};
// Couplings are followed one step deep. A click on 75 passes its state to 532 and stops there; 71
// follows only when 532 itself is clicked.
const HdCoupling HdCouplings[] = {
    {75, {532}},
    {532, {75, 71}},
};

/// A colour as the drawings keep it (0x00BBGGRR) and back.
int ColorToBgr(const QColor &c)
{
    // Red 255, green 128, blue 0 gives 0x0080FF: red sits in the lowest byte, blue in the highest
    // of the three.
    return (c.blue() << 16) | (c.green() << 8) | c.red();
}
QColor BgrToColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Null, empty and non-numeric values convert to 0 and count as not set; any other number, negative
// ones too, counts as set.
bool IsFlagValue(const QVariant &v)
{
    return v.toInt() != 0;
}

} // namespace

// The order matters: the loop that connects the edits to FieldExit sees only what is in fControls
// by then, ShowLogo needs the row and the logo controls, and the event filter reaches only
// children that exist when it is installed. Controls are created before all three. Their values
// come later, in FormShow.
TFMIVO::TFMIVO(QWidget *owner)
    : TTravikForm(owner)
{
    setObjectName(QStringLiteral("FMIVO"));

    auto *toolBar = new QFrame(this);
    toolBar->setObjectName(QStringLiteral("PanelToolBar"));
    auto *bar = new QHBoxLayout(toolBar);
    Speichern = new QToolButton(toolBar);
    Speichern->setObjectName(QStringLiteral("Speichern"));
    Speichern->setText(QStringLiteral("Save"));
    Speichern->setToolTip(QStringLiteral("Save"));
    GOODBYE = new QToolButton(toolBar);
    GOODBYE->setObjectName(QStringLiteral("GOODBYE"));
    GOODBYE->setText(QStringLiteral("Close"));
    GOODBYE->setToolTip(QStringLiteral("Return to main menu"));
    PasswordChk = new QCheckBox(QStringLiteral("Password protection"), toolBar);
    PasswordChk->setObjectName(QStringLiteral("PasswordChk"));
    SpeedButton1 = new QToolButton(toolBar);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Write file"));
    SpeedButton1->setToolTip(QStringLiteral("Save option settings to text file"));
    SpeedButton3 = new QToolButton(toolBar);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(QStringLiteral("Read file"));
    SpeedButton3->setToolTip(QStringLiteral("Load option settings from text file"));
    bar->addWidget(Speichern);
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton3);
    bar->addWidget(GOODBYE);
    bar->addStretch();
    bar->addWidget(PasswordChk);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // ---- Project data
    QWidget *project = NewPage(QStringLiteral("Project data"), "TabProjectData");
    // One offer number in three parts: one row, the parts side by side.
    auto *projectForm = static_cast<QFormLayout *>(project->layout());
    auto *offerRow = new QHBoxLayout();
    // AddEdit appends a labelled row of its own, which is taken out again so that the three edits
    // can share one line. takeRow does not delete anything: the label and the layout items belong
    // to the caller and are deleted here, while the edit stays a child of the page.
    for (const char *column : {"F_KD_KOM_NR_1", "F_KD_KOM_NR_2", "F_KD_KOM_NR_3"}) {
        QLineEdit *edit = AddEdit(project, QString::fromLatin1(column), QStringLiteral("Offer number"), 6);
        // Six digits at most, matching the length limit passed above.
        edit->setValidator(new QIntValidator(0, 999999, edit));
        const QFormLayout::TakeRowResult taken = projectForm->takeRow(projectForm->rowCount() - 1);
        if (taken.labelItem != nullptr) {
            delete taken.labelItem->widget();
            delete taken.labelItem;
        }
        delete taken.fieldItem;
        offerRow->addWidget(edit);
    }
    projectForm->addRow(QStringLiteral("Offer number"), offerRow);
    AddEdit(project, QStringLiteral("F_BEST"), QStringLiteral("Customer"));
    AddEdit(project, QStringLiteral("F_ANL"), QStringLiteral("Plant"));
    AddEdit(project, QStringLiteral("F_SYS"), QStringLiteral("System"));
    AddEdit(project, QStringLiteral("F_BEST_KOM_NR"), QStringLiteral("Order commission no."));
    AddEdit(project, QStringLiteral("F_BEST_NR"), QStringLiteral("Order no."));
    AddEdit(project, QStringLiteral("F_BEARB"), QStringLiteral("Drawn by"));
    AddEdit(project, QStringLiteral("F_FREI_UEBER"), QStringLiteral("Title block field description"));
    AddEdit(project, QStringLiteral("F_FREI_TEXT"), QStringLiteral("Title block information"));
    AddEdit(project, QStringLiteral("F_SCHRIFT_1"), QStringLiteral("Further information 1"));
    AddEdit(project, QStringLiteral("F_SCHRIFT_2"), QStringLiteral("Further information 2"));
    UniqueHangerMark =
        new QCheckBox(QStringLiteral("Check Hanger marker number on uniqueness when creating  new drawings"), project);
    // Not registered in fControls, because the value belongs to the current project and not to the
    // user's row: FormShow reads it from CurrentProject and Save writes it there.
    UniqueHangerMark->setObjectName(QStringLiteral("UniqueHangerMark"));
    static_cast<QFormLayout *>(project->layout())->addRow(UniqueHangerMark);

    // ---- Specifications
    QWidget *specs = NewPage(QStringLiteral("Specifications"), "TabSpecifications");
    // An entry with inch set gets a second, read-only display. The value itself stays in mm
    // everywhere; only the label shows the conversion.
    const struct
    {
        const char *column;
        const char *caption;
        bool inch;
    } specEdits[] = {
        {"F_FDIFF", "Permissible load variation of spring hangers [%]", false},
        {"F_BEWEGBER", "Max. travel of spring hangers [mm]", true},
        {"F_LR_FH", "Load reserve of spring hangers [%]", false},
        {"F_LR_KH", "Load reserve of constant hangers [%]", false},
        {"F_WR_FH_MM", "Travel reserve of spring hangers [mm]", true},
        {"F_WR_FH", "Travel reserve of spring hangers [%]", false},
        {"F_WR_KH", "Travel reserve of constant hangers [%]", false},
        {"F_WR_KH_MM", "Travel reserve of constant hangers [mm]", true},
        {"F_WR_SB", "Travel reserve of shock absorbers [mm]", true},
        {"F_WR_GS", "Installation reserve of rigid struts [mm]", true},
        {"F_WINKEL", "Permissible angle [degrees]", false},
        {"F_RSRL_LR", "Load reserve of pipe-enclosing parts [%]", false},
        {"F_49TEMP_GRAD", "Reduced temperature range of pipe clamps [%]", false},
    };
    auto *specForm = static_cast<QFormLayout *>(specs->layout());
    for (const auto &e : specEdits) {
        const QString column = QString::fromLatin1(e.column);
        QLineEdit *edit = AddEdit(specs, column, QString::fromUtf8(e.caption));
        if (e.inch) {
            auto *inch = new QLabel(specs);
            inch->setObjectName(column + QStringLiteral("_INCH"));
            // UpdateInchDisplay finds the label by its column, so the entry must exist before
            // SetValue runs for that column.
            fInchDisplays.insert(column, inch);
            auto *row = new QHBoxLayout();
            // The edit moves into a row with its inch display.
            const QFormLayout::TakeRowResult taken = specForm->takeRow(specForm->rowCount() - 1);
            // As with the offer number, label and layout items are ours after takeRow. The caption
            // is created anew by addRow below.
            if (taken.labelItem != nullptr) {
                delete taken.labelItem->widget();
                delete taken.labelItem;
            }
            delete taken.fieldItem;
            row->addWidget(edit);
            row->addWidget(inch);
            row->addWidget(new QLabel(QStringLiteral("inch"), specs));
            specForm->addRow(QString::fromUtf8(e.caption), row);
        }
    }
    // Kept out of fControls because its column holds the text "B" or nothing instead of 1 or 0.
    // SetValue and SupportColumnValue translate between box and column.
    ASMEB311 = new QCheckBox(QStringLiteral("Permissible stress for rigid supports according with ASME B31.1"), specs);
    ASMEB311->setObjectName(QStringLiteral("F_STRLOAD_KZ"));
    specForm->addRow(ASMEB311);
    auto *presets = new QHBoxLayout();
    PresetVGB = new QPushButton(QStringLiteral("VGB *"), specs);
    PresetASME = new QPushButton(QStringLiteral("ASME / B31.1 *"), specs);
    PresetEN = new QPushButton(QStringLiteral("EN 13480-3"), specs);
    PresetNoReserves = new QPushButton(QStringLiteral("No Reserves"), specs);
    // The position in these two arrays is the index into Preset::values: VGB 0, EN 13480-3 1, ASME
    // 2, no reserves 3. The buttons were created in another order, so take the index from here.
    const char *presetNames[] = {"PresetVGB", "PresetEN", "PresetASME", "PresetNoReserves"};
    QPushButton *presetButtons[] = {PresetVGB, PresetEN, PresetASME, PresetNoReserves};
    for (int i = 0; i < 4; ++i) {
        presetButtons[i]->setObjectName(QString::fromLatin1(presetNames[i]));
        // In a dialog an auto-default button is pressed by Enter, and a preset overwrites many
        // fields at once.
        presetButtons[i]->setAutoDefault(false);
        connect(presetButtons[i], &QPushButton::clicked, this, [this, i] { ApplyPreset(i); });
        presets->addWidget(presetButtons[i]);
    }
    specForm->addRow(presets);

    // ---- Settings
    QWidget *settings = NewPage(QStringLiteral("Settings"), "TabSettings");
    const std::pair<const char *, const char *> settingFlags[] = {
        {"F_KALWAR_KZ", "Input load for var. spring hangers is 'cold' load"},
        {"F_EINH_KZ", "Unit system is UNC (Input)"},
        {"F_HYDTEST_KZ", "Check data for hydro test loads"},
        {"F_BLOCK_VOR", "Preselect blocking position of constant hangers"},
        {"F_NAHT_KZ", "Use standard weld data"},
        {"F_WINKEL_KZ", "Check angle of deflection"},
        {"F_KN_KG", "Units of input loads are kg"},
        {"F_KATA_KZ", "UNC catalog"},
        {"F_RLAGER_WST_KZ", "No consideration of low temperatures base clamps"},
        {"F_VGBRL_KZ", "Reduced temperature range of pipe clamps"},
        {"F_P91_KZ", "P91 material"},
    };
    for (const auto &[column, caption] : settingFlags)
        AddFlag(settings, QString::fromLatin1(column), QString::fromUtf8(caption));
    // Two characters at most. FieldExit compares the three designations with each other and warns
    // about duplicates.
    for (const char *column : {"F_KRZ_BEZ_H", "F_KRZ_BEZ_L", "F_KRZ_BEZ_V"})
        AddEdit(settings, QString::fromLatin1(column), QStringLiteral("Coordinate designation"), 2);
    // The entries are added in FormShow, since their captions depend on the catalogue flag
    // F_KATA_KZ. Positions 0, 1 and 2 stand for 2000, 2500 and 3000 mm with either set of
    // captions.
    RodLength = new QComboBox(settings);
    RodLength->setObjectName(QStringLiteral("F_ZUGST_ST"));
    static_cast<QFormLayout *>(settings->layout())->addRow(QStringLiteral("Max. length of threaded rods"), RodLength);
    // toggled also fires when SetValue changes the box, so the kg flag is locked or released when
    // a row or an options file is loaded, not just on a click.
    connect(qobject_cast<QCheckBox *>(fControls.value(QStringLiteral("F_EINH_KZ"))), &QCheckBox::toggled, this,
            [this](bool on) { fControls.value(QStringLiteral("F_KN_KG"))->setEnabled(!on); });

    // ---- Configurations
    QWidget *configurations = NewPage(QStringLiteral("Configurations"), "TabConfigurations");
    const std::pair<const char *, TResStringRec> configurationFlags[] = {
        {"F_RSRL_OHNE", {65200, "Without pipe-enclosing parts"}},
        {"F_OB_ANSCH", {65201, "Supports without building connection"}},
        {"F_TYP_42_KZ", {65202, "Include clamp type 42 in the selection"}},
        {"F_EINBAU_KZ", {65203, "Supports hanging vertically when installed"}},
        {"F_SB_OHNE_V", {65204, "Shock absorbers without extensions"}},
        {"F_RSRL_AN", {65205, "Allow a smaller connection dimension of clamps"}},
        {"F_WEG_KZ", {65206, "Extra long springs (not recommended for general use)"}},
        {"F_PTFE_KZ", {65207, "PTFE - Gleitplatten für Rohrunterstützung"}},
        {"F_AUFLAGER_KZ", {65208, "Base-mounted hangers incl. support or base plate"}},
        {"F_ROHRLAGER_KZ", {65209, "Rohrlager zum Anschweißen (Typ 57), statt Rohrlager (Typ 49)"}},
        {"F_DYN70PROZENT_KZ", {65210, "Dynamic loads at 70 %"}},
    };
    for (const auto &[column, caption] : configurationFlags)
        AddFlag(configurations, QString::fromLatin1(column), LoadResString(caption));
    // Its state is held in ExtendedLoadRangeFlag, not in a column, so it is not in fControls. It
    // stays hidden unless the flag is already set at showing or Alt+F9 is pressed.
    ExtendedLoadRange = new QCheckBox(
        QString::fromUtf8("Use of extended load range (100°C) of high temperature material base clamps"), configurations);
    ExtendedLoadRange->setObjectName(QStringLiteral("ExtendedLoadRange"));
    ExtendedLoadRange->setVisible(false);
    static_cast<QFormLayout *>(configurations->layout())->addRow(ExtendedLoadRange);
    // Shown only between ticking the box above and the answer to the code question.
    AccessCodePanel = new QFrame(configurations);
    AccessCodePanel->setObjectName(QStringLiteral("AccessCodePanel"));
    AccessCodePanel->setFrameShape(QFrame::StyledPanel);
    auto *codeRow = new QHBoxLayout(AccessCodePanel);
    AccessCodeEdit = new QLineEdit(AccessCodePanel);
    AccessCodeEdit->setObjectName(QStringLiteral("AccessCodeEdit"));
    AccessCodeEdit->setPlaceholderText(QStringLiteral("Enter password"));
    AccessCodeEdit->setEchoMode(QLineEdit::Password);
    AccessCodeOk = new QPushButton(QStringLiteral("OK"), AccessCodePanel);
    AccessCodeOk->setObjectName(QStringLiteral("AccessCodeOk"));
    AccessCodeOk->setAutoDefault(false);
    codeRow->addWidget(AccessCodeEdit);
    codeRow->addWidget(AccessCodeOk);
    AccessCodePanel->setVisible(false);
    static_cast<QFormLayout *>(configurations->layout())->addRow(AccessCodePanel);
    // clicked and not toggled: FormShow and AccessCodeEntered set the box by program, and that
    // must not open the code question.
    connect(ExtendedLoadRange, &QCheckBox::clicked, this, &TFMIVO::ExtendedLoadRangeClicked);
    connect(AccessCodeOk, &QPushButton::clicked, this, &TFMIVO::AccessCodeEntered);
    // This signal arrives because eventFilter makes an exception for this edit; elsewhere it turns
    // Enter into a change of focus.
    connect(AccessCodeEdit, &QLineEdit::returnPressed, this, &TFMIVO::AccessCodeEntered);

    auto *ptfe = qobject_cast<QCheckBox *>(fControls.value(QStringLiteral("F_PTFE_KZ")));
    auto *weldOn = qobject_cast<QCheckBox *>(fControls.value(QStringLiteral("F_ROHRLAGER_KZ")));
    // A ticked box disables the other one, so the user cannot tick both by clicking. Unticking
    // releases the other again.
    connect(ptfe, &QCheckBox::toggled, weldOn, [weldOn](bool on) { weldOn->setEnabled(!on); });
    connect(weldOn, &QCheckBox::toggled, ptfe, [ptfe](bool on) { ptfe->setEnabled(!on); });
    // Bound to clicked, so the notice answers a user's tick and does not appear when a stored row
    // with this flag is shown.
    connect(qobject_cast<QCheckBox *>(fControls.value(QStringLiteral("F_WEG_KZ"))), &QCheckBox::clicked, this,
            [](bool on) {
                if (on)
                    MsgInfoOk(QStringLiteral("Extra long spring hangers will be not recommended in general specifications\r"
                                             "The use of extra long spring hangers will cause higher deviations due to "
                                             "higher friction."));
            });

    // ---- Additional services
    QWidget *services = NewPage(QStringLiteral("Additional services"), "TabAdditionalServices");
    const std::pair<const char *, const char *> serviceFlags[] = {
        {"F_VORKOS_KZ", "Pre-assembly of supports in the factory"},
        {"F_BLOCKKOS_KZ", "Spring hangers blocked in the factory"},
        {"F_ANSTR_KZ", "Additional painting of pipe-enclosing parts"},
        {"F_HD_KZ", "Hot-dip galvanised"},
        {"F_KERNTECH", "Nuclear design"},
    };
    for (const auto &[column, caption] : serviceFlags)
        AddFlag(services, QString::fromLatin1(column), QString::fromUtf8(caption));
    // Visible only when IsGlobal is set. While it is hidden, ValidatePricing accepts any rate.
    PreisPanel = new QFrame(services);
    PreisPanel->setObjectName(QStringLiteral("PreisPanel"));
    PreisPanel->setFrameShape(QFrame::StyledPanel);
    auto *prices = new QFormLayout(PreisPanel);
    auto *pricing = new QCheckBox(QStringLiteral("Pricing"), PreisPanel);
    pricing->setObjectName(QStringLiteral("F_PREISE"));
    // Box and rate edit lie in the inner panel, so AddFlag and AddEdit cannot create them; they
    // are registered by hand to take part in SetValue, Save and Modified.
    fControls.insert(QStringLiteral("F_PREISE"), pricing);
    prices->addRow(pricing);
    Currency = new QComboBox(PreisPanel);
    Currency->setObjectName(QStringLiteral("Currency"));
    Currency->addItems(Currencies);
    prices->addRow(QStringLiteral("Currency"), Currency);
    ConversionPanel = new QFrame(PreisPanel);
    ConversionPanel->setObjectName(QStringLiteral("ConversionPanel"));
    auto *conversion = new QHBoxLayout(ConversionPanel);
    ConversionLabel = new QLabel(QStringLiteral("1 EUR ="), ConversionPanel);
    F_TGKURS = new QLineEdit(ConversionPanel);
    F_TGKURS->setObjectName(QStringLiteral("F_TGKURS"));
    fControls.insert(QStringLiteral("F_TGKURS"), F_TGKURS);
    conversion->addWidget(ConversionLabel);
    conversion->addWidget(F_TGKURS);
    prices->addRow(ConversionPanel);
    RGpriceList = new QButtonGroup(PreisPanel);
    RGpriceList->setObjectName(QStringLiteral("RGpriceList"));
    auto *priceLists = new QHBoxLayout();
    for (int i = 0; i < 2; ++i) {
        auto *choice = new QRadioButton(i == 0 ? QStringLiteral("Price list EUR") : QStringLiteral("Price list US$"), PreisPanel);
        // The button id plus one is the value of ProjectCurrency: id 0 is list 1 in EUR, id 1 is
        // list 2 in USD.
        RGpriceList->addButton(choice, i);
        priceLists->addWidget(choice);
    }
    prices->addRow(priceLists);
    PNote_KZ = new QCheckBox(QStringLiteral("print note"), PreisPanel);
    PNote_KZ->setObjectName(QStringLiteral("PNote_KZ"));
    prices->addRow(PNote_KZ);
    PreisButton = new QPushButton(QStringLiteral("Recalculate current project according to price list 04/16"), PreisPanel);
    PreisButton->setObjectName(QStringLiteral("PreisButton"));
    prices->addRow(PreisButton);
    static_cast<QFormLayout *>(services->layout())->addRow(PreisPanel);
    connect(pricing, &QCheckBox::toggled, Currency, &QWidget::setEnabled);
    // activated fires for a user's choice only. FormShow selects the stored currency by program,
    // and that must not reset the stored conversion rate.
    connect(Currency, &QComboBox::activated, this, [this](int index) { CurrencyChosen(Currencies.at(index), true); });
    // Acts on the global flag at once, without waiting for Save.
    connect(PNote_KZ, &QCheckBox::toggled, this, [](bool on) { PrintNoteFlag = on; });
    connect(PreisButton, &QPushButton::clicked, this, [] { RecalcProjectPrices(); });
    connect(RGpriceList, &QButtonGroup::idClicked, this, [this](int id) {
        // The click has already moved the radio button when this runs, so the old list can only be
        // taken from ProjectCurrency, and must be read before that changes.
        const int previous = ProjectCurrency;
        if (MsgWarningYesNo(QStringLiteral("All prices in the current project must to be recalculated.\r\r"
                                           "Continue ?")) != mrYes) {
            // Puts the old button back after a refusal. setChecked emits no idClicked, so the
            // question is not asked again; the null check covers a ProjectCurrency for which there
            // is no button.
            if (QAbstractButton *back = RGpriceList->button(previous - 1))
                back->setChecked(true);
            return;
        }
        // RecalcProjectPrices takes no argument, so the new list has to be in place in both the
        // variable and the project before it runs.
        ProjectCurrency = id + 1;
        SetProjectCurrency(ProjectCurrency);
        RecalcProjectPrices();
        // The chosen currency may now need a rate or need none. With EUR chosen and a change to
        // list 2, the conversion row appears and its rate is reset to 0; false keeps the focus
        // where it is.
        CurrencyChosen(fCurrency.trimmed(), false);
    });

    // ---- Print
    QWidget *print = NewPage(QStringLiteral("Print"), "TabPrint");
    auto *printForm = static_cast<QFormLayout *>(print->layout());
    // Button ids are the positions in items, and FormShow and Save rely on these numbers. The
    // groups are not in fControls, so Modified cannot compare them; a click sets
    // fPrintOptionsChanged instead.
    const auto radioGroup = [&](const char *name, const QStringList &items, const QString &caption) {
        auto *group = new QButtonGroup(print);
        group->setObjectName(QString::fromLatin1(name));
        auto *row = new QHBoxLayout();
        for (int i = 0; i < items.size(); ++i) {
            auto *choice = new QRadioButton(items.at(i), print);
            group->addButton(choice, i);
            row->addWidget(choice);
        }
        printForm->addRow(caption, row);
        connect(group, &QButtonGroup::idClicked, this, [this] { fPrintOptionsChanged = true; });
        return group;
    };
    WeightUnits = radioGroup("WeightUnits", {QStringLiteral("kg"), QStringLiteral("lbs")}, QStringLiteral("Weight units"));
    TitleBlockUnits = radioGroup("TitleBlockUnits",
                                 {QStringLiteral("kN / mm / C"), QStringLiteral("kg / mm / C"), QStringLiteral("lbs / inch / F")},
                                 QStringLiteral("Title block units"));
    DimensionUnits = radioGroup("DimensionUnits", {QStringLiteral("mm"), QStringLiteral("inch")}, QStringLiteral("Dimensions"));
    auto *systems = new QHBoxLayout();
    SISystem = new QPushButton(QStringLiteral("SI system"), print);
    SISystem->setObjectName(QStringLiteral("SISystem"));
    ImperialSystem = new QPushButton(QStringLiteral("Imperial system"), print);
    ImperialSystem->setObjectName(QStringLiteral("ImperialSystem"));
    systems->addWidget(SISystem);
    systems->addWidget(ImperialSystem);
    printForm->addRow(systems);
    // Checking a button by program emits no idClicked, so the change flag has to be set by hand
    // here and in the next handler.
    connect(SISystem, &QPushButton::clicked, this, [this] {
        WeightUnits->button(0)->setChecked(true);
        TitleBlockUnits->button(0)->setChecked(true);
        DimensionUnits->button(0)->setChecked(true);
        fPrintOptionsChanged = true;
    });
    connect(ImperialSystem, &QPushButton::clicked, this, [this] {
        WeightUnits->button(1)->setChecked(true);
        // Id 2 is "lbs / inch / F"; this group has three choices, while the other two have their
        // imperial choice at id 1.
        TitleBlockUnits->button(2)->setChecked(true);
        DimensionUnits->button(1)->setChecked(true);
        fPrintOptionsChanged = true;
    });
    const std::pair<const char *, const char *> printFlags[] = {
        {"F_NORDP_KZ", "North arrow"},       {"F_KOOR_KZ", "Coordinate cross"},
        {"F_VORSP_KZ", "Preset symbols"},    {"F_PLAN_KZ", "Site plan"},
        {"F_RAHMEN_KZ", "Frame"},            {"F_SEITEN_KZ", "Page numbers"},
        {"F_POSNR_MUTTERN_KZ", "Position numbers of nuts"},
    };
    for (const auto &[column, caption] : printFlags)
        AddFlag(print, QString::fromLatin1(column), QString::fromUtf8(caption));
    // Ranges given here are the same ones FormShow clamps the stored settings to: 1 to 9 for line
    // widths, 0 to 2 for decimals. Keep them in step.
    const auto spin = [&](const char *name, int min, int max, const QString &caption) {
        auto *box = new QSpinBox(print);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(min, max);
        printForm->addRow(caption, box);
        return box;
    };
    // ShowLogo unticks and disables this box as long as there is no picture that can be decoded.
    LogoFlag = AddFlag(print, QStringLiteral("BITMAP_KZ"), QStringLiteral("Company logo"));
    LogoPicture = new QLabel(print);
    LogoPicture->setObjectName(QStringLiteral("LogoPicture"));
    LogoPicture->setFixedSize(160, 60);
    LogoPicture->setFrameShape(QFrame::StyledPanel);
    LogoPicture->setAlignment(Qt::AlignCenter);
    LoadLogo = new QPushButton(QStringLiteral("Load company logo"), print);
    LoadLogo->setObjectName(QStringLiteral("LoadLogo"));
    RemoveLogo = new QPushButton(QStringLiteral("Remove company logo"), print);
    RemoveLogo->setObjectName(QStringLiteral("RemoveLogo"));
    auto *logoRow = new QHBoxLayout();
    logoRow->addWidget(LogoPicture);
    logoRow->addWidget(LoadLogo);
    logoRow->addWidget(RemoveLogo);
    logoRow->addStretch();
    printForm->addRow(logoRow);
    connect(LoadLogo, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), DialogStartFolder(),
                                                          QStringLiteral("Pictures (*.bmp *.png *.jpg *.jpeg *.gif);;*.*"));
        RememberDialogFolder(file);
        // An empty name means that the file choice was cancelled.
        if (!file.isEmpty())
            LoadLogoFile(file);
    });
    connect(RemoveLogo, &QPushButton::clicked, this, &TFMIVO::RemoveLogoImage);
    PrintLanguageLabel = new QLabel(print);
    PrintLanguageLabel->setObjectName(QStringLiteral("PrintLanguageLabel"));
    PrintLanguageButton = new QPushButton(QStringLiteral("Print language"), print);
    PrintLanguageButton->setObjectName(QStringLiteral("PrintLanguageButton"));
    auto *languageRow = new QHBoxLayout();
    languageRow->addWidget(PrintLanguageLabel, 1);
    languageRow->addWidget(PrintLanguageButton);
    printForm->addRow(QStringLiteral("Print language"), languageRow);
    connect(PrintLanguageButton, &QPushButton::clicked, this, [this] {
        QString name;
        QString abbreviation;
        int localeId = 0;
        // A cancelled choice leaves language, label and change flag untouched.
        if (!ChooseLanguage(name, localeId, abbreviation))
            return;
        fPrintOptionsChanged = true;
        PrintLanguage = abbreviation;
        // The language module is set right away, before any save; Save later writes PrintLanguage
        // to F_PRINT_LANG.
        SetLanguageModule(abbreviation);
        PrintLanguageLabel->setText(name);
    });
    WidthMain = spin("WidthMain", 1, 9, QStringLiteral("Line width of outlines"));
    WidthHelp = spin("WidthHelp", 1, 9, QStringLiteral("Line width of ledger lines"));
    TrvlDecimal = spin("TRVL_DECIMAL", 0, 2, QStringLiteral("Post decimal positions"));

    // ---- Hot-dip galvanised
    BuildHdPage();

    // ---- System settings
    QWidget *system = NewPage(QStringLiteral("System settings"), "TabSystemSettings");
    auto *systemForm = static_cast<QFormLayout *>(system->layout());
    BackgroundColorButton = new QPushButton(QStringLiteral("Back ground color"), system);
    BackgroundColorButton->setObjectName(QStringLiteral("BackgroundColorButton"));
    BackgroundColorIndicator = new QFrame(system);
    BackgroundColorIndicator->setObjectName(QStringLiteral("BackgroundColorIndicator"));
    BackgroundColorIndicator->setFixedSize(48, 20);
    BackgroundColorIndicator->setFrameShape(QFrame::Box);
    BackgroundColorIndicator->setAutoFillBackground(true);
    auto *colorRow = new QHBoxLayout();
    colorRow->addWidget(BackgroundColorButton);
    colorRow->addWidget(BackgroundColorIndicator);
    colorRow->addStretch();
    systemForm->addRow(QStringLiteral("Drawing"), colorRow);
    connect(BackgroundColorButton, &QPushButton::clicked, this, [this] { ChooseBackgroundColor(); });
    // Colour choice goes through a replaceable function, so that ChooseBackgroundColor does not
    // depend on a particular dialog. An invalid colour means cancelled.
    ColorChooser = [this](const QColor &start) {
        return QColorDialog::getColor(start, this, QStringLiteral("Back ground color"));
    };
    DateSeparator = new QComboBox(system);
    DateSeparator->setObjectName(QStringLiteral("DateSeparator"));
    DateSeparator->addItems({QStringLiteral("."), QStringLiteral(","), QStringLiteral("-"), QStringLiteral("/"),
                             QStringLiteral("none")});
    DateFormat = new QComboBox(system);
    DateFormat->setObjectName(QStringLiteral("DateFormat"));
    DateSample = new QLabel(system);
    DateSample->setObjectName(QStringLiteral("DateSample"));
    systemForm->addRow(QStringLiteral("Date separator"), DateSeparator);
    systemForm->addRow(QStringLiteral("Date format"), DateFormat);
    systemForm->addRow(QString(), DateSample);
    // The first four entries are the separator characters themselves; the fifth, "none", becomes a
    // null QChar. The list of formats depends on the separator, so it is rebuilt and its first
    // entry taken. The global format settings change at once, and the sample is formatted last so
    // that it shows the new pattern.
    connect(DateSeparator, &QComboBox::activated, this, [this](int index) {
        const QChar separator = index < 4 ? DateSeparator->itemText(index).at(0) : QChar();
        FormatSettings().DateSeparator = separator;
        DateFormat->clear();
        DateFormat->addItems(ShortDateFormatsOf(separator));
        DateFormat->setCurrentIndex(0);
        FormatSettings().ShortDateFormat = DateFormat->currentText();
        DateFormatPattern = DateFormat->currentText();
        DateSample->setText(FormatShortDate(QDate::currentDate()));
    });
    // activated ignores the refilling done by program in FormShow and above, which would otherwise
    // overwrite the current format.
    connect(DateFormat, &QComboBox::activated, this, [this](int) {
        FormatSettings().ShortDateFormat = DateFormat->currentText();
        DateFormatPattern = DateFormat->currentText();
        DateSample->setText(FormatShortDate(QDate::currentDate()));
    });

    CounterEdit = new QLineEdit(system);
    CounterEdit->setObjectName(QStringLiteral("CounterEdit"));
    CounterEdit->setValidator(new QIntValidator(1, 99999, CounterEdit));
    CounterEdit->setToolTip(QStringLiteral("Change the counter of the ZAPRA drawing number here if required"));
    CounterPost = new QPushButton(QStringLiteral("Post"), system);
    CounterPost->setObjectName(QStringLiteral("CounterPost"));
    auto *counterRow = new QHBoxLayout();
    counterRow->addWidget(CounterEdit);
    counterRow->addWidget(CounterPost);
    systemForm->addRow(QStringLiteral("Drawing counter"), counterRow);
    NextFreeNumber = new QPushButton(QStringLiteral("Set dwg. no to next free number"), system);
    NextFreeNumber->setObjectName(QStringLiteral("NextFreeNumber"));
    // Made visible by Ctrl+Shift+F8 while the last page is shown.
    NextFreeNumber->setVisible(false);
    systemForm->addRow(NextFreeNumber);
    connect(CounterPost, &QPushButton::clicked, this, [this] { PostCounter(CounterEdit->text().toInt()); });
    connect(NextFreeNumber, &QPushButton::clicked, this, [this] { SetCounterToNextFree(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(PageControl1, 1);

    connect(Speichern, &QToolButton::clicked, this, [this] { Save(); });
    // Goes through closeEvent, and so through the price check and the question about unsaved
    // changes.
    connect(GOODBYE, &QToolButton::clicked, this, &QWidget::close);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        // A name typed without an extension gets ".ini", so that "Read file",
        // which lists *.ini files, finds it again.
        QFileDialog chooser(this, QString(), DialogStartFolder(), QStringLiteral("*.ini;;*.*"));
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        chooser.setDefaultSuffix(QStringLiteral("ini"));
        const QString file = chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()
                                 ? chooser.selectedFiles().constFirst()
                                 : QString();
        RememberDialogFolder(file);
        // WriteOptionsFile shows nothing itself; it hands the reason back for the message here.
        QString error;
        if (!file.isEmpty() && !WriteOptionsFile(file, &error))
            FormMsgErrorOk(this, error);
    });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), DialogStartFolder(), QStringLiteral("*.ini;;*.*"));
        RememberDialogFolder(file);
        if (!file.isEmpty())
            ReadOptionsFile(file);
    });
    // The handler sets the box back by program when it refuses. With toggled instead of clicked it
    // would call itself again.
    connect(PasswordChk, &QCheckBox::clicked, this, &TFMIVO::PasswordChkClicked);
    // Covers the edits that stand for a column. CounterEdit and AccessCodeEdit are not registered
    // and keep their own handling.
    for (auto it = fControls.cbegin(); it != fControls.cend(); ++it)
        if (auto *edit = qobject_cast<QLineEdit *>(it.value())) {
            // Copied for the lambda, because the iterator is gone by the time the signal arrives.
            const QString column = it.key();
            connect(edit, &QLineEdit::editingFinished, this, [this, column] {
                // An edit leaves when the focus goes to another control of
                // this dialog (or on Enter). A box or another window taking
                // the activation is no leaving: the edit that had just got
                // the focus would warn a second time over the first box.
                if (!isActiveWindow())
                    return;
                FieldExit(column);
            });
        }

    // Must come before ShowLogo, which takes the picture from fRow.
    ReadRow();
    ShowLogo();
    if (DM_ZAPRA_GLOBDAT != nullptr) {
        // A text edit holds at most what its column takes.
        try {
            const zapra::data::TTableColumns &columns =
                zapra::data::TableColumns(DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB, QStringLiteral("FIRDAT"));
            for (auto it = fControls.cbegin(); it != fControls.cend(); ++it) {
                auto *edit = qobject_cast<QLineEdit *>(it.value());
                const zapra::data::TColumnInfo *column = columns.Find(it.key());
                // Limits are only ever lowered: an offer number edit set to 6 characters stays at
                // 6 even if its column is wider. Number columns are left alone, because their
                // CharLength says nothing about typed digits.
                if (edit != nullptr && column != nullptr && column->Type == zapra::data::TColumnType::Text
                    && column->CharLength > 0 && (edit->maxLength() > column->CharLength))
                    edit->setMaxLength(column->CharLength);
            }
        } catch (const std::exception &e) {
            // Only logged: the dialog still works, with the length limits set when the edits were
            // created.
            qWarning("FIRDAT columns cannot be read: %s", e.what());
        }
        const int color = ZapraConfig().Settings().GetDrwBackgroundColor();
        // Black (0), negative values and anything beyond 24 bits fall back to white.
        // ChooseBackgroundColor refuses black for its part, so a chosen colour survives this
        // check.
        fBackgroundColor = color > 0 && color <= 0xFFFFFF ? color : 0xFFFFFF;
        // Without the setting the user cannot switch price lists here; the buttons still exist, so
        // FormShow can check one of them.
        RGpriceList->button(0)->setVisible(ZapraConfig().Settings().GetSelectCurrency());
        RGpriceList->button(1)->setVisible(ZapraConfig().Settings().GetSelectCurrency());
    }
    // The frame paints this colour because autoFillBackground was switched on above.
    QPalette palette = BackgroundColorIndicator->palette();
    palette.setColor(QPalette::Window, BgrToColor(fBackgroundColor));
    BackgroundColorIndicator->setPalette(palette);

    // Enter and the arrows move between the controls of every page.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    resize(880, 600);
}

// Shows or hides the project data tab. If it is the current one while being hidden, the next tab
// is selected. FormShow does the same for a remembered index that points to a hidden tab.
void TFMIVO::SetFirstPageVisible(bool visible)
{
    PageControl1->setTabVisible(0, visible);
    if (!visible && PageControl1->currentIndex() == 0)
        PageControl1->setCurrentIndex(1);
}

// Returns the inner page, not the scroll area around it. Its layout is a QFormLayout, which is
// what makes the static_casts in the callers valid. Tabs are numbered in the order of the calls:
// ValidatePricing jumps to index 4 and keyPressEvent tests for the last one, so inserting or
// moving a page means adjusting them.
QWidget *TFMIVO::NewPage(const QString &caption, const char *name)
{
    auto *page = new QWidget();
    page->setObjectName(QString::fromLatin1(name));
    auto *form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Every page scrolls: the galvanising page alone lists some sixty
    // product types, more than a small screen holds, and the dialog's size
    // must not follow its longest page.
    auto *scroll = new QScrollArea();
    scroll->setObjectName(QString::fromLatin1(name) + QStringLiteral("Scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Ownership passes on: the scroll area owns the page, and the tab widget owns the scroll area.
    scroll->setWidget(page);
    PageControl1->addTab(scroll, caption);
    return page;
}

// The column name becomes both object name and key in fControls. Save writes every registered
// control to the FIRDAT field of that name, so the column must exist there. A maxLength of 0 keeps
// the default limit of QLineEdit.
QLineEdit *TFMIVO::AddEdit(QWidget *page, const QString &column, const QString &caption, int maxLength)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(column);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    static_cast<QFormLayout *>(page->layout())->addRow(caption, edit);
    fControls.insert(column, edit);
    return edit;
}

// Counterpart of AddEdit for columns read as set or not set. The box carries its own caption, so
// the row has no label.
QCheckBox *TFMIVO::AddFlag(QWidget *page, const QString &column, const QString &caption)
{
    auto *box = new QCheckBox(caption, page);
    box->setObjectName(column);
    static_cast<QFormLayout *>(page->layout())->addRow(box);
    fControls.insert(column, box);
    return box;
}

// ---- the row copy

void TFMIVO::ReadRow()
{
    // Builds the copy in layers: first the user's row, then the support values over it, so that
    // the latter win. Unsaved changes held in fRow are lost, as the copy is cleared first.
    fRow.clear();
    if (DM_ZAPRA_GLOBDAT == nullptr)
        return;
    zapra::db::Dataset &firdat = DM_ZAPRA_GLOBDAT->FIRDAT;
    firdat.first();
    for (const QString &name : firdat.fieldNames())
        fRow.insert(name, firdat.value(name));
    // Overlaid before fStoredRow is taken. Otherwise Modified would see every support value that
    // differs from the user's default as a change made in the dialog.
    for (auto it = fSupportRow.cbegin(); it != fSupportRow.cend(); ++it)
        fRow.insert(it.key(), it.value());
    fStoredRow = fRow;
}

void TFMIVO::ShowSupportValues(const QVariantMap &values)
{
    // Replaces the earlier overlay completely. Only keys already in fRow, that is columns of the
    // user's row, are taken; others in values are dropped without notice.
    fSupportRow.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (fRow.contains(it.key()))
            fSupportRow.insert(it.key(), it.value());
    ReadRow();
    // Before the first showing the controls are still unfilled, and FormShow will do it from the
    // same copy.
    if (fShown)
        ShowRow();
}

// Gives the column's value in the form in which it is stored, for the two controls that are not in
// fControls as well as for the registered ones.
QVariant TFMIVO::SupportColumnValue(const QString &column) const
{
    if (column == QLatin1String("F_ZUGST_ST")) {
        const int rod[] = {2000, 2500, 3000};
        // Always mm, even when the box shows feet: "10 feet" is position 1 and yields 2500. The
        // clamp turns an empty box, whose index is -1, into 2000.
        return rod[std::clamp(RodLength->currentIndex(), 0, 2)];
    }
    if (column == QLatin1String("F_STRLOAD_KZ"))
        return ASMEB311->isChecked() ? QStringLiteral("B") : QString();
    return Value(column);
}

// True when the column was overlaid with a support value and the control still shows the same
// thing. Save then skips the column. A column without overlay gives false, so it is written
// normally.
bool TFMIVO::SupportValueKept(const QString &column) const
{
    if (!fSupportRow.contains(column))
        return false;
    const QVariant shown = fSupportRow.value(column);
    const QVariant now = SupportColumnValue(column);
    // Boxes are compared as set or not set, so a stored 5 and a ticked box, which yields 1, count
    // as equal.
    if (qobject_cast<QCheckBox *>(fControls.value(column)))
        return IsFlagValue(shown) == IsFlagValue(now);
    bool shownIsNumber = false;
    bool nowIsNumber = false;
    const double shownNumber = shown.toString().trimmed().toDouble(&shownIsNumber);
    const double nowNumber = now.toString().trimmed().toDouble(&nowIsNumber);
    // Numbers are compared by value: "5.0" from the support and "5" in the edit are the same. If
    // one side is not a number, as with an emptied edit, the trimmed texts decide.
    if (shownIsNumber && nowIsNumber)
        return shownNumber == nowNumber;
    return shown.toString().trimmed() == now.toString().trimmed();
}

// The control wins over fRow, so that an edit not yet left is seen too. Text comes back as typed,
// untrimmed; a column without edit or box is taken from fRow, and an unknown one gives an invalid
// value.
QVariant TFMIVO::Value(const QString &column) const
{
    if (QWidget *control = fControls.value(column)) {
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            return edit->text();
        if (auto *box = qobject_cast<QCheckBox *>(control))
            return box->isChecked() ? 1 : 0;
    }
    return fRow.value(column);
}

// The single way to change a value by program: it keeps fRow, the control, the ASME box and the
// inch display together. setText emits no editingFinished, so FieldExit can call this without
// being called again, while setChecked does emit toggled and thereby updates the dependent
// controls.
void TFMIVO::SetValue(const QString &column, const QVariant &value)
{
    fRow.insert(column, value);
    if (QWidget *control = fControls.value(column)) {
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(value.isNull() ? QString() : value.toString().trimmed());
        else if (auto *box = qobject_cast<QCheckBox *>(control))
            box->setChecked(IsFlagValue(value));
    }
    if (column == QLatin1String("F_STRLOAD_KZ"))
        ASMEB311->setChecked(value.toString().trimmed() == QLatin1String("B"));
    UpdateInchDisplay(column);
}

void TFMIVO::ShowRow()
{
    // Iterates over a copy because SetValue inserts into fRow, which would disturb a running loop
    // over it. The copy costs little, as Qt containers share their data until one changes.
    const QVariantMap row = fRow;
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        SetValue(it.key(), it.value());
}

void TFMIVO::UpdateInchDisplay(const QString &column)
{
    // Does nothing for columns without an inch label. 50 mm shows as 1.969; empty or non-numeric
    // text shows as 0.000.
    if (QLabel *inch = fInchDisplays.value(column))
        inch->setText(QString::number(Value(column).toString().toDouble() / 25.4, 'f', 3));
}

// ---- showing

void TFMIVO::showEvent(QShowEvent *event)
{
    TTravikForm::showEvent(event);
    // A window can be shown again after being hidden. Filling the controls a second time would
    // throw away what the user has entered.
    if (!fShown) {
        fShown = true;
        FormShow();
    }
}

void TFMIVO::FormShow()
{
    // Fills everything from fRow, the settings and the global state. The row comes first, because
    // several steps below correct or lock controls that it has just set.
    ShowRow();
    // Repeated after ShowRow, which has set the logo box from the row: without a readable picture
    // the box must be off and locked.
    ShowLogo();
    ISettings &settings = ZapraConfig().Settings();
    // The box is offered from the start only to someone who already has the extended range.
    ExtendedLoadRangeFlag = settings.GetExlrbc();
    ExtendedLoadRange->setVisible(ExtendedLoadRangeFlag);
    ExtendedLoadRange->setChecked(ExtendedLoadRangeFlag);
    // A stored password hash means that the lock is on. PasswordChkClicked compares the box with
    // this state to tell locking from unlocking.
    fPasswordState = !settings.GetOPWD().isEmpty();
    PasswordChk->setChecked(fPasswordState);
    WidthMain->setValue(std::clamp(settings.GetWidthMain(), 1, 9));
    WidthHelp->setValue(std::clamp(settings.GetWidthHelp(), 1, 9));
    TrvlDecimal->setValue(std::clamp(settings.GetTRVL_DECIMAL(), 0, 2));
    // With the project tab hidden and index 0 remembered, the loop moves on to page 1. Its body is
    // empty on purpose; the condition does the search and stops at the last page at the latest.
    int page = std::clamp(LastActivePage, 0, PageControl1->count() - 1);
    if (!PageControl1->isTabVisible(page))
        for (page = 0; page < PageControl1->count() - 1 && !PageControl1->isTabVisible(page); ++page) {
        }
    PageControl1->setCurrentIndex(page);
    UniqueHangerMark->setChecked(ZapraConfig().CurrentProject().GetUniqueHangerMarkRequired());

    // Values other than 1 and 2 mean that no list is set yet, so it is read from the project.
    if (ProjectCurrency < 1 || ProjectCurrency > 2)
        ProjectCurrency = GetProjectCurrency();
    if (QAbstractButton *list = RGpriceList->button(ProjectCurrency - 1))
        list->setChecked(true);
    // Padded or cut to exactly four characters, "EUR" becoming "EUR ". This is the form Save
    // writes; comparisons use the trimmed code.
    fCurrency = fRow.value(QStringLiteral("F_PRS_EINHEIT")).toString().leftJustified(4, u' ', true);
    const int currency = Currencies.indexOf(fCurrency.trimmed());
    // A code missing from the list shows the first entry, but fCurrency keeps the stored code, and
    // Save writes that back unless the user chooses another.
    Currency->setCurrentIndex(currency < 0 ? 0 : currency);
    Currency->setEnabled(IsFlagValue(fRow.value(QStringLiteral("F_PREISE"))));
    // Needs both fCurrency and ProjectCurrency, which are set just above.
    UpdatePricing();
    PNote_KZ->setChecked(PrintNoteFlag);
    PreisPanel->setVisible(IsGlobal);
    const QString printLanguage = fRow.value(QStringLiteral("F_PRINT_LANG")).toString().trimmed();
    PrintLanguageLabel->setText(printLanguage.isEmpty() ? QString() : LanguageNameOfAbbreviation(printLanguage));

    // The catalogue flag decides about the captions only; the stored length is in mm in both
    // cases.
    const bool unc = IsFlagValue(fRow.value(QStringLiteral("F_KATA_KZ")));
    RodLength->clear();
    RodLength->addItems(unc ? QStringList{"8 feet", "10 feet", "12 feet"} : QStringList{"2000 mm", "2500 mm", "3000 mm"});
    const int rod = fRow.value(QStringLiteral("F_ZUGST_ST")).toInt();
    // Any length other than 2000 or 2500 selects the longest entry.
    RodLength->setCurrentIndex(rod == 2000 ? 0 : rod == 2500 ? 1 : 2);
    fControls.value(QStringLiteral("F_KN_KG"))->setEnabled(!IsFlagValue(fRow.value(QStringLiteral("F_EINH_KZ"))));

    const QString titleUnits = fRow.value(QStringLiteral("F_DRCK_EH_KZ")).toString().trimmed();
    // "B" and "C" select the second and third button; "A", empty or anything else the first.
    TitleBlockUnits->button(titleUnits == QLatin1String("B") ? 1 : titleUnits == QLatin1String("C") ? 2 : 0)->setChecked(true);
    // Reversed against the button ids: a set flag means button 0, that is kg here and mm in the
    // next line. Save writes them back the same way.
    WeightUnits->button(IsFlagValue(fRow.value(QStringLiteral("F_DRCK_GEW_KZ"))) ? 0 : 1)->setChecked(true);
    DimensionUnits->button(IsFlagValue(fRow.value(QStringLiteral("F_DRCK_DIM_KZ"))) ? 0 : 1)->setChecked(true);

    // Disabling only locks the boxes: they keep their values, and Save still writes them.
    ASMEB311->setEnabled(!CnStandard);
    fControls.value(QStringLiteral("F_KERNTECH"))->setEnabled(!CnStandard);
    if (CnStandard)
        fControls.value(QStringLiteral("F_KATA_KZ"))->setEnabled(false);

    // Every code in fHdOrder has a box, since BuildHdPage adds to both together. That is why the
    // pointer needs no check.
    for (const std::int64_t code : fHdOrder) {
        QCheckBox *box = fHdBoxes.value(code);
        const QSignalBlocker quiet(box);
        box->setChecked(GetHdFlag(fHdFlags, code));
    }

    // Cleared after the filling, so the dialog opens as unmodified.
    fPrintOptionsChanged = false;
    const QChar separator = FormatSettings().DateSeparator;
    // The string has the same order as the first four entries of the box: "-" is at position 2 in
    // both. A null or other separator selects "none", position 4.
    const int separatorIndex = QStringLiteral(".,-/").indexOf(separator);
    DateSeparator->setCurrentIndex(separator.isNull() || separatorIndex < 0 ? 4 : separatorIndex);
    DateFormat->clear();
    DateFormat->addItems(ShortDateFormatsOf(separator.isNull() || separatorIndex < 0 ? QChar() : separator));
    // A format that is not in the list leaves the first entry selected.
    DateFormat->setCurrentText(FormatSettings().ShortDateFormat);
    DateSample->setText(FormatShortDate(QDate::currentDate()));
    CounterEdit->setText(fRow.value(QStringLiteral("F_LFD_NR")).toString());
}

// ---- checks, presets, prices

void TFMIVO::FieldExit(const QString &column)
{
    // Brings the text of one column into its permitted form and writes it back through SetValue.
    // Besides the edits' signal, presets and the options file use it, so that a value meets the
    // same limits whichever way it came.
    const QString text = Value(column).toString().trimmed();
    if (AbsIntegerColumns.contains(column)) {
        // "-25" becomes 25; text that is not a whole number becomes 0.
        SetValue(column, std::abs(text.toInt()));
    } else if (AbsMmColumns.contains(column)) {
        SetValue(column, std::fabs(text.toDouble()));
    } else if (column == QLatin1String("F_WR_KH_MM")) {
        // Never below 5 mm: "3", an empty edit and a negative value all end as 5.
        SetValue(column, std::max(text.toDouble(), 5.0));
    } else if (column == QLatin1String("F_WINKEL")) {
        // Between 0 and 4 degrees: "-3" becomes 3, "4.5" becomes 4.
        SetValue(column, std::min(std::fabs(text.toDouble()), 4.0));
    } else if (column == QLatin1String("F_KRZ_BEZ_H") || column == QLatin1String("F_KRZ_BEZ_L")
               || column == QLatin1String("F_KRZ_BEZ_V")) {
        // Stored before the comparison, so a duplicate is reported but kept. Empty designations
        // are not compared, and the break keeps it to one message even if both other axes match.
        SetValue(column, text);
        const QStringList axes{"F_KRZ_BEZ_H", "F_KRZ_BEZ_L", "F_KRZ_BEZ_V"};
        for (const QString &other : axes)
            if (other != column && !text.isEmpty() && Value(other).toString().trimmed() == text) {
                FormMsgWarningOk(this, LoadResString({65211, "Bezeichnung doppelt vorhanden"}));
                break;
            }
    } else {
        // Copies the edit's text into fRow and shows it trimmed, with no limits applied.
        SetValue(column, Value(column));
    }
}

void TFMIVO::ApplyPreset(int preset)
{
    if (preset < 0 || preset > 3)
        return;
    // Writes the values first and checks them together afterwards. Skipped entries keep what the
    // user had.
    for (const Preset &p : Presets) {
        const QVariant &value = p.values[preset];
        if (!value.isValid())
            continue;
        SetValue(QString::fromLatin1(p.column), value);
    }
    // The usual limits apply to presets as well. ASME sets F_WR_KH_MM to 0, for example, and this
    // loop raises it to 5.
    for (const QString &column : AbsIntegerColumns + AbsMmColumns + QStringList{"F_WR_KH_MM", "F_WINKEL"})
        FieldExit(column);
    FormMsgInfoOk(this, QString::fromUtf8(preset == 0 ? NoticeVGB : NoticeOthers));
}

void TFMIVO::UpdatePricing()
{
    // No conversion is needed when the chosen currency is that of the price list: EUR with list 1
    // or USD with list 2. Otherwise the rate is shown, counted from the currency of the list.
    const QString code = fCurrency.trimmed();
    const bool own = (code == QLatin1String("EUR") && ProjectCurrency == 1)
                     || (code == QLatin1String("USD") && ProjectCurrency == 2);
    ConversionPanel->setVisible(!own);
    ConversionLabel->setText(ProjectCurrency == 1 ? QStringLiteral("1 EUR =") : QStringLiteral("1 USD ="));
}

// Sets the rate back, because the old one belonged to another currency. With list 1, choosing CHF
// shows "1 EUR =" and a rate of 0, which ValidatePricing rejects until one is entered; choosing
// EUR hides the row and sets 1.
void TFMIVO::CurrencyChosen(const QString &code, bool byClick)
{
    fCurrency = code.leftJustified(4, u' ', true);
    Currency->setCurrentIndex(std::max<int>(Currencies.indexOf(code), 0));
    UpdatePricing();
    // isHidden tells what UpdatePricing has just decided. isVisible would also be false merely
    // because another tab is in front.
    if (ConversionPanel->isHidden()) {
        SetValue(QStringLiteral("F_TGKURS"), 1);
        return;
    }
    SetValue(QStringLiteral("F_TGKURS"), 0);
    if (byClick)
        F_TGKURS->setFocus();
}

// Decides whether the conversion rate can be used. With report false it gives no message and moves
// neither tab nor focus, but it may still set a missing rate to 1 where the user cannot edit it.
bool TFMIVO::ValidatePricing(bool report)
{
    if (PreisPanel->isHidden() || !PreisPanel->isEnabled())
        return true;
    // The number is read with a decimal point, whatever the system's language; "1.08" passes,
    // while text that does not parse counts as 0.
    if (Value(QStringLiteral("F_TGKURS")).toString().toDouble() > 0)
        return true;
    if (F_TGKURS->isEnabled() && !ConversionPanel->isHidden()) {
        if (report) {
            // Index 4 is the page with the prices. It has to be in front before the edit can take
            // the focus.
            PageControl1->setCurrentIndex(4);
            // The red background lasts as long as the message is open; the previous style is then
            // put back.
            const QString style = F_TGKURS->styleSheet();
            F_TGKURS->setStyleSheet(QStringLiteral("background: red;"));
            F_TGKURS->setFocus();
            FormMsgWarningOk(this, QStringLiteral("Price Conversion factor can't be 0 !"));
            F_TGKURS->setStyleSheet(style);
        }
        return false;
    }
    // The user cannot reach the rate here, because no conversion is needed or the edit is
    // disabled, so it is set to the neutral 1 instead of being refused.
    SetValue(QStringLiteral("F_TGKURS"), 1);
    return true;
}

// ---- the password lock

bool TFMIVO::AskPassword()
{
    // The dialog hands its input over in the global OptionsPassword. Cancelling restores the
    // former content and counts as a failed check, so callers treat it like a wrong password.
    TFPassword2 dialog(this);
    CenterDialogOver(&dialog, this);
    const QString before = OptionsPassword;
    if (dialog.exec() != QDialog::Accepted) {
        OptionsPassword = before;
        return false;
    }
    return VerifyOptionsPassword(OptionsPassword, ZapraConfig().Settings().GetOPWD());
}

void TFMIVO::PasswordChkClicked(bool checked)
{
    ISettings &settings = ZapraConfig().Settings();
    // Box and fPasswordState together give the case: ticked without a stored password sets one,
    // unticked with one removes it. If both agree there is nothing to do.
    if (checked && !fPasswordState) {
        TFPassword1 dialog(this);
        CenterDialogOver(&dialog, this);
        // Emptied first, so that an earlier input cannot pass for a new password. If it is still
        // empty after the dialog, nothing was set and the box goes back.
        OptionsPassword.clear();
        dialog.exec();
        if (OptionsPassword.isEmpty()) {
            PasswordChk->setChecked(false);
            return;
        }
        // Only the hash goes into the settings. It is saved at once, independent of the dialog's
        // Save button.
        settings.SetOPWD(HashOptionsPassword(OptionsPassword));
        settings.Save();
        fPasswordState = true;
        return;
    }
    if (!checked && fPasswordState) {
        // Removing the lock needs the password itself. On failure the box is ticked again, since
        // the lock is still on.
        if (!AskPassword()) {
            FormMsgErrorOk(this, QStringLiteral("Password not correct !"));
            PasswordChk->setChecked(true);
            return;
        }
        fPasswordState = false;
        OptionsPassword.clear();
        settings.SetOPWD(QString());
        settings.Save();
    }
}

// ---- saving and closing

bool TFMIVO::Modified() const
{
    // These flags stand for controls that are not in fControls and so cannot be compared below.
    if (fPrintOptionsChanged || fHdFlagsChanged)
        return true;
    for (auto it = fControls.cbegin(); it != fControls.cend(); ++it) {
        // Compared with the row as read, not with fRow, which already follows the edits. Boxes
        // count as set or not set, edits as trimmed text, so "50" and "50.0" are different here.
        const QVariant stored = fStoredRow.value(it.key());
        const QVariant shown = Value(it.key());
        if (qobject_cast<QCheckBox *>(it.value()) ? IsFlagValue(stored) != IsFlagValue(shown)
                                                   : stored.toString().trimmed() != shown.toString().trimmed())
            return true;
    }
    return false;
}

namespace {

/// The print options that drawings and lists read, again from the user's
/// stored row.
void RefreshPrintSettingsFromUser()
{
    zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
    user.first();
    ReadUserPrintSettings(user);
    KFields.K_PLAN_KZ = user.field(QStringLiteral("F_PLAN_KZ")).asBoolean();
}

} // namespace

bool TFMIVO::Save()
{
    // Comes first because it may still correct the rate, and because a refusal must leave
    // everything unwritten.
    if (!ValidatePricing(true))
        return false;
    if (PasswordChk->isChecked() && !AskPassword()) {
        FormMsgErrorOk(this, QStringLiteral("Password not correct !"));
        return false;
    }
    ZapraConfig().CurrentProject().SetUniqueHangerMarkRequired(UniqueHangerMark->isChecked());

    zapra::db::Dataset &firdat = DM_ZAPRA_GLOBDAT->FIRDAT;
    ISettings &settings = ZapraConfig().Settings();
    // The settings object lives in memory, where a rollback of the databases does not reach it.
    // The old values are kept to restore it by hand.
    const int oldDecimals = settings.GetTRVL_DECIMAL();
    const int oldWidthMain = settings.GetWidthMain();
    const int oldWidthHelp = settings.GetWidthHelp();
    const int oldColor = settings.GetDrwBackgroundColor();
    try {
        // Every write of the save belongs to one of two transactions, the
        // global and the project one; both are committed only when all
        // writes succeeded, and a failure rolls both back.
        zapra::db::TransactionGuard global(DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB);
        zapra::db::TransactionGuard project(DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
        // The user's own row is the first one; it is edited in place.
        firdat.first();
        firdat.edit();
        for (auto it = fControls.cbegin(); it != fControls.cend(); ++it) {
            // A value of the support in work, left as it was shown, is no
            // choice of the user's: the user's own default stays.
            if (SupportValueKept(it.key()))
                continue;
            const QVariant value = Value(it.key());
            // Boxes are written as plain 1 or 0. An empty edit is written only if the field
            // currently holds text; a number column keeps its old value, because an empty text is
            // no number.
            if (qobject_cast<QCheckBox *>(it.value()))
                firdat.field(it.key()).setValue(IsFlagValue(value) ? 1 : 0);
            else if (!value.toString().trimmed().isEmpty() || firdat.field(it.key()).value().typeId() == QMetaType::QString)
                firdat.field(it.key()).setValue(value.toString().trimmed());
        }
        // Written from the padded code and not from the box, so that an unlisted currency survives
        // a save.
        firdat.field(QStringLiteral("F_PRS_EINHEIT")).setValue(fCurrency);
        // Button 0 is kg and stored as 1, lbs as 0. FormShow reads it the same way round, and the
        // dimension flag follows the same rule.
        firdat.field(QStringLiteral("F_DRCK_GEW_KZ")).setValue(WeightUnits->checkedId() == 0 ? 1 : 0);
        firdat.field(QStringLiteral("F_DRCK_DIM_KZ")).setValue(DimensionUnits->checkedId() == 0 ? 1 : 0);
        if (!SupportValueKept(QStringLiteral("F_ZUGST_ST")))
            firdat.field(QStringLiteral("F_ZUGST_ST")).setValue(SupportColumnValue(QStringLiteral("F_ZUGST_ST")));
        // Indexed by button id. With no button checked the id is -1, and the clamp makes it "A".
        const char *titleUnits[] = {"A", "B", "C"};
        firdat.field(QStringLiteral("F_DRCK_EH_KZ"))
            .setValue(QString::fromLatin1(titleUnits[std::clamp(TitleBlockUnits->checkedId(), 0, 2)]));
        if (!SupportValueKept(QStringLiteral("F_STRLOAD_KZ")))
            firdat.field(QStringLiteral("F_STRLOAD_KZ")).setValue(SupportColumnValue(QStringLiteral("F_STRLOAD_KZ")));
        // Empty when no language is set; the stored one is then left alone.
        if (!PrintLanguage.isEmpty())
            firdat.field(QStringLiteral("F_PRINT_LANG")).setValue(PrintLanguage);
        // The picture is taken from fRow, where loading and removing put it. No picture is stored
        // as NULL instead of as an empty block of bytes.
        const QByteArray logo = fRow.value(QStringLiteral("BITMAP_BLOB")).toByteArray();
        firdat.field(QStringLiteral("BITMAP_BLOB")).setValue(logo.isEmpty() ? QVariant() : QVariant(logo));
        // The path is cut to 300 characters before it is written.
        firdat.field(QStringLiteral("BITMAP")).setValue(fRow.value(QStringLiteral("BITMAP")).toString().left(300));
        // Must be posted before CopyUserDefaultsToProject, which works from the user's stored
        // defaults.
        firdat.post();

        QString error;
        // A failure reported by return value is turned into an exception, so that it takes the
        // same way through the rollback as a database error.
        if (!CopyUserDefaultsToProject(&error))
            throw std::runtime_error(error.toStdString());
        if (fHdFlagsChanged)
            SaveHdFlags(fHdFlags, ZapraConfig().CurrentProject().GetProjectId());

        // Set after the database writes, so an error there has not touched the settings yet; an
        // error from here on is undone in the handler.
        settings.SetTRVL_DECIMAL(TrvlDecimal->value());
        settings.SetWidthMain(WidthMain->value());
        settings.SetWidthHelp(WidthHelp->value());
        settings.SetDrwBackgroundColor(fBackgroundColor);
        settings.Save();

        project.commit();
        global.commit();
    } catch (const std::exception &e) {
        // Both guards went out of scope on leaving the try block, so the rollback is done and the
        // refresh reads the old state. A row still being edited or inserted has to be cancelled
        // before that.
        if (firdat.state() != zapra::db::Dataset::State::Browse)
            firdat.cancel();
        // The datasets and caches showed the writes that were rolled back.
        firdat.refresh();
        // A failure of this refresh is swallowed, so that the message below still names the error
        // that stopped the save.
        try {
            DM_ZAPRA_PRJDB->PRJINF.refresh();
        } catch (const std::exception &) {
        }
        // Tells the readers of the galvanising flags that the state has changed back.
        // fHdFlagsChanged stays set, so the next save writes the flags again.
        HdFlagsChanged();
        settings.SetTRVL_DECIMAL(oldDecimals);
        settings.SetWidthMain(oldWidthMain);
        settings.SetWidthHelp(oldWidthHelp);
        settings.SetDrwBackgroundColor(oldColor);
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        return false;
    }
    HdFlagsChanged();
    RefreshPrintSettingsFromUser();
    // Support values changed by the user are collected in fSavedSupportChanges and become the new
    // overlay. This has to happen before ReadRow, which would otherwise lay the old support values
    // over the saved row.
    for (auto it = fSupportRow.begin(); it != fSupportRow.end(); ++it)
        if (!SupportValueKept(it.key())) {
            const QVariant saved = SupportColumnValue(it.key());
            fSavedSupportChanges.insert(it.key(), saved);
            it.value() = saved;
        }
    // Takes a fresh fStoredRow, so that Modified reports nothing until the next change.
    ReadRow();
    fPrintOptionsChanged = false;
    fHdFlagsChanged = false;
    FormMsgInfoOk(this, QStringLiteral("Settings successfully stored"));
    return true;
}

void TFMIVO::closeEvent(QCloseEvent *event)
{
    // An unusable conversion rate keeps the dialog open, whether or not anything was changed.
    if (!ValidatePricing(true)) {
        event->ignore();
        return;
    }
    LastActivePage = PageControl1->currentIndex();
    // The question appears only after a change. Any answer other than yes closes without storing.
    if (Modified() && FormMsgWarningYesNo(this, QStringLiteral("Update modifications?")) == mrYes)
        Save();
    TTravikForm::closeEvent(event);
}

namespace {

/// Stores F_LFD_NR of the user's row in a transaction of its own; the data
/// module's counter check runs on the post.
bool StoreCounter(int runningNumber, QString &error)
{
    zapra::db::Dataset &firdat = DM_ZAPRA_GLOBDAT->FIRDAT;
    // As in Save, the guard is gone before the handler runs, so the refresh there shows the
    // counter as it was before.
    try {
        zapra::db::TransactionGuard global(DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB);
        firdat.first();
        firdat.edit();
        firdat.field(QStringLiteral("F_LFD_NR")).setValue(runningNumber);
        firdat.post();
        global.commit();
        return true;
    } catch (const std::exception &e) {
        if (firdat.state() != zapra::db::Dataset::State::Browse)
            firdat.cancel();
        firdat.refresh();
        error = QString::fromUtf8(e.what());
        return false;
    }
}

// Each program number has a block of one million drawing keys: number 12 with running number 345
// gives 12000345. Widened to 64 bits before multiplying, since program numbers from 2148 on would
// overflow an int.
qint64 UserKeyBase()
{
    return qint64(ZapraConfig().User().GetProgramNumber()) * 1000000;
}

} // namespace

bool TFMIVO::PostCounter(int runningNumber)
{
    // Changing the counter is covered by the same lock as saving.
    if (PasswordChk->isChecked() && !AskPassword()) {
        FormMsgErrorOk(this, QStringLiteral("Password not correct !"));
        return false;
    }
    // A number whose drawing exists would make the next new drawing collide.
    const QVariant existing = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.scalar(
        QStringLiteral("SELECT COUNT(*) FROM KONSTR10 WHERE K_F_NR_AUS = ?"), {UserKeyBase() + runningNumber});
    if (existing.toInt() > 0) {
        FormMsgErrorOk(this, QStringLiteral("Drawing number %1 exists already!").arg(runningNumber));
        return false;
    }
    QString error;
    if (!StoreCounter(runningNumber, error)) {
        // The reason may be empty; the failure is then shown only by the counter going back to its
        // stored value.
        if (!error.isEmpty())
            FormMsgErrorOk(this, error);
        CounterEdit->setText(DM_ZAPRA_GLOBDAT->FIRDAT.value(QStringLiteral("F_LFD_NR")).toString());
        return false;
    }
    // Both copies are updated directly. A new ReadRow would do it too, but would drop unsaved
    // changes kept in fRow, such as a newly loaded logo.
    fRow.insert(QStringLiteral("F_LFD_NR"), runningNumber);
    fStoredRow.insert(QStringLiteral("F_LFD_NR"), runningNumber);
    CounterEdit->setText(QString::number(runningNumber));
    return true;
}

bool TFMIVO::SetCounterToNextFree()
{
    if (FormMsgConfirmYesNo(this, QStringLiteral("Really updating the drawing counter?")) != mrYes)
        return false;
    const qint64 base = UserKeyBase();
    qint64 highest = 0;
    try {
        zapra::db::Connection &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
        zapra::db::TransactionGuard transaction(project);
        // Looks for the highest key within this user's block only; keys of other program numbers
        // lie outside base to base + 999999.
        highest = project
                      .scalar(QStringLiteral("Select max(K_F_NR_AUS) as K_F_NR_AUS_MAX FROM KONSTR10 where (K_F_NR_AUS >= "
                                             "?) and (K_F_NR_AUS <= ?)"),
                              {base, base + 999999})
                      .toLongLong();
        transaction.commit();
    } catch (const std::exception &) {
        return false; // rolled back silently
    }
    // With base 12000000 and a highest key of 12000345 the next number is 346. Without drawings
    // the query yields NULL, read as 0, which is below the base and gives 1.
    const int next = highest >= base ? int(highest - base) + 1 : 1;
    QString error;
    if (!StoreCounter(next, error))
        return false;
    fRow.insert(QStringLiteral("F_LFD_NR"), next);
    fStoredRow.insert(QStringLiteral("F_LFD_NR"), next);
    CounterEdit->setText(QString::number(next));
    return true;
}

void TFMIVO::keyPressEvent(QKeyEvent *event)
{
    // Shows the button for the next free number, and only while the last page, the system
    // settings, is in front.
    if (event->key() == Qt::Key_F8 && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
        && PageControl1->currentIndex() == PageControl1->count() - 1) {
        NextFreeNumber->setVisible(true);
        return;
    }
    // Ends in closeEvent like the close button, so Escape does not bypass the price check or the
    // question about changes.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Reveals the box for the extended range; ticking it still leads to the code question.
    if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::AltModifier) {
        ShowExtendedLoadRange();
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        PrintImage();
        return;
    }
    TTravikForm::keyPressEvent(event);
}

// ---- the options text file

namespace {

// Written as the language of every file. On reading it serves as default and as marker: any other
// text is taken for a language name, and the user is asked to change the menu language.
const QString MenuLanguageValue = QStringLiteral("<<< Implementation missing, (removed ML components) >>>");
// Section names are shared by writing and reading. Changing one would make files already written
// lose that section's values on reading.
const QString SecSpecs = QStringLiteral("---Spezifikationen---");
const QString SecSettings = QStringLiteral("---Einstellungen---");
const QString SecConfigurations = QStringLiteral("---Konfigurationen---");
const QString SecServices = QStringLiteral("---Zusatzleistungen---");
const QString SecPrint = QStringLiteral("---Drucken---");

// One yes/no line of the options file: its text, the column behind it and whether reading takes it
// back.
struct FileFlag
{
    const char *key;
    const char *column;
    // False means the line is written for information, and reading leaves the column as it is.
    bool read;
};

// Array order is line order in the file. The key texts are part of the format and matched as they
// stand: with a changed spelling, flags in older files would no longer be found and would read as
// off.
const FileFlag SettingsFlags[] = {
    {"Input load for var. spring hangers is 'cold' load", "F_KALWAR_KZ", true},
    {"Kernteschnische Ausführung", "F_KERNTECH", true},
    {"Einheitensystem ist UNC", "F_EINH_KZ", true},
    {"Lasteingaben in kg", "F_KN_KG", true},
    {"UNC - Katalog", "F_KATA_KZ", true},
    {"Angaben für Hydrolasten überprüfen", "F_HYDTEST_KZ", true},
    {"Blockierposition bei Konstanthängern vorwählen", "F_BLOCK_VOR", true},
    {"Standard Schweißnahtangaben übernehmen", "F_NAHT_KZ", true},
    {"Auslenkwinkel prüfen", "F_WINKEL_KZ", true},
};
// A table of its own because these lines follow the rod length in the file. Reading does not go
// through it.
const FileFlag SettingsFlagsAfterRods[] = {
    {"No consideration of low temperatures base clamps", "F_RLAGER_WST_KZ", false},
    {"Reduced temperature range of pipe clamps", "F_VGBRL_KZ", false},
};
const FileFlag ConfigurationFlags[] = {
    {"Ohne rohrumschließende Bauteile", "F_RSRL_OHNE", true},
    {"Halterungen ohne Gebäudeanschluß", "F_OB_ANSCH", true},
    {"Ein kleineres Anschlußmaß für Schellen zulassen", "F_RSRL_AN", true},
    {"Schellentyp 42 bei der Auswahl mit einbeziehen", "F_TYP_42_KZ", true},
    {"Halterungen im Einbauzustand senkrecht hängend", "F_EINBAU_KZ", true},
    {"Stoßbremsen ohne Verlägerungen auswählen", "F_SB_OHNE_V", true},
    {"Federhänger mit extra langen Wegbereichen", "F_WEG_KZ", true},
    {"PTFE - Gleitplatten für Rohrunterstützung", "F_PTFE_KZ", true},
    {"Aufgesetzte Konstant-bzw. Federhänger inkl. Auflager bzw. Grundplatte", "F_AUFLAGER_KZ", true},
    {"Rohrlager zum Anschweißen (Typ 57), statt Rohrlager (Typ 49)", "F_ROHRLAGER_KZ", true},
};
const FileFlag ServiceFlags[] = {
    {"Halterungen werkseitig vormontieren", "F_VORKOS_KZ", true},
    {"Federhänger werkseitig blockieren", "F_BLOCKKOS_KZ", true},
    {"Zusatzanstrich für rohrumschließende Bauteile", "F_ANSTR_KZ", true},
    {"Hot-dip galvanised", "F_HD_KZ", true},
};
const FileFlag PrintFlags[] = {
    {"Lageplan", "F_PLAN_KZ", true},
    {"Vorspannungssymbole", "F_VORSP_KZ", true},
    {"Koordinatenkreuz", "F_KOOR_KZ", true},
    {"Nordpfeil", "F_NORDP_KZ", true},
};

const QString KeyFDiff = QStringLiteral("Zulässige Kraftdifferenz bei Federhängern");
const QString KeyTravel = QStringLiteral("Max. zulässiger Weg für Federhänger");
const QString KeyLrFh = QStringLiteral("Lastreserve bei Federhängern");
const QString KeyLrKh = QStringLiteral("Lastreserve bei Konstanthängern");
// The two blanks in this key and the next belong to the key, since reading looks for the same
// text.
const QString KeyWrFh = QStringLiteral("Wegreserve  bei Federhängern");
const QString KeyWrKh = QStringLiteral("Wegreserve  bei Konstanthängern");
const QString KeyWrSb = QStringLiteral("Wegreserve bei Stoßbremsen");
const QString KeyWrGs = QStringLiteral("Einbaureserve bei Gelenkstreben");
const QString KeyAngle = QStringLiteral("Zulässiger Winkel");
const QString KeyRsrlLr = QStringLiteral("Lastreserve bei rohrumschließenden Teilen");
const QString KeyAsme = QStringLiteral("Zul. Belastung für starre Halterungen nach ASME B31.1");
const QString KeyRods = QStringLiteral("Maximal Länge von Gewindestangen/ Zugstangen");
const QString KeyWeightKg = QStringLiteral("Gewichte in Stückliste kg");
const QString KeyWeightLbs = QStringLiteral("Gewichte in Stückliste lbs");
// Ends with a blank because one of TitleUnitTexts is appended to form the whole key.
const QString KeyTitleUnits = QStringLiteral("Einheiten im Schriftkopf ");
// Indexed by the id of the TitleBlockUnits button. These texts contain a degree sign that the
// button captions do not have, so one cannot stand in for the other.
const QString TitleUnitTexts[] = {QStringLiteral("kN / mm / °C"), QStringLiteral("kg / mm / °C"),
                                  QStringLiteral("lbs / inch / °F")};

// The unit text brings the " = " with it: the angle 4 gives "Zulässiger Winkel (°) = 4". Reading
// passes the unit without the equals sign.
QString Number(const QString &key, const char *unit, const QVariant &value)
{
    return key + QString::fromUtf8(unit) + value.toString().trimmed();
}

} // namespace

QStringList TFMIVO::OptionsFileLines()
{
    // Takes the value from the control, saved or not, so the file shows what the dialog shows. A
    // ticked box gives, for example, "Auslenkwinkel prüfen = 1".
    const auto flagLine = [this](const FileFlag &f) {
        return QString::fromUtf8(f.key) + (IsFlagValue(Value(QString::fromLatin1(f.column))) ? QStringLiteral(" = 1")
                                                                                              : QStringLiteral(" = 0"));
    };
    // Returns the text already on display. The inch lines are for the reader of the file;
    // ReadOptionsFile uses the mm lines.
    const auto inch = [this](const char *column) {
        QLabel *display = fInchDisplays.value(QString::fromLatin1(column));
        return display != nullptr ? display->text() : QString();
    };
    QStringList lines;
    lines << QStringLiteral("[Menu]") << QStringLiteral("Language = ") + MenuLanguageValue
          << QStringLiteral("1 : TRUE           0 : FALSE");
    lines << QStringLiteral("[") + SecSpecs + QStringLiteral("]");
    lines << Number(KeyFDiff, " (%) = ", Value(QStringLiteral("F_FDIFF")));
    lines << Number(KeyTravel, " (mm) = ", Value(QStringLiteral("F_BEWEGBER"))) << Number(KeyTravel, " (inch) = ", inch("F_BEWEGBER"));
    lines << Number(KeyLrFh, " (%) = ", Value(QStringLiteral("F_LR_FH")));
    lines << Number(KeyLrKh, " (%) = ", Value(QStringLiteral("F_LR_KH")));
    lines << Number(KeyWrFh, " (mm) = ", Value(QStringLiteral("F_WR_FH_MM"))) << Number(KeyWrFh, " (inch) = ", inch("F_WR_FH_MM"))
          << Number(KeyWrFh, " (%) = ", Value(QStringLiteral("F_WR_FH")));
    lines << Number(KeyWrKh, " (mm) = ", Value(QStringLiteral("F_WR_KH_MM"))) << Number(KeyWrKh, " (inch) = ", inch("F_WR_KH_MM"))
          << Number(KeyWrKh, " (%) = ", Value(QStringLiteral("F_WR_KH")));
    lines << Number(KeyWrSb, " (mm) = ", Value(QStringLiteral("F_WR_SB"))) << Number(KeyWrSb, " (inch) = ", inch("F_WR_SB"));
    lines << Number(KeyWrGs, " (mm) = ", Value(QStringLiteral("F_WR_GS"))) << Number(KeyWrGs, " (inch) = ", inch("F_WR_GS"));
    lines << Number(KeyAngle, " (°) = ", Value(QStringLiteral("F_WINKEL")));
    lines << Number(KeyRsrlLr, " (%) = ", Value(QStringLiteral("F_RSRL_LR")));
    lines << KeyAsme + (ASMEB311->isChecked() ? QStringLiteral(" = 1") : QStringLiteral(" = 0"));
    lines << QStringLiteral("[") + SecSettings + QStringLiteral("]");
    for (const FileFlag &f : SettingsFlags)
        lines << flagLine(f);
    // Both tables share the index of the box: position 1 writes 2500 mm and 10 feet. Only the mm
    // line is read back.
    const int rods[] = {2000, 2500, 3000};
    const char *feet[] = {"8", "10", "12"};
    const int rod = std::clamp(RodLength->currentIndex(), 0, 2);
    lines << Number(KeyRods, " (mm) = ", rods[rod]) << Number(KeyRods, " (feet) = ", QString::fromLatin1(feet[rod]));
    for (const FileFlag &f : SettingsFlagsAfterRods)
        lines << flagLine(f);
    lines << QStringLiteral("[") + SecConfigurations + QStringLiteral("]");
    for (const FileFlag &f : ConfigurationFlags)
        lines << flagLine(f);
    lines << QStringLiteral("[") + SecServices + QStringLiteral("]");
    for (const FileFlag &f : ServiceFlags)
        lines << flagLine(f);
    lines << QStringLiteral("[") + SecPrint + QStringLiteral("]");
    for (const FileFlag &f : PrintFlags)
        lines << flagLine(f);
    // Exactly one of two different keys is written. Reading asks for the kg key alone and takes
    // its absence as lbs.
    lines << (WeightUnits->checkedId() == 0 ? KeyWeightKg + QStringLiteral(" = 1") : KeyWeightLbs + QStringLiteral(" = 0"));
    const int titleUnit = std::clamp(TitleBlockUnits->checkedId(), 0, 2);
    // The unit is part of the key and its number the value, as in "Einheiten im Schriftkopf kg /
    // mm / °C = 2".
    lines << KeyTitleUnits + TitleUnitTexts[titleUnit] + QStringLiteral(" = ") + QString::number(titleUnit + 1);
    // ReadOptionsFile does not take back these three values.
    lines << QStringLiteral("Line width of outlines") + QString::number(WidthMain->value());
    lines << QStringLiteral("Line width of ledger lines") + QString::number(WidthHelp->value());
    lines << QStringLiteral("Post decimal positions") + QString::number(TrvlDecimal->value());
    lines << QStringLiteral("[---Version---]");
    const TFileVersionInfo version;
    // The date is that of the running program file, not of the export.
    lines << version.DateiVersion() + QStringLiteral(" / ")
                 + FormatShortDate(QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date());
    if (CnStandard)
        lines << QStringLiteral("STDCN");
    return lines;
}

bool TFMIVO::WriteOptionsFile(const QString &fileName, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target on commit. If any step fails,
    // an existing file keeps its old content.
    QSaveFile file(fileName);
    // The byte order mark identifies the text as UTF-8; the keys contain umlauts that a reader
    // could otherwise take for another encoding.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &line : OptionsFileLines())
        bytes += line.toUtf8() + "\r\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

bool TFMIVO::ReadOptionsFile(const QString &fileName)
{
    // Loading changes the options as much as saving: the lock holds here too.
    if (PasswordChk->isChecked() && !AskPassword()) {
        FormMsgErrorOk(this, QStringLiteral("Password not correct !"));
        return false;
    }
    TOptionsIni ini;
    // Loaded before any control is touched, so an unreadable file leaves the options as they were.
    if (!ini.Load(fileName)) {
        FormMsgErrorOk(this, QStringLiteral("Cannot read %1").arg(fileName));
        return false;
    }
    const QString language = ini.ReadString(QStringLiteral("Menu"), QStringLiteral("Language"), MenuLanguageValue);
    if (language != MenuLanguageValue)
        FormMsgWarningOk(this, QStringLiteral("Please change menu language into %1").arg(language));

    // A missing key reads as "0" and still passes through FieldExit: a file without the travel
    // reserve of constant hangers in mm ends with 5, the minimum, and not with the value shown
    // before.
    const auto number = [&](const QString &column, const QString &key, const char *unit) {
        const QString k = key + QString::fromUtf8(unit);
        SetValue(column, ini.ReadString(SecSpecs, k, QStringLiteral("0")));
        FieldExit(column);
    };
    number(QStringLiteral("F_FDIFF"), KeyFDiff, " (%)");
    number(QStringLiteral("F_BEWEGBER"), KeyTravel, " (mm)");
    number(QStringLiteral("F_LR_FH"), KeyLrFh, " (%)");
    number(QStringLiteral("F_LR_KH"), KeyLrKh, " (%)");
    number(QStringLiteral("F_WR_FH_MM"), KeyWrFh, " (mm)");
    number(QStringLiteral("F_WR_FH"), KeyWrFh, " (%)");
    number(QStringLiteral("F_WR_KH_MM"), KeyWrKh, " (mm)");
    number(QStringLiteral("F_WR_KH"), KeyWrKh, " (%)");
    number(QStringLiteral("F_WR_SB"), KeyWrSb, " (mm)");
    number(QStringLiteral("F_WR_GS"), KeyWrGs, " (mm)");
    // The angle keeps a fraction ("4.5") before its check.
    SetValue(QStringLiteral("F_WINKEL"), ini.ReadFloat(SecSpecs, KeyAngle + QStringLiteral(" (°)"), 0));
    FieldExit(QStringLiteral("F_WINKEL"));
    number(QStringLiteral("F_RSRL_LR"), KeyRsrlLr, " (%)");
    const bool asme = ini.ReadBool(SecSpecs, KeyAsme, false);
    SetValue(QStringLiteral("F_STRLOAD_KZ"), asme ? QStringLiteral("B") : QString());

    const auto flags = [&](const QString &section, const auto &table) {
        // Works on tables of different length, hence the generic parameter. A missing key unticks
        // the box; entries marked as not read keep their value.
        for (const FileFlag &f : table)
            if (f.read)
                SetValue(QString::fromLatin1(f.column), ini.ReadBool(section, QString::fromUtf8(f.key), false) ? 1 : 0);
    };
    flags(SecSettings, SettingsFlags);
    const int rod = ini.ReadInteger(SecSettings, KeyRods + QStringLiteral(" (mm)"), 3000);
    // This column has no control in fControls, so SetValue changes fRow only and the box must be
    // set separately below.
    SetValue(QStringLiteral("F_ZUGST_ST"), rod);
    RodLength->setCurrentIndex(rod == 2000 ? 0 : rod == 2500 ? 1 : 2);
    flags(SecConfigurations, ConfigurationFlags);
    flags(SecServices, ServiceFlags);
    flags(SecPrint, PrintFlags);
    // A file written with lbs has no kg key, so the default false selects lbs.
    WeightUnits->button(ini.ReadBool(SecPrint, KeyWeightKg, false) ? 0 : 1)->setChecked(true);
    // The units are read back from whichever of the three keys was written.
    int titleUnit = 0;
    // Normally one of the three keys is present. "kg / mm / °C = 2" gives 2 - 1 = 1, the second
    // button; if the value cannot be read, the position of the key decides, and the clamp catches
    // numbers outside 1 to 3.
    for (int i = 0; i < 3; ++i)
        if (ini.HasKey(SecPrint, KeyTitleUnits + TitleUnitTexts[i]))
            titleUnit = std::clamp(ini.ReadInteger(SecPrint, KeyTitleUnits + TitleUnitTexts[i], i + 1) - 1, 0, 2);
    TitleBlockUnits->button(titleUnit)->setChecked(true);
    // Marks the dialog as changed, so that closing asks before the values read in are dropped.
    fPrintOptionsChanged = true;
    return true;
}

// ---- hot-dip galvanising

void TFMIVO::BuildHdPage()
{
    QWidget *page = NewPage(QStringLiteral("Hot-dip galvanised"), "TabHotDipGalvanised");
    auto *form = static_cast<QFormLayout *>(page->layout());

    // The product types with galvanisable parts in the catalogue, and those
    // the page always offers.
    QList<std::int64_t> codes(std::begin(FixedHdTypes), std::end(FixedHdTypes));
    // Without the catalogue the page still offers the fixed types; the same holds if the query
    // fails, which is only logged.
    if (DM_ZAPRA_SYSDB != nullptr) {
        try {
            QSqlQuery q = DM_ZAPRA_SYSDB->ZAPRA_SYSDB.exec(
                QStringLiteral("SELECT DISTINCT STA_KBEZ FROM PGSTAT WHERE STA_HD_POSSIBLE = 1 "
                               "UNION SELECT DISTINCT RSL_KBEZ FROM PGRSRSL WHERE RSL_HD_POSSIBLE = 1"));
            while (q.next()) {
                bool ok = false;
                const std::int64_t code = q.value(0).toString().trimmed().toLongLong(&ok);
                // Leaves out names that are not numbers, and types already in the list, such as a
                // fixed type that the catalogue returns as well.
                if (ok && code > 0 && !codes.contains(code))
                    codes.append(code);
            }
        } catch (const std::exception &e) {
            qWarning("Galvanisable product types cannot be read: %s", e.what());
        }
    }
    std::sort(codes.begin(), codes.end());

    auto *grid = new QGridLayout();
    int index = 0;
    // Two columns, filled from top to bottom, with the first one longer if the count is odd. Seven
    // types give 4 rows, and index 4 lands in row 0 of column 1. The fixed types keep the list
    // from being empty, so the divisions below have no zero divisor.
    const int rows = (int(codes.size()) + 1) / 2;
    for (const std::int64_t code : codes) {
        // The boxes are the dialog's own captions: they speak the language
        // of the user interface, not the print language of the sheets.
        QString caption = QStringLiteral("Product type %1").arg(code);
        // Types without an entry keep the general caption set above. The loop does not stop at a
        // match, so the last entry for a code counts.
        for (const TProductTypeNameEntry &entry : ProductTypeNames())
            if (entry.Code == code)
                caption = LoadResString(entry.Name);
        if (std::find(std::begin(HdTypesNamedByNumber), std::end(HdTypesNamedByNumber), code)
            != std::end(HdTypesNamedByNumber))
            caption += QLatin1Char(' ') + TranslatedWindowText(QStringLiteral("Type")) + QStringLiteral(" %1").arg(code);
        auto *box = new QCheckBox(caption, page);
        box->setObjectName(QStringLiteral("HD_%1").arg(code));
        box->setProperty("typeCode", QVariant::fromValue<qlonglong>(code));
        // clicked is not emitted by setChecked, so the coupled boxes that HdBoxClicked sets do not
        // start couplings of their own.
        connect(box, &QCheckBox::clicked, this, [this, code](bool on) { HdBoxClicked(code, on); });
        grid->addWidget(box, index % rows, index / rows);
        fHdBoxes.insert(code, box);
        // Keeps the sorted order for FormShow and SetAllHdBoxes. It must hold the same codes as
        // fHdBoxes.
        fHdOrder.append(code);
        ++index;
    }
    form->addRow(grid);
    HdChecked = new QPushButton(QStringLiteral("checked"), page);
    HdChecked->setObjectName(QStringLiteral("HdChecked"));
    HdUnchecked = new QPushButton(QStringLiteral("unchecked"), page);
    HdUnchecked->setObjectName(QStringLiteral("HdUnchecked"));
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(HdChecked);
    buttons->addWidget(HdUnchecked);
    buttons->addStretch();
    form->addRow(buttons);
    connect(HdChecked, &QPushButton::clicked, this, [this] { SetAllHdBoxes(true); });
    connect(HdUnchecked, &QPushButton::clicked, this, [this] { SetAllHdBoxes(false); });

    // The project's flags as stored. A type without a flag is designed plain
    // (the catalogue readers find no flag), so its box shows it unchecked and
    // nothing is written for it until the user clicks it: the page shows what
    // the designs do, and Save changes only what the user changed.
    if (DM_ZAPRA_PRJDB == nullptr)
        return;
    try {
        LoadHdFlags(fHdFlags, ZapraConfig().CurrentProject().GetProjectId());
    } catch (const std::exception &e) {
        qWarning("Galvanising flags cannot be read: %s", e.what());
        // Drops a partly filled list, so that all boxes start unchecked and not with a mixture.
        fHdFlags.clear();
    }
}

void TFMIVO::HdBoxClicked(std::int64_t typeCode, bool checked)
{
    // Records the state for one type and shows it. The clicked type and the ones coupled to it go
    // through the same steps.
    const auto setFlag = [this, checked](std::int64_t code) {
        const bool known = std::any_of(fHdFlags.begin(), fHdFlags.end(),
                                       [code](const T_HD_KZ_Rec &flag) { return flag.KBEZ == code; });
        // A type that already has a flag is changed in place; one without is appended, so the list
        // keeps a single entry per code.
        if (known)
            SetHdFlag(checked, fHdFlags, code);
        else
            fHdFlags.push_back({code, checked});
        // A coupled type may have no box, as 71 when the catalogue does not list it. Its flag is
        // set all the same.
        if (QCheckBox *box = fHdBoxes.value(code)) {
            const QSignalBlocker quiet(box);
            box->setChecked(checked);
        }
    };
    setFlag(typeCode);
    for (const HdCoupling &coupling : HdCouplings)
        if (coupling.box == typeCode)
            for (const std::int64_t other : coupling.alsoSets)
                setFlag(other);
    // Save writes the flags only if this is set, and Modified takes it as a change.
    fHdFlagsChanged = true;
}

void TFMIVO::SetAllHdBoxes(bool checked)
{
    // Goes through HdBoxClicked so that the flags change along with the boxes. Couplings do no
    // harm here, because every call passes on the same state.
    for (const std::int64_t code : fHdOrder) {
        const auto *box = fHdBoxes.value(code);
        if (box && !box->isHidden())
            HdBoxClicked(code, checked);
    }
}

// ---- extended load range

void TFMIVO::ShowExtendedLoadRange()
{
    ExtendedLoadRange->setVisible(true);
}

void TFMIVO::ExtendedLoadRangeClicked(bool checked)
{
    if (checked) {
        // Already granted: the tick stands without a code. Otherwise the box is locked until
        // AccessCodeEntered has decided, so it cannot be clicked again in the meantime.
        if (!ExtendedLoadRangeFlag) {
            AccessCodeEdit->clear();
            AccessCodePanel->setVisible(true);
            ExtendedLoadRange->setEnabled(false);
            AccessCodeEdit->setFocus();
        }
        return;
    }
    AccessCodePanel->setVisible(false);
    ExtendedLoadRange->setVisible(false);
}

void TFMIVO::AccessCodeEntered()
{
    // Taken out and cleared at once, so the code does not stay in the edit whatever the result.
    const QString entered = AccessCodeEdit->text();
    AccessCodeEdit->clear();
    AccessCodePanel->setVisible(false);
    ExtendedLoadRange->setEnabled(true);
    if (DM_ZAPRA_GLOBDAT != nullptr && entered == ZapraConfig().ApplicationSettings().GetEXLR_ACCESS_CODE()) {
        ExtendedLoadRangeFlag = true;
        return;
    }
    // A wrong or empty answer takes the tick back. As this emits no clicked,
    // ExtendedLoadRangeClicked does not run and the box stays visible for another try.
    ExtendedLoadRange->setChecked(false);
}

// ---- company logo

void TFMIVO::ShowLogo()
{
    // Shows the picture held in fRow, which need not be saved yet, and brings the logo box into
    // line with it.
    const QByteArray bytes = fRow.value(QStringLiteral("BITMAP_BLOB")).toByteArray();
    QImage image;
    if (!bytes.isEmpty()) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // The format is recognised from the content, so the file name plays no part.
        image = QImageReader(&buffer).read();
    }
    // No picture and one that cannot be decoded are treated alike: the box is unticked and locked,
    // so a logo cannot be switched on without a picture.
    if (image.isNull()) {
        LogoPicture->clear();
        LogoPicture->setToolTip(LoadResString({65212, "[leer]"}));
        SetValue(QStringLiteral("BITMAP_KZ"), 0);
        LogoFlag->setEnabled(false);
        return;
    }
    // Four pixels less than the label in both directions leave room for its frame; the proportions
    // are kept.
    LogoPicture->setPixmap(QPixmap::fromImage(image).scaled(LogoPicture->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation));
    LogoPicture->setToolTip(fRow.value(QStringLiteral("BITMAP")).toString());
    LogoFlag->setEnabled(true);
}

bool TFMIVO::LoadLogoFile(const QString &fileName)
{
    QFile file(fileName);
    QString error;
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        // The file's bytes are kept unchanged and stored that way. Decoding here is merely a test
        // that they are a picture.
        bytes = file.readAll();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        if (reader.read().isNull())
            error = reader.errorString();
    }
    // Reached with a reason from opening or decoding. fRow has not been touched yet, so the former
    // logo stays.
    if (!error.isEmpty()) {
        FormMsgErrorOk(this, QStringLiteral("%1: %2").arg(fileName, error));
        return false;
    }
    // Kept in fRow until Save takes it from there.
    fRow.insert(QStringLiteral("BITMAP_BLOB"), bytes);
    fRow.insert(QStringLiteral("BITMAP"), fileName);
    // First the picture, which enables the logo box, then the tick.
    ShowLogo();
    SetValue(QStringLiteral("BITMAP_KZ"), 1);
    fPrintOptionsChanged = true;
    return true;
}

void TFMIVO::RemoveLogoImage()
{
    // With empty bytes ShowLogo clears the display and unticks and locks the box.
    fRow.insert(QStringLiteral("BITMAP_BLOB"), QByteArray());
    fRow.insert(QStringLiteral("BITMAP"), QString());
    ShowLogo();
    fPrintOptionsChanged = true;
}

// ---- background colour

bool TFMIVO::ChooseBackgroundColor()
{
    QColor color = BgrToColor(fBackgroundColor);
    // Asks until a usable colour is chosen or the choice is cancelled. A refused colour becomes
    // the start of the next round.
    for (;;) {
        color = ColorChooser ? ColorChooser(color) : QColor();
        if (!color.isValid())
            return false;
        // Only pure black is refused. Its value 0 is the one the constructor reads as "no colour
        // set" and replaces by white.
        if (ColorToBgr(color) != 0)
            break;
        FormMsgErrorOk(this, QStringLiteral("Drawing background color can't be black!"));
    }
    fBackgroundColor = ColorToBgr(color);
    QPalette palette = BackgroundColorIndicator->palette();
    palette.setColor(QPalette::Window, color);
    BackgroundColorIndicator->setPalette(palette);
    // The new colour is shown at once but reaches the settings only in Save, so closing has to
    // ask.
    fPrintOptionsChanged = true;
    return true;
}

// ---- keys

bool TFMIVO::eventFilter(QObject *watched, QEvent *event)
{
    // Sits on every child to turn Enter and the arrows into a change of focus. Returning true
    // swallows the key; everything else goes on to the base class.
    if (event->type() != QEvent::KeyPress)
        return TTravikForm::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The keys of the number pad carry a modifier of their own, which is ignored so that its Enter
    // works too. With Ctrl, Shift or Alt held, the key is left to the control and the shortcuts.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return TTravikForm::eventFilter(watched, event);
    // Lists and number boxes keep their arrows; Enter moves on everywhere.
    const bool arrowsOwned = qobject_cast<QComboBox *>(watched) != nullptr || qobject_cast<QSpinBox *>(watched) != nullptr
                             || qobject_cast<QTabBar *>(watched) != nullptr;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Passed on, because this edit reports its entry through returnPressed.
        if (watched == AccessCodeEdit)
            break;
        // The edit never sees this Enter, but losing the focus emits editingFinished, so FieldExit
        // still checks the value.
        focusNextPrevChild(true);
        return true;
    case Qt::Key_Down:
        if (arrowsOwned)
            break;
        focusNextPrevChild(true);
        return true;
    case Qt::Key_Up:
        if (arrowsOwned)
            break;
        focusNextPrevChild(false);
        return true;
    default:
        break;
    }
    return TTravikForm::eventFilter(watched, event);
}

void TFMIVO::PrintImage()
{
    PrintWindowImage(this);
}

#include "moc_MIVO.cpp"
