// The splash screen library: a small frameless window with the product's
// name, a status line, a progress bar of the announced number of steps and
// a Cancel button. Loaded by the program at its first use; every call keeps
// the window painted and its Cancel button answering, since the program
// works on the main thread between the calls.

#include "platform/splash/SplashScreenIntf.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QVBoxLayout>

namespace {

// The Cancel button only sets fCancelled; its click is delivered while Pump runs, which happens in
// the constructor, Cancelled and ShowStatus. The object owns the frame, and the frame owns the
// labels, bar and button.
class TSplashWindow final : public ISplashScreen
{
public:
    explicit TSplashWindow(int steps)
    {
        fWindow = new QFrame(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        fWindow->setObjectName(QStringLiteral("ZapraSplashScreen"));
        fWindow->setFrameShape(QFrame::Box);
        fWindow->setLineWidth(1);
        // The rules select by object name, so the names set here and on the labels below must
        // match them.
        fWindow->setStyleSheet(QStringLiteral(
            "QFrame#ZapraSplashScreen { background: #1f3b57; color: white; border: 1px solid #0d1f30; }"
            "QLabel { color: white; background: transparent; }"
            "QLabel#Product { font-size: 28pt; font-weight: bold; }"
            "QLabel#Subtitle { font-size: 11pt; color: #c7d7e6; }"
            "QProgressBar { background: #163049; border: 1px solid #6d8fb0; height: 10px; color: transparent; }"
            "QProgressBar::chunk { background: #7fb2e5; }"));
        auto *layout = new QVBoxLayout(fWindow);
        layout->setContentsMargins(28, 24, 28, 20);
        auto *product = new QLabel(QStringLiteral("ZAPRA V10"), fWindow);
        product->setObjectName(QStringLiteral("Product"));
        auto *subtitle = new QLabel(QStringLiteral("Pipe support design"), fWindow);
        subtitle->setObjectName(QStringLiteral("Subtitle"));
        fStatus = new QLabel(fWindow);
        fStatus->setObjectName(QStringLiteral("Status"));
        fProgress = new QProgressBar(fWindow);
        // A range of 0 to 0 would turn the bar into a busy indicator, so zero or negative steps
        // give 0 to 1.
        fProgress->setRange(0, steps > 0 ? steps : 1);
        fProgress->setValue(0);
        fProgress->setTextVisible(false);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), fWindow);
        cancel->setObjectName(QStringLiteral("Cancel"));
        QObject::connect(cancel, &QPushButton::clicked, fWindow, [this] { fCancelled = true; });
        layout->addWidget(product);
        layout->addWidget(subtitle);
        layout->addStretch(1);
        layout->addWidget(fStatus);
        layout->addWidget(fProgress);
        layout->addWidget(cancel, 0, Qt::AlignRight);
        fWindow->resize(460, 260);
        // Centres by subtracting the window's own centre: on a free area of 1920 by 1080 at the
        // origin, (959, 539) minus (229, 129) puts the corner at (730, 410).
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            fWindow->move(screen->availableGeometry().center() - fWindow->rect().center());
        fWindow->show();
        Pump();
    }

    ~TSplashWindow() override { delete fWindow; }

    bool Cancelled() override
    {
        Pump();
        return fCancelled;
    }

    void Close() override
    {
        // Closing only hides the frame; it is deleted with this object, so the pointer stays valid
        // until then.
        if (fWindow)
            fWindow->close();
    }

    void ShowStatus(const char16_t *text) override
    {
        fStatus->setText(text ? QString::fromUtf16(text) : QString());
        // The bar counts the steps finished before the one announced: with 3 steps, successive
        // calls show 0, 1, 2, 3 and then stay at 3. The limit matters because QProgressBar ignores
        // a value outside its range.
        if (fShown > 0)
            fProgress->setValue(qMin(fProgress->maximum(), fShown));
        ++fShown;
        Pump();
    }

    void Hide() override { fWindow->hide(); }

private:
    // Handles waiting events for at most about 20 ms, so a steady stream of them cannot hold up
    // the start. Handlers of the program's other objects can run in here as well.
    static void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

    QFrame *fWindow = nullptr;
    QLabel *fStatus = nullptr;
    QProgressBar *fProgress = nullptr;
    int fShown = 0;
    bool fCancelled = false;
};

} // namespace

// C linkage keeps the exported name unmangled, so that a lookup by GetSplashScreenSymbol finds it.
// The caller must be ready for a null result.
extern "C" __attribute__((visibility("default"))) ISplashScreen *GetSplashScreen(int steps)
{
    // Without an application object there is nothing to show on.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    return new TSplashWindow(steps);
}
