#pragma once

// The saved order of a print list of drawings (KONSTR10.K_SAV_ORDER): 1, 2,
// ... for the drawings of the list in their order, 0 for every other drawing
// of the project.

#include <QStringList>

namespace zapra::sheets {

/// Stores the order of `keys` (support keys as decimal texts) for project
/// `projectId`: first K_SAV_ORDER 0 for every drawing of the project that had
/// an order, then the positions. Every value is bound, and all updates run
/// in one transaction: a failure leaves the old order whole (the error
/// goes on as zapra::db::DbError). A key that is not a decimal 64-bit
/// number raises std::invalid_argument before anything is written.
void SaveDrawingOrder(int projectId, const QStringList &keys);

} // namespace zapra::sheets
