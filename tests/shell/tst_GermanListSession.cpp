// A German session (German module, decimal comma, day-first dates) over two
// drawings, one of which holds a part priced on request: every list window,
// its print (the PDF as pdftotext reads it) and its workbook (as openpyxl
// reads it) state the same values, cell by cell; the parts-list print
// states the drawing sheet's loads under the sheet's labels.
//
// With ZAPRA_PRINT_PDF_DIR set the prints and workbooks are kept there; with
// ZAPRA_SCREENSHOT_DIR set each window is pictured as the screen shows it
// (run on a display: ZAPRA_TEST_ON_DISPLAY=1, QT_QPA_PLATFORM=xcb).

#include "DemoDrawings.h"
#include "DemoSheet.h"
#include "DemoSupport.h"
#include "SheetsTestSupport.h"
#include "ShellScreenshots.h"

#include "../platform/excel/PythonCheck.h"
#include "common/FormatSettings.h"
#include "common/LanguageModules.h"
#include "common/MultiLang.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uCurrentProject.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uSupportRecordStore.h"
#include "input/gui/MIV8.h"
#include "forms/LMULSELCT.h"
#include "input/uMIV8List.h"
#include "platform/print/Printer.h"
#include "sheets/gui/MIV7.h"
#include "lists/gui/MIV12.h"
#include "lists/gui/MIV14.h"
#include "lists/gui/MIV31.h"
#include "lists/gui/MIV4.h"
#include "platform/excel/Workbook.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "platform/report/Report.h"
#include "sheets/DrawingPage.h"
#include "sheets/PartsListSheet.h"
#include "sheets/SheetTexts.h"
#include "support/DataModulesFixture.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QScrollBar>
#include <QJsonDocument>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace {

using namespace zapra;

// The path is joined at compile time from the test binary directory. GermanLanguage installs it as
// the language loader's program file for as long as the object lives.
QString ProgramFile() { return QStringLiteral(ZAPRA_TEST_BIN_DIR "/ZapraV10"); }

/// The German module as the user's interface and print language.
class GermanLanguage
{
public:
    // The initialisers copy the program file and print language in force before the body
    // overwrites them, because the destructor puts these copies back. Both are process-wide
    // settings that would otherwise carry over into later tests.
    GermanLanguage() : fProgramFile(LanguageModuleProgramFile()), fPrintLanguage(PrintLanguage)
    {
        // The program file is switched before the load, so that the module is loaded with the
        // test's program file in place.
        SetLanguageModuleProgramFile(ProgramFile());
        // A constructor cannot use gtest's ASSERT macros, so a failed load is only recorded here.
        // Each test has to check the flag before it relies on German texts.
        loaded = LoadLanguageResourceModule(QStringLiteral("DE")) != nullptr;
        SetLanguageModule(QStringLiteral("DE"));
        PrintLanguage = QStringLiteral("DE");
    }
    // Runs also when a failed ASSERT leaves the test early. The German module is deselected before
    // it is unloaded, and only then does the loader get its former program file back.
    ~GermanLanguage()
    {
        SetLanguageModule(QString());
        UnloadLanguageResourceModule();
        SetLanguageModuleProgramFile(fProgramFile);
        PrintLanguage = fPrintLanguage;
    }
    // True only if the loader returned a non-null module.
    bool loaded = false;

private:
    QString fProgramFile;
    QString fPrintLanguage;
};

/// A number to the cent, marked as one.
QString Number(double value) { return QStringLiteral("#") + QString::number(std::round(value * 100.0) / 100.0, 'f', 2); }

/// A cell as the user reads it: a number (a text written with the decimal
/// comma, or a number cell) to the cent, an on-request text without its
/// "*", or the text trimmed. A text with a decimal point stays a text: the
/// session writes none.
QString Read(const QString &text)
{
    // Brings the spellings of the three outputs to one form. "80,45" becomes "#80.45", as does a
    // workbook number 80.45; "a.A.*" becomes "a.A."; "17.12.2026" and "A1" stay as they are.
    QString t = text.trimmed();
    if (t.endsWith(u'*'))
        t.chop(1);
    // Has to come before the comma is replaced: afterwards a point could no longer be told from a
    // decimal comma, and a text such as "12.5" would be read as a number.
    if (t.contains(u'.'))
        return t;
    QString plain = t;
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? Number(value) : t;
}
// Workbook cells arrive as JSON. A null cell reads as the empty text, to match an empty grid cell,
// and a string takes the same path as a grid text, so a quantity stored as "2" still equals the
// number 2.
QString Read(const QJsonValue &cell)
{
    if (cell.isDouble())
        return Number(cell.toDouble());
    if (cell.isNull())
        return QString();
    return Read(cell.toString());
}

// Copies the texts out of the grid, so that the comparisons can go on without touching the widget.
std::vector<QStringList> GridRows(const QTableWidget *grid)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        // A cell without an item still adds an empty text. Leaving it out would shift the columns
        // after it against the indexes in TColumn.
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        rows.push_back(cells);
    }
    return rows;
}

/// One column of a list on its three outputs (-1: not on that output).
struct TColumn
{
    // Goes into the failure trace only; nothing is looked up by it.
    const char *name;
    // Column in the window's grid, counted from 0. ExpectSameCells reads it for every entry as the
    // reference value, so unlike the other two it has no -1 case.
    int grid;
    // Index into a row of the report's Rows, skipped when it is negative or when no report is
    // given.
    int print;
    // Column of the workbook's first sheet counted from 0, so 2 is Excel's column C.
    int book;
};

// Fills the databases with two drawings, puts the global format settings into German notation for
// each test, and supplies the steps the list tests share: start a window, print it, export it and
// compare the cells.
class GermanListSession : public test::DataModulesFixture
{
protected:
    // Parts, the extra item and the choice in the parts-lists window all refer to the drawings by
    // these two keys, so they have to agree with the keys of the drawings made for running numbers
    // 1 and 2.
    static constexpr qint64 Priced = 100000001;
    // The second part of this drawing has price 0.0, which makes the total of the hanger mark list
    // read "a.A.*".
    static constexpr qint64 WithPartOnRequest = 100000002;

    // Builds the data in the order of its dependence: project, drawings, values common to the
    // drawings, parts and extra item. Row counts and totals expected in the tests follow from
    // these rows, so a change here has to be carried over there.
    void PrepareDatabases() override
    {
        db::Connection &project = connection(data::DatabaseKind::Project);
        demo::AddDemoProject(project, 2, QStringLiteral("Raffinerie"));
        QList<demo::DemoDrawing> drawings;
        // Every text differs between the two drawings, so mixed-up rows show up: n = 1 gives
        // PS-1001, CD-4701 and A1, n = 2 gives PS-1002, CD-4702 and A2.
        for (int n = 1; n <= 2; ++n) {
            demo::DemoDrawing d;
            d.runningNumber = n;
            d.hangerMark = QStringLiteral("PS-100%1").arg(n);
            d.customerDrawing = QStringLiteral("CD-470%1").arg(n);
            d.plant = QStringLiteral("A%1").arg(n);
            d.author = QStringLiteral("Meier");
            // Day 17 cannot be taken for a month, so a print that swapped day and month could not
            // pass the later check for 17.12.2026.
            d.date = QDate(2026, 12, 17);
            drawings << d;
        }
        demo::AddDemoDrawings(project, drawings);
        // There is no WHERE clause, so both drawings get the same loads and movements. They differ
        // only in their demo texts and in their parts.
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = 2, K_STA_NRN = 11010115, K_A_NR = 101, "
                                    "K_S_Y_KZ = 1, K_LAST = 5, K_LAST_AUSG = 6.18, K_LAST_WARM_RES = 5.09, "
                                    "K_LAST_KALT_RES = 6.18, K_LAST_BLOK = 6.18, K_FDR_RATE = 65, K_WEG_Z = -20, "
                                    "K_BLOCKIER = 10, K_ARBWEG = 100, K_FDIFF_EFF = 12, K_KDN_REVIS = 'B', K_REVIS = 2"));
        const struct
        {
            // Drawing the part belongs to; stored in KB_F_NR_AUS.
            qint64 key;
            qint64 number;
            const char *kbez, *type, *dimension;
            int quantity;
            // A price of 0.0 stands for a part priced on request, as in the last row. The extra
            // item inserted further down also has price 0 but counts as 0,00.
            double weight, price;
        } parts[] = {{Priced, 11010115, "110", "110101", "", 1, 12.4, 80.45},
                     {Priced, 0, "36", "361201", "M12 x 80", 2, 0.35, 4.2},
                     {WithPartOnRequest, 11010115, "110", "110101", "", 1, 12.4, 80.45},
                     {WithPartOnRequest, 0, "934", "934100", "", 1, 0.6, 0.0}};
        // Runs on across the drawings and does not restart: the first drawing's parts get
        // positions 1 and 2, the second's 3 and 4.
        int pos = 0;
        for (const auto &p : parts)
            project.exec(QStringLiteral("INSERT INTO KONBTL10 (ID, KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, "
                                        "KB_BREITE, KB_BREITE_2, KB_ZUS, KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_ZUS_I, "
                                        "KB_HD_KZ) VALUES (0, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, 1, ?, '', 0)"),
                         {p.key, ++pos, p.number, QString::fromLatin1(p.type), QString::fromLatin1(p.type),
                          QString::fromLatin1(p.dimension), p.quantity, QString::fromLatin1(p.kbez), p.price, p.weight});
        // An extra item the user added without a price: 0,00, never on request.
        project.exec(QStringLiteral("INSERT INTO KONETR10 (ID, KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, "
                                    "KE_ZUS, KE_WST) VALUES (0, ?, 'X1', 'Futterblech', 0.4, 0, 2, '5 mm', 'S235')"),
                     {Priced});
        // These settings are kept in the global database, not in the project's. Without a WHERE
        // clause they apply to every FIRDAT row.
        connection(data::DatabaseKind::Global)
            .exec(QStringLiteral("UPDATE FIRDAT SET F_PREISE = 1, F_TGKURS = 1, F_PRS_EINHEIT = 'EUR', F_DRCK_GEW_KZ = 1"));
    }

    void SetUp() override
    {
        test::DataModulesFixture::SetUp();
        // Copied before the assignments below, because FormatSettings() gives access to one shared
        // object that TearDown has to restore.
        fKept = FormatSettings();
        FormatSettings().DecimalSeparator = u',';
        FormatSettings().DateSeparator = u'.';
        FormatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        // Without the variable the outputs go to the temporary folder and vanish with the fixture;
        // with it they stay, and files of an earlier run may already be there.
        fOutputs = qEnvironmentVariable("ZAPRA_PRINT_PDF_DIR");
        if (fOutputs.isEmpty())
            fOutputs = fTemporary.path();
        fPictures = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR");
        LoadUserDefaults();
    }
    void TearDown() override
    {
        // The hooks set in this file capture a local variable by reference. Clearing the hook here
        // makes sure that none outlives its test, however the test ended.
        excel::SetOpenFileHook({});
        FormatSettings() = fKept;
        test::DataModulesFixture::TearDown();
    }

    /// A list window after a start over both drawings.
    template <class TWindow>
    std::unique_ptr<TWindow> Started()
    {
        // CreateForm hands over a plain pointer; the unique_ptr takes ownership, so the window is
        // destroyed at the end of the caller's block.
        std::unique_ptr<TWindow> form(T_TemplateFormSelGrids::CreateForm<TWindow>());
        form->resize(1360, 720);
        form->show();
        // Rows 1 and 2 are the two drawings. They have to be moved to the second grid and the form
        // told of the new selection before the start, since the start works on what was chosen.
        form->StringGrid1->SelectRows(1, 2);
        form->StringGrid1->SelectionMoveTo(form->StringGrid2);
        form->ToDoAfterNewSelction(form->StringGrid1);
        form->STARTClick();
        // Lets the event loop run, so that pending events of the start are handled before the
        // caller reads the grid.
        QTest::qWait(50);
        return form;
    }

    /// The screen as the user sees it (window manager frames included).
    void Picture(const QString &name)
    {
        // Without a picture folder this returns at once, which spares ordinary runs the waits
        // below.
        if (fPictures.isEmpty())
            return;
        QTest::qWait(300);
        // The lists' last columns (weights and prices) in sight.
        for (QWidget *window : QApplication::topLevelWidgets())
            for (QTableWidget *grid : window->findChildren<QTableWidget *>(QStringLiteral("DBGrid1")))
                grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        // Scrolling only requests a repaint; without this second wait the picture could still show
        // the columns as they were before.
        QTest::qWait(100);
        QCoreApplication::processEvents();
        // Window 0 means the whole screen, so other windows open on the display are in the picture
        // as well.
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(screen.save(QDir(fPictures).filePath(name + QStringLiteral(".png")))) << name.toStdString();
    }

    /// The report as PDF, as pdftotext reads it (one line per printed line).
    QStringList Printed(const report::TReport &report, const QString &name)
    {
        // SavePdf returns an error text, empty on success. The -layout option keeps the cells of
        // one printed row on one text line, which the line search in ExpectSameCells depends on.
        const QString pdf = QDir(fOutputs).filePath(name + QStringLiteral(".pdf"));
        EXPECT_TRUE(report.SavePdf(pdf).isEmpty());
        return test::runProcess(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .out.split(u'\n');
    }

    /// The workbook the window's export button writes, every row of its
    /// first sheet as openpyxl reads it (numbers as numbers).
    QJsonArray Exported(QAbstractButton *button, const QString &name)
    {
        QString opened;
        // The hook takes the place of opening the workbook and leaves its path in "opened".
        excel::SetOpenFileHook([&opened](const QString &file) {
            opened = file;
            return true;
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // Taken away before "opened" goes out of scope, as the hook holds a reference to it.
        excel::SetOpenFileHook({});
        EXPECT_FALSE(opened.isEmpty()) << "no workbook";
        // ASSERT macros work only in functions returning void, so the failure is noted above and
        // an empty array goes back to the caller.
        if (opened.isEmpty())
            return {};
        const QString kept = QDir(fOutputs).filePath(name + QStringLiteral(".xlsx"));
        // QFile::copy does not overwrite. With a kept output folder, the workbook of an earlier
        // run would otherwise stay in place and be the one that is read.
        QFile::remove(kept);
        QFile::copy(opened, kept);
        // default=str writes values JSON has no type for, such as dates, as text instead of
        // failing. Empty cells become null, which Read turns into an empty text.
        const auto result = test::runPython(
            QStringLiteral("import json,openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                           "print(json.dumps([[c for c in r] for r in ws.iter_rows(values_only=True)], default=str))"),
            {kept});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // Output that is not valid JSON gives an empty array; its cells then read as empty, and
        // the comparison reports them wherever the window shows a value.
        return QJsonDocument::fromJson(result.out.toUtf8()).array();
    }

    /// Every column of every data row on the window, the print and the
    /// workbook (its data rows from `firstBookRow`, 0-based).
    static void ExpectSameCells(const std::vector<QStringList> &grid, const report::TReport *report,
                                const QStringList &pdf, const QJsonArray &book, int firstBookRow,
                                const std::vector<TColumn> &columns)
    {
        // The grid sets the number of rows compared, so an empty grid would pass unnoticed.
        // Callers therefore assert the row count first.
        for (size_t r = 0; r < grid.size(); ++r) {
            for (const TColumn &c : columns) {
                SCOPED_TRACE(std::string(c.name) + " of row " + std::to_string(r + 1));
                // The window's cell is the reference for both other outputs. An index outside the
                // row gives an empty text instead of failing.
                const QString shown = Read(grid[r].value(c.grid));
                if (report != nullptr && c.print >= 0) {
                    // Leaves only this helper when the report has too few rows; the test itself
                    // goes on after the call.
                    ASSERT_LT(r, report->Rows.size());
                    const QString printed = report->Rows[r].value(c.print);
                    EXPECT_EQ(Read(printed), shown) << "print";
                    // The PDF holds the printed cell on the row's line.
                    const QString key = report->Rows[r].value(1).trimmed();
                    // Key and cell must stand on the same line, since a value found elsewhere in
                    // the PDF might belong to another row. The printed spelling is searched, not
                    // the form Read makes of it.
                    bool found = false;
                    for (const QString &line : pdf)
                        if (line.contains(key) && line.contains(printed.trimmed()))
                            found = true;
                    EXPECT_TRUE(found) << printed.toStdString() << " not on the PDF's line of " << key.toStdString();
                }
                if (c.book >= 0) {
                    // With firstBookRow 2, grid row 0 is compared with array row 2, which is the
                    // sheet's third row. A missing row or cell reads as empty.
                    const QJsonArray row = book.at(firstBookRow + int(r)).toArray();
                    EXPECT_EQ(Read(row.at(c.book)), shown) << "workbook";
                }
            }
        }
    }

    QTemporaryDir fTemporary;
    QString fOutputs;
    // Empty when no pictures are wanted.
    QString fPictures;
    TFormatSettings fKept;
};

} // namespace

TEST_F(GermanListSession, EveryListWindowItsPrintAndItsWorkbookStateTheSameCells)
{
    // A developer's machine without openpyxl skips the test. Where CI is set it goes on and fails,
    // so that a missing package cannot hide the check there.
    if (!test::pythonHas(QStringLiteral("openpyxl")) && qEnvironmentVariable("CI").isEmpty())
        GTEST_SKIP() << "python3-openpyxl is missing";
    // Has to be a named object: a temporary would switch German off again at the end of the
    // statement. It outlives the windows, which are closed at the end of their inner blocks.
    const GermanLanguage german;
    ASSERT_TRUE(german.loaded);

    {
        SCOPED_TRACE("hanger mark list");
        auto marks = Started<TFMIV12>();
        ASSERT_TRUE(marks->HasRows());
        Picture(QStringLiteral("de_hanger_mark_list"));
        const auto grid = GridRows(marks->DBGrid1);
        ASSERT_EQ(grid.size(), 2u);
        const QStringList pdf = Printed(marks->Report(), QStringLiteral("de_hanger_mark_list"));
        const QJsonArray book = Exported(marks->STARTEXCEL, QStringLiteral("de_hanger_mark_list"));
        // The outputs order their columns differently, hence three indexes for each entry: the
        // price is column 10 in the grid and the print but 11 in the workbook.
        ExpectSameCells(grid, &marks->Report(), pdf, book, 2,
                        {{"revision", 2, 4, 3}, {"plant", 3, 3, 2}, {"hanger mark", 4, 2, 4},
                         {"customer drawing", 5, 5, 6}, {"date", 6, 7, 7}, {"quantity", 7, 8, 8},
                         {"author", 8, 6, 9}, {"weight", 9, 9, 10}, {"price", 10, 10, 11}});
        for (size_t r = 0; r < grid.size(); ++r)
            EXPECT_EQ(Read(marks->Report().Rows[r].value(1)), Read(book.at(2 + int(r)).toArray().at(1)))
                << "drawing number";
        // The totals: the window's, under the print's columns, the workbook's.
        EXPECT_EQ(marks->Report().FooterColumnTexts.value(9), marks->Egew->text());
        EXPECT_EQ(marks->Report().FooterColumnTexts.value(10), marks->Eprs->text());
        // One part without a price makes the whole total "on request", although the other parts
        // have prices.
        EXPECT_EQ(marks->Eprs->text(), QStringLiteral("a.A.*"));
        // The data fill array rows 2 and 3, and the totals stand in row 5. Read takes off a "*",
        // so the text is compared without it.
        EXPECT_EQ(Read(book.at(2 + 3).toArray().at(11)), QStringLiteral("a.A."));
        EXPECT_TRUE(pdf.join(u'\n').contains(QStringLiteral("17.12.2026")));
    }
    {
        SCOPED_TRACE("hanger data list");
        auto data = Started<TFMIV14>();
        ASSERT_TRUE(data->HasRows());
        Picture(QStringLiteral("de_hanger_data_list"));
        const auto grid = GridRows(data->DBGrid1);
        ASSERT_EQ(grid.size(), 2u);
        const QStringList pdf = Printed(data->Report(), QStringLiteral("de_hanger_data_list"));
        const QJsonArray book = Exported(data->STARTEXCEL, QStringLiteral("de_hanger_data_list"));
        ExpectSameCells(grid, &data->Report(), pdf, book, 2,
                        {{"drawing", 0, 0, 0}, {"hanger mark", 1, 1, 2}, {"description", 3, 3, 5},
                         {"spring rate", 4, 4, 6}, {"horizontal", 5, 5, 7}, {"lateral", 6, 6, 8},
                         {"vertical", 7, 7, 9}, {"blocking", 8, 8, 10}, {"F(H)", 9, 9, 13}, {"F(Bk)", 10, 10, 14},
                         {"supports", 11, 11, 15}, {"weight", 12, 12, 16}, {"price", 13, 13, 17}});
        EXPECT_EQ(data->Report().FooterColumnTexts.value(12), data->EditGESAMT_GEW->text());
        EXPECT_EQ(data->Report().FooterColumnTexts.value(13), data->EditGESAMT_PRS->text());
    }
    {
        SCOPED_TRACE("extended transfer");
        QString opened;
        // This window writes its workbook during the start itself, so the hook has to be in place
        // before Started is called, and Exported with its button click does not fit here.
        excel::SetOpenFileHook([&opened](const QString &file) {
            opened = file;
            return true;
        });
        auto transfer = Started<TFMIV31>();
        excel::SetOpenFileHook({});
        Picture(QStringLiteral("de_extended_transfer"));
        ASSERT_FALSE(opened.isEmpty());
        const auto result = test::runPython(
            QStringLiteral("import json,openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                           "print(json.dumps([[c for c in r] for r in ws.iter_rows(values_only=True)], default=str))"),
            {opened});
        const QJsonArray book = QJsonDocument::fromJson(result.out.toUtf8()).array();
        QFile::copy(opened, QDir(fOutputs).filePath(QStringLiteral("de_extended_transfer.xlsx")));
        const auto grid = GridRows(transfer->DBGrid1);
        ASSERT_EQ(grid.size(), 2u);
        // No print is compared here, hence the null report and the -1 entries. The workbook data
        // begin at array row 1 instead of 2.
        ExpectSameCells(grid, nullptr, {}, book, 1, {{"drawing", 0, -1, 0}, {"weight", 12, -1, 62}, {"price", 13, -1, 63}});
    }
    {
        SCOPED_TRACE("summary of parts lists");
        auto summary = Started<TFMIV4>();
        Picture(QStringLiteral("de_summary_of_parts_lists"));
        const auto grid = GridRows(summary->DBGrid1);
        // Part 110 occurs in both drawings and is summed into one row; with 36, 934 and the extra
        // item X1 that makes four.
        ASSERT_EQ(grid.size(), 4u) << "three kinds of parts and the extra item";
        const QStringList pdf = Printed(summary->Report(), QStringLiteral("de_summary_of_parts_lists"));
        const QJsonArray book = Exported(summary->STARTEXCEL, QStringLiteral("de_summary_of_parts_lists"));
        ExpectSameCells(grid, &summary->Report(), pdf, book, 2,
                        {{"type", 0, 1, 2}, {"quantity", 2, 5, 3}, {"weight", 3, 6, 4}, {"price", 4, 7, 6}});
    }
    {
        SCOPED_TRACE("parts lists of chosen drawings");
        // Sends print jobs to PDF files in the output folder, where the listings below look for
        // them. The setting is global and is reset at the end of this block.
        zapra::print::SetPdfFolder(fOutputs);
        auto lists = std::make_unique<TFMIV7>();
        // Stands in for the selection dialog by entering both drawing keys directly.
        lists->RunSelection = [](TFMIV7 &) {
            *MultiSelectionKeys = QStringList{QString::number(Priced), QString::number(WithPartOnRequest)};
        };
        // Keeps showing the window from starting a selection of its own, so that the explicit
        // SelectBClick is the one that runs.
        lists->SelectOnActivate = false;
        lists->resize(1360, 720);
        lists->show();
        lists->SelectBClick();
        lists->FormResize();
        Picture(QStringLiteral("de_parts_lists"));
        const auto grid = GridRows(lists->StringGrid1);
        ASSERT_EQ(grid.size(), 3u) << "two parts and the extra item of the first drawing";
        const QJsonArray book = Exported(lists->STARTEXCEL, QStringLiteral("de_parts_lists"));
        ExpectSameCells(grid, nullptr, {}, book, 1,
                        {{"position", 0, -1, 1}, {"type", 1, -1, 5}, {"description", 2, -1, 4}, {"dimension", 3, -1, 9},
                         {"quantity", 4, -1, 6}, {"weight", 5, -1, 7}, {"price", 7, -1, 10}});
        // The parts-list print of the first drawing states the same weights
        // and prices.
        const QStringList before = QDir(fOutputs).entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
        // The job's file name is not known beforehand, so the folder is listed before and after.
        // With three old jobs the new one is at index 3, provided new names sort behind the old
        // ones.
        lists->PRINTENClick();
        const QStringList after = QDir(fOutputs).entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
        ASSERT_GT(after.size(), before.size());
        const QString sheet = test::runProcess(QStringLiteral("/usr/bin/pdftotext"),
                                               {QStringLiteral("-layout"), QDir(fOutputs).filePath(after.at(before.size())),
                                                QStringLiteral("-")})
                                  .out;
        QFile::copy(QDir(fOutputs).filePath(after.at(before.size())),
                    QDir(fOutputs).filePath(QStringLiteral("de_parts_list_print.pdf")));
        for (const QStringList &row : grid)
            for (const int column : {5, 7}) {
                // Columns 5 and 7 are weight and price. They are searched in the spelling of the
                // window, so the print has to use the same decimals and the same on-request text.
                SCOPED_TRACE(row.value(column).trimmed().toStdString());
                EXPECT_TRUE(sheet.contains(row.value(column).trimmed())) << sheet.toStdString();
            }
        zapra::print::SetPdfFolder(QString());
    }
    {
        SCOPED_TRACE("catalogue list");
        const struct
        {
            const char *number, *kbez;
            int quantity;
            // Weight goes into the table, but the price does not: PRS is stored as 0, and the
            // prices here reach the window through PartPrice. The price of 0.0 makes the first row
            // a part on request.
            double weight, price;
        } rows[] = {{"760090-300", "760", 2, 2.5, 0.0}, {"210112", "210", 1, 1.25, 80.45}};
        int counter = 0;
        for (const auto &r : rows)
            DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
                QStringLiteral("INSERT INTO MIV8 (ZAEHLER, PRJINF_ID, STA_N6, STA_N8, BREITE, KBEZ, WST, GEW, PRS, UPOS, "
                               "QTY, LAST_BETRIEB, RDM, BLOCKIERUNG, BLOCKLAST, RDM_KZ) VALUES (0, ?, ?, 0, 0, ?, '1', ?, "
                               "0, ?, ?, 1.5, 168.3, 2, 0.625, '')"),
                {ZapraConfig().CurrentProject().GetProjectId(), QString::fromLatin1(r.number),
                 QString::fromLatin1(r.kbez), r.weight, QStringLiteral("PS-100%1").arg(++counter), r.quantity});
        TFMIV8 catalogue;
        // Compares by prefix, so a key holding only the first part of "760090-300" still finds its
        // row. A number that matches no row gets 0.0.
        catalogue.PartPrice = [&rows](const zapra::input::TMIV8PriceKey &key) {
            for (const auto &r : rows)
                if (QString::fromLatin1(r.number).startsWith(key.partNumber))
                    return r.price;
            return 0.0;
        };
        catalogue.resize(1360, 720);
        catalogue.show();
        QTest::qWait(50);
        Picture(QStringLiteral("de_catalogue_list"));
        ASSERT_EQ(catalogue.DBGrid2->rowCount(), 2);
        EXPECT_EQ(catalogue.DBGrid2->item(0, 4)->text(), QStringLiteral("1,50")) << "the session's decimal comma";
        // The export prices the rows and keeps the prices; the print then
        // states them row by row.
        const QJsonArray book = Exported(catalogue.STARTEXCEL, QStringLiteral("de_catalogue_list"));
        // Starts with a text, so that the check below also fails if the click never leads to a
        // preview.
        QString failure = QStringLiteral("no preview");
        catalogue.ShowPreview = [&](const report::TReport &report) {
            failure = report.SavePdf(QDir(fOutputs).filePath(QStringLiteral("de_catalogue_list.pdf")));
        };
        QTest::mouseClick(catalogue.DRUCK, Qt::LeftButton);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        const QStringList pdf = test::runProcess(QStringLiteral("/usr/bin/pdftotext"),
                                                 {QStringLiteral("-layout"),
                                                  QDir(fOutputs).filePath(QStringLiteral("de_catalogue_list.pdf")),
                                                  QStringLiteral("-")})
                                    .out.split(u'\n');
        const report::TReport &report = catalogue.Report();
        ASSERT_EQ(report.Rows.size(), 2u);
        // The print rows serve as the reference here, so the print column equals the grid column
        // in the call below; what is really tested is the PDF and the workbook.
        std::vector<QStringList> printed(report.Rows.begin(), report.Rows.end());
        // Print columns: no., type, description, mark, quantity, weight,
        // material, price; workbook: no., mark, description, type,
        // quantity, weight (one part), material, ..., price (one part).
        ExpectSameCells(printed, &report, pdf, book, 1, {{"type", 1, 1, 3}, {"quantity", 4, 4, 4}});
        for (size_t r = 0; r < printed.size(); ++r) {
            SCOPED_TRACE(r);
            const QJsonArray row = book.at(1 + int(r)).toArray();
            // The print states the weight of the whole row, the workbook that of one part: 2 x 2.5
            // is printed as 5,00.
            EXPECT_EQ(Read(printed[r].value(5)), Number(row.at(4).toDouble() * row.at(5).toDouble())) << "weight";
            // A priced part has a number in the workbook and is multiplied by its quantity, here 1
            // x 80.45. A part on request has a text there, which is compared as it stands.
            if (row.at(12).isDouble())
                EXPECT_EQ(Read(printed[r].value(7)), Number(row.at(4).toDouble() * row.at(12).toDouble())) << "price";
            else
                EXPECT_EQ(Read(printed[r].value(7)), Read(row.at(12))) << "price on request";
        }
        EXPECT_EQ(Read(report.Rows[1].value(7)), Number(80.45)) << "a priced part after one on request";
    }
}

namespace {

/// The value written right of each label on a sheet (the next text on the
/// label's line), for the labels given.
QHash<QString, QString> ValuesRightOf(const gdi::RecordingDeviceContext &dc, const QStringList &labels)
{
    // Works on the recorded text calls, so labels and values are matched by their drawing
    // positions and not by the order in which they were drawn.
    const auto texts = dc.callsOf(gdi::RecordedCall::Kind::TextOut);
    QHash<QString, QString> values;
    for (const gdi::RecordedCall &label : texts) {
        const QString text = QString::fromStdU16String(label.text).trimmed();
        if (!labels.contains(text))
            continue;
        const gdi::RecordedCall *next = nullptr;
        // Among the texts at exactly the same height, the one with the smallest x beyond the label
        // wins.
        for (const gdi::RecordedCall &c : texts)
            if (c.points[0].y == label.points[0].y && c.points[0].x > label.points[0].x
                && (next == nullptr || c.points[0].x < next->points[0].x))
                next = &c;
        // A label with nothing to its right stays out of the result, which the caller sees as a
        // missing label. If a label occurs twice, the later one replaces the earlier.
        if (next != nullptr)
            values.insert(text, QString::fromStdU16String(next->text).trimmed());
    }
    return values;
}

} // namespace

// One label, one number: every load label the parts-list print shares with
// the drawing sheet stands over the sheet's value; the entered load is
// labelled as the sheet labels it, and F(W) (the working load with the
// parts' own weight) is the sheet's alone.
TEST_F(GermanListSession, ThePartsListPrintStatesTheSheetsLoadsUnderTheSheetsLabels)
{
    const GermanLanguage german;
    ASSERT_TRUE(german.loaded);
    const QString folder = QCoreApplication::applicationDirPath();
    ProgramDir = folder + QLatin1Char('/');
    test::LoadDemoSupport(ZAPRA_SUPPORT_RECORDS_DIR, "spring-hanger", folder.toStdU16String());
    test::FillDemoSheetData(false);
    test::FillDemoPartList();
    // Set after the demo support is loaded, as loading would otherwise overwrite these values.
    // Both sheets read the same global record.
    KFields.K_S_Y_KZ = true;
    KFields.K_S_CS_KZ = false;
    KFields.K_KALWAR_KZ = false;
    // The entered load differs from the working load, 5.00 against 5.09, so a sheet that printed
    // one under the other's label would be caught.
    KFields.K_LAST = 5.0;
    KFields.K_LAST_WARM_RES = 5.09;
    KFields.K_LAST_KALT_RES = 6.18;
    KFields.K_LAST_AUSG = 6.18;
    KFields.K_LAST_BLOK = 6.18;
    // The same unit letter goes into the parts-list options below; with different units the two
    // sheets could not state equal numbers.
    PrintSettings.DRCK_EH_KZ = u'A';

    gdi::RecordingDeviceContext sheet;
    // At 360 dots per inch, 4209 x 2976 dots are 297 x 210 mm, which is A4 landscape.
    sheet.setDeviceCaps(gdi::DeviceCap::LOGPIXELSX, 360);
    sheet.setDeviceCaps(gdi::DeviceCap::LOGPIXELSY, 360);
    sheet.setDeviceCaps(gdi::DeviceCap::HORZRES, 4209);
    sheet.setDeviceCaps(gdi::DeviceCap::VERTRES, 2976);
    test::TMemorySettings settings;
    settings.SetWidthMain(3);
    settings.SetWidthHelp(1);
    sheets::TZapraDrawingPage page;
    page.SetSettings(&settings);
    page.Generate(sheet, 4209, 2976, 0, 0, QStringLiteral("EUR"), 1.0, true, true, true, true, true, true, true, true,
                  false, true, false, false, -1);

    gdi::RecordingDeviceContext list;
    // At 600 dots per inch, the 4960 x 7016 dots passed below are 210 x 297 mm, which is A4
    // portrait. The resolutions of the two devices need not agree, since only texts on the same
    // device are compared by position.
    list.setDeviceCaps(gdi::DeviceCap::LOGPIXELSX, 600);
    list.setDeviceCaps(gdi::DeviceCap::LOGPIXELSY, 600);
    sheets::SetPartsListSheetMapping(list);
    sheets::TPartsListSheetOptions options;
    options.UnitLetter = u'A';
    options.Prices = true;
    options.PriceUnit = QStringLiteral("EUR");
    sheets::PrintPartsListSheet(list, 4960, 7016, options);

    const QString input = LoadLanguageString(sheets::texts::InputHotLoad);
    const QString working = LoadLanguageString(sheets::texts::LoadWorking);
    const QString cold = LoadLanguageString(sheets::texts::LoadCold);
    const QString blocking = LoadLanguageString(sheets::texts::LoadBlocking);
    // Pins the German wording once. The labels come from the language resources on both sides, so
    // the comparisons alone would also pass in another language.
    EXPECT_EQ(input, QStringLiteral("Eingabe F(H) ="));
    const QStringList labels{input, working, cold, blocking};
    const QHash<QString, QString> onSheet = ValuesRightOf(sheet, labels);
    const QHash<QString, QString> onList = ValuesRightOf(list, labels);
    EXPECT_EQ(onSheet.value(input), QStringLiteral("5,00"));
    EXPECT_EQ(onSheet.value(working), QStringLiteral("5,09"));
    EXPECT_EQ(onList.value(input), QStringLiteral("5,00"));
    EXPECT_FALSE(onList.contains(working)) << "F(W) on the parts-list print: " << onList.value(working).toStdString();
    int shared = 0;
    // Goes through the labels found on the parts list, so each of them must also stand on the
    // drawing sheet; the reverse is not required, because F(W) is missing from the list.
    for (auto it = onList.cbegin(); it != onList.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(onSheet.contains(it.key())) << "a label the drawing sheet does not have";
        EXPECT_EQ(it.value(), onSheet.value(it.key()));
        ++shared;
    }
    // The loop would pass without a single comparison if no label were found. Of the four labels
    // F(W) is ruled out above, so the other three must all have been compared.
    EXPECT_GE(shared, 3) << "input, cold and blocking loads";
}
