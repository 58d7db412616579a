// The calculation driver over scripted steps: each check, selection and
// chain step is a small script that records its call and leaves the status,
// message and values a branch needs. The driver's own work (passes, result
// codes, K_FMT_NR, LastMessageText, correction hint, notes) is what is
// checked.

#include "CalcTestSupport.h"

#include "calc/Miv15Warten.h"
#include "calc/gui/Miv15WartenGui.h"
#include "common/gui/PrintWindowImage.h"
#include "calc/uCalcMessages.h"
#include "calc/uDimensionChain.h"
#include "calc/uChainState.h"
#include "support/TestEnvironment.h"
#include "data/catalogue/uCatalogueTable.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

using namespace zapra::test;
using zapra::data::CharsText;

namespace {

class TRecordingForm : public ICalculationForm
{
public:
    void ShowWaitWindow() override { Events.push_back("show"); }
    void RefreshWaitWindow() override { Events.push_back("refresh"); }
    void CloseWaitWindow() noexcept override { Events.push_back("close"); }
    void PreparePresetDialog() override { Events.push_back("prepare preset"); }
    void ReleasePresetDialog() noexcept override { Events.push_back("release preset"); }
    std::vector<std::string> Events;
};

class TRecordingPanel : public ICalculationStatusPanel
{
public:
    void SetText(const QString &text) override { Text = text; }
    void PreselectionDropped() override { ++Dropped; }
    QString Text;
    int Dropped = 0;
};

} // namespace

// Fixture that runs the real driver over replaceable steps. SetUp fills `steps` with scripts that
// succeed, a test swaps the ones its branch needs, and Calculate installs them for one run.
// Scripts answer through globals: ReadStatus 0 lets the run go on, other values or a message steer
// it. Trace and DesignLoads hold what the driver called and with which load.
class CalculationDriver : public CalcTest
{
public:
    /// A seated hanger whose user chose the constant hanger 161220.
    void PreselectConstantHanger()
    {
        Name = QStringLiteral("SXHASSAH");
        // The flag is set inside the step and not once beforehand, because a failed preselection
        // clears K_VGB_KZ; this way a second Calculate in the same test starts with it set again.
        // The script replaces the recording one, so "config" does not appear in Trace here.
        steps.ReadConfiguration = [this](int) {
            SetConfigurationName(Name);
            KFields.K_VGB_KZ = true;
        };
        CalcInputs.PreselectedHangerPartNo = QStringLiteral("161220");
        CalcInputs.PreselectedHangerKey = 16122015;
    }
    void SetUp() override
    {
        // The base fixture goes first, so that the values and scripts below are laid over its
        // setup. The method is also called from inside a test to get fresh scripts for each table
        // row; it does not reset Name, which the caller sets afterwards.
        CalcTest::SetUp();
        T_ABHG_Rec.A_BER[0] = u'A';
        KFields.K_LAST = 10.0;
        // -1 means the dimension is not given, which keeps the minimum width check out of tests
        // that do not ask for it.
        KFields.K_Z_MASS = -1;
        Chain = TChainState();
        steps.ReadConfiguration = [this](int configuration) {
            Trace.push_back("config " + std::to_string(configuration));
            SetConfigurationName(Name);
        };
        // Makes a step that logs its name and then runs the optional script. The load is noted
        // before the script runs, so DesignLoads shows what the driver handed over. The name is
        // captured as a pointer, which is fine for the string literals used here, and compared as
        // std::string because comparing pointers would not compare the text.
        const auto recorder = [this](const char *name, std::function<void()> then = {}) {
            return [this, name, then] {
                Trace.push_back(name);
                if (name == std::string("builder") || name == std::string("rigid") || name == std::string("hanger"))
                    DesignLoads[name].push_back(Calc.DesignLoad);
                if (then)
                    then();
            };
        };
        // Scripts that set ReadStatus to 0 clear what an earlier step left. The steps recorded
        // without a script, such as the rod angles, the hydro checks and the chain, leave
        // ReadStatus as they found it.
        steps.CheckHeadroom = recorder("headroom", [] { ReadStatus = 0; });
        steps.CheckRodAngles = recorder("angles");
        steps.SelectSpringOrConstantHanger = recorder("hanger", [] { ReadStatus = 0; });
        steps.SelectConstantHangerRange = recorder("preselected", [] { ReadStatus = 0; });
        // Leaves a weight in column 2 and fails all the same. The driver has to use the weight and
        // drop the failure, so a run with this script can still end with result 0 and number 0.
        steps.SelectPipeClamp = recorder("clamp estimate", [] {
            Calc.ColumnIndex = 2;
            T_RSL_Rec.RSL_GEW_2 = 50.0;
            FailWith(calcmsg::NoPipeClamp);
        });
        steps.DetermineRigidSupportLoadGroups = recorder("rigid", [] { ReadStatus = 0; });
        steps.DetermineDynamicLoadGroups = recorder("dynamic", [] { ReadStatus = 0; });
        steps.DetermineColdSupportLoadGroup = recorder("cold", [] { ReadStatus = 0; });
        steps.DetermineReducedLoadGroup = recorder("reduced", [] { ReadStatus = 0; });
        steps.BuildSupportParts = recorder("builder", [] { ReadStatus = 0; });
        steps.CheckHydroLoad = recorder("hydro");
        steps.CheckHydroLoadDynamic = recorder("hydro dynamic");
        steps.CheckHydroLoadConstantHanger = recorder("hydro constant");
        steps.BuildDimensionChain = recorder("chain");
    }

    int Count(const std::string &step) const { return static_cast<int>(std::count(Trace.begin(), Trace.end(), step)); }

    /// Runs the driver with the scripted steps.
    int Calculate(bool batch = false, bool interactive = true)
    {
        // Only the records of the previous run are cleared. Input fields, form events and panel
        // text stay, so a test with two runs must reset those it compares.
        Trace.clear();
        DesignLoads.clear();
        TScopedCalculationSteps scoped(steps);
        CalcInputs.BatchRun = batch;
        // The third argument 0 leaves the lateral movement check off; a test that wants the check
        // calls the driver itself with 1. A batch run is announced both by the global flag and by
        // the arguments, and `interactive` has no effect in it.
        const int result = Intern_BerechneHalterung(&form, &panel, 0, 0, !batch, interactive && !batch, 101);
        // The flag is global and would otherwise turn the next interactive run into a batch run.
        CalcInputs.BatchRun = false;
        return result;
    }

    TCalculationSteps steps;
    QString Name = QStringLiteral("SXHASSAS");
    std::vector<std::string> Trace;
    std::map<std::string, std::vector<double>> DesignLoads;
    TRecordingForm form;
    TRecordingPanel panel;
};

TEST_F(CalculationDriver, ARigidSupportRunsTheLoadPassOnceMoreAndEndsInTheChain)
{
    // Letters 8 'S' and 4 'A': a second pass with the offsets counted; no
    // own-weight passes for letter 8 'S'.
    KFields.K_FMT_NR = 77;
    // The old text, the number 77 and the part entry at index 3 stand for the leftovers of an
    // earlier design. The checks after the run prove that the driver clears them itself.
    LastMessageText = QStringLiteral("old");
    KFields.K_BTL_8[3] = 61012000;
    KFields.K_ANZ[3] = 2;

    EXPECT_EQ(Calculate(), 0);

    EXPECT_EQ(KFields.K_FMT_NR, 0);
    EXPECT_EQ(LastMessageText, QString());
    EXPECT_EQ(KFields.K_BTL_8[3], 0.0);
    EXPECT_EQ(KFields.K_ANZ[3], 0);
    // The second pass starts again at the rod angles, so the configuration and the headroom are
    // handled once per run, and the chain is built once after the last pass.
    EXPECT_EQ(Trace, (std::vector<std::string>{"config 101", "headroom", "angles", "rigid", "builder", "angles",
                                               "rigid", "builder", "chain"}));
    EXPECT_TRUE(Calc.LoadPassRepeated);
    EXPECT_EQ(Calc.OffsetCounterH, 1.0);
    EXPECT_EQ(form.Events, (std::vector<std::string>{"show", "refresh", "close", "close"}));
}

TEST_F(CalculationDriver, AHangerTakesItsClampOnceAndItsOwnWeightInTwoMorePasses)
{
    // Clamp estimate: column 2 weighs 50 -> 0.5 kN, added once. The builder
    // weighs 101.937 kg (1 kN) in each pass.
    Name = QStringLiteral("SXHASSAH");
    // This script replaces the recording one, so it must log "builder" itself for Count to work.
    // It adds to OwnWeight instead of setting it, as parts being added up would.
    steps.BuildSupportParts = [this] {
        Trace.push_back("builder");
        OwnWeight += 101.937;
        ReadStatus = 0;
    };
    for (char ber : {'A', 'I'}) {
        SCOPED_TRACE(ber);
        // Row and weight are global and still hold the values of the previous round, so both are
        // set back before the next range letter is tried.
        T_ABHG_Rec = TABHG_Row();
        T_ABHG_Rec.A_BER[0] = static_cast<char16_t>(ber);
        OwnWeight = 0.0;

        EXPECT_EQ(Calculate(), 0);

        EXPECT_EQ(Count("clamp estimate"), 1);
        EXPECT_EQ(Count("builder"), 3);
        // Pass one carries 10 + 0.5 estimated = 10.5. Later passes carry 10 + 1 = 11, so the built
        // weight takes the place of the estimate instead of joining it, and the third pass does
        // not add it again. With 'I' each load is halved: 5.25, 5.5, 5.5. The tolerance also fixes
        // the conversions: the clamp's 50 counts as exactly 0.5, the built 101.937 as 1.
        const std::vector<double> expected =
            ber == 'A' ? std::vector<double>{10.5, 11.0, 11.0} : std::vector<double>{5.25, 5.5, 5.5};
        ASSERT_EQ(DesignLoads["hanger"].size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(DesignLoads["hanger"][i], expected[i], 1e-12) << i;
        EXPECT_TRUE(Calc.OwnWeightAdded);
        EXPECT_DOUBLE_EQ(Calc.FirstPassDeadWeight, 101.937);
        // The failed estimate's message was cleared.
        EXPECT_EQ(KFields.K_FMT_NR, 0);
    }
}

// Runs each row of the table interactively and as a batch. The rows follow the order in which the
// driver can stop: input checks, selection, builder, hydro test and chain, with an exception among
// them.
TEST_F(CalculationDriver, EveryExitGivesItsResultNumberAndText)
{
    struct Case
    {
        const char *what;
        QString name;
        std::function<void(CalculationDriver &)> arrange;
        int result;
        int number;      ///< K_FMT_NR interactively
        int batchNumber; ///< K_FMT_NR in a batch run
        QString text;    ///< LastMessageText begins with it
    };
    const QString lateral = QStringLiteral("SXHRSLAS");
    // Some stops have a text but no number of their own. They keep K_FMT_NR at 0 interactively and
    // get a number in a batch run: 2882 for vertical movements, 2886 for a builder failure without
    // a message, 2884 for an exception, 2883 for the width.
    const Case cases[] = {
        {"lateral movement", lateral,
         [](CalculationDriver &) { KFields.K_WEG_Y = 5.0; }, 0, 0, 0, QString()},
        {"headroom", QStringLiteral("SXHASSAS"),
         [](CalculationDriver &t) { t.steps.CheckHeadroom = [] { FailWith(calcmsg::HeadroomBelowTravel); }; }, 7, 2615,
         2615, QStringLiteral("Wrong input! Headroom dimension has to be greater than travel!")},
        {"vertical movements", QStringLiteral("DXHRSSFH"), [](CalculationDriver &) { KFields.K_WEG_X = 1.0; }, 7, 0,
         2882, QStringLiteral("Vertical movements only!")},
        {"rod angles stop", QStringLiteral("SXHASSAS"),
         [](CalculationDriver &t) {
             // Status 6 from this step ends in result 7 with the step's own message kept. The same
             // status from the builder is treated differently, see the "builder aborted" row.
             t.steps.CheckRodAngles = [] {
                 SetCalcMessage(calcmsg::SelectionCanceled);
                 ReadStatus = 6;
             };
         },
         7, 1625, 1625, QStringLiteral("Selection was canceled!")},
        {"load groups", QStringLiteral("SXHASSAS"),
         [](CalculationDriver &t) { t.steps.DetermineRigidSupportLoadGroups = [] { FailWith(calcmsg::NoLoadGroup); }; },
         7, 2172, 2172, QStringLiteral("No load group available for required input load.")},
        {"builder failure", QStringLiteral("SXHASSAS"),
         [](CalculationDriver &t) { t.steps.BuildSupportParts = [] { FailWith(calcmsg::NoComponents); }; }, 7, 2718,
         2718, QStringLiteral("No components available for required data!")},
        {"builder failure without a number", QStringLiteral("SXHASSAS"),
         [](CalculationDriver &t) { t.steps.BuildSupportParts = [] { ReadStatus = 3; }; }, 7, 0, 2886, QString()},
        {"builder aborted", QStringLiteral("SXHASSAS"),
         [](CalculationDriver &t) {
             // Status 6 from the builder gives result 5, and the driver puts its own number 9099
             // and text in place of the message set here. The expected text is therefore not the
             // one for HeadroomTooGreat.
             t.steps.BuildSupportParts = [] {
                 SetCalcMessage(calcmsg::HeadroomTooGreat);
                 ReadStatus = 6;
             };
         },
         5, 9099, 9099, QStringLiteral("Part selection aborted (check Support manually) !")},
        {"hydro test", QStringLiteral("SXHASSAS"),
         [](CalculationDriver &t) {
             // The flag makes the driver call the hydro check for this configuration name; without
             // it the failing script would not be reached.
             KFields.K_HYDTEST_KZ = true;
             t.steps.CheckHydroLoad = [] { FailWith(calcmsg::NoPipeClamp); };
         },
         7, 2732, 2732, QStringLiteral("No pipe clamp available!")},
        {"exception", QStringLiteral("SXHASSAS"),
         [](CalculationDriver &t) {
             // The exception must not leave the driver. It becomes result 7, and the message keeps
             // the exception's text with the place and a request to the user appended.
             t.steps.BuildSupportParts = [] { throw ECalcRangeError("Range check error: SelectionList[41]"); };
         },
         7, 0, 2884,
         QStringLiteral("Range check error: SelectionList[41]\n(Exception occurred in procedure "
                        "\"Intern_BerechneHalterung\")\nPlease send screen copy to TRAVIK")},
        {"minimum width", QStringLiteral("SXHASSAS"),
         [](CalculationDriver &t) {
             // The chain reports a dimension of 100 and a minimum of 50, which needs 100 + 50 =
             // 150 mm. The given 120 mm is too small, and the text names the 150.
             KFields.K_BREITE = 120.0;
             t.steps.BuildDimensionChain = [] {
                 KFields.K_Z_MASS = 100;
                 Chain.MinimumWidth = 50;
             };
         },
         7, 0, 2883, QStringLiteral("At least a minimum width required of 150 mm")},
        {"parts list overflow", QStringLiteral("SXHASSAS"),
         [](CalculationDriver &t) {
             // An overflow of the parts list does not fail an interactive run: result 0, number 0,
             // and ReadStatus still 1. In a batch run the same overflow is reported as 2724 with
             // result 7.
             t.steps.BuildDimensionChain = [] { FailWith(calcmsg::PartsTableOverflow); };
         },
         0, 0, 2724, QString()},
    };
    for (bool batch : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (batch ? " (batch)" : ""));
            // GoogleTest has already run SetUp once for the test. It is repeated for each row
            // because the previous row replaced scripts and changed input fields; Name and the
            // row's own changes must come after it, or they would be overwritten.
            SetUp();
            Name = c.name;
            c.arrange(*this);
            const int result = Calculate(batch);
            // A batch run turns a result of 0 into 7 once it has a number to report. The overflow
            // row goes from 0 to 7, the lateral row has no batch number and stays 0, and the
            // aborted builder keeps its 5.
            const int expectedResult = batch && c.batchNumber && c.result == 0 ? 7 : c.result;
            EXPECT_EQ(result, expectedResult);
            EXPECT_EQ(KFields.K_FMT_NR, batch ? c.batchNumber : c.number);
            // An empty text in a row means the text is not compared; it does not claim that
            // LastMessageText is empty.
            if (!c.text.isEmpty()) {
                EXPECT_EQ(LastMessageText, c.text);
            }
            // The driver hands ReadStatus back as 0 even after a failure. The exception is the
            // interactive overflow, whose status 1 stays for the caller.
            EXPECT_EQ(ReadStatus, std::string(c.what) == "parts list overflow" && !batch ? 1 : 0);
        }
    }
    TearDown();
}

TEST_F(CalculationDriver, TheLateralCheckOnlyWhenAskedFor)
{
    Name = QStringLiteral("SXHRSLAS");
    KFields.K_WEG_Y = 5.0;
    TScopedCalculationSteps scoped(steps);
    // Form and panel are null here, so the driver has to run without any window. The 1 asks for
    // the lateral check, and the movement of 5 that passed in the table above now ends in result
    // 7.
    EXPECT_EQ(Intern_BerechneHalterung(nullptr, nullptr, 1, 0, false, true, 101), 7);
    EXPECT_EQ(LastMessageText, QStringLiteral("Lateral movement <> 0 !"));
    EXPECT_EQ(KFields.K_FMT_NR, 0);
    CalcInputs.BatchRun = true;
    EXPECT_EQ(Intern_BerechneHalterung(nullptr, nullptr, 1, 0, false, false, 101), 7);
    EXPECT_EQ(KFields.K_FMT_NR, 2881);
    CalcInputs.BatchRun = false;
}

TEST_F(CalculationDriver, TheMinimumWidthIsProposedAndTheListStaysBuilt)
{
    KFields.K_BREITE = 120.0;
    steps.BuildDimensionChain = [] {
        KFields.K_Z_MASS = 100;
        Chain.MinimumWidth = 20;
    };
    // 120 = 100 + 20: wide enough.
    EXPECT_EQ(Calculate(), 0);
    EXPECT_TRUE(Calc.CorrectionField.isEmpty());

    steps.BuildDimensionChain = [] {
        KFields.K_Z_MASS = 100;
        Chain.MinimumWidth = 21;
    };
    // 100 + 21 = 121 is one more than the given 120. Besides failing, the driver names the field
    // and the smallest width that fits, so that the caller can offer the correction.
    EXPECT_EQ(Calculate(), 7);
    EXPECT_EQ(Calc.CorrectionField, QStringLiteral("Width"));
    EXPECT_EQ(Calc.CorrectionValue, 121.0L);

    // Not given (-1): no check.
    steps.BuildDimensionChain = [] { Chain.MinimumWidth = 500; };
    // The runs before left 100 here, and the new script no longer writes the field. Without this
    // line the minimum of 500 would be checked against the width of 120 and the run would fail.
    KFields.K_Z_MASS = -1;
    EXPECT_EQ(Calculate(), 0);
}

TEST_F(CalculationDriver, ABatchNoteThenASlidePlateNoteGivesTwoWithTheNoteNumberKept)
{
    Name = QStringLiteral("SXHRSSXH");
    KFields.K_PTFE_KZ = true;
    steps.BuildSupportParts = [] {
        // A message left together with ReadStatus 0 is a note and not a failure: the run goes on
        // to its end and gives result 2.
        SetCalcMessage(calcmsg::WeldOnBracketAngle);
        ReadStatus = 0;
    };

    EXPECT_EQ(Calculate(true), 2);
    // The minus sign marks 2606 as a note. The text is already that of the slide plate note, so
    // number and text come from different notes.
    EXPECT_EQ(KFields.K_FMT_NR, -2606);
    EXPECT_EQ(LastMessageText,
              QStringLiteral("The range of use for PTFE-Slide plates: -35\u00B0C (-31\u00B0F) to 180\u00B0C (356\u00B0F)."
                             "\r\nOut of range a check is required!\r\nThe use of PTFE-Slide plates require a stainless "
                             "steel plate for base clamps."));

    // The higher range and an oversize clamp base; interactively the note
    // stays pending for the drawing window.
    KFields.K_FH_GLPT_ZHL = 2;
    steps.BuildSupportParts = [] {
        SetCalcMessage(calcmsg::WeldOnBracketAngle);
        // A retry count above 0 tells the driver that the clamp base came out larger than needed,
        // which adds the last sentence to the note. The value 2 set above is what moves the upper
        // limit from 180 to 350 degrees.
        Calc.PtfeRetryCount = 1;
        ReadStatus = 0;
    };
    EXPECT_EQ(Calculate(), 2);
    EXPECT_EQ(KFields.K_FMT_NR, 0);
    EXPECT_TRUE(LastMessageText.contains(QStringLiteral("to 350\u00B0C (662\u00B0F).")));
    EXPECT_TRUE(LastMessageText.endsWith(
        QStringLiteral("\rDue to the construction the size of the selected base clamp is greater as required!")));
    EXPECT_EQ(CalcMessage.NR, 2606);
}

TEST_F(CalculationDriver, BothNotesLeaveOnlyTheConnectingPlateNote)
{
    Name = QStringLiteral("SXHRSSXH");
    KFields.K_PTFE_KZ = true;
    steps.BuildSupportParts = [] {
        // Slide plates are switched on as well, so both notes are due; the expected text shows
        // that the one set here replaces the other instead of being appended.
        Calc.ConnectingPlateNote = true;
        ReadStatus = 0;
    };
    EXPECT_EQ(Calculate(), 2);
    EXPECT_EQ(LastMessageText, QStringLiteral("NOTE: For hangers with connecting plates, the input dimension \"D1\" "
                                              "does reflect top of the can.\rRefer to the detailed dimensional drawing!"));
    // Letters 'S' and 'R' at 1 and 4: no hydro-test check.
    KFields.K_HYDTEST_KZ = true;
    // The result does not matter here, only that the hydro step was not called although the flag
    // is set. With 'A' as letter 4 the same flag does lead to the check, as the table of exits
    // shows.
    Calculate();
    EXPECT_EQ(Count("hydro"), 0);
}

TEST_F(CalculationDriver, TheLoadGroupRuleRaisesOnceAskedAndStopsAtTwentyTwo)
{
    // A preselected hanger on a rigid connection (letter 8 'S'): the check
    // of the rod angles after the builder leaves status 2, which the rule
    // answers by raising the load groups and building again.
    Name = QStringLiteral("SXHXSSXS");
    steps.ReadConfiguration = [this](int) {
        SetConfigurationName(Name);
        KFields.K_VGB_KZ = true;
    };
    steps.CheckRodAngles = [this] {
        Trace.push_back("angles");
        // The offset counter tells the two calls of a pass apart. It is not yet 1 before the load
        // groups are chosen, so the first check passes, and it is 1 after the builder, where the
        // status 2 is wanted.
        ReadStatus = Calc.OffsetCounterH == 1.0 ? 2 : 0;
    };
    steps.DetermineRigidSupportLoadGroups = [this] {
        Trace.push_back("rigid");
        // Each run starts from 21 and 20 again because the script writes them whenever the load
        // groups are determined. 21 is one below the limit, so a single raise reaches it.
        Calc.SizeCode2 = 21;
        Calc.SizeCode3 = 20;
        ReadStatus = 0;
    };

    // No: result 8; CalculateSupport shows its box.
    messages.Answer(mrNo);
    {
        // CalculateSupport is called here instead of the fixture's Calculate because the error box
        // for result 8 belongs to it. The scripts therefore have to be installed by hand, for this
        // block.
        TScopedCalculationSteps scoped(steps);
        EXPECT_EQ(CalculateSupport(&form, &panel, 0, 0, true, 101), 8);
    }
    ASSERT_EQ(messages.Requests().size(), 2u);
    EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("Lastgruppe der Halterung um 1 erhöhen ?"));
    EXPECT_EQ(messages.Requests()[1].text, QStringLiteral("Unknown error occured during part selection process !"));
    EXPECT_EQ(messages.Requests()[1].type, mtError);
    EXPECT_EQ(Calc.SizeCode2, 21);
    EXPECT_EQ(KFields.K_FMT_NR, 0);
    EXPECT_EQ(ReadStatus, 0);

    // Yes: 21 -> 22 and back to the builder (not a new pass); at 22 the rule stops.
    messages.Clear();
    // One answer is enough: after the raise to 22 the check fails again, but the rule stops at the
    // limit without asking a second time.
    messages.Answer(mrYes);
    EXPECT_EQ(Calculate(), 8);
    EXPECT_EQ(Calc.SizeCode2, 22);
    EXPECT_EQ(Calc.SizeCode3, 21);
    EXPECT_EQ(Count("rigid"), 1);
    EXPECT_EQ(Count("builder"), 2);
    EXPECT_EQ(Count("chain"), 0);
    EXPECT_EQ(messages.Requests().size(), 1u);

    // A batch run raises unasked and numbers the stop.
    messages.Clear();
    EXPECT_EQ(Calculate(true), 8);
    EXPECT_EQ(messages.Requests().size(), 0u);
    EXPECT_EQ(Calc.SizeCode2, 22);
    EXPECT_EQ(KFields.K_FMT_NR, 2885);
    EXPECT_EQ(LastMessageText, QStringLiteral("Unknown error occured during part selection process !"));
}

TEST_F(CalculationDriver, AWeldOnBracketWarningInARepeatedPassFailsButTheRunGoesOn)
{
    steps.CheckRodAngles = [this] {
        Trace.push_back("angles");
        // The first pass finds nothing, and the warning appears once the pass is repeated. Status
        // 8 makes the result 7 and keeps the message, yet the chain is still built, unlike status
        // 6 from the same step, which stops the run.
        if (Calc.LoadPassRepeated) {
            SetCalcMessage(calcmsg::WeldOnBracketAngle);
            ReadStatus = 8;
        }
    };
    EXPECT_EQ(Calculate(), 7);
    EXPECT_EQ(KFields.K_FMT_NR, 2606);
    EXPECT_TRUE(LastMessageText.startsWith(QStringLiteral("The permissible angular displacement of 6")));
    EXPECT_EQ(Count("chain"), 1);
}

TEST_F(CalculationDriver, AFailedPreselectionIsDroppedToAutomatic)
{
    PreselectConstantHanger();
    steps.SelectConstantHangerRange = [] { FailWith(calcmsg::ConstantLoadOutsideRange); };

    EXPECT_EQ(Calculate(), 7);
    EXPECT_EQ(KFields.K_FMT_NR, 2815);
    EXPECT_FALSE(KFields.K_VGB_KZ);
    EXPECT_EQ(panel.Text, QStringLiteral("AUTO"));
    // A type that fails at once is refused for good: the flag, part number and key are reset, and
    // the panel is told once, so that the caller does not offer it again.
    EXPECT_EQ(panel.Dropped, 1) << "the caller drops the type too";
    EXPECT_EQ(CalcInputs.PreselectedHangerPartNo, QStringLiteral("000000"));
    EXPECT_EQ(CalcInputs.PreselectedHangerKey, 0);

    // It passes first, then fails with the own weight.
    panel.Text.clear();
    // The first run replaced the part number with "000000". It is entered again because the
    // expected message quotes it.
    CalcInputs.PreselectedHangerPartNo = QStringLiteral("161220");
    int calls = 0;
    steps.SelectConstantHangerRange = [&calls] {
        // Call one is the pass without the built weight, call two the pass with it. A failure in
        // the second is put down to the dead weight in the message, and the panel does not change
        // to "AUTO".
        if (++calls == 2)
            FailWith(calcmsg::ConstantLoadOutsideRange);
        else
            ReadStatus = 0;
    };
    EXPECT_EQ(Calculate(), 7);
    EXPECT_EQ(LastMessageText, QStringLiteral("Pre selected type: 161220\rOutside of load range of constant hanger\r"
                                              "Problem was probably caused by dead weight"));
    EXPECT_EQ(KFields.K_FMT_NR, 2815);
    EXPECT_FALSE(KFields.K_VGB_KZ);
    EXPECT_TRUE(panel.Text.isEmpty());
    EXPECT_NE(std::find(form.Events.begin(), form.Events.end(), "release preset"), form.Events.end());
}

// A build the selection stops (a height it proposes to correct) shows
// "AUTO" for the run, but the type the user chose was not refused: the
// caller keeps it, so that the corrected input is designed with it.
TEST_F(CalculationDriver, ABuildStoppedForACorrectionKeepsTheCallersPreselection)
{
    PreselectConstantHanger();
    steps.SelectConstantHangerRange = [] { ReadStatus = 0; };
    steps.BuildSupportParts = [] {
        Calc.CorrectionField = QStringLiteral("DimEdit_1");
        Calc.CorrectionValue = 2400;
        SetCalcMessage(calcmsg::HeadroomTooGreat);
        ReadStatus = 6;
    };
    EXPECT_EQ(Calculate(), 5);
    EXPECT_EQ(KFields.K_FMT_NR, 9099);
    EXPECT_EQ(panel.Text, QStringLiteral("AUTO"));
    EXPECT_EQ(panel.Dropped, 0);
    // The driver replaces the builder's message with 9099 but must leave the proposed correction
    // alone, since the caller needs the field to fill in the new height.
    EXPECT_EQ(Calc.CorrectionField, QStringLiteral("DimEdit_1"));
}

TEST_F(CalculationDriver, TheSelectionFollowsTheLetters)
{
    // Neighbouring names show which letter decides. CXHASSAH and SXHASSAH differ in letter 1
    // alone, so 'C' there outranks the 'H' at the end. SXHGSSAS and SXHASSAS differ in letter 4,
    // where 'G' leads to the reduced groups. SXHASSAH and SXHASSAS differ in letter 8: 'H' selects
    // a hanger, 'S' a rigid support.
    const std::pair<const char *, const char *> routes[] = {
        {"CXHASSAH", "cold"}, {"GXHYSSXS", "dynamic"}, {"SXHGSSAS", "reduced"}, {"SXHASSAH", "hanger"},
        {"SXHASSAS", "rigid"}};
    for (const auto &[name, step] : routes) {
        SCOPED_TRACE(name);
        Name = QString::fromLatin1(name);
        EXPECT_EQ(Calculate(), 0);
        // At least once and not an exact count, because the number of passes depends on the route.
        EXPECT_GE(Count(step), 1);
        for (const char *other : {"cold", "dynamic", "reduced", "hanger", "rigid"})
            if (std::string(other) != step) {
                EXPECT_EQ(Count(other), 0) << other;
            }
    }
}

TEST(AxisMovementTexts, TheHorizontalMovementsGoWhereTheAxesPointThem)
{
    struct Case
    {
        int axes;
        // At 0 degrees +X points north and +Y east, so 5 goes to N and -3.5, without its sign, to
        // W. Each quarter turn moves both on clockwise: at 90, X goes to E and -Y to N. 360 equals
        // 0, and an angle between the quarters, such as 45, leaves "0" in all four.
        const char *n, *e, *s, *w;
    };
    // K_WEG_X 5, K_WEG_Y -3.5.
    const Case cases[] = {{0, "5", "0", "0", "3.5"},   {360, "5", "0", "0", "3.5"}, {90, "3.5", "5", "0", "0"},
                          {180, "0", "3.5", "5", "0"}, {270, "0", "0", "3.5", "5"}, {45, "0", "0", "0", "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.axes);
        ResetCalcGlobals();
        // A leftover "9" shows that the north text is written anew even where no movement goes
        // there, as at 180 degrees.
        MoveStr2Chars(KFields.K_KOOR_MOV_N, QStringLiteral("9"));
        KFields.K_KOORAXES_DEF = static_cast<std::int16_t>(c.axes);
        KFields.K_WEG_X = 5.0;
        KFields.K_WEG_Y = -3.5;
        SetAxisMovementTexts();
        EXPECT_EQ(CharsText(KFields.K_KOOR_MOV_N).trimmed(), QString::fromLatin1(c.n));
        EXPECT_EQ(CharsText(KFields.K_KOOR_MOV_E).trimmed(), QString::fromLatin1(c.e));
        EXPECT_EQ(CharsText(KFields.K_KOOR_MOV_S).trimmed(), QString::fromLatin1(c.s));
        EXPECT_EQ(CharsText(KFields.K_KOOR_MOV_W).trimmed(), QString::fromLatin1(c.w));
    }
    // A movement of 0 goes to the opposite direction as "0".
    ResetCalcGlobals();
    KFields.K_WEG_X = 0.0;
    KFields.K_WEG_Y = 12.25;
    SetAxisMovementTexts();
    EXPECT_EQ(CharsText(KFields.K_KOOR_MOV_E).trimmed(), QStringLiteral("12.25"));
    EXPECT_EQ(CharsText(KFields.K_KOOR_MOV_S).trimmed(), QStringLiteral("0"));
    ResetCalcGlobals();
}

TEST(UBoltMaterial, StateByIndexAndCatalogue)
{
    // Index 2 is no choice: the state stays.
    const std::tuple<int, bool, int> cases[] = {{0, false, 1}, {0, true, 2}, {1, false, 3}, {1, true, 4}, {2, false, 4}};
    CalcInputs.UBoltMaterialState = 3;
    for (const auto &[index, imperial, state] : cases) {
        KFields.K_KATA_KZ = imperial;
        SetUBoltMaterialState(index);
        EXPECT_EQ(CalcInputs.UBoltMaterialState, state) << index << imperial;
    }
    ResetCalcGlobals();
}

TEST_F(CalculationDriver, TheWaitWindowStandsOverTheCallingWindowWhileTheCalculationRuns)
{
    QWidget caller;
    caller.setGeometry(100, 100, 800, 600);
    caller.show();
    QLabel status;
    TCalculationFormWindow window(&caller);
    TCalculationStatusLabel statusPanel(&status);
    bool shownDuringBuild = false;
    QPoint centre;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    steps.BuildSupportParts = [&] {
        // Window and cursor exist only while the calculation runs, so the script stores what it
        // sees and the checks follow after the return, when both must be gone again.
        shownDuringBuild = window.WaitWindow() && window.WaitWindow()->isVisible();
        if (window.WaitWindow())
            centre = window.WaitWindow()->frameGeometry().center();
        if (const QCursor *override = QGuiApplication::overrideCursor())
            cursor = override->shape();
        // Stopping the builder gives result 5, which CalculateSupport returns without a message
        // box.
        SetCalcMessage(calcmsg::HeadroomTooGreat);
        ReadStatus = 6;
    };
    {
        TScopedCalculationSteps scoped(steps);
        EXPECT_EQ(CalculateSupport(&window, &statusPanel, 0, 0, true, 101), 5);
    }
    EXPECT_TRUE(shownDuringBuild);
    // Centred up to the frame the window manager adds.
    EXPECT_LE((centre - caller.frameGeometry().center()).manhattanLength(), 10);
    EXPECT_EQ(cursor, Qt::WaitCursor);
    EXPECT_EQ(window.WaitWindow(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(status.text(), QStringLiteral("AUTO"));
    EXPECT_EQ(KFields.K_FMT_NR, 9099);
    // Result 5 shows no box.
    EXPECT_TRUE(messages.Requests().empty());

    TFWarten wait;
    EXPECT_EQ(wait.windowTitle(), QStringLiteral("ZAPRA"));
    EXPECT_EQ(wait.StaticText2->text(), QStringLiteral("Calculation in progress"));
}

namespace {

/// Dark pixels of the first page of `pdf` (rendered at 40 dpi) in the
/// page's upper left quarter and in the rest.
std::pair<int, int> DarkPixelsOfPrintedPage(const QString &pdf)
{
    const QString stem = pdf + QStringLiteral("-page");
    // Needs the pdftoppm tool on the path. With -singlefile it adds ".png" to the given stem
    // without a page number, which is the name read below. If no picture is written, the image is
    // null with size 0, the loops do nothing and both counts stay 0.
    const ProcessResult run = runProcess(QStringLiteral("pdftoppm"),
                                         {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                                          QStringLiteral("-singlefile"), pdf, stem});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage page(stem + QStringLiteral(".png"));
    std::pair<int, int> dark{0, 0};
    // A pixel counts as dark below grey 128. The conditional picks which of the two counters is
    // raised: the first if the pixel lies in both the left and the upper half, otherwise the
    // second.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ++(x < page.width() / 2 && y < page.height() / 2 ? dark.first : dark.second);
    return dark;
}

TEST(CalculationWaitWindow, F10PrintsTheWindowsImage)
{
    QTemporaryDir folder;
    // The printer chosen stands for the dialog: a PDF file, or a user who
    // cancels.
    QString file;
    bool cancel = false;
    int asked = 0;
    // The chooser is global and this one refers to local variables of the test, so the previous
    // one is kept here and has to be put back before the test ends.
    const TWindowImagePrinterChooser before =
        SetWindowImagePrinterChooser([&](QPrinter &printer, QWidget *) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return !cancel;
        });
    TFWarten wait;
    wait.show();
    QCoreApplication::processEvents();

    // Other keys print nothing; a cancelled printer dialog neither.
    file = folder.filePath(QStringLiteral("none.pdf"));
    QTest::keyClick(&wait, Qt::Key_F9);
    // F10 with Shift must not print either; the chooser is not asked, so the key is turned away
    // before any printer is set up.
    QTest::keyClick(&wait, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(asked, 0);
    cancel = true;
    QTest::keyClick(&wait, Qt::Key_F10);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFileInfo::exists(file));

    // F10: the image of the window on the page, in its upper left quarter.
    cancel = false;
    file = folder.filePath(QStringLiteral("wait.pdf"));
    QTest::keyClick(&wait, Qt::Key_F10);
    // Put back before the checks, because a failing ASSERT_TRUE leaves the test at once and would
    // keep a chooser that refers to dead variables.
    SetWindowImagePrinterChooser(before);
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(QFileInfo::exists(file));
    const auto [upperLeft, rest] = DarkPixelsOfPrintedPage(file);
    EXPECT_GT(upperLeft, 20) << "the text of the window";
    EXPECT_EQ(rest, 0);
}

} // namespace

// The note of a design that does not reach its height goes into the first
// empty info line; a note an earlier design left there makes room for the
// new one (or goes), and the user's own lines stay.
TEST(HeightNoteInInfoLines, TheFirstEmptyLineTakesTheNoteInPlaceOfAnEarlierOne)
{
    const QString base = QStringLiteral("Additional base of 2460 mm required!");
    const QString headroom = QStringLiteral("Minimum headroom dimension of 528 mm necessary!");
    const struct
    {
        const char *what;
        QString before[3];
        QString note;
        QString after[3];
    } cases[] = {
        {"a new support", {}, base, {base, QString(), QString()}},
        {"after the user's line", {QStringLiteral("Pipe rack 4")}, base, {QStringLiteral("Pipe rack 4"), base, QString()}},
        {"in place of an earlier note", {headroom, QStringLiteral("Pipe rack 4")}, base,
         {base, QStringLiteral("Pipe rack 4"), QString()}},
        {"an earlier note goes when none is left",
         {QStringLiteral("Pipe rack 4"), QStringLiteral("Additional base of 100 mm required!")}, QString(),
         {QStringLiteral("Pipe rack 4"), QString(), QString()}},
        {"only its first line", {}, base + QStringLiteral("\r\nCheck options."), {base, QString(), QString()}},
        {"three lines of the user's: none", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, base,
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"a user's text about a base is not a note", {QStringLiteral("Additional base by others")}, QString(),
         {QStringLiteral("Additional base by others"), QString(), QString()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        KFields.K_INFO1 = c.before[0];
        KFields.K_INFO2 = c.before[1];
        KFields.K_INFO3 = c.before[2];
        KeepHeightNoteInInfoLines(c.note);
        EXPECT_EQ(KFields.K_INFO1, c.after[0]);
        EXPECT_EQ(KFields.K_INFO2, c.after[1]);
        EXPECT_EQ(KFields.K_INFO3, c.after[2]);
    }
    // The info lines are global and would carry the last row's text into later tests.
    KFields.K_INFO1.clear();
    KFields.K_INFO2.clear();
    KFields.K_INFO3.clear();
}
