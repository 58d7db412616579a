/*
 * Keeps the trace options and passes them on to SqlTrace. The setters that affect the trace end in
 * ApplyToConnections, which works out the state anew from the fields, so they may be called in any
 * order.
 */
#include "data/config/uDbTrace.h"

#include "platform/db/SqlTrace.h"

#include <QDir>
#include <QTemporaryFile>

TDBTrace::TDBTrace() = default;

void TDBTrace::SetEnabled(bool enabled)
{
    fDbTraceEnabled = enabled;
    ApplyToConnections();
}

void TDBTrace::SetTraceType(TtraceType type)
{
    fDbTraceType = type;
    ApplyToConnections();
}

void TDBTrace::SetFileName(const QString &fileName)
{
    fDbTraceFileName = fileName;
    ApplyToConnections();
}

void TDBTrace::ApplyToConnections()
{
    const bool toFile = fDbTraceEnabled && fDbTraceType == TtraceType::ttFile;
    if (toFile && fDbTraceFileName.isEmpty()) {
        // Made only now: a run that never traces leaves no file behind.
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zapra-dbtrace-XXXXXX.log"));
        // Otherwise the file would be deleted when this local object goes out of scope.
        file.setAutoRemove(false);
        if (file.open())
            fDbTraceFileName = file.fileName();
    }
    // The name is still empty when no temporary file could be opened; tracing is then switched
    // off.
    if (toFile && !fDbTraceFileName.isEmpty())
        zapra::db::SqlTrace::enableToFile(fDbTraceFileName);
    else
        zapra::db::SqlTrace::disable();
}
