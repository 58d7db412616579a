/*
 * Builds and tears down the data modules, which the program reaches through global pointers, and
 * supplies helpers for start-up, connections and passwords. Connection settings become a list of
 * Name=Value strings, either returned or set on a connection. Hashing and verifying a password
 * share one key derivation: hashing stores the salt and iteration count beside the result, and
 * verifying reads them back, derives again and compares.
 */
#include "data/DataModules.h"

#include "common/FileVersionInfo.h"
#include "common/ProgramExit.h"
#include "common/SplashScreen.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/catalogue/Check_HD_Set.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/config/uZapraV10Config.h"
#include "platform/db/Connection.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

void CreateDataModules(const zapra::db::ConnectionDefs &defs, const QString &loginName)
{
    // Each pointer is assigned once its constructor has returned, so a later module can already
    // reach the ones built before it.
    DM_ZAPRA_SYSDB = new TDM_ZAPRA_SYSDB(defs);
    DM_ZAPRA_PRJDB = new TDM_ZAPRA_PRJDB(defs);
    DM_ZAPRA_GLOBDAT = new TDM_ZAPRA_GLOBDAT(defs, loginName);
}

void FreeDataModules()
{
    TZapraV10Configuration::getInstance().ReleaseServices();
    zapra::data::ReleaseCatalogueTables();
    // The galvanising flags kept for the current project came from the
    // project module's table, which goes now.
    HdFlagsChanged();
    // Reverse order of creation. Each pointer becomes null after its delete, so a test such as the
    // one made before TYPE_IN_HD is used finds no module instead of a dangling pointer.
    delete DM_ZAPRA_GLOBDAT;
    DM_ZAPRA_GLOBDAT = nullptr;
    delete DM_ZAPRA_PRJDB;
    DM_ZAPRA_PRJDB = nullptr;
    delete DM_ZAPRA_SYSDB;
    DM_ZAPRA_SYSDB = nullptr;
}

// Declared noreturn, so TerminateProgram must not come back; the message has to be shown before
// it.
void DataModuleFatalEnd(const QString &message, int exitCode)
{
    CloseSplashScreenForMessage();
    MessageFormShow(message, mtCustom, mbOKOnly, 0, false);
    TerminateProgram(exitCode);
}

QString FatalOpeningText(const QString &title, const QString &error)
{
    return title + QStringLiteral("\r\r") + error + QStringLiteral("\r\rProgram will be aborted now !");
}

QStringList BuildFirebirdConnectionParams(const QString &database, const QString &userName, const QString &password,
                                          const QString &server, const QString &port, bool createDatabase,
                                          bool monitorEnabled, short monitorKind)
{
    QStringList params;
    params << QStringLiteral("DriverID=FB_ZAPRA") << QStringLiteral("Database=") + database
           << QStringLiteral("User_Name=") + userName;
    // Server "db1" with port "3051" gives "Server=db1/3051", and without a port "Server=db1". With
    // no server the port is ignored and the protocol is local.
    if (!server.isEmpty()) {
        params << QStringLiteral("Server=") + server + (port.isEmpty() ? QString() : QLatin1Char('/') + port)
               << QStringLiteral("Protocol=TCPIP");
    } else {
        params << QStringLiteral("Protocol=Local");
    }
    params << QStringLiteral("Password=") + password << QStringLiteral("ExtendedMetadata=True")
           << QStringLiteral("CharacterSet=UTF8")
           << QStringLiteral("CreateDatabase=") + (createDatabase ? QStringLiteral("True") : QStringLiteral("False"));
    if (monitorEnabled) {
        // Kinds 1 and 2 are named; every other value, 0 included, falls back to FlatFile.
        params << QStringLiteral("MonitorBy=") + (monitorKind == 1   ? QStringLiteral("Remote")
                                                  : monitorKind == 2 ? QStringLiteral("Custom")
                                                                     : QStringLiteral("FlatFile"));
    }
    return params;
}

void ApplyFirebirdConnectionParams(zapra::db::Connection &connection, const QString &database, const QString &userName,
                                   const QString &password, const QString &server, const QString &port,
                                   bool createDatabase, bool monitorEnabled, short monitorKind)
{
    connection.setParams(BuildFirebirdConnectionParams(database, userName, password, server, port, createDatabase,
                                                       monitorEnabled, monitorKind));
}

QString GetProgramVersionText()
{
    // The program file does not change under a running program; every new
    // support asks for its version (a batch, thousands of times).
    static const QString version = TFileVersionInfo().DateiVersion();
    return version;
}

namespace {

// Applies to new hashes only: verification takes the count from the stored text, so changing this
// number leaves existing hashes valid.
constexpr int PasswordIterations = 120000;

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations)
{
    // One block of PBKDF2-HMAC-SHA256 (32 bytes of key).
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // The block index 1 as four big-endian bytes, which PBKDF2 appends to the salt for the first
    // block.
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray key = u;
    // Starts at 1 because the HMAC above is already the first iteration; with a count of 1 the key
    // is that first result. reset() drops the message but keeps the password as the HMAC key.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < key.size(); ++j)
            key[j] = static_cast<char>(key[j] ^ u[j]);
    }
    return key;
}

} // namespace

QString HashOptionsPassword(const QString &password)
{
    QByteArray salt(16, '\0');
    // Fills the 16 bytes as four 32-bit values, so the salt's length must stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    const QByteArray hash = pbkdf2(password.toUtf8(), salt, PasswordIterations);
    // Base64 contains no '$', so the text splits back into exactly four fields. The 16 salt bytes
    // take 24 characters and the 32 hash bytes 44.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(PasswordIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

// Returns false for a text with another field count or prefix, or with a count that is no positive
// integer. A hash field that does not decode to 32 bytes fails the size test.
bool VerifyOptionsPassword(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    const QByteArray actual = pbkdf2(password.toUtf8(), salt, iterations);
    // Compare in constant time.
    if (actual.size() != expected.size())
        return false;
    // Collects the differing bits of all bytes: a pair 0x41 and 0x43 contributes 0x02, and once a
    // bit is set no later byte can clear it.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < actual.size(); ++i)
        diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}
