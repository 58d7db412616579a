// Draws demo supports through the drawing library's entry, with their
// dimensions, weld and elevation marks and position balloons, to PNG and PDF
// files for a person to look at:
//
//     SupportGallery <folder with graphic.idx and graphic.dat> <output folder>
//                    [<folder of record sets>]
//
// The supports are the record sets (*.support) of the folder, by default
// those of the tests. Each is drawn in millimetres at 0, 90, 180 and 270
// degrees and upright in inches, into a window framed in grey (nothing may
// be drawn outside the frame), and upright on a PDF page; <name>-names.txt
// lists the pictures of its upright drawing; contact-sheet.png shows every
// upright metric drawing on one page. The supports are laid out as the
// program lays them out: a part of a group without a layout of its own (a
// sub-part such as 81001100, which only lends its position text to a
// balloon) is passed over, never placed as a picture of its code. Exit
// code 0 when every drawing answered 0.

#include "draw/Draw.h"
#include "draw/GraphicPlacement.h"
#include "draw/DrawList.h"
#include "SupportRecordSet.h"
#include "SupportRendering.h"
#include "platform/gdi/ProgramFonts.h"
#include "platform/gdi/QPainterDeviceContext.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace zapra;

namespace {

constexpr int imageWidth = tools::supportImageWidth;
constexpr int imageHeight = tools::supportImageHeight;

/// The pictures and pseudo symbols of the last layout, one a line.
std::string drawListNames()
{
    std::string out;
    for (std::int32_t i = 0; i < draw::drawListCount; ++i) {
        const draw::DrawListItem &item = draw::drawList[static_cast<std::size_t>(i)];
        out += std::string(item.name, strnlen(item.name, sizeof item.name));
        out += ' ';
        out += item.view != 0 ? item.view : '-';
        out += '\n';
    }
    return out;
}

bool report(const std::string &file, std::int32_t result, const std::string &message)
{
    if (result == 0) {
        std::printf("%s\n", file.c_str());
        return true;
    }
    std::fprintf(stderr, "%s: result %d %s\n", file.c_str(), result, message.c_str());
    return false;
}

/// The upright metric drawing of every support side by side, named, on one
/// page for review: contact-sheet.png.
bool writeContactSheet(const QDir &output, const std::vector<tools::SupportRecordSet> &sets)
{
    constexpr int columns = 4;
    constexpr int cellWidth = imageWidth / 3;
    constexpr int cellHeight = imageHeight / 3 + 20;
    const int rows = static_cast<int>((sets.size() + columns - 1) / columns);
    QImage sheet(columns * cellWidth, std::max(rows, 1) * cellHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const QString name = QString::fromStdString(sets[i].name);
        const QImage drawing(output.filePath(QStringLiteral("%1-M-0.png").arg(name)));
        const QRect cell(static_cast<int>(i % columns) * cellWidth, static_cast<int>(i / columns) * cellHeight,
                         cellWidth, cellHeight);
        if (!drawing.isNull())
            painter.drawImage(QPoint(cell.left(), cell.top() + 20),
                              drawing.scaled(cellWidth, cellHeight - 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        painter.setPen(Qt::black);
        painter.drawText(cell.adjusted(4, 2, -4, 0), Qt::AlignLeft | Qt::AlignTop, name);
        painter.setPen(QColor(200, 200, 200));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    painter.end();
    const QString path = output.filePath(QStringLiteral("contact-sheet.png"));
    if (!sheet.save(path)) {
        std::fprintf(stderr, "%s: not written\n", path.toStdString().c_str());
        return false;
    }
    std::printf("%s\n", path.toStdString().c_str());
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: SupportGallery <graphic folder> <output folder> [<record set folder>]\n");
        return 2;
    }
    gdi::loadProgramFonts();
    const std::u16string folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath().toStdU16String();
    const QDir output(QString::fromLocal8Bit(argv[2]));
    if (!QDir().mkpath(output.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    std::vector<tools::SupportRecordSet> sets;
    try {
        sets = tools::readSupportRecordSets(argc > 3 ? argv[3] : ZAPRA_SUPPORT_RECORDS_DIR);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    bool ok = true;
    for (tools::SupportRecordSet &support : sets) {
        tools::setGraphicFolder(support, folder);
        const QString name = QString::fromStdString(support.name);
        for (char16_t unit : {u'M', u'I'}) {
            for (std::int32_t angle : {0, 90, 180, 270}) {
                if (unit == u'I' && angle != 0)
                    continue;
                const std::string file =
                    output.filePath(QStringLiteral("%1-%2-%3.png").arg(name).arg(QChar(unit)).arg(angle)).toStdString();
                gdi::ImageDeviceContext image(imageWidth, imageHeight);
                tools::SupportDrawing drawing = tools::drawSupportImage(&DLLFunction2, image, support, unit, angle);
                if (!image.savePng(QString::fromStdString(file)))
                    drawing.message += " (PNG not written)";
                ok = report(file, drawing.result, drawing.message) && ok;
                if (unit == u'M' && angle == 0) {
                    QFile names(output.filePath(name + QStringLiteral("-names.txt")));
                    if (names.open(QIODevice::WriteOnly | QIODevice::Truncate))
                        names.write(QByteArray::fromStdString(drawListNames()));
                }
            }
            // The same upright drawing on a PDF page, for text extraction.
            const QString pdfPath = output.filePath(QStringLiteral("%1-%2.pdf").arg(name).arg(QChar(unit)));
            const tools::SupportDrawing drawing = tools::drawSupportPdf(&DLLFunction2, pdfPath, support, unit);
            ok = report(pdfPath.toStdString(), drawing.result, drawing.message) && ok;
        }
    }
    ok = writeContactSheet(output, sets) && ok;
    return ok ? 0 : 1;
}
