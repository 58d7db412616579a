// Calculated fields defined at run time: the kinds of field that have a
// field class and those refused with their message, and a list's fields
// computed per drawing row, dropped at close and defined again at opening.
#include "ListsFixture.h"

#include "data/store/KFields.h"
#include "lists/uDynamicCalculatedFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace zapra::lists;

TEST(DynamicCalculatedFields, FieldTypesWithAndWithoutAFieldClass)
{
    // A default-constructed QMetaType is invalid and goes with the refused types, which carry a
    // message; a null message marks a type that must be accepted.
    struct Case
    {
        TFieldType type;
        int size;
        QMetaType values; // invalid: refused
        const char *message;
    } cases[] = {
        {TFieldType::ftWideString, 40, QMetaType::fromType<QString>(), nullptr},
        {TFieldType::ftString, 10, QMetaType::fromType<QString>(), nullptr},
        {TFieldType::ftFloat, 0, QMetaType::fromType<double>(), nullptr},
        {TFieldType::ftCurrency, 0, QMetaType::fromType<double>(), nullptr},
        {TFieldType::ftInteger, 0, QMetaType::fromType<int>(), nullptr},
        {TFieldType::ftLargeint, 0, QMetaType::fromType<qlonglong>(), nullptr},
        {TFieldType::ftBoolean, 0, QMetaType::fromType<bool>(), nullptr},
        {TFieldType::ftDate, 0, QMetaType::fromType<QDate>(), nullptr},
        {TFieldType::ftDateTime, 0, QMetaType::fromType<QDateTime>(), nullptr},
        {TFieldType::ftVariant, 0, QMetaType::fromType<QVariant>(), nullptr},
        {TFieldType::ftCursor, 0, QMetaType(), "Class for field type ftCursor not defined"},
        {TFieldType::ftUnknown, 0, QMetaType(), "Class for field type ftUnknown not defined"},
        {TFieldType::ftDataSet, 0, QMetaType(), "Class for field type ftDataSet not defined"},
    };
    // Never opened: defining calculated fields needs only the dataset object, no database.
    zapra::db::Connection unopened(QStringLiteral("calc-types"));
    for (const Case &c : cases) {
        // Drops the two-letter prefix, so ftFloat gives CALC_FLOAT.
        const QString name = QStringLiteral("CALC_") + FieldTypeName(c.type).mid(2).toUpper();
        SCOPED_TRACE(name.toStdString());
        // A new dataset for each type, so that the list of names can be compared with exactly one
        // entry, or with none after a refusal.
        zapra::db::Dataset table(unopened, QStringLiteral("KONSTR10"));
        if (c.message) {
            try {
                CreateCalcField(name, table, c.type, c.size);
                // ADD_FAILURE records the failure without throwing, so the handler below does not
                // swallow it and the check of the names still runs.
                ADD_FAILURE() << "accepted";
            } catch (const ECalcFieldError &e) {
                EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
            }
            // A refusal must leave nothing behind, not even the name.
            EXPECT_TRUE(table.calculatedFieldNames().isEmpty());
            continue;
        }
        CreateCalcField(name, table, c.type, c.size);
        EXPECT_EQ(table.calculatedFieldNames(), QStringList{name});
        EXPECT_EQ(table.calculatedFieldType(name), c.values);
        EXPECT_EQ(table.calculatedFieldSize(name), c.size);
    }
}

TEST(DynamicCalculatedFields, EmptyNameAndNamesTakenAreRefused)
{
    zapra::db::Connection unopened(QStringLiteral("calc-names"));
    zapra::db::Dataset table(unopened, QStringLiteral("KONSTR10"));
    try {
        CreateCalcField(QString(), table, TFieldType::ftWideString, 40);
        ADD_FAILURE() << "an empty name was accepted";
    } catch (const ECalcFieldError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("CreateCalcField: Parameter aFieldName can't be empty"));
    }
    // In order; a name given twice stops at the second, the first stays.
    const TmyFieldDef defs[] = {{QStringLiteral("CALC_ZNR"), TFieldType::ftWideString, 40},
                                {QStringLiteral("CALC_FDR_RATE"), TFieldType::ftFloat, 0},
                                {QStringLiteral("CALC_ZNR"), TFieldType::ftFloat, 0}};
    // Fields are added one by one with no rollback: the third definition throws, and the two
    // before it remain in the order given.
    EXPECT_THROW(CreateCalcFields(table, defs), zapra::db::DbError);
    EXPECT_EQ(table.calculatedFieldNames(), QStringList({"CALC_ZNR", "CALC_FDR_RATE"}));
}

namespace {

class CalculatedDrawingFields : public zapra::test::ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        QList<zapra::demo::DemoDrawing> drawings;
        for (int n : {7, 12}) {
            zapra::demo::DemoDrawing d;
            d.runningNumber = n;
            d.hangerMark = QStringLiteral("H-%1").arg(n);
            drawings << d;
        }
        zapra::demo::AddDemoDrawings(connection(zapra::data::DatabaseKind::Project), drawings);
        // Integer division gives the drawings different counts, 7 / 3 = 2 and 12 / 3 = 4, so a
        // value carried over from the other row would be noticed.
        connection(zapra::data::DatabaseKind::Project)
            .exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = K_LFD_NR / 3, K_GEW_EIGEN = 12.5"));
    }
};

// The drawing number and the weight of all identical supports in pounds,
// as the hanger lists show them.
const TmyFieldDef DrawingFields[] = {{QStringLiteral("CALC_ZNR"), TFieldType::ftWideString, 40},
                                     {QStringLiteral("CALC_GEW_GES"), TFieldType::ftFloat, 0}};

// Runs for the current row and writes into fields that must already exist, which is why the test
// defines them before opening. For drawing 7 the weight is 12.5 * 2 / 0.4536, about 55.11 pounds.
void ComputeDrawingFields(zapra::db::Dataset &d)
{
    d.field(QStringLiteral("CALC_ZNR"))
        .setValue(FormatDrawingNumber(d.field("K_NR").asInteger(), d.field("K_LFD_NR").asInteger()));
    d.field(QStringLiteral("CALC_GEW_GES")).setValue(d.field("K_GEW_EIGEN").asFloat() * d.field("K_ABHG_ANZ").asInteger() / 0.4536);
}

} // namespace

TEST_F(CalculatedDrawingFields, ComputedPerRowDroppedAtCloseDefinedAgainAtOpen)
{
    zapra::db::Dataset konstr(connection(zapra::data::DatabaseKind::Project), QStringLiteral("KONSTR10"));
    // Sorted by running number, because the expected rows below are compared in sequence, 7 before
    // 12.
    konstr.setIndexFieldNames(QStringLiteral("K_LFD_NR"));
    // Closing drops the fields, so they are defined at each opening. If closing kept them, the
    // second opening would throw because the names are taken.
    konstr.setBeforeOpen([](zapra::db::Dataset &d) { CreateCalcFields(d, DrawingFields); });
    konstr.setOnCalcFields(ComputeDrawingFields);
    // The second pass is the real check of that cycle: it must give the same values as the first.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        konstr.open();
        struct Row
        {
            const char *number;
            double pounds;
        } rows[] = {{"7-3-100", 2 * 12.5 / 0.4536}, {"12-3-100", 4 * 12.5 / 0.4536}};
        konstr.first();
        for (const Row &r : rows) {
            // Stops the test if a row is missing, before its fields are read.
            ASSERT_FALSE(konstr.eof());
            EXPECT_EQ(konstr.field("CALC_ZNR").asString(), QString::fromLatin1(r.number));
            EXPECT_NEAR(konstr.field("CALC_GEW_GES").asFloat(), r.pounds, 1e-9);
            konstr.next();
        }
        EXPECT_TRUE(konstr.eof());
        konstr.close();
        EXPECT_FALSE(konstr.hasField(QStringLiteral("CALC_ZNR")));
    }
}
