#pragma once

// Local dates and times for work that asks for them many times a second.

#include <QDateTime>

/// The local date and time of the instant `utcMs` (milliseconds since 1970
/// UTC), as QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime) gives them.
/// That asks the C library for the time zone again at every call (a file
/// status of the zone file, and a read of it); here the zone's offset is
/// taken again only when the minute changes (offsets change at whole
/// minutes), once per thread. The result carries the offset as its own.
QDateTime LocalTimeOf(qint64 utcMs);
/// LocalTimeOf now.
QDateTime LocalTimeNow();
