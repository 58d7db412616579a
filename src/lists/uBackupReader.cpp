#include "lists/uBackupReader.h"

#include "data/uSchemaUpdates.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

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

} // namespace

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
    return true;
}

QList<QStringList> TBackupFile::Drawings() const
{
    QList<QStringList> rows;
    QSqlQuery query = fConnection->exec(QStringLiteral(
        "SELECT K_LFD_NR, K_NR, K_POS_NR, K_KDN_ZNR, K_CALC_NR, K_F_NR_AUS, K_SAV_ORDER FROM KONSTR10 ORDER BY K_SAV_ORDER"));
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < 7; ++i)
            row << query.value(i).toString().trimmed();
        rows << row;
    }
    return rows;
}

} // namespace zapra::lists
