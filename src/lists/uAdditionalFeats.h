#pragma once

// Supplementary service items of stored drawings: preassembly, presetting
// and surface preparation, added to or removed from a drawing's parts list
// together with the drawing's flags, one transaction per drawing.

#include <QString>

namespace zapra::db {
class Connection;
}

namespace zapra::lists {

struct TFeatChoice
{
    bool Preassembly = false; ///< K_VORKOS_KZ, items "94…"
    bool Preset = false;      ///< K_BLOCKKOS_KZ, items "9192…" to "9195…"
    bool Painting = false;    ///< K_ANSTR_KZ, items "93…"
};

/// The presetting item's catalogue number for a hanger's 8-place number;
/// empty when the hanger gets none.
QString PresettingItemNumber(const QString &hanger);

/// Removes the chosen services' items (positions keep their gaps) and
/// clears their flags. False with the reason when the drawing stays as it
/// was.
bool RemoveAdditionalFeats(db::Connection &project, qint64 key, const TFeatChoice &choice, QString &reason);

/// Sets the chosen services' flags and adds each service's item that the
/// drawing lacks and its parts call for, after its highest position, never
/// past position 24. False with the reason when the drawing stays as it was.
bool AddAdditionalFeats(db::Connection &project, qint64 key, const TFeatChoice &choice, QString &reason);

} // namespace zapra::lists
