// Saving and reading back a support (its KONSTR10 row, a full parts list of
// 24 positions and 10 extra items) through the support record store, side
// by side with the same statements made directly: the inserts with
// prepared statements in one transaction, the reads with three SELECTs.
// The project database is made afresh in a temporary folder. At the end the
// program prints the time of each store operation against its direct form.
#include "common/CblTools.h"
#include "common/diafeld.h"
#include "data/store/BRIDGE.h"
#include "data/DataModules.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/uFirstRunSetup.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int Parts = 24; // a parts list holds at most 24 positions
constexpr int ExtraItems = 10;
constexpr std::int32_t UserNr = 1;

/// Running numbers: each benchmark stores under keys of its own.
std::int32_t NextRunningNr(int bank)
{
    // Each bank counts on its own. A new map entry is 0, which marks the first use: bank 2 starts
    // at 200001, then gives 200002. A bank has room for 100,000 numbers before it reaches the
    // first number of the next, here 300001.
    static std::map<int, std::int32_t> next;
    std::int32_t &n = next[bank];
    if (n == 0)
        n = bank * 100000 + 1;
    return n++;
}

// Goes through the global data module, so it may be called only between CreateDataModules and
// FreeDataModules.
zapra::db::Connection &Db()
{
    return DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
}

/// A calculated support with every slot, position and extra item in use.
void MakeSupport()
{
    // The record, the lists and the buffer are globals shared by all benchmarks here, so they are
    // cleared and given their defaults before any value is set.
    ClearSupportRecord();
    ClearExtraItems();
    LoadUserDefaults();
    ClearPartBuffer();
    MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("BENCH-HANGER-001"));
    KFields.K_A_NR = 101;
    KFields.K_LAST = 12.5;
    KFields.K_RDM = 219.1;
    KFields.K_NAME = QStringLiteral("Benchmark");
    // Slots count from 1. Slot 12 gets 29210012 and the quantity 12 % 10 = 2; slots 10, 20 and 30
    // get the quantity 0.
    for (int slot = 1; slot <= 30; ++slot) {
        KFields.K_BTL_8[slot] = 29210000 + slot;
        KFields.K_ANZ[slot] = static_cast<std::int16_t>(slot % 10);
    }
    // These items count from 0, unlike the slots above: item 0 gets the texts "29210000", "1000"
    // and "10".
    for (int i = 0; i < 30; ++i) {
        MoveStr2Chars(Uebergabe1.Items[i].TypeCode, QString::number(29210000 + i));
        MoveStr2Chars(Uebergabe1.Items[i].LengthText, QString::number(1000 + i));
        MoveStr2Chars(Uebergabe1.Items[i].PositionText, QString::number(10 + i));
    }
    // The values grow with the position so that the rows differ: position 4 gets "M16x104",
    // "L=500", a price of 50 and a weight of 3.
    for (int i = 1; i <= Parts; ++i) {
        PartList.KB_POS[i] = static_cast<std::int16_t>(i);
        PartList.KB_BTL_8[i] = 29210000 + i;
        PartList.KB_BTL[i] = QString::number(290000 + i);
        PartList.KB_BTL_ZUS[i] = QStringLiteral("M16x%1").arg(100 + i);
        PartList.KB_ZUS[i] = QStringLiteral("L=%1").arg(125 * i);
        PartList.KB_ZUS_I[i] = QStringLiteral("L=%1'").arg(i);
        PartList.KB_ANZ[i] = 2;
        PartList.KB_KBEZ[i] = QStringLiteral("29");
        PartList.KB_PRS[i] = 12.5 * i;
        PartList.KB_GEW[i] = 0.75 * i;
    }
    ExtraItemList.Count = ExtraItems;
    for (int i = 1; i <= ExtraItems; ++i) {
        // A reference, so the assignments below go into the list itself.
        T_KE_Rec &e = ExtraItemList.Entry(i);
        e.KE_BTL_ZUS = QStringLiteral("X-%1").arg(i);
        e.KE_BEZ = QStringLiteral("Extra item %1").arg(i);
        e.KE_GEW = 1.5 * i;
        e.KE_PRS = 4.0 * i;
        e.KE_ANZ = 1;
        e.KE_ZUS = QStringLiteral("100x%1").arg(i);
        e.KE_WST = QStringLiteral("S235JR");
    }
}

// Saves whatever the global record and lists hold at the time, so MakeSupport has to run first. A
// failed save marks the benchmark as failed with the store's own error text, and RatioReporter
// then leaves it out.
void StoreUnder(std::int32_t runningNr, benchmark::State &state)
{
    // Only the user and running number are set here, which lets one prepared support be saved
    // under many keys.
    KFields.K_NR = UserNr;
    KFields.K_LFD_NR = runningNr;
    QString error;
    if (!SaveSupport(TSupportSaveKind::Overwrite, &error))
        state.SkipWithError(error.toStdString().c_str());
}

// ---------------------------------------------------------------- saving

void BM_Store_SaveNewSupport(benchmark::State &state)
{
    // Filled once outside the loop; the timed part is setting the key and saving.
    MakeSupport();
    // A new running number on each pass, so the save finds no support of an earlier pass under its
    // key.
    for (auto _ : state)
        StoreUnder(NextRunningNr(1), state);
    // Lets the report show a rate in supports per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Store_SaveNewSupport)->Unit(benchmark::kMillisecond);

/// The rows the store writes for one support, computed once: the direct
/// form binds them as they are, with a new key per save.
struct DirectRows
{
    // In each row of parts and extras, element 0 is the place for the key. In support, keyColumn
    // and runningColumn say where the key and the running number go.
    QString supportSql, partSql, extraSql;
    QVariantList support;
    int keyColumn = -1, runningColumn = -1;
    std::vector<QVariantList> parts, extras;
};

// Takes the support row from WriteSupportRecord, the store's own function, so the columns and
// values of the direct insert follow the store's.
DirectRows MakeDirectRows()
{
    MakeSupport();
    // Running number 1 only fills the places; ExecDirect replaces the key and the running number
    // before each insert.
    KFields.K_NR = UserNr;
    KFields.K_LFD_NR = 1;
    KFields.K_F_NR_AUS = ComposeSupportKey(UserNr, 1);
    TSupportRow row;
    WriteSupportRecord(row);
    DirectRows d;
    d.support = row.Values;
    // indexOf gives -1 for a name it does not find, and ExecDirect uses both positions as they
    // are, so the row has to contain both columns.
    d.keyColumn = static_cast<int>(row.Columns.indexOf(QStringLiteral("K_F_NR_AUS")));
    d.runningColumn = static_cast<int>(row.Columns.indexOf(QStringLiteral("K_LFD_NR")));
    // One mark per column: three columns give "?, ?, ?".
    QString marks;
    for (qsizetype i = 0; i < row.Columns.size(); ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    d.supportSql = QStringLiteral("INSERT INTO KONSTR10 (%1) VALUES (%2)").arg(row.Columns.join(QStringLiteral(", ")), marks);
    d.partSql = QStringLiteral("INSERT INTO KONBTL10 (KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, KB_BREITE, "
                               "KB_BREITE_2, KB_ZUS, KB_ZUS_I, KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_HD_KZ) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    d.extraSql = QStringLiteral("INSERT INTO KONETR10 (KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, KE_ZUS, "
                                "KE_WST) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // The 15 values stand in the order of the columns in partSql: the leading 0 keeps the place of
    // KB_F_NR_AUS, and the closing 0 goes to KB_HD_KZ. A column added there needs its value at the
    // same place here.
    for (int i = 1; i <= Parts; ++i)
        d.parts.push_back({0, PartList.KB_POS[i], PartList.KB_BTL_8[i], PartList.KB_BTL[i], PartList.KB_BTL_ZUS[i],
                           PartList.KB_BREITE[i], PartList.KB_BREITE_2[i], PartList.KB_ZUS[i], PartList.KB_ZUS_I[i],
                           PartList.KB_ANZ[i], PartList.KB_KBEZ[i], PartList.KB_PRS[i], PartList.KB_WST[i],
                           PartList.KB_GEW[i], 0});
    // The same rule with the 8 columns of extraSql, again with the key's place first.
    for (int i = 1; i <= ExtraItems; ++i) {
        const T_KE_Rec &e = ExtraItemList.Entry(i);
        d.extras.push_back({0, e.KE_BTL_ZUS, e.KE_BEZ, e.KE_GEW, e.KE_PRS, e.KE_ANZ, e.KE_ZUS, e.KE_WST});
    }
    return d;
}

// Writes one support with 35 inserts: 1 support row, 24 parts and 10 extra items. It neither opens
// nor commits a transaction; the caller has to hold one around the call.
void ExecDirect(DirectRows &d, QSqlQuery &support, QSqlQuery &part, QSqlQuery &extra, std::int32_t runningNr)
{
    const qlonglong key = ComposeSupportKey(UserNr, runningNr);
    // The key is written into the rows in place, so nothing is rebuilt between saves; what an
    // earlier save left there is overwritten.
    d.support[d.keyColumn] = key;
    d.support[d.runningColumn] = runningNr;
    Db().execPrepared(support, d.support);
    for (QVariantList &row : d.parts) {
        row[0] = key;
        Db().execPrepared(part, row);
    }
    for (QVariantList &row : d.extras) {
        row[0] = key;
        Db().execPrepared(extra, row);
    }
}

void BM_Direct_InsertsPreparedPerSave(benchmark::State &state)
{
    // Computed before the loop, so the direct form is not charged for building its rows.
    DirectRows d = MakeDirectRows();
    for (auto _ : state) {
        // Each pass has its own transaction, and the preparing, the inserts and the commit all lie
        // inside the timed part. Moving the three prepare calls out of the loop would change what
        // is compared with the store.
        zapra::db::TransactionGuard transaction(Db());
        QSqlQuery support = Db().prepare(d.supportSql);
        QSqlQuery part = Db().prepare(d.partSql);
        QSqlQuery extra = Db().prepare(d.extraSql);
        // Bank 2 keeps these keys apart from those of the store benchmarks, which write to the
        // same tables.
        ExecDirect(d, support, part, extra, NextRunningNr(2));
        transaction.commit();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Direct_InsertsPreparedPerSave)->Unit(benchmark::kMillisecond);

void BM_Store_RewriteStoredSupport(benchmark::State &state)
{
    MakeSupport();
    const std::int32_t runningNr = NextRunningNr(3);
    // Stored once before the timing, so that each timed save meets a support already stored under
    // its key.
    StoreUnder(runningNr, state);
    for (auto _ : state)
        StoreUnder(runningNr, state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Store_RewriteStoredSupport)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- reading

void BM_Store_ReadSupport(benchmark::State &state)
{
    MakeSupport();
    const std::int32_t runningNr = NextRunningNr(4);
    StoreUnder(runningNr, state);
    // The read functions below take no argument; the key is handed over as text in this global, so
    // it has to be set before the first read.
    CurrentSupportKeyText = QString::number(ComposeSupportKey(UserNr, runningNr));
    for (auto _ : state) {
        ReadSupportRecord();
        LoadPartList();
        LoadExtraItems();
        benchmark::DoNotOptimize(KFields.K_LAST);
    }
    // Checked once after the loop, on what the last pass read, so the check costs no measured
    // time. It expects 24 parts and 10 extra items.
    if (PartList.Count != Parts || ExtraItemList.Count != ExtraItems)
        state.SkipWithError("the support did not come back whole");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Store_ReadSupport)->Unit(benchmark::kMillisecond);

void BM_Direct_ThreeSelects(benchmark::State &state)
{
    MakeSupport();
    const std::int32_t runningNr = NextRunningNr(5);
    StoreUnder(runningNr, state);
    const qlonglong key = ComposeSupportKey(UserNr, runningNr);
    // Read once before the timing, only for its column names, so that the SELECT below names the
    // same columns as the store's row.
    const TSupportRow stored = ReadSupportRow(key);
    const QString supportSql =
        QStringLiteral("SELECT %1 FROM KONSTR10 WHERE K_F_NR_AUS = ?").arg(stored.Columns.join(QStringLiteral(", ")));
    std::size_t values = 0;
    for (auto _ : state) {
        // Each of the three statements has a single parameter, the support key, so one loop can
        // run them all.
        for (const QString &sql : {supportSql, QStringLiteral("SELECT * FROM KONBTL10 WHERE KB_F_NR_AUS = ? ORDER BY ID"),
                                   QStringLiteral("SELECT * FROM KONETR10 WHERE KE_F_NR_AUS = ? ORDER BY ID")}) {
            QSqlQuery q = Db().exec(sql, {key});
            // Asked once per result, not once per row.
            const int columns = q.record().count();
            while (q.next())
                for (int c = 0; c < columns; ++c) {
                    // Each value is fetched and handed to DoNotOptimize, so the cost of getting
                    // the values out counts and the compiler cannot drop the calls.
                    benchmark::DoNotOptimize(q.value(c));
                    ++values;
                }
        }
    }
    benchmark::DoNotOptimize(values);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Direct_ThreeSelects)->Unit(benchmark::kMillisecond);

/// The console output, and the ratios of the store to the direct form.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Notes the times of each group of runs, then passes the group on to the usual console output.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // The median of repeated runs when there are repetitions, else the run.
        for (const Run &run : runs) {
            // A failed run leaves no time behind, so Ratio finds nothing for it and prints no
            // line.
            if (run.error_occurred)
                continue;
            // The bare function name, without the suffixes the library adds to the full one, so
            // that it equals the names given in Finalize.
            const std::string &name = run.run_name.function_name;
            // With repetitions the single runs overwrite each other in m_times, while the median
            // is kept in a map of its own. Times are in the unit of each benchmark; all of them
            // here use milliseconds, which the text printed by Ratio relies on.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_median[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                m_times[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The library calls this after the last benchmark, when the times of both sides of each pair
    // are there.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        Ratio("save", "BM_Store_SaveNewSupport", "BM_Direct_InsertsPreparedPerSave");
        Ratio("read", "BM_Store_ReadSupport", "BM_Direct_ThreeSelects");
    }

private:
    void Ratio(const char *what, const std::string &store, const std::string &direct)
    {
        // Medians take the place of single runs here, whatever order they were reported in.
        for (auto &[name, time] : m_median)
            m_times[name] = time;
        // A side can be missing because a filter left it out or because it failed. The test for a
        // time above 0 also keeps the division below valid.
        if (!m_times.count(store) || !m_times.count(direct) || m_times[direct] <= 0)
            return;
        // A store time of 12 ms against 8 ms direct gives a ratio of 1.50; above 1 the store is
        // slower.
        std::printf("%s: store %.3f ms, direct %.3f ms, ratio %.2f\n", what, m_times[store], m_times[direct],
                    m_times[store] / m_times[direct]);
    }
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_median;
};

} // namespace

int main(int argc, char **argv)
{
    // Before any database use: the build's own Firebird configuration.
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    QCoreApplication app(argc, argv);
    // Takes the library's own options out of argc and argv.
    benchmark::Initialize(&argc, argv);

    // Declared outside the try block, so the folder outlives the data modules and the databases in
    // it.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    zapra::data::FirstRunOptions options;
    options.dataDir = dir.path();
    options.catalogueDir = QStringLiteral(ZAPRA_BENCH_CATALOGUE_DIR);
    options.loginName = QStringLiteral("bench");
    // Through a Firebird server when ZAPRA_BENCH_SERVER_STATE names the state
    // folder of scripts/firebird-test-server.sh: the files are made in the
    // folder it serves, under its login, then opened only through it
    // (127.0.0.1 and its port, login and password from the definitions), and
    // removed at the end.
    const QString state = qEnvironmentVariable("ZAPRA_BENCH_SERVER_STATE");
    // A file that cannot be opened gives an empty text. Trimming drops the line break at the end
    // of the file, which would otherwise end up in the port, login or password.
    const auto stateText = [&state](const char *name) {
        QFile f(state + QLatin1Char('/') + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    };
    const QString folder = state.isEmpty() ? dir.path() : state + QStringLiteral("/data");
    // The process number keeps apart the files of two runs that share the served folder: process
    // 4711 makes names starting with "bench-4711-".
    const QString prefix = state.isEmpty() ? QString() : QStringLiteral("bench-%1-").arg(QCoreApplication::applicationPid());
    const QString server = state.isEmpty() ? QString() : QStringLiteral("127.0.0.1/") + stateText("port");
    if (!state.isEmpty())
        options.firebirdUser = stateText("login");
    QStringList madeFiles;
    // Captures the list by reference, so it removes the files noted up to the time of the call.
    const auto removeMadeFiles = [&madeFiles] {
        for (const QString &made : madeFiles)
            QFile::remove(made);
    };
    zapra::db::ConnectionDefs defs;
    try {
        for (auto kind : {zapra::data::DatabaseKind::System, zapra::data::DatabaseKind::Project,
                          zapra::data::DatabaseKind::Global}) {
            zapra::db::ConnectionDef def;
            def.name = zapra::data::definitionName(kind);
            const QString path = folder + QLatin1Char('/') + prefix + def.name + QStringLiteral(".fdb");
            zapra::data::createDatabaseFile(kind, path, options);
            // Noted only once the file has been made, so a failure in createDatabaseFile leaves
            // that path out of the removal.
            madeFiles << path;
            // Without a server the path alone opens the file; with one, the host and port go in
            // front, separated by a colon.
            def.database = server.isEmpty() ? path : server + QLatin1Char(':') + path;
            if (!server.isEmpty()) {
                def.userName = options.firebirdUser;
                def.password = stateText("password");
            }
            defs.set(def);
        }
        // Comes after the loop, because it needs the definitions of all three databases.
        CreateDataModules(defs, options.loginName);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        // The data modules are freed before the files are removed, as their connections use those
        // files. This branch is also reached when making a database fails, before
        // CreateDataModules has run, so FreeDataModules has to cope with that.
        FreeDataModules();
        removeMadeFiles();
        return 1;
    }
    // The same order as in the error branch: first the modules, then the files.
    FreeDataModules();
    removeMadeFiles();
    benchmark::Shutdown();
    return 0;
}
