#pragma once

// The backup of chosen drawings sent as an e-mail attachment: the message's
// texts, the attachment's place and what the hand-over's result means.

#include "platform/mail/Mail.h"

#include <QString>
#include <QStringList>

namespace zapra::lists {

/// The attachment's file name.
QString BackupMailAttachmentName();
QString BackupMailSubject();
/// The note: the drawing numbers one a line, each after 10 blanks; every
/// line break is a line feed followed by a carriage return.
QString BackupMailBody(const QStringList &drawingNumbers);

/// A new private folder for one send's attachment (mode 0700), kept until
/// the program ends: the mail program may read the file long after the
/// hand-over returned, and a later send never touches it. Empty when no
/// folder could be made.
QString NewMailAttachmentFolder();

/// No mail program took the message: xdg-email is missing, found no mail
/// program (its exit status 3, a tool missing) or could not start it (4).
inline constexpr int MailNoMailProgram = 1000;

/// The result code of a hand-over: 0 taken, MailNoMailProgram, 11 the
/// attachment not found, 12 the attachment unreadable, 2 any other failure.
int MailResultCode(const mail::TMailHandOver &handOver);
/// The error text of a result code; empty for codes that show nothing.
QString MailResultText(int code);
/// The box after a send that failed: the code's text and, while the
/// backup file exists, where it is (the user can still send it himself).
/// Empty for codes that show nothing.
QString MailFailureText(int code, const QString &attachment);

} // namespace zapra::lists
