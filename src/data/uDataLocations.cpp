/*
 * Derives the program's data paths and the login name from the environment and the system's user
 * database. Paths are put together as text; nothing here creates them or checks that they exist.
 */
#include "data/uDataLocations.h"

#include <QCoreApplication>
#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace zapra::data {

QString dataDirectory()
{
    const QString explicitDir = qEnvironmentVariable("ZAPRA_DATA_DIR");
    // The override is used as it stands, without the "/zapra" added below.
    if (!explicitDir.isEmpty())
        return QDir(explicitDir).absolutePath();
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir(base).absolutePath() + QStringLiteral("/zapra");
}

QString connectionDefsFile(const QString &dataDir)
{
    return dataDir + QStringLiteral("/connectiondefs.ini");
}

QString connectionDefsFile()
{
    return connectionDefsFile(dataDirectory());
}

QString currentLoginName()
{
    // The account of the effective user goes first; the environment variables count only when it
    // yields no name, and the result can be empty.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    QString name = qEnvironmentVariable("LOGNAME");
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return name;
}

QString shippedCatalogueDirectory()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/catalogue");
}

} // namespace zapra::data
