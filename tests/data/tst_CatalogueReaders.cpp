// The catalogue readers on the demo catalogue: every reader and mode, with
// not found, first and last row, past the end and the 16-bit range errors.
#include "CatalogueFixture.h"

#include "platform/db/DbError.h"

#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using zapra::test::Text;

namespace {

// The readers are driven through globals: a test puts the key into the reader's record, calls the
// operation, and then looks at ReadStatus, ReadMode and the same record, which now holds the row.
class Readers : public zapra::test::CatalogueFixture
{
};

/// The keys of the standard-part table in ascending order, asked of the
/// database itself (the demo catalogue grows as calculations need rows).
std::vector<double> StoredKeys(zapra::db::Connection &catalogue, const QString &condition = QString())
{
    std::vector<double> keys;
    // The condition is put in as it stands, so it has to bring its own WHERE. The ascending order
    // matters because walks are compared with this list element by element.
    QSqlQuery query = catalogue.exec(QStringLiteral("SELECT STA_NRN FROM PGSTAT %1 ORDER BY STA_NRN").arg(condition));
    while (query.next())
        keys.push_back(query.value(0).toDouble());
    return keys;
}

// The mode is two characters wide, so a one-letter mode comes back with a blank, as in "S ".
QString ModeText()
{
    return Text(ReadMode);
}

/// Runs a named read and answers the status it left.
int StatusOf(void (*operation)())
{
    // No case here expects -1, so an operation that sets no status is noticed. The TXTTAB tests
    // set ReadStatus themselves, because the direct text read leaves it alone on success.
    ReadStatus = -1;
    operation();
    return ReadStatus;
}

// ---- standard parts

TEST_F(Readers, StandardPartSearchPositionsWithoutReading)
{
    // A search succeeds when some row lies at or above the key, so 1 gives status 0 without being
    // a row itself. 97322200 is the last key, and one more gives status 3.
    const struct
    {
        double key;
        int status;
    } cases[] = {{21010118, 0}, {21010000, 0}, {1, 0}, {11010115, 0}, {97322200, 0}, {97322201, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // The marker text and the raised Positioned flag show what a search does to the buffer: it
        // clears the flag and leaves the row fields for the next read to fill.
        MoveStr2Chars(T_STA_Rec.STA_L_NR, QStringLiteral("unread"));
        T_STA_Rec.STA_NRN = c.key;
        T_STA_Rec.Positioned = true;
        EXPECT_EQ(StatusOf(PGSTAT_Search), c.status);
        EXPECT_EQ(ModeText(), QStringLiteral("S "));
        EXPECT_EQ(T_STA_Rec.STA_NRN, c.key);
        EXPECT_EQ(Text(T_STA_Rec.STA_L_NR), QStringLiteral("unread"));
        EXPECT_FALSE(T_STA_Rec.Positioned);
        EXPECT_EQ(T_STA_Rec.NotFound, c.status != 0);
    }
}

// Unlike the clamp, dynamic and cold readers, this walk does not end with an error status. A
// caller has to test PastEnd after each read, or it would process the last row again without end.
TEST_F(Readers, StandardPartWalkReadsEachRowOnceThenTheLastAgainWithItsEndFlag)
{
    const std::vector<double> StandardKeys = StoredKeys(catalogue());
    ASSERT_GT(StandardKeys.size(), 20u);
    T_STA_Rec.STA_NRN = 0;
    ASSERT_EQ(StatusOf(PGSTAT_Search), 0);
    std::vector<double> read;
    // Allows one read more than there are rows, since it takes that extra read to raise PastEnd.
    // The bound also stops the loop if the flag never comes.
    for (std::size_t guard = 0; guard <= StandardKeys.size(); ++guard) {
        ASSERT_EQ(StatusOf(PGSTAT_ReadNext), 0);
        EXPECT_EQ(ModeText(), QStringLiteral("RN"));
        if (T_STA_Rec.PastEnd)
            break;
        read.push_back(T_STA_Rec.STA_NRN);
    }
    EXPECT_EQ(read, StandardKeys);
    // Past the end the last row comes again with status 0.
    EXPECT_TRUE(T_STA_Rec.PastEnd);
    EXPECT_EQ(T_STA_Rec.STA_NRN, StandardKeys.back());
    EXPECT_EQ(StatusOf(PGSTAT_ReadNext), 0);
    EXPECT_EQ(T_STA_Rec.STA_NRN, StandardKeys.back());
    EXPECT_TRUE(T_STA_Rec.PastEnd);
    // A new search starts a new walk.
    T_STA_Rec.STA_NRN = 21010000;
    // 21010000 is not a row, so the walk starts with the next key above it, 21010118. The search
    // also takes back the end flag of the walk before.
    EXPECT_EQ(StatusOf(PGSTAT_Search), 0);
    EXPECT_FALSE(T_STA_Rec.PastEnd);
    EXPECT_EQ(StatusOf(PGSTAT_ReadNext), 0);
    EXPECT_EQ(T_STA_Rec.STA_NRN, 21010118);
    EXPECT_EQ(Text(T_STA_Rec.STA_L_NR), QStringLiteral("210101"));
    EXPECT_EQ(StatusOf(PGSTAT_ReadNext), 0);
    EXPECT_EQ(T_STA_Rec.STA_NRN, StoredKeys(catalogue(), QStringLiteral("WHERE STA_NRN > 21010118")).front());
}

// With no position found, the read reports status 4 instead of repeating the last row, and the
// buffer keeps the requested key rather than a row's.
TEST_F(Readers, StandardPartSearchAboveTheLastKeyFindsNothingAndTheWalkReadsNothing)
{
    T_STA_Rec.STA_NRN = 97322201;
    EXPECT_EQ(StatusOf(PGSTAT_Search), 3);
    EXPECT_EQ(StatusOf(PGSTAT_ReadNext), 4);
    EXPECT_EQ(T_STA_Rec.STA_NRN, 97322201);
    EXPECT_TRUE(T_STA_Rec.NotFound);
    EXPECT_TRUE(T_STA_Rec.PastEnd);
}

// Both operations need an existing key: a missing one gives status 2 for the direct read and 5 for
// the prior read. The prior read then moves one row back, so 93410000 yields 91919500.
TEST_F(Readers, StandardPartDirectAndPriorReads)
{
    // The row before 91010000, asked of the database (the demo catalogue
    // grows as calculations need rows).
    QSqlQuery prior = catalogue().exec(QStringLiteral("SELECT MAX(STA_NRN) FROM PGSTAT WHERE STA_NRN < 91010000"));
    ASSERT_TRUE(prior.next());
    const double beforePtfe = prior.value(0).toDouble();
    // Reading prior from the table's first row stays on it.
    QSqlQuery first = catalogue().exec(QStringLiteral("SELECT MIN(STA_NRN) FROM PGSTAT"));
    ASSERT_TRUE(first.next());
    const double firstRow = first.value(0).toDouble();
    const struct
    {
        void (*operation)();
        const char *mode;
        double key;
        int status;
        double read; ///< key in the buffer afterwards
    } cases[] = {
        {PGSTAT_ReadDirect, "RD", 21010118, 0, 21010118}, {PGSTAT_ReadDirect, "RD", 11010115, 0, 11010115},
        {PGSTAT_ReadDirect, "RD", 93410000, 0, 93410000}, {PGSTAT_ReadDirect, "RD", 21010119, 2, 21010119},
        {PGSTAT_ReadPrior, "RR", 91010000, 0, beforePtfe},  {PGSTAT_ReadPrior, "RR", firstRow, 0, firstRow},
        {PGSTAT_ReadPrior, "RR", 93410000, 0, 91919500},  {PGSTAT_ReadPrior, "RR", 21010119, 5, 21010119},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.key));
        MoveStr2Chars(T_STA_Rec.STA_L_NR, QStringLiteral("before"));
        T_STA_Rec.STA_NRN = c.key;
        T_STA_Rec.Positioned = true;
        EXPECT_EQ(StatusOf(c.operation), c.status);
        EXPECT_EQ(ModeText(), QLatin1String(c.mode));
        EXPECT_EQ(T_STA_Rec.STA_NRN, c.read);
        // On success the number is made of the first six digits of the key that was read, so
        // 21010118 gives 210101. On failure the marker must still be there, which shows that no
        // part of a row was copied.
        EXPECT_EQ(Text(T_STA_Rec.STA_L_NR), c.status == 0 ? zapra::data::KeyText8(c.read).left(6) : QStringLiteral("before"));
        // The flag was raised before the call and stays raised in each case, while a search clears
        // it.
        EXPECT_TRUE(T_STA_Rec.Positioned);
    }
}

// One row holds the values of both catalogues, and K_KATA_KZ decides at the moment of reading
// which of them go into the buffer. After changing the flag the row has to be read again.
TEST_F(Readers, StandardPartRowCopyTakesTheCatalogueOfTheSupport)
{
    T_STA_Rec.STA_NRN = 79010000;
    ASSERT_EQ(StatusOf(PGSTAT_ReadDirect), 0);
    EXPECT_EQ(Text(T_STA_Rec.STA_KBEZ), QStringLiteral("790 "));
    EXPECT_EQ(Text(T_STA_Rec.STA_L_NR), QStringLiteral("790100"));
    EXPECT_EQ(Text(T_STA_Rec.STA_L_NR_K), QStringLiteral("K79010"));
    EXPECT_EQ(T_STA_Rec.STA_B, 100);
    EXPECT_DOUBLE_EQ(T_STA_Rec.STA_GEW, 21.0);
    EXPECT_EQ(T_STA_Rec.STA_E, 120);
    EXPECT_EQ(T_STA_Rec.STA_ADM, 4);
    EXPECT_EQ(T_STA_Rec.STA_BREITE, 400);
    EXPECT_EQ(T_STA_Rec.STA_BREITE_M, 12);
    EXPECT_EQ(T_STA_Rec.STA_WST, 1);
    EXPECT_EQ(T_STA_Rec.STA_WST_UNC, 11);
    EXPECT_EQ(T_STA_Rec.STA_WST_CN, 21);
    EXPECT_TRUE(T_STA_Rec.STA_HD_POSSIBLE);
    // Whether a part can be galvanised comes from the catalogue row, but whether it is comes from
    // the project, which has no entry for this type code here.
    EXPECT_FALSE(T_STA_Rec.STA_HD_SET);

    KFields.K_KATA_KZ = true;
    T_STA_Rec.STA_NRN = 21010118;
    ASSERT_EQ(StatusOf(PGSTAT_ReadDirect), 0);
    EXPECT_EQ(Text(T_STA_Rec.STA_L_NR), QStringLiteral("U21010"));
    EXPECT_EQ(Text(T_STA_Rec.STA_L_NR_K), QStringLiteral("V21010"));
    EXPECT_EQ(T_STA_Rec.STA_B, 35);
    EXPECT_DOUBLE_EQ(T_STA_Rec.STA_GEW, 15.65);
}

TEST_F(Readers, GalvanisingOfTheTypeCodeInTheCurrentProjectMarksTheRow)
{
    // The type code is the start of the part number: 21010118 belongs to 210. Type 291 is switched
    // on in project 2 alone, so 29110100 stays unmarked in the current project 1, and 110 has no
    // entry at all.
    setHdFlag(1, QStringLiteral("210"), true);
    setHdFlag(1, QStringLiteral("290"), false);
    setHdFlag(2, QStringLiteral("291"), true);
    const struct
    {
        double key;
        bool set;
    } cases[] = {{21010118, true}, {29110100, false}, {11010115, false}};
    for (const auto &c : cases) {
        T_STA_Rec.STA_NRN = c.key;
        ASSERT_EQ(StatusOf(PGSTAT_ReadDirect), 0);
        EXPECT_EQ(T_STA_Rec.STA_HD_SET, c.set) << c.key;
    }
}

// ---- support configurations

TEST_F(Readers, ConfigurationReadsTheFirstNumberAtOrAboveTheRequestedOne)
{
    // Number 105 does not exist, so the next one, 110, is read. The caller has to look at A_NR to
    // see which configuration it got, because no error is raised.
    const struct
    {
        int requested;
        int read;
        const char *name;
        const char *ber;
        const char *firstSlots;
    } cases[] = {
        {101, 101, "SXHASSAH", "A", "250620430000"},
        {103, 103, "SXHADSAH", "I", "250620792000"},
        {105, 110, "SXHRSLXS", "A", "291490000000"},
        {399, 306, "DXHFSSXH", "A", "340202360000"}, // above the last one: the last
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.requested);
        ABHGLesen(c.requested);
        EXPECT_EQ(T_ABHG_Rec.A_NR, c.read);
        EXPECT_EQ(Text(T_ABHG_Rec.A_NAME), QLatin1String(c.name));
        EXPECT_EQ(Text(T_ABHG_Rec.A_BER), QLatin1String(c.ber));
        QString slotText;
        // Each slot is three characters wide, so four slots join to the twelve digits in the table
        // above.
        for (int slot = 1; slot <= 4; ++slot)
            slotText += Text(T_ABHG_Rec.Slot(slot));
        EXPECT_EQ(slotText, QLatin1String(c.firstSlots));
        EXPECT_EQ(Text(T_ABHG_Rec.A_LFD_BT16), QStringLiteral("000"));
    }
    // 306: the building connection and the pipe as elevations, their
    // difference as a distance.
    EXPECT_EQ(T_ABHG_Rec.A_ANZ_D, 1);
    EXPECT_EQ(T_ABHG_Rec.A_ANZ_Q, 2);
    // The table object of the data module is neither moved nor unfiltered.
    EXPECT_EQ(DM_ZAPRA_SYSDB->ABHGDB.recNo(), 1);
}

// Both limits are exclusive: 100 and 400 are refused, while 101 and 399 are accepted in the test
// before. The check throws instead of setting a status, and the message names the number.
TEST_F(Readers, ConfigurationNumbersOutside101To399AreRefused)
{
    // Fills the buffer first, so the check at the end can show that the refused calls left this
    // configuration in place.
    ABHGLesen(101);
    for (int number : {100, 400, -1}) {
        try {
            ABHGLesen(number);
            ADD_FAILURE() << number << " was read";
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("procedure ABHGLesen: Parameter A_NR_Search = %1 range check error ( >100 and <400)")
                          .arg(number));
        }
    }
    EXPECT_EQ(T_ABHG_Rec.A_NR, 101);
}

// A name shorter than its eight characters is an error, whereas a missing A_BER is read as a
// blank. The name is repaired in the second step while A_BER stays NULL, so each rule is seen
// separately.
TEST_F(Readers, ConfigurationWithAShortNameOrAnEmptyBerIsReadByTheRules)
{
    changeCatalogue(QStringLiteral("UPDATE ABHGNR SET A_NAME = 'SXH', A_BER = NULL WHERE A_NR = 102"));
    EXPECT_THROW(ABHGLesen(102), std::out_of_range);
    changeCatalogue(QStringLiteral("UPDATE ABHGNR SET A_NAME = 'SXHAESAH' WHERE A_NR = 102"));
    ABHGLesen(102);
    EXPECT_EQ(Text(T_ABHG_Rec.A_BER), QStringLiteral(" "));
}

// Cleared fields do not look alike: the name and the sixteen slots become null characters, A_BER
// becomes a blank and the counts zero. Code that tests for an empty slot has to compare with null
// characters, not blanks.
TEST_F(Readers, ClearingTheConfigurationKeepsItsNumber)
{
    ABHGLesen(103);
    ClearConfigurationRecord();
    EXPECT_EQ(T_ABHG_Rec.A_NR, 103);
    EXPECT_EQ(Text(T_ABHG_Rec.A_NAME), QString(8, QChar(0)));
    for (int slot = 1; slot <= 16; ++slot)
        EXPECT_EQ(Text(T_ABHG_Rec.Slot(slot)), QString(3, QChar(0))) << slot;
    EXPECT_EQ(Text(T_ABHG_Rec.A_BER), QStringLiteral(" "));
    EXPECT_EQ(T_ABHG_Rec.A_ANZ_D, 0);
    EXPECT_EQ(T_ABHG_Rec.A_ANZ_Q, 0);
}

// ---- pipe clamps, dynamic parts, cold parts

/// One of the readers whose walk reports not found past the last row.
struct KeyedReader
{
    const char *name;
    // Sets the key in the reader's global record, where search and direct read expect it; key()
    // reads the same field back after a read.
    std::function<void(double)> setKey;
    std::function<double()> key;
    std::function<bool()> pastEnd;
    void (*search)();
    void (*readNext)();
    void (*readDirect)();
    // The keys the walk should deliver, in ascending order.
    std::vector<double> keys;
};

/// The keys of one catalogue table in ascending order, asked of the
/// database itself (the demo catalogue grows as calculations need rows).
std::vector<double> TableKeys(zapra::db::Connection &catalogue, const QString &table, const QString &column,
                              const QString &condition = QString())
{
    std::vector<double> keys;
    // The column name goes in twice, for the selection and for the order. As in StoredKeys, the
    // condition brings its own WHERE.
    QSqlQuery query =
        catalogue.exec(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY %1").arg(column, table, condition));
    while (query.next())
        keys.push_back(query.value(0).toDouble());
    return keys;
}

std::vector<KeyedReader> KeyedReaders(zapra::db::Connection &catalogue)
{
    // The functions work on the global records and capture nothing, while the key lists are taken
    // when this is called. Rows changed later would not show up in them.
    return {
        {"PGRSRL", [](double k) { T_RSL_Rec.RSL_NRN = k; }, [] { return T_RSL_Rec.RSL_NRN; },
         [] { return T_RSL_Rec.PastEnd; }, PGRSRL_Search, PGRSRL_ReadNext, PGRSRL_ReadDirect,
         // Without the extended load range (43120101, 49160135, ...) hidden.
         TableKeys(catalogue, QStringLiteral("PGRSRSL"), QStringLiteral("RSL_NRN"),
                   QStringLiteral("WHERE RSL_EXTRA IS NULL OR RSL_EXTRA = 0"))},
        {"PGDYNA", [](double k) { T_DYN_Rec.DYN_NRN = k; }, [] { return T_DYN_Rec.DYN_NRN; },
         [] { return T_DYN_Rec.PastEnd; }, PGDYNA_Search, PGDYNA_ReadNext, PGDYNA_ReadDirect,
         TableKeys(catalogue, QStringLiteral("PGDYNA"), QStringLiteral("DYN_NRN"))},
        {"PGCOOL", [](double k) { T_CLD_Rec.CLD_NRN = k; }, [] { return T_CLD_Rec.CLD_NRN; },
         [] { return T_CLD_Rec.PastEnd; }, PGCOOL_Search, PGCOOL_ReadNext, PGCOOL_ReadDirect,
         TableKeys(catalogue, QStringLiteral("PGCLDSTA"), QStringLiteral("CLD_NRN"))},
    };
}

// The walk of these three readers reports its end as status 4, so a caller can loop on the status
// alone. The standard-part reader instead repeats its last row with status 0.
TEST_F(Readers, ClampDynamicAndColdWalksEndWithNotFound)
{
    for (const KeyedReader &r : KeyedReaders(catalogue())) {
        SCOPED_TRACE(r.name);
        ASSERT_GT(r.keys.size(), 2u);
        // Makes sure that a known key of the table is in the list, so the comparison below does
        // not rest on a query that missed the expected rows.
        EXPECT_NE(std::find(r.keys.begin(), r.keys.end(), r.name == std::string("PGRSRL") ? 43120100.0
                                                          : r.name == std::string("PGDYNA") ? 36120100.0
                                                                                             : 57120000.0),
                  r.keys.end());
        r.setKey(0);
        ASSERT_EQ(StatusOf(r.search), 0);
        std::vector<double> read;
        // One pass more than there are rows, because the read after the last row is the one that
        // returns 4.
        for (std::size_t guard = 0; guard <= r.keys.size(); ++guard) {
            const int status = StatusOf(r.readNext);
            if (status != 0) {
                EXPECT_EQ(status, 4);
                break;
            }
            read.push_back(r.key());
        }
        EXPECT_EQ(read, r.keys);
        EXPECT_TRUE(r.pastEnd());
        EXPECT_EQ(r.key(), r.keys.back()); // the buffer keeps the last row

        // One above the last key: the search finds nothing, the read that follows gives 4, and the
        // buffer keeps the requested key.
        r.setKey(r.keys.back() + 1);
        EXPECT_EQ(StatusOf(r.search), 3);
        EXPECT_EQ(StatusOf(r.readNext), 4);
        EXPECT_EQ(r.key(), r.keys.back() + 1);

        for (double key : {r.keys.front(), r.keys.back()}) {
            r.setKey(key);
            EXPECT_EQ(StatusOf(r.readDirect), 0);
            EXPECT_EQ(r.key(), key);
        }
        // Looks for the first free number above the first key. For the clamps a hidden row of the
        // extended load range may be picked, which the reader has to treat as missing as well.
        double missing = r.keys.front() + 1;
        while (std::find(r.keys.begin(), r.keys.end(), missing) != r.keys.end())
            missing += 1;
        r.setKey(missing);
        EXPECT_EQ(StatusOf(r.readDirect), 2);
        EXPECT_EQ(ModeText(), QStringLiteral("RD"));
    }
}

// The flag counts until the first read that finds it off; that read sets the filter, and raising
// the flag afterwards does not bring the rows back. A run that needs these clamps has to set the
// flag before it reads any.
TEST_F(Readers, ExtendedLoadRangeClampsAreHiddenFromTheFirstReadWithoutTheFlag)
{
    ExtendedLoadRangeFlag = true;
    T_RSL_Rec.RSL_NRN = 43120101;
    EXPECT_EQ(StatusOf(PGRSRL_ReadDirect), 0);
    EXPECT_EQ(Text(T_RSL_Rec.RSL_L_NR), QStringLiteral("431211"));
    T_RSL_Rec.RSL_NRN = 49160135;
    EXPECT_EQ(StatusOf(PGRSRL_ReadDirect), 0);

    ExtendedLoadRangeFlag = false;
    T_RSL_Rec.RSL_NRN = 43120101;
    EXPECT_EQ(StatusOf(PGRSRL_ReadDirect), 2);
    // The filter stays for the rest of the run.
    ExtendedLoadRangeFlag = true;
    EXPECT_EQ(StatusOf(PGRSRL_ReadDirect), 2);
    // An ordinary clamp right beside the hidden one can still be read, so the filter takes out
    // rows by their mark and not by a range of numbers.
    T_RSL_Rec.RSL_NRN = 43120100;
    EXPECT_EQ(StatusOf(PGRSRL_ReadDirect), 0);
}

// Weights and guide dimensions change with K_KATA_KZ, while forces, load groups and the other
// fields are the same in both passes. The weights fit as kilograms and pounds: 4.1 times 2.2046 is
// 9.04.
TEST_F(Readers, ClampRowCopyTakesTheWeightsAndGuideOfTheSupportsCatalogue)
{
    for (bool imperial : {false, true}) {
        SCOPED_TRACE(imperial);
        KFields.K_KATA_KZ = imperial;
        T_RSL_Rec.RSL_NRN = 43120100;
        ASSERT_EQ(StatusOf(PGRSRL_ReadDirect), 0);
        EXPECT_EQ(T_RSL_Rec.RSL_KBEZ, QStringLiteral("43"));
        EXPECT_EQ(T_RSL_Rec.RSL_E, 150);
        EXPECT_EQ(T_RSL_Rec.RSL_LG_1, 12);
        EXPECT_EQ(T_RSL_Rec.RSL_LG_3, 14);
        EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_KRAFT_2, 16.0);
        EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_GEW_1, imperial ? 9.04 : 4.1);
        EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_GEW_3, imperial ? 13.89 : 6.3);
        EXPECT_EQ(T_RSL_Rec.RSL_A, imperial ? 2 : 60);
        EXPECT_EQ(T_RSL_Rec.RSL_B, imperial ? 5 : 120);
        EXPECT_EQ(T_RSL_Rec.RSL_DAEMM_H, 100);
        EXPECT_EQ(Text(T_RSL_Rec.TMBRX_NR), QStringLiteral("TMB120"));
        EXPECT_EQ(T_RSL_Rec.TMBRX_L, 250);
        EXPECT_TRUE(T_RSL_Rec.RSL_HD_POSSIBLE);
    }
}

// The mark is worked out when the row is copied: it is set for 36120100 and must be gone again
// after 30030100. That order also leaves the second part in the buffer for the checks after the
// loop.
TEST_F(Readers, DynamicPartOfTheBlockingKindIsMarked)
{
    for (double key : {36120100.0, 30030100.0}) {
        T_DYN_Rec.DYN_NRN = key;
        ASSERT_EQ(StatusOf(PGDYNA_ReadDirect), 0);
        EXPECT_EQ(T_DYN_Rec.DYN_BK_KZ, key == 36120100.0) << key;
    }
    EXPECT_EQ(Text(T_DYN_Rec.DYN_KBEZ), QStringLiteral("30  "));
    EXPECT_EQ(T_DYN_Rec.DYN_E_MAX, 520);
    EXPECT_EQ(T_DYN_Rec.DYN_HUB, 100);
}

// Unlike the standard parts, both part numbers are in the buffer after one read, whatever
// K_KATA_KZ says, and the caller picks the one it needs.
TEST_F(Readers, ColdPartCopiesMetricAndImperialColumnsSideBySide)
{
    T_CLD_Rec.CLD_NRN = 57120000;
    ASSERT_EQ(StatusOf(PGCOOL_ReadDirect), 0);
    EXPECT_EQ(Text(T_CLD_Rec.CLD_L_NR), QStringLiteral("571200"));
    EXPECT_EQ(Text(T_CLD_Rec.CLD_L_NR_I), QStringLiteral("U71200"));
    EXPECT_EQ(Text(T_CLD_Rec.CLD_L_NR57), QStringLiteral("570120"));
    EXPECT_EQ(T_CLD_Rec.CLD_D_MIN, 100);
    EXPECT_EQ(T_CLD_Rec.CLD_D_MAX, 130);
    EXPECT_EQ(T_CLD_Rec.CLD_DSGN_T, -196);
    EXPECT_DOUBLE_EQ(T_CLD_Rec.CLD_KRAFT, 25.0);
}

// ---- temperature classes

TEST_F(Readers, TemperatureClassByNumber)
{
    T_TEM_Rec.T_KLASSE = 3;
    EXPECT_EQ(StatusOf(TEMDAT_ReadDirect), 0);
    EXPECT_DOUBLE_EQ(T_TEM_Rec.T_TEMP, 350.0);
    // 0 and 15 lie just outside the classes, of which 14 is the last. A missing class gives status
    // 1 here, not the 2 of the part readers, and the temperature read before stays.
    for (int missing : {0, 15}) {
        T_TEM_Rec.T_KLASSE = static_cast<std::int16_t>(missing);
        EXPECT_EQ(StatusOf(TEMDAT_ReadDirect), 1) << missing;
        EXPECT_DOUBLE_EQ(T_TEM_Rec.T_TEMP, 350.0);
    }
}

TEST_F(Readers, TemperatureWalkFromTheClassOfATemperature)
{
    const struct
    {
        double temperature;
        int searchStatus;
        std::vector<int> classes; ///< read by the following "R1" calls
    } cases[] = {
        {20, 0, {1, 2, 3}},       // below the first class: the first
        {300, 0, {3, 4, 5}},      // the first class at or above 300
        {350, 0, {3, 4}},         // exactly a class's temperature
        {640, 0, {14, 14, 14}},   // the last class, then again past the end
        {700, 2, {14, 14}},       // above every class: nothing found, "R1" reads the last
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.temperature);
        // Each read overwrites T_TEMP with the temperature of its row, so the value searched for
        // has to be set again before each search.
        T_TEM_Rec.T_TEMP = c.temperature;
        EXPECT_EQ(StatusOf(TEMDAT_SearchTemp), c.searchStatus);
        EXPECT_FALSE(T_TEM_Rec.PositionedTemp);
        EXPECT_EQ(ModeText(), QStringLiteral("S1"));
        std::vector<int> read;
        for (std::size_t i = 0; i < c.classes.size(); ++i) {
            // The status is 0 even after a search that found nothing, and repeated rows look like
            // new ones. A caller that ignores the search status or PastEnd would take class 14 for
            // a match at 700 degrees.
            EXPECT_EQ(StatusOf(TEMDAT_ReadNextTemp), 0);
            read.push_back(T_TEM_Rec.T_KLASSE);
        }
        EXPECT_EQ(read, c.classes);
    }
    // Past the last class the walk tells it is at the end.
    EXPECT_TRUE(T_TEM_Rec.PastEnd);
    EXPECT_DOUBLE_EQ(T_TEM_Rec.T_TEMP, 650.0);
}

// ---- pipe diameters

TEST_F(Readers, DiameterWalkFromTheFirstStandardDiameterAtOrAboveThePipe)
{
    // 100.0 lies between two standard diameters and gives the next larger, 101.6, while 114.3
    // matches exactly. Above the largest, 610.0, the search gives 6 and the next read 3, unlike
    // the temperature walk, which still delivers its last row.
    const struct
    {
        double diameter;
        int searchStatus;
        std::vector<double> read; ///< diameters of the following "RN" calls
        int endStatus;            ///< status of one more "RN"
    } cases[] = {
        {100.0, 0, {101.6, 114.3, 139.7}, 0},
        {114.3, 0, {114.3, 139.7}, 0},
        {0.0, 0, {17.2, 21.3}, 0},
        {600.0, 0, {610.0, 610.0}, 0}, // the last row, then again (no end test)
        {700.0, 6, {}, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.diameter);
        // The same field holds the diameter wanted and, after a read, the diameter found, so it is
        // set anew for each case.
        T_DUR_Rec.D_R_DM = c.diameter;
        EXPECT_EQ(StatusOf(DURDAT_Search), c.searchStatus);
        std::vector<double> read;
        for (std::size_t i = 0; i < c.read.size(); ++i) {
            EXPECT_EQ(StatusOf(DURDAT_ReadNext), 0);
            read.push_back(T_DUR_Rec.D_R_DM);
        }
        EXPECT_EQ(read, c.read);
        if (c.endStatus != 0) {
            EXPECT_EQ(StatusOf(DURDAT_ReadNext), c.endStatus);
        }
    }
    EXPECT_TRUE(T_DUR_Rec.PastEnd);
}

// Covers two more ways into the table: by diameter code, with a search and then reads, and by
// range, where a single call searches and fills the buffer.
TEST_F(Readers, DiameterCodeWalkAndRangeSearch)
{
    T_DUR_Rec.D_R_DM_KZ = 12;
    EXPECT_EQ(StatusOf(DURDAT_SearchKz), 0);
    EXPECT_EQ(StatusOf(DURDAT_ReadNextKz), 0);
    EXPECT_DOUBLE_EQ(T_DUR_Rec.D_R_DM, 114.3);
    EXPECT_EQ(T_DUR_Rec.D_NENNWTE, 100);
    EXPECT_DOUBLE_EQ(T_DUR_Rec.D_NENN_INCH, 4.0);
    EXPECT_DOUBLE_EQ(T_DUR_Rec.D_MAX_ABS, 127.0);
    EXPECT_EQ(StatusOf(DURDAT_ReadNextKz), 0);
    EXPECT_EQ(T_DUR_Rec.D_R_DM_KZ, 13);
    EXPECT_FALSE(T_DUR_Rec.PastEnd);

    T_DUR_Rec.D_R_DM_KZ = 25;
    // 24 is the last code. The failed search shows in this status alone, because the reads after
    // it return 0 with the last row, whereas the walk by diameter reports 3.
    EXPECT_EQ(StatusOf(DURDAT_SearchKz), 2);
    EXPECT_EQ(StatusOf(DURDAT_ReadNextKz), 0); // no test: the last row
    EXPECT_EQ(T_DUR_Rec.D_R_DM_KZ, 24);
    EXPECT_TRUE(T_DUR_Rec.PastEnd);
    EXPECT_EQ(StatusOf(DURDAT_ReadNextKz), 0);
    EXPECT_EQ(T_DUR_Rec.D_R_DM_KZ, 24);

    const struct
    {
        double diameter;
        double read;
        bool pastEnd;
    } ranges[] = {{114.3, 114.3, false}, {127.05, 139.7, false}, {10.0, 17.2, false}, {700.0, 610.0, true}};
    // The search goes by the upper limit of each row, not by its nominal diameter: the 114.3 row
    // reaches up to 127.0, so 127.05 already belongs to 139.7. Above the last row the status is
    // still 0, and PastEnd is the sign that 610.0 is no real match.
    for (const auto &r : ranges) {
        SCOPED_TRACE(r.diameter);
        T_DUR_Rec.D_R_DM = r.diameter;
        EXPECT_EQ(StatusOf(DURDAT_SearchRange), 0);
        EXPECT_EQ(ModeText(), QStringLiteral("RX"));
        EXPECT_DOUBLE_EQ(T_DUR_Rec.D_R_DM, r.read);
        EXPECT_EQ(T_DUR_Rec.PastEnd, r.pastEnd);
    }
}

// The stored 114.26 arrives as 114.3, so a diameter in the buffer can differ from the one in the
// table and should not be used as an exact key in a query.
TEST_F(Readers, DiameterIsReadWithOneDecimal)
{
    changeCatalogue(QStringLiteral("UPDATE DURDAT SET D_R_DM = 114.26 WHERE D_R_DM_KZ = 12"));
    T_DUR_Rec.D_R_DM_KZ = 12;
    ASSERT_EQ(StatusOf(DURDAT_SearchKz), 0);
    ASSERT_EQ(StatusOf(DURDAT_ReadNextKz), 0);
    EXPECT_DOUBLE_EQ(T_DUR_Rec.D_R_DM, 114.3);

    const struct
    {
        double value;
        int decimals;
        // Halves go away from zero, by the decimal digits and not the binary value: 2.675 is
        // stored slightly below the half and still gives 2.68, and -0.05 gives -0.1. 9.96 carries
        // over to 10.0, and a very large number passes unchanged.
        double written;
    } cases[] = {{114.26, 1, 114.3}, {114.25, 1, 114.3}, {219.07, 1, 219.1}, {0.15, 1, 0.2}, {-0.05, 1, -0.1},
                 {0.04, 1, 0.0},     {2.675, 2, 2.68},   {9.96, 1, 10.0},    {1e20, 1, 1e20}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(zapra::data::RoundViaFixedText(c.value, c.decimals), c.written) << c.value;
}

// ---- texts

TEST_F(Readers, TextSearchAndWalkOverOneKind)
{
    MoveStr2Chars(TxtSearchKz, QStringLiteral("LGA"));
    // The kind is chosen by TxtSearchKz and the start by TXT_NUM. The first LGA row at or above 12
    // is load group 13, and the walk goes on to group 24.
    TXT_NUM = 12.0;
    // A leftover status shows that a successful search sets 0 itself, which the direct text read
    // does not do.
    ReadStatus = 42;
    TXTTAB_Search();
    EXPECT_EQ(ReadStatus, 0);
    std::vector<int> groups;
    // The limit of 50 keeps the test from hanging if the end of the kind is never reported.
    for (int guard = 0; guard < 50 && ReadStatus == 0; ++guard) {
        TXTTAB_ReadNext();
        if (ReadStatus == 0)
            groups.push_back(TxtRecord.TXT_LGR_NR);
    }
    // Status 6 marks the end of the kind. The globals keep the last row, so number and text still
    // belong to group 24.
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(groups, (std::vector<int>{13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
    EXPECT_DOUBLE_EQ(TXT_NUM, 1000.0);
    EXPECT_EQ(TxtRecord.TXT_TEXT, QStringLiteral("50"));

    // A number above the last row of a known kind and a kind that does not exist give the same
    // status, so a caller cannot tell them apart.
    for (const char *kind : {"LGA", "XYZ"}) {
        MoveStr2Chars(TxtSearchKz, QLatin1String(kind));
        TXT_NUM = 2000.0;
        TXTTAB_Search();
        EXPECT_EQ(ReadStatus, 5) << kind;
    }
}

// This read writes ReadStatus on failure and leaves it alone on success. A caller has to set it to
// 0 beforehand, or it takes an old error for its own.
TEST_F(Readers, TextReadDirectLeavesAnEarlierStatusInPlace)
{
    MoveStr2Chars(TxtSearchKz, QStringLiteral("SNA"));
    TxtRecord.TXT_LGR_NR = 10;
    ReadStatus = 42;
    TXTTAB_ReadDirect();
    EXPECT_EQ(ReadStatus, 42);
    EXPECT_EQ(TxtRecord.TXT_TEXT, QStringLiteral("1/8\""));

    MoveStr2Chars(TxtSearchKz, QStringLiteral("SND"));
    ReadStatus = 0;
    TXTTAB_ReadDirect();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(TxtRecord.TXT_TEXT, QStringLiteral("3/16\""));

    TxtRecord.TXT_LGR_NR = 99;
    TXTTAB_ReadDirect();
    EXPECT_EQ(ReadStatus, 2);
    // The text of the row found before is still there after a miss, so it must not be used without
    // a look at the status.
    EXPECT_EQ(TxtRecord.TXT_TEXT, QStringLiteral("3/16\""));
}

TEST_F(Readers, SteelProfileByNumberAndHeight)
{
    // Cleared by hand before the read, so that the 0 expected afterwards cannot be spoilt by an
    // earlier operation.
    ReadStatus = 0;
    TXTTAB_ReadProfile(3, 200); // HEB 200
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(TXT_PRF_B, 200);
    EXPECT_DOUBLE_EQ(TXT_PRF_T, 15.0);
    // Further columns are not copied into globals but fetched by name from the row the profile
    // read has found, so this has to follow a successful read.
    EXPECT_EQ(TXTTAB_FieldValue(QStringLiteral("TXT_PRF_BRT_KZ")).toString(), QStringLiteral("4"));
    EXPECT_EQ(TXTTAB_FieldValue(QStringLiteral("TXT_PRF_NAME")).toString(), QStringLiteral("HEB 200"));

    // A known profile with a height it does not have, and an unknown profile. Both give 7 and
    // leave width and thickness of HEB 200 in the globals.
    for (const auto &[profile, height] : {std::pair{3, 250}, std::pair{9, 200}}) {
        ReadStatus = 0;
        TXTTAB_ReadProfile(profile, height);
        EXPECT_EQ(ReadStatus, 7);
        EXPECT_EQ(TXT_PRF_B, 200);
        EXPECT_DOUBLE_EQ(TXT_PRF_T, 15.0);
    }
    TXTTAB_ReadProfile(1, 100); // IPE 100
    EXPECT_EQ(TXT_PRF_B, 55);
    EXPECT_DOUBLE_EQ(TXT_PRF_T, 5.7);
}

// ---- common to all readers

TEST_F(Readers, UnknownModesAnswer99AndChangeNothing)
{
    const struct
    {
        const char *reader;
        // The dispatcher takes the two-character mode and returns the status. For a mode it does
        // not know it returns 99.
        std::function<std::int16_t(TConstCharsRef)> dispatch;
        bool *notFound;
    } readers[] = {
        {"PGSTAT", PGSTAT_Dispatch, &T_STA_Rec.NotFound}, {"PGRSRL", PGRSRL_Dispatch, &T_RSL_Rec.NotFound},
        {"PGDYNA", PGDYNA_Dispatch, &T_DYN_Rec.NotFound}, {"PGCOOL", PGCOOL_Dispatch, &T_CLD_Rec.NotFound},
        {"TEMDAT", TEMDAT_Dispatch, &T_TEM_Rec.NotFound}, {"DURDAT", DURDAT_Dispatch, &T_DUR_Rec.NotFound},
    };
    const TFixedChars<2> unknown = {u'R', u'Z'};
    const TFixedChars<2> foreign = {u'R', u'X'}; // a mode of another reader
    // NotFound is raised before the call: a dispatcher that reset its flags before checking the
    // mode would be caught here.
    for (const auto &r : readers) {
        SCOPED_TRACE(r.reader);
        *r.notFound = true;
        EXPECT_EQ(r.dispatch(unknown), 99);
        EXPECT_TRUE(*r.notFound);
        // RX is the range search of DURDAT and therefore valid there, so that reader is left out
        // of this check.
        if (std::string(r.reader) != "DURDAT") {
            EXPECT_EQ(r.dispatch(foreign), 99);
        }
    }
    T_STA_Rec.STA_NRN = 21010118;
    EXPECT_EQ(PGSTAT_Dispatch(unknown), 99);
    // The key names an existing row, yet the number still holds the null characters of the fresh
    // record, so nothing was read.
    EXPECT_EQ(Text(T_STA_Rec.STA_L_NR), QString(6, QChar(0)));
}

// Each case puts one value outside -32768 to 32767 into a row and reads it. The reader has to
// check before it copies: with T_KLASSE at 40000 the row of 650 degrees throws, and T_TEMP stays
// at the 640 searched for.
TEST_F(Readers, ValuesBeyond16BitsAreRangeErrorsAndLeaveTheBufferAsItWas)
{
    const struct
    {
        const char *change;
        // Brings the reader to the changed row without reading it; marker then names a field that
        // a completed read would overwrite.
        std::function<void()> prepare;
        std::function<void()> read;
        std::function<double()> marker;
    } cases[] = {
        {"UPDATE TEMDAT SET T_KLASSE = 40000 WHERE T_TEMP = 650",
         [] { T_TEM_Rec.T_TEMP = 640; TEMDAT_SearchTemp(); }, [] { TEMDAT_ReadNextTemp(); },
         [] { return T_TEM_Rec.T_TEMP; }},
        {"UPDATE DURDAT SET D_NENNWTE = 40000 WHERE D_R_DM_KZ = 12",
         [] { T_DUR_Rec.D_R_DM_KZ = 12; DURDAT_SearchKz(); }, [] { DURDAT_ReadNextKz(); },
         [] { return T_DUR_Rec.D_R_DM; }},
        {"UPDATE PGCLDSTA SET CLD_D_MAX = 70000 WHERE CLD_NRN = 56120100",
         [] { T_CLD_Rec.CLD_NRN = 56120100; }, [] { PGCOOL_ReadDirect(); }, [] { return T_CLD_Rec.CLD_GEW; }},
        {"UPDATE TXTTAB SET TXT_NR = 40000 WHERE TXT_KZ = 'LGA' AND TXT_NR = 24",
         [] { MoveStr2Chars(TxtSearchKz, QStringLiteral("LGA")); TXT_NUM = 900; TXTTAB_Search(); },
         [] { TXTTAB_ReadNext(); }, [] { return TXT_NUM; }},
        {"UPDATE ABHGNR SET A_ANZ_D = -40000 WHERE A_NR = 101", [] {}, [] { ABHGLesen(101); },
         [] { return double(T_ABHG_Rec.A_NR); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        // Also releases the reader's tables, so the next read sees the changed row and not one
        // opened earlier.
        changeCatalogue(QLatin1String(c.change));
        c.prepare();
        // Taken after prepare, because the search key is itself written into the buffer.
        const double before = c.marker();
        EXPECT_THROW(c.read(), std::out_of_range);
        EXPECT_EQ(c.marker(), before);
    }
}

TEST_F(Readers, ATableThatFailedToOpenIsNamedWhenRead)
{
    // Stands for a failure while the data module opened its tables. The reader has to be released
    // afterwards, so that its next read looks the table up anew and meets this entry.
    DM_ZAPRA_SYSDB->UnavailableTables << QStringLiteral("PGDYNA: no such table");
    zapra::data::ReleaseCatalogueTables();
    T_DYN_Rec.DYN_NRN = 30030100;
    try {
        PGDYNA_ReadDirect();
        ADD_FAILURE() << "read a table that failed to open";
    } catch (const zapra::db::DbError &e) {
        // The recorded reason has to reach the caller within the error, so that the message names
        // the table and why it could not be opened.
        EXPECT_TRUE(e.message().contains(QStringLiteral("PGDYNA: no such table"))) << e.what();
    }
}

} // namespace
