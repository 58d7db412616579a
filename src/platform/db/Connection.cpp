/*
 * Runs SQL on a Firebird connection that is looked up by name in Qt's registry at each use, so the
 * object holds the name, not the handle. `open` and `openLike` first try to take over a connection
 * opened ahead, and otherwise configure and open one here. Outside a transaction `execKept` and
 * `runKept` go through `exec`; inside one they reuse statements cached by text. `m_inTransaction`
 * decides between the two and must follow the driver's state, and the cache is emptied wherever a
 * transaction starts or ends. Driver failures reach the caller as DbError, except during clean-up,
 * where they are logged or ignored.
 */
#include "platform/db/Connection.h"

#include "platform/db/ConnectionsAhead.h"
#include "platform/db/DbError.h"
#include "platform/db/FirebirdClient.h"
#include "platform/db/SqlTrace.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>

#include <algorithm>
#include <cstring>

namespace zapra::db {

namespace {

// Puts the driver's text before the database's, unless one is empty or the database text already
// contains the other: driver "Unable to execute" and database "deadlock" give "Unable to execute:
// deadlock".
QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        return driver;
    if (!driver.isEmpty() && !text.contains(driver))
        text = driver + QStringLiteral(": ") + text;
    return text;
}

// Reads the value in place, without the copy or conversion of `QVariant::value`. T must be exactly
// the stored type, so callers compare `typeId` first; any other T would misread the memory.
template <typename T>
const T &held(const QVariant &value)
{
    return *static_cast<const T *>(value.constData());
}

/// Whether a value bound last gives the driver exactly what `next` would:
/// the same type, null-ness and value (a double bit for bit). Types not
/// listed count as changed.
bool SameBinding(const QVariant &bound, const QVariant &next)
{
    const int type = next.typeId();
    if (bound.typeId() != type || bound.isNull() != next.isNull())
        return false;
    switch (type) {
    case QMetaType::UnknownType: return true;
    // Comparing bits tells 0.0 from -0.0, which `==` calls equal, and lets a NaN match an
    // identical NaN, which `==` never does.
    case QMetaType::Double: {
        const double a = held<double>(bound);
        const double b = held<double>(next);
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    case QMetaType::Int: return held<int>(bound) == held<int>(next);
    case QMetaType::LongLong: return held<qlonglong>(bound) == held<qlonglong>(next);
    case QMetaType::Short: return held<short>(bound) == held<short>(next);
    case QMetaType::Bool: return held<bool>(bound) == held<bool>(next);
    // Qt's `==` treats a null string and "" as equal, but the driver may send them differently, so
    // null-ness is compared as well.
    case QMetaType::QString: {
        const QString &a = held<QString>(bound);
        const QString &b = held<QString>(next);
        return a.isNull() == b.isNull() && a == b;
    }
    case QMetaType::QDate: {
        const QDate a = held<QDate>(bound);
        const QDate b = held<QDate>(next);
        return a.isNull() == b.isNull() && a == b;
    }
    default: return false;
    }
}

} // namespace

// Only sets properties, so it has to run before `db.open()`. The server arrives as one text:
// "srv/3051" becomes host "srv" and port 3051, while "srv" alone leaves the port at -1, the
// driver's default. An empty server leaves the host empty, which selects the embedded engine.
void applyConnectionDef(QSqlDatabase &db, const ConnectionDef &def)
{
    const QString server = def.effectiveServer();
    const int slash = server.indexOf(QLatin1Char('/'));
    if (server.isEmpty()) {
        db.setHostName(QString());
        db.setPort(-1);
    } else if (slash > 0) {
        db.setHostName(server.left(slash));
        db.setPort(server.mid(slash + 1).toInt());
    } else {
        db.setHostName(server);
        db.setPort(-1);
    }
    db.setDatabaseName(def.effectivePath());
    db.setUserName(def.userName);
    db.setPassword(def.password);
    // Options are separated by semicolons. An empty character set falls back to UTF8 here too,
    // since a definition may carry the key with no value.
    QString options = QStringLiteral("ISC_DPB_LC_CTYPE=%1")
                          .arg(def.characterSet.isEmpty() ? QStringLiteral("UTF8") : def.characterSet);
    if (!def.role.isEmpty())
        options += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=%1").arg(def.role);
    db.setConnectOptions(options);
}

Connection::Connection(const QString &name) : m_name(name) {}

Connection::~Connection()
{
    // The handle inside `close` has gone out of scope when it returns; `removeDatabase` warns when
    // a handle to the connection is still in use.
    close();
    QSqlDatabase::removeDatabase(m_name);
}

// Checks come first, so a missing driver or an unusable path throws before the present connection
// is touched. The definition name is recorded before the attempt and stays set when opening fails.
void Connection::open(const ConnectionDef &def)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE")))
        throw DbError(QStringLiteral("The Firebird driver (QIBASE) of QtSql is not installed"));
    // The embedded engine would make an empty path or a folder into a
    // database of its own somewhere unexpected.
    if (const QString problem = def.embeddedPathProblem(); !problem.isEmpty())
        throw DbError(problem);
    if (takeConnectionAhead(m_name, def, &m_describedAhead)) {
        SqlTrace::note(m_name, QStringLiteral("connect %1 (%2), opened ahead").arg(def.clientDatabaseName(), def.name));
        m_definition = def.name;
        return;
    }
    close();
    // A name already registered is reused with new settings; adding it again would make Qt replace
    // the old entry with a warning. The `false` keeps the look-up from opening it with the old
    // settings.
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
    applyConnectionDef(db, def);

    // Must come before `db.open()`, which needs an existing file. A file that exists is never
    // created anew, and a definition with a server skips this step.
    if (def.createDatabase && def.isEmbedded() && !QFileInfo::exists(def.effectivePath()))
        createDatabase(def);
    SqlTrace::note(m_name, QStringLiteral("connect %1 (%2)").arg(def.clientDatabaseName(), def.name));
    m_definition = def.name;
    if (!db.open()) {
        const QString message = errorText(db.lastError());
        // The failed connection stays in the registry, so its password is wiped there. The message
        // is taken before that.
        db.setPassword(QString());
        throw DbError(QStringLiteral("Cannot open database \"%1\": %2").arg(def.clientDatabaseName(), message));
    }
}

void Connection::open()
{
    open(ConnectionDef::fromParams(m_params));
}

// Copies the settings from the other connection's Qt handle, not from its parameter list, so it
// also works when that one was opened from a definition. `m_params` is copied as well, so a later
// `open()` without arguments has the same list.
void Connection::openLike(const Connection &other)
{
    if (!other.isOpen())
        throw DbError(QStringLiteral("%1 is not open").arg(other.m_name));
    if (takeConnectionAheadLike(m_name, other.database(), &m_describedAhead)) {
        SqlTrace::note(m_name, QStringLiteral("connect like %1, opened ahead").arg(other.m_name));
        m_definition = other.m_definition;
        m_params = other.m_params;
        return;
    }
    close();
    // `cloneDatabase` registers a new entry under this name, so the old one is removed first. The
    // clone starts closed and is opened below.
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase db = QSqlDatabase::cloneDatabase(other.database(), m_name);
    SqlTrace::note(m_name, QStringLiteral("connect like %1").arg(other.m_name));
    m_definition = other.m_definition;
    m_params = other.m_params;
    if (!db.open()) {
        const QString message = errorText(db.lastError());
        throw DbError(QStringLiteral("Cannot open database \"%1\": %2").arg(db.databaseName(), message));
    }
}

std::optional<TableDescription> Connection::takeDescribedAhead(const QString &table)
{
    const auto found = m_describedAhead.constFind(table);
    if (found == m_describedAhead.cend())
        return std::nullopt;
    // Copied out before the erase, which destroys the element `found` points to. A second call for
    // the same table gets nothing.
    TableDescription description = *found;
    m_describedAhead.erase(found);
    return description;
}

// Can be called repeatedly, and on a name never opened. The registry entry survives with its
// settings; only the destructor and `openLike` remove it.
void Connection::close()
{
    m_describedAhead.clear();
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    // Kept queries belong to this connection and must be gone before it is closed. An open
    // transaction is then rolled back, so work not committed is lost.
    dropKeptStatements();
    if (db.isOpen()) {
        if (m_inTransaction)
            db.rollback();
        m_inTransaction = false;
        SqlTrace::note(m_name, QStringLiteral("disconnect"));
        db.close();
    }
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

// Binds by position, so `params` must follow the order of the placeholders. Forward-only is set
// before the statement runs and spares Qt from caching rows; the caller can then only step ahead
// with `next`.
QSqlQuery Connection::exec(const QString &sql, const QVariantList &params)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database connection %1 is not open").arg(m_name), sql);
    QSqlQuery query(database());
    query.setForwardOnly(true);
    SqlTrace::statement(m_name, sql, params);
    if (!query.prepare(sql))
        throw DbError(errorText(query.lastError()), sql);
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params.at(i));
    if (!query.exec())
        throw DbError(errorText(query.lastError()), sql);
    return query;
}

QSqlQuery Connection::prepare(const QString &sql)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database connection %1 is not open").arg(m_name), sql);
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(errorText(query.lastError()), sql);
    return query;
}

// `query` must come from `prepare` on this connection. The values are all bound at each run,
// unlike in `runKeptStatement`.
void Connection::execPrepared(QSqlQuery &query, const QVariantList &params)
{
    SqlTrace::statement(m_name, query.lastQuery(), params);
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params.at(i));
    if (!query.exec())
        throw DbError(errorText(query.lastError()), query.lastQuery());
}

int Connection::execKept(const QString &sql, const QVariantList &params, const std::function<void(QSqlQuery &)> &read)
{
    if (!m_inTransaction) {
        // The local query lives until after `read` and the row count, because destroying it ends
        // the statement and, without a transaction, commits it.
        QSqlQuery query = exec(sql, params);
        if (read)
            read(query);
        return query.numRowsAffected();
    }
    KeptStatement &statement = kept(sql);
    runKeptStatement(statement, params);
    if (read)
        read(statement.query);
    return statement.query.numRowsAffected();
}

void Connection::runKept(const QString &sql, const QVariantList &params)
{
    if (!m_inTransaction) {
        exec(sql, params);
        return;
    }
    runKeptStatement(kept(sql), params);
}

// Looks first among the recent texts by address and length, then in the map by content. An equal
// text in another buffer misses the first search but still finds the same statement in the map.
// Each entry keeps its QString alive, so its address cannot be reused for another text.
Connection::KeptStatement &Connection::kept(const QString &sql)
{
    // A statement prepared in a transaction is bound to it: it is kept for
    // this transaction only.
    for (const RecentKept &recent : m_recentKept)
        if (recent.statement && recent.sql.constData() == sql.constData() && recent.sql.size() == sql.size())
            return *recent.statement;
    // `operator[]` leaves a null pointer when `prepare` throws, so the next call tries again. The
    // statements are held by pointer, so the raw pointers in `m_recentKept` stay valid when the
    // map grows.
    std::unique_ptr<KeptStatement> &statement = m_kept[sql];
    if (!statement)
        statement = std::make_unique<KeptStatement>(KeptStatement{prepare(sql), {}});
    m_recentKept[m_nextRecent] = RecentKept{sql, statement.get()};
    // Eight slots used as a ring: after slot 7 comes slot 0, overwriting the oldest entry. An
    // overwritten statement remains in the map.
    m_nextRecent = (m_nextRecent + 1) % m_recentKept.size();
    return *statement;
}

void Connection::runKeptStatement(KeptStatement &statement, const QVariantList &params)
{
    // The statement's text is copied out of the query only for a trace.
    if (SqlTrace::isEnabled())
        SqlTrace::statement(m_name, statement.query.lastQuery(), params);
    // The driver keeps the values given last; giving one again costs a
    // placeholder name made and looked up per value.
    QVariantList &bound = statement.bound;
    // Positions past the last list's end have nothing to compare with and are bound. The first run
    // has an empty list, so it binds everything. After (1, "a", 5), a run with (1, "b", 5) binds
    // only position 1.
    const qsizetype known = std::min(bound.size(), params.size());
    for (qsizetype i = 0; i < params.size(); ++i) {
        if (i < known && SameBinding(bound.at(i), params.at(i)))
            continue;
        statement.query.bindValue(static_cast<int>(i), params.at(i));
    }
    bound = params;
    if (!statement.query.exec()) {
        // What the driver holds after a failure is not known: all values
        // are given again at the next run.
        bound.clear();
        throw DbError(errorText(statement.query.lastError()), statement.query.lastQuery());
    }
}

void Connection::dropKeptStatements()
{
    // The recent entries point into `m_kept`, so they are cleared together with it.
    m_recentKept.fill(RecentKept{});
    m_kept.clear();
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = exec(sql, params);
    // `next` returns false both for no rows and for a failed fetch; only the error tells them
    // apart.
    if (!query.next()) {
        if (query.lastError().isValid())
            throw DbError(errorText(query.lastError()), sql);
        return {};
    }
    return query.value(0);
}

void Connection::beginTransaction()
{
    if (m_inTransaction)
        throw DbError(QStringLiteral("A transaction is already active on %1").arg(m_name));
    dropKeptStatements();
    SqlTrace::note(m_name, QStringLiteral("start transaction"));
    QSqlDatabase db = database();
    if (!db.transaction())
        throw DbError(QStringLiteral("Cannot start a transaction: %1").arg(errorText(db.lastError())));
    // Set only once the driver has started the transaction, so a failed start leaves the
    // connection outside one.
    m_inTransaction = true;
}

void Connection::commit()
{
    if (!m_inTransaction)
        throw DbError(QStringLiteral("No active transaction to commit on %1").arg(m_name));
    dropKeptStatements();
    SqlTrace::note(m_name, QStringLiteral("commit"));
    QSqlDatabase db = database();
    if (!db.commit()) {
        // The text is read before `endRefusedTransaction`, which runs further statements and
        // reopens the connection, replacing the last error.
        const QString message = errorText(db.lastError());
        endRefusedTransaction();
        throw DbError(QStringLiteral("Commit failed: %1").arg(message));
    }
    m_inTransaction = false;
}

// On success `m_inTransaction` and the kept statements stay as they are. COMMIT RETAIN is itself a
// kept statement, prepared once per transaction. The error text is built before
// `dropKeptStatements`, which destroys the query `statement` refers to.
void Connection::commitRetaining()
{
    if (!m_inTransaction)
        throw DbError(QStringLiteral("No active transaction to commit on %1").arg(m_name));
    // Qt's driver has no retaining commit of its own; the statement runs
    // through the driver's transaction, whose handle the engine leaves open.
    SqlTrace::note(m_name, QStringLiteral("commit retaining"));
    QSqlQuery &statement = kept(QStringLiteral("COMMIT RETAIN")).query;
    if (statement.exec())
        return;
    // Worded as the driver words a refused commit.
    const QString message =
        errorText(QSqlError(QCoreApplication::translate("QIBaseDriver", "Unable to commit transaction"),
                            statement.lastError().databaseText(), QSqlError::TransactionError));
    // Unlike a refused `commit`, the driver still holds the transaction: it
    // is rolled back through it.
    dropKeptStatements();
    m_inTransaction = false;
    QSqlDatabase db = database();
    if (!db.rollback())
        qWarning("The refused transaction of %s could not be rolled back: %s", qPrintable(m_name),
                 qPrintable(errorText(db.lastError())));
    throw DbError(QStringLiteral("Commit failed: %1").arg(message));
}

// Throws nothing of its own: failures are logged, and `commit` then throws the original refusal.
// If reopening fails the connection stays closed, and `exec` reports it as not open.
void Connection::endRefusedTransaction()
{
    // Qt's driver forgets its transaction when the engine refuses a commit
    // (a trigger at commit, a deferred check), while the engine keeps it
    // open with its locks until the connection ends, and refuses to end a
    // connection that has an open transaction. A second connection of the
    // same login ends this one (the engine rolls its transaction back);
    // then it is opened again.
    m_inTransaction = false;
    try {
        // The id must be asked on this connection, since CURRENT_CONNECTION names the one that
        // runs the query. The second connection then deletes that id's row, and closes when the
        // block ends.
        const QVariant self = scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        Connection ender(m_name + QStringLiteral("_ender"));
        ender.openLike(*this);
        ender.exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {self});
    } catch (const DbError &e) {
        qWarning("The refused transaction of %s stays open until the connection ends: %s", qPrintable(m_name), e.what());
        return;
    }
    SqlTrace::note(m_name, QStringLiteral("reconnect after a refused commit"));
    QSqlDatabase db = database();
    db.close();
    if (!db.open())
        qWarning("%s cannot be opened again after a refused commit: %s", qPrintable(m_name),
                 qPrintable(errorText(db.lastError())));
}

// Does nothing without a transaction, so clean-up code may call it after a commit. The flag is
// cleared first, so the transaction counts as ended even when the driver reports a failure.
void Connection::rollback()
{
    if (!m_inTransaction)
        return;
    dropKeptStatements();
    SqlTrace::note(m_name, QStringLiteral("rollback"));
    m_inTransaction = false;
    QSqlDatabase db = database();
    if (!db.rollback())
        throw DbError(QStringLiteral("Rollback failed: %1").arg(errorText(db.lastError())));
}

} // namespace zapra::db
