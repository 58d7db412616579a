/*
 * Turns one slot of the support into one position of the parts list: catalogue number, order text,
 * price, weight, material, metric and inch dimension texts, and quantity. AddPartPosition reads
 * the slot's catalogue row by the first digit of the part key and calls the builder of that
 * family, whose ordinary and nuclear forms share one function. Data passes through globals: Chain
 * names slot and position, KFields holds the support's values, the T_*_Rec records hold the rows
 * last read, and PartList takes the result. The part key, Chain.SlotIndex and Chain.PositionCount
 * must therefore agree before a call. The order of slots matters too, because some texts borrow
 * the row another family left behind and a type-63 part changes how later rods are written.
 */
#include "calc/uPartTexts.h"

#include "calc/uCalcState.h"
#include "calc/uChainState.h"
#include "calc/uPartNumberTexts.h"
#include "common/CblTools.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/TXTTAB.h"
#include "data/catalogue/uCalcGlobals.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uPartBuffer.h"

#include <cmath>
#include <stdexcept>
#include <string>

using namespace parttext;

namespace {

// Copies the full fixed length, so blanks that fill up a field stay in the text. A comparison with
// the result has to count them, as the one with "391 " does.
QString ptChars(TConstCharsRef chars)
{
    return QString(reinterpret_cast<const QChar *>(chars.data()), static_cast<qsizetype>(chars.size()));
}

QString ptSlotText()
{
    return ptChars(Calc.PartKey);
}

QString ptTC2()
{
    return ptSlotText().left(2);
}

QString ptTC3()
{
    return ptSlotText().left(3);
}

/// Characters first..first+count-1 (1-based) of the slot's 8 digits.
QString ptSlotChars(int first, int count)
{
    // mid counts from 0, hence the minus one: for the key 66030012, ptSlotChars(4, 2) gives "30".
    return ptSlotText().mid(first - 1, count);
}

// Either mark is enough. The builders use this to add the "S" to a clamp's number.
bool ptIsSpecialPipe()
{
    return KFields.K_RDM_KZ[0] == u'S' || KFields.K_RSRL_AN_KZ[0] == u'S';
}

/// The load group searched: digits 4-5 of the part number.
int ptSearchLoadGroup()
{
    return KeyDigits(Calc.PartKey, 4, 2);
}

std::int16_t ptTruncSmall(double value, const char *what)
{
    return NarrowSmallInt(Trunc(value), what);
}

QString ptFourDigits(int value)
{
    QString text;
    FourDigitText(value, text);
    return text;
}

/// A text of digits as an integer (blanks at the end removed).
int ptDigitTextValue(const QString &text, const char *what)
{
    QString t = text;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    // toInt returns 0 for a text it cannot read, an empty one included, so only ok tells a real
    // zero from a failure.
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok)
        throw std::invalid_argument("'" + t.toStdString() + "' is not a valid integer value (" + what + ")");
    return value;
}

// The index counts from 0. A position past the end reads as a blank and so throws like any other
// character that is not a digit, instead of reading outside the text.
int ptDigitAt(const QString &text, int index)
{
    const QChar c = index < text.size() ? text.at(index) : QLatin1Char(' ');
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        throw std::invalid_argument("'" + text.toStdString() + "' is not a valid number of digits (STA_BTL_ZUS)");
    return c.unicode() - u'0';
}

/// The row of a slot, by the family of its first digit.
void ptReadSlotRow(int slot, QChar family)
{
    // The row is found by the slot's own number but the table by the caller's digit. Callers take
    // that digit from the part key, so the key must already belong to this slot. The outcome is
    // left in ReadStatus for the caller to test.
    const double key = KFields.K_BTL_8[slot];
    switch (family.unicode()) {
    case u'3':
        T_DYN_Rec.DYN_NRN = key;
        PGDYNA_ReadDirect();
        break;
    case u'4':
        T_RSL_Rec.RSL_NRN = key;
        PGRSRL_ReadDirect();
        break;
    case u'5':
        T_CLD_Rec.CLD_NRN = key;
        PGCOOL_ReadDirect();
        break;
    // Any first digit other than 3, 4 or 5 is looked up as a standard part; the switches in the
    // functions below have the same default.
    default:
        T_STA_Rec.STA_NRN = key;
        PGSTAT_ReadDirect();
        break;
    }
}

/// A missing row: every catalogue number reads "999999", and the family's
/// prices and weights are 0 rather than those of the row read before.
void ptMarkMissingRow(QChar family)
{
    // The marks go into the records of all four families. A text that borrows another family's
    // number, as the 769 text does with RSL_L_NR, then shows "999999" as well until that row is
    // read again.
    const QString missing = QStringLiteral("999999");
    MoveStr2Chars(T_STA_Rec.STA_L_NR, missing);
    MoveStr2Chars(T_STA_Rec.STA_L_NR_K, missing);
    MoveStr2Chars(T_RSL_Rec.RSL_L_NR, missing);
    MoveStr2Chars(T_RSL_Rec.RSL_L_NR_K, missing);
    MoveStr2Chars(T_CLD_Rec.CLD_L_NR, missing);
    MoveStr2Chars(T_CLD_Rec.CLD_L_NR_K, missing);
    MoveStr2Chars(T_DYN_Rec.DYN_L_NR, missing);
    MoveStr2Chars(T_DYN_Rec.DYN_L_NR_K, missing);
    switch (family.unicode()) {
    case u'3': {
        TDYN_Row &r = T_DYN_Rec;
        r.DYN_PRS = r.DYN_PRS_K = r.DYN_GEW = r.DYN_GEW_VER = 0.0;
        break;
    }
    case u'4': {
        TRSL_Row &r = T_RSL_Rec;
        r.RSL_PRS_1 = r.RSL_PRS_2 = r.RSL_PRS_3 = r.RSL_PRS_4 = r.RSL_PRS_5 = 0.0;
        r.RSL_PRS_K_1 = r.RSL_PRS_K_2 = r.RSL_PRS_K_3 = r.RSL_PRS_K_4 = r.RSL_PRS_K_5 = 0.0;
        r.RSL_GEW_1 = r.RSL_GEW_2 = r.RSL_GEW_3 = r.RSL_GEW_4 = r.RSL_GEW_5 = 0.0;
        break;
    }
    case u'5': {
        TCLD_Row &r = T_CLD_Rec;
        r.CLD_PRS = r.CLD_PRS_K = r.CLD_GEW = r.CLD_GEW_VER = r.CLD_GEW_MAX = 0.0;
        r.CLD_GEW_G2 = r.CLD_GEW_G3 = r.CLD_GEW_G4 = 0.0;
        r.CLD_KG47 = r.CLD_KG47G2 = r.CLD_KG47G3 = r.CLD_KG47G4 = 0.0;
        break;
    }
    default: {
        TSTA_Row &r = T_STA_Rec;
        r.STA_PRS = r.STA_PRS_K = r.STA_GEW = r.STA_GEW_VER = 0.0;
        break;
    }
    }
}

/// Step k (1..5) of the pipe clamp: K_BRT_ZAEHL.
int ptClampStep()
{
    const int k = KFields.K_BRT_ZAEHL;
    // The step becomes an array index in ptClampWeight and ptClampPrice, so a value outside 1..5
    // must stop here.
    if (k < 1 || k > 5)
        throw ECalcRangeError("Range check error: K_BRT_ZAEHL " + std::to_string(k) + " is outside 1..5");
    return k;
}

// Gathers the five weight columns so that a step can pick one. The index is not checked here: k
// has to come from ptClampStep or be a constant from 1 to 5.
double ptClampWeight(int k)
{
    const TRSL_Row &r = T_RSL_Rec;
    const double w[] = {r.RSL_GEW_1, r.RSL_GEW_2, r.RSL_GEW_3, r.RSL_GEW_4, r.RSL_GEW_5};
    return w[k - 1];
}

double ptClampPrice(int k, bool nuclear)
{
    const TRSL_Row &r = T_RSL_Rec;
    const double p[] = {r.RSL_PRS_1, r.RSL_PRS_2, r.RSL_PRS_3, r.RSL_PRS_4, r.RSL_PRS_5};
    const double pk[] = {r.RSL_PRS_K_1, r.RSL_PRS_K_2, r.RSL_PRS_K_3, r.RSL_PRS_K_4, r.RSL_PRS_K_5};
    return nuclear ? pk[k - 1] : p[k - 1];
}

/// The clamp-base variant letters of K_T49G_KZ ("" for any other value).
QString ptVariantLetters()
{
    const QString v = KFields.K_T49G_KZ;
    if (v == QLatin1String("1"))
        return QStringLiteral("G2A");
    if (v == QLatin1String("2"))
        return QStringLiteral("G2P");
    if (v == QLatin1String("3"))
        return QStringLiteral("G3");
    if (v == QLatin1String("4"))
        return QStringLiteral("G4");
    return QString();
}

/// The load-group text of a standard part's number: characters 3-4 of
/// STA_L_NR when characters 4-5 of the part number are above "19", else
/// character 3.
QString ptLoadGroupLetters()
{
    // Combines two globals, the number in T_STA_Rec and the digits of the part key, so both must
    // describe the same part; callers listing another part switch the key first and put it back.
    // With number 661234, digits "20" give "12" and digits "12" give "1".
    const QString nr = ptChars(T_STA_Rec.STA_L_NR);
    return ptSlotChars(4, 2) > QLatin1String("19") ? nr.mid(2, 2) : nr.mid(2, 1);
}

int ptMaterial(std::int16_t normal, std::int16_t us, std::int16_t cn, bool withCn)
{
    // The US material replaces the normal one, and the CN material, where asked for, wins over
    // both.
    int material = KFields.K_KATA_KZ ? us : normal;
    if (withCn && CnStandard)
        material = cn;
    return material;
}

// The width arrives in the global TXT_PRF_B, so this has to run before that value is used.
void ptProfileLookup()
{
    TXTTAB_ReadProfile(KFields.K_KLM_NR, KFields.K_KLM_HH);
}

// Fills the position in steps where a later assignment replaces an earlier one: common values
// first, then those of the part types, tested one by one. Moving a type's block above the common
// start would lose its values. Note that row refers to the global T_STA_Rec and shows whatever
// that record holds at the moment.
void ptBuildStandard(bool nuclear)
{
    TPartList &pl = PartList;
    const TSTA_Row &row = T_STA_Rec;
    const int p = Chain.PositionCount;
    const QString tc2 = ptTC2();
    const QString tc3 = ptTC3();
    const bool rod = tc3 == QLatin1String("660") || tc3 == QLatin1String("670");
    const QString n = ptChars(nuclear ? row.STA_L_NR_K : row.STA_L_NR);

    // 1. US rod lengths.
    int e = row.STA_E;
    // The metric lengths give way to whole feet with the fraction of a millimetre cut: 3657 is 12
    // ft, 3048 is 10 ft and 2438 is 8 ft. Any other length stays as the row has it.
    if (rod && KFields.K_KATA_KZ) {
        if (e == 3000)
            e = 3657;
        else if (e == 2500)
            e = 3048;
        else if (e == 2000)
            e = 2438;
    }

    // 2. Common start.
    pl.KB_BTL[p] = n;
    pl.KB_KBEZ[p] = ptChars(row.STA_KBEZ);
    pl.KB_PRS[p] = nuclear ? row.STA_PRS_K : row.STA_PRS;
    pl.KB_WST[p] = static_cast<std::int16_t>(ptMaterial(row.STA_WST, row.STA_WST_UNC, row.STA_WST_CN, true));
    pl.KB_GEW[p] = row.STA_GEW;

    // 3. Weights and values.
    if (rod)
        pl.KB_GEW[p] = e / 1000.0 * row.STA_GEW_VER;
    // The comparison is one of texts, so it holds for 791 to 799 and also for keys that begin with
    // 8 or 9. The weight is a share per metre plus a fixed part: width 500, STA_GEW_VER 8 and
    // STA_GEW 2 give 0.5 * 8 + 2 = 6.
    if (tc3 > QLatin1String("790"))
        pl.KB_GEW[p] = KFields.K_BREITE / 1000.0 * row.STA_GEW_VER + row.STA_GEW;
    if (tc3 == QLatin1String("761"))
        pl.KB_GEW[p] = KFields.K_TRAGARM_L / 1000.0 * row.STA_GEW_VER + row.STA_GEW;
    if (tc3 == QLatin1String("769")) {
        ptProfileLookup();
        // Here STA_GEW_VER counts per 100 of profile width, not per 1000 as above: a width of 200
        // adds it twice.
        pl.KB_GEW[p] = TXT_PRF_B / 100.0 * row.STA_GEW_VER + row.STA_GEW;
        // The count of the slot being listed (not of the slot whose index
        // equals the position): AddPartPosition copies it next.
        if (!nuclear && KFields.K_T49G_KZ == QLatin1String("2"))
            KFields.K_ANZ[Chain.SlotIndex] = 2;
    }
    // Has to be set before step 5, where the 291 branch takes both its text and its weight from
    // K_RESTLAENGE_1.
    if (tc3 == QLatin1String("291"))
        KFields.K_RESTLAENGE_1 = Calc.SectionLength[1];

    // 4. Order text.
    pl.KB_BTL_ZUS[p] = n;
    // The same test sets PsPriceVariant in AddPartPosition before the row is read. Change both
    // together, or the "-PS" in the order text and the price will no longer match.
    if (tc3 == QLatin1String("290") && ConfigurationLetter(7) != u'F' && KFields.K_PTFE_KZ && ptSearchLoadGroup() > 19)
        pl.KB_BTL_ZUS[p] = n + QStringLiteral("-PS");
    // Both sides are two characters long, so the text comparison orders them like numbers. Only
    // load groups from 20 up carry a length in the order text: US rods take it from the row,
    // others as four digits of e.
    if (rod && ptSlotChars(4, 2) > QLatin1String("19")) {
        if (KFields.K_KATA_KZ) {
            pl.KB_BTL_ZUS[p] += QLatin1Char('-') + row.STA_BTL_ZUS;
        } else {
            pl.KB_BTL_ZUS[p] += QLatin1Char('-') + ptFourDigits(e);
            pl.KB_BREITE_2[p] = static_cast<std::int16_t>(e);
        }
    }
    // The suffix needs the support's wish and both marks of the row.
    if (KFields.K_HD_KZ && row.STA_HD_SET && row.STA_HD_POSSIBLE) {
        pl.KB_BTL_ZUS[p] += QStringLiteral("-HD");
        pl.KB_HD_KZ[p] = true;
    }

    // 5. Dimension texts.
    if (rod && !Chain.RodRestLengthMode) {
        pl.KB_ZUS[p] = IntText(e);
        pl.KB_ZUS_I[p] = InchText(e);
    }
    // After the switch to rest lengths each rod takes the next of the five values, so the rods
    // must be listed in order and once each. Starting from index 0, the second rod shows
    // K_RESTLAENGE_2 in brackets. Building the same rod twice would use up a length.
    if (rod && Chain.RodRestLengthMode) {
        Chain.RodRestLengthIndex = static_cast<std::int16_t>(Chain.RodRestLengthIndex + 1);
        const std::int32_t rest[] = {KFields.K_RESTLAENGE_1, KFields.K_RESTLAENGE_2, KFields.K_RESTLAENGE_3,
                                     KFields.K_RESTLAENGE_4, KFields.K_RESTLAENGE_5};
        // Stands before the array is read, because a sixth rod would reach past its end.
        if (Chain.RodRestLengthIndex > 5)
            throw ECalcRangeError("Range check error: rest length " + std::to_string(Chain.RodRestLengthIndex) +
                                  " is outside 1..5");
        const std::int32_t r = rest[Chain.RodRestLengthIndex - 1];
        pl.KB_ZUS[p] = QLatin1Char('(') + IntText(r) + QLatin1Char(')');
        pl.KB_ZUS_I[p] = QLatin1Char('(') + InchText(r) + QLatin1Char(')');
    }
    if (tc3 == QLatin1String("671")) {
        pl.KB_ZUS[p] = IntText(row.STA_E);
        pl.KB_ZUS_I[p] = InchText(row.STA_E);
    }
    // The row's text holds the spring rate in tenths: "125" gives 12.5. A text that is not a whole
    // number throws.
    if (tc3 == QLatin1String("272"))
        KFields.K_FDR_RATE = ptDigitTextValue(row.STA_BTL_ZUS, "STA_BTL_ZUS") / 10.0;
    if (tc3 == QLatin1String("279")) {
        pl.KB_ZUS[p] = QStringLiteral("L=") + IntText(KFields.K_RESTLAENGE_1);
        pl.KB_ZUS_I[p] = QStringLiteral("L=") + InchText(KFields.K_RESTLAENGE_1);
    }
    if (tc3 == QLatin1String("760") || tc3 == QLatin1String("761")) {
        ptProfileLookup();
        pl.KB_ZUS[p] = QStringLiteral("b=") + IntText(TXT_PRF_B) + QStringLiteral("; L=") + IntText(KFields.K_TRAGARM_L);
        pl.KB_ZUS_I[p] = QStringLiteral("b=") + IntText(TXT_PRF_B) + QStringLiteral("; L=") + InchText(KFields.K_TRAGARM_L);
    }
    if (tc3 == QLatin1String("769") && ptSlotChars(4, 1) == QLatin1String("1")) {
        ptProfileLookup();
        pl.KB_ZUS[p] = QStringLiteral("b=") + IntText(TXT_PRF_B);
        pl.KB_ZUS_I[p] = QStringLiteral("b=") + InchText(TXT_PRF_B);
    }
    if (tc3 == QLatin1String("769") && ptSlotChars(4, 1) == QLatin1String("2")) {
        ptProfileLookup();
        // The clamp's number comes from the clamp row last read; reading a standard part leaves
        // T_RSL_Rec alone. The clamp's slot must therefore be read before this one.
        QString c = ptChars(T_RSL_Rec.RSL_L_NR);
        if (ptIsSpecialPipe())
            c += QLatin1Char('S');
        pl.KB_ZUS[p] = c + QStringLiteral("; b=") + IntText(TXT_PRF_B);
        pl.KB_ZUS_I[p] = c + QStringLiteral("; b=") + InchText(TXT_PRF_B);
    }
    if (tc3 > QLatin1String("790")) {
        // The metric text drops the fraction of the width while the inch text is worked out from
        // the full value: 250.8 gives "250" and 9.9 inches.
        pl.KB_ZUS[p] = IntText(Trunc(KFields.K_BREITE));
        pl.KB_ZUS_I[p] = InchText(KFields.K_BREITE);
        pl.KB_BREITE_2[p] = ptTruncSmall(KFields.K_BREITE_2, "KB_BREITE_2");
        if (tc3 == QLatin1String("794"))
            pl.KB_BREITE_2[p] = row.STA_BREITE;
        // Appends to the two texts set just above, so it cannot move in front of them.
        if (tc3 == QLatin1String("795"))
            AppendZDimension();
    }
    if (tc2 == QLatin1String("78")) {
        pl.KB_ZUS[p] = KFields.K_KLM_TXT;
        pl.KB_ZUS_I[p] = KFields.K_KLM_TXT;
    }
    if (tc2 == QLatin1String("77")) {
        // The load group of the part in the slot before; the slot's own row
        // is read again afterwards. A type-77 part in the first slot has no
        // part before it: the parts list is refused.
        const int slot = Chain.SlotIndex;
        QString letters;
        if (slot <= 1) {
            Chain.RefusedStatus = 5;
        } else {
            // ptLoadGroupLetters needs the row and the part key of the earlier part, so both are
            // moved there and back. Without the way back, row and the type tests of later calls
            // would describe the wrong part.
            T_STA_Rec.STA_NRN = KFields.K_BTL_8[slot - 1];
            PGSTAT_ReadDirect();
            SetPartKey(KFields.K_BTL_8[slot - 1]);
            letters = ptLoadGroupLetters();
            T_STA_Rec.STA_NRN = KFields.K_BTL_8[slot];
            PGSTAT_ReadDirect();
            SetPartKey(KFields.K_BTL_8[slot]);
        }
        pl.KB_ZUS[p] = QStringLiteral("LG") + letters;
        pl.KB_ZUS_I[p] = QStringLiteral("LG") + letters;
    }
    if (tc2 == QLatin1String("63")) {
        // The field holds two texts of five characters, the second of them for the US catalogue,
        // which also gets an inch sign. The chosen one goes into both dimension columns.
        const QString text = KFields.K_KATA_KZ ? T_STA_Rec.STA_BTL_ZUS.mid(5, 5) + QLatin1Char('"')
                                               : T_STA_Rec.STA_BTL_ZUS.left(5);
        pl.KB_ZUS[p] = text;
        pl.KB_ZUS_I[p] = text;
        // Rods listed after this part show their rest length in brackets instead of the catalogue
        // length.
        Chain.RodRestLengthMode = true;
    }
    // Comes last because it replaces the weight from the common start: a rest length of 800,
    // STA_GEW_VER 5 and STA_GEW 1.5 give 4 + 1.5 = 5.5.
    if (tc3 == QLatin1String("209") || tc3 == QLatin1String("291")) {
        pl.KB_ZUS[p] = IntText(KFields.K_RESTLAENGE_1);
        pl.KB_ZUS_I[p] = InchText(KFields.K_RESTLAENGE_1);
        pl.KB_GEW[p] = KFields.K_RESTLAENGE_1 * T_STA_Rec.STA_GEW_VER / 1000.0 + T_STA_Rec.STA_GEW;
    }
}

// Sets the common values from the row in T_DYN_Rec, then lets the part types replace weight and
// texts.
void ptBuildDynamic(bool nuclear)
{
    TPartList &pl = PartList;
    const TDYN_Row &row = T_DYN_Rec;
    const int p = Chain.PositionCount;
    const QString tc2 = ptTC2();
    const QString tc3 = ptTC3();
    // The nuclear number takes precedence; the CN number is considered only for ordinary supports.
    const QString n = ptChars(nuclear ? row.DYN_L_NR_K : (CnStandard ? row.DYN_L_NR_CN : row.DYN_L_NR));
    const bool longStrut = tc3 == QLatin1String("300") && ptSlotChars(8, 1) > QLatin1String("1");
    const int group = Calc.SizeCode4;

    pl.KB_BTL[p] = n;
    pl.KB_KBEZ[p] = ptChars(row.DYN_KBEZ);
    pl.KB_PRS[p] = nuclear ? row.DYN_PRS_K : row.DYN_PRS;
    pl.KB_WST[p] = static_cast<std::int16_t>(ptMaterial(row.DYN_WST, row.DYN_WST_UNC, row.DYN_WST_CN, true));
    pl.KB_GEW[p] = row.DYN_GEW;

    // A 300 part whose last digit is above 1 has a length of its own, so its weight grows with
    // K_RESTLAENGE_2 and its longest length goes to KB_BREITE_2.
    if (longStrut) {
        pl.KB_GEW[p] = KFields.K_RESTLAENGE_2 * row.DYN_GEW_VER / 1000.0 + row.DYN_GEW;
        pl.KB_BREITE_2[p] = row.DYN_E_MAX;
    }
    if (tc2 == QLatin1String("34"))
        pl.KB_GEW[p] = KFields.K_BREITE / 1000.0 * row.DYN_GEW_VER + row.DYN_GEW;

    if (tc2 == QLatin1String("36"))
        pl.KB_BTL_ZUS[p] = n + QStringLiteral("-LG") + IntText(group);
    else
        pl.KB_BTL_ZUS[p] = ptChars(nuclear ? row.DYN_L_NR_K : row.DYN_L_NR);

    if (tc2 == QLatin1String("36")) {
        // Suffixes follow "-LG" and the group in a fixed order. Number 360001 with group 4 on a
        // special pipe becomes 360001-LG4S, and with the hot suffix below 360001-LG4STA.
        if (ptIsSpecialPipe())
            pl.KB_BTL_ZUS[p] += QLatin1Char('S');
        pl.KB_ZUS[p] = QLatin1Char('D') + F1Text(KFields.K_RDM) + QStringLiteral(",LG") + IntText(group);
        pl.KB_ZUS_I[p] = QLatin1Char('D') + InchText(KFields.K_RDM) + QStringLiteral(",LG") + IntText(group);
        const bool hotConfiguration = ConfigurationLetter(4) == u'F' || ConfigurationLetter(4) == u'G' ||
                                      ConfigurationLetter(1) == u'G';
        // Exactly 350 does not count as hot. The pipe mark tested here also satisfies
        // ptIsSpecialPipe, so "TA" always comes after an "S".
        if (KFields.K_RDM_KZ[0] == u'S' && hotConfiguration && KFields.K_TEM > 350.0)
            pl.KB_BTL_ZUS[p] += QStringLiteral("TA");
    }
    if (longStrut) {
        pl.KB_ZUS[p] = QLatin1Char('(') + IntText(KFields.K_RESTLAENGE_2) + QLatin1Char(')');
        pl.KB_ZUS_I[p] = QLatin1Char('(') + InchText(KFields.K_RESTLAENGE_2) + QLatin1Char(')');
    }
    if (tc2 == QLatin1String("32")) {
        // Millimetres keep three significant digits and one decimal, inches two decimals. The inch
        // precision of 1 is raised to 2 by TravelText, so 50 mm reads 50.0 here and 2.00 in the
        // inch text.
        pl.KB_ZUS[p] = QStringLiteral("t1/2=") + TravelText(KFields.K_WEG_Y_N, 3, 1) + QLatin1Char('/') +
                       TravelText(KFields.K_WEG_X_N, 3, 1);
        pl.KB_ZUS_I[p] = QStringLiteral("t1/2=") + TravelText(KFields.K_WEG_Y_N / 25.4, 1, 2) + QLatin1Char('/') +
                         TravelText(KFields.K_WEG_X_N / 25.4, 1, 2);
    }
    if (tc2 == QLatin1String("39")) {
        // The designation is held in four blank-filled characters: "391 ",
        // not "3910".
        if (ptChars(row.DYN_KBEZ) == QLatin1String("391 ")) {
            // The length belongs to the number itself, so it is added to the catalogue number as
            // well as to the order text.
            const QString length = QStringLiteral("-L") + IntText(row.DYN_E);
            pl.KB_BTL[p] += length;
            pl.KB_BTL_ZUS[p] += length;
        }
        pl.KB_ZUS[p] = QLatin1Char('(') + IntText(ChainInputs.DynamicInstallLength) + QLatin1Char(')');
        pl.KB_ZUS_I[p] = QLatin1Char('(') + InchText(ChainInputs.DynamicInstallLength) + QLatin1Char(')');
    }
}

// Picks price and weight by the width step, then builds the order text piece by piece. K_BRT_ZAEHL
// must be 1..5, otherwise ptClampStep throws before anything is written to the position.
void ptBuildClamp(bool nuclear)
{
    TPartList &pl = PartList;
    const TRSL_Row &row = T_RSL_Rec;
    const int p = Chain.PositionCount;
    const QString tc2 = ptTC2();
    const int k = ptClampStep();
    const bool base = tc2 == QLatin1String("49");
    const bool sized = ptSlotChars(3, 2) != QLatin1String("00");
    // Only a type-49 base has variants. Without a size, digits 3-4 being "00", it has them only on
    // nuclear supports.
    const bool variant = base && (sized || nuclear);
    const QString n = ptChars(nuclear ? row.RSL_L_NR_K : (CnStandard ? row.RSL_L_NR_CN : row.RSL_L_NR));

    pl.KB_BTL[p] = n;
    pl.KB_KBEZ[p] = row.RSL_KBEZ;
    pl.KB_PRS[p] = ptClampPrice(k, nuclear);
    pl.KB_WST[p] = static_cast<std::int16_t>(ptMaterial(row.RSL_WST, row.RSL_WST_UNC, row.RSL_WST_CN, true));
    pl.KB_GEW[p] = ptClampWeight(k);

    // The variant code replaces the weight of the width step by a fixed column, one above the
    // code: "3" takes the fourth weight. Any other code keeps the step's weight.
    if (variant) {
        const QString v = KFields.K_T49G_KZ;
        if (v == QLatin1String("1"))
            pl.KB_GEW[p] = ptClampWeight(2);
        else if (v == QLatin1String("2"))
            pl.KB_GEW[p] = ptClampWeight(3);
        else if (v == QLatin1String("3"))
            pl.KB_GEW[p] = ptClampWeight(4);
        else if (v == QLatin1String("4"))
            pl.KB_GEW[p] = ptClampWeight(5);
    }

    // The order text grows in a fixed order: number, width, "S", variant letters, "-SP", "-HD".
    // For 490112 with width 250, special pipe and code 3 this gives 490112-0250SG3.
    QString s = n;
    // One zero goes before widths up to 999, so 250 becomes "-0250" and 1200 becomes "-1200".
    if (ConfigurationLetter(3) != u'H') {
        if (KFields.K_BREITE > 999)
            s += QLatin1Char('-') + GenText(KFields.K_BREITE);
        else
            s += QStringLiteral("-0") + GenText(KFields.K_BREITE);
    }
    // A 410 clamp gets no "S". The designation is trimmed because filling blanks would make the
    // comparison fail.
    if (row.RSL_KBEZ.trimmed() != QLatin1String("410") && ptIsSpecialPipe())
        s += QLatin1Char('S');
    if (variant)
        s += ptVariantLetters();
    if (base && ConfigurationLetter(1) == u'D' && ConfigurationLetter(4) == u'R' && KFields.K_PTFE_KZ)
        s += QStringLiteral("-SP");
    // The first configuration letter is S here and D in the test above, so "-SP" is added at most
    // once.
    if (!nuclear && base && ConfigurationLetter(1) == u'S' && ConfigurationLetter(4) == u'R' &&
        ConfigurationLetter(6) == u'L' && KFields.K_PTFE_KZ)
        s += QStringLiteral("-SP");
    if (KFields.K_HD_KZ && row.RSL_HD_SET && row.RSL_HD_POSSIBLE) {
        s += QStringLiteral("-HD");
        pl.KB_HD_KZ[p] = true;
    }
    pl.KB_BTL_ZUS[p] = s;

    if (tc2 == QLatin1String("45") || tc2 == QLatin1String("48"))
        pl.KB_BREITE_2[p] = ptTruncSmall(KFields.K_BREITE_2, "KB_BREITE_2");
    if (sized) {
        pl.KB_ZUS[p] = QLatin1Char('D') + F1Text(KFields.K_RDM);
        pl.KB_ZUS_I[p] = QLatin1Char('D') + InchText(KFields.K_RDM);
    }
    // The load group belongs to the standard part last read, so the part key is moved to that part
    // for the lookup and then back to the clamp. Leaving it there would make the later digit tests
    // read the wrong number.
    if (KFields.K_RSRL_AN_KZ[0] == u'S') {
        SetPartKey(T_STA_Rec.STA_NRN);
        const QString letters = ptLoadGroupLetters();
        pl.KB_ZUS[p] += QStringLiteral(",LG") + letters;
        pl.KB_ZUS_I[p] += QStringLiteral(",LG") + letters;
        SetPartKey(row.RSL_NRN);
    }
}

// Weight and texts rest largely on h1, the first level distance. The general weight is set first
// and then replaced for the types that work it out from their own dimensions.
void ptBuildCold(bool nuclear)
{
    TPartList &pl = PartList;
    const TCLD_Row &row = T_CLD_Rec;
    const int p = Chain.PositionCount;
    const QString tc2 = ptTC2();
    const QString tc3 = ptTC3();
    const QString n = ptChars(nuclear ? row.CLD_L_NR_K : row.CLD_L_NR);
    const double h1 = Calc.LevelDistance[1];

    pl.KB_BTL[p] = n;
    pl.KB_KBEZ[p] = ptChars(row.CLD_KBEZ);
    pl.KB_PRS[p] = nuclear ? row.CLD_PRS_K : row.CLD_PRS;
    pl.KB_WST[p] = KFields.K_KATA_KZ ? row.CLD_WST_UNC : row.CLD_WST;

    if (tc2 == QLatin1String("58")) {
        // The length that counts is h1 less half the pipe diameter: 500 with a diameter of 200
        // leaves 400, so 0.4 of CLD_GEW_VER is added to the fixed weight.
        pl.KB_GEW[p] = (h1 - KFields.K_RDM / 2.0) / 1000.0 * row.CLD_GEW_VER + row.CLD_GEW;
    } else if (tc2 == QLatin1String("54")) {
        if (row.CLD_D_MAX == row.CLD_D_MIN)
            throw std::domain_error("Division by zero: the cold part " + ptSlotText().toStdString() +
                                    " has equal diameter bounds CLD_D_MIN and CLD_D_MAX");
        // A straight line between two weights, falling as h1 grows: CLD_GEW_MAX at CLD_D_MIN,
        // CLD_GEW at CLD_D_MAX. With bounds 100 and 300, weights 10 and 6 and h1 150 the result is
        // 10 - 50 * 4 / 200 = 9. Values of h1 outside the bounds simply continue the line.
        pl.KB_GEW[p] = row.CLD_GEW_MAX - (h1 - row.CLD_D_MIN) * (row.CLD_GEW_MAX - row.CLD_GEW) /
                                             static_cast<double>(row.CLD_D_MAX - row.CLD_D_MIN);
    } else {
        pl.KB_GEW[p] = row.CLD_GEW;
    }

    if (tc3 == QLatin1String("532")) {
        pl.KB_GEW[p] = row.CLD_GEW_VER * KFields.K_BREITE / 100.0 + row.CLD_GEW;
        pl.KB_ZUS[p] = QStringLiteral("S=") + W0Text(KFields.K_BREITE, 3);
        pl.KB_ZUS_I[p] = QStringLiteral("S=") + KFields.K_BREITE_I;
    }
    if (tc3 == QLatin1String("541") || tc3 == QLatin1String("542")) {
        // Short numbers are filled with blanks to four characters: 85 gives "R=" followed by two
        // blanks and 85.
        pl.KB_ZUS[p] = QStringLiteral("R=") + W0Text(h1, 4);
        pl.KB_ZUS_I[p] = QStringLiteral("R=") + InchText(h1);
    }
    if (tc2 == QLatin1String("58")) {
        // Nuclear supports show the same length the weight uses; the others show the first section
        // length less CLD_N.
        const double x = nuclear ? h1 - KFields.K_RDM / 2.0 : Calc.SectionLength[1] - row.CLD_N;
        pl.KB_ZUS[p] = QStringLiteral("L=") + W0Text(x, 4);
        pl.KB_ZUS_I[p] = QStringLiteral("L=") + InchText(x);
    }
    pl.KB_BTL_ZUS[p] = n;

    if (!nuclear && tc2 == QLatin1String("56")) {
        const QString v = KFields.K_T49G_KZ;
        // An empty code is stored as a blank, since there is no first character to take.
        Uebergabe2.Type49Code[0] = v.isEmpty() ? u' ' : v.at(0).unicode();
        const QString g = ptVariantLetters();
        // Configuration letter X switches to the CLD_L_NR57 number and its own set of weights; the
        // form of the text stays the same.
        if (ConfigurationLetter(8) == u'X') {
            pl.KB_BTL_ZUS[p] = ptChars(row.CLD_L_NR57) + g + QLatin1Char('-') + IntText(row.CLD_DENSITY);
            pl.KB_GEW[p] = row.CLD_KG47;
            // Codes 1 and 2 share the G2 weight, unlike the clamp base, which has a separate
            // weight for each. An unknown code keeps the weight set just before.
            if (v == QLatin1String("4"))
                pl.KB_GEW[p] = row.CLD_KG47G4;
            else if (v == QLatin1String("3"))
                pl.KB_GEW[p] = row.CLD_KG47G3;
            else if (v == QLatin1String("2") || v == QLatin1String("1"))
                pl.KB_GEW[p] = row.CLD_KG47G2;
        } else {
            pl.KB_BTL_ZUS[p] = ptChars(row.CLD_L_NR) + g + QLatin1Char('-') + IntText(row.CLD_DENSITY);
            if (v == QLatin1String("4"))
                pl.KB_GEW[p] = row.CLD_GEW_G4;
            else if (v == QLatin1String("3"))
                pl.KB_GEW[p] = row.CLD_GEW_G3;
            else if (v == QLatin1String("2") || v == QLatin1String("1"))
                pl.KB_GEW[p] = row.CLD_GEW_G2;
        }
    }
    if (!nuclear && tc2 == QLatin1String("57") && KFields.K_PTFE_KZ)
        pl.KB_BTL_ZUS[p] = ptChars(row.CLD_L_NR) + QStringLiteral("-SP");
}

} // namespace

// Reads the slot's row and keeps only its number in Chain.SlotCatalogueNumber. If the row is not
// found, ReadStatus becomes 5 and the earlier number stays, so test the status before using it.
void FetchSlotCatalogueNumber()
{
    const QChar family = ptSlotText().at(0);
    ptReadSlotRow(Chain.SlotIndex, family);
    if (ReadStatus != 0) {
        ReadStatus = 5;
        return;
    }
    const bool nuclear = KFields.K_KERNTECH;
    TFixedChars<6> &number = Chain.SlotCatalogueNumber;
    switch (family.unicode()) {
    case u'3':
        number = nuclear ? T_DYN_Rec.DYN_L_NR_K : (CnStandard ? T_DYN_Rec.DYN_L_NR_CN : T_DYN_Rec.DYN_L_NR);
        break;
    case u'4':
        number = nuclear ? T_RSL_Rec.RSL_L_NR_K : (CnStandard ? T_RSL_Rec.RSL_L_NR_CN : T_RSL_Rec.RSL_L_NR);
        break;
    case u'5':
        number = nuclear ? T_CLD_Rec.CLD_L_NR_K : T_CLD_Rec.CLD_L_NR;
        break;
    default:
        number = nuclear ? T_STA_Rec.STA_L_NR_K : T_STA_Rec.STA_L_NR;
        break;
    }
}

// Reads the row, marks it if missing, writes the numbers, runs the family's builder and then
// copies the quantity. The builder has to come before the quantity because the 769 branch may
// change K_ANZ of this slot.
void AddPartPosition()
{
    const int p = Chain.PositionCount;
    const int s = Chain.SlotIndex;
    const QChar family = ptSlotText().at(0);
    const QString tc2 = ptTC2();
    const QString tc3 = ptTC3();

    // 1. The slot's row, priced as the support needs it.
    if (family == QLatin1Char('4')) {
        if (tc2 == QLatin1String("49")) {
            PsPriceVariant = ConfigurationLetter(4) == u'R' && KFields.K_PTFE_KZ;
            // A base without a size has no variant, so the code is emptied for the read. Both
            // switches are global and are reset right after it, so that they do not carry over to
            // the next row.
            ClampVariantCode = ptSlotChars(3, 2) == QLatin1String("00") ? QString() : KFields.K_T49G_KZ;
        }
        ptReadSlotRow(s, family);
        PsPriceVariant = false;
        ClampVariantCode.clear();
    } else if (family != QLatin1Char('3') && family != QLatin1Char('5') && tc3 == QLatin1String("290")) {
        PsPriceVariant = ConfigurationLetter(7) != u'F' && KFields.K_PTFE_KZ && ptSearchLoadGroup() > 19;
        ptReadSlotRow(s, family);
        PsPriceVariant = false;
    } else {
        ptReadSlotRow(s, family);
    }
    // 2. A missing row is listed all the same, marked "999999".
    if (ReadStatus != 0)
        ptMarkMissingRow(family);

    // 3. Numbers of the position.
    TPartList &pl = PartList;
    pl.KB_BTL_8[p] = TruncInt(KFields.K_BTL_8[s], "KB_BTL_8");
    pl.KB_BREITE[p] = ptTruncSmall(KFields.K_BREITE, "KB_BREITE");

    // 4. The family's texts.
    const bool nuclear = KFields.K_KERNTECH;
    switch (family.unicode()) {
    case u'3':
        nuclear ? BuildDynamicPartTextsNuclear() : BuildDynamicPartTexts();
        break;
    case u'4':
        nuclear ? BuildPipeClampTextsNuclear() : BuildPipeClampTexts();
        break;
    case u'5':
        nuclear ? BuildColdPartTextsNuclear() : BuildColdPartTexts();
        break;
    default:
        nuclear ? BuildStandardPartTextsNuclear() : BuildStandardPartTexts();
        break;
    }

    // 5. Quantity; rods and couplings of a paired run count twice.
    pl.KB_ANZ[p] = KFields.K_ANZ[s];
    if (Chain.PairedQuantityFlag == 1 &&
        (tc3 == QLatin1String("660") || tc3 == QLatin1String("670") || tc3 == QLatin1String("640")))
        pl.KB_ANZ[p] = NarrowSmallInt(static_cast<std::int64_t>(pl.KB_ANZ[p]) + KFields.K_ANZ[s], "KB_ANZ");

    // 6. The slot's own drawing-record entry shows the position.
    QString position;
    TwoDigitText(p, position);
    const int entry = Chain.EntryOfSlot.at(static_cast<std::size_t>(s));
    // A value outside 1..30 means there is no entry to write to, and the position number is then
    // left out of the drawing record.
    if (entry >= 1 && entry <= 30)
        MoveStr2Chars(Uebergabe1.Items[entry - 1].PositionText, position);

    // 7.
    pl.KB_POS[p] = static_cast<std::int16_t>(p);
}

void BuildStandardPartTexts()
{
    ptBuildStandard(false);
}

void BuildStandardPartTextsNuclear()
{
    ptBuildStandard(true);
}

// Works out the Z dimension of a 795 part, keeps it in K_Z_MASS and appends it to both dimension
// texts, which must already be set. T_RSL_Rec must hold the support's clamp unless K_RSRL_OHNE is
// on.
void AppendZDimension()
{
    const QString extra = T_STA_Rec.STA_BTL_ZUS;
    // Chain.SlotCatalogueNumber serves as a six-character buffer here, so a number fetched earlier
    // is lost. The digits are two numbers of three: 120045 gives a = 120 and b = 45.
    MoveStr2Chars(Chain.SlotCatalogueNumber, extra);
    const QString digits = ptChars(Chain.SlotCatalogueNumber);
    const int a = 100 * ptDigitAt(digits, 0) + 10 * ptDigitAt(digits, 1) + ptDigitAt(digits, 2);
    const int b = 100 * ptDigitAt(digits, 3) + 10 * ptDigitAt(digits, 4) + ptDigitAt(digits, 5);

    std::int64_t z = 0;
    if (KFields.K_RSRL_OHNE) {
        z = b;
    } else {
        const int clampB = T_RSL_Rec.RSL_B;
        // Clamp width less four thirds of a: with 300 and 120 this is 300 - 160 = 140.
        z = clampB - Trunc(4.0L * a / 3.0L);
        if (b > z)
            z = b;
        // The upper limit comes after the lower one and so wins over b. With clamp width 300 and a
        // = 30 the result of 260 is cut to 240.
        if (z > 0.8 * clampB)
            z = Trunc(0.8L * clampB);
    }
    KFields.K_Z_MASS = NarrowSmallInt(z, "K_Z_MASS");
    Chain.MinimumWidth = T_STA_Rec.STA_L_ZUS;

    const int p = Chain.PositionCount;
    PartList.KB_ZUS[p] += QStringLiteral("; Z=") + IntText(KFields.K_Z_MASS);
    PartList.KB_ZUS_I[p] += QStringLiteral("; Z=") + FixedText(KFields.K_Z_MASS / 25.4, 2, 2);
}

void BuildDynamicPartTexts()
{
    ptBuildDynamic(false);
}

void BuildDynamicPartTextsNuclear()
{
    ptBuildDynamic(true);
}

void BuildPipeClampTexts()
{
    ptBuildClamp(false);
}

void BuildPipeClampTextsNuclear()
{
    ptBuildClamp(true);
}

void BuildColdPartTexts()
{
    ptBuildCold(false);
}

void BuildColdPartTextsNuclear()
{
    ptBuildCold(true);
}
