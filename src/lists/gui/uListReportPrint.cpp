/*
 * Runs a prepared report through the shared printer as one job: orientation and title are set
 * before BeginDoc, the report draws its pages and asks for each new one through the callback, and
 * EndDoc decides whether the job counts as printed.
 */
#include "lists/gui/uListReportPrint.h"

#include "common/LanguageModules.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "platform/print/Printer.h"

#include <QPainter>

bool PrintListReport(QWidget *form, const zapra::report::TReport &report, const QString &title)
{
    zapra::print::TPrinter &printer = zapra::print::Printer();
    printer.SetOrientation(report.Landscape ? zapra::print::TPrinterOrientation::Landscape
                                            : zapra::print::TPrinterOrientation::Portrait);
    printer.SetTitle(title);
    if (!printer.BeginDoc())
        return false;
    QPainter &painter = printer.Canvas().painter();
    // The painter belongs to the printer's canvas, so its state is put back afterwards; the report
    // starts untransformed, with a black pen and no fill.
    painter.save();
    painter.resetTransform();
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    report.Render(painter, [&printer] { return printer.NewPage(); });
    painter.restore();
    if (printer.EndDoc())
        return true;
    FormMsgErrorOk(form, QStringLiteral("The print job could not be finished."));
    return false;
}

bool SetUpListPrinter(QWidget *form) { return zapra::print::PrinterSetupDialog(form); }

QString ListPrinterHint() { return TranslatedWindowText(QStringLiteral("Printer : ")) + zapra::print::Printer().PrinterName(); }
