/*
 * Looks up part prices in the catalogue table PGCURE, writes them to the parts rows of the current
 * project, and reads and stores the project's currency. The price rows are indexed once per
 * catalogue by part number, and the lookups pick a row by price list and width. Recalculation
 * walks the supports, then each support's parts, through the family rules to the lookup by width.
 * The global ProjectCurrency selects the price list, so it must be set before a lookup; an absent
 * price comes back as 0.0.
 */
#include "data/catalogue/uPartPrices.h"

#include "common/NumberText.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DataLog.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/config/uZapraV10Config.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

using namespace zapra::data;
using zapra::db::Dataset;
using zapra::db::DbError;
using zapra::db::Filter;

namespace {

QString RightTrimmed(QString text)
{
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

} // namespace

/// One price row of a part: its price list, width and row in PGCURE.
struct TPartPriceEntry
{
    int currency;
    int width;
    int row;
    // The row number is left out, so rows with equal price list and width count as equal; the
    // searches rely on this when they pass -1 as the row.
    bool operator<(const TPartPriceEntry &other) const
    {
        return std::tie(currency, width) < std::tie(other.currency, other.width);
    }
};

/// The price rows by part number, each part's rows sorted by price list and
/// width. Part numbers compare as the database compares them: trailing
/// blanks do not count.
struct TPartPriceTable
{
    using Entry = TPartPriceEntry;
    using Entries = std::vector<Entry>;

    std::shared_ptr<const TCatalogueTable> table;
    QHash<QString, Entries> parts;
    int price = 0, priceFactor = 0, priceHd = 0, priceHdFactor = 0;

    // `partNr` must already be without trailing blanks, as the keys are. The pointer leads into
    // the hash and holds as long as this object lives unchanged; null means no price rows.
    const Entries *RowsOf(const QString &partNr) const
    {
        const auto part = parts.constFind(partNr);
        return part == parts.constEnd() ? nullptr : &*part;
    }

    /// The first row of the part at or above `width`, -1 when none.
    static int AtLeast(const Entries *part, int currency, int width)
    {
        if (!part)
            return -1;
        // With widths 100 and 200 in list 1, a request for 150 finds 200. A request for 250 runs
        // on into list 2 or to the end, so the price list of the hit is checked again.
        const auto it = std::lower_bound(part->begin(), part->end(), Entry{currency, width, -1});
        return it == part->end() || it->currency != currency ? -1 : it->row;
    }

    static int Exactly(const Entries *part, int currency, int width)
    {
        if (!part)
            return -1;
        const auto it = std::lower_bound(part->begin(), part->end(), Entry{currency, width, -1});
        return it == part->end() || it->currency != currency || it->width != width ? -1 : it->row;
    }

    static int First(const Entries *part, int currency)
    {
        // No width sorts below the smallest int, so this lands on the narrowest row of the price
        // list.
        return AtLeast(part, currency, std::numeric_limits<int>::min());
    }

    int AtLeast(int currency, const QString &partNr, int width) const { return AtLeast(RowsOf(partNr), currency, width); }
    int Exactly(int currency, const QString &partNr, int width) const { return Exactly(RowsOf(partNr), currency, width); }
    int First(int currency, const QString &partNr) const { return First(RowsOf(partNr), currency); }

    // `galvanised` switches price and factor together. A null reads as 0, so with `useFactor` a
    // row without its factor gives 0, not the bare price. `row` must be a hit, not -1.
    double PriceOf(int row, bool galvanised, bool useFactor) const
    {
        const TCatalogueTable &t = *table;
        double result = t.AsFloat(row, galvanised ? priceHd : price);
        if (useFactor)
            result *= t.AsFloat(row, galvanised ? priceHdFactor : priceFactor);
        return result;
    }
};

namespace {

// A missing column or a number beyond 32 bits throws before anything reaches the layout slot, so
// the next call tries to build again.
TPartPriceTable BuildPriceTable()
{
    TPartPriceTable p;
    p.table = CatalogueTable(QStringLiteral("PGCURE"));
    const TCatalogueTable &t = *p.table;
    const int currency = t.Column(QStringLiteral("CUR_IDX"));
    const int partNr = t.Column(QStringLiteral("CUR_L_NR"));
    const int width = t.Column(QStringLiteral("CUR_BRT"));
    p.price = t.Column(QStringLiteral("CUR_PRS"));
    p.priceFactor = t.Column(QStringLiteral("CUR_PRS_FACTOR"));
    p.priceHd = t.Column(QStringLiteral("CUR_PRS_HD"));
    p.priceHdFactor = t.Column(QStringLiteral("CUR_PRS_HD_FACTOR"));
    for (int row = 0; row < t.RowCount(); ++row)
        p.parts[RightTrimmed(t.AsString(row, partNr))].push_back({t.AsInteger(row, currency), t.AsInteger(row, width), row});
    // The binary searches need sorted entries. The stable sort leaves duplicates of price list and
    // width in table order, so the first of them in the table is found.
    for (auto &entries : p.parts)
        std::stable_sort(entries.begin(), entries.end());
    return p;
}

/// The price table of this catalogue, kept with the catalogue's tables.
std::shared_ptr<const TPartPriceTable> ThePriceTable()
{
    // Called for its effect: it fills the slot when empty, and the next line shares ownership of
    // what lies there.
    ReaderLayout(&BuildPriceTable);
    return std::static_pointer_cast<const TPartPriceTable>(ReaderLayoutSlot(&ReaderLayoutKey<TPartPriceTable>));
}

const TPartPriceTable &ThePrices()
{
    return ReaderLayout(&BuildPriceTable);
}

/// Characters `first` to `first + count - 1` (counted from 1) of a text.
QString Chars(const QString &text, int first, int count)
{
    return text.mid(first - 1, count);
}

/// The weight factor of a price per weight ("934" parts): KB_GEW x KB_ANZ
/// of the support's first part whose number begins with 4, 36 or 37, or
/// nothing when the support has none.
std::optional<double> WeightOfCoveredParts(std::int64_t supportKey)
{
    if (!DM_ZAPRA_PRJDB)
        throw DbError(QStringLiteral("The project database is not open"));
    // Kept for a run's transaction (prepared once for many drawings).
    std::optional<double> weight;
    DM_ZAPRA_PRJDB->ZAPRA_PRJDB.execKept(
        QStringLiteral("SELECT FIRST 1 KB_GEW, KB_ANZ FROM KONBTL10 WHERE KB_F_NR_AUS = ? AND "
                       "(KB_BTL STARTING WITH '4' OR KB_BTL STARTING WITH '36' OR KB_BTL STARTING WITH '37') "
                       "ORDER BY KB_F_NR_AUS, ID"),
        {QVariant::fromValue<qint64>(supportKey)}, [&](QSqlQuery &query) {
            // No row leaves the weight unset, and the price then stays as it is; a null KB_GEW or
            // KB_ANZ instead reads as 0 and brings the price to 0.
            if (query.next())
                weight = query.value(0).toDouble() * query.value(1).toDouble();
        });
    return weight;
}

} // namespace

// A width of 0 takes the narrowest row of the price list; any other width must match exactly,
// without moving up to a wider one.
double GetPartPrice(const QString &PartNr, std::int16_t Width, bool Galvanised, bool UseFactor)
{
    // Without this check a blank number would be looked up as the empty key and could hit price
    // rows that have no part number.
    if (PartNr.trimmed().isEmpty())
        return 0.0;
    try {
        const TPartPriceTable &prices = ThePrices();
        const QString partNr = RightTrimmed(PartNr);
        const int row = Width != 0 ? prices.Exactly(ProjectCurrency, partNr, Width) : prices.First(ProjectCurrency, partNr);
        return row < 0 ? 0.0 : prices.PriceOf(row, Galvanised, UseFactor);
    } catch (const std::exception &e) {
        qCWarning(lcData, "Price of part %s not available: %s", qPrintable(PartNr), e.what());
        return 0.0;
    }
}

// Finds the part once for repeated pricing. The result covers the part's rows in all price lists,
// so currency and width are still chosen at each pricing call.
TPartPriceRows FindPartPriceRows(const QString &PartNr)
{
    TPartPriceRows rows;
    if (PartNr.trimmed().isEmpty())
        return rows;
    try {
        const std::shared_ptr<const TPartPriceTable> prices = ThePriceTable();
        rows.m_entries = prices->RowsOf(RightTrimmed(PartNr));
        // The entries are a bare pointer into the price table; sharing the table keeps them valid
        // even after the catalogue's tables are dropped.
        if (rows.m_entries)
            rows.m_table = prices;
    } catch (const std::exception &e) {
        qCWarning(lcData, "Price of part %s not available: %s", qPrintable(PartNr), e.what());
    }
    return rows;
}

double GetPartPrice(const TPartPriceRows &Rows, std::int16_t Width, bool Galvanised, bool UseFactor)
{
    if (!Rows.m_entries)
        return 0.0;
    try {
        const int row = Width != 0 ? TPartPriceTable::Exactly(Rows.m_entries, ProjectCurrency, Width)
                                   : TPartPriceTable::First(Rows.m_entries, ProjectCurrency);
        return row < 0 ? 0.0 : Rows.m_table->PriceOf(row, Galvanised, UseFactor);
    } catch (const std::exception &e) {
        qCWarning(lcData, "Price not available: %s", e.what());
        return 0.0;
    }
}

// Unlike GetPartPrice it moves up to the next stored width: 150 is priced as 200 when 100 and 200
// exist, and a width above the largest costs 0.0.
double GetPartPriceByWidth(const QString &PartNr, int Width, bool Galvanised, bool UseFactor, std::int64_t SupportKey)
{
    if (PartNr.trimmed().isEmpty())
        return 0.0;
    try {
        const TPartPriceTable &prices = ThePrices();
        const QString partNr = RightTrimmed(PartNr);
        const int row = Width != 0 ? prices.AtLeast(ProjectCurrency, partNr, Width) : prices.First(ProjectCurrency, partNr);
        if (row < 0)
            return 0.0;
        double price = prices.PriceOf(row, Galvanised, UseFactor);
        if (PartNr.startsWith(QLatin1String("934"))) {
            if (const std::optional<double> weight = WeightOfCoveredParts(SupportKey))
                price *= *weight;
        }
        return price;
    } catch (const std::exception &e) {
        qCWarning(lcData, "Price of part %s not available: %s", qPrintable(PartNr), e.what());
        return 0.0;
    }
}

QString StoredRowPriceNumber(const QString &partNr, const QString &addition, std::int64_t key8)
{
    // The division drops the last five digits: 81012345 gives 810, and a non-blank addition then
    // replaces the part number.
    if (key8 / 100000 == 810 && !addition.trimmed().isEmpty())
        return addition.trimmed();
    return partNr;
}

namespace {

/// The price of one parts-list row by the rules of its part family; the
/// later rules overwrite the earlier ones.
double RowPrice(Dataset &parts, bool useFactor)
{
    const QString addition = parts.field(QStringLiteral("KB_BTL_ZUS")).asString();
    const QString partNr = StoredRowPriceNumber(parts.field(QStringLiteral("KB_BTL")).asString(), addition,
                                                parts.field(QStringLiteral("KB_BTL_8")).asInteger());
    const int width2 = parts.field(QStringLiteral("KB_BREITE_2")).asSmallInt();
    const bool galvanised = parts.field(QStringLiteral("KB_HD_KZ")).asBoolean();
    const std::int64_t supportKey = parts.field(QStringLiteral("KB_F_NR_AUS")).asLargeInt();
    const auto price = [&](const QString &number, int width) {
        return GetPartPriceByWidth(number, width, galvanised, useFactor, supportKey);
    };

    const QString suffix = parts.field(QStringLiteral("KB_KBEZ")).asString().trimmed() == QLatin1String("49")
                               ? Chars(addition, 7, 3)
                               : QString();
    double result = suffix == QLatin1String("-SP") ? price(partNr + QStringLiteral("-SP"), width2) : price(partNr, width2);

    // Zero filling keeps each digit in its place: 4912345 becomes "04912345" and does not pass for
    // family 49. Digits 4 and 5 compare as text, so 66020000 yields "20", which is above "19".
    const QString key = KeyText8(parts.field(QStringLiteral("KB_BTL_8")).asInteger());
    // Rods of the larger sizes are priced by the length noted in the addition.
    if ((key.startsWith(QLatin1String("660")) || key.startsWith(QLatin1String("670")))
        && Chars(key, 4, 2) > QLatin1String("19") && width2 == 0)
        result = price(partNr, zapra::StrToInt(Chars(addition, 8, 4)));
    // Trapeze bodies are priced by the width of their catalogue row.
    if (key.startsWith(QLatin1String("794"))) {
        // The reader takes its key from the shared row buffer, so the number goes in before the
        // search. The row T_STA_Rec held before is not put back.
        T_STA_Rec.STA_NRN = key.toDouble();
        PGSTAT_Search();
        PGSTAT_ReadNext();
        result = price(partNr, T_STA_Rec.STA_BREITE);
    }
    // Clamp bases of a variant are priced with the variant's suffix.
    if (key.startsWith(QLatin1String("49")) && Chars(addition, 7, 1) == QLatin1String("G")) {
        // G3 and G4 carry over as they are; anything else becomes G2 plus character 9, so both
        // "G21" and "GX1" at characters 7 to 9 give "G21".
        const QString variant = Chars(addition, 8, 1);
        result = variant == QLatin1String("3") || variant == QLatin1String("4")
                     ? price(partNr + QStringLiteral("G") + variant, width2)
                     : price(partNr + QStringLiteral("G2") + Chars(addition, 9, 1), width2);
    }
    return result;
}

} // namespace

void RecalcProjectPrices()
{
    if (!DM_ZAPRA_PRJDB)
        throw DbError(QStringLiteral("The project database is not open"));
    Dataset &supports = DM_ZAPRA_PRJDB->KONSTR;
    Dataset &parts = DM_ZAPRA_PRJDB->KONBTL;
    zapra::db::Connection &connection = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    const Filter savedFilter = parts.filter();
    const bool savedFiltered = parts.isFiltered();
    const auto restoreParts = [&] {
        parts.setFilter(savedFilter);
        parts.setFiltered(savedFiltered);
    };
    // All prices change together or none: a failure part-way would leave
    // the project with prices of two different calculations.
    const bool ownTransaction = !connection.inTransaction();
    // The guard lives inside the try block, so an exception destroys it before the handler runs,
    // and the refresh there reads rows already rolled back. Within a caller's transaction there is
    // no guard, and the rethrown exception leaves the rollback to the caller.
    try {
        std::optional<zapra::db::TransactionGuard> guard;
        if (ownTransaction)
            guard.emplace(connection);
        supports.setFilter(Filter::equals(QStringLiteral("K_PRJINF_ID"), ZapraConfig().CurrentProject().GetProjectId()));
        supports.setFiltered(true);
        for (supports.first(); !supports.eof(); supports.next()) {
            // Blanks in the mark do not count: "S " and " S" both switch the factor on.
            const bool useFactor =
                supports.field(QStringLiteral("K_RDM_KZ")).asString().remove(QLatin1Char(' ')) == QLatin1String("S");
            parts.setFilter(Filter::equals(QStringLiteral("KB_F_NR_AUS"),
                                           QVariant::fromValue<qint64>(supports.field(QStringLiteral("K_F_NR_AUS")).asLargeInt())));
            parts.setFiltered(true);
            for (parts.first(); !parts.eof(); parts.next()) {
                const double price = RowPrice(parts, useFactor);
                parts.edit();
                parts.setValue(QStringLiteral("KB_PRS"), price);
                parts.post();
            }
        }
        if (guard)
            guard->commit();
    } catch (...) {
        // A failure between edit and post can leave the row in edit state; it is given up before
        // the filter changes.
        if (parts.state() == Dataset::State::Edit)
            parts.cancel();
        restoreParts();
        // The rows in memory still hold the prices the rollback took back.
        if (ownTransaction) {
            // A DbError here is logged and goes no further, so the caller gets the exception that
            // stopped the calculation.
            try {
                parts.refresh();
            } catch (const DbError &e) {
                qCWarning(lcData, "KONBTL10 cannot be read again: %s", e.what());
            }
        }
        throw;
    }
    restoreParts();
}

int DefaultCurrencyForLanguage(const QLocale &locale)
{
    const QLocale::Language language = locale.language();
    const QLocale::Territory territory = locale.territory();
    // Language and territory must match as a pair: English in Canada gives 2, French in Canada
    // gives 1.
    const bool second = (language == QLocale::English && territory == QLocale::UnitedStates)
                        || (language == QLocale::Spanish && territory == QLocale::Mexico)
                        || (language == QLocale::English && territory == QLocale::Canada);
    return second ? 2 : 1;
}

int DefaultCurrencyByLanguage()
{
    return DefaultCurrencyForLanguage(QLocale::system());
}

int GetProjectCurrency()
{
    // 0 stands for undecided and is not returned. Any stored value but 23 or 17, like a failed
    // read, leaves it at 0, and the system's locale decides.
    ProjectCurrency = 0;
    try {
        if (!DM_ZAPRA_PRJDB)
            throw DbError(QStringLiteral("The project database is not open"));
        const QVariant stored = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.scalar(
            QStringLiteral("SELECT FIRST 1 PRJ_WAEHRUNG FROM PRJINF10 ORDER BY ID"));
        if (stored.toInt() == 23)
            ProjectCurrency = 2;
        else if (stored.toInt() == 17)
            ProjectCurrency = 1;
    } catch (const std::exception &e) {
        qCWarning(lcData, "The currency of the project database cannot be read: %s", e.what());
    }
    if (ProjectCurrency == 0)
        ProjectCurrency = DefaultCurrencyByLanguage();
    return ProjectCurrency;
}

bool SetProjectCurrency(int Currency)
{
    // The reverse of the mapping in GetProjectCurrency. A currency other than 1 or 2 is stored as
    // 0, which reads back as the locale's default. ProjectCurrency itself is not changed here.
    const int stored = Currency == 2 ? 23 : (Currency == 1 ? 17 : 0);
    try {
        if (!DM_ZAPRA_PRJDB)
            throw DbError(QStringLiteral("The project database is not open"));
        QSqlQuery query = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
            QStringLiteral("UPDATE PRJINF10 SET PRJ_WAEHRUNG = ? WHERE ID = (SELECT MIN(ID) FROM PRJINF10)"), {stored});
        // In an empty table MIN(ID) is null and matches no row, so no row is changed; the caller
        // then gets false.
        if (query.numRowsAffected() != 1)
            throw DbError(QStringLiteral("The project database has no project row"));
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcData, "The currency cannot be stored: %s", e.what());
        return false;
    }
}
