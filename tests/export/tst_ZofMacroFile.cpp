// The ZOF macro file's header, restraint and attribute lines and closing
// calls for a support loaded by hand (its parts list stored in the test
// project).

#include "ExportFixture.h"
#include "ZofWellFormed.h"

#include "common/FormatSettings.h"
#include "common/TextFiles.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "export/ExportWriters.h"
#include "export/zof/ZofMacroFile.h"

#include <QFile>

#include <cstring>

using namespace zapra::test;

namespace {

// Fixture that puts the globals read by the macro writer into a known state. The decimal separator
// is a comma, so a number formatted by the locale would show up as 9,81 instead of 9.81. TearDown
// puts back the separator and the print unit; KFields is not restored but reset at the start of
// each test.
class ZofMacroFile : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        saved = FormatSettings();
        FormatSettings().DecimalSeparator = QLatin1Char(',');
        savedUnit = PrintSettings.DRCK_EH_KZ;
        PrintSettings.DRCK_EH_KZ = u'A';
        KFields = TKFields{};
        KFields.K_NR = 100;
        KFields.K_LFD_NR = 1;
        KFields.K_S_Y_KZ = true;
        // A clamp below a rod: a hanger without elements of its own.
        KFields.K_RSL_NRN = 43120100;
        KFields.K_BTL_8[1] = 66010400;
        KFields.K_BTL_8[2] = 43120100;
        Mark("H-1");
        AddSupports({{100, 1, QStringLiteral("H-1")}});
        // The same number that StorePart writes to KB_F_NR_AUS, 100 * 1,000,000 + 1. The two must
        // agree, or the stored parts belong to another support.
        CurrentSupportKeyText = QStringLiteral("100000001");
        const char *name = "SXHRSLXS";
        for (int i = 0; i < 8; ++i)
            T_ABHG_Rec.A_NAME[static_cast<std::size_t>(i)] = char16_t(name[i]);
    }
    void TearDown() override
    {
        FormatSettings() = saved;
        PrintSettings.DRCK_EH_KZ = savedUnit;
        ExportFixture::TearDown();
    }
    // Fills the whole field and pads with blanks, so a short mark leaves no rest of a longer one
    // behind. An empty mark gives a field of blanks, and characters beyond the field's size are
    // dropped.
    static void Mark(const char *mark)
    {
        for (std::size_t i = 0; i < KFields.K_POS_NR.size(); ++i)
            KFields.K_POS_NR[i] = i < std::strlen(mark) ? char16_t(mark[i]) : u' ';
    }
    void StorePart(int pos, const char *type, int count, double weight, int material)
    {
        insertMinimalRow(connection(zapra::data::DatabaseKind::Project), QStringLiteral("KONBTL10"),
                         {"KB_F_NR_AUS", "KB_POS", "KB_BTL_8", "KB_BTL", "KB_BTL_ZUS", "KB_KBEZ", "KB_ANZ", "KB_GEW",
                          "KB_WST"},
                         {qint64(100000001), pos, 66010400, "660104", type, "660", count, weight, material});
    }
    static QString After(const QStringList &lines, const QString &start)
    {
        for (const QString &line : lines)
            if (line.startsWith(start))
                return line.mid(start.size());
        return QStringLiteral("<none>");
    }
    /// The macro's lines, checked for the shape of every macro.
    static QStringList Lines()
    {
        const QStringList lines = PlantMacroFileLines(QStringLiteral("x.ZOF"));
        ExpectZofWellFormed(lines, "x.ZOF");
        return lines;
    }
    // Two unreadable files would compare equal through "<missing>", so a comparison needs a check
    // of the content beside it.
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    TFormatSettings saved;
    char16_t savedUnit = 0;
};

} // namespace

TEST_F(ZofMacroFile, LoadsInThePrintUnitAndPointsWhateverTheSeparator)
{
    KFields.K_LAST = 9.81;
    KFields.K_RDM = 219.1;
    // K_LAST stays 9.81 and just the unit changes. Read as kN it is the weight of 1000 kg, and
    // 1000 * 2.2046 = 2204.6 is rounded to 2205 for unit C. Unit 0 is written like unit A.
    const struct
    {
        char16_t unit;
        const char *forces;
    } cases[] = {{u'B', "   1000"}, {u'C', "   2205"}, {u'A', "  9.81"}, {0, "  9.81"}};
    for (const auto &c : cases) {
        PrintSettings.DRCK_EH_KZ = c.unit;
        const QStringList lines = Lines();
        EXPECT_EQ(After(lines, QStringLiteral("  :USTFORCES 0 0 ")).toStdString(), c.forces) << char(c.unit);
    }
    // The loop ends with unit 0 set, so these lines are written under that unit. The diameter has
    // to keep its point although the separator is a comma.
    const QStringList lines = Lines();
    EXPECT_EQ(After(lines, QStringLiteral("--     120 Pipe diameter [mm]= ")).toStdString(), "219.1");
    EXPECT_EQ(lines.last(), QStringLiteral("$."));
    EXPECT_EQ(lines.at(0), QStringLiteral("--     000 Begin ZAPRA-Data"));
    EXPECT_TRUE(lines.contains(QStringLiteral("NEW RESTR /H-1/RE")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  HSPE SPEC /TRAVIK3.0")));
}

TEST_F(ZofMacroFile, WeldValuesAreDecimalNumbersOrZero)
{
    // A comma is accepted as the decimal sign, and an empty or blank value counts as 0 without a
    // warning. Text that is no number also becomes 0 but has to be reported.
    const struct
    {
        const char *weld;
        const char *written;
        bool warned;
    } cases[] = {{"4,5", "4.5", false}, {"", "0", false}, {" ", "0", false}, {"4;x", "0", true}, {"(a)", "0", true}};
    for (const auto &c : cases) {
        KFields.K_NAHT = QString::fromLatin1(c.weld);
        const QStringList lines = Lines();
        EXPECT_EQ(After(lines, QStringLiteral("  :USTWELDVALUE ")).toStdString(), c.written) << c.weld;
        // The last two cases both warn and both expect exactly one entry, so the warnings must
        // start empty on each run and not add up.
        EXPECT_EQ(ZofWarnings.size(), c.warned ? 1 : 0) << c.weld;
        if (c.warned) {
            EXPECT_TRUE(ZofWarnings.value(0).contains(QStringLiteral("1-3-100"))) << ZofWarnings.value(0).toStdString();
        }
    }
}

TEST_F(ZofMacroFile, OffsetsFollowTheCounterAndTheInstallation)
{
    KFields.K_WEG_X = 20;
    KFields.K_WEG_Y = 8;
    // X is -10.0 in both rounds, minus half of K_WEG_X = 20. Y is -8.0, minus the whole of
    // K_WEG_Y, and becomes 0.0 once K_EINBAU_KZ is set.
    for (const bool inPlace : {false, true}) {
        KFields.K_EINBAU_KZ = inPlace;
        KFields.K_WKL_ZHL_X = 1;
        const QStringList lines = Lines();
        EXPECT_EQ(After(lines, QStringLiteral("--     113 Offset - X - Direction [mm]= ")).toStdString(), "-10.0");
        EXPECT_EQ(After(lines, QStringLiteral("--     114 Offset - Y - Direction [mm]= ")).toStdString(),
                  inPlace ? "0.0" : "-8.0");
        // This attribute holds both offsets as whole numbers with Y first: -8 or 0, then -10.
        EXPECT_EQ(After(lines, QStringLiteral("  :USTHNGOFFSET ")).toStdString(),
                  inPlace ? "    0   -10" : "   -8   -10");
    }
}

TEST_F(ZofMacroFile, PartsListLinesTextsAndMaterials)
{
    // Empty: 400 and 401 only.
    QStringList lines = Lines();
    // The 401 line is the anchor. Checking its direct neighbours 400 and 997 proves that no 410
    // part line stands between them.
    qsizetype at = lines.indexOf(QStringLiteral("--     401                                      [kg]"));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(lines.at(at - 1).startsWith(QStringLiteral("--     400 No Type")));
    EXPECT_TRUE(lines.at(at + 1).startsWith(QStringLiteral("--     997 ZAPRA Version: ")));

    // The written weight is the count times the unit weight: 2 * 1.25 = 2.50 for the first part
    // and 1 * 0.5 = 0.50 for the second.
    StorePart(1, "660104 L=1000", 2, 1.25, 1);
    StorePart(2, "660104 L=500", 1, 0.5, 9999);
    KFields.K_KDN_ZNR[0] = u'K';
    // Each of the two control characters has to become one blank, giving "K  9". Left as they are,
    // they would put the 9 on a line of its own, outside the comment.
    KFields.K_KDN_ZNR[1] = u'\r';
    KFields.K_KDN_ZNR[2] = u'\n';
    KFields.K_KDN_ZNR[3] = u'9';
    lines = Lines();
    at = lines.indexOf(QStringLiteral("--     401                                      [kg]"));
    EXPECT_EQ(lines.at(at + 1).toStdString(), "--     410 01 660104 L=1000  Tie rod              02     2.50 S235JR  ");
    EXPECT_EQ(lines.at(at + 2).toStdString(), "--     410 02 660104 L=500   Tie rod              01     0.50         ")
        << "no WST row: 8 blanks";
    EXPECT_EQ(After(lines, QStringLiteral("--     004 Customer dwg No. : /")).toStdString(), "K  9")
        << "a line break in a text stays on its comment line";
}

TEST_F(ZofMacroFile, TheWriterRefusesMarksAndWideWeightsAndLeavesNoFile)
{
    // One path serves all four refused writes, so the check at the end covers each of them.
    const QString file = OutFolder() + "x.ZOF";
    for (const char *mark : {"AB 12", "", "A;B"}) {
        Mark(mark);
        EXPECT_THROW(WritePlantMacroFile(file, 0, true), EZofFileError) << mark;
    }
    // A valid mark again, so that the weight is the one thing left to refuse.
    Mark("H-1");
    // As 100000.00 the weight needs nine characters. That is the full space between count and
    // material in a 410 line, leaving no blank in front.
    StorePart(1, "660104", 1, 100000, 1);
    try {
        WritePlantMacroFile(file, 0, true);
        ADD_FAILURE() << "no error";
    } catch (const EZofFileError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("1-3-100"))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ZofMacroFile, BothClampDirectionsGiveTheSameBytes)
{
    KFields.K_LAST = 12.5;
    WritePlantMacroFile(OutFolder() + "a.ZOF", 0, true);
    WritePlantMacroFile(OutFolder() + "b.ZOF", 1, true);
    QByteArray a = Bytes(OutFolder() + "a.ZOF");
    QByteArray b = Bytes(OutFolder() + "b.ZOF");
    // The macro contains its own file name, which would be the one difference between the two
    // files, so it is made equal before comparing.
    b.replace("b.ZOF", "a.ZOF");
    EXPECT_EQ(a, b);
    // Windows-1252 writes the degree sign as the single byte B0, while UTF-8 would put C2 between
    // it and the bracket. The literal is split because the C would otherwise be read as another
    // hex digit.
    EXPECT_TRUE(a.contains("122 Temperature [\xB0" "C]= 0")) << "Windows-1252";
    EXPECT_TRUE(a.endsWith("$.\r\n"));
    ExpectZofFileWellFormed(a, "a.ZOF");

    // Starts from an empty set of writers, so the call below can only reach the one that
    // InstallPlantMacroFileWriter registers.
    TScopedExportWriters none{TExportWriters{}};
    InstallPlantMacroFileWriter();
    ExportWriters().WritePlantMacroFile(OutFolder() + "c.ZOF", 0, true);
    EXPECT_TRUE(Bytes(OutFolder() + "c.ZOF").startsWith("--     000 Begin ZAPRA-Data\r\n"));
}
