// The temperature and load edits: units, bounds kept across unit switches,
// typing, leaving and pasting.
#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TravikTestHost.h"

namespace {

double dbl(long double x)
{
    return static_cast<double>(x);
}

// The bounds convert together with the value: 0 to 700 °C becomes 32 to 1292 °F, because 700 × 9/5
// + 32 = 1292. A value of 100 turns into 212 by the same formula.
TEST(TemperatureEdit, SwitchingTheUnitConvertsValueAndBounds)
{
    ControlHost<TTemperatureEdit> host;
    ASSERT_TRUE(host.active());
    TTemperatureEdit *edit = host.control();
    edit->SetUnitLabel(host.unitLabel());
    EXPECT_EQ(host.unitLabel()->text(), QStringLiteral("[ °C ]"));
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    EXPECT_EQ(dbl(edit->Max()), 700.0);
    edit->SetValue(100);

    edit->SetTemperatureUnits(TTemperatureUnits::Fahrenheit);
    EXPECT_EQ(edit->text(), QStringLiteral("212"));
    EXPECT_EQ(dbl(edit->Min()), 32.0);
    EXPECT_EQ(dbl(edit->Max()), 1292.0);
    // Kelvin and Celsius are read while Fahrenheit is shown, so these getters must convert from
    // the current unit and not hand back the number in the field.
    EXPECT_NEAR(dbl(edit->ValueAsKelvin()), 373.15, 1e-9);
    EXPECT_NEAR(dbl(edit->ValueAsCelsius()), 100.0, 1e-9);
    EXPECT_EQ(host.unitLabel()->text(), QStringLiteral("[ °F ]"));

    // The argument is in Celsius whatever unit is shown, so 50 has to appear as 50 × 9/5 + 32 =
    // 122.
    edit->SetValueAsCelsius(50);
    EXPECT_EQ(edit->text(), QStringLiteral("122"));
}

// One edit goes through the cases in order, so an expected unit can depend on the case before it.
// The last one sends 7 and expects Fahrenheit only because the fourth case left the edit there.
// Keep that order when adding cases.
TEST(TemperatureEdit, UnitMessages)
{
    const struct
    {
        int msg;
        qintptr lParam;
        TTemperatureUnits unit;
    } cases[] = {{WM_TEMPERATUREUNIT, 2, TTemperatureUnits::Kelvin},
                 {WM_UNITSYSTEM, 1, TTemperatureUnits::Fahrenheit},
                 {WM_UNITSYSTEM, 0x100, TTemperatureUnits::Celsius},
                 {WM_TEMPERATUREUNIT, 1, TTemperatureUnits::Fahrenheit},
                 {WM_TEMPERATUREUNIT, 7, TTemperatureUnits::Fahrenheit}}; // no such unit: unchanged
    TTemperatureEdit edit;
    for (const auto &c : cases) {
        SendUnitMessage(&edit, c.msg, c.lParam);
        EXPECT_EQ(edit.TemperatureUnits(), c.unit) << c.msg << " " << c.lParam;
    }
    // The return value tells whether the control handled the message. A temperature edit must
    // report false for the load message, even though 1 is a valid argument for its own messages.
    EXPECT_FALSE(SendUnitMessage(&edit, WM_LOADUNIT, 1)); // not its message
}

// A bound set in one unit must be readable in the others: 100 °C gives 212 °F and 373.15 K, and
// 122 °F gives 50 °C. The plain Min() answers in the unit shown, which is still Celsius at that
// point.
TEST(TemperatureEdit, BoundsAreKeptInEveryUnit)
{
    TTemperatureEdit edit;
    edit.SetMaxCelsius(100);
    EXPECT_NEAR(dbl(edit.MaxFahrenheit()), 212.0, 1e-9);
    EXPECT_NEAR(dbl(edit.MaxKelvin()), 373.15, 1e-9);
    edit.SetMinFahrenheit(122);
    EXPECT_NEAR(dbl(edit.MinCelsius()), 50.0, 1e-9);
    EXPECT_NEAR(dbl(edit.Min()), 50.0, 1e-9);

    // A new minimum above the shown maximum: the bounds are applied so
    // that they never cross.
    edit.SetTemperatureUnits(TTemperatureUnits::Kelvin);
    // Before the switch the shown range was 50 to 100. The Kelvin minimum of 323.15 is above that
    // old maximum, so applying the minimum first would make the two cross for a moment.
    EXPECT_NEAR(dbl(edit.Min()), 323.15, 1e-9);
    EXPECT_NEAR(dbl(edit.Max()), 373.15, 1e-9);
    EXPECT_NEAR(dbl(edit.ValueAsCelsius()), 50.0, 0.1); // 0 °C clamped to the minimum, one decimal shown

    try {
        // 10 °C lies below the 50 °C minimum that was set through Fahrenheit above, and that is
        // what makes the call throw. The check has to come before anything is stored, as the reads
        // after the catch expect the old maximum in both Celsius and Fahrenheit.
        edit.SetMaxCelsius(10);
        FAIL() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "Maximum value must not be greater than minimum value !");
    }
    EXPECT_NEAR(dbl(edit.MaxCelsius()), 100.0, 1e-9); // nothing changed
    EXPECT_NEAR(dbl(edit.MaxFahrenheit()), 212.0, 1e-9);
}

// Here the typed text is not cut key by key as in the load edit, where 801 stays at 80. If the
// last 0 of 1300 were swallowed, the field would hold 130, which is within bounds, and leaving
// would not give 1292.
TEST(TemperatureEdit, TypingFollowsTheBoundsOfTheUnitShown)
{
    ControlHost<TTemperatureEdit> host;
    ASSERT_TRUE(host.active());
    TTemperatureEdit *edit = host.control();
    edit->SetTemperatureUnits(TTemperatureUnits::Fahrenheit);
    host.typeFresh(QStringLiteral("1300"));
    host.leave();
    EXPECT_EQ(edit->text(), QStringLiteral("1292"));
    EXPECT_NEAR(dbl(edit->ValueAsCelsius()), 700.0, 1e-9);
}

TEST(LoadEdit, NewControlAndUnitSwitch)
{
    ControlHost<TLoadEdit> host;
    ASSERT_TRUE(host.active());
    TLoadEdit *edit = host.control();
    edit->SetUnitLabel(host.unitLabel());
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    EXPECT_EQ(edit->Max(), 800.0);
    EXPECT_EQ(host.unitLabel()->text(), QStringLiteral("[ KN ]"));
    QList<std::pair<TLoadUnits, TLoadUnits>> switches;
    // Assigned before SetValue, so the count of two further down also proves that setting a value
    // is not reported as a unit switch. The pairs hold the old unit first, then the new one.
    edit->AfterLoadTypeChanged = [&switches](QObject *, TLoadUnits o, TLoadUnits n) { switches.append({o, n}); };

    edit->SetValue(1);
    edit->SetLoadUnit(TLoadUnits::LBS);
    EXPECT_DOUBLE_EQ(edit->Max(), 179785.7);
    EXPECT_EQ(edit->text(), QStringLiteral("224.7"));
    EXPECT_EQ(host.unitLabel()->text(), QStringLiteral("[ LBS ]"));
    edit->SetLoadUnit(TLoadUnits::KG);
    EXPECT_DOUBLE_EQ(edit->Max(), 81549.4);
    EXPECT_EQ(edit->text(), QStringLiteral("101.9"));
    // Compared exactly on purpose. If a switch read the load back from the rounded text 224.7, the
    // result would be about 0.9999 and would drift further with more switches.
    EXPECT_EQ(edit->ValueInKN(), 1.0); // the load itself never changes
    EXPECT_EQ(switches.size(), 2);
    EXPECT_EQ(switches.at(1), std::make_pair(TLoadUnits::LBS, TLoadUnits::KG));
}

// Setting a bound in one unit updates the other units, rounded to their own decimals: three for
// KN, one for LBS and KG. The first call differs from the existing 179785.7 by only 0.05, so the
// KN maximum must stay at exactly 800. With 2000 LBS the change is real and gives 8.899 KN and
// 907.2 KG.
TEST(LoadEdit, BoundPropagationIgnoresDifferencesWithinTheLastDecimal)
{
    TLoadEdit edit;
    edit.SetMaxLBS(179785.75);
    EXPECT_EQ(edit.MaxKN(), 800.0);
    edit.SetMaxLBS(2000);
    EXPECT_DOUBLE_EQ(edit.MaxKN(), 8.899);
    EXPECT_DOUBLE_EQ(edit.MaxKG(), 907.2);
    edit.SetMinKG(10);
    EXPECT_DOUBLE_EQ(edit.MinKN(), 0.098);
    EXPECT_DOUBLE_EQ(edit.MinLBS(), 22.0);
}

// The load edit tells 0x100 from 0 in the unit system message, KG against KN, while the
// temperature edit shows Celsius for 0x100. The cases share one edit: 9 is no load unit and must
// leave the KG set by the case before it.
TEST(LoadEdit, UnitMessages)
{
    const struct
    {
        int msg;
        qintptr lParam;
        TLoadUnits unit;
    } cases[] = {{WM_UNITSYSTEM, 0x100, TLoadUnits::KG}, {WM_UNITSYSTEM, 1, TLoadUnits::LBS},
                 {WM_UNITSYSTEM, 0, TLoadUnits::KN},     {WM_LOADUNIT, 2, TLoadUnits::KG},
                 {WM_LOADUNIT, 9, TLoadUnits::KG},       {WM_LOADUNIT, 1, TLoadUnits::LBS}};
    TLoadEdit edit;
    for (const auto &c : cases) {
        SendUnitMessage(&edit, c.msg, c.lParam);
        EXPECT_EQ(edit.LoadUnit(), c.unit) << c.msg << " " << c.lParam;
    }
}

struct LoadTypingCase
{
    const char *name;
    // Number of decimals handed to SetDigits; 0 makes the decimal separator itself a refused key.
    int digits;
    const char *keys;
    const char *text;
    // Expected Value() after the last key; text that is not yet a number, such as a lone separator
    // or minus, counts as 0.
    double value;
};

class LoadEditTyping : public ::testing::TestWithParam<LoadTypingCase>
{
};

TEST_P(LoadEditTyping, ValueFollowsTheTypedText)
{
    const LoadTypingCase &c = GetParam();
    ControlHost<TLoadEdit> host;
    ASSERT_TRUE(host.active());
    TLoadEdit *edit = host.control();
    // Must come before the typing, because the decimals decide which keys are let through.
    edit->SetDigits(c.digits);
    BeepCounter beeps;
    host.typeFresh(QString::fromLatin1(c.keys));
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
    EXPECT_DOUBLE_EQ(edit->Value(), c.value);
    // Swallowed keys stay silent in this control, so even the cases that lose characters expect no
    // beep.
    EXPECT_EQ(beeps.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadEditTyping,
                         ::testing::Values(LoadTypingCase{"SeparatorIntoEmpty", 3, ".", ".", 0},
                                           LoadTypingCase{"MinusIntoEmpty", 3, "-", "-", 0},
                                           LoadTypingCase{"Decimals", 3, "12.3456", "12.345", 12.345},
                                           LoadTypingCase{"SeparatorWithNoDecimals", 0, "12.5", "125", 125},
                                           LoadTypingCase{"AboveMaxSwallowed", 3, "801", "80", 80},
                                           LoadTypingCase{"LettersSwallowed", 3, "4x2", "42", 42}),
                         CaseName());

// Assigning OnExceedMaximum changes the key handling: the 1 that would otherwise be swallowed now
// stays in the field and the handler gets the full text. The texts 8 and 80 on the way there are
// within bounds and are not reported.
TEST(LoadEdit, AboveMaxIsReportedWhenAssigned)
{
    ControlHost<TLoadEdit> host;
    ASSERT_TRUE(host.active());
    TLoadEdit *edit = host.control();
    QStringList reported;
    edit->OnExceedMaximum = [&reported](QObject *, const QString &t) { reported << t; };
    host.typeFresh(QStringLiteral("801"));
    EXPECT_EQ(edit->text(), QStringLiteral("801"));
    EXPECT_EQ(reported, QStringList{QStringLiteral("801")});
    host.leave(); // reported again, and the field is not left
    EXPECT_EQ(reported.size(), 2);
    EXPECT_TRUE(host.controlHasFocus());
}

TEST(LoadEdit, LeavingOutOfBoundsRestoresTheValueOnEntry)
{
    ControlHost<TLoadEdit> host;
    ASSERT_TRUE(host.active());
    TLoadEdit *edit = host.control();
    edit->SetValue(12.5);
    int exits = 0;
    edit->OnExit = [&exits](QObject *) { ++exits; };
    host.enter();
    edit->QLineEdit::setText(QStringLiteral("900")); // a change not made by typing
    // Value() follows the text even when it is out of bounds; the bounds are enforced on leaving.
    EXPECT_EQ(edit->Value(), 900.0);
    host.leave();
    EXPECT_EQ(edit->text(), QStringLiteral("12.5"));
    EXPECT_EQ(edit->Value(), 12.5);
    // The restored text is selected, so the next keys replace it. The typing of 7.25 below relies
    // on that, as there is no select call in between.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12.5"));
    EXPECT_TRUE(host.controlHasFocus());
    // A refused leave must not fire OnExit; only the second, successful one raises the count to 1.
    EXPECT_EQ(exits, 0);

    QTest::keyClicks(edit, QStringLiteral("7.25"));
    host.leave();
    EXPECT_EQ(QApplication::focusWidget(), host.next());
    EXPECT_EQ(edit->text(), QStringLiteral("7.25"));
    EXPECT_EQ(edit->ValueInKN(), 7.25);
    EXPECT_NEAR(edit->ValueInKG(), 739.0418, 1e-4);
    EXPECT_EQ(exits, 1);
}

TEST(LoadEdit, PasteAboveMaxShowsTheMaximumAndEscapeRestores)
{
    ControlHost<TLoadEdit> host;
    ASSERT_TRUE(host.active());
    TLoadEdit *edit = host.control();
    edit->SetValue(800);
    host.enter();
    host.paste(QStringLiteral("900")); // clamped to the maximum, which it already was
    EXPECT_EQ(edit->text(), QStringLiteral("800"));
    // With everything selected, the 7 replaces the whole text. Escape must then bring back 800,
    // the value held when the field was entered.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("7"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("800"));
    EXPECT_EQ(edit->Value(), 800.0);
}

// A paste is judged by the text it would produce, not by the pasted piece. Inserting 0.5 after the
// typed 5 gives 50.5, which is accepted, while adding x would give no number, so that paste is
// dropped whole.
TEST(LoadEdit, PastedNumbersWithinBoundsBecomeTheValue)
{
    ControlHost<TLoadEdit> host;
    ASSERT_TRUE(host.active());
    TLoadEdit *edit = host.control();
    host.typeFresh(QStringLiteral("5"));
    host.paste(QStringLiteral("0.5"));
    EXPECT_EQ(edit->text(), QStringLiteral("50.5"));
    EXPECT_EQ(edit->Value(), 50.5);
    host.paste(QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("50.5"));
    EXPECT_EQ(edit->Value(), 50.5);
}

TEST(LoadEdit, TextWrittenByTheProgram)
{
    TLoadEdit edit;
    BeepCounter beeps;
    // Text set by the program is rounded for display but keeps its full value: 12.346 is shown and
    // 12.34567 is stored. Typing differs, as it drops the surplus decimals.
    edit.SetText(QStringLiteral("12.34567"));
    EXPECT_EQ(edit.text(), QStringLiteral("12.346"));
    EXPECT_DOUBLE_EQ(edit.Value(), 12.34567);
    edit.SetText(QStringLiteral("abc"));
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    EXPECT_EQ(edit.ValueInLBS(), 0.0);
    EXPECT_EQ(beeps.count(), 1);
    // A typed minus is accepted as the start of a number, but here no more keys will follow, so it
    // is replaced by 0. The beep count runs on from the abc above, hence 2.
    edit.QLineEdit::setText(QStringLiteral("-")); // a lone minus set by a program is no number
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    EXPECT_EQ(beeps.count(), 2);
}

} // namespace
