#pragma once

// The drawing library's one entry as the sheets call it. Every call of
// DLLFunction2 from the program's drawing side goes through
// CallDrawLibrary, so that a test can put a scripted stand-in in the
// library's place (TScopedDrawLibrary) and the program links the library
// as it is.

#include "draw/Draw.h"

#include <cstdint>
#include <functional>

namespace zapra::sheets {

/// Same arguments and result as DLLFunction2.
using TDrawLibraryEntry =
    std::function<std::int32_t(gdi::DeviceContext *dc, const TUebergabe4 *rods, TUebergabe3 dimensions,
                               TUebergabe2 view, const TUebergabe1 *parts, double *scale, char16_t *message,
                               std::int32_t messageSize, TDrwRect *extents)>;

/// Size in bytes of the message buffer every caller hands the library.
inline constexpr std::int32_t DrawMessageBufferSize = 32768;

/// Calls the library (or the stand-in installed).
std::int32_t CallDrawLibrary(gdi::DeviceContext *dc, const TUebergabe4 *rods, TUebergabe3 dimensions,
                             TUebergabe2 view, const TUebergabe1 *parts, double *scale, char16_t *message,
                             std::int32_t messageSize, TDrwRect *extents);

/// CallDrawLibrary for a caller with a layout cache of its own (a drawing
/// window's paint box, a window's print pages): the cache rides on `dc` for
/// the call (the context's caller state is put back afterwards), so that the
/// caller's next call of the same support is drawn from it whatever other
/// callers drew in between. Without a device context the call uses the
/// library's shared cache.
std::int32_t CallDrawLibrary(TLayoutCache &cache, gdi::DeviceContext *dc, const TUebergabe4 *rods,
                             TUebergabe3 dimensions, TUebergabe2 view, const TUebergabe1 *parts, double *scale,
                             char16_t *message, std::int32_t messageSize, TDrwRect *extents);

/// Installs `entry` in the library's place (empty: the library again);
/// returns the one before.
TDrawLibraryEntry SetDrawLibraryEntry(TDrawLibraryEntry entry);

/// A stand-in for the lifetime of the guard.
class TScopedDrawLibrary
{
public:
    explicit TScopedDrawLibrary(TDrawLibraryEntry entry) : fBefore(SetDrawLibraryEntry(std::move(entry))) {}
    ~TScopedDrawLibrary() { SetDrawLibraryEntry(std::move(fBefore)); }
    TScopedDrawLibrary(const TScopedDrawLibrary &) = delete;
    TScopedDrawLibrary &operator=(const TScopedDrawLibrary &) = delete;

private:
    TDrawLibraryEntry fBefore;
};

} // namespace zapra::sheets
