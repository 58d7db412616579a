/*
 * Reads the hanger results of one job into the import's cell table, by SQL over a connection that
 * the constructor opens. The constructor opens an SQLite file read-only or copies the needed
 * tables into memory, then puts a time limit on the connection. SetOptions must come next: it lets
 * the user choose a job, takes units and vertical axis into the ImpOpt_ globals and opens the
 * hanger statement. ReadData then fetches that statement's rows and passes them to SetData. The
 * run methods share m_connected, which stops them on an unusable file, and m_limit, which tells a
 * timeout from other failures.
 */
#include "import/excel/CaesarIIImpObj.h"
#include "common/CommonTexts.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "export/DXF_DLL.h"
#include "import/ImportOpt.h"
#include "platform/access/MdbReader.h"
#include "platform/sandbox/LibraryLoader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

#include <atomic>

namespace {

// The job name is JOBNAME without its last three characters, so "PIPE_A1" gives "PIPE", and names
// differing only there become one choice. The other statements must cut the name the same way, or
// the chosen job would match no row.
const char *const kJobNames =
    "select distinct substr(JOBNAME, 1, length(JOBNAME) - 3) AS JOBNAME_SHORT from INPUT_UNITS";
const char *const kUnits =
    "select LENGTH, FORCE from INPUT_UNITS where substr(JOBNAME, 1, length(JOBNAME) - 3) = :JOB_NAME";
const char *const kCoordinateDef =
    "select VERT_J, VERT_K from INPUT_CONTROL where substr(JOBNAME, 1, length(JOBNAME) - 3) = :JOB_NAME";

/// SQLite's function that bounds a statement's work, from the SQLite Qt's
/// driver brought into the process with the first connection.
struct TSqliteProgress
{
    decltype(&::sqlite3_progress_handler) sqlite3_progress_handler = nullptr;
    QString error; ///< why the library cannot be used, empty when it can
};

const TSqliteProgress &sqliteProgress()
{
    // Resolved once, at the first call, and kept for the whole process: a failed load is not tried
    // again.
    static const TSqliteProgress functions = [] {
        TSqliteProgress f;
        zapra::platform::TLoadedLibrary library("libsqlite3.so.0");
        ZAPRA_RESOLVE(library, f, sqlite3_progress_handler);
        f.error = library.Error();
        return f;
    }();
    return functions;
}

bool isSqliteFile(const QString &fileName)
{
    // The signature is 15 characters and a closing zero byte, hence the explicit length 16. A
    // shorter or unreadable file compares unequal and is taken for an Access file.
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

/// The tables the statements read must be plain tables of the file: a view
/// (which may be recursive and never end) or a virtual table runs code of
/// the file's choosing. Empty when they are, else the reason.
QString tablesNotPlain(const QSqlDatabase &db, const QStringList &tables)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE upper(name) = upper(?)")))
        return query.lastError().text();
    for (const QString &table : tables) {
        query.bindValue(0, table);
        if (!query.exec())
            return query.lastError().text();
        if (!query.next())
            continue; // missing: the statements report it
        const QString type = query.value(0).toString();
        // The type alone is not enough, because SQLite lists virtual tables as "table" too; only
        // their SQL text tells them apart. Spaces and case are evened out before the comparison.
        const QString sql = query.value(1).toString().simplified().toUpper();
        if (type != QLatin1String("table") || sql.startsWith(QLatin1String("CREATE VIRTUAL")))
            return QStringLiteral("%1 is not a plain table (%2).").arg(table, type);
    }
    return QString();
}

/// A value as the cell table holds it: numbers as numbers, the rest as text.
QVariant cellValue(const QVariant &value)
{
    // A null becomes an empty text, so the cell table holds no null values from the database.
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        return value.toString();
    }
}

} // namespace

QStringList TCaesarII_ImpObj::TableNames()
{
    // Both ways of opening use this list: it names the tables checked in an SQLite file and those
    // copied from an Access file. A table newly read by a statement must be added here, or the
    // in-memory copy will lack it.
    return {QStringLiteral("INPUT_NODAL_COORDINATES"), QStringLiteral("INPUT_BASIC_ELEMENT_DATA"),
            QStringLiteral("OUTPUT_HANGERS"),          QStringLiteral("INPUT_HANGERS"),
            QStringLiteral("INPUT_UNITS"),             QStringLiteral("INPUT_CONTROL")};
}

QString CaesarIIHangerStatement(int loadDivisor, bool axialLateral)
{
    QStringList lines;
    LoadStringsFromResource(lines, QStringLiteral("SQL_CAESAR_II"));
    QString text = lines.join(QLatin1Char('\n'));
    // The divisor as a real number: the file's database divides in floating
    // point whatever the column's type, SQLite only when one side is real.
    text.replace(QStringLiteral("!LOAD_DIV"), QString::number(loadDivisor) + QStringLiteral(".0"));
    // The new layout has two movement columns and the old one a single column, with !MOVE_Y left
    // blank. The result's width therefore varies, and ReadData takes it from the record.
    text.replace(QStringLiteral("!MOVE_X"),
                 axialLateral ? QStringLiteral("round( OUTPUT_HANGERS.HOR_MOVEMENT_AXIAL,   2) AS HOR_MOVEMENT_AXIAL,")
                              : QStringLiteral("round( OUTPUT_HANGERS.HOR_MOVEMENT, 2) AS HOR_MOVEMENT,"));
    text.replace(QStringLiteral("!MOVE_Y"),
                 axialLateral ? QStringLiteral("round( OUTPUT_HANGERS.HOR_MOVEMENT_LATERAL, 2) AS HOR_MOVEMENT_LATERAL,")
                              : QStringLiteral(" "));
    return text;
}

// Shared by the progress handler, which sets `expired`, and the reader's methods, which start the
// clock and ask for the outcome. SQLite keeps a raw pointer to it, so it must stay at one address
// while the connection is open.
struct TCaesarII_ImpObj::TStatementLimit
{
    QElapsedTimer clock;
    // Stays set until the next startStatement, so that reportTimeLimit can still see it after the
    // statement has failed.
    bool expired = false;

    /// SQLite's progress handler: a non-zero answer interrupts the statement.
    static int check(void *self)
    {
        auto *limit = static_cast<TStatementLimit *>(self);
        // The clock is invalid until the first startStatement, so work done before that is not
        // limited.
        if (limit->clock.isValid() && limit->clock.elapsed() > StatementTimeLimitMs)
            limit->expired = true;
        return limit->expired ? 1 : 0;
    }
};

void TCaesarII_ImpObj::startStatement()
{
    // Without this reset a statement following a timeout would be interrupted at its first check.
    m_limit->expired = false;
    m_limit->clock.start();
}

bool TCaesarII_ImpObj::reportTimeLimit()
{
    // False means the failure had another cause; SetOptions then shows its own message instead.
    if (!m_limit->expired)
        return false;
    MsgErrorOk(QStringLiteral("The Caesar II DB file takes too long to read (more than %1 s); it may be damaged.")
                   .arg(StatementTimeLimitMs / 1000));
    return true;
}

TCaesarII_ImpObj::TCaesarII_ImpObj(const QString &FileName)
    : TImportObject(FileName), m_limit(std::make_unique<TStatementLimit>())
{
    // Qt keeps connections in one process-wide list by name, and adding a name again replaces the
    // earlier connection. The counter gives each reader its own, such as CaesarII_DB_1 and
    // CaesarII_DB_2.
    static std::atomic<int> counter{0};
    FileTypeName = QStringLiteral("Caesar II stress analysis database");
    FieldNameList = LoadDefaultColumnList(ftCaesarII);
    ImportData_ConfNo2Use = ImpOpt_CaesarConfigNo;
    m_connectionName = QStringLiteral("CaesarII_DB_%1").arg(++counter);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    QString reason;
    if (isSqliteFile(FileName)) {
        db.setDatabaseName(FileName);
        // Connect options take effect when the connection opens, so this must precede open().
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_connected = db.open();
        if (!m_connected) {
            reason = db.lastError().text();
        } else if (const QString notPlain = tablesNotPlain(db, TableNames()); !notPlain.isEmpty()) {
            m_connected = false;
            reason = notPlain;
            db.close();
        }
    } else {
        // An in-memory database lives as long as its connection, so this one stays open until the
        // destructor.
        db.setDatabaseName(QStringLiteral(":memory:"));
        const auto tables = zapra::access::ReadMdbTables(FileName, TableNames(), reason);
        if (tables && db.open()) {
            // Pairs of table and join column for the indexes. INPUT_UNITS and INPUT_CONTROL are
            // absent: their statements filter by a computed part of JOBNAME, not by a node.
            const std::vector<std::pair<QString, QString>> keys = {
                {QStringLiteral("OUTPUT_HANGERS"), QStringLiteral("NODE")},
                {QStringLiteral("INPUT_HANGERS"), QStringLiteral("NODE")},
                {QStringLiteral("INPUT_BASIC_ELEMENT_DATA"), QStringLiteral("TO_NODE")},
                {QStringLiteral("INPUT_NODAL_COORDINATES"), QStringLiteral("TO_NODE")},
            };
            m_connected = zapra::access::CopyTablesToSqlite(*tables, db, keys, reason);
        } else if (tables) {
            reason = db.lastError().text();
        }
    }
    // The handler is installed after the tables are copied, so the limit applies to the statements
    // and not to the copying.
    if (m_connected) {
        // Every statement on the connection is bounded in time: without
        // the bound the file is not read.
        const QVariant handle = db.driver()->handle();
        // Checked before the function pointer is used, since it may be null when the library could
        // not be resolved.
        if (!sqliteProgress().error.isEmpty()) {
            m_connected = false;
            reason = sqliteProgress().error;
            db.close();
        } else if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            // The variant holds the sqlite3 pointer itself, so data() is the address of that
            // pointer. SQLite calls the check about every 1000 virtual machine instructions: a
            // smaller number reacts sooner but costs more.
            if (sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.data()))
                sqliteProgress().sqlite3_progress_handler(connection, 1000, &TStatementLimit::check, m_limit.get());
        }
    }
    if (!m_connected)
        MsgErrorOk(QStringLiteral("Caesar II DB file can not be opened !\n") + reason);
}

TCaesarII_ImpObj::~TCaesarII_ImpObj()
{
    // The query must go before its connection is closed and removed.
    Query_ImportData.reset();
    {
        // This handle lives in its own block because Qt requires that no QSqlDatabase object still
        // refers to a connection when removeDatabase is called. The argument `false` keeps the
        // lookup from opening the connection again.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool TCaesarII_ImpObj::GetFormatKnown() const
{
    return !FieldNameList.isEmpty();
}

bool TCaesarII_ImpObj::CheckFile()
{
    // Nothing is left to check here: the constructor has already reported a file it could not
    // open.
    return true;
}

bool TCaesarII_ImpObj::runJobNames(QStringList &jobs)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    startStatement();
    if (!m_connected || !query.exec(QLatin1String(kJobNames)))
        return false;
    while (query.next())
        jobs << query.value(0).toString();
    return true;
}

bool TCaesarII_ImpObj::runUnits(const QString &job, int &loadDivisor)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!m_connected || !query.prepare(QLatin1String(kUnits)))
        return false;
    query.bindValue(QStringLiteral(":JOB_NAME"), job);
    startStatement();
    if (!query.exec())
        return false;
    // A job without a units row is no error: the divisor and the unit setting stay as they were.
    // Only the first row counts.
    if (!query.next())
        return true;
    const QString length = query.value(0).toString().trimmed().toLower();
    const QString force = query.value(1).toString().trimmed().toUpper();
    // The unit setting is global and follows the file; the user is told only when it changes. A
    // length unit other than these leaves it alone.
    if (length == QLatin1String("in.")) {
        if (!ImpOpt_FeetInchInput)
            MsgInfoOk(QStringLiteral("Change import units to unc !"));
        ImpOpt_FeetInchInput = true;
    } else if (length == QLatin1String("mm") || length == QLatin1String("mm.")) {
        if (ImpOpt_FeetInchInput)
            MsgInfoOk(QStringLiteral("Change import units to mm !"));
        // With millimetres and newtons the statement divides loads by 1000, so 12500 becomes 12.5.
        // In other cases the caller's divisor of 1 stands.
        if (force == QLatin1String("N") || force == QLatin1String("N."))
            loadDivisor = 1000;
        ImpOpt_FeetInchInput = false;
    }
    return true;
}

bool TCaesarII_ImpObj::runCoordinateDef(const QString &job)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!m_connected || !query.prepare(QLatin1String(kCoordinateDef)))
        return false;
    query.bindValue(QStringLiteral(":JOB_NAME"), job);
    startStatement();
    if (!query.exec())
        return false;
    if (!query.next())
        return true;
    // VERT_K is tested first and so wins if both columns hold 1. If neither does, the axis setting
    // is left as it was.
    if (query.value(1).toString().trimmed() == QLatin1String("1")) {
        MsgInfoOk(QStringLiteral("Z-up axis is selected!"));
        ImpOpt_ZAxisUp = true;
    } else if (query.value(0).toString().trimmed() == QLatin1String("1")) {
        MsgInfoOk(QStringLiteral("Y-up axis is selected!"));
        ImpOpt_ZAxisUp = false;
    }
    return true;
}

bool TCaesarII_ImpObj::openHangerData(const QString &job, int loadDivisor)
{
    // Kept in a member because ReadData fetches the rows later, after SetOptions has returned.
    Query_ImportData = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
    // Rows already fetched stay reachable, which ReadData needs when it goes back to before the
    // first row. Qt wants this set before the statement is prepared.
    Query_ImportData->setForwardOnly(false);
    if (!m_connected || !Query_ImportData->prepare(CaesarIIHangerStatement(loadDivisor, ImpOpt_CaesarAxialLateral)))
        return false;
    Query_ImportData->bindValue(QStringLiteral(":CONFIG_NO"), ImportData_ConfNo2Use);
    Query_ImportData->bindValue(QStringLiteral(":JOB_NAME"), job);
    // The limit runs on through the reading of the rows (ReadData).
    startStatement();
    return Query_ImportData->exec();
}

bool TCaesarII_ImpObj::SetOptions()
{
    TImportInformation information;
    information.kind = TImportInformation::Kind::CaesarII;
    QStringList jobs;
    // At each failure the timeout is asked about first, so the user sees one message, either the
    // time limit or the failed query.
    if (!runJobNames(jobs)) {
        if (!reportTimeLimit())
            MsgErrorOk(QStringLiteral("SQL - Jobname Query can not be executed !"));
        return false;
    }
    information.choices = jobs;
    information.choice = 0;
    if (!ShowInformation(information, QStringLiteral("CaesarII")))
        return false;
    // When the file has no jobs, choice 0 is not below size 0, and the list is not accessed.
    const QString job = information.choice >= 0 && information.choice < jobs.size() ? jobs[information.choice] : QString();
    ImpOpt_LoadIsCold = false;

    int loadDivisor = 1;
    // The units must be known before openHangerData, which writes the divisor into the statement's
    // text.
    if (!runUnits(job, loadDivisor)) {
        if (!reportTimeLimit())
            MsgErrorOk(QStringLiteral("SQL - UnitInfo Query can not be executed !"));
        return false;
    }
    if (!runCoordinateDef(job)) {
        if (!reportTimeLimit())
            MsgErrorOk(QStringLiteral("SQL - Query_CoordinateDef Query can not be executed !"));
        return false;
    }
    if (!openHangerData(job, loadDivisor)) {
        if (!reportTimeLimit())
            MsgErrorOk(QStringLiteral("SQL - HangerData Query can not be executed !"));
        // Without a query ReadData returns false at once instead of working on a failed statement.
        Query_ImportData.reset();
        return false;
    }
    return true;
}

bool TCaesarII_ImpObj::ReadData()
{
    if (!Query_ImportData || !Query_ImportData->isActive())
        return false;
    const int fields = Query_ImportData->record().count();
    std::vector<TCellRow> table;
    // Goes to before the first row, so that the next() in the loop starts with row one.
    Query_ImportData->seek(-1);
    while (Query_ImportData->next()) {
        // Tested before a row is added: exactly MaxHangerRows rows are accepted, and one more
        // refuses the whole import rather than cutting it short.
        if (static_cast<int>(table.size()) >= MaxHangerRows) {
            MsgErrorOk(QStringLiteral("The Caesar II DB file holds more than %1 hanger rows; it cannot be imported.")
                           .arg(MaxHangerRows));
            return false;
        }
        TCellRow row;
        row.reserve(static_cast<size_t>(fields));
        for (int k = 0; k < fields; ++k)
            row.push_back(cellValue(Query_ImportData->value(k)));
        table.push_back(std::move(row));
    }
    // next() also returns false when the handler interrupts the statement. Without this test a
    // partly read table would pass for a complete one.
    if (reportTimeLimit())
        return false;
    if (table.empty())
        return false;
    if (IImportProgress *progress = ImportProgress()) {
        progress->Begin(QStringLiteral("Reading import data from ") + FileTypeName);
        const int rows = static_cast<int>(table.size());
        // At most a hundred steps, however long the table.
        const int stride = std::max(1, rows / 100);
        for (int i = stride; i <= rows; i += stride)
            progress->Step(LoadResString(commontexts::RowOfRows).arg(i).arg(rows), stride * 100 / rows);
        progress->End();
    }
    SetData(std::move(table), fields);
    return true;
}
