// The value edit frames offscreen: loading and delivering their records,
// the broadcasts after typing and leaving, the hot/cold switch, the range
// texts and the pipe diameter's snapping, pick list and check (over the
// demo diameter table).

#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/CatalogueFixture.h"
#include "input/FrameTestHost.h"
#include "input/InputTestSupport.h"
#include "input/gui/ufrmValueEdits.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace zapra::test;

namespace {

// Each test gets a fresh form that records broadcasts and stands in FMIV100 as the main form.
// Frames are added to it as children, and the lines they trace are collected in trace.
class ValueEditFrames : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        form = std::make_unique<TBroadcastCatcher>();
        layout = new QVBoxLayout(form.get());
        FMIV100 = form.get();
        // The hook captures this fixture, so TearDown has to put the previous one back before the
        // fixture is gone.
        previousHook = SetFrameTraceHook([this](const QString &line) { trace << line; });
    }
    void TearDown() override
    {
        // The form and its frames go first, while the trace hook is still in place for anything
        // they write on destruction.
        form.reset();
        QCoreApplication::processEvents();
        FMIV100 = nullptr;
        SetFrameTraceHook(previousHook);
        // A runner set by a test may hold references to that test's local variables, so it must
        // not outlive the test.
        SetPipeDiameterPickListRunner({});
        CatalogueFixture::TearDown();
    }

    // The form owns the new frame through the parent given here. The object name turns up at the
    // start of the trace lines, and the field name is both the key of the frame's record in a
    // dictionary and the first word of its broadcast.
    template <typename Frame>
    Frame *add(const char *name, QStringView fieldName)
    {
        auto *frame = new Frame(form.get());
        frame->setObjectName(QString::fromLatin1(name));
        frame->SetFieldName(fieldName.toString());
        layout->addWidget(frame);
        return frame;
    }

    /// Shows the form with a second edit to leave the frame's edit for.
    void show()
    {
        other = new QLineEdit(form.get());
        other->setObjectName(QStringLiteral("other"));
        layout->addWidget(other);
        form->show();
        form->activateWindow();
        // Focus changes reach the edits only in an active window, so the tests that type depend on
        // this wait. A failed ASSERT leaves only show(); the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    /// Waits (up to 3 s) until `count` broadcasts arrived, then a while
    /// longer for any that should not come.
    void settle(int count)
    {
        // With a count of 0 the loop ends at once and only the fixed wait remains. Those 700 ms
        // are longer than two 250 ms timers in a row, so a surplus broadcast still arrives in time
        // to be seen.
        for (int i = 0; i < 300 && form->Broadcasts.size() < count; ++i)
            QTest::qWait(10);
        QTest::qWait(700);
    }

    // The texts of the boxes requested so far, in order. Tests compare the whole list, which also
    // proves that no other box came up.
    QStringList Boxes() const
    {
        QStringList texts;
        for (const TMessageRequest &r : messages.Requests())
            texts << r.text;
        return texts;
    }

    std::unique_ptr<TBroadcastCatcher> form;
    QVBoxLayout *layout = nullptr;
    QLineEdit *other = nullptr;
    QStringList trace;
    TFrameTraceHook previousHook;
};

// The distance frame has two timers: typing starts TimerDistanceEditChanged, and leaving the edit
// stops it and starts TimerDistanceChanged. As only one of them is running at a time here, each
// change is sent once.
TEST_F(ValueEditFrames, ADistanceIsBroadcastOnceAfterTypingOrAfterLeaving)
{
    auto *frame = add<TfrmDistanceEdit>("frmDistance", GUI_MOVE_VERTICAL);
    show();
    EXPECT_EQ(frame->TimerDistanceEditChanged->interval(), 250);
    EXPECT_EQ(frame->TimerDistanceChanged->interval(), 250);
    // Broadcasts sent while the form was set up and shown must not count.
    form->Broadcasts.clear();
    frame->editMmUncDistance->setFocus();
    // With the old text selected, the typed 4 replaces it instead of being added to it.
    frame->editMmUncDistance->selectAll();
    QTest::keyClicks(frame->editMmUncDistance, QStringLiteral("4"));
    EXPECT_TRUE(frame->TimerDistanceEditChanged->isActive());
    EXPECT_FALSE(frame->TimerDistanceChanged->isActive());
    settle(1);
    EXPECT_EQ(form->Broadcasts, QStringList{"GUI_MOVE_VERTICAL 4 mm"}) << "one broadcast after the last key";

    form->Broadcasts.clear();
    // Nothing is selected this time, so the 2 lands behind the 4 and the edit holds 42.
    QTest::keyClicks(frame->editMmUncDistance, QStringLiteral("2"));
    other->setFocus(); // leaving before the change timer ran out
    EXPECT_FALSE(frame->TimerDistanceEditChanged->isActive());
    EXPECT_TRUE(frame->TimerDistanceChanged->isActive());
    settle(1);
    EXPECT_EQ(form->Broadcasts, QStringList{"GUI_MOVE_VERTICAL 42 mm"});
    EXPECT_TRUE(Boxes().isEmpty());

    // Without FieldName nothing is broadcast.
    frame->SetFieldName(QString());
    form->Broadcasts.clear();
    frame->BroadcastValue();
    // No broadcast is awaited, so this just gives a wrong one time to arrive.
    settle(0);
    EXPECT_TRUE(form->Broadcasts.isEmpty());
}

// Unlike the distance frame, the load frame sends on leaving without stopping its 200 ms timer.
// The timer then sends the same value again, and this test holds that behaviour fast.
TEST_F(ValueEditFrames, LeavingALoadWhileItsTimerRunsBroadcastsTwice)
{
    auto *frame = add<TfrmLoadEdit>("frmLoad", GUI_LOAD);
    show();
    EXPECT_EQ(frame->TimerLoadEditChanged->interval(), 200);
    form->Broadcasts.clear();
    frame->edLoad->setFocus();
    frame->edLoad->selectAll();
    QTest::keyClicks(frame->edLoad, QStringLiteral("12"));
    other->setFocus();
    EXPECT_TRUE(frame->TimerLoadEditChanged->isActive()) << "leaving does not stop the timer";
    settle(2);
    EXPECT_EQ(form->Broadcasts, (QStringList{"GUI_LOAD 12 kN", "GUI_LOAD 12 kN"}));
}

// One message carries a dictionary through the whole control tree, and each frame takes or adds
// the record under its own field name. Setting and getting run the same way, so the test can load
// records, read them back and compare.
TEST_F(ValueEditFrames, RecordsLoadedAndDelivered)
{
    auto *load = add<TfrmLoadEdit>("frmLoad", GUI_LOAD_HYDRO);
    auto *distance = add<TfrmDistanceEdit>("frmDistance", GUI_PIPE_ISO);
    auto *temperature = add<TfrmTemperatureEdit>("frmTemp", GUI_PIPE_TEMP);
    TSettingsDictionary in;
    // The record holds the load in several units. The edit must switch to LBS and show 2248.1
    // itself: converting 10 kN again would give about 2248.09, outside the tolerance below.
    in.Add(GUI_LOAD_HYDRO, MakeLoadSetting(TLoadUnits::LBS, 10, 2248.1, 1019.4));
    // 3'-3.37" is 39.37 inches, which makes 999.998 mm. That is why the millimetres read back
    // below are compared with a tolerance of 0.01.
    in.Add(GUI_PIPE_ISO, MakeDistanceSetting(true, QStringLiteral("3'-3.37\""), MakeFeetInch(true, 3, 3.37L), 1000));
    in.Add(GUI_PIPE_TEMP, MakeTemperatureSetting(true, 100, 212));
    TFrameMessage set = EditValuesMessage(WM_SET_EDIT_VALUES, in);
    DispatchToControlTree(form.get(), set);
    EXPECT_EQ(load->edLoad->LoadUnit(), TLoadUnits::LBS);
    EXPECT_NEAR(load->edLoad->Value(), 2248.1, 1e-9);
    EXPECT_TRUE(distance->editMmUncDistance->IsUNC());
    EXPECT_EQ(distance->editMmUncDistance->Feet(), 3.0L);
    EXPECT_EQ(temperature->TemperatureEdit1->TemperatureUnits(), TTemperatureUnits::Fahrenheit);
    EXPECT_NEAR(static_cast<double>(temperature->TemperatureEdit1->Value()), 212.0, 1e-9);

    // The frames fill this empty dictionary, so what is checked next comes from the edits and not
    // from the records loaded above.
    TSettingsDictionary out;
    TFrameMessage get = EditValuesMessage(WM_GET_EDIT_VALUES, out);
    DispatchToControlTree(form.get(), get);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'\n').toStdString();
    TsettingsRecord r = UnknownSettingsRecord();
    ASSERT_TRUE(out.TryGetValue(GUI_LOAD_HYDRO, r));
    EXPECT_EQ(r.DataType, dtLoad);
    EXPECT_EQ(r.LoadValue.ActualUnit, TLoadUnits::LBS);
    ASSERT_TRUE(out.TryGetValue(GUI_PIPE_ISO, r));
    EXPECT_EQ(r.DistValue.ActualUnit, TDimUnits::Unc);
    EXPECT_NEAR(static_cast<double>(r.DistValue.MMvalue), 1000.0, 0.01);
    ASSERT_TRUE(out.TryGetValue(GUI_PIPE_TEMP, r));
    EXPECT_EQ(SettingToText(r), QStringLiteral("212 \u00B0F"));
    EXPECT_NEAR(static_cast<double>(r.TempValue.CelsiusValue), 100.0, 1e-9);

    // A Kelvin record switches the unit and keeps the temperature shown.
    temperature->TemperatureEdit1->SetTemperatureUnits(TTemperatureUnits::Celsius);
    temperature->TemperatureEdit1->SetValue(20);
    TSettingsDictionary kelvin;
    kelvin.Add(GUI_PIPE_TEMP, MakeTemperatureSetting(TTemperatureUnits::Kelvin, 500, 500, 500));
    temperature->SetEditValues(kelvin);
    EXPECT_EQ(temperature->TemperatureEdit1->TemperatureUnits(), TTemperatureUnits::Kelvin);
    // (shown with one decimal: 293.2 K)
    EXPECT_NEAR(static_cast<double>(temperature->TemperatureEdit1->ValueAsCelsius()), 20.0, 0.06);

    // A record of another type leaves the edit and writes a trace.
    TSettingsDictionary wrong;
    // The names fit but the type does not, so each frame finds its record and has to refuse it by
    // DataType.
    wrong.Add(GUI_LOAD_HYDRO, MakeIntegerSetting(1));
    wrong.Add(GUI_PIPE_ISO, MakeIntegerSetting(1));
    wrong.Add(GUI_PIPE_TEMP, MakeIntegerSetting(1));
    TFrameMessage setWrong = EditValuesMessage(WM_SET_EDIT_VALUES, wrong);
    DispatchToControlTree(form.get(), setWrong);
    EXPECT_NEAR(load->edLoad->Value(), 2248.1, 1e-9);
    EXPECT_TRUE(trace.contains(QStringLiteral("frmLoad.TfrmLoadEdit.SetEditValues: Datatype not of type LOAD!")));
    EXPECT_TRUE(trace.contains(QStringLiteral("frmDistance.TfrmDistanceEdit.SetEditValues: Datatype not of type Distance!")));
    EXPECT_TRUE(trace.contains(QStringLiteral("frmTemp.TfrmTemperatureEdit.SetEditValues: Datatype not of type Temperature!")));
}

// The button and a double click on the label both flip the same state, and the label text follows
// it. A new frame starts as cold.
TEST_F(ValueEditFrames, HotColdSwitch)
{
    auto *frame = add<TfrmHotColdLoadEdit>("frmHotCold", GUI_HOTCOLD_LOAD);
    EXPECT_TRUE(frame->IsColdLoad());
    EXPECT_EQ(frame->lblHotCold->text(), QStringLiteral("[ cold ]"));
    QTest::mouseClick(frame->btnSwitchHotCold, Qt::LeftButton);
    EXPECT_FALSE(frame->IsColdLoad());
    EXPECT_EQ(frame->lblHotCold->text(), QStringLiteral("[ hot ]"));
    QTest::mouseDClick(frame->lblHotCold, Qt::LeftButton);
    EXPECT_TRUE(frame->IsColdLoad());
    // Hot differs from the starting state, so the record below can only show it if the frame
    // delivers its current state.
    frame->SetIsColdLoad(false);
    frame->edLoad->SetValue(8);

    TSettingsDictionary out;
    frame->GetEditValues(out);
    TsettingsRecord r = UnknownSettingsRecord();
    ASSERT_TRUE(out.TryGetValue(GUI_HOTCOLD_LOAD, r));
    EXPECT_EQ(r.DataType, dtHotColdLoad);
    EXPECT_FALSE(r.HotColdLoadValue.IsCold);
    EXPECT_EQ(r.HotColdLoadValue.Load.KNValue, 8.0);

    form->Records.clear();
    // The broadcast drops the hot or cold mark; only the record from GetEditValues carries it.
    frame->BroadcastValue();
    QCoreApplication::processEvents();
    ASSERT_EQ(form->Records.size(), 1);
    EXPECT_EQ(form->Records[0].DataType, dtLoad) << "the broadcast is a plain load";

    TSettingsDictionary in;
    // The delivered record is sent back with just this mark changed. The frame is hot at this
    // point, so the cold state must come from the record.
    r.HotColdLoadValue.IsCold = true;
    in.Add(GUI_HOTCOLD_LOAD, r);
    frame->SetEditValues(in);
    EXPECT_TRUE(frame->IsColdLoad());
}

// The edits' range handlers are called directly with the rejected text, so nothing has to be
// typed. The text appears in the message as it was passed, and the bound is written with one
// decimal and the unit.
TEST_F(ValueEditFrames, RangeTextsNameTheBoundAndTheUnit)
{
    auto *load = add<TfrmLoadEdit>("frmLoad", GUI_LOAD);
    auto *distance = add<TfrmDistanceEdit>("frmDistance", GUI_MOVE_LATERAL);
    load->edLoad->OnExceedMaximum(load->edLoad, QStringLiteral("900"));
    // A minimum is set here so that the message has a known bound to name.
    load->edLoad->SetMin(0.5);
    load->edLoad->OnBelowMinimum(load->edLoad, QStringLiteral("0.1"));
    distance->editMmUncDistance->OnExceedMaximum(distance->editMmUncDistance, QStringLiteral("250"));
    distance->editMmUncDistance->SetIsUNC(true);
    distance->editMmUncDistance->OnExceedMaximum(distance->editMmUncDistance, QStringLiteral("4000\""));
    EXPECT_EQ(Boxes(), (QStringList{"Input invalid! Value 900 above maximum of 800.0 KN",
                                    "Input invalid! Value 0.1 below minimum of 0.5 KN",
                                    "Input invalid! Value 250 above maximum of 100.0 mm",
                                    "Input invalid! Value 4000\" above maximum of 3937.0 In"}));
    // Range messages use a custom box, unlike the missing pipe diameter, which is reported as an
    // error.
    EXPECT_EQ(messages.Requests()[0].type, mtCustom);
}

TEST_F(ValueEditFrames, PipeDiameterSnapsToStandardRows)
{
    auto *frame = add<TfrmPipeDiaEdit>("frmPipeDia", GUI_PIPE_DIA);
    struct Case
    {
        double entered;
        bool cold;
        bool feetInch;
        double result;
    };
    // 110 lies in the 114.3 row's range (108 to 127); 1000 is above every
    // row and keeps its value; a cold support snaps only an inch entry
    // that is the row's inches.
    for (const Case c : {Case{110, false, false, 114.3}, Case{114.3, false, false, 114.3}, Case{1000, false, false, 1000},
                         Case{110, true, false, 110}, Case{114.3, true, true, 114.3}, Case{112, true, true, 112}}) {
        // The cold flag and the unit are set before the value, as the cold rule depends on both.
        // In the last case 112 mm lies within the row's range, but it is about 4.41 inches and not
        // the 4.5 inches of 114.3 mm, so it stays.
        frame->fS_CS_KZ = c.cold;
        frame->editMmUncDistance->SetIsUNC(c.feetInch);
        frame->editMmUncDistance->SetMM(c.entered);
        frame->SnapToStandardDiameter();
        EXPECT_NEAR(static_cast<double>(frame->editMmUncDistance->MM()), c.result, 1e-9) << c.entered << " " << c.cold;
    }
}

// The connected part decides whether a pipe diameter is needed. SettingChanged keeps the answer in
// WITH_PIPE, and CheckOwnInputData reads it later.
TEST_F(ValueEditFrames, PipeDiameterIsRequiredByTheBottomConnection)
{
    auto *frame = add<TfrmPipeDiaEdit>("frmPipeDia", GUI_PIPE_DIA);
    struct Case
    {
        QStringView name;
        int part;
        bool required;
    };
    // The cases run on one frame, so a part that needs no pipe, such as 60, has to clear what 41
    // set before it. The last case leaves WITH_PIPE true, and the checks below build on that.
    for (const Case c : {Case{GUI_BOTTOM_CON_HORI, 41, true}, Case{GUI_BOTTOM_CON_HORI, 60, false},
                         Case{GUI_BOTTOM_CON_VERT, 46, true}, Case{GUI_BOTTOM_CON_HORI_T49, 57, true},
                         Case{GUI_BOTTOM_CON_HORI_T49, 99, false}, Case{GUI_BOTTOM_CON_VERT, 37, true}}) {
        // The part number is put into BottomConHori for the vertical names too.
        TsettingsRecord r = ZeroSettingsRecord();
        r.BottomConHori.ConPart = c.part;
        frame->SettingChanged(c.name.toString(), r);
        EXPECT_EQ(frame->WITH_PIPE, c.required) << c.part;
    }
    // The load has the value 41, which as a part number would matter, but the name is not that of
    // a connection. WITH_PIPE keeps the state left by part 37.
    frame->SettingChanged(QStringLiteral("GUI_LOAD"), MakeLoadSetting(TLoadUnits::KN, 41, 0, 0));
    EXPECT_TRUE(frame->WITH_PIPE) << "other names change nothing";

    // The check fails only when a pipe is needed, the frame is enabled and the diameter is 0. Each
    // of these conditions is removed in turn below, and the single box at the end shows that
    // passing checks stay silent.
    frame->editMmUncDistance->SetMM(0);
    EXPECT_FALSE(frame->CheckOwnInputData());
    EXPECT_EQ(Boxes(), QStringList{"Value for pipe diameter missing!"});
    EXPECT_EQ(messages.Requests()[0].type, mtError);
    frame->WITH_PIPE = false;
    EXPECT_TRUE(frame->CheckOwnInputData());
    frame->WITH_PIPE = true;
    frame->setEnabled(false);
    EXPECT_TRUE(frame->CheckOwnInputData());
    frame->setEnabled(true);
    frame->editMmUncDistance->SetMM(60.3);
    EXPECT_TRUE(frame->CheckOwnInputData());
    EXPECT_EQ(Boxes().size(), 1);
}

TEST_F(ValueEditFrames, PickListFillsTheEditInItsUnit)
{
    auto *frame = add<TfrmPipeDiaEdit>("frmPipeDia", GUI_PIPE_DIA);
    bool askedCold = false;
    // The runner takes the place of the dialog, so the test need not operate a list. It is told
    // whether the cold list is wanted and returns an accepted flag with the millimetre and the
    // inch text of the chosen row.
    SetPipeDiameterPickListRunner([&](QWidget *, bool cold) {
        askedCold = cold;
        return TPickedDiameter{true, QStringLiteral("168.3"), QStringLiteral("6.63\"")};
    });
    // The edit is in millimetres, so the first text, 168.3, is used.
    QTest::mouseClick(frame->btnPipeDiaSel, Qt::LeftButton);
    EXPECT_NEAR(static_cast<double>(frame->editMmUncDistance->MM()), 168.3, 1e-9);
    EXPECT_FALSE(askedCold);

    frame->fS_CS_KZ = true;
    frame->editMmUncDistance->SetIsUNC(true);
    // A double click in the edit opens the same list as the button. In feet and inches the second
    // text counts, and it is compared in inches because 6.63 inches is 168.402 mm, not 168.3.
    QTest::mouseDClick(frame->editMmUncDistance, Qt::LeftButton);
    EXPECT_TRUE(askedCold);
    EXPECT_NEAR(static_cast<double>(FeetInch2Inches(frame->editMmUncDistance->FeetInch())), 6.63, 1e-9);

    // Cancelled: nothing changes; a cell that is no number is shown as an error.
    SetPipeDiameterPickListRunner([](QWidget *, bool) { return TPickedDiameter{}; });
    frame->OpenPickList();
    EXPECT_NEAR(static_cast<double>(FeetInch2Inches(frame->editMmUncDistance->FeetInch())), 6.63, 1e-9);
    frame->editMmUncDistance->SetIsUNC(false);
    // The bad text is the millimetre one, so the edit was switched back to millimetres first. The
    // one box expected below also shows that the earlier picks and the cancelled one gave no
    // message.
    SetPipeDiameterPickListRunner([](QWidget *, bool) { return TPickedDiameter{true, QStringLiteral("x"), QString()}; });
    QTest::mouseClick(frame->btnPipeDiaSel, Qt::LeftButton);
    EXPECT_EQ(Boxes(), QStringList{"'x' is not a valid floating point value"});
}

} // namespace
