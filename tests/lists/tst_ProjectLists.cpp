// A project of eight drawings in an English session in imperial units with
// prices: the summary's window, report, text file and the extended
// transfer's workbook read back (openpyxl, the text file) and compared with
// what the project database holds for the drawings. With
// ZAPRA_SCREENSHOT_DIR set the windows and the report's pages are kept as
// pictures there.
#include "ListsFixture.h"

#include "common/gui/MessageForm.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "lists/gui/MIV31.h"
#include "lists/gui/MIV4.h"
#include "lists/uHangerLists.h"
#include "platform/excel/Workbook.h"
#include "platform/report/Report.h"
#include "support/OutputFiles.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <clocale>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// The running numbers go from 1 to 8 and drive all test data: load and travel grow with the
// number, and odd and even drawings differ in supports and tie rods. SetUp stores this data, the
// tests click through the windows, and what these write is compared either with StoredGroups,
// which asks the database, or with values worked out again from the running number. A change to
// the data in SetUp therefore has to be repeated in the expected values of the tests.
constexpr int Drawings = 8;
constexpr int OnRequestDrawing = 3; ///< its clamp is priced on request

// Must give the same key as the demo drawings carry in K_F_NR_AUS, since SetUp updates them and
// attaches their parts through it: drawing 3 is 100000003.
qint64 KeyOf(int running)
{
    return 100000000 + running;
}

// An empty result means that no pictures are wanted; otherwise the folder exists on return.
QString ShotFolder()
{
    const QString folder = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

void Shot(QWidget &widget, const QString &name)
{
    if (const QString folder = ShotFolder(); !folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

double Pounds(double kN)
{
    // From kN to newtons, by 9.81 to kilograms, by 2.20462 to pounds, then rounded to one decimal.
    // 4.449741153431511 kN is 453.59237 kg or 999.9988 lbs, which rounds to 1000.0.
    return std::nearbyint(kN * 1000.0 / 9.81 * 2.20462 * 10.0) / 10.0;
}

class ProjectLists : public zapra::test::ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        auto &project = connection(zapra::data::DatabaseKind::Project);
        QList<zapra::demo::DemoDrawing> drawings;
        for (int n = 1; n <= Drawings; ++n) {
            zapra::demo::DemoDrawing d;
            d.runningNumber = n;
            d.hangerMark = QStringLiteral("L-%1").arg(n);
            drawings << d;
        }
        zapra::demo::AddDemoDrawings(project, drawings);
        // Odd drawings get two supports, even ones a single support. The travel is stored in
        // millimetres as a multiple of 25.4, so that it is a plain number in inches: drawing 3 has
        // -57.15 mm, which is -2.25 inches.
        for (int n = 1; n <= Drawings; ++n) {
            // Loads as the design stores them: kN with every digit.
            project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = ?, K_STA_NRN = 11010115, K_A_NR = 101, "
                                        "K_LAST = ?, K_KALWAR_KZ = 0, K_WEG_Z = ? WHERE K_F_NR_AUS = ?"),
                         {1 + n % 2, 4.449741153431511 * n, -0.75 * 25.4 * n, KeyOf(n)});
            // Adds one part to the current drawing n. Quantity, weight and price are those of a
            // single support; the lists have to multiply them by K_ABHG_ANZ.
            const auto part = [&](qint64 number, const char *kbez, const char *type, const QString &dimension,
                                  int quantity, double weight, double price) {
                zapra::test::insertMinimalRow(project, "KONBTL10",
                                              {"KB_F_NR_AUS", "KB_BTL_8", "KB_KBEZ", "KB_BTL_ZUS", "KB_ZUS", "KB_WST",
                                               "KB_ANZ", "KB_GEW", "KB_PRS"},
                                              {KeyOf(n), number, QString::fromLatin1(kbez), QString::fromLatin1(type),
                                               dimension, 1, quantity, weight, price});
            };
            part(11010115, "110", "110101", QString(), 1, 20.0, 100.0);
            // Price 0 on this catalogue part is what makes it count as on request; the other seven
            // drawings have it priced.
            part(0, "36", "361201", QStringLiteral("M12 x 80"), 2, 0.35, n == OnRequestDrawing ? 0.0 : 4.2);
            // Tie rods of one type in two lengths.
            part(0, "39", "391201", n % 2 ? QStringLiteral("L=600") : QStringLiteral("L=900"), 1, n % 2 ? 0.9 : 1.35,
                 n % 2 ? 12.0 : 18.0);
        }
        OpenDataModules();
        // The user's print options: pounds and inches, prices in EUR.
        auto &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        // The options are stored here, before a test creates its window.
        user.edit();
        user.setValue(QStringLiteral("F_DRCK_GEW_KZ"), 0);
        user.setValue(QStringLiteral("F_DRCK_EH_KZ"), QStringLiteral("C"));
        user.setValue(QStringLiteral("F_PREISE"), 1);
        user.setValue(QStringLiteral("F_TGKURS"), 1.0);
        user.setValue(QStringLiteral("F_PRS_EINHEIT"), QStringLiteral("EUR"));
        user.post();
    }

    /// Per type and dimension: quantity over all supports and weight in lbs,
    /// from the project database.
    std::map<std::pair<QString, QString>, std::pair<int, double>> StoredGroups()
    {
        // The data gives four groups, as the tie rods count once for each length. The twelve
        // supports hold 24 clamps of 0.35 kg, so 8.4 kg or 18.52 lbs.
        std::map<std::pair<QString, QString>, std::pair<int, double>> groups;
        // GROUP BY 1, 2 means the first two selected columns. Each part quantity is multiplied by
        // the supports of its own drawing before it is summed.
        QSqlQuery q = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
            QStringLiteral("SELECT KB_BTL_ZUS, KB_ZUS, SUM(KB_ANZ * K_ABHG_ANZ), SUM(KB_ANZ * K_ABHG_ANZ * KB_GEW) "
                           "FROM KONBTL10 JOIN KONSTR10 ON KB_F_NR_AUS = K_F_NR_AUS GROUP BY 1, 2"));
        // Kilograms are summed first and only the sum is converted and rounded to two decimals;
        // rounding each part beforehand could give another last digit. Trimming keeps padding
        // blanks out of the map's keys.
        while (q.next())
            groups[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}] = {
                q.value(2).toInt(), std::nearbyint(q.value(3).toDouble() / 0.4536 * 100.0) / 100.0};
        return groups;
    }
};

} // namespace

TEST_F(ProjectLists, SummaryWindowReportAndTextFileAgreeWithTheDrawings)
{
    // Declared before the window, so the folder is removed only after the window is gone.
    QTemporaryDir dir;
    std::unique_ptr<TFMIV4> window(T_TemplateFormSelGrids::CreateForm<TFMIV4>());
    window->resize(1366, 700);
    window->show();
    // Moves the drawings into the selection, which START then works on.
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    QTest::mouseClick(window->START, Qt::LeftButton);
    ASSERT_TRUE(window->HasSummary());
    EXPECT_EQ(window->Eprs->text(), QStringLiteral("O/R*")) << "a clamp on request";
    Shot(*window, QStringLiteral("lists-summary-imperial"));

    // The report: its footer's total reads as the window's.
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("summary.pdf"));
    // SavePdf returns an error text; an empty one means that the file was written.
    ASSERT_TRUE(window->Report().SavePdf(pdf).isEmpty());
    const zapra::test::PdfText report = zapra::test::ReadPdf(pdf);
    EXPECT_TRUE(report.text.contains(QStringLiteral("O/R*"))) << report.text.toStdString();
    EXPECT_FALSE(report.text.contains(QStringLiteral(" EUR"))) << "no priced total on the only page";
    if (const QString folder = ShotFolder(); !folder.isEmpty())
        zapra::test::runProcess(QStringLiteral("/usr/bin/pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf,
                                 QDir(folder).filePath(QStringLiteral("lists-summary-report"))});

    // The text file: a row per type and dimension, the tie rods' two
    // lengths apart, quantities and pounds as the drawings hold them.
    const QString file = QDir(dir.path()).filePath(QStringLiteral("ZAPRA_SUMMARY.txt"));
    // Supplies the file name in place of a dialog. The lambda refers to `file`, which has to live
    // until the click below is done.
    window->ChooseTextFile = [&] { return file; };
    QTest::mouseClick(window->MAKETXT, Qt::LeftButton);
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The byte order mark would otherwise stick to the first header. Skipping empty parts drops
    // the piece behind the last line end.
    const QStringList lines =
        QString::fromUtf8(text.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("No.;Description;Type;Dimension;Quantity;Weight;Material;Price"));
    std::map<std::pair<QString, QString>, std::pair<int, double>> read;
    QStringList prices;
    for (const QString &line : lines.mid(1)) {
        const QStringList cells = line.split(u';');
        // Guards the access to cells[7] below.
        ASSERT_EQ(cells.size(), 8) << line.toStdString();
        // A type and dimension listed twice would overwrite its first row here and then differ
        // from the database in quantity. Both sides are rounded to two decimals, so the weights
        // can be compared exactly.
        read[{cells[2], cells[3]}] = {cells[4].toInt(), cells[5].toDouble()};
        prices << cells[2] + u' ' + cells[3] + u' ' + cells[7];
    }
    EXPECT_EQ(read, StoredGroups());
    EXPECT_TRUE(read.count({QStringLiteral("391201"), QStringLiteral("L=600")}));
    EXPECT_TRUE(read.count({QStringLiteral("391201"), QStringLiteral("L=900")}));
    EXPECT_TRUE(prices.contains(QStringLiteral("361201 M12 x 80 O/R*"))) << prices.join(u'\n').toStdString();
}

TEST_F(ProjectLists, ExtendedTransferWorkbookAgreesWithTheDrawings)
{
    QTemporaryDir documents;
    // Both setters return the previous setting, which is put back after the click. The hook
    // answers false, so the workbook is not opened and the window reports the kept file in a
    // message box.
    const QString before = zapra::excel::SetKeptWorkbookFolder(documents.path());
    const auto previous = zapra::excel::SetOpenFileHook([](const QString &) { return false; });
    std::unique_ptr<TFMIV31> window(T_TemplateFormSelGrids::CreateForm<TFMIV31>());
    window->resize(1366, 700);
    window->show();
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    QTest::mouseClick(window->START, Qt::LeftButton);
    // Restored before the first ASSERT, because a failing ASSERT leaves the test at once and would
    // hand the settings on to later tests.
    zapra::excel::SetOpenFileHook(previous);
    zapra::excel::SetKeptWorkbookFolder(before);
    Shot(*window, QStringLiteral("lists-extended-transfer-imperial"));
    ASSERT_EQ(window->LastWorkbook, QDir(documents.path()).filePath(QStringLiteral("Hanger data list.xlsx")));
    ASSERT_FALSE(messages.Requests().empty());
    const TMessageRequest box = messages.Requests().back();
    EXPECT_EQ(box.type, mtInformation) << box.text.toStdString();
    if (!ShotFolder().isEmpty()) {
        std::unique_ptr<TMessageForm> shown(BuildMessageForm(box.text, box.type, box.buttons, box.withHideBox));
        shown->show();
        Shot(*shown, QStringLiteral("lists-extended-transfer-kept-box"));
    }

    // With data_only, openpyxl returns the result stored beside a formula and does not calculate
    // it. The total row therefore passes only if the workbook was saved with its results.
    const auto result = zapra::test::runProcess(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import json,sys,openpyxl\nws=openpyxl.load_workbook(sys.argv[1],data_only=True).worksheets[0]\n"
                        "rows=[[c.value for c in r] for r in ws.iter_rows(min_row=1,max_row=ws.max_row)]\n"
                        "print(json.dumps(rows))"),
         window->LastWorkbook});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(result.out.toUtf8()).array();
    // Row 0 holds the headers, so rows[n] is drawing n; row 9 is free and row 10 has the total.
    // Columns count from 0 here, but from 1 in the Cell calls of the next test: row[62] is column
    // 63 there.
    ASSERT_EQ(rows.size(), Drawings + 3) << "headers, a row per drawing, a free row, the total row";
    const QJsonArray headers = rows[0].toArray();
    EXPECT_EQ(headers[52].toString(), QStringLiteral("Load"));
    EXPECT_EQ(headers[53].toString(), QStringLiteral("F(H)"));
    EXPECT_EQ(headers[62].toString(), QStringLiteral("Weight/total [lbs]"));

    double weights = 0.0;
    for (int n = 1; n <= Drawings; ++n) {
        SCOPED_TRACE(n);
        const QJsonArray row = rows[n].toArray();
        EXPECT_EQ(row[0].toString(), QStringLiteral("%1-3-100").arg(n));
        EXPECT_EQ(row[2].toString(), QStringLiteral("L-%1").arg(n));
        // Load and F(H) in pounds, one decimal: 4.449741153431511 kN is 1000.0 lbs.
        EXPECT_DOUBLE_EQ(row[52].toDouble(), Pounds(4.449741153431511 * n));
        EXPECT_DOUBLE_EQ(row[53].toDouble(), row[52].toDouble());
        EXPECT_DOUBLE_EQ(row[49].toDouble(), std::nearbyint(-0.75 * n * 1000.0) / 1000.0) << "vertical travel in inches";
        const int supports = 1 + n % 2;
        // One support of drawing 3 weighs 20 + 0.7 + 0.9 = 21.6 kg, its two supports 43.2 kg,
        // which is 95.24 lbs.
        const double kg = supports * (20.0 + 2 * 0.35 + (n % 2 ? 0.9 : 1.35));
        EXPECT_DOUBLE_EQ(row[62].toDouble(), std::nearbyint(kg / 0.4536 * 100.0) / 100.0);
        // Adds the rounded weights of the rows, as the total is expected to be the sum of what the
        // rows show.
        weights += row[62].toDouble();
        // The price cell holds a text for this drawing and a number for the others. Drawing 1
        // comes to 2 * (100 + 8.4 + 12) = 240.80.
        if (n == OnRequestDrawing)
            EXPECT_EQ(row[63].toString(), QStringLiteral("O/R*"));
        else
            EXPECT_DOUBLE_EQ(row[63].toDouble(), supports * (100.0 + 2 * 4.2 + (n % 2 ? 12.0 : 18.0)));
    }
    // Checks the helper itself, since the expected loads above rest on it.
    EXPECT_DOUBLE_EQ(Pounds(4.449741153431511), 1000.0);
    const QJsonArray total = rows[Drawings + 2].toArray();
    EXPECT_EQ(total[60].toString(), QStringLiteral("Total:"));
    EXPECT_NEAR(total[62].toDouble(), weights, 1e-9) << "the total holds the rows' sum";
    // One drawing on request is enough to turn the whole total into the text.
    EXPECT_EQ(total[63].toString(), QStringLiteral("O/R*"));
}

// The workbooks of the lists read back as another program reads them, in an
// English and in a German session (the C library's numbers with a comma),
// against what the project database holds.
TEST_F(ProjectLists, WorkbooksReadBackAgainstTheDatabaseInAnEnglishAndAGermanSession)
{
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // Only a trial whether the locale exists; the session loop sets it again when its turn comes.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        std::setlocale(LC_ALL, before.c_str());
        GTEST_SKIP() << "the German locale is not installed (scripts/install-deps.sh makes it)";
    }
    std::setlocale(LC_ALL, before.c_str());
    // A default-constructed QLocale takes the current default, so this keeps it for restoring.
    const QLocale numbersBefore;
    // Per type: the summed quantity and the weights, as the database holds them.
    std::multiset<std::pair<QString, std::pair<int, double>>> stored;
    for (const auto &[group, values] : StoredGroups())
        stored.insert({group.first, values});

    // The C library and Qt each have their own locale, so a session sets both.
    const struct
    {
        const char *cLocale;
        QLocale numbers;
    } sessions[] = {{"C.UTF-8", QLocale::c()}, {"de_DE.UTF-8", QLocale(QLocale::German, QLocale::Germany)}};
    for (const auto &session : sessions) {
        SCOPED_TRACE(session.cLocale);
        // A new folder for each session, so the German run cannot read back a workbook left by the
        // English one.
        QTemporaryDir documents;
        const QString keptBefore = zapra::excel::SetKeptWorkbookFolder(documents.path());
        const auto hook = zapra::excel::SetOpenFileHook([](const QString &) { return false; });
        ASSERT_TRUE(std::setlocale(LC_ALL, session.cLocale));
        QLocale::setDefault(session.numbers);
        {
            // The windows live in a block of their own and are destroyed while the session's
            // locale is still set.
            std::unique_ptr<TFMIV4> summary(T_TemplateFormSelGrids::CreateForm<TFMIV4>());
            summary->show();
            QTest::mouseClick(summary->NachRechts, Qt::LeftButton);
            QTest::mouseClick(summary->START, Qt::LeftButton);
            QTest::mouseClick(summary->STARTEXCEL, Qt::LeftButton);
            std::unique_ptr<TFMIV31> extended(T_TemplateFormSelGrids::CreateForm<TFMIV31>());
            extended->show();
            QTest::mouseClick(extended->NachRechts, Qt::LeftButton);
            QTest::mouseClick(extended->START, Qt::LeftButton);
        }
        // Put back before the workbooks are read, so that only the writing runs under the
        // session's locale.
        std::setlocale(LC_ALL, before.c_str());
        QLocale::setDefault(numbersBefore);
        zapra::excel::SetOpenFileHook(hook);
        zapra::excel::SetKeptWorkbookFolder(keptBefore);

        // The summary: a row per type and dimension from row 3 on.
        const auto book = zapra::test::ReadWorkbook(QDir(documents.path()).filePath(QStringLiteral("Summary of parts list.xlsx")));
        ASSERT_FALSE(book.empty());
        std::multiset<std::pair<QString, std::pair<int, double>>> read;
        // Ends at the first row without a type. Columns 3, 4 and 5 are type, quantity and weight;
        // a gap between the rows would cut the reading short and show up as a difference below.
        for (int row = 3; !book[0].Cell(row, 3).isEmpty(); ++row)
            read.insert({book[0].Cell(row, 3), {book[0].Cell(row, 4).toInt(), book[0].Cell(row, 5).toDouble()}});
        EXPECT_EQ(read, stored);

        // The extended transfer: weight of each drawing, in pounds.
        const auto transfer = zapra::test::ReadWorkbook(QDir(documents.path()).filePath(QStringLiteral("Hanger data list.xlsx")));
        ASSERT_FALSE(transfer.empty());
        for (int n = 1; n <= Drawings; ++n) {
            const int supports = 1 + n % 2;
            const double kg = supports * (20.0 + 2 * 0.35 + (n % 2 ? 0.9 : 1.35));
            // Row 1 holds the headers, so drawing n is in row n + 1.
            EXPECT_DOUBLE_EQ(transfer[0].Cell(n + 1, 63).toDouble(), std::nearbyint(kg / 0.4536 * 100.0) / 100.0) << n;
            EXPECT_DOUBLE_EQ(transfer[0].Cell(n + 1, 53).toDouble(), Pounds(4.449741153431511 * n)) << n;
        }
    }
}
