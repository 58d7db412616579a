#pragma once

// A backup file (ZBF100) opened for reading back: always through a private
// copy in a private temporary folder (the engine writes to what it opens,
// and a read-only or mailed file must stay as it was), checked for the
// tables and columns the read-in uses before anything is read from it.

#include "platform/db/ConnectionDefs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace zapra::db {
class Connection;
}

namespace zapra::lists {

/// The columns of the tables the read-in copies (KONSTR10, KONBTL10,
/// KONETR10, PRJINF10, MIV8) in a project database of `version`: those of
/// the creation script (the program's, when `creationScriptText` is empty)
/// with the columns the update scripts up to that version add or drop.
std::map<QString, QStringList> BackupColumnsAtVersion(const QString &version, const QString &updatesDir,
                                                      const QString &creationScriptText = {});

class TBackupFile
{
public:
    /// `login`: the user (and options) the copy is opened with, those of
    /// the project connection, as the backup writer's.
    explicit TBackupFile(db::ConnectionDef login);
    ~TBackupFile();
    TBackupFile(const TBackupFile &) = delete;
    TBackupFile &operator=(const TBackupFile &) = delete;

    /// Opens a private copy of `path`; false with Message() set to the box
    /// text ("Can not open write protected database files !", "Couldn't open
    /// database !" with the reason, a version newer than the program's
    /// naming both, "This is not a ZAPRA Backup file !" with the missing
    /// table or column).
    bool Open(const QString &path);
    QString Message() const { return fMessage; }
    /// The open copy (valid after a successful Open).
    db::Connection &Connection() const { return *fConnection; }
    /// The drawings of the file as the read-in lists them: K_LFD_NR, K_NR,
    /// K_POS_NR, K_KDN_ZNR, K_CALC_NR, K_F_NR_AUS, K_SAV_ORDER as texts.
    QList<QStringList> Drawings() const;
    bool IsOpen() const { return fConnection != nullptr; }
    /// Closes the copy and removes it.
    void Close();
    /// The file's schema version (INFOTAB; the initial version without a
    /// record), valid after a successful Open.
    QString Version() const { return fVersion; }

    /// The folder of the update scripts, whose newest version is the
    /// newest file version the program reads.
    QString UpdatesDir;

private:
    db::ConnectionDef fLogin;
    std::unique_ptr<QTemporaryDir> fFolder;
    std::unique_ptr<db::Connection> fConnection;
    QString fMessage;
    QString fVersion;
    QList<QStringList> fDrawings;
};

} // namespace zapra::lists
