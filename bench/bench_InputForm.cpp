// The support input form offscreen over fresh demo databases: opening and
// loading it from the K fields, then switching through every demo
// configuration of each stress condition (input frame, option frame,
// picture, dimension fields): what a user waits for on a number change.
#include "BenchModulesRun.h"
#include "data/DataModules.h"
#include "data/store/KFields.h"
#include "data/uFirstRunSetup.h"
#include "input/gui/MIV100.h"
#include "input/gui/ufrmConfigOptions.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

void BM_OpenAndLoadForm(benchmark::State &state)
{
    for (auto _ : state) {
        KFields.K_A_NR = 101;
        auto form = std::make_unique<TFMIV100>();
        form->show();
        form->SetGuiDataFromKfields();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(form->CurrentConfiguration());
    }
}
BENCHMARK(BM_OpenAndLoadForm)->Unit(benchmark::kMillisecond);

/// One switch = one configuration initialised, as after the debounce.
void BM_SwitchConfiguration(benchmark::State &state)
{
    auto form = std::make_unique<TFMIV100>();
    form->show();
    QRadioButton *buttons[] = {form->rbStatic, form->rbCold, form->rbDynamic};
    std::int64_t switches = 0;
    for (auto _ : state) {
        for (QRadioButton *button : buttons) {
            button->click();
            for (const int number : form->FilteredConfigurations()) {
                form->InitializeForm4AbhgNr(number, false, form->InitialInputDataDict());
                QCoreApplication::processEvents();
                ++switches;
            }
        }
    }
    state.counters["switches"] = benchmark::Counter(static_cast<double>(switches), benchmark::Counter::kIsRate |
                                                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_SwitchConfiguration)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterConfigurationFrames();
    return zapra::bench::runBenchmarksOnDataModules();
}
