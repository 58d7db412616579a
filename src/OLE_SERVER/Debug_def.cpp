/*
 * Reads and writes three log settings under one registry key of the current user and passes
 * changes on to the running log writer where needed. Each access opens its own registry object,
 * and a registry error is swallowed, so callers get a default instead of an exception. A new file
 * name restarts the writer, and a new level is applied to it directly.
 */
#include "OLE_SERVER/Debug_def.h"

#include "OLE_SERVER/LogObj_def.h"
#include "platform/registry/Registry.h"

#include <algorithm>

namespace zapra::ole {

using registry::ERegistryException;
using registry::TRegistry;
using registry::TRootKey;

TDebug::TDebug() : TAutoObject(ZapraClassInfo(QStringLiteral("Debug"))) {}

TDebug::~TDebug()
{
    LogWriter().Log(QStringLiteral("TDebug.Destroy"));
}

void TDebug::Initialize()
{
    TAutoObject::Initialize();
    LogWriter().Log(QStringLiteral("TDebug.Initialize"));
}

bool TDebug::DeclaresInterface(const QUuid &iid) const
{
    return iid == IDebug::IID;
}

QString TDebug::Get_LogFileName()
{
    try {
        TRegistry reg(TRootKey::CurrentUser);
        if (reg.OpenKeyReadOnly(DebugRegistryKey) && reg.ValueExists(QStringLiteral("LogFilename")))
            return reg.ReadString(QStringLiteral("LogFilename"));
    } catch (const ERegistryException &) {
    }
    // Reached when the key or value is absent or reading failed; the caller cannot tell these
    // cases apart.
    return {};
}

void TDebug::Set_LogFileName(const QString &Value)
{
    try {
        TRegistry reg(TRootKey::CurrentUser);
        reg.OpenKey(DebugRegistryKey, true);
        reg.WriteString(QStringLiteral("LogFilename"), Value);
    } catch (const ERegistryException &) {
    }
    // Logged before the restart, so the line lands in the old file and points its reader to the
    // new one.
    LogWriter().Log(QStringLiteral("LogFilename set to \"") + Value + QStringLiteral("\" : See all other logging there ..."));
    // The new writer takes its file name from the registry, so the value has to be stored first.
    RestartLogWriter();
}

std::int32_t TDebug::Get_LogLevel()
{
    try {
        TRegistry reg(TRootKey::CurrentUser);
        // A stored 250 is reported as 100 and a stored -5 as 0.
        if (reg.OpenKeyReadOnly(DebugRegistryKey) && reg.ValueExists(QStringLiteral("Log_Level")))
            return std::clamp(reg.ReadInteger(QStringLiteral("Log_Level")), 0, 100);
    } catch (const ERegistryException &) {
    }
    return 0;
}

void TDebug::Set_LogLevel(std::int32_t Value)
{
    const int clamped = std::clamp(Value, 0, 100);
    try {
        TRegistry reg(TRootKey::CurrentUser);
        reg.OpenKey(DebugRegistryKey, true);
        reg.WriteInteger(QStringLiteral("Log_Level"), clamped);
    } catch (const ERegistryException &) {
    }
    // Still written under the old level; if that was 0, the line is dropped.
    LogWriter().Log(QStringLiteral("TDebug.Set_LogLevel : Log_Level set to %1 ").arg(clamped));
    // The unclamped value will do, since SetLogLevel limits it to 0..100 itself.
    LogWriter().SetLogLevel(Value);
}

bool TDebug::Get_OverrideLogFile()
{
    try {
        TRegistry reg(TRootKey::CurrentUser);
        if (reg.OpenKeyReadOnly(DebugRegistryKey) && reg.ValueExists(QStringLiteral("Override_LogFile")))
            return reg.ReadBool(QStringLiteral("Override_LogFile"));
    } catch (const ERegistryException &) {
    }
    return false;
}

void TDebug::Set_OverrideLogFile(bool Value)
{
    try {
        TRegistry reg(TRootKey::CurrentUser);
        reg.OpenKey(DebugRegistryKey, true);
        reg.WriteBool(QStringLiteral("Override_LogFile"), Value);
    } catch (const ERegistryException &) {
    }
    // The running writer keeps its own flag; the stored one counts from the next time a log file
    // is opened.
    LogWriter().Log(QStringLiteral("Override_LogFile set to %1")
                        .arg(Value ? QStringLiteral("True") : QStringLiteral("False")));
}

} // namespace zapra::ole
