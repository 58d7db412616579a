#include "platform/mail/Mail.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace zapra::mail {

TMailHandOver HandToMailProgram(const TMailMessage &message, int waitMs)
{
    TMailHandOver result;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return result;
    result.found = true;
    // Owned by the application: a mail program that keeps the hand-over
    // running (some do until their window closes) is never killed by us.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments({QStringLiteral("--subject"), message.subject, QStringLiteral("--body"), message.body,
                           QStringLiteral("--attach"), message.attachment});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    process->start();
    if (!process->waitForStarted(waitMs)) {
        result.exitCode = -1;
        return result;
    }
    if (!process->waitForFinished(waitMs)) {
        result.exitCode = 0; // still with the mail program: taken
        return result;
    }
    result.crashed = process->exitStatus() == QProcess::CrashExit;
    result.exitCode = process->exitCode();
    return result;
}

} // namespace zapra::mail
