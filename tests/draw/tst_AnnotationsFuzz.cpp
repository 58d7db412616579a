// A seeded mutation run of the annotations through the C entry: codes,
// texts, flags, angles and the layout values the dimensioning and the
// balloons read, pushed to and beyond their limits. Every call must answer
// with a documented result, without crash or hang.

#include "DrawEntryFixture.h"

#include "draw/LayoutState.h"
#include "draw/WeldSymbols.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

using namespace zapra::draw;
using namespace zapra::test;
namespace gdi = zapra::gdi;

namespace {

// The only picture compiled here; the part code 62012000 that each round passes in resolves to it.
constexpr const char *fuzzPictures = R"(
graphic 620120
  insertY 100
  heightStep 100
  markX 25
  dimensionX 60
  line -20 0 20 0
end
)";

// A layout callback is a plain function with no room for a generator argument, so it reaches the
// test's generator through this pointer. It must be set before anything calls pick(), which
// dereferences it unchecked.
std::mt19937 *mutationSource = nullptr;

// Draws one value uniformly. The list must not be empty: size() - 1 would wrap around and the
// index would run far past the end.
std::int32_t pick(std::initializer_list<std::int32_t> values)
{
    std::uniform_int_distribution<std::size_t> d(0, values.size() - 1);
    return *(values.begin() + d(*mutationSource));
}

// Mixes ordinary sizes with both 32-bit limits and their neighbours, where a negation or a sum
// overflows. 39, 40 and 41 surround the largest number of entries scrambledLayout() appends.
std::int32_t anyValue()
{
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    return pick({0, 1, -1, 2, 50, -50, 100, 350, 1000, 99999, -99999, lo, hi, lo + 1, hi - 1, 40, 41, 39});
}

/// Places the part, then scrambles what the annotations read of the layout.
void scrambledLayout(std::int32_t part, std::int32_t, std::int32_t)
{
    // Placing comes first, so that the assignments below overwrite what it left in the shared
    // layout state.
    placeTheCode(part);
    std::mt19937 &r = *mutationSource;
    // The remainder gives 0 to 40 entries: 82 leaves none, 81 leaves 40. Setting the count to 0
    // drops the entries the placing appended.
    const int entries = static_cast<int>(r() % 41);
    dimensionChainCount = 0;
    for (int i = 0; i < entries; ++i) {
        DimensionChainEntry &e = appendDimensionEntry();
        e.x = anyValue();
        e.fromLength = anyValue();
        e.toLength = anyValue();
        e.value = anyValue();
        e.rodLengthValue = pick({0, 1, 2});
        e.altTextPlace1 = pick({0, 1, 7});
        e.altTextPlace2 = pick({0, 1});
    }
    const int marks = static_cast<int>(r() % 41);
    positionMarkCount = 0;
    for (int i = 0; i < marks; ++i) {
        PositionMark &m = appendPositionMark();
        m.x = anyValue();
        m.y = anyValue();
        m.balloonY = anyValue();
        // Any byte may occur, including negative chars and early terminators. Index 3 then becomes
        // a terminator about half the time; otherwise its random byte stays, so the text may have
        // no end at all.
        for (char &c : m.text)
            c = static_cast<char>(r() % 256);
        m.text[3] = r() % 2 ? '\0' : m.text[3];
    }
    chainLength = anyValue();
    // Drawn independently of the number of entries, so it can be negative or point past the end,
    // such as 3 in an empty chain.
    clampDimensionIndex = pick({0, 1, 2, 3, 39, 40, 41, -1, 1000, std::numeric_limits<std::int32_t>::min()});
    clampPlaced = pick({0, 1, 2});
    pipeLevelY = anyValue();
    pipeDimensionX = anyValue();
    upwardHeight = anyValue();
    upwardDimensionEndX = anyValue();
    group77State = pick({0, 1});
    group74Dimension = pick({0, 1, 2});
    leftTopMarkFlag = pick({0, 1});
    topConnectionFirst = pick({0, 1});
    clampGuideFlag = pick({0, 1});
    sideDimensionFlag = static_cast<std::int16_t>(pick({0, 1}));
    lowerDimensionFlag = static_cast<std::int16_t>(pick({0, 1}));
    rodMarkOffset = anyValue();
    weldMarkOffset = pick({0, 1, -1000}) * 1.5;
    // Braced initialisers are evaluated left to right, so x is drawn before y and the sequence
    // stays reproducible.
    cursorRight = {anyValue(), anyValue()};
    cursorLeft = {anyValue(), anyValue()};
    cursorMain = {anyValue(), anyValue()};
    twoRodStartLeft = {anyValue(), anyValue()};
    twoRodStartRight = {anyValue(), anyValue()};
    referencePoint = {static_cast<double>(anyValue()), static_cast<double>(anyValue())};
    const int welds = static_cast<int>(r() % 5);
    for (int i = 0; i < welds; ++i)
        addWeldSymbol({pick({-1, 0, 1, 2, 3, 4, 5}), static_cast<double>(anyValue()), static_cast<double>(anyValue()),
                       r() % 2 ? u"" : u"a7"});
}

class AnnotationsFuzz : public LinkedEntryFixture
{
protected:
    void SetUp() override
    {
        LinkedEntryFixture::SetUp();
        compilePictures(fuzzPictures);
        // The index is the first two digits of the part code, 62 for 62012000.
        groupLayouts[62] = scrambledLayout;
    }
};

// Besides numbers, the texts include padding blanks, letters, non-ASCII characters and a lone
// surrogate, which is not valid UTF-16.
std::u16string someText(std::mt19937 &r)
{
    const char16_t *texts[] = {u"", u"0", u"350", u"  12  ", u"-7", u"abc", u"\x20AC\x00E9", u"99999999",
                               u"1'-7.69", u"\xD800"};
    return texts[r() % std::size(texts)];
}

TEST_F(AnnotationsFuzz, EveryCallAnswersWithADocumentedResult)
{
    // The fixed seed lets a failing round be repeated with the same standard library. Adding or
    // removing a draw anywhere changes all the rounds after it.
    std::mt19937 generator(20261214);
    mutationSource = &generator;
    gdi::RecordingDeviceContext recording;
    int drawn = 0;
    for (int round = 0; round < 300; ++round) {
        std::mt19937 &r = generator;
        call.parts = makeParts({{u"62012000", u"0000", u"01"}});
        call.view.UnitCode[0] = static_cast<char16_t>(pick({'M', 'I', 'm', 'i', 'X', 0, 0x20AC}));
        call.view.SuspensionCode[0] = static_cast<char16_t>(pick({'D', 'T', 'E', 'R', 'x', 0}));
        call.view.BearingCode[0] = static_cast<char16_t>(pick({'R', ' ', 0}));
        setPadded(call.view.MountedHeightText, someText(r));
        setPadded(call.view.TotalHeightText, someText(r));
        setPadded(call.view.TotalHeightTextImperial, someText(r));
        setPadded(call.view.LevelTopLeftText, someText(r));
        setPadded(call.view.LevelTopRightTextImperial, someText(r));
        setPadded(call.view.LevelBottomText, someText(r));
        setPadded(call.view.WeldSizeText, someText(r));
        call.view.ShowDimensions = static_cast<std::uint8_t>(pick({0, 1, 255}));
        call.view.ShowPositions = static_cast<std::uint8_t>(pick({0, 1, 255}));
        call.view.SideView = static_cast<std::uint8_t>(pick({0, 1}));
        call.view.Angle = pick({0, 90, 180, 270, -90, 45, 181, -179, 100000, std::numeric_limits<std::int32_t>::min()});
        // The cast wraps, so round 256 stores 0 again, but consecutive rounds still differ.
        call.view.Padding767 = static_cast<std::uint8_t>(round); // a new layout every round
        call.dimensions.Span = anyValue();
        recording.clear();
        const std::int32_t result = draw(&recording);
        const bool documented = result == 0 || result == 1 || (result >= 100001 && result <= 100003);
        EXPECT_TRUE(documented) << "round " << round << " result " << result;
        if (result == 1) {
            EXPECT_FALSE(call.messageText().empty()) << "round " << round;
        }
        // Any result except 1 counts as drawn, so the check at the end fails if nearly every round
        // is refused with a message.
        if (result != 1)
            ++drawn;
    }
    // The generator is local to this test, so the pointer must not outlive it.
    mutationSource = nullptr;
    EXPECT_GT(drawn, 100) << "most rounds draw";
}

} // namespace
