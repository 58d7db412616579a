#include "lists/uBackupReader.h"

#include "data/uFirstRunSetup.h"
#include "data/uSchemaUpdates.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/FirebirdBackup.h"
#include "platform/db/DbError.h"
#include "platform/sandbox/ProcessIsolation.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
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
    if (qEnvironmentVariableIntValue("ZAPRA_NO_ISOLATION") == 1)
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
    const platform::TIsolatedResult checked =
        platform::RunIsolatedProgram(checker, {copy, fLogin.userName, fLogin.characterSet, restored,
                                               QString::number(CheckTimeoutMs)},
                                     CheckTimeoutMs);
    QFile::remove(copy);
    if (!checked.ok) {
        fMessage = checked.reported ? checked.error : DamagedText(checked.error);
        Close();
        return false;
    }
    return OpenCopy(restored);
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
            return DamagedText(table.isEmpty() ? e.message() : table + QStringLiteral(": ") + e.message());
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
    const QString message = CheckCopy(copy, login);
    if (!message.isEmpty())
        return message;
    QString reason;
    // Each of the two steps may take at most half of what the program waits
    // (less a margin for reading the copy before them).
    if (!db::copyThroughBackupAndRestore(copy, restored, login.userName, std::max(1000, timeoutMs / 2 - 2000), &reason))
        return DamagedText(reason);
    return {};
}

QString TBackupFile::DamagedText(const QString &reason)
{
    return QStringLiteral("The backup file is damaged") + QStringLiteral("\r\r") + reason;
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
