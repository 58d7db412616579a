#pragma once

// Drawings of a backup file read into the project database: the target
// project chosen in a dialogue with the user (the current project, the one
// project that already holds some of the drawing numbers, or a new project
// made from the file's project row), clashing numbers renumbered from the
// user's counter or overwritten, rows copied by column name with new IDs and
// the parts priced again from the catalogue.
//
// Everything happens in one transaction of the project connection (and one
// of the global connection for the project switch and the counter): a run
// that does not end with its commit leaves both databases, the current
// project and the user's counter as they were. The counter commits first, so
// a run that dies between the two commits leaves a gap in the user's
// numbers, never a stored drawing the counter has not passed.

#include "common/ZA_MsgDlgBoxs.h"

#include <QString>

#include <functional>
#include <vector>

namespace zapra::db {
class Connection;
}

namespace zapra::lists {

class TBackupFile;

/// A drawing of the read-in list: its key in the file and the running and
/// user number the list shows.
struct TReadInDrawing
{
    qint64 key = 0;
    int running = 0;
    int user = 0;
};

enum class TOverwriteAnswer { Yes, No, All };

/// How a read-in ended.
enum class TReadInEnd {
    Committed,   ///< drawings stored
    Refused,     ///< the user chose no target or no renumbering
    Aborted,     ///< Abort pressed
    NothingCopied,
    Failed,      ///< a database error; nothing stored
};

/// The points between the commits of a read-in.
enum class TReadInCommitStep {
    BeforeCounter,  ///< everything written, nothing committed
    BeforeDrawings, ///< the user's counter (and a project switch) committed
    Committed,      ///< the drawings committed as well
};

/// A step the read-in takes at each point of its commits; none by default.
/// Tests end the process there.
void SetReadInCommitHook(std::function<void(TReadInCommitStep)> hook);

/// The price suffix of a parts-list row by its type code and part-number
/// addition ("-SP", "G2A", "G2P-SP", "G3", ...).
QString ReadInPriceSuffix(const QString &typeCode, const QString &addition);

class TBackupReadIn
{
public:
    /// Reads from `file` into the project data module's database.
    explicit TBackupReadIn(TBackupFile &file);

    /// The drawings to read, in list order.
    std::vector<TReadInDrawing> Drawings;
    /// "Read catalog parts from backup".
    bool CopyCatalogParts = false;

    /// A Yes/No box (confirmation or warning): true for Yes.
    std::function<bool(TMsgDlgType type, const QString &text)> Ask;
    /// The overwrite question (Yes, No, All).
    std::function<TOverwriteAnswer(const QString &text)> AskOverwrite;
    /// A box that only tells.
    std::function<void(TMsgDlgType type, const QString &text)> Tell;
    /// Before each drawing: its position (1-based) and the count.
    std::function<void(int position, int count)> OnDrawing;
    /// Read between drawings: true ends the run as aborted.
    std::function<bool()> AbortRequested;
    /// A drawing was copied (its number as the list shows it).
    std::function<void(const QString &drawingNumber)> OnTransferred;

    /// Runs the read-in; never throws. The boxes come through the hooks.
    TReadInEnd Run();

    /// Number of drawings copied by the last run.
    int Copied() const { return fCopied; }

private:
    TBackupFile &fFile;
    int fCopied = 0;
};

} // namespace zapra::lists
