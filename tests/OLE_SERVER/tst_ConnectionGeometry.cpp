// The plan-view check of two building connection points against the pipe,
// and the part list written to the log, as a generation uses them.
#include "AutomationFixture.h"

#include "OLE_SERVER/PartCollection_def.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "OLE_SERVER/application_def.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/Registry.h"

#include <QRegularExpression>

using namespace zapra;
using namespace zapra::ole;
using zapra::test::AutomationTest;

namespace {

// Feeds CheckConnectionGeometry pairs of building connection points around a pipe at the origin
// and checks its answer, the text of its message box and the exchange of the two points. Check()
// builds a fresh record, runs the function and leaves the record, possibly reordered, in fData;
// the boxes of that call are collected in fBoxes and read through Shown(). One test sets a
// registry switch and expects a refusal without a box. The last test leaves geometry aside and
// reads back the log lines written for an empty and a filled part list.
class ConnectionGeometry : public AutomationTest
{
protected:
    /// Two points at (x, y) of a pipe at the origin running along X.
    bool Check(double x1, double y1, double x2, double y2, bool horizontal = true, TVector4 axis = {1, 0, 0, 1})
    {
        // The record is rebuilt from nothing on each call, so no field changed by an earlier check
        // carries over. The heights 2000 and 2100 and the two texts differ so that an exchange
        // shows in more than x and y.
        fData = TSupportDataRec{};
        fData.ConnectionPoints[0] = {x1, y1, 2000};
        fData.ConnectionPoints[1] = {x2, y2, 2100};
        fData.StructureDetails[0] = QStringLiteral("first");
        fData.StructureDetails[1] = QStringLiteral("second");
        fBoxes.Clear();
        return CheckConnectionGeometry(fData, horizontal, axis);
    }
    QString Shown() const { return fBoxes.Requests().empty() ? QString() : fBoxes.Requests().back().text; }

    TSupportDataRec fData;
    // Declared before fScope, which takes its address: members are destroyed in reverse order, so
    // the scope ends while the presenter still exists.
    TScriptedMessagePresenter fBoxes;
    TScopedMessagePresenter fScope{&fBoxes};
};

} // namespace

TEST_F(ConnectionGeometry, PointsEitherSideOfThePipeAreAcceptedWithThePositiveSideFirst)
{
    // The first point has y = -150 and z = 2000, the second y = 150 and z = 2100. For a pipe along
    // +X the positive y side counts as first, so entry 0 ends up with 150, 2100 and the second
    // text.
    EXPECT_TRUE(Check(0, -150, 0, 150));
    EXPECT_TRUE(fBoxes.Requests().empty());
    EXPECT_EQ(fData.ConnectionPoints[0].y, 150) << "exchanged";
    EXPECT_EQ(fData.ConnectionPoints[0].z, 2100) << "with all three coordinates";
    EXPECT_EQ(fData.StructureDetails[0], QStringLiteral("second"));
    EXPECT_TRUE(Check(0, 150, 0, -150));
    EXPECT_EQ(fData.ConnectionPoints[0].y, 150) << "already first";
    EXPECT_EQ(ConnectionOffset, 0);
}

TEST_F(ConnectionGeometry, AnOffsetPipeIsShownOrRefusedAndImpossiblePointsAreNamed)
{
    // The offset is the difference of the two distances from the pipe, not half of it: 190 - 110 =
    // 80 is shown but accepted, 154.5 - 145.5 = 9 passes without a box, 210 - 90 = 120 is refused.
    // The identical points are 99 mm apart. A point at y = 0.5 or -0.5 would also give an offset
    // of 149.5, so the expected text shows that the message about a point above the pipe takes
    // precedence.
    const struct
    {
        double x1, y1, x2, y2;
        bool accepted;
        const char *message; ///< empty: no box
    } cases[] = {
        {0, 190, 0, -110, true,
         "ZAPRA: The pipe is not exactly centered due to the building connection points (Offset = 80.000 mm)!"},
        {0, 154.5, 0, -145.5, true, ""}, // 9 mm: inside the zero band
        {0, 49.5, 0, -49.5, false,
         "ZAPRA: The 2 building connection points seems to be  identical (Impossible geometry) !"},
        {150, 150, 0, -150, false,
         "ZAPRA: First building connection point is not in line with the pipe center point (Impossible geometry) !"},
        {0, 150, -101, -150, false,
         "ZAPRA: Second building connection point is not in line with the pipe center point (Impossible geometry) !"},
        {200, 150, 200, -150, false,
         "ZAPRA: Both building connection points are not in line with the pipe center point (Impossible geometry) !"},
        {0, 150, 0, 300, false,
         "ZAPRA: Both building connection points are on one side of the pipe (Impossible geometry) !"},
        {0, 0.5, 0, -150, false,
         "ZAPRA: First building connection point direct above the pipe (Impossible geometry)!"},
        {0, 150, 0, -0.5, false,
         "ZAPRA: Second building connection point direct above the pipe (Impossible geometry)!"},
        {0, 210, 0, -90, false,
         "ZAPRA: The pipe is not centered due to the building connection points (Offset = 120.000mm - Impossible "
         "geometry) !"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Check(c.x1, c.y1, c.x2, c.y2), c.accepted);
        EXPECT_EQ(Shown(), QLatin1String(c.message));
    }
}

TEST_F(ConnectionGeometry, APipeAlongYMeasuresAcrossItsOwnAxis)
{
    // Along Y the left side is -x: (-150, 0) lies left of the axis.
    EXPECT_TRUE(Check(150, 0, -150, 0, true, {0, 1, 0, 1}));
    // The first point passed in lies at x = 150, right of the axis, so the two were exchanged.
    EXPECT_EQ(fData.ConnectionPoints[0].x, -150);
}

TEST_F(ConnectionGeometry, ForAVerticalPipeTheFirstPointIsAlwaysOnTheLeft)
{
    // The frame runs across the line from the first point to the pipe, for
    // an axis pointing up or down alike: no exchange either way round.
    for (const TVector4 axis : {TVector4{0, 0, 1, 1}, TVector4{0, 0, -1, 1}}) {
        EXPECT_TRUE(Check(0, 150, 0, -150, false, axis));
        EXPECT_EQ(fData.ConnectionPoints[0].y, 150);
        EXPECT_TRUE(Check(0, -150, 0, 150, false, axis));
        EXPECT_EQ(fData.ConnectionPoints[0].y, -150);
        EXPECT_TRUE(fBoxes.Requests().empty());
    }
}

TEST_F(ConnectionGeometry, TheSwitchSuppressesTheBoxesButNotTheAnswer)
{
    registry::SetHiveFile(registry::TRootKey::LocalMachine, TempPath(QStringLiteral("HKLM.ini")));
    {
        registry::TRegistry machine(registry::TRootKey::LocalMachine);
        ASSERT_TRUE(machine.OpenKey(AutomationMachineKey, true));
        machine.WriteBool(QStringLiteral("ForceSkipAllInterOpMsgs"), true);
    }
    // The same points as the identical case of the table, 99 mm apart: the answer stays false
    // although no box is requested.
    EXPECT_FALSE(Check(0, 49.5, 0, -49.5));
    EXPECT_TRUE(fBoxes.Requests().empty());
    registry::SetHiveFile(registry::TRootKey::LocalMachine, QString());
}

TEST_F(ConnectionGeometry, ThePartListGoesToTheLogUnderItsHeader)
{
    SetLogSettings(QStringLiteral("100"), TempPath(QStringLiteral("parts.log")), QStringLiteral("1"));
    RestartLogWriter();
    const ComPtr<TPartCollection> parts = com::CreateDirect<TPartCollection>();
    // The list has no parts yet. The header is counted once below because neither this call nor
    // the one with the empty support list writes it.
    LogPartList(parts);
    T_BTLE_rec rec;
    rec.Z3D_BTL = QStringLiteral("431202");
    rec.Typ = QStringLiteral("431202");
    rec.No = 4;
    rec.Z3D_KIPP = 1;
    rec.Z3D_E = 150;
    parts->addPart2PartList(rec, 10, 20, 30, 1, 0, 0, 0, 1, 0, 0, 0, 1, 150, 150, 600, 300, 25, 10);
    LogSupportPartList({});
    LogPartList(parts);
    const QStringList lines = Messages(DecodedLines(TempPath(QStringLiteral("parts.log"))));
    // indexOf with a regular expression matches whole strings, hence the trailing .*; it returns
    // -1 when nothing matches, which the next line turns into a fatal failure before the value
    // serves as an index.
    const qsizetype at = lines.indexOf(QRegularExpression(QStringLiteral("^No .*")));
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.at(at),
              QStringLiteral("No  PartNo     I1 I2 I3 I4 I5 I6 I7      xPos         yPos         zPos         xDirX        "
                             "xDirY        xDirZ        yDirX        yDirY        yDirZ        zDirX        zDirY        "
                             "zDirZ        E_Dim      Length     Width      DB Width   Preset     ActTrvl   "));
    EXPECT_EQ(lines.count(lines.at(at)), 1) << "an empty list writes nothing";
    ASSERT_GT(lines.size(), at + 1);
    EXPECT_TRUE(lines.at(at + 1).startsWith(QStringLiteral("4   431202     1  0  0 ")))
        << lines.at(at + 1).toStdString();
    EXPECT_TRUE(lines.at(at + 1).contains(QStringLiteral("10.000       20.000       30.000"))) << lines.at(at + 1).toStdString();
}
