#pragma once

// A project with drawings, parts, extra items, catalogue parts and hot-dip
// types beside a second project, for the backup writer and its windows;
// the backup file is looked at with isql-fb and gfix.

#include "ListsFixture.h"

#include "data/DM_ZAPRA_PRJDB.h"
#include "lists/uBackupWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace zapra::test {

/// The relation number of `table` in the database file `file`.
inline int RelationOf(const QString &file, const char *table)
{
    return isql(file, QStringLiteral("SET HEADING OFF;\nSELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE "
                                     "RDB$RELATION_NAME = '%1';\n")
                          .arg(QString::fromLatin1(table)))
        .out.trimmed()
        .toInt();
}

/// Offsets of the data pages (page type 5) of `relation` in the bytes of a
/// database file (any relation when negative): the relation number follows
/// the 16-byte page header and the page's sequence number.
inline QList<qint64> DataPagesOf(const QByteArray &bytes, int relation)
{
    const int pageSize = bytes.size() > 17 ? (quint8(bytes.at(16)) | (quint8(bytes.at(17)) << 8)) : 0;
    QList<qint64> pages;
    for (qint64 at = 0; pageSize > 0 && at + pageSize <= bytes.size(); at += pageSize)
        if (bytes.at(at) == 5 &&
            (relation < 0 || (quint8(bytes.at(at + 20)) | (quint8(bytes.at(at + 21)) << 8)) == relation))
            pages << at;
    return pages;
}

/// Gives every drawing of the project database a configuration of the demo
/// catalogue, as every designed support has one: the read-in stores no
/// drawing the program cannot draw.
inline void GiveDrawingsAConfiguration(db::Connection &project)
{
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 101"));
}

class BackupFixture : public ListsFixture
{
protected:
    static constexpr qint64 Key1 = 100000001, Key2 = 100000002, Key3 = 100000003, Key4 = 100000004,
                            KeyOther = 100000009;

    void SetUp() override
    {
        ListsFixture::SetUp();
        db::Connection &project = connection(data::DatabaseKind::Project);
        QList<demo::DemoDrawing> rows;
        const char *const marks[] = {"B-1", "C-2", "A-3", "D-4"};
        for (int n = 1; n <= 4; ++n) {
            demo::DemoDrawing d;
            d.runningNumber = n;
            d.hangerMark = QString::fromLatin1(marks[n - 1]);
            rows << d;
        }
        demo::DemoDrawing other;
        other.projectId = 2;
        other.runningNumber = 9;
        rows << other;
        demo::AddDemoDrawings(project, rows);
        GiveDrawingsAConfiguration(project);
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_KZ = 'DL' WHERE K_F_NR_AUS = ?"), {Key3});
        for (qint64 key : {Key1, Key2, Key3, Key4, KeyOther}) {
            for (int pos : {1, 2})
                insertMinimalRow(project, "KONBTL10", {"KB_F_NR_AUS", "KB_POS"}, {key, pos});
            if (key != Key2)
                insertMinimalRow(project, "KONETR10", {"KE_F_NR_AUS", "KE_BEZ"}, {key, QStringLiteral("extra %1").arg(key)});
        }
        for (int projectId : {1, 1, 2})
            insertMinimalRow(project, "MIV8", {"PRJINF_ID"}, {projectId});
        for (int projectId : {1, 2})
            insertMinimalRow(project, "TYPE_IN_HD", {"PRJINF_ID"}, {projectId});
        OpenDataModules();
        ASSERT_TRUE(out.isValid());
    }

    /// A writer of the drawings `keys` into `destination`.
    lists::TBackupWriter Writer(const std::vector<qint64> &keys, const QString &destination)
    {
        lists::TBackupWriter writer(DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
        writer.Keys = keys;
        writer.ProjectId = 1;
        writer.Destination = destination;
        writer.Login.userName = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.database().userName();
        return writer;
    }

    QString Destination() const { return QDir(out.path()).filePath(QStringLiteral("drawings.ZBF100")); }

    /// A folder no file can be made in (root ignores a folder's mode).
    QString ReadOnlyFolder()
    {
        if (::geteuid() == 0)
            return QStringLiteral("/proc");
        const QString folder = QDir(out.path()).filePath(QStringLiteral("read-only"));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        return folder;
    }

    static QStringList FilesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir out;
};

} // namespace zapra::test
