// The static, dynamic and cold input frames offscreen: their keys, the
// tint and the required diameter by configuration and bottom connection,
// the loads and movements each condition shows, the load check, the unit
// hints and the hanger preselection with its broadcasts.

#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/TravikEdit.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/CatalogueFixture.h"
#include "input/FrameTestHost.h"
#include "input/InputTestSupport.h"
#include "input/gui/ufrmDesignInput.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace zapra::test;

namespace {

// Builds the static, dynamic or cold input frame in a TBroadcastCatcher form and checks how it
// reacts to the messages of the surrounding program. Configuration and unit messages go straight
// to the control tree through DispatchToControlTree(), while settings are broadcast and need the
// event loop to run before the results are read. What the frames broadcast themselves is recorded
// by the form in Names and Records, and what they would store is gathered by collect(). Error
// boxes land in the scripted presenter. A test adds its frame with add() first, since the helpers
// act on whatever the current form contains.
class DesignInputFrames : public CatalogueFixture
{
protected:
    // Prepares an empty form without a frame, because the tests need different ones; add() puts it
    // in.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        form = std::make_unique<TBroadcastCatcher>();
        new QVBoxLayout(form.get());
        FMIV100 = form.get();
    }
    // The frames go first, while the catalogue is still open. The preselection runner is reset
    // because a test may have installed a lambda that refers to its local variables, which no
    // longer exist here.
    void TearDown() override
    {
        form.reset();
        QCoreApplication::processEvents();
        FMIV100 = nullptr;
        SetHangerPreselectionRunner({});
        CatalogueFixture::TearDown();
    }

    // Creates a frame owned by the form, so the returned pointer ends with the form. The form is
    // shown at once, because Qt's isVisible() is false for any child of a hidden window and the
    // visibility checks would mean nothing.
    template <typename Frame>
    Frame *add()
    {
        auto *frame = new Frame(form.get());
        frame->setObjectName(QStringLiteral("frmInput"));
        form->layout()->addWidget(frame);
        form->show();
        return frame;
    }

    // Tells the whole tree about a new configuration. The message is dispatched directly, so the
    // frames have reacted when this returns. Number and name are passed independently; most tests
    // change just the number.
    void configure(std::uint32_t number, const QString &name = QStringLiteral("SXHASSCX"))
    {
        TFrameMessage message = ConfigChangedMessage(number, name);
        DispatchToControlTree(form.get(), message);
    }

    // Sends a setting with no sending control and runs the event loop, so queued reactions are
    // finished before the test goes on.
    void broadcast(QStringView name, const TsettingsRecord &record)
    {
        BroadcastSettingChanged(nullptr, name, record);
        QCoreApplication::processEvents();
    }

    // Asks the tree for its values the way saving does. Every frame in the form adds its keys to
    // the one dictionary, in the order in which the message reaches them.
    TSettingsDictionary collect()
    {
        TSettingsDictionary dictionary;
        TFrameMessage message = EditValuesMessage(WM_GET_EDIT_VALUES, dictionary);
        DispatchToControlTree(form.get(), message);
        return dictionary;
    }

    // The hint that a field does not matter is nothing but its colour, so the colour itself is
    // compared.
    static bool tinted(QWidget *edit) { return EditColor(edit) == QColor(PipeDataHintColor); }

    std::unique_ptr<TBroadcastCatcher> form;
    TScriptedMessagePresenter boxes;
    // Comes after boxes so that it is destroyed before the presenter it registers.
    TScopedMessagePresenter scopedBoxes{&boxes};
};

TEST_F(DesignInputFrames, EachInputFrameDeliversItsKeys)
{
    // The lists are compared in order, so a key that is missing, added or moved fails the test.
    const struct
    {
        const char *frame;
        QStringList keys;
    } cases[] = {
        {"static",
         QStringLiteral("GUI_LOAD_HYDRO GUI_HOTCOLD_LOAD GUI_PIPE_ISO GUI_PIPE_DIA GUI_PIPE_TEMP GUI_MOVE_LATERAL GUI_MOVE_HORIZONTAL GUI_MOVE_VERTICAL HANGER_PRE_SEL").split(u' ')},
        {"dynamic",
         QStringLiteral("GUI_LOAD_H GUI_LOAD_HZ GUI_LOAD_HS GUI_PIPE_ISO GUI_PIPE_DIA GUI_PIPE_TEMP GUI_MOVE_DYN_POS GUI_MOVE_DYN_NEG GUI_MOVE_DYN_LAT GUI_MOVE_DYN_HOR").split(u' ')},
        {"cold", QStringLiteral("GUI_LOAD GUI_PIPE_DIA GUI_LOAD_AXIAL GUI_LOAD_LATERAL").split(u' ')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frame);
        // Every case gets a form of its own, otherwise collect() would also return the keys of the
        // frame before. FMIV100 has to follow the new form before a frame is added.
        form = std::make_unique<TBroadcastCatcher>();
        new QVBoxLayout(form.get());
        FMIV100 = form.get();
        if (QLatin1String(c.frame) == QLatin1String("static"))
            add<TfrmStaticInput>();
        else if (QLatin1String(c.frame) == QLatin1String("dynamic"))
            add<TfrmDynamicInput>();
        else
            add<TfrmColdInput>();
        EXPECT_EQ(collect().Keys(), c.keys);
        // Collecting from untouched frames must not raise an error box.
        EXPECT_TRUE(boxes.Requests().empty());
    }
}

TEST_F(DesignInputFrames, PipeDataIsTintedAndNotRequiredForConfigurationsWithoutPipe)
{
    // The same number can mean different things to different kinds, so the kind is part of the
    // case. 303 is tinted in both, while 101, 206 and 301 keep their pipe data untinted.
    const struct
    {
        const char *kind;
        std::uint32_t configuration;
        bool tinted;
    } cases[] = {
        {"static", 101, false}, {"static", 303, true}, {"static", 156, true}, {"static", 206, false},
        {"static", 205, true},  {"dynamic", 303, true}, {"dynamic", 301, false}, {"dynamic", 304, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.configuration));
        form = std::make_unique<TBroadcastCatcher>();
        new QVBoxLayout(form.get());
        FMIV100 = form.get();
        // The cast to the base class gives both branches one type, so the checks below serve the
        // static and the dynamic frame alike.
        TfrmPipeData *pipe = QLatin1String(c.kind) == QLatin1String("static")
                                 ? add<TfrmStaticInput>()->frmPipeData1
                                 : static_cast<TfrmPipeData *>(add<TfrmDynamicInput>()->frmDynPipeData1);
        configure(c.configuration);
        EXPECT_EQ(tinted(pipe->frmInsulation->editMmUncDistance), c.tinted);
        EXPECT_EQ(tinted(pipe->frmPipeDiameter->editMmUncDistance), c.tinted);
        EXPECT_EQ(tinted(pipe->frmTemperatureEdit1->TemperatureEdit1), c.tinted);
        // The flag that makes a diameter required is the opposite of the tint: a tinted field may
        // stay empty.
        EXPECT_EQ(pipe->frmPipeDiameter->WITH_PIPE, !c.tinted);
        EXPECT_EQ(pipe->fABHG_NR, c.configuration);
    }
}

TEST_F(DesignInputFrames, DynamicMovementsAreHiddenAndZeroFor301And303)
{
    auto *input = add<TfrmDynamicInput>();
    TmmUncEdit *positive = input->frmDynamicMovement1->frmMovementPositive->editMmUncDistance;
    TmmUncEdit *negative = input->frmDynamicMovement1->frmMovementNegative->editMmUncDistance;
    for (const std::uint32_t configuration : {301u, 303u}) {
        // Values are entered before the switch to show that hiding clears them. 302 leaves the 25
        // mm alone, whereas 301 and 303 set both movements to 0, so a hidden value cannot be
        // delivered later.
        positive->SetMM(25);
        negative->SetMM(-12);
        // Going through 302 shows the movements again, so in the second round it is 303 that hides
        // them and not a leftover of 301.
        configure(302);
        EXPECT_TRUE(input->frmDynamicMovement1->isVisible());
        EXPECT_EQ(positive->MM(), 25.0L);
        configure(configuration);
        EXPECT_FALSE(input->frmDynamicMovement1->isVisible()) << configuration;
        EXPECT_FALSE(input->frmDynamicMovement1->isEnabled());
        EXPECT_EQ(positive->MM(), 0.0L);
        EXPECT_EQ(negative->MM(), 0.0L);
    }
}

TEST_F(DesignInputFrames, TheColdDiameterIsTintedByItsOwnList)
{
    auto *input = add<TfrmColdInput>();
    QWidget *diameter = input->frmColdPipeData1->frmPipeDiaEdit1->editMmUncDistance;
    EXPECT_TRUE(input->frmColdPipeData1->frmPipeDiaEdit1->fS_CS_KZ);
    // The order alternates between tinted and untinted, so every step has to change the colour.
    // 206 is tinted here, while the pipe data of the static frame leaves it untinted.
    for (const auto &[configuration, expected] : {std::pair{206u, true}, {201u, false}, {208u, true}, {202u, false},
                                                  {304u, true}, {203u, false}}) {
        configure(configuration);
        EXPECT_EQ(tinted(diameter), expected) << configuration;
    }
}

TEST_F(DesignInputFrames, OnlyConfiguration203ShowsTheColdAxialAndLateralLoads)
{
    auto *input = add<TfrmColdInput>();
    configure(203);
    EXPECT_TRUE(input->frmColdLoadAxial1->isVisible());
    EXPECT_TRUE(input->frmColdLoadLat1->isVisible());
    // Switching away has to hide the two loads again, so the state may not depend on which
    // configuration came first.
    configure(201);
    EXPECT_FALSE(input->frmColdLoadAxial1->isVisible());
    EXPECT_FALSE(input->frmColdLoadLat1->isVisible());
}

TEST_F(DesignInputFrames, TheBottomConnectionDecidesWhetherTheDiameterMatters)
{
    auto *input = add<TfrmStaticInput>();
    TfrmPipeData *pipe = input->frmPipeData1;
    configure(101);
    // A load is entered so that the check can fail on the diameter alone.
    input->frmStaticLoads->frmHotColdLoad->edLoad->SetValue(10);

    // A lug welded to an elbow sits on the pipe: untinted, a diameter is
    // required.
    broadcast(GUI_BOTTOM_CON_HORI, MakeBottomConHoriT49Setting(411));
    EXPECT_FALSE(tinted(pipe->frmPipeDiameter->editMmUncDistance));
    EXPECT_TRUE(pipe->IsPipeConPart);
    EXPECT_TRUE(pipe->frmPipeDiameter->WITH_PIPE);
    // The diameter is still empty, and with a pipe connection that is the one thing the check
    // objects to.
    EXPECT_FALSE(input->CheckInputData());
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, QStringLiteral("Value for pipe diameter missing!"));

    // A pipe shoe does not: tinted, an empty diameter passes.
    boxes.Clear();
    broadcast(GUI_BOTTOM_CON_HORI, MakeBottomConHoriT49Setting(60));
    EXPECT_TRUE(tinted(pipe->frmInsulation->editMmUncDistance));
    // The configuration is still 101: the connection alone has lifted the requirement, and the
    // same empty diameter now passes.
    EXPECT_FALSE(pipe->frmPipeDiameter->WITH_PIPE);
    EXPECT_TRUE(input->CheckInputData());
    EXPECT_TRUE(boxes.Requests().empty());

    // The vertical connection arrives as a plain integer.
    broadcast(GUI_BOTTOM_CON_VERT, MakeIntegerSetting(48));
    // The vertical connection 48 turns the requirement back on, although the horizontal one sent
    // before had switched it off.
    EXPECT_FALSE(tinted(pipe->frmPipeDiameter->editMmUncDistance));
    EXPECT_TRUE(pipe->frmPipeDiameter->WITH_PIPE);

    // Other names leave it as it is.
    broadcast(GUI_TOP_CON, MakeTopConSetting(60));
    // 60 is the number that lifted the requirement when it came as the bottom connection. Under
    // the name of the top connection it has no effect, so the setting's name decides and not the
    // number alone.
    EXPECT_TRUE(pipe->frmPipeDiameter->WITH_PIPE);

    // Without pipe data the connection leaves the tint alone.
    configure(303);
    // 303 has already tinted the fields because of the configuration, and a connection arriving
    // later does not lift that.
    broadcast(GUI_BOTTOM_CON_HORI_T49, MakeBottomConHoriT49Setting(49));
    EXPECT_FALSE(pipe->IsPipeConPart);
    EXPECT_TRUE(tinted(pipe->frmPipeDiameter->editMmUncDistance));
}

TEST_F(DesignInputFrames, AStaticSupportNeedsAHotColdLoad)
{
    auto *input = add<TfrmStaticInput>();
    configure(101);
    // With a diameter given, the load is the only value left to fail the check.
    input->frmPipeData1->frmPipeDiameter->editMmUncDistance->SetMM(114.3L);
    // The amount counts, not the sign: 0.01 is still taken as no load, 0.011 passes, and so does
    // -0.02.
    const struct
    {
        double load;
        bool passes;
    } cases[] = {{0, false}, {0.01, false}, {-0.02, true}, {0.011, true}, {12.5, true}};
    for (const auto &c : cases) {
        // Boxes of the case before are removed, so the count of 1 belongs to the current load.
        boxes.Clear();
        input->frmStaticLoads->frmHotColdLoad->edLoad->SetValue(c.load);
        EXPECT_EQ(input->CheckInputData(), c.passes) << c.load;
        if (c.passes) {
            EXPECT_TRUE(boxes.Requests().empty());
        } else {
            ASSERT_EQ(boxes.Requests().size(), 1u);
            EXPECT_EQ(boxes.Requests()[0].text, QStringLiteral("Value for load required!"));
            EXPECT_EQ(boxes.Requests()[0].type, mtError);
        }
    }
}

TEST_F(DesignInputFrames, TheTemperatureHintFollowsTheUnits)
{
    auto *input = add<TfrmStaticInput>();
    TTemperatureEdit *edit = input->frmPipeData1->frmTemperatureEdit1->TemperatureEdit1;
    // Takes form by reference, so after the form is replaced below the same lambda sends to the
    // new one.
    const auto send = [&](int msg, qintptr lParam) {
        TFrameMessage message = UnitMessage(msg, lParam);
        DispatchToControlTree(form.get(), message);
    };
    send(WM_TEMPERATUREUNIT, 1);
    // 650 * 1.8 + 32 gives 1202. Setting the unit system to 1 leads to the same text as choosing
    // Fahrenheit directly.
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Max. 1202\u00B0F"));
    send(WM_TEMPERATUREUNIT, 0);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Max. 650\u00B0C"));
    send(WM_UNITSYSTEM, 1);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Max. 1202\u00B0F"));

    form = std::make_unique<TBroadcastCatcher>();
    new QVBoxLayout(form.get());
    auto *dynamic = add<TfrmDynamicInput>();
    TTemperatureEdit *dynamicEdit = dynamic->frmDynPipeData1->frmTemperatureEdit1->TemperatureEdit1;
    // Before any unit message arrives, the dynamic frame names its limit in both units. 600 °C is
    // 1112 °F, and the first message reduces the hint to one of them.
    EXPECT_EQ(dynamicEdit->toolTip(), QStringLiteral("Max. 600\u00B0C (1112\u00B0F)"));
    EXPECT_EQ(dynamicEdit->MaxCelsius(), 600.0L);
    send(WM_TEMPERATUREUNIT, 1);
    EXPECT_EQ(dynamicEdit->toolTip(), QStringLiteral("Max. 1112\u00B0F"));
    send(WM_UNITSYSTEM, 0);
    EXPECT_EQ(dynamicEdit->toolTip(), QStringLiteral("Max. 600\u00B0C"));
}

TEST_F(DesignInputFrames, TheInsulationBoundFollowsItsUnitAndTheTemperatureRangeIsReported)
{
    auto *input = add<TfrmStaticInput>();
    TmmUncEdit *insulation = input->frmPipeData1->frmInsulation->editMmUncDistance;
    EXPECT_EQ(insulation->MMMax(), 900.0L);
    EXPECT_EQ(insulation->InchMax(), 35.5L);
    // Max() is asked again after each switch because it answers in the current unit: 50 in inches,
    // not the 35.5 that InchMax() gave before, and 900 once back in millimetres.
    insulation->SetIsUNC(true);
    EXPECT_EQ(insulation->Max(), 50.0L);
    insulation->SetIsUNC(false);
    EXPECT_EQ(insulation->Max(), 900.0L);

    TTemperatureEdit *temperature = input->frmPipeData1->frmTemperatureEdit1->TemperatureEdit1;
    // The handler is called directly with the rejected text, so the test does not have to type
    // into the edit. The message repeats that text as it is and adds the limit with its unit.
    temperature->OnExceedMaximum(temperature, QStringLiteral("700"));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, QStringLiteral("Input invalid! Value 700 above maximum of 650.0 \u00B0C"));
}

TEST_F(DesignInputFrames, TheMovementsShowTheUsersAxisNames)
{
    // The axis names are set before the frame is added, so that they are there when it builds its
    // labels.
    KFields.K_KRZ_BEZ_H = QStringLiteral("X");
    KFields.K_KRZ_BEZ_L = QString();
    KFields.K_KRZ_BEZ_V = QStringLiteral("Z");
    auto *input = add<TfrmStaticInput>();
    TfrmStaticMovement *movement = input->frmStaticMovement1;
    EXPECT_EQ(movement->HWERT->text(), QStringLiteral("X"));
    EXPECT_EQ(movement->HWERT1->text(), QStringLiteral("(X)"));
    EXPECT_EQ(movement->VWERT1->text(), QStringLiteral("(Z)"));
    EXPECT_TRUE(movement->HWERT1->isVisible());
    // An empty axis name hides both labels of that axis instead of leaving an empty pair of
    // brackets.
    EXPECT_FALSE(movement->LWERT->isVisible());
    EXPECT_FALSE(movement->LWERT1->isVisible());
    // Movements go both ways, so the lower bound is the negative range and not zero.
    EXPECT_EQ(movement->frmVerticalMovement->editMmUncDistance->MMMin(), -900.0L);
    EXPECT_EQ(movement->frmVerticalMovement->editMmUncDistance->InchMax(), 35.5L);
    EXPECT_FALSE(movement->Image1->pixmap().isNull());
}

TEST_F(DesignInputFrames, PreselectionButtonsOnlyForHangersAndEveryPreselectionIsBroadcast)
{
    auto *input = add<TfrmStaticInput>();
    TfrmHangerType *hanger = input->frmHangerType1;
    EXPECT_EQ(hanger->FieldName(), QStringLiteral("HANGER_PRE_SEL"));
    EXPECT_EQ(hanger->DHP->text(), QStringLiteral("Selection: AUTO"));
    configure(101, QStringLiteral("SXHASSCS"));
    EXPECT_FALSE(hanger->HG_VOR_CH->isVisible());
    configure(102, QStringLiteral("SXHASSCH"));
    EXPECT_TRUE(hanger->HG_VOR_CH->isVisible());
    EXPECT_TRUE(hanger->HG_VOR_SH->isVisible());
    EXPECT_FALSE(hanger->DHP->isVisible());

    // The constant design flag decides whether special designs are listed.
    broadcast(GUI_CONSTANT_DESIGN, MakeBooleanSetting(false));
    // The two flags differ on purpose: the first request below has to carry false and the second
    // true, which shows that each button reads its own flag.
    broadcast(GUI_SPRING_SUP_TELE, MakeBooleanSetting(true));
    // Stands in for the selection dialog. It notes the arguments of each call and returns answer,
    // which is captured by reference: empty at first, which means cancelled, and filled before the
    // second click.
    std::vector<std::pair<bool, bool>> asked;
    std::optional<THangerPreSelRec> answer;
    SetHangerPreselectionRunner([&](bool spring, bool special) {
        asked.emplace_back(spring, special);
        return answer;
    });

    // Cancelled: nothing changes, nothing is broadcast.
    QCoreApplication::processEvents();
    // The broadcasts sent so far have been delivered by now, so what is recorded from here on
    // comes from the clicks.
    form->Names.clear();
    form->Records.clear();
    QTest::mouseClick(hanger->HG_VOR_CH, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->Names.contains(QStringLiteral("HANGER_PRE_SEL")));
    EXPECT_FALSE(hanger->DHP->isVisible());

    // Starting from a zeroed record leaves no undefined bytes in the fields that are not filled.
    TsettingsRecord chosen = ZeroSettingsRecord();
    MakeHangerPreSelSetting(chosen, true, QStringLiteral("210245"), 77);
    answer = chosen.HangerPreSel;
    QTest::mouseClick(hanger->HG_VOR_SH, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(false, false));
    EXPECT_EQ(asked[1], std::make_pair(true, true));
    ASSERT_EQ(form->Names.count(QStringLiteral("HANGER_PRE_SEL")), 1);
    // Names and Records grow together, so the position of the name is also that of its record. The
    // count of 1 checked before makes the first match the right one.
    const TsettingsRecord sent = form->Records.at(form->Names.indexOf(QStringLiteral("HANGER_PRE_SEL")));
    EXPECT_TRUE(sent.HangerPreSel.xVGB_KZ);
    EXPECT_EQ(FixedCharsText(sent.HangerPreSel.xHG_VGB_6), QStringLiteral("210245"));
    EXPECT_TRUE(hanger->DHP->isVisible());

    // The reset removes it and broadcasts the "no preselection".
    form->Records.clear();
    // Both lists are cleared together, otherwise their positions would no longer match.
    form->Names.clear();
    QTest::mouseClick(hanger->DHP, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(form->Names.count(QStringLiteral("HANGER_PRE_SEL")), 1);
    const TsettingsRecord reset = form->Records.at(form->Names.indexOf(QStringLiteral("HANGER_PRE_SEL")));
    // Resetting is broadcast as a full record with the flag off, so receivers learn that the
    // earlier choice no longer holds.
    EXPECT_FALSE(reset.HangerPreSel.xVGB_KZ);
    EXPECT_EQ(FixedCharsText(reset.HangerPreSel.xHG_VGB_6), QStringLiteral("000000"));
    EXPECT_EQ(reset.HangerPreSel.xHG_VGB_8, 0);
    EXPECT_FALSE(hanger->DHP->isVisible());
    EXPECT_FALSE(collect().Keys().isEmpty());
}

TEST_F(DesignInputFrames, APreselectionIsLoadedAndAWrongFlagRecordIsAnError)
{
    auto *input = add<TfrmStaticInput>();
    TfrmHangerType *hanger = input->frmHangerType1;
    TSettingsDictionary loaded;
    TsettingsRecord preselection = ZeroSettingsRecord();
    MakeHangerPreSelSetting(preselection, true, QStringLiteral("110112"), 5);
    loaded.Add(HANGER_PRE_SEL, preselection);
    TFrameMessage load = EditValuesMessage(WM_SET_EDIT_VALUES, loaded);
    // Sent to the hanger frame alone, so the other frames do not look for their keys in a
    // dictionary that holds just this one.
    DispatchToControlTree(hanger, load);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hanger->DHP->isVisible());
    // Loading broadcasts the preselection too, so other frames learn about a stored choice without
    // a click.
    EXPECT_EQ(form->Names.count(QStringLiteral("HANGER_PRE_SEL")), 1);
    TsettingsRecord delivered = UnknownSettingsRecord();
    ASSERT_TRUE(collect().TryGetValue(HANGER_PRE_SEL, delivered));
    // The loaded record has to come out byte for byte, including the parts the frame does not
    // show.
    EXPECT_TRUE(SameSettingsBytes(delivered, preselection));

    // A record of another type: no preselection, still broadcast.
    TSettingsDictionary wrong;
    wrong.Add(HANGER_PRE_SEL, MakeIntegerSetting(3));
    TFrameMessage loadWrong = EditValuesMessage(WM_SET_EDIT_VALUES, wrong);
    DispatchToControlTree(hanger, loadWrong);
    QCoreApplication::processEvents();
    EXPECT_FALSE(hanger->DHP->isVisible());
    // The preselection loaded before must not survive a record of the wrong type; the frame falls
    // back to none and hides the button.
    EXPECT_FALSE(hanger->myHangerPreSelRec.xVGB_KZ);
    // The count includes the broadcast of the first load, so 2 means that the second load sent
    // exactly one more.
    EXPECT_EQ(form->Names.count(QStringLiteral("HANGER_PRE_SEL")), 2);

    // An integer 1 is not taken for true. The flag record is refused by its type, and the message
    // names the setting.
    broadcast(GUI_CONSTANT_DESIGN, MakeIntegerSetting(1));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_TRUE(boxes.Requests()[0].text.contains(
        QStringLiteral("Settings record for \"GUI_CONSTANT_DESIGN\" isn't of type dtBoolean!")));
}

} // namespace
