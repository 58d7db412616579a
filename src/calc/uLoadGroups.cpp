/*
 * Chooses load groups by looking up a design load in the load tables and stores them as size codes
 * in Calc. A lookup takes two steps, a search that positions the table and a read that delivers
 * the row, which share TXT_NUM, TxtRecord and ReadStatus. Further reads continue from that row, so
 * no other table access may come between them. The routines clear the hanger key before their
 * first lookup, and the rigid and cold ones set it again only after success.
 */
#include "calc/uLoadGroups.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/TXTTAB.h"
#include "data/store/KFields.h"

#include <optional>

namespace {

void SetLoadTableKind(const char16_t (&kind)[4])
{
    TxtSearchKz = {kind[0], kind[1], kind[2]};
}

/// Positions the load table `kind` on the first group whose load reaches
/// `load`; false when there is none.
bool SearchLoadTable(const char16_t (&kind)[4], double load)
{
    SetLoadTableKind(kind);
    // TXT_NUM goes in as the load sought; after the following read it holds the load of the row
    // found.
    TXT_NUM = load;
    TXTTAB_Search();
    return ReadStatus == 0;
}

/// The next row of the table searched last (TXT_NUM and TxtRecord hold
/// it); false at its end.
bool ReadNextLoadRow()
{
    ReadStatus = 0;
    TXTTAB_ReadNext();
    return ReadStatus == 0;
}

/// The first group of `kind` whose load reaches `load`; none when the table
/// has none.
std::optional<int> FirstGroupReaching(const char16_t (&kind)[4], double load)
{
    if (!SearchLoadTable(kind, load) || !ReadNextLoadRow())
        return std::nullopt;
    return TxtRecord.TXT_LGR_NR;
}

bool IsStrictStressOption()
{
    return KFields.K_STRLOAD_KZ.trimmed() == QStringLiteral("B");
}

} // namespace

void DetermineRigidSupportLoadGroups()
{
    Calc.DesignLoad = KFields.K_LAST;
    Calc.SelectedHangerKey = 0.0;
    Calc.SizeCode1 = Calc.SizeCode2 = Calc.SizeCode3 = 0;

    const char16_t a1 = ConfigurationLetter(1), a3 = ConfigurationLetter(3), a4 = ConfigurationLetter(4),
                   a5 = ConfigurationLetter(5), a7 = ConfigurationLetter(7);
    const bool twinRods = a3 == u'V' && a5 == u'D' && a7 == u'X';
    if (twinRods)
        Calc.DesignLoad /= 2.0;
    // This configuration ends with size codes 1 to 3 and the key at 0, and with DesignLoad free of
    // the factor 1.3.
    if (a1 == u'S' && a4 == u'R')
        return;
    // Halving comes first: 10 kN on twin rods with the CN standard is looked up as 6.5 kN.
    if (CnStandard)
        Calc.DesignLoad = 1.3 * Calc.DesignLoad;

    // Twin rods and a trapeze on lugs take one group for everything.
    const bool oneGroup = twinRods || (a3 == u'V' && a5 == u'T' && a7 == u'X' && KFields.K_KNAG_KZ);
    const char16_t(&kind)[4] = IsStrictStressOption() ? u"LGB" : u"LGA";

    const std::optional<int> full = FirstGroupReaching(kind, Calc.DesignLoad);
    if (!full) {
        FailWith(calcmsg::NoLoadGroup);
        return;
    }
    if (oneGroup) {
        Calc.SizeCode2 = Calc.SizeCode3 = NarrowSmallInt(*full, "SizeCode2");
        Calc.SelectedHangerKey = RigidSupportHangerKey;
        return;
    }
    Calc.SizeCode2 = NarrowSmallInt(*full, "SizeCode2");

    // Half the load, but at most one group below the full load's.
    Calc.DesignLoad = Calc.DesignLoad / 2.0;
    std::optional<int> half = FirstGroupReaching(kind, Calc.DesignLoad);
    // The reads go on from the row the half load found. With 15 for the full load and 12 found
    // first, 12 and 13 are passed over and 14 is taken; reaching the end of the table is a
    // failure.
    while (half && Calc.SizeCode2 - *half > 1)
        half = ReadNextLoadRow() ? std::optional<int>(TxtRecord.TXT_LGR_NR) : std::nullopt;
    if (!half) {
        FailWith(calcmsg::NoLoadGroup);
        return;
    }
    Calc.SizeCode3 = NarrowSmallInt(*half, "SizeCode3");
    Calc.SelectedHangerKey = RigidSupportHangerKey;
}

void DetermineDynamicLoadGroups()
{
    Calc.SelectedHangerKey = 0.0;
    Calc.SizeCode1 = Calc.SizeCode2 = Calc.SizeCode3 = Calc.SizeCode4 = Calc.SizeCode5 = 0;
    KFields.K_DYNLOAD_KZ = QStringLiteral("C");

    const char16_t a1 = ConfigurationLetter(1), a5 = ConfigurationLetter(5), a7 = ConfigurationLetter(7),
                   a8 = ConfigurationLetter(8);
    // The factor applies to the normal load alone; the two dynamic loads below are looked up as
    // entered.
    const double normalKey = (CnStandard && a1 == u'G') ? 1.3 * KFields.K_LAST : KFields.K_LAST;

    const std::optional<int> normal = FirstGroupReaching(u"LGC", normalKey);
    if (!normal) {
        FailWith(calcmsg::NoLoadGroup);
        return;
    }
    Calc.SizeCode4 = NarrowSmallInt(*normal, "SizeCode4");

    struct TDynamicCase
    {
        const char16_t (&kind)[4];
        double load;
        const char *letter;
    };
    const TDynamicCase cases[] = {{u"LGD", KFields.K_LAST_DYN_2, "D"}, {u"LGE", KFields.K_LAST_DYN_3, "E"}};
    for (const TDynamicCase &c : cases) {
        const std::optional<int> group = FirstGroupReaching(c.kind, c.load);
        if (!group) {
            FailWith(calcmsg::NoLoadGroup);
            return;
        }
        // Strictly greater, so on a tie the earlier case governs: groups 5, 5 and 6 end with 6 and
        // "E", groups 5, 5 and 5 with 5 and "C".
        if (*group > Calc.SizeCode4) {
            Calc.SizeCode4 = NarrowSmallInt(*group, "SizeCode4");
            KFields.K_DYNLOAD_KZ = QString::fromLatin1(c.letter);
        }
    }

    // The two adjustments exclude each other by their letters, so a group raised to 2 here is not
    // raised again to 3.
    if (a8 == u'S' && a7 == u'X' && Calc.SizeCode4 < 2)
        Calc.SizeCode4 = 2;
    if ((a8 == u'H' || a7 == u'C') && Calc.SizeCode4 == 2)
        Calc.SizeCode4 = 3;
    // The full load's class is the default; a twin arrangement replaces it below if half the load
    // finds a group.
    Calc.SizeCode5 = Calc.SizeCode4;

    if (a5 != u'D')
        return;
    // Twin arrangement: each side carries half the governing load.
    const QString governing = KFields.K_DYNLOAD_KZ;
    const double load = governing == QStringLiteral("D")   ? KFields.K_LAST_DYN_2
                        : governing == QStringLiteral("E") ? KFields.K_LAST_DYN_3
                                                           : KFields.K_LAST;
    const char16_t(&kind)[4] = governing == QStringLiteral("D")   ? u"LGD"
                               : governing == QStringLiteral("E") ? u"LGE"
                                                                  : u"LGC";
    Calc.DesignLoad = load / 2.0;
    const std::optional<int> half = FirstGroupReaching(kind, Calc.DesignLoad);
    if (half)
        Calc.SizeCode5 = NarrowSmallInt(*half, "SizeCode5");
    else
        ReadStatus = 0; // half of a load that found a group: keep the full load's class
}

void DetermineColdSupportLoadGroup()
{
    // Returns before anything is reset, so the size codes, the key and DesignLoad keep the values
    // they had.
    const char16_t a7 = ConfigurationLetter(7);
    if (a7 == u'F' || a7 == u'E')
        return;
    Calc.DesignLoad = KFields.K_LAST;
    Calc.SelectedHangerKey = 0.0;
    Calc.SizeCode1 = Calc.SizeCode2 = Calc.SizeCode3 = 0;

    const std::optional<int> group = FirstGroupReaching(u"LGO", Calc.DesignLoad);
    if (!group) {
        FailWith(calcmsg::NoLoadGroup);
        return;
    }
    Calc.SizeCode1 = Calc.SizeCode2 = Calc.SizeCode3 = NarrowSmallInt(*group, "SizeCode1");
    Calc.SelectedHangerKey = ColdSupportHangerKey;
}

int ReducedLoadDynamicClass(int group)
{
    if (group < 12)
        return 2;
    if (group == 12)
        return 3;
    if (group >= 19)
        return 7;
    // Integer division pairs the groups: 13 and 14 give 4, 15 and 16 give 5, 17 and 18 give 6.
    return 4 + (group - 13) / 2;
}

void DetermineReducedLoadGroup()
{
    Calc.SelectedHangerKey = 0.0;
    KFields.K_LAST_AUSG = KFields.K_LAST_WARM_RES = KFields.K_LAST_KALT_RES = 0.0;
    KFields.K_FDIFF_EFF = KFields.K_ARBWEG = KFields.K_ARBWEG_EFF = KFields.K_BLOCKIER = 0;
    Calc.TravelRange = 0;
    Calc.SizeCode1 = Calc.SizeCode2 = Calc.SizeCode3 = Calc.SizeCode4 = 0;

    if (!SearchLoadTable(u"LGH", Calc.DesignLoad)) {
        FailWith(calcmsg::NoLoadGroup);
        return;
    }
    for (;;) {
        if (!ReadNextLoadRow()) {
            FailWith(calcmsg::NoLoadGroup);
            return;
        }
        const int group = TxtRecord.TXT_LGR_NR;
        if (group < 10)
            continue;
        // The search stops where the full load of a row reaches DesignLoad, but only a share of it
        // is usable, so the walk may go on: for 10 kN a group 12 row of 11 kN gives 9.152 and is
        // skipped, one of 13 kN gives 10.816 and is taken.
        const double usable = (group == 10 ? 0.8 : 0.832) * TXT_NUM;
        if (usable < Calc.DesignLoad)
            continue;
        Calc.SizeCode1 = Calc.SizeCode2 = Calc.SizeCode3 = NarrowSmallInt(group, "SizeCode1");
        KFields.K_ARBWEG = -25;
        Calc.SizeCode4 = NarrowSmallInt(ReducedLoadDynamicClass(group), "SizeCode4");
        // The drawing entry of the element by width carries the class from
        // SizeCode5, as for every other dynamic support.
        Calc.SizeCode5 = Calc.SizeCode4;
        return;
    }
}
