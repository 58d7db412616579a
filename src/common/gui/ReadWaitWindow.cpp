/*
 * Keeps the program responsive during an isolated read through a hook that is called with the
 * elapsed time. The hook creates the window on first need, reuses it afterwards and pumps events.
 * Cancel and Escape merely set a flag, which the hook turns into its answer: true goes on waiting,
 * false ends the read.
 */
#include "common/gui/ReadWaitWindow.h"

#include "platform/sandbox/ProcessIsolation.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The QPointer turns null if the window is destroyed, for instance with its owner, and the next
// long wait then creates a new one.
QPointer<TReadWaitWindow> &rwWindow()
{
    static QPointer<TReadWaitWindow> window;
    return window;
}

} // namespace

TReadWaitWindow::TReadWaitWindow(QWidget *owner) : TFPROGRESS(owner)
{
    setObjectName(QStringLiteral("ReadWaitWindow"));
    setWindowTitle(QStringLiteral("Reading the file"));
    setWindowModality(Qt::ApplicationModal);
    Label1->setText(QStringLiteral("Reading the file ..."));
    ProgressBar1->setRange(0, 0); // running: how long it takes is not known
    BCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    static_cast<QVBoxLayout *>(layout())->addWidget(BCancel, 0, Qt::AlignHCenter);
    connect(BCancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    resize(360, 120);
}

void TReadWaitWindow::reject()
{
    m_cancelled = true;
}

TReadWaitWindow *CurrentReadWaitWindow()
{
    return rwWindow();
}

void InstallReadWaitWindow()
{
    zapra::platform::SetIsolationWaitHook([](qint64 elapsedMs) {
        TReadWaitWindow *window = rwWindow().data();
        // A negative time marks the end of the wait.
        if (elapsedMs < 0) {
            if (window != nullptr)
                window->hide();
            return true;
        }
        if (elapsedMs < ReadWaitWindowDelayMs)
            return true;
        if (window == nullptr) {
            QWidget *active = QApplication::activeWindow();
            window = new TReadWaitWindow(active);
            window->CenterOn(active);
            rwWindow() = window;
        }
        if (!window->isVisible()) {
            // Clears an earlier cancel only when the window reappears, so a click during this wait
            // is kept.
            window->Restart();
            window->ShowNow();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return !window->Cancelled();
    });
}

#include "moc_ReadWaitWindow.cpp"
