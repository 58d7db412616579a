/*
 * Measures start-up times against the start of the process and writes them to one logging
 * category. The start moment is worked out once and shared by the single trace lines and the step
 * timers, so their figures can be compared.
 */
#include "shell/StartUpTrace.h"

#include <QDateTime>
#include <QFile>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcStartUp, "zapra.startup", QtInfoMsg)

namespace {

/// Milliseconds since the process started (from /proc, else since the
/// first trace).
qint64 MillisecondsSinceProcessStart()
{
    static const qint64 started = [] {
        QFile stat(QStringLiteral("/proc/self/stat"));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            // Field 22 (start time in clock ticks since boot), counted after
            // the command name's closing parenthesis.
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            QFile uptime(QStringLiteral("/proc/uptime"));
            // The list begins at field 3, so field 22 has index 22 - 3 = 19.
            if (fields.size() > 19 && uptime.open(QIODevice::ReadOnly)) {
                const double upSeconds = uptime.readAll().split(' ').value(0).toDouble();
                const double startSeconds = fields.at(19).toDouble() / double(::sysconf(_SC_CLK_TCK));
                // With an uptime of 5000 s and a start at tick 499950 of 100 per second (4999.5
                // s), the process began 500 ms ago.
                return QDateTime::currentMSecsSinceEpoch() - qint64((upSeconds - startSeconds) * 1000.0);
            }
        }
        return QDateTime::currentMSecsSinceEpoch();
    }();
    return QDateTime::currentMSecsSinceEpoch() - started;
}

} // namespace

void TraceStartUp(const char *what)
{
    qCInfo(lcStartUp, "%s (%lld ms after the start)", what, static_cast<long long>(MillisecondsSinceProcessStart()));
}

TStartUpStepTimer::TStartUpStepTimer(const char *step)
    : fStep(step)
{
    // Called for its side effect: it fixes the start moment before the step runs, which matters
    // when /proc cannot be read.
    MillisecondsSinceProcessStart();
    fTimer.start();
}

TStartUpStepTimer::~TStartUpStepTimer()
{
    qCDebug(lcStartUp, "Start-up step \"%s\": %lld ms (ended %lld ms after the start)", fStep,
            static_cast<long long>(fTimer.elapsed()), static_cast<long long>(MillisecondsSinceProcessStart()));
}
