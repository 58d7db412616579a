/*
 * Builds the input frames for loads, distances, pipe diameters and temperatures, each a row of
 * caption, edit and unit label. A text change restarts a timer, and when the text has rested the
 * value goes out through BroadcastSettingChanged under the frame's FieldName, with leaving the
 * edit as the second trigger. SetEditValues and GetEditValues carry the same value between the
 * edit and a settings dictionary, as a record tagged with its data type. The pipe diameter frame
 * builds on the distance frame and adds a pick list and snapping to a table row, which works
 * through the global T_DUR_Rec.
 */
#include "input/gui/ufrmValueEdits.h"

#include "input/gui/HDurdat.h"

#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/uDistUtils.h"
#include "data/catalogue/DURDAT.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The timer is returned stopped and repeats once started, so each timeout handler here stops it
// first to act once per start.
QTimer *MakeFrameTimer(QObject *owner, const char *name, int milliseconds)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(milliseconds);
    return timer;
}

/// Stops and starts again: the interval counts from now.
void RestartTimer(QTimer *timer)
{
    timer->stop();
    timer->start();
}

QLabel *MakeLabel(QWidget *owner, const char *name, const QString &text)
{
    auto *label = new QLabel(text, owner);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

/// A frame's caption: one width for all, so that the edits of stacked
/// frames line up.
QLabel *MakeCaption(QWidget *owner, const char *name, const QString &text)
{
    QLabel *label = MakeLabel(owner, name, text);
    label->setMinimumWidth(130);
    return label;
}

QPushButton *MakeSmallButton(QWidget *owner, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, owner);
    button->setObjectName(QString::fromLatin1(name));
    // Without a focus policy a click leaves the keyboard focus where it was, so pressing the
    // button does not by itself leave the edit.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(text) + 16);
    return button;
}

/// The width an edit needs to show `text` whole: the text, the edit's own
/// margins and cursor, its text margins and its frame.
int WidthShowing(const QLineEdit &edit, const QString &text)
{
    // The style adds its own frame and padding to the inner size, so the option has to describe
    // this edit as it is drawn. A text 40 pixels wide with no text margins gives an inner width of
    // 40 + 4 + 2 = 46, to which sizeFromContents adds the frame.
    QStyleOptionFrame option;
    option.initFrom(&edit);
    // An edit without a frame must report width 0 here, or the style would reserve room for a
    // border that is not drawn.
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QMargins margins = edit.textMargins();
    const QFontMetrics metrics = edit.fontMetrics();
    const int inner = metrics.horizontalAdvance(text) + 2 * 2 /* the line edit's own margin */ + 2 /* cursor */ +
                      margins.left() + margins.right();
    return edit.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, metrics.height()), &edit)
        .width();
}

/// Keeps a value edit wide enough for its widest value and for what it
/// shows: a narrow field would show "120" for -120 once it is left, the
/// sign scrolled out of sight. The widest values come from the edit's
/// limits and unit at the moment, so they are read again whenever the edit
/// is shown or its text changes (a unit change rewrites the text).
class TWholeValueWidth : public QObject
{
public:
    // The edit is the parent, so Qt deletes this object together with it. Callers therefore create
    // it with new and keep no pointer, and the edit captured in the callback outlives every call
    // of it.
    TWholeValueWidth(QLineEdit *edit, std::function<QStringList()> widest)
        : QObject(edit), fEdit(edit), fWidest(std::move(widest))
    {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { Fit(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // These events can change the needed width without any change of text, so textChanged
        // alone would miss them.
        if (watched == fEdit && (event->type() == QEvent::Show || event->type() == QEvent::FontChange ||
                                 event->type() == QEvent::StyleChange))
            Fit();
        // The filter only watches: false lets the edit handle the event as usual.
        return false;
    }

private:
    void Fit()
    {
        // The text shown counts as well as the limits, because a half-typed or out-of-range entry
        // can be longer than either of them.
        int width = WidthShowing(*fEdit, fEdit->text());
        for (const QString &text : fWidest())
            width = std::max(width, WidthShowing(*fEdit, text));
        // The minimum follows the need both ways, up and down. An unchanged width is not set
        // again.
        if (fEdit->minimumWidth() != width)
            fEdit->setMinimumWidth(width);
    }
    QLineEdit *fEdit;
    std::function<QStringList()> fWidest;
};

/// The widest texts of a number between `min` and `max` with `digits`
/// decimals.
QStringList WidestNumbers(long double min, long double max, int digits)
{
    // Both ends are measured since either can be the wider: for -120 to 50 with no decimals it is
    // "-120", for 0 to 800 with three decimals it is "800.000".
    return {FloatToFixedText(min, digits), FloatToFixedText(max, digits)};
}

QHBoxLayout *RowLayout(QWidget *frame)
{
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

/// A plain box, as the range messages are shown.
void ShowPlain(const QString &text)
{
    ShowProgramMessage(nullptr, text, mtCustom, mbOKOnly, false);
}

TPipeDiameterPickListRunner &PickListRunner()
{
    // One runner for the whole program, created empty on first use. While it is empty,
    // OpenPickList falls back to RunPipeDiameterPickList.
    static TPipeDiameterPickListRunner runner;
    return runner;
}

} // namespace

// Fills the three placeholders from left to right. With "%s is below %.1f %s", an entry of "5", a
// bound of 10 and the unit "kN", the result is "5 is below 10.0 kN", with the program's decimal
// separator in the bound. The entry is inserted as typed, not reformatted.
QString InputInvalidText(const TResStringRec &text, const QString &entered, long double bound, const QString &unit)
{
    // "%s ... %.1f %s": the arguments in their order.
    QString result = LoadResString(text);
    const QString values[] = {entered, zapra::FixedPointText(static_cast<double>(bound), 1, ProgramDecimalSeparator()),
                              unit};
    const QString tokens[] = {QStringLiteral("%s"), QStringLiteral("%.1f"), QStringLiteral("%s")};
    qsizetype from = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const qsizetype at = result.indexOf(tokens[i], from);
        // A text that lacks a placeholder in this order keeps what was filled so far; the
        // remaining values are dropped.
        if (at < 0)
            break;
        result.replace(at, tokens[i].size(), values[i]);
        // The search goes on behind the inserted value, so a "%s" typed by the user is not taken
        // for the next placeholder.
        from = at + values[i].size();
    }
    return result;
}

// Hands back the runner that was set before, so that a caller can restore it afterwards. Passing
// an empty runner brings the built-in pick list back.
TPipeDiameterPickListRunner SetPipeDiameterPickListRunner(TPipeDiameterPickListRunner runner)
{
    TPipeDiameterPickListRunner previous = std::move(PickListRunner());
    PickListRunner() = std::move(runner);
    return previous;
}

// ---------------------------------------------------------------- loads

TfrmCustomLoad::TfrmCustomLoad(QWidget *owner) : TfrmCustomEdit(owner) {}

TfrmLoadEdit::TfrmLoadEdit(QWidget *owner) : TfrmCustomLoad(owner)
{
    lblCaption = MakeCaption(this, "lblCaption", QStringLiteral("Load"));
    edLoad = new TLoadEdit(this);
    edLoad->setObjectName(QStringLiteral("edLoad"));
    lblUnits = MakeLabel(this, "lblUnits", QStringLiteral("[ KN ]"));
    edLoad->BeginLoading();
    edLoad->SetLoadUnit(TLoadUnits::KN);
    edLoad->SetMax(800);
    edLoad->SetDigits(3);
    edLoad->SetUnitLabel(lblUnits);
    edLoad->Loaded();
    // Set before textChanged is connected below, so the start value does not set off a broadcast.
    edLoad->SetText(QStringLiteral("0"));
    // The callback asks the edit for its limits on each call, so a later change of unit or maximum
    // is taken into account.
    new TWholeValueWidth(edLoad, [edit = edLoad] { return WidestNumbers(edit->Min(), edit->Max(), edit->Digits()); });
    TimerLoadEditChanged = MakeFrameTimer(this, "TimerLoadEditChanged", 200);

    QHBoxLayout *row = RowLayout(this);
    row->addWidget(lblCaption);
    row->addWidget(edLoad, 1);
    row->addWidget(lblUnits);

    // Each change starts the 200 ms again: three digits typed 100 ms apart give one broadcast, 200
    // ms after the third. Qt emits textChanged for changes from code too, so a value loaded by
    // SetEditValues is broadcast in the same way.
    connect(edLoad, &QLineEdit::textChanged, this, [this] { RestartTimer(TimerLoadEditChanged); });
    connect(TimerLoadEditChanged, &QTimer::timeout, this, [this] {
        TimerLoadEditChanged->stop();
        BroadcastValue();
    });
    // Leaving the edit does not wait for the timer.
    edLoad->OnExit = [this](QObject *) { BroadcastValue(); };
    edLoad->OnBelowMinimum = [this](QObject *, const QString &entered) {
        ShowPlain(InputInvalidText(SLoadBelowMinimum, entered, edLoad->Min(), LoadUnitLabel(edLoad->LoadUnit())));
    };
    edLoad->OnExceedMaximum = [this](QObject *, const QString &entered) {
        ShowPlain(InputInvalidText(SLoadAboveMaximum, entered, edLoad->Max(), LoadUnitLabel(edLoad->LoadUnit())));
    };
}

// The record carries the load in all three units along with the unit shown, so a receiver can read
// the one it needs without converting.
TsettingsRecord TfrmLoadEdit::LoadRecord() const
{
    return MakeLoadSetting(edLoad->LoadUnit(), edLoad->ValueInKN(), edLoad->ValueInLBS(), edLoad->ValueInKG());
}

// The unit is switched before the value is set, because the number is taken from the record's
// field for that unit and must be read in it. A record in LBS with 225 shows 225 and is not
// converted by way of KN.
void TfrmLoadEdit::LoadEdit(const TLoadRecord &load)
{
    edLoad->SetLoadUnit(load.ActualUnit);
    switch (load.ActualUnit) {
    case TLoadUnits::KN: edLoad->SetValue(load.KNValue); break;
    case TLoadUnits::LBS: edLoad->SetValue(load.LBSValue); break;
    case TLoadUnits::KG: edLoad->SetValue(load.KGValue); break;
    }
}

void TfrmLoadEdit::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), LoadRecord());
}

void TfrmLoadEdit::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, FieldName(), record);
    // A record of another type leaves the edit as it is and is only traced.
    if (record.DataType == dtLoad)
        LoadEdit(record.LoadValue);
    else
        FrameTrace(QStringLiteral("%1.TfrmLoadEdit.SetEditValues: Datatype not of type LOAD!").arg(objectName()));
}

void TfrmLoadEdit::BroadcastValue()
{
    // A frame without a field name has no key to report under and stays silent.
    if (!FieldName().isEmpty())
        BroadcastSettingChanged(this, FieldName(), LoadRecord());
}

TfrmHotColdLoadEdit::TfrmHotColdLoadEdit(QWidget *owner) : TfrmLoadEdit(owner)
{
    lblHotCold = MakeLabel(this, "lblHotCold", LoadResString(SColdLoadCaption));
    lblHotCold->setToolTip(QStringLiteral("Change via double click"));
    // QLabel has no double click signal, so the event is caught in eventFilter.
    lblHotCold->installEventFilter(this);
    btnSwitchHotCold = MakeSmallButton(this, "btnSwitchHotCold", QStringLiteral("<->"));
    // The base constructor has already laid out the row; the label and the button are appended
    // behind the unit.
    if (auto *row = qobject_cast<QHBoxLayout *>(layout())) {
        row->addWidget(lblHotCold);
        row->addWidget(btnSwitchHotCold);
    }
    connect(btnSwitchHotCold, &QPushButton::clicked, this, [this] { SetIsColdLoad(!fIsColdLoad); });
}

// Keeps the flag and the caption in step, so change the flag through here. It broadcasts nothing
// itself; GetEditValues picks the flag up.
void TfrmHotColdLoadEdit::SetIsColdLoad(bool value)
{
    fIsColdLoad = value;
    lblHotCold->setText(LoadResString(value ? SColdLoadCaption : SHotLoadCaption));
}

// TfrmLoadEdit::GetEditValues is not called, since it would store a plain load under the same
// field name. The load and the cold flag go into one dtHotColdLoad record instead.
void TfrmHotColdLoadEdit::GetEditValues(TSettingsDictionary &dictionary)
{
    TsettingsRecord record = ZeroSettingsRecord();
    record.DataType = dtHotColdLoad;
    record.HotColdLoadValue.Load = LoadRecord().LoadValue;
    record.HotColdLoadValue.IsCold = fIsColdLoad;
    SetDictValuePair(dictionary, FieldName(), record);
}

// The base version is bypassed here as well: it accepts dtLoad only and would reject the combined
// record.
void TfrmHotColdLoadEdit::SetEditValues(const TSettingsDictionary &dictionary)
{
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, FieldName(), record);
    if (record.DataType == dtHotColdLoad) {
        LoadEdit(record.HotColdLoadValue.Load);
        SetIsColdLoad(record.HotColdLoadValue.IsCold);
    } else {
        FrameTrace(QStringLiteral("%1.TfrmLoadEdit.SetEditValues: Datatype not of type LOAD!").arg(objectName()));
    }
}

bool TfrmHotColdLoadEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblHotCold && event->type() == QEvent::MouseButtonDblClick) {
        SetIsColdLoad(!fIsColdLoad);
        // The double click is used up here; everything else goes on to the base class.
        return true;
    }
    return TfrmLoadEdit::eventFilter(watched, event);
}

// ---------------------------------------------------------------- lengths

TfrmDistanceEdit::TfrmDistanceEdit(QWidget *owner) : TfrmCustomEdit(owner)
{
    Label1 = MakeCaption(this, "Label1", QStringLiteral("Distance"));
    editMmUncDistance = new TmmUncEdit(this);
    editMmUncDistance->setObjectName(QStringLiteral("editMmUncDistance"));
    lblDimUnits = MakeLabel(this, "lblDimUnits", QStringLiteral("[ mm ]"));
    TmmUncEdit *edit = editMmUncDistance;
    edit->BeginLoading();
    edit->SetIsUNC(false);
    edit->SetInchPrec(3);
    edit->SetMmPrec(0);
    edit->SetInchAsFraction(false);
    edit->SetDisplayUNCWithSeperator(true);
    edit->SetMMMax(100);
    edit->SetInchMax(3937);
    edit->SetUnitLabel(lblDimUnits);
    edit->Loaded();
    edit->SetMM(0);
    // The limits are measured in the unit shown. Inch texts get the quote mark appended, as it
    // takes up room in the field too.
    new TWholeValueWidth(edit, [edit] {
        if (!edit->IsUNC())
            return WidestNumbers(edit->MMMin(), edit->MMMax(), edit->MmPrec());
        QStringList inches = WidestNumbers(edit->Min(), edit->Max(), edit->InchPrec());
        for (QString &text : inches)
            text += QLatin1Char('"');
        return inches;
    });
    TimerDistanceEditChanged = MakeFrameTimer(this, "TimerDistanceEditChanged", 250);
    TimerDistanceChanged = MakeFrameTimer(this, "TimerDistanceChanged", 250);

    QHBoxLayout *row = RowLayout(this);
    row->addWidget(Label1);
    row->addWidget(edit, 1);
    row->addWidget(lblDimUnits);

    // Two timers run one after the other: the first waits 250 ms for the typing to rest, the
    // second another 250 ms before the broadcast. A typed value is thus reported about 500 ms
    // after the last change.
    connect(edit, &QLineEdit::textChanged, this, [this] { RestartTimer(TimerDistanceEditChanged); });
    connect(TimerDistanceEditChanged, &QTimer::timeout, this, [this] {
        TimerDistanceEditChanged->stop();
        RestartTimer(TimerDistanceChanged);
    });
    connect(TimerDistanceChanged, &QTimer::timeout, this, [this] {
        TimerDistanceChanged->stop();
        BroadcastValue();
    });
    // Goes through EditExit rather than straight to the broadcast, so leaving the edit shortens
    // the wait but still ends in TimerDistanceChanged.
    edit->OnExit = [this](QObject *) { EditExit(); };
    edit->OnBelowMinimum = [this](QObject *, const QString &entered) {
        ShowPlain(InputInvalidText(SDistBelowMinimum, entered, editMmUncDistance->Min(),
                                   DimUnitLabelOf(editMmUncDistance->IsUNC())));
    };
    edit->OnExceedMaximum = [this](QObject *, const QString &entered) {
        ShowPlain(InputInvalidText(SDistAboveMaximum, entered, editMmUncDistance->Max(),
                                   DimUnitLabelOf(editMmUncDistance->IsUNC())));
    };
}

// Skips the first wait: the value goes out 250 ms after the edit is left, and once only, as the
// first timer can no longer start the second again.
void TfrmDistanceEdit::EditExit()
{
    TimerDistanceEditChanged->stop();
    RestartTimer(TimerDistanceChanged);
}

void TfrmDistanceEdit::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    const TmmUncEdit *edit = editMmUncDistance;
    SetDictValuePair(dictionary, FieldName(),
                     MakeDistanceSetting(edit->IsUNC(), edit->UNC(), edit->FeetInch(), static_cast<double>(edit->MM())));
}

void TfrmDistanceEdit::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, FieldName(), record);
    // With a wrong type neither the unit nor the value is touched.
    if (record.DataType != dtDistance) {
        FrameTrace(QStringLiteral("%1.TfrmDistanceEdit.SetEditValues: Datatype not of type Distance!").arg(objectName()));
        return;
    }
    const bool feetInch = record.DistValue.ActualUnit == TDimUnits::Unc;
    // The unit comes first, then the value in that unit: the stored inch text for Unc, the
    // millimetres otherwise. Inches are restored from their text, not recalculated from
    // millimetres.
    editMmUncDistance->SetIsUNC(feetInch);
    if (feetInch)
        editMmUncDistance->SetUNC(FixedCharsText(record.DistValue.UNCstring));
    else
        editMmUncDistance->SetMM(record.DistValue.MMvalue);
}

void TfrmDistanceEdit::BroadcastValue()
{
    if (FieldName().isEmpty())
        return;
    const TmmUncEdit *edit = editMmUncDistance;
    BroadcastSettingChanged(this, FieldName(),
                            MakeDistanceSetting(edit->IsUNC(), edit->UNC(), edit->FeetInch(), static_cast<double>(edit->MM())));
}

// Reuses the edit, label and timers made by TfrmDistanceEdit and only changes what differs: a
// maximum of 1220 mm, one decimal for millimetres, two for inches, and inches shown without feet.
TfrmPipeDiaEdit::TfrmPipeDiaEdit(QWidget *owner) : TfrmDistanceEdit(owner)
{
    Label1->setText(QStringLiteral("Pipe diameter"));
    TmmUncEdit *edit = editMmUncDistance;
    edit->BeginLoading();
    edit->SetInchPrec(2);
    edit->SetMmPrec(1);
    edit->SetDisplayUNCAsInchOnly(true);
    edit->SetMMMax(1220);
    edit->Loaded();
    edit->SetMM(0);
    edit->installEventFilter(this);
    btnPipeDiaSel = MakeSmallButton(this, "btnPipeDiaSel", QStringLiteral("..."));
    if (auto *row = qobject_cast<QHBoxLayout *>(layout()))
        row->addWidget(btnPipeDiaSel);
    connect(btnPipeDiaSel, &QPushButton::clicked, this, [this] { OpenPickListReported(); });
}

// Listens for the three bottom connection settings and works out whether the chosen part sits on a
// pipe. Parts 36, 45, 57 and 411 set WITH_PIPE, part 50 clears it. Any other setting returns early
// and leaves the flag as it was, so the last connection received decides.
void TfrmPipeDiaEdit::SettingChanged(const QString &valueName, TsettingsRecord record)
{
    std::int32_t part = 0;
    if (valueName == GUI_BOTTOM_CON_HORI)
        part = record.BottomConHori.ConPart;
    else if (valueName == GUI_BOTTOM_CON_HORI_T49)
        part = record.BottomConHoriT49.ConPart;
    else if (valueName == GUI_BOTTOM_CON_VERT)
        part = record.BottomConVert.ConPart;
    else
        return;
    // 411 is the welded lug on an elbow: it sits on the pipe as 41 does.
    WITH_PIPE = part == 36 || part == 37 || (part >= 40 && part <= 49) || part == 411 || part == 57;
}

bool TfrmPipeDiaEdit::CheckOwnInputData()
{
    // A diameter is demanded only of an enabled frame whose part needs a pipe. Anything within
    // 0.01 mm of zero counts as missing, so 0.005 is refused and 0.02 passes.
    if (!isEnabled() || !WITH_PIPE || std::fabs(editMmUncDistance->MM()) > 0.01L)
        return true;
    MsgErrorOk(LoadResString(SPipeDiameterMissing));
    // Lets the events left over from the closed message box run first, so that they do not move
    // the focus away again after it is set.
    QCoreApplication::processEvents();
    editMmUncDistance->setFocus();
    return false;
}

// Shows the list and takes over the chosen row in the unit the edit is using. Cancelling leaves
// the value alone, but the focus returns to the edit either way. The parent window is fetched
// before the list opens and can be null when no window of the program is active.
void TfrmPipeDiaEdit::OpenPickList()
{
    const TPipeDiameterPickListRunner &runner = PickListRunner();
    QWidget *form = QApplication::activeWindow();
    const TPickedDiameter picked = runner ? runner(form, fS_CS_KZ) : RunPipeDiameterPickList(form, fS_CS_KZ);
    if (picked.Chosen) {
        if (editMmUncDistance->IsUNC()) {
            editMmUncDistance->SetUNC(picked.InchCell);
        } else {
            const QString cell = picked.MMCell.trimmed();
            bool ok = false;
            // The cell is read in the default locale: with a decimal comma "60,3" gives 60.3. Text
            // that is no number throws, which leaves the edit unchanged and also skips the focus
            // step below.
            const double mm = QLocale().toDouble(cell, &ok);
            if (!ok)
                throw std::invalid_argument("'" + cell.toStdString() + "' is not a valid floating point value");
            editMmUncDistance->SetMM(mm);
        }
    }
    QCoreApplication::processEvents();
    editMmUncDistance->setFocus();
}

// Both callers are Qt handlers, a clicked slot and an event filter, and an exception must not pass
// through Qt's event loop. It ends here as an error box.
void TfrmPipeDiaEdit::OpenPickListReported()
{
    try {
        OpenPickList();
    } catch (const std::exception &e) {
        ShowProgramMessage(this, QString::fromUtf8(e.what()), mtError, mbOKOnly, false);
    }
}

// Replaces an entered diameter by the one of the table row that covers it. The search takes its
// key from T_DUR_Rec.D_R_DM and leaves the row found in the same global record, which is why the
// entry is kept in a local variable for the comparison.
void TfrmPipeDiaEdit::SnapToStandardDiameter()
{
    const long double entered = editMmUncDistance->MM();
    T_DUR_Rec.D_R_DM = static_cast<double>(entered);
    DURDAT_SearchRange();
    // Above every row no row covers the entry: it stays as entered.
    if (T_DUR_Rec.PastEnd)
        return;
    // Without fS_CS_KZ the entry must lie strictly above the row's lower limit. With a row from 59
    // standing for 60.3, an entry of 60 becomes 60.3, while an entry of exactly 59 stays.
    if (!fS_CS_KZ) {
        if (T_DUR_Rec.D_MIN_ABS < entered)
            editMmUncDistance->SetMM(T_DUR_Rec.D_R_DM);
        return;
    }
    // With fS_CS_KZ set, only inch entries are matched; millimetres stay as typed.
    if (!editMmUncDistance->IsUNC())
        return;
    const long double inches = FeetInch2Inches(editMmUncDistance->FeetInch());
    // Compared in whole hundredths of an inch, so rounding in the table or the entry does not
    // prevent a match: 2.375 and 2.38 both give 238, while 2.37 gives 237 and is left alone.
    if (std::llround(T_DUR_Rec.D_R_DI * 100.0) == std::llround(static_cast<double>(inches) * 100.0))
        editMmUncDistance->SetMM(T_DUR_Rec.D_R_DM);
}

void TfrmPipeDiaEdit::EditExit()
{
    TimerDistanceEditChanged->stop();
    SnapToStandardDiameter();
    // Has to come last: snapping can rewrite the text, which starts TimerDistanceEditChanged
    // again. The base version stops it, so the snapped value is reported once.
    TfrmDistanceEdit::EditExit();
}

bool TfrmPipeDiaEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editMmUncDistance && event->type() == QEvent::MouseButtonDblClick) {
        OpenPickListReported();
        // Consuming the event keeps the edit from also selecting text on the double click that
        // opened the list.
        return true;
    }
    return TfrmDistanceEdit::eventFilter(watched, event);
}

// ---------------------------------------------------------------- temperatures

TfrmTemperatureEdit::TfrmTemperatureEdit(QWidget *owner) : TfrmCustomEdit(owner)
{
    Label1 = MakeCaption(this, "Label1", QStringLiteral("Temperature"));
    TemperatureEdit1 = new TTemperatureEdit(this);
    TemperatureEdit1->setObjectName(QStringLiteral("TemperatureEdit1"));
    lblTemperatureUnits = MakeLabel(this, "lblTemperatureUnits", QStringLiteral("[ \u00B0C ]"));
    TTemperatureEdit *edit = TemperatureEdit1;
    edit->SetTemperatureUnits(TTemperatureUnits::Celsius);
    edit->SetDigits(1);
    edit->SetMinCelsius(0);
    edit->SetMaxCelsius(650);
    // Like the other frames, the start value is set before the change signal is connected, so
    // building the frame reports nothing.
    edit->SetValue(0);
    edit->setToolTip(QStringLiteral("Max. 650\u00B0C (1202\u00B0F)"));
    edit->SetUnitLabel(lblTemperatureUnits);
    new TWholeValueWidth(edit, [edit] { return WidestNumbers(edit->Min(), edit->Max(), edit->Digits()); });
    TimerTempEditChanged = MakeFrameTimer(this, "TimerTempEditChanged", 200);

    QHBoxLayout *row = RowLayout(this);
    row->addWidget(Label1);
    row->addWidget(edit, 1);
    row->addWidget(lblTemperatureUnits);

    // Works as in the load frame: one broadcast 200 ms after the last change, or at once when the
    // edit is left.
    connect(edit, &QLineEdit::textChanged, this, [this] { RestartTimer(TimerTempEditChanged); });
    connect(TimerTempEditChanged, &QTimer::timeout, this, [this] {
        TimerTempEditChanged->stop();
        BroadcastValue();
    });
    edit->OnExit = [this](QObject *) { BroadcastValue(); };
}

// Gives the temperature in Celsius, Fahrenheit and Kelvin together with the unit shown, all
// derived from the one value in the edit.
TsettingsRecord TfrmTemperatureEdit::TemperatureRecord() const
{
    const TTemperatureEdit *edit = TemperatureEdit1;
    return MakeTemperatureSetting(edit->TemperatureUnits(), static_cast<double>(edit->ValueAsCelsius()),
                                  static_cast<double>(edit->ValueAsFahrenheit()),
                                  static_cast<double>(edit->ValueAsKelvin()));
}

void TfrmTemperatureEdit::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), TemperatureRecord());
}

void TfrmTemperatureEdit::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, FieldName(), record);
    // A record of another type is traced and changes neither unit nor value.
    if (record.DataType != dtTemperature) {
        FrameTrace(
            QStringLiteral("%1.TfrmTemperatureEdit.SetEditValues: Datatype not of type Temperature!").arg(objectName()));
        return;
    }
    // The scale is switched before the number is set, so the number is read in its own scale: a
    // Fahrenheit record of 212 appears as 212 and is not taken for Celsius.
    TemperatureEdit1->SetTemperatureUnits(record.TempValue.ActualUnit);
    if (record.TempValue.ActualUnit == TTemperatureUnits::Celsius)
        TemperatureEdit1->SetValue(record.TempValue.CelsiusValue);
    else if (record.TempValue.ActualUnit == TTemperatureUnits::Fahrenheit)
        TemperatureEdit1->SetValue(record.TempValue.FahrenheitValue);
}

// Called by the timer and on leaving the edit; without a field name there is no setting to report.
void TfrmTemperatureEdit::BroadcastValue()
{
    if (!FieldName().isEmpty())
        BroadcastSettingChanged(this, FieldName(), TemperatureRecord());
}

#include "moc_ufrmValueEdits.cpp"
