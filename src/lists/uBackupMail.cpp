/*
 * Composes the texts of the mail that carries a drawings backup, provides the folder for its
 * attachment and translates the outcome of the hand-over. MailResultCode reduces that outcome to a
 * code, and MailFailureText turns the code into the text of the box by way of MailResultText. An
 * empty text means that nothing is to be shown, as for code 0.
 */
#include "lists/uBackupMail.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace zapra::lists {

QString BackupMailAttachmentName()
{
    return QStringLiteral("%1.%2").arg(QStringLiteral("ZAPRAV10drawings"), QStringLiteral("zbf100"));
}

QString BackupMailSubject()
{
    return QStringLiteral("ZAPRA drawings");
}

QString BackupMailBody(const QStringList &drawingNumbers)
{
    const QString lineBreak = QStringLiteral("\n\r");
    QStringList entries;
    for (const QString &number : drawingNumbers)
        entries << QString(10, u' ') + number;
    // The comma belongs to the separator, so the last number has none. An empty list keeps the
    // sentence and is followed by line breaks and blanks alone.
    return lineBreak + lineBreak + QStringLiteral("The attached file in this e-mail includes the drawing(s) : ")
           + lineBreak + lineBreak + entries.join(QStringLiteral(",") + lineBreak) + lineBreak + lineBreak + lineBreak
           + QString(8, u' ');
}

QString NewMailAttachmentFolder()
{
    // A QTemporaryDir deletes its directory when it is destroyed, so this static list owns the
    // folders and keeps them past the end of the call.
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        return {};
    // The path is read before the move, after which the local pointer is null.
    const QString path = folder->path();
    folders.push_back(std::move(folder));
    return path;
}

int MailResultCode(const mail::TMailHandOver &handOver)
{
    // The order matters: an exit code says something just when a program was found and ended
    // normally, so both other cases are settled first.
    if (!handOver.found)
        return MailNoMailProgram;
    if (handOver.crashed)
        return 2;
    switch (handOver.exitCode) {
    case 0: return 0;
    case 2: return 11;
    case 3:
    case 4: return MailNoMailProgram;
    case 5: return 12;
    default: return 2;
    }
}

QString MailResultText(int code)
{
    switch (code) {
    case 1: return QStringLiteral("The user canceled the process; no message was sent.");
    case 2: return QStringLiteral("One or more unspecified errors occurred; no message was sent.");
    case 3: return QStringLiteral("Failed to log on via dialog box. No message was sent.");
    case 5: return QStringLiteral("There was insufficient memory to proceed. No message was sent.");
    case 9: return QStringLiteral("There were too many file attachments; no message was sent.");
    case 10: return QStringLiteral("There were too many recipients; no message was sent.");
    case 11: return QStringLiteral("The specified attachment was not found; no message was sent.");
    case 12: return QStringLiteral("The specified attachment could not be open; no message was sent.");
    case 14: return QStringLiteral("A recipient did not appear in the address list; no message was sent.");
    case 15: return QStringLiteral("The type of a recipient was not MAPI_TO, MAPI_CC, or MAPI_BCC. No message was sent.");
    case 18: return QStringLiteral("The text in the message was too large to sent; the message was not sent.");
    case 21:
        return QStringLiteral("A recipient matched more than one of the recipient descriptor structures and MAPI_DIALOG "
                              "was not set. No message was sent.");
    case MailNoMailProgram:
        return QStringLiteral("No mail program was found (xdg-email is missing or could not hand the message over); "
                              "no message was sent.");
    default: return {};
    }
}

QString MailFailureText(int code, const QString &attachment)
{
    QString text = MailResultText(code);
    // The file is looked for when the text is made, so a path that is gone or names a directory is
    // not offered.
    if (!text.isEmpty() && !attachment.isEmpty() && QFileInfo(attachment).isFile())
        text += QStringLiteral("\nThe backup file is \"%1\".").arg(QDir::toNativeSeparators(attachment));
    return text;
}

} // namespace zapra::lists
