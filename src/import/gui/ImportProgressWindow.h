#pragma once

// The readers' progress shown in the program's progress window, and the
// installation of the import's windows for the readers.

#include "import/ImportObject.h"

#include <QElapsedTimer>
#include <QPointer>

#include <memory>

class TFPROGRESS;

/// The progress of a file being read: the progress window centred on the
/// active window. The window is painted, and the event loop run, at most
/// every PaintIntervalMs: a step per row of a long file stays cheap.
class TImportProgressWindow : public IImportProgress
{
public:
    TImportProgressWindow();
    ~TImportProgressWindow() override;

    static constexpr int PaintIntervalMs = 50;

    void Begin(const QString &caption) override;
    void Step(const QString &text, int step) override;
    void End() override;

    /// The window while a file is read (null otherwise).
    TFPROGRESS *Window() const;
    /// How often the window was painted during the last read.
    int Paints() const { return fPaints; }

private:
    void Paint();

    std::unique_ptr<TFPROGRESS> fWindow;
    QElapsedTimer fClock;
    QString fText;
    int fPending = 0;
    int fPaints = 0;
};

/// The information dialogs and the progress window of the readers, for the
/// rest of the run (the program calls it once at its start).
void InstallImportWindows();
