/*
 * Bind keeps just the member pointer in a lambda; at each call InvokeMember casts the object,
 * unpacks the arguments into a tuple, calls the function and stores outputs back. TVariantTraits
 * supplies the two conversions for each supported type.
 */
#pragma once

// Turns an interface's C++ member function into the invoker of a member
// row: `Bind(&IPoint::Get_X)`. The dispatcher has already converted every
// argument to the declared type, so the conversions here only unpack.
// Non-const reference parameters are output (or in-out) parameters: the
// value the function leaves there is written back into the argument list.

#include "platform/com/TypeInfo.h"

#include <QVariant>

#include <tuple>
#include <type_traits>
#include <utility>

namespace zapra::com {

// Declared without a body, so binding a function with an unsupported parameter or result type
// fails to compile.
template <class T>
struct TVariantTraits;

template <>
struct TVariantTraits<std::int32_t>
{
    static std::int32_t From(const QVariant &v) { return v.toInt(); }
    static QVariant To(std::int32_t v) { return QVariant(v); }
};
template <>
struct TVariantTraits<std::int64_t>
{
    static std::int64_t From(const QVariant &v) { return v.toLongLong(); }
    static QVariant To(std::int64_t v) { return QVariant(static_cast<qlonglong>(v)); }
};
template <>
struct TVariantTraits<std::uint64_t>
{
    static std::uint64_t From(const QVariant &v) { return v.toULongLong(); }
    static QVariant To(std::uint64_t v) { return QVariant(static_cast<qulonglong>(v)); }
};
template <>
struct TVariantTraits<double>
{
    static double From(const QVariant &v) { return v.toDouble(); }
    static QVariant To(double v) { return QVariant(v); }
};
template <>
struct TVariantTraits<bool>
{
    static bool From(const QVariant &v) { return v.toBool(); }
    static QVariant To(bool v) { return QVariant(v); }
};
template <>
struct TVariantTraits<QString>
{
    static QString From(const QVariant &v) { return v.toString(); }
    static QVariant To(const QString &v) { return QVariant(v); }
};
template <>
struct TVariantTraits<QVariant>
{
    static QVariant From(const QVariant &v) { return v; }
    static QVariant To(const QVariant &v) { return v; }
};
template <class I>
struct TVariantTraits<ComPtr<I>>
{
    // The stored reference is asked for I, so an object without that interface arrives as a null
    // pointer.
    static ComPtr<I> From(const QVariant &v) { return QueryInterface<I>(v.value<TUnknownRef>()); }
    static QVariant To(const ComPtr<I> &v) { return QVariant::fromValue(TUnknownRef(v.get())); }
};

namespace detail {

template <class I, class R, class... A, std::size_t... N>
QVariant InvokeMember(R (I::*fn)(A...), IUnknown *self, QVariantList &args, std::index_sequence<N...>)
{
    // IUnknown is a virtual base, from which static_cast cannot go down to I.
    I *target = dynamic_cast<I *>(self);
    if (!target)
        throw EOleError(E_NOINTERFACE, QStringLiteral("Interface not supported"));
    // A put's value counts as an argument. The test must come before the unpacking, which indexes
    // `args` by position.
    if (args.size() != static_cast<qsizetype>(sizeof...(A)))
        throw EOleError(DISP_E_BADPARAMCOUNT, QStringLiteral("Invalid number of parameters"));
    // The tuple holds plain copies, giving reference parameters something to bind to: `QString &`
    // and `const QString &` both refer to a QString here.
    std::tuple<std::decay_t<A>...> values{TVariantTraits<std::decay_t<A>>::From(args[N])...};
    const auto writeBack = [&] {
        ((std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>
              ? void(args[N] = TVariantTraits<std::decay_t<A>>::To(std::get<N>(values)))
              : void()),
         ...);
    };
    if constexpr (std::is_void_v<R>) {
        (target->*fn)(std::get<N>(values)...);
        writeBack();
        return {};
    } else {
        // The call has to finish before writeBack, since it fills the tuple. If it throws, the
        // argument list stays as it was.
        QVariant result = TVariantTraits<std::decay_t<R>>::To((target->*fn)(std::get<N>(values)...));
        writeBack();
        return result;
    }
}

} // namespace detail

template <class I, class R, class... A>
TInvoker Bind(R (I::*fn)(A...))
{
    return [fn](IUnknown *self, QVariantList &args) {
        return detail::InvokeMember(fn, self, args, std::index_sequence_for<A...>{});
    };
}

} // namespace zapra::com
