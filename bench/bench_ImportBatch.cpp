// The batch generation end to end: an ALIAS file of 1,000 mixed demo
// supports read into the import form, converted, calculated and stored with
// their protocol rows (the form's "Start"), then every stored support read
// back and drawn through the drawing library onto a recording device.
// The databases are made as the program ships them (forced writes on).
// Aim on 2 cores: the whole at most 10 s, better 3 s.
//
// BM_ImportRun's time is the generation alone (the form's "Start"). In the
// same iteration, each timed apart (wall and CPU of the process, the embedded
// engine included):
//   - the same rows read, converted and calculated without storing
//     ("calculate"): the generation less this is its storing part (supports,
//     parts, protocol rows, savepoints, commits, counter, the progress window);
//   - the very rows the generation stored (supports, parts lists, extra
//     items, protocol rows) inserted again the plainest way: statements
//     prepared once, committed after the same number of supports as the
//     generation commits ("raw"). Goals: generation / raw <= 2.0, storing
//     part / raw <= 1.2;
//   - clearing the iteration before, loading the file, reading back and
//     drawing, as counters apart.
//
// BM_CalculateOnly runs the same rows through conversion and calculation
// without storing: the difference to the run is the store (supports, parts,
// protocol rows, commits, counter).
//
//   taskset -c 6,7 bin/bench_ImportBatch --benchmark_filter=ImportRun
//   taskset -c 6,7 bin/bench_ImportBatch --benchmark_filter=ImportRun --benchmark_repetitions=3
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
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/resource.h>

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

/// Wall and CPU time of the process (every thread: the embedded engine
/// works in this process) spent in one step, summed over its runs.
struct TStepTime
{
    double wallMs = 0;
    double cpuMs = 0;
};

double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1e3
           + (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e3;
}

/// Times a step into `total`; `Stop` answers the wall seconds of this run.
class TStepClock
{
public:
    explicit TStepClock(TStepTime &total) : m_total(total), m_cpu(ProcessCpuMs()) { m_wall.start(); }
    double Stop()
    {
        const double wallMs = m_wall.nsecsElapsed() / 1e6;
        m_total.wallMs += wallMs;
        m_total.cpuMs += ProcessCpuMs() - m_cpu;
        return wallMs / 1e3;
    }

private:
    TStepTime &m_total;
    double m_cpu;
    QElapsedTimer m_wall;
};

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

/// The grid's rows read, converted and calculated as the generation does,
/// nothing stored; the number calculated without an error.
int CalculateRows(TFMIV20 &form)
{
    form.BuildColumnTable();
    LoadUserDefaults();
    const TImportRunDefaults defaults{KFields.K_STANCHION_ZHL, KFields.K_AUFLAGER_KZ, KFields.K_ROHRLAGER_KZ};
    int calculated = 0;
    TImportRowConverter converter;
    converter.StartRun();
    InteractiveMessages = false;
    for (int row = 1; row < form.ImportDataGrid->RowCount(); ++row) {
        ClearSupportRecord();
        ClearPartList();
        ClearExtraItems();
        ClearSupportResults();
        LoadUserDefaults();
        ResetImportRowFields(defaults);
        QStringList cells;
        for (int col = 0; col < form.ImportDataGrid->ColCount(); ++col)
            cells << form.ImportDataGrid->Cells(col, row);
        try {
            converter.ConvertImportRow(cells, form.ImportColumnOfField);
            QStringList messages = converter.Messages;
            if (KFields.K_LAST != 0)
                CalculateImportedSupport(messages);
            calculated += KFields.K_FMT_NR == 0 ? 1 : 0;
        } catch (const std::exception &) {
        }
    }
    InteractiveMessages = true;
    return calculated;
}

/// The rows of one table as stored, in the order of their key and ID.
struct TStoredRows
{
    QString insert;
    int keyColumn = -1;
    std::vector<QVariantList> rows;
};

TStoredRows ReadStoredRows(const QString &table, const QStringList &columns, const QString &key)
{
    TStoredRows stored;
    QString marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    const QString list = columns.join(QStringLiteral(", "));
    stored.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, list, marks);
    stored.keyColumn = key.isEmpty() ? -1 : static_cast<int>(columns.indexOf(key));
    QSqlQuery q = zapra::data::ProjectConnection().exec(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(list, table, key.isEmpty() ? QStringLiteral("ID") : key + QStringLiteral(", ID")));
    while (q.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (qsizetype i = 0; i < columns.size(); ++i)
            row << q.value(static_cast<int>(i));
        stored.rows.push_back(std::move(row));
    }
    return stored;
}

/// What the generation stored: the supports with the columns the store
/// writes, their parts lists, extra items and the protocol rows.
struct TGeneratedRows
{
    TStoredRows supports;
    TStoredRows parts;
    TStoredRows extraItems;
    TStoredRows protocol;
};

TGeneratedRows ReadGeneratedRows()
{
    TGeneratedRows g;
    TSupportRow columns;
    WriteSupportRecord(columns); // the column list the store writes
    g.supports = ReadStoredRows(QStringLiteral("KONSTR10"), columns.Columns, QStringLiteral("K_F_NR_AUS"));
    g.parts = ReadStoredRows(QStringLiteral("KONBTL10"),
                             QStringLiteral("KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, KB_BREITE, KB_BREITE_2, "
                                            "KB_ZUS, KB_ZUS_I, KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_HD_KZ")
                                 .split(QStringLiteral(", ")),
                             QStringLiteral("KB_F_NR_AUS"));
    g.extraItems = ReadStoredRows(QStringLiteral("KONETR10"),
                                  QStringLiteral("KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, KE_ZUS, KE_WST")
                                      .split(QStringLiteral(", ")),
                                  QStringLiteral("KE_F_NR_AUS"));
    g.protocol = ReadStoredRows(QStringLiteral("MIV20_ERR"),
                                QStringLiteral("PROT_LFD_NR, PROT_K_NR, PROT_DATUM, PROT_POS_NR, PROT_FMT_NR, PROT_F_TEXT")
                                    .split(QStringLiteral(", ")),
                                QString());
    return g;
}

/// The generated rows inserted again the plainest way: each statement
/// prepared once per transaction, a commit after every `commitEvery`
/// supports (the protocol rows spread over the same transactions).
void InsertRowsRaw(const TGeneratedRows &g, int commitEvery)
{
    zapra::db::Connection &db = zapra::data::ProjectConnection();
    const std::size_t supports = g.supports.rows.size();
    const std::size_t batches = std::max<std::size_t>(1, (supports + commitEvery - 1) / commitEvery);
    std::size_t part = 0;
    std::size_t extra = 0;
    std::size_t protocol = 0;
    for (std::size_t batch = 0; batch < batches; ++batch) {
        db.beginTransaction();
        QSqlQuery support = db.prepare(g.supports.insert);
        QSqlQuery parts = db.prepare(g.parts.insert);
        QSqlQuery extras = db.prepare(g.extraItems.insert);
        QSqlQuery protocols = db.prepare(g.protocol.insert);
        const std::size_t end = std::min(supports, (batch + 1) * static_cast<std::size_t>(commitEvery));
        for (std::size_t s = batch * static_cast<std::size_t>(commitEvery); s < end; ++s) {
            const QVariantList &row = g.supports.rows[s];
            db.execPrepared(support, row);
            const QVariant key = row.at(g.supports.keyColumn);
            for (; part < g.parts.rows.size() && g.parts.rows[part].at(0) == key; ++part)
                db.execPrepared(parts, g.parts.rows[part]);
            for (; extra < g.extraItems.rows.size() && g.extraItems.rows[extra].at(0) == key; ++extra)
                db.execPrepared(extras, g.extraItems.rows[extra]);
        }
        const std::size_t protocolEnd = g.protocol.rows.size() * (batch + 1) / batches;
        for (; protocol < protocolEnd; ++protocol)
            db.execPrepared(protocols, g.protocol.rows[protocol]);
        support = QSqlQuery();
        parts = QSqlQuery();
        extras = QSqlQuery();
        protocols = QSqlQuery();
        db.commit();
    }
}

/// Empties the tables a run writes, the same way before each timed side:
/// the rows deleted, then every table read through once. The engine
/// (SuperClassic) collects a deleted row's versions and index entries only
/// when a later statement reads it, so without the read the next side would
/// pay for the last side's rows: the raw inserts find the very keys just
/// deleted in the unique index, the generation's mark look-ups the marks.
void ClearGeneratedRows()
{
    zapra::db::Connection &db = zapra::data::ProjectConnection();
    db.exec(QStringLiteral("DELETE FROM KONSTR10")); // parts and extra items go with their support
    db.exec(QStringLiteral("DELETE FROM MIV20_ERR"));
    for (const char *table : {"KONSTR10", "KONBTL10", "KONETR10", "MIV20_ERR"})
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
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
    double clearMs = 0, loadMs = 0, drawMs = 0;
    TStepTime calculate, generate, raw;
    int stored = 0, drawn = 0, protocolRows = 0, partRows = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The supports and protocol of the iteration before: not timed.
        ClearGeneratedRows();
        clearMs += clock.nsecsElapsed() / 1e6;
        clock.restart();
        std::unique_ptr<TFMIV20> form = LoadedForm();
        loadMs += clock.nsecsElapsed() / 1e6;
        {
            TStepClock step(calculate);
            benchmark::DoNotOptimize(CalculateRows(*form));
            step.Stop();
        }
        presenter.Clear();
        // ZAPRA_BENCH_TRACE=<file>: the statements of the generation, to see
        // which run per support.
        const QString trace = qEnvironmentVariable("ZAPRA_BENCH_TRACE");
        if (!trace.isEmpty())
            zapra::db::SqlTrace::enableToFile(trace);
        TStepClock generation(generate);
        form->RunGeneration();
        // The iteration's time is the generation alone (the form's Start).
        state.SetIterationTime(generation.Stop());
        zapra::db::SqlTrace::disable();
        // The same rows inserted again, the plainest way.
        const TGeneratedRows rows = ReadGeneratedRows();
        ClearGeneratedRows();
        {
            TStepClock step(raw);
            InsertRowsRaw(rows, TFMIV20::GenerationCommitEvery);
            step.Stop();
        }
        protocolRows = static_cast<int>(rows.protocol.rows.size());
        partRows = static_cast<int>(rows.parts.rows.size());
        clock.restart();
        drawn = DrawStoredSupports();
        drawMs += clock.nsecsElapsed() / 1e6;
        stored = zapra::data::ProjectConnection().scalar(QStringLiteral("SELECT COUNT(*) FROM KONSTR10")).toInt();
    }
    SetImportDialogs(previous);
    const double n = static_cast<double>(state.iterations());
    // The last iteration's supports (each iteration stores the same rows).
    state.counters["stored"] = stored;
    state.counters["protocol_rows"] = protocolRows;
    state.counters["part_rows"] = partRows;
    state.counters["drawn"] = drawn;
    const auto perSupport = [&](double ms) { return ms / n / Rows; };
    state.counters["generate_ms_per_support"] = perSupport(generate.wallMs);
    state.counters["generate_cpu_ms_per_support"] = perSupport(generate.cpuMs);
    state.counters["calculate_ms_per_support"] = perSupport(calculate.wallMs);
    state.counters["calculate_cpu_ms_per_support"] = perSupport(calculate.cpuMs);
    state.counters["raw_ms_per_support"] = perSupport(raw.wallMs);
    state.counters["raw_cpu_ms_per_support"] = perSupport(raw.cpuMs);
    // The goals: the whole generation and its storing part against the raw
    // inserts of the same rows, measured in this run.
    state.counters["batch_vs_raw"] = raw.wallMs > 0 ? generate.wallMs / raw.wallMs : 0;
    state.counters["batch_vs_raw_cpu"] = raw.cpuMs > 0 ? generate.cpuMs / raw.cpuMs : 0;
    state.counters["store_vs_raw"] = raw.wallMs > 0 ? (generate.wallMs - calculate.wallMs) / raw.wallMs : 0;
    state.counters["store_vs_raw_cpu"] = raw.cpuMs > 0 ? (generate.cpuMs - calculate.cpuMs) / raw.cpuMs : 0;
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
    int calculated = 0;
    for (auto _ : state)
        calculated += CalculateRows(*form);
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
