#include "lists/gui/MIVS8mail.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/KFields.h"
#include "lists/uBackupMail.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>

TFMIVS8mail::TFMIVS8mail(QWidget *owner)
    : TFMIVS8(owner)
{
    setObjectName(QStringLiteral("FMIVS8mail"));
    HandOver = [](const zapra::mail::TMailMessage &message) { return zapra::mail::HandToMailProgram(message); };
}

void TFMIVS8mail::FormCreate()
{
    TFMIVS8::FormCreate();
    SetSubTitle(QStringLiteral("Send drawings via e-mail"));
    SetFormTitle();
}

void TFMIVS8mail::StartClick()
{
    // A folder of its own per send: the mail program may still read the
    // attachment of an earlier send.
    const QString folder = zapra::lists::NewMailAttachmentFolder();
    if (folder.isEmpty()) {
        FormMsgErrorOk(this, zapra::lists::MailResultText(2));
        return;
    }
    DestinationFile = QDir(folder).filePath(zapra::lists::BackupMailAttachmentName());
    if (!save()) {
        QFile::remove(DestinationFile);
        return;
    }
    QStringList numbers;
    for (int row = 1; row < StringGrid2->RowCount(); ++row)
        if (!StringGrid2->Cells(0, row).isEmpty())
            numbers << DrawingNumberFromParts(StringGrid2->Cells(1, row), StringGrid2->Cells(0, row));
    const zapra::mail::TMailMessage message{zapra::lists::BackupMailSubject(), zapra::lists::BackupMailBody(numbers),
                                            DestinationFile};
    const Qt::WindowStates state = windowState();
    setWindowState(state | Qt::WindowMinimized);
    zapra::mail::TMailHandOver handOver;
    try {
        handOver = HandOver(message);
    } catch (...) {
        setWindowState(state);
        throw;
    }
    setWindowState(state);
    // The attachment stays: the mail program reads it when the user sends,
    // and after a failure the box names it for sending it by hand.
    const QString text = zapra::lists::MailFailureText(zapra::lists::MailResultCode(handOver), DestinationFile);
    if (!text.isEmpty())
        FormMsgErrorOk(this, text);
}

void TFMIVS8mail::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10)
        return; // no print key here
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TTravikForm::keyPressEvent(event);
}

#include "moc_MIVS8mail.cpp"
