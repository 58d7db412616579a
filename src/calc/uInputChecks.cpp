/*
 * Refuses support records whose numbers are not finite or lie outside their bounds. One table
 * drives the main check: each row binds a member of KFields to its bounds and the words of its
 * message, and the loop stops at the first bad row. Two values are tested outside the table with
 * rows built on the spot, and the headroom has its own function because it exists only after the
 * levels have been evaluated. Refusals share one helper, which fills CalcMessage and sets
 * ReadStatus to 1; a passing check touches neither.
 */
#include "calc/uInputChecks.h"

#include "calc/uCalcMessages.h"
#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "common/diafeld.h"
#include "data/store/KFields.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The largest finite double: a range test against it can never refuse a finite value, so rows with
// this bound fail on infinity or NaN alone.
constexpr double icUnbounded = std::numeric_limits<double>::max();

/// One number of the support record: what it is (for the message), its
/// column, where it lives, its bounds and unit. Imperial companions and
/// angles are only checked to be finite (unbounded).
struct TCheckedNumber
{
    const char *What;
    const char *Column;
    // Null in the rows built for a single value, whose number is handed to icRefuse directly; the
    // table loop dereferences it, so rows of icNumbers need a real member.
    double TKFields::*Field;
    double Low;
    double High;
    const char *Unit;
};

using namespace inputlimits;

// The order decides which fault is reported: with a bad load and a bad level, the message names
// the load. A further column of type double is covered by adding a row.
const TCheckedNumber icNumbers[] = {
    {"load", "K_LAST", &TKFields::K_LAST, -Load, Load, "kN"},
    {"load", "K_LAST_G", &TKFields::K_LAST_G, -Load, Load, "kN"},
    {"load", "K_LAST_DYN_2", &TKFields::K_LAST_DYN_2, -Load, Load, "kN"},
    {"load", "K_LAST_DYN_3", &TKFields::K_LAST_DYN_3, -Load, Load, "kN"},
    {"axial load", "K_LAST_AXIAL", &TKFields::K_LAST_AXIAL, -Load, Load, "kN"},
    {"lateral load", "K_LAST_LAT", &TKFields::K_LAST_LAT, -Load, Load, "kN"},
    {"hydro test load", "K_HYDRO_LAST", &TKFields::K_HYDRO_LAST, -Load, Load, "kN"},
    {"hydro test load", "K_HYDRO_LAST_G", &TKFields::K_HYDRO_LAST_G, -Load, Load, "kN"},
    {"load", "K_LAST_I", &TKFields::K_LAST_I, -icUnbounded, icUnbounded, "lb"},
    {"load", "K_LAST_I_DYN_2", &TKFields::K_LAST_I_DYN_2, -icUnbounded, icUnbounded, "lb"},
    {"load", "K_LAST_I_DYN_3", &TKFields::K_LAST_I_DYN_3, -icUnbounded, icUnbounded, "lb"},
    {"axial load", "K_LAST_AXIAL_I", &TKFields::K_LAST_AXIAL_I, -icUnbounded, icUnbounded, "lb"},
    {"lateral load", "K_LAST_LAT_I", &TKFields::K_LAST_LAT_I, -icUnbounded, icUnbounded, "lb"},
    {"hydro test load", "K_HYDRO_LAST_I", &TKFields::K_HYDRO_LAST_I, -icUnbounded, icUnbounded, "lb"},
    {"temperature", "K_TEM", &TKFields::K_TEM, TemperatureLow, TemperatureHigh, "\u00B0C"},
    {"temperature", "K_TEM_I", &TKFields::K_TEM_I, -icUnbounded, icUnbounded, "\u00B0F"},
    {"movement", "K_WEG_X", &TKFields::K_WEG_X, -Movement, Movement, "mm"},
    {"movement", "K_WEG_Y", &TKFields::K_WEG_Y, -Movement, Movement, "mm"},
    {"movement", "K_WEG_Z", &TKFields::K_WEG_Z, -Movement, Movement, "mm"},
    {"dynamic movement", "K_WEG_DYN_LAT", &TKFields::K_WEG_DYN_LAT, -Movement, Movement, "mm"},
    {"dynamic movement", "K_WEG_DYN_HOR", &TKFields::K_WEG_DYN_HOR, -Movement, Movement, "mm"},
    {"movement", "K_WEG_X_I", &TKFields::K_WEG_X_I, -icUnbounded, icUnbounded, "in"},
    {"movement", "K_WEG_Y_I", &TKFields::K_WEG_Y_I, -icUnbounded, icUnbounded, "in"},
    {"movement", "K_WEG_Z_I", &TKFields::K_WEG_Z_I, -icUnbounded, icUnbounded, "in"},
    {"dynamic movement", "K_WEG_DYN_LAT_I", &TKFields::K_WEG_DYN_LAT_I, -icUnbounded, icUnbounded, "in"},
    {"dynamic movement", "K_WEG_DYN_HOR_I", &TKFields::K_WEG_DYN_HOR_I, -icUnbounded, icUnbounded, "in"},
    {"level", "K_HM_Q_1", &TKFields::K_HM_Q_1, -Length, Length, "mm"},
    {"level", "K_HM_Q_2", &TKFields::K_HM_Q_2, -Length, Length, "mm"},
    {"level", "K_HM_Q_3", &TKFields::K_HM_Q_3, -Length, Length, "mm"},
    {"level", "K_HM_Q_4", &TKFields::K_HM_Q_4, -Length, Length, "mm"},
    {"level", "K_HM_Q_5", &TKFields::K_HM_Q_5, -Length, Length, "mm"},
    {"level", "K_HM_Q_6", &TKFields::K_HM_Q_6, -Length, Length, "mm"},
    {"height", "K_HM_D_1", &TKFields::K_HM_D_1, -Length, Length, "mm"},
    {"height", "K_HM_D_2", &TKFields::K_HM_D_2, -Length, Length, "mm"},
    {"height", "K_HM_D_3", &TKFields::K_HM_D_3, -Length, Length, "mm"},
    {"height", "K_HM_D_4", &TKFields::K_HM_D_4, -Length, Length, "mm"},
    {"height", "K_HM_D_5", &TKFields::K_HM_D_5, -Length, Length, "mm"},
    {"height", "K_HM_D_6", &TKFields::K_HM_D_6, -Length, Length, "mm"},
    {"pipe diameter", "K_RDM", &TKFields::K_RDM, -Dimension, Dimension, "mm"},
    {"insulation", "K_DAEMMST", &TKFields::K_DAEMMST, -Dimension, Dimension, "mm"},
    {"width", "K_BREITE", &TKFields::K_BREITE, 0.0, WidthHigh, "mm"},
    {"second width", "K_BREITE_2", &TKFields::K_BREITE_2, 0.0, WidthHigh, "mm"},
    {"pipe diameter", "K_RDM_I", &TKFields::K_RDM_I, -icUnbounded, icUnbounded, "in"},
    {"insulation", "K_DAEMMST_I", &TKFields::K_DAEMMST_I, -icUnbounded, icUnbounded, "in"},
    {"angle", "K_WINKEL", &TKFields::K_WINKEL, -icUnbounded, icUnbounded, "\u00B0"},
    {"angle", "K_T9_WINKEL", &TKFields::K_T9_WINKEL, -icUnbounded, icUnbounded, "\u00B0"},
};

QString icNumberText(double value)
{
    return zapra::GeneralFloatText(value, ProgramDecimalSeparator());
}

// Returns false in both cases, so a check can leave the message and its own result in one return
// statement.
bool icRefuse(const TCheckedNumber &n, double value)
{
    const QString what = QString::fromUtf8(n.What);
    const QString column = QString::fromLatin1(n.Column);
    if (!std::isfinite(value)) {
        // All arguments at once: a replaced text is never searched again.
        const QString text = CalcMessageText(calcmsg::InputNotFinite).arg(what, column);
        SetTxtFmt(static_cast<std::int16_t>(calcmsg::InputNotFinite.Identifier), text, CalcMessage);
    } else {
        // A width of 12000 in K_BREITE is refused with the column, the value, the limits 0 and
        // 9999 and the unit mm.
        const QString text = CalcMessageText(calcmsg::InputOutOfRange)
                                 .arg(what, column, icNumberText(value), icNumberText(n.Low), icNumberText(n.High),
                                      QString::fromUtf8(n.Unit));
        SetTxtFmt(static_cast<std::int16_t>(calcmsg::InputOutOfRange.Identifier), text, CalcMessage);
    }
    ReadStatus = 1;
    return false;
}

} // namespace

bool CheckCalculationInputs()
{
    for (const TCheckedNumber &n : icNumbers) {
        const double value = KFields.*n.Field;
        // Finiteness is tested first because NaN compares false with both bounds and would slip
        // through the range test.
        if (!std::isfinite(value) || value < n.Low || value > n.High)
            return icRefuse(n, value);
    }
    // K_KLM_HH is a whole number, which the table's pointer to a double member cannot address, so
    // it gets a row of its own; -32768 and 32767 still pass.
    const TCheckedNumber profileHeight{"profile height", "K_KLM_HH", nullptr, SmallIntLow, SmallIntHigh, "mm"};
    if (KFields.K_KLM_HH < SmallIntLow || KFields.K_KLM_HH > SmallIntHigh)
        return icRefuse(profileHeight, KFields.K_KLM_HH);
    return true;
}

bool CheckCalculatedHeadroom()
{
    const TCheckedNumber headroom{"headroom", "K_HOEHE_GES", nullptr, -Headroom, Headroom, "mm"};
    // Levels that pass one by one can still lie too far apart: 0 and 50000 mm are both within
    // Length, but a headroom of 50000 mm exceeds 32767 and is refused here.
    if (KFields.K_HOEHE_GES < -Headroom || KFields.K_HOEHE_GES > Headroom)
        return icRefuse(headroom, KFields.K_HOEHE_GES);
    return true;
}
