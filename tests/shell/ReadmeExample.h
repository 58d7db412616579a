#pragma once

// The README's examples as a reader copies them: the indented block of a
// section, for tests that run them exactly as written.

#include "support/TestEnvironment.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace zapra::test {

inline QStringList LinesOf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

/// The indented example of the README's section `heading`, its indentation
/// taken off, blank lines at its end dropped.
inline QStringList ReadmeExample(const QString &heading)
{
    const QStringList readme = LinesOf(sourceDir() + QStringLiteral("/README.md"));
    QStringList block;
    qsizetype i = readme.indexOf(heading);
    if (i < 0)
        return {};
    for (++i; i < readme.size() && !readme[i].startsWith(QLatin1String("## ")); ++i) {
        const QString &line = readme[i];
        if (line.startsWith(QLatin1String("    ")))
            block << line.mid(4);
        else if (!block.isEmpty() && line.trimmed().isEmpty())
            block << QString();
        else if (!block.isEmpty())
            break;
    }
    while (!block.isEmpty() && block.last().isEmpty())
        block.removeLast();
    return block;
}

} // namespace zapra::test
