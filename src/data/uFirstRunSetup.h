#pragma once

#include <QString>
#include <QStringList>

namespace zapra::data {

/// The three databases and the script that creates each.
enum class DatabaseKind { System, Project, Global };

QString definitionName(DatabaseKind kind);
/// The creation script shipped with the program (UTF-8 text).
QString creationScript(DatabaseKind kind);

struct FirstRunOptions
{
    QString dataDir;            ///< where new database files go
    QString connectionDefsFile; ///< written when it does not exist
    QString catalogueDir;       ///< CSV rows of the catalogue
    QString loginName;          ///< the first user of a new global database
    /// How long a start waits for another start that is setting up the same
    /// data folder before it gives up (milliseconds).
    int setupWaitMs = 300000;
    /// Update scripts applied to a new project or global database after its
    /// creation script, as Trellon applies them (none when empty).
    QString updatesDir;
    /// The Firebird login new files are made by, and so belong to (empty:
    /// the engine's own default). Files later served to that login need it.
    QString firebirdUser;
};

struct FirstRunReport
{
    bool wroteDefinitions = false;
    QStringList createdDatabases; ///< definition names of files created now
};

/// The options of a normal run: data folder, its definitions file, the
/// catalogue beside the program and the current login.
FirstRunOptions defaultFirstRunOptions();

/// Writes the connection definitions when none exist (pointing into the data
/// folder) and creates every missing embedded database from its script: the
/// catalogue with the shipped rows, the project database with project 1, the
/// global database with the login as its first user. An existing file is
/// never opened for writing, overwritten or altered; a database is built
/// under a temporary name and renamed only when complete.
/// Starts of the program that set up one data folder at the same time take
/// turns (a lock file in the data folder, released by the system when its
/// holder dies); the later one finds what the first made. Temporary files a
/// killed start left behind are removed. Nothing is held once it returns.
/// Throws DbError when a definition is missing or unusable, or a database
/// cannot be made.
FirstRunReport ensureDatabases(const FirstRunOptions &options);

/// Creates one database file from its script and fills it as the first run
/// does. Used for new installations and by tests.
void createDatabaseFile(DatabaseKind kind, const QString &path, const FirstRunOptions &options);

} // namespace zapra::data
