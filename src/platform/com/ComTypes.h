#pragma once

// Result codes, identifiers and the error type of the object model.

#include <QString>
#include <QUuid>

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace zapra::com {

using HRESULT = std::int32_t;

constexpr HRESULT MakeResult(std::uint32_t code)
{
    return static_cast<HRESULT>(code);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeResult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeResult(0x80004002u);
constexpr HRESULT E_POINTER = MakeResult(0x80004003u);
constexpr HRESULT E_FAIL = MakeResult(0x80004005u);
constexpr HRESULT E_UNEXPECTED = MakeResult(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = MakeResult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeResult(0x80070057u);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeResult(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeResult(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeResult(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeResult(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = MakeResult(0x80020006u);
constexpr HRESULT DISP_E_NONAMEDARGS = MakeResult(0x80020007u);
constexpr HRESULT DISP_E_EXCEPTION = MakeResult(0x80020009u);
constexpr HRESULT DISP_E_OVERFLOW = MakeResult(0x8002000Au);
constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeResult(0x8002000Eu);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = MakeResult(0x8002000Fu);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeResult(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeResult(0x80040154u);
/// A call refused because the server is inside another call that must not
/// be entered twice ("The message filter indicated that the application is
/// busy.").
constexpr HRESULT RPC_E_SERVERCALL_RETRYLATER = MakeResult(0x8001010Au);

constexpr bool Succeeded(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool Failed(HRESULT hr)
{
    return hr < 0;
}

/// "0x8000FFFF" for messages and logs.
QString ResultCodeText(HRESULT hr);

namespace detail {
constexpr unsigned HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    throw std::invalid_argument("not a hexadecimal digit");
}
constexpr std::uint64_t HexValue(std::string_view s)
{
    std::uint64_t v = 0;
    for (char c : s)
        v = v * 16 + HexDigit(c);
    return v;
}
} // namespace detail

/// An identifier written as in the registry, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
/// turned into a QUuid at compile time.
consteval QUuid Guid(std::string_view s)
{
    if (s.size() != 38 || s[0] != '{' || s[37] != '}' || s[9] != '-' || s[14] != '-' || s[19] != '-' ||
        s[24] != '-')
        throw std::invalid_argument("malformed identifier");
    const auto byteAt = [&](std::size_t pos) { return static_cast<uchar>(detail::HexValue(s.substr(pos, 2))); };
    return QUuid(static_cast<uint>(detail::HexValue(s.substr(1, 8))),
                 static_cast<ushort>(detail::HexValue(s.substr(10, 4))),
                 static_cast<ushort>(detail::HexValue(s.substr(15, 4))), byteAt(20), byteAt(22), byteAt(25),
                 byteAt(27), byteAt(29), byteAt(31), byteAt(33), byteAt(35));
}

/// An error that carries its own result code (negative), as the system's
/// OLE errors do. Raised by the object model itself (class not registered,
/// creation failures) and by members that want a particular code.
class EOleError : public std::runtime_error
{
public:
    EOleError(HRESULT code, const QString &message);
    HRESULT ErrorCode() const { return fCode; }
    QString Message() const { return fMessage; }

private:
    HRESULT fCode;
    QString fMessage;
};

/// Whether a call of a client in another process is being answered now: no
/// window may then wait for a person, for the client waits too.
bool ClientCallRunning();

/// Marks the answer of a client's call for its lifetime.
class TClientCallScope
{
public:
    TClientCallScope();
    ~TClientCallScope();
    TClientCallScope(const TClientCallScope &) = delete;
    TClientCallScope &operator=(const TClientCallScope &) = delete;
};

} // namespace zapra::com
