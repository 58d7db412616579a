// The catalogue window's list printed (the material list as PDF, read with
// pdftotext) and exported (the workbook read with openpyxl, the stored
// prices with isql-fb).

#include "CatalogueWindowFixture.h"

#include "../platform/excel/PythonCheck.h"
#include "common/FormatSettings.h"
#include "platform/excel/Workbook.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Each test seeds rows of MIV8 by plain SQL, lets a TFMIV8 form load them, clicks one of its
// buttons and then reads the result back with an outside program. The rows go in before the form
// is made; a test that changes them later has to call FormActivate() so that the form reads the
// list again. printed() and exported() put callbacks where a preview window or a spreadsheet
// program would otherwise open, so no run waits for a user.
class CatalogueListOutput : public CatalogueWindow
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the helpers need its databases. A failed assertion
        // here makes GoogleTest skip the test body, so no test goes on without a folder to write
        // its PDF into.
        CatalogueWindow::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // The hook is set through a free function and outlives form and test. An empty one is put
        // back so that the hook of this test cannot run in the next.
        zapra::excel::SetOpenFileHook({});
        CatalogueWindow::TearDown();
    }

    /// A row of the current project's list.
    void addRow(const QString &n6, double weight, int quantity, double price, const QString &kbez = QStringLiteral("760"),
                const QString &material = QStringLiteral("1"), int width = 0)
    {
        // Load 1.5, diameter 168.3, blocking 2 and blocking load 0.625 are fixed for each row, and
        // the export test finds them again at the end of its lines. A change here has to be
        // followed there.
        DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
            QStringLiteral("INSERT INTO MIV8 (ZAEHLER, PRJINF_ID, STA_N6, STA_N8, BREITE, KBEZ, WST, GEW, PRS, UPOS, QTY, "
                           "LAST_BETRIEB, RDM, BLOCKIERUNG, BLOCKLAST, RDM_KZ) VALUES (0, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 1.5, "
                           "168.3, 2, 0.625, '')"),
            {ZapraConfig().CurrentProject().GetProjectId(), n6, width, kbez, material, weight, price,
             QStringLiteral("M-%1").arg(++rows), quantity});
    }

    /// The material list as the print shows it, through "Preview / Print".
    QString printed(TFMIV8 &form)
    {
        const QString pdf = QDir(dir.path()).filePath(QStringLiteral("list%1.pdf").arg(++prints));
        // Starts with a text, so a click that never reaches ShowPreview fails the check below.
        // SavePdf() overwrites it and returns an empty string on success.
        QString failure = QStringLiteral("no preview");
        form.ShowPreview = [&](const zapra::report::TReport &report) { failure = report.SavePdf(pdf); };
        QTest::mouseClick(form.DRUCK, Qt::LeftButton);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        // "-layout" keeps the cells of a table row on one text line, which the regular expressions
        // of the tests depend on; the last "-" sends the text to standard output.
        return zapra::test::runProcess(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .out;
    }

    /// The workbook "Excl" opens, as openpyxl reads it: one line per row,
    /// cells separated by '|'.
    QString exported(TFMIV8 &form)
    {
        QString opened;
        // Returning true tells the export that a program has taken the file, so it does not go on
        // to keep a copy and inform the user, as it does for false.
        zapra::excel::SetOpenFileHook([&opened](const QString &file) {
            opened = file;
            return true;
        });
        QTest::mouseClick(form.STARTEXCEL, Qt::LeftButton);
        // Without an opened file the result is empty. Split into lines it gives a single entry,
        // and the callers' check for three lines fails.
        if (opened.isEmpty())
            return QString();
        // repr() puts quotes around text and leaves numbers bare, so an expectation can tell the
        // text '300' from the number 168.3. An empty cell becomes nothing between two bars.
        const auto result = zapra::test::runPython(
            QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                           "for row in ws.iter_rows(values_only=True): print('|'.join('' if v is None else repr(v) for v in row))"),
            {opened});
        QFile::remove(opened);
        return result.out.trimmed();
    }

    QTemporaryDir dir;
    // Counts on through the whole test and is not reset when rows are deleted: after M-1 and M-2
    // the next row is M-3, even in an emptied table.
    int rows = 0;
    // Gives each print its own file name, so a second print that fails cannot be mistaken for the
    // first one's PDF.
    int prints = 0;
};

} // namespace

TEST_F(CatalogueListOutput, ThePrintSumsWeightsAndPricesAndHidesPricesWhenAsked)
{
    addRow(QStringLiteral("760090-300"), 2.5, 2, 0.0);
    // Chosen so that both rows weigh the same in total: 2 x 2.5 and 4 x 1.25 are both 5.00, and
    // the footer has to show 10.00.
    addRow(QStringLiteral("210091"), 1.25, 4, 12.5);
    TFMIV8 form;
    form.show();
    ASSERT_TRUE(form.DRUCK->isEnabled());

    PrintSettings.DRCK_GEW_KZ = true;
    PrintSettings.PREISE = true;
    // The factor on the stored price: 12.5 x 4 pieces x 2.0 gives the 100.00 expected in the
    // second row.
    PrintSettings.TGKURS = 2.0;
    PrintSettings.PRS_EINHEIT = QStringLiteral("EUR");
    QString text = printed(form);
    EXPECT_TRUE(text.contains(QLatin1String("Materialliste"))) << text.toStdString();
    for (const char *title : {"No.", "Type", "Description", "Hanger mark no.", "Quantity", "Weight", "Material", "Price"})
        EXPECT_TRUE(text.contains(QLatin1String(title))) << title;
    // Quantity x weight per row, the running sum in the footer; a price of
    // 0 is "on request".
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("760090-300 .* M-1 +2 +5.00 +S235JR +O/R\\*"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("210091 .* M-2 +4 +5.00 +S235JR +100.00"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("10.00 kg"))) << text.toStdString();
    // The price total holds the part on request: no sum of the priced part alone.
    EXPECT_EQ(text.count(QLatin1String("O/R*")), 2) << "the part and the footer's total: " << text.toStdString();
    // 100.00 is the sum of the priced row alone. With its currency it would stand in the footer if
    // the row without a price were simply counted as 0.
    EXPECT_FALSE(text.contains(QLatin1String("100.00 EUR"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Page 1 of 1")));

    // Pounds, and no prices at all.
    PrintSettings.DRCK_GEW_KZ = false;
    PrintSettings.PREISE = false;
    DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("DELETE FROM MIV8"));
    addRow(QStringLiteral("760090"), 1.0, 1, 3.0);
    // The form still holds the two deleted rows; activating it again loads the new one before the
    // print.
    form.FormActivate();
    text = printed(form);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("M-3 +1 +2.20 "))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("2.20 lbs"))) << text.toStdString();
    // 6.00 is what the row would cost with prices on, 3.0 x 1 x 2.0, as the factor is still set.
    // Its absence shows that the amounts are gone along with their title.
    for (const char *gone : {"Price", "EUR", "O/R", "6.00"})
        EXPECT_FALSE(text.contains(QLatin1String(gone))) << gone;
}

TEST_F(CatalogueListOutput, TheExportStoresFreshPricesAndWritesTheRows)
{
    addRow(QStringLiteral("760090-300"), 0.625, 2, 0.0, QStringLiteral("760"), QStringLiteral("1"), 300);
    // Material "99" stands for one the catalogue lacks, and "-HD" in the number asks for the other
    // price.
    addRow(QStringLiteral("760090-HD-300"), 5.0, 1, 0.0, QStringLiteral("760"), QStringLiteral("99"), 300);
    TFMIV8 form;
    form.show();
    std::vector<zapra::input::TMIV8PriceKey> asked;
    // Stands in for the price calculation and records each key, so the test can check what was
    // asked as well as what was stored. Two different prices show which branch a row took.
    form.PartPrice = [&asked](const zapra::input::TMIV8PriceKey &key) {
        asked.push_back(key);
        return key.hdPrice ? 21.125 : 10.5;
    };
    PrintSettings.PREISE = true;
    const QString sheet = exported(form);
    const QStringList lines = sheet.split(u'\n');
    // The title line and one line for each of the two rows.
    ASSERT_EQ(lines.size(), 3) << sheet.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("'No.'|'Hanger mark no.'|'Description'|'Type'|'Quantity'|'Weight'|'Material'|'Width'|"
                                       "'Pipe diameter'|'Load'|'F(Bk)'|'Blocking'|'Price'"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1|'M-1'|'"))) << lines[1].toStdString();
    // 0.625 lies exactly halfway between two decimals and comes out as 0.62, just as 21.125
    // becomes 21.12 in the next row. The rounding concerns the workbook; the database is checked
    // further down for the full 21.125.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("|'760090-300'|2|0.62|'S235JR'|'300'|168.3|1.5|0.62|2|10.5")))
        << lines[1].toStdString();
    // A material without a catalogue row leaves its cell empty; "-HD" takes the HD price.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("|'760090-HD-300'|1|5||'300'|168.3|1.5|0.62|2|21.12")))
        << lines[2].toStdString();
    ASSERT_EQ(asked.size(), 2u);
    // The key carries the bare part number and the width separately: "760090-300" is asked as
    // 760090 with 300.
    EXPECT_EQ(asked[0].partNumber, QStringLiteral("760090"));
    EXPECT_EQ(asked[0].width, 300);
    EXPECT_FALSE(asked[0].hdPrice);
    EXPECT_TRUE(asked[1].hdPrice);
    // isql-fb reads over a connection of its own, so it sees the prices only once the export has
    // committed them.
    EXPECT_EQ(zapra::test::isql(databaseFile(DatabaseKind::Project),
                                QStringLiteral("SET HEADING OFF;\nSELECT STA_N6, CAST(PRS AS NUMERIC(9, 3)) FROM MIV8 ORDER BY ZAEHLER;\n"))
                  .out.simplified(),
              QStringLiteral("760090-300 10.500 760090-HD-300 21.125"));

    // Without prices the price column is left out; the prices are stored all the same.
    PrintSettings.PREISE = false;
    form.PartPrice = [](const zapra::input::TMIV8PriceKey &) { return 7.0; };
    const QStringList without = exported(form).split(u'\n');
    ASSERT_EQ(without.size(), 3);
    // Eleven separators make twelve columns, one fewer than the thirteen titles above.
    EXPECT_EQ(without[0].count(u'|'), 11);
    // The line now ends with the blocking value 2, the column that stood before the price.
    EXPECT_TRUE(without[2].endsWith(QStringLiteral("|2"))) << without[2].toStdString();
    // Two rows at 7.0 give 14.00, so the prices of the first export were replaced although the
    // sheet shows none.
    EXPECT_EQ(zapra::test::isql(databaseFile(DatabaseKind::Project),
                                QStringLiteral("SET HEADING OFF;\nSELECT CAST(SUM(PRS) AS NUMERIC(9, 2)) FROM MIV8;\n"))
                  .out.simplified(),
              QStringLiteral("14.00"));
}

TEST_F(CatalogueListOutput, AFailingExportSaysWhyAndLeavesTheToolBarUsable)
{
    addRow(QStringLiteral("760090"), 1.0, 1, 0.0);
    TFMIV8 form;
    form.show();
    // The price step fails.
    form.PartPrice = [](const zapra::input::TMIV8PriceKey &) -> double { throw std::runtime_error("price table unreadable"); };
    // Drops earlier messages, so that the count of one below belongs to this click.
    presenter.Clear();
    QTest::mouseClick(form.STARTEXCEL, Qt::LeftButton);
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_EQ(presenter.Requests().front().text, QStringLiteral("price table unreadable"));
    EXPECT_TRUE(form.ToolBar1->isEnabled());

    // No program opens the workbook: kept in the user's folder under the
    // list's name, and the user told where.
    form.PartPrice = [](const zapra::input::TMIV8PriceKey &) { return 1.0; };
    zapra::excel::SetOpenFileHook([](const QString &) { return false; });
    QTemporaryDir documents;
    // Returns the folder used until now, which has to be put back because the setting is not tied
    // to this test's objects.
    const QString keptBefore = zapra::excel::SetKeptWorkbookFolder(documents.path());
    presenter.Clear();
    QTest::mouseClick(form.STARTEXCEL, Qt::LeftButton);
    const QString kept = QDir(documents.path()).filePath(QStringLiteral("Materialliste.xlsx"));
    EXPECT_TRUE(QFile::exists(kept));
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_EQ(presenter.Requests().front().type, mtInformation);
    EXPECT_TRUE(presenter.Requests().front().text.contains(QDir::toNativeSeparators(kept)))
        << presenter.Requests().front().text.toStdString();

    // One that cannot be written: the reason.
    zapra::excel::SetKeptWorkbookFolder(QStringLiteral("/proc/zapra-cannot-be-here"));
    presenter.Clear();
    QTest::mouseClick(form.STARTEXCEL, Qt::LeftButton);
    // Put back before the next assertion, which would leave the test at once if it failed.
    zapra::excel::SetKeptWorkbookFolder(keptBefore);
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_TRUE(presenter.Requests().front().text.startsWith(QStringLiteral("Unable to load EXCEL\n")))
        << presenter.Requests().front().text.toStdString();
    EXPECT_TRUE(form.ToolBar1->isEnabled());
}

// A session whose numbers have a decimal comma writes the list's grid and
// its print with it, as every other window does; the weight column is
// titled once.
TEST_F(CatalogueListOutput, TheGridAndThePrintWriteNumbersWithTheSessionsDecimalSeparator)
{
    // Changes the separator for the whole test and restores it in the destructor, which also runs
    // when an assertion returns early. The member is initialised before the constructor body, so
    // it holds the old value. Being declared before the form, it is destroyed after it, and the
    // form lives entirely under the comma.
    struct TComma
    {
        QChar kept = FormatSettings().DecimalSeparator;
        TComma() { FormatSettings().DecimalSeparator = u','; }
        ~TComma() { FormatSettings().DecimalSeparator = kept; }
    } comma;
    addRow(QStringLiteral("760090-300"), 2.5, 2, 0.0);
    addRow(QStringLiteral("210091"), 1.25, 4, 12.5);
    TFMIV8 form;
    form.show();
    PrintSettings.DRCK_GEW_KZ = true;
    PrintSettings.PREISE = true;
    PrintSettings.TGKURS = 2.0;
    PrintSettings.PRS_EINHEIT = QStringLiteral("EUR");
    // Fatal on purpose: item() gives a null pointer for a cell that does not exist, and the next
    // lines dereference it.
    ASSERT_GE(form.DBGrid2->rowCount(), 2);
    EXPECT_EQ(form.DBGrid2->item(0, 4)->text(), QStringLiteral("1,50")) << "load";
    EXPECT_EQ(form.DBGrid2->item(0, 6)->text(), QStringLiteral("168,3")) << "diameter";
    const QString text = printed(form);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("760090-300 .* M-1 +2 +5,00 +S235JR +O/R\\*"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("210091 .* M-2 +4 +5,00 +S235JR +100,00"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("10,00 kg"))) << text.toStdString();
    // "Gewicht" must not appear beside "Weight"; together with the count of one below this pins a
    // single title for the column.
    EXPECT_FALSE(text.contains(QLatin1String("Gewicht"))) << "one title over the weights: " << text.toStdString();
    EXPECT_EQ(text.count(QLatin1String("Weight")), 1) << text.toStdString();
}
