/*
 * Shows how far a file has been read in a window that lives from Begin to End. Step adds to a
 * pending count and, once PaintIntervalMs have passed, Paint hands the sum to the bar and runs the
 * event loop. InstallImportWindows registers this progress and the information dialogs for the
 * readers.
 */
#include "import/gui/ImportProgressWindow.h"

#include "common/gui/FPROGRESS.h"
#include "import/gui/ImportInfoDialogs.h"

#include <QApplication>
#include <QLabel>

TImportProgressWindow::TImportProgressWindow() = default;

TImportProgressWindow::~TImportProgressWindow() = default;

TFPROGRESS *TImportProgressWindow::Window() const { return fWindow.get(); }

void TImportProgressWindow::Begin(const QString &caption)
{
    QWidget *form = QApplication::activeWindow();
    fWindow = std::make_unique<TFPROGRESS>(form);
    fWindow->setWindowTitle(caption);
    fWindow->ProgressBar1->SetMin(0);
    fWindow->ProgressBar1->SetMax(100);
    fWindow->ProgressBar1->SetPosition(0);
    fWindow->ProgressBar1->SetStep(1);
    fWindow->Label1->clear();
    if (form != nullptr)
        fWindow->CenterOn(form);
    fText.clear();
    fPending = 0;
    fPaints = 0;
    fWindow->ShowNow();
    fClock.start();
}

void TImportProgressWindow::Step(const QString &text, int step)
{
    if (!fWindow)
        return;
    fText = text;
    fPending += step;
    if (fClock.elapsed() >= PaintIntervalMs) {
        Paint();
        fClock.restart();
    }
}

void TImportProgressWindow::Paint()
{
    // Six steps of 1 held back and the one that paints move the bar by 7 at once.
    fWindow->ProgressBar1->StepBy(fPending);
    fPending = 0;
    fWindow->Label1->setText(fText);
    ++fPaints;
    QCoreApplication::processEvents();
}

void TImportProgressWindow::End()
{
    if (!fWindow)
        return;
    fWindow->close();
    fWindow.reset();
}

void InstallImportWindows()
{
    // Static, because the addresses handed on must outlive this call.
    static TQtImportDialogs dialogs;
    static TImportProgressWindow progress;
    SetImportDialogs(&dialogs);
    SetImportProgress(&progress);
}
