// The automation objects on a bus of the test's own: an exporter on one
// connection of this process, clients on others (and in other processes:
// python3-dbus, gdbus), calls made asynchronously so that the exporter,
// which runs on this thread, answers them.
#include "AutomationFixture.h"
#include "PrivateBus.h"

#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"
#include "OLE_SERVER/application_def.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "platform/com/BusExporter.h"
#include "platform/com/ClassFactory.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>

#include <functional>
#include <unistd.h>
#include <memory>

using namespace zapra::com;
using namespace zapra::ole;
using zapra::test::AutomationTest;
using zapra::test::TPrivateBus;

namespace {

// Root is the path the exporter is given to publish under; objects handed to clients are expected
// below Root + "/obj/". Prefix goes before interface and error names alike, so "IPipe" is
// addressed as com.travik.ZAPRA2020.IPipe. The introspection, gdbus and python texts further down
// spell both out literally, so a change here has to be made there too.
const QString Root = QStringLiteral("/com/travik/ZAPRA2020");
const QString Prefix = QStringLiteral("com.travik.ZAPRA2020");
// Failures that carry a result code are named by Prefix, ".Error.HR_" and the code's eight hex
// digits; this is the one expected while an exclusive call is still running.
const QString BusyName = Prefix + QStringLiteral(".Error.HR_8001010A");

/// An application object of the test's own: Version holds the call in a
/// nested event loop while the hook runs; the others show how defaults and
/// output parameters travel.
class TTestApplication : public TAutoObject, public virtual IApplication
{
public:
    // The class info of the real "Application" coclass is used, so the names, dispatch ids and
    // defaults the clients see come from the type library, and only the behaviour is the test's.
    TTestApplication() : TAutoObject(ZapraClassInfo(QStringLiteral("Application"))) {}
    // Static because the factory makes the object when a client asks for it and the test never
    // holds a pointer to it. All instances share the hook: the next one whose Version is read
    // takes it.
    static inline std::function<void()> WhileHeld;

    ComPtr<ISupport> GetSupportDetails(std::uint64_t, const QString &, std::uint64_t) override { return {}; }
    // The hook is moved into a local before it runs, so the callable stays alive while the static
    // is already empty. It runs inside the client's call, and the reply to that call cannot go out
    // before the hook returns.
    QString Get_Version() override
    {
        // Once: the hook's own calls must not be held again.
        if (const auto hook = std::exchange(WhileHeld, {}))
            hook();
        return QStringLiteral("10.0");
    }
    void getDrawingList(std::uint64_t, ComPtr<IDrawingList> &) override {}
    // Both parameters are read as well as written, which proves that they travel in both
    // directions: 4 and "Fehler" come back as 7 and "Fehler (3)". Plain assignments would also
    // pass if the incoming values were lost.
    void GetLastError(std::int32_t &ErrorNo, QString &ErrorMsg) override
    {
        ErrorNo += 3;
        ErrorMsg += QStringLiteral(" (3)");
    }
    ComPtr<ISupport> GenerateSupport(const QVariant &) override { return {}; }
    // Answers 7 only if all three arguments arrive as zero or empty, which is what arguments left
    // off must turn into. Otherwise the project id is echoed, so id 0 with a mark number gives 0
    // and cannot be mistaken for the defaults.
    std::int32_t DeleteSupport(std::uint64_t ProjectID, const QString &HangerMarkNo, std::uint64_t ZapraDrwNo) override
    {
        return ProjectID == 0 && HangerMarkNo.isEmpty() && ZapraDrwNo == 0 ? 7 : static_cast<std::int32_t>(ProjectID);
    }

protected:
    // IApplication is the only interface this override declares; the busy rule set in SetUp names
    // the same interface.
    bool DeclaresInterface(const QUuid &iid) const override { return iid == IApplication::IID; }
};

/// Waits for the answer of an asynchronous call while this thread's events
/// (the exporter's work among them) are processed.
QDBusMessage Await(const QDBusPendingCall &pending)
{
    // The limit equals the timeout given to the calls in Send, so a server that never answers
    // fails the test instead of hanging it.
    QDeadlineTimer deadline(20000);
    // A blocking wait would deadlock: the exporter answers on this very thread and gets its turn
    // only in processEvents. The 20 bounds one round in milliseconds, after which both conditions
    // are looked at again.
    while (!pending.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // For a call still unfinished at the deadline, Qt gives an invalid message here, neither reply
    // nor error, so the callers' checks of the message type or error name fail.
    return pending.reply();
}

// Gives each test a private bus with two connections of this process: one carries the exporter,
// the other plays the client. The helpers address the server by its unique bus name, so no
// well-known name has to be claimed. Calls travel through the bus and come back to this thread's
// event loop, which is why each helper that waits must keep processing events.
class AutomationBusTest : public AutomationTest
{
protected:
    // The order matters: the factory and the exporter are in place before the client connects.
    // TearDown runs even after a skip or a failed assertion here, so it has to cope with pointers
    // that are still empty.
    void SetUp() override
    {
        AutomationTest::SetUp();
        if (!fBus.Started())
            GTEST_SKIP() << fBus.Error().toStdString();
        // CreateObject("Application") now yields a TTestApplication. The server instance is shared
        // by the whole process, so TearDown has to take the registration out again.
        TComServer::Instance().RegisterFactory(std::make_shared<TComClassFactory>(
            *ZAPRA2020().FindCoClass(QStringLiteral("Application")), [] { return new TTestApplication; }));
        fServer = std::make_unique<QDBusConnection>(fBus.Connect(QStringLiteral("zapra-server")));
        fExporter = std::make_unique<TBusExporter>(ZAPRA2020(), Root, Prefix);
        // Makes calls on application objects exclude one another; objects without this interface,
        // such as points, go on answering. The busy test rests on this line.
        fExporter->SetExclusiveInterfaces({QStringLiteral("IApplication")});
        QString error;
        ASSERT_TRUE(fExporter->Export(*fServer, &error)) << error.toStdString();
        fClient = std::make_unique<QDBusConnection>(fBus.Connect(QStringLiteral("zapra-client")));
        ASSERT_TRUE(fClient->isConnected());
        // Taken last, so that whatever was alive before or during the setup drops out of the
        // comparisons; the tests check differences such as fLiveBefore + 1, not absolute counts.
        fLiveBefore = TComServer::Instance().LiveObjectCount();
    }
    void TearDown() override
    {
        // The hook captures locals of the test body by reference, and those are gone by now, so it
        // must not survive into a later call.
        TTestApplication::WhileHeld = {};
        // The exporter goes while the connection it was exported on still exists.
        fExporter.reset();
        // Qt keeps connections by name and would hand the old one to the next test that connects
        // under the same name. Disconnecting frees the name, but the link closes only when the
        // last QDBusConnection object is gone, hence the resets after the loop. Only one test
        // opens "zapra-client-2"; for the others that round does nothing.
        for (const char *name : {"zapra-client", "zapra-client-2", "zapra-server"})
            QDBusConnection::disconnectFromBus(QLatin1String(name));
        fClient.reset();
        fServer.reset();
        TComServer::Instance().UnregisterFactory(CLASS_Application);
        AutomationTest::TearDown();
    }

    // Only starts the call and returns at once. Tests that act as another client, or that call
    // from inside a hook, combine it with Await themselves.
    QDBusPendingCall Send(const QDBusConnection &client, const QString &path, const QString &iface,
                          const QString &member, const QVariantList &args = {})
    {
        QDBusMessage m = QDBusMessage::createMethodCall(fServer->baseService(), path, iface, member);
        // The C++ type of each argument decides the D-Bus signature: an int goes out as "i", a
        // double as "d", a QString as "s". The case of the wrong signature below relies on it by
        // passing 1 where a name is wanted.
        m.setArguments(args);
        return client.asyncCall(m, 20000);
    }
    QDBusMessage Call(const QString &path, const QString &iface, const QString &member, const QVariantList &args = {})
    {
        return Await(Send(*fClient, path, iface, member, args));
    }
    // Returns the new object's path, or an empty string after recording a failure. It uses EXPECT
    // because ASSERT would need a function returning void. The client holds the object until it
    // calls Release or leaves the bus.
    QString Create(const QString &className)
    {
        const QDBusMessage r = Call(Root, Prefix + QStringLiteral(".Server"), QStringLiteral("CreateObject"), {className});
        EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage) << r.errorName().toStdString() << r.errorMessage().toStdString();
        return r.type() == QDBusMessage::ReplyMessage ? r.arguments().value(0).value<QDBusObjectPath>().path() : QString();
    }
    // The standard Properties interface wraps each value in a variant, and one layer is taken off
    // here. A property whose own type is a variant, like Diameter, still carries a second layer,
    // which Unwrapped removes. An error reply leads to an invalid QVariant and a recorded failure.
    QVariant Get(const QString &path, const QString &iface, const QString &name)
    {
        const QDBusMessage r = Call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                    {Prefix + QLatin1Char('.') + iface, name});
        EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage) << r.errorName().toStdString() << r.errorMessage().toStdString();
        return r.arguments().value(0).value<QDBusVariant>().variant();
    }
    // Hands the reply back unjudged, because several tests expect the write to be refused and look
    // at the error name.
    QDBusMessage Set(const QString &path, const QString &iface, const QString &name, const QVariant &value)
    {
        return Call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                    {Prefix + QLatin1Char('.') + iface, name, QVariant::fromValue(QDBusVariant(value))});
    }
    QDBusMessage InvokeByName(const QString &path, const QString &name, int flags, const QVariantList &args = {})
    {
        // The arguments travel as one list of variants, whatever their number, so the call's
        // signature stays the same for each member called by name.
        return Call(path, Prefix + QStringLiteral(".Dispatch"), QStringLiteral("InvokeByName"),
                    {name, flags, QVariant::fromValue(args)});
    }
    /// Lets the bus deliver what is pending (a client's departure).
    static void Settle(const std::function<bool()> &done)
    {
        // Running out of time is not reported here, so callers repeat the condition as an EXPECT
        // afterwards.
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Open to other users so that the foreign client gets as far as the server and the refusal
    // tested is the server's own. Declared first and therefore destroyed last, after the
    // connections that use it.
    TPrivateBus fBus{/*openToOtherUsers=*/true};
    std::unique_ptr<QDBusConnection> fServer;
    std::unique_ptr<QDBusConnection> fClient;
    std::unique_ptr<TBusExporter> fExporter;
    // Live objects counted at the end of SetUp, the zero point for the tests' counts.
    int fLiveBefore = 0;
};

/// Runs an outside client while this thread goes on serving the bus.
zapra::test::ProcessResult RunServed(const QString &program, const QStringList &args, const QString &busAddress)
{
    // The process is started without blocking: the client needs answers from the exporter on this
    // thread, so waitForFinished in place of the loop would leave both sides waiting.
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Makes the private bus the child's session bus, so tools called with --session reach the
    // exporter instead of the desktop's bus.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    client.setProcessEnvironment(env);
    client.start(program, args);
    QDeadlineTimer deadline(60000);
    while (client.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Still running after 60 seconds: the client is killed and reaped before its output is read. A
    // killed process has not exited normally, so its exit code becomes -1 and cannot pass for
    // success.
    if (client.state() != QProcess::NotRunning) {
        client.kill();
        client.waitForFinished();
    }
    return {client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1,
            QString::fromUtf8(client.readAllStandardOutput()), QString::fromUtf8(client.readAllStandardError())};
}

QVariant Unwrapped(QVariant v)
{
    // A loop, since the number of layers depends on the way the value came: a variant property
    // read through Get has one left, and a value without a wrapper is returned as it is.
    while (v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

} // namespace

// Follows one pipe through both ways of access: typed properties on its own interfaces, then the
// same member through Dispatch. The class name is given in lower case here and as "Pipe"
// elsewhere, so finding a class must not depend on case.
TEST_F(AutomationBusTest, APipeMadeByAClientKeepsItsDiameterTextAndShowsItsOrientationAsObjects)
{
    const QString pipe = Create(QStringLiteral("pipe"));
    ASSERT_TRUE(pipe.startsWith(Root + QStringLiteral("/obj/"))) << pipe.toStdString();
    EXPECT_EQ(TComServer::Instance().LiveObjectCount(), fLiveBefore + 1) << "made by the factory: counted";

    // The diameter is sent as text and must come back as text. A conversion to a number on the way
    // would lose the client's spelling, which the check of the type below would catch.
    const QDBusMessage set = Set(pipe, QStringLiteral("IPipe"), QStringLiteral("Diameter"), QStringLiteral("114.3"));
    EXPECT_EQ(set.type(), QDBusMessage::ReplyMessage) << set.errorMessage().toStdString();
    const QVariant diameter = Unwrapped(Get(pipe, QStringLiteral("IPipe"), QStringLiteral("Diameter")));
    EXPECT_EQ(diameter.metaType().id(), QMetaType::QString);
    EXPECT_EQ(diameter.toString(), QStringLiteral("114.3"));

    // The orientation and its axis are objects of their own; one object, one path.
    const QString orientation = Get(pipe, QStringLiteral("IPipe"), QStringLiteral("Orientation")).value<QDBusObjectPath>().path();
    EXPECT_TRUE(orientation.startsWith(Root + QStringLiteral("/obj/")));
    // Reading the property twice must give the same path; a fresh path for each read would make
    // clients hold the same object several times.
    EXPECT_EQ(Get(pipe, QStringLiteral("IPipe"), QStringLiteral("Orientation")).value<QDBusObjectPath>().path(), orientation);
    // Each step uses the path the step before returned: pipe, orientation, axis, then a plain
    // number. A wrong path anywhere makes the last reads fail.
    const QString xDir = Get(orientation, QStringLiteral("ICoorSys"), QStringLiteral("xDir")).value<QDBusObjectPath>().path();
    const QVariant x = Get(xDir, QStringLiteral("IPoint"), QStringLiteral("X"));
    EXPECT_EQ(x.metaType().id(), QMetaType::Double);
    EXPECT_EQ(x.toDouble(), 0.0);

    // Late binding reaches the same member, its name in any case.
    const QDBusMessage byName = InvokeByName(pipe, QStringLiteral("diameter"), DispatchPropertyGet);
    ASSERT_EQ(byName.type(), QDBusMessage::ReplyMessage) << byName.errorMessage().toStdString();
    EXPECT_EQ(Unwrapped(byName.arguments().value(0)).toString(), QStringLiteral("114.3"));
    const QDBusMessage id = Call(pipe, Prefix + QStringLiteral(".Dispatch"), QStringLiteral("GetIDsOfNames"),
                                 {QStringLiteral("DIAMETER")});
    // The id is the one the introspection test finds annotated at the Diameter property, so the
    // two views of the type library must agree.
    EXPECT_EQ(id.arguments().value(0).toInt(), 5);
}

TEST_F(AutomationBusTest, FailedCallsAnswerTheirResultCodeAndDescription)
{
    const QString collection = Create(QStringLiteral("ConnectionPointCollection"));
    const QString point = Create(QStringLiteral("Point"));
    const QString dispatch = Prefix + QStringLiteral(".Dispatch");
    // One row of the table. The call is kept as a function so that it runs in the loop below, next
    // to its checks, and not while the table is being built.
    struct Case
    {
        const char *name;
        std::function<QDBusMessage()> call;
        QString errorName;
        QString text; ///< empty: not compared
    };
    // Two families of names are expected. Failures with a result code, from the objects or from
    // dispatching, are named under Prefix with that code; requests that do not fit the exported
    // description, such as an unknown path, an interface not answered or a wrong signature, get
    // the standard D-Bus names.
    const Case cases[] = {
        {"index out of the list",
         [&] { return Call(collection, Prefix + QStringLiteral(".IConnectionPointCollection"), QStringLiteral("Delete"), {-1}); },
         Prefix + QStringLiteral(".Error.HR_8000FFFF"), QStringLiteral("Listenindex außerhalb des gültigen Bereichs (-1)")},
        {"unknown name", [&] { return InvokeByName(point, QStringLiteral("Foo"), DispatchMethod); },
         Prefix + QStringLiteral(".Error.HR_80020006"), {}},
        {"unknown class",
         [&] { return Call(Root, Prefix + QStringLiteral(".Server"), QStringLiteral("CreateObject"), {QStringLiteral("Nope")}); },
         Prefix + QStringLiteral(".Error.HR_80040154"), QStringLiteral("Class not registered")},
        {"too many arguments", [&] { return InvokeByName(point, QStringLiteral("X"), DispatchPropertyGet, {1, 2}); },
         Prefix + QStringLiteral(".Error.HR_8002000E"), {}},
        {"text that is no number",
         [&] { return Call(point, dispatch, QStringLiteral("Invoke"), {1, int(DispatchPropertyPut),
                                                                      QVariant::fromValue(QVariantList{QStringLiteral("abc")})}); },
         Prefix + QStringLiteral(".Error.HR_80020005"), {}},
        {"read-only property written",
         [&] { return Set(collection, QStringLiteral("IConnectionPointCollection"), QStringLiteral("ItemCount"), 3); },
         QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"), {}},
        {"unknown path", [&] { return Call(Root + QStringLiteral("/obj/999999"), dispatch, QStringLiteral("GetIDsOfNames"), {QStringLiteral("X")}); },
         QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), {}},
        {"interface the object does not answer",
         [&] { return Call(point, Prefix + QStringLiteral(".IPipe"), QStringLiteral("Anything")); },
         QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"), {}},
        {"wrong signature", [&] { return Call(Root, Prefix + QStringLiteral(".Server"), QStringLiteral("CreateObject"), {1}); },
         QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), {}},
    };
    // The row's name goes into each message because all rows share these lines, and a failure
    // would otherwise not tell which call it was. EXPECT lets the remaining rows run.
    for (const Case &c : cases) {
        const QDBusMessage r = c.call();
        EXPECT_EQ(r.type(), QDBusMessage::ErrorMessage) << c.name;
        EXPECT_EQ(r.errorName(), c.errorName) << c.name << ": " << r.errorMessage().toStdString();
        if (!c.text.isEmpty()) {
            EXPECT_EQ(r.errorMessage(), c.text) << c.name;
        }
    }
    // Nothing failed changed anything, and the server still answers.
    EXPECT_EQ(Get(collection, QStringLiteral("IConnectionPointCollection"), QStringLiteral("ItemCount")).toInt(), 0);
    // Both objects still hold their initial values, so neither the refused writes nor the refused
    // Delete left anything behind.
    EXPECT_EQ(Get(point, QStringLiteral("IPoint"), QStringLiteral("X")).toDouble(), 0.0);
}

// Checks the order of a reply: the result if the method has one, then the output parameters. The
// collection grows by one entry with each step, which is why the indexes run 0, 1, 2.
TEST_F(AutomationBusTest, MethodsTakeTypedArgumentsAndAnswerResultThenOutputParameters)
{
    const QString collection = Create(QStringLiteral("ConnectionPointCollection"));
    const QString iface = Prefix + QStringLiteral(".IConnectionPointCollection");
    EXPECT_EQ(Call(collection, iface, QStringLiteral("Add"), {1.5, 2.5, 3.5}).type(), QDBusMessage::ReplyMessage);
    const QDBusMessage item = Call(collection, iface, QStringLiteral("Item"), {0});
    ASSERT_EQ(item.type(), QDBusMessage::ReplyMessage) << item.errorMessage().toStdString();
    const QString first = item.arguments().value(0).value<QDBusObjectPath>().path();
    // 2.5 was the second of three different numbers given to Add, so a mix-up in the order of the
    // arguments would show.
    EXPECT_EQ(Get(first, QStringLiteral("IConnectionPoint"), QStringLiteral("Y")).toDouble(), 2.5);

    // A path passed in is the server's own object: the collection holds the
    // client's point itself.
    const QString point = Create(QStringLiteral("ConnectionPoint"));
    Set(point, QStringLiteral("IConnectionPoint"), QStringLiteral("X"), 5.0);
    EXPECT_EQ(Call(collection, iface, QStringLiteral("AddPoint"), {QVariant::fromValue(QDBusObjectPath(point))}).type(),
              QDBusMessage::ReplyMessage);
    // Equal paths prove identity: had the collection stored a copy, the second entry would have
    // come back under a path of its own.
    EXPECT_EQ(Call(collection, iface, QStringLiteral("Item"), {1}).arguments().value(0).value<QDBusObjectPath>().path(), point);
    // "/" is no object.
    EXPECT_EQ(Call(collection, iface, QStringLiteral("AddPoint"), {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(Call(collection, iface, QStringLiteral("Item"), {2}).arguments().value(0).value<QDBusObjectPath>().path(),
              QStringLiteral("/"));

    // In-out parameters come back after the result; defaults fill optional
    // arguments left off.
    const QString application = Create(QStringLiteral("Application"));
    const QDBusMessage last = Call(application, Prefix + QStringLiteral(".IApplication"), QStringLiteral("GetLastError"),
                                   {4, QStringLiteral("Fehler")});
    ASSERT_EQ(last.type(), QDBusMessage::ReplyMessage) << last.errorMessage().toStdString();
    // GetLastError returns nothing, so the reply begins directly with the first output parameter:
    // 4 + 3 = 7, then the lengthened text.
    EXPECT_EQ(last.arguments(), (QVariantList{7, QStringLiteral("Fehler (3)")}));
    // No arguments at all are passed; 7 comes back only if the three defaults reached
    // DeleteSupport as 0, empty and 0.
    const QDBusMessage defaults = InvokeByName(application, QStringLiteral("DeleteSupport"), DispatchMethod);
    ASSERT_EQ(defaults.type(), QDBusMessage::ReplyMessage) << defaults.errorMessage().toStdString();
    EXPECT_EQ(Unwrapped(defaults.arguments().value(0)).toInt(), 7);
    // The same GetLastError, now called by its dispatch id. This reply has a fixed shape: the
    // result at position 0 and the list of arguments as they stand after the call at position 1,
    // here 1 + 3 = 4 and "a (3)".
    const QDBusMessage byId = Call(application, Prefix + QStringLiteral(".Dispatch"), QStringLiteral("Invoke"),
                                   {16, int(DispatchMethod), QVariant::fromValue(QVariantList{1, QStringLiteral("a")})});
    ASSERT_EQ(byId.type(), QDBusMessage::ReplyMessage) << byId.errorMessage().toStdString();
    const QVariantList after = qdbus_cast<QVariantList>(byId.arguments().value(1));
    // Stops the test if the list has another length, because the next two lines index into it.
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(Unwrapped(after[0]).toInt(), 4);
    EXPECT_EQ(Unwrapped(after[1]).toString(), QStringLiteral("a (3)"));
}

TEST_F(AutomationBusTest, IntrospectionShowsThePublicInterfaceWithItsMembersOnly)
{
    const QString pipe = Create(QStringLiteral("Pipe"));
    const QDBusMessage r = Call(pipe, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    ASSERT_EQ(r.type(), QDBusMessage::ReplyMessage) << r.errorMessage().toStdString();
    const QString xml = r.arguments().value(0).toString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<interface name=\"com.travik.ZAPRA2020.IPipe\">"))) << xml.toStdString();
    // Compared as one exact piece of text, so the order of the attributes and the annotation
    // placed directly inside the property are part of what is checked. Type "v" is the reason a
    // diameter may be sent as text.
    EXPECT_TRUE(xml.contains(QStringLiteral("<property name=\"Diameter\" type=\"v\" access=\"readwrite\">"
                                            "<annotation name=\"com.travik.ZAPRA2020.DispId\" value=\"5\"/></property>")))
        << xml.toStdString();
    // Objects appear with type "o", a path, which is what Get delivers for the orientation.
    EXPECT_TRUE(xml.contains(QStringLiteral("<property name=\"Orientation\" type=\"o\" access=\"readwrite\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<property name=\"X\" type=\"d\" access=\"readwrite\">")));
    // The leading dot and the closing quote make this match a whole interface name; without the
    // dot, IConnectionPoint would match as well.
    EXPECT_FALSE(xml.contains(QStringLiteral(".IPoint\""))) << "a pipe does not answer IPoint";
    EXPECT_FALSE(xml.contains(QStringLiteral(".IConnectionPoint\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<interface name=\"com.travik.ZAPRA2020.Dispatch\">")));

}

// Both clients belong to the same process and user, so the unique bus name of the caller is all
// that tells them apart.
TEST_F(AutomationBusTest, AClientCannotUseAnotherClientsObjects)
{
    const QString point = Create(QStringLiteral("Point"));
    const QString collection = Create(QStringLiteral("ConnectionPointCollection"));
    const QDBusConnection other = fBus.Connect(QStringLiteral("zapra-client-2"));
    const QString denied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
    // Built by hand because the helpers send through the first client's connection.
    QDBusMessage m = QDBusMessage::createMethodCall(fServer->baseService(), point,
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
    m.setArguments({Prefix + QStringLiteral(".IPoint"), QStringLiteral("X")});
    EXPECT_EQ(Await(other.asyncCall(m)).errorName(), denied);
    // Nor pass them in, nor release them.
    QDBusMessage own = QDBusMessage::createMethodCall(fServer->baseService(), Root, Prefix + QStringLiteral(".Server"),
                                                      QStringLiteral("CreateObject"));
    own.setArguments({QStringLiteral("ConnectionPointCollection")});
    // The second client needs a collection of its own, so that the refusal below is about the
    // argument and not about the object called.
    const QString itsCollection = Await(other.asyncCall(own)).arguments().value(0).value<QDBusObjectPath>().path();
    QDBusMessage add = QDBusMessage::createMethodCall(fServer->baseService(), itsCollection,
                                                      Prefix + QStringLiteral(".IConnectionPointCollection"),
                                                      QStringLiteral("AddPoint"));
    // The object passed in is not even a connection point, yet the answer expected is the denial:
    // whose object it is counts before what kind it is.
    add.setArguments({QVariant::fromValue(QDBusObjectPath(collection))});
    EXPECT_EQ(Await(other.asyncCall(add)).errorName(), denied);
    QDBusMessage release = QDBusMessage::createMethodCall(fServer->baseService(), Root, Prefix + QStringLiteral(".Server"),
                                                          QStringLiteral("Release"));
    release.setArguments({QVariant::fromValue(QDBusObjectPath(point))});
    EXPECT_EQ(Await(other.asyncCall(release)).errorName(), denied);
    // The first client's object survived the refused Release and still answers its owner.
    EXPECT_EQ(Get(point, QStringLiteral("IPoint"), QStringLiteral("X")).toDouble(), 0.0) << "still the first's";
}

// Three counts must move together: the server's live objects, the counter of the Point class and
// the objects the exporter holds for this client. A reference leaked in one place would leave them
// apart.
TEST_F(AutomationBusTest, ReleaseAndLeavingTheBusGiveEveryReferenceBack)
{
    const int pointsBefore = CounterValue(QStringLiteral("Point counter"));
    QStringList paths;
    for (int i = 0; i < 10; ++i)
        paths << Create(QStringLiteral("Point"));
    EXPECT_EQ(TComServer::Instance().LiveObjectCount(), fLiveBefore + 10);
    EXPECT_EQ(CounterValue(QStringLiteral("Point counter")), pointsBefore + 10);
    EXPECT_EQ(fExporter->HeldObjectCount(fClient->baseService()), 10);

    // Release lets go at once; the path is gone and never comes back.
    const QDBusMessage released = Call(Root, Prefix + QStringLiteral(".Server"), QStringLiteral("Release"),
                                       {QVariant::fromValue(QDBusObjectPath(paths.first()))});
    EXPECT_EQ(released.type(), QDBusMessage::ReplyMessage) << released.errorMessage().toStdString();
    // Checked without Settle, since the object must already be gone when the reply to Release
    // arrives.
    EXPECT_EQ(TComServer::Instance().LiveObjectCount(), fLiveBefore + 9);
    EXPECT_EQ(Call(paths.first(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                   {Prefix + QStringLiteral(".IPoint"), QStringLiteral("X")})
                  .errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
    const QString again = Create(QStringLiteral("Point"));
    // A path used again would let a client with an old path reach a newer object by accident. This
    // eleventh point brings the number held back to 10 before the client leaves.
    EXPECT_FALSE(paths.contains(again)) << again.toStdString();

    // The client leaves without releasing: the rest is dropped.
    const QString client = fClient->baseService();
    fClient.reset();
    // Dropping the object alone is not enough, as Qt keeps its own reference under the name; only
    // both steps make the client leave the bus.
    QDBusConnection::disconnectFromBus(QStringLiteral("zapra-client"));
    // The exporter learns of the departure through the bus, some rounds of the event loop later,
    // so the count has to be awaited.
    Settle([&] { return TComServer::Instance().LiveObjectCount() == fLiveBefore; });
    EXPECT_EQ(TComServer::Instance().LiveObjectCount(), fLiveBefore);
    EXPECT_EQ(CounterValue(QStringLiteral("Point counter")), pointsBefore);
    EXPECT_EQ(fExporter->HeldObjectCount(client), 0);
    EXPECT_EQ(fExporter->ExportedObjectCount(), 0);
}

// Calls from inside a call: reading Version runs the hook, the hook's Await processes events, and
// the exporter meets three more calls while the first is unanswered. Their replies are stored and
// judged only after the outer call has returned.
TEST_F(AutomationBusTest, WhileAnApplicationCallRunsOtherApplicationCallsAreBusyAndValueObjectsAnswer)
{
    const QString application = Create(QStringLiteral("Application"));
    const QString second = Create(QStringLiteral("Application"));
    const QString point = Create(QStringLiteral("Point"));
    QDBusMessage busy, value, sameAgain;
    // Aimed at the second application object, so the refusal shows that exclusiveness spans all
    // objects with the interface and not just the one that is running.
    TTestApplication::WhileHeld = [&] {
        // Inside the member: the nested loop serves the bus meanwhile.
        busy = Await(Send(*fClient, second, Prefix + QStringLiteral(".Dispatch"), QStringLiteral("InvokeByName"),
                          {QStringLiteral("Version"), int(DispatchPropertyGet), QVariant::fromValue(QVariantList{})}));
        // The same object under its typed interface. The ids are passed as qulonglong to match the
        // method's unsigned 64-bit parameters, so that a wrong signature cannot be the cause of
        // the error.
        sameAgain = Await(Send(*fClient, application, Prefix + QStringLiteral(".IApplication"),
                               QStringLiteral("DeleteSupport"), {qulonglong(0), QString(), qulonglong(0)}));
        // A point lacks the exclusive interface and must answer in the middle of the application's
        // call.
        value = Await(Send(*fClient, point, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                           {Prefix + QStringLiteral(".IPoint"), QStringLiteral("Z")}));
    };
    const QVariant version = Unwrapped(Get(application, QStringLiteral("IApplication"), QStringLiteral("Version")));
    // The outer call completes normally in spite of the calls nested in it.
    EXPECT_EQ(version.toString(), QStringLiteral("10.0"));
    EXPECT_EQ(busy.errorName(), BusyName);
    EXPECT_EQ(busy.errorMessage(), QStringLiteral("The message filter indicated that the application is busy."));
    EXPECT_EQ(sameAgain.errorName(), BusyName);
    EXPECT_EQ(value.type(), QDBusMessage::ReplyMessage) << value.errorMessage().toStdString();
    // Afterwards the application answers again.
    EXPECT_EQ(Unwrapped(Get(second, QStringLiteral("IApplication"), QStringLiteral("Version"))).toString(),
              QStringLiteral("10.0"));
}

TEST_F(AutomationBusTest, ClientsInOtherProcessesCallThroughPythonAndGdbus)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    // Tries the import itself, since the interpreter may be there without the dbus module.
    if (zapra::test::runProcess(python, {QStringLiteral("-c"), QStringLiteral("import dbus")}).exitCode != 0)
        GTEST_SKIP() << "python3-dbus is not installed";
    // The script gets the server's unique name as its argument and finds the bus through the
    // environment set in RunServed.
    const auto run = RunServed(python,
                               {zapra::test::sourceDir() + QStringLiteral("/tests/OLE_SERVER/automation_bus_client.py"),
                                fServer->baseService()},
                               fBus.Address());
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // The closing line is asked for besides the exit code, so a script that ended early with code
    // 0 would not pass.
    EXPECT_TRUE(run.out.contains(QStringLiteral("all cases passed"))) << run.out.toStdString();
    Settle([&] { return TComServer::Instance().LiveObjectCount() == fLiveBefore; });
    EXPECT_EQ(TComServer::Instance().LiveObjectCount(), fLiveBefore) << "the python client ended without Release";

    // gdbus reads the description and makes a point (one call per process:
    // the point goes with it).
    if (QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty())
        GTEST_SKIP() << "gdbus is not installed";
    const auto described = RunServed(QStringLiteral("gdbus"),
                                     {QStringLiteral("introspect"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                      fServer->baseService(), QStringLiteral("--object-path"), Root},
                                     fBus.Address());
    EXPECT_TRUE(described.out.contains(QStringLiteral("interface com.travik.ZAPRA2020.Server")))
        << described.out.toStdString() << described.err.toStdString();
    // The two blanks after "in" are how gdbus lines up its output, so this text depends on the
    // tool's layout.
    EXPECT_TRUE(described.out.contains(QStringLiteral("CreateObject(in  s ClassName,")));
    const auto made = RunServed(QStringLiteral("gdbus"),
                                {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                 fServer->baseService(), QStringLiteral("--object-path"), Root, QStringLiteral("--method"),
                                 QStringLiteral("com.travik.ZAPRA2020.Server.CreateObject"), QStringLiteral("point")},
                                fBus.Address());
    EXPECT_TRUE(made.out.startsWith(QStringLiteral("(objectpath '/com/travik/ZAPRA2020/obj/")))
        << made.out.toStdString() << made.err.toStdString();
    // The point belonged to the gdbus process, which left the bus on ending; the exporter hears of
    // it a little later.
    Settle([&] { return TComServer::Instance().LiveObjectCount() == fLiveBefore; });
    EXPECT_EQ(TComServer::Instance().LiveObjectCount(), fLiveBefore);
}

TEST_F(AutomationBusTest, AClientOfAnotherUserIsRefused)
{
    // Only root may change to another user id, so an ordinary run of the tests skips this case.
    if (::getuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "the user cannot be switched here";
    if (zapra::test::runProcess(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbus")})
            .exitCode != 0)
        GTEST_SKIP() << "python3-dbus is not installed";
    // The script catches the D-Bus error and ends normally whether the call was refused or not;
    // the outcome has to be read from the printed line, "created" or the error's name and text.
    const QString code = QStringLiteral(
        "import dbus, sys\n"
        "bus = dbus.bus.BusConnection(sys.argv[1])\n"
        "try:\n"
        "    bus.get_object(sys.argv[2], '/com/travik/ZAPRA2020').CreateObject('Point', "
        "dbus_interface='com.travik.ZAPRA2020.Server')\n"
        "    print('created')\n"
        "except dbus.exceptions.DBusException as e:\n"
        "    print(e.get_dbus_name() + ' | ' + e.get_dbus_message())\n");
    // setpriv drops the user, the group and the supplementary groups before python starts. The
    // script connects to the bus address passed as its first argument; the second is the server's
    // name.
    const auto run = RunServed(QStringLiteral("setpriv"),
                               {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                                code, fBus.Address(), fServer->baseService()},
                               fBus.Address());
    // Even root may lack the right to switch, in a container for example. The message then begins
    // with the tool's own name, which separates this from a failure of the script.
    if (run.exitCode != 0 && run.err.startsWith(QLatin1String("setpriv:")))
        GTEST_SKIP() << "the user cannot be switched here: " << run.err.toStdString();
    // The server's own refusal, not the bus's.
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied | Only processes of the "
                                                "server's own user may call it"))
        << run.err.toStdString();
    // The refusal came before anything was made.
    EXPECT_EQ(TComServer::Instance().LiveObjectCount(), fLiveBefore);
}

// Freshly made result objects have to answer defined values, 0.0 and empty text, and empty lists
// must report an error for index 0 instead of handing back nothing.
TEST_F(AutomationBusTest, ResultObjectsMadeByAClientAnswerTheirValuesAndTheirListErrors)
{
    const QString preset = Create(QStringLiteral("PartWithPreset"));
    const QVariant value = Get(preset, QStringLiteral("IPartWithPreset"), QStringLiteral("Preset"));
    EXPECT_EQ(value.metaType().id(), QMetaType::Double);
    EXPECT_EQ(value.toDouble(), 0.0);
    // Read through IPart on an object made as PartWithPreset: inherited interfaces are addressed
    // under their own names.
    EXPECT_EQ(Get(preset, QStringLiteral("IPart"), QStringLiteral("PartNo")).toString(), QString());

    const QString drawings = Create(QStringLiteral("DrawingList"));
    const QDBusMessage items = Call(drawings, Prefix + QStringLiteral(".IDrawingList"), QStringLiteral("Items"), {0});
    EXPECT_EQ(items.errorName(), Prefix + QStringLiteral(".Error.HR_8000FFFF"));
    // Same code as for the part collection below but another wording; the two lists word the error
    // differently, and clients see each text unchanged.
    EXPECT_EQ(items.errorMessage(), QStringLiteral("Argument außerhalb des Bereichs"));
    const QString parts = Create(QStringLiteral("PartCollection"));
    const QDBusMessage item = Call(parts, Prefix + QStringLiteral(".IPartCollection"), QStringLiteral("Item"), {0});
    EXPECT_EQ(item.errorName(), Prefix + QStringLiteral(".Error.HR_8000FFFF"));
    EXPECT_EQ(item.errorMessage(), QStringLiteral("Listenindex außerhalb des gültigen Bereichs (0)"));

    // A part of two kinds shows every interface it answers, never ICoorSys.
    const QString travel = Create(QStringLiteral("PartWithPresetAndActTrvl"));
    const QString xml = Call(travel, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"))
                            .arguments()
                            .value(0)
                            .toString();
    // All four names must appear, because a D-Bus client sees no inheritance between interfaces
    // and can call only what is listed.
    for (const char *iface : {"IPart", "IPartWithPreset", "IPartWithActTrvl", "IPartWithPresetAndActTrvl"})
        EXPECT_TRUE(xml.contains(QStringLiteral("<interface name=\"com.travik.ZAPRA2020.%1\">").arg(QLatin1String(iface))))
            << iface;
    EXPECT_FALSE(xml.contains(QStringLiteral(".ICoorSys\"")));
    EXPECT_FALSE(xml.contains(QStringLiteral("IInternal")));
    EXPECT_EQ(Get(travel, QStringLiteral("IPartWithActTrvl"), QStringLiteral("ActTrvl")).toDouble(), 0.0);
}

// A client holds a limited number of objects: past the cap a call that would
// hand it another one answers the named error and hands nothing; a release
// makes room again; objects it holds already are handed again freely.
TEST_F(AutomationBusTest, AClientPastItsObjectCapGetsTheNamedErrorUntilItReleases)
{
    // Lowered so that three objects fill it: two points and the pipe. The fourth request is the
    // first past the limit.
    fExporter->SetMaxObjectsPerClient(3);
    const QString first = Create(QStringLiteral("Point"));
    Create(QStringLiteral("Point"));
    const QString pipe = Create(QStringLiteral("Pipe"));
    const QDBusMessage refused =
        Call(Root, Prefix + QStringLiteral(".Server"), QStringLiteral("CreateObject"), {QStringLiteral("Point")});
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(refused.errorName(), Prefix + QStringLiteral(".Error.TooManyObjects"));
    EXPECT_EQ(refused.errorMessage(), QStringLiteral("The client holds 3 objects, as many as one client may hold: "
                                                     "release the objects it no longer uses."));
    // The refused request must not count either, or later releases would never bring the number
    // back down.
    EXPECT_EQ(fExporter->HeldObjectCount(fClient->baseService()), 3);
    // A property that hands out a new object is refused the same way.
    const QDBusMessage orientation = Call(pipe, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                          {Prefix + QStringLiteral(".IPipe"), QStringLiteral("Orientation")});
    EXPECT_EQ(orientation.errorName(), Prefix + QStringLiteral(".Error.TooManyObjects"));

    const QDBusMessage released = Call(Root, Prefix + QStringLiteral(".Server"), QStringLiteral("Release"),
                                       {QVariant::fromValue(QDBusObjectPath(first))});
    EXPECT_EQ(released.type(), QDBusMessage::ReplyMessage) << released.errorMessage().toStdString();
    // The release left two objects, so one more fits and the count is at 3 again.
    EXPECT_FALSE(Create(QStringLiteral("Point")).isEmpty());
    EXPECT_EQ(fExporter->HeldObjectCount(fClient->baseService()), 3);
}

// Coordinates and lengths that are no finite number are refused with the
// invalid-argument error; the object keeps its value.
TEST_F(AutomationBusTest, NonFiniteNumbersAreRefusedWithTheInvalidArgumentError)
{
    const QString point = Create(QStringLiteral("Point"));
    const QString heights = Create(QStringLiteral("SupportHeightCollection"));
    const QString points = Create(QStringLiteral("ConnectionPointCollection"));
    const QString invalid = Prefix + QStringLiteral(".Error.HR_80070057");
    // Set to something other than the initial 0.0, so that the check at the end can tell a value
    // kept from a value reset.
    ASSERT_EQ(Set(point, QStringLiteral("IPoint"), QStringLiteral("X"), 12.5).type(), QDBusMessage::ReplyMessage);
    // Each value is one that a comparison with ordinary limits can let through: NaN compares false
    // with everything, and each infinity passes a check made on one side only.
    for (const double value : {qQNaN(), qInf(), -qInf()}) {
        SCOPED_TRACE(value);
        for (const char *axis : {"X", "Y", "Z"})
            EXPECT_EQ(Set(point, QStringLiteral("IPoint"), QString::fromLatin1(axis), value).errorName(), invalid) << axis;
        EXPECT_EQ(Call(heights, Prefix + QStringLiteral(".ISupportHeightCollection"), QStringLiteral("Add"), {value})
                      .errorName(),
                  invalid);
        // Only the middle coordinate is bad; the whole call must be refused, without an entry made
        // from the two good ones.
        EXPECT_EQ(Call(points, Prefix + QStringLiteral(".IConnectionPointCollection"), QStringLiteral("Add"),
                       {0.0, value, 0.0})
                      .errorName(),
                  invalid);
    }
    EXPECT_EQ(Get(point, QStringLiteral("IPoint"), QStringLiteral("X")).toDouble(), 12.5);
    EXPECT_EQ(Get(heights, QStringLiteral("ISupportHeightCollection"), QStringLiteral("ItemCount")).toInt(), 0);
    EXPECT_EQ(Get(points, QStringLiteral("IConnectionPointCollection"), QStringLiteral("ItemCount")).toInt(), 0);
}

// While a client's call is answered nobody may be at the server's screen: a
// box the automation would show (the part and joint list's refusal of a
// support without building connection parts, for one) is not shown; its
// text goes to the automation log and the call answers.
TEST_F(AutomationBusTest, DuringAClientsCallTheAutomationsBoxesGoToTheLog)
{
    // The settings are written before the writer is restarted, so that it starts with this test's
    // own log file.
    SetLogSettings(QStringLiteral("100"), TempPath(QStringLiteral("bus.log")), QStringLiteral("1"));
    RestartLogWriter();
    TScriptedMessagePresenter boxes;
    // Takes over the message boxes for the length of the test. Declared after the presenter it
    // points to, it is destroyed first.
    TScopedMessagePresenter scope(&boxes);
    const QString text = QStringLiteral("GeneratePartAndJointList : No building connection parts in Z3D_BTLE array");
    int answered = 0;
    // The box is raised from inside Version and thus during a client's call. The variable starts
    // at 0, so the later 1 also proves that the hook ran.
    TTestApplication::WhileHeld = [&] { answered = InteropErrorMsg(text); };
    const QString application = Create(QStringLiteral("Application"));
    EXPECT_EQ(Unwrapped(Get(application, QStringLiteral("IApplication"), QStringLiteral("Version"))).toString(),
              QStringLiteral("10.0"));
    EXPECT_EQ(answered, 1) << "as after OK";
    // front() on an empty list is never reached: the text after << is evaluated only when the
    // expectation fails, and then there is a request to show.
    EXPECT_TRUE(boxes.Requests().empty()) << boxes.Requests().front().text.toStdString();
    EXPECT_TRUE(Messages(DecodedLines(TempPath(QStringLiteral("bus.log")))).contains(QStringLiteral("MESSAGE : ") + text));
    // Outside a client's call the box shows.
    InteropWarningMsg(text);
    // Ends the test unless exactly one box was recorded, so the next line has an element to read.
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests().front().text, text);
}
