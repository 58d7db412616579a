// Drawings switched into and out of hot-dip galvanized design: eligibility
// of the parts, the "-HD" text, prices, one transaction per drawing, and
// the window of both menu commands. Results read with isql-fb.

#include "ListsFixture.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "data/catalogue/Check_HD_Set.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/catalogue/uPartPrices.h"
#include "lists/gui/MIVS20.h"
#include "lists/uHdDesign.h"
#include "platform/db/Transaction.h"

#include <QLabel>
#include <QToolButton>

#include <memory>
#include <optional>

using namespace zapra::test;
using zapra::demo::DemoDrawing;

namespace {

// Demo catalogue rows that can be galvanized: a top connection of type 610
// and a pipe clamp of type 41.
constexpr int Galvanizable = 61010000;
constexpr int GalvanizableClamp = 41001090;

// Fixture with three demo drawings, all starting without the HD flag, and two part types marked as
// galvanizable. A test adds its parts and, if it needs one, a refusing trigger first, then calls
// Open(), and only then switches drawings through the application's own code.
class HdDesign : public ListsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the rows below are written through the connections
        // it hands out.
        ListsFixture::SetUp();
        QList<DemoDrawing> rows;
        for (int n = 1; n <= 3; ++n) {
            DemoDrawing d;
            d.runningNumber = n;
            d.hangerMark = QStringLiteral("H-%1").arg(n);
            rows << d;
        }
        zapra::demo::AddDemoDrawings(connection(zapra::data::DatabaseKind::Project), rows);
        auto &project = connection(zapra::data::DatabaseKind::Project);
        // With all flags at 0, every 1 that a test reads later was set by the switch itself.
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_HD_KZ = 0"));
        // Only these two types are marked, one with three digits and one with two. A part of type
        // 620 thus has no row here and must stay as it is.
        for (const char *type : {"610", "41"})
            project.exec(QStringLiteral("INSERT INTO TYPE_IN_HD (ID, PRJINF_ID, KBEZ, HD_KZ) VALUES (0, 1, ?, 1)"),
                         {QString::fromLatin1(type)});
    }

    void TearDown() override
    {
        zapra::data::ReleaseCatalogueTables();
        ListsFixture::TearDown();
    }

    // Adds one part that has not been priced: the price of -1.0 is a marker, so a row that still
    // shows it was not re-priced. The default number belongs to Galvanizable, so parts with
    // another code pass their own. KB_KBEZ gets the first three digits of the code, e.g. "410" for
    // 41001090, although the type marked in TYPE_IN_HD is "41".
    void AddPart(int running, int code, const QString &article, bool hd, const QString &number = QStringLiteral("610100"))
    {
        insertMinimalRow(connection(zapra::data::DatabaseKind::Project), QStringLiteral("KONBTL10"),
                         {"KB_F_NR_AUS", "KB_POS", "KB_BTL_8", "KB_BTL", "KB_BTL_ZUS", "KB_ANZ", "KB_HD_KZ", "KB_KBEZ",
                          "KB_PRS"},
                         {Key(running), 1, code, number, article, 1, hd ? 1 : 0, QString::number(code).left(3), -1.0});
    }

    // Key that ties parts to their drawing: running number 2 gives 100000002, which is also the
    // number shown to the user in the messages. The LL keeps the arithmetic in 64 bits.
    static qint64 Key(int running) { return 100LL * 1000000 + running; }

    void Open()
    {
        // Comes after the test's rows are in place. The HD flags are then announced as changed and
        // the catalogue tables released, so that neither is carried over from before the
        // TYPE_IN_HD rows existed.
        OpenDataModules();
        HdFlagsChanged();
        zapra::data::ReleaseCatalogueTables();
    }

    QStringList Parts(int running)
    {
        // Each row becomes one text with its columns parted by single spaces: code, article text,
        // HD flag, price. The tests compare the beginning of that text, or take the price as the
        // field with index 3, so a new column belongs at the end. They also count on ID following
        // the order in which the parts were added.
        return ProjectRows(QStringLiteral("SELECT KB_BTL_8, KB_BTL_ZUS, KB_HD_KZ, KB_PRS FROM KONBTL10 WHERE KB_F_NR_AUS = %1 "
                                          "ORDER BY ID")
                               .arg(Key(running)));
    }

    QStringList Flags()
    {
        return ProjectRows(QStringLiteral("SELECT K_LFD_NR, K_HD_KZ FROM KONSTR10 ORDER BY K_LFD_NR"));
    }

    static QString Price(const QString &number, bool hd, int running)
    {
        // The expected price comes from the application's own price function, rounded to four
        // decimals. A comparison with it shows that the switch stored the price for the right
        // variant and drawing, not that the catalogue price itself is right.
        return QString::number(GetPartPriceByWidth(number, 0, hd, false, Key(running)), 'f', 4);
    }
};

} // namespace

TEST_F(HdDesign, OnlyGalvanizablePartsChangeAndNothingTwice)
{
    AddPart(1, 31012000, QStringLiteral("310120"), false, QStringLiteral("310120"));
    AddPart(1, 51012000, QStringLiteral("510120"), false, QStringLiteral("510120"));
    AddPart(2, Galvanizable, QStringLiteral("610100"), false);
    // Already in HD design: its text must not grow to "610100-HD-HD", and its price marker must
    // survive.
    AddPart(2, Galvanizable, QStringLiteral("610100-HD"), true);
    AddPart(2, 62010000, QStringLiteral("620100"), false, QStringLiteral("620100")); // type 620 not galvanized
    AddPart(2, GalvanizableClamp, QStringLiteral("410109"), false, QStringLiteral("410109"));
    Open();
    QStringList problems;
    auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    // A drawing without any galvanizable part still counts as switched: the result is true and no
    // problem is reported.
    EXPECT_TRUE(zapra::lists::SwitchHdDesign(project, Key(1), true, problems));
    EXPECT_TRUE(zapra::lists::SwitchHdDesign(project, Key(2), true, problems));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    // Parts all of types 3 and 5: only the drawing's flag.
    const QStringList unchanged = Parts(1);
    ASSERT_EQ(unchanged.size(), 2);
    EXPECT_TRUE(unchanged.at(0).startsWith(QStringLiteral("31012000 310120 0 -1.0"))) << unchanged.at(0).toStdString();
    EXPECT_TRUE(unchanged.at(1).startsWith(QStringLiteral("51012000 510120 0 -1.0"))) << unchanged.at(1).toStdString();
    const QStringList parts = Parts(2);
    ASSERT_EQ(parts.size(), 4);
    // The prefix ends before the price, since this part is re-priced; the price is compared
    // separately below.
    EXPECT_TRUE(parts.at(0).startsWith(QStringLiteral("61010000 610100-HD 1 "))) << parts.at(0).toStdString();
    EXPECT_TRUE(parts.at(1).startsWith(QStringLiteral("61010000 610100-HD 1 -1.0"))) << "untouched: " << parts.at(1).toStdString();
    EXPECT_TRUE(parts.at(2).startsWith(QStringLiteral("62010000 620100 0 -1.0"))) << parts.at(2).toStdString();
    EXPECT_TRUE(parts.at(3).startsWith(QStringLiteral("41001090 410109-HD 1 "))) << parts.at(3).toStdString();
    EXPECT_EQ(parts.at(0).section(u' ', 3).toDouble(), Price(QStringLiteral("610100"), true, 2).toDouble());
    EXPECT_EQ(Flags(), (QStringList{"1 1", "2 1", "3 0"}));

    // Removing: the "-HD" goes once; a text without it stays; re-priced.
    project.exec(QStringLiteral("UPDATE KONBTL10 SET KB_BTL_ZUS = '610100' WHERE KB_F_NR_AUS = ? AND KB_BTL_ZUS = '610100-HD' AND KB_PRS = -1"), {Key(2)});
    // The update above picks the second part by its price marker, because the first one was priced
    // when HD was added. The second now has flag 1 but a text without "-HD", the case where there
    // is nothing to cut off.
    EXPECT_TRUE(zapra::lists::SwitchHdDesign(project, Key(2), false, problems));
    const QStringList removed = Parts(2);
    EXPECT_TRUE(removed.at(0).startsWith(QStringLiteral("61010000 610100 0 "))) << removed.at(0).toStdString();
    EXPECT_TRUE(removed.at(1).startsWith(QStringLiteral("61010000 610100 0 "))) << removed.at(1).toStdString();
    // The flag went from 1 to 0, so the price is renewed even though the article text did not
    // change.
    EXPECT_FALSE(removed.at(1).section(u' ', 3).toDouble() == -1.0) << "re-priced: " << removed.at(1).toStdString();
    EXPECT_TRUE(removed.at(2).startsWith(QStringLiteral("62010000 620100 0 -1.0")));
    EXPECT_EQ(zapra::lists::HdArticleText(QStringLiteral("A-HD-HD"), false), QStringLiteral("A-HD"));
}

TEST_F(HdDesign, ADrawingTheDatabaseRefusesStaysWholeAndTheOthersAreDone)
{
    for (int n = 1; n <= 3; ++n)
        AddPart(n, Galvanizable, QStringLiteral("610100"), false);
    // The trigger refuses each update of a part of drawing 2 and lets the other drawings pass. SET
    // TERM moves the statement end to ^, so that the semicolons inside the trigger body do not cut
    // it short.
    const auto r = isql(databaseFile(zapra::data::DatabaseKind::Project),
                        QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused by the test';\nSET TERM ^ ;\n"
                                       "CREATE TRIGGER T_REFUSE FOR KONBTL10 BEFORE UPDATE AS BEGIN\n"
                                       "  IF (NEW.KB_F_NR_AUS = %1) THEN EXCEPTION E_REFUSED;\nEND^\n"
                                       "SET TERM ; ^\nCOMMIT;\n")
                            .arg(Key(2)));
    // Without the trigger nothing would be refused and the checks below would fail for a
    // misleading reason, so the test stops here.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Open();
    // Set before the form is created, as its heading already depends on the direction.
    HdSwitchToHd = true;
    std::unique_ptr<TFMIVS20> form(T_TemplateFormSelGrids::CreateForm<TFMIVS20>());
    EXPECT_EQ(form->StaticText1->text(), QStringLiteral("Select drawings where HD-Design (hot-dip galvanized) coating should be added"));
    EXPECT_FALSE(form->START->isEnabled());
    // One click takes over all three drawings, and START becomes available only now that something
    // is chosen.
    form->NachRechts->click();
    EXPECT_TRUE(form->START->isEnabled());
    // The answer has to be waiting before the click, because the question is asked while the click
    // is being handled.
    messages.Answer(mrYes);
    form->START->click();
    // A part of drawing 2 is refused: its values stay, the drawing's flag
    // and its other parts are committed with it; drawings 1 and 3 are done.
    std::vector<QString> texts;
    for (const TMessageRequest &m : messages.Requests())
        texts.push_back(m.text);
    // The order counts too: the question, the refused part, then the closing message, which
    // appears in spite of the refusal.
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Complement HD-Design feature to the parts from selected drawing(s)?"),
                                           QStringLiteral("One part of drawing 100000002 can not be changed!"),
                                           QStringLiteral("Modification done")}));
    EXPECT_TRUE(Parts(1).at(0).startsWith(QStringLiteral("61010000 610100-HD 1 ")));
    EXPECT_TRUE(Parts(2).at(0).startsWith(QStringLiteral("61010000 610100 0 -1.0")));
    EXPECT_TRUE(Parts(3).at(0).startsWith(QStringLiteral("61010000 610100-HD 1 ")));
    // A refused part does not keep its drawing in the selection; the run is finished and START is
    // locked again.
    EXPECT_TRUE(form->StringGrid2->IsEmpty());
    EXPECT_FALSE(form->START->isEnabled());
}

TEST_F(HdDesign, ARefusedDrawingFlagKeepsTheWholeDrawing)
{
    for (int n = 1; n <= 3; ++n)
        AddPart(n, Galvanizable, QStringLiteral("610100"), false);
    // This time the drawing's own row is refused, not its part. The part could be updated, so its
    // unchanged values below show that the drawing is switched as a whole or not at all.
    const auto r = isql(databaseFile(zapra::data::DatabaseKind::Project),
                        QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused by the test';\nSET TERM ^ ;\n"
                                       "CREATE TRIGGER T_REFUSE FOR KONSTR10 BEFORE UPDATE AS BEGIN\n"
                                       "  IF (NEW.K_F_NR_AUS = %1) THEN EXCEPTION E_REFUSED;\nEND^\nSET TERM ; ^\nCOMMIT;\n")
                            .arg(Key(2)));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Open();
    auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    // Each drawing in a transaction of its own, then all in one run's
    // transaction (each drawing under a savepoint): the same result.
    for (const bool inRun : {false, true}) {
        SCOPED_TRACE(inRun ? "in one run" : "alone");
        if (inRun) {
            // Puts the first pass back. Drawing 2 is left out because the trigger would refuse
            // this update as well; its flag is still 0.
            project.exec(QStringLiteral("UPDATE KONSTR10 SET K_HD_KZ = 0 WHERE K_F_NR_AUS <> ?"), {Key(2)});
            project.exec(QStringLiteral("UPDATE KONBTL10 SET KB_HD_KZ = 0, KB_BTL_ZUS = '610100', KB_PRS = -1"));
        }
        // Stays empty in the first pass, so that no outer transaction exists there; the guard is
        // built only for the second.
        std::optional<zapra::db::TransactionGuard> run;
        if (inRun)
            run.emplace(project);
        QStringList problems;
        // Drawing 3 comes after the refused one on purpose: in the second pass it shows that
        // undoing drawing 2 leaves the shared transaction usable and drawing 1 intact.
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(zapra::lists::SwitchHdDesign(project, Key(n), true, problems), n != 2);
        // The results are read through a separate connection, which sees the run only once it is
        // committed.
        if (run)
            run->commit();
        EXPECT_EQ(problems, QStringList{QStringLiteral("Setting for drawing 100000002 can not be changed!")});
        EXPECT_EQ(Flags(), (QStringList{"1 1", "2 0", "3 1"}));
        EXPECT_TRUE(Parts(1).at(0).startsWith(QStringLiteral("61010000 610100-HD 1 ")));
        EXPECT_TRUE(Parts(2).at(0).startsWith(QStringLiteral("61010000 610100 0 -1.0")));
        EXPECT_TRUE(Parts(3).at(0).startsWith(QStringLiteral("61010000 610100-HD 1 ")));
    }
}

// The window's run is stored with one commit: when that commit fails, no
// drawing is changed, the user is told why, and the chosen drawings stay
// chosen.
TEST_F(HdDesign, ARunWhoseCommitFailsChangesNothingAndSaysSo)
{
    for (int n = 1; n <= 3; ++n)
        AddPart(n, Galvanizable, QStringLiteral("610100"), false);
    // This trigger fires at every commit in the database, so it is limited to the state where
    // drawing 3 carries the flag. Commits before the switch pass, while the one that would store
    // the run fails.
    const auto r = isql(databaseFile(zapra::data::DatabaseKind::Project),
                        QStringLiteral("CREATE EXCEPTION E_COMMIT 'commit refused by the test';\nSET TERM ^ ;\n"
                                       "CREATE TRIGGER T_REFUSE_COMMIT ON TRANSACTION COMMIT AS BEGIN\n"
                                       "  IF (EXISTS (SELECT 1 FROM KONSTR10 WHERE K_F_NR_AUS = %1 AND K_HD_KZ = 1)) THEN "
                                       "EXCEPTION E_COMMIT;\nEND^\nSET TERM ; ^\nCOMMIT;\n")
                            .arg(Key(3)));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Open();
    HdSwitchToHd = true;
    std::unique_ptr<TFMIVS20> form(T_TemplateFormSelGrids::CreateForm<TFMIVS20>());
    form->NachRechts->click();
    messages.Answer(mrYes);
    form->START->click();
    // Exactly the question and the failure, so no "Modification done" follows. An assertion, as
    // the next line reads the second entry.
    ASSERT_EQ(messages.Requests().size(), 2u);
    const QString told = messages.Requests().at(1).text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("The changes could not be stored, no drawing was changed: "))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("commit refused by the test"))) << told.toStdString();
    // Read through a connection of the test's own (a new transaction).
    auto &reader = connection(zapra::data::DatabaseKind::Project);
    // Counted over the whole tables, so a leftover in any drawing or part would show, not just in
    // drawing 3.
    EXPECT_EQ(reader.scalar(QStringLiteral("SELECT COUNT(*) FROM KONSTR10 WHERE K_HD_KZ <> 0")).toInt(), 0);
    EXPECT_EQ(reader.scalar(QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_HD_KZ <> 0 OR KB_PRS <> -1")).toInt(), 0);
    // Three drawings and one further row: the selection is kept and the run can be started again.
    EXPECT_EQ(form->StringGrid2->RowCount(), 4);
    EXPECT_TRUE(form->START->isEnabled());
}

TEST_F(HdDesign, TheWindowsOfBothCommandsAndTheirOneMessage)
{
    Open();
    HdSwitchToHd = false;
    std::unique_ptr<TFMIVS20> form(T_TemplateFormSelGrids::CreateForm<TFMIVS20>());
    EXPECT_EQ(form->StaticText1->text(), QStringLiteral("Select drawings where HD-design (hot-dip galvanized) coating should be removed"));
    // No drawing has the flag, so there is none to offer for removal.
    EXPECT_TRUE(form->StringGrid1->IsEmpty());
    // Shown twice to prove that the message about the empty list comes once per window, not at
    // each showing.
    form->show();
    form->hide();
    form->show();
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().at(0).text, QStringLiteral("All drawings are already without HD-Design"));
    HdSwitchToHd = true;
    std::unique_ptr<TFMIVS20> add(T_TemplateFormSelGrids::CreateForm<TFMIVS20>());
    // In the other direction the same three drawings are all on offer, again with one further row.
    EXPECT_EQ(add->StringGrid1->RowCount(), 4);
}
