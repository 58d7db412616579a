#pragma once

// An out-of-process server on the session D-Bus: its well-known name, and
// the activation file with which the bus starts the server on demand
// ($XDG_DATA_HOME/dbus-1/services/<name>.service).

#include <QString>
#include <QStringList>

namespace zapra::com {

/// The activation file of a bus name (it need not exist).
QString ActivationFilePath(const QString &busName);

/// Writes the activation file atomically; Exec starts `program` with
/// `arguments` (quoted where needed). False with the reason in `error`.
bool WriteActivationFile(const QString &busName, const QString &program, const QStringList &arguments,
                         QString *error = nullptr);
/// Removes the activation file; true also when there was none.
bool RemoveActivationFile(const QString &busName, QString *error = nullptr);

/// True when a session bus answers.
bool SessionBusAvailable();
/// Takes the well-known name on the session bus for this process (refused
/// while another process holds it). False with the reason in `error`.
bool ClaimBusName(const QString &busName, QString *error = nullptr);
/// True when some process holds the name on the session bus.
bool BusNameHeld(const QString &busName);
/// Gives the name back.
void ReleaseBusName(const QString &busName);

} // namespace zapra::com
