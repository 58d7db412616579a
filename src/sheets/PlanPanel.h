#pragma once

// The location-plan panel of a drawing sheet: the pipe in plan at its angle
// with the plant's grid axes and the distances to them, the steel
// attachment, the plant directions, the pipe's movements, a north arrow, a
// coordinate cross and the pre-set diagrams, all from the support's K
// fields. On a device context (sheet on screen, printer, image) or, with
// DxfSheetMode on and without a canvas, as DXF entities into DxfSheetList.
//
// Panel units: x 0..1600 to the right, y 0..PH upwards, PH 680, 710 when a
// feet-inch distance of the axes (K_OMASS_A_I..D_I) is set, 750 when one of
// the steel attachment (K_OMASS_X_I..V_I) is.

#include <QString>

#include <cstdint>

namespace zapra::gdi {
class DeviceContext;
}

namespace zapra::sheets {

/// The height of the panel for the current K fields (680 without the plan).
std::int32_t PlanPanelHeight(bool showLageplan);

/// Whether a distance of the steel attachment (trimmed, 28 units a
/// character) fits the gap it is centred in: half its width below half the
/// gap. One that does not is turned across the gap or moved beside it.
bool SteelDistanceFits(const QString &text, std::int32_t gap);

/// Draws the panel into the box whose bottom-left corner is (X0, Y0) and
/// whose size is Width × Height (device units). On a canvas the panel keeps
/// its proportions and sits in the box's top-right corner (the canvas is
/// left in the panel's isotropic mapping); without one (DXF mode) X0 is the
/// right reference of the plan and Y0 is not used. showAnsicht is accepted
/// and not used. A box without width or height draws nothing.
void DrawPlanAndAxes(gdi::DeviceContext *Canvas, std::int32_t X0, std::int32_t Y0, std::int32_t Width,
                     std::int32_t Height, bool showLageplan, bool showKoordinatenkreuz, bool showVorspannung,
                     bool showNordpfeil, bool showAnsicht);

} // namespace zapra::sheets
