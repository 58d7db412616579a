// Whole ZOF macro files of supports loaded by hand: the hanger, the add-on
// elements, the pipe clamp, the element chain of the walks and the second
// hanger, over the demo catalogue with the rows a case needs added.

#include "ExportFixture.h"
#include "ZofWellFormed.h"

#include "common/FormatSettings.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "export/ExportWriters.h"
#include "export/zof/ZofMacroFile.h"
#include "export/zof/ZofPartChain.h"
#include "support/CatalogueRows.h"

#include <QFile>

#include <cstring>

using namespace zapra::test;

namespace {

class ZofHanger : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        // The demo catalogue has no lug (a clamp base of variant digit '0'):
        // its plain base 49120135 copied as the lug 49120100.
        CopyCatalogueRow(connection(zapra::data::DatabaseKind::System), QStringLiteral("PGRSRSL"),
                         QStringLiteral("RSL_NRN"), 49120135, 49120100);
        saved = FormatSettings();
        FormatSettings().DecimalSeparator = QLatin1Char(',');
        KFields = TKFields{};
        KFields.K_NR = 100;
        KFields.K_LFD_NR = 1;
        KFields.K_S_Y_KZ = true;
        KFields.K_RDM = 114.3;
        KFields.K_RSL_NRN = 43120100; // clamp 431201, pipe code 12: DN 100
        KFields.K_RESTLAENGE_1 = 800;
        for (std::size_t i = 0; i < KFields.K_POS_NR.size(); ++i)
            KFields.K_POS_NR[i] = i < 3 ? char16_t("H-1"[i]) : u' ';
        AddSupports({{100, 1, QStringLiteral("H-1")}});
        CurrentSupportKeyText = QStringLiteral("100000001");
        Uebergabe1 = TUebergabe1{};
        Name("SXHRSLXS");
        PdmsCatalogVersion4 = false;
    }
    void TearDown() override
    {
        FormatSettings() = saved;
        PdmsCatalogVersion4 = false;
        ExportFixture::TearDown();
    }

    static void Name(const char *name)
    {
        for (int i = 0; i < 8; ++i)
            T_ABHG_Rec.A_NAME[static_cast<std::size_t>(i)] = char16_t(name[i]);
    }
    static void Slots(std::initializer_list<double> parts)
    {
        KFields.K_BTL_8.Clear();
        int slot = 0;
        for (double part : parts)
            KFields.K_BTL_8[++slot] = part;
    }
    void Row(double nrn, const char *number, int e, int widthM)
    {
        const QString text = QString::fromLatin1(number);
        insertMinimalRow(connection(zapra::data::DatabaseKind::System), QStringLiteral("PGSTAT"),
                         {QStringLiteral("STA_NRN"), QStringLiteral("STA_L_NR"), QStringLiteral("STA_L_NR_K"),
                          QStringLiteral("STA_KBEZ"), QStringLiteral("STA_E"), QStringLiteral("STA_BREITE_M")},
                         {nrn, text, QStringLiteral("K") + text.mid(1), text.left(3), e, widthM});
    }
    void StorePart(int pos, qint64 part, const char *number)
    {
        insertMinimalRow(connection(zapra::data::DatabaseKind::Project), QStringLiteral("KONBTL10"),
                         {"KB_F_NR_AUS", "KB_POS", "KB_BTL_8", "KB_BTL", "KB_BTL_ZUS", "KB_KBEZ", "KB_ANZ", "KB_GEW",
                          "KB_WST"},
                         {qint64(100000001), pos, part, number, number, "660", 1, 1.0, 1});
    }
    /// The lines from `from` (included) to the first `to` after it
    /// (excluded).
    static QStringList Section(const QStringList &lines, const QString &from, const QString &to)
    {
        const qsizetype start = lines.indexOf(from);
        const qsizetype end = start < 0 ? -1 : lines.indexOf(to, start + 1);
        return start < 0 || end < 0 ? QStringList{QStringLiteral("<missing>")} : lines.mid(start, end - start);
    }
    /// The element chain: what follows the pipe clamp's last line up to the
    /// closing OWN.
    static QStringList Chain(const QStringList &lines, const QString &clampEnd)
    {
        QStringList section = Section(lines, QStringLiteral("  NEW PCLA"), QStringLiteral("    OWN"));
        const qsizetype end = section.indexOf(clampEnd);
        if (end < 0)
            return {QStringLiteral("<no clamp end>")};
        section = section.mid(end + 1);
        if (!section.isEmpty() && section.last() == QLatin1String(" "))
            section.removeLast(); // the closing section's first line
        return section;
    }
    static QString Line(const QStringList &lines, const QString &start)
    {
        for (const QString &line : lines)
            if (line.startsWith(start))
                return line;
        return QStringLiteral("<none>");
    }
    static QStringList Lines(const char *name)
    {
        const QStringList lines = PlantMacroFileLines(QStringLiteral("x.ZOF"));
        ExpectZofWellFormed(lines, name);
        return lines;
    }

    TFormatSettings saved;
};

} // namespace

TEST_F(ZofHanger, ARodHangerLineForLine)
{
    Slots({61113000, 66010400, 43120100});
    const QStringList lines = Lines("rod hanger");
    const QStringList expected{
        "  NEW HANG",
        "    HSPE SPEC /TRAVIK3.0",
        "    HSRO SPCO /TRAVIK3.0/M10", // the rod 660 of size 10
        "    POS HH AT /H-1",
        "    HREF /H-1",
        "    HCON TUB",
        "    HBOR  100", // pipe code 12 of the clamp
        " ",
        "  NEW PCLA",
        "    SPRE SPCO /TRAVIK3.0/431201",
        "    LSRO SPCO /TRAVIK3.0/M10",
        "    DESP  10 10 0 114.3", // size 10 of the part above, K_BREITE 0, K_RDM
        "    CONN",
        "    VAR !OR dir X",
        " ",
        "  NEW SCLA",
        "    SPRE SPCO /TRAVIK3.0/611130",
        "    LSRO SPCO /TRAVIK3.0/M16",
        "    DESP  16",
        "    CONN",
        "    ORI AND PL IS U",
        "    BY u 0800mm", // the rod's rest length after the part above it
        " ",
    };
    EXPECT_EQ(Section(lines, QStringLiteral("  NEW HANG"), QStringLiteral("    OWN")), expected);
    EXPECT_EQ(lines.at(lines.indexOf(QStringLiteral("    OWN")) + 4), QStringLiteral("    END"));
}

TEST_F(ZofHanger, ACouplingRepeatsItsRodSets)
{
    // Walk R from the pipe: clamp, rod, coupling, rod, top part.
    Slots({61113000, 66010400, 64010000, 66010400, 43120100});
    KFields.K_RESTLAENGE_2 = 1200;
    KFields.K_TAB_SAZ_2 = 3;
    const QStringList coupling{" ",
                               "  NEW HELE",
                               "    SPRE SPCO /TRAVIK3.0/640100",
                               "    LSRO SPCO /TRAVIK3.0/660104", // the rod above gives its own reference
                               "    DESP  10",
                               "    CONN"};
    QStringList expected = coupling;
    expected << "    BY u 1200mm"; // rod 2: rods 5, 4 and 3 have no rest length
    for (int set = 2; set <= 3; ++set)
        expected << coupling << "    BY u 1000mm"; // the rod's catalogue length
    expected << " "
             << "  NEW SCLA"
             << "    SPRE SPCO /TRAVIK3.0/611130"
             << "    LSRO SPCO /TRAVIK3.0/M16"
             << "    DESP  16"
             << "    CONN"
             << "    ORI AND PL IS U"
             << "    BY u 1000mm"; // moved by the last rod piece
    EXPECT_EQ(Chain(Lines("coupling"), QStringLiteral("    VAR !OR dir X")), expected);

    // One set: the coupling and its first rod length only.
    KFields.K_TAB_SAZ_2 = 1;
    const QStringList one = Chain(Lines("one set"), QStringLiteral("    VAR !OR dir X"));
    EXPECT_EQ(one.filter(QStringLiteral("/640100")).size(), 1);
    EXPECT_EQ(one.filter(QStringLiteral("    BY u ")), (QStringList{"    BY u 1200mm", "    BY u 1000mm"}));
}

TEST_F(ZofHanger, RodLengthsTakeTheNextRestLengthAndAllTheirDigits)
{
    const struct
    {
        int rest1, rest3, rest4, rest5;
        const char *by;
    } cases[] = {{56, 0, 0, 0, "    BY u 0056mm"},
                 {12345, 0, 0, 0, "    BY u 12345mm"},
                 {800, 700, 0, 0, "    BY u 0700mm"},
                 {800, 700, 600, 0, "    BY u 0600mm"},
                 {800, 700, 600, 500, "    BY u 0500mm"}};
    Slots({61113000, 66010400, 43120100});
    for (const auto &c : cases) {
        KFields.K_RESTLAENGE_1 = c.rest1;
        KFields.K_RESTLAENGE_3 = c.rest3;
        KFields.K_RESTLAENGE_4 = c.rest4;
        KFields.K_RESTLAENGE_5 = c.rest5;
        EXPECT_EQ(Line(Lines("rod"), QStringLiteral("    BY u ")), QString::fromLatin1(c.by)) << c.rest1;
    }
    EXPECT_EQ(ZofRodLengthText(0), QStringLiteral("0000"));
    EXPECT_EQ(ZofRodLengthText(-56), QStringLiteral("-0056"));
}

TEST_F(ZofHanger, NothingUsableAboveTheClampWritesNoElement)
{
    Slots({63010000, 43120100});
    const QStringList lines = Lines("nothing above");
    EXPECT_EQ(Chain(lines, QStringLiteral("    VAR !OR dir X")), QStringList{});
}

TEST_F(ZofHanger, PipeClampCases)
{
    Row(77013000, "770130", 0, 0);
    const struct
    {
        const char *name;
        const char *configuration;
        double clamp;
        std::initializer_list<double> parts;
        QStringList present; ///< lines the file holds
    } cases[] = {
        {"clamp 41", "SXHRSLXS", 41001120, {61113000, 66010400, 41001120},
         {" var !n pl bore of /H-1", " !b = !n.Real()", "    HBOR  $!b", "    SPRE SPCO /TRAVIK3.0/410112",
          "    DESP  $!b 10 0  114.3"}},
        {"clamp 38", "SXHRSLXS", 38120100, {61113000, 66010400, 38120100},
         {"    SPRE SPCO /TRAVIK3.0/34SG", "    DESP  0 0 0 0 0 0 0 0 0 0 0 0 0 ", "    VAR !HH NAME",
          "    CONN AND P5 IS $!OR"}},
        {"clamp row missing", "SXHRSLXS", 43999900, {61113000, 66010400, 43999900},
         {"    SPRE SPCO /TRAVIK3.0/      ", "    HBOR  0"}},
        {"letter 4 Y", "SXHYSLXS", 43120100, {61113000, 66010400, 43120100},
         {"    HSRO SPCO /TRAVIK3.0/M00", "    LSRO SPCO /TRAVIK3.0/M00", "    DESP  00 00 0 114.3"}},
        {"a 77 above the clamp", "SXHRSLXS", 43120100, {61113000, 66010400, 77013000, 43120100},
         {"    DESP  10 10 0 114.3"}},
        {"the part above a 790", "SXHRSLXS", 43120100, {61113000, 61113000, 79015000, 43120100},
         {"    HSRO SPCO /TRAVIK3.0/M16", "    DESP  16 12 0 114.3"}},
        {"clamp 49 under a 790: its rod-end text starts the profile's line", "SXHRSLXX", 49120100,
         {61113000, 61113000, 79015000, 49120100},
         {"    SPRE SPCO /TRAVIK3.0/790150", "    DESP  12 16 0 0"}},
        {"vertical hanger", "SXVRSLXS", 43120100, {61113000, 66010400, 43120100}, {"    HDIR D"}},
    };
    for (const auto &c : cases) {
        Name(c.configuration);
        KFields.K_RSL_NRN = c.clamp;
        Slots(c.parts);
        const QStringList lines = Lines(c.name);
        for (const QString &line : c.present)
            EXPECT_TRUE(lines.contains(line)) << c.name << ": " << line.toStdString();
    }
}

TEST_F(ZofHanger, AddOnElementsComeInTheirOrder)
{
    StorePart(1, 81003001, "810030");
    StorePart(2, 81004001, "AO4711");
    StorePart(3, 81003002, "810032");
    KFields.K_SHEAR_LUG_MATERIAL = 3;
    Slots({61113000, 66010400, 43120100});
    const QStringList lines = Lines("add-ons");
    const QStringList section = Section(lines, QStringLiteral("    HBOR  100"), QStringLiteral("  NEW PCLA"));
    EXPECT_EQ(section.filter(QStringLiteral("    SPRE")),
              (QStringList{"    SPRE SPCO /TRAVIK3.0/3Lxxxx-02", "    SPRE SPCO /TRAVIK3.0/AO4711",
                           "    SPRE SPCO /TRAVIK3.0/43xxxx-IP"}));
    // The pad element of a clamp without inlays.
    EXPECT_TRUE(section.contains(QStringLiteral("    DESP  100 114.3 1 2 0 1 0"))) << section.join(u'|').toStdString();
    // An uncoupled clamp turns by X also with a pad element.
    EXPECT_TRUE(lines.contains(QStringLiteral("    VAR !OR dir X")));
}

TEST_F(ZofHanger, TheCatalogueVersionNamesEverySpecification)
{
    Slots({61113000, 66010400, 64010000, 66010400, 43120100});
    PdmsCatalogVersion4 = true;
    const QStringList lines = Lines("version 4");
    int references = 0;
    for (const QString &line : lines) {
        for (const char *kind : {"SPEC /", "SPCO /"}) {
            const qsizetype at = line.indexOf(QLatin1String(kind));
            if (at < 0)
                continue;
            ++references;
            EXPECT_EQ(line.mid(at + 6, 9), QStringLiteral("TRAVIK4.0")) << line.toStdString();
        }
    }
    // SPRE lines of the restraint and hanger, hanger rod, clamp, coupling, top part.
    EXPECT_EQ(references, 9);
}

TEST_F(ZofHanger, ASteelProfileWritesItsCompanionFirst)
{
    // Trapeze (letter 5 T): the 798 gets its 796 companion, then LEAVE 4.
    Row(79813000, "798130", 100, 200);
    Row(79613000, "796130", 90, 150);
    Name("SXHXTLXS");
    Slots({61113000, 79813000, 43120100});
    const QStringList lines = Lines("trapeze");
    const qsizetype leave = lines.indexOf(QStringLiteral("    LEAVE 4"));
    ASSERT_GT(leave, 0);
    EXPECT_EQ(Line(lines.mid(0, leave), QStringLiteral("    SPRE SPCO /TRAVIK3.0/79")),
              QStringLiteral("    SPRE SPCO /TRAVIK3.0/796130-150"));
    EXPECT_EQ(Line(lines.mid(leave), QStringLiteral("    SPRE")), QStringLiteral("    SPRE SPCO /TRAVIK3.0/798130-200"));
    EXPECT_EQ(Line(lines.mid(leave), QStringLiteral("    VAR !HH")), QStringLiteral("    VAR !HH NAME"));
    // The trapeze's second leg hangs from the part below the profile.
    EXPECT_TRUE(lines.contains(QStringLiteral("    CONN HH TO P3 of $!HH")));
}

TEST_F(ZofHanger, CoupledClampsGetASecondHanger)
{
    // A coupled clamp row (its order numbers those of 431201).
    insertMinimalRow(connection(zapra::data::DatabaseKind::System), QStringLiteral("PGRSRSL"),
                     {QStringLiteral("RSL_NRN"), QStringLiteral("RSL_KBEZ"), QStringLiteral("RSL_L_NR"),
                      QStringLiteral("RSL_L_NR_K"), QStringLiteral("RSL_KOP_KZ"), QStringLiteral("RSL_EXTRA")},
                     {43120199.0, QStringLiteral("43"), QStringLiteral("431299"), QStringLiteral("K31299"), 1, 0});
    KFields.K_RSL_NRN = 43120199;
    Slots({61113000, 66010400, 43120199});
    const QStringList lines = Lines("coupled");
    EXPECT_TRUE(lines.contains(QStringLiteral("    VAR !NA NAME")));
    EXPECT_FALSE(lines.contains(QStringLiteral("    END")));
    const QStringList second = Section(lines, QStringLiteral("    REST"), QStringLiteral("$."));
    EXPECT_EQ(second.filter(QStringLiteral("  NEW ")), (QStringList{"  NEW HANG", "  NEW PCLA"}));
    EXPECT_TRUE(second.contains(QStringLiteral("    DESP  10 10 0 114.3")));
    EXPECT_EQ(second.filter(QStringLiteral("!!tvkRotateRestraint()")).size(), 1);
}

TEST_F(ZofHanger, TwoLeggedHangerWritesTheSecondLegFromTheProfile)
{
    // Walk D (letter 5 D): the rod group above the clamp, the profile with
    // its rod length, the top part; the second leg starts below the profile.
    Name("SXHADLXS");
    KFields.K_BREITE = 400;
    Slots({61113000, 66010400, 79013000, 66010400, 43120100});
    const QStringList lines = Lines("walk D");
    const QStringList expected{" ",
                               "  NEW HELE",
                               "    SPRE SPCO /TRAVIK3.0/790130",
                               "    LSRO SPCO /TRAVIK3.0/M16",
                               "    DESP  16 10 400 0", // no rod-end DESP chosen: the profile's own thread starts the line
                               "    CONN",
                               "    BY u 0800mm",
                               "    VAR !HH NAME",
                               " ",
                               "  NEW SCLA",
                               "    SPRE SPCO /TRAVIK3.0/611130",
                               "    LSRO SPCO /TRAVIK3.0/M16",
                               "    DESP  16",
                               "    CONN",
                               "    ORI AND PL IS U"};
    EXPECT_EQ(Chain(lines, QStringLiteral("    VAR !OR dir X")), expected);
    EXPECT_TRUE(lines.contains(QStringLiteral("    DESP  10 10 400 114.3")));
    const qsizetype second = lines.indexOf(QStringLiteral("    CONN HH TO P3 of $!HH"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(lines.mid(second - 7, 7),
              (QStringList{" ", "    OWN", "    CONN PT TO LAST MEM", " ", "  NEW HANG", "    HSPE SPEC /TRAVIK3.0",
                           "    HSRO SPCO /TRAVIK3.0/M10"}));
}

TEST_F(ZofHanger, DynamicWalkWithItsSecondLeg)
{
    // Walk Y (letter 4 Y) on a dynamic support, second phase by letter 5 D.
    Name("DXHYDSXX");
    KFields.K_S_Y_KZ = false;
    KFields.K_RSL_NRN = 36120100;
    Slots({61113000, 34010000, 30030100, 36120100});
    auto &item = Uebergabe1.Items[3].LengthText;
    for (int i = 0; i < 5; ++i)
        item[i] = u"0450 "[i];
    const QStringList lines = Lines("walk Y");
    EXPECT_TRUE(lines.contains(QStringLiteral("    SPRE SPCO /TRAVIK3.0/361201")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    DESP  00 00 0 114.3 0450 0")));
    const QStringList expected{" ",
                               "  NEW HELE",
                               "    SPRE SPCO /TRAVIK3.0/300301",
                               "    LSRO SPCO /TRAVIK3.0/M00",
                               "    DESP  00 00 800 0 1",
                               "    CONN",
                               " ",
                               "  NEW HELE",
                               "    SPRE SPCO /TRAVIK3.0/340103", // sixth character: the fifth of 61113000
                               "    LSRO SPCO /TRAVIK3.0/M00",
                               "    DESP  00 00 0",
                               "    CONN",
                               "    VAR !HH NAME",
                               " ",
                               "  NEW SCLA",
                               "    SPRE SPCO /TRAVIK3.0/611130",
                               "    LSRO SPCO /TRAVIK3.0/M16",
                               "    DESP  16",
                               "    CONN",
                               "    ORI AND PL IS U"};
    EXPECT_EQ(Chain(lines, QStringLiteral("    VAR !OR dir X")), expected);
    EXPECT_EQ(lines.filter(QStringLiteral("    HSRO SPCO /TRAVIK3.0/M00")).size(), 2) << "both hangers without rod";
    EXPECT_TRUE(lines.contains(QStringLiteral("    CONN HH TO P3 of $!HH")));
}

TEST_F(ZofHanger, TheDynamicWalkExchangesSlotsOnItsOwnCopy)
{
    Name("DXHYSSXX");
    KFields.K_S_Y_KZ = false;
    KFields.K_RSL_NRN = 36120100;
    Slots({61113000, 34010000, 20210213, 30001202, 36120100});
    const QStringList lines = Lines("exchange");
    const QStringList spre = lines.filter(QStringLiteral("    SPRE SPCO /TRAVIK3.0/"));
    // The pair's lower part (variant 2) comes after the part above it.
    EXPECT_LT(spre.indexOf(QStringLiteral("    SPRE SPCO /TRAVIK3.0/202102")),
              spre.indexOf(QStringLiteral("    SPRE SPCO /TRAVIK3.0/330122")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    LEAVE 4")));
    EXPECT_EQ(KFields.K_BTL_8[3], 20210213);
    EXPECT_EQ(KFields.K_BTL_8[4], 30001202);
}

TEST_F(ZofHanger, TrapezeWalksBothLegsWithTheCompanionOfItsProfile)
{
    // Walk T (letter 5 T): rod, profile 790 of size 13 (companion size 11),
    // rod, top part; the second leg below the profile.
    Row(79611000, "796110", 90, 150);
    Name("SXHXTLXS");
    KFields.K_BREITE = 400;
    Slots({61113000, 66010400, 79013000, 66010400, 43120100});
    const QStringList lines = Lines("walk T");
    const QStringList top{" ",
                          "  NEW SCLA",
                          "    SPRE SPCO /TRAVIK3.0/611130",
                          "    LSRO SPCO /TRAVIK3.0/M16",
                          "    DESP  16",
                          "    CONN",
                          "    ORI AND PL IS U"};
    QStringList expected{" ",
                         "  NEW HELE",
                         "    SPRE SPCO /TRAVIK3.0/796110-150",
                         "    LSRO SPCO /TRAVIK3.0/660104", // the companion is no 790: the rod above it
                         "    DESP  16 10 400 0", // the slot's 790 again from here on
                         "    CONN",
                         "    LEAVE 4",
                         " ",
                         "  NEW HELE",
                         "    SPRE SPCO /TRAVIK3.0/790130",
                         "    LSRO SPCO /TRAVIK3.0/M16",
                         "    DESP  16 10 400 0",
                         "    CONN",
                         "    VAR !HH NAME",
                         "    BY u 0800mm"};
    expected << top;
    EXPECT_EQ(Chain(lines, QStringLiteral("    VAR !OR dir X")), expected);
    // The second leg: its hanger from the rod below the profile, then the
    // top part again with rod 1's length (rod index 3, rod 2 without length).
    const qsizetype second = lines.indexOf(QStringLiteral("    CONN HH TO P3 of $!HH"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(lines.at(second - 1), QStringLiteral("    HSRO SPCO /TRAVIK3.0/M10"));
    EXPECT_EQ(lines.mid(second + 1, 9), QStringList(top) << "    BY u 0800mm"
                                                         << " ");
    EXPECT_EQ(lines.at(second + 10), QStringLiteral("    OWN"));
}

namespace {

const QStringList TopPartLines{" ",
                               "  NEW SCLA",
                               "    SPRE SPCO /TRAVIK3.0/611130",
                               "    LSRO SPCO /TRAVIK3.0/M16",
                               "    DESP  16",
                               "    CONN",
                               "    ORI AND PL IS U"};

/// The lines of the second leg: after the second hanger's connection up to
/// the closing OWN.
QStringList SecondLeg(const QStringList &lines)
{
    const qsizetype start = lines.indexOf(QStringLiteral("    CONN HH TO P3 of $!HH"));
    const qsizetype end = start < 0 ? -1 : lines.indexOf(QStringLiteral("    OWN"), start);
    if (start < 0 || end < 0)
        return {QStringLiteral("<missing>")};
    QStringList leg = lines.mid(start + 1, end - start - 1);
    if (!leg.isEmpty() && leg.last() == QLatin1String(" "))
        leg.removeLast(); // the closing section's first line
    return leg;
}

} // namespace

TEST_F(ZofHanger, TwoLeggedWalkWithLetter7C)
{
    // Two rod runs above the profile, each ending in a 611; rod lengths 1..4.
    Name("SXHADLCS");
    KFields.K_BREITE = 400;
    KFields.K_RESTLAENGE_2 = 1200;
    KFields.K_RESTLAENGE_3 = 1500;
    KFields.K_RESTLAENGE_4 = 1700;
    Slots({61113000, 66010400, 61113000, 66010400, 79013000, 66010400, 43120100});
    const QStringList middle{" ",
                             "  NEW HELE",
                             "    SPRE SPCO /TRAVIK3.0/611130",
                             "    LSRO SPCO /TRAVIK3.0/660104", // the rod below it
                             "    DESP  16",
                             "    CONN",
                             "    ORI AND PL IS U"};
    const QStringList profile{" ",
                              "  NEW HELE",
                              "    SPRE SPCO /TRAVIK3.0/790130",
                              "    LSRO SPCO /TRAVIK3.0/M16",
                              "    DESP  16 10 400 0",
                              "    CONN"};
    struct Case
    {
        const char *configuration;
        QStringList firstLeg, secondLeg;
    };
    const Case cases[] = {
        // First phase: rods 4, 3, 2 as with any letter 7; the second phase
        // starts at rod 4, which the first rod run leaves as it is: the 611
        // in slot 3 takes rod 3, the next run counts down to rod 2 and steps
        // over its lower end, which ends the walk.
        {"SXHADLCS",
         QStringList(profile) << "    BY u 1700mm"
                              << "    VAR !HH NAME" << middle << "    BY u 1500mm" << TopPartLines
                              << "    BY u 1200mm",
         QStringList(middle) << "    BY u 1500mm"},
        // Any other letter 7: rod 2 from the start, the first run steps one
        // slot down (the 611), so the rod in slot 2 is written with rod 1.
        {"SXHADLXS",
         QStringList(profile) << "    BY u 1700mm"
                              << "    VAR !HH NAME" << middle << "    BY u 1500mm" << TopPartLines
                              << "    BY u 1200mm",
         QStringList{" ", "  NEW HELE", "    SPRE SPCO /TRAVIK3.0/660104", "    LSRO SPCO /TRAVIK3.0/M10",
                     "    DESP  10", "    CONN", "    BY u 0800mm"}
             << TopPartLines},
    };
    for (const Case &c : cases) {
        Name(c.configuration);
        const QStringList lines = Lines(c.configuration);
        // The chain up to the second hanger's OWN is the first leg.
        EXPECT_EQ(Chain(lines, QStringLiteral("    VAR !OR dir X")), c.firstLeg) << c.configuration;
        const qsizetype second = lines.indexOf(QStringLiteral("    CONN HH TO P3 of $!HH"));
        ASSERT_GT(second, 0) << c.configuration;
        EXPECT_EQ(lines.at(second - 1), QStringLiteral("    HSRO SPCO /TRAVIK3.0/M10")) << "the rod below the profile";
        EXPECT_EQ(SecondLeg(lines), c.secondLeg) << c.configuration;
    }
}

TEST_F(ZofHanger, TheRodWalkJumpsIntoTheTwoLeggedWalkAtItsProfile)
{
    // Letter 4 R with letter 5 D: walk R until the profile, then walk D's
    // phases from it; the jump clears the rod flag the rod below the
    // profile set, so the profile has no rod length and the top part takes
    // the first rest length.
    KFields.K_BREITE = 400;
    KFields.K_RESTLAENGE_2 = 1200;
    Slots({61113000, 66010400, 66010400, 79013000, 66010400, 43120100});
    const QStringList profile{" ",
                              "  NEW HELE",
                              "    SPRE SPCO /TRAVIK3.0/790130",
                              "    LSRO SPCO /TRAVIK3.0/660104", // two slots up: a rod
                              "    DESP  16 10 400 0",
                              "    CONN"};
    const struct
    {
        const char *configuration;
        QStringList chain;
    } cases[] = {
        {"SXHRDLXS", QStringList(profile) << "    VAR !HH NAME" << TopPartLines << "    BY u 1200mm"},
        {"SXHADLXS", QStringList(profile) << "    BY u 1200mm"
                                          << "    VAR !HH NAME" << TopPartLines << "    BY u 0800mm"},
    };
    for (const auto &c : cases) {
        Name(c.configuration);
        const QStringList lines = Lines(c.configuration);
        EXPECT_EQ(Chain(lines, QStringLiteral("    VAR !OR dir X")), c.chain) << c.configuration;
        // Both walk the second leg from the profile: its hanger by the rod
        // below it, then the top part with rod 1.
        EXPECT_EQ(SecondLeg(lines), QStringList(TopPartLines) << "    BY u 0800mm") << c.configuration;
    }
}

TEST_F(ZofHanger, TheTrapezesSecondLegWritesItsCouplingGroup)
{
    // Walk T with the coupling in the rod run above the profile: the second
    // leg starts at rod 3, or at rod 4 with letter 7 C or E.
    Row(79611000, "796110", 90, 150);
    KFields.K_BREITE = 400;
    KFields.K_RESTLAENGE_2 = 1200;
    KFields.K_RESTLAENGE_3 = 1500;
    KFields.K_TAB_SAZ_2 = 2;
    KFields.K_TAB_SAZ_3 = 1;
    Slots({61113000, 66010400, 64010000, 66010400, 79013000, 66010400, 43120100});
    const QStringList coupling{" ",
                               "  NEW HELE",
                               "    SPRE SPCO /TRAVIK3.0/640100",
                               "    LSRO SPCO /TRAVIK3.0/660104",
                               "    DESP  10",
                               "    CONN"};
    const struct
    {
        const char *configuration;
        QStringList leg;
    } cases[] = {
        // Rod 2 and K_TAB_SAZ_2 = 2: one repeated set.
        {"SXHXTLXS", QStringList(coupling) << "    BY u 1200mm" << coupling << "    BY u 1000mm" << TopPartLines
                                           << "    BY u 1000mm"},
        // Rod 3 and K_TAB_SAZ_3 = 1: none; the rod's length still moves the top part.
        {"SXHXTLCS", QStringList(coupling) << "    BY u 1500mm" << TopPartLines << "    BY u 1000mm"},
        {"SXHXTLES", QStringList(coupling) << "    BY u 1500mm" << TopPartLines << "    BY u 1000mm"},
    };
    for (const auto &c : cases) {
        Name(c.configuration);
        const QStringList lines = Lines(c.configuration);
        EXPECT_EQ(SecondLeg(lines), c.leg) << c.configuration;
        // The first leg is the same for every letter 7: rod 3 for the
        // profile, rod 2 and one repeated set for the coupling.
        const QStringList chain = Chain(lines, QStringLiteral("    VAR !OR dir X"));
        EXPECT_EQ(chain.filter(QStringLiteral("    BY u ")),
                  (QStringList{"    BY u 1500mm", "    BY u 1200mm", "    BY u 1000mm", "    BY u 1000mm"}))
            << c.configuration;
    }
}

TEST_F(ZofHanger, ALugClampWritesItsLugElementFromTheClampRow)
{
    // Clamp 491201 (lengths 9 to 16); its code has 0 as seventh digit, so
    // walk R writes the lug element for it from the clamp row.
    KFields.K_RSL_NRN = 49120100;
    Slots({61113000, 66010400, 49120100});
    const QStringList lug{" ",
                          "  NEW HELE",
                          "    SPRE SPCO /TRAVIK3.0/4900016",
                          "    LSRO SPCO /TRAVIK3.0/M00",
                          "    DESP  00 00 9",
                          "    CONN",
                          "    ORI AND Y IS $!OR",
                          "    ROT ABO Z by 90"};
    const struct
    {
        const char *configuration;
        const char *clampDesp;
    } cases[] = {
        {"SXHRSLXX", "    DESP  10 10 0 114.3"}, // by the rod above
        {"SXHRSLXS", "    DESP  0  0 0 114.3"},  // letters 4, 6, 7, 8 R, L, X, S
    };
    for (const auto &c : cases) {
        Name(c.configuration);
        const QStringList lines = Lines(c.configuration);
        EXPECT_TRUE(lines.contains(QStringLiteral("    SPRE SPCO /TRAVIK3.0/491201"))) << c.configuration;
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.clampDesp))) << c.configuration;
        EXPECT_EQ(Chain(lines, QStringLiteral("    VAR !OR dir X")),
                  QStringList(lug) << TopPartLines << "    BY u 0800mm")
            << c.configuration;
    }
}

TEST_F(ZofHanger, ARodEndAfterACouplingMovesByItsLength)
{
    // Walk R: rod, coupling (K_TAB_SAZ_1 0: no repeated set), rod, rod end,
    // top part. The rod end adds its own length to the coupling's offset
    // (the rod's 1000); a 72 also the top part's length and the preset.
    KFields.K_BLOCKIER = 5;
    const QStringList coupling{" ",
                               "  NEW HELE",
                               "    SPRE SPCO /TRAVIK3.0/640100",
                               "    LSRO SPCO /TRAVIK3.0/660104",
                               "    DESP  10",
                               "    CONN",
                               "    BY u 0800mm"};
    const struct
    {
        double end;
        QStringList lines;
    } cases[] = {
        // 1000 + 42 (STA_E of 720130) + 50 (the 611 in slot 1) + 5.
        {72013000, {" ", "  NEW HELE", "    SPRE SPCO /TRAVIK3.0/720130", "    LSRO SPCO /TRAVIK3.0/M16",
                    "    DESP  16", "    CONN", "    BY u 1097mm"}},
        // 1000 + 304 (STA_E of 250111) + 5; rule 15 with the preset.
        {25011118, {" ", "  NEW HELE", "    SPRE SPCO /TRAVIK3.0/250111", "    LSRO SPCO /TRAVIK3.0/M12",
                    "    DESP  12 0 5", "    CONN", "    BY u 1309mm"}},
    };
    for (const auto &c : cases) {
        Slots({61113000, c.end, 66010400, 64010000, 66010400, 43120100});
        const QStringList lines = Lines("rod end");
        EXPECT_EQ(Chain(lines, QStringLiteral("    VAR !OR dir X")), QStringList(coupling) << c.lines << TopPartLines)
            << c.end;
    }
}
