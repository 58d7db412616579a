#include "DesignGrid.h"

#include "calc/Miv15Warten.h"
#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"

#include <QRegularExpression>

#include <cstdio>

namespace zapra::tools {

namespace {

bool isCold(int configuration) { return configuration / 100 == 2 || configuration == 112; }
bool isDynamic(int configuration) { return configuration / 100 == 3; }

/// The millimetres a "... of N mm ..." note names (the additional base a
/// standing support needs below it), -1 when none.
long gridNoteMillimetres()
{
    static const QRegularExpression number(QStringLiteral(" of (-?\\d+) mm "));
    const QRegularExpressionMatch m = number.match(LastMessageText);
    return m.hasMatch() ? m.captured(1).toLong() : -1;
}

} // namespace

std::string GridDesign::label() const
{
    char text[96];
    std::snprintf(text, sizeof text, "%d D%g %gkN m%g H%g", configuration, diameter, load, movement, headroom);
    return text;
}

const std::vector<GridConfiguration> &demoGridConfigurations()
{
    // Loads: one of the small, one of the middle and one of the large load
    // groups of the demo rows; movements: one up, one down (sideways for
    // the rigid and dynamic ones); headrooms: a low and a high one the
    // family's parts can reach.
    static const std::vector<GridConfiguration> grid = {
        {101, "seated spring hanger", {3.0, 15.0, 40.0}, {-30.0, 45.0}, {2600.0, 6000.0}},
        {102, "spring hanger on an eye", {3.0, 15.0, 40.0}, {-30.0, 45.0}, {2600.0, 6000.0}},
        {103, "twin seated springs over a beam", {6.0, 15.0, 40.0}, {-30.0, 45.0}, {2200.0, 4100.0}},
        {104, "spring hanger under a building connection", {3.0, 15.0, 40.0}, {-30.0, 45.0}, {2600.0, 4100.0}},
        {110, "base-mounted support", {5.0, 15.0, 40.0}, {0.0, 20.0}, {800.0, 1200.0}},
        {111, "spring support on a clamp base", {5.0, 15.0, 40.0}, {0.0, 20.0}, {800.0, 1200.0}},
        {112, "cold stanchion on a spring support", {5.0, 15.0, 40.0}, {0.0, 20.0}, {1000.0, 1500.0}},
        {120, "rigid rod hanger", {3.0, 10.0, 40.0}, {0.0, 25.0}, {1500.0, 3500.0}},
        {201, "cold hanger", {3.0, 15.0, 40.0}, {-30.0, 45.0}, {2600.0, 6000.0}},
        {202, "insulated clamp on a roller bearing", {1.0, 5.0, 15.0}, {0.0, 10.0}, {300.0, 1000.0}},
        {203, "insulated clamp on a bearing", {1.0, 5.0, 15.0}, {0.0, 10.0}, {300.0, 1000.0}},
        {204, "cold stanchion", {5.0, 15.0, 40.0}, {0.0, 10.0}, {500.0, 1500.0}},
        {301, "dynamic support", {5.0, 20.0, 60.0}, {10.0, 30.0}, {1000.0, 1500.0}},
        {302, "strut", {5.0, 20.0, 60.0}, {10.0, 30.0}, {1000.0, 1500.0}},
        {303, "shock absorber", {5.0, 20.0, 60.0}, {10.0, 30.0}, {1000.0, 1500.0}},
        {304, "energy absorber", {5.0, 20.0, 60.0}, {10.0, 30.0}, {700.0, 800.0}},
        {305, "sway brace", {5.0, 10.0, 20.0}, {10.0, -10.0}, {754.0, 900.0}},
        {306, "angulation spring", {5.0, 10.0, 20.0}, {10.0, -10.0}, {1000.0, 1500.0}},
    };
    return grid;
}

const std::vector<double> &demoGridDiameters()
{
    static const std::vector<double> diameters = {26.9,  33.7,  42.4,  48.3,  60.3,  76.1,  88.9,  101.6,
                                                  114.3, 139.7, 168.3, 219.1, 273.0, 323.9, 355.6, 406.4,
                                                  457.0, 508.0, 558.8, 610.0};
    return diameters;
}

std::vector<GridDesign> demoGrid()
{
    std::vector<GridDesign> designs;
    for (const GridConfiguration &c : demoGridConfigurations())
        for (double diameter : demoGridDiameters())
            for (double load : c.loads)
                for (double movement : c.movements)
                    for (double headroom : c.headrooms)
                        designs.push_back({c.configuration, diameter, load, movement, headroom});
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
    KFields.K_TEM = isCold(configuration) ? -50 : 200;
    KFields.K_LAST = design.load;
    KFields.K_WEG_Z = design.movement;
    KFields.K_H_ZHL = 2;
    KFields.K_ST_E_6 = false; // levels as elevations
    KFields.K_EINBAU_KZ = false;
    KFields.K_HM_Q_1 = design.headroom;
    KFields.K_HM_Q_2 = 0;

    switch (configuration) {
    case 103: // both tops at the headroom, the pipe between the beams' rods
        KFields.K_H_ZHL = 3;
        KFields.K_HM_Q_2 = design.headroom;
        KFields.K_HM_Q_3 = 0;
        KFields.K_BREITE = 400;
        break;
    case 104:
    case 120: // a beam clamp on an IPE 200 in the middle height, else the weld-on clevis
    {
        const bool clamp = design.headroom > 3000 && design.headroom < 5000;
        KFields.K_AN_GEB = static_cast<std::int16_t>(clamp ? 78 : 73);
        KFields.K_KLM_NR = 1;
        KFields.K_KLM_HH = 200;
        if (configuration == 120) { // rigid: the pipe moves sideways
            KFields.K_WEG_Z = 0;
            KFields.K_WEG_X = design.movement;
        }
        break;
    }
    case 202:
    case 203:
        KFields.K_CLD_ISO_IDX = 2;
        break;
    case 204:
        CalcInputs.StanchionIndex = 1;
        break;
    default:
        break;
    }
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
    designGridSupport(design);
    int result = calculate();
    if (result == 5 && KFields.K_FMT_NR == -2838) {
        // A standing support lower than the height: designed again on the
        // height less the additional base the note names.
        const long base = gridNoteMillimetres();
        if (base > 0 && base < design.headroom) {
            design.headroom -= static_cast<double>(base);
            designGridSupport(design);
            result = calculate();
        }
    }
    return result;
}

} // namespace zapra::tools
