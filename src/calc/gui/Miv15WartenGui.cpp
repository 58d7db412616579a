/*
 * Shows a wait window and busy cursor while a calculation runs, and passes status text to a label.
 * ShowWaitWindow puts up a new window, RefreshWaitWindow repaints it during the work, and
 * CloseWaitWindow takes both window and cursor away; the destructor closes too, so leaving the
 * calculation early restores the cursor. The calling form and the label are held through QPointer
 * and may be destroyed earlier.
 */
#include "calc/gui/Miv15WartenGui.h"

#include "common/gui/PrintWindowImage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TFWarten::TFWarten(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FWarten"));
    setWindowTitle(QStringLiteral("ZAPRA"));
    StaticText2 = new QLabel(QStringLiteral("Calculation in progress"), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setAlignment(Qt::AlignCenter);
    QFont font = StaticText2->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    StaticText2->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(StaticText2);
    // The label has to be in the layout before this, since sizeHint comes from it; a longer text
    // widens the window, a short one still gets 320 by 100.
    setFixedSize(sizeHint().expandedTo(QSize(320, 100)));
}

void TFWarten::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F10 && mods == Qt::NoModifier) {
        PrintImage();
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

void TFWarten::PrintImage()
{
    PrintWindowImage(this, 0.5);
}

TCalculationFormWindow::TCalculationFormWindow(QWidget *form) : m_form(form) {}

TCalculationFormWindow::~TCalculationFormWindow()
{
    CloseWaitWindow();
}

void TCalculationFormWindow::ShowWaitWindow()
{
    CloseWaitWindow();
    m_wait = std::make_unique<TFWarten>(m_form.data());
    const QSize size = m_wait->size();
    QPoint at;
    // Half the window is taken off the middle of the frame: left 100, width 800 and a window 320
    // wide give 340. A form that was destroyed reads as null here and leads to the screen branch.
    if (m_form) {
        const QRect frame = m_form->frameGeometry();
        at = QPoint(frame.left() + frame.width() / 2 - size.width() / 2,
                    frame.top() + frame.height() / 2 - size.height() / 2);
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        at = QPoint(area.width() / 2 - size.width() / 2, area.height() / 2 - size.height() / 2);
    }
    m_wait->move(at);
    m_wait->show();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_busyCursor = true;
}

void TCalculationFormWindow::RefreshWaitWindow()
{
    if (!m_wait)
        return;
    m_wait->repaint();
    // Paint it without letting the user act while the calculation runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TCalculationFormWindow::CloseWaitWindow() noexcept
{
    try {
        m_wait.reset();
    } catch (...) {
        // A window that fails to close must not turn a calculation into a failure.
    }
    // Qt stacks override cursors, so each one set needs exactly one restore; the flag keeps a
    // repeated close from removing a cursor set elsewhere.
    if (m_busyCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
}

void TCalculationStatusLabel::SetText(const QString &text)
{
    if (m_label)
        m_label->setText(text);
}

#include "moc_Miv15WartenGui.cpp"
