/*
 * Checks text files and number texts by feeding in known values and comparing the exact characters
 * or bytes that come out. The code-page tests take their expected bytes from the external iconv
 * program, so they need it installed. The save tests work in temporary folders and read the raw
 * bytes back, so that marks and line breaks count too. Some of them install a write fault, which
 * is shared state and has to be cleared before a later save can succeed. The number tests are
 * plain tables that pin down ties, carries and the change to exponents.
 */
#include "common/DeferredDiskSync.h"
#include "common/NumberText.h"
#include "common/TextFiles.h"
#include "common/diafeld.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace zapra;

namespace {

// Pipes the input through iconv and returns its output. An empty result means the program did not
// start, while a non-zero exit code gives a marker text, so the two cases stay apart.
QByteArray runIconv(const QStringList &arguments, const QByteArray &input)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), arguments);
    if (!iconv.waitForStarted())
        return {};
    iconv.write(input);
    // iconv reads until its input ends. Without closing the channel it would go on waiting and
    // waitForFinished would run into its timeout.
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return iconv.exitCode() == 0 ? iconv.readAllStandardOutput() : QByteArray("<iconv failed>");
}

// Opens without text mode, so CR LF arrives unchanged. The marker text keeps an unreadable file
// distinct from an empty one.
QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(TextFiles, Windows1252AgreesWithIconvOnEveryMappedByte)
{
    QByteArray bytes;
    // Windows-1252 assigns no character to the five bytes left out here. With zero skipped as
    // well, 250 bytes remain to be compared.
    for (int b = 1; b < 256; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            bytes += static_cast<char>(b);
    const QByteArray utf8 = runIconv({QStringLiteral("-f"), QStringLiteral("CP1252"), QStringLiteral("-t"),
                                      QStringLiteral("UTF-8")},
                                     bytes);
    // Stops the test here, since the comparisons below would mean nothing without iconv's output.
    ASSERT_FALSE(utf8.isEmpty()) << "iconv not available";
    EXPECT_EQ(DecodeWindows1252(bytes), QString::fromUtf8(utf8));
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8(utf8)), bytes);

    const QString sample = QStringLiteral(u"Drawing N° 12 € Œuvre ä ß – “quoted” ™ ÿ");
    const QByteArray expected = runIconv({QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                          QStringLiteral("CP1252")},
                                         sample.toUtf8());
    EXPECT_EQ(EncodeWindows1252(sample), expected);
    // The degree sign is the tenth character, index 9, and takes one byte in this code page, so
    // character and byte positions agree.
    EXPECT_EQ(EncodeWindows1252(sample).at(9), '\xB0');
}

TEST(TextFiles, CharactersTheCodePageLacksBecomeQuestionMarks)
{
    // The emoji lies outside the 16-bit range and is held as two UTF-16 units. Each unit gives its
    // own question mark, hence two between b and c.
    EXPECT_EQ(EncodeWindows1252(QStringLiteral(u"a\u0416b\U0001F600c")), QByteArray("a?b??c"));
    // Half of a surrogate pair is no character by itself and is replaced as well, without an
    // error.
    EXPECT_EQ(EncodeWindows1252(QString(QChar(0xD800))), QByteArray("?"));
}

TEST(TextFiles, ReadingFollowsTheMarkAndEveryLineBreak)
{
    struct Case
    {
        QByteArray bytes;
        QStringList lines;
        TTextEncoding encoding;
    };
    // Without a mark the bytes count as Windows-1252. CR LF is one break, not two, and a break at
    // the very end adds no empty line, so "a", "", "b" has three entries. The UTF-16 samples
    // contain zero bytes, which would end a plain literal, so their lengths are given: 2 bytes of
    // mark plus 4 units of 2 bytes make 10.
    const Case cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}, TTextEncoding::Windows1252},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}, TTextEncoding::Windows1252},
        {"N\xB0", {QStringLiteral(u"N°")}, TTextEncoding::Windows1252},
        {"\xEF\xBB\xBFN\xC2\xB0\n\xE2\x82\xAC", {QStringLiteral(u"N°"), QStringLiteral(u"€")}, TTextEncoding::Utf8},
        {QByteArray("\xFF\xFEx\0\r\0\n\0y\0", 10), {"x", "y"}, TTextEncoding::Utf16LE},
        {QByteArray("\xFE\xFF\0x\0\n\0y", 8), {"x", "y"}, TTextEncoding::Utf16BE},
        {"", {}, TTextEncoding::Windows1252},
    };
    for (const Case &c : cases) {
        TTextEncoding encoding{};
        EXPECT_EQ(SplitTextLines(DecodeText(c.bytes, &encoding)), c.lines) << c.bytes.toHex().constData();
        EXPECT_EQ(encoding, c.encoding);
    }
    // C3 opens a two-byte sequence that "(" cannot complete. Once the UTF-8 mark is there, broken
    // bytes raise an error and do not fall back to Windows-1252.
    EXPECT_THROW(DecodeText("\xEF\xBB\xBF\xC3("), ETextFileError);
    // One byte after the mark is only half a UTF-16 unit.
    EXPECT_THROW(DecodeText(QByteArray("\xFF\xFEx", 3)), ETextFileError);
}

TEST(TextFiles, SavingWritesEveryLineWithCrLfInTheChosenEncoding)
{
    QTemporaryDir dir;
    const QString ansi = dir.filePath(QStringLiteral("a.txt"));
    const QString utf8 = dir.filePath(QStringLiteral("u.txt"));
    SaveTextFileLines(ansi, {QStringLiteral(u"N°"), QString(), QStringLiteral(u"€")}, TTextEncoding::Windows1252);
    SaveTextFileLines(utf8, {QStringLiteral(u"N°")}, TTextEncoding::Utf8);
    // The last line gets its CR LF too, and the empty line in the middle consists of nothing else.
    // The euro sign is the single byte 80.
    EXPECT_EQ(readAll(ansi), QByteArray("N\xB0\r\n\r\n\x80\r\n"));
    EXPECT_EQ(readAll(utf8), QByteArray("\xEF\xBB\xBFN\xC2\xB0\r\n"));
    // The closing CR LF does not come back as a fourth line, so saving and reading are inverse.
    EXPECT_EQ(ReadTextFileLines(ansi), (QStringList{QStringLiteral(u"N°"), QString(), QStringLiteral(u"€")}));
    // An empty list still replaces the earlier content and leaves a file of zero bytes, without a
    // mark or a break.
    SaveTextFileLines(ansi, {}, TTextEncoding::Windows1252);
    EXPECT_EQ(readAll(ansi), QByteArray());
}

TEST(TextFiles, AFailedWriteLeavesTheOldFileByteIdentical)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("keep.txt"));
    SaveTextFileLines(name, {QStringLiteral("old")}, TTextEncoding::Windows1252);
    const QByteArray before = readAll(name);
    // Returning false makes the save fail, which stands in for a real write error.
    SetTextFileWriteFault([](const QString &) { return false; });
    EXPECT_THROW(SaveTextFileLines(name, {QStringLiteral("new content")}, TTextEncoding::Utf8), ETextFileError);
    // An empty function removes the fault. EXPECT_THROW lets the test run on after a mismatch, so
    // this line is still reached.
    SetTextFileWriteFault({});
    EXPECT_EQ(readAll(name), before);
    // Hidden files are listed too, so that a leftover temporary file under a dotted name would
    // show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.txt")});

    EXPECT_THROW(SaveTextFileLines(dir.filePath(QStringLiteral("no/such/folder.txt")), {}, TTextEncoding::Utf8),
                 ETextFileError);
    EXPECT_THROW(ReadTextFileLines(dir.filePath(QStringLiteral("missing.txt"))), ETextFileError);
}

TEST(TextFiles, ALinkAtTheTargetIsReplacedNotWrittenThrough)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    const QString link = dir.filePath(QStringLiteral("out.txt"));
    SaveTextFileLines(victim, {QStringLiteral("precious")}, TTextEncoding::Windows1252);
    // Without the link the rest would only test an ordinary new file.
    ASSERT_TRUE(QFile::link(victim, link));
    SaveTextFileLines(link, {QStringLiteral("export")}, TTextEncoding::Windows1252);
    EXPECT_EQ(readAll(victim), QByteArray("precious\r\n"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(link), QByteArray("export\r\n"));
    // Two entries, the victim and the new regular file, show that replacing the link left nothing
    // else behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A run of many saves defers the disk sync; what lands in the folder must be
// what single saves leave: the same bytes, the old file's permissions or the
// default ones, the old file untouched after a failure, a link replaced, no
// stray file.
TEST(TextFiles, ARunWithTheDiskSyncDeferredSavesAsSingleSavesDo)
{
    struct Outcome
    {
        QByteArray fresh, replaced, kept, victim, link;
        QFileDevice::Permissions freshPermissions, replacedPermissions;
        // Starts at the unwanted value, so that the check passes only if the run really filled it
        // in.
        bool linkStillLink = true;
        QStringList files;
    };
    // Plays the same saves in a folder of its own, with or without the deferral, and returns what
    // is found there after the deferral has ended.
    auto run = [](bool deferredRun) {
        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("fresh.TXT"));
        const QString replaced = dir.filePath(QStringLiteral("replaced.TEC"));
        const QString kept = dir.filePath(QStringLiteral("kept.STL"));
        const QString victim = dir.filePath(QStringLiteral("victim.txt"));
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        SaveTextFileLines(replaced, {QStringLiteral("old")}, TTextEncoding::Windows1252);
        // Gives the old file permissions of its own, so that keeping them can be told from writing
        // a fresh file with the defaults.
        QFile::setPermissions(replaced, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        SaveTextFileLines(kept, {QStringLiteral("old")}, TTextEncoding::Windows1252);
        SaveTextFileLines(victim, {QStringLiteral("precious")}, TTextEncoding::Windows1252);
        QFile::link(victim, link);
        Outcome o;
        {
            // The pointer lets one block serve both runs. It is destroyed at the closing brace,
            // which ends the deferral before the files are read back.
            std::unique_ptr<TDeferredDiskSync> deferral;
            if (deferredRun)
                deferral = std::make_unique<TDeferredDiskSync>();
            EXPECT_EQ(DiskSyncDeferred(), deferredRun);
            SaveTextFileLines(fresh, {QStringLiteral(u"N°"), QString()}, TTextEncoding::Utf8);
            SaveTextFileLines(replaced, {QStringLiteral(u"€ 1"), QStringLiteral("2")}, TTextEncoding::Windows1252);
            SaveTextFileLines(link, {QStringLiteral("export")}, TTextEncoding::Windows1252);
            SetTextFileWriteFault([](const QString &) { return false; });
            EXPECT_THROW(SaveTextFileLines(kept, {QStringLiteral("new")}, TTextEncoding::Utf8), ETextFileError);
            SetTextFileWriteFault({});
            EXPECT_THROW(SaveFileBytes(dir.filePath(QStringLiteral("no/such/folder.txt")), "x"), ETextFileError);
        }
        EXPECT_FALSE(DiskSyncDeferred());
        o.fresh = readAll(fresh);
        o.replaced = readAll(replaced);
        o.kept = readAll(kept);
        o.victim = readAll(victim);
        o.link = readAll(link);
        o.freshPermissions = QFileInfo(fresh).permissions();
        o.replacedPermissions = QFileInfo(replaced).permissions();
        o.linkStillLink = QFileInfo(link).isSymLink();
        // Sorted by name, so that the list can be compared with a fixed one.
        o.files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        return o;
    };
    const Outcome single = run(false);
    const Outcome inRun = run(true);
    // Pins the single saves to literal bytes first. Otherwise two runs that are wrong in the same
    // way would still agree.
    EXPECT_EQ(single.fresh, QByteArray("\xEF\xBB\xBFN\xC2\xB0\r\n\r\n"));
    EXPECT_EQ(single.replaced, QByteArray("\x80 1\r\n2\r\n"));
    EXPECT_EQ(single.kept, QByteArray("old\r\n"));
    for (const Outcome *o : {&single, &inRun}) {
        SCOPED_TRACE(o == &single ? "single saves" : "deferred run");
        EXPECT_EQ(o->fresh, single.fresh);
        EXPECT_EQ(o->replaced, single.replaced);
        EXPECT_EQ(o->kept, single.kept);
        EXPECT_EQ(o->victim, QByteArray("precious\r\n"));
        EXPECT_EQ(o->link, QByteArray("export\r\n"));
        EXPECT_FALSE(o->linkStillLink);
        EXPECT_EQ(o->freshPermissions, single.freshPermissions);
        // Qt reports the rights of the current user beside those of the owner, so the two User
        // flags join the three that were set.
        EXPECT_EQ(o->replacedPermissions, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadUser | QFileDevice::WriteUser);
        EXPECT_EQ(o->files, (QStringList{"fresh.TXT", "kept.STL", "link.txt", "replaced.TEC", "victim.txt"}));
    }
}

TEST(NumberText, FixedPointRoundsTheDecimalExpansionHalfUp)
{
    struct Case
    {
        double value;
        int decimals;
        const char *text;
    };
    // Ties go away from zero: 2.5 gives 3 and -2.5 gives -3. The stored value decides what a tie
    // is: 0.125 is exact and gives 0.13, while 1.005 is stored slightly lower and gives 1.00. A
    // result of zero loses its minus sign, as -0.04 shows.
    const Case cases[] = {
        {2.5, 0, "3"},        {-2.5, 0, "-3"},         {0.125, 2, "0.13"},    {0.25, 1, "0.3"},
        {3.5, 0, "4"},        {1.005, 2, "1.00"},      {12345.678, 2, "12345.68"},
        {-1234.56, 1, "-1234.6"}, {3.0, 1, "3.0"},     {0.0, 2, "0.00"},      {-0.04, 1, "0.0"},
        {9.96, 1, "10.0"},    {-9.5, 0, "-10"},        {999.9995, 3, "1000.000"},
        {1e20, 0, "100000000000000000000"}, {0.000001, 3, "0.000"}, {5e-7, 6, "0.000000"} /* 4.99999999999999977e-7 */,
    };
    for (const Case &c : cases)
        EXPECT_EQ(FixedPointText(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
    EXPECT_EQ(FixedPointText(1.25, 1, QLatin1Char(',')), QStringLiteral("1,3"));
    // The width is a minimum filled with blanks on the left, here four before the 3. A width of 0
    // cuts nothing off.
    EXPECT_EQ(FloatToStrWidth(5, 0, 2.5), QStringLiteral("    3"));
    EXPECT_EQ(FloatToStrWidth(0, 2, 0.125), QStringLiteral("0.13"));
    EXPECT_EQ(FloatToStrWidth(2, 0, -2.5), QStringLiteral("-3"));
}

TEST(NumberText, FixedPrecisionRoundsOnceAndTurnsToExponentsWhenTheDigitsDoNotFit)
{
    struct Case
    {
        double value;
        int precision;
        int decimals;
        const char *text;
    };
    // Precision counts significant digits, decimals those after the point: 123456.78 at six digits
    // becomes 123457, then gets ".00". The exponent form starts when the rounded whole part needs
    // more digits than the precision. So 999.5 at three digits becomes 1000, which has four, and
    // is written 1E3, while 99.96 becomes 100 and still fits.
    const Case cases[] = {
        {10.0, 7, 1, "10.0"},            {0.0, 7, 1, "0.0"},            {1234.5678, 7, 1, "1234.6"},
        {123456.78, 6, 2, "123457.00"},  {123456.78, 7, 1, "123456.8"}, {1234567.5, 7, 1, "1234568.0"},
        {-2.25, 6, 1, "-2.3"},           {0.05, 7, 1, "0.1"},           {-0.04, 7, 1, "0.0"},
        {2.125, 6, 2, "2.13"},             {12.3456, 3, 2, "12.30"},      {99.96, 3, 1, "100.0"},
        {12345678.0, 7, 1, "1.234568E7"}, {-12345678.0, 7, 1, "-1.234568E7"}, {10000000.0, 7, 1, "1E7"},
        {9999999.96, 7, 1, "1E7"},       {999.5, 3, 0, "1E3"},          {350.0, 6, 0, "350"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FixedPrecisionText(c.value, c.precision, c.decimals), QString::fromLatin1(c.text))
            << c.value << " " << c.precision << " " << c.decimals;
    EXPECT_EQ(FixedPrecisionText(2.5, 7, 2, QLatin1Char(',')), QStringLiteral("2,50"));
}

TEST(NumberText, GeneralTextHasFifteenDigitsAndExponentsAtTheEnds)
{
    struct Case
    {
        double value;
        const char *text;
    };
    // Plain digits reach from 0.00001 up to 999999999999999; 1e-6 and 1e15 already take an
    // exponent. Fifteen digits also hide the small binary error a product such as 0.1234 * 1000
    // may carry.
    const Case cases[] = {
        {0.1234 * 1000, "123.4"},  {1500.0, "1500"},   {0.25, "0.25"},     {-2.5, "-2.5"},
        {1e-6, "1E-6"},            {0.00001, "0.00001"}, {1.5e-5, "0.000015"}, {0.0, "0"},
        {123456789012345678.0, "1.23456789012346E17"}, {1e15, "1E15"}, {999999999999999.0, "999999999999999"},
        {1.0 / 3.0, "0.333333333333333"}, {-1e20, "-1E20"}, {2.0 / 3.0 * 1e-7, "6.66666666666667E-8"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GeneralFloatText(c.value), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(GeneralFloatText(1.5, QLatin1Char(',')), QStringLiteral("1,5"));
}
