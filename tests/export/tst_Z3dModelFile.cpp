// The Z3D model file of a support loaded by hand (K fields, configuration
// name, parts list) over the demo catalogue: header, global info, the
// positioned parts of each family, completion from the parts list, the
// encodings and the errors.

#include "ExportFixture.h"

#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "common/TextFiles.h"
#include "common/btlname_rc.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "export/ExportWriters.h"
#include "export/z3d/Z3dModelFile.h"
#include "export/z3d/Z3dPlacement.h"

#include <QFile>

#include <cstring>

using namespace zapra::test;

// Texts in failure messages as text.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Loads a support by hand into the globals the writer reads: KFields, the configuration name,
// PartList and the item texts in Uebergabe1. SupportModelFileLines() turns them into the file's
// lines and leaves the positioned parts in Z3DParts and the accessories in Z3DExtras, where
// Entries() and Extras() pick them up. So a test loads first, builds next and reads last, and the
// two lists show only the latest build.
class Z3dModelFile : public ExportFixture
{
protected:
    void SetUp() override
    {
        // The base class prepares first and, in TearDown, cleans up last. The globals are reset
        // after it, so each test starts with the drawing numbers 7 and 100, an empty parts list
        // and the chain configuration.
        ExportFixture::SetUp();
        saved = FormatSettings();
        FormatSettings().DecimalSeparator = QLatin1Char('.');
        KFields = TKFields{};
        KFields.K_NR = 100;
        KFields.K_LFD_NR = 7;
        ClearPartList();
        Uebergabe1 = TUebergabe1{};
        PrintSettings.DRCK_GEW_KZ = true;
        Name("SXHRSLXS");
    }
    void TearDown() override
    {
        FormatSettings() = saved;
        zapra::SetTextFileWriteFault({});
        ExportFixture::TearDown();
    }

    // Copies exactly eight characters without looking for the end of the text, so the name has to
    // have at least eight. T_ABHG_Rec keeps it until the next call, which is why tests that change
    // the family between cases call this again.
    static void Name(const char *name)
    {
        for (int i = 0; i < 8; ++i)
            T_ABHG_Rec.A_NAME[static_cast<std::size_t>(i)] = char16_t(name[i]);
    }
    static void Slots(std::initializer_list<double> parts)
    {
        // Clearing first makes each call replace the whole list. Slots count from 1, hence the
        // increment before the store: two parts fill slots 1 and 2, and the others stay as Clear()
        // left them.
        KFields.K_BTL_8.Clear();
        int slot = 0;
        for (double part : parts)
            KFields.K_BTL_8[++slot] = part;
    }
    // Items are counted from 1 here and from 0 in the array. The field has a fixed width and no
    // terminator: a short text is padded with blanks, a longer one is cut at the field's end.
    static void Item(int item, const char *number)
    {
        auto &field = Uebergabe1.Items[item - 1].LengthText;
        for (std::size_t i = 0; i < std::size(field); ++i)
            field[i] = i < std::strlen(number) ? char16_t(number[i]) : u' ';
    }
    // Fills row `pos` of the parts list, counted from 1. Count only grows, to the highest row
    // written, so rows can be set in any order. KB_BTL_8 is left alone and the dimension is always
    // M16 or 5/8", so a test that needs other values assigns them after this call.
    static void Part(int pos, const char *btl, const char *zus, const char *kbez, int count, double weight,
                     int material = 0)
    {
        PartList.KB_POS[pos] = static_cast<std::int16_t>(pos);
        PartList.KB_BTL[pos] = QString::fromLatin1(btl);
        PartList.KB_BTL_ZUS[pos] = QString::fromLatin1(zus);
        PartList.KB_KBEZ[pos] = QString::fromLatin1(kbez);
        PartList.KB_ANZ[pos] = static_cast<std::int16_t>(count);
        PartList.KB_GEW[pos] = weight;
        PartList.KB_WST[pos] = static_cast<std::int16_t>(material);
        PartList.KB_ZUS[pos] = QStringLiteral("M16");
        PartList.KB_ZUS_I[pos] = QStringLiteral("5/8\"");
        PartList.Count = static_cast<std::int16_t>(std::max<int>(PartList.Count, pos));
    }

    /// The positioned entries: "order E y z" and the flags that are set.
    static QStringList Entries(const QStringList &lines)
    {
        // The argument is not read. The entries come from Z3DParts, so they belong to the latest
        // build, and callers may pass {}.
        Q_UNUSED(lines);
        QStringList entries;
        for (int k = 1; k <= Z3DParts.Count; ++k) {
            const zapra::T_BTLE_rec &e = Z3DParts[k];
            QString text = QStringLiteral("%1 E%2 Y%3 Z%4").arg(e.Z3D_BTL).arg(e.Z3D_E).arg(e.Z3D_Y).arg(e.Z3D_Z);
            // From here on a value is added only when it is not 0, so an expected text without a
            // flag also states that the flag is off. A plain part reads "720100 E30 Y0 Z0".
            if (e.Z3D_X != 0)
                text += QStringLiteral(" X%1").arg(e.Z3D_X);
            if (e.Z3D_KIPP != 0)
                text += QStringLiteral(" Ori");
            if (e.Z3D_DREH90 != 0)
                text += QStringLiteral(" Rot90");
            if (e.Z3D_UANSCHL != 0)
                text += QStringLiteral(" Bottom");
            if (e.Z3D_ROHR != 0)
                text += QStringLiteral(" Pipe%1").arg(e.Z3D_ROHR);
            if (e.Z3D_BRT != 0)
                text += QStringLiteral(" W%1").arg(e.Z3D_BRT);
            if (e.Z3D_LG != 0)
                text += QStringLiteral(" Top%1").arg(e.Z3D_LG);
            entries << text;
        }
        return entries;
    }
    // Accessories keep their stored order and duplicates stay: where two rods meet, the end of one
    // and the start of the next both give an entry with the same Z.
    static QStringList Extras()
    {
        QStringList extras;
        for (int k = 1; k <= Z3DExtras.Count; ++k)
            extras << QStringLiteral("%1 Z%2").arg(Z3DExtras[k].Z3D_BTL).arg(Z3DExtras[k].Z3D_Z);
        return extras;
    }
    /// The lines of the parts table between its heading and its end.
    static QStringList TableRows(const QStringList &lines)
    {
        const qsizetype start = lines.indexOf(QStringLiteral("$*         partslist start"));
        const qsizetype end = lines.indexOf(QStringLiteral("$*         partslist end"));
        return start < 0 || end < 0 ? QStringList{} : lines.mid(start + 3, end - start - 4);
    }
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    /// Writes the loaded support as `name` (Windows-1252) and compares it
    /// with tests/fixtures/export/`golden` byte for byte; line 001 names
    /// the file as passed, so the folder is taken out of it.
    void ExpectGolden(const QString &name, const QString &golden)
    {
        const QString file = OutFolder() + name;
        WriteSupportModelFile(file, false, true);
        QByteArray actual = Bytes(file);
        actual.replace(file.toUtf8(), name.toUtf8());
        const QByteArray expected = Bytes(sourceDir() + QStringLiteral("/tests/fixtures/export/") + golden);
        const QList<QByteArray> a = actual.split('\n');
        const QList<QByteArray> e = expected.split('\n');
        for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
            if (a[i] != e[i]) {
                ADD_FAILURE() << "line " << i + 1 << ":\n expected \"" << e[i].toStdString() << "\"\n actual   \""
                              << a[i].toStdString() << "\"";
                break;
            }
        EXPECT_EQ(actual, expected);
    }

    TFormatSettings saved;
};

} // namespace

TEST_F(Z3dModelFile, TheChainPlacesRodsCouplingsAccessoriesAndFlags)
{
    const struct
    {
        const char *name;
        std::function<void()> setUp;
        QStringList entries;
        QStringList extras;
    } cases[] = {
        {"rod + coupling, K_ANZ 2, rest 800",
         [] {
             // Two full pieces of 1000, each followed by a coupling, then the rest of 800. The
             // couplings have E 0 and add no height, so the rods start at 0, 1000 and 2000 and the
             // last one ends at 2800. Each rod has an accessory at both ends, which makes six.
             Slots({66010400, 64010000, 66010400});
             KFields.K_ANZ[1] = 2;
             KFields.K_RESTLAENGE_1 = 800;
         },
         {"660104 E1000 Y0 Z0", "640100 E0 Y0 Z1000", "660104 E1000 Y0 Z1000", "640100 E0 Y0 Z2000",
          "660104 E800 Y0 Z2000"},
         {"630129 Z0", "630129 Z1000", "630129 Z1000", "630129 Z2000", "630129 Z2000", "630129 Z2800"}},
        {"a rod without coupling: its rest, accessories by the next part's size",
         [] {
             Slots({66010400, 72010000});
             KFields.K_RESTLAENGE_1 = 500;
         },
         {"660104 E500 Y0 Z0", "720100 E30 Y0 Z0"}, // group 72 sits at Z 0
         {"630129 Z0", "630129 Z500"}},
        {"the imperial catalogue's 3000 mm pieces are 3657 mm",
         [] {
             Slots({66025400, 64010000, 66025400});
             KFields.K_ANZ[1] = 1;
             KFields.K_RESTLAENGE_1 = 100;
             KFields.K_KATA_KZ = true;
         },
         {"U66025 E3657 Y0 Z0", "U64010 E0 Y0 Z3657", "U66025 E100 Y0 Z3657"},
         // The catalogue has no nut of size 25: the accessories take the row
         // the search stopped at, as a failed lookup does.
         {"U40090 Z0", "U40090 Z3657", "U40090 Z3657", "U40090 Z3757"}},
        {"K_DREHUNG_KH: group 112 turns the next part",
         [] {
             Slots({11220100, 72010000});
             KFields.K_DREHUNG_KH = true;
         },
         {"112201 E58 Y0 Z0 Ori Rot90", "720100 E30 Y0 Z0 Rot90"}, // group 11 turns itself too
         {"631028 Z0", "631028 Z58"}},
        {"group 63 never gives an entry of the chain",
         [] { Slots({20210213, 63010000, 20210213}); },
         {"202102 E352 Y0 Z0", "202102 E352 Y0 Z352"},
         {}},
        {"a part the catalogue lacks is skipped",
         [] { Slots({20210213, 20299999, 20210213}); },
         {"202102 E352 Y0 Z0", "202102 E352 Y0 Z352"},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KFields = TKFields{};
        Name("SXHRSLXS");
        c.setUp();
        const QStringList lines = SupportModelFileLines(QStringLiteral("x.Z3D"), false);
        EXPECT_EQ(Entries(lines).join(QStringLiteral(" | ")).toStdString(), c.entries.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(Extras().join(QStringLiteral(" | ")).toStdString(), c.extras.join(QStringLiteral(" | ")).toStdString());
    }
}

TEST_F(Z3dModelFile, FamiliesPlaceTheirSidesAndHeights)
{
    const struct
    {
        const char *name;
        const char *configuration;
        std::function<void()> setUp;
        QStringList entries;
    } cases[] = {
        {"T, B-EG 400: the beam at Y 0, a side part twice at one Z", "SXHSTSXX",
         [] {
             // The beam's E of 120 is where the side parts begin, and half of K_BREITE, 200, is
             // their distance to either side. Each side part gives two entries at the same Z, so
             // the height grows by 30 once per pair.
             Slots({79010000, 72010000, 72010000});
             KFields.K_BREITE = 400;
         },
         {"790100 E120 Y0 Z0 W12", "720100 E30 Y-200 Z120", "720100 E30 Y200 Z120", "720100 E30 Y-200 Z150",
          "720100 E30 Y200 Z150"}},
        {"D, K_HM_Q 500 / 300: left starts at 0, right at 200", "SXHADSAH",
         [] {
             // The right side starts at the difference of the two values, 500 - 300 = 200, and the
             // left side at 0. The other D cases leave both values at 0, so there both sides start
             // at 0.
             Slots({72010000});
             KFields.K_BREITE = 400;
             KFields.K_HM_Q_1 = 500;
             KFields.K_HM_Q_2 = 300;
         },
         {"720100 E30 Y-200 Z0", "720100 E30 Y200 Z200"}},
        {"D, the list ends after 111: left entries only", "SXHADSAH",
         [] {
             Slots({11109100});
             KFields.K_BREITE = 400;
         },
         {"111091 E30 Y-200 Z0"}},
        {"D, head parts on both sides", "SXHADSAH",
         [] {
             // Each side builds up its own height, 111091 at 0 and 112201 on top of its E of 30,
             // first the left parts and then the right ones. The 720100 slot behind the head parts
             // gives no entry here.
             Slots({11109100, 11220100, 72010000});
             KFields.K_BREITE = 400;
         },
         {"111091 E30 Y-200 Z0", "112201 E58 Y-200 Z30 Ori", "111091 E30 Y200 Z0", "112201 E58 Y200 Z30 Ori"}},
        {"Y: 351 with K_DYN_RSBK_KZ lengthens every later part", "DXHYSSXX",
         [] {
             // The 351 part has no entry itself, but with the flag it adds 100 to the E of each
             // part behind it: 720100 goes from 30 to 130 and 361201 from 160 to 260. The second
             // part therefore starts at 130.
             Slots({35101000, 72010000, 36120100});
             KFields.K_DYN_RSBK_KZ = true;
             KFields.K_RDM = 219.1;
             KFields.K_LG_MAX = 4;
         },
         {"720100 E130 Y0 Z0", "361201 E260 Y0 Z130 Pipe219 Top4"}},
        {"F: the 162 part takes what the dynamic parts leave of the height", "DXHFSSXH",
         [] {
             Slots({16210225, 33050000, 39050000});
             KFields.K_HOEHE_GES = 2000;
             KFields.K_RESTLAENGE_1 = 300;
         },
         {"162102 E500 Y0 Z0", "330500 E600 Y0 Z500", "390500 E300 Y0 Z1100"}},
        {"T: group 63 gives no entry in either phase", "SXHSTSXX",
         [] {
             // The 63 slots before and behind the beam add no height either: the side parts still
             // begin at the beam's 120.
             Slots({63010000, 79010000, 63010000, 72010000});
             KFields.K_BREITE = 400;
         },
         {"790100 E120 Y0 Z0 W12", "720100 E30 Y-200 Z120", "720100 E30 Y200 Z120"}},
        {"D: group 63 gives no entry", "SXHADSAH",
         [] {
             Slots({63010000, 72010000});
             KFields.K_BREITE = 400;
         },
         {"720100 E30 Y-200 Z0", "720100 E30 Y200 Z0"}},
        {"no family: nothing", "SXHASSAH", [] { Slots({72010000}); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KFields = TKFields{};
        Name(c.configuration);
        c.setUp();
        const QStringList lines = SupportModelFileLines(QStringLiteral("x.Z3D"), false);
        EXPECT_EQ(Entries(lines).join(QStringLiteral(" | ")).toStdString(), c.entries.join(QStringLiteral(" | ")).toStdString());
        if (c.entries.isEmpty()) {
            EXPECT_TRUE(TableRows(lines).isEmpty());
        }
    }
}

TEST_F(Z3dModelFile, ForPelForgeRaisesOnlyTheTopConnectionOfGroup36)
{
    Name("DXHYSSXX");
    Slots({72010000, 36120100});
    KFields.K_LG_MAX = 4;
    const QStringList plain = SupportModelFileLines(QStringLiteral("x.Z3D"), false);
    const QStringList pelForge = SupportModelFileLines(QStringLiteral("x.Z3D"), true);
    ASSERT_EQ(plain.size(), pelForge.size());
    QStringList differing;
    for (qsizetype i = 0; i < plain.size(); ++i)
        if (plain[i] != pelForge[i])
            differing << plain[i] << pelForge[i];
    // Each differing line adds two texts, the plain one and the other, so a size of 2 means that
    // exactly one line differs. That line is the group 36 part; 720100 stays the same.
    ASSERT_EQ(differing.size(), 2);
    EXPECT_TRUE(differing[0].startsWith(QStringLiteral("361201"))) << differing[0].toStdString();
    EXPECT_EQ(differing[0].mid(88, 7), QStringLiteral("      4"));
    EXPECT_EQ(differing[1].mid(88, 7), QStringLiteral("     14"));
}

TEST_F(Z3dModelFile, ColdPartsAndTheirLengths)
{
    Name("CXHASSAH");
    Slots({54003000, 56120100, 57120000, 58003000});
    KFields.K_RDM = 219.1;
    KFields.K_HOEHE_GES = 500;
    // The items go by the parts' place in the list: item 4 belongs to 580030, and its "250"
    // becomes the negative length E-250. The first part takes K_HOEHE_GES as its E, which puts the
    // following parts at Z 500.
    Item(3, "0");
    Item(4, "250");
    SupportModelFileLines(QStringLiteral("x.Z3D"), false);
    EXPECT_EQ(Entries({}), (QStringList{"540030 E500 Y0 Z0 Pipe219", "561201 E100 Y0 Z500 Pipe219",
                                        "571200 E103 Y0 Z500 Pipe219", "580030 E-250 Y0 Z500 Pipe219"}));

    // A half shell wider than the pipe: the drawing is named, nothing is
    // computed from a NaN.
    KFields.K_RDM = 60;
    // Caught by hand rather than with EXPECT_THROW, because the message has to name both the part
    // and the drawing, 7-3-100, with K_LFD_NR first and K_NR last.
    try {
        SupportModelFileLines(QStringLiteral("x.Z3D"), false);
        ADD_FAILURE() << "no error";
    } catch (const EZ3dFileError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("7-3-100"))) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("571200"))) << e.what();
    }
    KFields.K_RDM = 0;
    EXPECT_THROW(SupportModelFileLines(QStringLiteral("x.Z3D"), false), EZ3dFileError);
    // A number field that is no number.
    KFields.K_RDM = 219.1;
    // The pipe diameter is valid again by now, so only the text "x" can cause this error.
    Item(4, "x");
    EXPECT_THROW(SupportModelFileLines(QStringLiteral("x.Z3D"), false), EZ3dFileError);
}

TEST_F(Z3dModelFile, HeaderGlobalInfoAndTheCompletedTable)
{
    KFields.K_S_Y_KZ = true;
    KFields.K_LAST = 12.34;
    KFields.K_TEM = 350;
    KFields.K_RDM = 219.1;
    KFields.K_BLOCKIER = 25;
    // Marks the coordinates as inches: K_KOOR_X 10 becomes 10 * 25.4 = 254.00 in the global info,
    // while the angle K_DREH_Z stays 90.
    KFields.K_EINH_KZ = true;
    KFields.K_KOOR_X = 10;
    KFields.K_DREH_Z = 90;
    // Written as 300: the fraction is cut, since rounding would give 301.
    KFields.K_BREITE = 300.7;
    KFields.K_GES_E_MASS = 1500;
    const char mark[] = "H-1";
    for (std::size_t i = 0; i < KFields.K_POS_NR.size(); ++i)
        KFields.K_POS_NR[i] = i < 3 ? char16_t(mark[i]) : u' ';
    Slots({72010000, 66010400});
    KFields.K_RESTLAENGE_1 = 800;
    Part(1, "720100", "720100-A", "720", 1, 1.5, 1);
    Part(2, "660104", "660104 L=800", "660", 1, 2.25, 9999);

    const QStringList lines = SupportModelFileLines(QStringLiteral("/tmp/x.Z3D"), false);
    // These header lines put a slash in front of the value, so an absolute path shows two: one is
    // the prefix, the other belongs to "/tmp".
    EXPECT_EQ(lines.at(1), QStringLiteral("$*     001 File                      : //tmp/x.Z3D"));
    EXPECT_EQ(lines.at(2), QStringLiteral("$*     002 ZAPRA-Drawing-No.         : /7-3-100 "));
    EXPECT_EQ(lines.at(3), QStringLiteral("$*     003 Hanger mark No            : /H-1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("$*     090 Input F(H) [kN]           :  12.3")));
    EXPECT_TRUE(lines.contains(QStringLiteral("$*     111 Preset position [mm]      :  25")));
    EXPECT_TRUE(lines.contains(QStringLiteral("$*     112 Pipe diameter [mm]        :  219.10")));
    EXPECT_TRUE(lines.contains(QStringLiteral("$*     114 Temperature [°C]          :  350")));
    const qsizetype heading = lines.indexOf(QStringLiteral(
        "$*     400 No Type          Description          Dimension            Qty  Weight Material"));
    ASSERT_GE(heading, 0);
    // Taken from the file because the text comes from the catalogue; the expected table row
    // further down is built with it. Only its width of 8 is checked here.
    const QString material1 = lines.at(heading + 2).section(u'|', 6);
    EXPECT_EQ(lines.at(heading + 2).left(14), QStringLiteral("$*     410 01|"));
    EXPECT_EQ(lines.at(heading + 2).section(u'|', 5, 5), QStringLiteral("    1.50"));
    EXPECT_EQ(material1.size(), 8);
    EXPECT_EQ(lines.at(heading + 3).section(u'|', 6), QStringLiteral("        ")) << "no WST row: 8 blanks";
    EXPECT_EQ(lines.at(heading + 4), QStringLiteral("$*"));
    EXPECT_TRUE(lines.at(heading + 6).startsWith(QStringLiteral("$*     998 Z3D Version: 10.0.3 2016/06/23")));
    EXPECT_EQ(lines.at(heading + 9), QStringLiteral("$*     Catalogue#:1"));

    // Global info: the chain's height is the negated total length; inch
    // coordinates in millimetres.
    const qsizetype global = lines.indexOf(QStringLiteral("$*         global info start"));
    ASSERT_GE(global, 0);
    EXPECT_EQ(lines.at(global + 3).toStdString(), QStringLiteral(" -1500  300  300       254.00     0.00           0.00     0.00  "
                                                   "         0.00    90.00   H-1").toStdString());

    // The table: completed from the parts list by the order number; the
    // accessories are not.
    const QStringList rows = TableRows(lines);
    // Two parts of the chain and two accessories for the ends of the rod. Only the first two rows
    // get a position, an order number, a quantity and a weight.
    ASSERT_EQ(rows.size(), 2 + 2) << rows.join('\n').toStdString();
    EXPECT_EQ(rows.at(0), QStringLiteral("720100               0      0          0     30       0       0       0       0"
                                         "       0       0   1 720100-A            1    1.50 ") +
                              material1.leftJustified(15, u' ') + QLatin1Char(' ') +
                              BtlKbezIdToName(QStringLiteral("720")).leftJustified(50, u' ') + QStringLiteral(" M16") +
                              QString(37, u' '));
    EXPECT_TRUE(rows.at(1).startsWith(QStringLiteral("660104               0      0          0    800       0       0"
                                                     "       0       0      30       0   2 660104 L=800        1    2.25")))
        << rows.at(1).toStdString();
    EXPECT_TRUE(rows.at(2).contains(QStringLiteral("      0   0                     0    0.00 "))) << rows.at(2).toStdString();
}

TEST_F(Z3dModelFile, AClampBaseSplitsTheClampAndItsInlay)
{
    Slots({20210213, 77150031, 40120300});
    KFields.K_RDM = 219.1;
    KFields.K_INLAYTAMBERIN = 1;
    Part(1, "202102", "202102", "202", 1, 1.0);
    Part(2, "810040", "810040-A", "720", 1, 0.5);
    // Part() does not set the eight-digit number, and the inlay depends on it: with 0 here, as in
    // the last step, both inlay entries disappear and the six entries become four.
    PartList.KB_BTL_8[2] = 81004001;
    SupportModelFileLines(QStringLiteral("x.Z3D"), false);
    // The top connection from the part above's order number; the split
    // width is the clamp base's own (0 in the catalogue).
    EXPECT_EQ(Entries({}).join(QStringLiteral(" | ")).toStdString(),
              "202102 E352 Y0 Z0 | 771531 E0 Y0 Z352 Top2 | 401203 E60 Y0 Z352 Pipe219 | 810040-A E0 Y0 Z412 | "
              "401203 E60 Y0 Z352 Pipe219 | 810040-A E0 Y0 Z412");

    // Turned clamps split across, and the clamp base turns itself and the part above.
    KFields.K_DREHUNG_S = true;
    SupportModelFileLines(QStringLiteral("x.Z3D"), false);
    EXPECT_EQ(Entries({}).join(QStringLiteral(" | ")).toStdString(),
              "202102 E352 Y0 Z0 Rot90 | 771531 E0 Y0 Z352 Rot90 Top2 | 401203 E60 Y0 Z352 Pipe219 | "
              "810040-A E0 Y0 Z412 | 401203 E60 Y0 Z352 Pipe219 | 810040-A E0 Y0 Z412");

    // Without an inlay in the parts list: the clamp alone, twice.
    PartList.KB_BTL_8[2] = 0;
    SupportModelFileLines(QStringLiteral("x.Z3D"), false);
    EXPECT_EQ(Z3DParts.Count, 4);
}

TEST_F(Z3dModelFile, DynamicRodPartsCarryTheirRestLength)
{
    Name("DXHYSSXX");
    // The rod part's length and the height it adds differ: its E of 1150 is 450 more than the rest
    // length of 700, yet the next part starts at Z 700. Only the rest length moves the chain on.
    Slots({30030100, 36120100});
    KFields.K_RESTLAENGE_1 = 700;
    KFields.K_RDM = 219.1;
    KFields.K_LG_MAX = 4;
    SupportModelFileLines(QStringLiteral("x.Z3D"), false);
    EXPECT_EQ(Entries({}).join(QStringLiteral(" | ")).toStdString(),
              "300301 E1150 Y0 Z0 Bottom | 361201 E160 Y0 Z700 Pipe219 Top4");
}

TEST_F(Z3dModelFile, ACommaLocaleKeepsPointsInTheHeaderAndCommasInTheWeights)
{
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    KFields.K_RDM = 219.1;
    KFields.K_KOOR_X = 12.5;
    Slots({72010000});
    Part(1, "720100", "720100-A", "720", 1, 1.5);
    const QStringList lines = SupportModelFileLines(QStringLiteral("x.Z3D"), false);
    EXPECT_TRUE(lines.contains(QStringLiteral("$*     212 Pipe diameter [mm]        :  219.10")));
    const qsizetype global = lines.indexOf(QStringLiteral("$*         global info start"));
    EXPECT_TRUE(lines.at(global + 3).contains(QStringLiteral("       12.50 "))) << lines.at(global + 3).toStdString();
    const QString line410 = lines.filter(QStringLiteral("$*     410 ")).value(0);
    EXPECT_EQ(line410.section(u'|', 5, 5), QStringLiteral("    1,50"));
    EXPECT_TRUE(TableRows(lines).value(0).contains(QStringLiteral("   1,50 "))) << TableRows(lines).value(0).toStdString();
}

TEST_F(Z3dModelFile, AnsiAndUtf8DifferOnlyByTheMarkAndTheDegreeSign)
{
    KFields.K_S_Y_KZ = false; // dynamic design data: line 214 holds "°"
    Slots({72010000});
    const QString ansi = OutFolder() + "a.Z3D";
    const QString utf8 = OutFolder() + "u.Z3D";
    WriteSupportModelFile(ansi, false, true);
    WriteSupportModelFile(utf8, false, false);
    QByteArray a = Bytes(ansi);
    QByteArray u = Bytes(utf8);
    ASSERT_TRUE(u.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(a.startsWith("\xEF\xBB\xBF"));
    // The literal is split after the escape because C is a hexadecimal digit: "\xB0C" would be
    // read as a single character whose value is too large for a byte.
    EXPECT_TRUE(a.contains("214 Temperature [\xB0" "C]"));
    EXPECT_TRUE(u.contains("214 Temperature [\xC2\xB0" "C]"));
    // Undoes the two expected differences in the UTF-8 bytes, the three-byte mark and the two-byte
    // degree sign, so that any other difference makes the comparison fail.
    u.remove(0, 3);
    u.replace("\xC2\xB0", "\xB0");
    // The file names differ in line 001 only.
    a.replace("a.Z3D", "u.Z3D");
    EXPECT_EQ(a, u);
    EXPECT_TRUE(a.endsWith("\r\n"));
}

TEST_F(Z3dModelFile, RangeErrorsNameTheDrawingAndLeaveTheOldFile)
{
    const QString file = OutFolder() + "H-1.Z3D";
    Slots({72010000});
    // A valid file has to be there first: each case below fails while writing to the same path,
    // and the file's bytes must still equal these.
    WriteSupportModelFile(file, false, true);
    const QByteArray before = Bytes(file);

    const struct
    {
        const char *name;
        std::function<void()> setUp;
    } cases[] = {
        {"46 entries",
         [] {
             // Two rods of five pieces (11 entries each) and 24 other parts.
             Slots({66010400, 64010000, 66010400, 66010400, 64010000, 66010400});
             // Slots 7 to 30 are the 24 other parts, so the total is 2 * 11 + 24 = 46. K_ANZ goes
             // by the rod's slot, 1 and 4, but the rest length by the rod's order, 1 and 2.
             for (int slot = 7; slot <= 30; ++slot)
                 KFields.K_BTL_8[slot] = 20210213;
             KFields.K_ANZ[1] = 5;
             KFields.K_ANZ[4] = 5;
             KFields.K_RESTLAENGE_1 = 100;
             KFields.K_RESTLAENGE_2 = 100;
         }},
        {"a 410 weight of 100000 kg",
         [] {
             Slots({72010000});
             Part(1, "720100", "720100-A", "720", 1, 100000.0);
         }},
        {"a length beyond 16 bits",
         [] {
             // A cold configuration is used because its first part takes K_HOEHE_GES as its
             // length: 40000 is above 32767, the largest signed 16-bit value.
             Name("CXHASSAH");
             Slots({54003000});
             KFields.K_HOEHE_GES = 40000;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KFields = TKFields{};
        // The reset drops the drawing numbers, which the expected message needs. The parts list is
        // cleared as well, so that the weight of 100000 does not reach the next case.
        KFields.K_NR = 100;
        KFields.K_LFD_NR = 7;
        ClearPartList();
        Name("SXHRSLXS");
        c.setUp();
        try {
            WriteSupportModelFile(file, false, true);
            ADD_FAILURE() << "no error";
        } catch (const EZ3dFileError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("7-3-100"))) << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Range check error"))) << e.what();
        }
        EXPECT_EQ(Bytes(file), before);
    }
}

TEST_F(Z3dModelFile, TheZ3dDialogsWriterIsTheModelFileWriter)
{
    // Begins with an empty set of writers, so the one checked below can only have come from the
    // install call.
    TScopedExportWriters none{TExportWriters{}};
    InstallSupportModelFileWriter();
    ASSERT_TRUE(static_cast<bool>(ExportWriters().WriteSupportModelFile));
    Slots({72010000});
    ExportWriters().WriteSupportModelFile(OutFolder() + "w.Z3D", false, true);
    EXPECT_TRUE(Bytes(OutFolder() + "w.Z3D").startsWith("$*     000 Start INFO-Z3D-data\r\n"));
}

TEST_F(Z3dModelFile, RowsOfAnEarlierSupportDoNotReachTheNextFile)
{
    // A rod with two accessories leaves its row in the buffer ...
    Slots({66010400});
    KFields.K_RESTLAENGE_1 = 500;
    SupportModelFileLines(QStringLiteral("a.Z3D"), false);
    // Proves that there are rows to leave behind; without them the count of 0 at the end would
    // show nothing.
    ASSERT_EQ(Z3DExtras.Count, 2);
    // ... and a clamp, whose accessory step reads the standard row, starts
    // the next file without it.
    KFields = TKFields{};
    Slots({40120300});
    SupportModelFileLines(QStringLiteral("b.Z3D"), false);
    EXPECT_EQ(Entries({}).join(QStringLiteral(" | ")).toStdString(), "401203 E60 Y0 Z0");
    EXPECT_EQ(Z3DExtras.Count, 0);
}

// tests/fixtures/export/static-chain.Z3D: values worked out by hand from the
// file's rules (tests/export/make_z3d_golden.py lists them and formats the
// file).
TEST_F(Z3dModelFile, GoldenFileOfAStaticChain)
{
    // Fills a fixed-width field and pads it with blanks; `auto &` lets one function serve fields
    // of different lengths. A longer text is cut at the field's end.
    const auto fixed = [](auto &field, const char *text) {
        for (std::size_t i = 0; i < field.size(); ++i)
            field[i] = i < std::strlen(text) ? char16_t(text[i]) : u' ';
    };
    fixed(KFields.K_NR_ANL, "A1");
    fixed(KFields.K_POS_NR, "H-1");
    fixed(KFields.K_KDN_ZNR, "KD-9");
    fixed(KFields.K_CALC_NR, "CP-3");
    fixed(KFields.K_VER, "V10");
    KFields.K_S_Y_KZ = true;
    KFields.K_LAST = 12.34;
    KFields.K_LAST_WARM_RES = 11.5;
    KFields.K_LAST_KALT_RES = 10.25;
    KFields.K_LAST_BLOK = 9;
    KFields.K_FDR_RATE = 25.5;
    KFields.K_WEG_X = 10;
    KFields.K_WEG_Y = -5.25;
    KFields.K_RDM = 219.1;
    KFields.K_DAEMMST = 100;
    KFields.K_TEM = 350;
    KFields.K_WEG_EFF = 12.375;
    KFields.K_FDIFF_EFF = 6;
    KFields.K_HOEHE_GES = 1800;
    KFields.K_GES_E_MASS = 1750;
    KFields.K_KOOR_X = 1000.5;
    KFields.K_KOOR_Y = -20;
    // Lies exactly halfway between two values with two decimals, the form of the global info, and
    // is exact in binary, so the golden file pins the direction of the rounding.
    KFields.K_KOOR_Z = 3000.125;
    KFields.K_DREH_Z = 45;
    Slots({66010400, 64010000, 66010400, 77150031, 40120300});
    KFields.K_ANZ[1] = 1;
    KFields.K_RESTLAENGE_1 = 500;
    Part(1, "660104", "660104 L=1000", "660", 2, 1.25, 1);
    // Replaces the M16 that Part() has just set, so it has to follow the call; the same holds for
    // the rows after it.
    PartList.KB_ZUS[1] = QStringLiteral("M10x1000");
    Part(2, "640100", "640100", "640", 1, 0.333, 9999);
    PartList.KB_ZUS[2] = QStringLiteral("M10");
    Part(3, "771531", "771531", "77", 1, 4.5, 2);
    PartList.KB_ZUS[3] = QString();
    Part(4, "401203", "401203 DN200", "41", 1, 3.75, 1);
    PartList.KB_ZUS[4] = QStringLiteral("219.1");

    ExpectGolden(QStringLiteral("H-1.Z3D"), QStringLiteral("static-chain.Z3D"));
}

TEST_F(Z3dModelFile, GoldenFileOfANuclearDynamicSupport)
{
    Name("DXHYSSXX");
    KFields.K_LFD_NR = 8;
    const auto fixed = [](auto &field, const char *text) {
        for (std::size_t i = 0; i < field.size(); ++i)
            field[i] = i < std::strlen(text) ? char16_t(text[i]) : u' ';
    };
    fixed(KFields.K_NR_ANL, "");
    fixed(KFields.K_POS_NR, "D-2");
    fixed(KFields.K_KDN_ZNR, "");
    fixed(KFields.K_CALC_NR, "");
    fixed(KFields.K_VER, "V10");
    KFields.K_KERNTECH = true;
    KFields.K_LAST = 50;
    KFields.K_LAST_DYN_2 = 75.5;
    KFields.K_LAST_DYN_3 = 100.125;
    KFields.K_WEG_X = 25;
    KFields.K_WEG_Y = 12.5;
    KFields.K_RDM = 219.1;
    KFields.K_TEM = 120;
    KFields.K_ARBWEG = 150;
    KFields.K_BLOCKIER = 75;
    KFields.K_HOEHE_GES = 2500;
    KFields.K_LG_MAX = 4;
    Slots({30030100, 33050000, 36120100});
    KFields.K_RESTLAENGE_1 = 700;
    // This support has K_KERNTECH set, and the list names the part K00301 where the other dynamic
    // test has 300301 for the same slot. L=1150 is the E that a rest length of 700 gives there.
    Part(1, "K00301", "K00301 L=1150", "30", 1, 12.0, 1);
    PartList.KB_ZUS[1] = QStringLiteral("L=1150");
    Part(2, "330500", "330500", "33", 1, 18.0, 2);
    PartList.KB_ZUS[2] = QStringLiteral("DN200");
    Part(3, "361201", "361201-4", "36", 1, 9.5, 9999);
    PartList.KB_ZUS[3] = QStringLiteral("219.1");
    ExpectGolden(QStringLiteral("D-2.Z3D"), QStringLiteral("dynamic-Y.Z3D"));
}

TEST_F(Z3dModelFile, AColdPartInTheChainStartsTheSupportAgainAsACold)
{
    // A standard row for the cold part, so the chain meets it (the demo
    // catalogue keeps cold parts in their own table only).
    insertMinimalRow(connection(zapra::data::DatabaseKind::System), QStringLiteral("PGSTAT"),
                     {QStringLiteral("STA_NRN"), QStringLiteral("STA_L_NR"), QStringLiteral("STA_E")},
                     {57120000.0, QStringLiteral("571200"), 10});
    // The first slot is a standard part, so the chain has already placed it with E 352 when it
    // meets the cold part. The restart must drop that entry and its height: the cold part ends up
    // at Z 0, not 352. Its E is 103, as in the cold test with the same pipe diameter, and not the
    // 10 of the standard row added above.
    Slots({20210213, 57120000, 20210213});
    KFields.K_RDM = 219.1;
    Item(1, "0"); // the cold part's entry is the first again
    SupportModelFileLines(QStringLiteral("x.Z3D"), false);
    // Every slot again from the cold table: only the cold part is there.
    EXPECT_EQ(Entries({}).join(QStringLiteral(" | ")).toStdString(), "571200 E103 Y0 Z0 Pipe219");
}
