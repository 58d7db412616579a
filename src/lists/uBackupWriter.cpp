#include "lists/uBackupWriter.h"

#include "data/uFirstRunSetup.h"
#include "data/uSchemaUpdates.h"
#include "data/store/KFields.h"
#include "lists/uKeyLists.h"
#include "lists/uTableCopy.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/FirebirdClient.h"
#include "platform/db/ScriptRunner.h"
#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStorageInfo>
#include <QUuid>

#include <cstdio>
#include <optional>

namespace zapra::lists {

namespace {

/// A copy failed: the table and the drawing it was at.
struct BackupCopyError
{
    QString table;
    QString drawing;
    QString reason;
};

QString CannotCreateText(const QString &requested, const QString &built, int step)
{
    return QStringLiteral("Can not created %1 file !").arg(requested)
           + QStringLiteral(" [%1]:(%2)").arg(step).arg(built);
}

/// A name in `folder` that does not exist yet, beginning with `stem`.
QString FreshName(const QString &folder, const QString &stem)
{
    for (;;) {
        const QString candidate = QDir(folder).filePath(
            stem + QString::number(QRandomGenerator::global()->generate64(), 16));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

/// The temporary folder's name for a file: 32 hexadecimal digits.
QString GuidFileName(const QString &folder)
{
    for (;;) {
        const QString candidate = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::Id128).toUpper());
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool ReplaceFile(const QString &from, const QString &to)
{
    // rename(2) replaces the target in one step: there is never a moment
    // without a file of that name once one existed.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

/// When this program started: taken while the program loads (the process's
/// start time in /proc is only as exact as the boot time, seconds off).
const QDateTime ProgramStartTime = QDateTime::currentDateTime();

QDateTime ProgramStart()
{
    return ProgramStartTime;
}

/// Whether a file in the temporary folder is a database file a backup run
/// built there: 32 hexadecimal digits, a Firebird header page.
bool IsTemporaryBackupFile(const QFileInfo &file)
{
    static const QRegularExpression guid(QStringLiteral("^[0-9A-F]{32}$"));
    if (!guid.match(file.fileName()).hasMatch())
        return false;
    QFile bytes(file.absoluteFilePath());
    if (!bytes.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = bytes.read(20);
    // Page type 1 (header), and the Firebird flag in the on-disk version.
    return header.size() == 20 && header.at(0) == 1 && (quint8(header.at(19)) & 0x80) != 0;
}

/// Files that runs killed before this program started left behind: the
/// files built beside a destination in `folder`, and with `temporary` the
/// files built in the temporary folder for a destination not on a local
/// disk. A file written since this program started may belong to a run of
/// another program still going on: it stays.
void RemoveLeftoverBuildFiles(const QString &folder, const QString &temporary)
{
    const QDateTime start = ProgramStart();
    static const QRegularExpression building(QStringLiteral("\\.creating-[0-9a-f]+$"));
    const QDir destination(folder);
    for (const QFileInfo &file : destination.entryInfoList(QDir::Files | QDir::Hidden))
        if (building.match(file.fileName()).hasMatch() && file.lastModified() < start)
            QFile::remove(file.absoluteFilePath());
    if (temporary.isEmpty())
        return;
    for (const QFileInfo &file : QDir(temporary).entryInfoList(QDir::Files | QDir::Hidden))
        if (file.lastModified() < start && IsTemporaryBackupFile(file))
            QFile::remove(file.absoluteFilePath());
}

} // namespace

bool IsLocalDiskFolder(const QString &folder)
{
    const QStorageInfo storage(folder);
    if (!storage.isValid())
        return false;
    const QByteArray type = storage.fileSystemType().toLower();
    static const char *const network[] = {"nfs", "nfs4", "cifs", "smb", "smb2", "smbfs", "smb3", "ncpfs", "afs",
                                          "9p",  "fuse.sshfs", "sshfs", "davfs", "fuse.davfs", "ceph", "glusterfs",
                                          "fuse.glusterfs", "lustre", "gfs2", "ocfs2", "fuse.rclone"};
    for (const char *name : network)
        if (type == name)
            return false;
    // A removable drive: its block device's "removable" flag.
    const QString device = QFileInfo(QString::fromLocal8Bit(storage.device())).canonicalFilePath();
    if (device.startsWith(QStringLiteral("/dev/"))) {
        QString block = device.mid(5);
        // A partition (sdb1, mmcblk0p1, nvme0n1p2) reports through its disk.
        for (const QString &disk : QDir(QStringLiteral("/sys/block")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (block.startsWith(disk)) {
                QFile removable(QStringLiteral("/sys/block/%1/removable").arg(disk));
                if (removable.open(QIODevice::ReadOnly) && removable.readAll().trimmed() == "1")
                    return false;
            }
    }
    return true;
}

TBackupWriter::TBackupWriter(db::Connection &project)
    : UpdatesDir(data::shippedUpdatesDirectory()), TempDir(QDir::tempPath()), fProject(project)
{
}

TBackupResult TBackupWriter::Run()
{
    TBackupResult result;
    const auto fail = [&](TMsgDlgType type, const QString &text) {
        result.messages.append({type, text});
        return result;
    };
    fLastDrawingNumber.clear();

    // Where the file is built.
    const QFileInfo requested(Destination);
    const QString folder = requested.absolutePath();
    const bool local = IsLocalFolder(folder);
    RemoveLeftoverBuildFiles(folder, local ? QString() : TempDir);
    if (local) {
        fBuildFile = FreshName(folder, requested.fileName() + QStringLiteral(".creating-"));
    } else {
        fBuildFile = GuidFileName(TempDir);
        if (!IsLocalFolder(TempDir))
            return fail(mtError, CannotCreateText(Destination, fBuildFile, 1));
    }
    const auto removeBuildFile = [&] { QFile::remove(fBuildFile); };

    db::ConnectionDef def = Login;
    def.name = QStringLiteral("ZAPRAExportDB");
    def.database = fBuildFile;
    def.server.clear();
    def.port.clear();
    def.baseDir.clear();
    def.createDatabase = false;
    db::Connection backup(QStringLiteral("ZAPRAExportDB"));
    try {
        db::createDatabase(def);
        backup.open(def);
    } catch (const db::DbError &e) {
        backup.close();
        removeBuildFile();
        result.messages.append({mtError, QStringLiteral("Unable to open database !")});
        return fail(mtError, e.message());
    }

    // The schema, committed before any row: the project's creation script,
    // then the update scripts, as a new project database gets them.
    try {
        db::ScriptRunner(backup).run(SchemaScript.isEmpty() ? data::creationScript(data::DatabaseKind::Project)
                                                            : SchemaScript);
        data::BringDatabaseToNewestVersion(backup, UpdatesDir, QString::fromLatin1(data::ProjectUpdatePrefix));
    } catch (const std::exception &e) {
        const QString reason = dynamic_cast<const db::DbError *>(&e)
                                   ? static_cast<const db::DbError &>(e).message()
                                   : dynamic_cast<const data::SchemaUpdateError *>(&e)
                                         ? static_cast<const data::SchemaUpdateError &>(e).message()
                                         : QString::fromUtf8(e.what());
        backup.close();
        removeBuildFile();
        return fail(mtError, QStringLiteral("Error while creating backup file %1").arg(reason));
    }

    // The rows, in one transaction.
    bool aborted = false;
    try {
        db::TransactionGuard copy(backup);
        BackupCopyError at{QStringLiteral("PRJINF10"), QString(), QString()};
        try {
            TTableCopy project(backup, QStringLiteral("PRJINF10"));
            std::vector<QVariantList> rows;
            project.Read(fProject, QStringLiteral("SELECT * FROM PRJINF10 WHERE ID = ?"), {ProjectId}, rows);
            if (rows.size() != 1)
                throw db::DbError(QStringLiteral("Project %1 not found").arg(ProjectId));
            project.Write(rows.front());
            const qint64 backupProjectId = rows.front().at(project.ColumnIndex(QStringLiteral("ID"))).toLongLong();

            if (CopyCatalogParts) {
                at.table = QStringLiteral("MIV8");
                TTableCopy parts(backup, QStringLiteral("MIV8"));
                rows.clear();
                parts.Read(fProject, QStringLiteral("SELECT * FROM MIV8 WHERE PRJINF_ID = ?"), {ProjectId}, rows);
                for (QVariantList &row : rows) {
                    if (const int i = parts.ColumnIndex(QStringLiteral("PRJINF_ID")); i >= 0)
                        row[i] = backupProjectId;
                    parts.Write(row);
                }
            }

            TTableCopy drawings(backup, QStringLiteral("KONSTR10"));
            TTableCopy partsLists(backup, QStringLiteral("KONBTL10"));
            TTableCopy extraItems(backup, QStringLiteral("KONETR10"));
            for (TTableCopy *table : {&drawings, &partsLists, &extraItems})
                table->SetSourceFile(fProject.database().databaseName());
            const int count = int(Keys.size());
            for (size_t first = 0; first < Keys.size() && !aborted; first += KeyGroupSize) {
                // One group of drawings in memory at a time.
                const std::span<const qint64> group(Keys.data() + first, std::min<size_t>(KeyGroupSize, Keys.size() - first));
                // The group's drawings as key ranges: an IN list of 1,000
                // keys costs the engine a comparison with every key for
                // every part row. A range may hold drawings stored
                // meanwhile; only the group's keys are written.
                const std::vector<TKeyRange> ranges = ChosenKeyRuns(fProject, group);
                const auto readGroup = [&](TTableCopy &table, const char *sql, const char *keyColumn) {
                    std::vector<QVariantList> groupRows;
                    ForEachKeyRangeGroup(fProject, QString::fromLatin1(sql), QString::fromLatin1(keyColumn), ranges,
                                         [&](QSqlQuery &query) { table.Collect(query, groupRows); });
                    QHash<qint64, std::vector<QVariantList>> byKey;
                    const int keyAt = table.ColumnIndex(QString::fromLatin1(keyColumn));
                    for (QVariantList &row : groupRows)
                        byKey[keyAt >= 0 ? row.at(keyAt).toLongLong() : 0].push_back(std::move(row));
                    return byKey;
                };
                at.table = QStringLiteral("KONSTR10");
                auto groupDrawings = readGroup(drawings, "SELECT * FROM KONSTR10 WHERE %1", "K_F_NR_AUS");
                at.table = QStringLiteral("KONBTL10");
                auto groupParts = readGroup(partsLists, "SELECT * FROM KONBTL10 WHERE %1 ORDER BY ID",
                                            "KB_F_NR_AUS");
                at.table = QStringLiteral("KONETR10");
                auto groupExtras = readGroup(extraItems, "SELECT * FROM KONETR10 WHERE %1 ORDER BY ID",
                                             "KE_F_NR_AUS");
                for (size_t i = 0; i < group.size(); ++i) {
                    const int position = int(first + i) + 1;
                    if (OnDrawing && !OnDrawing(position, count)) {
                        aborted = true;
                        break;
                    }
                    const qint64 key = group[i];
                    at.drawing = DrawingNumberFromKey(key);
                    at.table = QStringLiteral("KONSTR10");
                    // A drawing deleted meanwhile has no row; its parts are
                    // looked up all the same.
                    for (QVariantList &row : groupDrawings[key]) {
                        row[drawings.ColumnIndex(QStringLiteral("K_PRJINF_ID"))] = backupProjectId;
                        row[drawings.ColumnIndex(QStringLiteral("K_SAV_ORDER"))] = position;
                        drawings.Write(row);
                    }
                    at.table = QStringLiteral("KONBTL10");
                    for (QVariantList &row : groupParts[key])
                        partsLists.Write(row);
                    at.table = QStringLiteral("KONETR10");
                    for (QVariantList &row : groupExtras[key])
                        extraItems.Write(row);
                    fLastDrawingNumber = at.drawing;
                }
            }
        } catch (const db::DbError &e) {
            throw BackupCopyError{at.table, at.drawing, e.message()};
        } catch (const std::exception &e) {
            throw BackupCopyError{at.table, at.drawing, QString::fromUtf8(e.what())};
        }
        if (aborted) {
            copy.rollback();
        } else {
            copy.commit();
        }
    } catch (const BackupCopyError &e) {
        backup.close();
        removeBuildFile();
        return fail(mtError, QStringLiteral("Unable to copy data of table %1 : (%2)\r\n[%3]").arg(e.table, e.drawing, e.reason));
    } catch (const db::DbError &e) {
        backup.close();
        removeBuildFile();
        return fail(mtError, QStringLiteral("Unable to copy data of table %1 : (%2)\r\n[%3]")
                                 .arg(QStringLiteral("KONSTR10"), fLastDrawingNumber, e.message()));
    }
    backup.close();
    if (aborted) {
        removeBuildFile();
        result.kind = TBackupResult::Kind::Aborted;
        return fail(mtInformation, QStringLiteral("Process was terminated !"));
    }

    // Into place.
    if (local) {
        if (!ReplaceFile(fBuildFile, Destination)) {
            removeBuildFile();
            return fail(mtError, CannotCreateText(Destination, fBuildFile, 2));
        }
    } else {
        // Copied beside the destination first, then renamed over it.
        const QString copy = FreshName(folder, requested.fileName() + QStringLiteral(".creating-"));
        if (!QFile::copy(fBuildFile, copy) || !ReplaceFile(copy, Destination)) {
            QFile::remove(copy);
            return fail(mtError, CannotCreateText(Destination, fBuildFile, 2));
        }
        removeBuildFile();
    }
    result.kind = TBackupResult::Kind::Done;
    return result;
}

} // namespace zapra::lists
