#include "lists/gui/uBatchWindows.h"

#include <QApplication>
#include <QLabel>

TBatchWaitCursor::TBatchWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TBatchWaitCursor::Release()
{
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
