// Looking pictures up in graphic.idx: records of a compiled database,
// names compared over 32 bytes, the first of two records, the cache of
// record positions after the file changes, and the failures.

#include "GraphicDatabaseFixture.h"

#include "draw/GraphicIndex.h"

#include <QFile>

#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using namespace zapra::draw;

namespace {

GraphicIndexRecord recordNamed(const std::string &name, std::int32_t dataOffset, std::int16_t heightStep = 0)
{
    GraphicIndexRecord record;
    std::memcpy(record.name, name.data(), std::min(name.size(), graphicNameSize));
    record.dataOffset = dataOffset;
    record.heightStep = heightStep;
    return record;
}

QByteArray indexOf(const std::vector<GraphicIndexRecord> &records)
{
    QByteArray bytes;
    for (const GraphicIndexRecord &record : records)
        bytes.append(reinterpret_cast<const char *>(&record), static_cast<qsizetype>(graphicIndexRecordSize));
    return bytes;
}

std::string thirtyTwo() { return "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"; }

class GraphicIndex : public zapra::test::GraphicDatabaseFixture
{
};

TEST_F(GraphicIndex, FindsEachPictureOfACompiledDatabaseWithItsValues)
{
    compileAndOpen(R"(
graphic 610120
  insertY 90
  heightStep 90
  nutY1 97
  line 0 0 0 90
end
graphic 620120
  insertX 4
  insertY 85
  markX 25
  dimensionX 120
  circle 0 0 25
end
graphic 6201205
  weldSize 77
end
)");
    struct Case
    {
        std::string name;
        std::int32_t dataOffset;
        std::int16_t insertX, insertY, nutY1, markX, dimensionX, weldSize;
    };
    // Streams follow each other: a line (4 + 38 bytes) and the end code, a
    // circle (4 + 30) and the end code, then only an end code.
    const std::vector<Case> cases = {
        {"610120", 0, 0, 90, 97, 0, 0, 0},
        {"620120", 46, 4, 85, 0, 25, 120, 0},
        {"6201205", 84, 0, 0, 0, 0, 0, 77},
        {"610120", 0, 0, 90, 97, 0, 0, 0}, // again, from the cache
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        findGraphic(c.name);
        EXPECT_STREQ(indexRecord.name, c.name.c_str());
        EXPECT_EQ(indexRecord.dataOffset, c.dataOffset);
        EXPECT_EQ(indexRecord.insertX, c.insertX);
        EXPECT_EQ(indexRecord.insertY, c.insertY);
        EXPECT_EQ(indexRecord.nutY1, c.nutY1);
        EXPECT_EQ(indexRecord.markX, c.markX);
        EXPECT_EQ(indexRecord.dimensionX, c.dimensionX);
        EXPECT_EQ(indexRecord.weldSize, c.weldSize);
    }
    EXPECT_EQ(graphicCache.size(), 3u);
    EXPECT_EQ(graphicCache.at("6201205"), 2 * 188L);
}

TEST_F(GraphicIndex, AMissingNameThrowsPartNotFoundWithTheName)
{
    compileAndOpen("graphic 610120\nend\n");
    for (const std::string name : {"610121", "61012", "", "6101200"}) {
        SCOPED_TRACE(name);
        try {
            findGraphic(name);
            ADD_FAILURE() << "found";
        } catch (const part_not_found &error) {
            EXPECT_EQ(std::string(error.what()), name);
            const std::runtime_error &base = error;
            EXPECT_EQ(std::string(base.what()), name);
        }
    }
    EXPECT_TRUE(graphicCache.empty());
}

TEST_F(GraphicIndex, NamesAreComparedOverAtMost32Bytes)
{
    const std::string longName = thirtyTwo() + "-LONGER";
    openBytes(indexOf({recordNamed("SHORT", 10), recordNamed(thirtyTwo(), 20)}), {});

    // A record whose name fills all 32 bytes (no NUL) is found by those 32
    // characters and by any longer name that begins with them; the cache
    // keeps the whole name asked for.
    findGraphic(thirtyTwo());
    EXPECT_EQ(indexRecord.dataOffset, 20);
    findGraphic(longName);
    EXPECT_EQ(indexRecord.dataOffset, 20);
    EXPECT_EQ(graphicCache.count(longName), 1u);
    EXPECT_EQ(graphicCache.count(thirtyTwo()), 1u);

    // Shorter names must match up to the record's NUL: no prefixes.
    EXPECT_THROW(findGraphic("SHOR"), part_not_found);
    EXPECT_THROW(findGraphic("SHORTS"), part_not_found);
    EXPECT_THROW(findGraphic(thirtyTwo().substr(0, 31)), part_not_found);
}

TEST_F(GraphicIndex, TheFirstOfTwoRecordsOfOneNameIsFound)
{
    openBytes(indexOf({recordNamed("A", 1), recordNamed("B", 2), recordNamed("A", 3)}), {});
    findGraphic("A");
    EXPECT_EQ(indexRecord.dataOffset, 1);
    EXPECT_EQ(graphicCache.at("A"), 0L);
}

TEST_F(GraphicIndex, AnEmptyOrTruncatedIndexFindsOnlyWholeRecords)
{
    openBytes({}, {});
    EXPECT_THROW(findGraphic("A"), part_not_found);
    EXPECT_THROW(findGraphic(""), part_not_found);

    // The last record lost its final bytes: it is not there, and the buffer
    // holds the last whole record read.
    QByteArray bytes = indexOf({recordNamed("A", 1), recordNamed("B", 2)});
    bytes.chop(1);
    openBytes(bytes, {});
    EXPECT_THROW(findGraphic("B"), part_not_found);
    EXPECT_STREQ(indexRecord.name, "A");
    findGraphic("A");
    EXPECT_EQ(indexRecord.dataOffset, 1);
}

TEST_F(GraphicIndex, ACachedNameIsFoundAgainAfterTheIndexChanged)
{
    openBytes(indexOf({recordNamed("A", 1), recordNamed("B", 2, 20), recordNamed("C", 3)}), {});
    findGraphic("B");
    findGraphic("C");
    ASSERT_EQ(graphicCache.at("B"), 188L);

    // Another index in which B moved: the cached offset now holds C, so the
    // cache is emptied and the file searched again.
    openBytes(indexOf({recordNamed("C", 30), recordNamed("D", 40), recordNamed("B", 50, 21)}), {});
    findGraphic("B");
    EXPECT_EQ(indexRecord.dataOffset, 50);
    EXPECT_EQ(indexRecord.heightStep, 21);
    EXPECT_EQ(graphicCache.size(), 1u);
    EXPECT_EQ(graphicCache.at("B"), 2 * 188L);

    // A shorter index: the cached offset lies beyond its end.
    openBytes(indexOf({recordNamed("B", 60)}), {});
    findGraphic("B");
    EXPECT_EQ(indexRecord.dataOffset, 60);
    EXPECT_EQ(graphicCache.at("B"), 0L);
}

/// Writes an index file dated `age` seconds back (a settled file).
void writeIndexFile(const QString &path, const QByteArray &bytes, long age)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    const time_t then = time(nullptr) - age;
    const utimbuf times{then, then};
    ASSERT_EQ(utime(path.toStdString().c_str(), &times), 0);
}

TEST_F(GraphicIndex, TheIndexALayoutOpensAnswersFromMemoryAsTheFileDoes)
{
    const QString path = folder() + QStringLiteral("/graphic.idx");
    writeIndexFile(path,
                   indexOf({recordNamed("SHORT", 10), recordNamed(thirtyTwo(), 20), recordNamed("A", 1),
                            recordNamed("A", 3), recordNamed("LAST", 4)}),
                   60);
    graphicIndexFile = openGraphicIndex(path.toStdU16String());
    ASSERT_NE(graphicIndexFile, nullptr);
    struct Case
    {
        std::string name;
        std::int32_t dataOffset; // -1: not found
    };
    const std::vector<Case> cases = {
        {"SHORT", 10},          {thirtyTwo(), 20},  {thirtyTwo() + "-LONGER", 20}, {"A", 1},
        {"SHOR", -1},           {"SHORTS", -1},     {thirtyTwo().substr(0, 31), -1},
        {std::string("A\0B", 3), 1}, // compared up to the name's NUL, as over the file
        {"", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        indexRecord = GraphicIndexRecord{};
        if (c.dataOffset < 0) {
            EXPECT_THROW(findGraphic(c.name), part_not_found);
            // As after a search through the file: the last record read.
            EXPECT_STREQ(indexRecord.name, "LAST");
        } else {
            findGraphic(c.name);
            EXPECT_EQ(indexRecord.dataOffset, c.dataOffset);
        }
    }
    // The position cache of searches through a file is not involved.
    EXPECT_TRUE(graphicCache.empty());

    // The next layout of the unchanged file keeps the open stream.
    EXPECT_EQ(openGraphicIndex(path.toStdU16String()), graphicIndexFile);

    // A changed file is read again: its records are the ones found.
    writeIndexFile(path, indexOf({recordNamed("SHORT", 11), recordNamed("NEW", 12)}), 30);
    graphicIndexFile = openGraphicIndex(path.toStdU16String());
    ASSERT_NE(graphicIndexFile, nullptr);
    findGraphic("SHORT");
    EXPECT_EQ(indexRecord.dataOffset, 11);
    findGraphic("NEW");
    EXPECT_EQ(indexRecord.dataOffset, 12);
    EXPECT_THROW(findGraphic("A"), part_not_found);

    // A file written just now is read at every layout until it settles.
    writeIndexFile(path, indexOf({recordNamed("FRESH", 13)}), 0);
    graphicIndexFile = openGraphicIndex(path.toStdU16String());
    findGraphic("FRESH");
    writeIndexFile(path, indexOf({recordNamed("FRESH", 14)}), 0);
    graphicIndexFile = openGraphicIndex(path.toStdU16String());
    findGraphic("FRESH");
    EXPECT_EQ(indexRecord.dataOffset, 14);

    // A missing file opens nothing.
    QFile::remove(path);
    EXPECT_EQ(openGraphicIndex(path.toStdU16String()), nullptr);
    graphicIndexFile = nullptr;
}

TEST_F(GraphicIndex, LookingUpWithoutAnOpenIndexIsALogicError)
{
    graphicIndexFile = nullptr;
    EXPECT_THROW(findGraphic("A"), std::logic_error);
}

TEST_F(GraphicIndex, FileHolderOpensUtf16PathsAndLeavesNullForMissingFiles)
{
    const QString path = folder() + QStringLiteral("/Grafik-\u00e4\u20ac.idx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    {
        utils::File holder(path.toStdU16String(), u"rb");
        ASSERT_NE(holder.stream, nullptr);
        EXPECT_EQ(std::fgetc(holder.stream), 'x');
    }
    utils::File missing((folder() + QStringLiteral("/none.idx")).toStdU16String(), u"rb");
    EXPECT_EQ(missing.stream, nullptr);
    // A lone surrogate can name no file.
    utils::File broken(std::u16string(u"/tmp/a") + char16_t(0xD800), u"rb");
    EXPECT_EQ(broken.stream, nullptr);

    // Reopening through the holder closes the stream it held.
    utils::File holder(path.toStdU16String(), u"rb");
    ASSERT_NE(holder.stream, nullptr);
    openWideFile(holder, (folder() + QStringLiteral("/none.idx")).toStdU16String(), u"rb");
    EXPECT_EQ(holder.stream, nullptr);
}

} // namespace
