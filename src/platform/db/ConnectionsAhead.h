#pragma once

#include "platform/db/ConnectionDefs.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zapra::db {

/// A database connection to open before the program asks for it: the name
/// its Connection will have, its definition, the tables whose primary keys
/// and columns are read on it at once, and statements the program runs
/// first on it, prepared (not run) so that the engine reads the metadata of
/// just what they use; and work the thread does once this connection is
/// handed over, before it opens the next (what the program needs sooner
/// than the next connection).
struct ConnectionAhead
{
    QString name;
    ConnectionDef definition;
    QStringList tables;
    QStringList statements{};
    std::function<void()> thenOnThisThread{};
};

/// What was read of a table on a connection opened ahead: the columns of
/// its primary key in key order, and its columns as a statement over the
/// table describes them (read from the catalogue: Dataset::catalogueColumns).
struct TableDescription
{
    QStringList keyFields;
    QSqlRecord columns;
};

/// The tables described on one connection opened ahead, by table name.
using TableDescriptions = QHash<QString, TableDescription>;

/// Opens `connections` one after the other on a thread of its own, while the
/// program does other work. An embedded attachment reads the metadata of
/// every table it touches for itself, the first statement on it is the
/// slowest, and a table is described with two statements over the catalogue
/// (its primary key, its columns): the thread runs those of `tables` in one
/// transaction and keeps what they read, which the Connection that takes
/// the connection over gives to its Datasets instead of their running them
/// again.
/// Each connection is then handed to the main thread (a QSqlDatabase may be
/// used only from the thread its driver object belongs to; the driver is
/// moved there) and waits for the Connection of the same name: its `open`
/// takes it over when its definition opens the same database the same way,
/// else it is closed and `open` attaches anew. A failure is not reported:
/// the program's own `open` attaches anew and reports it. Only definitions
/// of embedded database files that exist are opened ahead (nothing is made).
/// Call from the main thread, after FIREBIRD and FIREBIRD_LOCK are set;
/// nothing may change them while the thread runs. A second call before
/// `endConnectionsAhead` does nothing. `afterwards`, when given, runs on the
/// thread once every connection is handed over (the program's other work
/// that should not compete with the openings for the processor or the
/// library loader). True when the thread was started (and so `afterwards`
/// will run); false when nothing is opened ahead.
bool openConnectionsAhead(std::vector<ConnectionAhead> connections, std::function<void()> afterwards = {});

/// Waits until the thread is done with the connection `name`; false when
/// it is not one opened ahead (or was taken over already).
bool waitForConnectionAhead(const QString &name);

/// Takes over the connection `name` opened ahead when it is open on the
/// database of `def` with the same login and options (waiting for it
/// first); false (and nothing of it left) otherwise. The tables described
/// on it go to `described` (when given), once. Called by Connection::open.
bool takeConnectionAhead(const QString &name, const ConnectionDef &def, TableDescriptions *described = nullptr);

/// Takes over the connection `name` opened ahead, as `takeConnectionAhead`
/// does, when it is open on the database of `like` with the same login and
/// options. Called by Connection::openLike.
bool takeConnectionAheadLike(const QString &name, const QSqlDatabase &like, TableDescriptions *described = nullptr);

/// Waits for the thread and closes the connections opened ahead that no
/// Connection took over. Call from the main thread before the program ends.
void endConnectionsAhead();

} // namespace zapra::db
