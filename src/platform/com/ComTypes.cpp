/*
 * Turns result codes into text, builds errors that carry a code, reduces a reference to its
 * object's identity and counts the client calls being answered.
 */
#include "platform/com/ComTypes.h"

#include "platform/com/Unknown.h"

namespace zapra::com {

QString ResultCodeText(HRESULT hr)
{
    return QStringLiteral("0x") +
           QString::number(static_cast<std::uint32_t>(hr), 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

EOleError::EOleError(HRESULT code, const QString &message)
    : std::runtime_error(message.toStdString()), fCode(code), fMessage(message)
{
}

IUnknown *ObjectIdentity(IUnknown *p)
{
    if (!p)
        return nullptr;
    IUnknown *identity = nullptr;
    if (Failed(p->QueryInterface(IUnknown::IID, &identity)) || !identity)
        return nullptr;
    // Drops the count just taken, so the result is borrowed: use it only while the caller's own
    // reference lives.
    identity->Release();
    return identity;
}

namespace {

// A depth rather than a flag: when a nested scope ends, the outer call still counts as running.
int RunningClientCalls = 0;

} // namespace

bool ClientCallRunning()
{
    return RunningClientCalls > 0;
}

TClientCallScope::TClientCallScope()
{
    ++RunningClientCalls;
}

TClientCallScope::~TClientCallScope()
{
    --RunningClientCalls;
}

} // namespace zapra::com
