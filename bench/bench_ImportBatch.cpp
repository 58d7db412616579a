// The batch generation end to end: an ALIAS file of 1,000 mixed demo
// supports read into the import form, converted, calculated and stored with
// their protocol rows (the form's "Start"), then every stored support read
// back and drawn through the drawing library onto a recording device.
// The databases are made as the program ships them (forced writes on).
// Aim on 2 cores: the whole at most 10 s, better 3 s.
//
// BM_ImportRun's time is the generation alone (the form's "Start"): clearing
// the iteration before, loading the file and reading back and drawing are
// reported apart as counters, each run (repetition) on its own.
//
// BM_CalculateOnly runs the same rows through conversion and calculation
// without storing: the difference to the run is the store (supports, parts,
// protocol rows, commits, counter).
//
//   taskset -c 0,1 bin/bench_ImportBatch
//   taskset -c 0,1 bin/bench_ImportBatch --benchmark_repetitions=3
//   ZAPRA_BENCH_TRACE=/tmp/statements.log bin/bench_ImportBatch --benchmark_filter=ImportRun

#include "BenchDatabases.h"

#include "../tests/import/ImportDemoRows.h"
#include "calc/uCalcState.h"
#include "common/TextFiles.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uSupportRecordStore.h"
#include "data/store/uTableColumns.h"
#include "draw/Draw.h"
#include "import/ImportBatchChecks.h"
#include "import/ImportObject.h"
#include "import/ImportOpt.h"
#include "import/ImportRowConversion.h"
#include "import/gui/MIV20.h"
#include "platform/db/Connection.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/db/SqlTrace.h"
#include "platform/db/Transaction.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Rows = 1000;

class AcceptDialogs : public IImportDialogs
{
public:
    bool ShowInformation(TImportInformation &information) override
    {
        information.firstRow = true; // the first line names the columns
        return true;
    }
};

QString AliasFile;
zapra::db::ConnectionDefs Defs;
DLLFunction2_t DrawEntry = nullptr;

std::unique_ptr<TFMIV20> LoadedForm()
{
    auto form = std::make_unique<TFMIV20>();
    form->OptionsChecked = true;
    form->ShowProtocolAfterRun = false;
    form->ImportData->OpenDialogImportFile = [](QString &name, int &index) {
        name = AliasFile;
        index = 1;
        return true;
    };
    form->ImportDataBtnClick();
    return form;
}

double ReadBackMs = 0;
double DrawOnlyMs = 0;

/// Reads every support of the project back and draws it; the number drawn
/// without an error.
int DrawStoredSupports()
{
    QSqlQuery keys = zapra::data::ProjectConnection().exec(QStringLiteral("SELECT K_F_NR_AUS FROM KONSTR10 WHERE K_FMT_NR = 0"));
    std::vector<QString> all;
    while (keys.next())
        all.push_back(keys.value(0).toString());
    int drawn = 0;
    std::vector<char16_t> message(2048, u'\0');
    // One read transaction for all: read outside a transaction, every
    // statement commits on its own, and on forced writes each commit waits
    // for the disk (about 27 ms a support here).
    zapra::db::TransactionGuard reading(zapra::data::ProjectConnection());
    QElapsedTimer clock;
    for (const QString &key : all) {
        clock.start();
        CurrentSupportKeyText = key;
        ClearSupportRecord();
        ReadSupportRecord();
        LoadPartList();
        FillUebergabeRecords();
        Uebergabe2.Window = {20.0F, 20.0F, 620.0F, 820.0F};
        ReadBackMs += clock.nsecsElapsed() / 1e6;
        clock.restart();
        zapra::gdi::RecordingDeviceContext dc;
        const bool ok = DrawEntry(&dc, &Uebergabe4, Uebergabe3, Uebergabe2, &Uebergabe1, nullptr, message.data(),
                      static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr)
                        == 0;
        DrawOnlyMs += clock.nsecsElapsed() / 1e6;
        drawn += ok ? 1 : 0;
    }
    reading.commit();
    return drawn;
}

void BM_ImportRun(benchmark::State &state)
{
    TScriptedMessagePresenter presenter;
    TScopedMessagePresenter scope{&presenter};
    AcceptDialogs dialogs;
    IImportDialogs *previous = SetImportDialogs(&dialogs);
    // Per run (each repetition is one): nothing carried over from the last.
    ReadBackMs = 0;
    DrawOnlyMs = 0;
    double clearMs = 0, loadMs = 0, generateMs = 0, drawMs = 0;
    int stored = 0, drawn = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The supports and protocol of the iteration before: not timed.
        zapra::data::ProjectConnection().exec(QStringLiteral("DELETE FROM KONSTR10"));
        zapra::data::ProjectConnection().exec(QStringLiteral("DELETE FROM MIV20_ERR"));
        clearMs += clock.nsecsElapsed() / 1e6;
        clock.restart();
        std::unique_ptr<TFMIV20> form = LoadedForm();
        loadMs += clock.nsecsElapsed() / 1e6;
        presenter.Clear();
        // ZAPRA_BENCH_TRACE=<file>: the statements of the generation, to see
        // which run per support.
        const QString trace = qEnvironmentVariable("ZAPRA_BENCH_TRACE");
        if (!trace.isEmpty())
            zapra::db::SqlTrace::enableToFile(trace);
        clock.restart();
        form->RunGeneration();
        const double generation = clock.nsecsElapsed() / 1e9;
        zapra::db::SqlTrace::disable();
        generateMs += generation * 1000.0;
        // The iteration's time is the generation alone (the form's Start).
        state.SetIterationTime(generation);
        clock.restart();
        drawn = DrawStoredSupports();
        drawMs += clock.nsecsElapsed() / 1e6;
        stored = zapra::data::ProjectConnection().scalar(QStringLiteral("SELECT COUNT(*) FROM KONSTR10")).toInt();
    }
    SetImportDialogs(previous);
    const double n = static_cast<double>(state.iterations());
    // The last iteration's supports (each iteration stores the same rows).
    state.counters["stored"] = stored;
    state.counters["drawn"] = drawn;
    state.counters["generate_ms_per_support"] = generateMs / n / Rows;
    // Outside the timed generation, per iteration or per support drawn.
    state.counters["clear_ms"] = clearMs / n;
    state.counters["load_ms"] = loadMs / n;
    state.counters["readback_and_draw_ms"] = drawMs / n;
    state.counters["readback_ms_per_support"] = drawn > 0 ? ReadBackMs / n / drawn : 0;
    state.counters["draw_ms_per_support"] = drawn > 0 ? DrawOnlyMs / n / drawn : 0;
}
BENCHMARK(BM_ImportRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_CalculateOnly(benchmark::State &state)
{
    TScriptedMessagePresenter presenter;
    TScopedMessagePresenter scope{&presenter};
    AcceptDialogs dialogs;
    IImportDialogs *previous = SetImportDialogs(&dialogs);
    std::unique_ptr<TFMIV20> form = LoadedForm();
    form->BuildColumnTable();
    LoadUserDefaults();
    const TImportRunDefaults defaults{KFields.K_STANCHION_ZHL, KFields.K_AUFLAGER_KZ, KFields.K_ROHRLAGER_KZ};
    int calculated = 0;
    for (auto _ : state) {
        TImportRowConverter converter;
        converter.StartRun();
        InteractiveMessages = false;
        for (int row = 1; row < form->ImportDataGrid->RowCount(); ++row) {
            ClearSupportRecord();
            ClearPartList();
            ClearExtraItems();
            ClearSupportResults();
            LoadUserDefaults();
            ResetImportRowFields(defaults);
            QStringList cells;
            for (int col = 0; col < form->ImportDataGrid->ColCount(); ++col)
                cells << form->ImportDataGrid->Cells(col, row);
            try {
                converter.ConvertImportRow(cells, form->ImportColumnOfField);
                QStringList messages = converter.Messages;
                if (KFields.K_LAST != 0)
                    CalculateImportedSupport(messages);
                calculated += KFields.K_FMT_NR == 0 ? 1 : 0;
            } catch (const std::exception &) {
            }
        }
        InteractiveMessages = true;
    }
    SetImportDialogs(previous);
    state.counters["calculated"] = calculated / static_cast<double>(state.iterations());
    state.counters["ms_per_row"] = benchmark::Counter(Rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CalculateOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    void *library = dlopen(ZAPRA_BENCH_DRAW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library)
        DrawEntry = reinterpret_cast<DLLFunction2_t>(dlsym(library, "DLLFunction2"));
    if (!DrawEntry) {
        std::fprintf(stderr, "no drawing library: %s\n", dlerror());
        return 1;
    }
    ProgramDir = QStringLiteral(ZAPRA_BENCH_GRAPHIC_DIR) + QLatin1Char('/');
    try {
        // The databases as a first start makes them (scripts, first rows,
        // the update scripts), forced writes on.
        zapra::data::FirstRunOptions options = zapra::bench::benchDatabaseOptions(dir.path());
        options.connectionDefsFile = dir.filePath(QStringLiteral("connectiondefs.ini"));
        options.updatesDir = QStringLiteral(ZAPRA_BENCH_UPDATES_DIR);
        zapra::data::ensureDatabases(options);
        QString error;
        if (!Defs.load(options.connectionDefsFile, &error))
            throw std::runtime_error(error.toStdString());
        CreateDataModules(Defs, options.loginName);
        AliasFile = dir.filePath(QStringLiteral("plant.txt"));
        zapra::SaveTextFileLines(AliasFile, zapra::test::ImportDemoLines(Rows), zapra::TTextEncoding::Windows1252);
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        FreeDataModules();
        return 1;
    }
    FreeDataModules();
    benchmark::Shutdown();
    return 0;
}
