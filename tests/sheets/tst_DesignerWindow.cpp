// The designer's drawing window over fresh embedded databases: a demo
// support calculated headless, saved, overwritten, refused; the counter near
// its end; the loop's results; a save failure; checked with isql-fb.

#include "DrawingWindowSupport.h"

#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "sheets/gui/MIVGRAHPLUS.h"
#include "sheets/gui/MIVGRAPH100.h"
#include "sheets/gui/SmallEditDialogs.h"
#include "data/catalogue/ABHGNR.h"
#include "platform/print/Printer.h"
#include <QLabel>
#include <QScrollBar>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zapra::data::DatabaseKind;

// Drives the designer's drawing window through saving, deleting, printing, panning and closing on
// a calculated support. SetUp has to calculate the support before it builds the window, because
// the window works on the program-wide records KFields, PartList, ExtraItemList and Uebergabe2. A
// test first queues the answers to the message boxes it expects, then triggers an action, and
// afterwards compares the window's state, those records and the rows in the databases. A second
// fixture, for clamp supplements, builds its windows itself because each case needs its own
// calculation.
class DesignerWindow : public zapra::test::DrawingWindowTest
{
protected:
    void SetUp() override
    {
        DrawingWindowTest::SetUp();
        Calculated();
        window = std::make_unique<TFMIVGRAPH100>();
        window->show();
        // Called by hand so that the window's activation work is done whether or not the platform
        // really activates it.
        window->FormActivate();
    }
    void TearDown() override
    {
        // The window is destroyed first, while everything the base fixture set up still exists.
        window.reset();
        DrawingWindowTest::TearDown();
    }
    // Composed anew on each call, so it follows a K_LFD_NR that a save has changed.
    std::int64_t Key() const { return ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR); }
    QString Grid(int row, int column) const
    {
        // item() returns null for a cell that was never filled; such a cell reads as empty text.
        // Row 0 holds the titles, parts start at row 1 and extra items follow the last part.
        const QTableWidgetItem *item = window->StringGrid1->item(row, column);
        return item ? item->text() : QString();
    }
    void SelectRows(int top, int bottom)
    {
        // Both rows are included, over all eight columns. The range is added to what is already
        // selected, so an earlier selection has to be cleared first if it must not count.
        window->StringGrid1->setRangeSelected(QTableWidgetSelectionRange(top, 0, bottom, 7), true);
    }

    std::unique_ptr<TFMIVGRAPH100> window;
};

TEST_F(DesignerWindow, AFirstSaveStoresRowPartsAndExtrasAndRaisesTheCounter)
{
    const int parts = PartList.Count;
    ASSERT_GT(parts, 2);
    const int counter = StoredCounter();
    ExtraItemList.Count = 1;
    ExtraItemList.Entry(1) = T_KE_Rec{QStringLiteral("X-1"), QStringLiteral("Sign"), 1.5, 2.0, 2, QStringLiteral(" "),
                                      QStringLiteral("S235")};
    // Answers are used in the order the boxes appear, so these two lines have to match the order
    // of the questions during the save.
    messages.Answer(mrOk);  // saved under ...
    messages.Answer(mrNo);  // Proceed with next drawing?
    window->Sichern1Click();

    EXPECT_TRUE(Boxes().contains(QStringLiteral("Drawing saved under no. %1 -3- %2.").arg(KFields.K_LFD_NR).arg(KFields.K_NR)))
        << Boxes().join(u'|').toStdString();
    EXPECT_TRUE(window->GESPEICHERT());
    EXPECT_FALSE(window->btnSTORE->isEnabled());
    EXPECT_FALSE(window->btnPrevious->isEnabled()); // No: the stored support cannot go back
    // After the save the stored drawing is also the selected one, which is how a later save
    // recognises it as its own.
    EXPECT_EQ(SelectedSupportKey, Key());
    EXPECT_EQ(Count(QStringLiteral("KONSTR10")), 1);
    // One row for each part and one for each extra item hang on the single support row.
    EXPECT_EQ(Count(QStringLiteral("KONBTL10")), parts);
    EXPECT_EQ(Count(QStringLiteral("KONETR10")), 1);
    EXPECT_EQ(StoredCounter(), counter + 1);
    EXPECT_TRUE(Project(QStringLiteral("select K_F_NR_AUS from KONSTR10;")).contains(QString::number(Key())));
}

/// A support the drawing library cannot draw (here its top part names a
/// picture the graphic database lacks) is not stored: the box names the
/// missing picture, nothing is written, the counter stays and Save stays
/// enabled.
TEST_F(DesignerWindow, ASupportThatCannotBeDrawnIsNotStored)
{
    // Characters 2 to 5 become 9 and the first two stay, so AB1234 would turn into AB9999. The
    // first six characters are the picture name that the message has to quote.
    char16_t *code = Uebergabe1.Items[0].TypeCode;
    for (int i = 2; i < 6; ++i)
        code[i] = u'9';
    const QString name = QString::fromUtf16(code, 6);
    const int counter = StoredCounter();
    window->Sichern1Click();

    // Exactly one box: the save stops at the drawing check, before any question about numbers or
    // the next drawing.
    ASSERT_EQ(Boxes().size(), 1) << Boxes().join(u'|').toStdString();
    EXPECT_TRUE(Boxes().first().startsWith(QStringLiteral("Drawing isn't stored, because the support cannot be drawn:")))
        << Boxes().first().toStdString();
    EXPECT_TRUE(Boxes().first().contains(QStringLiteral("graphic not found: ") + name)) << Boxes().first().toStdString();
    EXPECT_FALSE(window->GESPEICHERT());
    EXPECT_TRUE(window->btnSTORE->isEnabled());
    EXPECT_EQ(Count(QStringLiteral("KONSTR10")), 0);
    EXPECT_EQ(Count(QStringLiteral("KONBTL10")), 0);
    EXPECT_EQ(StoredCounter(), counter);
}

TEST_F(DesignerWindow, ASecondSaveOverwritesAndTheStoredListsEqualTheGrid)
{
    messages.Answer(mrOk);
    messages.Answer(mrNo);
    window->Sichern1Click();
    const int parts = PartList.Count;
    ASSERT_GE(parts, 3);
    // Taken before the deletion, because afterwards index 3 holds the position that followed.
    const int deletedPosition = PartList.KB_POS[3];

    // Position 3 deleted, an extra item added, then saved again.
    SelectRows(3, 3);
    // Grid row 3 is list index 3, since the title row takes row 0.
    window->Deleteitem1->trigger();
    ExtraItemList.Count = 1;
    ExtraItemList.Entry(1) = T_KE_Rec{QStringLiteral("X-2"), QStringLiteral("Plate"), 3.0, 0.0, 1, QStringLiteral(" "),
                                      QStringLiteral("S235")};
    EXPECT_TRUE(window->btnSTORE->isEnabled());
    messages.Clear();
    messages.Answer(mrYes); // Overwrite?
    window->Sichern1Click();
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_EQ(Boxes().first(), QStringLiteral("Drawing no. %1 -3- %2 already exists!\r\nOverwrite?")
                                   .arg(KFields.K_LFD_NR)
                                   .arg(KFields.K_NR));
    EXPECT_TRUE(window->GESPEICHERT());
    EXPECT_EQ(Count(QStringLiteral("KONSTR10")), 1);
    // One row fewer than after the first save: overwriting replaces the stored parts and does not
    // add to them.
    EXPECT_EQ(Count(QStringLiteral("KONBTL10")), parts - 1);
    EXPECT_EQ(Count(QStringLiteral("KONETR10")), 1);
    // The brackets keep a short number from matching inside a longer one; <3> is not found in
    // <13>.
    const QString positions = Project(QStringLiteral("select '<' || KB_POS || '>' from KONBTL10;"));
    EXPECT_FALSE(positions.contains(QStringLiteral("<%1>").arg(deletedPosition))) << positions.toStdString();
    EXPECT_TRUE(positions.contains(QStringLiteral("<%1>").arg(PartList.KB_POS[3]))) << positions.toStdString();
}

TEST_F(DesignerWindow, ANumberTakenMeanwhileIsNotTakenAgainTheCounterGivesTheNext)
{
    // The support was designed under the counter's number; meanwhile the
    // automation stored a drawing under it and raised the counter.
    const std::int32_t designed = KFields.K_LFD_NR;
    ASSERT_EQ(StoredCounter(), designed);
    const std::int64_t taken = Key();
    // Takes the key of the designed support under a foreign row with ID 77, as another writer
    // would have done.
    zapra::test::insertMinimalRow(connection(DatabaseKind::Project), QStringLiteral("KONSTR10"),
                     {QStringLiteral("ID"), QStringLiteral("K_PRJINF_ID"), QStringLiteral("K_F_NR_AUS"), QStringLiteral("K_NR"),
                      QStringLiteral("K_LFD_NR")},
                     {77, 1, QVariant::fromValue<qint64>(taken), KFields.K_NR, designed});
    // The counter goes up with the foreign row. That is the difference from the next test, where
    // it stays on the taken number and the save is refused.
    connection(DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = ?"), {designed + 1});
    window->SetCaptionSubTitle(QStringLiteral("Plant A"), DrawingNumberFromKey(taken), QStringLiteral("H-1"));

    messages.Answer(mrOk); // saved under ...
    messages.Answer(mrNo); // Proceed with next drawing?
    window->Sichern1Click();
    // The support gives up its designed number for the counter's, and the counter then moves one
    // further: with 100 designed, the drawing is saved as 101 and the counter ends at 102.
    EXPECT_EQ(KFields.K_LFD_NR, designed + 1);
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Drawing saved under no. %1 -3- %2.").arg(designed + 1).arg(KFields.K_NR)))
        << Boxes().join(u'|').toStdString();
    EXPECT_TRUE(window->GESPEICHERT());
    EXPECT_EQ(StoredCounter(), designed + 2);
    EXPECT_EQ(Count(QStringLiteral("KONSTR10")), 2);
    // The title was set with the old number, so the save has to rewrite it.
    EXPECT_TRUE(window->windowTitle().contains(DrawingNumberFromKey(Key()))) << window->windowTitle().toStdString();

    // Saved again: the drawing this run stored keeps its number.
    window->SetGESPEICHERT(false);
    messages.Clear();
    messages.Answer(mrYes); // Overwrite?
    // Now the existing row is this window's own drawing, so the save asks whether to overwrite
    // instead of moving to another number; row count and counter stay the same.
    window->Sichern1Click();
    EXPECT_EQ(KFields.K_LFD_NR, designed + 1);
    EXPECT_EQ(Count(QStringLiteral("KONSTR10")), 2);
    EXPECT_EQ(StoredCounter(), designed + 2);
}

TEST_F(DesignerWindow, ACounterOnAStoredDrawingIsRefusedAndTheSupportStaysUnsavedAndWorkable)
{
    // The counter still points at this taken number, so there is no free one to move to.
    zapra::test::insertMinimalRow(connection(DatabaseKind::Project), QStringLiteral("KONSTR10"),
                     {QStringLiteral("ID"), QStringLiteral("K_PRJINF_ID"), QStringLiteral("K_F_NR_AUS"), QStringLiteral("K_NR"),
                      QStringLiteral("K_LFD_NR")},
                     {77, 1, QVariant::fromValue<qint64>(Key()), KFields.K_NR, KFields.K_LFD_NR});
    window->Sichern1Click();
    // A single box: the refusal comes before the saved-under message and the question about the
    // next drawing.
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().first(), QStringLiteral("Drawing no. %1 -3- %2 already exists!\rCheck Specifications -> System settings")
                                   .arg(KFields.K_LFD_NR)
                                   .arg(KFields.K_NR));
    EXPECT_FALSE(window->GESPEICHERT());
    // Nothing greyed as if saved: the support can be saved once the counter
    // is set, and can go back to the input form, where the options are.
    for (QAction *a : {window->btnRESET, window->btnDREH_AS, window->btnDREH_S, window->btnSideView, window->PosNr,
                       window->btShow, window->BEMAS, window->Zeichnungsichern1, window->Meldungenaus1, window->btnSTORE,
                       window->btnPrevious})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(window->miDatei->isEnabled());
    EXPECT_TRUE(window->SpinEditQuantity->isEnabled());
    EXPECT_EQ(Count(QStringLiteral("KONBTL10")), 0);

    // The counter set to a free number: the same window saves.
    Counter(KFields.K_LFD_NR + 5);
    messages.Clear();
    messages.Answer(mrOk); // saved under ...
    messages.Answer(mrNo); // Proceed with next drawing?
    window->Sichern1Click();
    EXPECT_TRUE(window->GESPEICHERT()) << Boxes().join(u'|').toStdString();
    EXPECT_EQ(Count(QStringLiteral("KONSTR10")), 2);

    // Leaving unsaved asks whether to save.
    window->SetGESPEICHERT(false);
    messages.Clear();
    // The question has three ways out: Abort keeps the window open, Yes leaves without saving, and
    // No, tested further down, saves first and then closes.
    messages.Answer(mrAbort);
    window->close();
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("Exit program without saving drawing?"));
    EXPECT_TRUE(window->isVisible());
    messages.Answer(mrYes);
    window->close();
    EXPECT_FALSE(window->isVisible());
}

// One round of the counter test: the counter before the save, the number of "few left" boxes
// expected, and whether the drawing is stored.
struct TCounterCase
{
    int drawing;
    int warnings;
    bool stored;
};

TEST_F(DesignerWindow, TheCounterWarnsNearItsEndAndRefusesPastItBeforeWriting)
{
    const QString warning = QStringLiteral("Only few drawing numbers left (Max. 99999 !)");
    // The values stand on both sides of each limit: no warning at 98998, one at 98999, two from
    // 99000, still two at 99997, and refusal at 99998, where the counter must stay as it was.
    for (const TCounterCase c : {TCounterCase{98998, 0, true}, TCounterCase{98999, 1, true}, TCounterCase{99000, 2, true},
                                 TCounterCase{99997, 2, true}, TCounterCase{99998, 0, false}}) {
        SCOPED_TRACE(c.drawing);
        Counter(c.drawing);
        // Clearing the selected key and the saved flag makes each round a first save, although the
        // same window is used throughout.
        SelectedSupportKey = 0;
        window->SetGESPEICHERT(false);
        messages.Clear();
        // Three OKs are enough for the longest round, two warnings and the saved-under box; the No
        // after them is for the question about the next drawing.
        messages.Answer(mrOk);
        messages.Answer(mrOk);
        messages.Answer(mrOk);
        messages.Answer(mrNo); // Proceed with next drawing?
        const int rowsBefore = Count(QStringLiteral("KONSTR10"));
        window->Sichern1Click();
        EXPECT_EQ(Boxes().count(warning), c.warnings) << Boxes().join(u'|').toStdString();
        EXPECT_EQ(Count(QStringLiteral("KONSTR10")), rowsBefore + (c.stored ? 1 : 0));
        EXPECT_EQ(StoredCounter(), c.stored ? c.drawing + 1 : c.drawing);
        EXPECT_EQ(window->GESPEICHERT(), c.stored);
        EXPECT_TRUE(window->isVisible());
        // A refused number leaves neither a row nor a raised counter, and the refusal has to be
        // the first box shown.
        if (!c.stored) {
            EXPECT_TRUE(Boxes().first().startsWith(QStringLiteral("No further drawing number avaialble (Max. 99999)")));
        }
    }
}

TEST_F(DesignerWindow, AnExtraItemAddedThroughTheDialogSurvivesTheReturnAndIsSaved)
{
    // The hook runs in place of the modal dialog loop, so the test can fill in the dialog itself
    // and hand its result back to the window.
    window->ExecDialog = [](QDialog &dialog) {
        // A cast to a reference throws if the window opens some other dialog, which fails the test
        // instead of using a null pointer.
        auto &items = dynamic_cast<TFMIVGRAHPLUS100 &>(dialog);
        items.show();
        items.Additem->click();
        // The added row is the last one of the dialog's grid.
        const int row = items.StringGrid1->rowCount() - 1;
        items.StringGrid1->item(row, 1)->setText(QStringLiteral("X-9"));
        items.StringGrid1->item(row, 2)->setText(QStringLiteral("Name plate"));
        items.StringGrid1->item(row, 4)->setText(QStringLiteral("0.50"));
        items.StringGrid1->item(row, 7)->setText(QStringLiteral("1.00"));
        items.Fertig->click();
        return items.result();
    };
    window->OpenAddItemDialog();
    ASSERT_EQ(ExtraItemList.Count, 1);
    // Activation happens again whenever the window comes back; it must not empty the list of extra
    // items the dialog has just filled.
    window->FormActivate(); // the window comes back
    EXPECT_EQ(ExtraItemList.Count, 1);
    // The first extra item stands directly below the last part, one row further because of the
    // titles.
    EXPECT_EQ(Grid(PartList.Count + 1, 2), QStringLiteral("Name plate"));
    messages.Answer(mrOk);
    messages.Answer(mrNo);
    window->Sichern1Click();
    EXPECT_TRUE(Project(QStringLiteral("select KE_BEZ from KONETR10;")).contains(QStringLiteral("Name plate")));
}

TEST_F(DesignerWindow, NextPreviousAndClosingGiveTheLoopItsResults)
{
    // Saved already: Next at once.
    window->SetGESPEICHERT(true);
    // With nothing to save there is no question, and the result tells the calling loop to start
    // the next drawing.
    window->btnNextDrawing->trigger();
    EXPECT_EQ(window->result(), TFMIVGRAPH100::ResultNextDrawing);
    EXPECT_TRUE(messages.Requests().empty());

    window->show();
    // Armed here so that the check after btnPrevious sees it being disarmed; going back to the
    // input has to do that.
    Calc.SwayBraceWarningArmed = true;
    window->btnPrevious->trigger();
    EXPECT_EQ(window->result(), TFMIVGRAPH100::ResultBackToInput);
    EXPECT_FALSE(Calc.SwayBraceWarningArmed);

    // Unsaved, closed by the frame, answered No: saved without the
    // next-drawing question.
    window->show();
    messages.Clear();
    messages.Answer(mrNo); // Exit program without saving drawing?
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Count(QStringLiteral("KONSTR10")), 1);
    EXPECT_FALSE(Boxes().contains(QStringLiteral("Proceed with next drawing?"))) << Boxes().join(u'|').toStdString();
    EXPECT_TRUE(window->GESPEICHERT());
    EXPECT_EQ(window->result(), 2);

    // No to "Proceed with next drawing?", then the frame: no question.
    KFields.K_LFD_NR += 1;
    window->show();
    messages.Clear();
    messages.Answer(mrOk);
    messages.Answer(mrNo);
    window->Sichern1Click();
    // Counted after the save, so an unchanged number after close() shows that closing brought up
    // no further box.
    const auto asked = messages.Requests().size();
    window->close();
    EXPECT_EQ(messages.Requests().size(), asked);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DesignerWindow, InputDimensionsGoesBackToTheInputFormUntilTheSupportIsStored)
{
    EXPECT_FALSE(window->Eingabedaten1->isEnabled());
    // A greyed menu item is expected to give its reason in the status line while the mouse is over
    // it; the helper returns that text.
    QString said = zapra::test::StatusWhileHovered(*window, *window->miDatei, *window->Eingabedaten1);
    EXPECT_TRUE(said.startsWith(QStringLiteral("Support data:"))) << said.toStdString();

    ASSERT_TRUE(window->Konfiguration1->isEnabled());
    window->Konfiguration1->trigger();
    EXPECT_EQ(window->result(), TFMIVGRAPH100::ResultBackToInput);

    // Stored, and no next drawing: the way back is closed, and the item says why.
    window->show();
    // The window is shown again after ending with a result, so its activation is repeated as in
    // SetUp.
    window->FormActivate();
    messages.Answer(mrOk); // saved under ...
    messages.Answer(mrNo); // Proceed with next drawing?
    window->Sichern1Click();
    EXPECT_FALSE(window->Konfiguration1->isEnabled());
    said = zapra::test::StatusWhileHovered(*window, *window->miDatei, *window->Konfiguration1);
    EXPECT_TRUE(said.startsWith(QStringLiteral("Input dimensions: the support is stored"))) << said.toStdString();
}

TEST_F(DesignerWindow, ASaveFailureRollsBothBackAsksForARestartAndEnds)
{
    // A case names the database that gets the trigger, the trigger itself and the user's answer to
    // the restart question.
    struct TFailure
    {
        DatabaseKind database;
        const char *trigger;
        int answer;
    };
    // A part refused in the project transaction; the counter refused in the
    // global one, after the project's rows are written.
    const TFailure failures[] = {
        {DatabaseKind::Project, "CREATE TRIGGER T_FAIL FOR KONBTL10 BEFORE INSERT AS BEGIN EXCEPTION E_FAIL; END", mrOk},
        {DatabaseKind::Global, "CREATE TRIGGER T_FAIL FOR FIRDAT BEFORE UPDATE AS BEGIN EXCEPTION E_FAIL; END", mrCancel},
    };
    // Neither failure may use up a drawing number, so the counter is compared with this value
    // after each round.
    const int counter = StoredCounter();
    for (const TFailure &f : failures) {
        SCOPED_TRACE(f.trigger);
        zapra::db::Connection &db = connection(f.database);
        // The exception has to exist before the trigger that raises it is created, and for the
        // same reason the trigger is dropped first below.
        db.exec(QStringLiteral("CREATE EXCEPTION E_FAIL 'refused by the test'"));
        db.exec(QString::fromLatin1(f.trigger));
        messages.Clear();
        messages.Answer(f.answer);
        // Set to the opposite of the expected result: false before OK, which must make it true,
        // and true before Cancel, which must make it false. A save that left the flag alone would
        // fail in both rounds.
        RestartRequested = f.answer != mrOk;
        SelectedSupportKey = 0;
        try {
            window->Sichern1Click();
            // The save must not return after such a failure; in the test the end of the program
            // arrives as the exception TProgramTerminated.
            ADD_FAILURE() << "the program goes on";
        } catch (const TProgramTerminated &) {
        }
        // Removed before the checks, so that a failed assertion does not leave the trigger in the
        // database.
        db.exec(QStringLiteral("DROP TRIGGER T_FAIL"));
        db.exec(QStringLiteral("DROP EXCEPTION E_FAIL"));
        ASSERT_EQ(messages.Requests().size(), 1u) << Boxes().join(u'|').toStdString();
        EXPECT_TRUE(messages.Requests()[0].text.startsWith(QStringLiteral("Drawing isn't stored, because an error occured:")));
        EXPECT_TRUE(messages.Requests()[0].text.contains(QStringLiteral("refused by the test")));
        EXPECT_TRUE(messages.Requests()[0].text.endsWith(QStringLiteral("\n\r\n\rProgram restart?!")));
        EXPECT_EQ(messages.Requests()[0].buttons, mbOKCancel);
        EXPECT_EQ(RestartRequested, f.answer == mrOk);
        // In the second round the project's rows had already been written when the counter was
        // refused; zero rows show that they were rolled back too.
        EXPECT_EQ(Count(QStringLiteral("KONSTR10")), 0);
        EXPECT_EQ(Count(QStringLiteral("KONBTL10")), 0);
        EXPECT_EQ(StoredCounter(), counter);
    }
}

} // namespace

namespace {

TEST_F(DesignerWindow, PrintWritesALandscapeSheetThroughThePdfSwitchAndKeepsTheSideView)
{
    QTemporaryDir folder;
    // Sends the print job to a PDF file in a temporary folder. The switch is program-wide, so it
    // is emptied again right after the print.
    zapra::print::SetPdfFolder(folder.path());
    window->bRotMarker = true;
    Uebergabe2.SideView = 1;
    window->btnDRUCKEN->trigger();
    zapra::print::SetPdfFolder(QString());
    EXPECT_EQ(Uebergabe2.SideView, 1); // the screen shows the side view again
    const QString pdf = zapra::print::Printer().LastPdfFile();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    // The title joins both numbers without a separator: 17 and 4 give ZAPRA174.
    EXPECT_EQ(zapra::print::Printer().Title(),
              QStringLiteral("ZAPRA") + QString::number(KFields.K_LFD_NR) + QString::number(KFields.K_NR));
    QProcess info;
    // The file is read with pdfinfo and pdftotext, so both programs must be found on the machine
    // that runs the test.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // The size is in points of 1/72 inch: landscape A4, 297 by 210 mm, comes to 842 by 595.
    EXPECT_TRUE(out.contains(QStringLiteral("842 x 595"))) << out.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    // The part's designation must be found as text, which it would not be if the sheet were
    // printed as one picture.
    EXPECT_TRUE(words.contains(PartList.KB_BTL_ZUS[1].trimmed())) << words.toStdString();
    EXPECT_FALSE(zapra::print::Printer().Printing());
    EXPECT_TRUE(window->StatusPanel0->text().isEmpty());
}

TEST_F(DesignerWindow, APanDragMovesTheBarsByTheBoxScaleAndStopsAtTheEnd)
{
    // A width of 500 makes the scale easy to follow: the bar reaches 1000, so one pixel of
    // dragging counts as 2 units.
    window->xExtDraw->setFixedSize(500, 300);
    window->ScrollBar1->setValue(0);
    window->ExtDrawMouseDown(QPoint(300, 100), Qt::LeftButton);
    // 100 pixels to the left are 200 units to the right on the bar, and PanX follows the bar.
    window->ExtDrawMouseMove(QPoint(200, 100));
    EXPECT_EQ(window->ScrollBar1->value(), 200);
    EXPECT_EQ(Uebergabe2.PanX, 200);
    // Another 500 pixels would add 1000 and reach 1200; the bar stops at its end, 1000.
    window->ExtDrawMouseMove(QPoint(-300, 100));
    EXPECT_EQ(window->ScrollBar1->value(), 1000);
    window->ExtDrawMouseUp(Qt::LeftButton);
    EXPECT_FALSE(window->mouseIsLeftButtonDown);
    // A box without width: nothing moves.
    window->xExtDraw->setFixedSize(0, 300);
    // The scale divides by the width of the box, so with a width of 0 the drag must leave the bar
    // where it was.
    window->ExtDrawMouseDown(QPoint(0, 0), Qt::LeftButton);
    window->ExtDrawMouseMove(QPoint(50, 50));
    EXPECT_EQ(window->ScrollBar1->value(), 1000);
}

TEST_F(DesignerWindow, TheWheelZoomsOverTheDrawingRotatesOverItsBarAndLeavesTheGridAlone)
{
    // The wheel is routed by screen position, so the window has to be on screen before positions
    // are taken from its widgets.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto over = [](QWidget *w) { return w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2)); };
    window->ScrollBar3->setValue(10);
    // One notch is 120. A negative notch raises the zoom bar by one step, a positive one lowers
    // it.
    EXPECT_TRUE(window->RouteWheel(over(window->xExtDraw), -120));
    EXPECT_EQ(window->ScrollBar3->value(), 11);
    EXPECT_TRUE(window->RouteWheel(over(window->ScrollBar3), 120));
    EXPECT_EQ(window->ScrollBar3->value(), 10);
    // On this bar a notch counts ten units, not one.
    EXPECT_TRUE(window->RouteWheel(over(window->ScrollBar4), -120));
    EXPECT_EQ(window->ScrollBar4->value(), 10);
    // False means the event is not taken and is left to the grid for its own scrolling; the zoom
    // must not move.
    EXPECT_FALSE(window->RouteWheel(over(window->StringGrid1->viewport()), -120));
    EXPECT_EQ(window->ScrollBar3->value(), 10);
    // Nowhere: swallowed.
    EXPECT_TRUE(window->RouteWheel(QPoint(-5000, -5000), -120));
    EXPECT_EQ(window->ScrollBar3->value(), 10);
}

TEST_F(DesignerWindow, SwitchesMarkTheSupportChangedAndResetKeepsDirectionAndCopies)
{
    // A configuration whose fourth letter is F: nothing turns, Save enabled.
    window->SetGESPEICHERT(true);
    T_ABHG_Rec.A_NAME[3] = u'F';
    // Kept for comparison: with F as the fourth letter the turn command still marks the support as
    // changed, although the value must stay the same.
    const auto before = Uebergabe2.RotateSteelConnection;
    window->btnDREH_AS->trigger();
    EXPECT_EQ(Uebergabe2.RotateSteelConnection, before);
    EXPECT_TRUE(window->btnSTORE->isEnabled());
    T_ABHG_Rec.A_NAME[3] = u'A';

    // Set to a known value first, because the action toggles. Switching positions off also
    // switches off the nut positions and their menu item; switching them on brings both back.
    Uebergabe2.ShowPositions = 1;
    window->PosNr->trigger();
    EXPECT_EQ(Uebergabe2.ShowPositions, 0);
    EXPECT_EQ(Uebergabe2.ShowNutPositions, 0);
    EXPECT_FALSE(window->PositionenMuttern1->isEnabled());
    window->PosNr->trigger();
    EXPECT_EQ(Uebergabe2.ShowNutPositions, 1);
    EXPECT_TRUE(window->PositionenMuttern1->isEnabled());

    window->btnDREH_KH->trigger();
    EXPECT_EQ(Uebergabe2.RotateHanger, 1);
    // The turn is held twice, in Uebergabe2 for drawing and in KFields for the record. The reset
    // below clears the first and must leave the second.
    EXPECT_TRUE(KFields.K_DREHUNG_KH);
    window->A_Nord->trigger();
    window->ScrollBar3->setValue(20);
    window->ScrollBar4->setValue(30);
    // Marked as saved so that the last check can see the reset take the mark away.
    window->SetGESPEICHERT(true);
    window->btnRESET->trigger();
    EXPECT_EQ(Uebergabe2.RotateHanger, 0);
    EXPECT_TRUE(KFields.K_DREHUNG_KH);
    EXPECT_EQ(KFields.K_LOOK_KZ[0], u'N');
    // 10 on this bar is a zoom of 1.0, so the reset has to bring the bar and Uebergabe2.Zoom back
    // together.
    EXPECT_EQ(window->ScrollBar3->value(), 10);
    EXPECT_EQ(window->ScrollBar4->value(), 0);
    EXPECT_FLOAT_EQ(Uebergabe2.Zoom, 1.0f);
    EXPECT_FALSE(window->GESPEICHERT());
}

TEST_F(DesignerWindow, TheHangerMarkDialogClosedWithoutAChangeChangesNothing)
{
    // Each case tells how the dialog is left and what was typed. " H-1 " with blanks around it is
    // still the old mark, so OK on it must count as no change.
    const struct
    {
        const char *name;
        const char *typed; ///< typed into the mark before closing; null: nothing
        bool ok;           ///< closed with OK, else with Escape
        bool changes;
    } cases[] = {
        {"Escape after typing", "H-99", false, false},
        {"Escape at once", nullptr, false, false},
        {"OK on the same mark", nullptr, true, false},
        {"OK on the same mark typed again", " H-1 ", true, false},
        {"OK on a new mark", "H-99", true, true},
    };
    // A fixed text may end at a NUL (a record cleared to zero) or be padded
    // with blanks (as the dialog and the record store write it).
    for (const char16_t pad : {u' ', u'\0'})
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (pad == u' ' ? ", blank-padded" : ", NUL-padded"));
        // The field has 32 characters; "H-1" takes three and the pad character fills the other 29.
        const QString stored = QStringLiteral("H-1").leftJustified(32, QChar(pad));
        for (int i = 0; i < 32; ++i)
            KFields.K_POS_NR[static_cast<std::size_t>(i)] = stored[i].unicode();
        window->SetCaptionSubTitle(QStringLiteral("Plant A"), QStringLiteral("7-3-100"), QStringLiteral("H-1"));
        window->SetGESPEICHERT(true);
        // Taken after the caption was set, so that the unchanged cases can compare the whole
        // title.
        const QString title = window->windowTitle();
        // The hook refers to the case of this round, so it is removed again after the trigger and
        // cannot be called with a case that is gone.
        window->ExecDialog = [&c](QDialog &dialog) {
            auto &edit = dynamic_cast<TFUPOSEDIT &>(dialog);
            dialog.show();
            if (c.typed)
                edit.UPOS->setText(QString::fromLatin1(c.typed));
            if (c.ok)
                QTest::mouseClick(edit.Button1, Qt::LeftButton);
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
            return dialog.result();
        };
        window->UPositionsNr1->trigger();
        window->ExecDialog = nullptr;
        const QString mark = SupportHangerMark();
        // For a change the record, the saved flag and the title must all follow; without one, all
        // three must be as they were before the dialog.
        if (c.changes) {
            EXPECT_EQ(mark, QStringLiteral("H-99"));
            EXPECT_FALSE(window->GESPEICHERT()) << "a new mark is a change to save";
            EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("H-99"))) << window->windowTitle().toStdString();
            // The project and the drawing stay named beside the new mark.
            EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Project: "))) << window->windowTitle().toStdString();
            EXPECT_TRUE(window->windowTitle().contains(QStringLiteral(" [ ") + DrawingNumberFromKey(Key())))
                << window->windowTitle().toStdString();
        } else {
            EXPECT_EQ(mark, QStringLiteral("H-1"));
            EXPECT_TRUE(window->GESPEICHERT()) << "nothing to save, nothing to ask about";
            EXPECT_EQ(window->windowTitle(), title);
        }
    }
}

TEST_F(DesignerWindow, TheFirstLibraryMessageShowsABoxAndLaterOnesOnlyTheStatusLine)
{
    DrawingLibMessagesOn = true;
    window->DrawLibMessage(QStringLiteral("Part\r\nmissing"));
    // Carriage return and line feed each become a blank, hence two blanks in the one-line status
    // text; the box below keeps the line break.
    EXPECT_EQ(window->StatusPanel0->text(), QStringLiteral("Part  missing"));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().first(), QStringLiteral("Part\r\nmissing"));
    EXPECT_TRUE(window->Meldungenaus1->isChecked());
    window->DrawLibMessage(QStringLiteral("Second"));
    // Still one box, the one from the first message; the status line alone shows the second.
    EXPECT_EQ(Boxes().size(), 1);
    EXPECT_EQ(window->StatusPanel0->text(), QStringLiteral("Second"));
    window->DrawLibClear();
    EXPECT_TRUE(window->StatusPanel0->text().isEmpty());
}

// The designer's grid shows quantities as plain numbers (the stored
// drawing's window shows them with two digits).
TEST_F(DesignerWindow, TheGridShowsQuantitiesAsPlainNumbers)
{
    // Copied before the list is cleared, because ClearPartList wipes the entry it comes from.
    const QString kind = PartList.KB_KBEZ[1];
    const std::int16_t quantities[] = {1, 2, 12, 120};
    ClearPartList();
    for (int p = 1; p <= 4; ++p) {
        PartList.KB_POS[p] = static_cast<std::int16_t>(p);
        PartList.KB_BTL_8[p] = 10000000 + p;
        PartList.KB_BTL[p] = QString::number(10000000 + p);
        PartList.KB_BTL_ZUS[p] = QStringLiteral("P%1").arg(p);
        PartList.KB_ANZ[p] = quantities[p - 1];
        PartList.KB_KBEZ[p] = kind;
    }
    // Rebuilds the grid from the list just written, with quantities of one, two and three digits.
    window->ShowStk();
    EXPECT_EQ((QStringList{Grid(1, 3), Grid(2, 3), Grid(3, 3), Grid(4, 3)}),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("12"), QStringLiteral("120")}));
}

TEST_F(DesignerWindow, TheGridDeletesPartPositionsButNeverExtraItemRows)
{
    // Five positions numbered 1 to 5, one extra item.
    const QString kind = PartList.KB_KBEZ[1];
    ClearPartList();
    for (int p = 1; p <= 5; ++p) {
        PartList.KB_POS[p] = static_cast<std::int16_t>(p);
        PartList.KB_BTL_8[p] = 10000000 + p;
        PartList.KB_BTL[p] = QString::number(10000000 + p);
        PartList.KB_BTL_ZUS[p] = QStringLiteral("P%1").arg(p);
        PartList.KB_ANZ[p] = 1;
        PartList.KB_KBEZ[p] = kind;
    }
    ExtraItemList.Count = 1;
    ExtraItemList.Entry(1) = T_KE_Rec{QStringLiteral("X"), QStringLiteral("Extra"), 1.0, 0.0, 1, QStringLiteral(" "), QStringLiteral(" ")};
    PrintSettings.PREISE = false;
    window->ShowStk();
    // The test sets no count itself; after ShowStk it has to equal the five positions filled in.
    EXPECT_EQ(PartList.Count, 5);
    // One row of titles, five parts and one extra item.
    EXPECT_EQ(window->StringGrid1->rowCount(), 7);
    // With prices switched off the column stays, but its title and cells are empty.
    EXPECT_TRUE(Grid(0, 7).isEmpty());
    EXPECT_TRUE(Grid(3, 7).isEmpty());

    // The extra item's row: nothing.
    SelectRows(6, 6);
    window->Deleteitem1->trigger();
    EXPECT_EQ(PartList.Count, 5);
    EXPECT_EQ(window->StringGrid1->rowCount(), 7);

    // The third of five.
    window->GridUnselect();
    // The selection of the extra row was cleared just before; otherwise rows 3 and 6 would both be
    // selected.
    SelectRows(3, 3);
    window->Deleteitem1->trigger();
    EXPECT_EQ(PartList.Count, 4);
    // The list closes up but the position numbers stay, so 04 follows 02 and the numbers still
    // match those in the drawing.
    EXPECT_EQ((QStringList{Grid(1, 0), Grid(2, 0), Grid(3, 0), Grid(4, 0)}),
              (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("04"), QStringLiteral("05")}));
    EXPECT_EQ((std::vector<int>{PartList.KB_POS[1], PartList.KB_POS[2], PartList.KB_POS[3], PartList.KB_POS[4]}),
              (std::vector<int>{1, 2, 4, 5}));
    // The slot freed at the end is reset, the number to 0 and the text to a single blank, so no
    // copy of the last part stays behind.
    EXPECT_EQ(PartList.KB_BTL_8[5], 0);
    EXPECT_EQ(PartList.KB_BTL[5], QStringLiteral(" "));

    // Two rows at once: both positions leave the list.
    SelectRows(1, 2);
    // Removing the first row moves the second one up; the deletion must still hit positions 1 and
    // 2 and leave 4 and 5.
    window->Deleteitem1->trigger();
    EXPECT_EQ(PartList.Count, 2);
    EXPECT_EQ((std::vector<int>{PartList.KB_POS[1], PartList.KB_POS[2]}), (std::vector<int>{4, 5}));
    EXPECT_EQ(Grid(1, 0), QStringLiteral("04"));
    EXPECT_EQ(Grid(2, 0), QStringLiteral("05"));
}

TEST_F(DesignerWindow, AFullPartsListOfTwentyFourPositionsCanLoseItsLast)
{
    const QString kind = PartList.KB_KBEZ[1];
    ClearPartList();
    for (int p = 1; p <= 24; ++p) {
        PartList.KB_POS[p] = static_cast<std::int16_t>(p);
        PartList.KB_BTL_8[p] = 10000000 + p;
        PartList.KB_BTL[p] = QString::number(10000000 + p);
        PartList.KB_ANZ[p] = 1;
        PartList.KB_KBEZ[p] = kind;
    }
    window->ShowStk();
    EXPECT_EQ(PartList.Count, 24);
    // The last of 24 positions has no follower to move into its place, so its slot has to be
    // cleared directly.
    SelectRows(24, 24);
    window->Deleteitem1->trigger();
    EXPECT_EQ(PartList.Count, 23);
    EXPECT_EQ(PartList.KB_BTL_8[24], 0);
    // The 23 parts left and the row of titles.
    EXPECT_EQ(window->StringGrid1->rowCount(), 24);
}

} // namespace

namespace {

TEST_F(DesignerWindow, KeysReachTheWindowBeforeTheFocusedControl)
{
    window->activateWindow();
    // Keyboard focus needs an active window, so the test waits for that before it gives the grid
    // the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->StringGrid1->setFocus();
    Calc.AngleL = 1.5;
    Calc.AngleH = 2.25;
    Calc.RodLengthAtAngle = 800;
    // The key is sent to the grid, which has the focus, yet the window has to act on it; the same
    // holds for Enter and Escape below.
    QTest::keyClick(window->StringGrid1, Qt::Key_F8);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().first(), QStringLiteral("Angle lateral: 1.50\u00b0 Angle horizontal: 2.25\u00b0 Adjacent: 800.00mm"));

    // Enter saves.
    messages.Clear();
    messages.Answer(mrOk);
    messages.Answer(mrNo);
    QTest::keyClick(window->StringGrid1, Qt::Key_Return);
    EXPECT_TRUE(window->GESPEICHERT());
    EXPECT_EQ(Count(QStringLiteral("KONSTR10")), 1);

    // Escape closes (saved: no question).
    messages.Clear();
    QTest::keyClick(window->StringGrid1, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    // No question on closing, because Enter has already saved the drawing.
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(DesignerWindow, TheGridShowsNumberTypeQuantityAndWeightWholeAndTheDescriptionAsFarAsItFits)
{
    QTableWidget *grid = window->StringGrid1;
    const QFontMetrics metrics(grid->font());
    // Compares a column's width with the bare text of each cell, titles included and outer blanks
    // left out.
    const auto whole = [&](int column) {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->columnWidth(column) < metrics.horizontalAdvance(Grid(row, column).trimmed()))
                return false;
        return true;
    };
    // On a laptop screen (the test's second run, at 1366x768) the window
    // opens at its default size with everything up to the weight whole; in
    // a narrower window only the description gives way, never beyond its
    // title, and shows whole in its tool tip.
    if (window->screen()->availableGeometry().width() < 1280)
        GTEST_SKIP() << "needs the laptop screen (ctest DesignerWindow.GridOnTheLaptopScreen)";
    QTest::qWait(100);
    // The first round uses the width the window opened with, the second a window too narrow for
    // everything.
    for (const int width : {window->width(), 900}) {
        SCOPED_TRACE(width);
        window->resize(width, 700);
        QTest::qWait(100);
        window->ShowStk();
        ASSERT_EQ(window->width(), width);
        // The right edge of the weight column in viewport coordinates; if it is not beyond the
        // viewport, nothing up to the weight needs horizontal scrolling.
        const int right = grid->columnViewportPosition(4) + grid->columnWidth(4);
        EXPECT_LE(right, grid->viewport()->width());
        for (const int column : {0, 1, 3, 4})
            EXPECT_TRUE(whole(column)) << Grid(0, column).toStdString();
        EXPECT_GE(grid->columnWidth(2), metrics.horizontalAdvance(Grid(0, 2).trimmed()));
        // Below this width the description may be cut, down to the width of its title, and the
        // tool tip then has to carry the full text.
        if (width >= 1280)
            EXPECT_TRUE(whole(2)) << "the description at the default size";
        EXPECT_EQ(grid->item(1, 2)->toolTip(), Grid(1, 2).trimmed());
    }
}

TEST_F(DesignerWindow, EveryNumberOfTheGridShowsWholeAsDrawnBlanksBeforeItIncluded)
{
    // Prices of every size: the cells keep their fixed width, blanks before
    // the number, and the column must hold them as drawn.
    PrintSettings.PREISE = true;
    const double prices[] = {7.5, 81.25, 1234.5, 0.0};
    for (int p = 1; p <= 4 && p <= PartList.Count; ++p)
        PartList.KB_PRS[p] = prices[p - 1];
    window->ShowStk();
    QTableWidget *grid = window->StringGrid1;
    const QFontMetrics metrics(grid->font());
    // The item's text has the style's focus margin and one pixel on each side.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    ASSERT_GT(grid->rowCount(), 1);
    for (const int column : {0, 3, 4, 7}) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            // Blanks at the end are dropped because they hide nothing; blanks in front count,
            // since they push the digits to the right and could get the last one cut off.
            QString drawn = Grid(row, column);
            while (drawn.endsWith(u' '))
                drawn.chop(1);
            EXPECT_GE(grid->columnWidth(column), metrics.horizontalAdvance(drawn) + margins)
                << "row " << row << " column " << column << " \"" << drawn.toStdString() << "\"";
        }
    }
    // The price switch is program-wide, so it is set back for the tests that follow.
    PrintSettings.PREISE = false;
}

TEST_F(DesignerWindow, EveryToolBarButtonShowsInANarrowWindow)
{
    // The two bands stand side by side where they fit and one below the
    // other where not: no button is moved into a band's overflow menu.
    QTest::qWait(100);
    for (const int width : {window->width(), 640}) {
        SCOPED_TRACE(width);
        window->resize(width, 600);
        QTest::qWait(50);
        for (QToolBar *bar : {window->ToolBar1, window->ToolBar2})
            for (QToolButton *button : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
                // Qt itself adds this button to a tool bar for the overflow menu; it is not one of
                // the window's commands and may be hidden.
                if (button->objectName() == QLatin1String("qt_toolbar_ext_button"))
                    continue;
                EXPECT_TRUE(button->isVisible()) << button->text().toStdString();
                // isVisible alone is not enough, as a visible button can still reach beyond the
                // edge of its bar.
                EXPECT_TRUE(bar->rect().contains(button->geometry())) << button->text().toStdString();
            }
        EXPECT_LE(window->ToolBar2->geometry().right(), window->CoolBar1->width());
    }
}

} // namespace

namespace {

// Has no SetUp with a window, because the supplement must be chosen and calculated before each
// window is built.
class DesignerWindowSupplements : public zapra::test::DrawingWindowTest
{
};

} // namespace

// 101 at 5 kN on a 114.3 mm pipe with each product supplement of its clamp:
// the designer's window opens with the supplement in its parts grid, named.
TEST_F(DesignerWindowSupplements, EachClampSupplementOpensTheWindowWithItsRow)
{
    // Item 0 is the clamp without a supplement, so its name is null and the grid must contain
    // neither of the other two names.
    const struct
    {
        int item;
        const char *name; ///< the type name in the grid, none for "Standard"
    } cases[] = {{0, nullptr}, {1, "Inlay plate"}, {2, "Separating tape"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        Design(101, 5.0, -20.0, 114.3, 2600.0);
        // Has to be set before the calculation, which puts the supplement into the parts list.
        KFields.K_INLAYTAMBERIN = c.item;
        ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
        // Passes the calculated result on to the records the window reads, so it must run before
        // the window is built.
        FillUebergabeRecords();
        auto window = std::make_unique<TFMIVGRAPH100>();
        window->show();
        window->FormActivate();
        QCoreApplication::processEvents();
        // All cells are collected, since the test asks whether the name appears and not in which
        // row or column; contains() then compares whole cell texts.
        QStringList names;
        for (int row = 0; row < window->StringGrid1->rowCount(); ++row)
            for (int column = 0; column < window->StringGrid1->columnCount(); ++column)
                if (const QTableWidgetItem *item = window->StringGrid1->item(row, column))
                    names << item->text().trimmed();
        if (c.name != nullptr) {
            EXPECT_TRUE(names.contains(QLatin1String(c.name))) << names.join(u'|').toStdString();
        } else {
            EXPECT_FALSE(names.contains(QStringLiteral("Inlay plate")) || names.contains(QStringLiteral("Separating tape")));
        }
        // Closes this case's window before the next round changes the records it works on.
        window.reset();
    }
}
