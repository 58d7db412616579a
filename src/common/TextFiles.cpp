/*
 * Turns text files into lines and lines back into files. Reading goes from raw bytes through the
 * mark check and the decoder to the line splitter. Saving builds the whole byte image first, so an
 * encoding error is raised before the disk is touched. SaveFileBytes then takes one of two routes:
 * QSaveFile normally, or, while a TDeferredDiskSync object lives, a hand-made temporary file whose
 * folder is noted for a sync at the end. Both routes consult the same write fault hook and report
 * failures as ETextFileError with the file name in front.
 */
#include "common/TextFiles.h"

#include "common/DeferredDiskSync.h"

#include "common/WidecharSetU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <QRandomGenerator>
#include <QSet>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zapra {

namespace {

// Empty until SetTextFileWriteFault fills it. Both save routes test it before the call, because
// calling an empty std::function throws std::bad_function_call.
std::function<bool(const QString &)> &writeFault()
{
    static std::function<bool(const QString &)> fault;
    return fault;
}

/// Unicode → Windows-1252 byte for the characters 0x80..0x9F of the code
/// page; built once from the decoder so both directions agree.
const std::array<std::pair<char16_t, unsigned char>, 32> &highTable()
{
    static const auto table = [] {
        std::array<std::pair<char16_t, unsigned char>, 32> t{};
        for (int b = 0x80; b < 0xA0; ++b)
            t[static_cast<std::size_t>(b - 0x80)] = {ByteToWidechar(static_cast<unsigned char>(b),
                                                                    TByteEncoding::Windows1252),
                                                     static_cast<unsigned char>(b)};
        return t;
    }();
    return table;
}

// Being noreturn lets ReadTextFileLines end its catch block here without a return value.
[[noreturn]] void fail(const QString &fileName, const QString &reason)
{
    throw ETextFileError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), reason).toStdString());
}

} // namespace

QByteArray EncodeWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // In these two ranges the code page equals Unicode, so the value is the byte: é (U+00E9)
        // becomes E9. Values from 0x80 to 0x9F have to go through the table: U+0081 is found
        // there, U+0080 is not and becomes "?".
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += static_cast<char>(u);
            continue;
        }
        // Stands unless the table has the code. € (U+20AC) is the first entry and gives 0x80; an
        // emoji is two surrogates in a QString and so gives two question marks.
        char out = '?';
        for (const auto &[code, byte] : highTable())
            if (code == u) {
                out = static_cast<char>(byte);
                break;
            }
        bytes += out;
    }
    return bytes;
}

QString DecodeWindows1252(const QByteArray &bytes)
{
    // One byte gives exactly one UTF-16 unit, so the length is known beforehand and the loop fills
    // the uninitialised buffer to its end.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes)
        *out++ = QChar(ByteToWidechar(static_cast<unsigned char>(b), TByteEncoding::Windows1252));
    return text;
}

TTextEncoding DetectTextEncoding(const QByteArray &bytes, int *markSize)
{
    // Stays 0 without a mark, so DecodeText then drops nothing; empty input also ends up as
    // Windows-1252.
    int size = 0;
    TTextEncoding encoding = TTextEncoding::Windows1252;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = TTextEncoding::Utf8;
        size = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = TTextEncoding::Utf16LE;
        size = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = TTextEncoding::Utf16BE;
        size = 2;
    }
    if (markSize)
        *markSize = size;
    return encoding;
}

QString DecodeText(const QByteArray &bytes, TTextEncoding *encodingOut)
{
    int mark = 0;
    const TTextEncoding encoding = DetectTextEncoding(bytes, &mark);
    // Set before decoding, so the caller learns the encoding even when the text then proves
    // invalid.
    if (encodingOut)
        *encodingOut = encoding;
    const QByteArray body = bytes.mid(mark);
    if (encoding == TTextEncoding::Windows1252)
        return DecodeWindows1252(body);
    // Stateless because the body is the complete text: no later call could finish a sequence that
    // is cut off at the end.
    QStringDecoder decoder(encoding == TTextEncoding::Utf8      ? QStringConverter::Utf8
                           : encoding == TTextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless);
    // The conversion runs when the result is assigned to the QString, so hasError() may only be
    // asked afterwards. The odd length is tested separately: 5 bytes of UTF-16 are two units and a
    // stray byte.
    QString text = decoder.decode(body);
    if (decoder.hasError() || (encoding != TTextEncoding::Utf8 && body.size() % 2 != 0))
        throw ETextFileError(encoding == TTextEncoding::Utf8 ? "invalid UTF-8 text" : "invalid UTF-16 text");
    return text;
}

QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break. In "a\r\nb\n" the CR at 1 ends "a" and the LF at 2 is
        // skipped, so the next line starts at 3; the LF at 4 ends "b" and start becomes 5, the
        // length, so no empty line follows.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QStringList ReadTextFileLines(const QString &fileName, TTextEncoding *encoding)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        fail(fileName, file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll() cannot signal a failure through its result; without this check the bytes read
    // before an error would pass for the whole file.
    if (file.error() != QFileDevice::NoError)
        fail(fileName, file.errorString());
    // DecodeText does not know the file, so its message is caught and raised again with the name
    // in front.
    try {
        return SplitTextLines(DecodeText(bytes, encoding));
    } catch (const ETextFileError &error) {
        fail(fileName, QString::fromUtf8(error.what()));
    }
}

QByteArray TextFileBytes(const QStringList &lines, TTextEncoding encoding)
{
    QByteArray bytes;
    if (encoding == TTextEncoding::Utf8) {
        // The mark is written even for no lines, which gives 3 bytes where Windows-1252 gives
        // none. The single line "a" gives EF BB BF 61 0D 0A.
        bytes = "\xEF\xBB\xBF";
        for (const QString &line : lines) {
            bytes += line.toUtf8();
            bytes += "\r\n";
        }
    } else if (encoding == TTextEncoding::Windows1252) {
        for (const QString &line : lines) {
            bytes += EncodeWindows1252(line);
            bytes += "\r\n";
        }
    } else {
        throw ETextFileError("text files are written in Windows-1252 or UTF-8");
    }
    return bytes;
}

namespace {

struct TDeferredState
{
    // Number of living TDeferredDiskSync objects; they may nest, and deferral lasts while it is
    // above 0.
    int depth = 0;
    QSet<QString> folders; ///< folders written while deferred
};

TDeferredState &deferred()
{
    static TDeferredState state;
    return state;
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

/// The whole-file save without the wait for the disk: a fresh file beside
/// the target (the old file's permissions when it is a plain file, else the
/// default ones), all bytes written, then renamed over the target (a link
/// there is replaced, not written through). On failure the fresh file goes
/// and the target is unchanged.
void SaveFileBytesDeferred(const QString &fileName, const QByteArray &bytes)
{
    const QFileInfo target(fileName);
    const QString folder = target.absolutePath();
    const QByteArray targetName = QFile::encodeName(fileName);
    struct stat old{};
    // lstat looks at a link itself, not at what it points to, so a link never hands its target's
    // permissions to the new file.
    const bool replacesPlainFile = ::lstat(targetName.constData(), &old) == 0 && S_ISREG(old.st_mode);
    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = QFile::encodeName(folder + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
                                     + QString::number(QRandomGenerator::global()->generate(), 36));
        // O_EXCL makes the open fail with EEXIST if the name is taken, and the loop then draws
        // another random name; other errors end it at once. A file that replaces a plain one
        // starts as 0600, so others cannot open it before the old permissions are set.
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacesPlainFile ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        fail(fileName, errnoText(errno));
    // Callers build the reason from errno as the argument, before close and unlink here can change
    // errno.
    auto abandon = [&](const QString &reason) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempName.constData());
        fail(fileName, reason);
    };
    // Set explicitly because the mode given to open is reduced by the umask.
    if (replacesPlainFile && ::fchmod(fd, old.st_mode & 07777) != 0)
        abandon(errnoText(errno));
    // write may take fewer bytes than asked for, so the loop goes on from where it stopped. An
    // interrupted call is repeated; a call that writes nothing is reported as a full disk, as it
    // sets no errno.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            abandon(errnoText(n < 0 ? errno : ENOSPC));
        done += n;
    }
    if (writeFault() && !writeFault()(fileName))
        abandon(QStringLiteral("write failed"));
    // Closed before the rename, since some file systems report a write error only here. fd becomes
    // -1 first, so that abandon does not close it a second time.
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        abandon(errnoText(errno));
    if (::rename(tempName.constData(), targetName.constData()) != 0)
        abandon(errnoText(errno));
    // Noted after the rename has succeeded, so a failed save adds no folder.
    deferred().folders.insert(folder);
}

} // namespace

TDeferredDiskSync::TDeferredDiskSync()
{
    ++deferred().depth;
}

TDeferredDiskSync::~TDeferredDiskSync()
{
    TDeferredState &state = deferred();
    // Inner objects just lower the count; the sync waits for the outermost one.
    if (--state.depth > 0)
        return;
    // One sync per file system written to instead of one per file.
    QSet<dev_t> synced;
    for (const QString &folder : std::as_const(state.folders)) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st{};
        // Two folders on one device share st_dev, so the second is skipped: syncfs has already
        // covered the whole file system.
        if (::fstat(fd, &st) == 0 && !synced.contains(st.st_dev)) {
            ::syncfs(fd);
            synced.insert(st.st_dev);
        }
        ::close(fd);
    }
    state.folders.clear();
}

bool DiskSyncDeferred()
{
    return deferred().depth > 0;
}

void SaveFileBytes(const QString &fileName, const QByteArray &bytes)
{
    if (DiskSyncDeferred()) {
        SaveFileBytesDeferred(fileName, bytes);
        return;
    }
    const QFileInfo target(fileName);
    // QSaveFile writes through a symbolic link; a link is replaced instead:
    // the file is written under a fresh name beside it and renamed over it.
    QString writeName = fileName;
    if (target.isSymLink()) {
        // Serves to find a free name. The temporary file is removed when this block ends, and
        // QSaveFile then creates the file under that name.
        QTemporaryFile reserve(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                               QStringLiteral(".XXXXXX"));
        if (!reserve.open())
            fail(fileName, reserve.errorString());
        writeName = reserve.fileName();
    }
    QSaveFile file(writeName);
    // Without a temporary file the open must fail; writing straight into the target could leave it
    // half written.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        fail(fileName, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(fileName, reason);
    }
    if (writeFault() && !writeFault()(fileName)) {
        file.cancelWriting();
        fail(fileName, QStringLiteral("write failed"));
    }
    if (!file.commit())
        fail(fileName, file.errorString());
    // Runs only for a link: commit has put the complete file beside it, and rename swaps it in for
    // the link itself. If that fails, the extra file is removed again.
    if (writeName != fileName && std::rename(QFile::encodeName(writeName).constData(),
                                             QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(writeName);
        fail(fileName, QStringLiteral("cannot replace the link"));
    }
}

void SaveTextFileLines(const QString &fileName, const QStringList &lines, TTextEncoding encoding)
{
    QByteArray bytes;
    try {
        bytes = TextFileBytes(lines, encoding);
    } catch (const ETextFileError &error) {
        fail(fileName, QString::fromUtf8(error.what()));
    }
    SaveFileBytes(fileName, bytes);
}

void SetTextFileWriteFault(std::function<bool(const QString &)> fault) { writeFault() = std::move(fault); }

} // namespace zapra
