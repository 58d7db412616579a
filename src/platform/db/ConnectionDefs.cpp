/*
 * Turns parameter lists or an INI file into connection definitions and works out from each which
 * server and path to open. The `effective...` methods do that on demand from the raw fields, and
 * the embedded check and the client name build on them, so a changed field takes effect at once.
 * `ConnectionDefs` keeps the definitions in a list, searched by name without regard to case.
 * `load` replaces that list, `set` edits it in memory, and only `save` writes it to disk.
 */
#include "platform/db/ConnectionDefs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

namespace zapra::db {

namespace {

// "host:path" or "host/port:path"; a single letter before the colon is not a
// host, so that a drive-letter path written on another system still reads.
const QRegularExpression &hostPrefix()
{
    // "srv/3051:/data/a.fdb" gives "srv/3051" and "/data/a.fdb". "C:/data/a.fdb" does not match,
    // because the host needs at least two characters, and so counts as an embedded path.
    static const QRegularExpression re(QStringLiteral("^([^/:\\\\]{2,}(?:/\\d+)?):(.+)$"));
    return re;
}

} // namespace

// Names are trimmed and matched without regard to case; values are kept exactly, spaces included.
// When a name is repeated, the last line wins. `baseDir` stays empty, so a relative path is not
// resolved against any folder.
ConnectionDef ConnectionDef::fromParams(const QStringList &params)
{
    ConnectionDef def;
    for (const QString &line : params) {
        // Only the first "=" splits the line, so "Password=a=b" gives the value "a=b". Lines
        // without "=" or starting with it are skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        if (name.compare(QLatin1String("ConnectionDef"), Qt::CaseInsensitive) == 0) {
            def.name = value;
        } else if (name.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0) {
            def.database = value;
        } else if (name.compare(QLatin1String("User_Name"), Qt::CaseInsensitive) == 0) {
            def.userName = value;
        } else if (name.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0) {
            def.password = value;
        } else if (name.compare(QLatin1String("Server"), Qt::CaseInsensitive) == 0) {
            // "srv/3051" fills both fields. A value without a slash clears the port, so a later
            // Server line leaves nothing of an earlier one.
            const qsizetype slash = value.indexOf(QLatin1Char('/'));
            def.server = slash < 0 ? value : value.left(slash);
            def.port = slash < 0 ? QString() : value.mid(slash + 1);
        } else if (name.compare(QLatin1String("CharacterSet"), Qt::CaseInsensitive) == 0) {
            def.characterSet = value;
        } else if (name.compare(QLatin1String("RoleName"), Qt::CaseInsensitive) == 0) {
            def.role = value;
        } else if (name.compare(QLatin1String("CreateDatabase"), Qt::CaseInsensitive) == 0) {
            def.createDatabase = value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        }
    }
    return def;
}

// A filled `server` wins and `database` is then not searched for a host. `port` counts only
// together with `server`; a host written in `database` carries its own port.
QString ConnectionDef::effectiveServer() const
{
    if (!server.isEmpty())
        return port.isEmpty() ? server : server + QLatin1Char('/') + port;
    const auto m = hostPrefix().match(database);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Follows the same order as `effectiveServer`, so that host and path come from the same source.
// With a server set, `database` is passed on whole, even if it contains a colon.
QString ConnectionDef::effectivePath() const
{
    if (!server.isEmpty())
        return database;
    const auto m = hostPrefix().match(database);
    if (m.hasMatch())
        return m.captured(2); // the server's own path or alias
    // An embedded path relative to the definitions file, so that the same
    // file is opened whatever folder the program was started from.
    if (!database.trimmed().isEmpty() && !baseDir.isEmpty() && QDir::isRelativePath(database))
        return QDir::cleanPath(QDir(baseDir).absoluteFilePath(database));
    return database;
}

// Paths on a server are not checked, as they mean nothing on this machine. A file that does not
// exist is no problem here, since `createDatabase` may ask for it to be made.
QString ConnectionDef::embeddedPathProblem() const
{
    if (!isEmbedded())
        return {};
    const QString path = effectivePath();
    if (path.trimmed().isEmpty())
        return QStringLiteral("Connection definition %1 names no database file (Database is empty)").arg(name);
    // `isDir` is false for a folder that does not exist, so a trailing slash is tested separately.
    if (path.endsWith(QLatin1Char('/')) || QFileInfo(path).isDir())
        return QStringLiteral("Connection definition %1 names a folder, not a database file: \"%2\"").arg(name, path);
    return {};
}

QString ConnectionDef::clientDatabaseName() const
{
    const QString host = effectiveServer();
    return host.isEmpty() ? effectivePath() : host + QLatin1Char(':') + effectivePath();
}

bool ConnectionDefs::load(const QString &path, QString *error)
{
    // Cleared before any check, so a failed load leaves an empty list, not the previous
    // definitions.
    m_defs.clear();
    // QSettings reports no error for a missing file and just reads as empty, so existence is
    // tested first.
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("Connection definitions file \"%1\" not found").arg(path);
        return false;
    }
    const QString baseDir = QFileInfo(path).absolutePath();
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("Connection definitions file \"%1\" cannot be read").arg(path);
        return false;
    }
    // Only sections become definitions; keys outside a section are ignored. CreateDatabase is not
    // read from the file and stays false.
    const QStringList groups = ini.childGroups();
    for (const QString &group : groups) {
        ini.beginGroup(group);
        ConnectionDef def;
        def.name = group;
        def.database = ini.value(QStringLiteral("Database")).toString();
        def.server = ini.value(QStringLiteral("Server")).toString();
        def.port = ini.value(QStringLiteral("Port")).toString();
        def.userName = ini.value(QStringLiteral("User_Name")).toString();
        def.password = ini.value(QStringLiteral("Password")).toString();
        // The default applies only when the key is absent; a key with an empty value gives an
        // empty character set, which `applyConnectionDef` replaces with UTF8.
        def.characterSet = ini.value(QStringLiteral("CharacterSet"), QStringLiteral("UTF8")).toString();
        def.role = ini.value(QStringLiteral("RoleName")).toString();
        def.baseDir = baseDir;
        ini.endGroup();
        m_defs.append(def);
    }
    return true;
}

bool ConnectionDefs::save(const QString &path, QString *error) const
{
    // QSettings writes in place; write a temporary beside the target and
    // commit it with QSaveFile so that a failure keeps the old file whole.
    const QString staging = path + QStringLiteral(".staging");
    // QSettings would merge into a file left from an earlier run, keeping sections that are no
    // longer in the list.
    QFile::remove(staging);
    {
        QSettings ini(staging, QSettings::IniFormat);
        for (const ConnectionDef &def : m_defs) {
            ini.beginGroup(def.name);
            ini.setValue(QStringLiteral("Database"), def.database);
            // Empty optional values are left out; `load` reads a missing key back as empty.
            if (!def.server.isEmpty())
                ini.setValue(QStringLiteral("Server"), def.server);
            if (!def.port.isEmpty())
                ini.setValue(QStringLiteral("Port"), def.port);
            ini.setValue(QStringLiteral("User_Name"), def.userName);
            if (!def.password.isEmpty())
                ini.setValue(QStringLiteral("Password"), def.password);
            ini.setValue(QStringLiteral("CharacterSet"), def.characterSet);
            if (!def.role.isEmpty())
                ini.setValue(QStringLiteral("RoleName"), def.role);
            ini.endGroup();
        }
        // Forces the write now, so that `status` reflects it. The settings object is gone before
        // the file is read below.
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            QFile::remove(staging);
            if (error)
                *error = QStringLiteral("Cannot write connection definitions to \"%1\"").arg(path);
            return false;
        }
    }
    QFile in(staging);
    QSaveFile out(path);
    // The target is opened only if the staging file could be read. Until `commit` succeeds,
    // QSaveFile leaves the old target in place.
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
    if (ok) {
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner); // may hold a password
        ok = out.write(in.readAll()) >= 0 && out.commit();
    }
    // Closed before removal, because Windows does not delete a file that is still open.
    in.close();
    QFile::remove(staging);
    if (!ok && error)
        *error = QStringLiteral("Cannot write connection definitions to \"%1\"").arg(path);
    return ok;
}

// Returns a copy, so changes to it reach the list only through `set`. If names differ only in
// case, the first one is found.
std::optional<ConnectionDef> ConnectionDefs::find(const QString &name) const
{
    for (const ConnectionDef &def : m_defs)
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            return def;
    return std::nullopt;
}

void ConnectionDefs::set(const ConnectionDef &def)
{
    for (ConnectionDef &existing : m_defs) {
        if (existing.name.compare(def.name, Qt::CaseInsensitive) == 0) {
            // Replaces the whole definition, including the case of its name, and keeps its
            // position in the list. Fields left empty in `def` are not filled from the old one.
            existing = def;
            return;
        }
    }
    m_defs.append(def);
}

QStringList ConnectionDefs::names() const
{
    QStringList result;
    for (const ConnectionDef &def : m_defs)
        result << def.name;
    return result;
}

} // namespace zapra::db
