/*
 * Prints a picture of a window on a printer picked by the installed chooser or, when there is
 * none, by the print dialog.
 */
#include "common/gui/PrintWindowImage.h"

#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include <utility>

namespace {

TWindowImagePrinterChooser &WindowImagePrinterChooser()
{
    static TWindowImagePrinterChooser chooser;
    return chooser;
}

} // namespace

TWindowImagePrinterChooser SetWindowImagePrinterChooser(TWindowImagePrinterChooser chooser)
{
    return std::exchange(WindowImagePrinterChooser(), std::move(chooser));
}

void PrintWindowImage(QWidget *window, double pageFraction)
{
    QPrinter printer;
    // An empty std::function tests as false, which leads to the dialog branch.
    if (const TWindowImagePrinterChooser &chooser = WindowImagePrinterChooser()) {
        if (!chooser(printer, window))
            return;
    } else {
        QPrintDialog dialog(&printer, window);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    const QPixmap image = window->grab();
    QPainter painter(&printer);
    const QSize page = painter.viewport().size() * pageFraction;
    // Small images are enlarged too: 800 x 600 on a 2000 x 3000 page at fraction 0.5 is fitted
    // into 1000 x 1500 and becomes 1000 x 750.
    const QSize size = image.size().scaled(page, Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, 0), size), image);
}
