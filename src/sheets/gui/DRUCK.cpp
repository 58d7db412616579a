/*
 * Shows how far a print run has come and lets the user stop it while the caller's loop keeps the
 * program busy. SetTotal has to come before the first StepTo, because it supplies the total in the
 * text and resets the bar. A click or Escape ends in AbortPrintJob, which acts on the shared
 * printer and leaves a flag for the caller to read.
 */
#include "sheets/gui/DRUCK.h"

#include "common/gui/FPROGRESS.h"
#include "common/gui/PrintWindowImage.h"
#include "platform/print/Printer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TFDRUCKINFO::TFDRUCKINFO(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FDRUCKINFO"));
    setWindowTitle(QStringLiteral("Print job in progress"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setModal(false);
    setFixedSize(346, 115);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(8, 10, 330, 20);
    ProgressBar1 = new TProgressStepBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(22, 38, 301, 20);
    ProgressBar1->setTextVisible(false);
    Button1 = new QPushButton(QStringLiteral("Abort"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(135, 74, 75, 28);
    // Push buttons in a dialog are auto-default, so without this Enter could abort the print.
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TFDRUCKINFO::AbortPrintJob);
}

TFDRUCKINFO::~TFDRUCKINFO()
{
    // A job still running here was left by a failure: it is not printed.
    if (zapra::print::Printer().Printing())
        zapra::print::Printer().Abort();
}

void TFDRUCKINFO::PlaceOn(const QWidget *opener)
{
    if (!opener)
        return;
    const QRect frame = opener->frameGeometry();
    // An opener at left 100 and 1000 wide puts this 346 wide window at 100 + 500 - 173 = 427.
    move(frame.left() + frame.width() / 2 - width() / 2, frame.top() + frame.height() / 3);
}

void TFDRUCKINFO::SetTotal(int total)
{
    fTotal = total;
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(total);
    ProgressBar1->SetStep(1);
    ProgressBar1->SetPosition(0);
}

void TFDRUCKINFO::StepTo(int current)
{
    Label1->setText(QStringLiteral("%1 / %2").arg(current).arg(fTotal));
    ProgressBar1->StepIt();
    // Text and bar are set before the events run, so the new count can be painted in this call.
    QApplication::processEvents();
    show();
    raise();
}

void TFDRUCKINFO::AbortPrintJob()
{
    // Nothing in this class clears the flag, so a new print run needs a new window object.
    fAbortRequested = true;
    zapra::print::Printer().Abort();
}

void TFDRUCKINFO::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        AbortPrintJob();
        // Escape is not passed on, so the base class cannot close the window while the caller is
        // still stepping.
        return;
    }
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F10) {
        PrintWindowImage(this);
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

#include "moc_DRUCK.cpp"
