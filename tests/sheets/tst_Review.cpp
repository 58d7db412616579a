// The drawing selection list, the review and preview windows, the loupe and
// the drawing list over fresh embedded databases: a project of five drawings
// of two users and an empty one, the drawing library scripted.

#include "CatalogueFixture.h"
#include "DemoSheet.h"
#include "SheetsTestSupport.h"

#include "common/LanguageModules.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/print/Printer.h"
#include "sheets/gui/MIV3V.h"
#include "sheets/gui/MIV3VMOD.h"
#include "sheets/gui/MIV5.h"
#include "sheets/gui/MIV6.h"
#include "sheets/gui/Zoom.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using zapra::data::DatabaseKind;
using zapra::test::SetChars;

// One demo drawing as Store writes it. Nr and LfdNr make up the record key through
// ComposeSupportKey: 4 and 17 give 4000017, 7 and 5 give 7000005. The keys in the expected lists
// below are read the same way.
struct TDrawing
{
    int Nr;
    int LfdNr;
    const char *Plant;
    const char *Mark;
    const char *CalcNr;
    const char *CustomerDrawing;
    int Date;
    // PanX and Zoom are the view saved with the drawing. Only 4000017 has a view of its own (120
    // and 2.5); the 0 zoom of 4000003 is there to be replaced by 1 on loading.
    std::int32_t PanX;
    float Zoom;
};

// Two users (4 and 7), plants and marks that sort differently.
constexpr TDrawing Drawings[] = {
    {4, 17, "B2", "H-1024", "CP 3", "PS-2", 46300, 120, 2.5F},
    {4, 3, "C9", "H-7", "CP 1", "PS-5", 46305, 0, 0.0F},
    {7, 5, "A1", "P-2", "CP 5", "PS-1", 46301, 0, 1.0F},
    {7, 1, "B2", "P-1", "CP 2", "PS-4", 46303, 0, 1.0F},
    {4, 9, "A1", "H-9", "CP 4", "PS-3", 46302, 0, 1.0F},
};

// The windows under test share process-wide variables with the record store, such as KFields,
// PartList, CurrentSupportKeyText and SelectedSupportKey. SetUp therefore stores the drawings
// first and clears these afterwards, and TearDown resets the keys and the window mode again for
// the next test.
class ReviewTest : public zapra::test::CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ProgramDir = QStringLiteral("/opt/zapra/bin/");
        for (const TDrawing &d : Drawings)
            Store(d);
        // Project 2 gets no drawings; the tests of empty lists switch to it.
        ensureProject(2);
        // Store leaves the last drawing, 4000009, in the global record. It is cleared so that a
        // key found there later was put there by the window under test.
        ClearSupportRecord();
        ClearPartList();
        ClearExtraItems();
        CurrentSupportKeyText.clear();
        SelectedSupportKey = 0;
        DrawingWindowNormalMode = true;
        // From here on drawing calls go to the scripted library, which records them in
        // m_lib.Calls; the tests read from that list whether a window has painted.
        m_library = std::make_unique<zapra::sheets::TScopedDrawLibrary>(m_lib.Entry());
    }
    void TearDown() override
    {
        m_library.reset();
        zapra::print::SetPdfFolder(QString());
        CurrentSupportKeyText.clear();
        SelectedSupportKey = 0;
        DrawingWindowNormalMode = true;
        CatalogueFixture::TearDown();
    }

    // Builds one drawing in the global record and saves it through SaveSupport, the program's own
    // way into the database. The buffers are cleared first, so nothing of the drawing before it is
    // saved along.
    static void Store(const TDrawing &d)
    {
        zapra::test::ResetDrawingState();
        ClearPartList();
        ClearExtraItems();
        ClearPartBuffer();
        zapra::test::FillDemoSheetData(false);
        KFields.K_SCHRIFT_1 = QStringLiteral("Demo Engineering"); // the column holds 20
        KFields.K_NR = d.Nr;
        KFields.K_LFD_NR = d.LfdNr;
        KFields.K_F_NR_AUS = ComposeSupportKey(d.Nr, d.LfdNr);
        KFields.K_A_NR = 101;
        SetChars(KFields.K_NR_ANL, QString::fromLatin1(d.Plant));
        SetChars(KFields.K_POS_NR, QString::fromLatin1(d.Mark));
        SetChars(KFields.K_CALC_NR, QString::fromLatin1(d.CalcNr));
        SetChars(KFields.K_KDN_ZNR, QString::fromLatin1(d.CustomerDrawing));
        KFields.K_DAT_BEARB = d.Date;
        PartList.Count = 0;
        // The view is handed to the save in Uebergabe2 and not in KFields, so it must be set
        // before SaveSupport.
        Uebergabe2.PanX = d.PanX;
        Uebergabe2.Zoom = d.Zoom;
        QString error;
        // A failed assertion leaves only Store, not SetUp, which goes on with the next drawing.
        ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
    }

    // The sort arrow is part of the title text, so comparing the titles also checks which column
    // is sorted and in which direction.
    static QStringList Titles(const QTableWidget *grid)
    {
        QStringList titles;
        for (int c = 0; c < grid->columnCount(); ++c)
            titles << grid->horizontalHeaderItem(c)->text();
        return titles;
    }

    /// Answers the selection list of `review` once it is shown.
    void AnswerSelection(TFMIV3V &review, std::function<void(TFSELECT &)> answer)
    {
        // The selection list holds up its caller until it is answered, so the answer has to come
        // from a timer. Call this before the step that opens the list. The timer belongs to the
        // review and ends with it.
        auto *poll = new QTimer(&review);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, &review, [&review, poll, answer] {
            // FSELECT is null while no list exists, and a list that is not yet visible cannot take
            // keys or clicks; in both cases the next tick tries again.
            if (review.FSELECT == nullptr || !review.FSELECT->isVisible())
                return;
            // Stopped before the answer runs, so that events handled during the answer cannot
            // start it a second time. The timer is deleted later because this code still runs
            // inside its own signal.
            poll->stop();
            poll->deleteLater();
            answer(*review.FSELECT);
        });
        poll->start();
    }
    // The row counts in the list's present order, not in that of Drawings: with the opening sort,
    // row 0 is 4000003, row 2 is 4000017 and row 4 is 7000005.
    static void ChooseRow(TFSELECT &list, int row)
    {
        list.DBGrid1->setCurrentCell(row, 0);
        list.Weiter->click();
    }

    /// Shows the review and waits for its first selection to end.
    void ShowReview(TFMIV3V &review, std::function<void(TFSELECT &)> answer)
    {
        // The answer is prepared before show, because the review opens its selection by itself
        // once it is shown.
        AnswerSelection(review, std::move(answer));
        review.resize(900, 650);
        review.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&review));
        // Selected is 0 until the first selection ends; then it is 1 for a chosen drawing and 2
        // for a cancelled list.
        QTRY_VERIFY(review.Selected != 0);
    }

    // Texts of the messages requested so far, oldest first. The list keeps growing during a test,
    // so later checks contain the earlier texts too.
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const TMessageRequest &r : messages.Requests())
            texts << r.text;
        return texts;
    }

    zapra::test::TScriptedLibrary m_lib;
    // Made over m_lib's entry, so it must go first: TearDown resets it, and being declared after
    // m_lib it would also be destroyed before it.
    std::unique_ptr<zapra::sheets::TScopedDrawLibrary> m_library;
};

// Gives the expected numbers the same type as RowKeys(), so that the two lists can be compared
// directly.
QList<std::int64_t> Keys(std::initializer_list<std::int64_t> keys) { return QList<std::int64_t>(keys); }

// ---- the selection list

TEST_F(ReviewTest, SelectionListOpensSortedByProgramNumberAndCyclesAColumnsSort)
{
    // The list is never shown here: its rows, titles and current key are already there after
    // construction.
    TFSELECT list;
    EXPECT_EQ(Titles(list.DBGrid1),
              (QStringList{"Nr.", QStringLiteral("Prg.-Nr. (\u2191)"), "Anl.-Nr.", "Pos Nr."}));
    EXPECT_EQ(list.RowKeys(), Keys({4000003, 4000009, 4000017, 7000001, 7000005}));
    EXPECT_EQ(list.orderfields, QStringLiteral("K_NR:A;K_LFD_NR:A"));
    EXPECT_EQ(CurrentSupportKeyText, QStringLiteral("4000003")); // the cursor's row is current

    struct TStep
    {
        QString title;
        QString orderfields;
        QList<std::int64_t> keys;
    };
    // By plant, then running number: A1 holds 5 and 9, B2 holds 1 and 17, C9 holds 3. Descending
    // turns both fields round, so its keys are the exact reverse. The third click goes back to
    // ascending; there is no unsorted state in between.
    const TStep steps[] = {
        {QStringLiteral("Anl.-Nr. (\u2191)"), "K_NR_ANL:A;K_LFD_NR:A",
         Keys({7000005, 4000009, 7000001, 4000017, 4000003})},
        {QStringLiteral("Anl.-Nr. (\u2193)"), "K_NR_ANL:D;K_LFD_NR:D",
         Keys({4000003, 4000017, 7000001, 4000009, 7000005})},
        {QStringLiteral("Anl.-Nr. (\u2191)"), "K_NR_ANL:A;K_LFD_NR:A",
         Keys({7000005, 4000009, 7000001, 4000017, 4000003})},
    };
    for (const TStep &step : steps) {
        emit list.DBGrid1->horizontalHeader()->sectionClicked(2);
        EXPECT_EQ(Titles(list.DBGrid1), (QStringList{"Nr.", "Prg.-Nr.", step.title, "Pos Nr."}));
        EXPECT_EQ(list.orderfields, step.orderfields);
        EXPECT_EQ(list.RowKeys(), step.keys);
    }
    // Marks are compared as text, character by character: "1" sorts before "7", which puts H-1024
    // ahead of H-7 although its number is larger.
    emit list.DBGrid1->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(list.RowKeys(), Keys({4000017, 4000003, 4000009, 7000001, 7000005})); // H-1024 < H-7 < H-9
}

TEST_F(ReviewTest, SelectionListStandsOnTheLastClickedDrawingAfterAResort)
{
    TFSELECT list;
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Row 3 of the opening order is 7000001. A real click on the cell is used because
    // SelectedSupportKey, unlike the current key, is tied here to clicking.
    const QRect cell = list.DBGrid1->visualItemRect(list.DBGrid1->item(3, 0));
    QTest::mouseClick(list.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(SelectedSupportKey, 7000001);
    EXPECT_EQ(CurrentSupportKeyText, QStringLiteral("7000001"));

    emit list.DBGrid1->horizontalHeader()->sectionClicked(0); // by running number: 7000001 is first now
    ASSERT_GE(list.CurrentRow(), 0);
    EXPECT_EQ(list.RowKeys()[list.CurrentRow()], 7000001);
    // Five rows sorted the other way round move the clicked drawing from row 0 to row 4; the
    // cursor has to follow the key and not stay on its row.
    emit list.DBGrid1->horizontalHeader()->sectionClicked(0); // descending: it is last
    EXPECT_EQ(list.CurrentRow(), 4);
    EXPECT_EQ(list.RowKeys()[list.CurrentRow()], 7000001);
}

TEST_F(ReviewTest, EscapeCancelsAndKeepsTheLastVisitedKey)
{
    TFSELECT list;
    // open() returns at once, unlike exec(), so the test itself can move the cursor and press
    // Escape.
    list.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Row 2 is 4000017. Moving the cursor is enough to make it current, and cancelling does not
    // put the former key back.
    list.DBGrid1->setCurrentCell(2, 1);
    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_EQ(list.result(), QDialog::Rejected);
    EXPECT_EQ(CurrentSupportKeyText, QStringLiteral("4000017"));
}

TEST_F(ReviewTest, AnEmptyProjectAnswersCancelEvenWithAnEarlierKeyCurrent)
{
    // Switched before the list is built, since the list reads its rows during construction.
    ZapraConfig().CurrentProject().SetProjectId(2);
    CurrentSupportKeyText = QStringLiteral("4000017"); // left by an earlier list
    TFSELECT list;
    list.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.StatusBar1->currentMessage(), QStringLiteral("Number of records: 0"));
    // With no row to take, the confirming button must answer Cancel. Judging by
    // CurrentSupportKeyText alone would accept 4000017, a drawing that is not in this project.
    list.Weiter->click();
    EXPECT_EQ(list.result(), QDialog::Rejected);
}

// ---- the review

TEST_F(ReviewTest, ACancelledFirstSelectionPaintsNothingAndSelectWorksAgain)
{
    TFMIV3V review;
    ShowReview(review, [](TFSELECT &list) { QTest::keyClick(&list, Qt::Key_Escape); });
    EXPECT_EQ(review.Selected, 2);
    // Invalidate makes the next Image() draw afresh. With Selected at 2 that drawing must not
    // reach the library, hence the empty call list.
    review.PaintBox1->Invalidate();
    review.PaintBox1->Image();
    EXPECT_TRUE(m_lib.Calls.empty());

    // Row 1 of the opening order is 4000009. The answer is set up first because trigger() comes
    // back only when the list has closed, which is why the results can be checked directly after
    // it.
    AnswerSelection(review, [](TFSELECT &list) { ChooseRow(list, 1); });
    review.miSelect->trigger();
    EXPECT_EQ(review.Selected, 1);
    EXPECT_EQ(KFields.K_F_NR_AUS, 4000009);
    // The review takes over all keys of the list in the order shown, with the chosen row as index;
    // paging later moves along this list.
    EXPECT_EQ(review.ClickList, (QStringList{"4000003", "4000009", "4000017", "7000001", "7000005"}));
    EXPECT_EQ(review.ClickListIdx, 1);
    EXPECT_TRUE(review.windowTitle().contains(QStringLiteral("Review ")));
    EXPECT_TRUE(review.windowTitle().contains(DrawingNumberFromKey(4000009)));
    EXPECT_TRUE(review.windowTitle().contains(QStringLiteral("H-9")));
    review.PaintBox1->Image();
    EXPECT_FALSE(m_lib.Calls.empty());
}

TEST_F(ReviewTest, PagingWrapsWithItsNoticesResetsTheViewAndUsesEachDrawingsStoredView)
{
    TFMIV3V review;
    ShowReview(review, [](TFSELECT &list) { ChooseRow(list, 4); });
    ASSERT_EQ(KFields.K_F_NR_AUS, 7000005);

    // The magnification goes up first, since at the lowest setting the scroll bars fall back to 0
    // and the two values below would not stick.
    review.TrackBar1->setValue(30);
    review.horizScrollBar->setValue(50);
    review.vertScrollBar->setValue(20);
    // 7000005 is the last key of the list, so paging forward gives the notice and goes on at the
    // first, 4000003. The slider and both scroll bars must return to their starting values.
    QTest::keyClick(&review, Qt::Key_Right);
    EXPECT_EQ(MessageTexts(), (QStringList{"End point of record"}));
    EXPECT_EQ(KFields.K_F_NR_AUS, 4000003);
    EXPECT_EQ(SelectedSupportKey, 4000003);
    EXPECT_EQ(review.TrackBar1->value(), 10);
    EXPECT_EQ(review.horizScrollBar->value(), 0);
    EXPECT_EQ(review.vertScrollBar->value(), 0);
    EXPECT_FLOAT_EQ(Uebergabe2.Zoom, 1.0F); // stored 0

    QTest::keyClick(&review, Qt::Key_Left);
    EXPECT_EQ(MessageTexts(), (QStringList{"End point of record", "Start point of record"}));
    EXPECT_EQ(KFields.K_F_NR_AUS, 7000005);

    // Traced from 7000005: Left goes to 7000001, Up back to 7000005, Down to 7000001 and Down
    // again to 4000017. None of these steps passes an end of the list, so the number of notices
    // stays at two.
    QTest::keyClick(&review, Qt::Key_Left);
    QTest::keyClick(&review, Qt::Key_Up); // up pages forward again
    QTest::keyClick(&review, Qt::Key_Down);
    QTest::keyClick(&review, Qt::Key_Down);
    EXPECT_EQ(KFields.K_F_NR_AUS, 4000017);
    // These are the values Store saved with 4000017, so paging loads each drawing's view along
    // with its record.
    EXPECT_EQ(Uebergabe2.PanX, 120);
    EXPECT_FLOAT_EQ(Uebergabe2.Zoom, 2.5F);
    EXPECT_EQ(MessageTexts().size(), 2);
}

TEST_F(ReviewTest, TheTitleNamesTheDrawingShownAfterPaging)
{
    TFMIV3V review;
    review.SetCaptionSubTitle(QStringLiteral("Demo project"), QString(), QString());
    ShowReview(review, [](TFSELECT &list) { ChooseRow(list, 0); });
    ASSERT_EQ(KFields.K_F_NR_AUS, 4000003);
    // Each step gives the key pressed and the drawing then expected. The first two go forward and
    // back between neighbours; the last two pass the start and the end of the list, where the
    // title must follow as well.
    const struct
    {
        Qt::Key key;
        std::int64_t shown;
        const char *mark;
    } steps[] = {
        {Qt::Key_Right, 4000009, "H-9"},
        {Qt::Key_Down, 4000003, "H-7"},
        {Qt::Key_Left, 7000005, "P-2"}, // from the first back to the last
        {Qt::Key_Up, 4000003, "H-7"},
    };
    for (const auto &step : steps) {
        QTest::keyClick(&review, step.key);
        ASSERT_EQ(KFields.K_F_NR_AUS, step.shown);
        const QString title = review.windowTitle();
        SCOPED_TRACE(title.toStdString());
        EXPECT_TRUE(title.contains(QStringLiteral("Review ")));
        EXPECT_TRUE(title.contains(QStringLiteral("Demo project")));
        EXPECT_TRUE(title.contains(DrawingNumberFromKey(step.shown)));
        // The colon before and the bar after the mark make sure that the whole mark is matched and
        // not a part of a longer one.
        EXPECT_TRUE(title.contains(QStringLiteral(": %1 |").arg(QLatin1String(step.mark))));
    }
}

TEST_F(ReviewTest, PagingKeepsTheUsersPricesOnEverySheet)
{
    TFMIV3V review;
    ShowReview(review, [](TFSELECT &list) { ChooseRow(list, 0); });
    ASSERT_EQ(KFields.K_F_NR_AUS, 4000003);
    // The user's price options, as the review read them when it opened.
    PrintSettings.PREISE = true;
    PrintSettings.PRS_EINHEIT = QStringLiteral("EUR");
    PrintSettings.TGKURS = 1.25;
    // The steps go from 4000003 to 4000009, on to 4000017 and back to 4000009. Each loads a
    // record, and none of these loads may overwrite the price settings.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}) {
        QTest::keyClick(&review, key);
        // Set after the key press, so a failure names the drawing that was just loaded.
        SCOPED_TRACE(KFields.K_F_NR_AUS);
        EXPECT_TRUE(PrintSettings.PREISE) << "the price column stays on the sheet";
        EXPECT_EQ(PrintSettings.PRS_EINHEIT, QStringLiteral("EUR"));
        EXPECT_DOUBLE_EQ(PrintSettings.TGKURS, 1.25);
    }
    EXPECT_EQ(KFields.K_F_NR_AUS, 4000009);
}

TEST_F(ReviewTest, ShiftAndCtrlMagnifyAndPanAndAt1NoScrollBarMoves)
{
    TFMIV3V review;
    ShowReview(review, [](TFSELECT &list) { ChooseRow(list, 2); });
    // The slider stands at 10, magnification 1, where the whole sheet is in view: the bars take no
    // value and go back to 0.
    review.horizScrollBar->setValue(40);
    review.vertScrollBar->setValue(40);
    EXPECT_EQ(review.horizScrollBar->value(), 0);
    EXPECT_EQ(review.vertScrollBar->value(), 0);

    // The slider counts in tenths and Shift with an arrow moves it by 10, so 20 means twofold.
    // Only now do the bars move: by 1 sideways and by 10 downwards.
    QTest::keyClick(&review, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(review.TrackBar1->value(), 20);
    QTest::keyClick(&review, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&review, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(review.horizScrollBar->value(), 1);
    EXPECT_EQ(review.vertScrollBar->value(), 10);
    EXPECT_EQ(KFields.K_F_NR_AUS, 4000017); // no paging
    // The width is the pane's width times the magnification, less 10: a pane 600 wide gives 600 *
    // 2.0 - 10 = 1190.
    EXPECT_EQ(review.DrawWidth(), static_cast<int>(review.PaintBox1->width() * 2.0 - 10));

    // Back at magnification 1 the bars must return to 0, or the sheet would stay shifted with no
    // way to scroll it back.
    QTest::keyClick(&review, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(review.TrackBar1->value(), 10);
    EXPECT_EQ(review.horizScrollBar->value(), 0);
    EXPECT_EQ(review.vertScrollBar->value(), 0);
    QTest::keyClick(&review, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(review.TrackBar1->value(), 10); // not below its minimum
}

TEST_F(ReviewTest, PositionNumbersOffUnchecksAndDisablesTheNutItem)
{
    TFMIV3V review;
    ShowReview(review, [](TFSELECT &list) { ChooseRow(list, 0); });
    ASSERT_TRUE(review.miPositionnumbersofsupportparts->isChecked());
    // The nut numbers depend on the position numbers: switching these off clears and locks the nut
    // item and sets both record fields to 0. Switching them on again brings the nut item back
    // checked.
    review.miPositionnumbersofsupportparts->trigger();
    EXPECT_FALSE(review.miPositionsnumbersofhexagonalnuts->isChecked());
    EXPECT_FALSE(review.miPositionsnumbersofhexagonalnuts->isEnabled());
    EXPECT_EQ(Uebergabe2.ShowPositions, 0);
    EXPECT_EQ(Uebergabe2.ShowNutPositions, 0);
    review.miPositionnumbersofsupportparts->trigger();
    EXPECT_TRUE(review.miPositionsnumbersofhexagonalnuts->isChecked());
    EXPECT_TRUE(review.miPositionsnumbersofhexagonalnuts->isEnabled());
    EXPECT_EQ(Uebergabe2.ShowNutPositions, 1);

    // Set silently: no record field changes.
    review.SetPrintLayoutOptions(true, false, true, true, true, true, true, true, true, false);
    EXPECT_FALSE(review.miPositionsnumbersofhexagonalnuts->isEnabled());
    EXPECT_FALSE(review.miDimensions->isChecked());
    EXPECT_EQ(Uebergabe2.ShowNutPositions, 1);
}

TEST_F(ReviewTest, AsAPreviewItPaintsTheOpenersSupportAtOnceAndArrowsDoNothing)
{
    // ReadSupportRecord loads the drawing named by CurrentSupportKeyText into KFields, the way an
    // opener would have it ready for its preview.
    CurrentSupportKeyText = QStringLiteral("4000017");
    ReadSupportRecord();
    SetChars(KFields.K_POS_NR, QStringLiteral("not stored")); // a reload would lose it
    // Set before the review is built: its constructor already goes by this flag, as the missing
    // list and the disabled Select item show.
    DrawingWindowNormalMode = false;
    TFMIV3V review;
    // Stands for a finished selection, so the window paints as soon as it is shown without asking
    // for a drawing.
    review.Selected = 1;
    EXPECT_EQ(review.FSELECT, nullptr);
    EXPECT_FALSE(review.miSelect->isEnabled());
    review.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&review));
    QTRY_VERIFY(!m_lib.Calls.empty());
    QTest::keyClick(&review, Qt::Key_Right);
    QTest::keyClick(&review, Qt::Key_Left);
    QTest::keyClick(&review, Qt::Key_A);
    EXPECT_EQ(zapra::test::CharsText(KFields.K_POS_NR).trimmed(), QStringLiteral("not stored"));
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(ReviewTest, ModifyClosesWithOkAndExitWithCancel)
{
    TFMIV3V review;
    ShowReview(review, [](TFSELECT &list) { ChooseRow(list, 0); });
    review.miModify->trigger();
    EXPECT_EQ(review.result(), QDialog::Accepted);
    // Leaving through Modify also clears isSelected; the dialog result alone tells the opener that
    // the drawing is to be edited.
    EXPECT_FALSE(review.isSelected);

    TFMIV3V again;
    ShowReview(again, [](TFSELECT &list) { ChooseRow(list, 0); });
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(again.result(), QDialog::Rejected);
}

TEST_F(ReviewTest, PrintIsOneLandscapePageTitledWithTheDrawingNumberAndEndsAlsoWhenTheSheetFails)
{
    QTemporaryDir folder;
    zapra::print::SetPdfFolder(folder.path());
    TFMIV3V review;
    ShowReview(review, [](TFSELECT &list) { ChooseRow(list, 2); });
    ASSERT_EQ(KFields.K_F_NR_AUS, 4000017);
    // The whole job runs inside trigger(), so the finished file can be looked for on the next
    // line.
    review.miPrint->trigger();
    const QString first = folder.filePath(QStringLiteral("job-0001.pdf"));
    ASSERT_TRUE(QFileInfo::exists(first));
    const auto info = zapra::test::runProcess(QStringLiteral("pdfinfo"), {first});
    EXPECT_TRUE(info.out.contains(QStringLiteral("Title:           ZAPRA V10 - 17-3-4"))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Pages:           1"))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("842 x 595 pts"))) << info.out.toStdString();

    // An unknown description id stops the sheet: the job still ends.
    PartList.Count = 1;
    // The part list counts from 1: with Count at 1 the only row is the one at index 1.
    PartList.KB_POS[1] = 1;
    PartList.KB_KBEZ[1] = QStringLiteral("4x");
    review.miPrint->trigger();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("job-0002.pdf"))));
    EXPECT_FALSE(zapra::print::Printer().Printing());
    // The first print gave no message, so the single error belongs to the second one, whose job
    // still had to be ended.
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].type, mtError);
}

TEST_F(ReviewTest, APaneTooSmallForASheetPaintsNothing)
{
    CurrentSupportKeyText = QStringLiteral("4000017");
    ReadSupportRecord();
    struct TCase
    {
        int width, height;
        bool painted;
    };
    for (const TCase c : {TCase{1, 1, false}, TCase{10, 60, false}, TCase{400, 300, true}}) {
        // The call list is shared by the three cases; without clearing it, calls from an earlier
        // case would count as painting in the next.
        m_lib.Calls.clear();
        TFMIV3VMOD preview;
        preview.PaintBox1->setFixedSize(c.width, c.height);
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        const QImage image = preview.PaintBox1->Image();
        EXPECT_EQ(!m_lib.Calls.empty(), c.painted) << c.width << " x " << c.height;
        // A pane that is too small is no error: nothing is drawn, and nothing is reported in the
        // status bar either.
        EXPECT_TRUE(preview.StatusBar1->currentMessage().isEmpty()) << c.width << " x " << c.height;
        preview.close();
    }
}

// ---- the loupe

TEST(LoupeSource, CentredOnTheCursorAndKeptInsideTheScreen)
{
    const QRect screen(0, 0, 1366, 768);
    struct TCase
    {
        QPoint P;
        QSize image;
        int k;
        QRect expected;
    };
    // The source rectangle is the image size divided by 2 * k: 300 at k = 1 gives 150, starting at
    // 500 - 75 = 425. Near an edge it is moved and not cut: 10 - 75 would be -65 and becomes 0,
    // and on the right it starts at 1366 - 150 = 1216.
    const TCase cases[] = {
        {{500, 400}, {300, 300}, 1, {425, 325, 150, 150}},
        {{500, 400}, {300, 300}, 2, {462, 362, 76, 76}}, // 37.5 rounds to 38
        {{10, 10}, {300, 200}, 1, {0, 0, 150, 100}},
        {{1360, 760}, {300, 200}, 1, {1216, 668, 150, 100}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(TFZOOM::SourceRect(c.P, c.image, c.k, screen), c.expected) << c.P.x() << "," << c.P.y();
}

TEST_F(ReviewTest, TheLoupeShowsTheSheetWindowUnderTheCursorMagnified)
{
    CurrentSupportKeyText = QStringLiteral("4000017");
    ReadSupportRecord();
    TFMIV3VMOD preview;
    preview.setGeometry(40, 40, 700, 500);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    TFZOOM loupe(&preview);
    // The timer is stopped so that the picture changes only through the UpdateAt calls below,
    // wherever the real mouse pointer is.
    loupe.Timer1->stop();
    // The preview ends at x = 740, so a loupe starting at 900 does not cover the point looked at.
    loupe.setGeometry(900, 100, 200, 200);
    loupe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&loupe));
    const QPoint P = preview.mapToGlobal(QPoint(300, 200));
    for (const int index : {0, 1}) {
        loupe.SetSliderItemIndex(index);
        loupe.UpdateAt(P);
        EXPECT_TRUE(loupe.Image1->isVisible());
        EXPECT_FALSE(loupe.Panel1->isVisible());
        const QSize size = loupe.Image1->size();
        const int k = index + 1;
        // Half the source width by the same rule as SourceRect: an image 200 wide at k = 1 gives
        // 50, so 100 pixels of the sheet are shown at double size.
        const int halfW = qRound(size.width() / (4.0 * k));
        const int halfH = qRound(size.height() / (4.0 * k));
        // The expected picture is grabbed from the preview itself. Fast scaling repeats pixels
        // without blending, and both pictures are brought to one format, so they can be compared
        // exactly.
        const QImage expected = preview.grab(QRect(300 - halfW, 200 - halfH, 2 * halfW, 2 * halfH))
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32)
                                    .scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage shown = loupe.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, expected) << "zoom index " << index;
    }
    // Over the loupe: the zoom factor can be chosen.
    loupe.UpdateAt(loupe.frameGeometry().center());
    // Over its own window the loupe changes places: the panel with the zoom slider is shown in
    // place of the picture.
    EXPECT_TRUE(loupe.Panel1->isVisible());
    EXPECT_FALSE(loupe.Image1->isVisible());
    // Where no window of the program is: dark.
    loupe.UpdateAt(QPoint(1300, 700));
    // The point 1300, 700 lies outside both windows: the preview ends at 740, 540 and the loupe at
    // 1100, 300.
    const QImage dark = loupe.Image1->pixmap().toImage();
    EXPECT_EQ(dark.pixelColor(dark.width() / 2, dark.height() / 2), QColor(Qt::black));
}

// ---- the drawing list

TEST_F(ReviewTest, DrawingListOrdersAreThoseOfTheDatabase)
{
    TFMIV5 list;
    // Walks the orders by their number, so the sorted ones must follow each other in the enum
    // without a gap, from LfdNrAsc to CalcPointDesc. A new order outside that range would not be
    // tested.
    for (int o = static_cast<int>(TDrawingListOrder::LfdNrAsc); o <= static_cast<int>(TDrawingListOrder::CalcPointDesc);
         ++o) {
        const auto order = static_cast<TDrawingListOrder>(o);
        list.CloseOpenQuery(order);
        // The same order clause is given to the database's own command-line tool, so the expected
        // rows do not come from the code under test. The angle brackets mark each key among the
        // tool's headings and padding.
        const QString out = zapra::test::isql(databaseFile(DatabaseKind::Project),
                                              QStringLiteral("select '<' || K_F_NR_AUS || '>' from KONSTR10 where "
                                                             "K_PRJINF_ID = 1 order by %1;")
                                                  .arg(DrawingListOrderFields(order)))
                                .out;
        QList<std::int64_t> expected;
        qsizetype from = 0;
        // Takes the text between each pair of brackets, so "<4000017>" gives 4000017, and goes on
        // searching from the closing one.
        while ((from = out.indexOf(u'<', from)) >= 0) {
            const qsizetype to = out.indexOf(u'>', from);
            expected << out.mid(from + 1, to - from - 1).toLongLong();
            from = to;
        }
        EXPECT_EQ(list.RowKeys(), expected) << DrawingListOrderFields(order).toStdString();
    }
}

TEST_F(ReviewTest, DrawingListActivationTitleClicksAndButtons)
{
    TFMIV5 list;
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // The first sort comes with the window's activation, which may follow a little after it is
    // shown; the rows are not checked before that.
    QTRY_VERIFY(list.Order() == TDrawingListOrder::LfdNrAsc);
    EXPECT_TRUE(list.btnLfdNrUp->isChecked());
    EXPECT_EQ(list.RowKeys(), Keys({7000001, 4000003, 7000005, 4000009, 4000017}));
    EXPECT_EQ(list.StatusBar1->currentMessage(), QStringLiteral("Number of records: 5"));

    // "Counter" twice: descending, then ascending.
    emit list.DBGrid1->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(list.Order(), TDrawingListOrder::LfdNrDesc);
    EXPECT_TRUE(list.btnLfdNrDown->isChecked());
    emit list.DBGrid1->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(list.Order(), TDrawingListOrder::LfdNrAsc);
    EXPECT_TRUE(list.btnLfdNrUp->isChecked());

    // The program number: title click and button differ for equal numbers.
    emit list.DBGrid1->horizontalHeader()->sectionClicked(1);
    // Descending by title click turns the running number round too: 7000005 comes before 7000001.
    // The button below sorts only the program number downwards and leaves the running numbers
    // rising, so 7000001 comes first.
    emit list.DBGrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(list.RowKeys(), Keys({7000005, 7000001, 4000017, 4000009, 4000003}));
    list.btnPrgnoDown->click();
    EXPECT_EQ(list.RowKeys(), Keys({7000001, 7000005, 4000003, 4000009, 4000017}));
    EXPECT_EQ(list.sort_K_NR, u'D');

    // "Rev." cancels the order; the button stays down.
    emit list.DBGrid1->horizontalHeader()->sectionClicked(3);
    // The order becomes None, while the button and the sort letter still show the last sorted
    // column; both are cleared only by the next activation.
    EXPECT_EQ(list.Order(), TDrawingListOrder::None);
    EXPECT_TRUE(list.btnPrgnoDown->isChecked());
    EXPECT_EQ(list.sort_K_NR, u'D');

    // A row click makes that drawing current; activation sorts anew.
    list.DBGrid1->setCurrentCell(0, 0);
    // Setting the current cell does not emit a click, so the signal is sent by hand.
    emit list.DBGrid1->cellClicked(0, 0);
    EXPECT_EQ(CurrentSupportKeyText, QString::number(list.RowKeys()[0]));
    list.FormActivate();
    EXPECT_EQ(list.Order(), TDrawingListOrder::LfdNrAsc);
    EXPECT_TRUE(list.btnLfdNrUp->isChecked());
    // The letters hold each column's direction: U for up, D for down and a blank for a column that
    // is not sorted.
    EXPECT_EQ(list.sort_K_NR, u' ');
    EXPECT_EQ(list.sort_K_LFD_NR, u'U');

    // "Print" does nothing; "Printer setup" names the printer in its hint.
    list.DRUCK->setToolTip(QString());
    list.DRUCK->click();
    list.BitBtn2->click();
    EXPECT_TRUE(list.DRUCK->toolTip().startsWith(QStringLiteral("Printer : ")));
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(ReviewTest, DrawingListShowsEveryColumnUpToTheDateWithoutScrolling)
{
    // At the size the main window hands over and maximized, on the laptop
    // screen (the test's second run, at 1366x768).
    TFMIV5 list;
    if (list.screen()->availableGeometry().width() < 1280)
        GTEST_SKIP() << "needs the laptop screen (ctest DrawingList.DateOnTheLaptopScreen)";
    for (const QSize size : {QSize(1200, 720), QSize(1366, 740)}) {
        list.resize(size);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        QTRY_VERIFY(list.Order() == TDrawingListOrder::LfdNrAsc);
        // Gives the layout time to settle after activation, before the column widths are read.
        QTest::qWait(20);
        const int client = list.DBGrid1->viewport()->width();
        int widths = 0;
        for (int c = 0; c < list.DBGrid1->columnCount(); ++c)
            widths += list.DBGrid1->columnWidth(c);
        // The columns together must fit the visible width of the grid. The date in column 8 keeps
        // its 84 pixels, so any room that is missing has to come from the other columns.
        EXPECT_LE(widths, client) << size.width() << " x " << size.height();
        EXPECT_EQ(list.DBGrid1->columnWidth(8), 84) << "the date keeps its width";
        EXPECT_EQ(list.DBGrid1->horizontalScrollBar()->maximum(), 0) << "nothing behind the right edge";
    }
}

TEST_F(ReviewTest, DrawingListButtonsShowTheirWholeTextInEitherLanguage)
{
    TFMIV5 list;
    list.resize(1366, 740);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // The German words are the longest the buttons get.
    const std::pair<QToolButton *, QString> texts[] = {{list.BitBtn1, QStringLiteral("Beenden")},
                                                        {list.DRUCK, QStringLiteral("Drucken")},
                                                        {list.BitBtn2, QStringLiteral("Setzen")},
                                                        {list.btnCalcPointDown, QStringLiteral("CP\u2193")}};
    // The English turn measures the texts the window was built with. For the German turn the words
    // are set on the buttons directly, without loading a language module.
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        if (german)
            for (const auto &[button, text] : texts)
                button->setText(text);
        // The tool bar is laid out again only when events are handled; without this the old widths
        // would be measured against the new texts.
        QCoreApplication::processEvents();
        for (QToolButton *button : list.ToolBar1->findChildren<QToolButton *>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue; // the tool bar's own extension button
            const int text = button->fontMetrics().horizontalAdvance(button->text());
            // The text needs 4 pixels to spare beyond its own width, and no button may be narrower
            // than 36, however short its text.
            EXPECT_GE(button->width(), text + 4) << button->objectName().toStdString() << " \""
                                                 << button->text().toStdString() << "\"";
            EXPECT_GE(button->width(), 36);
        }
    }
}

// Every column title of the drawing list is whole and every column in view
// at the window's default size, in a German session (whose titles are the
// longer: "Anlagen-Nr.", "Berechnungspunkt") and in an English one; a cell
// is cut only where titles and cells together are wider than the grid.
TEST_F(ReviewTest, DrawingListTitlesAreWholeAtTheDefaultSizeInEitherLanguage)
{
    // The program file for the language modules is a process-wide setting; it is kept here and put
    // back at the end for the tests that follow.
    const QString programFile = LanguageModuleProgramFile();
    SetLanguageModuleProgramFile(QStringLiteral(ZAPRA_TEST_BIN_DIR "/ZapraV10"));
    const struct
    {
        const char *module;
        const char *plantTitle;
    } sessions[] = {{"DE", "Anlagen-Nr."}, {"EN", "Plant no"}};
    for (const auto &session : sessions) {
        SCOPED_TRACE(session.module);
        // The module must be loaded before the window is built, because the window takes its
        // column titles from it.
        ASSERT_NE(LoadLanguageResourceModule(QString::fromLatin1(session.module)), nullptr);
        TFMIV5 list;
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        QTRY_VERIFY(list.Order() == TDrawingListOrder::LfdNrAsc);
        ASSERT_EQ(list.size(), QSize(735, 435));
        ASSERT_GT(list.DBGrid1->rowCount(), 0);
        const QHeaderView *header = list.DBGrid1->horizontalHeader();
        const QAbstractItemView *cells = list.DBGrid1;
        EXPECT_EQ(list.DBGrid1->horizontalHeaderItem(2)->text(), QString::fromUtf8(session.plantTitle));
        int widths = 0;
        // Adds up what each column needs to show both its title and its widest cell in full. It is
        // compared with the grid's width to decide whether cut cells are acceptable.
        int whole = 0;
        bool cellsCut = false;
        std::string shown;
        for (int c = 0; c < list.DBGrid1->columnCount(); ++c) {
            const int width = list.DBGrid1->columnWidth(c);
            const std::string title = list.DBGrid1->horizontalHeaderItem(c)->text().toStdString();
            // This holds for every column whatever room there is: when space is short, the cells
            // give way and not the titles.
            EXPECT_GE(width, header->sectionSizeHint(c)) << "title " << title;
            cellsCut = cellsCut || width < cells->sizeHintForColumn(c);
            widths += width;
            whole += std::max(header->sectionSizeHint(c), cells->sizeHintForColumn(c));
            shown += " " + title + ": " + std::to_string(width) + " (title " + std::to_string(header->sectionSizeHint(c))
                     + ", cells " + std::to_string(cells->sizeHintForColumn(c)) + ")";
        }
        const int client = list.DBGrid1->viewport()->width();
        EXPECT_LE(widths, client) << "every column in view:" << shown;
        EXPECT_EQ(list.DBGrid1->horizontalScrollBar()->maximum(), 0) << shown;
        // If everything would fit, no cell may be cut: needing 700 of 720 pixels leaves no excuse.
        // If 760 were needed, only whole titles and no scrolling are asked for.
        if (whole <= client) {
            EXPECT_FALSE(cellsCut) << shown;
        }
    }
    UnloadLanguageResourceModule();
    SetLanguageModuleProgramFile(programFile);
}

TEST_F(ReviewTest, DrawingListOfAnEmptyProject)
{
    ZapraConfig().CurrentProject().SetProjectId(2);
    TFMIV5 list;
    // Activation is called directly, so the empty query runs without the window being shown. It
    // must end with a count of 0 and no row in the grid.
    list.FormActivate();
    EXPECT_EQ(list.StatusBar1->currentMessage(), QStringLiteral("Number of records: 0"));
    EXPECT_EQ(list.DBGrid1->rowCount(), 0);
}

} // namespace
