#pragma once

// One record of graphic.idx: where a picture's element stream starts in
// graphic.dat, its name, and the placement values the layout reads. The
// reader, the layout and the graphic database compiler all use this one
// definition, so the file and every reader agree on which value lies where.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace zapra::draw {

/// Size of a record in graphic.idx; the file has no header and no trailer.
inline constexpr std::size_t graphicIndexRecordSize = 188;
/// Length of the name field; a name of exactly this length has no NUL.
inline constexpr std::size_t graphicNameSize = 32;

/// A graphic.idx record as it lies in the file (little-endian). All
/// placement values are world millimetres relative to the picture's
/// insertion point, y growing downward.
struct GraphicIndexRecord
{
    std::int32_t reserved0 = 0;
    /// Byte position of the picture's first element header in graphic.dat.
    std::int32_t dataOffset = 0;
    std::uint8_t reserved8[8] = {};
    /// ANSI (Windows-1252), NUL-terminated when shorter than the field.
    char name[graphicNameSize] = {};
    std::uint8_t reserved48[96] = {};
    /// Position-mark point: vertical offset of the balloon's anchor.
    std::int16_t markY = 0;
    /// Added to the running level sum.
    std::int16_t levelStep = 0;
    std::int16_t reserved148 = 0;
    /// x of the part's dimension line.
    std::int16_t dimensionX = 0;
    /// Position-mark point: horizontal offset of the balloon's anchor.
    std::int16_t markX = 0;
    /// Auxiliary width; on hanger and spring-can pictures the height of
    /// their connection.
    std::int16_t auxWidth = 0;
    /// Connection point: offset to the insertion point of the next part.
    std::int16_t insertX = 0;
    std::int16_t insertY = 0;
    /// Auxiliary length; on hanger pictures the distance from the top of a
    /// blocking piece to the centre of its double circle.
    std::int16_t auxLength = 0;
    /// Height the part adds to the dimension chain.
    std::int16_t heightStep = 0;
    /// Auxiliary x distance (depth of a low support's tube; height of a
    /// bent-rod symbol above the picture placed before it).
    std::int16_t auxX = 0;
    /// Height of the part; half of it places the position balloon.
    std::int16_t markYExtra = 0;
    /// x of the guide of a guided clamp base.
    std::int16_t guideX = 0;
    std::int16_t reserved170 = 0;
    /// Width of a clamp-base body.
    std::int16_t bodyWidth = 0;
    /// Weld or fitting size (tenths of a millimetre on weld-on parts; tube
    /// width of a low support's lower picture; radius of a bent-rod symbol).
    std::int16_t weldSize = 0;
    /// y of the part's nuts; 0 for none.
    std::int16_t nutY1 = 0;
    std::int16_t nutY2 = 0;
    std::uint8_t reserved180[8] = {};
};

// The file is little-endian and records are read and written whole.
static_assert(std::endian::native == std::endian::little, "graphic.idx is read as little-endian memory");
static_assert(sizeof(GraphicIndexRecord) == graphicIndexRecordSize);
static_assert(offsetof(GraphicIndexRecord, reserved0) == 0);
static_assert(offsetof(GraphicIndexRecord, dataOffset) == 4);
static_assert(offsetof(GraphicIndexRecord, reserved8) == 8);
static_assert(offsetof(GraphicIndexRecord, name) == 16);
static_assert(offsetof(GraphicIndexRecord, reserved48) == 48);
static_assert(offsetof(GraphicIndexRecord, markY) == 144);
static_assert(offsetof(GraphicIndexRecord, levelStep) == 146);
static_assert(offsetof(GraphicIndexRecord, reserved148) == 148);
static_assert(offsetof(GraphicIndexRecord, dimensionX) == 150);
static_assert(offsetof(GraphicIndexRecord, markX) == 152);
static_assert(offsetof(GraphicIndexRecord, auxWidth) == 154);
static_assert(offsetof(GraphicIndexRecord, insertX) == 156);
static_assert(offsetof(GraphicIndexRecord, insertY) == 158);
static_assert(offsetof(GraphicIndexRecord, auxLength) == 160);
static_assert(offsetof(GraphicIndexRecord, heightStep) == 162);
static_assert(offsetof(GraphicIndexRecord, auxX) == 164);
static_assert(offsetof(GraphicIndexRecord, markYExtra) == 166);
static_assert(offsetof(GraphicIndexRecord, guideX) == 168);
static_assert(offsetof(GraphicIndexRecord, reserved170) == 170);
static_assert(offsetof(GraphicIndexRecord, bodyWidth) == 172);
static_assert(offsetof(GraphicIndexRecord, weldSize) == 174);
static_assert(offsetof(GraphicIndexRecord, nutY1) == 176);
static_assert(offsetof(GraphicIndexRecord, nutY2) == 178);
static_assert(offsetof(GraphicIndexRecord, reserved180) == 180);

/// The named int16 placement values, for tools that set or list them by
/// name (the compiler's sources use these names).
struct GraphicIndexField
{
    const char *name;
    std::int16_t GraphicIndexRecord::*member;
};

inline constexpr GraphicIndexField graphicIndexFields[] = {
    {"insertX", &GraphicIndexRecord::insertX},       {"insertY", &GraphicIndexRecord::insertY},
    {"heightStep", &GraphicIndexRecord::heightStep}, {"levelStep", &GraphicIndexRecord::levelStep},
    {"markX", &GraphicIndexRecord::markX},           {"markY", &GraphicIndexRecord::markY},
    {"markYExtra", &GraphicIndexRecord::markYExtra}, {"dimensionX", &GraphicIndexRecord::dimensionX},
    {"nutY1", &GraphicIndexRecord::nutY1},           {"nutY2", &GraphicIndexRecord::nutY2},
    {"auxLength", &GraphicIndexRecord::auxLength},   {"auxWidth", &GraphicIndexRecord::auxWidth},
    {"auxX", &GraphicIndexRecord::auxX},             {"guideX", &GraphicIndexRecord::guideX},
    {"bodyWidth", &GraphicIndexRecord::bodyWidth},   {"weldSize", &GraphicIndexRecord::weldSize},
};

} // namespace zapra::draw
