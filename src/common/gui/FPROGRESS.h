#pragma once

// The shared progress window of long work on many drawings (saving,
// copying, deleting, generating supports from imported data): a small
// stay-on-top tool window with a bar and a centred line of text. It has no
// behaviour of its own; the caller sets caption, bar and label, shows it
// without a modal loop, steps the bar, then closes and frees it.

#include <QDialog>
#include <QProgressBar>

class QLabel;
class QPushButton;

/// A progress bar that also steps: Position moves by Step on StepIt and
/// wraps to the minimum once it passes the maximum, as the platform's did.
class TProgressStepBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit TProgressStepBar(QWidget *parent = nullptr);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetMin(int value) { setMinimum(value); }
    void SetMax(int value) { setMaximum(value); }
    int Position() const { return value(); }
    void SetPosition(int value);
    /// SetPosition that leaves the painting to the event loop's next run.
    /// QProgressBar paints a visible change at once, in the middle of the
    /// caller's work; a caller that runs the loop itself at its own pace
    /// has the bar painted then, together with the rest of the window.
    void SetPositionUnpainted(int value);
    int Step() const { return fStep; }
    void SetStep(int value) { fStep = value; }
    /// Position + Step; beyond the maximum the bar starts again at the
    /// minimum plus the overshoot.
    void StepIt();
    void StepBy(int delta);

private:
    int fStep = 1;
};

class TFPROGRESS : public QDialog
{
    Q_OBJECT
public:
    explicit TFPROGRESS(QWidget *owner = nullptr);

    TProgressStepBar *ProgressBar1;
    QLabel *Label1;

    /// Places the window centred on `form`: top = form top + form height
    /// div 2 - own height div 2, left likewise with the widths.
    void CenterOn(const QWidget *form);
    /// Shows the window at once and paints it, so it is seen while the
    /// caller works on without returning to the event loop.
    void ShowNow();

    /// Gives the window a "Cancel" button (`CancelBtn`) for work that can
    /// stop early; the caller lets the event loop run between its steps and
    /// asks CancelRequested. Escape asks the same.
    void AllowCancel();
    bool CancelRequested() const { return fCancelRequested; }
    QPushButton *CancelBtn = nullptr;

protected:
    void reject() override;
    /// The caller's close() closes the window also when it can be
    /// cancelled; only the user's close (the title bar's button) asks the
    /// work to stop.
    void closeEvent(QCloseEvent *event) override;

private:
    bool fCancelRequested = false;
};
