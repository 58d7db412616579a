/*
 * Implements shared helpers for numbered messages, message boxes, text and number formatting, and
 * dialog folders. The routed boxes hang on one switch, InteractiveMessages: when it is on, the
 * real box is called and its answer returned; when it is off, the text overwrites LastMessageText
 * and a fixed or caller-given answer comes back at once. The dialog folder is kept in one
 * function-local string, written by RememberDialogFolder and read by DialogStartFolder, and is
 * lost when the program ends.
 */
#include "common/diafeld.h"
#include "common/FormatSettings.h"

#include "common/NumberText.h"

#include "common/ZA_MsgDlgBoxs.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

void SetTxtFmt(std::int16_t number, const QString &text, T_TXT_FMT_Rec &record)
{
    record.NR = number;
    record.Msg = text;
}

void ClearTxtFmt(T_TXT_FMT_Rec &record)
{
    SetTxtFmt(0, QString(), record);
}

namespace {

// In a batch run the message is kept on one line instead of being shown.
int keepMessage(const QString &text, int answer)
{
    LastMessageText = ReplaceFirstOccurrence(ReplaceFirstOccurrence(text, QStringLiteral("\n"), QStringLiteral(" ")),
                                             QStringLiteral("\r"), QString());
    return answer;
}

} // namespace

int RoutedMsgInfoOk(const QString &text)
{
    return InteractiveMessages ? MsgInfoOk(text) : keepMessage(text, mrOk);
}

// defaultResult counts only while messages are not shown; an interactive call ignores it and
// leaves LastMessageText as it was.
int RoutedMsgInfoYesNo(const QString &text, int defaultResult)
{
    return InteractiveMessages ? MsgInfoYesNo(text) : keepMessage(text, defaultResult);
}

int RoutedMsgWarningYesNo(const QString &text, int defaultResult)
{
    return InteractiveMessages ? MsgWarningYesNo(text) : keepMessage(text, defaultResult);
}

int RoutedMsgWarningOk(const QString &text)
{
    return InteractiveMessages ? MsgWarningOk(text) : keepMessage(text, mrOk);
}

int RoutedMsgConfirmYesNoAll(const QString &text, int defaultResult)
{
    return InteractiveMessages ? MsgConfirmYesNoAll(text) : keepMessage(text, defaultResult);
}

bool CharInCharSet(QChar c, const TSysCharSet &set)
{
    const char16_t u = c.unicode();
    // ASCII codes equal their byte values, so the set is asked directly. Other characters need the
    // search below: the euro sign, U+20AC, is a member when byte 0x80 is set.
    if (u < 0x80)
        return set.test(u);
    // Bytes 128..255 stand for their Windows-1252 characters.
    for (int b = 0x80; b < 0x100; ++b)
        if (set.test(static_cast<size_t>(b)) && ByteToWidechar(static_cast<unsigned char>(b), TByteEncoding::Windows1252) == u)
            return true;
    return false;
}

QString ReplaceChar(const QString &text, QChar oldChar, QChar newChar)
{
    QString result = text;
    result.replace(oldChar, newChar);
    return result;
}

QString ReplaceFirstOccurrence(const QString &text, const QString &oldPart, const QString &newPart)
{
    // An empty oldPart would be found at position 0 and newPart put in front of the text, so it
    // counts as not found.
    const qsizetype at = oldPart.isEmpty() ? -1 : text.indexOf(oldPart);
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, oldPart.size(), newPart);
    return result;
}

QString RemoveAllBlanks(const QString &text)
{
    qsizetype end = text.size();
    // The tail loses control characters as well as spaces, while further in only spaces go: " a\tb
    // \r\n" becomes "a\tb". Text made up of blanks alone ends as an empty string.
    while (end > 0 && text.at(end - 1).unicode() <= u' ')
        --end;
    QString result = text.left(end);
    result.remove(QLatin1Char(' '));
    return result;
}

bool IsFreeOfSpecialChars(const QString &text)
{
    static const TSysCharSet special = SysCharSet(" !\"#$%&*+,.:;<=>?@\\^`|~\xA7\xB4");
    for (QChar c : text)
        if (CharInCharSet(c, special))
            return false;
    return true;
}

QString SafeFileName(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        switch (c.unicode()) {
        case u'"': case u'*': case u'/': case u':': case u'<': case u'>': case u'?': case u'\\':
            c = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    return result;
}

QString StringsToCommaList(const QStringList &list)
{
    return list.join(QLatin1Char(','));
}

QString IntToStrWidth(int value, int width)
{
    // The width is a minimum: 7 in width 3 gives two spaces and "7", while 12345 in width 3 stays
    // whole. A negative width pads on the right.
    return QStringLiteral("%1").arg(value, width);
}

QString FloatToStrWidth(int width, int decimals, double value)
{
    const QString text = zapra::FixedPointText(value, decimals, ProgramDecimalSeparator());
    return text.rightJustified(width, QLatin1Char(' '));
}

QString GetMyDocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

namespace {

// Returned by reference so that RememberDialogFolder can assign to it.
QString &LastDialogFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString DialogStartFolder()
{
    const QString last = LastDialogFolder();
    // Checked at each call, since the folder may have been deleted or its drive removed since it
    // was noted.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = GetMyDocumentsFolder();
    // mkpath runs only when the folder is missing; if creating it fails, the home folder below is
    // used.
    if (!documents.isEmpty() && (QFileInfo(documents).isDir() || QDir().mkpath(documents)))
        return QDir::cleanPath(documents);
    return QDir::homePath();
}

void RememberDialogFolder(const QString &fileOrFolder)
{
    if (fileOrFolder.trimmed().isEmpty())
        return;
    const QFileInfo info(fileOrFolder);
    // An existing folder is noted itself, anything else by its parent, so a file about to be saved
    // need not exist yet: "/data/out/x.pdf" notes "/data/out". Absolute paths keep the note valid
    // if the working directory changes.
    LastDialogFolder() = QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}
