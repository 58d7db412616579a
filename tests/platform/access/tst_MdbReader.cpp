/*
 * Checks the reading of Access files from two sides: a real file must give the tables, columns and
 * rows that mdbtools prints, and damaged files must end in tables or in a stated reason. The
 * readers return an optional result and fill an error text, and the tests look at the two
 * together. The tables read in the first test also go through the copy into SQLite, so that test
 * follows the data from file to database. The damaged files are all made from the same fixture or
 * from plain bytes in a temporary folder.
 */
#include "platform/access/MdbReader.h"

#include "../excel/PythonCheck.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace zapra::access;
using zapra::test::runProcess;

namespace {

QString fixture()
{
    return zapra::test::sourceDir() + QStringLiteral("/tests/fixtures/mdb/DateTestDatabase.mdb");
}

// Looks for mdb-export alone; the test also runs mdb-tables, which belongs to the same tool set.
bool haveMdbTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty();
}

} // namespace

TEST(MdbReader, ARealAccessFileReadsAsMdbtoolsPrintsIt)
{
    if (!haveMdbTools())
        GTEST_SKIP() << "mdbtools is not installed (scripts/install-deps.sh installs it)";
    // The -1 option prints one name per line, so splitting at line ends keeps names that contain
    // spaces whole.
    const auto listed = runProcess(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), fixture()});
    ASSERT_EQ(listed.exitCode, 0);
    QString error;
    const auto names = MdbTableNames(fixture(), error);
    ASSERT_TRUE(names) << error.toStdString();
    EXPECT_EQ(*names, listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts));

    // mdb-export's CSV, parsed by Python's csv module.
    const auto exported = zapra::test::runPython(
        QStringLiteral("import csv, io, json, subprocess, sys\n"
                       "text = subprocess.run(['mdb-export', sys.argv[1], 'DateTest'], capture_output=True, check=True).stdout.decode()\n"
                       "print(json.dumps(list(csv.reader(io.StringIO(text, newline='')))))\n"),
        {fixture()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const QJsonArray csv = QJsonDocument::fromJson(exported.out.toUtf8()).array();
    // Demands at least one row besides the heading, as the comparison below would otherwise pass
    // without comparing anything.
    ASSERT_GT(csv.size(), 1);

    // The name is given in lower case on purpose: the search ignores case, while the result
    // carries the spelling DateTest from the file.
    const auto tables = ReadMdbTables(fixture(), {QStringLiteral("datetest"), QStringLiteral("NoSuchTable")}, error);
    ASSERT_TRUE(tables) << error.toStdString();
    ASSERT_EQ(tables->size(), 1u); // a missing table is left out
    const TMdbTable &t = tables->front();
    EXPECT_EQ(t.name, QStringLiteral("DateTest"));
    QStringList header;
    for (const auto &v : csv[0].toArray())
        header << v.toString();
    EXPECT_EQ(t.columns, header);
    ASSERT_EQ(static_cast<qsizetype>(t.rows.size()), csv.size() - 1);
    EXPECT_EQ(t.types[0], QMetaType::LongLong);
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const QJsonArray line = csv[static_cast<qsizetype>(r + 1)].toArray();
        EXPECT_EQ(t.rows[r][0].toLongLong(), line[0].toString().toLongLong()) << r;
        EXPECT_EQ(t.rows[r][4].toString(), line[4].toString()) << r;
        EXPECT_EQ(t.rows[r][5].toString(), line[5].toString()) << r;
    }

    // The copy into SQLite keeps the rows and indexes the key.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mdbtest"));
    {
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        // The list pairs a table with its key column. One pair must lead to exactly one index,
        // which is counted in sqlite_master below.
        ASSERT_TRUE(CopyTablesToSqlite(*tables, db, {{QStringLiteral("DateTest"), QStringLiteral("IDCol")}}, error))
            << error.toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*), sum(IDCol) FROM DateTest")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), static_cast<int>(t.rows.size()));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        db.close();
    }
    // Qt wants no query or handle left when a connection is removed. The block above ends the
    // query's life, and this line lets go of the last handle.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("mdbtest"));
}

TEST(MdbReader, NamesWithQuotesAreQuotedSafely)
{
    // A quote inside a name is doubled and the whole is put in quotes, so the name can't end early
    // within a statement.
    EXPECT_EQ(QuoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

TEST(MdbReader, BrokenFilesGiveAReason)
{
    QTemporaryDir dir;
    // Returns the path of the new file. The bytes are flushed when f is destroyed on return,
    // before the reader opens the file.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QFile original(fixture());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    // Four kinds of damage: no file, a single byte, zeros only, and a real beginning that breaks
    // off after 8192 bytes.
    for (const QString &file : {dir.filePath(QStringLiteral("missing.mdb")), write(QStringLiteral("short.mdb"), "x"),
                                write(QStringLiteral("zeros.mdb"), QByteArray(65536, '\0')),
                                write(QStringLiteral("cut.mdb"), bytes.left(8192))}) {
        QString error;
        const auto tables = ReadMdbTables(file, {}, error);
        // A file cut short may still yield something, so a result with tables is accepted if a
        // reason comes with it. Without a result the reason is compulsory.
        EXPECT_TRUE(!tables || tables->empty() || !error.isEmpty()) << file.toStdString();
        if (!tables) {
            EXPECT_FALSE(error.isEmpty()) << file.toStdString();
        }
    }
}

TEST(MdbReader, SeededMutationsEndInTablesOrAReason)
{
    QFile original(fixture());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mutated.mdb"));
    // The fixed seed makes each run damage the same bytes every time, so the run number in a
    // failure message is enough to repeat it.
    std::mt19937 random(1214);
    for (int run = 0; run < 120; ++run) {
        QByteArray mutated = bytes;
        // Damage the pages that matter: the header, the catalogue and the
        // table's own pages lie in the first pages of this small file.
        const int changes = 1 + static_cast<int>(random() % 16);
        // Odd runs may hit the whole file, even runs just its first 65536 bytes. The fixture must
        // be at least that long, or the index would pass its end.
        const unsigned span = run % 2 ? static_cast<unsigned>(mutated.size()) : 16u * 4096u;
        for (int i = 0; i < changes; ++i)
            mutated[static_cast<qsizetype>(random() % span)] = static_cast<char>(random() & 0xff);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(mutated);
        // Closed before reading, so that the reader finds all the bytes on disk.
        out.close();
        QString error;
        const auto tables = ReadMdbTables(file, {}, error);
        // Changed bytes may go unnoticed, so a normal result is fine too. What must not happen is
        // a failure without a reason, or a crash.
        EXPECT_TRUE(tables.has_value() || !error.isEmpty()) << "run " << run;
    }
}
