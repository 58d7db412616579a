// The embedded engine's ICU version search: names of versions the process
// does not hold are answered without a search, everything else as asked.
#include "platform/db/EngineLibrarySearch.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using zapra::db::librarySearchFor;
using zapra::db::TLibrarySearch;

namespace {

const std::vector<std::string_view> WithIcu72 = {"libQt6Core.so.6", "libicui18n.so.72", "libicuuc.so.72",
                                                 "libicudata.so.72", "libc.so.6"};
const std::vector<std::string_view> WithIcuUc72Only = {"libQt6Core.so.6", "libicuuc.so.72", "libicudata.so.72"};
const std::vector<std::string_view> WithIcu72Point1 = {"libicuuc.so.72.1"};
const std::vector<std::string_view> WithoutIcu = {"libQt6Core.so.6", "libc.so.6", "libfbclient.so.2"};

} // namespace

TEST(EngineLibrarySearch, OnlyBareNamesOfOtherIcuVersionsThanTheProcessHoldsAreNotSearched)
{
    const struct
    {
        const char *file;
        const std::vector<std::string_view> &loaded;
        TLibrarySearch expected;
    } cases[] = {
        // The engine's search walks past the versions it does not find.
        {"libicuuc.so.5_2", WithIcu72, TLibrarySearch::NotFound},
        {"libicuuc.so.419", WithIcu72, TLibrarySearch::NotFound},
        {"libicuuc.so.7", WithIcu72, TLibrarySearch::NotFound},
        {"libicuuc.so.7_2", WithIcu72, TLibrarySearch::NotFound},
        {"libicui18n.so.63", WithIcu72, TLibrarySearch::NotFound},
        // ... and ends at the one in the process, both of its libraries.
        {"libicuuc.so.72", WithIcu72, TLibrarySearch::AsAsked},
        {"libicui18n.so.72", WithIcu72, TLibrarySearch::AsAsked},
        // The second library of the version in the process is searched also
        // when only the first is loaded.
        {"libicui18n.so.72", WithIcuUc72Only, TLibrarySearch::AsAsked},
        {"libicui18n.so.71", WithIcuUc72Only, TLibrarySearch::NotFound},
        // A loaded "72.1" is version 72, not 7 or 721.
        {"libicuuc.so.72", WithIcu72Point1, TLibrarySearch::AsAsked},
        {"libicuuc.so.7", WithIcu72Point1, TLibrarySearch::NotFound},
        {"libicuuc.so.721", WithIcu72Point1, TLibrarySearch::NotFound},
        // Without an ICU in the process the engine searches as it always did.
        {"libicuuc.so.5_2", WithoutIcu, TLibrarySearch::AsAsked},
        {"libicuuc.so.72", WithoutIcu, TLibrarySearch::AsAsked},
        // Paths and other libraries are the caller's business.
        {"/usr/lib/x86_64-linux-gnu/libicuuc.so.5_2", WithIcu72, TLibrarySearch::AsAsked},
        {"./libicuuc.so.5_2", WithIcu72, TLibrarySearch::AsAsked},
        {"libfbintl.so", WithIcu72, TLibrarySearch::AsAsked},
        {"libdbus-1.so.3", WithIcu72, TLibrarySearch::AsAsked},
        {"libicuuc.so", WithIcu72, TLibrarySearch::AsAsked},
        {"", WithIcu72, TLibrarySearch::AsAsked},
    };
    for (const auto &c : cases)
        EXPECT_EQ(librarySearchFor(c.file, c.loaded), c.expected) << c.file;
}

TEST(EngineLibrarySearch, TheProcessAnswersFromTheLibrariesItHoldsAndCountsWhatItDidNotSearch)
{
    // This test program links Qt, and Qt the system's ICU; a version number
    // no ICU ever had is not in the process.
    const int before = zapra::db::libraryNamesNotSearched();
    EXPECT_EQ(zapra::db::librarySearchInProcess("libicuuc.so.1_99"), TLibrarySearch::NotFound);
    EXPECT_EQ(zapra::db::libraryNamesNotSearched(), before + 1);
    EXPECT_EQ(zapra::db::librarySearchInProcess("libQt6Core.so.6"), TLibrarySearch::AsAsked);
    EXPECT_EQ(zapra::db::librarySearchInProcess(nullptr), TLibrarySearch::AsAsked);
    EXPECT_EQ(zapra::db::libraryNamesNotSearched(), before + 1);
}
