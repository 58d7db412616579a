#pragma once

// Values the dimension chain of the calculation sets around its catalogue
// reads; the row copies of the readers price the parts by them.

#include <QString>

/// True while the dimension chain reads a standard part or pipe clamp of a
/// support with a slide plate: the readers then price the part numbers
/// with "-PS" (standard parts) or "-SP" (clamps) appended.
inline bool PsPriceVariant = false;

/// The clamp-base variant ("1" to "4", or empty) while the dimension chain
/// reads a pipe clamp: it chooses the part-number suffix and type code the
/// clamp reader gives the row.
inline QString ClampVariantCode;
