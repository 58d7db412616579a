// The paint box through a scripted stand-in of the drawing library: what
// each result code posts and does to the box, the window it hands the
// library, the 180-degree rule and the records after a paint.

#include "SheetsTestSupport.h"

#include "platform/gdi/RecordingDeviceContext.h"
#include "sheets/EXTDRAW.h"
#include "sheets/gui/EXTDRAWPaintbox.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace zapra;
using zapra::test::TScriptedLibrary;

namespace {

/// A drawing window as far as the paint box is concerned.
class TMessageWindow : public QWidget, public IDrawLibMessageReceiver
{
public:
    // Holds what arrived in order of delivery. A clear is logged as the text "<clear>", so one
    // list comparison shows both the texts and a clear.
    QStringList Received;
    void DrawLibMessage(const QString &text) override { Received << text; }
    void DrawLibClear() override { Received << QStringLiteral("<clear>"); }
};

// The members are built anew for each test, while the drawing records (PartList, KFields,
// Uebergabe2, Uebergabe3) are globals that SetUp has to reset.
class PaintboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before anything else because the paints read the global records, and a test may
        // have left its own values in them.
        test::ResetDrawingState();
        fSettings.SetDrwBackgroundColor(0xFFFFFF);
        // The box is painted by the test alone (render), never by the window
        // system; the active window is a drawing window of its own.
        fBox = new TDllDrawPaintbox(&fBoxHost);
        fBox->SetSettings(&fSettings);
        fBox->resize(500, 400);
        fWindow.resize(200, 100);
        fWindow.show();
        fWindow.activateWindow();
        // The box's messages reach the drawing window that is active when they are posted, so a
        // test begun before the activation would see an empty Received.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fWindow));
        // The rectangles, the centre pixel and the text area expected below are worked out from
        // 500 x 400.
        ASSERT_EQ(fBox->size(), QSize(500, 400));
        // A hidden picture keeps the library from being asked at all, so each test starts with a
        // visible one.
        fBox->SetPictVisible(true);
    }

    /// One paint of the box, then the queued messages delivered.
    void paint()
    {
        // Sized like the box, so the paint covers all of it and nothing is clipped.
        QImage image(fBox->size(), QImage::Format_RGB32);
        // Calls the library before it returns, but the messages it causes are still queued
        // afterwards. Without processEvents, Received would stay empty.
        fBox->render(&image);
        QCoreApplication::processEvents();
    }

    // One row: what the library answers, then what must be seen after one paint.
    struct CodeCase
    {
        std::int32_t code;
        // The text the library hands back with the code. Depending on the code it is shown,
        // ignored or taken as a picture name.
        const char16_t *text;
        /// Empty: nothing posted.
        const char *posted;
        // False means the box has stopped drawing the support: a further paint does not ask the
        // library until SetPictVisible(true).
        bool visibleAfter;
        bool abortAfter;
    };

    /// Each code painted with its text: what it posts and leaves of the box.
    void expectEachCodeAsTabled(const std::vector<CodeCase> &cases)
    {
        for (const CodeCase &c : cases) {
            SCOPED_TRACE(std::to_string(c.code) + " " + QString::fromUtf16(c.text).toStdString());
            // The three resets make the rows independent. A row that hides the picture would
            // otherwise keep the next one from reaching the library, and an old abort flag or
            // message would be counted against it.
            fWindow.Received.clear();
            fBox->SetPictVisible(true);
            fBox->SetDRAWDLL_ABORT(false);
            fLibrary.Code = c.code;
            fLibrary.Text = c.text;
            paint();
            // The pointer is dereferenced, so a row must give "" and not null for nothing posted.
            // The code -1 row is such a case, while code 0 does post a clear.
            const QStringList expected = *c.posted ? QStringList{QString::fromUtf8(c.posted)} : QStringList{};
            EXPECT_EQ(fWindow.Received, expected);
            EXPECT_EQ(fBox->PictVisible(), c.visibleAfter);
            EXPECT_EQ(fBox->DRAWDLL_ABORT(), c.abortAfter);
        }
    }

    test::TMemorySettings fSettings;
    QWidget fBoxHost;
    TMessageWindow fWindow;
    TDllDrawPaintbox *fBox = nullptr;
    TScriptedLibrary fLibrary;
    sheets::TScopedDrawLibrary fStandIn{fLibrary.Entry()};
};

} // namespace

TEST_F(PaintboxTest, EachResultCodePostsItsTextAndLeavesTheBoxAsTabled)
{
    // The codes fall into groups. 1 hides the picture and sets the abort flag; 2 and 99999 hide it
    // without the flag. From 100000 on the picture stays visible: 100001 to 100003 are warnings
    // with fixed texts, 600001 and 699999 ask for the dimensions, and the rest quote the library's
    // text in brackets.
    const std::vector<CodeCase> cases = {
        {0, u"", "<clear>", true, false},
        {-1, u"", "", true, false},
        {1, u"x", "DLL message: x", false, true},
        {2, u"2000xx", "Error # 2 detected!\r\nUnable to open file.", false, false},
        {99999, u"99999", "Error # 99999 detected!\r\nUnable to open file.", false, false},
        {100000, u"t", "Error # 100000 (t) detected! Drawing impossible", true, false},
        {600000, u"u", "Error # 600000 (u) detected! Drawing impossible", true, false},
        {700000, u"v", "Error # 700000 (v) detected! Drawing impossible", true, false},
        {100004, u"w", "Error # 100004 (w) detected! Drawing impossible", true, false},
        {100001, u"", "Parts could overlap! \r\nIncrease Pin-to-pin dimension if necessary.", true, false},
        {100002, u"", "Attention! Clamp base could overlap rods!", true, false},
        {100003, u"", "Attention! Rods inside of insulation!", true, false},
        {600001, u"", "Error # 600001 detected!\r\nCheck input dimensions.", true, false},
        {699999, u"", "Error # 699999 detected!\r\nCheck input dimensions.", true, false},
    };
    expectEachCodeAsTabled(cases);
}

/// The library answers a picture the graphic database lacks with the number
/// its name begins with and the name: a name of six digits and more is named
/// as a missing picture (not as input dimensions to check), and the box stops
/// drawing the support; texts that name no picture keep their messages.
TEST_F(PaintboxTest, AMissingPictureIsNamedAsSuchWhateverItsNumber)
{
    // The text counts as a picture name if it starts with the code's own digits, has six or more
    // of them and is no sentence. 740120 with "740120S" fits. "2000xx" has too few digits,
    // "630021" differs from code 630020, and "630020 and more" goes on after the name. 100002
    // keeps its warning even with a matching text.
    expectEachCodeAsTabled({
        {630020, u"630020", "Error # 630020 (graphic not found: 630020) detected! Drawing impossible", false, false},
        {740120, u"740120S", "Error # 740120 (graphic not found: 740120S) detected! Drawing impossible", false, false},
        {100004, u"100004", "Error # 100004 (graphic not found: 100004) detected! Drawing impossible", false, false},
        {2, u"2000xx", "Error # 2 detected!\r\nUnable to open file.", false, false},
        {630020, u"630021", "Error # 630020 detected!\r\nCheck input dimensions.", true, false},
        {630020, u"630020 and more", "Error # 630020 detected!\r\nCheck input dimensions.", true, false},
        {100002, u"100002", "Attention! Clamp base could overlap rods!", true, false},
    });
}

TEST_F(PaintboxTest, WarningsArePostedAtEveryPaintErrorsOnce)
{
    // A warning leaves the picture visible, so both paints reach the library and each posts the
    // text again.
    fLibrary.Code = 100002;
    paint();
    paint();
    EXPECT_EQ(fWindow.Received.size(), 2);
    fLibrary.Code = 2;
    paint();
    paint(); // the picture is hidden now: the library is not asked again
    // Two warnings and one error. The count of three library calls proves that the fourth paint
    // made none.
    EXPECT_EQ(fWindow.Received.size(), 3);
    EXPECT_EQ(fLibrary.Calls.size(), 3u);
}

TEST_F(PaintboxTest, AnErrorAbortFlagIsClearedByTheNextDrawingAttempt)
{
    fLibrary.Code = 1;
    paint();
    EXPECT_TRUE(fBox->DRAWDLL_ABORT());
    fLibrary.Code = 0;
    // Code 1 has hidden the picture, and without this the second paint would not reach the
    // library, which is the attempt that clears the flag.
    fBox->SetPictVisible(true);
    paint();
    EXPECT_FALSE(fBox->DRAWDLL_ABORT());
}

TEST_F(PaintboxTest, TheWindowIsCentredAt95PercentFromThreePartsAnd70Below)
{
    // At 95 percent the window is 475 x 380, which leaves margins of (500 - 475) / 2 = 12.5 and
    // (400 - 380) / 2 = 10.
    paint();
    ASSERT_EQ(fLibrary.Calls.size(), 1u);
    const TDrwRect &wide = fLibrary.Calls[0].View.Window;
    EXPECT_FLOAT_EQ(wide.Left, 12.5F);
    EXPECT_FLOAT_EQ(wide.Top, 10.0F);
    EXPECT_FLOAT_EQ(wide.Right, 487.5F);
    EXPECT_FLOAT_EQ(wide.Bottom, 390.0F);

    // Two parts are below the limit of three: 70 percent gives 350 x 280, with margins of 75 and
    // 60.
    PartList.Count = 2;
    paint();
    ASSERT_EQ(fLibrary.Calls.size(), 2u);
    const TDrwRect &small = fLibrary.Calls[1].View.Window;
    EXPECT_FLOAT_EQ(small.Left, 75.0F);
    EXPECT_FLOAT_EQ(small.Top, 60.0F);
    EXPECT_FLOAT_EQ(small.Right, 425.0F);
    EXPECT_FLOAT_EQ(small.Bottom, 340.0F);
}

TEST_F(PaintboxTest, TheLibraryGetsTheScreenFieldsAndAZeroedBufferAndNoScale)
{
    // Values other than the expected ones, so that a field passed through unchanged, or not put
    // back after the call, shows up below.
    Uebergabe2.Printing = 1;
    Uebergabe2.Preview = 1;
    Uebergabe2.ViewSplit = 2;
    Uebergabe3.PageScale = 0.25F;
    fSettings.SetDrwBackgroundColor(0x00FF00);
    paint();
    ASSERT_EQ(fLibrary.Calls.size(), 1u);
    const test::TLibraryCall &call = fLibrary.Calls[0];
    EXPECT_EQ(call.View.BackgroundColor, 0x00FF00);
    EXPECT_EQ(call.View.Printing, 0);
    EXPECT_EQ(call.View.Preview, 0);
    EXPECT_EQ(call.View.ViewSplit, 0);
    EXPECT_FLOAT_EQ(call.Dimensions.PageScale, 1.0F);
    EXPECT_TRUE(call.HadCanvas);
    EXPECT_FALSE(call.ScaleGiven);
    EXPECT_FALSE(call.ExtentsGiven);
    // The size of the message buffer offered to the library. It arrives zeroed, so text left from
    // an earlier call cannot be read as an answer.
    EXPECT_EQ(call.MessageSize, 32768);
    EXPECT_TRUE(call.BufferZeroed);
    // PageScale stays at 1.0; the view fields are the caller's again.
    EXPECT_FLOAT_EQ(Uebergabe3.PageScale, 1.0F);
    EXPECT_EQ(Uebergabe2.Printing, 1);
    EXPECT_EQ(Uebergabe2.ViewSplit, 2);
}

TEST_F(PaintboxTest, ABlackBackgroundSettingBecomesWhite)
{
    fSettings.SetDrwBackgroundColor(0);
    paint();
    // The white is written back to the settings and not just used for this paint, so later readers
    // of the setting see it too.
    EXPECT_EQ(fSettings.GetDrwBackgroundColor(), 0xFFFFFF);
    EXPECT_EQ(fBox->Color(), 0xFFFFFF);
    ASSERT_EQ(fLibrary.Calls.size(), 1u);
    EXPECT_EQ(fLibrary.Calls[0].View.BackgroundColor, 0xFFFFFF);
}

TEST_F(PaintboxTest, Configurations155And156AreDrawnTurnedOverOnlyAtAngleZero)
{
    struct TurnCase
    {
        std::int16_t configuration;
        std::int32_t angle;
        std::int32_t drawnAt;
    };
    // 155 and 156 at 0 are drawn at 180. 155 at 90 shows that another angle is kept, and 101 at 0
    // that other configurations are not turned.
    for (const TurnCase &c : {TurnCase{155, 0, 180}, TurnCase{156, 0, 180}, TurnCase{155, 90, 90},
                              TurnCase{101, 0, 0}}) {
        // Packs both numbers into one trace value: 155 at 90 reads 155090.
        SCOPED_TRACE(c.configuration * 1000 + c.angle);
        KFields.K_A_NR = c.configuration;
        Uebergabe2.Angle = c.angle;
        // Taken after the angle is set, since the whole record must be the same again after the
        // paint, including the angle that was 180 during the call.
        const TUebergabe2 before = Uebergabe2;
        fLibrary.Calls.clear();
        paint();
        ASSERT_EQ(fLibrary.Calls.size(), 1u);
        EXPECT_EQ(fLibrary.Calls[0].View.Angle, c.drawnAt);
        EXPECT_TRUE(test::SameBytes(Uebergabe2, before));
    }
}

TEST_F(PaintboxTest, TheViewRecordIsRestoredAlsoWhenTheLibraryFails)
{
    // One of the configurations whose angle is changed for the call, so there is something to
    // restore when the library throws.
    KFields.K_A_NR = 155;
    const TUebergabe2 before = Uebergabe2;
    fLibrary.Throw = true;
    paint();
    EXPECT_TRUE(test::SameBytes(Uebergabe2, before));
    // The exception does not leave the paint; its text arrives as an ordinary message.
    EXPECT_EQ(fWindow.Received, QStringList{QStringLiteral("scripted failure")});
}

TEST_F(PaintboxTest, SupportsWithImportErrorsOrOutsideTheSpecificationShowATextInstead)
{
    gdi::RecordingDeviceContext dc;
    KFields.K_FMT_NR = 1;
    // The import text appears even while the picture is hidden.
    fBox->SetPictVisible(false);
    // Called directly with a recording context, because the test needs the text calls themselves
    // and not pixels.
    fBox->GenerateSupportDrawing(dc);
    auto texts = dc.callsOf(gdi::RecordedCall::Kind::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].text ==
                u"Support was read in automatically\rand contains errors !\rPlease check datas !");
    // Each \r starts a new line, so the two breaks give three lines.
    EXPECT_EQ(texts[0].lines.size(), 3u);
    EXPECT_EQ(texts[0].format, gdi::DT_CENTER | gdi::DT_VCENTER);
    // The two points are the corners of the text's rectangle, here the whole box.
    EXPECT_EQ(texts[0].points[0], (gdi::Point{0, 0}));
    EXPECT_EQ(texts[0].points[1], (gdi::Point{500, 400}));

    dc.clear();
    // Taken back so that the second half tests the specification mark alone.
    KFields.K_FMT_NR = 0;
    KFields.K_KONST_KZ[0] = u'X';
    fBox->SetPictVisible(true);
    const TUebergabe2 before = Uebergabe2;
    fBox->GenerateSupportDrawing(dc);
    texts = dc.callsOf(gdi::RecordedCall::Kind::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].text == u"Data outside of the standard components' ranges - Check data!");
    // The calls were not cleared in between, so this covers both halves: neither text involves the
    // library.
    EXPECT_TRUE(fLibrary.Calls.empty());
    EXPECT_TRUE(test::SameBytes(Uebergabe2, before));
    // Posted messages are queued, so an empty list proves nothing before the queue has run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fWindow.Received.isEmpty());
}

TEST_F(PaintboxTest, AHiddenPictureIsOnlyBackground)
{
    fBox->SetPictVisible(false);
    fSettings.SetDrwBackgroundColor(0x0000FF);
    QImage image(fBox->size(), QImage::Format_RGB32);
    fBox->render(&image);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fLibrary.Calls.empty());
    EXPECT_TRUE(fWindow.Received.isEmpty());
    // Colour settings hold red in the lowest byte, so 0x0000FF is pure red, QColor(255, 0, 0). The
    // pixel is the centre of the box, where a support would be drawn.
    EXPECT_EQ(QColor(image.pixel(250, 200)), QColor(255, 0, 0));
}

TEST_F(PaintboxTest, TwoPostsInARowBothArriveWhole)
{
    fLibrary.Code = 100001;
    QImage image(fBox->size(), QImage::Format_RGB32);
    // Rendered without paint(), whose event processing would deliver the first message before the
    // second is posted.
    fBox->render(&image);
    fLibrary.Code = 100000;
    fLibrary.Text = u"second";
    fBox->render(&image);
    EXPECT_TRUE(fWindow.Received.isEmpty()); // queued: after the paint
    QCoreApplication::processEvents();
    EXPECT_EQ(fWindow.Received,
              (QStringList{QStringLiteral("Parts could overlap! \r\nIncrease Pin-to-pin dimension if necessary."),
                           QStringLiteral("Error # 100000 (second) detected! Drawing impossible")}));
    // Holds the last text posted; the earlier one is not kept there.
    EXPECT_EQ(fBox->LastMessage(), fWindow.Received.back());
}

TEST_F(PaintboxTest, ADialogActiveAtPostingGetsNothingAndNeitherDoesTheWindow)
{
    // The dialog is no message receiver. It is active while the box posts, and that moment decides
    // who gets the message.
    QDialog dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    fLibrary.Code = 100003;
    QImage image(fBox->size(), QImage::Format_RGB32);
    fBox->render(&image);
    dialog.close();
    // The drawing window is active again before the last events run. A receiver looked up at
    // delivery could therefore be this window, and the empty list rules that out.
    fWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fWindow));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fWindow.Received.isEmpty());
    // The text is remembered even when nobody receives it.
    EXPECT_EQ(fBox->LastMessage(), QStringLiteral("Attention! Rods inside of insulation!"));
}
