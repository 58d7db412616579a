#pragma once

// What the windows that change many drawings at once share: the hourglass
// and the progress window without a bar.

#include "common/gui/FPROGRESS.h"

#include "platform/db/Transaction.h"

#include <memory>
#include <optional>

class QWidget;

namespace zapra::db {
class Connection;
}
namespace zapra::excel {
struct TShowResult;
}

/// The hourglass until released or destroyed.
class TBatchWaitCursor
{
public:
    TBatchWaitCursor();
    ~TBatchWaitCursor() { Release(); }
    TBatchWaitCursor(const TBatchWaitCursor &) = delete;
    TBatchWaitCursor &operator=(const TBatchWaitCursor &) = delete;
    void Release();

private:
    bool fActive = true;
};

/// The progress window of a one-statement change: caption, label, no bar,
/// centred on `form`, shown at once.
std::unique_ptr<TFPROGRESS> ShowBatchProgress(QWidget *form, const QString &caption, const QString &label);

/// Tells the user what became of a workbook: nothing when a program opened
/// it; where it was saved when none did (an information: it is written);
/// `failureText` and the reason when it could not be written.
void ReportWorkbook(QWidget *form, const zapra::excel::TShowResult &shown, const QString &failureText);

/// The one transaction of a run over many drawings on the project
/// connection: the tools keep their statements prepared for the whole run
/// and each drawing under a savepoint of its own, and the run is written
/// with one commit at its end.
class TDrawingRun
{
public:
    /// Begins the transaction; when that fails a box over `form` names the
    /// reason and `Started()` is false.
    TDrawingRun(QWidget *form, zapra::db::Connection &project);
    bool Started() const { return fTransaction.has_value(); }
    /// Commits the run. When the commit fails nothing of the run is
    /// stored: a box over the form says so with the database's reason, and
    /// the answer is false.
    bool Commit();

private:
    QWidget *fForm;
    std::optional<zapra::db::TransactionGuard> fTransaction;
};
