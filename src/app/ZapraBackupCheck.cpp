// ZapraBackupCheck: opens a private copy of a backup file, reads it whole
// and writes what it holds into a new database through the engine's backup
// and restore, in a process of its own, so that a damaged or crafted file
// that makes the database engine crash takes down only this process; the
// program then opens only the new database. Called by the program with the
// copy, the user name, the character set, the new database's path and the
// time the program waits (ms);
// answers on standard output with one status byte (1: the file is sound and
// restored, 0: it is not) and the text of the box for the user.
#include "lists/uBackupReader.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QCoreApplication>

#include <cstdio>

using namespace zapra;

int main(int argc, char *argv[])
{
    if (argc != 6)
        return 2;
    QCoreApplication app(argc, argv);
    // Before the Firebird client library is first used.
    db::useFirebirdRoot(db::firebirdRootBesideProgram());
    db::ConnectionDef login;
    login.userName = QString::fromUtf8(argv[2]);
    if (argv[3][0] != '\0')
        login.characterSet = QString::fromUtf8(argv[3]);
    const QString message = lists::TBackupFile::CheckAndRestoreCopy(QString::fromLocal8Bit(argv[1]), login,
                                                                    QString::fromLocal8Bit(argv[4]),
                                                                    QString::fromLatin1(argv[5]).toInt());
    const QByteArray answer = (message.isEmpty() ? QByteArray(1, '\1') : QByteArray(1, '\0')) + message.toUtf8();
    const bool written = std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout) == size_t(answer.size());
    return std::fflush(stdout) == 0 && written ? 0 : 1;
}
