// The new user's walk, the import: a ROHR2 result file of 50 hangers read
// through "Read support data" of the main window's File menu (the options,
// the file dialog, the file's information), the grid looked at, "Start",
// the protocol read, back to the main window. Every row of the file is a
// drawing of the project afterwards: calculated with its parts, or stored
// with the reason of its refusal, which the protocol shows as well; Review
// lists them all and draws one. A file given to the program at its start
// opens straight in the grid, where the user chooses the rows to generate.

#include "UserWalkFixture.h"

#include "ImportDemoRows.h"

#include "common/TextFiles.h"
#include "common/gui/FPROGRESS.h"
#include "import/ImportOpt.h"
#include "import/gui/ImportFileDialog.h"
#include "import/gui/ImportInfoDialogs.h"
#include "import/gui/ImportOptionsForm.h"
#include "import/gui/ImportProgressWindow.h"
#include "import/gui/MIV20.h"
#include "import/gui/MIV20I.h"
#include "sheets/gui/MIV3V.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace zapra::test;

constexpr int Hangers = 50;

/// The load of a hanger of the demo file, kN (0 for none).
double LoadOfHanger(int hanger)
{
    constexpr int designs = static_cast<int>(sizeof ImportDemoDesigns / sizeof ImportDemoDesigns[0]);
    return QString::fromLatin1(ImportDemoDesigns[(hanger - 1) % designs].load).replace(u',', u'.').toDouble();
}

/// The windows the program's start installs for the readers (file
/// information, progress of reading), for the time of a walk.
class TImportWindowsOfTheProgram
{
public:
    TImportWindowsOfTheProgram() : fDialogs(ImportDialogs()), fProgress(ImportProgress())
    {
        InstallImportWindows();
        ResetImportOptions();
    }
    ~TImportWindowsOfTheProgram()
    {
        SetImportDialogs(fDialogs);
        SetImportProgress(fProgress);
        ResetImportOptions();
    }
    TImportWindowsOfTheProgram(const TImportWindowsOfTheProgram &) = delete;
    TImportWindowsOfTheProgram &operator=(const TImportWindowsOfTheProgram &) = delete;

private:
    IImportDialogs *fDialogs;
    IImportProgress *fProgress;
};

/// The texts between "<" and ">" of an isql answer, in order.
QStringList Marked(const QString &out)
{
    static const QRegularExpression cell(QStringLiteral("<([^>]*)>"));
    QStringList cells;
    for (const QRegularExpressionMatch &m : cell.globalMatch(out))
        cells << m.captured(1);
    return cells;
}

TEST_F(UserWalk, ARohr2FileOfFiftyHangersBecomesFiftyDrawingsOfTheProject)
{
    const TImportWindowsOfTheProgram importWindows;
    // The user's running drawing number, as the global database holds it.
    const auto counter = [this] {
        return Marked(zapra::test::isql(databaseFile(DatabaseKind::Global),
                                        QStringLiteral("select '<' || F_LFD_NR || '>' from FIRDAT where F_USER = '%1';")
                                            .arg(testLogin()))
                          .out)
            .value(0, QStringLiteral("-1"))
            .toInt();
    };
    const QString file = folder() + QStringLiteral("/plant.zcd");
    zapra::SaveTextFileLines(file, ImportDemoRohr2Lines(Hangers, QStringLiteral("Walk plant")),
                             zapra::TTextEncoding::Windows1252);
    window->FirstActivation();
    TFMIVM::TCommand *command = window->Command(QStringLiteral("Read support data"));
    ASSERT_NE(command, nullptr);
    ASSERT_NE(command->action, nullptr) << "a File menu item";
    ASSERT_TRUE(command->action->isEnabled());
    const int counterBefore = counter();
    ASSERT_GT(counterBefore, 0);

    messages.Clear();
    QString systemShown;
    QStringList captions;
    int gridRows = 0;
    QStringList progressSeen; // "label bar" after each row
    bool progressAlwaysShown = true;
    QStringList protocol;     // "mark code text" as the viewer lists it
    bool viewerLeft = false;
    TScriptedUser user;
    user.Then<TFMIV20>(QStringLiteral("press Select"),
                       [&](TFMIV20 &form) {
                           Enlarge(form);
                           QTest::mouseClick(form.ImportDataBtn, Qt::LeftButton);
                       })
        .Then<TFImportOptions>(QStringLiteral("look at the options and take them"),
                               [&](TFImportOptions &options) {
                                   options.PageControl1->setCurrentWidget(options.TabSigma);
                                   Shot(options, QStringLiteral("import-options"));
                                   QTest::mouseClick(options.Button1, Qt::LeftButton);
                               })
        .Then<TImportFileDialog>(QStringLiteral("choose the ROHR2 file"),
                                 [&](TImportFileDialog &dialog) {
                                     dialog.setDirectory(folder());
                                     dialog.selectNameFilter(QStringLiteral("Rohr2 export file (*.zcd *.ZCD)"));
                                     QTest::qWait(50);
                                     auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                                     ASSERT_NE(name, nullptr);
                                     name->clear();
                                     QTest::keyClicks(name, QStringLiteral("plant.zcd"));
                                     Shot(dialog, QStringLiteral("import-file"));
                                     auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
                                     ASSERT_NE(buttons, nullptr);
                                     QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
                                 })
        .Then<TFSigmaImpOpt>(QStringLiteral("read the file's information and go on"),
                             [&](TFSigmaImpOpt &information) {
                                 systemShown = information.EsysName->text();
                                 Shot(information, QStringLiteral("import-information"));
                                 QTest::mouseClick(information.Bok, Qt::LeftButton);
                             })
        .Then<TFMIV20>(
            QStringLiteral("look at the grid and press Start"),
            [&](TFMIV20 &form) {
                gridRows = form.ImportDataGrid->RowCount() - 1;
                for (int col = 2; col < form.ImportDataGrid->ColCount(); ++col)
                    captions << form.ImportDataGrid->Cells(col, 0);
                QTest::qWait(50);
                Shot(form, QStringLiteral("import-grid"));
                // What the user sees of the run after each row.
                form.AfterGenerationRow = [&](int row) {
                    auto *progress = form.findChild<TFPROGRESS *>();
                    if (progress == nullptr || !progress->isVisible()) {
                        progressAlwaysShown = false;
                        return;
                    }
                    progressSeen << QStringLiteral("%1 %2").arg(progress->Label1->text()).arg(progress->ProgressBar1->value());
                    if (row == Hangers / 2)
                        Shot(*progress, QStringLiteral("import-progress"));
                };
                QTest::mouseClick(form.GenerateSupBtn, Qt::LeftButton);
            },
            [](TFMIV20 &form) { return form.GenerateSupBtn->isEnabled(); })
        .Then<TFMIV20I>(QStringLiteral("read the protocol and leave it"),
                        [&](TFMIV20I &viewer) {
                            Enlarge(viewer);
                            for (int r = 0; r < viewer.DBGrid1->rowCount(); ++r)
                                protocol << (viewer.DBGrid1->item(r, 3)->text().trimmed() + u' '
                                             + viewer.DBGrid1->item(r, 4)->text() + u' '
                                             + viewer.DBGrid1->item(r, 5)->text().trimmed())
                                                .trimmed();
                            QTest::qWait(50);
                            Shot(viewer, QStringLiteral("import-protocol"));
                            // Exit asks whether to print or keep the protocol
                            // first: the user answers No and leaves.
                            messages.Answer(mrNo);
                            QTest::mouseClick(viewer.Button1, Qt::LeftButton);
                            viewerLeft = !viewer.isVisible();
                        })
        .Then<TFMIV20>(
            QStringLiteral("return to the main window"), [](TFMIV20 &form) { QTest::mouseClick(form.ENDE, Qt::LeftButton); },
            [](TFMIV20 &form) { return form.ShowProtocolBtn->isEnabled() && !form.importing; });
    command->action->trigger();

    QStringList boxes;
    for (const TMessageRequest &r : messages.Requests())
        boxes << r.text;
    ASSERT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString()
                                          << "\nmessages: " << boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(window->isVisible()) << "the main window comes back";
    EXPECT_TRUE(viewerLeft) << "the protocol's Exit closes it";

    // The file as the form showed it: every hanger a row, each column bound.
    EXPECT_EQ(systemShown, QStringLiteral("Walk plant"));
    EXPECT_EQ(gridRows, Hangers);
    EXPECT_EQ(captions.size(), 17);
    EXPECT_FALSE(captions.contains(QString())) << captions.join(u'|').toStdString();
    EXPECT_TRUE(boxes.contains(QStringLiteral("Field assignment was done automatically !")))
        << boxes.join(QStringLiteral(" | ")).toStdString();

    // The progress: one step a row, counted "n of 50" (the walk's session is
    // English), the bar full at the end.
    ASSERT_TRUE(progressAlwaysShown);
    ASSERT_EQ(progressSeen.size(), Hangers);
    for (int row = 1; row <= Hangers; ++row)
        EXPECT_EQ(progressSeen[row - 1], QStringLiteral("%1 of %2 %3").arg(row).arg(Hangers).arg(row * 100 / Hangers));

    // Every hanger a drawing of the project, with the file's mark and load;
    // the calculated ones with their parts, the refused ones with none and
    // their reason in the protocol.
    // Each stored drawing as "mark|load|code|kind|parts|key" by running number.
    const QStringList stored = Marked(Project(QStringLiteral(
        "select '<' || trim(K_POS_NR) || '|' || K_LAST || '|' || K_FMT_NR || '|' || trim(K_KONST_KZ) || '|' || "
        "(select count(*) from KONBTL10 where KB_F_NR_AUS = K_F_NR_AUS) || '|' || K_F_NR_AUS || '>' from KONSTR10 "
        "order by K_LFD_NR;")));
    ASSERT_EQ(stored.size(), Hangers) << stored.join(u'\n').toStdString();
    QStringList refused;
    int calculated = 0;
    for (int hanger = 1; hanger <= Hangers; ++hanger) {
        const QStringList cells = stored[hanger - 1].split(u'|');
        SCOPED_TRACE(stored[hanger - 1].toStdString());
        ASSERT_EQ(cells.size(), 6);
        const QString mark = QStringLiteral("D-%1").arg(hanger);
        EXPECT_EQ(cells[0], mark);
        EXPECT_NEAR(cells[1].toDouble(), LoadOfHanger(hanger), 1e-9);
        EXPECT_EQ(cells[3], QStringLiteral("A")) << "read in by the import";
        const int code = cells[2].toInt();
        const int parts = cells[4].toInt();
        if (code == 0) {
            ++calculated;
            EXPECT_GT(parts, 0);
            // Its protocol: a clean row, or the remarks of the calculation.
            EXPECT_TRUE(protocol.contains(mark + QStringLiteral(" 0"))
                        || std::any_of(protocol.cbegin(), protocol.cend(),
                                       [&](const QString &line) { return line.startsWith(mark + QStringLiteral(" 9999 ")); }))
                << protocol.join(u'\n').toStdString();
            continue;
        }
        EXPECT_EQ(parts, 0) << "no parts of a refused support";
        // Its reason, as the protocol names it.
        const auto reason = std::find_if(protocol.cbegin(), protocol.cend(), [&](const QString &line) {
            return line.startsWith(mark + u' ' + QString::number(code) + u' ');
        });
        ASSERT_NE(reason, protocol.cend()) << protocol.join(u'\n').toStdString();
        EXPECT_GT(reason->size(), (mark + u' ' + QString::number(code) + u' ').size()) << "a reason is given";
        refused << *reason;
        if (LoadOfHanger(hanger) == 0.0) {
            EXPECT_EQ(*reason, mark + QStringLiteral(" 8080 Input load required !"));
        }
    }
    // The rows of the file without a load are refused, the others calculated.
    int withoutLoad = 0;
    for (int hanger = 1; hanger <= Hangers; ++hanger)
        withoutLoad += LoadOfHanger(hanger) == 0.0 ? 1 : 0;
    EXPECT_EQ(calculated, Hangers - withoutLoad) << refused.join(u'\n').toStdString();
    EXPECT_EQ(counter(), counterBefore + Hangers) << "one new drawing number a hanger";
    EXPECT_TRUE(boxes.contains(QStringLiteral("Errors occours while importing\rDetails see protocol!"))
                || boxes.contains(QStringLiteral("Errors and Warnings occours while importing\rDetails see protocol!")))
        << boxes.join(QStringLiteral(" | ")).toStdString();
    std::printf("%d of %d hangers calculated; refused:\n%s\n", calculated, Hangers,
                qPrintable(refused.join(u'\n')));

    // The user finds them under Review: all listed, the first hanger's
    // sheet drawn.
    const std::int64_t first = stored[0].section(u'|', 5).toLongLong();
    qsizetype listed = 0;
    int composed = 0;
    QString reviewed;
    TScriptedUser reviewer;
    reviewer
        .Then<TFSELECT>(QStringLiteral("find the imported drawings"),
                        [&](TFSELECT &list) {
                            listed = list.RowKeys().size();
                            Enlarge(list);
                            QTest::qWait(50);
                            Shot(list, QStringLiteral("import-drawings"));
                            ChooseDrawing(list, first);
                        })
        .Then<TFMIV3V>(
            QStringLiteral("look at the first hanger's sheet and leave"),
            [&](TFMIV3V &review) {
                Enlarge(review);
                QTest::qWait(100);
                reviewed = CurrentSupportKeyText;
                Shot(review, QStringLiteral("import-review"));
                composed = review.PaintBox1->ComposeCount();
                review.miExit->trigger();
            },
            [](TFMIV3V &review) { return review.Selected == 1; });
    window->Command(QStringLiteral("VIEW"))->button->click();
    EXPECT_TRUE(reviewer.NotDone().isEmpty()) << reviewer.NotDone().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(listed, Hangers);
    EXPECT_EQ(reviewed, QString::number(first));
    EXPECT_GT(composed, 0) << "the sheet was drawn";
    EXPECT_TRUE(window->isVisible()) << "the main window comes back";
}

TEST_F(UserWalk, ARohr2FileOpenedWithTheProgramGoesStraightIntoTheImportGridAndItsChosenRowsAreGenerated)
{
    // "ZapraV10 plant.zcd": the main window opens "Read support data" on
    // the file; the user is asked neither for options nor for a file, only
    // the file's information. In the grid he unticks hanger 2 with the
    // mouse, narrows the range to the first five rows and starts: hangers
    // 1, 3, 4 and 5 become drawings, the unticked one is named as skipped.
    const TImportWindowsOfTheProgram importWindows;
    const QString file = folder() + QStringLiteral("/plant.zcd");
    zapra::SaveTextFileLines(file, ImportDemoRohr2Lines(8), zapra::TTextEncoding::Windows1252);
    window->FirstActivation();
    messages.Clear();
    int loadedRows = 0;
    QString include;
    int rangedRows = 0;
    QStringList protocol;
    bool viewerLeft = false;
    bool asked = false;
    TScriptedUser user;
    user.Then<TFSigmaImpOpt>(QStringLiteral("read the file's information and go on"),
                             [](TFSigmaImpOpt &information) { QTest::mouseClick(information.Bok, Qt::LeftButton); })
        .Then<TFMIV20>(
            QStringLiteral("untick hanger 2, take rows 1 to 5 and press Start"),
            [&](TFMIV20 &form) {
                loadedRows = form.ImportDataGrid->RowCount() - 1;
                TImportDataGrid &grid = *form.ImportDataGrid;
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                                  grid.visualRect(grid.Model()->index(1, 1)).center());
                include = grid.Cells(1, 2);
                form.LastImportRow->selectAll();
                QTest::keyClicks(form.LastImportRow, QStringLiteral("5"));
                EXPECT_TRUE(QTest::qWaitFor([&] { return grid.RowCount() - 1 == 5; }, 5000));
                rangedRows = grid.RowCount() - 1;
                QTest::mouseClick(form.GenerateSupBtn, Qt::LeftButton);
            },
            [](TFMIV20 &form) { return form.GenerateSupBtn->isEnabled(); })
        .Then<TFMIV20I>(QStringLiteral("read the protocol and leave it"),
                        [&](TFMIV20I &viewer) {
                            for (int r = 0; r < viewer.DBGrid1->rowCount(); ++r)
                                protocol << (viewer.DBGrid1->item(r, 3)->text().trimmed() + u' '
                                             + viewer.DBGrid1->item(r, 4)->text() + u' '
                                             + viewer.DBGrid1->item(r, 5)->text().trimmed())
                                                .trimmed();
                            // Exit asks whether to print or keep the protocol
                            // first: the user answers No and leaves.
                            messages.Answer(mrNo);
                            QTest::mouseClick(viewer.Button1, Qt::LeftButton);
                            viewerLeft = !viewer.isVisible();
                        })
        .Then<TFMIV20>(
            QStringLiteral("return to the main window"), [](TFMIV20 &form) { QTest::mouseClick(form.ENDE, Qt::LeftButton); },
            [](TFMIV20 &form) { return form.ShowProtocolBtn->isEnabled() && !form.importing; });
    // Neither the options nor a file dialog come up.
    TScriptedUser stray;
    stray.Then<QDialog>(
        QStringLiteral("a question before the file"),
        [&](QDialog &dialog) {
            asked = true;
            dialog.reject();
        },
        [](QDialog &dialog) {
            return qobject_cast<TFImportOptions *>(&dialog) != nullptr || qobject_cast<TImportFileDialog *>(&dialog) != nullptr;
        });
    window->ProcessInputParams({file});

    QStringList boxes;
    for (const TMessageRequest &r : messages.Requests())
        boxes << r.text;
    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString()
                                          << "\nmessages: " << boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(asked);
    EXPECT_EQ(loadedRows, 8);
    EXPECT_EQ(include, QStringLiteral("false")) << "unticked by the click";
    EXPECT_EQ(rangedRows, 5);
    EXPECT_TRUE(viewerLeft) << "the protocol's Exit closes it";
    EXPECT_TRUE(CmdLineImportFile.isEmpty()) << "loaded once";
    EXPECT_TRUE(window->isVisible()) << "the main window comes back";
    EXPECT_EQ(Marked(Project(QStringLiteral("select '<' || trim(K_POS_NR) || '>' from KONSTR10 order by K_LFD_NR;"))),
              (QStringList{QStringLiteral("D-1"), QStringLiteral("D-3"), QStringLiteral("D-4"), QStringLiteral("D-5")}));
    EXPECT_TRUE(protocol.contains(QStringLiteral("9999 Import row 2 skipped due to unchecked option")))
        << protocol.join(u'\n').toStdString();
}

} // namespace
