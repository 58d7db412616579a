// The layout's searches through the draw list, its tests on type codes,
// the size index of a code character, pipe diameters and symbol widths.

#include "DrawEntryFixture.h"

#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/WorkingRecords.h"

#include <gtest/gtest.h>

using namespace zapra::draw;
using zapra::test::makeParts;

namespace {

// Works on the global draw list and part list, so the layout state is reset before and after each
// test. The part list is emptied only on the way out; a test that needs parts assigns them itself.
class LayoutSearches : public ::testing::Test
{
protected:
    void SetUp() override { resetLayoutState(); }
    void TearDown() override
    {
        resetLayoutState();
        workingParts = {};
    }

    // Appends one entry per character, so the position of a character in the string is the index
    // that found() reports. '0' stands for the view byte zero, which a string literal could not
    // hold without ending early.
    static void views(const std::string &list)
    {
        for (char view : list)
            appendDrawListEntry().view = view == '0' ? '\0' : view;
    }

    /// Index of the item found, or -1 when the search fails.
    static int found(DrawListItem *(*search)(int), int k)
    {
        // The search returns a pointer into the list, and the distance from its first element is
        // the index. A failed search throws instead of returning null; the message is checked here
        // so that the tests can simply compare with -1.
        try {
            return static_cast<int>(search(k) - drawList.data());
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "last item not found");
            return -1;
        }
    }
};

TEST_F(LayoutSearches, BackwardSearchesByView)
{
    views("MRL0R");
    // The indexes are M 0, R 1, L 2, zero 3, R 4. A left search accepts M and L: k = 0 gives 2, k
    // = -1 the match before it, 0, and k = -2 runs out. A right search accepts M and R and so
    // yields 4, 1, 0, then fails at k = -3.
    const std::tuple<int, int, int> cases[] = {
        // k, left, right
        {0, 2, 4},
        {-1, 0, 1},
        {-2, -1, 0},
        {-3, -1, -1},
    };
    for (const auto &[k, left, right] : cases) {
        EXPECT_EQ(found(findLastLeftItem, k), left) << k;
        EXPECT_EQ(found(findLastRightItem, k), right) << k;
    }
}

TEST_F(LayoutSearches, TheAxisBelongsToBothSides)
{
    views("MR");
    EXPECT_EQ(found(findLastLeftItem, 0), 0);
    EXPECT_EQ(found(findLastRightItem, 0), 1);
    EXPECT_EQ(found(findLastRightItem, -1), 0);
}

TEST_F(LayoutSearches, NothingToFind)
{
    EXPECT_EQ(found(findLastLeftItem, 0), -1);
    // The list is no longer empty, but neither R nor the zero view counts as left, so the search
    // runs off the front and fails just as it did on the empty list.
    views("RR00");
    EXPECT_EQ(found(findLastLeftItem, 0), -1);
}

TEST(SizeIndex, OfACodeCharacter)
{
    // '0' ranks behind '9' as 10, not as zero. C and D share index 0, which differs from the -1
    // for characters that are no size, so a caller must not treat the two results alike.
    const std::pair<char, int> cases[] = {{'1', 1}, {'9', 9}, {'0', 10}, {'C', 0}, {'D', 0}, {'A', -1}, {' ', -1}};
    for (const auto &[c, index] : cases)
        EXPECT_EQ(sizeIndexOfCodeChar(c), index) << c;
}

TEST(PipeOutsideDiameter, BySizeCode)
{
    // Codes without a diameter, among them one of a single character, give 0.0 rather than an
    // error.
    const std::pair<const char *, double> cases[] = {
        {"01", 21.3},  {"02", 26.9},  {"04", 0.0},   {"17", 168.3}, {"27", 273.0}, {"46", 457.2},
        {"81", 812.8}, {"86", 0.0},   {"97", 965.2}, {"A1", 0.0},   {"0", 0.0},
    };
    for (const auto &[code, diameter] : cases)
        EXPECT_DOUBLE_EQ(pipeOutsideDiameter(code), diameter) << code;
}

TEST(SymbolWidths, TheTablesAndCellsWithoutASize)
{
    initSymbolWidths();
    EXPECT_EQ(symbolWidthAt(symbolWidths.innerHalfWidth, 0), 10);
    EXPECT_EQ(symbolWidthAt(symbolWidths.outerHalfWidth, 8), 48);
    EXPECT_EQ(symbolWidthAt(symbolWidths.pieceHalfWidth, 10), 25);
    EXPECT_EQ(symbolWidthAt(symbolWidths.pieceHalfWidth, 11), 0);
    EXPECT_EQ(symbolWidthAt(symbolWidths.bodyHalfWidth, 1), 0);
    EXPECT_EQ(symbolWidthAt(symbolWidths.bodyHalfWidth, 9), 180);
    EXPECT_EQ(symbolWidthAt(symbolWidths.bodyHalfWidth, 12), 0);
    // An index of -1, as sizeIndexOfCodeChar returns for an unknown character, reads as width 0
    // and does not fail. The same holds for 16.
    EXPECT_EQ(symbolWidthAt(symbolWidths.innerHalfWidth, -1), 0);
    EXPECT_EQ(symbolWidthAt(symbolWidths.innerHalfWidth, 16), 0);
}

TEST_F(LayoutSearches, CodeTests)
{
    // The predicates look at neighbours, so the order matters: entries 1 and 3 are both brackets
    // before a 36 clamp and differ only in their position text, 00 against 12. Entry 6 is the last
    // one filled.
    workingParts = makeParts({{u"19003400"},
                              {u"35000000", u"0000", u"00"},
                              {u"36000000"},
                              {u"35000000", u"0000", u"12"},
                              {u"36000000"},
                              {u"63001200"},
                              {u"35000000", u"0000", u"00"}});
    EXPECT_TRUE(typeCodeStartsWith(0, u"190"));
    EXPECT_TRUE(typeCodeStartsWith(0, u""));
    EXPECT_FALSE(typeCodeStartsWith(0, u"191"));
    EXPECT_TRUE(isGroup19Variant(0));
    EXPECT_TRUE(isGroup36ClampAt(1)) << "a bracket without its own number before a 36 clamp";
    EXPECT_TRUE(isGroup36ClampAt(2));
    EXPECT_FALSE(isGroup36ClampAt(3)) << "position 12";
    EXPECT_FALSE(isGroup36ClampAt(6)) << "followed by the end of the list";
    EXPECT_TRUE(nextIsBlankOrNut(4)) << "6300";
    EXPECT_FALSE(nextIsBlankOrNut(5));
    EXPECT_TRUE(nextIsBlankOrNut(6)) << "an empty entry";
    EXPECT_TRUE(nextIsBlankOrNut(29)) << "beyond the list reads as an empty entry";

    // With all 30 entries filled, the look-ahead from index 29 lands past the array instead of on
    // an empty entry, and index 30 is itself outside. Both must answer false without failing.
    workingParts = makeParts(std::vector<zapra::test::PartText>(30, {u"35000000", u"0000", u"00"}));
    EXPECT_FALSE(isGroup36ClampAt(29));
    EXPECT_FALSE(isGroup19Variant(30));
}

TEST_F(LayoutSearches, TheType19VariantIsTheFifthCodeCharacter3Or4OfAType19Part)
{
    // The false cases miss by one condition each: a 2 or a 5 beside the accepted 3 and 4, then a
    // fitting fifth character in groups 18 and 29.
    const struct
    {
        const char16_t *code;
        bool variant;
    } cases[] = {
        {u"19013111", true},  {u"19004211", true},  {u"19614311", true}, {u"19012111", false},
        {u"19015111", false}, {u"18013111", false}, {u"29013100", false},
    };
    for (const auto &c : cases) {
        workingParts = makeParts({{c.code}});
        EXPECT_EQ(isGroup19Variant(0), c.variant) << std::string(c.code, c.code + 8);
    }
}

} // namespace
