// Print jobs through the PDF switch, the printer directory seam and the
// no-printer notice.

#include "platform/print/Printer.h"

#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zapra::print;

namespace {

/// What pdfinfo says of a file: its lines "Key: value".
QString pdfInfo(const QString &file)
{
    // Needs the pdfinfo tool on the machine that runs the tests; only its standard output is used.
    const zapra::test::ProcessResult info = zapra::test::runProcess(QStringLiteral("pdfinfo"), {file});
    return info.out;
}

// The colon belongs to the match, so a key has to be complete to be found. From "Pages:   2" the
// key and colon are cut off and the padding trimmed, which leaves "2". A key that does not occur
// gives an empty string.
QString pdfInfoValue(const QString &info, const QString &key)
{
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

// Gives each test an empty folder for PDF jobs and collects the notices in a list. The shared
// printer, the PDF folder, the notice and the printer directory all outlive a test, so whatever a
// test changes there must be put back in TearDown.
class PrintJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fFolder.isValid());
        SetPdfFolder(fFolder.path());
        // The handler holds a pointer to this fixture, so it must be replaced before the fixture
        // is destroyed.
        fPreviousNotice = SetNoPrinterNotice([this](const QString &text) { fNotices << text; });
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test in the middle of its job. The job is ended first, while
        // its folder is still set, so that the next test can begin one.
        Printer().Abort();
        SetPdfFolder({});
        SetNoPrinterNotice(fPreviousNotice);
        SetPrinterDirectory(SystemPrinterDirectory());
    }

    // Hidden files are listed too, so that a leftover under a dotted name would be noticed. The
    // list comes sorted by name.
    QStringList filesInFolder() const { return QDir(fFolder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir fFolder;
    QStringList fNotices;
    TNoPrinterNotice fPreviousNotice;
};

} // namespace

TEST_F(PrintJobTest, ATwoPageLandscapeJobBecomesOnePdfFileWithItsTitle)
{
    TPrinter &printer = Printer();
    printer.SetTitle(QStringLiteral("ZAPRA17004"));
    printer.SetOrientation(TPrinterOrientation::Landscape);
    ASSERT_TRUE(printer.BeginDoc());
    EXPECT_TRUE(printer.Printing());
    EXPECT_EQ(printer.PageNumber(), 1);
    // The same canvas serves both pages; NewPage does not call for fetching it again.
    zapra::gdi::QPainterDeviceContext &dc = printer.Canvas();
    // Landscape A4 at 600 pixels per inch.
    EXPECT_EQ(dc.deviceCaps(zapra::gdi::DeviceCap::LOGPIXELSX), 600);
    // Qt keeps page sizes in whole points (842 × 595): a few pixels under
    // the exact 297 × 210 mm.
    EXPECT_NEAR(dc.deviceCaps(zapra::gdi::DeviceCap::HORZRES), 297.0 / 25.4 * 600, 5);
    // 210 mm are 4960.6 pixels and 595 points are 4958.3, which the tolerance of 5 covers.
    EXPECT_NEAR(dc.deviceCaps(zapra::gdi::DeviceCap::VERTRES), 210.0 / 25.4 * 600, 5);
    EXPECT_EQ(printer.PageWidth(), dc.deviceCaps(zapra::gdi::DeviceCap::HORZRES));
    dc.drawText({0, 0, printer.PageWidth(), printer.PageHeight()}, u"first page", zapra::gdi::DT_CENTER);
    ASSERT_TRUE(printer.NewPage());
    EXPECT_EQ(printer.PageNumber(), 2);
    dc.drawText({0, 0, printer.PageWidth(), printer.PageHeight()}, u"second page", zapra::gdi::DT_CENTER);
    ASSERT_TRUE(printer.EndDoc());
    EXPECT_FALSE(printer.Printing());

    const QString file = QDir(fFolder.path()).filePath(QStringLiteral("job-0001.pdf"));
    EXPECT_EQ(printer.LastPdfFile(), file);
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("job-0001.pdf")});
    const QString info = pdfInfo(file);
    EXPECT_EQ(pdfInfoValue(info, QStringLiteral("Pages")), QStringLiteral("2")) << info.toStdString();
    EXPECT_EQ(pdfInfoValue(info, QStringLiteral("Title")), QStringLiteral("ZAPRA17004"));
    EXPECT_EQ(pdfInfoValue(info, QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)"));
    // The dash sends the text to standard output. Finding the words also shows that the pages hold
    // real text and not just shapes.
    const zapra::test::ProcessResult text = zapra::test::runProcess(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    EXPECT_TRUE(text.out.contains("first page")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("second page"));
}

TEST_F(PrintJobTest, JobsAreNumberedInJobOrderAfterTheFilesAlreadyThere)
{
    TPrinter &printer = Printer();
    printer.SetOrientation(TPrinterOrientation::Portrait);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(printer.BeginDoc());
        ASSERT_TRUE(printer.EndDoc());
    }
    // An empty file is enough, since only its name counts. The next number follows the highest one
    // present, so the job becomes 8 and does not fill the gap at 3.
    QFile old(QDir(fFolder.path()).filePath(QStringLiteral("job-0007.pdf")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    ASSERT_TRUE(printer.BeginDoc());
    ASSERT_TRUE(printer.EndDoc());
    EXPECT_EQ(filesInFolder(), (QStringList{QStringLiteral("job-0001.pdf"), QStringLiteral("job-0002.pdf"),
                                            QStringLiteral("job-0007.pdf"), QStringLiteral("job-0008.pdf")}));
    EXPECT_EQ(pdfInfoValue(pdfInfo(printer.LastPdfFile()), QStringLiteral("Page size")),
              QStringLiteral("595 x 842 pts (A4)"));
}

TEST_F(PrintJobTest, AnAbortedJobLeavesNoFileAndTheNextJobRuns)
{
    TPrinter &printer = Printer();
    ASSERT_TRUE(printer.BeginDoc());
    ASSERT_TRUE(printer.NewPage());
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(printer.Aborted());
    // With no job running, these calls report failure by their result, whereas Canvas throws.
    EXPECT_FALSE(printer.NewPage());
    EXPECT_FALSE(printer.EndDoc());
    EXPECT_TRUE(filesInFolder().isEmpty()) << filesInFolder().join(u' ').toStdString();
    EXPECT_THROW(printer.Canvas(), std::logic_error);

    ASSERT_TRUE(printer.BeginDoc());
    EXPECT_FALSE(printer.Aborted());
    ASSERT_TRUE(printer.EndDoc());
    // The aborted job did not use up a number: the next one is 1 again.
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("job-0001.pdf")});
}

TEST_F(PrintJobTest, WithoutAPrinterNoJobBeginsAndTheUserIsTold)
{
    SetPdfFolder({});
    // The directory is a pair of functions, the first listing the installed names and the second
    // giving the default. Here both come back empty.
    SetPrinterDirectory({[] { return QStringList(); }, [] { return QString(); }});
    EXPECT_FALSE(TPrinter::PrinterInstalled());
    EXPECT_TRUE(Printer().PrinterName().isEmpty());
    EXPECT_FALSE(Printer().BeginDoc());
    EXPECT_FALSE(Printer().Printing());
    EXPECT_FALSE(PrinterSetupDialog(nullptr));
    // One notice for the refused job and one for the refused dialog; asking for the name or for
    // installed printers adds none.
    EXPECT_EQ(fNotices, (QStringList{NoPrinterText(), NoPrinterText()}));
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(PrintJobTest, TheNoPrinterNoticeIsAWarningBoxByDefault)
{
    SetPdfFolder({});
    SetPrinterDirectory({[] { return QStringList(); }, [] { return QString(); }});
    // An empty function brings back the built-in message box.
    SetNoPrinterNotice({});
    QString seen;
    // The box is modal and holds BeginDoc until it is closed. The timer is therefore queued
    // beforehand and fires in the box's own event loop, where it reads the text and accepts the
    // box.
    QTimer::singleShot(0, [&seen] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->objectName() == u"NoPrinterBox") {
                seen = box->text();
                box->accept();
            }
    });
    EXPECT_FALSE(Printer().BeginDoc());
    EXPECT_EQ(seen, NoPrinterText());
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(PrintJobTest, ThePrinterNameIsTheChosenOneWhileInstalledElseTheDefault)
{
    SetPdfFolder({});
    SetPrinterDirectory({[] { return QStringList{QStringLiteral("Office"), QStringLiteral("Plotter")}; },
                         [] { return QStringLiteral("Office"); }});
    // A printer of its own keeps the chosen name out of the shared one, which other tests use.
    TPrinter printer;
    EXPECT_TRUE(TPrinter::PrinterInstalled());
    EXPECT_EQ(TPrinter::DefaultPrinterName(), QStringLiteral("Office"));
    EXPECT_EQ(printer.PrinterName(), QStringLiteral("Office"));
    printer.SetPrinterName(QStringLiteral("Plotter"));
    EXPECT_EQ(printer.PrinterName(), QStringLiteral("Plotter"));
    // A name that is not in the directory falls back to the default without an error.
    printer.SetPrinterName(QStringLiteral("Gone"));
    EXPECT_EQ(printer.PrinterName(), QStringLiteral("Office"));
    // Once a PDF folder is set, it takes precedence over both the chosen and the default printer.
    SetPdfFolder(fFolder.path());
    EXPECT_EQ(printer.PrinterName(), QStringLiteral("PDF"));
}
