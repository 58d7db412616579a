#pragma once

// What the three data modules share: opening a module's connection by its
// definition, the fatal end of a failed start, the parameter list of ad-hoc
// Firebird connections, the program's version text and the stored form of
// the options password.

#include "platform/db/ConnectionDefs.h"

#include <QString>
#include <QStringList>

namespace zapra::db {
class Connection;
}

/// Creates the three data modules in the order system, project, global
/// (each ends the program when it cannot open), and frees them again.
void CreateDataModules(const zapra::db::ConnectionDefs &defs, const QString &loginName);
void FreeDataModules();

/// Shows `message` in a plain box (after the splash screen stepped aside)
/// and ends the program with `exitCode`.
[[noreturn]] void DataModuleFatalEnd(const QString &message, int exitCode = 1);

/// The standard fatal text: title, empty line, error, empty line, footer.
QString FatalOpeningText(const QString &title, const QString &error);

/// The parameter list of a Firebird connection, in the order the program
/// has always written it.
QStringList BuildFirebirdConnectionParams(const QString &database, const QString &userName, const QString &password,
                                          const QString &server, const QString &port, bool createDatabase,
                                          bool monitorEnabled, short monitorKind);
/// The same list into the connection's parameters (open it with open()).
void ApplyFirebirdConnectionParams(zapra::db::Connection &connection, const QString &database, const QString &userName,
                                   const QString &password, const QString &server, const QString &port,
                                   bool createDatabase, bool monitorEnabled, short monitorKind);

/// The file version of the running program.
QString GetProgramVersionText();

/// The options password is kept as a salted PBKDF2-SHA256 hash
/// ("pbkdf2-sha256$iterations$salt$hash"), never in a reversible form.
QString HashOptionsPassword(const QString &password);
bool VerifyOptionsPassword(const QString &password, const QString &stored);
