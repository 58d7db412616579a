#pragma once

// Rows of one table copied by column name between two databases of the
// project schema: the columns both sides have, in the source's order, so a
// file whose table has columns in another order, or fewer of them, still
// puts each value into its own column (missing ones take their defaults).

#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

#include <exception>

namespace zapra::lists {

/// The message of a table that cannot be read whole from `file`, with the
/// engine's reason.
QString DamagedTableText(const QString &table, const QString &file, const QString &reason);

/// The text of an exception for a box: a database error's message, else
/// what() as UTF-8.
QString DatabaseErrorText(const std::exception &e);

class TTableCopy
{
public:
    TTableCopy(db::Connection &target, const QString &table) : fTarget(target), fTable(table) {}

    /// Reads the rows of `sql` (with `values`) from `source` as value lists
    /// in the column order of this copy.
    void Read(db::Connection &source, const QString &sql, const QVariantList &values, std::vector<QVariantList> &rows);
    /// The rows of an executed query, appended. A read that ends on an
    /// error (a damaged page) throws, naming the table and the source file
    /// as damaged: a copy never goes on with part of a table.
    void Collect(QSqlQuery &query, std::vector<QVariantList> &rows);
    /// The file the rows come from, as a message names it (Read takes the
    /// source connection's file when none is set).
    void SetSourceFile(const QString &file) { fSourceFile = file; }
    /// The position of a column in the rows (-1: not copied).
    int ColumnIndex(const QString &name) const { return int(fColumns.indexOf(name)); }
    /// Inserts one row (through a statement prepared with the first rows,
    /// inside the transaction open then).
    void Write(const QVariantList &row) { fTarget.execPrepared(fInsert, row); }
    QString Table() const { return fTable; }
    QStringList Columns() const { return fColumns; }

private:
    void Prepare(const class QSqlRecord &source);

    db::Connection &fTarget;
    QString fTable;
    QString fSourceFile;
    QStringList fColumns;
    QSqlQuery fInsert;
};

} // namespace zapra::lists
