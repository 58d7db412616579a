// A library opened at its first use: its functions found by name, and a
// library or function that is missing told in words the user can act on.

#include "platform/sandbox/LibraryLoader.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <string>

using zapra::platform::TLoadedLibrary;

namespace {

struct TLoadCase
{
    const char *name;
    const char *library;
    const char *function;
    const char *error; ///< empty: the library and the function are found
};

class LibraryLoader : public ::testing::TestWithParam<TLoadCase>
{
};

TEST_P(LibraryLoader, FindsTheFunctionOrSaysWhatIsMissing)
{
    const TLoadCase &c = GetParam();
    TLoadedLibrary library(c.library);
    void (*function)() = nullptr;
    library.Resolve(function, c.function);
    if (*c.error == '\0') {
        EXPECT_TRUE(library.IsLoaded()) << library.Error().toStdString();
        EXPECT_NE(function, nullptr);
        EXPECT_TRUE(library.Error().isEmpty());
    } else {
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_EQ(function, nullptr);
        EXPECT_TRUE(library.Error().startsWith(QString::fromUtf8(c.error))) << library.Error().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryLoader,
    ::testing::Values(TLoadCase{"Found", "libQt6Core.so.6", "qVersion", ""},
                      TLoadCase{"LibraryMissing", "libzapra-no-such-library.so.1", "qVersion",
                                "The library libzapra-no-such-library.so.1 cannot be loaded: "},
                      TLoadCase{"FunctionMissing", "libQt6Core.so.6", "zapra_no_such_function",
                                "The library libQt6Core.so.6 cannot be loaded: it has no function zapra_no_such_function"}),
    [](const ::testing::TestParamInfo<TLoadCase> &info) { return std::string(info.param.name); });

// The function found is the library's own: called through the pointer it
// answers as the linked one does.
TEST(LibraryLoaderCall, TheResolvedFunctionIsTheLibrarysOwn)
{
    TLoadedLibrary library("libQt6Core.so.6");
    decltype(&::qVersion) version = nullptr;
    library.Resolve(version, "qVersion");
    ASSERT_NE(version, nullptr) << library.Error().toStdString();
    EXPECT_STREQ(version(), qVersion());
}

// After the first missing function the error stays the first one: a later
// function found does not clear it.
TEST(LibraryLoaderCall, TheFirstMissingFunctionIsTheErrorKept)
{
    TLoadedLibrary library("libQt6Core.so.6");
    void (*function)() = nullptr;
    library.Resolve(function, "zapra_first_missing");
    library.Resolve(function, "zapra_second_missing");
    library.Resolve(function, "qVersion");
    EXPECT_NE(function, nullptr);
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_TRUE(library.Error().endsWith(QStringLiteral("zapra_first_missing"))) << library.Error().toStdString();
}

} // namespace
