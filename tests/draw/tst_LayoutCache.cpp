// The layout cache of the drawing library's entry: each caller that brings
// a cache of its own gets its own layout back, whatever other callers drew
// in between; callers without one share the library's.

#include "DrawEntryFixture.h"

#include "SupportRecordSet.h"
#include "draw/Draw.h"
#include "draw/DrawEntry.h"
#include "draw/LayoutState.h"
#include "draw/SupportLayout.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <vector>

using namespace zapra;

namespace {

tools::SupportRecordSet fixtureSupport(const std::string &name)
{
    // The record set comes from the source tree, while the pictures are looked for in the build's
    // binary folder, set next. Every support gets the same window, so two drawings differ by
    // support and not by view.
    tools::SupportRecordSet set = tools::readSupportRecordSet(
        (test::sourceDir() + QStringLiteral("/tests/fixtures/supports/%1.support").arg(QString::fromStdString(name)))
            .toStdString());
    tools::setGraphicFolder(set, test::binDir().toStdU16String());
    set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
    return set;
}

/// Draws a support through the linked-in entry onto a recording context
/// that carries `cache` (none: the shared cache); the recorded calls.
std::string drawWith(const tools::SupportRecordSet &support, TLayoutCache *cache)
{
    // The entry takes the rods and parts by non-const pointer. Working on a copy keeps the
    // fixture's sets unchanged, so a repeated call passes the same input again.
    tools::SupportRecordSet set = support;
    // Each call gets a new context, so the text returned holds this call's figures alone and only
    // the cache links one call to the next.
    gdi::RecordingDeviceContext dc;
    if (cache)
        dc.setCallerState(cache);
    std::vector<char16_t> message(4096, u'\0');
    // The message size is passed in bytes: 4096 characters of two bytes make 8192.
    const std::int32_t result = DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr,
                                             message.data(), static_cast<std::int32_t>(message.size() * 2), nullptr);
    EXPECT_EQ(result, 0) << set.name;
    std::string drawing;
    // One line per recorded call, in order, so comparing two strings compares both the figures and
    // their sequence.
    for (const std::string &line : dc.descriptions())
        drawing += line + '\n';
    return drawing;
}

/// The entry as a freshly loaded library has it, with the product groups'
/// layouts the library installs (the reset leaves none).
void freshEntry()
{
    // The reset has to come first, as it would take away layouts installed before it.
    test::resetEntryState();
    draw::installBuiltLayouts(draw::groupLayouts);
}

// Each test begins with a fresh entry, so the shared cache's counters start at zero and the exact
// counts below hold whatever ran earlier.
class LayoutCache : public ::testing::Test
{
protected:
    void SetUp() override { freshEntry(); }
    void TearDown() override { test::resetEntryState(); }

    // Both supports are read when the test object is built, before SetUp runs, and are const so
    // that all calls in a test draw the same input.
    const tools::SupportRecordSet rodHanger = fixtureSupport("rod-hanger");
    const tools::SupportRecordSet springHanger = fixtureSupport("spring-hanger");
};

} // namespace

TEST_F(LayoutCache, TwoCallersAlternatingOnTwoSupportsEachGetTheirCachedLayout)
{
    TLayoutCache window;
    TLayoutCache printJob;
    const std::string windowFirst = drawWith(rodHanger, &window);
    const std::string printFirst = drawWith(springHanger, &printJob);
    // The two drawings must differ, or the comparisons below could not tell a caller's own layout
    // from the other's.
    ASSERT_NE(windowFirst, printFirst);
    const std::string windowSecond = drawWith(rodHanger, &window);
    const std::string printSecond = drawWith(springHanger, &printJob);

    EXPECT_EQ(windowSecond, windowFirst);
    EXPECT_EQ(printSecond, printFirst);
    // Two calls per cache: the first lays out, the second reuses, although the other support was
    // drawn in between.
    EXPECT_EQ(window.Layouts, 1u);
    EXPECT_EQ(window.Reuses, 1u) << "the window's second call is served from its cache";
    EXPECT_EQ(printJob.Layouts, 1u);
    EXPECT_EQ(printJob.Reuses, 1u) << "the print job's second call is served from its cache";
    EXPECT_EQ(draw::sharedLayoutCache().Layouts + draw::sharedLayoutCache().Reuses, 0u) << "the shared cache is not used";
}

TEST_F(LayoutCache, EachCallersDrawingEqualsTheSameSupportDrawnAlone)
{
    const std::string alone = drawWith(rodHanger, nullptr);
    freshEntry();
    TLayoutCache window;
    TLayoutCache other;
    // The window's layout is made, the other caller draws a different support, and only then is
    // the window's second drawing compared with the one made alone.
    drawWith(rodHanger, &window);
    drawWith(springHanger, &other);
    EXPECT_EQ(drawWith(rodHanger, &window), alone);
}

TEST_F(LayoutCache, CallersWithoutACacheShareTheLibrarysAndLayOutAgainWhenTheyAlternate)
{
    drawWith(rodHanger, nullptr);
    drawWith(springHanger, nullptr);
    drawWith(rodHanger, nullptr);
    // The shared cache holds one layout at a time: rod, spring, rod means each call finds the
    // other support there and lays out again. The fourth call repeats the third's support and is
    // the first reuse.
    EXPECT_EQ(draw::sharedLayoutCache().Layouts, 3u);
    EXPECT_EQ(draw::sharedLayoutCache().Reuses, 0u);
    drawWith(rodHanger, nullptr);
    EXPECT_EQ(draw::sharedLayoutCache().Reuses, 1u);
}

TEST_F(LayoutCache, ACallersOwnCacheLeavesTheSharedLayoutAsItWas)
{
    const std::string shared = drawWith(rodHanger, nullptr);
    // The item count is taken right after the shared drawing, so it belongs to the rod hanger's
    // layout.
    const std::int32_t items = draw::drawListCount;
    TLayoutCache printJob;
    drawWith(springHanger, &printJob);
    EXPECT_EQ(draw::drawListCount, items) << "the layout state holds the shared layout again";
    EXPECT_EQ(drawWith(rodHanger, nullptr), shared);
    // Of the three calls two used the shared cache: one layout and one reuse. The print job's call
    // neither counted there nor forced a new layout.
    EXPECT_EQ(draw::sharedLayoutCache().Layouts, 1u);
    EXPECT_EQ(draw::sharedLayoutCache().Reuses, 1u);
}

TEST_F(LayoutCache, ReleasingACacheFreesItsLayoutThroughTheLibrary)
{
    TLayoutCache window;
    const std::string first = drawWith(rodHanger, &window);
    // State and ReleaseState go together: a filled cache has both, a released one has neither.
    ASSERT_NE(window.State, nullptr);
    EXPECT_EQ(window.ReleaseState, &DLLReleaseLayoutCache) << "the library that made the state frees it";

    window.Release();
    EXPECT_EQ(window.State, nullptr);
    EXPECT_EQ(window.ReleaseState, nullptr);
    EXPECT_EQ(drawWith(rodHanger, &window), first);
    // Releasing does not reset the counter: one layout before and one after make 2.
    EXPECT_EQ(window.Layouts, 2u) << "a released cache lays the support out anew";
    EXPECT_EQ(window.Reuses, 0u);

    // The first call frees the layout just made, the second meets a cache with no state, the third
    // gets no cache at all.
    DLLReleaseLayoutCache(&window);
    DLLReleaseLayoutCache(&window);
    DLLReleaseLayoutCache(nullptr);
    EXPECT_EQ(window.State, nullptr) << "releasing twice or nothing is harmless";
}

TEST_F(LayoutCache, ACacheOutlivesTheLibraryThatFilledIt)
{
    // The built libDraw.so, loaded beside the entry linked into the test:
    // a state it made can only be freed by its own code.
    auto library = std::make_unique<test::DrawLibrary>();
    // Without the entry there is nothing to call, so the test stops here.
    ASSERT_NE(library->entry, nullptr);
    // Declared outside the inner block, so the cache lives on after the context and after the
    // library is unloaded.
    TLayoutCache printJob;
    {
        // What the library recorded on the context goes before the library.
        tools::SupportRecordSet set = rodHanger;
        gdi::RecordingDeviceContext dc;
        dc.setCallerState(&printJob);
        std::vector<char16_t> message(4096, u'\0');
        // The first call fills the cache and the second is served from it, which gives the counts
        // of one and one below.
        for (int call = 0; call < 2; ++call)
            ASSERT_EQ(library->entry(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                                     static_cast<std::int32_t>(message.size() * 2), nullptr),
                      0);
    }
    EXPECT_EQ(printJob.Layouts, 1u);
    EXPECT_EQ(printJob.Reuses, 1u);
    ASSERT_NE(printJob.State, nullptr);
    // The process holds two copies of the release function, one linked in and one loaded, at
    // different addresses. The cache must keep the one belonging to the code that made its state.
    EXPECT_NE(printJob.ReleaseState, &DLLReleaseLayoutCache) << "the loaded library's own release entry";

    const std::string path = (test::binDir() + QStringLiteral("/libDraw.so")).toStdString();
    library.reset();
    // With RTLD_NOLOAD dlopen loads nothing and returns a handle only if the library is still in
    // the process, so null proves it is gone. Otherwise the checks below would say nothing about
    // unloading.
    ASSERT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library is unloaded";
    EXPECT_EQ(printJob.State, nullptr) << "freed by the library as it was unloaded";
    EXPECT_EQ(printJob.ReleaseState, nullptr) << "nothing left to call into the unloaded code";
}
