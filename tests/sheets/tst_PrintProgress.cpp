// The print-progress window over real print jobs (the PDF switch of the
// print layer): its counter and bar, Abort and Escape dropping the running
// job, and the design-code note reset.

#include "common/gui/FPROGRESS.h"
#include "platform/print/Printer.h"
#include "sheets/DesignCodeNote.h"
#include "sheets/gui/DRUCK.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using zapra::print::Printer;

namespace {

// SetUp points the print layer at a folder of the test's own, and the tests start their jobs on
// the shared Printer() themselves, so what pdfFiles() finds afterwards comes from that test's
// jobs.
class PrintProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fFolder.isValid());
        zapra::print::SetPdfFolder(fFolder.path());
        Printer().SetTitle(QStringLiteral("ZAPRA V10 - 17-3-4"));
        Printer().SetOrientation(zapra::print::TPrinterOrientation::Landscape);
    }
    void TearDown() override
    {
        // Printer() outlives the test, so a job left open by a failed assertion is dropped here,
        // before the folder setting is taken away.
        Printer().Abort();
        zapra::print::SetPdfFolder({});
    }

    // The star after .pdf also matches names that go on after it, so an empty list rules out such
    // leftovers as well as a finished file.
    QStringList pdfFiles() const { return QDir(fFolder.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files); }

    /// Prints page `page` of the job: a line of text on it.
    static void printPage(int page)
    {
        // BeginDoc has already opened page 1, so only later pages need NewPage; otherwise the PDF
        // would get a page too many.
        if (page > 1) {
            ASSERT_TRUE(Printer().NewPage());
        }
        // The digit is u'0' plus the page number, so 2 gives "page 2"; this works for one-digit
        // pages only.
        Printer().Canvas().drawText({0, 0, Printer().PageWidth(), Printer().PageHeight()},
                                    u"page " + std::u16string(1, static_cast<char16_t>(u'0' + page)),
                                    zapra::gdi::DT_CENTER | zapra::gdi::DT_VCENTER);
    }

    QTemporaryDir fFolder;
};

} // namespace

TEST_F(PrintProgressTest, ATwoPageJobCountsItsPagesAndEndsAsOnePdf)
{
    ASSERT_TRUE(Printer().BeginDoc());
    {
        // The window drops a running job when it is freed, so EndDoc must come before the end of
        // this block.
        TFDRUCKINFO info;
        info.SetTotal(2);
        info.show();
        EXPECT_EQ(info.windowTitle(), QStringLiteral("Print job in progress"));
        EXPECT_EQ(info.size(), QSize(346, 115));
        for (int page = 1; page <= 2 && !Printer().Aborted(); ++page) {
            info.StepTo(page);
            EXPECT_EQ(info.Label1->text(), QStringLiteral("%1 / 2").arg(page));
            EXPECT_EQ(info.ProgressBar1->Position(), page);
            printPage(page);
        }
        ASSERT_TRUE(Printer().EndDoc());
    }
    ASSERT_EQ(pdfFiles(), QStringList{QStringLiteral("job-0001.pdf")});
    const zapra::test::ProcessResult info =
        zapra::test::runProcess(QStringLiteral("pdfinfo"), {QDir(fFolder.path()).filePath(pdfFiles().front())});
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Title:\\s+ZAPRA V10 - 17-3-4\\n"))));
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts \\(A4\\)"))));
}

TEST_F(PrintProgressTest, AbortButtonAndEscapeDropTheRunningJob)
{
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Abort");
        // The second turn starts with Aborted() still true from the first. BeginDoc must clear it,
        // or the loop would not run and printed would stay 0.
        ASSERT_TRUE(Printer().BeginDoc());
        TFDRUCKINFO info;
        info.SetTotal(3);
        info.show();
        int printed = 0;
        for (int page = 1; page <= 3 && !Printer().Aborted(); ++page) {
            info.StepTo(page);
            if (Printer().Aborted())
                break;
            printPage(page);
            ++printed;
            // The abort comes after page 1 is printed, so the loop condition stops before page 2
            // and printed stays at 1 of 3.
            if (page == 1) {
                if (byEscape)
                    QTest::keyClick(&info, Qt::Key_Escape);
                else
                    QTest::mouseClick(info.Button1, Qt::LeftButton);
            }
        }
        EXPECT_EQ(printed, 1);
        EXPECT_FALSE(Printer().Printing());
        EXPECT_TRUE(Printer().Aborted());
        EXPECT_TRUE(pdfFiles().isEmpty()) << pdfFiles().join(u' ').toStdString();
        EXPECT_TRUE(info.isVisible()); // the opener frees it
    }
}

TEST_F(PrintProgressTest, FreeingTheWindowAbortsAJobLeftRunning)
{
    ASSERT_TRUE(Printer().BeginDoc());
    auto info = std::make_unique<TFDRUCKINFO>();
    info->SetTotal(1);
    info->StepTo(1);
    printPage(1);
    // Nothing has called Abort or EndDoc by now, so it is the window's destruction that must end
    // the job.
    info.reset();
    EXPECT_FALSE(Printer().Printing());
    EXPECT_TRUE(pdfFiles().isEmpty());
}

TEST_F(PrintProgressTest, PlacedCentredAcrossTheOpenerAThirdDown)
{
    QWidget opener;
    opener.setGeometry(100, 200, 900, 600);
    TFDRUCKINFO info;
    info.PlaceOn(&opener);
    const QRect frame = opener.frameGeometry();
    // 346 is the window's width. For an opener without a border this gives x = 100 + 450 - 173 =
    // 377 and y = 200 + 200 = 400.
    EXPECT_EQ(info.pos(), QPoint(frame.left() + frame.width() / 2 - 346 / 2, frame.top() + frame.height() / 3));
}

TEST(DesignCodeNote, ResetMeansNoNote)
{
    // A value other than 0 is set first, so that the reset has something to change.
    DesignCodeNote = 2;
    ResetDesignCodeNote();
    EXPECT_EQ(DesignCodeNote, 0);
}
