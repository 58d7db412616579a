/*
 * Selects the parts that join a hanger to the building steel and enters them in the selection
 * list. A key composed in Calc.PartKey leads to a catalogue row in T_STA_Rec, whose values must be
 * used before the next lookup replaces them. SelectBuildingConnection enters the connection; the
 * other two routines expect the hanger as the last entry, drop it, append their parts and append
 * it again from Calc.SelectedHangerKey. After a ReadStatus other than 0 the list may be
 * incomplete.
 */
#include "calc/uBuildingConnection.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "calc/uStdPartSelect.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/TXTTAB.h"
#include "data/store/KFields.h"

#include <string_view>

namespace {

bool ConnIn(char16_t c, std::u16string_view set)
{
    return set.find(c) != std::u16string_view::npos;
}

/// PartKey := `type` (three digits) + size code + `tail` (three digits).
void ConnKey(int type, int tail = 0)
{
    // The places 5 to 7, counted from zero, are overwritten with the tail after the type and size
    // code are set. Type 111 with size code 16 and tail 200 gives 11116200.
    ComposePartKey(type, Calc.TallyCode, 0);
    const QString t = QStringLiteral("%1").arg(tail, 3, 10, QLatin1Char('0'));
    for (int i = 0; i < 3; ++i)
        Calc.PartKey[static_cast<std::size_t>(5 + i)] = t.at(i).unicode();
}

void Refuse(const TResStringRec &message, std::int16_t status)
{
    SetCalcMessage(message);
    ReadStatus = status;
}

/// The steel profile of the beam; 2617 with the reader's status when the
/// user chose none that exists.
bool ReadBeamProfile()
{
    TXTTAB_ReadProfile(KFields.K_KLM_NR, KFields.K_KLM_HH);
    if (ReadStatus != 0) {
        const std::int16_t status = ReadStatus;
        SetCalcMessage(calcmsg::SelectSteelType);
        ReadStatus = status;
        return false;
    }
    return true;
}

/// The part found is counted, measured and appended with PartQuantity
/// pieces, as the cantilever needs.
void TakeCantilever()
{
    if (T_STA_Rec.STA_ADM != 0) {
        Calc.TallyAmount = T_STA_Rec.STA_ADM * Calc.PartQuantity;
        TallyAccessory();
    }
    Calc.ChainLength += T_STA_Rec.STA_E;
    AppendSelectionEntry(T_STA_Rec.STA_NRN, Calc.PartQuantity);
    ReadStatus = 0;
}

bool BeamClamp78()
{
    if (Calc.TallyCode > 19) {
        Refuse(calcmsg::BeamClampLoadGroup, 7);
        return false;
    }
    // Letter 5 at D halves the load per clamp: a K_LAST of 180 counts as 90 and passes, while
    // without D it ends with status 6. Only size codes 18 and 19 are tested, and only while
    // OwnWeightAdded is not set.
    const double perClamp = ConfigurationLetter(5) == u'D' ? KFields.K_LAST / 2.0 : KFields.K_LAST;
    if (!Calc.OwnWeightAdded && Calc.TallyCode > 17 && perClamp > 100.0) {
        RoutedMsgInfoOk(QStringLiteral("Beam clamp selection for > 100 kN required special!"));
        ReadStatus = 6;
        return false;
    }
    if (!ReadBeamProfile())
        return false;
    const QString widthClass = TXTTAB_FieldValue(QStringLiteral("TXT_PRF_BRT_KZ")).toString().trimmed();
    // The row ending in 11 is read for its limits only; the part appended is the same key ending
    // in 00. Size code 16 with width class 3 reads 78016311 and appends 78016300.
    ConnKey(780, 0);
    Calc.PartKey[5] = widthClass.isEmpty() ? u'0' : widthClass.at(0).unicode();
    Calc.PartKey[6] = u'1';
    Calc.PartKey[7] = u'1';
    T_STA_Rec.STA_NRN = PartKeyValue();
    PGSTAT_ReadDirect();
    if (ReadStatus != 0 || TXT_PRF_B < T_STA_Rec.STA_X) {
        Refuse(calcmsg::NoBeamClampForProfile, 7);
        return false;
    }
    if (T_STA_Rec.STA_BREITE_M < TXT_PRF_T) {
        Refuse(calcmsg::Type78FlangeTooThick, 7);
        return false;
    }
    Calc.PartKey[6] = u'0';
    Calc.PartKey[7] = u'0';
    AppendStandardPart();
    return ReadStatus == 0;
}

/// Beam clamp 76 with its cantilever: the plain one when it reaches the arm
/// length, else the first wide one that grips the flange.
bool BeamClamp76(bool &wide)
{
    if (Calc.TallyCode > 12) {
        Refuse(calcmsg::Type76LoadGroup, 7);
        return false;
    }
    if (KFields.K_WEG_X != 0.0 || KFields.K_WEG_Y != 0.0) {
        Refuse(calcmsg::Type76LateralLoads, 7);
        return false;
    }
    if (!ReadBeamProfile())
        return false;
    ConnKey(760);
    FindStandardPart();
    if (ReadStatus == 0) {
        // A flange too thick for the plain clamp ends the selection at once; the wide variant is
        // tried only when the plain one is missing or its width or reach does not fit.
        if (T_STA_Rec.STA_BREITE_M < TXT_PRF_T) {
            Refuse(calcmsg::FlangeThicknessTooHigh, 7);
            return false;
        }
        // Reach is half the flange plus STA_BREITE: a flange of 200 and a STA_BREITE of 150 serve
        // an arm length of 250, and 251 goes on to the wide variant.
        if (KeyDigits(Calc.PartKey, 1, 3) == 760 && TXT_PRF_B >= T_STA_Rec.STA_X &&
            TXT_PRF_B / 2.0 + T_STA_Rec.STA_BREITE >= KFields.K_TRAGARM_L) {
            TakeCantilever();
            return true;
        }
    }
    // The wide variant: the plain one is missing or does not fit.
    ClearTxtFmt(CalcMessage);
    ConnKey(761);
    T_STA_Rec.STA_NRN = PartKeyValue();
    Calc.RequestedPartKey = Calc.PartKey;
    PGSTAT_Search();
    if (ReadStatus != 0) {
        FailWith(calcmsg::NoComponents);
        return false;
    }
    // Reads on until a row's upper width limit STA_BREITE_M covers the flange: for a flange of
    // 210, a row from 100 to 180 is passed over and one from 181 to 240 is taken. Another type or
    // size code ends the search, and a flange below a row's STA_X is refused without reading
    // further.
    for (;;) {
        PGSTAT_ReadNext();
        if (ReadStatus != 0 || T_STA_Rec.PastEnd) {
            FailWith(ReadStatus != 0 ? calcmsg::PartMissing : calcmsg::NoComponents);
            return false;
        }
        SetPartKey(T_STA_Rec.STA_NRN);
        if (KeyDigits(Calc.PartKey, 1, 3) != 761 || KeyDigits(Calc.PartKey, 4, 2) != Calc.TallyCode) {
            FailWith(calcmsg::NoComponents);
            return false;
        }
        if (TXT_PRF_B < T_STA_Rec.STA_X) {
            Refuse(calcmsg::FlangeWidthTooSmall, 7);
            return false;
        }
        if (T_STA_Rec.STA_BREITE_M < TXT_PRF_B)
            continue;
        break;
    }
    // Here STA_BREITE alone must cover the arm length; half the flange is not added as it is for
    // the plain clamp.
    if (KFields.K_TRAGARM_L > T_STA_Rec.STA_BREITE) {
        Refuse(calcmsg::Type76ArmTooLong, 7);
        return false;
    }
    TakeCantilever();
    const bool hanging = ConfigurationLetter(8) == u'H';
    const int rests[2][4] = {{127, 147, 168, 178}, {120, 140, 154, 164}};
    for (int i = 0; i < 4; ++i)
        Calc.MinRestLength[i + 1] = static_cast<std::int16_t>(rests[hanging ? 1 : 0][i]);
    wide = true;
    return true;
}

/// The sections a plate of the hanger lengthens, by the letters.
void LengthenSections(int e, bool eNeedsLetter7AboveB)
{
    const char16_t l4 = ConfigurationLetter(4), l5 = ConfigurationLetter(5), l7 = ConfigurationLetter(7);
    if (l4 != u'A')
        return;
    const int w = Calc.WorkIndex;
    if (l5 == u'E' && (!eNeedsLetter7AboveB || l7 > u'B')) {
        Calc.SectionLength[w] += e;
    } else if (l5 == u'D' && ConnIn(l7, u"CF")) {
        // With D the current section and the one before it each take the full e, so WorkIndex must
        // have a section before it.
        Calc.SectionLength[w] += e;
        Calc.SectionLength[w - 1] += e;
    } else if (l5 == u'T' && ConnIn(l7, u"CEH")) {
        Calc.SectionLength[w] += e;
    }
}

// Repeats the letter test that LengthenSections makes with its flag false. Change both together,
// or ConnectingPlateNote no longer matches the sections that were lengthened.
bool PlateLengthensSections()
{
    const char16_t l4 = ConfigurationLetter(4), l5 = ConfigurationLetter(5), l7 = ConfigurationLetter(7);
    return l4 == u'A' && (l5 == u'E' || (l5 == u'D' && ConnIn(l7, u"CF")) || (l5 == u'T' && ConnIn(l7, u"CEH")));
}

// Overwrites Calc.PartKey with the selected hanger, so a key composed earlier is gone after the
// call. Callers compare the three digits as text, which orders them like numbers.
QString HangerType()
{
    SetPartKey(Calc.SelectedHangerKey);
    return PartKeyText().left(3);
}

// Only SelectionCount moves; ChainLength and the tallies are not touched. A count of 1 may drop to
// 0, while a count of 0 stays and fails with 2855.
bool StepBack(int by)
{
    if (Calc.SelectionCount - by < 0) {
        FailWith(calcmsg::NoHangerBeforeAttachments);
        return false;
    }
    Calc.SelectionCount -= by;
    return true;
}

bool AppendKey(int type, int tail)
{
    ConnKey(type, tail);
    AppendStandardPart();
    return ReadStatus == 0;
}

} // namespace

void SelectBuildingConnection()
{
    // Tests the key that earlier work left in Calc.PartKey, so it has to run before a new one is
    // composed. The count becomes 3 without a part being appended.
    if (KFields.K_OB_ANSCH && ConfigurationLetter(7) == u'B') {
        if (PartKeyText().startsWith(QLatin1String("18")) || Calc.TallyCode > 19) {
            Calc.ConnectionPartCount = 3;
            return;
        }
    }
    const int type = KFields.K_AN_GEB;
    // The type times ten must fit the key's three type digits: 99 gives 990, but 100 would give
    // 1000.
    if (type < 0 || type > 99)
        throw ECalcRangeError("Range check error: building connection type " + std::to_string(type));
    if (type == 0) {
        // No top connection was chosen: the key would name no part at all.
        FailWith(calcmsg::BuildingConnectionNotChosen);
        return;
    }
    // The single part appended here counts as two connection parts; type 66 gets the count of 2
    // with no part at all.
    if (KFields.K_OB_ANSCH) {
        if (type == 66) {
            Calc.ConnectionPartCount = 2;
            return;
        }
        if (AppendKey(type * 10, 0))
            Calc.ConnectionPartCount += 2;
        return;
    }
    bool wide = false;
    bool ok = false;
    switch (type) {
    case 78: ok = BeamClamp78(); break;
    case 76: ok = BeamClamp76(wide); break;
    default: ok = AppendKey(type * 10, 0); break;
    }
    if (!ok)
        return;
    // Taken now because the lookup of the second part below replaces the row. Type 74 leaves
    // TopConnectionE as it was.
    Calc.TopConnectionKey = T_STA_Rec.STA_NRN;
    if (type != 74)
        Calc.TopConnectionE = T_STA_Rec.STA_E;
    Calc.ConnectionPartCount += 1;
    if (type == 74 || wide) {
        // The connection is complete in one part: entry 2 holds the place of
        // the second connection part. That needs the connection as entry 1.
        if (Calc.SelectionCount != 1) {
            FailWith(calcmsg::ConnectionNotFirst);
            return;
        }
        Calc.SelectionCount = 2;
        Calc.ConnectionPartCount = 2;
        Calc.SelectionList[2].Key = 999.0;
        return;
    }
    if (AppendKey(type == 73 ? 600 : 610, 0))
        Calc.ConnectionPartCount += 1;
}

void AppendHangerAndAttachments()
{
    if (!StepBack(1))
        return;
    const char16_t l4 = ConfigurationLetter(4), l7 = ConfigurationLetter(7);
    if ((KFields.K_CONSTANT_DESIGN_KZ || Calc.TallyCode >= 20) && l7 != u'A') {
        if (l7 == u'B' && !KFields.K_OB_ANSCH) {
            if (KFields.K_AN_GEB != 73) {
                SetCalcMessage(calcmsg::WeldOnClevisRequested);
                KFields.K_AN_GEB = 73;
            }
            // The hanger is already off the list, so two connection parts must remain: a list of
            // three stands at 2 here and goes to 0 before the clevis becomes entry 1.
            if (Calc.SelectionCount < 2) {
                FailWith(calcmsg::NoHangerBeforeAttachments);
                return;
            }
            Calc.SelectionCount -= 2;
            ConnKey(730);
            FindStandardPart();
            if (ReadStatus != 0)
                return;
            // The clevis replaces the two connection parts as entry 1; it
            // counts as appended, so that the hanger follows it instead of
            // overwriting it.
            Calc.SelectionList[1].Key = T_STA_Rec.STA_NRN;
            Calc.SelectionCount = 1;
            Calc.ChainLength = T_STA_Rec.STA_E;
        } else if (l7 != u'B') {
            if (!AppendKey(KFields.K_CONSTANT_DESIGN_KZ ? 611 : 616, 0))
                return;
            LengthenSections(T_STA_Rec.STA_E, false);
            if (PlateLengthensSections() && !KFields.K_CONSTANT_DESIGN_KZ)
                Calc.ConnectingPlateNote = true;
        }
        // The travel range becomes the first tail digit of type 111: range 2 gives tail 200.
        const QString hangerType = HangerType();
        if (!(hangerType > QLatin1String("200")) && hangerType != QLatin1String("180")) {
            if (!AppendKey(111, Calc.TravelRange * 100))
                return;
            LengthenSections(T_STA_Rec.STA_E, true);
        }
    }
    const QString hangerType = HangerType();
    Calc.ChainLength += KFields.K_BLOCKIER;
    if (l4 == u'F' && hangerType > QLatin1String("200"))
        Calc.ChainLength -= KFields.K_BLOCKIER;
    SetPartKey(Calc.SelectedHangerKey);
    AppendStandardPart();
    if (ReadStatus != 0)
        return;
    // The imperial catalogue gives the body's width in tenths of an inch.
    Calc.HangerBodyWidth = KFields.K_KATA_KZ ? T_STA_Rec.STA_B * 2.54 : T_STA_Rec.STA_B;
    const bool springType = hangerType >= QLatin1String("200") && hangerType <= QLatin1String("299");
    // Part 720 replaces the hanger's row, so the body width is read before it. The top connection
    // below uses the row only without K_AUFLAGER_KZ, when no 720 was appended and the row is still
    // the hanger's.
    if (l7 <= u'A' && springType && KFields.K_AUFLAGER_KZ && Calc.TallyCode <= 19) {
        if (!AppendKey(720, 0))
            return;
    }
    if (l7 == u'A') {
        if (KFields.K_AUFLAGER_KZ) {
            Calc.TopConnectionKey = 0;
            Calc.TopConnectionE = 0;
        } else {
            Calc.TopConnectionKey = T_STA_Rec.STA_NRN;
            Calc.TopConnectionE = T_STA_Rec.STA_E;
        }
    }
    // Each weight is added right after its own part, before the next lookup replaces the row. Type
    // 200 itself gets these parts, although the range test above counts it as a spring type.
    if (Calc.TallyCode >= 20 && !(hangerType > QLatin1String("200") && hangerType < QLatin1String("300"))) {
        if (!AppendKey(112, Calc.TravelRange * 100))
            return;
        OwnWeight += T_STA_Rec.STA_GEW;
        if (!AppendKey(610, 0))
            return;
        OwnWeight += T_STA_Rec.STA_GEW;
    }
}

void InsertIntermediatePart()
{
    if (!StepBack(1))
        return;
    // The part takes the hanger's place and the hanger follows: a count of 3 drops to 2 and ends
    // at 4. If this lookup fails, the hanger stays off the list.
    if (!AppendKey(618, 0))
        return;
    Calc.SectionLength[Calc.WorkIndex] += T_STA_Rec.STA_E;
    SetPartKey(Calc.SelectedHangerKey);
    AppendStandardPart();
    if (ReadStatus != 0)
        return;
    OwnWeight += T_STA_Rec.STA_GEW;
}
