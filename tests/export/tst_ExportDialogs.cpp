// The export dialogs over a project of stored supports, with recording
// writers in place of the real ones and scripted message boxes: naming,
// skipping, the overwrite questions, the macro list file, errors, a second
// start during a run, the filter, the folder panel and the stored settings.

#include "ExportFixture.h"
#include "ZofWellFormed.h"

#include "common/DeferredDiskSync.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/uFirstRunSetup.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "export/DXF_DLL.h"
#include "export/DxfDrawing.h"
#include "export/ExportWriters.h"
#include "export/gui/DirectoryListBox.h"
#include "export/gui/RadioGroup.h"
#include "export/gui/MIVS3.h"
#include "export/gui/MIVS3PML.h"
#include "export/zof/ZofMacroFile.h"
#include "export/gui/MIVSITM.h"
#include "export/gui/MIVSZ3D.h"
#include "export/gui/ZAPRBAS10.h"
#include "common/gui/FPROGRESS.h"
#include "support/UserHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <memory>

using namespace zapra::test;

namespace {

// Row 0 holds the headings, so the cells are read from row 1. An empty grid is asked for first,
// because rows it may still have are no drawings.
QStringList Column(const TTravikGrid *grid, int col)
{
    QStringList cells;
    if (grid->IsEmpty())
        return cells;
    for (int row = 1; row < grid->RowCount(); ++row)
        cells << grid->Cells(col, row);
    return cells;
}

// The tests replace the writers by lambdas that note their file names in the member written, queue
// the answers to the message boxes, and then click START. The click returns when the run is over,
// so answers must be queued before it and results can be checked right after it.
class ExportDialogs : public ExportFixture
{
protected:
    // Points the dialog at the test's output folder, except for one without a folder list. Tests
    // of the stored or default folder call CreateForm themselves, since this would replace the
    // folder they want to see.
    template <class T>
    std::unique_ptr<T> Open()
    {
        std::unique_ptr<T> form(T_TemplateFormSelGrids::CreateForm<T>());
        EXPECT_TRUE(form->DirectoryListBox1 == nullptr || form->DirectoryListBox1->SetDirectory(OutFolder()));
        return form;
    }

    static void ChooseAll(TBatchExportForm &form) { form.NachRechts->click(); }

    // Makes a file that the dialog will find as already existing. A failed assertion leaves this
    // helper only; the calling test goes on, marked as failed.
    void Touch(const QString &name)
    {
        QFile file(OutFolder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }

    // The texts of the boxes in the order they were shown, so one comparison checks wording,
    // number and order together.
    QStringList Texts() const
    {
        QStringList texts;
        for (const TMessageRequest &request : messages.Requests())
            texts << request.text;
        return texts;
    }

    QStringList written;
};

} // namespace

TEST_F(ExportDialogs, Z3dNamesByMarkAndAsksBeforeReadingASupportItThenSkips)
{
    AddSupports({{100, 1, QStringLiteral("H-1")},
                 {100, 2, QString()},
                 {100, 3, QStringLiteral("A/B:C")},
                 {100, 4, QStringLiteral("FMT"), 101, 1}});
    // The one name that exists belongs to the fourth support, so the single question of this run
    // concerns it.
    Touch(QStringLiteral("FMT.Z3D"));
    TExportWriters writers;
    writers.WriteSupportModelFile = [this](const QString &name, bool pelForge, bool ansi) {
        EXPECT_TRUE(ansi);
        EXPECT_TRUE(pelForge);
        written << name;
    };
    TScopedExportWriters scoped(writers);
    auto form = Open<TFMIVSZ3D>();
    // Index 1 names the files by mark, index 0 by the support's key.
    form->DateiNameIdx->setCurrentIndex(1);
    form->forPelForge->setChecked(true);
    // START stays disabled until a drawing is chosen.
    EXPECT_FALSE(form->START->isEnabled());
    ChooseAll(*form);
    EXPECT_TRUE(form->START->isEnabled());
    messages.Answer(mrYes);
    form->START->click();

    // A support without a mark falls back to its key, 100 * 1000000 + 2 = 100000002, and the
    // characters '/' and ':' of a mark become '_'. FMT is missing although its question was
    // answered with Yes.
    EXPECT_EQ(written, (QStringList{OutFolder() + "H-1.Z3D", OutFolder() + "100000002.Z3D", OutFolder() + "A_B_C.Z3D"}));
    EXPECT_EQ(Texts(), (QStringList{"File FMT.Z3D already exist! Overwrite?", "Data transfer completed"}));
    // KFields still holds the support read last, which shows that the fourth one was loaded before
    // it was passed over.
    EXPECT_EQ(KFields.K_FMT_NR, 1) << "the fourth support was read, then skipped";
    EXPECT_TRUE(form->StringGrid1->isEnabled());
    EXPECT_TRUE(form->StringGrid2->isEnabled());
}

TEST_F(ExportDialogs, ARunReadsTheProjectInOneTransactionAndEndsIt)
{
    AddSupports({{100, 1, QStringLiteral("H-1")}, {100, 2, QStringLiteral("H-2")}});
    QList<bool> inTransaction;
    QList<bool> syncDeferred;
    TExportWriters writers;
    writers.WriteSupportModelFile = [&](const QString &, bool, bool) {
        // Sampled inside the writer, because the transaction is open during the run and gone again
        // once the click returns.
        inTransaction << DM_ZAPRA_PRJDB->ZAPRA_PRJDB.inTransaction();
        syncDeferred << zapra::DiskSyncDeferred();
    };
    TScopedExportWriters scoped(writers);
    auto form = Open<TFMIVSZ3D>();
    ChooseAll(*form);
    form->START->click();
    EXPECT_EQ(inTransaction, (QList<bool>{true, true}));
    EXPECT_EQ(syncDeferred, (QList<bool>{true, true})) << "the run's files are synced once, at its end";
    EXPECT_FALSE(DM_ZAPRA_PRJDB->ZAPRA_PRJDB.inTransaction()) << "ended with the run";
    EXPECT_FALSE(zapra::DiskSyncDeferred());
    EXPECT_EQ(Texts(), (QStringList{"Data transfer completed"}));
}

TEST_F(ExportDialogs, ItmNoToTheQuestionSkipsWithoutReading)
{
    AddSupports({{100, 1, QStringLiteral("H-1")}, {100, 2, QStringLiteral("H-2")}});
    // With the names taken from the keys, this is the file of the first support.
    Touch(QStringLiteral("100000001.ITM"));
    TExportWriters writers;
    writers.WriteItmFile = [this](const QString &name, int choice) {
        EXPECT_EQ(choice, 0);
        written << name;
    };
    TScopedExportWriters scoped(writers);
    auto form = Open<TFMIVSITM>();
    form->DateiNameIdx->setCurrentIndex(0);
    ChooseAll(*form);
    messages.Answer(mrNo);
    form->START->click();
    // The answer No leaves out one drawing and not the run: the second is written without a
    // question.
    EXPECT_EQ(written, QStringList{OutFolder() + "100000002.ITM"});
    EXPECT_EQ(Texts(), (QStringList{"File 100000001.ITM already exist! Overwrite?", "Data transfer completed"}));
}

TEST_F(ExportDialogs, DxfAsksOnceForEachExistingNameUntilAll)
{
    struct Case
    {
        const char *name;
        QList<int> answers;
        // Number of overwrite questions expected, without the completion box at the end.
        int asked;
        QStringList written;
    };
    const QString f = OutFolder();
    // In the first case Yes covers H-1 and All covers H-2 and what follows, so H-3 is written
    // without a third question. In the second each of the three is asked about, and the No leaves
    // out H-1.
    const Case cases[] = {
        {"Yes, then All", {mrYes, mrAll}, 2, {f + "H-1", f + "H-2", f + "H-3"}},
        {"No, Yes, Yes", {mrNo, mrYes, mrYes}, 3, {f + "H-2", f + "H-3"}},
    };
    AddSupports({{100, 1, QStringLiteral("H-1")}, {100, 2, QStringLiteral("H-2")}, {100, 3, QStringLiteral("H-3")}});
    Touch(QStringLiteral("H-1.DXF"));
    // A DXF export is a set of files under one base name, so an existing TEC or STL file raises
    // the question just as a DXF file does.
    Touch(QStringLiteral("H-2.TEC"));
    Touch(QStringLiteral("H-3.STL"));
    Touch(QStringLiteral("H-10.DXF")); // another name that merely begins alike
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The list and the recorded boxes belong to the fixture and would otherwise carry over
        // from the case before. The touched files stay as they are, since the recording writer
        // creates none.
        written.clear();
        messages.Clear();
        TExportWriters writers;
        writers.WriteDxfFileSet = [this](const TDxfExportOptions &options) {
            EXPECT_TRUE(options.NoWeldSymbol);
            EXPECT_EQ(options.TecVersion, 1);
            // The DXF writer gets no file name as an argument. The run puts folder and name,
            // without an extension, into the global ExportBaseName before it calls the writer.
            written << ExportBaseName;
        };
        TScopedExportWriters scoped(writers);
        auto form = Open<TFMIVS3>();
        form->DateiNameIdx->setCurrentIndex(1);
        form->CheckBox1->setChecked(true);
        form->TEC_VERSION = 1;
        ChooseAll(*form);
        for (int answer : c.answers)
            messages.Answer(answer);
        form->START->click();
        EXPECT_EQ(written, c.written);
        const QStringList texts = Texts();
        // One more than the questions, for the completion box. Fatal, because first() and last()
        // below need a filled list.
        ASSERT_EQ(texts.size(), c.asked + 1);
        EXPECT_EQ(texts.first(), QStringLiteral("Files with name H-1.* already exists! Overwrite?"));
        EXPECT_EQ(texts.last(), QStringLiteral("Data transfer completed"));
        // The status text of the run is taken away at its end.
        EXPECT_EQ(form->StatusPanel0(), QStringLiteral(" "));
        EXPECT_TRUE(form->Settings->isEnabled());
    }
}

TEST_F(ExportDialogs, DxfMarkWithWildcardCharactersMatchesOnlyItself)
{
    AddSupports({{100, 1, QStringLiteral("[A]")}});
    Touch(QStringLiteral("A.DXF")); // a glob "[A].*" would match this
    TExportWriters writers;
    writers.WriteDxfFileSet = [this](const TDxfExportOptions &) { written << ExportBaseName; };
    TScopedExportWriters scoped(writers);
    auto form = Open<TFMIVS3>();
    form->DateiNameIdx->setCurrentIndex(1);
    ChooseAll(*form);
    form->START->click();
    // The brackets stay in the file name; a mark is not altered to avoid the wildcard meaning.
    EXPECT_EQ(written, QStringList{OutFolder() + "[A]"});
    EXPECT_EQ(Texts(), QStringList{"Data transfer completed"}) << "no question";
}

TEST_F(ExportDialogs, ZofRefusesMarksWithoutAStepAndWritesTheListFile)
{
    // One support for each outcome: no mark, a mark with a space, a usable mark in lower case, and
    // one without a pipe clamp that the dialog does not list.
    AddSupports({{100, 1, QString()}, {100, 2, QStringLiteral("AB 12")}, {100, 3, QStringLiteral("h-1")},
                 {100, 4, QStringLiteral("NOCLAMP"), 101, 0, 0}});
    TFMIVS3PML *running = nullptr;
    QList<int> positions;
    TExportWriters writers;
    writers.WritePlantMacroFile = [&](const QString &name, int direction, bool ansi) {
        EXPECT_EQ(direction, 1);
        EXPECT_TRUE(ansi);
        // Reads the bar through the dialog pointer, which is set after Open. The lambda captures
        // it by reference and runs no earlier than the START click, so it sees the set value.
        positions << running->Progress()->ProgressBar1->Position();
        written << name;
    };
    TScopedExportWriters scoped(writers);
    auto form = Open<TFMIVS3PML>();
    running = form.get();
    EXPECT_EQ(Column(form->StringGrid1, 2), (QStringList{"", "AB 12", "h-1"})) << "only drawings with a pipe clamp";
    form->DateiNameIdx->setCurrentIndex(1);
    // The index of the radio group reaches the writer unchanged as its direction.
    form->ROT_PG4->SetItemIndex(1);
    ChooseAll(*form);
    form->START->click();

    // The mark h-1 gives a file name in upper case.
    EXPECT_EQ(written, QStringList{OutFolder() + "H-1.ZOF"});
    EXPECT_EQ(positions, QList<int>{33}) << "one step of 100 div 3: the refused marks take none";
    // A refused drawing is reported and passed over while the run goes on. The first message names
    // the key, as there is no mark to show; the second quotes the mark.
    EXPECT_EQ(Texts(), (QStringList{"ZAPRA #100000001 : ZOF file needs ATTA name (Hanger mark number) !",
                                    "ZAPRA \"AB 12\" : No spaces or special characters allowed within ATTA name "
                                    "(Hanger mark number) !",
                                    "Data transfer completed"}));
    QFile list(OutFolder() + "IMPORTZOF");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // One line for each macro written: "$m/", the full path, then carriage return and line feed.
    // The two refused marks leave no line.
    EXPECT_EQ(list.readAll(), QByteArray("$m/") + OutFolder().toUtf8() + "H-1.ZOF\r\n");
}

TEST_F(ExportDialogs, ZofListFileHoldsEveryWrittenMacroOrNothing)
{
    AddSupports({{100, 1, QStringLiteral("P1")}, {100, 2, QStringLiteral("P2")}});
    TExportWriters writers;
    writers.WritePlantMacroFile = [this](const QString &name, int, bool) { written << name; };
    TScopedExportWriters scoped(writers);
    {
        // The name choice is left alone here, so the files are named by key.
        auto form = Open<TFMIVS3PML>();
        ChooseAll(*form);
        form->START->click();
    }
    const QString path = OutFolder() + "IMPORTZOF";
    QFile list(path);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), ("$m/" + OutFolder() + "100000001.ZOF\r\n$m/" + OutFolder() + "100000002.ZOF\r\n").toUtf8());
    // Closed before the second run writes the same file again.
    list.close();

    // Both files there and both answered No: the list file is empty.
    Touch(QStringLiteral("100000001.ZOF"));
    Touch(QStringLiteral("100000002.ZOF"));
    written.clear();
    messages.Clear();
    // One answer for each of the two existing files; both have to be queued before the click.
    messages.Answer(mrNo);
    messages.Answer(mrNo);
    auto form = Open<TFMIVS3PML>();
    ChooseAll(*form);
    form->START->click();
    EXPECT_TRUE(written.isEmpty());
    // The two lines of the first run must not survive a run that wrote nothing.
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(ExportDialogs, ZofWarningsOfTheRunAreShownOnceWhenItEnds)
{
    AddSupports({{100, 1, QStringLiteral("P1")}, {100, 2, QStringLiteral("P2")}, {100, 3, QStringLiteral("P3")}});
    TExportWriters writers;
    writers.WritePlantMacroFile = [this](const QString &name, int, bool) { written << name; };
    // The writer notices something in the first and third file only.
    writers.PlantMacroFileWarnings = [this] {
        // The run asks for warnings after each file, when written already counts that file: sizes
        // 1 and 3 give a text, size 2 none.
        return written.size() == 2 ? QStringList{}
                                   : QStringList{QStringLiteral("Drawing %1: the weld value is no number").arg(written.size())};
    };
    TScopedExportWriters scoped(writers);
    auto form = Open<TFMIVS3PML>();
    ChooseAll(*form);
    form->START->click();
    EXPECT_EQ(written.size(), 3);
    const QStringList texts = Texts();
    // Exactly one box mentions the weld value. It joins the warnings by line feeds in the order of
    // the files, so a long run does not stop at a box for each drawing.
    EXPECT_EQ(texts.filter(QStringLiteral("weld")),
              QStringList{"Drawing 1: the weld value is no number\nDrawing 3: the weld value is no number"});
    for (const TMessageRequest &request : messages.Requests()) {
        if (request.text.contains(QStringLiteral("weld"))) {
            EXPECT_EQ(request.type, mtWarning);
        }
    }
}

TEST_F(ExportDialogs, ItmItemsWithoutSymbolNameAreReportedBeforeTheRunIsCompleted)
{
    AddSupports({{100, 1, QStringLiteral("P1")}, {100, 2, QStringLiteral("P2")}});
    TExportWriters writers;
    writers.WriteItmFile = [this](const QString &name, int) { written << name; };
    // The second file holds an item without a symbol name; the first none.
    writers.ItmFileWarnings = [this] {
        // Asked after the first file the list is empty, after the second it holds one text.
        return written.size() == 1 ? QStringList{}
                                   : QStringList{QStringLiteral("ITM file of drawing 2: the item of part 61100099 "
                                                                "(slot 3) has no symbol name")};
    };
    TScopedExportWriters scoped(writers);
    auto form = Open<TFMIVSITM>();
    ChooseAll(*form);
    form->START->click();
    EXPECT_EQ(written.size(), 2);
    // The warning comes first and the completion box last: warnings do not turn the run into a
    // failed one.
    EXPECT_EQ(Texts(), (QStringList{"ITM file of drawing 2: the item of part 61100099 (slot 3) has no symbol name",
                                    "Data transfer completed"}));
    ASSERT_FALSE(messages.Requests().empty());
    EXPECT_EQ(messages.Requests().front().type, mtWarning);

    // A run whose files all name their symbols ends without a warning.
    written.clear();
    messages.Clear();
    // The changed set is put in place by a second scope nested in the first.
    writers.ItmFileWarnings = [] { return QStringList{}; };
    TScopedExportWriters clean(writers);
    // Without files of these names no overwrite question can join the expected texts.
    QFile::remove(OutFolder() + "100000001.ITM");
    QFile::remove(OutFolder() + "100000002.ITM");
    auto again = Open<TFMIVSITM>();
    ChooseAll(*again);
    again->START->click();
    EXPECT_EQ(Texts(), QStringList{"Data transfer completed"});
}

TEST_F(ExportDialogs, TheZofDialogWritesWholeMacroFilesAlikeForBothDirections)
{
    AddSupports({{100, 1, QStringLiteral("P1"), 110, 0, 43120100}, {100, 2, QStringLiteral("P2"), 110, 0, 43120100}});
    // The real macro writer runs in this test, so the supports need part, count and dimension
    // values that the tests with recording writers leave out.
    for (qint64 key : {100000001LL, 100000002LL})
        connection(zapra::data::DatabaseKind::Project)
            .exec(QStringLiteral("UPDATE KONSTR10 SET K_BTL_8 = ?, K_ANZ = ?, K_RDM = 114.3, K_RESTLAENGE_1 = 800 "
                                 "WHERE K_F_NR_AUS = ?"),
                  {QStringLiteral("6111300066010400431201000"), QStringLiteral("000000000000000000000000000000"), key});
    // Starts from a set without writers, then adds the real macro writer to it.
    TScopedExportWriters none{TExportWriters{}};
    InstallPlantMacroFileWriter();
    QList<QByteArray> runs;
    // The output of each direction is kept in runs, because the second pass overwrites the files
    // of the first.
    for (int direction : {0, 1}) {
        messages.Clear();
        if (direction == 1) {
            messages.Answer(mrYes); // the files of the first run are replaced
            messages.Answer(mrYes);
        }
        auto form = Open<TFMIVS3PML>();
        form->ROT_PG4->SetItemIndex(direction);
        ChooseAll(*form);
        form->START->click();
        QFile first(OutFolder() + "100000001.ZOF");
        QFile second(OutFolder() + "100000002.ZOF");
        // Both files must open before they are read; the direction in the message tells which pass
        // failed.
        ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly)) << direction;
        const QByteArray one = first.readAll();
        const QByteArray two = second.readAll();
        ExpectZofFileWellFormed(one, "100000001.ZOF");
        ExpectZofFileWellFormed(two, "100000002.ZOF");
        runs << one + two;
        EXPECT_EQ(Texts().last(), QStringLiteral("Data transfer completed"));
    }
    EXPECT_EQ(runs.at(0), runs.at(1)) << "Rotated by 90 degrees writes the standard file";
    EXPECT_TRUE(runs.at(0).contains("  NEW PCLA\r\n    SPRE SPCO /TRAVIK3.0/431201\r\n"));
    EXPECT_TRUE(runs.at(0).contains("NEW RESTR /P2/RE\r\n"));
    EXPECT_TRUE(runs.at(0).endsWith("$.\r\n"));
    QFile list(OutFolder() + "IMPORTZOF");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // Two lines after two runs, not four: each run writes the list file anew and does not append
    // to it.
    EXPECT_EQ(list.readAll(), ("$m/" + OutFolder() + "100000001.ZOF\r\n$m/" + OutFolder() + "100000002.ZOF\r\n").toUtf8());
}

TEST_F(ExportDialogs, AWriterErrorStopsTheRunAndRestoresTheDialog)
{
    AddSupports({{100, 1, QStringLiteral("H-1")}, {100, 2, QStringLiteral("H-2")}, {100, 3, QStringLiteral("H-3")}});
    // Notes the name before it throws, so a stopped run leaves two entries: the finished file and
    // the one that failed.
    const auto throwOnSecond = [this](const QString &name) {
        written << name;
        if (written.size() == 2)
            throw std::runtime_error("disk full");
    };
    TExportWriters writers;
    writers.WriteDxfFileSet = [&](const TDxfExportOptions &) { throwOnSecond(ExportBaseName); };
    writers.WriteSupportModelFile = [&](const QString &name, bool, bool) { throwOnSecond(name); };
    TScopedExportWriters scoped(writers);
    // Handing the dialogs out as their common base lets the same checks run over both. Each maker
    // opens its own dialog, so the second does not inherit the state after the first one's error.
    const std::function<std::unique_ptr<TBatchExportForm>()> makers[] = {
        [this] { return std::unique_ptr<TBatchExportForm>(Open<TFMIVS3>()); },
        [this] { return std::unique_ptr<TBatchExportForm>(Open<TFMIVSZ3D>()); },
    };
    for (const auto &make : makers) {
        // Needed for the second dialog too: the writer throws when the list reaches two entries,
        // which would not happen at the right file in a list already filled.
        written.clear();
        messages.Clear();
        auto form = make();
        ChooseAll(*form);
        form->START->click();
        // The third drawing is not begun after the error.
        EXPECT_EQ(written.size(), 2);
        EXPECT_EQ(Texts(), QStringList{"disk full"}) << "no completion box";
        EXPECT_EQ(messages.Requests().front().type, mtError);
        EXPECT_TRUE(form->StringGrid1->isEnabled());
        EXPECT_TRUE(form->StringGrid2->isEnabled());
        // The checks from here on cover what a run holds while it works: the progress window, the
        // running mark and the wait cursor. An exception has to release them just as a normal end
        // does.
        EXPECT_EQ(form->Progress(), nullptr);
        EXPECT_FALSE(form->Running());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(ExportDialogs, StartCloseAndEscapeDoNothingDuringARun)
{
    AddSupports({{100, 1, QStringLiteral("H-1")}, {100, 2, QStringLiteral("H-2")}});
    TFMIVSZ3D *running = nullptr;
    int calls = 0;
    TExportWriters writers;
    // Called in the middle of the run, so the click, the close and the key below reach the dialog
    // while its START handler is still active.
    writers.WriteSupportModelFile = [&](const QString &, bool, bool) {
        ++calls;
        EXPECT_TRUE(running->Running());
        running->START->click();
        // close() returns false when the dialog refuses the close event.
        EXPECT_FALSE(running->close());
        QTest::keyClick(running, Qt::Key_Escape);
        EXPECT_TRUE(running->isVisible());
    };
    TScopedExportWriters scoped(writers);
    auto form = Open<TFMIVSZ3D>();
    running = form.get();
    // Shown, because the writer checks that the dialog is still visible after Escape.
    form->show();
    ChooseAll(*form);
    form->START->click();
    // Two supports give two calls; a nested run would have added more.
    EXPECT_EQ(calls, 2) << "no second run";
    EXPECT_EQ(Texts(), QStringList{"Data transfer completed"});
    EXPECT_TRUE(form->close()) << "closes once the run is over";
}

TEST_F(ExportDialogs, TogglingTheFilterRebuildsOnlyTheAvailableList)
{
    AddSupports({{100, 1, QStringLiteral("H-1")}, {100, 2, QStringLiteral("H-2")}, {100, 3, QStringLiteral("H-3")}});
    // The filter leaves out the running number 1, that is H-1, the drawing chosen below. This
    // makes visible whether the toggle touches the chosen list.
    DrawingSelectionSql = QStringLiteral("select * from konstr10 where K_PRJINF_ID = :CurrentProjectId and K_LFD_NR > 1");
    ShowSelectionFlag = true;
    auto form = Open<TFMIVSITM>();
    EXPECT_TRUE(form->Selktion->isEnabled());
    // The enabled switch follows the global flag set above, its checked state does not.
    EXPECT_FALSE(form->Selktion->isChecked()) << "starts off whatever was left";
    // Row 1 is the first drawing under the heading row.
    form->StringGrid1->SelectRows(1, 1);
    form->SingelRechts->click();
    EXPECT_EQ(Column(form->StringGrid2, 2), QStringList{"H-1"});

    form->Selktion->click();
    EXPECT_EQ(Column(form->StringGrid1, 2), (QStringList{"H-2", "H-3"}));
    EXPECT_EQ(Column(form->StringGrid2, 2), QStringList{"H-1"});
    form->Selktion->click();
    // The available list is read again in full, so H-1 shows there once more although it is
    // already chosen.
    EXPECT_EQ(Column(form->StringGrid1, 2), (QStringList{"H-1", "H-2", "H-3"}));
    EXPECT_EQ(Column(form->StringGrid2, 2), QStringList{"H-1"});
    // Shown first, so that the close below is that of an open dialog. The flag set above must come
    // through it unchanged.
    form->show();
    form->close();
    EXPECT_TRUE(ShowSelectionFlag) << "the dialog does not store its switch";
}

TEST_F(ExportDialogs, NewFolderNamesAreCheckedWhole)
{
    auto form = Open<TFMIVSZ3D>();
    // The dialog starts one level below the output folder, so a "../x" that got through would
    // create x where the check after the loop looks for it.
    QDir(OutFolder()).mkdir(QStringLiteral("here"));
    ASSERT_TRUE(form->DirectoryListBox1->SetDirectory(OutFolder() + "here"));
    // Parent steps, separators, a line break and an empty name are each refused as a whole; no
    // usable remainder such as "x" is cut out of them.
    for (const QString &name : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("."),
                                QStringLiteral(".."), QStringLiteral("a\nb"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        messages.Clear();
        form->Edit1->setText(name);
        form->BitBtn2Click();
        EXPECT_EQ(Texts(), QStringList{"Unable to create new directory!"});
        // A refused name leaves the dialog in the folder it was in.
        EXPECT_EQ(form->Folder(), OutFolder() + "here/");
    }
    EXPECT_FALSE(QFileInfo::exists(OutFolder() + "x"));
    EXPECT_TRUE(QDir(OutFolder() + "here").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    messages.Clear();
    form->Edit1->setText(QStringLiteral("new"));
    // Enter in the edit does the same as the button: it creates the folder, enters it and empties
    // the edit.
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_TRUE(messages.Requests().empty());
    EXPECT_EQ(form->Folder(), OutFolder() + "here/new/");
    EXPECT_TRUE(form->Edit1->text().isEmpty());
}

TEST_F(ExportDialogs, FolderEditsRefuseKeysAndChangeToTypedFolders)
{
    auto form = Open<TFMIVSZ3D>();
    // The refusal works on single keys, so the test types the text; setText would bypass the key
    // handling. Of "a*b:c" the letters remain.
    QTest::keyClicks(form->Edit1, QStringLiteral("a*b:c"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("abc"));
    EXPECT_EQ(form->StatusPanel0(), QStringLiteral("Incorrect character entered"));
    QTest::keyClicks(form->Edit2, QStringLiteral("/t?m:p"));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("/tm:p")) << "the change-to edit takes ':' and the path separator";

    // Kept for the last check, because relative names must not be resolved by changing the
    // process's working directory.
    const QString current = QDir::currentPath();
    form->Edit2->setText(OutFolder() + "missing");
    form->OPENFOLDERClick();
    // A folder that does not exist empties the edit and leaves the dialog where it was.
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    EXPECT_EQ(form->Folder(), OutFolder());
    QDir(OutFolder()).mkdir(QStringLiteral("sub"));
    // A relative name counts from the dialog's folder, not from the process's working directory.
    form->Edit2->setText(QStringLiteral("sub"));
    form->OPENFOLDERClick();
    EXPECT_EQ(form->Folder(), OutFolder() + "sub/");
    EXPECT_EQ(form->dirlabel->text(), OutFolder() + "sub/");
    // A whole path typed and confirmed with Enter, as a user goes to a
    // folder far from the current one.
    QDir(OutFolder()).mkpath(QStringLiteral("far/away"));
    form->Edit2->clear();
    QTest::keyClicks(form->Edit2, OutFolder() + "far/away");
    QTest::keyClick(form->Edit2, Qt::Key_Return);
    EXPECT_EQ(form->Folder(), OutFolder() + "far/away/");
    EXPECT_EQ(QDir::currentPath(), current) << "the process's folder never changes";
}

TEST_F(ExportDialogs, SettingsSurviveARestart)
{
    QDir(OutFolder()).mkdir(QStringLiteral("dxf"));
    QDir(OutFolder()).mkdir(QStringLiteral("3d"));
    {
        auto form = Open<TFMIVS3>();
        form->DirectoryListBox1->SetDirectory(OutFolder() + "dxf");
        form->DateiNameIdx->setCurrentIndex(1);
        form->TEC_VERSION = 1;
        // The settings are stored on closing, so the dialog is shown and closed here instead of
        // just being destroyed.
        form->show();
        form->close();
        auto z3d = Open<TFMIVSZ3D>();
        z3d->DirectoryListBox1->SetDirectory(OutFolder() + "3d");
        z3d->show();
        z3d->close();
    }
    // Stands in for the restart: the settings have to come back from the database. The dialogs of
    // the block above are destroyed by then, so none of them outlives the data modules it used.
    FreeDataModules();
    OpenDataModules();
    // Created directly, because Open would set the folder and hide the stored one.
    std::unique_ptr<TFMIVS3> dxf(T_TemplateFormSelGrids::CreateForm<TFMIVS3>());
    EXPECT_EQ(dxf->Folder(), OutFolder() + "dxf/");
    EXPECT_EQ(dxf->DateiNameIdx->currentIndex(), 1);
    EXPECT_EQ(dxf->TEC_VERSION, 1);
    // The ITM dialog was not opened before, so what it shows comes from the others: the folder
    // from Z3D, the name choice from the DXF dialog.
    std::unique_ptr<TFMIVSITM> itm(T_TemplateFormSelGrids::CreateForm<TFMIVSITM>());
    EXPECT_EQ(itm->Folder(), OutFolder() + "3d/") << "Z3D, ZOF and ITM share their folder";
    EXPECT_EQ(itm->DateiNameIdx->currentIndex(), 1) << "all five share the name choice";

    // A stored folder that is gone: the documents folder, else the program's.
    QDir(OutFolder() + "3d").removeRecursively();
    std::unique_ptr<TFMIVSZ3D> z3d(T_TemplateFormSelGrids::CreateForm<TFMIVSZ3D>());
    // Which fallback is taken depends on the machine, so the test asks merely that it can be
    // entered and is not the deleted folder.
    EXPECT_TRUE(TDirectoryListBox::CanEnter(z3d->Folder()));
    EXPECT_NE(z3d->Folder(), OutFolder() + "3d/");
}

TEST_F(ExportDialogs, DxfActivationChecksTheSettingsRow)
{
    int opened = 0;
    {
        auto form = Open<TFMIVS3>();
        // Counts the calls in place of opening the editor, which would wait for a user.
        form->OpenSettingsEditor = [&](TFMIVS3 &) { ++opened; };
        // Called directly, so the check does not depend on the window system activating the
        // dialog.
        form->FormActivate();
        EXPECT_EQ(opened, 0);
        EXPECT_TRUE(messages.Requests().empty());
    }
    connection(zapra::data::DatabaseKind::Global).exec(QStringLiteral("UPDATE DXF_CFG SET LY_DIM = ''"));
    // The row is changed behind the loaded settings; reopening the data modules makes the dialog
    // see the emptied value.
    FreeDataModules();
    OpenDataModules();
    auto form = Open<TFMIVS3>();
    form->OpenSettingsEditor = [&](TFMIVS3 &) { ++opened; };
    form->FormActivate();
    EXPECT_EQ(Texts(), QStringList{"DXF settings are not correct!"});
    // The message alone is not enough: the editor opens as well, and once.
    EXPECT_EQ(opened, 1);
}

TEST_F(ExportDialogs, StatusShowsTheRecordCountAndZofTheCatalogueVersion)
{
    AddSupports({{100, 1, QStringLiteral("H-1")}, {100, 2, QStringLiteral("H-2")}});
    PdmsCatalogVersion4 = true;
    auto form = Open<TFMIVS3PML>();
    form->FormActivate();
    EXPECT_EQ(form->StatusPanel0(), QStringLiteral("Number of records: 2"));
    // The global flag and the index of the box match: true is 1, false is 0. The flag is read when
    // the dialog comes up and written back when the box is left.
    EXPECT_EQ(form->PDMS_KATA_VERS->currentIndex(), 1);
    form->PDMS_KATA_VERS->setCurrentIndex(0);
    form->PDMS_KATA_VERSExit();
    EXPECT_FALSE(PdmsCatalogVersion4);
}

TEST_F(ExportDialogs, ErpHandsTheChosenDrawingsToItsWriter)
{
    AddSupports({{100, 1, QStringLiteral("H-1")}, {200, 2, QStringLiteral("H-2")}});
    TErpRunRequest seen;
    QStringList progress;
    TFZAPRBAS10 *running = nullptr;
    TExportWriters writers;
    writers.WriteErpTransferFiles = [&](const TErpRunRequest &request) {
        seen = request;
        // Plays the real writer's part towards the dialog: it reports the drawings by a number
        // counted from 1, and the labels are read right after each report, before the next one
        // replaces them.
        for (int i = 1; i <= request.Drawings.size(); ++i) {
            request.Progress(i);
            progress << running->processinfo->Label2->text() + " | " + running->processinfo->LabelAnzahl->text();
        }
    };
    TScopedExportWriters scoped(writers);
    auto form = Open<TFZAPRBAS10>();
    running = form.get();
    // Opening the dialog is enough to set the global separator; no run is needed for it.
    EXPECT_EQ(FieldSeparator, QLatin1Char('#'));
    EXPECT_FALSE(form->dirlabel->text().startsWith(QDir::tempPath())) << "never the shared temporary folder";
    form->ChooseFolder = [this] { return OutFolder() + "erp"; };
    form->SpeedButton1->click();
    // The folder box returns a path without a final slash and the dialog adds it, because file
    // names are appended directly to the folder.
    EXPECT_EQ(form->dirlabel->text(), OutFolder() + "erp/");
    form->RadioGroupUnits->SetItemIndex(1);
    ChooseAll(*form);
    form->START->click();
    // Fatal, because the second drawing is read by index below.
    ASSERT_EQ(seen.Drawings.size(), 2);
    // 200 * 1000000 + 2, the same key rule as for the stored supports.
    EXPECT_EQ(seen.Drawings.at(1).SupportKey, QStringLiteral("200000002"));
    EXPECT_EQ(seen.Folder, OutFolder() + "erp/");
    EXPECT_EQ(seen.Units, 1);
    // The text gives the running number first and the user number last.
    EXPECT_EQ(progress, (QStringList{"Drawing 1 -3- 100 in progress | 1 of 2", "Drawing 2 -3- 200 in progress | 2 of 2"}));
    EXPECT_TRUE(form->StringGrid2->isEnabled());
}

TEST_F(ExportDialogs, ADxfDrawingWithoutExtentIsNamedAndTheRunGoesOn)
{
    AddSupports({{100, 1, QStringLiteral("H-1")}, {100, 2, QStringLiteral("H-2")}});
    TExportWriters writers;
    // An empty picture has its own exception type: the run shows its message and goes on, where
    // the plain runtime error of the test above ends the run.
    writers.WriteDxfFileSet = [this](const TDxfExportOptions &) {
        written << ExportBaseName;
        if (written.size() == 1)
            throw EDxfPictureEmpty("H-1: the picture library gave the drawing no extent; its DXF file was not written.");
    };
    TScopedExportWriters scoped(writers);
    auto form = Open<TFMIVS3>();
    form->DateiNameIdx->setCurrentIndex(1);
    ChooseAll(*form);
    form->START->click();
    EXPECT_EQ(written.size(), 2);
    // The closing box replaces "Data transfer completed" and names the drawing by numbers and
    // mark, with carriage returns between its lines.
    EXPECT_EQ(Texts(), (QStringList{"H-1: the picture library gave the drawing no extent; its DXF file was not written.",
                                    "Data transfer finished, but not every drawing was written:\r"
                                    "1-3-100 (H-1): no DXF file"}));
    EXPECT_EQ(messages.Requests().back().type, mtWarning);
}

namespace {

/// The picture library failing every drawing, as for a part it cannot draw.
std::int32_t FailingPictureEntry(const TUebergabe4 *, TUebergabe3, TUebergabe2, const TUebergabe1 *, TDxfCfgRec,
                                 const char16_t **entityText, char16_t *message, std::int32_t messageBytes, TDrwRect *)
{
    *entityText = nullptr;
    const std::u16string text = u"graphic KH-7 not drawn";
    // The buffer size is given in bytes, not characters: 22 characters and the terminating zero
    // need 23 * 2 = 46 bytes. A smaller buffer is left untouched.
    if (messageBytes >= static_cast<std::int32_t>((text.size() + 1) * sizeof(char16_t)))
        std::memcpy(message, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    // Reported as a failure; the number returns in the message box as "Error # 100000".
    return 100000;
}

} // namespace

// The run's end after the picture library's own boxes: it names every
// drawing whose DXF file is missing or short of its picture, never
// "Data transfer completed".
TEST_F(ExportDialogs, ARunWithAFailedDrawingEndsNamingTheDrawingsNotWritten)
{
    // The second support has no mark, so the closing box has to name it by its numbers alone.
    AddSupports({{100, 1, QStringLiteral("H-1")}, {100, 2, QString()}, {100, 3, QStringLiteral("H-3")}});
    TExportWriters writers;
    writers.WriteDxfFileSet = [this](const TDxfExportOptions &) {
        written << ExportBaseName;
        if (written.size() == 3)
            return; // the third is drawn whole
        // The first has no picture at all, the second loses its side view.
        const DxfLibraryEntry_t previous = DxfLibraryCall;
        // The library entry is a global function pointer. It is put back before the throw further
        // down, so the exception cannot leave the failing entry in place for later calls.
        DxfLibraryCall = &FailingPictureEntry;
        TdxfStringList list;
        TDrwRect bounds{};
        list.DXFDll_Run(&bounds);
        DxfLibraryCall = previous;
        // Both calls fail in the library, but only the first throws and so counts as a missing
        // file. The second returns normally and is listed as written without all of its picture.
        if (written.size() == 1)
            throw EDxfPictureEmpty("H-1: the picture library gave the drawing no extent; its DXF file was not written.");
    };
    TScopedExportWriters scoped(writers);
    auto form = Open<TFMIVS3>();
    form->DateiNameIdx->setCurrentIndex(1);
    ChooseAll(*form);
    form->START->click();
    EXPECT_EQ(written.size(), 3);
    const QString library = QStringLiteral("Error # 100000 (graphic KH-7 not drawn) detected! Drawing impossible");
    // The order follows the run: the library's box and the empty picture for the first drawing,
    // the library's box for the second, none for the third, then the summary.
    EXPECT_EQ(Texts(), (QStringList{library,
                                    "H-1: the picture library gave the drawing no extent; its DXF file was not written.",
                                    library,
                                    "Data transfer finished, but not every drawing was written:\r"
                                    "1-3-100 (H-1): no DXF file\r"
                                    "2-3-100: DXF file written without all of the picture"}));

    // The next run, every drawing whole, starts with a clean slate.
    messages.Clear();
    writers.WriteDxfFileSet = [this](const TDxfExportOptions &) { written << ExportBaseName; };
    TScopedExportWriters whole(writers);
    // The same dialog is started again with the drawings still chosen; the failures noted in the
    // first run must not appear in the second.
    form->START->click();
    EXPECT_EQ(Texts(), QStringList{"Data transfer completed"});
}

TEST_F(ExportDialogs, WithoutAStoredFolderTheFolderPanelsStartInTheUsersDocumentsNeverTheProgramFolder)
{
    zapra::test::TUserHome home;
    ISettings &settings = ZapraConfig().Settings();
    // Two stored paths cover four dialogs: the DXF dialog has its own, while Z3D, ZOF and ITM
    // share the other.
    settings.SetDXFPath(QString());
    settings.SetPath3D(QString());
    // ProgramDir is global, so its value is kept here and put back at the end.
    const QString programDir = ProgramDir;
    ProgramDir = OutFolder(); // a folder that exists, as the program's does
    const QString documents = home.Documents() + u'/';
    {
        // Created directly, as Open would set the output folder. The dialogs are not shown or
        // closed either, so none of them stores a folder that the next would start in.
        std::unique_ptr<TFMIVS3> dxf(T_TemplateFormSelGrids::CreateForm<TFMIVS3>());
        EXPECT_EQ(dxf->Folder(), documents);
    }
    {
        std::unique_ptr<TFMIVSZ3D> z3d(T_TemplateFormSelGrids::CreateForm<TFMIVSZ3D>());
        EXPECT_EQ(z3d->Folder(), documents);
    }
    {
        std::unique_ptr<TFMIVS3PML> zof(T_TemplateFormSelGrids::CreateForm<TFMIVS3PML>());
        EXPECT_EQ(zof->Folder(), documents);
    }
    {
        std::unique_ptr<TFMIVSITM> itm(T_TemplateFormSelGrids::CreateForm<TFMIVSITM>());
        EXPECT_EQ(itm->Folder(), documents);
    }
    {
        std::unique_ptr<TFZAPRBAS10> erp(T_TemplateFormSelGrids::CreateForm<TFZAPRBAS10>());
        // The ERP dialog is asked through its label, as the place where it shows its folder.
        EXPECT_EQ(erp->dirlabel->text(), documents);
    }
    // A folder chosen in a dialog before is where the next one starts.
    const QString chosen = home.Path() + QStringLiteral("/plant");
    ASSERT_TRUE(QDir().mkpath(chosen));
    RememberDialogFolder(chosen);
    // The stored path has to be empty for the remembered folder to count; a stored folder that
    // exists would be taken first.
    settings.SetDXFPath(QString());
    {
        std::unique_ptr<TFMIVS3> dxf(T_TemplateFormSelGrids::CreateForm<TFMIVS3>());
        EXPECT_EQ(dxf->Folder(), chosen + u'/');
    }
    ProgramDir = programDir;
}
