/*
 * Readies the environment for one test process; the caller must hold the returned folder, since
 * destroying it deletes the lock files.
 */
#include "support/TestProcess.h"

#include <QDir>
#include <QFile>

namespace zapra::test {

std::unique_ptr<QTemporaryDir> isolateTestProcess()
{
    qunsetenv("ZAPRA_UNATTENDED");
    // A variable set to empty text counts as unset, so a private folder is made then too.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zapra-test-lock-XXXXXX"));
    if (!folder->isValid())
        return nullptr; // the engine's default folder still works
    QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder->path()));
    return folder;
}

} // namespace zapra::test
