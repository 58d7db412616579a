#include "data/uDbTrace.h"

#include "platform/db/SqlTrace.h"

#include <QDir>
#include <QTemporaryFile>

TDBTrace::TDBTrace()
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zapra-dbtrace-XXXXXX.log"));
    file.setAutoRemove(false);
    if (file.open())
        fDbTraceFileName = file.fileName();
}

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
    if (fDbTraceEnabled && fDbTraceType == TtraceType::ttFile && !fDbTraceFileName.isEmpty())
        zapra::db::SqlTrace::enableToFile(fDbTraceFileName);
    else
        zapra::db::SqlTrace::disable();
}
