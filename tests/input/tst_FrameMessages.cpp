// The frame base classes and their messages, on small widget trees
// offscreen: queued and immediate delivery, the tree order, status bars,
// errors per control, dictionary helpers and traces.

#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "input/gui/ufrmCustom.h"
#include "input/gui/ufrmMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

/// What the frames of a test received, in order.
QStringList Received;

/// An edit frame holding one load: it loads from and delivers to its key,
/// and logs every message it gets.
class TRecordingFrame : public TfrmCustomEdit
{
    Q_OBJECT
public:
    // The field name may be left empty, which gives a frame without a key for the error test.
    TRecordingFrame(QWidget *owner, const QString &name, const QString &fieldName = QString())
        : TfrmCustomEdit(owner)
    {
        setObjectName(name);
        SetFieldName(fieldName);
    }

    // The line is logged first, so a frame that fails still appears in Received. Typical lines are
    // "frmA 1225 GUI_LOAD 5 kN" for a setting and "frmA 1228 101 SXHASSAH" for a configuration.
    // The base class then handles the message, and with WM_SET_EDIT_VALUES and WM_GET_EDIT_VALUES
    // that leads to the two overrides below.
    void FrameMessage(TFrameMessage &message) override
    {
        QString entry = objectName() + u' ' + QString::number(message.Msg);
        if (message.Msg == WM_SETTING_CHANGED)
            entry += u' ' + message.ValueName + u' ' + SettingToText(message.Settings);
        if (message.Msg == WM_CONFIG_CHANGED)
            entry += u' ' + QString::number(message.ABHG_NR) + u' ' + message.ANAM;
        Received << entry;
        // Throwing before the base call means a failing frame does none of its normal handling.
        if (message.Msg == FailOn)
            throw std::runtime_error("failed in " + objectName().toStdString());
        TfrmCustomEdit::FrameMessage(message);
    }

    // Takes over the number only if the record found is a load. For a missing key the lookup
    // leaves dtUnknown in r, so Value keeps what it had.
    void SetEditValues(const TSettingsDictionary &dictionary) override
    {
        TfrmCustomEdit::SetEditValues(dictionary);
        TsettingsRecord r = ZeroSettingsRecord();
        GetDictValuePair(dictionary, FieldName(), r);
        if (r.DataType == dtLoad)
            Value = r.LoadValue.KNValue;
    }

    // The base call comes first because it throws when the field name is empty; nothing is then
    // added to the dictionary. A key that is already present is refused by SetDictValuePair, which
    // also ends in an exception.
    void GetEditValues(TSettingsDictionary &dictionary) override
    {
        TfrmCustomEdit::GetEditValues(dictionary);
        SetDictValuePair(dictionary, FieldName(), MakeLoadSetting(TLoadUnits::KN, Value, 0, 0));
    }

    // Logged before the base call, which goes on to the child frames; a parent therefore stands
    // before its children in Received.
    void Init() override
    {
        Received << objectName() + QStringLiteral(" Init");
        TfrmCustomEdit::Init();
    }

    // Answers for this frame alone. CheckInputData does the walk over the children and stops at
    // the first false.
    bool CheckOwnInputData() override
    {
        Received << objectName() + QStringLiteral(" Check");
        return Valid;
    }

    // Number of the message on which FrameMessage throws; 0 leaves the frame working normally.
    std::uint32_t FailOn = 0;
    double Value = 0;
    bool Valid = true;
};

/// The input form as the frames see it: no frame itself, it takes part as
/// a receiver (it only counts what it gets).
class TTestInputForm : public QWidget, public IFrameMessageReceiver
{
    Q_OBJECT
public:
    TTestInputForm() { setObjectName(QStringLiteral("FMIV100")); }
    // Logs to its own list, so Received holds frame lines only and the form's share can be checked
    // separately.
    void FrameMessage(TFrameMessage &message) override { Got << message.Msg; }
    QList<std::uint32_t> Got;

protected:
    // Broadcasts arrive as posted events, so they are unpacked here first; whatever is not a frame
    // message goes on to QWidget. Without this override a broadcast would never reach the form's
    // tree.
    bool event(QEvent *event) override { return HandlePostedFrameMessage(this, event) || QWidget::event(event); }
};

/// A frame that only holds others.
class THolderFrame : public TfrmCustom
{
    Q_OBJECT
public:
    THolderFrame(QWidget *owner, const QString &name) : TfrmCustom(owner) { setObjectName(name); }
};

// Sets up the global state the frames depend on: the Received log, the trace hook and FMIV100, the
// form that broadcasts are posted to. Each test gets a new form, and TearDown puts the globals
// back.
class FrameMessages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Received.clear();
        // The lambda captures this fixture, so the previous hook is kept and must be restored
        // before the fixture is gone.
        previousHook = SetFrameTraceHook([this](const QString &line) { trace << line; });
        form = std::make_unique<TTestInputForm>();
        FMIV100 = form.get();
    }
    void TearDown() override
    {
        // The form goes first, and its frames with it, while the trace hook still works. Remaining
        // events are then run before the hook is restored and the log cleared, so nothing spills
        // into the next test.
        form.reset();
        QCoreApplication::processEvents();
        SetFrameTraceHook(previousHook);
        FMIV100 = nullptr;
        Received.clear();
    }

    QStringList Boxes() const
    {
        QStringList texts;
        for (const TMessageRequest &r : messages.Requests())
            texts << r.text;
        return texts;
    }

    /// The form with A, B (holding C) and D.
    void BuildTree()
    {
        // Creation order is the order among siblings, and C is a child of B, so a walk that takes
        // parents first visits A, B, C, D. Each frame has its own key; the dictionary tests rely
        // on that.
        a = new TRecordingFrame(form.get(), QStringLiteral("frmA"), QStringLiteral("GUI_LOAD"));
        b = new TRecordingFrame(form.get(), QStringLiteral("frmB"), QStringLiteral("GUI_LOAD_HS"));
        c = new TRecordingFrame(b, QStringLiteral("frmC"), QStringLiteral("GUI_LOAD_HZ"));
        d = new TRecordingFrame(form.get(), QStringLiteral("frmD"), QStringLiteral("GUI_LOAD_HYDRO"));
    }

    std::unique_ptr<TTestInputForm> form;
    // Owned by their parent widgets, not by the fixture: they dangle once the form is reset. Tests
    // that build a smaller tree set only some of them.
    TRecordingFrame *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    QStringList trace;
    TFrameTraceHook previousHook;
    // Must stand before the scope object, which points to it and is destroyed first.
    TScriptedMessagePresenter messages;
    TScopedMessagePresenter scope{&messages};
};

TEST_F(FrameMessages, ABroadcastIsHandledAfterTheSendingEventAndTheOthersAtOnceInTreeOrder)
{
    BuildTree();
    bool ran = false;
    // The "current event": a frame broadcasts, then the form dispatches.
    QTimer::singleShot(0, form.get(), [&] {
        // Only posted here, although it comes before the dispatch; its 1225 lines must therefore
        // follow "event ends", while the 1228 lines of the dispatch precede it. The sender frmA
        // receives its own broadcast too.
        BroadcastSettingChanged(a, GUI_LOAD, MakeLoadSetting(TLoadUnits::KN, 5, 0, 0));
        TFrameMessage config = ConfigChangedMessage(101, QStringLiteral("SXHASSAH"));
        DispatchToControlTree(form.get(), config);
        Received << QStringLiteral("event ends");
        ran = true;
    });
    // Runs the event loop until the timer has fired. The further round after it delivers the
    // posted broadcast if the last round did not.
    while (!ran)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Received, (QStringList{"frmA 1228 101 SXHASSAH", "frmB 1228 101 SXHASSAH", "frmC 1228 101 SXHASSAH",
                                     "frmD 1228 101 SXHASSAH", "event ends", "frmA 1225 GUI_LOAD 5 kN",
                                     "frmB 1225 GUI_LOAD 5 kN", "frmC 1225 GUI_LOAD 5 kN", "frmD 1225 GUI_LOAD 5 kN"}));
    EXPECT_TRUE(trace.contains(QStringLiteral("frmA : TfrmCustom.SettingChanged: Value \"GUI_LOAD\"; Type: dtLoad")));
    EXPECT_EQ(form->Got, (QList<std::uint32_t>{WM_CONFIG_CHANGED, WM_SETTING_CHANGED})) << "the form takes part";
}

TEST_F(FrameMessages, ElevenBroadcastsBeforeTheQueueRunsDeliverElevenRecords)
{
    a = new TRecordingFrame(form.get(), QStringLiteral("frmA"), QStringLiteral("GUI_LOAD"));
    // Each broadcast carries a different number from 1 to 11. If the posts shared one record or
    // were merged, the log would repeat a value or come out short.
    for (int i = 1; i <= 11; ++i)
        BroadcastSettingChanged(nullptr, GUI_LOAD, MakeLoadSetting(TLoadUnits::KN, i, 0, 0));
    // Nothing may be delivered before the event loop runs.
    EXPECT_TRUE(Received.isEmpty());
    QCoreApplication::processEvents();
    QStringList expected;
    for (int i = 1; i <= 11; ++i)
        expected << QStringLiteral("frmA 1225 GUI_LOAD %1 kN").arg(i);
    EXPECT_EQ(Received, expected);
}

TEST_F(FrameMessages, WithoutAnInputFormNothingIsPostedAndAGoneFormIsNoTarget)
{
    a = new TRecordingFrame(form.get(), QStringLiteral("frmA"), QStringLiteral("GUI_LOAD"));
    // The form still exists here; clearing the pointer alone is enough to stop a broadcast.
    FMIV100 = nullptr;
    BroadcastSettingChanged(nullptr, GUI_LOAD, MakeLoadSetting(TLoadUnits::KN, 1, 0, 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Received.isEmpty());

    FMIV100 = form.get();
    // This one is posted to a living form but not yet delivered when the form is destroyed; Qt
    // discards the events still queued for a deleted object.
    BroadcastSettingChanged(nullptr, GUI_LOAD, MakeLoadSetting(TLoadUnits::KN, 2, 0, 0));
    form.reset(); // the posted message goes with its receiver
    // The pointer clears itself when the form dies, so the third broadcast finds no target instead
    // of a dangling one.
    EXPECT_TRUE(FMIV100.isNull());
    BroadcastSettingChanged(nullptr, GUI_LOAD, MakeLoadSetting(TLoadUnits::KN, 3, 0, 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Received.isEmpty());
}

TEST_F(FrameMessages, AStatusBarAndEverythingInItGetNothing)
{
    BuildTree();
    // The bar is an ordinary child of the form, so the walk does come across it and has to leave
    // out the whole branch.
    auto *bar = new QStatusBar(form.get());
    new TRecordingFrame(bar, QStringLiteral("frmInBar"), QStringLiteral("GUI_LOAD_H"));
    auto *edit = new TmmUncEdit(bar);
    auto *shown = new TmmUncEdit(d);
    TFrameMessage config = ConfigChangedMessage(302, QStringLiteral("DXHYSSXX"));
    DispatchToControlTree(form.get(), config);
    EXPECT_FALSE(Received.join(u'|').contains(QStringLiteral("frmInBar")));
    // One line each for A, B, C and D. The unit edits do not log, so they are checked through
    // IsUNC below.
    EXPECT_EQ(Received.size(), 4);

    // The unit messages reach the unit edits of the tree, not those in the bar.
    TFrameMessage units = UnitMessage(WM_DIMUNIT, 1);
    DispatchToControlTree(form.get(), units);
    EXPECT_TRUE(shown->IsUNC());
    EXPECT_FALSE(edit->IsUNC());
}

TEST_F(FrameMessages, AFailingControlReportsFiveLinesAndItsSiblingsStillRun)
{
    BuildTree();
    // B is chosen because it has both a child and a later sibling: C must be missing from the log
    // and D must be there.
    b->FailOn = WM_CONFIG_CHANGED;
    TFrameMessage config = ConfigChangedMessage(101, QStringLiteral("SXHASSAH"));
    DispatchToControlTree(form.get(), config);
    EXPECT_EQ(Received, (QStringList{"frmA 1228 101 SXHASSAH", "frmB 1228 101 SXHASSAH", "frmD 1228 101 SXHASSAH"}))
        << "the failed frame's children are skipped, its siblings are not";
    ASSERT_EQ(messages.Requests().size(), 1u);
    // A direct dispatch reports a failure as mtCustom with the component details added. A failure
    // in a posted broadcast gives mtError and the bare exception text, as the next test shows.
    EXPECT_EQ(messages.Requests()[0].type, mtCustom);
    EXPECT_EQ(Boxes()[0], QStringLiteral("failed in frmB\r\n\r\nComponent name      = \"frmB\"\r\n"
                                         "Component Classname = \"TRecordingFrame\"\r\nStep                = 1"));
}

TEST_F(FrameMessages, AFailingBroadcastHandlerIsShownNotPassedOn)
{
    BuildTree();
    a->FailOn = WM_SETTING_CHANGED;
    BroadcastSettingChanged(nullptr, GUI_LOAD, MakeLoadSetting(TLoadUnits::KN, 1, 0, 0));
    QCoreApplication::processEvents();
    // A logs before it throws and has no children, so all four frames have a line; the failure
    // does not end the walk.
    EXPECT_EQ(Received.size(), 4);
    EXPECT_EQ(Boxes(), QStringList{"failed in frmA"});
    EXPECT_EQ(messages.Requests()[0].type, mtError);
}

TEST_F(FrameMessages, ValuesTravelFromTheDictionaryToTheFramesAndBack)
{
    BuildTree();
    // Holds keys for A and B only, so C and D take the path of the missing key.
    TSettingsDictionary settings;
    settings.Add(GUI_LOAD, MakeLoadSetting(TLoadUnits::KN, 12.5, 0, 0));
    settings.Add(GUI_LOAD_HS, MakeLoadSetting(TLoadUnits::KN, 3, 0, 0));
    TFrameMessage set = EditValuesMessage(WM_SET_EDIT_VALUES, settings);
    DispatchToControlTree(form.get(), set);
    // A missing key is only traced, not shown to the user as an error.
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'\n').toStdString();
    EXPECT_EQ(a->Value, 12.5);
    EXPECT_EQ(b->Value, 3.0);
    EXPECT_EQ(c->Value, 0.0) << "a missing key leaves the edits";
    EXPECT_TRUE(trace.contains(QStringLiteral("frmA : TfrmCustomEdit.CmSetValues")));
    EXPECT_TRUE(trace.contains(QStringLiteral("frmA.TfrmCustomEdit.GetDictValuePair: FieldName = GUI_LOAD")));
    EXPECT_TRUE(trace.contains(QStringLiteral("frmA.TfrmCustomEdit.GetDictValuePair: GUI_LOAD.Value = 12.5 kN")));
    EXPECT_TRUE(trace.contains(
        QStringLiteral("frmC.TfrmCustom.GetDictValue4Key: Key \"GUI_LOAD_HZ\" doesn't exist in settings dictionary!")));
    // The record handed back for the missing key has type dtUnknown, and this is the text the
    // trace gives for it.
    EXPECT_TRUE(trace.contains(QStringLiteral("frmC.TfrmCustomEdit.GetDictValuePair: GUI_LOAD_HZ.Value = Unknown data type")));

    // Differs from the 0 that C kept above, so the delivered 7 can only come from the frame
    // itself.
    c->Value = 7;
    TSettingsDictionary delivered;
    TFrameMessage get = EditValuesMessage(WM_GET_EDIT_VALUES, delivered);
    DispatchToControlTree(form.get(), get);
    // The keys stand in the order they were added, which is the tree order of the frames.
    EXPECT_EQ(delivered.Keys(), (QStringList{"GUI_LOAD", "GUI_LOAD_HS", "GUI_LOAD_HZ", "GUI_LOAD_HYDRO"}));
    TsettingsRecord r = UnknownSettingsRecord();
    // An assertion, because r would hold no load to compare if the key were missing.
    ASSERT_TRUE(delivered.TryGetValue(GUI_LOAD_HZ, r));
    EXPECT_EQ(r.LoadValue.KNValue, 7.0);
    EXPECT_TRUE(trace.contains(QStringLiteral("frmC : TfrmCustomEdit.CmGetValues")));
    EXPECT_TRUE(trace.contains(QStringLiteral("frmC.SetDictValuePair: FieldName(GUI_LOAD_HZ) = 7 kN")));

    // Two frames of one key: the second is refused, the others still deliver.
    d->SetFieldName(QStringLiteral("GUI_LOAD"));
    // D now has A's key. A comes first in the tree and delivers, so D is the one refused, leaving
    // the three entries GUI_LOAD, GUI_LOAD_HS and GUI_LOAD_HZ.
    TSettingsDictionary twice;
    TFrameMessage again = EditValuesMessage(WM_GET_EDIT_VALUES, twice);
    DispatchToControlTree(form.get(), again);
    EXPECT_EQ(twice.Count(), 3);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith(
        QStringLiteral("Key \"GUI_LOAD\" already exists in settings dictionary!\r\n\r\nComponent name      = \"frmD\"")));
}

TEST_F(FrameMessages, DictionaryHelpers)
{
    BuildTree();
    TSettingsDictionary settings;
    // Returns the text of the exception, or an empty string if the key was added. The calls change
    // the shared dictionary, so their order matters: the first GUI_ABHGNR succeeds and thereby
    // makes the second a duplicate.
    const auto errorOf = [&](const QString &key) {
        try {
            a->AddDictValue4Key(settings, key, MakeIntegerSetting(1));
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    EXPECT_EQ(errorOf(QString()), QStringLiteral("Empty string as key not allowed"));
    EXPECT_EQ(errorOf(QStringLiteral("GUI_ABHGNR")), QString());
    EXPECT_EQ(errorOf(QStringLiteral("GUI_ABHGNR")),
              QStringLiteral("Key \"GUI_ABHGNR\" already exists in settings dictionary!"));

    // Filled with a load of 1, 2, 3 beforehand so that leftovers would show: the lookup has to
    // reset the whole record when the key is absent, not just its type.
    TsettingsRecord missing = MakeLoadSetting(TLoadUnits::KG, 1, 2, 3);
    a->GetDictValue4Key(settings, QStringLiteral("GUI_DATE"), missing);
    EXPECT_EQ(missing.DataType, dtUnknown);
    EXPECT_TRUE(SameSettingsBytes(missing, UnknownSettingsRecord())) << "all other bytes zero";
}

TEST_F(FrameMessages, AnEditFrameWithoutFieldNameNamesItsPath)
{
    auto *cold = new THolderFrame(form.get(), QStringLiteral("frmColdLoad1"));
    auto *load = new TRecordingFrame(cold, QStringLiteral("frmLoad"));
    const QString hint = QStringLiteral("frmLoad.FieldName not set!\rHINT: Possible reason: Parent frame constructor not "
                                        "overridden or do not set Property frmLoad.FieldName");
    // The path begins at the outermost frame. The form is a receiver but no frame, so its name
    // FMIV100 is not part of it.
    EXPECT_EQ(load->FramePath(), QStringLiteral("frmColdLoad1.frmLoad"));
    TSettingsDictionary settings;
    try {
        // Called directly, so the exception reaches the test. When the same kind of error arises
        // during a dispatch, it is caught and shown as a box, as checked below.
        load->GetEditValues(settings);
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("frmColdLoad1.frmLoad.TfrmCustomEdit.GetEditValues: ") + hint);
    }
    TFrameMessage set = EditValuesMessage(WM_SET_EDIT_VALUES, settings);
    DispatchToControlTree(form.get(), set);
    ASSERT_EQ(Boxes().size(), 1);
    // The prefix differs from the direct call: the path is followed by SetValues, without the
    // class name that GetEditValues puts in.
    EXPECT_EQ(Boxes()[0], QStringLiteral("frmColdLoad1.frmLoad.SetValues: ") + hint +
                              QStringLiteral("\r\n\r\nComponent name      = \"frmLoad\"\r\nComponent Classname = "
                                             "\"TRecordingFrame\"\r\nStep                = 1"));

    // The path stops at the first parent that is no frame.
    auto *box = new QWidget(cold);
    // The plain widget between them breaks the chain, so frmColdLoad1 is missing from the path
    // although it is still an ancestor.
    auto *inner = new TRecordingFrame(box, QStringLiteral("frmInner"));
    EXPECT_EQ(inner->FramePath(), QStringLiteral("frmInner"));
}

TEST_F(FrameMessages, InitAndChecksWalkTheChildFramesInOrder)
{
    auto *holder = new THolderFrame(form.get(), QStringLiteral("frmHolder"));
    a = new TRecordingFrame(holder, QStringLiteral("frmA"), QStringLiteral("GUI_LOAD"));
    new QLineEdit(holder); // no frame: not asked
    b = new TRecordingFrame(holder, QStringLiteral("frmB"), QStringLiteral("GUI_LOAD_HS"));
    c = new TRecordingFrame(b, QStringLiteral("frmC"), QStringLiteral("GUI_LOAD_HZ"));
    d = new TRecordingFrame(holder, QStringLiteral("frmD"), QStringLiteral("GUI_LOAD_HYDRO"));
    // The holder itself logs nothing, so the lines come from the recording frames below it, with C
    // directly after its parent B.
    holder->Init();
    EXPECT_EQ(Received, (QStringList{"frmA Init", "frmB Init", "frmC Init", "frmD Init"}));
    Received.clear();
    EXPECT_TRUE(holder->CheckInputData());
    EXPECT_EQ(Received, (QStringList{"frmA Check", "frmB Check", "frmC Check", "frmD Check"}));
    Received.clear();
    // C fails after A and B have passed. The walk ends there, so D is not asked, although it
    // belongs to the holder and not to B.
    c->Valid = false;
    EXPECT_FALSE(holder->CheckInputData());
    EXPECT_EQ(Received, (QStringList{"frmA Check", "frmB Check", "frmC Check"}));
}

/// An edit that counts how often it was left (where an edit commits).
class TLeaveCountingEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // Counts focus losses; the test needs exactly one, not merely some.
    int Leaves = 0;

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        ++Leaves;
        QLineEdit::focusOutEvent(event);
    }
};

TEST_F(FrameMessages, RefocusingCommitsTheFocusedEdit)
{
    BuildTree();
    auto *layout = new QVBoxLayout(form.get());
    auto *edit = new TLeaveCountingEdit(a);
    layout->addWidget(a);
    form->show();
    form->activateWindow();
    // Keyboard focus is only given inside an active window, so the test stops here if the form
    // does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    edit->setFocus();
    QCoreApplication::processEvents();
    // Makes sure the edit really has the focus; otherwise there would be nothing to leave and the
    // count below would mean nothing.
    ASSERT_EQ(QApplication::focusWidget(), edit);
    // Takes the focus away from the edit and gives it back: one leave, which is where an edit
    // commits its text, and the same edit focused afterwards.
    a->RefocusActiveControl();
    EXPECT_EQ(edit->Leaves, 1);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

} // namespace

#include "tst_FrameMessages.moc"
