/*
 * Draws a magnified copy of the program's own window under the cursor, driven by a timer. Tick()
 * passes the cursor position to UpdateAt(), which shows the zoom choice when the cursor is over
 * the loupe and the picture otherwise. For the picture, SourceRect() works out which piece of the
 * screen to copy; that piece is grabbed and stretched over Image1. Each tick reads the factor and
 * the size anew, so a change takes effect at the next one.
 */
#include "sheets/gui/Zoom.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

TFZOOM::TFZOOM(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FZOOM"));
    setWindowTitle(QStringLiteral("Loupe"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setMinimumSize(150, 150);
    setMaximumSize(600, 600);
    resize(300, 300);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->hide();
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Slider = new QGroupBox(QStringLiteral(" Zoom factor "), Panel1);
    Slider->setObjectName(QStringLiteral("Slider"));
    Slider2x = new QRadioButton(QStringLiteral("2 x"), Slider);
    Slider2x->setObjectName(QStringLiteral("Slider2x"));
    Slider4x = new QRadioButton(QStringLiteral("4 x"), Slider);
    Slider4x->setObjectName(QStringLiteral("Slider4x"));
    Slider2x->setChecked(true);
    auto *items = new QGridLayout(Slider);
    items->addWidget(Slider2x, 0, 0);
    items->addWidget(Slider4x, 0, 1);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addWidget(Slider);
    panelLayout->addStretch();

    auto *layout = new QGridLayout(this);
    // Both widgets lie in the same grid cell and UpdateAt() shows one while hiding the other, so
    // whichever is visible gets the whole area.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1, 0, 0);
    layout->addWidget(Panel1, 0, 0);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(25);
    connect(Timer1, &QTimer::timeout, this, &TFZOOM::Tick);
    // Ticks start with construction, not with showing, as soon as an event loop runs.
    Timer1->start();
}

TFZOOM::~TFZOOM()
{
    Timer1->stop();
    // Cleared only if it points here, so destroying another loupe does not lose the registered
    // one.
    if (FZOOM == this)
        FZOOM = nullptr;
}

int TFZOOM::SliderItemIndex() const
{
    return Slider4x->isChecked() ? 1 : 0;
}

// Any index but 1 selects "2 x". The buttons share a parent, so checking one unchecks the other.
void TFZOOM::SetSliderItemIndex(int index)
{
    (index == 1 ? Slider4x : Slider2x)->setChecked(true);
}

QRect TFZOOM::SourceRect(const QPoint &P, const QSize &imageSize, int k, const QRect &screen)
{
    // An image 300 wide gives 75 for k = 1, so 150 pixels are stretched to 300. For k = 2 it gives
    // 37.5, rounded to 38, so 76 pixels are stretched and the factor is slightly under 4.
    const int halfW = static_cast<int>(std::lround(imageSize.width() / (4.0 * k)));
    const int halfH = static_cast<int>(std::lround(imageSize.height() / (4.0 * k)));
    QRect source(QPoint(P.x() - halfW, P.y() - halfH), QPoint(P.x() + halfW, P.y() + halfH));
    // Right and bottom are exclusive here, as the copy takes them.
    source.setSize(QSize(2 * halfW, 2 * halfH));
    if (source.left() < screen.left())
        source.moveLeft(screen.left());
    if (source.top() < screen.top())
        source.moveTop(screen.top());
    // Uses left + width because QRect::right() is one less. Near an edge the piece is moved, not
    // cut, so its size and the magnification stay the same but the cursor is no longer at its
    // centre.
    if (source.left() + source.width() > screen.left() + screen.width())
        source.moveLeft(screen.left() + screen.width() - source.width());
    if (source.top() + source.height() > screen.top() + screen.height())
        source.moveTop(screen.top() + screen.height() - source.height());
    return source;
}

void TFZOOM::UpdateAt(const QPoint &P)
{
    if (frameGeometry().contains(P)) {
        Panel1->show();
        Image1->hide();
        return;
    }
    Panel1->hide();
    Image1->show();
    const QSize size = Image1->size();
    if (size.isEmpty())
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen != nullptr ? screen->geometry() : QRect(QPoint(0, 0), size);
    const QRect source = SourceRect(P, size, SliderItemIndex() + 1, screenRect);

    // What the program's window under the cursor shows of the source;
    // dark where none of them is.
    QImage copy(source.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // The copy is at least 1 by 1: an image 1 pixel wide would round to a source of width 0, and a
    // null image cannot be painted on.
    copy.fill(Qt::black);
    QWidget *under = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || window->isMinimized())
            continue;
        // The first window found under the cursor is taken, and only the active window can replace
        // it. So the active one wins wherever it stands in the list.
        if (window->frameGeometry().contains(P) && (under == nullptr || window == QApplication::activeWindow()))
            under = window;
    }
    if (under != nullptr) {
        const QPoint origin = under->mapToGlobal(QPoint(0, 0));
        // The source in the window's own coordinates, cut to its client area; a frame or title bar
        // is not copied.
        const QRect local = source.translated(-origin).intersected(under->rect());
        if (!local.isEmpty()) {
            const QPixmap part = under->grab(local);
            QPainter painter(&copy);
            // Puts the part back at its place within the source. With the window's origin at (100,
            // 50) and the source starting at (80, 60), local starts at (0, 10) and is drawn at
            // (20, 0), leaving 20 dark columns on the left.
            painter.drawPixmap(local.topLeft() + origin - source.topLeft(), part);
        }
    }
    // The fast transformation repeats pixels without blending them, so single pixels stay visible
    // as blocks.
    Image1->setPixmap(QPixmap::fromImage(copy.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void TFZOOM::Tick()
{
    if (QGuiApplication::applicationState() == Qt::ApplicationHidden)
        return;
    if (const QWidget *main = QApplication::activeWindow(); main != nullptr && main->isMinimized())
        return;
    UpdateAt(QCursor::pos());
}

void TFZOOM::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The old picture was scaled for the old size; the next tick outside the loupe draws a new
    // one.
    Image1->clear();
}

void TFZOOM::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

#include "moc_Zoom.cpp"
