// The drawing windows with the hooks the program's start-up installs:
// Preview brings the sheet window up in place of the drawing window with the
// current support drawn, and the drawing window comes back after it; Z3D and
// ZOF write a stored support's files through the batch writers.

#include "DrawingWindowSupport.h"

#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uSupportRecordStore.h"
#include "sheets/gui/DrawingWindowSeams.h"
#include "sheets/gui/MIV2.h"
#include "sheets/gui/MIV3V.h"
#include "sheets/gui/MIV3VMOD.h"
#include "sheets/gui/MIVGRAPH100.h"
#include "shell/ExportModules.h"
#include "shell/ReviewModules.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTextStream>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

/// Pixels of `image` that are not white: a drawn sheet has thousands.
int InkedPixels(const QImage &image)
{
    int inked = 0;
    // Converting first gives each pixel the same 32-bit layout, so a scan line can be read as QRgb
    // whatever format the sheet was painted in.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        // The mask drops the top byte, which carries no colour in this format: 0xFFFFFFFF is white
        // and adds 0, 0xFFFFFFFE is a shade off and adds 1.
        for (int x = 0; x < rgb.width(); ++x)
            inked += (line[x] & 0xFFFFFF) != 0xFFFFFF;
    }
    return inked;
}

// What PressPreview's timer callback noted while the sheet was up. The defaults mean "nothing came
// up", so a test asserts previewShown before it reads the other fields.
struct TSeen
{
    bool previewShown = false;
    bool rightKind = false;
    bool openerHidden = false;
    int inked = 0;
};

// The hooks are namespace-level variables that outlive a test, so the fixture empties them around
// each one and installs the start-up's own set in between.
class DrawingWindowHooks : public zapra::test::DrawingWindowTest
{
protected:
    void SetUp() override
    {
        DrawingWindowTest::SetUp();
        zapra::sheets::RunSheetPreview = nullptr;
        InstallDrawingWindowReviewSeams();
    }
    void TearDown() override
    {
        // Emptied before the base class tears down, so that no later test inherits a hook from
        // this one.
        zapra::sheets::RunSheetPreview = nullptr;
        zapra::sheets::RunDrawingSelection = nullptr;
        DrawingWindowTest::TearDown();
    }

    /// Presses Preview in `window`; while the modal sheet window is up, looks
    /// at it and closes it.
    TSeen PressPreview(TTravikForm &window, QAction *preview, const std::function<bool(QWidget *)> &isExpected)
    {
        TSeen seen;
        // trigger() does not return while the modal sheet is up, so the checks have to run from a
        // timer inside the sheet's own event loop.
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            // The cast yields null both when no modal window is up and when it is of another kind;
            // in either case the timer simply tries again 20 ms later.
            auto *sheet = qobject_cast<TSheetViewForm *>(QApplication::activeModalWidget());
            if (!sheet || !sheet->isVisible())
                return;
            // Stopped before the wait below: qWait runs the event loop, and within its 50 ms a 20
            // ms timer would enter this callback again.
            look.stop();
            seen.previewShown = true;
            seen.rightKind = isExpected(sheet);
            // Read while the sheet is still open, because the drawing window is expected back once
            // it closes.
            seen.openerHidden = window.isHidden();
            // Lets pending events, painting among them, run before the image is counted.
            QTest::qWait(50);
            seen.inked = InkedPixels(sheet->PaintBox1->Image());
            // Closing the sheet ends the modal loop, which lets trigger() below return.
            sheet->close();
        });
        // Must be running before the trigger, since nothing after that line executes until the
        // preview is over.
        look.start();
        EXPECT_TRUE(preview->isEnabled()) << "the start-up's hooks enable Preview";
        preview->trigger();
        // Matters when no sheet came up: the callback then never got as far as stopping the timer.
        look.stop();
        return seen;
    }
};

TEST_F(DrawingWindowHooks, TheDesignersPreviewShowsTheCurrentSupportAndGivesTheWindowBack)
{
    Calculated(101);
    TFMIVGRAPH100 window;
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.FormActivate();
    // Copied after FormActivate, so the comparison at the end covers what the preview changed and
    // not what activation set up.
    const TUebergabe2 before = Uebergabe2;

    const TSeen seen =
        PressPreview(window, window.btnPreview, [](QWidget *w) { return qobject_cast<TFMIV3V *>(w) != nullptr; });

    ASSERT_TRUE(seen.previewShown) << "no sheet window came up";
    EXPECT_TRUE(seen.rightKind) << "the designer's preview is the review window";
    EXPECT_TRUE(seen.openerHidden) << "the sheet stands in place of the drawing window";
    // A blank sheet counts 0; the threshold leaves room for changes in the drawing while still
    // ruling out a nearly empty page.
    EXPECT_GT(seen.inked, 1000) << "the sheet shows the support";
    EXPECT_TRUE(window.isVisible()) << "the drawing window comes back";
    EXPECT_EQ(Uebergabe2.Zoom, before.Zoom);
    EXPECT_EQ(Uebergabe2.SideView, before.SideView);
}

// A preview changes nothing that needs saving: an unsaved support keeps its
// extra items and stays unsaved; a stored one stays stored, so the main menu
// asks nothing and nothing is written again.
TEST_F(DrawingWindowHooks, TheDesignersPreviewLeavesTheSaveStateAndTheExtraItems)
{
    Calculated(101);
    TFMIVGRAPH100 window;
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.FormActivate();
    const auto isReview = [](QWidget *w) { return qobject_cast<TFMIV3V *>(w) != nullptr; };

    // Entries count from 1, so a Count of 1 makes Entry(1) the only item.
    ExtraItemList.Count = 1;
    ExtraItemList.Entry(1) = T_KE_Rec{QStringLiteral("X-1"), QStringLiteral("Sign"), 1.5, 2.0, 2, QStringLiteral(" "),
                                      QStringLiteral("S235")};
    ASSERT_TRUE(PressPreview(window, window.btnPreview, isReview).previewShown);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.GESPEICHERT());
    EXPECT_EQ(ExtraItemList.Count, 1) << "the preview's return is no new support";

    // Both answers are queued ahead of the click, in the order the boxes appear, because saving
    // asks while Sichern1Click is still running.
    messages.Answer(mrOk); // Drawing saved under no. ...
    messages.Answer(mrNo); // Proceed with next drawing?
    window.Sichern1Click();
    ASSERT_TRUE(window.GESPEICHERT());
    EXPECT_EQ(Count(QStringLiteral("KONETR10")), 1);
    // Taken after the save, so the last check shows that neither the second preview nor leaving
    // the window used up another number.
    const int counter = StoredCounter();

    ASSERT_TRUE(PressPreview(window, window.btnPreview, isReview).previewShown);
    EXPECT_TRUE(window.GESPEICHERT());
    EXPECT_FALSE(window.btnSTORE->isEnabled());
    EXPECT_FALSE(window.btnPrevious->isEnabled()) << "stored: still no way back to the input form";

    // Drops the boxes recorded during the save; what is found afterwards was asked by BACKMAIN
    // alone.
    messages.Clear();
    window.BACKMAIN->trigger();
    EXPECT_TRUE(messages.Requests().empty()) << Boxes().join(u'|').toStdString();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), 2);
    EXPECT_EQ(Count(QStringLiteral("KONSTR10")), 1);
    EXPECT_EQ(StoredCounter(), counter);
}

TEST_F(DrawingWindowHooks, TheStoredDrawingsPreviewShowsItsSheet)
{
    Calculated(101);
    QString error;
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
    // Read before ClearSupportRecord, as the key is needed to open the support again.
    const std::int64_t key = KFields.K_F_NR_AUS;
    // With the working record and part list emptied, the sheet can show the support only if the
    // window loads it by its key.
    ClearSupportRecord();
    ClearPartList();
    CurrentSupportKeyText = QString::number(key);
    OpenedFromReview = true;
    TFMIV2 window;
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(30); // the queued load

    const TSeen seen =
        PressPreview(window, window.btnPreview, [](QWidget *w) { return qobject_cast<TFMIV3VMOD *>(w) != nullptr; });

    ASSERT_TRUE(seen.previewShown) << "no sheet window came up";
    EXPECT_TRUE(seen.rightKind) << "the stored drawing's preview";
    EXPECT_TRUE(seen.openerHidden);
    EXPECT_GT(seen.inked, 1000);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(DrawingWindowHooks, Z3dAndZofOfAStoredSupportGoThroughTheBatchWriters)
{
    zapra::sheets::WriteSupportModelFile = nullptr;
    zapra::sheets::WritePlantMacroFile = nullptr;
    InstallDrawingWindowFileWriters();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList proposed;
    // Stands in for the file dialog: it notes the proposed name and sends the file to the
    // temporary folder.
    zapra::sheets::ChooseExportFile = [&](QWidget *, const QString &, const QString &name, const QString &,
                                          const QString &) {
        proposed << name;
        return dir.filePath(name);
    };

    Calculated(101);
    const char mark[] = "H-7";
    // sizeof counts the terminator, so 4 - 1 = 3 characters are copied: H, - and 7 at indexes 0 to
    // 2. The rest of the field is filled with blanks, which must not turn up in the file names.
    for (std::size_t i = 0; i < KFields.K_POS_NR.size(); ++i)
        KFields.K_POS_NR[i] = i < sizeof mark - 1 ? char16_t(mark[i]) : u' ';
    QString error;
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
    const std::int64_t key = KFields.K_F_NR_AUS;
    ClearSupportRecord();
    ClearPartList();
    CurrentSupportKeyText = QString::number(key);
    OpenedFromReview = true;
    TFMIV2 window;
    window.show();
    QTest::qWait(30); // the queued load

    // A file that cannot be opened gives an empty list, so a missing export shows up in the size
    // checks below. Latin-1 maps each byte to one character.
    const auto lines = [&](const QString &name) {
        QFile file(dir.filePath(name));
        QStringList all;
        if (file.open(QIODevice::ReadOnly)) {
            QTextStream in(&file);
            in.setEncoding(QStringConverter::Latin1);
            while (!in.atEnd())
                all << in.readLine();
        }
        return all;
    };

    ASSERT_TRUE(window.Z3DDateierstellen1->isEnabled());
    window.Z3DDateierstellen1->trigger();
    ASSERT_TRUE(window.ZOF_0->isEnabled());
    window.ZOF_0->trigger();
    // The lambda holds references to proposed and dir, so it must not stay installed once they go
    // out of scope.
    zapra::sheets::ChooseExportFile = nullptr;
    zapra::sheets::WriteSupportModelFile = nullptr;
    zapra::sheets::WritePlantMacroFile = nullptr;

    // Comparing the whole list also proves the order and that each command asked for a name
    // exactly once.
    EXPECT_EQ(proposed, QStringList({QStringLiteral("H-7.Z3D"), QStringLiteral("H-7.ZOF")}))
        << "the hanger mark names the files";
    const QStringList z3d = lines(QStringLiteral("H-7.Z3D"));
    // Guards at(3) below, which needs an index inside the list; counting from 0, that is the
    // fourth line.
    ASSERT_GT(z3d.size(), 10) << "no model file written";
    EXPECT_EQ(z3d.at(3), QStringLiteral("$*     003 Hanger mark No            : /H-7"));
    // Matches lines such as "$*     410 01|...": the row number must have two digits followed by a
    // bar.
    EXPECT_GE(z3d.filter(QRegularExpression(QStringLiteral("^\\$\\*     410 \\d\\d\\|"))).size(), 5)
        << "a table row per part of the support";
    const QStringList zof = lines(QStringLiteral("H-7.ZOF"));
    // first() and last() need a non-empty list, hence an assertion that ends the test here.
    ASSERT_FALSE(zof.isEmpty()) << "no macro file written";
    EXPECT_EQ(zof.first(), QStringLiteral("--     000 Begin ZAPRA-Data"));
    EXPECT_TRUE(zof.contains(QStringLiteral("NEW RESTR /H-7/RE")));
    EXPECT_EQ(zof.last(), QStringLiteral("$."));
}

} // namespace
