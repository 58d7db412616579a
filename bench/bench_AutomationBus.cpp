// The automation objects over D-Bus as a client sees them: the exporter
// serves on a thread of its own (as the server's main thread would), a
// QtDBus client calls from this thread with blocking calls, through a bus
// daemon of the benchmark's own. The aim for a property read is a median
// round trip of at most 0.3 ms on two cores.
#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"
#include "platform/com/BusExporter.h"
#include "OLE_SERVER/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Times a client's property read and its creating and releasing of an object. main starts the bus,
// sets up the exporter on a second thread and puts the server's bus name and the client connection
// in Server. The benchmarks reach the objects through Call, which reads Server, so it must be set
// before they run. At the end the exporter goes first, then its thread.
const QString Root = QStringLiteral("/com/travik/ZAPRA2020");
const QString Prefix = QStringLiteral("com.travik.ZAPRA2020");

struct TBenchServer
{
    QString Service;
    std::unique_ptr<QDBusConnection> Client;
};

TBenchServer *Server = nullptr;

// Blocks for at most 10000 ms; a failure or timeout comes back as an error message, so callers
// check the message type.
QDBusMessage Call(const QString &path, const QString &iface, const QString &member, const QVariantList &args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(Server->Service, path, iface, member);
    m.setArguments(args);
    return Server->Client->call(m, QDBus::Block, 10000);
}

// A failed call carries no object path as its first argument, so the result is then an empty path.
QString CreateObject(const QString &className)
{
    return Call(Root, Prefix + QStringLiteral(".Server"), QStringLiteral("CreateObject"), {className})
        .arguments()
        .value(0)
        .value<QDBusObjectPath>()
        .path();
}

// The pipe is created and X set before the loop, so an iteration times one Get and nothing else.
void BM_PropertyReadRoundTrip(benchmark::State &state)
{
    const QString pipe = CreateObject(QStringLiteral("Pipe"));
    Call(pipe, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
         {Prefix + QStringLiteral(".IPipe"), QStringLiteral("X"), QVariant::fromValue(QDBusVariant(12.5))});
    for (auto _ : state) {
        const QDBusMessage r = Call(pipe, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                    {Prefix + QStringLiteral(".IPipe"), QStringLiteral("X")});
        if (r.type() != QDBusMessage::ReplyMessage)
            state.SkipWithError(r.errorMessage().toStdString().c_str());
        benchmark::DoNotOptimize(r);
    }
    Call(Root, Prefix + QStringLiteral(".Server"), QStringLiteral("Release"), {QVariant::fromValue(QDBusObjectPath(pipe))});
}
// The five repetitions give the median; each value in it is one repetition's mean time per
// iteration.
BENCHMARK(BM_PropertyReadRoundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// One iteration is two round trips, since the object is released before the next is created.
void BM_CreateObjectAndRelease(benchmark::State &state)
{
    for (auto _ : state) {
        const QString point = CreateObject(QStringLiteral("Point"));
        const QDBusMessage r = Call(Root, Prefix + QStringLiteral(".Server"), QStringLiteral("Release"),
                                    {QVariant::fromValue(QDBusObjectPath(point))});
        if (r.type() != QDBusMessage::ReplyMessage)
            state.SkipWithError(r.errorMessage().toStdString().c_str());
    }
}
BENCHMARK(BM_CreateObjectAndRelease)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    zapra::test::TPrivateBus bus;
    if (!bus.Started()) {
        std::fprintf(stderr, "no bus: %s\n", qPrintable(bus.Error()));
        return 1;
    }
    // The server's thread: factories, exporter and every object live there.
    QThread thread;
    thread.start();
    QObject context;
    context.moveToThread(&thread);
    std::unique_ptr<zapra::com::TBusExporter> exporter;
    QString service;
    // Blocking until the lambda has run keeps its captured references valid and fills service
    // before the client's set-up reads it.
    QMetaObject::invokeMethod(
        &context,
        [&] {
            zapra::ole::RegisterClassFactories();
            const QDBusConnection connection = bus.Connect(QStringLiteral("bench-server"));
            exporter = std::make_unique<zapra::com::TBusExporter>(zapra::ole::ZAPRA2020(), Root, Prefix);
            exporter->Export(connection);
            service = connection.baseService();
        },
        Qt::BlockingQueuedConnection);
    TBenchServer server{service, std::make_unique<QDBusConnection>(bus.Connect(QStringLiteral("bench-client")))};
    Server = &server;
    benchmark::RunSpecifiedBenchmarks();
    // Destroyed on the thread that made it, and before quit: the blocking call needs that thread's
    // event loop still running to return.
    QMetaObject::invokeMethod(&context, [&] { exporter.reset(); }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    benchmark::Shutdown();
    return 0;
}
