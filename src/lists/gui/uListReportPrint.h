#pragma once

// Printing a list report (summary, hanger lists) through the program's
// printer: the printer chosen in its setup, the PDF switch, the notice when
// no printer is installed, one job for all of the report's pages.

#include "platform/report/Report.h"

#include <QString>

class QWidget;

/// Prints the prepared pages of `report` as one job titled `title`. False
/// when nothing was printed: no printer (the notice was given) or the job
/// failed (a box over `form` says so).
bool PrintListReport(QWidget *form, const zapra::report::TReport &report, const QString &title);

/// The setup dialog of the program's printer over `form`; true after OK.
/// The hint of a print button names the printer then: "Printer : <name>".
bool SetUpListPrinter(QWidget *form);
/// "Printer : " and the name of the printer jobs go to.
QString ListPrinterHint();
