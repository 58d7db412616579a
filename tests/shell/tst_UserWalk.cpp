// A new user's walk through the main window the program's start-up makes,
// over fresh databases: supports of each family designed and saved through
// the designer, then every command of the buttons and of the File and
// Modify menus. Each command a user with a project and drawings may use is
// enabled and opens its window; the windows are written as PNG files into
// $ZAPRA_SCREENSHOT_DIR when it is set (make screenshot-walk). Then the
// user's roads through the windows: a sheet printed to PDF and the preview
// from the designer's drawing window, Modify of a stored drawing, Review.

#include "UserWalkFixture.h"

#include "ImportFixture.h"

#include "support/TestEnvironment.h"

#include "input/InputFormTyping.h"
#include "input/gui/ufrmConfigOptions.h"
#include "input/gui/ufrmConnectionParts.h"
#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"
#include "common/TextFiles.h"
#include "import/ImportOpt.h"
#include "import/gui/MIV20.h"

#include "common/MultiLang.h"
#include "common/gui/LangSelDlg.h"
#include "forms/MIVO.h"

#include "sheets/gui/MIV2.h"
#include "sheets/gui/MIV3V.h"
#include "sheets/gui/MIV6.h"
#include "sheets/gui/SmallEditDialogs.h"

#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "platform/print/Printer.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSet>
#include <QGroupBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace zapra::test;

TEST_F(UserWalk, SupportsOfEveryFamilyAreDesignedAndEveryCommandOpensItsWindow)
{
    // One support of each family through the designer.
    const struct
    {
        const char *family;
        std::function<void()> input;
    } families[] = {
        {"spring hanger", [this] { DesignDemo(101); }},
        {"constant hanger (a movement no spring takes)",
         [this] {
             Design(101, 60.0, -150.0, 168.3, 2600.0);
             QTimer::singleShot(0, [] {
                 // The hanger of the first slot: no spring (their keys begin with 2).
                 const double hanger = KFields.K_BTL_8[1];
                 EXPECT_TRUE(hanger < 20000000.0 || hanger >= 30000000.0) << hanger;
             });
         }},
        {"rigid rod hanger",
         [this] {
             Design(120, 10.0, 0.0, 114.3, 2600.0);
             KFields.K_AN_GEB = 73;
         }},
        {"base-mounted", [this] { Design(111, 15.0, 0.0, 168.3, 524.0); }},
        {"dynamic", [this] { DesignDemo(303); }},
        {"cold", [this] { DesignDemo(202); }},
    };
    QStringList notStored;
    int stored = 0;
    for (const auto &f : families) {
        SCOPED_TRACE(f.family);
        messages.Clear();
        if (StoreThroughDesigner(f.input) > 0)
            ++stored;
        else
            notStored << QStringLiteral("%1: %2").arg(QLatin1String(f.family), LastMessageText);
        EXPECT_TRUE(window->isVisible()) << "the main window comes back";
    }
    EXPECT_TRUE(notStored.isEmpty()) << notStored.join(QStringLiteral("\n")).toStdString();
    ASSERT_GT(stored, 0);

    window->FirstActivation();
    const QString shots = ShotFolder();
    if (!shots.isEmpty())
        window->grab().save(shots + QStringLiteral("/main-window.png"));

    // The designer runs its own steps, not a window of the command. Every
    // other command is enabled and has its window.
    const QSet<QString> notForThisUser = {
        QStringLiteral("RUNMIV1"),
    };
    QStringList disabled;
    QStringList opened;
    QStringList failed;
    for (const QString &name : CommandNames(*window)) {
        TFMIVM::TCommand *command = window->Command(name);
        const bool enabled = command->button ? command->button->isEnabled() : command->action->isEnabled();
        if (!enabled || !command->make) {
            if (!notForThisUser.contains(name))
                disabled << name;
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        // Modal steps a window runs on its own (selection lists, questions)
        // are answered by closing them.
        QTimer closer;
        closer.setInterval(200);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                modal->reject();
        });
        closer.start();
        try {
            std::unique_ptr<TTravikForm> module = command->make();
            if (!module) {
                failed << name + QStringLiteral(": no window");
                continue;
            }
            Enlarge(*module);
            module->show();
            QTest::qWait(150);
            if (!shots.isEmpty() && module->isVisible())
                module->grab().save(shots + QLatin1Char('/') + FileNameOf(name) + QStringLiteral(".png"));
            module->close();
            opened << name;
        } catch (const std::exception &e) {
            failed << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
        closer.stop();
    }
    EXPECT_TRUE(disabled.isEmpty()) << "disabled or without a window: " << disabled.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(failed.isEmpty()) << failed.join(QStringLiteral("\n")).toStdString();
    EXPECT_GE(opened.size(), 10) << opened.join(QStringLiteral(", ")).toStdString();
}

TEST_F(UserWalk, ASupportDesignedFromTheMainWindowPrintsItsSheetToPdf)
{
    // Printing in the drawing window the designer opens writes the sheet
    // as PDF through the printer's PDF switch; its text holds the parts.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString shots = ShotFolder();
    QString pdf;
    QString firstPart;
    inputs = 0;
    Road(101, [&](TFMIVGRAPH100 &drawing) {
        Enlarge(drawing);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&drawing));
        QTest::qWait(100); // drawn as the user sees it
        if (!shots.isEmpty())
            drawing.grab().save(shots + QStringLiteral("/designer-drawing.png"));
        zapra::print::SetPdfFolder(folder.path());
        drawing.btnDRUCKEN->trigger();
        zapra::print::SetPdfFolder(QString());
        pdf = zapra::print::Printer().LastPdfFile();
        firstPart = PartList.KB_BTL_ZUS[1].trimmed();
        drawing.BACKMAIN->trigger();
    });
    EXPECT_TRUE(window->isVisible()) << "the main window comes back";
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    EXPECT_TRUE(pdf.startsWith(folder.path())) << pdf.toStdString();
    EXPECT_FALSE(zapra::print::Printer().Printing());
    const zapra::test::ProcessResult text = zapra::test::runProcess(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    ASSERT_FALSE(firstPart.isEmpty());
    EXPECT_TRUE(text.out.contains(firstPart)) << firstPart.toStdString() << "\n" << text.out.toStdString();
    if (!shots.isEmpty())
        QFile::copy(pdf, shots + QStringLiteral("/designer-sheet.pdf"));
}

TEST_F(UserWalk, AStoredDrawingIsModifiedThroughTheMainWindowAndReadBack)
{
    // Modify: the user picks the drawing, opens its support data, gives it a
    // hanger mark, raises the load, presses Next, saves over the drawing and
    // returns.
    const std::int64_t key = StoreThroughDesigner([this] { DesignDemo(101); });
    ASSERT_GT(key, 0) << LastMessageText.toStdString();
    const int revision = Column(key, "K_REVIS").toInt();
    ASSERT_NEAR(Column(key, "K_LAST").toDouble(), 10.0, 1e-6);
    window->FirstActivation();
    ASSERT_TRUE(window->Command(QStringLiteral("RUNMIV2"))->button->isEnabled());

    messages.Clear();
    messages.Answer(mrYes); // Overwrite drawing?
    bool saveOffered = false;
    TScriptedUser user;
    user.Then<TFSELECT>(QStringLiteral("choose the drawing"), [key](TFSELECT &list) { ChooseDrawing(list, key); })
        .Then<TFMIV2>(
            QStringLiteral("open the support data"), [](TFMIV2 &drawing) { drawing.btnShowMIV100->trigger(); },
            [](TFMIV2 &drawing) { return drawing.btnShowMIV100->isEnabled(); })
        .Then<TFMIV100>(QStringLiteral("mark it, raise the load and press Next"),
                        [this](TFMIV100 &form) {
                            auto *input = qobject_cast<TfrmStaticInput *>(form.frmInput);
                            ASSERT_NE(input, nullptr);
                            // The demo support was stored by the calculation alone, without
                            // the mark and the headroom as the form enters them: the user
                            // types the support as at the designer, then the new load.
                            EXPECT_TRUE(zapra::test::TypeStaticSupport101(form, QStringLiteral("WALK-M1")));
                            zapra::test::TypeInto(input->frmStaticLoads->frmHotColdLoad->edLoad, QStringLiteral("12"));
                            QTest::qWait(600); // the frames' broadcasts
                            QTest::mouseClick(form.Weiter, Qt::LeftButton);
                            if (form.isVisible()) { // Next refused the support
                                ADD_FAILURE() << "Next refused (Next enabled: " << form.Weiter->isEnabled()
                                              << "): " << MessagesShown();
                                form.reject();
                            }
                        })
        .Then<TFMIV2>(QStringLiteral("save"),
                      [&](TFMIV2 &drawing) {
                          saveOffered = drawing.btnSTORE->isEnabled();
                          Enlarge(drawing);
                          Shot(drawing, QStringLiteral("modify-drawing"));
                          drawing.btnSTORE->trigger();
                      })
        .Then<TFKDN_REVIS>(QStringLiteral("confirm the customer's revision"),
                           [](TFKDN_REVIS &dialog) { QTest::mouseClick(dialog.Bok, Qt::LeftButton); })
        .Then<TFMIV2>(
            QStringLiteral("return to the main window"), [](TFMIV2 &drawing) { drawing.ENDE->trigger(); },
            [](TFMIV2 &drawing) { return !drawing.btnSTORE->isEnabled(); });
    window->RunCommand(QStringLiteral("RUNMIV2"));

    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString()
                                          << "\nmessages: " << MessagesShown();
    EXPECT_TRUE(saveOffered) << "Next enables Save; messages: " << MessagesShown();
    EXPECT_TRUE(window->isVisible()) << "the main window comes back";
    // Read back: the stored drawing carries the new load and one more revision.
    EXPECT_NEAR(Column(key, "K_LAST").toDouble(), 12.0, 1e-6);
    EXPECT_EQ(Column(key, "K_REVIS").toInt(), revision + 1);
    EXPECT_EQ(Column(key, "K_POS_NR").trimmed(), QStringLiteral("WALK-M1"));
}

/// A static support of configuration 101 typed into the input form as a
/// user does, the headroom as its one difference. False when a control is
/// missing or Next stays disabled.
bool TypeSupport101(TFMIV100 &form, const QString &mark, const char *load, const char *pipe, const char *temperature,
                    const char *movement, const char *headroom)
{
    TypeInto(form.UPOS, mark);
    auto *input = qobject_cast<TfrmStaticInput *>(form.frmInput);
    if (input == nullptr || form.ABHG_NR->Value() + form.ABHG_GROUP_100 != 101)
        return false;
    TypeInto(input->frmStaticLoads->frmHotColdLoad->edLoad, QString::fromLatin1(load));
    TypeInto(input->frmPipeData1->frmPipeDiameter->editMmUncDistance, QString::fromLatin1(pipe));
    TypeInto(input->frmPipeData1->frmTemperatureEdit1->TemperatureEdit1, QString::fromLatin1(temperature));
    TypeInto(input->frmStaticMovement1->frmVerticalMovement->editMmUncDistance, QString::fromLatin1(movement));
    QTest::mouseClick(form.DiffKnopf, Qt::LeftButton);
    if (form.EditFeld[1] == nullptr)
        return false;
    TypeInto(form.EditFeld[1], QString::fromLatin1(headroom));
    QTest::qWait(600); // the frames' broadcasts
    return form.Weiter->isEnabled();
}

TEST_F(UserWalk, ModifyAndNextWithoutAChangeKeepTheImportedAndTheDesignedSupports)
{
    // Supports the import stored (a spring hanger and a constant hanger,
    // both seated on the base plate the user's options ask for) and three
    // the user typed into the designer's input form: Modify, the support
    // data, Next without touching a field, save over the drawing. The form
    // shows the stored top connection, and each drawing keeps its parts.
    RegisterConfigurationFrames(); // as the program's start does
    ResetImportOptions();
    zapra::test::RecordingDialogs dialogs;
    dialogs.firstRow = true;
    IImportDialogs *previousDialogs = SetImportDialogs(&dialogs);
    const QString file = folder() + QStringLiteral("/plant.txt");
    zapra::SaveTextFileLines(file,
                             {QStringLiteral("Hanger mark;Config. No;Temp;DIM 1;Load;Move Z;Pipe"),
                              QStringLiteral("I-10;1;180;2400;4;25;139,7"), QStringLiteral("I-11;1;200;2600;60;-150;168,3")},
                             zapra::TTextEncoding::Windows1252);
    {
        TFMIV20 import;
        import.OptionsChecked = true;
        import.ShowProtocolAfterRun = false;
        import.ImportData->OpenDialogImportFile = [file](QString &chosen, int &index) {
            chosen = file;
            index = 1;
            return true;
        };
        import.ImportDataBtnClick();
        import.RunGeneration();
    }
    SetImportDialogs(previousDialogs);
    ResetImportOptions();
    window->FirstActivation();

    // The designer: the user types each support, presses Next, saves the
    // drawing and returns to the main window.
    const struct
    {
        const char *mark, *load, *pipe, *temperature, *movement, *headroom;
    } typed[] = {{"D-1", "4", "139.7", "180", "25", "2400"},
                 {"D-2", "10", "114.3", "200", "-20", "2600"},
                 {"D-3", "8", "168.3", "200", "-12", "3000"}};
    for (const auto &t : typed) {
        SCOPED_TRACE(t.mark);
        messages.Clear();
        messages.Answer(mrOk); // Drawing saved under ...
        messages.Answer(mrNo); // Proceed with next drawing?
        TScriptedUser designer;
        designer
            .Then<TFMIV100>(QStringLiteral("type the support and press Next"),
                            [&](TFMIV100 &form) {
                                EXPECT_TRUE(TypeSupport101(form, QString::fromLatin1(t.mark), t.load, t.pipe,
                                                           t.temperature, t.movement, t.headroom));
                                QTest::mouseClick(form.Weiter, Qt::LeftButton);
                                if (form.isVisible()) {
                                    ADD_FAILURE() << "Next refused: " << MessagesShown();
                                    form.reject();
                                }
                            })
            .Then<TFMIVGRAPH100>(
                QStringLiteral("save and return"),
                [](TFMIVGRAPH100 &drawing) {
                    drawing.btnSTORE->trigger();
                    drawing.BACKMAIN->trigger();
                },
                [](TFMIVGRAPH100 &drawing) { return drawing.isActiveWindow(); });
        window->RunDesigner();
        EXPECT_TRUE(designer.NotDone().isEmpty()) << designer.NotDone().join(QStringLiteral(", ")).toStdString()
                                                  << "\nmessages: " << MessagesShown();
    }

    std::vector<std::pair<QString, std::int64_t>> stored;
    QSqlQuery q = connection(DatabaseKind::Project)
                      .exec(QStringLiteral("SELECT TRIM(K_POS_NR), K_F_NR_AUS FROM KONSTR10 WHERE K_FMT_NR <= 0 ORDER BY K_LFD_NR"));
    while (q.next())
        stored.emplace_back(q.value(0).toString(), q.value(1).toLongLong());
    ASSERT_EQ(stored.size(), 5u) << MessagesShown();

    for (const auto &entry : stored) {
        const QString mark = entry.first; // captured below: Clang 14 cannot capture a structured binding
        const auto key = entry.second;
        SCOPED_TRACE(mark.toStdString());
        // Seated: the spring hangers of low height on their pad plates, the
        // constant hanger on its brackets.
        const QString parts = PartsListOf(key);
        const QString seated = mark == QLatin1String("I-11") ? QStringLiteral("<715") : QStringLiteral("<254");
        ASSERT_TRUE(parts.contains(seated)) << parts.toStdString();
        messages.Clear();
        messages.Answer(mrYes); // Overwrite drawing?
        QString topConnection;
        bool saveOffered = false;
        TScriptedUser user;
        user.Then<TFSELECT>(QStringLiteral("choose the drawing"), [key](TFSELECT &list) { ChooseDrawing(list, key); })
            .Then<TFMIV2>(
                QStringLiteral("open the support data"), [](TFMIV2 &drawing) { drawing.btnShowMIV100->trigger(); },
                [](TFMIV2 &drawing) { return drawing.btnShowMIV100->isEnabled(); })
            .Then<TFMIV100>(QStringLiteral("look at the support and press Next"),
                            [&](TFMIV100 &form) {
                                QTest::qWait(600); // the frames' broadcasts
                                auto *plate = form.frmOptions ? form.frmOptions->findChild<TfrmBasePlate_Brackets *>() : nullptr;
                                topConnection = plate == nullptr ? QStringLiteral("(no base plate choice)")
                                                                 : plate->TravikImageComboBox1->currentText();
                                Shot(form, QStringLiteral("modify-support-data-") + mark);
                                QTest::mouseClick(form.Weiter, Qt::LeftButton);
                                if (form.isVisible()) { // Next refused the support
                                    ADD_FAILURE() << "Next refused: " << MessagesShown();
                                    form.reject();
                                }
                            })
            .Then<TFMIV2>(QStringLiteral("save"),
                          [&](TFMIV2 &drawing) {
                              saveOffered = drawing.btnSTORE->isEnabled();
                              Shot(drawing, QStringLiteral("modify-next-") + mark);
                              drawing.btnSTORE->trigger();
                          })
            .Then<TFKDN_REVIS>(QStringLiteral("confirm the customer's revision"),
                               [](TFKDN_REVIS &dialog) { QTest::mouseClick(dialog.Bok, Qt::LeftButton); })
            .Then<TFMIV2>(
                QStringLiteral("return to the main window"), [](TFMIV2 &drawing) { drawing.ENDE->trigger(); },
                [](TFMIV2 &drawing) { return !drawing.btnSTORE->isEnabled(); });
        window->RunCommand(QStringLiteral("RUNMIV2"));
        EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString()
                                              << "\nmessages: " << MessagesShown();
        EXPECT_TRUE(saveOffered) << MessagesShown();
        EXPECT_EQ(topConnection, QStringLiteral("Hanger with base plate / brackets"));
        EXPECT_EQ(PartsListOf(key), parts);
        EXPECT_EQ(Column(key, "K_REVIS").toInt(), 1);
        EXPECT_EQ(Column(key, "K_POS_NR").trimmed(), mark) << "the hanger mark as stored";
    }
}

TEST_F(UserWalk, AStoredDrawingIsReviewedAndItsModifyLeadsIntoTheDrawingWindow)
{
    // Review: the user picks a drawing, sees its sheet, then chooses Modify:
    // the stored drawing's window opens on that drawing without a list.
    const std::int64_t first = StoreThroughDesigner([this] { DesignDemo(101); });
    const std::int64_t second = StoreThroughDesigner([this] { DesignDemo(202); });
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0) << LastMessageText.toStdString();
    window->FirstActivation();
    ASSERT_TRUE(window->Command(QStringLiteral("VIEW"))->button->isEnabled());

    messages.Clear();
    QString reviewed;
    QString modified;
    int composed = 0;
    bool listInModify = false;
    bool sheetSeen = false;
    TScriptedUser user;
    user.Then<TFSELECT>(QStringLiteral("choose the drawing"), [second](TFSELECT &list) { ChooseDrawing(list, second); })
        .Then<TFMIV3V>(
            QStringLiteral("look at the sheet and choose Modify"),
            [&](TFMIV3V &review) {
                EXPECT_EQ(review.miFrame->isChecked(), PrintSettings.RAHMEN_KZ);
                Enlarge(review);
                QTest::qWait(100);
                reviewed = CurrentSupportKeyText;
                Shot(review, QStringLiteral("review"));
                composed = review.PaintBox1->ComposeCount();
                sheetSeen = true;
                review.miModify->trigger();
            },
            [](TFMIV3V &review) { return review.Selected == 1; });
    // Modify asks for no drawing after the review.
    TScriptedUser stray;
    stray.Then<TFSELECT>(
        QStringLiteral("a list in Modify"),
        [&](TFSELECT &list) {
            listInModify = true;
            list.reject();
        },
        [&](TFSELECT &) { return sheetSeen; });
    // Modify opened from the review: the drawing window on that drawing.
    TScriptedUser inModify;
    inModify.Then<TFMIV2>(
        QStringLiteral("leave the drawing window"),
        [&](TFMIV2 &drawing) {
            modified = QString::number(KFields.K_F_NR_AUS);
            drawing.ENDE->trigger();
        },
        [](TFMIV2 &drawing) { return drawing.btnShowMIV100->isEnabled(); });
    window->RunCommand(QStringLiteral("VIEW"));

    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(reviewed, QString::number(second));
    EXPECT_GT(composed, 0) << "the sheet was drawn";
    EXPECT_TRUE(inModify.NotDone().isEmpty());
    EXPECT_FALSE(listInModify) << "Modify after the review asks for no drawing";
    EXPECT_EQ(modified, QString::number(second));
    EXPECT_TRUE(window->isVisible()) << "the main window comes back";
}

TEST_F(UserWalk, ThePreviewOfTheDesignersDrawingGoesBackToTheDrawingWindow)
{
    // Preview in the designer's drawing window shows the sheet in the review
    // window; its Exit leads back into the drawing window, which then still
    // saves and returns to the main window.
    inputs = 0;
    bool previewShown = false;
    bool backInTheDrawing = false;
    bool saved = false;
    TScriptedUser user;
    user.Then<TFMIV3V>(QStringLiteral("look at the preview and leave it"), [&](TFMIV3V &preview) {
        previewShown = true;
        // The sheet's print layout as the drawing window showed it: the
        // frame as the user's print settings say (off by default), like the
        // review of a stored drawing.
        EXPECT_EQ(preview.miFrame->isChecked(), PrintSettings.RAHMEN_KZ);
        EXPECT_FALSE(preview.miFrame->isChecked());
        Enlarge(preview);
        QTest::qWait(100);
        Shot(preview, QStringLiteral("designer-preview"));
        preview.miExit->trigger();
    });
    messages.Answer(mrOk); // Drawing saved under ...
    messages.Answer(mrNo); // Proceed with next drawing?
    Road(101, [&](TFMIVGRAPH100 &drawing) {
        drawing.btnPreview->trigger();
        // What the user does next happens in the drawing window's own loop.
        QTimer::singleShot(50, [&] {
            auto *active = qobject_cast<TFMIVGRAPH100 *>(QApplication::activeModalWidget());
            backInTheDrawing = active != nullptr && active->isVisible();
            if (active == nullptr)
                return;
            active->btnSTORE->trigger();
            saved = active->GESPEICHERT();
            active->BACKMAIN->trigger();
        });
    });
    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(previewShown);
    EXPECT_TRUE(backInTheDrawing) << "the drawing window goes on after the preview";
    EXPECT_TRUE(saved);
    EXPECT_TRUE(window->isVisible()) << "the main window comes back";
}

} // namespace

namespace {

using namespace zapra::test;

/// The main window's texts a user reads first: the File menu, the spring
/// hangers' heading, the project box.
QStringList MainWindowTexts(TFMIVM &main)
{
    return {main.FileMenu->title(), main.Label(QStringLiteral("lblSpring"))->text(),
            main.findChild<QGroupBox *>(QStringLiteral("ProjectPanel"))->title()};
}

/// Language -> the entry of `abbreviation` -> OK, as the user does it.
void ChooseLanguage(TFMIVM &main, const QString &abbreviation)
{
    TScriptedUser user;
    user.Then<TFlanguageSelection>(QStringLiteral("the language dialog"), [abbreviation](TFlanguageSelection &dialog) {
        const QList<TLanguageListEntry> entries = LanguageModuleList();
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).Locale.fLangAbbreviation == abbreviation)
                dialog.ListBox1->setCurrentRow(i);
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    });
    main.LanguageMenu->actions().constFirst()->trigger();
    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(u'\n').toStdString();
}

// Language -> German: the main window and every window opened afterwards
// read German at once; the program started again is German from the start;
// English chosen switches back and holds through the next start.
TEST_F(UserWalk, TheChosenLanguageSwitchesEveryWindowAndHoldsAfterARestart)
{
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    SetLocaleOverrideFile(settings.filePath(QStringLiteral("locales.ini")));
    const QStringList english{QStringLiteral("&File"), QStringLiteral("Spring hangers"), QStringLiteral("Current project")};
    const QStringList german{QStringLiteral("&Datei"), QStringLiteral("Federhänger"), QStringLiteral("Aktuelles Projekt")};
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(MainWindowTexts(*window), english);

    ChooseLanguage(*window, QStringLiteral("DE"));
    EXPECT_EQ(MainWindowTexts(*window), german);
    QTest::qWait(100); // laid out and drawn as the user sees it
    Shot(*window, QStringLiteral("language-german-main-window"));
    {
        // A window opened afterwards: the options.
        QString title;
        QString firstTab;
        TScriptedUser user;
        user.Then<TFMIVO>(QStringLiteral("the options"), [&](TFMIVO &options) {
            title = options.windowTitle();
            if (auto *tabs = options.findChild<QTabBar *>())
                firstTab = tabs->tabText(0);
            QTest::qWait(100);
            Shot(options, QStringLiteral("language-german-options"));
            options.reject();
        });
        window->RunCommand(QStringLiteral("RUNMIVO"));
        EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(u'\n').toStdString();
        EXPECT_EQ(firstTab, QStringLiteral("Projektdaten")) << title.toStdString();
    }

    // The program started again: the remembered language from the start.
    const auto restart = [this] {
        window.reset();
        UnloadLanguageResourceModule();
        LoadZapraUserLanguage();
        std::unique_ptr<QWidget> made = StandardStartUpSteps().CreateMainWindow();
        window.reset(static_cast<TFMIVM *>(made.release()));
        window->ProgramFolder = QCoreApplication::applicationDirPath();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    };
    restart();
    EXPECT_EQ(MainWindowTexts(*window), german);

    ChooseLanguage(*window, QStringLiteral("EN"));
    EXPECT_EQ(MainWindowTexts(*window), english);
    restart();
    EXPECT_EQ(MainWindowTexts(*window), english);
    QTest::qWait(100);
    Shot(*window, QStringLiteral("language-english-after-restart"));
    SetLocaleOverrideFile(QString());
}

} // namespace
