/*
 * Turns UTC instants into local time, keeping the zone offset per thread and reusing it within the
 * same minute.
 */
#include "common/LocalClock.h"

#include <limits>

QDateTime LocalTimeOf(qint64 utcMs)
{
    // The minute the offset was taken in, and the offset.
    thread_local qint64 minute = std::numeric_limits<qint64>::min();
    thread_local int offset = 0;
    // Rounds down before 1970 too: -1 gives minute -1, where plain division would give 0.
    const qint64 thisMinute = utcMs >= 0 ? utcMs / 60000 : (utcMs - 59999) / 60000;
    if (thisMinute != minute) {
        offset = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc();
        minute = thisMinute;
    }
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, offset);
}

QDateTime LocalTimeNow()
{
    return LocalTimeOf(QDateTime::currentMSecsSinceEpoch());
}
