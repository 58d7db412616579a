#include "calc/uSupportBuilder.h"

#include "calc/uBuildingConnection.h"
#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "calc/uDynamicClampSelect.h"
#include "calc/uPipeClampSelect.h"
#include "calc/uRodSelect.h"
#include "calc/uStdPartSelect.h"
#include "calc/uSupportWalks.h"
#include "common/diafeld.h"
#include "common/uDistUtils.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/KFields.h"

#include <QString>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

/// Smallest rod rest pieces of size codes 9..24: hangers (letter 8 "H") and
/// every other configuration.
constexpr std::array<int, 16> HangerRestLengths{80, 80, 84, 84, 102, 120, 158, 180,
                                                212, 249, 281, 317, 348, 366, 404, 440};
constexpr std::array<int, 16> OtherRestLengths{87, 87, 98, 98, 125, 144, 191, 215,
                                               258, 289, 334, 340, 373, 392, 474, 512};

/// The largest load group the size codes can be raised to.
constexpr int LargestSizeCode = 24;

enum class THangerVariant { E, S, D };

char16_t BuilderLetter(int letter)
{
    return ConfigurationLetter(letter);
}

bool BuilderLetterIn(int letter, std::u16string_view set)
{
    return set.find(BuilderLetter(letter)) != std::u16string_view::npos;
}

char16_t BuilderArea()
{
    return T_ABHG_Rec.A_BER[0];
}

/// The three characters of slot `slot`; a slot holding no digits compares
/// as text like the catalogue's codes do.
QString BuilderSlotCode(int slot)
{
    return ConfigurationSlotText(slot);
}

int BuilderSlotNumber(const QString &code)
{
    bool ok = false;
    const int value = code.toInt(&ok);
    return ok ? value : 0;
}

double ElevationInput(int field)
{
    switch (field) {
    case 1: return KFields.K_HM_Q_1;
    case 2: return KFields.K_HM_Q_2;
    case 3: return KFields.K_HM_Q_3;
    case 4: return KFields.K_HM_Q_4;
    case 5: return KFields.K_HM_Q_5;
    case 6: return KFields.K_HM_Q_6;
    default: throw ECalcRangeError("Range check error: elevation field " + std::to_string(field));
    }
}

double DistanceInput(int field)
{
    switch (field) {
    case 1: return KFields.K_HM_D_1;
    case 2: return KFields.K_HM_D_2;
    case 3: return KFields.K_HM_D_3;
    case 4: return KFields.K_HM_D_4;
    case 5: return KFields.K_HM_D_5;
    case 6: return KFields.K_HM_D_6;
    default: throw ECalcRangeError("Range check error: distance field " + std::to_string(field));
    }
}

void SetRestLength(int section, std::int32_t value)
{
    switch (section) {
    case 1: KFields.K_RESTLAENGE_1 = value; break;
    case 2: KFields.K_RESTLAENGE_2 = value; break;
    case 3: KFields.K_RESTLAENGE_3 = value; break;
    case 4: KFields.K_RESTLAENGE_4 = value; break;
    case 5: KFields.K_RESTLAENGE_5 = value; break;
    default: throw ECalcRangeError("Range check error: rest length " + std::to_string(section));
    }
}

/// The rod section now open; a configuration that has opened none is
/// refused instead of indexing past the sections.
bool OpenSectionIndex(int &section)
{
    if (Calc.WorkIndex < 1) {
        FailWith(calcmsg::NoRodSection);
        return false;
    }
    section = Calc.WorkIndex;
    return true;
}

bool SetOpenSectionLength(long double length)
{
    int section = 0;
    if (!OpenSectionIndex(section))
        return false;
    Calc.SectionLength[section] = TruncInt(length, "section length");
    return true;
}

/// A new rod section at the current slot; more than five are refused.
bool OpenRodSection(int multiplier)
{
    if (Calc.WorkIndex >= RodSections) {
        FailWith(calcmsg::TooManyRodSections);
        return false;
    }
    Calc.WorkIndex += 1;
    TSectionRecord &record = Calc.SectionRecord[Calc.WorkIndex];
    record[1] = NarrowSmallInt(Calc.SelectionCount, "section marker");
    record[4] = Calc.TallyCode;
    record[5] = NarrowSmallInt(multiplier, "section multiplier");
    return true;
}

/// What the hanger walk asks of the builder when it ends.
enum class TWalkEnd { Done, Stopped, NewPass };

class THangerWalk
{
public:
    explicit THangerWalk(THangerVariant variant) : m_variant(variant) {}

    TWalkEnd Run();

private:
    bool S() const { return m_variant == THangerVariant::S; }
    bool D() const { return m_variant == THangerVariant::D; }
    bool E() const { return m_variant == THangerVariant::E; }

    void StartValues();
    TWalkEnd ClampSlot(const QString &code);
    bool OtherSlot(const QString &code);
    bool HangerBodySlot(const QString &code);
    bool WidestBodyRefusal();
    bool ComposeRodSections();
    bool RodsUnderSeatedSpring() const;
    bool SectionRods(int section);
    void RejectRodLength(int section);
    bool BottomCheck();
    void AddSectionWeights(int section);

    THangerVariant m_variant;
};

void THangerWalk::StartValues()
{
    const char16_t l8 = BuilderLetter(8);
    switch (m_variant) {
    case THangerVariant::E:
        Calc.TallyCode = l8 == u'H' ? Calc.SizeCode1 : Calc.SizeCode2;
        Calc.PartQuantity = 1;
        break;
    case THangerVariant::S:
        Calc.TallyCode = BuilderArea() == u'A' ? Calc.SizeCode1 : Calc.SizeCode2;
        Calc.PartQuantity = 1;
        break;
    case THangerVariant::D:
        Calc.TallyCode = BuilderArea() == u'I' ? Calc.SizeCode1 : Calc.SizeCode3;
        Calc.PartQuantity = 2;
        break;
    }
}

TWalkEnd THangerWalk::Run()
{
    StartValues();
    Calc.HangerChainLength = 0.0L;
    if (BuilderLetter(7) != u'A')
        SelectBuildingConnection();
    for (;;) {
        if (ReadStatus != 0)
            return TWalkEnd::Stopped;
        // The position of this slot's part in the selection list.
        Calc.SelectionCount += 1;
        Calc.ConnectionPartCount += 1;
        if (Calc.ConnectionPartCount > 16)
            break;
        const QString code = BuilderSlotCode(Calc.ConnectionPartCount);
        if (code == QLatin1String("000"))
            break;
        if (!E() && code >= QLatin1String("790")) {
            if (!HangerBodySlot(code))
                return TWalkEnd::Stopped;
        } else if ((code >= QLatin1String("400") && code < QLatin1String("500")) ||
                   (D() && code == QLatin1String("370"))) {
            const TWalkEnd end = ClampSlot(code);
            if (end != TWalkEnd::Done)
                return end;
        } else if (!OtherSlot(code)) {
            return TWalkEnd::Stopped;
        }
    }
    // The position reserved for the slot that ended the walk.
    Calc.SelectionCount -= 1;
    Calc.RodBlockStart = Calc.SelectionCount;
    Calc.ChainTotal = TruncInt(Calc.ChainLength, "chain length");
    if (!ComposeRodSections())
        return TWalkEnd::Stopped;
    if (S() && !BottomCheck())
        return TWalkEnd::Stopped;
    AppendAccessoryParts();
    return ReadStatus == 0 ? TWalkEnd::Done : TWalkEnd::Stopped;
}

TWalkEnd THangerWalk::ClampSlot(const QString &code)
{
    const bool dynamicClamp = D() && code == QLatin1String("370");
    if (dynamicClamp) {
        SelectDynamicClamp();
        if (ReadStatus == 0)
            T_RSL_Rec.RSL_E = T_DYN_Rec.DYN_E;
    } else {
        SelectPipeClamp();
    }
    if (ReadStatus == 8) {
        // The clamp needs larger connection parts: a new pass in the next
        // load group.
        ReadStatus = 0;
        return TWalkEnd::NewPass;
    }
    if (S() && ReadStatus == 0) {
        SetPartKey(T_RSL_Rec.RSL_NRN);
        const char16_t digit8 = Calc.PartKey[7];
        const int clampInsulation =
            digit8 == u'1' || digit8 == u'2' ? (KFields.K_RDM >= 80.0 ? 42 : 30) : T_RSL_Rec.RSL_DAEMM_H;
        if (clampInsulation >= KFields.K_DAEMMST)
            Calc.InsulationAllowance += clampInsulation;
        else
            Calc.InsulationAllowance += static_cast<std::int32_t>(Round(KFields.K_DAEMMST));
    }
    if (ReadStatus == 0)
        ComputeInclinedOffsets();
    Calc.ChainLength -= KFields.K_WKL_VOR;
    if (ReadStatus != 0)
        return TWalkEnd::Stopped;
    ClearTxtFmt(CalcMessage);
    if (dynamicClamp) {
        Calc.BottomPartE = T_DYN_Rec.DYN_E;
        Calc.BottomPartKey = T_DYN_Rec.DYN_NRN;
    } else {
        Calc.BottomPartE = T_RSL_Rec.RSL_E;
        Calc.BottomPartKey = T_RSL_Rec.RSL_NRN;
    }
    if (!E() && BuilderLetter(3) != u'V')
        KFields.K_BREITE_2 = KFields.K_BREITE;
    SetPartKey(dynamicClamp ? T_DYN_Rec.DYN_NRN : T_RSL_Rec.RSL_NRN);
    AddPartWeight();
    return TWalkEnd::Done;
}

bool THangerWalk::OtherSlot(const QString &code)
{
    const char16_t l7 = BuilderLetter(7);
    ComposePartKey(BuilderSlotNumber(code), Calc.TallyCode, 0);
    if (code < QLatin1String("300")) {
        // The length measured down to the hanger closes the section above it.
        if ((S() || D()) && l7 == u'C')
            Calc.SectionLength[1] = TruncInt(Calc.ChainLength, "section length");
        if (((S() && (l7 == u'E' || l7 == u'H')) || (D() && l7 == u'F')) && !SetOpenSectionLength(Calc.ChainLength))
            return false;
    }
    if (code <= QLatin1String("299")) {
        AppendHangerAndAttachments();
        Calc.HangerChainLength = Calc.ChainLength;
        Calc.OwnWeightActive = true;
        if (l7 == u'A' && !KFields.K_AUFLAGER_KZ) {
            Calc.TopConnectionKey = T_STA_Rec.STA_NRN;
            Calc.TopConnectionE = T_STA_Rec.STA_E;
        }
        return true;
    }
    FindStandardPart();
    if (ReadStatus != 0)
        return false;
    const int type = KeyDigits(Calc.PartKey, 1, 3);
    if (type == 660 || type == 670) {
        // A rod the configuration lists itself: a rigid part of the chain.
        Calc.TallyAmount = Calc.PartQuantity == 2 ? T_STA_Rec.STA_ADM * 2 : T_STA_Rec.STA_ADM;
        TallyAccessory();
        Calc.ChainLength += T_STA_Rec.STA_E;
        Calc.SelectionList[Calc.SelectionCount] =
            TSelectionEntry{T_STA_Rec.STA_NRN, NarrowSmallInt(Calc.PartQuantity, "selection count")};
        if (E()) {
            Calc.BottomPartKey = T_STA_Rec.STA_NRN;
            Calc.BottomPartE = T_STA_Rec.STA_E;
        }
        AddPartWeight();
        return true;
    }
    // Any other part opens a rod section: its place in the list becomes the
    // section's marker, which the transfer replaces by the section's rods.
    if (!OpenRodSection(Calc.PartQuantity))
        return false;
    Calc.SelectionList[Calc.SelectionCount].Key = Calc.WorkIndex;
    if (!D()) {
        Calc.SectionLength[Calc.WorkIndex] = TruncInt(Calc.ChainLength, "section length");
    } else if (Calc.WorkIndex == 1) {
        // Two rods hang side by side: both sections start at this marker.
        Calc.SectionRecord[1][5] = 1;
        if (!OpenRodSection(1))
            return false;
    }
    return true;
}

bool THangerWalk::HangerBodySlot(const QString &code)
{
    const bool chosenHanger = code == QLatin1String("798") || code == QLatin1String("799");
    if (S()) {
        if (chosenHanger)
            Calc.TallyCode = Calc.SizeCode1;
        else if (code != QLatin1String("794"))
            Calc.TallyCode = Calc.SizeCode2;
    } else {
        Calc.TallyCode = chosenHanger || BuilderArea() == u'A' ? Calc.SizeCode1 : Calc.SizeCode2;
    }
    int type = 0;
    int classDigit = 0;
    if (chosenHanger) {
        Calc.OwnWeightActive = true;
        Calc.ChainLength += KFields.K_BLOCKIER;
        if (Calc.SelectedHangerKey >= 20000000.0)
            type = code == QLatin1String("799") ? 799 : KFields.K_FH_TRV_KZ ? 797 : 798;
        else
            type = KFields.K_CONSTANT_DESIGN_KZ ? 790 : 795;
        classDigit = Calc.TravelRange;
    } else {
        type = BuilderSlotNumber(code);
    }
    ComposePartKey(type, type == 790 ? Calc.LowProfileGroup : Calc.TallyCode, classDigit);
    if (type == 790) {
        // The intermediate part lengthens the open section.
        int open = 0;
        if (!OpenSectionIndex(open))
            return false;
        Calc.SelectedHangerKey = PartKeyValue();
        InsertIntermediatePart();
        if (ReadStatus != 0)
            return false;
        ComposePartKey(type, Calc.LowProfileGroup, classDigit);
    }
    const int digit3 = type % 10;
    const int tally = Calc.TallyCode;
    if ((digit3 == 5 || digit3 == 0 || digit3 == 7 || digit3 == 8 || digit3 == 9) && tally > 19) {
        FailWith(calcmsg::SpringTrapezeLoadGroup);
        return false;
    }
    if (digit3 == 3 && tally > 21) {
        FailWith(calcmsg::RigidTrapezeGroup20);
        return false;
    }
    if ((digit3 == 2 || digit3 == 4) && tally > 19) {
        FailWith(calcmsg::RigidTrapezeGroup9);
        return false;
    }
    if (digit3 == 1 && tally > 14) {
        FailWith(calcmsg::RigidTrapezeGroup4);
        return false;
    }
    if (digit3 == 8 && D() && Calc.TravelRange > 3) {
        FailWith(calcmsg::SpringTrapezeTravelRange);
        return false;
    }
    FindStandardPartByWidth();
    if (ReadStatus == 6)
        return WidestBodyRefusal();
    if (ReadStatus != 0)
        return false;
    Calc.PartQuantity = 1;
    AddPartWeight();
    const bool crossBeam = S() && code == QLatin1String("794");
    if (crossBeam) {
        Calc.InsulationAllowance +=
            static_cast<std::int32_t>(Round((T_STA_Rec.STA_X + T_STA_Rec.STA_E) * 0.5L));
        if (!SetOpenSectionLength(Calc.ChainLength))
            return false;
    }
    Calc.ChainLength += T_STA_Rec.STA_E;
    static const QStringList closingCodes{QStringLiteral("790"), QStringLiteral("791"), QStringLiteral("792"),
                                          QStringLiteral("793"), QStringLiteral("798"), QStringLiteral("799")};
    if ((closingCodes.contains(code) || (S() && code == QLatin1String("797"))) &&
        !SetOpenSectionLength(Calc.ChainLength))
        return false;
    Calc.SelectionList[Calc.SelectionCount] = TSelectionEntry{T_STA_Rec.STA_NRN, 1};
    if (S()) {
        Calc.PartQuantity = crossBeam ? 2 : 1;
        if (!crossBeam && BuilderLetter(6) != u'S')
            Calc.HangerBodyE = T_STA_Rec.STA_E;
        if (crossBeam)
            Calc.TallyCode = BuilderArea() == u'I' ? Calc.SizeCode1 : Calc.SizeCode3;
        else if (chosenHanger)
            Calc.TallyCode = Calc.SizeCode2;
    } else {
        Calc.PartQuantity = 1;
        if (Calc.WorkIndex == 2 && BuilderLetter(7) != u'C')
            Calc.SectionLength[1] = TruncInt(Calc.ChainLength, "section length");
        if (BuilderLetterIn(6, u"LX")) {
            // The spring's own body height of a spring trapeze is kept with
            // its row.
            Calc.HangerBodyE =
                type == 798 ? T_STA_Rec.STA_BTL_ZUS.trimmed().toDouble() : static_cast<double>(T_STA_Rec.STA_E);
        }
    }
    return true;
}

/// No body of the type and size is wide enough: the widest one is named,
/// and its width offered as the correction.
bool THangerWalk::WidestBodyRefusal()
{
    // Past the table's end the reader holds the last row, the widest one.
    if (!T_STA_Rec.PastEnd)
        PGSTAT_ReadPrior();
    Calc.CorrectionValue = Trunc(T_STA_Rec.STA_BREITE);
    Calc.CorrectionField = QStringLiteral("Width");
    RoutedMsgInfoOk(QStringLiteral("Max. width of trapeze is %1!")
                        .arg(DistanceDisplayText(KFields.K_EINH_KZ, true, false, T_STA_Rec.STA_BREITE)));
    ReadStatus = 6;
    return false;
}

bool THangerWalk::ComposeRodSections()
{
    int open = 0;
    if (!OpenSectionIndex(open))
        return false;
    auto &length = Calc.SectionLength;
    auto &value = Calc.SectionValue;
    const auto &level = Calc.LevelDistance;
    length[open] = Calc.ChainTotal;
    if (D() && open == 2)
        length[1] = Calc.ChainTotal;
    // The rigid length of each section.
    for (int n = 5; n >= (D() ? 3 : 2); --n)
        value[n] = length[n] - length[n - 1];
    if (D())
        value[2] = length[2];
    value[1] = length[1];
    // The length left for the rods, from the bottom section up.
    for (int n = 5; n >= 2; --n) {
        if (Calc.WorkIndex < n)
            continue;
        if (D() && n == 2)
            length[2] = level[2] - length[2];
        else
            length[n] = level[n] - length[n] + length[n - 1];
    }
    length[1] = level[1] - length[1];
    for (int n = 1; n <= RodSections && length[n] != UnusedSectionLength; ++n) {
        if (!SectionRods(n))
            return false;
    }
    return true;
}

/// The first rods hang from a spring seated on the steel (a type-25 hanger
/// of a configuration without a building connection): one rod in variants
/// E and S, the two rods side by side in variant D.
bool THangerWalk::RodsUnderSeatedSpring() const
{
    if (BuilderLetter(7) != u'A' || Calc.WorkIndex < 1)
        return false;
    // Keys have eight digits: the first two are the hanger's type group.
    return Calc.SelectedHangerKey >= 25000000.0 && Calc.SelectedHangerKey < 26000000.0;
}

bool THangerWalk::SectionRods(int n)
{
    Calc.PartQuantity = n;
    Calc.TallyCode = Calc.SectionRecord[n][4];
    Calc.ColumnIndex = Calc.TallyCode - 8;
    SetPartKey(Calc.SelectedHangerKey);
    const int column = Calc.ColumnIndex;
    const bool seatedSpring =
        BuilderLetter(7) == u'A' && Calc.PartKey[0] == u'2' && Calc.PartKey[1] == u'5' && n == 1;
    if (seatedSpring) {
        // The hanger stands on the steel: its rod reaches down through it, so
        // only part of the rest piece is needed below the hanger.
        FindStandardPart();
        if (ReadStatus != 0)
            return false;
        const bool opener620 = BuilderSlotCode(3) == QLatin1String("620");
        const long double allowance =
            static_cast<long double>(Trunc(Calc.MinRestLength[column] * (opener620 ? 0.68L : 0.5L)));
        const long double rigid = E() ? Calc.ChainLength : static_cast<long double>(Calc.SectionValue[1]);
        const long double required = allowance + rigid - T_STA_Rec.STA_E - KFields.K_BLOCKIER;
        const long double available = Calc.LevelDistance[1];
        if (S() ? available <= required : available < required) {
            if (KFields.K_ST_E_6)
                RejectDimension(1, required);
            else
                RejectDimension(2, ElevationInput(1) - required);
            return false;
        }
    } else {
        if (E() && KFields.K_AN_GEB == 74 && column >= 12 && column <= 16) {
            static constexpr std::array<int, 5> extra{66, 83, 93, 46, 80};
            const int change = extra[static_cast<std::size_t>(column - 12)];
            Calc.MinRestLength[column] =
                NarrowSmallInt(Calc.MinRestLength[column] + (n == 1 ? change : -change), "rest length");
        }
        Calc.RodLength = static_cast<long double>(Calc.LevelDistance[n]) - Calc.SectionValue[n] -
                         Calc.MinRestLength[column];
        const bool strict = !E() || Calc.OwnWeightAdded || KFields.K_VGB_KZ || BuilderLetter(8) == u'S';
        if (Calc.RodLength < 0 && strict) {
            RejectRodLength(n);
            return false;
        }
    }
    Calc.RodLength = Calc.SectionLength[n];
    if (n <= (D() ? 2 : 1) && RodsUnderSeatedSpring()) {
        // A spring seated on the steel and its seat on the load flange stand
        // above the level the rod hangs from, and the rod reaches up through
        // them to its nuts on the seat. The section length took what the
        // chain counted for them from the height (the level checks read it
        // so); the rod gets that back and reaches on above the steel by the
        // spring's height there (its E less the blocking) and the seat.
        Calc.RodLength += 2.0L * (Calc.HangerChainLength - KFields.K_BLOCKIER);
    }
    SelectRodsAndCouplings();
    if (ReadStatus != 0)
        return false;
    SetRestLength(n, Calc.RodRest);
    AddSectionWeights(n);
    return true;
}

void THangerWalk::RejectRodLength(int n)
{
    const long double needed = static_cast<long double>(Calc.SectionValue[n]) + Calc.MinRestLength[Calc.ColumnIndex];
    if (KFields.K_ST_E_6) {
        long double above = 0.0L;
        for (int i = 1; i < n; ++i)
            above += Calc.LevelDistance[i];
        const int field = D() ? (n >= 2 ? n - 1 : 1) : n;
        RejectDimension(field, needed + above);
    } else {
        const int field = D() ? (n >= 3 ? n + 1 : 3) : n + 1;
        RejectDimension(field, ElevationInput(n) - needed);
    }
}

void THangerWalk::AddSectionWeights(int n)
{
    const char16_t l7 = BuilderLetter(7);
    const auto in = [l7](std::u16string_view set) { return set.find(l7) != std::u16string_view::npos; };
    int rules = 0;
    switch (m_variant) {
    case THangerVariant::E:
        rules += in(u"AB");
        rules += l7 == u'C' && n >= 2;
        break;
    case THangerVariant::S:
        rules += in(u"AB");
        rules += in(u"CD") && n >= 2;
        rules += in(u"EFG") && n >= 3;
        rules += l7 == u'H' && n >= 4;
        rules += in(u"ABD") && n == 2;
        rules += in(u"CE") && n == 3;
        break;
    case THangerVariant::D:
        rules += in(u"AB");
        rules += in(u"CDE") && n == 3;
        rules += in(u"CF") && n == 4;
        rules += l7 == u'C' && n == 3;
        break;
    }
    for (int i = 0; i < rules; ++i)
        AddPartWeight();
}

bool THangerWalk::BottomCheck()
{
    if (BuilderLetter(6) != u'L' || KFields.K_RSRL_OHNE)
        return true;
    const int w = Calc.WorkIndex;
    long double room = KFields.K_RDM / 2.0L + 25 + Calc.InsulationAllowance - Calc.SectionValue[w] -
                       Calc.SectionLength[w];
    if (BuilderLetter(7) == u'E' && w >= 2)
        room -= static_cast<long double>(Calc.SectionValue[w - 1]) + Calc.SectionLength[w - 1];
    const std::int64_t over = Round(room);
    if (over < 1)
        return true;
    if (KFields.K_ST_E_6)
        RejectDimension(w, DistanceInput(w) + over);
    else
        RejectDimension(w + 1, ElevationInput(w + 1) - over);
    return false;
}

/// Raises the three size codes for the clamp's new pass; false (with the
/// message) when they are already at the largest load group.
bool RaiseSizeCodes()
{
    if (Calc.SizeCode1 >= LargestSizeCode || Calc.SizeCode2 >= LargestSizeCode ||
        Calc.SizeCode3 >= LargestSizeCode) {
        FailWith(calcmsg::NoLargerClamp);
        return false;
    }
    Calc.SizeCode1 += 1;
    Calc.SizeCode2 += 1;
    Calc.SizeCode3 += 1;
    return true;
}

} // namespace

int MinimumRestLength(bool letter8H, int index)
{
    if (index < 1 || index > 16)
        throw ECalcRangeError("Range check error: MinRestLength[" + std::to_string(index) + "]");
    return (letter8H ? HangerRestLengths : OtherRestLengths)[static_cast<std::size_t>(index - 1)];
}

void SetUpBuilderPass()
{
    ResetSelectionState();
    const bool hanger = BuilderLetter(8) == u'H';
    for (int i = 1; i <= 16; ++i)
        Calc.MinRestLength[i] = static_cast<std::int16_t>(MinimumRestLength(hanger, i));
    Calc.InsulationAllowance = 0;
    Calc.PtfeRetryCount = 0;
}

void AppendAccessoryParts()
{
    if (KFields.K_RSRL_OHNE && KFields.K_RSRL_OHNE_NR == 0)
        CorrectTallyWithoutClamp();
    for (int slot = 1; slot <= TallySlots && Calc.TallyCodes[slot] != FreeTallyCode; ++slot) {
        Calc.PartQuantity = slot;
        ComposePartKey(630, Calc.TallyCodes[slot], 0);
        FindStandardPart();
        if (ReadStatus != 0)
            return;
        // The support record keeps one digit per slot count: pieces beyond
        // nine take further slots of the same part (two rod lines with
        // their trapeze need a dozen nuts and more), which the parts list
        // adds up into one position.
        const int amount = Calc.TallyAmounts[slot];
        AppendSelectionEntry(T_STA_Rec.STA_NRN, std::min(amount, MostPiecesInASlot));
        for (int left = amount - MostPiecesInASlot; left > 0; left -= MostPiecesInASlot)
            AppendSelectionEntry(T_STA_Rec.STA_NRN, std::min(left, MostPiecesInASlot));
    }
    TransferSelectionToKFields();
}

void RejectDimension(int field, long double valueMm)
{
    const QString value = DistanceDisplayText(KFields.K_EINH_KZ, true, false, valueMm);
    const QString text = KFields.K_ST_E_6
                             ? QStringLiteral("%1. Input value too small!\r\nAt least %2 required!").arg(field).arg(value)
                             : QStringLiteral("%1. Input value too big!\r\nNot more than %2 allowed!").arg(field).arg(value);
    Calc.CorrectionValue = Trunc(valueMm);
    Calc.CorrectionField = QStringLiteral("DimEdit_%1").arg(field);
    RoutedMsgInfoOk(text);
    ReadStatus = 6;
}

void BuildColdSupportParts()
{
    Calc.TallyCode = Calc.SizeCode2;
    Calc.PartQuantity = 1;
    Calc.RodBlockStart = 0;
    for (;;) {
        if (ReadStatus != 0)
            return;
        Calc.SelectionCount += 1;
        Calc.ConnectionPartCount += 1;
        if (Calc.ConnectionPartCount > 16)
            break;
        const QString code = BuilderSlotCode(Calc.ConnectionPartCount);
        if (!(code >= QLatin1String("500") && code < QLatin1String("600")))
            break;
        ComposePartKey(BuilderSlotNumber(code), 0, 0);
        SelectColdSupportPart();
    }
    Calc.ChainTotal = TruncInt(Calc.ChainLength, "chain length");
    Calc.SectionLength[1] = Calc.LevelDistance[1] - Calc.ChainTotal;
    TransferSelectionToKFields();
}

void BuildSupportParts()
{
    for (;;) {
        SetUpBuilderPass();
        if (BuilderLetter(1) == u'C') {
            BuildColdSupportParts();
            return;
        }
        if (BuilderLetterIn(4, u"YFG")) {
            BuildStrutAndShockAbsorberParts();
            return;
        }
        if (BuilderLetter(4) == u'R') {
            BuildBaseMountedParts();
            return;
        }
        const char16_t l5 = BuilderLetter(5);
        const THangerVariant variant =
            l5 == u'E' ? THangerVariant::E : l5 != u'D' ? THangerVariant::S : THangerVariant::D;
        if (THangerWalk(variant).Run() != TWalkEnd::NewPass)
            return;
        if (!RaiseSizeCodes())
            return;
    }
}
