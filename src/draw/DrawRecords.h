#pragma once

// The records through which ZapraV10 hands one support drawing to libDraw.so.
// Both sides lay them out byte for byte as below: two of them travel by
// value on the call stack, and the library's input hash covers fixed byte
// ranges of them, padding included. Text is UTF-16 (char16_t), integers are
// little-endian; every offset and size is checked at compile time.
//
// This header is the library's public contract: it includes nothing of the
// program and nothing of Qt.

#include <cstddef>
#include <cstdint>
#include <type_traits>

extern "C" {

/// A rectangle of four single-precision numbers (Top is the smallest y).
struct TDrwRect
{
    float Top;
    float Left;
    float Bottom;
    float Right;
};

/// One part of the support.
struct TUebergabe1Item
{
    char16_t TypeCode[9];     ///< product group and size digits, up to 8
    char16_t LengthText[5];   ///< length or size number, up to 4 digits
    char16_t PositionText[3]; ///< position number, up to 2 digits; "00": no balloon
};

/// The parts of the support, from the building connection down to the pipe.
/// The list ends at the first item whose type code starts at or below '0'.
struct TUebergabe1
{
    TUebergabe1Item Items[30];
};

/// Folder, view, codes, texts, flags, colours and pens of the drawing.
struct TUebergabe2
{
    char16_t GraphicFolder[260];
    std::int32_t PanX;  ///< thousandths of the window's width
    std::int32_t PanY;  ///< thousandths of the window's height
    std::int32_t Angle; ///< whole degrees, counter-clockwise on the screen
    float Zoom;
    TDrwRect Window; ///< device units of the caller's device context
    char16_t SuspensionCode[2];
    char16_t BearingCode[2];
    char16_t MountedHeightText[5];
    char16_t TotalHeightText[7];
    char16_t TotalHeightTextImperial[12];
    char16_t PipeCorrectionText[7];
    char16_t UnitCode[2];
    char16_t CatalogueCode[2];
    char16_t LevelTopLeftText[8];
    char16_t LevelTopRightText[8];
    char16_t LevelBottomText[8];
    char16_t LevelTopLeftTextImperial[14];
    char16_t LevelTopRightTextImperial[14];
    char16_t LevelBottomTextImperial[14];
    std::uint8_t RotateSteelConnection;
    std::uint8_t ShowProfiles;
    std::uint8_t RotateHanger;
    std::uint8_t RotateClamp;
    std::uint8_t SideView;
    std::uint8_t Padding767; ///< always 0: hashed with the view flags
    std::int32_t ViewSplit;  ///< 0 one view; 1 side by side; 2 one above the other
    std::uint8_t Printing;
    std::uint8_t Preview;
    std::uint8_t ShowPositions;
    std::uint8_t ShowNutPositions;
    std::uint8_t ShowDimensions;
    std::uint8_t Padding777; ///< always 0
    char16_t WeldSizeText[6];
    char16_t Type49Code[2];
    std::uint8_t Padding794[2]; ///< always 0
    std::int32_t BackgroundColor; ///< 0x00BBGGRR; -1 white
    std::int32_t PrintPenWidth;
    std::int32_t PrintPenWidthOther;
};

/// Dimensions of the support, sixteen 4-byte values.
struct TUebergabe3
{
    std::int32_t Insulation;
    std::int32_t Span;
    std::int32_t Width2;
    std::int32_t ProfileHeight791;
    std::int32_t ProfileHeight792;
    std::int32_t ProfileHeight793;
    std::int32_t ProfileHeight794;
    std::int32_t ProfileHeight795;
    std::int32_t ProfileHeight798;
    std::int32_t ProfileHeight799;
    std::int32_t PipeDiameter;
    std::int32_t Blocking;
    std::int32_t RodLimitA;
    std::int32_t RodLimitB;
    float PageScale;
    std::int32_t ProfileTextWidth;
};

/// One rod run: rest length beyond its full pieces, and the full pieces.
struct TUebergabe4Rod
{
    std::int32_t RestLength;
    std::int32_t FullPieces;
};

struct TUebergabe4
{
    TUebergabe4Rod Rods[5];
};

} // extern "C"

// ---- the byte layout, checked
#define ZAPRA_RECORD_AT(type, field, offset) static_assert(offsetof(type, field) == (offset), #type "." #field)

static_assert(sizeof(char16_t) == 2 && sizeof(float) == 4, "UTF-16 code units and single floats");
static_assert(std::is_standard_layout_v<TUebergabe2> && std::is_trivially_copyable_v<TUebergabe2>);

static_assert(sizeof(TDrwRect) == 16);
ZAPRA_RECORD_AT(TDrwRect, Top, 0);
ZAPRA_RECORD_AT(TDrwRect, Left, 4);
ZAPRA_RECORD_AT(TDrwRect, Bottom, 8);
ZAPRA_RECORD_AT(TDrwRect, Right, 12);

static_assert(sizeof(TUebergabe1Item) == 34);
ZAPRA_RECORD_AT(TUebergabe1Item, TypeCode, 0);
ZAPRA_RECORD_AT(TUebergabe1Item, LengthText, 18);
ZAPRA_RECORD_AT(TUebergabe1Item, PositionText, 28);
static_assert(sizeof(TUebergabe1) == 1020);

static_assert(sizeof(TUebergabe2) == 808);
ZAPRA_RECORD_AT(TUebergabe2, GraphicFolder, 0);
ZAPRA_RECORD_AT(TUebergabe2, PanX, 520);
ZAPRA_RECORD_AT(TUebergabe2, PanY, 524);
ZAPRA_RECORD_AT(TUebergabe2, Angle, 528);
ZAPRA_RECORD_AT(TUebergabe2, Zoom, 532);
ZAPRA_RECORD_AT(TUebergabe2, Window, 536);
ZAPRA_RECORD_AT(TUebergabe2, SuspensionCode, 552);
ZAPRA_RECORD_AT(TUebergabe2, BearingCode, 556);
ZAPRA_RECORD_AT(TUebergabe2, MountedHeightText, 560);
ZAPRA_RECORD_AT(TUebergabe2, TotalHeightText, 570);
ZAPRA_RECORD_AT(TUebergabe2, TotalHeightTextImperial, 584);
ZAPRA_RECORD_AT(TUebergabe2, PipeCorrectionText, 608);
ZAPRA_RECORD_AT(TUebergabe2, UnitCode, 622);
ZAPRA_RECORD_AT(TUebergabe2, CatalogueCode, 626);
ZAPRA_RECORD_AT(TUebergabe2, LevelTopLeftText, 630);
ZAPRA_RECORD_AT(TUebergabe2, LevelTopRightText, 646);
ZAPRA_RECORD_AT(TUebergabe2, LevelBottomText, 662);
ZAPRA_RECORD_AT(TUebergabe2, LevelTopLeftTextImperial, 678);
ZAPRA_RECORD_AT(TUebergabe2, LevelTopRightTextImperial, 706);
ZAPRA_RECORD_AT(TUebergabe2, LevelBottomTextImperial, 734);
ZAPRA_RECORD_AT(TUebergabe2, RotateSteelConnection, 762);
ZAPRA_RECORD_AT(TUebergabe2, ShowProfiles, 763);
ZAPRA_RECORD_AT(TUebergabe2, RotateHanger, 764);
ZAPRA_RECORD_AT(TUebergabe2, RotateClamp, 765);
ZAPRA_RECORD_AT(TUebergabe2, SideView, 766);
ZAPRA_RECORD_AT(TUebergabe2, Padding767, 767);
ZAPRA_RECORD_AT(TUebergabe2, ViewSplit, 768);
ZAPRA_RECORD_AT(TUebergabe2, Printing, 772);
ZAPRA_RECORD_AT(TUebergabe2, Preview, 773);
ZAPRA_RECORD_AT(TUebergabe2, ShowPositions, 774);
ZAPRA_RECORD_AT(TUebergabe2, ShowNutPositions, 775);
ZAPRA_RECORD_AT(TUebergabe2, ShowDimensions, 776);
ZAPRA_RECORD_AT(TUebergabe2, Padding777, 777);
ZAPRA_RECORD_AT(TUebergabe2, WeldSizeText, 778);
ZAPRA_RECORD_AT(TUebergabe2, Type49Code, 790);
ZAPRA_RECORD_AT(TUebergabe2, Padding794, 794);
ZAPRA_RECORD_AT(TUebergabe2, BackgroundColor, 796);
ZAPRA_RECORD_AT(TUebergabe2, PrintPenWidth, 800);
ZAPRA_RECORD_AT(TUebergabe2, PrintPenWidthOther, 804);

static_assert(sizeof(TUebergabe3) == 64);
ZAPRA_RECORD_AT(TUebergabe3, Insulation, 0);
ZAPRA_RECORD_AT(TUebergabe3, Span, 4);
ZAPRA_RECORD_AT(TUebergabe3, Width2, 8);
ZAPRA_RECORD_AT(TUebergabe3, ProfileHeight791, 12);
ZAPRA_RECORD_AT(TUebergabe3, ProfileHeight799, 36);
ZAPRA_RECORD_AT(TUebergabe3, PipeDiameter, 40);
ZAPRA_RECORD_AT(TUebergabe3, Blocking, 44);
ZAPRA_RECORD_AT(TUebergabe3, RodLimitA, 48);
ZAPRA_RECORD_AT(TUebergabe3, RodLimitB, 52);
ZAPRA_RECORD_AT(TUebergabe3, PageScale, 56);
ZAPRA_RECORD_AT(TUebergabe3, ProfileTextWidth, 60);

static_assert(sizeof(TUebergabe4Rod) == 8);
ZAPRA_RECORD_AT(TUebergabe4Rod, RestLength, 0);
ZAPRA_RECORD_AT(TUebergabe4Rod, FullPieces, 4);
static_assert(sizeof(TUebergabe4) == 40);

#undef ZAPRA_RECORD_AT

/// The byte ranges of the records that decide whether the layout is built
/// again (everything else only redraws).
inline constexpr std::size_t HashedUebergabe2First = 552;
inline constexpr std::size_t HashedUebergabe2End = 794; // exclusive
