#pragma once

// The pair of drawing lists the tools of drawing management show (left:
// the project's drawings, right: the chosen ones), set up and filled alike.

#include "TRAVIK_PACKAGE/TravikGrid.h"

#include <QList>
#include <QSqlRecord>

#include <initializer_list>

class QDialog;
class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QWidget;

/// Six columns of InitSelGridColumns, row selection, drag and drop, sorted
/// after insert with a marker; column 2 (hanger mark) sorts as text, the
/// others as numbers.
void SetUpDrawingGrid(TTravikGrid *grid);

/// The rows of a drawing query into the grid (emptied first): running
/// number, user number, hanger mark, customer drawing number, calculation
/// number and key; sorted on the user number, then on the running number.
void FillDrawingList(TTravikGrid *grid, const QList<QSqlRecord> &records);

/// A push button of these windows (the move buttons between the lists, the
/// tool bar's Start and Abort): `width` pixels wide, never the default
/// button of its dialog.
QPushButton *NewListButton(QWidget *parent, const char *name, const char *caption, int width);

/// The lists side by side: each grid fills its panel, the move buttons stand
/// centred in `buttonPanel` in the order given, and `stretched` (one of the
/// two list panels) takes the spare width. Returns the row of the three
/// panels for the window's layout.
QHBoxLayout *LayOutDrawingLists(QFrame *leftPanel, TTravikGrid *left, QFrame *buttonPanel,
                                std::initializer_list<QPushButton *> buttons, QFrame *rightPanel, TTravikGrid *right,
                                QFrame *stretched);

/// The keys these windows answer themselves: F10 prints the window's image,
/// Escape closes it as Cancel. False (nothing done) for any other key.
bool HandleDrawingListKey(QDialog *window, QKeyEvent *event);

/// Column 2 (hanger mark) takes the width the other columns leave.
void FitHangerMarkColumn(TTravikGrid *grid);
