/*
 * Turns one row of text cells into the support record in the global KFields. Numbers are parsed in
 * the user's locale, lengths, loads and temperatures are converted between metric and imperial
 * units, and bad cells are collected as messages, while overflowing directions and lengths can
 * throw. Cells are found through a map from import field number to column, where 0 means not
 * assigned. The steps of ConvertImportRow run in a fixed order because later ones read what
 * earlier ones stored, above all the configuration number K_A_NR. Pipe direction and hanger count
 * outlive a row until StartRun resets them.
 */
#include "import/ImportRowConversion.h"

#include "calc/uCalcState.h"
#include "common/CblTools.h"
#include "common/NumberText.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/DURDAT.h"
#include "data/store/KFields.h"
#include "import/ImportOpt.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

const QString Attention = QStringLiteral("Attention : ");

/// The text without blanks at either end (other white space stays, as the
/// input form keeps it).
QString WithoutOuterBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

/// The user's format while a row is converted (made once per row: a
/// QLocale made per number costs more than the rest of the row).
thread_local const QLocale *RowLocale = nullptr;
// Belongs to RowLocale and has a meaning only while that pointer is set; UserPoint tests the
// pointer first.
thread_local QChar RowPoint;

// Sets RowLocale and RowPoint for its own lifetime and then restores the earlier values, so
// objects may be nested and an exception halfway through a row leaves no pointer to a destroyed
// locale. Copying is disabled because the pointer refers to the object's own member.
class TRowLocale
{
public:
    TRowLocale() : fLocale()
    {
        // Without this option a locale with a decimal comma would read "1.234" as 1234; with it
        // the text is refused.
        fLocale.setNumberOptions(QLocale::RejectGroupSeparator);
        fPrevious = RowLocale;
        fPreviousPoint = RowPoint;
        RowLocale = &fLocale;
        RowPoint = fLocale.decimalPoint().at(0);
    }
    ~TRowLocale()
    {
        RowLocale = fPrevious;
        RowPoint = fPreviousPoint;
    }
    TRowLocale(const TRowLocale &) = delete;
    TRowLocale &operator=(const TRowLocale &) = delete;

private:
    QLocale fLocale;
    const QLocale *fPrevious = nullptr;
    QChar fPreviousPoint;
};

// Falls back to the default locale when no row is being converted, since the number and length
// functions further down can also be called on their own.
QChar UserPoint() { return RowLocale ? RowPoint : QLocale().decimalPoint().at(0); }

/// The plain case without a QLocale: ASCII digits, the locale's point, an
/// optional sign and exponent. Answers false to leave the text to QLocale.
bool ParsePlainFloat(const QString &text, QChar point, bool &ok, double &value)
{
    char buffer[64];
    qsizetype n = 0;
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).isSpace())
        ++begin;
    while (end > begin && text.at(end - 1).isSpace())
        --end;
    // At most 63 characters are handled here, so the buffer cannot overflow; blank or longer text
    // is left to QLocale.
    if (end - begin >= qsizetype(sizeof buffer) || begin == end)
        return false;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = text.at(i).unicode();
        // std::from_chars knows only '.' as decimal point: with a comma as the locale's point
        // "12,5" is buffered as "12.5", while "12.5" itself goes to QLocale. A leading '+' is
        // dropped because from_chars rejects it; one further on, as in "1e+5", also passes the
        // text to QLocale.
        if (c == point.unicode())
            buffer[n++] = '.';
        else if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'e' || c == u'E')
            buffer[n++] = static_cast<char>(c);
        else if (c == u'+' && i == begin)
            continue;
        else
            return false; // group separators, other signs: QLocale decides
    }
    const auto [rest, error] = std::from_chars(buffer, buffer + n, value);
    // The whole buffer must be used up, so "1-2" is refused instead of being read as 1. The
    // function still answers true then: the text has been judged, and the verdict is in ok.
    ok = error == std::errc() && rest == buffer + n && std::isfinite(value);
    return true;
}

// Leaves value untouched on failure, so a caller's start value of 0 survives. Outside a row a
// locale is built for the call, with the same refusal of group separators as in TRowLocale.
bool ParseUserFloat(const QString &text, double &value)
{
    bool ok = false;
    double v = 0;
    const QChar point = UserPoint();
    if (ParsePlainFloat(text, point, ok, v)) {
        // handled
    } else if (RowLocale) {
        v = RowLocale->toDouble(text.trimmed(), &ok);
    } else {
        QLocale locale;
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        v = locale.toDouble(text.trimmed(), &ok);
    }
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// QString::toInt follows the C locale and takes no fraction, so "12" is read but "12,0" is not.
// The result is untouched on failure.
bool ParseInteger(const QString &text, std::int32_t &value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

/// Round, halves to even, into 32 bits; false beyond it or when not finite.
bool RoundInt32(long double value, std::int32_t &result)
{
    // The size is tested before Round so that the rounded value fits 64 bits. The limit is
    // symmetric, so -2147483648 is refused as well, and result keeps its old value on failure.
    if (!std::isfinite(value) || std::fabs(value) > 2147483647.0L)
        return false;
    const std::int64_t r = Round(value);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        return false;
    result = static_cast<std::int32_t>(r);
    return true;
}

// Throws instead of wrapping: 46341 * 46341 = 2147488281 no longer fits 32 bits, so a direction
// component beyond 46340 in size ends the conversion of the row.
std::int32_t CheckedMul(std::int32_t a, std::int32_t b)
{
    std::int32_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throw EImportConversionError("The pipe direction is too large to be converted");
    return r;
}

// Needed besides CheckedMul, because squares that fit can have a sum that does not: 40000 * 40000
// = 1600000000 fits, twice that does not.
std::int32_t CheckedAdd(std::int32_t a, std::int32_t b)
{
    std::int32_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw EImportConversionError("The pipe direction is too large to be converted");
    return r;
}

std::int32_t TruncDelta(long double value)
{
    // Tested before the cast, which would be undefined for a value outside 32 bits.
    if (!std::isfinite(value) || std::fabs(value) >= 2147483648.0L)
        throw EImportConversionError("The pipe direction is too large to be converted");
    return static_cast<std::int32_t>(Trunc(value));
}

QString NumberText(double value) { return zapra::GeneralFloatText(value, UserPoint()); }

/// Reads the cells of one row by import field number.
class TRowCells
{
public:
    // Both arguments are kept by reference, so the object must not outlive them; ConvertImportRow
    // builds it from its own parameters.
    TRowCells(const QStringList &row, const std::array<int, 122> &columns) : fRow(row), fColumns(columns) {}
    // Tells only that the field has a column, not that the row holds text there. An assigned but
    // empty cell still runs its step and reads as 0 in the number functions.
    bool Assigned(int field) const { return fColumns[static_cast<std::size_t>(field)] != 0; }
    QString Cell(int field) const
    {
        // Because 0 means no column, the first entry of a grid row is never read as data. A row
        // too short for the column gives the same empty text as an empty cell.
        const int col = fColumns[static_cast<std::size_t>(field)];
        return col > 0 && col < fRow.size() ? fRow.at(col) : QString();
    }

private:
    const QStringList &fRow;
    const std::array<int, 122> &fColumns;
};

} // namespace

// Empty text is 0 without an error; unreadable text is 0 too, but with ok false. With feetInch the
// result is in whole millimetres: 2'-6" gives 609.6 + 152.4 = 762.
double ImportTextToFloat(const QString &text, bool feetInch, bool &ok)
{
    ok = true;
    if (text.isEmpty())
        return 0;
    if (!feetInch) {
        double value = 0;
        if (!ParseUserFloat(text, value)) {
            ok = false;
            return 0;
        }
        return value;
    }
    double inches = 0;
    std::int32_t feet = 0;
    if (ParseFeetInch(text, ImpOpt_FeetSymbol, ImpOpt_InchSymbol, inches, feet) != 0) {
        ok = false;
        return 0;
    }
    return FeetInchToMM(inches, feet);
}

std::int32_t ImportTextToInt(const QString &text, bool feetInch, bool &isFraction, bool &ok)
{
    const double value = ImportTextToFloat(text, feetInch, ok);
    // A deviation of up to 0.01 is not reported: 12.005 gives 12 silently, 12.3 gives 12 with
    // isFraction set. Feet-inch values arrive already rounded to whole millimetres, so they never
    // set it.
    isFraction = std::fabs(value - std::trunc(value)) > 0.01;
    std::int32_t result = 0;
    // A number beyond 32 bits is treated like unreadable text: 0 and ok false, with the fraction
    // flag cleared so that a caller reports one problem and not two.
    if (!RoundInt32(value, result)) {
        ok = false;
        isFraction = false;
        return 0;
    }
    return result;
}

// Returns 0 on success, 1 for unreadable text without a symbol, 2 for bad feet and 3 for bad
// inches. Text with neither symbol counts as plain inches. With the symbols '- and " the text 5'-3
// 1/2" gives 5 feet and 3 + 1 / 2 = 3.5 inches.
int ParseFeetInch(const QString &text, const QString &feetSymbol, const QString &inchSymbol, double &inches,
                  std::int32_t &feet)
{
    inches = 0;
    feet = 0;
    // indexOf finds an empty string at position 0, so an empty symbol setting has to be turned
    // into "not found" by hand.
    const qsizetype a = feetSymbol.isEmpty() ? -1 : text.indexOf(feetSymbol);
    const qsizetype b = inchSymbol.isEmpty() ? -1 : text.indexOf(inchSymbol);
    if (a < 0 && b < 0)
        return ParseUserFloat(text, inches) ? 0 : 1;
    if (a >= 0 && !ParseInteger(text.left(a), feet))
        return 2;
    if (b >= 0) {
        const qsizetype start = a >= 0 ? a + feetSymbol.size() : 0;
        // An inch symbol that stands before the end of the feet symbol leaves an empty part, which
        // then fails with 3.
        const QString part = b >= start ? text.mid(start, b - start).trimmed() : QString();
        if (part.contains(QLatin1Char('/'))) {
            const qsizetype blank = part.indexOf(QLatin1Char(' '));
            const qsizetype slash = part.indexOf(QLatin1Char('/'));
            double whole = 0, numerator = 0, denominator = 0;
            // The first blank separates the whole inches from the numerator and must come before
            // the slash: "0 1/2" is read, "1/2" alone is refused. A zero denominator is refused
            // before the division.
            if (blank < 0 || blank > slash || !ParseUserFloat(part.left(blank), whole)
                || !ParseUserFloat(part.mid(blank + 1, slash - blank - 1), numerator)
                || !ParseUserFloat(part.mid(slash + 1), denominator) || denominator == 0)
                return 3;
            inches = whole + numerator / denominator;
        } else if (!ParseUserFloat(part, inches)) {
            return 3;
        }
    }
    return 0;
}

// A foot is 12 * 25.4 = 304.8 mm, and the sum is rounded once at the end: 6 feet 2 inches are
// 1828.8 + 50.8 = 1879.6, stored as 1880.
std::int32_t FeetInchToMM(double inches, std::int32_t feet)
{
    std::int32_t mm = 0;
    if (!RoundInt32(static_cast<long double>(feet) * 12 * 25.4L + static_cast<long double>(inches) * 25.4L, mm))
        throw EImportConversionError("The feet-inch length is too large to be converted");
    return mm;
}

void MMToFeetInch(std::int32_t mm, std::int32_t &feet, double &inches)
{
    // The feet are cut towards zero and the rest becomes inches with three decimals: 1880 mm is 6
    // feet, and the remaining 51.2 mm give 2.016 inches. Whole millimetres make the way back
    // inexact, as these came from 2 inches.
    feet = static_cast<std::int32_t>(Trunc(mm / 304.8L));
    inches = static_cast<double>(Round((mm - feet * 12 * 25.4L) / 25.4L * 1000)) / 1000;
}

double MMToInch(std::int32_t mm) { return static_cast<double>(Round(mm * 1000 / 25.4L)) / 1000; }

// The product is in newtons and is rounded there, which leaves three decimals in kN: 1000 pounds
// are 4449.8 N, so 4.45.
double LbsToKN(double pounds) { return static_cast<double>(Round(pounds * 0.4536L * 9.81L)) / 1000; }

// The factor yields tenths of a pound, hence the division by 10 after rounding: 1 kN gives 2247.3,
// so 224.7 pounds.
double KNToLbs(double kN) { return static_cast<double>(Round(kN * 22046.2L / 9.81L)) / 10; }

// The settings decide what unit the cell has. Feet-inch input means pounds; otherwise it is kN, or
// kg for a metric user with K_KN_KG set, where 500 becomes 500 * 9.81 / 1000 = 4.905. The imperial
// result is 0 unless K_EINH_KZ is set.
void ConvertImportLoad(double value, double &metric, double &imperial)
{
    const bool imperialUser = KFields.K_EINH_KZ;
    if (ImpOpt_FeetInchInput) {
        metric = LbsToKN(value);
        imperial = imperialUser ? value : 0;
    } else if (imperialUser) {
        metric = value;
        imperial = KNToLbs(value);
    } else {
        metric = KFields.K_KN_KG ? value * 9.81 / 1000 : value;
        imperial = 0;
    }
}

// Always writes the fixed marks '- and ", not the configured symbols, which apply to reading only.
// The inches keep one decimal with the user's point: 1000 mm is 3 feet and 3.370 inches, shown as
// 3'-3.4" where the point is '.'.
QString ImportFeetInchText(double mm)
{
    std::int32_t whole = 0;
    if (!RoundInt32(mm, whole))
        throw EImportConversionError("The length is too large to be converted");
    std::int32_t feet = 0;
    double inches = 0;
    MMToFeetInch(whole, feet, inches);
    return QString::number(feet) + QStringLiteral("'-") + QString::number(inches, 'f', 1).replace(QLatin1Char('.'), UserPoint())
           + QLatin1Char('"');
}

QString ImportZeroFeetInchText() { return QStringLiteral("0'-") + QStringLiteral("0") + UserPoint() + QStringLiteral("0\""); }

// ---- text fields as the input form sets them

void SetImportedText(TCharsRef field, const QString &text)
{
    // ImportedText stops at the first zero, so without this fill the tail of a longer old text
    // would show behind a shorter new one.
    std::fill(field.begin(), field.end(), u'\0');
    // The blanks go before the cut, so leading ones do not use up the field's width.
    const QString stored = WithoutOuterBlanks(text).left(static_cast<qsizetype>(field.size()));
    std::copy_n(reinterpret_cast<const char16_t *>(stored.utf16()), stored.size(), field.begin());
}

QString ImportedText(TConstCharsRef field)
{
    // A text as wide as its field has no closing zero; find then returns the end of the field. The
    // loop below drops a blank that the cut to width may have left last.
    const auto end = std::find(field.begin(), field.end(), u'\0');
    QString text(reinterpret_cast<const QChar *>(field.data()), static_cast<qsizetype>(end - field.begin()));
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// ---- TImportRowConverter

void TImportRowConverter::StartRun()
{
    // These members keep their values from row to row, so without a reset a new run would start
    // with the hanger count and the half-read direction of the previous one.
    HangerCount = 1;
    DeltaRead = {};
    Delta_X = Delta_Y = Delta_Z = 0;
}

// Measures the angle between the pipe and its projection into the horizontal plane, which is x-y
// with Z up and x-z otherwise. Below 4 degrees the result is 113, between 86 and 94 it is 132, and
// a slope in between gives 0. With Z up the direction 100, 0, 5 has an angle of about 2.9 degrees,
// so 113. It also writes K_DREH_Z for a horizontal pipe.
int TImportRowConverter::ConfigFromPipeSlope() const
{
    const std::int32_t dx = TruncDelta(Delta_X);
    const std::int32_t dy = TruncDelta(Delta_Y);
    const std::int32_t dz = TruncDelta(Delta_Z);
    const std::int32_t hx = dx;
    const std::int32_t hy = ImpOpt_ZAxisUp ? dy : 0;
    const std::int32_t hz = ImpOpt_ZAxisUp ? 0 : dz;
    const std::int32_t dd = CheckedAdd(CheckedAdd(CheckedMul(dx, dx), CheckedMul(dy, dy)), CheckedMul(dz, dz));
    const std::int32_t hh = CheckedAdd(CheckedAdd(CheckedMul(hx, hx), CheckedMul(hy, hy)), CheckedMul(hz, hz));
    const std::int32_t hd = CheckedAdd(CheckedAdd(CheckedMul(hx, dx), CheckedMul(hy, dy)), CheckedMul(hz, dz));
    const long double r = std::sqrt(static_cast<long double>(dd));
    const long double v = std::sqrt(static_cast<long double>(hh));
    // Stays at 90 for an exactly vertical pipe, whose projection has length 0 and would make the
    // quotient below meaningless.
    long double w = 90;
    if (r != 0 && v != 0) {
        // The projection differs from the direction only by one zeroed component, so hd equals hh
        // and c is v / r, always above zero here.
        const long double c = hd / r / v;
        // A horizontal pipe gives c = 1 up to rounding; below zero the root
        // would not be a number.
        w = std::atan(std::sqrt(std::max(0.0L, 1 - c * c)) / c) * 180 / 3.14L;
    }
    if (-4 < w && w < 4) {
        // A pipe without an x component is turned by 90, any other by 0. Step 29 replaces this
        // when the file has its own turn column.
        KFields.K_DREH_Z = dx == 0 ? 90 : 0;
        return 113;
    }
    if (86 < w && w < 94)
        return 132;
    return 0;
}

// KFields is not cleared here: a field such as K_LAST keeps its earlier value when its column is
// not assigned, so the caller decides what a row starts from. When EImportConversionError is
// thrown, the steps already done stay in the record.
void TImportRowConverter::ConvertImportRow(const QStringList &gridRow, const std::array<int, 122> &columnOfField)
{
    TKFields &k = KFields;
    // Has to live to the end of the method, since the parsers and text functions called below
    // reach the locale through the thread-local pointer.
    const TRowLocale rowLocale;
    const TRowCells row(gridRow, columnOfField);
    const bool unc = ImpOpt_FeetInchInput;
    const bool imperial = k.K_EINH_KZ;
    Messages.clear();
    // These results belong to a single row. HangerCount and the three direction components are
    // deliberately not in this list, as they carry over.
    AxialLoadH = AxialLoadL = AxialLoadH_I = AxialLoadL_I = 0;
    TempMax = TempMax_I = 0;
    DrawingNumberText.clear();
    const auto add = [this](const QString &text) { Messages << text; };
    // A null message name means that an unreadable cell becomes 0 silently.
    const auto readFloat = [&](int field, bool feetInch, const char *nonum) {
        bool ok = true;
        const double value = ImportTextToFloat(row.Cell(field), feetInch, ok);
        if (!ok && nonum)
            add(QLatin1String(nonum));
        return value;
    };
    // At most one of the two messages comes from a cell, because ImportTextToInt never reports a
    // fraction together with a failure.
    const auto readInt = [&](int field, bool feetInch, const char *nonum, const char *round) {
        bool ok = true;
        bool fraction = false;
        const std::int32_t value = ImportTextToInt(row.Cell(field), feetInch, fraction, ok);
        if (!ok && nonum)
            add(QLatin1String(nonum));
        if (fraction && round)
            add(QLatin1String(round));
        return value;
    };
    // A metric user gets the zero text in the feet-inch fields, whatever the length is.
    const auto fiText = [&](double mm) { return imperial ? ImportFeetInchText(mm) : ImportZeroFeetInchText(); };

    // Set by the pipe direction or by DIM 1, the configuration column is
    // not read.
    bool configurationSet = false;
    // 1: pipe direction
    long double *deltas[3] = {&Delta_X, &Delta_Y, &Delta_Z};
    for (int i = 0; i < 3; ++i) {
        // Fields 56, 57 and 58 hold x, y and z. Values and flags are members, so the three may
        // also come together over several calls; the flags are cleared once the direction has been
        // used.
        if (row.Assigned(56 + i)) {
            *deltas[i] = readFloat(56 + i, false, nullptr);
            DeltaRead[static_cast<std::size_t>(i)] = true;
        }
    }
    if (DeltaRead[0] && DeltaRead[1] && DeltaRead[2]) {
        k.K_A_NR = static_cast<std::int16_t>(ConfigFromPipeSlope());
        // Also set when the slope gave 0: step 30 then leaves the configuration column unread, and
        // the row stays without a configuration unless a negative DIM 1 makes it 129 in step 6.
        configurationSet = true;
        if (k.K_A_NR == 0)
            add(QStringLiteral("Pipe slope outside permissble range (> 4\u00b0)"));
        // The possible results 113, 132 and 0 all lie below 200, so the flags come out as for
        // group 100 in step 30.
        k.K_S_Y_KZ = k.K_A_NR < 300;
        k.K_S_CS_KZ = k.K_A_NR >= 200;
        DeltaRead = {};
    }
    // 2: load
    if (row.Assigned(1)) {
        ConvertImportLoad(readFloat(1, false, "nonum_K_Last"), k.K_LAST, k.K_LAST_I);
        // Metric and imperial value change sign together so that they remain the same load.
        if (k.K_LAST < 0) {
            k.K_LAST = -k.K_LAST;
            k.K_LAST_I = -k.K_LAST_I;
            add(QStringLiteral("neg_K_Last"));
        }
    }
    // 3: axial loads
    if (row.Assigned(50)) {
        // The axial loads go to members, and this method uses them again only for configuration
        // 130 in step 43. Unlike the load of step 2 they lose a minus sign without a message.
        ConvertImportLoad(readFloat(50, false, "nonum_K_Last_h"), AxialLoadH, AxialLoadH_I);
        if (AxialLoadH < 0)
            AxialLoadH = -AxialLoadH, AxialLoadH_I = -AxialLoadH_I;
    }
    if (row.Assigned(51)) {
        ConvertImportLoad(readFloat(51, false, "nonum_K_Last_l"), AxialLoadL, AxialLoadL_I);
        if (AxialLoadL < 0)
            AxialLoadL = -AxialLoadL, AxialLoadL_I = -AxialLoadL_I;
    }
    // 4: hanger count
    if (row.Assigned(59)) {
        HangerCount = readInt(59, false, nullptr, nullptr);
        // The load column counts per hanger: 5 with a count of 2 is stored as 10. Axial and hydro
        // loads are not multiplied.
        k.K_LAST *= HangerCount;
        k.K_LAST_I *= HangerCount;
        // Needs the number from step 1, and has to precede step 6, which tests for the new numbers
        // 102 and 135 when it derives DIM 2.
        if (HangerCount == 2 && k.K_A_NR == 113)
            k.K_A_NR = 102;
        if (HangerCount == 1 && k.K_A_NR == 132)
            k.K_A_NR = 135;
    }
    // 5: hydro load
    if (row.Assigned(2)) {
        ConvertImportLoad(readFloat(2, false, "nonum_K_Hydro_Last"), k.K_HYDRO_LAST, k.K_HYDRO_LAST_I);
        if (k.K_HYDRO_LAST < 0) {
            k.K_HYDRO_LAST = -k.K_HYDRO_LAST;
            k.K_HYDRO_LAST_I = -k.K_HYDRO_LAST_I;
            add(QStringLiteral("neg_K_Hydro_Last"));
        }
        k.K_HYDTEST_KZ = true;
    }
    // 6: DIM 1
    if (row.Assigned(3)) {
        bool ok = true;
        bool fraction = false;
        // Read as a plain number first to catch -1, which is taken as 0. Under feet-inch input it
        // would otherwise become -25 mm and count as a negative height below.
        const std::int32_t plain = ImportTextToInt(row.Cell(3), false, fraction, ok);
        if (ok && plain == -1) {
            k.K_HM_D_1 = 0;
        } else {
            k.K_HM_D_1 = ImportTextToInt(row.Cell(3), unc, fraction, ok);
        }
        // Empty, unreadable, 0 and -1 cells all arrive here as 0. The elevations are not known
        // yet; step 12 removes the default again if the row has one.
        if (ImpOpt_UseDefaultHeight && k.K_HM_D_1 == 0) {
            k.K_HM_D_1 = ImpOpt_DefaultHeight;
            k.K_HI_D_F_1 = ImportFeetInchText(k.K_HM_D_1);
            add(Attention + QStringLiteral("Default height used !"));
        }
        // The sign chooses the configuration: -1500 with one hanger and a number below 131, which
        // includes 0 for none so far, gives 129 and a height of 1500. Step 30 then skips the
        // configuration column.
        if (k.K_HM_D_1 < 0) {
            if (HangerCount == 1 && k.K_A_NR < 131) {
                k.K_A_NR = 129;
                configurationSet = true;
            }
            k.K_HM_D_1 = -k.K_HM_D_1;
        }
        k.K_HI_D_F_1 = fiText(k.K_HM_D_1);
        if (!ok)
            add(QStringLiteral("nonum_K_HM_D1"));
        if (fraction)
            add(QStringLiteral("round_K_HM_D1"));
        // True while the heights come from the DIM fields; step 12 sets it to false when
        // elevations take their place.
        k.K_ST_E_6 = true;
        // Without a DIM 2 column these two configurations get twice DIM 1, so 1500 gives 3000.
        if (!row.Assigned(4) && (k.K_A_NR == 135 || k.K_A_NR == 102)) {
            k.K_HM_D_2 = 2 * k.K_HM_D_1;
            k.K_HI_D_F_2 = ImportFeetInchText(k.K_HM_D_2);
        }
    }
    // 7: DIM 2 to 4
    {
        double *values[3] = {&k.K_HM_D_2, &k.K_HM_D_3, &k.K_HM_D_4};
        QString *texts[3] = {&k.K_HI_D_F_2, &k.K_HI_D_F_3, &k.K_HI_D_F_4};
        static const char *const nonum[3] = {"nonum_K_HM_D2", "nonum_K_HM_D3", "nonum_K_HM_D4"};
        static const char *const round[3] = {"round_K_HM_D2", "round_K_HM_D3", "round_K_HM_D4"};
        for (int i = 0; i < 3; ++i) {
            if (!row.Assigned(4 + i))
                continue;
            *values[i] = readInt(4 + i, unc, nonum[i], round[i]);
            *texts[i] = fiText(*values[i]);
        }
    }
    // 8: Elev 1/L
    if (row.Assigned(10)) {
        k.K_HM_Q_1 = readInt(10, unc, "nonum_K_HM_Q1", "round_K_HM_Q1");
        k.K_MHOEHE_OBENL = NumberText(k.K_HM_Q_1);
        k.K_HI_Q_F_1 = fiText(k.K_HM_Q_1);
        k.K_IHOEHE_OBENL = k.K_HI_Q_F_1;
    }
    // 9: Elev 2/R; where it goes is decided by the row's own configuration
    // once it is known (after step 37).
    bool elev2 = false;
    QString elev2Text;
    if (row.Assigned(11)) {
        elev2 = true;
        k.K_HM_Q_2 = readInt(11, unc, "nonum_K_HM_Q2", "round_K_HM_Q2");
        k.K_HI_Q_F_2 = fiText(k.K_HM_Q_2);
        if (!imperial)
            k.K_IHOEHE_OBENR = ImportZeroFeetInchText();
        elev2Text = NumberText(k.K_HM_Q_2);
    }
    // 10: Elev 3 to 5
    bool lowerMetricWritten = false;
    // Both flags tell the delayed Elev 2/R step that Elev 3 to 5 have already filled the lower
    // elevation, which it must not overwrite.
    bool lowerImperialWritten = false;
    {
        double *values[3] = {&k.K_HM_Q_3, &k.K_HM_Q_4, &k.K_HM_Q_5};
        QString *texts[3] = {&k.K_HI_Q_F_3, &k.K_HI_Q_F_4, &k.K_HI_Q_F_5};
        static const char *const nonum[3] = {"nonum_K_HM_Q3", "nonum_K_HM_Q4", "nonum_K_HM_Q5"};
        static const char *const round[3] = {"round_K_HM_Q3", "round_K_HM_Q4", "round_K_HM_Q5"};
        for (int i = 0; i < 3; ++i) {
            if (!row.Assigned(12 + i))
                continue;
            *values[i] = readInt(12 + i, unc, nonum[i], round[i]);
            // Each pass overwrites the text, so the last nonzero elevation wins: 0, 1200 and 800
            // leave 800.
            if (*values[i] != 0) {
                k.K_MHOEHE_UNTEN = NumberText(*values[i]);
                lowerMetricWritten = true;
            }
            if (imperial) {
                *texts[i] = ImportFeetInchText(*values[i]);
                std::int32_t feet = 0;
                double inches = 0;
                std::int32_t whole = 0;
                // Cannot fail here, as the value came from readInt and is a whole 32-bit number.
                RoundInt32(*values[i], whole);
                MMToFeetInch(whole, feet, inches);
                if (feet != 0 && inches != 0) {
                    k.K_IHOEHE_UNTEN = *texts[i];
                    lowerImperialWritten = true;
                }
            } else {
                *texts[i] = ImportZeroFeetInchText();
                k.K_IHOEHE_UNTEN = ImportZeroFeetInchText();
                lowerImperialWritten = true;
            }
        }
    }
    // 11: default height
    if (ImpOpt_UseDefaultHeight && k.K_HM_D_1 == 0 && k.K_HM_D_2 == 0 && k.K_HM_D_3 == 0 && k.K_HM_D_4 == 0
        && k.K_HM_Q_1 == 0 && k.K_HM_Q_2 == 0 && k.K_HM_Q_3 == 0 && k.K_HM_Q_4 == 0 && k.K_HM_Q_5 == 0) {
        // Serves rows that gave no height at all, for instance without a DIM 1 column. The
        // doubling is repeated because step 6 did not run or had no height to double.
        k.K_HM_D_1 = ImpOpt_DefaultHeight;
        k.K_HI_D_F_1 = ImportFeetInchText(k.K_HM_D_1);
        if (k.K_A_NR == 135 || k.K_A_NR == 102) {
            k.K_HM_D_2 = 2 * k.K_HM_D_1;
            k.K_HI_D_F_2 = ImportFeetInchText(k.K_HM_D_2);
        }
        add(Attention + QStringLiteral("Default height used !"));
    }
    // 12: elevations before differences
    const bool anyElevationField = row.Assigned(10) || row.Assigned(11) || row.Assigned(12) || row.Assigned(13)
                                   || row.Assigned(14);
    // The assigned columns are asked for as well, so that elevations already in KFields before
    // this row cannot wipe out its differences.
    if (anyElevationField
        && (k.K_HM_Q_1 != 0 || k.K_HM_Q_2 != 0 || k.K_HM_Q_3 != 0 || k.K_HM_Q_4 != 0 || k.K_HM_Q_5 != 0)) {
        k.K_ST_E_6 = false;
        // Only one kind of height may remain, so the differences go, including a default height
        // from step 6.
        k.K_HM_D_1 = k.K_HM_D_2 = k.K_HM_D_3 = k.K_HM_D_4 = 0;
        k.K_HI_D_F_1.clear();
        k.K_HI_D_F_2.clear();
        k.K_HI_D_F_3.clear();
        k.K_HI_D_F_4.clear();
        if (row.Assigned(3) || row.Assigned(4) || row.Assigned(5) || row.Assigned(6))
            add(Attention + QStringLiteral("Notation values !"));
    }
    // 13, 14: movements
    if (row.Assigned(7)) {
        // The message follows the last reading of the cell.
        k.K_WEG_X = readFloat(7, unc, imperial ? nullptr : "nonum_K_WEG_X");
        // Takes the cell's number unconverted: under feet-inch input a 2 gives 51 mm in K_WEG_X
        // and 2 here.
        if (imperial)
            k.K_WEG_X_I = readFloat(7, false, "nonum_K_WEG_X");
    }
    {
        // With Y up and the axes taken from the file, K_WEG_Y is read from field 9 and K_WEG_Z
        // from field 8. Whether a movement is written still depends on its own column, which is
        // why the source column is tested separately.
        const bool swapped = ImpOpt_AxisFromFile && !ImpOpt_ZAxisUp;
        const int sourceY = swapped ? 9 : 8;
        const int sourceZ = swapped ? 8 : 9;
        // A movement whose source column is missing is 0.
        if (row.Assigned(8)) {
            k.K_WEG_Y = row.Assigned(sourceY) ? readFloat(sourceY, unc, imperial ? nullptr : "nonum_K_WEG_Y") : 0;
            if (imperial)
                k.K_WEG_Y_I = row.Assigned(sourceY) ? readFloat(sourceY, false, "nonum_K_WEG_Y") : 0;
        }
        if (row.Assigned(9)) {
            k.K_WEG_Z = row.Assigned(sourceZ) ? readFloat(sourceZ, unc, imperial ? nullptr : "nonum_K_WEG_Z") : 0;
            if (imperial)
                k.K_WEG_Z_I = row.Assigned(sourceZ) ? readFloat(sourceZ, false, "nonum_K_WEG_Z") : 0;
        }
    }
    // 15, 16, 17: texts
    // A mark longer than its column is cut; two long marks may become one,
    // so the row's protocol says so.
    const auto setMark = [&](const QString &mark) {
        const QString text = WithoutOuterBlanks(mark);
        const qsizetype width = static_cast<qsizetype>(k.K_POS_NR.size());
        if (text.size() > width)
            // The protocol's text holds 80 characters: the stored mark fits.
            add(QStringLiteral("Hanger mark cut to %1 characters: \"%2\"").arg(width).arg(text.left(width)));
        SetImportedText(k.K_POS_NR, text);
    };
    if (row.Assigned(15))
        setMark(row.Cell(15));
    // Written for every row: without a column for field 55 it takes the file information that the
    // reader's dialog left behind.
    SetImportedText(k.K_CALC_NR, row.Assigned(55) ? row.Cell(55) : ImpOpt_ImportFileInfo);
    {
        TCharsRef dists[4] = {k.K_OMASS_1, k.K_OMASS_2, k.K_OMASS_3, k.K_OMASS_4};
        for (int i = 0; i < 4; ++i)
            if (row.Assigned(16 + i))
                MoveStr2Chars(dists[i], row.Cell(16 + i));
    }
    // 18: pipe (always)
    {
        double d = 0;
        if (row.Assigned(20))
            d = readFloat(20, unc, "noNum_D_RDM");
        // A missing column and an empty or unreadable cell all leave d at 0 and so count as no
        // pipe. Step 19 relies on this flag.
        k.K_RSRL_OHNE = d <= 0;
        k.K_RSRL_OHNE_NR = 0;
        MoveStr2Chars(k.K_RDM_KZ, QStringLiteral(" "));
        k.K_RDM = d;
        // The search works on the global T_DUR_Rec: D_R_DM carries the wanted diameter in, and
        // after the call it supplies the one to use. If D_MIN_ABS is not below the wanted
        // diameter, the file's own value stays and is marked "S".
        T_DUR_Rec.D_R_DM = d;
        DURDAT_SearchRange();
        if (T_DUR_Rec.D_MIN_ABS >= k.K_RDM) {
            MoveStr2Chars(k.K_RDM_KZ, QStringLiteral("S"));
        } else {
            k.K_RDM = T_DUR_Rec.D_R_DM;
            k.K_RDM_I = k.K_RDM / 25.4;
        }
    }
    // 19: bottom connection
    if (row.Assigned(46)) {
        if (!row.Cell(46).trimmed().isEmpty()) {
            // Any text in the cell sets the flag, even when step 18 found a diameter. An unlisted
            // number such as 62 becomes 60 with a message; an empty cell gives 60 only where there
            // is no pipe.
            k.K_RSRL_OHNE = true;
            std::int32_t value = readInt(46, false, "nonum_K_RSRL_OHNE_NR", nullptr);
            if (value != 0 && value != 60 && value != 61 && value != 63 && value != 73 && value != 74 && value != 75) {
                add(QStringLiteral("Wrong number botton con -> type 60 as default"));
                value = 60;
            }
            k.K_RSRL_OHNE_NR = static_cast<std::int16_t>(value);
        } else if (k.K_RSRL_OHNE) {
            k.K_RSRL_OHNE_NR = 60;
        }
    }
    // 20: insulation
    if (row.Assigned(21))
        k.K_DAEMMST = readFloat(21, unc, "noNum_D_DAEMMST");
    // 21, 22: load variation, travel range
    if (row.Assigned(60)) {
        bool ok = true, fraction = false;
        const std::int32_t value = ImportTextToInt(row.Cell(60), false, fraction, ok);
        if (ok && value >= -32768 && value <= 32767)
            k.K_FDIFF = static_cast<std::int16_t>(value);
        else
            add(QStringLiteral("Load Variation not used"));
    }
    if (row.Assigned(61)) {
        bool ok = true, fraction = false;
        const std::int32_t value = ImportTextToInt(row.Cell(61), false, fraction, ok);
        // ok need not be tested: unreadable and empty cells give 0, which the lower bound refuses.
        // K_BEWEGBER then keeps its earlier value.
        if (value < 1 || value > 32767)
            add(QStringLiteral("Permissible range for spring hangers not set"));
        else
            k.K_BEWEGBER = static_cast<std::int16_t>(value);
    }
    // 23: axis designations
    {
        QString *axes[3] = {&k.K_KRZ_BEZ_H, &k.K_KRZ_BEZ_L, &k.K_KRZ_BEZ_V};
        static const char *const names[3] = {"Def_Axis_H", "Def_Axis_L", "Def_Axis_V"};
        for (int i = 0; i < 3; ++i) {
            if (!row.Assigned(118 + i))
                continue;
            *axes[i] = row.Cell(118 + i);
            if (axes[i]->size() > 2)
                add(QLatin1String(names[i]) + QStringLiteral(" has more than 2 characters"));
        }
    }
    // 24: temperatures
    for (int field = 22; field <= 30; ++field) {
        if (!row.Assigned(field))
            continue;
        k.K_TEM = readFloat(field, false, nullptr);
        // readFloat returns only the value, so the cell is parsed again to learn whether it was a
        // number.
        const bool ok = [&] {
            bool fine = true;
            ImportTextToFloat(row.Cell(field), false, fine);
            return fine;
        }();
        // Feet-inch input implies Fahrenheit in the file: 212 is stored as (212 - 32) * 5 / 9 =
        // 100. Otherwise the cell is Celsius, and 100 gives an imperial user 212.
        if (ImpOpt_FeetInchInput) {
            const double fahrenheit = k.K_TEM;
            k.K_TEM_I = imperial ? fahrenheit : 0;
            k.K_TEM = static_cast<double>(Round((fahrenheit - 32) * 5 / 9.0L));
        } else {
            k.K_TEM_I = imperial ? static_cast<double>(Round(k.K_TEM * 9 / 5.0L + 32)) : 0;
        }
        if (!ok)
            add(QStringLiteral("noNum_K_TEM"));
        // Field 22 starts the maximum, 23 to 29 can raise it, and 30 puts it into the record: 120,
        // 180 and 150 in fields 22, 23 and 30 leave 180. This depends on the loop's rising order.
        if (field == 22) {
            TempMax = k.K_TEM;
            TempMax_I = k.K_TEM_I;
        } else if (field < 30) {
            if (k.K_TEM > TempMax) {
                TempMax = k.K_TEM;
                TempMax_I = k.K_TEM_I;
            }
        } else {
            if (TempMax > k.K_TEM) {
                k.K_TEM = TempMax;
                k.K_TEM_I = TempMax_I;
            }
            // Tested after the maximum is in place, so one value above 650 in any assigned
            // temperature field resets the result.
            if (k.K_TEM > 650) {
                add(QStringLiteral("Temperature value out of bounds! Reset to 0\u00b0C (32\u00b0F)"));
                k.K_TEM = 0;
                k.K_TEM_I = 32;
            }
        }
    }
    // 25: axis texts
    {
        TCharsRef places[4] = {k.K_ORT_1, k.K_ORT_2, k.K_ORT_3, k.K_ORT_4};
        for (int i = 0; i < 4; ++i)
            if (row.Assigned(31 + i))
                MoveStr2Chars(places[i], row.Cell(31 + i));
    }
    // 26 to 28: coordinates
    const auto coordinate = [&](int field) {
        // An unreadable coordinate is 0 without a message. For an imperial user the value is
        // rounded to whole millimetres and then given in inches, so 1000 becomes 39.37.
        const double value = readFloat(field, unc, nullptr);
        if (!imperial)
            return value;
        std::int32_t whole = 0;
        if (!RoundInt32(value, whole))
            throw EImportConversionError("The coordinate is too large to be converted");
        return MMToInch(whole);
    };
    if (row.Assigned(35))
        k.K_KOOR_X = coordinate(35);
    if (row.Assigned(36)) {
        // With Y up in the file, its second coordinate goes to Z here and its third, negated, to Y
        // in the next step: 10, 20, 30 is stored as X 10, Y -30, Z 20. The minus sign keeps the
        // system right-handed.
        if (ImpOpt_AxisFromFile && !ImpOpt_ZAxisUp)
            k.K_KOOR_Z = coordinate(36);
        else
            k.K_KOOR_Y = coordinate(36);
    }
    if (row.Assigned(37)) {
        const double value = coordinate(37);
        if (ImpOpt_AxisFromFile && ImpOpt_ZAxisUp) {
            // Replaces the axis designations that step 23 may have read from the file.
            k.K_KRZ_BEZ_V = QStringLiteral("+Z");
            k.K_KRZ_BEZ_L = QStringLiteral("H1");
            k.K_KRZ_BEZ_H = QStringLiteral("H2");
            k.K_KOOR_Z = value;
        } else if (ImpOpt_AxisFromFile) {
            k.K_KRZ_BEZ_V = QStringLiteral("+Y");
            k.K_KRZ_BEZ_L = QStringLiteral("H2");
            k.K_KRZ_BEZ_H = QStringLiteral("H1");
            k.K_KOOR_Y = -value;
        } else {
            k.K_KOOR_Z = value;
        }
    }
    // 29: turn
    if (row.Assigned(42)) {
        std::int32_t turn = 0;
        // The result of the rounding is not asked for: a number too large leaves turn at 0.
        RoundInt32(readFloat(42, false, "nonum_K_DREH_Z"), turn);
        k.K_DREH_Z = turn;
    }
    // 30: configuration number
    if (!configurationSet && k.K_A_NR == 0) {
        // Reached only while no earlier step and no earlier content of KFields has given a
        // configuration.
        if (!row.Assigned(38)) {
            k.K_A_NR = 101;
            k.K_S_CS_KZ = false;
            k.K_S_Y_KZ = true;
        } else {
            QString text = row.Cell(38);
            text.remove(QLatin1Char(' '));
            int group = 100;
            bool lettered = false;
            const QChar first = text.isEmpty() ? QChar() : text.at(0).toUpper();
            if (first == QLatin1Char('S') || first == QLatin1Char('C') || first == QLatin1Char('Y')) {
                // The letter chooses the hundred: "C12" leads to 200 + 12 = 212 and "y5" to 305. A
                // number without a letter belongs to group 100.
                group = first == QLatin1Char('S') ? 100 : first == QLatin1Char('C') ? 200 : 300;
                lettered = true;
                text.remove(0, 1);
            }
            bool ok = true, fraction = false;
            const std::int32_t number = ImportTextToInt(text, false, fraction, ok);
            if (!ok)
                add(QStringLiteral("nonum_K_A_NR"));
            if (fraction)
                add(QStringLiteral("round_K_A_NR"));
            // A file gives a number within its group (12, S12) or the
            // program's own number, as the form and the configuration list
            // name it (112; a letter before it must be its own group's).
            // Anything else names no configuration: the row gets none, and
            // the generation refuses it rather than store another one.
            std::int32_t configuration = 0;
            // "C112" is refused, since 112 / 100 * 100 = 100 is not its letter's group 200. An
            // empty cell reads as 0 and ends in the last branch with its message.
            if (ok && number >= 1 && number <= 99)
                configuration = group + number;
            else if (ok && number >= 101 && number <= 399 && (!lettered || number / 100 * 100 == group))
                configuration = number;
            else if (ok)
                add(QStringLiteral("Support configuration number are allowed between 1 and 99 or 101 and 399 only!"));
            k.K_A_NR = static_cast<std::int16_t>(configuration);
            // Without a valid number the flags still follow the letter's group.
            const int hundreds = configuration != 0 ? configuration / 100 * 100 : group;
            k.K_S_Y_KZ = hundreds != 300;
            k.K_S_CS_KZ = hundreds == 200;
        }
    }
    // 31 to 33: connection flags
    if (row.Assigned(52)) {
        // An empty cell keeps the earlier setting without a message. Blanks are not removed, so "V
        // " is reported as invalid; the next two steps compare in the same strict way.
        const QString text = row.Cell(52).toUpper();
        if (text == QLatin1String("V"))
            k.K_STANCHION_ZHL = 0;
        else if (text == QLatin1String("S"))
            k.K_STANCHION_ZHL = 1;
        else if (text == QLatin1String("F"))
            k.K_STANCHION_ZHL = 2;
        else if (!text.isEmpty())
            add(QStringLiteral("Invalid stanchion connection"));
    }
    if (row.Assigned(53)) {
        const QString text = row.Cell(53);
        if (text == QLatin1String("49"))
            k.K_ROHRLAGER_KZ = false;
        else if (text == QLatin1String("57"))
            k.K_ROHRLAGER_KZ = true;
        else if (!text.isEmpty())
            add(QStringLiteral("Invalid clamp base type"));
    }
    if (row.Assigned(54)) {
        const QString text = row.Cell(54).toUpper();
        if (text == QLatin1String("Y"))
            k.K_AUFLAGER_KZ = true;
        else if (text == QLatin1String("N"))
            k.K_AUFLAGER_KZ = false;
        else if (!text.isEmpty())
            add(QStringLiteral("Invalid type11/25 connection"));
    }
    // 34: customer drawing number
    if (row.Assigned(39)) {
        SetImportedText(k.K_KDN_ZNR, row.Cell(39));
        // Depends on step 15 having stored the mark: a row without one gets it from the drawing
        // number, so 4711 gives DMY_4711.
        if (ImportedText(k.K_POS_NR).trimmed().isEmpty())
            setMark(QStringLiteral("DMY_") + row.Cell(39));
    }
    // 35: top connection
    if (row.Assigned(43)) {
        bool ok = true, fraction = false;
        const std::int32_t value = ImportTextToInt(row.Cell(43), false, fraction, ok);
        // Empty and unreadable cells arrive as 0 and take type 75 through the first case; the
        // unreadable one is reported after the switch.
        switch (value) {
        case 0:
            k.K_AN_GEB = 75;
            k.K_OB_ANSCH = false;
            break;
        case 11:
        case 25:
            // Types 11, 25, 71, 72 and 7271 are all stored as 75 and differ only in K_AUFLAGER_KZ,
            // which overrides what field 54 set in step 33.
            k.K_AN_GEB = 75;
            k.K_OB_ANSCH = false;
            k.K_AUFLAGER_KZ = false;
            break;
        case 35:
        case 73:
        case 74:
        case 75:
        case 76:
        case 78:
            k.K_AN_GEB = static_cast<std::int16_t>(value);
            k.K_OB_ANSCH = false;
            break;
        case 60:
        case 61:
        case 63:
            k.K_AN_GEB = static_cast<std::int16_t>(value);
            k.K_OB_ANSCH = true;
            break;
        case 71:
        case 72:
        case 7271:
            k.K_AN_GEB = 75;
            k.K_OB_ANSCH = false;
            k.K_AUFLAGER_KZ = true;
            break;
        default:
            add(QStringLiteral("Wrong number top con (%1) -> type 75 as default").arg(value));
            k.K_AN_GEB = 75;
            break;
        }
        if (!ok)
            add(QStringLiteral("nonum_K_AN_GEB"));
        if (fraction)
            add(QStringLiteral("round_K_AN_GEB"));
    }
    // 36: width
    if (row.Assigned(44)) {
        k.K_BREITE = readInt(44, unc, "nonum_K_BRT_EIN", "round_K_BRT_EIN");
        if (imperial)
            k.K_BREITE_I = ImportFeetInchText(k.K_BREITE);
    }
    // 37: the row's configuration
    int bx = 0;
    // Has to follow the last change of K_A_NR, made in steps 1, 4, 6 or 30. If the number is not
    // found, the record is cleared so that the letter test below does not see another row's
    // configuration, and bx stays 0, which rules out a default width.
    try {
        ABHGLesen(k.K_A_NR);
        if (DM_ZAPRA_SYSDB != nullptr) {
            zapra::db::Dataset &table = DM_ZAPRA_SYSDB->ABHGDB;
            if (table.hasField(QStringLiteral("BX")) && table.locate({QStringLiteral("A_NR")}, {int(k.K_A_NR)}))
                bx = table.value(QStringLiteral("BX")).toInt();
        }
    } catch (const std::out_of_range &) {
        ClearConfigurationRecord();
    }
    // 9 (continued): Elev 2/R by letter 5 of the row's configuration.
    if (elev2) {
        // Metric and imperial text are decided separately, because step 10 may have filled only
        // one of them.
        if (ConfigurationLetter(5) == u'D') {
            k.K_MHOEHE_OBENR = elev2Text;
            k.K_IHOEHE_OBENR = k.K_HI_Q_F_2;
        } else {
            if (!lowerMetricWritten)
                k.K_MHOEHE_UNTEN = elev2Text;
            if (!lowerImperialWritten)
                k.K_IHOEHE_UNTEN = k.K_HI_Q_F_2;
        }
    }
    // 38: default width
    if (ImpOpt_UseDefaultWidth && k.K_BREITE == 0 && bx != 0) {
        // Without a fixed width the pipe diameter from step 18 is added: 219.1 with the default of
        // 1000 gives 1219.1.
        k.K_BREITE = ImpOpt_FixedWidth ? ImpOpt_DefaultWidth : k.K_RDM + ImpOpt_DefaultWidth;
        k.K_BREITE_I = ImportFeetInchText(k.K_BREITE);
        add(Attention + QStringLiteral("Default width used !"));
    }
    // 39: quantity
    k.K_ABHG_ANZ = 1;
    if (row.Assigned(45)) {
        std::int32_t quantity = readInt(45, false, "Quantity of supports value missing", nullptr);
        // Empty and unreadable cells are 0 too and so count as one support.
        if (quantity == 0) {
            quantity = 1;
            add(QStringLiteral("Quantity of supports reset to one"));
        }
        // Limited before the cast, which would turn 40000 into -25536.
        k.K_ABHG_ANZ = static_cast<std::int16_t>(std::clamp(quantity, -32768, 32767));
    }
    // 40: vertical clamp
    k.K_KNAG_KZ = ImpOpt_VertClampType == 46;
    // The setting above decides only when the field has no column. In an assigned column an empty
    // cell means 48, whatever the setting says.
    if (row.Assigned(47)) {
        const QString text = row.Cell(47);
        if (text == QLatin1String("48") || text.isEmpty()) {
            k.K_KNAG_KZ = false;
        } else if (text == QLatin1String("46")) {
            k.K_KNAG_KZ = true;
        } else {
            k.K_KNAG_KZ = true;
            add(QStringLiteral("Wrong vertical clamp type, use type 46 as default !"));
        }
    }
    // 41: hanger preselection
    if (row.Assigned(48)) {
        const QString cell = row.Cell(48);
        bool found = false;
        try {
            if (DM_ZAPRA_SYSDB != nullptr && !cell.isEmpty()) {
                // The first character chooses the table, and only the first four are searched for.
                // What is stored is the number and key of the record found, not the cell's text.
                zapra::db::Dataset &table =
                    cell.startsWith(QLatin1Char('1')) ? DM_ZAPRA_SYSDB->TYPDB : DM_ZAPRA_SYSDB->TYPDBSH;
                if (table.locate({QStringLiteral("STA_L_NR")}, {cell.left(4)}, {true, true})) {
                    CalcInputs.PreselectedHangerPartNo = table.value(QStringLiteral("STA_L_NR")).toString();
                    CalcInputs.PreselectedHangerKey = table.value(QStringLiteral("STA_NRN")).toInt();
                    k.K_VGB_KZ = true;
                    found = true;
                }
            }
        } catch (const std::exception &) {
            // A failed lookup is a hanger chosen by the calculation.
        }
        // Runs for an empty cell as well, so that the preselection of an earlier row does not
        // remain in CalcInputs. Empty means automatic selection and gives no message.
        if (!found) {
            CalcInputs.PreselectedHangerPartNo = QStringLiteral("000000");
            CalcInputs.PreselectedHangerKey = 0;
            k.K_VGB_KZ = false;
            if (!cell.trimmed().isEmpty())
                add(QStringLiteral("Wrong hanger pre selection, use automatic hanger selection !"));
        }
    }
    // 42: drawing number
    if (row.Assigned(49))
        DrawingNumberText = row.Cell(49).trimmed();
    // 43: configuration 130
    if (k.K_A_NR == 130) {
        // Comes last because it needs the final configuration, the load already multiplied by the
        // hanger count and both axial loads: 3, 5 and 4 give 5.
        k.K_LAST = std::max({k.K_LAST, AxialLoadH, AxialLoadL});
        k.K_LAST_I = std::max({k.K_LAST_I, AxialLoadH_I, AxialLoadL_I});
    }
}
