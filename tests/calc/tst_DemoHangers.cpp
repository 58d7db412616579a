// The hanger selection over the demo catalogue: a grid of loads and
// movements with the user defaults of a new installation.

#include "CalcTestSupport.h"

#include "calc/uHangerSelect.h"
#include "data/catalogue/uCatalogueTable.h"

#include <map>

#include <cmath>

using namespace zapra::test;

class HangersOfTheDemoCatalogue : public CatalogueFixture
{
protected:
    // A hanger search of the configuration `code` with the user defaults of
    // a new installation (`springRange` the spring's range, 300 there).
    static void StartHangerSearch(const QString &code, const QString &letter, double springRange = 300)
    {
        ResetCalcGlobals();
        SetConfigurationName(code);
        MoveStr2Chars(T_ABHG_Rec.A_BER, letter);
        KFields.K_FDIFF = 25;
        KFields.K_BEWEGBER = springRange;
        KFields.K_WR_FH = 10;
        KFields.K_WR_FH_MM = 5;
        KFields.K_LR_KH = 15;
        KFields.K_WR_KH = 10;
        KFields.K_WR_KH_MM = 25;
    }
};

TEST_F(HangersOfTheDemoCatalogue, EverySpringObeysHookesLawAndTheDeviationLimit)
{
    int springs = 0, constants = 0;
    for (double load : {0.8, 1.5, 3.0, 5.5, 9.0, 14.0, 22.0, 35.0, 60.0, 90.0, 150.0, 240.0, 380.0, 600.0, 950.0}) {
        for (double movement = -150.0; movement <= 150.0; movement += 12.5) {
            for (bool coldInput : {false, true}) {
                StartHangerSearch(QStringLiteral("SXHAESBH"), QStringLiteral("B"));
                KFields.K_KALWAR_KZ = coldInput;
                KFields.K_LAST = load;
                Calc.DesignLoad = load;
                KFields.K_WEG_EFF = movement;
                SelectSpringOrConstantHanger();
                if (ReadStatus != 0)
                    continue;
                const double key = Calc.SelectedHangerKey;
                if (key < 20000000.0 || key >= 30000000.0) {
                    ++constants;
                    continue;
                }
                ++springs;
                const double hot = KFields.K_LAST_WARM_RES * 1000.0;
                const double cold = KFields.K_LAST_KALT_RES * 1000.0;
                const double c = KFields.K_FDR_RATE;
                SCOPED_TRACE(QStringLiteral("%1 kN, %2 mm, key %3").arg(load).arg(movement).arg(key).toStdString());
                EXPECT_NEAR(cold - hot, c * movement, 1e-6 * std::max(1.0, std::fabs(c * movement)));
                EXPECT_GT(hot, 0.0);
                EXPECT_GT(cold, 0.0);
                EXPECT_LE(std::fabs(hot - cold) / hot * 100.0, 25.0);
                EXPECT_LE(KFields.K_FDIFF_EFF, 25);
                EXPECT_NEAR(coldInput ? cold : hot, load * 1000.0, 1e-6 * load * 1000.0);
            }
        }
    }
    // The grid reaches both kinds of hanger.
    EXPECT_GT(springs, 100);
    EXPECT_GT(constants, 20);
}

TEST_F(HangersOfTheDemoCatalogue, LightPipesMovingFartherThanASpringFollowsFindNoHanger)
{
    // No spring keeps 25 % deviation over 150 mm, and the constant hangers
    // start at group 9 (2.5 kN, the springs' group 9): a drawing writes the
    // groups 14 to 18 as "04" to "08", so a lighter group could not be told
    // from them. Group 9 takes 0.4 to 1 times 2.5 kN, so with the 15 % load
    // reserve from 1.0 / 0.85 = 1.18 kN (the pipe's own rod line only);
    // below it the selection refuses, seated or hung, on the pipe's own rod
    // line or under a building connection.
    const struct
    {
        const char *configuration;
        double load;
        bool seated; ///< K_AUFLAGER_KZ
        double key;  ///< 0: refused
        int message;
    } cases[] = {
        {"SXHASSAH", 0.5, false, 0, 2173},
        {"SXHASSAH", 1.0, false, 0, 2173},
        {"SXHASSAH", 0.5, true, 0, 2173},
        {"SXHADSAH", 0.3, true, 0, 2173},
        {"SXHASSAH", 0.14, false, 0, 2712},
        {"SXHBSSBH", 0.5, false, 0, 2173},
        {"SXHASSAH", 1.6, false, 11409315, 0}, // the lightest group's band
        {"SXHASSAH", 1.6, true, 71509365, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 kN").arg(QLatin1String(c.configuration)).arg(c.load).toStdString());
        StartHangerSearch(QLatin1String(c.configuration), QStringLiteral("A"));
        KFields.K_AUFLAGER_KZ = c.seated;
        KFields.K_LAST = c.load;
        Calc.DesignLoad = c.load;
        KFields.K_WEG_EFF = -150.0;
        SelectSpringOrConstantHanger();
        if (c.key == 0) {
            EXPECT_EQ(ReadStatus, 1);
            EXPECT_EQ(CalcMessage.NR, c.message);
            continue;
        }
        ASSERT_EQ(ReadStatus, 0) << CalcMessage.NR;
        EXPECT_EQ(Calc.SelectedHangerKey, c.key);
        EXPECT_EQ(Calc.TravelRange, 3);
        EXPECT_GE(KFields.K_ARBWEG_EFF, 175) << "150 mm and the 25 mm reserve";
        EXPECT_EQ(Calc.SizeCode1, 9);
        EXPECT_EQ(Calc.SizeCode2, 9);
        EXPECT_EQ(Calc.SizeCode3, 9);
    }
}

TEST_F(HangersOfTheDemoCatalogue, OneLoadGroupNumberMeansOneLoadForEveryKindOfSupport)
{
    // The connecting parts (rods, clevises, nuts, the clamps' connection
    // groups) are numbered by one load group whatever carries them: the
    // springs (LGH), the constant hangers (LGK), the rigid (LGA) and the
    // cold supports (LGO) name the same load by the same number, and a
    // low-profile constant hanger's standard group (LGI, TXT_PRF_B) is the
    // lightest group carrying its largest load.
    const auto table = zapra::data::CatalogueTable(QStringLiteral("TXTTAB"));
    const int kind = table->Column(QStringLiteral("TXT_KZ"));
    const int number = table->Column(QStringLiteral("TXT_NR"));
    const int load = table->Column(QStringLiteral("TXT_NUM"));
    const int standard = table->Column(QStringLiteral("TXT_PRF_B"));
    std::map<QString, std::map<int, double>> groups;
    std::map<int, std::pair<double, int>> lowProfile;
    for (int row = 0; row < table->RowCount(); ++row) {
        const QString k = table->AsString(row, kind).trimmed();
        groups[k][table->AsInteger(row, number)] = table->AsFloat(row, load);
        if (k == QLatin1String("LGI"))
            lowProfile[table->AsInteger(row, number)] = {table->AsFloat(row, load), table->AsInteger(row, standard)};
    }
    const std::map<int, double> &springs = groups[QStringLiteral("LGH")];
    ASSERT_EQ(springs.size(), 16u);
    for (const char *other : {"LGK", "LGA", "LGO"}) {
        SCOPED_TRACE(other);
        const std::map<int, double> &table_ = groups[QLatin1String(other)];
        ASSERT_FALSE(table_.empty());
        for (const auto &[group, maximum] : table_) {
            ASSERT_TRUE(springs.count(group)) << "group " << group;
            EXPECT_DOUBLE_EQ(maximum, springs.at(group)) << "group " << group;
        }
    }
    const std::map<int, double> &constants = groups[QStringLiteral("LGK")];
    ASSERT_FALSE(lowProfile.empty());
    for (const auto &[group, row] : lowProfile) {
        int lightest = 0;
        for (const auto &[g, maximum] : constants)
            if (maximum >= row.first) {
                lightest = g;
                break;
            }
        EXPECT_EQ(row.second, lightest) << "low-profile group " << group << ", " << row.first << " kN";
    }
}

TEST_F(HangersOfTheDemoCatalogue, EachConstantHangerTakesTheHousingRatedForItsLoad)
{
    // Hung constant hangers (SXHAESBH: 110 GG T 15) with the defaults of a
    // new installation: load reserve 15 %, travel reserve 10 % or 25 mm;
    // springs allowed up to 30 mm of movement only, so every case is a
    // constant hanger.
    // Band Fl = 0.85 F to Fu = 1.15 F; required travel 25 + s. Groups (kN):
    // 14: 25, 15: 40, 16: 63, 17: 100, 18: 160, 19: 250, 20: 400; a group
    // takes 0.4 to 1 times its load; usable travel over the band of range T
    // (150 (i - 1) mm): T (1.5 - x / Fmax) above half the group's load,
    // T (x / Fmax + 0.5) below. Housings of the demo rows (STA_GEW, STA_E):
    //   110152 73.27 kg 608   110153 79.27 kg 698
    //   110162 87.13 kg 626   110163 93.13 kg 716
    //   110172 102.45 kg 644  110173 108.45 kg 734
    //   110182 119.18 kg 662  110183 125.18 kg 752 (531.79)
    //   110192 137.26 kg 680 (524.56)  110193 143.26 kg 770 (584.56)
    // Moving 100 mm (125 mm needed):
    // - 25 kN: 21.25..28.75; group 14 too small, 15: 150 mm gives 145 and
    //   117, 300 mm 290 and 234: 110153 (group 16's band starts at 25.2).
    // - 45 kN: 38.25..51.75; group 16: 133 / 101, then 267 / 203: 110163.
    // - 70 kN: 59.5..80.5; group 17: 135 / 104, then 271 / 208: 110173.
    // - 120 kN: 102..138; group 18: 129 / 95, then 258 / 191: 110183; group
    //   19 (from 100 kN) with 150 mm: 136 / 142 and cheaper: 110192.
    // - 200 kN: 170..230; group 19: 123 / 87, then 246 / 174: 110193;
    //   group 20 with 150 mm (138 / 138) costs more: 110193.
    // Moving 50 mm (75 mm needed), 200 kN: group 19 with 150 mm, 123 / 87:
    // 110192.
    const struct
    {
        double load, movement, key, weight;
        int length;
    } cases[] = {
        {25.0, 100.0, 11015315, 79.27, 698},  {45.0, 100.0, 11016315, 93.13, 716},
        {70.0, 100.0, 11017315, 108.45, 734}, {120.0, 100.0, 11019215, 137.26, 680},
        {200.0, 100.0, 11019315, 143.26, 770}, {200.0, 50.0, 11019215, 137.26, 680},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 kN moving %2 mm").arg(c.load).arg(c.movement).toStdString());
        StartHangerSearch(QStringLiteral("SXHAESBH"), QStringLiteral("A"), 30);
        KFields.K_LAST = c.load;
        Calc.DesignLoad = c.load;
        KFields.K_WEG_EFF = c.movement;
        SelectSpringOrConstantHanger();
        ASSERT_EQ(ReadStatus, 0) << CalcMessage.NR;
        EXPECT_TRUE(Calc.ConstantHangerChosen);
        EXPECT_EQ(Calc.SelectedHangerKey, c.key);
        EXPECT_DOUBLE_EQ(T_STA_Rec.STA_GEW, c.weight);
        EXPECT_EQ(T_STA_Rec.STA_E, c.length);
        // Its connecting parts are of its own group.
        EXPECT_EQ(Calc.SizeCode1, static_cast<int>(c.key / 1000) % 100);
    }
}
