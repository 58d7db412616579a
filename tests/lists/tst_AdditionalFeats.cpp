// Supplementary service items of stored drawings: the presetting item's
// number from the hanger's, items added after the highest position and
// never twice nor past position 24, items removed with their gaps and
// flags, and the window's start rule. Results read with isql-fb.

#include "ListsFixture.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/catalogue/uPartPrices.h"
#include "lists/gui/MIVS10.h"
#include "lists/uAdditionalFeats.h"

#include <QCheckBox>
#include <QToolButton>

#include <memory>

using namespace zapra::test;
using zapra::demo::DemoDrawing;

namespace {

// Each test writes its rows by SQL first, opens the data modules, runs the service functions or
// the window, and reads the outcome back with isql-fb, so stored data is compared and not what the
// program holds in memory. SetUp leaves three equal drawings in project 1, and a test changes just
// the columns its case is about. Parts and Flags give the stored items and service flags as
// squeezed text lines that compare directly with string lists.
class AdditionalFeats : public ListsFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it provides the connection used below. It leaves the
        // data modules closed, so each test can still add rows before it calls OpenDataModules.
        ListsFixture::SetUp();
        QList<DemoDrawing> rows;
        for (int n = 1; n <= 3; ++n) {
            DemoDrawing d;
            d.runningNumber = n;
            rows << d;
        }
        zapra::demo::AddDemoDrawings(connection(zapra::data::DatabaseKind::Project), rows);
        // Without a WHERE clause the three drawings start out equal, with all service flags at 0.
        // The hanger 21112300 matters to the expectations: its presetting item is 91915300.
        connection(zapra::data::DatabaseKind::Project)
            .exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 101, K_STA_NRN = 21112300, K_LG_MAX = 10, K_VORKOS_KZ = 0, "
                                 "K_BLOCKKOS_KZ = 0, K_ANSTR_KZ = 0, K_RSRL_OHNE = 0"));
    }

    void TearDown() override
    {
        zapra::data::ReleaseCatalogueTables();
        ListsFixture::TearDown();
    }

    // The key a demo drawing of project 1 is stored under: 100,000,000 plus the running number, so
    // Key(2) is 100000002. That number also appears in the expected refusal message.
    static qint64 Key(int running) { return 100LL * 1000000 + running; }

    // Stores parts of count 1. The eight-digit code goes in whole, and its first six digits fill
    // the two short columns: 61010000 also gives 610100.
    void AddParts(int running, QList<std::pair<int, int>> positionsAndCodes)
    {
        for (const auto &[position, code] : positionsAndCodes)
            insertMinimalRow(connection(zapra::data::DatabaseKind::Project), QStringLiteral("KONBTL10"),
                             {"KB_F_NR_AUS", "KB_POS", "KB_BTL_8", "KB_BTL", "KB_BTL_ZUS", "KB_ANZ"},
                             {Key(running), position, code, QString::number(code).left(6), QString::number(code).left(6), 1});
    }

    // One line per part in the order of position, as "position code short-code count", for example
    // "4 97222100 972221 1". A drawing without parts gives an empty list.
    QStringList Parts(int running)
    {
        return ProjectRows(QStringLiteral("SELECT KB_POS, KB_BTL_8, KB_BTL, KB_ANZ FROM KONBTL10 WHERE KB_F_NR_AUS = %1 "
                                          "ORDER BY KB_POS")
                               .arg(Key(running)));
    }

    // One line per drawing: the running number, the two flags of preassembly and presetting, then
    // the flag of surface preparation. "1 1 1 0" is drawing 1 with the first two services. The
    // query has no filter, so a test that adds drawings gets more lines.
    QStringList Flags()
    {
        return ProjectRows(QStringLiteral("SELECT K_LFD_NR, K_VORKOS_KZ, K_BLOCKKOS_KZ, K_ANSTR_KZ FROM KONSTR10 ORDER BY K_LFD_NR"));
    }
};

} // namespace

TEST(PresettingItemNumber, BuiltFromTheHangersNumber)
{
    // In these rows the hanger's fifth digit decides the item's: 2 gives 5, 7 and 8 give 8, 9
    // gives 9. The last three digits carry over, except that 25118500 ends in 525, while 25112300
    // keeps its 300. An empty item number means the hanger has no presetting item.
    const std::pair<const char *, const char *> cases[] = {
        {"21112300", "91915300"}, {"21117300", "91918300"}, {"25118500", "91918525"}, {"25112300", "91915300"},
        {"21119400", "91919400"}, {"21120300", ""},         {"31112300", ""},
    };
    for (const auto &[hanger, item] : cases)
        EXPECT_EQ(zapra::lists::PresettingItemNumber(QString::fromLatin1(hanger)), QString::fromLatin1(item)) << hanger;
}

TEST_F(AdditionalFeats, ItemsGoAfterTheHighestPositionNeverTwiceNorPast24)
{
    AddParts(1, {{1, 61010000}, {2, 66010400}, {3, 73010000}});
    AddParts(2, {{1, 61010000}, {2, 66010400}, {3, 73010000}, {4, 91915300}});
    // The gap between 2 and 24 is deliberate. Items go after the highest position and do not fill
    // gaps, so the next one would need position 25, which is past the limit.
    AddParts(3, {{1, 61010000}, {2, 66010400}, {24, 73010000}});
    OpenDataModules();
    zapra::data::ReleaseCatalogueTables();
    // The members are given by position: preassembly, presetting, surface preparation.
    const zapra::lists::TFeatChoice both{true, true, false};
    for (int n = 1; n <= 3; ++n) {
        QString reason;
        // True does not mean that an item was added. An item already present or a full parts list
        // counts as success too.
        EXPECT_TRUE(zapra::lists::AddAdditionalFeats(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, Key(n), both, reason)) << reason.toStdString();
    }
    // Preassembly (position 3 holds a part) and presetting of hanger
    // 21112300, in that order.
    EXPECT_EQ(Parts(1), (QStringList{"1 61010000 610100 1", "2 66010400 660104 1", "3 73010000 730100 1",
                                     "4 97222100 972221 1", "5 91915300 919153 1"}));
    // The presetting item is there already.
    EXPECT_EQ(Parts(2).size(), 5);
    EXPECT_EQ(Parts(2).last(), QStringLiteral("5 97222100 972221 1"));
    // Position 24 taken: no item.
    EXPECT_EQ(Parts(3).size(), 3);
    // The flags record the chosen services, not the items stored: drawing 3 has both set although
    // it received nothing.
    EXPECT_EQ(Flags(), (QStringList{"1 1 1 0", "2 1 1 0", "3 1 1 0"}));
}

TEST_F(AdditionalFeats, RemovedItemsLeaveTheirGapsAndClearTheFlags)
{
    connection(zapra::data::DatabaseKind::Project).exec(QStringLiteral("UPDATE KONSTR10 SET K_VORKOS_KZ = 1, K_BLOCKKOS_KZ = 1, K_ANSTR_KZ = 1"));
    // The codes that must stay lie close to those that must go: 91915300 shares its first three
    // digits with 91935000, so a match on "919" alone would remove too much.
    AddParts(1, {{1, 61010000}, {2, 94100000}, {3, 91935000}, {4, 93410000}, {5, 91915300}, {6, 66010400}});
    AddParts(2, {{1, 94100000}, {2, 93410000}});
    OpenDataModules();
    zapra::data::ReleaseCatalogueTables();
    std::unique_ptr<TFMIVS10> form;
    // The mode is a global variable, set before the form is created so that the window finds it
    // from the start.
    AdditionalFeatsDelete = true;
    form.reset(T_TemplateFormSelGrids::CreateForm<TFMIVS10>());
    form->NachRechts->click();
    EXPECT_FALSE(form->START->isEnabled()) << "no box checked";
    form->CBpreassembly->setChecked(true);
    form->CBpreset->setChecked(true);
    EXPECT_TRUE(form->START->isEnabled());
    // The answer has to be queued before the click, because the question comes up while the click
    // is still being handled.
    messages.Answer(mrYes);
    form->START->click();
    EXPECT_EQ(messages.Requests().back().text,
              QStringLiteral("Following additional services were deleted without any faults:\r - Charge for preassembly of hanger "
                             "supports\r - Charge for presetting spring hangers"));
    // "94…" and "9193…" gone, the painting item and "9191…" stay; gaps kept.
    EXPECT_EQ(Parts(1), (QStringList{"1 61010000 610100 1", "4 93410000 934100 1", "5 91915300 919153 1", "6 66010400 660104 1"}));
    EXPECT_EQ(Parts(2), QStringList{"2 93410000 934100 1"});
    // Drawing 3 has no parts at all, yet its flags are cleared as well. The last flag stays 1
    // because neither checked box concerns surface preparation.
    EXPECT_EQ(Flags(), (QStringList{"1 0 0 1", "2 0 0 1", "3 0 0 1"}));
}

TEST_F(AdditionalFeats, SurfacePreparationIsPricedByTheClampsWeight)
{
    auto &project = connection(zapra::data::DatabaseKind::Project);
    // Drawing 1 on a plain clamp; drawing 2 on the same clamp galvanized;
    // drawing 3 without a clamp.
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_RSL_NRN = 41001090, K_RSL_GEW = 2.5, K_HD_KZ = 0"));
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_HD_KZ = 1 WHERE K_LFD_NR = 2"));
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_RSRL_OHNE = 1 WHERE K_LFD_NR = 3"));
    // The type '41' is the start of the clamp number 41001090. The row alone does not rule the
    // item out: drawing 1 has the same clamp with K_HD_KZ at 0 and still gets its item.
    project.exec(QStringLiteral("INSERT INTO TYPE_IN_HD (ID, PRJINF_ID, KBEZ, HD_KZ) VALUES (0, 1, '41', 1)"));
    for (int n = 1; n <= 3; ++n)
        AddParts(n, {{1, 41001090}});
    OpenDataModules();
    zapra::data::ReleaseCatalogueTables();
    for (int n = 1; n <= 3; ++n) {
        QString reason;
        EXPECT_TRUE(zapra::lists::AddAdditionalFeats(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, Key(n), {false, false, true}, reason))
            << reason.toStdString();
    }
    // The direct reads take their key from the global record and fill in the rest of it, so the
    // number is set before the call. A clamp pair counts its weight of 2.5 twice, hence 5.0.
    T_RSL_Rec.RSL_NRN = 41001090;
    PGRSRL_ReadDirect();
    const double factor = T_RSL_Rec.RSL_KOP_KZ ? 5.0 : 2.5;
    T_STA_Rec.STA_NRN = 96310000;
    PGSTAT_ReadDirect();
    ASSERT_EQ(ReadStatus, 0);
    const QStringList rows = ProjectRows(
        QStringLiteral("SELECT KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_PRS FROM KONBTL10 WHERE KB_BTL_8 = 96310000 ORDER BY KB_F_NR_AUS"));
    ASSERT_EQ(rows.size(), 1) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.at(0).startsWith(QStringLiteral("100000001 2 96310000 "))) << rows.at(0).toStdString();
    EXPECT_NEAR(rows.at(0).section(u' ', 3).toDouble(), T_STA_Rec.STA_PRS * factor, 1e-6);
    // The flag is set on all three, also where no item was due.
    EXPECT_EQ(Flags(), (QStringList{"1 0 0 1", "2 0 0 1", "3 0 0 1"}));
}

TEST_F(AdditionalFeats, PreassemblyOfSingleChainSupportsLooksAtTheirChainsPart)
{
    auto &project = connection(zapra::data::DatabaseKind::Project);
    // 111: a single chain (R, L, X) without "S" at letter 8; 110 has it.
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 111 WHERE K_LFD_NR <> 2"));
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 110 WHERE K_LFD_NR = 2"));
    // With a PTFE plate the part of position 5 counts, which drawing 3 lacks.
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_PTFE_KZ = 1 WHERE K_LFD_NR = 3"));
    // All three get the same parts, so only the configuration and the PTFE plate can make the
    // results differ. Drawing 1 alone is due an item, on account of its part in position 3.
    for (int n = 1; n <= 3; ++n)
        AddParts(n, {{1, 61010000}, {2, 66010400}, {3, 73010000}});
    OpenDataModules();
    zapra::data::ReleaseCatalogueTables();
    for (int n = 1; n <= 3; ++n) {
        QString reason;
        EXPECT_TRUE(zapra::lists::AddAdditionalFeats(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, Key(n), {true, false, false}, reason))
            << reason.toStdString();
    }
    EXPECT_EQ(Parts(1).size(), 4);
    EXPECT_EQ(Parts(1).last(), QStringLiteral("4 97222100 972221 1"));
    EXPECT_EQ(Parts(2).size(), 3);
    EXPECT_EQ(Parts(3).size(), 3);
}

TEST_F(AdditionalFeats, SurfacePreparationPriceFollowsTheClampKind)
{
    auto &project = connection(zapra::data::DatabaseKind::Project);
    QList<DemoDrawing> more;
    for (int n = 4; n <= 5; ++n) {
        DemoDrawing d;
        d.runningNumber = n;
        more << d;
    }
    zapra::demo::AddDemoDrawings(project, more);
    // Clamp number, its weight, and the expected multiple of the item's
    // catalogue price (0: no item).
    struct Case
    {
        int running;
        qint64 clamp;
        double weight;
        double times;
    };
    const Case cases[] = {
        {1, 41001090, 2.5, 2.5},  // a single clamp
        {2, 43150130, 2.5, 5.0},  // a clamp pair: doubled
        {3, 36120100, 4.0, 4.0},  // a dynamic clamp, read from the dynamic parts
        {4, 36999900, 4.0, 0.0},  // a dynamic clamp the catalogue lacks
        {5, 40001090, 2.5, 0.0},  // no clamp row
    };
    // Drawings 4 and 5 were added after the update in SetUp, so its columns that matter here are
    // set again for all five.
    for (const Case &c : cases)
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 101, K_STA_NRN = 21112300, K_RSRL_OHNE = 0, K_HD_KZ = 0, "
                                    "K_RDM_KZ = 'M', K_RSL_NRN = ?, K_RSL_GEW = ? WHERE K_LFD_NR = ?"),
                     {c.clamp, c.weight, c.running});
    // The only part is not a clamp, so the price must come from the clamp number and weight stored
    // with the drawing. The item then lands in position 2.
    for (const Case &c : cases)
        AddParts(c.running, {{1, 61010000}});
    OpenDataModules();
    zapra::data::ReleaseCatalogueTables();
    // The first price list holds 963100 at 1.85 a kilogram.
    const std::int32_t currency = ProjectCurrency;
    ProjectCurrency = 1;
    for (const Case &c : cases) {
        QString reason;
        EXPECT_TRUE(zapra::lists::AddAdditionalFeats(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, Key(c.running), {false, false, true}, reason))
            << reason.toStdString();
    }
    // Restored before the checks, since a failing ASSERT leaves the test at once and would carry
    // the changed currency into later tests.
    ProjectCurrency = currency;
    for (const Case &c : cases) {
        const QStringList rows = ProjectRows(QStringLiteral("SELECT KB_POS, KB_BTL_8, KB_BTL, KB_PRS FROM KONBTL10 WHERE "
                                                            "KB_F_NR_AUS = %1 AND KB_POS > 1")
                                                 .arg(Key(c.running)));
        if (c.times == 0) {
            EXPECT_TRUE(rows.isEmpty()) << c.clamp << ": " << rows.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(rows.size(), 1) << c.clamp;
        EXPECT_TRUE(rows.at(0).startsWith(QStringLiteral("2 96310000 963100 "))) << rows.at(0).toStdString();
        // The price is the fourth field of the squeezed line. The clamp pair of drawing 2 expects
        // 1.85 * 5.0 = 9.25, the single clamp of drawing 1 expects 4.625.
        EXPECT_NEAR(rows.at(0).section(u' ', 3).toDouble(), 1.85 * c.times, 1e-9) << c.clamp;
    }
}

TEST_F(AdditionalFeats, PreassemblyWithoutClampLooksAtTheSecondPart)
{
    auto &project = connection(zapra::data::DatabaseKind::Project);
    // A single chain (111) throughout. Drawing 1 hangs without a clamp on a
    // catalogue part in position 2; drawing 2 likewise, but its second
    // entry is a service item (beyond 90,000,000); drawing 3 has the same
    // parts with its clamp, so position 3 counts.
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 111, K_PTFE_KZ = 0"));
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_RSRL_OHNE = 1 WHERE K_LFD_NR <> 3"));
    AddParts(1, {{1, 61010000}, {2, 66010400}, {3, 73010000}});
    AddParts(2, {{1, 61010000}, {2, 91915300}, {3, 73010000}});
    AddParts(3, {{1, 61010000}, {2, 91915300}, {3, 73010000}});
    OpenDataModules();
    zapra::data::ReleaseCatalogueTables();
    for (int n = 1; n <= 3; ++n) {
        QString reason;
        EXPECT_TRUE(zapra::lists::AddAdditionalFeats(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, Key(n), {true, false, false}, reason))
            << reason.toStdString();
    }
    // value(3) yields an empty string when the list is shorter, so a missing item fails the
    // comparison, whereas at(3) would be out of range.
    EXPECT_EQ(Parts(1).value(3), QStringLiteral("4 97222100 972221 1"));
    EXPECT_EQ(Parts(2).size(), 3);
    EXPECT_EQ(Parts(3).value(3), QStringLiteral("4 97222100 972221 1"));
}

namespace {

struct TRefusedRun
{
    const char *name;
    bool deleteMode;
    const char *action; // the refused change of drawing 2's parts
    int flagsBefore;    // of all three services
    QStringList partsBefore;
    QStringList partsAfter; // of drawings 1 and 3
    QStringList flagsAfter;
    // Only the start of the message is compared, as the database's own text may follow; the
    // summary must match in full, trailing blanks included.
    QString failure;
    QString summary;
};

class AdditionalFeatsRefused : public AdditionalFeats, public ::testing::WithParamInterface<TRefusedRun>
{
};

// The flags start at the opposite of what the run writes, 0 for adding and 1 for deleting, so an
// undone drawing can be told from a changed one. Drawing 2 must keep its old values in both rows.
const TRefusedRun RefusedRuns[] = {
    {"Add", false, "INSERT", 0, {"1 61010000 610100 1", "2 66010400 660104 1", "3 73010000 730100 1"},
     {"1 61010000 610100 1", "2 66010400 660104 1", "3 73010000 730100 1", "4 97222100 972221 1", "5 91915300 919153 1"},
     {"1 1 1 0", "2 0 0 0", "3 1 1 0"}, QStringLiteral("Drawing 100000002 can not be changed: "),
     QStringLiteral("Finished") + QString(13, u' ')},
    {"Delete", true, "DELETE", 1, {"1 61010000 610100 1", "2 94100000 941000 1", "3 91935000 919350 1"},
     {"1 61010000 610100 1"}, {"1 0 0 1", "2 1 1 1", "3 0 0 1"},
     QStringLiteral("Error occurred during price calculation process!"),
     QStringLiteral("Procedure finished, errors occurred\r - Charge for preassembly of hanger supports\r - Charge for "
                    "presetting spring hangers")},
};

} // namespace

// The window runs over all chosen drawings in one transaction; a drawing
// the database refuses is undone alone (its flags with its items) and
// reported, the drawings before and after it are stored.
TEST_P(AdditionalFeatsRefused, ADrawingTheDatabaseRefusesStaysWholeAndTheRunGoesOn)
{
    const TRefusedRun &c = GetParam();
    auto &project = connection(zapra::data::DatabaseKind::Project);
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_VORKOS_KZ = ?, K_BLOCKKOS_KZ = ?, K_ANSTR_KZ = ?"),
                 {c.flagsBefore, c.flagsBefore, c.flagsBefore});
    // The expected lines double as input: "3 73010000 730100 1" is split into position 3 and code
    // 73010000, and AddParts derives the rest again.
    for (int n = 1; n <= 3; ++n)
        for (const QString &part : c.partsBefore)
            AddParts(n, {{part.section(u' ', 0, 0).toInt(), part.section(u' ', 1, 1).toInt()}});
    // The trigger is created after the parts are stored, otherwise the INSERT variant would
    // already refuse the test's own rows for drawing 2. A deleted row is visible only as OLD and
    // an inserted one only as NEW. SET TERM keeps the semicolons in the body from ending the
    // statement.
    const auto r = isql(databaseFile(zapra::data::DatabaseKind::Project),
                        QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused by the test';\nSET TERM ^ ;\n"
                                       "CREATE TRIGGER T_REFUSE FOR KONBTL10 BEFORE %1 AS BEGIN\n"
                                       "  IF (%2.KB_F_NR_AUS = %3) THEN EXCEPTION E_REFUSED;\nEND^\n"
                                       "SET TERM ; ^\nCOMMIT;\n")
                            .arg(QLatin1String(c.action), c.deleteMode ? QStringLiteral("OLD") : QStringLiteral("NEW"))
                            .arg(Key(2)));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    OpenDataModules();
    zapra::data::ReleaseCatalogueTables();
    AdditionalFeatsDelete = c.deleteMode;
    std::unique_ptr<TFMIVS10> form(T_TemplateFormSelGrids::CreateForm<TFMIVS10>());
    form->NachRechts->click();
    form->CBpreassembly->setChecked(true);
    form->CBpreset->setChecked(true);
    messages.Answer(mrYes);
    form->START->click();
    // The question, the refusal of drawing 2 and the summary, in that order. The check is an
    // ASSERT because the lines below index into the list.
    ASSERT_EQ(messages.Requests().size(), 3u);
    EXPECT_TRUE(messages.Requests().at(1).text.startsWith(c.failure)) << messages.Requests().at(1).text.toStdString();
    if (!c.deleteMode)
        EXPECT_TRUE(messages.Requests().at(1).text.contains(QStringLiteral("refused by the test")));
    EXPECT_EQ(messages.Requests().at(2).text, c.summary);
    EXPECT_EQ(Parts(1), c.partsAfter);
    EXPECT_EQ(Parts(2), c.partsBefore);
    EXPECT_EQ(Parts(3), c.partsAfter);
    EXPECT_EQ(Flags(), c.flagsAfter);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. RefusedRuns has to be defined above this line in the same source, as it is read
// during static initialization.
INSTANTIATE_TEST_SUITE_P(BothModes, AdditionalFeatsRefused, ::testing::ValuesIn(RefusedRuns),
                         [](const ::testing::TestParamInfo<TRefusedRun> &info) { return std::string(info.param.name); });
