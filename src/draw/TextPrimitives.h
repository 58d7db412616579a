#pragma once

// Texts at world points: with the main font along the drawing angle or the
// vertical font turned by a further 90 degrees. The fonts are never upside
// down; when the drawing angle turns a font by 180 degrees to stay readable,
// the alignment flips with it and padding blanks change ends.

#include <cstdint>
#include <string>

namespace zapra::draw {

/// Writes a text at a device point; non-zero flags apply only to this text.
/// Texts are never recorded into filled figures.
void drawDeviceText(std::int32_t x, std::int32_t y, const std::u16string &text, std::int32_t flags);
/// The alignment flags of a text whose font is turned by 180 degrees at the
/// drawing angle plus `extraAngle`: left and right exchanged (centred
/// stays), bottom becomes top and top becomes bottom.
std::int32_t adjustTextAlignment(std::int32_t flags, std::int32_t extraAngle);

/// While one lives, every text widens the running extents by the whole box
/// its letters take (in world units at `drawScale`, on the side of its
/// point its alignment puts it, whichever way the drawing angle turns the
/// font) in place of the partial widening of the drawing pass: the fit
/// measures the room of the annotations with it.
class WholeTextBoxes
{
public:
    WholeTextBoxes();
    ~WholeTextBoxes();
    WholeTextBoxes(const WholeTextBoxes &) = delete;
    WholeTextBoxes &operator=(const WholeTextBoxes &) = delete;

private:
    bool m_previous;
};

/// Main font; widens the running extents.
void drawText(double x, double y, const std::u16string &text, std::int32_t flags);
void drawMarkText(double x, double y, const std::u16string &text, std::int32_t flags);
/// Vertical font; no extents.
void drawVerticalText(double x, double y, const std::u16string &text, std::int32_t flags);
/// Vertical font; widens the extents' minimum x.
void drawVerticalTextTracked(double x, double y, const std::u16string &text, std::int32_t flags);

/// Height and width of a text in the main (vertical) font divided by
/// `divisor`; a null output is skipped.
void measureText(const std::u16string &text, double divisor, double *height, double *width);
void measureVerticalText(const std::u16string &text, double divisor, double *height, double *width);

/// The text element of a graphic on a metric drawing: drawn for unit
/// selectors 0 and 1, on the baseline, centred when `centring` is 1.0.
void drawTextMetric(double x, double y, std::int32_t unitSelector, double centring, const std::u16string &text);
/// The text element on an imperial drawing: drawn for unit selectors 0 and
/// 2; a selector-0 text is a millimetre value and is written in inches.
void drawTextImperial(double x, double y, std::int32_t unitSelector, double centring, const std::u16string &text);

/// A millimetre text as inches with three decimals: every character that is
/// not a digit counts as 0 ("M20" is 20 mm); the C run time's decimal point.
std::u16string inchTextOfMillimetres(const std::u16string &text);

} // namespace zapra::draw
