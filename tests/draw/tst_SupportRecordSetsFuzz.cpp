// A seeded mutation run of the demo supports through the built library's
// entry, with the library's own group layouts and the demo graphic database:
// codes of the hanger, clamp and top-connection groups, their load and
// variant characters, lengths, positions, flags, rods, blocking and span
// changed at random, and supports standing on the steel turned into
// hung ones and back. Every call
// must answer 0, 1 (with a text), a warning, or the number of a missing
// picture (with its name), without crash or hang. Every field of the four
// records is changed in some rounds: texts (empty, blank, filled to the
// end, outside the code page), pan, zoom, window, page scale and the
// colours included. ZAPRA_FUZZ_ROUNDS and ZAPRA_FUZZ_SEED make the longer
// run of `make fuzz-draw`.

#include "DrawEntryFixture.h"

#include "SupportRecordSet.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace zapra;

namespace {

// GoogleTest builds a new fixture object for each test, so the library member opens with the test
// and ends with it. Its entry pointer is checked before the first call.
class SupportRecordSetsFuzz : public ::testing::Test
{
protected:
    test::DrawLibrary library;
};

// One generator feeds every choice, so a seed fixes the whole run. A draw added, removed or moved
// anywhere shifts all later rounds, and failures noted under an old seed no longer come back at
// the same round.
struct RecordSetMutator
{
    std::mt19937 random;

    template <typename T>
    T oneOf(std::initializer_list<T> values)
    {
        // Both bounds are inclusive, hence size() - 1; an empty list would wrap round to a huge
        // bound and must not be passed. A value listed twice is twice as likely: {0, 0, 1} gives 0
        // in two rounds of three.
        std::uniform_int_distribution<std::size_t> d(0, values.size() - 1);
        return *(values.begin() + d(random));
    }
    std::int32_t anyLength()
    {
        constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
        constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
        // The pairs 400/401 and 800/801 lie next to each other, so that a comparison at such a
        // length is met from both sides. The last two values are the ends of the 32-bit range.
        return oneOf<std::int32_t>({0, 1, -1, 50, 200, 400, 401, 600, 800, 801, 1000, 1200, 2500, 3000, 99999,
                                    -99999, lo, hi});
    }
    char16_t codeCharacter() { return oneOf<char16_t>({u'0', u'1', u'2', u'3', u'5', u'7', u'9', u'C', u'D', u'X', u' '}); }

    void mutatePart(TUebergabe1Item &item)
    {
        // Four equal chances: a new group together with new load and variant characters, those
        // characters alone, the length text, or the position text.
        switch (random() % 4) {
        case 0: {
            const int group = oneOf({11, 12, 16, 18, 19, 20, 21, 25, 27, 29, 30, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                                     41, 42, 43, 44, 45, 46, 48, 49, 51, 52, 53, 54, 55, 56, 57, 58,
                                     60, 61, 62, 63, 64, 65, 66, 67, 81,
                                     72, 73, 74, 75, 76, 77, 78, 79, 79, 79, 80, 91});
            // The group becomes two digits, 79 giving '7' and '9'. Groups stay between 10 and 99:
            // a leading '0' would end the part list for the count in mutate(), and the parts
            // behind it would no longer be mutated.
            item.TypeCode[0] = static_cast<char16_t>(u'0' + group / 10);
            item.TypeCode[1] = static_cast<char16_t>(u'0' + group % 10);
            [[fallthrough]];
        }
        case 1:
            // Characters 0 and 1 hold the group and element 8 the end of the text, so only 2 to 7
            // change, each with an even chance.
            for (int i = 2; i < 8; ++i)
                if (random() % 2 == 0)
                    item.TypeCode[i] = codeCharacter();
            break;
        case 2: {
            // Every text here has exactly four characters, because the copy writes no end. A
            // shorter one would keep the tail of the old text, a longer one would run over the end
            // element.
            const char16_t *texts[] = {u"0000", u"0400", u"0170", u"9999", u"    ", u"12ab", u"-100", u"00-5"};
            const std::u16string text = texts[random() % std::size(texts)];
            std::copy(text.begin(), text.end(), item.LengthText);
            break;
        }
        default: {
            // Two characters each, for the same reason as the four of the length texts.
            const char16_t *texts[] = {u"00", u"0 ", u"  ", u"12", u"99"};
            const std::u16string text = texts[random() % std::size(texts)];
            std::copy(text.begin(), text.end(), item.PositionText);
            break;
        }
        }
    }

    void mutate(tools::SupportRecordSet &set)
    {
        // Parts in use stand at the front; the first entry whose code starts with '0' or a lower
        // character ends them. The bound of 30 is the size of the array and is tested before the
        // entry is read.
        int count = 0;
        while (count < 30 && set.parts.Items[count].TypeCode[0] > u'0')
            ++count;
        // The cast comes before the subtraction, so n runs from -2 to 2 instead of wrapping. Two
        // values of five change no part, the others change one, two or three, and the same part
        // may be hit twice.
        for (int n = static_cast<int>(random() % 5) - 2; n >= 0 && count > 0; --n)
            mutatePart(set.parts.Items[random() % static_cast<unsigned>(count)]);
        if (random() % 5 == 0 && count > 1) { // a part left out: its neighbours meet
            const std::size_t gone = random() % static_cast<unsigned>(count);
            // The entries behind the gap move down by one. Copying forwards is right because the
            // target starts before the source. The last array entry keeps its value, and count > 1
            // leaves at least one part standing.
            std::copy(std::begin(set.parts.Items) + gone + 1, std::end(set.parts.Items),
                      std::begin(set.parts.Items) + gone);
        }
        TUebergabe2 &v = set.view;
        // These switches are drawn anew in every round and so replace what the fixture recorded,
        // while the suspension and bearing letters below keep their recorded value in four rounds
        // of five.
        v.RotateClamp = oneOf<std::uint8_t>({0, 1});
        v.RotateSteelConnection = oneOf<std::uint8_t>({0, 1});
        v.RotateHanger = oneOf<std::uint8_t>({0, 1});
        v.SideView = oneOf<std::uint8_t>({0, 0, 1});
        v.ShowNutPositions = oneOf<std::uint8_t>({0, 1});
        v.Printing = oneOf<std::uint8_t>({0, 0, 1});
        if (random() % 5 == 0)
            v.SuspensionCode[0] = oneOf<char16_t>({u'D', u'T', u'E', u'R', u' '});
        if (random() % 5 == 0)
            v.BearingCode[0] = oneOf<char16_t>({u'R', u' '});
        v.Type49Code[0] = oneOf<char16_t>({u'0', u'9', u'5', u'1', u'2', u'3', u'4', u'6', u'7'});
        v.Angle = oneOf<std::int32_t>({0, 90, 180, 270});
        v.ViewSplit = oneOf<std::int32_t>({0, 0, 1, 2});
        for (TUebergabe4Rod &rod : set.rods.Rods) {
            // Each rod is changed on its own in one case of three, so recorded and extreme rods
            // meet in one call. Rest length and piece count change together.
            if (random() % 3 == 0) {
                rod.RestLength = anyLength();
                rod.FullPieces = oneOf<std::int32_t>({0, 0, 1, 2, -1, 40, std::numeric_limits<std::int32_t>::max()});
            }
        }
        TUebergabe3 &d = set.dimensions;
        d.Span = oneOf<std::int32_t>({0, 300, 600, 601, -600, 100000});
        d.Width2 = oneOf<std::int32_t>({600, 300, -1, 0});
        d.Insulation = oneOf<std::int32_t>({0, 30, -30, 1000000});
        d.PipeDiameter = oneOf<std::int32_t>({168, 219, 273, 0, -5, 100000});
        d.RodLimitA = oneOf<std::int32_t>({0, 3000});
        d.RodLimitB = oneOf<std::int32_t>({0, 2500});
        d.Blocking = oneOf<std::int32_t>({0, 0, 150, -150, 100000});
        // Steel sections and beam adapters.
        v.ShowProfiles = oneOf<std::uint8_t>({0, 1});
        // Each height gets its own draw, so neighbouring sections can differ, and one may be zero
        // or negative beside a normal one.
        for (std::int32_t *height : {&d.ProfileHeight791, &d.ProfileHeight792, &d.ProfileHeight793, &d.ProfileHeight794,
                                     &d.ProfileHeight795, &d.ProfileHeight798, &d.ProfileHeight799})
            *height = oneOf<std::int32_t>({0, 100, 240, -5, 100000});
        d.ProfileTextWidth = oneOf<std::int32_t>({0, 300, -300});
        mutateTheRest(set);
    }

    /// A text field: a value of its kind, an empty text, blanks, one
    /// filled to its last element (the reader ends it) or bytes outside
    /// the code page.
    template <std::size_t N>
    void mutateText(char16_t (&field)[N], std::initializer_list<const char16_t *> values)
    {
        if (random() % 3 != 0)
            return;
        // The field is cleared first, so a text shorter than the field ends right behind its last
        // character and leaves nothing of the recorded text.
        std::fill(std::begin(field), std::end(field), u'\0');
        switch (random() % 5) {
        case 0:
            break;
        case 1:
            std::fill(std::begin(field), std::end(field), u' ');
            break;
        case 2:
            // The fill covers the last element too and leaves no terminator. 0xd800 is half of a
            // surrogate pair, which is no character by itself.
            std::fill(std::begin(field), std::end(field), oneOf<char16_t>({u'9', u'-', u'.', u'/', u'\'', 0x20ac, 0xd800}));
            break;
        default: {
            const std::u16string text = oneOf(values);
            // A text longer than the field is cut to N elements. One of exactly N or more leaves
            // the field without an end, like the filled case.
            std::copy_n(text.begin(), std::min(text.size(), N), field);
            break;
        }
        }
    }
    float anyFloat()
    {
        // Infinity and NaN belong to the list because comparisons with NaN are false, which lets
        // it slip past simple range checks.
        return oneOf<float>({0.0F, 1.0F, -1.0F, 0.5F, 2.0F, 1e-6F, 1e30F, -1e30F,
                             std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()});
    }

    /// The fields of the four records the mutations above leave alone, so
    /// that every field of them is changed in some rounds.
    void mutateTheRest(tools::SupportRecordSet &set)
    {
        TUebergabe2 &v = set.view;
        mutateText(v.MountedHeightText, {u"1200", u"0", u"-50", u"12ab"});
        mutateText(v.TotalHeightText, {u"600", u"0", u"-600", u"99999", u"x"});
        mutateText(v.TotalHeightTextImperial, {u"1'-7.88", u"0'-0", u"12 3/4\"", u"-1'"});
        mutateText(v.PipeCorrectionText, {u"+15", u"-15", u"0", u"abc"});
        mutateText(v.UnitCode, {u"M", u"I", u"X"});
        mutateText(v.CatalogueCode, {u"U", u"E", u"0"});
        for (auto *level : {&v.LevelTopLeftText, &v.LevelTopRightText, &v.LevelBottomText})
            mutateText(*level, {u"+12.500", u"-0.100", u"0", u"+99999.9"});
        for (auto *level : {&v.LevelTopLeftTextImperial, &v.LevelTopRightTextImperial, &v.LevelBottomTextImperial})
            mutateText(*level, {u"EL 37'-10 1/2", u"EL -1'", u"0"});
        mutateText(v.WeldSizeText, {u"a4", u"a12", u"", u"3/16\""});
        if (random() % 3 == 0) {
            v.PanX = oneOf<std::int32_t>({0, 100, -100, 1000000, std::numeric_limits<std::int32_t>::min()});
            v.PanY = oneOf<std::int32_t>({0, 250, -250, std::numeric_limits<std::int32_t>::max()});
            v.Zoom = anyFloat();
        }
        if (random() % 4 == 0) {
            // Only one edge changes; the other three keep the values the test set. Edges can
            // therefore cross, or one can be infinite or NaN beside ordinary ones.
            const float edge = anyFloat();
            switch (random() % 4) {
            case 0: v.Window.Top = edge; break;
            case 1: v.Window.Left = edge; break;
            case 2: v.Window.Bottom = edge; break;
            default: v.Window.Right = edge; break;
            }
        }
        v.Preview = oneOf<std::uint8_t>({0, 0, 1});
        // Values such as 255 and 7 stand for a caller whose switch byte is neither 0 nor 1.
        v.ShowPositions = oneOf<std::uint8_t>({1, 1, 0, 255});
        v.ShowDimensions = oneOf<std::uint8_t>({1, 1, 0, 7});
        v.Padding767 = oneOf<std::uint8_t>({0, 0, 1});
        v.Padding777 = oneOf<std::uint8_t>({0, 0, 1});
        v.Padding794[random() % 2] = oneOf<std::uint8_t>({0, 0, 0xff});
        v.BackgroundColor = oneOf<std::int32_t>({-1, 0, 0x00ffffff, 0x7fffffff, -2});
        v.PrintPenWidth = oneOf<std::int32_t>({0, 1, 5, -1, 100000});
        v.PrintPenWidthOther = oneOf<std::int32_t>({0, 1, 3, -1, 100000});
        // Page scale has no chance test before it and is replaced in every round; zero, infinity
        // and NaN each come up once in ten.
        set.dimensions.PageScale = anyFloat();
    }
};

/// The leading decimal number of a text, -1 when it has none.
long long leadingNumberOf(const std::u16string &text)
{
    // -1 means that no digit was seen yet, which keeps a text without a number apart from the
    // number 0.
    long long n = -1;
    for (char16_t c : text) {
        // The limit is tested before multiplying, so n stays below about ten million million and
        // cannot overflow, however many digits follow.
        if (c < u'0' || c > u'9' || n > 1'000'000'000'000LL)
            break;
        // The first digit replaces the -1 and later ones shift in: "605120a" gives 605120 and
        // stops at the letter.
        n = (n < 0 ? 0 : n * 10) + (c - u'0');
    }
    return n;
}

// Each round copies a recorded set, changes it, calls the entry once and sorts the answer into
// drawn, error with text, or missing picture. The totals at the end show that the run reached both
// drawings and missing pictures.
TEST_F(SupportRecordSetsFuzz, EveryMutatedSupportAnswersWithADocumentedResult)
{
    ASSERT_NE(library.entry, nullptr);
    const std::vector<tools::SupportRecordSet> sets = tools::readSupportRecordSets(
        (test::sourceDir() + QStringLiteral("/tests/fixtures/supports")).toStdString());
    ASSERT_FALSE(sets.empty());
    const char *seedText = std::getenv("ZAPRA_FUZZ_SEED");
    const char *roundsText = std::getenv("ZAPRA_FUZZ_ROUNDS");
    // strtoul answers 0 for a text without a number, so such a seed still gives a repeatable run.
    // Without the variable the fixed seed applies and every run does the same rounds.
    RecordSetMutator mutator{std::mt19937(seedText ? static_cast<std::uint32_t>(std::strtoul(seedText, nullptr, 10))
                                                   : 20261214U)};
    int drawn = 0;
    int missing = 0;
    // A text that is no number counts as 0 and is raised to one round.
    const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 600;
    for (int round = 0; round < rounds; ++round) {
        // A copy, so that changes do not pile up from round to round and the recorded sets stay as
        // they were read.
        tools::SupportRecordSet set = sets[mutator.random() % sets.size()];
        // The window is set before mutate(), which may then spoil one edge of it. In the other
        // order the spoilt edge would be lost.
        set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
        mutator.mutate(set);
        // Now and then a folder without the graphic database.
        tools::setGraphicFolder(set, mutator.random() % 25 == 0 ? u"/nonexistent" : test::binDir().toStdU16String());
        gdi::RecordingDeviceContext dc;
        std::vector<char16_t> message(4096, u'\0');
        TDrwRect extents{};
        // The entry takes the size of the message buffer in bytes, not characters: 4096 elements
        // make 8192. The buffer starts zeroed, so a call that writes no message reads back as an
        // empty text.
        const std::int32_t result =
            library.entry(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                          static_cast<std::int32_t>(message.size() * sizeof(char16_t)), &extents);
        const std::u16string text(message.data());
        // The round number alone does not bring a failure back: the generator carries over from
        // round to round, so the run must start again from the same seed.
        const std::string trace = "round " + std::to_string(round) + " result " + std::to_string(result) + " " +
                                  QString::fromStdU16String(text).toStdString();
        // 100001 to 100003 are the warnings; they count as drawn.
        if (result == 0 || (result >= 100001 && result <= 100003)) {
            ++drawn;
        } else if (result == 1) {
            EXPECT_FALSE(text.empty()) << trace;
        } else {
            ++missing;
            // The message has to begin with the number returned, so result 605120 fits a text
            // starting "605120a", whose letter ends the number.
            EXPECT_EQ(leadingNumberOf(text), result) << "a missing picture names itself: " << trace;
        }
    }
    // With the default 600 rounds more than 60 must draw. Without this bound, mutations that made
    // nearly every call stop early would still pass.
    EXPECT_GT(drawn, rounds / 10) << "many rounds still draw";
    EXPECT_GT(missing, 0) << "the mutations reach pictures the demo database lacks";
}

} // namespace
