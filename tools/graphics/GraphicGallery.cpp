// Renders every picture of a graphic database to a PNG file, so that a
// person can look at the pictures and at the index values the layout reads:
//
//     GraphicGallery <folder with graphic.idx and graphic.dat> <output folder>
//
// Each picture is drawn with its dimension lines, fitted into the image;
// red marks show the insertion point (cross), the connection point for the
// next part (circled cross), the nut positions (short bars) and the anchor of
// the position balloon (dot). The first line names the picture and its
// values. Exit code 0 when every picture was drawn, 1 otherwise.

#include "draw/DrawList.h"
#include "draw/DrawState.h"
#include "draw/FigureTypes.h"
#include "draw/FilledFigures.h"
#include "draw/GraphicElementStream.h"
#include "draw/GraphicIndexRecord.h"
#include "draw/WorldPrimitives.h"
#include "platform/gdi/ProgramFonts.h"
#include "platform/gdi/QPainterDeviceContext.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace zapra;
using namespace zapra::draw;

namespace {

constexpr int imageWidth = 480;
constexpr int imageHeight = 560;
constexpr int margin = 30;
constexpr int titleHeight = 40;

void setUpPass(gdi::DeviceContext &canvas, double scale)
{
    closeFiguresAbove(0);
    drawCanvas = &canvas;
    drawScale = scale;
    drawOriginX = 0.0;
    drawOriginY = 0.0;
    runningExtents = Extents_t{};
    penWidth = 1.0;
    penWidthOther = 1.0;
    currentBackgroundColor = -1;
    drawAngle = 0;
    gdi::Font font;
    font.height = -14;
    mainFont = font;
    font.escapement = 900;
    verticalFont = font;
    font.underline = true;
    verticalUnderlinedFont = font;
    canvas.setBrush({gdi::BrushStyle::bsClear, gdi::clWhite});
    canvas.selectFont(mainFont);
    canvas.setTextAlign(gdi::TA_LEFT);
}

/// The red marks of the index values, `size` device units large. They are
/// drawn on the device directly (the drawing's own colour classes paint
/// lines black) and widen the extents so that the fit keeps them in view.
void drawMarks(const GraphicIndexRecord &record, int size)
{
    gdi::DeviceContext &dc = canvas();
    const gdi::Pen saved = dc.pen();
    dc.setPen({.style = gdi::PenStyle::psSolid, .width = 1, .color = gdi::clRed});
    dc.setBrush({gdi::BrushStyle::bsClear, gdi::clWhite});
    const auto widen = [&](double x, double y) {
        const double s = size / drawScale;
        runningExtents.minX = std::min(runningExtents.minX, graphicX(x - s));
        runningExtents.maxX = std::max(runningExtents.maxX, graphicX(x + s));
        runningExtents.minY = std::min(runningExtents.minY, graphicY(y - s));
        runningExtents.maxY = std::max(runningExtents.maxY, graphicY(y + s));
    };
    const auto cross = [&](double x, double y) {
        widen(x, y);
        const gdi::Point p = worldToDevice(x, y);
        dc.moveTo(p.x - size, p.y);
        dc.lineTo(p.x + size + 1, p.y);
        dc.moveTo(p.x, p.y - size);
        dc.lineTo(p.x, p.y + size + 1);
        return p;
    };
    cross(0, 0);
    const gdi::Point next = cross(record.insertX, record.insertY);
    dc.ellipse(next.x - size * 2 / 3, next.y - size * 2 / 3, next.x + size * 2 / 3 + 1, next.y + size * 2 / 3 + 1);
    for (std::int16_t nutY : {record.nutY1, record.nutY2}) {
        if (nutY == 0)
            continue;
        widen(5, nutY);
        const gdi::Point p = worldToDevice(5, nutY);
        dc.moveTo(p.x - size, p.y);
        dc.lineTo(p.x + size + 1, p.y);
    }
    const double markY = record.markY + record.markYExtra / 2;
    widen(record.markX, markY);
    const gdi::Point mark = worldToDevice(record.markX, markY);
    dc.setBrush({gdi::BrushStyle::bsSolid, gdi::clRed});
    dc.ellipse(mark.x - 3, mark.y - 3, mark.x + 4, mark.y + 4);
    dc.setBrush({gdi::BrushStyle::bsClear, gdi::clWhite});
    dc.setPen(saved);
}

std::string fileNameOf(const std::string &name)
{
    std::string out;
    for (char c : name)
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return out.empty() ? "_" : out;
}

bool render(const GraphicIndexRecord &record, const QString &outputFolder)
{
    const std::string name(record.name, std::find(record.name, record.name + graphicNameSize, '\0'));
    try {
        // Measure at scale 1, with the marks, from the insertion point.
        gdi::RecordingDeviceContext measuring;
        setUpPass(measuring, 1.0);
        drawGraphicElements(record.dataOffset);
        closeFiguresAbove(0);
        drawMarks(record, 8);
        const Extents_t extents = runningExtents;
        const double width = std::max(extents.maxX - extents.minX, 1.0);
        const double height = std::max(extents.maxY - extents.minY, 1.0);
        const double scale = std::min({(imageWidth - 2.0 * margin) / width,
                                       (imageHeight - 2.0 * margin - titleHeight) / height, 4.0});

        gdi::ImageDeviceContext image(imageWidth, imageHeight);
        setUpPass(image, scale);
        const double left = (imageWidth - width * scale) / 2;
        drawOriginX = left - extents.minX * scale;
        drawOriginY = margin + titleHeight - extents.minY * scale;
        drawGraphicElements(record.dataOffset);
        closeFiguresAbove(0);
        drawMarks(record, 8);

        const std::u16string title = QString::fromStdString(name).toStdU16String();
        const std::u16string values =
            QStringLiteral("height %1  insert %2,%3  nuts %4/%5  mark %6,%7")
                .arg(record.heightStep)
                .arg(record.insertX)
                .arg(record.insertY)
                .arg(record.nutY1)
                .arg(record.nutY2)
                .arg(record.markX)
                .arg(record.markY)
                .toStdU16String();
        image.setPen({.style = gdi::PenStyle::psSolid, .width = 1, .color = gdi::clBlack});
        image.textOut(8, 6, title);
        image.textOut(8, 24, values);
        drawCanvas = nullptr;
        const QString path = QDir(outputFolder).filePath(QString::fromStdString(fileNameOf(name) + ".png"));
        if (!image.savePng(path)) {
            std::cerr << name << ": cannot write " << path.toStdString() << "\n";
            return false;
        }
        return true;
    } catch (const std::exception &error) {
        drawCanvas = nullptr;
        std::cerr << name << ": " << error.what() << "\n";
        return false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: GraphicGallery <folder with graphic.idx and graphic.dat> <output folder>\n";
        return 2;
    }
    gdi::loadProgramFonts();
    const QDir database(QString::fromLocal8Bit(argv[1]));
    const QString outputFolder = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(outputFolder)) {
        std::cerr << "cannot create " << outputFolder.toStdString() << "\n";
        return 1;
    }

    std::ifstream index(database.filePath(QStringLiteral("graphic.idx")).toStdString(), std::ios::binary);
    std::FILE *data = std::fopen(database.filePath(QStringLiteral("graphic.dat")).toStdString().c_str(), "rb");
    if (!index || !data) {
        std::cerr << "graphic database not found in " << argv[1] << "\n";
        if (data)
            std::fclose(data);
        return 1;
    }
    useGraphicDataFile(data);
    graphicsRecordFields = GraphicsRecordFields{};

    int drawn = 0;
    int failed = 0;
    GraphicIndexRecord record;
    while (index.read(reinterpret_cast<char *>(&record), static_cast<std::streamsize>(graphicIndexRecordSize)))
        (render(record, outputFolder) ? drawn : failed) += 1;
    graphicDataFile = nullptr;
    std::fclose(data);
    std::cout << drawn << " pictures written to " << outputFolder.toStdString() << "\n";
    return failed == 0 ? 0 : 1;
}
