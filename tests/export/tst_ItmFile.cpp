// ITM script files: number formats, the item builders' rules, the
// accessory items, the four walks over catalogue rows of the test's own,
// golden files and the dialog's run.

#include "ExportFixture.h"

#include "common/CblTools.h"
#include "common/FormatSettings.h"
#include "common/TextFiles.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "export/ExportWriters.h"
#include "export/gui/DirectoryListBox.h"
#include "export/gui/MIVSITM.h"
#include "export/itm/ItmFile.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>

#include <iostream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace zapra;
using namespace zapra::itm;
using zapra::test::ExportFixture;

namespace {

// Takes a QString so that the fixed-length record fields, whatever their size, can be filled from
// literals; the span carries the length of the field along.
void SetFixed(std::span<char16_t> field, const QString &text)
{
    MoveStr2Chars(field, text);
}

// Writes the eight characters of the configuration and puts the first character of A_BER back to
// A. A test that needs another kind, such as I, has to set it after this call.
void SetConfigurationName(const QString &name)
{
    // name.at(i) is read for i from 0 to 7, so the name must have at least eight characters;
    // anything behind the eighth is ignored.
    for (int i = 0; i < 8; ++i)
        T_ABHG_Rec.A_NAME[static_cast<std::size_t>(i)] = name.at(i).unicode();
    T_ABHG_Rec.A_BER[0] = u'A';
}

/// The support and the writer's state as a fresh run finds them.
void ResetSupport()
{
    // The record is cleared first, since clearing it after the assignments below would wipe them
    // again.
    ClearSupportRecord();
    SetFixed(KFields.K_VER, QStringLiteral("ZAPRA V10.0"));
    SetFixed(KFields.K_POS_NR, QStringLiteral("H-1"));
    SetFixed(KFields.K_NR_ANL, QStringLiteral("AB"));
    // These two numbers come back in the drawing number of headers and error texts: K_LFD_NR 7 and
    // K_NR 100 give 7-3-100.
    KFields.K_NR = 100;
    KFields.K_LFD_NR = 7;
    KFields.K_BTL_8.Clear();
    KFields.K_ANZ.Clear();
    // A weld size with a decimal comma, so that the weld test can see it written with a point as
    // 4.5.
    KFields.K_NAHT = QStringLiteral("4,5");
    SetConfigurationName(QStringLiteral("SXHASSAH"));
    // The builders read the part's data from these four global row buffers. A row left from an
    // earlier test would otherwise lend its length, number or symbol to the next one.
    T_STA_Rec = TSTA_Row();
    T_RSL_Rec = TRSL_Row();
    T_DYN_Rec = TDYN_Row();
    T_CLD_Rec = TCLD_Row();
    // Puts back the walk position, the mirror switch, the current slot and the flag for the bottom
    // plate, all of which outlive a single builder call.
    ItmRun = TItmRunState();
    ItmLineParts = TItmLineParts();
    // A null separator is the neutral state; the formatting test sets a comma on purpose to show
    // that it does not reach the file.
    FormatSettings().DecimalSeparator = QChar();
}

// Stands in for the walk, which otherwise names the current part. The builders pick location, size
// and tail by this code, so it has to be set before each builder call that is meant for another
// part.
void SetCode(const QString &code)
{
    ItmRun.CurrentPartCode = code;
}

// Joins the eight parts in the order in which FlushItemLine writes them, without mirroring. The
// closing parenthesis belongs to the tail and the quotes and commas to the parts themselves, so
// nothing is added here.
QString Line()
{
    const TItmLineParts &p = ItmLineParts;
    return p.Head + p.Library + p.Symbol + p.Blank + p.Location + p.SizeKey + p.SizeValue + p.Tail;
}

// For tests that call the formatters and builders directly, without a catalogue. The support, the
// row buffers and the run state are globals, so they are reset before and after each test and
// nothing leaks into a neighbour, even when a test fails.
class ItmFormats : public ::testing::Test
{
protected:
    void SetUp() override { ResetSupport(); }
    void TearDown() override { ResetSupport(); }
};

} // namespace

TEST_F(ItmFormats, MillimetreAndInchNumbersWithAPointInEveryLocale)
{
    struct Case
    {
        bool inch;
        QChar separator;
        QString length, lengthReal, load;
        int mm;
        double mmReal, kN;
    };
    // Millimetres are rounded to whole numbers and padded to six places, halves going away from
    // zero: 12.4 gives 12 and -12.5 gives -13. A longer number such as 1234567 is not cut. Inches
    // are written unpadded with five decimals, 250 / 25.4 = 9.84252. Loads have two decimals,
    // 0.125 becoming 0.13, and three in the inch form, where 1.0 becomes 224.732.
    const Case cases[] = {
        {false, QChar(), QStringLiteral("   250"), QStringLiteral("    12"), QStringLiteral(" 12.50"), 250, 12.4, 12.5},
        {false, u',', QStringLiteral("1234567"), QStringLiteral("   -13"), QStringLiteral("  0.13"), 1234567, -12.5, 0.125},
        {true, QChar(), QStringLiteral("9.84252"), QStringLiteral("0.48819"), QStringLiteral("2809.149"), 250, 12.4, 12.5},
        {true, u',', QStringLiteral("39.37008"), QStringLiteral("-0.49213"), QStringLiteral("224.732"), 1000, -12.5, 1.0},
    };
    for (const Case &c : cases) {
        // K_KATA_KZ switches lengths and loads together to the inch form.
        KFields.K_KATA_KZ = c.inch;
        FormatSettings().DecimalSeparator = c.separator;
        EXPECT_EQ(FormatItmLength(c.mm), c.length);
        EXPECT_EQ(FormatItmLengthReal(c.mmReal), c.lengthReal);
        EXPECT_EQ(FormatItmLoad(c.kN), c.load);
    }
}

// The header is ten lines long whatever the support holds. Items() relies on that count when it
// cuts the header off.
TEST_F(ItmFormats, HeaderLinesAndDescriptionForms)
{
    QStringList lines;
    WriteItmHeader(lines, false);
    const QStringList expected = {
        QStringLiteral("' ZAPRA by TRAVIK SE, Version: ZAPRA V10.0         "),
        QStringLiteral("' ITM Version: 9.1.3 2013/01/24"),
        QStringLiteral("PROMPTS"),
        QStringLiteral("CATEGORY, String, Read ZAPRA ITM Files"),
        QStringLiteral("DESCRIPTION, String,H-1_____________________________; ZAPRA N\u00B0: 7-3-100 AB"),
        QStringLiteral("OBJ_LEN_UNITS, String, MILLIMETERS"),
        QStringLiteral("PLACE_POINTS, Int, -102"),
        QStringLiteral(" "),
        QStringLiteral("SCRIPT"),
        QStringLiteral(" "),
    };
    EXPECT_EQ(lines, expected);

    struct Case
    {
        // With byMark set the description leaves the position mark out and starts with the drawing
        // number.
        bool byMark, inch;
        QString mark, plant, description;
    };
    // The plant loses trailing blanks but keeps leading ones: "AB   " ends as AB, while " X"
    // leaves two blanks before the X. An empty plant still leaves the blank behind the number. In
    // the third case the blank and the control characters of the mark do not reach the line: A_B
    // and 29 underscores make 32 characters.
    const Case cases[] = {
        {true, false, QStringLiteral("H-1"), QStringLiteral("AB   "), QStringLiteral("DESCRIPTION, String,ZAPRA N\u00B0: 7-3-100 AB")},
        {true, false, QStringLiteral("H-1"), QString(), QStringLiteral("DESCRIPTION, String,ZAPRA N\u00B0: 7-3-100 ")},
        {false, true, QStringLiteral("A B\r\n\t") + QChar(u'\0'), QStringLiteral(" X"),
         QStringLiteral("DESCRIPTION, String,A_B") + QString(29, u'_') + QStringLiteral("; ZAPRA N\u00B0: 7-3-100  X")},
    };
    for (const Case &c : cases) {
        // The NUL of the third mark is stored as U+0001, so the field holds a control character in
        // that place instead of a NUL.
        SetFixed(KFields.K_POS_NR, QString(c.mark).replace(QChar(u'\0'), QChar(u'\1')));
        SetFixed(KFields.K_NR_ANL, c.plant);
        KFields.K_KATA_KZ = c.inch;
        // Emptied for each case so that the count of ten and the indexes 4 and 5 below refer to
        // this case alone.
        lines.clear();
        WriteItmHeader(lines, c.byMark);
        ASSERT_EQ(lines.size(), 10);
        EXPECT_EQ(lines.at(4), c.description);
        EXPECT_EQ(lines.at(5), c.inch ? QStringLiteral("OBJ_LEN_UNITS, String, INCHES")
                                      : QStringLiteral("OBJ_LEN_UNITS, String, MILLIMETERS"));
    }
}

// With ItmMirror set, one flush appends two lines: the item as built and a copy with a minus put
// directly behind "LOC(", ahead of the padding, hence "-   400". The sign is inserted as text; the
// number is not formatted again.
TEST_F(ItmFormats, AMirroredLineInsertsAMinusBehindTheFirstLocation)
{
    ItmLineParts = {QStringLiteral("PlaceItem( \""), QStringLiteral("SM_Travik_2010\", "), QStringLiteral("\"S\", "),
                    QStringLiteral("\"\", "), QStringLiteral("ROTZ(90)+LOC(   400,0,   250), "),
                    QStringLiteral("\"size\", \""), QStringLiteral("N\""), QStringLiteral(" )")};
    QStringList lines;
    // The first flush leaves the parts as they were, so the second one can write the same item
    // again, this time with its mirrored copy.
    FlushItemLine(lines);
    ItmRun.ItmMirror = true;
    FlushItemLine(lines);
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("PlaceItem( \"SM_Travik_2010\", \"S\", \"\", ROTZ(90)+LOC(   400,0,   250), \"size\", \"N\" )"),
                         QStringLiteral("PlaceItem( \"SM_Travik_2010\", \"S\", \"\", ROTZ(90)+LOC(   400,0,   250), \"size\", \"N\" )"),
                         QStringLiteral("PlaceItem( \"SM_Travik_2010\", \"S\", \"\", ROTZ(90)+LOC(-   400,0,   250), \"size\", \"N\" )"),
                     }));
}

// ---- builders over row buffers set by hand

TEST_F(ItmFormats, StandardBuilderLocationsAndTails)
{
    // The length of the part enters its location: group 611 is turned over and placed at its far
    // end, 250 + 120 = 370.
    T_STA_Rec.STA_E = 120;
    MoveStr2Chars(T_STA_Rec.STA_L_NR, QStringLiteral("611000"));
    T_STA_Rec.STA_SM_TABLE = QStringLiteral("S611");
    SetCode(QStringLiteral("61100001"));
    ItmRun.Walk.Z = 250;
    BuildPartItem();
    EXPECT_EQ(Line(), QStringLiteral("PlaceItem( \"SM_Travik_2010\", \"S611\", \"\", ROTX(180)+LOC(     0,0,   370), "
                                     "\"size\", \"611000\" )"));
    // A builder reads the walk position but does not advance it; stepping on by the part's length
    // is left to the walk.
    EXPECT_EQ(ItmRun.Walk.Z, 250);

    // Group 290: negated in the single chain, turned over with sections.
    SetCode(QStringLiteral("29000001"));
    // The two builders treat the same part differently: BuildPartItem negates the height to -400,
    // while BuildPartItemWithSections keeps 400 and puts ROTX(180) in front.
    ItmRun.Walk.Z = 400;
    BuildPartItem();
    EXPECT_EQ(ItmLineParts.Location, QStringLiteral("LOC(     0,0,  -400), "));
    EXPECT_EQ(ItmLineParts.Tail, QStringLiteral(", \"dir\", \"up\", \"working_trav\", \"     0\", \"hot_load\", \"  0.00\" )"));
    BuildPartItemWithSections();
    EXPECT_EQ(ItmLineParts.Location, QStringLiteral("ROTX(180)+LOC(     0,0,   400), "));

    struct Case
    {
        QString code;
        double travel;
        QString tail;
    };
    // The load and preset that the tails below show as 5.00 and 20. They are set once, as only
    // code and travel change between the cases.
    KFields.K_LAST_BERW = 5;
    KFields.K_BLOCKIER = 20;
    // The leading digits of the code choose the tail. For group 210 the sign of the travel goes
    // into the direction and the amount is written without it: -12.4 gives "down" and 12, while a
    // travel of 0 counts as "up".
    const Case cases[] = {
        {QStringLiteral("21015001"), 0,
         QStringLiteral(", \"dir\", \"up\", \"working_trav\", \"     0\", \"hot_load\", \"  5.00\", \"preset_zapra\", \"    20\" )")},
        {QStringLiteral("21015001"), -12.4,
         QStringLiteral(", \"dir\", \"down\", \"working_trav\", \"    12\", \"hot_load\", \"  5.00\", \"preset_zapra\", \"    20\" )")},
        {QStringLiteral("11015001"), 0, QStringLiteral(", \"preset\", \"    20\", \"oper\", \"  0.00\" )")},
        {QStringLiteral("71015001"), 0, QStringLiteral(", \"preset\", \"    20\" )")},
        {QStringLiteral("40015001"), 0, QStringLiteral(", \"extra_tan\", \"0\" )")},
        {QStringLiteral("61000001"), 0, QStringLiteral(" )")},
    };
    for (const Case &c : cases) {
        SetCode(c.code);
        KFields.K_WEG_EFF = c.travel;
        BuildPartItem();
        EXPECT_EQ(ItmLineParts.Tail, c.tail) << c.code.toStdString();
    }
}

// Covers the tails that BuildPartItemWithSections writes, where the width of the support is passed
// on as "l" or "user_len".
TEST_F(ItmFormats, SectionBuilderTails)
{
    // With this load of 10, the 795 row writes an operating load of 20.00, twice the value.
    KFields.K_LAST_BLOK = 10;
    KFields.K_BLOCKIER = 15;
    KFields.K_BREITE = 801;
    KFields.K_Z_MASS = -1;
    KFields.K_LAST_BERW = 8;
    struct Case
    {
        QString code;
        QChar kind;
        QString tail;
    };
    const Case cases[] = {
        {QStringLiteral("79513001"), u'A',
         QStringLiteral(", \"preset\", \"    15\", \"oper\", \" 20.00\", \"user_len\", \"   801\", \"z\", \"    -1\" )")},
        {QStringLiteral("79113001"), u'A', QStringLiteral(", \"steel_s\", \"Large\", \"l\", \"   801\" )")},
        {QStringLiteral("79413001"), u'A', QStringLiteral(", \"l\", \"   801\" )")},
        {QStringLiteral("45013001"), u'A', QStringLiteral(", \"l\", \"   801\" )")},
        {QStringLiteral("79813001"), u'I',
         QStringLiteral(", \"dir\", \"up\", \"working_trav\", \"     0\", \"hot_load\", \"  4.00\", \"preset_zapra\", \"    15\", "
                        "\"l\", \"   801\" )")},
        {QStringLiteral("25015001"), u'A',
         QStringLiteral(", \"dir\", \"up\", \"working_trav\", \"     0\", \"hot_load\", \"  8.00\", \"preset_zapra\", \"    15\" )")},
    };
    for (const Case &c : cases) {
        // Set directly for each case, because ResetSupport has left an A here.
        T_ABHG_Rec.A_BER[0] = c.kind.unicode();
        SetCode(c.code);
        BuildPartItemWithSections();
        EXPECT_EQ(ItmLineParts.Tail, c.tail) << c.code.toStdString();
    }
}

// Checks which size number is taken and what is appended. A nuclear support takes the second
// number of the row, the one with the K, and gets no suffix. Otherwise -SP can come first and -HD
// follows.
TEST_F(ItmFormats, SizeSuffixesFollowNuclearAndHotDip)
{
    // Both row buffers are filled with different numbers, so the result shows which one the
    // builder read: codes 490 and 410 take the clamp row, code 210 the standard row.
    MoveStr2Chars(T_RSL_Rec.RSL_L_NR, QStringLiteral("490120"));
    MoveStr2Chars(T_RSL_Rec.RSL_L_NR_K, QStringLiteral("K90120"));
    MoveStr2Chars(T_STA_Rec.STA_L_NR, QStringLiteral("210150"));
    MoveStr2Chars(T_STA_Rec.STA_L_NR_K, QStringLiteral("K10150"));
    T_RSL_Rec.RSL_HD_SET = T_RSL_Rec.RSL_HD_POSSIBLE = true;
    T_STA_Rec.STA_HD_SET = T_STA_Rec.STA_HD_POSSIBLE = true;
    SetConfigurationName(QStringLiteral("DXHRSLAH"));
    KFields.K_PTFE_KZ = true;
    KFields.K_HD_KZ = true;
    struct Case
    {
        QString code;
        bool nuclear, sections;
        QString size;
    };
    // -SP appears only for code 490 in BuildPartItem: the same code built with sections gives
    // 490120-HD, and so does code 410 without sections. The closing quote is part of the size
    // value.
    const Case cases[] = {
        {QStringLiteral("49012001"), false, false, QStringLiteral("490120-SP-HD\"")},
        {QStringLiteral("49012001"), true, false, QStringLiteral("K90120\"")},
        {QStringLiteral("49012001"), false, true, QStringLiteral("490120-HD\"")},
        {QStringLiteral("41012001"), false, false, QStringLiteral("490120-HD\"")},
        {QStringLiteral("21015001"), false, false, QStringLiteral("210150-HD\"")},
        {QStringLiteral("21015001"), true, true, QStringLiteral("K10150\"")},
    };
    for (const Case &c : cases) {
        KFields.K_KERNTECH = c.nuclear;
        SetCode(c.code);
        if (c.sections)
            BuildPartItemWithSections();
        else
            BuildPartItem();
        EXPECT_EQ(ItmLineParts.SizeValue, c.size) << c.code.toStdString() << " nuclear " << c.nuclear;
    }
    // With the PTFE switch off the -SP goes and the -HD stays, so the two suffixes do not depend
    // on each other.
    KFields.K_PTFE_KZ = false;
    KFields.K_KERNTECH = false;
    SetCode(QStringLiteral("49012001"));
    BuildPartItem();
    EXPECT_EQ(ItmLineParts.SizeValue, QStringLiteral("490120-HD\""));
}

// The flag ItmBottomWritten carries over from one BuildDynamicPartItem call to the next. The first
// part with a bottom entry writes "With" and sets it, and the later ones write "Without".
TEST_F(ItmFormats, OnlyTheFirstBottomPartGetsItsPlate)
{
    // The two rest lengths differ so that the tails show their source: "length" takes the first
    // one, 300, and "delta_e" the second one, 150.
    KFields.K_RESTLAENGE_1 = 300;
    KFields.K_RESTLAENGE_2 = 150;
    const QString codes[] = {QStringLiteral("27015001"), QStringLiteral("20215001"), QStringLiteral("30010001")};
    const QString tails[] = {
        QStringLiteral(", \"bottom\", \"With\", \"length\",    300 )"),
        QStringLiteral(", \"bottom\", \"Without\", \"dir\", \"up\", \"working_trav\", \"     0\", \"hot_load\", \"  0.00\", "
                       "\"preset_zapra\", \"     0\", \"delta_e\", \"   150\" )"),
        QStringLiteral(", \"bottom\", \"Without\", \"length\",    300 )"),
    };
    // The order of the codes matters here, and the run state must not be reset inside the loop, or
    // each part would be written with its plate.
    for (int i = 0; i < 3; ++i) {
        SetCode(codes[i]);
        BuildDynamicPartItem();
        EXPECT_EQ(ItmLineParts.Tail, tails[i]);
    }
    EXPECT_TRUE(ItmRun.ItmBottomWritten);
}

// Checks the TYPE63 items that go with a rod or coupling: how many there are, their size number
// and how far from the ends they sit.
TEST_F(ItmFormats, Type63LinesAtTheRodEnds)
{
    SetCode(QStringLiteral("66013001"));
    BuildPartItem();
    ItmRun.Walk.Z = 200;
    QStringList lines;
    // With the walk at 200 and a length of 800 the two items sit 30 inside the ends: 200 + 30 =
    // 230 and 200 + 800 - 30 = 970.
    WriteType63Items(800, lines);
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("PlaceItem( \"SM_Travik_2010\", \"TYPE63\", \"\", LOC(     0,0,   230), \"size\", \"630328\") "),
                         QStringLiteral("PlaceItem( \"SM_Travik_2010\", \"TYPE63\", \"\", LOC(     0,0,   970), \"size\", \"630328\") "),
                     }));

    // Each case: the lines written and, in order, texts they hold.
    struct Case
    {
        QString code;
        int slot;
        // j sets K_AN_GEB to J, which in the slot 2 cases below comes with one more line.
        bool j, mirror, nuclear, hotDip, inch;
        int rest;
        int lineCount;
        QStringList texts;
    };
    // The walk stands at 500 in each case. Code 65011 gives one item at 510, and with j a second
    // one at 490. Code 66013 gives 530 and 1270, and with j the upper one twice. Code 67024 ends
    // at 1300 - 140 = 1160. A nuclear support changes the number itself, 631458 against 631428,
    // and only the hot-dip case adds -HD.
    const Case cases[] = {
        {QStringLiteral("65011001"), 4, false, false, false, false, false, 0, 1, {QStringLiteral("LOC(     0,0,   510)")}},
        {QStringLiteral("65011001"), 2, true, false, false, false, false, 0, 2,
         {QStringLiteral("LOC(     0,0,   510)"), QStringLiteral("LOC(     0,0,   490)")}},
        {QStringLiteral("66013001"), 2, true, false, false, false, false, 800, 3,
         {QStringLiteral("LOC(     0,0,   530)"), QStringLiteral("LOC(     0,0,  1270)"), QStringLiteral("LOC(     0,0,  1270)")}},
        {QStringLiteral("66013001"), 4, false, true, false, false, false, 800, 4,
         {QStringLiteral("LOC(   400,0,   530)"), QStringLiteral("LOC(   400,0,  1270)"), QStringLiteral("LOC(  -400,0,   530)"),
          QStringLiteral("LOC(  -400,0,  1270)")}},
        {QStringLiteral("67024001"), 4, false, false, true, false, false, 800, 2,
         {QStringLiteral("\"631458\""), QStringLiteral("LOC(     0,0,  1160)")}},
        {QStringLiteral("67024001"), 4, false, false, false, true, false, 800, 2, {QStringLiteral("\"631428-HD\"")}},
        {QStringLiteral("64009001"), 4, false, false, false, false, true, 800, 2, {QStringLiteral("\"630119\"")}},
        {QStringLiteral("64030001"), 4, false, false, false, false, false, 800, 2,
         {QStringLiteral("LOC(     0,0,   501), \"size\", \"2\")"), QStringLiteral("LOC(     0,0,  1299)")}},
    };
    for (const Case &c : cases) {
        // A full reset for each case, as the switches of the previous one would add lines or
        // suffixes. It also empties the row buffers, so the hot-dip flags have to be set after it.
        ResetSupport();
        KFields.K_AN_GEB = c.j ? u'J' : 0;
        KFields.K_KERNTECH = c.nuclear;
        KFields.K_HD_KZ = c.hotDip;
        KFields.K_KATA_KZ = c.inch;
        T_STA_Rec.STA_HD_SET = T_STA_Rec.STA_HD_POSSIBLE = true;
        SetCode(c.code);
        BuildPartItem();
        ItmRun.CurrentSlot = c.slot;
        ItmRun.ItmMirror = c.mirror;
        // The mirrored case needs an X other than 0. Unlike FlushItemLine, this writer formats the
        // negated X as a number, so the sign stands inside the padding: "  -400".
        ItmRun.Walk.X = c.mirror ? 400 : 0;
        ItmRun.Walk.Z = 500;
        lines.clear();
        WriteType63Items(c.rest, lines);
        const QString all = lines.join(QLatin1Char('\n'));
        EXPECT_EQ(lines.size(), c.lineCount) << all.toStdString();
        // Each search starts one character behind the previous hit. This checks the order of the
        // texts and makes a text listed twice, such as the height 1270, occur twice.
        qsizetype from = 0;
        for (const QString &text : c.texts) {
            const qsizetype at = all.indexOf(text, from);
            EXPECT_GE(at, 0) << c.code.toStdString() << ": " << text.toStdString() << " in\n" << all.toStdString();
            from = at + 1;
        }
        // The mirrored items are written at -X, but the walk must find its own X unchanged
        // afterwards.
        EXPECT_EQ(ItmRun.Walk.X, c.mirror ? 400 : 0);
    }
}

// The weld size is free text placed between quotes in the script line, so the decimal comma and
// characters that would break the line are tested here.
TEST_F(ItmFormats, TheWeldLineAndItsSizeKeptInsideItsQuotes)
{
    ItmRun.Walk.Z = 640;
    QStringList lines;
    WriteWeldItem(lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral(
                         "PlaceItem( \"SM_Util_MM\", \"SM_WELD_FILLET_MM\", \"\", LOC(     0,0,   640), \"WELD_FILLET_SIDE\", "
                         "\"Arrow\", \"WELD_FILLET_SIZE\", \"4.5\", \"FIELD_WELD\", \"Yes\", \"ALL_AROUND\", \"Yes\" )")});

    // The inch form takes its size from K_NAHT_I and uses another library and symbol. The height
    // is converted too: 640 / 25.4 = 25.19685.
    KFields.K_KATA_KZ = true;
    // The quote would end the argument early and the line breaks would split the item. Both are
    // dropped, as is the tab, so that 3/16 is left.
    KFields.K_NAHT_I = QStringLiteral("3/16\"\r\n\t");
    lines.clear();
    WriteWeldItem(lines);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("PlaceItem( \"SM_Utility\", \"SM_WELD_FILLET\", \"\", LOC(0.00000,0,25.19685), ")))
        << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("\"WELD_FILLET_SIZE\", \"3/16\", \"FIELD_WELD\", \"Yes\", \"ALL_AROUND\", \"Yes\" )")))
        << lines.at(0).toStdString();
}

// ---- walks over catalogue rows of the test's own

namespace {

// One row for PGSTAT. SetUp derives the nuclear number from the number, so it has no field of its
// own.
struct TStdRow
{
    double key;
    QString number;
    // The length by which the walk moves on. Rods that take a rest length of the support have 0
    // here.
    int e;
    QString symbol;
    int width = 0;
};

// One row for PGRSRSL, the table behind T_RSL_Rec.
struct TClampRow
{
    double key;
    QString number;
    int e;
    QString symbol;
    // Written to RSL_KOP_KZ as 1 or 0; set for the clamp of the single-chain fixture alone.
    bool pair = false;
};

struct TDynRow
{
    double key;
    QString number;
    int e;
    QString symbol;
};

// One row for PGCLDSTA. It has no length field: for the clamp part the walk works the step out
// from n, a and the pipe diameter.
struct TColdRow
{
    double key;
    QString number;
    QString symbol;
    // n and a are given for the clamp part 57012099 alone: n is the 40 added to its step, and
    // twice a, 100, is the width compared with the pipe.
    double n = 0;
    double a = 0;
};

/// Part numbers and lengths the fixture supports are built from.
const TStdRow StandardRows[] = {
    {77113099, QStringLiteral("771399"), 40, QStringLiteral("BEAM_CLAMP"), 45},
    {66013099, QStringLiteral("664213"), 0, QStringLiteral("ROD")},
    {66013098, QStringLiteral("664212"), 500, QStringLiteral("ROD")},
    {66013097, QStringLiteral("664211"), 0, QStringLiteral("ROD")},
    {66013096, QStringLiteral("664210"), 0, QStringLiteral("ROD")},
    {64013099, QStringLiteral("640199"), 60, QStringLiteral("COUPLING")},
    {61100099, QStringLiteral("611099"), 120, QStringLiteral("EYE_NUT")},
    {73000099, QStringLiteral("730099"), 30, QStringLiteral("WELD_LUG")},
    {27212099, QStringLiteral("272120"), 90, QStringLiteral("SWAY")},
    {20212099, QStringLiteral("202120"), 180, QStringLiteral("SPRING_CAN")},
    {79213099, QStringLiteral("792130"), 200, QStringLiteral("BEAM")},
    {79413099, QStringLiteral("794130"), 60, QStringLiteral("SECTION")},
};
const TClampRow ClampRows[] = {
    {43150199, QStringLiteral("431599"), 150, QStringLiteral("CLAMP_HALF"), true},
    {41012099, QStringLiteral("410120"), 80, QStringLiteral("PIPE_CLAMP")},
    {45012099, QStringLiteral("450120"), 100, QStringLiteral("SECTION_CLAMP")},
};
const TDynRow DynamicRows[] = {
    {36012099, QStringLiteral("360120"), 100, QStringLiteral("DYN_CLAMP")},
    {35012099, QStringLiteral("350120"), 50, QStringLiteral("BRACKET")},
    {39012099, QStringLiteral("390120"), 0, QStringLiteral("STRUT")},
};
const TColdRow ColdRows[] = {
    {57012099, QStringLiteral("570120"), QStringLiteral("COLD_CLAMP"), 40, 50},
    {55112099, QStringLiteral("551120"), QStringLiteral("BEARING")},
    {54012099, QStringLiteral("540120"), QStringLiteral("SHOE")},
    {53212099, QStringLiteral("532120"), QStringLiteral("ROLLER")},
    {58012099, QStringLiteral("580120"), QStringLiteral("BLOCK")},
};

// For tests that run the whole walk from the slots to the lines or the file. Rows of known length
// and symbol are added to the System catalogue, so that positions can be worked out by hand, and
// rows already in it stay usable.
class ItmWalks : public ExportFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the connection used below belongs to its set-up.
        ExportFixture::SetUp();
        ResetSupport();
        db::Connection &catalogue = connection(data::DatabaseKind::System);
        // The nuclear number is the normal one with its first digit replaced by a K: 771399 gives
        // K71399.
        for (const TStdRow &r : StandardRows)
            test::insertMinimalRow(catalogue, QStringLiteral("PGSTAT"),
                                   {QStringLiteral("STA_NRN"), QStringLiteral("STA_L_NR"), QStringLiteral("STA_L_NR_K"),
                                    QStringLiteral("STA_E"), QStringLiteral("STA_SM_TABLE"), QStringLiteral("STA_BREITE")},
                                   {r.key, r.number, QStringLiteral("K") + r.number.mid(1), r.e, r.symbol, r.width});
        for (const TClampRow &r : ClampRows)
            test::insertMinimalRow(catalogue, QStringLiteral("PGRSRSL"),
                                   {QStringLiteral("RSL_NRN"), QStringLiteral("RSL_L_NR"), QStringLiteral("RSL_L_NR_K"),
                                    QStringLiteral("RSL_E"), QStringLiteral("RSL_SM_TABLE"), QStringLiteral("RSL_KOP_KZ"),
                                    QStringLiteral("RSL_EXTRA")},
                                   {r.key, r.number, QStringLiteral("K") + r.number.mid(1), r.e, r.symbol, r.pair ? 1 : 0, 0});
        for (const TDynRow &r : DynamicRows)
            test::insertMinimalRow(catalogue, QStringLiteral("PGDYNA"),
                                   {QStringLiteral("DYN_NRN"), QStringLiteral("DYN_L_NR"), QStringLiteral("DYN_L_NR_K"),
                                    QStringLiteral("DYN_E"), QStringLiteral("DYN_SM_TABLE")},
                                   {r.key, r.number, QStringLiteral("K") + r.number.mid(1), r.e, r.symbol});
        for (const TColdRow &r : ColdRows)
            test::insertMinimalRow(catalogue, QStringLiteral("PGCLDSTA"),
                                   {QStringLiteral("CLD_NRN"), QStringLiteral("CLD_L_NR"), QStringLiteral("CLD_L_NR_K"),
                                    QStringLiteral("CLD_SM_TABLE"), QStringLiteral("CLD_N"), QStringLiteral("CLD_A")},
                                   {r.key, r.number, QStringLiteral("K") + r.number.mid(1), r.symbol, r.n, r.a});
        // Lets go of tables opened earlier, so that the walk looks its parts up with the new rows
        // in place. A test that inserts a further row has to do the same.
        data::ReleaseCatalogueTables();
    }

    void TearDown() override
    {
        ResetSupport();
        // The catalogue tables are released before the base fixture takes its databases down.
        data::ReleaseCatalogueTables();
        ExportFixture::TearDown();
    }

    // Fills the slots with part codes and a count of 1 each. The codes of an earlier call are
    // cleared but its counts are not, so a test that needs another count sets it after this call.
    static void SetSlots(const std::vector<std::pair<int, double>> &parts)
    {
        KFields.K_BTL_8.Clear();
        for (const auto &[slot, code] : parts) {
            KFields.K_BTL_8[slot] = code;
            KFields.K_ANZ[slot] = 1;
        }
    }

    /// The item lines of a run (the header left out).
    static QStringList Items(bool byMark = false)
    {
        // Runs the whole walk on the loaded support. That can change the support itself, as the
        // exchange of two parts in the dynamic test shows.
        const QStringList lines = ItmFileLines(byMark);
        EXPECT_GE(lines.size(), 10);
        return lines.mid(10);
    }

    // Decodes the file from Windows-1252, so that tests can compare it with ordinary strings.
    QString Written(const QString &name) const
    {
        QFile file(OutFolder() + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return DecodeWindows1252(file.readAll());
    }

    // Returns the raw bytes without decoding, so that the comparison also covers encoding and line
    // ends.
    QByteArray Golden(const QString &name) const
    {
        QFile file(test::sourceDir() + QStringLiteral("/tests/fixtures/export/itm/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    // Writes the loaded support to the output folder and compares it byte by byte with the golden
    // file of the same name. The support must be set up completely before the call.
    void ExpectGolden(const QString &name, bool byMark)
    {
        const QString path = OutFolder() + name;
        WriteItmFile(path, byMark);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // With this variable set the written bytes are printed even when the test passes, which
        // helps when a golden file has to be compared or renewed.
        if (qEnvironmentVariableIsSet("ZAPRA_SHOW_ITM"))
            std::cout << written.toStdString();
        EXPECT_EQ(written, Golden(name)) << "written:\n" << written.toStdString();
    }
};

/// The single-chain fixture: a clamp pair on a beam clamp, two rods with a
/// coupling between (three pieces), an eye nut and a weld lug in slot 1.
void SingleChainSupport()
{
    SetConfigurationName(QStringLiteral("SXHRSLAH"));
    KFields.K_RESTLAENGE_1 = 800;
    KFields.K_RESTLAENGE_2 = 600;
    // Of the three rods only those in slots 7 and 4 have a catalogue length of 0. The one in slot
    // 5 brings its own 500, so the two rest lengths are enough and the chain does not run into the
    // error for a third rod.
    KFields.K_BTL_8.Clear();
    const std::pair<int, double> parts[] = {{9, 43150199}, {8, 77113099}, {7, 66013099}, {6, 64013099},
                                            {5, 66013098}, {4, 66013097}, {3, 61100099}, {1, 73000099}};
    for (const auto &[slot, code] : parts) {
        KFields.K_BTL_8[slot] = code;
        KFields.K_ANZ[slot] = 1;
    }
    // Has to follow the loop, which gives each slot a count of 1.
    KFields.K_ANZ[6] = 3;
}

} // namespace

TEST_F(ItmWalks, GoldenSingleChainSupport)
{
    SingleChainSupport();
    ExpectGolden(QStringLiteral("single_chain.ITM"), false);
}

TEST_F(ItmWalks, GoldenColdSupport)
{
    SetConfigurationName(QStringLiteral("CXHXSLAH"));
    // The clamp part in slot 3 needs a pipe diameter of at least 100, twice its a of 50; without
    // one the walk ends in an error.
    KFields.K_RDM = 219.1;
    KFields.K_HOEHE_GES = 350;
    KFields.K_BREITE = 75.5;
    SetSlots({{4, 53212099}, {3, 57012099}, {2, 55112099}, {1, 54012099}});
    ExpectGolden(QStringLiteral("cold.ITM"), false);
}

TEST_F(ItmWalks, GoldenDynamicSupportOnTwoExchangedParts)
{
    SetConfigurationName(QStringLiteral("DXHGSLAH"));
    KFields.K_LFD_NR = 8;
    // An empty plant, and below a negative travel, so that the golden file also holds these two
    // forms.
    SetFixed(KFields.K_NR_ANL, QString());
    KFields.K_RESTLAENGE_1 = 400;
    KFields.K_RESTLAENGE_2 = 250;
    KFields.K_LG_MAX = 12;
    KFields.K_WEG_EFF = -12.4;
    KFields.K_LAST = 8.5;
    KFields.K_LAST_BERW = 9.25;
    KFields.K_BLOCKIER = 15;
    KFields.K_NAHT = QStringLiteral("6");
    // The parts in slots 2 and 3 are given in the order that makes the writer exchange them; the
    // checks after the run expect them swapped.
    SetSlots({{30, 39012099}, {5, 36012099}, {3, 20212099}, {2, 27212099}, {1, 35012099}});
    ExpectGolden(QStringLiteral("dynamic_G.ITM"), true);
    // The exchange stays with the loaded support; slot 30 keeps its part.
    EXPECT_EQ(KFields.K_BTL_8[2], 20212099);
    EXPECT_EQ(KFields.K_BTL_8[3], 27212099);
    EXPECT_EQ(KFields.K_BTL_8[30], 39012099);
}

TEST_F(ItmWalks, GoldenTwoSidedSupportWritesThePartsBelowTheBeamOnceForEachSide)
{
    SetConfigurationName(QStringLiteral("SXHADSAH"));
    KFields.K_BREITE = 801;
    KFields.K_RDM = 219.1;
    KFields.K_RESTLAENGE_1 = 500;
    KFields.K_RESTLAENGE_2 = 700;
    SetSlots({{8, 41012099}, {7, 79213099}, {6, 66013099}, {5, 66013098}, {4, 66013097}, {3, 66013096}, {1, 73000099}});
    ExpectGolden(QStringLiteral("two_sided_D.ITM"), false);
}

TEST_F(ItmWalks, MirroringBelowASectionEndsAtItsLowerPart)
{
    SetConfigurationName(QStringLiteral("SXHASSAH"));
    // Half of 801 in whole numbers is 400, the X of the mirrored parts.
    KFields.K_BREITE = 801;
    SetSlots({{5, 45012099}, {4, 61100099}, {3, 79413099}, {2, 73000099}});
    // The heights add up from the row lengths: the clamp moves Z to 100, the eye nut sits at 100 +
    // 120 = 220 and the section at 220 + 60 = 280. Only the eye nut between clamp and section is
    // written twice; from the section on, X is 0 again. The lug is placed at the 280 reached so
    // far, without adding its own length.
    EXPECT_EQ(Items(), (QStringList{
                           QStringLiteral("PlaceItem( \"SM_Travik_2010\", \"SECTION_CLAMP\", \"\", LOC(     0,0,     0), \"size\", \"450120\", \"l\", \"   801\" )"),
                           QStringLiteral("PlaceItem( \"SM_Travik_2010\", \"EYE_NUT\", \"\", ROTX(180)+LOC(   400,0,   220), \"size\", \"611099\" )"),
                           QStringLiteral("PlaceItem( \"SM_Travik_2010\", \"EYE_NUT\", \"\", ROTX(180)+LOC(-   400,0,   220), \"size\", \"611099\" )"),
                           QStringLiteral("PlaceItem( \"SM_Travik_2010\", \"SECTION\", \"\", ROTX(180)+LOC(     0,0,   280), \"size\", \"794130\", \"l\", \"   801\" )"),
                           QStringLiteral("PlaceItem( \"SM_Travik_2010\", \"WELD_LUG\", \"\", LOC(     0,0,   280), \"size\", \"730099\" )"),
                       }));
}

TEST_F(ItmWalks, RodsTakeTheRestLengthsBackwardsAndAThirdRodIsAnError)
{
    SetConfigurationName(QStringLiteral("SXHRSLAH"));
    KFields.K_RESTLAENGE_1 = 800;
    KFields.K_RESTLAENGE_2 = 600;
    SetSlots({{3, 66013099}, {2, 66013097}});
    const QStringList items = Items();
    // Six items: each rod is followed by its two TYPE63 items, so the second rod stands at index
    // 3. The upper rod takes the second rest length, 600, which is also the height where the lower
    // rod starts with the first one, 800.
    ASSERT_EQ(items.size(), 6);
    EXPECT_TRUE(items.at(0).endsWith(QStringLiteral("\"length\", \"   600\" )")));
    EXPECT_TRUE(items.at(3).contains(QStringLiteral("LOC(     0,0,   600), ")));
    EXPECT_TRUE(items.at(3).endsWith(QStringLiteral("\"length\", \"   800\" )")));

    // A third rod: nothing written, an older file stays.
    SetSlots({{3, 66013099}, {2, 66013097}, {1, 66013096}});
    const QString path = OutFolder() + QStringLiteral("H-1.ITM");
    // An older file is put in place first, to show that a failing walk does not touch it.
    SaveTextFileLines(path, {QStringLiteral("old")}, TTextEncoding::Windows1252);
    // A try block is used here because the text of the exception is checked as well: it has to
    // name the drawing.
    try {
        WriteItmFile(path, false);
        ADD_FAILURE() << "a third rod was written";
    } catch (const EItmWriteError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("7-3-100"))) << e.what();
    }
    EXPECT_EQ(Written(QStringLiteral("H-1.ITM")), QStringLiteral("old\r\n"));

    // All rest lengths 0: the first rod gets RL1.
    KFields.K_RESTLAENGE_1 = KFields.K_RESTLAENGE_2 = 0;
    SetSlots({{3, 66013099}});
    EXPECT_TRUE(Items().at(0).endsWith(QStringLiteral("\"length\", \"     0\" )")));
}

TEST_F(ItmWalks, TheErrorsOfAWalkNameTheDrawing)
{
    struct Case
    {
        const char *name;
        QString configuration;
        std::vector<std::pair<int, double>> parts;
        double pipe;
    };
    // The clamp part is 2 * 50 = 100 wide. A pipe of 99 is narrower, so the arc sine of 100 / 99
    // would have no value, and a diameter of 0 would be divided by.
    const Case cases[] = {
        {"beam clamp in slot 1", QStringLiteral("SXHRSLAH"), {{1, 77113099}}, 219.1},
        {"clamp part wider than the pipe", QStringLiteral("SXHASSAH"), {{2, 57012099}}, 99},
        {"no pipe diameter", QStringLiteral("SXHASSAH"), {{2, 57012099}}, 0},
    };
    for (const Case &c : cases) {
        ResetSupport();
        SetConfigurationName(c.configuration);
        SetSlots(c.parts);
        KFields.K_RDM = c.pipe;
        EXPECT_THROW(WriteItmFile(OutFolder() + QStringLiteral("E.ITM"), false), EItmWriteError) << c.name;
        // The error must come before the file is created, so that no empty or half-written one is
        // left behind.
        EXPECT_FALSE(QFile::exists(OutFolder() + QStringLiteral("E.ITM"))) << c.name;
    }
    // A clamp part that fits: the step below the pipe axis, Z moving up.
    ResetSupport();
    SetConfigurationName(QStringLiteral("SXHASSAH"));
    KFields.K_RDM = 219.1;
    SetSlots({{2, 57012099}, {1, 73000099}});
    const QStringList items = Items();
    // The clamp part, the lug and the weld line that follows a lug in slot 1.
    ASSERT_EQ(items.size(), 3);
    // 40 + trunc(cos(asin(100 / 219.1)) * 109.55) = 40 + 97.
    EXPECT_TRUE(items.at(1).contains(QStringLiteral("LOC(     0,0,  -137), "))) << items.at(1).toStdString();
    // The walk leaves the computed step in the clamp row buffer with a minus sign; the lug's
    // height above is the same number.
    EXPECT_EQ(T_RSL_Rec.RSL_E, -137);
}

// The two parts depend on each other: the bearing in slot 2 gets a length entry because a block
// lies below it, and the value is the total height K_HOEHE_GES, 350.
TEST_F(ItmWalks, ABearingOnABlockTakesTheBlocksLengthTail)
{
    SetConfigurationName(QStringLiteral("CXHXSLAH"));
    KFields.K_HOEHE_GES = 350;
    SetSlots({{2, 55112099}, {1, 58012099}});
    const QStringList items = Items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0), QStringLiteral("PlaceItem( \"SM_Travik_2010\", \"BEARING\", \"\", LOC(     0,0,     0), \"size\", "
                                          "\"551120\", \"length\", \"   350\" )"));
}

TEST_F(ItmWalks, EmptySlotsGiveTheHeaderAlone)
{
    const QString path = OutFolder() + QStringLiteral("EMPTY.ITM");
    WriteItmFile(path, false);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Ten header lines, each ended by CR LF, the last one included.
    EXPECT_EQ(bytes.count("\r\n"), 10);
    // The degree sign has to be the single Windows-1252 byte B0, and the check below makes sure
    // that no UTF-8 byte order mark comes first.
    EXPECT_TRUE(bytes.contains("ZAPRA N\xB0: 7-3-100 AB\r\n"));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
}

// Runs the path a user takes: the support is read from the project database, moved to the
// selection and written by the registered writer, instead of being set up in the globals by the
// test.
TEST_F(ItmWalks, TheDialogWritesTheChosenDrawingsFile)
{
    AddSupports({{100, 1, QStringLiteral("H-1"), 101, 0, 0}});
    db::Connection &project = connection(data::DatabaseKind::Project);
    // The stored form of the slots: the code of slot 1 as text, and the counts as a string of 30
    // digits, one for each slot, of which only the first is not 0. The key 100000001 also becomes
    // the file name.
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_BTL_8 = ?, K_ANZ = ? WHERE K_F_NR_AUS = ?"),
                 {QStringLiteral("61100099"), QStringLiteral("1") + QString(29, u'0'), 100000001});
    // Keeps the writer installed on the next line from staying registered after this test.
    TScopedExportWriters scoped(ExportWriters());
    InstallItmWriter();
    std::unique_ptr<TFMIVSITM> form(T_TemplateFormSelGrids::CreateForm<TFMIVSITM>());
    // Folder, naming and selection all have to be set before START is clicked, as the run reads
    // them from the form.
    ASSERT_TRUE(form->DirectoryListBox1->SetDirectory(OutFolder()));
    form->DateiNameIdx->setCurrentIndex(0);
    form->NachRechts->click();
    form->START->click();
    const QStringList lines = Written(QStringLiteral("100000001.ITM")).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 11);
    // The support has number 1 and no plant, so the line ends with 1-3-100 and a blank. The mark
    // is included.
    EXPECT_EQ(lines.at(4), QStringLiteral("DESCRIPTION, String,H-1_____________________________; ZAPRA N\u00B0: 1-3-100 "));
    EXPECT_TRUE(lines.at(10).contains(QStringLiteral("\"size\", \"611099\" )"))) << lines.at(10).toStdString();
}

// Uses rows that are already in the catalogue instead of those added by SetUp, and checks only the
// symbols, since lengths and sizes belong to the catalogue.
TEST_F(ItmWalks, DemoCatalogueRowsNameTheirSymbols)
{
    SetConfigurationName(QStringLiteral("SXHASSAH"));
    KFields.K_RESTLAENGE_1 = 500;
    KFields.K_RDM = 219.1;
    SetSlots({{5, 41001090}, {4, 66010400}, {3, 61109000}, {1, 73010000}});
    QStringList symbols;
    for (const QString &line : Items())
        symbols << line.section(QLatin1Char('"'), 3, 3);
    EXPECT_EQ(symbols, (QStringList{"ZP_PIPE_CLAMP", "ZP_ROD", "TYPE63", "TYPE63", "ZP_EYE_NUT", "ZP_WELD_LUG",
                                    "SM_WELD_FILLET_MM"}));
}

TEST_F(ItmWalks, AnItemWithoutSymbolNameIsWrittenAndWarnedOfOnce)
{
    // A clevis row of the catalogue that names no symbol.
    test::insertMinimalRow(connection(data::DatabaseKind::System), QStringLiteral("PGSTAT"),
                           {QStringLiteral("STA_NRN"), QStringLiteral("STA_L_NR"), QStringLiteral("STA_L_NR_K"),
                            QStringLiteral("STA_E"), QStringLiteral("STA_SM_TABLE")},
                           {61000098, QStringLiteral("610098"), QStringLiteral("K10098"), 60, QString()});
    // The tables are released again because this row was added after SetUp had done so.
    data::ReleaseCatalogueTables();
    struct Case
    {
        const char *name;
        const char *configuration;
        std::vector<std::pair<int, double>> parts;
        // Lines with an empty symbol, counted apart from the warnings: the mirrored case has two
        // such lines but one warning.
        int emptyLines;
        QStringList warnings;
    };
    const Case cases[] = {
        {"every row named", "SXHASSAH", {{5, 41012099}, {3, 61100099}, {1, 73000099}}, 0, {}},
        {"one row unnamed", "SXHASSAH", {{5, 41012099}, {3, 61000098}, {1, 73000099}}, 1,
         {"ITM file of drawing 1-3-100: the item of part 61000098 (slot 3) has no symbol name, its catalogue row "
          "names none"}},
        // Below the clamp of a two-sided support each item is written
        // twice, mirrored: one warning for the item.
        {"mirrored under a riser clamp", "SXHBSSBH", {{5, 45012099}, {3, 61000098}}, 2,
         {"ITM file of drawing 1-3-100: the item of part 61000098 (slot 3) has no symbol name, its catalogue row "
          "names none"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetSupport();
        // ResetSupport has set the number to 7; the expected warnings name drawing 1-3-100.
        KFields.K_NR = 100;
        KFields.K_LFD_NR = 1;
        SetConfigurationName(QString::fromLatin1(c.configuration));
        KFields.K_RDM = 219.1;
        KFields.K_BREITE = 600;
        SetSlots(c.parts);
        const QStringList items = Items();
        // The library is part of the search text because each item has an empty argument behind
        // its symbol; without it, lines with a proper symbol would be counted too.
        EXPECT_EQ(items.filter(QStringLiteral("\"SM_Travik_2010\", \"\", ")).size(), c.emptyLines) << items.join(u'\n').toStdString();
        EXPECT_EQ(ItmFileWarnings(), c.warnings);
    }

    // The file is written whole all the same, and the warnings stay for the
    // dialog to show.
    const QString path = OutFolder() + QStringLiteral("UNNAMED.ITM");
    WriteItmFile(path, false);
    EXPECT_TRUE(QFileInfo(path).isFile());
    // The support has been walked twice since the last reset, by Items() and by WriteItmFile, and
    // there is still one warning: each run starts its own list.
    EXPECT_EQ(ItmFileWarnings().size(), 1);
}
