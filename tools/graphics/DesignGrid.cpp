#include "DesignGrid.h"

#include "calc/Miv15Warten.h"
#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zapra::tools {

namespace {

/// The pipe's elevation in the elevation mode, mm: a pipe a few metres
/// above the plant's floor.
constexpr double gridPipeElevation = 4000.0;

bool isDynamic(int configuration) { return configuration / 100 == 3; }

/// The millimetres a "... of N mm ..." note names (the additional base a
/// standing support needs below it, its least height), -1 when none.
long gridNoteMillimetres()
{
    static const QRegularExpression number(QStringLiteral(" of (-?\\d+) mm "));
    const QRegularExpressionMatch m = number.match(LastMessageText);
    return m.hasMatch() ? m.captured(1).toLong() : -1;
}

/// The additional base a standing support needs below it when a later
/// message (a PTFE plate's temperature range) was shown after the note:
/// the height its parts leave under them, with a low-profile spring body's
/// blocking, as the note counts it.
long gridAdditionalBaseLeft()
{
    long base = Calc.SectionLength[1];
    if (CalcInputs.LowProfileSupport && !Calc.ConstantHangerChosen)
        base += KFields.K_BLOCKIER;
    return base;
}

/// The heights as the input form takes them: the configuration's number
/// of distance fields, each the distance of its level from the top (a
/// hanging support's levels below the top all at the pipe), or of elevation
/// fields, the top ones at the headroom above the pipe, the pipe's at a
/// plant elevation.
void setGridHeights(int configuration, GridHeights heights, double headroom)
{
    ABHGLesen(configuration);
    KFields.K_HM_D_1 = KFields.K_HM_D_2 = KFields.K_HM_D_3 = KFields.K_HM_D_4 = KFields.K_HM_D_5 =
        KFields.K_HM_D_6 = 0;
    KFields.K_HM_Q_1 = KFields.K_HM_Q_2 = KFields.K_HM_Q_3 = KFields.K_HM_Q_4 = KFields.K_HM_Q_5 =
        KFields.K_HM_Q_6 = 0;
    double *const distance[] = {&KFields.K_HM_D_1, &KFields.K_HM_D_2, &KFields.K_HM_D_3,
                                &KFields.K_HM_D_4, &KFields.K_HM_D_5, &KFields.K_HM_D_6};
    double *const elevation[] = {&KFields.K_HM_Q_1, &KFields.K_HM_Q_2, &KFields.K_HM_Q_3,
                                 &KFields.K_HM_Q_4, &KFields.K_HM_Q_5, &KFields.K_HM_Q_6};
    if (heights == GridHeights::Distances) {
        const int n = std::clamp<int>(T_ABHG_Rec.A_ANZ_D, 0, 6);
        KFields.K_ST_E_6 = true;
        KFields.K_H_ZHL = static_cast<std::int16_t>(n);
        for (int k = 0; k < n; ++k)
            *distance[k] = headroom;
        return;
    }
    const int n = std::clamp<int>(T_ABHG_Rec.A_ANZ_Q, 0, 6);
    const bool twoTops = ConfigurationLetter(5) == u'D';
    const int tops = twoTops ? 2 : 1;
    const double pipeElevation = gridPipeElevation;
    KFields.K_ST_E_6 = false;
    KFields.K_H_ZHL = static_cast<std::int16_t>(n);
    for (int k = 0; k < n; ++k)
        *elevation[k] = k < tops ? pipeElevation + headroom : pipeElevation;
}

} // namespace

std::string GridDesign::label() const
{
    char text[128];
    std::snprintf(text, sizeof text, "%d D%g %gkN m%g H%g T%g %s", configuration, diameter, load, movement, headroom,
                  temperature, heights == GridHeights::Distances ? "dist" : "elev");
    std::string out = text;
    if (choices.topConnection != 0)
        out += " top " + std::to_string(choices.topConnection);
    if (choices.beamSeries != 0)
        out += " beam " + std::to_string(choices.beamSeries) + "/" + std::to_string(choices.beamHeight);
    if (choices.clampType42)
        out += " clamp 42";
    if (choices.productSupplement != 0)
        out += " supplement " + std::to_string(choices.productSupplement);
    if (choices.lowProfile)
        out += " low profile";
    return out;
}

const std::vector<GridConfiguration> &demoGridConfigurations()
{
    // Movements: up and down to 150 mm where the family moves vertically
    // (sideways for the rigid rod and the dynamic ones), none where it
    // cannot; temperatures from -20 to 450 degC, the cold families from
    // -196; headrooms between 300 and 6,000 mm that the family's build
    // can reach (a hanger needs room for its spring, a standing support
    // stands on its own height).
    static const std::vector<double> vertical = {-150.0, -100.0, -50.0, -20.0, 20.0, 50.0, 100.0, 150.0};
    static const std::vector<double> warm = {-20.0, 20.0, 100.0, 200.0, 300.0, 400.0, 450.0};
    static const std::vector<double> cold = {-196.0, -150.0, -100.0, -50.0, -20.0, 20.0};
    static const std::vector<double> hanging = {1200.0, 1800.0, 2600.0, 3500.0, 4500.0, 6000.0};
    static const std::vector<GridConfiguration> grid = {
        {101, "seated spring hanger", 1.0, vertical, warm, hanging},
        {102, "spring hanger hung from a top connection", 1.0, vertical, warm, hanging},
        {103, "twin seated springs over a beam", 1.0, vertical, warm, {1500.0, 2200.0, 3000.0, 4100.0, 6000.0}},
        {110, "base-mounted support", 1.0, {0.0}, warm, {300.0, 500.0, 800.0, 1200.0, 2000.0}},
        {111, "spring support on a clamp base", 1.0, vertical, warm, {800.0, 1200.0, 2000.0}},
        {112, "cold stanchion on a spring support", 1.0, vertical, cold, {1000.0, 1500.0, 2000.0}},
        {118, "spring hanger under a building connection", 1.0, vertical, warm, hanging},
        {120, "rigid rod hanger", 1.0, {0.0, 20.0, 50.0}, warm, {300.0, 600.0, 1500.0, 3500.0, 6000.0}},
        // 201 to 203 stand on bearings of the heights their catalogue lists.
        {201, "insulated clamp on a cold support bearing", 1.0, {0.0}, cold, {300.0, 500.0, 600.0, 1000.0, 1500.0}},
        {202, "insulated clamp on a roller bearing", 1.0, {0.0}, cold, {300.0, 500.0, 600.0, 1000.0, 1500.0}},
        {203, "insulated clamp on a bearing", 1.0, {0.0}, cold, {300.0, 500.0, 600.0, 1000.0, 1500.0}},
        {204, "cold stanchion", 1.0, {0.0}, cold, {300.0, 500.0, 1000.0, 1500.0}},
        {301, "rigid strut", 2.0, {-50.0, -20.0, 10.0, 30.0, 50.0}, warm, {800.0, 1000.0, 1500.0, 2500.0}},
        {302, "strut", 2.0, {-50.0, -20.0, 10.0, 30.0, 50.0}, warm, {800.0, 1000.0, 1500.0, 2500.0}},
        {303, "shock absorber", 2.0, {-50.0, -20.0, 10.0, 30.0, 50.0}, warm, {1000.0, 1500.0, 2500.0}},
        {304, "energy absorber", 1.0, {-20.0, 10.0, 30.0}, warm, {700.0, 800.0}},
        {305, "sway brace", 2.0, {-25.0, -10.0, 10.0, 25.0}, warm, {754.0, 900.0}}, // a brace takes 25 mm
        {306, "angulation spring", 1.0, {-50.0, -20.0, 10.0, 30.0, 50.0}, warm, {1000.0, 1500.0}},
    };
    return grid;
}

const std::vector<double> &demoGridDiameters()
{
    static const std::vector<double> diameters = {21.3,  26.9,  33.7,  42.4,  48.3,  60.3,  76.1,
                                                  88.9,  101.6, 114.3, 139.7, 168.3, 219.1, 273.0,
                                                  323.9, 355.6, 406.4, 457.0, 508.0, 558.8, 610.0};
    return diameters;
}

std::vector<double> demoGridLoads(double diameter)
{
    if (diameter <= 60.3)
        return {0.5, 1.5, 3.0, 5.0};
    if (diameter <= 168.3)
        return {1.0, 4.0, 10.0, 20.0};
    if (diameter <= 323.9)
        return {5.0, 12.0, 25.0, 50.0};
    return {10.0, 25.0, 50.0, 100.0};
}

std::vector<GridDesign> demoGrid(GridHeights heights)
{
    std::vector<GridDesign> designs;
    const std::vector<double> &diameters = demoGridDiameters();
    for (const GridConfiguration &c : demoGridConfigurations())
        for (std::size_t i = 0; i < diameters.size(); ++i) {
            const std::vector<double> loads = demoGridLoads(diameters[i]);
            for (std::size_t j = 0; j < loads.size(); ++j)
                for (std::size_t k = 0; k < 2; ++k) {
                    // Each list is walked with its own stride, so that over
                    // the sizes every movement meets every temperature and
                    // headroom.
                    const std::size_t n = 2 * (i * loads.size() + j) + k;
                    GridDesign d;
                    d.configuration = c.configuration;
                    d.diameter = diameters[i];
                    d.load = loads[j] * c.loadFactor;
                    d.movement = c.movements[n % c.movements.size()];
                    d.temperature = c.temperatures[(n / 2 + 3 * k) % c.temperatures.size()];
                    d.headroom = c.headrooms[(n / 3 + k) % c.headrooms.size()];
                    d.heights = heights;
                    designs.push_back(d);
                }
        }
    return designs;
}

bool offersLowProfileDesign(int configuration)
{
    static const int offering[] = {102, 110, 111, 118, 120};
    return std::find(std::begin(offering), std::end(offering), configuration) != std::end(offering);
}

std::vector<GridDesign> demoLowProfileGrid(GridHeights heights)
{
    std::vector<GridDesign> designs;
    for (GridDesign d : demoGrid(heights)) {
        if (!offersLowProfileDesign(d.configuration))
            continue;
        d.choices.lowProfile = true;
        designs.push_back(d);
    }
    return designs;
}

void designGridSupport(const GridDesign &design)
{
    Calc = TCalcState();
    CalcInputs = TCalcInputs();
    KFields = TKFields();
    ClearTxtFmt(CalcMessage);
    LastMessageText.clear();
    ReadStatus = 0;
    OwnWeight = 0.0;
    ClearSupportRecord();
    LoadUserDefaults();
    ClearPartBuffer();
    // As after a fresh start: the buffer keeps the profile width a guided
    // support left.
    Uebergabe3.ProfileTextWidth = 0;
    const int configuration = design.configuration;
    KFields.K_A_NR = static_cast<std::int16_t>(configuration);
    KFields.K_ROHRRI_KZ = true;
    KFields.K_RDM = design.diameter;
    KFields.K_TEM = design.temperature;
    KFields.K_LAST = design.load;
    KFields.K_WEG_Z = design.movement;
    KFields.K_EINBAU_KZ = false;
    setGridHeights(configuration, design.heights, design.headroom);

    switch (configuration) {
    case 103: // the pipe between the beams' rods, 30 mm clear of it as the form's least width leaves them
        KFields.K_BREITE = std::max(400.0, std::ceil((std::round(design.diameter) + 60.0) / 10.0) * 10.0);
        break;
    case 102:
    case 118:
    case 120: // a beam clamp on an IPE 200 in the middle height, else a weld-on plate
    {
        // The input form offers the weld-on plate first.
        const bool clamp = design.headroom > 3000 && design.headroom < 5000;
        KFields.K_AN_GEB = static_cast<std::int16_t>(clamp ? 78 : design.headroom < 2000 ? 75 : 73);
        KFields.K_KLM_NR = 1;
        KFields.K_KLM_HH = 200;
        if (configuration == 120) { // rigid: the pipe moves sideways
            KFields.K_WEG_Z = 0;
            KFields.K_WEG_X = design.movement;
        }
        break;
    }
    case 201:
    case 202:
    case 203: // the insulated clamp's insulation class
        KFields.K_CLD_ISO_IDX = 2;
        break;
    case 204:
        CalcInputs.StanchionIndex = 1;
        break;
    default:
        break;
    }
    // What the user chose on the form besides (the import's columns reach
    // the same fields).
    const GridDesign::FormChoices &choice = design.choices;
    if (choice.topConnection != 0) {
        const int top = choice.topConnection;
        KFields.K_AN_GEB = static_cast<std::int16_t>(top);
        KFields.K_AUFLAGER_KZ = top == 7271;
        KFields.K_OB_ANSCH = top == 60 || top == 61 || top == 63;
        const bool beam = top == 76 || top == 78;
        KFields.K_KLM_NR = static_cast<std::int16_t>(beam ? choice.beamSeries : 0);
        KFields.K_KLM_HH = beam ? choice.beamHeight : 0;
    }
    if (choice.clampType42)
        KFields.K_TYP_42_KZ = true;
    if (choice.productSupplement != 0)
        KFields.K_INLAYTAMBERIN = static_cast<decltype(KFields.K_INLAYTAMBERIN)>(choice.productSupplement);
    if (choice.lowProfile)
        KFields.K_CONSTANT_DESIGN_KZ = true;
    if (isDynamic(configuration)) {
        KFields.K_BREITE = 150;
        if (configuration <= 304) { // struts and absorbers take the horizontal movements
            KFields.K_WEG_Z = 0;
            KFields.K_WEG_X = design.movement;
            KFields.K_WEG_Y = 5;
        }
    }
}

int calculateGridSupport(GridDesign &design)
{
    const auto calculate = [] {
        InteractiveMessages = false;
        CalcInputs.BatchRun = true;
        const int result = CalculateSupportBatch(nullptr, nullptr, 0, 0, KFields.K_A_NR);
        CalcInputs.BatchRun = false;
        InteractiveMessages = true;
        return result;
    };
    const auto again = [&](double headroom) {
        design.headroom = headroom;
        design.heightCorrected = true;
        designGridSupport(design);
        return calculate();
    };
    designGridSupport(design);
    int result = calculate();
    if ((result == 5 || result == 2) && KFields.K_FMT_NR == -2838) {
        // A standing support lower than the height: designed again on the
        // height less the additional base the note names (also when it
        // designed with that note among others).
        long base = gridNoteMillimetres();
        if (base < 0 && result == 2)
            base = gridAdditionalBaseLeft();
        if (base > 0 && base < design.headroom)
            result = again(design.headroom - static_cast<double>(base));
        return result;
    }
    if (result == 5 && KFields.K_FMT_NR == -2836) {
        // A standing support higher than the height: designed again on the
        // least height the note names.
        const long least = gridNoteMillimetres();
        if (least > design.headroom)
            result = again(static_cast<double>(least));
        return result;
    }
    if (result == 0 || result == 2)
        return result;
    // A height the parts cannot reach: the input form offers the height
    // the calculation names (one value for the first height field, or a
    // range), and the user takes it; a second one, when the first still
    // falls a millimetre short, too.
    for (int attempt = 0; attempt < 2 && result != 0 && result != 2; ++attempt) {
        const bool elevations = design.heights == GridHeights::Elevations;
        const double pipe = elevations ? gridPipeElevation : 0.0;
        double proposal = 0.0;
        static const QRegularExpression least(QStringLiteral("At least (\\d+) mm required"));
        const QRegularExpressionMatch leastMatch = least.match(LastMessageText);
        static const QRegularExpression field(QStringLiteral("^DimEdit_(\\d)$"));
        const QRegularExpressionMatch fieldMatch = field.match(Calc.CorrectionField);
        const int tops = ConfigurationLetter(5) == u'D' ? 2 : 1;
        if (Calc.CorrectionField == QLatin1String("DimEdit_1"))
            proposal = leastMatch.hasMatch() ? leastMatch.captured(1).toDouble()
                                             : static_cast<double>(Calc.CorrectionValue) - pipe;
        else if (elevations && fieldMatch.hasMatch() && fieldMatch.captured(1).toInt() > tops)
            // The pipe's elevation field "Not more than N": the user lowers the
            // pipe to N below the same top, which is the headroom the distances
            // would have been asked for.
            proposal = pipe + design.headroom - static_cast<double>(Calc.CorrectionValue);
        else if (Calc.CorrectionField == QLatin1String("Range") && Calc.CorrectionValue2 > 0)
            proposal = std::floor((static_cast<double>(Calc.CorrectionValue) + Calc.CorrectionValue2) / 2.0);
        if (proposal <= 0.0) {
            // The absorbers name their range in the message only.
            static const QRegularExpression range(QStringLiteral("(?:from|Min\\.) +(\\d+) mm (?:to|or max\\.) (\\d+) mm"));
            const QRegularExpressionMatch m = range.match(LastMessageText);
            if (m.hasMatch())
                proposal = std::floor((m.captured(1).toDouble() + m.captured(2).toDouble()) / 2.0);
        }
        if (proposal <= 0.0 || proposal == design.headroom)
            break;
        result = again(proposal);
    }
    return result;
}

} // namespace zapra::tools

namespace zapra::tools {

bool drawingShowsTheSupport(const std::vector<gdi::RecordedCall> &calls, const GridWindow &window)
{
    using Kind = gdi::RecordedCall::Kind;
    int left = window.right, right = window.left, top = window.bottom, bottom = window.top;
    bool any = false;
    for (const gdi::RecordedCall &call : calls) {
        switch (call.kind) {
        case Kind::LineTo:
        case Kind::SetPixel:
        case Kind::Polygon:
        case Kind::Rectangle:
        case Kind::Ellipse:
        case Kind::Arc:
        case Kind::FillRgn:
        case Kind::StretchBitmap:
            break;
        default:
            continue; // texts and clip boxes show no part
        }
        // Only the corners and ends count (an arc's start and end rays lie
        // on its box), held to the window.
        const std::size_t count = call.kind == Kind::Arc ? 2 : call.points.size();
        for (std::size_t i = 0; i < count; ++i) {
            const gdi::Point &p = call.points[i];
            if (p.x < window.left || p.x > window.right || p.y < window.top || p.y > window.bottom)
                continue;
            any = true;
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    }
    if (!any)
        return false;
    const int width = window.right - window.left, height = window.bottom - window.top;
    return (right - left) * 4 >= width || (bottom - top) * 4 >= height;
}

} // namespace zapra::tools
