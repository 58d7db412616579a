// lookup3's hashlittle against the values its author published with it, and
// the input hash of a drawing: which bytes of the records decide a new
// layout and which only redraw.

#include "DrawEntryFixture.h"

#include "draw/DrawEntry.h"
#include "draw/Lookup3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace zapra::draw;

namespace {

// One call of hashlittle and its result; the length is not stored but taken from the key, without
// its terminating zero.
struct PublishedValue
{
    const char *key;
    std::uint32_t initval;
    std::uint32_t hash;
};

} // namespace

TEST(Lookup3, HashlittleGivesThePublishedValues)
{
    // The empty-key rows form a chain: the hash of the first is the start value of the second, and
    // the hash of that one the start value of the third. The last two rows differ only in the
    // start value.
    const PublishedValue values[] = {
        {"", 0, 0xdeadbeefu},
        {"", 0xdeadbeefu, 0xbd5b7ddeu},
        {"", 0xbd5b7ddeu, 0x9c093ccdu},
        {"Four score and seven years ago", 0, 0x17770551u},
        {"Four score and seven years ago", 1, 0xcd628161u},
    };
    for (const PublishedValue &v : values)
        EXPECT_EQ(hashlittle(v.key, std::strlen(v.key), v.initval), v.hash)
            << '"' << v.key << "\" init " << v.initval;
}

TEST(Lookup3, EveryTailLengthAndEveryByteOfTheLastBlockCounts)
{
    // The last block of 1 to 12 bytes is added byte by byte; a change in any
    // one of its bytes, or in its length, must reach the hash.
    const std::string text = "Four score and seven years ago";
    // Lengths 1 to 12 fill one block, 13 to 24 a second one, and 25 puts a single byte into a
    // third, so the tail is tried behind zero, one and two full blocks.
    for (std::size_t length = 1; length <= 25; ++length) {
        const std::uint32_t base = hashlittle(text.data(), length, 0);
        // At length 1 this compares with the hash of no bytes at all.
        EXPECT_NE(base, hashlittle(text.data(), length - 1, 0)) << length;
        for (std::size_t i = 0; i < length; ++i) {
            std::string changed = text.substr(0, length);
            // Flipping the lowest bit guarantees a changed byte whatever the character is.
            changed[i] = static_cast<char>(changed[i] ^ 0x01);
            EXPECT_NE(base, hashlittle(changed.data(), length, 0)) << "length " << length << " byte " << i;
        }
    }
}

namespace {

// One edit of the drawing's input and whether it must alter the hash. A false entry matters as
// much as a true one: it says that the change needs a redraw but no new layout.
struct RecordChange
{
    const char *what;
    std::function<void(zapra::test::DrawCall &)> change;
    bool changesHash;
};

} // namespace

TEST(InputHash, CoversThePartsTheHashedViewBytesTheDimensionsAndTheRods)
{
    using zapra::test::DrawCall;
    // Padding bytes inside the hashed range count like data, so records that differ only there
    // hash differently; callers need them set to the same values. Padding794 lies behind that
    // range and has no effect. Items[29] makes sure that the last part is still covered.
    const RecordChange changes[] = {
        {"type code", [](DrawCall &c) { c.parts.Items[3].TypeCode[0] = u'6'; }, true},
        {"last part's position", [](DrawCall &c) { c.parts.Items[29].PositionText[1] = u'7'; }, true},
        {"suspension code", [](DrawCall &c) { c.view.SuspensionCode[0] = u'D'; }, true},
        {"padding at 767", [](DrawCall &c) { c.view.Padding767 = 1; }, true},
        {"padding at 777", [](DrawCall &c) { c.view.Padding777 = 1; }, true},
        {"padding after the hashed range", [](DrawCall &c) { c.view.Padding794[0] = 1; }, false},
        {"type 49 code", [](DrawCall &c) { c.view.Type49Code[0] = u'5'; }, true},
        {"page scale", [](DrawCall &c) { c.dimensions.PageScale = 0.5F; }, true},
        {"rod rest length", [](DrawCall &c) { c.rods.Rods[4].RestLength = 1; }, true},
        {"graphic folder", [](DrawCall &c) { c.view.GraphicFolder[0] = u'x'; }, false},
        {"angle", [](DrawCall &c) { c.view.Angle = 90; }, false},
        {"zoom", [](DrawCall &c) { c.view.Zoom = 2.0F; }, false},
        {"pan", [](DrawCall &c) { c.view.PanY = 10; }, false},
        {"window", [](DrawCall &c) { c.view.Window.Right = 10.0F; }, false},
        {"background colour", [](DrawCall &c) { c.view.BackgroundColor = 0; }, false},
        {"print pen widths", [](DrawCall &c) { c.view.PrintPenWidthOther = 3; }, false},
    };
    DrawCall base;
    base.view = zapra::test::makeView(u"/opt/zapra");
    base.parts = zapra::test::makeParts({{u"62012000"}});
    // The four records go in separately, in the order the hash function takes them.
    const auto hashOf = [](const DrawCall &c) { return inputHashOf(c.parts, c.view, c.dimensions, c.rods); };
    const std::uint32_t baseHash = hashOf(base);
    for (const RecordChange &change : changes) {
        // Each edit is applied to a fresh copy of the base, so that changes do not add up and a
        // false case is not hidden by an earlier true one.
        DrawCall changed = base;
        change.change(changed);
        EXPECT_EQ(hashOf(changed) != baseHash, change.changesHash) << change.what;
    }
}
