#include "dbupdate/Update_DbU.h"

#include "data/uDataLocations.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/DbError.h"
#include "platform/db/ScriptRunner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTextStream>

#include <algorithm>

namespace zapra::dbupdate {

namespace {

/// Suffix of the connection definitions shared with ZapraV10.
const QString DefinitionSuffix = QStringLiteral("_10_0_0");

void writeLine(const UpdateEnvironment &env, const QString &line = {})
{
    *env.out << line << '\n';
    env.out->flush();
}

/// The lines of the failing statement, indented under the report.
void printFailingStatement(const UpdateEnvironment &env, const UpdateScript &script, const db::DbError &error)
{
    if (error.line() > 0)
        writeLine(env, QStringLiteral("    - Statement at line %1 of \"%2\" failed:").arg(error.line()).arg(script.listName));
    else
        writeLine(env, QStringLiteral("    - \"%1\" failed:").arg(script.listName));
    const QString statement = error.statement();
    if (statement.isEmpty())
        return;
    for (const QString &line : statement.split(QLatin1Char('\n')))
        writeLine(env, QStringLiteral("        ") + line);
}

} // namespace

UpdateEnvironment UpdateEnvironment::standard(QTextStream &out)
{
    UpdateEnvironment env;
    env.out = &out;
    env.connectionDefsFile = data::connectionDefsFile();
    env.updatesFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/DBupdates");
    return env;
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsNonZeroDigit(QChar c)
{
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
}

bool IsVersionString(const QString &text)
{
    if (text.size() != 13)
        return false;
    // Positions counted from 1: 1 a non-zero digit; 3, 6 and 9 an underscore.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int position = int(i) + 1;
        const QChar c = text.at(i);
        if (position == 1) {
            if (!IsNonZeroDigit(c))
                return false;
        } else if (position == 3 || position == 6 || position == 9) {
            if (c != QLatin1Char('_'))
                return false;
        } else if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

QList<UpdateScript> CollectUpdateScripts(const UpdateEnvironment &env, const QString &connectionName,
                                         const QString &currentVersion)
{
    QList<UpdateScript> scripts;
    const QString prefix = connectionName + QLatin1Char('_');
    const qsizetype expectedLength = prefix.size() + currentVersion.size() + 4; // ".sql"

    const QDir folder(env.updatesFolder);
    if (env.updatesFolder.isEmpty() || !folder.exists())
        return scripts;
    // Ordinary files only (no folders, no hidden or system files); the mask
    // is matched without regard to case. Sorted by name so that the
    // "skipped" lines come in a stable order.
    const QStringList names = folder.entryList({prefix + QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (name.size() != expectedLength)
            continue;
        const QString version = name.mid(prefix.size(), name.size() - prefix.size() - 4);
        if (!IsVersionString(version))
            continue;
        if (QString::compare(version, currentVersion, Qt::CaseSensitive) > 0) {
            UpdateScript script;
            script.path = folder.filePath(name);
            script.fileName = name;
            script.listName = name.toUpper();
            script.version = version;
            // The sorted list keeps one entry per upper-case name (two
            // files here may differ only by case).
            const bool duplicate = std::any_of(scripts.cbegin(), scripts.cend(), [&](const UpdateScript &s) {
                return s.listName == script.listName;
            });
            if (!duplicate)
                scripts.append(script);
        } else {
            writeLine(env, QStringLiteral("    - \"%1\" skipped - File Version lowerequal DB version").arg(name));
        }
    }
    std::sort(scripts.begin(), scripts.end(), [](const UpdateScript &a, const UpdateScript &b) {
        return QString::compare(a.listName, b.listName, Qt::CaseInsensitive) < 0;
    });
    return scripts;
}

void OpenConnectionDef(const UpdateEnvironment &env, db::Connection &connection)
{
    db::ConnectionDefs defs;
    QString error;
    if (!defs.load(env.connectionDefsFile, &error))
        throw Exception(error);
    const QString definition = connection.name() + DefinitionSuffix;
    const auto def = defs.find(definition);
    if (!def)
        throw Exception(QStringLiteral("Connection definition %1 not found").arg(definition));
    connection.open(*def);
}

QString LoadScriptText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()),
                        QStringLiteral("FileError"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()),
                        QStringLiteral("FileError"));

    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decoder(encoding); // drops a byte-order mark
    QString text = decoder(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    // As a string list loaded from the file gives it back as one text: lines
    // split at CR LF, CR or LF, each line followed by CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return text;
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    text += QStringLiteral("\r\n");
    return text;
}

void RunUpdateScripts(const UpdateEnvironment &env, db::Connection &connection, const QString &currentVersion)
{
    const QList<UpdateScript> scripts = CollectUpdateScripts(env, connection.name(), currentVersion);
    if (scripts.isEmpty()) {
        writeLine(env, QStringLiteral("    - No sql scripts to process - Finished !!!"));
        return;
    }

    try {
        db::ScriptRunner runner(connection);
        // One transaction for all scripts of this database: a COMMIT inside a
        // script is skipped so that a later failure still undoes everything.
        db::ScriptRunner::Options options;
        options.honourCommit = false;
        connection.beginTransaction();
        for (const UpdateScript &script : scripts) {
            writeLine(env, QStringLiteral("    - \"%1\" will be processed now ...").arg(script.listName));
            const QString text = LoadScriptText(script.path);
            // A failing statement stops the run: recording the script as
            // executed would report a failed update as a success.
            try {
                runner.run(text, options);
            } catch (const db::DbError &e) {
                printFailingStatement(env, script, e);
                throw;
            }
            connection.exec(QStringLiteral("insert into InfoTab ( version, executed_sql ) values ( ?, ? )"),
                            {script.version, text});
            writeLine(env, QStringLiteral("    - InfoTab updated"));
        }
        connection.commit();
        writeLine(env, QStringLiteral("    - Updates finished !!!"));
    } catch (...) {
        writeLine(env, QStringLiteral("    - Error during update - Rollback all changes !!!"));
        try {
            connection.rollback();
        } catch (const db::DbError &) {
            // The failure that ended the update is the one to report; the
            // connection is closed next, which ends the transaction too.
        }
        throw;
    }
}

void UpdateDatabase(const UpdateEnvironment &env, const QString &connectionName, const QString &displayName)
{
    const QString header = QStringLiteral("%1 :").arg(displayName);
    writeLine(env, header);
    writeLine(env, QString(header.size(), QLatin1Char('-')));
    writeLine(env, QStringLiteral("    - Performing database updates, please wait ..."));

    db::Connection connection(connectionName); // closed in every case
    try {
        OpenConnectionDef(env, connection);
    } catch (const std::exception &) {
        throw Exception(QStringLiteral("Can't connect to database %1").arg(displayName));
    }

    QVariant versionMax;
    try {
        versionMax = connection.scalar(QStringLiteral("Select max(version) as version_max from InfoTab"));
    } catch (const std::exception &) {
        throw Exception(QStringLiteral("   - Version information in %1 not found -- ABORT!!!").arg(displayName));
    }

    QString currentVersion = versionMax.isNull() ? QString() : versionMax.toString();
    if (!currentVersion.isEmpty()) {
        writeLine(env, QStringLiteral("    - current version: %1 ").arg(currentVersion));
    } else {
        currentVersion = QString::fromLatin1(InitialVersion);
        // Outside any explicit transaction: committed at once, and kept even
        // when the scripts fail afterwards. The insert trigger overwrites
        // both dates with the current time.
        const QDateTime placeholder(QDate(1900, 1, 1), QTime(0, 0));
        connection.exec(QStringLiteral("insert into InfoTab ( version, date_inserted, date_changed, executed_sql ) "
                                       "values ( ?, ?, ?, ? )"),
                        {currentVersion, placeholder, placeholder,
                         QStringLiteral("Initial data record - no sql executed")});
        writeLine(env, QStringLiteral("    - No version information found, set current version to %1 ").arg(currentVersion));
    }

    RunUpdateScripts(env, connection, currentVersion);
}

} // namespace zapra::dbupdate
