// A ROHR2 file of 10,000 hangers (19 columns) read and converted to the
// 17-column table, without windows and with the program's progress window
// (painted, and the event loop run, at most every 50 ms; aim: at most
// 100 ms with it).

#include "import/ImportObject.h"
#include "import/ImportOpt.h"
#include "import/gui/ImportProgressWindow.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Generates a semicolon-separated hanger file and times `TSigmaImpObj` on it, from construction
// through `CheckFile` and `ReadData` to fetching a cell. Both benchmarks go through `readFile`,
// whose flag decides only whether a progress window is installed. The file is written once, before
// timing starts; if it cannot be created, the returned name is empty.
QString writeRohr2File(const QDir &dir, int rows)
{
    const QString name = dir.filePath(QStringLiteral("plant.zcd"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The literal is split after \xB0 because a hex escape takes in every hex digit that follows,
    // and the "C" of the unit would be one.
    file.write("Interface ROHR2-ZAPRA Version: 1.0\r\nSystem: Bench\r\nErgebnisse Lastfall 1: 2026-12-14\r\n"
               "HangerMark;CoordH1[m];CoordH2[m];CoordV[m];Type;Config.No.;Pipe[mm];Insul[mm];Temp[\xB0"
               "C];TravelRange;Size;Dim1[mm];Load[kN];HydroLoad[kN];MoveX[mm];MoveY[mm];MoveZ[mm];LoadAx[kN];"
               "LoadTransv[kN]\r\n");
    for (int i = 0; i < rows; ++i) {
        // Row 100 starts "H-100;3,125;47,5;7,25;RH", from the remainders 3, 47 and 7; every third
        // row, beginning with row 0, is "FH" instead.
        const QByteArray row = "H-" + QByteArray::number(i) + ";" + QByteArray::number(i % 97) + ",125;" +
                               QByteArray::number(i % 53) + ",5;" + QByteArray::number(i % 31) + ",25;" +
                               (i % 3 == 0 ? "FH" : "RH") + ";13;168,3;50;350;3;C;1200;12,5;15;1,5;2;-3;0,5;0,2\r\n";
        file.write(row);
    }
    return name;
}

void readFile(benchmark::State &state, bool withProgress)
{
    QTemporaryDir dir;
    const QString name = writeRohr2File(QDir(dir.path()), 10000);
    ResetImportOptions();
    std::unique_ptr<TImportProgressWindow> window;
    if (withProgress)
        window = std::make_unique<TImportProgressWindow>();
    // Without a window this passes null. The former progress object is put back after the loop,
    // also after a failed read, before `window` is destroyed.
    IImportProgress *previous = SetImportProgress(window.get());
    for (auto _ : state) {
        TSigmaImpObj reader(name);
        // The order matters: `ReadData` runs only if `CheckFile` accepted the file, and the sizes
        // are compared only after a successful read. The 10,000 rows do not include the header
        // lines.
        if (!reader.CheckFile() || !reader.ReadData() || reader.Rows() != 10000 || reader.Cols() != 17) {
            state.SkipWithError("the file was not read");
            break;
        }
        benchmark::DoNotOptimize(reader.Cells(10000, 17));
    }
    SetImportProgress(previous);
}

void BM_Rohr2TenThousandRows(benchmark::State &state) { readFile(state, false); }
void BM_Rohr2TenThousandRowsWithProgress(benchmark::State &state) { readFile(state, true); }

} // namespace

BENCHMARK(BM_Rohr2TenThousandRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rohr2TenThousandRowsWithProgress)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
