/*
 * Gives batch windows their feedback and their transaction: an hourglass bound to a scope, a
 * progress window without a bar, the message about a finished workbook and one transaction for a
 * whole run. Database errors end here as a box and a bool, so a caller tests Started() before the
 * run and the answer of Commit() after it.
 */
#include "lists/gui/uBatchWindows.h"

#include "common/WorkbookReport.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "lists/uHangerLists.h"
#include "platform/excel/Workbook.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QApplication>
#include <QLabel>

TBatchWaitCursor::TBatchWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TBatchWaitCursor::Release()
{
    // Qt keeps override cursors on a stack; the flag stops an early Release() followed by the
    // destructor from popping a cursor set elsewhere.
    if (fActive)
        QApplication::restoreOverrideCursor();
    fActive = false;
}

std::unique_ptr<TFPROGRESS> ShowBatchProgress(QWidget *form, const QString &caption, const QString &label)
{
    auto progress = std::make_unique<TFPROGRESS>(form);
    progress->setWindowTitle(caption);
    progress->Label1->setText(label);
    progress->ProgressBar1->hide();
    progress->CenterOn(form);
    progress->ShowNow();
    return progress;
}

void ReportWorkbook(QWidget *form, const zapra::excel::TShowResult &shown, const QString &failureText)
{
    if (!shown.error.isEmpty())
        FormMsgErrorOk(form, failureText + u'\n' + shown.error);
    else if (!shown.opened)
        ReportKeptWorkbook(form, shown.fileName);
}

TDrawingRun::TDrawingRun(QWidget *form, zapra::db::Connection &project)
    : fForm(form)
{
    try {
        fTransaction.emplace(project);
    } catch (const zapra::db::DbError &e) {
        FormMsgErrorOk(fForm, QStringLiteral("No drawing was changed: %1").arg(e.message()));
    }
}

bool TDrawingRun::Commit()
{
    if (!fTransaction)
        return false;
    try {
        fTransaction->commit();
        return true;
    } catch (const zapra::db::DbError &e) {
        // Dropped before the box opens, so Started() is false from here on and another Commit()
        // answers false.
        fTransaction.reset();
        FormMsgErrorOk(fForm, QStringLiteral("The changes could not be stored, no drawing was changed: %1").arg(e.message()));
        return false;
    }
}
