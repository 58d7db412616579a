// Support generation in process: a client's description collected, the
// support record prepared for the engineer, a scripted design step standing
// in for the support input form, the support stored and returned.
#include "../calc/EndToEndSupport.h"

#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/ConnectionPointCollection_def.h"
#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "OLE_SERVER/SupportInputData_def.h"
#include "OLE_SERVER/application_def.h"
#include "OLE_SERVER/pipe_def.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/Registry.h"

#include <QTemporaryDir>

#include <cstdio>

using namespace zapra;
using namespace zapra::ole;
using namespace zapra::test;

namespace {

// Runs TApplication::GenerateSupport in process against registry files in a temporary directory,
// with a callback in place of the input form. Each test fills fInput, calls Generate() and then
// looks at the returned support, the collected message boxes, the global KFields and the
// databases. The callback works on KFields, and its return value decides whether the support is
// stored. fChosen records what the callback did: the default one leaves the configuration number
// there, the storing tests the result of CalculateAsImport, where 0 is success. Generate() resets
// it to -1, so -1 afterwards means that such a callback did not run.
class SupportGeneration : public EndToEndCalcTest
{
protected:
    void SetUp() override
    {
        EndToEndCalcTest::SetUp();
        ASSERT_TRUE(fDir.isValid());
        // Both roots are redirected before the log writer restarts, so that it starts on the
        // temporary registry files.
        registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("HKCU.ini")));
        registry::SetHiveFile(registry::TRootKey::LocalMachine, fDir.filePath(QStringLiteral("HKLM.ini")));
        RestartLogWriter();
        RegisterClassFactories();
        fApp = com::CreateDirect<TApplication>();
        // One input object serves the whole test: what a setter puts there stays for later
        // Generate() calls until it is set again.
        fInput = com::CreateDirect<TSupportInputData>();
        // By default the engineer closes the form: the configuration the
        // server chose is kept for the test.
        SetInteractiveDesign([this] {
            // K_A_NR is read while the generation waits for the design step, so it holds the
            // server's choice. The 0 returned here is not DesignCompletedResult, and
            // GenerateSupport then returns no support.
            fChosen = KFields.K_A_NR;
            return 0;
        });
    }
    void TearDown() override
    {
        // The callback captures the fixture, so it must be gone before the fixture is destroyed.
        SetInteractiveDesign({});
        fInput.reset();
        fApp.reset();
        // The positioned support is global state and would otherwise carry over into the next
        // test.
        Positioned() = TPositionedObjects{};
        registry::SetHiveFile(registry::TRootKey::LocalMachine, QString());
        // Turns away from HKCU.ini, where a test may have written log settings, before the log
        // writer restarts. The file lies in fDir and so disappears with the fixture.
        registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("empty.ini")));
        RestartLogWriter();
        EndToEndCalcTest::TearDown();
    }

    /// A pipe at (0, 0, 0) with the axis `axis`, D 168.3, 15 kN hot load,
    /// moving `movement` mm vertically.
    ComPtr<IPipe> Pipe(TVector4 axis, double movement = 0)
    {
        const ComPtr<TPipe> pipe = com::CreateDirect<TPipe>();
        pipe->Set_Diameter(168.3);
        pipe->Set_Load(15.0);
        pipe->Set_IsHotLoad(true);
        pipe->Set_Temperature(200.0);
        // The axis is written through the returned point, which works because the orientation
        // hands out its own object. The fourth component of the vector is not used.
        const ComPtr<IPoint> x = pipe->Get_Orientation()->Get_xDir();
        x->Set_X(axis.X);
        x->Set_Y(axis.Y);
        x->Set_Z(axis.Z);
        pipe->Get_Movement()->Set_Z(movement);
        return com::QueryInterface<IPipe>(pipe);
    }
    ComPtr<IConnectionPointCollection> Points(std::initializer_list<TVector4> points)
    {
        // Points are added in the order given, by X, Y and Z; the fourth component of each vector
        // is dropped.
        const ComPtr<TConnectionPointCollection> list = com::CreateDirect<TConnectionPointCollection>();
        for (const TVector4 &p : points)
            list->Add(p.X, p.Y, p.Z);
        return com::QueryInterface<IConnectionPointCollection>(list);
    }
    ComPtr<ISupport> Generate()
    {
        // Clearing both first ties fChosen and the boxes to this one call; a value left from an
        // earlier generation would hide that the design step was not reached.
        fChosen = -1;
        messages.Clear();
        // The input object travels as an object reference inside a variant, the way an automation
        // client passes it.
        return fApp->GenerateSupport(QVariant::fromValue(com::TUnknownRef(fInput.get())));
    }
    QStringList Shown() const
    {
        // Keeps the order in which the boxes were requested, so last() is the latest one.
        QStringList texts;
        for (const TMessageRequest &r : messages.Requests())
            texts << r.text;
        return texts;
    }

    QTemporaryDir fDir;
    ComPtr<TApplication> fApp;
    ComPtr<TSupportInputData> fInput;
    int fChosen = -1;
};

} // namespace

TEST_F(SupportGeneration, WithoutAConfigurationTheServerChoosesOneByPointsPipeAndMovement)
{
    const TVector4 alongX{1, 0, 0, 1};
    // No pipe, no points, no movement: a horizontal pipe is assumed.
    EXPECT_FALSE(Generate());
    EXPECT_EQ(fChosen, 144);
    // The whole list is compared, so an additional box or a different order fails as well.
    EXPECT_EQ(Shown(), QStringList({QStringLiteral("GenerateSupport : No pipe specified - Assume horizontal pipe use"),
                                    QStringLiteral("No building connection points specified - Cotes must be entered "
                                                   "manually !")}));
    // Each row changes what the choice depends on: pipe axis, movement, or the side on which the
    // point lies. The first two rows differ in movement alone and give 129 and 130.
    const struct
    {
        const char *what;
        TVector4 axis;
        double movement;
        bool pointBelow;
        int expected;
    } cases[] = {
        {"one point below a horizontal pipe, moving", alongX, 10, true, 129},
        {"one point below a horizontal pipe, at rest", alongX, 0, true, 130},
        {"one point above, moving", alongX, 10, false, 113},
        {"vertical pipe, axis down", {0, 0, -1, 1}, 0, false, 153},
        {"vertical pipe, axis up, moving", {0, 0, 1, 1}, 10, false, 135},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fInput->Set_Pipe(Pipe(c.axis, c.movement));
        // The point lies straight above or below the pipe at the origin, at Z 2000 or -800. Pipe
        // and points are both set anew, so nothing remains of the previous row.
        fInput->Set_BuildingConnectionPoints(Points({{0, 0, c.pointBelow ? -800.0 : 2000.0, 1}}));
        EXPECT_FALSE(Generate()) << "closed without completing the design";
        EXPECT_EQ(fChosen, c.expected);
    }
}

TEST_F(SupportGeneration, AGivenConfigurationIsTakenOrReplacedByTheDefault)
{
    fInput->Set_Pipe(Pipe({1, 0, 0, 1}));
    fInput->Set_BuildingConnectionPoints(Points({{0, 0, 2000, 1}}));
    // 15 arrives as 115, while 400 and -3 both end at 144, the configuration also chosen for an
    // empty description.
    for (const auto &[given, expected] : {std::pair{15, 115}, std::pair{400, 144}, std::pair{-3, 144}}) {
        SCOPED_TRACE(given);
        fInput->Set_ConfigurationNumber(given);
        EXPECT_FALSE(Generate());
        EXPECT_EQ(fChosen, expected);
    }
    // 100 has no configuration row: the reader's range error ends the design.
    fInput->Set_ConfigurationNumber(100);
    EXPECT_FALSE(Generate());
    // The exception does not reach the caller: GenerateSupport returns no support and reports it
    // in a box. The text is compared up to the fixed prefix, since the rest comes from the
    // exception.
    EXPECT_EQ(fChosen, -1) << "the form was not shown";
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_TRUE(Shown().last().startsWith(QStringLiteral("(ex99) Exception occured: "))) << Shown().last().toStdString();
}

TEST_F(SupportGeneration, AHangerMarkLongerThanTheRecordHoldsIsRefused)
{
    fInput->Set_Pipe(Pipe({1, 0, 0, 1}));
    // The mark of 33 characters fails while the record is being prepared, before the design step,
    // so fChosen stays -1.
    fInput->Set_HangerMarkNo(QString(33, QLatin1Char('M')));
    EXPECT_FALSE(Generate());
    EXPECT_EQ(fChosen, -1);
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_TRUE(Shown().last().startsWith(QStringLiteral("(ex99) Exception occured: ")));
}

TEST_F(SupportGeneration, AnUnknownProjectIsRefusedWithItsBox)
{
    fInput->Set_Pipe(Pipe({1, 0, 0, 1}));
    fInput->Set_ProjectID(987654);
    EXPECT_FALSE(Generate());
    EXPECT_EQ(fChosen, -1);
    // Looks for the box anywhere in the list, so other messages of the same call do not matter.
    EXPECT_TRUE(Shown().contains(QStringLiteral("Project with ID 987654 not found - Operation caneceled!")));
}

TEST_F(SupportGeneration, ACompletedDesignIsStoredAndReturnedWithItsParts)
{
    // The engineer designs a spring support on a clamp base (111) and
    // presses Next.
    SetInteractiveDesign([this] {
        KFields.K_A_NR = 111;
        KFields.K_ROHRRI_KZ = true;
        KFields.K_H_ZHL = 2;
        KFields.K_HM_Q_1 = 524;
        KFields.K_HM_Q_2 = 0;
        KFields.K_ST_E_6 = false;
        KFields.K_EINBAU_KZ = false;
        // The callback reports a completed design even when the calculation fails; the check that
        // fChosen is 0 after Generate() catches that case.
        fChosen = CalculateAsImport();
        return DesignCompletedResult;
    });
    fInput->Set_Pipe(Pipe({1, 0, 0, 1}));
    fInput->Set_HangerMarkNo(QStringLiteral("G-1"));
    const QString logFile = fDir.filePath(QStringLiteral("generation.log"));
    {
        // The log settings must be in the registry before RestartLogWriter below, so that the
        // writer starts with them and logs this generation to logFile.
        registry::TRegistry user;
        ASSERT_TRUE(user.OpenKey(DebugRegistryKey, true));
        user.WriteString(QStringLiteral("Log_Level"), QStringLiteral("50"));
        user.WriteString(QStringLiteral("LogFilename"), logFile);
        user.WriteString(QStringLiteral("Override_LogFile"), QStringLiteral("1"));
    }
    RestartLogWriter();
    const ComPtr<ISupport> support = Generate();
    ASSERT_EQ(fChosen, 0) << LastMessageText.toStdString();
    ASSERT_TRUE(support);
    // After the store KFields still holds the two numbers from which the support's key is
    // composed.
    EXPECT_EQ(support->Get_ZapraDrwNo(), ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR));
    EXPECT_EQ(support->Get_HangerMarkNo(), QStringLiteral("G-1"));
    EXPECT_EQ(support->Get_PartList()->Get_ItemCount(), 2);
    // The generation's log ends with the part list under its column header,
    // byte for byte as printf lays the captions out.
    char header[400];
    // The header comes to 262 characters and fits the buffer. The last caption is padded to ten,
    // so the logged line must end with three spaces to match.
    std::snprintf(header, sizeof header,
                  "%-3s %-10s %-2s %-2s %-2s %-2s %-2s %-2s %-2s      %-12s %-12s %-12s %-12s %-12s %-12s %-12s %-12s "
                  "%-12s %-12s %-12s %-12s %-10s %-10s %-10s %-10s %-10s %-10s",
                  "No", "PartNo", "I1", "I2", "I3", "I4", "I5", "I6", "I7", "xPos", "yPos", "zPos", "xDirX", "xDirY",
                  "xDirZ", "yDirX", "yDirY", "yDirZ", "zDirX", "zDirY", "zDirZ", "E_Dim", "Length", "Width", "DB Width",
                  "Preset", "ActTrvl");
    // The log file is UTF-16LE, so it is converted before it is split into lines.
    const auto decoded = runProcess(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-16LE"),
                                                              QStringLiteral("-t"), QStringLiteral("UTF-8"), logFile});
    QStringList logged = decoded.out.split(QStringLiteral("\r\n"));
    // Cuts each line after its first " : ", leaving the logged text. Where the separator is
    // absent, indexOf gives -1 and the line loses its first two characters.
    for (QString &line : logged)
        line = line.mid(line.indexOf(QStringLiteral(" : ")) + 3);
    const qsizetype at = logged.indexOf(QString::fromLatin1(header));
    ASSERT_GE(at, 0) << decoded.out.toStdString();
    // Guarantees that lines at + 1 and at + 2 exist, one for each of the two parts read below.
    ASSERT_GT(logged.size(), at + 2);
    // Then one line per part in the list's order, under the first columns.
    for (int i = 0; i < 2; ++i) {
        const ComPtr<IPart> part = support->Get_PartList()->Get_Item(i);
        const QString begins = QString::asprintf("%-3d %-10s ", part->Get_No(), qPrintable(part->Get_PartNo()));
        EXPECT_TRUE(logged[at + 1 + i].startsWith(begins)) << logged[at + 1 + i].toStdString();
    }
    const auto rows = isql(databaseFile(data::DatabaseKind::Project),
                           QStringLiteral("SET LIST ON;\nSELECT COUNT(*) AS PARTS FROM KONBTL10 WHERE KB_F_NR_AUS = %1;\n")
                               .arg(support->Get_ZapraDrwNo()));
    // In list mode isql pads between name and value; simplified() reduces that to a single space.
    EXPECT_TRUE(rows.out.simplified().contains(QStringLiteral("PARTS 2"))) << rows.out.toStdString();

    // Cancel: nothing stored.
    SetInteractiveDesign([] { return 2; });
    const std::int64_t before = KFields.K_LFD_NR;
    EXPECT_FALSE(Generate());
    const auto count = isql(databaseFile(data::DatabaseKind::Project),
                            QStringLiteral("SET LIST ON;\nSELECT COUNT(*) AS N FROM KONSTR10;\n"));
    // The one row is the support stored in the first half of the test; the cancelled generation
    // added none.
    EXPECT_TRUE(count.out.simplified().contains(QStringLiteral("N 1"))) << count.out.toStdString();
    EXPECT_GE(KFields.K_LFD_NR, before);
}

TEST_F(SupportGeneration, AStoredSupportNamedByItsKeyIsReplacedUnderThatKey)
{
    SetInteractiveDesign([this] {
        KFields.K_A_NR = 111;
        KFields.K_ROHRRI_KZ = true;
        KFields.K_H_ZHL = 2;
        KFields.K_HM_Q_1 = 524;
        KFields.K_HM_Q_2 = 0;
        KFields.K_ST_E_6 = false;
        fChosen = CalculateAsImport();
        return DesignCompletedResult;
    });
    fInput->Set_Pipe(Pipe({1, 0, 0, 1}));
    fInput->Set_HangerMarkNo(QStringLiteral("R-1"));
    const ComPtr<ISupport> first = Generate();
    ASSERT_TRUE(first);
    const std::int64_t key = first->Get_ZapraDrwNo();
    // Returns the isql output as text. Two equal outputs mean that the highest running number did
    // not move.
    const auto counter = [this] {
        const auto r = isql(databaseFile(data::DatabaseKind::Global),
                            QStringLiteral("SET LIST ON;\nSELECT MAX(F_LFD_NR) AS LFD FROM FIRDAT;\n"));
        return r.out.simplified();
    };
    // Read after the first generation, which takes a new number itself; the comparison below
    // concerns the second one alone.
    const QString before = counter();
    // The same support again, named by its key: stored under it, no new
    // running number, one row.
    fInput->Set_ZapraDrwNo(QString::number(key));
    const ComPtr<ISupport> again = Generate();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Get_ZapraDrwNo(), key);
    EXPECT_EQ(counter(), before);
    const auto rows = isql(databaseFile(data::DatabaseKind::Project),
                           QStringLiteral("SET LIST ON;\nSELECT COUNT(*) AS N FROM KONSTR10;\n"
                                          "SELECT COUNT(*) AS PARTS FROM KONBTL10 WHERE KB_F_NR_AUS = %1;\n")
                               .arg(key));
    // simplified() joins the output of both queries into one line. Two part rows, not four, show
    // that the old parts were replaced and not added to.
    EXPECT_TRUE(rows.out.simplified().contains(QStringLiteral("N 1 PARTS 2"))) << rows.out.toStdString();
}

TEST_F(SupportGeneration, MoreThanTwoPointsOrNoInputDataAreHandledWithoutADesign)
{
    fInput->Set_Pipe(Pipe({1, 0, 0, 1}));
    // Three points, one more than the server supports; the box and the missing design step are
    // both checked.
    fInput->Set_BuildingConnectionPoints(Points({{0, 150, 2000, 1}, {0, -150, 2000, 1}, {0, 0, 2000, 1}}));
    EXPECT_FALSE(Generate());
    EXPECT_EQ(fChosen, -1) << "no design";
    EXPECT_TRUE(Shown().contains(QStringLiteral("There are more than 2 building connection points specified - NOT "
                                                "SUPPORTED !")));
    // A value that is no input-data object: taken as an empty description.
    messages.Clear();
    // Called directly because Generate() would pass fInput. fChosen is still -1 from the call
    // before, so 144 shows that the design step ran this time, and the pipe set in fInput plays no
    // part.
    EXPECT_FALSE(fApp->GenerateSupport(QVariant(QStringLiteral("support, please"))));
    EXPECT_EQ(fChosen, 144);
    EXPECT_TRUE(Shown().contains(QStringLiteral("GenerateSupport : No pipe specified - Assume horizontal pipe use")));
    // Two points that cannot carry the pipe: refused before the design.
    fChosen = -1;
    // The points are 99 mm apart, less than the pipe diameter of 168.3.
    fInput->Set_BuildingConnectionPoints(Points({{0, 49.5, 2000, 1}, {0, -49.5, 2000, 1}}));
    EXPECT_FALSE(Generate());
    EXPECT_EQ(fChosen, -1);
}

TEST_F(SupportGeneration, TheLastRunningNumbersAreStoredWithTheWarningOrRefusedByTheCounter)
{
    // The drawing counter takes numbers up to 99997 (it refuses to move on
    // to 99999 or beyond): 99998 and 99999 cannot be given to a new
    // support, so that generation ends before anything is stored.
    SetInteractiveDesign([this] {
        KFields.K_A_NR = 111;
        KFields.K_ROHRRI_KZ = true;
        KFields.K_H_ZHL = 2;
        KFields.K_HM_Q_1 = 524;
        KFields.K_HM_Q_2 = 0;
        KFields.K_ST_E_6 = false;
        fChosen = CalculateAsImport();
        return DesignCompletedResult;
    });
    fInput->Set_Pipe(Pipe({1, 0, 0, 1}));
    const QString fewLeft = QStringLiteral("Only few drawing numbers left (Max. 99999 !)");
    // Compared with a whole list entry, so the box must match to the last character, including
    // both carriage returns.
    const QString refused = QStringLiteral("Drawing isn't stored, because an error occured (Table (KONSTR):\r\r"
                                           "No drawing number could be taken: The drawing counter refused the number");
    // With headings off isql prints just the value, and trimming leaves text that can be compared
    // or converted to a number.
    const auto globalValue = [this](const QString &select) {
        return isql(databaseFile(data::DatabaseKind::Global), QStringLiteral("SET HEADING OFF;\n") + select)
            .out.trimmed();
    };
    const auto supportsStored = [this](int running) {
        return isql(databaseFile(data::DatabaseKind::Project),
                    QStringLiteral("SET HEADING OFF;\nSELECT COUNT(*) FROM KONSTR10 WHERE K_LFD_NR = %1;\n").arg(running))
            .out.trimmed();
    };
    // Takes the lowest F_NR as the user whose counter is set. The key comparison below fails if
    // the generation draws its number from another row.
    const int user = globalValue(QStringLiteral("SELECT MIN(F_NR) FROM FIRDAT;")).toInt();
    const struct
    {
        int counter;
        bool stored;
    } cases[] = {{99500, true}, {99997, true}, {99998, false}, {99999, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.counter);
        // Sets the counter directly in the database. The refresh that follows is needed because
        // the FIRDAT dataset would otherwise go on with the value it read earlier.
        connection(data::DatabaseKind::Global)
            .exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = ? WHERE F_NR = ?"), {c.counter, user});
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
        fInput->Set_HangerMarkNo(QStringLiteral("N-%1").arg(c.counter));
        const ComPtr<ISupport> support = Generate();
        // Holds for the refused rows too: the number is taken when the support is stored, after
        // the design has been calculated.
        ASSERT_EQ(fChosen, 0) << "the design was completed";
        const QString counterAfter = globalValue(QStringLiteral("SELECT F_LFD_NR FROM FIRDAT WHERE F_NR = %1;").arg(user));
        if (c.stored) {
            ASSERT_TRUE(support) << Shown().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(support->Get_ZapraDrwNo(), ComposeSupportKey(user, c.counter));
            EXPECT_EQ(supportsStored(c.counter), QStringLiteral("1"));
            // A stored support moves the counter on by one, so 99997 leaves 99998 behind.
            EXPECT_EQ(counterAfter, QString::number(c.counter + 1));
            // The warning follows the store (the counter shows it too).
            ASSERT_FALSE(Shown().isEmpty());
            EXPECT_EQ(Shown().last(), fewLeft);
            EXPECT_FALSE(Shown().contains(refused));
        } else {
            EXPECT_FALSE(support);
            EXPECT_TRUE(Shown().contains(refused)) << Shown().join(QStringLiteral(" | ")).toStdString();
            // A refusal must leave neither a support row nor a changed counter.
            EXPECT_EQ(supportsStored(c.counter), QStringLiteral("0"));
            EXPECT_EQ(counterAfter, QString::number(c.counter)) << "no number taken";
        }
    }
}
