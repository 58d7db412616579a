#pragma once

// Drawings copied or moved between projects of the project database.
// A copy gets new drawing numbers from the user's running-number counter
// (in list order) and new row IDs, with its parts and extra items; a move
// keeps the numbers and changes only the drawing's project. Each runs in
// one transaction of the project connection: all drawings or none.

#include <QString>

#include <span>

namespace zapra::lists {

struct TCopyDrawingsResult
{
    bool ok = false;
    /// The error box's text when not ok.
    QString message;
    /// The statements the copy ran, as a script text with its numbers.
    QString script;
};

/// The copy script: the temporary tables filled with the drawings, their
/// numbers, project and IDs changed, the rows copied back.
QString CopyDrawingsScript(qint64 sourceProject, qint64 targetProject, int user, int firstRunning,
                           std::span<const qint64> keys);

/// Copies the drawings `keys` (of any project) into `targetProject` with
/// numbers from the current user's counter. The counter is advanced in a
/// transaction of the global connection committed just before the drawings;
/// a failure there copies nothing ("Copying records aborted - Can't get new
/// drawing number"). `firstDrawing` names the drawing in the other error
/// text. Never throws.
TCopyDrawingsResult CopyDrawingsIntoProject(std::span<const qint64> keys, qint64 sourceProject, qint64 targetProject,
                                            const QString &firstDrawing);

/// Moves the drawings `keys` into `targetProject` in one transaction.
/// Throws zapra::db::DbError (nothing moved then).
void MoveDrawingsIntoProject(std::span<const qint64> keys, qint64 targetProject);

} // namespace zapra::lists
