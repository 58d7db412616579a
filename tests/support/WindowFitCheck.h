#pragma once

// Whether a window fits its screen with its texts whole, measured the way
// a user sees it: the frame inside the screen's available area, a title bar
// wide enough for the whole title (TitleBarLeastWidth), no label,
// button, check box or group title whose text (in the widget's font) is
// wider than the room the widget gives it, no column narrower than its
// title, no button outside the window.

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace zapra::test {

/// The faults of a shown window at its present size, each naming the
/// window and the widget ("TFMIV9 'Add item': button 'Weight' 41 < 57").
/// Columns narrower than their title count only while the window is wider
/// than its least size (there the user can make it no wider).
QStringList FitFaultsOf(QWidget &window);

/// True on the test screen of 1366x768 (QT_QPA_PLATFORM=offscreen:configfile=
/// tests/shell/offscreen-1366x768.json), where the walk's windows must fit.
bool OnTheLaptopScreen();

/// Checks every window the application shows while it lives (right after
/// the window is shown and laid out) and any window handed to Check; each
/// fault is kept once.
class TWindowFitWatch : public QObject
{
public:
    TWindowFitWatch();
    ~TWindowFitWatch() override;
    void Check(QWidget &window);
    QStringList Faults() const { return fFaults; }
    /// The windows checked ("class 'title'"), each once.
    QStringList Checked() const { return fChecked; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList fFaults;
    QStringList fChecked;
};

} // namespace zapra::test
