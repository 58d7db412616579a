// A generation over a bus of the test's own, against demo databases: a
// client describes the support with objects it creates on the server, the
// design step (scripted here) completes the design while the bus keeps
// serving, and the client receives the stored support.
#include "../calc/EndToEndSupport.h"
#include "PrivateBus.h"

#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"
#include "OLE_SERVER/application_def.h"
#include "platform/com/BusExporter.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <memory>

using namespace zapra;
using namespace zapra::com;
using namespace zapra::ole;
using namespace zapra::test;

namespace {

// Runs one support generation through a private message bus, with server and clients in the same
// process. SetUp exports the automation classes on one connection and opens two more as clients;
// the helpers turn object creation, property access and method calls into bus messages and wait
// for replies by pumping the event loop. The test builds the input from objects on the server,
// starts GenerateSupport and, from the scripted design step inside that call, sends requests of
// the second client. Object paths returned by one call serve as arguments of later ones.
const QString BusRoot = QStringLiteral("/com/travik/ZAPRA2020");
const QString BusPrefix = QStringLiteral("com.travik.ZAPRA2020");

// Server and clients depend on the same event loop, so a blocking wait would keep the server from
// answering; pumping events lets it serve the call. After 60 seconds the loop gives up, and
// reply() of an unfinished call returns an invalid message, which does not pass the tests for
// ReplyMessage.
QDBusMessage AwaitReply(const QDBusPendingCall &pending)
{
    QDeadlineTimer deadline(60000);
    while (!pending.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return pending.reply();
}

class GenerationOverTheBus : public EndToEndCalcTest
{
protected:
    void SetUp() override
    {
        EndToEndCalcTest::SetUp();
        ASSERT_TRUE(fDir.isValid());
        registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("HKCU.ini")));
        registry::SetHiveFile(registry::TRootKey::LocalMachine, fDir.filePath(QStringLiteral("HKLM.ini")));
        RestartLogWriter();
        RegisterClassFactories();
        if (!fBus.Started())
            GTEST_SKIP() << fBus.Error().toStdString();
        fServer = std::make_unique<QDBusConnection>(fBus.Connect(QStringLiteral("generation-server")));
        fExporter = std::make_unique<TBusExporter>(ZAPRA2020(), BusRoot, BusPrefix);
        // Calls on this interface are refused while another one is running: the test expects that
        // for getDrawingList, and an ordinary answer for a property of IPoint.
        fExporter->SetExclusiveInterfaces({QStringLiteral("IApplication")});
        QString error;
        ASSERT_TRUE(fExporter->Export(*fServer, &error)) << error.toStdString();
        fClient = std::make_unique<QDBusConnection>(fBus.Connect(QStringLiteral("generation-client")));
        fOther = std::make_unique<QDBusConnection>(fBus.Connect(QStringLiteral("generation-other")));
    }
    // Runs even when SetUp was left early by GTEST_SKIP or a failed assertion, so it has to cope
    // with connections and an exporter that were not created; reset() on an empty pointer does
    // nothing.
    void TearDown() override
    {
        // The design step captures locals of the test body by reference. They are gone by now, so
        // the function must not stay installed.
        SetInteractiveDesign({});
        // The exporter was handed the server connection by reference, so it goes while that
        // connection still exists and is open.
        fExporter.reset();
        for (const char *name : {"generation-client", "generation-other", "generation-server"})
            QDBusConnection::disconnectFromBus(QLatin1String(name));
        fClient.reset();
        fOther.reset();
        fServer.reset();
        Positioned() = TPositionedObjects{};
        registry::SetHiveFile(registry::TRootKey::LocalMachine, QString());
        registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("empty.ini")));
        RestartLogWriter();
        EndToEndCalcTest::TearDown();
    }

    // Addresses the server by its unique connection name, so no service name has to be registered
    // on the bus. The call returns at once; its limit of 60000 ms equals the deadline in
    // AwaitReply.
    QDBusPendingCall Send(const QDBusConnection &client, const QString &path, const QString &iface,
                          const QString &member, const QVariantList &args = {})
    {
        QDBusMessage m = QDBusMessage::createMethodCall(fServer->baseService(), path, iface, member);
        m.setArguments(args);
        return client.asyncCall(m, 60000);
    }
    QDBusMessage Call(const QString &path, const QString &iface, const QString &member, const QVariantList &args = {})
    {
        return AwaitReply(Send(*fClient, path, BusPrefix + QLatin1Char('.') + iface, member, args));
    }
    // An error reply records a failure without stopping the test; it carries no object path, so
    // the returned string is empty.
    QString Create(const QDBusConnection &client, const QString &className)
    {
        const QDBusMessage r = AwaitReply(Send(client, BusRoot, BusPrefix + QStringLiteral(".Server"),
                                               QStringLiteral("CreateObject"), {className}));
        EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage) << r.errorMessage().toStdString();
        return r.arguments().value(0).value<QDBusObjectPath>().path();
    }
    // Properties.Set takes its value as a variant, so the value is wrapped in a QDBusVariant;
    // without the wrapper the message would have a different signature.
    void Put(const QString &path, const QString &iface, const QString &name, const QVariant &value)
    {
        const QDBusMessage r =
            AwaitReply(Send(*fClient, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                            {BusPrefix + QLatin1Char('.') + iface, name, QVariant::fromValue(QDBusVariant(value))}));
        EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage) << name.toStdString() << " " << r.errorMessage().toStdString();
    }
    QVariant Read(const QString &path, const QString &iface, const QString &name)
    {
        const QDBusMessage r =
            AwaitReply(Send(*fClient, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                            {BusPrefix + QLatin1Char('.') + iface, name}));
        EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage) << name.toStdString() << " " << r.errorMessage().toStdString();
        return r.arguments().value(0).value<QDBusVariant>().variant();
    }

    QTemporaryDir fDir;
    TPrivateBus fBus;
    std::unique_ptr<QDBusConnection> fServer;
    std::unique_ptr<QDBusConnection> fClient;
    std::unique_ptr<QDBusConnection> fOther;
    std::unique_ptr<TBusExporter> fExporter;
};

} // namespace

TEST_F(GenerationOverTheBus, AClientsDescriptionBecomesAStoredSupportWhileOtherClientsWait)
{
    // The client's objects: input data, a pipe (D 168.3, 15 kN hot load) and
    // two building connection points 150 mm either side of it.
    const QString input = Create(*fClient, QStringLiteral("SupportInputData"));
    const QString pipe = Create(*fClient, QStringLiteral("Pipe"));
    Put(pipe, QStringLiteral("IPipe"), QStringLiteral("Diameter"), 168.3);
    Put(pipe, QStringLiteral("IPipe"), QStringLiteral("Load"), 15.0);
    Put(pipe, QStringLiteral("IPipe"), QStringLiteral("IsHotLoad"), true);
    const QString points = Create(*fClient, QStringLiteral("ConnectionPointCollection"));
    for (const double y : {150.0, -150.0})
        EXPECT_EQ(Call(points, QStringLiteral("IConnectionPointCollection"), QStringLiteral("Add"), {0.0, y, 2600.0}).type(),
                  QDBusMessage::ReplyMessage);
    // Objects travel as object paths: the path names the pipe already created on the server, so
    // its data is not sent again.
    Put(input, QStringLiteral("ISupportInputData"), QStringLiteral("Pipe"), QVariant::fromValue(QDBusObjectPath(pipe)));
    Put(input, QStringLiteral("ISupportInputData"), QStringLiteral("BuildingConnectionPoints"),
        QVariant::fromValue(QDBusObjectPath(points)));
    Put(input, QStringLiteral("ISupportInputData"), QStringLiteral("HangerMarkNo"), QStringLiteral("BUS-1"));

    // While the engineer designs, another client's Application call is
    // busy and a value object answers.
    const QString otherApplication = Create(*fOther, QStringLiteral("Application"));
    const QString otherPoint = Create(*fOther, QStringLiteral("Point"));
    QDBusMessage busy;
    QDBusMessage value;
    // Runs inside GenerateSupport, on the server's side of the call. AwaitReply pumps the event
    // loop there, so the requests of the second client reach the server while the first call is
    // still open.
    SetInteractiveDesign([&] {
        busy = AwaitReply(Send(*fOther, otherApplication, BusPrefix + QStringLiteral(".IApplication"),
                               QStringLiteral("getDrawingList"), {qulonglong(0)}));
        value = AwaitReply(Send(*fOther, otherPoint, QStringLiteral("org.freedesktop.DBus.Properties"),
                                QStringLiteral("Get"), {BusPrefix + QStringLiteral(".IPoint"), QStringLiteral("Z")}));
        KFields.K_A_NR = 111;
        KFields.K_ROHRRI_KZ = true;
        KFields.K_H_ZHL = 2;
        KFields.K_HM_Q_1 = 524;
        KFields.K_HM_Q_2 = 0;
        KFields.K_ST_E_6 = false;
        // The calculation must return 0 for the design to report itself completed; any other value
        // gives the result 2.
        return CalculateAsImport() == 0 ? DesignCompletedResult : 2;
    });
    const QString application = Create(*fClient, QStringLiteral("Application"));
    // The argument is a variant holding the object path, hence the double wrapping: a QDBusVariant
    // around the path, and a QVariant around that for the argument list.
    const QDBusMessage generated = Call(application, QStringLiteral("IApplication"), QStringLiteral("GenerateSupport"),
                                        {QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusObjectPath(input))))});
    ASSERT_EQ(generated.type(), QDBusMessage::ReplyMessage) << generated.errorMessage().toStdString();
    const QString support = generated.arguments().value(0).value<QDBusObjectPath>().path();
    // A bus object path cannot be empty, so the root path stands for a missing object; the last
    // message text is printed with the failure.
    ASSERT_NE(support, QStringLiteral("/")) << LastMessageText.toStdString();

    EXPECT_EQ(busy.errorName(), BusPrefix + QStringLiteral(".Error.HR_8001010A"));
    EXPECT_EQ(value.type(), QDBusMessage::ReplyMessage) << value.errorMessage().toStdString();
    EXPECT_EQ(Read(support, QStringLiteral("ISupport"), QStringLiteral("ZapraDrwNo")).toLongLong(),
              ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR));
    EXPECT_EQ(Read(support, QStringLiteral("ISupport"), QStringLiteral("HangerMarkNo")).toString(), QStringLiteral("BUS-1"));
    const QString parts = Read(support, QStringLiteral("ISupport"), QStringLiteral("PartList")).value<QDBusObjectPath>().path();
    EXPECT_EQ(Read(parts, QStringLiteral("IPartCollection"), QStringLiteral("ItemCount")).toInt(), 2);
    // The joints the part and joint list computed replace the client's points.
    const QString joints =
        Read(support, QStringLiteral("ISupport"), QStringLiteral("BuildingConnectionPoints")).value<QDBusObjectPath>().path();
    EXPECT_GE(Read(joints, QStringLiteral("IConnectionPointCollection"), QStringLiteral("ItemCount")).toInt(), 1);
}
