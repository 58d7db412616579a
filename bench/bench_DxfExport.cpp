// DXF drawings of 1,000 stored supports as the DXF run writes them (parts
// list, TEC data file, both views measured and drawn by the real picture
// library, the sheet), "Use Options" on, no dialogs, the reads in one
// transaction as the dialog's run has them. The picture library
// draws a demo support's drawing records (tests/fixtures/supports) for each,
// since the stored rows are made for the benchmark. Counter `ms_per_drawing`;
// the aim is 20 s for all on one core.
#include "BenchModulesRun.h"
#include "DemoDrawings.h"
#include "SupportRecordSet.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DataModules.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "dxflib/ZapraDxf.h"
#include "export/DXF_DLL.h"
#include "export/DxfDrawing.h"
#include "export/DxfSettings.h"
#include "export/ExportWriters.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/db/Transaction.h"
#include "data/store/uTableColumns.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Drawings = 1000;
zapra::tools::SupportRecordSet demo;

std::int32_t DemoEntry(const TUebergabe4 *, TUebergabe3, TUebergabe2 view, const TUebergabe1 *, TDxfCfgRec cfg,
                       const char16_t **entityText, char16_t *message, std::int32_t messageBytes, TDrwRect *bounds)
{
    TUebergabe2 demoView = demo.view;
    demoView.PanX = view.PanX;
    demoView.PanY = view.PanY;
    demoView.SideView = view.SideView;
    demoView.ShowPositions = view.ShowPositions;
    demoView.ShowNutPositions = view.ShowNutPositions;
    demoView.ShowDimensions = view.ShowDimensions;
    return DxfLibraryEntry(&demo.rods, demo.dimensions, demoView, &demo.parts, cfg, entityText, message, messageBytes,
                           bounds);
}

void BM_DxfDrawings(benchmark::State &state, const QString &folder)
{
    InstallDxfDrawingWriter();
    DxfLibraryCall = &DemoEntry;
    ProgramDir = QStringLiteral(ZAPRA_BENCH_GRAPHIC_FOLDER) + QLatin1Char('/');
    for (auto _ : state) {
        // As the dialog's run: the reads in one transaction.
        zapra::db::TransactionGuard reading(zapra::data::ProjectConnection());
        LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG);
        for (int i = 1; i <= Drawings; ++i) {
            CurrentSupportKeyText = QString::number(100LL * 1000000 + i);
            ClearSupportRecord();
            ReadSupportRecord();
            ABHGLesen(KFields.K_A_NR);
            ExportBaseName = folder + QStringLiteral("/H-%1").arg(i);
            ExportWriters().WriteDxfFileSet(TDxfExportOptions{});
        }
    }
    state.counters["drawings"] = Drawings;
    state.counters["ms_per_drawing"] = benchmark::Counter(
        double(Drawings) * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void AddDrawings(zapra::db::Connection &project)
{
    QList<zapra::demo::DemoDrawing> drawings;
    for (int i = 1; i <= Drawings; ++i)
        drawings.append({1, 100, i, QStringLiteral("H-%1").arg(i), QStringLiteral("CD-%1").arg(i),
                         QStringLiteral("C%1").arg(i)});
    zapra::demo::AddDemoDrawings(project, drawings);
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 101"));
}

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    demo = zapra::tools::readSupportRecordSet(ZAPRA_BENCH_SUPPORTS_DIR "/spring-hanger.support");
    zapra::tools::setGraphicFolder(demo, QStringLiteral(ZAPRA_BENCH_GRAPHIC_FOLDER).toStdU16String());

    QTemporaryDir out;
    return zapra::bench::runBenchmarksOnDataModules({.fillProject = AddDrawings, .withModules = [&] {
        benchmark::RegisterBenchmark("BM_DxfDrawings", BM_DxfDrawings, out.path())
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }});
}
