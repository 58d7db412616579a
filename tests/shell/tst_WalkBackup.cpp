// The new user's walk, the drawings between projects: supports designed and
// saved through the designer (one with an extra item added in its drawing
// window), backed up into a backup file from the File menu, a new project
// made in the project administration, the backup read into it (or into a
// new project the read-in makes from the file's project row); then drawings
// copied and moved from the first project into the new one with "Copy /
// Move drawings", and one duplicated within the working project. Every
// window is the one the main window opens; the modal ones are answered by
// the scripted user, the message boxes by their texts. What arrived is read
// back with isql-fb.

#include "UserWalkFixture.h"

#include "support/TestEnvironment.h"

#include "common/gui/DirTree.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "forms/MIVP_SELECT.h"
#include "lists/gui/MIVCP.h"
#include "lists/gui/MIVS8.h"
#include "lists/gui/MIVS9.h"
#include "sheets/gui/MIVGRAHPLUS.h"
#include "shell/MIVP.h"
#include "shell/MIVP_EDIT.h"

#include "TRAVIK_PACKAGE/TravikGrid.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

using namespace zapra::test;
using zapra::data::DatabaseKind;

/// One row of a table as isql-fb lists it: column name to value text.
using TRow = std::map<QString, QString>;

/// The rows of `select` in `file` (SET LIST ON: one "NAME value" line per
/// column, a blank line between rows).
std::vector<TRow> Rows(const QString &file, const QString &select)
{
    const ProcessResult result = isql(file, QStringLiteral("SET LIST ON;\n") + select + QStringLiteral(";\n"));
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    std::vector<TRow> rows;
    bool open = false;
    for (const QString &line : result.out.split(u'\n')) {
        const QString text = line.trimmed();
        if (text.isEmpty()) {
            open = false;
            continue;
        }
        if (!open) {
            rows.emplace_back();
            open = true;
        }
        const qsizetype blank = text.indexOf(u' ');
        rows.back()[blank < 0 ? text : text.left(blank)] = blank < 0 ? QString() : text.mid(blank + 1).trimmed();
    }
    return rows;
}

/// The columns in which two rows differ, apart from `ignored`.
QStringList Differences(const TRow &a, const TRow &b, const QStringList &ignored)
{
    QStringList differ;
    for (const auto &[column, value] : a) {
        if (ignored.contains(column))
            continue;
        const auto other = b.find(column);
        if (other == b.end() || other->second != value)
            differ << QStringLiteral("%1: %2 / %3").arg(column, value, other == b.end() ? QStringLiteral("(none)") : other->second);
    }
    return differ;
}

/// The same for lists of rows, in their order.
QStringList Differences(const std::vector<TRow> &a, const std::vector<TRow> &b, const QStringList &ignored)
{
    if (a.size() != b.size())
        return {QStringLiteral("%1 rows / %2 rows").arg(a.size()).arg(b.size())};
    QStringList differ;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (const QString &d : Differences(a[i], b[i], ignored))
            differ << QStringLiteral("row %1 %2").arg(i + 1).arg(d);
    return differ;
}

/// Answers the message boxes by their texts (the first rule whose text the
/// box holds); any other box goes to the fixture's script.
class TAnsweringUser : public IMessagePresenter
{
public:
    TAnsweringUser(TScriptedMessagePresenter &others, std::vector<std::pair<QString, int>> rules)
        : fOthers(others)
        , fRules(std::move(rules))
        , fScope(this)
    {
    }
    int Present(const TMessageRequest &request) override
    {
        fTexts << request.text;
        for (const auto &[text, answer] : fRules)
            if (request.text.contains(text))
                return answer;
        return fOthers.Present(request);
    }
    const QStringList &Texts() const { return fTexts; }
    std::string Shown() const { return fTexts.join(QStringLiteral(" | ")).toStdString(); }

private:
    TScriptedMessagePresenter &fOthers;
    std::vector<std::pair<QString, int>> fRules;
    QStringList fTexts;
    TScopedMessagePresenter fScope;
};

/// Closes a modal window that an action left open (a failed check ends the
/// action early): the walk then fails instead of waiting in that window.
class TLeaveAtEnd
{
public:
    explicit TLeaveAtEnd(QDialog &window)
        : fWindow(window)
    {
    }
    ~TLeaveAtEnd()
    {
        if (fWindow.isVisible()) {
            ADD_FAILURE() << "left open: " << fWindow.metaObject()->className();
            fWindow.reject();
        }
    }
    TLeaveAtEnd(const TLeaveAtEnd &) = delete;
    TLeaveAtEnd &operator=(const TLeaveAtEnd &) = delete;

private:
    QDialog &fWindow;
};

/// Chooses the drawing of `key` in the left list and moves it to the right.
bool ChooseRow(TTravikGrid &from, QPushButton &toTheRight, qint64 key)
{
    for (int row = 1; row < from.RowCount(); ++row)
        if (from.Cells(5, row).trimmed().toLongLong() == key) {
            from.SelectRows(row, row);
            QTest::mouseClick(&toTheRight, Qt::LeftButton);
            return true;
        }
    return false;
}

QStringList KeysOf(const TTravikGrid &grid)
{
    QStringList keys;
    for (int row = 1; row < grid.RowCount(); ++row)
        if (!grid.Cells(5, row).trimmed().isEmpty())
            keys << grid.Cells(5, row).trimmed();
    return keys;
}

TRow Drawing(const QString &file, qint64 key)
{
    const std::vector<TRow> rows = Rows(file, QStringLiteral("select * from KONSTR10 where K_F_NR_AUS = %1").arg(key));
    return rows.size() == 1 ? rows[0] : TRow{};
}

std::vector<TRow> Parts(const QString &file, qint64 key)
{
    return Rows(file, QStringLiteral("select * from KONBTL10 where KB_F_NR_AUS = %1 order by KB_POS").arg(key));
}

std::vector<TRow> Extras(const QString &file, qint64 key)
{
    return Rows(file, QStringLiteral("select * from KONETR10 where KE_F_NR_AUS = %1 order by ID").arg(key));
}

/// The keys of a project's drawings, in key order.
QStringList KeysInProject(const QString &file, qint64 project)
{
    QStringList keys;
    for (const TRow &row :
         Rows(file, QStringLiteral("select K_F_NR_AUS from KONSTR10 where K_PRJINF_ID = %1 order by K_F_NR_AUS").arg(project)))
        keys << row.at(QStringLiteral("K_F_NR_AUS"));
    return keys;
}

/// The user's drawing counter and user number (FIRDAT).
std::pair<int, int> Counter(const TWalkHands &hands)
{
    const std::vector<TRow> user =
        Rows(hands.globalFile, QStringLiteral("select F_LFD_NR, F_NR from FIRDAT where F_USER = '%1'")
                                   .arg(zapra::test::FreshDatabases::testLogin()));
    EXPECT_EQ(user.size(), 1u);
    if (user.size() != 1)
        return {0, 0};
    return {user[0].at(QStringLiteral("F_LFD_NR")).toInt(), user[0].at(QStringLiteral("F_NR")).toInt()};
}

/// Designs the spring hanger and, in its drawing window, adds the extra
/// item "Name plate WALK" through the parts list's add-item dialog (a
/// double click on the list), then saves and returns; answers the key.
std::int64_t StoreWithExtraItem(TWalkHands &hands)
{
    hands.messages.Answer(mrOk); // Drawing saved under ...
    hands.messages.Answer(mrNo); // Proceed with next drawing?
    TScriptedUser user;
    user.Then<TFMIVGRAHPLUS100>(QStringLiteral("add an extra item"), [](TFMIVGRAHPLUS100 &items) {
        QTest::mouseClick(items.Additem, Qt::LeftButton);
        const int row = items.StringGrid1->rowCount() - 1;
        const std::pair<int, const char *> cells[] = {{1, "X-9"}, {2, "Name plate WALK"}, {3, "2"}, {4, "0.50"},
                                                      {5, "S235"}, {6, "engraved"},        {7, "12.50"}};
        for (const auto &[column, text] : cells) {
            if (items.StringGrid1->item(row, column) == nullptr)
                items.StringGrid1->setItem(row, column, new QTableWidgetItem);
            items.StringGrid1->item(row, column)->setText(QString::fromLatin1(text));
        }
        QTest::mouseClick(items.Fertig, Qt::LeftButton);
    });
    std::int64_t key = 0;
    hands.road(hands.designSpringHanger, [&](TFMIVGRAPH100 &drawing) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&drawing));
        QTest::qWait(100); // the parts list shown as the user sees it
        QTableWidget *parts = drawing.StringGrid1;
        const QPoint cell = parts->visualRect(parts->model()->index(0, 2)).center();
        // A double click: the first click, then the second, which the view
        // takes as the double click.
        QTest::mouseClick(parts->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(parts->viewport(), Qt::LeftButton, {}, cell);
        drawing.btnSTORE->trigger();
        if (drawing.GESPEICHERT())
            key = KFields.K_F_NR_AUS;
        drawing.BACKMAIN->trigger();
    });
    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString();
    return key;
}

/// "Project" on the main window: a new project named `name` on the
/// Projects page, made the working project; answers its ID (-1: none).
qint64 NewProjectThroughAdministration(TWalkHands &hands, const QString &name)
{
    TAnsweringUser answers(hands.messages, {{QStringLiteral("Use current project information as default?"), mrNo},
                                            {QStringLiteral("Should the active project be changed"), mrYes}});
    qint64 made = -1;
    TScriptedUser user;
    user.Then<TFMIVP>(QStringLiteral("a new project on the Projects page"),
                      [&](TFMIVP &projects) {
                          for (int page = 0; page < projects.PageControl1->count(); ++page)
                              if (projects.PageControl1->widget(page)->isAncestorOf(projects.NewProject))
                                  projects.PageControl1->setCurrentIndex(page);
                          QTest::mouseClick(projects.NewProject, Qt::LeftButton);
                          made = projects.SelectedProjectId();
                          Enlarge(projects, QSize(1100, 700));
                          hands.shot(projects, QStringLiteral("walk-backup-projects"));
                          projects.close();
                      })
        .Then<TFMIVP_EDIT>(QStringLiteral("name the project"), [&](TFMIVP_EDIT &dialog) {
            QTest::keyClicks(dialog.EditPrjName, name);
            QTest::keyClicks(dialog.EditF_SYS, QStringLiteral("SYS-R"));
            QTest::keyClicks(dialog.EditF_ANL, QStringLiteral("Plant R"));
            hands.shot(dialog, QStringLiteral("walk-backup-new-project"));
            QTest::mouseClick(dialog.SaveButton, Qt::LeftButton);
        });
    hands.window.RunCommand(QStringLiteral("PROJEKT"));
    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString()
                                          << "\nmessages: " << answers.Shown();
    EXPECT_TRUE(answers.Texts().contains(QStringLiteral("Current project changed!"))) << answers.Shown();
    return made;
}

/// File "Create backup of stored drawings (ZBF out)": every drawing to
/// the right, Start, the file named in the file dialog (the window kept as
/// `picture`); answers the keys of the right-hand list.
QStringList BackUpThroughFileMenu(TWalkHands &hands, const QString &backup, const QString &picture)
{
    QStringList listed;
    TAnsweringUser answers(hands.messages, {});
    TScriptedUser user;
    user.Then<TFMIVS8>(QStringLiteral("every drawing to the right, Start"),
                       [&](TFMIVS8 &form) {
                           const TLeaveAtEnd leave(form);
                           QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
                           listed = KeysOf(*form.StringGrid2);
                           Enlarge(form, QSize(1100, 600));
                           hands.shot(form, picture);
                           QTest::mouseClick(form.Start, Qt::LeftButton);
                           QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
                       })
        .Then<QFileDialog>(QStringLiteral("name the backup file"), [&](QFileDialog &dialog) {
            const TLeaveAtEnd leave(dialog);
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->clear();
            QTest::keyClicks(name, backup);
            QTest::keyClick(name, Qt::Key_Return);
        });
    const QString command = QStringLiteral("Create backup of stored drawings (ZBF out)");
    EXPECT_TRUE(hands.window.Command(command)->action->isEnabled());
    hands.window.RunCommand(command);
    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString()
                                          << "\nmessages: " << answers.Shown();
    EXPECT_TRUE(answers.Texts().contains(TFMIVS8::FinishedText())) << answers.Shown();
    return listed;
}

/// File "Read backup of stored drawings    (ZBF in)": the backup's folder
/// typed and opened, the file chosen, every drawing to the right, Start,
/// the questions answered by `rules` (the window kept as `picture`);
/// answers the keys of the right-hand list.
QStringList ReadInThroughFileMenu(TWalkHands &hands, const QString &backup, std::vector<std::pair<QString, int>> rules,
                                  const QString &picture)
{
    const QFileInfo file(backup);
    QStringList chosen;
    TAnsweringUser answers(hands.messages, std::move(rules));
    TScriptedUser user;
    user.Then<TFMIVS9>(QStringLiteral("open the folder, choose the file, every drawing, Start"), [&](TFMIVS9 &form) {
        const TLeaveAtEnd leave(form);
        Enlarge(form, QSize(1200, 600));
        // The folder of the last backup is shown at once; the user goes
        // there all the same by typing it.
        EXPECT_EQ(form.FileListView->findItems(file.fileName(), Qt::MatchExactly).size(), 1);
        form.Edit2->clear();
        QTest::keyClicks(form.Edit2, file.absolutePath());
        EXPECT_EQ(form.Edit2->text(), file.absolutePath()) << "a folder is typed with its separators";
        QTest::mouseClick(form.OPENFOLDER, Qt::LeftButton);
        EXPECT_EQ(QFileInfo(form.DirectoryTreeView->Directory()).canonicalFilePath().toStdString(),
                  QFileInfo(file.absolutePath()).canonicalFilePath().toStdString());
        const QList<QListWidgetItem *> files = form.FileListView->findItems(file.fileName(), Qt::MatchExactly);
        ASSERT_EQ(files.size(), 1) << "the backup file is listed in its folder";
        const QRect item = form.FileListView->visualItemRect(files.first());
        QTest::mouseClick(form.FileListView->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseClick(form.NachRechts, Qt::LeftButton);
        chosen = KeysOf(*form.StringGrid2);
        hands.shot(form, picture);
        QTest::mouseClick(form.Start, Qt::LeftButton);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    });
    const QString command = QStringLiteral("Read backup of stored drawings    (ZBF in)");
    EXPECT_TRUE(hands.window.Command(command)->action->isEnabled());
    hands.window.RunCommand(command);
    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(answers.Texts().contains(TFMIVS8::FinishedText())) << answers.Shown();
    EXPECT_FALSE(answers.Texts().join(u'|').contains(QStringLiteral("aborted"))) << answers.Shown();
    EXPECT_TRUE(hands.window.isVisible()) << "the main window comes back";
    return chosen;
}

/// The header columns that differ for a drawing read into another project
/// under a new number: its row, key, number, project and place in the
/// saved order.
const QStringList RenumberedInAnotherProject = {QStringLiteral("ID"), QStringLiteral("K_F_NR_AUS"),
                                                QStringLiteral("K_LFD_NR"), QStringLiteral("K_PRJINF_ID"),
                                                QStringLiteral("K_SAV_ORDER")};

/// The drawings `original` and their copies hold the same header, parts
/// list and extra items, apart from the columns that name the row, the
/// drawing and its project.
void ExpectWhole(const QString &file, const QList<std::pair<qint64, qint64>> &originalAndCopy,
                 const QStringList &headerIgnored)
{
    for (const auto &[original, copy] : originalAndCopy) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(original).arg(copy).toStdString());
        const TRow before = Drawing(file, original);
        const TRow after = Drawing(file, copy);
        ASSERT_FALSE(before.empty());
        ASSERT_FALSE(after.empty());
        EXPECT_TRUE(Differences(before, after, headerIgnored).isEmpty())
            << Differences(before, after, headerIgnored).join(u'\n').toStdString();
        const std::vector<TRow> parts = Parts(file, original);
        EXPECT_FALSE(parts.empty());
        const QStringList partsIgnored = {QStringLiteral("ID"), QStringLiteral("KB_F_NR_AUS")};
        EXPECT_TRUE(Differences(parts, Parts(file, copy), partsIgnored).isEmpty())
            << Differences(parts, Parts(file, copy), partsIgnored).join(u'\n').toStdString();
        const QStringList extrasIgnored = {QStringLiteral("ID"), QStringLiteral("KE_F_NR_AUS")};
        EXPECT_TRUE(Differences(Extras(file, original), Extras(file, copy), extrasIgnored).isEmpty())
            << Differences(Extras(file, original), Extras(file, copy), extrasIgnored).join(u'\n').toStdString();
    }
}

TEST_F(UserWalk, DrawingsBackedUpAreReadIntoANewProjectWhole)
{
    TWalkHands hands = Hands();
    const QString &projectFile = hands.projectFile;
    // Three supports in the first project, the spring hanger with an extra item.
    const std::int64_t spring = StoreWithExtraItem(hands);
    const std::int64_t cold = StoreThroughDesigner([this] { DesignDemo(202); });
    const std::int64_t base = StoreThroughDesigner([this] { Design(111, 15.0, 0.0, 168.3, 524.0); });
    ASSERT_GT(spring, 0);
    ASSERT_GT(cold, 0) << LastMessageText.toStdString();
    ASSERT_GT(base, 0) << LastMessageText.toStdString();
    ASSERT_EQ(Extras(projectFile, spring).size(), 1u) << "the extra item was stored with its drawing";
    const qint64 first = ZapraConfig().CurrentProject().GetProjectId();
    window->FirstActivation();

    // Backup of every drawing through the File menu.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString backup = folder.filePath(QStringLiteral("walk.ZBF100"));
    const QStringList listed = BackUpThroughFileMenu(hands, backup, QStringLiteral("walk-backup-out"));
    EXPECT_EQ(listed.size(), 3) << listed.join(u',').toStdString();
    ASSERT_TRUE(QFileInfo::exists(backup));
    // The file: the project's row under its own ID, the three drawings in
    // list order pointing to it, their parts lists and the extra item.
    const std::vector<TRow> header = Rows(backup, QStringLiteral("select ID, PRJ_NAME from PRJINF10"));
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0].at(QStringLiteral("ID")).toLongLong(), first);
    const std::vector<TRow> saved = Rows(backup, QStringLiteral("select K_F_NR_AUS, K_PRJINF_ID, K_SAV_ORDER from KONSTR10 "
                                                                "order by K_SAV_ORDER"));
    ASSERT_EQ(saved.size(), 3u);
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].at(QStringLiteral("K_F_NR_AUS")), listed.value(int(i)));
        EXPECT_EQ(saved[i].at(QStringLiteral("K_PRJINF_ID")).toLongLong(), first);
        EXPECT_EQ(saved[i].at(QStringLiteral("K_SAV_ORDER")).toInt(), int(i) + 1);
    }
    EXPECT_TRUE(Differences(Parts(projectFile, spring), Parts(backup, spring), {}).isEmpty());
    EXPECT_EQ(Extras(backup, spring).size(), 1u);
    EXPECT_TRUE(Differences(Extras(projectFile, spring), Extras(backup, spring), {}).isEmpty());

    // A new project, made the working project in the project administration.
    const qint64 restored = NewProjectThroughAdministration(hands, QStringLiteral("Walk restored"));
    ASSERT_GT(restored, first);
    ASSERT_EQ(ZapraConfig().CurrentProject().GetProjectId(), restored);
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblPRJ_NAME"))->text(), QStringLiteral("Walk restored"));
    const auto [counter, userNumber] = Counter(hands);
    ASSERT_GT(userNumber, 0);

    // The backup read into it: the drawing numbers are in the first
    // project, so they are renumbered from the user's counter.
    const QStringList chosen =
        ReadInThroughFileMenu(hands, backup,
                              {{QStringLiteral("Should the drawings from the ZBF file read into this project?"), mrYes},
                               {QStringLiteral("Should ZAPRA change the drawing numbers during read in?"), mrYes}},
                              QStringLiteral("walk-backup-in"));
    ASSERT_EQ(chosen.size(), 3) << chosen.join(u',').toStdString();
    EXPECT_TRUE(window->isVisible()) << "the main window comes back";
    EXPECT_EQ(ZapraConfig().CurrentProject().GetProjectId(), restored);
    Enlarge(*window, QSize(1100, 700));
    hands.shot(*window, QStringLiteral("walk-backup-main-window"));

    // Renumbered in list order from the counter; the first project keeps its three.
    QList<std::pair<qint64, qint64>> pairs;
    QStringList expectedKeys;
    for (int i = 0; i < chosen.size(); ++i) {
        const qint64 key = ComposeSupportKey(userNumber, counter + i);
        pairs.push_back({chosen.at(i).toLongLong(), key});
        expectedKeys << QString::number(key);
        const TRow row = Drawing(projectFile, key);
        ASSERT_FALSE(row.empty()) << key;
        EXPECT_EQ(row.at(QStringLiteral("K_LFD_NR")).toInt(), counter + i);
        EXPECT_EQ(row.at(QStringLiteral("K_NR")).toInt(), userNumber);
    }
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(KeysInProject(projectFile, restored), expectedKeys);
    EXPECT_EQ(KeysInProject(projectFile, first).size(), 3);
    EXPECT_EQ(Counter(hands).first, counter + 3) << "one above the last number given";
    ExpectWhole(projectFile, pairs, RenumberedInAnotherProject);
}

TEST_F(UserWalk, ABackupReadInMakesANewProjectFromTheProjectRowOfTheFile)
{
    TWalkHands hands = Hands();
    const QString &projectFile = hands.projectFile;
    const std::int64_t cold = StoreThroughDesigner([this] { DesignDemo(202); });
    ASSERT_GT(cold, 0) << LastMessageText.toStdString();
    const qint64 first = ZapraConfig().CurrentProject().GetProjectId();
    window->FirstActivation();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString backup = folder.filePath(QStringLiteral("walk.ZBF100"));
    ASSERT_EQ(BackUpThroughFileMenu(hands, backup, QStringLiteral("walk-backup-out-one")), QStringList{QString::number(cold)});
    const auto [counter, userNumber] = Counter(hands);

    // Neither the current project nor the one holding the number: a new
    // project from the file's project row, the drawing renumbered.
    const QStringList chosen =
        ReadInThroughFileMenu(hands, backup,
                              {{QStringLiteral("Should the drawings from the ZBF file read into this project?"), mrNo},
                               {QStringLiteral("contains already drawings with the same number"), mrNo},
                               {QStringLiteral("Create a new project from backup project data"), mrYes},
                               {QStringLiteral("Should ZAPRA change the drawing numbers during read in?"), mrYes}},
                              QStringLiteral("walk-backup-in-new-project"));
    ASSERT_EQ(chosen, QStringList{QString::number(cold)});
    const qint64 made = ZapraConfig().CurrentProject().GetProjectId();
    ASSERT_GT(made, first);
    const std::vector<TRow> fromFile = Rows(backup, QStringLiteral("select * from PRJINF10"));
    const std::vector<TRow> newRow = Rows(projectFile, QStringLiteral("select * from PRJINF10 where ID = %1").arg(made));
    ASSERT_EQ(fromFile.size(), 1u);
    ASSERT_EQ(newRow.size(), 1u);
    EXPECT_TRUE(Differences(fromFile[0], newRow[0], {QStringLiteral("ID")}).isEmpty())
        << Differences(fromFile[0], newRow[0], {QStringLiteral("ID")}).join(u'\n').toStdString();
    // The main window shows the project it now works in.
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblPRJ_ID"))->text(), QString::number(made));

    const qint64 key = ComposeSupportKey(userNumber, counter);
    EXPECT_EQ(KeysInProject(projectFile, made), QStringList{QString::number(key)});
    EXPECT_EQ(KeysInProject(projectFile, first), QStringList{QString::number(cold)});
    EXPECT_EQ(Counter(hands).first, counter + 1);
    ExpectWhole(projectFile, {{cold, key}}, RenumberedInAnotherProject);
}

TEST_F(UserWalk, DrawingsAreCopiedAndMovedIntoTheNewProject)
{
    TWalkHands hands = Hands();
    const QString &projectFile = hands.projectFile;
    const std::int64_t spring = StoreWithExtraItem(hands);
    const std::int64_t cold = StoreThroughDesigner([this] { DesignDemo(202); });
    ASSERT_GT(spring, 0);
    ASSERT_GT(cold, 0) << LastMessageText.toStdString();
    const qint64 first = ZapraConfig().CurrentProject().GetProjectId();
    const TRow coldBefore = Drawing(projectFile, cold);
    const std::vector<TRow> coldParts = Parts(projectFile, cold);
    window->FirstActivation();

    const qint64 target = NewProjectThroughAdministration(hands, QStringLiteral("Walk copies"));
    ASSERT_GT(target, first);
    ASSERT_EQ(ZapraConfig().CurrentProject().GetProjectId(), target);
    const auto [counter, userNumber] = Counter(hands);

    // The spring hanger copied, the cold support moved from the first project.
    bool copyEnabled = false;
    bool moveEnabled = false;
    QStringList sourceList;
    TAnsweringUser answers(messages,
                           {{QStringLiteral("Do you really want to copy the selected drawing into the current project?"), mrYes},
                            {QStringLiteral("Do you really want to move the selected drawing"), mrYes}});
    TScriptedUser user;
    user.Then<TFMIVCP>(QStringLiteral("the first project as source, copy one drawing, move another"),
                       [&](TFMIVCP &form) {
                           const TLeaveAtEnd leave(form);
                           Enlarge(form, QSize(1100, 600));
                           QTest::mouseClick(form.btnSelectSourceProject, Qt::LeftButton);
                           sourceList = KeysOf(*form.StringGrid1);
                           ASSERT_TRUE(ChooseRow(*form.StringGrid1, *form.SingelRechts, spring));
                           copyEnabled = form.btnCopy->isEnabled();
                           moveEnabled = form.btnMove->isEnabled();
                           hands.shot(form, QStringLiteral("walk-copy-move"));
                           QTest::mouseClick(form.btnCopy, Qt::LeftButton);
                           ASSERT_TRUE(ChooseRow(*form.StringGrid1, *form.SingelRechts, cold));
                           QTest::mouseClick(form.btnMove, Qt::LeftButton);
                           QTest::mouseClick(form.btnCancel, Qt::LeftButton);
                       })
        .Then<TFMIVP_SELECT>(QStringLiteral("choose the first project"), [&](TFMIVP_SELECT &dialog) {
            EXPECT_TRUE(dialog.SelectId(first));
            QTest::mouseClick(dialog.SelectButton, Qt::LeftButton);
        });
    const QString command = QStringLiteral("Copy / Move drawings");
    ASSERT_TRUE(window->Command(command)->action->isEnabled());
    window->RunCommand(command);
    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString()
                                          << "\nmessages: " << answers.Shown();
    EXPECT_TRUE(window->isVisible()) << "the main window comes back";
    EXPECT_EQ(sourceList.size(), 2) << sourceList.join(u',').toStdString();
    EXPECT_TRUE(copyEnabled);
    EXPECT_TRUE(moveEnabled);
    EXPECT_TRUE(answers.Texts().contains(QStringLiteral("All selected drawings were copied"))) << answers.Shown();
    EXPECT_TRUE(answers.Texts().contains(
        QStringLiteral("Drawings moved to project \"%1\" !!!").arg(TFMIVCP::ProjectText(target))))
        << answers.Shown();

    // Copied: in both projects, the copy under the user's next number.
    const qint64 copy = ComposeSupportKey(userNumber, counter);
    EXPECT_EQ(KeysInProject(projectFile, first), QStringList{QString::number(spring)});
    QStringList inTarget = {QString::number(copy), QString::number(cold)};
    std::sort(inTarget.begin(), inTarget.end());
    EXPECT_EQ(KeysInProject(projectFile, target), inTarget);
    EXPECT_EQ(Counter(hands).first, counter + 1);
    const TRow copied = Drawing(projectFile, copy);
    ASSERT_FALSE(copied.empty());
    EXPECT_EQ(copied.at(QStringLiteral("K_LFD_NR")).toInt(), counter);
    EXPECT_EQ(copied.at(QStringLiteral("K_NR")).toInt(), userNumber);
    ExpectWhole(projectFile, {{spring, copy}},
                {QStringLiteral("ID"), QStringLiteral("K_F_NR_AUS"), QStringLiteral("K_LFD_NR"), QStringLiteral("K_NR"),
                 QStringLiteral("K_PRJINF_ID")});
    EXPECT_EQ(Extras(projectFile, copy).size(), 1u);

    // Moved: only in the target, under its own number, row and parts as they were.
    const TRow coldAfter = Drawing(projectFile, cold);
    ASSERT_FALSE(coldAfter.empty());
    EXPECT_EQ(coldAfter.at(QStringLiteral("K_PRJINF_ID")).toLongLong(), target);
    EXPECT_TRUE(Differences(coldBefore, coldAfter, {QStringLiteral("K_PRJINF_ID")}).isEmpty())
        << Differences(coldBefore, coldAfter, {QStringLiteral("K_PRJINF_ID")}).join(u'\n').toStdString();
    EXPECT_TRUE(Differences(coldParts, Parts(projectFile, cold), {}).isEmpty());
    EXPECT_EQ(Extras(projectFile, spring).size(), 1u) << "the original keeps its extra item";
}

TEST_F(UserWalk, ADrawingIsDuplicatedWithinTheWorkingProject)
{
    TWalkHands hands = Hands();
    const QString &projectFile = hands.projectFile;
    const std::int64_t cold = StoreThroughDesigner([this] { DesignDemo(202); });
    ASSERT_GT(cold, 0) << LastMessageText.toStdString();
    const qint64 current = ZapraConfig().CurrentProject().GetProjectId();
    window->FirstActivation();
    const auto [counter, userNumber] = Counter(hands);

    // The working project as the source: moving is refused, copying
    // duplicates the drawing under the user's next number.
    bool moveEnabled = true;
    bool copyEnabled = false;
    TAnsweringUser answers(messages, {{QStringLiteral("Do you really want to duplicate the selected drawing?"), mrYes}});
    TScriptedUser user;
    user.Then<TFMIVCP>(QStringLiteral("the working project as source, duplicate its drawing"),
                       [&](TFMIVCP &form) {
                           const TLeaveAtEnd leave(form);
                           QTest::mouseClick(form.btnSelectSourceProject, Qt::LeftButton);
                           ASSERT_TRUE(ChooseRow(*form.StringGrid1, *form.SingelRechts, cold));
                           copyEnabled = form.btnCopy->isEnabled();
                           moveEnabled = form.btnMove->isEnabled();
                           QTest::mouseClick(form.btnCopy, Qt::LeftButton);
                           QTest::mouseClick(form.btnCancel, Qt::LeftButton);
                       })
        .Then<TFMIVP_SELECT>(QStringLiteral("choose the working project"), [&](TFMIVP_SELECT &dialog) {
            EXPECT_TRUE(dialog.SelectId(current));
            QTest::mouseClick(dialog.SelectButton, Qt::LeftButton);
        });
    window->RunCommand(QStringLiteral("Copy / Move drawings"));
    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString()
                                          << "\nmessages: " << answers.Shown();
    EXPECT_TRUE(answers.Texts().contains(QStringLiteral("The current project can't be used as source for move operation")))
        << answers.Shown();
    EXPECT_TRUE(copyEnabled);
    EXPECT_FALSE(moveEnabled);
    EXPECT_TRUE(answers.Texts().contains(QStringLiteral("All selected drawings were copied"))) << answers.Shown();

    const qint64 copy = ComposeSupportKey(userNumber, counter);
    QStringList both = {QString::number(cold), QString::number(copy)};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(KeysInProject(projectFile, current), both);
    EXPECT_EQ(Counter(hands).first, counter + 1);
    ExpectWhole(projectFile, {{cold, copy}},
                {QStringLiteral("ID"), QStringLiteral("K_F_NR_AUS"), QStringLiteral("K_LFD_NR"), QStringLiteral("K_NR")});
}

} // namespace
