/*
 * Implements the start-up, number conversion and part key handling that the calculation's routines
 * share through the globals Calc and CalcInputs. A calculation has to begin with the reset,
 * because the key functions work on whatever Calc.PartKey currently holds. One group of functions
 * writes that key from numbers or text, and another reads it back as digits, a number or text.
 * Range violations detected here are thrown as ECalcRangeError before the narrowed value or
 * composed key is stored.
 */
#include "calc/uCalcState.h"

#include "common/CblTools.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "data/catalogue/uCalcGlobals.h"

#include <array>
#include <cmath>
#include <limits>

std::int16_t &TSectionRecord::operator[](int value)
{
    if (value < 1 || value > 5)
        throw ECalcRangeError("Range check error: SectionRecord value " + std::to_string(value) + " is outside 1..5");
    return Values[static_cast<std::size_t>(value - 1)];
}

std::int16_t TSectionRecord::operator[](int value) const
{
    // Delegating keeps the 1..5 check in one place. Dropping const is sound only while the other
    // overload modifies nothing; the caller gets a copy.
    return const_cast<TSectionRecord &>(*this)[value];
}

void ResetCalculationState()
{
    // This must come first: the assignment sets DesignLoad back to 0, so taking the load from
    // KFields earlier would lose it.
    Calc = TCalcState();
    Calc.DesignLoad = KFields.K_LAST;
    OwnWeight = 0.0;
    PsPriceVariant = false;
}

QString ConfigurationSlotText(int slot)
{
    TABHG_Row &r = T_ABHG_Rec;
    const std::array<const TFixedChars<3> *, 16> slotFields{
        &r.A_LFD_BT1,  &r.A_LFD_BT2,  &r.A_LFD_BT3,  &r.A_LFD_BT4,  &r.A_LFD_BT5,  &r.A_LFD_BT6,
        &r.A_LFD_BT7,  &r.A_LFD_BT8,  &r.A_LFD_BT9,  &r.A_LFD_BT10, &r.A_LFD_BT11, &r.A_LFD_BT12,
        &r.A_LFD_BT13, &r.A_LFD_BT14, &r.A_LFD_BT15, &r.A_LFD_BT16};
    if (slot < 1 || slot > 16)
        throw ECalcRangeError("Range check error: configuration slot " + std::to_string(slot) + " is outside 1..16");
    const TFixedChars<3> &text = *slotFields[static_cast<std::size_t>(slot - 1)];
    return QString(reinterpret_cast<const QChar *>(text.data()), 3);
}

void SetUBoltMaterialState(int index)
{
    // K_KATA_KZ is read only at this moment, so a later change of it needs another call.
    // ResetCalculationState leaves the digit alone.
    if (index == 0)
        CalcInputs.UBoltMaterialState = KFields.K_KATA_KZ ? 2 : 1;
    else if (index == 1)
        CalcInputs.UBoltMaterialState = KFields.K_KATA_KZ ? 4 : 3;
}

namespace {

void CheckConvertible(long double value)
{
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr long double limit = 9223372036854775808.0L;
    if (!std::isfinite(value) || value >= limit || value < -limit)
        throw ECalcRangeError("Range check error: the value does not fit a 64-bit integer");
}

} // namespace

std::int64_t Trunc(long double value)
{
    CheckConvertible(value);
    return static_cast<std::int64_t>(value);
}

std::int64_t Round(long double value)
{
    CheckConvertible(value);
    // Floor keeps rest within 0 to below 1 for negative values too. For -2.5, down is -3 and rest
    // 0.5; -3 is odd, so the result is -2. For 2.5, down is 2, which is even and stays.
    const long double down = std::floor(value);
    const long double rest = value - down;
    long double result = down;
    if (rest > 0.5L)
        result = down + 1.0L;
    else if (rest == 0.5L)
        result = std::fmod(down, 2.0L) == 0.0L ? down : down + 1.0L;
    // Rounding up can reach 2^63 even though the value itself passed the first check.
    CheckConvertible(result);
    return static_cast<std::int64_t>(result);
}

std::int32_t TruncInt(long double value, const char *what)
{
    // The fraction goes before the 32-bit test, so 2147483647.9 still fits.
    const std::int64_t whole = Trunc(value);
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
        throw ECalcRangeError(std::string("Range check error: ") + what + " " + std::to_string(whole) +
                              " does not fit 32 bits");
    return static_cast<std::int32_t>(whole);
}

std::int16_t NarrowSmallInt(std::int64_t value, const char *what)
{
    // The 64-bit parameter lets wider values arrive whole, so the test sees them before anything
    // is cut off.
    if (value < -32768 || value > 32767)
        throw ECalcRangeError(std::string("Range check error: ") + what + " " + std::to_string(value) +
                              " is outside -32768..32767");
    return static_cast<std::int16_t>(value);
}

void ComposePartKey(int code, int size, int classDigit)
{
    if (code < 0 || code > 999 || size < 0 || size > 99 || classDigit < 0 || classDigit > 9)
        throw ECalcRangeError("Range check error: part key " + std::to_string(code) + "/" + std::to_string(size) + "/" +
                              std::to_string(classDigit) + " does not fit its digits");
    // Field widths pad but never cut, so the check above is what guarantees exactly eight
    // characters. Code 12, size 3 and class 1 give "01203100".
    const QString text = QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'))
                         + QStringLiteral("%1").arg(size, 2, 10, QLatin1Char('0')) + QString::number(classDigit)
                         + QStringLiteral("00");
    for (int i = 0; i < 8; ++i)
        Calc.PartKey[static_cast<std::size_t>(i)] = text.at(i).unicode();
}

void SetPartKey(double key)
{
    MoveFloat2Chars(Calc.PartKey, 0, key);
}

int KeyDigits(TConstCharsRef key, int first, int count)
{
    if (first < 1 || count < 1 || static_cast<std::size_t>(first - 1 + count) > key.size())
        throw ECalcRangeError("Range check error: key digits " + std::to_string(first) + ".." +
                              std::to_string(first + count - 1) + " are outside the key");
    int value = 0;
    for (int i = first - 1; i < first - 1 + count; ++i) {
        // A blank also counts as a non-digit, so a partly filled key throws instead of reading as
        // a smaller number.
        const char16_t c = key[static_cast<std::size_t>(i)];
        if (c < u'0' || c > u'9')
            throw ECalcRangeError("Range check error: the part key holds a character that is not a digit");
        value = value * 10 + (c - u'0');
    }
    return value;
}

double PartKeyValue()
{
    return static_cast<double>(KeyDigits(Calc.PartKey, 1, 8));
}

QString PartKeyText()
{
    return QString(reinterpret_cast<const QChar *>(Calc.PartKey.data()), static_cast<qsizetype>(Calc.PartKey.size()));
}

void SetPartKeyText(const QString &text)
{
    // Filling happens on the right: "123" becomes "12300000". Characters are not checked here; a
    // non-digit surfaces when KeyDigits reads it.
    for (int i = 0; i < 8; ++i)
        Calc.PartKey[static_cast<std::size_t>(i)] = i < text.size() ? text.at(i).unicode() : u'0';
}

QString TwoDigits(int value)
{
    if (value < 0 || value > 99)
        throw ECalcRangeError("Range check error: " + std::to_string(value) + " does not fit two key digits");
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
