// The support data file reader: sections and keys without regard to case,
// values kept raw, defaults for what is missing, and files that are no INI
// text at all.

#include "common/FormatSettings.h"
#include "input/InputTestSupport.h"
#include "input/uSupportDataFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The decimal separator lives in the object FormatSettings() hands out, so a changed value would
// reach the tests that run later. The old one is saved on construction and put back on
// destruction, which also holds when a test is left early.
struct TDecimalSeparatorScope
{
    explicit TDecimalSeparatorScope(QChar separator) : previous(FormatSettings().DecimalSeparator)
    {
        FormatSettings().DecimalSeparator = separator;
    }
    ~TDecimalSeparatorScope() { FormatSettings().DecimalSeparator = previous; }
    QChar previous;
};

} // namespace

TEST(SupportDataFile, SectionsAndKeysIgnoreCaseAndValuesStayRaw)
{
    // The text mixes CRLF and LF line ends. The blank behind "/H-101" is dropped, while blanks,
    // comma and quotes inside a value stay. A line without an equals sign and one without a key
    // must not stop the reading of what follows.
    const TSupportDataFile file = TSupportDataFile::FromText(
        QStringLiteral("; a comment\r\n[dwg]\r\nhangermark = /H-101 \r\nCalcPoint=P 7, \"x\"\r\n"
                       "no equals sign here\r\n=no key\r\n[PIPE]\nPipe_X=12,5\nPipe_X=99\n[Empty]\n"));
    EXPECT_EQ(file.ReadString(QStringLiteral("DWG"), QStringLiteral("HangerMark"), QStringLiteral("NIL")),
              QStringLiteral("/H-101"));
    EXPECT_EQ(file.ReadString(QStringLiteral("Dwg"), QStringLiteral("CALCPOINT"), QStringLiteral("NIL")),
              QStringLiteral("P 7, \"x\""));
    // The first occurrence counts; a missing key or section gives the default.
    EXPECT_EQ(file.ReadString(QStringLiteral("pipe"), QStringLiteral("pipe_x"), QStringLiteral("0")), QStringLiteral("12,5"));
    EXPECT_EQ(file.ReadString(QStringLiteral("DWG"), QStringLiteral("DwgNo"), QStringLiteral("NIL")), QStringLiteral("NIL"));
    EXPECT_EQ(file.ReadString(QStringLiteral("Empty"), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
    // The line "=no key" stands in this section, yet it must not be stored under an empty key.
    EXPECT_FALSE(file.HasKey(QStringLiteral("DWG"), QString()));
}

TEST(SupportDataFile, KeysBeforeAnySectionAreNotRead)
{
    // HangerMark stands before the first header, so not even an empty section name reaches it. The
    // same text shows that blanks inside the brackets are ignored and that a last line without a
    // line break is read.
    const TSupportDataFile file = TSupportDataFile::FromText(QStringLiteral("HangerMark=X\n[ DWG ]\nDwgNo=7"));
    EXPECT_FALSE(file.HasKey(QString(), QStringLiteral("HangerMark")));
    EXPECT_EQ(file.ReadString(QStringLiteral("DWG"), QStringLiteral("DwgNo"), QString()), QStringLiteral("7"));
}

TEST(SupportDataFile, NumbersFollowTheProgramsDecimalSeparator)
{
    // Comma and point are both taken as the decimal sign, whichever one is set. Text that is no
    // finite number gives 0, including "inf" and "nan", which common number parsers accept.
    const struct
    {
        QChar separator;
        const char *text;
        double value;
    } cases[] = {
        {u'.', "12,5", 12.5}, {u'.', "12.5", 12.5}, {u',', "12.5", 12.5}, {u',', "12,5", 12.5}, {u'.', " -3 ", -3},
        {u'.', "abc", 0},     {u'.', "", 0},        {u'.', "1.2.3", 0},   {u'.', "inf", 0},     {u'.', "nan", 0},
    };
    for (const auto &c : cases) {
        // Declared inside the loop, so each case puts the separator back before the next one sets
        // its own.
        TDecimalSeparatorScope scope(c.separator);
        EXPECT_DOUBLE_EQ(IniTextToFloat(QString::fromLatin1(c.text)), c.value) << c.text << " with " << c.separator.toLatin1();
    }
}

TEST(SupportDataFile, IntegersTruthAndZeroTexts)
{
    EXPECT_EQ(IniTextToInt(QStringLiteral("9")), 9);
    // A fraction is not cut down to 9; the whole text counts as no integer.
    EXPECT_EQ(IniTextToInt(QStringLiteral("9.5")), 0);
    EXPECT_EQ(IniTextToInt(QStringLiteral("x")), 0);
    EXPECT_TRUE(IniTextIsTrue(QStringLiteral("TRUE")));
    EXPECT_FALSE(IniTextIsTrue(QStringLiteral("YES")));
    // Only the feet and inches form of zero depends on the separator: with a comma it ends in 0,0
    // while the plain form stays "0".
    TDecimalSeparatorScope scope(u',');
    EXPECT_EQ(IniZeroText(false), QStringLiteral("0"));
    EXPECT_EQ(IniZeroText(true), QStringLiteral("0'-0,0\""));
}

TEST(SupportDataFile, AnglesAreWholeDegreesUpToAFullTurn)
{
    // Both ends of the range count, so 360 and -360 are valid. Whole numbers beyond them give 0
    // with outOfRange set, even when they fit no integer type; text that is no whole number gives
    // 0 without the flag. The two values around 2147483648 are the ends of a 32-bit int, where
    // taking the absolute value could overflow.
    const struct
    {
        const char *text;
        int degrees;
        bool outOfRange;
    } cases[] = {
        {"9", 9, false},           {" -90 ", -90, false},     {"+360", 360, false},
        {"-360", -360, false},     {"361", 0, true},          {"-361", 0, true},
        {"2147483647", 0, true},   {"-2147483648", 0, true},  {"99999999999999999999999", 0, true},
        {"9.5", 0, false},         {"abc", 0, false},         {"", 0, false},
        {"-", 0, false},           {"1e3", 0, false},
    };
    for (const auto &c : cases) {
        const TIniAngle angle = IniTextToAngle(QString::fromLatin1(c.text));
        EXPECT_EQ(angle.degrees, c.degrees) << c.text;
        EXPECT_EQ(angle.outOfRange, c.outOfRange) << c.text;
    }
}

TEST(SupportDataFile, FilesThatAreNoIniTextGiveNoKeys)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the full path, so the table below can create its files in place. EXPECT is used
    // because ASSERT needs a function without a return value. The file is closed when the lambda
    // returns, before a reader opens it.
    const auto write = [&dir](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QByteArray random(256 * 1024, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(4711);
    for (char &b : random)
        b = static_cast<char>(generator.bounded(256));
    // Bytes that are no UTF-8, then a valid line: the line is still read.
    const QByteArray latin1 = QByteArray("[DWG]\nHangerMark=M\xFC\xE4ller\nDwgNo=5\n");
    // The file is longer than MaxFileSize, but its valid lines stand at the very front, so DwgNo
    // must still be found.
    QByteArray huge(TSupportDataFile::MaxFileSize + 1024, 'x');
    huge.prepend("[DWG]\nDwgNo=1\n");
    // The flag tells whether DwgNo must be found. The missing file and the directory path must
    // behave like an empty file.
    const struct
    {
        QString file;
        bool dwgNo;
    } cases[] = {
        {write(QStringLiteral("random.ini"), random), false},
        {write(QStringLiteral("empty.ini"), QByteArray()), false},
        {write(QStringLiteral("binary.ini"), QByteArray("\0\0\0[DWG]\0=\0", 12)), false},
        {dir.filePath(QStringLiteral("missing.ini")), false},
        {dir.path(), false},
        {write(QStringLiteral("latin1.ini"), latin1), true},
        {write(QStringLiteral("huge.ini"), huge), true},
    };
    for (const auto &c : cases) {
        const TSupportDataFile file(c.file);
        // Only latin1.ini holds a HangerMark, so the other files must give the default. Just the
        // presence of a value is compared, not how its undecodable bytes came out.
        EXPECT_EQ(file.ReadString(QStringLiteral("DWG"), QStringLiteral("HangerMark"), QStringLiteral("NIL")) != "NIL",
                  c.file.endsWith(QLatin1String("latin1.ini")))
            << c.file.toStdString();
        EXPECT_EQ(file.HasKey(QStringLiteral("DWG"), QStringLiteral("DwgNo")), c.dwgNo) << c.file.toStdString();
    }
}
