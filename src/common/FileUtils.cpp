/*
 * Completes folder paths by text alone and looks for files on disk by name or mask.
 */
#include "common/FileUtils.h"

#include <QDir>
#include <QFileInfo>

QString AppendBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('/');
}

bool FileMatchExists(const QString &nameOrMask)
{
    const QFileInfo info(nameOrMask);
    const QString pattern = info.fileName();
    if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?')))
        return info.isFile();
    // Only the last path component acts as a mask; entryList omits hidden files unless asked.
    const QDir dir = info.dir();
    return !dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}
