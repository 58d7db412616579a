/*
 * Keeps one process-wide cursor in an optional, which InstallDragCopyCursor fills by painting a
 * pixmap and DragCopyCursor reads; while it is empty the platform's shape is used.
 */
#include "common/gui/DragCopyCursor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <optional>

namespace {

std::optional<QCursor> &dragCopyCursorSlot()
{
    static std::optional<QCursor> cursor;
    return cursor;
}

} // namespace

// Needs a running GUI application, since it paints on a QPixmap. Calling it again replaces the
// cursor.
void InstallDragCopyCursor()
{
    QPixmap image(32, 32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(10, 19);
    arrow.lineTo(7, 12);
    arrow.lineTo(12, 12);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    painter.setBrush(Qt::white);
    // The box spans 14 to 26 across and 18 to 30 down, so the plus strokes cross at its centre,
    // (20, 24).
    painter.drawRect(14, 18, 12, 12);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(17, 24, 23, 24);
    painter.drawLine(20, 21, 20, 27);
    painter.end();
    // The hot spot (1, 1) is the tip of the arrow.
    dragCopyCursorSlot() = QCursor(image, 1, 1);
}

QCursor DragCopyCursor()
{
    if (const auto &cursor = dragCopyCursorSlot())
        return *cursor;
    return QCursor(Qt::DragCopyCursor);
}
