// The isolated reader process: its output goes nowhere, it dies with the
// program that started it, and a wait can be cancelled.

#include "platform/sandbox/ProcessIsolation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

using zapra::platform::RunIsolated;
using zapra::platform::SetIsolationWaitHook;
using zapra::platform::TIsolatedResult;

namespace {

/// True while `pid` runs (a zombie waiting for its reaper counts as gone).
bool processRuns(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line.at(close + 2) != 'Z' && line.at(close + 2) != 'X';
}

TEST(ProcessIsolation, TheChildsOutputGoesNowhere)
{
    // The program's standard error into a file for the test.
    QTemporaryDir dir;
    const QByteArray log = dir.filePath(QStringLiteral("stderr.log")).toLocal8Bit();
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);

    // A library printing a warning in a loop, as libmdb does on a damaged file.
    const TIsolatedResult result = RunIsolated([](QByteArray &out) {
        const char line[] = "Warning: mdb_col_to_string called on unsupported data type 0.\n";
        for (int i = 0; i < 20000; ++i) {
            if (::write(STDERR_FILENO, line, sizeof line - 1) < 0 || ::write(STDOUT_FILENO, line, sizeof line - 1) < 0)
                break;
        }
        out = "read";
        return true;
    });

    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.data, QByteArray("read"));
    EXPECT_EQ(QFile(QString::fromLocal8Bit(log)).size(), 0);
}

TEST(ProcessIsolation, TheChildDiesWithTheProgramThatStartedIt)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The "program": starts a reader that never ends and reports its PID.
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ::close(fds[0]);
        const int report = fds[1];
        RunIsolated([report](QByteArray &) -> bool {
            const pid_t self = ::getpid();
            if (::write(report, &self, sizeof self) != sizeof self)
                ::_exit(5);
            for (;;)
                ::sleep(1);
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    pid_t reader = 0;
    ASSERT_EQ(::read(fds[0], &reader, sizeof reader), static_cast<ssize_t>(sizeof reader));
    ::close(fds[0]);
    ASSERT_GT(reader, 0);
    EXPECT_TRUE(processRuns(reader));

    ::kill(program, SIGKILL);
    int status = 0;
    ::waitpid(program, &status, 0);
    QElapsedTimer clock;
    clock.start();
    while (processRuns(reader) && clock.elapsed() < 10000)
        QThread::msleep(20);
    const bool left = processRuns(reader);
    if (left)
        ::kill(reader, SIGKILL);
    EXPECT_FALSE(left) << "reader " << reader << " still runs after its program was killed";
}

TEST(ProcessIsolation, TheWaitHookSeesTheWaitAndCanCancelIt)
{
    // The hook cancels at its third question. When it is asked depends on
    // the machine's load, so only the order of the questions is checked; a
    // child that never ends makes a wait the hook could not cancel hang
    // (the test's time limit), not pass.
    std::vector<qint64> calls;
    const auto previous = SetIsolationWaitHook([&calls](qint64 elapsedMs) {
        calls.push_back(elapsedMs);
        return calls.size() < 3;
    });
    const TIsolatedResult result = RunIsolated([](QByteArray &) -> bool {
        for (;;)
            ::sleep(1);
    });
    SetIsolationWaitHook(previous);

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("Reading the file was cancelled."));
    ASSERT_EQ(calls.size(), 4u) << "asked until it cancelled, then told once that the wait is over";
    EXPECT_GE(calls.front(), 0) << "asked from the start of the wait";
    EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end() - 1)) << "asked again while the wait goes on";
    EXPECT_EQ(calls.back(), -1) << "told when the wait is over";

    // A quick read: the hook is asked, the result comes back.
    calls.clear();
    SetIsolationWaitHook([&calls](qint64 elapsedMs) {
        calls.push_back(elapsedMs);
        return true;
    });
    const TIsolatedResult quick = RunIsolated([](QByteArray &out) {
        out = "rows";
        return true;
    });
    SetIsolationWaitHook(previous);
    EXPECT_TRUE(quick.ok);
    EXPECT_EQ(quick.data, QByteArray("rows"));
    EXPECT_EQ(calls.back(), -1);
}

TEST(ProcessIsolation, AChildStillRunningAfterItsTimeIsStopped)
{
    QElapsedTimer clock;
    clock.start();
    const TIsolatedResult result = RunIsolated(
        [](QByteArray &) -> bool {
            for (;;)
                ::sleep(1);
        },
        500);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("The file could not be read in time."));
    EXPECT_LT(clock.elapsed(), 5000);
}

} // namespace

// A reader program as the child: its answer on standard output (status byte,
// then the text), a crash or a program that does not end in time judged as
// RunIsolated judges its child, with the reason the program gave told apart.
TEST(ProcessIsolation, AReaderProgramAnswersCrashesOrRunsOutOfTime)
{
    using zapra::platform::RunIsolatedProgram;
    const QString shell = QStringLiteral("/bin/sh");
    const auto sound = RunIsolatedProgram(shell, {QStringLiteral("-c"), QStringLiteral("printf '\\001read'")});
    EXPECT_TRUE(sound.ok) << sound.error.toStdString();
    EXPECT_EQ(sound.data, QByteArray("read"));

    const auto refused = RunIsolatedProgram(shell, {QStringLiteral("-c"), QStringLiteral("printf '\\000no backup'")});
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.reported);
    EXPECT_EQ(refused.error, QStringLiteral("no backup"));

    const auto crashed = RunIsolatedProgram(shell, {QStringLiteral("-c"), QStringLiteral("kill -SEGV $$")});
    EXPECT_FALSE(crashed.ok);
    EXPECT_FALSE(crashed.reported);
    EXPECT_TRUE(crashed.error.startsWith(QStringLiteral("The file is damaged (the reader stopped with signal %1")
                                             .arg(SIGSEGV)))
        << crashed.error.toStdString();

    const auto slow = RunIsolatedProgram(shell, {QStringLiteral("-c"), QStringLiteral("exec sleep 30")}, 300);
    EXPECT_FALSE(slow.ok);
    EXPECT_FALSE(slow.reported);
    EXPECT_EQ(slow.error, QStringLiteral("The file could not be read in time."));

    const auto missing = RunIsolatedProgram(QStringLiteral("/nonexistent/reader"), {});
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.reported);
}
