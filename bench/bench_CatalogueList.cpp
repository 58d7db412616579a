// The catalogue window's list of 5,000 parts over fresh demo databases: the
// print preparation (rows read, material and type names, running sums, the
// report split into pages) and the export (every row priced and its price
// stored, the workbook written). The aim is at most 2 s for each.
#include "BenchModulesRun.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DataModules.h"
#include "data/config/uCurrentProject.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "data/uFirstRunSetup.h"
#include "input/gui/MIV8.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/db/Transaction.h"
#include "platform/excel/Workbook.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int ListRows = 5000;

// Empties the whole MIV8 table and fills it again under the current project's id, in one
// transaction. It goes through the project data module, so that module must exist before the call.
void FillList()
{
    zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    zapra::db::TransactionGuard transaction(db);
    db.exec(QStringLiteral("DELETE FROM MIV8"));
    const char *parts[] = {"760090-300", "210091-HD", "431512", "300301", "521200"};
    const char *types[] = {"760", "210", "43", "30", "52"};
    // Part and type share the index i % 5 and so stay paired, while weight and quantity run in
    // cycles of 7 and 4. Row 9 becomes part 521200 of type 52 with weight 3.25, mark H-9 and
    // quantity 2.
    for (int i = 0; i < ListRows; ++i)
        db.exec(QStringLiteral("INSERT INTO MIV8 (ZAEHLER, PRJINF_ID, STA_N6, STA_N8, BREITE, KBEZ, WST, GEW, PRS, UPOS, QTY, "
                               "LAST_BETRIEB, RDM, BLOCKIERUNG, BLOCKLAST, RDM_KZ) VALUES (0, ?, ?, 0, 300, ?, '1', ?, 0, ?, ?, "
                               "12.5, 168.3, 0, 0, ' ')"),
                {ZapraConfig().CurrentProject().GetProjectId(), QString::fromLatin1(parts[i % 5]),
                 QString::fromLatin1(types[i % 5]), 1.25 + i % 7, QStringLiteral("H-%1").arg(i), 1 + i % 4});
    transaction.commit();
}

void BM_PreparePrint(benchmark::State &state)
{
    // The form is made once, outside the timed loop, so the passes measure the report's
    // preparation and not the window's construction.
    auto form = std::make_unique<TFMIV8>();
    PrintSettings.PREISE = true;
    for (auto _ : state) {
        form->PrepareReport();
        benchmark::DoNotOptimize(form->Report().PageCount());
    }
    // Taken after the loop, so it is the page count of the last pass.
    state.counters["pages"] = form->Report().PageCount();
}
BENCHMARK(BM_PreparePrint)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Export(benchmark::State &state)
{
    auto form = std::make_unique<TFMIV8>();
    PrintSettings.PREISE = true;
    // Takes the place of opening the finished workbook: the file is deleted and success reported,
    // so no spreadsheet program starts during the run and no files pile up.
    zapra::excel::SetOpenFileHook([](const QString &file) {
        QFile::remove(file);
        return true;
    });
    for (auto _ : state)
        form->STARTEXCELClick();
    // The hook is global, so it is cleared again once the loop is done.
    zapra::excel::SetOpenFileHook({});
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    // A platform already chosen in the environment is kept. The variable must be set before
    // QApplication is constructed, since the platform plugin is loaded there; with offscreen the
    // form needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // FillList is handed over as a callback because it needs the data modules, which do not exist
    // yet at this point.
    return zapra::bench::runBenchmarksOnDataModules({.withModules = FillList});
}
