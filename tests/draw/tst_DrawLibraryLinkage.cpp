// The shipped libDraw.so links nothing of Qt and exports its entry and
// nothing else, read from the library file with binutils.

#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Both symbol tests and the dependency test read the library at this path, so they judge the same
// binary.
QString libraryPath() { return zapra::test::binDir() + QStringLiteral("/libDraw.so"); }

} // namespace

TEST(DrawLibraryLinkage, NeedsNoQtLibrary)
{
    // Checked first, so that a library that was not built is reported by its path and not as an
    // error of readelf.
    ASSERT_TRUE(QFileInfo::exists(libraryPath())) << libraryPath().toStdString();
    const auto result = zapra::test::runProcess(QStringLiteral("readelf"), {QStringLiteral("-d"), libraryPath()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QStringList needed;
    // Takes the name between the brackets: a line ending in `(NEEDED) Shared library: [libm.so.6]`
    // gives `libm.so.6`.
    const QRegularExpression entry(QStringLiteral(R"(\(NEEDED\).*\[(.+)\])"));
    for (const QString &line : result.out.split(QLatin1Char('\n'))) {
        const auto match = entry.match(line);
        if (match.hasMatch())
            needed << match.captured(1);
    }
    // Keeps the loop below from passing on nothing: if the pattern stopped matching, the list
    // would be empty and no library would be compared.
    ASSERT_TRUE(needed.contains(QStringLiteral("libstdc++.so.6"))) << result.out.toStdString();
    for (const QString &library : needed)
        EXPECT_FALSE(library.contains(QStringLiteral("Qt"), Qt::CaseInsensitive)) << library.toStdString();
}

TEST(DrawLibraryLinkage, ExportsNoneOfItsOwnSymbols)
{
    // `-C` demangles the names. A mangled name spells the namespace as `5zapra`, in which the
    // search for `zapra::` would find nothing.
    const auto result = zapra::test::runProcess(
        QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral("-C"), libraryPath()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("zapra::"))) << result.out.toStdString();
}

TEST(DrawLibraryLinkage, ExportsExactlyItsEntry)
{
    const auto result = zapra::test::runProcess(
        QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), libraryPath()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QStringList symbols;
    // The name is the last field of a line: `0000000000001139 T DLLFunction2` gives
    // `DLLFunction2`. Without `-C` a C++ name stays mangled and holds no space that could split
    // it.
    for (const QString &line : result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        symbols << line.section(QLatin1Char(' '), -1);
    EXPECT_EQ(symbols, QStringList{QStringLiteral("DLLFunction2")}) << result.out.toStdString();
}
