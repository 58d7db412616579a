#pragma once

// Drawing records as the main program fills them (texts blank-padded,
// padding zero), the library's entry opened from the built libDraw.so, and
// a fixture that calls the same entry linked in, with product-group layouts
// of its own for tests that need pictures in the draw list.

#include "GraphicDatabaseFixture.h"

#include "draw/Draw.h"
#include "draw/DrawEntry.h"
#include "draw/GraphicPlacement.h"
#include "draw/LayoutState.h"
#include "draw/ScaleFit.h"
#include "draw/SupportLayout.h"
#include "draw/WorkingRecords.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace zapra::test {

/// Writes a text blank-padded over the whole array (the last element is
/// the library's to end).
template <std::size_t N>
void setPadded(char16_t (&field)[N], std::u16string_view text)
{
    for (std::size_t i = 0; i < N; ++i)
        field[i] = i < text.size() ? text[i] : u' ';
}

template <std::size_t N>
std::u16string textOf(const char16_t (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != u'\0')
        ++n;
    return std::u16string(field, n);
}

struct PartText
{
    std::u16string typeCode;
    std::u16string length = u"0000";
    std::u16string position = u"00";
};

/// The parts list with the unused entries cleared as the main program
/// clears them.
inline TUebergabe1 makeParts(const std::vector<PartText> &parts)
{
    TUebergabe1 list{};
    for (std::size_t i = 0; i < 30; ++i) {
        const PartText part = i < parts.size() ? parts[i] : PartText{u"00000000", u"0000", u"00"};
        setPadded(list.Items[i].TypeCode, part.typeCode);
        setPadded(list.Items[i].LengthText, part.length);
        setPadded(list.Items[i].PositionText, part.position);
    }
    return list;
}

/// A single-view record for a window of 800 × 400 device units with its
/// top left corner at the device origin; graphic folder NUL-terminated over
/// zeros.
inline TUebergabe2 makeView(const std::u16string &folder)
{
    TUebergabe2 view{};
    std::copy(folder.begin(), folder.end(), view.GraphicFolder);
    view.Zoom = 1.0F;
    view.Window = {0.0F, 0.0F, 400.0F, 800.0F};
    setPadded(view.SuspensionCode, u"T");
    setPadded(view.BearingCode, u" ");
    setPadded(view.MountedHeightText, u"0");
    setPadded(view.TotalHeightText, u"0");
    setPadded(view.TotalHeightTextImperial, u"0");
    setPadded(view.PipeCorrectionText, u"0");
    setPadded(view.UnitCode, u"M");
    setPadded(view.CatalogueCode, u"M");
    setPadded(view.LevelTopLeftText, u"");
    setPadded(view.LevelTopRightText, u"");
    setPadded(view.LevelBottomText, u"");
    setPadded(view.LevelTopLeftTextImperial, u"");
    setPadded(view.LevelTopRightTextImperial, u"");
    setPadded(view.LevelBottomTextImperial, u"");
    setPadded(view.WeldSizeText, u"4");
    setPadded(view.Type49Code, u"0");
    view.ShowPositions = 1;
    view.ShowDimensions = 1;
    view.BackgroundColor = -1;
    return view;
}

inline TUebergabe3 makeDimensions()
{
    TUebergabe3 dimensions{};
    dimensions.PipeDiameter = 168;
    dimensions.PageScale = 1.0F;
    return dimensions;
}

/// One call's arguments and what it answered.
struct DrawCall
{
    TUebergabe4 rods{};
    TUebergabe3 dimensions = makeDimensions();
    TUebergabe2 view{};
    TUebergabe1 parts{};
    std::vector<char16_t> message = std::vector<char16_t>(16384, u'\0');
    TDrwRect extents{};

    std::u16string messageText() const { return std::u16string(message.data()); }
};

/// The entry of the built libDraw.so, opened with dlopen.
class DrawLibrary
{
public:
    DrawLibrary()
    {
        const std::string path = (binDir() + QStringLiteral("/libDraw.so")).toStdString();
        m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle)
            entry = reinterpret_cast<DLLFunction2_t>(dlsym(m_handle, "DLLFunction2"));
    }
    ~DrawLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    DrawLibrary(const DrawLibrary &) = delete;
    DrawLibrary &operator=(const DrawLibrary &) = delete;

    DLLFunction2_t entry = nullptr;

private:
    void *m_handle = nullptr;
};

/// Calls an entry with the call's records and buffer.
inline std::int32_t callEntry(DLLFunction2_t entry, DrawCall &call, gdi::DeviceContext *dc, double *scale)
{
    return entry(dc, &call.rods, call.dimensions, call.view, &call.parts, scale, call.message.data(),
                 static_cast<std::int32_t>(call.message.size() * sizeof(char16_t)), &call.extents);
}

/// Puts the state the linked-in entry keeps between calls back to that of a
/// freshly loaded library.
inline void resetEntryState()
{
    using namespace zapra::draw;
    InputHash = 0;
    TLayoutCache &shared = sharedLayoutCache();
    shared.Release();
    shared.Layouts = shared.Reuses = 0;
    groupLayouts.fill(nullptr);
    twoRodStartCorrection = nullptr;
    resetLayoutState();
}

/// The entry linked into the test, with a graphic database compiled into
/// the fixture's folder and product-group layouts the test installs.
class LinkedEntryFixture : public GraphicDatabaseFixture
{
protected:
    void SetUp() override
    {
        GraphicDatabaseFixture::SetUp();
        resetEntryState();
        call.view = makeView(folder().toStdU16String());
    }
    void TearDown() override
    {
        resetEntryState();
        GraphicDatabaseFixture::TearDown();
    }

    /// Compiles the pictures into the fixture's folder (the entry opens the
    /// files itself).
    void compilePictures(const std::string &source)
    {
        const ProcessResult result = compile(source);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    }

    std::int32_t draw(gdi::DeviceContext *canvas, double *scale = nullptr)
    {
        return callEntry(&DLLFunction2, call, canvas, scale);
    }

    /// Lays out `list` with the fixture's rods, dimensions and view through
    /// the installed layouts, without drawing.
    void layOut(const std::vector<PartText> &list)
    {
        draw::copyWorkingRecords(call.rods, call.dimensions, call.view, makeParts(list));
        draw::layoutSupport();
    }

    /// The picture names of the draw list, in order.
    static std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < draw::drawListCount; ++i)
            out.emplace_back(draw::drawList[static_cast<std::size_t>(i)].name);
        return out;
    }

    DrawCall call;
};

} // namespace zapra::test
