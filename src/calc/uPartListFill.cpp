// The second walk of the dimension chain: the parts list of the support
// from its part slots (declared in uDimensionChain.h).

#include "calc/uDimensionChain.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "calc/uChainState.h"
#include "calc/uPartNumberTexts.h"
#include "calc/uPartTexts.h"
#include "common/CblTools.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uPartPrices.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uPartBuffer.h"

#include <cmath>
#include <string>

using namespace parttext;

namespace {

// Copies the whole field with its padding, so callers trim or cut it before they compare; the copy
// stays valid when the record is read again.
QString plChars(TConstCharsRef chars)
{
    return QString(reinterpret_cast<const QChar *>(chars.data()), static_cast<qsizetype>(chars.size()));
}

QString plRightTrimmed(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// The first three digits of the part key, by which the walk tells part types apart. It reflects
// the slot selected last, so plSelectSlot must run first.
QString plTC3()
{
    return plChars(Calc.PartKey).left(3);
}

/// A part number as its 8 digits.
QString plDigits(double number)
{
    // Leading zeros are restored because callers test digits by place: 1234567 becomes "01234567".
    // A fraction is cut off by the cast.
    return QString::number(static_cast<qint64>(number)).rightJustified(8, QLatin1Char('0'));
}

// Entries are counted from 1, the array from 0. A number outside 1..30 throws, which also catches
// an entry k + 1 after the last one.
TUebergabe1Item &plEntry(int entry)
{
    if (entry < 1 || entry > 30)
        throw ECalcRangeError("Range check error: drawing record entry " + std::to_string(entry) +
                              " is outside 1..30");
    return Uebergabe1.Items[entry - 1];
}

QString plTwoDigits(int value)
{
    QString text;
    TwoDigitText(value, text);
    return text;
}

QString plEntryCode(int entry)
{
    return plChars(plEntry(entry).TypeCode).left(8);
}

/// The number of an entry as FourDigitText wrote it ("0-50" is -50).
int plEntryNumber(int entry)
{
    QString text = plChars(plEntry(entry).LengthText).trimmed();
    const bool negative = text.contains(QLatin1Char('-'));
    text.remove(QLatin1Char('-'));
    // The sign was taken out before, since it may stand between digits; a blank text gives 0
    // because toInt returns 0 when it fails.
    const int value = text.toInt();
    return negative ? -value : value;
}

void plSetEntryNumber(int entry, int value)
{
    QString text;
    FourDigitText(value, text);
    MoveStr2Chars(plEntry(entry).LengthText, text);
}

void plSetEntryPosition(int entry, const QString &position)
{
    MoveStr2Chars(plEntry(entry).PositionText, position);
}

/// The drawing-record entry the slot wrote in the first walk.
int plEntryOfSlot(int slot)
{
    return Chain.EntryOfSlot.at(static_cast<std::size_t>(slot));
}

/// Searches the position of slot Chain.SlotIndex: merged into the position
/// of the same catalogue number, or a new one at the first free place.
/// False when the walk must end (ReadStatus 4 or 5).
bool plListSlot(bool couplingRun)
{
    TPartList &pl = PartList;
    const int slot = Chain.SlotIndex;
    const QString tc3 = plTC3();
    Chain.PositionCount = 0;
    for (;;) {
        Chain.PositionCount += 1;
        const int p = Chain.PositionCount;
        if (p > TPartPositions<int>::Count) {
            ReadStatus = 4;
            return false;
        }
        // These types take no place in the list; their drawing entry gets position "00" and the
        // walk goes on.
        if (tc3 == QLatin1String("112") || tc3 == QLatin1String("111")) {
            plSetEntryPosition(plEntryOfSlot(slot), QStringLiteral("00"));
            return true;
        }
        const bool free = couplingRun ? pl.KB_BTL[p].trimmed().isEmpty() : pl.KB_BTL_8[p] == 0;
        if (free) {
            AddPartPosition();
            // AddPartPosition reports a refusal through RefusedStatus; it is copied to ReadStatus
            // because plFail picks the message from there.
            if (Chain.RefusedStatus != 0) {
                ReadStatus = Chain.RefusedStatus;
                return false;
            }
            return true;
        }
        // The slot's number is needed only when there is an occupied place to compare with, and
        // once per slot is enough, so it is fetched at the first place.
        if (p == 1) {
            FetchSlotCatalogueNumber();
            if (ReadStatus == 5)
                return false;
        }
        if (plChars(Chain.SlotCatalogueNumber) == pl.KB_BTL[p]) {
            // Summed in 64 bits so that NarrowSmallInt sees the true total. With 3 listed and 2 in
            // the slot the place holds 5, or 7 in a coupling run with the paired flag set.
            std::int64_t count = pl.KB_ANZ[p] + static_cast<std::int64_t>(KFields.K_ANZ[slot]);
            if (couplingRun && Chain.PairedQuantityFlag == 1)
                count += KFields.K_ANZ[slot];
            pl.KB_ANZ[p] = NarrowSmallInt(count, "KB_ANZ");
            plSetEntryPosition(plEntryOfSlot(slot), plTwoDigits(p));
            pl.KB_POS[p] = static_cast<std::int16_t>(p);
            return true;
        }
    }
}

bool plIsRod(const QString &tc3)
{
    return tc3 == QLatin1String("660") || tc3 == QLatin1String("670");
}

/// Records the rod of slot Chain.SlotIndex for the end of the list.
void plRecordRod()
{
    // During the walk MarkedSlot counts the recorded rods; FillPartList reuses it later as the
    // number of the last drawing entry.
    Chain.MarkedSlot += 1;
    TSectionRecord &rod = Calc.SectionRecord[Chain.MarkedSlot]; // a sixth rod is a range error
    rod.Stl() = static_cast<std::int16_t>(Chain.SlotIndex);
    // The paired flag is kept with the rod because later slots may change it before the rod is
    // listed.
    rod.Anz() = static_cast<std::int16_t>(Chain.PairedQuantityFlag == 1 ? 1 : 0);
}

// Index and part key must move together: the type tests read the key, while the quantities and
// drawing entries are found by the index.
void plSelectSlot(int slot)
{
    Chain.SlotIndex = slot;
    SetPartKey(KFields.K_BTL_8[slot]);
}

/// The walk over the slots; false when it failed (ReadStatus not 0).
bool plWalk()
{
    Chain.SlotIndex = 0;
    Chain.MarkedSlot = 0;
    Chain.PairedQuantityFlag = 0;
    Chain.RefusedStatus = 0;
    // Ends at the first empty slot or after slot 30, so a part behind a gap is not reached.
    // SlotIndex carries the progress and is moved on by plSelectSlot, by up to three slots in one
    // turn.
    for (;;) {
        ReadStatus = 0;
        const int slot = Chain.SlotIndex + 1;
        if (slot > 30 || KFields.K_BTL_8[slot] == 0)
            break;
        Chain.PositionCount = 0;
        plSelectSlot(slot);
        const QString tc3 = plTC3();
        // The flag is sticky: these parts set it, the types in the next branch clear it, and any
        // other part leaves it alone. A rod that follows a 794 is therefore recorded as paired,
        // until one of the clearing types appears.
        if (tc3 == QLatin1String("794") ||
            ((tc3 == QLatin1String("110") || tc3 == QLatin1String("210")) && ConfigurationLetter(5) == u'D' &&
             T_ABHG_Rec.A_BER[0] == u'I' && ConfigurationLetter(7) != u'B'))
            Chain.PairedQuantityFlag = 1;
        else if (tc3 == QLatin1String("791") || tc3 == QLatin1String("792") || tc3 == QLatin1String("793") ||
                 tc3 == QLatin1String("795") || tc3 == QLatin1String("797") || tc3 == QLatin1String("798") ||
                 tc3 == QLatin1String("799"))
            Chain.PairedQuantityFlag = 0;

        if (!plIsRod(tc3)) {
            if (!plListSlot(false))
                return false;
            continue;
        }
        // A rod counts as coupled only when the very next slot holds a part whose number starts
        // with 640.
        const bool coupled = slot + 1 <= 30 && KFields.K_BTL_8[slot + 1] != 0 &&
                             plDigits(KFields.K_BTL_8[slot + 1]).startsWith(QLatin1String("640"));
        if (!coupled) {
            plRecordRod();
            continue;
        }
        // A rod with a coupling is listed here, the coupling after it; the
        // rod after the coupling is recorded for the end of the list.
        if (!plListSlot(true))
            return false;
        plSelectSlot(slot + 1);
        if (!plListSlot(true))
            return false;
        // The break skips the reset at the top of the loop, so a status left by the coupling
        // decides the result of the walk.
        if (slot + 2 > 30 || KFields.K_BTL_8[slot + 2] == 0)
            break;
        plSelectSlot(slot + 2);
        plRecordRod();
    }
    return ReadStatus == 0;
}

/// The first free position less one (24 when none is free).
int plFilledPositions()
{
    // Relies on the list being filled without gaps: with places 1 to 7 taken the result is 7, and
    // new positions go to 8.
    for (int p = 1; p <= TPartPositions<int>::Count; ++p)
        if (PartList.KB_BTL_8[p] == 0)
            return p - 1;
    return TPartPositions<int>::Count;
}

/// A position n + 1 from the standard-part row just read.
void plCatalogueItem(int &n, double price, int material, double weight, int count)
{
    // T_STA_Rec must hold the row wanted, and the caller must have checked that a place is free,
    // since n + 1 is written without a test. Raising n makes the new position the last one, so
    // callers can correct its columns afterwards through n.
    TPartList &pl = PartList;
    const TSTA_Row &row = T_STA_Rec;
    const int p = n + 1;
    pl.KB_BTL_8[p] = TruncInt(row.STA_NRN, "KB_BTL_8");
    pl.KB_BREITE[p] = 0;
    pl.KB_BREITE_2[p] = 0;
    pl.KB_BTL[p] = plChars(row.STA_L_NR);
    pl.KB_BTL_ZUS[p] = plChars(row.STA_L_NR);
    pl.KB_KBEZ[p] = plChars(row.STA_KBEZ);
    pl.KB_POS[p] = static_cast<std::int16_t>(p);
    pl.KB_PRS[p] = price;
    pl.KB_WST[p] = static_cast<std::int16_t>(material);
    pl.KB_GEW[p] = weight;
    pl.KB_ANZ[p] = static_cast<std::int16_t>(count);
    n = p;
}

/// A new drawing-record entry after the last one, for an extra position.
void plExtraEntry(const QString &code, int position)
{
    // MarkedSlot must be the number of the last used entry here. When all 30 are taken, plEntry
    // throws.
    Chain.MarkedSlot += 1;
    MoveStr2Chars(plEntry(Chain.MarkedSlot).TypeCode, code);
    plSetEntryPosition(Chain.MarkedSlot, plTwoDigits(position));
}

// Overwrites ReadStatus. A row that is not found merely drops the extra position, because
// FillPartList clears the status after the last one.
bool plReadStandardPart(double key)
{
    T_STA_Rec.STA_NRN = key;
    PGSTAT_ReadDirect();
    return ReadStatus == 0;
}

double plInlayPrice(const QString &number)
{
    return GetPartPrice(number, 0, false, KFields.K_RDM_KZ[0] == u'S');
}

// Adds one companion for the first position whose number starts with 71, however many such
// positions there are. Its number is derived from that position by replacing three digits:
// 71218300 gives 11018310. Numbers whose fourth and fifth digits are 20 or more get none.
void plCompanionOfSeventyOne(int &n)
{
    int first = 0;
    for (int p = 1; p <= n; ++p)
        if (plDigits(PartList.KB_BTL_8[p]).startsWith(QLatin1String("71"))) {
            first = p;
            break;
        }
    if (first == 0)
        return;
    QString number = plDigits(PartList.KB_BTL_8[first]);
    if (number.mid(3, 2) >= QLatin1String("20"))
        return;
    number[0] = QLatin1Char('1');
    number[2] = QLatin1Char('0');
    number[6] = QLatin1Char('1');
    if (!plReadStandardPart(number.toDouble()) || n >= TPartPositions<int>::Count)
        return;
    const TSTA_Row &row = T_STA_Rec;
    // The CN standard takes precedence over the catalogue flag K_KATA_KZ.
    const int material = CnStandard ? row.STA_WST_CN : (KFields.K_KATA_KZ ? row.STA_WST_UNC : row.STA_WST);
    const int count = ConfigurationLetter(5) == u'D' && ConfigurationLetter(7) == u'A' ? 2 : 1;
    plCatalogueItem(n, KFields.K_KERNTECH ? row.STA_PRS_K : row.STA_PRS, material, row.STA_GEW, count);
    // plCatalogueItem has entered the ordinary number; it is replaced here because K_KERNTECH
    // selects a number of its own, as it does the price.
    const QString nr = plChars(KFields.K_KERNTECH ? row.STA_L_NR_K : row.STA_L_NR);
    PartList.KB_BTL[n] = nr;
    PartList.KB_BTL_ZUS[n] = nr;
    // The suffix goes into the order text alone, so KB_BTL keeps the plain catalogue number. The
    // request and both flags of the row must be set.
    if (KFields.K_HD_KZ && row.STA_HD_SET && row.STA_HD_POSSIBLE) {
        PartList.KB_BTL_ZUS[n] += QStringLiteral("-HD");
        PartList.KB_HD_KZ[n] = true;
    }
    plExtraEntry(QStringLiteral("81001100"), n);
}

void plPreassemblyItem(int &n)
{
    // A list with fewer than three positions gets no preassembly item, and the flag is cleared so
    // that the record does not claim one.
    if (!KFields.K_VORKOS_KZ || PartList.KB_BTL_8[3] == 0) {
        KFields.K_VORKOS_KZ = false;
        return;
    }
    if (ConfigurationLetter(4) == u'R' && ConfigurationLetter(6) == u'L' && ConfigurationLetter(7) == u'X') {
        // The place where the clamp is expected when the list is complete: with K_PTFE_KZ set it
        // is 3 without a clamp part and 5 with one. If that place is empty, the item is withdrawn.
        const int clampPosition = KFields.K_RSRL_OHNE ? (KFields.K_PTFE_KZ ? 3 : 2) : (KFields.K_PTFE_KZ ? 5 : 3);
        if (ConfigurationLetter(8) == u'S' || PartList.KB_BTL_8[clampPosition] == 0) {
            KFields.K_VORKOS_KZ = false;
            return;
        }
    }
    const bool dynamicItem = ConfigurationLetter(4) == u'Y' || ConfigurationLetter(1) == u'G';
    QString number = dynamicItem ? QStringLiteral("97322000") : QStringLiteral("97222000");
    const bool large = dynamicItem ? KFields.K_LG_MAX > 5 : KFields.K_LG_MAX > 15;
    // The sixth digit carries the size: a dynamic support with K_LG_MAX 6 gives 97322200, any
    // other with K_LG_MAX 15 still gives 97222100.
    number[5] = large ? QLatin1Char('2') : QLatin1Char('1');
    if (!plReadStandardPart(number.toDouble()) || n >= TPartPositions<int>::Count)
        return;
    plCatalogueItem(n, T_STA_Rec.STA_PRS, 0, 0.0, 1);
}

void plCoatingItem(int &n)
{
    if (!KFields.K_ANSTR_KZ || KFields.K_RSRL_OHNE) {
        KFields.K_ANSTR_KZ = false;
        return;
    }
    const bool dynamicPart = plDigits(KFields.K_RSL_NRN).startsWith(QLatin1Char('3'));
    // The first digit tells which table holds the part: 3 the dynamic parts, anything else the
    // clamps.
    if (dynamicPart) {
        T_DYN_Rec.DYN_NRN = KFields.K_RSL_NRN;
        PGDYNA_ReadDirect();
    } else {
        T_RSL_Rec.RSL_NRN = KFields.K_RSL_NRN;
        PGRSRL_ReadDirect();
    }
    if (ReadStatus != 0)
        return;
    if (!dynamicPart && plChars(T_RSL_Rec.RSL_L_NR) < QLatin1String("410000"))
        return;
    if (!dynamicPart && KFields.K_HD_KZ && T_RSL_Rec.RSL_HD_SET)
        return;
    if (!plReadStandardPart(96310000) || n >= TPartPositions<int>::Count)
        return;
    // The row's price is taken per unit of weight: a weight of 12.5 at a price of 2 gives 25, or
    // 50 with RSL_KOP_KZ set.
    double price = KFields.K_RSL_GEW * T_STA_Rec.STA_PRS;
    if (T_RSL_Rec.RSL_KOP_KZ)
        price *= 2;
    plCatalogueItem(n, price, 0, 0.0, 1);
}

// Derives the number of the blocking item from the hanger's digits. Hanger 25117500 has group 17
// and sixth digit 5, so it counts as large and gives 91918525; hanger 21112300 has group 12 and
// gives 91915300. Calc.PartKey is overwritten even when no item follows.
void plBlockingItem(int &n)
{
    const QString hanger = plDigits(KFields.K_STA_NRN);
    MoveStr2Chars(Calc.PartKey, hanger);
    if (!KFields.K_BLOCKKOS_KZ || !hanger.startsWith(QLatin1Char('2')) || hanger.mid(3, 2) > QLatin1String("19"))
        return;
    QString number = hanger;
    // Copied before the digits are replaced, because the later choices still need the hanger's own
    // group. Text comparison orders the groups correctly since they have two digits each.
    const QString group = hanger.mid(3, 2);
    const bool large = hanger.startsWith(QLatin1String("25")) && hanger.at(5) > QLatin1Char('3') &&
                       group < QLatin1String("19");
    number.replace(6, 2, large ? QStringLiteral("25") : QStringLiteral("00"));
    number.replace(0, 3, QStringLiteral("919"));
    number.replace(3, 2, group < QLatin1String("16") ? QStringLiteral("15")
                         : group < QLatin1String("19") ? QStringLiteral("18")
                                                       : QStringLiteral("19"));
    MoveStr2Chars(Calc.PartKey, number);
    if (!plReadStandardPart(number.toDouble()) || n >= TPartPositions<int>::Count)
        return;
    plCatalogueItem(n, T_STA_Rec.STA_PRS, 0, 0.0, T_ABHG_Rec.A_BER[0] == u'I' ? 2 : 1);
}

/// An extra position of its own number (inlays, shear lug).
void plOwnItem(int &n, int partNumber, const QString &number, const QString &designation, double price, int material,
               double weight, int count, const QString &code)
{
    // Unlike plCatalogueItem it takes every value from the caller and also writes the drawing
    // entry. The caller must make sure that a place is free.
    TPartList &pl = PartList;
    const int p = n + 1;
    pl.KB_BTL_8[p] = partNumber;
    pl.KB_BREITE[p] = 0;
    pl.KB_BREITE_2[p] = 0;
    // The part number column holds the six characters of a catalogue
    // number; the whole number (inlay plates of nine characters, the shear
    // lug's "3L1522-02") is the order text.
    pl.KB_BTL[p] = number.left(6);
    pl.KB_BTL_ZUS[p] = number;
    pl.KB_KBEZ[p] = designation;
    pl.KB_PRS[p] = price;
    pl.KB_WST[p] = static_cast<std::int16_t>(material);
    pl.KB_GEW[p] = weight;
    pl.KB_ANZ[p] = static_cast<std::int16_t>(count);
    pl.KB_POS[p] = static_cast<std::int16_t>(p);
    n = p;
    plExtraEntry(code, p);
}

QString plInlayNumber(TConstCharsRef field)
{
    // The field is trimmed first, otherwise the 'S' would land behind the padding. The same letter
    // in K_RDM_KZ steers the price lookup in plInlayPrice.
    QString number = plRightTrimmed(plChars(field));
    if (KFields.K_RDM_KZ[0] == u'S')
        number += QLatin1Char('S');
    return number;
}

/// The note of a clamp supplement that is not in the parts list; it joins
/// a note the design left before (a height note, say) on a line of its own.
void plSupplementNote(int clampInlay, const QString &clamp)
{
    const QString supplement = clampInlay == 1 ? QStringLiteral("Stainless steel Inlay plates")
                                               : QStringLiteral("Anti-corrosion separating tape");
    const QString text = CalcMessageText(calcmsg::SupplementNotListed)
                             .replace(QLatin1String("%1"), clamp.isEmpty() ? QStringLiteral("of this support") : clamp)
                             .replace(QLatin1String("%2"), supplement);
    // An existing message keeps its number and only grows by a line, so the note cannot hide it.
    if (CalcMessage.NR == 0)
        SetTxtFmt(static_cast<std::int16_t>(calcmsg::SupplementNotListed.Identifier), text, CalcMessage);
    else
        CalcMessage.Msg += QStringLiteral("\r") + text;
}

/// The product supplement the user chose for the clamp (1 the stainless
/// steel inlay plates, 2 the anti-corrosion separating tape) as a position
/// of its own. A supplement that cannot be listed (no clamp, a clamp whose
/// row names none, the tape under the design for increased requirements, a
/// full list) is not dropped silently: the design leaves a note that names
/// it, which the drawing window shows.
void plClampSupplement(int &n)
{
    const int clampInlay = KFields.K_INLAYTAMBERIN;
    if (clampInlay != 1 && clampInlay != 2)
        return;
    // The row of the clamp the design holds (the selection may have read
    // other rows after it).
    const QString clamp = plDigits(KFields.K_RSL_NRN);
    // Only a positive number starting with 4 counts as a clamp; otherwise T_RSL_Rec is not
    // consulted and the note speaks of "this support".
    const bool clampRow = !KFields.K_RSRL_OHNE && KFields.K_RSL_NRN > 0 && clamp.startsWith(QLatin1Char('4'));
    if (clampRow && T_RSL_Rec.RSL_NRN != KFields.K_RSL_NRN) {
        // The status is put back because a clamp row that is not found leads to a note and not to
        // a failed calculation.
        const std::int16_t status = ReadStatus;
        T_RSL_Rec.RSL_NRN = KFields.K_RSL_NRN;
        PGRSRL_ReadDirect();
        const bool found = ReadStatus == 0;
        ReadStatus = status;
        if (!found) {
            plSupplementNote(clampInlay, clamp);
            return;
        }
    }
    const bool room = n < TPartPositions<int>::Count;
    if (clampInlay == 1) {
        const auto &field = KFields.K_KERNTECH ? T_RSL_Rec.RSL_IP_K : T_RSL_Rec.RSL_IP_NR;
        if (!clampRow || !room || plChars(field).trimmed().isEmpty()) {
            plSupplementNote(clampInlay, clampRow ? plChars(T_RSL_Rec.RSL_L_NR).trimmed() : QString());
            return;
        }
        const QString number = plInlayNumber(field);
        plOwnItem(n, 81004002, number, QStringLiteral("370"), plInlayPrice(number), 91, T_RSL_Rec.RSL_IP_GEW,
                  T_RSL_Rec.RSL_IP_ANZ, QStringLiteral("81004002"));
        return;
    }
    // The tape is refused under K_KERNTECH, whereas the inlay plates above switch to a number of
    // their own.
    if (!clampRow || !room || KFields.K_KERNTECH || plChars(T_RSL_Rec.TMBRX_NR).trimmed().isEmpty()) {
        plSupplementNote(clampInlay, clampRow ? plChars(T_RSL_Rec.RSL_L_NR).trimmed() : QString());
        return;
    }
    const QString number = plChars(T_RSL_Rec.TMBRX_NR);
    plOwnItem(n, 81004001, number, QStringLiteral("420"), plInlayPrice(number), 99, 0.0, 1,
              QStringLiteral("81004001"));
    // plOwnItem has raised n, so these columns belong to the new position. A length of 500 mm
    // gives "(500)" here and "(19.69)" in inches.
    PartList.KB_ZUS[n] = QLatin1Char('(') + IntText(T_RSL_Rec.TMBRX_L) + QLatin1Char(')');
    // Inches to hundredths (halves to even): a length that is no whole
    // number of inches would otherwise give fifteen digits, more than
    // the stored column holds.
    PartList.KB_ZUS_I[n] =
        QLatin1Char('(') + GenText(std::nearbyint(T_RSL_Rec.TMBRX_L / 25.4 * 100.0) / 100.0) + QLatin1Char(')');
}

void plInlays(int &n)
{
    // 1 asks for the shear lug, 2 for its inlay and 3 for both, the inlay being listed first. Room
    // is tested again for each, since the inlay may take the last place. T_DYN_Rec must still hold
    // the row of the dynamic part.
    const int shear = KFields.K_INLAYSHEARLOG;
    if ((shear == 2 || shear == 3) && n < TPartPositions<int>::Count) {
        const auto &field = KFields.K_KERNTECH ? T_DYN_Rec.DYN_IP_K : T_DYN_Rec.DYN_IP_NR;
        if (!plChars(field).trimmed().isEmpty()) {
            const QString number = plInlayNumber(field);
            plOwnItem(n, 81003001, number, QStringLiteral("370"), plInlayPrice(number), 91, T_DYN_Rec.DYN_IP_GEW, 1,
                      QStringLiteral("81003001"));
        }
    }
    if ((shear == 1 || shear == 3) && n < TPartPositions<int>::Count) {
        const QString nr = plChars(T_DYN_Rec.DYN_L_NR);
        const QString nrK = plChars(T_DYN_Rec.DYN_L_NR_K);
        const int material = KFields.K_SHEAR_LUG_MATERIAL;
        // The range keeps the last character of the number a single digit, 0 to 9.
        if (material < 1 || material > 10)
            throw ECalcRangeError("Range check error: shear lug material " + std::to_string(material) +
                                  " is outside 1..10");
        // Built from the third to sixth characters of the catalogue number: 381522 with material 3
        // gives "3L1522-02" and material code 102. The number must therefore have at least six
        // characters.
        QString number = QStringLiteral("3L0000-00");
        number[2] = nr.at(2);
        number[3] = nr.at(3);
        number[4] = (KFields.K_KERNTECH ? nrK : nr).at(4);
        number[5] = nr.at(5);
        number[8] = QLatin1Char(static_cast<char>('0' + material - 1));
        plOwnItem(n, 81003002, number, QStringLiteral("369"), plInlayPrice(number), 99 + material, 0.0, 1,
                  QStringLiteral("81003002"));
    }
    plClampSupplement(n);
}

void plCopyRodTable()
{
    // Maps the numbered record fields to rows and columns, so that column v of rod k can be copied
    // in a loop. The five rows are copied whether or not a rod was recorded for them.
    std::int16_t *fields[5][5] = {
        {&KFields.K_TAB_STL_1, &KFields.K_TAB_ANZ_1, &KFields.K_TAB_SAZ_1, &KFields.K_TAB_LGR_1, &KFields.K_TAB_STG_1},
        {&KFields.K_TAB_STL_2, &KFields.K_TAB_ANZ_2, &KFields.K_TAB_SAZ_2, &KFields.K_TAB_LGR_2, &KFields.K_TAB_STG_2},
        {&KFields.K_TAB_STL_3, &KFields.K_TAB_ANZ_3, &KFields.K_TAB_SAZ_3, &KFields.K_TAB_LGR_3, &KFields.K_TAB_STG_3},
        {&KFields.K_TAB_STL_4, &KFields.K_TAB_ANZ_4, &KFields.K_TAB_SAZ_4, &KFields.K_TAB_LGR_4, &KFields.K_TAB_STG_4},
        {&KFields.K_TAB_STL_5, &KFields.K_TAB_ANZ_5, &KFields.K_TAB_SAZ_5, &KFields.K_TAB_LGR_5, &KFields.K_TAB_STG_5}};
    for (int k = 1; k <= 5; ++k)
        for (int v = 1; v <= 5; ++v)
            *fields[k - 1][v - 1] = Calc.SectionRecord[k][v];
}

// Turns the walk's status into a message: 4 means that no place was left, 7 has its own text, and
// others such as 5 count as a data error. Afterwards ReadStatus is 1, so the cause survives only
// in CalcMessage.
void plFail()
{
    switch (ReadStatus) {
    case 4:
        SetCalcMessage(calcmsg::PartsTableOverflow);
        break;
    case 7:
        SetCalcMessage(calcmsg::ComponentsExceedInput);
        break;
    default:
        SetCalcMessage(calcmsg::PartsDataError);
        break;
    }
    ReadStatus = 1;
}

} // namespace

// Builds the list in a fixed order: the walk lists the parts and sets most rods aside, the rods
// follow, then drawing entries are corrected, and extra positions are appended. The appending
// steps count on a list without gaps and on the last used entry, so they must come after the rods.
// Failure of the walk ends the routine with a message before any of this.
void FillPartList()
{
    Chain.RodRestLengthMode = false;
    Chain.RodRestLengthIndex = 0;
    if (!plWalk()) {
        plFail();
        return;
    }
    TPartList &pl = PartList;

    // 1. The rods recorded, after all other parts.
    int p = Chain.PositionCount < 1 ? 1 : Chain.PositionCount;
    for (int k = 1; k <= Chain.MarkedSlot; ++k) {
        // The search for a place goes on from the last one and does not return to 1. Rods are
        // entered without looking for an equal number to merge with.
        while (p <= TPartPositions<int>::Count && pl.KB_BTL_8[p] != 0)
            ++p;
        if (p > TPartPositions<int>::Count)
            break;
        Chain.PositionCount = p;
        plSelectSlot(Calc.SectionRecord[k].Stl());
        // Restores the flag as it stood when the walk met this rod, before AddPartPosition runs.
        Chain.PairedQuantityFlag = Calc.SectionRecord[k].Anz();
        AddPartPosition();
    }

    // 2. A dynamic support with a strut on a bracket: the two lengths are one.
    const QChar l4 = ConfigurationLetter(4);
    if ((l4 == QLatin1Char('Y') || l4 == QLatin1Char('F') || l4 == QLatin1Char('G')) && KFields.K_DYN_RSBK_KZ) {
        for (int k = 1; k <= 30; ++k) {
            const QString code = plEntryCode(k);
            if (code.startsWith(QLatin1String("35")) && code.at(2) != QLatin1Char('0') && code.at(2) != QLatin1Char('2')) {
                // The length is added to the next entry before this one is cleared: 300 here and
                // 150 there become 0 and 450. Position "00" takes the entry out of the numbering.
                plSetEntryNumber(k + 1, plEntryNumber(k + 1) + plEntryNumber(k));
                plSetEntryPosition(k, QStringLiteral("00"));
                plSetEntryNumber(k, 0);
                // One piece fewer is needed after the merge; it is taken from the first position
                // whose number has 5 as its second character.
                for (int q = 1; q <= TPartPositions<int>::Count; ++q)
                    if (pl.KB_BTL[q].mid(1, 1) == QLatin1String("5")) {
                        pl.KB_ANZ[q] = NarrowSmallInt(pl.KB_ANZ[q] - 1, "KB_ANZ");
                        break;
                    }
                break;
            }
        }
    }
    // 3. Tension and compression.
    if (KFields.K_ZUG_DRUCK_KZ) {
        for (int k = 1; k <= 30; ++k)
            if (plEntryCode(k).startsWith(QLatin1String("27"))) {
                // The first entry starting with 27 takes over the rest length, and the entry after
                // it is emptied so that its length is not counted as well.
                plSetEntryNumber(k, KFields.K_RESTLAENGE_1);
                plSetEntryPosition(k + 1, QStringLiteral("00"));
                plSetEntryNumber(k + 1, 0);
                break;
            }
    }
    // 4.
    int n = plFilledPositions();
    // From here on MarkedSlot means the last used drawing entry, so the rods counted in it must
    // have been listed before. An entry of eight zeros marks the end.
    Chain.MarkedSlot = 0;
    while (Chain.MarkedSlot < 30 && plEntryCode(Chain.MarkedSlot + 1) != QLatin1String("00000000"))
        Chain.MarkedSlot += 1;

    // 5. to 12. Extra positions.
    plCompanionOfSeventyOne(n);
    plPreassemblyItem(n);
    plCoatingItem(n);
    plBlockingItem(n);
    plInlays(n);
    // An extra position whose row was not found must not make the calculation fail.
    ReadStatus = 0;

    // 13., 14.
    plCopyRodTable();
    std::int16_t count = 0;
    // Counts up to the first blank or zero number, so positions behind a gap would not be
    // included.
    for (int q = 1; q <= TPartPositions<int>::Count; ++q) {
        const QString nr = pl.KB_BTL[q].trimmed();
        if (nr.isEmpty() || nr == QLatin1String("000000"))
            break;
        ++count;
    }
    pl.Count = count;
}
