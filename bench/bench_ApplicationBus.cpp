// The automation's Application object as a client sees it over D-Bus: the
// exporter and the data modules live on a thread of their own (as on the
// server's main thread), a QtDBus client calls from this thread with
// blocking calls, through a bus daemon of the benchmark's own.
// - GetSupportDetails of a stored single-chain hanger (a demo support of
//   the shipped catalogue, calculated and stored) and every part's 18 values
//   (position, the three axes, E_Dim, Length, Width, DB_Width, Preset,
//   ActTrvl) read by the client; aim: at most 50 ms on two cores.
//   The call alone and the call without the bus (on the server's thread)
//   show where the time goes. The client reads each part's own interface
//   (found from its description) with GetAll and each point with GetAll.
// - getDrawingList of a project holding 10,000 supports and its Count;
//   aim: at most 1 s.
// The support lies in that project; its part count is the counter "parts".
#include "BenchDatabases.h"
#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/PrivateBus.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"
#include "OLE_SERVER/application_def.h"
#include "calc/Miv15Warten.h"
#include "calc/uCalcContext.h"
#include "calc/uCalcState.h"
#include "common/CblTools.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DataModules.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/com/BusExporter.h"
#include "platform/db/Connection.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace {

const QString Root = QStringLiteral("/com/travik/ZAPRA2020");
const QString Prefix = QStringLiteral("com.travik.ZAPRA2020");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int ProjectSupports = 10000;

struct TBenchServer
{
    QString Service;
    std::unique_ptr<QDBusConnection> Client;
    QString Application;
    std::int64_t ChainKey = 0;
    int ChainParts = 0;
};

TBenchServer *Server = nullptr;
/// The server's thread, for the calls made without the bus.
QObject *ServerContext = nullptr;

QDBusMessage Call(const QString &path, const QString &iface, const QString &member, const QVariantList &args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(Server->Service, path, iface, member);
    m.setArguments(args);
    return Server->Client->call(m, QDBus::Block, 60000);
}

QString PathOf(const QVariant &value)
{
    if (value.canConvert<QDBusVariant>())
        return PathOf(value.value<QDBusVariant>().variant());
    return value.value<QDBusObjectPath>().path();
}

/// One property of an object.
QVariant Property(const QString &path, const char *interfaceName, const char *name)
{
    const QDBusMessage r = Call(path, Properties, QStringLiteral("Get"),
                                {Prefix + u'.' + QLatin1String(interfaceName), QLatin1String(name)});
    return r.arguments().value(0).value<QDBusVariant>().variant();
}

/// Every property of one interface of an object (empty when the object does
/// not answer that interface).
QVariantMap AllOf(const QString &path, const char *interfaceName)
{
    const QDBusMessage r = Call(path, Properties, QStringLiteral("GetAll"), {Prefix + u'.' + QLatin1String(interfaceName)});
    if (r.type() != QDBusMessage::ReplyMessage)
        return {};
    QVariantMap values;
    r.arguments().value(0).value<QDBusArgument>() >> values;
    return values;
}

double Sum(const QVariantMap &values)
{
    double sum = 0;
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.value().canConvert<double>())
            sum += it.value().toDouble();
    return sum;
}

/// CPU seconds of the whole process so far: the client, the server's thread,
/// the bus connections' thread and the embedded database engine (the bus
/// daemon is a process of its own and not counted).
double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// The kinds of part, the most derived first.
const char *const PartKinds[] = {"IPartWithLengthAndBottomLug", "IPartWithPresetAndActTrvl", "IPartWithWidthAndPreset",
                                 "IPartWithLength", "IPartWithWidth", "IPartWithPreset", "IPartWithActTrvl",
                                 "IPartWithBottomLug"};

/// The single-chain demo support with the most parts among a few heights;
/// stored, its key and part count in Server.
void StoreChainSupport(TBenchServer &server)
{
    for (const double headroom : {2600.0, 6000.0, 9000.0}) {
        Calc = TCalcState();
        CalcInputs = TCalcInputs();
        KFields = TKFields();
        T_ABHG_Rec = TABHG_Row();
        ClearSupportRecord();
        LoadUserDefaults();
        ClearPartBuffer();
        ClearExtraItems();
        Uebergabe3.ProfileTextWidth = 0;
        KFields.K_A_NR = 102;
        KFields.K_ROHRRI_KZ = true;
        KFields.K_RDM = 114.3;
        KFields.K_TEM = 200;
        KFields.K_LAST = 10;
        KFields.K_WEG_Z = -20;
        KFields.K_H_ZHL = 2;
        KFields.K_ST_E_6 = false;
        KFields.K_EINBAU_KZ = false;
        KFields.K_HM_Q_1 = headroom;
        KFields.K_HM_Q_2 = 0;
        MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("BENCH-CHAIN"));
        CalcInputs.BatchRun = true;
        const int result = CalculateSupportBatch(nullptr, nullptr, 0, 0, KFields.K_A_NR);
        CalcInputs.BatchRun = false;
        if (result != 0)
            continue;
        QString error;
        if (!SaveSupport(TSupportSaveKind::NewDrawing, &error)) {
            std::fprintf(stderr, "headroom %.0f not stored: %s\n", headroom, qPrintable(error));
            continue;
        }
        const std::int64_t key = KFields.K_F_NR_AUS;
        TCalcContext context;
        RunInContext(context, [key] {
            CurrentSupportKeyText = QString::number(key);
            ReadSupportRecord();
            LoadPartList();
            ABHGLesen(KFields.K_A_NR);
            zapra::ole::BuildPositionedPartList();
        });
        const int parts = zapra::ole::Positioned().Support
                              ? zapra::ole::Positioned().Support->Get_PartList()->Get_ItemCount()
                              : 0;
        zapra::ole::Positioned() = zapra::ole::TPositionedObjects{};
        if (parts > server.ChainParts) {
            server.ChainKey = key;
            server.ChainParts = parts;
        }
    }
    if (server.ChainKey == 0)
        throw std::runtime_error("no chain support calculates");
}

/// Copies of the chain support's row under the following numbers, made
/// inside the database, until the project holds ProjectSupports supports.
void FillProject()
{
    zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    QSqlQuery q = db.exec(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                         "'KONSTR10' AND RDB$FIELD_NAME <> 'ID' ORDER BY RDB$FIELD_POSITION"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    q.finish();
    const QString columns = names.join(QStringLiteral(", "));
    const QString copy = QString(columns)
                             .replace(QStringLiteral("K_LFD_NR"), QStringLiteral(":i"))
                             .replace(QStringLiteral("K_F_NR_AUS"), QStringLiteral("K_NR * 1000000 + :i"));
    QSqlQuery count = db.exec(QStringLiteral("SELECT COUNT(*), MAX(K_LFD_NR) FROM KONSTR10"));
    count.next();
    const int stored = count.value(0).toInt();
    const int last = count.value(1).toInt();
    count.finish();
    db.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = %1; BEGIN WHILE (i <= %2) DO BEGIN "
                           "INSERT INTO KONSTR10 (%3) SELECT %4 FROM KONSTR10 WHERE K_F_NR_AUS = %5; "
                           "i = i + 1; END END")
                .arg(last + 1)
                .arg(last + ProjectSupports - stored)
                .arg(columns, copy)
                .arg(Server->ChainKey));
}

void BM_GetSupportDetailsAndEveryPartsValues(benchmark::State &state)
{
    const QString iapp = Prefix + QStringLiteral(".IApplication");
    int parts = 0;
    double checksum = 0;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        const QDBusMessage r = Call(Server->Application, iapp, QStringLiteral("GetSupportDetails"),
                                    {QVariant::fromValue(quint64(0)), QString(),
                                     QVariant::fromValue(quint64(Server->ChainKey))});
        const QString support = r.arguments().isEmpty() ? QString() : PathOf(r.arguments().value(0));
        if (r.type() != QDBusMessage::ReplyMessage || support.isEmpty() || support == QLatin1String("/")) {
            state.SkipWithError("no support");
            break;
        }
        const QString list = PathOf(Property(support, "ISupport", "PartList"));
        parts = Property(list, "IPartCollection", "ItemCount").toInt();
        for (int i = 0; i < parts; ++i) {
            const QString part = PathOf(
                Call(list, Prefix + QStringLiteral(".IPartCollection"), QStringLiteral("Item"), {i}).arguments().value(0));
            // The part's own interface (each holds the members of those it
            // extends) from its description, then all its values at once.
            const QString xml = Call(part, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                     QStringLiteral("Introspect"), {})
                                    .arguments()
                                    .value(0)
                                    .toString();
            const char *kind = "IPart";
            for (const char *derived : PartKinds)
                if (xml.contains(Prefix + u'.' + QLatin1String(derived) + u'"')) {
                    kind = derived;
                    break;
                }
            const QVariantMap values = AllOf(part, kind);
            checksum += Sum(values);
            for (const char *point : {"Position", "xDir", "yDir", "zDir"})
                checksum += Sum(AllOf(PathOf(values.value(QLatin1String(point))), "IPoint"));
        }
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["parts"] = parts;
    state.counters["process_cpu_ms"] =
        benchmark::Counter((ProcessCpuSeconds() - cpuBefore) * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetSupportDetailsAndEveryPartsValues)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

/// What one part costs the client, call by call: the support is fetched
/// once, then each iteration makes one kind of call for every part (0: Item,
/// 1: Introspect, 2: GetAll of the part's own interface, 3: GetAll of its
/// four points).
void BM_PartValueCalls(benchmark::State &state)
{
    const QString iapp = Prefix + QStringLiteral(".IApplication");
    const QString icoll = Prefix + QStringLiteral(".IPartCollection");
    const QDBusMessage r = Call(Server->Application, iapp, QStringLiteral("GetSupportDetails"),
                                {QVariant::fromValue(quint64(0)), QString(), QVariant::fromValue(quint64(Server->ChainKey))});
    const QString support = r.arguments().isEmpty() ? QString() : PathOf(r.arguments().value(0));
    if (support.isEmpty() || support == QLatin1String("/")) {
        state.SkipWithError("no support");
        return;
    }
    const QString list = PathOf(Property(support, "ISupport", "PartList"));
    const int parts = Property(list, "IPartCollection", "ItemCount").toInt();
    QStringList partPaths;
    QList<const char *> kinds;
    QStringList pointPaths;
    for (int i = 0; i < parts; ++i) {
        const QString part = PathOf(Call(list, icoll, QStringLiteral("Item"), {i}).arguments().value(0));
        const QString xml = Call(part, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"), {})
                                .arguments().value(0).toString();
        const char *kind = "IPart";
        for (const char *derived : PartKinds)
            if (xml.contains(Prefix + u'.' + QLatin1String(derived) + u'"')) {
                kind = derived;
                break;
            }
        partPaths << part;
        kinds << kind;
        const QVariantMap values = AllOf(part, kind);
        for (const char *point : {"Position", "xDir", "yDir", "zDir"})
            pointPaths << PathOf(values.value(QLatin1String(point)));
    }
    const int step = int(state.range(0));
    qint64 bytes = 0;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        bytes = 0;
        if (step == 3) {
            for (const QString &point : pointPaths)
                bytes += AllOf(point, "IPoint").size();
            continue;
        }
        for (int i = 0; i < parts; ++i) {
            if (step == 0)
                bytes += PathOf(Call(list, icoll, QStringLiteral("Item"), {i}).arguments().value(0)).size();
            else if (step == 1)
                bytes += Call(partPaths.at(i), QStringLiteral("org.freedesktop.DBus.Introspectable"),
                              QStringLiteral("Introspect"), {})
                             .arguments().value(0).toString().size();
            else
                bytes += AllOf(partPaths.at(i), kinds.at(i)).size();
        }
    }
    const int calls = step == 3 ? int(pointPaths.size()) : parts;
    state.counters["calls"] = calls;
    state.counters["size"] = double(bytes) / calls; // characters of an answer, or values of a map
    state.counters["process_cpu_ms"] =
        benchmark::Counter((ProcessCpuSeconds() - cpuBefore) * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PartValueCalls)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// The call alone: the support selected, read and placed on the server.
void BM_GetSupportDetailsAlone(benchmark::State &state)
{
    const QString iapp = Prefix + QStringLiteral(".IApplication");
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        const QDBusMessage r = Call(Server->Application, iapp, QStringLiteral("GetSupportDetails"),
                                    {QVariant::fromValue(quint64(0)), QString(),
                                     QVariant::fromValue(quint64(Server->ChainKey))});
        if (r.type() != QDBusMessage::ReplyMessage) {
            state.SkipWithError(r.errorMessage().toStdString().c_str());
            break;
        }
    }
    state.counters["process_cpu_ms"] =
        benchmark::Counter((ProcessCpuSeconds() - cpuBefore) * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetSupportDetailsAlone)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// The same call without the bus, on the server's thread: what the select,
// read and placement cost there.
void BM_GetSupportDetailsWithoutTheBus(benchmark::State &state)
{
    zapra::com::ComPtr<zapra::ole::TApplication> app;
    QMetaObject::invokeMethod(
        ServerContext, [&] { app = zapra::com::CreateDirect<zapra::ole::TApplication>(); }, Qt::BlockingQueuedConnection);
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        bool found = false;
        QMetaObject::invokeMethod(
            ServerContext, [&] { found = bool(app->GetSupportDetails(0, QString(), std::uint64_t(Server->ChainKey))); },
            Qt::BlockingQueuedConnection);
        if (!found) {
            state.SkipWithError("no support");
            break;
        }
    }
    state.counters["process_cpu_ms"] =
        benchmark::Counter((ProcessCpuSeconds() - cpuBefore) * 1000.0, benchmark::Counter::kAvgIterations);
    QMetaObject::invokeMethod(ServerContext, [&] { app.reset(); }, Qt::BlockingQueuedConnection);
}
BENCHMARK(BM_GetSupportDetailsWithoutTheBus)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_DrawingListOfTenThousandSupports(benchmark::State &state)
{
    const QString iapp = Prefix + QStringLiteral(".IApplication");
    int count = 0;
    for (auto _ : state) {
        const QDBusMessage r =
            Call(Server->Application, iapp, QStringLiteral("getDrawingList"), {QVariant::fromValue(quint64(0))});
        const QString list = r.arguments().isEmpty() ? QString() : PathOf(r.arguments().value(0));
        if (r.type() != QDBusMessage::ReplyMessage || list.isEmpty()) {
            state.SkipWithError(r.errorMessage().toStdString().c_str());
            break;
        }
        count = Property(list, "IDrawingList", "Count").toInt();
    }
    state.counters["supports"] = count;
    if (count != ProjectSupports)
        state.SkipWithError("the project does not hold the supports it should");
}
BENCHMARK(BM_DrawingListOfTenThousandSupports)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    zapra::test::TPrivateBus bus;
    if (!bus.Started()) {
        std::fprintf(stderr, "no bus: %s\n", qPrintable(bus.Error()));
        return 1;
    }
    QTemporaryDir folder;
    TBenchServer server;
    Server = &server;
    // The server's thread: databases, factories, exporter and every object
    // live there.
    QThread thread;
    thread.start();
    QObject context;
    context.moveToThread(&thread);
    ServerContext = &context;
    std::unique_ptr<zapra::com::TBusExporter> exporter;
    QString failure;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            try {
                zapra::db::useFirebirdLockFolder(folder.path());
                zapra::data::FirstRunOptions options = zapra::bench::benchDatabaseOptions(folder.path());
                // As the program's first start makes them: with the update
                // scripts beside the program (the two-letter arrangement code
                // of a calculated support needs them).
                options.updatesDir = QCoreApplication::applicationDirPath() + QStringLiteral("/DBupdates");
                CreateDataModules(zapra::bench::createBenchDatabases(options), options.loginName);
                InteractiveMessages = false;
                zapra::ole::RegisterClassFactories();
                StoreChainSupport(server);
                FillProject();
                const QDBusConnection connection = bus.Connect(QStringLiteral("bench-server"));
                exporter = std::make_unique<zapra::com::TBusExporter>(zapra::ole::ZAPRA2020(), Root, Prefix);
                exporter->SetExclusiveInterfaces({QStringLiteral("IApplication")});
                exporter->Export(connection);
                server.Service = connection.baseService();
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
        },
        Qt::BlockingQueuedConnection);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(failure));
        QMetaObject::invokeMethod(&context, [] { FreeDataModules(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        return 1;
    }
    server.Client = std::make_unique<QDBusConnection>(bus.Connect(QStringLiteral("bench-client")));
    server.Application = PathOf(Call(Root, Prefix + QStringLiteral(".Server"), QStringLiteral("CreateObject"),
                                     {QStringLiteral("Application")})
                                    .arguments()
                                    .value(0));
    // One call before the clock runs: the catalogue tables are read once
    // per run, on their first use.
    Call(server.Application, Prefix + QStringLiteral(".IApplication"), QStringLiteral("GetSupportDetails"),
         {QVariant::fromValue(quint64(0)), QString(), QVariant::fromValue(quint64(server.ChainKey))});
    benchmark::RunSpecifiedBenchmarks();
    QMetaObject::invokeMethod(
        &context,
        [&] {
            exporter.reset();
            FreeDataModules();
        },
        Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    benchmark::Shutdown();
    return 0;
}
