/*
 * Lets the user choose a support configuration from the catalogue and enter its data. The stress
 * condition filters the catalogue rows; the number field, the navigation buttons or the picture
 * browser pick one, and InitializeForm4AbhgNr rebuilds picture, option frame and dimension fields
 * for it. Values travel between form and frames in settings dictionaries carried by frame
 * messages. fFiltered and fCurrent hold the choice, and LeseKoordinaten must copy its row before
 * anything uses the row's letters, counts or positions. Several flags keep changes made by the
 * form itself apart from those of the user.
 */
#include "input/gui/MIV100.h"
#include "common/LanguageModules.h"

#include "input/gui/FAllAbHgPictsU.h"
#include "input/gui/ufrmConfigOptions.h"
#include "input/gui/ufrmConnectionParts.h"
#include "input/gui/ufrmDesignInput.h"
#include "input/uSettingCopyTable.h"

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "TRAVIK_PACKAGE/TravikEdit.h"
#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "calc/uCalcState.h"
#include "common/CblTools.h"
#include "common/FixedField.h"
#include "common/FormatSettings.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/btlname_rc.h"
#include "common/diafeld.h"
#include "common/gui/FormUtils.h"
#include "common/gui/TemplateFormMultiLang.h"
#include "common/gui/PrintWindowImage.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/config/uSettings.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

enum TNavButton { nbFirst, nbPrior, nbNext, nbLast };

/// The width a dimension field needs to show `widest` whole: the text, the
/// edit's frame, its inner margin of 2 pixels on each side, its text margins
/// and one pixel to spare.
int DimensionFieldWidthFor(const QLineEdit &field, const QString &widest)
{
    const int frame = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field);
    const QMargins margins = field.textMargins();
    // A text 50 pixels wide with a frame of 1 and no text margins gives 50 + 2 + 4 + 1 = 57.
    return field.fontMetrics().horizontalAdvance(widest) + 2 * frame + 2 * 2 + margins.left() + margins.right() + 1;
}

/// Fills "%0:d"-style and "%s"/"%d" placeholders in order.
QString FormatText(QString text, const QStringList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        // Only the %1 is replaced and the percent sign before it stays, so i = 0 searches for
        // "%0:". That lets a text use its values in another order: "%1:s before %0:s" with the
        // values a and b becomes "b before a".
        const QString indexed = QStringLiteral("%%1:").arg(i);
        const qsizetype at = text.indexOf(indexed);
        if (at >= 0) {
            const qsizetype end = at + indexed.size() + 1; // the type letter
            text.replace(at, end - at, values.at(i));
            continue;
        }
        // Without an index the value takes the first plain placeholder still in the text, so "%s,
        // %s" with a and b becomes "a, b". A value that finds no placeholder is dropped.
        for (const char *plain : {"%d", "%s"}) {
            const qsizetype p = text.indexOf(QLatin1String(plain));
            if (p >= 0) {
                text.replace(p, 2, values.at(i));
                break;
            }
        }
    }
    return text;
}

// A missing key throws, while a record of another type gives an empty text. The caller therefore
// needs a dictionary that holds each key it asks for.
QString StringOf(const TSettingsDictionary &dictionary, QStringView key)
{
    TsettingsRecord record = UnknownSettingsRecord();
    if (!dictionary.TryGetValue(key, record))
        throw std::out_of_range("Item not found: " + key.toString().toStdString());
    return record.DataType == dtString ? FixedCharsText(record.StringValue) : QString();
}

// Hands back the record without looking at its DataType, so the caller has to know which member is
// filled.
TsettingsRecord RecordOf(const TSettingsDictionary &dictionary, QStringView key)
{
    TsettingsRecord record = UnknownSettingsRecord();
    if (!dictionary.TryGetValue(key, record))
        throw std::out_of_range("Item not found: " + key.toString().toStdString());
    return record;
}

// Day 0 of an OLE date is 30 December 1899, and floor drops the time of day: 2.75 gives 1 January
// 1900.
QDate OleDateToDate(TDateTime oleDate)
{
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(static_cast<double>(oleDate))));
}

/// A user setting; false where no configuration can be read (a form made
/// without a logged-in user, as in batch tools).
template <typename Read>
bool UserFlag(Read read)
{
    // The configuration is fetched inside the try as well, so failing to get it counts as false
    // just like failing to read the setting.
    try {
        return read(ZapraConfig().Settings());
    } catch (const std::exception &) {
        return false;
    }
}

QRadioButton *RadioButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QPushButton *PushButton(QWidget *parent, const char *name, const QString &caption, const QString &hint = {})
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    return button;
}

QLineEdit *LineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

TFMIV100::TFMIV100(QWidget *owner) : TTravikForm(owner)
{
    setObjectName(QStringLiteral("FMIV100"));
    // The controls must exist before the steps below, which write to LDATUM, Bauteilname_label and
    // ABHG_NR.
    BuildControls();
    // FormCreate, in its order.
    fModifyMode = false;
    FMIV100 = this;
    InSetUnitSystem = false;
    MatRohrbuegel_ItemIndex = 0;
    last_ABHG_NR_Text.clear();
    IN_InitializeForm4AbhgNr = false;
    // The date of a new support is today's (a fixed date would be stored
    // with a standalone support).
    LDATUM->setText(FormatShortDate(QDate::currentDate()));
    myK_RDM = myK_LAST = myK_DAEMMST = myK_TEMP = 0;
    Bauteilname_label->clear();
    // Sets the starting field mode: true prefers notation fields, false difference fields. The two
    // mode buttons change it later.
    fbUseCotesLastChoice = UserFlag([](ISettings &settings) { return settings.GetNotationsAsDefault(); });
    FormCreate();
    ABHG_NR->setToolTip(LoadResString({65325, "Nummer der Konfiguration"}));
    CalcInputs.RollerBearingKind = 3;
    // SetABHGDBFilter, RowNumber and LeseKoordinaten dereference fConfigurations, so none of them
    // may run before this line.
    fConfigurations = zapra::data::CatalogueTable(QStringLiteral("ABHGNR"));
}

TFMIV100::~TFMIV100()
{
    // A form made later has put itself into FMIV100. The test keeps that pointer intact when the
    // older form is destroyed after it.
    if (FMIV100 == this)
        FMIV100 = nullptr;
}

// Makes all widgets first and connects them at the end, so the starting values set on the way,
// such as number 1 and the first unit system, reach no handler.
void TFMIV100::BuildControls()
{
    resize(1100, 700);
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(4, 4, 4, 4);

    // The top: drawing numbers and date.
    auto *top = new QHBoxLayout;
    LFD_NR = LineEdit(this, "LFD_NR", 10);
    LFD_NR->setReadOnly(true);
    KDN_NR = LineEdit(this, "KDN_NR", 10);
    KDN_NR->setReadOnly(true);
    ANL_NR = LineEdit(this, "ANL_NR", 5);
    ANL_NR->setToolTip(LoadResString({65326, "Feld f\u00FCr eine f\u00FCnfstellige Projektnummer"}));
    LDATUM = new QLabel(this);
    LDATUM->setObjectName(QStringLiteral("LDATUM"));
    top->addWidget(LFD_NR);
    top->addWidget(new QLabel(QStringLiteral(" - 3 - "), this));
    top->addWidget(KDN_NR);
    top->addWidget(ANL_NR);
    top->addStretch(1);
    top->addWidget(LDATUM);
    formLayout->addLayout(top);

    auto *splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    Splitter1 = splitter;
    formLayout->addWidget(splitter, 1);

    // The left side: stress condition, identification, configuration.
    auto *dataPanel = new QWidget(splitter);
    dataPanel->setObjectName(QStringLiteral("Panel_Data"));
    dataPanel->setMinimumWidth(330);
    auto *dataLayout = new QVBoxLayout(dataPanel);
    auto *stress = new QGroupBox(QStringLiteral("Stress Condition Section"), dataPanel);
    stress->setObjectName(QStringLiteral("Panel_StatDynCold"));
    auto *stressLayout = new QHBoxLayout(stress);
    rbStatic = RadioButton(stress, "rbStatic", QStringLiteral("Static"));
    rbDynamic = RadioButton(stress, "rbDynamic", QStringLiteral("Dynamic"));
    rbCold = RadioButton(stress, "rbCold", QStringLiteral("Cold"));
    for (QRadioButton *b : {rbStatic, rbDynamic, rbCold})
        stressLayout->addWidget(b);
    dataLayout->addWidget(stress);
    auto *marks = new QGridLayout;
    UPOS = LineEdit(dataPanel, "UPOS", 32);
    ZNR = LineEdit(dataPanel, "ZNR", 25);
    CALC = LineEdit(dataPanel, "CALC", 32);
    marks->addWidget(new QLabel(QStringLiteral("Hanger mark no."), dataPanel), 0, 0);
    marks->addWidget(UPOS, 0, 1);
    marks->addWidget(new QLabel(QStringLiteral("Drawing no."), dataPanel), 1, 0);
    marks->addWidget(ZNR, 1, 1);
    marks->addWidget(new QLabel(QStringLiteral("Calculation point"), dataPanel), 2, 0);
    marks->addWidget(CALC, 2, 1);
    dataLayout->addLayout(marks);
    auto *nav = new QHBoxLayout;
    NavFirst = PushButton(dataPanel, "NavFirst", QStringLiteral("|<"));
    NavPrior = PushButton(dataPanel, "NavPrior", QStringLiteral("<"));
    NavNext = PushButton(dataPanel, "NavNext", QStringLiteral(">"));
    NavLast = PushButton(dataPanel, "NavLast", QStringLiteral(">|"));
    ABHG_NR = new TIntegerEdit(dataPanel);
    ABHG_NR->setObjectName(QStringLiteral("ABHG_NR"));
    ABHG_NR->SetMin(1);
    ABHG_NR->SetMax(100);
    ABHG_NR->SetValue(1);
    btnShowAbHgPicts = PushButton(dataPanel, "btnShowAbHgPicts", QStringLiteral("..."));
    Bauteilname_label = new QLabel(dataPanel);
    Bauteilname_label->setObjectName(QStringLiteral("Bauteilname_label"));
    Bauteilname_label->hide();
    for (QPushButton *b : {NavFirst, NavPrior}) {
        b->setFixedWidth(32);
        nav->addWidget(b);
    }
    nav->addWidget(ABHG_NR);
    for (QPushButton *b : {NavNext, NavLast, btnShowAbHgPicts}) {
        b->setFixedWidth(32);
        nav->addWidget(b);
    }
    nav->addWidget(Bauteilname_label, 1);
    dataLayout->addLayout(nav);
    DBImagePanel = new QWidget(dataPanel);
    DBImagePanel->setObjectName(QStringLiteral("DBImagePanel"));
    DBImagePanel->setMinimumSize(300, 300);
    // Picture and dimension fields lie in this panel without a layout. Its resize events reach
    // eventFilter, which has them placed by hand.
    DBImagePanel->installEventFilter(this);
    DBImage1 = new QLabel(DBImagePanel);
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setToolTip(LoadResString({65327, "Weiter \u00FCber Ende-Taste oder Mausklick"}));
    DBImage1->setScaledContents(true);
    DBImage1->setFrameShape(QFrame::StyledPanel);
    DBImage1->installEventFilter(this);
    dataLayout->addWidget(DBImagePanel, 1);
    auto *pipeDir = new QHBoxLayout;
    DIRECTION = new QGroupBox(QStringLiteral("Pipe direction"), dataPanel);
    DIRECTION->setObjectName(QStringLiteral("DIRECTION"));
    auto *dirLayout = new QHBoxLayout(DIRECTION);
    rbtnHorizontal = RadioButton(DIRECTION, "rbtnHorizontal", QStringLiteral("Horizontal"));
    rbtnVertical = RadioButton(DIRECTION, "rbtnVertical", QStringLiteral("Vertical"));
    rbtnHoriAndVert = RadioButton(DIRECTION, "rbtnHoriAndVert", QStringLiteral("Both"));
    for (QRadioButton *b : {rbtnHorizontal, rbtnVertical, rbtnHoriAndVert})
        dirLayout->addWidget(b);
    DIRECTION->hide();
    DiffKnopf = PushButton(dataPanel, "DiffKnopf", QStringLiteral("&Differences"), QStringLiteral("Headroom dimensions"));
    KotenKnopf = PushButton(dataPanel, "KotenKnopf", QStringLiteral("&Notations"), QStringLiteral("Installation heights"));
    DiffKnopf->setEnabled(false);
    KotenKnopf->setEnabled(false);
    dataLayout->addWidget(DIRECTION);
    pipeDir->addStretch(1);
    pipeDir->addWidget(DiffKnopf);
    pipeDir->addWidget(KotenKnopf);
    dataLayout->addLayout(pipeDir);

    // The right side: the input frame with the units, the option frame.
    auto *right = new QSplitter(splitter);
    right->setObjectName(QStringLiteral("Panel_RightSide"));
    right->setMinimumWidth(660);
    Panel_RightSide = right;
    auto *tech = new QWidget(right);
    tech->setObjectName(QStringLiteral("Panel_tech_data_host"));
    tech->setMinimumWidth(330);
    auto *techLayout = new QVBoxLayout(tech);
    techLayout->setContentsMargins(0, 0, 0, 0);
    Panel_tech_data = new QWidget(tech);
    Panel_tech_data->setObjectName(QStringLiteral("Panel_tech_data"));
    // The empty layout waits for the frame that InitializeInputFrames adds; without it layout()
    // would be null there. Panel_Details gets one below for the same reason, used by
    // CreateFrameByClassName.
    new QVBoxLayout(Panel_tech_data);
    Panel_tech_data->layout()->setContentsMargins(0, 0, 0, 0);
    techLayout->addWidget(Panel_tech_data, 1);
    auto *units = new QGroupBox(QStringLiteral("Units"), tech);
    units->setObjectName(QStringLiteral("Unit_Box"));
    auto *unitsLayout = new QHBoxLayout(units);
    cbUnitSystem = new QComboBox(units);
    cbUnitSystem->setObjectName(QStringLiteral("cbUnitSystem"));
    // The position in this list carries the meaning. SetGuiData, GetGuiData and SetUnitSystem
    // compare the index with 1 and 2 and take anything above 2 as special, so the order must not
    // change.
    cbUnitSystem->addItems({QStringLiteral("Metric (kN)"), QStringLiteral("Metric (kg)"), QStringLiteral("UNC"),
                            QStringLiteral("Special")});
    cbUnitSystem->setCurrentIndex(0);
    cbSpecialUnitSettings = new QComboBox(units);
    cbSpecialUnitSettings->setObjectName(QStringLiteral("cbSpecialUnitSettings"));
    // The chosen position is used as the index into SpecialUnitItems in SetUnitSystem. Both lists
    // must keep the same nine entries in the same order.
    cbSpecialUnitSettings->addItems(
        {QStringLiteral("kN   | mm        | \u00B0F"), QStringLiteral("kN   | Imperial | \u00B0C"),
         QStringLiteral("kN   | Imperial | \u00B0F"), QStringLiteral("kg   | mm        | \u00B0F"),
         QStringLiteral("kg   | Imperial | \u00B0C"), QStringLiteral("kg   | Imperial | \u00B0F"),
         QStringLiteral("Lbs | mm        | \u00B0C"), QStringLiteral("Lbs | mm        | \u00B0F"),
         QStringLiteral("Lbs | Imperial | \u00B0C")});
    cbSpecialUnitSettings->setCurrentIndex(0);
    cbSpecialUnitSettings->hide();
    unitsLayout->addWidget(cbUnitSystem);
    unitsLayout->addWidget(cbSpecialUnitSettings);
    techLayout->addWidget(units);
    Panel_Details = new QWidget(right);
    Panel_Details->setObjectName(QStringLiteral("Panel_Details"));
    Panel_Details->setMinimumWidth(327);
    new QVBoxLayout(Panel_Details);
    Panel_Details->layout()->setContentsMargins(0, 0, 0, 0);
    splitter->setChildrenCollapsible(false);
    right->setChildrenCollapsible(false);

    // The bottom buttons and the status bar.
    auto *bottom = new QHBoxLayout;
    ENDE = PushButton(this, "ENDE", QStringLiteral("Cancel"), QStringLiteral("Return to main menu"));
    OPTIONEN = PushButton(this, "OPTIONEN", QStringLiteral("Options"), QStringLiteral("Modify specifications"));
    OpenIniBtn = PushButton(this, "OpenIniBtn", QStringLiteral("Open"), QStringLiteral("Read support data from file"));
    Weiter = PushButton(this, "Weiter", QStringLiteral("Next"), QStringLiteral("Next"));
    Weiter->setEnabled(false);
    LStrCataloginUse = new QLabel(this);
    LStrCataloginUse->setObjectName(QStringLiteral("LStrCataloginUse"));
    LStrNuclear = new QLabel(this);
    LStrNuclear->setObjectName(QStringLiteral("LStrNuclear"));
    for (QWidget *w : {static_cast<QWidget *>(ENDE), static_cast<QWidget *>(OPTIONEN), static_cast<QWidget *>(OpenIniBtn),
                       static_cast<QWidget *>(LStrCataloginUse), static_cast<QWidget *>(LStrNuclear)})
        bottom->addWidget(w);
    bottom->addStretch(1);
    bottom->addWidget(Weiter);
    formLayout->addLayout(bottom);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(StatusBar1), 1);
    StatusBar1->addPermanentWidget(new QLabel(QStringLiteral("Hanger selection"), StatusBar1));
    StatusHangerState = new QLabel(LoadResString(SAutoPreselection), StatusBar1);
    StatusHangerState->setObjectName(QStringLiteral("StatusHangerState"));
    StatusBar1->addPermanentWidget(StatusHangerState);
    formLayout->addWidget(StatusBar1);

    TimerAbHgNrChanged = new QTimer(this);
    TimerAbHgNrChanged->setObjectName(QStringLiteral("TimerAbHgNrChanged"));
    TimerAbHgNrChanged->setInterval(250);

    // Wraps a handler so that a std::exception ends in a message box. Qt does not support
    // exceptions that leave a slot and travel through its signal delivery.
    const auto reported = [this](auto work) {
        return [this, work] {
            try {
                work();
            } catch (const std::exception &e) {
                ShowProgramMessage(this, QString::fromUtf8(e.what()), mtError, mbOKOnly, false);
            }
        };
    };
    connect(rbStatic, &QRadioButton::clicked, this, reported([this] { StressButtonClicked(TRange::rngStatic); }));
    connect(rbDynamic, &QRadioButton::clicked, this, reported([this] { StressButtonClicked(TRange::rngDynamic); }));
    connect(rbCold, &QRadioButton::clicked, this, reported([this] { StressButtonClicked(TRange::rngCold); }));
    for (QRadioButton *b : {rbtnHorizontal, rbtnVertical, rbtnHoriAndVert})
        connect(b, &QRadioButton::clicked, this, reported([this] { SetABHGDBFilterAndInitForm(); }));
    // The flag is down while the form changes the number itself, so only other changes start the
    // timer.
    connect(ABHG_NR, &QLineEdit::textChanged, this, [this] {
        if (fNumberChangeAttached)
            ABHG_NRChange();
    });
    connect(TimerAbHgNrChanged, &QTimer::timeout, this, [this] { TimerAbHgNrChangedTimer(); });
    const int buttons[] = {nbFirst, nbPrior, nbNext, nbLast};
    QPushButton *navButtons[] = {NavFirst, NavPrior, NavNext, NavLast};
    for (int i = 0; i < 4; ++i)
        connect(navButtons[i], &QPushButton::clicked, this, reported([this, b = buttons[i]] { NavigateTo(b); }));
    connect(btnShowAbHgPicts, &QPushButton::clicked, this, reported([this] { ShowConfigurationPictures(); }));
    connect(DiffKnopf, &QPushButton::clicked, this, reported([this] { DiffKnopfClick(DiffKnopf); }));
    connect(KotenKnopf, &QPushButton::clicked, this, reported([this] { KotenKnopfClick(KotenKnopf); }));
    connect(cbUnitSystem, &QComboBox::currentIndexChanged, this, [this] { SetUnitSystem(nullptr); });
    // isHidden asks for the box's own state and not for that of the window, so the test also works
    // before the form is shown. While the box is hidden its index has no effect on the units.
    connect(cbSpecialUnitSettings, &QComboBox::currentIndexChanged, this, [this] {
        if (!cbSpecialUnitSettings->isHidden())
            SetUnitSystem(nullptr);
    });
    connect(ENDE, &QPushButton::clicked, this, [this] { done(2); });
    connect(Weiter, &QPushButton::clicked, this, reported([this] { WeiterClick(); }));
    connect(OPTIONEN, &QPushButton::clicked, this, reported([this] { OPTIONENClick(); }));
    connect(OpenIniBtn, &QPushButton::clicked, this, reported([this] { OpenIniBtnClick(); }));
}

void TFMIV100::AcceptStep()
{
    done(ModalResultNext);
}

// ---------------------------------------------------------------- loading and collecting

void TFMIV100::SetGuiDataFromKfields()
{
    // The dictionary stays filled after loading. Later changes of configuration or stress
    // condition still look up the support's stored values in it.
    fInitialInputDataDict.Clear();
    BuildSettingsFromKfields(fInitialInputDataDict);
    // These two keep the support as it was stored. ShowLoadedBasePlate and
    // KeepStoredChoicesNoFrameShows fall back on them after the form has moved on.
    fLoadedConfiguration = KFields.K_A_NR;
    fLoadedBasePlate = KFields.K_AUFLAGER_KZ;
    // Stays off for the whole load. SetGuiData restores the state it finds, which is false here,
    // so ShowLoadedBasePlate still runs without the timer, and both ways out below have to switch
    // it on again.
    fTimerAttached = false;
    try {
        SetGuiData(fInitialInputDataDict);
        ShowLoadedBasePlate();
    } catch (...) {
        fTimerAttached = true;
        throw;
    }
    fTimerAttached = true;
}

TfrmBasePlate_Brackets *TFMIV100::BasePlateFrame() const
{
    // Searches the whole tree below the option frame, so the base plate part may be nested. The
    // result is null if the frame has none, and callers must test for that.
    return frmOptions != nullptr ? frmOptions->findChild<TfrmBasePlate_Brackets *>() : nullptr;
}

void TFMIV100::ShowLoadedBasePlate()
{
    // The import stores "hanger with base plate" as the flag beside a top
    // connection code of its own (75), which the base plate choice does not
    // list: the choice shows the flag instead of nothing.
    TfrmBasePlate_Brackets *plate = BasePlateFrame();
    // A choice that is already shown, index 0 or above, is left alone. Otherwise a set flag
    // selects item 0 and a cleared one item 1.
    if (plate != nullptr && plate->TravikImageComboBox1->ItemIndex() < 0)
        plate->TravikImageComboBox1->SetItemIndex(fLoadedBasePlate ? 0 : 1);
}

// Writes the flag back only if a stored support is being modified, the configuration is still the
// loaded one and no base plate choice exists. After a move to another configuration the loaded
// flag no longer applies.
void TFMIV100::KeepStoredChoicesNoFrameShows()
{
    // A stored support of a configuration whose frames offer no base plate
    // choice (the import sets the flag from the user's options for every
    // hanger) keeps its flag: Next without a change designs it again.
    if (fModifyMode && CurrentConfiguration() == fLoadedConfiguration && BasePlateFrame() == nullptr)
        KFields.K_AUFLAGER_KZ = fLoadedBasePlate;
}

void TFMIV100::UpdateGuiDataFromKfields()
{
    TSettingsDictionary dictionary;
    AddLfdNrSetting(dictionary);
    UpdateGuiData(dictionary);
}

// Refreshes the running number and nothing else, so input in progress stays. The dictionary must
// hold GUI_LFD_NR, or RecordOf throws.
void TFMIV100::UpdateGuiData(const TSettingsDictionary &DataDict)
{
    LFD_NR->setText(QString::number(RecordOf(DataDict, GUI_LFD_NR).IntValue));
}

// The order is fixed: stress condition and number rebuild the frames and the dimension fields,
// then the units are sent, and only after that are the dimension values and the frames' values
// filled in. Values set earlier would go into controls that are about to be replaced.
void TFMIV100::SetGuiData(const TSettingsDictionary &DataDict)
{
    // A tick still pending belongs to a number entered before the load and must not act in the
    // middle of it.
    TimerAbHgNrChanged->stop();
    const bool wasAttached = fTimerAttached;
    fTimerAttached = false;
    // The destructor puts the flag back on each way out, also when a missing key throws further
    // down.
    struct TReattach
    {
        TFMIV100 *form;
        bool attached;
        ~TReattach() { form->fTimerAttached = attached; }
    } reattach{this, wasAttached};

    UPOS->setText(StringOf(DataDict, GUI_HANGER_MARK).left(160));
    ZNR->setText(StringOf(DataDict, GUI_DRW_NO).left(160));
    CALC->setText(StringOf(DataDict, GUI_CALC_NR).left(160));
    ANL_NR->setText(StringOf(DataDict, GUI_PLANT_NO).left(160));
    LFD_NR->setText(QString::number(RecordOf(DataDict, GUI_LFD_NR).IntValue));
    KDN_NR->setText(QString::number(RecordOf(DataDict, GUI_KDN_NR).IntValue));
    LDATUM->setText(FormatShortDate(OleDateToDate(RecordOf(DataDict, GUI_DATE).Date)));

    const int configuration = RecordOf(DataDict, GUI_ABHGNR).IntValue;
    // Integer division drops the last two digits: 329 gives group 300 and leaves 29 for the number
    // field.
    ABHG_GROUP_100 = configuration / 100 * 100;
    if (ABHG_GROUP_100 < 100 || ABHG_GROUP_100 > 300)
        ABHG_GROUP_100 = 100;
    SelectStress(ABHG_GROUP_100 == 200 ? TRange::rngCold : ABHG_GROUP_100 == 300 ? TRange::rngDynamic : TRange::rngStatic);
    // Set quietly, because the next line builds the form for this number directly and with the
    // loaded values.
    SetNumberQuietly(configuration - ABHG_GROUP_100);
    InitializeForm4AbhgNr(ABHG_NR->Value() + ABHG_GROUP_100, true, DataDict);

    // The imperial flag wins if both are set. The results 2, 1 and 0 are positions in
    // cbUnitSystem.
    const int unitSystem = RecordOf(DataDict, GUI_EINH_KZ).BoolValue ? 2 : RecordOf(DataDict, GUI_KN_KG).BoolValue ? 1 : 0;
    {
        // An index that changes would call SetUnitSystem through its connection, and one that
        // stays the same would not. With the signal blocked, the direct call below runs it once in
        // either case.
        const QSignalBlocker block(cbUnitSystem);
        cbUnitSystem->setCurrentIndex(unitSystem);
    }
    SetUnitSystem(nullptr);

    // The dimension fields: differences or heights, the width under its own key.
    const QString prefix = myK_ST_E_6 ? GUI_DIFF.toString() : GUI_HEIGHT.toString();
    for (int i = 1; i <= 8; ++i) {
        TsettingsRecord value = UnknownSettingsRecord();
        if (EditFeld[i] == nullptr || !DataDict.TryGetValue(prefix + QString::number(i), value))
            continue;
        // Slots 1 to Zaehler hold the dimensions and the next slot the width. With Zaehler = 2,
        // slot 3 is the width and takes its value from GUI_DIM_WIDTH instead of a numbered key.
        if (i == Zaehler + 1) {
            TsettingsRecord width = UnknownSettingsRecord();
            if (DataDict.TryGetValue(GUI_DIM_WIDTH, width))
                EditFeld[i]->SetMM(width.DistValue.MMvalue);
            UpdateMinimumWidth();
        } else {
            EditFeld[i]->SetMM(value.DistValue.MMvalue);
        }
    }

    // The same kind of message carries a dictionary in both directions, since GetGuiData has the
    // frames fill one, so it wants a reference that is not const. The cast meets that signature.
    TSettingsDictionary &values = const_cast<TSettingsDictionary &>(DataDict);
    for (TfrmCustom *frame : {frmInput, frmOptions}) {
        if (frame == nullptr)
            continue;
        TFrameMessage message = EditValuesMessage(WM_SET_EDIT_VALUES, values);
        DispatchToControlTree(frame, message);
    }

    // The frames load their values without a word to the form: the least
    // width follows the loaded support's pipe and load as it follows them
    // typed, so a loaded width is never held below what the pipe needs.
    TsettingsRecord record = UnknownSettingsRecord();
    if (DataDict.TryGetValue(GUI_PIPE_DIA, record))
        myK_RDM = record.DistValue.MMvalue;
    if (DataDict.TryGetValue(GUI_PIPE_ISO, record))
        myK_DAEMMST = record.DistValue.MMvalue;
    // The hot and cold load takes precedence; the plain load is asked for only if it is absent. A
    // key that is missing leaves the member at its earlier value.
    if (DataDict.TryGetValue(GUI_HOTCOLD_LOAD, record))
        myK_LAST = record.HotColdLoadValue.Load.KNValue;
    else if (DataDict.TryGetValue(GUI_LOAD, record))
        myK_LAST = record.LoadValue.KNValue;
    if (BX > 0)
        UpdateMinimumWidth();
}

// Counterpart of SetGuiData: empties fInputDataDict, enters the form's own controls and then
// passes the dictionary to the input frame and the option frame for theirs.
void TFMIV100::GetGuiData()
{
    fInputDataDict.Clear();
    // With "Metric (kN)" and with "Special" both flags come out false.
    fInputDataDict.Add(GUI_EINH_KZ, MakeBooleanSetting(cbUnitSystem->currentIndex() == 2));
    fInputDataDict.Add(GUI_KN_KG, MakeBooleanSetting(cbUnitSystem->currentIndex() == 1));
    const struct
    {
        QStringView key;
        QLineEdit *edit;
    } texts[] = {{GUI_HANGER_MARK, UPOS}, {GUI_DRW_NO, ZNR}, {GUI_CALC_NR, CALC}, {GUI_PLANT_NO, ANL_NR}};
    for (const auto &t : texts) {
        TsettingsRecord record = ZeroSettingsRecord();
        MakeStringSetting(record, t.edit->text().left(160));
        fInputDataDict.Add(t.key, record);
    }
    fInputDataDict.Add(GUI_LFD_NR, MakeIntegerSettingFromText(LFD_NR->text()));
    fInputDataDict.Add(GUI_KDN_NR, MakeIntegerSettingFromText(KDN_NR->text()));
    TsettingsRecord date = ZeroSettingsRecord();
    MakeDateSetting(date, LDATUM->text());
    fInputDataDict.Add(GUI_DATE, date);
    // Group and number are joined again: 29 in group 300 is stored as 329.
    fInputDataDict.Add(GUI_ABHGNR, MakeIntegerSetting(ABHG_NR->Value() + ABHG_GROUP_100));
    for (int i = 1; i <= 8; ++i) {
        TmmUncEdit *field = EditFeld[i];
        if (field == nullptr)
            continue;
        // The field mode decides the key. In difference mode with Zaehler = 2, slots 1 and 2 go
        // under GUI_DIFF with 1 and 2 appended and slot 3 under GUI_DIM_WIDTH; in notation mode
        // GUI_HEIGHT takes the place of GUI_DIFF.
        const QString key = i == Zaehler + 1 ? GUI_DIM_WIDTH.toString()
                                             : (myK_ST_E_6 ? GUI_DIFF : GUI_HEIGHT).toString() + QString::number(i);
        fInputDataDict.Add(key, MakeDistanceSetting(field->IsUNC(), field->UNC(), field->FeetInch(),
                                                    static_cast<double>(field->MM())));
    }
    for (TfrmCustom *frame : {frmInput, frmOptions}) {
        if (frame == nullptr)
            continue;
        TFrameMessage message = EditValuesMessage(WM_GET_EDIT_VALUES, fInputDataDict);
        DispatchToControlTree(frame, message);
    }
}

// ---------------------------------------------------------------- units

void TFMIV100::SetUnitSystem(QWidget *Target)
{
    // The processEvents calls below can deliver another unit change while this one is running.
    // Such a nested call is dropped.
    if (InSetUnitSystem)
        return;
    InSetUnitSystem = true;
    struct TGuard
    {
        bool &flag;
        ~TGuard() { flag = false; }
    } guard{InSetUnitSystem};
    // A null target addresses the whole form. ApplyUnitSystemToOptionFrame passes the option
    // frame, so the other controls are not sent their units again.
    QWidget *target = Target != nullptr ? Target : this;
    const int system = cbUnitSystem->currentIndex();
    cbSpecialUnitSettings->setVisible(system > 2);
    const auto send = [target](int msg, qintptr lParam) {
        TFrameMessage message = UnitMessage(msg, lParam);
        DispatchToControlTree(target, message);
    };
    if (system > 2) {
        const int special = cbSpecialUnitSettings->currentIndex();
        if (special < 0 || special > 8)
            return;
        const TSpecialUnits &units = SpecialUnitItems[special];
        // Load, length and temperature go out as three messages, with pending events handled after
        // each, so the effects of one unit change are dealt with before the next is sent.
        send(WM_LOADUNIT, units.Load);
        QCoreApplication::processEvents();
        send(WM_DIMUNIT, units.Length);
        QCoreApplication::processEvents();
        send(WM_TEMPERATUREUNIT, units.Temperature);
        QCoreApplication::processEvents();
        return;
    }
    const bool imperial = system == 2;
    const bool kilogram = system == 1;
    fCurrentDimUnc = imperial;
    // Both units share one parameter: bit 0 stands for imperial and 0x100 for kilogram. "UNC"
    // sends 1, "Metric (kg)" sends 0x100 and "Metric (kN)" sends 0.
    send(WM_UNITSYSTEM, (imperial ? 1 : 0) | (!imperial && kilogram ? 0x100 : 0));
}

// Runs after each choice of configuration, because the option frame may have just been made and
// has then seen no unit message. The stored entry is sent after the units, so it meets a frame
// that already has them.
void TFMIV100::ApplyUnitSystemToOptionFrame()
{
    if (frmOptions == nullptr)
        return;
    SetUnitSystem(frmOptions);
    ResendToOptionFrame(GUI_T49TEMP_GRAD);
}

// Sends a loaded value to the input frame as if it had just changed. Nothing happens without a
// frame, or if the loaded support has no such entry.
void TFMIV100::ResendToInputFrame(QStringView key)
{
    TsettingsRecord record = UnknownSettingsRecord();
    if (frmInput == nullptr || !fInitialInputDataDict.TryGetValue(key, record))
        return;
    TFrameMessage message = SettingChangedMessage(key, record);
    DispatchToControlTree(frmInput, message);
}

void TFMIV100::ResendToOptionFrame(QStringView key)
{
    TsettingsRecord record = UnknownSettingsRecord();
    if (frmOptions == nullptr || !fInitialInputDataDict.TryGetValue(key, record))
        return;
    TFrameMessage message = SettingChangedMessage(key, record);
    DispatchToControlTree(frmOptions, message);
}

// ---------------------------------------------------------------- messages

bool TFMIV100::event(QEvent *event)
{
    // Messages posted by frames arrive here as events. One that was handled ends here and does not
    // reach the base class.
    if (HandlePostedFrameMessage(this, event))
        return true;
    if (event->type() == QEvent::WindowActivate && fActivationAttached) {
        // FormActivate: the running number may have changed meanwhile (a
        // drawing stored); the hanger mark is where typing starts.
        try {
            UpdateGuiDataFromKfields();
        } catch (const std::exception &e) {
            // Qt calls this method, so an exception has to end here in a message. The activation
            // is still passed on to the base class afterwards.
            ShowProgramMessage(this, QString::fromUtf8(e.what()), mtError, mbOKOnly, false);
        }
        if (UPOS->isVisible() && UPOS->isEnabled())
            UPOS->setFocus();
    }
    return TTravikForm::event(event);
}

void TFMIV100::FrameMessage(TFrameMessage &message)
{
    if (message.Msg == WM_SETTING_CHANGED)
        CmSupportOptChanged(message);
}

// Takes over the values the least width depends on and notes in widthInput whether one that
// matters has changed. The width is then recomputed at most once per message, which matters
// because that step can open a box. The remaining keys only update a status text or a remembered
// index.
void TFMIV100::CmSupportOptChanged(const TFrameMessage &message)
{
    const QString &key = message.ValueName;
    const TsettingsRecord &record = message.Settings;
    FrameTrace(QStringLiteral("TFMIV100.CmSupportOptChanged: Value \"%1\"; Type: %2").arg(key, DataTypeName(record.DataType)));
    if (key == GUI_HOTCOLD_LOAD)
        myK_LAST = record.HotColdLoadValue.Load.KNValue;
    else if (key == GUI_LOAD)
        myK_LAST = record.LoadValue.KNValue;
    const bool vertical = ConfigurationLetter(3) == u'V';
    // The pipe is kept whatever the configuration: one chosen later whose
    // width follows the pipe finds it here.
    const bool followsThePipe = WidthFollowsThePipe();
    if (key == GUI_PIPE_DIA)
        myK_RDM = record.DistValue.MMvalue;
    else if (key == GUI_PIPE_ISO)
        myK_DAEMMST = record.DistValue.MMvalue;
    // The load counts for each configuration, as both ways of computing the width in
    // CalcMinimumWidth use it.
    bool widthInput = key == GUI_HOTCOLD_LOAD || key == GUI_LOAD;
    // The temperature enters only BRT_MIN_V, and ApplyMinimumWidth uses that value only where
    // letter 3 is 'V'.
    if (vertical && key == GUI_PIPE_TEMP) {
        myK_TEMP = record.TempValue.CelsiusValue;
        widthInput = true;
    }
    if (followsThePipe && (key == GUI_PIPE_DIA || key == GUI_PIPE_ISO))
        widthInput = true;
    if (widthInput)
        UpdateMinimumWidth();
    if (key == HANGER_PRE_SEL) {
        if (record.HangerPreSel.xVGB_KZ) {
            const QString type = FixedCharsText(TConstCharsRef(record.HangerPreSel.xHG_VGB_6).first(6));
            StatusHangerState->setText(FormatText(LoadResString(SManualPreselection), {type}));
        } else {
            StatusHangerState->setText(LoadResString(SAutoPreselection));
        }
    }
    if (key == GUI_UBOLT_MATERIAL_IDX)
        MatRohrbuegel_ItemIndex = record.IntValue;
}

// ---------------------------------------------------------------- stress condition and filter

void TFMIV100::SelectStress(TRange range)
{
    QRadioButton *button = range == TRange::rngCold ? rbCold : range == TRange::rngDynamic ? rbDynamic : rbStatic;
    // If the condition is already chosen, the frames and the filter stay as they are and nothing
    // is reset.
    if (button->isChecked())
        return;
    button->setChecked(true);
    // setChecked does not emit clicked, the signal the handler is connected to, so the handler is
    // called by hand.
    StressButtonClicked(range);
}

void TFMIV100::StressButtonClicked(TRange range)
{
    InitializeForm(range);
    const bool staticCase = range == TRange::rngStatic;
    const bool cold = range == TRange::rngCold;
    // The pair is true and false for static, true and true for cold, false and false for dynamic.
    // SetABHGDBFilter compares the same pairs with the columns STAT_DYN and STAT_COLD.
    StressFlagStaticOrCold = staticCase || cold;
    StressFlagCold = cold;
    KFields.K_S_Y_KZ = staticCase || cold;
    KFields.K_S_CS_KZ = cold;
}

void TFMIV100::InitializeForm(TRange Range)
{
    // The visibility of this group is also a state: SetABHGDBFilterAndInitForm filters by
    // direction only while the group is not hidden. It is shown again below for the static case
    // alone.
    DIRECTION->hide();
    Plattmachen();
    // The old number belongs to another group, so it is dropped before the filter below settles on
    // a row.
    SetNumberQuietly(0);
    if (Range == TRange::rngStatic) {
        ABHG_GROUP_100 = 100;
        DIRECTION->show();
        // setChecked emits no clicked signal, so this does not start a filter run of its own. The
        // one below covers it.
        rbtnHoriAndVert->setChecked(true);
    } else {
        ABHG_GROUP_100 = Range == TRange::rngDynamic ? 300 : 200;
    }
    InitializeInputFrames(Range);
    SetABHGDBFilterAndInitForm();
    // Comes last, because the input frame made above has had no unit message from the finished
    // form yet.
    SetUnitSystem(nullptr);
}

void TFMIV100::InitializeInputFrames(TRange Range)
{
    TfrmCustom *previous = frmInput;
    TfrmCustom *frame = nullptr;
    switch (Range) {
    case TRange::rngStatic: frame = new TfrmStaticInput(Panel_tech_data); break;
    case TRange::rngDynamic: frame = new TfrmDynamicInput(Panel_tech_data); break;
    case TRange::rngCold: frame = new TfrmColdInput(Panel_tech_data); break;
    }
    frame->setObjectName(QStringLiteral("frmInput"));
    Panel_tech_data->layout()->addWidget(frame);
    frame->show();
    frmInput = frame;
    // The old frame goes only after frmInput points to the new one, so code that runs during its
    // destruction does not find the dying frame there.
    delete previous;
    // The new frame holds no preselection (only the static one can).
    StatusHangerState->setText(LoadResString(SAutoPreselection));
    // A new load takes the support's hot or cold choice (the user's setting
    // for a new support), as the frame loaded with the form did; the frame's
    // own start ("[ cold ]") would silently turn a hot load into a cold one.
    if (auto *input = qobject_cast<TfrmStaticInput *>(frame)) {
        TsettingsRecord load = UnknownSettingsRecord();
        // The loaded entry counts only if it has the type dtHotColdLoad. Without one the flag
        // K_KALWAR_KZ of the record decides.
        const bool cold = fInitialInputDataDict.TryGetValue(GUI_HOTCOLD_LOAD, load) && load.DataType == dtHotColdLoad
                              ? load.HotColdLoadValue.IsCold
                              : KFields.K_KALWAR_KZ;
        input->frmStaticLoads->frmHotColdLoad->SetIsColdLoad(cold);
    }
}

void TFMIV100::SetABHGDBFilterAndInitForm()
{
    // isHidden is used because isVisible is false for all children while the form itself is not
    // shown yet. "Both" means no filter by direction.
    const bool pipeOriSelection = !DIRECTION->isHidden() && !rbtnHoriAndVert->isChecked();
    const bool horizontal = rbStatic->isChecked() && rbtnHorizontal->isChecked();
    const bool cold = rbCold->isChecked();
    const bool staticOrCold = rbStatic->isChecked() || rbCold->isChecked();
    SetABHGDBFilter(staticOrCold, cold, pipeOriSelection, horizontal);
    // The filter has just set fCurrent, and its row is the one to show. If no row is left,
    // CurrentConfiguration gives 0 and the call returns before its range check.
    InitializeForm4AbhgNr(CurrentConfiguration(), true, fInitialInputDataDict);
    // With click focus the buttons are passed over by Tab and by focusNextChild, which the Return
    // key uses to step through the form.
    for (QRadioButton *b : {rbStatic, rbDynamic, rbCold, rbtnHorizontal, rbtnVertical, rbtnHoriAndVert})
        b->setFocusPolicy(Qt::ClickFocus);
}

void TFMIV100::SetABHGDBFilter(bool bStatic, bool bCold, bool bPipeOriSelection, bool bHorizontal)
{
    fFilter = {bStatic, bCold, bPipeOriSelection, bHorizontal};
    const zapra::data::TCatalogueTable &t = *fConfigurations;
    const int statDyn = t.Column(QStringLiteral("STAT_DYN"));
    const int statCold = t.Column(QStringLiteral("STAT_COLD"));
    const int horizontal = t.Column(QStringLiteral("HORIZONTAL"));
    fFiltered.clear();
    for (int row = 0; row < t.RowCount(); ++row) {
        // A null flag matches no condition, as in the database.
        if (t.IsNull(row, statDyn) || t.IsNull(row, statCold))
            continue;
        if (t.AsBoolean(row, statDyn) != bStatic || t.AsBoolean(row, statCold) != bCold)
            continue;
        // A row without a HORIZONTAL value appears under "Both" and in neither of the two single
        // directions.
        if (bPipeOriSelection && (t.IsNull(row, horizontal) || t.AsBoolean(row, horizontal) != bHorizontal))
            continue;
        fFiltered.push_back(row);
    }
    // The order by number is relied on elsewhere: setLastFirstNum takes the two ends as the
    // smallest and the largest number, and InitializeForm4AbhgNr searches upward for the nearest
    // row. fFiltered holds row indexes of the catalogue, not numbers.
    std::stable_sort(fFiltered.begin(), fFiltered.end(), [this](int a, int b) { return RowNumber(a) < RowNumber(b); });
    fCurrent = fFiltered.empty() ? -1 : 0;
    setLastFirstNum();
}

// The argument is a row index of the catalogue table. An index into fFiltered, such as fCurrent,
// has to be translated first.
int TFMIV100::RowNumber(int row) const
{
    return fConfigurations->AsInteger(row, fConfigurations->Column(QStringLiteral("A_NR")));
}

std::vector<int> TFMIV100::FilteredConfigurations() const
{
    std::vector<int> numbers;
    for (const int row : fFiltered)
        numbers.push_back(RowNumber(row));
    return numbers;
}

int TFMIV100::CurrentConfiguration() const
{
    // 0 stands for no row; InitializeForm4AbhgNr accepts numbers from 101 on.
    return fCurrent < 0 ? 0 : RowNumber(fFiltered[static_cast<std::size_t>(fCurrent)]);
}

void TFMIV100::setLastFirstNum()
{
    if (fFiltered.empty()) {
        FIRST_NUM = LAST_NUM = 0;
        return;
    }
    LAST_NUM = RowNumber(fFiltered.back());
    FIRST_NUM = RowNumber(fFiltered.front());
    // The field is moved into the new range with its change handler detached, so the correction
    // does not start the timer. The remainder takes off the group: rows 201 to 215 give the limits
    // 1 to 15, and an old 48 is set to 15. An empty field stays empty.
    fNumberChangeAttached = false;
    if (!ABHG_NR->text().isEmpty() && ABHG_NR->Value() < FIRST_NUM % 100)
        ABHG_NR->SetValue(FIRST_NUM % 100);
    if (!ABHG_NR->text().isEmpty() && ABHG_NR->Value() > LAST_NUM % 100)
        ABHG_NR->SetValue(LAST_NUM % 100);
    ABHG_NR->SetMin(FIRST_NUM % 100);
    ABHG_NR->SetMax(LAST_NUM % 100);
    fNumberChangeAttached = true;
    const int number = ABHG_NR->Value() + ABHG_GROUP_100;
    // The row follows the number only at the two ends. For a number in between fCurrent stays
    // where the caller left it, and InitializeForm4AbhgNr looks up the row itself.
    if (number == LAST_NUM)
        fCurrent = static_cast<int>(fFiltered.size()) - 1;
    else if (number == FIRST_NUM)
        fCurrent = 0;
}

// ---------------------------------------------------------------- the number

void TFMIV100::SetNumberQuietly(int value)
{
    // textChanged is delivered during SetValue, so it is enough to lower the flag around that one
    // call.
    fNumberChangeAttached = false;
    ABHG_NR->SetValue(value);
    fNumberChangeAttached = true;
    // The number the form stands on is the one acted on last.
    last_ABHG_NR_Text = ABHG_NR->text();
}

void TFMIV100::ABHG_NRChange()
{
    // Each change starts the 250 ms anew: typing 2 and then 9 in quick succession builds the form
    // once, for 29, and not for 2 first.
    TimerAbHgNrChanged->stop();
    FrameTrace(QStringLiteral("ABHG_NRChange: ABHG_NR.Text = \"%1\", ABHG_NR.Value = %2")
                   .arg(ABHG_NR->text())
                   .arg(ABHG_NR->text().isEmpty() ? 0 : ABHG_NR->Value()));
    if (ABHG_GROUP_100 != 100 && ABHG_GROUP_100 != 200 && ABHG_GROUP_100 != 300)
        ABHG_GROUP_100 = 100;
    if (fTimerAttached)
        TimerAbHgNrChanged->start();
    else
        FrameTrace(QStringLiteral("ABHG_NRChange: TimerAbHgNrChanged has no OnTimer handler"));
}

void TFMIV100::TimerAbHgNrChangedTimer()
{
    // The timer repeats by itself, so it is stopped to act once per change.
    TimerAbHgNrChanged->stop();
    // Typing a number and going back to the one already shown leaves nothing to do.
    if (!fTimerAttached || ABHG_NR->text() == last_ABHG_NR_Text)
        return;
    // Noted before the work starts, so a number whose setup throws is not tried again until the
    // text changes.
    last_ABHG_NR_Text = ABHG_NR->text();
    try {
        // Three cases: a number from 1 on builds the form, an empty field clears it and switches
        // the navigation off, and a value of 0 or less changes nothing.
        if (!ABHG_NR->text().isEmpty() && ABHG_NR->Value() > 0) {
            for (QPushButton *b : {NavFirst, NavPrior, NavNext, NavLast})
                b->setEnabled(true);
            InitializeForm4AbhgNr(ABHG_NR->Value() + ABHG_GROUP_100, true, fInitialInputDataDict);
        } else if (ABHG_NR->text().isEmpty()) {
            for (QPushButton *b : {NavFirst, NavPrior, NavNext, NavLast})
                b->setEnabled(false);
            fCurrent = fFiltered.empty() ? -1 : 0;
            Plattmachen();
            DBImage1->setPixmap(QPixmap());
        }
    } catch (const std::exception &e) {
        const int shown = ABHG_NR->text().isEmpty() ? 0 : ABHG_NR->Value();
        MsgErrorOk(FormatText(LoadResString(SPictureUpdateError),
                              {QString::number(shown), QString::number(fCurrent < 0 ? -1 : CurrentConfiguration()),
                               QString::fromUtf8(e.what())}));
    }
}

void TFMIV100::NavigateTo(int button)
{
    // The focused control commits its edit before the navigation acts.
    if (QWidget *active = focusWidget()) {
        // A dimension field that loses the focus saves the values in its exit handler. That has to
        // happen before InitializeForm4AbhgNr deletes the field.
        active->clearFocus();
        QCoreApplication::processEvents();
        active->setFocus(Qt::OtherFocusReason);
    }
    if (fFiltered.empty())
        return;
    const int last = static_cast<int>(fFiltered.size()) - 1;
    switch (button) {
    case nbFirst: fCurrent = 0; break;
    // Held at the ends, so going back from the first row or on from the last shows the same row
    // again.
    case nbPrior: fCurrent = std::max(0, fCurrent - 1); break;
    case nbNext: fCurrent = std::min(last, fCurrent + 1); break;
    default: fCurrent = last; break;
    }
    // False, because fCurrent was just set here and must not be derived from the number again.
    InitializeForm4AbhgNr(CurrentConfiguration(), false, fInitialInputDataDict);
}

bool TFMIV100::LocateConfiguration(int number)
{
    for (std::size_t i = 0; i < fFiltered.size(); ++i) {
        if (RowNumber(fFiltered[i]) == number) {
            fCurrent = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// Makes the form show one configuration. It settles number and row, reads the row, and then renews
// picture, part label, option frame, units and dimension fields in that order. DataDict serves
// only to choose between differences and heights; the stored values themselves are filled in by
// SetGuiData.
void TFMIV100::InitializeForm4AbhgNr(int NewAbhgNr, bool Set2FirstLast, const TSettingsDictionary &DataDict)
{
    // Message boxes and processEvents calls further down can lead back into this method. The inner
    // call is dropped, and the guard lowers the flag on each way out.
    if (IN_InitializeForm4AbhgNr)
        return;
    update();
    IN_InitializeForm4AbhgNr = true;
    struct TGuard
    {
        bool &flag;
        ~TGuard() { flag = false; }
    } guard{IN_InitializeForm4AbhgNr};
    Set_fX_fY();
    Bauteilname_label->hide();
    if (fFiltered.empty())
        return;
    if (NewAbhgNr < 101 || NewAbhgNr > 399)
        throw std::out_of_range(FormatText(LoadResString(SConfigurationOutOfRange), {QString::number(NewAbhgNr)}).toStdString());
    if (ABHG_NR->text().isEmpty() || ABHG_NR->Value() != NewAbhgNr - ABHG_GROUP_100) {
        SetNumberQuietly(NewAbhgNr - ABHG_GROUP_100);
        ABHG_NR->selectAll();
    }
    if (Set2FirstLast) {
        const int number = ABHG_NR->Value() + ABHG_GROUP_100;
        if (number == LAST_NUM)
            fCurrent = static_cast<int>(fFiltered.size()) - 1;
        if (number == FIRST_NUM)
            fCurrent = 0;
    }
    Plattmachen();
    // Next and the two mode buttons stay off until the new row has been read, so an exception on
    // the way does not leave them enabled for the previous configuration.
    Weiter->setEnabled(false);
    DiffKnopf->setEnabled(false);
    KotenKnopf->setEnabled(false);

    const int wanted = ABHG_NR->Value() + ABHG_GROUP_100;
    // LocateConfiguration moves fCurrent itself when it finds the number. The block below runs
    // only if the filtered list does not have it.
    if (CurrentConfiguration() != wanted && !LocateConfiguration(wanted)) {
        if (!ABHG_NR->text().isEmpty()) {
            // The nearest row at or after the number.
            std::size_t next = 0;
            // With the rows 101, 105 and 110 a wanted 107 stops at index 2 and gives 110. A wanted
            // 120 runs past the end to 3 and is held at the last index, which is again 110.
            while (next < fFiltered.size() && RowNumber(fFiltered[next]) < wanted)
                ++next;
            fCurrent = static_cast<int>(std::min(next, fFiltered.size() - 1));
            const QString reached = QString::number(CurrentConfiguration() - ABHG_GROUP_100);
            const QString entered = QString::number(ABHG_NR->Value());
            const QString horizontal = LoadResString(SHorizontalWord);
            const QString vertical = LoadResString(SVerticalWord);
            if (rbtnHorizontal->isChecked() && !DIRECTION->isHidden())
                MsgInfoOk(FormatText(LoadResString(SDirectionNotAvailable), {horizontal, entered, vertical, reached}));
            else if (rbtnVertical->isChecked() && !DIRECTION->isHidden())
                MsgInfoOk(FormatText(LoadResString(SDirectionNotAvailable), {vertical, entered, horizontal, reached}));
            else
                MsgInfoOk(FormatText(LoadResString(SUnknownConfiguration), {entered, reached}));
        } else {
            MsgInfoOk(LoadResString(SNoConfigurationEntered));
            fCurrent = 0;
        }
        SetNumberQuietly(CurrentConfiguration() - ABHG_GROUP_100);
    }
    // The row is settled only now. The picture, the part label and the option frame below depend
    // on what this call reads.
    LeseKoordinaten();
    ABHG_NR->setCursorPosition(ABHG_NR->text().size());
    ShowConfigurationPicture();
    ShowPartLabel();

    SetOptionFrame(OptionFrameClassName());
    if (frmOptions != nullptr) {
        // Done at each call and not just for a new frame, because SetOptionFrame keeps the old one
        // when the class is the same, and it must then be fitted to the new configuration.
        FitBottomConnection(*frmOptions, ConfigurationName());
        FitCryoBaseType(*frmOptions, SlotCodes());
        FitPipeConnection(*frmOptions, SlotCodes());
        frmOptions->Init();
    }
    NotifyConfigurationChanged();
    ApplyUnitSystemToOptionFrame();
    InitEditFelder();
    // A refused configuration gets no dimension fields, and Next stays disabled.
    if (!CheckNoClampOption())
        return;
    // Field mode: the last choice, unless the support holds differences or
    // (winning over them) heights.
    bool notations = fbUseCotesLastChoice;
    for (const auto &[key, record] : DataDict) {
        // A stored value within 0.1 mm of zero counts as not given, so a support full of zeros
        // does not decide the mode.
        if (key.startsWith(GUI_DIFF) && record.DataType == dtDistance && std::fabs(record.DistValue.MMvalue) > 0.1) {
            notations = false;
            break;
        }
    }
    for (const auto &[key, record] : DataDict) {
        if (key.startsWith(GUI_HEIGHT) && record.DataType == dtDistance && std::fabs(record.DistValue.MMvalue) > 0.1) {
            notations = true;
            break;
        }
    }
    // A mode is opened only if the row has fields for it. If notations are wanted but the row has
    // none, the differences are tried; a row with notations alone opens nothing while differences
    // are wanted, and the user can still press KotenKnopf.
    if (notations && T_ABHG_Rec.A_ANZ_Q != 0)
        KotenKnopfClick(nullptr);
    else if (T_ABHG_Rec.A_ANZ_D != 0)
        DiffKnopfClick(nullptr);
    update();
}

void TFMIV100::ShowPartLabel()
{
    // The part that names the configuration now shown; taken from the
    // letters read before, the label named the previous configuration's
    // part (after a dynamic one, a "Guide bolt" beside a static hanger).
    int partType = 0;
    if (ABHG_GROUP_100 == 100 && ConfigurationLetter(4) == u'F')
        partType = 202;
    else if (ABHG_GROUP_100 == 100 && ConfigurationLetter(4) == u'G')
        partType = 270;
    else if (ABHG_GROUP_100 == 300 && ConfigurationLetter(7) == u'C')
        partType = 32;
    // A window's own text: the user-interface language, also after a switch.
    Bauteilname_label->setVisible(partType != 0);
    SetProgramText(Bauteilname_label, partType != 0 ? ProductTypeNameOnScreen(partType) : QString());
}

// Copies the current catalogue row into T_ABHG_Rec and the position arrays. It only reads the
// table, so callers may repeat it whenever they need the data fresh. Without a current row the
// earlier values stay.
void TFMIV100::LeseKoordinaten()
{
    if (fCurrent < 0)
        return;
    const zapra::data::TCatalogueTable &t = *fConfigurations;
    const int row = fFiltered[static_cast<std::size_t>(fCurrent)];
    const auto text = [&](const char *column) {
        const int c = t.Column(QString::fromLatin1(column));
        return t.IsNull(row, c) ? QString() : t.AsString(row, c);
    };
    const auto integer = [&](const char *column) {
        // A column the catalogue does not have and a null value both count as 0. For BX this means
        // that the configuration has no width field.
        if (!t.HasColumn(QString::fromLatin1(column)))
            return 0;
        const int c = t.Column(QString::fromLatin1(column));
        return t.IsNull(row, c) ? 0 : t.AsInteger(row, c);
    };
    T_ABHG_Rec.A_NR = static_cast<std::int16_t>(RowNumber(row));
    // Cut to eight letters, as many as ConfigurationName and CurrentCode ask for.
    MoveStr2Chars(T_ABHG_Rec.A_NAME, text("A_NAME").left(8));
    const QString ber = text("A_BER");
    T_ABHG_Rec.A_BER[0] = ber.isEmpty() ? u' ' : ber.at(0).unicode();
    T_ABHG_Rec.A_ANZ_D = static_cast<std::int16_t>(integer("A_ANZ_D"));
    T_ABHG_Rec.A_ANZ_Q = static_cast<std::int16_t>(integer("A_ANZ_Q"));
    BX = integer("BX");
    BY = integer("RENAMED_BY");
    // The arrays are used from index 1, like the column names: DX1 goes to XD[1]. There are four
    // positions for differences and five for notations, the limits to which DiffKnopfClick and
    // KotenKnopfClick hold Zaehler.
    for (int i = 1; i <= 4; ++i) {
        // The temporary byte array lives until the end of the statement, long enough for the call
        // to use its characters.
        XD[i] = integer(QStringLiteral("DX%1").arg(i).toLatin1().constData());
        YD[i] = integer(QStringLiteral("DY%1").arg(i).toLatin1().constData());
    }
    for (int i = 1; i <= 5; ++i) {
        XQ[i] = integer(QStringLiteral("QX%1").arg(i).toLatin1().constData());
        YQ[i] = integer(QStringLiteral("QY%1").arg(i).toLatin1().constData());
    }
}

void TFMIV100::ShowConfigurationPicture()
{
    // Starts empty and is set in any case. A missing column, a null value or data that cannot be
    // decoded thus clears the picture instead of leaving that of the previous configuration.
    QPixmap picture;
    const zapra::data::TCatalogueTable &t = *fConfigurations;
    if (fCurrent >= 0 && t.HasColumn(QStringLiteral("BILD"))) {
        const int row = fFiltered[static_cast<std::size_t>(fCurrent)];
        const int column = t.Column(QStringLiteral("BILD"));
        if (!t.IsNull(row, column))
            picture.loadFromData(t.Value(row, column).toByteArray());
    }
    DBImage1->setPixmap(picture);
}

QString TFMIV100::OptionFrameClassName() const
{
    if (fCurrent < 0)
        return {};
    const zapra::data::TCatalogueTable &t = *fConfigurations;
    const int column = t.Column(QStringLiteral("OPT_FRAMECLASS"));
    const int row = fFiltered[static_cast<std::size_t>(fCurrent)];
    return t.IsNull(row, column) ? QString() : t.AsString(row, column).trimmed();
}

// Only filled slots are collected, so the place in the list is not the slot number: with just
// slots 1 and 3 filled the list has two entries.
QList<int> TFMIV100::SlotCodes() const
{
    QList<int> codes;
    if (fCurrent < 0)
        return codes;
    const zapra::data::TCatalogueTable &t = *fConfigurations;
    const int row = fFiltered[static_cast<std::size_t>(fCurrent)];
    for (int i = 1; i <= 16; ++i) {
        const QString name = QStringLiteral("A_LFD_BT%1").arg(i);
        if (!t.HasColumn(name))
            continue;
        const int column = t.Column(name);
        if (!t.IsNull(row, column))
            codes << t.AsInteger(row, column);
    }
    return codes;
}

void TFMIV100::InitEditFelder()
{
    LeseKoordinaten();
    DiffKnopf->setEnabled(T_ABHG_Rec.A_ANZ_D != 0);
    KotenKnopf->setEnabled(T_ABHG_Rec.A_ANZ_Q != 0);
    // A configuration with neither kind of field has nothing to enter here, so Next is available
    // at once. Otherwise it waits for a field mode to be opened, where EnableNextForFields
    // decides.
    Weiter->setEnabled(!DiffKnopf->isEnabled() && !KotenKnopf->isEnabled());
}

bool TFMIV100::CheckNoClampOption()
{
    if (!KFields.K_RSRL_OHNE)
        return true;
    const auto l = [](int n) { return ConfigurationLetter(n); };
    // Each bracket is a pattern of letters in the configuration name. Letter 4 'F' is refused
    // together with letter 6 'S', while a first letter 'G' is refused whatever follows.
    const bool refused = (l(4) == u'F' && l(6) == u'S') || (l(4) == u'G' && l(6) == u'S') ||
                         (l(1) == u'S' && l(4) == u'R' && (l(6) == u'L' || l(6) == u'X')) ||
                         (l(4) == u'R' && l(7) == u'F' && l(8) == u'H') || l(1) == u'G';
    if (!refused)
        return true;
    FormMsgErrorOk(this, LoadResString(SNoClampOption));
    Weiter->setEnabled(false);
    return false;
}

void TFMIV100::SetOptionFrame(const QString &className)
{
    // The next configuration often needs no other frame: with the same class the present one stays
    // and its controls are not built anew.
    if (frmOptions != nullptr && fOptionClassName == className)
        return;
    delete frmOptions;
    frmOptions = nullptr;
    // Cleared together with the frame and set again only after success, so the name does not claim
    // a frame that could not be made.
    fOptionClassName.clear();
    if (className.isEmpty())
        return;
    frmOptions = CreateFrameByClassName(className, Panel_Details);
    if (frmOptions != nullptr)
        fOptionClassName = className;
}

TfrmCustom *TFMIV100::CreateFrameByClassName(const QString &className, QWidget *parentPanel)
{
    try {
        // The caller gets null both for a class that yields no frame and for one whose creation
        // throws. Only the second case shows a message.
        TfrmCustom *frame = CreateConfigurationFrame(className, parentPanel);
        if (frame == nullptr)
            return nullptr;
        parentPanel->layout()->addWidget(frame);
        frame->show();
        return frame;
    } catch (const std::exception &) {
        ShowProgramMessage(this, LoadResString(SInvalidClassName), mtError, mbOKOnly, false);
        return nullptr;
    }
}

QString TFMIV100::ConfigurationName()
{
    QString name;
    for (int i = 1; i <= 8; ++i)
        name += QChar(ConfigurationLetter(i));
    return name;
}

void TFMIV100::NotifyConfigurationChanged()
{
    if (frmInput == nullptr)
        return;
    TFrameMessage message =
        ConfigChangedMessage(static_cast<std::uint32_t>(ABHG_NR->Value() + ABHG_GROUP_100), ConfigurationName());
    DispatchToControlTree(frmInput, message);
    // Sent after the configuration message, so the frame already knows the new configuration when
    // these two loaded values arrive.
    ResendToInputFrame(GUI_CONSTANT_DESIGN);
    ResendToInputFrame(GUI_SPRING_SUP_TELE);
}

void TFMIV100::ShowConfigurationPictures()
{
    // The two tests with a direction have to come before the plain static one, which would also
    // catch them. Each asks for rbStatic too, because a direction button can still be checked
    // while another stress condition is chosen.
    std::unique_ptr<TFShowAllAbHgPicts> browser;
    if (rbStatic->isChecked() && rbtnHorizontal->isChecked())
        browser = std::make_unique<TFShowAllAbHgPictsStaticHori>(this);
    else if (rbStatic->isChecked() && rbtnVertical->isChecked())
        browser = std::make_unique<TFShowAllAbHgPictsStaticVert>(this);
    else if (rbStatic->isChecked())
        browser = std::make_unique<TFShowAllAbHgPictsStatic>(this);
    else if (rbDynamic->isChecked())
        browser = std::make_unique<TFShowAllAbHgPictsDynamic>(this);
    else
        browser = std::make_unique<TFShowAllAbHgPictsCold>(this);
    // Where the form is, at its size and state: placed by nobody, a dialog
    // of the form's size was put with its title bar above the screen.
    CopyFormSizeAndState(this, browser.get());
    // Only what the catalogue holds can be picked: another number would be
    // moved to a neighbour without the user asking for it.
    browser->SetCatalogueConfigurations(FilteredConfigurations());
    // Setting the number goes through the change handler and the timer, so the form is rebuilt
    // shortly afterwards and not within this call. The selected number is without its group, as
    // the field expects it.
    if (browser->exec() == QDialog::Accepted && browser->FSelected_ABHG_NR > 0)
        ABHG_NR->SetValue(browser->FSelected_ABHG_NR);
}

// ---------------------------------------------------------------- keys

void TFMIV100::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_F10) {
        PrintWindowImage(this);
        return;
    }
    // Return steps to the next control, and with Ctrl it stands for the Next button, but only
    // while that button is enabled. The handler is called directly here, so its exceptions have to
    // be caught here as well.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ControlModifier) {
            if (Weiter->isEnabled()) {
                try {
                    WeiterClick();
                } catch (const std::exception &e) {
                    ShowProgramMessage(this, QString::fromUtf8(e.what()), mtError, mbOKOnly, false);
                }
            }
            return;
        }
        bool anyField = false;
        for (int i = 1; i <= 8; ++i)
            anyField = anyField || EditFeld[i] != nullptr;
        // In the number field Return stays put as long as there is no dimension field to go to.
        if (focusWidget() == ABHG_NR && !anyField)
            return;
        focusNextChild();
        return;
    }
    // The vertical keys step through the form only from a line edit. With the focus elsewhere they
    // go on to the base class.
    const bool inEdit = qobject_cast<QLineEdit *>(focusWidget()) != nullptr;
    if (inEdit && (key == Qt::Key_Up || key == Qt::Key_PageUp)) {
        focusPreviousChild();
        return;
    }
    if (inEdit && (key == Qt::Key_Down || key == Qt::Key_PageDown)) {
        focusNextChild();
        return;
    }
    // Ctrl with Left or Right presses the navigation buttons. click does nothing on a disabled
    // button, so with an empty number field the keys have no effect.
    if ((event->modifiers() & Qt::ControlModifier) && (key == Qt::Key_Left || key == Qt::Key_Right) &&
        focusWidget() != nullptr && !focusWidget()->objectName().isEmpty()) {
        (key == Qt::Key_Left ? NavPrior : NavNext)->click();
        return;
    }
    TTravikForm::keyPressEvent(event);
}

// ---------------------------------------------------------------- dimension fields

std::array<int, 4> MapDimensionFieldRoles(const QString &code, int fieldCount, bool notations)
{
    // Letters are counted from 1, and a code too short for the one asked gives a blank. The
    // function returns the field number for each of four roles, which lets SetEditFieldValues
    // match the fields of two configurations.
    const auto letter = [&code](int n) { return n <= code.size() ? code.at(n - 1) : QChar(u' '); };
    const int N = fieldCount;
    // Field numbers start at 1, so a result below that means the role is not filled: a single
    // difference field gives 1, 0, 0, 0.
    const auto orZero = [](int x) { return x >= 1 ? x : 0; };
    const bool lrx = letter(6) == u'L' && letter(4) == u'R' && letter(7) == u'X';
    if (!notations) {
        if (lrx)
            return {orZero(N), 0, 0, 0};
        // Differences are counted back from the last field. Three fields with letter 5 'D' give 3,
        // 2, 1 and 4, where N + 1 is the slot CreateDimensionFields uses for the width.
        if (letter(5) == u'D' || letter(5) == u'T')
            return {orZero(N), orZero(N - 1), orZero(N - 2), orZero(N + 1)};
        return {orZero(N), orZero(N - 1), orZero(N - 2), 0};
    }
    if (lrx)
        return {orZero(N), 0, 1, 0};
    // Notations are counted from the front. Three fields give 1, 2, 3, 4 with letter 5 'D', and 1,
    // 0, 3, 4 with 'T', which leaves the second role empty.
    if (letter(5) == u'D')
        return {1, 2, orZero(N), orZero(N + 1)};
    if (letter(5) == u'T')
        return {1, 0, orZero(N), orZero(N + 1)};
    return {1, 0, orZero(N), 0};
}

TMinimumWidths CalcMinimumWidth(const QString &code, double D, double F, double S, double T, double previousV)
{
    static constexpr double Table[8][3] = {{2.5, 80, 100}, {5, 80, 100},    {10, 100, 100}, {20, 120, 120},
                                           {40, 140, 140}, {60, 160, 160}, {80, 180, 180}, {100, 200, 200}};
    const auto letter = [&code](int n) { return n <= code.size() ? code.at(n - 1) : QChar(u' '); };
    // BRT_MIN_V starts from the caller's previous value, because the branch that goes by the load
    // table does not compute it.
    TMinimumWidths w{0, previousV};
    // A load below 0 or a value that is not finite counts as no pipe: the
    // power and the quotient below would have no defined result.
    const bool usable = std::isfinite(D) && std::isfinite(F) && F >= 0;
    if (usable && D > 0 && (letter(3) == u'V' || letter(6) == u'L')) {
        // For D = 100 and F = 10 the bracket is about 0.455 + 0.25 + 1.3 = 2.005. Times D that is
        // 200.5, and with 6.97 from the load and the 8 it makes 215.5, rounded to 215. The step to
        // tens at the end turns it into 220.
        w.BRT_MIN = static_cast<double>(
            Round((5 * std::pow(0.2 * D, -0.8) + 25 / D + 1.3) * D + 1.75 * std::pow(F, 0.6) + 8));
        // Both limits belong to the lower range: 350 still uses the first formula and 560 the
        // second. D = 100 at T = 300 gives 4.51 + 63.79 + 200 = 268.3, hence 268, and 270 after
        // the step to tens if the pipe test below does not raise it.
        if (T <= 350)
            w.BRT_MIN_V = static_cast<double>(Round(D * D * 0.000451 + D * 0.6379 + 200));
        else if (T <= 560)
            w.BRT_MIN_V = static_cast<double>(Round(D * D * 0.001182 + D * 0.4432 + 260));
        else
            w.BRT_MIN_V = static_cast<double>(Round(D * D * 0.000653 + D * 1.0382 + 280));
    } else {
        // The first row whose limit lies above the load is taken: F = 20 skips the row for 20 and
        // uses the one for 40, which gives 140. Loads of 100 and more find no such row and keep
        // the last one.
        int row = 7;
        for (int i = 0; i < 8; ++i) {
            if (Table[i][0] > F) {
                row = i;
                break;
            }
        }
        w.BRT_MIN = Table[row][2];
    }
    if (std::isfinite(D) && std::isfinite(S) && std::isfinite(F)) {
        const double E = -0.0009 * F * F + 0.8 * F + 70;
        // The pipe with its insulation on both sides needs 60 more: D = 200 and S = 50 ask for
        // 360. This is also how the pipe affects names that follow it only through letter 5 'D',
        // whose start value comes from the load table.
        if (std::trunc(2 * S + D) + 60 > w.BRT_MIN)
            w.BRT_MIN = static_cast<double>(Round(2 * S + D)) + 60;
        // The test adds 60, but the new value adds E, which depends on the load. With D = 200, S =
        // 50, F = 10 and T up to 350 the formula above gave 346; 360 is more, so 300 + 77.91 is
        // taken, rounded to 378.
        if (std::trunc(2 * S + D) + 60 > w.BRT_MIN_V)
            w.BRT_MIN_V = static_cast<double>(Round(2 * S + D + E));
    }
    // Tens, rounded upward.
    w.BRT_MIN_V = w.BRT_MIN_V > 200 ? std::ceil(w.BRT_MIN_V / 10) * 10 : 200;
    // Below the least values of 200 for BRT_MIN_V and 100 for BRT_MIN nothing is returned. 215
    // becomes 220, and 220 stays 220.
    w.BRT_MIN = w.BRT_MIN > 100 ? std::ceil(w.BRT_MIN / 10) * 10 : 100;
    return w;
}

bool TFMIV100::WidthFollowsThePipe() const
{
    // Two rods side by side (letter 5 'D') pass the pipe and its insulation
    // on either side: their least width follows the pipe as well.
    return ConfigurationLetter(3) == u'V' || ConfigurationLetter(6) == u'L' || ConfigurationLetter(5) == u'D';
}

QString TFMIV100::CurrentCode() const
{
    QString code;
    for (int i = 1; i <= 8; ++i)
        code += QChar(ConfigurationLetter(i));
    return code;
}

void TFMIV100::Plattmachen()
{
    for (int i = 1; i <= 8; ++i) {
        TmmUncEdit *field = EditFeld[i];
        // The slot is emptied before the field is deleted, so a handler that runs during the
        // deletion finds no pointer to a dying field in EditFeld.
        EditFeld[i] = nullptr;
        delete field;
    }
}

void TFMIV100::Init_oldEditFeldData()
{
    oldEditFeldData = ToldEditFeldValuesRec{};
}

void TFMIV100::SaveEditFieldValues()
{
    Init_oldEditFeldData();
    // Runs from the highest slot down, so the first value above the limit marks the last filled
    // field as maxIdx. Without a width, the values 500, 300 and 0 give maxIdx 2.
    for (int n = 8; n >= 1; --n) {
        TmmUncEdit *field = EditFeld[n];
        if (field == nullptr)
            continue;
        const long double limit = BX != 0 ? 100.0L : 0.1L;
        if (oldEditFeldData.maxIdx == 0 && std::fabs(field->MM()) > limit) {
            oldEditFeldData.maxIdx = n;
            oldEditFeldData.Valid = true;
            oldEditFeldData.bWithWidth = BX != 0;
            oldEditFeldData.old_A_NAM = CurrentCode();
        }
        // Each existing field is copied, also those below the limit. If no value exceeds it, Valid
        // stays false and SetEditFieldValues later gives nothing back.
        oldEditFeldData.Values[n] =
            MakeDistanceSetting(field->IsUNC(), field->UNC().left(50), field->FeetInch(), static_cast<double>(field->MM()))
                .DistValue;
    }
}

void TFMIV100::SetEditFieldValues()
{
    if (!oldEditFeldData.Valid)
        return;
    // Both maps are made with the present field mode. That fits because DiffKnopfClick and
    // KotenKnopfClick throw the saved values away when the mode changes.
    const std::array<int, 4> now = MapDimensionFieldRoles(CurrentCode(), Zaehler, fbUseCotesLastChoice);
    const QChar oldLetter5 = oldEditFeldData.old_A_NAM.size() >= 5 ? oldEditFeldData.old_A_NAM.at(4) : QChar(u' ');
    // With letter 5 'D' or 'T' the last filled slot is taken to be the width, so one is taken off
    // to get the number of dimension fields: maxIdx 4 means three of them.
    const int oldCount = oldEditFeldData.maxIdx - ((oldLetter5 == u'D' || oldLetter5 == u'T') ? 1 : 0);
    const std::array<int, 4> before = MapDimensionFieldRoles(oldEditFeldData.old_A_NAM, oldCount, fbUseCotesLastChoice);
    for (int r = 0; r < 4; ++r) {
        const int n = now[static_cast<std::size_t>(r)];
        const int o = before[static_cast<std::size_t>(r)];
        // Values move by role and not by field number. Going from three plain difference fields to
        // two, the roles change from 3, 2, 1 to 2, 1, 0: field 2 gets the old third value and
        // field 1 the old second. A role missing on either side is passed over.
        if (n >= 1 && o >= 1 && n <= 8 && o <= 8 && EditFeld[n] != nullptr)
            EditFeld[n]->SetMM(oldEditFeldData.Values[o].MMvalue);
    }
}

// Computes the factors from picture pixels to the size shown: a picture 600 wide in a label 300
// wide gives 0.5. Without a picture both stay 1, which also keeps the division away from zero.
void TFMIV100::Set_fX_fY()
{
    fX = 1;
    fY = 1;
    const QPixmap picture = DBImage1->pixmap();
    if (picture.width() > 0)
        fX = static_cast<double>(DBImage1->width()) / picture.width();
    if (picture.height() > 0)
        fY = static_cast<double>(DBImage1->height()) / picture.height();
}

void TFMIV100::PlaceField(int i)
{
    TmmUncEdit *field = EditFeld[i];
    if (field == nullptr)
        return;
    // The field's middle is scaled and not its top edge, because its height does not change with
    // the picture. A position of 100, a height of 20 and a factor of 0.5 give (100 + 10) * 0.5 -
    // 10 = 45 below the top of the picture.
    const int half = field->height() / 2;
    // A field wider than the room right of its place on the picture moves
    // left so that it stays whole on the panel.
    const int left = DBImage1->x() + static_cast<int>(std::trunc(EditFeldOrgX[i] * fX));
    // The lower bound is applied last, so a field wider than the whole panel starts at its left
    // edge.
    field->move(std::max(0, std::min(left, DBImagePanel->width() - field->width())),
                DBImage1->y() + static_cast<int>(Round((EditFeldOrgY[i] + half) * fY)) - half);
}

void TFMIV100::Panel_DataResize()
{
    // The picture is a centred square; the fields keep their place on it.
    const int side = std::max(0, std::min(DBImagePanel->width(), DBImagePanel->height()) - 10);
    // The ten pixels taken off leave a margin around the square: a panel of 400 by 300 gives a
    // side of 290, placed at 55 and 5.
    DBImage1->setGeometry(DBImagePanel->width() / 2 - side / 2, DBImagePanel->height() / 2 - side / 2, side, side);
    // The factors depend on the label's new size, so they are renewed between resizing the picture
    // and placing the fields.
    Set_fX_fY();
    for (int i = 1; i <= 8; ++i)
        PlaceField(i);
}

// Makes Zaehler fields at the positions from X[1] and Y[1] on, and one width field in the next
// slot if the row has a place for it. Zaehler, the field mode and the current row must be set
// before. Dimension fields start at 0, and the caller then fills in the saved values.
void TFMIV100::CreateDimensionFields(const int *X, const QString &prefix, const int *Y)
{
    Plattmachen();
    const auto make = [this](int i, const QString &name, bool feetInch, int width, int x, int y) {
        auto *field = new TmmUncEdit(DBImagePanel);
        field->setObjectName(name);
        // Applies style and font now, since the width further down is measured with them.
        field->ensurePolished();
        field->BeginLoading();
        field->SetIsUNC(feetInch);
        field->SetMMMax(999999.99L);
        field->SetInchMax(39370.04L);
        field->Loaded();
        field->SetMM(0);
        // The field is at least as wide as a long value of its unit in the
        // form's font, frame and margins included: an elevation such as
        // -12500 mm, or a feet-inch text, is shown whole, not cut at its left.
        const QString widest = feetInch ? QStringLiteral("-88'-88.888\"") : QStringLiteral("-888888");
        field->setFixedWidth(std::max(width, DimensionFieldWidthFor(*field, widest)));
        field->SetAutoSelect(true);
        // The unscaled positions are kept, so each resize computes the place from the original
        // numbers and rounding does not add up. PlaceField needs them, and the pointer in
        // EditFeld, to be set first.
        EditFeldOrgX[i] = x;
        EditFeldOrgY[i] = y;
        EditFeld[i] = field;
        PlaceField(i);
        field->show();
        // Fields and picture are siblings in the same panel, so the field has to lie above the
        // picture to be seen.
        field->raise();
        return field;
    };
    for (int p = 1; p <= Zaehler; ++p) {
        TmmUncEdit *field =
            make(p, QStringLiteral("%1_%2").arg(prefix + QStringLiteral("_EditFeld")).arg(p), fCurrentDimUnc, 40, X[p], Y[p]);
        // Notations may lie below the reference level, so only they get a negative lower limit;
        // 39370.04 inches are about 999999 mm.
        if (!myK_ST_E_6) {
            field->SetMMMin(-999999.99L);
            field->SetInchMin(-39370.04L);
        }
        field->OnEnter = [this, field](QObject *) {
            // Notation mode, letter 5 'D': an empty right notation starts as the left one.
            if (!myK_ST_E_6 && ConfigurationLetter(5) == u'D' && field == EditFeld[2] && field->MM() == 0 &&
                EditFeld[1] != nullptr)
                field->SetMM(EditFeld[1]->MM());
            field->selectAll();
        };
        // The handler passes the pointer, and ExitClick finds the slot by comparing it, so the
        // field need not know its own number.
        field->OnExit = [this, field](QObject *) { ExitClick(field); };
    }
    // EditFeld is used up to slot 8. With at most five notation fields the width comes to stand in
    // slot 6 at the latest.
    if (BX > 0 && Zaehler + 1 <= 8) {
        const int w = Zaehler + 1;
        TmmUncEdit *width = make(w, QStringLiteral("%1_%2__Zaehler_plus_1").arg(prefix + QStringLiteral("_Width_EditFeld")).arg(w),
                                 KFields.K_EINH_KZ, 50, BX, BY);
        width->OnEnter = [this, width](QObject *) {
            width->selectAll();
            // Only what the user types counts: a width the form sets itself
            // (the minimum, a stored value) is no width the user entered.
            connect(width, &QLineEdit::textEdited, this, [this, width] { fUserEnterdWidth = width->MM(); });
        };
        // ExitBClick cuts the connection made on entering, so repeated visits to the field do not
        // pile up handlers.
        width->OnExit = [this](QObject *) { ExitBClick(); };
        // The new field holds 0 and is raised to the least width at once. No message appears,
        // since ApplyMinimumWidth warns only if the field held more than 0.
        ApplyMinimumWidth();
    }
}

void TFMIV100::EnableNextForFields()
{
    // A support of construction kind 'M' may be changed only by users who may
    // change and delete everything.
    const bool restricted = KFields.K_KONST_KZ[0] == u'M';
    // For other construction kinds the setting is not read at all. If it is needed and cannot be
    // read, UserFlag gives false and Next stays disabled.
    Weiter->setEnabled(!restricted ||
                       UserFlag([](ISettings &settings) { return settings.GetALLOW_ALL_MODIFY_DELETE(); }));
}

void TFMIV100::DiffKnopfClick(QObject *Sender)
{
    // Values saved in notation mode are heights and must not be put into difference fields.
    // Pressing the button again in the same mode keeps them.
    if (fbUseCotesLastChoice)
        Init_oldEditFeldData();
    fbUseCotesLastChoice = false;
    Plattmachen();
    LeseKoordinaten();
    // Has to be set before the fields are made: CreateDimensionFields chooses their lower limits
    // by it, and the entry handler and the settings keys depend on it as well.
    myK_ST_E_6 = true;
    // The picture has positions for four difference fields; more are not made.
    Zaehler = std::clamp<int>(T_ABHG_Rec.A_ANZ_D, 0, 4);
    KFields.K_H_ZHL = static_cast<std::int16_t>(Zaehler);
    EnableNextForFields();
    CreateDimensionFields(XD, QStringLiteral("Diff"), YD);
    SetEditFieldValues();
    update();
    // Only a click on the button moves the focus into the first field. InitializeForm4AbhgNr
    // passes null, so choosing another number leaves the focus where the user is working.
    if (Sender == DiffKnopf && EditFeld[1] != nullptr && EditFeld[1]->isVisible())
        EditFeld[1]->setFocus();
}

void TFMIV100::KotenKnopfClick(QObject *Sender)
{
    if (!fbUseCotesLastChoice)
        Init_oldEditFeldData();
    fbUseCotesLastChoice = true;
    Plattmachen();
    LeseKoordinaten();
    myK_ST_E_6 = false;
    // ... and for five notation fields.
    Zaehler = std::clamp<int>(T_ABHG_Rec.A_ANZ_Q, 0, 5);
    KFields.K_H_ZHL = static_cast<std::int16_t>(Zaehler);
    EnableNextForFields();
    CreateDimensionFields(XQ, QStringLiteral("Cote"), YQ);
    SetEditFieldValues();
    PutSupportDataFileTexts();
    update();
    if (Sender == KotenKnopf && EditFeld[1] != nullptr && EditFeld[1]->isVisible())
        EditFeld[1]->setFocus();
}

// Tells whether field a may stay as it is; a field that does not exist passes. Differences must
// not fall from one field to the next, while notations must fall. A refusal shows a message and
// puts the focus on the field to correct.
bool TFMIV100::CheckDimensionField(int a)
{
    if (a < 1 || a > 8 || EditFeld[a] == nullptr)
        return true;
    const auto value = [this](int i) { return EditFeld[i] != nullptr ? EditFeld[i]->MM() : 0.0L; };
    const auto focus = [this](int i) {
        if (EditFeld[i] != nullptr && EditFeld[i]->isVisible())
            EditFeld[i]->setFocus();
    };
    if (myK_ST_E_6) {
        if (Zaehler == 1) {
            // A single difference must be larger than 0.5 mm in size, of either sign.
            // Configurations 129 and 130 may leave it at 0.
            if (std::fabs(value(a)) > 0.5L || (ABHG_GROUP_100 == 100 && (ABHG_NR->Value() == 29 || ABHG_NR->Value() == 30)))
                return true;
            focus(a);
            MsgErrorOk(LoadResString(SDifferenceRequired));
            return false;
        }
        if (a >= 2) {
            // 300 followed by 250 is refused. 300 followed by 300 gets a warning and still passes.
            if (value(a) < value(a - 1)) {
                MsgErrorOk(LoadResString(SDifferenceNotGreater));
                focus(a);
                return false;
            }
            if (value(a) == value(a - 1))
                MsgWarningOk(FormatText(LoadResString(STwoIdentical), {LoadResString(SDifferencesWord)}));
        }
        return true;
    }
    // Fields up to number b are not held against their left neighbour. With letter 5 'D' the first
    // two are the left and right notation of a pair and may be equal, so the falling order begins
    // with field 3.
    int b = 1;
    if (ConfigurationLetter(5) == u'D') {
        // A right notation above the left one can be swapped by OK: 500 and 600 become 600 and
        // 500. With any other answer the values stay and the focus returns to field 2.
        if (a == 2 && value(2) > value(1)) {
            const int answer = MsgErrorOkCancel(LoadResString(SRightNotation) + QStringLiteral("\r\n") + LoadResString(SSwapValues));
            if (BaseModalResult(answer) != ButtonModalResult(mbOK)) {
                focus(2);
                return false;
            }
            const long double first = value(1);
            EditFeld[1]->SetMM(value(2));
            EditFeld[2]->SetMM(first);
            QCoreApplication::processEvents();
        }
        b = 2;
    }
    // Notations run downward: 1000, 800, 500 pass, while a value equal to or above the one before
    // it is refused.
    if (a > b) {
        if (value(a) == value(a - 1)) {
            MsgWarningOk(FormatText(LoadResString(STwoIdentical), {LoadResString(SNotationsWord)}));
            focus(a);
            return false;
        }
        if (value(a) > value(a - 1)) {
            MsgErrorOk(LoadResString(SNotationTooHigh));
            focus(a);
            return false;
        }
    }
    // Field 3 was compared with field 2 above and is now held against field 1 too. An equal value
    // passes with a warning, a higher one is refused.
    if (ConfigurationLetter(5) == u'D' && a == 3) {
        if (value(3) == value(1))
            MsgWarningOk(FormatText(LoadResString(STwoIdentical), {LoadResString(SNotationsWord)}));
        else if (value(3) > value(1)) {
            MsgErrorOk(LoadResString(SNotationTooHigh));
            focus(3);
            return false;
        }
    }
    return true;
}

void TFMIV100::ExitClick(TmmUncEdit *field)
{
    // Saved at each exit, so the values outlive the fields, which are deleted and made again when
    // the configuration changes.
    SaveEditFieldValues();
    // The check runs only when the focus has gone to Next. Moving between fields is not
    // interrupted, so values that depend on each other can be changed one after the other.
    if (focusWidget() != Weiter)
        return;
    for (int i = 1; i <= 8; ++i)
        if (EditFeld[i] == field)
            CheckDimensionField(i);
}

void TFMIV100::ExitBClick()
{
    SaveEditFieldValues();
    TmmUncEdit *width = Zaehler + 1 <= 8 ? EditFeld[Zaehler + 1] : nullptr;
    if (width != nullptr)
        disconnect(width, &QLineEdit::textEdited, this, nullptr);
    // On the way to Cancel, or for a support with K_RSRL_OHNE set, the entered width is not held
    // to the minimum.
    if (focusWidget() == ENDE || KFields.K_RSRL_OHNE)
        return;
    // Rounded to the nearest ten before the minimum is applied: 347 becomes 350 and 342 becomes
    // 340.
    if (width != nullptr && ConfigurationLetter(3) == u'V')
        width->SetMM(static_cast<long double>(Round(width->MM() / 10) * 10));
    UpdateMinimumWidth();
}

void TFMIV100::UpdateMinimumWidth()
{
    LeseKoordinaten();
    const bool pipe = WidthFollowsThePipe();
    // Where the width does not follow the pipe, diameter and insulation go in as 0, which makes
    // CalcMinimumWidth use its table by load. The old BRT_MIN_V is handed in because that path
    // returns it again.
    const TMinimumWidths w =
        CalcMinimumWidth(CurrentCode(), pipe ? myK_RDM : 0, myK_LAST, pipe ? myK_DAEMMST : 0, myK_TEMP, BRT_MIN_V);
    BRT_MIN = w.BRT_MIN;
    BRT_MIN_V = w.BRT_MIN_V;
    ApplyMinimumWidth();
}

void TFMIV100::ApplyMinimumWidth()
{
    TmmUncEdit *width = BX > 0 && Zaehler + 1 <= 8 ? EditFeld[Zaehler + 1] : nullptr;
    if (width == nullptr)
        return;
    const long double minimum = ConfigurationLetter(3) == u'V' ? BRT_MIN_V : BRT_MIN;
    // A width at or above the minimum is left alone. A smaller one is replaced, with the field's
    // lower limit moved to the same value first.
    if (width->MM() < minimum) {
        const long double before = width->MM();
        width->SetMMMin(minimum);
        width->SetMM(minimum);
        // The box appears only if the user typed the width: 150 entered with a minimum of 220
        // becomes 220 with a warning. A width that was loaded or set by the form leaves
        // fUserEnterdWidth at 0 and is raised without a word.
        if (fUserEnterdWidth <= minimum && fUserEnterdWidth != 0 && before > 0)
            MsgWarningOk(LoadResString(SWidthSetToMinimum));
    }
    // Reset in either case, so a later change of pipe or load does not warn about an entry already
    // dealt with.
    fUserEnterdWidth = 0;
}

void TFMIV100::resizeEvent(QResizeEvent *event)
{
    TTravikForm::resizeEvent(event);
    const int width = Splitter1->width();
    // Two thirds go to the right side: of 1100 pixels it gets 733 and the left the rest less the
    // handle.
    const int right = width * 2 / 3;
    Splitter1->setSizes({width - right - Splitter1->handleWidth(), right});
    // The right side is halved between the input frame and the option frame; an odd pixel goes to
    // the second part.
    const int rest = right - Panel_RightSide->handleWidth();
    Panel_RightSide->setSizes({rest / 2, rest - rest / 2});
}

bool TFMIV100::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is still passed on to the base class below, whereas a double-click on the picture
    // is consumed here.
    if (watched == DBImagePanel && event->type() == QEvent::Resize)
        Panel_DataResize();
    if (watched == DBImage1 && event->type() == QEvent::MouseButtonDblClick) {
        try {
            ShowConfigurationPictures();
        } catch (const std::exception &e) {
            ShowProgramMessage(this, QString::fromUtf8(e.what()), mtError, mbOKOnly, false);
        }
        return true;
    }
    return TTravikForm::eventFilter(watched, event);
}

#include "moc_MIV100.cpp"
