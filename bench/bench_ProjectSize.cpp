// How the project size weighs on the start, on reading a support and on
// storing many: the three data modules created and freed, one support read
// back by key (its row, 24 parts and 10 extra items), and 1,000 new supports
// stored one by one or in batches, on project databases holding 100 to
// 50,000 stored supports. The supports are copies of one saved
// through the store, made inside the database. Each run also reports how
// much the process grew while the modules were created.
#include "BenchDatabases.h"
#include "common/CblTools.h"
#include "common/diafeld.h"
#include "data/store/BRIDGE.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DataModules.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/uFirstRunSetup.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <map>

namespace {

constexpr std::int32_t UserNr = 1;
constexpr int Parts = 24;
constexpr int ExtraItems = 10;

QTemporaryDir *Folder = nullptr;
zapra::db::ConnectionDefs BaseDefs;
const QString Login = QStringLiteral("bench");

/// Resident set size of the process in MB.
double ResidentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096.0 / (1024.0 * 1024.0) : 0.0;
}

/// A calculated support with a full parts list and its extra items.
void MakeSupport()
{
    ClearSupportRecord();
    ClearExtraItems();
    LoadUserDefaults();
    ClearPartBuffer();
    MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("BENCH-HANGER-001"));
    KFields.K_A_NR = 101;
    KFields.K_RDM = 219.1;
    for (int i = 1; i <= Parts; ++i) {
        PartList.KB_POS[i] = static_cast<std::int16_t>(i);
        PartList.KB_BTL_8[i] = 29210000 + i;
        PartList.KB_BTL[i] = QString::number(290000 + i);
        PartList.KB_ANZ[i] = 2;
        PartList.KB_GEW[i] = 0.75 * i;
    }
    ExtraItemList.Count = ExtraItems;
    for (int i = 1; i <= ExtraItems; ++i) {
        ExtraItemList.Entry(i).KE_BEZ = QStringLiteral("Extra item %1").arg(i);
        ExtraItemList.Entry(i).KE_GEW = 1.5 * i;
        ExtraItemList.Entry(i).KE_ANZ = 1;
    }
}

/// The columns of a table but ID, as a list for SQL.
QString ColumnsWithoutId(zapra::db::Connection &db, const char *table)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                                         "AND RDB$FIELD_NAME <> 'ID' ORDER BY RDB$FIELD_POSITION"),
                          {QLatin1String(table)});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names.join(QStringLiteral(", "));
}

/// The connection definitions of a project holding `supports` supports
/// (made on first request): support 1 saved through the store, the others
/// copied from it inside the database under the following numbers.
zapra::db::ConnectionDefs ProjectOfSize(int supports)
{
    static std::map<int, zapra::db::ConnectionDefs> made;
    if (made.count(supports))
        return made[supports];
    const QString file = Folder->filePath(QStringLiteral("PRJ-%1.fdb").arg(supports));
    zapra::data::FirstRunOptions options;
    options.dataDir = Folder->path();
    options.loginName = Login;
    zapra::data::createDatabaseFile(zapra::data::DatabaseKind::Project, file, options);
    zapra::db::ConnectionDefs defs = BaseDefs;
    zapra::db::ConnectionDef def = *defs.find(zapra::data::definitionName(zapra::data::DatabaseKind::Project));
    def.database = file;
    defs.set(def);

    CreateDataModules(defs, Login);
    MakeSupport();
    KFields.K_NR = UserNr;
    KFields.K_LFD_NR = 1;
    QString error;
    if (!SaveSupport(TSupportSaveKind::Overwrite, &error))
        throw std::runtime_error(error.toStdString());
    zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    QString support = ColumnsWithoutId(db, "KONSTR10");
    QString part = ColumnsWithoutId(db, "KONBTL10");
    QString extra = ColumnsWithoutId(db, "KONETR10");
    const QString supportCopy = QString(support)
                                    .replace(QStringLiteral("K_LFD_NR"), QStringLiteral(":i"))
                                    .replace(QStringLiteral("K_F_NR_AUS"), QStringLiteral("1000000 + :i"));
    const QString partCopy = QString(part).replace(QStringLiteral("KB_F_NR_AUS"), QStringLiteral("1000000 + :i"));
    const QString extraCopy = QString(extra).replace(QStringLiteral("KE_F_NR_AUS"), QStringLiteral("1000000 + :i"));
    db.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 2; BEGIN WHILE (i <= %1) DO BEGIN "
                           "INSERT INTO KONSTR10 (%2) SELECT %3 FROM KONSTR10 WHERE K_F_NR_AUS = 1000001; "
                           "INSERT INTO KONBTL10 (%4) SELECT %5 FROM KONBTL10 WHERE KB_F_NR_AUS = 1000001; "
                           "INSERT INTO KONETR10 (%6) SELECT %7 FROM KONETR10 WHERE KE_F_NR_AUS = 1000001; "
                           "i = i + 1; END END")
                .arg(supports)
                .arg(support, supportCopy, part, partCopy, extra, extraCopy));
    FreeDataModules();
    made[supports] = defs;
    return defs;
}

void BM_CreateDataModules(benchmark::State &state)
{
    const zapra::db::ConnectionDefs defs = ProjectOfSize(static_cast<int>(state.range(0)));
    const double before = ResidentMb();
    double growth = 0;
    for (auto _ : state) {
        CreateDataModules(defs, Login);
        growth = std::max(growth, ResidentMb() - before);
        FreeDataModules();
    }
    state.counters["grew_MB"] = growth;
}
BENCHMARK(BM_CreateDataModules)->Arg(100)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The project module alone: the part that depends on the project's size.
void BM_CreateProjectModule(benchmark::State &state)
{
    const zapra::db::ConnectionDefs defs = ProjectOfSize(static_cast<int>(state.range(0)));
    const double before = ResidentMb();
    double growth = 0;
    for (auto _ : state) {
        auto *module = new TDM_ZAPRA_PRJDB(defs);
        growth = std::max(growth, ResidentMb() - before);
        delete module;
    }
    state.counters["grew_MB"] = growth;
}
BENCHMARK(BM_CreateProjectModule)->Arg(100)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ReadSupportByKey(benchmark::State &state)
{
    const int supports = static_cast<int>(state.range(0));
    const zapra::db::ConnectionDefs defs = ProjectOfSize(supports);
    CreateDataModules(defs, Login);
    // The newest support: its parts come last in the part table.
    CurrentSupportKeyText = QString::number(ComposeSupportKey(UserNr, supports));
    for (auto _ : state) {
        ReadSupportRecord();
        LoadPartList();
        LoadExtraItems();
        benchmark::DoNotOptimize(KFields.K_RDM);
    }
    if (PartList.Count != Parts || ExtraItemList.Count != ExtraItems)
        state.SkipWithError("the support did not come back whole");
    FreeDataModules();
}
BENCHMARK(BM_ReadSupportByKey)->Arg(100)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- batches
// 1,000 new supports stored into a project of 1,000 or 50,000 supports: one
// by one (SaveSupport, three commits each), in batches of 100 and of 1,000
// (TSupportBatch), and as the same rows inserted directly with statements
// prepared once in one transaction. Counters ms_per_support (wall) and
// user_ms_per_support (user CPU of the process, the embedded engine included);
// making each support is not counted. Under load, run with
// --benchmark_repetitions=5 and compare the medians.

constexpr int NewSupports = 1000;

/// User CPU time of the process so far (all threads: the embedded Firebird
/// engine works in this process), in seconds.
double UserCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6;
}

/// MakeSupport with its time taken off the running totals: the support is
/// what a calculation hands over; the benchmarks measure its storing.
void MakeSupportUntimed(double &seconds, double &userSeconds)
{
    QElapsedTimer timer;
    timer.start();
    const double userBefore = UserCpuSeconds();
    MakeSupport();
    seconds -= timer.nsecsElapsed() / 1e9;
    userSeconds -= UserCpuSeconds() - userBefore;
}

/// Wall and user CPU milliseconds per stored support.
void ReportPerSupport(benchmark::State &state, double seconds, double userSeconds)
{
    const double supports = NewSupports * double(state.iterations());
    state.counters["ms_per_support"] = seconds * 1000.0 / supports;
    state.counters["user_ms_per_support"] = userSeconds * 1000.0 / supports;
}

/// The user's counter set past the numbers stored in the project.
void SetCounterPastStored()
{
    const int last = DM_ZAPRA_PRJDB->ZAPRA_PRJDB
                         .scalar(QStringLiteral("SELECT MAX(K_LFD_NR) FROM KONSTR10 WHERE K_NR = ?"), {UserNr})
                         .toInt();
    DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB.exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = ?"), {last + 1});
    DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
}

void BM_SaveOneByOne(benchmark::State &state)
{
    CreateDataModules(ProjectOfSize(static_cast<int>(state.range(0))), Login);
    SetCounterPastStored();
    double seconds = 0;
    double userSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double userBefore = UserCpuSeconds();
        for (int i = 0; i < NewSupports; ++i) {
            MakeSupportUntimed(seconds, userSeconds);
            QString error;
            if (!SaveSupport(TSupportSaveKind::NewDrawing, &error)) {
                state.SkipWithError(error.toStdString().c_str());
                break;
            }
        }
        seconds += timer.nsecsElapsed() / 1e9;
        userSeconds += UserCpuSeconds() - userBefore;
    }
    ReportPerSupport(state, seconds, userSeconds);
    FreeDataModules();
}
BENCHMARK(BM_SaveOneByOne)->Arg(1000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SaveInBatches(benchmark::State &state)
{
    CreateDataModules(ProjectOfSize(static_cast<int>(state.range(0))), Login);
    SetCounterPastStored();
    const int batchSize = static_cast<int>(state.range(1));
    double seconds = 0;
    double userSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double userBefore = UserCpuSeconds();
        for (int done = 0; done < NewSupports;) {
            TSupportBatch batch;
            QString error;
            for (int i = 0; i < batchSize; ++i, ++done) {
                MakeSupportUntimed(seconds, userSeconds);
                if (!batch.Save(TSupportSaveKind::NewDrawing, &error))
                    break;
            }
            if (!error.isEmpty() || !batch.Commit(&error)) {
                state.SkipWithError(error.toStdString().c_str());
                break;
            }
        }
        seconds += timer.nsecsElapsed() / 1e9;
        userSeconds += UserCpuSeconds() - userBefore;
    }
    ReportPerSupport(state, seconds, userSeconds);
    FreeDataModules();
}
BENCHMARK(BM_SaveInBatches)
    ->Args({1000, 100})
    ->Args({1000, 1000})
    ->Args({50000, 100})
    ->Args({50000, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_RawInsertsInOneTransaction(benchmark::State &state)
{
    CreateDataModules(ProjectOfSize(static_cast<int>(state.range(0))), Login);
    zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    // The rows the store writes for one support, made once.
    MakeSupport();
    KFields.K_NR = UserNr;
    KFields.K_LFD_NR = 1;
    KFields.K_F_NR_AUS = ComposeSupportKey(UserNr, 1);
    TSupportRow row;
    WriteSupportRecord(row);
    const int keyColumn = static_cast<int>(row.Columns.indexOf(QStringLiteral("K_F_NR_AUS")));
    const int runningColumn = static_cast<int>(row.Columns.indexOf(QStringLiteral("K_LFD_NR")));
    QString marks;
    for (qsizetype i = 0; i < row.Columns.size(); ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    const QString supportSql =
        QStringLiteral("INSERT INTO KONSTR10 (%1) VALUES (%2)").arg(row.Columns.join(QStringLiteral(", ")), marks);
    // The parts and extra items with every column the store writes.
    const QString partSql = QStringLiteral(
        "INSERT INTO KONBTL10 (KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, KB_BREITE, KB_BREITE_2, KB_ZUS, "
        "KB_ZUS_I, KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_HD_KZ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString extraSql = QStringLiteral("INSERT INTO KONETR10 (KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, "
                                            "KE_ANZ, KE_ZUS, KE_WST) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Past every number stored in this project, whatever ran before in it
    // (other benchmarks and repetitions, in any order); the counter then
    // follows, so that the next run past the stored ones starts after these.
    std::int32_t next = DM_ZAPRA_PRJDB->ZAPRA_PRJDB
                            .scalar(QStringLiteral("SELECT COALESCE(MAX(K_LFD_NR), 0) FROM KONSTR10 WHERE K_NR = ?"),
                                    {UserNr})
                            .toInt()
                        + 1;
    if (next + NewSupports * static_cast<int>(state.max_iterations) > MaxLfdNr + 1) {
        state.SkipWithError("the project's running numbers are used up");
        FreeDataModules();
        return;
    }
    double seconds = 0;
    double userSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double userBefore = UserCpuSeconds();
        db.beginTransaction();
        QSqlQuery support = db.prepare(supportSql);
        QSqlQuery part = db.prepare(partSql);
        QSqlQuery extra = db.prepare(extraSql);
        for (int n = 0; n < NewSupports; ++n) {
            const std::int32_t running = next++;
            const qlonglong key = ComposeSupportKey(UserNr, running);
            QVariantList values = row.Values;
            values[keyColumn] = key;
            values[runningColumn] = running;
            db.execPrepared(support, values);
            for (int i = 1; i <= Parts; ++i)
                db.execPrepared(part, {key, PartList.KB_POS[i], PartList.KB_BTL_8[i], PartList.KB_BTL[i],
                                       PartList.KB_BTL_ZUS[i], PartList.KB_BREITE[i], PartList.KB_BREITE_2[i],
                                       PartList.KB_ZUS[i], PartList.KB_ZUS_I[i], PartList.KB_ANZ[i], PartList.KB_KBEZ[i],
                                       PartList.KB_PRS[i], PartList.KB_WST[i], PartList.KB_GEW[i],
                                       PartList.KB_HD_KZ[i] ? 1 : 0});
            for (int i = 1; i <= ExtraItems; ++i) {
                const T_KE_Rec &e = ExtraItemList.Entry(i);
                db.execPrepared(extra, {key, e.KE_BTL_ZUS, e.KE_BEZ, e.KE_GEW, e.KE_PRS, e.KE_ANZ, e.KE_ZUS, e.KE_WST});
            }
        }
        db.commit();
        seconds += timer.nsecsElapsed() / 1e9;
        userSeconds += UserCpuSeconds() - userBefore;
    }
    ReportPerSupport(state, seconds, userSeconds);
    SetCounterPastStored();
    FreeDataModules();
}
BENCHMARK(BM_RawInsertsInOneTransaction)->Arg(1000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    Folder = &dir;
    try {
        BaseDefs = zapra::bench::createBenchDatabases(zapra::bench::benchDatabaseOptions(dir.path()));
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        FreeDataModules();
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
