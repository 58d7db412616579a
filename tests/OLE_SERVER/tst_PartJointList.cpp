// The part and joint list: linked records of a support turned into part
// objects with insert positions and axes, the joints with the structure,
// and the support result filled from them. Records are built in the test;
// the expected values are worked out by hand.
#include "AutomationFixture.h"

#include "OLE_SERVER/SP3dfuell.h"
#include "OLE_SERVER/support_def.h"
#include "OLE_SERVER/application_def.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/Registry.h"

#include <cmath>

using namespace zapra;
using namespace zapra::com;
using namespace zapra::ole;
using zapra::test::AutomationTest;

namespace {

class PartJointList : public AutomationTest
{
protected:
    void SetUp() override
    {
        AutomationTest::SetUp();
        fSavedK = KFields;
        fSavedAbhg = T_ABHG_Rec;
        KFields = TKFields{};
        SetLetters(u"SHHAEAAS");
        Z3D_BTLE.clear();
        Z3D_HX.clear();
        SupportSummary = TSupportSummary{};
        SupportSummary.SupportHeight = 1000;
        Positioned() = TPositionedObjects{};
        fSupport = CreateDirect<TSupport>();
        Positioned().Support = QueryInterface<IInternalSupport>(fSupport);
    }
    void TearDown() override
    {
        Positioned() = TPositionedObjects{};
        fSupport.reset();
        Z3D_BTLE.clear();
        Z3D_HX.clear();
        KFields = fSavedK;
        T_ABHG_Rec = fSavedAbhg;
        AutomationTest::TearDown();
    }
    static void SetLetters(const char16_t (&name)[9])
    {
        for (int i = 0; i < 8; ++i)
            T_ABHG_Rec.A_NAME[static_cast<std::size_t>(i)] = name[i];
    }
    /// Appends a record linked to the one before (as the builder links a chain).
    static int Add(const char *orderNo, int e)
    {
        const int idx = static_cast<int>(Z3D_BTLE.size());
        AddElements_Z3D_BTLE(idx + 1);
        T_BTLE_rec &rec = Z3D_BTLE[idx];
        rec.Z3D_BTL = QLatin1String(orderNo);
        rec.Typ = rec.Z3D_BTL;
        rec.Z3D_E = e;
        if (idx > 0) {
            rec.Prev_Idx = idx - 1;
            Z3D_BTLE[idx - 1].Next_Idx = idx;
        }
        return idx;
    }
    /// A plain hanger: building part, rod, clamp.
    static void PlainHanger()
    {
        Add("620010", 50);
        Add("660010", 800);
        Add("410020", 150);
    }
    ComPtr<IPart> Item(int i) { return fSupport->Get_PartList()->Get_Item(i); }

    TKFields fSavedK;
    TABHG_Row fSavedAbhg;
    ComPtr<TSupport> fSupport;
};

std::array<double, 3> Xyz(const ComPtr<IPoint> &p)
{
    return {p->Get_X(), p->Get_Y(), p->Get_Z()};
}

using A3 = std::array<double, 3>;

} // namespace

TEST_F(PartJointList, ThePlainHangerHasItsPartsOnTheAxisAndOneJointAtTheTop)
{
    PlainHanger();
    SupportSummary.HangerMark = QStringLiteral("H-1");
    SupportSummary.CatalogueCode = QStringLiteral("MS");
    KFields.K_F_NR_AUS = 16000003000001LL;
    KFields.K_A_NR = 101;
    FillSupportFromPositionedList();

    const ComPtr<IPartCollection> parts = fSupport->Get_PartList();
    ASSERT_EQ(parts->Get_ItemCount(), 3);
    // The clamp first (walk towards the pipe), then rod and building part.
    const struct
    {
        const char *orderNo;
        A3 position;
    } expected[] = {{"410020", {0, 0, 0}}, {"660010", {0, 0, 150}}, {"620010", {0, 0, 950}}};
    for (int i = 0; i < 3; ++i) {
        const ComPtr<IPart> part = Item(i);
        EXPECT_EQ(part->Get_PartNo(), QLatin1String(expected[i].orderNo));
        EXPECT_EQ(Xyz(part->Get_Position()), expected[i].position) << expected[i].orderNo;
        EXPECT_EQ(Xyz(part->Get_xDir()), (A3{1, 0, 0})) << expected[i].orderNo;
        EXPECT_EQ(Xyz(part->Get_yDir()), (A3{0, 1, 0})) << expected[i].orderNo;
        EXPECT_EQ(Xyz(part->Get_zDir()), (A3{0, 0, 1})) << expected[i].orderNo;
    }
    const ComPtr<IConnectionPointCollection> joints = fSupport->Get_BuildingConnectionPoints();
    ASSERT_EQ(joints->Get_ItemCount(), 1);
    EXPECT_EQ((A3{joints->Get_Item(0)->Get_X(), joints->Get_Item(0)->Get_Y(), joints->Get_Item(0)->Get_Z()}),
              (A3{0, 0, 1000}));
    EXPECT_EQ(Xyz(fSupport->Get_zDirection()), (A3{0, 0, 1}));
    // The support's values.
    EXPECT_EQ(fSupport->Get_HangerMarkNo(), QStringLiteral("H-1"));
    EXPECT_EQ(fSupport->Get_UsedCatalog(), QStringLiteral("MS"));
    EXPECT_EQ(fSupport->Get_ZapraDrwNo(), 16000003000001LL);
    EXPECT_EQ(fSupport->Get_ConfigurationNumber(), 101);
    EXPECT_EQ(fSupport->Get_Height(), 1000);
    // The records keep their offsets from the chain's beginning.
    EXPECT_EQ(Z3D_BTLE[2].Z3D_Z, 1000);
    EXPECT_EQ(Z3D_BTLE[2].Z3D_Z_ORG, 0);
}

TEST_F(PartJointList, ASingleRecordIsAddedOnceWithItsJointAtTheTopOfTheClampGroup)
{
    Add("410020", 150);
    SupportSummary.OriginX = 10;
    SupportSummary.OriginY = 20;
    SupportSummary.OriginZ = 30;
    FillSupportFromPositionedList();
    ASSERT_EQ(fSupport->Get_PartList()->Get_ItemCount(), 1);
    EXPECT_EQ(Xyz(Item(0)->Get_Position()), (A3{0, 0, 0}));
    const ComPtr<IConnectionPointCollection> joints = fSupport->Get_BuildingConnectionPoints();
    ASSERT_EQ(joints->Get_ItemCount(), 1);
    EXPECT_EQ((A3{joints->Get_Item(0)->Get_X(), joints->Get_Item(0)->Get_Y(), joints->Get_Item(0)->Get_Z()}),
              (A3{10, 20, 180}));
    // The pipe is where the summary put it.
    EXPECT_EQ((A3{fSupport->Get_Pipe()->Get_X(), fSupport->Get_Pipe()->Get_Y(), fSupport->Get_Pipe()->Get_Z()}),
              (A3{10, 20, 30}));
}

TEST_F(PartJointList, AListWithoutOneOrTwoEndsOnEachSideIsRefusedWithABoxAndALogLine)
{
    SetLogSettings(QStringLiteral("100"), TempPath(QStringLiteral("refused.log")), QStringLiteral("1"));
    ole::RestartLogWriter();
    TScriptedMessagePresenter boxes;
    TScopedMessagePresenter scope(&boxes);
    Add("620010", 50);
    for (int i = 0; i < 3; ++i)
        Add("410020", 150);
    for (int clamp = 1; clamp <= 3; ++clamp) { // three clamps hanging from one part
        Z3D_BTLE[clamp].Prev_Idx = 0;
        Z3D_BTLE[clamp].Next_Idx = -1;
    }
    FillSupportFromPositionedList();
    EXPECT_EQ(fSupport->Get_PartList()->Get_ItemCount(), 0);
    EXPECT_EQ(Xyz(fSupport->Get_zDirection()), (A3{0, 0, 0}));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    const QString text = QStringLiteral("GeneratePartAndJointList : More than 2 last parts (clamps) in Z3D_BTLE array");
    EXPECT_EQ(boxes.Requests()[0].text, text);
    EXPECT_EQ(boxes.Requests()[0].type, mtError);
    EXPECT_TRUE(Messages(DecodedLines(TempPath(QStringLiteral("refused.log")))).contains(QStringLiteral("ERROR : ") + text));
}

TEST_F(PartJointList, TheMachineSwitchHidesTheRefusalBoxButNotItsLogLine)
{
    // An automation server whose boxes are switched off must answer its
    // client instead of waiting at a box nobody sees.
    registry::SetHiveFile(registry::TRootKey::LocalMachine, TempPath(QStringLiteral("HKLM.ini")));
    struct Restore
    {
        ~Restore() { registry::SetHiveFile(registry::TRootKey::LocalMachine, QString()); }
    } restore;
    {
        registry::TRegistry machine(registry::TRootKey::LocalMachine);
        ASSERT_TRUE(machine.OpenKey(AutomationMachineKey, true));
        machine.WriteBool(QStringLiteral("ForceSkipAllInterOpMsgs"), true);
    }
    SetLogSettings(QStringLiteral("100"), TempPath(QStringLiteral("hidden.log")), QStringLiteral("1"));
    ole::RestartLogWriter();
    TScriptedMessagePresenter boxes;
    TScopedMessagePresenter scope(&boxes);
    Add("410020", 150);
    Z3D_BTLE[0].Prev_Idx = 0; // linked to itself: no building connection part
    FillSupportFromPositionedList();
    EXPECT_EQ(fSupport->Get_PartList()->Get_ItemCount(), 0);
    EXPECT_EQ(Xyz(fSupport->Get_zDirection()), (A3{0, 0, 0}));
    EXPECT_TRUE(boxes.Requests().empty()) << boxes.Requests().front().text.toStdString();
    EXPECT_TRUE(Messages(DecodedLines(TempPath(QStringLiteral("hidden.log"))))
                    .contains(QStringLiteral("ERROR : GeneratePartAndJointList : No building connection parts in "
                                             "Z3D_BTLE array")));
}

TEST_F(PartJointList, TheStartPointLiesAtTheSupportHeightAndTheDirectionFollowsLetterFour)
{
    SetLogSettings(QStringLiteral("100"), TempPath(QStringLiteral("start.log")), QStringLiteral("1"));
    struct Case
    {
        int height;
        const char16_t *letters;
        const char *startLine;
    };
    const Case cases[] = {{500, u"SHHAEAAS", "StartPoint(0.00; 0.00; 500.00) - 05"},
                          {-500, u"SHHREAAS", "StartPoint(0.00; 0.00; -500.00) - 05"}};
    for (const Case &c : cases) {
        ole::RestartLogWriter();
        Positioned() = TPositionedObjects{};
        fSupport = CreateDirect<TSupport>();
        Positioned().Support = QueryInterface<IInternalSupport>(fSupport);
        Z3D_BTLE.clear();
        PlainHanger();
        SupportSummary.SupportHeight = c.height;
        for (int i = 0; i < 8; ++i)
            T_ABHG_Rec.A_NAME[static_cast<std::size_t>(i)] = c.letters[i];
        FillSupportFromPositionedList();
        EXPECT_EQ(Xyz(fSupport->Get_zDirection()), (A3{0, 0, 1})) << c.height;
        EXPECT_TRUE(Messages(DecodedLines(TempPath(QStringLiteral("start.log")))).contains(QLatin1String(c.startLine)))
            << c.startLine;
    }
}

TEST_F(PartJointList, TurnsTypeSeventyOneAndNutsFollowTheirRules)
{
    // Building part, a type-71 part, rod, clamp; the rod turned by 90°.
    Add("620010", 50);
    Add("710010", 100);
    const int rod = Add("660010", 800);
    Add("410020", 150);
    Z3D_BTLE[rod].Z3D_DREH90 = 1;
    T_Z3D_HXrec nut;
    nut.Z3D_BTL = QStringLiteral("630200");
    nut.Z3D_Z = 900; // 100 from the pipe centre once measured from the structure
    nut.Description = QStringLiteral("Mutter");
    Z3D_HX.append(nut);
    FillSupportFromPositionedList();

    const ComPtr<IPartCollection> parts = fSupport->Get_PartList();
    ASSERT_EQ(parts->Get_ItemCount(), 5);
    // The rod and the type-71 part above it start at one point.
    EXPECT_EQ(Item(1)->Get_PartNo(), QStringLiteral("660010"));
    EXPECT_EQ(Xyz(Item(1)->Get_Position()), (A3{0, 0, 150}));
    EXPECT_EQ(Item(2)->Get_PartNo(), QStringLiteral("710010"));
    EXPECT_EQ(Xyz(Item(2)->Get_Position()), (A3{0, 0, 150}));
    EXPECT_EQ(Xyz(Item(3)->Get_Position()), (A3{0, 0, 250}));
    // Turned by 90° on the way up: (OY, -OX, OZ).
    EXPECT_EQ(Xyz(Item(1)->Get_xDir()), (A3{0, 1, 0}));
    EXPECT_EQ(Xyz(Item(1)->Get_yDir()), (A3{-1, 0, 0}));
    // The nut: 100 mm from the pipe centre along the rod.
    EXPECT_EQ(Item(4)->Get_PartNo(), QStringLiteral("630200"));
    EXPECT_EQ(Item(4)->Get_Description(), QStringLiteral("Mutter"));
    EXPECT_EQ(Xyz(Item(4)->Get_Position()), (A3{0, 0, 100}));
    EXPECT_EQ(Z3D_HX[0].Z3D_Z_ORG, 900);
}

TEST_F(PartJointList, ThePipeAxesFollowTheRotationAndLetterThree)
{
    PlainHanger();
    SupportSummary.RotationZ = 90;
    SupportSummary.MaxPipeDiameter = 114.3;
    FillSupportFromPositionedList();
    const ComPtr<ICoorSys> axes = fSupport->Get_Pipe()->Get_Orientation();
    EXPECT_EQ(Xyz(axes->Get_xDir()), (A3{0, 1, 0}));
    EXPECT_EQ(Xyz(axes->Get_yDir()), (A3{-1, 0, 0}));
    EXPECT_EQ(Xyz(axes->Get_zDir()), (A3{0, 0, 1}));
    EXPECT_EQ(fSupport->Get_Pipe()->Get_Diameter().toDouble(), 114.3);
}

TEST_F(PartJointList, ThePipeAxisSetsThePipeFrameAndFallsBackWhenItHasNoLength)
{
    struct Case
    {
        const char *name;
        const char16_t *letters;
        A3 pipeAxis;
        A3 clampX, clampY, clampZ;
    };
    const Case cases[] = {
        {"no length", u"SHHAEAAS", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"along y", u"SHHAEAAS", {0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        // Vertical pipe whose axis points away from the support: reversed.
        {"vertical, reversed", u"SHVAEAAS", {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    for (const Case &c : cases) {
        Positioned() = TPositionedObjects{};
        fSupport = CreateDirect<TSupport>();
        Positioned().Support = QueryInterface<IInternalSupport>(fSupport);
        const ComPtr<IPipe> pipe = QueryInterface<IPipe>(CreateComObject(CLASS_Pipe));
        const ComPtr<IPoint> axis = pipe->Get_Orientation()->Get_xDir();
        axis->Set_X(c.pipeAxis[0]);
        axis->Set_Y(c.pipeAxis[1]);
        axis->Set_Z(c.pipeAxis[2]);
        Positioned().Pipe = pipe;
        for (int i = 0; i < 8; ++i)
            T_ABHG_Rec.A_NAME[static_cast<std::size_t>(i)] = c.letters[i];
        Z3D_BTLE.clear();
        PlainHanger();
        FillSupportFromPositionedList();
        const ComPtr<IPart> clamp = Item(0);
        EXPECT_EQ(Xyz(clamp->Get_xDir()), c.clampX) << c.name;
        EXPECT_EQ(Xyz(clamp->Get_yDir()), c.clampY) << c.name;
        EXPECT_EQ(Xyz(clamp->Get_zDir()), c.clampZ) << c.name;
        EXPECT_EQ(Xyz(clamp->Get_Position()), (A3{0, 0, 0})) << c.name;
        EXPECT_EQ(Xyz(Item(1)->Get_Position()), (A3{0, 0, 150})) << c.name;
    }
}

TEST_F(PartJointList, AClientPointFacingAwayGetsItsFrameRebuiltAlongTheRod)
{
    const ComPtr<IConnectionPointCollection> points =
        QueryInterface<IConnectionPointCollection>(CreateComObject(CLASS_ConnectionPointCollection));
    // x along X, y along -Y, z pointing down, away from the support.
    points->AddWithOri(0, 0, 1000, 1, 0, 0, 0, -1, 0, 0, 0, -1);
    Positioned().ConnectionPoints = points;
    PlainHanger();
    FillSupportFromPositionedList();
    const ComPtr<IPart> building = Item(2);
    EXPECT_EQ(Xyz(building->Get_xDir()), (A3{1, 0, 0})) << "the rod is not tilted: x kept";
    EXPECT_EQ(Xyz(building->Get_yDir()), (A3{0, 1, 0}));
    EXPECT_EQ(Xyz(building->Get_zDir()), (A3{0, 0, 1}));
    EXPECT_EQ(Xyz(building->Get_Position()), (A3{0, 0, 950}));
    // The computed joint replaces the client's point in the same collection.
    const ComPtr<IConnectionPointCollection> joints = fSupport->Get_BuildingConnectionPoints();
    EXPECT_TRUE(SameObject(joints, points));
    ASSERT_EQ(joints->Get_ItemCount(), 1);
    EXPECT_EQ(joints->Get_Item(0)->Get_Z(), 1000);
}

TEST_F(PartJointList, ASecondChainAboveAPartStopsAtABeam)
{
    for (const auto &[orderNo, parts, joints] : {std::tuple{"660020", 4, 2}, std::tuple{"790010", 3, 1}}) {
        Positioned() = TPositionedObjects{};
        fSupport = CreateDirect<TSupport>();
        Positioned().Support = QueryInterface<IInternalSupport>(fSupport);
        Z3D_BTLE.clear();
        PlainHanger();
        // A second rod above the first one: its own building connection part.
        AddElements_Z3D_BTLE(4);
        Z3D_BTLE[3].Z3D_BTL = QLatin1String(orderNo);
        Z3D_BTLE[3].Typ = Z3D_BTLE[3].Z3D_BTL;
        Z3D_BTLE[3].Z3D_E = 100;
        Z3D_BTLE[3].Next_Idx = 1;
        Z3D_BTLE[1].Prev_Idx2 = 3;
        FillSupportFromPositionedList();
        EXPECT_EQ(fSupport->Get_PartList()->Get_ItemCount(), parts) << orderNo;
        EXPECT_EQ(fSupport->Get_BuildingConnectionPoints()->Get_ItemCount(), joints) << orderNo;
    }
}

TEST_F(PartJointList, ARodTiltedBySixDegreesOrMoreTurnsTheStructureFrame)
{
    // One client point beside the pipe, straight above the structure: the
    // start point is that point, so the rod leans towards +Y. From about 6°
    // (0.1045285 rad) the structure frame follows the rod: its x axis becomes
    // the rod's direction laid flat (+Y) and y turns to -X; below, the
    // client's frame stays. Values worked out with numpy (pipe frame along
    // the support direction, T = 150 along it, B = S - 50 z, rod from T to B).
    KFields.K_ST_E_6 = true;
    struct Case
    {
        double pointY;
        double tilt; // angle between the rod and the structure's z axis, rad
        A3 buildingX, buildingY, rodX, rodZ, building, joint; // joint unrounded
    };
    const Case cases[] = {
        {90, 0.0953591, {1, 0, 0}, {0, 1, 0}, {0.995, 0, 0}, {0, 0.095, 0.995}, {0, 89.617, 945.762},
         {0, 89.61733981764186, 995.7615809598401}},
        {110, 0.1163906, {0, 1, 0}, {-1, 0, 0}, {0, 0.993, -0.116}, {0, 0.116, 0.993}, {0, 109.303, 943.688},
         {0, 109.30349757634607, 993.68805531563}},
        {400, 0.4036109, {0, 1, 0}, {-1, 0, 0}, {0, 0.92, -0.393}, {0, 0.393, 0.92}, {0, 369.902, 874.991},
         {0, 369.9019126099822, 924.990582646161}},
    };
    // Positions and axes of parts are rounded to 3 decimals; the joint is
    // not.
    const auto near = [](const A3 &actual, const A3 &expected) {
        for (int k = 0; k < 3; ++k)
            if (std::abs(actual[k] - expected[k]) > 1e-6)
                return false;
        return true;
    };
    const auto text = [](const A3 &v) { return QStringLiteral("(%1, %2, %3)").arg(v[0]).arg(v[1]).arg(v[2]).toStdString(); };
    for (const Case &c : cases) {
        Positioned() = TPositionedObjects{};
        fSupport = CreateDirect<TSupport>();
        Positioned().Support = QueryInterface<IInternalSupport>(fSupport);
        const ComPtr<IConnectionPointCollection> points =
            QueryInterface<IConnectionPointCollection>(CreateComObject(CLASS_ConnectionPointCollection));
        points->AddWithOri(0, c.pointY, 1000, 1, 0, 0, 0, 1, 0, 0, 0, 1);
        Positioned().ConnectionPoints = points;
        Z3D_BTLE.clear();
        PlainHanger();
        FillSupportFromPositionedList();
        ASSERT_EQ(fSupport->Get_PartList()->Get_ItemCount(), 3) << c.pointY << " tilt " << c.tilt;
        const ComPtr<IPart> rod = Item(1);
        const ComPtr<IPart> building = Item(2);
        ASSERT_EQ(building->Get_PartNo(), QStringLiteral("620010"));
        EXPECT_PRED2(near, Xyz(building->Get_xDir()), c.buildingX) << c.pointY << " " << text(Xyz(building->Get_xDir()));
        EXPECT_PRED2(near, Xyz(building->Get_yDir()), c.buildingY) << c.pointY << " " << text(Xyz(building->Get_yDir()));
        EXPECT_PRED2(near, Xyz(building->Get_zDir()), (A3{0, 0, 1})) << c.pointY;
        // The rod hangs from the building part: x = y of the structure × rod.
        EXPECT_PRED2(near, Xyz(rod->Get_xDir()), c.rodX) << c.pointY << " " << text(Xyz(rod->Get_xDir()));
        EXPECT_PRED2(near, Xyz(rod->Get_yDir()), c.buildingY) << c.pointY;
        EXPECT_PRED2(near, Xyz(rod->Get_zDir()), c.rodZ) << c.pointY << " " << text(Xyz(rod->Get_zDir()));
        EXPECT_PRED2(near, Xyz(building->Get_Position()), c.building)
            << c.pointY << " " << text(Xyz(building->Get_Position()));
        const ComPtr<IConnectionPointCollection> joints = fSupport->Get_BuildingConnectionPoints();
        ASSERT_EQ(joints->Get_ItemCount(), 1);
        const auto joint = joints->Get_Item(0);
        EXPECT_PRED2(near, (A3{joint->Get_X(), joint->Get_Y(), joint->Get_Z()}), c.joint) << c.pointY;
    }
}
