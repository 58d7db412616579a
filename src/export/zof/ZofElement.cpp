/*
 * Turns the part named by CurrentPartCode and CurrentSlot into macro lines, working on global
 * catalogue row buffers and on ZofState instead of arguments. WriteZofElement fixes the order:
 * reference line, rod line, parameters, connection, orientation, offset. The order matters,
 * because building the reference also looks up the profile width and thickness that the parameter
 * lines print, and the rod line may read a neighbour's row and then the slot's own row again. Some
 * ZofState flags and texts outlive one element, so what an element writes can depend on the clamp
 * or the elements written before it.
 */
#include "export/zof/ZofElement.h"

#include "common/NumberText.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/TXTTAB.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "export/CurrentPart.h"
#include "export/zof/ZofMacroFile.h"

#include <cmath>
#include <initializer_list>
#include <iterator>

namespace {

struct TThread
{
    const char *size;
    const char *thread;
};

// Exact match on the two-character size code. A code the table lacks gives an empty text, which
// callers test before they write a line.
QString Lookup(std::initializer_list<TThread> table, QStringView size)
{
    for (const TThread &t : table)
        if (size == QLatin1String(t.size))
            return QString::fromLatin1(t.thread);
    return {};
}

// Group, Size, Begins and GroupIs all look at CurrentPartCode at the moment of the call. Code that
// puts a neighbour's code there changes their answers until it puts the own code back.
QString Group()
{
    return CurrentPartCode.left(3);
}

// Digits 4 and 5 of the code: 66013005 gives "13".
QString Size()
{
    return CurrentPartCode.mid(3, 2);
}

bool Begins(const char *prefix)
{
    return CurrentPartCode.startsWith(QLatin1String(prefix));
}

// Compares as numbers. An empty or non-numeric group becomes 0, which matches none of the groups
// listed in this code.
bool GroupIs(std::initializer_list<int> groups)
{
    const int group = Group().toInt();
    for (int g : groups)
        if (g == group)
            return true;
    return false;
}

QString Float(double value)
{
    return zapra::GeneralFloatText(value);
}

QString Int(long long value)
{
    return QString::number(value);
}

/// A fixed-width catalogue text whole, an unset character as a blank.
template <std::size_t N>
QString Chars(const TFixedChars<N> &field)
{
    // The explicit length keeps characters behind an embedded NUL, so the text has N characters
    // whatever the field holds.
    QString text = QString::fromUtf16(field.data(), static_cast<qsizetype>(N));
    for (QChar &c : text)
        if (c == u'\0' || c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    return text;
}

bool Nuclear()
{
    return KFields.K_KERNTECH;
}

/// "-HD" when the part of the row in the buffer is hot-dip galvanised.
QString HotDipSuffix()
{
    // The support's flag and both flags of the row must be set. The row must therefore belong to
    // the part being written, and a nuclear support gets no suffix in any case.
    const bool hotDip = !Nuclear() && KFields.K_HD_KZ && T_STA_Rec.STA_HD_SET && T_STA_Rec.STA_HD_POSSIBLE;
    return hotDip ? QStringLiteral("-HD") : QString();
}

/// The part number of the row in the buffer: the nuclear variant for a
/// nuclear support.
QString PartNumber()
{
    return Chars(Nuclear() ? T_STA_Rec.STA_L_NR_K : T_STA_Rec.STA_L_NR);
}

// Overwrites T_STA_Rec, which PartNumber and HotDipSuffix use. Whoever reads a neighbour's row
// here has to read the own row again before going on.
void ReadStandard(const QString &code)
{
    T_STA_Rec.STA_NRN = code.toDouble();
    PGSTAT_ReadDirect();
}

QString Spec()
{
    return ZofState.ZofSpecName;
}

/// The slot's value formatted as a number, without leading zeros.
QString SlotNumberText(int slot)
{
    ZofSlotCode(slot); // range check
    // Keeps the sign and adds no leading zeros, unlike ZofSlotCode. An empty slot gives "0", a
    // single character, which the length test in SpecificationLine catches.
    const double value = ZofState.ZofSlots[static_cast<std::size_t>(slot - 1)];
    return QString::number(static_cast<qint64>(std::llround(value)));
}

/// The profile K_KLM_NR at height K_KLM_HH: name, flange width and
/// thickness; empty and 0 when the catalogue has none.
void LookUpProfile()
{
    // The status is saved and restored so that a missing profile does not look like a failed part
    // read to the callers. It is set to 0 first so that an older failure is not taken for one of
    // this lookup.
    const std::int16_t savedStatus = ReadStatus;
    ReadStatus = 0;
    TXTTAB_ReadProfile(KFields.K_KLM_NR, KFields.K_KLM_HH);
    if (ReadStatus == 0) {
        QString text = TXTTAB_FieldValue(QStringLiteral("TXT_TEXT")).toString();
        // The name is followed directly by HotDipSuffix in the reference, so trailing blanks would
        // split "-HD" from it.
        while (text.endsWith(u' '))
            text.chop(1);
        for (QChar &c : text)
            if (c == u'\r' || c == u'\n' || c == u'\t' || c == u'\0')
                c = u' ';
        ZofState.ZofProfileText = text;
        ZofState.ZofProfileWidth = TXT_PRF_B;
        ZofState.ZofProfileThickness = TXT_PRF_T;
    } else {
        // Without clearing, the width and thickness of an earlier element's profile would go into
        // this element's DESP line.
        ZofState.ZofProfileText.clear();
        ZofState.ZofProfileWidth = 0;
        ZofState.ZofProfileThickness = 0.0;
    }
    ReadStatus = savedStatus;
}

// Special prefixes are tested before general ones: 34 before the other codes beginning with 3, and
// nuclear before group 290. Moving a test up or down changes which number is written.
QString SpecificationLine()
{
    const QString s = QStringLiteral("    SPRE SPCO /") + Spec() + QLatin1Char('/');
    if (GroupIs({791, 793, 796, 798}))
        return s + PartNumber() + QLatin1Char('-') + Float(T_STA_Rec.STA_BREITE_M) + HotDipSuffix();
    if (Begins("34")) {
        char16_t work[6];
        // The 5 is the highest index, so six characters are filled and a shorter catalogue number
        // is padded with blanks.
        CopyCharsPadded(work, 5, Chars(Nuclear() ? T_DYN_Rec.DYN_L_NR_K : T_DYN_Rec.DYN_L_NR));
        // The width element's number takes its last digit from the part
        // above it. At the top of the chain (the building end, where the
        // calculation puts it) nothing is above: the catalogue's own number
        // stands, as for every other dynamic part and as the parts list and
        // the model file show it.
        if (CurrentSlot == 1)
            return s + QString::fromUtf16(work, 6);
        // Example: with 39021405 in the slot above, the fifth digit is 1, so the catalogue number
        // 340219 is written as 340211.
        const QString before = SlotNumberText(CurrentSlot - 1);
        if (before.size() < 5)
            ZofRangeError(QStringLiteral("the part %1 of slot %2 has no fifth character").arg(before).arg(CurrentSlot - 1));
        work[5] = before.at(4).unicode();
        return s + QString::fromUtf16(work, 6);
    }
    // Both prefixes need the lookup, though only 78 puts the profile name into its reference. For
    // 76 it supplies the width and thickness that WriteZofParameterLines prints later.
    if (Begins("78") || Begins("76")) {
        LookUpProfile();
        if (Begins("78"))
            return s + PartNumber() + QLatin1Char('-') + ZofState.ZofProfileText + HotDipSuffix();
        return s + PartNumber() + HotDipSuffix();
    }
    if (Begins("3"))
        return s + Chars(Nuclear() ? T_DYN_Rec.DYN_L_NR_K : T_DYN_Rec.DYN_L_NR);
    if (Nuclear())
        return s + Chars(T_STA_Rec.STA_L_NR_K);
    // Here the reference comes from the parts list's supplement text, not from the catalogue row.
    // The parts list is checked against 24 positions although slots run to 30.
    if (Group() == QLatin1String("290")) {
        if (CurrentSlot < 1 || CurrentSlot > 24)
            ZofRangeError(QStringLiteral("the parts list has no position %1 (1..24)").arg(CurrentSlot));
        QString supplement = PartList.KB_BTL_ZUS[CurrentSlot];
        for (QChar &c : supplement)
            if (c == u'\r' || c == u'\n' || c == u'\t' || c == u'\0')
                c = u' ';
        return s + supplement;
    }
    return s + Chars(T_STA_Rec.STA_L_NR) + HotDipSuffix();
}

// Works out a reference from the part's own size first, then lets a threaded rod above replace it.
// For slots below the first it leaves CurrentPartCode and T_STA_Rec on the slot's own part; the
// early return for M00 leaves both untouched.
QString RodReferenceLine()
{
    const QString l = QStringLiteral("    LSRO SPCO /") + Spec() + QLatin1Char('/');
    if (Begins("3") || Begins("20") || Begins("27") || GroupIs({162, 191}))
        return l + QStringLiteral("M00");
    const QString thread = GroupIs({180, 190}) ? SizeCodeThreadLong(Size()) : SizeCodeThread(Size());
    // Groups 180 and 190 count their sizes differently: size 19 is M24 for them and M48 for the
    // others.
    QString candidate = thread.isEmpty() ? QString() : l + QLatin1Char('M') + thread;
    if (CurrentSlot > 1) {
        // A 790 looks two slots up, past the part directly above it. It must therefore stand in
        // slot 3 or lower down, since slot 0 is a range error.
        const int neighbour = Group() == QLatin1String("790") ? CurrentSlot - 2 : CurrentSlot - 1;
        CurrentPartCode = ZofSlotCode(neighbour);
        if (GroupIs({660, 670})) {
            // A threaded rod above: the element takes the rod's own reference.
            ReadStandard(CurrentPartCode);
            candidate = l + PartNumber() + HotDipSuffix();
        }
        // The slot's own part again, also after a companion element.
        CurrentPartCode = ZofSlotCode(CurrentSlot);
        ReadStandard(CurrentPartCode);
    }
    // Tested after the restore above, so that Begins sees the slot's part and not the neighbour.
    // The hanger's rod size then wins over the candidate.
    if (Begins("77"))
        return l + ZofState.ZofRodSizeCode;
    return candidate;
}

} // namespace

// Covers the codes 09 to 24. Neighbouring codes can share a thread: 09 and 10 both give 10, 11 and
// 12 both give 12.
QString SizeCodeThread(QStringView SizeCode)
{
    return Lookup({{"09", "10"}, {"10", "10"}, {"11", "12"}, {"12", "12"}, {"13", "16"}, {"14", "20"},
                   {"15", "24"}, {"16", "30"}, {"17", "36"}, {"18", "42"}, {"19", "48"}, {"20", "56"},
                   {"21", "64"}, {"22", "68"}, {"23", "72"}, {"24", "80"}},
                  SizeCode);
}

// Covers the codes 10 to 26, often two or three to a thread. The tables are not interchangeable:
// "13" is 12 here but 16 in SizeCodeThread.
QString SizeCodeThreadLong(QStringView SizeCode)
{
    return Lookup({{"10", "10"}, {"11", "10"}, {"12", "12"}, {"13", "12"}, {"14", "12"}, {"15", "16"},
                   {"16", "16"}, {"17", "20"}, {"18", "20"}, {"19", "24"}, {"20", "24"}, {"21", "30"},
                   {"22", "30"}, {"23", "36"}, {"24", "36"}, {"25", "42"}, {"26", "48"}},
                  SizeCode);
}

// Gives the thread one step above the one SizeCodeThread finds for the same code. The last code,
// 24, stays at 80 because the table has nothing larger.
QString SizeCodeThreadNext(QStringView SizeCode)
{
    return Lookup({{"09", "12"}, {"10", "12"}, {"11", "16"}, {"12", "16"}, {"13", "20"}, {"14", "24"},
                   {"15", "30"}, {"16", "36"}, {"17", "42"}, {"18", "48"}, {"19", "56"}, {"20", "64"},
                   {"21", "68"}, {"22", "72"}, {"23", "80"}, {"24", "80"}},
                  SizeCode);
}

// TargetHigh is an index, so the buffer needs TargetHigh + 1 characters. No terminating NUL is
// written; the reader of the buffer must pass the length itself.
int CopyCharsPadded(char16_t *Target, int TargetHigh, QStringView Source)
{
    const int width = TargetHigh + 1;
    for (int i = 0; i < width; ++i)
        Target[i] = i < Source.size() ? Source.at(i).unicode() : u' ';
    return Source.size() > width ? -1 : static_cast<int>(Source.size());
}

// The sign is dropped and only the last eight digits are kept: -1234567 becomes "01234567". An
// empty slot becomes "00000000", the text that the slot searches test for.
QString ZofSlotCode(int slot)
{
    if (slot < 1 || slot > 30)
        ZofRangeError(QStringLiteral("slot %1 is outside 1..30").arg(slot));
    const double value = ZofState.ZofSlots[static_cast<std::size_t>(slot - 1)];
    return QString::number(static_cast<qint64>(std::llround(std::fabs(value))) % 100000000).rightJustified(8, u'0');
}

void WriteZofElement(QStringList &Lines)
{
    // Leaves before anything in ZofState is used up, so a pending offset stays for the next
    // element.
    if (GroupIs({111, 112}))
        return;
    Lines << QStringLiteral(" ");
    // A part in the top slot opens as SCLA unless its code begins with 71 or 25; parts further
    // down are HELE.
    Lines << (CurrentSlot == 1 && !Begins("71") && !Begins("25") ? QStringLiteral("  NEW SCLA")
                                                                  : QStringLiteral("  NEW HELE"));
    // These three calls must stay in this order: the first fills the profile values, and the
    // second puts the slot's own row back into the buffer that the third reads.
    Lines << SpecificationLine();
    Lines << RodReferenceLine();
    WriteZofParameterLines(Lines);

    // Groups 793, 795, 796, 798 and 799 are aligned on p5 as long as ZofProfileConnDone is 0;
    // after that they get the plain CONN.
    if (GroupIs({730, 780}))
        Lines << (Size() == QLatin1String("09") || Size() == QLatin1String("10") ? QStringLiteral("    FCONN")
                                                                                 : QStringLiteral("    CONN"));
    else if (GroupIs({793, 795, 796, 798, 799}) && ZofState.ZofProfileConnDone == 0)
        Lines << QStringLiteral("    CONN AND p5 is $!or");
    else
        Lines << QStringLiteral("    CONN");
    if (GroupIs({794}))
        Lines << QStringLiteral("    ROT ABO Y BY 180 THRO P2");
    // Set after the connection line, so a 798 itself is still aligned and only the elements behind
    // it are affected.
    if (GroupIs({797, 798}))
        ZofState.ZofProfileConnDone = 1;

    // For 613 the third configuration letter decides which axis follows the stored direction: Y
    // for 'V', X for anything else.
    if (GroupIs({600, 610, 210}))
        Lines << QStringLiteral("    ORI AND Y IS $!OR");
    else if (GroupIs({613}))
        Lines << (ConfigurationLetter(3) == u'V' ? QStringLiteral("    ORI AND Y IS $!OR")
                                                 : QStringLiteral("    ORI AND X IS $!or"));
    else if (GroupIs({601, 611, 614}))
        Lines << QStringLiteral("    ORI AND PL IS U");

    if (GroupIs({351}) || (GroupIs({350}) && KFields.K_DREHUNG_AS))
        Lines << QStringLiteral("    ROT BY 90");

    // The offset is used once. If it were not reset, each following element would be shifted by it
    // again.
    if (ZofState.ZofPendingOffset != 0) {
        Lines << QStringLiteral("    BY u ") + Int(ZofState.ZofPendingOffset) + QStringLiteral("mm");
        ZofState.ZofPendingOffset = 0;
    }
}

// The rules run one after another and are not exclusive, so one part can collect lines from
// several of them. A 798, for example, gets its profile DESP first, then clears the clamp mark and
// may end with ARRIVE 4. The order of the rules is the order of the lines in the macro.
void WriteZofParameterLines(QStringList &Lines)
{
    const TKFields &k = KFields;
    const QString desp = QStringLiteral("    DESP  ");
    const QString zeros = QStringLiteral("    DESP  00 00 ");
    const QString thread = SizeCodeThread(Size());

    if (Begins("79"))
        WriteZofProfileDesp(Lines);
    if (Begins("34")) {
        Lines << zeros + Float(k.K_BREITE);
        if ((ConfigurationLetter(4) == u'Y' || ConfigurationLetter(4) == u'F') && ConfigurationLetter(2) == u'S')
            Lines << QStringLiteral("    ARRIVE 4");
    }
    if (GroupIs({290, 292, 293}) && !thread.isEmpty())
        Lines << desp + thread + QStringLiteral(" 0 0");
    // The last value is what remains of STA_E after the blocking length: 300 with K_BLOCKIER 80
    // gives 220.
    if (GroupIs({296, 297}) && !thread.isEmpty())
        Lines << desp + thread + QStringLiteral(" 0 ") + Int(T_STA_Rec.STA_E - k.K_BLOCKIER);
    // Comparing as text works because both sides have two digits. Sizes 20 to 24 have a thread in
    // the table but get no line here.
    if (GroupIs({291}) && Size() >= QLatin1String("09") && Size() <= QLatin1String("19") && !thread.isEmpty())
        Lines << desp + thread + QStringLiteral(" 0 ") + Int(k.K_RESTLAENGE_1);
    // Uses the long-rod table and writes the thread twice: size 19 with K_BLOCKIER 50 gives "DESP
    // 24 24 50".
    if (GroupIs({180})) {
        const QString t = SizeCodeThreadLong(Size());
        if (!t.isEmpty())
            Lines << desp + t + QLatin1Char(' ') + t + QLatin1Char(' ') + Int(k.K_BLOCKIER);
    }
    // Reads the part's own dynamic row, because T_DYN_Rec may hold another one. A rest length of
    // 450 with DYN_E_MIN 300 writes 150.
    if (Begins("39")) {
        T_DYN_Rec.DYN_NRN = CurrentPartCode.toDouble();
        PGDYNA_ReadDirect();
        Lines << zeros + Int(k.K_RESTLAENGE_1 - T_DYN_Rec.DYN_E_MIN) + QStringLiteral(" 0 0");
    }
    // A last digit above 1 reverses the part, entering at point 2 and leaving at point 1, and
    // takes the second rest length. Otherwise the first rest length is written, and whether a
    // second one exists decides between LEAVE 4 and the form ending in 1.
    if (GroupIs({300})) {
        if (CurrentPartCode.size() >= 8 && CurrentPartCode.at(7) > u'1')
            Lines << QStringLiteral("    ARRIVE 2") << QStringLiteral("    LEAVE 1")
                  << zeros + Int(k.K_RESTLAENGE_2) + QStringLiteral(" 0 0");
        else if (k.K_RESTLAENGE_2 == 0)
            Lines << zeros + Int(k.K_RESTLAENGE_1) + QStringLiteral(" 0 1");
        else
            Lines << QStringLiteral("    LEAVE 4") << zeros + Int(k.K_RESTLAENGE_1) + QStringLiteral(" 0 0");
    }
    // The length comes from the drawing item of the same slot, whose array counts from 0. At most
    // four characters are read, up to a NUL: "1200" with STA_E 150 writes 1050.
    if (GroupIs({162, 191})) {
        if (CurrentSlot < 1 || CurrentSlot > 30)
            ZofRangeError(QStringLiteral("drawing item %1 is outside 1..30").arg(CurrentSlot));
        const auto &field = Uebergabe1.Items[CurrentSlot - 1].LengthText;
        qsizetype length = 0;
        while (length < 4 && field[length] != u'\0')
            ++length;
        const int number = zapra::StrToInt(QString::fromUtf16(field, length));
        Lines << zeros + Int(number - T_STA_Rec.STA_E);
    }
    // For a swapped pair the length was already worked out in ZofPairE. Otherwise it is the part's
    // own STA_E plus the second rest length, say 120 + 480 = 600.
    if (GroupIs({202})) {
        if (ZofState.ZofPairSwapped)
            Lines << QStringLiteral("    LEAVE 4") << zeros + Int(ZofState.ZofPairE) + QStringLiteral(" 0 0");
        else
            Lines << zeros + Int(T_STA_Rec.STA_E + k.K_RESTLAENGE_2) + QStringLiteral(" 0 1");
    }
    // The tension/compression flag chooses both the leave point and the source of the length,
    // STA_BREITE or STA_E.
    if (GroupIs({272})) {
        if (k.K_ZUG_DRUCK_KZ)
            Lines << QStringLiteral("    LEAVE 4") << zeros + Int(T_STA_Rec.STA_BREITE) + QStringLiteral(" 0 0");
        else
            Lines << zeros + Int(T_STA_Rec.STA_E) + QStringLiteral(" 0 1");
    }
    if (GroupIs({209, 279}))
        Lines << QStringLiteral("    ARRIVE 2") << QStringLiteral("    LEAVE 1") << zeros + Int(k.K_RESTLAENGE_1);
    if (GroupIs({320}))
        Lines << zeros + Int(k.K_RESTLAENGE_1) + QStringLiteral(" 0 1");
    // A 77 sets this mark, and the general line stays suppressed for the parts behind it until one
    // of these groups ends that. This has to happen before generalSkipped is worked out below.
    if (GroupIs({110, 114, 161, 162, 163, 164, 165, 180, 191, 210, 250, 254, 715, 790, 795, 798, 799}))
        ZofState.ZofClampDespWritten = false;

    // The general line; its thread text also begins rule 16's second form.
    const QString threadText = thread.isEmpty() ? QString() : desp + thread;
    // Keeps all five characters, with blanks for NULs. The range check sits inside the lambda, so
    // it applies only to parts that really print the field.
    const auto numberField = [] {
        if (CurrentSlot < 1 || CurrentSlot > 30)
            ZofRangeError(QStringLiteral("drawing item %1 is outside 1..30").arg(CurrentSlot));
        const auto &field = Uebergabe1.Items[CurrentSlot - 1].LengthText;
        QString text = QString::fromUtf16(field, 5);
        for (QChar &c : text)
            if (c == u'\0' || c == u'\r' || c == u'\n' || c == u'\t')
                c = u' ';
        return text;
    };
    // Lists the groups that have their DESP line from another rule, or get none, and the parts
    // behind a 77 while the mark stands.
    const bool generalSkipped = Begins("3") || Begins("20") || Begins("27") || Begins("29") || Begins("77") ||
                                Begins("79") || GroupIs({162, 180, 191, 605, 700, 701}) ||
                                ZofState.ZofClampDespWritten;
    if (!generalSkipped && !threadText.isEmpty()) {
        // Code 78 needs the profile width that SpecificationLine looked up for this element. Code
        // 76 is left out because its own rule follows.
        if (GroupIs({110, 114, 161, 163, 164, 165, 190, 210, 250, 254, 715}))
            Lines << threadText + QStringLiteral(" 0 ") + Int(k.K_BLOCKIER);
        else if (Begins("78"))
            Lines << threadText + QStringLiteral(" 0 ") + Int(ZofState.ZofProfileWidth) + QLatin1Char(' ') +
                         numberField() + QLatin1Char(' ') + Float(k.K_KLM_HH);
        else if (!Begins("76"))
            Lines << threadText;
    }
    // In the 91 and 92 forms the width is the profile plus one STA_BREITE on each side: 100 and 10
    // give 120. RSL_LG_VON comes from the clamp row that was read last.
    if (Begins("76")) {
        if (CurrentPartCode.mid(2, 2) == QLatin1String("91") || CurrentPartCode.mid(2, 2) == QLatin1String("92"))
            Lines << QStringLiteral("    DESP  0 0 ") + Int(ZofState.ZofProfileWidth + 2 * T_STA_Rec.STA_BREITE) +
                         QLatin1Char(' ') + Int(T_RSL_Rec.RSL_LG_VON);
        else if (!threadText.isEmpty())
            Lines << threadText + QStringLiteral(" 0 ") + Int(ZofState.ZofProfileWidth) + QLatin1Char(' ') +
                         Int(k.K_TRAGARM_L) + QLatin1Char(' ') + Float(ZofState.ZofProfileThickness);
    }
    // 601 and 611 write the doubled thread only behind a 77; otherwise they already got the
    // general line. Clearing the mark lets the next part have its general line again.
    if (GroupIs({605, 700, 701}) || (GroupIs({601, 611}) && ZofState.ZofClampDespWritten)) {
        if (!thread.isEmpty())
            Lines << desp + thread + QLatin1Char(' ') + thread;
        ZofState.ZofClampDespWritten = false;
    }
    // Borrows the row and code of the part above ZofWalk.RodIndex and extends the clamp's stored
    // DESP text with its size. From the number 671530 it takes "15" for a size above 19 and "1"
    // otherwise.
    if (Begins("77")) {
        const double savedKey = T_STA_Rec.STA_NRN;
        const int slot = ZofWalk.RodIndex - 1;
        CurrentPartCode = ZofSlotCode(slot);
        ReadStandard(CurrentPartCode);
        const QString number = Chars(T_STA_Rec.STA_L_NR);
        ZofState.ZofClampDespLine += QStringLiteral("0 0 0 ") +
                                     (CurrentPartCode.mid(3, 2) > QLatin1String("19") ? number.mid(2, 2) : number.mid(2, 1));
        // Both the row and the code must be put back, since the rules below and the caller go on
        // with the 77 itself.
        T_STA_Rec.STA_NRN = savedKey;
        PGSTAT_ReadDirect();
        CurrentPartCode = QString::number(static_cast<qint64>(std::llround(savedKey))).rightJustified(8, u'0');
        Lines << ZofState.ZofClampDespLine;
        ZofState.ZofClampDespWritten = true;
    }
    // The clamp leaves a single blank here for "no text", hence the trim in the test; the text
    // itself is written untrimmed.
    if (GroupIs({290, 292, 293}) && !ZofState.ZofPendingText.trimmed().isEmpty())
        Lines << QStringLiteral("    :USTADDMAT") + ZofState.ZofPendingText;
    if (Begins("35"))
        Lines << QStringLiteral("    DESP  00");
    if (GroupIs({794}))
        Lines << QStringLiteral("    ARRIVE 2") << QStringLiteral("    LEAVE 1");
    if (GroupIs({790, 795, 798}) && ConfigurationLetter(6) == u'S')
        Lines << QStringLiteral("    ARRIVE 4");
}

// Joins up to three pieces: the rod-end thread, the neighbour's thread with the width, and the
// blocking length for some groups. It replaces CurrentPartCode for a while to look up the
// neighbour.
void WriteZofProfileDesp(QStringList &Lines)
{
    const QString own = CurrentPartCode;
    QString line;
    // 790 and 798 take the clamp's rod-end text whenever there is one. Another 79 group takes it
    // only while the flag is set, and clearing the flag limits that to one element.
    if (GroupIs({790, 798}) || ZofState.ZofRodDespTable2) {
        line = ZofState.ZofRodDesp;
        ZofState.ZofRodDespTable2 = false;
    }
    // Without a rod-end text from the clamp the line starts like every other
    // group's: a DESP line without its keyword cannot be read back by PDMS.
    if (line.isEmpty()) {
        // For a 794 the first thread belongs to the part above and the second to the part below,
        // so it cannot stand in slot 1.
        QString thread;
        if (GroupIs({795, 799}))
            thread = SizeCodeThreadNext(Size());
        else if (GroupIs({794}))
            thread = SizeCodeThread(SlotNumberText(CurrentSlot - 1).mid(3, 2));
        else
            thread = SizeCodeThread(Size());
        if (!thread.isEmpty())
            line = QStringLiteral("    DESP  ") + thread + QLatin1Char(' ');
    }
    const int neighbour = GroupIs({794}) ? CurrentSlot + 1 : CurrentSlot - 1;
    // Size reads CurrentPartCode, so the neighbour's code goes in only for this lookup. The own
    // code must be back before the GroupIs test below.
    CurrentPartCode = ZofSlotCode(neighbour);
    const QString neighbourThread = SizeCodeThread(Size());
    CurrentPartCode = own;
    // Example without a rod-end text: a 795 of size 13 under a part of size 14, with width 100 and
    // K_BLOCKIER 50, gives "DESP  20 20 100 50".
    if (!neighbourThread.isEmpty())
        line += neighbourThread + QLatin1Char(' ') + Float(KFields.K_BREITE);
    if (GroupIs({790, 795, 798, 799}))
        line += QLatin1Char(' ') + Int(KFields.K_BLOCKIER);
    // Ends on the slot's part even if the caller came in with another code. The remaining rules in
    // WriteZofParameterLines then work on that part.
    CurrentPartCode = ZofSlotCode(CurrentSlot);
    Lines << line;
}
