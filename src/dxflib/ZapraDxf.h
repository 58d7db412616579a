#pragma once

// Public header of libZapraDxf.so, the library that turns the picture of a
// support into DXF entity text. Its one entry draws the support through the
// drawing library onto a device context of its own and returns the
// entities in millimetres of the support with the y axis upwards, or
// measures the picture.

#include "draw/DrawRecords.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

/// The DXF settings handed byte for byte to the library: layer names of 50
/// UTF-16 code units (blank-padded, no terminator), DXF colour numbers and
/// text heights in DXF units.
struct TDxfCfgRec
{
    char16_t LY_DWG_CONT[50];
    std::int32_t CO_LN_CONT;
    char16_t LY_DWG_DASHDOT[50];
    std::int32_t CO_LN_DASHDOT;
    char16_t LY_DWG_HIDDEN[50];
    std::int32_t CO_LN_HIDDEN;
    std::int32_t CO_TEXT;
    std::int32_t TEXT_HIGH;
    char16_t LY_DIM[50];
    std::int32_t CO_LN_DIM;
    std::int32_t CO_TXT_DIM;
    std::int32_t TXT_HIGH_DIM;
    char16_t LY_POSITION[50];
    std::int32_t CO_LN_POS;
    std::int32_t CO_TXT_POS;
    std::int32_t TXT_HIGH_POS;
    char16_t LY_WELD[50];
    std::int32_t CO_LN_WELD;
    std::int32_t CO_TXT_WELD;
    std::int32_t TXT_HIGH_WELD;
    char16_t LY_NOTATION[50];
    std::int32_t CO_LN_NOT;
    std::int32_t CO_TXT_NOT;
    std::int32_t TXT_HIGH_NOT;
    std::uint8_t TAKEOUT_DIM_ONLY; ///< 0 or 1
    std::uint8_t Padding1;
    char16_t STK_LY[50];
    /// FRAME, DETAILS, INFO_TXT, HIDDEN_0, PART_HELP, LAYER03, PIPE, LAYER05,
    /// LAYER06, LAYER08, LAYER09, LAYER11 .. LAYER16.
    char16_t FixedLayerNames[17][50];
    std::uint8_t Padding2[2];
};

#define ZAPRA_DXFCFG_AT(field, offset) static_assert(offsetof(TDxfCfgRec, field) == (offset), "TDxfCfgRec." #field)
static_assert(std::is_standard_layout_v<TDxfCfgRec> && std::is_trivially_copyable_v<TDxfCfgRec>);
static_assert(sizeof(TDxfCfgRec) == 2572);
ZAPRA_DXFCFG_AT(LY_DWG_CONT, 0);
ZAPRA_DXFCFG_AT(CO_LN_CONT, 100);
ZAPRA_DXFCFG_AT(LY_DWG_DASHDOT, 104);
ZAPRA_DXFCFG_AT(CO_LN_DASHDOT, 204);
ZAPRA_DXFCFG_AT(LY_DWG_HIDDEN, 208);
ZAPRA_DXFCFG_AT(CO_LN_HIDDEN, 308);
ZAPRA_DXFCFG_AT(CO_TEXT, 312);
ZAPRA_DXFCFG_AT(TEXT_HIGH, 316);
ZAPRA_DXFCFG_AT(LY_DIM, 320);
ZAPRA_DXFCFG_AT(CO_LN_DIM, 420);
ZAPRA_DXFCFG_AT(CO_TXT_DIM, 424);
ZAPRA_DXFCFG_AT(TXT_HIGH_DIM, 428);
ZAPRA_DXFCFG_AT(LY_POSITION, 432);
ZAPRA_DXFCFG_AT(CO_LN_POS, 532);
ZAPRA_DXFCFG_AT(CO_TXT_POS, 536);
ZAPRA_DXFCFG_AT(TXT_HIGH_POS, 540);
ZAPRA_DXFCFG_AT(LY_WELD, 544);
ZAPRA_DXFCFG_AT(CO_LN_WELD, 644);
ZAPRA_DXFCFG_AT(CO_TXT_WELD, 648);
ZAPRA_DXFCFG_AT(TXT_HIGH_WELD, 652);
ZAPRA_DXFCFG_AT(LY_NOTATION, 656);
ZAPRA_DXFCFG_AT(CO_LN_NOT, 756);
ZAPRA_DXFCFG_AT(CO_TXT_NOT, 760);
ZAPRA_DXFCFG_AT(TXT_HIGH_NOT, 764);
ZAPRA_DXFCFG_AT(TAKEOUT_DIM_ONLY, 768);
ZAPRA_DXFCFG_AT(Padding1, 769);
ZAPRA_DXFCFG_AT(STK_LY, 770);
ZAPRA_DXFCFG_AT(FixedLayerNames, 870);
ZAPRA_DXFCFG_AT(FixedLayerNames[16], 2470);
ZAPRA_DXFCFG_AT(Padding2, 2570);
#undef ZAPRA_DXFCFG_AT

#define ZAPRA_DXF_API __attribute__((visibility("default")))

/// Draws (bounds null) or measures (bounds given) the support the records
/// describe.
///
/// Drawing: `*entityText` receives NUL-terminated UTF-16 DXF entity lines
/// separated by CR LF, owned by the library and valid until the next call:
/// millimetres of the support, y upwards, moved by the pan of `view` taken
/// as millimetres (a picture measured as M and drawn with pan
/// (X − M.Left, Y − M.Top) starts at (X, −Y)). Layers and text heights come
/// from `cfg`. Measuring: `*bounds` receives the extent of the picture in
/// the same millimetres with the y axis downwards, pan not applied; no
/// entity text is made.
///
/// Results: ≤ 0 success (−100001..−100003: drawn with the drawing library's
/// warning); 1 the graphic folder or its database cannot be opened;
/// 100000 the drawing failed, 200000 a picture is missing, the reason in
/// `message` (UTF-16 with NUL, at most `messageBytes` bytes).
extern "C" ZAPRA_DXF_API std::int32_t DxfLibraryEntry(const TUebergabe4 *rods, TUebergabe3 dimensions,
                                                       TUebergabe2 view, const TUebergabe1 *parts, TDxfCfgRec cfg,
                                                       const char16_t **entityText, char16_t *message,
                                                       std::int32_t messageBytes, TDrwRect *bounds);

using DxfLibraryEntry_t = decltype(&DxfLibraryEntry);
