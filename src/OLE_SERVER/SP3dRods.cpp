// Rod pieces with couplings and the nuts of a part (module SP3dfuell).
#include "OLE_SERVER/SP3dfuell.h"

#include "calc/uCalcState.h"
#include "calc/uStdPartSelect.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uOrderNumbers.h"
#include "data/store/KFields.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace zapra::ole {

namespace {

// Blanks fill the eight key characters of a short number, and characters past the eighth are
// dropped. ReadStatus 0 after the search means the row was found.
bool ReadStandardRowFromCatalogue(const QString &partNo)
{
    for (int i = 0; i < 8; ++i)
        Calc.PartKey[static_cast<std::size_t>(i)] = i < partNo.size() ? partNo.at(i).unicode() : u' ';
    FindStandardPart();
    return ReadStatus == 0;
}

// The reader sits in a function-local static and is returned by reference, so SetStandardRowReader
// can swap it in place.
TStandardRowReader &StandardRowReader()
{
    static TStandardRowReader reader = &ReadStandardRowFromCatalogue;
    return reader;
}

T_BTLE_rec &RodRecord(int index)
{
    // CurIdx is -1 until a record is taken, hence the lower bound. Don't hold the returned
    // reference across TakeNextRecord: growing the list may move its elements.
    if (index < 0 || index >= Z3D_BTLE.size())
        throw std::out_of_range("Range check error: Z3D_BTLE index " + std::to_string(index));
    return Z3D_BTLE[index];
}

/// The imperial catalogue's rods of types 660 and 670 are longer; the row
/// keeps the replaced length for the rest of the call.
void ImperialRodLength()
{
    if (!KFields.K_KATA_KZ)
        return;
    const QString type = PartNoChars.left(3);
    if (type != QLatin1String("660") && type != QLatin1String("670"))
        return;
    // A replaced length such as 3657 matches no case, so the call for each further piece of the
    // same run changes nothing.
    switch (T_STA_Rec.STA_E) {
    case 3000:
        T_STA_Rec.STA_E = 3657;
        break;
    case 2500:
        T_STA_Rec.STA_E = 3048;
        break;
    case 2000:
        T_STA_Rec.STA_E = 2438;
        break;
    default:
        break;
    }
}

/// Fills record CurIdx as a rod piece at (y, z).
void FillRod(int y, int z)
{
    T_BTLE_rec &rec = RodRecord(CurIdx);
    rec.Z3D_Y = y;
    rec.Z3D_Z = z;
    rec.Z3D_BTL = data::StandardPartOrderNo();
    rec.Z3D_E = T_STA_Rec.STA_E;
}

/// Fills record CurIdx as a coupling at (y, z).
void FillCoupling(int y, int z)
{
    T_BTLE_rec &rec = RodRecord(CurIdx);
    rec.Z3D_Y = y;
    rec.Z3D_Z = z;
    rec.Z3D_BTL = NextOrderNo;
    rec.Z3D_E = 0;
}

enum class TRodLink { Previous, Chain1, Chain2 };

void Link(TRodLink how)
{
    switch (how) {
    case TRodLink::Previous:
        LinkToPrevious();
        break;
    case TRodLink::Chain1:
        LinkIntoChain(BranchIdx1, true);
        break;
    case TRodLink::Chain2:
        LinkIntoChain(BranchIdx2, true);
        break;
    }
}

/// Rod, next record, coupling, next record.
void RodAndCoupling(int y, int &z, TRodLink how)
{
    ImperialRodLength();
    FillRod(y, z);
    Link(how);
    // z is the caller's running offset: a rod of 3000 at 0 puts its coupling at 3000. The coupling
    // has length 0, so the next rod starts there too.
    z += T_STA_Rec.STA_E;
    AddNuts();
    TakeNextRecord();
    FillCoupling(y, z);
    Link(how);
    AddNutsOfNextPart();
    // Leaves an empty record as the current one, for the next piece or the rest piece to fill.
    TakeNextRecord();
}

} // namespace

// Returns the reader used so far, so a caller can put it back; a null reader selects the catalogue
// again.
TStandardRowReader SetStandardRowReader(TStandardRowReader reader)
{
    return std::exchange(StandardRowReader(), reader ? reader : &ReadStandardRowFromCatalogue);
}

void LinkToPrevious()
{
    if (CurIdx - 1 > -1) {
        RodRecord(CurIdx).Prev_Idx = CurIdx - 1;
        RodRecord(CurIdx - 1).Next_Idx = CurIdx;
    }
}

// `branch` is the index of the chain's last record, or -1 while the chain is empty. With branch 2
// and CurIdx 5, records 2 and 5 are linked both ways and branch becomes 5. On an empty chain the
// record becomes its start only if startChain is set; otherwise nothing is linked.
void LinkIntoChain(int &branch, bool startChain)
{
    if (branch > -1) {
        RodRecord(CurIdx).Prev_Idx = branch;
        RodRecord(branch).Next_Idx = CurIdx;
        branch = CurIdx;
    } else if (startChain) {
        branch = CurIdx;
    }
}

void AddRodWithCoupling()
{
    RodAndCoupling(AccY, AccZ, TRodLink::Previous);
}

void AddCentredRodWithCoupling()
{
    RodAndCoupling(0, AccZ, TRodLink::Previous);
}

// The first chain runs on AccZ2 and the second on AccZ, so the two can stand at different heights.
void AddRodWithCouplingChain1()
{
    RodAndCoupling(AccY, AccZ2, TRodLink::Chain1);
}

void AddRodWithCouplingChain2()
{
    RodAndCoupling(HalfWidth, AccZ, TRodLink::Chain2);
}

// One pass fills four records and takes a fifth: from CurIdx 4, rods at 4 and 5, couplings at 6
// and 7, and 8 left empty. startChain is false, so both chains must already be open to be linked.
void AddTrapezeRodsWithCouplings()
{
    ImperialRodLength();
    // Both rods at one offset, both couplings at the advanced one.
    FillRod(AccY, AccZ);
    LinkIntoChain(BranchIdx1, false);
    AddNuts();
    TakeNextRecord();
    FillRod(HalfWidth, AccZ);
    LinkIntoChain(BranchIdx2, false);
    AddNuts();
    AccZ += T_STA_Rec.STA_E;
    TakeNextRecord();
    FillCoupling(AccY, AccZ);
    LinkIntoChain(BranchIdx1, false);
    AddNutsOfNextPart();
    TakeNextRecord();
    FillCoupling(HalfWidth, AccZ);
    LinkIntoChain(BranchIdx2, false);
    AddNutsOfNextPart();
    TakeNextRecord();
}

void AddNuts()
{
    if (T_STA_Rec.STA_ADM <= 0)
        return;
    // LookUpNutPart overwrites the standard row, so the part's values are kept here and put back
    // at the end; callers go on using STA_E and the order numbers.
    const std::int16_t count = T_STA_Rec.STA_ADM;
    const auto orderNo = T_STA_Rec.STA_L_NR;
    const auto orderNoK = T_STA_Rec.STA_L_NR_K;
    const std::int16_t keptX = T_STA_Rec.STA_X;
    const std::int16_t keptE = T_STA_Rec.STA_E;
    bool ok = false;
    // Characters 4 and 5 of the part number give the nut size: "66012" gives 12. Text that is no
    // integer throws.
    const int size = PartNoChars.mid(3, 2).trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid integer value").arg(PartNoChars.mid(3, 2)).toStdString());
    LookUpNutPart(size);
    const T_BTLE_rec &part = RodRecord(CurIdx);
    const auto addNut = [&](double z) {
        ++HXIdx;
        while (Z3D_HX.size() < HXIdx + 1)
            Z3D_HX.append(T_Z3D_HXrec{});
        T_Z3D_HXrec &nut = Z3D_HX[HXIdx];
        nut.Z3D_BTL = data::StandardPartOrderNo();
        nut.Z3D_X = part.Z3D_X;
        nut.Z3D_Y = part.Z3D_Y;
        nut.Z3D_Z = z;
    };
    // STA_X is now the nut's own, while keptX is the part's. For a part at 100 with length 200,
    // keptX 20 and a nut STA_X of 10, the nuts go to 100 - 20 + 5 = 85 and, if the count is 2, to
    // 300 + 20 - 5 = 315.
    const int halfNut = static_cast<int>(std::trunc(T_STA_Rec.STA_X / 2.0));
    addNut(part.Z3D_Z - keptX + halfNut);
    if (count == 2)
        addNut(part.Z3D_Z + part.Z3D_E + keptX - halfNut);
    T_STA_Rec.STA_ADM = count;
    T_STA_Rec.STA_L_NR = orderNo;
    T_STA_Rec.STA_L_NR_K = orderNoK;
    T_STA_Rec.STA_X = keptX;
    T_STA_Rec.STA_E = keptE;
}

void AddNutsOfRod(const QString &rod)
{
    // AddNuts takes the nut size from PartNoChars, which may already show the slot after the rod,
    // so the rod's number stands in for the call.
    const QString lookedAt = PartNoChars;
    PartNoChars = rod;
    try {
        AddNuts();
    } catch (...) {
        PartNoChars = lookedAt;
        throw;
    }
    PartNoChars = lookedAt;
}

// The row and number still belong to the rod; just the nut count is exchanged for the coupling's.
void AddNutsOfNextPart()
{
    const std::int16_t kept = T_STA_Rec.STA_ADM;
    T_STA_Rec.STA_ADM = static_cast<std::int16_t>(NextPartNutCount);
    AddNuts();
    T_STA_Rec.STA_ADM = kept;
}

void PlaceTwinConstantHangers()
{
    // The lambda advances SlotIdx before reading, so it starts one slot back. From slot 2, the
    // first chain reads slots 2 to 4, SlotIdx returns to 1, and the second chain reads the same
    // slots; the walk then goes on at 5.
    SlotIdx -= 1;
    const int first = SlotIdx;
    // Each rod's hangers are linked into its chain, so the part and joint
    // list sees one building connection part per chain.
    const auto rod = [](int y, int &z, int &branch) {
        for (int i = 0; i < 3; ++i) {
            ++SlotIdx;
            if (SlotIdx > 30 || KFields.K_BTL_8[SlotIdx] == 0)
                return false;
            PartNoChars = QString::number(KFields.K_BTL_8[SlotIdx], 'f', 0);
            const QString type = PartNoChars.left(3);
            const bool hanger = type == QLatin1String("111") || type == QLatin1String("110") ||
                                type == QLatin1String("112");
            if (!hanger || !StandardRowReader()(PartNoChars))
                continue;
            TakeNextRecord();
            T_BTLE_rec &rec = RodRecord(CurIdx);
            rec.Z3D_Y = y;
            rec.Z3D_Z = z;
            rec.Z3D_BTL = data::StandardPartOrderNo();
            rec.Z3D_E = T_STA_Rec.STA_E;
            z += T_STA_Rec.STA_E;
            if (type == QLatin1String("112"))
                rec.Z3D_KIPP = 1;
            if (KFields.K_DREHUNG_KH)
                rec.Z3D_DREH90 = 1;
            if (type == QLatin1String("110")) {
                z += KFields.K_BLOCKIER;
                rec.Z3D_E = rec.Z3D_E + KFields.K_BLOCKIER;
            }
            LinkIntoChain(branch, true);
        }
        return true;
    };
    if (!rod(AccY, AccZ2, BranchIdx1))
        return;
    SlotIdx = first;
    if (!rod(HalfWidth, AccZ, BranchIdx2))
        return;
    if (KFields.K_DREHUNG_KH) {
        if (ConfigurationLetter(7) == u'A') {
            RodRecord(1).Z3D_DREH90 = 1;
            RodRecord(2).Z3D_DREH90 = 1;
        } else {
            // With three hangers placed per chain, the last six records are hangers, so CurIdx - 7
            // and CurIdx - 6 are the two records before them.
            RodRecord(CurIdx - 7).Z3D_DREH90 = 1;
            RodRecord(CurIdx - 6).Z3D_DREH90 = 1;
        }
        // These records aren't taken yet; their turn waits until TakeNextRecord reaches them.
        TurnRecordWhenPlaced(CurIdx + 1);
        TurnRecordWhenPlaced(CurIdx + 2);
    }
}

void LookUpNutPart(int size)
{
    const QString kept = PartNoChars;
    // Size 8 gives "63008000". The row read stays in T_STA_Rec for AddNuts, while PartNoChars is
    // put back.
    PartNoChars = QStringLiteral("630") + QStringLiteral("%1").arg(size, 2, 10, QLatin1Char('0')) +
                  QStringLiteral("0") + QStringLiteral("00");
    try {
        StandardRowReader()(PartNoChars);
    } catch (...) {
        PartNoChars = kept;
        throw;
    }
    PartNoChars = kept;
}

} // namespace zapra::ole
