// The TEC data file: golden files of a static support entered as cold load
// and of a dynamic support in both versions (derived from the file's rules
// by make_tec_golden.py), and a table of cases: line counts, the cold-load
// swap, number forms, the decimal separator and text values with line
// breaks.

#include "common/CblTools.h"
#include "common/FormatSettings.h"
#include "common/TextFiles.h"
#include "data/store/KFields.h"
#include "export/ExportWriters.h"
#include "export/TecFile.h"
#include "support/TestEnvironment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Counts the days since 30 December 1899, day zero of a Delphi-style TDateTime, so a date without
// a time is a whole number: 4 March 2026 gives 46085.0.
TDateTime DaysOf(const QDate &date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

// Starts by resetting the global KFields, so nothing from an earlier case remains in it, then sets
// the texts both supports share. A caller has to set its own fields afterwards, as the reset would
// wipe them.
void TitleBlock()
{
    KFields = TKFields{};
    TKFields &k = KFields;
    MoveStr2Chars(k.K_POS_NR, QStringLiteral("H-1"));
    k.K_NR = 100;
    k.K_LFD_NR = 7;
    MoveStr2Chars(k.K_NR_ANL, QStringLiteral("A1"));
    MoveStr2Chars(k.K_KDN_ZNR, QStringLiteral("CD-1"));
    MoveStr2Chars(k.K_CALC_NR, QStringLiteral("CP 10"));
    k.K_SCHRIFT_1 = QStringLiteral("Title one");
    k.K_SCHRIFT_2 = QString();
    k.K_BEST = QStringLiteral("Order 4711");
    k.K_ANL = QStringLiteral("Plant 3");
    k.K_SYS = QStringLiteral("SYS-1");
    k.K_FREI_UEBER = QStringLiteral("Info");
    // The CR and LF inside the value test a file in which each value has one line: written as they
    // are, they would move the later values down.
    k.K_FREI_TEXT = QStringLiteral("Line\r\nbreak");
    k.K_DAT_BEARB = DaysOf(QDate(2026, 3, 4));
    k.K_BEARB = QStringLiteral("JD");
    k.K_BEST_KOM_NR = QStringLiteral("KOM-5");
    MoveStr2Chars(k.K_KDN_REVIS, QStringLiteral("R1"));
    k.K_KD_KOM_NR_1 = 1001;
    k.K_KD_KOM_NR_2 = 2;
    k.K_KD_KOM_NR_3 = 3;
    k.K_BEST_NR = QStringLiteral("B-9");
    MoveStr2Chars(k.K_ORT_1, QStringLiteral("N"));
    MoveStr2Chars(k.K_OMASS_1, QStringLiteral("1200"));
    MoveStr2Chars(k.K_OEINH_1, QStringLiteral("mm"));
    MoveStr2Chars(k.K_ORT_2, QStringLiteral("S"));
    MoveStr2Chars(k.K_OMASS_2, QStringLiteral("800"));
    MoveStr2Chars(k.K_ORT_3, QString());
    MoveStr2Chars(k.K_OMASS_3, QString());
    MoveStr2Chars(k.K_ORT_4, QStringLiteral("W"));
    MoveStr2Chars(k.K_OMASS_4, QStringLiteral("50.5"));
}

void StaticColdSupport()
{
    TitleBlock();
    TKFields &k = KFields;
    k.K_S_Y_KZ = true;
    k.K_KALWAR_KZ = true;
    k.K_LAST = 10.5;
    k.K_LAST_AUSG = 11.25;
    k.K_LAST_BLOK = 9.81;
    k.K_HYDRO_LAST = 12345.678;
    k.K_HYDRO_LAST_I = 2697.5;
    k.K_WEG_X = 5;
    k.K_WEG_Y = -3.25;
    k.K_WEG_Z = 20.6;
    k.K_WEG_X_I = 0.2;
    k.K_WEG_Y_I = -0.128;
    k.K_WEG_Z_I = 0.811;
    k.K_ARBWEG_EFF = 120;
    k.K_TEM = 20.5;
    k.K_TEM_I = 68.9;
    k.K_RDM = 168.3;
    k.K_RDM_I = 6.625;
    k.K_DAEMMST = 100;
    k.K_FDIFF_EFF = 12;
    k.K_FDR_RATE = 35.7;
    k.K_ARBWEG = 150;
    k.K_BLOCKIER = -12;
    k.K_WEG_EFF = 21.1;
    k.K_BREITE = 300;
}

void DynamicSupport()
{
    TitleBlock();
    TKFields &k = KFields;
    k.K_S_Y_KZ = false;
    k.K_LAST = 5;
    k.K_LAST_DYN_2 = 7.5;
    k.K_LAST_DYN_3 = -2.25;
    k.K_WEG_X = 30;
    k.K_WEG_Y = -30;
    k.K_WEG_X_I = 1.181;
    k.K_WEG_Y_I = -1.181;
    k.K_ARBWEG_EFF = 80;
    k.K_TEM = 120.5;
    k.K_TEM_I = 248.9;
    k.K_RDM = 219.1;
    k.K_RDM_I = 8.625;
    k.K_DAEMMST = 50;
    k.K_ARBWEG = 100;
    k.K_BLOCKIER = 50;
}

// Returns a marker text for a file that cannot be opened, so a missing file differs from an empty
// one. Two missing files would still compare equal, which is why the golden test checks the
// expected side for the marker first.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Pins the global date and decimal settings, on which the written text depends, and gives each
// test a temporary folder of its own. KFields, the settings and ExportBaseName are global, so
// TearDown restores or clears them for the tests that follow in the same process.
class TecFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the first change and before the assertion: googletest runs TearDown
        // even when SetUp fails fatally, and TearDown copies this value back.
        saved = FormatSettings();
        FormatSettings().DateSeparator = QLatin1Char('.');
        FormatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        FormatSettings().DecimalSeparator = QLatin1Char('.');
        ASSERT_TRUE(out.isValid());
        // A path without an extension; the writers add ".TEC" to it.
        ExportBaseName = out.filePath(QStringLiteral("H-1"));
    }
    void TearDown() override
    {
        FormatSettings() = saved;
        KFields = TKFields{};
        ExportBaseName.clear();
    }

    TFormatSettings saved;
    QTemporaryDir out;
};

} // namespace

TEST_F(TecFile, GoldenFilesOfAStaticColdAndADynamicSupport)
{
    const QString golden = zapra::test::sourceDir() + QStringLiteral("/tests/fixtures/export/");
    const struct
    {
        const char *file;
        void (*support)();
        void (*write)();
    } cases[] = {
        {"static_cold_v1.TEC", StaticColdSupport, WriteTecFileV1},
        {"static_cold_v2.TEC", StaticColdSupport, WriteTecFileV2},
        {"dynamic_v1.TEC", DynamicSupport, WriteTecFileV1},
        {"dynamic_v2.TEC", DynamicSupport, WriteTecFileV2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        c.support();
        c.write();
        // Read at once, because all four cases write to the same path and the next one overwrites
        // it.
        const QByteArray actual = FileBytes(ExportBaseName + ".TEC");
        const QByteArray expected = FileBytes(golden + QString::fromLatin1(c.file));
        ASSERT_NE(expected, QByteArray("<missing>"));
        if (actual != expected) {
            // Reports only the first line that differs, since one shifted line would make the
            // later ones differ too. When the shorter file matches throughout, the loop finds
            // nothing and the comparison of the line counts fails instead.
            const QList<QByteArray> a = actual.split('\n'), e = expected.split('\n');
            for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
                if (a[i] != e[i]) {
                    ADD_FAILURE() << "line " << i + 1 << ": expected \"" << e[i].toStdString() << "\", actual \""
                                  << a[i].toStdString() << "\"";
                    break;
                }
            EXPECT_EQ(a.size(), e.size());
        }
    }
}

TEST_F(TecFile, LineCountsAreFixedWhateverTheSupport)
{
    const struct
    {
        const char *name;
        void (*support)();
    } supports[] = {{"static", StaticColdSupport}, {"dynamic", DynamicSupport}, {"empty", [] { KFields = TKFields{}; }}};
    for (const auto &s : supports) {
        SCOPED_TRACE(s.name);
        s.support();
        // Set after the support is loaded, since loading resets KFields. CR, LF and tab each
        // become one blank, so "\r\n" leaves two blanks between "one" and "two" and the line count
        // stays the same.
        KFields.K_BEST = QStringLiteral("one\r\ntwo\nthree\tfour");
        EXPECT_EQ(TecFileLines(false).size(), 67);
        const QStringList v2 = TecFileLines(true);
        EXPECT_EQ(v2.size(), 146);
        EXPECT_EQ(v2.at(7), QStringLiteral("one  two three four"));
        // What the file holds, read back as lines.
        WriteTecFileV2();
        EXPECT_EQ(zapra::ReadTextFileLines(ExportBaseName + ".TEC").size(), 146);
    }
}

TEST_F(TecFile, ColdLoadFlagSwapsValuesAndComments)
{
    StaticColdSupport();
    const QStringList cold = TecFileLines(true);
    KFields.K_KALWAR_KZ = false;
    const QStringList warm = TecFileLines(true);
    for (int line : {20, 24, 28}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(cold.at(line - 1), warm.at(line)) << "values swap";
        EXPECT_EQ(cold.at(line), warm.at(line - 1));
    }
    // The comment of data line n is file line 73 + n (index 72 + n).
    const auto comment = [](const QStringList &lines, int n) { return lines.at(72 + n); };
    EXPECT_EQ(comment(cold, 20), QStringLiteral("Line 20:  Entry as cold load [kN]"));
    EXPECT_EQ(comment(cold, 21), QStringLiteral("Line 21:  Calculated warm load [kN]"));
    EXPECT_EQ(comment(warm, 20), QStringLiteral("Line 20:  Calculated warm load [kN]"));
    EXPECT_EQ(comment(warm, 21), QStringLiteral("Line 21:  Entry as warm load [kN]"));
    EXPECT_EQ(comment(warm, 25), QStringLiteral("Line 25:  Entry as warm load [lbs]"));
    EXPECT_EQ(comment(cold, 29), QStringLiteral("Line 29:  Calculated warm load [kg]"));
    EXPECT_EQ(comment(cold, 2), QStringLiteral("Line 2:  Hanger mark number"));
    EXPECT_EQ(comment(cold, 72), QStringLiteral("Line 72:  Left blank"));
}

TEST_F(TecFile, NumberFormsAndTheDecimalSeparator)
{
    StaticColdSupport();
    KFields.K_LAST_AUSG = 12345.678; // line 21: F(6,2)
    KFields.K_TEM = 20.6;            // line 44: F(3,0)
    KFields.K_BREITE = -7.5;         // line 59: F(3,0)
    QStringList v2 = TecFileLines(true);
    EXPECT_EQ(v2.at(20), QStringLiteral("12345.68")) << "wider than 6: written whole";
    EXPECT_EQ(v2.at(43), QStringLiteral(" 21"));
    EXPECT_EQ(v2.at(58), QStringLiteral(" -8")) << "the magnitude rounds up, the sign stays";
    KFields.K_TEM = 20.5;
    EXPECT_EQ(TecFileLines(true).at(43), QStringLiteral(" 21")) << "printf would give \" 20\"";
    EXPECT_EQ(v2.at(1), QStringLiteral("H-1").leftJustified(32)) << "fixed fields keep their width";
    EXPECT_EQ(v2.at(6), QString()) << "an empty text is an empty line";

    // The separator is read while the lines are built, so v2 has to be built again; the earlier
    // list keeps its points.
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    KFields.K_DAEMMST = 12.5; // line 48: general
    v2 = TecFileLines(true);
    EXPECT_EQ(v2.at(20), QStringLiteral("12345,68"));
    EXPECT_EQ(v2.at(47), QStringLiteral("12,5"));
    for (int n = 20; n <= 60; ++n)
        EXPECT_FALSE(v2.at(n - 1).contains(QLatin1Char('.'))) << "line " << n;
}

TEST_F(TecFile, DynamicLinesOfBothVersions)
{
    DynamicSupport();
    const QStringList v2 = TecFileLines(true);
    // The lines without a value in a dynamic support. They stay as empty lines, so the later line
    // numbers, and with them the comments at 73 + n, do not move.
    for (int n : {23, 27, 31, 32, 33, 34, 35, 36, 37, 42, 43, 50, 51, 52, 57, 58, 59, 60})
        EXPECT_EQ(v2.at(n - 1), QString()) << "line " << n;
    EXPECT_EQ(v2.at(18), QStringLiteral("DYNA"));
    const QStringList v1 = TecFileLines(false);
    EXPECT_EQ(v1.at(36), QStringLiteral("80")) << "version 1.0 line 37";
    // The inch value of the 80 in the line before: 80 / 25.4 = 3.1496, written with one decimal.
    EXPECT_EQ(v1.at(37), QStringLiteral("3.1"));
    for (int n = 48; n <= 51; ++n)
        EXPECT_EQ(v1.at(n - 1), QString()) << "version 1.0 line " << n;
}

TEST_F(TecFile, AMissingFolderRaisesTheFileErrorAndWritesNothing)
{
    StaticColdSupport();
    ExportBaseName = out.filePath(QStringLiteral("missing/H-1"));
    EXPECT_THROW(WriteTecFileV2(), zapra::ETextFileError);
    // Looks into the existing parent folder and counts hidden entries too, so a temporary file
    // left there would also be noticed.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}
