// The parts list (KONBTL10) and the extra items (KONETR10) of a support on
// a fresh project database.
#include "CatalogueFixture.h"

#include "common/ListTotals.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uTableColumns.h"

#include <QSqlQuery>

using zapra::data::ERecordRefused;
using zapra::test::insertMinimalRow;

namespace {

constexpr qint64 Key = 1000007;

class PartListStore : public zapra::test::CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        insertMinimalRow(project(), QStringLiteral("KONSTR10"), {"ID", "K_PRJINF_ID", "K_F_NR_AUS"}, {0, 1, Key});
        insertMinimalRow(project(), QStringLiteral("KONSTR10"), {"ID", "K_PRJINF_ID", "K_F_NR_AUS"}, {0, 1, Key + 1});
        ClearPartList();
        ClearExtraItems();
        CurrentSupportKeyText = QString::number(Key);
    }

    /// Position i of a varied list.
    static void FillPosition(int i)
    {
        PartList.KB_POS[i] = static_cast<std::int16_t>(i);
        PartList.KB_BTL_8[i] = 29210000 + i;
        PartList.KB_BTL[i] = QStringLiteral("%1").arg(290000 + i);
        PartList.KB_BTL_ZUS[i] = i % 2 ? QStringLiteral("M16x%1-HD").arg(100 + i) : QStringLiteral("0123456789ABCDEF");
        PartList.KB_BREITE[i] = static_cast<std::int16_t>(i * 10);
        PartList.KB_BREITE_2[i] = static_cast<std::int16_t>(-i);
        PartList.KB_ZUS[i] = QStringLiteral("L=%1").arg(i * 125);
        PartList.KB_ZUS_I[i] = QStringLiteral("L=%1'-%2\"").arg(i).arg(i % 12);
        PartList.KB_ANZ[i] = static_cast<std::int16_t>(i % 4 + 1);
        PartList.KB_KBEZ[i] = QStringLiteral("%1").arg(29 + i % 3);
        PartList.KB_PRS[i] = 12.25 * i;
        PartList.KB_WST[i] = static_cast<std::int16_t>(90 + i);
        PartList.KB_GEW[i] = 0.125 * i + 1.0 / 3.0;
        PartList.KB_HD_KZ[i] = i % 3 == 0;
    }

    static void FillExtraItem(int i)
    {
        T_KE_Rec &e = ExtraItemList.Entry(i);
        e.KE_BTL_ZUS = QStringLiteral("X-%1").arg(i);
        e.KE_BEZ = QStringLiteral("Grating support plate %1 äöü").arg(i);
        e.KE_GEW = 2.5 * i;
        e.KE_PRS = 10.0 + i;
        e.KE_ANZ = static_cast<std::int16_t>(i);
        e.KE_ZUS = QStringLiteral("200x%1").arg(i);
        e.KE_WST = QStringLiteral("S235JR");
    }

    qlonglong count(const char *table, const char *keyColumn, qint64 key)
    {
        return project()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(keyColumn)),
                    {key})
            .toLongLong();
    }
};

TEST_F(PartListStore, TwentyFourPositionsComeBackWholeAndA25thRowIsNotLoaded)
{
    PartList.KB_F_NR_AUS = Key;
    for (int i = 1; i <= 24; ++i)
        FillPosition(i);
    const TPartList written = PartList;

    ASSERT_TRUE(SavePartList());
    EXPECT_EQ(PartList.Count, 24);
    EXPECT_EQ(count("KONBTL10", "KB_F_NR_AUS", Key), 24);
    insertMinimalRow(project(), QStringLiteral("KONBTL10"), {"ID", "KB_F_NR_AUS", "KB_POS", "KB_BTL_8"}, {0, Key, 25, 99999999});

    ClearPartList();
    LoadPartList();
    EXPECT_EQ(PartList.Count, 24);
    EXPECT_EQ(PartList.KB_F_NR_AUS, Key);
    for (int i = 1; i <= 24; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PartList.KB_POS[i], written.KB_POS[i]);
        EXPECT_EQ(PartList.KB_BTL_8[i], written.KB_BTL_8[i]);
        EXPECT_EQ(PartList.KB_BTL[i], written.KB_BTL[i]);
        EXPECT_EQ(PartList.KB_BTL_ZUS[i], written.KB_BTL_ZUS[i]);
        EXPECT_EQ(PartList.KB_BREITE[i], written.KB_BREITE[i]);
        EXPECT_EQ(PartList.KB_BREITE_2[i], written.KB_BREITE_2[i]);
        EXPECT_EQ(PartList.KB_ZUS[i], written.KB_ZUS[i]);
        EXPECT_EQ(PartList.KB_ZUS_I[i], written.KB_ZUS_I[i]);
        EXPECT_EQ(PartList.KB_ANZ[i], written.KB_ANZ[i]);
        EXPECT_EQ(PartList.KB_KBEZ[i], written.KB_KBEZ[i]);
        EXPECT_EQ(PartList.KB_PRS[i], written.KB_PRS[i]);
        EXPECT_EQ(PartList.KB_WST[i], written.KB_WST[i]);
        // Stored as every list states it: rounded once to cents.
        EXPECT_DOUBLE_EQ(PartList.KB_GEW[i], zapra::RoundCents(written.KB_GEW[i]));
        EXPECT_EQ(PartList.KB_HD_KZ[i], written.KB_HD_KZ[i]);
    }
}

TEST_F(PartListStore, TheListEndsAtTheFirstFreePosition)
{
    PartList.KB_F_NR_AUS = Key;
    for (int i : {1, 2, 4, 5})
        FillPosition(i);
    ASSERT_TRUE(SavePartList());
    EXPECT_EQ(PartList.Count, 2);
    EXPECT_EQ(count("KONBTL10", "KB_F_NR_AUS", Key), 2);
}

TEST_F(PartListStore, AnEmptyListWritesNothing)
{
    PartList.KB_F_NR_AUS = Key;
    FillPosition(2);
    EXPECT_FALSE(SavePartList());
    EXPECT_EQ(count("KONBTL10", "KB_F_NR_AUS", Key), 0);
}

TEST_F(PartListStore, APositionThatDoesNotFitItsColumnsIsRefusedBeforeAnyRowIsWritten)
{
    PartList.KB_F_NR_AUS = Key;
    for (int i = 1; i <= 3; ++i)
        FillPosition(i);
    PartList.KB_ZUS[3] = QStringLiteral("L=123456789012X"); // 15 characters, the column holds 14
    try {
        SavePartList();
        FAIL() << "not refused";
    } catch (const ERecordRefused &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("KONBTL10.KB_ZUS"))) << e.message().toStdString();
    }
    EXPECT_EQ(count("KONBTL10", "KB_F_NR_AUS", Key), 0);

    PartList.KB_ZUS[3] = QStringLiteral("L=12345678901 "); // a trailing blank beyond the column carries nothing
    PartList.KB_F_NR_AUS = 0;
    EXPECT_THROW(SavePartList(), ERecordRefused); // no support key
}

TEST_F(PartListStore, KeysAreNumbersNotStatementText)
{
    PartList.KB_F_NR_AUS = Key + 1;
    FillPosition(1);
    ASSERT_TRUE(SavePartList());
    for (const char *text : {"1000008 OR 1=1", "1000008'", "", "abc"}) {
        CurrentSupportKeyText = QString::fromLatin1(text);
        EXPECT_THROW(LoadPartList(), std::invalid_argument) << text;
        EXPECT_THROW(LoadExtraItems(), std::invalid_argument) << text;
    }
    CurrentSupportKeyText = QStringLiteral(" 1000008 ");
    LoadPartList();
    EXPECT_EQ(PartList.Count, 1);
}

TEST_F(PartListStore, ClearedListHasBlanksAndZeros)
{
    PartList.KB_F_NR_AUS = Key;
    PartList.Count = 3;
    FillPosition(24);
    ClearPartList();
    EXPECT_EQ(PartList.Count, 0);
    EXPECT_EQ(PartList.KB_F_NR_AUS, 0);
    EXPECT_EQ(PartList.KB_BTL_8[24], 0);
    EXPECT_EQ(PartList.KB_BTL_ZUS[24], QStringLiteral(" "));
    EXPECT_EQ(PartList.KB_KBEZ[24], QStringLiteral(" "));
    EXPECT_EQ(PartList.KB_GEW[24], 0.0);
    EXPECT_FALSE(PartList.KB_HD_KZ[24]);
    EXPECT_THROW(PartList.KB_POS[25], std::out_of_range);
    EXPECT_THROW(PartList.KB_POS[0], std::out_of_range);
}

TEST_F(PartListStore, ExtraItemsComeBackWithPoundsConvertedToKilograms)
{
    const struct
    {
        bool fromLbs;
        double stored;
    } cases[] = {{false, 10.0}, {true, 4.536}};
    for (const auto &c : cases) {
        DeleteExtraItems(Key);
        ClearExtraItems();
        ExtraItemList.Key = Key;
        ExtraItemList.Count = 2;
        FillExtraItem(1);
        ExtraItemList.Entry(1).KE_GEW = 10.0; // entry 2 stays cleared
        SaveExtraItems(c.fromLbs);

        ClearExtraItems();
        LoadExtraItems();
        ASSERT_EQ(ExtraItemList.Count, 2);
        EXPECT_EQ(ExtraItemList.Key, 0); // loading does not touch the key
        const T_KE_Rec &e = ExtraItemList.Entry(1);
        EXPECT_DOUBLE_EQ(e.KE_GEW, c.stored);
        EXPECT_EQ(e.KE_BEZ, QStringLiteral("Grating support plate 1 äöü"));
        EXPECT_EQ(e.KE_BTL_ZUS, QStringLiteral("X-1"));
        EXPECT_EQ(e.KE_PRS, 11.0);
        EXPECT_EQ(e.KE_ANZ, 1);
        EXPECT_EQ(e.KE_ZUS, QStringLiteral("200x1"));
        EXPECT_EQ(e.KE_WST, QStringLiteral("S235JR"));
        // A cleared entry is stored with single blanks, never empty texts.
        EXPECT_EQ(ExtraItemList.Entry(2).KE_BEZ, QStringLiteral(" "));
        EXPECT_EQ(project().scalar(QStringLiteral("SELECT COUNT(*) FROM KONETR10 WHERE KE_F_NR_AUS = ? AND KE_WST = ' ' "
                                                  "AND CHAR_LENGTH(KE_WST) = 1"),
                                   {Key})
                      .toInt(),
                  1);
    }
}

// Loading and saving a support again and again must not change what its
// extra items weigh: an imperial support loads pounds and saves kilograms.
TEST_F(PartListStore, ExtraItemsKeepTheirKilogramsOverLoadAndSave)
{
    const double pounds[] = {10.0, 2.2, 0.1, 123.456, 7.0 / 3.0};
    const auto storedKg = [this] {
        std::vector<double> kg;
        QSqlQuery q = project().exec(QStringLiteral("SELECT KE_GEW FROM KONETR10 WHERE KE_F_NR_AUS = ? ORDER BY ID"), {Key});
        while (q.next())
            kg.push_back(q.value(0).toDouble());
        return kg;
    };
    for (bool imperial : {true, false}) {
        SCOPED_TRACE(imperial ? "imperial" : "metric");
        KFields.K_EINH_KZ = imperial;
        DeleteExtraItems(Key);
        ClearExtraItems();
        ExtraItemList.Key = Key;
        ExtraItemList.Count = static_cast<std::int16_t>(std::size(pounds));
        for (int i = 1; i <= ExtraItemList.Count; ++i) {
            FillExtraItem(i);
            ExtraItemList.Entry(i).KE_GEW = pounds[i - 1];
        }
        SaveExtraItems(KFields.K_EINH_KZ);
        const std::vector<double> first = storedKg();
        ASSERT_EQ(first.size(), std::size(pounds));
        EXPECT_DOUBLE_EQ(first[0], imperial ? 4.536 : 10.0);
        for (int round = 1; round <= 3; ++round) {
            ClearExtraItems();
            LoadExtraItems();
            for (int i = 1; i <= ExtraItemList.Count; ++i)
                EXPECT_DOUBLE_EQ(ExtraItemList.Entry(i).KE_GEW, pounds[i - 1]) << "round " << round << ", item " << i;
            DeleteExtraItems(Key);
            ExtraItemList.Key = Key;
            SaveExtraItems(KFields.K_EINH_KZ);
            const std::vector<double> again = storedKg();
            ASSERT_EQ(again.size(), first.size());
            for (std::size_t i = 0; i < first.size(); ++i)
                EXPECT_DOUBLE_EQ(again[i], first[i]) << "round " << round << ", item " << i + 1;
        }
    }
}

TEST_F(PartListStore, OnlyTheFirstTenStoredExtraItemsAreLoaded)
{
    ExtraItemList.Key = Key;
    ExtraItemList.Count = 10;
    for (int i = 1; i <= 10; ++i)
        FillExtraItem(i);
    SaveExtraItems(false);
    // An eleventh row written by other means (this program refuses it).
    project().exec(
        QStringLiteral("INSERT INTO KONETR10 (KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, KE_ZUS, KE_WST) "
                       "VALUES (?, 'X', 'eleventh', 1, 1, 11, 'X', 'X')"),
        {Key});
    EXPECT_EQ(count("KONETR10", "KE_F_NR_AUS", Key), 11);

    LoadExtraItems();
    EXPECT_EQ(ExtraItemList.Count, 10);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(ExtraItemList.Entry(i).KE_ANZ, i);
}

// One item at a time (the extra items window): up to the tenth, which
// is read back with the others; the eleventh is refused and not written.
TEST_F(PartListStore, AnEleventhAppendedExtraItemIsRefused)
{
    ExtraItemList.Key = Key;
    ExtraItemList.Count = 1;
    for (int i = 1; i <= 11; ++i) {
        FillExtraItem(1);
        ExtraItemList.Entry(1).KE_ANZ = static_cast<std::int16_t>(i);
        if (i <= 10) {
            AppendExtraItem();
            continue;
        }
        try {
            AppendExtraItem();
            ADD_FAILURE() << "the eleventh was stored";
        } catch (const ERecordRefused &e) {
            EXPECT_EQ(e.message(), QStringLiteral("The drawing has 10 extra items already, as many as it can hold: this item "
                                                  "is not stored."));
        }
    }
    EXPECT_EQ(count("KONETR10", "KE_F_NR_AUS", Key), 10);
    LoadExtraItems();
    ASSERT_EQ(ExtraItemList.Count, 10);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(ExtraItemList.Entry(i).KE_ANZ, i);
}

TEST_F(PartListStore, ExtraItemsThatCannotBeStoredAreRefusedBeforeAnyRowIsWritten)
{
    ExtraItemList.Key = Key;
    ExtraItemList.Count = 0;
    SaveExtraItems(false); // nothing to write
    EXPECT_EQ(count("KONETR10", "KE_F_NR_AUS", Key), 0);

    ExtraItemList.Count = 11;
    EXPECT_THROW(SaveExtraItems(false), std::out_of_range);

    ExtraItemList.Count = 3;
    for (int i = 1; i <= 3; ++i)
        FillExtraItem(i);
    ExtraItemList.Entry(3).KE_BEZ = QString(32, QLatin1Char('w')); // the column holds 31
    EXPECT_THROW(SaveExtraItems(false), ERecordRefused);
    EXPECT_EQ(count("KONETR10", "KE_F_NR_AUS", Key), 0);

    ExtraItemList.Entry(3).KE_BEZ = QString(31, QLatin1Char('w'));
    ExtraItemList.Key = 0;
    EXPECT_THROW(SaveExtraItems(false), ERecordRefused);
    ExtraItemList.Key = Key;
    SaveExtraItems(false);
    EXPECT_EQ(count("KONETR10", "KE_F_NR_AUS", Key), 3);
}

// A support saved again replaces the extra items it was read with. Rows
// stored past the tenth (written by other means: this program reads ten and
// refuses an eleventh) are never read, so a save must keep them, behind the
// items it writes; the other support's items stay as they were.
TEST_F(PartListStore, ExtraItemsSavedAgainKeepTheRowsPastTheTenth)
{
    const auto plainRows = [this](qint64 key, int from, int to) {
        for (int n = from; n <= to; ++n)
            project().exec(QStringLiteral("INSERT INTO KONETR10 (KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, "
                                          "KE_ZUS, KE_WST) VALUES (?, 'S', ?, 1, 1, ?, 'S', 'S')"),
                           {key, QStringLiteral("stored %1").arg(n), n});
    };
    const auto storedNames = [this] {
        QStringList names;
        QSqlQuery q = project().exec(QStringLiteral("SELECT KE_BEZ FROM KONETR10 WHERE KE_F_NR_AUS = ? ORDER BY ID"), {Key});
        while (q.next())
            names << q.value(0).toString();
        return names;
    };
    const struct
    {
        const char *name;
        int stored;  ///< rows stored before the load
        int keep;    ///< entries of the loaded list saved again (the first ones)
        int added;   ///< new entries after them
        QStringList expected;
    } cases[] = {
        {"three read, two saved, one added", 3, 2, 1, {"stored 1", "stored 2", "new 3"}},
        {"ten read and saved", 10, 10, 0,
         {"stored 1", "stored 2", "stored 3", "stored 4", "stored 5", "stored 6", "stored 7", "stored 8", "stored 9",
          "stored 10"}},
        {"twelve stored, ten saved", 12, 10, 0,
         {"stored 1", "stored 2", "stored 3", "stored 4", "stored 5", "stored 6", "stored 7", "stored 8", "stored 9",
          "stored 10", "stored 11", "stored 12"}},
        {"twelve stored, two saved", 12, 2, 0, {"stored 1", "stored 2", "stored 11", "stored 12"}},
        {"thirteen stored, none saved", 13, 0, 0, {"stored 11", "stored 12", "stored 13"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        project().exec(QStringLiteral("DELETE FROM KONETR10"));
        plainRows(Key, 1, c.stored);
        plainRows(Key + 1, 1, 12);
        ClearExtraItems();
        LoadExtraItems();
        ASSERT_EQ(ExtraItemList.Count, std::min(c.stored, 10));
        ExtraItemList.Count = static_cast<std::int16_t>(c.keep + c.added);
        for (int i = c.keep + 1; i <= c.keep + c.added; ++i) {
            FillExtraItem(i);
            ExtraItemList.Entry(i).KE_BEZ = QStringLiteral("new %1").arg(i);
        }
        ExtraItemList.Key = Key;
        ReplaceExtraItems(false);
        EXPECT_EQ(storedNames(), c.expected);
        EXPECT_EQ(count("KONETR10", "KE_F_NR_AUS", Key + 1), 12);
        // Read back, the saved list comes first.
        LoadExtraItems();
        for (int i = 1; i <= c.keep + c.added && i <= ExtraItemList.Count; ++i)
            EXPECT_EQ(ExtraItemList.Entry(i).KE_BEZ, c.expected.at(i - 1));
    }

    // An entry that cannot be stored is refused before a row is deleted.
    ExtraItemList.Entry(1).KE_BEZ = QString(32, QLatin1Char('w'));
    ExtraItemList.Count = 1;
    EXPECT_THROW(ReplaceExtraItems(false), ERecordRefused);
    EXPECT_EQ(count("KONETR10", "KE_F_NR_AUS", Key), 3);
}

} // namespace
