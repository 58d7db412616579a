// The new user's outputs on a desktop that lacks the programs they go to:
// "Excel" of the parts list and of the summary without a spreadsheet
// program, "Send drawings via e-mail" without a mail program; each says so
// and where its file is. And the customer's revision typed into the
// title-block data stands in the printed title block as it is stored,
// right-aligned at its column.

#include "UserWalkFixture.h"

#include "support/TestEnvironment.h"

#include "common/gui/MessageForm.h"
#include "data/store/KFields.h"
#include "forms/LMULSELCT.h"
#include "lists/gui/MIV4.h"
#include "lists/gui/MIVS8mail.h"
#include "platform/excel/Workbook.h"
#include "platform/print/Printer.h"
#include "sheets/gui/MIV2.h"
#include "sheets/gui/MIV7.h"
#include "sheets/gui/MIVOPRJ.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <tuple>

namespace {

using namespace zapra::test;

/// The desktop's opener (xdg-open) as it behaves: it takes every file and
/// starts, whether or not a program for the file follows.
class TWalkDesktopOpener : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toLocalFile(); }
};

/// A desktop without a spreadsheet and without a mail program, for a
/// test's time: xdg-mime is the real one over empty desktop tables, and
/// xdg-email ends as it does when it finds no mail program (status 3).
/// Files the desktop is asked to open go to `opener`.
class TBareDesktop
{
public:
    TBareDesktop()
    {
        EXPECT_TRUE(fBin.isValid() && fTables.isValid());
        const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        EXPECT_FALSE(xdgMime.isEmpty()) << "xdg-utils is installed by scripts/install-deps.sh";
        Script(QStringLiteral("xdg-mime"),
               QStringLiteral("XDG_DATA_HOME='%1' XDG_DATA_DIRS='%1' XDG_CONFIG_HOME='%1' XDG_CONFIG_DIRS='%1' "
                              "XDG_CURRENT_DESKTOP= DESKTOP_SESSION= KDE_FULL_SESSION= GNOME_DESKTOP_SESSION_ID= "
                              "exec '%2' \"$@\"")
                   .arg(fTables.path(), xdgMime));
        Script(QStringLiteral("xdg-email"),
               QStringLiteral("echo \"xdg-email: no method available for opening 'mailto:'\" >&2\nexit 3"));
        fPath = qgetenv("PATH");
        qputenv("PATH", fBin.path().toUtf8() + ':' + fPath);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
        fHook = zapra::excel::SetOpenFileHook({});
        fKeptBefore = zapra::excel::SetKeptWorkbookFolder(documents.path());
    }
    ~TBareDesktop()
    {
        zapra::excel::SetKeptWorkbookFolder(fKeptBefore);
        zapra::excel::SetOpenFileHook(fHook);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("PATH", fPath);
    }
    TWalkDesktopOpener opener;
    /// Where workbooks no program opens are kept (the user's documents).
    QTemporaryDir documents;

private:
    void Script(const QString &name, const QString &body)
    {
        QFile script(QDir(fBin.path()).filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body.toUtf8() + '\n');
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir fBin;
    QTemporaryDir fTables;
    QByteArray fPath;
    zapra::excel::TOpenFileHook fHook;
    QString fKeptBefore;
};

/// The file a box names in double quotes after `lead` ("" when none).
QString FileNamedAfter(const QString &text, const QString &lead)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QRegularExpression::escape(lead) + QStringLiteral("\"([^\"]+)\"")).match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

/// The box of `request` as the user sees it, kept as a picture.
void ShotOfBox(TWalkHands &hands, const TMessageRequest &request, const QString &name)
{
    std::unique_ptr<TMessageForm> box(BuildMessageForm(request.text, request.type, request.buttons, request.withHideBox));
    box->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    hands.shot(*box, name);
    box->close();
}

/// The last box shown since `before` boxes were.
std::optional<TMessageRequest> BoxAfter(const TScriptedMessagePresenter &messages, std::size_t before)
{
    if (messages.Requests().size() <= before)
        return std::nullopt;
    return messages.Requests().back();
}

} // namespace

TEST_F(UserWalk, ExcelAndEMailWithoutTheirProgramsSayWhereTheFilesAre)
{
    const std::int64_t first = StoreThroughDesigner([this] { DesignDemo(101); });
    const std::int64_t second = StoreThroughDesigner([this] { DesignDemo(202); });
    ASSERT_GT(first, 0) << LastMessageText.toStdString();
    ASSERT_GT(second, 0) << LastMessageText.toStdString();
    window->FirstActivation();
    TWalkHands hands = Hands();
    TBareDesktop desktop;
    messages.Clear();

    // The parts list's "Excel".
    std::optional<TMessageRequest> partsListBox;
    TScriptedUser partsList;
    partsList
        .Then<TFMULSELECT>(QStringLiteral("choose every drawing"),
                           [&](TFMULSELECT &list) {
                               QTest::mouseClick(list.NachRechts, Qt::LeftButton);
                               QTest::mouseClick(list.WEITER, Qt::LeftButton);
                           })
        .Then<TFMIV7>(
            QStringLiteral("Excel, then return"),
            [&](TFMIV7 &lists) {
                const std::size_t before = messages.Requests().size();
                QTest::mouseClick(lists.STARTEXCEL, Qt::LeftButton);
                partsListBox = BoxAfter(messages, before);
                QTest::mouseClick(lists.ENDE, Qt::LeftButton);
            },
            [](TFMIV7 &lists) { return lists.STARTEXCEL->isEnabled(); });
    window->RunCommand(QStringLiteral("RUNMIV7"));
    ASSERT_TRUE(partsList.NotDone().isEmpty()) << partsList.NotDone().join(QStringLiteral(", ")).toStdString()
                                               << "\nmessages: " << MessagesShown();

    // The summary's "Excel".
    std::optional<TMessageRequest> summaryBox;
    TScriptedUser summary;
    summary.Then<TFMIV4>(QStringLiteral("every drawing, start, Excel, return"), [&](TFMIV4 &lists) {
        QTest::mouseClick(lists.NachRechts, Qt::LeftButton);
        QTest::mouseClick(lists.START, Qt::LeftButton);
        const std::size_t before = messages.Requests().size();
        QTest::mouseClick(lists.STARTEXCEL, Qt::LeftButton);
        summaryBox = BoxAfter(messages, before);
        QTest::mouseClick(lists.BitBtn1, Qt::LeftButton);
    });
    window->RunCommand(QStringLiteral("RUNMIV4"));
    ASSERT_TRUE(summary.NotDone().isEmpty()) << summary.NotDone().join(QStringLiteral(", ")).toStdString()
                                             << "\nmessages: " << MessagesShown();

    // "Send drawings via e-mail".
    std::optional<TMessageRequest> mailBox;
    QString attachment;
    TScriptedUser mail;
    mail.Then<TFMIVS8mail>(QStringLiteral("every drawing, Start, return"), [&](TFMIVS8mail &form) {
        QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
        const std::size_t before = messages.Requests().size();
        QTest::mouseClick(form.Start, Qt::LeftButton);
        mailBox = BoxAfter(messages, before);
        attachment = form.DestinationFile;
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    });
    window->RunCommand(QStringLiteral("btnSendMail"));
    ASSERT_TRUE(mail.NotDone().isEmpty()) << mail.NotDone().join(QStringLiteral(", ")).toStdString()
                                          << "\nmessages: " << MessagesShown();
    EXPECT_TRUE(window->isVisible()) << "the main window comes back";

    // Nothing went to an opener that would have found no program, and every
    // box says where its file is; the files are there.
    EXPECT_TRUE(desktop.opener.opened.isEmpty()) << desktop.opener.opened.join(QStringLiteral(", ")).toStdString();
    // Each workbook is written: kept under its list's name among the user's
    // documents, and its box is an information that says where.
    for (const auto &[box, name, picture] :
         {std::tuple{partsListBox, QStringLiteral("Parts list.xlsx"), QStringLiteral("outputs-parts-list-excel-box")},
          std::tuple{summaryBox, QStringLiteral("Summary of parts list.xlsx"),
                     QStringLiteral("outputs-summary-excel-box")}}) {
        SCOPED_TRACE(picture.toStdString());
        ASSERT_TRUE(box.has_value()) << "a box tells the user; messages: " << MessagesShown();
        EXPECT_EQ(box->type, mtInformation);
        const QString workbook = FileNamedAfter(box->text, QStringLiteral("The workbook has been saved as "));
        EXPECT_EQ(workbook, QDir(desktop.documents.path()).filePath(name)) << box->text.toStdString();
        EXPECT_TRUE(QFileInfo(workbook).isFile()) << box->text.toStdString();
        ShotOfBox(hands, *box, picture);
    }
    ASSERT_TRUE(mailBox.has_value()) << "messages: " << MessagesShown();
    EXPECT_EQ(mailBox->type, mtError);
    EXPECT_TRUE(mailBox->text.startsWith(QStringLiteral("No mail program was found"))) << mailBox->text.toStdString();
    EXPECT_EQ(FileNamedAfter(mailBox->text, QStringLiteral("The backup file is ")), attachment);
    EXPECT_TRUE(QFileInfo(attachment).isFile()) << attachment.toStdString();
    EXPECT_EQ(QFileInfo(attachment).fileName(), QStringLiteral("ZAPRAV10drawings.zbf100"));
    ShotOfBox(hands, *mailBox, QStringLiteral("outputs-mail-box"));
}

namespace {

/// A word of a PDF page with its box (points), as pdftotext -bbox gives it.
struct TPdfWord
{
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

std::vector<TPdfWord> PdfWords(const QString &pdf)
{
    const ProcessResult run = runProcess(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    std::vector<TPdfWord> words;
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(run.out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

} // namespace

TEST_F(UserWalk, TheCustomersRevisionStandsInTheTitleBlockAsStored)
{
    // The user types the revision "B" into the drawing's title-block data
    // and prints the sheet: the field holds "B    ", and the five characters
    // end at the column's right edge under "Rev.", so the letter stands
    // left of the edge as on every sheet the field was printed on.
    const std::int64_t key = StoreThroughDesigner([this] { DesignDemo(101); });
    ASSERT_GT(key, 0) << LastMessageText.toStdString();
    window->FirstActivation();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString pdf;
    messages.Clear();
    TScriptedUser user;
    user.Then<TFSELECT>(QStringLiteral("choose the drawing"), [key](TFSELECT &list) { ChooseDrawing(list, key); })
        .Then<TFMIV2>(
            QStringLiteral("open the title-block data"), [](TFMIV2 &drawing) { drawing.btnOPTIONEN->trigger(); },
            [](TFMIV2 &drawing) { return drawing.btnShowMIV100->isEnabled(); })
        .Then<TFMIVOPRJ>(QStringLiteral("type the revision, save, return"),
                         [&](TFMIVOPRJ &data) {
                             QLineEdit *revision = data.FieldEdit(QStringLiteral("K_KDN_REVIS"));
                             ASSERT_NE(revision, nullptr);
                             revision->setFocus();
                             revision->selectAll();
                             QTest::keyClicks(revision, QStringLiteral("B"));
                             QTest::keyClick(revision, Qt::Key_Tab);
                             Shot(data, QStringLiteral("outputs-title-block-data"));
                             QTest::mouseClick(data.Speichern, Qt::LeftButton);
                             QTest::mouseClick(data.ENDE, Qt::LeftButton);
                         })
        .Then<TFMIV2>(
            QStringLiteral("print the sheet, return"),
            [&](TFMIV2 &drawing) {
                zapra::print::SetPdfFolder(folder.path());
                drawing.btnDRUCKEN->trigger();
                zapra::print::SetPdfFolder(QString());
                pdf = zapra::print::Printer().LastPdfFile();
                drawing.ENDE->trigger();
            },
            [](TFMIV2 &drawing) { return drawing.isVisible() && drawing.btnDRUCKEN->isEnabled(); });
    window->RunCommand(QStringLiteral("RUNMIV2"));
    ASSERT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString()
                                          << "\nmessages: " << MessagesShown();
    EXPECT_EQ(Column(key, "K_KDN_REVIS").trimmed(), QStringLiteral("B"));
    ASSERT_TRUE(QFileInfo::exists(pdf)) << "messages: " << MessagesShown();

    // Row 11 of the right column: the drawing number at its left, the
    // revision at its right, under the label "Rev." of row 12.
    const std::vector<TPdfWord> words = PdfWords(pdf);
    const QString number = DrawingNumberFromKey(key);
    const auto find = [&](const QString &text, const TPdfWord *sameLine) -> const TPdfWord * {
        for (const TPdfWord &w : words)
            if (w.text == text && (!sameLine || std::abs(w.yMin - sameLine->yMin) < 1.0))
                return &w;
        return nullptr;
    };
    const TPdfWord *drawingNumber = find(number, nullptr);
    ASSERT_NE(drawingNumber, nullptr) << number.toStdString();
    const TPdfWord *revision = find(QStringLiteral("B"), drawingNumber);
    const TPdfWord *label = find(QStringLiteral("Rev."), nullptr);
    ASSERT_NE(revision, nullptr);
    ASSERT_NE(label, nullptr);
    // One character of the title block's type: "Rev." is four of them.
    const double character = (label->xMax - label->xMin) / 4;
    // "Rev." and "B    " both end at the column's edge: the letter ends one
    // character left of where "Rev." begins (five characters against four).
    EXPECT_NEAR(revision->xMax, label->xMin, character / 2)
        << "B ends at " << revision->xMax << ", Rev. spans " << label->xMin << " to " << label->xMax;

    const QString shots = ShotFolder();
    if (!shots.isEmpty()) {
        QFile::remove(shots + QStringLiteral("/outputs-title-block.pdf"));
        QFile::copy(pdf, shots + QStringLiteral("/outputs-title-block.pdf"));
        runProcess(QStringLiteral("/usr/bin/pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                    shots + QStringLiteral("/outputs-title-block")});
    }
}

#include "tst_WalkRoadOutputs.moc"
