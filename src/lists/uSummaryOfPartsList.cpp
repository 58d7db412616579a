#include "lists/uSummaryOfPartsList.h"

#include "common/FormatSettings.h"
#include "common/btlname_rc.h"
#include "data/store/KFields.h"
#include "lists/uKeyLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/excel/Workbook.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <map>
#include <tuple>

namespace zapra::lists {

namespace {

/// One group of the summary query: the parts' or the extra items'.
struct SummaryGroupKey
{
    QString btlZus;
    QString zus;
    QString kbez;
    int wst = 0;
    QString bez;
    QString wstBez;
    int kind = 0; ///< 0 parts, 1 extra items: equal values stay two rows

    auto tied() const { return std::tie(btlZus, zus, kbez, wst, bez, wstBez, kind); }
    bool operator<(const SummaryGroupKey &other) const { return tied() < other.tied(); }
};

struct SummarySums
{
    qint64 quantity = 0;
    double price = 0.0;
    double weight = 0.0;
    qint64 onRequest = 0; ///< parts priced on request (price 0) in the group
};

/// Half to even at hundredths.
double HundredthsHalfEven(double value)
{
    return std::nearbyint(value * 100.0) / 100.0;
}

QString TextOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

TSummaryOptions CurrentSummaryOptions()
{
    TSummaryOptions options;
    options.prices = PrintSettings.PREISE;
    options.rate = PrintSettings.TGKURS;
    options.currency = PrintSettings.PRS_EINHEIT.trimmed();
    options.kg = PrintSettings.DRCK_GEW_KZ;
    options.onRequest = LoadResString(texts::OnRequest);
    options.price = LoadResString(texts::Price);
    return options;
}

QString SummaryNumber(double value)
{
    QString text = QString::asprintf("%.2f", value);
    const QChar separator = ProgramDecimalSeparator();
    if (separator != u'.')
        text.replace(u'.', separator);
    return text;
}

namespace {

/// A run of stored drawings, all of them chosen and all of the same number
/// of supports: `first` to `last` holds no other drawing.
struct ChosenKeyRange
{
    qint64 first = 0;
    qint64 last = 0;
};

/// Ranges per BETWEEN statement: the optimiser joins each range's index scan
/// into one bitmap; the count stays well below the parser's nesting depth.
constexpr size_t RangesPerStatement = 200;

/// A stored drawing between the smallest and the largest chosen key.
struct StoredDrawing
{
    qint64 key = 0;
    int supports = 0; ///< K_ABHG_ANZ
    bool chosen = false;
};

/// The chosen keys in key order, each once.
std::vector<qint64> SortedOnce(std::span<const qint64> keys)
{
    std::vector<qint64> chosen(keys.begin(), keys.end());
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return chosen;
}

TSummaryIndexRow IndexRowOf(const QSqlQuery &query, int first)
{
    TSummaryIndexRow row;
    row.user = query.value(first).toInt();
    row.running = query.value(first + 1).toInt();
    row.hangerMark = TextOf(query.value(first + 2)).trimmed();
    row.customerDrawing = TextOf(query.value(first + 3)).trimmed();
    row.revision = TextOf(query.value(first + 4)).trimmed();
    row.name = TextOf(query.value(first + 5)).trimmed();
    row.nameAddition = TextOf(query.value(first + 6)).trimmed();
    row.date = query.value(first + 7).isNull() ? QString() : FormatShortDate(query.value(first + 7).toDate());
    row.version = TextOf(query.value(first + 8)).trimmed();
    return row;
}

/// The stored drawings from the smallest to the largest chosen key, in key
/// order, read in ONE statement (in the caller's transaction); with `index`
/// also the index columns, kept for the chosen drawings by key.
std::vector<StoredDrawing> ReadStoredDrawings(db::Connection &project, const std::vector<qint64> &chosen,
                                              QHash<qint64, TSummaryIndexRow> *index)
{
    std::vector<StoredDrawing> stored;
    if (chosen.empty())
        return stored;
    const QString indexColumns = index ? QStringLiteral(", K_NR, K_LFD_NR, K_POS_NR, K_KDN_ZNR, K_KDN_REVIS, K_NAME, "
                                                        "K_NAME_ZU, K_DAT_BEARB, K_VER")
                                       : QString();
    QSqlQuery query = project.exec(
        QStringLiteral("SELECT K_F_NR_AUS, K_ABHG_ANZ%1 FROM KONSTR10 WHERE K_F_NR_AUS BETWEEN ? AND ?").arg(indexColumns),
        {QVariant::fromValue<qint64>(chosen.front()), QVariant::fromValue<qint64>(chosen.back())});
    while (query.next()) {
        StoredDrawing drawing{query.value(0).toLongLong(), query.value(1).toInt(), false};
        drawing.chosen = std::binary_search(chosen.begin(), chosen.end(), drawing.key);
        if (drawing.chosen && index)
            index->insert(drawing.key, IndexRowOf(query, 2));
        stored.push_back(drawing);
    }
    query.finish();
    std::sort(stored.begin(), stored.end(), [](const StoredDrawing &a, const StoredDrawing &b) { return a.key < b.key; });
    return stored;
}

/// The index rows in the order of `keys` (the list's order), a key listed
/// twice at its first place; keys of no stored drawing have none.
std::vector<TSummaryIndexRow> InListOrder(std::span<const qint64> keys, QHash<qint64, TSummaryIndexRow> &rows)
{
    std::vector<TSummaryIndexRow> list;
    list.reserve(size_t(rows.size()));
    for (qint64 key : keys) {
        const auto it = rows.find(key);
        if (it == rows.end())
            continue;
        list.push_back(std::move(it.value()));
        rows.erase(it);
    }
    return list;
}

/// The chosen drawings as runs of neighbouring stored keys, by their number
/// of supports (K_ABHG_ANZ). A selection of a whole project is a handful of
/// runs: the sums then need a few statements over key ranges instead of one
/// per thousand keys, and no join with the drawings' wide rows for every
/// part.
std::map<int, std::vector<ChosenKeyRange>> ChosenKeyRanges(const std::vector<StoredDrawing> &stored)
{
    std::map<int, std::vector<ChosenKeyRange>> byCount;
    // Each stored key in order either extends the open run (chosen, same
    // count) or ends it; a key not chosen ends it.
    std::optional<std::pair<int, ChosenKeyRange>> open;
    const auto close = [&] {
        if (open)
            byCount[open->first].push_back(open->second);
        open.reset();
    };
    for (const StoredDrawing &d : stored) {
        if (!d.chosen) {
            close();
            continue;
        }
        if (open && open->first == d.supports) {
            open->second.last = d.key;
            continue;
        }
        close();
        open.emplace(d.supports, ChosenKeyRange{d.key, d.key});
    }
    close();
    return byCount;
}

/// Runs the grouped `sql` ("%1" for the range condition; three "?" for the
/// number of supports ahead of it) over the ranges, a statement per
/// RangesPerStatement ranges.
void ForEachRangeGroup(db::Connection &project, const QString &sql, const QString &keyColumn,
                       const std::map<int, std::vector<ChosenKeyRange>> &ranges,
                       const std::function<void(QSqlQuery &)> &read)
{
    for (const auto &[count, list] : ranges) {
        for (size_t first = 0; first < list.size(); first += RangesPerStatement) {
            const size_t n = std::min(RangesPerStatement, list.size() - first);
            QStringList conditions;
            QVariantList values{count, count, count};
            for (size_t i = first; i < first + n; ++i) {
                conditions << keyColumn + QStringLiteral(" BETWEEN ? AND ?");
                values << QVariant::fromValue<qint64>(list[i].first) << QVariant::fromValue<qint64>(list[i].last);
            }
            QSqlQuery query = project.exec(sql.arg(conditions.join(QStringLiteral(" OR "))), values);
            read(query);
            query.finish();
        }
    }
}

} // namespace

TSummary BuildSummaryOfPartsList(db::Connection &project, db::Connection &system, std::span<const qint64> keys,
                                 const TSummaryOptions &options, std::vector<TSummaryIndexRow> *index)
{
    // The groups of every statement added up: one row per group of all the
    // drawings, whatever their number.
    std::map<SummaryGroupKey, SummarySums> groups;
    const auto collect = [&](int kind) {
        return [&groups, kind](QSqlQuery &query) {
            while (query.next()) {
                SummaryGroupKey key{TextOf(query.value(0)), TextOf(query.value(1)), TextOf(query.value(2)),
                                    query.value(3).toInt(), TextOf(query.value(4)), TextOf(query.value(5)), kind};
                SummarySums &sums = groups[key];
                sums.quantity += query.value(6).toLongLong();
                sums.price += query.value(7).toDouble();
                sums.weight += query.value(8).toDouble();
                sums.onRequest += query.value(9).toLongLong();
            }
        };
    };
    {
        // The ranges and the sums over them see one state of the project.
        std::optional<db::TransactionGuard> reading;
        if (!project.inTransaction())
            reading.emplace(project);
        // The index rows come with the runs: one read of the drawings.
        QHash<qint64, TSummaryIndexRow> indexRows;
        const std::map<int, std::vector<ChosenKeyRange>> ranges =
            ChosenKeyRanges(ReadStoredDrawings(project, SortedOnce(keys), index ? &indexRows : nullptr));
        if (index)
            *index = InListOrder(keys, indexRows);
        // The number of supports is bound as the column's type, so that every
        // product is the one the join with the drawing computed.
        ForEachRangeGroup(project,
                          QStringLiteral("SELECT KB_BTL_ZUS, KB_ZUS, KB_KBEZ, KB_WST, '', '', "
                                         "SUM(CAST(? AS SMALLINT) * KB_ANZ), SUM(CAST(? AS SMALLINT) * KB_ANZ * KB_PRS), "
                                         "SUM(CAST(? AS SMALLINT) * KB_ANZ * KB_GEW), "
                                         "SUM(CASE WHEN KB_PRS IS NULL OR KB_PRS = 0 THEN 1 ELSE 0 END) "
                                         "FROM KONBTL10 WHERE %1 GROUP BY 1, 2, 3, 4, 5, 6"),
                          QStringLiteral("KB_F_NR_AUS"), ranges, collect(0));
        ForEachRangeGroup(project,
                          QStringLiteral("SELECT KE_BTL_ZUS, KE_ZUS, '', 0, KE_BEZ, KE_WST, "
                                         "SUM(CAST(? AS SMALLINT) * KE_ANZ), SUM(CAST(? AS SMALLINT) * KE_ANZ * KE_PRS), "
                                         "SUM(CAST(? AS SMALLINT) * KE_ANZ * KE_GEW), 0 "
                                         "FROM KONETR10 WHERE %1 GROUP BY 1, 2, 3, 4, 5, 6"),
                          QStringLiteral("KE_F_NR_AUS"), ranges, collect(1));
    }

    QHash<int, QString> materials;
    QSqlQuery wst = system.exec(QStringLiteral("select W_NR, W_BZ from wst"));
    while (wst.next())
        if (!materials.contains(wst.value(0).toInt()))
            materials.insert(wst.value(0).toInt(), TextOf(wst.value(1)));
    wst.finish();

    TSummary summary;
    summary.rows.reserve(groups.size());
    const QString unit = options.kg ? QStringLiteral(" kg") : QStringLiteral(" lbs");
    for (const auto &[key, sums] : groups) {
        TSummaryRow row;
        row.BTL_ZUS = key.btlZus;
        row.ZUS = key.zus;
        row.BEZ = key.bez;
        row.KBEZ = key.kbez;
        row.CALC_BEZ = !row.KBEZ.trimmed().isEmpty() ? BtlKbezIdToName(row.KBEZ) : row.BEZ;
        row.WST = key.wst;
        // The material of the catalogue by number; extra items have none.
        row.WST_BEZ = materials.value(row.WST);
        if (options.prices)
            row.PRS_GES = sums.price * options.rate;
        row.ANZ_GES = int(sums.quantity);
        row.GEW_GES = options.kg ? sums.weight : HundredthsHalfEven(sums.weight / 0.4536);
        summary.weightSum += row.GEW_GES;
        row.GEW_TOTAL = SummaryNumber(summary.weightSum) + unit;
        summary.priceSum += row.PRS_GES;
        if (options.prices) {
            row.K_PREISE = options.price;
            // A row with a part on request has no price of its own, even when
            // other parts of its kind are priced; every total from that row
            // on holds it. Extra items carry the prices the user gave them,
            // 0.00 included.
            const bool extraItems = key.kind == 1;
            if (extraItems || (row.PRS_GES != 0.0 && sums.onRequest == 0)) {
                row.CALC_PRS_STR = SummaryNumber(row.PRS_GES);
            } else {
                row.CALC_PRS_STR = options.onRequest + u'*';
                summary.missingPrice = true;
            }
            row.PRS_TOTAL = summary.missingPrice ? options.onRequest + u'*'
                                                 : SummaryNumber(summary.priceSum) + u' ' + options.currency;
        }
        summary.rows.push_back(std::move(row));
    }
    summary.weightText = SummaryNumber(summary.weightSum);
    summary.priceText = summary.missingPrice ? options.onRequest + u'*' : SummaryNumber(summary.priceSum);
    return summary;
}

QStringList SummaryTextLines(const TSummary &summary, const TSummaryOptions &options)
{
    QStringList lines;
    // The dimension stands beside the type, as in the printed summary: rows
    // of one type with different dimensions are told apart.
    QString header = QStringLiteral("%1;%2;%3;%4;%5;%6;%7")
                         .arg(LoadResString(texts::No), LoadResString(texts::Description), LoadResString(texts::Type),
                              LoadResString(texts::Dimension), LoadResString(texts::Quantity),
                              LoadResString(texts::Weight), LoadResString(texts::Material));
    if (options.prices)
        header += u';' + LoadResString(texts::Price);
    lines << header;
    int number = 0;
    for (const TSummaryRow &row : summary.rows) {
        QString line = QStringLiteral("%1;%2;%3;%4;%5;%6;%7")
                           .arg(++number)
                           .arg(row.CALC_BEZ, row.BTL_ZUS, row.ZUS.trimmed(), QString::number(row.ANZ_GES),
                                SummaryNumber(row.GEW_GES), row.WST_BEZ);
        if (options.prices)
            line += u';' + row.CALC_PRS_STR;
        lines << line;
    }
    return lines;
}

std::vector<TSummaryIndexRow> SummaryIndexRows(db::Connection &project, std::span<const qint64> keys)
{
    QHash<qint64, TSummaryIndexRow> rows;
    ReadStoredDrawings(project, SortedOnce(keys), &rows);
    return InListOrder(keys, rows);
}

void FillSummaryWorkbook(excel::TWorkbook &book, const TSummary &summary, const TSummaryOptions &options,
                         const std::vector<TSummaryIndexRow> *index)
{
    const QString title = LoadResString(texts::SummaryTitle);
    book.SetSheetName(title);
    book.SetText(1, 3, title);
    const QStringList headers{LoadResString(texts::No),
                              LoadResString(texts::Description),
                              LoadResString(texts::Type),
                              LoadResString(texts::Quantity),
                              LoadResString(texts::Weight) + (options.kg ? QStringLiteral(" [kg]") : QStringLiteral(" [lbs]")),
                              LoadResString(texts::Material)};
    for (int c = 0; c < headers.size(); ++c)
        book.SetText(2, c + 1, headers.at(c));
    if (options.prices)
        book.SetText(2, 7, LoadResString(texts::Price) + QStringLiteral(" [") + options.currency + u']');
    const int n = int(summary.rows.size());
    for (int i = 0; i < n; ++i) {
        const TSummaryRow &row = summary.rows[size_t(i)];
        const int r = i + 3;
        book.SetNumber(r, 1, i + 1);
        book.SetText(r, 2, row.CALC_BEZ);
        book.SetText(r, 3, row.BTL_ZUS);
        book.SetNumber(r, 4, row.ANZ_GES);
        book.SetNumber(r, 5, HundredthsHalfEven(row.GEW_GES));
        book.SetText(r, 6, row.WST_BEZ);
        if (options.prices)
            book.SetText(r, 7, row.CALC_PRS_STR);
    }
    const int totalRow = n + 4;
    book.SetText(totalRow, 4, LoadResString(texts::Total) + u':');
    book.SetFormulaR1C1(totalRow, 5, QStringLiteral("=SUM(R[%1]C:R[-2]C)").arg(-(n + 1)));
    if (options.prices && n > 0)
        book.SetText(totalRow, 7, summary.rows.back().PRS_TOTAL);
    book.AutoFitColumns();
    if (index) {
        if (book.SheetCount() < 2)
            book.AddSheet();
        book.SelectSheet(2);
        book.SetSheetName(LoadResString(texts::IndexSheet));
        book.SetText(1, 3, LoadResString(texts::SelectedDrawings));
        const QStringList indexHeaders{LoadResString(texts::ZapraDrawingNo), LoadResString(texts::Revision),
                                       LoadResString(texts::HangerMark),     LoadResString(texts::CustomerDrawingNo),
                                       LoadResString(texts::Date),           LoadResString(texts::Version)};
        for (int c = 0; c < indexHeaders.size(); ++c)
            book.SetText(2, c + 1, indexHeaders.at(c));
        int r = 3;
        for (const TSummaryIndexRow &drawing : *index) {
            book.SetText(r, 1, FormatDrawingNumber(drawing.user, drawing.running));
            book.SetText(r, 2, drawing.revision);
            book.SetText(r, 3, drawing.hangerMark);
            book.SetText(r, 4, drawing.customerDrawing);
            book.SetText(r, 5, drawing.date);
            book.SetText(r, 6, drawing.version);
            ++r;
        }
        book.AutoFitColumns();
        book.SelectSheet(1);
    }
}

} // namespace zapra::lists
