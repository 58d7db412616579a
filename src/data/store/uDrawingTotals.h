#pragma once

#include <QString>
#include <QStringList>

/// Sums the prices and weights of the parts and extra items of a set of
/// drawings (quantity × number of supports × unit value) and tells whether
/// any of them lacks a price. Keys are support keys as decimal text; they
/// are bound as 64-bit values, in groups that stay below Firebird's limit
/// for an IN list. With `round`, each of the four totals is rounded to
/// cents (halves to even) before parts and extra items are added.
///
/// An empty list gives True, no missing price and zero totals. False (with
/// the reason in `error`) when a key is not a number or a query fails: a
/// failure is never reported as a total of zero.
bool SumPricesAndWeights(const QStringList &keys, bool round, bool &missingPrices, double &priceTotal,
                         double &weightTotal, QString *error = nullptr);

/// The same for one drawing.
bool SumPricesAndWeightsOf(const QString &key, bool round, bool &missingPrices, double &priceTotal,
                           double &weightTotal, QString *error = nullptr);
