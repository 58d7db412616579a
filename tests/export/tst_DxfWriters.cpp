// The DXF entity writers: the entity text of each writer, the scale and the
// tracked extent, checked line by line and read back by ezdxf.

#include "DxfAudit.h"

#include "export/DxfSettings.h"
#include "export/EXTPORTDXF.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zapra::test;

namespace {

// Calls the writers with known global settings and compares what they append to the list. The
// writers take scale, tracking switch, extent and text height from globals, so SetUp fixes them at
// scale 1, tracking off, an empty extent and height 30. A writer appends its group codes and
// values joined by line breaks, and lines() takes them apart again.
class DxfWriters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DxfSheetScale = 1.0;
        DxfTrackingOn = false;
        DxfExtent = TDrwRect{};
        DxfDialog = TDxfDialogCopies{};
        DxfDialog.STK_TXT_HIGHT = 30;
    }
    void TearDown() override
    {
        // With scale 0 DxfScale turns its input into 0, so a test that needs sizes has to set a
        // scale first.
        DxfSheetScale = 0.0;
        DxfTrackingOn = false;
        DxfExtent = TDrwRect{};
    }

    /// The lines of all items.
    QStringList lines() const { return list.join(QStringLiteral("\r\n")).split(QStringLiteral("\r\n")); }

    TdxfStringList list;
};

// The slash stands for a line break in the expected texts, so none of their values may contain
// one.
QStringList split(const char *text) { return QString::fromLatin1(text).split(QLatin1Char('/')); }

} // namespace

TEST_F(DxfWriters, EachWriterWritesItsGroupsInOrder)
{
    // The integer writers negate Y, so 40 becomes -40, and the layer name loses its blanks.
    DxfAddLine(10, 0, 30, 40, QStringLiteral("  L1 "), &list);
    EXPECT_EQ(lines(), split("  0/LINE/  8/L1/ 10/10/ 20/0/ 11/30/ 21/-40"));
    list.clear();

    DxfAddRectangle(5, 6, 1, 2, QStringLiteral("R"), &list);
    // One header, four corners and the SEQEND. Group 70 with 1 closes the outline, so the first
    // corner is not repeated.
    ASSERT_EQ(list.size(), 6);
    EXPECT_EQ(list[0], split("  0/POLYLINE/  8/R/ 70/1/ 66/1/ 40/0/ 41/0").join(QStringLiteral("\r\n")));
    EXPECT_EQ(list[1], split("  0/VERTEX/  8/R/ 10/5/ 20/-6").join(QStringLiteral("\r\n")));
    EXPECT_EQ(list[2], split("  0/VERTEX/  8/R/ 10/5/ 20/-2").join(QStringLiteral("\r\n")));
    EXPECT_EQ(list[3], split("  0/VERTEX/  8/R/ 10/1/ 20/-2").join(QStringLiteral("\r\n")));
    EXPECT_EQ(list[4], split("  0/VERTEX/  8/R/ 10/1/ 20/-6").join(QStringLiteral("\r\n")));
    EXPECT_EQ(list[5], QStringLiteral("  0\r\nSEQEND"));
    list.clear();

    // The last argument sets right alignment: 72 becomes 2, and the point is repeated as 11 and
    // 21, which DXF needs for aligned text. The blanks around the text are kept.
    DxfAddText(100, 200, QStringLiteral("T"), QStringLiteral(" Part "), &list, true);
    EXPECT_EQ(lines(), split("  0/TEXT/  8/T/ 10/100/ 20/-200/ 40/30/  1/ Part / 72/2/ 11/100/ 21/-200"));
    list.clear();

    // The scale acts on the sizes and not on the position: height 30 becomes 60 and the step down
    // 25 becomes 50, so Y 200 is written as -250, while X stays 100.
    DxfSheetScale = 2.0;
    DxfAddTextBelow(100, 200, QStringLiteral("T"), QStringLiteral("x"), &list, false);
    EXPECT_EQ(lines(), split("  0/TEXT/  8/T/ 10/100/ 20/-250/ 40/60/  1/x"));
}

TEST_F(DxfWriters, TheEdgeCasesOfTheWriters)
{
    struct AlignCase
    {
        int align;
        const char *h;
        const char *v;
    };
    // The alignment number gives a horizontal and a vertical code. In these cases vertical is 0
    // just for 24 and 3 just for 0. The 26 gives 1, although it differs from 24 by 2 alone.
    for (const AlignCase &c : {AlignCase{24, "0", "0"}, AlignCase{0, "0", "3"}, AlignCase{6, "1", "1"},
                               AlignCase{26, "2", "1"}, AlignCase{8, "0", "1"}, AlignCase{2, "2", "1"}}) {
        list.clear();
        DxfAddAlignedText(QStringLiteral("12"), 90, c.align, 3.0, -1234.56, QString(), QStringLiteral(" "), &list);
        const QStringList l = lines();
        // Eleven pairs of group code and value, so the values stand at the odd indexes.
        ASSERT_EQ(l.size(), 22);
        EXPECT_EQ(l[13], QString::fromLatin1(c.h)) << c.align;
        EXPECT_EQ(l[15], QString::fromLatin1(c.v)) << c.align;
        EXPECT_EQ(l[3], QStringLiteral("0")) << "an empty layer";
        // Coordinates get one decimal and are filled with blanks to five characters: 3.0 gains
        // two, and -1234.6 is already longer. This writer does not negate Y.
        EXPECT_EQ(l[5], QStringLiteral("3.0  "));
        EXPECT_EQ(l[7], QStringLiteral("-1234.6"));
        EXPECT_EQ(l[9], QStringLiteral("12"));
        EXPECT_EQ(l[11], QStringLiteral("90"));
        EXPECT_EQ(l[17], QStringLiteral("3.0  "));
        EXPECT_EQ(l[19], QStringLiteral("-1234.6"));
        EXPECT_EQ(l[21], QStringLiteral(" "));
    }

    struct CircleCase
    {
        int x1, y1, x2, y2;
        const char *text;
    };
    // The centre is half the sum of the corners, cut toward zero, and the radius is half the
    // width, whatever the height. For 0,0 to 5,9 that is 2, 4 and 2, with Y written as -4. For -5
    // and 0 the centre is -2, not -3, and swapped corners still give a positive radius.
    for (const CircleCase &c : {CircleCase{0, 0, 5, 9, "2/-4/2"}, CircleCase{5, 0, 0, 0, "2/0/2"},
                                CircleCase{-5, -3, 0, 0, "-2/1/2"}}) {
        list.clear();
        DxfAddCircle(c.x1, c.y1, c.x2, c.y2, QStringLiteral("C"), &list);
        const QStringList l = lines();
        ASSERT_EQ(l.size(), 10);
        EXPECT_EQ(QStringList({l[5], l[7], l[9]}).join(QLatin1Char('/')), QString::fromLatin1(c.text));
    }

    list.clear();
    // The smallest 32-bit integer has no positive counterpart in 32 bits, so the negation has to
    // be done in a wider type.
    DxfAddLine(0, 0, 0, std::numeric_limits<std::int32_t>::min(), QStringLiteral("   "), &list);
    EXPECT_EQ(lines()[3], QStringLiteral("0"));
    EXPECT_EQ(lines()[7], QStringLiteral("0")) << "Y 0 has no minus sign";
    EXPECT_EQ(lines()[11], QStringLiteral("2147483648")) << "negation is exact";

    list.clear();
    DxfAddText(1, 1, QStringLiteral("T"), QStringLiteral("   "), &list, false);
    DxfAddTextBelow(1, 1, QStringLiteral("T"), QString(), &list, true);
    EXPECT_TRUE(list.isEmpty()) << "a text of blanks writes nothing";
    DxfAddAlignedText(QStringLiteral("5"), 0, 0, 0, 0, QStringLiteral("T"), QStringLiteral("   "), &list);
    EXPECT_EQ(list.size(), 1) << "an aligned text is written whatever it holds";
}

TEST_F(DxfWriters, LineBreaksInTextsAndLayersBecomeBlanks)
{
    // CR and LF become one blank each, hence the two blanks in a row. A break left in place would
    // shift the alternation of codes and values for the rest of the text.
    DxfAddText(0, 0, QStringLiteral("A\r\nB"), QStringLiteral("one\r\ntwo\tthree"), &list, false);
    // The length 5 is needed to carry the NUL inside the string, as reading would otherwise end
    // there.
    DxfAddAlignedText(QStringLiteral("5"), 0, 24, 0, 0, QStringLiteral("L"), QString::fromUtf16(u"x\ny\0z", 5),
                      &list);
    const QStringList l = lines();
    EXPECT_EQ(l[3], QStringLiteral("A  B"));
    EXPECT_EQ(l[11], QStringLiteral("one  two three"));
    EXPECT_EQ(l.last(), QStringLiteral("x y z"));
    // Twelve lines for a plain text without alignment and 22 for an aligned one.
    EXPECT_EQ(l.size(), 12 + 22);
}

TEST_F(DxfWriters, ScaleRoundsHalvesToEvenAndRefusesWhatDoesNotFit)
{
    // Halves go to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
    const struct
    {
        double x;
        std::int32_t scaled;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.49, 0}, {-3.51, -4}, {1e9, 1000000000}};
    for (const auto &c : cases)
        EXPECT_EQ(DxfScale(c.x), c.scaled) << c.x;
    DxfSheetScale = 0.0;
    EXPECT_EQ(DxfScale(12345.0), 0);
    // The product 1e12 is far above the 32-bit limit of 2147483647, and the error text names it.
    DxfSheetScale = 1e6;
    try {
        DxfScale(1e6);
        FAIL() << "no range error";
    } catch (const std::range_error &error) {
        EXPECT_NE(std::string(error.what()).find("1000000000000"), std::string::npos) << error.what();
    }
}

TEST_F(DxfWriters, TrackingWidensTheExtentWithOrWithoutAList)
{
    DxfAddLine(5, 5, 6, 6, QStringLiteral("L"), nullptr);
    EXPECT_EQ(DxfExtent.Right, 0.0F) << "tracking off";

    DxfTrackingOn = true;
    // The extent starts at the origin and just grows, so the point 0,0 is part of it.
    DxfExtent = TDrwRect{0.0F, 0.0F, 0.0F, 0.0F};
    DxfAddLine(-5, 10, 20, -7, QStringLiteral("L"), nullptr);
    DxfAddCircle(30, 40, 31, 41, QStringLiteral("C"), nullptr);
    // A text of blanks writes no entity, but its position still counts and sets the left edge to
    // -8.
    DxfAddText(-8, 0, QStringLiteral("T"), QStringLiteral("   "), nullptr, false);
    DxfAddAlignedText(QStringLiteral("1"), 0, 0, 1.5, -9.25, QStringLiteral("T"), QStringLiteral("t"), nullptr);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(DxfExtent.Left, -8.0F);
    // Y is tracked as passed in, without the negation of the written text: the smallest is -9.25
    // from the aligned text, below the line's -7.
    EXPECT_EQ(DxfExtent.Top, -9.25F);
    EXPECT_EQ(DxfExtent.Right, 31.0F);
    EXPECT_EQ(DxfExtent.Bottom, 41.0F);
}

TEST_F(DxfWriters, EzdxfReadsAndAuditsEveryWritersEntities)
{
    DxfAddLine(0, 0, 100, 50, QStringLiteral("FRAME"), &list);
    DxfAddCircle(0, 0, 5, 9, QStringLiteral("DETAILS"), &list);
    DxfAddRectangle(10, 10, 60, 30, QStringLiteral("FRAME"), &list);
    DxfAddText(20, 40, QStringLiteral("INFO_TXT"), QStringLiteral("Drawing\r\nnumber"), &list, true);
    DxfAddTextBelow(20, 40, QStringLiteral("INFO_TXT"), QStringLiteral("below"), &list, false);
    DxfAddAlignedText(QStringLiteral("12"), 90, 6, 3.0, -1234.56, QStringLiteral("DETAILS"), QStringLiteral("N"),
                      &list);

    // The names are the layers used above. An independent reader confirms that the pairs form
    // valid entities, which comparing lines cannot show.
    const DxfAuditResult audit = auditDxfEntities(list, {"FRAME", "DETAILS", "INFO_TXT"});
    ASSERT_EQ(audit.errors, 0) << audit.output.toStdString();
    // One entry per call, in the order of the calls. The second text is at -65 because 25 is added
    // to its Y of 40 at scale 1, and the aligned text keeps its sign.
    const QStringList expected = {
        "LINE|FRAME|0.0000|0.0000|100.0000|-50.0000",
        "CIRCLE|DETAILS|2.0000|-4.0000|2.0000",
        "POLYLINE|FRAME|closed|10.0000|-10.0000|10.0000|-30.0000|60.0000|-30.0000|60.0000|-10.0000",
        "TEXT|INFO_TXT|20.0000|-40.0000|30.0000|0.0000|2|0|20.0000|-40.0000|Drawing  number",
        "TEXT|INFO_TXT|20.0000|-65.0000|30.0000|0.0000|0|0|0.0000|0.0000|below",
        "TEXT|DETAILS|3.0000|-1234.6000|12.0000|90.0000|1|1|3.0000|-1234.6000|N",
    };
    EXPECT_EQ(audit.entities, expected) << audit.output.toStdString();
}
