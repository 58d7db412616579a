/*
 * Builds row conditions as a tree of nodes and tests them in memory against rows read through
 * RowView. The factory functions each make one leaf, and the operators join existing trees under a
 * new node, so a built tree is not changed and copies of a filter share it. Matching, listing the
 * fields and describing are three recursive walks over that same tree. Comparisons and value lists
 * go through compareValues, which callers can also use on its own to order values. A filter
 * without a tree is the empty filter, and the public operations handle it before they touch a
 * node.
 */
#include "platform/db/Filter.h"

#include <QDate>
#include <QDateTime>

namespace zapra::db {

// The kind decides which other members have a meaning. Leaves other than Custom use field, with
// value for one operand or values for a list; Custom uses predicate and description; And and Or
// use both children, Not only left. Nodes are held through shared pointers to const, so one
// subtree can hang under several filters.
struct Filter::Node
{
    enum class Kind { Compare, IsNull, StartsWith, Contains, OneOf, Custom, And, Or, Not };
    // describeNode uses these as indexes into its table of operator signs, so both must keep the
    // same order.
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

    Kind kind = Kind::Compare;
    Op op = Op::Eq;
    QString field;
    QVariant value;
    QVariantList values;
    // Read for Compare, StartsWith and Contains; OneOf compares case-sensitively whatever stands
    // here.
    Qt::CaseSensitivity cs = Qt::CaseSensitive;
    std::function<bool(const RowView &)> predicate;
    QString description;
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
};

namespace {

using Node = Filter::Node;

// Bool counts as a number, so true compares equal to 1, and quoteValue writes it without quotes.
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Tells the types that compareValues compares as 64-bit integers from those that need a double.
bool isIntegral(const QVariant &v)
{
    return isNumeric(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// Cuts only the space character, not tabs or line ends: "AB" followed by two spaces has size 4 and
// gives a view of length 2. The view points into s, so s must outlive it.
QStringView rightTrimmed(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return QStringView(s).left(n);
}

// Dates take the ISO form because its text order is also the time order for four-digit years,
// which the text comparison at the end of compareValues relies on.
QString valueText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODateWithMs);
    return v.toString();
}

// The result is plain true or false, without SQL's third state "unknown". For a row whose field F
// is null, notEquals(F, 5) gives false, but !equals(F, 5) gives true, because Not flips the false
// of the inner comparison.
bool evaluate(const Node &n, const RowView &row)
{
    switch (n.kind) {
    case Node::Kind::Compare: {
        const QVariant v = row.value(n.field);
        if (v.isNull() || n.value.isNull())
            return false; // SQL semantics: comparisons with null are never true
        const int c = compareValues(v, n.value, n.cs);
        switch (n.op) {
        case Node::Op::Eq: return c == 0;
        case Node::Op::Ne: return c != 0;
        case Node::Op::Lt: return c < 0;
        case Node::Op::Le: return c <= 0;
        case Node::Op::Gt: return c > 0;
        case Node::Op::Ge: return c >= 0;
        }
        return false;
    }
    case Node::Kind::IsNull:
        return row.value(n.field).isNull();
    case Node::Kind::StartsWith: {
        // Trailing blanks count here and in Contains, unlike in Compare: the value "AB" does not
        // start with the prefix "AB ".
        const QVariant v = row.value(n.field);
        return !v.isNull() && v.toString().startsWith(n.value.toString(), n.cs);
    }
    case Node::Kind::Contains: {
        const QVariant v = row.value(n.field);
        return !v.isNull() && v.toString().contains(n.value.toString(), n.cs);
    }
    case Node::Kind::OneOf: {
        const QVariant v = row.value(n.field);
        if (v.isNull())
            return false;
        // A null in the list matches nothing, and an empty list gives false for every row.
        for (const QVariant &candidate : n.values)
            if (!candidate.isNull() && compareValues(v, candidate) == 0)
                return true;
        return false;
    }
    case Node::Kind::Custom:
        // The predicate must hold a callable: calling an empty std::function throws
        // std::bad_function_call.
        return n.predicate(row);
    case Node::Kind::And:
        // The right side is skipped when the left is false (for Or, when it is true), so a custom
        // predicate there may not run for every row.
        return evaluate(*n.left, row) && evaluate(*n.right, row);
    case Node::Kind::Or:
        return evaluate(*n.left, row) || evaluate(*n.right, row);
    case Node::Kind::Not:
        return !evaluate(*n.left, row);
    }
    return false;
}

// Writes a value in the style of an SQL literal, for describe only: O'Brien becomes 'O''Brien',
// and 18 stays bare.
QString quoteValue(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (isNumeric(v))
        return v.toString();
    QString text = valueText(v);
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// And and Or bring their own parentheses, so nesting stays readable without precedence rules: two
// leaves under And give (AGE >= 18 AND NAME = 'O''Brien').
QString describeNode(const Node &n)
{
    static const char *const ops[] = {"=", "<>", "<", "<=", ">", ">="};
    const QString ci = n.cs == Qt::CaseInsensitive ? QStringLiteral(" (any case)") : QString();
    switch (n.kind) {
    case Node::Kind::Compare:
        // All texts go into one arg call, which replaces the markers in a single pass; with
        // chained calls a value containing "%1" would itself be filled in.
        return QStringLiteral("%1 %2 %3%4")
            .arg(n.field, QLatin1String(ops[static_cast<int>(n.op)]), quoteValue(n.value), ci);
    case Node::Kind::IsNull:
        return n.field + QStringLiteral(" IS NULL");
    case Node::Kind::StartsWith:
        return QStringLiteral("%1 STARTING WITH %2%3").arg(n.field, quoteValue(n.value), ci);
    case Node::Kind::Contains:
        return QStringLiteral("%1 CONTAINING %2%3").arg(n.field, quoteValue(n.value), ci);
    case Node::Kind::OneOf: {
        QStringList items;
        for (const QVariant &v : n.values)
            items << quoteValue(v);
        return QStringLiteral("%1 IN (%2)").arg(n.field, items.join(QStringLiteral(", ")));
    }
    case Node::Kind::Custom:
        return n.description.isEmpty() ? QStringLiteral("<custom>") : n.description;
    case Node::Kind::And:
        return QLatin1Char('(') + describeNode(*n.left) + QStringLiteral(" AND ") + describeNode(*n.right) + QLatin1Char(')');
    case Node::Kind::Or:
        return QLatin1Char('(') + describeNode(*n.left) + QStringLiteral(" OR ") + describeNode(*n.right) + QLatin1Char(')');
    case Node::Kind::Not:
        return QStringLiteral("NOT ") + describeNode(*n.left);
    }
    return {};
}

// Walks the node, then left, then right, and keeps the first spelling of a name: "ID" and a later
// "id" give one entry. A Custom node has no field, so what its predicate reads is not listed.
void collectFields(const Node &n, QStringList &out)
{
    if (!n.field.isEmpty() && !out.contains(n.field, Qt::CaseInsensitive))
        out << n.field;
    if (n.left)
        collectFields(*n.left, out);
    if (n.right)
        collectFields(*n.right, out);
}

} // namespace

int compareValues(const QVariant &a, const QVariant &b, Qt::CaseSensitivity cs)
{
    const bool an = a.isNull();
    const bool bn = b.isNull();
    // Nulls are settled first, so the conversions below see only real values: null against 5 gives
    // -1, 5 against null gives 1, two nulls give 0. Filters do not get here with a null, because
    // evaluate answers those rows itself.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumeric(a) && isNumeric(b)) {
        // Integers stay integers because a double cannot tell neighbours above 2^53 apart:
        // 9007199254740993 and 9007199254740992 would compare equal.
        if (isIntegral(a) && isIntegral(b)) {
            const qlonglong x = a.toLongLong();
            const qlonglong y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) {
        const QDate x = a.toDate();
        const QDate y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isNumeric(a) != isNumeric(b)) {
        // A number against text: compare as numbers when the text is one.
        bool ok = false;
        // Only the text side sets ok. 9 against " 10 " becomes 9 < 10 and gives -1, where text
        // order would put "10" before "9". Text such as "abc" leaves ok false, and both sides are
        // then compared as text.
        const double x = isNumeric(a) ? a.toDouble() : a.toString().trimmed().toDouble(&ok);
        const double y = isNumeric(b) ? b.toDouble() : b.toString().trimmed().toDouble(&ok);
        if (ok)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Also reached by a date against a date and time. The two strings need their own variables, as
    // rightTrimmed returns views into them.
    const QString x = valueText(a);
    const QString y = valueText(b);
    const int c = rightTrimmed(x).compare(rightTrimmed(y), cs);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

Filter::Node compareNode(const QString &field, Node::Op op, const QVariant &value, Qt::CaseSensitivity cs)
{
    Node n;
    n.kind = Node::Kind::Compare;
    n.op = op;
    n.field = field;
    n.value = value;
    n.cs = cs;
    return n;
}

} // namespace

Filter Filter::equals(const QString &field, const QVariant &value, Qt::CaseSensitivity cs)
{
    return Filter(std::make_shared<const Node>(compareNode(field, Node::Op::Eq, value, cs)));
}

Filter Filter::notEquals(const QString &field, const QVariant &value)
{
    return Filter(std::make_shared<const Node>(compareNode(field, Node::Op::Ne, value, Qt::CaseSensitive)));
}

Filter Filter::less(const QString &field, const QVariant &value)
{
    return Filter(std::make_shared<const Node>(compareNode(field, Node::Op::Lt, value, Qt::CaseSensitive)));
}

Filter Filter::lessOrEqual(const QString &field, const QVariant &value)
{
    return Filter(std::make_shared<const Node>(compareNode(field, Node::Op::Le, value, Qt::CaseSensitive)));
}

Filter Filter::greater(const QString &field, const QVariant &value)
{
    return Filter(std::make_shared<const Node>(compareNode(field, Node::Op::Gt, value, Qt::CaseSensitive)));
}

Filter Filter::greaterOrEqual(const QString &field, const QVariant &value)
{
    return Filter(std::make_shared<const Node>(compareNode(field, Node::Op::Ge, value, Qt::CaseSensitive)));
}

Filter Filter::isNull(const QString &field)
{
    Node n;
    n.kind = Node::Kind::IsNull;
    n.field = field;
    return Filter(std::make_shared<const Node>(std::move(n)));
}

Filter Filter::startsWith(const QString &field, const QString &prefix, Qt::CaseSensitivity cs)
{
    Node n;
    n.kind = Node::Kind::StartsWith;
    n.field = field;
    n.value = prefix;
    n.cs = cs;
    return Filter(std::make_shared<const Node>(std::move(n)));
}

Filter Filter::contains(const QString &field, const QString &part, Qt::CaseSensitivity cs)
{
    Node n;
    n.kind = Node::Kind::Contains;
    n.field = field;
    n.value = part;
    n.cs = cs;
    return Filter(std::make_shared<const Node>(std::move(n)));
}

// The list is kept as given; nulls in it are passed over when a row is tested.
Filter Filter::oneOf(const QString &field, const QVariantList &values)
{
    Node n;
    n.kind = Node::Kind::OneOf;
    n.field = field;
    n.values = values;
    return Filter(std::make_shared<const Node>(std::move(n)));
}

Filter Filter::custom(std::function<bool(const RowView &)> predicate, const QString &description)
{
    Node n;
    n.kind = Node::Kind::Custom;
    n.predicate = std::move(predicate);
    n.description = description;
    return Filter(std::make_shared<const Node>(std::move(n)));
}

// The empty filter matches every row, so it adds nothing to an And and the other side is returned
// as it is.
Filter Filter::operator&&(const Filter &other) const
{
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    Node n;
    n.kind = Node::Kind::And;
    n.left = m_node;
    n.right = other.m_node;
    return Filter(std::make_shared<const Node>(std::move(n)));
}

// One side that matches every row makes the whole Or match every row, so the result is the empty
// filter and the other side is dropped.
Filter Filter::operator||(const Filter &other) const
{
    if (isEmpty() || other.isEmpty())
        return Filter();
    Node n;
    n.kind = Node::Kind::Or;
    n.left = m_node;
    n.right = other.m_node;
    return Filter(std::make_shared<const Node>(std::move(n)));
}

Filter Filter::operator!() const
{
    // The opposite of "every row" is "no row", which an empty filter cannot express, so a
    // predicate that refuses each row stands in.
    if (isEmpty())
        return custom([](const RowView &) { return false; }, QStringLiteral("FALSE"));
    Node n;
    n.kind = Node::Kind::Not;
    n.left = m_node;
    return Filter(std::make_shared<const Node>(std::move(n)));
}

bool Filter::matches(const RowView &row) const
{
    return !m_node || evaluate(*m_node, row);
}

QStringList Filter::fields() const
{
    QStringList out;
    if (m_node)
        collectFields(*m_node, out);
    return out;
}

QString Filter::describe() const
{
    return m_node ? describeNode(*m_node) : QString();
}

} // namespace zapra::db
