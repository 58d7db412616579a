// Pictures compiled from sources and drawn from graphic.dat: each element
// must give exactly the primitive calls written out directly; the rules for
// dimension lines, left-out elements, origin shifts and texts; and damaged
// streams end with an error.

#include "GraphicDatabaseFixture.h"

#include "draw/DrawState.h"
#include "draw/FilledFigures.h"
#include "draw/GraphicElementStream.h"
#include "draw/TextPrimitives.h"
#include "draw/WorldPrimitives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace zapra::draw;
using Strings = std::vector<std::string>;

namespace {

/// Where the tests put the picture: not at the origin, at streamScale 2.
constexpr double itemX = 100;
constexpr double itemY = 50;
constexpr double streamScale = 2;

class GraphicElementStream : public zapra::test::GraphicDatabaseFixture
{
protected:
    void SetUp() override
    {
        GraphicDatabaseFixture::SetUp();
        drawScale = streamScale;
    }

    /// Compiles one picture "P" of these elements and draws it from the
    /// draw list; the recorded calls.
    Strings drawn(const std::string &elements)
    {
        compileAndOpen("graphic P\n" + elements + "\nend\n");
        return drawnFromList();
    }

    Strings drawnFromList()
    {
        putPicture(0, "P", itemX, itemY);
        runningExtents = Extents_t{};
        dc.clear();
        drawDrawListItem(0);
        m_drawnExtents = runningExtents;
        return zapra::test::callsWithTools(dc);
    }

    /// The calls of the same primitives made directly at the picture's
    /// insertion point, on a context of their own.
    Strings expected(const std::function<void()> &calls)
    {
        zapra::gdi::RecordingDeviceContext direct;
        zapra::test::setUpDrawState(direct);
        drawScale = streamScale;
        drawOriginX = itemX * streamScale;
        drawOriginY = itemY * streamScale;
        calls();
        m_expectedExtents = runningExtents;
        zapra::test::tearDownDrawState();
        zapra::test::setUpDrawState(dc);
        drawScale = streamScale;
        return zapra::test::callsWithTools(direct);
    }

    void expectSameExtents()
    {
        EXPECT_DOUBLE_EQ(m_drawnExtents.minX, m_expectedExtents.minX);
        EXPECT_DOUBLE_EQ(m_drawnExtents.maxX, m_expectedExtents.maxX);
        EXPECT_DOUBLE_EQ(m_drawnExtents.minY, m_expectedExtents.minY);
        EXPECT_DOUBLE_EQ(m_drawnExtents.maxY, m_expectedExtents.maxY);
    }

    /// graphic.dat of the last compile.
    QByteArray dataBytes() const { return zapra::test::readAll(folder() + QStringLiteral("/graphic.dat")); }
    QByteArray indexBytes() const { return zapra::test::readAll(folder() + QStringLiteral("/graphic.idx")); }

    Extents_t m_drawnExtents;
    Extents_t m_expectedExtents;
};

struct ElementCase
{
    const char *source;
    char16_t unitCode;
    std::function<void()> calls;
};

TEST_F(GraphicElementStream, EachElementDrawsItsPrimitive)
{
    const std::vector<ElementCase> cases = {
        {"line 10 20 30 40", u'M', [] { drawLine(10, 20, 30, 40, 15, 0, 0); }},
        {"line 10 20 30 40 class=7 style=1 mode=1", u'M', [] { drawLine(10, 20, 30, 40, 7, 1, 1); }},
        {"line -5 0 5 60 mode=3 style=3", u'M', [] { drawLine(-5, 0, 5, 60, 15, 3, 3); }},
        {"line 0 0 0 50 mode=8 class=7", u'M', [] { drawDimensionLine(0, 0, 0, 50, 7, 0, 8); }},
        {"rectangle 30 40 10 20 class=0 mode=2", u'M', [] { drawRectangle(30, 40, 10, 20, 0, 0, 2); }},
        {"ellipse 5 6 30 120 40 20 mirror", u'M', [] { drawEllipseArc(5, 6, 30, 120, 40, 20, 15, 0, 5); }},
        {"ellipse 5 6 30 120 40 20 style=2", u'M', [] { drawEllipseArc(5, 6, 30, 120, 40, 20, 15, 2, 0); }},
        {"circle 5 50 12.7 mode=1", u'M', [] { drawCircle(5, 50, 12.7, 15, 0, 1); }},
        {"arc 0 10 0 90 25 class=7 mode=3", u'M', [] { drawEllipseArc(0, 10, 0, 90, 25, 25, 7, 0, 3); }},
        {"text 12 30 \"M20\" units=metric centred", u'M', [] { drawTextMetric(12, 30, 1, 1.0, u"M20"); }},
        {"text 12 30 \"350\"", u'M', [] { drawTextMetric(12, 30, 0, 0.0, u"350"); }},
        {"text 12 30 \"350\"", u'I', [] { drawTextImperial(12, 30, 0, 0.0, u"350"); }},
        {"text 12 30 \"350\" units=metric", u'i', [] {}},
        {"text 12 30 \"5/8\\\"\" units=imperial", u'i', [] { drawTextImperial(12, 30, 2, 0.0, u"5/8\""); }},
        {"text 0 0 \"\xc3\x98 \xe2\x82\xac\"", u'M', [] { drawTextMetric(0, 0, 0, 0.0, u"\u00d8 \u20ac"); }},
        {"fill open fill=255 outline=7\nrectangle 0 0 20 20\nfill switch\ncircle 10 10 5\nfill close", u'M',
         [] {
             fillFigure(255, 7, 1);
             drawRectangle(0, 0, 20, 20, 15, 0, 0);
             fillFigure(15, 15, 2);
             drawCircle(10, 10, 5, 15, 0, 0);
             fillFigure(15, 15, 3);
         }},
    };
    for (const ElementCase &c : cases) {
        SCOPED_TRACE(c.source);
        graphicsRecordFields.UnitCode = c.unitCode;
        const Strings actual = drawn(c.source);
        EXPECT_EQ(actual, expected(c.calls));
        expectSameExtents();
    }
}

TEST_F(GraphicElementStream, OriginShiftsMoveByTheReferencePoint)
{
    referencePoint = {3, 40};
    const std::vector<ElementCase> cases = {
        // Kind 1 moves every later element; a reference line moves only its
        // second point.
        {"shift 1\nline 0 0 0 100\ncircle 0 10 5\nrefline 0 0 10 100", u'M',
         [] {
             drawLine(-3, -40, -3, 60, 15, 0, 0);
             drawCircle(-3, -30, 5, 15, 0, 0);
             drawLine(0, 0, 7, 60, 15, 0, 0);
         }},
        // Kind 2 negates the reference point's y.
        {"shift 2\nline 0 0 0 100\nrefline 0 0 10 100", u'M',
         [] {
             drawLine(-3, 40, -3, 140, 15, 0, 0);
             drawLine(0, 0, 7, 140, 15, 0, 0);
         }},
        // No shift: a reference line still moves by the reference point.
        {"shift 0\nline 0 0 0 100\nrefline 0 0 10 100", u'M',
         [] {
             drawLine(0, 0, 0, 100, 15, 0, 0);
             drawLine(0, 0, 7, 60, 15, 0, 0);
         }},
        {"shift 7\nrefline 0 0 10 100 mode=1", u'M', [] { drawLine(0, 0, 7, 60, 15, 0, 1); }},
        // Mode 3 moves only the y.
        {"shift 1\nrefline 0 0 10 100 mode=3", u'M', [] { drawLine(0, 0, 10, 60, 15, 0, 3); }},
        {"shift 1\nshift 0\nline 0 0 0 100", u'M', [] { drawLine(0, 0, 0, 100, 15, 0, 0); }},
    };
    for (const ElementCase &c : cases) {
        SCOPED_TRACE(c.source);
        const Strings actual = drawn(c.source);
        EXPECT_EQ(actual, expected(c.calls));
    }
}

TEST_F(GraphicElementStream, AShiftEndsWithItsPicture)
{
    referencePoint = {0, 40};
    compileAndOpen("graphic S\nshift 1\nline 0 0 0 100\nend\ngraphic P\nline 0 0 0 100\nend\n");
    putPicture(0, "S", 0, 0);
    putPicture(1, "P", 0, 0);
    drawScale = 1;
    drawDrawListItem(0);
    drawDrawListItem(1);
    const auto lines = dc.callsOf(zapra::gdi::RecordedCall::Kind::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].describe(), "LineTo 0,-40 0,60");
    EXPECT_EQ(lines[1].describe(), "LineTo 0,0 0,100");
}

TEST_F(GraphicElementStream, TextAfterAHiddenDimensionLineIsHiddenToo)
{
    struct Case
    {
        const char *source;
        std::uint8_t showDimensions;
        std::function<void()> calls;
    };
    const std::vector<Case> cases = {
        {"line 0 0 0 50 mode=8\ntext 5 25 \"50\"\ntext 5 40 \"B\"", 0,
         [] { drawTextMetric(5, 40, 0, 0.0, u"B"); }},
        {"line 0 0 0 50 mode=8\ntext 5 25 \"50\"\ntext 5 40 \"B\"", 1,
         [] {
             drawDimensionLine(0, 0, 0, 50, 15, 0, 8);
             drawTextMetric(5, 25, 0, 0.0, u"50");
             drawTextMetric(5, 40, 0, 0.0, u"B");
         }},
        // Any element between clears the flag.
        {"line 0 0 0 50 mode=8\nrectangle 0 0 5 5\ntext 5 25 \"50\"", 0,
         [] {
             drawRectangle(0, 0, 5, 5, 15, 0, 0);
             drawTextMetric(5, 25, 0, 0.0, u"50");
         }},
        {"line 0 0 0 50 mode=8\nshift 0\ntext 5 25 \"50\"", 0, [] { drawTextMetric(5, 25, 0, 0.0, u"50"); }},
        // A dimension line left out for its negative style hides no text.
        {"line 0 0 0 50 mode=8 style=-1\ntext 5 25 \"50\"", 0, [] { drawTextMetric(5, 25, 0, 0.0, u"50"); }},
        // Two hidden dimension lines in a row hide the one text after them.
        {"line 0 0 0 50 mode=8\nline 0 0 0 60 mode=8\ntext 5 25 \"50\"\ntext 5 30 \"60\"", 0,
         [] { drawTextMetric(5, 30, 0, 0.0, u"60"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        graphicsRecordFields.ShowDimensions = c.showDimensions;
        const Strings actual = drawn(c.source);
        EXPECT_EQ(actual, expected(c.calls));
    }
}

TEST_F(GraphicElementStream, ANegativeLineStyleLeavesTheElementOut)
{
    for (const char *element : {"line 0 0 10 10 style=-1", "line 0 0 10 10 style=-2 mode=1", "rectangle 0 0 10 10 style=-1",
                                "ellipse 0 0 0 90 10 5 style=-1", "circle 0 0 10 style=-1", "arc 0 0 0 90 10 style=-1",
                                "refline 0 0 10 10 style=-1"}) {
        SCOPED_TRACE(element);
        const Strings actual = drawn(std::string(element) + "\ncircle 1 2 3");
        EXPECT_EQ(actual, expected([] { drawCircle(1, 2, 3, 15, 0, 0); }));
        expectSameExtents();
    }
}

TEST_F(GraphicElementStream, TextFieldsAreReadAsTheyLieInTheFile)
{
    // All 32 bytes used, no NUL: the text is those 32 characters.
    const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    const Strings actual = drawn("text 1 2 \"" + full + "\"");
    EXPECT_EQ(actual, expected([&] { drawTextMetric(1, 2, 0, 0.0, std::u16string(full.begin(), full.end())); }));

    // A unit selector above 2 counts as 0: drawn on imperial drawings, with
    // a millimetre number written in inches.
    compileAndOpen("graphic P\ntext 1 2 \"25\" units=metric\nend\n");
    QByteArray data = dataBytes();
    data[4 + 50] = 5;
    openBytes(indexBytes(), data);
    graphicsRecordFields.UnitCode = u'I';
    const Strings imperial = drawnFromList();
    EXPECT_EQ(imperial, expected([] { drawTextImperial(1, 2, 0, 0.0, u"25"); }));
    ASSERT_EQ(dc.callsOf(zapra::gdi::RecordedCall::Kind::TextOut).size(), 1u);
    EXPECT_EQ(dc.callsOf(zapra::gdi::RecordedCall::Kind::TextOut)[0].text, u"0.984");
}

TEST_F(GraphicElementStream, CodesWithoutABodyAreSkipped)
{
    // 207, 209 and unknown codes are a bare header; the next four bytes are
    // the next header.
    compileAndOpen("graphic P\nline 1 2 3 4\nend\n");
    const QByteArray line = dataBytes().left(4 + 38);
    QByteArray data;
    for (int code : {300, 207, -5, 209}) {
        data.append(static_cast<char>(code & 0xFF));
        data.append(static_cast<char>((code >> 8) & 0xFF));
        data.append("\x7f\x7f", 2); // the reserved half of the header is not read
    }
    data.append(line);
    data.append("\xd3\x00\x00\x00", 4);
    openBytes(indexBytes(), data);
    const Strings actual = drawnFromList();
    EXPECT_EQ(actual, expected([] { drawLine(1, 2, 3, 4, 15, 0, 0); }));
}

TEST_F(GraphicElementStream, AStreamThatEndsBeforeItsEndCodeIsAnError)
{
    compileAndOpen("graphic P\nline 1 2 3 4\nfill open\nrectangle 0 0 9 9\nline 5 6 7 8\nend\n");
    const QByteArray whole = dataBytes();
    const std::size_t openFigures = regionStack.size();
    struct Case
    {
        const char *what;
        QByteArray data;
    };
    const std::vector<Case> cases = {
        {"no end code", whole.left(whole.size() - 4)},
        {"end inside a body", whole.left(whole.size() - 10)},
        {"end inside a header", whole.left(whole.size() - 4 - 42 + 2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        openBytes(indexBytes(), c.data);
        try {
            drawnFromList();
            ADD_FAILURE() << "no error";
        } catch (const graphic_data_error &error) {
            EXPECT_NE(std::string(error.what()).find("P: graphic data at offset 0 ends without its end code"),
                      std::string::npos)
                << error.what();
        }
        // What came before was drawn, and the figure the picture opened is
        // filled and closed instead of swallowing the drawings after it.
        EXPECT_EQ(regionStack.size(), openFigures);
        EXPECT_FALSE(dc.callsOf(zapra::gdi::RecordedCall::Kind::LineTo).empty());
        EXPECT_EQ(dc.callsOf(zapra::gdi::RecordedCall::Kind::FillRgn).size(), 1u);
    }
}

TEST_F(GraphicElementStream, AnOffsetOutsideTheFileIsAnError)
{
    compileAndOpen("graphic P\nline 1 2 3 4\nend\n");
    for (std::int32_t offset : {-1, -188, 46, 47, 100000, 2147483647}) {
        SCOPED_TRACE(offset);
        EXPECT_THROW(drawGraphicElements(offset), graphic_data_error);
    }
    EXPECT_THROW(drawDrawListItem(60), std::out_of_range);
    EXPECT_THROW(drawDrawListItem(-1), std::out_of_range);
    closeFiles();
    EXPECT_THROW(drawGraphicElements(0), std::logic_error);
}

TEST_F(GraphicElementStream, EveryTruncationOfTheDemoDatabaseEndsWithAnError)
{
    const QByteArray index = zapra::test::readAll(zapra::test::binDir() + QStringLiteral("/graphic.idx"));
    const QByteArray data = zapra::test::readAll(zapra::test::binDir() + QStringLiteral("/graphic.dat"));
    ASSERT_GT(index.size(), 0);
    ASSERT_GT(data.size(), 0);
    // Streams follow each other in index order: each ends where the next
    // one starts.
    std::vector<std::pair<std::int32_t, std::int32_t>> streams;
    for (qsizetype at = 0; at + 188 <= index.size(); at += 188) {
        GraphicIndexRecord record;
        std::memcpy(&record, index.constData() + at, 188);
        streams.emplace_back(record.dataOffset, 0);
    }
    for (std::size_t i = 0; i < streams.size(); ++i)
        streams[i].second = i + 1 < streams.size() ? streams[i + 1].first : static_cast<std::int32_t>(data.size());

    // Every stream cut at every length short of its end fails, and draws
    // whole at its end (one that read past its end would fail there). Each
    // stream is cut on its own, moved to the start of the data (a stream
    // holds no offsets), so the work grows with the streams' lengths, not
    // with the square of the database's size.
    for (const auto &[start, end] : streams) {
        const QByteArray stream = data.mid(start, end - start);
        for (qsizetype length = 0; length <= stream.size(); ++length) {
            openBytes(index, stream.left(length));
            dc.clear();
            bool failed = false;
            try {
                drawGraphicElements(0);
            } catch (const graphic_data_error &) {
                failed = true;
            }
            closeFiguresAbove(0);
            ASSERT_EQ(failed, length < stream.size()) << "stream " << start << " with " << length << " of its bytes";
        }
    }
}

} // namespace
