/*
 * Turns the support keys from text into 64-bit numbers, then runs the same two queries over the
 * parts table and the extra items table and adds the results. One query counts rows without a
 * price; the other joins each item row to its support, so that quantities are multiplied by the
 * number of supports. The outputs are reset on entry and set again on failure, so a caller never
 * sees half a sum.
 */
#include "data/store/uDrawingTotals.h"

#include "data/DM_ZAPRA_PRJDB.h"
#include "platform/db/DbError.h"

#include <QSqlQuery>

#include <cmath>
#include <stdexcept>

namespace {

// Firebird refuses IN lists of more than 1,500 values.
constexpr qsizetype KeysPerQuery = 1000;

struct Totals
{
    qlonglong unpriced = 0;
    double price = 0.0;
    double weight = 0.0;
};

QString placeholders(qsizetype n)
{
    QStringList marks;
    marks.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// The counts and sums of one table (parts or extra items) over the keys.
Totals sumTable(zapra::db::Connection &connection, const QVariantList &keys, const QString &table, const QString &prefix)
{
    Totals totals;
    // 2,500 keys run as groups of 1,000, 1,000 and 500. With no keys the loop body is not entered,
    // so an empty IN list is never sent.
    for (qsizetype from = 0; from < keys.size(); from += KeysPerQuery) {
        const QVariantList chunk = keys.mid(from, KeysPerQuery);
        const QString in = placeholders(chunk.size());
        // A price of NULL and a price of 0 both count as missing. This query has no join, so the
        // item rows alone decide.
        totals.unpriced += connection
                               .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2_F_NR_AUS IN (%3) AND (%2_PRS IS NULL OR %2_PRS = 0)")
                                           .arg(table, prefix, in),
                                       chunk)
                               .toLongLong();
        QSqlQuery sums = connection.exec(
            QStringLiteral("SELECT SUM((x.%2_ANZ * k.K_ABHG_ANZ) * x.%2_PRS), SUM((x.%2_ANZ * k.K_ABHG_ANZ) * x.%2_GEW) "
                           "FROM %1 x INNER JOIN KONSTR10 k ON x.%2_F_NR_AUS = k.K_F_NR_AUS WHERE x.%2_F_NR_AUS IN (%3)")
                .arg(table, prefix, in),
            chunk);
        if (sums.next()) {
            totals.price += sums.value(0).toDouble();
            totals.weight += sums.value(1).toDouble();
        }
    }
    return totals;
}

// 0.125 gives 12.5, then 12, so 0.12; 0.375 gives 37.5, then 38, so 0.38.
double toCents(double value)
{
    return std::nearbyint(value * 100.0) / 100.0; // the default rounding mode: halves to even
}

} // namespace

bool SumPricesAndWeights(const QStringList &keys, bool round, bool &missingPrices, double &priceTotal,
                         double &weightTotal, QString *error)
{
    missingPrices = false;
    priceTotal = 0.0;
    weightTotal = 0.0;
    QVariantList bound;
    bound.reserve(keys.size());
    for (const QString &key : keys) {
        bool ok = false;
        const qlonglong value = key.trimmed().toLongLong(&ok);
        if (!ok) {
            if (error)
                *error = QStringLiteral("'%1' is not a support key").arg(key);
            // Failure also reports a missing price, so a caller that looks only at this flag does
            // not take the zero totals as complete.
            missingPrices = true;
            return false;
        }
        bound << value;
    }
    // Returns before the database is touched, so an empty list succeeds even with no project open.
    if (bound.isEmpty())
        return true;
    try {
        if (!DM_ZAPRA_PRJDB)
            throw std::runtime_error("The project database is not open");
        zapra::db::Connection &connection = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
        const Totals parts = sumTable(connection, bound, QStringLiteral("KONBTL10"), QStringLiteral("KB"));
        const Totals extras = sumTable(connection, bound, QStringLiteral("KONETR10"), QStringLiteral("KE"));
        missingPrices = parts.unpriced > 0 || extras.unpriced > 0;
        // Rounding comes before adding: 10.125 for parts and 0.125 for extras give 10.12 + 0.12 =
        // 10.24, not 10.25.
        priceTotal = round ? toCents(parts.price) + toCents(extras.price) : parts.price + extras.price;
        weightTotal = round ? toCents(parts.weight) + toCents(extras.weight) : parts.weight + extras.weight;
        return true;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        missingPrices = true;
        priceTotal = 0.0;
        weightTotal = 0.0;
        return false;
    }
}

bool SumPricesAndWeightsOf(const QString &key, bool round, bool &missingPrices, double &priceTotal, double &weightTotal,
                           QString *error)
{
    return SumPricesAndWeights({key}, round, missingPrices, priceTotal, weightTotal, error);
}
