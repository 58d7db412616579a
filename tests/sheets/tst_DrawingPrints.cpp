// "Prints of drawings" over fresh embedded databases: drawings of one
// project printed through the PDF switch in one job or one job each, the
// saved order of the print list, the print loop's abort and failures, and
// the window's controls. The drawing library is scripted.

#include "CatalogueFixture.h"
#include "DemoSheet.h"
#include "SheetsTestSupport.h"

#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/print/Printer.h"
#include "sheets/gui/DRUCK.h"
#include "sheets/gui/MIV3.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Named: the test files are built in units of several.
namespace drawing_prints_test {

using zapra::test::SetChars;

// One stored drawing of the test project. Store copies these values into the global drawing record
// before saving, so a new field has an effect only once Store hands it on.
struct TDrawing
{
    int LfdNr;
    const char *Mark;
    std::int32_t PanX;
    float Zoom;
    char KonstKz;
    // Together with KonstKz 'A' this selects the notice the tests expect: 2 goes with the error
    // text, -1 with the warning text, and 0 with no notice.
    std::int16_t FmtNr;
};

// Drawings of user 4: one read in automatically with errors (5), one with
// warnings (6); stored views of their own (zoom 0 for 9).
constexpr TDrawing Drawings[] = {
    {3, "ab-12", 40, 2.0F, ' ', 0},
    {5, "H-5", 0, 1.0F, 'A', 2},
    {6, "H-6", 0, 1.0F, 'A', -1},
    {9, "H-9", 70, 0.0F, ' ', 0},
};

// The text of the key as the window's grids hold it. User 4 is fixed here and in Store, so both
// must change together; for drawing 9 the job title is expected to be ZAPRA4000009.
QString KeyOf(int lfd) { return QString::number(ComposeSupportKey(4, lfd)); }

// Fixture that stores the four drawings, sends PDF output to a temporary folder and scripts the
// drawing library. The window is created at the first call of Form(), so a test can set options
// before the window exists, and can get a new window by resetting m_form and calling Form() again.
class DrawingPrintsTest : public zapra::test::CatalogueFixture
{
protected:
    void SetUp() override
    {
        // The base sets up first because Store saves into the databases it provides.
        CatalogueFixture::SetUp();
        ProgramDir = QStringLiteral("/opt/zapra/bin/");
        for (const TDrawing &d : Drawings)
            Store(d);
        // Store leaves the last drawing in the global record. Clearing it and the current key
        // makes sure a print has to read its drawings from the database and can't pass on
        // leftovers.
        ClearSupportRecord();
        CurrentSupportKeyText.clear();
        ASSERT_TRUE(m_pdf.isValid());
        zapra::print::SetPdfFolder(m_pdf.path());
        m_library = std::make_unique<zapra::sheets::TScopedDrawLibrary>(m_lib.Entry());
    }
    void TearDown() override
    {
        // Taken down in the reverse order of use: the window goes while the library and the PDF
        // folder it prints with are still in place.
        m_form.reset();
        m_library.reset();
        zapra::print::SetPdfFolder(QString());
        // These settings are global and would reach the next test: the sort order test switches
        // internal use on, and closing the window stores the file name option.
        ZapraConfig().Settings().SetTRAVIK_INTERN_USE(false);
        ZapraConfig().Settings().SetDXF_Filename(0);
        CurrentSupportKeyText.clear();
        CatalogueFixture::TearDown();
    }

    // Saves one drawing the way the program does, by filling the global record and calling
    // SaveSupport. Each call starts from cleared globals, so nothing of the drawing stored before
    // gets into the next row.
    static void Store(const TDrawing &d)
    {
        zapra::test::ResetDrawingState();
        ClearPartList();
        ClearExtraItems();
        ClearPartBuffer();
        zapra::test::FillDemoSheetData(false);
        KFields.K_SCHRIFT_1 = QStringLiteral("Demo Engineering");
        KFields.K_NR = 4;
        KFields.K_LFD_NR = d.LfdNr;
        // The key must be made from the same user and number as K_NR and K_LFD_NR, since Choose
        // looks drawings up by KeyOf.
        KFields.K_F_NR_AUS = ComposeSupportKey(4, d.LfdNr);
        KFields.K_A_NR = 101;
        KFields.K_KONST_KZ[0] = char16_t(d.KonstKz);
        KFields.K_FMT_NR = d.FmtNr;
        SetChars(KFields.K_POS_NR, QString::fromLatin1(d.Mark));
        // The part list filled with the demo data is counted as empty, so the drawing is saved
        // without it.
        PartList.Count = 0;
        // The view is saved with the drawing; the view test later finds these values again in the
        // library calls.
        Uebergabe2.PanX = d.PanX;
        Uebergabe2.Zoom = d.Zoom;
        QString error;
        ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
    }

    // Creates the window on first use and returns the same one until m_form is reset. Don't keep
    // the reference across a reset, as the window it names is then gone.
    TFMIV3 &Form()
    {
        if (!m_form) {
            m_form.reset(T_TemplateFormSelGrids::CreateForm<TFMIV3>());
            m_form->resize(760, 480);
        }
        return *m_form;
    }

    /// Moves the drawings of `keys` into the print list, in that order.
    void Choose(const QStringList &keys)
    {
        // Each key is searched for again, because moving a row to the print list shifts the rows
        // below it. Row 0 is the heading, so the search starts at 1 and a result above 0 means
        // found. Column 5 is the hidden key column.
        TFMIV3 &form = Form();
        for (const QString &key : keys) {
            int found = -1;
            for (int row = 1; row < form.StringGrid1->RowCount(); ++row)
                if (form.StringGrid1->Cells(5, row) == key)
                    found = row;
            ASSERT_GT(found, 0) << key.toStdString();
            form.StringGrid1->SelectRows(found, found);
            form.SingelRechts->click();
        }
    }

    // Sorted by name, which is also the order of the jobs, since job numbers are padded to four
    // digits.
    QStringList PdfFiles() const { return QDir(m_pdf.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name); }
    QString PdfInfo(const QString &file) const
    {
        return zapra::test::runProcess(QStringLiteral("pdfinfo"), {QDir(m_pdf.path()).filePath(file)}).out;
    }
    // Takes one value from the output of pdfinfo: for "Pages" the line "Pages:   3" gives "3". The
    // colon belongs to the match, so a longer name with the same start isn't taken. A missing
    // field gives an empty string, which fails the comparison in the test.
    static QString Field(const QString &info, const QString &name)
    {
        for (const QString &line : info.split(u'\n'))
            if (line.startsWith(name + u':'))
                return line.mid(name.size() + 1).trimmed();
        return QString();
    }
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const TMessageRequest &r : messages.Requests())
            texts << r.text;
        return texts;
    }
    // The state required after a print run however it ended: both grids enabled, the progress
    // dialog gone and the printer no longer in a job.
    void ExpectListsUsable()
    {
        EXPECT_TRUE(Form().StringGrid1->isEnabled());
        EXPECT_TRUE(Form().StringGrid2->isEnabled());
        EXPECT_EQ(Form().PrintInfo(), nullptr);
        EXPECT_FALSE(zapra::print::Printer().Printing());
    }

    // The order matters at destruction: members go in reverse, so the window is destroyed before
    // the library scope, and that before the scripted library and the folder.
    QTemporaryDir m_pdf;
    zapra::test::TScriptedLibrary m_lib;
    std::unique_ptr<zapra::sheets::TScopedDrawLibrary> m_library;
    std::unique_ptr<TFMIV3> m_form;
};

const QString ReadWithErrors = QStringLiteral("Support was read in automatically\nand contains errors !\nPlease check datas !");
const QString ReadWithWarnings =
    QStringLiteral("Support was read in automatically\nand contains warnings !\nPlease check datas !");

// A joint job also prints the drawing read in with errors: the first case expects three pages and
// the notice as well. Single jobs skip such a drawing. A list of one drawing is titled by its key,
// a longer one by the general title.
TEST_F(DrawingPrintsTest, OneJobHoldsASheetPerDrawingOnLandscapePagesWithTheNoticesOfDrawingsReadIn)
{
    struct TCase
    {
        QStringList keys;
        QString title;
        QString pages;
        QStringList notices;
    };
    const TCase cases[] = {
        {{KeyOf(3), KeyOf(9), KeyOf(5)}, QStringLiteral("ZAPRA drawings"), QStringLiteral("3"), {ReadWithErrors}},
        {{KeyOf(9)}, QStringLiteral("ZAPRA4000009"), QStringLiteral("1"), {}},
        {{KeyOf(6), KeyOf(3)}, QStringLiteral("ZAPRA drawings"), QStringLiteral("2"), {ReadWithWarnings}},
    };
    // Runs on through the cases, because the files of earlier cases stay in the folder and the
    // numbering continues.
    int job = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " " + c.keys.join(u' ').toStdString());
        // A new window starts with an empty print list and all drawings on the left.
        m_form.reset();
        messages.Clear();
        Choose(c.keys);
        ASSERT_EQ(Form().PrintListKeys(), c.keys);
        Form().Drucken->click();
        ++job;
        // Width 4, base 10 and fill '0' make job 1 "job-0001.pdf".
        const QString file = QStringLiteral("job-%1.pdf").arg(job, 4, 10, QLatin1Char('0'));
        ASSERT_EQ(PdfFiles().size(), job);
        const QString info = PdfInfo(file);
        EXPECT_EQ(Field(info, QStringLiteral("Title")), c.title) << info.toStdString();
        EXPECT_EQ(Field(info, QStringLiteral("Pages")), c.pages);
        // 842 x 595 points is A4 in landscape.
        EXPECT_TRUE(Field(info, QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595"))) << info.toStdString();
        EXPECT_EQ(MessageTexts(), c.notices);
        ExpectListsUsable();
    }
}

TEST_F(DrawingPrintsTest, EachSheetIsDrawnInTheViewStoredWithItsDrawingAndTheChosenOptions)
{
    Choose({KeyOf(3), KeyOf(9)});
    Form().Positionen1->trigger(); // off, and the nut numbers with it
    Form().Drucken->click();
    ASSERT_EQ(PdfFiles().size(), 1);
    // The library draws each sheet's support (more than once with a side
    // view): every call of a sheet has that drawing's view.
    QList<std::int32_t> pans;
    // Successive calls with the same pan are folded into one entry, so 40, 40, 70 becomes 40, 70.
    // If the sheets were mixed or a view carried over, the list would differ, for example 40, 70,
    // 40.
    for (const zapra::test::TLibraryCall &call : m_lib.Calls) {
        // Calls without a canvas draw nothing on a sheet and don't count here.
        if (!call.HadCanvas)
            continue;
        if (pans.isEmpty() || pans.last() != call.View.PanX)
            pans << call.View.PanX;
        // Pan 40 marks drawing 3, stored with zoom 2.0. The other sheet is drawing 9, whose stored
        // zoom of 0 must reach the library as 1.0.
        EXPECT_EQ(call.View.Zoom, call.View.PanX == 40 ? 2.0F : 1.0F) << "zoom 0 is printed as 1.0";
        EXPECT_EQ(call.View.ShowPositions, 0);
        EXPECT_EQ(call.View.ShowNutPositions, 0);
    }
    EXPECT_EQ(pans, (QList<std::int32_t>{40, 70}));
}

// Every print of a drawing states prices as the user's options say, as the
// review and the drawing windows do: reading a drawing for its sheet does
// not switch them off.
TEST_F(DrawingPrintsTest, TheSheetsStatePricesAsTheUsersOptionsSay)
{
    int job = 0;
    for (const bool prices : {true, false}) {
        SCOPED_TRACE(prices);
        // The options are changed in the user's record before the new window is created, so that
        // window and its prints work with the new values.
        auto &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        user.edit();
        user.setValue(QStringLiteral("F_PREISE"), prices ? 1 : 0);
        user.setValue(QStringLiteral("F_TGKURS"), 1.0);
        user.setValue(QStringLiteral("F_PRS_EINHEIT"), QStringLiteral("EUR"));
        user.post();
        m_form.reset();
        Choose({KeyOf(3), KeyOf(9)});
        // Called directly so that the label is up to date before it is read.
        Form().FormActivate();
        EXPECT_EQ(Form().LPrices->text(), prices ? QStringLiteral("Sheets with prices [EUR] (options)")
                                                 : QStringLiteral("Sheets with material, no prices (options)"));
        Form().Drucken->click();
        ++job;
        const QString file = QDir(m_pdf.path()).filePath(QStringLiteral("job-%1.pdf").arg(job, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(QFileInfo::exists(file));
        // The last argument "-" makes pdftotext write to standard output, and -layout keeps the
        // columns of the page.
        const QString text =
            zapra::test::runProcess(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}).out;
        // One price list for each of the two sheets, so the second drawing must state prices as
        // well as the first.
        EXPECT_EQ(text.count(QStringLiteral("[EUR]")), prices ? 2 : 0) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Price List")), prices ? 2 : 0) << text.toStdString();
        EXPECT_TRUE(PrintSettings.PREISE == prices) << "the user's option stays as it was";
    }
}

// Each drawing becomes a job of its own. Drawing 5 is left out for its errors, so three chosen
// drawings give two files; drawing 6 is printed without its warning being told. The mark stored as
// "ab-12" is expected in capitals in the title.
TEST_F(DrawingPrintsTest, SingleJobsAreTitledByHangerMarkOrKeyAndSkipADrawingReadInWithErrors)
{
    struct TCase
    {
        bool hangerMark;
        QStringList titles;
    };
    const TCase cases[] = {
        {true, {QStringLiteral("AB-12"), QStringLiteral("H-6")}},
        {false, {QStringLiteral("ZAPRA4000003"), QStringLiteral("ZAPRA4000006")}},
    };
    int job = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.hangerMark);
        m_form.reset();
        messages.Clear();
        Choose({KeyOf(3), KeyOf(5), KeyOf(6)});
        // The choice of file name is open only while single jobs are switched on.
        EXPECT_FALSE(Form().Dateiname1->isEnabled());
        Form().PrtSingle->click();
        EXPECT_TRUE(Form().Dateiname1->isEnabled());
        (c.hangerMark ? Form().UPosition1 : Form().ZAPRANr1)->trigger();
        Form().Drucken->click();
        // job still holds the count before this run, so the first case expects 2 files and the
        // second 4.
        ASSERT_EQ(PdfFiles().size(), job + 2);
        for (const QString &title : c.titles) {
            ++job;
            const QString info = PdfInfo(QStringLiteral("job-%1.pdf").arg(job, 4, 10, QLatin1Char('0')));
            EXPECT_EQ(Field(info, QStringLiteral("Title")), title);
            EXPECT_EQ(Field(info, QStringLiteral("Pages")), QStringLiteral("1"));
            EXPECT_TRUE(Field(info, QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595")));
        }
        // Errors are told and the drawing skipped; warnings are not told.
        EXPECT_EQ(MessageTexts(), QStringList{ReadWithErrors});
        ExpectListsUsable();
    }
    // Closing keeps the file name option.
    Form().UPosition1->trigger();
    // Closing stores the option as 1 for the hanger mark, and the window created next must show it
    // checked.
    Form().reject();
    EXPECT_EQ(ZapraConfig().Settings().GetDXF_Filename(), 1);
    m_form.reset();
    EXPECT_TRUE(Form().UPosition1->isChecked());
}

// The progress hook runs before the drawing of its row is finished: with an abort at row 2, single
// jobs leave one file, that of row 1. A joint job leaves no file at all, even though its first row
// was already gone through.
TEST_F(DrawingPrintsTest, AbortInTheProgressDialogStopsThePrintingAndLeavesTheWindowUsable)
{
    struct TCase
    {
        bool single;
        int abortAtRow;
        int files;
    };
    // Single jobs: the first job is printed; one job: nothing is.
    for (const TCase c : {TCase{true, 2, 1}, TCase{false, 2, 0}, TCase{false, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << "single " << c.single << " row " << c.abortAtRow);
        // The folder is emptied for each case so that the file count belongs to this run alone.
        for (const QString &file : PdfFiles())
            QFile::remove(QDir(m_pdf.path()).filePath(file));
        m_form.reset();
        messages.Clear();
        m_lib.Calls.clear();
        Choose({KeyOf(3), KeyOf(6), KeyOf(9)});
        Form().PrtSingle->setChecked(c.single);
        QList<int> steps;
        // The hook clicks the dialog's button from inside the print loop, as a user would during a
        // run. The rows it records show where the loop stopped.
        Form().AfterProgressStep = [this, &steps, c](int row) {
            steps << row;
            ASSERT_NE(Form().PrintInfo(), nullptr);
            if (row == c.abortAtRow)
                Form().PrintInfo()->Button1->click();
        };
        Form().Drucken->click();
        EXPECT_EQ(PdfFiles().size(), c.files);
        EXPECT_EQ(steps.size(), c.abortAtRow) << "no drawing after the abort";
        // An abort is the user's own: nothing to report.
        EXPECT_TRUE(messages.Requests().empty()) << MessageTexts().join(u'|').toStdString();
        ExpectListsUsable();
        EXPECT_TRUE(Form().Drucken->isEnabled());
    }
}

TEST_F(DrawingPrintsTest, AFailingSheetIsNamedAtTheEndAndTheOtherDrawingsArePrinted)
{
    // The library fails on the second drawing's sheet, after its page began.
    zapra::sheets::TDrawLibraryEntry scripted = m_lib.Entry();
    // Takes the place of the fixture's library until the end of the test. It passes calls on to
    // the scripted entry unless the global record holds drawing 9, the one being drawn at that
    // moment.
    zapra::sheets::TScopedDrawLibrary failing([scripted](auto... args) -> std::int32_t {
        if (KFields.K_LFD_NR == 9)
            throw std::runtime_error("sheet of 9 failed");
        return scripted(args...);
    });
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single);
        for (const QString &file : PdfFiles())
            QFile::remove(QDir(m_pdf.path()).filePath(file));
        m_form.reset();
        messages.Clear();
        Choose({KeyOf(3), KeyOf(9), KeyOf(6)});
        Form().PrtSingle->setChecked(single);
        int steps = 0;
        Form().AfterProgressStep = [&steps](int) { ++steps; };
        Form().Drucken->click();
        // Every drawing is gone through; the failing one is named at the end.
        EXPECT_EQ(steps, 3);
        // The failing sheet had already begun its page, so in single mode its job still leaves a
        // file and the count is 3.
        EXPECT_EQ(PdfFiles().size(), single ? 3 : 1);
        const std::vector<TMessageRequest> boxes = messages.Requests();
        ASSERT_FALSE(boxes.empty());
        // The summary is looked for in the last box, since the joint job also tells the warnings
        // of drawing 6 before it.
        EXPECT_EQ(boxes.back().type, mtWarning);
        EXPECT_TRUE(boxes.back().text.contains(QStringLiteral("Drawing %1: sheet of 9 failed")
                                                   .arg(DrawingNumberFromParts(QStringLiteral("4"), QStringLiteral("9")))))
            << boxes.back().text.toStdString();
        ExpectListsUsable();
    }
}

// A stored row no sheet can be drawn from (written by another tool): the
// job prints the others and names it at its end, with the reason.
TEST_F(DrawingPrintsTest, ADrawingThatCannotBeDrawnIsLeftOutAndNamedAtTheEndOfTheJob)
{
    Store({7, "X-7", 0, 1.0F, ' ', 0});
    // The row is saved in good order first and then changed by SQL, which sets the configuration
    // number to 0 without going through SaveSupport.
    DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 0 WHERE K_F_NR_AUS = ?"),
                                     {KeyOf(7).toLongLong()});
    const QString named = QStringLiteral("Drawing %1: The support names configuration 0, which the catalogue does not have.")
                              .arg(DrawingNumberFromParts(QStringLiteral("4"), QStringLiteral("7")));
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single);
        for (const QString &file : PdfFiles())
            QFile::remove(QDir(m_pdf.path()).filePath(file));
        m_form.reset();
        messages.Clear();
        Choose({KeyOf(3), KeyOf(7), KeyOf(9)});
        Form().PrtSingle->setChecked(single);
        Form().Drucken->click();
        if (single) {
            // Unlike a sheet that fails after its page began, this drawing leaves neither a file
            // nor, in the joint job, an empty page.
            EXPECT_EQ(PdfFiles().size(), 2);
        } else {
            ASSERT_EQ(PdfFiles().size(), 1);
            EXPECT_EQ(Field(PdfInfo(PdfFiles().first()), QStringLiteral("Pages")), QStringLiteral("2"));
        }
        // None of the chosen drawings was read in automatically, so the closing summary is the
        // only box.
        ASSERT_EQ(messages.Requests().size(), 1u) << MessageTexts().join(u'|').toStdString();
        EXPECT_EQ(messages.Requests()[0].type, mtWarning);
        EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("These drawings could not be printed:\n\n") + named);
        ExpectListsUsable();
    }
}

TEST_F(DrawingPrintsTest, PrintAndPrinterSetupFollowThePrintList)
{
    TFMIV3 &form = Form();
    EXPECT_FALSE(form.Drucken->isEnabled());
    EXPECT_FALSE(form.Drucken1->isEnabled());
    EXPECT_TRUE(form.BitBtn2->isEnabled()) << "setup is open at the start";
    EXPECT_EQ(form.StringGrid1->ColCount(), 7);
    EXPECT_TRUE(form.StringGrid1->isColumnHidden(5));
    EXPECT_TRUE(form.StringGrid1->isColumnHidden(6));

    Choose({KeyOf(9), KeyOf(3)});
    // Read through the Qt property because the list mixes buttons and menu actions, and QObject,
    // their common base here, has no isEnabled().
    for (QObject *control : std::initializer_list<QObject *>{form.Drucken, form.Drucken1, form.BitBtn2, form.DruckerSetu1})
        EXPECT_TRUE(control->property("enabled").toBool()) << control->objectName().toStdString();

    // Dragging rows back, the last one too.
    for (int left : {1, 0}) {
        form.StringGrid2->SelectRows(1, 1);
        ASSERT_TRUE(form.StringGrid1->DropRowsFrom(form.StringGrid2));
        EXPECT_EQ(form.PrintListKeys().size(), left);
        // With one row left the controls stay on; with none they all go off, printer setup
        // included, although setup was open before anything had been chosen.
        for (QObject *control :
             std::initializer_list<QObject *>{form.Drucken, form.Drucken1, form.BitBtn2, form.DruckerSetu1})
            EXPECT_EQ(control->property("enabled").toBool(), left > 0) << control->objectName().toStdString();
    }
    // A double click moves a row right.
    form.StringGrid1->SelectRows(1, 1);
    emit form.StringGrid1->cellDoubleClicked(0, 0);
    EXPECT_TRUE(form.Drucken->isEnabled());
}

TEST_F(DrawingPrintsTest, PositionNumbersSwitchTheNutNumbersTooAndWriteTheTransferRecord)
{
    TFMIV3 &form = Form();
    // The position numbers are on at the start, so the first trigger switches them off and the
    // second on again.
    for (const bool on : {false, true}) {
        form.Positionen1->trigger();
        EXPECT_EQ(form.Positionen1->isChecked(), on);
        EXPECT_EQ(form.PositionenMuttern1->isChecked(), on);
        EXPECT_EQ(Uebergabe2.ShowPositions, on ? 1 : 0);
        EXPECT_EQ(Uebergabe2.ShowNutPositions, on ? 1 : 0);
    }
    // The link works one way: switching the nut numbers off alone leaves the position numbers on.
    form.PositionenMuttern1->trigger();
    EXPECT_EQ(Uebergabe2.ShowNutPositions, 0);
    EXPECT_EQ(Uebergabe2.ShowPositions, 1);
    form.Bemassung1->trigger();
    EXPECT_EQ(Uebergabe2.ShowDimensions, form.Bemassung1->isChecked() ? 1 : 0);

    // Activation: the printer hint and the record count.
    form.FormActivate();
    EXPECT_EQ(form.Drucken->toolTip(), QStringLiteral("Printer : PDF"));
    // The four drawings stored in SetUp.
    EXPECT_EQ(form.StatusBar1->currentMessage(), QStringLiteral("Number of records: 4"));
}

TEST_F(DrawingPrintsTest, TheSavedOrderIsStoredAndRestoredAndAFailureKeepsTheOldOrder)
{
    // Set before the window is created, which shows the sort buttons only for internal use.
    ZapraConfig().Settings().SetTRAVIK_INTERN_USE(true);
    // Drawings 3 and 5 get an old order, so that saving has something to clear: drawings outside
    // the print list must end at 0.
    project().exec(QStringLiteral("UPDATE KONSTR10 SET K_SAV_ORDER = 7 WHERE K_LFD_NR IN (3, 5)"));
    // Reads the orders through isql and not through the window, so the check rests on what is
    // stored. The lines are joined into one, and the column heading before the first '<' is cut
    // off.
    const auto orders = [this] {
        const QString out = zapra::test::isql(databaseFile(zapra::data::DatabaseKind::Project),
                                              QStringLiteral("select '<' || K_LFD_NR || ':' || K_SAV_ORDER || '>' "
                                                             "from KONSTR10 order by K_LFD_NR;"))
                                .out.simplified();
        return out.mid(out.indexOf(u'<'));
    };
    TFMIV3 &form = Form();
    EXPECT_TRUE(form.btnSaveSortOrder->isVisibleTo(&form));
    EXPECT_TRUE(form.btnLoadSortOrder->isVisibleTo(&form));

    Choose({KeyOf(9), KeyOf(6)});
    form.btnSaveSortOrder->click();
    // The place in the print list is the number stored: 9 was chosen first and gets 1, 6 gets 2.
    EXPECT_EQ(orders(), QStringLiteral("<3:0> <5:0> <6:2> <9:1>")) << orders().toStdString();
    EXPECT_TRUE(messages.Requests().empty());

    // Restoring: exactly those two, in their order, also from a list read anew.
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened);
        if (reopened)
            m_form.reset();
        // Drawing 3 is put in the print list first to show that loading replaces the list: it must
        // go back to the left, where 2 of the 4 drawings then remain.
        Choose({KeyOf(3)});
        Form().btnLoadSortOrder->click();
        EXPECT_EQ(Form().PrintListKeys(), (QStringList{KeyOf(9), KeyOf(6)}));
        EXPECT_TRUE(Form().Drucken->isEnabled());
        EXPECT_EQ(Form().StringGrid1->RowCount() - 1, 2);
    }

    // A failure after the first update: the old order stays, one message.
    project().exec(QStringLiteral("CREATE EXCEPTION E_TEST_INJECTED 'injected failure of the test'"));
    // Saving 3 and 5 gives 3 the order 1, which passes, and 5 the order 2, which raises the
    // exception. The update already made must then be undone with the rest.
    project().exec(QStringLiteral("CREATE TRIGGER T_TEST_ORDER_FAIL FOR KONSTR10 BEFORE UPDATE AS BEGIN "
                                  "IF (NEW.K_SAV_ORDER = 2) THEN EXCEPTION E_TEST_INJECTED; END"));
    // Empties the print list, so that the order to be saved holds just 3 and 5.
    Form().NachLinks->click();
    Choose({KeyOf(3), KeyOf(5)});
    messages.Clear();
    Form().btnSaveSortOrder->click();
    EXPECT_EQ(orders(), QStringLiteral("<3:0> <5:0> <6:2> <9:1>")) << orders().toStdString();
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].type, mtError);
    // The window still had 3 and 5 chosen; loading brings back 9 and 6 from the database, so the
    // failed save left the stored order usable.
    Form().btnLoadSortOrder->click();
    EXPECT_EQ(Form().PrintListKeys(), (QStringList{KeyOf(9), KeyOf(6)}));
}

// Internal use is off here, as TearDown leaves it. isVisibleTo asks whether a button would show
// along with its window, so the window itself needn't be on screen.
TEST_F(DrawingPrintsTest, TheSortButtonsAreForInternalUseOnly)
{
    EXPECT_FALSE(Form().btnSaveSortOrder->isVisibleTo(&Form()));
    EXPECT_FALSE(Form().btnLoadSortOrder->isVisibleTo(&Form()));
}

} // namespace drawing_prints_test
