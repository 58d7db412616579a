// The library's copies of the drawing records: every text ends at the last
// element of its array whatever the caller left there, and the rest of the
// records comes over byte for byte.

#include "DrawEntryFixture.h"

#include "draw/WorkingRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

using namespace zapra::draw;
using zapra::test::textOf;

// The offsets the record header leaves to these checks.
static_assert(offsetof(TUebergabe3, ProfileHeight792) == 16);
// The checked heights are 32-bit values without gaps, hence steps of four. A field inserted or
// resized would move the rest and break the layout shared with callers.
static_assert(offsetof(TUebergabe3, ProfileHeight793) == 20);
static_assert(offsetof(TUebergabe3, ProfileHeight794) == 24);
static_assert(offsetof(TUebergabe3, ProfileHeight795) == 28);
static_assert(offsetof(TUebergabe3, ProfileHeight798) == 32);
static_assert(offsetof(TUebergabe4, Rods) == 0);
static_assert(offsetof(TUebergabe1, Items) == 0);
// One part takes 34 bytes: texts of 8, 4 and 2 characters, each with an end element, are 9 + 5 + 3
// = 17 units of two bytes.
static_assert(sizeof(TUebergabe1::Items) == 30 * 34);

namespace {

class WorkingRecords : public ::testing::Test
{
protected:
    // The working records are shared by all tests of the program; clearing them keeps one test's
    // values out of the next.
    void TearDown() override
    {
        workingParts = {};
        workingView = {};
        workingDimensions = {};
        workingRods = {};
    }
};

template <std::size_t N>
void fill(char16_t (&field)[N], char16_t c)
{
    // Fills the end element as well, so the field holds no terminator at all.
    for (char16_t &unit : field)
        unit = c;
}

TEST_F(WorkingRecords, EveryTextEndsAtItsLastElement)
{
    // A caller that fills every text to its last element: each loses its
    // last character, nothing else changes.
    TUebergabe1 parts{};
    for (TUebergabe1Item &item : parts.Items) {
        fill(item.TypeCode, u'9');
        fill(item.LengthText, u'8');
        fill(item.PositionText, u'7');
    }
    TUebergabe2 view{};
    // Every byte becomes nonzero, so a zero that the copy forces shows up wherever it is written.
    std::memset(&view, 0x41, sizeof view);
    view.Padding767 = 0;
    // An arrangement the drawing knows, so that it comes over unchanged.
    view.SuspensionCode[0] = u'D';
    TUebergabe3 dimensions{};
    dimensions.Span = 400;
    TUebergabe4 rods{};
    rods.Rods[2].FullPieces = 3;

    copyWorkingRecords(rods, dimensions, view, parts);

    EXPECT_EQ(textOf(workingParts.Items[29].TypeCode), u"99999999");
    EXPECT_EQ(textOf(workingParts.Items[0].LengthText), u"8888");
    EXPECT_EQ(textOf(workingParts.Items[15].PositionText), u"77");
    EXPECT_EQ(textOf(workingView.GraphicFolder).size(), 259U);
    // Byte offsets of the end elements, each two bytes wide. They must stay in ascending order,
    // since the loop below moves through them once. The first is 259 · 2 = 518, the end of the
    // 260-element folder text.
    const std::size_t forcedAt[] = {518, 554, 558, 568, 582, 606, 620, 624, 628,
                                    644, 660, 676, 704, 732, 760, 788, 792};
    const auto *bytes = reinterpret_cast<const unsigned char *>(&workingView);
    const auto *given = reinterpret_cast<const unsigned char *>(&view);
    std::size_t forced = 0;
    // Walking raw bytes also catches changes in numbers and unused bytes, which a check field by
    // field would pass over.
    for (std::size_t at = 0; at < sizeof view; ++at) {
        const bool isForced = forced < std::size(forcedAt) && (at == forcedAt[forced] || at == forcedAt[forced] + 1);
        if (isForced) {
            EXPECT_EQ(bytes[at], 0) << "byte " << at;
            // The index moves on only after the second byte of an end element, so both bytes are
            // checked for zero.
            if (at == forcedAt[forced] + 1)
                ++forced;
        } else {
            EXPECT_EQ(bytes[at], given[at]) << "byte " << at;
        }
    }
    // Shows that the walk met every listed offset; one out of order or beyond the record would
    // leave the count short.
    EXPECT_EQ(forced, std::size(forcedAt));
    EXPECT_EQ(workingDimensions.Span, 400);
    EXPECT_EQ(workingRods.Rods[2].FullPieces, 3);
}

TEST_F(WorkingRecords, BlankPaddedTextsKeepTheirValueAndTrailingBlanks)
{
    TUebergabe2 view = zapra::test::makeView(u"/opt/zapra");
    zapra::test::setPadded(view.MountedHeightText, u"350");
    copyWorkingRecords({}, {}, view, zapra::test::makeParts({{u"6201", u"12", u"5"}}));
    // The field has room for four characters and its end, so "350" comes back with one trailing
    // blank, which the copy keeps.
    EXPECT_EQ(textOf(workingView.MountedHeightText), u"350 ");
    EXPECT_EQ(textOf(workingView.GraphicFolder), u"/opt/zapra");
    EXPECT_EQ(textOf(workingParts.Items[0].TypeCode), u"6201    ");
    EXPECT_EQ(textOf(workingParts.Items[0].LengthText), u"12  ");
    EXPECT_EQ(textOf(workingParts.Items[0].PositionText), u"5 ");
    EXPECT_EQ(textOf(workingParts.Items[1].TypeCode), u"00000000");
}

TEST_F(WorkingRecords, AnArrangementTheDrawingDoesNotKnowIsDrawnAsTheSingleChain)
{
    // The calculation writes "SS" for its single-chain configurations (the
    // field holds one letter and its end).
    const struct
    {
        std::u16string given;
        std::u16string drawn;
    } cases[] = {
        {u"SS", u"E"}, {u"", u"E"},  {u" ", u"E"}, {u"x", u"E"}, {u"e", u"E"},
        {u"D", u"D"},  {u"DS", u"D"}, {u"T", u"T"}, {u"E", u"E"}, {u"RS", u"R"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.given.begin(), c.given.end()));
        TUebergabe2 view{};
        // "SS" fills both elements and leaves no end. The copy ends the text after its first
        // letter, and D, T, E and R stand; everything else, lower case and the empty text
        // included, becomes E.
        std::copy(c.given.begin(), c.given.end(), view.SuspensionCode);
        copyWorkingRecords({}, {}, view, {});
        EXPECT_EQ(textOf(workingView.SuspensionCode), c.drawn);
    }
}

TEST_F(WorkingRecords, PartsOutsideTheListReadAsEmptyEntries)
{
    copyWorkingRecords({}, {}, {}, zapra::test::makeParts({{u"62012000", u"0000", u"12"}}));
    EXPECT_EQ(std::u16string(typeCodeOfPart(0)), u"62012000");
    // Index 30 is one past the array and -1 before it. Both answer with zeros instead of reading
    // foreign memory, so a layout may ask for the neighbour of the first or last part.
    EXPECT_EQ(std::u16string(typeCodeOfPart(30)), u"00000000");
    EXPECT_EQ(std::u16string(typeCodeOfPart(-1)), u"00000000");
    EXPECT_EQ(std::u16string(positionTextOfPartWide(30)), u"00");
}

} // namespace
