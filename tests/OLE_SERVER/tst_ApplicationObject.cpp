// The application object in process over fresh databases holding demo
// supports the calculation made and the store kept: selection by project,
// hanger mark and key, the last error, the drawing list, deleting, and the
// switch that suppresses the automation's boxes.
#include "../calc/EndToEndSupport.h"

#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "OLE_SERVER/application_def.h"
#include "common/CblTools.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "common/FileVersionInfo.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/Registry.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zapra;
using namespace zapra::ole;
using namespace zapra::test;

namespace {

// Runs the application object inside the test process, on top of the calculation fixture's
// databases. Store calculates and saves a real support, LastError reads the object's error pair,
// and Rows counts table rows through isql, apart from the program's own connection. Both registry
// hives lie in the temporary folder, so log settings and the machine-wide switch are the test's
// own.
class ApplicationObject : public EndToEndCalcTest
{
protected:
    void SetUp() override
    {
        EndToEndCalcTest::SetUp();
        ASSERT_TRUE(fDir.isValid());
        // Both hives are redirected before the log writer restarts, so that it never starts on the
        // settings of the machine running the tests.
        registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("HKCU.ini")));
        registry::SetHiveFile(registry::TRootKey::LocalMachine, fDir.filePath(QStringLiteral("HKLM.ini")));
        RestartLogWriter();
        RegisterClassFactories();
        // Held as the class itself and made without asking a factory, so the tests can call its
        // methods directly.
        fApp = com::CreateDirect<TApplication>();
    }
    void TearDown() override
    {
        // The application and the positioned objects are let go before the base fixture takes its
        // surroundings down.
        fApp.reset();
        Positioned() = TPositionedObjects{};
        registry::SetHiveFile(registry::TRootKey::LocalMachine, QString());
        // No file of this name is made here, so the writer restarted next finds no log settings
        // and keeps no file in the folder that is about to be removed.
        registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("empty.ini")));
        RestartLogWriter();
        EndToEndCalcTest::TearDown();
    }

    /// A demo spring support on its clamp base (111) stored under `mark`;
    /// its key.
    std::int64_t Store(const QString &mark)
    {
        // Each call saves a new drawing, so storing the same mark twice gives two supports with
        // different keys. The key is taken from KFields after the save, and the next call
        // overwrites it there, so the caller has to keep the returned value.
        Design(111, 15.0, 0.0, 168.3, 524.0);
        MoveStr2Chars(KFields.K_POS_NR, mark);
        EXPECT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
        QString error;
        EXPECT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
        return KFields.K_F_NR_AUS;
    }

    std::pair<int, QString> LastError()
    {
        // The start value -1 makes it visible when the call leaves the number unset.
        std::int32_t number = -1;
        QString text;
        fApp->GetLastError(number, text);
        return {number, text};
    }

    int Rows(const QString &table, const QString &keyColumn, std::int64_t key)
    {
        // isql works on a connection of its own, so it counts committed rows only.
        const auto r = isql(databaseFile(data::DatabaseKind::Project),
                            QStringLiteral("SET LIST ON;\nSELECT COUNT(*) AS N FROM %1 WHERE %2 = %3;\n")
                                .arg(table, keyColumn)
                                .arg(key));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // List mode prints the column name and the value: "N 1" splits into "N" and "1" and gives
        // 1. Output without a second word gives -1, which no count can equal.
        const QStringList words = r.out.simplified().split(QLatin1Char(' '));
        return words.size() >= 2 ? words.at(1).toInt() : -1;
    }

    QTemporaryDir fDir;
    ComPtr<TApplication> fApp;
};

} // namespace

// Two supports share the mark P-7, so the mark alone is ambiguous while mark and key together, or
// the key alone, are not. The refusals carry 1 for no criterion, 2 for nothing found and 3 for
// more than one found.
TEST_F(ApplicationObject, SupportsAreSelectedByMarkAndKeyAndTheLastErrorStays)
{
    const std::int64_t first = Store(QStringLiteral("P-7"));
    const std::int64_t second = Store(QStringLiteral("P-7"));
    const std::int64_t quoted = Store(QStringLiteral("Q'1%"));

    EXPECT_FALSE(fApp->GetSupportDetails(0, QString(), 0));
    EXPECT_EQ(LastError(), std::make_pair(1, QStringLiteral("Hanger mark and ZAPRA drawing number not specified!")));
    EXPECT_FALSE(fApp->GetSupportDetails(0, QStringLiteral("P-7"), 0));
    EXPECT_EQ(LastError(),
              std::make_pair(3, QStringLiteral("Drawing can't be uniquely identified (more than one drawing found)!")));

    // The program-wide support stays what it was.
    KFields = TKFields();
    MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("WINDOW"));
    // The global fields now hold a different mark; reading a support must fill the returned object
    // without touching them. The key decides between the two drawings marked P-7.
    const ComPtr<ISupport> chosen = fApp->GetSupportDetails(0, QStringLiteral("P-7"), std::uint64_t(second));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Get_ZapraDrwNo(), second);
    EXPECT_EQ(chosen->Get_HangerMarkNo(), QStringLiteral("P-7"));
    EXPECT_EQ(chosen->Get_PartList()->Get_ItemCount(), 2) << "spring support and clamp base";
    EXPECT_EQ(QString::fromUtf16(KFields.K_POS_NR.data(), 6), QStringLiteral("WINDOW"));
    EXPECT_EQ(LastError().first, 3) << "a success leaves the last error";

    EXPECT_FALSE(fApp->GetSupportDetails(0, QStringLiteral("nope"), 0));
    EXPECT_EQ(LastError(), std::make_pair(2, QStringLiteral("Drawing can't be found!")));
    // The quote would end an SQL text literal and the percent sign is a wildcard in LIKE, so this
    // finds its support only when the mark is compared as plain data.
    const ComPtr<ISupport> literal = fApp->GetSupportDetails(0, QStringLiteral("Q'1%"), 0);
    ASSERT_TRUE(literal) << "quotes and % match only themselves";
    EXPECT_EQ(literal->Get_ZapraDrwNo(), quoted);
    // Read right after another: its own values.
    const ComPtr<ISupport> again = fApp->GetSupportDetails(0, QString(), std::uint64_t(first));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Get_ZapraDrwNo(), first);
    // A project that does not exist, a key beyond any.
    EXPECT_FALSE(fApp->GetSupportDetails(987654, QStringLiteral("P-7"), 0));
    EXPECT_EQ(LastError().first, 2);
    // With all 64 bits set the key is 18446744073709551615, beyond the signed range in which
    // stored keys are kept. It has to end as "not found", not as an overflow or a match.
    EXPECT_FALSE(fApp->GetSupportDetails(0, QString(), ~std::uint64_t(0)));
    EXPECT_EQ(LastError().first, 2);
    EXPECT_FALSE(DM_ZAPRA_PRJDB->KONSTR.isFiltered()) << "the table's filter restored";
}

// Reads the same support with and without a transaction opened by the caller, and checks that the
// connection's transaction state is the same afterwards.
TEST_F(ApplicationObject, ASupportIsReadInOneTransactionOfItsOwnOrInTheCallers)
{
    const std::int64_t key = Store(QStringLiteral("T-1"));
    db::Connection &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    // The first pass proves something only if Store left no transaction open.
    ASSERT_FALSE(project.inTransaction());
    for (const bool callersTransaction : {false, true}) {
        SCOPED_TRACE(callersTransaction ? "inside the caller's transaction" : "no transaction open");
        if (callersTransaction)
            project.beginTransaction();
        // Twice: statements kept for the reading transaction must not outlive it.
        for (int round = 0; round < 2; ++round) {
            const ComPtr<ISupport> support = fApp->GetSupportDetails(0, QString(), std::uint64_t(key));
            ASSERT_TRUE(support);
            EXPECT_EQ(support->Get_ZapraDrwNo(), key);
            EXPECT_EQ(support->Get_HangerMarkNo(), QStringLiteral("T-1"));
            EXPECT_EQ(support->Get_PartList()->Get_ItemCount(), 2);
            // Without a caller's transaction, the one opened for reading must have ended; with
            // one, it must still be open, neither committed nor rolled back by the read.
            EXPECT_EQ(project.inTransaction(), callersTransaction);
        }
        if (callersTransaction)
            project.rollback();
    }
    // A failed read ends its transaction too.
    EXPECT_FALSE(fApp->GetSupportDetails(0, QStringLiteral("none"), 0));
    EXPECT_FALSE(project.inTransaction());
}

TEST_F(ApplicationObject, TheDrawingListGoesByKeyAndDeletingTakesExactlyOneSupport)
{
    // The trailing blank is deliberate: the list is expected to give the mark back as "P-7".
    const std::int64_t first = Store(QStringLiteral("P-7 "));
    const std::int64_t second = Store(QStringLiteral("Q'1%"));

    ComPtr<IDrawingList> list;
    fApp->getDrawingList(0, list);
    ASSERT_TRUE(list);
    // Stops the test here if the count is wrong, because items 0 and 1 are read next. They are
    // expected in ascending key order, the order of storing.
    ASSERT_EQ(list->Get_Count(), 2);
    EXPECT_EQ(list->Get_Items(0)->Get_ZapraDrwNoInt(), std::uint64_t(first));
    EXPECT_EQ(list->Get_Items(1)->Get_ZapraDrwNoInt(), std::uint64_t(second));
    EXPECT_EQ(list->Get_Items(0)->Get_ZapraDrwNoStr(), DrawingNumberFromKey(first));
    EXPECT_EQ(list->Get_Items(0)->Get_HangerMark(), QStringLiteral("P-7")) << "marks without the column's padding";
    EXPECT_EQ(list->Get_Items(1)->Get_HangerMark(), QStringLiteral("Q'1%"));
    // The list from the first call is handed in again: an unknown project must leave an empty list
    // in it, not the two old entries and not null.
    fApp->getDrawingList(987654, list);
    EXPECT_EQ(list->Get_Count(), 0);

    EXPECT_FALSE(fApp->GetSupportDetails(0, QStringLiteral("nope"), 0));
    // Pasted into an SQL condition, this mark would make it true for each row. Taken as data it
    // matches no drawing, so the answer is 2 and both supports remain, as the two counts show.
    EXPECT_EQ(fApp->DeleteSupport(0, QStringLiteral("x' or '1'='1"), 0), 2);
    EXPECT_EQ(Rows(QStringLiteral("KONSTR10"), QStringLiteral("K_F_NR_AUS"), first), 1);
    EXPECT_EQ(Rows(QStringLiteral("KONSTR10"), QStringLiteral("K_F_NR_AUS"), second), 1);
    // With neither mark nor key nothing is deleted; the answer is the same 1 that
    // GetSupportDetails leaves as its error.
    EXPECT_EQ(fApp->DeleteSupport(0, QString(), 0), 1);

    const std::pair<int, QString> before = {2, QStringLiteral("Drawing can't be found!")};
    // Sets the last error to a known value right before the successful delete, so the comparison
    // after it shows whether the delete wrote to it.
    fApp->GetSupportDetails(0, QStringLiteral("nope"), 0);
    EXPECT_EQ(fApp->DeleteSupport(0, QString(), std::uint64_t(first)), 0);
    EXPECT_EQ(LastError(), before) << "a delete leaves the last error";
    // The support's row and its part rows must go together. The second support must keep both,
    // which shows that the delete was limited to one key.
    EXPECT_EQ(Rows(QStringLiteral("KONSTR10"), QStringLiteral("K_F_NR_AUS"), first), 0);
    EXPECT_EQ(Rows(QStringLiteral("KONBTL10"), QStringLiteral("KB_F_NR_AUS"), first), 0);
    EXPECT_EQ(Rows(QStringLiteral("KONSTR10"), QStringLiteral("K_F_NR_AUS"), second), 1);
    EXPECT_GT(Rows(QStringLiteral("KONBTL10"), QStringLiteral("KB_F_NR_AUS"), second), 0);
    fApp->getDrawingList(0, list);
    EXPECT_EQ(list->Get_Count(), 1);
}

TEST_F(ApplicationObject, VersionAndAGenerationWithoutTheInputForm)
{
    EXPECT_EQ(fApp->Get_Version(), ProgramFileVersion());
    // No design step installed: the generation says why and returns nothing.
    EXPECT_FALSE(fApp->GenerateSupport(QVariant()));
    // Asserted, not just expected, because back() on an empty list is undefined.
    ASSERT_FALSE(messages.Requests().empty());
    EXPECT_EQ(messages.Requests().back().text,
              QStringLiteral("(ex99) Exception occured: The support input form is not available in this program"));
    // The factory serves the coclass, so the server's window keeps one.
    EXPECT_TRUE(com::TComServer::Instance().FindFactory(QStringLiteral("Application")));
}

// Goes through three states of the switch: key missing, value true, and a value that is no
// Boolean. The first and last let the boxes show; only a readable true holds them back.
TEST_F(ApplicationObject, TheMachineWideSwitchSuppressesTheAutomationsBoxes)
{
    // No key: the boxes show.
    EXPECT_FALSE(SkipInteropMessages());
    messages.Answer(1);
    InteropWarningMsg(QStringLiteral("shown"));
    ASSERT_FALSE(messages.Requests().empty());
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("shown"));

    registry::TRegistry machine(registry::TRootKey::LocalMachine);
    // The key is created in the test's own HKLM.ini, which SetUp put in place of the machine's
    // hive.
    ASSERT_TRUE(machine.OpenKey(AutomationMachineKey, true));
    machine.WriteBool(QStringLiteral("ForceSkipAllInterOpMsgs"), true);
    // Remembers the number of boxes so far. While suppressed, the three calls must answer 1 at
    // once and add none to it.
    const std::size_t shown = messages.Requests().size();
    EXPECT_TRUE(SkipInteropMessages());
    EXPECT_EQ(InteropErrorMsg(QStringLiteral("hidden")), 1);
    EXPECT_EQ(InteropInfoMsg(QStringLiteral("hidden")), 1);
    EXPECT_EQ(InteropWarningMsg(QStringLiteral("hidden")), 1);
    EXPECT_EQ(messages.Requests().size(), shown);

    // Key present, value no Boolean: False, the error and three empty lines
    // in the log.
    const QString logFile = fDir.filePath(QStringLiteral("interop.log"));
    {
        // The block closes the user key before the writer is restarted, so the settings are
        // complete when it starts.
        registry::TRegistry user;
        ASSERT_TRUE(user.OpenKey(DebugRegistryKey, true));
        user.WriteString(QStringLiteral("Log_Level"), QStringLiteral("100"));
        user.WriteString(QStringLiteral("LogFilename"), logFile);
        user.WriteString(QStringLiteral("Override_LogFile"), QStringLiteral("1"));
    }
    // Restarted after the settings are written and before the unreadable value is met, so that the
    // error lands in this file.
    RestartLogWriter();
    machine.WriteString(QStringLiteral("ForceSkipAllInterOpMsgs"), QStringLiteral("perhaps"));
    EXPECT_FALSE(SkipInteropMessages());
    InteropInfoMsg(QStringLiteral("shown again"));
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("shown again"));
    const ProcessResult decoded = runProcess(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-16LE"),
                                                                       QStringLiteral("-t"), QStringLiteral("UTF-8"), logFile});
    // Decoded here with iconv because this class does not derive from AutomationTest, which has
    // the same reader. Cutting the time stamp turns an entry without a message into an empty
    // string, as the last comparison needs.
    QStringList lines = decoded.out.split(QStringLiteral("\r\n"));
    for (QString &line : lines)
        line = line.mid(line.indexOf(QStringLiteral(" : ")) + 3);
    // The list search matches a regular expression against the whole line, hence the ".*" on both
    // sides of the name.
    const qsizetype at = lines.indexOf(QRegularExpression(QStringLiteral(".*ForceSkipAllInterOpMsgs.*")));
    ASSERT_GE(at, 0) << decoded.out.toStdString();
    // Makes sure three lines follow the error: found at index 4, it needs at least 8 lines,
    // indexes 0 to 7.
    ASSERT_GT(lines.size(), at + 3);
    EXPECT_EQ(lines.mid(at + 1, 3), QStringList({QString(), QString(), QString()}));
}

// Sets a filter as a window would, takes the connection away, and checks that reading, listing and
// deleting each throw and still leave that filter on the table.
TEST_F(ApplicationObject, AFailingDatabaseFailsTheCallAndLeavesTheTablesFilterAsItWas)
{
    Store(QStringLiteral("F-1"));
    zapra::db::Dataset &table = DM_ZAPRA_PRJDB->KONSTR;
    const zapra::db::Filter windowFilter = zapra::db::Filter::equals(QStringLiteral("K_POS_NR"), QStringLiteral("X"));
    // The filter names a mark other than the stored F-1, so one left behind by a call could not
    // pass for it.
    table.setFilter(windowFilter);
    table.setFiltered(true);
    // The rows must be read again, and the connection is gone.
    table.invalidateRows();
    // Closed only after the rows were declared stale; rows still held in memory could otherwise
    // let a call succeed without the database.
    DM_ZAPRA_PRJDB->ZAPRA_PRJDB.close();
    EXPECT_THROW(fApp->GetSupportDetails(0, QStringLiteral("F-1"), 0), std::exception);
    EXPECT_TRUE(table.isFiltered());
    // The filters are compared by their description, since it shows the condition itself; the flag
    // above tells only that some filter is active.
    EXPECT_EQ(table.filter().describe(), windowFilter.describe());
    ComPtr<IDrawingList> list;
    EXPECT_THROW(fApp->getDrawingList(0, list), std::exception);
    EXPECT_EQ(table.filter().describe(), windowFilter.describe());
    EXPECT_THROW(fApp->DeleteSupport(0, QStringLiteral("F-1"), 0), std::exception);
    EXPECT_TRUE(table.isFiltered());
}

