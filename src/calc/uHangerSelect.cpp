/*
 * Chooses the spring or constant hanger that carries Calc.DesignLoad over the movement K_WEG_EFF
 * and writes its key, loads, travels and reserves into Calc and KFields.
 * SelectSpringOrConstantHanger tries springs first and turns to constant hangers when the movement
 * or the load deviation rules springs out. SelectConstantHangerRange checks a preselected hanger
 * instead and then enters the same function, which with K_VGB_KZ set goes straight to Completion.
 * Completion reads the catalogue row, sets constant hangers' positions and finds the connection
 * groups. Steps hand over through shared records (the current text table row, T_STA_Rec,
 * ReadStatus), so their order matters.
 */
#include "calc/uHangerSelect.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "calc/uPresetPosition.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/TXTTAB.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// First letter I. It doubles the spring rate in SpringRate and, together with a fifth letter D or
// T, the loads written to the support record.
bool HalfLoadConfiguration()
{
    return T_ABHG_Rec.A_BER[0] == u'I';
}

/// Twin-rod or trapeze arrangements whose loads are given per rod.
bool LoadsDoubled()
{
    return (ConfigurationLetter(5) == u'D' || ConfigurationLetter(5) == u'T') && HalfLoadConfiguration();
}

// Fifth and seventh letters D and D, or T and F. Both the spring and the constant search refuse
// groups below 10 for these arrangements.
bool PairedLetters()
{
    return (ConfigurationLetter(5) == u'D' && ConfigurationLetter(7) == u'D') || (ConfigurationLetter(5) == u'T' && ConfigurationLetter(7) == u'F');
}

// The parameter type takes exactly three letters and the closing null, so a literal of another
// length does not compile.
void SetKind(TFixedChars<3> &kind, const char16_t (&text)[4])
{
    kind = {text[0], text[1], text[2]};
}

/// Positions the text table on the first group of `kind` whose maximum load
/// reaches `load`.
bool SearchGroups(const TFixedChars<3> &kind, double load)
{
    TxtSearchKz = kind;
    // TXT_NUM is the search argument here, in kN; after a read it holds the maximum load of the
    // row, so callers must use it before the next search.
    TXT_NUM = load;
    TXTTAB_Search();
    return ReadStatus == 0;
}

/// The next group of the walk: 0 read, otherwise the reader's status.
std::int16_t ReadNextGroup()
{
    ReadStatus = 0;
    TXTTAB_ReadNext();
    return ReadStatus;
}

// Reads the row of one known group without a walk. On failure ReadStatus keeps the reader's
// status, so a caller for whom a missing row is normal has to set it back to 0.
bool ReadGroup(const char16_t (&kind)[4], int group)
{
    SetKind(TxtSearchKz, kind);
    TxtRecord.TXT_LGR_NR = NarrowSmallInt(group, "load group");
    ReadStatus = 0;
    TXTTAB_ReadDirect();
    return ReadStatus == 0;
}

/// A key from its eight digits.
double KeyOfDigits(const std::array<int, 8> &digits)
{
    double key = 0.0;
    for (int d : digits)
        key = key * 10.0 + d;
    return key;
}

/// Digits 4 and 5 := the group, digit 6 := the range.
void PutGroupAndRange(std::array<int, 8> &digits, int group, int range)
{
    // A group of 100 would give a digit of 10, which KeyOfDigits would carry into the digit before
    // it and so turn into the key of another part.
    if (group < 0 || group > 99 || range < 0 || range > 9)
        throw ECalcRangeError("Range check error: hanger group " + std::to_string(group) + " range " +
                              std::to_string(range) + " do not fit the key");
    digits[3] = group / 10;
    digits[4] = group % 10;
    digits[5] = range;
}

/// One digit (1-based) of a key, PartKey left as it was.
int KeyDigitsOf(double key, int digit)
{
    const TFixedChars<8> saved = Calc.PartKey;
    SetPartKey(key);
    const int value = KeyDigits(Calc.PartKey, digit, 1);
    Calc.PartKey = saved;
    return value;
}

/// The key of a constant hanger's basic part: digits 1, 3 and 7 := 1, 0, 1.
double BasicConstantKey(double key)
{
    // Example: the seated hanger 71523465 (group 23, range 4) becomes 11023415. Group, range and
    // last digit stay as they are.
    std::array<int, 8> digits{};
    for (int i = 0; i < 8; ++i)
        digits[static_cast<std::size_t>(i)] = KeyDigitsOf(key, i + 1);
    digits[0] = 1;
    digits[2] = 0;
    digits[6] = 1;
    return KeyOfDigits(digits);
}

void Fail(const TResStringRec &message)
{
    FailWith(message);
}

// Cuts the fraction off before narrowing; `what` names the field being filled.
std::int16_t Small(long double value, const char *what)
{
    return NarrowSmallInt(Trunc(value), what);
}

// ---- spring candidates

struct TSpringLoads
{
    // Loads in N. The movement is signed, so either of the two can be the larger; limits are
    // therefore tested on low() and high().
    double hot = 0.0, cold = 0.0;
    double low() const { return std::min(hot, cold); }
    double high() const { return std::max(hot, cold); }
};

/// Hot and cold load of a spring of rate c for the design load F (N).
TSpringLoads SpringLoads(double F, double c)
{
    TSpringLoads loads;
    // The flag decides at which end the design load applies. With F = 10000, c = 50 and a movement
    // of 20, hot is 10000 and cold 11000 without the flag; with it cold is 10000 and hot 9000. A
    // negative movement reverses the difference.
    if (KFields.K_KALWAR_KZ) {
        loads.cold = F;
        loads.hot = loads.cold - c * KFields.K_WEG_EFF;
    } else {
        loads.hot = F;
        loads.cold = loads.hot + c * KFields.K_WEG_EFF;
    }
    return loads;
}

/// The load fields of the support record from a spring's loads.
void WriteSpringLoads(const TSpringLoads &loads)
{
    // The record holds kN for the whole support, hence the factor for twin arrangements.
    // K_LAST_BLOK below is left without it and stays the load of one hanger.
    const double factor = LoadsDoubled() ? 2.0 : 1.0;
    KFields.K_LAST_WARM_RES = loads.hot / 1000.0 * factor;
    KFields.K_LAST_KALT_RES = loads.cold / 1000.0 * factor;
    // The load at the end opposite to the design load, that is the one derived from the movement.
    // Completion compares it with K_LAST.
    KFields.K_LAST_AUSG = (KFields.K_KALWAR_KZ ? loads.hot : loads.cold) / 1000.0 * factor;
    KFields.K_LAST_BLOK = loads.cold / 1000.0;
}

// Maximum load divided by the load the spring takes up over its whole travel. At 1.5 the travel
// covers two thirds of the maximum load, so the spring starts at one third of it; at 1.25 it
// starts at one fifth.
double SpringRatio(int group)
{
    return group == 9 ? 1.1904 : group == 10 ? 1.25 : 1.5;
}

// The share of the travel to subtract so that the position is 0 at the spring's minimum load. It
// pairs with SpringRatio: 1.5 - 1/2 and 1.25 - 1/4 both give 1, the full travel at maximum load.
int PositionDivisor(int group)
{
    return group == 9 ? 5 : group == 10 ? 4 : 2;
}

/// Position of the spring at load x.
long double SpringPosition(double travel, double x, double ratio, double maxLoad, int group)
{
    // Example: travel 100, ratio 1.5, maximum 30000 and load 20000 give 100 - 50 = 50; a load of
    // 10000 gives 0 and 30000 gives 100.
    return static_cast<long double>(travel) * x * ratio / maxLoad - travel / PositionDivisor(group);
}

// `bottom` is the position at the hot load, K_BLOCKIER the one at the cold load, which must be set
// before this call. The larger of the two leaves the top reserve and the smaller is the bottom
// reserve: travel 100 with positions 70 and 40 gives 30 and 40.
void SetReserves(std::int32_t bottom, double travel)
{
    const std::int32_t preset = KFields.K_BLOCKIER;
    if (bottom > preset) {
        KFields.K_RES_ACTUAL_S_TOP = Small(travel - bottom, "K_RES_ACTUAL_S_TOP");
        KFields.K_RES_ACTUAL_S_BUT = KFields.K_BLOCKIER;
    } else {
        KFields.K_RES_ACTUAL_S_TOP = Small(travel - preset, "K_RES_ACTUAL_S_TOP");
        KFields.K_RES_ACTUAL_S_BUT = NarrowSmallInt(bottom, "K_RES_ACTUAL_S_BUT");
    }
}

// Load change in percent of the hot load. Callers reject loads of 0 or below first, as the hot
// load is the divisor.
double Deviation(const TSpringLoads &loads)
{
    return std::fabs(loads.hot - loads.cold) / loads.hot * 100.0;
}

// The key goes to two places: SelectedHangerKey is the result, STA_NRN the argument of the
// catalogue read with which Completion begins.
void AcceptHanger(double key, int group, int range)
{
    Calc.SelectedHangerKey = key;
    T_STA_Rec.STA_NRN = key;
    Calc.SizeCode1 = NarrowSmallInt(group, "SizeCode1");
    Calc.TravelRange = NarrowSmallInt(range, "TravelRange");
}

double SpringRate(double c)
{
    return HalfLoadConfiguration() ? 2.0 * c : c;
}

// ---- the flow

enum class TRoute { Completion, Constant, Failed };

TRoute SpringSearch();
TRoute NextGroupAlternative(int group, int range, double c);
void ConstantBranch();
TRoute StandardConstantSearch();
void Completion();

// Calc.DesignLoad is in kN; the spring and constant formulas work in N.
double DesignLoadN()
{
    return Calc.DesignLoad * 1000.0;
}

double EffectiveMovement()
{
    return std::fabs(KFields.K_WEG_EFF);
}

// Walks at most two load groups, beginning with the first whose maximum reaches the design load,
// and tries the travel ranges of each from short to long. Returns Completion with a hanger
// accepted, Constant when the springs are given up, and Failed after a message.
TRoute SpringSearch()
{
    Calc.ConstantHangerChosen = false;
    const double F = DesignLoadN();
    const double s = EffectiveMovement();
    SetKind(Calc.LoadGroupTableKind, u"LGH");
    if (!SearchGroups(Calc.LoadGroupTableKind, Calc.DesignLoad)) {
        Fail(calcmsg::NoLoadGroup);
        return TRoute::Failed;
    }
    const char16_t a4 = ConfigurationLetter(4);
    const char16_t a7 = ConfigurationLetter(7);
    const bool lowProfile = CalcInputs.LowProfileSupport;
    int groupsRead = 0;
    for (;;) {
        const std::int16_t status = ReadNextGroup();
        ++groupsRead;
        // The counter includes the read just made, so a third group is turned away before its row
        // is used. Status 6 from the reader leads to the constant hangers too, while other
        // non-zero values are failures.
        if (groupsRead > 2 || status == 6)
            return TRoute::Constant;
        if (status != 0) {
            Fail(calcmsg::NoHangerSelectable);
            return TRoute::Failed;
        }
        const int G = TxtRecord.TXT_LGR_NR;
        const double maxLoad = TXT_NUM * 1000.0;
        const double minLoadOfRow = TXT_PRF_T;

        // i is the range before the first one tried and u half its travel, since both are advanced
        // at the top of the loop. 0 and 25 start with range 1 at 50 mm; 1 and 50 start with range
        // 2 at 100 mm.
        int i = 0;
        int u = 25;
        if (G < 11 || a4 == u'F') {
            i = 1;
            u = 50;
        }
        // Fourth letter R lets group 10 start with range 1 again, against the rule just above, and
        // low-profile springs take their own travel unit.
        if (a4 == u'R') {
            if (G == 10) {
                i = 0;
                u = 25;
            }
            if (lowProfile)
                u = LowProfileTravelUnit(G, u);
        }

        bool nextGroup = false;
        while (!nextGroup) {
            // Raised before the exits, so a continue further down moves on to the next range. A
            // break gives up this group and lets the outer loop read the next one.
            ++i;
            // The range exits, in this order.
            if (i > 3 && !KFields.K_WEG_KZ)
                break;
            // Reached only with K_WEG_KZ set, because the test above has otherwise left the group
            // already. The search then goes to the constant hangers instead of a larger group.
            if (a4 == u'R' && lowProfile && i > 3)
                return TRoute::Constant;
            if (a4 == u'F' && (i > 3 || G == 9))
                break;
            if (a7 == u'A' && (i > 3 || G == 9))
                break;
            if (a4 == u'R'
                && ((G > 9 && G < 13 && i > 3) || (G > 19 && i > 3) || (G > 12 && G < 20 && i > 4)
                    || (G == 9 && i > (lowProfile ? 3 : 2))))
                break;
            if (PairedLetters() && (i > 3 || G < 10))
                break;
            // The general limits: two ranges for group 9, three for 10 to 12 and above 19, four
            // for 13 and 14, five for 15 to 19. Ranges 4 and 5 also need K_WEG_KZ, as the first
            // exit shows.
            if ((G == 9 && i > 2) || (((G >= 10 && G <= 12) || G > 19) && i > 3) || ((G == 13 || G == 14) && i > 4)
                || (G > 14 && G < 20 && i > 5))
                break;
            // Low-profile springs have three ranges only.
            if (lowProfile && i > 3)
                break;

            double R = SpringRatio(G);
            if (lowProfile)
                R = LowProfileSpringRatio(G, i, R);
            // Travel doubles from range to range: 25 gives 50, 100, 200. A unit of 12 goes to 25
            // rather than 24, so those groups run 25, 50, 100.
            u = u == 12 ? 25 : 2 * u;
            double T = u;
            // Doubling would give 400 and 800 for ranges 4 and 5; their travels are 300 and 400.
            if (i == 4)
                T = 300;
            if (i == 5)
                T = 400;
            // Rate in N/mm: a maximum of 30000 N over 100 mm at ratio 1.5 gives 200.
            const double c = maxLoad / T / R;
            // The three reserves are brought to N and the largest counts. With c = 200, s = 20 and
            // a maximum of 30000, K_WR_FH = 10 gives 400, K_WR_FH_MM = 5 gives 1000 and K_LR_FH =
            // 5 gives 1500. The band is then 11500 to 28500.
            const double reserve = std::max({KFields.K_WR_FH * c / 100.0 * s, KFields.K_WR_FH_MM * c,
                                             KFields.K_LR_FH * maxLoad / 100.0});
            const TSpringLoads loads = SpringLoads(F, c);
            // Written for each candidate that gets this far, so a rejected one leaves its loads in
            // the record. ClearSpringLoads and the saved values in NextGroupAlternative deal with
            // that.
            WriteSpringLoads(loads);
            const double upper = maxLoad - reserve;
            const double lower = maxLoad - T * c + reserve;

            if (loads.high() < 40.0 || (a4 == u'R' && lowProfile && loads.high() < 200.0)) {
                Fail(calcmsg::LoadTooSmallForSpring);
                return TRoute::Failed;
            }
            // The next range is usually softer, which reduces the load change and the travel
            // reserves, so a load just above the band can still fit there.
            if (loads.high() > upper)
                continue;
            const bool lastRange = (G < 13 || G > 19) ? i == 3 : i == 5;
            // A load of 0 or below is never carried by a spring (it also
            // leaves the deviation without a base).
            const bool belowBand = loads.low() <= 0.0
                                || (!(G == 9 && !Calc.OwnWeightAdded) && loads.low() < lower);
            // Group 9 is excused from the lower limit until the own weight has been added to the
            // load; a load of 0 or below is refused even then. On the last range the search goes
            // to the constant hangers without trying another group.
            if (belowBand) {
                if (lastRange)
                    return TRoute::Constant;
                continue;
            }
            const double d = Deviation(loads);
            KFields.K_LAST_BERW = loads.hot / 1000.0 * (LoadsDoubled() ? 2.0 : 1.0);
            // K_FDIFF is the permitted deviation in percent. A longer range lowers the rate and
            // with it the deviation, so the search goes on while ranges remain.
            if (d > KFields.K_FDIFF) {
                if (lastRange)
                    return TRoute::Constant;
                continue;
            }

            // Accepted.
            KFields.K_FDIFF_EFF = NarrowSmallInt(Round(d), "K_FDIFF_EFF");
            std::int32_t bottom = 0;
            // Low-profile positions are counted from the row's own minimum load: 12000 N with a
            // minimum of 10000 and a rate of 200 stands at 10 mm. TXT_PRF_T is in N in these rows,
            // while the LGI rows hold it in kN.
            if (a4 == u'R' && lowProfile) {
                KFields.K_BLOCKIER = Small((loads.cold - minLoadOfRow) / c, "K_BLOCKIER");
                bottom = TruncInt((loads.hot - minLoadOfRow) / c, "bottom position");
            } else {
                KFields.K_BLOCKIER = Small(SpringPosition(T, loads.cold, R, maxLoad, G), "K_BLOCKIER");
                bottom = TruncInt(SpringPosition(T, loads.hot, R, maxLoad, G), "bottom position");
            }
            // Has to follow the assignment of K_BLOCKIER, which SetReserves reads.
            SetReserves(bottom, T);
            KFields.K_CONSTANT_DESIGN_KZ = false;
            AcceptHanger(SpringHangerKey(G, i), G, i);
            KFields.K_ARBWEG = Small(T, "K_ARBWEG");
            KFields.K_FDR_RATE = SpringRate(c);
            return NextGroupAlternative(G, i, c);
        }
    }
}

// Looks in the next larger group for a shorter travel range that also meets the limits, and takes
// the first that does. Otherwise the hanger already accepted stays, so the result is Completion in
// either case. Example: group 12 range 3 is challenged by group 13 ranges 1 and 2.
TRoute NextGroupAlternative(int G, int i1, double /*c*/)
{
    const char16_t a4 = ConfigurationLetter(4);
    // Range 1 cannot be shortened. The key 21009218 is group 9, range 2 of the plain spring
    // hanger, as SpringHangerKey builds it.
    if (i1 == 1 || a4 == u'F' || Calc.SelectedHangerKey == 21009218.0
        || (ConfigurationLetter(5) == u'D' && ConfigurationLetter(7) == u'D' && G > 18) || (a4 == u'R' && CalcInputs.LowProfileSupport))
        return TRoute::Completion;
    const int G1 = G + 1;
    // No larger group is not an error here: the accepted hanger stands and the status must not
    // show a failure.
    if (!ReadGroup(u"LGH", G1)) {
        ReadStatus = 0;
        return TRoute::Completion;
    }
    const double maxLoad = TXT_NUM * 1000.0;
    const double F = DesignLoadN();
    const double s = EffectiveMovement();
    // WriteSpringLoads in the loop overwrites these fields, so the accepted hanger's values are
    // kept for the case that no shorter range fits.
    const double kept[] = {KFields.K_LAST_AUSG, KFields.K_LAST_BLOK, KFields.K_LAST_BERW, KFields.K_LAST_KALT_RES,
                           KFields.K_LAST_WARM_RES};
    const double travels[] = {50, 100, 200, 300, 400};
    for (int i = 1; i <= 5; ++i) {
        // Reaching the accepted range means that no shorter one fitted. The range passed in is
        // between 2 and 5, so the loop ends here or with an alternative taken.
        if (i == i1) {
            KFields.K_LAST_AUSG = kept[0];
            KFields.K_LAST_BLOK = kept[1];
            KFields.K_LAST_BERW = kept[2];
            KFields.K_LAST_KALT_RES = kept[3];
            KFields.K_LAST_WARM_RES = kept[4];
            return TRoute::Completion;
        }
        const double T = travels[i - 1];
        const double R = G1 == 10 ? 1.25 : 1.5;
        const double c = maxLoad / T / R;
        const double reserve =
            std::max({KFields.K_WR_FH * c / 100.0 * s, KFields.K_WR_FH_MM * c, KFields.K_LR_FH * maxLoad / 100.0});
        const TSpringLoads loads = SpringLoads(F, c);
        WriteSpringLoads(loads);
        KFields.K_LAST_BERW = loads.hot / 1000.0 * (LoadsDoubled() ? 2.0 : 1.0);
        const double upper = maxLoad - reserve;
        const double lower = maxLoad - T * c + reserve;
        if (loads.high() < 40.0 || loads.high() > upper || loads.low() <= 0.0 || loads.low() < lower)
            continue;
        const double d = Deviation(loads);
        if (d > KFields.K_FDIFF)
            continue;

        KFields.K_FDIFF_EFF = NarrowSmallInt(Round(d), "K_FDIFF_EFF");
        // For group 10 the factor 1.3 goes with an offset of 0.3 of the travel: 15, 30 and 60 for
        // 50, 100 and 200. 15 * i gives the first two but only 45 for the third, hence the
        // separate case for 200. From group 11 on it is the SpringPosition formula with 1.5 and
        // half the travel.
        long double preset = 0.0L;
        if (G1 < 11)
            preset = T == 200 ? T * loads.cold * 1.3L / maxLoad - 60 : T * loads.cold * 1.3L / maxLoad - 15 * i;
        else
            preset = T * loads.cold * 1.5L / maxLoad - T / 2;
        KFields.K_BLOCKIER = Small(preset, "K_BLOCKIER");
        AcceptHanger(SpringHangerKey(G1, i), G1, i);
        KFields.K_ARBWEG = Small(T, "K_ARBWEG");
        KFields.K_FDR_RATE = SpringRate(c);
        const std::int32_t bottom = TruncInt(SpringPosition(T, loads.hot, SpringRatio(G1), maxLoad, G1), "bottom position");
        SetReserves(bottom, T);
        return TRoute::Completion;
    }
    return TRoute::Completion;
}

// ---- constant hangers

/// The band of the constant hanger's load reserve and the travel required.
struct TConstantDemand
{
    // Loads in N, the design load plus and minus K_LR_KH percent; `required` is the movement with
    // its reserve in mm.
    double upper = 0.0, lower = 0.0;
    std::int32_t required = 0;
};

TConstantDemand ConstantDemand()
{
    const double F = DesignLoadN();
    const double s = EffectiveMovement();
    TConstantDemand demand;
    demand.upper = F + KFields.K_LR_KH / 100.0 * F;
    demand.lower = F - KFields.K_LR_KH / 100.0 * F;
    // The reserve is the larger of a percentage of the movement and a fixed length. A movement of
    // 80 with 20 percent gives 16; with K_WR_KH_MM = 25 the fixed value wins and 105 is required.
    std::int64_t a = Trunc(KFields.K_WR_KH / 100.0L * s);
    if (KFields.K_WR_KH_MM > a)
        a = KFields.K_WR_KH_MM;
    demand.required = TruncInt(a + static_cast<long double>(s), "required travel");
    return demand;
}

// A spring search that found nothing leaves its last candidate's loads behind. Without this step
// Completion could take that K_LAST_AUSG as the design load of a constant hanger.
void ClearSpringLoads()
{
    KFields.K_LAST_AUSG = 0.0;
    KFields.K_LAST_WARM_RES = 0.0;
    KFields.K_LAST_KALT_RES = 0.0;
    KFields.K_LAST_BERW = 0.0;
}

/// Groups below 10 serve only configurations with fourth letter "A" that are
/// not paired arrangements.
bool SkipSmallGroup(int G)
{
    return G < 10 && (ConfigurationLetter(4) != u'A' || PairedLetters());
}

// The lower limit is the value passed in, except for group 10 in a paired arrangement with fourth
// letter A before the own weight is added. There it falls with the width: K_BREITE = 1000 gives
// 252 - 295 / 2 = 104.5 N.
double MinimumConstantLoad(int G, double fromRow)
{
    if (G == 10 && ConfigurationLetter(4) == u'A' && PairedLetters() && !Calc.OwnWeightAdded)
        return 252.0 - (0.065 * KFields.K_BREITE + 230.0) / 2.0;
    return fromRow;
}

// Keeps what ConstantPositions needs later, when the text table may stand on another row. The mid
// load is stored in kN, like the design load it is compared with.
void RememberTravelAndMid(double travel, double maxLoad)
{
    Calc.HangerNominalTravel = travel;
    Calc.HangerMidLoad = 0.5 * maxLoad / 1000.0;
}

/// Takes the low-profile constant hanger of group `G` and travel range `i`
/// whose leading key digits are in `d` (the rest follow from the group and
/// range), with its nominal travel `T` and the group's maximum load.
void AcceptLowProfileHanger(std::array<int, 8> d, int G, int i, double T, double maxLoad)
{
    PutGroupAndRange(d, G, i);
    d[6] = 1;
    d[7] = 1;
    const double key = KeyOfDigits(d);
    Calc.SelectedHangerKey = key;
    T_STA_Rec.STA_NRN = key;
    // The size code comes from the current LGI row, not from the group number, so no other text
    // table read may come between choosing the row and this call. The group itself goes to
    // LowProfileGroup.
    Calc.SizeCode1 = TXT_PRF_B;
    Calc.LowProfileGroup = NarrowSmallInt(G, "LowProfileGroup");
    Calc.TravelRange = NarrowSmallInt(i, "TravelRange");
    KFields.K_FDR_RATE = 0.0;
    RememberTravelAndMid(T, maxLoad);
    ReadStatus = 0;
}

/// The price of the constant hanger `key` (its basic part for seated
/// hangers); false when the catalogue has no row.
bool ConstantHangerPrice(double key, double &price)
{
    // The price read replaces T_STA_Rec, so the caller must put the chosen key back into STA_NRN
    // before Completion reads by it.
    T_STA_Rec.STA_NRN = KeyDigitsOf(key, 1) == 7 ? BasicConstantKey(key) : key;
    PGSTAT_ReadDirect();
    if (ReadStatus != 0) {
        ReadStatus = 0;
        return false;
    }
    price = KFields.K_KERNTECH ? T_STA_Rec.STA_PRS_K : T_STA_Rec.STA_PRS;
    return true;
}

// Tries the next larger group for a shorter travel that meets the demand. Only the first fitting
// range is priced: it replaces the hanger when it is cheaper, otherwise the first choice stays.
void NextConstantGroupIfCheaper(int G, int firstRange, const TConstantDemand &demand)
{
    const double firstKey = Calc.SelectedHangerKey;
    const auto keepFirst = [firstKey] { T_STA_Rec.STA_NRN = firstKey; };
    if (G > 18 && ConfigurationLetter(5) == u'D' && ConfigurationLetter(7) == u'D')
        return;
    double firstPrice = 0.0;
    if (!ConstantHangerPrice(firstKey, firstPrice))
        return keepFirst();
    // The lower load must reach 40 percent of the larger group's maximum, the same limit the main
    // search applies.
    if (!ReadGroup(u"LGK", G + 1) || demand.lower < 0.4 * TXT_NUM * 1000.0) {
        ReadStatus = 0;
        return keepFirst();
    }
    const double maxLoad = TXT_NUM * 1000.0;
    // ConstantHangerKey can change these two fields while building a key, so a rejected candidate
    // must have them restored.
    const bool savedPtfe = KFields.K_PTFE_KZ;
    const bool savedSlidePlate = Calc.SeparateSlidePlate;
    // Stops at the range already chosen, so only shorter travels compete; with a first range of 2
    // nothing is tried.
    for (int i = 2; i != firstRange && i <= 7; ++i) {
        const double T = 150.0 * (i - 1);
        const std::int32_t atLower = ConstantUsableTravel(T, demand.lower, maxLoad);
        const std::int32_t atUpper = ConstantUsableTravel(T, demand.upper, maxLoad);
        if (atLower < demand.required || atUpper < demand.required)
            continue;
        const double key = ConstantHangerKey(G + 1, i);
        double price = 0.0;
        if (!ConstantHangerPrice(key, price) || !(price < firstPrice)) {
            KFields.K_PTFE_KZ = savedPtfe;
            Calc.SeparateSlidePlate = savedSlidePlate;
            return keepFirst();
        }
        AcceptHanger(key, G + 1, i);
        RememberTravelAndMid(T, maxLoad);
        KFields.K_ARBWEG = NarrowSmallInt(ConstantUsableTravel(T, DesignLoadN(), maxLoad), "K_ARBWEG");
        KFields.K_ARBWEG_EFF = NarrowSmallInt(std::min(atLower, atUpper), "K_ARBWEG_EFF");
        return;
    }
    keepFirst();
}

TRoute StandardConstantSearch()
{
    // Remembered beyond this call: once the own weight is added, SelectSpringOrConstantHanger goes
    // straight to the constant hangers when this is set.
    Calc.ConstantRouteTaken = true;
    SetKind(Calc.LoadGroupTableKind, u"LGK");
    ClearSpringLoads();
    const TConstantDemand demand = ConstantDemand();
    if (demand.lower < 130.0) {
        Fail(calcmsg::LoadTooSmallForConstant);
        return TRoute::Failed;
    }
    // The longest nominal travel is 900 mm (range 7), and the usable travel never exceeds the
    // nominal one.
    if (demand.required > 899) {
        Fail(calcmsg::TravelTooLong);
        return TRoute::Failed;
    }
    if (!SearchGroups(Calc.LoadGroupTableKind, Calc.DesignLoad)) {
        Fail(calcmsg::NoLoadGroup);
        return TRoute::Failed;
    }
    const char16_t a4 = ConfigurationLetter(4);
    for (;;) {
        if (ReadNextGroup() != 0) {
            Fail(calcmsg::NoHangerSelectable);
            return TRoute::Failed;
        }
        const int G = TxtRecord.TXT_LGR_NR;
        if (SkipSmallGroup(G))
            continue;
        const double maxLoad = TXT_NUM * 1000.0;
        const double minLoad = MinimumConstantLoad(G, 0.4 * maxLoad);
        // The whole load band must lie inside the group's limits, not just the design load.
        if (demand.lower < minLoad || demand.upper > maxLoad)
            continue;
        for (int i = 2; i <= 7; ++i) {
            // Ranges open to each group: only 3 below group 10, up to 3 for group 10, up to 5 for
            // groups 11 to 15, up to 7 above. A fourth letter other than A ends at range 3.
            if (G < 10 && i != 3)
                continue;
            if ((G == 10 && i > 3) || (G > 10 && G < 16 && i > 5) || (a4 != u'A' && i > 3))
                break;
            const double T = 150.0 * (i - 1);
            // Usable travel is greatest at mid load and falls to both sides, so its smallest value
            // within the load band lies at one of the two ends. Testing both ends covers every
            // load between them.
            const std::int32_t atLower = ConstantUsableTravel(T, demand.lower, maxLoad);
            const std::int32_t atUpper = ConstantUsableTravel(T, demand.upper, maxLoad);
            if (atLower < demand.required || atUpper < demand.required)
                continue;
            KFields.K_ARBWEG_EFF = NarrowSmallInt(std::min(atLower, atUpper), "K_ARBWEG_EFF");
            KFields.K_ARBWEG = NarrowSmallInt(ConstantUsableTravel(T, DesignLoadN(), maxLoad), "K_ARBWEG");
            AcceptHanger(ConstantHangerKey(G, i), G, i);
            KFields.K_FDR_RATE = 0.0;
            RememberTravelAndMid(T, maxLoad);
            NextConstantGroupIfCheaper(G, i, demand);
            return TRoute::Completion;
        }
    }
}

// Takes the low-profile hanger for K_CONSTANT_DESIGN_KZ, fourth letter F or a low-profile R
// arrangement, and the standard search otherwise. The low-profile routine returns nothing and
// reports through ReadStatus, which is why Completion depends on it.
void ConstantBranch()
{
    Calc.ConstantHangerChosen = true;
    const char16_t a4 = ConfigurationLetter(4);
    if (KFields.K_CONSTANT_DESIGN_KZ) {
        SelectLowProfileConstantHanger();
        KFields.K_ZUG_DRUCK_KZ = false;
        // The low-profile search leaves LGI as the table kind; the connection groups in Completion
        // are looked up in LGK.
        SetKind(Calc.LoadGroupTableKind, u"LGK");
    } else if (a4 == u'F' || (a4 == u'R' && CalcInputs.LowProfileSupport)) {
        SelectLowProfileConstantHanger();
        if (ReadStatus == 0)
            SetKind(Calc.LoadGroupTableKind, u"LGK");
    } else if (StandardConstantSearch() == TRoute::Failed) {
        return;
    }
    if (ReadStatus == 0)
        Completion();
}

// ---- completion

/// The lightest hanger group: its connecting parts are those of the
/// hanger's own group, with no search.
constexpr int SmallestConnectionGroup = 9;

// Places the movement in the middle of the usable travel. Example with T = 300, A = 240, w = 40:
// the general case presets 140; with `positionsA` and a load below mid load the usable part lies
// at the far end and the preset is 200. Both leave reserves of 100 at top and bottom, and reserves
// plus movement make up the 240.
void ConstantPositions(bool positionsA)
{
    const double T = Calc.HangerNominalTravel;
    const double A = KFields.K_ARBWEG;
    const double w = KFields.K_WEG_EFF;
    const double M = Calc.HangerMidLoad;
    if (positionsA && M > Calc.DesignLoad) {
        KFields.K_BLOCKIER = Small(T - (A - w) / 2.0, "K_BLOCKIER");
        if (w < 0) {
            KFields.K_RES_ACTUAL_S_TOP = Small(KFields.K_BLOCKIER - (T - A), "K_RES_ACTUAL_S_TOP");
            KFields.K_RES_ACTUAL_S_BUT = Small(A - KFields.K_RES_ACTUAL_S_TOP + w, "K_RES_ACTUAL_S_BUT");
        } else {
            KFields.K_RES_ACTUAL_S_TOP = Small((A - w) / 2.0, "K_RES_ACTUAL_S_TOP");
            KFields.K_RES_ACTUAL_S_BUT = Small(T - KFields.K_BLOCKIER, "K_RES_ACTUAL_S_BUT");
        }
    } else {
        KFields.K_BLOCKIER = Small((A + w) / 2.0, "K_BLOCKIER");
        if (w < 0) {
            KFields.K_RES_ACTUAL_S_TOP = Small((A + w) / 2.0, "K_RES_ACTUAL_S_TOP");
            KFields.K_RES_ACTUAL_S_BUT = Small(A - KFields.K_BLOCKIER + w, "K_RES_ACTUAL_S_BUT");
        } else {
            KFields.K_RES_ACTUAL_S_TOP = Small((A - w) / 2.0, "K_RES_ACTUAL_S_TOP");
            KFields.K_RES_ACTUAL_S_BUT = Small(A - KFields.K_BLOCKIER, "K_RES_ACTUAL_S_BUT");
        }
    }
    KFields.K_LAST_BLOK = Calc.DesignLoad;
    // The working load of the whole support, as a spring's is (twin
    // hangers: both together); the design load is one hanger's.
    KFields.K_LAST_WARM_RES = Calc.DesignLoad * (LoadsDoubled() ? 2.0 : 1.0);
    Calc.PresetLoad = Calc.DesignLoad;
    Calc.PresetMidLoad = M;
    Calc.PresetNominalTravel = T;
    Calc.PresetEffectiveTravel = A;
}

// Withdraws the selection so that no key or travel without a catalogue row stays behind. Returns
// false so that the caller can pass it on directly.
bool MissingHangerRow()
{
    Calc.SelectedHangerKey = 0.0;
    KFields.K_BLOCKIER = 0;
    KFields.K_ARBWEG = 0;
    KFields.K_ARBWEG_EFF = 0;
    Fail(calcmsg::NoHangerAvailable);
    return false;
}

/// Steps 1 to 3: the hanger's row and, for constant hangers, its positions.
bool ReadHangerAndPositions()
{
    PGSTAT_ReadDirect();
    if (ReadStatus != 0)
        return MissingHangerRow();
    // The leading digits tell the kinds apart. 290 is a seated spring hanger without slide plate
    // and 291 upward one with it, so 29014218 clears K_PTFE_KZ and 29214218 sets it. Keys starting
    // with 18 or 19 are low-profile constant hangers, lower ones standard, and those starting with
    // 7 seated with brackets.
    const double N = T_STA_Rec.STA_NRN;
    if (N > 29000000.0 && N < 29100000.0) {
        KFields.K_PTFE_KZ = false;
        Calc.SeparateSlidePlate = false;
    } else if (N > 29100000.0 && N < 30000000.0) {
        KFields.K_PTFE_KZ = true;
        Calc.SeparateSlidePlate = false;
    }
    if (N > 20000000.0 && N < 30000000.0)
        return true; // spring hangers have their positions already
    if (N > 18000000.0 && N < 20000000.0) {
        ConstantPositions(false);
    } else if (N < 18000000.0) {
        ConstantPositions(true);
    } else {
        // Seated constant hangers with brackets: the basic part's row.
        T_STA_Rec.STA_NRN = BasicConstantKey(N);
        PGSTAT_ReadDirect();
        if (ReadStatus != 0)
            return MissingHangerRow();
        ConstantPositions(false);
    }
    return true;
}

// Groups are taken in pairs except 12 and 19; those outside 10 to 19 give 1.
int DynamicSizeClass(int group)
{
    if (group == 10 || group == 11)
        return 2;
    if (group == 12)
        return 3;
    if (group == 13 || group == 14)
        return 4;
    if (group == 15 || group == 16)
        return 5;
    if (group == 17 || group == 18)
        return 6;
    if (group == 19)
        return 7;
    return 1;
}

/// The group of the half-load search is close enough to the hanger's.
bool HalfLoadGroupFits(int sizeCode1, int difference)
{
    switch (sizeCode1) {
    case 11: case 14: case 15: case 16: case 17: return difference <= 1;
    case 12: case 18: case 19: case 21: return difference <= 2;
    case 13: case 20: return difference <= 3;
    default: return true;
    }
}

// Finds the group for the full design load (SizeCode2) and for half of it (SizeCode3). Where a
// search finds nothing, the values set by Completion or found so far stay and the status is
// cleared, since a hanger has already been chosen. A first letter A keeps the hanger's own group
// as SizeCode2.
void ConnectionLoadGroups()
{
    if (Calc.SizeCode1 == SmallestConnectionGroup)
        return;
    if (T_ABHG_Rec.A_BER[0] != u'A') {
        if (!SearchGroups(Calc.LoadGroupTableKind, Calc.DesignLoad) || ReadNextGroup() != 0) {
            ReadStatus = 0;
            return;
        }
        Calc.SizeCode2 = TxtRecord.TXT_LGR_NR;
    }
    if (Calc.SizeCode1 == 10)
        return;
    // From here on the field holds the half load and keeps it after the return; groups 9 and 10
    // have left before this point with the full load.
    Calc.DesignLoad /= 2.0;
    if (!SearchGroups(Calc.LoadGroupTableKind, Calc.DesignLoad)) {
        ReadStatus = 0;
        return;
    }
    // Climbs from the smallest group that carries the half load until it is close enough to the
    // larger of the first two size codes. With size 14 and a start at group 12 the difference 2 is
    // too large, so 13 is taken. If the walk ends first, SizeCode2 is used.
    for (;;) {
        if (ReadNextGroup() != 0) {
            Calc.SizeCode3 = Calc.SizeCode2;
            ReadStatus = 0;
            return;
        }
        const int g = TxtRecord.TXT_LGR_NR;
        const int difference = std::max(Calc.SizeCode1, Calc.SizeCode2) - g;
        if (HalfLoadGroupFits(Calc.SizeCode1, difference)) {
            Calc.SizeCode3 = NarrowSmallInt(g, "SizeCode3");
            return;
        }
    }
}

void Completion()
{
    if (!ReadHangerAndPositions())
        return;
    // Must follow ReadHangerAndPositions, which still works with the previous design load. For
    // constant hangers K_LAST_AUSG was cleared, so a positive K_LAST is taken.
    Calc.DesignLoad = KFields.K_LAST_AUSG > KFields.K_LAST ? KFields.K_LAST_AUSG : KFields.K_LAST;
    Calc.SizeCode2 = Calc.SizeCode1;
    Calc.SizeCode3 = Calc.SizeCode1;
    // Fourth letter F needs no connection group search; the size codes 4 and 5 come from the
    // hanger's group alone.
    if (ConfigurationLetter(4) == u'F') {
        Calc.SizeCode4 = NarrowSmallInt(DynamicSizeClass(Calc.SizeCode1), "SizeCode4");
        Calc.SizeCode5 = Calc.SizeCode4;
        return;
    }
    ConnectionLoadGroups();
    if (ReadStatus == 0 && KFields.K_VGB_KZ)
        OpenPresetPositionDialog();
}

} // namespace

// Groups 10 to 19 have a ratio for each of their three ranges; other groups get back the ratio
// passed in. SpringSearch leaves its loop before range 4 for low-profile springs, so it does not
// run into the range error.
double LowProfileSpringRatio(int group, int range, double ratio)
{
    static constexpr double table[10][3] = {
        {1.56626506, 1.585365854, 1.547619048},   {1.88253012, 1.88253012, 1.905487805},
        {1.876876877, 1.88253012, 1.88253012},    {1.876876877, 1.876876877, 1.88253012},
        {1.875468867, 1.876876877, 1.876876877},  {1.875468867, 1.875468867, 1.876876877},
        {1.875117195, 1.875468867, 1.875468867},  {2.5, 2.5, 2.5},
        {3.000187512, 3.000187512, 3.000750188},  {3.000075002, 3.00030003, 3.00030003},
    };
    if (group < 10 || group > 19)
        return ratio;
    if (range < 1 || range > 3)
        throw ECalcRangeError("Range check error: low-profile spring range " + std::to_string(range) +
                              " is outside 1..3");
    return table[group - 10][range - 1];
}

// Half the travel of the first range, because SpringSearch doubles it before use: 20 gives 40, 80,
// 160, 15 gives 30, 60, 120 and 12 gives 25, 50, 100.
int LowProfileTravelUnit(int group, int unit)
{
    if (group >= 10 && group <= 16)
        return 20;
    if (group == 17)
        return 15;
    if (group == 18 || group == 19)
        return 12;
    return unit;
}

// The full travel is usable at half the maximum load and less on both sides of it. For 300 mm and
// a maximum of 10000 N, 5000 gives 300, 7500 gives 225 and 4000 gives 270. Fractions are cut off.
std::int32_t ConstantUsableTravel(double travel, double load, double maxLoad)
{
    const double mid = 0.5 * maxLoad;
    if (load >= mid)
        return TruncInt(travel * (1.5L - load / static_cast<long double>(maxLoad)), "usable travel");
    return TruncInt(travel * (load / static_cast<long double>(maxLoad) + 0.5L), "usable travel");
}

// The later letter tests override the earlier ones, so their order decides when several apply.
// Group 14, range 2 gives 21014218 as the plain form, 29214218 for R with one slide plate and
// 20214213 for F.
double SpringHangerKey(int group, int range)
{
    std::array<int, 8> d{};
    d[0] = 2;
    d[1] = 1;
    if (ConfigurationLetter(7) == u'A') {
        d[1] = 5;
        if (KFields.K_AUFLAGER_KZ && group < 20)
            d[2] = 4;
    }
    if (ConfigurationLetter(4) == u'R') {
        d[1] = 9;
        const int plate = KFields.K_FH_GLPT_ZHL;
        if (CalcInputs.LowProfileSupport)
            d[2] = plate == 2 ? 7 : 6;
        else
            d[2] = plate == 1 ? 2 : plate == 2 ? 3 : 0;
    }
    if (ConfigurationLetter(4) == u'F') {
        d[1] = 0;
        d[2] = 2;
    }
    PutGroupAndRange(d, group, range);
    d[6] = 1;
    d[7] = ConfigurationLetter(4) == u'F' ? 3 : 8;
    return KeyOfDigits(d);
}

// Builds the key and, for fourth letter R, also sets K_PTFE_KZ and SeparateSlidePlate from the
// plate count. A seventh letter A is tested first and leaves both alone. Group 14, range 3 gives
// 11014315 in the plain form and 71514365 when seated with K_AUFLAGER_KZ.
double ConstantHangerKey(int group, int range)
{
    std::array<int, 8> d{};
    if (ConfigurationLetter(7) == u'A') {
        if (KFields.K_AUFLAGER_KZ) {
            d[0] = 7, d[1] = 1, d[2] = 5, d[6] = 6;
        } else {
            d[0] = 1, d[1] = 1, d[2] = 4, d[6] = 1;
        }
    } else if (ConfigurationLetter(4) == u'R') {
        d[0] = 1;
        d[1] = 6;
        const int plate = KFields.K_FH_GLPT_ZHL;
        d[2] = group <= 19 ? 1 : plate == 1 ? 4 : plate == 2 ? 5 : 3;
        d[6] = 1;
        KFields.K_PTFE_KZ = plate != 0;
        Calc.SeparateSlidePlate = plate != 0;
    } else if (ConfigurationLetter(4) == u'F') {
        d[0] = 1, d[1] = 6, d[2] = 2, d[6] = 2;
    } else {
        d[0] = 1, d[1] = 1, d[6] = 1;
    }
    PutGroupAndRange(d, group, range);
    d[7] = 5;
    return KeyOfDigits(d);
}

// Takes the first LGI group and shortest range that meet the demand. Success shows only as
// ReadStatus 0, set by AcceptLowProfileHanger; the positions are left to Completion.
void SelectLowProfileConstantHanger()
{
    KFields.K_PTFE_KZ = true;
    Calc.SeparateSlidePlate = false;
    Calc.ConstantRouteTaken = true;
    SetKind(Calc.LoadGroupTableKind, u"LGI");
    ClearSpringLoads();
    const TConstantDemand demand = ConstantDemand();
    if (demand.lower < 210.0)
        return Fail(calcmsg::LoadTooSmallForConstant);
    if (demand.upper > 100000.0)
        return Fail(calcmsg::NoLoadGroup);
    if (demand.required > 299)
        return Fail(calcmsg::TravelTooLong);
    if (!SearchGroups(Calc.LoadGroupTableKind, Calc.DesignLoad))
        return Fail(calcmsg::NoLoadGroup);
    const char16_t a4 = ConfigurationLetter(4);
    for (;;) {
        if (ReadNextGroup() != 0)
            return Fail(calcmsg::NoHangerSelectable);
        const int G = TxtRecord.TXT_LGR_NR;
        if (SkipSmallGroup(G))
            continue;
        if (G > 26)
            return Fail(calcmsg::NoLoadGroup);
        const double maxLoad = TXT_NUM * 1000.0;
        // TXT_PRF_T is in kN in the LGI rows, so it is brought to N like the maximum load.
        const double minLoad = MinimumConstantLoad(G, TXT_PRF_T * 1000.0);
        if (demand.lower < minLoad || demand.upper > maxLoad)
            continue;
        static constexpr double travels[] = {75, 150, 300};
        for (int i = G == 10 ? 3 : 1; i <= 3; ++i) {
            const double T = travels[i - 1];
            // The nominal travel counts in full here, without the load-dependent reduction of
            // ConstantUsableTravel.
            if (T < demand.required)
                continue;
            KFields.K_ARBWEG_EFF = Small(T, "K_ARBWEG_EFF");
            KFields.K_ARBWEG = Small(T, "K_ARBWEG");
            std::array<int, 8> d{};
            d[0] = 1;
            if (a4 == u'R') {
                d[1] = 9;
                d[2] = KFields.K_FH_GLPT_ZHL == 2 ? 6 : 0;
            } else if (a4 == u'F') {
                d[1] = 9;
                d[2] = 1;
            } else {
                d[1] = 8;
                d[2] = 0;
                KFields.K_PTFE_KZ = false;
            }
            AcceptLowProfileHanger(d, G, i, T, maxLoad);
            return;
        }
    }
}

namespace {

/// A hanger chosen afresh: the load group table of the springs, no hanger,
/// its loads, travels and size codes zero.
void StartHangerChoice()
{
    SetKind(Calc.LoadGroupTableKind, u"LGH");
    Calc.SelectedHangerKey = 0.0;
    KFields.K_LAST_AUSG = 0.0;
    KFields.K_LAST_WARM_RES = 0.0;
    KFields.K_LAST_KALT_RES = 0.0;
    KFields.K_FDIFF_EFF = 0;
    KFields.K_ARBWEG = 0;
    KFields.K_ARBWEG_EFF = 0;
    KFields.K_BLOCKIER = 0;
    Calc.TravelRange = 0;
    Calc.SizeCode1 = Calc.SizeCode2 = Calc.SizeCode3 = Calc.SizeCode4 = Calc.SizeCode5 = 0;
}

} // namespace

void SelectSpringOrConstantHanger()
{
    // With K_VGB_KZ set the hanger was preselected and its key and loads are in place; a search
    // would replace them.
    if (KFields.K_VGB_KZ) {
        Completion();
        return;
    }
    StartHangerChoice();
    Calc.LowProfileGroup = 0;

    bool toConstant = false;
    // A movement beyond the springs' limit only leaves a message and skips the spring search; it
    // does not end the selection.
    if (KFields.K_BEWEGBER < EffectiveMovement()) {
        SetCalcMessage(calcmsg::MovementBeyondSprings);
        toConstant = true;
    } else if (Calc.OwnWeightAdded && Calc.ConstantRouteTaken) {
        // Once the own weight is added, a support that had gone to the constant hangers stays with
        // them instead of trying springs again.
        toConstant = true;
    }
    if (!toConstant) {
        const TRoute route = SpringSearch();
        if (route == TRoute::Failed)
            return;
        if (route == TRoute::Completion) {
            Completion();
            return;
        }
    }
    ConstantBranch();
}

namespace {

/// The constant hanger's travel range from the key's travel digit; false
/// for a digit that names no range.
bool ConstantTravel(int digit, int &range, double &travel)
{
    if (digit < 2 || digit > 7)
        return false;
    range = digit;
    travel = 150.0 * (digit - 1);
    return true;
}

bool LowProfileTravel(int digit, int &range, double &travel)
{
    static constexpr double travels[] = {75, 150, 300};
    if (digit < 1 || digit > 3)
        return false;
    range = digit;
    travel = travels[digit - 1];
    return true;
}

// Checks one given group and range instead of searching. The limits are the spring's bare load
// range without reserves; the load reserve left over is reported instead.
void PreselectedSpringHanger(int G, int i)
{
    if (!ReadGroup(u"LGH", G))
        return Fail(calcmsg::NoHangerAvailable);
    const double F = DesignLoadN();
    const double maxLoad = TXT_NUM * 1000.0;
    double minLoad = G == 9 ? 0.16 * maxLoad : G == 10 ? 0.23 * maxLoad : maxLoad / 3.0;
    if (F > maxLoad || F < minLoad)
        return Fail(calcmsg::SpringLoadOutsideRange);
    static constexpr double travels[] = {50, 100, 200, 300};
    // A digit outside 1 to 4 is taken as 400 mm.
    const double T = i >= 1 && i <= 4 ? travels[i - 1] : 400.0;
    KFields.K_ARBWEG = Small(T, "K_ARBWEG");
    const double R = SpringRatio(G);
    const double c = maxLoad / T / R;
    const TSpringLoads loads = SpringLoads(F, c);
    WriteSpringLoads(loads);
    const bool lowProfile = ConfigurationLetter(4) == u'R' && CalcInputs.LowProfileSupport;
    if (lowProfile)
        minLoad = TXT_PRF_T;
    // A load of 0 or below is outside every spring's range (and would leave
    // the deviation without a base).
    if (loads.low() <= 0.0 || loads.low() < minLoad || loads.high() > maxLoad)
        return Fail(calcmsg::SpringLoadOutsideRange);
    KFields.K_LAST_BERW = loads.hot / 1000.0 * (LoadsDoubled() ? 2.0 : 1.0);
    KFields.K_FDIFF_EFF = NarrowSmallInt(Round(Deviation(loads)), "K_FDIFF_EFF");
    // Unused part of the maximum load in percent: 24000 of 30000 leaves 20.
    KFields.K_LR_VGB = Small(100.0 - loads.high() * 100.0 / maxLoad, "K_LR_VGB");
    KFields.K_WR_VGB = 0;
    long double preset = 0.0L;
    if (G < 11)
        preset = T == 200 ? T * loads.cold * 1.3L / maxLoad - 60 : T * loads.cold * 1.3L / maxLoad - 15 * i;
    else
        preset = T * loads.cold * 1.5L / maxLoad - T / 2;
    KFields.K_BLOCKIER = Small(preset, "K_BLOCKIER");
    // The low-profile position counts from the row's minimum load, as in SpringSearch. SetReserves
    // then needs both this value and K_BLOCKIER.
    const std::int32_t bottom = lowProfile ? TruncInt((loads.hot - TXT_PRF_T) / c, "bottom position")
                                           : TruncInt(SpringPosition(T, loads.hot, R, maxLoad, G), "bottom position");
    SetReserves(bottom, T);
    AcceptHanger(SpringHangerKey(G, i), G, i);
    KFields.K_FDR_RATE = SpringRate(c);
    if (ConfigurationLetter(4) != u'F' && ConfigurationLetter(4) != u'R' && G == 0 && i == 1) {
        Calc.PartKey[5] = u'2';
        Calc.TravelRange = 2;
        KFields.K_BLOCKIER = NarrowSmallInt(2 * static_cast<std::int64_t>(KFields.K_BLOCKIER), "K_BLOCKIER");
    }
    ReadStatus = 0;
    // Leads to Completion when K_VGB_KZ is set; otherwise the choice made here is cleared and a
    // full search follows.
    SelectSpringOrConstantHanger();
}

// The load must lie between 40 and 100 percent of the group's maximum, and the travel usable at
// that load must cover the bare movement; no reserve is added.
void PreselectedConstantHanger(int G, int digit)
{
    SetKind(Calc.LoadGroupTableKind, u"LGK");
    if (!ReadGroup(u"LGK", G))
        return Fail(calcmsg::NoHangerAvailable);
    const double F = DesignLoadN();
    const double maxLoad = TXT_NUM * 1000.0;
    if (F > maxLoad || F < 0.4 * maxLoad)
        return Fail(calcmsg::ConstantLoadOutsideRange);
    int i = 0;
    double T = 0.0;
    if (!ConstantTravel(digit, i, T))
        return Fail(calcmsg::NoHangerAvailable);
    const std::int32_t usable = ConstantUsableTravel(T, F, maxLoad);
    if (usable < EffectiveMovement())
        return Fail(calcmsg::ConstantTravelTooShort);
    KFields.K_ARBWEG_EFF = NarrowSmallInt(usable, "K_ARBWEG_EFF");
    KFields.K_ARBWEG = NarrowSmallInt(usable, "K_ARBWEG");
    AcceptHanger(ConstantHangerKey(G, i), G, i);
    KFields.K_FDR_RATE = 0.0;
    RememberTravelAndMid(T, maxLoad);
    ReadStatus = 0;
    SelectSpringOrConstantHanger();
}

} // namespace

// Works from Calc.PartKey, which must hold the preselected key: digits 4 and 5 are the group,
// digit 6 the range. It does not call Completion; the caller goes on when ReadStatus is 0.
void CheckPreselectedLowProfileConstant()
{
    KFields.K_PTFE_KZ = true;
    Calc.SeparateSlidePlate = false;
    SetKind(Calc.LoadGroupTableKind, u"LGI");
    const int G = KeyDigits(Calc.PartKey, 4, 2);
    if (!ReadGroup(u"LGI", G))
        return Fail(calcmsg::NoHangerAvailable);
    const double F = DesignLoadN();
    const double maxLoad = TXT_NUM * 1000.0;
    if (F > maxLoad || F < TXT_PRF_T * 1000.0)
        return Fail(calcmsg::ConstantLoadOutsideRange);
    int i = 0;
    double T = 0.0;
    if (!LowProfileTravel(KeyDigits(Calc.PartKey, 6, 1), i, T))
        return Fail(calcmsg::NoHangerAvailable);
    if (T < EffectiveMovement())
        return Fail(calcmsg::ConstantTravelTooShort);
    KFields.K_ARBWEG_EFF = Small(T, "K_ARBWEG_EFF");
    KFields.K_ARBWEG = Small(T, "K_ARBWEG");
    // Centres the movement in the travel: 150 mm with a movement of 30 gives 90, leaving 60 on
    // either side.
    KFields.K_BLOCKIER = Small((T + KFields.K_WEG_EFF) / 2.0, "K_BLOCKIER");
    std::array<int, 8> d{};
    d[0] = 1;
    const char16_t a4 = ConfigurationLetter(4);
    if (a4 == u'R') {
        d[1] = 9;
        d[2] = 0;
    } else if (a4 == u'F') {
        d[1] = 9;
        d[2] = 1;
    } else {
        d[1] = 8;
        // The third digit is carried over from the preselected key, so that variant of the hanger
        // is kept.
        d[2] = KeyDigits(Calc.PartKey, 3, 1);
        KFields.K_PTFE_KZ = false;
    }
    AcceptLowProfileHanger(d, G, i, T, maxLoad);
}

void SelectConstantHangerRange()
{
    // Clears the results of an earlier choice, so it has to come before the checks, which fill the
    // same fields.
    StartHangerChoice();
    Calc.DisplayNumber = CalcInputs.PreselectedHangerPartNo;
    SetPartKey(CalcInputs.PreselectedHangerKey);
    const int i = KeyDigits(Calc.PartKey, 6, 1);
    const int G = KeyDigits(Calc.PartKey, 4, 2);
    // A part number beginning with 1 is treated as a constant hanger, any other as a spring
    // hanger.
    if (!Calc.DisplayNumber.startsWith(QLatin1Char('1')))
        return PreselectedSpringHanger(G, i);
    if (KFields.K_CONSTANT_DESIGN_KZ) {
        CheckPreselectedLowProfileConstant();
        if (ReadStatus != 0)
            return;
        // The check left LGI as the table kind, while Completion looks up the connection groups in
        // LGK.
        SetKind(Calc.LoadGroupTableKind, u"LGK");
        SelectSpringOrConstantHanger();
        return;
    }
    PreselectedConstantHanger(G, i);
}
