#pragma once

// The part object of a part number: its class follows from the number's
// type digits.

#include "OLE_SERVER/InternalInterface_defs.h"

namespace zapra::ole {

/// Makes the part (directly, not counted) whose class the type digits of
/// PartNo choose, stores PartNo in it and returns it. A number beginning
/// with "20" shorter than four characters raises a range error; nothing is
/// made then.
ComPtr<IInternalPart> CreatePartForNumber(const QString &PartNo);

/// The class the rules choose, by its coclass name ("PartWithPreset", ...).
QString PartClassForNumber(const QString &PartNo);

} // namespace zapra::ole
