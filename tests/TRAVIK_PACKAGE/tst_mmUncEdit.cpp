// The length edit in millimetres and in feet-inch, typed into, pasted into,
// switched and left like a user does.
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "TravikTestHost.h"

#include <cmath>

namespace {

// Narrows the long double lengths to double, so that they compare with the double literals and fit
// EXPECT_NEAR.
double d(long double x)
{
    return static_cast<double>(x);
}

struct MmTypingCase
{
    const char *name;
    int mmPrec;
    // Whether OnNoFractionAllowed gets a handler. With one, a separator that is not allowed is
    // kept in the text and reported; without one it is swallowed. The flag for the maximum works
    // the same way.
    bool noFractionEvent;
    bool exceedEvent;
    const char *keys;
    const char *text;
    double mm;            ///< stored millimetres afterwards
    // Reported texts in order, joined with a vertical bar; empty when no event is expected.
    const char *reported; ///< texts reported through the events
};

class MmUncEditTypingMm : public ::testing::TestWithParam<MmTypingCase>
{
};

TEST_P(MmUncEditTypingMm, KeysKeepTextAndLengthTogether)
{
    const MmTypingCase &c = GetParam();
    ControlHost<TmmUncEdit> host;
    ASSERT_TRUE(host.active());
    TmmUncEdit *edit = host.control();
    edit->SetMmPrec(c.mmPrec);
    QStringList reported;
    // One recorder serves both events, so a report from the wrong one would also show up in the
    // list.
    const auto record = [&reported](QObject *, const QString &t) { reported << t; };
    if (c.noFractionEvent)
        edit->OnNoFractionAllowed = record;
    if (c.exceedEvent)
        edit->OnExceedMaximum = record;
    BeepCounter beeps;

    host.typeFresh(QString::fromLatin1(c.keys));

    EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
    EXPECT_NEAR(d(edit->MM()), c.mm, 1e-9);
    EXPECT_EQ(reported.join(u'|'), QString::fromLatin1(c.reported));
    EXPECT_EQ(beeps.count(), 0); // millimetre keys are refused silently
}

// With no decimals, 12.5 loses its separator and reads 125. For 1000000 the last 0 would pass the
// maximum: without a handler it is swallowed, with one it stays visible, yet the stored length
// remains the 100000 reached before it. A lone minus becomes -0 and is worth 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MmUncEditTypingMm,
    ::testing::Values(MmTypingCase{"Digits", 0, false, false, "1234", "1234", 1234, ""},
                      MmTypingCase{"SeparatorSwallowedWithoutDecimals", 0, false, false, "12.5", "125", 125, ""},
                      MmTypingCase{"SeparatorReportedWhenAssigned", 0, true, false, "12.", "12.", 12, "12."},
                      MmTypingCase{"SecondDecimalSwallowed", 1, false, false, "12.34", "12.3", 12.3, ""},
                      MmTypingCase{"MinusGivesMinusZero", 0, false, false, "-", "-0", 0, ""},
                      MmTypingCase{"NegativeLength", 0, false, false, "-25", "-25", -25, ""},
                      MmTypingCase{"AboveMaxSwallowed", 0, false, false, "1000000", "100000", 100000, ""},
                      MmTypingCase{"AboveMaxReportedWhenAssigned", 0, false, true, "1000000", "1000000", 100000,
                                   "1000000"},
                      MmTypingCase{"OtherCharactersSwallowed", 0, false, false, "1'2\"a", "12", 12, ""}),
    CaseName());

TEST(MmUncEdit, TypedMillimetresAlsoGiveFeetAndInches)
{
    ControlHost<TmmUncEdit> host;
    ASSERT_TRUE(host.active());
    TmmUncEdit *edit = host.control();
    host.typeFresh(QStringLiteral("1000"));
    EXPECT_EQ(edit->Sign(), 1);
    EXPECT_EQ(d(edit->Feet()), 3.0);
    EXPECT_NEAR(d(edit->Inch()), 3.370, 1e-9);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(d(edit->MM()), 100.0);
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QStringLiteral("00"));
    EXPECT_EQ(d(edit->MM()), 0.0);
}

struct UncTypingCase
{
    const char *name;
    const char *keys;
    const char *text;
    // The sign is kept apart from feet and inches, which are never negative here: -2'-3" is sign
    // -1, feet 2 and inch 3.
    int sign;
    double feet;
    double inch;
    // Number of refused keys; in feet-inch mode a refused key beeps, unlike in millimetres.
    int beeps;
};

class MmUncEditTypingFeetInch : public ::testing::TestWithParam<UncTypingCase>
{
};

TEST_P(MmUncEditTypingFeetInch, KeysAreCheckedAsTheyAreTyped)
{
    const UncTypingCase &c = GetParam();
    ControlHost<TmmUncEdit> host;
    ASSERT_TRUE(host.active());
    TmmUncEdit *edit = host.control();
    edit->SetIsUNC(true);
    BeepCounter beeps;

    host.typeFresh(QString::fromUtf8(c.keys));

    EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(edit->Sign(), c.sign);
    EXPECT_EQ(d(edit->Feet()), c.feet);
    EXPECT_NEAR(d(edit->Inch()), c.inch, 1e-9);
    // Works out the expected millimetres from the parts, rounded because the control has no
    // decimals set. For 5'-6 1/2" that is 66.5 × 25.4 = 1689.1, so 1689.
    EXPECT_NEAR(d(edit->MM()), std::round(c.sign * (c.feet * 12 + c.inch) * 25.4), 1e-9);
    EXPECT_EQ(beeps.count(), c.beeps);
}

// Without a mark the digits count as inches, so 14 is stored as 1 foot 2 while the text stays as
// typed. 400 is 33 feet 4 inches; the feet mark would turn it into 4800 inches, above the maximum,
// and is refused. In 6 1/0 the zero denominator is refused, and the unfinished fraction leaves the
// 6 inches standing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MmUncEditTypingFeetInch,
    ::testing::Values(UncTypingCase{"FeetAndFraction", "5'-6 1/2\"", "5'-6 1/2\"", 1, 5, 6.5, 0},
                      UncTypingCase{"SecondFeetMarkRefused", "5''", "5'", 1, 5, 0, 1},
                      UncTypingCase{"InchesCarryIntoFeet", "14", "14", 1, 1, 2, 0},
                      UncTypingCase{"NegativeLength", "-2'-3\"", "-2'-3\"", -1, 2, 3, 0},
                      UncTypingCase{"AboveInchMaxRefused", "400'", "400", 1, 33, 4, 1},
                      UncTypingCase{"NothingAfterTheInchMark", "6\"1", "6\"", 1, 0, 6, 1},
                      UncTypingCase{"DigitsBeforeTheDashAreNotDropped", "5'3-", "5'3", 1, 5, 3, 1},
                      UncTypingCase{"BlankAfterTheFeetMark", "5' 6\"", "5' 6\"", 1, 5, 6, 0},
                      UncTypingCase{"ZeroDenominatorRefused", "6 1/0", "6 1/", 1, 0, 6, 1},
                      UncTypingCase{"LettersRefused", "5x", "5", 1, 0, 5, 1}),
    CaseName());

TEST(MmUncEdit, TypingBeyondInchMaxIsReportedWhenAssigned)
{
    ControlHost<TmmUncEdit> host;
    ASSERT_TRUE(host.active());
    TmmUncEdit *edit = host.control();
    edit->SetIsUNC(true);
    QStringList reported;
    edit->OnExceedMaximum = [&reported](QObject *, const QString &t) { reported << t; };
    BeepCounter beeps;
    host.typeFresh(QStringLiteral("-400'"));
    EXPECT_EQ(edit->text(), QStringLiteral("-400'"));
    // The text in the field keeps its minus, but the event receives the length without the sign.
    EXPECT_EQ(reported, QStringList{QStringLiteral("400'")});
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(d(edit->Feet()), 33.0); // 400 inches: nothing stored beyond the maximum
}

TEST(MmUncEdit, FeetInchBackspaceKeepsAValidLength)
{
    ControlHost<TmmUncEdit> host;
    ASSERT_TRUE(host.active());
    TmmUncEdit *edit = host.control();
    edit->SetIsUNC(true);
    host.typeFresh(QStringLiteral("5'-6\""));
    // Created after the typing, so only the backspaces are counted.
    BeepCounter beeps;
    QTest::keyClick(edit, Qt::Key_Backspace); // the inch mark
    QTest::keyClick(edit, Qt::Key_Backspace); // the 6
    // Text that ends in the dash counts as a valid start of a length, with 0 inches, so both
    // deletions are allowed without a beep.
    EXPECT_EQ(edit->text(), QStringLiteral("5'-"));
    EXPECT_EQ(d(edit->Feet()), 5.0);
    EXPECT_EQ(d(edit->Inch()), 0.0);
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_Backspace); // the 5: the feet mark would come first
    EXPECT_EQ(edit->text(), QStringLiteral("5'-"));
    EXPECT_EQ(beeps.count(), 1);
}

TEST(MmUncEdit, PropertyWritesKeepTheLengthConsistent)
{
    TmmUncEdit edit;
    // Half a foot is carried into inches: 0 feet and 6 inches, or 152.4 mm, stored as 152 without
    // decimals. For -0.5 the feet are 0 too, which is why the sign has to be kept separately.
    edit.SetFeet(0.5L);
    EXPECT_EQ(edit.Sign(), 1);
    EXPECT_EQ(d(edit.Feet()), 0.0);
    EXPECT_EQ(d(edit.Inch()), 6.0);
    EXPECT_EQ(d(edit.MM()), 152.0);
    edit.SetFeet(-0.5L);
    EXPECT_EQ(edit.Sign(), -1);
    EXPECT_EQ(d(edit.MM()), -152.0);

    edit.SetFeetInch(MakeFeetInch(false, 2, 3));
    EXPECT_EQ(edit.Sign(), -1);
    EXPECT_EQ(d(edit.Feet()), 2.0);
    EXPECT_EQ(d(edit.Inch()), 3.0);
    EXPECT_EQ(d(edit.MM()), -686.0); // -685.8 with no decimals
    EXPECT_EQ(edit.text(), QStringLiteral("-686"));

    // Replaces the whole length and not just the inch part: 30 inches become 2 feet 6, without the
    // 2 feet 3 stored before. The carry keeps the inches below 12.
    edit.SetInch(30);
    EXPECT_EQ(d(edit.Feet()), 2.0);
    EXPECT_EQ(d(edit.Inch()), 6.0);

    // The same 1000 mm in four notations. The decimal 3.37 becomes 3 3/8 as a fraction, the dash
    // gives way to a blank when the separator is off, and as inches only the length is 36 + 3.37 =
    // 39.37, without marks.
    edit.SetMM(1000);
    EXPECT_EQ(edit.UNC(), QStringLiteral("3'-3.37\""));
    edit.SetInchAsFraction(true);
    EXPECT_EQ(edit.UNC(), QStringLiteral("3'-3 3/8\""));
    edit.SetDisplayUNCWithSeperator(false);
    EXPECT_EQ(edit.UNC(), QStringLiteral("3' 3 3/8\""));
    edit.SetDisplayUNCAsInchOnly(true);
    EXPECT_EQ(edit.UNC(), QStringLiteral("39.37"));

    edit.SetSign(-1);
    EXPECT_EQ(d(edit.MM()), -1000.0); // the millimetres follow the sign
}

// Each invalid write shows one message and leaves its property as it was, so the messages come in
// the order of the calls. Afterwards sign, both precisions and the 500 mm must be unchanged.
TEST(MmUncEdit, InvalidPropertyValuesShowAMessageAndAreIgnored)
{
    RecordedBoxes boxes;
    TmmUncEdit edit;
    edit.SetMM(500);
    edit.SetSign(5);
    edit.SetInchPrec(-1);
    edit.SetMmPrec(-2);
    edit.SetUNC(QStringLiteral("5'-x\""));
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Sign not 1 or -1"),
                                          QStringLiteral("Inch precision must be equal or greater 0 !"),
                                          QStringLiteral("MM precision must be equal or greater 0 !"),
                                          QStringLiteral("String is not a correct UNC number string !")}));
    EXPECT_EQ(edit.Sign(), 1);
    EXPECT_EQ(edit.InchPrec(), 3);
    EXPECT_EQ(edit.MmPrec(), 0);
    EXPECT_EQ(d(edit.MM()), 500.0);

    edit.SetUNC(QStringLiteral("5'-6\""));
    // 5 feet 6 are 66 inches, and 66 × 25.4 = 1676.4 is stored as 1676.
    EXPECT_EQ(d(edit.MM()), 1676.0);
}

TEST(MmUncEdit, UnitMessagesSwitchTheDisplayAndTheLabel)
{
    ControlHost<TmmUncEdit> host;
    ASSERT_TRUE(host.active());
    TmmUncEdit *edit = host.control();
    edit->SetUnitLabel(host.unitLabel());
    edit->SetMM(1000);
    QList<std::pair<bool, bool>> before;
    QList<std::pair<bool, bool>> after;
    // Both handlers receive the old mode first and the new one second; false stands for
    // millimetres, true for feet and inches.
    edit->BeforeUnitChanged = [&before](QObject *, bool o, bool n) { before.append({o, n}); };
    edit->AfterUnitChanged = [&after](QObject *, bool o, bool n) { after.append({o, n}); };
    EXPECT_EQ(host.unitLabel()->text(), QStringLiteral("[ mm ]"));

    EXPECT_TRUE(SendUnitMessage(edit, WM_UNITSYSTEM, 1));
    EXPECT_TRUE(edit->IsUNC());
    EXPECT_EQ(edit->text(), QStringLiteral("3'-3.37\""));
    EXPECT_EQ(host.unitLabel()->text(), QStringLiteral("[ Ft/In ]"));
    EXPECT_EQ(before, (QList<std::pair<bool, bool>>{{false, true}}));
    EXPECT_EQ(after, (QList<std::pair<bool, bool>>{{false, true}}));

    // Sent to the window and not to the edit, so it also checks that a broadcast reaches the
    // control inside.
    BroadcastUnitMessage(&host.window(), WM_DIMUNIT, 0x100); // low byte 0: millimetres
    EXPECT_FALSE(edit->IsUNC());
    EXPECT_EQ(edit->text(), QStringLiteral("1000"));
    EXPECT_EQ(d(edit->MM()), 1000.0); // switching never changes the length

    edit->SetDisplayUNCAsInchOnly(true);
    edit->SetIsUNC(true);
    EXPECT_EQ(host.unitLabel()->text(), QStringLiteral("[ In ]"));
    EXPECT_EQ(d(edit->Max()), 3937.0); // the bounds of the unit shown

    // The unit label follows the visibility of its edit; otherwise it would be left standing next
    // to an empty place.
    edit->setVisible(false);
    EXPECT_FALSE(host.unitLabel()->isVisible());
}

TEST(MmUncEdit, PasteReplacesTheSelectionWhenTheResultIsALength)
{
    ControlHost<TmmUncEdit> host;
    ASSERT_TRUE(host.active());
    TmmUncEdit *edit = host.control();
    BeepCounter beeps;
    host.typeFresh(QStringLiteral("34"));
    // Puts the cursor between 3 and 4, so the pasted 12 gives 3124. The whole result is checked,
    // not just the pasted part.
    edit->setCursorPosition(1);
    host.paste(QStringLiteral("12"));
    EXPECT_EQ(edit->text(), QStringLiteral("3124"));
    EXPECT_EQ(d(edit->MM()), 3124.0);
    // A refused paste beeps even in millimetre mode, where refused keys are silent.
    host.paste(QStringLiteral("a"));
    EXPECT_EQ(edit->text(), QStringLiteral("3124"));
    EXPECT_EQ(beeps.count(), 1);

    edit->SetIsUNC(true);
    edit->selectAll();
    // Blanks around the pasted text are removed. The text keeps its 14 inches, while the stored
    // length is already carried: 24 + 14 = 38 inches, or 3 feet 2.
    host.paste(QStringLiteral(" 2'-14\" "));
    EXPECT_EQ(edit->text(), QStringLiteral("2'-14\""));
    EXPECT_EQ(d(edit->Feet()), 3.0);
    EXPECT_EQ(d(edit->Inch()), 2.0);
    edit->selectAll();
    host.paste(QStringLiteral("2'-x\""));
    EXPECT_EQ(edit->text(), QStringLiteral("2'-14\""));
    EXPECT_EQ(beeps.count(), 2);
}

TEST(MmUncEdit, AbsurdNumbersNeitherBreakTheControlNorPass)
{
    ControlHost<TmmUncEdit> host;
    ASSERT_TRUE(host.active());
    TmmUncEdit *edit = host.control();
    host.typeFresh(QStringLiteral("5"));
    edit->selectAll();
    host.paste(QStringLiteral("1e300"));
    EXPECT_EQ(edit->text(), QStringLiteral("1e300"));
    EXPECT_EQ(d(edit->MM()), 5.0); // beyond any length: the kept one stays
    // Leaves 1e30, which is still far beyond any length, so the 5 mm must survive this edit as
    // well.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(d(edit->MM()), 5.0);
    host.leave();
    EXPECT_TRUE(host.controlHasFocus()); // out of bounds: the field is not left

    // Precisions above 18 are reduced to 18 without a refusal, unlike negative ones, which are
    // ignored with a message.
    edit->SetInchPrec(40);
    edit->SetMmPrec(40);
    EXPECT_EQ(edit->InchPrec(), 18);
    EXPECT_EQ(edit->MmPrec(), 18);
    edit->SetMM(1.5L);
    edit->SetIsUNC(true);
    // 1.5 / 25.4 = 0.0590551181... Only the first digits are compared, since the last of the 18
    // decimals depend on how precise long double is on the platform.
    EXPECT_TRUE(edit->text().startsWith(QStringLiteral("0.05905511811"))) << edit->text().toStdString();
}

TEST(MmUncEdit, LeavingForACancelButtonChecksNothing)
{
    RecordedBoxes boxes;
    ControlHost<TmmUncEdit> host;
    ASSERT_TRUE(host.active());
    TmmUncEdit *edit = host.control();
    int exits = 0;
    edit->OnExit = [&exits](QObject *) { ++exits; };
    host.enter();
    edit->QLineEdit::setText(QStringLiteral("abc"));
    // Focus moves to the Cancel button instead of the next field. The invalid text stays, no
    // message appears and OnExit is not fired, so a dialog can be cancelled whatever the field
    // holds.
    host.clickCancel();
    EXPECT_EQ(QApplication::focusWidget(), host.cancel());
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(exits, 0);
}

struct LeaveCase
{
    const char *name;
    bool feetInch;
    const char *text;
    bool belowEvent;
    const char *message;
    // True when leaving is refused and the focus stays in the edit.
    bool focusKept;
    const char *textAfter;
    // Stored length after the attempt. Refused text is not taken over, so it remains the 0 of a
    // new control.
    double mmAfter;
    const char *reported;
};

class MmUncEditLeaving : public ::testing::TestWithParam<LeaveCase>
{
};

TEST_P(MmUncEditLeaving, TextIsCheckedOnLeaving)
{
    const LeaveCase &c = GetParam();
    RecordedBoxes boxes;
    ControlHost<TmmUncEdit> host;
    ASSERT_TRUE(host.active());
    TmmUncEdit *edit = host.control();
    // Both minimums are set for every case, and the mode chosen below decides which one applies.
    edit->SetMMMin(10);
    edit->SetInchMin(1);
    edit->SetIsUNC(c.feetInch);
    QString reported;
    if (c.belowEvent)
        edit->OnBelowMinimum = [&reported](QObject *, const QString &t) { reported = t; };
    int exits = 0;
    edit->OnExit = [&exits](QObject *) { ++exits; };
    host.enter();
    // The base class call puts in text that the key filter would refuse, such as 12a, so that the
    // check on leaving is what gets tested.
    edit->QLineEdit::setText(QString::fromLatin1(c.text)); // e.g. after a cut
    host.leave();

    EXPECT_EQ(boxes.texts().join(u'|'), QString::fromLatin1(c.message));
    EXPECT_EQ(host.controlHasFocus(), c.focusKept);
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.textAfter));
    EXPECT_NEAR(d(edit->MM()), c.mmAfter, 1e-9);
    EXPECT_EQ(reported, QString::fromLatin1(c.reported));
    // Unlike in the load edit, OnExit fires here even when the focus is kept. Only leaving for a
    // Cancel button skips it.
    EXPECT_EQ(exits, 1); // the field's own exit handling runs in every case
}

// Invalid millimetre text is replaced by 0, while invalid feet-inch text stays for the user to
// correct. Text below the minimum keeps the focus with or without a handler, and no message is
// shown. A valid 1'-14" is rewritten on leaving: 26 inches are 2'-2", and 660.4 mm is stored as
// 660.
INSTANTIATE_TEST_SUITE_P(
    Cases, MmUncEditLeaving,
    ::testing::Values(
        LeaveCase{"MmNotANumber", false, "12a", false, "Input text is not a valid mm value!", true, "0", 0, ""},
        LeaveCase{"MmBelowMinWithEvent", false, "5", true, "", true, "5", 0, "5"},
        LeaveCase{"MmBelowMinWithoutEvent", false, "5", false, "", true, "5", 0, ""},
        LeaveCase{"MmWithinBoundsIsKept", false, "250", false, "", false, "250", 250, ""},
        LeaveCase{"FeetInchInvalid", true, "5'-\"3", false, "Input text is not a valid imperial unit value!", true,
                  "5'-\"3", 0, ""},
        LeaveCase{"FeetInchNormalised", true, "1'-14\"", false, "", false, "2'-2\"", 660, ""},
        LeaveCase{"FeetInchBelowMinWithEvent", true, "0.5\"", true, "", true, "0.5\"", 0, "0.5\""}),
    CaseName());

TEST(MmUncEdit, FeetInchKeyFilterAgreesWithTheParser)
{
    // Every text the key filter lets through as a whole must also parse.
    const char *texts[] = {"5'-6\"", "5'6\"", "5' 6 1/2\"", "-1'-0\"", "6\"", "14", "2'", "3'-", "1/2\""};
    for (const char *t : texts) {
        // A new control for each text, so that no length or text is left over from the one before.
        ControlHost<TmmUncEdit> host;
        ASSERT_TRUE(host.active());
        TmmUncEdit *edit = host.control();
        edit->SetIsUNC(true);
        BeepCounter beeps;
        host.typeFresh(QString::fromLatin1(t));
        // Shows that the filter swallowed no key. Without it the parser might be given a shortened
        // text and the comparison would say nothing about the one in the list.
        ASSERT_EQ(edit->text(), QString::fromLatin1(t)) << t;
        int sign = 1, feet = 0;
        long double inch = 0;
        EXPECT_EQ(ParseFeetInchText(edit->text(), u'\'', u'"', true, sign, feet, inch), FeetInchParseOk) << t;
        // Compared as millimetres and not part by part, so a text such as 14 passes whether it is
        // split into 14 inches or into 1 foot 2.
        EXPECT_NEAR(d(FeetInch2MM(sign, feet, inch)), d(FeetInch2MM(edit->Sign(), edit->Feet(), edit->Inch())), 1e-9)
            << t;
    }
}

} // namespace
