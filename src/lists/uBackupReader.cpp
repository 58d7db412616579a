#include "lists/uBackupReader.h"

#include "common/LanguageModules.h"
#include "data/uFirstRunSetup.h"
#include "data/uSchemaUpdates.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/FirebirdBackup.h"
#include "platform/db/DbError.h"
#include "platform/sandbox/ProcessIsolation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QUuid>

#include <QSet>

#include <algorithm>
#include <limits>
#include <map>

namespace zapra::lists {

namespace {

/// The tables and columns the read-in takes from a backup file.
const struct
{
    const char *table;
    QStringList columns;
} BackupFileColumns[] = {
    {"KONSTR10",
     {"ID", "K_PRJINF_ID", "K_F_NR_AUS", "K_NR", "K_LFD_NR", "K_POS_NR", "K_KDN_ZNR", "K_CALC_NR", "K_SAV_ORDER"}},
    {"KONBTL10", {"ID", "KB_F_NR_AUS"}},
    {"KONETR10", {"ID", "KE_F_NR_AUS"}},
    {"PRJINF10", {"ID"}},
    {"MIV8", {"PRJINF_ID"}},
};

/// The tables whose every column the read-in may copy.
const char *const CopiedTables[] = {"KONSTR10", "KONBTL10", "KONETR10", "PRJINF10", "MIV8"};

} // namespace

std::map<QString, QStringList> BackupColumnsAtVersion(const QString &version, const QString &updatesDir,
                                                      const QString &creationScriptText)
{
    std::map<QString, QStringList> columns;
    const QString creation = creationScriptText.isEmpty() ? data::creationScript(data::DatabaseKind::Project)
                                                           : creationScriptText;
    for (const char *name : CopiedTables) {
        const QString table = QString::fromLatin1(name);
        // "CREATE TABLE <name> (" up to the closing ");": one column a line.
        const QRegularExpression start(QStringLiteral("CREATE\\s+TABLE\\s+%1\\s*\\(").arg(table),
                                       QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch found = start.match(creation);
        if (!found.hasMatch())
            continue;
        const qsizetype end = creation.indexOf(QStringLiteral(");"), found.capturedEnd());
        const QString body = creation.mid(found.capturedEnd(), end - found.capturedEnd());
        QStringList &list = columns[table];
        static const QRegularExpression columnLine(QStringLiteral("^\\s*\"?([A-Za-z_][A-Za-z0-9_$]*)\"?\\s+\\S"));
        for (const QString &line : body.split(u'\n')) {
            const QRegularExpressionMatch m = columnLine.match(line);
            if (!m.hasMatch())
                continue;
            const QString column = m.captured(1).toUpper();
            if (column != QLatin1String("CONSTRAINT") && column != QLatin1String("PRIMARY"))
                list << column;
        }
    }
    // Columns the update scripts up to that version added or dropped.
    static const QRegularExpression change(
        QStringLiteral("ALTER\\s+TABLE\\s+(\\w+)\\s+(ADD|DROP)\\s+(?!CONSTRAINT\\b)\"?(\\w+)\"?"),
        QRegularExpression::CaseInsensitiveOption);
    for (const data::UpdateScript &script : data::CollectUpdateScripts(
             updatesDir, QString::fromLatin1(data::ProjectUpdatePrefix), QString::fromLatin1(data::InitialVersion))) {
        if (script.version > version)
            break;
        QFile file(script.path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = change.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const auto table = columns.find(m.captured(1).toUpper());
            if (table == columns.end())
                continue;
            const QString column = m.captured(3).toUpper();
            if (m.captured(2).compare(QLatin1String("ADD"), Qt::CaseInsensitive) == 0) {
                if (!table->second.contains(column))
                    table->second << column;
            } else {
                table->second.removeAll(column);
            }
        }
    }
    return columns;
}

TBackupFile::TBackupFile(db::ConnectionDef login)
    : UpdatesDir(data::shippedUpdatesDirectory()), fLogin(std::move(login))
{
}

TBackupFile::~TBackupFile()
{
    Close();
}

void TBackupFile::Close()
{
    if (fConnection)
        fConnection->close();
    fConnection.reset();
    fFolder.reset();
}

bool TBackupFile::Open(const QString &path)
{
    Close();
    fMessage.clear();
    fPath = path;
    fFolder = std::make_unique<QTemporaryDir>();
    const QString copy = fFolder->isValid()
                             ? QDir(fFolder->path()).filePath(QUuid::createUuid().toString(QUuid::Id128).toUpper())
                             : QString();
    if (copy.isEmpty() || !QFile::copy(path, copy)
        || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner)) {
        fMessage = QStringLiteral("Can not open write protected database files !");
        Close();
        return false;
    }
    if (fInThisProcess)
        return OpenCopy(copy);
    // A file from elsewhere can make the engine crash, and how it behaves on
    // a damaged page changes from run to run: this process never opens it.
    // A program of its own reads it whole and writes what it read into a new
    // database through the engine's backup and restore; only that new
    // database, every page of it written afresh, is opened here.
    const QString checker = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(BackupCheckProgram));
    if (!QFileInfo(checker).isExecutable()) {
        fMessage = QStringLiteral("Couldn't open database !") + QStringLiteral("\r\r")
                   + QStringLiteral("%1 is missing: a backup file is read only through it.").arg(checker);
        Close();
        return false;
    }
    const QString restored = copy + QStringLiteral(".restored");
    const int budget = CheckTimeoutMs > 0 ? CheckTimeoutMs : CheckTimeoutForSize(QFileInfo(copy).size());
    const platform::TIsolatedResult checked = platform::RunIsolatedProgram(
        checker, {copy, fLogin.userName, fLogin.characterSet, restored, QString::number(budget)}, budget);
    QFile::remove(copy);
    if (!checked.ok) {
        fMessage = TranslatedCheckText(checked.reported ? checked.error : DamagedText({}, checked.error));
        Close();
        return false;
    }
    return OpenCopy(restored);
}

bool TBackupFile::OpenInThisProcess(const QString &path)
{
    fInThisProcess = true;
    const bool opened = Open(path);
    fInThisProcess = false;
    return opened;
}

int TBackupFile::CheckTimeoutForSize(qint64 bytes)
{
    // A minute for any file, and two seconds a megabyte beyond: the check
    // reads the file twice and writes it twice, and a slow disk may take a
    // tenth of this. A damaged file is told apart sooner (the backup step
    // that stops moving, a crash, an error).
    const qint64 megabytes = std::max<qint64>(0, bytes) / (1024 * 1024);
    return int(std::min<qint64>(60000 + 2000 * megabytes, std::numeric_limits<int>::max() / 2));
}

namespace {

/// The texts of the check program's answers that are put together of a
/// fixed text and names: each translated as its own text, the names kept.
const char *const CheckTextPatterns[] = {
    "In the table %1.",
    "%1 is not installed (Debian package %2; make run installs it).",
    "It holds the trigger %1, which a project database does not have.",
    "It holds the procedure %1, which a project database does not have.",
    "It holds the function %1, which a project database does not have.",
    "It holds the package %1, which a project database does not have.",
    "%1: the backup step stopped moving on in the table %2.",
};

} // namespace

QString TBackupFile::TranslatedCheckText(const QString &text)
{
    // The check program speaks no language of its own: its heading and the
    // lines made of the patterns above are translated here, the engine's
    // own words stay as the engine gave them.
    QStringList parts = text.split(QStringLiteral("\r\r"));
    if (parts.isEmpty())
        return text;
    parts[0] = TranslatedWindowText(parts[0]);
    for (qsizetype p = 1; p < parts.size(); ++p) {
        QStringList lines = parts[p].split(u'\r');
        for (QString &line : lines) {
            for (const char *pattern : CheckTextPatterns) {
                const QString own = QString::fromLatin1(pattern);
                // The placeholders become groups; the rest is matched as it is.
                QString regex = QRegularExpression::escape(QString(own).replace(QStringLiteral("%1"), QStringLiteral("ARGONE"))
                                                               .replace(QStringLiteral("%2"), QStringLiteral("ARGTWO")));
                regex.replace(QStringLiteral("ARGONE"), QStringLiteral("(.*)")).replace(QStringLiteral("ARGTWO"), QStringLiteral("(.*)"));
                const QRegularExpressionMatch m =
                    QRegularExpression(QStringLiteral("^") + regex + QStringLiteral("$")).match(line);
                if (!m.hasMatch())
                    continue;
                const QString translated = TranslatedWindowText(own);
                line = m.lastCapturedIndex() >= 2 ? translated.arg(m.captured(1), m.captured(2))
                                                  : translated.arg(m.captured(1));
                break;
            }
        }
        parts[p] = lines.join(u'\r');
    }
    return parts.join(QStringLiteral("\r\r"));
}

QString TBackupFile::CheckCopy(const QString &copy, const db::ConnectionDef &login)
{
    // Every table of the file, the engine's own catalogue first, every row
    // and value: a file cut short or with a damaged page fails here, before
    // its catalogue is asked for tables and columns.
    {
        TBackupFile file(login);
        if (!file.Connect(copy))
            return file.Message();
        db::Connection &connection = *file.fConnection;
        QString table;
        try {
            QStringList tables;
            {
                QSqlQuery names = connection.exec(QStringLiteral(
                    "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL AND "
                    "RDB$RELATION_NAME NOT STARTING WITH 'MON$' AND RDB$RELATION_NAME NOT STARTING WITH 'SEC$' "
                    "ORDER BY COALESCE(RDB$SYSTEM_FLAG, 0) DESC, 1"));
                while (names.next())
                    tables << names.value(0).toString();
                if (names.lastError().isValid())
                    throw db::DbError(names.lastError().text());
            }
            for (const QString &name : std::as_const(tables)) {
                table = name;
                QSqlQuery rows = connection.exec(QStringLiteral("SELECT * FROM %1").arg(db::quoteIdentifier(name)));
                const int columns = rows.record().count();
                while (rows.next())
                    for (int i = 0; i < columns; ++i)
                        (void)rows.value(i);
                if (rows.lastError().isValid())
                    throw db::DbError(rows.lastError().text());
            }
        } catch (const db::DbError &e) {
            file.Close();
            return DamagedText(table, e.message());
        }
        // What runs when a database is used: a project backup holds only the
        // triggers of the project schema. Anything else (a trigger on
        // connect, a procedure, a function, a package) would run in the
        // program once the restored copy is opened, and is refused.
        try {
            const QString foreign = ForeignRoutine(connection);
            if (!foreign.isEmpty()) {
                file.Close();
                return QStringLiteral("This is not a ZAPRA Backup file !") + QStringLiteral("\r\r") + foreign;
            }
        } catch (const db::DbError &e) {
            file.Close();
            return DamagedText({}, e.message());
        }
    }
    // Then as Open opens it.
    TBackupFile file(login);
    if (!file.OpenCopy(copy))
        return file.Message();
    return {};
}

QString TBackupFile::CheckAndRestoreCopy(const QString &copy, const db::ConnectionDef &login, const QString &restored,
                                         int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const QString message = CheckCopy(copy, login);
    if (!message.isEmpty())
        return message;
    // The backup and the restore get what is left of the time, less a
    // margin for the answer; a step that stops moving ends much sooner.
    db::TBackupRestoreRun run;
    run.timeoutMs = int(std::max<qint64>(1000, timeoutMs - clock.elapsed() - 2000));
    run.stallMs = std::min(run.stallMs, run.timeoutMs);
    if (db::copyThroughBackupAndRestore(copy, restored, login.userName, run))
        return {};
    if (run.toolMissing)
        return ToolMissingText();
    if (run.stalled && !run.table.isEmpty())
        return DamagedText({}, QStringLiteral("%1: the backup step stopped moving on in the table %2.")
                                   .arg(QFileInfo(db::backupProgram()).fileName(), run.table));
    return DamagedText(run.table, run.error);
}

QString TBackupFile::DamagedText(const QString &table, const QString &reason)
{
    QString text = QStringLiteral("The backup file is damaged") + QStringLiteral("\r\r");
    if (!table.isEmpty())
        text += QStringLiteral("In the table %1.").arg(table) + QStringLiteral("\r");
    return text + reason;
}

QString TBackupFile::ToolMissingText()
{
    return QStringLiteral("A backup file cannot be read without its tool.") + QStringLiteral("\r\r")
           + QStringLiteral("%1 is not installed (Debian package %2; make run installs it).")
                 .arg(db::backupProgram(), QString::fromLatin1(db::BackupProgramPackage));
}

QString TBackupFile::ForeignRoutine(db::Connection &connection)
{
    // The triggers the project schema creates, by the creation script and
    // the update scripts.
    QSet<QString> own;
    QString scripts = data::creationScript(data::DatabaseKind::Project);
    for (const data::UpdateScript &script :
         data::CollectUpdateScripts(data::shippedUpdatesDirectory(), QString::fromLatin1(data::ProjectUpdatePrefix),
                                    QString::fromLatin1(data::InitialVersion))) {
        QFile file(script.path);
        if (file.open(QIODevice::ReadOnly))
            scripts += QString::fromUtf8(file.readAll());
    }
    static const QRegularExpression created(
        QStringLiteral("(?:CREATE\\s+OR\\s+ALTER|RECREATE|CREATE)\\s+TRIGGER\\s+\"?(\\w+)\"?"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = created.globalMatch(scripts); it.hasNext();)
        own.insert(it.next().captured(1).toUpper());
    const auto names = [&](const char *sql) {
        QSqlQuery query = connection.exec(QString::fromLatin1(sql));
        QStringList found;
        while (query.next())
            found << query.value(0).toString().trimmed();
        if (query.lastError().isValid())
            throw db::DbError(query.lastError().text());
        return found;
    };
    for (const QString &trigger :
         names("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
        if (!own.contains(trigger.toUpper()))
            return QStringLiteral("It holds the trigger %1, which a project database does not have.").arg(trigger);
    const struct
    {
        const char *sql;
        const char *text;
    } routines[] = {
        {"SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
         "It holds the procedure %1, which a project database does not have."},
        {"SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
         "It holds the function %1, which a project database does not have."},
        {"SELECT RDB$PACKAGE_NAME FROM RDB$PACKAGES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
         "It holds the package %1, which a project database does not have."},
    };
    for (const auto &routine : routines) {
        const QStringList found = names(routine.sql);
        if (!found.isEmpty())
            return QString::fromLatin1(routine.text).arg(found.first());
    }
    return {};
}

bool TBackupFile::Connect(const QString &copy)
{
    db::ConnectionDef def = fLogin;
    def.name = QStringLiteral("ZAPRAImportDB");
    def.database = copy;
    def.server.clear();
    def.port.clear();
    def.baseDir.clear();
    def.createDatabase = false;
    fConnection = std::make_unique<db::Connection>(QStringLiteral("ZAPRAImportDB-") + QUuid::createUuid().toString(QUuid::Id128));
    try {
        fConnection->open(def);
    } catch (const db::DbError &e) {
        fMessage = QStringLiteral("Couldn't open database !") + QStringLiteral("\r\r") + e.message();
        Close();
        return false;
    }
    return true;
}

bool TBackupFile::OpenCopy(const QString &copy)
{
    if (!Connect(copy))
        return false;
    // A file of a newer program may hold what this one cannot read.
    try {
        fVersion = data::SelectDatabaseVersion(*fConnection);
    } catch (const db::DbError &) {
        fVersion.clear(); // no INFOTAB: judged with the tables below
    }
    if (fVersion.isEmpty())
        fVersion = QString::fromLatin1(data::InitialVersion);
    const QList<data::UpdateScript> scripts = data::CollectUpdateScripts(
        UpdatesDir, QString::fromLatin1(data::ProjectUpdatePrefix), QString::fromLatin1(data::InitialVersion));
    const QString newest = scripts.isEmpty() ? QString::fromLatin1(data::InitialVersion) : scripts.last().version;
    if (fVersion > newest) {
        fMessage = QStringLiteral("The backup file has the database version %1, newer than %2 of this program: it "
                                  "cannot be read.")
                       .arg(fVersion, newest);
        Close();
        return false;
    }
    for (const auto &expected : BackupFileColumns) {
        const QString table = QString::fromLatin1(expected.table);
        const QSqlRecord record = fConnection->database().record(table);
        QString missing = record.isEmpty() ? table : QString();
        for (const QString &column : expected.columns)
            if (missing.isEmpty() && record.indexOf(column) < 0)
                missing = table + u'.' + column;
        if (!missing.isEmpty()) {
            fMessage = QStringLiteral("This is not a ZAPRA Backup file !") + QStringLiteral("\r\r") + missing;
            Close();
            return false;
        }
    }
    // Every column a file of its version has.
    for (const auto &[table, columns] : BackupColumnsAtVersion(fVersion, UpdatesDir)) {
        const QSqlRecord record = fConnection->database().record(table);
        for (const QString &column : columns)
            if (record.indexOf(column) < 0) {
                fMessage = QStringLiteral("This is not a ZAPRA Backup file !") + QStringLiteral("\r\r") + table + u'.'
                           + column;
                Close();
                return false;
            }
    }
    // The list is read here: a damaged file fails now, not in the window.
    fDrawings.clear();
    try {
        QSqlQuery query = fConnection->exec(QStringLiteral("SELECT K_LFD_NR, K_NR, K_POS_NR, K_KDN_ZNR, K_CALC_NR, "
                                                           "K_F_NR_AUS, K_SAV_ORDER FROM KONSTR10 ORDER BY K_SAV_ORDER"));
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < 7; ++i)
                row << query.value(i).toString().trimmed();
            fDrawings << row;
        }
        if (query.lastError().isValid())
            throw db::DbError(query.lastError().text());
    } catch (const db::DbError &e) {
        fDrawings.clear();
        fMessage = QStringLiteral("Couldn't open database !") + QStringLiteral("\r\r") + e.message();
        Close();
        return false;
    }
    return true;
}

QList<QStringList> TBackupFile::Drawings() const
{
    return fDrawings;
}

} // namespace zapra::lists
