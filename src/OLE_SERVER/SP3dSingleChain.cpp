// Single hanger chains of the positioned part list (module SP3dfuell): a
// building attachment, rods with couplings, a hanger or support and a pipe
// clamp, placed slot by slot along one chain.
#include "OLE_SERVER/SP3dfuell.h"

#include "common/diafeld.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uOrderNumbers.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace zapra::ole {

namespace {

T_BTLE_rec &ChainRecord(int index)
{
    // Don't hold the returned reference across TakeNextRecord, since growing the list may move its
    // elements.
    if (index < 0 || index >= Z3D_BTLE.size())
        throw std::out_of_range("Range check error: Z3D_BTLE index " + std::to_string(index));
    return Z3D_BTLE[index];
}

bool ChainOneOf(const QString &text, std::initializer_list<const char *> list)
{
    for (const char *item : list)
        if (text == QLatin1String(item))
            return true;
    return false;
}

/// The integer in `text`, or a conversion error naming the rule.
int ChainInteger(const QString &text, const char *rule)
{
    // Blanks around the number are accepted, but empty text fails the conversion and throws.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value (%2)")
                                        .arg(text, QLatin1String(rule))
                                        .toStdString());
    return value;
}

} // namespace

// Sets the flag that makes a later clamp come in two halves, then takes Z3D_LG from the order
// number of the part one slot up. That needs the other part's row, so PartNoChars and the standard
// row are switched over and then switched back.
void ClampBaseLength(T_BTLE_rec &rec)
{
    ClampTwinFlag = true;
    const QString current = PartNoChars;
    FormPartNoChars(SlotIdx - 1);
    const QString previous = PartNoChars;
    ReadStandardRowOfPartNoChars();
    const QString orderNo = data::StandardPartOrderNo();
    // Compares two characters as text: "12" takes one digit of the order number, "20" takes two.
    // An order number starting "7153" would give 5 in the first case and 53 in the second.
    if (previous.mid(3, 2) <= QLatin1String("19"))
        rec.Z3D_LG = ChainInteger(orderNo.mid(2, 1), "group 77: order number of the part above");
    else
        rec.Z3D_LG = ChainInteger(orderNo.mid(2, 2), "group 77: order number of the part above");
    PartNoChars = current;
    // The caller goes on to read the current part's order number and lengths from this row.
    ReadStandardRowOfPartNoChars();
}

namespace {

/// A pipe clamp (number beginning with 4): values, links, inlay and the
/// second half of a clamp carried by two lugs.
void PlaceClamp()
{
    const TKFields &k = KFields;
    {
        T_BTLE_rec &rec = ChainRecord(CurIdx);
        rec.Z3D_BTL = data::ClampOrderNo();
        rec.Z3D_E = T_RSL_Rec.RSL_E;
        rec.Z3D_ROHR = k.K_RDM;
        AccZ += T_RSL_Rec.RSL_E;
        if (PartNoChars.startsWith(QLatin1String("49"))) {
            static const char *const suffixes[] = {"G2A", "G2P", "G3", "G4"};
            const QString kind = k.K_T49G_KZ.trimmed();
            // The check keeps the index within 0..3: "1" appends G2A and "4" appends G4.
            if (kind.size() == 1 && kind.at(0) >= QLatin1Char('1') && kind.at(0) <= QLatin1Char('4'))
                rec.Z3D_BTL += QLatin1String(suffixes[kind.at(0).unicode() - u'1']);
            // A 49 clamp with "00" in characters 3 and 4 takes the width remembered from an
            // earlier 49 clamp; another 49 clamp stores its own width for that purpose.
            if (PartNoChars.mid(2, 2) == QLatin1String("00")) {
                rec.Z3D_BRT = ClampWidthMemo;
            } else {
                ClampWidthMemo = T_RSL_Rec.RSL_B;
                if (k.K_PTFE_KZ) {
                    // Offset and length shrink together, so the next part still starts at the
                    // clamp's end: 50 becomes 48 in both.
                    AccZ -= 2;
                    rec.Z3D_E = rec.Z3D_E - 2;
                }
            }
        }
        // For the first record this gives -1, meaning no predecessor.
        rec.Prev_Idx = CurIdx - 1;
        if (CurIdx > 0)
            ChainRecord(CurIdx - 1).Next_Idx = CurIdx;
        // An inlay moves CurIdx on, so the clamp's index is kept; comparing the two later tells
        // whether an inlay was placed.
        ClampIdx = CurIdx;
    }
    if (k.K_INLAYTAMBERIN >= 1) {
        for (int position = 1; position <= TPartPositions<int>::Count; ++position) {
            const std::int32_t key = PartList.KB_BTL_8[position];
            if (key != 81004002 && key != 81004001)
                continue;
            // CurIdx is passed by value, so the inlay copies from the clamp although CurIdx
            // advances inside the call. The search stops at the first matching position.
            T_BTLE_rec &inlay = TakeInlayRecord(CurIdx);
            inlay.Z3D_BTL = PartList.KB_BTL_ZUS[position];
            LinkToPrevious();
            break;
        }
    }
    if (!ClampTwinFlag)
        return;
    // The second half, mirrored across the clamp's width.
    const int w = static_cast<int>(std::trunc(T_STA_Rec.STA_BREITE / 2.0));
    const bool alongY = k.K_DREHUNG_S;
    const auto setOffset = [alongY](T_BTLE_rec &rec, int offset) {
        if (alongY)
            rec.Z3D_Y = offset;
        else
            rec.Z3D_X = offset;
    };
    const auto copyHalf = [&](int from) {
        // A copy, not a reference: TakeNextRecord on the next line may move the list's elements.
        const T_BTLE_rec source = ChainRecord(from);
        TakeNextRecord();
        T_BTLE_rec &rec = ChainRecord(CurIdx);
        rec.Z3D_Z = source.Z3D_Z;
        rec.Z3D_BTL = source.Z3D_BTL;
        rec.Z3D_E = source.Z3D_E.Value();
        rec.Z3D_ROHR = source.Z3D_ROHR;
        setOffset(rec, -w);
    };
    if (ClampIdx == CurIdx) {
        const int clamp = CurIdx;
        setOffset(ChainRecord(clamp), w);
        copyHalf(clamp);
        // Both halves hang from the record before the clamp. With the clamp at 4, its half is 5
        // and record 3 points to 4 by Next_Idx and to 5 by Next_Idx2.
        ChainRecord(CurIdx).Prev_Idx = CurIdx - 2;
        ChainRecord(CurIdx - 2).Next_Idx2 = CurIdx;
    } else {
        const int clamp = ClampIdx;
        const int inlay = CurIdx;
        setOffset(ChainRecord(clamp), w);
        setOffset(ChainRecord(inlay), w);
        copyHalf(clamp);
        const int half = CurIdx;
        copyHalf(inlay);
        ChainRecord(CurIdx).Prev_Idx = half;
        ChainRecord(half).Next_Idx = CurIdx;
        // The order is clamp 4, inlay 5, half 6, second inlay 7, so CurIdx - 4 is record 3, which
        // carries both halves.
        ChainRecord(half).Prev_Idx = CurIdx - 4;
        ChainRecord(CurIdx - 4).Next_Idx2 = half;
    }
}

/// Parts that are no clamps: lengths by group, and the part a group-71
/// bracket carries (single chains link it towards the bracket).
void PlaceOtherPart()
{
    const TKFields &k = KFields;
    const QString group = PartNoChars.left(2);
    const QString type = PartNoChars.left(3);
    T_BTLE_rec &rec = ChainRecord(CurIdx);
    rec.Z3D_BTL = data::StandardPartOrderNo();
    if (group == QLatin1String("78")) {
        rec.Z3D_E = T_STA_Rec.STA_E;
        rec.Z3D_BRT = T_STA_Rec.STA_BREITE;
        AccZ += T_STA_Rec.STA_E;
    } else if (group == QLatin1String("76")) {
        // The length comes from the drawing item numbered like the record, not from the catalogue
        // row. The caller has set Z3D_Z to 0, so a length of 120 puts the part at -120; type 769
        // stays at 0. AccZ still advances by the row's STA_E.
        rec.Z3D_E = DrawingItemNumber(CurIdx);
        if (type == QLatin1String("769"))
            rec.Z3D_Z = 0;
        else
            rec.Z3D_Z = rec.Z3D_Z - rec.Z3D_E;
        rec.Z3D_BRT = k.K_KLM_HH;
        AccZ += T_STA_Rec.STA_E;
    } else if (type == QLatin1String("291")) {
        const int length = ChainInteger(PartList.KB_ZUS[1], "type 291: dimension of parts-list position 1");
        rec.Z3D_E = length;
        AccZ += length;
    } else {
        rec.Z3D_E = T_STA_Rec.STA_E;
        // AccZ is below zero after, for instance, the sign change for groups 16 and 29. The offset
        // of the last bracket is then taken off: -40 with STA_E 100 and Type71Offset 15 gives 45.
        if (AccZ < 0 && group != QLatin1String("72"))
            AccZ = AccZ + T_STA_Rec.STA_E - Type71Offset;
        else
            AccZ += T_STA_Rec.STA_E;
    }
    if (group == QLatin1String("71"))
        PlaceBracketCarriedPart(TCarriedPartLink::TowardsTheBracket);
}

} // namespace

// Expects the bracket's row in T_STA_Rec and AccZ already advanced past the bracket. With AccZ
// 200, STA_E 200, STA_BREITE_M 50 and STA_X 20, the carried part starts at -30. If its row is
// found, CurIdx and the standard row belong to the carried part on return.
void PlaceBracketCarriedPart(TCarriedPartLink link)
{
    const TKFields &k = KFields;
    // The part a bracket of group 71 carries: digits 1, 3 and 7 of its
    // number become 1, 0 and 1.
    AccZ = AccZ - T_STA_Rec.STA_E - T_STA_Rec.STA_BREITE_M + T_STA_Rec.STA_X;
    Type71Offset = T_STA_Rec.STA_X;
    // For example, "71512460" becomes "11012410".
    PartNoChars[0] = QLatin1Char('1');
    PartNoChars[2] = QLatin1Char('0');
    PartNoChars[6] = QLatin1Char('1');
    bool found = false;
    try {
        found = ReadStandardRowOfPartNoChars();
    } catch (...) {
        PartNoChars[0] = QLatin1Char('7');
        PartNoChars[2] = QLatin1Char('5');
        PartNoChars[6] = QLatin1Char('6');
        throw;
    }
    if (found) {
        const bool single = link == TCarriedPartLink::TowardsTheBracket;
        if (single && CurIdx > 0) {
            ChainRecord(CurIdx).Next_Idx = CurIdx - 1;
            ChainRecord(CurIdx - 1).Prev_Idx = CurIdx;
        }
        TakeNextRecord();
        T_BTLE_rec &carried = ChainRecord(CurIdx);
        carried.Z3D_Y = single ? AccY : 0;
        carried.Z3D_Z = AccZ;
        carried.Z3D_BTL = data::StandardPartOrderNo();
        carried.Z3D_E = T_STA_Rec.STA_E;
        AccZ += T_STA_Rec.STA_E;
        if (k.K_DREHUNG_KH) {
            ChainRecord(CurIdx - 1).Z3D_DREH90 = 1;
            carried.Z3D_DREH90 = 1;
        }
        if (!single)
            LinkToPrevious();
    }
    // Callers test PartNoChars for group 71 again after this, so the bracket's digits must be
    // back.
    PartNoChars[0] = QLatin1Char('7');
    PartNoChars[2] = QLatin1Char('5');
    PartNoChars[6] = QLatin1Char('6');
}

namespace {

/// Blocking, sign and slide-plate rules on record CurIdx.
void ApplyLengthRules()
{
    const TKFields &k = KFields;
    const QString group = PartNoChars.left(2);
    const QString type = PartNoChars.left(3);
    // After a bracket whose carried part was found, CurIdx is the carried part, so the blocking
    // length goes to that record.
    T_BTLE_rec &rec = ChainRecord(CurIdx);
    if (ChainOneOf(type, {"110", "114", "180", "190"}) || ChainOneOf(group, {"71", "20", "21", "25"})) {
        rec.Z3D_E = rec.Z3D_E + k.K_BLOCKIER;
        AccZ += k.K_BLOCKIER;
    }
    // With STA_E 200 and K_BLOCKIER 20 the length becomes 180, or 183 with K_PTFE_KZ. The sign
    // change must come after these corrections, giving -183.
    if (group == QLatin1String("16")) {
        rec.Z3D_E = rec.Z3D_E - k.K_BLOCKIER;
        AccZ -= k.K_BLOCKIER;
        if (k.K_PTFE_KZ) {
            rec.Z3D_E = rec.Z3D_E + 3;
            AccZ += 3;
        }
    }
    if (group == QLatin1String("16") || group == QLatin1String("29")) {
        AccZ = -AccZ;
        rec.Z3D_E = -rec.Z3D_E;
    }
    if (type == QLatin1String("290") && k.K_PTFE_KZ)
        AccZ -= 5;
    if (type == QLatin1String("700") || type == QLatin1String("701")) {
        // Replaces the running offset by the position of the record above plus 5: 100 gives 105.
        // If that sum is 0, the part's own position plus 2 is used. As the first record, such a
        // part has none above and the bounds check throws.
        const int abovePrevious = static_cast<int>(std::trunc(ChainRecord(CurIdx - 1).Z3D_Z + 5));
        AccZ = abovePrevious != 0 ? abovePrevious : static_cast<int>(std::trunc(rec.Z3D_Z + 2));
        rec.Z3D_Z = AccZ;
        Type70Idx = CurIdx;
    }
}

/// The rest piece of a rod run on the prepared record CurIdx.
void PlaceRestPiece(int y)
{
    T_BTLE_rec &rec = ChainRecord(CurIdx);
    const int length = RestLength(RodCounter);
    rec.Z3D_Y = y;
    rec.Z3D_Z = AccZ;
    rec.Z3D_BTL = data::StandardPartOrderNo();
    rec.Z3D_E = length;
    LinkToPrevious();
    AccZ += length;
    AddNuts();
}

} // namespace

// Looks one slot ahead. Without a coupling (group 64) there, one piece of the rest length is
// placed. With one, K_ANZ rod and coupling pairs are placed and the slot after the coupling
// supplies the rest piece. The caller has already taken the first record and counted RodCounter
// up.
void PlaceChainRod(bool centred)
{
    const int y = centred ? 0 : AccY;
    const int rodSlot = SlotIdx;
    const QString rod = PartNoChars;
    ++SlotIdx;
    FormPartNoChars(SlotIdx);
    if (PartNoChars.left(2) != QLatin1String("64")) {
        // Rest length only.
        T_BTLE_rec &rec = ChainRecord(CurIdx);
        const int length = RestLength(RodCounter);
        rec.Z3D_Y = y;
        rec.Z3D_Z = AccZ;
        // FormPartNoChars changed just the text, so the standard row is still the rod's.
        rec.Z3D_BTL = data::StandardPartOrderNo();
        rec.Z3D_E = length;
        LinkToPrevious();
        AccZ += length;
        AddNutsOfRod(rod);
        // The slot looked at is no coupling, so the walk must still visit it.
        SlotIdx = rodSlot;
        return;
    }
    if (!ReadStandardRowOfPartNoChars()) {
        // The coupling's slot is placed as a part of its own; the rod's
        // record stays empty.
        SlotIdx = rodSlot;
        return;
    }
    // The coupling's order number and nut count are saved now, because reading the rod's row again
    // overwrites them.
    NextOrderNo = data::StandardPartOrderNo();
    NextPartNutCount = T_STA_Rec.STA_ADM;
    PartNoChars = rod;
    ReadStandardRowOfPartNoChars();
    for (int piece = 0; piece < KFields.K_ANZ[rodSlot]; ++piece) {
        if (centred)
            AddCentredRodWithCoupling();
        else
            AddRodWithCoupling();
    }
    // Rod, coupling and rest take three slots: from rod slot 3 the walk continues after 5.
    SlotIdx = rodSlot + 2;
    FormPartNoChars(SlotIdx);
    if (!ReadStandardRowOfPartNoChars())
        return;
    PlaceRestPiece(y);
}

// Places the part at its length minus that of the part with third digit 0, or minus 0 if that has
// no row. Lengths 500 and 300 give position 200, and AccZ ends at 500 whatever it was before.
void PlaceType114()
{
    AccZ = -T_STA_Rec.STA_E;
    PartNoChars[2] = QLatin1Char('0');
    const int upper = ReadStandardRowOfPartNoChars() ? T_STA_Rec.STA_E : 0;
    AccZ = -(AccZ + upper);
    T_BTLE_rec &rec = ChainRecord(CurIdx);
    rec.Z3D_Y = AccY;
    rec.Z3D_Z = AccZ;
    // The row must be type 114's again before its order number, length and nuts are read.
    PartNoChars[2] = QLatin1Char('4');
    ReadStandardRowOfPartNoChars();
    rec.Z3D_BTL = data::StandardPartOrderNo();
    rec.Z3D_E = T_STA_Rec.STA_E;
    AccZ = T_STA_Rec.STA_E;
    AddNuts();
}

void PlaceSingleChain()
{
    ResetWalk();
    while (NextSlot()) {
        const QString group = PartNoChars.left(2);
        // Group 63 is what LookUpNutPart builds for nuts. AddNuts places those with their parts,
        // so these slots take no record.
        if (group == QLatin1String("63"))
            continue;
        const bool clamp = PartNoChars.startsWith(QLatin1Char('4'));
        bool found = false;
        if (clamp) {
            found = ReadSlotRow(TCatalogueKind::Clamp, KFields.K_BTL_8[SlotIdx]);
        } else if (group == QLatin1String("57")) {
            ColdStart();
            return;
        } else if (group == QLatin1String("58")) {
            AccY = 0;
            --SlotIdx;
            ColdLoop();
            return;
        } else {
            found = ReadSlotRow(TCatalogueKind::Standard, KFields.K_BTL_8[SlotIdx]);
        }
        // A record is taken after the row is found, so a slot without a row leaves no gap in the
        // list.
        if (!found)
            continue;
        TakeNextRecord();
        const QString type = PartNoChars.left(3);
        if (type == QLatin1String("660") || type == QLatin1String("670")) {
            ++RodCounter;
            PlaceChainRod(false);
            continue;
        }
        if (type == QLatin1String("114")) {
            PlaceType114();
        } else {
            T_BTLE_rec &rec = ChainRecord(CurIdx);
            rec.Z3D_Y = AccY;
            rec.Z3D_Z = AccZ;
            if (group == QLatin1String("77"))
                ClampBaseLength(rec);
            if (group == QLatin1String("72") || group == QLatin1String("76"))
                rec.Z3D_Z = 0;
            if (clamp)
                PlaceClamp();
            else
                PlaceOtherPart();
        }
        // Works on lengths and offsets the placing steps have already entered, so it must follow
        // them.
        ApplyLengthRules();
        // A clamp's row is no standard-part row: it brings no nuts.
        if (!clamp)
            AddNuts();
        SetTurnFlags();
        // PlaceClamp has linked its records itself; linking again would tie a mirrored half to the
        // record just before it.
        if (!clamp)
            LinkToPrevious();
    }
}

} // namespace zapra::ole
