// The support record store on fresh databases: varied supports written and
// read back whole, the stored forms of the slots, the refusals, the saves
// with their transaction, the clears and the user's defaults.
#include "CatalogueFixture.h"

#include "data/store/BRIDGE.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "data/store/uDrawingTotals.h"
#include "data/store/uHangerMarks.h"
#include "data/catalogue/uPartPrices.h"
#include "data/store/uTableColumns.h"
#include "platform/db/SqlTrace.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstring>
#include <vector>

using zapra::data::DatabaseKind;
using zapra::data::ERecordRefused;
using zapra::data::TColumnInfo;
using zapra::data::TColumnType;

namespace {

// The fresh global database holds user 1 with running number 1.
constexpr std::int32_t UserNr = 1;

// Nine characters, among them ones outside ASCII (ä, Ω, ß), so a wrong character set or a width
// counted in bytes instead of characters shows up in the round trip. There is no blank among them,
// so trimming cannot shorten a varied text.
const QString Letters = QStringLiteral("Aä-Ωz9ßK.");

// Walks through Letters in a circle, starting at `seed`. VariedText(4, 7) takes the positions 7,
// 8, 0 and 1 and gives "K.Aä". The seed must not be negative, since the remainder would then be a
// negative position.
QString VariedText(int length, int seed)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += Letters.at((i + seed) % Letters.size());
    return text;
}

/// Every field of KFields set to a value of its own, within what its column
/// holds (`widest`: every text as long as its column allows).
void FillVaried(int seed, bool widest)
{
    // The widths and types come from the database itself, so a column that an update script widens
    // is filled to its new width without a change here.
    const zapra::data::TTableColumns &table =
        zapra::data::TableColumns(zapra::data::ProjectConnection(), QStringLiteral("KONSTR10"));
    // Counts the fields that are skipped below as well, so a field's value depends only on its
    // place in the field list and on the seed.
    int index = 0;
    for (const TKFieldInfo &field : KFieldList()) {
        ++index;
        const TColumnInfo &column = table.Get(QLatin1String(field.Name));
        void *address = field.Address(KFields);
        // The number the field's value is derived from. For seed 1 the fifth field gets 1 * 37 + 5
        // = 42; neighbouring fields differ by one, so two swapped fields are noticed.
        const int v = seed * 37 + index;
        switch (field.Kind) {
        // Stays between -5000 and 14999 for a positive v, which a 16-bit field holds. With v = 42
        // the value is 294 - 5000 = -4706.
        case TKFieldKind::SmallInt: *static_cast<std::int16_t *>(address) = static_cast<std::int16_t>((v * 7) % 20000 - 5000); break;
        // The field in memory can be wider than its column. For a SMALLINT column the value is
        // kept small (v = 42 gives -58), otherwise it goes well beyond 16 bits (42 * 100003 =
        // 4200126), so a narrowing on the way would be seen.
        case TKFieldKind::Integer:
            *static_cast<std::int32_t *>(address) = column.Type == TColumnType::SmallInt ? v % 20000 - 100 : v * 100003;
            break;
        case TKFieldKind::LargeInt: break; // the key, set below
        // A BIGINT column holds no fraction, so its field gets a whole number. The others get a
        // third added, which has no exact binary form: it comes back equal only if the full double
        // is kept.
        case TKFieldKind::Float:
            *static_cast<double *>(address) = column.Type == TColumnType::BigInt ? 10000000.0 + v : v * 1.125 + 1.0 / 3.0;
            break;
        // A whole number of days without a time of day.
        case TKFieldKind::DateTime: *static_cast<double *>(address) = 44000 + v; break;
        case TKFieldKind::Boolean: *static_cast<bool *>(address) = v % 2 == 1; break;
        // Without `widest` the length runs from 1 to the column's width and is never 0, so an
        // empty text is not covered by this filling. The column must have a width above 0, as it
        // is used as a divisor.
        case TKFieldKind::Text: {
            const int width = column.CharLength;
            *static_cast<QString *>(address) = VariedText(widest ? width : 1 + v % width, v);
            break;
        }
        // Either side can be the narrower one, the character array in the record or the column,
        // and the text has to fit both to come back whole.
        case TKFieldKind::FixedText: {
            const int width = std::min(field.Width, column.CharLength);
            MoveStr2Chars(field.FixedChars(KFields), VariedText(widest ? width : 1 + v % width, v));
            break;
        }
        // The slots are left as they were. A test that needs them in a known state calls FillSlots
        // as well, or sets them itself.
        case TKFieldKind::SlotKeys:
        case TKFieldKind::SlotCounts: break;
        }
    }
    // Replaces the value from the loop, whose further decimals would be lost on reading and fail
    // the exact comparison.
    KFields.K_RDM = 219.1 + seed; // stored with one decimal
    KFields.K_NR = UserNr;
    KFields.K_LFD_NR = 100 + seed;
    // The store refuses a row whose key does not belong to its two numbers, so the key is composed
    // from them after both are set. For seed 1 the numbers are 1 and 101 and the key is 1000101.
    KFields.K_F_NR_AUS = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    // Differs from the running program's version, which makes it visible that a save puts in its
    // own.
    MoveStr2Chars(KFields.K_VER, QStringLiteral("1.0.0.0 (older)"));
    KFields.K_TXT_PRF_B = 160 + seed; // stored from the last profile lookup
    // The store takes this value from the global and not from the field. Both have to agree, or
    // the value read back would differ from the one in KFields.
    TXT_PRF_B = static_cast<std::int16_t>(KFields.K_TXT_PRF_B);
}

/// The drawing records as the dimension chain leaves them, with `parts`
/// part items; the record fields the store keeps are given values.
void FillSupportRecords(int parts, int seed)
{
    // Items past `parts` have to be in their empty state: a record left from a larger support
    // would otherwise be stored along with this one.
    ClearPartBuffer();
    for (int i = 0; i < parts; ++i) {
        TUebergabe1Item &item = Uebergabe1.Items[i];
        // Type codes have eight digits. With seed 1 the first item is 70123456 and the third is
        // 29210000 + 14 + 1 = 29210015; an odd seed thus brings in the type 70 item that reading
        // turns into a preselected prefix.
        MoveStr2Chars(item.TypeCode, i == 0 && seed % 2 ? QStringLiteral("70123456") : QStringLiteral("%1").arg(29210000 + i * 7 + seed));
        // Stays at four digits for the item counts and seeds used here: item 30 with seed 2 gives
        // 1000 + 377 + 2 = 1379. A length of five digits is refused by the store.
        MoveStr2Chars(item.LengthText, QStringLiteral("%1").arg(1000 + i * 13 + seed));
        MoveStr2Chars(item.PositionText, QStringLiteral("%1").arg(10 + i));
    }
    TUebergabe2 &u2 = Uebergabe2;
    MoveStr2Chars(u2.SuspensionCode, QStringLiteral("A"));
    MoveStr2Chars(u2.BearingCode, QStringLiteral("R"));
    MoveStr2Chars(u2.MountedHeightText, QString::number(1234 + seed));
    MoveStr2Chars(u2.TotalHeightTextImperial, QStringLiteral("12'-3 1/2\""));
    MoveStr2Chars(u2.PipeCorrectionText, QStringLiteral("0"));
    // The toggles exist in the drawing record and in KFields, and both get the same value at once.
    // FillVaried also writes the KFields side, so this function has to run after it, as the tests
    // do.
    u2.RotateSteelConnection = KFields.K_DREHUNG_AS = seed % 2 == 0;
    u2.ShowProfiles = KFields.K_DREHUNG_STAHL = true;
    u2.RotateHanger = KFields.K_DREHUNG_KH = false;
    u2.RotateClamp = KFields.K_DREHUNG_S = seed % 3 == 0;
    u2.PanX = -250 + seed;
    u2.PanY = 125;
    u2.Angle = -90;
    // 1.75 has an exact binary form, so it survives the change between float and double unaltered.
    u2.Zoom = 1.75f;
    CnStandard = seed % 2 == 1;
    OwnWeight = 12.5 * seed;
}

/// Slots 1 to `filled` hold parts (skipping `gap`), the others are empty.
void FillSlots(int filled, int gap, int seed)
{
    // Slots filled for an earlier support would otherwise remain behind the last one filled here.
    KFields.K_BTL_8.Clear();
    KFields.K_ANZ.Clear();
    for (int slot = 1; slot <= filled; ++slot) {
        // Slots count from 1, so a `gap` of 0 matches none and leaves no slot out.
        if (slot == gap)
            continue;
        // Slot 2 always gets a type 70 number, the kind that reading offers as preselected part.
        // The others get distinct eight-digit numbers: slot 1 with seed 1 is 10000000 + 1000003 +
        // 1 = 11000004.
        KFields.K_BTL_8[slot] = slot == 2 ? 70345601.0 : 10000000.0 + slot * 1000003.0 + seed;
        // A count is stored as one digit, so it is kept from 0 to 9. It can be 0 in a filled slot:
        // slot 9 with seed 1 gives 10 % 10.
        KFields.K_ANZ[slot] = static_cast<std::int16_t>((slot + seed) % 10);
    }
}

// One row of the table that VariedSupports runs through. The seed goes to all three fill
// functions, so a row describes its support completely and a failing case can be repeated from its
// numbers.
struct VariedSupport
{
    const char *name;
    int seed;
    // True fills each text to the full width of its column, false gives lengths that vary with the
    // field.
    bool widest;
    int slotCount;
    // The slot left empty among the filled ones, or 0 for none.
    int gap;
    // Part items in the drawing record; the rest of the record's items stay empty.
    int parts;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay next to
// the type. Failure messages then show the case's name instead of the bytes of the struct.
void PrintTo(const VariedSupport &c, std::ostream *os)
{
    *os << c.name;
}

// Runs a query with the key as its single bound value and gives back one list per row. A key that
// is not stored gives an empty list, not an error.
QVariantList RowsOf(zapra::db::Connection &db, const QString &sql, qint64 key)
{
    QSqlQuery q = db.exec(sql, {key});
    QVariantList rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        // Wrapping the row in a QVariant keeps it as one element. Streaming the list itself would
        // append its values one by one, and the borders between rows would be lost in the
        // comparison.
        rows << QVariant(row);
    }
    return rows;
}

// The store works on the program's global records (KFields, PartList, ExtraItemList, Uebergabe1
// and Uebergabe2), which outlive a single test. The tests therefore fill or clear these before a
// save, and check the outcome through project(), a connection separate from the one the store
// uses.
class SupportStore : public zapra::test::CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ProgramDir = QStringLiteral("/opt/zapra/bin/");
        // A save writes the parts list and the extra items too. Entries left by an earlier test in
        // the same process would be stored with this test's supports.
        ClearPartList();
        ClearExtraItems();
    }

    /// Every column but ID of a table.
    QString columnsWithoutId(const char *table)
    {
        // Built from the database's own column list, so a column added by an update takes part in
        // the comparisons by itself. The result can be put into a SELECT and into an INSERT.
        QStringList names;
        for (const TColumnInfo &c : zapra::data::TableColumns(project(), QLatin1String(table)).Columns())
            if (c.Name != QLatin1String("ID"))
                names << c.Name;
        return names.join(QStringLiteral(", "));
    }

    /// Everything stored for a support: its row, its parts and extra items
    /// (without their surrogate keys, which a rewrite renews).
    QVariantList stored(qint64 key)
    {
        QVariantList all;
        // Here the ID is included on purpose of the comparison: an overwrite has to update the
        // support's row and keep its ID, while the parts and extra items below are written anew
        // with other IDs.
        all << RowsOf(project(), QStringLiteral("SELECT ID, %1 FROM KONSTR10 WHERE K_F_NR_AUS = ?").arg(columnsWithoutId("KONSTR10")), key);
        all << RowsOf(project(), QStringLiteral("SELECT %1 FROM KONBTL10 WHERE KB_F_NR_AUS = ? ORDER BY ID").arg(columnsWithoutId("KONBTL10")), key);
        all << RowsOf(project(), QStringLiteral("SELECT %1 FROM KONETR10 WHERE KE_F_NR_AUS = ? ORDER BY ID").arg(columnsWithoutId("KONETR10")), key);
        return all;
    }

    // Counts through the test's own connection, so rows of a save that is not yet committed are
    // not included.
    qlonglong rowsOf(const char *table) { return project().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toLongLong(); }

    // The number the user's next new drawing will get: 1 in a fresh database, 2 after one new
    // drawing. It is read from the database and not from the program's own copy of the row, which
    // can lag behind.
    int userCounter()
    {
        return connection(DatabaseKind::Global).scalar(QStringLiteral("SELECT F_LFD_NR FROM FIRDAT WHERE F_NR = ?"), {UserNr}).toInt();
    }

    /// The database refuses every commit while a stored support's mark is
    /// "FAIL" ("injected commit failure").
    void refuseCommitsOfAMarkedFail()
    {
        zapra::db::Connection &db = zapra::data::ProjectConnection();
        db.exec(QStringLiteral("CREATE EXCEPTION TEST_INJECTED 'injected commit failure'"));
        // A trigger on commit runs inside the transaction being committed and sees its rows. So
        // each statement of the save succeeds, and the failure comes at the last step only.
        db.exec(QStringLiteral("CREATE TRIGGER TEST_FAIL_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                               "IF (EXISTS (SELECT 1 FROM KONSTR10 WHERE K_POS_NR = 'FAIL')) THEN EXCEPTION TEST_INJECTED; END"));
    }

    /// Transactions open in the project database other than the test's own
    /// connection's (those of the program's connection).
    int transactionsOpenElsewhere()
    {
        return project()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
            .toInt();
    }

    // Fills the entries 1 to n and leaves those behind them as they are. A test that wants fewer
    // parts than before has to call ClearPartList first.
    void addParts(int n)
    {
        for (int i = 1; i <= n; ++i) {
            PartList.KB_POS[i] = static_cast<std::int16_t>(i);
            PartList.KB_BTL_8[i] = 29210000 + i;
            PartList.KB_BTL[i] = QStringLiteral("%1").arg(290000 + i);
            PartList.KB_ANZ[i] = 1;
            PartList.KB_GEW[i] = 1.5 * i;
        }
    }

    // Sets the count itself, so a smaller n shortens the list. Only text, weight and number are
    // written; the other fields of an entry keep what they held.
    void addExtraItems(int n)
    {
        ExtraItemList.Count = static_cast<std::int16_t>(n);
        for (int i = 1; i <= n; ++i) {
            ExtraItemList.Entry(i).KE_BEZ = QStringLiteral("Extra %1").arg(i);
            ExtraItemList.Entry(i).KE_GEW = 10.0;
            ExtraItemList.Entry(i).KE_ANZ = static_cast<std::int16_t>(i);
        }
    }
};

// Joins the fixture with GoogleTest's parameter interface, so each row of the table runs on
// databases and a SetUp of its own.
class VariedSupports : public SupportStore, public ::testing::WithParamInterface<VariedSupport>
{
};

} // namespace

// Saves a filled support, spoils the globals, reads the support back and compares field by field.
// A second save of what was read then has to give the same stored rows, which also covers columns
// that no comparison in memory reaches.
TEST_P(VariedSupports, ComeBackIdenticalInEveryFieldSlotAndRecord)
{
    const VariedSupport &c = GetParam();
    FillVaried(c.seed, c.widest);
    FillSlots(c.slotCount, c.gap, c.seed);
    FillSupportRecords(c.parts, c.seed);
    // The copies are taken before the save, because the save and the later read both write to
    // these globals.
    const TKFields written = KFields;
    const TUebergabe1 items = Uebergabe1;
    const TUebergabe2 header = Uebergabe2;
    const bool cn = CnStandard;

    QString error;
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
    const QVariantList firstStored = stored(written.K_F_NR_AUS);

    // Everything the row restores is scrambled before it is read.
    KFields = TKFields();
    // Fills each byte with a value the read has to replace. An item that reading leaves out, also
    // an empty one, then fails the byte comparison below.
    std::memset(static_cast<void *>(&Uebergabe1), 0x5A, sizeof Uebergabe1);
    for (auto *text : {&Uebergabe2.SuspensionCode[0], &Uebergabe2.BearingCode[0]})
        *text = u'?';
    MoveStr2Chars(Uebergabe2.MountedHeightText, QStringLiteral("?"));
    MoveStr2Chars(Uebergabe2.TotalHeightTextImperial, QStringLiteral("?"));
    MoveStr2Chars(Uebergabe2.PipeCorrectionText, QStringLiteral("?"));
    // 77 is none of the values written for the pan or the angle, so a field that reading skips is
    // noticed.
    Uebergabe2.PanX = Uebergabe2.PanY = Uebergabe2.Angle = 77;
    Uebergabe2.Zoom = 3.0f;
    Uebergabe2.RotateSteelConnection = Uebergabe2.ShowProfiles = Uebergabe2.RotateHanger = Uebergabe2.RotateClamp = 9;
    CnStandard = !cn;

    // ReadSupportRecord takes no argument; it finds the support through this global text.
    CurrentSupportKeyText = QString::number(written.K_F_NR_AUS);
    ReadSupportRecord();

    TKFields expected = written;
    // The only field in which the record read back is meant to differ from the one written.
    MoveStr2Chars(expected.K_VER, GetProgramVersionText()); // every save stamps this program's version
    for (const TKFieldInfo &field : KFieldList()) {
        SCOPED_TRACE(field.Name);
        const void *a = field.Address(KFields);
        const void *e = field.Address(expected);
        switch (field.Kind) {
        case TKFieldKind::SmallInt: EXPECT_EQ(*static_cast<const std::int16_t *>(a), *static_cast<const std::int16_t *>(e)); break;
        case TKFieldKind::Integer: EXPECT_EQ(*static_cast<const std::int32_t *>(a), *static_cast<const std::int32_t *>(e)); break;
        case TKFieldKind::LargeInt: EXPECT_EQ(*static_cast<const std::int64_t *>(a), *static_cast<const std::int64_t *>(e)); break;
        // Compared without a tolerance: the value with its added third has to come back as the
        // same double.
        case TKFieldKind::Float:
        case TKFieldKind::DateTime: EXPECT_EQ(*static_cast<const double *>(a), *static_cast<const double *>(e)); break;
        case TKFieldKind::Boolean: EXPECT_EQ(*static_cast<const bool *>(a), *static_cast<const bool *>(e)); break;
        case TKFieldKind::Text: EXPECT_EQ(*static_cast<const QString *>(a), *static_cast<const QString *>(e)); break;
        // The fields are character arrays, so they are turned into texts first. Comparing the
        // pointers would only compare addresses.
        case TKFieldKind::FixedText:
            EXPECT_EQ(zapra::test::Text(field.FixedChars(KFields)), zapra::test::Text(field.FixedChars(expected)));
            break;
        case TKFieldKind::SlotKeys:
        case TKFieldKind::SlotCounts: break;
        }
    }
    // Goes over all 30 slots and not just the filled ones, so a number that lands in a slot meant
    // to be empty is found.
    for (int slot = 1; slot <= 30; ++slot) {
        EXPECT_EQ(KFields.K_BTL_8[slot], written.K_BTL_8[slot]) << "slot " << slot;
        EXPECT_EQ(KFields.K_ANZ[slot], written.K_ANZ[slot]) << "slot " << slot;
    }
    // Compares whole records, so the blanks that fill up each text count as well: a text that
    // comes back with other padding is a difference.
    EXPECT_EQ(std::memcmp(&Uebergabe1, &items, sizeof items), 0);
    EXPECT_EQ(std::memcmp(&Uebergabe2, &header, sizeof header), 0);
    EXPECT_EQ(CnStandard, cn);
    // FillSlots puts 70345601 into slot 2. The check is left out where that slot is not reached or
    // is the gap, as in EmptySlotBeforeFilledOnes.
    if (c.slotCount >= 2 && c.gap != 2) {
        EXPECT_EQ(PreselectedPartNumber, QStringLiteral("70345601"));
    }
    // An odd seed makes the first item 70123456, and its first six digits become the prefix.
    if (c.parts > 0 && c.seed % 2) {
        EXPECT_EQ(PreselectedPartPrefix, QStringLiteral("701234"));
    }

    // Stored again as read, the support gives the same row in every column.
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
    EXPECT_EQ(stored(written.K_F_NR_AUS), firstStored);
}

// The rows cover the limits: no slots and no parts, all 30 of both, and a gap near the start or in
// the middle. Odd seeds (1, 3 and 5) add the type 70 item, and the case names become the test
// names, so they may hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Table, VariedSupports,
    ::testing::Values(VariedSupport{"MetricThreeSlots", 1, false, 3, 0, 3},
                      VariedSupport{"AllThirtySlotsAndWidestTexts", 2, true, 30, 0, 30},
                      VariedSupport{"EmptySlotBeforeFilledOnes", 3, false, 6, 2, 6},
                      VariedSupport{"NoPartsAtAll", 4, false, 0, 0, 0},
                      VariedSupport{"OddSeedWidestTexts", 5, true, 12, 7, 1}),
    [](const ::testing::TestParamInfo<VariedSupport> &p) { return std::string(p.param.name); });

// A support read with ten of its twelve stored extra items (two written by
// other means) and saved over itself keeps all twelve, the ten it saved
// first.
TEST_F(SupportStore, AnOverwrittenSupportKeepsTheExtraItemsPastTheTenth)
{
    ClearSupportRecord();
    LoadUserDefaults();
    ClearPartBuffer();
    ClearExtraItems();
    // LoadUserDefaults supplies the user's number and running number, so the key can only be
    // composed after it. In a fresh database both are 1 and the key is 1000001.
    const qint64 key = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    KFields.K_F_NR_AUS = key;
    QString error;
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
    for (int n = 1; n <= 12; ++n)
        project().exec(QStringLiteral("INSERT INTO KONETR10 (KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, KE_ZUS, "
                                      "KE_WST) VALUES (?, 'S', ?, 1, 1, ?, 'S', 'S')"),
                       {key, QStringLiteral("stored %1").arg(n), n});

    CurrentSupportKeyText = QString::number(key);
    ReadSupportRecord();
    ClearExtraItems();
    LoadExtraItems();
    // Reading stops at ten entries, the most the list takes here. The two rows behind them are
    // known to the database only, and the save that follows must not remove them.
    ASSERT_EQ(ExtraItemList.Count, 10);
    ExtraItemList.Entry(1).KE_BEZ = QStringLiteral("changed 1");
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();

    QStringList names;
    // The order of the IDs is part of the check: the ten rewritten items have to come before the
    // two that were left alone.
    QSqlQuery q = project().exec(QStringLiteral("SELECT KE_BEZ FROM KONETR10 WHERE KE_F_NR_AUS = ? ORDER BY ID"), {key});
    while (q.next())
        names << q.value(0).toString();
    // Item 1 as changed in memory, items 2 to 10 as loaded, and items 11 and 12 as they were
    // inserted.
    QStringList expected{QStringLiteral("changed 1")};
    for (int n = 2; n <= 12; ++n)
        expected << QStringLiteral("stored %1").arg(n);
    EXPECT_EQ(names, expected);
}

// Takes a support straight after the clear and the defaults, without any design input, so the
// empty forms of its values make the round trip.
TEST_F(SupportStore, ANewDesignIsStoredAndReadBackAsItWas)
{
    ClearSupportRecord();
    LoadUserDefaults();
    ClearPartBuffer();
    KFields.K_F_NR_AUS = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    const TKFields design = KFields;
    QString error;
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
    KFields = TKFields();
    CurrentSupportKeyText = QString::number(design.K_F_NR_AUS);
    ReadSupportRecord();
    EXPECT_EQ(KFields.K_DAT_BEARB, design.K_DAT_BEARB);
    EXPECT_EQ(KFields.K_Z_MASS, -1);
    EXPECT_EQ(KFields.K_NAME, design.K_NAME);
    EXPECT_EQ(KFields.K_INFO1, QString());
    EXPECT_EQ(KFields.K_BREITE_I, QStringLiteral(" "));
    // A blank mark comes back filled up to the full 32 characters.
    EXPECT_EQ(zapra::test::Text(KFields.K_POS_NR), QString(32, QLatin1Char(' ')));
    // The height comes back as the digits of a number, padded with blanks to five characters.
    EXPECT_EQ(zapra::test::Text(Uebergabe2.MountedHeightText), QStringLiteral("0    "));
    // The thirtieth item was never filled; an empty type code reads as eight zeros and a blank.
    EXPECT_EQ(zapra::test::Text(Uebergabe1.Items[29].TypeCode), QStringLiteral("00000000 "));
}

// Slot keys share one text. Up to the last filled slot each slot takes eight digits, an empty one
// in between takes eight zeros, and each empty slot behind takes a single zero. Three filled slots
// thus give 24 digits and 27 zeros, 51 characters; no filled slot gives 30 zeros.
TEST_F(SupportStore, SlotsAreStoredAsEightDigitsPerFilledSlotAndOneDigitPerCount)
{
    FillVaried(1, false);
    FillSupportRecords(3, 2);
    const struct
    {
        std::vector<double> keys;
        const char *keyText;
    } cases[] = {
        {{29210001, 70345601, 36012345}, "292100017034560136012345000000000000000000000000000"},
        {{29210001, 0, 36012345}, "292100010000000036012345000000000000000000000000000"},
        {{1234567}, "01234567" "00000000000000000000000000000"},
        {{}, "000000000000000000000000000000"},
    };
    for (const auto &c : cases) {
        KFields.K_BTL_8.Clear();
        KFields.K_ANZ.Clear();
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            KFields.K_BTL_8[static_cast<int>(i + 1)] = c.keys[i];
            // Filled slots get the counts 7, 8 and 9 by position, so a count that moves to another
            // slot is seen. With three keys at most the count stays a single digit.
            KFields.K_ANZ[static_cast<int>(i + 1)] = c.keys[i] != 0 ? static_cast<std::int16_t>(i + 7) : 0;
        }
        TSupportRow row;
        // Takes the column values into `row`, where the test can look at their stored form by
        // column name.
        WriteSupportRecord(row);
        EXPECT_EQ(row.Value(QStringLiteral("K_BTL_8")).toString().toStdString(), c.keyText);
        // Unlike the keys, the counts always have one digit per slot. For the case with an empty
        // second slot the text starts with 709 and goes on with zeros.
        QString counts(30, QLatin1Char('0'));
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            if (c.keys[i] != 0)
                counts[static_cast<qsizetype>(i)] = QChar(u'7' + static_cast<char16_t>(i));
        EXPECT_EQ(row.Value(QStringLiteral("K_ANZ")).toString(), counts);
        EXPECT_EQ(row.Value(QStringLiteral("K_ROHR_KORR")).toInt(), 0);
    }
}

TEST_F(SupportStore, ThePipeDiameterIsReadWithOneDecimalAndTheLastType70SlotWins)
{
    FillVaried(1, false);
    FillSupportRecords(2, 2);
    KFields.K_RDM = 219.07;
    // Empties all slots first, so that FillVaried's caller decides on each of them below.
    FillSlots(0, 0, 0);
    KFields.K_BTL_8[1] = 70111111;
    // The part between the two type 70 numbers shows that reading goes on past the first match and
    // past other parts, and keeps the last one found.
    KFields.K_BTL_8[2] = 29210001;
    KFields.K_BTL_8[3] = 70222222;
    MoveStr2Chars(Uebergabe2.PipeCorrectionText, QStringLiteral("1234"));
    // A value from before the read has to be replaced, not kept.
    PreselectedPartNumber = QStringLiteral("stale");
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite));
    CurrentSupportKeyText = QString::number(KFields.K_F_NR_AUS);
    ReadSupportRecord();
    EXPECT_EQ(KFields.K_RDM, 219.1);
    EXPECT_EQ(PreselectedPartNumber, QStringLiteral("70222222"));
    // The text 1234 set above does not come back; after a read the correction is 0, padded to
    // seven characters.
    EXPECT_EQ(zapra::test::Text(Uebergabe2.PipeCorrectionText), QStringLiteral("0      "));
}

// Each case starts from a support that would be accepted and spoils a single value, so the refusal
// can only come from that value. The message has to name the place, and the three tables have to
// stay empty.
TEST_F(SupportStore, WhatTheRowCannotHoldIsRefusedAndNothingIsStored)
{
    // The cases step just over a limit: a count has one digit, a part number is whole and has at
    // most eight digits, 40000 exceeds the 32767 of a SMALLINT, and a type code needs all eight
    // digits. Items must also follow each other without an empty one in between.
    const struct
    {
        const char *what;
        const char *expectedInMessage;
        // A lambda without captures converts to this plain pointer. It can spoil the support
        // because the values are globals.
        void (*spoil)();
    } cases[] = {
        {"count of 10", "count 10 of configuration slot 4", [] { KFields.K_ANZ[4] = 10; }},
        {"negative count", "count -1", [] { KFields.K_ANZ[1] = -1; }},
        {"9-digit part number", "slot 2", [] { KFields.K_BTL_8[2] = 123456789; }},
        {"part number with a fraction", "slot 3", [] { KFields.K_BTL_8[3] = 1234.5; }},
        {"text beyond its column", "KONSTR10.K_OMASS_1", [] { MoveStr2Chars(KFields.K_OMASS_1, QStringLiteral("1234567")); }},
        {"dynamic text beyond its column", "KONSTR10.K_NAME", [] { KFields.K_NAME = QString(22, QLatin1Char('n')); }},
        {"imperial total height beyond its column", "KONSTR10.K_GES_HOEHE_I",
         [] { MoveStr2Chars(Uebergabe2.TotalHeightTextImperial, QStringLiteral("123'-11 1/2\"")); }},
        {"number beyond a small column", "KONSTR10.K_KLM_HH", [] { KFields.K_KLM_HH = 40000; }},
        {"short type code", "Part item 2", [] { MoveStr2Chars(Uebergabe1.Items[1].TypeCode, QStringLiteral("2921000")); }},
        {"five-digit number text", "Part item 1", [] { MoveStr2Chars(Uebergabe1.Items[0].LengthText, QStringLiteral("10000")); }},
        {"part after an empty item", "Part item 3", [] { MoveStr2Chars(Uebergabe1.Items[1].PositionText, QString()); }},
        {"mounted height not a number", "mounted height", [] { MoveStr2Chars(Uebergabe2.MountedHeightText, QStringLiteral("12a")); }},
        {"extra item text beyond its column", "KONETR10.KE_WST",
         [] { ExtraItemList.Count = 1; ExtraItemList.Entry(1).KE_WST = QStringLiteral("X10CrMoVNb9-1"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The globals keep what the previous case spoiled, so everything is filled again, in the
        // order that lets the later fill functions have the last word. The last case also sets the
        // number of extra items.
        ClearExtraItems();
        FillVaried(1, false);
        FillSlots(5, 0, 1);
        FillSupportRecords(5, 1);
        addParts(2);
        c.spoil();
        const qint64 key = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
        QString error;
        EXPECT_FALSE(SaveSupport(TSupportSaveKind::Overwrite, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.expectedInMessage))) << error.toStdString();
        EXPECT_EQ(rowsOf("KONSTR10"), 0);
        EXPECT_EQ(rowsOf("KONBTL10"), 0);
        EXPECT_EQ(rowsOf("KONETR10"), 0);
        // A save of the kind Overwrite takes no number, and a refused one leaves the counter alone
        // too.
        EXPECT_EQ(userCounter(), 1);
        (void)key;
    }
}

TEST_F(SupportStore, ARowIsWrittenOnlyUnderTheKeyOfItsDrawingNumber)
{
    FillVaried(1, false);
    FillSupportRecords(1, 1);
    // The numbers are 1 and 101, so the only key accepted is 1000101. The write throws before a
    // row exists, which the count of one row at the end relies on.
    KFields.K_F_NR_AUS = 5;
    EXPECT_THROW(WriteSupportRecord(), ERecordRefused);
    KFields.K_F_NR_AUS = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    WriteSupportRecord();
    WriteSupportRecord(); // the second write updates the same row
    EXPECT_EQ(rowsOf("KONSTR10"), 1);
}

// FillVaried leaves the running number at 101. A save as new drawing ignores it and puts in the
// user's counter, so the key becomes 1000001 and the counter moves on to 2.
TEST_F(SupportStore, ANewDrawingTakesTheNextNumberAndIsSeenByIsql)
{
    FillVaried(1, false);
    FillSlots(3, 0, 1);
    FillSupportRecords(3, 1);
    MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("HANGER-A1"));
    addParts(24);
    addExtraItems(10);
    // With this flag the weights in memory are pounds. Ten items of 10 pounds are stored as 4.536
    // kg each, which gives the sum of 45.360 checked below.
    KFields.K_EINH_KZ = true;

    QString error;
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
    EXPECT_EQ(KFields.K_NR, UserNr);
    EXPECT_EQ(KFields.K_LFD_NR, 1);
    EXPECT_EQ(KFields.K_F_NR_AUS, 1000001);
    EXPECT_EQ(userCounter(), 2);

    // isql is a process with a connection of its own, so what it shows has been committed and does
    // not come from a buffer of the program.
    const auto result = zapra::test::isql(
        databaseFile(DatabaseKind::Project),
        QStringLiteral("SET LIST ON;\n"
                       "SELECT K_F_NR_AUS, K_POS_NR, K_PRJINF_ID, K_BTL_8, K_ANZ FROM KONSTR10;\n"
                       "SELECT COUNT(*) AS PARTS, MIN(KB_POS) AS FIRST_POS, MAX(KB_POS) AS LAST_POS FROM KONBTL10 WHERE KB_F_NR_AUS = 1000001;\n"
                       "SELECT COUNT(*) AS EXTRAS, CAST(SUM(KE_GEW) AS NUMERIC(9, 3)) AS KG FROM KONETR10 WHERE KE_F_NR_AUS = 1000001;\n"));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString out = result.out.simplified();
    EXPECT_TRUE(out.contains(QLatin1String("K_F_NR_AUS 1000001"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("K_POS_NR HANGER-A1"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("K_PRJINF_ID 1"))) << out.toStdString();
    // Slot 1 holds 10000000 + 1000003 + 1 and slot 2 the fixed type 70 number, written one after
    // the other without a separator.
    EXPECT_TRUE(out.contains(QLatin1String("K_BTL_8 ") + QStringLiteral("%1%2").arg(11000004).arg(70345601)))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("PARTS 24 FIRST_POS 1 LAST_POS 24"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("EXTRAS 10 KG 45.360"))) << out.toStdString(); // pounds stored as kg

    // The next new drawing takes the following number.
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
    EXPECT_EQ(KFields.K_F_NR_AUS, 1000002);
    EXPECT_EQ(userCounter(), 3);
}

TEST_F(SupportStore, ANewDrawingNeverOverwritesAStoredOne)
{
    FillVaried(1, false);
    FillSupportRecords(1, 1);
    KFields.K_NR = UserNr;
    KFields.K_LFD_NR = 1;
    // K_F_NR_AUS still holds 1000101 from FillVaried here. The save composes the key from the two
    // numbers itself, so the row is stored under 1000001. Overwrite inserts a row that is not
    // there yet and does not move the counter.
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite)); // drawing 1-3-1, while the counter still says 1
    const QVariantList before = stored(1000001);
    // A number unlike the one the new drawing would take shows that a refused save puts the
    // design's own key back.
    KFields.K_LFD_NR = 55;
    KFields.K_F_NR_AUS = 1000055;

    QString error;
    // The counter offers 1, which is already stored. The save refuses instead of moving on to the
    // next number, and the counter stays where it was.
    EXPECT_FALSE(SaveSupport(TSupportSaveKind::NewDrawing, &error));
    EXPECT_TRUE(error.contains(QLatin1String("1-3-1"))) << error.toStdString();
    EXPECT_EQ(stored(1000001), before);
    EXPECT_EQ(userCounter(), 1);
    EXPECT_EQ(KFields.K_LFD_NR, 55); // the design keeps its own key
    EXPECT_EQ(KFields.K_F_NR_AUS, 1000055);

    // A batch finds the stored number on its insert: the same refusal; the
    // support goes alone and takes no number.
    TSupportBatch batch;
    EXPECT_FALSE(batch.Save(TSupportSaveKind::NewDrawing, &error));
    EXPECT_TRUE(error.contains(QLatin1String("1-3-1"))) << error.toStdString();
    // Nothing is left to store, yet the batch still ends normally: one refused support does not
    // spoil its commit.
    EXPECT_TRUE(batch.Commit(&error)) << error.toStdString();
    EXPECT_EQ(stored(1000001), before);
    EXPECT_EQ(userCounter(), 1);
    EXPECT_EQ(KFields.K_F_NR_AUS, 1000055);
}

// The second save has fewer parts and extra items than the first. The rows of the first must go,
// or parts no longer in the design would stay with the support.
TEST_F(SupportStore, OverwritingReplacesThePartsListAndTheExtraItems)
{
    FillVaried(2, false);
    FillSupportRecords(4, 2);
    addParts(5);
    addExtraItems(3);
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite));
    const qint64 key = KFields.K_F_NR_AUS;

    // addParts(2) alone would leave the entries 3 to 5 of the first list in place.
    ClearPartList();
    addParts(2);
    ClearExtraItems();
    addExtraItems(1);
    KFields.K_REVIS = 4;
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite));
    EXPECT_EQ(rowsOf("KONSTR10"), 1);
    EXPECT_EQ(project().scalar(QStringLiteral("SELECT K_REVIS FROM KONSTR10 WHERE K_F_NR_AUS = ?"), {key}).toInt(), 4);
    EXPECT_EQ(rowsOf("KONBTL10"), 2);
    EXPECT_EQ(rowsOf("KONETR10"), 1);
}

TEST_F(SupportStore, AFailureMidSaveLeavesTheDatabaseAsItWas)
{
    // The database refuses the second extra item of a save: by then the
    // support row is rewritten and its parts list replaced.
    zapra::db::Connection &db = zapra::data::ProjectConnection();
    db.exec(QStringLiteral("CREATE EXCEPTION TEST_INJECTED 'injected failure'"));
    // Raises the exception from inside the database, after the store's own checks have passed.
    // That is the only way to reach the middle of a save.
    db.exec(QStringLiteral("CREATE TRIGGER TEST_FAIL_KONETR FOR KONETR10 BEFORE INSERT AS "
                           "BEGIN IF (NEW.KE_BEZ = 'FAIL') THEN EXCEPTION TEST_INJECTED; END"));

    FillVaried(3, false);
    FillSlots(4, 0, 3);
    FillSupportRecords(4, 3);
    addParts(6);
    addExtraItems(2);
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite));
    const qint64 key = KFields.K_F_NR_AUS;
    // Taken after the first save, with the row's ID, so a support that was deleted and inserted
    // again would not pass as unchanged.
    const QVariantList before = stored(key);
    const qlonglong supports = rowsOf("KONSTR10");

    KFields.K_REVIS = 99;
    MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("CHANGED"));
    ClearPartList();
    addParts(3);
    // The first extra item goes in and the second, marked FAIL, is refused. At that point the
    // transaction holds changes in all three tables.
    addExtraItems(3);
    ExtraItemList.Entry(2).KE_BEZ = QStringLiteral("FAIL");
    QString error;
    EXPECT_FALSE(SaveSupport(TSupportSaveKind::Overwrite, &error));
    EXPECT_TRUE(error.contains(QLatin1String("injected failure"))) << error.toStdString();
    EXPECT_EQ(stored(key), before);
    EXPECT_EQ(rowsOf("KONSTR10"), supports);

    // A new drawing that fails keeps its number taken, but stores nothing
    // and leaves the design's key as it was.
    const std::int32_t runningBefore = KFields.K_LFD_NR;
    // The parts list carries the support's key too, so a save that fails has to put back both
    // places.
    const std::int64_t partListKeyBefore = PartList.KB_F_NR_AUS;
    EXPECT_FALSE(SaveSupport(TSupportSaveKind::NewDrawing, &error));
    EXPECT_EQ(rowsOf("KONSTR10"), supports);
    EXPECT_EQ(KFields.K_LFD_NR, runningBefore);
    EXPECT_EQ(KFields.K_F_NR_AUS, key);
    EXPECT_EQ(PartList.KB_F_NR_AUS, partListKeyBefore);
    // The counter lives in the global database, apart from the project's transaction. The rollback
    // of the drawing does not give the number back, so numbers can have gaps but are not given
    // twice.
    EXPECT_EQ(userCounter(), 2);
}

// A key that is a number but not stored ends in a runtime_error, a text that is not a number in an
// invalid_argument. In both cases the support in memory has to stay, so reading may not clear the
// fields before it has found the row.
TEST_F(SupportStore, ReadingAMissingSupportChangesNothing)
{
    FillVaried(1, false);
    const TKFields before = KFields;
    CurrentSupportKeyText = QStringLiteral("4242000001");
    EXPECT_THROW(ReadSupportRecord(), std::runtime_error);
    CurrentSupportKeyText = QStringLiteral("1000001 OR 1=1");
    EXPECT_THROW(ReadSupportRecord(), std::invalid_argument);
    EXPECT_EQ(zapra::test::Text(KFields.K_POS_NR), zapra::test::Text(before.K_POS_NR));
    EXPECT_EQ(KFields.K_LAST, before.K_LAST);
}

TEST_F(SupportStore, ARunReadsInOneTransactionOfItsOwnOrInTheCallers)
{
    FillVaried(2, true);
    FillSlots(3, 0, 2);
    FillSupportRecords(3, 2);
    QString error;
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
    // This local copy hides the fixture's function of the same name for the rest of the test.
    const TKFields stored = KFields;
    const QString key = QString::number(stored.K_F_NR_AUS);
    zapra::db::Connection &db = zapra::data::ProjectConnection();
    {
        // The run starts a transaction if the connection has none and ends it in its destructor,
        // so the reads up to the closing brace share one transaction.
        const TSupportReadRun run;
        EXPECT_TRUE(db.inTransaction());
        for (int read = 0; read < 3; ++read) {
            // Emptied before each read, so that a later read cannot pass on the values left by the
            // one before.
            KFields = TKFields();
            CurrentSupportKeyText = key;
            ReadSupportRecord();
            LoadPartList();
            EXPECT_EQ(zapra::test::Text(KFields.K_POS_NR), zapra::test::Text(stored.K_POS_NR)) << "read " << read;
            EXPECT_EQ(KFields.K_LAST, stored.K_LAST) << "read " << read;
        }
    }
    EXPECT_FALSE(db.inTransaction()) << "the run's transaction ends with it";
    {
        zapra::db::TransactionGuard callers(db);
        {
            // A transaction is already open here, so the run joins it. Its destructor must leave
            // it alone, as the caller still has to commit.
            const TSupportReadRun run;
            CurrentSupportKeyText = key;
            ReadSupportRecord();
        }
        EXPECT_TRUE(db.inTransaction()) << "the caller's transaction is left to the caller";
        callers.commit();
    }
    // A failed read inside a run ends the run's transaction all the same.
    try {
        // The run is inside the try block, so it is destroyed while the exception travels, before
        // the handler is entered. The check after the handler can therefore expect no open
        // transaction.
        const TSupportReadRun run;
        CurrentSupportKeyText = QStringLiteral("4242000001");
        ReadSupportRecord();
        ADD_FAILURE() << "a missing support was read";
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(db.inTransaction());
}

// Shows what a clear resets and what it leaves: the flags of the design kind, the temperature, the
// view and the toggles stay, while input, results, slots, parts list and key go back to their
// start values.
TEST_F(SupportStore, ClearingStartsANewSupportAndKeepsTheDesignKind)
{
    FillVaried(1, false);
    FillSlots(5, 0, 1);
    FillSupportRecords(3, 1);
    addParts(3);
    KFields.K_P91_KZ = true;
    KFields.K_S_Y_KZ = true;
    KFields.K_49TEMP_GRAD = 75;
    // Copied before the clear, since the clear works on the same record.
    const TUebergabe2 view = Uebergabe2;

    ClearSupportRecord();
    EXPECT_TRUE(KFields.K_P91_KZ);
    EXPECT_TRUE(KFields.K_S_Y_KZ);
    EXPECT_EQ(KFields.K_49TEMP_GRAD, 75);
    EXPECT_EQ(KFields.K_Z_MASS, -1);
    EXPECT_EQ(KFields.K_ABHG_ANZ, 1);
    EXPECT_TRUE(KFields.K_ST_E_6);
    // The start values are not uniform: some texts become 0, some a single blank and some are
    // empty. Code that tests for an empty text has to know which one it deals with.
    EXPECT_EQ(KFields.K_TRAGARM_L_I, QStringLiteral("0"));
    EXPECT_EQ(KFields.K_NAME, QStringLiteral(" "));
    EXPECT_EQ(KFields.K_INFO1, QString());
    EXPECT_EQ(KFields.K_BLECH_NR, QString());
    EXPECT_EQ(zapra::test::Text(KFields.K_OMASS_1), QString(14, QLatin1Char(' ')));
    // Dates are held as days since 30 December 1899, so 1 January 1900 is day 2. A new support
    // carries today's date as its editing date, while the check date starts at 0.
    EXPECT_EQ(KFields.K_DAT_BEARB, QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    EXPECT_EQ(KFields.K_DAT_PRUEF, 0.0);
    EXPECT_EQ(KFields.K_F_NR_AUS, 0);
    EXPECT_EQ(KFields.K_LAST, 0.0);
    EXPECT_EQ(KFields.K_BTL_8[1], 0.0);
    EXPECT_EQ(KFields.K_ANZ[1], 0);
    EXPECT_EQ(KFields.K_MHOEHE_OBENL, QStringLiteral(" "));
    EXPECT_EQ(PartList.KB_BTL_8[1], 0);
    EXPECT_EQ(zapra::test::Text(Uebergabe2.MountedHeightText), QStringLiteral("0000 "));
    EXPECT_EQ(zapra::test::Text(Uebergabe2.PipeCorrectionText), QString(7, QLatin1Char(' ')));
    EXPECT_EQ(Uebergabe2.PanX, view.PanX); // the view and the toggles stay
    EXPECT_EQ(Uebergabe2.RotateSteelConnection, view.RotateSteelConnection);
    EXPECT_EQ(PreselectedPartNumber, QStringLiteral(" "));
    EXPECT_EQ(PrintSettings.PRS_EINHEIT, QStringLiteral(" "));
}

// Only calculated values are reset: numbers to 0, texts to a single blank, and the slots to empty.
// The load and the mark stand for the input that has to remain, so that a design can be calculated
// again.
TEST_F(SupportStore, ClearingTheResultsKeepsTheInput)
{
    FillVaried(2, false);
    FillSlots(4, 0, 2);
    const TKFields before = KFields;
    ClearSupportResults();
    EXPECT_EQ(KFields.K_LAST, before.K_LAST);
    EXPECT_EQ(zapra::test::Text(KFields.K_POS_NR), zapra::test::Text(before.K_POS_NR));
    EXPECT_EQ(KFields.K_BREITE, 0.0);
    EXPECT_EQ(KFields.K_STA_NRN, 0.0);
    EXPECT_EQ(KFields.K_RESTLAENGE_3, 0);
    EXPECT_EQ(KFields.K_TAB_STG_5, 0);
    EXPECT_EQ(KFields.K_HI_D_F_6, QStringLiteral(" "));
    EXPECT_EQ(KFields.K_IHOEHE_UNTEN, QStringLiteral(" "));
    // FillSlots filled slots 1 to 4, so the fourth shows that the clear goes through to the last
    // of them.
    EXPECT_EQ(KFields.K_BTL_8[4], 0.0);
}

TEST_F(SupportStore, TheUsersDefaultsFillANewSupport)
{
    connection(DatabaseKind::Global)
        .exec(QStringLiteral("UPDATE FIRDAT SET F_NAME = 'Miller', F_SYS = 'Line 4', F_FDIFF = 33, F_WINKEL = 4.5, "
                             "F_KATA_KZ = 1, F_KRZ_BEZ_H = 'E', F_LFD_NR = 4711, F_DRCK_EH_KZ = '', F_PRS_EINHEIT = 'USD', "
                             "F_TGKURS = 1.25, F_POSNR_MUTTERN_KZ = 1, BITMAP_KZ = 0, BITMAP_BLOB = ? WHERE F_NR = 1"),
              {QByteArray("logo-bytes")});
    // LoadUserDefaults reads the program's own dataset. The row was changed through another
    // connection, so the dataset has to fetch it again before the defaults are taken.
    DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
    ClearSupportRecord();
    LoadUserDefaults();
    EXPECT_EQ(KFields.K_NAME, QStringLiteral("Miller"));
    EXPECT_EQ(KFields.K_SYS, QStringLiteral("Line 4"));
    EXPECT_EQ(KFields.K_FDIFF, 33);
    EXPECT_EQ(KFields.K_WINKEL, 4.5);
    EXPECT_TRUE(KFields.K_KATA_KZ);
    EXPECT_EQ(KFields.K_KRZ_BEZ_H, QStringLiteral("E"));
    EXPECT_EQ(KFields.K_NR, 1);
    EXPECT_EQ(KFields.K_LFD_NR, 4711);
    EXPECT_EQ(KFields.K_49TEMP_GRAD, 50);
    // The field has a fixed width and is filled up with blanks, which the version text itself does
    // not have.
    EXPECT_EQ(zapra::test::Text(KFields.K_VER).trimmed(), GetProgramVersionText());
    // The column was set to an empty text above; 'A' takes its place.
    EXPECT_EQ(PrintSettings.DRCK_EH_KZ, u'A');
    EXPECT_EQ(PrintSettings.PRS_EINHEIT, QStringLiteral("USD"));
    EXPECT_EQ(PrintSettings.TGKURS, 1.25);
    EXPECT_TRUE(PrintSettings.POSNR_MUTTERN_KZ);
    EXPECT_FALSE(CompanyLogoFlag);
    EXPECT_EQ(CustomerLogo, QByteArray("logo-bytes"));
    // The load reports its failures as a message, so an empty list shows that it ran to its end.
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(SupportStore, DefaultsThatCannotBeReadAreReportedAndGoNoFurther)
{
    // The filter fits no row, which puts the program in the state of a user without stored
    // options.
    DM_ZAPRA_GLOBDAT->FIRDAT.setFilter(zapra::db::Filter::equals(QStringLiteral("F_USER"), QStringLiteral("nobody")));
    // A value other than 'A' shows that this setting is reset even though the load then fails.
    PrintSettings.DRCK_EH_KZ = u'K';
    LoadUserDefaults();
    EXPECT_EQ(PrintSettings.DRCK_EH_KZ, u'A');
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text,
              QStringLiteral("Fehler beim Initialisieren aufgetreten !\rPrüfen Sie bitte alle Werte in den Optionen\r"
                             "bevor Sie fortfahren."));
    EXPECT_EQ(messages.Requests()[0].type, mtError);
}

// The arrangement code holds up to two characters; the shipped update widens
// the column to them.
TEST_F(SupportStore, TwoLetterArrangementCodesAreStoredAndReadBack)
{
    // The codes cover a full width, a leading blank, which has to stay, and a single character,
    // which is stored with a blank behind it.
    for (const QString &code : {QStringLiteral("DL"), QStringLiteral("XS"), QStringLiteral(" S"), QStringLiteral("A")}) {
        SCOPED_TRACE(code.toStdString());
        FillVaried(1, false);
        FillSupportRecords(2, 1);
        // FillSupportRecords writes the code "A", so the code of this round has to be set after
        // it.
        MoveStr2Chars(Uebergabe2.SuspensionCode, code);
        QString error;
        ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
        const qint64 key = KFields.K_F_NR_AUS;
        // The record's two characters as they are (Firebird compares 'A ' equal to 'A').
        EXPECT_EQ(project().scalar(QStringLiteral("SELECT K_ABHG_KZ FROM KONSTR10 WHERE K_F_NR_AUS = ?"), {key}).toString(),
                  code.leftJustified(2));
        // Removes the code from memory, so the one compared below must come from the database.
        ClearPartBuffer();
        CurrentSupportKeyText = QString::number(key);
        ReadSupportRecord();
        EXPECT_EQ(zapra::test::Text(Uebergabe2.SuspensionCode).left(code.size()), code);
    }
}

// The clamp inlay choice (plate or strip) belongs to the stored support.
TEST_F(SupportStore, TheClampInlayChoiceIsStoredAndReadBack)
{
    // The rounds save under the same key. With 0 last, the column already holds 2, so a save that
    // left out zero values would be noticed.
    for (const std::int32_t inlay : {1, 2, 0}) {
        SCOPED_TRACE(inlay);
        FillVaried(1, false);
        FillSupportRecords(2, 1);
        KFields.K_INLAYTAMBERIN = inlay;
        QString error;
        ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
        const qint64 key = KFields.K_F_NR_AUS;
        EXPECT_EQ(project().scalar(QStringLiteral("SELECT K_INLAYTAMBERIN FROM KONSTR10 WHERE K_F_NR_AUS = ?"), {key}).toInt(),
                  inlay);
        // None of the three choices, so a field that reading leaves untouched does not pass.
        KFields.K_INLAYTAMBERIN = 7;
        CurrentSupportKeyText = QString::number(key);
        ReadSupportRecord();
        EXPECT_EQ(KFields.K_INLAYTAMBERIN, inlay);
    }
}

TEST_F(SupportStore, ATextWiderThanItsColumnIsRefusedWithBothWidths)
{
    const zapra::data::TTableColumns &table = zapra::data::TableColumns(project(), QStringLiteral("KONSTR10"));
    // Trailing blanks beyond the width are dropped; leading ones count.
    EXPECT_EQ(table.FitText(QStringLiteral("K_T49G_KZ"), QStringLiteral("S  ")), QStringLiteral("S"));
    try {
        // The trailing blank is dropped and the leading one counts, so " S " comes to two
        // characters for a column of one. The message shows the text as it was measured.
        table.FitText(QStringLiteral("K_T49G_KZ"), QStringLiteral(" S "));
        FAIL() << "accepted";
    } catch (const ERecordRefused &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The text \" S\" is too long for KONSTR10.K_T49G_KZ: it has 2 characters, "
                                              "the column holds 1."));
    }
    // A text with place markers of its own keeps them as they are.
    try {
        // QString::arg replaces the lowest marker it finds, also one that came in with an earlier
        // argument. Had the text been put in before the widths, its own %1 and %2 would be filled
        // with them.
        table.FitText(QStringLiteral("K_T49G_KZ"), QStringLiteral("%1%2"));
        FAIL() << "accepted";
    } catch (const ERecordRefused &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The text \"%1%2\" is too long for KONSTR10.K_T49G_KZ: it has 4 characters, "
                                              "the column holds 1."));
    }
}

// The store fits each value to the column it already holds: the refusal
// names the same column and widths as a look-up by name does.
TEST_F(SupportStore, AFieldWiderThanItsColumnRefusesTheSupportNamingTheColumn)
{
    ClearSupportRecord();
    LoadUserDefaults();
    ClearPartBuffer();
    KFields.K_F_NR_AUS = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    const qint64 key = KFields.K_F_NR_AUS;
    // One character more than the 20 the column holds.
    KFields.K_SCHRIFT_1 = QString(21, QLatin1Char('w'));
    QString error;
    EXPECT_FALSE(SaveSupport(TSupportSaveKind::Overwrite, &error));
    EXPECT_EQ(error, QStringLiteral("The text \"%1\" is too long for KONSTR10.K_SCHRIFT_1: it has 21 characters, "
                                    "the column holds 20.")
                         .arg(QString(21, QLatin1Char('w'))));
    EXPECT_EQ(project().scalar(QStringLiteral("SELECT COUNT(*) FROM KONSTR10 WHERE K_F_NR_AUS = ?"), {key}).toInt(), 0);
}

// One rule for diameters held with one decimal: the store's read of K_RDM and
// the catalogue readers' rounding agree, halves away from zero on the value's
// 15 significant digits.
TEST_F(SupportStore, TheStoredDiameterIsReadBackWithTheReadersRounding)
{
    // 42.25 lies exactly in the middle and goes up to 42.3, where rounding to even would give
    // 42.2. As a double, 1.45 is slightly below the middle; taken at 15 significant digits it is
    // 1.45 again and becomes 1.5. Negative values go the same way, -42.15 to -42.2, and 168.24999
    // stays below the middle.
    const struct
    {
        double stored;
        double expected;
    } cases[] = {
        {42.15, 42.2},   {42.25, 42.3},   {42.35, 42.4}, {114.25, 114.3}, {114.26, 114.3}, {219.07, 219.1},
        {0.05, 0.1},     {1.45, 1.5},     {2.675, 2.7},  {-42.15, -42.2}, {-0.05, -0.1},   {60.3, 60.3},
        {168.24999, 168.2}, {0.0, 0.0},   {1016.0, 1016.0},
    };
    FillVaried(1, false);
    FillSupportRecords(1, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(zapra::data::RoundViaFixedText(c.stored, 1), c.expected);
        KFields.K_RDM = c.stored;
        ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite));
        const qint64 key = KFields.K_F_NR_AUS;
        // None of the expected results, so the comparison cannot be met by the value left from the
        // save.
        KFields.K_RDM = -1;
        CurrentSupportKeyText = QString::number(key);
        ReadSupportRecord();
        EXPECT_EQ(KFields.K_RDM, c.expected);
        EXPECT_EQ(KFields.K_RDM, zapra::data::RoundViaFixedText(c.stored, 1));
    }
}

// The project module's support tables are read on demand, and read again
// after the store changed them.
TEST_F(SupportStore, TheModulesSupportDatasetsShowWhatSavesAndDeletesLeft)
{
    zapra::db::Dataset &supports = DM_ZAPRA_PRJDB->KONSTR;
    zapra::db::Dataset &parts = DM_ZAPRA_PRJDB->KONBTL;
    zapra::db::Dataset &extras = DM_ZAPRA_PRJDB->KONETR;
    EXPECT_TRUE(supports.isActive());
    // Has to be checked before recordCount(), which makes the dataset fetch its rows.
    EXPECT_FALSE(supports.rowsCurrent()); // nothing read at start
    EXPECT_EQ(supports.recordCount(), 0);
    EXPECT_EQ(parts.recordCount(), 0);

    FillVaried(1, false);
    FillSupportRecords(2, 1);
    addParts(3);
    addExtraItems(2);
    QString error;
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
    const qint64 key = KFields.K_F_NR_AUS;
    // No refresh is called here. The save has to mark the datasets as outdated, and the next
    // access reads them again.
    EXPECT_EQ(supports.recordCount(), 1);
    EXPECT_TRUE(supports.locate({QStringLiteral("K_F_NR_AUS")}, {key}));
    EXPECT_EQ(parts.recordCount(), 3);
    EXPECT_EQ(extras.recordCount(), 2);

    // Overwriting with fewer parts.
    ClearPartList();
    addParts(1);
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
    EXPECT_EQ(parts.recordCount(), 1);

    ASSERT_TRUE(DeleteSupport(key, &error)) << error.toStdString();
    EXPECT_EQ(supports.recordCount(), 0);
    EXPECT_FALSE(supports.locate({QStringLiteral("K_F_NR_AUS")}, {key}));
    EXPECT_EQ(parts.recordCount(), 0);
    EXPECT_EQ(extras.recordCount(), 0);
    // Looks at the table itself through the test's connection, so the parts are gone from the
    // database and not merely from the dataset.
    EXPECT_EQ(rowsOf("KONBTL10"), 0);

    // The support is gone already; a second delete reports that instead of passing as done.
    EXPECT_FALSE(DeleteSupport(key, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("not stored"))) << error.toStdString();
}

namespace {

/// What is stored for the supports of drawings 1-1 .. 1-n, without the
/// surrogate keys a new save renews.
QVariantList StoredWithoutIds(zapra::db::Connection &db, const QString &supportColumns, const QString &partColumns,
                              const QString &extraColumns, int n)
{
    // The rows of all supports go into one list, in the order row, parts, extra items for each
    // key. Two runs are equal only if the supports also got the same numbers.
    QVariantList all;
    for (int i = 1; i <= n; ++i) {
        const qlonglong key = ComposeSupportKey(UserNr, i);
        all << RowsOf(db, QStringLiteral("SELECT %1 FROM KONSTR10 WHERE K_F_NR_AUS = ?").arg(supportColumns), key);
        all << RowsOf(db, QStringLiteral("SELECT %1 FROM KONBTL10 WHERE KB_F_NR_AUS = ? ORDER BY ID").arg(partColumns), key);
        all << RowsOf(db, QStringLiteral("SELECT %1 FROM KONETR10 WHERE KE_F_NR_AUS = ? ORDER BY ID").arg(extraColumns), key);
    }
    return all;
}

/// Support number `i` of the comparison: varied fields, slots, parts.
void MakeBatchSupport(int i)
{
    // The lists are emptied here, and the caller adds its parts and extra items afterwards. Added
    // before this call they would be lost.
    ClearPartList();
    ClearExtraItems();
    // Even supports get the widest texts, odd ones shorter texts. The running number becomes 100 +
    // i, which a save as new drawing replaces with the counter's.
    FillVaried(i, i % 2 == 0);
    FillSlots(3 + i, 0, i);
    FillSupportRecords(2 + i, i);
    KFields.K_DAT_BEARB = 45000 + i;
}

} // namespace

// Saves three supports one by one and keeps a picture of the tables. Then it deletes them, sets
// the counter back and saves the same three as one batch. Both ways have to leave the same rows,
// the same numbers and the same counter.
TEST_F(SupportStore, ABatchStoresWhatSavesOneByOneStore)
{
    constexpr int Supports = 3;
    // Support i gets 4 * i parts and i extra items, so rows that end up under the wrong support
    // change the picture.
    auto addFor = [this](int i) {
        addParts(4 * i);
        addExtraItems(i);
    };
    for (int i = 1; i <= Supports; ++i) {
        MakeBatchSupport(i);
        addFor(i);
        QString error;
        ASSERT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
    }
    const QString supportColumns = columnsWithoutId("KONSTR10");
    const QString partColumns = columnsWithoutId("KONBTL10");
    const QString extraColumns = columnsWithoutId("KONETR10");
    const QVariantList oneByOne = StoredWithoutIds(project(), supportColumns, partColumns, extraColumns, Supports);
    ASSERT_EQ(userCounter(), Supports + 1);

    // The same supports again, as one batch, from the same counter.
    for (int i = 1; i <= Supports; ++i)
        ASSERT_TRUE(DeleteSupport(ComposeSupportKey(UserNr, i)));
    // With the counter at 1 again the batch takes the numbers 1 to 3, the same keys as before. The
    // program's copy of the row has to follow, hence the refresh.
    connection(DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = 1 WHERE F_NR = ?"), {UserNr});
    DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
    {
        TSupportBatch batch;
        for (int i = 1; i <= Supports; ++i) {
            MakeBatchSupport(i);
            addFor(i);
            QString error;
            ASSERT_TRUE(batch.Save(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
            // The number is already in the design after Save, although nothing has been committed
            // yet.
            EXPECT_EQ(KFields.K_LFD_NR, i);
        }
        // Nothing is visible outside the batch before it is committed.
        EXPECT_EQ(zapra::test::isql(databaseFile(DatabaseKind::Project), QStringLiteral("SELECT COUNT(*) FROM KONSTR10;"))
                      .out.simplified()
                      .right(1),
                  QStringLiteral("0"));
        QString error;
        ASSERT_TRUE(batch.Commit(&error)) << error.toStdString();
        EXPECT_EQ(batch.Count(), Supports);
    }
    EXPECT_EQ(StoredWithoutIds(project(), supportColumns, partColumns, extraColumns, Supports), oneByOne);
    EXPECT_EQ(userCounter(), Supports + 1);
    // The program's own copy of the user's row has to show the raised counter without a refresh by
    // the caller.
    EXPECT_EQ(DM_ZAPRA_GLOBDAT->FIRDAT.field(QStringLiteral("F_LFD_NR")).asInteger(), Supports + 1);
    EXPECT_EQ(DM_ZAPRA_PRJDB->KONSTR.recordCount(), Supports);

    // The next single save takes the number after the batch.
    MakeBatchSupport(1);
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing));
    EXPECT_EQ(KFields.K_LFD_NR, Supports + 1);
}

TEST_F(SupportStore, AFailingSupportInABatchGoesAloneAndTheOthersStay)
{
    zapra::db::Connection &db = zapra::data::ProjectConnection();
    db.exec(QStringLiteral("CREATE EXCEPTION TEST_INJECTED 'injected failure'"));
    // The two triggers fail at different depths of a save, one at a part and one at an extra item.
    // The batch has to take back a different amount of rows in each case.
    db.exec(QStringLiteral("CREATE TRIGGER TEST_FAIL_KONETR FOR KONETR10 BEFORE INSERT AS "
                           "BEGIN IF (NEW.KE_BEZ = 'FAIL') THEN EXCEPTION TEST_INJECTED; END"));
    db.exec(QStringLiteral("CREATE TRIGGER TEST_FAIL_KONBTL FOR KONBTL10 BEFORE INSERT AS "
                           "BEGIN IF (NEW.KB_BTL = 'FAIL') THEN EXCEPTION TEST_INJECTED; END"));
    const struct
    {
        const char *what;
        const char *expectedInMessage;
        void (*spoil)();
    } cases[] = {
        {"a support the store refuses", "count 10", [] { KFields.K_ANZ[4] = 10; }},
        // The row and the parts are written before the extra item fails.
        {"an extra item the database refuses", "injected failure", [] { ExtraItemList.Entry(1).KE_BEZ = QStringLiteral("FAIL"); }},
        // The row and the first part are written before the second fails.
        {"a part the database refuses", "injected failure", [] { PartList.KB_BTL[2] = QStringLiteral("FAIL"); }},
    };
    // The first number of each round: 1, 4 and 7. A round stores three supports, and the failed
    // one uses up no number.
    int first = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TSupportBatch batch;
        for (int i = 1; i <= 2; ++i) {
            MakeBatchSupport(i);
            addParts(3);
            addExtraItems(2);
            ASSERT_TRUE(batch.Save(TSupportSaveKind::NewDrawing));
        }
        MakeBatchSupport(3);
        addParts(3);
        addExtraItems(2);
        // Comes after the lists are filled, because addParts and addExtraItems would write over
        // the spoiled entry.
        c.spoil();
        const std::int32_t runningBefore = KFields.K_LFD_NR;
        QString error;
        EXPECT_FALSE(batch.Save(TSupportSaveKind::NewDrawing, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.expectedInMessage))) << error.toStdString();
        // The design keeps the 103 it came with and does not show the number it was about to take.
        EXPECT_EQ(KFields.K_LFD_NR, runningBefore);
        EXPECT_EQ(batch.Count(), 2);
        // The batch goes on: the next support takes the number the failed
        // one did not use.
        MakeBatchSupport(4);
        addParts(1);
        ASSERT_TRUE(batch.Save(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
        // In the first round the two good supports took 1 and 2, so the fourth support gets 3, the
        // number the failed one had been due.
        EXPECT_EQ(KFields.K_LFD_NR, first + 2);
        ASSERT_TRUE(batch.Commit(&error)) << error.toStdString();
        first += 3;

        // Nothing of the failed support is left under the number the fourth
        // one took (it has one part and no extra items of its own).
        const qint64 reused = ComposeSupportKey(UserNr, first - 1);
        const auto rows = zapra::test::isql(
            databaseFile(DatabaseKind::Project),
            QStringLiteral("SET LIST ON;\nSELECT COUNT(*) AS SUPPORTS FROM KONSTR10;\n"
                           "SELECT COUNT(*) AS PARTS FROM KONBTL10 WHERE KB_F_NR_AUS = %1;\n"
                           "SELECT COUNT(*) AS EXTRAS FROM KONETR10 WHERE KE_F_NR_AUS = %1;\n")
                .arg(reused));
        // first has been raised by now. After round one it is 4, so three supports are expected,
        // and the part and the missing extra items belong to number 3.
        EXPECT_EQ(rows.out.simplified(), QStringLiteral("SUPPORTS %1 PARTS 1 EXTRAS 0").arg(first - 1))
            << rows.err.toStdString();
        const auto counter = zapra::test::isql(databaseFile(DatabaseKind::Global),
                                               QStringLiteral("SET LIST ON;\nSELECT F_LFD_NR FROM FIRDAT;\n"));
        EXPECT_EQ(counter.out.simplified(), QStringLiteral("F_LFD_NR %1").arg(first));
    }
}

// What a batch runs on the project for each support it stores. A new
// drawing: the inserts of its row, parts and extra items, nothing else; one
// that fails after its row is written is taken back by deleting that row
// (its parts and extra items go with it). An overwritten drawing changes
// stored rows: it runs under a savepoint, taken again per such support
// (which lets the one before go).
TEST_F(SupportStore, ABatchRunsTheInsertsOfANewDrawingAndASavepointForAnOverwrite)
{
    zapra::db::Connection &db = zapra::data::ProjectConnection();
    db.exec(QStringLiteral("CREATE EXCEPTION TEST_INJECTED 'injected failure'"));
    db.exec(QStringLiteral("CREATE TRIGGER TEST_FAIL_KONETR FOR KONETR10 BEFORE INSERT AS "
                           "BEGIN IF (NEW.KE_BEZ = 'FAIL') THEN EXCEPTION TEST_INJECTED; END"));
    const QString trace = folder() + QStringLiteral("/batch-statements.log");
    // Switched on only after the exception and the trigger exist, so the trace begins with the
    // statements of the batch.
    zapra::db::SqlTrace::enableToFile(trace);
    std::int32_t firstNumber = 0;
    {
        TSupportBatch batch;
        for (int i = 1; i <= 3; ++i) {
            MakeBatchSupport(i);
            addParts(2);
            addExtraItems(1);
            if (i == 2)
                KFields.K_ANZ[4] = 10; // refused before anything is written
            if (i == 3)
                ExtraItemList.Entry(1).KE_BEZ = QStringLiteral("FAIL"); // the database refuses it
            // The result is not checked here, as two of the three saves are meant to fail. The
            // statements compared at the end show how far each one came.
            batch.Save(TSupportSaveKind::NewDrawing);
            if (i == 1)
                firstNumber = KFields.K_LFD_NR;
        }
        MakeBatchSupport(4);
        addParts(2);
        addExtraItems(1);
        ASSERT_TRUE(batch.Save(TSupportSaveKind::NewDrawing));
        // The first support again, with one part and a failing extra item,
        // then with its own.
        for (const bool fails : {true, false}) {
            MakeBatchSupport(1);
            KFields.K_NR = UserNr;
            // MakeBatchSupport has set the running number to 101 again. Without the first
            // support's number the save would insert another drawing instead of overwriting that
            // one.
            KFields.K_LFD_NR = firstNumber;
            addParts(1);
            addExtraItems(1);
            if (fails)
                ExtraItemList.Entry(1).KE_BEZ = QStringLiteral("FAIL");
            EXPECT_EQ(batch.Save(TSupportSaveKind::Overwrite), !fails);
        }
        // Supports 1 and 4 and the overwrite that succeeded. Saves are counted here, not distinct
        // drawings, of which there are two.
        EXPECT_EQ(batch.Count(), 3);
        ASSERT_TRUE(batch.Commit());
    }
    // Switched off before the file is read, so that the checks below add nothing to it.
    zapra::db::SqlTrace::disable();
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList project;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // "<time> <connection> <statement>  [<values>]"
        const QString rest = line.section(QLatin1Char(' '), 2);
        // Without bound values there is no bracket, indexOf gives -1, and left(-1) returns the
        // whole text, so such statements are kept complete.
        const QString sql = rest.left(rest.indexOf(QStringLiteral("  ["))).trimmed();
        // The statements that write or keep a savepoint (not the reads of
        // the tables' layout and settings, nor the transaction's notes).
        static const QRegularExpression writes(QStringLiteral("^(INSERT|UPDATE|DELETE|SAVEPOINT|RELEASE|ROLLBACK) "));
        // Only the first three words are kept, such as INSERT INTO KONSTR10, so the comparison
        // does not depend on the column lists. The connection's name in the second word separates
        // the project's statements from those of the global database.
        if (line.section(QLatin1Char(' '), 1, 1).contains(QLatin1String("PRJ")) && sql.contains(writes))
            project << sql.section(QLatin1Char(' '), 0, 2);
    }
    // Support 2 is refused before anything is written; support 3 fails at
    // its extra item and its row is deleted. The overwrite that fails is
    // rolled back to its savepoint, which leaves the stored drawing.
    const QString savepoint = QStringLiteral("SAVEPOINT SUPPORT_IN_BATCH");
    const QString support = QStringLiteral("INSERT INTO KONSTR10");
    const QString part = QStringLiteral("INSERT INTO KONBTL10");
    const QString extra = QStringLiteral("INSERT INTO KONETR10");
    // An overwrite updates the row in place, while the parts and the extra items are deleted and
    // inserted again. The failing overwrite gets as far as the last of these statements, which is
    // why the list stands complete on both sides of the rollback.
    const QStringList overwrite{savepoint, QStringLiteral("UPDATE KONSTR10 SET"), QStringLiteral("DELETE FROM KONBTL10"), part,
                                QStringLiteral("DELETE FROM KONETR10"), extra};
    // Support 1 gives four inserts, support 2 nothing, support 3 four inserts and the delete of
    // its row, and support 4 four inserts. No RELEASE is expected, since a new savepoint of the
    // same name replaces the earlier one.
    const QStringList expected = QStringList{support, part, part, extra,
                                             support, part, part, extra, QStringLiteral("DELETE FROM KONSTR10"),
                                             support, part, part, extra}
                                 + overwrite + QStringList{QStringLiteral("ROLLBACK TO SAVEPOINT")} + overwrite;
    // Compared as one text with a line per statement, which makes a failure readable as a
    // difference of lines.
    EXPECT_EQ(project.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    // Nothing of the failed supports stays: two supports with their rows,
    // the first one as overwritten.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM KONSTR10")).toInt(), 2);
    // One part of the overwritten first support and two of the fourth.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM KONBTL10")).toInt(), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM KONETR10")).toInt(), 2);
}

// The numbers of a batch are taken before its supports are committed: a
// commit that fails leaves them unused, never given a second time, and
// nothing of the batch is stored.
TEST_F(SupportStore, NumbersOfABatchWhoseCommitFailsStayUnused)
{
    refuseCommitsOfAMarkedFail();
    {
        TSupportBatch batch;
        for (int i = 1; i <= 2; ++i) {
            MakeBatchSupport(i);
            if (i == 2)
                MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("FAIL"));
            // The trigger acts at the commit only, so the support marked FAIL is accepted here
            // like the other one.
            ASSERT_TRUE(batch.Save(TSupportSaveKind::NewDrawing));
        }
        QString error;
        EXPECT_FALSE(batch.Commit(&error));
        EXPECT_TRUE(error.contains(QLatin1String("injected commit failure"))) << error.toStdString();
    }
    // The refused transaction is ended, not left open with its locks in the
    // program's connection (seen from the test's own).
    EXPECT_EQ(transactionsOpenElsewhere(), 0);
    EXPECT_EQ(rowsOf("KONSTR10"), 0);
    // The numbers 1 and 2 were taken for the batch that failed, so the next number is 3 although
    // no support is stored.
    EXPECT_EQ(userCounter(), 3);

    TSupportBatch batch;
    MakeBatchSupport(1);
    ASSERT_TRUE(batch.Save(TSupportSaveKind::NewDrawing));
    EXPECT_EQ(KFields.K_LFD_NR, 3);
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(userCounter(), 4);
}

// A batch that commits and goes on: what it committed is stored and its
// numbers are taken (seen from another connection), the next supports take
// the numbers after them in the same transaction. A refused commit of the
// part after leaves nothing of that part, and its numbers unused; the batch
// is over.
TEST_F(SupportStore, ABatchThatCommitsAndGoesOnKeepsEachCommittedPart)
{
    // The trigger stays in place for the whole test, but it lets the first commits pass, as none
    // of their supports is marked.
    refuseCommitsOfAMarkedFail();
    TSupportBatch batch;
    QString error;
    for (int i = 1; i <= 2; ++i) {
        MakeBatchSupport(i);
        ASSERT_TRUE(batch.Save(TSupportSaveKind::NewDrawing));
    }
    ASSERT_TRUE(batch.CommitAndGoOn(&error)) << error.toStdString();
    // The count covers the supports since the last commit and starts again at 0.
    EXPECT_EQ(batch.Count(), 0);
    EXPECT_EQ(rowsOf("KONSTR10"), 2);
    EXPECT_EQ(userCounter(), 3);
    MakeBatchSupport(3);
    ASSERT_TRUE(batch.Save(TSupportSaveKind::NewDrawing));
    EXPECT_EQ(KFields.K_LFD_NR, 3);
    ASSERT_TRUE(batch.CommitAndGoOn(&error)) << error.toStdString();
    EXPECT_EQ(rowsOf("KONSTR10"), 3);
    EXPECT_EQ(userCounter(), 4);

    for (int i = 4; i <= 5; ++i) {
        MakeBatchSupport(i);
        if (i == 5)
            MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("FAIL"));
        ASSERT_TRUE(batch.Save(TSupportSaveKind::NewDrawing));
    }
    EXPECT_FALSE(batch.CommitAndGoOn(&error));
    EXPECT_TRUE(error.contains(QLatin1String("injected commit failure"))) << error.toStdString();
    EXPECT_EQ(transactionsOpenElsewhere(), 0);
    EXPECT_EQ(rowsOf("KONSTR10"), 3);
    // Supports 4 and 5 took the numbers 4 and 5 before their commit was refused. The three
    // supports committed earlier are not touched by that.
    EXPECT_EQ(userCounter(), 6);
    MakeBatchSupport(6);
    // After a refused commit the batch takes nothing more, and committing it again fails as well.
    // A caller that wants to go on needs a new batch.
    EXPECT_FALSE(batch.Save(TSupportSaveKind::NewDrawing, &error));
    EXPECT_FALSE(batch.Commit(&error));
    EXPECT_EQ(rowsOf("KONSTR10"), 3);
    // The program's copy of the user's row follows the counter at its next use.
    EXPECT_EQ(DM_ZAPRA_GLOBDAT->FIRDAT.field(QStringLiteral("F_LFD_NR")).asInteger(), 6);
}

// Between a batch's commits another workstation of the same user takes
// numbers: the batch's next new drawing takes the number after them, and
// the batch's next commit raises the counter from there.
TEST_F(SupportStore, ABatchThatGoesOnTakesTheNumbersAfterThoseAnotherSaveTookMeanwhile)
{
    TSupportBatch batch;
    QString error;
    MakeBatchSupport(1);
    ASSERT_TRUE(batch.Save(TSupportSaveKind::NewDrawing));
    ASSERT_TRUE(batch.CommitAndGoOn(&error)) << error.toStdString();
    ASSERT_EQ(userCounter(), 2);
    // Stands for the other workstation: it raises the counter from 2 to 7, as if five drawings had
    // been saved elsewhere.
    connection(DatabaseKind::Global)
        .exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = F_LFD_NR + 5 WHERE F_NR = ?"), {UserNr});
    // The batch looks at the counter again after its commit. Counting on from its own last number
    // would give 2, which the other workstation has already used.
    EXPECT_EQ(batch.NextNewNumber(), 7);
    MakeBatchSupport(2);
    ASSERT_TRUE(batch.Save(TSupportSaveKind::NewDrawing));
    EXPECT_EQ(KFields.K_LFD_NR, 7);
    ASSERT_TRUE(batch.CommitAndGoOn(&error)) << error.toStdString();
    EXPECT_EQ(userCounter(), 8);
    MakeBatchSupport(3);
    ASSERT_TRUE(batch.Save(TSupportSaveKind::NewDrawing));
    // Nobody else has taken a number since the last commit, so the batch simply goes on from 7 to
    // 8.
    EXPECT_EQ(KFields.K_LFD_NR, 8);
    ASSERT_TRUE(batch.Commit(&error)) << error.toStdString();
    EXPECT_EQ(userCounter(), 9);
    EXPECT_EQ(rowsOf("KONSTR10"), 3);
    EXPECT_EQ(transactionsOpenElsewhere(), 0);
}

// The counter's last number: the support that takes it is stored, the
// counter stays on it and the batch takes no further new drawing.
TEST_F(SupportStore, ABatchStopsAtTheCountersLastNumber)
{
    // Both starts behave alike: the first support takes the number the counter shows, the counter
    // cannot be raised any more, and the next new drawing is refused.
    for (const int start : {MaxLfdNr - 1, MaxLfdNr}) {
        SCOPED_TRACE(start);
        // The second round begins without the support of the first, so the count of one row at the
        // end holds for each round.
        project().exec(QStringLiteral("DELETE FROM KONSTR10"));
        connection(DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = ? WHERE F_NR = ?"), {start, UserNr});
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
        TSupportBatch batch;
        EXPECT_EQ(batch.NextNewNumber(), start);
        MakeBatchSupport(1);
        ASSERT_TRUE(batch.Save(TSupportSaveKind::NewDrawing));
        EXPECT_EQ(KFields.K_LFD_NR, start);
        // The support itself was accepted. This tells the caller that its number was the last,
        // before it prepares another one.
        EXPECT_TRUE(batch.CounterRefused());
        MakeBatchSupport(2);
        QString error;
        EXPECT_FALSE(batch.Save(TSupportSaveKind::NewDrawing, &error));
        EXPECT_TRUE(error.contains(QLatin1String("No further drawing number"))) << error.toStdString();
        // The refusal of a further drawing does not end the batch; the support accepted before it
        // is still stored.
        ASSERT_TRUE(batch.Commit(&error)) << error.toStdString();
        EXPECT_EQ(rowsOf("KONSTR10"), 1);
        EXPECT_EQ(userCounter(), start);
    }
}

namespace {

/// The statements of the support tables found in a statement trace, without
/// their bound values, each once.
QStringList SupportTableStatementsOf(const QString &traceFile)
{
    QFile file(traceFile);
    // A trace that cannot be opened gives an empty list, and the test's demand for at least ten
    // statements then fails.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression table(QStringLiteral("\\bKON(STR|BTL|ETR)10\\b"));
    QStringList statements;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // "<time> <connection> <statement>  [<values>]"
        const QString rest = line.section(QLatin1Char(' '), 2);
        const QString sql = rest.left(rest.indexOf(QStringLiteral("  ["))).trimmed();
        const bool reads = sql.startsWith(QLatin1String("SELECT")) || sql.startsWith(QLatin1String("UPDATE"))
                           || sql.startsWith(QLatin1String("DELETE"));
        // Inserts are left out, since a plain insert searches no rows. Each text is kept once, in
        // the order of its first use, so a statement run for many supports is checked a single
        // time.
        if (reads && sql.contains(table) && sql.contains(QLatin1String(" WHERE ")) && !statements.contains(sql))
            statements << sql;
    }
    return statements;
}

} // namespace

// A project of many supports: every statement the store runs on the support
// tables to save, read, total and delete one support must go through an
// index, not walk a whole table or the whole ID index. Checked with the
// statistics Firebird keeps for a project that grew (those of its creation)
// and with fresh ones.
TEST_F(SupportStore, EveryStatementOnTheSupportTablesReadsThroughAnIndex)
{
    constexpr int Supports = 1000;
    MakeBatchSupport(1);
    addParts(24);
    addExtraItems(10);
    KFields.K_NR = UserNr;
    KFields.K_LFD_NR = 1;
    QString error;
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
    const QString supports = columnsWithoutId("KONSTR10");
    const QString parts = columnsWithoutId("KONBTL10");
    const QString extras = columnsWithoutId("KONETR10");
    // Copies the first support inside the database, which is far quicker than 999 saves. In the
    // column lists the running number is replaced by :i and the key by 1000000 + :i, so copy 500
    // is stored under 1000500. The ID is left out because each copy needs its own.
    project().exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 2; BEGIN WHILE (i <= %1) DO BEGIN "
                                  "INSERT INTO KONSTR10 (%2) SELECT %3 FROM KONSTR10 WHERE K_F_NR_AUS = 1000001; "
                                  "INSERT INTO KONBTL10 (%4) SELECT %5 FROM KONBTL10 WHERE KB_F_NR_AUS = 1000001; "
                                  "INSERT INTO KONETR10 (%6) SELECT %7 FROM KONETR10 WHERE KE_F_NR_AUS = 1000001; "
                                  "i = i + 1; END END")
                       .arg(Supports)
                       .arg(supports,
                            QString(supports)
                                .replace(QStringLiteral("K_LFD_NR"), QStringLiteral(":i"))
                                .replace(QStringLiteral("K_F_NR_AUS"), QStringLiteral("1000000 + :i")),
                            parts, QString(parts).replace(QStringLiteral("KB_F_NR_AUS"), QStringLiteral("1000000 + :i")),
                            extras, QString(extras).replace(QStringLiteral("KE_F_NR_AUS"), QStringLiteral("1000000 + :i"))));
    // The numbers 1 to 1000 are in use now. A new drawing that took the old counter would meet a
    // stored support and be refused.
    connection(DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = ? WHERE F_NR = ?"), {Supports + 1, UserNr});
    DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
    // The rows were written past the store, so the program's datasets have to be told that they
    // are outdated.
    SupportTablesChanged();

    const QString trace = folder() + QStringLiteral("/statements.log");
    zapra::db::SqlTrace::enableToFile(trace);
    CurrentSupportKeyText = QString::number(ComposeSupportKey(UserNr, Supports / 2));
    ReadSupportRecord();
    LoadPartList();
    LoadExtraItems();
    // The results are only noted while the trace runs and are asserted after it is switched off,
    // so that a failure cannot leave the trace on for other tests.
    const bool overwritten = SaveSupport(TSupportSaveKind::Overwrite, &error);
    bool batchCommitted = false;
    {
        TSupportBatch batch;
        batchCommitted = batch.Save(TSupportSaveKind::NewDrawing, &error) && batch.Commit(&error);
    }
    bool missing = false;
    double price = 0, weight = 0;
    const bool totalled = SumPricesAndWeights({QString::number(ComposeSupportKey(UserNr, 7)), CurrentSupportKeyText},
                                              false, missing, price, weight, &error);
    GetPartPriceByWidth(QStringLiteral("934100"), 0, false, false, ComposeSupportKey(UserNr, 9));
    const bool deleted = DeleteSupport(ComposeSupportKey(UserNr, 3), &error);
    // The check of a unique hanger mark, which an import asks for every row.
    HangerMarkTakenElsewhere(QStringLiteral("BENCH-HANGER-001"), ComposeSupportKey(UserNr, 5));
    zapra::db::SqlTrace::disable();
    ASSERT_TRUE(overwritten && batchCommitted && totalled && deleted) << error.toStdString();
    // Shows that the support read from the middle really had its copied parts, so the traced
    // statements worked on full tables.
    EXPECT_EQ(PartList.Count, 24);

    const QStringList statements = SupportTableStatementsOf(trace);
    // Reads of the support, its parts and extra items, the existence check,
    // the update, the totals' count and join, the weight look-up, deletes,
    // the hanger mark's.
    ASSERT_GE(statements.size(), 10) << statements.join(QLatin1Char('\n')).toStdString();
    // The order matters: the old statistics can only be looked at first, because the second round
    // replaces them for good.
    for (bool freshStatistics : {false, true}) {
        SCOPED_TRACE(freshStatistics ? "fresh statistics" : "statistics of the project's creation");
        if (freshStatistics) {
            QSqlQuery indexes = project().exec(QStringLiteral(
                "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME IN ('KONSTR10', 'KONBTL10', 'KONETR10')"));
            // The names are collected first, so that no query on the index table is still being
            // read while the statistics are renewed.
            QStringList names;
            while (indexes.next())
                names << indexes.value(0).toString();
            for (const QString &name : names)
                project().exec(QStringLiteral("SET STATISTICS INDEX %1").arg(name));
        }
        // With PLANONLY isql prepares each statement and prints its plan without running it. The
        // markers need no values that way, and the deletes remove nothing.
        const auto plans = zapra::test::isql(databaseFile(DatabaseKind::Project),
                                             QStringLiteral("SET PLANONLY ON;\n") + statements.join(QStringLiteral(";\n")) + QLatin1Char(';'));
        ASSERT_EQ(plans.exitCode, 0) << plans.err.toStdString();
        QStringList planLines;
        for (const QString &line : plans.out.split(QLatin1Char('\n')))
            if (line.trimmed().startsWith(QLatin1String("PLAN")))
                planLines << line.trimmed();
        // One plan line per statement is what lets the loop below pair them by position. A
        // statement isql could not prepare would shift the pairs.
        ASSERT_EQ(planLines.size(), statements.size()) << plans.out.toStdString();
        bool markLookedUp = false;
        for (qsizetype i = 0; i < statements.size(); ++i) {
            // NATURAL in a Firebird plan means that a table is read from end to end.
            EXPECT_FALSE(planLines.at(i).contains(QLatin1String("NATURAL"))) << statements.at(i).toStdString() << "\n" << planLines.at(i).toStdString();
            // ORDER with the ID index means walking all its entries in sequence to get the rows
            // sorted, which costs as much as reading the whole table.
            EXPECT_FALSE(planLines.at(i).contains(QLatin1String("ORDER UIDX_"))) << statements.at(i).toStdString() << "\n" << planLines.at(i).toStdString();
            // Every support of a project has the project's id: the index of
            // that column reads them all, also next to another index. A mark
            // is found by its own index alone.
            if (statements.at(i).contains(QLatin1String("AND K_POS_NR = ?"))) {
                markLookedUp = true;
                EXPECT_TRUE(planLines.at(i).contains(QLatin1String("K_POS_NR"))) << planLines.at(i).toStdString();
                EXPECT_FALSE(planLines.at(i).contains(QLatin1String("PRJINF"))) << planLines.at(i).toStdString();
            }
        }
        // The mark's plan is only checked if its statement is recognised by its text. Should that
        // text change, this fails instead of letting the check fall away unseen.
        EXPECT_TRUE(markLookedUp);
    }
}
