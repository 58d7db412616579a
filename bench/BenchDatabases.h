// The system, project and global databases a benchmark runs on: made afresh
// in one folder from the shipped catalogue, under the login "bench".
#pragma once

#include "data/uFirstRunSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"

#include <QDir>
#include <QString>

#include <functional>

namespace zapra::bench {

/// The options for databases made in `folder` from the catalogue rows the
/// benchmark was built with.
inline zapra::data::FirstRunOptions benchDatabaseOptions(const QString &folder)
{
    zapra::data::FirstRunOptions options;
    options.dataDir = folder;
    options.catalogueDir = QStringLiteral(ZAPRA_BENCH_CATALOGUE_DIR);
    options.loginName = QStringLiteral("bench");
    return options;
}

/// Creates the three database files in `options.dataDir` and returns their
/// definitions (local files, no server). Throws what the creation throws.
inline zapra::db::ConnectionDefs createBenchDatabases(const zapra::data::FirstRunOptions &options)
{
    zapra::db::ConnectionDefs defs;
    const QDir folder(options.dataDir);
    for (auto kind : {zapra::data::DatabaseKind::System, zapra::data::DatabaseKind::Project,
                      zapra::data::DatabaseKind::Global}) {
        zapra::db::ConnectionDef def;
        def.name = zapra::data::definitionName(kind);
        def.database = folder.filePath(def.name + QStringLiteral(".fdb"));
        zapra::data::createDatabaseFile(kind, def.database, options);
        defs.set(def);
    }
    return defs;
}

/// Fills the project database of `defs` through a connection of its own,
/// closed again before the data modules open it.
inline void fillBenchProject(const zapra::db::ConnectionDefs &defs,
                             const std::function<void(zapra::db::Connection &)> &fill)
{
    zapra::db::Connection project(QStringLiteral("bench-fill"));
    project.open(*defs.find(zapra::data::definitionName(zapra::data::DatabaseKind::Project)));
    fill(project);
    project.close();
}

} // namespace zapra::bench
