#pragma once

// Bringing a database to the newest schema version: the update scripts of a
// folder, newer than the version recorded in the database's INFOTAB, each
// checked, run in its own transaction and recorded there. Trellon and the
// first-run setup use the same routines, so a new database and an old one
// brought up by Trellon end with the same schema and the same version.

#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

namespace zapra::db {
class Connection;
class DbError;
} // namespace zapra::db

namespace zapra::data {

/// A failure of an update run that is not a database error. `className()` is
/// what Trellon's report line prints: "Exception" for the program's own
/// failures, "FileError" for a script that cannot be read, "ScriptError"
/// for a script refused before any statement of it ran.
class SchemaUpdateError : public std::runtime_error
{
public:
    explicit SchemaUpdateError(const QString &message, const QString &className = QStringLiteral("Exception"))
        : std::runtime_error(message.toStdString()), m_message(message), m_className(className)
    {
    }

    QString message() const { return m_message; }
    QString className() const { return m_className; }

private:
    QString m_message;
    QString m_className;
};

/// The version of a database without any INFOTAB record.
inline constexpr const char *InitialVersion = "10_00_00_0000";

bool IsDigit(QChar c);
bool IsNonZeroDigit(QChar c);
/// DD_DD_DD_DDDD: 13 characters, the first '1'..'9', '_' at positions 3, 6
/// and 9, '0'..'9' everywhere else.
bool IsVersionString(const QString &text);

/// One update script found in the updates folder.
struct UpdateScript
{
    QString path;     ///< full path as found on disk (opened with this)
    QString fileName; ///< name as found on disk
    QString listName; ///< name in upper case: the sort key and what is printed
    QString version;  ///< the version part of the name
};

/// Receives the console lines of an update run (Trellon prints them; the
/// first-run setup passes none).
using UpdatePrinter = std::function<void(const QString &line)>;

/// The script name prefix of the project and the global database.
inline constexpr const char *ProjectUpdatePrefix = "ZAPRA_PRJDB";
inline constexpr const char *GlobalUpdatePrefix = "ZAPRA_GLBDB";

/// The scripts `<connectionName>_<version>.sql` of `folder` newer than
/// `currentVersion`, in ascending version order. Names of the wrong length,
/// with a malformed version, or that are not regular files (folders,
/// symbolic links, devices) are ignored silently; lower or equal versions
/// print the "skipped" line. The mask is matched without regard to case.
QList<UpdateScript> CollectUpdateScripts(const QString &folder, const QString &connectionName,
                                         const QString &currentVersion, const UpdatePrinter &print = {});

/// Reads a script file as the text it records: a byte-order mark decides the
/// encoding (UTF-8 without one), lines joined by CR LF, each line ended.
/// Throws SchemaUpdateError "FileError" when the file cannot be read, and
/// "ScriptError" naming the line and byte when the text is not valid in its
/// encoding (a Windows-1252 "ü" in a UTF-8 file, a cut-off sequence).
QString LoadScriptText(const QString &path);

/// Refuses (SchemaUpdateError "ScriptError", naming the file and the line)
/// a script holding a statement the update run cannot allow: COMMIT RETAIN,
/// ROLLBACK in any form and SET TRANSACTION would end or change the
/// transaction the run records the script in. A plain COMMIT is allowed.
/// Also refuses a script the runner cannot parse.
void CheckUpdateScript(const UpdateScript &script, const QString &text);

/// "Select max(version) ..." of INFOTAB: the current version, empty when
/// the table holds no row. Throws DbError when INFOTAB cannot be read.
QString SelectDatabaseVersion(db::Connection &connection);

/// The current version for the version read: that version (printing the
/// "current version" line), or for none the initial version, whose record is
/// inserted and committed at once (printing the "No version information"
/// line). Throws DbError when the initial record cannot be inserted.
QString EnsureVersionRecord(db::Connection &connection, const QString &versionRead, const UpdatePrinter &print = {});

/// Runs the scripts newer than `currentVersion`, in ascending version order.
/// Every script is read and checked before the first one runs. Each script
/// runs in a transaction of its own together with its INFOTAB row; a COMMIT
/// inside a script commits the part before it (so a script can add a column
/// and then fill it). The first failing statement rolls back the open part
/// of its script and ends the run (DbError); the scripts before it stay
/// applied and recorded, so the database always stands at a recorded
/// version and a rerun continues from there.
void RunUpdateScripts(db::Connection &connection, const QString &folder, const QString &connectionName,
                      const QString &currentVersion, const UpdatePrinter &print = {});

/// The whole of it for one open database: version read, initial record when
/// there is none, the newer scripts of `folder`. What the first-run setup
/// runs on a database it has just created.
void BringDatabaseToNewestVersion(db::Connection &connection, const QString &folder, const QString &connectionName,
                                  const UpdatePrinter &print = {});

/// The folder of the update scripts shipped beside the program.
QString shippedUpdatesDirectory();

} // namespace zapra::data
