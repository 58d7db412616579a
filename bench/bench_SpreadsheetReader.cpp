// Reading a sheet of 10,000 rows × 29 columns (the width of a Caesar II
// import) from .xlsx and from .xls. The .xlsx is written by the program's own
// workbook writer, the .xls by python3-xlwt (skipped without it).
#include "platform/excel/SpreadsheetReader.h"
#include "platform/excel/Workbook.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The .xls format ends at 65,536 rows, so a larger count would fail there.
constexpr int Rows = 10000;
constexpr int Columns = 29;

// Made on first use and removed with its workbooks at exit, so the paths kept below stay valid
// throughout the run.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString xlsxFile()
{
    // Built once per process. A failure is kept too, as an empty name, which read() turns into a
    // skipped benchmark.
    static const QString file = [] {
        const QString name = folder().filePath(QStringLiteral("table.xlsx"));
        zapra::excel::TWorkbook book;
        for (int r = 1; r <= Rows; ++r) {
            book.SetText(r, 1, QStringLiteral("H-%1").arg(r));
            for (int c = 2; c <= Columns; ++c)
                book.SetNumber(r, c, r * 0.01 + c);
        }
        if (!book.SaveAs(name).isEmpty())
            return QString();
        return name;
    }();
    return file;
}

QString xlsFile()
{
    static const QString file = [] {
        const QString name = folder().filePath(QStringLiteral("table.xls"));
        const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                    : QStringLiteral("python3");
        // Writes the same cells as xlsxFile, but xlwt counts from 0: r = 0, c = 1 gives 0.01 + 1 +
        // 1 = 2.01, the value of row 1, column 2 there.
        const QString script = QStringLiteral(
            "import sys, xlwt\nb = xlwt.Workbook()\ns = b.add_sheet('Data')\n"
            "for r in range(%1):\n    s.write(r, 0, 'H-%d' % (r + 1))\n"
            "    for c in range(1, %2):\n        s.write(r, c, (r + 1) * 0.01 + c + 1)\n"
            "b.save(sys.argv[1])\n").arg(Rows).arg(Columns);
        // A missing xlwt ends Python with a nonzero code, and a failed start gives a negative one;
        // both yield the empty name.
        return QProcess::execute(python, {QStringLiteral("-c"), script, name}) == 0 ? name : QString();
    }();
    return file;
}

void read(benchmark::State &state, const QString &file)
{
    if (file.isEmpty()) {
        state.SkipWithError("the workbook could not be made");
        return;
    }
    for (auto _ : state) {
        QString error;
        const auto book = zapra::excel::ReadWorkbook(file, error);
        // Every cell was filled, so 10,000 × 29 = 290,000 are expected on the first sheet. Only
        // the number is checked, not the values.
        if (!book || book->sheets.front().cells.size() != static_cast<size_t>(Rows * Columns)) {
            state.SkipWithError("the workbook was not read whole");
            return;
        }
        benchmark::DoNotOptimize(book);
    }
    state.counters["cells"] = Rows * Columns;
}

void BM_ReadXlsx(benchmark::State &state)
{
    // The workbook is made while the argument is evaluated, before the timed loop begins.
    read(state, xlsxFile());
}

void BM_ReadXls(benchmark::State &state)
{
    read(state, xlsFile());
}

// CPU time here covers all threads of the process, while wall time decides how many passes run.
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
