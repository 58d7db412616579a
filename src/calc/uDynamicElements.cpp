/*
 * Replaces the element placeholder in the selection list with a fitting catalogue part, or reports
 * which headroom dimensions would fit. Shock absorbers, struts and energy absorbers each build an
 * eight-digit start key from the size code, search it and judge the rows read from there against
 * rod length and movements. The angulation and sway brace methods work on a list already filled
 * and insert a part at a fixed position, while two checks judge strut angles and the angled load.
 * Results travel through Calc, KFields and the row buffers, and ReadStatus tells the caller how to
 * go on.
 */
#include "calc/uDynamicElements.h"
#include "common/LanguageModules.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "calc/uChainState.h"
#include "calc/uStdPartSelect.h"
#include "common/diafeld.h"
#include "common/uDistUtils.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/TXTTAB.h"
#include "data/store/KFields.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

/// A length as the messages show it, in the support's unit system.
QString ElementDistanceText(long double mm)
{
    return DistanceDisplayText(KFields.K_EINH_KZ, true, false, mm);
}

/// PartKey := the 8 characters of `digits`.
void SetElementKeyText(const QString &digits)
{
    // The text must have at least eight characters; callers pad each key part to its full width.
    for (int i = 0; i < 8; ++i)
        Calc.PartKey[static_cast<std::size_t>(i)] = digits.at(i).unicode();
}

/// The key as 8 digits.
QString ElementKeyText(double key)
{
    // Leading zeros keep each digit at its position, so that left() and mid() cut the same key
    // parts for every key.
    return QStringLiteral("%1").arg(static_cast<qlonglong>(key), 8, 10, QLatin1Char('0'));
}

/// The first entry holding the element placeholder; 0 when there is none.
int PlaceholderEntry()
{
    // The list counts from 1, which leaves 0 free to mean that there is no placeholder.
    for (int i = 1; i <= SelectionListSize; ++i)
        if (Calc.SelectionList[i].Key == DynamicElementPlaceholder)
            return i;
    return 0;
}

/// The placeholder's position; status 1 with 2721 when the walk left none.
bool FindPlaceholder()
{
    Calc.ElementEntry = PlaceholderEntry();
    if (Calc.ElementEntry == 0) {
        FailWith(calcmsg::PartMissing);
        return false;
    }
    return true;
}

/// The angle (degrees) a part of `length` takes under `movement`, by the
/// series the catalogue's tables were made with.
double StrutAngleDegrees(double movement, double length)
{
    // The length must not be zero; CheckStrutAngles rules that out beforehand. A movement of 100
    // over a length of 1000 gives about 5.74 degrees, and the sign of the movement is dropped.
    const double x = std::fabs(movement) / length;
    const double x2 = x * x;
    return x * (1.0 + 0.16667 * x2 + 0.075 * x2 * x2 + 0.029762 * x2 * x2 * x2) * 180.0 / 3.1415;
}

/// The standard-part row of `key` in T_STA_Rec (read when the buffer holds
/// another); false when the table has none.
bool ReadStandardRow(double key)
{
    if (T_STA_Rec.STA_NRN == key && !T_STA_Rec.NotFound)
        return true;
    // ReadStatus is cleared even on a miss, so the return value alone tells whether the row was
    // found.
    T_STA_Rec.STA_NRN = key;
    PGSTAT_ReadDirect();
    const bool found = ReadStatus == 0;
    ReadStatus = 0;
    return found;
}

} // namespace

// Opens a gap at `position` by moving the entries from there on down by one, and moves
// SelectionCount and RodBlockStart along when they point at or behind the gap. A full list throws
// before anything has been changed.
void InsertSelectionEntry(int position, const TSelectionEntry &entry)
{
    int last = 0;
    // Searching from the end finds the last used entry even when there are empty ones in between.
    for (int i = SelectionListSize; i >= 1; --i) {
        const TSelectionEntry &e = Calc.SelectionList[i];
        if (e.Key != 0.0 || e.Count != 0) {
            last = i;
            break;
        }
    }
    // SelectionCount may point at a slot that is reserved but still empty, and it must move too.
    // Taking position - 1 into account lets an entry be put behind the end without a shift.
    last = std::max({last, Calc.SelectionCount, position - 1});
    if (last + 1 > SelectionListSize)
        throw ECalcRangeError("Range check error: the selection list is full, no entry can be inserted");
    // Copying from the end keeps entries from being overwritten: for position 3 and last 5 the
    // moves are 5 to 6, 4 to 5, 3 to 4.
    for (int i = last; i >= position; --i)
        Calc.SelectionList[i + 1] = Calc.SelectionList[i];
    Calc.SelectionList[position] = entry;
    if (Calc.SelectionCount >= position)
        Calc.SelectionCount += 1;
    if (Calc.RodBlockStart >= position)
        Calc.RodBlockStart += 1;
}

// ---------------------------------------------------------------------------
// Shock absorbers

void SelectShockAbsorber()
{
    // Chooses the absorber for the size in TallyCode. The limit on movement is tested first, then
    // the rows are walked from the class that suits the movement, and the first row that holds rod
    // length, movements and the margin at both ends is taken. Variant 1 stands alone, the others
    // bring an extension.
    SetElementKeyText(QStringLiteral("00000000"));
    const int c = Calc.TallyCode;
    const long double r = KFields.K_WR_SB;
    const long double w = KFields.K_WEG_EFF;
    const long double x = KFields.K_WEG_X_N;
    const long double y = KFields.K_WEG_Y_N;
    const long double l = Calc.RodLength;

    // K_WR_SB is kept free at both ends of the stroke, hence twice: 10 with a movement of 90 needs
    // 110, too much for a size below 2.
    const long double needed = 2.0L * r + w;
    const long double limit = c < 2 ? 100.0L : c <= 3 ? 200.0L : 300.0L;
    if (needed > limit) {
        SetCalcMessage(calcmsg::MovementBeyondShockAbsorbers);
        // The status depends on the size, so the caller can tell from it which limit was exceeded.
        ReadStatus = c < 2 ? 2 : c == 2 ? 3 : c == 3 ? 4 : 1;
        return;
    }

    // Size 4 with a movement of 160 gets class 3 and so the start key 30004300; size 3 changes
    // class from 101 on.
    const int klasse = (c > 3 && w >= 151.0L) || (c <= 3 && w >= 101.0L) ? 3 : 2;
    SetElementKeyText(QStringLiteral("300") + TwoDigits(c) + QString::number(klasse) + QStringLiteral("00"));
    T_DYN_Rec.DYN_NRN = PartKeyValue();
    Calc.RequestedPartKey = Calc.PartKey;
    PGDYNA_Search();
    if (ReadStatus != 0) {
        FailWith(calcmsg::NoComponents);
        return;
    }

    // Collected for the message at the end of the walk: the A pair from variant 1, the B pair from
    // the extension variants. They start at opposite extremes so that the first row replaces them.
    Calc.ShockLowestA = 999999;
    Calc.ShockLowestB = 999999;
    Calc.ShockHighestA = 0;
    Calc.ShockHighestB = 0;

    for (;;) {
        PGDYNA_ReadNext();
        const bool readFailed = ReadStatus != 0 || T_DYN_Rec.PastEnd;
        if (!readFailed) {
            KFields.K_ARBWEG = T_DYN_Rec.DYN_HUB;
            SetPartKey(T_DYN_Rec.DYN_NRN);
        }
        // Leaving the size means that no row fitted. ChainTotal is added to turn the collected
        // element lengths into headroom dimensions.
        if (readFailed || KeyDigits(Calc.PartKey, 1, 3) != 300 || KeyDigits(Calc.PartKey, 4, 2) != c) {
            const long double lowest = std::min(Calc.ShockLowestA, Calc.ShockLowestB) + Calc.ChainTotal;
            const long double highest = std::max(Calc.ShockHighestA, Calc.ShockHighestB) + Calc.ChainTotal;
            // The status is neutral while the message is shown, and 6 is set after it.
            ReadStatus = 0;
            RoutedMsgInfoOk(QStringLiteral("Shock absorber selection requires different headroom dimension.\r\n"
                                           "Min.  %1 or max. %2 required!")
                                .arg(ElementDistanceText(lowest), ElementDistanceText(highest)));
            ReadStatus = 6;
            return;
        }
        const int variant = KeyDigits(Calc.PartKey, 8, 1);
        if (KFields.K_SB_OHNE_V && variant != 1)
            continue;

        const long double h = T_DYN_Rec.DYN_HUB;
        const long double eMin = T_DYN_Rec.DYN_E_MIN;
        const long double eMax = T_DYN_Rec.DYN_E_MAX;
        // Both movements and both margins must fit into the stroke: 30 + 20 + 2 * 10 = 70 fits
        // into 100.
        const bool strokeTooShort = Trunc(x + y + 2.0L * r) > h;
        if (variant == 1) {
            // Taken before the row is judged, so rejected rows count towards the range in the
            // message as well.
            Calc.ShockLowestA = std::min<std::int32_t>(Calc.ShockLowestA, TruncInt(eMin + r + y, "shock length"));
            Calc.ShockHighestA = std::max<std::int32_t>(Calc.ShockHighestA, TruncInt(eMax - r - x, "shock length"));
            // With E from 300 to 400, a margin of 10, x = 30 and y = 20, rod lengths from 330 to
            // 360 fit.
            if (strokeTooShort || eMax < Trunc(r + l + x) || eMin > Trunc(l - r - y))
                continue;
            KFields.K_RESTLAENGE_1 = TruncInt(l, "rest length");
            KFields.K_RESTLAENGE_2 = 0;
            // The part of the stroke already drawn out: a rod length of 350 over an E_MIN of 300
            // gives 50.
            KFields.K_BLOCKIER = NarrowSmallInt(Trunc(l) - T_DYN_Rec.DYN_E_MIN, "K_BLOCKIER");
        } else {
            // The extension variants are measured from the middle of the stroke, so the span
            // reaches half a stroke further on both sides, less the margin.
            const long double pMin = eMin - h / 2.0L + r;
            const long double pMax = eMax + h / 2.0L - r;
            // Variant 4 sets just the lower bound and variants 2 and 3 just the upper one. As with
            // variant 1, the movements narrow the span.
            if (variant == 4) {
                const std::int32_t low = y == 0.0L ? TruncInt(pMin, "shock length")
                                                   : TruncInt(eMin + r - h / 2.0L + y, "shock length");
                Calc.ShockLowestB = std::min(Calc.ShockLowestB, low);
            } else if (variant == 2 || variant == 3) {
                const std::int32_t high = x == 0.0L ? TruncInt(pMax, "shock length")
                                                    : TruncInt(eMax + h / 2.0L - r - x, "shock length");
                Calc.ShockHighestB = std::max(Calc.ShockHighestB, high);
            }
            if (strokeTooShort || pMin > l || pMax < l)
                continue;
            const long double mMin = T_DYN_Rec.DYN_M_MIN;
            // The extension can take lengths from E_MIN - M_MIN to E_MAX - M_MIN; q is the length
            // wanted of it.
            const std::int64_t windowLow = T_DYN_Rec.DYN_E_MIN - T_DYN_Rec.DYN_M_MIN;
            const std::int64_t windowHigh = T_DYN_Rec.DYN_E_MAX - T_DYN_Rec.DYN_M_MIN;
            // Half of the stroke left over, the most the piston may be shifted to either side:
            // (100 - 30 - 20 - 2 * 10) / 2 = 15.
            const std::int64_t s = Round((h - x - y - 2.0L * r) / 2.0L);
            std::int64_t q = 0;
            // All three cases shift the absorber off its middle by (x - y) / 2, so that equal play
            // remains on both sides. For x = 30, y = 20, a stroke of 100 and a margin of 10, the
            // last one adds 50 - 10 - 15 - 20 = 5.
            if (y == 0.0L)
                q = Trunc(l - mMin + x / 2.0L);
            else if (x == 0.0L)
                q = Trunc(l - mMin - y / 2.0L);
            else
                q = Trunc(l - mMin + h / 2.0L - r - s - y);
            // An extension at or beyond its limit borrows the spare stroke. For a window from 200
            // to 300 and s = 15, a q of 190 becomes 205 and fits, while 180 becomes 195 and the
            // row is dropped.
            if (q <= windowLow)
                q += s;
            else if (q >= windowHigh)
                q -= s;
            if (q < windowLow || q > windowHigh)
                continue;
            KFields.K_RESTLAENGE_2 = TruncInt(q, "rest length");
            KFields.K_RESTLAENGE_1 = TruncInt(l - q, "rest length");
            // Needs K_RESTLAENGE_1 from the line before. With the extension 5 above the middle,
            // the absorber is 5 shorter than M_MIN, and a stroke of 100 gives 50 - 5 = 45.
            KFields.K_BLOCKIER =
                NarrowSmallInt(Trunc(h * 0.5L) - (T_DYN_Rec.DYN_M_MIN - KFields.K_RESTLAENGE_1), "K_BLOCKIER");
        }
        // What remains of the stroke after each movement: a setting of 45 in a stroke of 100 with
        // x = 30 and y = 20 leaves 25 at the top and 25 at the bottom.
        KFields.K_RES_ACTUAL_S_TOP = NarrowSmallInt(Trunc(h - (KFields.K_BLOCKIER + x)), "K_RES_ACTUAL_S_TOP");
        KFields.K_RES_ACTUAL_S_BUT = NarrowSmallInt(Trunc(KFields.K_BLOCKIER - y), "K_RES_ACTUAL_S_BUT");

        if (!FindPlaceholder())
            return;
        const double key = T_DYN_Rec.DYN_NRN;
        // The full key with its variant digit is remembered, not the key of the absorber alone.
        Calc.SelectedHangerKey = key;
        if (variant == 1) {
            Calc.SelectionList[Calc.ElementEntry] = TSelectionEntry{key, 1};
        } else {
            // The absorber itself (digit 8 "1") in the placeholder, its
            // extension variant after it; the parts below move on with their
            // counts (a twin's 2 stays 2).
            const QString alone = ElementKeyText(key).left(7) + QLatin1Char('1');
            // Key 30004204 leaves 30004201 in the placeholder's entry with 30004204 behind it.
            InsertSelectionEntry(Calc.ElementEntry + 1, TSelectionEntry{key, 1});
            Calc.SelectionList[Calc.ElementEntry] = TSelectionEntry{alone.toDouble(), 1};
        }
        ReadStatus = 0;
        return;
    }
}

// ---------------------------------------------------------------------------
// Struts

void SelectStrut()
{
    // Handles one size per call. Status 0 means found, 2 asks for another call with the size
    // raised in TallyCode, 3 means too short for the struts seen, and 9 means that the strut rows
    // have ended. LengthFoundMin and LengthFoundMax are not reset here, so they collect over the
    // sizes tried and must be initialised before the first call.
    const int c = Calc.TallyCode;
    const long double l = Calc.RodLength;
    // The strut must still reach when K_WR_GS is needed in either direction, so the whole window
    // has to lie within E_MIN and E_MAX.
    Calc.StrutWindowMin = TruncInt(l - KFields.K_WR_GS, "strut length");
    Calc.StrutWindowMax = TruncInt(l + KFields.K_WR_GS, "strut length");
    SetElementKeyText(QStringLiteral("39") + TwoDigits(c) + QStringLiteral("0000"));
    T_DYN_Rec.DYN_NRN = PartKeyValue();
    Calc.RequestedPartKey = Calc.PartKey;
    PGDYNA_Search();
    if (ReadStatus != 0) {
        FailWith(calcmsg::NoComponents);
        return;
    }
    for (;;) {
        PGDYNA_ReadNext();
        if (ReadStatus != 0 || T_DYN_Rec.PastEnd) {
            ReadStatus = 9;
            return;
        }
        SetPartKey(T_DYN_Rec.DYN_NRN);
        if (KeyDigits(Calc.PartKey, 1, 2) != 39) {
            ReadStatus = 9;
            return;
        }
        if (KeyDigits(Calc.PartKey, 3, 2) != c) {
            // Compared with the smallest length of the sizes walked so far, which each row below
            // has lowered.
            if (Calc.StrutWindowMin < Calc.LengthFoundMin) {
                ReadStatus = 3; // the length is below every strut
            } else {
                // The next call reads the size from TallyCode again and so starts with the next
                // one.
                Calc.TallyCode = NarrowSmallInt(c + 1, "size code");
                ReadStatus = 2;
            }
            return;
        }
        // Usable lengths exclude K_WR_GS at both ends: E_MIN 500 with 20 starts at 520. Rejected
        // rows are counted too.
        Calc.LengthFoundMin =
            std::min(Calc.LengthFoundMin, TruncInt(T_DYN_Rec.DYN_E_MIN + KFields.K_WR_GS, "strut length"));
        Calc.LengthFoundMax =
            std::max(Calc.LengthFoundMax, TruncInt(T_DYN_Rec.DYN_E_MAX - KFields.K_WR_GS, "strut length"));
        if (Calc.StrutWindowMin < T_DYN_Rec.DYN_E_MIN || Calc.StrutWindowMax > T_DYN_Rec.DYN_E_MAX)
            continue;
        // Rows with lambda 150 skip this load test. For the others the permitted load is a
        // straight line over the length: A = 0.01 and B = 30 at 1000 permit 20, and none of the
        // three loads may exceed it.
        if (T_DYN_Rec.DYN_LAMBDA != 150) {
            const long double permitted = -T_DYN_Rec.DYN_PARA_A * l + T_DYN_Rec.DYN_PARA_B;
            if (KFields.K_LAST > permitted || KFields.K_LAST_DYN_2 > permitted || KFields.K_LAST_DYN_3 > permitted)
                continue;
        }
        if (!FindPlaceholder())
            return;
        const double key = T_DYN_Rec.DYN_NRN;
        // Configurations with D at position 5 take two struts in a single entry.
        Calc.SelectionList[Calc.ElementEntry] = TSelectionEntry{key, ConfigurationLetter(5) == u'D' ? std::int16_t{2}
                                                                                                     : std::int16_t{1}};
        Calc.SelectedHangerKey = key;
        const std::int32_t length = TruncInt(l, "strut length");
        KFields.K_RESTLAENGE_1 = length;
        // Signed distances to the two ends of the range: a length of 600 in a strut from 500 to
        // 750 gives 150 here and -100 for the top.
        KFields.K_RES_ACTUAL_S_BUT = NarrowSmallInt(T_DYN_Rec.DYN_E_MAX - static_cast<std::int64_t>(length),
                                                    "K_RES_ACTUAL_S_BUT");
        KFields.K_RES_ACTUAL_S_TOP = NarrowSmallInt(T_DYN_Rec.DYN_E_MIN - static_cast<std::int64_t>(length),
                                                    "K_RES_ACTUAL_S_TOP");
        Calc.StrutLength = length;
        // The parts list shows the strut's length under its own name.
        ChainInputs.DynamicInstallLength = length;
        ReadStatus = 0;
        return;
    }
}

// ---------------------------------------------------------------------------
// Energy absorbers

void SelectEnergyAbsorber()
{
    // There is no walk over rows here: the first row from the start key on must belong to the
    // size, and its movement and length ranges decide alone.
    const int c = Calc.TallyCode;
    SetElementKeyText(QStringLiteral("320") + TwoDigits(c) + QStringLiteral("000"));
    T_DYN_Rec.DYN_NRN = PartKeyValue();
    Calc.RequestedPartKey = Calc.PartKey;
    PGDYNA_Search();
    if (ReadStatus != 0) {
        FailWith(calcmsg::NoComponents);
        return;
    }
    PGDYNA_ReadNext();
    // The key is unpacked just after a good read, since the tests below would otherwise judge a
    // stale buffer.
    if (ReadStatus == 0 && !T_DYN_Rec.PastEnd)
        SetPartKey(T_DYN_Rec.DYN_NRN);
    if (ReadStatus != 0 || T_DYN_Rec.PastEnd || KeyDigits(Calc.PartKey, 1, 3) != 320 ||
        KeyDigits(Calc.PartKey, 4, 2) != c) {
        FailWith(calcmsg::InputLoadTooHigh);
        return;
    }
    const long double x = KFields.K_WEG_X_N;
    const long double y = KFields.K_WEG_Y_N;
    // The table value is divided by ten and doubled: 250 stands for a movement of 50.
    const long double mMin = T_DYN_Rec.DYN_M_MIN / 10.0L * 2.0L;
    const long double mMax = T_DYN_Rec.DYN_M_MAX / 10.0L * 2.0L;
    if (mMin < x || mMax < y) {
        RoutedMsgInfoOk(QStringLiteral("Movement t1 or t2 out of range = %1 max.").arg(ElementDistanceText(mMax)));
        ReadStatus = 6;
        return;
    }
    // The middle length follows x: x = 20, an M_MAX of 500 and an E of 600 give 20 - 50 + 600 =
    // 570, and a DYN_VERST of 100 allows 470 to 670.
    const long double base = x - T_DYN_Rec.DYN_M_MAX / 10.0L + T_DYN_Rec.DYN_E;
    Calc.EnergyLengthLow = TruncInt(base - T_DYN_Rec.DYN_VERST, "energy absorber length");
    Calc.EnergyLengthHigh = TruncInt(base + T_DYN_Rec.DYN_VERST, "energy absorber length");
    if (Calc.RodLength < Calc.EnergyLengthLow || Calc.RodLength > Calc.EnergyLengthHigh) {
        // The limits apply to the element, so ChainTotal is added to show them as headroom
        // dimensions.
        RoutedMsgInfoOk(QStringLiteral("Energy absorber with input data not available!\r\n"
                                       "Possible headroom dimensions are from %1 to %2!")
                            .arg(ElementDistanceText(Calc.EnergyLengthLow + Calc.ChainTotal),
                                 ElementDistanceText(Calc.EnergyLengthHigh + Calc.ChainTotal)));
        ReadStatus = 6;
        return;
    }
    if (!FindPlaceholder())
        return;
    Calc.SelectionList[Calc.ElementEntry] = TSelectionEntry{T_DYN_Rec.DYN_NRN, 1};
    Calc.SelectedHangerKey = T_DYN_Rec.DYN_NRN;
    KFields.K_RESTLAENGE_1 = TruncInt(Calc.RodLength, "rest length");
    ReadStatus = 0;
}

// ---------------------------------------------------------------------------
// Strut angles

void CheckStrutAngles()
{
    // Status 6 reports the lateral angle and 7 the horizontal one; when both exceed the limit, 7
    // remains. If both are within it, ReadStatus stays as the caller left it.
    const double length = Calc.SectionLength[1];
    Calc.StrutAngleLength = length;
    // A strut without length has no angle to take: the headroom entered is
    // too small for it.
    if (length <= 0.0) {
        FailWith(calcmsg::HeadroomTooSmallForAngle);
        return;
    }
    Calc.StrutAngle = StrutAngleDegrees(KFields.K_WEG_DYN_LAT, length);
    // At a length of 1000 a movement of 100 passes with 5.74 degrees, while 110 fails with about
    // 6.32.
    if (std::fabs(Calc.StrutAngle) > 6.0)
        ReadStatus = 6;
    // Overwrites the lateral angle, so StrutAngle holds the horizontal one on return.
    Calc.StrutAngle = StrutAngleDegrees(KFields.K_WEG_DYN_HOR, length);
    if (std::fabs(Calc.StrutAngle) > 6.0)
        ReadStatus = 7;
}

// ---------------------------------------------------------------------------
// Angulation extension

namespace {

// Reports a headroom that cannot be built and stores the correction to offer. AngulationStart must
// already be set. If it lies above the headroom, just a minimum is given and `upperLimit` is not
// used; otherwise the range up to `upperLimit` is offered.
void FailAngulation(long double upperLimit, long double headroom)
{
    Calc.CorrectionValue = Trunc(Calc.AngulationStart);
    if (Calc.AngulationStart > headroom) {
        Calc.CorrectionField = QStringLiteral("DimEdit_%1").arg(1);
        RoutedMsgInfoOk(QStringLiteral("Angulation support not available!\r\nMin. dimension of %1 required!")
                            .arg(ElementDistanceText(Calc.AngulationStart)));
    } else {
        Calc.CorrectionValue2 = TruncInt(upperLimit, "correction value");
        Calc.CorrectionField = QStringLiteral("Range");
        RoutedMsgInfoOk(QStringLiteral("Angulation support not available!\r\n"
                                       "Possible headroom dimensions are from %1 to %2!")
                            .arg(ElementDistanceText(Calc.AngulationStart), ElementDistanceText(upperLimit)));
    }
    ReadStatus = 6;
}

} // namespace

// Tries to reach the headroom in steps: with the hanger's own adjustment first, then with an
// extension part inserted behind the hanger. SelectedHangerKey and ChainLength must be complete
// before the call.
void SelectAngulationExtension()
{
    const long double t = Calc.LevelDistance[1];
    SetPartKey(Calc.SelectedHangerKey);
    // Both texts have three digits, so comparing them as text orders them like numbers.
    if (PartKeyText().left(3) < QLatin1String("200")) {
        // A constant hanger (types below 200) takes up to 200 mm with its own
        // adjustment.
        Calc.ChainLength -= 2.0L * KFields.K_BLOCKIER;
        const long double a = Calc.ChainLength;
        if (a <= t && t <= a + 200.0L)
            return;
        RoutedMsgInfoOk(QStringLiteral("Angulation support not available!\r\n"
                                       "Possible headroom dimensions are from %1 to %2!")
                            .arg(ElementDistanceText(a), ElementDistanceText(a + 200.0L)));
        ReadStatus = 6;
        return;
    }

    Calc.AngulationStart = Calc.ChainLength;
    if (Calc.ChainLength > t) {
        FailAngulation(0.0L, t);
        return;
    }
    // The hanger's own row gives its adjustment (X) and E.
    ReadStandardRow(Calc.SelectedHangerKey);
    // A chain of 900 with an adjustment of 50 reaches a headroom of 930 without an extension; the
    // 30 missing become the second rest length.
    if (Calc.ChainLength + T_STA_Rec.STA_X >= t) {
        KFields.K_RESTLAENGE_2 = TruncInt(t - Calc.ChainLength, "rest length");
        if (KFields.K_RESTLAENGE_2 > 0)
            SetCalcMessage(calcmsg::HangerAdjustmentIncluded);
        return;
    }

    // Both values are taken from the hanger's row now, because the next read replaces it in the
    // buffer.
    long double upperLimit = Calc.ChainLength + T_STA_Rec.STA_X;
    const std::int16_t hangerE = T_STA_Rec.STA_E;
    // The extension has the hanger's key with 9 as third digit: 21034500 becomes 21934500.
    Calc.PartKey[2] = u'9';
    T_STA_Rec.STA_NRN = PartKeyValue();
    PGSTAT_ReadDirect();
    if (ReadStatus != 0) {
        ReadStatus = 0;
        FailAngulation(upperLimit, t);
        return;
    }
    const double extensionKey = T_STA_Rec.STA_NRN;
    // The extension's E replaces the hanger's, and its STA_BREITE is added as rod length: 900 -
    // 200 + 210 + 300 = 1210.
    Calc.ChainLength = Calc.ChainLength - hangerE + T_STA_Rec.STA_E + T_STA_Rec.STA_BREITE;
    if (Calc.ChainLength < t) {
        if (Calc.ChainLength + T_STA_Rec.STA_X < t) {
            upperLimit = Calc.ChainLength + T_STA_Rec.STA_X;
            FailAngulation(upperLimit, t);
            return;
        }
        // The rod keeps its full 300 and the adjustment covers the rest: a headroom of 1230 leaves
        // 20.
        KFields.K_RESTLAENGE_2 = TruncInt(t - Calc.ChainLength, "rest length");
        Calc.RodLength = T_STA_Rec.STA_BREITE;
        if (KFields.K_RESTLAENGE_2 > 0)
            SetCalcMessage(calcmsg::HangerAdjustmentIncluded);
    } else {
        // The full rod is too long, so it is shortened to fit. With a STA_BREITE_M of 100, 1210 -
        // 300 + 100 = 1010 stays below a headroom of 1150; without the rod the chain is 910, and
        // the rod becomes 240.
        Calc.ChainLength = Calc.ChainLength - T_STA_Rec.STA_BREITE + T_STA_Rec.STA_BREITE_M;
        // This sets a message but does not stop the selection.
        if (Calc.ChainLength > t)
            SetCalcMessage(calcmsg::ExtensionNotAdjustable);
        Calc.ChainLength -= T_STA_Rec.STA_BREITE_M;
        Calc.RodLength = t - Calc.ChainLength;
    }

    KFields.K_RESTLAENGE_1 = TruncInt(Calc.RodLength, "rest length");
    // The insertion also moves SelectionCount and RodBlockStart when they lie at or behind entry
    // 3.
    InsertSelectionEntry(3, TSelectionEntry{extensionKey, 1});
    KFields.K_VORKOS_KZ = CalcInputs.UserVorkosSetting;
}

// ---------------------------------------------------------------------------
// Sway brace

namespace {

/// The warning of a load difference above the permitted one, in the
/// fitting cases.
void WarnSwayBraceLoadDifference()
{
    // Shown just while armed; SelectSwayBrace arms it again after the selection.
    if (KFields.K_FDIFF_EFF > KFields.K_FDIFF && Calc.SwayBraceWarningArmed) {
        RoutedMsgInfoOk(LoadResString({65351, "Zulässige Kraftdifferenz bei Federhängern"}) +
                        QStringLiteral(" > = %1 %").arg(KFields.K_FDIFF));
        ClearTxtFmt(CalcMessage);
    }
}

// Finds the brace, works out its two spring loads over the travel and then checks the length. Type
// 272 has one fixed length that the headroom must follow, while type 279 covers a range and brings
// a second part.
void SelectSwayBraceBody()
{
    KFields.K_LAST_BLOK = KFields.K_LAST;
    ComposePartKey(KFields.K_ZUG_DRUCK_KZ ? 279 : 272, Calc.SizeCode1, 0);
    FindStandardPart();
    // Status 6 is passed on as it is instead of being replaced by the missing-component message.
    if (ReadStatus == 6)
        return;
    if (ReadStatus != 0) {
        FailWith(calcmsg::NoComponents);
        return;
    }
    const double braceKey = T_STA_Rec.STA_NRN;

    const long double travel = std::fabs(KFields.K_WEG_EFF);
    if (travel > 25.0L) {
        RoutedMsgInfoOk(QStringLiteral("Total travel  = %1 > 25 mm (1\")").arg(Trunc(travel)));
        FailWith(calcmsg::SwayBraceNotSelectable);
        return;
    }
    const long double force = KFields.K_LAST * 1000.0L;
    // The rate is a text field in tenths; text that is not a whole number counts as 0, which makes
    // both loads equal.
    const long double rate = T_STA_Rec.STA_BTL_ZUS.trimmed().toInt() / 10.0L;
    long double high = 0.0L, low = 0.0L, difference = 0.0L;
    // K_KALWAR_KZ decides whether the given load is the higher or the lower one. A force of 2000,
    // a rate of 40 and a travel of 10 give 2000 and 1600 with it, 2400 and 2000 without.
    if (KFields.K_KALWAR_KZ) {
        high = force;
        low = force - rate * travel;
    } else {
        low = force;
        high = force + rate * travel;
    }
    // A brace whose lower spring load is not positive carries nothing.
    if (low <= 0.0L) {
        FailWith(calcmsg::SwayBraceNotSelectable);
        return;
    }
    if (KFields.K_KALWAR_KZ) {
        KFields.K_LAST_BLOK = static_cast<double>(high / 1000.0L);
        KFields.K_LAST_AUSG = static_cast<double>(low / 1000.0L);
        // The difference is relative to the lower load, here 400 / 1600 = 25 percent. In the other
        // case the given force is the lower one, and 400 / 2000 gives 20 percent.
        difference = (high - low) / low * 100.0L;
        KFields.K_LAST_BERW = static_cast<double>(low / 1000.0L);
    } else {
        KFields.K_LAST_BLOK = static_cast<double>(high / 1000.0L);
        KFields.K_LAST_AUSG = static_cast<double>(high / 1000.0L);
        difference = (high - low) / force * 100.0L;
        KFields.K_LAST_BERW = static_cast<double>(force / 1000.0L);
    }
    KFields.K_LAST_KALT_RES = KFields.K_LAST_BLOK;
    KFields.K_LAST_WARM_RES = KFields.K_LAST_BERW;
    KFields.K_FDIFF_EFF = NarrowSmallInt(Round(std::fabs(difference)), "K_FDIFF_EFF");

    if (!KFields.K_ZUG_DRUCK_KZ) {
        if (T_STA_Rec.STA_E != Calc.SectionLength[1]) {
            // The brace has one length: the headroom must follow it.
            const std::int32_t level = T_STA_Rec.STA_E + Calc.ChainTotal;
            // All height fields change together, so that a repeated calculation finds a consistent
            // headroom: an E of 400 and a chain of 250 make 650. Status 6 still ends this run
            // without an entry.
            Calc.LevelDistance[1] = level;
            Calc.SectionLength[1] = T_STA_Rec.STA_E;
            KFields.K_HM_D_1 = level;
            KFields.K_HOEHE_GES = level;
            KFields.K_HM_Q_1 = level + KFields.K_HM_Q_2;
            RoutedMsgInfoOk(QStringLiteral("Only headroom dimension of %1 possible!")
                                .arg(ElementDistanceText(KFields.K_HM_D_1)));
            Calc.CorrectionField = QStringLiteral("DimEdit_%1").arg(1);
            Calc.CorrectionValue = KFields.K_ST_E_6 ? Trunc(KFields.K_HM_D_1) : Trunc(KFields.K_HM_Q_1);
            ReadStatus = 6;
            return;
        }
        Calc.SelectionList[2] = TSelectionEntry{braceKey, 1};
        WarnSwayBraceLoadDifference();
        return;
    }

    // An E of 400 with 100 and 300 allows rod lengths from 500 to 700.
    const long double shortest = T_STA_Rec.STA_E + T_STA_Rec.STA_BREITE_M;
    const long double longest = T_STA_Rec.STA_E + T_STA_Rec.STA_BREITE;
    if (Calc.RodLength < shortest || Calc.RodLength > longest) {
        // ChainLength turns the rod limits into headroom limits, for the correction as well as for
        // the message.
        Calc.CorrectionValue = Trunc(shortest + Calc.ChainLength);
        Calc.CorrectionValue2 = TruncInt(longest + Calc.ChainLength, "correction value");
        Calc.CorrectionField = QStringLiteral("Range");
        RoutedMsgInfoOk(QStringLiteral("Sway brace not selectable!\r\nOnly headroom dimension from %1 to %2 possible!")
                            .arg(ElementDistanceText(shortest + Calc.ChainLength),
                                 ElementDistanceText(longest + Calc.ChainLength)));
        ReadStatus = 6;
        return;
    }
    // The brace's own E is taken off: a rod length of 620 with an E of 400 leaves 220.
    KFields.K_RESTLAENGE_1 = TruncInt(Trunc(Calc.RodLength) - T_STA_Rec.STA_E, "rest length");
    // The second part is the 272 row with the same last five digits: 27901200 leads to 27201200.
    // It goes behind the brace, which takes entry 2.
    const QString springKey = QStringLiteral("272") + ElementKeyText(braceKey).mid(3);
    InsertSelectionEntry(3, TSelectionEntry{springKey.toDouble(), 1});
    Calc.SelectionList[2] = TSelectionEntry{braceKey, 1};
    KFields.K_VORKOS_KZ = CalcInputs.UserVorkosSetting;
    WarnSwayBraceLoadDifference();
}

} // namespace

void SelectSwayBrace()
{
    SelectSwayBraceBody();
    // Armed again on every exit; the drawing window's Previous clears it.
    Calc.SwayBraceWarningArmed = true;
}

// ---------------------------------------------------------------------------
// Angled load

void CheckAngledLoad()
{
    const double a = T_DYN_Rec.DYN_E;
    const double t = Calc.LevelDistance[1];
    const double alpha = Calc.ArrangementAngle;
    const double d = alpha == 90.0
                         ? t + a
                         : std::sqrt(std::max(0.0, t * t + a * a - 2.0 * t * a * std::cos(alpha * std::numbers::pi / 180.0)));
    // The detour over the two sides against the direct distance. At an angle of 0 with t = 1000
    // and a = 100, d is 900, so nothing is taken off the chain and the inclination is 0.
    Calc.AngleLengthCorrection = a + d - t;
    Calc.ChainLength -= Calc.AngleLengthCorrection;
    // Without one of the two sides there is no triangle and no inclination;
    // rounding keeps the cosine within -1..1.
    if (d == 0.0 || a == 0.0) {
        Calc.StrutInclination = 0.0;
    } else {
        const double cosine = std::clamp((d * d + a * a - t * t) / (2.0 * d * a), -1.0, 1.0);
        Calc.StrutInclination = 180.0 - std::acos(cosine) * 180.0 / std::numbers::pi;
    }

    const QString &kind = KFields.K_DYNLOAD_KZ;
    const char *table = kind == QLatin1String("P")   ? "LGP"
                        : kind == QLatin1String("E") ? "LGE"
                        : kind == QLatin1String("D") ? "LGD"
                                                     : "LGC";
    // The three letters select the load-group table for the kind of load; a kind other than P, E
    // or D reads LGC.
    for (int i = 0; i < 3; ++i)
        TxtSearchKz[static_cast<std::size_t>(i)] = static_cast<char16_t>(table[i]);
    TxtRecord.TXT_LGR_NR = Calc.SizeCode4;
    ReadStatus = 0;
    TXTTAB_ReadDirect();
    // A size without a load-group row has no load to allow.
    const double groupLoad = ReadStatus == 0 ? TXT_NUM : 0.0;
    // Fifteen percent is held back: a group load of 20 allows 17.
    const double limit = groupLoad - groupLoad * 15.0 / 100.0;
    // A missing row must not reach the caller as an error; status 8 is set just when a steep
    // inclination and too high a load come together.
    ReadStatus = 0;
    if (Calc.StrutInclination > 45.0 && KFields.K_LAST > limit)
        ReadStatus = 8;
}
