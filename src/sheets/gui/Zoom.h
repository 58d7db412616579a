#pragma once

// TFZOOM: the loupe. While the mouse is outside it, it shows the part of the
// program's windows under the cursor magnified 2 or 4 times; while the
// mouse is over it, the zoom factor can be chosen. Every 25 ms (not while
// the application is minimized).
//
// A copy of the whole desktop is not possible on every display (offscreen,
// Wayland), so the loupe copies what the program's own window under the
// cursor shows; where none of them is, the image stays dark.

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QGroupBox;
class QLabel;
class QRadioButton;
class QTimer;
class QWidget;

class TFZOOM : public QDialog
{
    Q_OBJECT
public:
    explicit TFZOOM(QWidget *owner = nullptr);
    ~TFZOOM() override;

    QLabel *Image1;
    QWidget *Panel1;
    QGroupBox *Slider;
    QRadioButton *Slider2x;
    QRadioButton *Slider4x;
    QTimer *Timer1;

    /// 0 for "2 x", 1 for "4 x".
    int SliderItemIndex() const;
    void SetSliderItemIndex(int index);

    /// One tick at cursor position P (screen coordinates).
    void UpdateAt(const QPoint &P);
    /// The source rectangle of a tick: centred on P, half-width W / (4k) and
    /// half-height H / (4k) rounded (k = 1 for "2 x", 2 for "4 x"), moved
    /// inside `screen` (left and top first, then right and bottom).
    static QRect SourceRect(const QPoint &P, const QSize &imageSize, int k, const QRect &screen);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Tick();
};

/// The loupe while it is shown, else null.
inline TFZOOM *FZOOM = nullptr;
