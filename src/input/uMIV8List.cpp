/*
 * Turns catalogue parts into list designations, and list rows into a print table, price keys and
 * an export sheet. The functions keep no state between calls and get material names, type names
 * and titles through callbacks, which may be empty. They are tied together by the text in STA_N6:
 * the two designation functions build it, and the price key later reads part number and HD mark
 * back from fixed character positions. Changing how a suffix is put together therefore also
 * affects pricing.
 */
#include "input/uMIV8List.h"
#include "common/ListTotals.h"
#include "common/NumberText.h"

#include <cmath>

namespace zapra::input {

QString PartNumberDesignation(TCataloguePartKind kind, const QString &partNumber, const QString &partNumberK,
                              double width, bool increasedRequirements, bool hdDesign, bool hdPossible)
{
    // Only static parts go past this point, so dynamic and cold parts ignore width and HD flags.
    if (kind != TCataloguePartKind::Static)
        return increasedRequirements ? partNumberK : partNumber;
    QString out;
    if (increasedRequirements)
        out = partNumberK;
    else if (hdDesign && hdPossible)
        out = partNumber + QStringLiteral("-HD");
    else
        out = partNumber;
    // The cast cuts decimals off: 300.7 gives "-300". HD comes first, so "123456" with HD and
    // width 300 becomes "123456-HD-300".
    if (width > 0.0)
        out += QLatin1Char('-') + QString::number(static_cast<long long>(width));
    return out;
}

QString PropertySelectionDesignation(const TPropertySelection &s)
{
    // Hangers return from this branch, so neither the diameter flag nor a width reaches their
    // designation.
    if (s.isHanger) {
        if (s.increasedRequirements)
            return s.partNumberK;
        if (s.hdDesign && s.hdType)
            return s.partNumber + QStringLiteral("-HD");
        return s.partNumber;
    }
    // The first matching case wins: K number, CN number, HD, then the plain number. Only the plain
    // number takes the diameter flag; the blank default is trimmed away, while 'S' turns "123456"
    // into "123456S". The width is added in all four cases.
    QString out;
    if (s.increasedRequirements)
        out = s.partNumberK;
    else if (s.cnNumbers)
        out = s.partNumberCN;
    else if (s.hdDesign && s.hdType)
        out = s.partNumber + QStringLiteral("-HD");
    else
        out = s.partNumber + QString(s.diameterFlag).trimmed();
    if (s.width > 0.0)
        out += QLatin1Char('-') + QString::number(static_cast<long long>(s.width));
    return out;
}

QString MIV8OverlongColumn(const TMIV8Row &row)
{
    // The text members are references into row, so the table must not outlive this call. Its order
    // decides which column is reported when several are too long.
    const struct
    {
        const char *column;
        const QString &text;
        qsizetype size;
    } columns[] = {{"STA_N6", row.STA_N6, 16}, {"UPOS", row.UPOS, 32}, {"KBEZ", row.KBEZ, 4}, {"WST", row.WST, 4}};
    for (const auto &c : columns)
        if (c.text.size() > c.size)
            return QString::fromLatin1(c.column);
    return {};
}

std::vector<TMIV8PrintRow> MIV8PrintTable(const std::vector<TMIV8Row> &rows, const TMIV8PrintSettings &settings)
{
    // A pound is 0.4536 kg on the print.
    constexpr double kilogramsPerPound = 0.4536;
    std::vector<TMIV8PrintRow> out;
    out.reserve(rows.size());
    // Both sums add unrounded values; only the texts are rounded, so a printed total can differ
    // from the sum of the printed rows.
    double weightSum = 0.0;
    TPriceTotal priceSum;
    const auto two = [&settings](double value) { return FixedPointText(value, 2, settings.decimalSeparator); };
    for (const TMIV8Row &row : rows) {
        TMIV8PrintRow p;
        p.KBEZ = row.KBEZ;
        p.HangerMark = row.UPOS;
        // Empty or non-numeric text gives 0, and the name lookup is then asked for material 0.
        p.WST = row.WST.trimmed().toInt();
        p.WST_BEZ = settings.materialName ? settings.materialName(p.WST) : QString();
        p.BT_NAME = settings.typeName ? settings.typeName(row.KBEZ) : QString();
        p.N6 = row.STA_N6;
        p.ANZ = row.QTY;
        p.PRS = row.QTY * (row.PRS * settings.exchangeRate);
        p.CALC_PRS_STR = PriceCell(p.PRS, two(p.PRS), settings.onRequest);
        // Converted before it is summed, so the running weight has the same unit as the rows: 2
        // pieces of 2.268 kg are 4.536 kg, or 10 pounds.
        p.GEW = row.QTY * row.GEW;
        if (!settings.weightsInKg)
            p.GEW /= kilogramsPerPound;
        weightSum += p.GEW;
        // Added before the sums are read, so each row's running total includes the row itself.
        priceSum.Add(p.PRS, p.PRS);
        p.GEW_STR = two(p.GEW);
        p.GES_GEW_STR = two(weightSum);
        p.PRS_GES = priceSum.Sum();
        p.PRS_GES_ON_REQUEST = priceSum.OnRequest();
        p.PRS_GES_STR = priceSum.Text(two(priceSum.Sum()), settings.onRequest);
        out.push_back(std::move(p));
    }
    return out;
}

TMIV8PriceKey MIV8PriceKey(const TMIV8Row &row, QChar diameterFlag)
{
    TMIV8PriceKey key;
    key.partNumber = row.STA_N6.left(6);
    key.width = row.BREITE;
    // In "123456-HD" index 6 is the dash and index 7 the 'H'. The length test must come first, as
    // at() needs a valid index.
    key.hdPrice = row.STA_N6.size() >= 8 && row.STA_N6.at(7) == QLatin1Char('H');
    key.withFactor = diameterFlag == QLatin1Char('S');
    return key;
}

double RoundHalfEvenToCents(double value)
{
    return RoundCents(value);
}

std::vector<std::vector<QVariant>> MIV8SheetRows(const std::vector<TMIV8Row> &rows, bool withPrices,
                                                 const std::function<QString(const char *)> &title,
                                                 const std::function<QString(int)> &materialName,
                                                 const std::function<QString(const QString &)> &typeName,
                                                 const QString &onRequest)
{
    static const char *const titles[] = {"No.",           "Hanger mark no.", "Description", "Type",  "Quantity",
                                         "Weight",        "Material",        "Width",       "Pipe diameter",
                                         "Load",          "F(Bk)",           "Blocking",    "Price"};
    // The price title stands last, so 12 columns leave out just that one. Titles and cells must
    // keep the same order.
    const std::size_t columns = withPrices ? 13 : 12;
    std::vector<std::vector<QVariant>> out;
    out.reserve(rows.size() + 1);
    std::vector<QVariant> head;
    for (std::size_t c = 0; c < columns; ++c)
        head.emplace_back(title ? title(titles[c]) : QString::fromLatin1(titles[c]));
    out.push_back(std::move(head));
    int number = 0;
    for (const TMIV8Row &row : rows) {
        const QString material = materialName ? materialName(row.WST.trimmed().toInt()) : QString();
        // Weight and price are those of one piece, without the quantity, pound conversion or
        // exchange rate of the print table. The width goes out as text.
        std::vector<QVariant> cells = {
            ++number,
            row.UPOS,
            typeName ? typeName(row.KBEZ) : QString(),
            row.STA_N6,
            row.QTY,
            RoundHalfEvenToCents(row.GEW),
            material.isEmpty() ? QVariant() : QVariant(material),
            QString::number(row.BREITE),
            RoundHalfEvenToCents(row.RDM),
            RoundHalfEvenToCents(row.LAST_BETRIEB),
            RoundHalfEvenToCents(row.BLOCKLAST),
            row.BLOCKIERUNG,
        };
        if (withPrices)
            cells.push_back(PricedOnRequest(row.PRS) ? QVariant(OnRequestMark(onRequest))
                                                     : QVariant(RoundHalfEvenToCents(row.PRS)));
        out.push_back(std::move(cells));
    }
    return out;
}

} // namespace zapra::input
