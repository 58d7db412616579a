// A warm start of the real ZapraV10 (databases made by an earlier start) up
// to its main window on the screen, closed again as the desktop closes it,
// with 100 and with 50,000 supports stored in the project: the start must
// not grow with the project (goal 0.15 s at both sizes). The program's own
// trace of each start-up step is printed once per size, so that the time can
// be laid at the step that takes it.
//
//   taskset -c 6,7 bin/bench_StartUp --benchmark_repetitions=3
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DataModules.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uSupportRecordStore.h"
#include "data/uDataLocations.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <map>

#include <sys/resource.h>

namespace {

struct TStartRun
{
    qint64 shownMs = -1;
    QByteArray err;
    /// User and system CPU of the program's whole run (it is ended once its
    /// window is shown): on a loaded machine the figure to compare.
    double cpuMs = 0;
};

double ChildrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1e3
           + (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e3;
}

TStartRun StartUntilShown(const QString &dataDir, bool steps)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    env.insert(QStringLiteral("ZAPRA_UNATTENDED"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZAPRA_DATA_DIR"), dataDir);
    if (steps)
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zapra.startup.debug=true"));
    process.setProcessEnvironment(env);
    // The line is awaited on standard error: waiting on the default channel
    // (standard output, silent once the databases are open) woke only at
    // the end of each wait, up to 50 ms after the line had come.
    process.setReadChannel(QProcess::StandardError);
    TStartRun run;
    const double cpuBefore = ChildrenCpuMs();
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(ZAPRA_BENCH_BIN_DIR "/ZapraV10"), {});
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 120000) {
        process.waitForReadyRead(50);
        run.err += process.readAllStandardError();
        if (run.err.contains("Main window shown")) {
            run.shownMs = clock.elapsed();
            break;
        }
    }
    process.terminate();
    if (!process.waitForFinished(60000))
        process.kill();
    run.err += process.readAllStandardError();
    run.cpuMs = ChildrenCpuMs() - cpuBefore;
    return run;
}

QTemporaryDir &DataFolder()
{
    static QTemporaryDir dir;
    return dir;
}

/// Stores `supports` supports in the project database of the program's data
/// folder `dataDir` (made by a first start, the program not running): one
/// saved through the store, the others copied from it inside the database.
void FillProject(const QString &dataDir, int supports)
{
    // The program's lock folder and login, so that this process and the
    // program never use the database files with two different lock tables.
    qputenv("ZAPRA_DATA_DIR", dataDir.toUtf8());
    zapra::db::useFirebirdLockFolder(dataDir);
    zapra::db::ConnectionDefs defs;
    QString error;
    if (!defs.load(zapra::data::connectionDefsFile(dataDir), &error))
        throw std::runtime_error(error.toStdString());
    CreateDataModules(defs, zapra::data::currentLoginName());
    ClearSupportRecord();
    ClearExtraItems();
    LoadUserDefaults();
    ClearPartList();
    KFields.K_A_NR = 101;
    KFields.K_RDM = 219.1;
    for (int i = 1; i <= 12; ++i) {
        PartList.KB_POS[i] = static_cast<std::int16_t>(i);
        PartList.KB_BTL_8[i] = 29210000 + i;
        PartList.KB_BTL[i] = QString::number(290000 + i);
        PartList.KB_ANZ[i] = 1;
    }
    KFields.K_NR = 1;
    KFields.K_LFD_NR = 1;
    if (!SaveSupport(TSupportSaveKind::Overwrite, &error))
        throw std::runtime_error(error.toStdString());
    zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    const auto columnsWithoutId = [&db](const char *table) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                             "RDB$RELATION_NAME = ? AND RDB$FIELD_NAME <> 'ID' ORDER BY RDB$FIELD_POSITION"),
                              {QLatin1String(table)});
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        return names.join(QStringLiteral(", "));
    };
    const QString support = columnsWithoutId("KONSTR10");
    const QString part = columnsWithoutId("KONBTL10");
    const QString supportCopy = QString(support)
                                    .replace(QStringLiteral("K_LFD_NR"), QStringLiteral(":i"))
                                    .replace(QStringLiteral("K_F_NR_AUS"), QStringLiteral("1000000 + :i"));
    const QString partCopy = QString(part).replace(QStringLiteral("KB_F_NR_AUS"), QStringLiteral("1000000 + :i"));
    db.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 2; BEGIN WHILE (i <= %1) DO BEGIN "
                           "INSERT INTO KONSTR10 (%2) SELECT %3 FROM KONSTR10 WHERE K_F_NR_AUS = 1000001; "
                           "INSERT INTO KONBTL10 (%4) SELECT %5 FROM KONBTL10 WHERE KB_F_NR_AUS = 1000001; "
                           "i = i + 1; END END")
                .arg(supports)
                .arg(support, supportCopy, part, partCopy));
    FreeDataModules();
}

/// The data folder of a program whose project holds `supports` supports,
/// made on first request (a first start makes the databases), with the
/// step trace of one start printed.
QString DataWith(int supports)
{
    static std::map<int, QString> made;
    if (const auto found = made.find(supports); found != made.end())
        return found->second;
    const QString data = DataFolder().filePath(QStringLiteral("zapra-%1").arg(supports));
    const TStartRun first = StartUntilShown(data, false); // the first run makes the databases
    if (first.shownMs < 0)
        return {};
    QElapsedTimer fill;
    fill.start();
    FillProject(data, supports);
    const qint64 fillMs = fill.elapsed();
    const TStartRun traced = StartUntilShown(data, true);
    QTextStream out(stdout);
    out << supports << " supports: first start (databases made) " << first.shownMs << " ms, project filled in "
        << fillMs << " ms\n";
    for (const QByteArray &line : traced.err.split('\n'))
        if (line.startsWith("zapra.startup"))
            out << "  " << QString::fromUtf8(line) << '\n';
    out.flush();
    made[supports] = data;
    return data;
}

void BM_WarmStartToMainWindow(benchmark::State &state)
{
    QString data;
    try {
        data = DataWith(static_cast<int>(state.range(0)));
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    if (data.isEmpty()) {
        state.SkipWithError("the program did not show its main window");
        return;
    }
    double cpuMs = 0;
    for (auto _ : state) {
        const TStartRun run = StartUntilShown(data, false);
        if (run.shownMs < 0) {
            state.SkipWithError("the program did not show its main window");
            return;
        }
        state.SetIterationTime(double(run.shownMs) / 1000.0);
        cpuMs += run.cpuMs;
    }
    state.counters["program_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WarmStartToMainWindow)->Arg(100)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
