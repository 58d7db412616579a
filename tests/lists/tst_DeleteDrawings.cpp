// "Delete drawing" over fresh databases: the answers of the question box,
// protected drawings, the parts lists and extra items going with their
// drawing, a deletion the database refuses, and key cells that are not keys.
#include "ListsFixture.h"

#include "data/config/uZapraV10Config.h"
#include "lists/gui/MIVS2.h"
#include "lists/uDeleteDrawings.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using zapra::demo::DemoDrawing;

namespace {

using KeySet = std::set<qint64>;

// Reads the key column (5) from row 1 on, as row 0 holds the headings. A cell that is no number
// becomes 0 and equal keys fall together, so a test that counts keys counts distinct ones.
KeySet Keys(const TTravikGrid *grid)
{
    KeySet keys;
    if (!grid->IsEmpty())
        for (int row = 1; row < grid->RowCount(); ++row)
            keys.insert(grid->Cells(5, row).toLongLong());
    return keys;
}

// A key is 100000000 plus the running number for user 100. KeyM is drawing 4, the protected one,
// and KeyOther is drawing 9 of project 2. Drawing 5 has no name here and stands in the tests as
// 100000005, a drawing that is never chosen.
constexpr qint64 Key1 = 100000001, Key2 = 100000002, Key3 = 100000003, KeyM = 100000004, KeyOther = 100000009;
// The exact set of buttons the delete question must offer. Questions() compares for equality, so a
// box with one button more or less is not counted.
constexpr int YesNoAbortAll = ButtonBit(mbYes) | ButtonBit(mbNo) | ButtonBit(mbAbort) | ButtonBit(mbAll);

class DeleteDrawings : public zapra::test::ListsFixture
{
protected:
    // The rows are stored before the form is built, because the tests expect them in its left list
    // without loading it again.
    void SetUp() override
    {
        ListsFixture::SetUp();
        zapra::db::Connection &project = connection(zapra::data::DatabaseKind::Project);
        QList<DemoDrawing> rows;
        for (int n : {1, 2, 3, 4, 5}) {
            DemoDrawing d;
            d.runningNumber = n;
            d.hangerMark = QStringLiteral("H-%1").arg(n);
            // This value is what makes drawing 4 protected: it is the only one of the five that
            // the form hands back with a warning.
            if (n == 4)
                d.madeBy = QStringLiteral("M");
            rows << d;
        }
        DemoDrawing other;
        other.projectId = 2;
        other.runningNumber = 9;
        rows << other;
        zapra::demo::AddDemoDrawings(project, rows);
        // Two parts and one extra item per drawing.
        for (qint64 key : {Key1, Key2, Key3, KeyM, qint64(100000005), KeyOther}) {
            // Six drawings give 12 rows in KONBTL10 and 6 in KONETR10. The tests count down from
            // there: one drawing deleted leaves 10 and 5, three leave 6 and 3.
            for (int pos : {1, 2})
                zapra::test::insertMinimalRow(project, "KONBTL10", {"KB_F_NR_AUS", "KB_POS"}, {key, pos});
            zapra::test::insertMinimalRow(project, "KONETR10", {"KE_F_NR_AUS"}, {key});
        }
        OpenDataModules();
        form = std::make_unique<TFMIVS2>();
        form->show();
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the form was built last, on top of the data
        // modules, so it goes before the base fixture.
        form.reset();
        ListsFixture::TearDown();
    }

    /// Moves the drawings of these keys to the right list.
    void Choose(const KeySet &keys)
    {
        // The row is looked up afresh for each key, since every click moves a row out of the left
        // grid and shifts those below it. The inner loop ends right after the click for the same
        // reason.
        for (qint64 key : keys) {
            for (int row = 1; row < form->StringGrid1->RowCount(); ++row)
                if (form->StringGrid1->Cells(5, row).toLongLong() == key) {
                    form->StringGrid1->SelectRows(row, row);
                    QTest::mouseClick(form->SingelRechts, Qt::LeftButton);
                    break;
                }
        }
        // Catches a key that was not found on the left. It compares the whole right list, so that
        // list must be empty before the call. A failure leaves only this helper, and the test goes
        // on.
        ASSERT_EQ(Keys(form->StringGrid2), keys);
    }

    // Asks the database and not the grids, over all projects, so KeyOther belongs in every
    // expected set as long as it is stored.
    KeySet Stored()
    {
        KeySet keys;
        QSqlQuery q = connection(zapra::data::DatabaseKind::Project).exec("SELECT K_F_NR_AUS FROM KONSTR10");
        while (q.next())
            keys.insert(q.value(0).toLongLong());
        return keys;
    }

    int Questions() const
    {
        int n = 0;
        for (const TMessageRequest &r : messages.Requests())
            n += r.text == QStringLiteral("You really want to delete the drawing?") && r.buttons == YesNoAbortAll;
        return n;
    }

    bool Finished() const
    {
        // Only the last message counts: a finishing text followed by another box is not a finished
        // run. The test for an empty list must come first, as back() needs an element.
        return !messages.Requests().empty() && messages.Requests().back().text == TFMIVS2::FinishedText()
               && messages.Requests().back().type == mtInformation;
    }

    std::unique_ptr<TFMIVS2> form;
};

} // namespace

TEST_F(DeleteDrawings, NoYesAbortOnThreeDrawings)
{
    EXPECT_EQ(form->windowTitle().right(16), QStringLiteral("- Delete drawing"));
    EXPECT_FALSE(form->Loeschen->isEnabled());
    EXPECT_FALSE(form->Selktion->isEnabled()) << "no drawing filter yet";
    // Six drawings are stored, but KeyOther belongs to project 2 and is not listed.
    EXPECT_EQ(Keys(form->StringGrid1).size(), 5u) << "the current project's drawings";
    Choose({Key1, Key2, Key3});
    EXPECT_TRUE(form->Loeschen->isEnabled());
    // Answers are queued before the click, because the click runs through all the questions before
    // it returns. They meet the drawings in list order: 1 is kept, 2 is deleted, 3 ends the run.
    messages.Answer(mrNo);
    messages.Answer(mrYes);
    messages.Answer(mrAbort);
    QTest::mouseClick(form->Loeschen, Qt::LeftButton);
    EXPECT_EQ(Questions(), 3);
    EXPECT_FALSE(Finished());
    EXPECT_TRUE(form->StringGrid2->IsEmpty());
    // Drawings that were declined or left over by the abort go back to the left list, which is why
    // the right one is empty.
    EXPECT_TRUE(Keys(form->StringGrid1).count(Key1) && Keys(form->StringGrid1).count(Key3));
    EXPECT_EQ(Stored(), (KeySet{Key1, Key3, KeyM, 100000005, KeyOther}));
    EXPECT_FALSE(form->Loeschen->isEnabled());
    EXPECT_TRUE(form->StatusBar1->currentMessage().isEmpty());
    // Parts and extra items of drawing 2 went with it, and nothing else.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KONBTL10"), 10);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KONETR10"), 5);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = 100000002"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KONETR10 WHERE KE_F_NR_AUS = 100000002"), 0);
}

TEST_F(DeleteDrawings, AllDeletesTheRestWithoutAskingAndEndsWithFinished)
{
    Choose({Key1, Key2, Key3});
    messages.Answer(mrAll);
    QTest::mouseClick(form->Loeschen, Qt::LeftButton);
    EXPECT_EQ(Questions(), 1);
    EXPECT_TRUE(Finished());
    // Finished() compares with the form's own text; this line pins the wording itself, trailing
    // blanks included.
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("Finished             "));
    EXPECT_EQ(Stored(), (KeySet{KeyM, 100000005, KeyOther}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KONBTL10"), 6);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KONETR10"), 3);
    EXPECT_FALSE(form->Loeschen->isEnabled());
}

TEST_F(DeleteDrawings, AProtectedDrawingGoesBackWithoutAQuestionUnlessTheSettingAllows)
{
    Choose({Key1, KeyM});
    messages.Answer(mrYes);
    QTest::mouseClick(form->Loeschen, Qt::LeftButton);
    // At least the warning, the question about drawing 1 and the finishing message. The warning
    // has to be the first.
    ASSERT_GE(messages.Requests().size(), 3u);
    EXPECT_EQ(messages.Requests()[0].text,
              QStringLiteral("Some supports were created with ZAPRA_ORB.\rSuch supports can not be deleted !"));
    EXPECT_EQ(messages.Requests()[0].type, mtWarning);
    EXPECT_EQ(Questions(), 1);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(Stored().count(Key1), 0u);
    EXPECT_EQ(Stored().count(KeyM), 1u);
    EXPECT_EQ(Keys(form->StringGrid1).count(KeyM), 1u);

    messages.Clear();
    // Set while the form is open, so the setting must be read when deleting and not just when the
    // form is built. Drawing 4 is on the left again after the first run and can be chosen anew.
    ZapraConfig().Settings().SetALLOW_ALL_MODIFY_DELETE(true);
    Choose({KeyM});
    messages.Answer(mrYes);
    QTest::mouseClick(form->Loeschen, Qt::LeftButton);
    EXPECT_EQ(Questions(), 1);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(Stored().count(KeyM), 0u);
    // The settings are reached through a global function and not through the fixture, so the test
    // puts the value back itself.
    ZapraConfig().Settings().SetALLOW_ALL_MODIFY_DELETE(false);
}

TEST_F(DeleteDrawings, ARefusedDeletionKeepsItsRowAndShowsTheReason)
{
    // The trigger refuses only running number 2, the middle one of the three chosen, so the test
    // also shows that the run goes on to drawing 3. SET TERM lets the trigger body contain
    // semicolons without isql ending the statement there.
    const auto result = zapra::test::isql(databaseFile(zapra::data::DatabaseKind::Project),
                                          "CREATE EXCEPTION E_LOCKED 'drawing is locked by the test';\n"
                                          "SET TERM ^ ;\n"
                                          "CREATE TRIGGER T_NO_DELETE FOR KONSTR10 BEFORE DELETE AS BEGIN\n"
                                          "  IF (OLD.K_LFD_NR = 2) THEN EXCEPTION E_LOCKED;\nEND^\n"
                                          "SET TERM ; ^\nCOMMIT;\n");
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    Choose({Key1, Key2, Key3});
    messages.Answer(mrAll);
    QTest::mouseClick(form->Loeschen, Qt::LeftButton);
    EXPECT_EQ(Keys(form->StringGrid2), KeySet{Key2}) << "the refused drawing stays chosen";
    EXPECT_EQ(Stored(), (KeySet{Key2, KeyM, 100000005, KeyOther}));
    // Both parts are still stored: a refused drawing must not lose its parts list.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = 100000002"), 2);
    bool reasonShown = false;
    // One message has to carry both the database's reason and the number of the drawing; the two
    // spread over separate boxes would not do.
    for (const TMessageRequest &r : messages.Requests())
        reasonShown |= r.type == mtError && r.text.contains("drawing is locked by the test") && r.text.contains("2-3-100");
    EXPECT_TRUE(reasonShown);
    EXPECT_FALSE(Finished());
    EXPECT_TRUE(form->Loeschen->isEnabled());
}

// The right list can be emptied by dragging or by the button that sends everything back, and
// either way must disable Delete.
TEST_F(DeleteDrawings, TheLastRowDraggedBackDisablesDelete)
{
    Choose({Key1});
    EXPECT_TRUE(form->Loeschen->isEnabled());
    form->StringGrid2->SelectRows(1, 1);
    ASSERT_TRUE(form->StringGrid1->DropRowsFrom(form->StringGrid2));
    EXPECT_TRUE(form->StringGrid2->IsEmpty());
    EXPECT_FALSE(form->Loeschen->isEnabled());
    Choose({Key1, Key2});
    QTest::mouseClick(form->NACHLINKS, Qt::LeftButton);
    EXPECT_FALSE(form->Loeschen->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(DeleteDrawings, AKeyCellThatIsNoKeyIsRefusedAndNothingIsDeleted)
{
    for (const char *cell : {"1) OR (1=1", "12,13"}) {
        SCOPED_TRACE(cell);
        messages.Clear();
        Choose({Key1, Key2});
        // Kept so that the row has its true key again before it returns to the left list;
        // otherwise the next round could not choose drawing 2.
        const QString key = form->StringGrid2->Cells(5, 2);
        form->StringGrid2->SetCells(5, 2, QString::fromLatin1(cell));
        messages.Answer(mrAll);
        QTest::mouseClick(form->Loeschen, Qt::LeftButton);
        // A single message, the error, means that no question was asked. Row 1 holds a good key
        // and mrAll is waiting, yet all six drawings stay, so one bad cell stops the whole run.
        ASSERT_EQ(messages.Requests().size(), 1u);
        EXPECT_EQ(messages.Requests()[0].type, mtError);
        EXPECT_TRUE(messages.Requests()[0].text.contains(QStringLiteral("\"%1\"").arg(QLatin1String(cell))));
        EXPECT_EQ(Stored().size(), 6u);
        form->StringGrid2->SetCells(5, 2, key);
        QTest::mouseClick(form->NACHLINKS, Qt::LeftButton);
    }
}

TEST_F(DeleteDrawings, ProtectedKeysAreFoundInEveryGroupOfBoundKeys)
{
    std::vector<qint64> keys;
    // Filler keys of drawings that are not stored, enough of them to need more than one group.
    // Only the two keys put in below exist.
    for (int i = 0; i < 2500; ++i)
        keys.push_back(900000000 + i);
    keys[1999] = KeyM; // in the second group
    keys[0] = Key1;    // not protected
    EXPECT_EQ(zapra::lists::ProtectedSupportKeys(connection(zapra::data::DatabaseKind::Project), keys),
              QSet<qint64>{KeyM});
}
