// Printing many drawings through the PDF switch: one job of 100 demo
// drawing sheets (each drawing read from the project database, its sheet
// composed by the real library on a landscape page) and 100 parts-list
// sheets (one portrait job each). Aims: 15 s and 5 s.
#include "../tests/sheets/DemoSheet.h"
#include "../tests/sheets/DemoSupport.h"
#include "BenchModulesRun.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uSupportRecordStore.h"
#include "forms/LMULSELCT.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/print/Printer.h"
#include "sheets/gui/MIV3.h"
#include "sheets/gui/MIV7.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Stores 100 copies of a demo support under their own keys, then times printing them to PDF
// through the two print windows, driven by their click handlers without a user. The first
// benchmark prints all drawings as one job, the second prints a parts-list sheet for each. Both
// send the output to a temporary folder and count the PDF files there afterwards, so an incomplete
// print ends as an error and not as a good time.
constexpr int Drawings = 100;

void StoreDrawings()
{
    TSupportBatch batch;
    for (int i = 1; i <= Drawings; ++i) {
        // The demo data is loaded anew for each drawing, and the number, key and configuration are
        // set after it, so that they replace what the demo left in the record.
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
        if (!batch.Save(TSupportSaveKind::Overwrite, &error))
            throw std::runtime_error(error.toStdString());
    }
    QString error;
    if (!batch.Commit(&error))
        throw std::runtime_error(error.toStdString());
}

QStringList Keys()
{
    QStringList keys;
    for (int i = 1; i <= Drawings; ++i)
        keys << QString::number(ComposeSupportKey(4, i));
    return keys;
}

// Counts only files directly in the folder, not in subfolders.
int PdfFiles(const QTemporaryDir &dir)
{
    return static_cast<int>(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
}

void BM_DrawingSheetsInOneJob(benchmark::State &state)
{
    QTemporaryDir pdf;
    zapra::print::SetPdfFolder(pdf.path());
    std::unique_ptr<TFMIV3> form(T_TemplateFormSelGrids::CreateForm<TFMIV3>());
    form->PrtSingle->setChecked(false);
    for (auto _ : state) {
        // The two clicks prepare the print list again for each pass; pausing the clock leaves only
        // the printing measured.
        state.PauseTiming();
        form->NachLinks->click();
        form->NachRechts->click();
        state.ResumeTiming();
        form->DruckenClick();
    }
    // One job must leave one file per pass, however many sheets it holds, so the file count alone
    // would not reveal missing drawings; the key count covers that.
    if (form->PrintListKeys().size() != Drawings || PdfFiles(pdf) != static_cast<int>(state.iterations()))
        state.SkipWithError("the job was not printed whole");
    // The print folder is a setting outside this function, while the temporary folder is deleted
    // on return, so its path must not stay behind.
    zapra::print::SetPdfFolder(QString());
}
BENCHMARK(BM_DrawingSheetsInOneJob)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PartsListSheets(benchmark::State &state)
{
    QTemporaryDir pdf;
    zapra::print::SetPdfFolder(pdf.path());
    TFMIV7 window;
    // Stands in for the user's selection by handing over the keys of all stored drawings. It is
    // set before SelectBClick, which runs once, outside the timed loop.
    window.RunSelection = [](TFMIV7 &) { *MultiSelectionKeys = Keys(); };
    window.SelectOnActivate = false;
    window.SelectBClick();
    for (auto _ : state)
        window.PRINTENClick();
    // Here each drawing is a job with its own file: 100 × 1 pass = 100 files.
    if (PdfFiles(pdf) != Drawings * static_cast<int>(state.iterations()))
        state.SkipWithError("sheets missing");
    zapra::print::SetPdfFolder(QString());
}
BENCHMARK(BM_PartsListSheets)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // applicationDirPath needs the application object, so this follows its construction; the path
    // is stored with a closing slash.
    ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');

    return zapra::bench::runBenchmarksOnDataModules({.withModules = StoreDrawings});
}
