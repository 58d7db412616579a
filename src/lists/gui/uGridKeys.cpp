/*
 * Collects one grid column as text, from row 1 down, and has ParseSupportKeys() turn it into keys.
 */
#include "lists/gui/uGridKeys.h"

namespace zapra::lists {

std::vector<qint64> KeysOfGrid(const TTravikGrid *grid, int col)
{
    // FillDrawingList() leaves a blank row in an empty list; its cell must not reach the parser.
    if (grid->IsEmpty())
        return {};
    QStringList cells;
    for (int row = 1; row < grid->RowCount(); ++row)
        cells << grid->Cells(col, row);
    return ParseSupportKeys(cells, 1);
}

} // namespace zapra::lists
