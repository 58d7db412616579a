/*
 * Compares the hydro test load with the permissible loads of the size codes already held in Calc;
 * the configuration letters decide which codes are tested and whether the full or the half load
 * counts. Each table comparison goes through one helper that reads a row of the text table and
 * leaves a message on failure. The size codes must therefore be set before these checks run, and a
 * two-step check stops at its first failure so that its message stands.
 */
#include "calc/uHydroTestCheck.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/TXTTAB.h"
#include "data/store/KFields.h"

#include <algorithm>

namespace {

/// Compares `required` with the permissible load of `group` in the load
/// table `kind`: true when it passes; otherwise the failure is left.
bool HydroGroupCarries(const char16_t (&kind)[4], int group, double required)
{
    // ReadStatus is cleared so that the test below sees this read alone; the caller's status comes
    // back once the row is found, and a missing row leaves 1.
    const std::int16_t statusBefore = ReadStatus;
    TxtSearchKz = {kind[0], kind[1], kind[2]};
    TxtRecord.TXT_LGR_NR = NarrowSmallInt(group, "load group");
    ReadStatus = 0;
    TXTTAB_ReadDirect();
    if (ReadStatus != 0) {
        const QString text = CalcMessageText(calcmsg::HydroLoadRowMissing)
                                 .arg(QString::fromUtf16(kind, 3))
                                 .arg(group);
        SetTxtFmt(static_cast<std::int16_t>(calcmsg::HydroLoadRowMissing.Identifier), text, CalcMessage);
        ReadStatus = 1;
        return false;
    }
    ReadStatus = statusBefore;
    if (TXT_NUM < required) {
        FailWith(calcmsg::HydroLoadTooHigh);
        return false;
    }
    return true;
}

/// Groups of rigid connections (letter 8 'S') start at 10 and skip 11.
int HydroCorrectedGroup(int group)
{
    // With letter 8 'S', group 8 becomes 10, 11 becomes 12 and 13 stays 13; other configurations
    // keep their group.
    if (ConfigurationLetter(8) != u'S')
        return group;
    if (group < 11)
        return 10;
    if (group <= 12)
        return 12;
    return group;
}

void HydroFinalCheck(int group)
{
    HydroGroupCarries(u"LGF", HydroCorrectedGroup(group), KFields.K_HYDRO_LAST);
}

void HydroHalfLoadCheck()
{
    Calc.DesignLoad = KFields.K_HYDRO_LAST / 2.0;
    HydroGroupCarries(u"LGF", HydroCorrectedGroup(Calc.SizeCode3), KFields.K_HYDRO_LAST / 2.0);
}

} // namespace

void CheckHydroLoad()
{
    const char16_t l3 = ConfigurationLetter(3), l4 = ConfigurationLetter(4), l5 = ConfigurationLetter(5),
                   l8 = ConfigurationLetter(8);
    const bool perRod = T_ABHG_Rec.A_BER[0] == u'I';
    const double H = KFields.K_HYDRO_LAST;

    if (l4 == u'R' || (l8 == u'H' && l5 == u'E')) {
        HydroFinalCheck(Calc.SizeCode1);
        return;
    }
    if (l5 == u'E') {
        HydroFinalCheck(Calc.SizeCode2);
        return;
    }
    if (l3 == u'V' && l5 == u'D' && l8 == u'S') {
        HydroHalfLoadCheck();
        return;
    }
    if (l8 == u'S') {
        if (HydroGroupCarries(u"LGF", HydroCorrectedGroup(Calc.SizeCode2), H))
            HydroHalfLoadCheck();
        return;
    }
    // Two steps: the half load on the smaller group, then the full load.
    Calc.DesignLoad = H / 2.0;
    // Letter 8 cannot be 'S' here, so the raw group needs no correction. With perRod the half load
    // meets SizeCode1 and the full load SizeCode2; otherwise they meet SizeCode3 and the smaller
    // of the first two.
    if (!HydroGroupCarries(u"LGF", perRod ? Calc.SizeCode1 : Calc.SizeCode3, H / 2.0))
        return;
    if (l3 == u'V' && l5 == u'D')
        return;
    HydroFinalCheck(perRod ? Calc.SizeCode2 : std::min(Calc.SizeCode1, Calc.SizeCode2));
}

void CheckHydroLoadDynamic()
{
    HydroGroupCarries(u"LGD", Calc.SizeCode4, KFields.K_HYDRO_LAST);
}

void CheckHydroLoadConstantHanger()
{
    const double blockingMargin = 1.5 * KFields.K_LAST_BLOK;
    if (blockingMargin < KFields.K_HYDRO_LAST)
        FailWith(calcmsg::HydroLoadConstantHanger);
}
