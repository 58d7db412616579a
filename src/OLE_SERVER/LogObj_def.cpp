/*
 * Writes the automation log and counts living automation objects by name. One module state holds
 * the writer, the counter list and the flag for the exit routine; LogWriter creates the writer on
 * demand, and the writer reads its settings from the registry when it opens its file. Counter
 * changes go through TLogObj, which finds its entry by name and reports the new count at level
 * 100. Nothing here takes a lock, so calls from several threads need ordering by the caller.
 */
#include "OLE_SERVER/LogObj_def.h"

#include "common/FileVersionInfo.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace zapra::ole {

namespace {

const QString StoppedLine =
    QStringLiteral("!!!!!!!!!!!!!!!!!!!!!!!!!!!!! LOGGING STOPPED !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");

// The date follows the user's locale and the time is fixed, so the stamp's width can differ
// between machines.
QString TimeStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           now.time().toString(QStringLiteral("hh:mm:ss"));
}

/// Opens an existing regular file without ever blocking: a FIFO, device or
/// directory under the name is refused (-1), as is a missing file.
int OpenRegularFile(const QString &name, int flags)
{
    const QByteArray path = QFile::encodeName(name);
    struct stat before {};
    // A failed stat goes on to open, which lets O_CREAT make a missing file.
    if (::stat(path.constData(), &before) == 0 && !S_ISREG(before.st_mode))
        return -1;
    // O_NONBLOCK keeps the open from waiting on a FIFO and is taken off again below; the mode 0644
    // matters only when a file is created.
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    // Checked again on the descriptor, because the name may have come to mean another file since
    // the first test.
    struct stat after {};
    if (::fstat(fd, &after) != 0 || !S_ISREG(after.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

/// Creates the file anew (emptying an existing one) and opens it for reading
/// and writing.
int CreateAndOpen(const QString &name)
{
    const int created = OpenRegularFile(name, O_WRONLY | O_CREAT | O_TRUNC);
    if (created < 0)
        return -1;
    ::close(created);
    // Opened a second time because the first descriptor could only write.
    return OpenRegularFile(name, O_RDWR);
}

struct TLogObjModule
{
    std::unique_ptr<TLogWriter> Writer;
    // A list rather than a map, as CounterNames returns the order of adding.
    QList<std::pair<QString, int>> Counters;
    bool PostRoutineAdded = false;
};

TLogObjModule &Module()
{
    static TLogObjModule module;
    return module;
}

void AddPostRoutineOnce()
{
    TLogObjModule &m = Module();
    // Without an application object nothing is registered and the flag stays false, so the next
    // creation of a writer tries again.
    if (!m.PostRoutineAdded && QCoreApplication::instance()) {
        qAddPostRoutine(FinalizeLogObj);
        m.PostRoutineAdded = true;
    }
}

qsizetype CounterIndex(const QString &name)
{
    const auto &list = Module().Counters;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].first == name)
            return i;
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------

TLogWriter::TLogWriter()
{
    OpenLogFile();
}

TLogWriter::~TLogWriter()
{
    CloseLogFile();
}

int TLogWriter::OpenLogFile()
{
    if (fStream >= 0)
        ::close(fStream);
    // Back to the defaults first, so a missing key or a failed read leaves logging off instead of
    // keeping old settings.
    fStream = -1;
    fLogLevel = 0;
    fname.clear();
    Override_LogFile = false;

    try {
        registry::TRegistry reg(registry::TRootKey::CurrentUser);
        if (reg.OpenKeyReadOnly(DebugRegistryKey)) {
            if (reg.ValueExists(QStringLiteral("Log_Level"))) {
                int level = 100;
                try {
                    level = reg.ReadInteger(QStringLiteral("Log_Level"));
                } catch (const registry::ERegistryException &) {
                    level = 100;
                }
                // A number outside the range means full logging: 250 and -5 both give 100, as does
                // a value that cannot be read.
                fLogLevel = static_cast<std::uint8_t>(level >= 0 && level <= 100 ? level : 100);
            }
            if (reg.ValueExists(QStringLiteral("Override_LogFile"))) {
                try {
                    Override_LogFile = reg.ReadBool(QStringLiteral("Override_LogFile"));
                } catch (const registry::ERegistryException &) {
                    Override_LogFile = false;
                }
            }
            if (reg.ValueExists(QStringLiteral("LogFilename")))
                fname = reg.ReadString(QStringLiteral("LogFilename"));
        }
    } catch (const std::exception &) {
        // Reading ends silently; what was read so far stays.
    }

    // At level 0 or without a name no file is opened or created.
    if (fLogLevel != 0 && !fname.isEmpty()) {
        if (Override_LogFile) {
            fStream = CreateAndOpen(fname);
        } else {
            fStream = OpenRegularFile(fname, O_RDWR);
            if (fStream >= 0) {
                // An existing file is continued at its end, and a line of 72 dashes sets off the
                // new session unless the file is empty.
                const off_t end = ::lseek(fStream, 0, SEEK_END);
                if (end > 0)
                    WriteLn(QString(72, QLatin1Char('-')));
            } else {
                fStream = CreateAndOpen(fname);
            }
        }
    }

    const QString hashes(129, QLatin1Char('#'));
    Log(QString());
    Log(QString());
    Log(hashes);
    Log(QString(54, QLatin1Char('#')) + QStringLiteral(" LOGGING STARTED ") + QString(58, QLatin1Char('#')));
    Log(hashes);
    Log(QString());
    Log(QLatin1Char('"') + QCoreApplication::applicationFilePath() + QStringLiteral("\", Version : ") +
        ProgramFileVersion() + QStringLiteral(" loaded"));
    Log(QStringLiteral("LogFilename = ") + fname);
    Log(QStringLiteral("Override_LogFile = ") + (Override_LogFile ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
    Log(QStringLiteral("Log_Level = ") + QString::number(fLogLevel));
    return 0;
}

int TLogWriter::CloseLogFile()
{
    // Must come before the close, or the line would have no stream to go to.
    Log(StoppedLine);
    if (fStream >= 0)
        ::close(fStream);
    fStream = -1;
    return 0;
}

void TLogWriter::Write(const QString &text)
{
    if (fStream < 0)
        return;
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        // The text is stored as UTF-16 with the low byte first: the euro sign, 0x20AC, becomes the
        // bytes AC 20.
        const char16_t unit = c.unicode();
        bytes.append(static_cast<char>(unit & 0xFF));
        bytes.append(static_cast<char>(unit >> 8));
    }
    // A failed or short write is not reported: the line is lost.
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // A write may take only part of the bytes, so the loop goes on with the rest.
        const ssize_t n = ::write(fStream, p, static_cast<size_t>(left));
        if (n <= 0)
            break;
        p += n;
        left -= n;
    }
}

void TLogWriter::WriteLn(const QString &text)
{
    Write(text + QStringLiteral("\r\n"));
}

void TLogWriter::Log(const QString &text)
{
    if (fLogLevel != 0)
        WriteLn(TimeStamp() + QStringLiteral(" : ") + text);
}

void TLogWriter::LogAt(int level, const QString &text)
{
    // At level 50, Log10 to Log50 are written and Log60 to Log100 are dropped.
    if (fLogLevel >= level)
        Log(text);
}

void TLogWriter::SetLogLevel(int NewLogLevel)
{
    // Clamped before narrowing to 8 bits, as 256 would otherwise wrap to 0.
    fLogLevel = static_cast<std::uint8_t>(std::clamp(NewLogLevel, 0, 100));
    Log(QStringLiteral("TLogWriter.SetLogLevel : Log_Level set to : ") + QString::number(fLogLevel));
}

// ---------------------------------------------------------------------------

TLogWriter &LogWriter()
{
    TLogObjModule &m = Module();
    if (!m.Writer) {
        AddPostRoutineOnce();
        m.Writer = std::make_unique<TLogWriter>();
    }
    return *m.Writer;
}

void RestartLogWriter()
{
    TLogObjModule &m = Module();
    // The old writer goes first, so its stopped line is written and its file closed before the new
    // one opens what may be the same file.
    m.Writer.reset();
    AddPostRoutineOnce();
    m.Writer = std::make_unique<TLogWriter>();
}

void FinalizeLogObj()
{
    TLogObjModule &m = Module();
    m.Writer.reset();
    m.Counters.clear();
    // Lets a writer made later register the exit routine again.
    m.PostRoutineAdded = false;
}

// ---------------------------------------------------------------------------

TLogObj::TLogObj(const QString &counterName) : fCounterName(counterName)
{
    LogWriter(); // the writer exists before the first counter
    // Objects with the same counter name share one entry; only the first adds it, at 0.
    if (CounterIndex(counterName) < 0)
        Module().Counters.append({counterName, 0});
}

TLogObj::~TLogObj()
{
    const qsizetype i = CounterIndex(fCounterName);
    // The owners lower the count in their destructors before this object goes: from 1 it falls to
    // 0 and the name is removed, from 2 it falls to 1 and the name stays.
    if (i >= 0 && Module().Counters[i].second < 1)
        Module().Counters.removeAt(i);
}

void TLogObj::inc_Counter(const QString &S)
{
    qsizetype i = CounterIndex(fCounterName);
    // The entry may be gone by now, after FinalizeLogObj or because another object with this name
    // removed it at count 0.
    if (i < 0) {
        Module().Counters.append({fCounterName, 0});
        i = Module().Counters.size() - 1;
    }
    ++Module().Counters[i].second;
    LogCounter(S);
}

void TLogObj::dec_Counter(const QString &S)
{
    qsizetype i = CounterIndex(fCounterName);
    // A missing entry starts again at 0 and so drops to -1; the destructor then removes it, as it
    // is below 1.
    if (i < 0) {
        Module().Counters.append({fCounterName, 0});
        i = Module().Counters.size() - 1;
    }
    --Module().Counters[i].second;
    LogCounter(S);
}

void TLogObj::LogCounter(const QString &S)
{
    const int count = CounterValue(fCounterName);
    if (!S.isEmpty())
        LogWriter().Log100(QStringLiteral("%1 - %2 = %3").arg(S, fCounterName).arg(count));
    else
        LogWriter().Log100(QStringLiteral("%1 = %2").arg(fCounterName).arg(count));
}

int CounterValue(const QString &counterName)
{
    const qsizetype i = CounterIndex(counterName);
    // A result of 0 can also mean a listed name that has not been counted yet.
    return i < 0 ? 0 : Module().Counters[i].second;
}

QStringList CounterNames()
{
    QStringList names;
    for (const auto &entry : Module().Counters)
        names.append(entry.first);
    return names;
}

} // namespace zapra::ole
