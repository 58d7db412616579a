// The backup window and the e-mail window over fresh databases: Start with
// a chosen file, Abort, progress, and the hand-over to a fake xdg-email
// that records its arguments and reads the attachment with isql-fb.
#include "BackupFixture.h"

#include "common/gui/FPROGRESS.h"
#include "data/config/uZapraV10Config.h"
#include "lists/gui/MIVS8.h"
#include "lists/gui/MIVS8mail.h"
#include "lists/uBackupMail.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using zapra::test::BackupFixture;

namespace {

/// Moves the drawings of `keys` to the right list and orders it by hanger
/// mark (A-3, B-1, C-2: the order 3, 1, 2).
void ChooseByMark(TFMIVS8 &form, const std::set<qint64> &keys)
{
    // Runs from the last row up to row 1, because moving a row to the right list takes it out of
    // this grid and shifts the rows below it. Going upwards, the row numbers still to be visited
    // stay valid. Row 0 is the title row and is left alone.
    for (int row = form.StringGrid1->RowCount() - 1; row >= 1; --row)
        if (keys.count(form.StringGrid1->Cells(5, row).toLongLong())) {
            // The button moves whatever is selected, so the selection is set to exactly this one
            // row before the click.
            form.StringGrid1->SelectRows(row, row);
            QTest::mouseClick(form.SingelRechts, Qt::LeftButton);
        }
    // The drawings arrive in the order of the loop above, from the bottom up. Sorting afterwards
    // makes the result independent of that, so tests can rely on Key3, Key1, Key2.
    form.StringGrid2->SortOnCol(2, true);
}

// Gives each test a newly built and shown window on the fixture's databases, and one check for the
// idle state that each ending of a run must return to.
class BackupWindow : public BackupFixture
{
protected:
    void SetUp() override
    {
        // The fixture goes first: the window must find its databases when it is built and shown.
        // The first test reads the record count right after this.
        BackupFixture::SetUp();
        form = std::make_unique<TFMIVS8>();
        form->show();
    }
    void TearDown() override
    {
        // Destroys the window before the fixture clears up, the reverse of SetUp, so that no
        // window outlives the data it works on.
        form.reset();
        BackupFixture::TearDown();
    }
    // The idle state after a run, whether it finished or was aborted: Abort is off, the other
    // controls are on again and the progress window is gone. It holds only while drawings are
    // still chosen, since Start is disabled with an empty right list.
    void ExpectControlsRestored()
    {
        EXPECT_FALSE(form->Abbrechen->isEnabled());
        EXPECT_TRUE(form->Start->isEnabled());
        EXPECT_TRUE(form->BitBtn1->isEnabled());
        EXPECT_TRUE(form->Panel2->isEnabled() && form->Panel4->isEnabled());
        EXPECT_EQ(form->Progress(), nullptr);
    }
    std::unique_ptr<TFMIVS8> form;
};

} // namespace

// Follows one complete run. The click on Start returns only when the run is over, so what happens
// in between is collected in the two callbacks and compared afterwards.
TEST_F(BackupWindow, StartAsksForTheFileShowsProgressAndEndsWithFinished)
{
    // Compares only the last 44 characters, the length of the expected text, so whatever stands
    // before them in the title does not matter.
    EXPECT_EQ(form->windowTitle().right(44), QStringLiteral("- Create backup of stored drawings (ZBF out)"));
    EXPECT_FALSE(form->Start->isEnabled());
    EXPECT_EQ(form->StatusBar1->currentMessage(), QStringLiteral("Number of records: 4"));
    ChooseByMark(*form, {Key1, Key2, Key3});
    EXPECT_TRUE(form->Start->isEnabled());
    // Stored before the click so that the folder handed to ChooseFile can be compared with it.
    ZapraConfig().Settings().SetBackupPath(out.path());
    QString offered;
    // Stands in for the file dialog: it notes the folder the window proposes and answers with the
    // path at once, so the test does not wait for a user.
    form->ChooseFile = [&](const QString &folder) {
        offered = folder;
        return Destination();
    };
    QStringList labels;
    int step = -1;
    // Called with the writer before the run, when the window has already set its own OnDrawing.
    // The test wraps that handler instead of replacing it, otherwise neither progress nor Abort
    // would work.
    form->PrepareWriter = [&](zapra::lists::TBackupWriter &writer) {
        auto inner = writer.OnDrawing;
        // Copies `inner` by value, because that local variable is gone by the time the writer
        // calls this handler. The test's own variables outlive the click and can be taken by
        // reference.
        writer.OnDrawing = [&, inner](int position, int count) {
            // The window's handler runs first, as it updates the progress; the label read next
            // would otherwise still be that of the drawing before.
            const bool go = inner(position, count);
            labels << form->Progress()->Label1->text();
            step = form->Progress()->ProgressBar1->Step();
            EXPECT_TRUE(form->Abbrechen->isEnabled());
            EXPECT_FALSE(form->BitBtn1->isEnabled());
            return go;
        };
    };
    QTest::mouseClick(form->Start, Qt::LeftButton);
    EXPECT_EQ(offered, out.path());
    EXPECT_EQ(labels, (QStringList{"1 / 3", "2 / 3", "3 / 3"}));
    // Three chosen drawings and the title row make 4 rows, and 100 div 4 is 25.
    EXPECT_EQ(step, 25) << "100 div the rows with the title row";
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text, TFMIVS8::FinishedText());
    // The rows come out as 3, 1, 2, the order of the sorted right list and not that of the keys.
    EXPECT_EQ(Rows(Destination(), "SELECT K_F_NR_AUS FROM KONSTR10 ORDER BY K_SAV_ORDER"),
              (QStringList{"100000003", "100000001", "100000002"}));
    EXPECT_EQ(ZapraConfig().Settings().GetBackupPath(), out.path());
    ExpectControlsRestored();
}

TEST_F(BackupWindow, AbortPressedAsTheRunStartsWritesNothing)
{
    ChooseByMark(*form, {Key1});
    form->ChooseFile = [&](const QString &) { return Destination(); };
    // Pressed while the run lets pending events through, before any file.
    QTimer::singleShot(0, form.get(), [this] { QTest::mouseClick(form->Abbrechen, Qt::LeftButton); });
    // The timer above is already queued, but its press can only arrive once this click has started
    // the run and the run handles events. Before that, Abort is disabled and a click on it would
    // do nothing.
    QTest::mouseClick(form->Start, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 1u);
    // An abort before the copy has a text and type of its own; one during the copy reports
    // "Process was terminated !" instead.
    EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("The process will be terminated!"));
    EXPECT_EQ(messages.Requests()[0].type, mtWarning);
    EXPECT_TRUE(FilesIn(out.path()).isEmpty());
    ExpectControlsRestored();
}

TEST_F(BackupWindow, AbortDuringTheCopyKeepsTheOlderFile)
{
    {
        // The inner block closes this file, so its content is on disk before the run starts.
        QFile old(Destination());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older");
    }
    ChooseByMark(*form, {Key1, Key2, Key3});
    form->ChooseFile = [&](const QString &) { return Destination(); };
    form->PrepareWriter = [&](zapra::lists::TBackupWriter &writer) {
        auto inner = writer.OnDrawing;
        writer.OnDrawing = [&, inner](int position, int count) {
            // Presses Abort at drawing 2 of 3 and before calling the window's handler, so that
            // this very call can already answer with a stop.
            if (position == 2)
                QTest::mouseClick(form->Abbrechen, Qt::LeftButton);
            return inner(position, count);
        };
    };
    QTest::mouseClick(form->Start, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("Process was terminated !"));
    QFile old(Destination());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older"));
    // The single name shows that the unfinished file has been removed as well, not only that the
    // older one has survived.
    EXPECT_EQ(FilesIn(out.path()), QStringList{"drawings.ZBF100"});
    ExpectControlsRestored();
}

TEST_F(BackupWindow, AKeyCellThatIsNoKeyIsRefused)
{
    ChooseByMark(*form, {Key1, Key2});
    // Column 5 holds the key that ChooseByMark compares. The new text is not a number, yet it
    // would still read as valid SQL inside a bracketed key condition. The run has to stop before
    // any file is created, and the message has to quote the cell.
    form->StringGrid2->SetCells(5, 1, QStringLiteral("1) OR (1=1"));
    form->ChooseFile = [&](const QString &) { return Destination(); };
    QTest::mouseClick(form->Start, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_TRUE(messages.Requests()[0].text.contains(QStringLiteral("\"1) OR (1=1\"")));
    EXPECT_TRUE(FilesIn(out.path()).isEmpty());
    // After the refusal the window must still react to the keyboard, and Escape closes it.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

namespace {

/// A fake xdg-email first on PATH: records its arguments (NUL-separated),
/// counts the attachment's drawings with isql-fb, ends with FAKE_MAIL_EXIT.
class BackupMail : public BackupFixture
{
protected:
    void SetUp() override
    {
        BackupFixture::SetUp();
        ASSERT_TRUE(bin.isValid());
        QFile script(QDir(bin.path()).filePath(QStringLiteral("xdg-email")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Both %1 become the folder of the script, while %s is left to printf because arg()
        // replaces only numbered places. "$6" is the attachment, since the call is --subject,
        // text, --body, text, --attach, file. Errors of isql-fb go into the count file too, so a
        // bad attachment shows up there.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1/args'\n"
                                    "echo 'SELECT COUNT(*) FROM KONSTR10;' | isql-fb -q \"$6\" > '%1/count' 2>&1\n"
                                    "exit ${FAKE_MAIL_EXIT:-0}\n")
                         .arg(bin.path())
                         .toUtf8());
        // Closed before anything runs it: the content must be written out, and Linux refuses to
        // execute a file that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        // The old PATH stays behind the new folder, because the script itself needs isql-fb from
        // there.
        qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);
        form = std::make_unique<TFMIVS8mail>();
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        // The environment belongs to the whole test process. Without this, later tests would find
        // the fake program or inherit its exit code.
        qputenv("PATH", oldPath);
        qunsetenv("FAKE_MAIL_EXIT");
        BackupFixture::TearDown();
    }
    QStringList Arguments() const
    {
        QFile file(QDir(bin.path()).filePath(QStringLiteral("args")));
        // A missing file means the script has not run, so an empty list stands for "nothing handed
        // over".
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList args = QString::fromUtf8(file.readAll()).split(QChar(0));
        // Each argument ends with a NUL, so the split leaves one empty piece at the end: 6
        // arguments give 7 pieces. NUL is used because the body contains line breaks.
        args.removeLast();
        return args;
    }
    QString ErrorTexts() const
    {
        QStringList texts;
        for (const TMessageRequest &r : messages.Requests())
            texts << r.text;
        return texts.join(u'|');
    }
    QTemporaryDir bin;
    QByteArray oldPath;
    std::unique_ptr<TFMIVS8mail> form;
};

} // namespace

TEST(BackupMailTexts, BodyBytesAndResultCodes)
{
    // Pins the exact characters: line ends are \n\r in this order, and a comma follows each
    // drawing but the last.
    EXPECT_EQ(zapra::lists::BackupMailBody({"1-3-100", "3-3-100"}),
              QStringLiteral("\n\r\n\rThe attached file in this e-mail includes the drawing(s) : \n\r\n\r"
                             "          1-3-100,\n\r          3-3-100\n\r\n\r\n\r        "));
    EXPECT_EQ(zapra::lists::BackupMailSubject(), QStringLiteral("ZAPRA drawings"));
    EXPECT_EQ(zapra::lists::BackupMailAttachmentName(), QStringLiteral("ZAPRAV10drawings.zbf100"));
    // One row per way a hand-over can end. A program that was not found gives MailNoMailProgram,
    // as do exit codes 3 and 4. A crash outweighs the exit code: 0 with `crashed` set gives 2, not
    // 0.
    struct Case
    {
        bool found;
        int exit;
        bool crashed;
        int code;
    } cases[] = {{false, -1, false, zapra::lists::MailNoMailProgram}, {true, 0, false, 0}, {true, 1, false, 2},
                 {true, 2, false, 11}, {true, 3, false, zapra::lists::MailNoMailProgram},
                 {true, 4, false, zapra::lists::MailNoMailProgram}, {true, 5, false, 12}, {true, 0, true, 2}};
    for (const Case &c : cases) {
        zapra::mail::TMailHandOver h;
        h.found = c.found;
        h.exitCode = c.exit;
        h.crashed = c.crashed;
        EXPECT_EQ(zapra::lists::MailResultCode(h), c.code) << c.exit;
    }
    EXPECT_TRUE(zapra::lists::MailResultText(0).isEmpty());
    EXPECT_EQ(zapra::lists::MailResultText(1), QStringLiteral("The user canceled the process; no message was sent."));
    EXPECT_EQ(zapra::lists::MailResultText(zapra::lists::MailNoMailProgram),
              QStringLiteral("No mail program was found (xdg-email is missing or could not hand the message over); no "
                             "message was sent."));
    // Where the backup file is, while it is there.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ZAPRAV10drawings.zbf100"));
    // The file does not exist yet, so the text stays without a path. The same call is repeated
    // below once an empty file has been created, and then it names the place.
    EXPECT_EQ(zapra::lists::MailFailureText(2, file), zapra::lists::MailResultText(2)) << "no file, no place named";
    QFile backup(file);
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.close();
    EXPECT_EQ(zapra::lists::MailFailureText(2, file),
              zapra::lists::MailResultText(2) + QStringLiteral("\nThe backup file is \"%1\".").arg(file));
    EXPECT_TRUE(zapra::lists::MailFailureText(0, file).isEmpty());
}

TEST_F(BackupMail, TheAttachmentReachesTheMailProgramWithSubjectAndBody)
{
    EXPECT_EQ(form->windowTitle().right(26), QStringLiteral("- Send drawings via e-mail"));
    // By mark, Key3 (A-3) comes before Key1 (B-1), which is why the body is expected to list
    // 3-3-100 first.
    ChooseByMark(*form, {Key1, Key3});
    QTest::mouseClick(form->Start, Qt::LeftButton);
    EXPECT_TRUE(messages.Requests().empty()) << ErrorTexts().toStdString();
    const QStringList args = Arguments();
    // Must stop the test on a wrong count, as the lines below index up to args[5].
    ASSERT_EQ(args.size(), 6) << args.join(u'|').toStdString();
    EXPECT_EQ(args[0], QStringLiteral("--subject"));
    EXPECT_EQ(args[1], QStringLiteral("ZAPRA drawings"));
    EXPECT_EQ(args[2], QStringLiteral("--body"));
    EXPECT_EQ(args[3], zapra::lists::BackupMailBody({"3-3-100", "1-3-100"}));
    EXPECT_EQ(args[4], QStringLiteral("--attach"));
    EXPECT_EQ(QFileInfo(args[5]).fileName(), QStringLiteral("ZAPRAV10drawings.zbf100"));
    EXPECT_EQ(form->DestinationFile, args[5]);
    EXPECT_TRUE(QFileInfo::exists(args[5])) << "kept for the mail program";
    QFile count(QDir(bin.path()).filePath(QStringLiteral("count")));
    ASSERT_TRUE(count.open(QIODevice::ReadOnly));
    // simplified() turns the isql-fb output into words with single spaces, the count being the
    // last. The space before the 2 keeps a number such as 12 from matching.
    EXPECT_TRUE(QString::fromUtf8(count.readAll()).simplified().endsWith(QStringLiteral(" 2")));

    // A second send writes into a folder of its own.
    const QString first = args[5];
    QTest::mouseClick(form->Start, Qt::LeftButton);
    EXPECT_NE(Arguments().value(5), first);
    // The second send must not clear away the first attachment, which a mail program may still
    // have to read.
    EXPECT_TRUE(QFileInfo::exists(first));
}

TEST_F(BackupMail, ExitCodesOfTheHandOverAndNoMailProgram)
{
    ChooseByMark(*form, {Key1});
    struct Case
    {
        const char *exit;
        int code;
    } cases[] = {{"0", 0},
                 {"2", 11},
                 {"5", 12},
                 {"3", zapra::lists::MailNoMailProgram},
                 {"4", zapra::lists::MailNoMailProgram},
                 {"1", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.exit);
        // Each round expects exactly one message or none, so those of the round before have to go
        // first.
        messages.Clear();
        qputenv("FAKE_MAIL_EXIT", c.exit);
        QTest::mouseClick(form->Start, Qt::LeftButton);
        if (c.code == 0) {
            EXPECT_TRUE(messages.Requests().empty());
        } else {
            ASSERT_EQ(messages.Requests().size(), 1u);
            EXPECT_EQ(messages.Requests()[0].type, mtError);
            // DestinationFile is read after the click, because each send writes to a new place.
            EXPECT_EQ(messages.Requests()[0].text,
                      zapra::lists::MailResultText(c.code) + QStringLiteral("\nThe backup file is \"%1\".")
                                                                 .arg(form->DestinationFile));
        }
    }
    // No xdg-email at all: the same as no mail program, and the backup is
    // there to be sent by hand.
    messages.Clear();
    QTemporaryDir empty;
    // PATH now holds just an empty folder, so neither the fake nor an installed xdg-email can be
    // found. TearDown puts the old value back.
    qputenv("PATH", empty.path().toUtf8());
    QTest::mouseClick(form->Start, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text,
              QStringLiteral("No mail program was found (xdg-email is missing or could not hand the message over); no "
                             "message was sent.\nThe backup file is \"%1\".")
                  .arg(form->DestinationFile));
    EXPECT_TRUE(QFileInfo(form->DestinationFile).isFile());
}

TEST_F(BackupMail, AFailedBackupHandsNothingOverAndLeavesNoFile)
{
    ChooseByMark(*form, {Key1});
    // An unfinished CREATE TABLE makes the creation of the backup database fail, well before the
    // mail step.
    form->PrepareWriter = [](zapra::lists::TBackupWriter &writer) { writer.SchemaScript = QStringLiteral("CREATE TABLE X (;"); };
    QTest::mouseClick(form->Start, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_TRUE(messages.Requests()[0].text.startsWith(QStringLiteral("Error while creating backup file")));
    EXPECT_TRUE(Arguments().isEmpty()) << "nothing handed over";
    EXPECT_FALSE(QFileInfo::exists(form->DestinationFile));
    EXPECT_TRUE(FilesIn(QFileInfo(form->DestinationFile).absolutePath()).isEmpty());
}
