/*
 * Adds calculated fields to a dataset from a table that pairs field kinds with Qt value types.
 * CreateCalcFields walks a list of definitions and hands them one by one to CreateCalcField, which
 * checks the name, looks up the value type through FieldClassFor and passes both to the dataset. A
 * kind whose table row holds an invalid QMetaType ends in ECalcFieldError before the dataset is
 * touched. The table is constant, so the lookups share no changing state.
 */
#include "lists/uDynamicCalculatedFields.h"

#include "platform/db/Dataset.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

#include <iterator>

namespace zapra::lists {

namespace {

// One table row: the kind, its name as shown in error texts, and the type its values take in a
// row.
struct TFieldClass
{
    TFieldType type;
    const char *name;
    QMetaType values; // invalid: no field class
};

// The enum value is itself the index into the table, so the rows must stand in the order of
// TFieldType.
const TFieldClass &ClassOf(TFieldType type)
{
    static const TFieldClass classes[] = {
        {TFieldType::ftUnknown, "ftUnknown", QMetaType()},
        {TFieldType::ftString, "ftString", QMetaType::fromType<QString>()},
        {TFieldType::ftWideString, "ftWideString", QMetaType::fromType<QString>()},
        {TFieldType::ftFixedChar, "ftFixedChar", QMetaType::fromType<QString>()},
        {TFieldType::ftFixedWideChar, "ftFixedWideChar", QMetaType::fromType<QString>()},
        {TFieldType::ftMemo, "ftMemo", QMetaType::fromType<QString>()},
        {TFieldType::ftWideMemo, "ftWideMemo", QMetaType::fromType<QString>()},
        {TFieldType::ftSmallint, "ftSmallint", QMetaType::fromType<int>()},
        {TFieldType::ftInteger, "ftInteger", QMetaType::fromType<int>()},
        {TFieldType::ftWord, "ftWord", QMetaType::fromType<int>()},
        {TFieldType::ftLargeint, "ftLargeint", QMetaType::fromType<qlonglong>()},
        {TFieldType::ftAutoInc, "ftAutoInc", QMetaType::fromType<int>()},
        {TFieldType::ftBoolean, "ftBoolean", QMetaType::fromType<bool>()},
        {TFieldType::ftFloat, "ftFloat", QMetaType::fromType<double>()},
        {TFieldType::ftCurrency, "ftCurrency", QMetaType::fromType<double>()},
        {TFieldType::ftBCD, "ftBCD", QMetaType::fromType<double>()},
        {TFieldType::ftFMTBcd, "ftFMTBcd", QMetaType::fromType<double>()},
        {TFieldType::ftDate, "ftDate", QMetaType::fromType<QDate>()},
        {TFieldType::ftTime, "ftTime", QMetaType::fromType<QTime>()},
        {TFieldType::ftDateTime, "ftDateTime", QMetaType::fromType<QDateTime>()},
        {TFieldType::ftTimeStamp, "ftTimeStamp", QMetaType::fromType<QDateTime>()},
        {TFieldType::ftBytes, "ftBytes", QMetaType::fromType<QByteArray>()},
        {TFieldType::ftBlob, "ftBlob", QMetaType::fromType<QByteArray>()},
        {TFieldType::ftGuid, "ftGuid", QMetaType::fromType<QString>()},
        {TFieldType::ftVariant, "ftVariant", QMetaType::fromType<QVariant>()},
        // A cursor or a nested dataset is no value a row can hold.
        {TFieldType::ftCursor, "ftCursor", QMetaType()},
        {TFieldType::ftDataSet, "ftDataSet", QMetaType()},
    };
    // Checks the number of rows but not their order: a new kind needs its row at the same place as
    // in the enum.
    static_assert(std::size(classes) == static_cast<size_t>(TFieldType::ftDataSet) + 1);
    const auto index = static_cast<size_t>(type);
    // A number outside the enum gets the ftUnknown row, whose invalid type makes CreateCalcField
    // refuse it.
    return index < std::size(classes) ? classes[index] : classes[0];
}

} // namespace

QString FieldTypeName(TFieldType type)
{
    return QString::fromLatin1(ClassOf(type).name);
}

QMetaType FieldClassFor(TFieldType type)
{
    return ClassOf(type).values;
}

void CreateCalcField(const QString &aFieldName, db::Dataset &aDataSet, TFieldType aFieldType, int aSize)
{
    if (aFieldName.isEmpty())
        throw ECalcFieldError(QStringLiteral("CreateCalcField: Parameter aFieldName can't be empty"));
    // Both checks come before the dataset call, so a refused definition adds nothing.
    const QMetaType values = FieldClassFor(aFieldType);
    if (!values.isValid())
        throw ECalcFieldError(QStringLiteral("Class for field type %1 not defined").arg(FieldTypeName(aFieldType)));
    aDataSet.addCalculatedField(aFieldName, values, aSize);
}

void CreateCalcFields(db::Dataset &aDataSet, std::span<const TmyFieldDef> aDefs)
{
    // The first definition that throws ends the loop; the fields added before it are not taken
    // back here.
    for (const TmyFieldDef &def : aDefs)
        CreateCalcField(def.fFieldName, aDataSet, def.fFieldType, def.fFieldSize);
}

} // namespace zapra::lists
