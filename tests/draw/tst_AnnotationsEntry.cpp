// Dimensions and balloons through the C entry: the fit leaves them room, the
// rendered picture stays inside the window, and a PDF of the drawing holds
// their texts as a PDF reader extracts them.

#include "DrawEntryFixture.h"

#include "draw/LayoutState.h"
#include "draw/WeldSymbols.h"
#include "platform/gdi/QPainterDeviceContext.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

using namespace zapra::draw;
using namespace zapra::test;
namespace gdi = zapra::gdi;

namespace {

// An eye nut 40 wide and 100 high and a rod 400 long under it, each with
// its balloon's mark halfway down (markYExtra: its height), as the shipped
// pictures have it; the same eye nut with its mark on its top edge.
constexpr const char *annotationPictures = R"(
graphic 620120
  insertY 100
  heightStep 100
  markX 25
  markYExtra 100
  dimensionX 60
  line -20 0 20 0
  line -20 100 20 100
  line -20 0 -20 100 mode=1
end
graphic 620121
  insertY 100
  heightStep 100
  markX 25
  dimensionX 60
  line -20 0 20 0
  line -20 100 20 100
  line -20 0 -20 100 mode=1
end
graphic 660420
  insertY 400
  heightStep 400
  markX 10
  markYExtra 400
  dimensionX 60
  line 8 0 8 400 mode=1
end
)";

void placeEachPartByCode(std::int32_t part, std::int32_t, std::int32_t) { placeTheCode(part); }

class AnnotationsEntry : public LinkedEntryFixture
{
protected:
    void SetUp() override
    {
        LinkedEntryFixture::SetUp();
        compilePictures(annotationPictures);
        groupLayouts[62] = placeEachPartByCode;
        groupLayouts[66] = placeEachPartByCode;
        call.parts = makeParts({{u"62012000", u"0000", u"17"}, {u"66042000", u"0400", u"23"}});
        call.dimensions.Span = 600;
        setPadded(call.view.WeldSizeText, u"a5");
        setPadded(call.view.TotalHeightText, u"500");
        setPadded(call.view.TotalHeightTextImperial, u"1'-7.69");
        setPadded(call.view.LevelTopLeftText, u"+12.000");
        setPadded(call.view.LevelTopLeftTextImperial, u"EL 39'-4");
        // The window inside a larger picture, so that ink beyond it shows.
        call.view.Window = {100.0F, 100.0F, 500.0F, 900.0F};
    }

    double measure()
    {
        double scale = 0.0;
        EXPECT_EQ(draw(nullptr, &scale), 0) << std::string(call.messageText().begin(), call.messageText().end());
        return scale;
    }

    /// Dark pixels outside the window, and the rectangle holding them.
    static int inkOutside(const QImage &image, const QRect &window, QRect *where = nullptr)
    {
        int count = 0;
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!window.contains(x, y) && qGray(image.pixel(x, y)) < 128) {
                    ++count;
                    bounds |= QRect(x, y, 1, 1);
                }
        if (where)
            *where = bounds;
        return count;
    }

    std::string pdfText(const QString &name)
    {
        const QString path = folder() + QLatin1Char('/') + name;
        {
            gdi::PdfDeviceContext pdf(path, QPageSize(QPageSize::A4), 100);
            EXPECT_EQ(draw(&pdf), 0);
            EXPECT_TRUE(pdf.finish());
        }
        const ProcessResult result = runProcess(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path,
                                                                               QStringLiteral("-")});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return result.out.toStdString();
    }
};

TEST_F(AnnotationsEntry, TheFitLeavesRoomForDimensionsAndBalloons)
{
    // In a wide window the height limits the scale: the dimensions above
    // and below take room, the balloons (beside the drawing, each at its
    // part's mark) do not.
    call.view.ShowDimensions = 0;
    call.view.ShowPositions = 0;
    const double bare = measure();
    call.view.ShowDimensions = 1;
    const double dimensioned = measure();
    call.view.ShowDimensions = 0;
    call.view.ShowPositions = 1;
    const double numbered = measure();
    call.view.ShowDimensions = 1;
    const double both = measure();
    EXPECT_LT(dimensioned, bare);
    EXPECT_LT(both, bare);
    EXPECT_LE(both, dimensioned);
    EXPECT_EQ(numbered, bare);

    // A balloon stands at its mark's height: one whose mark lies on the
    // drawing's top edge reaches above the drawing by its radius, and only
    // that takes room, so that the balloon stays inside the window.
    const TUebergabe1 beside = call.parts;
    call.parts = makeParts({{u"62012100", u"0000", u"17"}, {u"66042000", u"0400", u"23"}});
    call.view.ShowDimensions = 0;
    const double edge = measure();
    EXPECT_LT(edge, bare);
    EXPECT_GT(edge, 0.97 * bare);
    call.parts = beside;

    // In a window so narrow that its width limits the scale, the balloons
    // take room beside the drawing.
    call.view.Window = {0.0F, 0.0F, 800.0F, 60.0F};
    call.view.ShowDimensions = 0;
    call.view.ShowPositions = 0;
    const double narrow = measure();
    call.view.ShowPositions = 1;
    EXPECT_LT(measure(), narrow);
}

TEST_F(AnnotationsEntry, NoInkOutsideTheWindow)
{
    // Upright and slightly turned. (Turned by a quarter in this landscape
    // window the span, 600 mm of lines, outgrows the room the fit reserves
    // for the annotations, which it measures at one device unit per
    // millimetre.)
    for (std::int32_t angle : {0, 30, -20}) {
        call.view.Angle = angle;
        for (const char16_t *unit : {u"M", u"I"}) {
            setPadded(call.view.UnitCode, unit);
            gdi::ImageDeviceContext image(1000, 600);
            ASSERT_EQ(draw(&image), 0);
            const QImage &picture = image.image();
            if (qEnvironmentVariableIsSet("ZAPRA_KEEP_PICTURES"))
                picture.save(QStringLiteral("/tmp/annot-%1-%2.png").arg(angle).arg(QChar(unit[0])));
            QRect where;
            EXPECT_EQ(inkOutside(picture, QRect(100, 100, 800, 400), &where), 0)
                << angle << " " << char(unit[0]) << " ink within " << where.left() << "," << where.top() << " "
                << where.right() << "," << where.bottom();
            EXPECT_GT(inkOutside(picture, QRect(0, 0, 0, 0)), 100) << "something is drawn";
        }
    }
}

TEST_F(AnnotationsEntry, APdfReaderFindsTheTexts)
{
    const std::string metric = pdfText(QStringLiteral("metric.pdf"));
    for (const char *text : {"100", "400", "500", "600", "a5", "17", "23", "+12.000"})
        EXPECT_NE(metric.find(text), std::string::npos) << text << " in\n" << metric;

    setPadded(call.view.UnitCode, u"I");
    const std::string imperial = pdfText(QStringLiteral("imperial.pdf"));
    for (const char *text : {"3.937", "15.748", "1'-7.69", "23.62", "a5", "17", "23", "EL 39'-4"})
        EXPECT_NE(imperial.find(text), std::string::npos) << text << " in\n" << imperial;
}

} // namespace
