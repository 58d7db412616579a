/*
 * Sends a drawing call to the installed entry or, when there is none, to DLLFunction2, with the
 * same arguments. The overload with a cache hangs it on the device context and then goes through
 * the plain one. The entry is one process-wide object that SetDrawLibraryEntry swaps.
 */
#include "sheets/DrawLibraryCall.h"

#include "platform/gdi/DeviceContext.h"

#include <utility>

namespace zapra::sheets {

namespace {

TDrawLibraryEntry &InstalledDrawLibraryEntry()
{
    static TDrawLibraryEntry entry;
    return entry;
}

} // namespace

std::int32_t CallDrawLibrary(gdi::DeviceContext *dc, const TUebergabe4 *rods, TUebergabe3 dimensions,
                             TUebergabe2 view, const TUebergabe1 *parts, double *scale, char16_t *message,
                             std::int32_t messageSize, TDrwRect *extents)
{
    if (const TDrawLibraryEntry &entry = InstalledDrawLibraryEntry())
        return entry(dc, rods, dimensions, view, parts, scale, message, messageSize, extents);
    return DLLFunction2(dc, rods, dimensions, view, parts, scale, message, messageSize, extents);
}

std::int32_t CallDrawLibrary(TLayoutCache &cache, gdi::DeviceContext *dc, const TUebergabe4 *rods,
                             TUebergabe3 dimensions, TUebergabe2 view, const TUebergabe1 *parts, double *scale,
                             char16_t *message, std::int32_t messageSize, TDrwRect *extents)
{
    if (!dc)
        return CallDrawLibrary(dc, rods, dimensions, view, parts, scale, message, messageSize, extents);
    // The context may outlive the cache: it carries it for this call only.
    struct TCarried
    {
        gdi::DeviceContext &Dc;
        // Read when carried is initialised, so before the cache is set below. The destructor puts
        // it back on return and also when the call throws.
        void *Before = Dc.callerState();
        ~TCarried() { Dc.setCallerState(Before); }
    } carried{*dc};
    dc->setCallerState(&cache);
    return CallDrawLibrary(dc, rods, dimensions, view, parts, scale, message, messageSize, extents);
}

TDrawLibraryEntry SetDrawLibraryEntry(TDrawLibraryEntry entry)
{
    // An empty entry tests false in CallDrawLibrary, which brings the library back.
    return std::exchange(InstalledDrawLibraryEntry(), std::move(entry));
}

} // namespace zapra::sheets
