/*
 * Starts a dbus-daemon as a child process with a configuration written into the temporary folder,
 * and reads from its output the address it listens on. The constructor does not throw: a failed
 * step leaves fAddress empty and puts the reason into fError, so a test asks Started before it
 * uses Connect. The destructor ends the daemon.
 */
#include "PrivateBus.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

namespace zapra::test {

TPrivateBus::TPrivateBus(bool openToOtherUsers)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        fError = QStringLiteral("dbus-daemon is not installed");
        return;
    }
    const QString config = fDir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        fError = file.errorString();
        return;
    }
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig>\n"
                              "  <type>session</type>\n"
                              "  <listen>%1</listen>\n"
                              "  <auth>EXTERNAL</auth>\n"
                              "  <policy context=\"default\">\n"
                              "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                              "    <allow eavesdrop=\"true\"/>\n"
                              "    <allow own=\"*\"/>\n"
                              "%2"
                              "  </policy>\n"
                              "</busconfig>\n")
                   .arg(openToOtherUsers
                            // An abstract socket: no file whose permissions keep other users out.
                            ? QStringLiteral("unix:abstract=") + fDir.filePath(QStringLiteral("bus"))
                            : QStringLiteral("unix:dir=") + fDir.path(),
                        openToOtherUsers ? QStringLiteral("    <allow user=\"*\"/>\n") : QString())
                   .toUtf8());
    file.close();
    fDaemon.setProgram(daemon);
    // Without forking, the daemon remains the process QProcess started, so its state can be
    // watched and it can be ended later. The address is printed to descriptor 1, its standard
    // output.
    fDaemon.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                          QStringLiteral("--print-address=1")});
    fDaemon.start();
    if (!fDaemon.waitForStarted(10000)) {
        fError = fDaemon.errorString();
        return;
    }
    QByteArray out;
    QDeadlineTimer deadline(20000);
    // The address may arrive in pieces, so output is gathered until a line is complete. The loop
    // also ends after 20 seconds or when the daemon exits, for instance because it rejects the
    // configuration.
    while (!out.contains('\n') && !deadline.hasExpired() && fDaemon.state() == QProcess::Running) {
        fDaemon.waitForReadyRead(100);
        out += fDaemon.readAllStandardOutput();
    }
    if (!out.contains('\n')) {
        fError = QStringLiteral("dbus-daemon gave no address: ") + QString::fromUtf8(fDaemon.readAllStandardError());
        return;
    }
    fAddress = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
}

TPrivateBus::~TPrivateBus()
{
    if (fDaemon.state() == QProcess::Running) {
        fDaemon.terminate();
        // A daemon that ignores the polite request for five seconds is killed, so none outlives
        // the test.
        if (!fDaemon.waitForFinished(5000)) {
            fDaemon.kill();
            fDaemon.waitForFinished();
        }
    }
}

QDBusConnection TPrivateBus::Connect(const QString &connectionName) const
{
    // Qt keeps connections by name: a name already in use gives back the existing connection, not
    // a second client.
    return QDBusConnection::connectToBus(fAddress, connectionName);
}

} // namespace zapra::test
