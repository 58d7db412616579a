// The part walks: the slots from the pipe side (30) down to the building
// side (1), one item or more a part, the height Z moved on by each part's
// installation length. The configuration letters choose the walk; the
// general walk writes the parts below the beam of a two-sided support in a
// second run, once for each side.

#include "export/itm/ItmCode.h"

#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/KFields.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace zapra::itm {

namespace {

TItmWalkState &W()
{
    return ItmRun.Walk;
}

int &Slot()
{
    return ItmRun.CurrentSlot;
}

/// Each rod first steps the index down and then takes that rest length, so
/// the walk starts behind the last rest length set.
int StartRestIndex()
{
    if (KFields.K_RESTLAENGE_1 == 0 || KFields.K_RESTLAENGE_2 == 0)
        return 2;
    if (KFields.K_RESTLAENGE_3 == 0)
        return 3;
    if (KFields.K_RESTLAENGE_4 == 0)
        return 4;
    if (KFields.K_RESTLAENGE_5 == 0)
        return 5;
    return 6;
}

bool SlotEmpty(int slot)
{
    return KFields.K_BTL_8[slot] == 0;
}

void SetCodeChars(QChar c1, QChar c3, QChar c7)
{
    QString &code = ItmRun.CurrentPartCode;
    code[0] = c1;
    code[2] = c3;
    code[6] = c7;
}

/// How far a clamp part of a cold support reaches below the pipe axis:
/// its height and the depth of its seat on the pipe.
int ColdClampStep()
{
    const double a = T_CLD_Rec.CLD_A;
    const double d = KFields.K_RDM;
    if (!(d > 0) || std::fabs(2 * a / d) > 1)
        throw std::domain_error(QStringLiteral("the clamp part of slot %1 (CLD_A %2) does not fit the pipe diameter %3")
                                    .arg(Slot())
                                    .arg(a)
                                    .arg(d)
                                    .toStdString());
    return static_cast<int>(std::trunc(T_CLD_Rec.CLD_N)) + static_cast<int>(std::trunc(std::cos(std::asin(2 * a / d)) * d / 2));
}

enum class TWalkKind { SingleChain, General, SecondRun };

class TChainWalker
{
public:
    TChainWalker(QStringList &lines, TWalkKind kind) : m_lines(lines), m_kind(kind) {}

    void SetKind(TWalkKind kind) { m_kind = kind; }

    /// Handles the part of the current slot; true when the general walk
    /// goes on with its second run.
    bool Part()
    {
        FormCurrentCode();
        if (LeftOut())
            return false;
        if (Begins(u"71")) {
            // A bracket is written as two items: first under the code of
            // its head part.
            ItmRun.ItmSecondItem = true;
            SetCodeChars(u'1', u'0', u'1');
        }
        if (Begins(u"72")) {
            ReadStandardRow(SlotCode(Slot() - 1));
            W().PendingE = T_STA_Rec.STA_E + KFields.K_BLOCKIER;
            W().Z += W().PendingE;
            FormCurrentCode();
        }
        for (;;) {
            if (!ReadRow())
                return false;
            if (Begins(u"4") && T_RSL_Rec.RSL_KOP_KZ) {
                WriteClampPairItems(m_lines);
                W().Z += T_RSL_Rec.RSL_E;
                return false;
            }
            if (Group({u"112"})) {
                W().PendingE = T_STA_Rec.STA_E;
                return false;
            }
            if (Group({u"111"})) {
                W().Z += W().PendingE + T_STA_Rec.STA_E;
                return false;
            }
            if (Group({u"660", u"670"})) {
                if (m_kind == TWalkKind::SecondRun)
                    SecondRunRod();
                else
                    Rod();
                return false;
            }

            const bool raised = Group({u"210", u"250", u"254"}) && SizeCode() > QLatin1String("19");
            if (Begins(u"16"))
                W().Z = W().Z - T_STA_Rec.STA_E + KFields.K_BLOCKIER;
            if (raised)
                W().Z += T_STA_Rec.STA_E + KFields.K_BLOCKIER;
            if (m_kind == TWalkKind::General && Group({u"794"})) {
                ItmRun.ItmMirror = false;
                W().X = 0;
            }
            Build();
            FlushItemLine(m_lines);
            if (m_kind == TWalkKind::SingleChain && Begins(u"65"))
                WriteType63Items(0, m_lines);
            if (Slot() == 1 && BeginsAny({u"73", u"75"}))
                WriteWeldItem(m_lines);
            if (raised)
                W().Z -= T_STA_Rec.STA_E + KFields.K_BLOCKIER;
            if (Begins(u"72"))
                W().Z -= W().PendingE;
            if (ItmRun.ItmSecondItem) {
                // The second item, at the same height; only it advances.
                ItmRun.ItmSecondItem = false;
                SetCodeChars(u'7', u'5', u'6');
                continue;
            }
            Advance();
            return TwoSided();
        }
    }

private:
    bool Sections() const { return m_kind != TWalkKind::SingleChain; }

    void Build()
    {
        if (Sections())
            BuildPartItemWithSections();
        else
            BuildPartItem();
    }

    bool LeftOut() const
    {
        if (Begins(u"63") || (Begins(u"49") && CodeChar(7) == u'0'))
            return true;
        return m_kind == TWalkKind::SingleChain && (Group({u"700", u"701"}) || Begins(u"91"));
    }

    bool ReadRow() const
    {
        if (Begins(u"4"))
            return ReadClampRow(Code());
        if (Sections() && Begins(u"57"))
            return ReadColdRow(Code());
        return ReadStandardRow(Code());
    }

    void Advance()
    {
        bool blocking = Group({u"110", u"114"}) || BeginsAny({u"20", u"21", u"25"});
        if (Sections())
            blocking = blocking || Group({u"795", u"798"});
        if (blocking)
            W().Z += KFields.K_BLOCKIER;
        if (Sections() && Begins(u"57")) {
            const int step = ColdClampStep();
            T_RSL_Rec.RSL_E = -step;
            W().Z -= step;
        } else if (Begins(u"4")) {
            W().Z += T_RSL_Rec.RSL_E;
        } else if (!Sections() && Group({u"290"})) {
            W().Z -= T_STA_Rec.STA_E;
        } else {
            W().Z += T_STA_Rec.STA_E;
        }
    }

    /// Below a beam or section of a two-sided support every item stands at
    /// half the width and once more mirrored; true when the general walk
    /// writes the parts below in its second run instead.
    bool TwoSided()
    {
        if (m_kind == TWalkKind::SingleChain)
            return false;
        if (!((Begins(u"79") && CodeChar(3) != u'4') || Begins(u"45") || Begins(u"48")))
            return false;
        W().X = static_cast<int>(std::trunc(KFields.K_BREITE / 2));
        if (m_kind == TWalkKind::General && Letter(5, u'D')) {
            ItmRun.ItmMirror = false;
            W().SavedSlot = Slot();
            W().SavedZ = W().Z;
            W().SavedRestIndex = W().RestIndex;
            return true;
        }
        ItmRun.ItmMirror = true;
        return false;
    }

    /// The rod's item with its length and TYPE63 items.
    void RodItem()
    {
        Build();
        W().RestIndex -= 1;
        const int length = RestLength(W().RestIndex);
        ItmLineParts.Tail = QStringLiteral(", \"length\", \"") + L(length) + QStringLiteral("\" )");
        FlushItemLine(m_lines);
        WriteType63Items(length, m_lines);
        W().Z += length;
    }

    void Rod()
    {
        RodItem();
        CouplingGroup();
    }

    /// A coupling below the rod and its pieces, K_ANZ times.
    void CouplingGroup()
    {
        Slot() -= 1;
        FormCurrentCode();
        if (!Begins(u"64") || !ReadStandardRow(Code())) {
            Slot() += 1;
            return;
        }
        const int count = KFields.K_ANZ[Slot()];
        for (int i = 0; i < count; ++i) {
            Build();
            FlushItemLine(m_lines);
            Slot() -= 1;
            // The piece's row under the coupling's code.
            ReadStandardRow(SlotCode(Slot()));
            Build();
            ItmLineParts.Tail = QStringLiteral(" ,\"length\", \"") + L(T_STA_Rec.STA_E) + QStringLiteral("\" )");
            FlushItemLine(m_lines);
            W().Z += T_STA_Rec.STA_E;
            if (m_kind == TWalkKind::SecondRun)
                WriteType63Items(RestLength(W().RestIndex), m_lines);
            Slot() += 1;
            ReadStandardRow(Code());
        }
        Slot() -= 1;
    }

    /// Where the rods of the two sides follow each other, pass 1 takes
    /// the first of each pair and pass 2 the second.
    void SecondRunRod()
    {
        const bool sharedFirstRod = Letter(7, u'C');
        W().RodCount += 1;
        if (W().SkipFirst) {
            Slot() -= 1;
            FormCurrentCode();
            if (Begins(u"64")) {
                Slot() -= 2;
                FormCurrentCode();
            }
            ReadStandardRow(Code());
        }
        RodItem();
        CouplingGroup();
        if (W().Pass == 1 && sharedFirstRod && W().RodCount == 1)
            return;
        if (W().Pass == 2 && sharedFirstRod && W().RodCount == 1)
            W().SkipFirst = true;
        if (W().Pass == 2)
            return;
        // Pass over the other side's rod and its coupling group.
        Slot() -= 2;
        FormCurrentCode();
        if (Begins(u"64"))
            Slot() -= 1;
        else
            Slot() += 1;
    }

    QStringList &m_lines;
    TWalkKind m_kind;
};

void SecondRun(TChainWalker &walker)
{
    walker.SetKind(TWalkKind::SecondRun);
    for (;;) {
        W().Pass += 1;
        if (W().Pass > 2)
            return;
        Slot() = W().SavedSlot;
        W().Z = W().SavedZ;
        W().RestIndex = W().SavedRestIndex;
        W().RodCount = 0;
        W().SkipFirst = W().Pass != 1 && !Letter(7, u'C');
        for (;;) {
            Slot() -= 1;
            if (Slot() <= 0) {
                W().X = -W().X;
                break;
            }
            if (!SlotEmpty(Slot()))
                walker.Part();
        }
    }
}

void ChainWalk(QStringList &lines, TWalkKind kind)
{
    W().X = W().Y = W().Z = 0;
    W().RestIndex = StartRestIndex();
    TChainWalker walker(lines, kind);
    for (Slot() = 30; Slot() >= 1; --Slot()) {
        if (SlotEmpty(Slot()))
            continue;
        if (walker.Part()) {
            SecondRun(walker);
            return;
        }
    }
}

} // namespace

void ColdWalk(QStringList &lines)
{
    W().X = W().Y = W().Z = 0;
    W().RestIndex = 2;
    for (Slot() = 10; Slot() >= 1; --Slot()) {
        if (SlotEmpty(Slot()))
            continue;
        FormCurrentCode();
        if (!ReadColdRow(Code()))
            continue;
        BuildColdPartItem();
        FlushItemLine(lines);
    }
}

void DynamicWalk(QStringList &lines)
{
    W().X = W().Y = W().Z = 0;
    W().RestIndex = StartRestIndex();
    const bool springOnRod = (Letter(4, u'G') || Letter(4, u'F')) && KFields.K_RESTLAENGE_1 != 0;
    if (Letter(4, u'G') && KFields.K_RESTLAENGE_1 != 0) {
        // The parts of slots 2 and 3 are written in exchanged order; the
        // exchange leaves every other slot as it is.
        std::swap(KFields.K_BTL_8[2], KFields.K_BTL_8[3]);
        ReadStandardRow(SlotCode(3));
        W().PendingE = T_STA_Rec.STA_E;
    }
    for (Slot() = 30; Slot() >= 1; --Slot()) {
        if (SlotEmpty(Slot()))
            continue;
        FormCurrentCode();
        const bool found = Begins(u"2") ? ReadStandardRow(Code()) : ReadDynamicRow(Code());
        if (!found)
            continue;
        if (Group({u"351", u"353"}) && KFields.K_DYN_RSBK_KZ) {
            W().Z += T_DYN_Rec.DYN_E;
            continue;
        }
        BuildDynamicPartItem();
        FlushItemLine(lines);
        if (Slot() == 1 && Begins(u"35"))
            WriteWeldItem(lines);
        if (springOnRod && Group({u"272", u"202"}))
            T_STA_Rec.STA_E = static_cast<std::int16_t>(W().PendingE);
        if (BeginsAny({u"32", u"39"}) || Group({u"209", u"279"}))
            W().Z += KFields.K_RESTLAENGE_1;
        else if (Begins(u"2"))
            W().Z += T_STA_Rec.STA_E;
        else
            W().Z += T_DYN_Rec.DYN_E;
        if (Group({u"300"}))
            W().Z += CodeChar(8) == u'1' ? KFields.K_RESTLAENGE_1 : KFields.K_RESTLAENGE_2;
        if (Group({u"202"}))
            W().Z += KFields.K_RESTLAENGE_2;
        if (Group({u"209"}))
            W().PendingE = T_STA_Rec.STA_E;
    }
}

void SingleChainWalk(QStringList &lines)
{
    ChainWalk(lines, TWalkKind::SingleChain);
}

void GeneralWalk(QStringList &lines)
{
    ChainWalk(lines, TWalkKind::General);
}

} // namespace zapra::itm
