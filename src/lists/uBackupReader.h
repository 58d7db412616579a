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

    /// Opens what a private copy of `path` holds; false with Message() set
    /// to the box text ("Can not open write protected database files !",
    /// "Couldn't open database !" with the reason, a version newer than the
    /// program's naming both, "This is not a ZAPRA Backup file !" with the
    /// missing table or column, "The backup file is damaged" with the
    /// reason). This process never opens the file itself: the check program
    /// (below) reads the copy whole in a child process and writes it into a
    /// new database through the engine's backup and restore, and only that
    /// new database is opened here. A file that makes the check program
    /// crash, stop on a read error or run out of time is damaged, and the
    /// program goes on with nothing read from it.
    bool Open(const QString &path);

    /// What the check program does with a private copy in its own process:
    /// opened as Open opens it, then every table read whole. Empty when the
    /// file is sound, else the box text.
    static QString CheckCopy(const QString &copy, const db::ConnectionDef &login);
    /// What the check program does: CheckCopy, then `restored` made a new
    /// database of what the copy holds through the engine's backup and
    /// restore. Empty when both succeed, else the box text.
    /// `timeoutMs`: how long the program waits for all of it.
    static QString CheckAndRestoreCopy(const QString &copy, const db::ConnectionDef &login, const QString &restored,
                                       int timeoutMs);
    /// The box text of a damaged file: where (a table; empty when not
    /// known) and the reason.
    static QString DamagedText(const QString &table, const QString &reason);
    /// The box text when the engine's backup program is not installed.
    static QString ToolMissingText();
    /// The check program's answer in the user-interface language: its
    /// heading and the lines it puts together of fixed texts; the engine's
    /// own words as they are.
    static QString TranslatedCheckText(const QString &text);
    /// What of a file would run in the program when it is used: a trigger
    /// the project schema does not create, any procedure, function or
    /// package, named in the box text; empty when there is none.
    static QString ForeignRoutine(db::Connection &connection);
    /// The check program, beside the running program.
    static constexpr const char *BackupCheckProgram = "ZapraBackupCheck";
    /// How long the check program may read and restore a file of `bytes`.
    static int CheckTimeoutForSize(qint64 bytes);
    /// How long the check program may read and restore a file (a file
    /// that makes the engine loop is damaged after this time); 0: by the
    /// file's size (CheckTimeoutForSize).
    int CheckTimeoutMs = 0;

    /// Open without the check program: the private copy opened in this
    /// process. Only for tests of what the read-in does with a file the
    /// check would refuse; the program never does this.
    bool OpenInThisProcess(const QString &path);
    QString Message() const { return fMessage; }
    /// The open copy (valid after a successful Open).
    db::Connection &Connection() const { return *fConnection; }
    /// The drawings of the file as the read-in lists them: K_LFD_NR, K_NR,
    /// K_POS_NR, K_KDN_ZNR, K_CALC_NR, K_F_NR_AUS, K_SAV_ORDER as texts.
    QList<QStringList> Drawings() const;
    bool IsOpen() const { return fConnection != nullptr; }
    /// The file opened last (not its private copy).
    QString Path() const { return fPath; }
    /// Closes the copy and removes it.
    void Close();
    /// The file's schema version (INFOTAB; the initial version without a
    /// record), valid after a successful Open.
    QString Version() const { return fVersion; }

    /// The folder of the update scripts, whose newest version is the
    /// newest file version the program reads.
    QString UpdatesDir;

private:
    /// The steps of Open on the private copy, in this process.
    bool OpenCopy(const QString &copy);
    /// The connection to the private copy ("Couldn't open database !").
    bool Connect(const QString &copy);

    db::ConnectionDef fLogin;
    bool fInThisProcess = false;
    std::unique_ptr<QTemporaryDir> fFolder;
    std::unique_ptr<db::Connection> fConnection;
    QString fMessage;
    QString fPath;
    QString fVersion;
    QList<QStringList> fDrawings;
};

} // namespace zapra::lists
