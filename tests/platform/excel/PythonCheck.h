#pragma once

// Runs a short Python script with Debian's interpreter (the one that has
// python3-openpyxl and python3-xlwt) and gives its standard output.

#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace zapra::test {

inline QString debianPython()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

/// True when `module` imports.
inline bool pythonHas(const QString &module)
{
    return runProcess(debianPython(), {QStringLiteral("-c"), QStringLiteral("import ") + module}).exitCode == 0;
}

inline ProcessResult runPython(const QString &script, const QStringList &args = {})
{
    return runProcess(debianPython(), QStringList{QStringLiteral("-c"), script} + args);
}

} // namespace zapra::test
