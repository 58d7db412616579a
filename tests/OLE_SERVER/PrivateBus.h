#pragma once

// A D-Bus daemon of a test's own (session type, socket in a temporary
// folder), so that tests never touch the desktop's session bus. Optionally
// open to clients of other Unix users (the server must refuse them itself).

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zapra::test {

class TPrivateBus
{
public:
    explicit TPrivateBus(bool openToOtherUsers = false);
    ~TPrivateBus();
    TPrivateBus(const TPrivateBus &) = delete;
    TPrivateBus &operator=(const TPrivateBus &) = delete;

    bool Started() const { return !fAddress.isEmpty(); }
    /// Why it did not start.
    QString Error() const { return fError; }
    /// The bus address (for DBUS_SESSION_BUS_ADDRESS).
    QString Address() const { return fAddress; }
    /// A new connection of this process to the bus under a name of its own.
    QDBusConnection Connect(const QString &connectionName) const;

private:
    QTemporaryDir fDir;
    QProcess fDaemon;
    QString fAddress;
    QString fError;
};

} // namespace zapra::test
