#include "platform/db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace zapra::db {

QString useFirebirdRoot(const QString &candidateRoot)
{
    const QByteArray current = qgetenv("FIREBIRD");
    if (!current.isEmpty())
        return QString::fromLocal8Bit(current);
    if (candidateRoot.isEmpty() || !QFileInfo::exists(candidateRoot + QStringLiteral("/firebird.conf")))
        return {};
    const QString root = QDir(candidateRoot).absolutePath();
    qputenv("FIREBIRD", QFile::encodeName(root));
    return root;
}

QString firebirdRootBesideProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/firebird");
}

} // namespace zapra::db
