#include "platform/com/Variant.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace zapra::com {

namespace {

enum class TSourceKind { Empty, Signed, Unsigned, Float, Boolean, Text, Reference, Other };

TSourceKind KindOf(const QVariant &v)
{
    // No value and a null pointer both count as Empty, which later converts to 0, False, an empty
    // string or a null reference. An empty string is still Text, and fails as a number.
    if (!v.isValid())
        return TSourceKind::Empty;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
        return TSourceKind::Signed;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return TSourceKind::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return TSourceKind::Float;
    case QMetaType::Bool:
        return TSourceKind::Boolean;
    case QMetaType::QString:
        return TSourceKind::Text;
    case QMetaType::Nullptr:
        return TSourceKind::Empty;
    default:
        break;
    }
    // The reference type gets its identifier at run time, so it cannot be a case label above. Only
    // TUnknownRef itself matches; a ComPtr to another interface counts as Other.
    if (v.metaType() == QMetaType::fromType<TUnknownRef>())
        return TSourceKind::Reference;
    return TSourceKind::Other;
}

/// A number read from any numeric source, kept exact where it can be.
struct TNumber
{
    // Tells which one of the three fields below holds the number; the others mean nothing.
    enum { Int, UInt, Real } Kind = Int;
    qlonglong I = 0;
    qulonglong U = 0;
    double D = 0;
};

/// Texts convert in the program's locale, blanks around the number allowed;
/// "True"/"False" are not numbers.
std::optional<TNumber> ParseNumber(const QString &text)
{
    const QString t = text.trimmed();
    const QLocale locale;
    bool ok = false;
    TNumber n;
    // Tries the exact forms first, so large integers do not lose digits in a double.
    // "9223372036854775808" is one too many for the signed form and is read as unsigned; "1.5",
    // where the locale uses a point, ends up as Real.
    n.I = locale.toLongLong(t, &ok);
    if (ok)
        return n;
    n.U = locale.toULongLong(t, &ok);
    if (ok) {
        n.Kind = TNumber::UInt;
        return n;
    }
    n.D = locale.toDouble(t, &ok);
    if (ok) {
        n.Kind = TNumber::Real;
        return n;
    }
    return std::nullopt;
}

// `kind` must be KindOf(in). On failure `n` is left as it was.
HRESULT ReadNumber(const QVariant &in, TSourceKind kind, TNumber &n)
{
    switch (kind) {
    case TSourceKind::Empty:
        n = TNumber{};
        return S_OK;
    case TSourceKind::Signed:
        n.Kind = TNumber::Int;
        n.I = in.toLongLong();
        return S_OK;
    case TSourceKind::Unsigned:
        n.Kind = TNumber::UInt;
        n.U = in.toULongLong();
        return S_OK;
    case TSourceKind::Float:
        n.Kind = TNumber::Real;
        n.D = in.toDouble();
        return S_OK;
    case TSourceKind::Boolean:
        n.Kind = TNumber::Int;
        // True is -1 in automation. It therefore becomes -1 as an Integer, and overflows as a
        // UInt64.
        n.I = in.toBool() ? -1 : 0;
        return S_OK;
    case TSourceKind::Text: {
        const auto parsed = ParseNumber(in.toString());
        if (!parsed)
            return DISP_E_TYPEMISMATCH;
        n = *parsed;
        return S_OK;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

/// Rounds half to even, as automation's conversion of a float to an integer.
double RoundHalfEven(double d)
{
    return std::nearbyint(d); // the default rounding mode is to nearest, ties to even
}

// Fits a number into lo..hi, both inclusive. `hi` must not be negative, since it is cast to
// unsigned, and `lo` must be -hi - 1, since the Real branch uses -lo as its exclusive upper limit.
HRESULT ToSigned(const TNumber &n, qlonglong lo, qlonglong hi, qlonglong &out)
{
    switch (n.Kind) {
    case TNumber::Int:
        if (n.I < lo || n.I > hi)
            return DISP_E_OVERFLOW;
        out = n.I;
        return S_OK;
    case TNumber::UInt:
        if (n.U > static_cast<qulonglong>(hi))
            return DISP_E_OVERFLOW;
        out = static_cast<qlonglong>(n.U);
        return S_OK;
    case TNumber::Real: {
        // Rounding comes before the range check: for a 32-bit target 2147483647.4 fits, while
        // 2147483647.5 rounds to 2147483648 and overflows. As a double the 64-bit `hi` itself
        // rounds up to 2^63, so only the comparison with -lo keeps that value out of the cast.
        const double r = RoundHalfEven(n.D);
        // 2^63 is not representable as qlonglong: compare in double first.
        if (!std::isfinite(r) || r < static_cast<double>(lo) || r >= -static_cast<double>(lo) ||
            r > static_cast<double>(hi))
            return DISP_E_OVERFLOW;
        out = static_cast<qlonglong>(r);
        if (out > hi)
            return DISP_E_OVERFLOW;
        return S_OK;
    }
    }
    return DISP_E_TYPEMISMATCH;
}

HRESULT ToUnsigned(const TNumber &n, qulonglong &out)
{
    switch (n.Kind) {
    case TNumber::Int:
        if (n.I < 0)
            return DISP_E_OVERFLOW;
        out = static_cast<qulonglong>(n.I);
        return S_OK;
    case TNumber::UInt:
        out = n.U;
        return S_OK;
    case TNumber::Real: {
        const double r = RoundHalfEven(n.D);
        // The limit is 2^64, the first double above the range. The sign is tested after rounding,
        // so -0.5 gives 0 and -0.6 becomes -1 and overflows.
        if (!std::isfinite(r) || r < 0 || r >= 18446744073709551616.0)
            return DISP_E_OVERFLOW;
        out = static_cast<qulonglong>(r);
        return S_OK;
    }
    }
    return DISP_E_TYPEMISMATCH;
}

// Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
double ToDouble(const TNumber &n)
{
    switch (n.Kind) {
    case TNumber::Int:
        return static_cast<double>(n.I);
    case TNumber::UInt:
        return static_cast<double>(n.U);
    case TNumber::Real:
        return n.D;
    }
    return 0;
}

QString NumberText(const QVariant &in, TSourceKind kind)
{
    const QLocale locale;
    if (kind == TSourceKind::Float) {
        // Fifteen significant digits hide binary noise, so 0.1 + 0.2 reads "0.3". The locale's
        // decimal separator is then put in, matching what ParseNumber accepts.
        QString t = QString::number(in.toDouble(), 'g', 15);
        return t.replace(QLatin1Char('.'), locale.decimalPoint());
    }
    if (kind == TSourceKind::Unsigned)
        return QString::number(in.toULongLong());
    return QString::number(in.toLongLong());
}

} // namespace

// Also true for a null reference; callers must still test the pointer.
bool HoldsReference(const QVariant &v)
{
    return v.isValid() && v.metaType() == QMetaType::fromType<TUnknownRef>();
}

// `out` is written only on success. `library` may be null, but then IUnknown is the only interface
// a non-null reference can be converted to.
HRESULT ChangeType(const QVariant &in, const TTypeDesc &type, const TTypeLibrary *library, QVariant &out)
{
    const TSourceKind kind = KindOf(in);
    TNumber n;
    switch (type.Kind) {
    case TVarType::None:
        out = QVariant();
        return S_OK;
    case TVarType::Variant:
        out = in;
        return S_OK;
    case TVarType::Integer:
    case TVarType::Int64: {
        if (const HRESULT hr = ReadNumber(in, kind, n); Failed(hr))
            return hr;
        const bool narrow = type.Kind == TVarType::Integer;
        qlonglong v = 0;
        const HRESULT hr = ToSigned(n, narrow ? std::numeric_limits<std::int32_t>::min()
                                              : std::numeric_limits<qlonglong>::min(),
                                    narrow ? std::numeric_limits<std::int32_t>::max()
                                           : std::numeric_limits<qlonglong>::max(),
                                    v);
        if (Failed(hr))
            return hr;
        // The variant's own type follows the declaration, 32-bit for Integer and 64-bit for Int64,
        // so invokers find the width they were promised.
        out = narrow ? QVariant(static_cast<std::int32_t>(v)) : QVariant(v);
        return S_OK;
    }
    case TVarType::UInt64: {
        if (const HRESULT hr = ReadNumber(in, kind, n); Failed(hr))
            return hr;
        qulonglong v = 0;
        if (const HRESULT hr = ToUnsigned(n, v); Failed(hr))
            return hr;
        out = QVariant(v);
        return S_OK;
    }
    case TVarType::Double:
        if (const HRESULT hr = ReadNumber(in, kind, n); Failed(hr))
            return hr;
        out = QVariant(ToDouble(n));
        return S_OK;
    case TVarType::Boolean:
        // The two words are matched in English whatever the locale. Other text must be a number:
        // "2" gives true, "0" false, and "yes" is a type mismatch.
        if (kind == TSourceKind::Text) {
            const QString t = in.toString().trimmed();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
                out = QVariant(true);
                return S_OK;
            }
            if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
                out = QVariant(false);
                return S_OK;
            }
        }
        if (const HRESULT hr = ReadNumber(in, kind, n); Failed(hr))
            return hr;
        // Nothing is rounded here, so 0.4 is true although it would become 0 as an Integer.
        out = QVariant(ToDouble(n) != 0 || (n.Kind == TNumber::UInt && n.U != 0));
        return S_OK;
    case TVarType::String:
        switch (kind) {
        case TSourceKind::Empty:
            out = QVariant(QString());
            return S_OK;
        case TSourceKind::Text:
            out = in;
            return S_OK;
        case TSourceKind::Boolean:
            out = QVariant(in.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
            return S_OK;
        case TSourceKind::Signed:
        case TSourceKind::Unsigned:
        case TSourceKind::Float:
            out = QVariant(NumberText(in, kind));
            return S_OK;
        default:
            return DISP_E_TYPEMISMATCH;
        }
    case TVarType::Interface: {
        // No value stands for "no object" and gives a null reference, not an error.
        if (kind == TSourceKind::Empty) {
            out = QVariant::fromValue(TUnknownRef());
            return S_OK;
        }
        if (kind != TSourceKind::Reference)
            return DISP_E_TYPEMISMATCH;
        const TUnknownRef ref = in.value<TUnknownRef>();
        if (!ref) {
            out = QVariant::fromValue(TUnknownRef());
            return S_OK;
        }
        // The library is asked first; IUnknown is recognised by name only when the library does
        // not describe it.
        const TInterfaceDesc *iface = library ? library->FindInterface(type.InterfaceName) : nullptr;
        QUuid iid;
        if (iface)
            iid = iface->Iid;
        else if (type.InterfaceName == QLatin1String("IUnknown"))
            iid = IUnknown::IID;
        else
            return DISP_E_TYPEMISMATCH;
        IUnknown *raw = nullptr;
        // Being a reference is not enough: the object itself must answer the declared interface.
        if (Failed(ref->QueryInterface(iid, &raw)) || !raw)
            return DISP_E_TYPEMISMATCH;
        // QueryInterface has already counted this reference, so it is adopted; taking a new one
        // would leave a count that nobody releases.
        out = QVariant::fromValue(TUnknownRef::Attach(raw));
        return S_OK;
    }
    }
    return DISP_E_TYPEMISMATCH;
}

QString TypeName(const TTypeDesc &type)
{
    switch (type.Kind) {
    case TVarType::None:
        return QStringLiteral("none");
    case TVarType::Integer:
        return QStringLiteral("Integer");
    case TVarType::Int64:
        return QStringLiteral("Int64");
    case TVarType::UInt64:
        return QStringLiteral("UInt64");
    case TVarType::Double:
        return QStringLiteral("Double");
    case TVarType::Boolean:
        return QStringLiteral("Boolean");
    case TVarType::String:
        return QStringLiteral("String");
    case TVarType::Variant:
        return QStringLiteral("Variant");
    case TVarType::Interface:
        // A coclass name, where given, is preferred to the name of its default interface.
        return type.CoClassName.isEmpty() ? type.InterfaceName : type.CoClassName;
    }
    return {};
}

} // namespace zapra::com
