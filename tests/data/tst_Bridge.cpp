// The header fill of the drawing records from the support record, with the
// title text from the demo catalogue's text table.
#include "CatalogueFixture.h"

#include "data/store/BRIDGE.h"
#include "data/store/uPartBuffer.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Takes the whole object representation, padding included, so tests can check byte offsets and
// gaps that no named member reaches. T has to be trivially copyable for the memcpy to be valid.
template <typename T>
Bytes RecordBytes(const T &record)
{
    Bytes b(sizeof(T));
    std::memcpy(b.data(), &record, sizeof(T));
    return b;
}

/// The UTF-16 text of `width` characters at a byte offset of a record.
QString TextAt(const Bytes &b, std::size_t offset, std::size_t width)
{
    QString text;
    for (std::size_t i = 0; i < width; ++i) {
        // The offset counts bytes and the width counts characters, so 16 characters at offset 0
        // cover bytes 0 to 31. Copying through memcpy avoids a misaligned or aliasing read.
        char16_t c;
        std::memcpy(&c, &b[offset + 2 * i], 2);
        text += QChar(c);
    }
    return text;
}

std::int32_t IntAt(const Bytes &b, std::size_t offset)
{
    std::int32_t v;
    std::memcpy(&v, &b[offset], 4);
    return v;
}

// Starts each test with the three transfer records full of a marker byte and a support record that
// has just enough set for the fill to run. Tests change KFields or PrintSettings and then call
// FillUebergabeRecords.
class FillRecords : public zapra::test::CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        m_programDir = ProgramDir;
        ProgramDir = QStringLiteral("/opt/zapra/bin/");
        // After this a byte still holding 0xAB was not written by the fill, and a zero was written
        // on purpose.
        std::memset(static_cast<void *>(&Uebergabe2), 0xAB, sizeof Uebergabe2);
        std::memset(static_cast<void *>(&Uebergabe3), 0xAB, sizeof Uebergabe3);
        std::memset(static_cast<void *>(&Uebergabe4), 0xAB, sizeof Uebergabe4);
        PrintSettings = TPrintSettings();
        PrintSettings.DRCK_DIM_KZ = true;
        KFields.K_BTL_8[1] = 29210000; // load group 10
        KFields.K_MHOEHE_OBENL = QStringLiteral("1000");
        KFields.K_MHOEHE_OBENR = QStringLiteral("2500");
        KFields.K_MHOEHE_UNTEN = QStringLiteral("-1000");
        // The right upper elevation gets its imperial text here, while the left upper and the
        // lower one stay empty and have to be derived from their millimetres.
        KFields.K_IHOEHE_OBENR = QStringLiteral("8'2.425\"");
    }
    void TearDown() override
    {
        ProgramDir = m_programDir;
        CatalogueFixture::TearDown();
    }

private:
    QString m_programDir;
};

TEST(FeetInchText, WholeFeetAndInchesWithThreeDecimals)
{
    // 1000 mm is 39.370 inches, so 3 feet and 3.370 inches. A negative length carries its sign in
    // both parts, blanks around the number are ignored, and empty or non-numeric text counts as
    // zero. 304 and 305 mm lie on either side of one foot (304.8 mm).
    const std::pair<const char *, const char *> cases[] = {
        {"1000", "3'3.370\""}, {"-1000", "-3'-3.370\""}, {"", "0'0.000\""}, {"abc", "0'0.000\""},
        {"304", "0'11.969\""}, {"305", "1'0.008\""},    {" 2500 ", "8'2.425\""}, {"0", "0'0.000\""},
    };
    for (const auto &[mm, text] : cases)
        EXPECT_EQ(MmToFeetInchText(QString::fromLatin1(mm)).toStdString(), text) << mm;
}

TEST_F(FillRecords, HeaderFieldsComeFromTheSupportAndTheRestIsLeftAlone)
{
    KFields.K_HOEHE_GES = 1234;
    KFields.K_KATA_KZ = true;
    KFields.K_NAHT = QStringLiteral("a4");
    KFields.K_NAHT_I = QStringLiteral("5/32\"");
    KFields.K_T49G_KZ = QStringLiteral("3");
    // The fractions here and below show that conversion to whole numbers cuts towards zero: 80.9
    // becomes 80, -12.9 becomes -12 and 219.1 becomes 219.
    KFields.K_DAEMMST = 80.9;
    KFields.K_BREITE = 450.7;
    KFields.K_BREITE_2 = -12.9;
    KFields.K_PROFIL_H791 = 100;
    KFields.K_PROFIL_H799 = 700;
    KFields.K_RDM = 219.1;
    KFields.K_BLOCKIER = 3;
    KFields.K_TXT_PRF_B = 160;
    KFields.K_RESTLAENGE_1 = 1750;
    KFields.K_TAB_SAZ_1 = 2;
    KFields.K_RESTLAENGE_5 = 20;
    KFields.K_TAB_SAZ_5 = 7;
    PrintSettings.POSNR_MUTTERN_KZ = true;
    // Taken after the marker fill and before the call, so the ranges the fill must not touch can
    // be compared byte for byte.
    const Bytes before = RecordBytes(Uebergabe2);

    FillUebergabeRecords();
    const Bytes b = RecordBytes(Uebergabe2);

    EXPECT_EQ(TextAt(b, 0, 16), QStringLiteral("/opt/zapra/bin/") + QChar(0));
    // The folder field is 260 characters, bytes 0 to 519. The text takes 15 characters, so the
    // rest must be zero from byte 30 on, with no marker left behind the terminator.
    EXPECT_TRUE(std::all_of(b.begin() + 30, b.begin() + 520, [](unsigned char c) { return c == 0; }));
    EXPECT_EQ(IntAt(b, 520), 0);
    EXPECT_EQ(IntAt(b, 524), 0);
    EXPECT_EQ(IntAt(b, 528), 0);
    EXPECT_EQ(Uebergabe2.Zoom, 1.0f);
    EXPECT_EQ(TextAt(b, 570, 7), QStringLiteral("1234   "));
    EXPECT_EQ(TextAt(b, 622, 2), QStringLiteral("M "));
    EXPECT_EQ(TextAt(b, 626, 2), QStringLiteral("U "));
    // The fixed texts follow each other without gaps: 8 characters take 16 bytes (630, 646, 662)
    // and 14 characters take 28 (678, 706, 734). They are left-aligned and filled with blanks, not
    // terminated.
    EXPECT_EQ(TextAt(b, 630, 8), QStringLiteral("1000    "));
    EXPECT_EQ(TextAt(b, 646, 8), QStringLiteral("2500    "));
    EXPECT_EQ(TextAt(b, 662, 8), QStringLiteral("-1000   "));
    EXPECT_EQ(TextAt(b, 678, 14), QStringLiteral("3'3.370\"      "));
    EXPECT_EQ(TextAt(b, 706, 14), QStringLiteral("8'2.425\"      ")); // given, not derived
    EXPECT_EQ(TextAt(b, 734, 14), QStringLiteral("-3'-3.370\"    "));
    EXPECT_EQ(b[772], 0);
    EXPECT_EQ(b[773], 0);
    EXPECT_EQ(b[774], 1);
    EXPECT_EQ(b[775], 1);
    EXPECT_EQ(b[776], 1);
    EXPECT_EQ(TextAt(b, 778, 6), QStringLiteral("a4    "));
    EXPECT_EQ(TextAt(b, 790, 1), QStringLiteral("3"));
    // Alignment gaps must come out as zero although they held the marker before, so the fill has
    // to clear them explicitly.
    for (std::size_t padding : {767, 777, 794, 795})
        EXPECT_EQ(b[padding], 0) << padding;

    // Owned by the record store, the dimension chain and the windows.
    for (auto [from, to] : {std::pair<std::size_t, std::size_t>{536, 570}, {584, 622}, {762, 767}, {768, 772}, {792, 794},
                            {796, 808}})
        EXPECT_TRUE(std::equal(b.begin() + from, b.begin() + to, before.begin() + from)) << from << ".." << to;

    EXPECT_EQ(Uebergabe3.Insulation, 80);
    EXPECT_EQ(Uebergabe3.Span, 450);
    EXPECT_EQ(Uebergabe3.Width2, -12);
    EXPECT_EQ(Uebergabe3.ProfileHeight791, 100);
    EXPECT_EQ(Uebergabe3.ProfileHeight799, 700);
    EXPECT_EQ(Uebergabe3.PipeDiameter, 219);
    EXPECT_EQ(Uebergabe3.Blocking, 3);
    EXPECT_EQ(Uebergabe3.RodLimitA, 0);
    EXPECT_EQ(Uebergabe3.RodLimitB, 0);
    EXPECT_EQ(RecordBytes(Uebergabe3)[56], 0xAB); // the page scale is not touched
    EXPECT_EQ(Uebergabe3.ProfileTextWidth, 160);
    // The support record numbers its rods from 1 and the transfer record from 0, so K_RESTLAENGE_5
    // lands in Rods[4].
    EXPECT_EQ(Uebergabe4.Rods[0].RestLength, 1750);
    EXPECT_EQ(Uebergabe4.Rods[0].FullPieces, 2);
    EXPECT_EQ(Uebergabe4.Rods[4].RestLength, 20);
    EXPECT_EQ(Uebergabe4.Rods[4].FullPieces, 7);

    // The support record receives the derived imperial elevations too.
    EXPECT_EQ(KFields.K_IHOEHE_OBENL, QStringLiteral("3'3.370\""));
    EXPECT_EQ(KFields.K_IHOEHE_UNTEN, QStringLiteral("-3'-3.370\""));
}

TEST_F(FillRecords, UnitLetterAndWeldTextFollowThePrintUnits)
{
    KFields.K_NAHT = QStringLiteral("a4");
    KFields.K_NAHT_I = QStringLiteral("3/16");
    const struct
    {
        bool metric;
        bool levelDifferences;
        char16_t letter;
        const char *weld;
    } cases[] = {{true, false, u'M', "a4    "}, {true, true, u'm', "a4    "}, {false, false, u'I', "3/16  "},
                 {false, true, u'i', "3/16  "}};
    for (const auto &c : cases) {
        PrintSettings.DRCK_DIM_KZ = c.metric;
        KFields.K_ST_E_6 = c.levelDifferences;
        FillUebergabeRecords();
        EXPECT_EQ(Uebergabe2.UnitCode[0], c.letter);
        EXPECT_EQ(zapra::test::Text(Uebergabe2.WeldSizeText).toStdString(), c.weld);
    }
}

// K_AN_GEB and K_S_Y_KZ choose the text kind: 0 gives SNA, 75 gives SNB, and 35 gives SNC or SND
// depending on K_S_Y_KZ. The fill leaves kind and load group in the text table's globals, where
// the test reads them.
TEST_F(FillRecords, TitleTextByKindOfSupportAndLoadGroup)
{
    const struct
    {
        std::int16_t anGeb;
        bool static_;
        const char *kind;
        const char *title;
    } cases[] = {
        // The rows' texts are the weld sizes in inches of load group D.
        {0, false, "SNA", "1/8\""},
        {75, false, "SNB", "1/8\""},
        {35, true, "SNC", "5/32\""},
        {35, false, "SND", "3/16\""},
    };
    for (const auto &c : cases) {
        KFields.K_AN_GEB = c.anGeb;
        KFields.K_S_Y_KZ = c.static_;
        FillUebergabeRecords();
        EXPECT_EQ(zapra::test::Text(TxtSearchKz).toStdString(), c.kind);
        EXPECT_EQ(TxtRecord.TXT_LGR_NR, 10);
        EXPECT_EQ(TxtRecord.TXT_TEXT.toStdString(), c.title);
    }
}

TEST_F(FillRecords, AMissingTitleLeavesNoTitleOfTheSupportDrawnBefore)
{
    FillUebergabeRecords();
    ASSERT_FALSE(TxtRecord.TXT_TEXT.isEmpty());
    // The fourth and fifth digits of the part number match the load group: 29210000 goes with
    // group 10, 29299000 with group 99.
    for (double firstSlot : {29299000.0, 0.0}) { // load group 99 has no title; no part none either
        KFields.K_BTL_8[1] = firstSlot;
        FillUebergabeRecords();
        EXPECT_TRUE(TxtRecord.TXT_TEXT.isEmpty()) << firstSlot;
    }
}

TEST_F(FillRecords, AProgramFolderTooLongIsRefusedBeforeAnythingChanges)
{
    // One slash and 259 letters make 260 characters, which leaves no room for the terminator in
    // the 260-character field.
    ProgramDir = QStringLiteral("/") + QString(259, QLatin1Char('x'));
    const Bytes before2 = RecordBytes(Uebergabe2);
    const Bytes before3 = RecordBytes(Uebergabe3);
    const QString imperial = KFields.K_IHOEHE_OBENL;
    EXPECT_THROW(FillUebergabeRecords(), std::length_error);
    EXPECT_EQ(RecordBytes(Uebergabe2), before2);
    EXPECT_EQ(RecordBytes(Uebergabe3), before3);
    // The fill also writes derived elevations back into KFields, so the length check has to come
    // before that step as well.
    EXPECT_EQ(KFields.K_IHOEHE_OBENL, imperial);
}

} // namespace
