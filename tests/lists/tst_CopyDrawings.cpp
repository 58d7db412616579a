// Drawings copied (new numbers from the user's counter, new IDs, parts and
// extra items with them) or moved (numbers kept) between projects, all or
// nothing; and the window that offers both.
#include "BackupFixture.h"

#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/config/uZapraV10Config.h"
#include "forms/MIVP_SELECT.h"
#include "lists/gui/MIVCP.h"
#include "lists/uCopyDrawings.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Copies and moves drawings between projects, first through the list functions and then through
// the window, and compares the tables before and after. A copy takes its number from the counter
// in the global database, while the drawings lie in the project database, so the tests watch both
// sides. The helpers take comparable snapshots: the counter, one line per drawing with its parts
// and extras counted, and the IDs of single tables. The later steps of each test build on the rows
// and the counter left by the earlier ones.
class CopyDrawings : public zapra::test::BackupFixture
{
protected:
    // Gives the next number to be handed out: it stands at 1 before the first copy, which takes 1
    // and leaves 2. With headings off the output is the bare number; output that is not a number
    // would come back as 0.
    qint64 Counter()
    {
        return zapra::test::isql(databaseFile(zapra::data::DatabaseKind::Global),
                                 QStringLiteral("SET HEADING OFF;\nSELECT F_LFD_NR FROM FIRDAT WHERE F_NR = 1;\n"))
            .out.trimmed()
            .toLongLong();
    }
    /// "key project parts extras" of every drawing.
    QStringList Drawings()
    {
        // Counting parts and extras per drawing makes a lost or doubled child row show up in a
        // plain list comparison. The fixed order by key is what makes two snapshots comparable.
        return ProjectRows(QStringLiteral(
            "SELECT K_F_NR_AUS, K_PRJINF_ID, (SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = K_F_NR_AUS), "
            "(SELECT COUNT(*) FROM KONETR10 WHERE KE_F_NR_AUS = K_F_NR_AUS) FROM KONSTR10 ORDER BY K_F_NR_AUS"));
    }
    QStringList Ids(const char *table, const char *key, qint64 value)
    {
        // Table and column names cannot be bound as SQL parameters, so they are put into the text.
        // The IDs come back sorted.
        return ProjectRows(QStringLiteral("SELECT ID FROM %1 WHERE %2 = %3 ORDER BY ID")
                               .arg(QLatin1String(table), QLatin1String(key))
                               .arg(value));
    }
};

} // namespace

TEST_F(CopyDrawings, CopiesGetNewNumbersAndIdsMovesKeepTheirNumbers)
{
    // Taken before the first copy, so the originals can be compared as a whole afterwards.
    const QStringList before = Drawings();
    // From another project: the copy in the current project under the
    // counter's number, the original untouched.
    const std::vector<qint64> other{KeyOther};
    auto result = zapra::lists::CopyDrawingsIntoProject(other, 2, 1, QStringLiteral("100-9"));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // The new key 1000001 is smaller than those of the originals and therefore sorts first. Its
    // line reads project 1, two parts and one extra item; everything behind it must be unchanged,
    // including the original in project 2.
    EXPECT_EQ(Drawings(), QStringList{"1000001 1 2 1"} + before);
    EXPECT_EQ(Counter(), 2);
    EXPECT_TRUE(result.script.contains(QStringLiteral("/****Copy drawings from Project (id =      2) to Project (ID =      1)****/")));
    // The row is renumbered in KONSTR10_TMP, where it is still found by its old key 100000009. The
    // new key 1000001 goes with K_NR 1 and running number 1.
    EXPECT_TRUE(result.script.contains(QStringLiteral(
        "UPDATE KONSTR10_TMP SET ID = 0, K_PRJINF_ID = 1, K_NR = 1, K_LFD_NR = 1, K_F_NR_AUS = 1000001 WHERE K_F_NR_AUS = 100000009;")));

    // Within the current project, in list order: duplicates numbered on.
    const std::vector<qint64> own{Key2, Key1};
    result = zapra::lists::CopyDrawingsIntoProject(own, 1, 1, QStringLiteral("100-2"));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // The counter stood at 2 and two drawings were copied, so 2 and 3 are used up and 4 is next.
    EXPECT_EQ(Counter(), 4);
    // The numbers follow the order of the list passed in, not that of the keys: Key2 came first
    // and became 1000002 with mark C-2, then Key1 became 1000003 with B-1. Filtering on K_NR 1
    // leaves the originals out.
    EXPECT_EQ(ProjectRows(QStringLiteral("SELECT K_F_NR_AUS, K_NR, K_LFD_NR, K_POS_NR FROM KONSTR10 WHERE K_NR = 1 ORDER BY 1")),
              (QStringList{"1000001 1 1", "1000002 1 2 C-2", "1000003 1 3 B-1"}));
    // Parts and extras must follow their own drawing: the copy of Key2 has two parts and no extra,
    // while the copy of Key1 has one extra.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = 1000002")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONETR10 WHERE KE_F_NR_AUS = 1000002")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONETR10 WHERE KE_F_NR_AUS = 1000003")), 1);
    // A copied row that kept its ID would share it with the original, so the two sets of IDs must
    // not overlap, neither for the drawings nor for their parts.
    for (const auto &[table, key] : {std::pair{"KONSTR10", "K_F_NR_AUS"}, std::pair{"KONBTL10", "KB_F_NR_AUS"}}) {
        const QStringList copied = Ids(table, key, 1000003);
        for (const QString &id : Ids(table, key, Key1))
            EXPECT_FALSE(copied.contains(id)) << table << " keeps no ID of the original";
    }

    // Moved: the number stays, only the project changes.
    zapra::lists::MoveDrawingsIntoProject(std::vector<qint64>{Key4}, 2);
    EXPECT_EQ(ProjectRows(QStringLiteral("SELECT K_F_NR_AUS, K_PRJINF_ID FROM KONSTR10 WHERE K_F_NR_AUS = 100000004")),
              QStringList{"100000004 2"});
    // The parts hang on the drawing's key, which a move leaves alone, so both are still found
    // under the old number.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = 100000004")), 2);
}

TEST_F(CopyDrawings, ACounterThatCannotMoveCopiesNothing)
{
    // The trigger refuses only updates that change F_LFD_NR, so other writes to FIRDAT still pass
    // and the failure is tied to drawing a new number.
    const auto trigger = zapra::test::isql(
        databaseFile(zapra::data::DatabaseKind::Global),
        "CREATE EXCEPTION NO_COUNTER 'counter locked';\n"
        "SET TERM ^ ;\nCREATE TRIGGER LOCK_COUNTER FOR FIRDAT BEFORE UPDATE AS BEGIN\n"
        "  IF (NEW.F_LFD_NR <> OLD.F_LFD_NR) THEN EXCEPTION NO_COUNTER;\nEND^\nSET TERM ; ^\nCOMMIT;\n");
    ASSERT_EQ(trigger.exitCode, 0) << trigger.err.toStdString();
    const QStringList before = Drawings();
    const auto result = zapra::lists::CopyDrawingsIntoProject(std::vector<qint64>{Key1, Key2}, 1, 1, QStringLiteral("100-1"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Copying records aborted - Can't get new drawing number\n")))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("counter locked")));
    // The two databases must agree after the failure: no drawing was added and the counter still
    // stands at 1.
    EXPECT_EQ(Drawings(), before);
    EXPECT_EQ(Counter(), 1);

    // Past the highest running number: refused before anything is written.
    DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB.exec(QStringLiteral("ALTER TRIGGER LOCK_COUNTER INACTIVE"));
    // This update changes F_LFD_NR itself, so it works only with the trigger switched off first.
    // Two copies starting at 99999 would need 99999 and 100000, and because the second is over the
    // limit, the first is not made either.
    DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB.exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = 99999 WHERE F_NR = 1"));
    const auto refused = zapra::lists::CopyDrawingsIntoProject(std::vector<qint64>{Key1, Key2}, 1, 1, QStringLiteral("100-1"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, QStringLiteral("The copies would need the running numbers 99999 to 100000, but the "
                                              "highest running number is 99999: nothing was copied."));
    EXPECT_EQ(Drawings(), before);
}

TEST_F(CopyDrawings, WindowCopiesAndMovesFromTheChosenSourceProject)
{
    std::unique_ptr<TFMIVCP> window(T_TemplateFormSelGrids::CreateForm<TFMIVCP>());
    EXPECT_EQ(window->lblSourceProject->text(), QStringLiteral("- not set -"));
    EXPECT_TRUE(window->lblCurrentProject->text().endsWith(QStringLiteral("(ID = 1)")))
        << window->lblCurrentProject->text().toStdString();
    // Without a source project there is nothing to list, so copying stays locked.
    EXPECT_TRUE(window->StringGrid1->IsEmpty());
    EXPECT_FALSE(window->btnCopy->isEnabled());

    // The current project as source: no move, copying duplicates.
    window->RunProjectDialog = [](TFMIVP_SELECT &dialog) {
        // The function stands in for running the dialog: it picks the project and returns the
        // dialog's result at once, so no modal window waits for a user.
        dialog.SelectId(1);
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(window->btnSelectSourceProject, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("The current project can't be used as source for move operation"));
    // Row 0 of the grid is the heading, so one is taken off to get the number of drawings.
    EXPECT_EQ(window->StringGrid1->RowCount() - 1, 4);
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    EXPECT_TRUE(window->btnCopy->isEnabled());
    // Only the copy is offered, as a move within the same project would change nothing.
    EXPECT_FALSE(window->btnMove->isEnabled());

    // Another project, chosen and then cancelled: its row is the source.
    window->RunProjectDialog = [](TFMIVP_SELECT &dialog) {
        dialog.SelectId(2);
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(window->btnSelectSourceProject, Qt::LeftButton);
    EXPECT_TRUE(window->lblSourceProject->text().startsWith(QStringLiteral("Other (ID = 2)")));
    // The list was filled anew from project 2, which holds a single drawing, and the four of the
    // current project are gone.
    EXPECT_EQ(window->StringGrid1->RowCount() - 1, 1);
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    EXPECT_TRUE(window->btnMove->isEnabled());
    messages.Clear();
    messages.Answer(mrYes);
    QTest::mouseClick(window->btnCopy, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 2u);
    EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("Do you really want to copy the selected drawing into the current project?"));
    EXPECT_EQ(messages.Requests()[1].text, QStringLiteral("All selected drawings were copied"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONSTR10 WHERE K_F_NR_AUS = 1000001 AND K_PRJINF_ID = 1")), 1);
    // After a copy the executed script lies on the clipboard, the same text the window keeps as
    // its last script.
    EXPECT_EQ(QApplication::clipboard()->text(), window->LastCopyScript());

    // Copying left the original in project 2, so the same drawing can now be moved as well.
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    messages.Clear();
    messages.Answer(mrYes);
    QTest::mouseClick(window->btnMove, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 2u);
    EXPECT_TRUE(messages.Requests()[0].text.startsWith(
        QStringLiteral("Do you really want to move the selected drawing from the project \"Other (ID = 2)\"")));
    EXPECT_TRUE(messages.Requests()[1].text.startsWith(QStringLiteral("Drawings moved to project \"")));
    // Count simply reads one number from the query, here the project the drawing belongs to. It is
    // now 1, under the unchanged key 100000009.
    EXPECT_EQ(Count(QStringLiteral("SELECT K_PRJINF_ID FROM KONSTR10 WHERE K_F_NR_AUS = 100000009")), 1);
    EXPECT_TRUE(window->StringGrid2->IsEmpty());
    EXPECT_TRUE(window->StringGrid1->IsEmpty()) << "the source project is empty now";
}
