/*
 * Covers a section's rod length with equal standard rods, a coupling for each of them, and one
 * rest piece. SelectRodsAndCouplings works out the split, then looks up the parts one by one; a
 * lookup leaves its key and row in Calc.PartKey and T_STA_Rec. Appending, tallying and
 * AddRodWeight read these, so they must run before the next lookup. At the end SectionRecord tells
 * how many list entries the section owns.
 */
#include "calc/uRodSelect.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "calc/uStdPartSelect.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/KFields.h"

namespace {

bool Imperial()
{
    return KFields.K_KATA_KZ;
}

/// 500 mm shorter (609 mm imperial): the next shorter class of rod.
int ShorterBy()
{
    return Imperial() ? 609 : 500;
}

/// The length class of a standard rod: 2000 (2438) 5, 2500 (3048) 6, else 7.
int StandardRodClass()
{
    const int l = Calc.StandardRodLength;
    if (l == (Imperial() ? 2438 : 2000))
        return 5;
    if (l == (Imperial() ? 3048 : 2500))
        return 6;
    return 7;
}

bool FindRodPart(int type, int lengthClass)
{
    ComposePartKey(type, Calc.TallyCode, lengthClass);
    FindStandardPart();
    return ReadStatus == 0;
}

// PartQuantity holds the section number here, not a number of pieces.
int SectionMultiplier()
{
    return Calc.SectionRecord[Calc.PartQuantity][5];
}

void FailTooManyRods()
{
    switch (KFields.K_ZUGST_ST) {
    case 3000: FailWith(calcmsg::HeadroomTooGreat); break;
    case 2500: FailWith(calcmsg::TooManyCouplings2500); break;
    default: FailWith(calcmsg::TooManyCouplings2000); break;
    }
}

/// Appends the part found with `count` pieces and counts its accessories.
void AppendRodEntry(long long count, long long tallyPieces)
{
    AppendSelectionEntry(T_STA_Rec.STA_NRN, count);
    Calc.TallyAmount = TruncInt(static_cast<long double>(tallyPieces), "accessory tally");
    TallyAccessory();
}

} // namespace

void SelectRodsAndCouplings()
{
    // Holds the list position before the section's entries until the end, where subtracting it
    // yields their number.
    Calc.RodStartIndex = Calc.SelectionCount;
    const int setting = KFields.K_ZUGST_ST;
    // Any other standard length would leave the division below undefined.
    if (setting != 2000 && setting != 2500 && setting != 3000) {
        FailWith(calcmsg::StandardRodLengthUnknown);
        return;
    }
    Calc.StandardRodLength = !Imperial() ? setting : setting == 3000 ? 3657 : setting == 2500 ? 3048 : 2438;
    const long double length = Calc.RodLength;
    Calc.RodCount = TruncInt(length / Calc.StandardRodLength, "RodCount");
    if (Calc.RodCount > 4) {
        FailTooManyRods();
        return;
    }
    Calc.RodShortened = 0.0L;
    int restType = 0, restClass = 0;
    if (Calc.RodCount >= 1 && length == static_cast<long double>(Calc.StandardRodLength)) {
        // Exactly one standard rod: it is the rest piece.
        restType = 660;
        restClass = StandardRodClass();
        Calc.RodRest = Calc.StandardRodLength;
        // A count of 0 keeps couplings out; the division alone would give one rod plus a rest of
        // 0.
        Calc.RodCount = 0;
    } else {
        if (Calc.RodCount >= 1) {
            Calc.RodRest = TruncInt(length - static_cast<long double>(Calc.RodCount) * Calc.StandardRodLength, "RodRest");
            // A rest below the minimum is avoided by taking the next shorter rod: 4100 with rods
            // of 2000 leaves 100, so with a minimum of 150 it becomes two rods of 1500 and a rest
            // of 1100.
            if (Calc.MinRestLength[Calc.ColumnIndex] > Calc.RodRest) {
                Calc.RodShortened = 1.0L;
                Calc.RodCount = TruncInt(length / (Calc.StandardRodLength - ShorterBy()), "RodCount");
                // Shorter rods can raise the count past the limit: 8100 gives 4 rods of 2000 but 5
                // of 1500.
                if (Calc.RodCount > 4) {
                    FailTooManyRods();
                    return;
                }
            }
            const int rodClass = StandardRodClass() - (Calc.RodShortened == 1.0L ? 1 : 0);
            if (!FindRodPart(660, rodClass))
                return;
            AppendRodEntry(Calc.RodCount, static_cast<long long>(SectionMultiplier()) * Calc.RodCount * T_STA_Rec.STA_ADM);
            AddRodWeight();
            if (!FindRodPart(640, 0))
                return;
            AppendRodEntry(Calc.RodCount, static_cast<long long>(SectionMultiplier()) * Calc.RodCount * T_STA_Rec.STA_ADM);
            AddRodWeight();
        }
        const long double rodPiece =
            Calc.StandardRodLength - (Calc.RodShortened == 1.0L ? ShorterBy() : 0);
        Calc.RodRest = TruncInt(length - static_cast<long double>(Calc.RodCount) * rodPiece, "RodRest");
        const int rest = Calc.RodRest;
        // The limits are strict: in metric lengths a rest of 1500 still takes class 4, 1501 takes
        // class 5. Up to 1000 type 670 is used, with class 2 ending at 500.
        if (rest > (Imperial() ? 1219 : 1000)) {
            restType = 660;
            restClass = 4;
            if (rest > (Imperial() ? 1828 : 1500))
                restClass = 5;
            if (rest > (Imperial() ? 2438 : 2000))
                restClass = 6;
            if (rest > (Imperial() ? 3048 : 2500))
                restClass = 7;
        } else {
            restType = 670;
            restClass = rest > (Imperial() ? 609 : 500) ? 3 : 2;
        }
    }
    if (!FindRodPart(restType, restClass))
        return;
    AppendRodEntry(1, static_cast<long long>(SectionMultiplier()) * T_STA_Rec.STA_ADM);
    // From here on the number of entries: 3 with standard rods (rods, couplings, rest), 1 with the
    // rest piece alone. TransferSelectionToKFields copies that many for the section.
    Calc.RodStartIndex = Calc.SelectionCount - Calc.RodStartIndex;
    Calc.SectionRecord[Calc.PartQuantity][2] = NarrowSmallInt(Calc.RodStartIndex, "rod entries");
    Calc.SectionRecord[Calc.PartQuantity][3] = NarrowSmallInt(Calc.RodCount, "rod count");
    ReadStatus = 0;
}

void AddRodWeight()
{
    const char16_t l5 = ConfigurationLetter(5), l7 = ConfigurationLetter(7), l8 = ConfigurationLetter(8);
    const int s = Calc.PartQuantity;
    const auto in = [](char16_t c, std::u16string_view set) { return set.find(c) != std::u16string_view::npos; };
    // These combinations add no weight; with 'D' and 'C' to 'E', for instance, sections 1 and 2
    // are skipped.
    if (l8 == u'S' || (l5 == u'E' && l7 == u'C' && s == 1) || (l5 == u'D' && l7 == u'F' && s < 4) ||
        (l5 == u'D' && in(l7, u"CDE") && s < 3) || (l5 == u'T' && l7 == u'H' && s < 4) ||
        (l5 == u'T' && in(l7, u"EFG") && s < 3) || (l5 == u'T' && in(l7, u"CD") && s < 2))
        return;
    const bool coupling = KeyDigits(Calc.PartKey, 1, 3) == 640;
    // A coupling weighs per piece, a rod by its length: two rods of 2000 at 1.5 per 1000 add 6.
    const double weight = coupling ? Calc.RodCount * T_STA_Rec.STA_GEW
                                   : T_STA_Rec.STA_E / 1000.0 * T_STA_Rec.STA_GEW_VER * Calc.RodCount;
    OwnWeight += weight;
    // What is not listed here counts twice. With 'T' and 'A', section 2 is doubled only while
    // K_AUFLAGER_KZ is set.
    const bool once = l5 == u'E' || (l5 == u'D' && !(l7 == u'C' && s == 3)) ||
                      (l5 == u'T' && in(l7, u"ABD") && s != 2) || (l5 == u'T' && in(l7, u"CE") && s != 3) ||
                      (l5 == u'T' && l7 > u'F') || (l5 == u'T' && l7 == u'A' && !KFields.K_AUFLAGER_KZ);
    if (!once)
        OwnWeight += weight;
}
