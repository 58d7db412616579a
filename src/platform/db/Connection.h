#pragma once

#include "platform/db/ConnectionDefs.h"
#include "platform/db/ConnectionsAhead.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace zapra::db {

/// Sets the server, port, file, login and options of `def` on `db`, as
/// Connection::open opens it.
void applyConnectionDef(QSqlDatabase &db, const ConnectionDef &def);

/// One database connection (Firebird through QIBASE, UTF8, dialect 3).
/// Owns its QSqlDatabase; every statement goes through `exec`, which binds
/// values, traces, and turns every failure into a DbError.
class Connection
{
public:
    /// `name` identifies the connection in traces and in Qt's registry; it
    /// must be unique among the open connections of the process.
    explicit Connection(const QString &name);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    /// Opens the database of `def`; throws DbError with the driver's message.
    /// With `createDatabase` set, a missing embedded file is created first.
    void open(const ConnectionDef &def);
    /// The parameter list of the connection ("name=value" lines) and opening
    /// by it; the list may hold a password, so it is never traced.
    void setParams(const QStringList &params) { m_params = params; }
    QStringList params() const { return m_params; }
    void open();
    /// Opens a second connection to the database `other` is open on, with
    /// the same server, file, user and options (a window's own connection);
    /// takes over a connection of its name opened ahead on that database.
    /// Throws DbError when `other` is not open or the database cannot be
    /// opened.
    void openLike(const Connection &other);
    void close();
    bool isOpen() const;
    /// The description of `table` read when this connection was opened
    /// ahead (its primary key and columns), given once and only while the
    /// connection stays open; nothing otherwise.
    std::optional<TableDescription> takeDescribedAhead(const QString &table);

    QString name() const { return m_name; }
    QString definitionName() const { return m_definition; }
    QSqlDatabase database() const;

    /// Prepares `sql`, binds `params` positionally (to `?` or to named
    /// placeholders in order), executes it and returns the active query.
    /// Note: QtSql's Firebird driver binds a null value to a parameter the
    /// database describes as NOT NULL as 0 or ''; write NULL literally where
    /// that matters (Dataset checks it for its fields). Without a
    /// transaction a statement commits when the returned query is destroyed.
    QSqlQuery exec(const QString &sql, const QVariantList &params = {});
    /// Prepares a statement once for many executions with `execPrepared`.
    QSqlQuery prepare(const QString &sql);
    void execPrepared(QSqlQuery &query, const QVariantList &params);
    /// Runs `sql` with `params` as `exec` does, but within a transaction on a
    /// statement prepared once for the rest of the transaction and kept by
    /// its text, so that a statement run many times in one transaction (a
    /// batch of supports) is prepared only once; the kept statements are
    /// dropped when the transaction ends. Outside a transaction it is `exec`.
    /// A kept statement is given only the values that differ from those of
    /// its last run (same type, same value, same null-ness): a support row
    /// of a batch binds a few hundred, most of them as the support before.
    /// The rows of a SELECT are read by `read` before the statement can run
    /// again. Answers the number of rows the statement changed.
    int execKept(const QString &sql, const QVariantList &params = {},
                 const std::function<void(QSqlQuery &)> &read = {});
    /// Runs `sql` with `params` as `execKept` does, but asks for no row
    /// count: for statements that have none (savepoints), of which the
    /// driver would warn at every run, and for inserts whose count nobody
    /// reads (asking the engine for it is a call of its own per row).
    void runKept(const QString &sql, const QVariantList &params = {});
    /// First column of the first row, or a null QVariant without rows.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    /// Transactions; TransactionGuard is the normal way to use them. A
    /// commit the database refuses throws DbError "Commit failed: ..."; its
    /// transaction is then ended (rolled back) by ending and opening the
    /// connection again, so statements prepared before are void.
    void beginTransaction();
    void commit();
    /// Commits what the transaction wrote so far, as durably as `commit`,
    /// and goes on in the same transaction handle: the statements kept in
    /// it (`execKept`, `runKept`) and those prepared by the caller stay
    /// prepared. The transaction keeps the view of the database it started
    /// with. A refusal throws DbError "Commit failed: ..." as `commit` does,
    /// with everything written since the last commit rolled back and the
    /// transaction ended.
    void commitRetaining();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

private:
    void dropKeptStatements();
    /// After a refused commit: ends the transaction the driver has lost
    /// with the connection, and opens the connection again.
    void endRefusedTransaction();

    QString m_name;
    QString m_definition;
    bool m_inTransaction = false;
    QStringList m_params;
    /// The tables described on the connection opened ahead that this one
    /// took over, until each is asked for or the connection closes.
    TableDescriptions m_describedAhead;
    /// A statement prepared in the current transaction and the values it
    /// was last run with.
    struct KeptStatement
    {
        QSqlQuery query;
        QVariantList bound;
    };
    /// The kept statement of `sql`, prepared at its first use.
    KeptStatement &kept(const QString &sql);
    /// Runs a kept statement, binding the values that changed since its last run.
    void runKeptStatement(KeptStatement &statement, const QVariantList &params);

    /// Statements prepared in the current transaction, by their text.
    std::unordered_map<QString, std::unique_ptr<KeptStatement>> m_kept;
    /// The statements found last, by the very text (its characters' address
    /// and length) their callers pass again and again: a batch's statement
    /// texts are kept strings, and the support row's insert names some 330
    /// columns, which the map above hashes at every look-up.
    struct RecentKept
    {
        QString sql; // holds the characters, so their address names them
        KeptStatement *statement = nullptr;
    };
    std::array<RecentKept, 8> m_recentKept;
    std::size_t m_nextRecent = 0;
};

} // namespace zapra::db
