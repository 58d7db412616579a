#pragma once

// The one call of libDraw.so: draws one support from its four drawing
// records onto a device context, or measures it.
//
//   scale null         fit to the window (times Zoom) and draw
//   *scale == 0.0      measure only: the fitted scale is written back
//   *scale != 0.0      draw at that scale (Zoom not applied)
//
// Results: 0 success; 1 failure, the text in `message`; 100001 parts could
// overlap, 100002 the clamp base could overlap the rods, 100003 the rods lie
// inside the insulation (the drawing is complete); any other value is the
// number a missing picture's name begins with, the name in `message`.
// `message` receives UTF-16 text with its NUL, `messageSize` is its size in
// bytes; it is left untouched on success. `extents` (may be null) receives
// the draw list's extents in world millimetres. The caller's records are
// never written; no exception leaves the call. One call at a time.

#include "draw/DrawRecords.h"

#include <cstdint>

namespace zapra::gdi {
class DeviceContext;
}

struct TLayoutCache;

#define ZAPRA_DRAW_API __attribute__((visibility("default")))

/// Frees what the library keeps in `cache` (its `State`); the next call
/// with it lays the support out anew. Null or an empty cache: nothing.
extern "C" ZAPRA_DRAW_API void DLLReleaseLayoutCache(TLayoutCache *cache);

/// What the library keeps for one caller between calls: the input of the
/// caller's last call and the layout made from it, so that drawing that
/// support again (a repaint, the side view, the next pass) does not lay it
/// out again, whatever other callers drew in between. A caller that draws a
/// support of its own (a drawing window, a print job, the DXF library) owns
/// one and sets it on every device context it hands to `DLLFunction2`
/// (`dc->setCallerState(&cache)`). A call without one (or without a device
/// context) uses the library's shared cache. One call at a time, as for the
/// entry itself.
///
/// Only the library that made the state frees it: through the release
/// entry it stored beside it (when the cache is released or destroyed), or
/// itself when it is unloaded first, leaving the cache empty. So a cache may
/// outlive the library it was used with.
struct TLayoutCache
{
    TLayoutCache() = default;
    ~TLayoutCache() { Release(); }
    /// The library keeps the cache's address: it stays where it is.
    TLayoutCache(const TLayoutCache &) = delete;
    TLayoutCache &operator=(const TLayoutCache &) = delete;

    /// Forgets the caller's layout and frees the library's state; the
    /// counters stay.
    void Release()
    {
        if (State && ReleaseState)
            ReleaseState(this);
    }

    /// Marks a device context's caller state as a layout cache.
    static constexpr std::uint32_t Tag = 0x4C43'5A31;
    std::uint32_t tag = Tag;
    /// Calls of this caller that laid the support out anew, and calls that
    /// drew the layout kept from its previous call.
    std::uint32_t Layouts = 0;
    std::uint32_t Reuses = 0;
    /// The library's record of the input and the layout; null until the
    /// first call and after the library freed it.
    void *State = nullptr;
    /// The release entry of the library that made `State`, set with it.
    void (*ReleaseState)(TLayoutCache *) = nullptr;
};

extern "C" ZAPRA_DRAW_API std::int32_t DLLFunction2(zapra::gdi::DeviceContext *dc, const TUebergabe4 *rods,
                                                    TUebergabe3 dimensions, TUebergabe2 view,
                                                    const TUebergabe1 *parts, double *scale, char16_t *message,
                                                    std::int32_t messageSize, TDrwRect *extents);

/// The type of `DLLFunction2`, for callers that look the symbol up.
using DLLFunction2_t = decltype(&DLLFunction2);
