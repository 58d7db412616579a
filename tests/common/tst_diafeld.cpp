/*
 * Checks how messages are routed, and the helpers for text and file names. The routed message
 * functions consult the global InteractiveMessages: when it is off they store the text in
 * LastMessageText and return a preset answer, when it is on they ask the installed presenter and
 * return its reply. The Routing fixture installs a scripted presenter, so no dialog opens, and
 * resets both globals. The file helpers work on a temporary directory.
 */
#include "common/FileUtils.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Restores the routing switch and the last message after each test.
class Routing : public ::testing::Test
{
protected:
    void TearDown() override
    {
        InteractiveMessages = true;
        LastMessageText.clear();
    }
    TScriptedMessagePresenter presenter;
    // Must stay declared after presenter: it takes that object's address, and members are
    // destroyed in reverse order, so the scope ends while the presenter still exists.
    TScopedMessagePresenter scope{&presenter};
};

TEST(NumberedMessages, SetAndClear)
{
    T_TXT_FMT_Rec rec;
    SetTxtFmt(2606, QStringLiteral("Load too high"), rec);
    EXPECT_EQ(rec.NR, 2606);
    EXPECT_EQ(rec.Msg, QStringLiteral("Load too high"));
    ClearTxtFmt(rec);
    EXPECT_EQ(rec.NR, 0);
    EXPECT_TRUE(rec.Msg.isEmpty());
}

TEST_F(Routing, BatchRunsKeepTheMessageAndOpenNothing)
{
    InteractiveMessages = false;
    // The second argument is the answer for unattended runs. It comes back unchanged, even an
    // arbitrary 7, and the pair \r\n becomes a single blank.
    EXPECT_EQ(RoutedMsgWarningYesNo(QStringLiteral("Line one\r\nline two"), 7), 7);
    EXPECT_EQ(LastMessageText, QStringLiteral("Line one line two"));
    EXPECT_EQ(RoutedMsgInfoOk(QStringLiteral("plain")), mrOk);
    EXPECT_EQ(LastMessageText, QStringLiteral("plain"));
    EXPECT_EQ(RoutedMsgConfirmYesNoAll(QStringLiteral("a\nb\nc"), mrAll), mrAll);
    EXPECT_EQ(LastMessageText, QStringLiteral("a b\nc")); // only the first line break goes
    EXPECT_EQ(RoutedMsgWarningOk(QStringLiteral("w")), mrOk);
    EXPECT_EQ(RoutedMsgInfoYesNo(QStringLiteral("i"), mrNo), mrNo);
    EXPECT_TRUE(presenter.Requests().empty());
}

TEST_F(Routing, InteractiveRunsAskTheUser)
{
    // The reply has to be scripted before the call. It differs from the default mrYes passed
    // below, which proves that the result comes from the presenter.
    presenter.Answer(mrNo);
    EXPECT_EQ(RoutedMsgWarningYesNo(QStringLiteral("Really?"), mrYes), mrNo);
    // ASSERT ends the test here if nothing was requested, since front() on an empty container is
    // undefined.
    ASSERT_EQ(presenter.Requests().size(), 1u);
    const TMessageRequest &r = presenter.Requests().front();
    EXPECT_EQ(r.type, mtWarning);
    EXPECT_EQ(r.buttons, mbYesNo);
    EXPECT_EQ(r.text, QStringLiteral("Really?"));
    // The text is kept only in batch runs, so it stays empty after a dialog.
    EXPECT_TRUE(LastMessageText.isEmpty());
}

TEST(TextHelpers, Cases)
{
    EXPECT_EQ(ReplaceFirstOccurrence(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("+")), QStringLiteral("a+b-c"));
    // Without a match the text comes back unchanged.
    EXPECT_EQ(ReplaceFirstOccurrence(QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral("y")), QStringLiteral("abc"));
    EXPECT_EQ(ReplaceChar(QStringLiteral("a.b.c"), QLatin1Char('.'), QLatin1Char(',')), QStringLiteral("a,b,c"));
    EXPECT_EQ(RemoveAllBlanks(QStringLiteral(" a b  c  ")), QStringLiteral("abc"));
    // Tabs and line breaks count as blanks too.
    EXPECT_EQ(RemoveAllBlanks(QStringLiteral("x y\t\r\n")), QStringLiteral("xy"));
    EXPECT_EQ(SafeFileName(QStringLiteral("A/B:C")), QStringLiteral("A_B_C"));
    // Each forbidden character is replaced by its own underscore, so the six here give six and the
    // length is kept.
    EXPECT_EQ(SafeFileName(QStringLiteral("a\"*<>?\\b")), QStringLiteral("a______b"));
    EXPECT_EQ(StringsToCommaList({QStringLiteral("a b"), QStringLiteral("c")}), QStringLiteral("a b,c"));
    EXPECT_EQ(IntToStrWidth(7, 3), QStringLiteral("  7"));
    // The width is a minimum: shorter numbers are padded on the left, longer ones are not cut.
    EXPECT_EQ(IntToStrWidth(12345, 3), QStringLiteral("12345"));
    EXPECT_EQ(FloatToStrWidth(8, 2, 3.14159), QStringLiteral("    3.14"));
}

TEST(TextHelpers, SpecialCharacters)
{
    struct Case
    {
        const char16_t *text;
        bool free;
    };
    // Blank, §, ´ and @ are rejected, while hyphen, underscore, slash and umlauts pass. An empty
    // text has nothing to reject.
    const Case cases[] = {{u"HM-12", true}, {u"HM 12", false}, {u"HM_12/3", true}, {u"a\u00A7b", false},
                          {u"a\u00B4b", false}, {u"a@b", false}, {u"Größe", true}, {u"", true}};
    for (const Case &c : cases)
        EXPECT_EQ(IsFreeOfSpecialChars(QString::fromUtf16(c.text)), c.free) << QString::fromUtf16(c.text).toStdString();
    EXPECT_TRUE(CharInCharSet(QChar(0x20AC), SysCharSet("\x80")));  // € is byte 0x80 in Windows-1252
    // The character is looked up through Windows-1252, not by its numeric value, so U+0080 does
    // not match byte 0x80.
    EXPECT_FALSE(CharInCharSet(QChar(0x0080), SysCharSet("\x80")));
}

TEST(FileUtils, PathsAndMatches)
{
    EXPECT_EQ(AppendBackslash(QStringLiteral("/data/x")), QStringLiteral("/data/x/"));
    EXPECT_EQ(AppendBackslash(QStringLiteral("/data/x/")), QStringLiteral("/data/x/"));
    // An empty path stays empty; adding a separator would turn it into the root directory.
    EXPECT_EQ(AppendBackslash(QString()), QString());
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("drawing.zbf100")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The folder shares the extension of the file, so it shows below that a matching name alone is
    // not enough.
    QDir(dir.path()).mkdir(QStringLiteral("folder.zbf100"));
    EXPECT_TRUE(FileMatchExists(dir.filePath(QStringLiteral("*.zbf100"))));
    EXPECT_TRUE(FileMatchExists(dir.filePath(QStringLiteral("drawing.zbf100"))));
    EXPECT_FALSE(FileMatchExists(dir.filePath(QStringLiteral("folder.zbf100")))); // folders do not count
    EXPECT_FALSE(FileMatchExists(dir.filePath(QStringLiteral("*.zcd"))));
}

} // namespace
