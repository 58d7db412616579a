/*
 * Builds the static, dynamic and cold input panels by nesting small frames, each of which holds a
 * few edits bound to a settings key. A composite constructor creates its member frames first and
 * then narrows or widens their limits, so the order within a constructor matters. At run time a
 * configuration change arrives in FrameMessage, where frames store the number, recolour, hide or
 * reset their controls and then hand the message to the base. Values broadcast by other frames
 * arrive in SettingChanged and decide whether the pipe edits count and which hanger lists are
 * offered. The hanger frame also keeps a record of its own, which it broadcasts, delivers and
 * loads under one key.
 */
#include "input/gui/ufrmDesignInput.h"
#include "common/LanguageModules.h"

#include "input/gui/Achsenbez.h"
#include "input/gui/HaengerTyp.h"

#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/TravikPictures.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

/// The group frames stack their members at the top.
QVBoxLayout *StackLayout(QWidget *frame)
{
    // Constructing the layout with the frame as parent installs it there. AddMember relies on
    // this, because it looks the layout up through owner->layout().
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

// Creates a member frame as child of the owner, names it and appends it to the owner's box layout.
// That layout must exist before the call: without one the frame is still created and owned, but
// nothing places it. The field name is applied at compile time to frames derived from
// TfrmCustomEdit; for other frames it is ignored without a message.
template <typename Frame>
Frame *AddMember(QWidget *owner, const char *name, QStringView fieldName = {})
{
    auto *frame = new Frame(owner);
    frame->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<TfrmCustomEdit, Frame>)
        if (!fieldName.isEmpty())
            frame->SetFieldName(fieldName.toString());
    // Calls append in turn, so the order of the AddMember calls in a constructor is the order of
    // the frames from top to bottom.
    if (auto *layout = qobject_cast<QBoxLayout *>(owner->layout()))
        layout->addWidget(frame);
    return frame;
}

/// A group frame: a framed panel.
void MakeGroupFrame(QFrame *frame)
{
    frame->setFrameShape(QFrame::StyledPanel);
    StackLayout(frame);
}

/// A length shown in inches only with the movements' precision.
void MovementEdit(TfrmDistanceEdit *frame, const QString &caption, long double mmMax)
{
    frame->Label1->setText(caption);
    TmmUncEdit *edit = frame->editMmUncDistance;
    edit->BeginLoading();
    edit->SetDisplayUNCAsInchOnly(true);
    edit->SetMmPrec(2);
    edit->SetInchPrec(3);
    // This maximum can be provisional: a composite frame that calls SetMovementRange afterwards
    // replaces it.
    edit->SetMMMax(mmMax);
    edit->Loaded();
    edit->SetMM(0);
}

// The millimetre and inch bounds are handed over separately and nothing here converts one into the
// other, so a changed range needs both pairs. Callers pass rounded inches: 900 mm is 35.43 inches
// and is given as 35.5.
void SetMovementRange(TfrmDistanceEdit *frame, long double mmMin, long double mmMax, long double inchMin,
                      long double inchMax)
{
    TmmUncEdit *edit = frame->editMmUncDistance;
    edit->SetMMMin(mmMin);
    edit->SetMMMax(mmMax);
    edit->SetInchMin(inchMin);
    edit->SetInchMax(inchMax);
}

// One runner for the whole program, created empty on first use. The reference lets
// SetHangerPreselectionRunner exchange it in place; while it is empty, Preselect falls back to the
// list dialogs.
THangerPreselectionRunner &PreselectionRunner()
{
    static THangerPreselectionRunner runner;
    return runner;
}

/// The preselection lists of input/gui/HaengerTyp.h over the active window.
std::optional<THangerPreSelRec> RunHangerTypeList(bool spring, bool specialDesign, QWidget *form)
{
    // The form serves as owner only when the application has no active window.
    QWidget *owner = QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : form;
    // The dialog has an owner and is also held by the unique_ptr, which destroys it on every way
    // out of the function. Qt then takes it off the owner's child list, so it is not deleted
    // twice.
    std::unique_ptr<TFTyp> list = spring ? std::make_unique<TFTypSH>(owner) : std::make_unique<TFTyp>(owner);
    list->SetIsSpecialHangerDesign(specialDesign);
    // An empty result means cancelled. It differs from NoPreselection, which is a real record:
    // Preselect leaves the current choice alone on an empty result.
    if (list->exec() != QDialog::Accepted)
        return std::nullopt;
    // The choice is packed into a complete settings record, of which only the HangerPreSel part is
    // returned. At most the first six characters of HG_VGB_6 are passed on.
    TsettingsRecord record = ZeroSettingsRecord();
    MakeHangerPreSelSetting(record, list->K_VGB_KZ(), list->HG_VGB_6().left(6), list->HG_VGB_8());
    return record.HangerPreSel;
}

// The neutral record: flag false, six zeros and 0. It is the starting state of TfrmHangerType and
// what a reset, a configuration change or a failed load puts back.
THangerPreSelRec NoPreselection()
{
    TsettingsRecord record = ZeroSettingsRecord();
    MakeHangerPreSelSetting(record, false, QStringLiteral("000000"), 0);
    return record.HangerPreSel;
}

/// Shows a range message of the temperature edit (a plain box).
void ShowTemperatureRange(const TResStringRec &text, const QString &entered, long double bound, TTemperatureUnits unit)
{
    ShowProgramMessage(nullptr, InputInvalidText(text, entered, bound, TemperatureUnitLabel(unit)), mtCustom, mbOKOnly,
                       false);
}

} // namespace

// Numbers not in the list, 0 included, count as configurations with pipe data. TfrmPipeData uses
// this list; the cold input has its own, which differs.
bool IsConfigurationWithoutPipeData(std::uint32_t configuration)
{
    switch (configuration) {
    case 156: case 158: case 202: case 203: case 204: case 205: case 303: case 304: case 306:
        return true;
    default:
        return false;
    }
}

// Not interchangeable with IsConfigurationWithoutPipeData: 206, 207 and 208 are listed only here,
// 202 and 203 only there. A number added to one list therefore has to be considered for the other
// separately.
bool IsColdConfigurationWithoutPipe(std::uint32_t configuration)
{
    switch (configuration) {
    case 156: case 158: case 204: case 205: case 206: case 207: case 208: case 303: case 304: case 306:
        return true;
    default:
        return false;
    }
}

// Decides from the number of the bottom connection whether it counts as a pipe connection. 36
// gives true; 38, 0 and negative numbers give false.
bool IsPipeConnectionPart(std::int32_t conPart)
{
    switch (conPart) {
    case 36: case 37: case 41: case 411: case 42: case 43: case 44: case 45: case 46: case 48: case 49: case 57:
        return true;
    default:
        return false;
    }
}

// Reads the active colour group, which SetEditColor also writes, so a comparison after a change
// sees the new colour.
QColor EditColor(const QWidget *edit)
{
    return edit->palette().color(QPalette::Active, QPalette::Base);
}

// Active and inactive groups are set together, otherwise the edit would change colour when its
// window loses the focus. The disabled group is left as it was.
void SetEditColor(QWidget *edit, const QColor &color)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Active, QPalette::Base, color);
    palette.setColor(QPalette::Inactive, QPalette::Base, color);
    edit->setPalette(palette);
}

// ---------------------------------------------------------------- loads

TfrmStaticLoads::TfrmStaticLoads(QWidget *owner) : TfrmCustom(owner)
{
    MakeGroupFrame(this);
    frmHydroLoad = AddMember<TfrmLoadEdit>(this, "frmHydroLoad", GUI_LOAD_HYDRO);
    frmHydroLoad->lblCaption->setText(QStringLiteral("Hydro Load"));
    frmHotColdLoad = AddMember<TfrmHotColdLoadEdit>(this, "frmHotColdLoad", GUI_HOTCOLD_LOAD);
}

// Requires a hot/cold load whose magnitude is above 0.01, so -5 passes while 0 and 0.005 fail. The
// hydro load is not consulted: entering that alone does not satisfy the check.
bool TfrmStaticLoads::CheckOwnInputData()
{
    if (std::fabs(frmHotColdLoad->edLoad->Value()) > 0.01)
        return true;
    MsgErrorOk(LoadResString(SLoadRequired));
    // Events still pending after the message box are handled first, so that a focus change among
    // them does not undo the setFocus that follows.
    QCoreApplication::processEvents();
    frmHotColdLoad->edLoad->setFocus();
    return false;
}

TfrmDynamicLoads::TfrmDynamicLoads(QWidget *owner) : TfrmCustom(owner)
{
    MakeGroupFrame(this);
    // Each row holds the address of a member pointer. The loop fills the member through it, so a
    // further load needs one row and one member.
    const struct
    {
        TfrmLoadEdit **frame;
        const char *name;
        const char *caption;
        double max;
        QStringView key;
    } loads[] = {{&frmLoad_H, "frmLoad_H", "Load (H)", 1000, GUI_LOAD_H},
                 {&frmLoad_HZ, "frmLoad_HZ", "Load (HZ)", 1335, GUI_LOAD_HZ},
                 {&frmLoad_HS, "frmLoad_HS", "Load (HS)", 1740, GUI_LOAD_HS}};
    for (const auto &load : loads) {
        *load.frame = AddMember<TfrmLoadEdit>(this, load.name, load.key);
        (*load.frame)->lblCaption->setText(QString::fromLatin1(load.caption));
        (*load.frame)->edLoad->SetMaxKN(load.max);
    }
}

// ---------------------------------------------------------------- pipe data

TfrmPipeData::TfrmPipeData(QWidget *owner) : TfrmCustom(owner)
{
    MakeGroupFrame(this);
    frmInsulation = AddMember<TfrmDistanceEdit>(this, "frmInsulation", GUI_PIPE_ISO);
    frmInsulation->Label1->setText(QStringLiteral("Insulation"));
    TmmUncEdit *insulation = frmInsulation->editMmUncDistance;
    insulation->BeginLoading();
    insulation->SetDisplayUNCAsInchOnly(true);
    insulation->SetMMMax(900);
    insulation->Loaded();
    // The maximum is given in the unit just chosen, so it has to be set again after each switch.
    // The callback is stored in the edit it captures and therefore does not outlive it.
    insulation->AfterUnitChanged = [insulation](QObject *, bool, bool newIsUnc) {
        insulation->SetMax(newIsUnc ? 50 : 900);
    };
    frmPipeDiameter = AddMember<TfrmPipeDiaEdit>(this, "frmPipeDiameter", GUI_PIPE_DIA);
    frmPipeDiameter->Label1->setText(QStringLiteral("Pipe Diameter"));
    frmTemperatureEdit1 = AddMember<TfrmTemperatureEdit>(this, "frmTemperatureEdit1", GUI_PIPE_TEMP);
    TTemperatureEdit *temperature = frmTemperatureEdit1->TemperatureEdit1;
    // The limit and the unit are read when the message is shown, not when the handler is
    // installed. TfrmDynPipeData can thus set another maximum later without replacing the
    // handlers.
    temperature->OnBelowMinimum = [temperature](QObject *, const QString &entered) {
        ShowTemperatureRange(STemperatureBelowMinimum, entered, temperature->Min(), temperature->TemperatureUnits());
    };
    temperature->OnExceedMaximum = [temperature](QObject *, const QString &entered) {
        ShowTemperatureRange(STemperatureAboveMaximum, entered, temperature->Max(), temperature->TemperatureUnits());
    };
    // Taken before anything recolours the edits, as this is the colour UpdateColors goes back to.
    // The diameter edit's colour stands for all three.
    orgColor = EditColor(frmPipeDiameter->editMmUncDistance);
}

// Shows by colour whether the pipe values matter: the original colour needs both a configuration
// with pipe data and a pipe connection part. The edits are not disabled here, so their values can
// still be typed.
void TfrmPipeData::UpdateColors()
{
    QWidget *edits[] = {frmInsulation->editMmUncDistance, frmPipeDiameter->editMmUncDistance,
                        frmTemperatureEdit1->TemperatureEdit1};
    const bool relevant = FramesEnabled && IsPipeConPart;
    const QColor &wanted = relevant ? orgColor : hintColor;
    // The insulation edit is tested for all three because they are recoloured together. Colouring
    // one of them elsewhere would break this shortcut.
    if (EditColor(frmInsulation->editMmUncDistance) != wanted)
        for (QWidget *edit : edits)
            SetEditColor(edit, wanted);
    frmPipeDiameter->WITH_PIPE = IsPipeConPart;
}

void TfrmPipeData::SettingChanged(const QString &valueName, TsettingsRecord record)
{
    TfrmCustom::SettingChanged(valueName, record);
    // In a configuration without pipe data no connection part can switch the pipe edits back on.
    // The colours need no update here, since the configuration message has already set them.
    if (IsConfigurationWithoutPipeData(fABHG_NR)) {
        IsPipeConPart = false;
        frmPipeDiameter->WITH_PIPE = false;
        return;
    }
    if (valueName == GUI_BOTTOM_CON_HORI || valueName == GUI_BOTTOM_CON_HORI_T49 || valueName == GUI_BOTTOM_CON_VERT) {
        // Example: in configuration 301 a connection value beginning with 36 keeps the original
        // colour, while one with 38 turns the three edits to the hint colour.
        IsPipeConPart = IsPipeConnectionPart(LeadingInteger(record));
        UpdateColors();
    }
}

void TfrmPipeData::FrameMessage(TFrameMessage &message)
{
    if (message.Msg == WM_CONFIG_CHANGED) {
        fABHG_NR = message.ABHG_NR;
        const bool withPipe = !IsConfigurationWithoutPipeData(fABHG_NR);
        FramesEnabled = withPipe;
        // Until a connection part is broadcast, a configuration with pipe data is taken to have a
        // pipe connection. The part known from the previous configuration is dropped.
        IsPipeConPart = withPipe;
        UpdateColors();
    } else if (message.Msg == static_cast<std::uint32_t>(WM_UNITSYSTEM) ||
               message.Msg == static_cast<std::uint32_t>(WM_TEMPERATUREUNIT)) {
        // Only the low byte of LParam is read; the value 1 selects the Fahrenheit hint and
        // anything else the Celsius one. Both unit messages are treated alike.
        const bool second = (message.LParam & 0xFF) == 1;
        frmTemperatureEdit1->TemperatureEdit1->setToolTip(second ? fHintFahrenheit : fHintCelsius);
    }
    // Needed for every message, handled above or not: the base is what passes WM_SETTING_CHANGED
    // on, and without it SettingChanged would not be reached from here.
    TfrmCustom::FrameMessage(message);
}

// Turns the static pipe frame into the dynamic one by changing its limit and hints after the base
// constructor has built the edits. The two figures are the same temperature: 600 * 1.8 + 32 =
// 1112. The tooltip shows both until the first unit message selects one of them.
TfrmDynPipeData::TfrmDynPipeData(QWidget *owner) : TfrmPipeData(owner)
{
    TTemperatureEdit *temperature = frmTemperatureEdit1->TemperatureEdit1;
    temperature->SetMaxCelsius(600);
    temperature->setToolTip(QStringLiteral("Max. 600\u00B0C (1112\u00B0F)"));
    fHintCelsius = QStringLiteral("Max. 600\u00B0C");
    fHintFahrenheit = QStringLiteral("Max. 1112\u00B0F");
}

// ---------------------------------------------------------------- static movements

TfrmStaticMovement::TfrmStaticMovement(QWidget *owner) : TfrmCustom(owner)
{
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *edits = new QGridLayout;
    edits->setContentsMargins(0, 0, 0, 0);
    edits->setVerticalSpacing(2);
    layout->addLayout(edits, 1);

    const struct
    {
        TfrmDistanceEdit **frame;
        QLabel **panel;
        const char *name;
        const char *panelName;
        const char *caption;
        const char *panelText;
        QStringView key;
    } rows[] = {{&frmLateralMovement, &LWERT1, "frmLateralMovement", "LWERT1", "Lateral", "(L)", GUI_MOVE_LATERAL},
                {&frmHorizontalMovement, &HWERT1, "frmHorizontalMovement", "HWERT1", "Horizontal", "(H)",
                 GUI_MOVE_HORIZONTAL},
                {&frmVerticalMovement, &VWERT1, "frmVerticalMovement", "VWERT1", "Vertical", "(V)", GUI_MOVE_VERTICAL}};
    int row = 0;
    for (const auto &r : rows) {
        // Created directly and not with AddMember, which would find the horizontal layout of this
        // frame and put the edit beside the grid instead of into it.
        auto *frame = new TfrmDistanceEdit(this);
        frame->setObjectName(QString::fromLatin1(r.name));
        frame->SetFieldName(r.key.toString());
        // The 100 mm set here is replaced by 900 when TfrmStaticInput calls SetMovementRange on
        // the three edits.
        MovementEdit(frame, QString::fromLatin1(r.caption), 100);
        *r.frame = frame;
        auto *panel = new QLabel(QString::fromLatin1(r.panelText), this);
        panel->setObjectName(QString::fromLatin1(r.panelName));
        panel->setMinimumWidth(36);
        *r.panel = panel;
        edits->addWidget(frame, row, 0);
        edits->addWidget(panel, row, 1);
        ++row;
    }
    // The three short captions beside the axis picture need no more room
    // than the longest of them: the rest goes to the edits, which must show
    // a negative movement whole (its sign included).
    int captions = 0;
    // Has to follow the loop that sets the captions, because sizeHint measures the text present at
    // that moment.
    for (TfrmDistanceEdit *frame : {frmLateralMovement, frmHorizontalMovement, frmVerticalMovement})
        captions = std::max(captions, frame->Label1->sizeHint().width());
    for (TfrmDistanceEdit *frame : {frmLateralMovement, frmHorizontalMovement, frmVerticalMovement})
        frame->Label1->setMinimumWidth(captions);

    // The axis letters are placed by fixed coordinates within these 96 by 96 pixels. Another size
    // or picture means new rectangles for the letters.
    ImagePanel = new QWidget(this);
    ImagePanel->setObjectName(QStringLiteral("ImagePanel"));
    ImagePanel->setFixedSize(96, 96);
    Image1 = new QLabel(ImagePanel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 96, 96);
    Image1->setPixmap(LoadBitmapResource(QStringLiteral("AXIS_CROSS")));
    Image1->setScaledContents(true);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(LoadResString({65338, "\u00C4ndern \u00FCber Doppelklick"}));
    // The axis letters stand at the ends of the drawn axes.
    const struct
    {
        QLabel **label;
        const char *name;
        const char *text;
        QRect where;
    } letters[] = {{&VWERT, "VWERT", "V", QRect(52, 0, 30, 16)},
                   {&HWERT, "HWERT", "H", QRect(70, 62, 26, 16)},
                   {&LWERT, "LWERT", "L", QRect(2, 76, 26, 16)}};
    for (const auto &l : letters) {
        auto *label = new QLabel(QString::fromLatin1(l.text), ImagePanel);
        label->setObjectName(QString::fromLatin1(l.name));
        label->setGeometry(l.where);
        label->setCursor(Qt::PointingHandCursor);
        *l.label = label;
    }
    layout->addWidget(ImagePanel, 0, Qt::AlignTop);
    for (QWidget *target : {static_cast<QWidget *>(Image1), static_cast<QWidget *>(HWERT), static_cast<QWidget *>(LWERT)})
        target->installEventFilter(this);
    // Comes last because it writes to the letters and panels created above, replacing their
    // default texts.
    ShowAxisDesignations();
}

// Puts the configured axis names on the picture and beside the edits: " X " becomes "X" on the
// picture and "(X)" in the panel. A name that is empty or blank hides both labels, but the
// movement edit itself stays visible.
void TfrmStaticMovement::ShowAxisDesignations()
{
    const struct
    {
        const QString &name;
        QLabel *letter;
        QLabel *panel;
    } axes[] = {{KFields.K_KRZ_BEZ_H, HWERT, HWERT1}, {KFields.K_KRZ_BEZ_L, LWERT, LWERT1}, {KFields.K_KRZ_BEZ_V, VWERT, VWERT1}};
    for (const auto &axis : axes) {
        const QString name = axis.name.trimmed();
        const bool shown = !name.isEmpty();
        if (shown) {
            axis.letter->setText(name);
            axis.panel->setText(u'(' + name + u')');
        }
        axis.letter->setVisible(shown);
        axis.panel->setVisible(shown);
    }
}

void TfrmStaticMovement::EditAxisDesignations()
{
    {
        // The inner block destroys the dialog before the defaults are read again.
        TFAchse dialog(window());
        const QPoint corner = Image1->mapToGlobal(QPoint(Image1->width(), Image1->height()));
        dialog.adjustSize();
        // Places the dialog's lower right corner on that of the picture. With the corner at (800,
        // 500) and a dialog of 300 by 200 it opens at (500, 300). adjustSize has to run before, or
        // the offset would be computed from an old size.
        dialog.move(corner - QPoint(dialog.width(), dialog.height()));
        dialog.exec();
    }
    // Done whatever the dialog returned, cancelling included. The reload has to precede
    // ShowAxisDesignations, which takes the names from KFields.
    LoadUserDefaults();
    ShowAxisDesignations();
}

// The labels offer no double-click signal, so this frame watches their events. A handled double
// click ends here, even when the editing failed.
bool TfrmStaticMovement::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == Image1 || watched == HWERT || watched == LWERT)) {
        try {
            EditAxisDesignations();
        } catch (const std::exception &e) {
            // Qt does not support exceptions leaving an event handler, so the error is shown here
            // and goes no further.
            ShowProgramMessage(this, QString::fromUtf8(e.what()), mtError, mbOKOnly, false);
        }
        return true;
    }
    return TfrmCustom::eventFilter(watched, event);
}

// ---------------------------------------------------------------- hanger preselection

THangerPreselectionRunner SetHangerPreselectionRunner(THangerPreselectionRunner runner)
{
    // The old runner is handed back so that a caller can install its own for a while and restore
    // the former one afterwards. The setting applies to all TfrmHangerType frames; an empty runner
    // brings the list dialogs back.
    THangerPreselectionRunner previous = std::move(PreselectionRunner());
    PreselectionRunner() = std::move(runner);
    return previous;
}

TfrmHangerType::TfrmHangerType(QWidget *owner) : TfrmCustomEdit(owner)
{
    myHangerPreSelRec = NoPreselection();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    const auto makeButton = [this](const char *name, const QString &caption, const char *picture) {
        // The picture above the caption.
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        // Without a focus policy the click leaves the focus in the edit being typed in. Preselect
        // depends on this when it makes the focused control commit its value.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(QIcon(LoadBitmapResource(QString::fromLatin1(picture))));
        button->setIconSize(QSize(56, 56));
        // The caption in two lines ("Pre-select" over the hanger's kind): in
        // one line the two buttons are wider than the input frame's column
        // and the first caption was cut.
        QString shown = caption;
        // Only the first space becomes a line break: "Pre-select Constant hanger" turns into
        // "Pre-select" above "Constant hanger". The caption must therefore contain a space. The
        // tooltip and the accessible name keep the single line.
        shown.replace(shown.indexOf(u' '), 1, u'\n');
        button->setText(shown);
        button->setToolTip(caption);
        button->setAccessibleName(caption);
        // The width follows from the wider of the two lines plus 24 pixels, so it adapts to the
        // font in use.
        const QFontMetrics metrics = button->fontMetrics();
        int widest = 0;
        for (const QString &line : shown.split(u'\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        button->setMinimumWidth(widest + 24);
        return button;
    };
    HG_VOR_CH = makeButton("HG_VOR_CH", QStringLiteral("Pre-select Constant hanger"), "PRESEL_CONSTANT");
    HG_VOR_SH = makeButton("HG_VOR_SH", QStringLiteral("Pre-select Spring hanger"), "PRESEL_SPRING");
    DHP = new QPushButton(QStringLiteral("Reset manual "), this);
    DHP->setObjectName(QStringLiteral("DHP"));
    DHP->setFocusPolicy(Qt::NoFocus);
    DHP->hide();
    layout->addWidget(HG_VOR_CH);
    layout->addWidget(HG_VOR_SH);
    layout->addWidget(DHP, 0, Qt::AlignBottom);
    layout->addStretch(1);
    // Wraps a click handler so that its exceptions end in a message box and do not pass through
    // Qt's signal code. The inner lambda copies this and the handler, as it is called long after
    // the constructor has returned.
    const auto reported = [this](void (TfrmHangerType::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception &e) {
                ShowProgramMessage(this, QString::fromUtf8(e.what()), mtError, mbOKOnly, false);
            }
        };
    };
    connect(HG_VOR_CH, &QToolButton::clicked, this, reported(&TfrmHangerType::HG_VOR_CHClick));
    connect(HG_VOR_SH, &QToolButton::clicked, this, reported(&TfrmHangerType::HG_VOR_SHClick));
    connect(DHP, &QPushButton::clicked, this, reported(&TfrmHangerType::DHPClick));
}

void TfrmHangerType::SettingChanged(const QString &valueName, TsettingsRecord record)
{
    TfrmCustomEdit::SettingChanged(valueName, record);
    const bool constant = valueName == GUI_CONSTANT_DESIGN;
    // Other values leave before the type test, so only these two settings can raise the error
    // below.
    if (!constant && valueName != GUI_SPRING_SUP_TELE)
        return;
    // The type is tested before BoolValue is read, so a record of another type never has its bytes
    // taken for a flag. The flags are kept until a button is pressed and tell Preselect whether to
    // ask for the special design.
    if (record.DataType != dtBoolean)
        throw std::runtime_error(
            QStringLiteral("Settings record for \"%1\" isn't of type dtBoolean!").arg(valueName).toStdString());
    (constant ? f_ConstantDesign_KZ : f_SpringSupportType_KZ) = record.BoolValue;
}

void TfrmHangerType::FrameMessage(TFrameMessage &message)
{
    if (message.Msg == WM_CONFIG_CHANGED) {
        // The hanger buttons depend on the eighth character of the name. The length test guards
        // at(7); a name of seven characters or fewer hides both buttons.
        const bool hanger = message.ANAM.size() >= 8 && message.ANAM.at(7) == u'H';
        HG_VOR_CH->setVisible(hanger);
        HG_VOR_SH->setVisible(hanger);
        DHP->setVisible(false);
        // A preselected type belongs to the configuration it was chosen for
        // (the lists offer the family of its letters). Kept over a change,
        // the status bar would go on saying "Manually" with no reset
        // button left, and the next configuration would design it.
        if (myHangerPreSelRec.xVGB_KZ) {
            myHangerPreSelRec = NoPreselection();
            BroadcastPreselection();
        }
    }
    TfrmCustomEdit::FrameMessage(message);
}

// Common path of both hanger buttons: commit the edit in progress, let the user choose, then store
// and broadcast the result. The installed runner takes the place of the dialogs when there is one.
void TfrmHangerType::Preselect(bool spring)
{
    // Comes first so that a half-typed value is committed and broadcast before the list opens.
    RefocusActiveControl();
    const bool special = spring ? f_SpringSupportType_KZ : f_ConstantDesign_KZ;
    const THangerPreselectionRunner &runner = PreselectionRunner();
    const std::optional<THangerPreSelRec> chosen = runner ? runner(spring, special) : RunHangerTypeList(spring, special, window());
    // Cancelling keeps an earlier preselection and its reset button as they were, and nothing is
    // broadcast.
    if (!chosen)
        return;
    DHP->setVisible(true);
    myHangerPreSelRec = *chosen;
    BroadcastPreselection();
}

void TfrmHangerType::HG_VOR_CHClick()
{
    Preselect(false);
}

void TfrmHangerType::HG_VOR_SHClick()
{
    Preselect(true);
}

void TfrmHangerType::DHPClick()
{
    if (myHangerPreSelRec.xVGB_KZ) {
        myHangerPreSelRec = NoPreselection();
        DHP->setVisible(false);
    }
    // Sent even when there was nothing to reset, so the receivers get the current state after each
    // click.
    BroadcastPreselection();
}

// Called wherever this frame replaces its record, so that other frames do not go on with the old
// one. The settings record starts from zero bytes, leaving nothing undefined in the parts not
// filled.
void TfrmHangerType::BroadcastPreselection()
{
    TsettingsRecord record = ZeroSettingsRecord();
    MakeHangerPreSelSetting(record, myHangerPreSelRec);
    BroadcastSettingChanged(this, HANGER_PRE_SEL, record);
}

void TfrmHangerType::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    MakeHangerPreSelSetting(record, myHangerPreSelRec);
    // Stored under the constant key and not under FieldName(). The trace in SetDictValuePair looks
    // up FieldName(), so both have to be the same, as TfrmStaticInput sets them. A key already in
    // the dictionary raises an error.
    SetDictValuePair(dictionary, HANGER_PRE_SEL.toString(), record);
}

void TfrmHangerType::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, HANGER_PRE_SEL.toString(), record);
    // HangerPreSel may be read only when the type matches. A missing key comes back as dtUnknown
    // and takes the other branch, which drops the former preselection instead of keeping it beside
    // newly loaded settings.
    if (record.DataType == dtHangerPreSel) {
        myHangerPreSelRec = record.HangerPreSel;
        DHP->setVisible(myHangerPreSelRec.xVGB_KZ);
    } else {
        FrameTrace(QStringLiteral("%1.TfrmHangerType.SetEditValues: Datatype not of type dtHangerPreSel!").arg(objectName()));
        myHangerPreSelRec = NoPreselection();
        DHP->setVisible(false);
    }
    // Both outcomes are broadcast, so the receivers also learn that loaded settings hold no
    // preselection.
    BroadcastPreselection();
}

// ---------------------------------------------------------------- the static input

TfrmStaticInput::TfrmStaticInput(QWidget *owner) : TfrmCustom(owner)
{
    StackLayout(this)->setContentsMargins(0, 0, 0, 0);
    frmStaticLoads = AddMember<TfrmStaticLoads>(this, "frmStaticLoads");
    frmPipeData1 = AddMember<TfrmPipeData>(this, "frmPipeData1");
    // These inch limits are set here and again in TfrmDynamicInput for its own pipe frame; a
    // change meant for both panels has to be made twice.
    frmPipeData1->frmInsulation->editMmUncDistance->SetInchMax(35.5L);
    frmPipeData1->frmPipeDiameter->editMmUncDistance->SetInchMax(48.1L);
    frmStaticMovement1 = AddMember<TfrmStaticMovement>(this, "frmStaticMovement1");
    for (TfrmDistanceEdit *movement : {frmStaticMovement1->frmLateralMovement, frmStaticMovement1->frmHorizontalMovement,
                                       frmStaticMovement1->frmVerticalMovement})
        SetMovementRange(movement, -900, 900, -35.5L, 35.5L);
    // The key passed here becomes the FieldName. Without it the base calls in GetEditValues and
    // SetEditValues would raise their error.
    frmHangerType1 = AddMember<TfrmHangerType>(this, "frmHangerType1", HANGER_PRE_SEL);
    frmHangerType1->DHP->setToolTip(QStringLiteral("Disable Hanger Preslection"));
    frmHangerType1->DHP->setText(QStringLiteral("Selection: AUTO"));
}

// ---------------------------------------------------------------- dynamic input

TfrmDynamicMovement::TfrmDynamicMovement(QWidget *owner) : TfrmCustom(owner)
{
    MakeGroupFrame(this);
    frmMovementPositive = AddMember<TfrmDistanceEdit>(this, "frmMovementPositive", GUI_MOVE_DYN_POS);
    // The 300 mm stay in force for the two movements here. TfrmDynamicInput adds the matching inch
    // limit of 11.82, as 300 / 25.4 is 11.81.
    MovementEdit(frmMovementPositive, QStringLiteral("Movement (positive)"), 300);
    frmMovementNegative = AddMember<TfrmDistanceEdit>(this, "frmMovementNegative", GUI_MOVE_DYN_NEG);
    MovementEdit(frmMovementNegative, QStringLiteral("Movement (negative)"), 300);
}

TfrmDynamicMove_LH::TfrmDynamicMove_LH(QWidget *owner) : TfrmCustom(owner)
{
    MakeGroupFrame(this);
    frmMoveDynLateral = AddMember<TfrmDistanceEdit>(this, "frmMoveDynLateral", GUI_MOVE_DYN_LAT);
    MovementEdit(frmMoveDynLateral, QStringLiteral("Movement (Lateral)"), 300);
    frmMoveDynHorizon = AddMember<TfrmDistanceEdit>(this, "frmMoveDynHorizon", GUI_MOVE_DYN_HOR);
    MovementEdit(frmMoveDynHorizon, QStringLiteral("Movement (Horizontal)"), 300);
    const QString hint = QStringLiteral("Used for angulation check only!");
    for (TfrmDistanceEdit *frame : {frmMoveDynLateral, frmMoveDynHorizon}) {
        frame->Label1->setToolTip(hint);
        frame->editMmUncDistance->setToolTip(hint);
    }
}

TfrmDynamicInput::TfrmDynamicInput(QWidget *owner) : TfrmCustom(owner)
{
    StackLayout(this)->setContentsMargins(0, 0, 0, 0);
    frmDynamicLoads1 = AddMember<TfrmDynamicLoads>(this, "frmDynamicLoads1");
    frmDynPipeData1 = AddMember<TfrmDynPipeData>(this, "frmDynPipeData1");
    frmDynPipeData1->frmInsulation->editMmUncDistance->SetInchMax(35.5L);
    frmDynPipeData1->frmPipeDiameter->editMmUncDistance->SetInchMax(48.1L);
    frmDynamicMovement1 = AddMember<TfrmDynamicMovement>(this, "frmDynamicMovement1");
    for (TfrmDistanceEdit *movement : {frmDynamicMovement1->frmMovementPositive, frmDynamicMovement1->frmMovementNegative})
        movement->editMmUncDistance->SetInchMax(11.82L);
    frmDynamicMove_LH1 = AddMember<TfrmDynamicMove_LH>(this, "frmDynamicMove_LH1");
    // Replaces the one-sided 300 mm from the constructor of the frame by a range that also admits
    // negative values.
    for (TfrmDistanceEdit *movement : {frmDynamicMove_LH1->frmMoveDynLateral, frmDynamicMove_LH1->frmMoveDynHorizon})
        SetMovementRange(movement, -999, 999, -39.3L, 39.3L);
}

void TfrmDynamicInput::FrameMessage(TFrameMessage &message)
{
    if (message.Msg == WM_CONFIG_CHANGED) {
        fABHG_NR = message.ABHG_NR;
        // Configurations 301 and 303 take no dynamic movements.
        const bool movements = fABHG_NR != 301 && fABHG_NR != 303;
        frmDynamicMovement1->setEnabled(movements);
        frmDynamicMovement1->setVisible(movements);
        if (!movements) {
            // Clears what was typed for an earlier configuration, so that no movement stays behind
            // in edits the user can't see. Returning to another configuration shows the edits
            // again with 0, not with the former values.
            frmDynamicMovement1->frmMovementPositive->editMmUncDistance->SetMM(0);
            frmDynamicMovement1->frmMovementNegative->editMmUncDistance->SetMM(0);
        }
    }
    TfrmCustom::FrameMessage(message);
}

// ---------------------------------------------------------------- cold input

TfrmColdLoad::TfrmColdLoad(QWidget *owner) : TfrmCustom(owner)
{
    MakeGroupFrame(this);
    frmLoad = AddMember<TfrmLoadEdit>(this, "frmLoad", GUI_LOAD);
}

TfrmColdPipeData::TfrmColdPipeData(QWidget *owner) : TfrmCustom(owner)
{
    MakeGroupFrame(this);
    frmPipeDiaEdit1 = AddMember<TfrmPipeDiaEdit>(this, "frmPipeDiaEdit1", GUI_PIPE_DIA);
    frmPipeDiaEdit1->fS_CS_KZ = true;
    // Read while the edit still has its own colour; FrameMessage returns to it when the
    // configuration uses a pipe.
    orgColor = EditColor(frmPipeDiaEdit1->editMmUncDistance);
}

void TfrmColdPipeData::FrameMessage(TFrameMessage &message)
{
    if (message.Msg == WM_CONFIG_CHANGED) {
        // With 206 the edit gets the hint colour, with 203 it keeps the original. As in
        // TfrmPipeData only the colour changes and the edit stays usable.
        const QColor &wanted = IsColdConfigurationWithoutPipe(message.ABHG_NR) ? hintColor : orgColor;
        if (EditColor(frmPipeDiaEdit1->editMmUncDistance) != wanted)
            SetEditColor(frmPipeDiaEdit1->editMmUncDistance, wanted);
    }
    TfrmCustom::FrameMessage(message);
}

TfrmColdLoadAxial::TfrmColdLoadAxial(QWidget *owner) : TfrmCustom(owner)
{
    MakeGroupFrame(this);
    frmLoadAxial = AddMember<TfrmLoadEdit>(this, "frmLoadAxial", GUI_LOAD_AXIAL);
    frmLoadAxial->lblCaption->setText(QStringLiteral("Axial load "));
}

TfrmColdLoadLat::TfrmColdLoadLat(QWidget *owner) : TfrmCustom(owner)
{
    MakeGroupFrame(this);
    frmLoadLat = AddMember<TfrmLoadEdit>(this, "frmLoadLat", GUI_LOAD_LATERAL);
    frmLoadLat->lblCaption->setText(QStringLiteral("Lateral load "));
}

TfrmColdInput::TfrmColdInput(QWidget *owner) : TfrmCustom(owner)
{
    StackLayout(this)->setContentsMargins(0, 0, 0, 0);
    frmColdLoad1 = AddMember<TfrmColdLoad>(this, "frmColdLoad1");
    frmColdPipeData1 = AddMember<TfrmColdPipeData>(this, "frmColdPipeData1");
    // Set after the member frame exists, since the limit belongs to this panel and not to the
    // frame's own constructor.
    frmColdPipeData1->frmPipeDiaEdit1->editMmUncDistance->SetInchMax(48.1L);
    frmColdLoadAxial1 = AddMember<TfrmColdLoadAxial>(this, "frmColdLoadAxial1");
    frmColdLoadLat1 = AddMember<TfrmColdLoadLat>(this, "frmColdLoadLat1");
}

void TfrmColdInput::FrameMessage(TFrameMessage &message)
{
    if (message.Msg == WM_CONFIG_CHANGED) {
        // The axial and lateral loads are shown for configuration 203 alone. Unlike the dynamic
        // movements they are only hidden: nothing here resets what was entered.
        const bool axialAndLateral = message.ABHG_NR == 203;
        frmColdLoadAxial1->setVisible(axialAndLateral);
        frmColdLoadLat1->setVisible(axialAndLateral);
    }
    TfrmCustom::FrameMessage(message);
}

#include "moc_ufrmDesignInput.cpp"
