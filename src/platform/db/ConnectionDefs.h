#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zapra::db {

/// One named connection definition: where a database lives and how to log in.
/// Without a server the database file is opened by the embedded engine.
struct ConnectionDef
{
    QString name;
    QString database;     ///< file path, or "host:path" / "host/port:path"
    QString server;       ///< host name; empty for embedded use
    QString port;         ///< optional port of the server
    QString userName;
    QString password;     ///< a setting of the definitions file; never logged
    QString characterSet = QStringLiteral("UTF8");
    QString role;
    /// Folder a relative embedded database path is taken from: the folder of
    /// the definitions file it was read from (never the current folder).
    QString baseDir;
    /// Create the database file when it does not exist yet (embedded only).
    bool createDatabase = false;

    /// A definition from a parameter list of "name=value" lines (Database,
    /// User_Name, Password, Server with an optional "/port", CharacterSet,
    /// RoleName, CreateDatabase); other names are ignored.
    static ConnectionDef fromParams(const QStringList &params);

    /// Host and path split from `database` when it is written as "host:path".
    QString effectiveServer() const;
    QString effectivePath() const;
    bool isEmbedded() const { return effectiveServer().isEmpty(); }
    /// Why an embedded definition cannot name a database file (its path is
    /// empty or a folder), naming the definition; empty when it can.
    QString embeddedPathProblem() const;
    /// The name handed to the Firebird client: "path" or "host[/port]:path".
    QString clientDatabaseName() const;
};

/// The file of named connection definitions shared by every program of the
/// installation (an INI file: one section per definition).
class ConnectionDefs
{
public:
    /// Reads the file; a missing file yields no definitions and false.
    /// Relative embedded paths are taken from the file's folder.
    bool load(const QString &path, QString *error = nullptr);
    /// Writes the file atomically (a failure leaves the old file as it was).
    bool save(const QString &path, QString *error = nullptr) const;

    std::optional<ConnectionDef> find(const QString &name) const;
    void set(const ConnectionDef &def);
    QStringList names() const;
    bool isEmpty() const { return m_defs.isEmpty(); }

private:
    QList<ConnectionDef> m_defs;
};

} // namespace zapra::db
