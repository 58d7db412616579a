/*
 * Builds the hanger mark list and the hanger data list for a set of drawings and writes either one
 * as semicolon-separated lines or as a worksheet. The data list passes through three steps in a
 * fixed order: ReadHangerValues copies the stored columns, the catalogue rows are looked up by
 * hanger number, and ComputeHangerValues derives the displayed values from both. The mark list
 * lets the database do the unit and price conversion in one grouped query. The options carry
 * units, rate, currency and words through all steps, so one options object should serve both the
 * building and the writing of a list.
 */
#include "lists/uHangerLists.h"

#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "common/btlname_rc.h"
#include "data/store/KFields.h"
#include "lists/uKeyLists.h"
#include "lists/uSummaryOfPartsList.h"
#include "platform/db/Connection.h"
#include "platform/excel/Workbook.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace zapra::lists {

namespace {

QString HangerText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QString WeightUnit(const THangerListOptions &options)
{
    return options.metric ? QStringLiteral(" [kg]") : QStringLiteral(" [lbs]");
}

QString CurrencyUnit(const THangerListOptions &options)
{
    return QStringLiteral(" [") + options.currency + u']';
}

/// "=SUM(R[-(n+1)]C:R[-2]C)": the rows 3..n+2 seen from the total row n+4.
QString SumFormula(int n)
{
    // Depends on one blank row between the last data row and the total. With n = 5 the total is in
    // row 9, and R[-6]C:R[-2]C covers rows 3 to 7. With n = 0 the range reaches the header row,
    // whose text SUM does not count.
    return QStringLiteral("=SUM(R[%1]C:R[-2]C)").arg(-(n + 1));
}

} // namespace

// Writes either the formula or the text, so a total is not shown while a price is missing. The n
// data rows must end two rows above the given row, because the formula is relative to it; the
// extended transfer meets this too, although its data starts one row higher.
void PriceTotalCell(excel::TWorkbook &book, int row, int column, int n, bool onRequest, const QString &onRequestText)
{
    // A sum of the priced rows alone would read as the price of them all.
    if (onRequest)
        book.SetText(row, column, onRequestText);
    else
        book.SetFormulaR1C1(row, column, SumFormula(n));
}

namespace {

/// Hanger numbers of spring and constant hangers.
constexpr qint64 HangerLow = 30000000;
// The second range includes its lower limit and excludes its upper one. The same limits stand as
// plain numbers in the query of BuildHangerDataList, so a change here has to be made there as
// well.
constexpr qint64 HangerOtherFrom = 71000000;
constexpr qint64 HangerOtherTo = 72000000;

} // namespace

// The text expects the drawing table under the alias K. Its 25 columns take the positions 0 to 24
// that ReadHangerValues reads, and callers append their own from 25 on; adding one here therefore
// means shifting the positions in BuildHangerDataList and BuildExtendedRows. The last column sums
// the quantity of the part whose number equals the drawing's hanger number.
QString HangerValueColumns()
{
    return QStringLiteral(
        "K.K_F_NR_AUS, K.K_LFD_NR, K.K_NR, K.K_NR_ANL, K.K_KDN_REVIS, K.K_FDIFF_EFF, K.K_POS_NR, "
        "K.K_BLOCKIER, K.K_ABHG_ANZ, K.K_LAST_AUSG, K.K_LAST_BLOK, K.K_FDR_RATE, K.K_KALWAR_KZ, K.K_EINH_KZ, "
        "K.K_LAST, K.K_WEG_X, K.K_WEG_Y, K.K_WEG_Z, K.K_ARBWEG, K.K_STA_NRN, K.K_KERNTECH, K.K_KATA_KZ, "
        "K.K_CALC_NR, K.K_GEW_EIGEN, "
        "(SELECT SUM(H.KB_ANZ) FROM KONBTL10 H WHERE H.KB_F_NR_AUS = K.K_F_NR_AUS AND H.KB_BTL_8 = K.K_STA_NRN)");
}

// Reads the columns by position, so the query must begin with HangerValueColumns and stand on a
// valid record. A NULL turns into an empty text, 0 or false, except in the hanger count at the
// end.
void ReadHangerValues(const QSqlQuery &query, THangerValues &row)
{
    row.K_F_NR_AUS = query.value(0).toLongLong();
    row.K_LFD_NR = query.value(1).toInt();
    row.K_NR = query.value(2).toInt();
    row.K_NR_ANL = HangerText(query.value(3));
    row.K_KDN_REVIS = HangerText(query.value(4));
    row.K_FDIFF_EFF = query.value(5).toInt();
    row.K_POS_NR = HangerText(query.value(6));
    row.K_BLOCKIER = query.value(7).toDouble();
    row.K_ABHG_ANZ = query.value(8).toInt();
    row.K_LAST_AUSG = query.value(9).toDouble();
    row.K_LAST_BLOK = query.value(10).toDouble();
    row.K_FDR_RATE = query.value(11).toDouble();
    row.K_KALWAR_KZ = query.value(12).toInt() != 0;
    row.K_EINH_KZ = query.value(13).toInt() != 0;
    row.K_LAST = query.value(14).toDouble();
    row.K_WEG_X = query.value(15).toDouble();
    row.K_WEG_Y = query.value(16).toDouble();
    row.K_WEG_Z = query.value(17).toDouble();
    row.K_ARBWEG = query.value(18).toDouble();
    row.K_STA_NRN = query.value(19).toLongLong();
    row.K_KERNTECH = query.value(20).toInt() != 0;
    row.K_KATA_KZ = query.value(21).toInt() != 0;
    row.K_CALC_NR = HangerText(query.value(22));
    row.K_GEW_EIGEN = query.value(23).toDouble();
    // NULL means that no part carries the drawing's hanger number, and two hangers per support are
    // assumed: 3 supports give 6. With a stored quantity of 1 the same 3 supports give 3.
    row.K_HAENGER_ANZ = query.value(24).isNull() ? row.K_ABHG_ANZ * 2 : row.K_ABHG_ANZ * query.value(24).toInt();
}

// Takes a copy of the global print settings, so later changes to them do not reach a list already
// started. The two price words are loaded here as well, in the language valid at this moment.
THangerListOptions CurrentHangerListOptions()
{
    THangerListOptions options;
    options.prices = PrintSettings.PREISE;
    options.rate = PrintSettings.TGKURS;
    options.currency = PrintSettings.PRS_EINHEIT.trimmed();
    options.metric = PrintSettings.DRCK_GEW_KZ;
    // An unset unit character (0) counts as "A".
    options.titleUnits = PrintSettings.DRCK_EH_KZ == 0 ? u'A' : QChar(PrintSettings.DRCK_EH_KZ);
    options.notPriced = LoadResString(texts::NotPriced);
    options.onRequest = LoadResString(texts::OnRequest);
    return options;
}

// Ties go to the even digit: with two decimals 2.125 becomes 2.12 and 2.375 becomes 2.38. A value
// whose binary form lies just below the tie goes down, as 1.005 does to 1.00.
double RoundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale; // the default rounding mode: halves to even
}

QString FixedTwoDecimals(double value)
{
    return FixedPrecisionText(value, 7, 2, ProgramDecimalSeparator());
}

QString GeneralNumberText(double value)
{
    return GeneralFloatText(value, ProgramDecimalSeparator());
}

// ---- hanger mark list

THangerMarkList BuildHangerMarkList(db::Connection &project, std::span<const qint64> keys,
                                    const THangerListOptions &options)
{
    // The sums accumulate while the rows are read, so one pass over the query gives both the rows
    // and the totals.
    THangerMarkList list;
    const TKeyCondition drawings(QStringLiteral("K.K_F_NR_AUS"), keys);
    // The stored weights are in kg; the factor turns them into pounds inside the query, so 100 kg
    // come back as about 220.46.
    const double weightFactor = options.metric ? 1.0 : 1.0 / 0.4536;
    // Placeholders are filled by position: weight factor, rate and weight factor in the select
    // list come before the key values of the WHERE clause. The casts in the statement give these
    // parameters a type. GROUP BY and ORDER BY also refer to column positions, so inserting a
    // column among the first twelve changes both.
    QVariantList values{weightFactor, options.rate, weightFactor};
    values += drawings.Values;
    // Parts only (extra items do not count); a drawing without parts has no
    // row. One row per drawing, by user and running number.
    QSqlQuery query = project.exec(
        QStringLiteral("SELECT K.K_LFD_NR, K.K_NR, K.K_NR_ANL, K.K_KDN_ZNR, K.K_DAT_BEARB, K.K_POS_NR, K.K_REVIS, "
                       "K.K_KDN_REVIS, K.K_BEARB, K.K_CALC_NR, K.K_ABHG_ANZ, K.K_F_NR_AUS, "
                       "SUM(((KB.KB_ANZ) * KB.KB_GEW) * CAST(? AS DOUBLE PRECISION)), "
                       "SUM(((KB.KB_ANZ * K.K_ABHG_ANZ) * KB.KB_PRS) * CAST(? AS DOUBLE PRECISION)), "
                       "SUM(((KB.KB_ANZ * K.K_ABHG_ANZ) * KB.KB_GEW) * CAST(? AS DOUBLE PRECISION)), "
                       "MIN(KB.KB_PRS) "
                       "FROM KONSTR10 K INNER JOIN KONBTL10 KB ON K.K_F_NR_AUS = KB.KB_F_NR_AUS "
                       "WHERE %1 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 ORDER BY 2, 1")
            .arg(drawings.Sql),
        values);
    while (query.next()) {
        const qint64 key = query.value(11).toLongLong();
        // Skipped before the totals are touched, so an unwanted row does not count in them.
        if (!drawings.Wanted(key))
            continue;
        THangerMarkRow row;
        row.K_LFD_NR = query.value(0).toInt();
        row.K_NR = query.value(1).toInt();
        row.K_NR_ANL = HangerText(query.value(2));
        row.K_KDN_ZNR = HangerText(query.value(3));
        row.K_DAT_BEARB = query.value(4).toDate();
        row.K_POS_NR = HangerText(query.value(5));
        row.K_REVIS = query.value(6).toInt();
        row.K_KDN_REVIS = HangerText(query.value(7));
        row.K_BEARB = HangerText(query.value(8));
        row.K_CALC_NR = HangerText(query.value(9));
        row.K_ABHG_ANZ = query.value(10).toInt();
        row.K_F_NR_AUS = key;
        // Weight of a single support, since this sum leaves out K_ABHG_ANZ; CALC_GEW_GES below
        // covers all identical supports. With 2 supports of 50 kg each, the two values are 50 and
        // 100.
        row.K_GEW_GES = query.value(12).toDouble();
        // The rate is already contained in this value through the query, so it must not be applied
        // again when the list is written.
        row.CALC_PRS_TGK = query.value(13).toDouble();
        row.CALC_GEW_GES = query.value(14).toDouble();
        // The lowest part price of the drawing, so one price of 0 shows here even if the other
        // parts have theirs.
        row.PRS_MIN = query.value(15).toDouble();
        // A single part without price turns the drawing's price into "a.A.".
        row.CALC_PRS_TGK_STR = row.Unpriced() ? options.notPriced : SummaryNumber(row.CALC_PRS_TGK);
        // The totals read the row before it is moved into the list. The sums run on past an
        // unpriced drawing; the flag decides later whether the price sum may be shown.
        list.priceSum += row.CALC_PRS_TGK;
        list.weightSum += row.CALC_GEW_GES;
        if (row.Unpriced())
            list.missingPrice = true;
        list.rows.push_back(std::move(row));
    }
    query.finish();
    // The not-priced word replaces the sum only when prices are wanted; otherwise the sum is given
    // as it is.
    list.priceText = options.prices && list.missingPrice ? options.notPriced + u'*' : SummaryNumber(list.priceSum);
    list.weightText = SummaryNumber(list.weightSum);
    return list;
}

// The fields have to follow the header order. Compared with the worksheet, the lines leave out the
// calculation point.
QStringList HangerMarkTextLines(const THangerMarkList &list, const THangerListOptions &options)
{
    QStringList header{LoadResString(texts::No),           LoadResString(texts::ZapraNo),
                       LoadResString(texts::Plant),        LoadResString(texts::RevisionWord),
                       LoadResString(texts::HangerMarkNo), LoadResString(texts::CustomerDrawingNoLong),
                       LoadResString(texts::Build),        LoadResString(texts::Quantity),
                       LoadResString(texts::ProjectManager), LoadResString(texts::Weight) + WeightUnit(options)};
    if (options.prices)
        header << LoadResString(texts::Price) + CurrencyUnit(options);
    QStringList lines{header.join(u';')};
    // The star is added here, since CALC_PRS_TGK_STR holds the bare word for an unpriced drawing.
    const QString unpriced = LoadResString(texts::NotPriced) + u'*';
    int number = 0;
    for (const THangerMarkRow &row : list.rows) {
        QStringList fields{QString::number(++number),
                           FormatDrawingNumber(row.K_NR, row.K_LFD_NR),
                           row.K_NR_ANL,
                           row.K_KDN_REVIS, // the revision the window and the workbook state
                           row.K_POS_NR,
                           row.K_KDN_ZNR,
                           FormatShortDate(row.K_DAT_BEARB),
                           QString::number(row.K_ABHG_ANZ),
                           row.K_BEARB,
                           GeneralNumberText(row.CALC_GEW_GES)};
        // Header and fields test the same option, so a line has ten fields without prices and
        // eleven with them, like the header.
        if (options.prices)
            fields << (row.Unpriced() ? unpriced : row.CALC_PRS_TGK_STR);
        lines << fields.join(u';');
    }
    return lines;
}

// Row 1 holds the title, row 2 the headers, and the drawings start in row 3. Row n+3 stays blank
// and the total follows in row n+4, the layout SumFormula is built for.
void FillHangerMarkWorkbook(excel::TWorkbook &book, const THangerMarkList &list, const THangerListOptions &options)
{
    const QString title = LoadResString(texts::HangerMarkListing);
    book.SetSheetName(title);
    book.SetText(1, 5, title);
    const QStringList headers{LoadResString(texts::No),
                              LoadResString(texts::ZapraNo),
                              LoadResString(texts::Plant),
                              LoadResString(texts::RevisionWord),
                              LoadResString(texts::HangerMarkNo),
                              LoadResString(texts::CalculationPoint),
                              LoadResString(texts::CustomerDrawingNoLong),
                              LoadResString(texts::Build),
                              LoadResString(texts::Quantity),
                              LoadResString(texts::ProjectManager),
                              LoadResString(texts::Weight) + WeightUnit(options)};
    // The eleven common headers fill columns 1 to 11, which makes 12 the fixed place of the price.
    for (int c = 0; c < headers.size(); ++c)
        book.SetText(2, c + 1, headers.at(c));
    if (options.prices)
        book.SetText(2, 12, LoadResString(texts::Price) + CurrencyUnit(options));
    const QString unpriced = LoadResString(texts::NotPriced) + u'*';
    const int n = int(list.rows.size());
    for (int i = 0; i < n; ++i) {
        const THangerMarkRow &row = list.rows[size_t(i)];
        const int r = i + 3;
        book.SetNumber(r, 1, i + 1);
        book.SetText(r, 2, FormatDrawingNumber(row.K_NR, row.K_LFD_NR));
        book.SetText(r, 3, row.K_NR_ANL);
        book.SetText(r, 4, row.K_KDN_REVIS);
        book.SetText(r, 5, row.K_POS_NR);
        book.SetText(r, 6, row.K_CALC_NR);
        book.SetText(r, 7, row.K_KDN_ZNR);
        book.SetText(r, 8, FormatShortDate(row.K_DAT_BEARB));
        book.SetNumber(r, 9, row.K_ABHG_ANZ);
        book.SetText(r, 10, row.K_BEARB);
        // Quantities, weights and prices are written as numbers, because SUM in the total row
        // would pass over text.
        book.SetNumber(r, 11, row.CALC_GEW_GES);
        if (options.prices) {
            // The price text read back as a number: two decimals.
            if (row.Unpriced())
                book.SetText(r, 12, unpriced);
            else
                book.SetNumber(r, 12, RoundHalfEven(row.CALC_PRS_TGK, 2));
        }
    }
    const int totalRow = n + 4;
    book.SetText(totalRow, 9, LoadResString(texts::Total) + u':');
    book.SetFormulaR1C1(totalRow, 11, SumFormula(n));
    if (options.prices)
        PriceTotalCell(book, totalRow, 12, n, list.missingPrice, unpriced);
    book.AutoFitColumns();
}

// ---- hanger data list

bool IsHangerNumber(qint64 staNrn)
{
    // True for 1 to 29999999 and for 71000000 to 71999999; 0, negative numbers and 30000000 itself
    // are refused.
    return (staNrn > 0 && staNrn < HangerLow) || (staNrn >= HangerOtherFrom && staNrn < HangerOtherTo);
}

// Reads the stored K_ values and the catalogue's STA_ values and writes the CALC_ fields, so both
// groups must be filled before the call. The stored values stay unconverted, which allows a second
// call with other options. The unpriced text comes from the caller, as the lists use different
// words.
void ComputeHangerValues(THangerValues &row, const THangerListOptions &options, const QString &unpriced)
{
    row.CALC_ZNR = FormatDrawingNumber(row.K_NR, row.K_LFD_NR);
    row.CALC_BEZ.clear();
    if (!row.STA_KBEZ.trimmed().isEmpty()) {
        // The lookup throws for a type code that is not a number. Catching it here keeps one such
        // code from ending the whole list.
        try {
            row.CALC_BEZ = BtlKbezIdToName(row.STA_KBEZ);
        } catch (const std::exception &) {
            row.CALC_BEZ.clear(); // a type code without a name leaves the description empty
        }
    }
    // K_KALWAR_KZ decides which stored load becomes CALC_K_LAST; both unit systems below start
    // from this choice.
    const double load = row.K_KALWAR_KZ ? row.K_LAST_AUSG : row.K_LAST;
    if (options.metric) {
        row.CALC_FDR_RATE = RoundHalfEven(row.K_FDR_RATE, 2);
        row.CALC_WEG_X = RoundHalfEven(row.K_WEG_X, 2);
        row.CALC_WEG_Y = RoundHalfEven(row.K_WEG_Y, 2);
        row.CALC_WEG_Z = RoundHalfEven(row.K_WEG_Z, 2);
        row.CALC_BLOCKIER = RoundHalfEven(row.K_BLOCKIER, 2);
        row.CALC_K_LAST = RoundHalfEven(load, 2);
        row.CALC_LAST_BLOK = RoundHalfEven(row.K_LAST_BLOK, 2);
        row.CALC_GEW_GES = RoundHalfEven(row.K_GEW_GES, 2);
        row.CALC_ARBWEG = RoundHalfEven(row.K_ARBWEG, 2);
        row.CALC_GEW_EIGEN = RoundHalfEven(row.K_GEW_EIGEN, 1);
    } else {
        // mm to inches, kN to lbs, kg to lbs
        const auto inches = [](double mm) { return RoundHalfEven(mm / 25.4, 3); };
        const auto pounds = [](double kN) { return RoundHalfEven(kN * 1000.0 / 9.81 * 2.20462, 1); };
        // A rate of 10 becomes 57.081 and is shown as 57.1.
        row.CALC_FDR_RATE = RoundHalfEven(row.K_FDR_RATE * 5.7081, 1);
        row.CALC_WEG_X = inches(row.K_WEG_X);
        row.CALC_WEG_Y = inches(row.K_WEG_Y);
        row.CALC_WEG_Z = inches(row.K_WEG_Z);
        row.CALC_BLOCKIER = inches(row.K_BLOCKIER);
        row.CALC_ARBWEG = inches(row.K_ARBWEG);
        row.CALC_K_LAST = pounds(load);
        row.CALC_LAST_BLOK = pounds(row.K_LAST_BLOK);
        row.CALC_GEW_GES = RoundHalfEven(row.K_GEW_GES / 0.4536, 2);
        row.CALC_GEW_EIGEN = RoundHalfEven(row.K_GEW_EIGEN / 0.4536, 1);
    }
    // Built after the unit branch because it needs the converted and rounded weight.
    row.CALC_GEW_GES_STR = row.WeightUnknown() ? unpriced : FixedTwoDecimals(row.CALC_GEW_GES);
    // Prices do not depend on the unit system; the exchange rate is applied once, here, and the
    // result is rounded to two decimals.
    row.CALC_PRS_GES = RoundHalfEven(row.K_PRS_GES * options.rate, 2);
    // A drawing with a part on request has no price of its own; one without
    // parts costs nothing.
    row.CALC_PRS_GES_STR = row.Priced() ? FixedTwoDecimals(row.CALC_PRS_GES) : unpriced;
    // The order number of the catalogue the support was designed with, the
    // variant for increased requirements where the support has them.
    if (row.K_KATA_KZ)
        row.CALC_TYP_NR = row.K_KERNTECH ? row.STA_L_NR_K_I : row.STA_L_NR_I;
    else
        row.CALC_TYP_NR = row.K_KERNTECH ? row.STA_L_NR_K : row.STA_L_NR;
}

QHash<qint64, THangerCatalogueRow> ReadHangerCatalogueRows(db::Connection &system, const std::vector<qint64> &numbers)
{
    // Works on a copy, so the caller's numbers keep their order. Sorting brings equal numbers
    // together, as std::unique removes only neighbours; drawings with the same hanger thus share
    // one lookup.
    std::vector<qint64> distinct = numbers;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    QHash<qint64, THangerCatalogueRow> rows;
    ForEachKeyGroup(system,
                    QStringLiteral("SELECT STA_NRN, STA_L_NR, STA_L_NR_K, STA_KBEZ, STA_L_NR_I, STA_L_NR_K_I FROM PGSTAT "
                                   "WHERE STA_NRN IN (%1)"),
                    distinct, [&](QSqlQuery &query) {
                        while (query.next()) {
                            // The number is read as a double and rounded to the nearest integer,
                            // so a value delivered slightly below a whole number is not cut to the
                            // one before it.
                            const qint64 number = qint64(std::llround(query.value(0).toDouble()));
                            // The first catalogue row of a number is kept. Numbers without a row
                            // are simply absent from the result, and the callers leave the
                            // catalogue fields empty for them.
                            if (rows.contains(number))
                                continue;
                            rows.insert(number, THangerCatalogueRow{HangerText(query.value(1)).trimmed(),
                                                                    HangerText(query.value(2)).trimmed(),
                                                                    HangerText(query.value(3)).trimmed(),
                                                                    HangerText(query.value(4)).trimmed(),
                                                                    HangerText(query.value(5)).trimmed()});
                        }
                    });
    return rows;
}

THangerDataList BuildHangerDataList(db::Connection &project, db::Connection &system, std::span<const qint64> keys,
                                    const THangerListOptions &options)
{
    THangerDataList list;
    // The query below adds weight, price and the count of unpriced parts at positions 25, 26 and
    // 27. The extended transfer has price and weight the other way round at 25 and 26, so the
    // reading code cannot be copied from one to the other.
    const TKeyCondition drawings(QStringLiteral("K.K_F_NR_AUS"), keys);
    // One row per drawing with a hanger: the hanger part's quantity and the
    // weight and price of all parts of all identical supports.
    QSqlQuery query = project.exec(
        QStringLiteral(
            "SELECT %2, "
            "(SELECT SUM((P.KB_ANZ * K.K_ABHG_ANZ) * P.KB_GEW) FROM KONBTL10 P WHERE P.KB_F_NR_AUS = K.K_F_NR_AUS), "
            "(SELECT SUM((P.KB_ANZ * K.K_ABHG_ANZ) * P.KB_PRS) FROM KONBTL10 P WHERE P.KB_F_NR_AUS = K.K_F_NR_AUS), "
            "(SELECT COUNT(*) FROM KONBTL10 P WHERE P.KB_F_NR_AUS = K.K_F_NR_AUS AND (P.KB_PRS IS NULL OR P.KB_PRS = 0)) "
            "FROM KONSTR10 K WHERE %1 AND ((K.K_STA_NRN > 0 AND K.K_STA_NRN < 30000000) OR "
            "(K.K_STA_NRN >= 71000000 AND K.K_STA_NRN < 72000000)) ORDER BY K.K_NR, K.K_LFD_NR")
            .arg(drawings.Sql, HangerValueColumns()),
        drawings.Values);
    std::vector<qint64> numbers;
    while (query.next()) {
        const qint64 key = query.value(0).toLongLong();
        if (!drawings.Wanted(key))
            continue;
        THangerValues row;
        ReadHangerValues(query, row);
        row.HasParts = !query.value(25).isNull();
        row.K_GEW_GES = query.value(25).toDouble();
        row.K_PRS_GES = query.value(26).toDouble();
        // One part with a NULL or zero price is enough to set this, however many others are
        // priced.
        row.PriceOnRequest = query.value(27).toLongLong() > 0;
        numbers.push_back(row.K_STA_NRN);
        list.rows.push_back(std::move(row));
    }
    query.finish();
    const QHash<qint64, THangerCatalogueRow> catalogue = ReadHangerCatalogueRows(system, numbers);
    const QString unpriced = options.notPriced + u'*';
    double weight = 0.0;
    double price = 0.0;
    for (THangerValues &row : list.rows) {
        // The catalogue values are copied in before ComputeHangerValues, which needs them for the
        // type number and the description. A missing entry leaves both empty.
        const auto found = catalogue.constFind(row.K_STA_NRN);
        if (found != catalogue.cend()) {
            row.STA_L_NR = found->STA_L_NR;
            row.STA_L_NR_K = found->STA_L_NR_K;
            row.STA_KBEZ = found->STA_KBEZ;
            row.STA_L_NR_I = found->STA_L_NR_I;
            row.STA_L_NR_K_I = found->STA_L_NR_K_I;
        }
        ComputeHangerValues(row, options, unpriced);
        if (row.WeightUnknown())
            list.WeightIsNull = true;
        if (!row.Priced())
            list.PriceIsNull = true;
        // The totals add the drawings' weights and prices as their rows
        // state them (rounded once), as the workbook's sums do.
        weight += row.CALC_GEW_GES;
        price += row.CALC_PRS_GES;
    }
    list.GESAMT_GEW = weight;
    list.GESAMT_PRS = price;
    // One row without a known weight or price turns the respective total text into the unpriced
    // word, while GESAMT_GEW and GESAMT_PRS still hold the plain sums.
    list.weightText = list.WeightIsNull ? unpriced : FixedTwoDecimals(list.GESAMT_GEW);
    list.priceText = list.PriceIsNull ? unpriced : FixedTwoDecimals(list.GESAMT_PRS);
    return list;
}

// The hanger count stands in front of the description here, as in "(2x)", whereas the worksheet
// puts it behind the type number. The worksheet also has the calculation point, which these lines
// lack.
QStringList HangerDataTextLines(const THangerDataList &list, const THangerListOptions &options)
{
    QStringList header{LoadResString(texts::ZapraNo),     LoadResString(texts::RevisionWord),
                       LoadResString(texts::HangerMarkNoShort), LoadResString(texts::Type),
                       LoadResString(texts::Description), LoadResString(texts::SpringRate),
                       LoadResString(texts::TravelH),     LoadResString(texts::TravelL),
                       LoadResString(texts::TravelV),     LoadResString(texts::Blocking),
                       LoadResString(texts::LoadDifference), LoadResString(texts::TotalTravel),
                       LoadResString(texts::LoadHot),     LoadResString(texts::LoadBlocked),
                       LoadResString(texts::Qty),         LoadResString(texts::WeightTotal) + WeightUnit(options)};
    if (options.prices)
        header << LoadResString(texts::PriceTotal) + CurrencyUnit(options);
    QStringList lines{header.join(u';')};
    const QString unpriced = LoadResString(texts::NotPriced) + u'*';
    for (const THangerValues &row : list.rows) {
        QStringList fields{row.CALC_ZNR,
                           row.K_KDN_REVIS,
                           row.K_POS_NR,
                           row.CALC_TYP_NR,
                           QStringLiteral("(%1x)").arg(row.K_HAENGER_ANZ) + row.CALC_BEZ,
                           GeneralNumberText(row.CALC_FDR_RATE),
                           GeneralNumberText(row.CALC_WEG_X),
                           GeneralNumberText(row.CALC_WEG_Y),
                           GeneralNumberText(row.CALC_WEG_Z),
                           GeneralNumberText(row.CALC_BLOCKIER),
                           QString::number(row.K_FDIFF_EFF),
                           GeneralNumberText(row.CALC_ARBWEG),
                           GeneralNumberText(row.CALC_K_LAST),
                           GeneralNumberText(row.CALC_LAST_BLOK),
                           QString::number(row.K_ABHG_ANZ),
                           GeneralNumberText(row.CALC_GEW_GES)};
        // The price field is added under the same option as its header, which keeps the number of
        // fields equal to that of the header line.
        if (options.prices)
            fields << (row.Priced() ? row.CALC_PRS_GES_STR : unpriced);
        lines << fields.join(u';');
    }
    return lines;
}

void FillHangerDataWorkbook(excel::TWorkbook &book, const THangerDataList &list, const THangerListOptions &options)
{
    const QString title = LoadResString(texts::HangerDataListing);
    book.SetSheetName(title);
    book.SetText(1, 6, title);
    const QStringList headers{LoadResString(texts::ZapraNo),     LoadResString(texts::RevisionWord),
                              LoadResString(texts::HangerMarkNoShort), LoadResString(texts::CalculationPoint),
                              LoadResString(texts::Type),        LoadResString(texts::Description),
                              LoadResString(texts::SpringRate),  LoadResString(texts::TravelH),
                              LoadResString(texts::TravelL),     LoadResString(texts::TravelV),
                              LoadResString(texts::Blocking),    LoadResString(texts::LoadDifference),
                              LoadResString(texts::TotalTravel), LoadResString(texts::LoadHot),
                              LoadResString(texts::LoadBlocked), LoadResString(texts::Qty),
                              LoadResString(texts::WeightTotal) + WeightUnit(options)};
    // The 17 common headers leave column 18 for the price.
    for (int c = 0; c < headers.size(); ++c)
        book.SetText(2, c + 1, headers.at(c));
    if (options.prices)
        book.SetText(2, 18, LoadResString(texts::PriceTotal) + CurrencyUnit(options));
    const QString unpriced = LoadResString(texts::NotPriced) + u'*';
    const int n = int(list.rows.size());
    for (int i = 0; i < n; ++i) {
        const THangerValues &row = list.rows[size_t(i)];
        const int r = i + 3;
        book.SetText(r, 1, row.CALC_ZNR);
        book.SetText(r, 2, row.K_KDN_REVIS);
        book.SetText(r, 3, row.K_POS_NR);
        book.SetText(r, 4, row.K_CALC_NR);
        book.SetText(r, 5, row.CALC_TYP_NR + QStringLiteral(" (%1x)").arg(row.K_HAENGER_ANZ));
        book.SetText(r, 6, row.CALC_BEZ);
        // These eleven values go to columns 7 to 17 in this order, which has to match the headers
        // from the spring rate to the total weight.
        const double numbers[] = {row.CALC_FDR_RATE, row.CALC_WEG_X,   row.CALC_WEG_Y,  row.CALC_WEG_Z,
                                  row.CALC_BLOCKIER, double(row.K_FDIFF_EFF), row.CALC_ARBWEG, row.CALC_K_LAST,
                                  row.CALC_LAST_BLOK, double(row.K_ABHG_ANZ), row.CALC_GEW_GES};
        int c = 7;
        for (double value : numbers)
            book.SetNumber(r, c++, value);
        if (options.prices) {
            if (row.Priced())
                book.SetNumber(r, 18, row.CALC_PRS_GES);
            else
                book.SetText(r, 18, unpriced);
        }
    }
    // The data ends in row n+2; the row left free after it is what SumFormula expects. The price
    // total follows the flag set while the list was built.
    const int totalRow = n + 4;
    book.SetText(totalRow, 14, LoadResString(texts::Total) + u':');
    book.SetFormulaR1C1(totalRow, 17, SumFormula(n));
    if (options.prices)
        PriceTotalCell(book, totalRow, 18, n, list.PriceIsNull, unpriced);
    book.AutoFitColumns();
}

} // namespace zapra::lists
