// Trapezes and two-rod hangers of the positioned part list (module
// SP3dfuell): two parallel chains at minus and plus half the support width,
// the part where they meet, and the single chain above or below them.
#include "OLE_SERVER/SP3dfuell.h"

#include "common/diafeld.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uOrderNumbers.h"
#include "data/store/KFields.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace zapra::ole {

namespace {

T_BTLE_rec &PairRecord(int index)
{
    // The reference must not be used after TakeNextRecord, since growing the list may move its
    // elements. Code below therefore fetches the record again or limits the reference to a block.
    if (index < 0 || index >= Z3D_BTLE.size())
        throw std::out_of_range("Range check error: Z3D_BTLE index " + std::to_string(index));
    return Z3D_BTLE[index];
}

/// Places the standard part just read on the current record at (y, z) with
/// the given length.
void PlaceStandardPart(int y, int z, int length)
{
    T_BTLE_rec &rec = PairRecord(CurIdx);
    rec.Z3D_Y = y;
    rec.Z3D_Z = z;
    rec.Z3D_BTL = data::StandardPartOrderNo();
    rec.Z3D_E = length;
}

bool PairOneOf(const QString &text, std::initializer_list<const char *> list)
{
    for (const char *item : list)
        if (text == QLatin1String(item))
            return true;
    return false;
}

/// Hangers and springs that carry the blocking length (numbers beginning
/// with 2 are springs).
bool CarriesBlocking(bool withBracket)
{
    // Group 71 counts if the caller asks for it: a trapeze's single stretch and a two-rod hanger's
    // chains do, a trapeze's chains don't.
    return PairOneOf(PartNoChars.left(3), {"110", "114", "180", "190"}) || PartNoChars.startsWith(QLatin1Char('2')) ||
           (withBracket && PartNoChars.startsWith(QLatin1String("71")));
}

int TruncatedPipe()
{
    // Drops the fraction: 114.3 becomes 114.
    return static_cast<int>(std::trunc(KFields.K_RDM));
}

/// The clamp's order numbers and length in the standard-part row, so the
/// meeting part reads one row whatever it is.
void ClampIntoStandardRow()
{
    T_STA_Rec.STA_L_NR = T_RSL_Rec.RSL_L_NR;
    T_STA_Rec.STA_L_NR_K = T_RSL_Rec.RSL_L_NR_K;
    // The meeting functions advance AccZ by STA_E, so without this they would add the length of
    // whatever standard part was read last.
    T_STA_Rec.STA_E = static_cast<std::int16_t>(T_RSL_Rec.RSL_E);
}

/// Links the two halves of a clamp carried by two lugs as single chains do:
/// both hang from the record before the first half, one by Next_Idx, one by
/// Next_Idx2.
void LinkClampHalves(int first)
{
    const int half = first + 1;
    // With first 4, records 4 and 5 both point back to 3. With first 0 both get -1, meaning no
    // predecessor.
    PairRecord(first).Prev_Idx = first - 1;
    PairRecord(half).Prev_Idx = first - 1;
    if (first > 0) {
        PairRecord(first - 1).Next_Idx = first;
        PairRecord(first - 1).Next_Idx2 = half;
    }
}

/// One slot of a single-chain stretch of a trapeze (above the beam, or after
/// the meeting part) or of a two-rod hanger (after the meeting part).
/// Returns false when the support went on in the cold loop (the walk is
/// over); `beam` is set when the slot held the trapeze's beam.
bool PlaceStretchSlot(bool trapeze, bool &beam)
{
    const TKFields &k = KFields;
    beam = false;
    const QString group = PartNoChars.left(2);
    const QString type = PartNoChars.left(3);
    // Nuts are placed by AddNuts together with their parts, so their slots take no record.
    if (group == QLatin1String("63"))
        return true;
    const bool clamp = PartNoChars.startsWith(QLatin1Char('4'));
    bool found = false;
    if (clamp) {
        found = ReadSlotRow(TCatalogueKind::Clamp, k.K_BTL_8[SlotIdx]);
    } else if (group == QLatin1String("57")) {
        // ColdLoop takes over the rest of the support on the centre line; false tells the caller
        // to stop its own walk.
        AccY = 0;
        --SlotIdx;
        ColdLoop();
        return false;
    } else {
        found = ReadSlotRow(TCatalogueKind::Standard, k.K_BTL_8[SlotIdx]);
    }
    // True without a record: the slot is passed over and the walk goes on.
    if (!found)
        return true;
    TakeNextRecord();
    if (trapeze && group == QLatin1String("79")) {
        // The beam: the two chains hang from it at -HalfWidth and HalfWidth.
        AccY = -HalfWidth;
        {
            T_BTLE_rec &rec = PairRecord(CurIdx);
            rec.Z3D_Y = 0;
            rec.Z3D_Z = AccZ;
            rec.Z3D_BTL = data::StandardPartOrderNo();
            rec.Z3D_BRT_DB = T_STA_Rec.STA_BREITE_M;
            rec.Z3D_E = T_STA_Rec.STA_E;
        }
        AccZ += T_STA_Rec.STA_E;
        AddNuts();
        SetTurnFlags();
        PairRecord(CurIdx).Z3D_BRT = T_STA_Rec.STA_BREITE_M;
        LinkToPrevious();
        // Tells PlaceTrapezePairSlot to hang the next pair from this beam instead of linking it to
        // earlier chain records.
        BeamIdx = CurIdx;
        beam = true;
        return true;
    }
    if (type == QLatin1String("660") || type == QLatin1String("670")) {
        ++RodCounter;
        // Places and links its own records and may move SlotIdx past the coupling and rest slots,
        // so the common steps below are skipped.
        PlaceChainRod(true);
        return true;
    }
    // Stays -1 unless a clamp is split; otherwise it keeps the first half's index, because CurIdx
    // has moved to the second half when the links are made.
    int twinClamp = -1;
    if (trapeze && type == QLatin1String("114")) {
        PlaceType114();
    } else {
        if (trapeze) {
            PairRecord(CurIdx).Z3D_Y = 0;
            PairRecord(CurIdx).Z3D_Z = AccZ;
        }
        if (group == QLatin1String("77"))
            ClampBaseLength(PairRecord(CurIdx));
        if (!trapeze) {
            PairRecord(CurIdx).Z3D_Y = 0;
            PairRecord(CurIdx).Z3D_Z = AccZ;
        }
        // In a trapeze a group 72 part sits at 0 whatever the running offset; in a two-rod
        // hanger's stretch it keeps AccZ.
        if (trapeze && group == QLatin1String("72"))
            PairRecord(CurIdx).Z3D_Z = 0;
        {
            T_BTLE_rec &rec = PairRecord(CurIdx);
            if (clamp) {
                rec.Z3D_BTL = data::ClampOrderNo();
                rec.Z3D_E = T_RSL_Rec.RSL_E;
                // Trapezes store the pipe diameter without its fraction, two-rod hangers as it
                // stands.
                rec.Z3D_ROHR = trapeze ? TruncatedPipe() : k.K_RDM;
                AccZ += T_RSL_Rec.RSL_E;
            } else if (group == QLatin1String("78")) {
                rec.Z3D_BTL = data::StandardPartOrderNo();
                rec.Z3D_E = T_STA_Rec.STA_E;
                rec.Z3D_BRT = T_STA_Rec.STA_BREITE;
                AccZ += T_STA_Rec.STA_E;
            } else {
                rec.Z3D_BTL = data::StandardPartOrderNo();
                rec.Z3D_E = T_STA_Rec.STA_E;
                AccZ += T_STA_Rec.STA_E;
            }
        }
        if (clamp && ClampTwinFlag) {
            // The flag is set by ClampBaseLength for a group 77 part. Half the width goes to each
            // side, cut to an integer: 101 gives 50 and -50, along Y with K_DREHUNG_S and along X
            // without.
            const int w = static_cast<int>(std::trunc(T_STA_Rec.STA_BREITE / 2.0));
            // Copied by value, since taking the next record may move the list's elements.
            const T_BTLE_rec first = PairRecord(CurIdx);
            twinClamp = CurIdx;
            if (k.K_DREHUNG_S)
                PairRecord(CurIdx).Z3D_Y = w;
            else
                PairRecord(CurIdx).Z3D_X = w;
            TakeNextRecord();
            T_BTLE_rec &half = PairRecord(CurIdx);
            if (k.K_DREHUNG_S)
                half.Z3D_Y = -w;
            else
                half.Z3D_X = -w;
            half.Z3D_Z = first.Z3D_Z;
            half.Z3D_BTL = first.Z3D_BTL;
            half.Z3D_E = T_RSL_Rec.RSL_E;
            half.Z3D_ROHR = trapeze ? TruncatedPipe() : k.K_RDM;
        }
        if (trapeze && group == QLatin1String("71"))
            PlaceBracketCarriedPart(TCarriedPartLink::AfterTheBracket);
    }
    // After a bracket with a found carried part, CurIdx is the carried part, which then gets the
    // blocking length. The test still sees group 71 because the bracket's digits were put back.
    if (CarriesBlocking(trapeze)) {
        PairRecord(CurIdx).Z3D_E = PairRecord(CurIdx).Z3D_E + k.K_BLOCKIER;
        AccZ += k.K_BLOCKIER;
    }
    SetTurnFlags();
    // A clamp's row is no standard-part row: it brings no nuts.
    if (!clamp)
        AddNuts();
    // Done last, when both halves exist.
    if (twinClamp >= 0)
        LinkClampHalves(twinClamp);
    else
        LinkToPrevious();
    return true;
}

// --- trapezes ---------------------------------------------------------------

/// A rod in the trapeze's two chains: both chains' pieces at one offset.
void PlaceTrapezeRods()
{
    // Reads slots as PlaceChainRod does: the slot after the rod decides between a single rest
    // length and K_ANZ pieces with couplings, followed by the rest slot.
    const int rodSlot = SlotIdx;
    const QString rod = PartNoChars;
    ++SlotIdx;
    FormPartNoChars(SlotIdx);
    // Expects the current record to be empty and the row of the piece to be loaded. It fills that
    // record for the first chain and takes one more for the second. Both start at the same AccZ,
    // which therefore advances once, after the second piece is placed.
    const auto restPieces = [&rod](int length) {
        {
            T_BTLE_rec &first = PairRecord(CurIdx);
            first.Z3D_Y = AccY;
            first.Z3D_Z = AccZ;
            first.Z3D_BTL = data::StandardPartOrderNo();
            first.Z3D_E = length;
        }
        // The nut size must come from the rod; in the short case PartNoChars already shows the
        // slot after it. AddNuts puts the row's order numbers back, so the second piece still gets
        // the right one.
        AddNutsOfRod(rod);
        LinkIntoChain(BranchIdx1, false);
        TakeNextRecord();
        {
            T_BTLE_rec &second = PairRecord(CurIdx);
            second.Z3D_Y = HalfWidth;
            second.Z3D_Z = AccZ;
            second.Z3D_BTL = data::StandardPartOrderNo();
            second.Z3D_E = length;
        }
        AccZ += length;
        AddNutsOfRod(rod);
        LinkIntoChain(BranchIdx2, false);
    };
    if (PartNoChars.left(2) != QLatin1String("64")) {
        restPieces(RestLength(RodCounter));
        // The slot looked at is no coupling and still has to be walked as a part of its own.
        SlotIdx = rodSlot;
        return;
    }
    if (!ReadStandardRowOfPartNoChars()) {
        SlotIdx = rodSlot;
        return;
    }
    // Saved before the rod's row replaces the coupling's in the shared record.
    NextOrderNo = data::StandardPartOrderNo();
    NextPartNutCount = T_STA_Rec.STA_ADM;
    PartNoChars = rod;
    ReadStandardRowOfPartNoChars();
    // Each pass uses four records, so K_ANZ 2 fills eight and leaves a ninth empty for the rest
    // pieces.
    for (int piece = 0; piece < KFields.K_ANZ[rodSlot]; ++piece)
        AddTrapezeRodsWithCouplings();
    // The rest slot lies two after the rod; NextSlot continues behind it.
    SlotIdx = rodSlot + 2;
    FormPartNoChars(SlotIdx);
    if (!ReadStandardRowOfPartNoChars())
        return;
    restPieces(RestLength(RodCounter));
}

/// The part where the trapeze's chains meet (a beam of group 79 or a clamp,
/// its order numbers and length in the standard-part row).
void PlaceTrapezeMeeting()
{
    const TKFields &k = KFields;
    {
        T_BTLE_rec &rec = PairRecord(CurIdx);
        rec.Z3D_Y = 0;
        rec.Z3D_Z = AccZ;
        rec.Z3D_BTL = data::StandardPartOrderNo();
        rec.Z3D_BRT_DB = T_STA_Rec.STA_BREITE_M;
        rec.Z3D_E = T_STA_Rec.STA_E;
    }
    AccZ += T_STA_Rec.STA_E;
    const QChar third = PartNoChars.at(2);
    if (PartNoChars.startsWith(QLatin1Char('7'))) {
        // The blocking length goes into both the offset and the record, so the next part still
        // starts at this one's end: 80 with K_BLOCKIER 20 becomes 100.
        if (third == QLatin1Char('5') || third == QLatin1Char('7') || third == QLatin1Char('8') ||
            third == QLatin1Char('9')) {
            AccZ += k.K_BLOCKIER;
            PairRecord(CurIdx).Z3D_E = PairRecord(CurIdx).Z3D_E + k.K_BLOCKIER;
        }
        if (third == QLatin1Char('2'))
            SetTurnFlags();
    }
    T_BTLE_rec &rec = PairRecord(CurIdx);
    if (PartNoChars.startsWith(QLatin1String("79")))
        rec.Z3D_BRT = T_STA_Rec.STA_BREITE_M;
    // Decided by the order number text, not the part number. Both chains must be open; otherwise
    // the part is linked just to the record before it.
    const bool joins = rec.Z3D_BTL.startsWith(QLatin1String("79")) || rec.Z3D_BTL.startsWith(QLatin1Char('4'));
    if (joins && BranchIdx1 > -1 && BranchIdx2 > -1) {
        // The meeting part has two predecessors. If the chains end at 8 and 9 and this is 10, its
        // Prev_Idx is 8, its Prev_Idx2 is 9, and both records point to 10.
        rec.Prev_Idx = BranchIdx1;
        PairRecord(BranchIdx1).Next_Idx = CurIdx;
        rec.Prev_Idx2 = BranchIdx2;
        PairRecord(BranchIdx2).Next_Idx = CurIdx;
    } else {
        LinkToPrevious();
    }
}

/// One slot of the trapeze's two chains; true when it held the meeting part.
bool PlaceTrapezePairSlot()
{
    const TKFields &k = KFields;
    if (PartNoChars.startsWith(QLatin1String("63")))
        return false;
    const bool clamp = PartNoChars.startsWith(QLatin1Char('4'));
    if (!ReadSlotRow(clamp ? TCatalogueKind::Clamp : TCatalogueKind::Standard, k.K_BTL_8[SlotIdx]))
        return false;
    TakeNextRecord();
    const QString type = PartNoChars.left(3);
    if (PartNoChars.startsWith(QLatin1String("79"))) {
        PlaceTrapezeMeeting();
        return true;
    }
    if (clamp) {
        // Must come before PlaceTrapezeMeeting, which reads order number and length from the
        // standard row.
        ClampIntoStandardRow();
        PairRecord(CurIdx).Z3D_ROHR = TruncatedPipe();
        PlaceTrapezeMeeting();
        return true;
    }
    if (type == QLatin1String("660") || type == QLatin1String("670")) {
        ++RodCounter;
        PlaceTrapezeRods();
        return false;
    }
    // Worked out once and used for both records of the pair, so the two chains stay equally long.
    const bool blocking = CarriesBlocking(false);
    {
        T_BTLE_rec &first = PairRecord(CurIdx);
        first.Z3D_BTL = data::StandardPartOrderNo();
        first.Z3D_E = T_STA_Rec.STA_E;
        first.Z3D_Y = AccY;
        first.Z3D_Z = AccZ;
        if (blocking)
            first.Z3D_E = first.Z3D_E + k.K_BLOCKIER;
    }
    SetTurnFlags();
    AddNuts();
    // The first pair under a beam hangs from it: the first chain by the beam's Next_Idx, the
    // second by Next_Idx2. Setting the branch indices here opens both chains, which the later
    // calls with startChain false depend on.
    if (BeamIdx > -1) {
        PairRecord(CurIdx).Prev_Idx = BeamIdx;
        PairRecord(BeamIdx).Next_Idx = CurIdx;
        BranchIdx1 = CurIdx;
    } else {
        LinkIntoChain(BranchIdx1, false);
    }
    TakeNextRecord();
    {
        T_BTLE_rec &second = PairRecord(CurIdx);
        second.Z3D_BTL = data::StandardPartOrderNo();
        second.Z3D_E = T_STA_Rec.STA_E;
        second.Z3D_Y = HalfWidth;
        second.Z3D_Z = AccZ;
        // Advanced after the second record is positioned, because both parts of a pair share one
        // offset.
        AccZ += T_STA_Rec.STA_E;
        if (blocking) {
            AccZ += k.K_BLOCKIER;
            second.Z3D_E = second.Z3D_E + k.K_BLOCKIER;
        }
    }
    SetTurnFlags();
    AddNuts();
    if (BeamIdx > -1) {
        PairRecord(CurIdx).Prev_Idx = BeamIdx;
        PairRecord(BeamIdx).Next_Idx2 = CurIdx;
        // Cleared after the second part, since the first one needs it too. From here on pairs are
        // linked to their own chains.
        BeamIdx = -1;
        BranchIdx2 = CurIdx;
    } else {
        LinkIntoChain(BranchIdx2, false);
    }
    return false;
}

// --- two-rod hangers ----------------------------------------------------------

/// Places the first rod of a two-rod hanger on record CurIdx (slot s) and
/// returns the slot e the second chain's rod is read from.
int PlaceFirstChainRod(int s, const QString &rod)
{
    // The returned slot e depends on how the second chain's rod is listed. Normally it has slots
    // of its own, after this rod: s + 1 without a coupling, s + 3 after rod, coupling and rest.
    FormPartNoChars(s + 1);
    if (PartNoChars.left(2) != QLatin1String("64")) {
        const int length = RestLength(RodCounter);
        PlaceStandardPart(AccY, AccZ2, length);
        AccZ2 += length;
        AddNutsOfRod(rod);
        LinkIntoChain(BranchIdx1, true);
        // At the third run both chains share one rod. RodCounter goes back to 2 and e stays s, so
        // PlaceSecondChainRod counts to 3 again and uses the same rest length. The first run, by
        // contrast, uses rest length 1 for this chain and 2 for the other.
        if (RodCounter == 3) {
            RodCounter = 2;
            return s;
        }
        return s + 1;
    }
    // Without a row for the coupling nothing is placed for this chain, and the second chain is
    // read from the same slot.
    if (!ReadStandardRowOfPartNoChars())
        return s;
    NextOrderNo = data::StandardPartOrderNo();
    NextPartNutCount = T_STA_Rec.STA_ADM;
    PartNoChars = rod;
    ReadStandardRowOfPartNoChars();
    for (int piece = 0; piece < KFields.K_ANZ[s]; ++piece)
        AddRodWithCouplingChain1();
    FormPartNoChars(s + 2);
    if (!ReadStandardRowOfPartNoChars())
        return s + 2;
    const int length = RestLength(RodCounter);
    PlaceStandardPart(AccY, AccZ2, length);
    AddNuts();
    AccZ2 += length;
    int e = s + 3;
    if (RodCounter == 3) {
        RodCounter = 2;
        e = s;
    }
    LinkIntoChain(BranchIdx1, true);
    return e;
}

/// The second chain's rod from slot e; SlotIdx is left so the walk goes on
/// after what it read.
void PlaceSecondChainRod(int e)
{
    // The first chain has filled the current record, so the second chain's rod needs a new one.
    TakeNextRecord();
    ++RodCounter;
    FormPartNoChars(e + 1);
    if (PartNoChars.left(2) != QLatin1String("64")) {
        // The standing row may belong to another slot, so the rod's own is read before its order
        // number and nut count are used.
        ReadSlotRow(TCatalogueKind::Standard, KFields.K_BTL_8[e]);
        const int length = RestLength(RodCounter);
        PlaceStandardPart(HalfWidth, AccZ, length);
        AccZ += length;
        AddNutsOfRod(QString::number(KFields.K_BTL_8[e], 'f', 0));
        LinkIntoChain(BranchIdx2, true);
        // NextSlot raises SlotIdx first, so the walk goes on at e + 1.
        SlotIdx = e;
        return;
    }
    if (!ReadStandardRowOfPartNoChars()) {
        SlotIdx = e;
        return;
    }
    NextOrderNo = data::StandardPartOrderNo();
    NextPartNutCount = T_STA_Rec.STA_ADM;
    FormPartNoChars(e);
    ReadStandardRowOfPartNoChars();
    for (int piece = 0; piece < KFields.K_ANZ[e]; ++piece)
        AddRodWithCouplingChain2();
    // Slots e to e + 2 hold rod, coupling and rest, so the walk goes on at e + 3.
    SlotIdx = e + 2;
    FormPartNoChars(e + 2);
    if (!ReadStandardRowOfPartNoChars())
        return;
    const int length = RestLength(RodCounter);
    PlaceStandardPart(HalfWidth, AccZ, length);
    AccZ += length;
    AddNuts();
    LinkIntoChain(BranchIdx2, true);
}

/// Type 114 in both chains: each record placed back up by the length of the
/// part whose third digit is 0.
void PlaceTwinType114()
{
    // With acc 0, a length of 500 and 300 for the part with third digit 0, TopZ1 becomes 200,
    // which is the record's position, and acc ends at 700. TopZ2 keeps the 300 for the correction
    // PlaceTwoRodPairSlot makes afterwards. The row must be type 114's on entry, and rereading it
    // at the end prepares the second chain's call.
    const auto place = [](int &acc, int y, int &branch) {
        TopZ1 = acc + T_STA_Rec.STA_E;
        PartNoChars[2] = QLatin1Char('0');
        const int upper = ReadStandardRowOfPartNoChars() ? T_STA_Rec.STA_E : 0;
        TopZ1 -= upper;
        TopZ2 = upper;
        PairRecord(CurIdx).Z3D_Y = y;
        PairRecord(CurIdx).Z3D_Z = TopZ1;
        PartNoChars[2] = QLatin1Char('4');
        ReadStandardRowOfPartNoChars();
        PairRecord(CurIdx).Z3D_BTL = data::StandardPartOrderNo();
        PairRecord(CurIdx).Z3D_E = T_STA_Rec.STA_E;
        acc = TopZ1 + T_STA_Rec.STA_E;
        LinkIntoChain(branch, true);
    };
    // The first chain's offset is AccZ2 and the second's is AccZ.
    place(AccZ2, AccY, BranchIdx1);
    TakeNextRecord();
    place(AccZ, HalfWidth, BranchIdx2);
}

/// The meeting part of a two-rod hanger (a yoke of group 79 or the clamp).
void PlaceTwoRodMeeting(bool clamp)
{
    const TKFields &k = KFields;
    {
        T_BTLE_rec &rec = PairRecord(CurIdx);
        rec.Z3D_Y = 0;
        rec.Z3D_Z = AccZ;
        rec.Z3D_BTL = data::StandardPartOrderNo();
        rec.Z3D_BRT_DB = T_STA_Rec.STA_BREITE_M;
        rec.Z3D_E = T_STA_Rec.STA_E;
        if (clamp) {
            rec.Z3D_E = T_RSL_Rec.RSL_E;
            rec.Z3D_ROHR = TruncatedPipe();
        }
    }
    // For a clamp this is the length ClampIntoStandardRow copied in, so the caller must have run
    // it first.
    AccZ += T_STA_Rec.STA_E;
    if (PartNoChars.startsWith(QLatin1String("79"))) {
        const QChar third = PartNoChars.at(2);
        if (third == QLatin1Char('5') || third == QLatin1Char('7') || third == QLatin1Char('8') ||
            third == QLatin1Char('9')) {
            AccZ += k.K_BLOCKIER;
            PairRecord(CurIdx).Z3D_E = PairRecord(CurIdx).Z3D_E + k.K_BLOCKIER;
        }
        PairRecord(CurIdx).Z3D_BRT = T_STA_Rec.STA_BREITE_M;
    }
    // A clamp's row is no standard-part row: it brings no nuts.
    if (!clamp)
        AddNuts();
    // Each chain is joined if it is open, so a hanger with one filled chain still gets its link.
    if (BranchIdx1 > -1) {
        PairRecord(CurIdx).Prev_Idx = BranchIdx1;
        PairRecord(BranchIdx1).Next_Idx = CurIdx;
    }
    if (BranchIdx2 > -1) {
        PairRecord(CurIdx).Prev_Idx2 = BranchIdx2;
        PairRecord(BranchIdx2).Next_Idx = CurIdx;
    }
    // The chains end here. Parts below are single and are linked to the record before them.
    BranchIdx1 = -1;
    BranchIdx2 = -1;
}

/// One slot of the two-rod hanger's two chains; true when it held the
/// meeting part.
bool PlaceTwoRodPairSlot()
{
    const TKFields &k = KFields;
    const QString type = PartNoChars.left(3);
    // Handled before a row is read or a record taken, because PlaceTwinConstantHangers reads its
    // slots and takes its records itself.
    if (type == QLatin1String("111")) {
        PlaceTwinConstantHangers();
        return false;
    }
    if (PartNoChars.startsWith(QLatin1String("63")))
        return false;
    const bool clamp = PartNoChars.startsWith(QLatin1Char('4'));
    if (!ReadSlotRow(clamp ? TCatalogueKind::Clamp : TCatalogueKind::Standard, k.K_BTL_8[SlotIdx]))
        return false;
    TakeNextRecord();
    if (PartNoChars.startsWith(QLatin1String("79"))) {
        PlaceTwoRodMeeting(false);
        return true;
    }
    if (clamp) {
        // PlaceTwoRodMeeting takes the order number and the advance of AccZ from the standard row.
        ClampIntoStandardRow();
        PlaceTwoRodMeeting(true);
        return true;
    }
    if (type == QLatin1String("660") || type == QLatin1String("670")) {
        ++RodCounter;
        const int e = PlaceFirstChainRod(SlotIdx, PartNoChars);
        PlaceSecondChainRod(e);
        return false;
    }
    const QString group = PartNoChars.left(2);
    if (type == QLatin1String("114")) {
        PlaceTwinType114();
    } else {
        {
            T_BTLE_rec &first = PairRecord(CurIdx);
            first.Z3D_Y = AccY;
            // Group 72 goes to the chains' starting heights, which PlaceTwoRodHanger stores in
            // TopZ1 and TopZ2, or to what a type 114 has left there since.
            first.Z3D_Z = group == QLatin1String("72") ? TopZ1 : AccZ2;
            first.Z3D_BTL = data::StandardPartOrderNo();
            first.Z3D_E = T_STA_Rec.STA_E;
            if (group == QLatin1String("78"))
                first.Z3D_BRT = T_STA_Rec.STA_BREITE;
        }
        AccZ2 += T_STA_Rec.STA_E;
        SetTurnFlags();
        // Type 715 gets its nuts at the end, when CurIdx may already be on the carried parts.
        if (type != QLatin1String("715"))
            AddNuts();
        LinkIntoChain(BranchIdx1, true);
        TakeNextRecord();
        {
            T_BTLE_rec &second = PairRecord(CurIdx);
            second.Z3D_Y = HalfWidth;
            second.Z3D_Z = group == QLatin1String("72") ? TopZ2 : AccZ;
            second.Z3D_BTL = data::StandardPartOrderNo();
            second.Z3D_E = T_STA_Rec.STA_E;
            if (group == QLatin1String("78"))
                second.Z3D_BRT = T_STA_Rec.STA_BREITE;
        }
        AccZ += T_STA_Rec.STA_E;
        LinkIntoChain(BranchIdx2, true);
        if (group == QLatin1String("71")) {
            // Steps both chains back from the bracket's end: STA_E 200, STA_BREITE_M 50 and STA_X
            // 20 give 230, so an offset of 200 becomes -30.
            const int back = T_STA_Rec.STA_E + T_STA_Rec.STA_BREITE_M - T_STA_Rec.STA_X;
            AccZ2 -= back;
            AccZ -= back;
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
                const int derived = T_STA_Rec.STA_E;
                // The carried parts are placed one length higher, and the offsets return
                // afterwards: from -30 with length 100 they sit at -130, and both offsets end at
                // -30 again.
                AccZ2 -= derived;
                AccZ -= derived;
                const auto carried = [derived](int y, int z, int &branch) {
                    TakeNextRecord();
                    PlaceStandardPart(y, z, derived);
                    LinkIntoChain(branch, true);
                };
                carried(AccY, AccZ2, BranchIdx1);
                carried(HalfWidth, AccZ, BranchIdx2);
                // The last four records are the two brackets followed by their two carried parts.
                if (k.K_DREHUNG_KH)
                    for (int i = CurIdx - 3; i <= CurIdx; ++i)
                        PairRecord(i).Z3D_DREH90 = 1;
                AccZ2 += derived;
                AccZ += derived;
            }
            // The tests for blocking length and turn flags below look at the bracket's number
            // again.
            PartNoChars[0] = QLatin1Char('7');
            PartNoChars[2] = QLatin1Char('5');
            PartNoChars[6] = QLatin1Char('6');
        }
    }
    if (CarriesBlocking(true)) {
        AccZ2 += k.K_BLOCKIER;
        AccZ += k.K_BLOCKIER;
        PairRecord(CurIdx).Z3D_E = PairRecord(CurIdx).Z3D_E + k.K_BLOCKIER;
        // The last two records are the same part in either chain, so both grow while each offset
        // advances once.
        PairRecord(CurIdx - 1).Z3D_E = PairRecord(CurIdx - 1).Z3D_E + k.K_BLOCKIER;
    }
    if (type == QLatin1String("114")) {
        // Continues the example from PlaceTwinType114: 700 + 300 - 500 leaves the chain at 500,
        // plus the blocking length added above.
        AccZ2 = AccZ2 + TopZ2 - T_STA_Rec.STA_E;
        AccZ = AccZ + TopZ2 - T_STA_Rec.STA_E;
    }
    SetTurnFlags();
    AddNuts();
    if (type == QLatin1String("715")) {
        // The first chain's nuts follow the second chain's.
        const int kept = CurIdx;
        // AddNuts works on CurIdx, so the index steps back to the first chain's record for the
        // call. It is put back even on an exception, since later records are counted from it.
        CurIdx = kept - 1;
        try {
            AddNuts();
        } catch (...) {
            CurIdx = kept;
            throw;
        }
        CurIdx = kept;
    }
    return false;
}

} // namespace

void PlaceTrapeze()
{
    ResetWalk();
    HalfWidth = static_cast<int>(std::trunc(SupportSummary.SupportWidth / 2.0));
    bool twoChains = false;
    while (NextSlot()) {
        // A beam opens the two chains and the meeting part closes them; a later beam can open them
        // again.
        if (twoChains) {
            if (PlaceTrapezePairSlot())
                twoChains = false;
            continue;
        }
        bool beam = false;
        if (!PlaceStretchSlot(true, beam))
            return;
        // Set by the slot just placed, so the pair handling starts with the slot after the beam.
        twoChains = beam;
    }
}

void PlaceTwoRodHanger()
{
    ResetWalk();
    HalfWidth = static_cast<int>(std::trunc(SupportSummary.SupportWidth / 2.0));
    AccY = -HalfWidth;
    const TKFields &k = KFields;
    if (k.K_ST_E_6) {
        AccZ = 0;
        AccZ2 = 0;
        TopZ1 = 0;
        TopZ2 = 0;
    } else {
        // The chain with the larger K_HM_Q value starts lower by the difference. Values 500 and
        // 350 give AccZ 150 and AccZ2 0; swapped, they give AccZ2 150 and AccZ 0. Equal values
        // start both at 0.
        if (k.K_HM_Q_1 > k.K_HM_Q_2) {
            AccZ2 = 0;
            AccZ = static_cast<int>(std::trunc(k.K_HM_Q_1 - k.K_HM_Q_2));
        } else {
            AccZ = 0;
            AccZ2 = static_cast<int>(std::trunc(k.K_HM_Q_2 - k.K_HM_Q_1));
        }
        // Keeps the starting heights for group 72 parts, because AccZ and AccZ2 move on with each
        // part.
        TopZ1 = AccZ2;
        TopZ2 = AccZ;
    }
    // The walk begins in the two chains and changes once, at the meeting part, to the single
    // stretch.
    bool twoChains = true;
    while (NextSlot()) {
        if (twoChains) {
            if (PlaceTwoRodPairSlot())
                twoChains = false;
            continue;
        }
        // Required by the call but stays false, since beams are recognised just for trapezes.
        bool beam = false;
        if (!PlaceStretchSlot(false, beam))
            return;
    }
}

} // namespace zapra::ole
