/*
 * Turns the part numbers in up to 30 slots of KFields.K_BTL_8 into entries with order number,
 * position, length and turn marks in Z3DParts, with accessories going to Z3DExtras. Place() resets
 * the running state and picks one walk by the configuration letters; a walk steps with NextSlot(),
 * reads the catalogue row for Part into a shared record and lets a slot method append entries.
 * Heights come from the running counters Z and, for a separate left side, LeftZ, so slots must be
 * handled in order. Part, Slot and the catalogue records are shared by all steps, so a step that
 * reads another row has to bring back what later steps use. The chain and beam walks can hand over
 * to the cold walk midway.
 */
#include "export/z3d/Z3dPlacement.h"

#include "calc/uCalcState.h"
#include "calc/uStdPartSelect.h"
#include "common/NumberText.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uOrderNumbers.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "export/CurrentPart.h"
#include "export/z3d/Z3dModelFile.h"

#include <cmath>
#include <stdexcept>

using zapra::T_BTLE_rec;
using zapra::data::ClampOrderNo;
using zapra::data::ColdPartOrderNo;
using zapra::data::DynamicPartOrderNo;
using zapra::data::StandardPartOrderNo;

namespace {

T_BTLE_rec &Entry(int k)
{
    return Z3DParts[k];
}

// The comparison covers the whole text, so a two-digit group does not match a three-digit value
// that begins with it.
bool OneOf(const QString &text, std::initializer_list<const char *> values)
{
    for (const char *v : values)
        if (text == QLatin1String(v))
            return true;
    return false;
}

QString OrderText(const TFixedChars<6> &field)
{
    return QString::fromUtf16(field.data(), static_cast<qsizetype>(field.size()));
}

/// The number field of drawing item `item` (1..30) as an integer.
int ItemNumber(int item)
{
    if (item < 1 || item > 30)
        throw std::out_of_range("Range check error: drawing item " + std::to_string(item) + " is outside 1..30");
    const auto &field = Uebergabe1.Items[item - 1].LengthText;
    // The text ends at the first NUL or at the end of the field, so a completely filled field
    // without a terminator is read correctly too.
    qsizetype length = 0;
    while (length < static_cast<qsizetype>(std::size(field)) && field[length] != u'\0')
        ++length;
    return zapra::StrToInt(QString::fromUtf16(field, length).trimmed());
}

std::int16_t SmallIntOf(std::int64_t value)
{
    return zapra::TSmallInt(value).Value();
}

/// K_RDM truncated, the pipe of the parts that hold it.
double PipeOfSupport()
{
    return std::trunc(KFields.K_RDM);
}

} // namespace

// The flag has one effect in the code below: PlaceDynamic() adds 10 to Z3D_LG of the group 36
// parts.
TZ3dPlacement::TZ3dPlacement(bool ForPelForge) : m_forPelForge(ForPelForge) {}

// ---- slots, entries and rows

QString TZ3dPlacement::SlotPart(int slot) const
{
    // The sign is dropped and the number is padded to eight digits, so that the digit positions
    // tested all over this code stay fixed: -1234567 becomes "01234567".
    const double value = KFields.K_BTL_8[slot];
    return QString::number(static_cast<qint64>(std::llround(std::fabs(value))) % 100000000).rightJustified(8, u'0');
}

// Slot is raised before it is read. A caller that wants the same slot visited again, for instance
// by another walk, therefore lowers Slot by one first. The walk ends at the first zero slot or
// after slot 30.
bool TZ3dPlacement::NextSlot()
{
    ++Slot;
    if (Slot > 30 || KFields.K_BTL_8[Slot] == 0)
        return false;
    Part = SlotPart(Slot);
    // The current part and slot are also published outside the class, and only for slots reached
    // through NextSlot(); code that sets Slot and Part itself leaves these two behind.
    CurrentPartCode = Part;
    CurrentSlot = Slot;
    return true;
}

// Entries are numbered from 1. The fields of the new entry are not cleared here, which lets
// SetZ3DPartFlags() mark a part as turned before it is placed.
int TZ3dPlacement::NewEntry()
{
    const int n = Z3DParts.Count + 1;
    // Indexing first means that a full table fails here with Count still at its old value.
    Z3DParts[n]; // range check
    Z3DParts.Count = n;
    return n;
}

// Rod counts the rods met so far in the walk and selects the matching rest length. It must have
// been raised before this call, because 0 is out of range just as 6 is.
int TZ3dPlacement::RestLength() const
{
    switch (Rod) {
    case 1: return KFields.K_RESTLAENGE_1;
    case 2: return KFields.K_RESTLAENGE_2;
    case 3: return KFields.K_RESTLAENGE_3;
    case 4: return KFields.K_RESTLAENGE_4;
    case 5: return KFields.K_RESTLAENGE_5;
    default:
        throw std::out_of_range("Range check error: rod " + std::to_string(Rod) + " is outside 1..5");
    }
}

// This and the three readers below take the key from Part and replace the shared record of their
// table. False means the record must not be used for placing; the walks then skip the slot.
bool TZ3dPlacement::ReadStandard()
{
    T_STA_Rec.STA_NRN = Part.toDouble();
    PGSTAT_ReadDirect();
    return ReadStatus == 0;
}

bool TZ3dPlacement::ReadClamp()
{
    T_RSL_Rec.RSL_NRN = Part.toDouble();
    PGRSRL_ReadDirect();
    return ReadStatus == 0;
}

bool TZ3dPlacement::ReadDynamic()
{
    T_DYN_Rec.DYN_NRN = Part.toDouble();
    PGDYNA_ReadDirect();
    return ReadStatus == 0;
}

bool TZ3dPlacement::ReadCold()
{
    T_CLD_Rec.CLD_NRN = Part.toDouble();
    PGCOOL_ReadDirect();
    return ReadStatus == 0;
}

void TZ3dPlacement::Turn(int entry)
{
    Entry(entry).Z3D_DREH90 = 1;
}

// ---- shared steps

void TZ3dPlacement::FindAccessoryPart(int SizeCode)
{
    // The search works on the shared part key, so the key is put back afterwards. A size code of
    // 12 gives the key 63012000; only the last two digits of the code count.
    const auto saved = Calc.PartKey;
    SetPartKey(63000000.0 + SizeCode % 100 * 1000.0);
    FindStandardPart();
    Calc.PartKey = saved;
}

// Places accessories for an entry whose Z3D_Z and Z3D_E are already final, as both positions are
// derived from them. T_STA_Rec must hold the row of the part, and Part must still carry its size
// digits.
void TZ3dPlacement::AddAccessoryEntries(int entry)
{
    if (T_STA_Rec.STA_ADM <= 0)
        return;
    // The accessory search overwrites T_STA_Rec, so the fields that callers go on using are saved
    // here and written back at the end.
    const std::int16_t a = T_STA_Rec.STA_ADM;
    const auto orderNo = T_STA_Rec.STA_L_NR;
    const auto orderNoIncreased = T_STA_Rec.STA_L_NR_K;
    const std::int16_t xm = T_STA_Rec.STA_X;
    const std::int16_t e = T_STA_Rec.STA_E;

    // Characters 4 and 5 of Part are the size code.
    FindAccessoryPart(zapra::StrToInt(Part.mid(3, 2)));
    const int halfAccessory = T_STA_Rec.STA_X / 2;
    const T_BTLE_rec &part = Entry(entry);
    const auto add = [&](double z) {
        const int c = Z3DExtras.Count + 1;
        T_BTLE_rec &extra = Z3DExtras[c];
        Z3DExtras.Count = c;
        extra.Z3D_BTL = StandardPartOrderNo();
        extra.Z3D_X = part.Z3D_X;
        extra.Z3D_Y = part.Z3D_Y;
        extra.Z3D_Z = z;
    };
    // With the part at 1000, its STA_X 40 and an accessory STA_X of 20, the accessory lies at 1000
    // - 40 + 10 = 970.
    add(part.Z3D_Z - xm + halfAccessory);
    // Only a count of exactly 2 adds the one at the far end. For the same part with a length of
    // 500 it lies at 1000 + 500 + 40 - 10 = 1530.
    if (a == 2)
        add(part.Z3D_Z + part.Z3D_E + xm - halfAccessory);

    // TSideSlot() depends on this: it places the right-hand part from the same row after the left
    // one has received its accessories. Only these five fields come back; the others still belong
    // to the accessory row.
    T_STA_Rec.STA_ADM = a;
    T_STA_Rec.STA_L_NR = orderNo;
    T_STA_Rec.STA_L_NR_K = orderNoIncreased;
    T_STA_Rec.STA_X = xm;
    T_STA_Rec.STA_E = e;
}

// Lends the coupling's accessory count to the rod's row for one call. The distances STA_X and the
// size code used are therefore those of the rod, and the rod's own count is put back for the next
// piece.
void TZ3dPlacement::AddCouplingAccessories(int entry)
{
    const std::int16_t own = T_STA_Rec.STA_ADM;
    T_STA_Rec.STA_ADM = CouplingAccessories;
    AddAccessoryEntries(entry);
    T_STA_Rec.STA_ADM = own;
}

// Sets the tilt and turn marks by the group digits of Part, so Part must still describe entry n.
// Some rules reach back to the entry before or ahead to entries that are not placed yet.
void TZ3dPlacement::SetZ3DPartFlags(int n)
{
    const QString g2 = G2();
    const QString g3 = G3();
    const QChar l5 = ConfigurationLetter(5);
    const QChar l7 = ConfigurationLetter(7);
    // The turned part is the one that follows. With the letter D the parts come in left and right
    // pairs, so the next part on the same side is two entries on; otherwise it is the next entry.
    if (g2 == QLatin1String("78") || (g2 == QLatin1String("76") && g3 != QLatin1String("769")))
        Turn(l5 == u'D' ? n + 2 : n + 1);
    if (OneOf(g3, {"611", "615", "614", "616", "601", "603", "605", "731", "741", "751", "794", "112"}))
        Entry(n).Z3D_KIPP = 1;
    if (g3 == QLatin1String("603"))
        Turn(n);
    if (OneOf(g3, {"601", "611", "731", "751"}) && KFields.K_DREHUNG_S && KFields.K_RSRL_OHNE)
        Turn(n);
    // These groups take the part before them along, so entry n - 1 must exist and be that
    // neighbour.
    if (KFields.K_DREHUNG_S && OneOf(g2, {"41", "42", "43", "77"})) {
        Turn(n);
        Turn(n - 1);
    }
    // Applies only to the first entry of the support and marks the start of the table in advance:
    // two entries, or four when the parts come in pairs.
    if (KFields.K_DREHUNG_AS && n == 1 && OneOf(g2, {"73", "75"})) {
        Turn(1);
        Turn(2);
        if (l5 == u'D') {
            Turn(3);
            Turn(4);
        }
    }
    if (KFields.K_DREHUNG_KH) {
        if (g2 == QLatin1String("11"))
            Turn(n);
        if (g3 == QLatin1String("111"))
            Turn(n - 1);
        if (g3 == QLatin1String("112")) {
            Turn(n + 1);
            if (l5 == u'D' && l7 == u'A')
                Turn(n + 2);
        }
    }
}

void TZ3dPlacement::PlaceRodPieceWithCoupling(TRodPieceVariant Variant)
{
    // The replacements are 12, 10 and 8 feet in whole millimetres, for example 3657 for 3657.6.
    // The new length stays in the row, and as none of the new values matches a test, repeated
    // calls for the same rod do not convert it twice.
    if ((G3() == QLatin1String("660") || G3() == QLatin1String("670")) && KFields.K_KATA_KZ) {
        // The imperial catalogue's pieces are whole feet long.
        if (T_STA_Rec.STA_E == 3000)
            T_STA_Rec.STA_E = 3657;
        else if (T_STA_Rec.STA_E == 2500)
            T_STA_Rec.STA_E = 3048;
        else if (T_STA_Rec.STA_E == 2000)
            T_STA_Rec.STA_E = 2438;
    }
    const auto piece = [&](int y, int height) {
        const int k = NewEntry();
        T_BTLE_rec &e = Entry(k);
        e.Z3D_BTL = StandardPartOrderNo();
        e.Z3D_Y = y;
        e.Z3D_Z = height;
        e.Z3D_E = T_STA_Rec.STA_E;
        AddAccessoryEntries(k);
    };
    // A coupling has no length of its own in the drawing: it sits at the joint and leaves the
    // height unchanged, so the next piece starts at the same height.
    const auto coupling = [&](int y, int height) {
        const int k = NewEntry();
        T_BTLE_rec &e = Entry(k);
        e.Z3D_BTL = CouplingOrderNo;
        e.Z3D_Y = y;
        e.Z3D_Z = height;
        e.Z3D_E = 0;
        AddCouplingAccessories(k);
    };
    const int length = T_STA_Rec.STA_E;
    switch (Variant) {
    case TRodPieceVariant::Chain:
        piece(Y, Z);
        Z += length;
        coupling(Y, Z);
        break;
    case TRodPieceVariant::Centre:
    case TRodPieceVariant::CentreD:
        piece(0, Z);
        Z += length;
        coupling(0, Z);
        break;
    // The left side of a two-sided support runs on its own counter, since both sides may start at
    // different heights and hold rods of different length.
    case TRodPieceVariant::Left:
        piece(Y, LeftZ);
        LeftZ += length;
        coupling(Y, LeftZ);
        break;
    case TRodPieceVariant::Right:
        piece(m_half, Z);
        Z += length;
        coupling(m_half, Z);
        break;
    // Both sides share Z here, so both pieces are placed before it is raised once.
    case TRodPieceVariant::Pair:
        piece(Y, Z);
        piece(m_half, Z);
        Z += length;
        coupling(Y, Z);
        coupling(m_half, Z);
        break;
    }
}

/// A rod at the current slot, its coupling and rest piece. The rod's row is
/// in T_STA_Rec. Returns the last slot the rod used.
bool TZ3dPlacement::Rods(TRodPieceVariant Variant, int *restEntry)
{
    // Raised once per rod, not per piece, as it selects the rest length that belongs to this rod.
    ++Rod;
    const int rodSlot = Slot;
    const QString rodPart = Part;
    const int rest = RestLength();
    const QString next = SlotPart(rodSlot + 1);

    const auto restPiece = [&](const QString &order) {
        const auto place = [&](int y, int &height, bool advance) {
            const int k = NewEntry();
            T_BTLE_rec &e = Entry(k);
            e.Z3D_BTL = order;
            e.Z3D_Y = y;
            e.Z3D_Z = height;
            e.Z3D_E = rest;
            if (advance)
                height += rest;
            AddAccessoryEntries(k);
            // The caller may pass null. For a pair the index handed back is that of the right-hand
            // piece, which is placed last.
            if (restEntry)
                *restEntry = k;
        };
        switch (Variant) {
        case TRodPieceVariant::Chain: place(Y, Z, true); break;
        case TRodPieceVariant::Centre:
        case TRodPieceVariant::CentreD: place(0, Z, true); break;
        case TRodPieceVariant::Left: place(Y, LeftZ, true); break;
        case TRodPieceVariant::Right: place(m_half, Z, true); break;
        case TRodPieceVariant::Pair:
            // Neither call raises the height, otherwise the right piece would start above the left
            // one.
            place(Y, Z, false);
            place(m_half, Z, false);
            Z += rest;
            break;
        }
    };

    // Without a coupling of group 64 in the next slot the rod is a single piece of the rest
    // length. Slot stays on the rod, so the walk visits the following part in the normal way.
    if (next.left(2) != QLatin1String("64")) {
        // Taken while T_STA_Rec still holds the rod's row, before the accessory search can replace
        // it.
        const QString order = StandardPartOrderNo();
        // The accessories of the rest piece are looked up by the part that
        // follows the rod.
        Part = next;
        restPiece(order);
        Part = rodPart;
        return true;
    }
    Part = next;
    if (!ReadStandard()) {
        Part = rodPart;
        return false; // the walk goes on with the coupling's slot
    }
    // Kept in members because the rod's row is read back into the same record just below, and each
    // piece needs the data of both parts.
    CouplingOrderNo = StandardPartOrderNo();
    CouplingAccessories = T_STA_Rec.STA_ADM;
    Part = rodPart;
    ReadStandard();
    // K_ANZ gives the number of full pieces, and zero places none. Two pieces of 3000 with a rest
    // of 700, starting at 0, give pieces at 0 and 3000, couplings at 3000 and 6000, the rest piece
    // at 6000 and a final height of 6700.
    const int pieces = KFields.K_ANZ[rodSlot];
    for (int k = 0; k < pieces; ++k)
        PlaceRodPieceWithCoupling(Variant);
    // The rest piece has its own slot two places after the rod. Slot is moved onto it so that
    // NextSlot() continues behind all three slots, even if the row of the rest piece cannot be
    // read.
    Slot = rodSlot + 2;
    Part = SlotPart(Slot);
    if (ReadStandard())
        restPiece(StandardPartOrderNo());
    return true;
}

// Derives Z3D_LG of the entry from the order number of the part in the slot before. Part stays on
// the current slot, so the closing ReadStandard() can restore the row the caller works with.
void TZ3dPlacement::TopConnection(int entry)
{
    const QString previous = SlotPart(Slot - 1);
    T_STA_Rec.STA_NRN = previous.toDouble();
    PGSTAT_ReadDirect();
    const QString order = StandardPartOrderNo();
    // Both operands have two digits, so comparing them as text gives the numeric order. If the
    // order number has "24" as its third and fourth characters, size digits "20" yield 24 and "19"
    // yield 2.
    Entry(entry).Z3D_LG = previous.mid(3, 2) > QLatin1String("19") ? zapra::StrToInt(order.mid(2, 2))
                                                                    : zapra::StrToInt(order.mid(2, 1));
    ReadStandard();
}

// Places a 114 part by the length difference to the matching 110 part. Lengths of 150 and 100 put
// the entry at 50, and Z is then set to 150 whatever it was before. If there is no 110 row, its
// length counts as 0.
void TZ3dPlacement::Group114(int entry)
{
    const int e114 = T_STA_Rec.STA_E;
    SetP(3, u'0');
    const int e110 = ReadStandard() ? T_STA_Rec.STA_E : 0;
    T_BTLE_rec &e = Entry(entry);
    e.Z3D_Z = e114 - e110;
    // Part and row must be those of the 114 again before the order number is formed, and the
    // callers test the group digits afterwards.
    SetP(3, u'4');
    ReadStandard();
    e.Z3D_BTL = StandardPartOrderNo();
    e.Z3D_E = e114;
    Z = e114;
}

// Adds the 110 part that goes with a 71 part just placed. T_STA_Rec must still hold the row of the
// 71, because the starting height is computed from it.
void TZ3dPlacement::Group71(int entry, int entryY)
{
    Q_UNUSED(entry);
    // From a height of 500 with STA_E 120, STA_BREITE_M 80 and STA_X 30, the added part starts at
    // 500 - 120 - 80 + 30 = 330.
    Z = Z - T_STA_Rec.STA_E - T_STA_Rec.STA_BREITE_M + T_STA_Rec.STA_X;
    // Kept for ChainSlot(), which subtracts it while the running height is negative.
    X71 = T_STA_Rec.STA_X;
    SetP(1, u'1');
    SetP(3, u'0');
    SetP(7, u'1');
    if (ReadStandard()) {
        const int k = NewEntry();
        T_BTLE_rec &e = Entry(k);
        e.Z3D_Y = entryY;
        e.Z3D_Z = Z;
        e.Z3D_BTL = StandardPartOrderNo();
        e.Z3D_E = T_STA_Rec.STA_E;
        Z += T_STA_Rec.STA_E;
        if (KFields.K_DREHUNG_KH) {
            Turn(k);
            // The entry before is the 71 part itself, which turns together with the added one.
            Turn(k - 1);
        }
    }
    // The digits are set to fixed values, so the group tests that follow see a 715. If the 110 row
    // was found, T_STA_Rec still holds it.
    SetP(1, u'7');
    SetP(3, u'5');
    SetP(7, u'6');
}

// Adds an entry for the first position in the parts list that carries one of the codes, and
// returns its index. Entries start at 1, so 0 can stand for no match.
int TZ3dPlacement::AddInlay(int entry, const std::int32_t *codes, int codeCount)
{
    for (int pos = 1; pos <= 24; ++pos) {
        bool match = false;
        for (int c = 0; c < codeCount; ++c)
            match = match || PartList.KB_BTL_8[pos] == codes[c];
        if (!match)
            continue;
        const int k = NewEntry();
        const T_BTLE_rec &above = Entry(entry);
        T_BTLE_rec &e = Entry(k);
        e.Z3D_BTL = PartList.KB_BTL_ZUS[pos];
        e.Z3D_KIPP = 0;
        e.Z3D_E = 0;
        e.Z3D_DREH90 = above.Z3D_DREH90;
        e.Z3D_X = above.Z3D_X;
        e.Z3D_Y = above.Z3D_Y;
        // The inlay starts where the part ends and has no length; it does not move the running
        // height.
        e.Z3D_Z = above.Z3D_Z + above.Z3D_E;
        return k;
    }
    return 0;
}

// Turns one clamp into two at equal distances on either side of the centre line. The original
// moves to the positive side and a copy goes to the negative side, along Y when K_DREHUNG_S is set
// and along X otherwise. A width of 125 gives an offset of 62.
void TZ3dPlacement::ClampSplit(int entry, int inlay)
{
    // The width is that of the standard part read last: the clamp itself
    // comes from the clamp table.
    const int offset = T_STA_Rec.STA_BREITE / 2;
    const auto put = [&](int k, int sign) {
        if (KFields.K_DREHUNG_S)
            Entry(k).Z3D_Y = sign * offset;
        else
            Entry(k).Z3D_X = sign * offset;
    };
    const auto copyOf = [&](int source) {
        const int k = NewEntry();
        const T_BTLE_rec &s = Entry(source);
        T_BTLE_rec &e = Entry(k);
        e.Z3D_Z = s.Z3D_Z;
        e.Z3D_BTL = s.Z3D_BTL;
        e.Z3D_E = s.Z3D_E;
        e.Z3D_ROHR = s.Z3D_ROHR;
        put(k, -1);
    };
    put(entry, 1);
    if (inlay != 0)
        put(inlay, 1);
    // Copies are appended after the originals, so after a split the last entry of the table is a
    // copy; callers that go on with Z3DParts.Count work on that one.
    copyOf(entry);
    if (inlay != 0)
        copyOf(inlay);
}

/// The clamp rule of the chain (entry n made with Y and Z).
void TZ3dPlacement::Clamp(int n)
{
    T_BTLE_rec &e = Entry(n);
    e.Z3D_BTL = ClampOrderNo();
    e.Z3D_E = SmallIntOf(T_RSL_Rec.RSL_E);
    e.Z3D_ROHR = PipeOfSupport();
    Z += T_RSL_Rec.RSL_E;
    // Group 49 gets a suffix chosen by a single character from 1 to 4: "2" appends "G2P". An
    // empty, longer or different text leaves the order number as it is.
    if (G2() == QLatin1String("49")) {
        const QString kind = KFields.K_T49G_KZ.trimmed();
        static const char *const suffixes[] = {"G2A", "G2P", "G3", "G4"};
        const int k = kind.size() == 1 ? kind.at(0).unicode() - u'1' : -1;
        if (k >= 0 && k < 4)
            e.Z3D_BTL += QLatin1String(suffixes[k]);
        if (Part.mid(2, 2) != QLatin1String("00")) {
            // Remembered for the "00" part of the group, which takes its width from here and so
            // has to come later in the slots.
            m_width49 = T_RSL_Rec.RSL_B;
            if (KFields.K_PTFE_KZ) {
                // Height and length shrink by the same amount, so Z still marks the end of this
                // entry.
                Z -= 2;
                e.Z3D_E = e.Z3D_E - 2;
            }
        } else {
            e.Z3D_BRT = m_width49;
            // Moving back by the length of the entry before puts this part alongside it instead of
            // behind it.
            if (n >= 2)
                e.Z3D_Z = e.Z3D_Z - Entry(n - 1).Z3D_E;
        }
    }
    int inlay = 0;
    if (KFields.K_INLAYTAMBERIN > 0) {
        static const std::int32_t codes[] = {81004001, 81004002};
        inlay = AddInlay(n, codes, 2);
    }
    // ClampBase is set when a group 77 part is met and stays set until the next Place(), so it
    // affects all clamps after that part.
    if (ClampBase)
        ClampSplit(n, inlay);
}

// ---- families

void TZ3dPlacement::Place()
{
    // The entry tables are not emptied here; only PlaceCold(true) does that. New entries are
    // appended behind the current Count.
    Slot = 0;
    Y = Z = LeftZ = Rod = 0;
    ClampBase = false;
    X71 = 0;
    m_half = Z3DGlobalInfo.WidthEG / 2;
    const QChar l1 = ConfigurationLetter(1);
    const QChar l4 = ConfigurationLetter(4);
    const QChar l5 = ConfigurationLetter(5);
    // The order decides when several letters apply: C in position 1 wins over everything, and a
    // letter 4 of Y, F, G or R wins over T or D in position 5. If nothing matches, no entry is
    // made.
    if (l1 == u'C')
        PlaceCold(true);
    else if (l4 == u'Y' || l4 == u'F' || l4 == u'G')
        PlaceDynamic();
    else if (l4 == u'R' || l5 == u'E')
        PlaceChain();
    else if (l5 == u'T')
        PlaceCentreBeam();
    else if (l5 == u'D')
        PlaceTwoSided();
}

// With true, all entries and counters are discarded and the walk begins at slot 1. With false, it
// carries on from the present slot, height and entries, which is how the other walks hand over.
void TZ3dPlacement::PlaceCold(bool fromStart)
{
    if (fromStart) {
        for (T_BTLE_rec &e : Z3DParts.Entries)
            e = FreeZ3DEntry();
        for (T_BTLE_rec &e : Z3DExtras.Entries)
            e = FreeZ3DEntry();
        Z3DParts.Count = 0;
        Z3DExtras.Count = 0;
        Slot = 0;
        Y = Z = Rod = 0;
    }
    m_family = TFamily::Cold;
    while (NextSlot()) {
        if (!ReadCold())
            continue;
        ColdSlot();
    }
}

// Of the groups handled here only 54 raises Z. The parts after it start at the top of its
// K_HOEHE_GES, while the others leave the height alone.
void TZ3dPlacement::ColdSlot()
{
    const int n = NewEntry();
    T_BTLE_rec &e = Entry(n);
    e.Z3D_Y = Y;
    e.Z3D_Z = Z;
    e.Z3D_BTL = ColdPartOrderNo();
    const QString g2 = G2();
    if (g2 == QLatin1String("53")) {
        e.Z3D_E = static_cast<long long>(std::trunc(KFields.K_HM_D_1));
    } else if (g2 == QLatin1String("54")) {
        e.Z3D_ROHR = PipeOfSupport();
        e.Z3D_E = KFields.K_HOEHE_GES;
        Z += KFields.K_HOEHE_GES;
    } else if (g2 == QLatin1String("56")) {
        e.Z3D_ROHR = PipeOfSupport();
        e.Z3D_E = T_CLD_Rec.CLD_D_MIN;
    } else if (g2 == QLatin1String("57")) {
        e.Z3D_ROHR = PipeOfSupport();
        // Although the value is not used, the call still stops with a range error when the entry
        // number lies beyond 30.
        ItemNumber(n); // read first, then replaced
        // A zero diameter becomes infinity, so it fails the check below and ends in the same
        // readable error. The negated comparison catches NaN as well.
        const double ratio = KFields.K_RDM == 0 ? INFINITY : 2.0 * T_CLD_Rec.CLD_A / KFields.K_RDM;
        if (!(std::fabs(ratio) <= 1.0))
            throw std::domain_error(
                QStringLiteral("Invalid floating point operation: the cold part %1 needs 2 x CLD_A (%2) within the "
                               "pipe diameter K_RDM (%3)")
                    .arg(Part, zapra::GeneralFloatText(2.0 * T_CLD_Rec.CLD_A), zapra::GeneralFloatText(KFields.K_RDM))
                    .toStdString());
        // This is the distance from the pipe centre to a chord lying CLD_A off the axis, plus
        // CLD_N. Both terms are truncated separately: a K_RDM of 219.1 with CLD_A 60 gives 91 from
        // 91.66, and CLD_N 35.5 gives 35, so the length is 126 and not 127.
        e.Z3D_E = static_cast<long long>(std::trunc(KFields.K_RDM / 2.0 * std::cos(std::asin(ratio)))) +
                  static_cast<long long>(std::trunc(T_CLD_Rec.CLD_N));
    } else if (g2 == QLatin1String("58")) {
        e.Z3D_ROHR = PipeOfSupport();
        e.Z3D_E = -ItemNumber(n);
    }
}

// Walks a support with dynamic parts. Besides the entries it leaves m_remaining and m_k162 for
// ApplyHeightCorrection(), which therefore has to run after it.
void TZ3dPlacement::PlaceDynamic()
{
    m_family = TFamily::Dynamic;
    m_remaining = KFields.K_HOEHE_GES;
    m_extra = 0;
    m_k162 = 0;
    m_e202 = 0;
    while (NextSlot()) {
        const bool dynamic = P(1) == u'3';
        if (!(dynamic ? ReadDynamic() : ReadStandard()))
            continue;
        // Subtracted before the 351 and 353 parts can be skipped, so their length counts in the
        // balance even when they get no entry of their own.
        if (dynamic)
            m_remaining -= T_DYN_Rec.DYN_E;
        const QString g2 = G2();
        const QString g3 = G3();
        // The entry does not exist yet; this is the index that NewEntry() will hand out for it
        // further down.
        if (g3 == QLatin1String("162"))
            m_k162 = Z3DParts.Count + 1;
        if (g3 == QLatin1String("351") || g3 == QLatin1String("353")) {
            if (KFields.K_DYN_RSBK_KZ) {
                // The part gets no entry here. Its length is carried in m_extra and added to the
                // ordinary parts that follow, and it stays in force for the rest of the walk.
                m_extra = T_DYN_Rec.DYN_E;
                continue;
            }
            Entry(Slot).Z3D_KIPP = 1;
        }
        if (OneOf(g3, {"300", "320", "390", "209"})) {
            ++Rod;
            const int rest = RestLength();
            const int n = NewEntry();
            T_BTLE_rec &e = Entry(n);
            e.Z3D_Y = Y;
            e.Z3D_Z = Z;
            if (g3 == QLatin1String("300")) {
                e.Z3D_BTL = DynamicPartOrderNo();
                e.Z3D_E = rest + T_DYN_Rec.DYN_E;
                // Z rises by the rest length only, although the entry is longer by DYN_E, so the
                // next part starts that much before the end of this one.
                Z += rest;
                e.Z3D_UANSCHL = 1;
                if (P(8) > u'1')
                    Entry(n - 1).Z3D_UANSCHL = 0;
            } else if (g3 == QLatin1String("209")) {
                e.Z3D_BTL = StandardPartOrderNo();
                e.Z3D_E = rest + T_STA_Rec.STA_E;
                Z += T_STA_Rec.STA_E + rest;
                // Takes out the length that the preceding 202 part added to the height; without
                // such a part m_e202 is 0.
                Z -= m_e202;
                T_BTLE_rec &previous = Entry(n - 1);
                previous.Z3D_UANSCHL = 0;
                // The rod starts inside the part before it, which is cut to the same length. With
                // that part at 0 and a STA_E of 80, it ends at 80, the rod starts at 80, and its
                // length, set above, is replaced by K_RESTLAENGE_1.
                e.Z3D_Z = previous.Z3D_Z + T_STA_Rec.STA_E;
                previous.Z3D_E = T_STA_Rec.STA_E;
                e.Z3D_E = KFields.K_RESTLAENGE_1;
            } else {
                e.Z3D_BTL = DynamicPartOrderNo();
                e.Z3D_E = rest;
                Z += rest;
            }
            continue;
        }
        const int n = NewEntry();
        T_BTLE_rec &e = Entry(n);
        e.Z3D_Y = Y;
        e.Z3D_Z = Z;
        if (dynamic) {
            e.Z3D_BTL = OrderText(T_DYN_Rec.DYN_L_NR);
            e.Z3D_E = T_DYN_Rec.DYN_E + m_extra;
        } else {
            e.Z3D_BTL = StandardPartOrderNo();
            e.Z3D_E = T_STA_Rec.STA_E + m_extra;
        }
        Z += e.Z3D_E;
        if (g2 == QLatin1String("36")) {
            e.Z3D_ROHR = PipeOfSupport();
            e.Z3D_LG = KFields.K_LG_MAX + (m_forPelForge ? 10 : 0);
            if (KFields.K_INLAYSHEARLOG > 0) {
                // Every shear-lug inlay of the parts list, each below the one before.
                for (int pos = 1; pos <= 24; ++pos) {
                    const std::int32_t code = PartList.KB_BTL_8[pos];
                    if (code != 81003001 && code != 81003002)
                        continue;
                    const int k = NewEntry();
                    // The first inlay refers to the group 36 part and the later ones to the inlay
                    // before. As inlays have no length, they all end up at the top of the group 36
                    // part.
                    const T_BTLE_rec &above = Entry(k - 1);
                    T_BTLE_rec &inlay = Entry(k);
                    inlay.Z3D_BTL = PartList.KB_BTL_ZUS[pos];
                    inlay.Z3D_KIPP = 0;
                    inlay.Z3D_E = 0;
                    inlay.Z3D_DREH90 = above.Z3D_DREH90;
                    inlay.Z3D_X = above.Z3D_X;
                    inlay.Z3D_Y = above.Z3D_Y;
                    inlay.Z3D_Z = above.Z3D_Z + above.Z3D_E;
                }
            }
        }
        // The height already includes STA_E and m_extra from the common step above, so only
        // K_RESTLAENGE_2 is still to be added. m_e202 is kept for a 209 part later on.
        if (g3 == QLatin1String("202")) {
            m_e202 = T_STA_Rec.STA_E;
            e.Z3D_UANSCHL = 1;
            e.Z3D_E = T_STA_Rec.STA_E + m_extra + KFields.K_RESTLAENGE_2;
            Z += KFields.K_RESTLAENGE_2;
        }
    }
}

// Gives the 162 part the height that the dynamic parts leave over and moves the next two entries
// up behind it. With 450 left over and the 162 part at 300, the next entry goes to 750; if that
// one is 250 long, the third goes to 1000.
void TZ3dPlacement::ApplyHeightCorrection()
{
    if (ConfigurationLetter(4) != u'F' || m_k162 == 0)
        return;
    Entry(m_k162).Z3D_E = m_remaining;
    Entry(m_k162 + 1).Z3D_Z = std::trunc(m_remaining + Entry(m_k162).Z3D_Z);
    // A third entry whose height is zero is left untouched.
    if (Entry(m_k162 + 2).Z3D_Z != 0)
        Entry(m_k162 + 2).Z3D_Z = std::trunc(Entry(m_k162 + 1).Z3D_E + Entry(m_k162 + 1).Z3D_Z);
}

void TZ3dPlacement::PlaceChain()
{
    m_family = TFamily::Chain;
    while (NextSlot()) {
        // Group 63 slots are passed over because accessories are looked up under their 63 key
        // while the part that carries them is placed.
        if (G2() == QLatin1String("63"))
            continue;
        if (!(P(1) == u'4' ? ReadClamp() : ReadStandard()))
            continue;
        // The two cold groups differ: a 57 discards what has been placed and starts again at slot
        // 1, while a 58 keeps the entries and the height reached.
        if (G2() == QLatin1String("57")) {
            PlaceCold(true); // the whole support again, as a cold one
            return;
        }
        if (G2() == QLatin1String("58")) {
            Y = 0;
            --Slot; // the cold walk goes on with this slot
            PlaceCold(false);
            return;
        }
        ChainSlot();
    }
}

// Places one slot of the single chain: rods go to Rods(), other parts get an entry, then the
// closing corrections, and finally accessories and flags.
void TZ3dPlacement::ChainSlot()
{
    const QString g3 = G3();
    if (g3 == QLatin1String("660") || g3 == QLatin1String("670")) {
        Rods(TRodPieceVariant::Chain);
        return;
    }
    int n = NewEntry();
    if (g3 == QLatin1String("114")) {
        Group114(n);
    } else {
        {
            T_BTLE_rec &e = Entry(n);
            e.Z3D_Y = Y;
            e.Z3D_Z = Z;
        }
        const QString g2 = G2();
        if (g2 == QLatin1String("77")) {
            TopConnection(n);
            ClampBase = true;
        }
        // These groups are measured from the zero level, not from the height reached so far.
        if (g2 == QLatin1String("72") || g2 == QLatin1String("76"))
            Entry(n).Z3D_Z = 0;
        if (P(1) == u'4') {
            Clamp(n);
        } else {
            T_BTLE_rec &e = Entry(n);
            e.Z3D_BTL = StandardPartOrderNo();
            if (g2 == QLatin1String("78")) {
                e.Z3D_E = T_STA_Rec.STA_E;
                e.Z3D_BRT = T_STA_Rec.STA_BREITE;
                Z += e.Z3D_E;
            } else if (g2 == QLatin1String("76")) {
                // The length comes from the drawing item with the same number as the entry, which
                // must lie in 1..30. The part hangs down from the running height: at 600 with a
                // length of 150 it starts at 450. Z itself rises by the catalogue length.
                e.Z3D_E = ItemNumber(n);
                if (g3 == QLatin1String("769"))
                    e.Z3D_Z = 0;
                else
                    e.Z3D_Z = e.Z3D_Z - e.Z3D_E;
                e.Z3D_BRT = KFields.K_KLM_HH;
                Z += T_STA_Rec.STA_E;
            } else if (g3 == QLatin1String("291")) {
                e.Z3D_E = zapra::StrToInt(PartList.KB_ZUS[1]);
                Z += e.Z3D_E;
            } else {
                e.Z3D_E = T_STA_Rec.STA_E;
                // Z is negative after a group 16 or 29 part, whose closing rule flips its sign.
                // From -400, a length of 150 and an X71 of 30 lead to -280; without a 71 part
                // before, X71 is 0.
                if (Z < 0 && g2 != QLatin1String("72"))
                    Z = Z + T_STA_Rec.STA_E - X71;
                else
                    Z += T_STA_Rec.STA_E;
            }
            // Must follow the entry of the 71 part itself, since Group71() appends behind it and
            // computes from its row.
            if (g2 == QLatin1String("71"))
                Group71(n, Y);
        }
    }
    // Closing rules, on the entry placed last.
    n = Z3DParts.Count;
    // Read afresh because Group71() may have rewritten digits of Part and added an entry. From
    // here on the rules concern the last entry.
    const QString g2 = G2();
    const QString g3c = G3();
    T_BTLE_rec &e = Entry(n);
    if (OneOf(g3c, {"110", "114", "180", "190"}) || OneOf(g2, {"71", "20", "21", "25"})) {
        // Length and running height change together, otherwise the next part would overlap this
        // one or leave a gap.
        e.Z3D_E = e.Z3D_E + KFields.K_BLOCKIER;
        Z += KFields.K_BLOCKIER;
    }
    if (g2 == QLatin1String("16")) {
        e.Z3D_E = e.Z3D_E - KFields.K_BLOCKIER;
        Z -= KFields.K_BLOCKIER;
        if (KFields.K_PTFE_KZ) {
            e.Z3D_E = e.Z3D_E + 3;
            Z += 3;
        }
    }
    if (g2 == QLatin1String("16") || g2 == QLatin1String("29"))
        Z = -Z;
    if (g3c == QLatin1String("290") && KFields.K_PTFE_KZ)
        Z -= 5;
    if (g3c == QLatin1String("700") || g3c == QLatin1String("701")) {
        const double previous = Entry(n - 1).Z3D_Z;
        // The height is set from the entry before instead of being added up: one at 640 gives 645,
        // while one at 0 gives this entry's own height plus 2.
        Z = static_cast<int>(std::nearbyint(previous == 0 ? e.Z3D_Z + 2.0 : previous + 5.0));
        e.Z3D_Z = Z;
    }
    // Comes after the corrections because the accessory positions depend on the final height and
    // length.
    AddAccessoryEntries(n);
    SetZ3DPartFlags(n);
}

// ---- centre chain with paired side parts below a beam

void TZ3dPlacement::PlaceCentreBeam()
{
    // The walk alternates between two phases. Single centre parts are placed until a group 79 beam
    // is met; then left and right pairs follow until TSideSlot() meets a clamp or another beam and
    // returns to the centre.
    m_family = TFamily::CentreBeam;
    bool side = false;
    while (NextSlot()) {
        if (G2() == QLatin1String("63"))
            continue;
        if (!(P(1) == u'4' ? ReadClamp() : ReadStandard()))
            continue;
        if (!side) {
            if (G2() == QLatin1String("57")) {
                Y = 0;
                --Slot;
                PlaceCold(false);
                return;
            }
            if (G2() == QLatin1String("79")) {
                // The beam itself lies on the centre line, but from here on Y is the left position
                // of the pairs below it.
                Y = -m_half;
                const int n = NewEntry();
                T_BTLE_rec &e = Entry(n);
                e.Z3D_Y = 0;
                e.Z3D_Z = Z;
                e.Z3D_BTL = StandardPartOrderNo();
                e.Z3D_E = T_STA_Rec.STA_E;
                Z += T_STA_Rec.STA_E;
                // The beam's own width, not that of the accessory row the
                // next step reads into the buffer.
                const std::int16_t width = T_STA_Rec.STA_BREITE_M;
                AddAccessoryEntries(n);
                SetZ3DPartFlags(n);
                Entry(n).Z3D_BRT = width;
                side = true;
                continue;
            }
            TCentreSlot();
        } else {
            side = TSideSlot();
        }
    }
}

/// The centre part on entry `e`: a clamp (with its split when it bears on a
/// base) or a standard part; true for a standard part.
bool TZ3dPlacement::CentrePart(T_BTLE_rec &e, int entry, const QString &g2)
{
    // Callers use the result to decide on steps that apply to standard parts only, such as
    // Group71().
    if (P(1) == u'4') {
        e.Z3D_BTL = ClampOrderNo();
        e.Z3D_E = SmallIntOf(T_RSL_Rec.RSL_E);
        e.Z3D_ROHR = PipeOfSupport();
        Z += T_RSL_Rec.RSL_E;
        if (ClampBase)
            ClampSplit(entry, 0);
        return false;
    }
    e.Z3D_BTL = StandardPartOrderNo();
    e.Z3D_E = T_STA_Rec.STA_E;
    if (g2 == QLatin1String("78"))
        e.Z3D_BRT = T_STA_Rec.STA_BREITE;
    Z += T_STA_Rec.STA_E;
    return true;
}

void TZ3dPlacement::TCentreSlot()
{
    const QString g3 = G3();
    if (g3 == QLatin1String("660") || g3 == QLatin1String("670")) {
        Rods(TRodPieceVariant::Centre);
        return;
    }
    int n = NewEntry();
    if (g3 == QLatin1String("114")) {
        Group114(n);
        Entry(n).Z3D_Y = Y;
    } else {
        T_BTLE_rec &e = Entry(n);
        e.Z3D_Y = 0;
        e.Z3D_Z = Z;
        const QString g2 = G2();
        if (g2 == QLatin1String("77")) {
            TopConnection(n);
            ClampBase = true;
        }
        if (g2 == QLatin1String("72"))
            e.Z3D_Z = 0;
        // CentrePart() must stay the left operand: it does the placing and has to run for every
        // group.
        if (CentrePart(e, n, g2) && g2 == QLatin1String("71"))
            Group71(n, 0);
    }
    // A clamp split or Group71() may have appended entries, so the closing steps move to the last
    // one.
    n = Z3DParts.Count;
    if (OneOf(G3(), {"110", "114", "180", "190"}) || G2() == QLatin1String("71") || P(1) == u'2') {
        Entry(n).Z3D_E = Entry(n).Z3D_E + KFields.K_BLOCKIER;
        Z += KFields.K_BLOCKIER;
    }
    SetZ3DPartFlags(n);
    AddAccessoryEntries(n);
}

/// One slot of the side phase; false when the walk returns to the centre.
bool TZ3dPlacement::TSideSlot()
{
    // The part is placed on the centre line first, and false then switches the walk back to its
    // centre phase.
    if (P(1) == u'4' || G2() == QLatin1String("79")) {
        CentreFromSide(false);
        return false;
    }
    const QString g3 = G3();
    if (g3 == QLatin1String("660") || g3 == QLatin1String("670")) {
        Rods(TRodPieceVariant::Pair);
        return true;
    }
    const bool blocked = OneOf(g3, {"110", "114", "180", "190"}) || P(1) == u'2';
    const int left = NewEntry();
    {
        // Z is not raised for the left part, so the right one starts at the same height; only the
        // right one moves the counter on.
        T_BTLE_rec &e = Entry(left);
        e.Z3D_Y = Y;
        e.Z3D_Z = Z;
        e.Z3D_BTL = StandardPartOrderNo();
        e.Z3D_E = T_STA_Rec.STA_E + (blocked ? KFields.K_BLOCKIER : 0);
    }
    SetZ3DPartFlags(left);
    AddAccessoryEntries(left);
    const int right = NewEntry();
    T_BTLE_rec &e = Entry(right);
    e.Z3D_Y = m_half;
    e.Z3D_Z = Z;
    e.Z3D_BTL = StandardPartOrderNo();
    e.Z3D_E = T_STA_Rec.STA_E;
    Z += T_STA_Rec.STA_E;
    if (blocked) {
        Z += KFields.K_BLOCKIER;
        e.Z3D_E = e.Z3D_E + KFields.K_BLOCKIER;
    }
    SetZ3DPartFlags(right);
    AddAccessoryEntries(right);
    return true;
}

/// A clamp or beam met among side parts: one centre entry.
void TZ3dPlacement::CentreFromSide(bool twoSided)
{
    const bool clamp = P(1) == u'4';
    // Copying lets the code below form the order number and length the same way for clamps and
    // beams.
    if (clamp) {
        // The clamp's order numbers and length stand in the standard row.
        T_STA_Rec.STA_L_NR = T_RSL_Rec.RSL_L_NR;
        T_STA_Rec.STA_L_NR_K = T_RSL_Rec.RSL_L_NR_K;
        T_STA_Rec.STA_E = SmallIntOf(T_RSL_Rec.RSL_E);
    }
    const int n = NewEntry();
    T_BTLE_rec &e = Entry(n);
    e.Z3D_Y = 0;
    e.Z3D_Z = Z;
    e.Z3D_BTL = StandardPartOrderNo();
    e.Z3D_E = T_STA_Rec.STA_E;
    if (clamp)
        e.Z3D_ROHR = PipeOfSupport();
    Z += T_STA_Rec.STA_E;
    const bool beam = G2() == QLatin1String("79");
    // In the beam walk this ends without accessories; the two-sided walk adds them at the end of
    // the method.
    if (!twoSided) {
        if (P(1) == u'7' && OneOf(QString(P(3)), {"5", "7", "8", "9"})) {
            Z += KFields.K_BLOCKIER;
            e.Z3D_E = e.Z3D_E + KFields.K_BLOCKIER;
        }
        if (P(1) == u'7' && P(3) == u'2')
            SetZ3DPartFlags(n);
        if (beam)
            e.Z3D_BRT = T_STA_Rec.STA_BREITE_M;
        return;
    }
    if (beam) {
        if (OneOf(QString(P(3)), {"5", "7", "8", "9"})) {
            Z += KFields.K_BLOCKIER;
            e.Z3D_E = e.Z3D_E + KFields.K_BLOCKIER;
        }
        e.Z3D_BRT = T_STA_Rec.STA_BREITE_M;
    }
    AddAccessoryEntries(n);
}

// ---- paired side entries from the building, a centre chain below

void TZ3dPlacement::PlaceTwoSided()
{
    m_family = TFamily::TwoSided;
    // Left parts lie at Y and right parts at m_half. Each side has its own height until the first
    // clamp or beam; from there a single centre chain continues on Z, the counter of the right
    // side, and the walk does not return to the sides.
    Y = -m_half;
    if (KFields.K_ST_E_6) {
        LeftZ = Z = 0;
    } else if (KFields.K_HM_Q_1 > KFields.K_HM_Q_2) {
        // The side with the smaller K_HM_Q value starts higher by the difference: 1200 on the left
        // and 950 on the right put the right side at 250 and the left at 0.
        LeftZ = 0;
        Z = static_cast<int>(std::trunc(KFields.K_HM_Q_1 - KFields.K_HM_Q_2));
    } else {
        Z = 0;
        LeftZ = static_cast<int>(std::trunc(KFields.K_HM_Q_2 - KFields.K_HM_Q_1));
    }
    // The starting heights are kept because group 72 parts are placed there, however far the side
    // has grown.
    m_baseLeft = LeftZ;
    m_baseRight = Z;
    bool centre = false;
    while (NextSlot()) {
        // Tested before any row is read, because the head parts take up to three slots and the
        // method reads their rows itself.
        if (!centre && G3() == QLatin1String("111")) {
            PlaceTwoSidedHeadParts();
            continue;
        }
        if (G2() == QLatin1String("63"))
            continue;
        if (!(P(1) == u'4' ? ReadClamp() : ReadStandard()))
            continue;
        if (!centre) {
            if (P(1) == u'4' || G2() == QLatin1String("79")) {
                CentreFromSide(true);
                centre = true;
                continue;
            }
            DSideSlot();
        } else {
            if (G2() == QLatin1String("57")) {
                Y = 0;
                --Slot;
                PlaceCold(false);
                return;
            }
            DCentreSlot();
        }
    }
}

void TZ3dPlacement::PlaceTwoSidedHeadParts()
{
    // Runs over the same three slots twice, first for the left side and then for the right, so the
    // entries of one side stand together. Slot ends on the last slot handled, and the walk goes on
    // behind it.
    const int first = Slot;
    const QChar l7 = ConfigurationLetter(7);
    const auto pass = [&](bool right) -> bool {
        for (int s = first; s < first + 3; ++s) {
            if (s > 30 || KFields.K_BTL_8[s] == 0)
                return false;
            Slot = s;
            Part = SlotPart(s);
            const QString g3 = G3();
            if (!OneOf(g3, {"110", "111", "112"}) || !ReadStandard())
                continue;
            // The reference picks the counter of the side being placed, so all additions below
            // reach the right one.
            int &height = right ? Z : LeftZ;
            const int k = NewEntry();
            T_BTLE_rec &e = Entry(k);
            e.Z3D_Y = right ? m_half : Y;
            e.Z3D_Z = height;
            e.Z3D_BTL = StandardPartOrderNo();
            e.Z3D_E = T_STA_Rec.STA_E;
            height += T_STA_Rec.STA_E;
            if (g3 == QLatin1String("112"))
                e.Z3D_KIPP = 1;
            if (KFields.K_DREHUNG_KH)
                e.Z3D_DREH90 = 1;
            if (g3 == QLatin1String("110")) {
                e.Z3D_E = e.Z3D_E + KFields.K_BLOCKIER;
                height += KFields.K_BLOCKIER;
            }
        }
        return true;
    };
    // A pass that meets an empty slot ends the method at once, without the steps after it.
    if (!pass(false) || !pass(true))
        return;
    if (KFields.K_DREHUNG_KH) {
        const int n = Z3DParts.Count;
        if (l7 == u'A') {
            Turn(1);
            Turn(2);
        } else {
            Turn(n - 7);
            Turn(n - 6);
        }
        // These mark the next pair ahead of its placement; the marks last because a new entry is
        // not cleared.
        Turn(n + 1);
        Turn(n + 2);
    }
}

void TZ3dPlacement::DSideSlot()
{
    const QString g3 = G3();
    const QString g2 = G2();
    if (g3 == QLatin1String("660") || g3 == QLatin1String("670")) {
        const int rodSlot = Slot;
        // Determined before Rods() runs, because that call moves Slot.
        const bool coupled = SlotPart(rodSlot + 1).left(2) == QLatin1String("64");
        Rods(TRodPieceVariant::Left);
        const int rightRod = Rod;
        if (rightRod == 3) {
            // When the left rod was number 3, the right side repeats the same slot, and lowering
            // Rod makes it use the third rest length again.
            Slot = rodSlot;
            Part = SlotPart(Slot);
            --Rod; // the same rod again
        } else {
            // Otherwise the right side has its own rod. A coupled rod takes three slots, so one at
            // slot 4 is followed by its partner at slot 7; an uncoupled one is followed directly.
            Slot = coupled ? rodSlot + 3 : rodSlot + 1;
            Part = SlotPart(Slot);
        }
        if (ReadStandard())
            Rods(TRodPieceVariant::Right);
        return;
    }
    if (g3 == QLatin1String("114")) {
        const int e114 = T_STA_Rec.STA_E;
        SetP(3, u'0');
        const int e110 = ReadStandard() ? T_STA_Rec.STA_E : 0;
        SetP(3, u'4');
        ReadStandard();
        // Carries the length of the 110 part to the correction at the end of the method.
        m_baseRight = e110;
        const auto place = [&](int y, int &height) {
            const int k = NewEntry();
            T_BTLE_rec &e = Entry(k);
            // From a height of 200 with lengths of 150 and 100, the entry starts at 250 and the
            // counter reaches 400. The correction at the end takes it back to 350, a net rise of
            // 150 apart from K_BLOCKIER.
            const int base = height + e114 - e110;
            e.Z3D_Y = y;
            e.Z3D_Z = base;
            e.Z3D_BTL = StandardPartOrderNo();
            e.Z3D_E = e114;
            height = base + e114;
            m_baseLeft = base;
        };
        place(Y, LeftZ);
        place(m_half, Z);
    } else {
        const bool late715 = g3 == QLatin1String("715");
        const auto place = [&](int y, int &height, int base) {
            const int k = NewEntry();
            T_BTLE_rec &e = Entry(k);
            e.Z3D_Y = y;
            e.Z3D_Z = g2 == QLatin1String("72") ? base : height;
            e.Z3D_BTL = StandardPartOrderNo();
            e.Z3D_E = T_STA_Rec.STA_E;
            if (g2 == QLatin1String("78"))
                e.Z3D_BRT = T_STA_Rec.STA_BREITE;
            height += T_STA_Rec.STA_E;
            return k;
        };
        const int left = place(Y, LeftZ, m_baseLeft);
        SetZ3DPartFlags(left);
        // For a 715 this waits until the end of the method, when the length corrections have been
        // made.
        if (!late715)
            AddAccessoryEntries(left);
        place(m_half, Z, m_baseRight);
        if (g2 == QLatin1String("71")) {
            SetP(1, u'1');
            SetP(3, u'0');
            SetP(7, u'1');
            const bool found = ReadStandard();
            // Both sides step back by the length of the 110 part and rise again when it is placed,
            // so it fills the top end of the 71 part: from 500 with a length of 120 it starts at
            // 380 and ends at 500.
            LeftZ -= T_STA_Rec.STA_E;
            Z -= T_STA_Rec.STA_E;
            if (found) {
                place(Y, LeftZ, m_baseLeft);
                place(m_half, Z, m_baseRight);
                if (KFields.K_DREHUNG_KH) {
                    const int n = Z3DParts.Count;
                    // The last four entries are the 71 pair and the 110 pair.
                    for (int k = n - 3; k <= n; ++k)
                        Turn(k);
                }
            }
            SetP(1, u'7');
            SetP(3, u'5');
            SetP(7, u'6');
        }
    }
    const int n = Z3DParts.Count;
    if (OneOf(G3(), {"110", "114", "180", "190"}) || G2() == QLatin1String("71") || P(1) == u'2') {
        LeftZ += KFields.K_BLOCKIER;
        Z += KFields.K_BLOCKIER;
        // Entries n and n - 1 are the right and left part of the pair placed last, and both have
        // to grow with their counters.
        Entry(n).Z3D_E = Entry(n).Z3D_E + KFields.K_BLOCKIER;
        Entry(n - 1).Z3D_E = Entry(n - 1).Z3D_E + KFields.K_BLOCKIER;
    }
    if (G3() == QLatin1String("114")) {
        LeftZ = LeftZ + m_baseRight - T_STA_Rec.STA_E;
        Z = Z + m_baseRight - T_STA_Rec.STA_E;
    }
    SetZ3DPartFlags(n);
    AddAccessoryEntries(n);
    if (G3() == QLatin1String("715"))
        AddAccessoryEntries(n - 1);
}

void TZ3dPlacement::DCentreSlot()
{
    const QString g3 = G3();
    if (g3 == QLatin1String("660") || g3 == QLatin1String("670")) {
        Rods(TRodPieceVariant::CentreD);
        return;
    }
    int n = NewEntry();
    T_BTLE_rec &e = Entry(n);
    e.Z3D_Y = 0;
    e.Z3D_Z = Z;
    const QString g2 = G2();
    if (g2 == QLatin1String("77")) {
        TopConnection(n);
        ClampBase = true;
    }
    CentrePart(e, n, g2);
    // If the clamp was split, this is now the last copy and not the entry made above.
    n = Z3DParts.Count;
    if (g3 == QLatin1String("110") || g3 == QLatin1String("114") || P(1) == u'2') {
        Z += KFields.K_BLOCKIER;
        Entry(n).Z3D_E = Entry(n).Z3D_E + KFields.K_BLOCKIER;
    }
    SetZ3DPartFlags(n);
    AddAccessoryEntries(n);
}
