// The graphic database compiler, run as the build runs it: the bytes it
// writes (read back by offset, independently of the record declaration),
// its refusals with file and line, and that a failed run leaves the files
// it would replace untouched.

#include "GraphicDatabaseFixture.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds access to the files that compile() leaves in the fixture's folder, as raw bytes.
class GraphicCompiler : public zapra::test::GraphicDatabaseFixture
{
protected:
    QByteArray file(const char *name) const { return zapra::test::readAll(folder() + QLatin1Char('/') + name); }
};

// Joins two bytes, low one first: 9A FF gives 0xFF9A, which is −102. The casts to an unsigned type
// matter where char is signed, since a byte from 0x80 up would otherwise extend its sign over the
// high byte.
std::int16_t int16At(const QByteArray &bytes, qsizetype at)
{
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

// Starts at the highest byte and shifts the lower ones in behind it: 2E 00 00 00 gives 46. The
// value is built unsigned so that no shift touches a sign bit.
std::int32_t int32At(const QByteArray &bytes, qsizetype at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return static_cast<std::int32_t>(value);
}

double doubleAt(const QByteArray &bytes, qsizetype at)
{
    QDataStream in(bytes.mid(at, 8));
    // QDataStream reads big-endian unless told otherwise.
    in.setByteOrder(QDataStream::LittleEndian);
    double value = 0;
    in >> value;
    return value;
}

TEST_F(GraphicCompiler, IndexFieldsLandAtTheirOffsets)
{
    struct Field
    {
        const char *name;
        qsizetype offset;
        std::int16_t value;
    };
    // The values all differ, so two swapped fields cannot pass, and they include negative numbers
    // and both limits of 16 bits. The offsets skip 148 and 170; the zero check at the end covers
    // those gaps.
    const std::vector<Field> fields = {
        {"markY", 144, 101},     {"levelStep", 146, -102}, {"dimensionX", 150, 103}, {"markX", 152, 104},
        {"auxWidth", 154, 105},  {"insertX", 156, -106},   {"insertY", 158, 107},    {"auxLength", 160, 108},
        {"heightStep", 162, 109}, {"auxX", 164, 110},      {"markYExtra", 166, 111}, {"guideX", 168, 32767},
        {"bodyWidth", 172, -32768}, {"weldSize", 174, 114}, {"nutY1", 176, 115},     {"nutY2", 178, 116},
    };
    // A graphic ahead of the tested one gives the tested record a stream offset other than zero
    // and a place that is not the start of the index.
    std::string source = "graphic FIRST\nline 0 0 1 1\nend\ngraphic 6101205X\n";
    for (const Field &f : fields)
        source += std::string("  ") + f.name + " " + std::to_string(f.value) + "\n";
    source += "end\n";
    const auto result = compile(source);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    const QByteArray index = file("graphic.idx");
    ASSERT_EQ(index.size(), 2 * 188);
    const QByteArray record = index.mid(188);
    // The stream of FIRST takes 46 bytes: a 4-byte code, 38 bytes for its line and the 4-byte end
    // code.
    EXPECT_EQ(int32At(record, 4), 4 + 38 + 4); // after the first stream
    // The ninth byte checks the zero that follows the eight characters of the name.
    EXPECT_EQ(record.mid(16, 9), QByteArray("6101205X\0", 9));
    for (const Field &f : fields)
        EXPECT_EQ(int16At(record, f.offset), f.value) << f.name;
    // Everything else is zero.
    QByteArray rest = record;
    // Blanks what was checked above, the stream offset, the name and the fields, so that any stray
    // byte elsewhere in the 188 shows up in the comparison.
    rest.replace(4, 4, QByteArray(4, '\0'));
    rest.replace(16, 8, QByteArray(8, '\0'));
    for (const Field &f : fields)
        rest.replace(f.offset, 2, QByteArray(2, '\0'));
    EXPECT_EQ(rest, QByteArray(188, '\0'));
    EXPECT_EQ(int32At(index, 4), 0);
}

TEST_F(GraphicCompiler, ElementsAreWrittenLittleEndianWithTheirEndCode)
{
    const auto result = compile("graphic P\n"
                                "line 1.5 -2 3e2 4 class=7 style=2 mode=8\n"
                                "text -7.25 8 \"M20\" units=metric centred\n"
                                "fill open fill=255 outline=-1\n"
                                "shift 2\n"
                                "end\n");
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QByteArray data = file("graphic.dat");
    // Each element is a 4-byte code followed by its body, and the stream closes with a 4-byte end
    // code: 42 + 98 + 28 + 6 + 4 = 178 bytes.
    ASSERT_EQ(data.size(), (4 + 38) + (4 + 94) + (4 + 24) + (4 + 2) + 4);

    EXPECT_EQ(int16At(data, 0), 202);
    // The body of a line starts at 4 with four doubles of 8 bytes, which puts class, style and
    // mode at 36, 38 and 40 and the next element at 42.
    EXPECT_EQ(doubleAt(data, 4), 1.5);
    EXPECT_EQ(doubleAt(data, 12), -2.0);
    EXPECT_EQ(doubleAt(data, 20), 300.0);
    EXPECT_EQ(doubleAt(data, 28), 4.0);
    EXPECT_EQ(int16At(data, 36), 7);
    EXPECT_EQ(int16At(data, 38), 2);
    EXPECT_EQ(int16At(data, 40), 8);

    const qsizetype text = 42;
    EXPECT_EQ(int16At(data, text), 208);
    // The text fills a fixed 32 bytes, padded with zeros, so the coordinates behind it stay in
    // place whatever its length.
    EXPECT_EQ(data.mid(text + 4, 32), QByteArray("M20").leftJustified(32, '\0'));
    EXPECT_EQ(doubleAt(data, text + 4 + 32), -7.25);
    EXPECT_EQ(doubleAt(data, text + 4 + 40), 8.0);
    EXPECT_EQ(int16At(data, text + 4 + 50), 1);
    EXPECT_EQ(doubleAt(data, text + 4 + 60), 1.0);

    const qsizetype fill = text + 98;
    EXPECT_EQ(int16At(data, fill), 210);
    EXPECT_EQ(int16At(data, fill + 4 + 18), 255);
    EXPECT_EQ(int16At(data, fill + 4 + 20), -1);
    EXPECT_EQ(int16At(data, fill + 4 + 22), 1);

    const qsizetype shift = fill + 28;
    EXPECT_EQ(int16At(data, shift), 212);
    EXPECT_EQ(int16At(data, shift + 4), 2);
    // The end code is 0xD3, or 211. The length is passed explicitly because a plain C string would
    // stop at its first zero byte.
    EXPECT_EQ(data.right(4), QByteArray("\xd3\x00\x00\x00", 4));
}

TEST_F(GraphicCompiler, RefusesFaultySourcesWithFileAndLine)
{
    struct Case
    {
        std::string source;
        std::string message;
    };
    const std::vector<Case> cases = {
        // Names that begin with the number of a fixed symbol would be drawn
        // as that symbol.
        {"graphic 444444\nend\n", ":1: graphic name '444444' begins with 444444, the number of a fixed symbol"},
        {"graphic 570000-1\nend\n", ":1: graphic name '570000-1' begins with 570000"},
        {"\ngraphic +290000B\nend\n", ":2: graphic name '+290000B' begins with 290000"},
        {"graphic A\nend\ngraphic A\nend\n", ":3: graphic 'A' is already defined at "},
        {"graphic ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456\nend\n", ":1: graphic name 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456' is longer than 32"},
        {"graphic A B\nend\n", ":1: graphic needs one name"},
        {"graphic A\nfoo 1\nend\n", ":2: unknown keyword 'foo'"},
        {"graphic A\n  line 1 2 3\nend\n", ":2: line needs x1 y1 x2 y2"},
        {"graphic A\nline 1 2 3 x\nend\n", ":2: not a number: 'x'"},
        {"graphic A\nline 1 2 3 nan\nend\n", ":2: not a number: 'nan'"},
        {"graphic A\nline 0 0 1 1 colour=3\nend\n", ":2: unknown option 'colour' of line"},
        {"graphic A\nline 0 0 1 1 class=70000\nend\n", ":2: not a whole number from -32768 to 32767: '70000'"},
        {"graphic A\nheightStep 1.5\nend\n", ":2: not a whole number"},
        {"graphic A\nheightStep 1\nheightStep 2\nend\n", ":3: heightStep is given twice"},
        {"graphic A\ntext 0 0 \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456\"\nend\n", ":2: text \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456\" is longer than 32"},
        {"graphic A\ntext 0 0 \"\xe4\xb8\xad\"\nend\n", ":2: character outside Windows-1252"},
        {"graphic A\ntext 0 0 \"open\nend\n", ":2: text without its closing quote"},
        {"graphic A\ntext 0 0 \"x\" units=km\nend\n", ":2: units are both, metric or imperial, not 'km'"},
        {"graphic A\ntext 0 0 x\nend\n", ":2: text needs x y \"text\""},
        {"graphic A\nfill paint\nend\n", ":2: fill needs open, switch or close"},
        {"graphic A\nshift\nend\n", ":2: shift needs its kind"},
        {"graphic A\nend 1\n", ":2: end takes nothing"},
        {"graphic A\n", ":1: graphic 'A' (line 1) has no end"},
        {"graphic A\ngraphic B\nend\n", ":2: graphic 'A' (line 1) has no end"},
        {"line 0 0 1 1\n", ":1: 'line' outside a graphic block"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        const auto result = compile(c.source);
        EXPECT_EQ(result.exitCode, 1);
        // Compared as a part of the output, so the folder before the file name does not matter,
        // and a message may stop before a part that varies, as after `already defined at `.
        EXPECT_TRUE(result.err.contains(QStringLiteral("source.graphic") + QString::fromStdString(c.message)))
            << result.err.toStdString();
    }
}

TEST_F(GraphicCompiler, AFailedRunLeavesTheFilesAsTheyWere)
{
    ASSERT_EQ(compile("graphic A\nline 0 0 1 1\nend\n").exitCode, 0);
    const QByteArray index = file("graphic.idx");
    const QByteArray data = file("graphic.dat");
    ASSERT_EQ(index.size(), 188);

    // The first graphic is valid and the fault comes only in the second, so the run must not have
    // replaced anything by the time it fails.
    EXPECT_EQ(compile("graphic B\nend\ngraphic 300000\nend\n").exitCode, 1);
    EXPECT_EQ(file("graphic.idx"), index);
    EXPECT_EQ(file("graphic.dat"), data);
    // No half-written `.new` file may stay behind either.
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.new")}, QDir::Files), QStringList());
}

TEST_F(GraphicCompiler, CommandLine)
{
    const QString compiler = zapra::test::graphicCompilerPath();
    // A wrong command line gives exit code 2, whereas a source that is refused or cannot be read
    // gives 1, so a build can tell the two apart.
    EXPECT_EQ(zapra::test::runProcess(compiler, {}).exitCode, 2);
    EXPECT_EQ(zapra::test::runProcess(compiler, {QStringLiteral("--output")}).exitCode, 2);
    EXPECT_EQ(zapra::test::runProcess(compiler, {QStringLiteral("--quiet"), QStringLiteral("--output"), folder()}).exitCode, 2);
    const auto missing =
        zapra::test::runProcess(compiler, {QStringLiteral("--output"), folder(), folder() + QStringLiteral("/none.graphic")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.graphic: cannot be read"))) << missing.err.toStdString();

    // A byte order mark before the first line is no keyword.
    const auto marked = compile("\xEF\xBB\xBFgraphic A\nend\n");
    EXPECT_EQ(marked.exitCode, 0) << marked.err.toStdString();

    // No sources: an empty database.
    EXPECT_EQ(zapra::test::runProcess(compiler, {QStringLiteral("--output"), folder()}).exitCode, 0);
    // No graphics means no records, so the index has no bytes at all; the data file must exist
    // even so.
    EXPECT_TRUE(file("graphic.idx").isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("/graphic.dat")));
}

} // namespace
