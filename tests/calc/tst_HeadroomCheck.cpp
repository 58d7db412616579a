// Headroom and rod-angle checks.

#include "CalcTestSupport.h"

#include "calc/uHeadroomCheck.h"

#include <array>
#include <cmath>
#include <numbers>

using namespace zapra::test;

namespace {

// Checks how headroom, level distances, rod angles and effective travel are calculated. The
// fixture tests fill the globals KFields and Calc, call CheckHeadroom or CheckRodAngles without
// arguments, and read the outcome from the same globals and from ReadStatus and CalcMessage.
// Because that state outlives a call, loops over cases reset or overwrite it before the next case,
// except where carried-over state is what is being tested. InteractiveMessages decides whether a
// question goes to the recorded message requests or just leaves its text in LastMessageText.
// OffsetAngle is tested separately as a pure function.
constexpr double Degree = std::numbers::pi / 180.0;

// One level input together with its expected result. Values left out of an initializer are zero,
// so SetLevels also writes zeros for the unused levels.
struct TLevels
{
    const char *name;
    // Selects the set of fields that receives the values: true for distances from the top
    // (K_HM_D_*), false for elevations (K_HM_Q_*).
    bool distances;
    // Goes into K_H_ZHL as it stands and need not match the number of values given; the cases use
    // 9 and -1 on purpose.
    int count;
    std::array<double, 6> values;
    int headroom;
    // Entry 0 is compared with Calc.LevelDistance[1], because the level table is read from index
    // 1.
    std::array<int, 5> levelDistances;
};

// Writes one set of six fields and leaves the other as it was, so a caller that switches between
// elevations and distances has to reset KFields first.
void SetLevels(const TLevels &c)
{
    SetConfigurationName(QString::fromLatin1(c.name));
    KFields.K_ST_E_6 = c.distances;
    KFields.K_H_ZHL = static_cast<std::int16_t>(c.count);
    double *q[] = {&KFields.K_HM_Q_1, &KFields.K_HM_Q_2, &KFields.K_HM_Q_3,
                   &KFields.K_HM_Q_4, &KFields.K_HM_Q_5, &KFields.K_HM_Q_6};
    double *d[] = {&KFields.K_HM_D_1, &KFields.K_HM_D_2, &KFields.K_HM_D_3,
                   &KFields.K_HM_D_4, &KFields.K_HM_D_5, &KFields.K_HM_D_6};
    for (int i = 0; i < 6; ++i)
        *(c.distances ? d : q)[i] = c.values[static_cast<std::size_t>(i)];
}

/// A rod of `rodHeight` (no rigid parts in its line) with the angle check on.
void SetRod(double rodHeight, double permittedAngle)
{
    // Sets the configuration name as well, so a test that needs another one has to call
    // SetConfigurationName after SetRod.
    SetConfigurationName(QStringLiteral("SXHASSAH"));
    KFields.K_HOEHE_GES = static_cast<std::int32_t>(rodHeight);
    KFields.K_WINKEL_KZ = true;
    KFields.K_WINKEL = permittedAngle;
}

} // namespace

TEST_F(CalcTest, HeadroomAndLevelDistancesFromElevationsOrDistances)
{
    // Elevations are subtracted from each other. With two top points 5000 and 4800 over 3000, the
    // rods get 2000 and 1800 and the headroom is 5000 - 3000 = 2000. Truncation comes after the
    // subtraction: 9000 - 7000.5 = 1999.5 gives 1999, and for distances 200 - 100.7 = 99.3 gives
    // 99. A count of 9 gives the same result as 6.
    const TLevels cases[] = {
        {"SXHASSAH", false, 3, {5000, 3000, 1000}, 4000, {2000, 2000, 0, 0, 0}},
        // Two top points: the higher one counts, each rod from its own top.
        {"SXHADSAH", false, 3, {5000, 4800, 3000}, 2000, {2000, 1800, 0, 0, 0}},
        {"SXHADSAH", false, 3, {4800, 5000, 3000}, 2000, {1800, 2000, 0, 0, 0}},
        {"SXHADSAH", false, 5, {5000, 4800, 3000, 2500, 1000}, 4000, {2000, 1800, 500, 1500, 0}},
        // Six elevations give five distances, each truncated.
        {"SXHASSAH", false, 6, {10000, 9000, 7000.5, 4000, 2000, 0}, 10000, {1000, 1999, 3000, 2000, 2000}},
        {"SXHASSAH", false, 9, {10000, 9000, 7000.5, 4000, 2000, 0}, 10000, {1000, 1999, 3000, 2000, 2000}},
        // Distances from the top: the last is the headroom.
        {"SXHASSAH", true, 3, {1000, 2500, 4000}, 4000, {1000, 1500, 1500, 0, 0}},
        {"SXHASSAH", true, 5, {100.7, 200, 300, 400, 500.9}, 500, {100, 99, 100, 100, 100}},
        {"SXHADSAH", true, 4, {1200, 1200, 2000, 3500}, 3500, {1200, 1200, 800, 1500, 0}},
    };
    for (const TLevels &c : cases) {
        // Calc is not reset here, so the expected zeros after a six-level case also show that
        // CheckHeadroom clears level distances left by the previous calculation.
        KFields = TKFields();
        // Nonzero presets for the three results of the rod-angle step, so that the zeros expected
        // below prove they were cleared.
        KFields.K_WEG_EFF = 12.0;
        KFields.K_WKL_ZHL_X = 1;
        KFields.K_WKL_ZHL_Y = 1;
        SetLevels(c);
        CheckHeadroom();
        EXPECT_EQ(ReadStatus, 0) << c.name << " " << c.count;
        EXPECT_EQ(KFields.K_HOEHE_GES, c.headroom) << c.name << " " << c.count;
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(Calc.LevelDistance[k], c.levelDistances[static_cast<std::size_t>(k - 1)])
                << c.name << " " << c.count << " level " << k;
        EXPECT_EQ(KFields.K_WEG_EFF, 0.0);
        EXPECT_EQ(KFields.K_WKL_ZHL_X, 0);
        EXPECT_EQ(KFields.K_WKL_ZHL_Y, 0);
    }
}

TEST_F(CalcTest, HeadroomWithoutLevelsIsLeftAlone)
{
    KFields.K_HOEHE_GES = 777;
    Calc.LevelDistance[2] = 5;
    // With levels entered, 777 - 5000 < 0 would be refused; status 0 shows that the travel is not
    // compared when there are none.
    KFields.K_WEG_Z = -5000.0;
    CheckHeadroom();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(KFields.K_HOEHE_GES, 777);
    EXPECT_EQ(Calc.LevelDistance[2], 0);
}

TEST_F(CalcTest, HeadroomMustExceedTheTravel)
{
    struct Case
    {
        double travel;
        // Reverses the sign with which the travel is added to the headroom: +600 passes normally
        // (500 + 600) but is refused when installed cold (500 - 600).
        bool coldInstalled;
        int status;
    };
    // Headroom 500: 500 + (-600) < 0 refuses; installed cold, 500 - (-600) passes.
    const Case cases[] = {{-600, false, 1}, {-600, true, 0}, {-500, false, 0}, {600, true, 1}, {600, false, 0}};
    // The travel of -500 is the boundary: 500 - 500 = 0 still passes, as a negative sum is what
    // gets refused.
    for (const Case &c : cases) {
        ClearTxtFmt(CalcMessage);
        SetLevels({"SXHASSAH", false, 2, {1500, 1000}, 500, {}});
        KFields.K_WEG_Z = c.travel;
        KFields.K_EINBAU_KZ = c.coldInstalled;
        CheckHeadroom();
        EXPECT_EQ(ReadStatus, c.status) << c.travel << " " << c.coldInstalled;
        // The headroom 1500 - 1000 = 500 is stored even when the travel check then refuses the
        // input.
        EXPECT_EQ(KFields.K_HOEHE_GES, 500);
        if (c.status == 1) {
            EXPECT_EQ(CalcMessage.NR, 2615);
            EXPECT_EQ(CalcMessage.Msg, QStringLiteral("Wrong input! Headroom dimension has to be greater than travel!"));
        }
    }
}

TEST_F(CalcTest, LevelInputsThatDoNotFitTheLevelTableAreRefused)
{
    struct Case
    {
        TLevels levels;
        int message;
    };
    // Distances give one level distance per value, so six of them exceed the five places, while
    // six elevations give five differences and fit. A negative count has its own message, 2850.
    const Case cases[] = {
        {{"SXHADSAH", true, 6, {1000, 1000, 2000, 3000, 4000, 5000}, 0, {}}, 2851},
        {{"SXHASSAH", true, 6, {1000, 1500, 2000, 3000, 4000, 5000}, 0, {}}, 2851},
        {{"SXHASSAH", false, -1, {1000, 0}, 0, {}}, 2850},
    };
    for (const Case &c : cases) {
        // A recognisable preset: input refused for its level count has to leave the old headroom
        // in place, unlike a refusal for the travel.
        KFields.K_HOEHE_GES = 321;
        ClearTxtFmt(CalcMessage);
        SetLevels(c.levels);
        EXPECT_NO_THROW(CheckHeadroom());
        EXPECT_EQ(ReadStatus, 1);
        EXPECT_EQ(CalcMessage.NR, c.message);
        EXPECT_FALSE(CalcMessage.Msg.isEmpty());
        EXPECT_EQ(KFields.K_HOEHE_GES, 321);
    }
}

TEST(CalcSeries, TheOffsetAngleSeriesStaysWithinAThousandthOfADegreeOfTheArcsine)
{
    // Covers 0 to 0.3 rad, about 17.2°. At that end 180 / 3.1415 instead of 180 / pi already adds
    // about 0.0005°, half of the tolerance.
    for (int i = 0; i <= 300; ++i) {
        const double angle = i / 1000.0; // radians
        for (double rod : {350.0, 1000.0, 4321.0}) {
            const double offset = rod * std::sin(angle);
            EXPECT_NEAR(OffsetAngle(offset, rod), angle / Degree, 0.001) << angle << " rad on " << rod;
            // The sign of the offset has to carry through to the angle.
            EXPECT_NEAR(OffsetAngle(-offset, rod), -angle / Degree, 0.001);
        }
    }
    // The constants as the program has always had them: 3.1415, not pi.
    EXPECT_DOUBLE_EQ(OffsetAngle(105.0, 1000.0), 0.105 * (1 + 0.011025 * (0.16667 + 0.011025 * (0.075 + 0.029762 * 0.011025)))
                                                     * 180 / 3.1415);
}

TEST_F(CalcTest, AnOffsetJustAboveThePermittedAngleIsHalvedOnceAndAccepted)
{
    SetRod(1000.0, 4.0);
    // An offset of about 70.6 mm. Half of it gives roughly 2.03°, well below the permitted 4°, so
    // no question arises.
    KFields.K_WEG_X = 1000.0 * std::sin(4.05 * Degree);
    InteractiveMessages = false;
    ReadStatus = 0;
    CheckRodAngles();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(KFields.K_WKL_ZHL_X, 1);
    EXPECT_EQ(KFields.K_WKL_ZHL_Y, 0);
    EXPECT_DOUBLE_EQ(KFields.K_WEG_X_N, KFields.K_WEG_X / 2);
    EXPECT_EQ(KFields.K_WEG_Y_N, 0.0);
    // The tolerance is needed because halving the offset halves the sine, not exactly the angle.
    EXPECT_NEAR(Calc.AngleH, 4.05 / 2, 0.01);
    EXPECT_DOUBLE_EQ(Calc.RodLengthAtAngle, 1000.0);
    // First halving in the calculation: counted, nothing said.
    EXPECT_EQ(Calc.OffsetCounterH, 1.0);
    EXPECT_TRUE(LastMessageText.isEmpty());
    EXPECT_TRUE(messages.Requests().empty());
    EXPECT_NEAR(KFields.K_WEG_EFF, std::hypot(1000.0, KFields.K_WEG_X / 2) - 1000.0, 1e-9);
}

TEST_F(CalcTest, TheSplitOffsetNoteIsShownOnceFromTheSecondHalving)
{
    SetRod(1000.0, 4.0);
    KFields.K_KRZ_BEZ_H = QStringLiteral("X-axis");
    KFields.K_WEG_X = 1000.0 * std::sin(5.0 * Degree);
    // The globals are deliberately not reset between passes, since the halving counter has to
    // carry over: pass 1 only counts, pass 2 shows the note and pass 3 finds it already shown.
    // K_WEG_X keeps the full offset, so every pass starts again from 5°.
    for (int pass = 1; pass <= 3; ++pass) {
        ReadStatus = 0;
        CheckRodAngles();
        EXPECT_EQ(ReadStatus, 0);
        EXPECT_EQ(KFields.K_WKL_ZHL_X, 1) << "each pass halves anew";
    }
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text,
              QStringLiteral("Weg-Horizontal (X-axis)\rRequired offset dimension too large!\r\nSplit offset ..."));
    EXPECT_TRUE(Calc.OffsetNoteShownH);
    EXPECT_FALSE(Calc.OffsetNoteShownL);
}

TEST_F(CalcTest, StopsOfTheRodAngleCheck)
{
    struct Case
    {
        const char *name;
        int headroom;
        // Lengths taken off the headroom to leave the rod: 500 - 200 - 250 - 50 = 0, or 0.05 mm
        // with 49.95. Both count as no rod.
        double topE, bodyE, bottomE;
        double travel;
        double offset;
        double permitted;
        int status;
        int message;
    };
    // The travel of -1000 uses up the whole 1000 mm rod in the other condition. In the fourth case
    // 7° is refused although 10° is permitted, because 6° applies at the bracket; in the last,
    // 5.9° is above the permitted 4° but within 6°, so it is halved to about 2.95° and passes.
    const Case cases[] = {
        {"SXHASSAH", 500, 200, 250, 50, 0, 10, 4, 6, 2845},             // no rod left
        {"SXHASSAH", 500, 200, 250, 49.95, 0, 10, 4, 6, 2845},         // 0.05 mm
        {"SXHASSAH", 1000, 0, 0, 0, -1000, 10, 4, 6, 2717},            // rod length 0 in the other condition
        {"SXHYSSAH", 1000, 0, 0, 0, 0, 1000 * std::sin(7 * Degree), 10, 8, 2606}, // weld-on bracket
        {"SXHFSSAH", 1000, 0, 0, 0, 0, 1000 * std::sin(5.9 * Degree), 4, 0, 0},   // within 6: halved
    };
    for (const Case &c : cases) {
        // Clears the connection lengths, the message and the status of the previous case, which
        // would otherwise affect this one.
        ResetCalcGlobals();
        SetRod(c.headroom, c.permitted);
        SetConfigurationName(QString::fromLatin1(c.name));
        Calc.TopConnectionE = c.topE;
        Calc.HangerBodyE = c.bodyE;
        Calc.BottomPartE = c.bottomE;
        KFields.K_WEG_Z = c.travel;
        KFields.K_WEG_X = c.offset;
        InteractiveMessages = false;
        CheckRodAngles();
        EXPECT_EQ(ReadStatus, c.status) << c.name << " " << c.offset;
        EXPECT_EQ(CalcMessage.NR, c.message) << c.name;
    }
    // At the weld-on bracket the offset is not halved and the check goes on.
    ResetCalcGlobals();
    SetRod(1000.0, 10.0);
    SetConfigurationName(QStringLiteral("SXHGSSAH"));
    KFields.K_WEG_X = 1000 * std::sin(7 * Degree);
    CheckRodAngles();
    EXPECT_EQ(ReadStatus, 8);
    EXPECT_EQ(KFields.K_WKL_ZHL_X, 0);
    EXPECT_DOUBLE_EQ(KFields.K_WEG_X_N, KFields.K_WEG_X);
    // Status 8 does not end the calculation: the effective travel is still worked out from the
    // full offset, here about 7.4 mm.
    EXPECT_NEAR(KFields.K_WEG_EFF, std::hypot(1000.0, KFields.K_WEG_X) - 1000.0, 1e-9);
    EXPECT_TRUE(CalcMessage.Msg.startsWith(QStringLiteral("The permissible angular displacement of 6\u00B0")));
}

TEST_F(CalcTest, ABatchRunCancelsOnTheHorizontalOffsetAndGoesOnWithTheLateral)
{
    // Installed cold with 100 mm travel: the offsets are measured on a 900 mm
    // rod, the vertical angle on the 1000 mm rod, so only the offset
    // questions are asked.
    const double offset = 2 * 900.0 * std::sin(4.2 * Degree);
    struct Case
    {
        bool horizontal;
        int status;
        const char *question;
    };
    // The offset is about 131.8 mm, or 8.4° on 900 mm. Its half is still 4.2°, above the permitted
    // 4°, which is why a question comes up instead of a silent halving. On the 1000 mm rod the
    // half gives about 3.8°, so the vertical question stays away.
    const Case cases[] = {{true, 6, "(8.4\u00B0) (H)-offset angle too large! Redesign?"},
                          {false, 0, "(8.4\u00B0) (L)-offset angle too large! Redesign?"}};
    for (const Case &c : cases) {
        ResetCalcGlobals();
        messages.Clear();
        SetRod(1000.0, 4.0);
        KFields.K_EINBAU_KZ = true;
        KFields.K_WEG_Z = 100.0;
        (c.horizontal ? KFields.K_WEG_X : KFields.K_WEG_Y) = offset;
        InteractiveMessages = false;
        CheckRodAngles();
        EXPECT_EQ(ReadStatus, c.status);
        // Without a dialog the question text is still kept, so a batch run can report what it
        // decided on.
        EXPECT_EQ(LastMessageText, QString::fromUtf8(c.question));
        EXPECT_TRUE(messages.Requests().empty()) << "nothing is shown in a batch run";
        if (c.horizontal) {
            EXPECT_EQ(CalcMessage.NR, 1625);
            EXPECT_EQ(CalcMessage.Msg, QStringLiteral("Selection was canceled!"));
        } else {
            EXPECT_EQ(CalcMessage.NR, 0);
            EXPECT_EQ(KFields.K_WKL_ZHL_Y, 1);
            EXPECT_DOUBLE_EQ(KFields.K_WEG_Y_N, offset / 2);
            // Installed cold: the travel along the rod is negated.
            EXPECT_NEAR(KFields.K_WEG_EFF, -(std::hypot(1000.0 - 100.0, offset / 2) - 1000.0), 1e-9);
        }
    }
}

TEST_F(CalcTest, TheUsersAnswersDecideTheOffsetQuestions)
{
    const double offset = 2 * 900.0 * std::sin(4.2 * Degree);
    struct Case
    {
        bool horizontal;
        int answer;
        int status;
    };
    // Yes means redesign and cancels with status 6; No accepts the halved offset. Both directions
    // follow the answer here, whereas a batch run treats the horizontal question as Yes and the
    // lateral one as No.
    const Case cases[] = {{true, mrNo, 0}, {true, mrYes, 6}, {false, mrYes, 6}, {false, mrNo, 0}};
    for (const Case &c : cases) {
        ResetCalcGlobals();
        messages.Clear();
        // The answer has to be queued before CheckRodAngles runs, because the question is asked
        // inside that call.
        messages.Answer(c.answer);
        SetRod(1000.0, 4.0);
        KFields.K_EINBAU_KZ = true;
        KFields.K_WEG_Z = 100.0;
        (c.horizontal ? KFields.K_WEG_X : KFields.K_WEG_Y) = offset;
        CheckRodAngles();
        EXPECT_EQ(ReadStatus, c.status) << c.horizontal << " " << c.answer;
        ASSERT_EQ(messages.Requests().size(), 1u);
        EXPECT_EQ(messages.Requests()[0].type, mtWarning);
        // A cancelled check leaves the resulting offset at 0; the half is stored only once it is
        // accepted.
        EXPECT_EQ((c.horizontal ? KFields.K_WEG_X_N : KFields.K_WEG_Y_N), c.status == 0 ? offset / 2 : 0.0);
    }
}

TEST_F(CalcTest, TheVerticalAngleOfThePresetRodIsCheckedWithItsOwnQuestion)
{
    // Both offsets within the limit, together beyond it.
    const double offset = 1000.0 * std::sin(3.9 * Degree);
    // Two offsets of about 68 mm combine to 96.2 mm, or 5.5° on the 1000 mm rod. The expected text
    // converts with 3.14, not pi.
    const double vertical = std::atan(std::hypot(offset, offset) / 1000.0) * 180.0 / 3.14;
    const QString question = QStringLiteral("Vertical angle %1\u00B0 of the hanger rod greater than 4.0\u00B0 - Redesign?")
                                 .arg(QString::number(vertical, 'f', 1));
    struct Case
    {
        bool interactive;
        int answer;
        int status;
    };
    const Case cases[] = {{false, 0, 6}, {true, mrNo, 0}, {true, mrYes, 6}};
    for (const Case &c : cases) {
        ResetCalcGlobals();
        messages.Clear();
        // The batch case has no answer to queue, as no dialog is opened.
        if (c.answer)
            messages.Answer(c.answer);
        SetRod(1000.0, 4.0);
        KFields.K_WEG_X = offset;
        KFields.K_WEG_Y = offset;
        InteractiveMessages = c.interactive;
        CheckRodAngles();
        EXPECT_EQ(ReadStatus, c.status);
        // Each offset alone is 3.9° and within the limit, so nothing is halved even though the
        // combined angle is questioned.
        EXPECT_EQ(KFields.K_WKL_ZHL_X, 0);
        if (c.interactive) {
            ASSERT_EQ(messages.Requests().size(), 1u);
            EXPECT_EQ(messages.Requests()[0].text, question);
        } else {
            EXPECT_EQ(LastMessageText, question);
        }
        EXPECT_EQ(CalcMessage.NR, c.status == 6 ? 1625 : 0);
    }
}

TEST_F(CalcTest, EffectiveTravelAlongTheRod)
{
    struct Case
    {
        const char *name;
        int headroom;
        double x, y, z;
        bool coldInstalled;
    };
    const Case cases[] = {
        {"SXHASSAH", 2000, 30, 40, 50, false},  {"SXHASSAH", 2000, 30, 40, 50, true},
        {"SXHASSAH", 1500, 0, 0, -80, false},   {"SXHASSAH", 1500, -200, 120, -80, true},
        {"SXHASSAH", 800, 0, 300, 25.5, false}, {"SXHRSSAH", 1500, 100, 0, -80, false},
    };
    for (const Case &c : cases) {
        ResetCalcGlobals();
        SetConfigurationName(QString::fromLatin1(c.name));
        KFields.K_HOEHE_GES = c.headroom;
        KFields.K_WEG_X = c.x;
        KFields.K_WEG_Y = c.y;
        KFields.K_WEG_Z = c.z;
        KFields.K_EINBAU_KZ = c.coldInstalled;
        CheckRodAngles(); // the angle check is off: the offsets are the movements
        EXPECT_EQ(ReadStatus, 0);
        EXPECT_EQ(KFields.K_WEG_X_N, c.x);
        EXPECT_EQ(KFields.K_WEG_Y_N, c.y);
        EXPECT_EQ(KFields.K_WEG_Z, c.z);
        const double h = c.headroom;
        // Travel shortens or lengthens the vertical leg according to the installed condition. For
        // 2000 with offsets 30 and 40 and travel 50, the leg is 2050 and the result about 50.61;
        // installed cold, the leg is 1950 and the difference of about -49.36 is negated to 49.36.
        const double zPrime = c.coldInstalled ? c.z : -c.z;
        double expected = std::sqrt((h - zPrime) * (h - zPrime) + c.x * c.x + c.y * c.y) - h;
        if (c.coldInstalled)
            expected = -expected;
        // With 'R' as the fourth letter the offsets do not count, and the effective travel is the
        // vertical travel with its sign, here -80.
        if (c.name[3] == 'R')
            expected = c.z;
        EXPECT_NEAR(KFields.K_WEG_EFF, expected, 1e-9) << c.name << " " << c.x << " " << c.y;
    }
}

TEST_F(CalcTest, WithoutTheAngleCheckTheOffsetsStayAndStrutsAddTheirMovements)
{
    SetRod(2000.0, 4.0);
    // Switches the check off although SetRod has just requested it through K_WINKEL_KZ. In this
    // state the offsets already in K_WEG_X_N and K_WEG_Y_N are used as they are, and the 500 in
    // K_WEG_X is ignored.
    Calc.AngleCheckOn = false;
    KFields.K_WEG_X = 500.0;
    KFields.K_WEG_X_N = 7.0;
    KFields.K_WEG_Y_N = 24.0;
    CheckRodAngles();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(KFields.K_WEG_X_N, 7.0);
    // The preset offsets 7 and 24 combine to 25, which lengthens the 2000 mm rod by about 0.16 mm.
    EXPECT_NEAR(KFields.K_WEG_EFF, std::hypot(2000.0, 25.0) - 2000.0, 1e-9);

    ResetCalcGlobals();
    SetRod(2000.0, 4.0);
    SetConfigurationName(QStringLiteral("DXHYSSAH"));
    KFields.K_WEG_X = -30.0;
    KFields.K_WEG_Y = 40.0;
    CheckRodAngles();
    // For this configuration the movements are taken without their sign and added, 30 + 40 = 70,
    // not combined as the sides of a triangle.
    EXPECT_EQ(KFields.K_WEG_X_N, 30.0);
    EXPECT_EQ(KFields.K_WEG_Y_N, 40.0);
    EXPECT_EQ(KFields.K_WEG_EFF, 70.0);
}
