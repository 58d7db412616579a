// The library's entry called through its C symbol in the built libDraw.so:
// the graphic folder, missing graphic files, the reuse of a layout while the
// input is unchanged, measuring without a device context, invalid type
// numbers and message buffers of every size.

#include "DrawEntryFixture.h"

#include "platform/gdi/RecordingDeviceContext.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

using namespace zapra::test;

namespace {

// The six digits match the start of the type code 62012000 that SetUp gives the part. The value
// -20 occurs once in the source, so patchGraphicData can find it by its bytes.
constexpr const char *onePicture = R"(
graphic 620120
  insertY 100
  heightStep 100
  line -20 0 20 0
end
)";

class DrawEntry : public GraphicDatabaseFixture
{
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test calls a null entry
    // pointer.
    void SetUp() override
    {
        GraphicDatabaseFixture::SetUp();
        ASSERT_NE(library.entry, nullptr) << dlerror();
        call.view = makeView(folder().toStdU16String());
        call.parts = makeParts({{u"62012000", u"0000", u"01"}});
    }

    // Left out of SetUp because some tests need a folder without a database. A failed ASSERT here
    // returns from this helper alone; the calling test goes on.
    void compilePictures()
    {
        const ProcessResult result = compile(onePicture);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    }

    bool removeFile(const char *name) { return QFile::remove(folder() + QLatin1Char('/') + QLatin1String(name)); }

    // A null scale asks for a drawing on the recording device context. Tests that go without that
    // context use callEntry directly.
    std::int32_t draw(double *scale = nullptr) { return callEntry(library.entry, call, &dc, scale); }

    DrawLibrary library;
    DrawCall call;
};

TEST_F(DrawEntry, ABlankFolderIsNotSet)
{
    // No pictures are compiled here, so the message also shows that the folder is checked before
    // its files are looked for.
    for (const std::u16string blank : {u"", u"   ", u"\t  "}) {
        call.view = makeView(blank);
        EXPECT_EQ(draw(), 1);
        EXPECT_EQ(call.messageText(), u"Path not set!");
    }
}

TEST_F(DrawEntry, MissingGraphicFiles)
{
    EXPECT_EQ(draw(), 1) << "an empty folder";
    EXPECT_EQ(call.messageText(), u"graphic database not found!");

    compilePictures();
    ASSERT_TRUE(removeFile("graphic.dat"));
    // The second call expects the same text as the first, so the buffer is cleared; a message left
    // over would otherwise pass the check.
    call.message.assign(call.message.size(), u'\0');
    EXPECT_EQ(draw(), 1) << "graphic.idx alone";
    EXPECT_EQ(call.messageText(), u"graphic database not found!");
}

TEST_F(DrawEntry, AFolderWithOrWithoutItsFinalSeparator)
{
    compilePictures();
    for (const QString &suffix : {QStringLiteral("/"), QStringLiteral("\\"), QString()}) {
        call.view = makeView((folder() + suffix).toStdU16String());
        EXPECT_EQ(draw(), 0) << suffix.toStdString() << " " << std::string(call.messageText().begin(), call.messageText().end());
    }
}

TEST_F(DrawEntry, AnUnchangedInputReusesTheLayoutAndAChangedPartLaysOutAgain)
{
    compilePictures();
    ASSERT_EQ(draw(), 0);
    // Without graphic.idx only a new layout can fail.
    ASSERT_TRUE(removeFile("graphic.idx"));
    // Success here proves reuse, since the file that a new layout needs is gone.
    EXPECT_EQ(draw(), 0) << "identical input";
    call.view.Angle = 90;
    call.view.Zoom = 2.0F;
    call.view.PanX = 100;
    call.view.Window.Right = 600.0F;
    call.view.BackgroundColor = 0x00FF00;
    EXPECT_EQ(draw(), 0) << "only the view changed";

    // 62012000 becomes 62112000, which is a different part and so needs a new layout.
    call.parts.Items[0].TypeCode[2] = u'1';
    EXPECT_EQ(draw(), 1) << "a changed part code";
    EXPECT_EQ(call.messageText(), u"graphic database not found!");
    // The input is again the one that was laid out at first, yet the call fails: the failed
    // attempt has also displaced the earlier layout.
    call.parts.Items[0].TypeCode[2] = u'0';
    EXPECT_EQ(draw(), 1) << "the failed layout is not kept";
}

TEST_F(DrawEntry, AMissingGraphicDataFileKeepsTheLayout)
{
    compilePictures();
    ASSERT_EQ(draw(), 0);
    // The bytes are kept so that the same data can be put back after the failing call.
    const QByteArray data = readAll(folder() + QStringLiteral("/graphic.dat"));
    ASSERT_TRUE(removeFile("graphic.dat"));
    EXPECT_EQ(draw(), 1);
    EXPECT_EQ(call.messageText(), u"graphic database not found!");
    // With the index gone as well, the last draw can succeed only if the layout survived the
    // failed call.
    ASSERT_TRUE(removeFile("graphic.idx"));
    QFile file(folder() + QStringLiteral("/graphic.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    // Closing flushes the data before the library opens the file.
    file.close();
    EXPECT_EQ(draw(), 0) << "no new layout, so graphic.idx is not needed";
}

/// Writes `value` over the first double `was` in graphic.dat, in place:
/// the same file, the same size.
void patchGraphicData(const QString &path, double was, double value)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    // The search is for the eight bytes of the double as they lie in memory. The value must match
    // exactly; -1 means that it is not there.
    const int at = bytes.indexOf(QByteArray(reinterpret_cast<const char *>(&was), sizeof was));
    ASSERT_GE(at, 0);
    // readAll left the position at the end, where a write would append and change the size.
    ASSERT_TRUE(file.seek(at));
    ASSERT_EQ(file.write(reinterpret_cast<const char *>(&value), sizeof value), static_cast<qint64>(sizeof value));
}

/// Sets graphic.dat's modification time an hour back (its change time
/// becomes now).
void backdateGraphicData(const QString &path)
{
    timespec now{};
    ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &now), 0);
    // The first entry is the access time and the second the modification time. The change time
    // cannot be set this way; the system stamps it with the present.
    const timespec times[2] = {{now.tv_sec - 3600, 0}, {now.tv_sec - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.toStdString().c_str(), times, 0), 0);
}

TEST_F(DrawEntry, AGraphicDataFileChangedInPlaceIsReadAgain)
{
    // The library keeps graphic.dat in memory between calls: a file
    // changed in place, fresh or long settled, is drawn as it now is.
    compilePictures();
    const QString path = folder() + QStringLiteral("/graphic.dat");
    const auto drawing = [&] {
        // Without clearing, the recordings would pile up and two equal drawings would compare as
        // different.
        dc.clear();
        EXPECT_EQ(draw(), 0);
        return dc.descriptions();
    };
    const std::vector<std::string> original = drawing();
    // The size stays the same, and a write this soon can fall into the same clock tick as the one
    // before, so neither size nor time need give the change away.
    patchGraphicData(path, -20.0, -30.0);
    const std::vector<std::string> longer = drawing();
    EXPECT_NE(longer, original) << "changed right after it was written";

    backdateGraphicData(path);
    EXPECT_EQ(drawing(), longer) << "settled: read and kept";
    patchGraphicData(path, -30.0, -20.0);
    // Size and modification time now look much as they did before the patch; the change time is
    // what still tells the two states apart.
    backdateGraphicData(path);
    EXPECT_EQ(drawing(), original) << "changed after it had settled, its modification time put back";
    patchGraphicData(path, -20.0, -30.0);
    EXPECT_EQ(drawing(), longer) << "changed after it had settled";
}

TEST_F(DrawEntry, ATypeCodeThatIsNoNumber)
{
    compilePictures();
    // The first part is valid; one bad code among the parts fails the whole call.
    call.parts = makeParts({{u"62012000"}, {u"A1000000"}});
    EXPECT_EQ(draw(), 1);
    EXPECT_EQ(call.messageText(), u"draw.dll: Invalid type number!");
}

TEST_F(DrawEntry, MeasuringNeedsNoDeviceContextDrawingDoes)
{
    compilePictures();
    // A scale of zero on entry asks for measuring, and the result is written back into it.
    double scale = 0.0;
    call.message[0] = u'x';
    EXPECT_EQ(callEntry(library.entry, call, nullptr, &scale), 0);
    EXPECT_EQ(call.message[0], u'x') << "the buffer is untouched on success";
    EXPECT_GT(scale, 0.0);
    EXPECT_EQ(callEntry(library.entry, call, nullptr, nullptr), 1);
    EXPECT_FALSE(call.messageText().empty());
    // A scale that is already set asks for a drawing at that scale, so the missing device context
    // is an error again.
    double given = 0.5;
    EXPECT_EQ(callEntry(library.entry, call, nullptr, &given), 1);
}

TEST_F(DrawEntry, MessageBuffersOfEverySize)
{
    // "graphic database not found!": 27 characters, 56 bytes with its NUL.
    const std::u16string full = u"graphic database not found!";
    // This text has 20 characters and takes 42 bytes with its NUL. Sizes 42 to 55 therefore get it
    // in place of the full message, sizes 2 to 41 have room for an empty string, and below 2
    // nothing is written.
    const std::u16string small = u"Msg Buffer too small";
    const struct
    {
        std::int32_t size;
        std::u16string expected;
        bool written;
    } cases[] = {
        {64, full, true}, {56, full, true}, {55, small, true}, {54, small, true}, {43, small, true},
        {42, small, true}, {41, u"", true}, {40, u"", true},  {2, u"", true},    {1, u"", false},
        {0, u"", false},  {-2, u"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        unsigned char buffer[80];
        // The buffer is larger than the largest size passed, and the fill pattern shows a write
        // past the given size.
        std::memset(buffer, 0xAB, sizeof buffer);
        auto *message = reinterpret_cast<char16_t *>(buffer);
        EXPECT_EQ(library.entry(&dc, &call.rods, call.dimensions, call.view, &call.parts, nullptr, message, c.size,
                                nullptr),
                  1);
        // Two bytes for each character and for the NUL: 42 for the short text, 2 for an empty one,
        // 0 when nothing may be written.
        const std::size_t touched = c.written ? 2 * (c.expected.size() + 1) : 0;
        if (c.written) {
            EXPECT_EQ(std::u16string(message), c.expected);
        }
        for (std::size_t i = touched; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], 0xAB) << "byte " << i << " written";
        // Negative sizes count as zero here, so for -2 not one byte may be touched.
        ASSERT_LE(static_cast<std::int32_t>(touched), std::max(c.size, 0));
    }
    EXPECT_EQ(library.entry(&dc, &call.rods, call.dimensions, call.view, &call.parts, nullptr, nullptr, 64, nullptr),
              1)
        << "no buffer";
}

TEST_F(DrawEntry, TheCallersRecordsAreNotWritten)
{
    compilePictures();
    // Two unusual records, one with NULs as its type code and one with nines, which the call must
    // accept without changing them in the caller's memory.
    std::memset(call.parts.Items[5].TypeCode, 0, sizeof call.parts.Items[5].TypeCode);
    call.parts.Items[29] = {};
    for (char16_t &c : call.parts.Items[29].TypeCode)
        c = u'9';
    // Copies taken before the call, compared byte by byte afterwards.
    const TUebergabe1 parts = call.parts;
    const TUebergabe4 rods = call.rods;
    EXPECT_EQ(draw(), 0);
    EXPECT_EQ(std::memcmp(&parts, &call.parts, sizeof parts), 0);
    EXPECT_EQ(std::memcmp(&rods, &call.rods, sizeof rods), 0);
}

} // namespace
