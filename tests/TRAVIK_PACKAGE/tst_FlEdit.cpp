// The numeric edits, typed into and left like a user does.
#include "TRAVIK_PACKAGE/FlEdit.h"
#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "common/FormatSettings.h"
#include "TravikTestHost.h"

#include <QLocale>
#include <QMenu>

namespace {

// Checks the number fields by typing, pasting and moving the focus, and by calling their setters
// directly. Behaviour with many variants is laid out as tables: a struct holds one case, a TEST_P
// body runs it, and INSTANTIATE_TEST_SUITE_P lists the cases. Tests that depend on focus or keys
// use ControlHost, whose second edit gives the focus somewhere to go; the others use a bare edit
// without a window. The last part repeats the typing under German and English locales for three
// kinds of field.
struct TypingCase
{
    const char *name;
    int digits;
    double max;
    QChar additionalSeparator;
    const char *keys;
    const char *text;          ///< text afterwards
    const char *selected;      ///< selected text afterwards
    const char *exceededWith;  ///< OnExceedMaximum's text, "" for none
};

class FloatEditTyping : public ::testing::TestWithParam<TypingCase>
{
};

TEST_P(FloatEditTyping, TextStaysANumberWithinTheBounds)
{
    const TypingCase &c = GetParam();
    ControlHost<TFloatEdit> host;
    ASSERT_TRUE(host.active());
    TFloatEdit *edit = host.control();
    edit->SetDigits(c.digits);
    edit->SetMax(c.max);
    edit->SetAdditionalDecimalSeparator(c.additionalSeparator);
    QStringList exceeded;
    // Every report is collected, not just the last, so a handler called twice would show up in the
    // joined text. Typing "1000" against a maximum of 100 must report once: "1", "10" and "100"
    // are still within it.
    edit->OnExceedMaximum = [&exceeded](QObject *, const QString &text) { exceeded << text; };

    host.typeFresh(QString::fromLatin1(c.keys));

    EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(edit->selectedText(), QString::fromLatin1(c.selected));
    EXPECT_EQ(exceeded.join(u'|'), QString::fromLatin1(c.exceededWith));
}

// A lone "-" or "." is completed to "-0" or "0.0" with the last 0 selected, so the next digit
// replaces it: "-12.5" passes through "-0" and "-1". The minimum is 0 here, yet "-12.5" stays, so
// the lower bound is not applied while typing. Too large a number also stays and is only reported,
// whereas a surplus decimal or a letter is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatEditTyping,
    ::testing::Values(TypingCase{"MinusIntoEmpty", 1, 100, QChar(), "-", "-0", "0", ""},
                      TypingCase{"SeparatorIntoEmpty", 1, 100, QChar(), ".", "0.0", "0", ""},
                      TypingCase{"ThirdDecimalRefused", 2, 100, QChar(), "1.234", "1.23", "", ""},
                      TypingCase{"SeparatorWithNoDecimalsRaisesEvent", 0, 100, QChar(), "1.", "1.", "", "1."},
                      TypingCase{"AboveMaxKeptAndReported", 1, 100, QChar(), "1000", "1000", "", "1000"},
                      TypingCase{"CommaTypesThePoint", 1, 100, QChar(u','), "1,5", "1.5", "", ""},
                      TypingCase{"ExponentThatDoesNotConvertRefused", 1, 100, QChar(), "1E", "1", "", ""},
                      TypingCase{"LettersRefused", 1, 100, QChar(), "a1b", "1", "", ""},
                      TypingCase{"NegativeNumbers", 1, 100, QChar(), "-12.5", "-12.5", "", ""}),
    CaseName());

TEST(FloatEdit, ExponentInsideANumberIsAcceptedAndSkipsTheDecimalsCheck)
{
    ControlHost<TFloatEdit> host;
    ASSERT_TRUE(host.active());
    TFloatEdit *edit = host.control();
    host.typeFresh(QStringLiteral("12"));
    // Puts the cursor between 1 and 2, so that the E makes "1E2", which converts. At the end of
    // the text it would make "12E", which does not.
    edit->setCursorPosition(1);
    QTest::keyClicks(edit, QStringLiteral("E"));
    EXPECT_EQ(edit->text(), QStringLiteral("1E2"));
    // 1E2 is exactly the default maximum of 100 and therefore still within the bounds.
    EXPECT_EQ(static_cast<double>(edit->Value()), 100.0);
}

TEST(FloatEdit, EscapeRestoresTheValueOnEntry)
{
    ControlHost<TFloatEdit> host;
    ASSERT_TRUE(host.active());
    TFloatEdit *edit = host.control();
    // Set before the field is entered, because Escape goes back to the value held on entry.
    edit->SetValue(5);
    host.enter();
    // Entering by Tab has selected the "5", so the keys replace it instead of adding to it.
    QTest::keyClicks(edit, QStringLiteral("77"));
    ASSERT_EQ(edit->text(), QStringLiteral("77"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("5"));
    EXPECT_TRUE(host.controlHasFocus());
}

TEST(FloatEdit, EnterCallsOnEnterPressWithoutTypingIt)
{
    ControlHost<TFloatEdit> host;
    ASSERT_TRUE(host.active());
    TFloatEdit *edit = host.control();
    int presses = 0;
    // The handler leaves the key untouched, and the text must still be "4" afterwards.
    edit->OnEnterPress = [&presses](QObject *, QChar &) { ++presses; };
    host.typeFresh(QStringLiteral("4"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
}

TEST(FloatEdit, LeavingAboveMaxWithoutEventClampsAndShowsTheErrorMessage)
{
    // Created before the host, so it keeps recording until the host's window is gone.
    RecordedBoxes boxes;
    ControlHost<TFloatEdit> host;
    ASSERT_TRUE(host.active());
    TFloatEdit *edit = host.control();
    edit->SetErrorMessage(QStringLiteral("Value out of range"));
    int exits = 0;
    edit->OnExit = [&exits](QObject *) { ++exits; };

    host.typeFresh(QStringLiteral("1000"));
    // Typing leaves the excessive number in place; the clamp to 100 comes only with the loss of
    // focus.
    ASSERT_EQ(edit->text(), QStringLiteral("1000"));
    host.leave();

    EXPECT_EQ(edit->text(), QStringLiteral("100"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Value out of range")});
    // With no OnExceedMaximum handler the field may be left, so OnExit runs once and the focus
    // arrives at the next edit.
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(QApplication::focusWidget(), host.next());
}

// One attempt to leave the field. The two flags decide which handlers are assigned, which in turn
// decides whether a value out of bounds is reported or clamped.
struct ExitEventCase
{
    const char *name;
    const char *keys;
    bool belowAssigned;
    bool aboveAssigned;
    const char *reportedBelow;
    const char *reportedAbove;
    bool focusKept;
    const char *textAfter;
};

class FloatEditLeaving : public ::testing::TestWithParam<ExitEventCase>
{
};

TEST_P(FloatEditLeaving, OutOfBoundsEventsKeepTheFocus)
{
    const ExitEventCase &c = GetParam();
    RecordedBoxes boxes;
    ControlHost<TFloatEdit> host;
    ASSERT_TRUE(host.active());
    TFloatEdit *edit = host.control();
    // Together with the default maximum the allowed range is 10 to 100.
    edit->SetMin(10);
    QString below;
    QString above;
    int exits = 0;
    if (c.belowAssigned)
        edit->OnBelowMinimum = [&below](QObject *, const QString &t) { below = t; };
    if (c.aboveAssigned)
        edit->OnExceedMaximum = [&above](QObject *, const QString &t) { above = t; };
    edit->OnExit = [&exits](QObject *) { ++exits; };

    host.typeFresh(QString::fromLatin1(c.keys));
    above.clear(); // typing may have reported already
    host.leave();

    EXPECT_EQ(below, QString::fromLatin1(c.reportedBelow));
    EXPECT_EQ(above, QString::fromLatin1(c.reportedAbove));
    EXPECT_EQ(host.controlHasFocus(), c.focusKept);
    // When the focus stays in the field, the field has not been left, so OnExit must not run.
    EXPECT_EQ(exits, c.focusKept ? 0 : 1);
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.textAfter));
}

// An assigned handler takes the place of the clamp: "5" is reported, stays as typed and holds the
// focus, while without a handler it becomes "10". "12.0" is rewritten as "12", since whole values
// show no decimals. Empty text turns into the minimum without a call to OnBelowMinimum, although
// that handler is assigned.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatEditLeaving,
    ::testing::Values(ExitEventCase{"BelowWithEvent", "5", true, false, "5", "", true, "5"},
                      ExitEventCase{"BelowWithoutEventClampsToMin", "5", false, false, "", "", false, "10"},
                      ExitEventCase{"AboveWithEvent", "150", false, true, "", "150", true, "150"},
                      ExitEventCase{"WithinBoundsShownByTheDisplayRule", "12.0", true, true, "", "", false, "12"},
                      ExitEventCase{"EmptyCountsAsMin", "", true, true, "", "", false, "10"}),
    CaseName());

TEST(FloatEdit, LeavingWithTextThatIsNoNumberRestoresTheEntryValue)
{
    RecordedBoxes boxes;
    ControlHost<TFloatEdit> host;
    ASSERT_TRUE(host.active());
    TFloatEdit *edit = host.control();
    edit->SetValue(42);
    edit->SetErrorMessage(QStringLiteral("Not a number"));
    host.enter();
    edit->QLineEdit::setText(QStringLiteral("4x2")); // a change not made by typing
    host.leave();
    EXPECT_EQ(edit->text(), QStringLiteral("42"));
    // The restored text is selected and the focus returns, so the user can type a new number
    // straight away.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("42"));
    EXPECT_TRUE(host.controlHasFocus());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Not a number")});
}

// One paste into a field that already holds `before`; `messages` is the number of message boxes
// expected.
struct PasteCase
{
    const char *name;
    const char *before;
    const char *clipboard;
    const char *after;
    int messages;
};

class FloatEditPaste : public ::testing::TestWithParam<PasteCase>
{
};

TEST_P(FloatEditPaste, PastedTextMustBeANumberNotAboveMax)
{
    const PasteCase &c = GetParam();
    RecordedBoxes boxes;
    ControlHost<TFloatEdit> host;
    ASSERT_TRUE(host.active());
    TFloatEdit *edit = host.control();
    edit->SetMin(0);
    edit->SetMax(1000);
    edit->SetErrorMessage(QStringLiteral("Out of range"));
    host.typeFresh(QString::fromLatin1(c.before));
    // Places the cursor after the first digit, so "1" pasted into "34" gives "314". In the case
    // with an empty field there is no position 1 and the cursor stays at 0.
    edit->setCursorPosition(1);
    host.paste(QString::fromLatin1(c.clipboard));
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.after));
    EXPECT_EQ(boxes.texts().size(), c.messages);
}

// The whole resulting text is judged, not the pasted piece: "99" inside "34" makes "3994", which
// is above 1000, so the field shows "1000" and one message. "3x4" is no number and the old text
// returns without a message. A value below the minimum is accepted at this stage, as it is in
// typing.
INSTANTIATE_TEST_SUITE_P(Cases, FloatEditPaste,
                         ::testing::Values(PasteCase{"Inserted", "34", "1", "314", 0},
                                           PasteCase{"AboveMaxBecomesMax", "34", "99", "1000", 1},
                                           PasteCase{"NoNumberRestoresTheText", "34", "x", "34", 0},
                                           PasteCase{"BelowMinIsKept", "", "-5", "-5", 0}),
                         CaseName());

TEST(FloatEdit, ContextMenuPasteGoesThroughTheSameCheck)
{
    ControlHost<TFloatEdit> host;
    ASSERT_TRUE(host.active());
    TFloatEdit *edit = host.control();
    host.typeFresh(QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    // The caller owns the menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit->CreateContextMenu());
    // The paste action is found by its object name, which does not change with the language of the
    // menu.
    auto *pasteAction = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
    ASSERT_NE(pasteAction, nullptr);
    pasteAction->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
}

TEST(FloatEdit, BoundsThatWouldCrossRaiseUnlessLoading)
{
    TFloatEdit edit;
    try {
        // The defaults are 0 and 100, so 200 as minimum crosses the maximum, and -1 as maximum
        // below crosses the minimum.
        edit.SetMin(200);
        FAIL() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "Minimum value must not be less than maximum value !");
    }
    try {
        edit.SetMax(-1);
        FAIL() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "Maximum value must not be greater than minimum value !");
    }
    // A refused bound changes nothing: both still have their defaults.
    EXPECT_EQ(static_cast<double>(edit.Min()), 0.0);
    EXPECT_EQ(static_cast<double>(edit.Max()), 100.0);

    // Between BeginLoading and Loaded the bounds may cross for a while. Here they are set to 200
    // and 50, and after Loaded the smaller one is the minimum and the larger one the maximum, with
    // 75 in between.
    edit.BeginLoading();
    edit.SetMin(200);
    edit.SetMax(50);
    edit.SetValue(75);
    edit.Loaded();
    EXPECT_EQ(static_cast<double>(edit.Min()), 50.0);
    EXPECT_EQ(static_cast<double>(edit.Max()), 200.0);
    EXPECT_EQ(edit.text(), QStringLiteral("75"));
}

TEST(FloatEdit, ValueReadsTheTextWithinTheBounds)
{
    const struct
    {
        const char *text;
        // Text that is only the start of a number ("-", ".", "E") or empty reads as 0, other text
        // that is no number reads as the minimum, and numbers out of bounds read as the nearer
        // bound.
        double value;
    } cases[] = {{"-", 0}, {"", 0}, {".", 0}, {"E", 0}, {"abc", -10}, {"150", 100}, {"-20", -10}, {"12.5", 12.5}};
    TFloatEdit edit;
    // With a minimum other than 0, a reading of 0 can be told apart from a reading of the minimum.
    edit.SetMin(-10);
    for (const auto &c : cases) {
        edit.QLineEdit::setText(QString::fromLatin1(c.text));
        EXPECT_EQ(static_cast<double>(edit.Value()), c.value) << c.text;
    }
}

TEST(FloatEdit, ValuesShowWithTheirDecimalsUnlessWhole)
{
    const struct
    {
        int digits;
        double value;
        // Whole values drop their decimals, others keep the full count: 5 shows "5" but 5.04 shows
        // "5.0". Halves round away from zero, 2.25 to "2.3" and -0.125 to "-0.13". 1e-9 is not
        // whole, so it shows "0.000" and not "0".
        const char *text;
    } cases[] = {{1, 5, "5"}, {1, 5.04, "5.0"}, {1, 2.25, "2.3"}, {2, -0.125, "-0.13"}, {0, 7.6, "8"}, {3, 1e-9, "0.000"}};
    TFloatEdit edit;
    edit.SetMin(-100);
    for (const auto &c : cases) {
        edit.SetDigits(c.digits);
        edit.SetValue(c.value);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.text)) << c.value;
    }
    // The number of decimals is capped at 18.
    edit.SetDigits(40);
    EXPECT_EQ(edit.Digits(), 18);
}

TEST(IntegerEdit, ReadsRoundHalvesToEvenAndTruncatesMax)
{
    TIntegerEdit edit;
    const struct
    {
        const char *text;
        // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4, and -0.5 to 0.
        int value;
    } cases[] = {{"2.5", 2}, {"3.5", 4}, {"7.4", 7}, {"-0.5", 0}};
    edit.SetMin(-5);
    for (const auto &c : cases) {
        edit.QLineEdit::setText(QString::fromLatin1(c.text));
        EXPECT_EQ(edit.Value(), c.value) << c.text;
    }
    // The base class setter accepts a bound that is not whole; reading it back as an integer cuts
    // 10.9 to 10 instead of rounding to 11.
    edit.TCustomFloatEdit::SetMax(10.9L);
    EXPECT_EQ(edit.Max(), 10);
    // Ten billion does not fit in an int. Setting it is accepted, and only the reading throws.
    edit.TCustomFloatEdit::SetMax(1e10L);
    EXPECT_THROW((void)edit.Max(), std::out_of_range);
}

// `value` is -1 whenever `code` is not 0. DKZ is what distinguishes a failed reading, and it also
// says which rule the text broke.
struct HeightCase
{
    bool feetInch;
    const char *text;
    int value;
    int code;
};

class UncHoehe : public ::testing::TestWithParam<HeightCase>
{
};

TEST_P(UncHoehe, ReadsWholeMillimetresOrAnErrorCode)
{
    const HeightCase &c = GetParam();
    TUncHoehe edit;
    edit.SetUNC(c.feetInch);
    edit.setText(QString::fromLatin1(c.text));
    EXPECT_EQ(edit.Value(), c.value) << c.text;
    EXPECT_EQ(edit.DKZ, c.code) << c.text;
}

// 5'-6.0" is 66 inches × 25.4 = 1676.4, read as 1676. In feet and inches the foot mark, the dash,
// a decimal in the inches and the closing inch mark are all required, and each omission has its
// own code; 12.0 inches is refused as well. A blank gives 5202 in both modes. The cases have no
// names, so test output shows them by index.
INSTANTIATE_TEST_SUITE_P(Cases, UncHoehe,
                         ::testing::Values(HeightCase{true, "5'-6.0\"", 1676, 0}, HeightCase{true, "-5'-6.0\"", -1676, 0},
                                           HeightCase{true, "5'-12.0\"", -1, 5207}, HeightCase{true, "5'-6\"", -1, 5206},
                                           HeightCase{true, "5-6.0\"", -1, 5203}, HeightCase{true, "", -1, 5201},
                                           HeightCase{true, "5' 6.0\"", -1, 5202}, HeightCase{true, "5'6.0\"", -1, 5204},
                                           HeightCase{true, "5'-6.0", -1, 5205}, HeightCase{false, "1500", 1500, 0},
                                           HeightCase{false, "15.5", -1, 5208}, HeightCase{false, "15 m", -1, 5202}));

TEST(UncHoehe, ModeSetsTheStartTextAndLength)
{
    TUncHoehe edit;
    EXPECT_TRUE(edit.UNC());
    EXPECT_EQ(edit.UNC_HOEHE(), QStringLiteral("0'-0.0\""));
    EXPECT_EQ(edit.maxLength(), 12);
    EXPECT_EQ(edit.Value(), 0);
    // Changing the mode replaces the text with that mode's zero and changes the length limit from
    // 12 to 6.
    edit.SetUNC(false);
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    EXPECT_EQ(edit.maxLength(), 6);

    edit.SetUNC(true);
    // Unlike the malformed texts in the table above, this one raises an exception instead of
    // giving -1 and a code.
    edit.setText(QStringLiteral("1.5'-6.0\""));
    EXPECT_THROW(edit.Value(), std::invalid_argument); // feet must be whole
}

} // namespace

namespace {

/// A run under the decimal separator of a locale: the number fields take
/// their separator when they are made.
class SessionSeparator
{
public:
    explicit SessionSeparator(QLocale::Language language) : fSaved(FormatSettings().DecimalSeparator)
    {
        QLocale::setDefault(QLocale(language, language == QLocale::German ? QLocale::Germany : QLocale::UnitedStates));
        // Clears the program-wide separator so that one left from earlier does not decide the
        // result; the old one is already saved in fSaved.
        FormatSettings().DecimalSeparator = QChar();
    }
    ~SessionSeparator()
    {
        // The locale returns to the C locale, not to a saved one, so sessions must not be nested.
        QLocale::setDefault(QLocale::c());
        FormatSettings().DecimalSeparator = fSaved;
    }

private:
    QChar fSaved;
};

struct MarkCase
{
    const char *name;
    QLocale::Language language;
    const char *keys;
    double value;
};

class DecimalMarkTyping : public ::testing::TestWithParam<MarkCase>
{
};

TEST_P(DecimalMarkTyping, APointOrACommaIsTheDecimalSeparatorInEveryNumberField)
{
    // Neither mark is a thousands separator: "114.3" typed in a German
    // session is 114.3 mm, not 1143.
    const MarkCase &c = GetParam();
    // Must exist before any host below, because the fields pick up their separator on
    // construction.
    const SessionSeparator session(c.language);
    const QString keys = QString::fromLatin1(c.keys);
    // QString::number writes a point in any locale, so the point is swapped for the session's
    // mark: 114.3 is expected as "114,3" where that is a comma.
    const QString shown = QString::number(c.value, 'f', 1).replace(u'.', ProgramDecimalSeparator());
    {
        SCOPED_TRACE("float");
        ControlHost<TFloatEdit> host;
        ASSERT_TRUE(host.active());
        // Raises the maximum, since 114.3 lies above the default of 100.
        host.control()->SetMax(10000);
        host.typeFresh(keys);
        EXPECT_EQ(host.control()->text(), shown);
        EXPECT_NEAR(static_cast<double>(host.control()->Value()), c.value, 1e-9);
    }
    {
        SCOPED_TRACE("millimetres");
        ControlHost<TmmUncEdit> host;
        ASSERT_TRUE(host.active());
        // One decimal is needed here, as for the load field below, to keep the 3 of 114.3.
        host.control()->SetMmPrec(1);
        host.typeFresh(keys);
        EXPECT_EQ(host.control()->text(), shown);
        EXPECT_NEAR(static_cast<double>(host.control()->MM()), c.value, 1e-9);
    }
    {
        SCOPED_TRACE("load");
        ControlHost<TLoadEdit> host;
        ASSERT_TRUE(host.active());
        host.control()->SetDigits(1);
        host.control()->SetMax(10000);
        host.typeFresh(keys);
        EXPECT_EQ(host.control()->text(), shown);
        EXPECT_NEAR(host.control()->Value(), c.value, 1e-9);
    }
}

// Both languages meet both marks, so each language is tried with its own mark and with the other
// one.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalMarkTyping,
                         ::testing::Values(MarkCase{"GermanComma", QLocale::German, "114,3", 114.3},
                                           MarkCase{"GermanPoint", QLocale::German, "114.3", 114.3},
                                           MarkCase{"EnglishPoint", QLocale::English, "114.3", 114.3},
                                           MarkCase{"EnglishComma", QLocale::English, "114,3", 114.3}),
                         CaseName());

} // namespace
