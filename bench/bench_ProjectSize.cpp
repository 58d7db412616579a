// How the project size weighs on the start and on reading a support: the
// three data modules created and freed, and one support read back by key
// (its row, 24 parts and 10 extra items), on project databases holding 100,
// 10,000 and 50,000 stored supports. The supports are copies of one saved
// through the store, made inside the database. Each run also reports how
// much the process grew while the modules were created.
#include "common/CblTools.h"
#include "common/diafeld.h"
#include "data/BRIDGE.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DataModules.h"
#include "data/KFields.h"
#include "data/KONBTL.h"
#include "data/KONETR.h"
#include "data/uFirstRunSetup.h"
#include "data/uPartBuffer.h"
#include "data/uSupportRecordStore.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr std::int32_t UserNr = 1;
constexpr int Parts = 24;
constexpr int ExtraItems = 10;

QTemporaryDir *Folder = nullptr;
zapra::db::ConnectionDefs BaseDefs;
const QString Login = QStringLiteral("bench");

/// Resident set size of the process in MB.
double ResidentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096.0 / (1024.0 * 1024.0) : 0.0;
}

/// A calculated support with a full parts list and its extra items.
void MakeSupport()
{
    ClearSupportRecord();
    ClearExtraItems();
    LoadUserDefaults();
    ClearPartBuffer();
    MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("BENCH-HANGER-001"));
    KFields.K_A_NR = 101;
    KFields.K_RDM = 219.1;
    for (int i = 1; i <= Parts; ++i) {
        PartList.KB_POS[i] = static_cast<std::int16_t>(i);
        PartList.KB_BTL_8[i] = 29210000 + i;
        PartList.KB_BTL[i] = QString::number(290000 + i);
        PartList.KB_ANZ[i] = 2;
        PartList.KB_GEW[i] = 0.75 * i;
    }
    ExtraItemList.Count = ExtraItems;
    for (int i = 1; i <= ExtraItems; ++i) {
        ExtraItemList.Entry(i).KE_BEZ = QStringLiteral("Extra item %1").arg(i);
        ExtraItemList.Entry(i).KE_GEW = 1.5 * i;
        ExtraItemList.Entry(i).KE_ANZ = 1;
    }
}

/// The columns of a table but ID, as a list for SQL.
QString ColumnsWithoutId(zapra::db::Connection &db, const char *table)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                                         "AND RDB$FIELD_NAME <> 'ID' ORDER BY RDB$FIELD_POSITION"),
                          {QLatin1String(table)});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names.join(QStringLiteral(", "));
}

/// The connection definitions of a project holding `supports` supports
/// (made on first request): support 1 saved through the store, the others
/// copied from it inside the database under the following numbers.
zapra::db::ConnectionDefs ProjectOfSize(int supports)
{
    static std::map<int, zapra::db::ConnectionDefs> made;
    if (made.count(supports))
        return made[supports];
    const QString file = Folder->filePath(QStringLiteral("PRJ-%1.fdb").arg(supports));
    zapra::data::FirstRunOptions options;
    options.dataDir = Folder->path();
    options.loginName = Login;
    zapra::data::createDatabaseFile(zapra::data::DatabaseKind::Project, file, options);
    zapra::db::ConnectionDefs defs = BaseDefs;
    zapra::db::ConnectionDef def = *defs.find(zapra::data::definitionName(zapra::data::DatabaseKind::Project));
    def.database = file;
    defs.set(def);

    CreateDataModules(defs, Login);
    MakeSupport();
    KFields.K_NR = UserNr;
    KFields.K_LFD_NR = 1;
    QString error;
    if (!SaveSupport(TSupportSaveKind::Overwrite, &error))
        throw std::runtime_error(error.toStdString());
    zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    QString support = ColumnsWithoutId(db, "KONSTR10");
    QString part = ColumnsWithoutId(db, "KONBTL10");
    QString extra = ColumnsWithoutId(db, "KONETR10");
    const QString supportCopy = QString(support)
                                    .replace(QStringLiteral("K_LFD_NR"), QStringLiteral(":i"))
                                    .replace(QStringLiteral("K_F_NR_AUS"), QStringLiteral("1000000 + :i"));
    const QString partCopy = QString(part).replace(QStringLiteral("KB_F_NR_AUS"), QStringLiteral("1000000 + :i"));
    const QString extraCopy = QString(extra).replace(QStringLiteral("KE_F_NR_AUS"), QStringLiteral("1000000 + :i"));
    db.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 2; BEGIN WHILE (i <= %1) DO BEGIN "
                           "INSERT INTO KONSTR10 (%2) SELECT %3 FROM KONSTR10 WHERE K_F_NR_AUS = 1000001; "
                           "INSERT INTO KONBTL10 (%4) SELECT %5 FROM KONBTL10 WHERE KB_F_NR_AUS = 1000001; "
                           "INSERT INTO KONETR10 (%6) SELECT %7 FROM KONETR10 WHERE KE_F_NR_AUS = 1000001; "
                           "i = i + 1; END END")
                .arg(supports)
                .arg(support, supportCopy, part, partCopy, extra, extraCopy));
    FreeDataModules();
    made[supports] = defs;
    return defs;
}

void BM_CreateDataModules(benchmark::State &state)
{
    const zapra::db::ConnectionDefs defs = ProjectOfSize(static_cast<int>(state.range(0)));
    const double before = ResidentMb();
    double growth = 0;
    for (auto _ : state) {
        CreateDataModules(defs, Login);
        growth = std::max(growth, ResidentMb() - before);
        FreeDataModules();
    }
    state.counters["grew_MB"] = growth;
}
BENCHMARK(BM_CreateDataModules)->Arg(100)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The project module alone: the part that depends on the project's size.
void BM_CreateProjectModule(benchmark::State &state)
{
    const zapra::db::ConnectionDefs defs = ProjectOfSize(static_cast<int>(state.range(0)));
    const double before = ResidentMb();
    double growth = 0;
    for (auto _ : state) {
        auto *module = new TDM_ZAPRA_PRJDB(defs);
        growth = std::max(growth, ResidentMb() - before);
        delete module;
    }
    state.counters["grew_MB"] = growth;
}
BENCHMARK(BM_CreateProjectModule)->Arg(100)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ReadSupportByKey(benchmark::State &state)
{
    const int supports = static_cast<int>(state.range(0));
    const zapra::db::ConnectionDefs defs = ProjectOfSize(supports);
    CreateDataModules(defs, Login);
    // The newest support: its parts come last in the part table.
    CurrentSupportKeyText = QString::number(ComposeSupportKey(UserNr, supports));
    for (auto _ : state) {
        ReadSupportRecord();
        LoadPartList();
        LoadExtraItems();
        benchmark::DoNotOptimize(KFields.K_RDM);
    }
    if (PartList.Count != Parts || ExtraItemList.Count != ExtraItems)
        state.SkipWithError("the support did not come back whole");
    FreeDataModules();
}
BENCHMARK(BM_ReadSupportByKey)->Arg(100)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    Folder = &dir;
    zapra::data::FirstRunOptions options;
    options.dataDir = dir.path();
    options.catalogueDir = QStringLiteral(ZAPRA_BENCH_CATALOGUE_DIR);
    options.loginName = Login;
    try {
        for (auto kind : {zapra::data::DatabaseKind::System, zapra::data::DatabaseKind::Project,
                          zapra::data::DatabaseKind::Global}) {
            zapra::db::ConnectionDef def;
            def.name = zapra::data::definitionName(kind);
            def.database = dir.filePath(def.name + QStringLiteral(".fdb"));
            zapra::data::createDatabaseFile(kind, def.database, options);
            BaseDefs.set(def);
        }
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        FreeDataModules();
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
