// Header data, the checked-by entry and hanger marks of many drawings
// changed at once, all or nothing; results read with isql-fb.
#include "ListsFixture.h"

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "lists/gui/MIVS11.h"
#include "lists/gui/MIVS12.h"
#include "lists/gui/MIVS21.h"
#include "lists/gui/uCalendarGroup.h"
#include "lists/uBatchUpdates.h"
#include "common/LanguageModules.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using zapra::demo::DemoDrawing;
using zapra::lists::ReplaceInMark;
using zapra::lists::SplitMark;

namespace {

// Drives the batch-change windows and the functions behind them, and checks what the database
// holds afterwards. The fixture's four drawings carry running numbers 1 to 4, and the first two
// share the mark AB1234, so a change that followed the mark rather than the chosen drawing would
// show. A window test moves drawings to the right list, queues the answers to the coming
// questions, clicks START and then compares the recorded messages and the table rows. The mark
// tests hold the text function and the SQL statement to the same results, while the calendar tests
// need no database.
class BatchChanges : public zapra::test::ListsFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first because the inserts below already use its database connection.
        ListsFixture::SetUp();
        QList<DemoDrawing> rows;
        const char *const marks[] = {"AB1234", "AB1234", "CD5678", "ZZ"};
        for (int n = 1; n <= 4; ++n) {
            DemoDrawing d;
            d.runningNumber = n;
            d.hangerMark = QString::fromLatin1(marks[n - 1]);
            rows << d;
        }
        zapra::demo::AddDemoDrawings(connection(zapra::data::DatabaseKind::Project), rows);
        // All four drawings start with the same text, so any row still reading OLD after a run was
        // not touched by it.
        connection(zapra::data::DatabaseKind::Project).exec(QStringLiteral("UPDATE KONSTR10 SET K_BEST = 'OLD'"));
        OpenDataModules();
    }

    /// Moves the drawings of these running numbers to the right list.
    static void Choose(T_TemplateFormSelGrids &form, std::initializer_list<int> running)
    {
        // Each number is searched from row 1 again, since the previous move has changed the left
        // list. A number that is not found is passed over without a failure.
        for (int n : running)
            for (int row = 1; row < form.StringGrid1->RowCount(); ++row)
                if (form.StringGrid1->Cells(0, row) == QString::number(n)) {
                    form.StringGrid1->SelectRows(row, row);
                    QTest::mouseClick(form.SingelRechts, Qt::LeftButton);
                    // The click has just changed the list being walked, so the search ends here
                    // rather than going on with shifted rows.
                    break;
                }
    }

    // Makes the database itself refuse an update. The condition is pasted into a BEFORE UPDATE
    // trigger and may use OLD and NEW; with "OLD.K_LFD_NR = 2" any UPDATE that reaches drawing 2
    // fails with the text "refused by the test". SET TERM is needed because the trigger body
    // contains semicolons of its own.
    void Trigger(const char *condition)
    {
        const auto r = zapra::test::isql(databaseFile(zapra::data::DatabaseKind::Project),
                                         QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused by the test';\nSET TERM ^ ;\n"
                                                        "CREATE TRIGGER T_REFUSE FOR KONSTR10 BEFORE UPDATE AS BEGIN\n"
                                                        "  IF (%1) THEN EXCEPTION E_REFUSED;\nEND^\nSET TERM ; ^\nCOMMIT;\n")
                                             .arg(QLatin1String(condition)));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
};

// Looks the box up by its object name and gives a null pointer when no check box of that name
// exists, so a renamed box makes its callers crash rather than fail an expectation.
QCheckBox *Box(TFMIVS11 &form, const char *name)
{
    return form.findChild<QCheckBox *>(QString::fromLatin1(name));
}

} // namespace

TEST(MarkReplacement, PartsAndResultAsThePreviewShowsThem)
{
    // One row traced: AB1234 with start 3 and count 2 splits into AB, 12 and 34, and putting XY in
    // place of the middle part gives ABXY34.
    struct Case
    {
        const char *mark;
        // The start counts from 1, and 0 acts like 1: 0 with count 2 still replaces AB. A start
        // past the end, such as 9, appends the text, and a count past the end, such as 30, stops
        // at the last character. A count of 0 only inserts.
        int start, count;
        const char *text;
        const char *before, *replaced, *after, *result;
    } cases[] = {
        {"AB1234", 3, 2, "XY", "AB", "12", "34", "ABXY34"},
        {"AB1234", 0, 0, "XY", "", "", "AB1234", "XYAB1234"},
        {"AB1234", 1, 0, "XY", "", "", "AB1234", "XYAB1234"},
        {"AB1234", 9, 2, "XY", "AB1234", "", "", "AB1234XY"},
        {"AB1234", 3, 30, "XY", "AB", "1234", "", "ABXY"},
        {"AB1234", 3, 2, "", "AB", "12", "34", "AB34"},
        {"AB1234", 0, 2, "XY", "", "AB", "1234", "XY1234"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        // The three parts always join up to the whole mark, which lets the window show them side
        // by side as a preview.
        const auto parts = SplitMark(QString::fromLatin1(c.mark), c.start, c.count);
        EXPECT_EQ(parts.before, QString::fromLatin1(c.before));
        EXPECT_EQ(parts.replaced, QString::fromLatin1(c.replaced));
        EXPECT_EQ(parts.after, QString::fromLatin1(c.after));
        EXPECT_EQ(ReplaceInMark(QString::fromLatin1(c.mark), c.start, c.count, QString::fromLatin1(c.text)),
                  QString::fromLatin1(c.result));
    }
}

TEST_F(BatchChanges, TheStatementSetsTheMarksAsThePreviewSaysInTheDatabase)
{
    // These are the limits of the plain text function again, plus a text with an apostrophe and a
    // percent sign. Both mean something in SQL, one ending a literal and the other being a LIKE
    // wildcard, and must arrive as ordinary characters: AB, O'% and 34 give ABO'%34.
    struct Case
    {
        int start, count;
        const char *text;
        const char *result;
    } cases[] = {{3, 2, "XY", "ABXY34"}, {0, 0, "XY", "XYAB1234"}, {9, 2, "XY", "AB1234XY"}, {3, 30, "XY", "ABXY"},
                 {3, 2, "", "AB34"},     {0, 2, "XY", "XY1234"},    {3, 2, "O'%", "ABO'%34"}};
    zapra::db::Connection &project = connection(zapra::data::DatabaseKind::Project);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        // The mark is put back before each case; otherwise the second case would work on ABXY34,
        // the result of the first.
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_POS_NR = 'AB1234' WHERE K_LFD_NR = 1"));
        // The update finds its drawing by the key 100000001, not by the running number 1 used to
        // read the row back.
        zapra::lists::RunDrawingUpdate(project, zapra::lists::BuildMarkReplacement(c.start, c.count, QString::fromUtf8(c.text)),
                                       std::vector<qint64>{100000001});
        EXPECT_EQ(ProjectRows("SELECT K_POS_NR FROM KONSTR10 WHERE K_LFD_NR = 1"), QStringList{QString::fromUtf8(c.result)});
        // The same arguments go through the text function, so the preview and the SQL cannot drift
        // apart unnoticed.
        EXPECT_EQ(ReplaceInMark("AB1234", c.start, c.count, QString::fromUtf8(c.text)), QString::fromUtf8(c.result));
    }
}

TEST_F(BatchChanges, HangerMarksReplacedWithPreviewQuestionAndOneTransaction)
{
    std::unique_ptr<TFMIVS21> form(T_TemplateFormSelGrids::CreateForm<TFMIVS21>());
    form->show();
    EXPECT_EQ(form->windowTitle().right(27), QStringLiteral("- Modify Hanger Mark Number"));
    // With no drawing chosen there is no mark to preview, so the text and START are locked while
    // the two positions can already be set.
    EXPECT_FALSE(form->EreplaceWithStr->isEnabled());
    EXPECT_TRUE(form->EstartPos->isEnabled() && form->EnumChars->isEnabled()) << "the spin edits stay enabled";
    EXPECT_FALSE(form->START->isEnabled());
    // Drawing 1 supplies the mark for the preview below, and drawing 3 shows that the same
    // positions are applied to a different mark. Drawing 2 stays out although its mark equals that
    // of drawing 1.
    Choose(*form, {1, 3});
    EXPECT_TRUE(form->EreplaceWithStr->isEnabled());
    EXPECT_TRUE(form->START->isEnabled()) << "an empty text is allowed";
    form->EstartPos->setValue(3);
    form->EnumChars->setValue(2);
    QTest::keyClicks(form->EreplaceWithStr, "XY");
    EXPECT_EQ(form->L_OldUnchangedPart1->text() + "/" + form->L_OldPartToBeChanged->text() + "/" + form->L_OldUnchangedPart2->text(),
              QStringLiteral("AB/12/34"));
    EXPECT_EQ(form->L_NewUnchangedPart1->text() + "/" + form->L_NewChangedPart->text() + "/" + form->L_NewUnchangedPart2->text(),
              QStringLiteral("AB/XY/34"));
    // The second label begins exactly where the first ends, so the separately drawn parts read as
    // one mark. This holds only if the labels are resized and moved again whenever the split
    // changes.
    EXPECT_EQ(form->L_OldPartToBeChanged->x(), form->L_OldUnchangedPart1->x() + form->L_OldUnchangedPart1->width());

    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    messages.Answer(mrNo);
    QTest::mouseClick(form->START, Qt::LeftButton);
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("Modify procedure canceled!"));
    EXPECT_EQ(ProjectRows("SELECT K_POS_NR FROM KONSTR10 ORDER BY K_LFD_NR"), (QStringList{"AB1234", "AB1234", "CD5678", "ZZ"}));

    // Clearing the record lets the next run be checked from index 0, with the question first and
    // the outcome second.
    messages.Clear();
    messages.Answer(mrYes);
    QTest::mouseClick(form->START, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 2u);
    EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("Create backup before (recommended)\rContinue?"));
    EXPECT_EQ(messages.Requests()[1].text, QStringLiteral("Modified without errors!"));
    // CD5678 becomes CDXY78 by the same cut as the first mark. Drawing 2 keeps AB1234, so the
    // update went by the chosen drawings and not by equal marks.
    EXPECT_EQ(ProjectRows("SELECT K_POS_NR FROM KONSTR10 ORDER BY K_LFD_NR"), (QStringList{"ABXY34", "AB1234", "CDXY78", "ZZ"}));
    EXPECT_EQ(form->StringGrid2->Cells(2, 1), QStringLiteral("ABXY34")) << "the right list shows the new marks";
    EXPECT_EQ(form->StringGrid2->Cells(2, 2), QStringLiteral("CDXY78"));
    bool leftKept = false;
    for (int row = 1; row < form->StringGrid1->RowCount(); ++row)
        leftKept |= form->StringGrid1->Cells(2, row) == QStringLiteral("AB1234");
    EXPECT_TRUE(leftKept) << "the left list is not reloaded";
}

TEST_F(BatchChanges, AMarkTooLongForItsColumnChangesNoDrawing)
{
    std::unique_ptr<TFMIVS21> form(T_TemplateFormSelGrids::CreateForm<TFMIVS21>());
    form->show();
    Choose(*form, {1, 3, 4});
    // 30 characters after "AB1234"'s first two: 32 for ZZ, 34 for the others.
    form->EstartPos->setValue(3);
    // A count of 0 removes nothing, so the 28 characters are added to the full length: AB, 28
    // times X and 1234 make 34 characters. For ZZ position 3 lies just past the end, so the text
    // is appended and gives 30.
    form->EnumChars->setValue(0);
    form->EreplaceWithStr->setText(QString(28, u'X'));
    messages.Answer(mrYes);
    QTest::mouseClick(form->START, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 2u);
    EXPECT_EQ(messages.Requests()[1].type, mtWarning);
    EXPECT_TRUE(messages.Requests()[1].text.startsWith(QStringLiteral("During the modification errors occurred!\n\n")));
    // The fixed opening with its two line feeds is 42 characters long, so more than 45 means that
    // at least four characters of a reason were added.
    EXPECT_GT(messages.Requests()[1].text.size(), 45) << "the reason follows";
    // No chosen mark may differ, including any that would have fitted, because all of them are
    // changed in one transaction.
    EXPECT_EQ(ProjectRows("SELECT K_POS_NR FROM KONSTR10 ORDER BY K_LFD_NR"), (QStringList{"AB1234", "AB1234", "CD5678", "ZZ"}));
}

TEST_F(BatchChanges, HeaderFieldsOnlyTheCheckedOnesWithTheirStatement)
{
    std::unique_ptr<TFMIVS11> form(T_TemplateFormSelGrids::CreateForm<TFMIVS11>());
    form->show();
    EXPECT_EQ(form->windowTitle().right(21), QStringLiteral("- Modify project data"));
    EXPECT_EQ(form->findChild<QLineEdit *>("Edit9")->maxLength(), 20) << "K_SCHRIFT_1 holds 20";
    EXPECT_EQ(form->findChild<QLineEdit *>("Edit7")->maxLength(), 21);
    Choose(*form, {1, 2});
    EXPECT_FALSE(form->START->isEnabled()) << "no box checked";

    // One box can stand for several columns; this one opens three number edits. START needs both a
    // chosen drawing and a checked box, and the drawings are already there.
    QTest::mouseClick(Box(*form, "CheckBoxTRAVIKAngebotsnummer"), Qt::LeftButton);
    EXPECT_TRUE(form->START->isEnabled());
    EXPECT_EQ(form->focusWidget(), form->findChild<QWidget *>("EditANr1")) << "3, 2, 1: the first has the focus";
    // Only the columns of checked boxes enter the statement. Each parameter is named after its
    // column, and every column after the first brings its own leading comma.
    EXPECT_EQ(form->StatementLines(), (QStringList{"update konstr10 set", "  K_KD_KOM_NR_1 = :K_KD_KOM_NR_1",
                                                   ", K_KD_KOM_NR_2 = :K_KD_KOM_NR_2", ", K_KD_KOM_NR_3 = :K_KD_KOM_NR_3"}));
    for (int i = 1; i <= 3; ++i)
        form->findChild<TIntegerEdit *>(QStringLiteral("EditANr%1").arg(i))->SetValue(i + 4);
    // A checked box with an empty edit writes an empty text.
    QTest::mouseClick(Box(*form, "CheckBoxBesteller"), Qt::LeftButton);
    // The date box unchecked again, another box checked: Start stays.
    form->CBoxDate->click();
    // A child widget counts as visible only while its window is shown, so these checks depend on
    // the show() at the top of the test.
    EXPECT_TRUE(form->Panel8->isVisible());
    form->CBoxDate->click();
    EXPECT_FALSE(form->Panel8->isVisible());
    // Unchecking one box must not lock START while others are still checked.
    EXPECT_TRUE(form->START->isEnabled());

    messages.Answer(mrNo);
    QTest::mouseClick(form->START, Qt::LeftButton);
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("Modify procedure canceled!"));
    EXPECT_EQ(ProjectRows("SELECT K_BEST FROM KONSTR10 WHERE K_LFD_NR = 1"), QStringList{"OLD"});

    messages.Clear();
    messages.Answer(mrYes);
    QTest::mouseClick(form->START, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 2u);
    EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("This will change permanently all project data.\rCreate backup "
                                                          "before (recommended)\rAre you sure that you want to continue?"));
    EXPECT_EQ(messages.Requests()[1].text, QStringLiteral("Modified without errors!"));
    // The brackets make an empty text visible as [], where a bare empty column would be lost at
    // the end of the row. Drawings 1 and 2 hold the 5, 6 and 7 entered above and have lost OLD;
    // drawings 3 and 4 were not chosen and keep their values.
    EXPECT_EQ(ProjectRows("SELECT K_LFD_NR, K_KD_KOM_NR_1, K_KD_KOM_NR_2, K_KD_KOM_NR_3, '[' || K_BEST || ']' FROM KONSTR10 "
                          "ORDER BY K_LFD_NR"),
              (QStringList{"1 5 6 7 []", "2 5 6 7 []", "3 0 0 0 [OLD]", "4 0 0 0 [OLD]"}));

    // Unchecked and checked again, an edit starts empty.
    QLineEdit *edit1 = form->findChild<QLineEdit *>("Edit1");
    edit1->setText(QStringLiteral("NEW"));
    QTest::mouseClick(Box(*form, "CheckBoxBesteller"), Qt::LeftButton);
    EXPECT_FALSE(edit1->isEnabled());
    QTest::mouseClick(Box(*form, "CheckBoxBesteller"), Qt::LeftButton);
    EXPECT_TRUE(edit1->text().isEmpty());
}

TEST_F(BatchChanges, ADrawingTheDatabaseRefusesChangesNone)
{
    // The refused drawing sits between two acceptable ones, so drawing 1 may already have been
    // updated when the failure comes and would have to be taken back.
    Trigger("OLD.K_LFD_NR = 2");
    std::unique_ptr<TFMIVS11> form(T_TemplateFormSelGrids::CreateForm<TFMIVS11>());
    form->show();
    Choose(*form, {1, 2, 3});
    QTest::mouseClick(Box(*form, "CheckBoxSachbearbeiter"), Qt::LeftButton);
    QTest::keyClicks(form->findChild<QLineEdit *>("Edit6"), "NEW MANAGER");
    form->CBoxDate->click();
    messages.Answer(mrYes);
    QTest::mouseClick(form->START, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 2u);
    // Here a single carriage return follows the opening words, while the hanger mark window puts
    // two line feeds there.
    EXPECT_TRUE(messages.Requests()[1].text.startsWith(QStringLiteral("During the modification errors occurred!\r")));
    EXPECT_TRUE(messages.Requests()[1].text.contains(QStringLiteral("refused by the test")));
    // The count runs over the whole table, so a single drawing left with the new name would fail
    // the test.
    EXPECT_EQ(ProjectRows("SELECT COUNT(*) FROM KONSTR10 WHERE K_BEARB = 'NEW MANAGER'"), QStringList{"0"});
}

TEST_F(BatchChanges, CheckedByNeedsANameAndWritesItWithTheCalendarsDate)
{
    std::unique_ptr<TFMIVS12> form(T_TemplateFormSelGrids::CreateForm<TFMIVS12>());
    form->show();
    EXPECT_EQ(form->windowTitle().right(23), QStringLiteral("- Set 'Ckecked by' flag"));
    Choose(*form, {2, 4});
    EXPECT_FALSE(form->START->isEnabled()) << "an empty name";
    QTest::keyClicks(form->Edit1, "Q. Checker");
    EXPECT_TRUE(form->START->isEnabled());
    const QDate date(2026, 3, 14);
    // Choosing a date in the calendar must also carry the month label and the year edit along;
    // nothing else refreshes them here.
    form->Calendar->Calendar1->setSelectedDate(date);
    EXPECT_EQ(form->Calendar->Label5->text(), QStringLiteral("March 2026"));
    EXPECT_EQ(form->Calendar->SpinEdit1->value(), 2026);
    QTest::mouseClick(form->START, Qt::LeftButton);
    // No answer is queued because this window asks nothing before writing; its only message
    // reports the result.
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("Modification done"));
    // Drawings 1 and 3 are missing from the result, which shows that no name was written to them.
    // A NULL would be filtered out like an empty text.
    EXPECT_EQ(ProjectRows("SELECT K_LFD_NR, K_PRUEF, K_DAT_PRUEF FROM KONSTR10 WHERE K_PRUEF <> '' ORDER BY 1"),
              (QStringList{"2 Q. Checker 2026-03-14", "4 Q. Checker 2026-03-14"}));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST(CalendarGroup, MonthsYearAndTheChosenDate)
{
    // Both widgets are declared before the calendar that receives their addresses, so they outlive
    // it when the test ends.
    QWidget panel;
    QWidget place;
    TCalendarGroup calendar(&panel, &place);
    EXPECT_EQ(calendar.Calendar1->firstDayOfWeek(), Qt::Sunday);
    calendar.Calendar1->setSelectedDate(QDate(2025, 12, 31));
    calendar.Refresh();
    // Label9 goes one month forward and carries the year: 31 December 2025 becomes 31 January
    // 2026.
    QTest::mouseClick(calendar.Label9, Qt::LeftButton);
    EXPECT_EQ(calendar.Date(), QDate(2026, 1, 31));
    EXPECT_EQ(calendar.Label5->text(), QStringLiteral("January 2026"));
    // Two steps back from 31 January 2026 pass 31 December 2025 and end in November, which has
    // only 30 days, so the day is cut to 30.
    QTest::mouseClick(calendar.Label8, Qt::LeftButton);
    QTest::mouseClick(calendar.Label8, Qt::LeftButton);
    EXPECT_EQ(calendar.Date(), QDate(2025, 11, 30));
    // A new year leaves day and month alone, giving 30 November 2024.
    calendar.SpinEdit1->setValue(2024);
    EXPECT_EQ(calendar.Date(), QDate(2024, 11, 30));
    EXPECT_EQ(calendar.Label5->text(), QStringLiteral("November 2024"));
    EXPECT_FALSE(calendar.LSelectedDate->text().isEmpty());
    // The panel is shown first, since a panel that was never visible would pass the check below
    // without the button doing anything.
    panel.show();
    QTest::mouseClick(calendar.Button1, Qt::LeftButton);
    EXPECT_FALSE(panel.isVisible()) << "Done hides the date panel";
}

TEST(CalendarGroup, MonthAndDayNamesAreThoseOfTheSessionsLanguage)
{
    // The program file and the loaded module are shared by the whole process, so the old path is
    // kept here and put back at the end for later tests.
    const QString programFile = LanguageModuleProgramFile();
    SetLanguageModuleProgramFile(QStringLiteral(ZAPRA_TEST_BIN_DIR "/ZapraV10"));
    const struct
    {
        const char *module;
        const char *month;
        QLocale::Language language;
    } sessions[] = {{"DE", "Januar 2026", QLocale::German}, {"EN", "January 2026", QLocale::English}};
    for (const auto &s : sessions) {
        SCOPED_TRACE(s.module);
        ASSERT_NE(LoadLanguageResourceModule(QString::fromLatin1(s.module)), nullptr);
        QWidget panel;
        QWidget place;
        TCalendarGroup calendar(&panel, &place);
        calendar.Calendar1->setSelectedDate(QDate(2026, 1, 31));
        calendar.FormActivate();
        // Set again after the activation, so the label checked below belongs to January 2026
        // whatever date the activation leaves selected.
        calendar.Calendar1->setSelectedDate(QDate(2026, 1, 31));
        EXPECT_EQ(calendar.Label5->text(), QString::fromUtf8(s.month));
        EXPECT_EQ(calendar.Calendar1->locale().language(), s.language);
        // QLocale starts the German week on Monday, so Sunday has to survive the change of locale.
        EXPECT_EQ(calendar.Calendar1->firstDayOfWeek(), Qt::Sunday);
    }
    UnloadLanguageResourceModule();
    SetLanguageModuleProgramFile(programFile);
}
