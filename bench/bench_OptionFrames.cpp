// The option frame of each of the 93 configuration classes, created by name
// in a host offscreen, initialised and asked once for its values (message
// 1227): what a change of the configuration number costs the input form.
// Over the demo catalogue of databases made afresh in a temporary folder.
#include "BenchModulesRun.h"
#include "data/DataModules.h"
#include "data/uFirstRunSetup.h"
#include "input/gui/ufrmConfigOptions.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

/// Host, create, Init and collect, as the input form does on a number change.
void BM_CreateInitCollect(benchmark::State &state, const QString &className)
{
    QWidget host;
    new QVBoxLayout(&host);
    host.show();
    FMIV100 = &host;
    for (auto _ : state) {
        std::unique_ptr<TfrmCustom> frame(CreateConfigurationFrame(className, &host));
        host.layout()->addWidget(frame.get());
        frame->show();
        frame->Init();
        QCoreApplication::processEvents();
        TSettingsDictionary dictionary;
        TFrameMessage message = EditValuesMessage(WM_GET_EDIT_VALUES, dictionary);
        DispatchToControlTree(frame.get(), message);
        benchmark::DoNotOptimize(dictionary.Count());
    }
    FMIV100 = nullptr;
}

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
    for (const QString &name : RegisteredConfigurationFrameClasses()) {
        const std::string benchmarkName = ("BM_CreateInitCollect/" + name).toStdString();
        benchmark::RegisterBenchmark(benchmarkName.c_str(),
                                     [name](benchmark::State &state) { BM_CreateInitCollect(state, name); })
            ->Unit(benchmark::kMillisecond);
    }

    return zapra::bench::runBenchmarksOnDataModules();
}
