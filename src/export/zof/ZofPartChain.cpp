/*
 * Turns the part slots of the loaded support into the macro lines of its hanger elements, going
 * from slot 30 down to slot 1. WriteZofPartChain picks one walk from two configuration letters;
 * the two-legged walks remember a slot and start the second leg below it. A rod is not written as
 * an element: its length goes out in a BY line, normally after the next element. Everything runs
 * on shared globals (CurrentSlot, CurrentPartCode, the catalogue row buffers, ZofWalk, ZofState),
 * so a part must be current and its row read before a writing function is called.
 */
#include "export/zof/ZofPartChain.h"

#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/KFields.h"
#include "export/CurrentPart.h"
#include "export/zof/ZofElement.h"
#include "export/zof/ZofMacroFile.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

bool Begins(const char *prefix)
{
    return CurrentPartCode.startsWith(QLatin1String(prefix));
}

bool BeginsAny(std::initializer_list<const char *> prefixes)
{
    for (const char *p : prefixes)
        if (Begins(p))
            return true;
    return false;
}

bool FirstDigit(char16_t digit)
{
    return !CurrentPartCode.isEmpty() && CurrentPartCode.at(0) == QChar(digit);
}

// The walks do not write these codes as elements. They set RodGroupFlag instead, so that the next
// element written is followed by the rod's BY line.
bool IsRod()
{
    return BeginsAny({"660", "670"});
}

QChar Letter(int n)
{
    return QChar(ConfigurationLetter(n));
}

// Returns a reference into the file's own slot copy, so that SwapWithSlotAbove can exchange two
// entries without changing the support.
double &SlotValue(int slot)
{
    // The result is dropped on purpose: the call raises the range error before a slot outside
    // 1..30 could index past the array.
    ZofSlotCode(slot); // range check
    return ZofState.ZofSlots[static_cast<std::size_t>(slot - 1)];
}

bool SlotEmpty(int slot)
{
    return SlotValue(slot) == 0;
}

/// Reads the standard-part row of CurrentPartCode; whether it was found.
bool ReadStandard()
{
    // The key is the part code read as a number. The row stays in T_STA_Rec, where later code
    // takes STA_E and the order numbers from it, so each further read replaces what those lines
    // see.
    T_STA_Rec.STA_NRN = CurrentPartCode.toDouble();
    PGSTAT_ReadDirect();
    return ReadStatus == 0;
}

bool ReadDynamic()
{
    T_DYN_Rec.DYN_NRN = CurrentPartCode.toDouble();
    PGDYNA_ReadDirect();
    return ReadStatus == 0;
}

/// The dynamic-part row for codes beginning 3, else the standard row.
bool ReadByKind()
{
    return FirstDigit(u'3') ? ReadDynamic() : ReadStandard();
}

/// STA_E of the part in slot `slot`, 0 when the catalogue lacks it; the
/// part becomes the current one.
int EndLengthOfSlot(int slot)
{
    // Neither the former part code nor its row is restored; a caller that still needs them must
    // save them or test them first.
    CurrentPartCode = ZofSlotCode(slot);
    return ReadStandard() ? T_STA_Rec.STA_E : 0;
}

/// Next non-empty slot below; false at the end of the slots.
bool NextSlot()
{
    // Stepping comes before testing, so a walk starts one above its first slot (31 for slot 30),
    // and raising CurrentSlot by one makes the next call deliver the same slot again.
    --CurrentSlot;
    while (CurrentSlot >= 1 && SlotEmpty(CurrentSlot))
        --CurrentSlot;
    if (CurrentSlot < 1)
        return false;
    CurrentPartCode = ZofSlotCode(CurrentSlot);
    return true;
}

/// Moves to the slot below without testing it (a slot below slot 1 is a
/// range error).
void StepDown()
{
    --CurrentSlot;
    CurrentPartCode = ZofSlotCode(CurrentSlot);
}

int RestLength(int rod)
{
    switch (rod) {
    case 1: return KFields.K_RESTLAENGE_1;
    case 2: return KFields.K_RESTLAENGE_2;
    case 3: return KFields.K_RESTLAENGE_3;
    case 4: return KFields.K_RESTLAENGE_4;
    case 5: return KFields.K_RESTLAENGE_5;
    default: ZofRangeError(QStringLiteral("rod %1 is outside 1..5").arg(rod));
    }
}

int RepeatedSets(int rod)
{
    switch (rod) {
    case 1: return KFields.K_TAB_SAZ_1;
    case 2: return KFields.K_TAB_SAZ_2;
    case 3: return KFields.K_TAB_SAZ_3;
    case 4: return KFields.K_TAB_SAZ_4;
    case 5: return KFields.K_TAB_SAZ_5;
    default: ZofRangeError(QStringLiteral("rod %1 is outside 1..5").arg(rod));
    }
}

/// Writes the element of a part that replaces the slot's code for a
/// moment (the companion of a steel section), then "LEAVE 4"; the slot's
/// own part and row are current again afterwards.
void WriteCompanion(QStringList &Lines, const QString &code)
{
    CurrentPartCode = code;
    T_STA_Rec.STA_NRN = code.toDouble();
    PGSTAT_Search();
    PGSTAT_ReadNext();
    WriteZofElement(Lines);
    Lines << QStringLiteral("    LEAVE 4");
    // The caller goes on to write the slot's own element, so both the code and the row have to be
    // put back here.
    CurrentPartCode = ZofSlotCode(CurrentSlot);
    ReadStandard();
}

/// The companion of a 798: group 796, sixth digit 0.
QString Companion798()
{
    QString code = CurrentPartCode;
    code.replace(0, 3, QStringLiteral("796"));
    code[5] = u'0';
    return code;
}

/// The companion size of a 790 of walk T; a size the table lacks takes the
/// previous one of the walk.
QString Companion790(QString &previous)
{
    static const std::pair<const char *, const char *> table[] = {
        {"10", "10"}, {"11", "10"}, {"12", "11"}, {"13", "11"}, {"14", "12"}, {"15", "13"}, {"16", "13"},
        {"17", "14"}, {"18", "14"}, {"19", "15"}, {"20", "15"}, {"21", "16"}, {"22", "16"}, {"23", "17"},
        {"24", "17"}, {"25", "18"}, {"26", "19"}};
    // Characters 4 and 5 hold the size. A code beginning 790128 finds 12, which maps to 11, and
    // becomes 796110. An unlisted size such as 27 leaves `previous` alone, which is "00" until a
    // listed size has been met in the walk.
    const QString size = CurrentPartCode.mid(3, 2);
    for (const auto &[from, to] : table)
        if (size == QLatin1String(from))
            previous = QString::fromLatin1(to);
    QString code = CurrentPartCode;
    code.replace(0, 3, QStringLiteral("796"));
    code.replace(3, 2, previous);
    code[5] = u'0';
    return code;
}

void WriteElementAndRod(QStringList &Lines)
{
    WriteZofElement(Lines);
    if (ZofWalk.RodGroupFlag == 1)
        WriteZofRodLength(Lines);
}

// Runs before the element is written, because the offset moves that element and a 72 makes another
// part current. Clearing the flag limits this to one rod end per coupling.
void RodEndAfterCoupling()
{
    if (ZofState.ZofTurnbuckleSeen && BeginsAny({"25", "72"})) {
        AddZofRodEndOffset();
        ZofState.ZofTurnbuckleSeen = false;
    }
}

void WalkDFirstPhase(QStringList &Lines)
{
    ZofWalk.PendingRodEnd = 0;
    ZofWalk.RodGroupFlag = 0;
    while (NextSlot()) {
        if (BeginsAny({"45", "48"}))
            ZofWalk.RememberedSlot = CurrentSlot;
        if (BeginsAny({"63", "87", "88"}) || FirstDigit(u'4'))
            continue;
        if (!ReadStandard())
            continue;
        // A rod group is used up as a whole here. With rods in slots 20 and 19 and another part in
        // 18, the step goes to 19, the loop below stops at 18, and raising the slot to 19 lets
        // NextSlot deliver 18.
        if (IsRod()) {
            StepDown();
            if (!ReadStandard())
                continue;
            if (Begins("64")) {
                ZofState.ZofTurnbuckleSeen = true;
                WriteZofTurnbuckleGroup(Lines);
            } else {
                ZofWalk.RodGroupFlag = 1;
            }
            if (Letter(7) == u'C' && ZofWalk.RodIndex > 2)
                ++CurrentSlot;
            while (CurrentSlot >= 1) {
                CurrentPartCode = ZofSlotCode(CurrentSlot);
                if (!IsRod() && !Begins("64"))
                    break;
                --CurrentSlot;
            }
            // The slot below the rods is the next one the walk takes.
            ++CurrentSlot;
            continue;
        }
        // The companion goes out ahead of the 798's own element.
        if (Begins("798"))
            WriteCompanion(Lines, Companion798());
        RodEndAfterCoupling();
        WriteElementAndRod(Lines);
        if (Begins("79")) {
            // Keeps the name of the element just written in !HH; WriteZofSecondHanger connects the
            // second hanger to P3 of that element. The slot is remembered because the second leg
            // starts below it.
            Lines << QStringLiteral("    VAR !HH NAME");
            ZofWalk.RememberedSlot = CurrentSlot;
        }
        if (BeginsAny({"11", "21"}))
            ZofWalk.RodGroupFlag = 0;
    }
}

void WalkDSecondPhase(QStringList &Lines)
{
    CurrentSlot = ZofWalk.RememberedSlot;
    // NextSlot makes the first part below the remembered slot current, since its size selects the
    // rod reference of the second hanger. The slot is set back afterwards so that the walk meets
    // this part again.
    if (NextSlot())
        WriteZofSecondHanger(Lines);
    ZofWalk.PendingRodEnd = 0;
    // WriteZofRodLength lowers the index before using it, so the second leg begins with rest
    // length 3 for letter C and with rest length 1 otherwise.
    ZofWalk.RodIndex = Letter(7) == u'C' ? 4 : 2;
    ZofWalk.RodGroupFlag = 0;
    CurrentSlot = ZofWalk.RememberedSlot;
    // The order matters: ReadStandard comes last, so it runs only for parts not already ruled out,
    // and a false result means the part's row is loaded.
    const auto skipped = [] { return BeginsAny({"63", "87", "88"}) || FirstDigit(u'4') || !ReadStandard(); };
    while (NextSlot()) {
        if (skipped())
            continue;
        if (IsRod()) {
            // Passes over one slot of the group, and over two more when that slot holds a
            // coupling. With a rod in slot 10 and a 64 in 9 it ends at 7, and the NextSlot below
            // then takes 6 or the next filled slot.
            const auto down = [] {
                StepDown();
                if (Begins("64")) {
                    StepDown();
                    StepDown();
                }
            };
            if (Letter(7) == u'C') {
                // The first rod group of the leg is taken as it stands. After rest length 3 was
                // written the index is 3; the next group lowers it to 2 and WriteZofRodLength to
                // 1, so rest length 2 is left out.
                if (ZofWalk.RodIndex != 4) {
                    --ZofWalk.RodIndex;
                    down();
                }
            } else if (ZofWalk.RodIndex == 2) {
                down();
            }
            // The value 2 marks a group whose length is not due yet, as WriteElementAndRod reacts
            // to 1 only. If the next part is skipped, the 2 stays and the following element gets
            // no BY line.
            ZofWalk.RodGroupFlag = 2;
            if (!NextSlot())
                break;
            if (skipped())
                continue;
            if (Begins("64")) {
                ZofState.ZofTurnbuckleSeen = true;
                WriteZofTurnbuckleGroup(Lines);
                continue;
            }
            ZofWalk.RodGroupFlag = 1;
        }
        RodEndAfterCoupling();
        WriteElementAndRod(Lines);
        if (BeginsAny({"11", "21"}))
            ZofWalk.RodGroupFlag = 0;
    }
}

// Index 6 makes rod 5 the first one tried and slot 31 makes slot 30 the first one read, as both
// are lowered before use.
void StartWalk()
{
    ZofWalk.RodIndex = 6;
    ZofWalk.RodGroupFlag = 0;
    ZofWalk.PendingRodEnd = 0;
    CurrentSlot = 31;
}

void WalkR(QStringList &Lines)
{
    StartWalk();
    while (NextSlot()) {
        if (Begins("63"))
            continue;
        if (Begins("49") && CurrentPartCode.at(6) == u'0') {
            WriteZofLugElement(Lines);
            continue;
        }
        if (FirstDigit(u'4'))
            continue;
        if (!ReadStandard())
            continue;
        if (Begins("79") && Letter(5) == u'D') {
            // Steps back up so that the first NextSlot of the two-legged walk delivers this 79
            // again and writes it there. Both phases then finish the chain, so this walk must not
            // continue.
            ++CurrentSlot;
            WalkDFirstPhase(Lines);
            WalkDSecondPhase(Lines);
            return;
        }
        if (Begins("91")) {
            // K_KERNTECH chooses which of the two order numbers is used. The part gets no element
            // of its own; six characters of the number are added to the pending text.
            const auto &number = KFields.K_KERNTECH ? T_STA_Rec.STA_L_NR_K : T_STA_Rec.STA_L_NR;
            ZofState.ZofPendingText += QStringLiteral(" /") + ZofState.ZofSpecName + QLatin1Char('/') +
                                       QString::fromUtf16(number.data(), 6);
            continue;
        }
        if (IsRod()) {
            ZofWalk.RodGroupFlag = 1;
            continue;
        }
        if (Begins("64")) {
            ZofState.ZofTurnbuckleSeen = true;
            WriteZofTurnbuckleGroup(Lines);
            continue;
        }
        RodEndAfterCoupling();
        WriteElementAndRod(Lines);
    }
}

void WalkD(QStringList &Lines)
{
    if (Letter(6) == u'S') {
        WalkR(Lines);
        return;
    }
    StartWalk();
    WalkDFirstPhase(Lines);
    WalkDSecondPhase(Lines);
}

void WalkT(QStringList &Lines)
{
    StartWalk();
    QString companionSize = QStringLiteral("00");
    while (NextSlot()) {
        if (BeginsAny({"45", "48"}))
            ZofWalk.RememberedSlot = CurrentSlot;
        if (Begins("63") || FirstDigit(u'4'))
            continue;
        if (!ReadStandard())
            continue;
        if (IsRod()) {
            ZofWalk.RodGroupFlag = 1;
            continue;
        }
        if (Begins("64")) {
            WriteZofTurnbuckleGroup(Lines);
            continue;
        }
        if (Begins("798"))
            WriteCompanion(Lines, Companion798());
        else if (Begins("790"))
            WriteCompanion(Lines, Companion790(companionSize));
        WriteZofElement(Lines);
        // A 794 neither sets !HH nor moves the remembered slot.
        if (Begins("79") && CurrentPartCode.at(2) != u'4') {
            Lines << QStringLiteral("    VAR !HH NAME");
            ZofWalk.RememberedSlot = CurrentSlot;
            if (Letter(6) == u'S' && Letter(7) > u'C')
                ZofWalk.PendingRodEnd = 0;
        }
        if (ZofWalk.RodGroupFlag == 1)
            WriteZofRodLength(Lines);
        if (Begins("794") && Letter(7) < u'D')
            ZofWalk.PendingRodEnd = 0;
    }

    CurrentSlot = ZofWalk.RememberedSlot;
    if (NextSlot())
        WriteZofSecondHanger(Lines);
    ZofWalk.PendingRodEnd = 0;
    ZofWalk.RodGroupFlag = 0;
    // The index is lowered before use, so the second leg starts with rest length 3 for letters C
    // and E and with 2 otherwise.
    ZofWalk.RodIndex = Letter(7) == u'C' || Letter(7) == u'E' ? 4 : 3;
    CurrentSlot = ZofWalk.RememberedSlot;
    while (--CurrentSlot >= 1) {
        CurrentPartCode = ZofSlotCode(CurrentSlot);
        // Unlike NextSlot, this loop does not jump over gaps: the second leg ends at the first
        // empty slot or at the next 79.
        if (SlotEmpty(CurrentSlot) || Begins("79"))
            break;
        if (Begins("63") || FirstDigit(u'4'))
            continue;
        if (!ReadStandard())
            continue;
        if (IsRod()) {
            ZofWalk.RodGroupFlag = 1;
            continue;
        }
        if (Begins("64")) {
            WriteZofTurnbuckleGroup(Lines);
            continue;
        }
        WriteElementAndRod(Lines);
    }
}

bool SkippedDamper()
{
    return BeginsAny({"351", "353"}) && KFields.K_DYN_RSBK_KZ;
}

/// Exchanges the walk's slots CurrentSlot and CurrentSlot − 1 and takes the
/// part now in the current slot.
void SwapWithSlotAbove()
{
    std::swap(SlotValue(CurrentSlot), SlotValue(CurrentSlot - 1));
    CurrentPartCode = ZofSlotCode(CurrentSlot);
    ZofState.ZofPairSwapped = true;
}

void WalkY(QStringList &Lines)
{
    ZofWalk.RodIndex = 6;
    CurrentSlot = 31;
    ZofState.ZofPairSwapped = false;
    while (NextSlot()) {
        if (Begins("38"))
            ZofWalk.RememberedSlot = CurrentSlot;
        if (BeginsAny({"36", "37", "38"}) || SkippedDamper())
            continue;
        // ZofPairSwapped stays set until the walk starts again, so at most one pair is exchanged.
        // Without it the 300 would be exchanged again when it turns up in the next slot.
        if (Begins("300") && CurrentPartCode.at(7) > u'1' && !ZofState.ZofPairSwapped)
            SwapWithSlotAbove();
        // Needs STA_E of the part one slot below. Only the code is restored afterwards; ReadByKind
        // further down loads the 202's own row again.
        if (Begins("202")) {
            const QString own = CurrentPartCode;
            CurrentPartCode = ZofSlotCode(CurrentSlot - 1);
            ReadStandard();
            ZofState.ZofPairE = T_STA_Rec.STA_E;
            CurrentPartCode = own;
        }
        if (Begins("209") && !ZofState.ZofPairSwapped) {
            // STA_E has to be stored before the exchange, which makes the other part current.
            ReadStandard();
            ZofState.ZofPairE = T_STA_Rec.STA_E;
            SwapWithSlotAbove();
        }
        if (!ReadByKind())
            continue;
        WriteZofElement(Lines);
        if (Begins("34")) {
            Lines << QStringLiteral("    VAR !HH NAME");
            ZofWalk.RememberedSlot = CurrentSlot;
        }
    }
    if (Letter(5) != u'D')
        return;
    CurrentSlot = ZofWalk.RememberedSlot;
    while (NextSlot()) {
        WriteZofSecondHanger(Lines);
        if (SkippedDamper() || !ReadDynamic())
            continue;
        WriteZofElement(Lines);
        while (NextSlot()) {
            if (SkippedDamper() || !ReadByKind())
                continue;
            WriteZofElement(Lines);
        }
    }
}

} // namespace

QString ZofRodLengthText(long long Length)
{
    // The sign is put in front after padding, so it does not count towards the four digits: -56
    // gives "-0056".
    const QString digits = QString::number(std::llabs(Length)).rightJustified(4, u'0');
    return Length < 0 ? QLatin1Char('-') + digits : digits;
}

void WriteZofPartChain(QStringList &Lines)
{
    // The order of the tests decides: Y, F or G as fourth letter wins over the fifth, and an R
    // there leads to WalkR even when the fifth is D. Letters that match no case write nothing.
    const QChar four = Letter(4);
    const QChar five = Letter(5);
    if (four == u'Y' || four == u'F' || four == u'G')
        WalkY(Lines);
    else if (four == u'R' || five == u'E')
        WalkR(Lines);
    else if (five == u'D')
        WalkD(Lines);
    else if (five == u'T')
        WalkT(Lines);
}

void WriteZofSecondHanger(QStringList &Lines)
{
    const QString spec = ZofState.ZofSpecName;
    Lines << QStringLiteral(" ") << QStringLiteral("    OWN") << QStringLiteral("    CONN PT TO LAST MEM")
          << QStringLiteral(" ") << QStringLiteral("  NEW HANG") << QStringLiteral("    HSPE SPEC /") + spec;
    static const std::pair<const char *, const char *> rods[] = {
        {"09", "M10"}, {"10", "M10"}, {"11", "M12"}, {"12", "M12"}, {"13", "M16"}, {"14", "M20"},
        {"15", "M24"}, {"16", "M30"}, {"17", "M36"}, {"18", "M42"}, {"19", "M48"}, {"20", "M56"},
        {"21", "M64"}, {"22", "M68"}, {"23", "M72"}, {"24", "M80"}};
    // M00 remains when the size is not in the table. The table is searched with the current part's
    // code, so the caller must have made the leg's first part current.
    QString rod = QStringLiteral("M00");
    for (const auto &[size, reference] : rods)
        if (CurrentPartCode.mid(3, 2) == QLatin1String(size))
            rod = QString::fromLatin1(reference);
    if (Letter(3) == u'H' && Letter(5) == u'D' && Letter(6) == u'L' && Letter(7) == u'D') {
        ReadStandard();
        const auto &number = KFields.K_KERNTECH ? T_STA_Rec.STA_L_NR_K : T_STA_Rec.STA_L_NR;
        rod = QString::fromUtf16(number.data(), 6);
    }
    Lines << QStringLiteral("    HSRO SPCO /") + spec + QLatin1Char('/') + (Letter(4) == u'Y' ? QStringLiteral("M00") : rod)
          << QStringLiteral("    CONN HH TO P3 of $!HH");
}

void WriteZofTurnbuckleGroup(QStringList &Lines)
{
    WriteZofElement(Lines);
    WriteZofRodLength(Lines);
    if (ZofWalk.RodIndex != 0) {
        // WriteZofRodLength has just moved RodIndex to the rod it wrote, so this count belongs to
        // the same rod. Index 0 means no rod is left and nothing is repeated.
        int sets = RepeatedSets(ZofWalk.RodIndex);
        bool done = false;
        while (!done) {
            if (!NextSlot())
                break;
            // The part after the rods belongs to the walk, so the slot goes back up by one and
            // NextSlot will deliver it again.
            if (!IsRod()) {
                ++CurrentSlot;
                CurrentPartCode = ZofSlotCode(CurrentSlot);
                break;
            }
            if (!ReadStandard())
                continue;
            // The set already written counts as the first. With a count of 3, two more pairs
            // follow, each a coupling from the slot directly above the rod and a BY line with the
            // rod's STA_E; the third pass lowers the count to 0 and ends.
            for (;;) {
                // A count of 0 or less repeats nothing.
                if (--sets <= 0) {
                    done = true;
                    break;
                }
                ++CurrentSlot;
                CurrentPartCode = ZofSlotCode(CurrentSlot);
                if (!ReadStandard())
                    continue;
                WriteZofElement(Lines);
                StepDown();
                if (!ReadStandard())
                    continue;
                Lines << QStringLiteral("    BY u %1mm").arg(T_STA_Rec.STA_E);
                ++CurrentSlot;
                CurrentPartCode = ZofSlotCode(CurrentSlot);
                if (!ReadStandard())
                    continue;
                break;
            }
        }
    }
    // Takes STA_E from the row read last, which is the rod's when the loop ends by its count. With
    // K_KATA_KZ three lengths are replaced, so 2500 becomes 3048 while 1000 stays. The result
    // overwrites the pending offset; AddZofRodEndOffset may add to it later.
    int offset = T_STA_Rec.STA_E;
    if (KFields.K_KATA_KZ) {
        if (offset == 3000)
            offset = 3657;
        else if (offset == 2500)
            offset = 3048;
        else if (offset == 2000)
            offset = 2438;
    }
    ZofState.ZofPendingOffset = offset;
}

void WriteZofRodLength(QStringList &Lines)
{
    --ZofWalk.RodIndex;
    // Rods without a rest length are passed over. From index 6, with lengths 5 and 4 at 0 and
    // length 3 at 1200, the index stops at 3 and the line reads "BY u 1200mm" if no rod end is
    // pending.
    while (ZofWalk.RodIndex >= 1 && RestLength(ZofWalk.RodIndex) == 0)
        --ZofWalk.RodIndex;
    if (ZofWalk.RodIndex >= 1) {
        if (CurrentSlot == 1 && BeginsAny({"25", "72"}))
            ZofWalk.PendingRodEnd += T_STA_Rec.STA_E + KFields.K_BLOCKIER;
        // EndLengthOfSlot makes slot 1 the current part, so after a 72 the test for 11 and 71
        // below looks at slot 1's code.
        if (Begins("72"))
            ZofWalk.PendingRodEnd += EndLengthOfSlot(1) + KFields.K_BLOCKIER;
        const long long length = static_cast<long long>(RestLength(ZofWalk.RodIndex)) + ZofWalk.PendingRodEnd;
        ZofWalk.PendingRodEnd = 0;
        Lines << QStringLiteral("    BY u ") + ZofRodLengthText(length) + QStringLiteral("mm");
        if (BeginsAny({"11", "71"}) && KFields.K_DREHUNG_KH)
            Lines << QStringLiteral("    ROT BY 90");
    }
    // Cleared even when no rest length was found, so that later elements do not try again for the
    // same rod group.
    ZofWalk.RodGroupFlag = 0;
}

void AddZofRodEndOffset()
{
    // Must come before the slot 1 lookup below, which replaces the row that STA_E is read from
    // here.
    if (Begins("72"))
        ZofState.ZofPendingOffset += T_STA_Rec.STA_E;
    if (Begins("25"))
        ZofState.ZofPendingOffset += T_STA_Rec.STA_E + KFields.K_BLOCKIER;
    if (Begins("72")) {
        ZofState.ZofPendingOffset += EndLengthOfSlot(1) + KFields.K_BLOCKIER;
        // Leaves the part of slot 2 current with its row read, so that is the element the calling
        // walk writes next. CurrentSlot itself does not change.
        CurrentPartCode = ZofSlotCode(2);
        ReadStandard();
    }
}

// Takes both lug values from T_RSL_Rec, not from the part's own row: RSL_LG_BIS completes the part
// reference and RSL_LG_VON is the last DESP value. The clamp's row must therefore still be in the
// buffer when the walk gets here.
void WriteZofLugElement(QStringList &Lines)
{
    const QString spec = ZofState.ZofSpecName;
    Lines << QStringLiteral(" ") << QStringLiteral("  NEW HELE")
          << QStringLiteral("    SPRE SPCO /") + spec + QStringLiteral("/49000") + QString::number(T_RSL_Rec.RSL_LG_BIS)
          << QStringLiteral("    LSRO SPCO /") + spec + QStringLiteral("/M00")
          << QStringLiteral("    DESP  00 00 ") + QString::number(T_RSL_Rec.RSL_LG_VON) << QStringLiteral("    CONN")
          << QStringLiteral("    ORI AND Y IS $!OR") << QStringLiteral("    ROT ABO Z by 90");
}
