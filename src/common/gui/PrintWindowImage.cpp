#include "common/gui/PrintWindowImage.h"

#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

void PrintWindowImage(QWidget *window, double pageFraction)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPixmap image = window->grab();
    QPainter painter(&printer);
    const QSize page = painter.viewport().size() * pageFraction;
    const QSize size = image.size().scaled(page, Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, 0), size), image);
}
