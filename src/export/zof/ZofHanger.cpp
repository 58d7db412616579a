/*
 * Writes the start of a hanger into the macro: the HANG head with its bore and rod size, the extra
 * elements, then the pipe clamp, after which the part chain takes over. WriteZofHangerAndClamp
 * first scans the parts list and the slots into ZofState, since all later lines draw on those
 * flags and the rod size. The helpers pass data through the shared catalogue rows, CurrentPartCode
 * and CurrentSlot, so a read in one changes what the next one sees. WriteZofSecondHangerSection
 * reuses the bore, the clamp's DESP text and the half width left by the first section and has to
 * run after it.
 */
#include "export/zof/ZofHanger.h"

#include "common/NumberText.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/DURDAT.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "export/CurrentPart.h"
#include "export/zof/ZofElement.h"
#include "export/zof/ZofMacroFile.h"
#include "export/zof/ZofPartChain.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

using TSizeTable = std::initializer_list<std::pair<const char *, const char *>>;

// Returns an empty text for a size the table lacks. Some callers then write nothing in its place,
// others keep the value they already had.
QString FromTable(TSizeTable table, const QString &size)
{
    for (const auto &[from, to] : table)
        if (size == QLatin1String(from))
            return QString::fromLatin1(to);
    return {};
}

// The prefixes may differ in length: "4" covers all codes from 40 to 49, while "531" picks out a
// single group.
bool StartsWith(const QString &code, std::initializer_list<const char *> prefixes)
{
    for (const char *p : prefixes)
        if (code.startsWith(QLatin1String(p)))
            return true;
    return false;
}

QChar Letter(int n)
{
    return QChar(ConfigurationLetter(n));
}

template <std::size_t N>
QString Chars(const TFixedChars<N> &field)
{
    QString text = QString::fromUtf16(field.data(), static_cast<qsizetype>(N));
    for (QChar &c : text)
        if (c == u'\0' || c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    return text;
}

template <std::size_t N>
void SetChars(TFixedChars<N> &field, char16_t c)
{
    for (auto &x : field)
        x = c;
}

QString Spec()
{
    return ZofState.ZofSpecName;
}

QString G(double value)
{
    return zapra::GeneralFloatText(value);
}

QString Int(long long value)
{
    return QString::number(value);
}

QString F(double value, int precision, int decimals)
{
    return zapra::FixedPrecisionText(value, precision, decimals);
}

// Pads on the left up to the width and never cuts: 60.3 at width 5 becomes " 60.3", and a longer
// number takes the room it needs.
QString W(double value, int width, int decimals)
{
    return zapra::FixedPointText(value, decimals).rightJustified(width, u' ');
}

// Same form as ZofSlotCode, so that clamp codes and slot codes can be tested with the same
// prefixes.
QString Code8(double value)
{
    return QString::number(static_cast<qint64>(std::llround(std::fabs(value))) % 100000000).rightJustified(8, u'0');
}

QString ClampCode()
{
    return Code8(KFields.K_RSL_NRN);
}

/// Character k (1-based) of a 6-character key text.
QString KeyChar(const QString &key, int k)
{
    return key.mid(k - 1, 1);
}

/// The 5-character number field of drawing item `item` (1..30), as stored.
QString ItemField(int item)
{
    if (item < 1 || item > 30)
        ZofRangeError(QStringLiteral("drawing item %1 is outside 1..30").arg(item));
    QString text = QString::fromUtf16(Uebergabe1.Items[item - 1].LengthText, 5);
    for (QChar &c : text)
        if (c == u'\0' || c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    return text;
}

// Replaces the shared clamp row. The result only says whether the row was found; the caller
// decides what a miss means.
bool ReadClamp()
{
    T_RSL_Rec.RSL_NRN = KFields.K_RSL_NRN;
    PGRSRL_ReadDirect();
    return ReadStatus == 0;
}

// Looks up the same clamp number in the dynamic-part table, which holds the clamps with codes
// beginning with 3.
bool ReadDynamicClamp()
{
    T_DYN_Rec.DYN_NRN = KFields.K_RSL_NRN;
    PGDYNA_ReadDirect();
    return ReadStatus == 0;
}

bool ReadStandardCode(const QString &code)
{
    T_STA_Rec.STA_NRN = code.toDouble();
    PGSTAT_ReadDirect();
    return ReadStatus == 0;
}

// Judges the row now in T_RSL_Rec, so the clamp must have been read before.
bool ClampHotDip()
{
    return KFields.K_HD_KZ && T_RSL_Rec.RSL_HD_SET && T_RSL_Rec.RSL_HD_POSSIBLE;
}

/// The pipe's nominal bore from the clamp code's diameter code (0 when the
/// pipe table has no such code).
void ReadNominalBore(const QString &clamp)
{
    // The diameter code sits one digit further right for 54 and 58: both 49221300 and 58122000
    // give 22.
    const QString digits = StartsWith(clamp, {"54", "58"}) ? clamp.mid(3, 2) : clamp.mid(2, 2);
    T_DUR_Rec.D_R_DM_KZ = static_cast<std::int16_t>(digits.toInt());
    // The search only finds the position; the row itself comes with the read that follows. On a
    // miss the bore is set to 0, so that the previous pipe's bore is not written.
    DURDAT_SearchKz();
    if (ReadStatus == 0)
        DURDAT_ReadNextKz();
    else
        T_DUR_Rec.D_NENNWTE = 0;
}

// Depends on ReadNominalBore having run for this hanger, as do all the DESP lines that print the
// bore.
QString Bore()
{
    return Int(T_DUR_Rec.D_NENNWTE);
}

QString RdmText()
{
    return F(KFields.K_RDM, 6, 1);
}

// Writes up to three elements, in a fixed order, for the flags set by ScanZofExtraParts. It runs
// before the clamp is written, so each block reads the clamp's row for itself.
void WriteAddOnElements(QStringList &Lines)
{
    const QString spec = Spec();
    // The reference keeps the letters xxxx as they are; the real digits follow in the DESP line. A
    // DYN_L_NR of 372105 adds "2 1 0 5" there. The material is written one lower than stored, so 1
    // gives the reference ending "-00".
    if (ZofState.ZofHasShearLug) {
        ReadDynamicClamp();
        const QString key = Chars(T_DYN_Rec.DYN_L_NR);
        const QString material = Int(KFields.K_SHEAR_LUG_MATERIAL - 1);
        Lines << QStringLiteral(" ") << QStringLiteral("  NEW HELE")
              << QStringLiteral("    SPRE SPCO /") + spec + QStringLiteral("/3Lxxxx-0") + material
              << QStringLiteral("    LSRO SPCO /") + spec + QStringLiteral("/M00")
              << QStringLiteral("    DESP  ") + Bore() + QLatin1Char(' ') + RdmText() + QLatin1Char(' ') +
                     Int(T_DYN_Rec.DYN_B1) + QLatin1Char(' ') + Int(T_DYN_Rec.DYN_F) + QLatin1Char(' ') +
                     KeyChar(key, 3) + QLatin1Char(' ') + KeyChar(key, 4) + QLatin1Char(' ') + KeyChar(key, 5) +
                     QLatin1Char(' ') + KeyChar(key, 6) + QStringLiteral(" 0 ") + material
              << QStringLiteral("    CONN");
    }
    if (ZofState.ZofHasClampAddOn) {
        Lines << QStringLiteral(" ") << QStringLiteral("  NEW HELE")
              << QStringLiteral("    SPRE SPCO /") + spec + QLatin1Char('/') + ZofState.ZofAddOnOrderNo
              << QStringLiteral("    LSRO SPCO /") + spec + QLatin1Char('/') + ZofState.ZofRodSizeCode;
        // Only codes above 40000000 are read from the clamp table. For a lower code the row stays
        // as the last read left it.
        if (KFields.K_RSL_NRN > 40000000)
            ReadClamp();
        const QString start = QStringLiteral("    DESP  ") + Bore() + QLatin1Char(' ') + RdmText();
        // With fewer than two in RSL_IP_ANZ the distance is written as 0; otherwise RSL_MM is
        // used.
        Lines << (T_RSL_Rec.RSL_IP_ANZ < 2 ? start + QStringLiteral(" 0") : start + QLatin1Char(' ') + Int(T_RSL_Rec.RSL_MM))
              << QStringLiteral("    CONN");
    }
    if (ZofState.ZofHasIpPart) {
        QString key;
        // The code's range tells which table holds the clamp, and the key is taken from that
        // table's row.
        if (KFields.K_RSL_NRN < 40000000) {
            ReadDynamicClamp();
            key = Chars(T_DYN_Rec.DYN_L_NR);
        } else {
            ReadClamp();
            key = Chars(T_RSL_Rec.RSL_L_NR);
        }
        Lines << QStringLiteral(" ") << QStringLiteral("  NEW HELE");
        // Two pieces on a clamp above 49000000 share one fixed reference. Otherwise the first two
        // key characters lead: 492213 gives "49xxxx-IP", and its digits 2 2 1 3 go into the DESP
        // line.
        if (KFields.K_RSL_NRN > 49000000 && T_RSL_Rec.RSL_IP_ANZ == 2)
            Lines << QStringLiteral("    SPRE SPCO /") + spec + QStringLiteral("/49xx13-IP");
        else
            Lines << QStringLiteral("    SPRE SPCO /") + spec + QLatin1Char('/') + KeyChar(key, 1) + KeyChar(key, 2) +
                         QStringLiteral("xxxx-IP");
        Lines << QStringLiteral("    LSRO SPCO /") + spec + QStringLiteral("/M00")
              << QStringLiteral("    DESP  ") + Bore() + QLatin1Char(' ') + RdmText() + QLatin1Char(' ') + KeyChar(key, 3) +
                     QLatin1Char(' ') + KeyChar(key, 4) + QLatin1Char(' ') + KeyChar(key, 5) + QLatin1Char(' ') +
                     KeyChar(key, 6) +
                     (T_RSL_Rec.RSL_IP_ANZ < 2 ? QStringLiteral(" 0") : QLatin1Char(' ') + Int(T_RSL_Rec.RSL_MM))
              << QStringLiteral("    CONN");
        // With a coupling the element moves back by half the width of the first 77 part. The half
        // is kept in ZofHalfWidth because the second hanger section moves by the same amount the
        // other way. Dividing by 2.0 keeps a half millimetre: 75 gives 37.5.
        if (T_RSL_Rec.RSL_KOP_KZ) {
            ReadFirstPart77();
            ZofState.ZofHalfWidth = G(T_STA_Rec.STA_BREITE / 2.0);
            Lines << QStringLiteral("    VAR !OR dir Y") << QStringLiteral("    BY $!OR -") + ZofState.ZofHalfWidth;
        }
    }
}

/// Reads the clamp's row by its kind; a clamp the catalogue lacks has blank
/// or zero order numbers and no coupling.
void ReadClampRow(const QString &clamp)
{
    bool found = false;
    // 87 and 88 are looked up as dynamic parts only when the fourth configuration letter is Y.
    // ClampReference makes the same distinction, so the two must be changed together.
    if (StartsWith(clamp, {"87", "88"}))
        found = Letter(4) == u'Y' ? ReadDynamicClamp() : ReadClamp();
    else if (clamp.startsWith(u'3'))
        found = ReadDynamicClamp();
    else if (clamp.startsWith(u'5')) {
        T_CLD_Rec.CLD_NRN = KFields.K_RSL_NRN;
        PGCOOL_ReadDirect();
        found = ReadStatus == 0;
    } else
        found = ReadClamp();
    // Without this the number of an earlier clamp would be written for this one. Clearing the
    // coupling flag also keeps WritePipeClamp from writing offset lines for a clamp it knows
    // nothing about.
    if (!found) {
        SetChars(T_RSL_Rec.RSL_L_NR, u' ');
        SetChars(T_RSL_Rec.RSL_L_NR_K, u' ');
        SetChars(T_DYN_Rec.DYN_L_NR, u'0');
        SetChars(T_DYN_Rec.DYN_L_NR_K, u'0');
        T_RSL_Rec.RSL_KOP_KZ = false;
    }
}

// Needs the row that ReadClampRow has just loaded. The longer prefixes are tested before the
// single digit that covers them: 38 and 37 before 3, and 57 before 5.
QString ClampReference(const QString &clamp)
{
    const bool nuclear = KFields.K_KERNTECH;
    const QString nr = Chars(nuclear ? T_RSL_Rec.RSL_L_NR_K : T_RSL_Rec.RSL_L_NR);
    const QString dnr = Chars(nuclear ? T_DYN_Rec.DYN_L_NR_K : T_DYN_Rec.DYN_L_NR);
    const QString hd = ClampHotDip() ? QStringLiteral("-HD") : QString();
    // Used only for clamps beginning with 49. A value of K_T49G_KZ outside 1 to 4 gives no
    // addition.
    const QString x = FromTable({{"1", "G2A"}, {"2", "G2P"}, {"3", "G3"}, {"4", "G4"}}, KFields.K_T49G_KZ);
    if (StartsWith(clamp, {"87", "88"}))
        return Letter(4) == u'Y' ? dnr : nr;
    if (StartsWith(clamp, {"48", "45"}))
        return nr + QLatin1Char('-') + G(KFields.K_BREITE_2) + hd;
    if (clamp.startsWith(QLatin1String("38")))
        return QStringLiteral("34SG");
    if (clamp.startsWith(QLatin1String("37"))) {
        QString v;
        // In these two families the length is the value in the slot before the last parts-list
        // row, cut to eight characters. The others take the catalogue's largest length.
        if (Letter(4) == u'Y' || Letter(4) == u'F') {
            const int slot = PartList.Count - 1;
            if (slot < 1 || slot > 30)
                ZofRangeError(QStringLiteral("slot %1 (parts-list rows less one) is outside 1..30").arg(slot));
            v = G(KFields.K_BTL_8[slot]).left(8);
        } else {
            v = Int(T_DYN_Rec.DYN_LG_MAX);
        }
        return dnr + v;
    }
    if (clamp.startsWith(u'3'))
        return dnr;
    if (clamp.startsWith(QLatin1String("57")))
        return Chars(T_CLD_Rec.CLD_L_NR) + QLatin1Char('-') + clamp.mid(2, 2);
    if (clamp.startsWith(u'5'))
        return Chars(T_CLD_Rec.CLD_L_NR);
    // The hot-dip form uses the ordinary number, also for a nuclear support. For number 492213 and
    // K_T49G_KZ 1 it gives "492213G2A-SP-HD".
    if (clamp.startsWith(QLatin1String("49")) && Letter(1) == u'D' && Letter(4) == u'R' && KFields.K_PTFE_KZ)
        return ClampHotDip() ? Chars(T_RSL_Rec.RSL_L_NR) + x + QStringLiteral("-SP-HD") : nr + x + QStringLiteral("-SP");
    return nr + (clamp.startsWith(QLatin1String("49")) ? x : QString()) + hd;
}

/// The slot above the clamp, its size code in CurrentPartCode.
void FindPartAboveClamp()
{
    // Searches from the bottom, so the lowest slot with a clamp code counts. Empty slots are
    // passed over, and going below slot 1 is a range error, not an endless loop.
    int clampSlot = 30;
    for (;; --clampSlot) {
        CurrentSlot = clampSlot;
        if (clampSlot < 1)
            ZofRangeError(QStringLiteral("no slot holds a pipe clamp (the search ran below slot 1)"));
        const QString code = ZofSlotCode(clampSlot);
        if (code == QLatin1String("00000000"))
            continue;
        if (StartsWith(code, {"36", "37", "38", "87", "88", "4", "5"}))
            break;
    }
    // For a clamp in slot 1 there is nothing above, so CurrentSlot stays at 1 and the clamp's own
    // size digits are used.
    CurrentSlot = std::max(clampSlot - 1, 1);
    QString above = ZofSlotCode(CurrentSlot);
    // A 77 does not decide the size; the part above it does. CurrentSlot still points at the 77,
    // which WritePipeClamp relies on when it reads the coupling's width.
    if (above.startsWith(QLatin1String("77")))
        above = ZofSlotCode(CurrentSlot - 1);
    // Only digits 4 and 5 are replaced. The other digits are still the clamp's, so after this call
    // CurrentPartCode is good for reading the size and nothing else.
    CurrentPartCode.replace(3, 2, above.mid(3, 2));
    ZofState.ZofTopPart790 = above.startsWith(QLatin1String("790"));
}

// Below a 790 the same size code means another thread: size 19 gives 24 24 there and 48 48 under
// any other part. A size missing from the table leaves the text empty for the caller to deal with.
QString ClampDespText(const QString &size)
{
    if (ZofState.ZofTopPart790)
        return FromTable({{"10", "    DESP  10 10 "}, {"11", "    DESP  10 10 "}, {"12", "    DESP  12 12 "},
                          {"13", "    DESP  12 12 "}, {"14", "    DESP  12 12 "}, {"15", "    DESP  16 12 "},
                          {"16", "    DESP  16 16 "}, {"17", "    DESP  20 20 "}, {"18", "    DESP  20 20 "},
                          {"19", "    DESP  24 24 "}, {"20", "    DESP  24 24 "}, {"21", "    DESP  30 30 "},
                          {"22", "    DESP  30 30 "}, {"23", "    DESP  36 36 "}, {"24", "    DESP  36 36 "},
                          {"25", "    DESP  42 42 "}, {"26", "    DESP  48 48 "}},
                         size);
    return FromTable({{"09", "    DESP  10 10 "}, {"10", "    DESP  10 10 "}, {"11", "    DESP  12 12 "},
                      {"12", "    DESP  12 12 "}, {"13", "    DESP  16 16 "}, {"14", "    DESP  20 20 "},
                      {"15", "    DESP  24 24 "}, {"16", "    DESP  30 30 "}, {"17", "    DESP  36 36 "},
                      {"18", "    DESP  42 42 "}, {"19", "    DESP  48 48 "}, {"20", "    DESP  56 56 "},
                      {"21", "    DESP  64 64 "}, {"22", "    DESP  68 68 "}, {"23", "    DESP  72 72 "},
                      {"24", "    DESP  80 80 "}},
                     size);
}

// Prepares the beginning of a DESP line that WriteZofProfileDesp finishes, which is why each text
// ends with a blank. Only the second table sets the flag that lets groups other than 790 and 798
// use the text.
void SetRodEndDesp(const QString &size)
{
    if (ZofState.ZofTopPart790) {
        ZofState.ZofRodDesp = FromTable(
            {{"10", "    DESP  10 "}, {"11", "    DESP  10 "}, {"12", "    DESP  12 "}, {"13", "    DESP  12 "},
             {"14", "    DESP  12 "}, {"15", "    DESP  12 "}, {"16", "    DESP  16 "}, {"17", "    DESP  20 "},
             {"18", "    DESP  20 "}, {"19", "    DESP  24 "}, {"20", "    DESP  24 "}, {"21", "    DESP  30 "},
             {"22", "    DESP  30 "}, {"23", "    DESP  36 "}, {"24", "    DESP  36 "}, {"25", "    DESP  42 "},
             {"26", "    DESP  48 "}},
            size);
        return;
    }
    ZofState.ZofRodDesp = FromTable(
        {{"09", "    DESP   10 "}, {"10", "    DESP   10 "}, {"11", "    DESP   12 "}, {"12", "    DESP   12 "},
         {"13", "    DESP   16 "}, {"14", "    DESP   20 "}, {"15", "    DESP   24 "}, {"16", "    DESP   30 "},
         {"17", "    DESP   36 "}, {"18", "    DESP   42 "}, {"19", "    DESP   48 "}, {"20", "    DESP   56 "},
         {"21", "    DESP   64 "}, {"22", "    DESP   68 "}, {"23", "    DESP   72 "}, {"24", "    DESP   80 "}},
        size);
    ZofState.ZofRodDespTable2 = true;
}

// Writes the clamp, leaves its DESP texts in ZofState for the elements above it and for the second
// section, and then starts the part chain. On the way it moves CurrentSlot from wherever it was to
// the slot above the clamp.
void WritePipeClamp(QStringList &Lines)
{
    const QString spec = Spec();
    const QString clamp = ClampCode();
    Lines << QStringLiteral(" ") << QStringLiteral("  NEW PCLA");
    // FindPartAboveClamp exchanges only the size digits, so the clamp's full code has to be in
    // place before it runs.
    CurrentPartCode = clamp;
    ReadClampRow(clamp);
    Lines << QStringLiteral("    SPRE SPCO /") + spec + QLatin1Char('/') + ClampReference(clamp);
    Lines << QStringLiteral("    LSRO SPCO /") + spec + QLatin1Char('/') + ZofState.ZofRodSizeCode;
    // A single blank stands for "nothing pending", and WriteZofParameterLines trims it before
    // testing. This drops any text left from an earlier hanger.
    ZofState.ZofPendingText = QStringLiteral(" ");

    FindPartAboveClamp();
    const QString size = CurrentPartCode.mid(3, 2);
    // The tests that follow go on replacing d, and the last one that applies wins. A 49 clamp in a
    // family Y support, for example, starts with the thread of its size and ends with "00 00".
    QString d = ClampDespText(size);
    const bool begins49 = clamp.startsWith(QLatin1String("49"));
    if (begins49 && d.isEmpty())
        d = QStringLiteral("    DESP  0  0 ");
    if (begins49 && Letter(4) == u'R' && Letter(6) == u'L' && Letter(7) == u'X' && Letter(8) == u'S')
        d = QStringLiteral("    DESP  0  0 ");
    if (Letter(4) == u'Y' || Letter(4) == u'F' || Letter(4) == u'G')
        d = QStringLiteral("    DESP  00 00 ");
    // $!b and $!r are filled in by PDMS when the macro runs. WriteZofHangerAndClamp sets them for
    // the prefixes 41, 51, 52 and 53, so a new prefix here needs its variable lines there too.
    if (clamp.startsWith(QLatin1String("41")))
        d = QStringLiteral("    DESP  $!b ") + ZofState.ZofRodDiameter + QStringLiteral(" 0 ");
    if (StartsWith(clamp, {"51", "52", "531"}))
        d = QStringLiteral("    DESP  $!b  $!b  $!r");
    // Comes after the general 51 to 53 forms and adds the width, cut to a whole number: 120.7
    // gives 120.
    if (clamp.startsWith(QLatin1String("532")))
        d = QStringLiteral("    DESP  $!b  $!b  $!r  ") + Int(static_cast<long long>(std::trunc(KFields.K_BREITE)));
    const QString boreDesp =
        QStringLiteral("    DESP  ") + Bore() + QLatin1Char(' ') + Bore() + QLatin1Char(' ') + F(KFields.K_HM_D_1, 7, 0);
    if (StartsWith(clamp, {"541", "542"}))
        d = boreDesp;
    // When the second slot is filled, the number field of the clamp's item is added to the thread
    // text; otherwise the bore form is used.
    if (clamp.startsWith(QLatin1String("58")))
        d = KFields.K_BTL_8[2] != 0 ? d + ItemField(CurrentSlot + 1) : boreDesp;

    if (StartsWith(clamp, {"49", "37", "57", "87"}))
        SetRodEndDesp(size);
    // Stored before the 40 rule shortens d, so a 77 above the clamp continues the text with the
    // threads. ZofClampDesp below is stored after it and carries the final form into the second
    // section.
    if (clamp.startsWith(u'4'))
        ZofState.ZofClampDespLine = d;
    if (clamp.startsWith(QLatin1String("40")))
        d = QStringLiteral("    DESP  ");
    ZofState.ZofClampDesp = d;

    const QString p = W(KFields.K_RDM, 5, 1);
    if (clamp.startsWith(u'4') || StartsWith(clamp, {"36", "37"})) {
        // The 41 text already contains its width of 0, so only the diameter follows. The others
        // get the width first: size 13, width 60 and diameter 114.3 give "DESP  16 16 60 114.3".
        if (clamp.startsWith(QLatin1String("41")))
            Lines << d + QLatin1Char(' ') + p;
        else if (clamp.startsWith(u'4') || clamp.startsWith(QLatin1String("37")))
            Lines << d + G(KFields.K_BREITE) + QLatin1Char(' ') + p;
        else
            Lines << d + G(KFields.K_BREITE) + QLatin1Char(' ') + p + QLatin1Char(' ') + ItemField(CurrentSlot + 1) +
                         Int(KFields.K_LG_MAX);
    } else if (clamp.startsWith(QLatin1String("38"))) {
        Lines << QStringLiteral("    DESP  0 0 0 0 0 0 0 0 0 0 0 0 0 ") << QStringLiteral("    VAR !HH NAME");
    } else if (clamp.startsWith(QLatin1String("79"))) {
        Lines << QStringLiteral("    DESP  ") + G(KFields.K_BREITE);
    } else if (clamp.startsWith(QLatin1String("56"))) {
        Lines << QStringLiteral(" ");
    } else {
        Lines << d;
    }

    // The 38 clamp is aligned on its point P5, and family Y with second letter S on a direction
    // variable; the rest connect plainly.
    if (clamp.startsWith(QLatin1String("38")))
        Lines << QStringLiteral("    CONN AND P5 IS $!OR");
    else if (Letter(2) == u'S' && Letter(4) == u'Y')
        Lines << QStringLiteral("    CONN and PL IS $!oridir");
    else
        Lines << QStringLiteral("    CONN");
    if (T_RSL_Rec.RSL_KOP_KZ)
        Lines << QStringLiteral("    VAR !NA NAME");

    // Undoes the exchange of the size digits made by FindPartAboveClamp.
    CurrentPartCode = clamp;
    // Sets !OR, which later elements and the offset below refer to. With both a coupling and an IP
    // element nothing is written, because WriteAddOnElements has already set the direction to Y.
    if (StartsWith(clamp, {"45", "48"})) {
        Lines << QStringLiteral("    VAR !HH NAME") << QStringLiteral("    VAR !OR dir X");
    } else if (Letter(3) == u'H') {
        if (!T_RSL_Rec.RSL_KOP_KZ)
            Lines << QStringLiteral("    VAR !OR dir X");
        else if (!ZofState.ZofHasIpPart)
            Lines << QStringLiteral("    VAR !OR dir Y");
    }
    // With an IP element the shift was already made there, and a second one would move the clamp
    // twice. Otherwise the width comes from the part directly above the clamp. This also leaves
    // that part's row in T_STA_Rec.
    if (T_RSL_Rec.RSL_KOP_KZ && !ZofState.ZofHasIpPart) {
        ReadStandardCode(ZofSlotCode(CurrentSlot));
        ZofState.ZofHalfWidth = G(T_STA_Rec.STA_BREITE / 2.0);
        Lines << QStringLiteral("    BY $!OR -") + ZofState.ZofHalfWidth;
    }
    // The chain must start without an offset from an earlier hanger, since WriteZofElement would
    // apply it to its first element.
    ZofState.ZofPendingOffset = 0;
    WriteZofPartChain(Lines);
}

} // namespace

// Finds the lowest part that decides the rod size and stores its thread as a reference such as
// "M16". If no such part exists, or its size is not in the table, the former value stays.
void SetZofRodSizeCode()
{
    QString rod;
    for (int slot = 30; slot >= 1 && rod.isEmpty(); --slot) {
        const QString code = ZofSlotCode(slot);
        if (code == QLatin1String("00000000"))
            continue;
        // Clamps and the parts that sit next to them are skipped, because their digits 4 and 5 do
        // not give the rod's size here.
        if (StartsWith(code, {"63", "77", "57", "36", "87", "88", "91", "4", "5"}))
            continue;
        rod = code;
    }
    if (rod.isEmpty())
        return;
    const QString size = rod.mid(3, 2);
    // The families Y, F and G use the neutral M00 whatever the size, and leave ZofRodDiameter as
    // it was.
    if (Letter(4) == u'Y' || Letter(4) == u'F' || Letter(4) == u'G') {
        ZofState.ZofRodSizeCode = QStringLiteral("M00");
    } else if (rod.startsWith(QLatin1String("790"))) {
        // A 790 has its own size numbering: 19 is M24 here and M48 in the table below.
        const QString reference =
            FromTable({{"10", "M10"}, {"11", "M10"}, {"12", "M12"}, {"13", "M12"}, {"14", "M12"}, {"15", "M16"},
                       {"16", "M16"}, {"17", "M20"}, {"18", "M20"}, {"19", "M24"}, {"20", "M24"}, {"21", "M30"},
                       {"22", "M30"}, {"23", "M36"}, {"24", "M36"}, {"25", "M42"}, {"26", "M48"}},
                      size);
        if (!reference.isEmpty())
            ZofState.ZofRodSizeCode = reference;
    } else {
        const QString reference =
            FromTable({{"09", "M10"}, {"10", "M10"}, {"11", "M12"}, {"12", "M12"}, {"13", "M16"}, {"14", "M20"},
                       {"15", "M24"}, {"16", "M30"}, {"17", "M36"}, {"18", "M42"}, {"19", "M48"}, {"20", "M56"},
                       {"21", "M64"}, {"22", "M68"}, {"23", "M72"}, {"24", "M80"}},
                      size);
        if (!reference.isEmpty())
            ZofState.ZofRodSizeCode = reference;
        // Drops the M: "M16" gives "16". The DESP line of a 41 clamp prints this diameter.
        ZofState.ZofRodDiameter = ZofState.ZofRodSizeCode.mid(1, 2);
    }
}

// Only sets flags and never clears them, so they must have been reset before a new hanger begins.
// It has to run before WriteAddOnElements and WritePipeClamp, which both ask for these flags.
void ScanZofExtraParts()
{
    for (int i = 1; i <= 24; ++i) {
        switch (PartList.KB_BTL_8[i]) {
        case 81003001:
        case 81004002: ZofState.ZofHasIpPart = true; break;
        case 81003002: ZofState.ZofHasShearLug = true; break;
        case 81004001: {
            ZofState.ZofHasClampAddOn = true;
            QString number = PartList.KB_BTL[i];
            for (QChar &c : number)
                if (c == u'\0' || c == u'\r' || c == u'\n' || c == u'\t')
                    c = u' ';
            // Brings the number to exactly six characters: "3812" gets two blanks, and a longer
            // number is cut.
            ZofState.ZofAddOnOrderNo = number.leftJustified(6, u' ', true);
            break;
        }
        default: break;
        }
    }
}

// Stops at the first match, so later 77 parts do not count. If the list has none, T_STA_Rec keeps
// the row read last.
void ReadFirstPart77()
{
    for (int i = 1; i <= 24; ++i)
        if (QString::number(PartList.KB_BTL_8[i]).startsWith(QLatin1String("77"))) {
            ReadStandardCode(QString::number(PartList.KB_BTL_8[i]));
            return;
        }
}

// Nothing is stored apart from the row buffer: after the loop T_DYN_Rec holds the lowest 34 or 39
// part, because each read replaces the one before.
void ScanStaticLoadGroupParts()
{
    for (int slot = 1; slot <= 30; ++slot) {
        const QString code = ZofSlotCode(slot);
        if (!StartsWith(code, {"34", "39"}))
            continue;
        T_DYN_Rec.DYN_NRN = code.toDouble();
        PGDYNA_ReadDirect();
    }
}

// The scans and the rod size come first because the head already prints ZofRodSizeCode. The bore
// must be read before the HBOR line and the extra elements, and the extra elements before the
// clamp.
void WriteZofHangerAndClamp(QStringList &Lines, const QString &mark)
{
    if (!KFields.K_S_Y_KZ)
        ScanStaticLoadGroupParts();
    ScanZofExtraParts();
    SetZofRodSizeCode();

    const QString spec = Spec();
    const QString clamp = ClampCode();
    CurrentPartCode = clamp;
    // For these clamps the macro asks the pipe itself for its bore, and for 51 to 53 also for its
    // outside diameter, halved to a radius. The lines must stand before HBOR and the clamp's DESP,
    // which use $!b and $!r.
    if (StartsWith(clamp, {"51", "52", "53"}))
        Lines << QStringLiteral(" ") << QStringLiteral(" var !o pl od of /") + mark << QStringLiteral(" !r = !o.Real() / 2")
              << QStringLiteral(" var !n pl bore of /") + mark << QStringLiteral(" !b = !n.Real()");
    else if (clamp.startsWith(QLatin1String("41")))
        Lines << QStringLiteral(" ") << QStringLiteral(" var !n pl bore of /") + mark << QStringLiteral(" !b = !n.Real()");
    Lines << QStringLiteral(" ") << QStringLiteral("  NEW HANG") << QStringLiteral("    HSPE SPEC /") + spec
          << QStringLiteral("    HSRO SPCO /") + spec + QLatin1Char('/') + ZofState.ZofRodSizeCode
          << QStringLiteral("    POS HH AT /") + mark << QStringLiteral("    HREF /") + mark;
    if (Letter(3) == u'V')
        Lines << QStringLiteral("    HDIR D");
    Lines << QStringLiteral("    HCON TUB");
    // The row read here serves every Bore call that follows, including those in the second hanger
    // section.
    ReadNominalBore(clamp);
    Lines << (StartsWith(clamp, {"41", "51", "52", "53"}) ? QStringLiteral("    HBOR  $!b")
                                                          : QStringLiteral("    HBOR  ") + Bore());

    WriteAddOnElements(Lines);
    WritePipeClamp(Lines);
}

// Writes the opposite half of a double hanger. It reads neither the bore nor the half width again,
// so no other hanger may be written between the two sections.
void WriteZofSecondHangerSection(QStringList &Lines, const QString &mark)
{
    const QString spec = Spec();
    Lines << QStringLiteral(" ") << QStringLiteral("  NEW HANG") << QStringLiteral("    HSPE SPEC /") + spec;
    SetZofRodSizeCode();
    Lines << QStringLiteral("    HSRO SPCO /") + spec + QLatin1Char('/') + ZofState.ZofRodSizeCode
          << QStringLiteral("    POS HH AT /") + mark << QStringLiteral("    HREF /") + mark
          << QStringLiteral("    HCON TUB") << QStringLiteral("    HBOR  ") + Bore();
    // Same element as in the first section, but always from the clamp table, with the distance
    // written as 0 and the shift in the positive direction.
    if (ZofState.ZofHasIpPart) {
        ReadClamp();
        const QString key = Chars(T_RSL_Rec.RSL_L_NR);
        Lines << QStringLiteral(" ") << QStringLiteral("  NEW HELE")
              << QStringLiteral("    SPRE SPCO /") + spec + QLatin1Char('/') + KeyChar(key, 1) + KeyChar(key, 2) +
                     QStringLiteral("xxxx-IP")
              << QStringLiteral("    LSRO SPCO /") + spec + QStringLiteral("/M00")
              << QStringLiteral("    DESP  ") + Bore() + QLatin1Char(' ') + RdmText() + QLatin1Char(' ') +
                     KeyChar(key, 3) + QLatin1Char(' ') + KeyChar(key, 4) + QLatin1Char(' ') + KeyChar(key, 5) +
                     QLatin1Char(' ') + KeyChar(key, 6) + QStringLiteral(" 0")
              << QStringLiteral("    CONN") << QStringLiteral("    VAR !OR dir Y")
              << QStringLiteral("    BY $!OR ") + ZofState.ZofHalfWidth;
    }
    Lines << QStringLiteral(" ") << QStringLiteral("  NEW PCLA");
    // Read again because T_RSL_Rec may hold something else by now, and the number below comes from
    // it.
    ReadClamp();
    const QString nr = Chars(KFields.K_KERNTECH ? T_RSL_Rec.RSL_L_NR_K : T_RSL_Rec.RSL_L_NR);
    // Adds a width of 0 and the diameter to the first clamp's text: "DESP  16 16 " with 114.3
    // becomes "DESP  16 16 0 114.3".
    Lines << QStringLiteral("    SPRE SPCO /") + spec + QLatin1Char('/') + nr
          << QStringLiteral("    LSRO SPCO /") + spec + QLatin1Char('/') + ZofState.ZofRodSizeCode
          << ZofState.ZofClampDesp + QStringLiteral("0 ") + W(KFields.K_RDM, 5, 1) << QStringLiteral("    CONN");
    // Mirrors the "BY $!OR -" of the first section, so the two halves end up on opposite sides.
    // With an IP element that one has already been shifted, and the clamp connects to it.
    if (!ZofState.ZofHasIpPart)
        Lines << QStringLiteral("    VAR !OR dir Y") << QStringLiteral("    BY $!OR ") + ZofState.ZofHalfWidth;
    // Closes the hanger by connecting its tail to the last member. The rotation function is called
    // inside a handle block, so where it is not loaded the macro prints a message and goes on.
    Lines << QStringLiteral("    OWN") << QStringLiteral("    CONN PT TO LAST MEM") << QStringLiteral(" ")
          << QStringLiteral("    REST") << QStringLiteral(" ") << QStringLiteral("  !!tvkRotateRestraint()")
          << QStringLiteral(" ") << QStringLiteral("  handle ANY") << QStringLiteral("     $P Rotation function not available!")
          << QStringLiteral("  endhandle");
}
