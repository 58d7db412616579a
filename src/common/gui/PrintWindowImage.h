#pragma once

#include <functional>

class QPrinter;
class QWidget;

/// Prints what `window` shows (F10 in our windows): asks for the printer,
/// then draws the window's image at the page's top left, scaled to
/// `pageFraction` of the page with its proportions kept. Cancelling the
/// printer dialog prints nothing.
void PrintWindowImage(QWidget *window, double pageFraction = 1.0);

/// Chooses the printer in place of the printer dialog (false: cancelled).
/// Tests and unattended runs install one (for instance a PDF file); none
/// installed is the dialog.
using TWindowImagePrinterChooser = std::function<bool(QPrinter &printer, QWidget *window)>;
/// Installs `chooser` (empty: the dialog again); returns the one before.
TWindowImagePrinterChooser SetWindowImagePrinterChooser(TWindowImagePrinterChooser chooser);
