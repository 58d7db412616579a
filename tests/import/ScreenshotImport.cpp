// Renders the import form for a person to look at, one PNG each, into
// FOLDER (build/screenshots/import with make screenshot-import), with
// FOLDER/titles.txt listing "file<TAB>title":
//   form_alias.png       an ALIAS file loaded, its 18 columns bound
//   form_pick_list.png   the same with the pick list open under a title
//   import_log.png       the log of names the assignment could not bind
//   form_range.png       the range narrowed to rows 2 to 3 of ten, row 3 excluded
//   export_si.png, export_unc.png  "Support data to ASCII" over two demo supports
//   progress.png         the progress window of a generation of twelve demo rows, after row 5
//   protocol.png         the import protocol viewer over what that run wrote
//   import_screenshot FOLDER SOURCE_DIR
#include "ImportDemoRows.h"
#include "common/TextFiles.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DataModules.h"
#include "data/uFirstRunSetup.h"
#include "import/ImportObject.h"
#include "import/ImportOpt.h"
#include "import/gui/MIV20.h"
#include "import/gui/MIV30.h"
#include "import/gui/MIV20I.h"
#include "common/gui/FPROGRESS.h"
#include <QLabel>
#include "DemoDrawings.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "forms/LMULSELCT.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/DbError.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

/// Answers every information dialog with OK, first row as names as set.
class Answering : public IImportDialogs
{
public:
    // The parameter works both ways: the import passes in what it found, and the value of firstRow
    // written here goes back to it. Returning true counts as pressing OK, so an import started by
    // a button click runs through without waiting for a person.
    bool ShowInformation(TImportInformation &information) override
    {
        information.firstRow = firstRow;
        return true;
    }
    // Keeps its value from one scene to the next, so a scene sets it before its import: true where
    // the first line of the file holds column names.
    bool firstRow = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Exit code 2 means wrong usage, 1 that a scene, a file or the database set-up failed, 0 that
    // the run reached its end.
    if (argc < 3) {
        std::fprintf(stderr, "usage: import_screenshot FOLDER SOURCE_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates missing parent folders too. Its result is not looked at here; a folder that could
    // not be made shows when titles.txt fails to open.
    QDir().mkpath(out.path());
    const QString fixtures = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/tests/fixtures/import/");
    QFile titles(out.filePath(QStringLiteral("titles.txt")));
    if (!titles.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream titleLines(&titles);
    // Writes one picture and notes its title after the picture has been saved, so a picture that
    // failed gets no line in titles.txt. The caller decides what a false result means for the run.
    const auto save = [&](const QPixmap &picture, const QString &file, const QString &title) {
        if (!picture.save(out.filePath(file))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(file)));
            return false;
        }
        titleLines << file << '\t' << title << '\n';
        std::printf("%s\n", qPrintable(out.filePath(file)));
        return true;
    };

    using namespace zapra;
    db::useFirebirdRoot(db::firebirdRootBesideProgram());
    TScriptedMessagePresenter presenter;
    // Messages go to a scripted presenter and information dialogs to Answering, because nobody
    // sits at this run to press a button.
    SetMessagePresenter(&presenter);
    Answering dialogs;
    SetImportDialogs(&dialogs);
    // Holds the databases, the connection file and the demo text file of this run; Qt deletes the
    // folder when the object goes out of scope, so nothing is carried over to the next run.
    QTemporaryDir dataDir;
    try {
        data::FirstRunOptions options;
        options.dataDir = dataDir.path();
        options.connectionDefsFile = dataDir.filePath(QStringLiteral("connectiondefs.ini"));
        options.catalogueDir = QCoreApplication::applicationDirPath() + QStringLiteral("/catalogue");
        options.loginName = QStringLiteral("demo");
        options.updatesDir = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/assets/DBupdates");
        // Has to come before the load below: the folder is new, so the connection file that load
        // reads does not exist until the set-up has run.
        data::ensureDatabases(options);
        db::ConnectionDefs defs;
        QString error;
        if (!defs.load(options.connectionDefsFile, &error))
            throw db::DbError(error);
        CreateDataModules(defs, options.loginName);
        ResetImportOptions();

        // Opens a form and imports one fixture file through the same button handler a user would
        // trigger. The callbacks are set before the click, since the click is what calls them. The
        // path is captured by value because the form, with the callback in it, is returned and
        // outlives this function's locals.
        const auto loaded = [&](const QString &file, bool firstRow) {
            auto form = std::make_unique<TFMIV20>();
            form->resize(1100, 560);
            form->show();
            form->OptionsChecked = true;
            // An empty function stands in for showing the log, so names that could not be bound do
            // not hold up the scene.
            form->ExecuteLog = [](TFMIV20Log &) {};
            dialogs.firstRow = firstRow;
            const QString path = fixtures + file;
            form->ImportData->OpenDialogImportFile = [path](QString &name, int &index) {
                name = path;
                index = 1;
                return true;
            };
            form->ImportDataBtnClick();
            form->FormActivate();
            return form;
        };

        {
            auto form = loaded(QStringLiteral("alias_ok.alx"), false);
            if (!save(form->grab(), QStringLiteral("form_alias.png"), form->windowTitle()))
                return 1;
            // The pick list under the title of the 4th data column, drawn over
            // the form where it opens.
            TFormListbox &list = *form->FormListbox();
            // Row 0 of the grid is the title row. Both the rectangle and the text added to the
            // list are taken from this column, so changing the number moves the two together.
            const int col = 5;
            const QRect title = form->ImportDataGrid->CellRect(col, 0);
            // CellRect is relative to the grid, the picture to the form, hence the mapping.
            // QRect::bottom() is the last row inside the rectangle: a title with top 0 and height
            // 20 has bottom 19, and the added 1 puts the list at 20, directly beneath it.
            const QPoint at = form->ImportDataGrid->mapTo(form.get(), QPoint(title.left(), title.bottom() + 1));
            list.AddItem(form->ImportDataGrid->Cells(col, 0));
            // Rows of a QListWidget count from 0, so this marks the fourth entry.
            list.ListBox1->setCurrentRow(3);
            list.show();
            QPixmap picture = form->grab();
            QPainter painter(&picture);
            painter.drawPixmap(at, list.grab());
            // The painter must let go of the pixmap before it is saved.
            painter.end();
            list.hide();
            if (!save(picture, QStringLiteral("form_pick_list.png"), form->windowTitle() + QStringLiteral(" (pick list)")))
                return 1;
            form->close();
        }
        {
            auto form = std::make_unique<TFMIV20>();
            form->OptionsChecked = true;
            QString text;
            // Runs inside ImportDataBtnClick, with the log lent by reference, so both the picture
            // and the text are taken here. The text is kept outside to tell afterwards whether the
            // log came up at all.
            form->ExecuteLog = [&](TFMIV20Log &log) {
                log.resize(700, 320);
                log.show();
                save(log.grab(), QStringLiteral("import_log.png"), log.windowTitle());
                text = log.LogText();
            };
            dialogs.firstRow = true;
            form->ImportData->OpenDialogImportFile = [&](QString &name, int &index) {
                name = fixtures + QStringLiteral("form_names.txt");
                index = 1;
                return true;
            };
            form->ImportDataBtnClick();
            if (text.isEmpty()) {
                std::fprintf(stderr, "the import log was not shown\n");
                return 1;
            }
            form->close();
        }
        {
            // Column first, then row: column 1 of row 3 is the tick that takes a row into the
            // import, and "false" leaves row 3 out.
            auto form = loaded(QStringLiteral("form_ten_rows.txt"), false);
            form->ImportDataGrid->SetCells(1, 3, QStringLiteral("false"));
            // No event loop runs here, so a timer started by a spin box would not fire before the
            // grab. The timer handlers are therefore called by hand, one after each change.
            form->FirstImportRow->setValue(2);
            form->Timer1Timer();
            form->LastImportRow->setValue(3);
            form->Timer2Timer();
            if (!save(form->grab(), QStringLiteral("form_range.png"), form->windowTitle() + QStringLiteral(" (rows 2 to 3)")))
                return 1;
            form->close();
        }
        {
            zapra::demo::AddDemoDrawings(DM_ZAPRA_PRJDB->ZAPRA_PRJDB,
                                         {{1, 100, 1, QStringLiteral("H-1"), QStringLiteral("CD 1"), QStringLiteral("C1")},
                                          {1, 100, 2, QStringLiteral("H-2"), QString(), QString()}});
            // Without a WHERE clause both supports get the same values. The two temperatures
            // belong together: 350 * 9 / 5 + 32 = 662.
            DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
                QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 123, K_HM_D_1 = 1234.5, K_HM_Q_1 = 1257.3, K_LAST = 12.5, "
                               "K_TEM = 350, K_TEM_I = 662, K_RDM = 114.3, K_AN_GEB = 75, K_ABHG_ANZ = 1"));
            TFMIV30 exportForm;
            // Takes the place of the selection dialog that SelectBClick would open, and hands over
            // the keys of the two supports through the shared MultiSelectionKeys.
            exportForm.ExecuteSelection = [](TFMIV30 &) {
                *MultiSelectionKeys = QStringList{QStringLiteral("100000001"), QStringLiteral("100000002")};
            };
            exportForm.resize(1100, 300);
            exportForm.show();
            exportForm.SelectBClick();
            if (!save(exportForm.grab(), QStringLiteral("export_si.png"), exportForm.windowTitle() + QStringLiteral(" (SI)")))
                return 1;
            exportForm.UNCButton->setChecked(true);
            exportForm.GridAufbauen();
            if (!save(exportForm.grab(), QStringLiteral("export_unc.png"), exportForm.windowTitle() + QStringLiteral(" (UNC)")))
                return 1;
        }
        {
            // A run over twelve demo rows: the progress window as the run
            // shows it after row 5, then the protocol the run wrote.
            DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("DELETE FROM KONSTR10"));
            const QString file = dataDir.filePath(QStringLiteral("plant.txt"));
            // Eight designs fill twelve rows, so D-9 to D-12 repeat the first four, and D-8 is the
            // row without a load. The column names come first, which is why firstRow is set to
            // true below.
            SaveTextFileLines(file, zapra::test::ImportDemoLines(12), TTextEncoding::Windows1252);
            auto form = std::make_unique<TFMIV20>();
            form->resize(1100, 560);
            form->show();
            form->OptionsChecked = true;
            // The protocol is opened separately further down, where it can be sized and grabbed.
            form->ShowProtocolAfterRun = false;
            dialogs.firstRow = true;
            form->ImportData->OpenDialogImportFile = [&](QString &name, int &index) {
                name = file;
                index = 1;
                return true;
            };
            form->ImportDataBtnClick();
            bool grabbed = false;
            // Called as the run goes along, the one moment the progress window exists to be
            // grabbed. If the window is not found at row 5, or its picture cannot be saved,
            // grabbed stays false and the program ends with 1.
            form->AfterGenerationRow = [&](int row) {
                auto *progress = form->findChild<TFPROGRESS *>();
                if (row == 5 && progress)
                    grabbed = save(progress->grab(), QStringLiteral("progress.png"), progress->windowTitle());
            };
            form->RunGeneration();
            if (!grabbed)
                return 1;
            // Gets no argument and shows what the run has written, so it must be created after
            // RunGeneration.
            TFMIV20I viewer;
            viewer.resize(1000, 420);
            viewer.show();
            if (!save(viewer.grab(), QStringLiteral("protocol.png"), viewer.windowTitle()))
                return 1;
        }
        // Each scene keeps its forms in its own block, so they are destroyed before the data
        // modules are freed.
        FreeDataModules();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
