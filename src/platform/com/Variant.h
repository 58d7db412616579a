#pragma once

// Conversion of argument values to a declared type, as automation dispatch
// does it: numbers of any kind convert among each other with a range check
// (floating point to integer rounds half to even), the automation Boolean
// is -1 / 0 as a number, texts convert to numbers in the program's locale,
// an empty value is 0, "" or an empty reference. Interface references
// convert only to an interface the object answers.

#include "platform/com/TypeInfo.h"

namespace zapra::com {

/// An empty value (VT_EMPTY): an invalid QVariant.
inline bool IsEmptyValue(const QVariant &v)
{
    return !v.isValid();
}

/// True for a QVariant holding an interface reference (possibly null).
bool HoldsReference(const QVariant &v);

/// Converts `in` to `type` into `out`. Returns S_OK, DISP_E_TYPEMISMATCH or
/// DISP_E_OVERFLOW. `library` resolves interface names (may be null when
/// `type` is not an interface).
HRESULT ChangeType(const QVariant &in, const TTypeDesc &type, const TTypeLibrary *library, QVariant &out);

/// Name of a type as the tables write it ("Integer", "IPoint", ...).
QString TypeName(const TTypeDesc &type);

} // namespace zapra::com
