// Load groups of rigid, dynamic, cold and reduced-load supports over small
// load tables of each test's own; the expected groups are worked out in the
// comments.

#include "CalcTestSupport.h"

#include "calc/uLoadGroups.h"
#include "data/catalogue/TXTTAB.h"

using namespace zapra::test;

class LoadGroups : public CalcCatalogueTest
{
protected:
    void SetUp() override
    {
        CalcCatalogueTest::SetUp();
        CnStandard = false;
    }
    void TearDown() override
    {
        CnStandard = false;
        CalcCatalogueTest::TearDown();
    }

    /// A fresh calculation of `name` with load `load` (kN).
    void Start(const QString &name, double load)
    {
        ResetCalcGlobals();
        SetConfigurationName(name);
        KFields.K_LAST = load;
        Calc.DesignLoad = load;
    }
};

TEST_F(LoadGroups, RigidSupportsTakeTheFullAndAtMostOneGroupBelowForHalfTheLoad)
{
    struct Case
    {
        const char *table; ///< "A": loads 4/8/16/32 kN, "B": 10/12/16/32 kN (groups 1 to 4)
        double load;
        bool cn;
        int full, half;
        double designLoad; ///< left at the half load
    };
    const Case cases[] = {
        // 10 kN -> 16 kN group 3; 5 kN -> group 2, one below.
        {"A", 10.0, false, 3, 2, 5.0},
        // 16 kN -> group 3; 8 kN fits group 1, two below: the next row, 2.
        {"B", 16.0, false, 3, 2, 8.0},
        // 13 kN -> 3 / 6.5 kN -> 2; with CN 16.9 kN -> 4 and 8.45 kN -> 3.
        {"A", 13.0, false, 3, 2, 6.5},
        {"A", 13.0, true, 4, 3, 8.45},
        // Equal loads reach their group: 8 kN -> 2, 4 kN -> 1.
        {"A", 8.0, false, 2, 1, 4.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.load) + (c.cn ? " CN" : ""));
        if (std::string(c.table) == "A")
            setLoadGroups(QStringLiteral("LGA"), {{1, 4.0}, {2, 8.0}, {3, 16.0}, {4, 32.0}});
        else
            setLoadGroups(QStringLiteral("LGA"), {{1, 10.0}, {2, 12.0}, {3, 16.0}, {4, 32.0}});
        Start(QStringLiteral("SXHASSAS"), c.load);
        CnStandard = c.cn;
        Calc.SizeCode1 = 7;

        DetermineRigidSupportLoadGroups();

        ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
        EXPECT_EQ(Calc.SizeCode1, 0);
        EXPECT_EQ(Calc.SizeCode2, c.full);
        EXPECT_EQ(Calc.SizeCode3, c.half);
        EXPECT_DOUBLE_EQ(Calc.DesignLoad, c.designLoad);
        EXPECT_EQ(Calc.SelectedHangerKey, RigidSupportHangerKey);
    }
}

TEST_F(LoadGroups, RigidSupportsByLetters)
{
    setLoadGroups(QStringLiteral("LGA"), {{1, 4.0}, {2, 8.0}, {3, 16.0}, {4, 32.0}});
    setLoadGroups(QStringLiteral("LGB"), {{1, 2.0}, {2, 4.0}, {3, 8.0}, {4, 16.0}});

    // Twin rods (V, D, X): half the load, one group for both: 20 -> 10 kN -> 3.
    Start(QStringLiteral("SXVADSXS"), 20.0);
    DetermineRigidSupportLoadGroups();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(Calc.SizeCode2, 3);
    EXPECT_EQ(Calc.SizeCode3, 3);
    EXPECT_DOUBLE_EQ(Calc.DesignLoad, 10.0);
    EXPECT_EQ(Calc.SelectedHangerKey, RigidSupportHangerKey);

    // A trapeze (V, T, X) on lugs: the full load's group for both.
    Start(QStringLiteral("SXVATSXS"), 10.0);
    KFields.K_KNAG_KZ = true;
    DetermineRigidSupportLoadGroups();
    EXPECT_EQ(Calc.SizeCode2, 3);
    EXPECT_EQ(Calc.SizeCode3, 3);
    // ... without lugs the half load's group.
    Start(QStringLiteral("SXVATSXS"), 10.0);
    DetermineRigidSupportLoadGroups();
    EXPECT_EQ(Calc.SizeCode2, 3);
    EXPECT_EQ(Calc.SizeCode3, 2);

    // The ASME B31.1 option reads "LGB": 10 kN -> 16 kN group 4, 5 -> 3.
    Start(QStringLiteral("SXHASSAS"), 10.0);
    KFields.K_STRLOAD_KZ = QStringLiteral("B");
    DetermineRigidSupportLoadGroups();
    EXPECT_EQ(Calc.SizeCode2, 4);
    EXPECT_EQ(Calc.SizeCode3, 3);

    // A base-mounted static support ('S', 'R') gets nothing here.
    Start(QStringLiteral("SXHRSSAS"), 10.0);
    Calc.SizeCode2 = 5;
    DetermineRigidSupportLoadGroups();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(Calc.SizeCode2, 0);
    EXPECT_EQ(Calc.SelectedHangerKey, 0.0);
    EXPECT_DOUBLE_EQ(Calc.DesignLoad, 10.0);

    // Beyond the largest group: 2172, the full load's group is not set.
    Start(QStringLiteral("SXHASSAS"), 32.5);
    DetermineRigidSupportLoadGroups();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2172);
    EXPECT_EQ(CalcMessage.Msg, QStringLiteral("No load group available for required input load."));
    EXPECT_EQ(Calc.SizeCode2, 0);
    EXPECT_EQ(Calc.SelectedHangerKey, 0.0);
}

TEST_F(LoadGroups, DynamicSupportsTakeTheGoverningLoadCase)
{
    setLoadGroups(QStringLiteral("LGC"), {{1, 5.0}, {2, 10.0}, {3, 20.0}, {4, 40.0}, {5, 80.0}, {6, 160.0}, {7, 320.0}});
    setLoadGroups(QStringLiteral("LGD"), {{1, 6.0}, {2, 12.0}, {3, 24.0}, {4, 48.0}, {5, 96.0}, {6, 192.0}, {7, 384.0}});
    setLoadGroups(QStringLiteral("LGE"), {{1, 7.0}, {2, 14.0}, {3, 28.0}, {4, 56.0}, {5, 112.0}, {6, 224.0}, {7, 448.0}});

    struct Case
    {
        const char *name;
        double normal, upset, faulted;
        bool cn;
        int group;
        const char *governing;
        int second;
    };
    const Case cases[] = {
        // C 15 -> 3, D 12 -> 2, E 14 -> 2: "C" governs.
        {"GXHYSSXS", 15.0, 12.0, 14.0, false, 3, "C", 3},
        // C 15 -> 3, D 30 -> 4, E 300 -> 7: "E" (the highest group) governs.
        {"GXHYSSXS", 15.0, 30.0, 300.0, false, 7, "E", 7},
        // D 48 -> 4 above C 3; E 28 -> 3.
        {"GXHYSSXS", 15.0, 48.0, 28.0, false, 4, "D", 4},
        // CN with letter 1 'G': C 16 x 1.3 = 20.8 -> 4.
        {"GXHYSSXS", 16.0, 1.0, 1.0, true, 4, "C", 4},
        // ... not for letter 1 'D': 16 -> 3.
        {"DXHYSSXS", 16.0, 1.0, 1.0, true, 3, "C", 3},
        // Letters 8 'S', 7 'X' raise group 1 to 2; letter 8 'H' raises 2 to 3.
        {"GXHYSSXS", 1.0, 1.0, 1.0, false, 2, "C", 2},
        {"GXHYSSXH", 8.0, 1.0, 1.0, false, 3, "C", 3},
        {"GXHYSSCS", 8.0, 1.0, 1.0, false, 3, "C", 3},
        // Twin (letter 5 'D'): SizeCode5 from half the governing load,
        // E 100 -> 5, half 50 -> 4.
        {"GXHYDSXS", 15.0, 30.0, 100.0, false, 5, "E", 4},
        // ... "C" governing: 40 -> 4, half 20 -> 3.
        {"GXHYDSXS", 40.0, 1.0, 1.0, false, 4, "C", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.normal) + "/" + std::to_string(c.upset) + "/" +
                     std::to_string(c.faulted));
        Start(QString::fromLatin1(c.name), c.normal);
        KFields.K_LAST_DYN_2 = c.upset;
        KFields.K_LAST_DYN_3 = c.faulted;
        CnStandard = c.cn;
        Calc.SizeCode1 = 9;

        DetermineDynamicLoadGroups();

        ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
        EXPECT_EQ(Calc.SizeCode1, 0);
        EXPECT_EQ(Calc.SizeCode4, c.group);
        EXPECT_EQ(Calc.SizeCode5, c.second);
        EXPECT_EQ(KFields.K_DYNLOAD_KZ, QString::fromLatin1(c.governing));
        EXPECT_EQ(Calc.SelectedHangerKey, 0.0);
    }

    // A load case beyond its table: 2172, the groups found so far stay.
    Start(QStringLiteral("GXHYSSXS"), 15.0);
    KFields.K_LAST_DYN_2 = 30.0;
    KFields.K_LAST_DYN_3 = 500.0;
    DetermineDynamicLoadGroups();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2172);
    EXPECT_EQ(Calc.SizeCode4, 4);
    EXPECT_EQ(KFields.K_DYNLOAD_KZ, QStringLiteral("D"));
}

TEST_F(LoadGroups, ColdSupports)
{
    setLoadGroups(QStringLiteral("LGO"), {{9, 3.0}, {10, 6.0}, {11, 12.0}});

    Start(QStringLiteral("CXHASSAS"), 6.0);
    DetermineColdSupportLoadGroup();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(Calc.SizeCode1, 10);
    EXPECT_EQ(Calc.SizeCode2, 10);
    EXPECT_EQ(Calc.SizeCode3, 10);
    EXPECT_EQ(Calc.SelectedHangerKey, ColdSupportHangerKey);

    // Letter 7 'F' or 'E': nothing is touched.
    for (const char *name : {"CXHASSFS", "CXHASSES"}) {
        Start(QString::fromLatin1(name), 6.0);
        Calc.SizeCode1 = 4;
        Calc.SizeCode2 = 5;
        Calc.SelectedHangerKey = 123.0;
        Calc.DesignLoad = 99.0;
        DetermineColdSupportLoadGroup();
        EXPECT_EQ(ReadStatus, 0);
        EXPECT_EQ(Calc.SizeCode1, 4);
        EXPECT_EQ(Calc.SizeCode2, 5);
        EXPECT_EQ(Calc.SelectedHangerKey, 123.0);
        EXPECT_DOUBLE_EQ(Calc.DesignLoad, 99.0);
    }

    Start(QStringLiteral("CXHASSAS"), 12.5);
    DetermineColdSupportLoadGroup();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2172);
    EXPECT_EQ(Calc.SelectedHangerKey, 0.0);
}

TEST_F(LoadGroups, ReducedLoadUsesTheSpringGroupsFromTenAtEightyOrEightyThreePointTwoPercent)
{
    // Usable: group 10 0.8 x 10 = 8; 11 0.832 x 12 = 9.984; 12 0.832 x 20 = 16.64.
    setLoadGroups(QStringLiteral("LGH"), {{9, 3.0}, {10, 10.0}, {11, 12.0}, {12, 20.0}, {13, 30.0}});
    struct Case
    {
        double load;
        int group, dynamicClass;
    };
    const Case cases[] = {{1.0, 10, 2}, {8.0, 10, 2}, {8.01, 11, 2}, {9.984, 11, 2}, {9.985, 12, 3}, {24.95, 13, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.load);
        Start(QStringLiteral("SXHGSSAS"), 50.0);
        Calc.DesignLoad = c.load;
        KFields.K_LAST_AUSG = KFields.K_LAST_WARM_RES = KFields.K_LAST_KALT_RES = 3.0;
        KFields.K_FDIFF_EFF = KFields.K_ARBWEG_EFF = KFields.K_BLOCKIER = 7;
        Calc.TravelRange = 2;
        Calc.SelectedHangerKey = 5.0;

        DetermineReducedLoadGroup();

        ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
        EXPECT_EQ(Calc.SizeCode1, c.group);
        EXPECT_EQ(Calc.SizeCode2, c.group);
        EXPECT_EQ(Calc.SizeCode3, c.group);
        EXPECT_EQ(Calc.SizeCode4, c.dynamicClass);
        EXPECT_EQ(Calc.SizeCode5, c.dynamicClass);
        EXPECT_EQ(KFields.K_ARBWEG, -25);
        EXPECT_EQ(KFields.K_LAST_AUSG, 0.0);
        EXPECT_EQ(KFields.K_LAST_WARM_RES, 0.0);
        EXPECT_EQ(KFields.K_LAST_KALT_RES, 0.0);
        EXPECT_EQ(KFields.K_FDIFF_EFF, 0);
        EXPECT_EQ(KFields.K_ARBWEG_EFF, 0);
        EXPECT_EQ(KFields.K_BLOCKIER, 0);
        EXPECT_EQ(Calc.TravelRange, 0);
        EXPECT_EQ(Calc.SelectedHangerKey, 0.0);
        EXPECT_DOUBLE_EQ(Calc.DesignLoad, c.load);
    }

    // 25 kN is beyond 0.832 x 30 = 24.96: 2172.
    Start(QStringLiteral("SXHGSSAS"), 50.0);
    Calc.DesignLoad = 25.0;
    DetermineReducedLoadGroup();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2172);
    EXPECT_EQ(Calc.SizeCode1, 0);
}

TEST(LoadGroupClasses, DynamicClassOfTheReducedLoadGroups)
{
    const std::pair<int, int> classes[] = {{10, 2}, {11, 2}, {12, 3}, {13, 4}, {14, 4}, {15, 5},
                                           {16, 5}, {17, 6}, {18, 6}, {19, 7}, {24, 7}};
    for (const auto &[group, expected] : classes)
        EXPECT_EQ(ReducedLoadDynamicClass(group), expected) << group;
}

class DemoLoadGroups : public DemoCatalogueCalcTest
{
};

TEST_F(DemoLoadGroups, TheShippedTablesGiveEveryKindOfSupportItsGroups)
{
    CnStandard = false;
    // Rigid, "LGA": 10 kN is group 12 (10 kN), 5 kN group 11 (6.5 kN).
    SetConfigurationName(QStringLiteral("SXHASSAS"));
    KFields.K_LAST = 10.0;
    DetermineRigidSupportLoadGroups();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(Calc.SizeCode2, 12);
    EXPECT_EQ(Calc.SizeCode3, 11);

    // "LGB" (0.8 of "LGA"): 10 kN needs group 13 (12.8); 5 kN fits 11 (5.2),
    // two below, so 12 (8.0).
    KFields.K_STRLOAD_KZ = QStringLiteral("B");
    DetermineRigidSupportLoadGroups();
    EXPECT_EQ(Calc.SizeCode2, 13);
    EXPECT_EQ(Calc.SizeCode3, 12);

    // Dynamic: normal 10 -> "LGC" 16 (3), upset 20 -> "LGD" 21.28 (3),
    // faulted 40 -> "LGE" 64 (4): "E" governs.
    SetConfigurationName(QStringLiteral("GXHYSSXS"));
    KFields.K_LAST_DYN_2 = 20.0;
    KFields.K_LAST_DYN_3 = 40.0;
    DetermineDynamicLoadGroups();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(Calc.SizeCode4, 4);
    EXPECT_EQ(KFields.K_DYNLOAD_KZ, QStringLiteral("E"));

    // Cold, "LGO": 10 kN -> 12.
    SetConfigurationName(QStringLiteral("CXHASSAH"));
    DetermineColdSupportLoadGroup();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(Calc.SizeCode1, 12);

    // Reduced, "LGH": 10 kN needs 0.832 x 16 = 13.3 kN: group 13.
    Calc.DesignLoad = 10.0;
    DetermineReducedLoadGroup();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(Calc.SizeCode1, 13);
}
