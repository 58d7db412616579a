/*
 * Turns the parts and extra items of a support into rows of a parts list, either as aligned text
 * lines parted by semicolons or as typed cells for a workbook. LoadDrawingLists reads the
 * support's head and fills the global PartList and ExtraItemList; both row builders then read
 * those globals, so it has to run for the same key just before them. The text table gathers rows
 * over several drawings and sets its column widths only in Lines, after the last row is in.
 * Weights are stored per piece in kilograms and are converted, multiplied and rounded while the
 * rows are built.
 */
#include "sheets/PartsListExport.h"

#include "common/FormatSettings.h"
#include "common/MultiLang.h"
#include "common/ListTotals.h"
#include "common/btlname_rc.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "sheets/DrawingPage.h"
#include "sheets/SheetTexts.h"

#include <QSqlQuery>

#include <algorithm>

namespace zapra::sheets {

namespace {

constexpr double PoundsPerKg = 2.20462;

QString Text(const TResStringRec &rec) { return LoadLanguageString(rec); }

/// "%.2f" with the program's decimal separator.
QString TwoDecimals(double value)
{
    // QString::number writes a point whatever the locale, so the point is the one character to
    // replace.
    QString text = QString::number(value, 'f', 2);
    text.replace(u'.', ProgramDecimalSeparator());
    return text;
}

/// A cell of the text file: ";", CR and LF inside it would split its line
/// into wrong columns, so each becomes a blank (the width stays).
QString Cell(const QString &text)
{
    QString cell = text;
    for (QChar &c : cell)
        if (c == u';' || c == u'\r' || c == u'\n')
            c = u' ';
    return cell;
}

// The sign of the width picks the side: 5 puts three blanks before "ab", -5 puts them after it. A
// text longer than the width is not cut.
QString Padded(const QString &text, int width)
{
    return width >= 0 ? text.rightJustified(width) : text.leftJustified(-width);
}

QString WeightUnit(const TPartsListOptions &o) { return o.Metric ? QStringLiteral(" [kg]") : QStringLiteral(" [lbs]"); }
QString LengthUnit(const TPartsListOptions &o)
{
    return o.Metric ? QStringLiteral(" [mm]") : QStringLiteral(" [inch]");
}
QString PriceSuffix(const TPartsListOptions &o) { return QStringLiteral(" [") + o.PriceUnit + QStringLiteral("]"); }

/// Number cells of the text file: right-aligned below their titles.
bool IsNumberCell(int cell) { return cell == 1 || cell == 6 || cell == 7 || cell == 10; }

} // namespace

// Fields not assigned here, WeightTimesQuantity among them, keep their defaults and are left to
// the caller.
TPartsListOptions TPartsListOptions::FromPrintSettings()
{
    TPartsListOptions o;
    o.Metric = PrintSettings.DRCK_GEW_KZ;
    o.Prices = PrintSettings.PREISE;
    o.PriceUnit = PrintSettings.PRS_EINHEIT;
    o.Rate = PrintSettings.TGKURS;
    return o;
}

// Opens a transaction only when the database is there and none is running. Inside a caller's
// transaction fGuard stays empty, so the destructor leaves that transaction to its owner.
TDrawingReadScope::TDrawingReadScope()
{
    if (DM_ZAPRA_PRJDB != nullptr && !DM_ZAPRA_PRJDB->ZAPRA_PRJDB.inTransaction())
        fGuard = std::make_unique<db::TransactionGuard>(DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
}

TDrawingReadScope::~TDrawingReadScope()
{
    if (!fGuard)
        return;
    // An exception leaving a destructor would end the program, so a failed commit stops here.
    try {
        fGuard->commit();
    } catch (const std::exception &) { // only reads ran: the guard rolls back
    }
}

// Throws when no database is open, but returns false and leaves the head untouched for a key
// without a record. The values are read by position, so the order of the columns in the SELECT
// matters. A support count of NULL reads as 0.
bool ReadSupportListHead(std::int64_t key, TSupportListHead &head)
{
    if (DM_ZAPRA_PRJDB == nullptr)
        throw db::DbError(QStringLiteral("The project database is not open."));
    QSqlQuery query = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
        QStringLiteral("SELECT K_POS_NR, K_KDN_ZNR, K_ABHG_ANZ FROM KONSTR10 WHERE K_F_NR_AUS = ?"),
        {QVariant::fromValue<qint64>(key)});
    if (!query.next())
        return false;
    head.PosNr = query.value(0).toString();
    head.KdnZnr = query.value(1).toString();
    head.AbhgAnz = static_cast<std::int16_t>(query.value(2).toInt());
    return true;
}

bool LoadDrawingLists(std::int64_t key, TSupportListHead &head)
{
    // Done first, so that an unknown key leaves the global lists and key as they were.
    if (!ReadSupportListHead(key, head))
        return false;
    // The two loaders take no arguments, so the key and the support count are put into the globals
    // before they run.
    CurrentSupportKeyText = QString::number(key);
    KFields.K_ABHG_ANZ = head.AbhgAnz;
    LoadPartList();
    LoadExtraItems();
    return true;
}

QString OptionalTextColumn(bool present, int width, const QString &text)
{
    // The separator belongs to the column, so a list without prices has no stray ";" at the end of
    // its lines.
    return present ? QStringLiteral(";") + Padded(text, width) : QString();
}

double RoundedListWeight(double value)
{
    // Seven significant digits with two decimals; beyond that the value is
    // kept as it is (the text would be in exponent form).
    if (std::abs(value) >= 1e5)
        return value;
    // The way through text gives a number again, not a string: 22.0462 becomes 22.05 and the cell
    // can still be summed.
    return QString::number(value, 'f', 2).toDouble();
}

QString PartsListPriceText(double unitPrice, const QString &numberText)
{
    return PriceCell(unitPrice, numberText, Text(texts::PriceOnRequest));
}

QVariant PartsListPriceValue(double unitPrice, double price)
{
    // The price per piece decides; the multiplied price is used only when the part is not priced
    // on request.
    if (PricedOnRequest(unitPrice))
        return OnRequestMark(Text(texts::PriceOnRequest));
    return price;
}

// ---- text file

TPartsListTextTable::TPartsListTextTable(const TPartsListOptions &options)
    : fOptions(options)
{
    // Eleven cells even without prices, where the last one is empty, because Lines reads eleven
    // from each row.
    QStringList titles{Text(listtexts::ZapraDrawingNo), Text(listtexts::Counter),     Text(listtexts::HangerMark),
                       Text(listtexts::CustDwgNo),      Text(listtexts::Description), Text(listtexts::Type),
                       Text(listtexts::Quantity),       Text(listtexts::Weight) + WeightUnit(options),
                       Text(listtexts::Material),       Text(listtexts::Dimension) + LengthUnit(options),
                       options.Prices ? Text(listtexts::Price) + PriceSuffix(options) : QString()};
    for (QString &title : titles)
        title = Cell(title);
    // The titles take index 0, so the row count used as the counter gives 1 to the first part.
    fRows.append(titles);
}

// Appends the rows of one drawing from the global lists. The counter is the number of rows so far
// and runs on across drawings: after a first drawing with 3 rows the second starts at 4. The
// quantity covers all supports, weight and price do not: 4 pieces of 2.5 kg on 3 supports show
// quantity 12 and weight 10.00, or 2.50 without WeightTimesQuantity.
void TPartsListTextTable::AddDrawingTextRows(std::int64_t key, const TSupportListHead &head)
{
    const TPartsListOptions &o = fOptions;
    const double toUnit = o.Metric ? 1.0 : PoundsPerKg;
    const QString drawing = DrawingNumberFromKey(key);
    const QString mark = head.PosNr.trimmed();
    const QString customer = head.KdnZnr.trimmed();
    const int supports = head.AbhgAnz;
    // Positions count from 1, and the limit holds the loop within the part arrays even if Count is
    // larger.
    const int parts = std::min<int>(PartList.Count, TPartPositions<int>::Count);
    for (int i = 1; i <= parts; ++i) {
        const int count = PartList.KB_ANZ[i];
        // Rounded per piece and in kilograms, before the quantity and the pound factor come in, so
        // the total follows from the rounded unit weight.
        const double unitWeight = RoundCents(PartList.KB_GEW[i]);
        const double weight = (o.WeightTimesQuantity ? unitWeight * count : unitWeight) * toUnit;
        const double price = o.WeightTimesQuantity ? PartList.KB_PRS[i] * o.Rate * count : o.Rate * PartList.KB_PRS[i];
        const QStringList row{drawing,
                              QString::number(fRows.size()),
                              Cell(mark),
                              Cell(customer),
                              Cell(BtlKbezIdToName(PartList.KB_KBEZ[i]).trimmed()),
                              Cell(PartList.KB_BTL_ZUS[i].trimmed()),
                              QString::number(count * supports),
                              TwoDecimals(weight),
                              Cell(MaterialDesignation(PartList.KB_WST[i]).trimmed()),
                              Cell((o.Metric ? PartList.KB_ZUS[i] : PartList.KB_ZUS_I[i]).trimmed()),
                              o.Prices ? PartsListPriceText(PartList.KB_PRS[i], TwoDecimals(price)) : QString()};
        fRows.append(row);
    }
    // Extra items are multiplied by their quantity whatever WeightTimesQuantity says, their unit
    // weight is not rounded beforehand, and their price is a plain number.
    for (int j = 1; j <= ExtraItemList.Count && j <= TExtraItemList::MaxCount; ++j) {
        const T_KE_Rec &e = ExtraItemList.Entry(j);
        const QStringList row{drawing,
                              QString::number(fRows.size()),
                              Cell(mark),
                              Cell(customer),
                              Cell(e.KE_BEZ.trimmed()),
                              Cell(e.KE_BTL_ZUS.trimmed()),
                              QString::number(e.KE_ANZ * supports),
                              TwoDecimals(e.KE_ANZ * e.KE_GEW * toUnit),
                              Cell(e.KE_WST.trimmed()),
                              Cell(e.KE_ZUS.trimmed()),
                              o.Prices ? TwoDecimals(e.KE_ANZ * o.Rate * e.KE_PRS) : QString()};
        fRows.append(row);
    }
}

QStringList TPartsListTextTable::Lines() const
{
    // A first pass over all rows, titles included, finds the widest cell of each column, so the
    // lines can be built only when the table is complete.
    int widths[11] = {};
    for (const QStringList &row : fRows)
        for (int c = 0; c < 11; ++c)
            widths[c] = std::max(widths[c], static_cast<int>(row[c].size()));
    QStringList lines;
    for (int r = 0; r < fRows.size(); ++r) {
        const QStringList &row = fRows[r];
        // A negative width makes Padded align left, which is used for the title row and for text
        // columns. In a number column 8 wide, "12" gets six blanks before it.
        const auto width = [&](int c) { return r > 0 && IsNumberCell(c) ? widths[c] : -widths[c]; };
        QStringList cells;
        for (int c = 0; c < 10; ++c)
            cells << Padded(row[c], width(c));
        lines << cells.join(u';') + OptionalTextColumn(fOptions.Prices, width(10), row[10]);
    }
    return lines;
}

// ---- workbook

int PartsListWorkbookColumns(const TPartsListOptions &options) { return options.Prices ? 14 : 13; }

QStringList PartsListWorkbookTitles(const TPartsListOptions &o)
{
    // The order has to match the cells in PartsListWorkbookRows. Without prices the price column
    // stays, with a blank title, so the columns after it keep their places; the total price comes
    // last and can drop out.
    QStringList titles{Text(listtexts::XlDrwNo),
                       Text(listtexts::XlNr),
                       Text(listtexts::XlUPosNr),
                       Text(listtexts::XlKundenZng),
                       Text(listtexts::XlBezeichnung),
                       Text(listtexts::XlTyp),
                       Text(listtexts::XlAnzahl),
                       Text(listtexts::XlGewicht) + WeightUnit(o),
                       Text(listtexts::XlMaterial),
                       Text(listtexts::XlDimension) + LengthUnit(o),
                       o.Prices ? Text(listtexts::XlPreis) + PriceSuffix(o) : Text(listtexts::Blank),
                       Text(listtexts::XlHalterungen),
                       Text(listtexts::XlGewichtGes) + WeightUnit(o)};
    if (o.Prices)
        titles << Text(listtexts::XlPreisGes) + PriceSuffix(o);
    return titles;
}

std::vector<std::vector<QVariant>> PartsListWorkbookRows(std::int64_t key, const TSupportListHead &head,
                                                         const TPartsListOptions &o)
{
    const double toUnit = o.Metric ? 1.0 : PoundsPerKg;
    const QString drawing = DrawingNumberFromKey(key);
    // The stored texts without the blanks that pad them to their columns.
    const auto trimmedEnd = [](const QString &text) {
        // Only blanks at the end go; leading ones stay, whereas the text table trims both ends.
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == u' ')
            --end;
        return text.left(end);
    };
    const QString mark = trimmedEnd(head.PosNr);
    const QString customer = trimmedEnd(head.KdnZnr);
    const int supports = head.AbhgAnz;
    const int columns = PartsListWorkbookColumns(o);
    std::vector<std::vector<QVariant>> rows;
    const int parts = std::min<int>(PartList.Count, TPartPositions<int>::Count);
    for (int r = 1; r <= parts; ++r) {
        const int count = PartList.KB_ANZ[r];
        const QString material = MaterialDesignation(PartList.KB_WST[r]);
        // Totals start again from the unit weight, not from the rounded cell beside them. One
        // piece of 1 kg on 3 supports gives 2.2 lbs and a total of 6.61, not 6.6.
        std::vector<QVariant> row{drawing,
                                  r,
                                  mark,
                                  customer,
                                  BtlKbezIdToName(PartList.KB_KBEZ[r]),
                                  PartList.KB_BTL_ZUS[r],
                                  count,
                                  RoundedListWeight(count * RoundCents(PartList.KB_GEW[r]) * toUnit),
                                  material.isEmpty() ? QStringLiteral(" ") : material,
                                  o.Metric ? PartList.KB_ZUS[r] : PartList.KB_ZUS_I[r],
                                  o.Prices ? PartsListPriceValue(PartList.KB_PRS[r], count * o.Rate * PartList.KB_PRS[r])
                                           : QVariant(),
                                  supports,
                                  RoundedListWeight(count * supports * RoundCents(PartList.KB_GEW[r]) * toUnit)};
        // The row holds 13 cells up to here; the fourteenth, the price for all supports, is added
        // only with prices, to agree with the titles.
        if (columns == 14)
            row.push_back(PartsListPriceValue(PartList.KB_PRS[r], supports * o.Rate * count * PartList.KB_PRS[r]));
        rows.push_back(std::move(row));
    }
    for (int j = 1; j <= ExtraItemList.Count && j <= TExtraItemList::MaxCount; ++j) {
        const T_KE_Rec &e = ExtraItemList.Entry(j);
        // Numbering goes on after the parts: with 5 parts the first extra item is number 6.
        // Without prices an empty QVariant holds the price column's place.
        std::vector<QVariant> row{drawing,
                                  parts + j,
                                  mark,
                                  customer,
                                  e.KE_BEZ,
                                  e.KE_BTL_ZUS,
                                  static_cast<int>(e.KE_ANZ),
                                  RoundedListWeight(e.KE_ANZ * e.KE_GEW * toUnit),
                                  e.KE_WST,
                                  e.KE_ZUS,
                                  o.Prices ? QVariant(e.KE_ANZ * o.Rate * e.KE_PRS) : QVariant(),
                                  supports,
                                  RoundedListWeight(e.KE_ANZ * supports * e.KE_GEW * toUnit)};
        if (columns == 14)
            row.push_back(supports * o.Rate * e.KE_ANZ * e.KE_PRS);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace zapra::sheets
