// The main of a benchmark program that runs on the data modules: fresh
// databases, the project filled, the modules opened, the benchmarks run.
#pragma once

#include "BenchDatabases.h"
#include "data/DataModules.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <functional>

namespace zapra::bench {

/// What a benchmark program does on the data modules, each step optional.
struct TBenchModulesRun
{
    /// Changes the options of benchDatabaseOptions before the databases are made.
    std::function<void(zapra::data::FirstRunOptions &)> adjustOptions{};
    /// Works on the made databases before the modules open.
    std::function<void(const zapra::db::ConnectionDefs &)> withDatabases{};
    /// Writes the project's rows before the modules open (fillBenchProject).
    std::function<void(zapra::db::Connection &)> fillProject{};
    /// Runs once the modules are open, before the benchmarks: rows stored
    /// through the modules, benchmarks registered.
    std::function<void()> withModules{};
};

/// The rest of a benchmark program's main once its application object
/// exists and the benchmark library has its arguments: fresh databases in a
/// temporary folder, the steps of `run`, the benchmarks run, the modules
/// closed. Returns main's exit code: 1, with the message on stderr, when a
/// step throws.
inline int runBenchmarksOnDataModules(const TBenchModulesRun &run = {})
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    zapra::data::FirstRunOptions options = benchDatabaseOptions(dir.path());
    if (run.adjustOptions)
        run.adjustOptions(options);
    try {
        const zapra::db::ConnectionDefs defs = createBenchDatabases(options);
        if (run.withDatabases)
            run.withDatabases(defs);
        if (run.fillProject)
            fillBenchProject(defs, run.fillProject);
        CreateDataModules(defs, options.loginName);
        if (run.withModules)
            run.withModules();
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

} // namespace zapra::bench
