#pragma once

class QWidget;

/// Prints what `window` shows (F10 in our windows): asks for the printer,
/// then draws the window's image at the page's top left, scaled to
/// `pageFraction` of the page with its proportions kept. Cancelling the
/// printer dialog prints nothing.
void PrintWindowImage(QWidget *window, double pageFraction = 1.0);
