// The main window over fresh databases: the first activation, the graphic
// files, the opening of modules, the stop-file watch, styles and closing.
#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/gui/StyleManager.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DataModules.h"
#include "data/catalogue/ABHGNR.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "shell/DesignerLoop.h"
#include "shell/ExportModules.h"
#include "export/gui/MIVS3.h"
#include "export/gui/MIVS3PML.h"
#include "export/gui/MIVSITM.h"
#include "export/gui/MIVSZ3D.h"
#include "export/gui/ZAPRBAS10.h"
#include "shell/MIVM.h"
#include "input/gui/MIV8.h"
#include "shell/MainStdPrgU.h"
#include "lists/gui/MIV9.h"
#include "sheets/gui/MIV6.h"
#include "shell/ReviewModules.h"
#include "sheets/gui/DrawingWindowSeams.h"
#include "sheets/gui/MIV3.h"
#include "sheets/gui/MIV7.h"
#include "support/DataModulesFixture.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QDesktopServices>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <stdexcept>

using zapra::data::DatabaseKind;

namespace {

class MainWindow : public zapra::test::DataModulesFixture
{
protected:
    void SetUp() override
    {
        DataModulesFixture::SetUp();
        ASSERT_TRUE(graphics.isValid());
        // Empty files are enough here, as the first activation passes with them without a message.
        for (const char *file : {"graphic.dat", "graphic.idx"}) {
            QFile f(graphics.filePath(QLatin1String(file)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Made after the base fixture's SetUp, so the window starts with the test databases in
        // place.
        window = std::make_unique<TFMIVM>();
        window->ProgramFolder = graphics.path();
    }

    void TearDown() override
    {
        // The window goes while the base fixture it works on still stands.
        window.reset();
        // The stop file's path is shared by all tests. One left by a test that failed halfway
        // would be detected by the next watch.
        QFile::remove(TFMIVM::StopFile());
        DataModulesFixture::TearDown();
    }

    // Tells whether a command can be used, going by its button when it has one and otherwise by
    // its action. An unknown name counts as disabled, so a positive check also proves that the
    // command exists.
    bool Enabled(const char *name)
    {
        TFMIVM::TCommand *command = window->Command(QString::fromLatin1(name));
        return command != nullptr && (command->button ? command->button->isEnabled() : command->action->isEnabled());
    }

    // Empty when no box was shown, which spares the tests a look at the last element of an empty
    // list.
    QString LastMessage() const { return messages.Requests().empty() ? QString() : messages.Requests().back().text; }

    QTemporaryDir graphics;
    std::unique_ptr<TFMIVM> window;
};

/// A module that notes the placement it got, moves, and may throw.
class FakeModule : public TTravikForm
{
public:
    explicit FakeModule(bool throws) : fThrows(throws) {}
    int exec() override
    {
        // The order matters: the placement is noted before the module moves, and the move is done
        // before the throw, so a failing module leaves a changed place behind too.
        received = SizeAndState();
        SetSizeAndState(gives);
        if (fThrows)
            throw std::runtime_error("module failed");
        return 1;
    }
    // Static, because the test hands the module over and keeps no pointer to ask afterwards.
    inline static TFormSizeAndStateRec received;
    // The width of 700 differs from the 760 and 740 the tests give the main window, so a width
    // that came back from the module can't be mistaken for the old one.
    static constexpr TFormSizeAndStateRec Moved{40, 50, 700, 500, Qt::WindowNoState};
    /// Where the module goes while it runs.
    inline static TFormSizeAndStateRec gives = Moved;

private:
    bool fThrows;
};

/// Takes the addresses the program asks the desktop to open.
class TUrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Not owned, and must be set before the first address arrives, since the slot uses it without
    // a check.
    QList<QUrl> *list = nullptr;
public slots:
    // Qt calls this by its name as text, so it has to stay a slot named "open" that takes one
    // QUrl.
    void open(const QUrl &url) { list->append(url); }
};

} // namespace

TEST_F(MainWindow, FirstActivationEnablesTheBuiltModules)
{
    window->FirstActivation();
    EXPECT_TRUE(messages.Requests().empty()) << LastMessage().toStdString();
    EXPECT_TRUE(Enabled("RUNMIVO"));
    EXPECT_TRUE(Enabled("PROJEKT"));
    EXPECT_TRUE(Enabled("mnuProject"));
    EXPECT_TRUE(Enabled("Read support data"));
    EXPECT_TRUE(Enabled("Support data to ASCII"));
    EXPECT_TRUE(Enabled("RUNMIV8"));
    // Nothing has been installed for these commands in this test. Later tests install makers for
    // several of them and then expect them enabled.
    for (const char *unbuilt : {"RUNMIV1", "RUNMIV2", "RUNMIV3", "RUNMIV7", "RUNMIV4", "VIEW", "btnSendMail"})
        EXPECT_FALSE(Enabled(unbuilt)) << unbuilt;
    window->UpdateInfoLabels();
    // Only the start is compared, which leaves the deviation's value open.
    EXPECT_TRUE(window->Label(QStringLiteral("lblF_DIFF"))->text().startsWith(QStringLiteral("Load deviation: ")));
    EXPECT_EQ(window->Label(QStringLiteral("lbIF_Kata_KZ"))->text(), QStringLiteral("Catalog: Metric"));
}

TEST_F(MainWindow, TheFileMenuOpensTheExportDialogs)
{
    // Before the activation, which works out from the installed makers which commands are enabled.
    InstallExportModules(*window);
    window->FirstActivation();
    const struct
    {
        const char *command;
        // A dialog's class must be known when the cast is compiled, so each row carries its own
        // test instead of a class name.
        std::function<bool(TTravikForm *)> isDialog;
    } cases[] = {
        {"D&XF", [](TTravikForm *f) { return dynamic_cast<TFMIVS3 *>(f) != nullptr; }},
        {"Create Z3D files", [](TTravikForm *f) { return dynamic_cast<TFMIVSZ3D *>(f) != nullptr; }},
        {"Create ZOF files", [](TTravikForm *f) { return dynamic_cast<TFMIVS3PML *>(f) != nullptr; }},
        {"Create ITM files", [](TTravikForm *f) { return dynamic_cast<TFMIVSITM *>(f) != nullptr; }},
        {"Create abas ERP import file", [](TTravikForm *f) { return dynamic_cast<TFZAPRBAS10 *>(f) != nullptr; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(Enabled(c.command));
        TFMIVM::TCommand *command = window->Command(QString::fromLatin1(c.command));
        // Stops the test here, because the next line calls the maker.
        ASSERT_TRUE(command != nullptr && command->make);
        const std::unique_ptr<TTravikForm> dialog = command->make();
        EXPECT_TRUE(c.isDialog(dialog.get()));
        // The unique_ptr deletes the dialog, so a parent that also deleted it would free it twice.
        EXPECT_EQ(dialog->parent(), nullptr) << "made without owner";
    }
}

TEST_F(MainWindow, TheDrawingWindowsGetTheirSelectionListPreviewAndFileWriters)
{
    // These hooks are global and an earlier test may have filled them. Emptied first, they prove
    // that the two install calls below set them.
    zapra::sheets::RunDrawingSelection = nullptr;
    zapra::sheets::RunSheetPreview = nullptr;
    zapra::sheets::WriteSupportModelFile = nullptr;
    zapra::sheets::WritePlantMacroFile = nullptr;
    InstallExportModules(*window);
    InstallReviewModules(*window);
    EXPECT_TRUE(zapra::sheets::RunDrawingSelection) << "Modify from the main window asks for a drawing";
    EXPECT_TRUE(zapra::sheets::RunSheetPreview) << "Preview is enabled in both drawing windows";
    EXPECT_TRUE(zapra::sheets::WriteSupportModelFile);
    ASSERT_TRUE(zapra::sheets::WritePlantMacroFile);

    // No support is loaded, so its hanger mark is empty: the ZOF writer
    // refuses it, and the window's command tells that in a box instead of
    // letting the failure escape; no file is written.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("support.ZOF"));
    // Drops earlier boxes, so the count of one below belongs to the write alone.
    messages.Clear();
    EXPECT_NO_THROW(zapra::sheets::WritePlantMacroFile(file, false, true));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(messages.Requests().size(), 1u);
}

TEST_F(MainWindow, ThePrintButtonsOpenThePrintsOfDrawingsAndOfPartsLists)
{
    InstallReviewModules(*window);
    window->FirstActivation();
    EXPECT_TRUE(Enabled("RUNMIV3"));
    EXPECT_TRUE(Enabled("RUNMIV7"));
    TFMIVM::TCommand *command = window->Command(QStringLiteral("RUNMIV3"));
    ASSERT_TRUE(command != nullptr && command->make);
    // The maker only builds the window. It is never run, so the checks see its state as first
    // made.
    const std::unique_ptr<TTravikForm> prints = command->make();
    auto *form = dynamic_cast<TFMIV3 *>(prints.get());
    ASSERT_NE(form, nullptr);
    // Made with its lists: the project's drawings on the left, the print
    // list empty and Print disabled.
    EXPECT_EQ(form->StringGrid1->ColCount(), 7);
    EXPECT_TRUE(form->StringGrid2->IsEmpty());
    EXPECT_FALSE(form->Drucken->isEnabled());
    EXPECT_TRUE(messages.Requests().empty()) << LastMessage().toStdString();
}

TEST_F(MainWindow, TheDrawingWindowsZofCommandWritesTheLoadedSupportAndShowsItsWarnings)
{
    InstallExportModules(*window);
    // A rod hanger loaded by hand, its weld value no number.
    KFields = TKFields{};
    KFields.K_NR = 100;
    KFields.K_LFD_NR = 1;
    KFields.K_S_Y_KZ = true;
    // Fills the whole fixed-length mark: positions 0 to 2 get 'H', '-' and '1', all further ones a
    // blank. The test on i also keeps the index inside the literal.
    for (std::size_t i = 0; i < KFields.K_POS_NR.size(); ++i)
        KFields.K_POS_NR[i] = i < 3 ? char16_t("H-1"[i]) : u' ';
    KFields.K_RSL_NRN = 43120100;
    KFields.K_BTL_8[1] = 61113000;
    KFields.K_BTL_8[2] = 66010400;
    KFields.K_BTL_8[3] = 43120100;
    // Traced through: "(a)" can't be read as a number, so the file gets ":USTWELDVALUE 0" and the
    // single warning quotes "(a)".
    KFields.K_NAHT = QStringLiteral("(a)");
    CurrentSupportKeyText = QStringLiteral("100000001"); // no parts list stored
    // Copies exactly eight letters and leaves out the literal's closing zero.
    for (int i = 0; i < 8; ++i)
        T_ABHG_Rec.A_NAME[static_cast<std::size_t>(i)] = char16_t("SXHRSLXS"[i]);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("H-1.ZOF"));
    messages.Clear();
    zapra::sheets::WritePlantMacroFile(file, true, true);
    QFile written(file);
    // Opened without text mode, so the line ends reach the comparison as the bytes \r\n that were
    // written.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << LastMessage().toStdString();
    const QByteArray bytes = written.readAll();
    // Part number 43120100 appears in the file by its first six digits, 431201.
    EXPECT_TRUE(bytes.contains("  NEW PCLA\r\n    SPRE SPCO /TRAVIK3.0/431201\r\n"));
    EXPECT_TRUE(bytes.contains("  :USTWELDVALUE 0\r\n"));
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().front().type, mtWarning);
    EXPECT_TRUE(messages.Requests().front().text.contains(QStringLiteral("\"(a)\"")));
}

TEST_F(MainWindow, WithoutTheProjectRowOnlyTheProjectCommandWorks)
{
    // No project row has this number in the test database. It is set before the activation, which
    // looks the project up.
    ZapraConfig().CurrentProject().SetProjectId(99);
    window->FirstActivation();
    EXPECT_EQ(LastMessage(), QStringLiteral("Please select the working project in module \"Project\" first!"));
    EXPECT_FALSE(Enabled("RUNMIVO"));
    // Stays enabled, as it is the way to choose a project and so to leave this state.
    EXPECT_TRUE(Enabled("PROJEKT"));
}

TEST_F(MainWindow, AMissingGraphicFileIsNamedOnce)
{
    // The other graphic file stays in place, so exactly one message is due and it must name this
    // one.
    QFile::remove(QDir(graphics.path()).filePath(QStringLiteral("graphic.idx")));
    window->EnableMainFunctions(true);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(LastMessage(), QStringLiteral("Graphic data file \"graphic.idx\" not found"));
    EXPECT_FALSE(Enabled("RUNMIVO"));
    EXPECT_TRUE(Enabled("PROJEKT"));
}

TEST_F(MainWindow, ModulesGetAndGiveBackThePlacement)
{
    window->show();
    window->SetSizeAndState(10, 20, 760, 560, Qt::WindowNoState);
    messages.Clear();
    // The width runs 760 to the module, which notes it and moves to 700, and 700 back to the main
    // window.
    window->OpenModule(new FakeModule(false));
    EXPECT_EQ(FakeModule::received.Width, 760);
    EXPECT_EQ(window->SizeAndState().Width, 700) << "the module's size comes back";
    EXPECT_FALSE(window->isHidden());

    // A new width of 740 keeps the first round's values from satisfying the checks: the module
    // must receive 740, and the window must change to 700 once more.
    window->SetSizeAndState(10, 20, 740, 550, Qt::WindowNoState);
    EXPECT_THROW(window->OpenModule(new FakeModule(true)), std::runtime_error);
    EXPECT_EQ(FakeModule::received.Width, 740);
    EXPECT_EQ(window->SizeAndState().Width, 700) << "also when the module throws";
    EXPECT_FALSE(window->isHidden());

    // A module grown beyond the screen hands on no more than the screen.
    const QRect screen = AvailableScreenArea(window.get());
    // Starts 50 right of and 30 below the screen's corner and is 200 wider and 300 taller than the
    // screen, so it sticks out by 250 on the right and 330 at the bottom.
    FakeModule::gives = {screen.left() + 50, screen.top() + 30, screen.width() + 200, screen.height() + 300,
                         Qt::WindowNoState};
    window->OpenModule(new FakeModule(false));
    const QRect placed(window->SizeAndState().Left, window->SizeAndState().Top, window->SizeAndState().Width,
                       window->SizeAndState().Height);
    // The whole rectangle must lie inside the available area, so limiting the size without also
    // moving the window could fail.
    EXPECT_TRUE(screen.contains(placed)) << placed.width() << "x" << placed.height() << "+" << placed.left() << "+"
                                         << placed.top();
    // The placement is static and would otherwise carry over into later tests.
    FakeModule::gives = FakeModule::Moved;
}

TEST_F(MainWindow, CatalogOpensTheCatalogueWindowWithItsListOutputs)
{
    window->show();
    window->FirstActivation();
    TFMIVM::TCommand *command = window->Command(QStringLiteral("RUNMIV8"));
    ASSERT_NE(command, nullptr);
    bool seen = false;
    // Queued before the command starts, because the command returns only when the catalogue window
    // has closed. The zero timer fires inside that window's own event loop, while the locals taken
    // by reference are still alive.
    QTimer::singleShot(0, [&] {
        // Taken at one moment: the catalogue is visible while the main window is hidden.
        seen = FMIV8 != nullptr && FMIV8->isVisible() && window->isHidden();
        if (FMIV8 != nullptr) {
            EXPECT_EQ(FMIV8->pcCatalogPart->count(), 2);
            EXPECT_TRUE(FMIV8->DRUCK->isVisible());
            EXPECT_TRUE(FMIV8->STARTEXCEL->isVisible());
            // Ends the catalogue's event loop. Without it the command below would not return.
            FMIV8->close();
        }
    });
    // A command may sit on a button or only on a menu action.
    if (command->button)
        command->button->click();
    else
        command->action->trigger();
    EXPECT_TRUE(seen);
    // The global pointer is cleared on closing, so other code can take it as the sign of an open
    // catalogue.
    EXPECT_EQ(FMIV8, nullptr);
    EXPECT_FALSE(window->isHidden());
}

TEST_F(MainWindow, StopFileWatch)
{
    window->show();
    window->CheckStopFile();
    EXPECT_EQ(window->StopFileDetections(), 0);
    QFile stop(TFMIVM::StopFile());
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
    stop.close();
    // The first detection only queues the warning. The box appears once processEvents below
    // handles the queue.
    window->CheckStopFile();
    EXPECT_TRUE(messages.Requests().empty()) << "the warning opens after the watch's call has returned";
    QCoreApplication::processEvents();
    EXPECT_EQ(LastMessage(), QStringLiteral("Please leave the program or it will be terminated within 2 minutes automatically"));
    window->CheckStopFile();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.Requests().size(), 1u) << "warned once";
    QFile::remove(TFMIVM::StopFile());
    window->CheckStopFile();
    EXPECT_EQ(window->StopFileDetections(), 0) << "reset when gone";
    // Creates the file again after the count went back to 0.
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
    stop.close();
    // Set before the window closes, because closing stores the placement. The unusual width 910 is
    // then easy to recognise in the table.
    window->SetSizeAndState(30, 40, 910, 610, Qt::WindowNoState);
    // The two detections before the reset no longer count, so these five calls bring the count to
    // 5 and the window stays open.
    for (int i = 1; i < 6; ++i)
        window->CheckStopFile();
    EXPECT_TRUE(window->isVisible());
    // The sixth detection closes the window as the close command does.
    window->CheckStopFile();
    EXPECT_FALSE(window->isVisible());
    // Reads the value through isql rather than the program's own connection, so it must really
    // have been committed. VALUE is quoted because it is a reserved word.
    EXPECT_EQ(zapra::test::isql(databaseFile(DatabaseKind::Global),
                                QStringLiteral("SET HEADING OFF;\nSELECT \"VALUE\" FROM USERSETTINGS WHERE NAME = 'Width';\n"))
                  .out.trimmed(),
              QStringLiteral("910"))
        << "settings stored";
    // Lets anything still queued run while the window exists.
    QCoreApplication::processEvents();
}

TEST_F(MainWindow, StylesAndClosing)
{
    ASSERT_NE(window->StylesMenu, nullptr);
    QAction *item = window->StylesMenu->actions().at(1);
    // In Qt an ampersand in a caption marks the shortcut letter. It is added here to show that it
    // does not get into the stored style name.
    item->setText(QStringLiteral("&") + item->text());
    window->StyleMenuItemClick(item);
    EXPECT_EQ(ZapraConfig().Settings().GetGuiStyle(), StyleNameOfCaption(item->text()));
    EXPECT_FALSE(ZapraConfig().Settings().GetGuiStyle().contains(u'&'));

    // A print language without its module is written back as "EN".
    connection(DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_PRINT_LANG = 'XX'"));
    // The row was changed behind the dataset's back, so it has to be read again before the
    // language is loaded.
    DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
    window->LoadPrintLanguage();
    EXPECT_EQ(PrintLanguage, QStringLiteral("EN"));
    EXPECT_EQ(connection(DatabaseKind::Global).scalar(QStringLiteral("SELECT F_PRINT_LANG FROM FIRDAT")).toString().trimmed(),
              QStringLiteral("EN"));

    window->SetSizeAndState(33, 44, 950, 650, Qt::WindowNoState);
    ShowSelectionFlag = true;
    window->close();
    // Reads one stored user setting by its name, trimmed of the blanks isql pads it with.
    const auto stored = [&](const char *name) {
        const auto result = zapra::test::isql(
            databaseFile(DatabaseKind::Global),
            QStringLiteral("SET HEADING OFF;\nSELECT \"VALUE\" FROM USERSETTINGS WHERE NAME = '%1';\n").arg(QLatin1String(name)));
        return result.out.trimmed();
    };
    EXPECT_EQ(stored("Width"), QStringLiteral("950"));
    EXPECT_EQ(stored("SHOW_SELECTION"), QStringLiteral("True"));
    EXPECT_EQ(stored("GuiStyle"), StyleNameOfCaption(item->text()));
    // The flag is global, so it is put back for the tests that follow.
    ShowSelectionFlag = false;
}

TEST_F(MainWindow, CommandLine)
{
    QTemporaryDir files;
    // Creates an empty file and returns its path. Only its name and its existence matter to these
    // checks.
    const auto make = [&](const char *name) {
        const QString path = files.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    };
    const QString zcd = make("plant.ZCD");
    const QString zbf = make("backup.zbf100");
    const QString zif = make("support.zif");
    const QString ini = make("job.ini");
    CmdLineImportFile.clear();
    window->ProcessInputParams({zcd});
    EXPECT_EQ(CmdLineImportFile, zcd) << "any case of the extension";
    window->ProcessInputParams({zbf});
    EXPECT_EQ(CmdLineBackupFile, zbf);
    window->ProcessInputParams({zif});
    EXPECT_EQ(window->InputDataFile, zif);
    // The keyword is accepted in capitals here and in small letters in the cases below.
    window->ProcessInputParams({QStringLiteral("TEST"), ini});
    EXPECT_TRUE(messages.Requests().empty()) << "an existing .ini opens the import";

    const struct
    {
        QStringList args;
        int exitCode;
        const char *message;
    } ends[] = {
        {{QStringLiteral("test"), files.filePath(QStringLiteral("x.txt"))}, 888,
         "The 2. transfer parameter should continue the path of Ini file - Aborted"},
        {{QStringLiteral("test"), files.filePath(QStringLiteral("missing.ini"))}, 777, "Ini file doen't exists - Aborted"},
    };
    for (const auto &c : ends) {
        // Ending the program arrives here as an exception with the exit code. A call that simply
        // returns is therefore a failure.
        try {
            window->ProcessInputParams(c.args);
            ADD_FAILURE() << c.exitCode;
        } catch (const TProgramTerminated &e) {
            EXPECT_EQ(e.exitCode, c.exitCode);
        }
        EXPECT_EQ(LastMessage(), QString::fromLatin1(c.message));
    }
}

TEST_F(MainWindow, HelpOpensOnlyWhatItShould)
{
    QList<QUrl> opened;
    TUrlRecorder handler;
    handler.list = &opened;
    // All four schemes are caught, so nothing reaches the real desktop and an address that should
    // have been refused would still be counted.
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &handler, "open");

    window->OpenWebPage(QStringLiteral("https://example.org/zapra"));
    ASSERT_EQ(opened.size(), 1);
    for (const char *refused : {"", "file:///etc/passwd", "javascript:alert(1)", "example.org"}) {
        // Cleared for each address, so the message checked belongs to that call.
        messages.Clear();
        window->OpenWebPage(QString::fromLatin1(refused));
        EXPECT_EQ(LastMessage(), QStringLiteral("TRAVIK Web page URL not initialized")) << refused;
    }
    EXPECT_EQ(opened.size(), 1);

    // The program folder holds no PDF yet, so the catalogue can't be found.
    window->OpenPdfCatalog();
    EXPECT_EQ(LastMessage(), QStringLiteral("Can not find Catalog"));
    QFile english(QDir(graphics.path()).filePath(QStringLiteral("ZapraV10_Manual.pdf")));
    ASSERT_TRUE(english.open(QIODevice::WriteOnly));
    english.close();
    // Both manuals exist before the call, so the English one is picked by choice and not for want
    // of another.
    QFile german(QDir(graphics.path()).filePath(QStringLiteral("ZapraV10_Handbuch.pdf")));
    ASSERT_TRUE(german.open(QIODevice::WriteOnly));
    german.close();
    window->OpenManual();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.last().toLocalFile().endsWith(QStringLiteral("ZapraV10_Manual.pdf")));

    // Handlers hold for the whole process, while this one is local to the test.
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

#include "tst_MainWindow.moc"

namespace {

// Succeeds in its first step and fails in its second, to check the clean-up after a failure. The
// flag is static because the main window's designer run owns the object.
class TwoStepDesigner : public IDesignerSteps
{
public:
    void Prepare() override {}
    int RunInput(TFormSizeAndStateRec &placement) override
    {
        // Written into the caller's placement. Since the second step throws without touching it,
        // 640 is the width the main window must take over.
        placement.Width = 640;
        return 1245;
    }
    int RunDrawing(TFormSizeAndStateRec &, bool &) override { throw std::runtime_error("drawing failed"); }
    void Free() override { freed = true; }
    inline static bool freed = false;
};

} // namespace

TEST_F(MainWindow, TheDesignerNeedsItsWindowsAndGivesTheMainWindowBack)
{
    window->FirstActivation();
    EXPECT_FALSE(Enabled("RUNMIV1")) << "without the input and drawing windows";
    window->DesignerSteps = [] { return std::unique_ptr<IDesignerSteps>(std::make_unique<TwoStepDesigner>()); };
    // The commands were enabled before the steps were set, so their state has to be worked out
    // again.
    window->EnableMainFunctions(true);
    EXPECT_TRUE(Enabled("RUNMIV1"));
    window->show();
    EXPECT_THROW(window->RunDesigner(), std::runtime_error);
    // Freed although the drawing step threw.
    EXPECT_TRUE(TwoStepDesigner::freed);
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->SizeAndState().Width, 640) << "in the last window's place";
    EXPECT_TRUE(StressFlagStaticOrCold);
}

namespace {

/// A module that closes with a given result and notes the review flag.
class ResultModule : public TTravikForm
{
public:
    explicit ResultModule(int result, QStringList &log, const QString &name)
        : fResult(result), fLog(log), fName(name)
    {
    }
    int exec() override
    {
        // Notes the flag at the moment the module runs, as it may be changed again afterwards.
        fLog << fName + (OpenedFromReview ? QStringLiteral(" from review") : QString());
        return fResult;
    }

private:
    int fResult;
    QStringList &fLog;
    QString fName;
};

} // namespace

TEST_F(MainWindow, AReviewClosedWithOkGoesOnIntoModify)
{
    for (const int reviewResult : {1, 2}) {
        QStringList log;
        // Both makers are set again in each round, because they hold that round's own log by
        // reference and the log ends with the round.
        window->SetModule(QStringLiteral("VIEW"), [&log, reviewResult] {
            return std::unique_ptr<TTravikForm>(new ResultModule(reviewResult, log, QStringLiteral("review")));
        });
        window->SetModule(QStringLiteral("RUNMIV2"), [&log] {
            return std::unique_ptr<TTravikForm>(new ResultModule(0, log, QStringLiteral("modify")));
        });
        window->FirstActivation();
        window->show();
        ASSERT_TRUE(Enabled("VIEW"));
        // Started as false, so that finding them true afterwards shows the passage into Modify set
        // them.
        StressFlagStaticOrCold = false;
        DrawingWindowNormalMode = false;
        OpenedFromReview = false;
        window->RunCommand(QStringLiteral("VIEW"));
        EXPECT_EQ(window->LastModuleResult(QStringLiteral("VIEW")), reviewResult);
        if (reviewResult == 1) {
            // Result 1 leads to two entries, and the flag is up only for the second. Result 2
            // leaves just "review".
            EXPECT_EQ(log, QStringList({"review", "modify from review"}));
            EXPECT_TRUE(StressFlagStaticOrCold);
            EXPECT_TRUE(DrawingWindowNormalMode);
        } else {
            EXPECT_EQ(log, QStringList({"review"})) << "cancelled: no Modify";
        }
        EXPECT_FALSE(window->isHidden());
    }
}

TEST_F(MainWindow, EveryHelpRequestOpensTheCatalogue)
{
    window->show();
    messages.Clear();
    // F1 in any window of the program; the catalogue is not beside the
    // program here, so its message shows that the catalogue was asked for.
    QWidget other;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // Sent to a plain widget with no tie to the main window, so the key must be handled for the
    // whole application.
    QApplication::sendEvent(&other, &f1);
    EXPECT_EQ(LastMessage(), QStringLiteral("Can not find Catalog"));
    EXPECT_TRUE(f1.isAccepted());
    messages.Clear();
    // If no item had this caption, nothing would be triggered, and the cleared message list would
    // make the check below fail.
    for (QAction *item : window->HelpMenu->actions())
        if (item->text() == QLatin1String("Search by index"))
            item->trigger();
    EXPECT_EQ(LastMessage(), QStringLiteral("Can not find Catalog"));
    messages.Clear();
    // F1 counts only without a modifier key.
    QKeyEvent shiftF1(QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier);
    QApplication::sendEvent(&other, &shiftF1);
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(MainWindow, TheBillOfMaterialCommandOpensTheExtraItemsWindow)
{
    // The main window the program starts with.
    std::unique_ptr<QWidget> made = StandardStartUpSteps().CreateMainWindow();
    // Passes ownership to the fixture and deletes the window made in SetUp. The new window has no
    // program folder from there, so it is set again on the next line.
    window.reset(static_cast<TFMIVM *>(made.release()));
    window->ProgramFolder = graphics.path();
    window->FirstActivation();
    window->show();
    const QString name = QStringLiteral("Add or revise items on bill of material");
    ASSERT_TRUE(Enabled("Add or revise items on bill of material"));
    // The window asks for a drawing at once; the empty list is left with
    // Escape, then the window.
    QStringList seen;
    // RunCommand blocks while two modal windows open one after the other, so a repeating timer
    // acts from inside their event loops. It belongs to the window and ends with it.
    auto *poll = new QTimer(window.get());
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, window.get(), [poll, &seen] {
        auto *form = qobject_cast<TFMIV9 *>(QApplication::activeModalWidget());
        auto *list = qobject_cast<TFSELECT *>(QApplication::activeModalWidget());
        // The length of the list is the state: 0 waits for the selection, 1 for the window behind
        // it. This way Escape is sent only once, even if the list is still closing at the next
        // tick.
        if (list != nullptr && seen.isEmpty()) {
            seen << QStringLiteral("selection");
            QTest::keyClick(list, Qt::Key_Escape);
        } else if (form != nullptr && seen.size() == 1) {
            seen << (form->STORE->isEnabled() ? QStringLiteral("entry open") : QStringLiteral("entry closed"));
            // Stopped before the key is sent, so no further tick acts on the closing window.
            poll->stop();
            QTest::keyClick(form, Qt::Key_Escape);
        }
    });
    poll->start();
    window->RunCommand(name);
    // The order is part of the check. With no drawing chosen, STORE stays disabled, which gives
    // "entry closed".
    EXPECT_EQ(seen, (QStringList{"selection", "entry closed"}));
    EXPECT_FALSE(window->isHidden());
}
