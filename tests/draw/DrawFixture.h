#pragma once

// Drawing state of one pass set up on a device context, as the library's
// entry sets it: scale, origin, extents, pens, colours, fonts and angle.

#include "draw/DrawState.h"
#include "draw/FigureTypes.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <gtest/gtest.h>

namespace zapra::test {

/// The three fonts for a drawing angle: the main font along the angle, the
/// vertical ones a further 90 degrees, each turned by 180 degrees where it
/// would stand upside down.
inline void makeDrawFonts(std::int32_t angle, std::int32_t height)
{
    using namespace zapra::draw;
    gdi::Font font;
    font.face = "Courier New";
    font.height = height;
    font.escapement = (angle + textFlipCorrection(angle)) * 10;
    mainFont = font;
    font.escapement = (angle + 90 + textFlipCorrection(angle + 90)) * 10;
    verticalFont = font;
    font.underline = true;
    verticalUnderlinedFont = font;
}

inline void setUpDrawState(gdi::DeviceContext &canvas, std::int32_t angle = 0)
{
    using namespace zapra::draw;
    destroyRegionStack();
    drawCanvas = &canvas;
    drawScale = 1.0;
    drawOriginX = 0.0;
    drawOriginY = 0.0;
    runningExtents = Extents_t{};
    penWidth = 1.0;
    penWidthOther = 1.0;
    currentBackgroundColor = -1;
    drawAngle = angle;
    makeDrawFonts(angle, -10);
    canvas.setBrush({gdi::BrushStyle::bsClear, gdi::clWhite});
    canvas.selectFont(mainFont);
    canvas.setTextAlign(gdi::TA_LEFT);
}

inline void tearDownDrawState()
{
    zapra::draw::destroyRegionStack();
    zapra::draw::drawCanvas = nullptr;
}

/// A drawing pass on a recording context.
class DrawFixture : public ::testing::Test
{
protected:
    void SetUp() override { setUpDrawState(dc); }
    void TearDown() override { tearDownDrawState(); }

    gdi::RecordingDeviceContext dc;
};

} // namespace zapra::test
