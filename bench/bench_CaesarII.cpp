// The Caesar II reader's query stage on a result database of 10,000
// generated hangers: job list, units, axis, the four-table hanger statement
// and the reading of its rows.
#include "common/ZA_MsgDlgBoxs.h"
#include "import/ImportOpt.h"
#include "import/excel/CaesarIIImpObj.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// BM_CaesarIIQueryStage compares the reader's row count with this number, so it fixes both the
// size of the database and the expected result.
constexpr int Hangers = 10000;

// The database is built on the first call, inside the initializer of a static, and later calls
// return the same path. The folder is static as well and is declared first, because the
// initializer uses it and the file must stay on disk until the program ends.
QString resultDatabase()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString name = dir.filePath(QStringLiteral("result.db"));
        {
            // The connection and its query live in a block of their own: Qt wants every object
            // that uses a connection gone before removeDatabase is called for its name.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_make"));
            db.setDatabaseName(name);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("CREATE TABLE INPUT_UNITS (JOBNAME TEXT, LENGTH TEXT, FORCE TEXT)"));
            q.exec(QStringLiteral("CREATE TABLE INPUT_CONTROL (JOBNAME TEXT, VERT_J INTEGER, VERT_K INTEGER)"));
            q.exec(QStringLiteral("CREATE TABLE OUTPUT_HANGERS (JOBNAME TEXT, NODE REAL, HOT_LOAD REAL, HOR_MOVEMENT REAL, "
                                  "HOR_MOVEMENT_AXIAL REAL, HOR_MOVEMENT_LATERAL REAL, VERT_MOVEMENT REAL, SIZE TEXT, NUMREQ REAL)"));
            q.exec(QStringLiteral("CREATE TABLE INPUT_HANGERS (JOBNAME TEXT, NODE REAL, AVAIL_SPACE REAL, LOAD_VAR REAL, MAX_TRAVEL REAL)"));
            q.exec(QStringLiteral("CREATE TABLE INPUT_NODAL_COORDINATES (JOBNAME TEXT, TO_NODE REAL, TO_NODE_X REAL, "
                                  "TO_NODE_Y REAL, TO_NODE_Z REAL)"));
            q.exec(QStringLiteral("CREATE TABLE INPUT_BASIC_ELEMENT_DATA (JOBNAME TEXT, TO_NODE REAL, TO_NODE_NAME TEXT, "
                                  "DELTA_X REAL, DELTA_Y REAL, DELTA_Z REAL, TEMP_EXP_C1 REAL, TEMP_EXP_C2 REAL, TEMP_EXP_C3 REAL, "
                                  "TEMP_EXP_C4 REAL, TEMP_EXP_C5 REAL, TEMP_EXP_C6 REAL, TEMP_EXP_C7 REAL, TEMP_EXP_C8 REAL, "
                                  "TEMP_EXP_C9 REAL, DIAMETER REAL, INSUL_THICK REAL)"));
            // The job name here is the same as in the hanger rows below, so that units, axis and
            // hangers belong to one job.
            q.exec(QStringLiteral("INSERT INTO INPUT_UNITS VALUES ('PLANT._A', 'mm', 'N')"));
            q.exec(QStringLiteral("INSERT INTO INPUT_CONTROL VALUES ('PLANT._A', 0, 1)"));
            // One transaction around all 40,000 inserts; outside it SQLite would commit every
            // statement separately, which makes the fill far slower.
            db.transaction();
            for (int i = 1; i <= Hangers; ++i) {
                // The node number ties a hanger's rows in the four tables together. Hanger 1 gets
                // node 10, load 1001 and X coordinate 1, the last hanger node 100000 and load
                // 11000.
                const QString node = QString::number(i * 10);
                q.exec(QStringLiteral("INSERT INTO OUTPUT_HANGERS VALUES ('PLANT._A', %1, %2, 1.5, 2.5, 3.5, -4.5, ' VS ', 1)")
                           .arg(node).arg(1000 + i));
                q.exec(QStringLiteral("INSERT INTO INPUT_HANGERS VALUES ('PLANT._A', %1, 300, 25, 50)").arg(node));
                q.exec(QStringLiteral("INSERT INTO INPUT_NODAL_COORDINATES VALUES ('PLANT._A', %1, %2, 0, 3000)").arg(node).arg(i));
                // arg() replaces both places marked %1, so node 10 is also given the name H-10.
                q.exec(QStringLiteral("INSERT INTO INPUT_BASIC_ELEMENT_DATA VALUES ('PLANT._A', %1, 'H-%1', 100, 0, 0, "
                                      "1, 2, 3, 4, 5, 6, 7, 8, 9, 168.3, 50)").arg(node));
            }
            db.commit();
            // The indexes on the node columns are made after the fill, so the inserts need not
            // maintain them and the joins over the node can still use them.
            for (const char *index : {"CREATE INDEX A ON OUTPUT_HANGERS (NODE)", "CREATE INDEX B ON INPUT_HANGERS (NODE)",
                                      "CREATE INDEX C ON INPUT_NODAL_COORDINATES (TO_NODE)",
                                      "CREATE INDEX D ON INPUT_BASIC_ELEMENT_DATA (TO_NODE)"})
                q.exec(QLatin1String(index));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_make"));
        return name;
    }();
    return file;
}

void BM_CaesarIIQueryStage(benchmark::State &state)
{
    const QString file = resultDatabase();
    // The axis note goes to a recorder, not to the console.
    TScriptedMessagePresenter presenter;
    // From here to the end of the function messages go to the recorder, so it must be declared
    // before this scope and outlive it.
    TScopedMessagePresenter scope(&presenter);
    for (auto _ : state) {
        presenter.Clear();
        ImpOpt_CaesarAxialLateral = true;
        // A new reader for each pass, so that no pass can profit from rows an earlier one has
        // read; its construction is part of the measured time.
        TCaesarII_ImpObj reader(file);
        // The options are set before the data is read, and a failure in either ends the run with
        // an error. The row count is checked too: a read that finds too few hangers would
        // otherwise show up as a very good time.
        if (!reader.SetOptions() || !reader.ReadData() || reader.Rows() != Hangers) {
            state.SkipWithError("the hangers were not read");
            return;
        }
        benchmark::DoNotOptimize(reader.Rows());
    }
    state.counters["hangers"] = Hangers;
}

// CPU time is taken for the whole process, including other threads, while wall-clock time decides
// how many iterations are run.
BENCHMARK(BM_CaesarIIQueryStage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
