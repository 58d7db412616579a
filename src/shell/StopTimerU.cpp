/*
 * Arms a single-shot timer whose timeout is delivered by whichever event loop of its thread is
 * running at that moment.
 */
#include "shell/StopTimerU.h"

#include "common/ProgramExit.h"

#include <QCoreApplication>
#include <QTimer>

void HaltAfterTimeout(int intervalMs)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setObjectName(QStringLiteral("StopTimerHalt"));
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [] { TerminateProgram(22); });
    timer->start(intervalMs);
}
