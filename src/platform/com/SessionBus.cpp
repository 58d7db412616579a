/*
 * Manages a server's presence on the session bus: the service file from which the bus can start
 * it, and the well-known name it holds while running. Writing and removing the file both derive
 * its path from the bus name, so they agree on the place. The name functions share the
 * process-wide session connection, and each checks that it is connected before using it. Failures
 * come back as false, with a reason where the caller passed a string for it.
 */
#include "platform/com/SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace zapra::com {

namespace {

/// An Exec argument as the bus's own parser reads it: plain when it holds
/// nothing special, else in single quotes.
QString ExecArgument(const QString &argument)
{
    static const QString plain = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+:,=@%");
    // An empty argument must be written as '' or it would vanish from the Exec line and shift
    // those after it.
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        if (!plain.contains(c))
            needsQuotes = true;
    if (!needsQuotes)
        return argument;
    QString quoted = argument;
    // A single quote cannot stand inside single quotes: close them, add an escaped quote, open
    // them again. So it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString ActivationFilePath(const QString &busName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/dbus-1/services/")
           + busName + QStringLiteral(".service");
}

bool WriteActivationFile(const QString &busName, const QString &program, const QStringList &arguments, QString *error)
{
    const QString path = ActivationFilePath(busName);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("The folder of \"%1\" cannot be made").arg(path);
        return false;
    }
    QStringList exec{ExecArgument(program)};
    for (const QString &argument : arguments)
        exec << ExecArgument(argument);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Both values go in with one call, so a percent sequence inside a path or argument stays as it
    // is.
    const QString text = QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(busName, exec.join(QLatin1Char(' ')));
    file.write(text.toUtf8());
    // Also fails when the write above failed, which is why that result is not tested. The previous
    // file stays in place until this succeeds.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool RemoveActivationFile(const QString &busName, QString *error)
{
    QFile file(ActivationFilePath(busName));
    if (!file.exists() || file.remove())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool SessionBusAvailable()
{
    return QDBusConnection::sessionBus().isConnected();
}

bool ClaimBusName(const QString &busName, QString *error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (error)
            *error = bus.lastError().message();
        return false;
    }
    if (bus.registerService(busName))
        return true;
    // A refusal because the name is taken need not leave a bus error, hence the text of our own.
    if (error)
        *error = bus.lastError().isValid() ? bus.lastError().message()
                                           : QStringLiteral("The name %1 is held by another process").arg(busName);
    return false;
}

bool BusNameHeld(const QString &busName)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> held = bus.interface()->isServiceRegistered(busName);
    // A failed query also gives false, so false does not prove that the name is free.
    return held.isValid() && held.value();
}

void ReleaseBusName(const QString &busName)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.unregisterService(busName);
}

} // namespace zapra::com
