/*
 * Checks which rows a Filter accepts, how it describes itself and how compareValues orders two
 * values. Filters read a row by field name through RowView::value, so one constant row held in
 * memory is enough and no database is opened. A table pairs filters with the expected answer, and
 * a new matching rule needs just one more entry there.
 */
#include "platform/db/Filter.h"

#include <QHash>

#include <gtest/gtest.h>

using zapra::db::Filter;
using zapra::db::RowView;

namespace {

class MapRow : public RowView
{
public:
    explicit MapRow(QHash<QString, QVariant> values) : m_values(std::move(values)) {}
    // QHash::value gives an invalid QVariant for a name it does not hold, so a misspelt field in a
    // case shows up as a missing value and not as an error.
    QVariant value(const QString &field) const override { return m_values.value(field); }

private:
    QHash<QString, QVariant> m_values;
};

// EMPTY is a null that still has the type QString, unlike the invalid QVariant of an absent field.
const MapRow row({{QStringLiteral("F_USER"), QStringLiteral("Abc")},
                  {QStringLiteral("NAME"), QStringLiteral("O'Brien; DROP TABLE X --")},
                  {QStringLiteral("PADDED"), QStringLiteral("AB  ")},
                  {QStringLiteral("D_R_DM"), 21.3},
                  {QStringLiteral("COUNT"), 7},
                  {QStringLiteral("EMPTY"), QVariant(QMetaType(QMetaType::QString))}});

struct FilterCase
{
    const char *description;
    Filter filter;
    bool expected;
};

} // namespace

TEST(Filter, CasesMatchAsTypedValues)
{
    // COUNT is 7 and D_R_DM is 21.3, so "greater than 30" fails while "equals 7" holds: the same
    // two operands must give false under && and true under ||.
    const std::vector<FilterCase> cases = {
        {"empty filter matches", Filter(), true},
        {"exact text", Filter::equals("F_USER", QStringLiteral("Abc")), true},
        {"case differs", Filter::equals("F_USER", QStringLiteral("aBC")), false},
        {"case-insensitive", Filter::equals("F_USER", QStringLiteral("aBC"), Qt::CaseInsensitive), true},
        {"quotes and SQL match literally", Filter::equals("NAME", QStringLiteral("O'Brien; DROP TABLE X --")), true},
        {"SQL text is no pattern", Filter::equals("NAME", QStringLiteral("O'Brien' OR '1'='1")), false},
        {"trailing blanks ignored", Filter::equals("PADDED", QStringLiteral("AB")), true},
        {"number greater", Filter::greater("D_R_DM", 21), true},
        {"number not greater", Filter::greater("D_R_DM", 21.3), false},
        {"int against double", Filter::lessOrEqual("COUNT", 7.0), true},
        {"null never equals", Filter::equals("EMPTY", QString()), false},
        {"null is null", Filter::isNull("EMPTY"), true},
        {"starts with", Filter::startsWith("NAME", QStringLiteral("O'B")), true},
        {"contains any case", Filter::contains("NAME", QStringLiteral("drop"), Qt::CaseInsensitive), true},
        {"one of", Filter::oneOf("COUNT", {1, 7, 9}), true},
        {"and", Filter::equals("COUNT", 7) && Filter::greater("D_R_DM", 30), false},
        {"or", Filter::equals("COUNT", 7) || Filter::greater("D_R_DM", 30), true},
        {"not", !Filter::equals("COUNT", 7), false},
        {"custom", Filter::custom([](const RowView &r) { return r.value("COUNT").toInt() % 2 == 1; }), true},
    };
    for (const FilterCase &c : cases)
        EXPECT_EQ(c.filter.matches(row), c.expected) << c.description << ": " << c.filter.describe().toStdString();
}

TEST(Filter, ListsItsFieldsAndDescribesItself)
{
    // The quote inside x'y is doubled in the description, as in an SQL literal.
    const Filter f = Filter::equals("A", QStringLiteral("x'y")) && !Filter::greater("B", 3);
    EXPECT_EQ(f.fields(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(f.describe(), QStringLiteral("(A = 'x''y' AND NOT B > 3)"));
}

TEST(Filter, CompareValuesOrdersNullsNumbersAndText)
{
    using zapra::db::compareValues;
    EXPECT_LT(compareValues(QVariant(), 0), 0);
    EXPECT_EQ(compareValues(QVariant(), QVariant()), 0);
    EXPECT_LT(compareValues(9, 10), 0);                   // numerically, not as text
    EXPECT_EQ(compareValues(qlonglong(5), 5.0), 0);
    // By code value "B" (0x42) comes before "a" (0x61); an alphabetical order would put them the
    // other way round.
    EXPECT_LT(compareValues(QStringLiteral("B"), QStringLiteral("a")), 0); // ordinal
    EXPECT_EQ(compareValues(QStringLiteral("abc "), QStringLiteral("abc")), 0);
}
