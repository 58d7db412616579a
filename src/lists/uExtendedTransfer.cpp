/*
 * Reads the chosen drawings with their sums and writes them as a wide worksheet, one row per
 * drawing. BuildExtendedRows queries the project database first, then fetches catalogue and
 * configuration data from the system database for the numbers it found, and finally lets
 * ComputeHangerValues derive the shown values. ExtendedCells turns such a row into cells whose
 * order must match the Headers table, and FillExtendedWorkbook places headers, cells and the total
 * row. The positions in the SELECT, the header table and the cell list are tied together by
 * number, so a new column has to be entered in each of them.
 */
#include "lists/uExtendedTransfer.h"

#include "common/FormatSettings.h"
#include "lists/uKeyLists.h"
#include "lists/uSummaryOfPartsList.h"
#include "platform/db/Connection.h"
#include "platform/excel/Workbook.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace zapra::lists {

namespace {

QString TransferText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Rounds an amount to two decimals with ties to even, the same rule the hanger lists use.
double TransferCents(double value)
{
    return RoundHalfEven(value, 2);
}

/// A header: its word (print language) and what follows it.
struct THeader
{
    TResStringRec word;
    const char *suffix;
};

// clang-format off
const THeader Headers[] = {
    {{64701, "ZAPRA drawing No."}, ""}, {{64702, "Revision"}, ""}, {{64703, "Hanger mark"}, ""},
    {{64704, "Calculation point"}, ""}, {{64705, "Cust DWG No"}, ""},
    {{64706, "Axis 1"}, ""}, {{64707, "Axis 2"}, ""}, {{64708, "Axis 3"}, ""}, {{64709, "Axis 4"}, ""},
    {{64710, "Config No"}, ""},
    {{64711, "DIM 1"}, ""}, {{64712, "DIM 2"}, ""}, {{64713, "DIM 3"}, ""}, {{64714, "DIM 4"}, ""},
    {{64715, "Headroom dimension"}, " A"}, {{64715, "Headroom dimension"}, " B"},
    {{64715, "Headroom dimension"}, " C"}, {{64715, "Headroom dimension"}, " D"},
    {{64719, "H\u00f6hen Kote"}, " 1 L"}, {{64719, "H\u00f6hen Kote"}, " 2 R"}, {{64719, "H\u00f6hen Kote"}, " 3"},
    {{64719, "H\u00f6hen Kote"}, " 4"}, {{64719, "H\u00f6hen Kote"}, " 5"},
    {{64724, "Hydro Load"}, ""}, {{64725, "Insulation"}, ""}, {{64726, "Pipe diameter"}, ""},
    {{64727, "Rot Z Turn"}, ""}, {{64728, "Temperature"}, ""}, {{64729, "Connection part"}, ""},
    {{64730, "Width"}, ""}, {{64731, "X Coor"}, ""}, {{64732, "Y Coor"}, ""}, {{64733, "Z Coor"}, ""},
    {{64734, "Coordinates Axes"}, " V"}, {{64734, "Coordinates Axes"}, " H"}, {{64734, "Coordinates Axes"}, " L"},
    {{64737, "Additional information"}, " 1"}, {{64737, "Additional information"}, " 2"},
    {{64737, "Additional information"}, " 3"},
    {{64740, "QTY"}, ""}, {{64741, "Botton_Con"}, ""}, {{64742, "V_Cl_Type"}, ""}, {{64743, "HG VGB"}, ""},
    {{64744, "Typ"}, ""}, {{64745, "Description"}, ""}, {{64746, "Spring rate"}, ""}, {{64747, "Tara"}, ""},
    {{64748, "Travel-horizontal"}, ""}, {{64748, "Travel-horizontal"}, ""}, {{64750, "Travel-vertical"}, ""},
    {{64751, "BLCK"}, ""}, {{64752, "Tot Tvl"}, ""}, {{64753, "Load"}, ""}, {{64754, "F(H)"}, ""},
    {{64755, "F(K)"}, ""}, {{64756, "d F"}, ""}, {{64757, "Laod (H)"}, ""}, {{64758, "Load (HZ)"}, ""},
    {{64759, "Load (HS)"}, ""}, {{64760, "Positive movement"}, ""}, {{64761, "Negative movement"}, ""},
    {{64762, "Quantity"}, ""}, {{64763, "Weight/total"}, ""}, {{64764, "Price/total"}, ""},
};
// clang-format on
static_assert(std::size(Headers) == 64);

/// A number in general format with 7 significant digits, as text.
QString SevenDigits(double value)
{
    // QString::number writes a point whatever the locale, so the program's separator can be put in
    // afterwards by a plain replacement.
    QString text = QString::number(value, 'g', 7);
    // The exponent is rebuilt through an int to drop its plus sign and leading zero; a negative
    // one keeps its sign, so 0.00001234 goes from "1.234e-05" to "1.234E-5".
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // "1.234568e+07" -> "1.234568E7"
        const int exponent = text.mid(e + 1).toInt();
        text = text.left(e) + u'E' + QString::number(exponent);
    }
    const QChar separator = ProgramDecimalSeparator();
    if (separator != u'.')
        text.replace(u'.', separator);
    return text;
}

} // namespace

// Replaces just the first digit and keeps the rest: 305 becomes "Y05", while 412 stays "412".
// ExtendedCells relies on the leading "Y" to choose which load and travel columns it fills.
QString ConfigurationText(int configuration)
{
    QString text = QString::number(configuration);
    if (text.isEmpty())
        return text;
    switch (text.at(0).unicode()) {
    case u'1': text[0] = u'S'; break;
    case u'2': text[0] = u'C'; break;
    case u'3': text[0] = u'Y'; break;
    default: break;
    }
    return text;
}

std::vector<TExtendedRow> BuildExtendedRows(db::Connection &project, db::Connection &system,
                                            std::span<const qint64> keys, const THangerListOptions &options)
{
    // The condition delivers SQL text and bound values together; both go into the same statement
    // below, followed by the Wanted check on the rows that come back.
    const TKeyCondition drawings(QStringLiteral("K.K_F_NR_AUS"), keys);
    // Every chosen drawing once, with the sums of its parts and extra items
    // (as the drawing totals compute them) and its hanger part's quantity.
    const auto sums = [](const char *table, const char *prefix) {
        // The prefix names the columns of either table, so one pattern serves parts (KB) and extra
        // items (KE). It yields three columns in the order price, weight, number of entries
        // without a price. Subqueries are used instead of joins because joining both tables at
        // once would multiply their rows and inflate the sums.
        const QString t = QString::fromLatin1(table), p = QString::fromLatin1(prefix);
        return QStringLiteral("(SELECT SUM((X.%2_ANZ * K.K_ABHG_ANZ) * X.%2_PRS) FROM %1 X WHERE X.%2_F_NR_AUS = K.K_F_NR_AUS), "
                              "(SELECT SUM((X.%2_ANZ * K.K_ABHG_ANZ) * X.%2_GEW) FROM %1 X WHERE X.%2_F_NR_AUS = K.K_F_NR_AUS), "
                              "(SELECT COUNT(*) FROM %1 X WHERE X.%2_F_NR_AUS = K.K_F_NR_AUS AND (X.%2_PRS IS NULL OR X.%2_PRS = 0))")
            .arg(t, p);
    };
    // The select list starts with the 25 columns of HangerValueColumns (0 to 24), then three for
    // parts (25 to 27) and three for extra items (28 to 30); the drawing's own columns begin at
    // 31. The reads below go by these positions, so a column put in between shifts everything
    // after it.
    QSqlQuery query = project.exec(
        QStringLiteral(
            "SELECT %4, %2, %3, "
            "K.K_REVIS, K.K_KDN_ZNR, K.K_ORT_1, K.K_ORT_2, K.K_ORT_3, K.K_ORT_4, K.K_A_NR, "
            "K.K_HM_D_1, K.K_HM_D_2, K.K_HM_D_3, K.K_HM_D_4, K.K_OMASS_1, K.K_OMASS_2, K.K_OMASS_3, K.K_OMASS_4, "
            "K.K_HM_Q_1, K.K_HM_Q_2, K.K_HM_Q_3, K.K_HM_Q_4, K.K_HM_Q_5, K.K_HYDRO_LAST, K.K_DAEMMST, K.K_RDM, "
            "K.K_DREH_Z, K.K_TEM, K.K_AN_GEB, K.K_BREITE, K.K_KOOR_X, K.K_KOOR_Y, K.K_KOOR_Z, K.K_KRZ_BEZ_V, "
            "K.K_KRZ_BEZ_H, K.K_KRZ_BEZ_L, K.K_INFO1, K.K_INFO2, K.K_INFO3, K.K_RSRL_OHNE_NR, K.K_RSRL_OHNE, "
            "K.K_KNAG_KZ, K.K_VGB_KZ, K.K_LAST_DYN_2, K.K_LAST_DYN_3 "
            "FROM KONSTR10 K WHERE %1 ORDER BY K.K_NR, K.K_LFD_NR")
            .arg(drawings.Sql, sums("KONBTL10", "KB"), sums("KONETR10", "KE"), HangerValueColumns()),
        drawings.Values);
    std::vector<TExtendedRow> rows;
    std::vector<qint64> hangers;
    std::vector<qint64> configurations;
    while (query.next()) {
        const qint64 key = query.value(0).toLongLong();
        // A row that is not wanted is dropped here, before its hanger and configuration numbers
        // are noted for the later lookups.
        if (!drawings.Wanted(key))
            continue;
        TExtendedRow row;
        ReadHangerValues(query, row);
        // Only a part priced on request puts the drawing's price on request:
        // an extra item's 0 is the price the user gave it.
        const bool missingPrice = query.value(27).toLongLong() > 0;
        row.PriceOnRequest = missingPrice;
        // SUM gives NULL when the drawing has no part rows, which tells a drawing without parts
        // from one whose parts weigh 0.
        row.HasParts = !query.value(26).isNull();
        // Parts and extra items are rounded on their own and then added: 10.004 and 5.004 give
        // 10.00 + 5.00 = 15.00, where rounding the plain sum would give 15.01. A NULL sum reads as
        // 0, so a missing group adds nothing.
        row.K_PRS_GES = missingPrice ? 0.0 : TransferCents(TransferCents(query.value(25).toDouble()) + TransferCents(query.value(28).toDouble()));
        row.K_GEW_GES = TransferCents(TransferCents(query.value(26).toDouble()) + TransferCents(query.value(29).toDouble()));
        // From here the counter follows the select list. The array loops take as many columns as
        // their arrays have elements: four axes, four dimensions, four headrooms and five
        // elevations.
        int c = 31;
        row.K_REVIS = query.value(c++).toInt();
        row.K_KDN_ZNR = TransferText(query.value(c++));
        for (QString &axis : row.K_ORT)
            axis = TransferText(query.value(c++));
        row.K_A_NR = query.value(c++).toInt();
        for (double &d : row.K_HM_D)
            d = query.value(c++).toDouble();
        for (QString &headroom : row.K_OMASS)
            headroom = TransferText(query.value(c++));
        for (double &q : row.K_HM_Q)
            q = query.value(c++).toDouble();
        row.K_HYDRO_LAST = query.value(c++).toDouble();
        row.K_DAEMMST = query.value(c++).toDouble();
        row.K_RDM = query.value(c++).toDouble();
        row.K_DREH_Z = query.value(c++).toDouble();
        row.K_TEM = query.value(c++).toDouble();
        row.K_AN_GEB = query.value(c++).toInt();
        row.K_BREITE = query.value(c++).toDouble();
        row.K_KOOR_X = query.value(c++).toDouble();
        row.K_KOOR_Y = query.value(c++).toDouble();
        row.K_KOOR_Z = query.value(c++).toDouble();
        row.K_KRZ_BEZ_V = TransferText(query.value(c++));
        row.K_KRZ_BEZ_H = TransferText(query.value(c++));
        row.K_KRZ_BEZ_L = TransferText(query.value(c++));
        row.K_INFO1 = TransferText(query.value(c++));
        row.K_INFO2 = TransferText(query.value(c++));
        row.K_INFO3 = TransferText(query.value(c++));
        row.K_RSRL_OHNE_NR = query.value(c++).toInt();
        row.K_RSRL_OHNE = query.value(c++).toInt() != 0;
        row.K_KNAG_KZ = query.value(c++).toInt() != 0;
        row.K_VGB_KZ = query.value(c++).toInt() != 0;
        row.K_LAST_DYN_2 = query.value(c++).toDouble();
        row.K_LAST_DYN_3 = query.value(c++).toDouble();
        // The numbers are noted before the row is moved away. Duplicates are harmless, as
        // ReadHangerCatalogueRows reduces the hangers itself and the configurations are reduced
        // below.
        hangers.push_back(row.K_STA_NRN);
        configurations.push_back(row.K_A_NR);
        rows.push_back(std::move(row));
    }
    query.finish();

    const QHash<qint64, THangerCatalogueRow> catalogue = ReadHangerCatalogueRows(system, hangers);
    // std::unique drops neighbouring duplicates only, hence the sort first.
    std::sort(configurations.begin(), configurations.end());
    configurations.erase(std::unique(configurations.begin(), configurations.end()), configurations.end());
    QHash<int, bool> horizontal;
    // The first row of a configuration number counts and later ones are ignored. A NULL in
    // HORIZONTAL reads as 0 and is kept as false, which differs from a number without a row: that
    // one leaves the drawing's HORIZONTAL unset.
    ForEachKeyGroup(system, QStringLiteral("SELECT A_NR, HORIZONTAL FROM ABHGNR WHERE A_NR IN (%1)"), configurations,
                    [&](QSqlQuery &q) {
                        while (q.next())
                            if (!horizontal.contains(q.value(0).toInt()))
                                horizontal.insert(q.value(0).toInt(), q.value(1).toInt() != 0);
                    });
    // This transfer marks missing prices with the on-request word, whereas the hanger data list
    // passes the not-priced word to the same computation.
    const QString onRequest = options.onRequest + u'*';
    for (TExtendedRow &row : rows) {
        // The catalogue fields have to be in the row before ComputeHangerValues runs, since it
        // takes the description and the order number from them. A hanger number without a
        // catalogue row leaves them empty.
        const auto found = catalogue.constFind(row.K_STA_NRN);
        if (found != catalogue.cend()) {
            row.STA_L_NR = found->STA_L_NR;
            row.STA_L_NR_K = found->STA_L_NR_K;
            row.STA_KBEZ = found->STA_KBEZ;
            row.STA_L_NR_I = found->STA_L_NR_I;
            row.STA_L_NR_K_I = found->STA_L_NR_K_I;
        }
        const auto h = horizontal.constFind(row.K_A_NR);
        if (h != horizontal.cend())
            row.HORIZONTAL = *h;
        ComputeHangerValues(row, options, onRequest);
    }
    return rows;
}

QStringList ExtendedHeaders(const THangerListOptions &options)
{
    QStringList headers;
    for (const THeader &header : Headers)
        headers << LoadResString(header.word) + QString::fromLatin1(header.suffix);
    // Zero-based positions of weight and price, which are columns 63 and 64 of the sheet. The
    // price header gets its currency first and is then removed when prices are off, so both
    // positions exist whenever they are touched.
    headers[62] += options.metric ? QStringLiteral(" [kg]") : QStringLiteral(" [lbs]");
    headers[63] += QStringLiteral(" [") + options.currency + u']';
    if (!options.prices)
        headers.removeLast();
    return headers;
}

std::vector<QVariant> ExtendedCells(const TExtendedRow &row, const THangerListOptions &options)
{
    // The kind of value decides how the cell is written: text and digits produce strings, value
    // produces a number, and empty keeps the column's place without content. Skipping a cell
    // instead of calling empty would move all later cells under the wrong header.
    std::vector<QVariant> cells;
    cells.reserve(64);
    const auto text = [&](const QString &s) { cells.emplace_back(s); };
    const auto digits = [&](double d) { cells.emplace_back(SevenDigits(d)); };
    const auto value = [&](double v) { cells.emplace_back(v); };
    const auto empty = [&] { cells.emplace_back(); };
    // Removes trailing spaces only; leading spaces and other white space stay.
    const auto trimmedRight = [](QString t) {
        while (!t.isEmpty() && t.back() == u' ')
            t.chop(1);
        return t;
    };
    text(row.CALC_ZNR);
    text(row.K_KDN_REVIS);
    text(row.K_POS_NR);
    text(row.K_CALC_NR);
    text(row.K_KDN_ZNR);
    for (const QString &axis : row.K_ORT)
        text(trimmedRight(axis));
    const QString configuration = ConfigurationText(row.K_A_NR);
    // Splits the load and travel columns into two groups. A configuration starting with "Y" fills
    // the later group (Laod (H) to Negative movement), the others fill the travel columns and
    // F(H), F(K) and d F; the group not used stays empty.
    const bool dynamic = configuration.startsWith(u'Y');
    text(configuration);
    for (double d : row.K_HM_D)
        digits(d);
    for (const QString &headroom : row.K_OMASS)
        text(headroom);
    for (double q : row.K_HM_Q)
        digits(q);
    // The hydro load: in kg under title-block units "B".
    digits(options.titleUnits == u'B' ? row.K_HYDRO_LAST * 1000.0 / 98100.0 : row.K_HYDRO_LAST);
    digits(row.K_DAEMMST);
    digits(row.K_RDM);
    digits(row.K_DREH_Z);
    digits(row.K_TEM);
    text(QString::number(row.K_AN_GEB));
    digits(row.K_BREITE);
    digits(row.K_KOOR_X);
    digits(row.K_KOOR_Y);
    digits(row.K_KOOR_Z);
    text(row.K_KRZ_BEZ_V);
    text(row.K_KRZ_BEZ_H);
    text(row.K_KRZ_BEZ_L);
    text(row.K_INFO1);
    text(row.K_INFO2);
    text(row.K_INFO3);
    // The number of supports appears here as text and again near the end of the row as a number.
    digits(row.K_ABHG_ANZ);
    text(row.K_RSRL_OHNE ? QString::number(row.K_RSRL_OHNE_NR) : QString());
    // Filled only if K_RSRL_OHNE is off and the configuration is known not to be horizontal. An
    // unset HORIZONTAL gives an empty cell, not "48".
    text(!row.K_RSRL_OHNE && row.HORIZONTAL.has_value() && !*row.HORIZONTAL
             ? (row.K_KNAG_KZ ? QStringLiteral("46") : QStringLiteral("48"))
             : QString());
    if (row.K_VGB_KZ) {
        // Joins the first two digits with the fifth to eighth, leaving out the third and fourth:
        // 71012345 becomes "712345".
        const QString number = QString::number(row.K_STA_NRN);
        text(number.mid(0, 2) + number.mid(4, 4));
    } else {
        text(QString());
    }
    text(row.CALC_TYP_NR.isEmpty() ? QString() : row.CALC_TYP_NR + QStringLiteral(" (%1x)").arg(row.K_HAENGER_ANZ));
    text(row.CALC_BEZ);
    value(row.CALC_FDR_RATE);
    value(row.CALC_GEW_EIGEN);
    for (double v : {row.CALC_WEG_X, row.CALC_WEG_Y, row.CALC_WEG_Z})
        dynamic ? empty() : value(v);
    value(row.CALC_BLOCKIER);
    value(row.CALC_ARBWEG);
    // The loads stand beside F(H) and F(K): in their unit, rounded as they are.
    const auto load = [&](double kN) {
        // Without metric units the load in kN becomes pounds: 10 kN is 10 * 1000 / 9.81 * 2.20462,
        // rounded to 2247.3. The formula matches the one in ComputeHangerValues and has to change
        // with it.
        return options.metric ? RoundHalfEven(kN, 2) : RoundHalfEven(kN * 1000.0 / 9.81 * 2.20462, 1);
    };
    // This column takes K_LAST as stored, while F(H) shows CALC_K_LAST, which comes from
    // K_LAST_AUSG when K_KALWAR_KZ is set; the two can therefore differ.
    value(load(row.K_LAST));
    for (double v : {row.CALC_K_LAST, row.CALC_LAST_BLOK, double(row.K_FDIFF_EFF)})
        dynamic ? empty() : value(v);
    // For the "Y" group the horizontal travels move to the movement columns at its end, and
    // CALC_WEG_Z is not shown.
    for (double v : {load(row.K_LAST), load(row.K_LAST_DYN_2), load(row.K_LAST_DYN_3), row.CALC_WEG_X, row.CALC_WEG_Y})
        dynamic ? value(v) : empty();
    value(row.K_ABHG_ANZ);
    value(row.CALC_GEW_GES);
    if (options.prices) {
        if (row.Priced())
            value(row.CALC_PRS_GES);
        else
            text(LoadResString(texts::OnRequest) + u'*');
    }
    return cells;
}

void FillExtendedWorkbook(excel::TWorkbook &book, const std::vector<TExtendedRow> &rows,
                          const THangerListOptions &options)
{
    book.SetSheetName(LoadResString(texts::HangerDataList));
    const QStringList headers = ExtendedHeaders(options);
    for (int c = 0; c < headers.size(); ++c)
        book.SetText(1, c + 1, headers.at(c));
    int r = 2;
    for (const TExtendedRow &row : rows) {
        int c = 1;
        for (const QVariant &cell : ExtendedCells(row, options)) {
            // Numbers formatted by SevenDigits arrive as strings and are stored as text. An
            // invalid value writes nothing, but the column still advances.
            if (cell.typeId() == QMetaType::QString)
                book.SetText(r, c, cell.toString());
            else if (cell.isValid())
                book.SetNumber(r, c, cell.toDouble());
            ++c;
        }
        ++r;
    }
    const int n = int(rows.size());
    const int totalRow = n + 3;
    // Relative to the total row n+3 the range runs from row 2 to row n+1. With five drawings the
    // total stands in row 8 and R[-6]C:R[-2]C covers rows 2 to 6. With none, the range touches the
    // header row, whose text SUM ignores, so the result is 0.
    const QString formula = QStringLiteral("=SUM(R[%1]C:R[-2]C)").arg(-(n + 1));
    book.SetText(totalRow, 61, LoadResString(texts::Total) + u':');
    book.SetFormulaR1C1(totalRow, 63, formula);
    if (options.prices) {
        const bool onRequest = std::any_of(rows.begin(), rows.end(), [](const TExtendedRow &row) { return !row.Priced(); });
        // PriceTotalCell builds the same relative range itself. It fits here because this sheet,
        // like the hanger lists, leaves one blank row between the data and the total.
        PriceTotalCell(book, totalRow, 64, n, onRequest, LoadResString(texts::OnRequest) + u'*');
    }
    book.AutoFitColumns();
}

} // namespace zapra::lists
