#pragma once

// The support keys of a drawing list (its hidden key column), read before
// any tool runs a statement with them.

#include "TRAVIK_PACKAGE/TravikGrid.h"
#include "lists/uKeyLists.h"

#include <vector>

namespace zapra::lists {

/// The keys of the grid's data rows in row order (none for an empty grid).
/// Throws EKeyListError naming the first cell that is not a key.
std::vector<qint64> KeysOfGrid(const TTravikGrid *grid, int col = KeyColumn);

} // namespace zapra::lists
