#pragma once

// Prices and weights as the lists, sheets, files and workbooks state them.
//
// A catalogue part without a price (0) is priced on request, and so is
// every price total that holds one: the priced parts alone are not the
// price of the support. Each output states it by the on-request text of
// its language followed by "*", in the part's cell and in every total it
// is part of. An extra item carries the price the user gave it: 0 is a
// price of 0.00 and leaves the total a number. A drawing without parts has
// nothing on request either: its price is 0.00.
//
// Amounts are rounded to cents once, halves to the even cent.

#include <QString>

#include <cmath>

namespace zapra {

/// round(value x 100) / 100, halves to the even cent.
inline double RoundCents(double value)
{
    return std::nearbyint(value * 100.0) / 100.0; // the default rounding mode: halves to even
}

/// An item of this unit price is priced on request.
inline bool PricedOnRequest(double unitPrice)
{
    return unitPrice == 0.0;
}

/// The on-request text as a price cell or total states it.
inline QString OnRequestMark(const QString &onRequestText)
{
    return onRequestText + QLatin1Char('*');
}

/// The price cell of an item: `numberText`, or the on-request mark for an
/// item without a price.
inline QString PriceCell(double unitPrice, const QString &numberText, const QString &onRequestText)
{
    return PricedOnRequest(unitPrice) ? OnRequestMark(onRequestText) : numberText;
}

/// A price total over items, any of which may be priced on request.
class TPriceTotal
{
public:
    /// Adds an item of `unitPrice` whose price (quantity, factor and
    /// rounding applied) is `price`.
    void Add(double unitPrice, double price)
    {
        fOnRequest = fOnRequest || PricedOnRequest(unitPrice);
        fSum += price;
    }
    /// Adds an extra item: its price as the user gave it, never on request.
    void AddExtraItem(double price) { fSum += price; }
    /// The priced items' sum.
    double Sum() const { return fSum; }
    /// An item on request is among the items.
    bool OnRequest() const { return fOnRequest; }
    /// `numberText` (the sum, or a multiple of it, as the output writes
    /// numbers) or the on-request mark.
    QString Text(const QString &numberText, const QString &onRequestText) const
    {
        return fOnRequest ? OnRequestMark(onRequestText) : numberText;
    }

private:
    double fSum = 0.0;
    bool fOnRequest = false;
};

} // namespace zapra
