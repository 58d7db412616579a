// The parts list file over stored parts lists and extra items: golden
// ".TXT" and ".STL" files of a support with three parts and two extra
// items, a table of cases, an independent check in Python that every line
// splits into seven fields for each delimiter, and write failures.

#include "ExportFixture.h"

#include "common/FormatSettings.h"
#include "common/TextFiles.h"
#include "data/store/KFields.h"
#include "export/DxfSettings.h"
#include "export/ExportWriters.h"
#include "export/PartsListFile.h"
#include "export/TecFile.h"
#include "data/store/uSupportRecordStore.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "common/CblTools.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QProcess>

using namespace zapra::test;
using zapra::data::DatabaseKind;

namespace {

// A row of KONBTL10 as Store() writes it. The initializer lists in the tests fill it by position,
// so a new field in the middle shifts every literal below it.
struct StoredPart
{
    int pos;
    QString btl;
    QString type;
    // Part texts come from here, not from the description: no description is stored for a part,
    // while StoredExtraItem brings its own.
    QString kbez;
    int quantity;
    QString dimension;
    QString dimensionInch;
    double weight;
    int material;
};

struct StoredExtraItem
{
    QString type;
    QString description;
    int quantity;
    QString dimension;
    double weight; ///< kg, as stored
    QString material;
};

// The golden files and several tests rest on these values. The first row's 12.5 with quantity 1 is
// the "12.50" that the delimiter test looks for, so a change here needs new golden files and new
// expected texts.
const QList<StoredPart> ThreeParts{
    {1, "110120", "110120-M16", "110", 1, "M16", "5/8\"", 12.5, 1},
    {2, "660160", "660160 L=1200", "660", 2, "M16x1200", "5/8\"x47\"", 1.25, 2},
    {3, "640160", "640160", "640", 2, "M16", "5/8\"", 0.333, 99},
};
// The two rows differ on purpose-relevant points: a one-digit and a two-digit quantity, and a
// second row whose dimension and material are empty, so that blank fields are written too.
const QList<StoredExtraItem> TwoExtraItems{
    {"EX-1", "Clamp bolt", 5, "M12", 0.5, "A2-70"},
    {"EX-2", "Washer", 12, "", 0.01, ""},
};

class PartsListFile : public ExportFixture
{
protected:
    // The export code reads its input from globals, so each of them is set here before a test
    // runs. The base fixture goes first because AddSupports() needs its databases.
    void SetUp() override
    {
        ExportFixture::SetUp();
        // Copied before the separator is changed; TearDown() writes this copy back, so the order
        // of these two lines matters.
        saved = FormatSettings();
        FormatSettings().DecimalSeparator = QLatin1Char('.');
        AddSupports({{100, 1, QStringLiteral("H-1")}});
        // The key joins the two numbers given to AddSupports(): 100 and 1 become 100000001, and
        // 100 and 2 would be 100000002. Store() writes its rows under this same key.
        CurrentSupportKeyText = QStringLiteral("100000001");
        KFields = TKFields{};
        // True gives kilograms and metric dimensions; false gives pounds and, for parts, the inch
        // dimension.
        PrintSettings.DRCK_GEW_KZ = true;
        PartsListDelimiter = QLatin1Char(';');
        PartsListWithTitles = true;
        // A base name without extension. WritePartsListFile() writes ".TXT" with the title line
        // and ".STL" without it.
        ExportBaseName = OutFolder() + "H-1";
    }
    // Puts back what would reach into other tests: the format settings, the write hook (an empty
    // function removes it) and the base name. The delimiter and the title flag need no reset for
    // this fixture, as SetUp() sets them each time.
    void TearDown() override
    {
        FormatSettings() = saved;
        zapra::SetTextFileWriteFault({});
        ExportBaseName.clear();
        ExportFixture::TearDown();
    }

    // Inserts the rows directly into the project database, all under support 100000001 whatever
    // CurrentSupportKeyText says. KB_BTL_8 is derived from the part number times 100, so "110120"
    // gives 11012000; a blank number gives 0 while KB_BTL keeps the blank text.
    void Store(const QList<StoredPart> &parts, const QList<StoredExtraItem> &items = {})
    {
        zapra::db::Connection &project = connection(DatabaseKind::Project);
        for (const StoredPart &p : parts)
            insertMinimalRow(project, QStringLiteral("KONBTL10"),
                             {"KB_F_NR_AUS", "KB_POS", "KB_BTL_8", "KB_BTL", "KB_BTL_ZUS", "KB_KBEZ", "KB_ANZ", "KB_ZUS",
                              "KB_ZUS_I", "KB_GEW", "KB_WST"},
                             {qint64(100000001), p.pos, p.btl.trimmed().isEmpty() ? 0 : p.btl.toInt() * 100, p.btl,
                              p.type, p.kbez, p.quantity, p.dimension, p.dimensionInch, p.weight, p.material});
        for (const StoredExtraItem &e : items)
            insertMinimalRow(project, QStringLiteral("KONETR10"),
                             {"KE_F_NR_AUS", "KE_BTL_ZUS", "KE_BEZ", "KE_ANZ", "KE_ZUS", "KE_GEW", "KE_WST"},
                             {qint64(100000001), e.type, e.description, e.quantity, e.dimension, e.weight, e.material});
    }

    // A file that can't be opened gives a text of its own, so a failed comparison tells it apart
    // from an empty file.
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    /// The data lines' column `col` (0-based).
    static QStringList Column(const QStringList &lines, int col, QChar d = QLatin1Char(';'))
    {
        // value() gives an empty string when a line has too few fields, so a short line shows up
        // as a wrong cell instead of an index out of range. Cells keep their padding.
        QStringList cells;
        for (const QString &line : lines)
            cells << line.split(d).value(col);
        return cells;
    }

    TFormatSettings saved;
};

} // namespace

TEST_F(PartsListFile, GoldenFilesWithAndWithoutTitles)
{
    Store(ThreeParts, TwoExtraItems);
    const QString golden = sourceDir() + QStringLiteral("/tests/fixtures/export/parts_3_extra_2");
    WritePartsListFile();
    EXPECT_EQ(Bytes(ExportBaseName + ".TXT"), Bytes(golden + ".TXT"));
    // The same rows again without titles; the other extension means the first file stays beside
    // the second.
    PartsListWithTitles = false;
    WritePartsListFile();
    EXPECT_EQ(Bytes(ExportBaseName + ".STL"), Bytes(golden + ".STL"));
}

// The DXF run writes these files for many drawings inside one read
// transaction, the reads' statements kept prepared between drawings: each
// drawing's files must be the bytes it gets when read alone, whatever was
// read before it.
TEST_F(PartsListFile, FilesWrittenInOneReadRunAreTheFilesOfEachDrawingAlone)
{
    // Store() files nothing under the second support, so its list must stay empty. Any row carried
    // over from the first drawing would show at once.
    AddSupports({{100, 2, QStringLiteral("H-2")}});
    Store(ThreeParts, TwoExtraItems);
    const QString golden = sourceDir() + QStringLiteral("/tests/fixtures/export/parts_3_extra_2");
    const QString keys[] = {QStringLiteral("100000001"), QStringLiteral("100000002")};
    // Does for one drawing what a run needs, in order: set the key, empty the record, read it
    // anew, then write. Files are named after the key and overwritten on each call, so their bytes
    // are returned straight away.
    auto writeBoth = [this](const QString &key) {
        CurrentSupportKeyText = key;
        ClearSupportRecord();
        ReadSupportRecord();
        ExportBaseName = OutFolder() + key;
        WritePartsListFile();
        WriteTecFileV2();
        return std::pair{Bytes(ExportBaseName + ".TXT"), Bytes(ExportBaseName + ".TEC")};
    };
    // The reference bytes, taken before the read run below begins. The ASSERTs on them stop the
    // test early, since comparing against a wrong reference would prove nothing.
    QMap<QString, std::pair<QByteArray, QByteArray>> alone;
    for (const QString &key : keys)
        alone[key] = writeBoth(key);
    ASSERT_EQ(alone[keys[0]].first, Bytes(golden + ".TXT"));
    ASSERT_EQ(alone[keys[1]].first,
              QByteArray("\xEF\xBB\xBFNo.;Type;Description;Quantity;Dimension;Weight;Material\r\n"));
    ASSERT_NE(alone[keys[0]].second, alone[keys[1]].second) << "the two TEC files differ (mark, drawing number)";

    // Works through its lifetime: the project database is in a transaction while this object
    // lives, so it has to be a named variable that outlasts the loop.
    const TSupportReadRun reading;
    ASSERT_TRUE(DM_ZAPRA_PRJDB->ZAPRA_PRJDB.inTransaction());
    // Alternating the keys has each drawing read after the other one, and the second round repeats
    // both with statements that have already been used.
    for (const QString &key : {keys[0], keys[1], keys[0], keys[1]}) {
        SCOPED_TRACE(key.toStdString());
        const auto inRun = writeBoth(key);
        EXPECT_EQ(inRun.first, alone[key].first);
        EXPECT_EQ(inRun.second, alone[key].second);
    }
}

TEST_F(PartsListFile, EmptyListGivesTheTitleLineOrTheMarkAlone)
{
    WritePartsListFile();
    // The three leading bytes are the UTF-8 byte order mark. The \xBF escape ends only because N
    // is no hex digit; a title starting with A to F would be swallowed by it and would need a
    // split literal.
    EXPECT_EQ(Bytes(ExportBaseName + ".TXT"), QByteArray("\xEF\xBB\xBFNo.;Type;Description;Quantity;Dimension;Weight;Material\r\n"));
    PartsListWithTitles = false;
    WritePartsListFile();
    EXPECT_EQ(Bytes(ExportBaseName + ".STL"), QByteArray("\xEF\xBB\xBF"));
}

// All 25 rows are complete, so no blank row ends the list here; the limit on positions does.
TEST_F(PartsListFile, PositionsAreWrittenUpToTheFirstBlankOne)
{
    QList<StoredPart> parts;
    for (int pos = 1; pos <= 25; ++pos)
        parts.append({pos, "110120", QStringLiteral("T%1").arg(pos), "110", 1, "M16", "", 1.0, 1});
    Store(parts);
    PartsListWithTitles = false;
    EXPECT_EQ(PartsListFileLines().size(), 24) << "24 positions; a 25th row is never read";
}

// Position 4 is a valid part behind the blank one and must not appear. Numbering goes on from the
// last part written, so the first extra item takes 3, not 4 or 5.
TEST_F(PartsListFile, ABlankPartNumberEndsThePartLines)
{
    QList<StoredPart> parts = ThreeParts;
    parts[2].btl = QStringLiteral(" ");
    parts.append({4, "110120", "110120-M16", "110", 1, "M16", "", 1.0, 1});
    Store(parts, TwoExtraItems);
    PartsListWithTitles = false;
    const QStringList lines = PartsListFileLines();
    EXPECT_EQ(Column(lines, 0), (QStringList{"1", "2", "3", "4"})) << "two parts, then the extra items as 3 and 4";
    // Index 2 is the third line. Finding the extra item there shows that the part stored at
    // position 4 was not moved up.
    EXPECT_EQ(Column(lines, 2).at(2).trimmed(), QStringLiteral("Clamp bolt"));
}

TEST_F(PartsListFile, ExtraItemsWithoutPartsAndTheirQuantities)
{
    Store({}, {{"A", "a", 5, "", 1, ""}, {"B", "b", 0, "", 1, ""}, {"C", "c", 12, "", 1, ""}, {"D", "d", 123, "", 1, ""},
               {"E", "e", -7, "", 1, ""}});
    PartsListWithTitles = false;
    const QStringList lines = PartsListFileLines();
    EXPECT_EQ(Column(lines, 0), (QStringList{"1", "2", "3", "4", "5"}));
    // The quantity field is two characters wide: 5 is padded on the left, 123 keeps its last two
    // digits and -7 appears without its sign.
    EXPECT_EQ(Column(lines, 3), (QStringList{" 5", " 0", "12", "23", " 7"}));
    // Third item: 12 pieces of 1 kg each. The weight column holds the weight of the whole
    // quantity, right-aligned in eight characters.
    EXPECT_EQ(Column(lines, 5).at(2), QStringLiteral("   12.00"));
}

TEST_F(PartsListFile, UnitsFollowThePrintFlag)
{
    Store({{1, "110120", "110120-M16", "110", 1, "M16", "5/8\"", 10, 1}}, {{"EX", "x", 1, "M12", 2, ""}});
    PartsListWithTitles = false;
    PrintSettings.DRCK_GEW_KZ = false;
    QStringList lines = PartsListFileLines();
    // Only the part has an inch dimension to switch to. The weights change for both kinds of row:
    // 10 kg is 22.046 lb and 2 kg is 4.409 lb, each rounded to two places.
    EXPECT_EQ(Column(lines, 4).at(0), QStringLiteral("5/8\"").leftJustified(14));
    EXPECT_EQ(Column(lines, 5).at(0), QStringLiteral("   22.05")) << "10 kg in lb";
    EXPECT_EQ(Column(lines, 4).at(1), QStringLiteral("M12").leftJustified(14)) << "extra items keep their dimension";
    EXPECT_EQ(Column(lines, 5).at(1), QStringLiteral("    4.41"));

    // An inch-input support: the extra item's stored kilograms, converted once.
    PrintSettings.DRCK_GEW_KZ = true;
    KFields.K_EINH_KZ = true;
    lines = PartsListFileLines();
    EXPECT_EQ(Column(lines, 5).at(1), QStringLiteral("    2.00"));
}

// The type is cut to 14 characters. In texts the delimiter, CR and LF each become one blank, so
// "Bolt;nut\r\nx" turns into "Bolt nut  x" with two blanks, and the padded widths still hold.
TEST_F(PartsListFile, TextsAreCutAndTheDelimiterStaysOutOfThem)
{
    Store({{1, "110120", "1234567890ABCDEF", "164", 1, "M16;x", "", 1, 1}}, {{"E;1", "Bolt;nut\r\nx", 1, "", 1, "A2;70"}});
    PartsListWithTitles = false;
    const QStringList lines = PartsListFileLines();
    EXPECT_EQ(Column(lines, 1).at(0), QStringLiteral("1234567890ABCD"));
    EXPECT_EQ(Column(lines, 2).at(0).size(), 55);
    EXPECT_EQ(Column(lines, 4).at(0), QStringLiteral("M16 x         "));
    EXPECT_EQ(lines.at(1).toStdString(), (QStringLiteral("2;E 1           ;") + QStringLiteral("Bolt nut  x").leftJustified(55)
                                          + QStringLiteral("; 1;              ;    1.00;A2 70       "))
                                             .toStdString());
}

TEST_F(PartsListFile, EveryLineHasSevenFieldsForEachDelimiter)
{
    // Decimal comma with the comma as delimiter, and every delimiter inside
    // a description and a type.
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    Store(ThreeParts, {{"X \";:#,", "A \" ; : # , b", 3, "1,5 m", 1.5, "m;x"}});
    const QString folder = OutFolder();
    // The order must match delims in the script below: file d0 belongs to the blank, d1 to the
    // semicolon and so on. The index serves as the name, so no delimiter has to appear in a file
    // name.
    const QString delimiters = QStringLiteral(" ;,:#\"");
    for (int i = 0; i < delimiters.size(); ++i) {
        PartsListDelimiter = delimiters.at(i);
        ExportBaseName = folder + QStringLiteral("d%1").arg(i);
        WritePartsListFile();
    }
    // Five lines are expected per file: the title, three parts and one extra item. Splitting at
    // the blank would also cut padding and words, so those data lines are matched by the widths
    // 14, 55, 14, 8 and 12 instead. The last element of the split is dropped because it is the
    // empty rest after the final line end. Backslashes are doubled so that Python, not C++,
    // resolves the escapes.
    const QString check = QStringLiteral(
        "import re, sys, pathlib\n"
        "delims = ' ;,:#\"'\n"
        "# With the blank as delimiter the data columns are read by their widths.\n"
        "blank = re.compile(r'^(\\d+) (.{14}) (.{55}) ( ?\\d+) (.{14}) (.{8}) (.{12})$')\n"
        "for i, d in enumerate(delims):\n"
        "    raw = pathlib.Path(sys.argv[1], 'd%d.TXT' % i).read_bytes()\n"
        "    assert raw.startswith(b'\\xef\\xbb\\xbf'), 'mark'\n"
        "    assert raw.endswith(b'\\r\\n'), 'last line end'\n"
        "    lines = raw[3:].decode('utf-8').split('\\r\\n')[:-1]\n"
        "    assert len(lines) == 5, (d, len(lines))\n"
        "    assert len(lines[0].split(d)) == 7, (d, lines[0])\n"
        "    for line in lines[1:]:\n"
        "        assert '\\n' not in line and '\\r' not in line, (d, line)\n"
        "        m = blank.match(line)\n"
        "        assert d != ' ' or m, (d, line)\n"
        "        fields = m.groups() if d == ' ' else line.split(d)\n"
        "        assert len(fields) == 7, (d, line)\n"
        "print('ok')\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), check, folder});
    // Also false when the interpreter can't be started, so the test needs python3 at this path.
    ASSERT_TRUE(python.waitForFinished(60000));
    // A failed assert in the script ends it with a nonzero code, and its traceback on standard
    // error names the delimiter and the line.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("ok"));

    // The decimal separator is still the comma set at the top, so delimiter and separator now
    // clash; with the semicolon below they don't.
    PartsListDelimiter = QLatin1Char(',');
    PartsListWithTitles = false;
    EXPECT_EQ(PartsListFileLines().at(0).split(QLatin1Char(',')).at(5), QStringLiteral("   12.50"))
        << "the weight takes '.' when the delimiter is the decimal separator";
    PartsListDelimiter = QLatin1Char(';');
    EXPECT_EQ(PartsListFileLines().at(0).split(QLatin1Char(';')).at(5), QStringLiteral("   12,50"));
}

// Two failures: a folder that doesn't exist, which the writer must not create, and a write that is
// refused while an older file is in place.
TEST_F(PartsListFile, AFailedWriteLeavesNoFileAndTheOldOneUnchanged)
{
    Store(ThreeParts);
    ExportBaseName = OutFolder() + "missing/H-1";
    EXPECT_THROW(WritePartsListFile(), zapra::ETextFileError);
    EXPECT_FALSE(QFileInfo::exists(OutFolder() + "missing"));

    ExportBaseName = OutFolder() + "H-1";
    {
        // The inner scope closes this file, and so flushes "old" to disk, before the writer is
        // called.
        QFile old(ExportBaseName + ".TXT");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // A hook that returns false makes the write fail. TearDown() removes it again.
    zapra::SetTextFileWriteFault([](const QString &) { return false; });
    EXPECT_THROW(WritePartsListFile(), zapra::ETextFileError);
    EXPECT_EQ(Bytes(ExportBaseName + ".TXT"), QByteArray("old"));
    // Hidden files are listed too, so a leftover with a leading dot would also be noticed.
    EXPECT_EQ(QDir(OutFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"H-1.TXT"}) << "no partial file";
}

// ---- the parts list of the DXF drawing sheet (the same stored rows)

#include "data/DM_ZAPRA_GLOBDAT.h"
#include "export/DXF_DLL.h"
#include "export/DxfDrawing.h"
#include "export/DxfSheet.h"
#include "data/store/KONBTL.h"
#include "export/EXTPORTDXF.h"
#include "common/MultiLang.h"
#include "sheets/SheetTexts.h"

namespace {

struct SheetText
{
    QString text;
    double x = 0;
    double y = 0;
};

// DXF is a sequence of line pairs, a group code and then its value: 10 and 20 are the coordinates,
// 1 is the text. The position seen last is kept and given to the next text, which relies on the
// coordinates standing before the text in an entity. Codes are compared with their padding, so "
// 10" matches and "10" doesn't.
QList<SheetText> SheetTexts(const QStringList &list)
{
    QList<SheetText> texts;
    // One list entry may hold several lines, so the list is joined and split again to get exactly
    // one line per element.
    const QStringList lines = list.join(QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
    double x = 0, y = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i) == QLatin1String(" 10"))
            x = lines.at(i + 1).trimmed().toDouble();
        else if (lines.at(i) == QLatin1String(" 20"))
            y = lines.at(i + 1).trimmed().toDouble();
        else if (lines.at(i) == QLatin1String("  1"))
            texts.append({lines.at(i + 1), x, y});
    }
    return texts;
}

class DxfSheetPartsList : public PartsListFile
{
protected:
    void SetUp() override
    {
        PartsListFile::SetUp();
        LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG);
        // Has to come after the base SetUp(), which resets KFields as a whole.
        KFields.K_ABHG_ANZ = 1;
    }

    // Sets the price switch, the rate that prices are multiplied by, and the currency in every
    // FIRDAT row. Call it before Sheet(), which draws from the stored values.
    void Prices(bool on, double rate)
    {
        connection(zapra::data::DatabaseKind::Global)
            .exec(QStringLiteral("UPDATE FIRDAT SET F_PREISE = ?, F_TGKURS = ?, F_PRS_EINHEIT = 'EUR'"), {on ? 1 : 0, rate});
    }

    QList<SheetText> Sheet()
    {
        TdxfStringList list;
        TDrwRect extent{0, 0, 400, 1000};
        WriteDxfSheetEntities(&list, false, false, false, false, false, extent);
        // Kept for tests that work out row positions. It is computed from a fresh rectangle with
        // the same corners as extent.
        size = DxfSheetSizeOf(TDrwRect{0, 0, 400, 1000}, 420, 297);
        return SheetTexts(list);
    }

    // Order and duplicates are kept, so the tests can count how often an amount appears.
    static QStringList Texts(const QList<SheetText> &texts)
    {
        QStringList out;
        for (const SheetText &t : texts)
            out << t.text.trimmed();
        return out;
    }

    TDxfSheetSize size;
};

} // namespace

TEST_F(DxfSheetPartsList, WeightsPricesAndTheirColumns)
{
    Store({{1, "110120", "110120-M16", "110", 2, "M16", "5/8\"", 10, 1}, {2, "660160", "T", "660", 3, "M16", "", 1, 2}});
    // 10.005 tells when rounding happens: 3 x 1.1 x 10.005 is 33.0165, shown as 33.02, while
    // rounding the unit price to 11.01 first would give 33.03.
    connection(zapra::data::DatabaseKind::Project)
        .exec(QStringLiteral("UPDATE KONBTL10 SET KB_PRS = 10.005 WHERE KB_POS = 2"));
    PrintSettings.DRCK_GEW_KZ = false;
    Prices(true, 1.1);
    QStringList texts = Texts(Sheet());
    EXPECT_TRUE(texts.contains(QStringLiteral("44.09"))) << "2 x 10 kg in lb";
    EXPECT_TRUE(texts.contains(QStringLiteral("33.02"))) << "3 x 1.1 x 10.005";
    EXPECT_TRUE(texts.contains(QStringLiteral("[ EUR ]")));
    EXPECT_TRUE(texts.contains(QStringLiteral("[lbs]")));

    // Without prices the sheet shows the material instead. The weight total is 2 x 10 + 3 x 1 = 23
    // kg.
    Prices(false, 1.1);
    PrintSettings.DRCK_GEW_KZ = true;
    texts = Texts(Sheet());
    EXPECT_TRUE(texts.contains(QStringLiteral("P_Material")));
    EXPECT_TRUE(texts.contains(QStringLiteral("S235JR")));
    EXPECT_FALSE(texts.contains(QStringLiteral("[ EUR ]")));
    EXPECT_FALSE(texts.contains(QStringLiteral("33.02"))) << "no prices";
    EXPECT_TRUE(texts.contains(QStringLiteral("23.00"))) << "the weight total";
    EXPECT_FALSE(texts.contains(QStringLiteral("Anzahl der Halterungen : 1"))) << "K_ABHG_ANZ 1: no count line";
}

TEST_F(DxfSheetPartsList, APartOnRequestIsMarkedAndSoAreTheTotalsThatHoldIt)
{
    // 2 x 10.00 and 1 x the second price on two supports, at the rate 1:
    // the part without a price reads as the drawing sheet reads it.
    Store({{1, "110120", "A", "110", 2, "M16", "", 1, 1}, {2, "660160", "B", "660", 1, "M16", "", 1, 1}});
    KFields.K_ABHG_ANZ = 2;
    Prices(true, 1.0);
    const QString onRequest = LoadResString(zapra::sheets::texts::PriceOnRequest) + u'*';
    // With 0.0 the second part has no price, and a total holding it can't be a number. With 5.0
    // one support costs 2 x 10 + 5 = 25 and both together 50.
    for (const double second : {0.0, 5.0}) {
        SCOPED_TRACE(second);
        connection(zapra::data::DatabaseKind::Project)
            .exec(QStringLiteral("UPDATE KONBTL10 SET KB_PRS = CASE KB_POS WHEN 1 THEN 10 ELSE ? END"), {second});
        const QStringList texts = Texts(Sheet());
        if (second == 0.0) {
            EXPECT_EQ(texts.count(onRequest), 3) << "the part, its support and both supports: "
                                                 << texts.join(u'|').toStdString();
            EXPECT_EQ(texts.count(QStringLiteral("20.00")), 1) << "the priced part's row, no total of it alone";
        } else {
            EXPECT_FALSE(texts.contains(onRequest));
            EXPECT_TRUE(texts.contains(QStringLiteral("5.00")));
            EXPECT_TRUE(texts.contains(QStringLiteral("25.00")));
            EXPECT_TRUE(texts.contains(QStringLiteral("50.00")));
        }
    }
}

TEST_F(DxfSheetPartsList, AnExtraItemFollowsThePartsAsTheNextRow)
{
    Store({{1, "110120", "A", "110", 1, "M16", "", 1, 1}, {2, "660160", "B", "660", 1, "M16", "", 1, 1}},
          {{"EX-1", "Clamp bolt", 5, "M12", 0.5, "A2-70"}});
    const QList<SheetText> texts = Sheet();
    const std::int32_t r = DxfScale(40);
    // Expected height of row n: each row lies one scaled row height r below the one before, and
    // the sign is turned for the drawing's y axis. It reads size, so Sheet() has to run first.
    const auto rowY = [&](int n) { return -double((size.H - DxfScale(1014)) - r * n + DxfScale(34)); };
    bool found = false;
    for (const SheetText &t : texts)
        if (t.text == QLatin1String("Clamp bolt")) {
            found = true;
            EXPECT_NEAR(t.y, rowY(3), 0.6) << "row 3";
        }
    // Without this the test would pass if the text were not drawn at all, as the loop would then
    // check nothing.
    EXPECT_TRUE(found);
    EXPECT_TRUE(Texts(texts).contains(QStringLiteral("**")));
    EXPECT_EQ(PartList.Count, 3) << "parts and extra items";
}

// Only a catalogue part is priced on request: an extra item the user added
// without a price prints 0.00 and the totals stay numbers.
TEST_F(DxfSheetPartsList, AnExtraItemWithoutPriceCostsNothingAndLeavesTheTotalsNumbers)
{
    Store({{1, "110120", "A", "110", 2, "M16", "", 1, 1}}, {{"EX-1", "Clamp bolt", 5, "M12", 0.5, "A2-70"}});
    KFields.K_ABHG_ANZ = 2;
    Prices(true, 1.0);
    // Prices the parts only; the extra item lives in KONETR10 and stays without a price. One
    // support then costs 2 x 10 = 20, two cost 40.
    connection(zapra::data::DatabaseKind::Project).exec(QStringLiteral("UPDATE KONBTL10 SET KB_PRS = 10"));
    const QStringList texts = Texts(Sheet());
    EXPECT_FALSE(texts.contains(LoadResString(zapra::sheets::texts::PriceOnRequest) + u'*')) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("0.00"))) << "the extra item's price";
    EXPECT_EQ(texts.count(QStringLiteral("20.00")), 2) << "the part's row and the total of one support";
    EXPECT_TRUE(texts.contains(QStringLiteral("40.00"))) << "both supports";
}

TEST_F(DxfSheetPartsList, AnEmptyListHasTheHeaderAndZeroTotals)
{
    // Nothing was stored, so the sheet is drawn from an empty list. The "**" looked for below is
    // what an extra item brings onto the sheet.
    const QStringList texts = Texts(Sheet());
    EXPECT_TRUE(texts.contains(QStringLiteral("Pos.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0.00")));
    EXPECT_FALSE(texts.contains(QStringLiteral("**")));
}

TEST_F(DxfSheetPartsList, TheViewDirectionNeedsTheLookingDirectionOption)
{
    // The direction stays at N for both checks, so only the option decides whether the text
    // appears. The option is global and is left off at the end.
    MoveStr2Chars(KFields.K_LOOK_KZ, QStringLiteral("N"));
    DxfDialog.Ansicht1 = true;
    EXPECT_TRUE(Texts(Sheet()).contains(QStringLiteral("Ansicht Nord")));
    DxfDialog.Ansicht1 = false;
    EXPECT_FALSE(Texts(Sheet()).contains(QStringLiteral("Ansicht Nord")));
}
