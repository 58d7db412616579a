#pragma once

// Update_DbU: connection, version test, script collection and
// execution, and the update of one database. The routines that run the
// scripts live in the data layer (data/uSchemaUpdates), shared with the
// first-run setup; this module gives them Trellon's console.

#include "data/uSchemaUpdates.h"

#include <QList>
#include <QString>

class QTextStream;

namespace zapra::db {
class Connection;
}

namespace zapra::dbupdate {

/// A failure raised by the program itself. Its two own failures ("Can't
/// connect to database %s", "Version information ... not found") are of the
/// plain base class, whose name prints as "Exception"; a script file that
/// cannot be read prints as "FileError", a refused script as "ScriptError".
using Exception = data::SchemaUpdateError;

/// Where one run reads and writes. `standard()` is what the program uses:
/// standard output, the connection definitions file of ZapraV10 and the
/// folder `DBupdates` beside the executable.
struct UpdateEnvironment
{
    QTextStream *out = nullptr;
    QString connectionDefsFile;
    QString updatesFolder;

    static UpdateEnvironment standard(QTextStream &out);
    /// Prints each line of a run to `out`.
    data::UpdatePrinter printer() const;
};

using data::InitialVersion;
using data::IsDigit;
using data::IsNonZeroDigit;
using data::IsVersionString;
using data::LoadScriptText;
using data::UpdateScript;

/// The scripts of `connectionName` newer than `currentVersion`, in ascending
/// version order (data::CollectUpdateScripts on the environment's folder,
/// printing its "skipped" lines).
QList<UpdateScript> CollectUpdateScripts(const UpdateEnvironment &env, const QString &connectionName,
                                         const QString &currentVersion);

/// Opens the connection definition `<connection name>_10_0_0` of the shared
/// definitions file; the connection is named after the connection name.
/// Throws db::DbError (or Exception when the definition is missing).
void OpenConnectionDef(const UpdateEnvironment &env, db::Connection &connection);

/// Runs the newer scripts, each in a transaction of its own with its INFOTAB
/// row (data::RunUpdateScripts), printing the run.
void RunUpdateScripts(const UpdateEnvironment &env, db::Connection &connection, const QString &currentVersion);

/// The whole update of one database. Throws on any failure.
void UpdateDatabase(const UpdateEnvironment &env, const QString &connectionName, const QString &displayName);

} // namespace zapra::dbupdate
