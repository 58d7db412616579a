#pragma once

// The window shown while a file is read in the isolated reader process: the
// program's progress window with a running bar and a Cancel button. It
// appears only when the reading takes longer than a moment, keeps the
// program painted while it waits, and Cancel ends the reading.

#include "common/gui/FPROGRESS.h"

class QPushButton;

class TReadWaitWindow : public TFPROGRESS
{
    Q_OBJECT
public:
    explicit TReadWaitWindow(QWidget *owner = nullptr);

    QPushButton *BCancel;
    bool Cancelled() const { return m_cancelled; }
    void Restart() { m_cancelled = false; }

protected:
    void reject() override;

private:
    bool m_cancelled = false;
};

/// How long a read runs before the window appears (ms).
inline constexpr int ReadWaitWindowDelayMs = 400;

/// Installs the window as the wait of the isolated readers
/// (zapra::platform::SetIsolationWaitHook): shown after
/// ReadWaitWindowDelayMs, centred on the active window, modal, hidden when
/// the read ends; Cancel (or Escape) cancels the read.
void InstallReadWaitWindow();

/// The window the installed wait shows, or null before it was first needed.
TReadWaitWindow *CurrentReadWaitWindow();
