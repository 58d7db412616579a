/*
 * Turns the support's level elevations or distances into section lengths and a total headroom,
 * then checks how far the rod leans under horizontal movement and derives the effective travel.
 * CheckHeadroom stores the total in K_HOEHE_GES, which CheckRodAngles reads, so the headroom has
 * to be determined first. The angle check writes preset offsets to K_WEG_X_N and K_WEG_Y_N, from
 * which EffectiveTravel takes the slanted length. Outcomes go through the shared ReadStatus and
 * the calculation message, not through return values.
 */
#include "calc/uHeadroomCheck.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"

#include <algorithm>
#include <cmath>

namespace {

double Elevation(int level)
{
    switch (level) {
    case 1: return KFields.K_HM_Q_1;
    case 2: return KFields.K_HM_Q_2;
    case 3: return KFields.K_HM_Q_3;
    case 4: return KFields.K_HM_Q_4;
    case 5: return KFields.K_HM_Q_5;
    case 6: return KFields.K_HM_Q_6;
    default: throw ECalcRangeError("Range check error: level " + std::to_string(level) + " is outside 1..6");
    }
}

double Distance(int level)
{
    switch (level) {
    case 1: return KFields.K_HM_D_1;
    case 2: return KFields.K_HM_D_2;
    case 3: return KFields.K_HM_D_3;
    case 4: return KFields.K_HM_D_4;
    case 5: return KFields.K_HM_D_5;
    case 6: return KFields.K_HM_D_6;
    default: throw ECalcRangeError("Range check error: level " + std::to_string(level) + " is outside 1..6");
    }
}

/// One horizontal direction of the rod-angle check.
struct TOffsetDirection
{
    double Movement;              ///< K_WEG_X or K_WEG_Y
    double &Angle;                ///< AngleH or AngleL
    // Allows one halving per direction and run; CheckRodAngles clears both flags before the checks
    // begin.
    std::int16_t &Halved;         ///< K_WKL_ZHL_X or K_WKL_ZHL_Y
    double &Preset;               ///< K_WEG_X_N or K_WEG_Y_N
    // Survives the call: the first halving only sets it to 1, and a later one brings up the note.
    double &Counter;              ///< OffsetCounterH or OffsetCounterL
    bool &NoteShown;              ///< OffsetNoteShownH or OffsetNoteShownL
    const char *Question;         ///< "(H)-offset angle too large! Redesign?"
    int AnswerWithoutDialog;      ///< the answer a batch run takes
    const char *NoteTitle;        ///< "Weg-Horizontal"
    const QString &AxisName;      ///< K_KRZ_BEZ_H or K_KRZ_BEZ_L
};

/// Checks one direction; false when the user chose to redesign (status 6
/// with 1625 set).
bool CheckOffset(const TOffsetDirection &d, double rodLength)
{
    const char16_t letter4 = ConfigurationLetter(4);
    const bool weldOnBrackets = letter4 == u'Y' || letter4 == u'F' || letter4 == u'G';
    double offset = d.Movement;
    // Runs at most twice, since the second pass finds Halved set. With movement 100, rod length
    // 1000 and a limit of 4 degrees, the first pass gives about 5.74, the second, with offset 50,
    // about 2.87, so 50 becomes the preset.
    for (;;) {
        const double angle = OffsetAngle(offset, rodLength);
        d.Angle = std::fabs(angle);
        // Tested before the user's limit, so a larger K_WINKEL cannot let these configurations
        // exceed 6 degrees. The break still stores the preset and returns true, so the caller goes
        // on with status 8 set.
        if (weldOnBrackets && d.Angle > 6.0) {
            SetCalcMessage(calcmsg::WeldOnBracketAngle);
            ReadStatus = 8;
            break;
        }
        if (d.Angle <= KFields.K_WINKEL)
            break;
        if (d.Halved == 0) {
            // Preset the rod by half the movement and look again.
            d.Halved = 1;
            offset /= 2.0;
            continue;
        }
        // The angle now belongs to the halved offset; doubling it shows roughly the angle of the
        // full movement.
        const QString question = QStringLiteral("(") + FloatToStrWidth(2, 1, d.Angle * 2.0) + QStringLiteral("\u00B0) ") +
                                 QString::fromLatin1(d.Question);
        if (RoutedMsgWarningYesNo(question, d.AnswerWithoutDialog) == mrYes) {
            SetCalcMessage(calcmsg::SelectionCanceled);
            ReadStatus = 6;
            return false;
        }
        break;
    }
    // Not reached when a redesign is chosen, so the preset then keeps its earlier value. Answering
    // no keeps the halved offset although its angle exceeds the limit.
    d.Preset = offset;
    if (offset != d.Movement) {
        if (d.Counter == 0.0) {
            d.Counter = 1.0;
        } else {
            if (!d.NoteShown)
                RoutedMsgInfoOk(QString::fromLatin1(d.NoteTitle) + QStringLiteral(" (") + d.AxisName +
                                QStringLiteral(")\rRequired offset dimension too large!\r\nSplit offset ..."));
            d.NoteShown = true;
        }
    }
    return true;
}

void EffectiveTravel()
{
    // The sign of the vertical movement depends on K_EINBAU_KZ. Headroom 1000, movement 20 and a
    // preset offset of 100 give a slanted length of about 1024.9 and a travel of 24.9 without the
    // flag, but 985.1 and, after the negation below, 14.9 with it.
    const double zPrime = KFields.K_EINBAU_KZ ? KFields.K_WEG_Z : -KFields.K_WEG_Z;
    const double headroom = KFields.K_HOEHE_GES;
    const double along = std::sqrt((headroom - zPrime) * (headroom - zPrime) + KFields.K_WEG_X_N * KFields.K_WEG_X_N +
                                   KFields.K_WEG_Y_N * KFields.K_WEG_Y_N);
    if (ConfigurationLetter(4) == u'R') {
        KFields.K_WEG_EFF = KFields.K_WEG_Z;
        return;
    }
    KFields.K_WEG_EFF = along - headroom;
    if (KFields.K_EINBAU_KZ)
        KFields.K_WEG_EFF = -KFields.K_WEG_EFF;
}

} // namespace

// The result is in degrees and keeps the sign of the offset, so callers take the absolute value.
// rodLength must not be zero; CheckRodAngles rules that out beforehand.
double OffsetAngle(double offset, double rodLength)
{
    // The arcsine by its series, with the constants the program has always
    // used (3.1415 for pi): results must not move between versions.
    const double t = offset / rodLength;
    const double t2 = t * t;
    return t * (1.0 + t2 * (0.16667 + t2 * (0.075 + 0.029762 * t2))) * 180.0 / 3.1415;
}

// Clears the results first, so an early exit leaves no level distances from a previous run. A
// level count of zero ends with status 0 and leaves K_HOEHE_GES as it was; counts above 6 are
// treated as 6.
void CheckHeadroom()
{
    ReadStatus = 0;
    Calc.LevelDistance.Fill(0);
    KFields.K_WEG_EFF = 0.0;
    KFields.K_WKL_ZHL_X = 0;
    KFields.K_WKL_ZHL_Y = 0;
    if (KFields.K_H_ZHL < 0) {
        FailWith(calcmsg::LevelCountNegative);
        return;
    }
    const int n = std::min<int>(6, KFields.K_H_ZHL);
    if (n == 0)
        return;
    const bool twoTops = ConfigurationLetter(5) == u'D';
    // Distances give one level distance per level: six of them do not fit
    // the five the support has.
    if (KFields.K_ST_E_6 && n > RodSections) {
        FailWith(calcmsg::TooManyLevelDistances);
        return;
    }

    double headroom = 0.0;
    // Elevations give one distance fewer than levels: 5000, 4000 and 3500 yield sections of 1000
    // and 500 and a headroom of 1500. With two tops, levels 1 and 2 are both measured down to
    // level 3, and the higher one sets the headroom.
    if (!KFields.K_ST_E_6) {
        const double top = twoTops ? std::max(KFields.K_HM_Q_1, KFields.K_HM_Q_2) : KFields.K_HM_Q_1;
        headroom = top - Elevation(n);
        int first = 1;
        if (twoTops) {
            Calc.LevelDistance[1] = TruncInt(KFields.K_HM_Q_1 - KFields.K_HM_Q_3, "level distance");
            Calc.LevelDistance[2] = TruncInt(KFields.K_HM_Q_2 - KFields.K_HM_Q_3, "level distance");
            first = 3;
        }
        for (int k = first; k <= RodSections && k + 1 <= n; ++k)
            Calc.LevelDistance[k] = TruncInt(Elevation(k) - Elevation(k + 1), "level distance");
    } else {
        // Distances accumulate from the top, so the last one is the headroom and each section is a
        // difference: 1000 and 1500 yield 1000 and 500. With two tops, both upper sections take
        // the first distance.
        headroom = Distance(n);
        Calc.LevelDistance[1] = TruncInt(KFields.K_HM_D_1, "level distance");
        int first = 2;
        if (twoTops) {
            Calc.LevelDistance[2] = Calc.LevelDistance[1];
            first = 3;
        }
        for (int k = first; k <= n; ++k)
            Calc.LevelDistance[k] = TruncInt(Distance(k) - Distance(k - 1), "level distance");
    }
    KFields.K_HOEHE_GES = TruncInt(headroom, "K_HOEHE_GES");

    // The headroom left after the movement may be zero but not negative: 100 with a movement of
    // 120 fails when K_EINBAU_KZ is set. K_HOEHE_GES stays stored even then.
    const double check = KFields.K_EINBAU_KZ ? KFields.K_HOEHE_GES - KFields.K_WEG_Z
                                             : KFields.K_HOEHE_GES + KFields.K_WEG_Z;
    if (check < 0.0)
        FailWith(calcmsg::HeadroomBelowTravel);
}

// ReadStatus is not reset here, so an earlier status remains unless a check sets a new one. The
// exits with status 6 skip EffectiveTravel and leave K_WEG_EFF at 0.
void CheckRodAngles()
{
    KFields.K_WEG_EFF = 0.0;
    KFields.K_WKL_ZHL_X = 0;
    KFields.K_WKL_ZHL_Y = 0;
    const char16_t letter4 = ConfigurationLetter(4);

    if (Calc.AngleCheckOn) {
        // This pairing has no angle check; its travel is the sum of both absolute offsets, so -30
        // and 40 give 70, and the vertical movement plays no part.
        if (letter4 == u'Y' && ConfigurationLetter(1) == u'D') {
            KFields.K_WEG_X_N = std::fabs(KFields.K_WEG_X);
            KFields.K_WEG_Y_N = std::fabs(KFields.K_WEG_Y);
            KFields.K_WEG_EFF = KFields.K_WEG_X_N + KFields.K_WEG_Y_N;
            return;
        }
        if (!KFields.K_WINKEL_KZ || letter4 == u'R') {
            KFields.K_WEG_X_N = KFields.K_WEG_X;
            KFields.K_WEG_Y_N = KFields.K_WEG_Y;
        } else {
            const double rodHeight =
                KFields.K_HOEHE_GES - (Calc.TopConnectionE + Calc.HangerBodyE + Calc.BottomPartE);
            // Also keeps the cosine further down away from zero, by which the sine is divided.
            if (std::fabs(rodHeight) < 0.1) {
                SetCalcMessage(calcmsg::HeadroomTooSmallForAngle);
                ReadStatus = 6;
                return;
            }
            // The rod length in the other load condition.
            const double rodLength = KFields.K_EINBAU_KZ ? rodHeight - KFields.K_WEG_Z : rodHeight + KFields.K_WEG_Z;
            Calc.RodLengthAtAngle = rodLength;
            // The vertical movement can use up the whole rod height, and OffsetAngle divides by
            // this length.
            if (rodLength == 0.0) {
                SetCalcMessage(calcmsg::InputFieldEmpty);
                ReadStatus = 6;
                return;
            }

            const TOffsetDirection horizontal{KFields.K_WEG_X,
                                              Calc.AngleH,
                                              KFields.K_WKL_ZHL_X,
                                              KFields.K_WEG_X_N,
                                              Calc.OffsetCounterH,
                                              Calc.OffsetNoteShownH,
                                              "(H)-offset angle too large! Redesign?",
                                              mrYes,
                                              "Weg-Horizontal",
                                              KFields.K_KRZ_BEZ_H};
            // A redesign here ends the run before the lateral direction is looked at. Without a
            // dialog this direction answers yes and cancels, while the lateral one answers no and
            // carries on with half the movement.
            if (!CheckOffset(horizontal, rodLength))
                return;
            const TOffsetDirection lateral{KFields.K_WEG_Y,
                                           Calc.AngleL,
                                           KFields.K_WKL_ZHL_Y,
                                           KFields.K_WEG_Y_N,
                                           Calc.OffsetCounterL,
                                           Calc.OffsetNoteShownL,
                                           "(L)-offset angle too large! Redesign?",
                                           mrNo,
                                           "Weg-Lateral",
                                           KFields.K_KRZ_BEZ_L};
            if (!CheckOffset(lateral, rodLength))
                return;

            // Vertical angle of the preset rod (with 3.14 for pi, as always).
            const double r = std::sqrt(KFields.K_WEG_X_N * KFields.K_WEG_X_N + KFields.K_WEG_Y_N * KFields.K_WEG_Y_N +
                                       rodHeight * rodHeight);
            // Works with the preset, possibly halved, offsets and the rod height before movement.
            // Offsets 300 and 400 at height 1200 give a length of 1300, a cosine of 0.923 and an
            // angle of about 22.6 degrees.
            const double c = rodHeight / r;
            // Rounding may put c a hair beyond 1; the sine is then 0.
            const double sine = std::sqrt(std::max(0.0, 1.0 - c * c));
            const double angle = std::atan(sine / c) * 180.0 / 3.14;
            if (angle > KFields.K_WINKEL) {
                const QString question = QStringLiteral("Vertical angle %1\u00B0 of the hanger rod greater than %2\u00B0 - "
                                                        "Redesign?")
                                             .arg(FloatToStrWidth(0, 1, angle), FloatToStrWidth(0, 1, KFields.K_WINKEL));
                if (RoutedMsgWarningYesNo(question, mrYes) == mrYes) {
                    SetCalcMessage(calcmsg::SelectionCanceled);
                    ReadStatus = 6;
                    return;
                }
            }
        }
    }
    // Has to come last because it reads the preset offsets. It also runs with the angle check off,
    // using the presets already stored.
    EffectiveTravel();
}
