#pragma once

// Projects and drawings for windows to show: rows written straight into a
// project database (every NOT NULL column without a default gets an empty
// value), for tests, screenshots and benchmarks.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

namespace zapra::demo {

struct DemoDrawing
{
    int projectId = 1;
    int userNumber = 100;  // K_NR
    int runningNumber = 1; // K_LFD_NR
    QString hangerMark;    // K_POS_NR
    QString customerDrawing;
    QString calcNumber;
    // Defaulted so that lists of the first fields stay complete initializers.
    QDate date = QDate(2026, 1, 1); // K_DAT_BEARB
    QString author = {};            // K_BEARB
    QString plant = {};             // K_NR_ANL
    QString comment1 = {};          // K_INFO1..3
    QString comment2 = {};
    QString comment3 = {};
    QString madeBy = {};            // K_KONST_KZ ('M': the other edition)
};

/// A project row with the given id and name.
void AddDemoProject(db::Connection &project, int id, const QString &name);

/// Writes drawings in one transaction; the support key is userNumber *
/// 1,000,000 + runningNumber.
void AddDemoDrawings(db::Connection &project, const QList<DemoDrawing> &drawings);

/// The support key of a drawing.
inline qint64 DemoKey(const DemoDrawing &d) { return qint64(d.userNumber) * 1000000 + d.runningNumber; }

} // namespace zapra::demo
