// Draws the drawing sheet's own pictures into a folder: the maker's logo
// (TRAVIK_BMP) and the weld-symbol legends in millimetres (NAHT_MM_BMP) and
// in inches (NAHT_UNC_BMP). The program ships the PNG files of
// assets/sheets; run this to draw them again:
//
//     QT_QPA_PLATFORM=offscreen build/bin/SheetBitmaps assets/sheets

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

QImage Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

/// A neutral mark: a pipe in section hanging from a rod, and the name.
QImage Logo()
{
    QImage image = Blank(900, 300);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(20, 40, 90);
    p.setPen(QPen(ink, 14, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(150, 20, 150, 120);                  // rod
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(80, 110, 140, 140), 0, -180 * 16); // clamp
    p.drawLine(80, 180, 80, 120);
    p.drawLine(220, 180, 220, 120);
    p.setPen(QPen(ink, 6));
    p.drawEllipse(QRectF(105, 135, 90, 90));          // pipe
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(150);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(270, 40, 620, 200), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TRAVIK"));
    p.fillRect(QRectF(275, 245, 600, 10), ink);
    return image;
}

/// A fillet weld between a plate and a web, with its symbol: the arrow to
/// the joint, the reference line, the fillet triangle below it (arrow side)
/// and the size before it.
QImage WeldLegend(const QString &size, const QString &caption)
{
    QImage image = Blank(600, 400);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 5));
    // The joint: a horizontal plate, a vertical web and the weld.
    p.drawLine(40, 300, 260, 300);
    p.drawLine(40, 340, 260, 340);
    p.drawLine(120, 300, 120, 120);
    p.drawLine(160, 300, 160, 120);
    QPainterPath weld;
    weld.moveTo(160, 300);
    weld.lineTo(200, 300);
    weld.lineTo(160, 260);
    weld.closeSubpath();
    p.fillPath(weld, Qt::black);
    // The arrow from the reference line to the weld.
    p.drawLine(300, 150, 185, 285);
    QPainterPath head;
    head.moveTo(182, 289);
    head.lineTo(188, 262);
    head.lineTo(204, 276);
    head.closeSubpath();
    p.fillPath(head, Qt::black);
    // Reference line and fillet symbol on the arrow side.
    p.drawLine(300, 150, 560, 150);
    QPainterPath fillet;
    fillet.moveTo(420, 150);
    fillet.lineTo(420, 200);
    fillet.lineTo(470, 150);
    p.drawPath(fillet);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(48);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(300, 155, 115, 60), Qt::AlignRight | Qt::AlignTop, size);
    font.setPixelSize(40);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRectF(280, 260, 310, 120), Qt::AlignCenter | Qt::TextWordWrap, caption);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: SheetBitmaps <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool ok = Logo().save(folder.filePath(QStringLiteral("TRAVIK_BMP.png"))) &&
                    WeldLegend(QStringLiteral("a5"), QStringLiteral("a = throat\nthickness [mm]"))
                        .save(folder.filePath(QStringLiteral("NAHT_MM_BMP.png"))) &&
                    WeldLegend(QStringLiteral("1/4"), QStringLiteral("leg size\n[inch]"))
                        .save(folder.filePath(QStringLiteral("NAHT_UNC_BMP.png")));
    return ok ? 0 : 1;
}
