// Paging in the sheet review: the next drawing read from the project
// database (support row, parts list, extra items, drawing records) and its
// sheet composed on a pane of 1600 x 1000 pixels, drawn by the real
// library. Ten demo drawings stored afresh in a temporary folder; the aim is
// 100 ms a page.
#include "../tests/sheets/DemoSheet.h"
#include "../tests/sheets/DemoSupport.h"
#include "../tests/sheets/SheetsTestSupport.h"
#include "BenchModulesRun.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/db/FirebirdEnvironment.h"
#include "sheets/gui/MIV3V.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int Drawings = 10;

void StoreDrawings()
{
    for (int i = 1; i <= Drawings; ++i) {
        zapra::test::LoadDemoSupport(ZAPRA_BENCH_SUPPORTS_DIR, "spring-hanger",
                                     QCoreApplication::applicationDirPath().toStdU16String());
        zapra::test::FillDemoSheetData(false);
        KFields.K_SCHRIFT_1 = QStringLiteral("Demo Engineering"); // the column holds 20
        zapra::test::FillDemoPartList();
        KFields.K_NR = 4;
        KFields.K_LFD_NR = i;
        KFields.K_F_NR_AUS = ComposeSupportKey(4, i);
        KFields.K_A_NR = 101;
        QString error;
        if (!SaveSupport(TSupportSaveKind::Overwrite, &error))
            throw std::runtime_error(error.toStdString());
    }
}

void BM_ReviewPage(benchmark::State &state)
{
    DrawingWindowNormalMode = true;
    CurrentSupportKeyText.clear();
    TFMIV3V review;
    review.PaintBox1->setFixedSize(1600, 1000);
    review.Selected = 1;
    for (int i = 1; i <= Drawings; ++i)
        review.ClickList.append(QString::number(ComposeSupportKey(4, i)));
    int page = 0;
    for (auto _ : state) {
        CurrentSupportKeyText = review.ClickList[page++ % Drawings];
        review.Reload();
        benchmark::DoNotOptimize(review.PaintBox1->Image().constBits());
    }
    if (review.PaintBox1->ComposeCount() < static_cast<int>(state.iterations()))
        state.SkipWithError("a page was not composed");
}
BENCHMARK(BM_ReviewPage)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');

    return zapra::bench::runBenchmarksOnDataModules({.withModules = StoreDrawings});
}
