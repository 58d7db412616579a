// Demo supports calculated over the demo catalogue, stored, read back from
// the project database as an automation query reads them, and placed part by
// part: the part and joint list accepts each, and every stored part shows.
#include "../calc/EndToEndSupport.h"

#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "OLE_SERVER/support_def.h"
#include "data/catalogue/ABHGNR.h"
#include "platform/registry/Registry.h"

#include <QTemporaryDir>

#include <functional>

using namespace zapra;
using namespace zapra::ole;
using namespace zapra::test;

namespace {

struct TStoredCase
{
    int configuration;
    double load, movement, diameter, headroom;
    std::function<void()> prepare;
};

class StoredSupportsPlaced : public EndToEndCalcTest
{
protected:
    void SetUp() override
    {
        EndToEndCalcTest::SetUp();
        ASSERT_TRUE(fDir.isValid());
        registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("HKEY_CURRENT_USER.ini")));
        RestartLogWriter();
        RegisterClassFactories();
    }
    void TearDown() override
    {
        Positioned() = TPositionedObjects{};
        Z3D_BTLE.clear();
        Z3D_HX.clear();
        registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("empty.ini")));
        RestartLogWriter();
        EndToEndCalcTest::TearDown();
    }

    /// Calculates, stores and reads the support back as a query does (the
    /// globals emptied, record, parts list and configuration read from the
    /// databases); false when any step failed.
    bool CalculateStoreAndReadBack(const TStoredCase &c)
    {
        Design(c.configuration, c.load, c.movement, c.diameter, c.headroom);
        if (c.prepare)
            c.prepare();
        const int result = CalculateAsImport();
        EXPECT_EQ(result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
        if (result != 0)
            return false;
        const std::int64_t key = ExpectStoredAndReadBackIdentical();
        if (key == 0)
            return false;
        T_ABHG_Rec = TABHG_Row();
        ABHGLesen(KFields.K_A_NR);
        return true;
    }

    /// Builds the positioned list of the loaded support and expects a result
    /// the part and joint list accepted (no box), with a part for every part
    /// slot (nuts come from the nut rule) and for every nut.
    void ExpectPlacedWithEveryPart()
    {
        const std::size_t boxes = messages.Requests().size();
        BuildPositionedPartList();
        const ComPtr<IInternalSupport> support = Positioned().Support;
        ASSERT_TRUE(support);
        for (std::size_t i = boxes; i < messages.Requests().size(); ++i)
            ADD_FAILURE() << "box: " << messages.Requests()[i].text.toStdString();
        const ComPtr<IPartCollection> parts = support->Get_PartList();
        EXPECT_EQ(parts->Get_ItemCount(), Z3D_BTLE.size() + Z3D_HX.size());
        QStringList placed;
        for (int i = 0; i < parts->Get_ItemCount(); ++i)
            placed << parts->Get_Item(i)->Get_OrderPartNo();
        for (int slot = 1; slot <= 30 && KFields.K_BTL_8[slot] != 0; ++slot) {
            const QString number = QString::number(KFields.K_BTL_8[slot], 'f', 0);
            if (number.startsWith(QLatin1String("63")))
                continue;
            bool shown = false;
            for (int p = 1; p <= PartList.Count; ++p)
                if (PartList.KB_BTL_8[p] == static_cast<std::int32_t>(KFields.K_BTL_8[slot]))
                    shown = shown || placed.contains(PartList.KB_BTL_ZUS[p]);
            EXPECT_TRUE(shown) << "slot " << slot << " " << number.toStdString() << " not among "
                               << placed.join(QLatin1Char(' ')).toStdString();
        }
    }

    QTemporaryDir fDir;
};

const std::vector<TStoredCase> &Cases()
{
    static const std::vector<TStoredCase> cases = {
        // Single chains (letter 4 R): spring support on a clamp base; the
        // same on a cold clamp (group 58, continued in the cold loop).
        {111, 15.0, 0.0, 168.3, 524.0, {}},
        // A hanger chain (letter 5 E) under its weld-on clevis plate; a
        // support on its exact height (letter 4 R).
        {102, 10.0, -20.0, 114.3, 2600.0, [] { KFields.K_AN_GEB = 75; }},
        {110, 15.0, 0.0, 168.3, 184.0, {}},
        {112, 15.0, 0.0, 168.3, 1000.0, [] { KFields.K_TEM = -50; }},
        // Two-rod hanger (letter 5 D): twin seated springs over a beam.
        {103, 15.0, -30.0, 168.3, 2200.0,
         [] {
             KFields.K_H_ZHL = 3;
             KFields.K_HM_Q_2 = KFields.K_HM_Q_1;
             KFields.K_HM_Q_3 = 0;
             KFields.K_BREITE = 400;
         }},
        // Cold (letter 1 C).
        {202, 15.0, 0.0, 168.3, 600.0,
         [] {
             KFields.K_TEM = -50;
             KFields.K_CLD_ISO_IDX = 2;
         }},
        {203, 15.0, 0.0, 168.3, 600.0,
         [] {
             KFields.K_TEM = -50;
             KFields.K_CLD_ISO_IDX = 2;
         }},
        // Dynamic (letter 4 Y, G or F).
        {302, 10.0, 0.0, 168.3, 1500.0,
         [] {
             KFields.K_BREITE = 150;
             KFields.K_WEG_X = 10;
             KFields.K_WEG_Y = 5;
         }},
        {303, 10.0, 0.0, 168.3, 1500.0,
         [] {
             KFields.K_BREITE = 150;
             KFields.K_WEG_X = 10;
             KFields.K_WEG_Y = 10;
         }},
        {304, 10.0, 0.0, 168.3, 734.0,
         [] {
             KFields.K_BREITE = 150;
             KFields.K_WEG_X = 10;
             KFields.K_WEG_Y = 10;
         }},
        {305, 10.0, 10.0, 168.3, 754.0, [] { KFields.K_BREITE = 150; }},
        {306, 10.0, 10.0, 168.3, 1500.0, [] { KFields.K_BREITE = 150; }},
    };
    return cases;
}

const TStoredCase &CaseOf(int configuration)
{
    for (const TStoredCase &c : Cases())
        if (c.configuration == configuration)
            return c;
    throw std::out_of_range("no demo case " + std::to_string(configuration));
}

} // namespace

TEST_F(StoredSupportsPlaced, EveryBuiltBranchPlacesEachStoredPartAndThePartAndJointListAcceptsIt)
{
    for (const TStoredCase &c : Cases()) {
        SCOPED_TRACE("configuration " + std::to_string(c.configuration));
        if (!CalculateStoreAndReadBack(c))
            continue;
        ExpectPlacedWithEveryPart();
    }
}

TEST_F(StoredSupportsPlaced, TheSpringSupportOnItsClampBaseRecordByRecord)
{
    ASSERT_TRUE(CalculateStoreAndReadBack(CaseOf(111)));
    BuildPositionedPartList();
    ASSERT_EQ(Z3D_BTLE.size(), 2);
    const T_BTLE_rec &spring = Z3D_BTLE[0];
    const T_BTLE_rec &base = Z3D_BTLE[1];
    // The spring support 290141 (E 340 in the catalogue) stands on the
    // steel: group 29 reverses its E and the running offset.
    EXPECT_EQ(spring.Z3D_BTL, QStringLiteral("290141"));
    EXPECT_EQ(int(spring.Z3D_E), -340);
    EXPECT_EQ(spring.Z3D_Z_ORG, 0);
    // The clamp base (RSL_E -184) starts at -340 and carries the pipe.
    EXPECT_TRUE(base.Z3D_BTL.startsWith(QLatin1String("491512")));
    EXPECT_EQ(int(base.Z3D_E), -184);
    EXPECT_EQ(base.Z3D_Z_ORG, -340);
    EXPECT_EQ(base.Z3D_ROHR, 168.3);
    EXPECT_EQ(int(base.Prev_Idx), 0);
    EXPECT_EQ(int(spring.Next_Idx), 1);
    // Letter 4 R on a support that is not cold: the height is -K_GES_E_MASS
    // (524); the part and joint list measured Z from there.
    EXPECT_EQ(Positioned().Support->Get_PartList()->Get_ItemCount(), 2);
    EXPECT_EQ(spring.Z3D_Z, -524);
    EXPECT_EQ(base.Z3D_Z, -524 + 340);
}

TEST_F(StoredSupportsPlaced, TheSwayBraceWithItsExtensionRecordByRecord)
{
    ASSERT_TRUE(CalculateStoreAndReadBack(CaseOf(306)));
    const int rest1 = KFields.K_RESTLAENGE_1;
    const int rest2 = KFields.K_RESTLAENGE_2;
    BuildPositionedPartList();
    ASSERT_EQ(Z3D_BTLE.size(), 4);
    // 340150 (DYN_E 120) at the top.
    EXPECT_EQ(Z3D_BTLE[0].Z3D_Z_ORG, 0);
    EXPECT_EQ(int(Z3D_BTLE[0].Z3D_E), 120);
    // 202132 (STA_E 388) after it; the 209 after it gives it the 209's
    // STA_E (388) and takes its lower end.
    EXPECT_EQ(Z3D_BTLE[1].Z3D_BTL, QStringLiteral("202132"));
    EXPECT_EQ(Z3D_BTLE[1].Z3D_Z_ORG, 120);
    EXPECT_EQ(int(Z3D_BTLE[1].Z3D_E), 388);
    EXPECT_EQ(int(Z3D_BTLE[1].Z3D_UANSCHL), 0);
    // 209132: 388 below the 202's start, the first rest length long.
    EXPECT_EQ(Z3D_BTLE[2].Z3D_BTL, QStringLiteral("209132"));
    EXPECT_EQ(Z3D_BTLE[2].Z3D_Z_ORG, 120 + 388);
    EXPECT_EQ(int(Z3D_BTLE[2].Z3D_E), rest1);
    // The clamp 361522 at 120 + 388 + rest 2 (the 202) + 388 + rest 1 (the
    // 209) - 388 (the 202's E taken back).
    EXPECT_EQ(Z3D_BTLE[3].Z3D_BTL, QStringLiteral("361522"));
    EXPECT_EQ(Z3D_BTLE[3].Z3D_Z_ORG, 120 + 388 + rest2 + rest1);
    EXPECT_EQ(int(Z3D_BTLE[3].Z3D_E), 154);
    EXPECT_EQ(Z3D_BTLE[3].Z3D_ROHR, 168.3);
}

TEST_F(StoredSupportsPlaced, TheTwoRodHangerRecordByRecord)
{
    // Demo 103: slots 25412318 x2, 72012000 x2, 66012600, 66012600, 79213000,
    // nuts 63013000 x8 and 63012000 x4 (placed by the nut rule, not as slots).
    ASSERT_TRUE(CalculateStoreAndReadBack(CaseOf(103)));
    ASSERT_EQ(KFields.K_HM_Q_1, KFields.K_HM_Q_2) << "both tops at one height: both chains start at 0";
    const int blocking = KFields.K_BLOCKIER;
    const int rest1 = KFields.K_RESTLAENGE_1;
    const int rest2 = KFields.K_RESTLAENGE_2;
    BuildPositionedPartList();
    ASSERT_EQ(Z3D_BTLE.size(), 7);
    const auto expect = [](int i, const char *orderNo, int e, double y, double z, int prev, int next) {
        SCOPED_TRACE("record " + std::to_string(i));
        const T_BTLE_rec &r = Z3D_BTLE[i];
        EXPECT_EQ(r.Z3D_BTL, QLatin1String(orderNo));
        EXPECT_EQ(int(r.Z3D_E), e);
        EXPECT_EQ(r.Z3D_Y_ORG, y);
        EXPECT_EQ(r.Z3D_Z_ORG, z);
        EXPECT_EQ(int(r.Prev_Idx), prev);
        EXPECT_EQ(int(r.Next_Idx), next);
    };
    // The first chain at -HalfWidth (K_BREITE 400 / 2), each part before its
    // second-chain twin: the spring 254123 (STA_E 436) starts the chain at 0
    // and is K_BLOCKIER longer (a number beginning with 2).
    expect(0, "254123", 436 + blocking, -200, 0, -1, 2);
    // Its seat 720120 (group 72: at TopZ1, the chain's start 0; STA_E 39).
    expect(2, "720120", 39, -200, 0, 0, 4);
    // The rod 660126: the next slot holds a rod too, so this one is the first
    // chain's, of K_RESTLAENGE_1, after the spring and seat.
    expect(4, "660126", rest1, -200, 436 + blocking + 39, 2, 6);
    // The second chain's twins at +200, its rod of K_RESTLAENGE_2.
    expect(1, "254123", 436 + blocking, 200, 0, -1, 3);
    expect(5, "660126", rest2, 200, 436 + blocking + 39, 3, 6);
    // The beam 792130 (STA_E 124) where the chains meet: at the second
    // chain's offset, Prev_Idx and Prev_Idx2 the two rods.
    expect(6, "792130", 124, 0, 436 + blocking + 39 + rest2, 4, -1);
    EXPECT_EQ(int(Z3D_BTLE[6].Prev_Idx2), 5);
    // Nuts: the rods' two each, of the rods' thread (660126: size 12, nut
    // 630 12 000 numbered 630228), and one of the beam.
    ASSERT_EQ(Z3D_HX.size(), 5);
    EXPECT_EQ(Z3D_HX[0].Z3D_BTL, QStringLiteral("630228"));
    EXPECT_EQ(Z3D_HX[2].Z3D_BTL, QStringLiteral("630228"));
    EXPECT_EQ(Z3D_HX[4].Z3D_Y_ORG, 0);
    EXPECT_EQ(Positioned().Support->Get_PartList()->Get_ItemCount(), 12);
}

TEST_F(StoredSupportsPlaced, AnArrangementOfNoBranchGivesAResultWithAnEmptyList)
{
    // 101 (letter 5 S, letter 4 A): no branch places a part; the part and
    // joint list refuses the empty list with its box; the call succeeds.
    ASSERT_TRUE(CalculateStoreAndReadBack({101, 10.0, -20.0, 114.3, 2600.0, {}}));
    const std::size_t boxes = messages.Requests().size();
    BuildPositionedPartList();
    ASSERT_TRUE(Positioned().Support);
    EXPECT_TRUE(Z3D_BTLE.isEmpty());
    EXPECT_EQ(Positioned().Support->Get_PartList()->Get_ItemCount(), 0);
    EXPECT_EQ(Positioned().Support->Get_ZapraDrwNo(), KFields.K_F_NR_AUS);
    ASSERT_EQ(messages.Requests().size(), boxes + 1);
    EXPECT_EQ(messages.Requests().back().text,
              QStringLiteral("GeneratePartAndJointList : No building connection parts in Z3D_BTLE array"));
}
