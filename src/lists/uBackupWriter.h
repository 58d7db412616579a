#pragma once

// The backup file of chosen drawings (ZBF100): a project database of its
// own with the project's schema at the newest version, the current
// project's header row, the chosen drawings in list order (K_SAV_ORDER)
// with their parts lists and extra items, and on request the project's
// catalogue parts (MIV8).
//
// The file is built under a temporary name and put in place only after its
// copy transaction committed and its connection closed, so a failed or
// aborted run never leaves a half-written file under the chosen name, and an
// older file of that name keeps its bytes until the new one replaces it. A
// destination that is not on a local disk is built in the temporary folder
// and copied there. Files such runs left behind when they were killed (built
// beside the destination, or in the temporary folder) and not written since
// the program started are removed by the next run into that folder.

#include "common/ZA_MsgDlgBoxs.h"
#include "platform/db/ConnectionDefs.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace zapra::db {
class Connection;
}

namespace zapra::lists {

/// A box the window shows for a run's end.
struct TBackupMessage
{
    TMsgDlgType type = mtError;
    QString text;
};

struct TBackupResult
{
    enum class Kind { Done, Aborted, Failed };
    Kind kind = Kind::Failed;
    /// The boxes to show, in order (none after a successful run).
    QList<TBackupMessage> messages;
    bool ok() const { return kind == Kind::Done; }
};

/// True when a folder lies on a local disk (not a network file system, not
/// a removable drive).
bool IsLocalDiskFolder(const QString &folder);

class TBackupWriter
{
public:
    /// Reads from `project` (the project database's connection).
    explicit TBackupWriter(db::Connection &project);

    /// The chosen drawings in list order.
    std::vector<qint64> Keys;
    /// The project whose header row and catalogue parts go with them.
    qint64 ProjectId = 0;
    /// "Add catalog parts to backup".
    bool CopyCatalogParts = false;
    /// The file to write.
    QString Destination;
    /// Login and options of the file's connection: those of the project's
    /// definition (the file itself is always a local embedded file).
    db::ConnectionDef Login;

    /// Called before each drawing with its position (1-based) and the
    /// count; false aborts the run (the abort flag, read between drawings).
    std::function<bool(int position, int count)> OnDrawing;
    /// Whether a folder is on a local disk (tests replace it).
    std::function<bool(const QString &folder)> IsLocalFolder = IsLocalDiskFolder;
    /// The schema script (empty: the program's project creation script) and
    /// the folder of the update scripts run after it.
    QString SchemaScript;
    QString UpdatesDir;
    /// Where a file for a destination that is not local is built.
    QString TempDir;

    /// Writes the file; never throws.
    TBackupResult Run();

    /// The drawing number of the last drawing copied.
    QString LastDrawingNumber() const { return fLastDrawingNumber; }
    /// The file the run built before it was put in place (for messages).
    QString BuildFile() const { return fBuildFile; }

private:
    db::Connection &fProject;
    QString fLastDrawingNumber;
    QString fBuildFile;
};

} // namespace zapra::lists
