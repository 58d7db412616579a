#include "platform/db/ConnectionsAhead.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace zapra::db {

namespace {

struct Entry
{
    ConnectionAhead ahead;
    /// Written by the thread before `done`.
    TableDescriptions described;
    bool done = false;
    bool opened = false;
    bool taken = false;
};

struct Ahead
{
    std::mutex mutex;
    std::condition_variable doneChanged;
    // Fixed before the thread starts; the thread sets only `done` and
    // `opened`, under the mutex.
    std::vector<Entry> entries;
    std::thread thread;

    ~Ahead()
    {
        if (thread.joinable())
            thread.join();
    }
};

Ahead &ahead()
{
    // Qt's registries of drivers and connections are made first, so that
    // they outlive this state: a program that ends with exit() while the
    // thread runs waits for it here before they go.
    static const bool qtRegistriesFirst = (QSqlDatabase::drivers(), QSqlDatabase::contains(QString()), true);
    Q_UNUSED(qtRegistriesFirst);
    static Ahead state;
    return state;
}

/// The database, login and options an opening uses: two definitions with
/// the same key open the same database the same way.
QStringList openingKey(const ConnectionDef &def)
{
    return {def.clientDatabaseName(),
            def.userName,
            def.password,
            def.characterSet.isEmpty() ? QStringLiteral("UTF8") : def.characterSet,
            def.role};
}

/// Opens `ahead` on this thread, describes its tables in one transaction
/// into `described` and hands the connection to `target`; true when it is
/// open.
bool OpenOne(const ConnectionAhead &ahead, TableDescriptions &described, QThread *target)
{
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), ahead.name);
        applyConnectionDef(db, ahead.definition);
        opened = db.open();
        if (opened && (!ahead.tables.isEmpty() || !ahead.statements.isEmpty()) && db.transaction()) {
            try {
                // The key statement is the same for every table: prepared
                // once (a preparation costs the engine more than a run).
                QSqlQuery keys(db);
                keys.setForwardOnly(true);
                const bool keysPrepared = keys.prepare(Dataset::primaryKeyStatement());
                // So are the columns, read from the catalogue: a statement
                // over a table makes the engine load all of its metadata.
                QSqlQuery catalogue(db);
                catalogue.setForwardOnly(true);
                const bool cataloguePrepared = catalogue.prepare(Dataset::catalogueColumnsStatement());
                QSqlQuery query(db);
                query.setForwardOnly(true);
                for (const QString &table : ahead.tables) {
                    // Kept only when both statements ran: the program
                    // reads it instead of running them again.
                    TableDescription description;
                    bool complete = keysPrepared;
                    if (keysPrepared) {
                        keys.bindValue(0, table);
                        complete = keys.exec();
                        while (complete && keys.next())
                            description.keyFields << keys.value(0).toString();
                    }
                    if (cataloguePrepared) {
                        catalogue.bindValue(0, table);
                        if (catalogue.exec())
                            description.columns = Dataset::catalogueColumns(catalogue, table);
                    }
                    // A table the catalogue does not describe in full (or
                    // not at all) is described by a statement over it.
                    if (description.columns.isEmpty()) {
                        if (query.exec(Dataset::columnsStatement(table)))
                            description.columns = query.record();
                        else
                            complete = false;
                    }
                    if (complete)
                        described.insert(table, std::move(description));
                }
                // A statement that fails to prepare is the program's to report.
                for (const QString &statement : ahead.statements) {
                    QSqlQuery prepared(db);
                    prepared.setForwardOnly(true);
                    prepared.prepare(statement);
                }
            } catch (const std::exception &) { // a table name that is no plain name: left to the program
            }
            db.commit();
        }
        if (QSqlDriver *driver = db.isValid() ? db.driver() : nullptr)
            driver->moveToThread(target);
    }
    return opened;
}

Entry *FindEntry(Ahead &state, const QString &name)
{
    for (Entry &entry : state.entries)
        if (!entry.taken && entry.ahead.name == name)
            return &entry;
    return nullptr;
}

} // namespace

bool openConnectionsAhead(std::vector<ConnectionAhead> connections, std::function<void()> afterwards)
{
    Ahead &state = ahead();
    if (!state.entries.empty())
        return false;
    for (ConnectionAhead &connection : connections) {
        const ConnectionDef &def = connection.definition;
        if (!def.isEmbedded() || !def.embeddedPathProblem().isEmpty() || !QFileInfo(def.effectivePath()).isFile()
            || QSqlDatabase::contains(connection.name))
            continue;
        Entry entry;
        entry.ahead = std::move(connection);
        state.entries.push_back(std::move(entry));
    }
    if (state.entries.empty())
        return false;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"))) {
        state.entries.clear();
        return false;
    }
    QThread *mainThread = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : QThread::currentThread();
    state.thread = std::thread([&state, mainThread, afterwards = std::move(afterwards)] {
        for (Entry &entry : state.entries) {
            const bool opened = OpenOne(entry.ahead, entry.described, mainThread);
            {
                const std::lock_guard lock(state.mutex);
                entry.opened = opened;
                entry.done = true;
                state.doneChanged.notify_all();
            }
            if (entry.ahead.thenOnThisThread)
                entry.ahead.thenOnThisThread();
        }
        if (afterwards)
            afterwards();
    });
    return true;
}

bool waitForConnectionAhead(const QString &name)
{
    Ahead &state = ahead();
    Entry *entry = FindEntry(state, name);
    if (!entry)
        return false;
    std::unique_lock lock(state.mutex);
    state.doneChanged.wait(lock, [entry] { return entry->done; });
    return true;
}

namespace {

/// Takes over `name` when `sameOpening` says the connection opened ahead
/// opens what the caller would; else closes it.
bool TakeConnection(const QString &name, const std::function<bool(const Entry &, const QSqlDatabase &)> &sameOpening,
                    TableDescriptions *described)
{
    Ahead &state = ahead();
    Entry *entry = FindEntry(state, name);
    if (!entry)
        return false;
    waitForConnectionAhead(name);
    entry->taken = true;
    if (entry->opened) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && sameOpening(*entry, db)) {
            if (described)
                *described = std::move(entry->described);
            entry->described.clear();
            return true;
        }
    }
    // Not usable as it is: the caller opens anew (and reports a failure).
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return false;
}

} // namespace

bool takeConnectionAhead(const QString &name, const ConnectionDef &def, TableDescriptions *described)
{
    return TakeConnection(
        name,
        [&def](const Entry &entry, const QSqlDatabase &) { return openingKey(entry.ahead.definition) == openingKey(def); },
        described);
}

bool takeConnectionAheadLike(const QString &name, const QSqlDatabase &like, TableDescriptions *described)
{
    return TakeConnection(
        name,
        [&like](const Entry &, const QSqlDatabase &db) {
            return db.databaseName() == like.databaseName() && db.hostName() == like.hostName()
                   && db.port() == like.port() && db.userName() == like.userName()
                   && db.password() == like.password() && db.connectOptions() == like.connectOptions();
        },
        described);
}

void endConnectionsAhead()
{
    Ahead &state = ahead();
    if (state.thread.joinable())
        state.thread.join();
    for (const Entry &entry : state.entries) {
        if (entry.taken)
            continue;
        {
            QSqlDatabase db = QSqlDatabase::database(entry.ahead.name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(entry.ahead.name);
    }
    state.entries.clear();
}

} // namespace zapra::db
