#include "calc/uStdPartSelect.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"

#include <QString>

namespace {

/// Type (digits 1-3) and size (digits 4-5) of PartKey equal those requested.
bool SameTypeAndSize()
{
    return KeyDigits(Calc.PartKey, 1, 3) == KeyDigits(Calc.RequestedPartKey, 1, 3)
        && KeyDigits(Calc.PartKey, 4, 2) == KeyDigits(Calc.RequestedPartKey, 4, 2);
}

/// "S " then "RN" on the standard-part table from PartKey; false with
/// 2718 or 2721 and status 1 when either fails. PartKey then holds the key
/// found.
bool SearchAndReadStandardPart()
{
    T_STA_Rec.STA_NRN = PartKeyValue();
    Calc.RequestedPartKey = Calc.PartKey;
    PGSTAT_Search();
    if (ReadStatus != 0) {
        FailWith(calcmsg::NoComponents);
        return false;
    }
    PGSTAT_ReadNext();
    if (ReadStatus != 0) {
        FailWith(calcmsg::PartMissing);
        return false;
    }
    SetPartKey(T_STA_Rec.STA_NRN);
    return true;
}

/// The common search of the keyed lookups: the part found must be of the
/// requested type and size (its class and further digits may be higher).
bool CommonStandardSearch()
{
    if (!SearchAndReadStandardPart())
        return false;
    if (!SameTypeAndSize()) {
        FailWith(calcmsg::WrongComponent);
        return false;
    }
    // A part without a design for increased requirements cannot be used for
    // such a support: the user is told which one, and the selection stops.
    if (KFields.K_KERNTECH && zapra::data::CharsText(T_STA_Rec.STA_L_NR_K).trimmed().isEmpty()) {
        const QString name =
            PartKeyText().startsWith(QLatin1String("91")) ? QStringLiteral("PTFE") : zapra::data::CharsText(T_STA_Rec.STA_L_NR);
        const QString text =
            ReplaceFirstOccurrence(CalcMessageText(calcmsg::NotInIncreasedDesign), QStringLiteral("%s"), name);
        SetTxtFmt(static_cast<std::int16_t>(calcmsg::NotInIncreasedDesign.Identifier), text, CalcMessage);
        RoutedMsgInfoOk(text);
        ReadStatus = 6;
        return false;
    }
    return true;
}

} // namespace

void AppendSelectionEntry(double key, long long count)
{
    const std::int16_t pieces = NarrowSmallInt(count, "selection count");
    TSelectionEntry &entry = Calc.SelectionList[Calc.SelectionCount + 1];
    entry.Key = key;
    entry.Count = pieces;
    Calc.SelectionCount += 1;
}

void AppendStandardPart()
{
    if (!CommonStandardSearch())
        return;
    if (T_STA_Rec.STA_ADM != 0) {
        Calc.TallyAmount = T_STA_Rec.STA_ADM * Calc.PartQuantity;
        TallyAccessory();
    }
    Calc.ChainLength += T_STA_Rec.STA_E;
    AppendSelectionEntry(T_STA_Rec.STA_NRN, Calc.PartQuantity);
}

void FindStandardPart()
{
    CommonStandardSearch();
}

void FindDynamicPart()
{
    T_DYN_Rec.DYN_NRN = PartKeyValue();
    Calc.RequestedPartKey = Calc.PartKey;
    PGDYNA_Search();
    if (ReadStatus != 0) {
        FailWith(calcmsg::NoComponents);
        return;
    }
    PGDYNA_ReadNext();
    if (ReadStatus != 0) {
        FailWith(calcmsg::PartMissing);
        return;
    }
    SetPartKey(T_DYN_Rec.DYN_NRN);
    if (!SameTypeAndSize())
        FailWith(calcmsg::WrongComponent);
}

void FindStandardPartByWidth()
{
    if (!SearchAndReadStandardPart())
        return;
    for (;;) {
        SetPartKey(T_STA_Rec.STA_NRN);
        if (!SameTypeAndSize()) {
            ReadStatus = 6; // no part of this type and size is wide enough
            return;
        }
        if (T_STA_Rec.STA_BREITE >= KFields.K_BREITE)
            break;
        PGSTAT_ReadNext();
        if (ReadStatus != 0) {
            FailWith(calcmsg::PartMissing);
            return;
        }
        // Past the last row the reader answers the last row again: the part
        // just read was the last of the table, and it was too narrow.
        if (T_STA_Rec.PastEnd) {
            ReadStatus = 6;
            return;
        }
    }
    Calc.TallyAmount = Calc.PartQuantity == 2 ? T_STA_Rec.STA_ADM * 2 : T_STA_Rec.STA_ADM;
    if (KeyDigits(Calc.PartKey, 1, 3) == 791) {
        Calc.TallyCode = Calc.SizeCode3;
        TallyAccessory();
        Calc.TallyCode = Calc.SizeCode2;
    } else {
        TallyAccessory();
    }
}

void FindStandardPartByX()
{
    Calc.RequestedPartKey = Calc.PartKey;
    std::int16_t lastWidthM = T_STA_Rec.STA_BREITE_M;
    PGSTAT_Search();
    if (ReadStatus != 0) {
        FailWith(calcmsg::PartMissing);
        return;
    }
    for (;;) {
        PGSTAT_ReadNext();
        if (ReadStatus != 0) {
            FailWith(calcmsg::PartMissing);
            return;
        }
        SetPartKey(T_STA_Rec.STA_NRN);
        // Another type or size, or the table ended on a part of this one that
        // is still too short: none reaches the section length.
        if (!SameTypeAndSize() || T_STA_Rec.PastEnd) {
            FailWith(calcmsg::PartMissing);
            T_STA_Rec.STA_BREITE_M = lastWidthM;
            return;
        }
        lastWidthM = T_STA_Rec.STA_BREITE_M;
        if (Calc.SectionLength[1] <= T_STA_Rec.STA_X)
            return;
    }
}

void TallyAccessory()
{
    if (Calc.TallyAmount == 0)
        return;
    int slot = TallySlots;
    for (int s = 1; s < TallySlots; ++s) {
        if (Calc.TallyCodes[s] == FreeTallyCode || Calc.TallyCodes[s] == Calc.TallyCode) {
            slot = s;
            break;
        }
    }
    const std::int16_t amount =
        NarrowSmallInt(static_cast<std::int64_t>(Calc.TallyAmounts[slot]) + Calc.TallyAmount, "accessory tally");
    Calc.TallyCodes[slot] = Calc.TallyCode;
    Calc.TallyAmounts[slot] = amount;
}

void CorrectTallyWithoutClamp()
{
    const char16_t letter5 = ConfigurationLetter(5);
    const char16_t letter6 = ConfigurationLetter(6);
    int slot = 0;
    if (letter5 == u'E')
        slot = 1;
    else if (letter5 == u'D' && letter6 == u'S')
        slot = Calc.TallyCodes[2] != FreeTallyCode ? 2 : 1;
    else if (letter5 == u'T' && letter6 == u'S')
        slot = Calc.TallyCodes[3] != FreeTallyCode ? 3 : 1;
    if (slot == 0)
        return;
    Calc.TallyAmounts[slot] = NarrowSmallInt(static_cast<std::int64_t>(Calc.TallyAmounts[slot]) - 1, "accessory tally");
}

namespace {

double ClampWeight()
{
    switch (Calc.ColumnIndex) {
    case 1: return T_RSL_Rec.RSL_GEW_1;
    case 2: return T_RSL_Rec.RSL_GEW_2;
    case 3: return T_RSL_Rec.RSL_GEW_3;
    case 4: return T_RSL_Rec.RSL_GEW_4;
    case 5: return T_RSL_Rec.RSL_GEW_5;
    default:
        throw ECalcRangeError("Range check error: ColumnIndex " + std::to_string(Calc.ColumnIndex) +
                              " is outside 1..5");
    }
}

} // namespace

void AddPartWeight()
{
    if (!Calc.OwnWeightActive)
        return;
    const QString key = PartKeyText();
    const QString type = key.left(3);
    if (type == QLatin1String("000"))
        return;
    const QChar first = key.at(0);
    if (first == u'4') {
        OwnWeight += T_RSL_Rec.RSL_KOP_KZ ? 2.0 * ClampWeight() + T_STA_Rec.STA_GEW : ClampWeight();
    } else if (type == QLatin1String("660") || type == QLatin1String("670")) {
        OwnWeight += T_STA_Rec.STA_E / 1000.0 * T_STA_Rec.STA_GEW_VER;
    } else if (first == u'5') {
        OwnWeight += T_CLD_Rec.CLD_GEW;
    } else if (first == u'3') {
        OwnWeight += T_DYN_Rec.DYN_GEW;
    } else if (type > QLatin1String("790")) {
        OwnWeight += KFields.K_BREITE / 1000.0 * T_STA_Rec.STA_GEW_VER + T_STA_Rec.STA_GEW;
    } else {
        OwnWeight += Calc.PartQuantity * T_STA_Rec.STA_GEW;
    }
}

void ResetSelectionState()
{
    for (int section = 1; section <= RodSections; ++section) {
        Calc.SectionRecord[section] = TSectionRecord();
        Calc.SectionValue[section] = 0;
        Calc.SectionLength[section] = UnusedSectionLength;
    }
    KFields.K_RESTLAENGE_1 = 0;
    KFields.K_RESTLAENGE_2 = 0;
    KFields.K_RESTLAENGE_3 = 0;
    KFields.K_RESTLAENGE_4 = 0;
    KFields.K_RESTLAENGE_5 = 0;
    Calc.SelectionList.Fill(TSelectionEntry());
    Calc.TallyAmounts.Fill(0);
    Calc.TallyCodes.Fill(FreeTallyCode);
    Calc.SelectionCount = 0;
    Calc.WorkIndex = 0;
    Calc.ConnectionPartCount = 0;
    Calc.ChainLength = 0.0L;
    Calc.RodLength = 0.0L;
    if (!KFields.K_VGB_KZ) {
        CalcInputs.PreselectedHangerPartNo = QStringLiteral("000000");
        CalcInputs.PreselectedHangerKey = 0;
    }
}

void TransferSelectionToKFields()
{
    KFields.K_BTL_8.Clear();
    KFields.K_ANZ.Clear();
    int slot = 0;
    const auto copyEntry = [&slot](const TSelectionEntry &entry) {
        // The part slots of the support record number 1..30; a 31st throws.
        if (slot + 1 > 30)
            throw ECalcRangeError("Range check error: more than 30 part slots needed");
        ++slot;
        KFields.K_BTL_8[slot] = entry.Key;
        KFields.K_ANZ[slot] = entry.Count;
    };
    const auto copyRods = [&copyEntry](int section) {
        const int rods = Calc.SectionRecord[section][2];
        for (int r = 0; r < rods; ++r) {
            Calc.RodBlockStart += 1;
            copyEntry(Calc.SelectionList[Calc.RodBlockStart]);
        }
    };

    // The entries chosen before the rod sections; RodBlockStart then runs on
    // through the rods parked after them.
    const int blockEnd = Calc.RodBlockStart;
    const bool twinRods = ConfigurationLetter(5) == u'D';
    int section = 0;
    for (int i = 1; i <= blockEnd; ++i) {
        const TSelectionEntry entry = Calc.SelectionList[i];
        if (entry.Key == 0.0)
            return;
        if (entry.Key < 100.0) {
            ++section;
            copyRods(section);
            // Twin rods: the second line's rods follow the first's at once.
            if (twinRods && section == 1) {
                ++section;
                copyRods(section);
            }
        } else if (entry.Key != 999.0) {
            copyEntry(entry);
        }
    }
    // The entries after the rods, up to a count of 0, the end of the list or
    // the last part slot.
    while (Calc.RodBlockStart < SelectionListSize && slot < 30) {
        const TSelectionEntry entry = Calc.SelectionList[Calc.RodBlockStart + 1];
        if (entry.Count == 0)
            break;
        Calc.RodBlockStart += 1;
        copyEntry(entry);
    }
}
