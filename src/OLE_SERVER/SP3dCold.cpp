// Cold (cryogenic) supports of the positioned part list (module SP3dfuell):
// one record per cold part, lengths by the part's group.
#include "OLE_SERVER/SP3dfuell.h"

#include "common/diafeld.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/uOrderNumbers.h"
#include "data/store/KFields.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace zapra::ole {

namespace {

// The key goes in through the shared record T_CLD_Rec and the row is used from its fields, so the
// caller must take what it needs before the next read.
bool ReadColdRowFromCatalogue(double key)
{
    T_CLD_Rec.CLD_NRN = key;
    PGCOOL_ReadDirect();
    return ReadStatus == 0;
}

TColdRowReader &ColdRowReader()
{
    static TColdRowReader reader = &ReadColdRowFromCatalogue;
    return reader;
}

/// Distance from the pipe axis to the chord of half length CLD_A, plus CLD_N.
int ColdClampLength(double pipeDiameter, double halfChord, double offset)
{
    // The negated comparison also refuses a NaN diameter. A chord longer than the diameter would
    // put the argument of asin above 1.
    if (!(pipeDiameter > 0) || 2 * halfChord > pipeDiameter)
        throw std::domain_error("Invalid floating point operation");
    // Diameter 114.3 with half chord 30 gives 48.64. With an offset of 12.7 the result is 48 + 12
    // = 60, because the two values are truncated separately and not as their sum 61.34.
    const double axisToChord = pipeDiameter * std::cos(std::asin(2 * halfChord / pipeDiameter)) / 2;
    return static_cast<int>(std::trunc(axisToChord)) + static_cast<int>(std::trunc(offset));
}

} // namespace

TColdRowReader SetColdRowReader(TColdRowReader reader)
{
    // Hands back the reader used until now, so that a caller can put it back later. Null selects
    // the catalogue reader.
    return std::exchange(ColdRowReader(), reader ? reader : &ReadColdRowFromCatalogue);
}

void ColdStart()
{
    ResetWalk();
    ColdLoop();
}

void ColdLoop()
{
    // The index is raised before the slot is read, so slot 30 is the last one. A key of 0 ends the
    // walk early, a failed read skips just that slot.
    while (SlotIdx < 30) {
        ++SlotIdx;
        const double key = KFields.K_BTL_8[SlotIdx];
        if (key == 0)
            break;
        const QString partNo = QString::number(key, 'f', 0);
        if (!ColdRowReader()(key))
            continue;
        TakeNextRecord();
        T_BTLE_rec &rec = Z3D_BTLE[CurIdx];
        rec.Z3D_Y = AccY;
        rec.Z3D_Z = AccZ;
        rec.Z3D_BTL = data::ColdPartOrderNo();
        const QString group = partNo.left(2);
        if (group == QLatin1String("53")) {
            rec.Z3D_E = static_cast<long long>(std::trunc(KFields.K_HM_D_1));
        } else if (group == QLatin1String("54")) {
            rec.Z3D_ROHR = KFields.K_RDM;
            rec.Z3D_E = KFields.K_HOEHE_GES;
            // The record took its own Z above, so this height moves the parts that follow, not
            // this one.
            AccZ += KFields.K_HOEHE_GES;
        } else if (group == QLatin1String("56")) {
            rec.Z3D_ROHR = KFields.K_RDM;
            rec.Z3D_E = T_CLD_Rec.CLD_D_MIN;
        } else if (group == QLatin1String("57")) {
            rec.Z3D_ROHR = KFields.K_RDM;
            rec.Z3D_E = ColdClampLength(KFields.K_RDM, T_CLD_Rec.CLD_A, T_CLD_Rec.CLD_N);
        } else if (group == QLatin1String("58")) {
            rec.Z3D_ROHR = KFields.K_RDM;
            rec.Z3D_E = -DrawingItemNumber(CurIdx);
        }
        if (CurIdx > 0) {
            rec.Prev_Idx = CurIdx - 1;
            Z3D_BTLE[CurIdx - 1].Next_Idx = CurIdx;
        }
    }
}

} // namespace zapra::ole
