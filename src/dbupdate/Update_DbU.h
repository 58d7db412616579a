#pragma once

// Update_DbU: connection, version test, script collection and
// execution, and the update of one database.

#include <QList>
#include <QString>

#include <stdexcept>

class QTextStream;

namespace zapra::db {
class Connection;
}

namespace zapra::dbupdate {

/// A failure raised by the program itself. Its two own failures ("Can't
/// connect to database %s", "Version information ... not found") are of the
/// plain base class, whose name prints as "Exception"; a script file that
/// cannot be read prints as "FileError".
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString &message, const QString &className = QStringLiteral("Exception"))
        : std::runtime_error(message.toStdString()), m_message(message), m_className(className)
    {
    }

    QString message() const { return m_message; }
    QString className() const { return m_className; }

private:
    QString m_message;
    QString m_className;
};

/// Where one run reads and writes. `standard()` is what the program uses:
/// standard output, the connection definitions file of ZapraV10 and the
/// folder `DBupdates` beside the executable.
struct UpdateEnvironment
{
    QTextStream *out = nullptr;
    QString connectionDefsFile;
    QString updatesFolder;

    static UpdateEnvironment standard(QTextStream &out);
};

/// The version of a database without any INFOTAB record.
inline constexpr const char *InitialVersion = "10_00_00_0000";

bool IsDigit(QChar c);
bool IsNonZeroDigit(QChar c);
/// DD_DD_DD_DDDD: 13 characters, the first '1'..'9', '_' at positions 3, 6
/// and 9, '0'..'9' everywhere else.
bool IsVersionString(const QString &text);

/// One update script found in `DBupdates`.
struct UpdateScript
{
    QString path;     ///< full path as found on disk (opened with this)
    QString fileName; ///< name as found on disk
    QString listName; ///< name in upper case: the sort key and what is printed
    QString version;  ///< the version part of the name
};

/// The scripts of `connectionName` newer than `currentVersion`, in ascending
/// version order. Files of the wrong name length or with a malformed version
/// are ignored silently; lower or equal versions print the "skipped" line.
/// The mask `<connection name>_*.sql` is matched without regard to case, so
/// that scripts named in any case are found.
QList<UpdateScript> CollectUpdateScripts(const UpdateEnvironment &env, const QString &connectionName,
                                         const QString &currentVersion);

/// Opens the connection definition `<connection name>_10_0_0` of the shared
/// definitions file; the connection is named after the connection name.
/// Throws db::DbError (or Exception when the definition is missing).
void OpenConnectionDef(const UpdateEnvironment &env, db::Connection &connection);

/// Runs the collected scripts in one transaction and records each in INFOTAB.
/// A failing statement stops the run (the failing statement is printed),
/// and every script of this run is rolled back with its INFOTAB row.
void RunUpdateScripts(const UpdateEnvironment &env, db::Connection &connection, const QString &currentVersion);

/// The whole update of one database. Throws on any failure.
void UpdateDatabase(const UpdateEnvironment &env, const QString &connectionName, const QString &displayName);

/// Reads a script file as the text it records: a byte-order mark decides the
/// encoding (UTF-8 without one), lines joined by CR LF, each line ended.
/// Throws Exception ("FileError") when the file cannot be read.
QString LoadScriptText(const QString &path);

} // namespace zapra::dbupdate
