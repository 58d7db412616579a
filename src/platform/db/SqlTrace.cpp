/*
 * Appends a time-stamped line for each traced statement or note to a log file. One process-wide
 * state holds the mutex and the file, and an open file is what "enabled" means. `statement` and
 * `note` first ask `isEnabled`, which spares them the formatting when tracing is off, and
 * `writeLine` then writes under the lock.
 */
#include "platform/db/SqlTrace.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QTextStream>

#include <memory>

namespace zapra::db {

namespace {

struct TraceState
{
    QMutex mutex;
    std::unique_ptr<QFile> file;
};

TraceState &state()
{
    static TraceState s;
    return s;
}

QString renderValue(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    // Binary values show only their size, so a bound 16-byte array appears as `<16 bytes>`.
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
    QString text = v.toString();
    if (text.size() > 200)
        text = text.left(200) + QStringLiteral("...");
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

void writeLine(const QString &connection, const QString &text)
{
    TraceState &s = state();
    QMutexLocker lock(&s.mutex);
    // Tested again under the lock, since another thread may have called `disable` after the
    // caller's check.
    if (!s.file)
        return;
    QTextStream out(s.file.get());
    out << QDateTime::currentDateTime().toString(Qt::ISODateWithMs) << ' ' << connection << ' ' << text << '\n';
    // Pushes the line out at once, so the last statement is in the file even if the program
    // crashes next.
    out.flush();
}

} // namespace

void SqlTrace::enableToFile(const QString &path)
{
    TraceState &s = state();
    QMutexLocker lock(&s.mutex);
    auto file = std::make_unique<QFile>(path);
    // The new file replaces the old one only once it is open; a failed open leaves a running trace
    // as it was.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    s.file = std::move(file);
}

void SqlTrace::disable()
{
    TraceState &s = state();
    QMutexLocker lock(&s.mutex);
    s.file.reset();
}

bool SqlTrace::isEnabled()
{
    TraceState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.file != nullptr;
}

QString SqlTrace::filePath()
{
    TraceState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.file ? s.file->fileName() : QString();
}

void SqlTrace::statement(const QString &connection, const QString &sql, const QVariantList &params)
{
    if (!isEnabled())
        return;
    // Folds line breaks and runs of spaces, so a statement of several lines takes one line.
    QString text = sql.simplified();
    if (!params.isEmpty()) {
        QStringList values;
        values.reserve(params.size());
        for (const QVariant &p : params)
            values << renderValue(p);
        text += QStringLiteral("  [") + values.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    writeLine(connection, text);
}

void SqlTrace::note(const QString &connection, const QString &text)
{
    if (!isEnabled())
        return;
    writeLine(connection, text);
}

} // namespace zapra::db
