// The records of one drawing: a record per parts-list position (the rules
// by type-code range below, several of which can apply to one part), the
// combined record of a hanger-pair beam, the painting surcharges, and a
// record per extra item. The imperial builder writes inches, kips and
// pounds and differs in a number of rules.

#include "export/erp/ErpTransfer.h"

#include "common/CblTools.h"
#include "common/NumberText.h"
#include "common/diafeld.h"
#include "common/FormatSettings.h"
#include "data/catalogue/TXTTAB.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uSupportRecordStore.h"

#include <cmath>
#include <limits>
#include <optional>

namespace zapra::erp {

namespace {

// The conversions the receiving system has always been given: it checks
// its load classes against these numbers, not against the exact factors.
constexpr double InchMm = 25.4;
// Kilonewtons times this, divided by 1000, gives kips: 10 kN becomes 2.247284, which Kip writes as
// 2.2473. The exact factor would move the last decimals of the loads.
constexpr double KipPerKiloNewtonThousand = 224.7284; // lbf per kN (not 224.809)
constexpr double PoundsPerKilogram = 2.2;

/// No separator or line break inside a field.
QString CleanField(const QString &text)
{
    // Separators go first, then line breaks, tabs and NULs. Each of these becomes one character,
    // so the text keeps its length and a stray break cannot split a record in two.
    QString result = ReplaceSeparatorChars(text);
    for (QChar &c : result)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QChar(u'\0'))
            c = QLatin1Char(' ');
    return result;
}

/// Left-aligned, blank-padded and cut to the width.
QString Fit(const QString &text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString Decimal(qint64 value)
{
    return QString::number(value);
}

// The width is a minimum only: 12.5 with width 6 and one decimal gives two blanks and 12.5, while
// a longer number is written in full and never cut.
QString FixedPoint(double value, int width, int decimals)
{
    return FixedPointText(value, decimals).rightJustified(width, QLatin1Char(' '));
}

/// The general number text in the user's notation.
QString General(double value)
{
    return GeneralFloatText(value, ProgramDecimalSeparator());
}

/// Characters from..to (1-based) of a text, as far as it has them.
QString Chars(const QString &text, int from, int to)
{
    // Chars("ABCDEF", 3, 4) gives "CD". A text that ends early gives what it has, down to an empty
    // string, so callers need no length check.
    return text.mid(from - 1, to - from + 1);
}

QString Kip(double kiloNewton)
{
    return FixedPoint(kiloNewton * KipPerKiloNewtonThousand / 1000, 4, 4);
}

/// Delphi's fixed format with 4 significant digits and 3 decimals, in the
/// user's notation.
QString FourSignificantDigits(double value)
{
    // Zero has to leave here, because the logarithm below has no finite value for it.
    if (value == 0)
        return FixedPointText(0, 3, ProgramDecimalSeparator());
    // The number of digits before the decimal point decides how many decimals survive the
    // rounding. 39.37008 has magnitude 2, keeps 2 decimals, becomes 39.37 and is shown as 39.370.
    // From four digits upward the value is rounded to a whole number.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    const int decimals = std::max(0, 4 - magnitude);
    const double rounded = FixedPointText(value, decimals).toDouble();
    return FixedPointText(rounded, 3, ProgramDecimalSeparator());
}

/// The PGSTAT row of a type code, or none.
std::optional<int> StandardPartRow(std::int32_t typeCode, const QString &column, int &value)
{
    // Scans the catalogue from the top and takes the first row whose key equals the type code.
    // `value` is written only on a match, so a caller has to test the result before using it.
    const std::shared_ptr<const data::TCatalogueTable> table = data::CatalogueTable(QStringLiteral("PGSTAT"));
    const int key = table->Column(QStringLiteral("STA_NRN"));
    const int col = table->Column(column);
    for (int row = 0; row < table->RowCount(); ++row)
        if (table->AsFloat(row, key) == typeCode) {
            value = table->AsInteger(row, col);
            return row;
        }
    return std::nullopt;
}

QString SuffixOf(std::int32_t typeCode, const QString &column)
{
    int v = 0;
    if (!StandardPartRow(typeCode, column, v))
        return QString();
    // A single zero goes in front of numbers below 1000: 850 gives "-0850" and 1200 gives "-1200".
    // A type code without a row gives an empty suffix, which leaves the article number as it was.
    return (v < 1000 ? QStringLiteral("-0") : QStringLiteral("-")) + Decimal(v);
}

// One output record as text, before cleaning and padding. Fields that start as a blank are written
// as a blank when no rule sets them. The description, size and blocking texts may stay empty
// because RecordLine pads them to their width.
struct TRecord
{
    QString position;
    QString articleNo;
    QString quantity;
    QString description;
    QString sizeText;
    QString settingFlag = QStringLiteral(" ");
    QString load1 = QStringLiteral(" ");
    QString load2 = QStringLiteral(" ");
    QString travelPlus = QStringLiteral(" ");
    QString travelMinus = QStringLiteral(" ");
    QString blockingText;
    QString bracketFlag = QStringLiteral(" ");
};

// The number passes through a two-character buffer, so it has room for two digits only.
QString PositionText(std::int32_t position)
{
    TFixedChars<2> digits{};
    MoveInt2Chars(digits, position);
    return data::CharsText(digits);
}

// Joins the fields in the fixed order of the record. The first one combines the drawing's index in
// the run with the position, so position text 12 of the third drawing reads 3.12. Changing the
// order or leaving out a field shifts every later column.
QString RecordLine(const TRecord &r)
{
    const QChar s = FieldSeparator;
    const QString fields[] = {
        QString::number(ErpRun.DrawingIndex) + QLatin1Char('.') + r.position,
        CleanField(r.articleNo).left(255),
        CleanField(ErpDrawing.HangerMark),
        CleanField(r.quantity),
        Fit(CleanField(r.description), 32),
        Fit(CleanField(r.sizeText), 4),
        Fit(r.settingFlag, 1),
        CleanField(r.load1),
        CleanField(r.load2),
        CleanField(r.travelPlus),
        CleanField(r.travelMinus),
        Fit(CleanField(r.blockingText), 3),
        Fit(r.bracketFlag, 1),
        Fit(CleanField(data::CharsText(KFields.K_KDN_ZNR)), 25),
    };
    // Every field is followed by a separator, the last one included, and the record closes with a
    // carriage return of its own.
    QString line;
    for (const QString &field : fields)
        line += field + s;
    return line + QLatin1Char('\r');
}

// Uses position .00 rather than a parts-list position and names the article the paint belongs to.
// PaintedTypeRef must therefore already be set by an earlier rule when this is called.
QString SurchargeLine(const QString &article, const QString &quantity)
{
    const QChar s = FieldSeparator;
    QString line = QString::number(ErpRun.DrawingIndex) + QStringLiteral(".00") + s + CleanField(article) + s
                   + QLatin1Char(' ') + s + quantity + s + QStringLiteral(" f. Typ:") + CleanField(ErpDrawing.PaintedTypeRef)
                   + s;
    for (int i = 0; i < 10; ++i)
        line += QLatin1Char(' ') + QString(s);
    return line;
}

/// q x K_ABHG_ANZ must stay a 16-bit quantity.
std::int16_t Quantity(int count, int position, const char *what)
{
    // The product is formed as an int and checked before it is narrowed: 400 pieces for 100
    // hangers make 40000 and raise the error. The exception leaves the whole run before any file
    // is saved.
    const int q = count * KFields.K_ABHG_ANZ;
    if (q < std::numeric_limits<std::int16_t>::min() || q > std::numeric_limits<std::int16_t>::max())
        throw EErpTransferError(QStringLiteral("Drawing %1, %2 %3: the quantity %4 x %5 = %6 is outside -32768..32767")
                                    .arg(FormatDrawingNumber(KFields.K_NR, KFields.K_LFD_NR), QLatin1String(what))
                                    .arg(position)
                                    .arg(count)
                                    .arg(KFields.K_ABHG_ANZ)
                                    .arg(q)
                                    .toStdString());
    return static_cast<std::int16_t>(q);
}

/// The semicolon rule: a semicolon as the fourth character of the size
/// text becomes a blank.
QString SemicolonRule(const QString &text)
{
    // Padding to four characters first makes index 3 valid even for an empty text. "850;" becomes
    // "850 ", "1200;" is cut to "1200", and "85;" keeps its semicolon because that is the third
    // character.
    QString size = Fit(text, 4);
    if (size.at(3) == QLatin1Char(';'))
        size[3] = QLatin1Char(' ');
    return size;
}

// Builds the records of one drawing and is used once per drawing. It appends to the caller's lists
// and never clears them. Position, paint and bracket state live in the global ErpDrawing, and the
// totals of the run in ErpRun.
class TDrawingRecords
{
public:
    TDrawingRecords(QStringList &mainList, QStringList &surchargeList, bool imperial)
        : m_main(mainList), m_surcharge(surchargeList), m_imperial(imperial)
    {
    }

    // The caller must have set the support key and ErpRun.DrawingIndex. The part list and support
    // record are loaded first, since the mark and every rule read from them.
    void Run()
    {
        LoadPartList();
        ReadSupportRecord();
        // Bracket, paint and position state must not carry over from the previous drawing. ErpRun
        // is left alone here because its totals span all drawings.
        ErpDrawing = TErpDrawingState{};
        ErpDrawing.HangerMark = m_imperial ? QString(32, QLatin1Char(' ')) : data::CharsText(KFields.K_POS_NR);
        if (!m_imperial)
            ErpDrawing.HangerMark = ReplaceSeparatorChars(ErpDrawing.HangerMark);
        for (int p = 1; p <= TPartPositions<int>::Count; ++p) {
            // A single blank as type marks the end of the list; positions behind it are not looked
            // at, even if they are filled.
            if (PartList.KB_BTL[p] == QLatin1String(" "))
                break;
            Part(p);
        }
        // Extra items come after the parts and continue their position numbers.
        LoadExtraItems();
        for (int k = 1; k <= ExtraItemList.Count; ++k)
            ExtraItem(k);
    }

private:
    /// The addition text of the unit system.
    QString Addition(int p) const { return m_imperial ? PartList.KB_ZUS_I[p] : PartList.KB_ZUS[p]; }

    // The sign picks the column and the number is written without it. A travel of -12.7 mm in an
    // imperial record puts 0.5 into the minus column and leaves the plus column blank; zero counts
    // as plus. `millimetres` keeps the metric value in imperial records.
    void Travel(TRecord &r, bool millimetres) const
    {
        const double travel = KFields.K_WEG_EFF;
        const double shown = m_imperial && !millimetres ? std::fabs(travel) / InchMm : std::fabs(travel);
        if (travel < 0)
            r.travelMinus = FixedPoint(shown, 6, 1);
        else
            r.travelPlus = FixedPoint(shown, 6, 1);
    }

    QString Load(bool kip) const { return kip ? Kip(KFields.K_LAST_BLOK) : FixedPoint(KFields.K_LAST_BLOK, 6, 2); }

    // Moves on one number and gives it to the record. Part advances again at its end, so a part
    // met at 5 goes out as 6, the next one starts at 7, and 5 stays free.
    void PositionStep(TRecord &r)
    {
        ErpDrawing.PositionNo += 1;
        r.position = PositionText(ErpDrawing.PositionNo);
    }

    // PaintWeight and PaintedTypeRef describe the latest painted part only, while PaintingTotal
    // grows over the whole run. The article is taken as it stands at the call, so suffixes meant
    // for the reference have to be added before it.
    void Paint(const TRecord &r, int q, int p)
    {
        if (!KFields.K_ANSTR_KZ)
            return;
        ErpDrawing.PaintWeight = static_cast<float>(q * PartList.KB_GEW[p]);
        ErpDrawing.PaintedTypeRef = r.articleNo;
        ErpRun.PaintingTotal += ErpDrawing.PaintWeight;
        ErpDrawing.DrawingHasPainting = true;
        ErpRun.RunHasPainting = true;
    }

    /// The article with the standard part's width between characters 6 and 7.
    static QString WithWidthSuffix(const QString &article, std::int32_t t)
    {
        // With a width of 850, "ABCDEFGHI" becomes "ABCDEF-0850GHI". Characters after the ninth
        // are dropped.
        return Chars(article, 1, 6) + StandardPartWidthSuffix(t) + Chars(article, 7, 9);
    }

    // All rules work on the same record from top to bottom, so a later one overwrites what an
    // earlier one set and their order is part of the result. The record is appended at the end,
    // except for the counted items and article 963000.
    void Part(int p)
    {
        const std::int32_t t = PartList.KB_BTL_8[p];
        // `from` includes its lower bound and `above` does not: code 40000000 passes
        // from(40000000, ...) but fails above(40000000, ...). Swapping them changes the result for
        // codes exactly on a limit.
        const auto from = [t](std::int32_t lo, std::int32_t hi) { return t >= lo && t < hi; };
        const auto above = [t](std::int32_t lo, std::int32_t hi) { return t > lo && t < hi; };
        const bool imp = m_imperial;

        TRecord r;
        r.position = PositionText(ErpDrawing.PositionNo);
        r.articleNo = PartList.KB_BTL_ZUS[p];
        int q = Quantity(PartList.KB_ANZ[p], p, "position");
        r.quantity = Decimal(q);

        if (from(11000000, 11100000)) {
            Travel(r, false);
            r.blockingText = imp ? General(KFields.K_BLOCKIER / InchMm / 1000) : Decimal(KFields.K_BLOCKIER);
            r.load1 = Load(imp);
            r.settingFlag = QStringLiteral("1");
            // Only a 71xxxxxx part earlier in the same drawing's list sets this; one that follows
            // comes too late for the flag.
            if (ErpDrawing.BracketSeen)
                r.bracketFlag = QStringLiteral("A");
        }
        if (from(11400000, 20000000)) {
            Travel(r, false);
            if (!imp)
                r.blockingText = Decimal(KFields.K_BLOCKIER);
            r.load1 = Load(imp);
            r.settingFlag = QStringLiteral("1");
        }
        if (from(20000000, 20900000) || from(21000000, 29100000)) {
            Travel(r, false);
            r.load2 = Load(imp);
            r.settingFlag = QStringLiteral("1");
        }
        if (from(20900000, 21000000)) {
            if (imp)
                r.description = QStringLiteral("VL = ") + PartList.KB_ZUS_I[p];
            else
                r.sizeText = PartList.KB_ZUS[p];
        }
        if (!imp && from(29100000, 29120000)) {
            r.sizeText = PartList.KB_ZUS[p];
            r.articleNo = Chars(r.articleNo, 1, 6) + StandardPartXSuffix(t) + Chars(r.articleNo, 7, 9);
        }
        if (imp && from(29100000, 29200000))
            r.description = QStringLiteral("VE = ") + PartList.KB_ZUS_I[p];
        if (from(29200000, 29800000)) {
            // The imperial records take these in millimetres and kN too.
            Travel(r, true);
            r.load2 = Load(false);
            r.settingFlag = QStringLiteral("1");
        }
        if (!imp && from(30000000, 31000000))
            r.sizeText = StripParentheses(PartList.KB_ZUS[p]);
        if (!imp && from(35000000, 36000000)) {
            // If one of positions 2 to 5 has a type starting with 37, one piece per hanger is
            // taken off. With 2 pieces and 3 hangers the quantity drops from 6 to 3. The break
            // keeps a second match from reducing it again.
            for (int other = 2; other <= 5; ++other)
                if (PartList.KB_BTL[other].startsWith(QLatin1String("37"))) {
                    q -= KFields.K_ABHG_ANZ;
                    r.quantity = Decimal(q);
                    break;
                }
        }
        // Only a bare six-character article gets the length, for instance "-LG2000". This stands
        // ahead of the Paint call for the same range, so the paint reference includes it.
        if (above(36000000, 38000000) && r.articleNo.size() == 6)
            r.articleNo += QStringLiteral("-LG") + Decimal(KFields.K_LG_MAX);
        // For codes from 45000000 to below 49000000 the paint reference keeps the list's article,
        // because that rule rebuilds the article number further down. It also replaces the
        // description set here.
        if (above(40000000, 50000000)) {
            Paint(r, q, p);
            r.description = Addition(p);
        }
        if (above(36000000, 38000000)) {
            Paint(r, q, p);
            r.description = Addition(p);
        }
        if (from(42000000, 45000000))
            r.description = Addition(p);
        if (from(45000000, 49000000)) {
            const int width2 = PartList.KB_BREITE_2[p];
            // The article is composed anew from the type, the second width, an S when the list's
            // article contains one, and -HD when flagged. A width of 850 with both marks ends in
            // "-0850S-HD".
            r.articleNo = PartList.KB_BTL[p] + (width2 < 1000 ? QStringLiteral("-0") : QStringLiteral("-"))
                          + Decimal(width2) + (ContainsCapitalS(PartList.KB_BTL_ZUS[p]) ? QStringLiteral("S") : QString());
            if (PartList.KB_HD_KZ[p])
                r.articleNo += QStringLiteral("-HD");
            const int width = PartList.KB_BREITE[p];
            if (imp) {
                r.description = QStringLiteral("L = ") + FixedPoint(width / InchMm, 4, 2) + QLatin1Char(',')
                                + PartList.KB_ZUS_I[p];
                // A width of 1000 mm is 39.370 here, and the cut to four characters leaves 39.3,
                // while the description shows 39.37.
                r.sizeText = FourSignificantDigits(width / InchMm).left(4);
            } else {
                r.description = QStringLiteral("L = ") + Decimal(width) + QLatin1Char(',') + PartList.KB_ZUS[p];
                r.sizeText = Decimal(width);
            }
        }
        if (from(53000000, 54000000))
            r.sizeText = imp ? General(KFields.K_BREITE / InchMm) : General(KFields.K_BREITE);
        if (from(54000000, 56000000))
            r.sizeText = imp ? General(KFields.K_HOEHE_GES / InchMm) : Decimal(KFields.K_HOEHE_GES);
        if (from(58100000, 58700000)) {
            r.sizeText = Chars(PartList.KB_ZUS[p], 4, 6);
            // The remaining height after subtracting the E measure: 1500 less 1246 gives 254,
            // written as 254 or, in inches, as 10.
            const int rest = KFields.K_HOEHE_GES - KFields.K_GES_E_MASS;
            r.description = imp ? General(rest / InchMm) : Decimal(rest);
        }
        if (!imp && (above(66020000, 66025000) || above(67020000, 67025000)))
            r.sizeText = StripParentheses(PartList.KB_ZUS[p]);
        if (imp && above(66000000, 67100000))
            r.sizeText = StripParentheses(PartList.KB_ZUS_I[p]);
        if (above(76000000, 77000000))
            ArmRule(r, t, p);
        if (above(77000000, 78000000)) {
            r.sizeText = Chars(PartList.KB_ZUS[p], 3, 4);
            // The last position has no next one to name.
            r.description = p < TPartPositions<int>::Count
                                ? QStringLiteral("Anschlussgroesse: ") + PartList.KB_BTL_ZUS[p + 1]
                                : QString();
        }
        // An addition such as "A - 12" is reduced to "A12", so the hyphen put in here is the only
        // one between article and addition.
        if (above(78000000, 79000000))
            r.articleNo = r.articleNo + QLatin1Char('-') + StripBlanksAndHyphens(Addition(p));
        // Needs a painted part earlier in the list. The piece count gives way to that part's
        // weight, 10 kg being 22.00 in pounds, and the line goes to the surcharge list. The main
        // list receives the record as well unless its article is 963000.
        if (from(96300000, 96400000) && ErpDrawing.DrawingHasPainting) {
            const double weight = imp ? ErpDrawing.PaintWeight * PoundsPerKilogram : ErpDrawing.PaintWeight;
            r.quantity = FixedPoint(weight, 6, 2);
            m_surcharge.append(SurchargeLine(r.articleNo, r.quantity));
        }
        if ((!imp && from(79100000, 79500000)) || (imp && from(79200000, 79500000))) {
            r.articleNo = WithWidthSuffix(r.articleNo, t);
            if (imp)
                r.description = QStringLiteral("L = ") + PartList.KB_ZUS_I[p];
            r.sizeText = SemicolonRule(Addition(p));
        }
        if (from(79500000, 79600000)) {
            Travel(r, false);
            r.load1 = Load(imp);
            r.blockingText = imp ? General(KFields.K_BLOCKIER * KipPerKiloNewtonThousand / 1000)
                                 : Decimal(KFields.K_BLOCKIER);
            r.description = imp ? QStringLiteral("L = ") + PartList.KB_ZUS_I[p] : Decimal(KFields.K_Z_MASS);
            r.sizeText = SemicolonRule(Addition(p));
            // The reference for a later surcharge is put together from characters of the article.
            // "795412" gives 11, 54 and 15 in imperial and 11, 541 and 5 in metric, both times
            // "115415".
            ErpDrawing.PaintedTypeRef = imp ? QStringLiteral("11") + Chars(r.articleNo, 3, 4) + QStringLiteral("15")
                                            : QStringLiteral("11") + Chars(r.articleNo, 3, 5) + QStringLiteral("5");
            PositionStep(r);
            r.settingFlag = QStringLiteral("1");
        }
        if (from(79700000, 79800000)) {
            r.articleNo = WithWidthSuffix(r.articleNo, t);
            // Imperial records keep millimetres and kilonewtons in this range, the load with one
            // decimal instead of two.
            if (imp) {
                Travel(r, true);
                r.load2 = FixedPoint(KFields.K_LAST_BLOK, 6, 1);
                r.description = QStringLiteral("L = ") + PartList.KB_ZUS[p];
            } else {
                Travel(r, false);
                r.load2 = Load(false);
            }
            r.sizeText = SemicolonRule(PartList.KB_ZUS[p]);
            PaintedTypeRefByCharacter5(r);
            PositionStep(r);
            r.settingFlag = QStringLiteral("1");
        }
        if (from(79800000, 79900000)) {
            Travel(r, false);
            r.load2 = Load(imp);
            r.sizeText = SemicolonRule(Addition(p));
            if (imp) {
                r.description = QStringLiteral("L = ") + PartList.KB_ZUS_I[p];
                ErpDrawing.PaintedTypeRef = QStringLiteral("21") + Chars(r.articleNo, 3, 4) + QStringLiteral("18");
            } else {
                r.articleNo = WithWidthSuffix(r.articleNo, t);
                PaintedTypeRefByCharacter5(r);
            }
            PositionStep(r);
            r.settingFlag = QStringLiteral("1");
        }
        if (from(79900000, 80000000)) {
            Travel(r, false);
            r.load2 = Load(imp);
            r.sizeText = SemicolonRule(Addition(p));
            if (imp)
                r.description = QStringLiteral("L = ") + PartList.KB_ZUS_I[p];
            ErpDrawing.PaintedTypeRef = QStringLiteral("25") + Chars(r.articleNo, 3, 4) + QStringLiteral("18");
            PositionStep(r);
            r.settingFlag = QStringLiteral("1");
            // The pair of hangers of the beam as one article, ahead of the beam.
            TRecord pair = r;
            pair.articleNo = ErpDrawing.PaintedTypeRef;
            pair.quantity = Decimal(q * 2);
            m_main.append(RecordLine(pair));
            r.settingFlag = QStringLiteral(" ");
            r.load1 = r.load2 = QStringLiteral(" ");
        }
        if (from(71000000, 72000000)) {
            r.description = QStringLiteral("Brackets for constant hanger");
            // Remembered for the parts that follow in this drawing, where the constant hanger rule
            // reads it.
            ErpDrawing.BracketSeen = true;
        }

        // Counted items leave no record and use no position number. Their quantities are summed
        // over the run and written by WriteCountedItemTotals.
        if (t == 97230100) {
            ErpRun.Total972301 += q;
            return;
        }
        if (t == 97230200) {
            ErpRun.Total972302 += q;
            return;
        }
        // Article 963000 is kept out of the main list but still uses up its position number.
        if (r.articleNo != QLatin1String("963000"))
            m_main.append(RecordLine(r));
        ErpDrawing.PositionNo += 1;
    }

    // The fifth character selects the ending: "797923" has a 2 there and gives "217918", while a 3
    // would give the ending 28. With any other character, or a shorter article, the reference of
    // an earlier part stays in place.
    static void PaintedTypeRefByCharacter5(const TRecord &r)
    {
        const QChar c5 = r.articleNo.size() >= 5 ? r.articleNo.at(4) : QChar();
        if (c5 == QLatin1Char('2'))
            ErpDrawing.PaintedTypeRef = QStringLiteral("21") + Chars(r.articleNo, 3, 4) + QStringLiteral("18");
        else if (c5 == QLatin1Char('3'))
            ErpDrawing.PaintedTypeRef = QStringLiteral("21") + Chars(r.articleNo, 3, 4) + QStringLiteral("28");
    }

    /// Arms and consoles: the profile's flange width and the arm length.
    void ArmRule(TRecord &r, std::int32_t t, int p) const
    {
        // Cleared first so that the status of an earlier read is not taken for the result of this
        // one.
        ReadStatus = 0;
        TXTTAB_ReadProfile(KFields.K_KLM_NR, KFields.K_KLM_HH);
        // A profile the catalogue does not hold gives no width, never the
        // width of another profile.
        const bool found = ReadStatus == 0;
        const QString width = !found ? QString() : m_imperial ? General(TXT_PRF_B / InchMm) : Decimal(TXT_PRF_B);
        const auto above = [t](std::int32_t lo, std::int32_t hi) { return t > lo && t < hi; };
        // Both ranges leave out their limits, so codes 76100000 and 76910000 match no branch and
        // the record keeps its size and description.
        if (above(76000000, 76100000) || above(76100000, 76910000)) {
            r.description = width;
            r.sizeText = m_imperial ? General(KFields.K_TRAGARM_L / InchMm) : Decimal(KFields.K_TRAGARM_L);
        } else if (m_imperial && t > 76910000) {
            r.description = width;
        } else if (above(76910000, 76920001)) {
            // Only metric drawings get this far. The upper limit takes in 76920000 itself, and the
            // last branch starts at the code after it.
            r.sizeText = width;
        } else if (t > 76920000) {
            // The first position has no previous one to name.
            r.description = p > 1 ? PartList.KB_BTL[p - 1] : QString();
            r.sizeText = width;
        }
    }

    // Extra items follow none of the type-code rules. Their quantity is multiplied by the number
    // of hangers and range-checked like that of a part, and the addition text is the same in both
    // unit systems.
    void ExtraItem(int k)
    {
        const T_KE_Rec &item = ExtraItemList.Entry(k);
        TRecord r;
        r.position = PositionText(ErpDrawing.PositionNo);
        r.articleNo = item.KE_BTL_ZUS;
        r.quantity = Decimal(Quantity(item.KE_ANZ, k, "extra item"));
        r.description = item.KE_ZUS;
        ErpDrawing.PositionNo += 1;
        m_main.append(RecordLine(r));
    }

    // References to the lists of the whole run, which must outlive this object.
    QStringList &m_main;
    QStringList &m_surcharge;
    bool m_imperial;
};

} // namespace

QString StandardPartWidthSuffix(std::int32_t typeCode)
{
    return SuffixOf(typeCode, QStringLiteral("STA_BREITE"));
}

QString StandardPartXSuffix(std::int32_t typeCode)
{
    return SuffixOf(typeCode, QStringLiteral("STA_X"));
}

// Appends the current drawing's records to both lists, behind those of earlier drawings.
void ErpPartRecordsMetric(QStringList &mainList, QStringList &surchargeList)
{
    TDrawingRecords(mainList, surchargeList, false).Run();
}

void ErpPartRecordsImperial(QStringList &mainList, QStringList &surchargeList)
{
    TDrawingRecords(mainList, surchargeList, true).Run();
}

} // namespace zapra::erp
