#pragma once

// Calculated fields added to a dataset at run time: a list window defines
// the fields its rows compute before every opening of its dataset (they are
// dropped when it closes) and fills them in the dataset's calculation
// handler (zapra::db::Dataset::setOnCalcFields).

#include <QMetaType>
#include <QString>

#include <span>
#include <stdexcept>

namespace zapra::db {
class Dataset;
}

namespace zapra::lists {

/// The kinds of field a dataset may declare. Those without a field class
/// (no value a row could hold) are refused by CreateCalcField.
enum class TFieldType {
    ftUnknown,
    ftString,
    ftWideString,
    ftFixedChar,
    ftFixedWideChar,
    ftMemo,
    ftWideMemo,
    ftSmallint,
    ftInteger,
    ftWord,
    ftLargeint,
    ftAutoInc,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftFMTBcd,
    ftDate,
    ftTime,
    ftDateTime,
    ftTimeStamp,
    ftBytes,
    ftBlob,
    ftGuid,
    ftVariant,
    ftCursor,
    ftDataSet,
};

/// "ftWideString" etc.
QString FieldTypeName(TFieldType type);
/// The value type a field of this kind holds; an invalid QMetaType when the
/// kind has no field class.
QMetaType FieldClassFor(TFieldType type);

/// A failure to define a calculated field; message() is the text shown.
class ECalcFieldError : public std::runtime_error
{
public:
    explicit ECalcFieldError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct TmyFieldDef
{
    QString fFieldName;
    TFieldType fFieldType = TFieldType::ftUnknown;
    int fFieldSize = 0;
};

/// Adds the calculated field `aFieldName` of `aFieldType` (texts limited to
/// `aSize` characters) to the closed dataset. Throws ECalcFieldError for an
/// empty name or a kind without a field class, zapra::db::DbError when the
/// dataset refuses it (open, name taken).
void CreateCalcField(const QString &aFieldName, db::Dataset &aDataSet, TFieldType aFieldType, int aSize);
/// CreateCalcField for every definition, in their order. The table's own
/// fields are read when the dataset opens, ahead of these.
void CreateCalcFields(db::Dataset &aDataSet, std::span<const TmyFieldDef> aDefs);

} // namespace zapra::lists
