// A warm start of the real ZapraV10 (databases made by an earlier start) up
// to its main window on the screen, closed again as the desktop closes it.
// The program's own trace of each start-up step is printed once, so that
// the time can be laid at the step that takes it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

struct TStartRun
{
    qint64 shownMs = -1;
    QByteArray err;
};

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
    TStartRun run;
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
    return run;
}

QTemporaryDir &DataFolder()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_WarmStartToMainWindow(benchmark::State &state)
{
    const QString data = DataFolder().filePath(QStringLiteral("zapra"));
    static const bool prepared = [&] {
        const TStartRun first = StartUntilShown(data, false); // the first run makes the databases
        const TStartRun traced = StartUntilShown(data, true);
        QTextStream out(stdout);
        out << "First start (databases made): " << first.shownMs << " ms\n";
        for (const QByteArray &line : traced.err.split('\n'))
            if (line.startsWith("zapra.startup"))
                out << "  " << QString::fromUtf8(line) << '\n';
        out.flush();
        return first.shownMs >= 0;
    }();
    if (!prepared) {
        state.SkipWithError("the program did not show its main window");
        return;
    }
    for (auto _ : state) {
        const TStartRun run = StartUntilShown(data, false);
        if (run.shownMs < 0) {
            state.SkipWithError("the program did not show its main window");
            return;
        }
        state.SetIterationTime(double(run.shownMs) / 1000.0);
    }
}
BENCHMARK(BM_WarmStartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
