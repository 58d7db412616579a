#include "common/gui/FPROGRESS.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TProgressStepBar::TProgressStepBar(QWidget *parent)
    : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

void TProgressStepBar::SetPosition(int position)
{
    setValue(std::clamp(position, minimum(), maximum()));
}

void TProgressStepBar::SetPositionUnpainted(int position)
{
    const int next = std::clamp(position, minimum(), maximum());
    if (next == value())
        return;
    // With updates off the change is not painted; turning them on again
    // asks for a paint, which the event loop does when it next runs.
    setUpdatesEnabled(false);
    setValue(next);
    setUpdatesEnabled(true);
}

void TProgressStepBar::StepBy(int delta)
{
    const qint64 span = qint64(maximum()) - minimum();
    qint64 next = qint64(value()) + delta;
    if (span <= 0) {
        setValue(minimum());
        return;
    }
    if (next > maximum())
        next = minimum() + (next - maximum()) % span;
    else if (next < minimum())
        next = minimum();
    setValue(int(next));
}

void TProgressStepBar::StepIt()
{
    StepBy(fStep);
}

TFPROGRESS::TFPROGRESS(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FPROGRESS"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose, false);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new TProgressStepBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    resize(360, 90);
}

void TFPROGRESS::CenterOn(const QWidget *form)
{
    if (form == nullptr)
        return;
    const QRect outer = form->frameGeometry();
    move(outer.left() + outer.width() / 2 - width() / 2, outer.top() + outer.height() / 2 - height() / 2);
}

void TFPROGRESS::ShowNow()
{
    show();
    raise();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFPROGRESS::AllowCancel()
{
    if (CancelBtn != nullptr)
        return;
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        fCancelRequested = true;
        CancelBtn->setEnabled(false);
    });
    layout()->addWidget(CancelBtn);
    layout()->setAlignment(CancelBtn, Qt::AlignHCenter);
    resize(width(), 120);
}

void TFPROGRESS::reject()
{
    // Escape or the close button: work that can stop early is asked to;
    // the caller closes the window when it has stopped.
    if (CancelBtn == nullptr)
        QDialog::reject();
    else if (CancelBtn->isEnabled())
        CancelBtn->click();
}

void TFPROGRESS::closeEvent(QCloseEvent *event)
{
    if (!event->spontaneous()) {
        // The work is over and its caller closes the window: it goes,
        // whatever a cancel button would say.
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}

#include "moc_FPROGRESS.cpp"
