/*
 * Checks the CSV parser by itself and then the loader that puts a folder of CSV files into the
 * system database. The parser tests fix how quotes, empty fields and line numbers are treated, and
 * the loader's error messages build on those line numbers. The loader tests write small files into
 * a temporary folder, load them and ask the database what arrived. A failed load must leave the
 * row count as it was.
 */
#include "data/catalogue/uCatalogueLoader.h"
#include "platform/db/DbError.h"
#include "support/FreshDatabases.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using zapra::data::DatabaseKind;
using zapra::data::parseCsv;
using zapra::db::DbError;

TEST(Csv, ParsesQuotesNullsAndLineBreaks)
{
    // The leading byte order mark is not part of the first column name, and both kinds of line end
    // are accepted. The header is record 0, so with three data rows there are four records; the
    // blank line yields none.
    const auto records = parseCsv(QString(QChar(0xFEFF)) + QStringLiteral(
                                      "A,B,C\r\n"
                                      "1,,\"\"\r\n"
                                      "\"x, \"\"quoted\"\"\",\"two\nlines\",3\n"
                                      "\n"
                                      "last,row,end"),
                                  QStringLiteral("T.csv"));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].fields.at(0).toString(), QStringLiteral("1"));
    EXPECT_TRUE(records[1].fields.at(1).isNull());        // unquoted empty: NULL
    EXPECT_FALSE(records[1].fields.at(2).isNull());       // quoted empty: ""
    EXPECT_EQ(records[1].fields.at(2).toString(), QString());
    EXPECT_EQ(records[2].fields.at(0).toString(), QStringLiteral("x, \"quoted\""));
    EXPECT_EQ(records[2].fields.at(1).toString(), QStringLiteral("two\nlines"));
    EXPECT_EQ(records[2].line, 3);
    EXPECT_EQ(records[3].line, 6);
    // The last record has no line break after it and is still returned complete.
    EXPECT_EQ(records[3].fields.size(), 3);
}

TEST(Csv, MalformedRecordsNameTheirLine)
{
    const char *const bad[] = {"A\n\"open", "A\nab\"c", "A\n\"x\"y"};
    for (const char *text : bad) {
        try {
            parseCsv(QString::fromUtf8(text), QStringLiteral("T.csv"));
            ADD_FAILURE() << "accepted " << text;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("T.csv, line 2:"))) << e.what();
        }
    }
}

namespace {

class CatalogueLoader : public zapra::test::FreshDatabases
{
protected:
    // Writes the given texts into one folder and returns its path. Calls within a test share that
    // folder: a file of the same name is replaced, others stay. Each QFile closes at the end of
    // its loop pass, so the contents are on disk before the loader runs.
    QString writeFolder(const QMap<QString, QString> &files)
    {
        const QString dir = folder() + QStringLiteral("/rows");
        QDir().mkpath(dir);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile f(dir + QLatin1Char('/') + it.key());
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(it.value().toUtf8());
        }
        return dir;
    }
};

TEST_F(CatalogueLoader, LoadsEachFileIntoItsTableWithTypedValues)
{
    zapra::db::Connection &sys = connection(DatabaseKind::System);
    const int before = sys.scalar(QStringLiteral("SELECT COUNT(*) FROM TEMDAT")).toInt();
    const QString dir = writeFolder({{QStringLiteral("temdat.csv"), QStringLiteral("T_TEMP,T_KLASSE\n-196.5,1\n20,2\n")},
                                     {QStringLiteral("WST.csv"), QStringLiteral("W_NR,W_BZ\n4711,\"S235JR, galv.\"\n")},
                                     {QStringLiteral("notes.txt"), QStringLiteral("not a table")}});
    // Two TEMDAT rows and one WST row. The lower-case file name still finds its table, and the
    // text file is skipped rather than reported.
    EXPECT_EQ(zapra::data::loadCatalogueRows(sys, dir), 3);
    EXPECT_EQ(sys.scalar(QStringLiteral("SELECT COUNT(*) FROM TEMDAT")).toInt(), before + 2);
    EXPECT_EQ(sys.scalar(QStringLiteral("SELECT T_KLASSE FROM TEMDAT WHERE T_TEMP = -196.5")).toInt(), 1);
    EXPECT_EQ(sys.scalar(QStringLiteral("SELECT W_BZ FROM WST WHERE W_NR = 4711")).toString(), QStringLiteral("S235JR, galv."));
}

TEST_F(CatalogueLoader, BytesAreWrittenInHexadecimal)
{
    zapra::db::Connection &sys = connection(DatabaseKind::System);
    // The prefix hex: marks a binary value, with digits in either case; 16 digits give 8 bytes. An
    // unquoted empty field becomes NULL here too.
    const QString dir = writeFolder({{QStringLiteral("ABHGNR.csv"), QStringLiteral("A_NR,BILD\n398,hex:89504E470d0a1a0a\n399,\n")}});
    EXPECT_EQ(zapra::data::loadCatalogueRows(sys, dir), 2);
    EXPECT_EQ(sys.scalar(QStringLiteral("SELECT BILD FROM ABHGNR WHERE A_NR = 398")).toByteArray(),
              QByteArray::fromHex("89504e470d0a1a0a"));
    EXPECT_TRUE(sys.scalar(QStringLiteral("SELECT BILD FROM ABHGNR WHERE A_NR = 399")).isNull());
    const QString bad = writeFolder({{QStringLiteral("ABHGNR.csv"), QStringLiteral("A_NR,BILD\n397,hex:89zz\n")}});
    EXPECT_THROW(zapra::data::loadCatalogueRows(sys, bad), zapra::db::DbError);
}

TEST_F(CatalogueLoader, ABadValueIsReportedAndNothingIsLoaded)
{
    zapra::db::Connection &sys = connection(DatabaseKind::System);
    const int before = sys.scalar(QStringLiteral("SELECT COUNT(*) FROM TEMDAT")).toInt();
    struct Case
    {
        const char *csv;
        const char *message;
    };
    // The messages are compared as beginnings, so text from the database may follow, as for the
    // duplicate key. An unknown column concerns the whole file and is reported without a line.
    const Case cases[] = {
        {"T_TEMP,T_KLASSE\n-196.5,1\n20,zwei\n", "TEMDAT.csv, line 3: 'zwei' is not a valid value for column T_KLASSE"},
        {"T_TEMP,NO_SUCH\n1,2\n", "TEMDAT.csv: table TEMDAT has no column \"NO_SUCH\""},
        {"T_TEMP,T_KLASSE\n1\n", "TEMDAT.csv, line 2: 1 values for 2 columns"},
        {"T_TEMP,T_KLASSE\n5,1\n5,2\n", "TEMDAT.csv, line 3:"}, // duplicate key
    };
    for (const Case &c : cases) {
        const QString dir = writeFolder({{QStringLiteral("TEMDAT.csv"), QString::fromUtf8(c.csv)}});
        try {
            zapra::data::loadCatalogueRows(sys, dir);
            ADD_FAILURE() << "loaded " << c.csv;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.what();
        }
        EXPECT_EQ(sys.scalar(QStringLiteral("SELECT COUNT(*) FROM TEMDAT")).toInt(), before) << c.csv;
    }
}

} // namespace
