// Dynamic supports of the positioned part list (module SP3dfuell): struts,
// shock absorbers and their extensions from the dynamic-part catalogue, rods
// of the design's rest lengths.
#include "OLE_SERVER/SP3dfuell.h"

#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uOrderNumbers.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace zapra::ole {

namespace {

T_BTLE_rec &DynamicRecord(int index)
{
    if (index < 0 || index >= Z3D_BTLE.size())
        throw std::out_of_range("Range check error: Z3D_BTLE index " + std::to_string(index));
    return Z3D_BTLE[index];
}

/// Parts that are no rods: their own length plus what a skipped part left.
void PlaceDynamicPart(bool dynamic)
{
    const TKFields &k = KFields;
    const QString type = PartNoChars.left(3);
    const int own = CurIdx;
    {
        T_BTLE_rec &rec = DynamicRecord(own);
        rec.Z3D_Y = AccY;
        rec.Z3D_Z = AccZ;
        int e = 0;
        if (dynamic) {
            rec.Z3D_BTL = data::DynamicPartOrderNo();
            e = T_DYN_Rec.DYN_E;
        } else {
            rec.Z3D_BTL = data::StandardPartOrderNo();
            e = T_STA_Rec.STA_E;
        }
        rec.Z3D_E = e + CarryE;
        AccZ += e + CarryE;
        if (type == QLatin1String("202")) {
            E202 = T_STA_Rec.STA_E;
            rec.Z3D_UANSCHL = 1;
            rec.Z3D_E = static_cast<long long>(std::trunc(double(T_STA_Rec.STA_E) + CarryE)) + k.K_RESTLAENGE_2;
            AccZ += k.K_RESTLAENGE_2;
        }
        if (PartNoChars.startsWith(QLatin1String("36"))) {
            rec.Z3D_ROHR = k.K_RDM;
            rec.Z3D_LG = k.K_LG_MAX;
        }
    }
    if (PartNoChars.startsWith(QLatin1String("36")) && k.K_INLAYSHEARLOG >= 1) {
        // Shear lugs: one record each, at the lower end of the record
        // before, not linked.
        for (int position = 1; position <= TPartPositions<int>::Count; ++position) {
            const std::int32_t key = PartList.KB_BTL_8[position];
            if (key != 81003001 && key != 81003002)
                continue;
            T_BTLE_rec &lug = TakeInlayRecord(CurIdx);
            lug.Z3D_BTL = PartList.KB_BTL_ZUS[position];
        }
    }
    if (own > 0) {
        DynamicRecord(own).Prev_Idx = own - 1;
        DynamicRecord(own - 1).Next_Idx = own;
    }
}

/// Rod-like parts (types 300, 320, 390, 209): the rest length of their run.
void PlaceDynamicRod()
{
    const TKFields &k = KFields;
    const QString type = PartNoChars.left(3);
    ++RodCounter;
    const int length = RestLength(RodCounter);
    T_BTLE_rec &rec = DynamicRecord(CurIdx);
    rec.Z3D_Y = AccY;
    rec.Z3D_Z = AccZ;
    if (type == QLatin1String("300")) {
        rec.Z3D_BTL = data::DynamicPartOrderNo();
        rec.Z3D_E = length + T_DYN_Rec.DYN_E;
        AccZ += length;
        rec.Z3D_UANSCHL = 1;
        if (PartNoChars.at(7) > QLatin1Char('1'))
            DynamicRecord(CurIdx - 1).Z3D_UANSCHL = 0;
    } else if (type == QLatin1String("390") || type == QLatin1String("320")) {
        rec.Z3D_BTL = data::DynamicPartOrderNo();
        rec.Z3D_E = length;
        AccZ += length;
    } else {
        rec.Z3D_BTL = data::StandardPartOrderNo();
        rec.Z3D_E = length + T_STA_Rec.STA_E;
        AccZ += T_STA_Rec.STA_E + length;
        AccZ -= E202;
        T_BTLE_rec &previous = DynamicRecord(CurIdx - 1);
        previous.Z3D_UANSCHL = 0;
        previous.Z3D_E = T_STA_Rec.STA_E;
        rec.Z3D_Z = T_STA_Rec.STA_E + previous.Z3D_Z;
        rec.Z3D_E = k.K_RESTLAENGE_1;
    }
    LinkToPrevious();
}

bool IsDynamicRod(const QString &type)
{
    return type == QLatin1String("300") || type == QLatin1String("320") || type == QLatin1String("390") ||
           type == QLatin1String("209");
}

} // namespace

void PlaceDynamicSupport()
{
    ResetWalk();
    Idx162 = 0;
    RemHeight = KFields.K_HOEHE_GES;
    CarryE = 0;
    E202 = 0;
    while (NextSlot()) {
        const bool dynamic = PartNoChars.startsWith(QLatin1Char('3'));
        const double key = KFields.K_BTL_8[SlotIdx];
        if (!ReadSlotRow(dynamic ? TCatalogueKind::Dynamic : TCatalogueKind::Standard, key))
            continue;
        const QString type = PartNoChars.left(3);
        if (dynamic)
            RemHeight -= T_DYN_Rec.DYN_E;
        if (type == QLatin1String("162"))
            Idx162 = CurIdx + 1;
        bool tilted = false;
        if (type == QLatin1String("351") || type == QLatin1String("353")) {
            if (KFields.K_DYN_RSBK_KZ) {
                // No record: its length lengthens every later part that is no rod.
                CarryE = T_DYN_Rec.DYN_E;
                continue;
            }
            tilted = true;
        }
        TakeNextRecord();
        if (tilted)
            DynamicRecord(CurIdx).Z3D_KIPP = 1;
        if (IsDynamicRod(type))
            PlaceDynamicRod();
        else
            PlaceDynamicPart(dynamic);
    }
}

void FitDynamicHeight()
{
    if (ConfigurationLetter(4) != u'F' || Idx162 == 0)
        return;
    // The parts after the 162 follow it where there are such parts (a 162
    // placed last or last but one is fitted all the same).
    DynamicRecord(Idx162).Z3D_E = RemHeight;
    if (Idx162 + 1 >= Z3D_BTLE.size())
        return;
    T_BTLE_rec &next = Z3D_BTLE[Idx162 + 1];
    next.Z3D_Z = std::trunc(RemHeight + Z3D_BTLE[Idx162].Z3D_Z);
    if (Idx162 + 2 >= Z3D_BTLE.size())
        return;
    T_BTLE_rec &after = Z3D_BTLE[Idx162 + 2];
    if (after.Z3D_Z != 0)
        after.Z3D_Z = std::trunc(next.Z3D_E + next.Z3D_Z);
}

} // namespace zapra::ole
