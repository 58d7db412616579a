#include "draw/DrawEntry.h"

#include "draw/AnsiText.h"
#include "draw/Annotations.h"
#include "draw/Draw.h"
#include "draw/DrawList.h"
#include "draw/DrawState.h"
#include "draw/FigureTypes.h"
#include "draw/FilledFigures.h"
#include "draw/GraphicElementStream.h"
#include "draw/GraphicIndex.h"
#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/Lookup3.h"
#include "draw/ScaleFit.h"
#include "draw/PseudoSymbols.h"
#include "draw/SupportLayout.h"
#include "draw/WorkingRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace zapra::draw {

std::uint32_t InputHash = 0;

namespace {

constexpr std::size_t hashedViewSize = HashedUebergabe2End - HashedUebergabe2First;

const unsigned char *hashedViewBytes(const TUebergabe2 &view)
{
    return reinterpret_cast<const unsigned char *>(&view) + HashedUebergabe2First;
}

/// The input a layout was made from, compared byte for byte with the next
/// call's (the hash only says quickly that two inputs differ).
struct LayoutInput
{
    TUebergabe1 parts{};
    unsigned char view[hashedViewSize] = {};
    TUebergabe3 dimensions{};
    TUebergabe4 rods{};
    std::u16string folder;

    void take(const std::u16string &graphicFolder)
    {
        parts = workingParts;
        std::memcpy(view, hashedViewBytes(workingView), hashedViewSize);
        dimensions = workingDimensions;
        rods = workingRods;
        folder = graphicFolder;
    }
    bool matches(const std::u16string &graphicFolder) const
    {
        return std::memcmp(&parts, &workingParts, sizeof parts) == 0 &&
               std::memcmp(view, hashedViewBytes(workingView), hashedViewSize) == 0 &&
               std::memcmp(&dimensions, &workingDimensions, sizeof dimensions) == 0 &&
               std::memcmp(&rods, &workingRods, sizeof rods) == 0 && folder == graphicFolder;
    }
};

/// The working copies as the layout left them (it rewrites some of their
/// fields); a call that reuses the layout draws from these, so that it
/// draws what the call that made the layout drew.
struct LaidOutRecords
{
    TUebergabe1 parts{};
    unsigned char view[hashedViewSize] = {};
    TUebergabe3 dimensions{};

    void take()
    {
        parts = workingParts;
        std::memcpy(view, hashedViewBytes(workingView), hashedViewSize);
        dimensions = workingDimensions;
    }
    void restore() const
    {
        workingParts = parts;
        std::memcpy(reinterpret_cast<unsigned char *>(&workingView) + HashedUebergabe2First, view, hashedViewSize);
        workingDimensions = dimensions;
    }
};

/// What a layout cache holds for its caller.
struct CachedLayout
{
    LayoutInput input;
    /// The hash of `input`.
    std::uint32_t inputHash = 0;
    LaidOutRecords laidOut;
    /// True while the layout belongs to `input`; a failed layout clears it.
    /// (Equal hashes alone do not prove equal input.)
    bool valid = false;
    /// Vertical drawing origin of the caller's last main view drawn beside
    /// its side view.
    double savedOriginY = 0.0;
    /// The caller's layout between its calls (the shared cache's stays in
    /// `layoutState`).
    TLayoutState layout;
};

/// The caches holding a state this library made and has not freed yet. When
/// the library is unloaded (or the program ends) it frees the states of the
/// caches still alive and leaves them empty, so that no cache ever needs
/// this library's code after it is gone; a cache released or destroyed
/// before leaves the list.
class CacheStates
{
public:
    CacheStates() = default;
    ~CacheStates()
    {
        for (TLayoutCache *cache : m_caches)
            free(*cache);
    }
    CacheStates(const CacheStates &) = delete;
    CacheStates &operator=(const CacheStates &) = delete;

    CachedLayout &stateOf(TLayoutCache &cache)
    {
        if (!cache.State) {
            auto state = std::make_unique<CachedLayout>();
            m_caches.insert(&cache);
            cache.State = state.release();
            cache.ReleaseState = &DLLReleaseLayoutCache;
        }
        return *static_cast<CachedLayout *>(cache.State);
    }
    void release(TLayoutCache &cache)
    {
        if (m_caches.erase(&cache) != 0)
            free(cache);
    }

private:
    static void free(TLayoutCache &cache)
    {
        delete static_cast<CachedLayout *>(cache.State);
        cache.State = nullptr;
        cache.ReleaseState = nullptr;
    }

    std::set<TLayoutCache *> m_caches;
};

CacheStates &cacheStates()
{
    static CacheStates states;
    return states;
}

CachedLayout &cachedLayoutOf(TLayoutCache &cache) { return cacheStates().stateOf(cache); }

TLayoutCache &cacheOfCaller(const gdi::DeviceContext *dc)
{
    if (dc)
        if (auto *cache = static_cast<TLayoutCache *>(dc->callerState()); cache && cache->tag == TLayoutCache::Tag)
            return *cache;
    return sharedLayoutCache();
}

/// Moves a caller's own layout into `layoutState` for one call and back into
/// its cache however the call ends, so that the shared layout is left as it
/// was.
class LayoutScope
{
public:
    explicit LayoutScope(CachedLayout *own) : m_own(own)
    {
        if (m_own)
            std::swap(layoutState, m_own->layout);
    }
    ~LayoutScope()
    {
        if (m_own)
            std::swap(layoutState, m_own->layout);
    }
    LayoutScope(const LayoutScope &) = delete;
    LayoutScope &operator=(const LayoutScope &) = delete;

private:
    CachedLayout *m_own;
};

/// Ends what one call set up, however the call ends: fonts, canvas and
/// graphic.dat.
class CallScope
{
public:
    CallScope() = default;
    ~CallScope()
    {
        deleteFonts();
        drawCanvas = nullptr;
        graphicIndexFile = nullptr;
        graphicDataFile = nullptr;
    }
    CallScope(const CallScope &) = delete;
    CallScope &operator=(const CallScope &) = delete;
};

/// Closes the figures a drawing pass leaves open, also when it fails.
class PassScope
{
public:
    PassScope() : m_depth(regionStack.size()) {}
    ~PassScope() { closeFiguresAbove(m_depth); }
    PassScope(const PassScope &) = delete;
    PassScope &operator=(const PassScope &) = delete;

private:
    std::size_t m_depth;
};

[[noreturn]] void fail(const char *text) { throw std::runtime_error(text); }

void applySideView()
{
    if (workingView.SideView == 0)
        return;
    workingView.RotateSteelConnection = workingView.RotateSteelConnection == 0 ? 1 : 0;
    workingView.RotateHanger = workingView.RotateHanger == 0 ? 1 : 0;
    workingView.RotateClamp = workingView.RotateClamp == 0 ? 1 : 0;
    workingDimensions.Span = 0;
}

void copyRods()
{
    for (std::size_t i = 0; i < 5; ++i) {
        rodFullPieces[i] = workingRods.Rods[i].FullPieces;
        rodRestLength[i] = workingRods.Rods[i].RestLength;
    }
}

/// Lays the support out anew with graphic.idx open (the layout starts from
/// a fresh layout state); any failure leaves no valid layout, so that the
/// next call lays out again.
void layOut(const std::u16string &folder, TLayoutCache &cache, CachedLayout &kept)
{
    kept.valid = false;
    ++cache.Layouts;
    kept.input.take(folder);
    resetLayoutState();
    initSymbolWidths();
    try {
        // Kept open between layouts, its records in memory while the file
        // stays the same.
        graphicIndexFile = openGraphicIndex(folder + u"graphic.idx");
        if (!graphicIndexFile)
            fail("graphic database not found!");
        layoutSupport();
        graphicIndexFile = nullptr;
    } catch (...) {
        graphicIndexFile = nullptr;
        InputHash = 0;
        throw;
    }
    kept.laidOut.take();
    kept.inputHash = InputHash;
    kept.valid = true;
}

void fillGraphicsRecordFields()
{
    graphicsRecordFields.UnitCode = workingView.UnitCode[0];
    graphicsRecordFields.RotateHanger = workingView.RotateHanger;
    graphicsRecordFields.ShowDimensions = workingView.ShowDimensions;
    graphicsRecordFields.PipeDiameter = workingDimensions.PipeDiameter;
    graphicsRecordFields.Blocking = workingDimensions.Blocking;
}

std::int32_t warningOfDrawing()
{
    const std::int64_t d = 2 * static_cast<std::int64_t>(maxInt(maxDimensionX, maxMarkX));
    const std::int64_t P = workingDimensions.Span;
    if (workingView.Printing != 0 || workingView.SuspensionCode[0] != u'D')
        return 0;
    if (0.9 * static_cast<double>(P) < static_cast<double>(d - P))
        return 100001;
    if (workingView.BearingCode[0] != u'R')
        return 0;
    if (0.9 * static_cast<double>(P) < -static_cast<double>(clampBaseWidth))
        return 100002;
    if (0.9 * static_cast<double>(P) <
        2.0 * workingDimensions.Insulation + static_cast<double>(workingDimensions.PipeDiameter))
        return 100003;
    return 0;
}

std::int32_t drawCall(gdi::DeviceContext *dc, const TUebergabe4 &rods, const TUebergabe3 &dimensions,
                      const TUebergabe2 &view, const TUebergabe1 &parts, double *scale, TDrwRect *extents)
{
    CallScope callScope;
    drawScale = scale ? *scale : 0.0;
    copyWorkingRecords(rods, dimensions, view, parts);
    copyRods();
    applySideView();

    const std::u16string folder = graphicFolderOf(workingView);
    if (folder.empty())
        fail("Path not set!");

    TLayoutCache &cache = cacheOfCaller(dc);
    CachedLayout &kept = cachedLayoutOf(cache);
    LayoutScope layoutScope(&cache == &sharedLayoutCache() ? nullptr : &kept);
    const bool changed = !kept.valid || !kept.input.matches(folder);
    // The same bytes as the layout's input: the same hash, worked out once.
    InputHash = changed ? inputHashOf(workingParts, workingView, workingDimensions, workingRods) : kept.inputHash;
    if (changed) {
        layOut(folder, cache, kept);
    } else {
        kept.laidOut.restore();
        ++cache.Reuses;
    }

    if (!openGraphicData(folder + u"graphic.dat"))
        fail("graphic database not found!");

    drawAngle = normalisedAngle(workingView.Angle);
    fillGraphicsRecordFields();
    setPenWidths();
    createFonts();
    if (dc) {
        drawCanvas = dc;
        setupCanvas(*dc);
        currentBackgroundColor = workingView.BackgroundColor;
    }

    const ViewRect window{workingView.Window.Left, workingView.Window.Right, workingView.Window.Top,
                          workingView.Window.Bottom};
    gdi::PointF origin;
    ViewRect drawn;
    measureAndFit(window, changed || !extentsMeasured, origin, drawScale, workingView.ViewSplit == 2, &drawn);

    if (workingView.ViewSplit == 1) {
        if (workingView.SideView == 0) {
            kept.savedOriginY = origin.y;
        } else {
            // The side view stands at the main view's height, as far as it
            // stays inside its window (a side view taller than the main one
            // moves just enough not to be cut).
            double shift = kept.savedOriginY - origin.y;
            const double up = window.top - drawn.top;
            const double down = window.bottom - drawn.bottom;
            if (up <= down)
                shift = std::clamp(shift, up, down);
            origin.y += shift;
        }
    }

    if (extents) {
        extents->Top = static_cast<float>(reportedExtents.minY);
        extents->Left = static_cast<float>(reportedExtents.minX);
        extents->Bottom = static_cast<float>(reportedExtents.maxY);
        extents->Right = static_cast<float>(reportedExtents.maxX);
    }

    if (scale && *scale == 0.0) {
        *scale = drawScale;
        return 0;
    }
    if (scale)
        drawScale = *scale;

    if (!dc)
        fail("no device context to draw on");
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !dc->setViewportOrg(truncToDevice(origin.x), truncToDevice(origin.y)))
        fail("cannot set viewport to center of drawing");

    {
        PassScope pass;
        runningExtents = Extents_t{};
        drawDrawList();
        const Extents_t listOnly = runningExtents;
        if (workingView.ShowDimensions != 0)
            drawDimensions();
        if (workingView.ShowPositions != 0) {
            runningExtents = listOnly;
            drawPositionBalloons();
        }
    }
    return warningOfDrawing();
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) void zeroUpperWithAvx() { _mm256_zeroupper(); }
#endif

/// Code that ran before in the same process (the embedded database engine)
/// may leave the upper halves of the AVX registers dirty; every SSE
/// instruction of the drawing then pays a state transition, which made a
/// call several times slower. One instruction clears them, on CPUs with AVX
/// only.
void clearUpperVectorHalves() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool hasAvx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    if (hasAvx)
        zeroUpperWithAvx();
#endif
}

/// Copies a failure text into the caller's buffer; never throws.
std::int32_t reportFailure(char16_t *message, std::int32_t messageSize, const char *text) noexcept
{
    try {
        copyMessage(message, messageSize, ansiToWide(text, std::strlen(text)));
    } catch (...) {
        copyMessage(message, messageSize, std::u16string());
    }
    return 1;
}

} // namespace

TLayoutCache &sharedLayoutCache()
{
    static TLayoutCache cache;
    return cache;
}

std::uint32_t inputHashOf(const TUebergabe1 &parts, const TUebergabe2 &view, const TUebergabe3 &dimensions,
                          const TUebergabe4 &rods)
{
    std::uint32_t hash = hashlittle(&parts, sizeof parts, 0);
    hash = hashlittle(hashedViewBytes(view), hashedViewSize, hash);
    hash = hashlittle(&dimensions, sizeof dimensions, hash);
    return hashlittle(&rods, sizeof rods, hash);
}

std::u16string graphicFolderOf(const TUebergabe2 &view)
{
    std::u16string folder(view.GraphicFolder, std::char_traits<char16_t>::length(view.GraphicFolder));
    while (!folder.empty() && folder.back() <= u' ')
        folder.pop_back();
    if (folder.empty())
        return folder;
    if (folder.back() == u'\\')
        folder.back() = u'/';
    else if (folder.back() != u'/')
        folder += u'/';
    return folder;
}

void copyMessage(char16_t *message, std::int32_t size, const std::u16string &text)
{
    static constexpr char16_t tooSmall[] = u"Msg Buffer too small";
    if (!message || size <= 0)
        return;
    const std::size_t room = static_cast<std::size_t>(size);
    const std::size_t bytes = 2 * (text.size() + 1);
    if (bytes <= room)
        std::memcpy(message, text.c_str(), bytes);
    else if (sizeof tooSmall <= room)
        std::memcpy(message, tooSmall, sizeof tooSmall);
    else if (room >= sizeof(char16_t))
        message[0] = u'\0';
}

std::int32_t maxInt(std::int32_t a, std::int32_t b) { return b > a ? b : a; }

std::int32_t missingGraphicResult(const std::string &name, std::u16string &text)
{
    const std::u16string wideName = ansiToWide(name.c_str(), name.size());
    const long number = leadingNumber(name.c_str(), name.size());
    const bool usable = number > 0 && number <= std::numeric_limits<std::int32_t>::max() &&
                        !(number >= 100001 && number <= 100003);
    if (!usable) {
        text = u"graphic not found: " + wideName;
        return 1;
    }
    text = wideName;
    return static_cast<std::int32_t>(number);
}

} // namespace zapra::draw

using namespace zapra::draw;

extern "C" std::int32_t DLLFunction2(zapra::gdi::DeviceContext *dc, const TUebergabe4 *rods,
                                     TUebergabe3 dimensions, TUebergabe2 view, const TUebergabe1 *parts,
                                     double *scale, char16_t *message, std::int32_t messageSize, TDrwRect *extents)
{
    clearUpperVectorHalves();
    try {
        if (!rods || !parts)
            return reportFailure(message, messageSize, "draw.dll: drawing records missing");
        return drawCall(dc, *rods, dimensions, view, *parts, scale, extents);
    } catch (const part_not_found &missing) {
        try {
            std::u16string text;
            const std::int32_t result = missingGraphicResult(missing.what(), text);
            layoutResultCode = result;
            copyMessage(message, messageSize, text);
            return result;
        } catch (...) {
            return reportFailure(message, messageSize, "draw.dll: Unknown error occured!");
        }
    } catch (const std::exception &error) {
        return reportFailure(message, messageSize, error.what());
    } catch (...) {
        return reportFailure(message, messageSize, "draw.dll: Unknown error occured!");
    }
}

extern "C" void DLLReleaseLayoutCache(TLayoutCache *cache)
{
    if (cache && cache->State)
        cacheStates().release(*cache);
}
