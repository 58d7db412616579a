// The empty state of the drawing records and the number texts of the
// dimension chain. The expected record images are built from byte offsets,
// independently of the record's member names.
#include "common/diafeld.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/uPartBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

template <typename T>
Bytes BytesOf(const T &record)
{
    Bytes b(sizeof(T));
    std::memcpy(b.data(), &record, sizeof(T));
    return b;
}

template <typename T>
void Fill(T &record, unsigned char pattern)
{
    std::memset(static_cast<void *>(&record), pattern, sizeof(T));
}

/// Writes a text blank-padded to `width` UTF-16 characters at `offset`.
void PutText(Bytes &b, std::size_t offset, const std::u16string &text, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i) {
        const char16_t c = i < text.size() ? text[i] : u' ';
        std::memcpy(&b[offset + 2 * i], &c, 2);
    }
}

void PutInt(Bytes &b, std::size_t offset, std::int32_t v) { std::memcpy(&b[offset], &v, 4); }
void PutFloat(Bytes &b, std::size_t offset, float v) { std::memcpy(&b[offset], &v, 4); }

class PartBuffer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_programDir = ProgramDir;
        m_kfields = KFields;
        m_print = PrintSettings;
        ProgramDir = QStringLiteral("/opt/zapra/bin/");
        // Every byte starts as a pattern, so untouched bytes show.
        Fill(Uebergabe1, 0xAB);
        Fill(Uebergabe2, 0xAB);
        Fill(Uebergabe3, 0xAB);
        Fill(Uebergabe4, 0xAB);
    }
    void TearDown() override
    {
        ProgramDir = m_programDir;
        KFields = m_kfields;
        PrintSettings = m_print;
    }

private:
    QString m_programDir;
    TKFields m_kfields;
    TPrintSettings m_print;
};

TEST_F(PartBuffer, ClearedRecordsHoldNoPartAndTheResetHeader)
{
    KFields.K_KATA_KZ = false;
    PrintSettings.POSNR_MUTTERN_KZ = true;
    const Bytes before2 = BytesOf(Uebergabe2);
    const Bytes before3 = BytesOf(Uebergabe3);

    ClearPartBuffer();

    Bytes items(1020, 0);
    for (std::size_t i = 0; i < 30; ++i) {
        PutText(items, i * 34 + 0, u"00000000", 9);
        PutText(items, i * 34 + 18, u"0000", 5);
        PutText(items, i * 34 + 28, u"00", 3);
    }
    EXPECT_EQ(BytesOf(Uebergabe1), items);

    Bytes e = before2;
    std::memset(&e[0], 0, 520);
    const std::u16string folder = u"/opt/zapra/bin/";
    std::memcpy(&e[0], folder.data(), folder.size() * 2);
    PutInt(e, 520, 0);
    PutInt(e, 524, 0);
    PutInt(e, 528, 0);
    PutFloat(e, 532, 1.0f);
    PutText(e, 552, u"", 2);
    PutText(e, 556, u"", 2);
    PutText(e, 560, u"0000", 5);
    PutText(e, 570, u"0000", 7);
    PutText(e, 584, u"", 12);
    PutText(e, 608, u"000000", 7);
    PutText(e, 622, u"", 2);
    PutText(e, 626, u"M", 1); // 628 is not written
    PutText(e, 630, u"00000", 8);
    PutText(e, 646, u"00000", 8);
    PutText(e, 662, u"0000", 8);
    PutText(e, 678, u"", 14);
    PutText(e, 706, u"", 14);
    PutText(e, 734, u"", 14);
    for (std::size_t o : {762, 763, 764, 765, 766, 767, 772, 777, 794, 795})
        e[o] = 0;
    e[774] = 1;
    e[775] = 1;
    e[776] = 1;
    PutText(e, 778, u"", 6);
    PutText(e, 790, u"", 2);
    EXPECT_EQ(BytesOf(Uebergabe2), e);

    Bytes e3 = before3;
    std::memset(&e3[0], 0, 56); // the page scale at 56 and the width at 60 stay
    EXPECT_EQ(BytesOf(Uebergabe3), e3);
    EXPECT_EQ(BytesOf(Uebergabe4), Bytes(40, 0));
}

TEST_F(PartBuffer, CatalogueLetterAndNutNumbersFollowTheSupport)
{
    KFields.K_KATA_KZ = true;
    PrintSettings.POSNR_MUTTERN_KZ = false;
    ClearPartBuffer();
    EXPECT_EQ(Uebergabe2.CatalogueCode[0], u'U');
    EXPECT_EQ(BytesOf(Uebergabe2)[628], 0xAB);
    EXPECT_EQ(Uebergabe2.ShowNutPositions, 0);
}

TEST_F(PartBuffer, ClearedRecordsDependOnlyOnWhatTheyKeep)
{
    // Two different histories give the same bytes in the range the drawing
    // library hashes, once the fields the reset keeps are equal.
    ClearPartBuffer();
    const Bytes first = BytesOf(Uebergabe2);
    Fill(Uebergabe2, 0x5C);
    Uebergabe2.ViewSplit = 0xABABABAB;
    Uebergabe2.Preview = 0xAB;
    Uebergabe2.CatalogueCode[1] = 0xABAB;
    ClearPartBuffer();
    const Bytes second = BytesOf(Uebergabe2);
    EXPECT_TRUE(std::equal(first.begin() + HashedUebergabe2First, first.begin() + HashedUebergabe2End,
                           second.begin() + HashedUebergabe2First));
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 520, second.begin()));
}

TEST_F(PartBuffer, AProgramFolderTooLongForTheRecordIsRefusedBeforeAnythingChanges)
{
    ProgramDir = QString(260, QLatin1Char('d'));
    const Bytes before1 = BytesOf(Uebergabe1);
    const Bytes before2 = BytesOf(Uebergabe2);
    EXPECT_THROW(ClearPartBuffer(), std::length_error);
    EXPECT_EQ(BytesOf(Uebergabe1), before1);
    EXPECT_EQ(BytesOf(Uebergabe2), before2);

    ProgramDir = QString(259, QLatin1Char('d'));
    ClearPartBuffer();
    EXPECT_EQ(Uebergabe2.GraphicFolder[258], u'd');
    EXPECT_EQ(Uebergabe2.GraphicFolder[259], u'\0');
}

struct NumberTextCase
{
    int value;
    const char *two;
    const char *four;
};

class NumberTexts : public ::testing::TestWithParam<NumberTextCase>
{
};

TEST_P(NumberTexts, LeadingZerosUpToTheWidth)
{
    const NumberTextCase &c = GetParam();
    QString two = QStringLiteral("stale");
    QString four = QStringLiteral("stale");
    TwoDigitText(c.value, two);
    FourDigitText(c.value, four);
    EXPECT_EQ(two.toStdString(), c.two);
    EXPECT_EQ(four.toStdString(), c.four);
}

// Longer texts are given as they are, never the caller's previous text.
INSTANTIATE_TEST_SUITE_P(Table, NumberTexts,
                         ::testing::Values(NumberTextCase{0, "00", "0000"}, NumberTextCase{7, "07", "0007"},
                                           NumberTextCase{24, "24", "0024"}, NumberTextCase{45, "45", "0045"},
                                           NumberTextCase{250, "250", "0250"}, NumberTextCase{3000, "3000", "3000"},
                                           NumberTextCase{-5, "-5", "00-5"}, NumberTextCase{-50, "-50", "0-50"},
                                           NumberTextCase{-100, "-100", "-100"},
                                           NumberTextCase{12500, "12500", "12500"}));

TEST(LoadGroupCodes, PairsAreRecodedOnceAndTheRestKept)
{
    const std::pair<const char *, const char *> cases[] = {
        {"ABC12xyz", "ABC02xyz"}, {"ABC09xyz", "ABC0Cxyz"}, {"ABC10xyz", "ABC0Dxyz"}, {"ABC19xyz", "ABC09xyz"},
        {"ABC20xyz", "ABC10xyz"}, {"ABC21xyz", "ABC20xyz"}, {"ABC24xyz", "ABC50xyz"}, {"ABC25xyz", "ABC25xyz"},
        {"ABC00xyz", "ABC00xyz"}, {"ABC24xyzEXTRA", "ABC50xyz"}, {"ABC1", "ABC1"}, {"AB", "AB"}, {"", ""},
    };
    for (const auto &[in, out] : cases) {
        QString text = QStringLiteral("stale");
        RecodeLoadGroupText(QString::fromLatin1(in), text);
        EXPECT_EQ(text.toStdString(), out) << in;
    }
}

TEST(LoadGroupCodes, PartNumbersAreWrittenAsTheirDigits)
{
    QString text;
    RecodePartNumber(text, 29212000.0);
    EXPECT_EQ(text, QStringLiteral("29202000"));
    RecodePartNumber(text, 70345601.0);
    EXPECT_EQ(text, QStringLiteral("70345601"));
    RecodePartNumber(text, 12318.5); // a fraction keeps its separator among the characters
    EXPECT_EQ(text, QStringLiteral("12308.5"));
}

} // namespace
