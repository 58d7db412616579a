#pragma once

#include <QWidget>

/// A window's normal (restored) bounds and its state. The bounds describe
/// the normal position also while the window is maximised or minimised.
struct TFormSizeAndStateRec
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    Qt::WindowStates WindowState = Qt::WindowNoState;
};

void GetFormSizeAndStateValues(const QWidget *form, int &left, int &top, int &width, int &height,
                               Qt::WindowStates &windowState);
TFormSizeAndStateRec GetFormSizeAndState(const QWidget *form);
void SetFormSizeAndState(QWidget *form, int left, int top, int width, int height, Qt::WindowStates windowState);
void SetFormSizeAndStateRec(QWidget *form, const TFormSizeAndStateRec &rec);
void CopyFormSizeAndState(const QWidget *source, QWidget *target);

/// `rec` made to fit `available`: its normal rectangle no wider or higher,
/// then moved back inside where it goes beyond an edge. The state stays.
TFormSizeAndStateRec FitIntoScreen(TFormSizeAndStateRec rec, const QRect &available);
/// The available area (without panels and docks) of the screen a window is
/// on, else of the primary screen; empty without a screen.
QRect AvailableScreenArea(const QWidget *window);
/// Fits a normal (not maximised) top-level window, frame included, into
/// the available area of its screen (FitIntoScreen).
void KeepWindowOnScreen(QWidget *window);

/// Every top-level window the program shows is fitted into the available
/// area of its screen, title bar and frame included: a window larger than
/// the area opens at the area's size, its content scrolling where its
/// layout cannot be made that small (WrapInScrollArea). Installed on the
/// application once it exists (every program linking this library).
void InstallScreenFit();
/// Puts a window's content (its layout and children, or a main window's
/// central widget) into a scroll area, so that the window can be smaller
/// than its content's minimum. False when it has neither.
bool WrapInScrollArea(QWidget *window);
/// Fits `window` now (as InstallScreenFit does when it is shown).
void FitWindowIntoScreen(QWidget *window);

/// The least width of a window (its frame included) that shows its title
/// whole in the title bar: the title in the title font (the bold
/// application font) beside room for the frame's icon and its buttons
/// close, minimise and maximise (32 pixels each).
int TitleBarLeastWidth(const QWidget *window);

class QPlainTextEdit;
/// What QLineEdit::setMaxLength is for a line edit: typing or pasting
/// into `edit` stops at `maxLength` characters (the excess just entered is
/// taken out again), so that a text is never cut when it is stored.
void LimitTextLength(QPlainTextEdit *edit, int maxLength);

class QHeaderView;
class QTableView;
/// The width a header section needs to show its title in full (the style's
/// padding included), with room for `suffix` (the sort arrow a click adds
/// to the title) while the title lacks it.
int TitleWidthOf(const QHeaderView *header, int section, const QString &suffix = QString());

/// Sizes the columns of a grid to the widest of their title and their cells
/// (never narrower than the title), and lets the last visible column take
/// the room that is left; where the grid is narrower than all columns, the
/// columns keep their needs and the grid scrolls. Call it after filling.
void FitColumnsToContents(QTableView *grid);

class QFileDialog;
/// Lets a file dialog start where the program's dialogs start
/// (`DialogStartFolder`, common/diafeld.h) and note the folder the user
/// chooses in it. A directory set afterwards wins.
void StartInUserFolder(QFileDialog &dialog);
