/*
 * Turns the selected part numbers in KFields.K_BTL_8 into drawing record entries, each with a type
 * code and a length text, and then starts the parts list. One walk visits the slots in order and
 * hands each to a builder chosen by the first digit; the builder reads the catalogue row and
 * writes the current entry. Builders share the Chain values and the row buffers, so a later slot
 * can depend on an earlier one, for example on its clamp group or catalogue number. Heading
 * fields, weld size and rod data follow once the last slot is done.
 */
#include "calc/uDimensionChain.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "calc/uChainState.h"
#include "calc/uPartNumberTexts.h"
#include "calc/uPartTexts.h"
#include "common/ArrayOfChar.h"
#include "common/CblTools.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/TXTTAB.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uPartBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace parttext;

namespace {

QString dcChars(TConstCharsRef chars)
{
    return QString(reinterpret_cast<const QChar *>(chars.data()), static_cast<qsizetype>(chars.size()));
}

QString dcSlotText()
{
    return dcChars(Calc.PartKey);
}

/// Characters first..first+count-1 (1-based) of the slot's text.
QString dcSlotChars(int first, int count)
{
    return dcSlotText().mid(first - 1, count);
}

/// Writes `text` over characters first.. of the slot's text.
void dcSetSlotChars(int first, const QString &text)
{
    for (int i = 0; i < text.size() && first - 1 + i < 8; ++i)
        Calc.PartKey[static_cast<std::size_t>(first - 1 + i)] = text.at(i).unicode();
}

QChar dcBer()
{
    return QChar(T_ABHG_Rec.A_BER[0]);
}

// An inserted radius entry can push the last of 30 slots to entry 31; that ends in this exception
// and not in a write past the record.
TUebergabe1Item &dcEntry(int entry)
{
    if (entry < 1 || entry > 30)
        throw ECalcRangeError("Range check error: drawing record entry " + std::to_string(entry) +
                              " is outside 1..30");
    return Uebergabe1.Items[entry - 1];
}

void dcSetCode(int entry, const QString &code)
{
    MoveStr2Chars(dcEntry(entry).TypeCode, code);
}

void dcSetNumber(int entry, long long value)
{
    QString text;
    FourDigitText(static_cast<int>(value), text);
    MoveStr2Chars(dcEntry(entry).LengthText, text);
}

QString dcTwoDigits(int value)
{
    QString text;
    TwoDigitText(value, text);
    return text;
}

/// The column n (1..5) of the clamp row given by K_BRT_ZAEHL.
int dcClampStep()
{
    // 0 is refused here too, so a caller that accepts an unset column has to test for it first, as
    // the weight lookup in dcPipeClamp does.
    const int k = KFields.K_BRT_ZAEHL;
    if (k < 1 || k > 5)
        throw ECalcRangeError("Range check error: K_BRT_ZAEHL " + std::to_string(k) + " is outside 1..5");
    return k;
}

/// The shear-lug inlay plate of the dynamic row into the support record.
void dcTakeInlayPlate()
{
    // T_DYN_Rec must still hold the dynamic part's row. dcPipeClamp calls this too and then uses
    // whatever dynamic row was read last.
    QString number = dcChars(T_DYN_Rec.DYN_IP_NR);
    if (KFields.K_RDM_KZ[0] == u'S')
        number += QLatin1Char('S');
    KFields.K_BLECH_NR = number;
    KFields.K_BLECH_ANZ = T_DYN_Rec.DYN_IP_ANZ;
}

struct TWalkOneState
{
    // RSL_LG_VON of the last sized type-49 clamp; a following unsized type-49 part or type-769
    // part shows it as its number. It is 0 if no such clamp came before.
    int ClampLoadGroup = 0;
};

// The entry's length need not be what is taken off the height: type 34 in a dynamic support shows
// DYN_E_MAX and type 32 the first segment length, while DYN_E is subtracted.
void dcDynamicPart(const QString &partText)
{
    const int entry = Chain.PositionCount;
    const QString tc2 = partText.left(2);
    QString code = partText;
    T_DYN_Rec.DYN_NRN = KFields.K_BTL_8[Chain.SlotIndex];
    if (tc2 == QLatin1String("38"))
        T_DYN_Rec.DYN_E = NarrowSmallInt(Trunc(ChainInputs.DynamicPartLength), "DYN_E");
    else
        PGDYNA_ReadDirect();

    long long number = T_DYN_Rec.DYN_E;
    const bool dynamicSupport = (ConfigurationLetter(4) == u'Y' || ConfigurationLetter(4) == u'F') &&
                                ConfigurationLetter(2) == u'S';
    if (tc2 == QLatin1String("37") && dynamicSupport) {
        // The sign change must come before the subtraction below: DYN_E 120 becomes -120, so the
        // entry shows -120 and the height left grows by 120.
        T_DYN_Rec.DYN_E = NarrowSmallInt(-static_cast<long long>(T_DYN_Rec.DYN_E), "DYN_E");
        number = T_DYN_Rec.DYN_E;
    }
    if (tc2 == QLatin1String("34") && dynamicSupport)
        number = T_DYN_Rec.DYN_E_MAX;
    Chain.RemainingHeight -= T_DYN_Rec.DYN_E;

    const QString catalogueNr = dcChars(T_DYN_Rec.DYN_L_NR);
    if (tc2 == QLatin1String("30") || tc2 == QLatin1String("37")) {
        code = catalogueNr + QStringLiteral("00");
    } else if (tc2 == QLatin1String("36")) {
        TFixedChars<8> field{};
        CopyArrayOfCharAppend(field, T_DYN_Rec.DYN_L_NR, IntText(Calc.SizeCode4));
        field[7] = u'0';
        code = dcChars(field);
    } else if (tc2 == QLatin1String("34")) {
        code = catalogueNr.left(5) + IntText(Calc.SizeCode5).left(1) + QStringLiteral("00");
    } else if (tc2 == QLatin1String("32")) {
        code = catalogueNr + QStringLiteral("00");
        number = Calc.SectionLength[1];
    }
    dcSetCode(entry, code);
    dcSetNumber(entry, number);

    // These types stand in for the pipe clamp in the support record, so their number and weight go
    // into the K_RSL fields.
    if (tc2 == QLatin1String("36") || tc2 == QLatin1String("37") || tc2 == QLatin1String("38")) {
        KFields.K_RSL_NRN = T_DYN_Rec.DYN_NRN;
        KFields.K_RSL_GEW = T_DYN_Rec.DYN_GEW;
        if (KFields.K_INLAYSHEARLOG == 2 || KFields.K_INLAYSHEARLOG == 3)
            dcTakeInlayPlate();
    }
}

void dcPipeClamp(const QString &partText, TWalkOneState &walk)
{
    const QString tc2 = partText.left(2);
    TRSL_Row &row = T_RSL_Rec;
    row.RSL_NRN = KFields.K_BTL_8[Chain.SlotIndex];
    PGRSRL_ReadDirect();
    // The row in the buffer is made positive because a later type-57 cold part takes its length
    // from it with a minus sign.
    if (row.RSL_E < 0)
        row.RSL_E = -row.RSL_E;
    Chain.SlotCatalogueNumber = row.RSL_L_NR;
    const QString catalogueNr = dcChars(Chain.SlotCatalogueNumber);

    if (tc2 == QLatin1String("42")) {
        // Both values are read before the catalogue number overwrites digits 1-6. Key 42112007
        // gives group 12, which ends up in positions 7-8; without 07 at the end these become 00.
        const bool searched = dcSlotChars(7, 2) == QLatin1String("07");
        const QString group = dcTwoDigits(KeyDigits(Calc.PartKey, 4, 2));
        dcSetSlotChars(1, catalogueNr);
        dcSetSlotChars(7, searched ? group : QStringLiteral("00"));
    } else if (tc2 == QLatin1String("41") || tc2 == QLatin1String("43") || tc2 == QLatin1String("49")) {
        dcSetSlotChars(1, catalogueNr);
        dcSetSlotChars(7, QStringLiteral("00"));
    } else if (tc2 == QLatin1String("40")) {
        // the part number as it is
    } else if (catalogueNr.mid(1, 1) == QLatin1String("5")) {
        const std::int16_t groups[] = {row.RSL_LG_1, row.RSL_LG_2, row.RSL_LG_3, row.RSL_LG_4, row.RSL_LG_5};
        // The group is a tenth of the column's value, padded to three digits in positions 5-7:
        // 1200 gives 120 and 85 gives 008. Positions 1, 3 and 4 stay those of the part number.
        const int group = groups[dcClampStep() - 1] / 10;
        dcSetSlotChars(2, QStringLiteral("5"));
        dcSetSlotChars(5, QStringLiteral("%1").arg(group, 3, 10, QLatin1Char('0')).right(3));
        dcSetSlotChars(8, QStringLiteral("0"));
    } else {
        dcSetSlotChars(1, catalogueNr);
        dcSetSlotChars(7, QStringLiteral("00"));
    }

    const bool base = tc2 == QLatin1String("49");
    // Tested on the slot text after recoding: for a type-49 clamp these are characters 3-4 of its
    // catalogue number, not of the part number.
    const bool sized = dcSlotChars(3, 2) != QLatin1String("00");
    if (base && sized)
        walk.ClampLoadGroup = row.RSL_LG_VON;
    // The allowance goes into the row itself, so both the entry below and a later type-57 part see
    // it: 60 becomes 62.
    if (base && sized && ConfigurationLetter(1) == u'D' && ConfigurationLetter(4) == u'R' && KFields.K_PTFE_KZ)
        row.RSL_E += 2;
    if (base && ConfigurationLetter(1) == u'S' && ConfigurationLetter(4) == u'R' && ConfigurationLetter(6) == u'L' &&
        KFields.K_PTFE_KZ)
        row.RSL_E += 2;

    const int entry = Chain.PositionCount;
    dcSetCode(entry, dcSlotText());
    dcSetNumber(entry, row.RSL_E);
    if (base && !sized) {
        dcSetNumber(entry, walk.ClampLoadGroup);
        // The count of the slot that wrote this entry.
        if (KFields.K_T49G_KZ == QLatin1String("2"))
            KFields.K_ANZ[Chain.SlotIndex] = 2;
    }
    // An unsized part leaves the number and weight recorded before it in place. Without a chosen
    // column the weight of column 1 counts.
    if (sized) {
        KFields.K_RSL_NRN = row.RSL_NRN;
        const double weights[] = {row.RSL_GEW_1, row.RSL_GEW_2, row.RSL_GEW_3, row.RSL_GEW_4, row.RSL_GEW_5};
        KFields.K_RSL_GEW = KFields.K_BRT_ZAEHL >= 1 ? weights[dcClampStep() - 1] : weights[0];
    }
    // PositionCount then runs ahead of SlotIndex, so the later slots write one entry further on.
    // EntryOfSlot was filled before the builder ran and still points to the clamp. A diameter of
    // 114 gives 57.
    if (tc2 == QLatin1String("41") && KFields.K_HOR_TYP == 1) {
        // The pipe radius as an entry of its own.
        Chain.PositionCount += 1;
        dcSetCode(Chain.PositionCount, QStringLiteral("80000000"));
        dcSetNumber(Chain.PositionCount, Round(KFields.K_RDM / 2.0L));
    }
    if ((KFields.K_INLAYSHEARLOG == 2 || KFields.K_INLAYSHEARLOG == 3) && T_DYN_Rec.DYN_IP_ANZ >= 1) {
        KFields.K_BLECH_KZ = true;
        dcTakeInlayPlate();
    }
    MoveStr2Chars(Uebergabe2.Type49Code, KFields.K_T49G_KZ);
}

void dcColdPart(const QString &partText)
{
    const QString tc2 = partText.left(2);
    TCLD_Row &row = T_CLD_Rec;
    row.CLD_NRN = KFields.K_BTL_8[Chain.SlotIndex];
    PGCOOL_ReadDirect();
    Chain.SlotCatalogueNumber = ConfigurationLetter(8) == u'X' ? row.CLD_L_NR57 : row.CLD_L_NR;
    dcSetSlotChars(1, dcChars(Chain.SlotCatalogueNumber));
    dcSetSlotChars(7, QStringLiteral("00"));
    // The slot's own entry (after an inserted entry it is not entry
    // SlotIndex).
    const int entry = Chain.PositionCount;
    dcSetCode(entry, dcSlotText());

    // The order of the tests matters: the first match counts, but type 56 or letter 8 'X' replaces
    // it afterwards with the row's negative E. Type 57 uses the clamp row still in T_RSL_Rec, so
    // its clamp has to come earlier in the list. The fallback is the pipe radius cut to a whole
    // number, 114.3 giving 57.
    long long number = 0;
    if (ConfigurationLetter(1) == u'D' && ConfigurationLetter(4) == u'R' && ConfigurationLetter(7) == u'F')
        number = Calc.SectionLength[1];
    else if (tc2 == QLatin1String("51") || tc2 == QLatin1String("52") || tc2 == QLatin1String("53") ||
             tc2 == QLatin1String("54") || tc2 == QLatin1String("58"))
        number = Calc.LevelDistance[1];
    else if (tc2 == QLatin1String("57"))
        number = -static_cast<long long>(T_RSL_Rec.RSL_E);
    else
        number = Trunc(KFields.K_RDM / 2.0L);
    if (tc2 == QLatin1String("56") || ConfigurationLetter(8) == u'X')
        number = -static_cast<long long>(row.CLD_E);
    dcSetNumber(entry, number);

    const QString code = dcSlotText();
    if (code.startsWith(QLatin1Char('5')) && code.mid(1, 1) != QLatin1String("5"))
        KFields.K_RSL_NRN = row.CLD_NRN;
    KFields.K_RSL_GEW = row.CLD_GEW;
}

// Some part types share one field, such as 790 with 795, 797 with 798 and type 77 with 799; the
// last such slot in the list wins.
void dcSetProfileHeight(std::int16_t &field, std::int32_t &record, std::int16_t value)
{
    field = value;
    record = value;
}

/// False when the part was dropped from the slot list and the walk starts
/// again.
bool dcStandardPart(TWalkOneState &walk)
{
    // PartKey is rewritten several times below, so the number itself is kept for the catalogue
    // reads and for RecodePartNumber.
    const double partNumber = KFields.K_BTL_8[Chain.SlotIndex];
    const QString originalTc3 = dcSlotChars(1, 3);
    const int firstLength = Calc.SectionLength[1];

    // 1. A zero-length piece is dropped: the slot leaves the list and the
    // later slots, with their counts, move up by one.
    if (originalTc3 == QLatin1String("291") && firstLength <= 0) {
        for (int slot = Chain.SlotIndex; slot < 30; ++slot) {
            KFields.K_BTL_8[slot] = KFields.K_BTL_8[slot + 1];
            KFields.K_ANZ[slot] = KFields.K_ANZ[slot + 1];
        }
        KFields.K_BTL_8[30] = 0;
        KFields.K_ANZ[30] = 0;
        if (CalcMessage.NR == 2844 || CalcMessage.NR == 2845)
            ClearTxtFmt(CalcMessage);
        return false;
    }
    // 2.
    if ((originalTc3 == QLatin1String("290") || originalTc3 == QLatin1String("296")) && firstLength <= 0 &&
        CalcMessage.NR == 2642)
        ClearTxtFmt(CalcMessage);

    // 3.
    TSTA_Row &row = T_STA_Rec;
    row.STA_NRN = partNumber;
    PGSTAT_ReadDirect();
    if (row.STA_E < 0)
        row.STA_E = static_cast<std::int16_t>(-row.STA_E);
    if (originalTc3 == QLatin1String("297"))
        dcSetSlotChars(3, QStringLiteral("6"));
    // Taken once, after 297 has become 296; the later recoding of the slot text must not alter
    // which branches apply.
    const QString tc3 = dcSlotChars(1, 3);
    const QString tc2 = dcSlotChars(1, 2);
    const QString staNr = dcChars(row.STA_L_NR);

    // 4.
    QString code;
    if (tc3 == QLatin1String("769") || tc3 == QLatin1String("296") || tc3 == QLatin1String("291"))
        code = dcSlotText();
    else
        RecodePartNumber(code, partNumber);
    if (tc3 == QLatin1String("292") || tc3 == QLatin1String("293") || tc3 == QLatin1String("701"))
        code.replace(2, 1, QLatin1Char('0'));

    // 5.
    if (tc3 == QLatin1String("190") || tc3 == QLatin1String("191") || tc3 == QLatin1String("180") ||
        tc3 == QLatin1String("196") || tc3 == QLatin1String("709")) {
        dcSetSlotChars(3, staNr.mid(2, 4));
        dcSetSlotChars(7, QStringLiteral("00"));
        if (tc3 == QLatin1String("196"))
            dcSetSlotChars(6, QStringLiteral("7"));
        code = dcSlotText();
        if (tc3 == QLatin1String("709")) {
            // K_T49G_KZ decides how many go into the list: 1 and 2 give two, 3 and 4 give that
            // many, anything else one.
            const QString v = KFields.K_T49G_KZ;
            std::int16_t count = 1;
            if (v == QLatin1String("1") || v == QLatin1String("2"))
                count = 2;
            else if (v == QLatin1String("3"))
                count = 3;
            else if (v == QLatin1String("4"))
                count = 4;
            KFields.K_ANZ[Chain.SlotIndex] = count;
        }
    }
    if (tc3 == QLatin1String("790")) {
        // Here the four catalogue characters move two places to the right: 791234 yields 79001234.
        dcSetSlotChars(4, QStringLiteral("0"));
        dcSetSlotChars(5, staNr.mid(2, 4));
        code = dcSlotText();
    }
    // 6.
    if ((tc3 == QLatin1String("290") || tc3 == QLatin1String("161")) && KFields.K_PTFE_KZ &&
        ConfigurationLetter(7) == u'X')
        row.STA_E = NarrowSmallInt(row.STA_E + 3, "STA_E");

    // 7.
    long long number = row.STA_E;
    // The number starts as STA_E with any allowance added above; the cases here and steps 12 and
    // 15 replace or extend it, so their order counts.
    if (tc3 == QLatin1String("760") || tc3 == QLatin1String("761")) {
        number = KFields.K_TRAGARM_L;
    } else if (tc3 == QLatin1String("769")) {
        number = walk.ClampLoadGroup;
    } else if (tc3 == QLatin1String("660") || tc3 == QLatin1String("670")) {
        if (KFields.K_KATA_KZ) {
            if (number == 3000)
                number = 3657;
            else if (number == 2500)
                number = 3048;
            else if (number == 2000)
                number = 2438;
        }
    } else if (tc3 == QLatin1String("291")) {
        number = firstLength;
    }

    // 8.
    if (tc3 == QLatin1String("112") || tc3 == QLatin1String("272") || tc3 == QLatin1String("279")) {
        dcSetSlotChars(1, staNr);
        dcSetSlotChars(7, QStringLiteral("00"));
        code = dcSlotText();
    }
    // 9. The load group of the part before goes into the code; a type-77
    // part in the first slot has none: the parts list will be refused.
    if (tc2 == QLatin1String("77")) {
        if (Chain.SlotIndex <= 1) {
            Chain.RefusedStatus = 5;
            T_RSL_Rec.RSL_LG_BIS = 0;
        } else {
            // The shared row is borrowed for the part before and must be read again for this part
            // before its catalogue number is used. A preceding 70112000 gives group 12.
            row.STA_NRN = KFields.K_BTL_8[Chain.SlotIndex - 1];
            PGSTAT_ReadDirect();
            SetPartKey(KFields.K_BTL_8[Chain.SlotIndex - 1]);
            T_RSL_Rec.RSL_LG_BIS = static_cast<std::int16_t>(KeyDigits(Calc.PartKey, 4, 2));
            SetPartKey(partNumber);
        }
        row.STA_NRN = partNumber;
        PGSTAT_ReadDirect();
        dcSetSlotChars(1, dcChars(row.STA_L_NR));
        // SlotCatalogueNumber still belongs to the last clamp or cold part, or holds a profile
        // width from step 10. Only a 4 in second place brings the group into positions 7-8;
        // otherwise positions 5-8 become 0000.
        if (dcChars(Chain.SlotCatalogueNumber).mid(1, 1) == QLatin1String("4"))
            dcSetSlotChars(7, dcTwoDigits(T_RSL_Rec.RSL_LG_BIS));
        else
            dcSetSlotChars(5, QStringLiteral("0000"));
        code = dcSlotText();
    }
    // 10.
    if (tc3 == QLatin1String("760") || tc3 == QLatin1String("761")) {
        TXTTAB_ReadProfile(KFields.K_KLM_NR, KFields.K_KLM_HH);
        // The width is padded to six digits so that its last three can be cut out: 120 becomes
        // 000120 and puts 120 in positions 6-8.
        MoveStr2Chars(Chain.SlotCatalogueNumber, QStringLiteral("%1").arg(TXT_PRF_B, 6, 10, QLatin1Char('0')));
        dcSetSlotChars(6, dcChars(Chain.SlotCatalogueNumber).mid(3, 3));
        code = dcSlotText();
    }
    // 11.
    if (tc2 == QLatin1String("77"))
        dcSetProfileHeight(KFields.K_PROFIL_H799, Uebergabe3.ProfileHeight799, T_RSL_Rec.RSL_B);
    // 12.
    if (ConfigurationLetter(1) == u'D' &&
        (tc3 == QLatin1String("791") || tc3 == QLatin1String("792") || tc3 == QLatin1String("795") ||
         tc3 == QLatin1String("797") || tc3 == QLatin1String("799")))
        number += row.STA_X;
    // 13.
    if (tc3 == QLatin1String("769")) {
        TXTTAB_ReadProfile(KFields.K_KLM_NR, KFields.K_KLM_HH);
        Uebergabe3.ProfileTextWidth = TXT_PRF_B;
    }
    // 14.
    if (tc3 == QLatin1String("791"))
        dcSetProfileHeight(KFields.K_PROFIL_H791, Uebergabe3.ProfileHeight791, row.STA_X);
    else if (tc3 == QLatin1String("792"))
        dcSetProfileHeight(KFields.K_PROFIL_H792, Uebergabe3.ProfileHeight792, row.STA_X);
    else if (tc3 == QLatin1String("793"))
        dcSetProfileHeight(KFields.K_PROFIL_H793, Uebergabe3.ProfileHeight793, row.STA_X);
    else if (tc3 == QLatin1String("794"))
        dcSetProfileHeight(KFields.K_PROFIL_H794, Uebergabe3.ProfileHeight794, row.STA_X);
    else if (tc3 == QLatin1String("790") || tc3 == QLatin1String("795"))
        dcSetProfileHeight(KFields.K_PROFIL_H795, Uebergabe3.ProfileHeight795, row.STA_X);
    else if (tc3 == QLatin1String("797") || tc3 == QLatin1String("798"))
        dcSetProfileHeight(KFields.K_PROFIL_H798, Uebergabe3.ProfileHeight798, row.STA_X);
    else if (tc3 == QLatin1String("799"))
        dcSetProfileHeight(KFields.K_PROFIL_H799, Uebergabe3.ProfileHeight799, row.STA_X);
    // 15.
    if (tc3 == QLatin1String("640"))
        number = row.STA_BREITE_M;
    // 16.
    if (ConfigurationLetter(4) == u'F' && (tc3 == QLatin1String("162") || tc3 == QLatin1String("191")))
        Chain.MarkedSlot = Chain.SlotIndex;

    dcSetCode(Chain.PositionCount, code);
    dcSetNumber(Chain.PositionCount, number);
    return true;
}

// PartKey is left holding the recoded text of the last slot visited, and dcAfterFirstWalk relies
// on that. The walk ends at the first slot holding 0 or after slot 30.
void dcFirstWalk()
{
    TWalkOneState walk;
    Chain.SlotIndex = 0;
    Chain.PositionCount = 0;
    Chain.MarkedSlot = 0;
    Chain.RemainingHeight = KFields.K_HOEHE_GES;
    Chain.EntryOfSlot = TChainState::IdentityEntries();
    for (;;) {
        Chain.SlotIndex += 1;
        if (Chain.SlotIndex > 30 || KFields.K_BTL_8[Chain.SlotIndex] == 0)
            break;
        Chain.PositionCount += 1;
        // Noted before the builder runs, since dcPipeClamp may advance PositionCount for an extra
        // entry.
        Chain.EntryOfSlot[static_cast<std::size_t>(Chain.SlotIndex)] = Chain.PositionCount;
        SetPartKey(KFields.K_BTL_8[Chain.SlotIndex]);
        const QString partText = dcSlotText();
        switch (partText.at(0).unicode()) {
        case u'3':
            dcDynamicPart(partText);
            break;
        case u'4':
            dcPipeClamp(partText, walk);
            break;
        case u'5':
            dcColdPart(partText);
            break;
        default:
            if (!dcStandardPart(walk)) {
                // The walk starts again on the shortened list.
                walk = TWalkOneState();
                // Each restart follows the loss of one slot, so the restarts come to an end. Rows
                // are read anew on the next pass, so allowances added to them do not pile up, and
                // the entries already written are written again by the same slots.
                Chain.SlotIndex = 0;
                Chain.PositionCount = 0;
                Chain.MarkedSlot = 0;
                Chain.RemainingHeight = KFields.K_HOEHE_GES;
                Chain.EntryOfSlot = TChainState::IdentityEntries();
            }
            break;
        }
    }
}

// An angle of 20 gives SNE; the limits themselves belong to the lower band, so 30 is still SNE and
// 15 is SNC. The angle counts only with letter 4 'Y'.
QString dcWeldKey()
{
    const int connection = KFields.K_AN_GEB;
    if (connection == 'K')
        return QStringLiteral("SNB");
    if (connection == '#') {
        if (ConfigurationLetter(4) == u'Y') {
            if (ChainInputs.DynamicPartAngle > 30.0)
                return QStringLiteral("SND");
            if (ChainInputs.DynamicPartAngle > 15.0)
                return QStringLiteral("SNE");
        }
        return QStringLiteral("SNC");
    }
    return QStringLiteral("SNA");
}

// Later tests override earlier ones. Letter 5 'E' with A_BER 'A' picks SizeCode1, but letter 4 'G'
// then still returns SizeCode4.
int dcWeldGroup()
{
    int group = Calc.SizeCode2;
    const QChar l5 = ConfigurationLetter(5);
    if (l5 == QLatin1Char('E') && dcBer() == QLatin1Char('A'))
        group = Calc.SizeCode1;
    if (l5 == QLatin1Char('D'))
        group = dcBer() == QLatin1Char('I') ? Calc.SizeCode1 : Calc.SizeCode3;
    if (l5 == QLatin1Char('T') && dcBer() == QLatin1Char('A') && ConfigurationLetter(7) < u'D')
        group = Calc.SizeCode1;
    const QChar l4 = ConfigurationLetter(4);
    if (l4 == QLatin1Char('Y') || l4 == QLatin1Char('G') || l4 == QLatin1Char('F'))
        group = Calc.SizeCode4;
    return group;
}

void dcWeldSize()
{
    const int connection = KFields.K_AN_GEB;
    const bool noConnection = connection == 0 || connection == ' ' || connection == 'N';
    // Without a weld both texts are a blank, and the weld field of the drawing record is not
    // touched.
    if (KFields.K_OB_ANSCH || noConnection || ConfigurationLetter(4) == u'R' ||
        (ConfigurationLetter(7) == u'A' && !KFields.K_AUFLAGER_KZ)) {
        KFields.K_NAHT = QStringLiteral(" ");
        KFields.K_NAHT_I = QStringLiteral(" ");
        return;
    }
    if (connection == 'J') {
        KFields.K_NAHT = QStringLiteral("(a)");
        KFields.K_NAHT_I = QStringLiteral("(a)");
        MoveStr2Chars(Uebergabe2.WeldSizeText, KFields.K_NAHT);
        return;
    }
    MoveStr2Chars(TxtSearchKz, dcWeldKey());
    TxtRecord.TXT_LGR_NR = static_cast<std::int16_t>(dcWeldGroup());
    ReadStatus = 0;
    TXTTAB_ReadDirect();
    // A missing table row does not fail the calculation: the status is cleared and the weld texts
    // keep what they held.
    if (ReadStatus != 0) {
        ReadStatus = 0;
        return;
    }
    KFields.K_NAHT = GenText(TXT_NUM);
    KFields.K_NAHT_I = TxtRecord.TXT_TEXT;
    MoveStr2Chars(Uebergabe2.WeldSizeText, PrintSettings.DRCK_DIM_KZ ? KFields.K_NAHT : KFields.K_NAHT_I);
}

void dcAfterFirstWalk()
{
    TUebergabe2 &u2 = Uebergabe2;
    TUebergabe3 &u3 = Uebergabe3;
    // 1.
    const QString last = dcSlotText();
    // Needs PartKey as the walk left it, so it must come before anything sets the key again.
    // Blocking is dropped when the last part's text starts with 290, 292 or 293.
    u3.Blocking = (last.startsWith(QLatin1String("290")) || last.startsWith(QLatin1String("292")) ||
                   last.startsWith(QLatin1String("293")))
                      ? 0
                      : KFields.K_BLOCKIER;
    // 2. The marked part of an 'F' configuration spans the height left.
    if (ConfigurationLetter(4) == u'F' && Chain.MarkedSlot != 0)
        dcSetNumber(Chain.EntryOfSlot.at(static_cast<std::size_t>(Chain.MarkedSlot)), Chain.RemainingHeight);
    // 3.
    u3.PipeDiameter = TruncInt(KFields.K_RDM, "K_RDM");
    u3.Insulation = TruncInt(KFields.K_DAEMMST, "K_DAEMMST");
    u3.Span = TruncInt(KFields.K_BREITE, "K_BREITE");
    u3.Width2 = TruncInt(KFields.K_BREITE_2, "K_BREITE_2");
    // 4.
    MoveStr2Chars(u2.TotalHeightText, IntText(KFields.K_HOEHE_GES));
    MoveStr2Chars(u2.TotalHeightTextImperial, FeetInchText(KFields.K_HOEHE_GES));
    // 5.
    KFields.K_GES_E_MASS = Calc.ChainTotal;
    KFields.K_STA_NRN = Calc.SelectedHangerKey;
    // 6.
    std::int16_t largest = 0;
    for (int k = 1; k <= RodSections; ++k)
        largest = std::max(largest, Calc.SectionRecord[k].Lgr());
    KFields.K_LG_MAX = largest;
    if (ConfigurationLetter(4) == u'F' && ConfigurationLetter(5) == u'E')
        KFields.K_LG_MAX = Calc.SizeCode4;
    // 7.
    const QString name = dcChars(T_ABHG_Rec.A_NAME);
    // The code starts one character earlier in the name for letter 4 'R': characters 4-5 there,
    // 5-6 otherwise.
    MoveStr2Chars(u2.SuspensionCode, ConfigurationLetter(4) == u'R' ? name.mid(3, 2) : name.mid(4, 2));
    const bool bearing = (ConfigurationLetter(6) == u'L' && !KFields.K_RSRL_OHNE) || ConfigurationLetter(4) == u'R';
    u2.BearingCode[0] = bearing ? u'R' : u' ';
    // 8.
    if (ConfigurationLetter(7) == u'A' || KFields.K_AN_GEB == 'J') {
        // Overwrites the row buffer with the first slot's row, so T_STA_Rec no longer holds the
        // last part after this.
        T_STA_Rec.STA_NRN = KFields.K_BTL_8[1];
        PGSTAT_ReadDirect();
        MoveStr2Chars(u2.MountedHeightText, IntText(T_STA_Rec.STA_BREITE_M));
    }
    // 9.
    MoveStr2Chars(u2.LevelTopLeftText, KFields.K_MHOEHE_OBENL);
    MoveStr2Chars(u2.LevelTopRightText, KFields.K_MHOEHE_OBENR);
    MoveStr2Chars(u2.LevelBottomText, KFields.K_MHOEHE_UNTEN);
    MoveStr2Chars(u2.LevelTopLeftTextImperial, KFields.K_IHOEHE_OBENL);
    MoveStr2Chars(u2.LevelTopRightTextImperial, KFields.K_IHOEHE_OBENR);
    MoveStr2Chars(u2.LevelBottomTextImperial, KFields.K_IHOEHE_UNTEN);
    // 10.
    if (PrintSettings.DRCK_DIM_KZ)
        u2.UnitCode[0] = KFields.K_ST_E_6 ? u'm' : u'M';
    else
        u2.UnitCode[0] = KFields.K_ST_E_6 ? u'i' : u'I';
    // 11.
    if (ConfigurationLetter(4) == u'R') {
        if (KFields.K_ST_E_6) {
            // A level of 512.8 with a chain of 480 gives a correction of 32: the level is cut to a
            // whole number before the chain is subtracted.
            KFields.K_KORR_H = NarrowSmallInt(Trunc(KFields.K_HM_D_1) - Calc.ChainTotal, "K_KORR_H");
        } else {
            KFields.K_KORR_H = NarrowSmallInt(Trunc(KFields.K_HM_Q_1 - KFields.K_HM_Q_2) - Calc.ChainTotal, "K_KORR_H");
            // Replaces the bottom level written in step 9, so it has to stay after it.
            if (QString::number(static_cast<qint64>(Calc.SelectedHangerKey)).startsWith(QLatin1String("161")))
                MoveStr2Chars(u2.LevelBottomText, IntText(Trunc(KFields.K_HM_Q_1) - Calc.ChainTotal));
        }
    }
    // 12.
    dcWeldSize();
    // 13.
    const std::int32_t rest[] = {KFields.K_RESTLAENGE_1, KFields.K_RESTLAENGE_2, KFields.K_RESTLAENGE_3,
                                 KFields.K_RESTLAENGE_4, KFields.K_RESTLAENGE_5};
    for (int k = 1; k <= 5; ++k) {
        Uebergabe4.Rods[k - 1].RestLength = rest[k - 1];
        Uebergabe4.Rods[k - 1].FullPieces = Calc.SectionRecord[k].Saz();
    }
}

} // namespace

void BuildDrawingRecordEntries()
{
    // Order matters: the buffer and the chain values must be fresh before the walk, and the
    // closing step reads what the walk left in Chain and PartKey. ChainInputs is left alone, as it
    // is handed in from outside.
    ClearPartBuffer();
    Chain = TChainState();
    dcFirstWalk();
    dcAfterFirstWalk();
}

void BuildDimensionChain()
{
    // Clearing the list would lose this number, so it is carried across. FillPartList comes last
    // because the walk prepares Chain for it, with EntryOfSlot and RefusedStatus.
    const std::int64_t key = PartList.KB_F_NR_AUS;
    ClearPartList();
    PartList.KB_F_NR_AUS = key;
    BuildDrawingRecordEntries();
    FillPartList();
}
