// The graphic database the build compiles from assets/graphics: the part
// families it holds, the index values the layout relies on, a whole hanger
// stacked from its pictures, and the gallery that renders them for review.

#include "GraphicDatabaseFixture.h"
#include "platform/gdi/ImageProbes.h"

#include "draw/DrawState.h"
#include "draw/FilledFigures.h"
#include "draw/PseudoSymbols.h"
#include "platform/gdi/QPainterDeviceContext.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace zapra::draw;

namespace {

std::vector<GraphicIndexRecord> shippedRecords()
{
    const QByteArray index = zapra::test::readAll(zapra::test::binDir() + QStringLiteral("/graphic.idx"));
    std::vector<GraphicIndexRecord> records(static_cast<std::size_t>(index.size()) / graphicIndexRecordSize);
    std::memcpy(records.data(), index.constData(), records.size() * graphicIndexRecordSize);
    return records;
}

std::string nameOf(const GraphicIndexRecord &record)
{
    return std::string(record.name, std::find(record.name, record.name + graphicNameSize, '\0'));
}

class DemoGraphics : public zapra::test::GraphicDatabaseFixture
{
protected:
    void SetUp() override
    {
        GraphicDatabaseFixture::SetUp();
        openFiles(zapra::test::binDir() + QStringLiteral("/graphic.idx"),
                  zapra::test::binDir() + QStringLiteral("/graphic.dat"));
    }
};

TEST_F(DemoGraphics, HoldsAPictureOfEachPartFamilyWithStackingValues)
{
    const std::set<std::string> expected = {
        "600120", "606120",           // beam attachment, and turned
        "610120", "612120",           // clevis, and turned under a top connection
        "620120", "620120S",          // eye nut, and in a side view
        "660420", "660220", "660620", // threaded rods
        "680420", "680220",           // threaded rods ending in a nut
        "210230", "211030",           // spring can and its load column
        "110320", "111320", "112020", // constant hanger
        "113320", "114320",           // its housing and load bolt turned
        "391210", "391220", "391230", // rigid strut
        "301001", "301220", "301210", "301003", // shock absorber
        "421120", "421120S",          // pipe clamp, and turned
        "461120-600", "461120-600S",  // riser clamp on two rods, and turned
    };
    const std::set<std::string> withNuts = {"610120", "612120", "660420", "660220", "660620",
                                            "680420", "680220", "211030", "112020"};
    std::set<std::string> names;
    for (const GraphicIndexRecord &record : shippedRecords()) {
        const std::string name = nameOf(record);
        SCOPED_TRACE(name);
        names.insert(name);
        EXPECT_FALSE(isPseudoNumber(leadingNumber(record.name, graphicNameSize)));
        // The next part hangs straight under this one, as far down as the
        // dimension chain grows.
        EXPECT_EQ(record.insertX, 0);
        EXPECT_GT(record.heightStep, 0);
        EXPECT_EQ(record.insertY, record.heightStep);
        EXPECT_GT(record.markYExtra, 0);
        EXPECT_GT(record.dimensionX, record.markX);
        EXPECT_EQ(record.nutY1 != 0 || record.nutY2 != 0, withNuts.contains(name));
    }
    EXPECT_EQ(names, expected);
}

TEST_F(DemoGraphics, EachPictureCoversItsConnectionPointAndNuts)
{
    for (const GraphicIndexRecord &record : shippedRecords()) {
        SCOPED_TRACE(nameOf(record));
        runningExtents = {1e9, -1e9, 1e9, -1e9};
        dc.clear();
        ASSERT_NO_THROW(drawGraphicElements(record.dataOffset));
        EXPECT_EQ(regionStack.size(), 0u) << "a filled figure left open";
        EXPECT_FALSE(dc.calls().empty());
        const Extents_t e = runningExtents;
        EXPECT_LE(e.minY, 0.0);
        EXPECT_GE(e.maxY, record.insertY - 1.0);
        for (std::int16_t nutY : {record.nutY1, record.nutY2}) {
            if (nutY == 0)
                continue;
            EXPECT_LE(e.minX, 5.0);
            EXPECT_GE(e.maxX, 5.0);
            EXPECT_LE(e.minY, nutY);
            EXPECT_GE(e.maxY, nutY);
        }
    }
}

TEST_F(DemoGraphics, AHangerStackedFromItsPicturesDrawsAsOne)
{
    // Beam attachment, clevis, rod, spring can with its load column, rod,
    // pipe clamp: each part at the connection point of the one above.
    const std::vector<std::string> chain = {"600120", "610120", "660420", "210230", "211030", "660220", "421120"};
    double y = 0;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        putPicture(i, chain[i], 0, y);
        y = drawList[i].nextY;
    }
    drawListCount = static_cast<std::int32_t>(chain.size());
    EXPECT_EQ(y, 50 + 90 + 400 + 300 + 60 + 200 + 170);

    constexpr double scale = 0.4;
    constexpr int width = 300;
    constexpr int height = 600;
    constexpr int top = 30;
    zapra::test::tearDownDrawState();
    auto image = std::make_unique<zapra::gdi::ImageDeviceContext>(width, height);
    zapra::test::setUpDrawState(*image);
    image->setViewportOrg(width / 2, top);
    drawScale = scale;
    runningExtents = {1e9, -1e9, 1e9, -1e9};
    ASSERT_NO_THROW(drawDrawList());
    EXPECT_DOUBLE_EQ(runningExtents.maxY, y + 110) << "the clamp's centre line under the pipe";
    // The flange's dimension text stands above its baseline at -34.
    EXPECT_LT(runningExtents.minY, -34);
    EXPECT_GT(runningExtents.minY, -34 - 40);

    QTemporaryDir pictures;
    const QString path = pictures.filePath(QStringLiteral("hanger.png"));
    ASSERT_TRUE(image->savePng(path));
    zapra::test::tearDownDrawState();
    const QImage png(path);
    ASSERT_FALSE(png.isNull());
    const auto at = [&](double wx, double wy) { return QPointF(width / 2 + wx * scale, top + wy * scale); };
    // The rods' outlines, the can's side, the clamp's band below the pipe
    // and the pipe's horizontal centre line.
    for (const QPointF &p : {at(10, 300), at(-10, 300), at(80, 700), at(-80, 700), at(40, 1270 + 90), at(96, 1270),
                             at(-96, 1270)})
        EXPECT_TRUE(zapra::test::darkNear(png, p.x(), p.y(), 2)) << p.x() << "," << p.y();
    // Nothing between the rod and the can's side.
    EXPECT_EQ(zapra::test::darkPixelsIn(png, QRect(at(25, 200).toPoint(), at(60, 500).toPoint())), 0);
    if (HasFailure()) {
        pictures.setAutoRemove(false);
        std::cout << "picture kept in " << path.toStdString() << std::endl;
    }
}

TEST_F(DemoGraphics, TheGalleryRendersEveryPicture)
{
    QTemporaryDir output;
    const auto result = zapra::test::runProcess(zapra::test::binDir() + QStringLiteral("/GraphicGallery"),
                                                {zapra::test::binDir(), output.path()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    for (const GraphicIndexRecord &record : shippedRecords()) {
        SCOPED_TRACE(nameOf(record));
        const QImage png(output.filePath(QString::fromStdString(nameOf(record)) + QStringLiteral(".png")));
        ASSERT_FALSE(png.isNull());
        int dark = 0;
        int red = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                const QRgb pixel = png.pixel(x, y);
                dark += zapra::test::isDark(pixel) ? 1 : 0;
                red += qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80 ? 1 : 0;
            }
        EXPECT_GT(dark, 300) << "the outline and the title";
        EXPECT_GT(red, 20) << "the marks of the index values";
    }
}

} // namespace
