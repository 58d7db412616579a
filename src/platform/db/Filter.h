#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

namespace zapra::db {

/// Access to the values of one cached row by field name, for custom filters.
class RowView
{
public:
    virtual ~RowView() = default;
    virtual QVariant value(const QString &field) const = 0;
};

/// A typed filter over cached rows. Values are compared as values, never
/// spliced into SQL, so a value holding quotes or SQL matches literally.
/// Text compares the way Firebird compares it: trailing blanks are ignored.
class Filter
{
public:
    /// The empty filter matches every row.
    Filter() = default;

    static Filter equals(const QString &field, const QVariant &value,
                         Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static Filter notEquals(const QString &field, const QVariant &value);
    static Filter less(const QString &field, const QVariant &value);
    static Filter lessOrEqual(const QString &field, const QVariant &value);
    static Filter greater(const QString &field, const QVariant &value);
    static Filter greaterOrEqual(const QString &field, const QVariant &value);
    static Filter isNull(const QString &field);
    static Filter startsWith(const QString &field, const QString &prefix,
                             Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static Filter contains(const QString &field, const QString &part,
                           Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static Filter oneOf(const QString &field, const QVariantList &values);
    static Filter custom(std::function<bool(const RowView &)> predicate, const QString &description = {});

    Filter operator&&(const Filter &other) const;
    Filter operator||(const Filter &other) const;
    Filter operator!() const;

    bool isEmpty() const { return !m_node; }
    bool matches(const RowView &row) const;
    /// The field names the filter reads (to check them against a table).
    QStringList fields() const;
    /// A readable form for traces and messages.
    QString describe() const;

    struct Node;

private:
    explicit Filter(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
    std::shared_ptr<const Node> m_node;
};

/// Ordering of two field values as the datasets sort and compare them:
/// null first, numbers by value, text ordinally with trailing blanks ignored.
/// Returns <0, 0, >0; values of unrelated kinds compare by their text.
int compareValues(const QVariant &a, const QVariant &b, Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace zapra::db
