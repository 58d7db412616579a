// The import protocol over fresh databases: rows written on the program's
// project connection (cut to the column, never dropped; another connection
// sees none), the viewer's filters and close question, and its workbook of
// the import grid and the protocol.

#include "../platform/excel/PythonCheck.h"
#include "ImportFixture.h"
#include "common/LanguageModules.h"
#include "common/LocalClock.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/KFields.h"
#include "import/excel/Export2ExcelUtils.h"
#include "import/gui/MIV20.h"
#include "import/gui/MIV20I.h"
#include "platform/excel/Workbook.h"
#include "support/DataModulesFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTableWidget>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using zapra::data::DatabaseKind;

namespace {

// Fixture for the protocol tests: it starts each test with default import options and no import
// dialogs, and keeps the dialog object that was installed so that it can be handed back. Tests put
// rows in with write(), build a viewer over them and read the grid with column(). The project
// connection and the recorded message boxes come from the base fixture.
class ImportProtocol : public zapra::test::DataModulesFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first and its tear-down last, so the import state is changed and
        // restored within the base fixture's lifetime.
        DataModulesFixture::SetUp();
        ResetImportOptions();
        // The dialog pointer outlives a single test, so the earlier one is kept and TearDown puts
        // it back. With nullptr installed, an import started by a test meets no dialog object of
        // an earlier one.
        previousDialogs = SetImportDialogs(nullptr);
    }
    void TearDown() override
    {
        SetImportDialogs(previousDialogs);
        DataModulesFixture::TearDown();
    }

    /// Rows of the protocol: (running number, user number, hanger mark,
    /// code, text).
    void write(std::initializer_list<std::tuple<int, int, const char *, int, QString>> rows)
    {
        // A failing ASSERT_TRUE leaves only this helper: the remaining rows are not written, but
        // the calling test goes on and then fails on its row counts. Every row gets the same time,
        // 15 December 2026 08:30, which the date column is checked against.
        for (const auto &[lfd, user, mark, code, text] : rows)
            ASSERT_TRUE(WriteProtocolRow(lfd, user, QDateTime(QDate(2026, 12, 15), QTime(8, 30)), QLatin1String(mark),
                                         code, text));
    }

    // Takes the logical column index, so a column moved to another place on the screen is still
    // found under its old number. Each cell of the column must hold an item, since the pointer is
    // used without a test.
    QStringList column(const TFMIV20I &viewer, int col) const
    {
        QStringList cells;
        for (int r = 0; r < viewer.DBGrid1->rowCount(); ++r)
            cells << viewer.DBGrid1->item(r, col)->text();
        return cells;
    }

    IImportDialogs *previousDialogs = nullptr;
};

} // namespace

TEST_F(ImportProtocol, RowsAreCutToTheColumnAndLiveWithTheConnection)
{
    // The text has 85 characters. The column keeps 80 of them, so the stored row ends in "is miss"
    // and loses "ing!!".
    const QString long89 = QStringLiteral("Error: Option: 'Hanger supports without pipe clamps' is set and the pipe is missing!!");
    write({{1, 100, "H-1", 8900, long89}, {2, 100, "H-2", 0, QString()}});
    TFMIV20I viewer;
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("ZAPRA - Import protocol"));
    ASSERT_EQ(viewer.DBGrid1->rowCount(), 2);
    EXPECT_EQ(column(viewer, 5).first(), long89.left(80));
    // A row without an error shows the code 0 as text; the cell does not stay blank.
    EXPECT_EQ(column(viewer, 4), (QStringList{QStringLiteral("8900"), QStringLiteral("0")}));
    EXPECT_EQ(column(viewer, 2).first(), QStringLiteral("15.12.2026 08:30:00"));
    QStringList captions;
    // Only the first six captions are compared here; the seventh column, "Stored as", is checked
    // together with the filters.
    for (int c = 0; c < 6; ++c)
        captions << viewer.DBGrid1->horizontalHeaderItem(c)->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Lfd.-Nr"), QStringLiteral("Prog.-Id."), QStringLiteral("Datum"),
                                     QStringLiteral("Hanger mark"), QStringLiteral("Code"), QStringLiteral("Beschreibung")}));
    // Another connection (isql-fb on the file) sees none of them.
    const auto other = zapra::test::isql(databaseFile(DatabaseKind::Project),
                                         QStringLiteral("SELECT 'rows=' || COUNT(*) FROM MIV20_ERR;"));
    // The exit code is checked first, so that a failed isql run is reported with its error text
    // and not as a missing count.
    ASSERT_EQ(other.exitCode, 0) << other.err.toStdString();
    EXPECT_TRUE(other.out.contains(QStringLiteral("rows=0"))) << other.out.toStdString();
}

// A run's protocol rows carry the local time as the C library's time zone
// gives it, also across the zone's changes of offset, in whichever order the
// instants come; the row stores that local date and time.
TEST_F(ImportProtocol, TheProtocolsTimeIsTheLocalTimeAcrossTheZonesChanges)
{
    // An unset variable and an empty one both read as an empty array, so whether TZ existed is
    // kept separately and decides below between putting it back and removing it.
    const QByteArray previousZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // A fixed zone with summer time makes the expected offsets independent of the machine the test
    // runs on.
    qputenv("TZ", "Europe/Berlin");
    const qint64 minute = 60000;
    // 2026-03-29 01:00 UTC: 02:00 CET becomes 03:00 CEST; 2026-10-25
    // 01:00 UTC: 03:00 CEST becomes 02:00 CET.
    const qint64 spring = QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
    const qint64 autumn = QDateTime(QDate(2026, 10, 25), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
    // The instants jump back on purpose: after spring + 30 minutes comes spring - 1 again, so an
    // offset remembered from the previous call would give a wrong hour. In autumn the local clock
    // itself runs back, from 02:59:59.999 to 02:00:00.000. The last instant is 04:17:05.250 local
    // time on an ordinary winter day and carries milliseconds.
    const qint64 instants[] = {spring - minute, spring - 1,          spring,          spring + 1,
                               spring + 30 * minute, spring - 1, autumn - 1, autumn, autumn + 59999,
                               autumn - minute + 1, QDateTime(QDate(2026, 12, 18), QTime(3, 17, 5, 250), Qt::UTC).toMSecsSinceEpoch()};
    EXPECT_EQ(LocalTimeOf(spring - 1).offsetFromUtc(), 3600);
    // The instant of the change already belongs to the new offset: one millisecond earlier is
    // 01:59:59.999 at one hour, this one is 03:00 at two.
    EXPECT_EQ(LocalTimeOf(spring).offsetFromUtc(), 7200);
    QStringList expected;
    int lfd = 0;
    for (const qint64 instant : instants) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(instant, Qt::LocalTime);
        const QDateTime protocol = LocalTimeOf(instant);
        // Date and time are compared separately, because comparing two QDateTime values compares
        // the instants and would accept a wrong local hour.
        EXPECT_EQ(protocol.date(), local.date()) << instant;
        EXPECT_EQ(protocol.time(), local.time()) << instant;
        // The local time must also lead back to its instant. In the autumn hour that occurs twice,
        // only the offset carried along can tell the two apart.
        EXPECT_EQ(protocol.toMSecsSinceEpoch(), instant);
        ASSERT_TRUE(WriteProtocolRow(++lfd, 100, protocol, QStringLiteral("H-1"), 0, QString()));
        expected << local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    if (hadZone)
        qputenv("TZ", previousZone);
    else
        qunsetenv("TZ");
    // Ordered by the running number, the rows come back in the order of the instants. Ordering by
    // the stored time would not do, as the local times run backwards in autumn.
    QSqlQuery stored = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("SELECT PROT_DATUM FROM MIV20_ERR ORDER BY PROT_LFD_NR"));
    QStringList read;
    while (stored.next())
        read << stored.value(0).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Joined into one text each, so that a failure prints both complete lists.
    EXPECT_EQ(read.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// A row the import stored carries its drawing number, one it did not store
// 0: the protocol says which drawing each row became, and its filters tell
// rows stored with a note (an error of the calculation included: such a
// support is stored without parts) from rows not stored.
TEST_F(ImportProtocol, TheFiltersTellRowsStoredWithANoteFromRowsNotStored)
{
    // Code 9999 stands both on a stored row (H-2) and on one not stored (the second H-5), so the
    // code alone cannot separate the groups. The running number does: H-3 counts as a warning
    // despite its error code because its number is 3, while both H-5 rows have 0.
    write({{1, 100, "H-1", 0, QString()},
           {2, 100, "H-2", 9999, QStringLiteral("Attention : Default height used !")},
           {3, 100, "H-3", 8080, QStringLiteral("Input load required !")},
           {4, 100, "H-4", 0, QString()},
           {0, 0, "H-5", 8900, QStringLiteral("Error: Support configuration 150 does not exist, the row is not stored!")},
           {0, 0, "H-5", 9999, QStringLiteral("Attention : Default width used !")}});
    TFMIV20I viewer;
    // Pairs each filter button with the statement it must put into the query and the marks that
    // must remain, listed in sorted order.
    const struct
    {
        QToolButton *button;
        const char *sql;
        QStringList marks;
    } cases[] = {
        {viewer.BitBtn1, MIV20Filter::Errors, {QStringLiteral("H-5"), QStringLiteral("H-5")}},
        {viewer.BitBtn2, MIV20Filter::Warnings, {QStringLiteral("H-2"), QStringLiteral("H-3")}},
        {viewer.BitBtn3, MIV20Filter::Correct, {QStringLiteral("H-1"), QStringLiteral("H-4")}},
        {viewer.BitBtn4, MIV20Filter::ErrorsAndWarnings,
         {QStringLiteral("H-2"), QStringLiteral("H-3"), QStringLiteral("H-5"), QStringLiteral("H-5")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(viewer.Query1Sql(), QLatin1String(c.sql));
        // Sorted before comparing, so this check depends on which rows pass the filter and not on
        // their order.
        QStringList marks = column(viewer, 3);
        marks.sort();
        EXPECT_EQ(marks, c.marks);
    }
    // Showing all must undo the last filter clicked and bring back the six rows written above.
    QTest::mouseClick(viewer.BshowAll, Qt::LeftButton);
    EXPECT_EQ(viewer.DBGrid1->rowCount(), 6);
    // The first column shown: the drawing each row became, or "not stored".
    EXPECT_EQ(viewer.DBGrid1->horizontalHeader()->logicalIndex(0), 6);
    // The column is shown first but keeps its logical index 6, so columns 0 to 5 keep their
    // numbers for column() and for the other tests.
    EXPECT_EQ(viewer.DBGrid1->horizontalHeaderItem(6)->text(), QStringLiteral("Stored as"));
    // The unfiltered grid keeps the order of writing: the two rows with running number 0 come
    // last, where sorting by that number would have put them first.
    EXPECT_EQ(column(viewer, 6),
              (QStringList{FormatDrawingNumber(100, 1), FormatDrawingNumber(100, 2), FormatDrawingNumber(100, 3),
                           FormatDrawingNumber(100, 4), QStringLiteral("not stored"), QStringLiteral("not stored")}));
}

// The question asks whether to print or export before leaving, so Yes means there is still
// something to do and refuses the close, while No lets the viewer go.
TEST_F(ImportProtocol, ClosingAsksAndYesKeepsTheViewerOpen)
{
    TFMIV20I viewer;
    viewer.show();
    // The answer is prepared before close(), because the question comes up inside that call.
    messages.Answer(mrYes);
    EXPECT_FALSE(viewer.close());
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().front().text,
              QStringLiteral("Attention: The protocol will be erased after program exit!\r\rTo your safety! Please "
                             "transfer the protocol to EXCEL or make a print-out.\r\rPrint protocol or transfer "
                             "protocol to EXCEL before exit?"));
    messages.Answer(mrNo);
    EXPECT_TRUE(viewer.close());
}

// Closing the connection makes both writes fail, yet only the first failure may raise a box;
// otherwise a long import would show one for each row.
TEST_F(ImportProtocol, AProtocolRowThatCannotBeWrittenIsReportedOnce)
{
    TFMIV20 form;
    DM_ZAPRA_PRJDB->ZAPRA_PRJDB.close();
    form.AddProtocolRow(1, 100, QDateTime::currentDateTime(), QStringLiteral("H-1"), 0, QString());
    form.AddProtocolRow(2, 100, QDateTime::currentDateTime(), QStringLiteral("H-2"), 0, QString());
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().front().type, mtError);
    // Only the fixed beginning is compared; the rest of the text is left open.
    EXPECT_TRUE(messages.Requests().front().text.startsWith(QStringLiteral("The import protocol could not be written:")));
}

TEST_F(ImportProtocol, TheWorkbookHoldsTheImportGridAndTheProtocol)
{
    TFMIV20 form;
    form.OptionsChecked = true;
    // Stands in for the open dialog: it fills in the file name and the filter index, and true
    // means that a file was chosen.
    form.ImportData->OpenDialogImportFile = [](QString &name, int &index) {
        name = zapra::test::importFixture("alias_ok.alx");
        index = 1;
        return true;
    };
    form.ImportDataBtnClick();
    // The first text holds a tab and a line feed, to see what the sheet makes of them. Two rows
    // share running number 1, to see how a repeated number is written.
    write({{1, 100, "H-1.5", 9999, QStringLiteral("a\tb\nc")}, {1, 100, "H-1.5", 0, QString()}, {2, 100, "H2", 0, QString()}});
    QStringList opened;
    // The hook catches the workbook's name instead of starting a program, and true reports it as
    // opened. It refers to the local list, so it must be replaced before the list goes out of
    // scope.
    const auto previous = zapra::excel::SetOpenFileHook([&](const QString &name) {
        opened << name;
        return true;
    });
    TFMIV20I viewer;
    // Drops the boxes the import may have raised, so that those counted below come from the
    // export.
    messages.Clear();
    QTest::mouseClick(viewer.BitBtn5, Qt::LeftButton);
    zapra::excel::SetOpenFileHook(previous);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.Requests().empty()) << messages.Requests().front().text.toStdString();
    EXPECT_FALSE(ExcelObjectsReady);
    ASSERT_EQ(opened.size(), 1);
    // Without openpyxl the contents cannot be read. The checks on the click have run by then;
    // everything below, the kept workbook included, is skipped, and the file is removed first.
    if (!zapra::test::pythonHas(QStringLiteral("openpyxl"))) {
        QFile::remove(opened.front());
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    // The script prints one JSON object. On the second sheet the title is in row 1, the captions
    // are in row 2 and the three protocol rows follow in rows 3 to 5; from the first sheet only
    // cell C2 is taken.
    const auto result = zapra::test::runPython(
        QStringLiteral("import json, sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\nws = wb.worksheets[1]\n"
                       "print(json.dumps({'sheets': wb.sheetnames, 'c1': ws['C1'].value, 'row2': [c.value for c in ws[2]],"
                       " 'numbers': [ws.cell(row=r, column=1).value for r in range(3, 6)],"
                       " 'drawings': [ws.cell(row=r, column=2).value for r in range(3, 6)], 'f3': ws['F3'].value,"
                       " 'grid': wb.worksheets[0]['C2'].value}))\n"),
        {opened.front()});
    // Removed once the script has read it, but before the assertion that could leave the test.
    QFile::remove(opened.front());
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject out = QJsonDocument::fromJson(result.out.toUtf8()).object();
    EXPECT_EQ(out[QStringLiteral("sheets")].toVariant().toStringList(),
              (QStringList{QStringLiteral("Import Data & Field Assignment"), QStringLiteral("Import protocol")}));
    EXPECT_EQ(out[QStringLiteral("c1")].toString(), QStringLiteral("Import protocol"));
    EXPECT_EQ(out[QStringLiteral("row2")].toVariant().toStringList(),
              (QStringList{QStringLiteral("Import No."), QStringLiteral("ZAPRA-No."), QStringLiteral("Build"),
                           QStringLiteral("Hanger mark"), QStringLiteral("Error No."), QStringLiteral("Error description")}));
    // The number is written only on the first of the rows sharing it: 1, then an empty cell, which
    // arrives as null, then 2. The drawing column next to it repeats its value.
    EXPECT_EQ(out[QStringLiteral("numbers")].toArray(), (QJsonArray{1, QJsonValue(), 2}));
    EXPECT_EQ(out[QStringLiteral("drawings")].toVariant().toStringList(),
              (QStringList{QStringLiteral("1-3-100"), QStringLiteral("1-3-100"), QStringLiteral("2-3-100")}));
    // The tab and the line feed each became one space.
    EXPECT_EQ(out[QStringLiteral("f3")].toString(), QStringLiteral("a b c"));
    EXPECT_EQ(out[QStringLiteral("grid")].toString(), QStringLiteral("Hanger mark"));

    // No program opens it: kept in the user's folder under the protocol's
    // name, and one information box says where; no error box follows.
    QTemporaryDir documents;
    // Redirects the folder for kept workbooks to a temporary one, so that the user's own folder
    // stays untouched.
    const QString keptBefore = zapra::excel::SetKeptWorkbookFolder(documents.path());
    // The new hook returns false, meaning no program took the file. The variable holds the hook
    // that was installed before, which is put back after the click.
    const auto none = zapra::excel::SetOpenFileHook([](const QString &) { return false; });
    messages.Clear();
    QTest::mouseClick(viewer.BitBtn5, Qt::LeftButton);
    zapra::excel::SetOpenFileHook(none);
    zapra::excel::SetKeptWorkbookFolder(keptBefore);
    const QString kept = QDir(documents.path()).filePath(QStringLiteral("Import protocol.xlsx"));
    EXPECT_TRUE(QFile::exists(kept));
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().front().type, mtInformation);
    // The box shows the path with the platform's separators, so the expected path is converted in
    // the same way.
    EXPECT_TRUE(messages.Requests().front().text.contains(QDir::toNativeSeparators(kept)))
        << messages.Requests().front().text.toStdString();
}

// An English session names the columns by what they hold: the drawing's
// running number and user number, not a line of the protocol.
TEST_F(ImportProtocol, InAnEnglishSessionTheColumnTitlesSayWhatTheColumnsHold)
{
    const QString programFile = LanguageModuleProgramFile();
    // The language module is looked for beside the program file, so that path is pointed at the
    // folder of the test program.
    SetLanguageModuleProgramFile(QCoreApplication::applicationDirPath() + QStringLiteral("/ZapraV10"));
    // The destructor unloads the module and restores the path however the test ends, also when an
    // ASSERT returns early; later tests would otherwise run in English.
    struct TBack
    {
        QString programFile;
        ~TBack()
        {
            UnloadLanguageResourceModule();
            SetLanguageModuleProgramFile(programFile);
        }
    } back{programFile};
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("EN"))) << "no English module beside the test";
    // The two numbers differ, so exchanged columns would be noticed: 12 must appear under "No."
    // and 7 under "Prog. No.".
    write({{12, 7, "L-1", 0, QString()}});
    TFMIV20I viewer;
    QStringList titles;
    for (int c = 0; c < viewer.DBGrid1->columnCount(); ++c)
        titles << viewer.DBGrid1->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("No."), QStringLiteral("Prog. No."), QStringLiteral("Date"),
                                   QStringLiteral("Hanger mark"), QStringLiteral("Code"), QStringLiteral("Description"),
                                   QStringLiteral("Stored as")}));
    EXPECT_EQ(column(viewer, 0), QStringList{QStringLiteral("12")});
    EXPECT_EQ(column(viewer, 1), QStringList{QStringLiteral("7")});
}
