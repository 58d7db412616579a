/*
 * Draws the location-plan panel from the support's K fields in a fixed coordinate system 1600
 * units wide, on a canvas or as DXF entities. DrawPlanAndAxes first prepares the mapping or the
 * DXF frame, then its blocks draw in the same panel units through TPanel, which passes lines,
 * circles and texts on to the sheet primitives. The pipe's centre at (920, 280) is the fixed point
 * around which the grid axes, the dimension lines and the steel attachment are laid out. PlanAngle
 * is shared with the pipe symbol and has to be set before that is drawn.
 */
#include "sheets/PlanPanel.h"

#include "common/ArrayOfChar.h"
#include "common/diafeld.h"
#include "data/store/KFields.h"
#include "platform/gdi/DeviceContext.h"
#include "sheets/EXTDRAW.h"
#include "sheets/PipeSymbol.h"
#include "sheets/SheetPrimitives.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <numbers>

namespace zapra::sheets {

namespace {

constexpr std::int32_t TextSize = 28;
constexpr std::int32_t NorthTextSize = 40;
const QString PanelFont = QStringLiteral("Courier New");

// The template deduces the field's length, so K fields of different sizes can be read through one
// name.
template <std::size_t N>
QString Text(const TFixedChars<N> &field)
{
    return ArrayOfCharToString(field);
}

bool IsBlank(const QString &text) { return TrimBlanks(text).isEmpty(); }

double Sin(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }
double Cos(double degrees) { return std::cos(degrees * std::numbers::pi / 180.0); }

/// Draws one panel: the canvas (null in DXF mode) and the pens it takes.
class TPanel
{
public:
    explicit TPanel(gdi::DeviceContext *canvas) : m_canvas(canvas) {}

    void Pen(std::int32_t width, gdi::PenStyle style = gdi::PenStyle::psSolid)
    {
        // DXF output takes no pen from here, and in that mode the canvas is null, so there is
        // nothing to select.
        if (!m_canvas || DxfSheetMode)
            return;
        // Changing a copy of the current pen keeps its other attributes. Since the style defaults
        // to solid, a plain Pen(1) also ends a dotted stretch.
        gdi::Pen pen = m_canvas->pen();
        pen.width = width;
        pen.style = style;
        m_canvas->setPen(pen);
    }
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        SheetMoveTo(m_canvas, x1, y1);
        SheetLineTo(m_canvas, x2, y2);
    }
    /// A line from (x1, y1) to the tip, then the two head strokes from the
    /// tip, the head with `headPen` (0: the line's pen).
    void Arrow(std::int32_t x1, std::int32_t y1, std::int32_t tx, std::int32_t ty, std::int32_t hx1,
               std::int32_t hy1, std::int32_t hx2, std::int32_t hy2, std::int32_t headPen = 0)
    {
        Line(x1, y1, tx, ty);
        // The head pen stays selected after the arrow, so a caller that passes one has to call Pen
        // again before drawing thinner lines.
        if (headPen > 0)
            Pen(headPen);
        Line(tx, ty, hx1, hy1);
        Line(tx, ty, hx2, hy2);
    }
    void Circle(std::int32_t cx, std::int32_t cy, std::int32_t r) { SheetEllipse(m_canvas, cx - r, cy - r, cx + r, cy + r); }
    void Write(const QString &text, double x, double y, double angle = 0.0, std::int32_t size = TextSize)
    {
        AngleTextOut(m_canvas, text, size, x, y, angle, 1, PanelFont);
    }

    gdi::DeviceContext *Canvas() const { return m_canvas; }

private:
    gdi::DeviceContext *m_canvas;
};

/// A1: the two plant-direction arrows chosen by K_KOORAXES_DEF.
void PlantDirections(TPanel &p)
{
    // The first text goes up at 0, 360 and 270, right at 90 and left at 180. The second goes right
    // at 0 and 360, down at 90 and 180, and left at 270. The arrows start at (770, 120), the
    // crossing of the first and the fourth axis. For other values neither arrow nor text is drawn.
    const std::int32_t def = KFields.K_KOORAXES_DEF;
    const QString first = Text(KFields.K_BESCHRI_1);
    const QString second = Text(KFields.K_BESCHRI_2);
    p.Pen(6);
    if (def == 180 || def == 270) {
        p.Arrow(770, 120, 665, 120, 695, 115, 695, 125);
        p.Write(def == 180 ? first : second, 680, 100);
    }
    if (def == 0 || def == 360 || def == 270) {
        p.Arrow(770, 120, 770, 220, 765, 190, 775, 190);
        p.Write(first, 745, 205);
    }
    if (def == 0 || def == 360 || def == 90) {
        p.Arrow(770, 120, 875, 120, 845, 115, 845, 125);
        p.Write(def == 90 ? first : second, 860, 140);
    }
    if (def == 90 || def == 180) {
        p.Arrow(770, 120, 770, 20, 765, 50, 775, 50);
        p.Write(second, 750, 35);
    }
}

struct TAxis
{
    std::int32_t lx1, ly1, lx2, ly2;    // grid line
    std::int32_t cx, cy;                // axis circle and name
    std::int32_t dx1, dy1, dx2, dy2;    // dimension line
    double tx, ty, angle;               // distance text
    double fx, fy;                      // feet-inch text
    double sx, sy;                      // feet-inch text of the steel attachment
};

// Entries 0 and 1 are the vertical axes at x 770 and 1070, entries 2 and 3 the horizontal ones at
// y 440 and 120. Their dimension lines end at the pipe's centre, x 920 or y 280. The feet-inch
// texts stand in rows at y 695 and 735, above the basic height of 680, which is why
// PlanPanelHeight grows when they are filled.
constexpr TAxis Axes[4] = {
    {770, 540, 770, 20, 770, 610, 770, 500, 920, 500, 845, 525, 0, 650, 695, 650, 735},
    {1070, 540, 1070, 20, 1070, 610, 920, 500, 1070, 500, 995, 525, 0, 950, 695, 950, 735},
    {665, 440, 1180, 440, 1270, 440, 710, 440, 710, 280, 690, 360, -90, 1250, 695, 1250, 735},
    {665, 120, 1180, 120, 1270, 120, 710, 280, 710, 120, 690, 200, -90, 1550, 695, 1550, 735},
};

} // namespace

bool SteelDistanceFits(const QString &text, std::int32_t gap)
{
    // Five characters count as 5 * 28 / 2 = 70, so they fit a gap of 150 (half is 75) but not one
    // of 140, because the comparison is strict.
    return static_cast<double>(TrimBlanks(text).size()) * TextSize / 2.0 < gap / 2.0;
}

std::int32_t PlanPanelHeight(bool showLageplan)
{
    if (!showLageplan)
        return 680;
    // The steel attachment's row at y 735 is the higher one, so it is tested first; its 750 also
    // covers the row at 695. Only the texts count here: a filled field raises the panel even if
    // its axis or the attachment is not drawn.
    if (!IsBlank(Text(KFields.K_OMASS_X_I)) || !IsBlank(Text(KFields.K_OMASS_Y_I)) ||
        !IsBlank(Text(KFields.K_OMASS_U_I)) || !IsBlank(Text(KFields.K_OMASS_V_I)))
        return 750;
    if (!IsBlank(Text(KFields.K_OMASS_A_I)) || !IsBlank(Text(KFields.K_OMASS_B_I)) ||
        !IsBlank(Text(KFields.K_OMASS_C_I)) || !IsBlank(Text(KFields.K_OMASS_D_I)))
        return 710;
    return 680;
}

void DrawPlanAndAxes(gdi::DeviceContext *Canvas, std::int32_t X0, std::int32_t Y0, std::int32_t Width,
                     std::int32_t Height, bool showLageplan, bool showKoordinatenkreuz, bool showVorspannung,
                     bool showNordpfeil, bool showAnsicht)
{
    Q_UNUSED(showAnsicht);
    // Set ahead of the size check, so the shared angle is updated even when the box is empty and
    // nothing is drawn.
    PlanAngle = KFields.K_ALPHA;
    if (Width <= 0 || Height <= 0)
        return;
    if (DxfSheetMode) {
        // From here on a null canvas marks DXF output; a canvas handed in by the caller is ignored
        // in this mode.
        Canvas = nullptr;
        DxfPlanFrame.Width = Width;
        DxfPlanFrame.Height = Height;
        // Moving left by the scaled panel width puts x = 1600, the panel's right edge, at X0.
        DxfPlanFrame.OriginX = RoundHalfEven(X0 - DxfPlanFactor() * 1600.0);
        DxfPlanFrame.OriginY = RoundHalfEven(DxfPlanFactor() * 800.0);
    } else {
        if (!Canvas)
            return;
        const std::int32_t panelHeight = PlanPanelHeight(showLageplan);
        // Isotropic mapping needs the window extent before the viewport extent, because setting
        // the latter shrinks it to keep the proportions. The negative height makes y grow upwards.
        Canvas->setMapMode(gdi::MapMode::Isotropic);
        Canvas->setWindowExt(1600, -panelHeight);
        Canvas->setViewportExt(Width, Height);
        Canvas->setWindowOrg(0, 0);
        // The extent actually granted can be smaller than the box. For a box of 800 by 400 and a
        // panel height of 680 the scale is 0.5, which grants 800 by 340; the origin then lies 60
        // above Y0, and the panel touches the top edge with the spare strip below.
        const gdi::Size granted = Canvas->viewportExt();
        Canvas->setViewportOrg(X0 + Width - granted.cx, Y0 - Height + granted.cy);
    }

    TPanel p(Canvas);
    // The K_SHOW_KOOR_AX flags work in reverse: a set flag suppresses its axis, along with the
    // axis's name, distances and steel dimension.
    const bool axisDrawn[4] = {!KFields.K_SHOW_KOOR_AX1, !KFields.K_SHOW_KOOR_AX2, !KFields.K_SHOW_KOOR_AX3,
                               !KFields.K_SHOW_KOOR_AX4};
    const bool steel = KFields.K_SHOW_STEEL_ATTA;

    if (showLageplan) {
        // SAx is kept 590 less than the panel's x: position 0 gives 330, drawn at 920 on the
        // pipe's centre, and 70 gives 465, drawn at 1055. SAy is already a panel y, 280 at
        // position 0 and 136 at 63. So positions within 70 and 63 either way stay between the
        // axes.
        const std::int32_t SAx = RoundHalfEven(KFields.K_ST_ATTA_POS1 / 70.0 * 150.0 * 0.9 + 330.0);
        const std::int32_t SAy = RoundHalfEven(280.0 - KFields.K_ST_ATTA_POS2 / 63.0 * 160.0 * 0.9);

        PlantDirections(p);

        // A2: the grid axes, each with its distances.
        const QString names[4] = {TrimBlanks(Text(KFields.K_ORT_1)), TrimBlanks(Text(KFields.K_ORT_2)),
                                  TrimBlanks(Text(KFields.K_ORT_3)), TrimBlanks(Text(KFields.K_ORT_4))};
        const QString distances[4] = {Text(KFields.K_OMASS_1), Text(KFields.K_OMASS_2), Text(KFields.K_OMASS_3),
                                      Text(KFields.K_OMASS_4)};
        const QString feetInch[4] = {Text(KFields.K_OMASS_A_I), Text(KFields.K_OMASS_B_I), Text(KFields.K_OMASS_C_I),
                                     Text(KFields.K_OMASS_D_I)};
        const QString steelFeetInch[4] = {Text(KFields.K_OMASS_X_I), Text(KFields.K_OMASS_Y_I),
                                          Text(KFields.K_OMASS_U_I), Text(KFields.K_OMASS_V_I)};
        const QString steelDistances[4] = {Text(KFields.K_OMASS_X), Text(KFields.K_OMASS_Y), Text(KFields.K_OMASS_U),
                                           Text(KFields.K_OMASS_V)};
        // Distances from the attachment to the four axes. 180 and 480 are the axes at 770 and 1070
        // less the same 590; at position 0 the gaps are 150, 150, 160 and 160.
        const std::int32_t gaps[4] = {std::abs(SAx - 180), std::abs(SAx - 480), std::abs(440 - SAy),
                                      std::abs(SAy - 120)};
        for (int n = 0; n < 4; ++n) {
            if (!axisDrawn[n])
                continue;
            const TAxis &a = Axes[n];
            p.Pen(3);
            p.Line(a.lx1, a.ly1, a.lx2, a.ly2);
            p.Pen(2);
            p.Circle(a.cx, a.cy, 50);
            p.Write(names[n], a.cx, a.cy);
            p.Pen(1);
            p.Line(a.dx1, a.dy1, a.dx2, a.dy2);
            p.Write(distances[n], a.tx, a.ty, a.angle);
            p.Write(feetInch[n], a.fx, a.fy);
            if (!steel)
                continue;
            p.Write(steelFeetInch[n], a.sx, a.sy);
            const std::int32_t g = gaps[n];
            const bool fits = SteelDistanceFits(steelDistances[n], g);
            if (n == 0 || n == 1) {
                // Both formulas give the middle of the gap, measured from the axis towards the
                // attachment. A text that fits runs along the dimension line at y 70; a longer one
                // is turned across it, below the line.
                const double x = n == 0 ? 770.0 + g / 2.0 : 1070.0 - g / 2.0;
                if (fits)
                    p.Write(steelDistances[n], x, 85, 0);
                else
                    p.Write(steelDistances[n], x, 25, -90);
            } else {
                // The middle of the gap again, counted upwards from its lower end: the attachment
                // for the third axis, the fourth axis itself for the other. Here the fitting text
                // is the turned one, since this dimension line is vertical, and a longer one
                // stands level to the right of it.
                const double y = n == 2 ? SAy + g / 2.0 : 120.0 + g / 2.0;
                if (fits)
                    p.Write(steelDistances[n], 1125, y, -90);
                else
                    p.Write(steelDistances[n], 1180, y, 0);
            }
        }

        // Horizontal reference lines are needed only if a horizontal axis is drawn, vertical ones
        // only if a vertical axis is. The same two flags govern the attachment's lines and the
        // pipe's.
        const bool across = axisDrawn[2] || axisDrawn[3];
        const bool along = axisDrawn[0] || axisDrawn[1];
        // A3: the steel attachment.
        if (steel) {
            p.Pen(1);
            if (across)
                p.Line(770, SAy, 1150, SAy);
            if (along)
                p.Line(SAx + 590, 440, SAx + 590, 65);
            p.Circle(SAx + 590, SAy, 7);
            p.Write(QStringLiteral("SA"), SAx + 630, SAy - 40);
            if (axisDrawn[0])
                p.Line(770, 70, 975, 70);
            if (axisDrawn[1])
                p.Line(975, 70, 1070, 70);
            if (axisDrawn[2])
                p.Line(1140, 440, 1140, 220);
            if (axisDrawn[3])
                p.Line(1140, 220, 1140, 120);
        }

        // A4: the pipe's cross lines.
        p.Pen(1);
        // These lines cross at the pipe's centre and run on past the dimension lines at x 710 and
        // y 500, so that the axis distances end on them.
        if (across)
            p.Line(665, 280, 1070, 280);
        if (along)
            p.Line(920, 540, 920, 120);
        p.Write(QStringLiteral("PA"), 870, 330);

        // A5: the pipe symbol; a failure here leaves the rest of the panel.
        try {
            p.Pen(1);
            // The angle is negated because y grows upwards on this panel; the default arc kind of
            // DrawPipeSymbol matches that. In DXF mode the canvas is null and must not be
            // dereferenced, hence the two calls below.
            const double cosA = Cos(-KFields.K_ALPHA);
            const double sinA = Sin(-KFields.K_ALPHA);
            const bool vertical = KFields.K_RICHTG_KZ == 2;
            if (DxfSheetMode)
                DxfPipeSymbol(vertical, 280, 920, cosA, sinA);
            else
                DrawPipeSymbol(*Canvas, vertical, 280, 920, cosA, sinA);
        } catch (const std::exception &) {
        }

        // A6: the movements.
        p.Write(FormatPlanMovement(Text(KFields.K_KOOR_MOV_N)), 1440, 410);
        p.Write(FormatPlanMovement(Text(KFields.K_KOOR_MOV_S)), 1440, 150);
        p.Write(FormatPlanMovement(Text(KFields.K_KOOR_MOV_E)), 1570, 280);
        p.Write(FormatPlanMovement(Text(KFields.K_KOOR_MOV_W)), 1310, 280);
        // The four arrows leave (1440, 280) and are drawn whatever the movements are; each text
        // stands 20 units beyond its tip.
        p.Arrow(1440, 280, 1330, 280, 1360, 275, 1360, 285);
        p.Arrow(1440, 280, 1440, 390, 1435, 360, 1445, 360);
        p.Arrow(1440, 280, 1550, 280, 1520, 275, 1520, 285);
        p.Arrow(1440, 280, 1440, 170, 1435, 200, 1445, 200);
    }

    // B: the north arrow.
    if (showNordpfeil) {
        // A direction of 0 gives phi 180 and a tip at (1470, 660), the top of the circle; 90 gives
        // (1410, 600), the left. Growing values therefore turn the arrow counterclockwise.
        double phi = 180.0 - KFields.K_NORD_DIR;
        if (phi >= 360.0)
            phi -= 360.0;
        p.Pen(1);
        p.Circle(1470, 600, 60);
        const auto at = [](double angle) {
            return std::pair{TruncToInt32(1470.0 - 60.0 * Sin(angle)), TruncToInt32(600.0 - 60.0 * Cos(angle))};
        };
        const auto tip = at(phi);
        // The two tail points lie on the circle 10 degrees either side of the point opposite the
        // tip, which makes a narrow wedge.
        const auto left = at(phi + 170.0);
        const auto right = at(phi + 190.0);
        p.Line(tip.first, tip.second, left.first, left.second);
        p.Line(tip.first, tip.second, right.first, right.second);
        p.Write(QStringLiteral("N"), 1470, 600, 0, NorthTextSize);
    }

    // C: the pre-set diagrams' line work.
    if (showVorspannung) {
        p.Pen(1);
        p.Arrow(80, 100, 200, 100, 175, 95, 175, 105, 3);
        // Goes back to the thin pen after the arrow head drawn with width 3.
        p.Pen(1);
        p.Line(145, 120, 145, 240);
        p.Line(105, 155, 190, 155);
        p.Line(80, 230, 160, 230);
        p.Line(95, 220, 95, 295);
        p.Circle(145, 155, 25);
        p.Arrow(260, 100, 430, 100, 400, 95, 400, 105, 3);
        p.Pen(1);
        p.Line(290, 130, 410, 130);
        p.Line(270, 155, 435, 155);
        // The dotted style holds for the two extension lines only, until the next Pen call.
        p.Pen(1, gdi::PenStyle::psDot);
        p.Line(290, 125, 290, 190);
        p.Line(410, 125, 410, 190);
        p.Pen(1);
        p.Line(290, 180, 410, 180);
        p.Line(280, 280, 280, 220);
        p.Line(350, 240, 350, 120);
        p.Line(260, 230, 370, 230);
        p.Line(280, 285, 280, 230);
    }

    // D: the coordinate cross.
    if (showKoordinatenkreuz) {
        p.Pen(1);
        // The three arrows share the origin (145, 435): L to the right, H obliquely, V upwards.
        p.Arrow(145, 435, 300, 435, 270, 430, 270, 440, 3);
        p.Pen(1);
        p.Arrow(145, 435, 260, 490, 243, 475, 237, 484, 3);
        p.Pen(1);
        p.Arrow(145, 435, 145, 600, 140, 570, 150, 570, 3);
        p.Write(KFields.K_KRZ_BEZ_V + QStringLiteral(" (V)"), 200, 600);
        p.Write(KFields.K_KRZ_BEZ_H + QStringLiteral(" (H)"), 320, 480);
        p.Write(KFields.K_KRZ_BEZ_L + QStringLiteral(" (L)"), 360, 430);
    }

    // E: the pre-set diagrams' texts.
    if (showVorspannung) {
        // With 'C' a travel of 50.8 mm is written as 2 inches; any other setting keeps
        // millimetres, without decimals.
        const auto number = [](double mm) {
            if (PrintSettings.DRCK_EH_KZ == u'C')
                return FloatToStrWidth(6, 2, mm / 25.4);
            return FloatToStrWidth(5, 0, mm);
        };
        // For a travel of 20 the preset is -20, or 0 when K_EINBAU_KZ is set. A K_WKL_ZHL_Y of 1
        // overrides both with half the travel, -10. The X value follows the same rule with its own
        // fields.
        double presetY = KFields.K_EINBAU_KZ ? 0.0 : -KFields.K_WEG_Y;
        if (KFields.K_WKL_ZHL_Y == 1)
            presetY = -KFields.K_WEG_Y / 2.0;
        double presetX = KFields.K_EINBAU_KZ ? 0.0 : -KFields.K_WEG_X;
        if (KFields.K_WKL_ZHL_X == 1)
            presetX = -KFields.K_WEG_X / 2.0;
        p.Write(KFields.K_KRZ_BEZ_L, 190, 80);
        p.Write(KFields.K_KRZ_BEZ_H, 430, 80);
        p.Write(number(KFields.K_WEG_Y), 100, 80);
        p.Write(number(KFields.K_WEG_X), 280, 80);
        p.Write(number(presetY), 138, 250);
        p.Write(number(presetX), 322, 250);
    }
}

} // namespace zapra::sheets
