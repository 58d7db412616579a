// Project administration over fresh databases holding three projects with
// drawings, parts lists and extra items: delete, search, filters, sorting,
// the working project, new and modified projects.
#include "DemoDrawings.h"
#include "TRAVIK_PACKAGE/FlEdit.h"
#include "common/ProgramExit.h"
#include "common/LanguageModules.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/StyleManager.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DataModules.h"
#include "data/config/uZapraV10Config.h"
#include "forms/MIVP_SELECT.h"
#include "shell/MIVP.h"
#include "shell/MIVP_EDIT.h"
#include "support/DataModulesFixture.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

using zapra::data::DatabaseKind;

namespace {

// Each test gets its own form over the seeded databases and never meets a real dialog. The form's
// two dialog hooks are replaced by lambdas, so a test sets editAnswer, selectAnswer or a queued
// message answer first and then calls the form's click method. What the form did is read back from
// its widgets, the recorded messages and the databases.
class ProjectAdministration : public zapra::test::DataModulesFixture
{
protected:
    void PrepareDatabases() override
    {
        zapra::db::Connection &project = connection(DatabaseKind::Project);
        // Project 1 is updated, not inserted, so the fresh database must already hold the row with
        // ID 1. An UPDATE without a match would change nothing and raise no error.
        project.exec(QStringLiteral("UPDATE PRJINF10 SET PRJ_NAME = 'Boiler North', F_ANL = 'P1', F_SYS = 'S1', "
                                    "F_BEST = 'Acme', F_KD_KOM_NR_1 = 100 WHERE ID = 1"));
        // The small b beside the capital B of project 1 is needed by the case-sensitive filter
        // cases and by the sort order expected in FiltersAndSorting.
        zapra::demo::AddDemoProject(project, 2, QStringLiteral("boiler south"));
        zapra::demo::AddDemoProject(project, 3, QStringLiteral("Turbine"));
        // The rows above were given fixed IDs, so the generator has to catch up. The next value it
        // hands out is then 4 and a new project cannot collide with ID 2 or 3.
        project.exec(QStringLiteral("SET GENERATOR GEN_PRJINF10_ID TO 3"));
        project.exec(QStringLiteral("UPDATE PRJINF10 SET F_ANL = 'P2', F_BEST = 'Acme', F_KD_KOM_NR_1 = 200 WHERE ID = 2"));
        // The offer numbers are 100 times the project ID. Search relies on this to turn a result
        // row back into an ID.
        project.exec(QStringLiteral("UPDATE PRJINF10 SET F_ANL = 'P3', F_BEST = 'Beta', F_KD_KOM_NR_1 = 300 WHERE ID = 3"));
        // Each entry starts with project, user number, running number and mark. The second mark
        // holds a percent sign and a quote on purpose, to test that a search takes both literally.
        zapra::demo::AddDemoDrawings(project, {{1, 12, 1, QStringLiteral("H-1"), {}, {}},
                                               {2, 12, 4711, QStringLiteral("50%'off"), {}, {}},
                                               {2, 12, 5, QStringLiteral("H-2"), {}, {}},
                                               {3, 12, 6, QStringLiteral("X-9"), {}, {}}});
        // A parts-list row and an extra item for every drawing.
        for (qint64 key : {12000001LL, 12004711LL, 12000005LL, 12000006LL}) {
            // The key is the user number times 1,000,000 plus the running number: 12 and 4711 give
            // 12,004,711. It must agree with the drawings above, because the row belongs to its
            // drawing, and so to a project, by this key alone.
            zapra::test::insertMinimalRow(project, QStringLiteral("KONBTL10"),
                                          {QStringLiteral("ID"), QStringLiteral("KB_F_NR_AUS")}, {0, key});
            zapra::test::insertMinimalRow(project, QStringLiteral("KONETR10"),
                                          {QStringLiteral("ID"), QStringLiteral("KE_F_NR_AUS")}, {0, key});
        }
    }

    // The base class goes first, because the form works on the data modules and databases it
    // provides.
    void SetUp() override
    {
        DataModulesFixture::SetUp();
        form = std::make_unique<TFMIVP>();
        // Stands in for running the edit dialog modally: the test fills in the fields, then Save
        // is pressed. A QDialog's result starts as Rejected, so when SaveClick refuses the input
        // the form sees a cancelled dialog.
        form->RunEditDialog = [this](TFMIVP_EDIT &dialog) {
            if (!editAnswer)
                return int(QDialog::Rejected);
            editAnswer(dialog);
            dialog.SaveClick();
            return dialog.result();
        };
        // Stands in for the project selection. The call is counted even when it is cancelled, so a
        // test can prove that the user was asked. The outcome of SelectId is not looked at, so
        // selectAnswer must be the ID of an existing project.
        form->RunSelectDialog = [this](TFMIVP_SELECT &dialog) {
            ++selectDialogs;
            if (selectAnswer < 0)
                return int(QDialog::Rejected);
            dialog.SelectId(selectAnswer);
            return int(QDialog::Accepted);
        };
    }

    void TearDown() override
    {
        // Reverse order of SetUp: left to the member's destructor, the form would outlive the data
        // modules it uses.
        form.reset();
        DataModulesFixture::TearDown();
    }

    /// A count in the project database, read with isql-fb.
    int Count(const QString &sql)
    {
        // isql opens its own attachment to the database file and therefore sees only committed
        // rows, which is what the rollback checks need. With the heading off, the trimmed output
        // is the bare number that toInt can parse.
        const auto result = zapra::test::isql(databaseFile(DatabaseKind::Project),
                                              QStringLiteral("SET HEADING OFF;\n") + sql + QStringLiteral(";\n"));
        return result.out.trimmed().toInt();
    }

    // Gives an empty string while nothing has been asked or shown, since back() on an empty
    // container is undefined.
    QString LastMessage() const { return messages.Requests().empty() ? QString() : messages.Requests().back().text; }

    std::unique_ptr<TFMIVP> form;
    // Fills in the edit dialog before Save. While it is empty, the dialog counts as cancelled.
    std::function<void(TFMIVP_EDIT &)> editAnswer;
    // ID to pick in the selection dialog; a negative value cancels it.
    qint64 selectAnswer = -1;
    int selectDialogs = 0;
};

} // namespace

// The steps build on each other and their order matters: project 2 goes first, then the working
// project 1, until project 3 is the last one left and must be refused.
TEST_F(ProjectAdministration, DeletingProjects)
{
    // Project 2 has two drawings; No keeps everything.
    ASSERT_TRUE(form->SelectProject(2));
    // The answer is queued before the click, because the question is asked and answered inside the
    // call.
    messages.Answer(mrNo);
    EXPECT_FALSE(form->DeleteProjectClick());
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("The project contains drawings!\rYou really want to delete the drawing?"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONSTR10")), 4);

    // A failure after the drawings' delete leaves everything.
    zapra::db::Connection &project = connection(DatabaseKind::Project);
    project.exec(QStringLiteral("CREATE EXCEPTION E_TEST_NO_DELETE 'the project stays'"));
    // The trigger makes the project's own delete fail after its drawings have been deleted, so the
    // counts below stay at 4, 4 and 3 only if the whole deletion is rolled back.
    project.exec(QStringLiteral("CREATE TRIGGER T_TEST_NO_DELETE FOR PRJINF10 BEFORE DELETE AS BEGIN EXCEPTION E_TEST_NO_DELETE; END"));
    messages.Answer(mrYes);
    EXPECT_FALSE(form->DeleteProjectClick());
    EXPECT_EQ(LastMessage(), QStringLiteral("Project not deleted!"));
    // A failed delete shows two messages, first the database error and then the plain result, so
    // the error is the last but one.
    EXPECT_TRUE(messages.Requests().at(messages.Requests().size() - 2).text.startsWith(QStringLiteral("Project couldn't be deleted!\r\n\r\n")));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONSTR10")), 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONBTL10")), 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PRJINF10")), 3);
    // Without this drop the next attempt would fail in the same way.
    project.exec(QStringLiteral("DROP TRIGGER T_TEST_NO_DELETE"));

    // Yes removes the project with its drawings, parts lists and extra items, nothing else.
    messages.Answer(mrYes);
    // The selection still stands on project 2, as neither the refusal nor the failure moved it.
    EXPECT_TRUE(form->DeleteProjectClick());
    EXPECT_EQ(LastMessage(), QStringLiteral("Project deleted!"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PRJINF10")), 2);
    // Two of the four drawings belonged to project 2. The drawings of projects 1 and 3 remain, and
    // so do their parts-list rows and extra items.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONSTR10")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONBTL10")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONETR10")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONSTR10 WHERE K_PRJINF_ID = 2")), 0);
    EXPECT_EQ(form->ListedIds().size(), 2);

    // Deleting the working project asks for another; the window cannot close
    // without one.
    ASSERT_EQ(ZapraConfig().CurrentProject().GetProjectId(), 1);
    ASSERT_TRUE(form->SelectProject(1));
    messages.Answer(mrYes);
    selectAnswer = -1; // the choice is cancelled
    EXPECT_TRUE(form->DeleteProjectClick());
    EXPECT_EQ(selectDialogs, 1);
    EXPECT_FALSE(form->CanClose());
    EXPECT_EQ(LastMessage(), QStringLiteral("No current project selected, please select a project as current project!"));
    selectAnswer = 3;
    EXPECT_TRUE(form->SelectWorkingFromDialog());
    EXPECT_EQ(ZapraConfig().CurrentProject().GetProjectId(), 3);
    EXPECT_TRUE(form->CanClose());

    // The only project is never deleted.
    ASSERT_TRUE(form->SelectProject(3));
    // No answer is queued, as the refusal is expected without a question.
    EXPECT_FALSE(form->DeleteProjectClick());
    EXPECT_EQ(LastMessage(), QStringLiteral("At least one project must exist!\rTherefore the last existing project can't be deleted!"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PRJINF10")), 1);
}

// Runs a table of criteria through one form, then checks the cursor position and that the results
// are dropped when a criterion changes.
TEST_F(ProjectAdministration, Search)
{
    // An empty mark and a 0 count as not given, and half a drawing number is refused. Given
    // criteria must hold together: H- alone finds H-1 and H-2 in projects 1 and 2, but with 4711 /
    // 12 it finds nothing, since that drawing has another mark. The percent sign finds only the
    // mark that contains one and the underscore finds none, so neither works as an SQL wildcard.
    const struct
    {
        const char *mark;
        // The running number is the first part on the form and the user number the second, the
        // reverse of their places in the key.
        int running, user;
        const char *message; ///< warning, or nullptr when found
        // IDs of the projects expected in the result list, in row order; empty when a warning is
        // expected.
        QList<qint64> found;
    } cases[] = {
        {"", 0, 0, "Please enter search criteria first", {}},
        {"", 0, 12, "First part of drawing number missing", {}},
        {"", 4711, 0, "Last part of drawing number missing", {}},
        {"H-", 0, 0, nullptr, {1, 2}},
        {"%'", 0, 0, nullptr, {2}},
        {"%", 0, 0, nullptr, {2}},
        {"_", 0, 0, "No drawing found", {}},
        {"", 4711, 12, nullptr, {2}},
        {"H-", 4711, 12, "No drawing found", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mark) + " " + std::to_string(c.running) + " " + std::to_string(c.user));
        // Otherwise LastMessage could still return the warning of an earlier case.
        messages.Clear();
        form->edHangerMark->setText(QString::fromUtf8(c.mark));
        form->ZapraDrwNoCount->SetValue(c.running);
        form->ZapraDrwNoSerNo->SetValue(c.user);
        const bool found = form->Search();
        EXPECT_EQ(found, c.message == nullptr) << LastMessage().toStdString() << " " << form->ZapraDrwNoCount->Value();
        if (c.message) {
            EXPECT_EQ(LastMessage(), QString::fromLatin1(c.message));
        }
        // The first cell starts with the three-digit offer number, so its first three characters
        // divided by 100 give the project ID: 200 becomes 2.
        QList<qint64> ids;
        for (int r = 0; r < form->FoundProjects->rowCount(); ++r)
            ids << form->FoundProjects->item(r, 0)->text().left(3).trimmed().toLongLong() / 100;
        EXPECT_EQ(ids, c.found);
    }
    // 4711 / 12: the cursor on the support with key 12,004,711.
    form->edHangerMark->clear();
    form->ZapraDrwNoCount->SetValue(4711);
    form->ZapraDrwNoSerNo->SetValue(12);
    ASSERT_TRUE(form->Search());
    const int row = form->FoundSupports->currentRow();
    // currentRow is -1 without a current cell, and item would then return a null pointer.
    ASSERT_GE(row, 0);
    EXPECT_EQ(form->FoundSupports->item(row, 2)->text(), QStringLiteral("12004711"));
    form->ZapraDrwNoCount->SetValue(4712);
    EXPECT_EQ(form->FoundProjects->rowCount(), 0) << "a changed criterion closes the results";
}

TEST_F(ProjectAdministration, NoCaptionOrColumnTitleIsCut)
{
    // In the style of a new user, whose buttons have padding of their own,
    // set before the window is made, as the program does.
    ASSERT_TRUE(TStyleManager::TrySetStyle(QStringLiteral("Cyan Dusk"), false));
    form = std::make_unique<TFMIVP>();
    form->show();
    for (int page = 0; page < form->PageControl1->count(); ++page) {
        // Only the current page of a tab widget is visible, so each page is brought to the front
        // and its pending layout events are handled before widths are measured.
        form->PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        const std::string tab = form->PageControl1->tabText(page).toStdString();
        // The size hint includes the style's padding, so a narrower button would cut its caption.
        // Hidden buttons are skipped, since their layout need not be up to date.
        for (QPushButton *button : form->PageControl1->currentWidget()->findChildren<QPushButton *>())
            if (button->isVisible())
                EXPECT_GE(button->width(), button->sizeHint().width()) << tab << ": " << button->text().toStdString();
        for (QTableWidget *grid : form->PageControl1->currentWidget()->findChildren<QTableWidget *>()) {
            if (!grid->isVisible())
                continue;
            // The project list sorts by a title click, which adds an arrow.
            const QString arrow = grid == form->DBGrid1 ? QString::fromUtf8(" (\u2191)") : QString();
            for (int c = 0; c < grid->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    EXPECT_GE(grid->columnWidth(c), TitleWidthOf(grid->horizontalHeader(), c, arrow))
                        << tab << ": " << grid->horizontalHeaderItem(c)->text().toStdString();
        }
    }
    // The style belongs to the application, not to the fixture, and would otherwise carry over
    // into later tests. The checks in the loop are EXPECTs, so a failure there still reaches this
    // line.
    TStyleManager::TrySetStyle(QStringLiteral("Platform"), false);
}

// Checks the default order first, then the filters, then the sorting. The last filter case is
// empty, so the title clicks work on the full list of three.
TEST_F(ProjectAdministration, FiltersAndSorting)
{
    EXPECT_EQ(form->SortText(), QStringLiteral("F_ANL:A")) << "sorted by the fifth column";
    // The plants are P1, P2 and P3, so ascending order equals the order of the IDs.
    EXPECT_EQ(form->ListedIds(), (QList<qint64>{1, 2, 3}));
    // Name and customer must both match, and an empty one does not restrict the list.
    // Case-sensitive, boiler finds only project 2; ignoring case it also finds Boiler North. An
    // exact match wants the whole name, so boiler then finds nothing while boiler north finds
    // project 1. The case setting applies to the customer too: acme finds none.
    const struct
    {
        const char *name;
        const char *customer;
        bool caseInsensitive, exact;
        QList<qint64> ids;
    } cases[] = {
        {"boiler", "", false, false, {2}},
        {"boiler", "", true, false, {1, 2}},
        {"boiler", "", true, true, {}},
        {"boiler north", "", true, true, {1}},
        {"Boiler", "", false, true, {}},
        {"b", "Acme", true, false, {1, 2}},
        {"", "Acme", false, false, {1, 2}},
        {"", "acme", false, false, {}},
        {"", "", false, false, {1, 2, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.customer);
        // The widgets keep their state between cases, so both boxes and both fields are set every
        // time before the filter is applied.
        form->CaseInsensitive->setChecked(c.caseInsensitive);
        form->ExactMatch->setChecked(c.exact);
        form->FilterName->setEditText(QString::fromLatin1(c.name));
        form->FilterCustomer->setEditText(QString::fromLatin1(c.customer));
        form->ModifySearchFilter();
        EXPECT_EQ(form->ListedIds(), c.ids);
    }
    EXPECT_GE(form->FilterName->count(), 4) << "an empty entry and the three names";
    EXPECT_EQ(form->FilterName->itemText(0), QString());

    // Title clicks: ascending, descending, ascending.
    form->TitleClick(1);
    EXPECT_EQ(form->SortText(), QStringLiteral("PRJ_NAME:A"));
    // Capitals sort before small letters: Boiler North, Turbine, boiler south.
    EXPECT_EQ(form->ListedIds(), (QList<qint64>{1, 3, 2}));
    EXPECT_TRUE(form->DBGrid1->horizontalHeaderItem(1)->text().endsWith(QString::fromUtf8(" (\u2191)")));
    // The arrow has moved away from the column that was sorted before.
    EXPECT_FALSE(form->DBGrid1->horizontalHeaderItem(4)->text().contains(u'('));
    form->TitleClick(1);
    EXPECT_EQ(form->SortText(), QStringLiteral("PRJ_NAME:D"));
    EXPECT_EQ(form->ListedIds(), (QList<qint64>{2, 3, 1}));
    EXPECT_TRUE(form->DBGrid1->horizontalHeaderItem(1)->text().endsWith(QString::fromUtf8(" (\u2193)")));
    form->TitleClick(1);
    EXPECT_EQ(form->SortText(), QStringLiteral("PRJ_NAME:A"));
    // The whole title is compared to show that the arrows are replaced, not appended, after three
    // clicks.
    EXPECT_EQ(form->DBGrid1->horizontalHeaderItem(1)->text(), QString::fromUtf8("Project name (\u2191)"));
}

// A switch copies in both directions: the user's values are saved into the project being left,
// then the new project's values go to the user. F_FDIFF is followed as a sample, with a different
// number at each step so that every copy can be told apart.
TEST_F(ProjectAdministration, SwitchingTheWorkingProjectFromEachPage)
{
    const auto projectValue = [&](int id) {
        return connection(DatabaseKind::Project)
            .scalar(QStringLiteral("SELECT F_FDIFF FROM PRJINF10 WHERE ID = ?"), {id})
            .toInt();
    };
    const auto userValue = [&] {
        return connection(DatabaseKind::Global)
            .scalar(QStringLiteral("SELECT F_FDIFF FROM FIRDAT WHERE F_USER = ?"), {testLogin()})
            .toInt();
    };
    // Gives projects 1, 2 and 3 the values 21, 22 and 23.
    connection(DatabaseKind::Project).exec(QStringLiteral("UPDATE PRJINF10 SET F_FDIFF = 20 + ID"));
    const auto setUserValue = [&](int v) {
        connection(DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_FDIFF = ? WHERE F_USER = ?"), {v, testLogin()});
        // The statement above changes the row behind the data module's open FIRDAT dataset, so the
        // dataset has to read it again before the form uses it.
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
    };

    // Projects page: the user's 11 go to project 1, project 2's 22 to the user.
    setUserValue(11);
    ASSERT_TRUE(form->SelectProject(2));
    messages.Answer(mrYes);
    ASSERT_TRUE(form->SelectWorkingProjectClick(false));
    EXPECT_EQ(LastMessage(), QStringLiteral("Current project changed!"));
    EXPECT_EQ(projectValue(1), 11);
    EXPECT_EQ(userValue(), 22);
    EXPECT_EQ(form->CurName->text(), QStringLiteral("boiler south"));

    // Search page.
    setUserValue(12);
    // X-9 is a mark of project 3 only, so the search leaves no doubt about which project is taken.
    // The user's 12 then goes to project 2 and project 3's 23 to the user.
    form->edHangerMark->setText(QStringLiteral("X-9"));
    ASSERT_TRUE(form->Search());
    messages.Answer(mrYes);
    ASSERT_TRUE(form->SelectWorkingProjectClick(true));
    EXPECT_EQ(projectValue(2), 12);
    EXPECT_EQ(userValue(), 23);

    // Current Project page, through the selection dialog.
    setUserValue(13);
    selectAnswer = 1;
    ASSERT_TRUE(form->SelectWorkingFromDialog());
    EXPECT_EQ(projectValue(3), 13);
    // Project 1 no longer holds its initial 21 but the 11 saved when it was left in the first
    // step.
    EXPECT_EQ(userValue(), 11);

    // The choice lasts: a new configuration reads project 1.
    form.reset();
    FreeDataModules();
    CreateDataModules(defs, testLogin());
    EXPECT_EQ(ZapraConfig().CurrentProject().GetProjectId(), 1);
}

// Covers a refused save, a new project filled with defaults, and an edit of a project that is not
// the working one.
TEST_F(ProjectAdministration, NewAndModifiedProjects)
{
    // An empty name is refused and the dialog stays open.
    editAnswer = [](TFMIVP_EDIT &dialog) { dialog.EditPrjName->clear(); };
    messages.Answer(mrNo); // no defaults
    EXPECT_FALSE(form->NewProjectClick());
    EXPECT_EQ(LastMessage(), QStringLiteral("Project name must be specified!"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PRJINF10")), 3);

    // A new project with the selected project's values; then the switch.
    ASSERT_TRUE(form->SelectProject(3));
    editAnswer = [](TFMIVP_EDIT &dialog) {
        // Runs before Save, so it sees what the form filled in from project 3.
        EXPECT_EQ(dialog.EditF_ANL->text(), QStringLiteral("P3")) << "the defaults";
        dialog.EditPrjName->setText(QStringLiteral("Pump house"));
    };
    // The answers are used up in the order of the questions: first the one about the defaults,
    // then the one about switching.
    messages.Answer(mrYes); // defaults
    messages.Answer(mrYes); // switch
    ASSERT_TRUE(form->NewProjectClick()) << LastMessage().toStdString();
    const qint64 id = form->SelectedProjectId();
    // Trimmed so that padding from a fixed-width column cannot disturb the comparison.
    EXPECT_EQ(connection(DatabaseKind::Project).scalar(QStringLiteral("SELECT PRJ_NAME FROM PRJINF10 WHERE ID = ?"), {id}).toString().trimmed(),
              QStringLiteral("Pump house"));
    EXPECT_EQ(ZapraConfig().CurrentProject().GetProjectId(), id);
    EXPECT_EQ(LastMessage(), QStringLiteral("Current project changed!"));

    // Modify keeps the list on the row.
    ASSERT_TRUE(form->SelectProject(2));
    editAnswer = [](TFMIVP_EDIT &dialog) { dialog.EditF_SYS->setText(QStringLiteral("S-NEW")); };
    EXPECT_TRUE(form->ModifyProjectClick());
    EXPECT_EQ(form->SelectedProjectId(), 2);
    // The list must be usable again once the edit has ended.
    EXPECT_TRUE(form->DBGrid1->isEnabled());
    EXPECT_EQ(connection(DatabaseKind::Project).scalar(QStringLiteral("SELECT F_SYS FROM PRJINF10 WHERE ID = 2")).toString().trimmed(),
              QStringLiteral("S-NEW"));
}

// A switch writes to two databases, so a failure in the last write must also undo what was done
// before it in the project database.
TEST_F(ProjectAdministration, AFailedSwitchKeepsTheOldProjectAndEveryRow)
{
    connection(DatabaseKind::Project).exec(QStringLiteral("UPDATE PRJINF10 SET F_FDIFF = 20 + ID"));
    connection(DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_FDIFF = 11 WHERE F_USER = ?"), {testLogin()});
    DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
    // The user's row refuses the new project's values: the last write fails.
    zapra::db::Connection &global = DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB;
    global.exec(QStringLiteral("CREATE EXCEPTION E_TEST_NO_USER_UPDATE 'the user row stays'"));
    // This refuses any update of FIRDAT, so it can only be created after the user's value has been
    // set above.
    global.exec(QStringLiteral("CREATE TRIGGER T_TEST_NO_USER_UPDATE FOR FIRDAT BEFORE UPDATE AS "
                               "BEGIN EXCEPTION E_TEST_NO_USER_UPDATE; END"));
    EXPECT_FALSE(form->ChangeWorkingProject(2));
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("the user row stays"))) << LastMessage().toStdString();
    EXPECT_EQ(ZapraConfig().CurrentProject().GetProjectId(), 1);
    // Project 1 started with 20 + 1 = 21. A copy that had stayed would show the user's 11.
    EXPECT_EQ(connection(DatabaseKind::Project).scalar(QStringLiteral("SELECT F_FDIFF FROM PRJINF10 WHERE ID = 1")).toInt(), 21)
        << "the copy into the old project rolled back";
    // VALUE is a reserved word in Firebird and has to be quoted as a column name.
    EXPECT_EQ(connection(DatabaseKind::Global)
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM USERSETTINGS WHERE NAME = 'Actual PrjInf Record ID' AND \"VALUE\" = '2'"))
                  .toInt(),
              0)
        << "the choice was not stored";
    global.exec(QStringLiteral("DROP TRIGGER T_TEST_NO_USER_UPDATE"));
    // The same switch now succeeds, so the failed attempt left nothing behind that blocks a second
    // one.
    EXPECT_TRUE(form->ChangeWorkingProject(2));
    EXPECT_EQ(ZapraConfig().CurrentProject().GetProjectId(), 2);
}

// The working project's header exists twice, in its PRJINF10 row and in the user's FIRDAT row, and
// a switch writes the user's copy back. An edit must therefore reach both rows, or the next switch
// would overwrite it with the old values.
TEST_F(ProjectAdministration, AModifiedWorkingProjectKeepsItsHeaderForNewDrawingsAndAcrossASwitch)
{
    const auto userText = [&](const char *column) {
        // A column name cannot be bound as a parameter, so it is put into the text, while the
        // value stays bound.
        return connection(DatabaseKind::Global)
            .scalar(QStringLiteral("SELECT %1 FROM FIRDAT WHERE F_USER = ?").arg(QLatin1String(column)), {testLogin()})
            .toString()
            .trimmed();
    };
    const auto projectText = [&](const char *column, int id) {
        return connection(DatabaseKind::Project)
            .scalar(QStringLiteral("SELECT %1 FROM PRJINF10 WHERE ID = ?").arg(QLatin1String(column)), {id})
            .toString()
            .trimmed();
    };
    ASSERT_EQ(ZapraConfig().CurrentProject().GetProjectId(), 1);
    // A design option the user changed while project 1 is current stays the user's.
    connection(DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_FDIFF = 11 WHERE F_USER = ?"), {testLogin()});
    DM_ZAPRA_GLOBDAT->FIRDAT.refresh();

    ASSERT_TRUE(form->SelectProject(1));
    editAnswer = [](TFMIVP_EDIT &dialog) {
        dialog.EditF_BEST->setText(QStringLiteral("Acme Oil & Gas"));
        dialog.EditF_SYS->setText(QStringLiteral("Steam"));
    };
    ASSERT_TRUE(form->ModifyProjectClick()) << LastMessage().toStdString();
    EXPECT_EQ(userText("F_BEST"), QStringLiteral("Acme Oil & Gas")) << "new drawings take the edited customer";
    EXPECT_EQ(userText("F_SYS"), QStringLiteral("Steam"));
    // Only the edited header is passed on. Copying the whole project row would have replaced the
    // user's 11.
    EXPECT_EQ(userText("F_FDIFF"), QStringLiteral("11"));

    // Another project becomes current and project 1 again: the edit stays.
    EXPECT_TRUE(form->ChangeWorkingProject(2));
    // The switch has just written the user's row into project 1. Had that row kept the old
    // customer, Acme would be back here.
    EXPECT_EQ(projectText("F_BEST", 1), QStringLiteral("Acme Oil & Gas"));
    EXPECT_EQ(projectText("F_SYS", 1), QStringLiteral("Steam"));
    EXPECT_EQ(userText("F_BEST"), QStringLiteral("Acme"));
    EXPECT_TRUE(form->ChangeWorkingProject(1));
    EXPECT_EQ(userText("F_BEST"), QStringLiteral("Acme Oil & Gas"));
    // The 11 was saved into project 1 on leaving it and came back on the return.
    EXPECT_EQ(userText("F_FDIFF"), QStringLiteral("11"));

    // A project that is not the working one leaves the user's row alone.
    ASSERT_TRUE(form->SelectProject(3));
    editAnswer = [](TFMIVP_EDIT &dialog) { dialog.EditF_BEST->setText(QStringLiteral("Gamma")); };
    ASSERT_TRUE(form->ModifyProjectClick());
    EXPECT_EQ(projectText("F_BEST", 3), QStringLiteral("Gamma"));
    EXPECT_EQ(userText("F_BEST"), QStringLiteral("Acme Oil & Gas"));
}

TEST_F(ProjectAdministration, TheProjectSelectionShowsEachProjectsValuesUnderItsTitles)
{
    // An English session: the titles are the English module's.
    const QString programFile = LanguageModuleProgramFile();
    SetLanguageModuleProgramFile(QStringLiteral(ZAPRA_TEST_BIN_DIR "/ZapraV10"));
    ASSERT_NE(LoadLanguageResourceModule(QStringLiteral("EN")), nullptr);
    // Must be built while the English module is loaded. Its titles are set during construction, so
    // the module can be unloaded right after.
    TFMIVP_SELECT dialog(nullptr, &connection(DatabaseKind::Project));
    UnloadLanguageResourceModule();
    SetLanguageModuleProgramFile(programFile);
    QTableWidget *grid = dialog.Grid;
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Project"));
    ASSERT_EQ(grid->rowCount(), 3);
    // Collected only to name the column in a failure message.
    QStringList titles;
    for (int c = 0; c < grid->columnCount(); ++c)
        titles << grid->horizontalHeaderItem(c)->text();
    // Row of project 1: ID, name, offer no., system, plant, customer.
    const QStringList expected = {QStringLiteral("1"),  QStringLiteral("Boiler North"), QStringLiteral("100"),
                                  QStringLiteral("S1"), QStringLiteral("P1"),           QStringLiteral("Acme")};
    // Each project field has its own value in the seed data, so two swapped columns would show up
    // here.
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(grid->item(0, c)->text(), expected.at(c)) << "column " << titles.at(c).toStdString();
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("Turbine"));
    EXPECT_TRUE(dialog.SelectId(2));
    EXPECT_EQ(dialog.SelectedId(), 2);
}

TEST_F(ProjectAdministration, TabInTheProjectDescriptionGoesOnToTheNextField)
{
    TFMIVP_EDIT dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Focus is given only within an active window; otherwise focusWidget would return null below.
    dialog.activateWindow();
    dialog.MemoPrjDescription->setFocus();
    QTest::keyClicks(dialog.MemoPrjDescription, QStringLiteral("Steam lines"));
    QTest::keyClick(dialog.MemoPrjDescription, Qt::Key_Tab);
    // Types into whichever widget has the focus after Tab. A text edit can also take Tab as a
    // character; then Acme would end up in the description, and both checks below would fail.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Acme"));
    EXPECT_EQ(dialog.MemoPrjDescription->toPlainText(), QStringLiteral("Steam lines"));
    EXPECT_EQ(dialog.EditF_BEST->text(), QStringLiteral("Acme")) << "the customer follows the description";
}
