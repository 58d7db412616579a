// The walks of supports that do not hang on rods: supports on a strut, a
// shock absorber, an energy absorber, an angulation extension or a sway
// brace (letter 4 "Y", "F", "G"), and supports standing on a base (letter 4
// "R"). The builder dispatches to them after its pass set-up; they restart
// themselves on their retries.

#include "calc/uSupportWalks.h"

#include "calc/uBuildingConnection.h"
#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "calc/uColdPartSelect.h"
#include "calc/uDynamicClampSelect.h"
#include "calc/uDynamicElements.h"
#include "calc/uPipeClampSelect.h"
#include "calc/uStdPartSelect.h"
#include "calc/uSupportBuilder.h"
#include "calc/uWeldedClampParts.h"
#include "common/diafeld.h"
#include "common/uDistUtils.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/TXTTAB.h"
#include "data/store/KFields.h"

#include <cmath>

namespace {

/// The largest size code of the fixed dynamic parts (load groups 1 to 7);
/// an angled load beyond it is too high.
constexpr int LargestDynamicSizeCode = 7;
/// More restarts than any sequence of size changes can need.
constexpr int MaximumWalkRestarts = 3 * LargestDynamicSizeCode + 4;

QString WalkDistanceText(long double mm)
{
    return DistanceDisplayText(KFields.K_EINH_KZ, true, false, mm);
}

void SetWalkKeyText(const QString &digits)
{
    for (int i = 0; i < 8; ++i)
        Calc.PartKey[static_cast<std::size_t>(i)] = digits.at(i).unicode();
}

/// The rod-section rule of the hanger walks on the lengths between the
/// connection points: from the lowest section up, each section's length
/// becomes its level distance less the chain below its top.
void LengthsBetweenConnectionPoints()
{
    for (int n = RodSections; n >= 2; --n)
        if (Calc.WorkIndex >= n)
            Calc.SectionLength[n] = Calc.LevelDistance[n] - Calc.SectionLength[n] + Calc.SectionLength[n - 1];
    Calc.SectionLength[1] = Calc.LevelDistance[1] - Calc.SectionLength[1];
}

// ---------------------------------------------------------------------------
// Struts and shock absorbers

enum class TWalkPassEnd { Done, Restart };

/// The element chosen by the support's width (types 34): the first row of
/// the load group that carries the design load and both dynamic load cases.
bool SelectElementByWidth()
{
    const std::int64_t width = Trunc(KFields.K_BREITE);
    if (width < 0 || width > 9999)
        throw ECalcRangeError("Range check error: width " + std::to_string(width) + " does not fit four key digits");
    SetWalkKeyText(QStringLiteral("34") + QStringLiteral("%1").arg(static_cast<qlonglong>(width), 4, 10, QLatin1Char('0')) +
                   QStringLiteral("00"));
    T_DYN_Rec.DYN_NRN = PartKeyValue();
    Calc.RequestedPartKey = Calc.PartKey;
    PGDYNA_Search();
    if (ReadStatus != 0) {
        FailWith(calcmsg::NoComponents);
        return false;
    }
    for (;;) {
        PGDYNA_ReadNext();
        if (ReadStatus != 0 || T_DYN_Rec.PastEnd) {
            FailWith(calcmsg::NoComponents);
            return false;
        }
        SetPartKey(T_DYN_Rec.DYN_NRN);
        if (KeyDigits(Calc.PartKey, 1, 2) != 34) {
            FailWith(calcmsg::NoComponents);
            return false;
        }
        // The element carries the dynamic load cases with its force raised
        // by 1.33 and 1.72, as the dynamic clamps are rated.
        const double force = T_DYN_Rec.DYN_KRAFT;
        if (T_DYN_Rec.DYN_LG_MAX < Calc.TallyCode || KFields.K_LAST > force || force * 1.33 < KFields.K_LAST_DYN_2 ||
            force * 1.72 < KFields.K_LAST_DYN_3)
            continue;
        break;
    }
    Calc.ChainLength += ConfigurationLetter(2) == u'S' ? T_DYN_Rec.DYN_E_MAX : T_DYN_Rec.DYN_E;
    Calc.SelectionList[Calc.SelectionCount] = TSelectionEntry{T_DYN_Rec.DYN_NRN, 1};
    Calc.TallyCode = Calc.SizeCode4;
    Calc.PartQuantity = 1;
    return true;
}

/// Messages 1633/1634 for a strut angle above 6 degrees; false then.
bool StrutAnglesAccepted()
{
    CheckStrutAngles();
    if (ReadStatus == 6) {
        FailWith(calcmsg::StrutAngleLateral);
        return false;
    }
    if (ReadStatus == 7) {
        FailWith(calcmsg::StrutAngleHorizontal);
        return false;
    }
    return ReadStatus == 0;
}

TWalkPassEnd StrutWalkPass()
{
    Calc.TallyCode = Calc.SizeCode4;
    Calc.PartQuantity = 1;
    if (ConfigurationLetter(5) == u'D') {
        Calc.TallyCode = Calc.SizeCode5;
        Calc.PartQuantity = 2;
    }
    const char16_t letter1 = ConfigurationLetter(1);
    const char16_t letter4 = ConfigurationLetter(4);

    for (;;) {
        if (ReadStatus != 0)
            return TWalkPassEnd::Done;
        Calc.SelectionCount += 1;
        Calc.ConnectionPartCount += 1;
        if (Calc.ConnectionPartCount > 16)
            break;
        const QString slot = ConfigurationSlotText(Calc.ConnectionPartCount);
        if (slot == QLatin1String("000") || slot.trimmed().isEmpty() || slot.at(0).unicode() == 0)
            break;
        const int code = slot.toInt();

        if (code == 340 || code == 341) {
            if (!SelectElementByWidth())
                return TWalkPassEnd::Done;
        } else if (code == 300 || code == 320 || code == 390 || code == 270) {
            Calc.WorkIndex += 1;
            TSectionRecord &section = Calc.SectionRecord[Calc.WorkIndex];
            section[1] = NarrowSmallInt(Calc.SelectionCount, "section start");
            section[4] = Calc.TallyCode;
            section[5] = NarrowSmallInt(Calc.PartQuantity, "section pieces");
            Calc.SelectionList[Calc.SelectionCount].Key = DynamicElementPlaceholder;
            Calc.SectionLength[Calc.WorkIndex] = TruncInt(Calc.ChainLength, "section length");
        } else if (code == 202) {
            Calc.WorkIndex += 1;
            Calc.TallyCode = Calc.SizeCode1;
            AppendHangerAndAttachments();
            Calc.TallyCode = Calc.SizeCode4;
        } else if (code == 360 || code == 370 || code == 371 || code == 380) {
            SelectDynamicClamp();
            if (ReadStatus == 0) {
                if (letter4 == u'F' || letter4 == u'G' || letter1 == u'G') {
                    const bool withExtension = code == 360 && KFields.K_DYN_RSBK_KZ;
                    T_RSL_Rec.RSL_E = withExtension ? T_DYN_Rec.DYN_E + Calc.ExtensionE : T_DYN_Rec.DYN_E;
                    Calc.BottomPartE = T_RSL_Rec.RSL_E;
                    ComputeInclinedOffsets();
                    Calc.ChainLength -= KFields.K_WKL_VOR;
                } else {
                    ComputeInclinedHeight();
                }
            }
        } else {
            ComposePartKey(code, Calc.TallyCode, 0);
            FindDynamicPart();
            if (ReadStatus != 0)
                return TWalkPassEnd::Done;
            Calc.ChainLength += T_DYN_Rec.DYN_E;
            const int type = KeyDigits(Calc.PartKey, 1, 3);
            if (type == 351 || type == 353)
                Calc.ExtensionE = T_DYN_Rec.DYN_E;
            Calc.SelectionList[Calc.SelectionCount] =
                TSelectionEntry{T_DYN_Rec.DYN_NRN, NarrowSmallInt(Calc.PartQuantity, "selection count")};
            if (type == 350 && ConfigurationLetter(5) == u'E' && ConfigurationLetter(7) == u'X' &&
                ConfigurationLetter(8) == u'S' && Calc.ArrangementAngle != 0.0) {
                CheckAngledLoad();
                if (ReadStatus == 8) {
                    ReadStatus = 0;
                    if (Calc.SizeCode4 >= LargestDynamicSizeCode) {
                        FailWith(calcmsg::InputLoadTooHigh);
                        return TWalkPassEnd::Done;
                    }
                    Calc.SizeCode4 += 1;
                    ResetSelectionState();
                    return TWalkPassEnd::Restart;
                }
            }
            if (code == 350 || code == 351)
                Calc.BottomPartE = T_DYN_Rec.DYN_E;
        }
    }

    // End of the walk.
    Calc.SelectionCount -= 1;
    Calc.RodBlockStart = Calc.SelectionCount;
    Calc.ChainTotal = TruncInt(Calc.ChainLength, "chain length");
    if (Calc.WorkIndex < 1) {
        // Every dynamic support holds the pipe by an element between its
        // connection points; a configuration that leaves it no place is
        // refused.
        FailWith(calcmsg::NoDynamicElementSection);
        return TWalkPassEnd::Done;
    }
    Calc.SectionLength[Calc.WorkIndex] = TruncInt(Calc.ChainLength, "section length");
    LengthsBetweenConnectionPoints();

    for (int n = 1; n <= RodSections && Calc.SectionLength[n] != UnusedSectionLength; ++n) {
        Calc.PartQuantity = n;
        Calc.RodLength = Calc.SectionLength[n];
        Calc.TallyCode = Calc.SectionRecord[n][4];
        const char16_t letter7 = ConfigurationLetter(7);
        const char16_t letter8 = ConfigurationLetter(8);
        if (letter4 != u'F' && letter4 != u'G' && letter8 != u'H' && letter7 != u'C') {
            Calc.LengthFoundMin = 999999;
            Calc.LengthFoundMax = 0;
            Calc.StrutLength = 0;
            SelectStrut();
            switch (ReadStatus) {
            case 1: return TWalkPassEnd::Done;
            case 2:
                // The next size: all keys of the walk are composed anew.
                // The search met a strut of that size, so the table holds
                // it (the struts go on beyond the other dynamic parts'
                // groups); the restarts stay bounded by the sizes it holds.
                Calc.SizeCode4 = Calc.TallyCode;
                Calc.SizeCode5 = Calc.TallyCode;
                KFields.K_DYN_RSBK_KZ = false;
                ResetSelectionState();
                ReadStatus = 0;
                return TWalkPassEnd::Restart;
            case 3:
            case 9:
                if (Calc.StrutWindowMin < Calc.LengthFoundMin || Calc.StrutWindowMax > Calc.LengthFoundMax) {
                    const long double low = static_cast<long double>(Calc.LengthFoundMin) + Calc.ChainTotal;
                    const long double high = static_cast<long double>(Calc.LengthFoundMax) + Calc.ChainTotal;
                    Calc.CorrectionValue = Trunc(low);
                    Calc.CorrectionValue2 = TruncInt(high, "correction value");
                    Calc.CorrectionField = QStringLiteral("Range");
                    ReadStatus = 0;
                    RoutedMsgInfoOk(QStringLiteral("Rigid strut selection requires different headroom dimension. "
                                                   "Min.  %1 or max. %2 required!")
                                        .arg(WalkDistanceText(low), WalkDistanceText(high)));
                    ReadStatus = 6;
                } else {
                    ReadStatus = 0;
                    FailWith(calcmsg::InputLoadTooHigh);
                }
                return TWalkPassEnd::Done;
            default:
                if (!StrutAnglesAccepted())
                    return TWalkPassEnd::Done;
                continue;
            }
        }

        if (letter4 == u'F')
            SelectAngulationExtension();
        else if (letter4 == u'G')
            SelectSwayBrace();
        else if (letter8 == u'H')
            SelectShockAbsorber();
        else
            SelectEnergyAbsorber();
        if (ReadStatus == 0 && letter4 == u'Y' && !StrutAnglesAccepted())
            return TWalkPassEnd::Done;
        if (letter4 == u'Y' && letter8 == u'H' && ReadStatus >= 2 && ReadStatus <= 4) {
            // The shock absorbers of this size cannot take the travel: the
            // size the search named, never a smaller one.
            const std::int16_t size = ReadStatus;
            ResetSelectionState();
            ReadStatus = 0;
            ClearTxtFmt(CalcMessage);
            if (size <= Calc.SizeCode4) {
                FailWith(calcmsg::MovementBeyondShockAbsorbers);
                return TWalkPassEnd::Done;
            }
            Calc.SizeCode4 = size;
            return TWalkPassEnd::Restart;
        }
        if (ReadStatus != 0)
            return TWalkPassEnd::Done;
    }
    TransferSelectionToKFields();
    return TWalkPassEnd::Done;
}

// ---------------------------------------------------------------------------
// Supports standing on a base

/// PartKey digits `first`.. := `text`.
void SetBaseKeyChars(int first, const QString &text)
{
    for (int i = 0; i < text.size(); ++i)
        Calc.PartKey[static_cast<std::size_t>(first - 1 + i)] = text.at(i).unicode();
}

bool LowProfileSpringBody()
{
    return CalcInputs.LowProfileSupport && !Calc.ConstantHangerChosen;
}

/// The elevation text of the bottom point for an additional base.
void WriteBottomElevation(long double shortfall)
{
    if (KFields.K_ST_E_6)
        return;
    if (!KFields.K_EINH_KZ) {
        KFields.K_MHOEHE_UNTEN = QString::number(Trunc(Trunc(shortfall) + static_cast<long double>(KFields.K_HM_Q_2)));
        return;
    }
    const long double total = shortfall + KFields.K_HM_Q_2;
    const long double value = total / 25.4L;
    const std::int64_t feet = Trunc(value / 12.0L);
    const long double inches = Round((total - feet * 12.0L * 25.4L) * 1000.0L / 25.4L) / 1000.0L;
    KFields.K_IHOEHE_UNTEN = QString::number(feet) + QStringLiteral("'-") +
                             QString::number(static_cast<double>(inches), 'g', 15) + QLatin1Char('"');
}

QString FormattedNote(const TResStringRec &message, long double mm)
{
    return ReplaceFirstOccurrence(CalcMessageText(message), QStringLiteral("%s"), WalkDistanceText(mm));
}

void SetFormattedNote(const TResStringRec &message, long double mm)
{
    SetTxtFmt(static_cast<std::int16_t>(message.Identifier), FormattedNote(message, mm), CalcMessage);
}

/// The lateral guide grips the flange of the beam the base stands on: that
/// beam's profile is read first, so the flange checks never see a text row
/// another selection left behind. No such profile: 2617.
void AppendGuideOnTheBeam()
{
    TXTTAB_ReadProfile(KFields.K_KLM_NR, KFields.K_KLM_HH);
    if (ReadStatus != 0) {
        const std::int16_t status = ReadStatus;
        SetCalcMessage(calcmsg::SelectSteelType);
        ReadStatus = status;
        return;
    }
    AppendLateralGuide();
}

TWalkPassEnd BaseWalkPass()
{
    int extensionOffset = 0;
    Calc.TallyCode = Calc.SizeCode1;
    Calc.PartQuantity = 1;
    Calc.OwnWeightActive = true;
    const char16_t letter1 = ConfigurationLetter(1);
    const char16_t letter4 = ConfigurationLetter(4);
    const char16_t letter6 = ConfigurationLetter(6);
    const char16_t letter7 = ConfigurationLetter(7);
    const char16_t letter8 = ConfigurationLetter(8);

    for (;;) {
        if (ReadStatus != 0)
            return TWalkPassEnd::Done;
        Calc.ConnectionPartCount += 1;
        if (Calc.ConnectionPartCount > 16)
            break;
        const QString slot = ConfigurationSlotText(Calc.ConnectionPartCount);
        if (slot == QLatin1String("000") || slot.trimmed().isEmpty() || slot.at(0).unicode() == 0)
            break;
        const int code = slot.toInt();

        if (code == 291) {
            // The body under an extension: only a support body that takes
            // pull and push, other than type 161, gets one.
            SetPartKey(Calc.SelectedHangerKey);
            if (PartKeyText().left(3) == QLatin1String("161") || !KFields.K_ZUG_DRUCK_KZ)
                continue;
            if (Calc.TallyCode > 19) {
                SetCalcMessage(calcmsg::ExtensionLoadGroup);
                continue;
            }
            SetBaseKeyChars(3, QStringLiteral("1"));
            SetBaseKeyChars(6, QStringLiteral("000"));
            AppendStandardPart();
            if (ReadStatus != 0)
                continue;
            if (!KFields.K_PTFE_KZ && !KFields.K_RSRL_OHNE) {
                // Stored with the text; the walk's end puts the height left
                // in once it is known.
                SetTxtFmt(static_cast<std::int16_t>(calcmsg::AdditionalBaseOrExtension.Identifier),
                          CalcMessageText(calcmsg::AdditionalBaseOrExtension), CalcMessage);
            }
        }
        if (code >= 400 && code < 500 && !KFields.K_RSRL_OHNE) {
            Calc.SelectionCount += 1;
            SelectPipeClamp();
            if (ReadStatus != 0)
                continue;
            ClearTxtFmt(CalcMessage);
            SetPartKey(T_RSL_Rec.RSL_NRN);
            const QString clampKey = PartKeyText();
            if (KFields.K_PTFE_KZ && (clampKey.mid(6, 2) == QLatin1String("11") || clampKey.mid(6, 2) == QLatin1String("12"))) {
                // This variant cannot carry the slide plate: the walk again,
                // the clamp selection passing over these variants.
                Calc.PtfeRetryCount += 1;
                ResetSelectionState();
                if (Calc.PtfeRetryCount > 2) {
                    FailWith(calcmsg::NoComponents);
                    return TWalkPassEnd::Done;
                }
                return TWalkPassEnd::Restart;
            }
            if (clampKey.startsWith(QLatin1String("49"))) {
                if (KFields.K_T49G_KZ.trimmed().isEmpty())
                    KFields.K_T49G_KZ = QStringLiteral("0");
                Calc.ColumnIndex = KFields.K_T49G_KZ.trimmed().toInt() + 1;
            }
            AddPartWeight();
            if (code == 490) {
                if (KFields.K_RLFUEHRUNG_ZHL == 1)
                    AppendLiftOffGuard();
                else if (KFields.K_RLFUEHRUNG_ZHL == 2 || KFields.K_RLFUEHRUNG_ZHL == 3)
                    AppendGuideOnTheBeam();
            }
        }
        if ((code == 700 || code == 701) && KFields.K_PTFE_KZ && letter1 == u'S' && letter4 == u'R' && letter6 == u'L' &&
            !PreselectedPartNumber.trimmed().isEmpty()) {
            SetWalkKeyText(PreselectedPartNumber.trimmed().rightJustified(8, QLatin1Char('0')).left(8));
            AppendStandardPart();
            if (ReadStatus != 0)
                continue;
            Calc.ChainLength += 2;
            AddPartWeight();
        }
        if ((code == 700 || code == 701) && KFields.K_PTFE_KZ && Calc.SeparateSlidePlate && letter4 == u'R' &&
            letter7 == u'X' && letter8 == u'H') {
            if (Calc.TallyCode < 20) {
                ComposePartKey(KFields.K_FH_GLPT_ZHL == 0 || KFields.K_FH_GLPT_ZHL == 1 ? 700 : 701, Calc.TallyCode, 0);
                AppendStandardPart();
                if (ReadStatus != 0)
                    continue;
                AddPartWeight();
            }
            Calc.ChainLength += 3;
        }
        if (code == 910 && KFields.K_PTFE_KZ && !KFields.K_RSRL_OHNE) {
            SetPartKey(T_RSL_Rec.RSL_NRN);
            SetBaseKeyChars(1, QStringLiteral("91"));
            SetBaseKeyChars(5, QStringLiteral("00"));
            FindStandardPart();
            if (ReadStatus != 0)
                continue;
            AddPartWeight();
            Calc.ChainLength += 2;
        }
        if (code >= 500 && code < 600) {
            // The cold part takes a place of its own in the list.
            Calc.SelectionCount += 1;
            SetWalkKeyText(QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0')) + QStringLiteral("00000"));
            SelectColdSupportPart();
            if (ReadStatus != 0)
                continue;
            OwnWeight = (Calc.LevelDistance[1] - KFields.K_RDM / 2.0) / 1000.0 * T_CLD_Rec.CLD_GEW_VER + T_CLD_Rec.CLD_GEW;
        }
        if (code == 290) {
            SetPartKey(Calc.SelectedHangerKey);
            const QString type = PartKeyText().left(3);
            if (type == QLatin1String("161") || type == QLatin1String("190"))
                Calc.ChainLength -= KFields.K_BLOCKIER;
            AppendStandardPart();
            if (ReadStatus != 0)
                continue;
            if (!KFields.K_RSRL_OHNE && (std::fabs(KFields.K_WEG_X) > T_STA_Rec.STA_BREITE ||
                                         std::fabs(KFields.K_WEG_Y) > T_STA_Rec.STA_BREITE))
                RoutedMsgInfoOk(QStringLiteral("Displacement of base clamp outside permissible bounds!"));
            if (type == QLatin1String("161"))
                extensionOffset = T_STA_Rec.STA_E;
        }
    }

    // End of the walk: no place was reserved for an ending slot, so the
    // last part stays where it is.
    Calc.RodBlockStart = Calc.SelectionCount;
    Calc.ChainTotal = TruncInt(Calc.ChainLength, "chain length");
    Calc.SectionLength[1] = Calc.LevelDistance[1] - Calc.ChainTotal;
    const std::int32_t left = Calc.SectionLength[1];
    const bool extensionBody = Calc.SelectedHangerKey >= 16199999 && KFields.K_ZUG_DRUCK_KZ;

    const bool skipToNotes = letter1 == u'D' && letter7 == u'F';
    const bool skipToHeadroom = letter1 == u'S' && letter6 == u'X';
    if (!skipToNotes && !skipToHeadroom && left != 0) {
        if (!extensionBody) {
            long double shortfall = left;
            if (LowProfileSpringBody())
                shortfall += KFields.K_BLOCKIER;
            SetFormattedNote(calcmsg::AdditionalBase, shortfall);
            WriteBottomElevation(shortfall);
        } else if (left >= 1) {
            const TSelectionEntry first = Calc.SelectionList[1];
            T_STA_Rec.STA_NRN = first.Key;
            SetPartKey(first.Key);
            FindStandardPartByX();
            if (ReadStatus != 0)
                return TWalkPassEnd::Done;
            KFields.K_MHOEHE_UNTEN = QString::number(Trunc(KFields.K_HM_Q_2));
            Calc.SelectionList[1].Key = T_STA_Rec.STA_NRN;
            if (!(T_STA_Rec.STA_BREITE <= left && left <= T_STA_Rec.STA_BREITE_M - extensionOffset)) {
                const long double low = static_cast<long double>(Calc.ChainTotal) + T_STA_Rec.STA_BREITE;
                const long double high = static_cast<long double>(Calc.ChainTotal) + T_STA_Rec.STA_BREITE_M - extensionOffset;
                Calc.CorrectionValue = Trunc(low);
                Calc.CorrectionValue2 = TruncInt(high, "correction value");
                Calc.CorrectionField = QStringLiteral("Range");
                RoutedMsgInfoOk(QStringLiteral("Support with extension only available from %1 to %2!")
                                    .arg(WalkDistanceText(low), WalkDistanceText(high)));
                ReadStatus = 6;
            }
        }
    }
    if (!skipToHeadroom) {
        if (CalcMessage.NR == calcmsg::ExtensionLoadGroup.Identifier) {
            RoutedMsgInfoOk(CalcMessageText(calcmsg::ExtensionLoadGroup));
            ReadStatus = 6;
        } else if ((CalcMessage.NR == calcmsg::AdditionalBaseOrExtension.Identifier ||
                    CalcMessage.NR == calcmsg::HeadroomTooSmallForAngle.Identifier) &&
                   left >= 1) {
            RoutedMsgInfoOk(FormattedNote(calcmsg::AdditionalBaseOrExtension, left));
            ReadStatus = 6;
        } else if (CalcMessage.NR == calcmsg::AdditionalBaseOrExtension.Identifier) {
            // A note that stays: with the height left in its text.
            SetFormattedNote(calcmsg::AdditionalBaseOrExtension, left);
        }
    }

    Calc.PartQuantity = 0;
    if (!(letter1 == u'S' && letter4 == u'R' && letter6 == u'X') && left < 0) {
        long double shortfall = Calc.ChainLength;
        if (LowProfileSpringBody())
            shortfall -= KFields.K_BLOCKIER;
        SetFormattedNote(calcmsg::MinimumHeadroom, shortfall);
    }

    // The accessories and the transfer run for every outcome; a stop the
    // user was already told of stays the outcome.
    const std::int16_t stop = ReadStatus;
    ReadStatus = 0;
    AppendAccessoryParts();
    if (ReadStatus == 0)
        ReadStatus = stop;
    return TWalkPassEnd::Done;
}

} // namespace

void BuildStrutAndShockAbsorberParts()
{
    for (int restarts = 0;; ++restarts) {
        if (restarts > MaximumWalkRestarts) {
            FailWith(calcmsg::InputLoadTooHigh);
            return;
        }
        if (StrutWalkPass() == TWalkPassEnd::Done)
            return;
    }
}

void BuildBaseMountedParts()
{
    for (;;)
        if (BaseWalkPass() == TWalkPassEnd::Done)
            return;
}
