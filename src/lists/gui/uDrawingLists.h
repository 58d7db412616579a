#pragma once

// The pair of drawing lists the tools of drawing management show (left:
// the project's drawings, right: the chosen ones), set up and filled alike.

#include "TRAVIK_PACKAGE/TravikGrid.h"

#include <QList>
#include <QSqlRecord>

class QDialog;
class QKeyEvent;

/// Six columns of InitSelGridColumns, row selection, drag and drop, sorted
/// after insert with a marker; column 2 (hanger mark) sorts as text, the
/// others as numbers.
void SetUpDrawingGrid(TTravikGrid *grid);

/// The rows of a drawing query into the grid (emptied first): running
/// number, user number, hanger mark, customer drawing number, calculation
/// number and key; sorted on the user number, then on the running number.
void FillDrawingList(TTravikGrid *grid, const QList<QSqlRecord> &records);

/// The keys these windows answer themselves: F10 prints the window's image,
/// Escape closes it as Cancel. False (nothing done) for any other key.
bool HandleDrawingListKey(QDialog *window, QKeyEvent *event);

/// Column 2 (hanger mark) takes the width the other columns leave.
void FitHangerMarkColumn(TTravikGrid *grid);
