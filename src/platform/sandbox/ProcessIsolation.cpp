/*
 * Runs work in a forked child, or starts a reader program there, and turns the bytes from a pipe
 * plus the exit status into a TIsolatedResult. RunIsolated and RunIsolatedProgram differ in what
 * the child executes; both tie it to the parent and hand the pipe's read end to waitForChild,
 * which reads until end of file, timeout or cancel and then reaps the child. The answer is a
 * status byte followed by the payload. The wait hook is one process-wide object, copied at the
 * start of each wait.
 */
#include "platform/sandbox/ProcessIsolation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace zapra::platform {

namespace {

TIsolationWaitHook &isolationWaitHook()
{
    static TIsolationWaitHook hook;
    return hook;
}

/// In the child: standard output and error to /dev/null, killed when the
/// parent dies. False when the parent is already gone.
bool detachChildOutputAndTieToParent(pid_t parent)
{
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    } else {
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before the line above took effect.
    return ::getppid() == parent;
}

// A pipe may take fewer bytes than offered, so data and size move on by what was accepted until
// nothing is left. A write interrupted by a signal is repeated from the same position.
bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

TIsolatedResult waitForChild(pid_t pid, int readEnd, int timeoutMs);

TIsolatedResult runInProcess(const std::function<bool(QByteArray &)> &work)
{
    TIsolatedResult result;
    QByteArray out;
    result.ok = work(out);
    if (result.ok)
        result.data = out;
    else
        result.error = QString::fromUtf8(out);
    // A failure here carries the reason given by the work itself, so it is marked like one a child
    // reported.
    result.reported = !result.ok;
    return result;
}

} // namespace

TIsolatedResult RunIsolated(const std::function<bool(QByteArray &out)> &work, int timeoutMs)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return runInProcess(work);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return runInProcess(work);
    }
    if (pid == 0) {
        // Child: one status byte, then the payload; leave without running
        // the parent's exit handlers or destructors.
        ::close(fds[0]);
        if (!detachChildOutputAndTieToParent(parent))
            ::_exit(4);
        QByteArray out;
        const bool ok = work(out);
        const char status = ok ? 1 : 0;
        // The status byte goes first because waitForChild takes byte 0 as the verdict and the rest
        // as payload.
        const bool written = writeAll(fds[1], &status, 1) && writeAll(fds[1], out.constData(), out.size());
        ::close(fds[1]);
        ::_exit(written ? 0 : 3);
    }

    ::close(fds[1]);
    // The parent's own write end must be closed by now: while it is open, the read never meets end
    // of file and the wait would last until the timeout.
    return waitForChild(pid, fds[0], timeoutMs);
}

namespace {

/// The parent's side: reads the child's answer (a status byte, then the
/// payload) from `readEnd` while waiting for it, and judges how it ended.
TIsolatedResult waitForChild(pid_t pid, int readEnd, int timeoutMs)
{
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    bool cancelled = false;
    // A copy, so that the hook asked during this wait is also the one that gets the closing -1,
    // even if another is installed meanwhile.
    const TIsolationWaitHook wait = isolationWaitHook();
    char buffer[65536];
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        if (wait && !wait(clock.elapsed())) {
            cancelled = true;
            break;
        }
        pollfd p{readEnd, POLLIN, 0};
        // With a hook the sleep is cut to 100 ms so that it is asked again soon: with 250 ms left,
        // poll waits 100 with a hook and 250 without.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<qint64>(left, wait ? 100 : left)));
        if (ready < 0 && errno == EINTR)
            continue;
        // Nothing arrived in this slice, but the time is not used up, so the loop asks the hook
        // again.
        if (ready == 0 && clock.elapsed() < timeoutMs)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        const ssize_t n = ::read(readEnd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is end of file: the child's side of the pipe is closed and the answer is complete.
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    ::close(readEnd);
    if (wait)
        wait(-1);
    // The kill comes before waitpid, which would otherwise block on a child that is still working.
    if (timedOut || cancelled)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    TIsolatedResult result;
    // Cancel and timeout are judged before the signal: their own SIGKILL would otherwise be
    // reported as a damaged file.
    if (cancelled) {
        result.error = QStringLiteral("Reading the file was cancelled.");
        return result;
    }
    if (timedOut) {
        result.error = QStringLiteral("The file could not be read in time.");
        return result;
    }
    if (WIFSIGNALED(status)) {
        result.error = QStringLiteral("The file is damaged (the reader stopped with signal %1: %2).")
                           .arg(WTERMSIG(status))
                           .arg(QString::fromLocal8Bit(::strsignal(WTERMSIG(status))));
        return result;
    }
    // An exit code of 0 without a single byte is a failure too, and this check is what makes
    // reading byte 0 below valid.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.isEmpty()) {
        result.error = QStringLiteral("The file could not be read (reader exit code %1).")
                           .arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return result;
    }
    result.ok = received.at(0) == 1;
    if (result.ok) {
        result.data = received.mid(1);
    } else {
        result.error = QString::fromUtf8(received.mid(1));
        result.reported = true;
    }
    return result;
}

} // namespace

TIsolatedResult RunIsolatedProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QList<QByteArray> args;
    args << QFile::encodeName(program);
    for (const QString &argument : arguments)
        args << argument.toUtf8();
    // The pointers refer to the buffers in args, which must stay unchanged until execv. The list
    // is built before the fork because allocating memory in the child of a threaded program can
    // deadlock.
    std::vector<char *> argv;
    for (QByteArray &argument : args)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        TIsolatedResult result;
        result.error = QStringLiteral("The file could not be read (no pipe: %1).").arg(QString::fromLocal8Bit(::strerror(errno)));
        return result;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        TIsolatedResult result;
        result.error = QStringLiteral("The file could not be read (no process: %1).").arg(QString::fromLocal8Bit(::strerror(errno)));
        return result;
    }
    if (pid == 0) {
        // Child: only what is safe after a fork in a program with threads,
        // then the reader program with the pipe as its standard output.
        ::close(fds[0]);
        if (!detachChildOutputAndTieToParent(parent))
            ::_exit(4);
        // Replaces the /dev/null just put on standard output. The duplicate lacks the
        // close-on-exec flag, so it survives execv while fds[1] itself is closed there.
        if (::dup2(fds[1], STDOUT_FILENO) < 0)
            ::_exit(5);
        ::execv(argv.front(), argv.data());
        ::_exit(6);
    }
    ::close(fds[1]);
    return waitForChild(pid, fds[0], timeoutMs);
}

TIsolationWaitHook SetIsolationWaitHook(TIsolationWaitHook hook)
{
    TIsolationWaitHook previous = std::move(isolationWaitHook());
    isolationWaitHook() = std::move(hook);
    return previous;
}

} // namespace zapra::platform
