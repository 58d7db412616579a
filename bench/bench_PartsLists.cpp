// The parts-list outputs for 500 drawings of 8 parts: the text file and the
// workbook, each drawing read from the project database (support row, parts
// list, extra items). Aims: 3 s for the text file, 5 s for the workbook.
#include "BenchModulesRun.h"
#include "common/TextFiles.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/excel/Workbook.h"
#include "sheets/PartsListExport.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Stores 500 made-up drawings in the project database, then times turning them into a text file
// and a workbook. Before the timed runs, StoreDrawings fills the global support record and part
// list for each drawing and commits them in one batch. Each benchmark then walks the same keys,
// loads a drawing's lists into a fresh head and adds its rows to the output before saving once.
// Storing and reading meet only through the key composed from 4 and the drawing number, so both
// sides must compose it alike.
constexpr int Drawings = 500;
constexpr int Parts = 8;

void StoreDrawings()
{
    TSupportBatch batch;
    for (int d = 1; d <= Drawings; ++d) {
        // These globals are reused for each drawing, so they are emptied first and nothing of the
        // drawing before is stored again.
        ClearSupportRecord();
        ClearPartList();
        ClearExtraItems();
        ClearPartBuffer();
        KFields.K_NR = 4;
        KFields.K_LFD_NR = d;
        KFields.K_F_NR_AUS = ComposeSupportKey(4, d);
        KFields.K_A_NR = 101;
        KFields.K_ABHG_ANZ = 2;
        for (int i = 1; i <= Parts; ++i) {
            // Count grows with the slot being filled, slots starting at 1, and stands at 8 after
            // the loop.
            PartList.Count = static_cast<std::int16_t>(i);
            PartList.KB_POS[i] = static_cast<std::int16_t>(i);
            PartList.KB_BTL_8[i] = 42102000 + i;
            PartList.KB_BTL[i] = QStringLiteral("4210%1").arg(i);
            PartList.KB_KBEZ[i] = QStringLiteral("42");
            PartList.KB_BTL_ZUS[i] = QString::number(42102000 + i);
            // Quantities cycle through 2, 3, 1: part 1 gets 2, part 3 gets 1, part 8 gets 3.
            PartList.KB_ANZ[i] = static_cast<std::int16_t>(i % 3 + 1);
            PartList.KB_GEW[i] = 1.25 * i;
            PartList.KB_PRS[i] = 10.0 * i;
            PartList.KB_WST[i] = static_cast<std::int16_t>(i % 2);
            PartList.KB_ZUS[i] = QStringLiteral("D=114.3");
        }
        QString error;
        if (!batch.Save(TSupportSaveKind::Overwrite, &error))
            throw std::runtime_error(error.toStdString());
    }
    // One commit covers all drawings; a failed Save throws before reaching it.
    QString error;
    if (!batch.Commit(&error))
        throw std::runtime_error(error.toStdString());
}

QStringList Keys()
{
    QStringList keys;
    for (int d = 1; d <= Drawings; ++d)
        keys << QString::number(ComposeSupportKey(4, d));
    return keys;
}

// Both outputs use these same options, which keeps their times comparable.
zapra::sheets::TPartsListOptions Options()
{
    zapra::sheets::TPartsListOptions options;
    options.Prices = true;
    options.PriceUnit = QStringLiteral("EUR");
    options.Rate = 1.1;
    return options;
}

void BM_PartsListTextFile(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        zapra::sheets::TPartsListTextTable table(Options());
        // The scope lasts to the end of the pass, so it spans the reads of all drawings and the
        // saving too.
        const zapra::sheets::TDrawingReadScope reading;
        for (const QString &key : Keys()) {
            zapra::sheets::TSupportListHead head;
            zapra::sheets::LoadDrawingLists(key.toLongLong(), head);
            table.AddDrawingTextRows(key.toLongLong(), head);
        }
        zapra::SaveTextFileLines(dir.filePath(QStringLiteral("bom.txt")), table.Lines(), zapra::TTextEncoding::Utf8);
        // The expected total is 500 × 8 + 1 = 4001 rows, one more than there are parts; a drawing
        // that loads short is reported as an error, not as a fast time.
        if (table.Rows().size() != Drawings * Parts + 1)
            state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_PartsListTextFile)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PartsListWorkbook(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        zapra::excel::TWorkbook workbook;
        const QStringList titles = zapra::sheets::PartsListWorkbookTitles(Options());
        for (int c = 0; c < titles.size(); ++c)
            workbook.SetText(1, c + 1, titles[c]);
        // Counts the part rows written so far. Titles fill row 1, so the first drawing starts at
        // row 2; if it gives 8 rows, the next starts at 8 + 0 + 2 = 10.
        int offset = 0;
        const zapra::sheets::TDrawingReadScope reading;
        for (const QString &key : Keys()) {
            zapra::sheets::TSupportListHead head;
            zapra::sheets::LoadDrawingLists(key.toLongLong(), head);
            const auto rows = zapra::sheets::PartsListWorkbookRows(key.toLongLong(), head, Options());
            for (std::size_t r = 0; r < rows.size(); ++r)
                for (std::size_t c = 0; c < rows[r].size(); ++c)
                    workbook.SetValue(offset + static_cast<int>(r) + 2, static_cast<int>(c) + 1, rows[r][c]);
            offset += static_cast<int>(rows.size());
        }
        workbook.AutoFitColumns();
        // SaveAs returns a text, and anything but an empty one counts as failure.
        if (!workbook.SaveAs(dir.filePath(QStringLiteral("bom.xlsx"))).isEmpty())
            state.SkipWithError("workbook not written");
    }
}
BENCHMARK(BM_PartsListWorkbook)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    // Qt picks its platform while the application object is constructed, so this must come first;
    // a value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');

    return zapra::bench::runBenchmarksOnDataModules({.withModules = StoreDrawings});
}
