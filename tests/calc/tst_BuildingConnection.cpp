// The building connection, the hanger's attachments and the intermediate
// part, over test rows. Demo steel profile 3 at height 200 is HEB 200:
// flange width 200, thickness 15, width class 4.

#include "CalcTestSupport.h"

#include "calc/uBuildingConnection.h"
#include "calc/uStdPartSelect.h"

#include <vector>

using namespace zapra::test;

namespace {

// Fixture for the tests that add their own catalogue rows. They call the selection routines
// directly and read the outcome from the global Calc, KFields, ReadStatus and CalcMessage, so each
// round needs a start() before it sets its inputs.
class BuildingConnection : public CalcCatalogueTest
{
protected:
    // The reset comes first, so a test sets K_AN_GEB, K_LAST and list entries after this call, or
    // they are lost. The catalogue rows are not touched here and carry over from one start() to
    // the next within a test.
    void start(int group, const char *name = "SXHASSAH")
    {
        ResetCalcGlobals();
        SetConfigurationName(QString::fromLatin1(name));
        // The group ends up as digits 4 and 5 of the part keys: 13 leads to 780 13 411 and 610 13
        // 000.
        Calc.TallyCode = static_cast<std::int16_t>(group);
        Calc.PartQuantity = 1;
        KFields.K_KLM_NR = 3;
        KFields.K_KLM_HH = 200;
        messages.Clear();
    }

    // Returns the selected keys in list order, so a comparison checks the sequence as well as the
    // parts. SelectionList counts from 1; index 0 raises a range error.
    std::vector<double> keys() const
    {
        std::vector<double> k;
        for (int i = 1; i <= Calc.SelectionCount; ++i)
            k.push_back(Calc.SelectionList[i].Key);
        return k;
    }

    // Must stay declared before scope, which holds a pointer to it: members are destroyed in
    // reverse order, so the presenter outlives the scope that uses it.
    TScriptedMessagePresenter messages;
    TScopedMessagePresenter scope{&messages};
};

TEST_F(BuildingConnection, BeamClampsAreCheckedAgainstTheProfile)
{
    // 780 13 4 11: the clamp of width class 4; second part 610 13 000.
    addStandardParts({{78013411, "780134", "K80134", 60, 150, 0, 0, 20, 3.0}, {61013000, "610130", "K10130", 10}});
    // update is the SET clause applied to the clamp's row before the run, or null to leave the row
    // alone; message is compared only when status is not 0.
    struct Case
    {
        const char *what;
        int group;
        double load;
        int profile;
        const char *update;
        int status, message;
    };
    // The flange is 200 wide and 15 thick, so a lower limit STA_X of 210 or a thickness limit
    // STA_BREITE_M of 14 just rules the clamp out. Profile 9 gives 2617 at group 13 but 2616 at
    // group 20, which shows that the group is judged before the profile. Renaming the row to
    // 78013511 leaves class 4 without a clamp.
    const Case cases[] = {
        {"fits", 13, 10, 3, nullptr, 0, 0},
        {"group 20 before any profile read", 20, 10, 9, nullptr, 7, 2616},
        {"no profile chosen", 13, 10, 9, nullptr, 7, 2617},
        {"flange narrower than the clamp", 13, 10, 3, "STA_X = 210", 7, 2621},
        {"flange thicker", 13, 10, 3, "STA_BREITE_M = 14", 7, 2634},
        {"no clamp of the width class", 13, 10, 3, "STA_NRN = 78013511", 7, 2621},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.update)
            changeCatalogue(QStringLiteral("UPDATE PGSTAT SET %1 WHERE STA_NRN = 78013411").arg(QLatin1String(c.update)));
        start(c.group);
        KFields.K_AN_GEB = 78;
        KFields.K_KLM_NR = static_cast<std::int16_t>(c.profile);
        KFields.K_LAST = c.load;
        SelectBuildingConnection();
        EXPECT_EQ(ReadStatus, c.status) << CalcMessage.Msg.toStdString();
        if (c.status == 0) {
            EXPECT_EQ(keys(), (std::vector<double>{78013411, 61013000}));
            EXPECT_EQ(Calc.TopConnectionKey, 78013411);
            // 60 is the fourth value of the clamp's row, its E measure.
            EXPECT_EQ(Calc.TopConnectionE, 60);
            EXPECT_EQ(Calc.ConnectionPartCount, 2);
        } else {
            EXPECT_EQ(CalcMessage.NR, c.message);
        }
        // The last case renames the row, so both possible keys are deleted before the original is
        // put back; otherwise a changed limit would reach the next case. The comma keeps both
        // calls under the one if.
        if (c.update)
            changeCatalogue(QStringLiteral("DELETE FROM PGSTAT WHERE STA_NRN IN (78013411, 78013511)")),
                addStandardParts({{78013411, "780134", "K80134", 60, 150, 0, 0, 20, 3.0}});
    }
    // Above 100 kN per clamp from group 18 on: a note in the first pass
    // only (a twin-rod support shares the load).
    addStandardParts({{78018411, "780184", "K80184", 60, 150, 0, 0, 20, 3.0}, {61018000, "610180", "K10180", 10}});
    start(18);
    KFields.K_AN_GEB = 78;
    KFields.K_LAST = 101;
    SelectBuildingConnection();
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("Beam clamp selection for > 100 kN required special!"));
    // With this configuration 200 kN are shared by two clamps. Each takes 100, which is not above
    // the limit, so there is no note.
    start(18, "SXHADSAH");
    KFields.K_AN_GEB = 78;
    KFields.K_LAST = 200;
    SelectBuildingConnection();
    EXPECT_EQ(ReadStatus, 0);
    start(18);
    KFields.K_AN_GEB = 78;
    KFields.K_LAST = 101;
    // Marks a pass after the first. The same 101 kN that gave status 6 above now goes through with
    // status 0.
    Calc.OwnWeightAdded = true;
    SelectBuildingConnection();
    EXPECT_EQ(ReadStatus, 0);
}

// The plain clamp reaches half the flange width plus its arm, while the wide variant must cover
// the distance with its arm alone and have a jaw at least as wide as the flange.
TEST_F(BuildingConnection, TheCantileverClampTakesTheWideVariantWhenThePlainOneIsShort)
{
    // 760 12: grips flanges from 100, arm 300; 761 12 01 too narrow a jaw
    // (150 < 200), 761 12 02 jaw 250 with arm 500.
    addStandardParts({{76012000, "760120", "K60120", 80, 100, 1, 300, 20, 5.0},
                      {76112001, "761121", "K61121", 90, 100, 1, 600, 150, 6.0},
                      {76112002, "761122", "K61122", 95, 100, 1, 500, 250, 7.0},
                      {61012000, "610120", "K10120", 10}});
    struct Case
    {
        int arm;
        double x;
        int group;
        int status, message;
        std::vector<double> keys;
    };
    // On the 200 flange an arm of 401 passes the plain clamp's 400 by one. 761 12 01 would be long
    // enough with 600, but its jaw of 150 is too narrow, so 761 12 02 is taken. Its arm of 500
    // then refuses 501, although half the flange added to it would give 600. A travel in x and
    // group 13 are refused with messages of their own.
    const Case cases[] = {
        {400, 0, 12, 0, 0, {76012000, 61012000}}, // 200 / 2 + 300 reaches 400
        {401, 0, 12, 0, 0, {76112002, 999}},
        {501, 0, 12, 7, 2627, {}},
        {400, 1, 12, 7, 2624, {}},
        {400, 0, 13, 7, 2623, {}},
    };
    for (const Case &c : cases) {
        start(c.group);
        KFields.K_AN_GEB = 76;
        KFields.K_TRAGARM_L = c.arm;
        KFields.K_WEG_X = c.x;
        SelectBuildingConnection();
        EXPECT_EQ(ReadStatus, c.status) << c.arm << " " << CalcMessage.Msg.toStdString();
        // Refused cases carry no keys, so only their message is compared.
        if (c.status != 0) {
            EXPECT_EQ(CalcMessage.NR, c.message);
            continue;
        }
        EXPECT_EQ(keys(), c.keys) << c.arm;
        EXPECT_EQ(Calc.ConnectionPartCount, 2);
        EXPECT_EQ(Calc.TallyAmounts[1], 1);
        // 999 as the second key marks the wide variant, which fills both connection slots with one
        // part. Its chain length of 95 is the E value of the 761 12 02 row.
        if (c.keys.back() == 999) {
            EXPECT_EQ(Calc.MinRestLength[1], 120);
            EXPECT_EQ(Calc.MinRestLength[4], 164);
            EXPECT_EQ(Calc.ChainLength, 95);
        }
    }
}

// A connection made of one part still takes two slots, and the second is filled with the key 999.
// That works only while the selection list is empty.
TEST_F(BuildingConnection, OneConnectionPartLeavesAPlaceholderOnlyAsTheFirstPart)
{
    addStandardParts({{74013000, "740130", "K40130", 70}});
    start(13);
    KFields.K_AN_GEB = 74;
    // Differs on purpose from the row's E of 70, so that a value taken from the catalogue would
    // show up below.
    Calc.TopConnectionE = 33;
    SelectBuildingConnection();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(keys(), (std::vector<double>{74013000, 999}));
    EXPECT_EQ(Calc.TopConnectionE, 33) << "74 keeps the previous value";
    EXPECT_EQ(Calc.TopConnectionKey, 74013000);

    // A configuration that put a part before the connection: refused.
    start(13);
    KFields.K_AN_GEB = 74;
    // The list is no longer empty, so the connection would not come first and the selection ends
    // with status 1.
    AppendSelectionEntry(12345678, 1);
    SelectBuildingConnection();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2854);

    // An upper connection: 66 takes its two slots without a part.
    start(13);
    KFields.K_OB_ANSCH = true;
    KFields.K_AN_GEB = 66;
    SelectBuildingConnection();
    // ConnectionPartCount counts slots taken, not list entries: here it is 2 while the list stays
    // empty. It can't be used as an index into SelectionList.
    EXPECT_EQ(Calc.ConnectionPartCount, 2);
    EXPECT_EQ(Calc.SelectionCount, 0);
}

// AppendHangerAndAttachments expects the connection at the front of the list and the hanger as the
// last entry. It puts the parts above the hanger in between and adds those below it at the end.
// Letter 7 of the configuration name decides what sits on top.
TEST_F(BuildingConnection, TheHangerGetsItsPlatesAndParts)
{
    // Constant hanger 110 20 2 15 at group 20, letter 7 'C': plate 616,
    // part 111 of travel range 2, the hanger, then 112 and 610.
    addStandardParts({{61620000, "616200", "K16200", 40, 0, 0, 0, 0, 2.0},
                      {11120200, "111202", "K11202", 30, 0, 0, 0, 0, 1.0},
                      {11020215, "110202", "K10202", 500, 0, 0, 0, 0, 50.0},
                      {11220200, "112202", "K11202", 25, 0, 0, 0, 0, 4.0},
                      {61020000, "610200", "K10200", 10, 0, 0, 0, 0, 0.5},
                      {73020000, "730200", "K30200", 120, 0, 0, 0, 0, 3.0}});
    start(20, "SXHAESCH");
    Calc.SelectedHangerKey = 11020215;
    Calc.TravelRange = 2;
    // Names the section whose length grows by the parts inserted above the hanger.
    Calc.WorkIndex = 1;
    Calc.SectionLength[1] = 1000;
    KFields.K_BLOCKIER = 100;
    AppendSelectionEntry(61620000, 1); // stands for the connection
    AppendSelectionEntry(11020215, 1); // the hanger appended last
    AppendHangerAndAttachments();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_EQ(keys(), (std::vector<double>{61620000, 61620000, 11120200, 11020215, 11220200, 61020000}));
    EXPECT_EQ(Calc.SectionLength[1], 1000 + 40 + 30);
    EXPECT_TRUE(Calc.ConnectingPlateNote);
    // Only the parts below the hanger, 112 and 610, add to the own weight here; the plate's 2.0,
    // the 1.0 of 111 and the hanger's 50.0 stay out.
    EXPECT_DOUBLE_EQ(OwnWeight, 4.0 + 0.5);
    // The sum is 705, with K_BLOCKIER as the 100 in it. The plate's 40 counts once, for the plate
    // added by the call and not for the entry the test put in.
    EXPECT_EQ(Calc.ChainLength, 40 + 30 + 100 + 500 + 25 + 10);

    // Letter 7 'B' without an upper connection: the weld-on clevis.
    start(20, "SXHAESBH");
    Calc.SelectedHangerKey = 11020215;
    Calc.TravelRange = 2;
    Calc.WorkIndex = 1;
    KFields.K_AN_GEB = 78;
    // These two entries are the 78 connection that the clevis replaces. One key, 73020000, takes
    // the place of both, and K_AN_GEB changes from 78 to 73 with it.
    AppendSelectionEntry(78020000, 1);
    AppendSelectionEntry(61020000, 1);
    AppendSelectionEntry(11020215, 1);
    AppendHangerAndAttachments();
    EXPECT_EQ(CalcMessage.NR, 2622) << "left pending";
    EXPECT_EQ(KFields.K_AN_GEB, 73);
    EXPECT_EQ(keys(), (std::vector<double>{73020000, 11120200, 11020215, 11220200, 61020000}));
    EXPECT_EQ(Calc.ChainLength, 120 + 30 + 500 + 25 + 10) << "K_BLOCKIER 0";

    // Without the hanger and its connection before it: refused.
    start(20, "SXHAESBH");
    Calc.SelectedHangerKey = 11020215;
    // The hanger alone is not enough: with no connection entries before it the call stops with
    // status 1.
    AppendSelectionEntry(11020215, 1);
    AppendHangerAndAttachments();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2855);
}

// The part 618 of the group is inserted ahead of the last entry. Unlike
// AppendHangerAndAttachments, this call accepts a list that holds nothing but the hanger.
TEST_F(BuildingConnection, AnIntermediatePartGoesBeforeTheHanger)
{
    addStandardParts({{61813000, "618130", "K18130", 45, 0, 0, 0, 0, 1.5},
                      {21013218, "210132", "K10132", 400, 0, 0, 0, 0, 30.0}});
    start(13);
    Calc.SelectedHangerKey = 21013218;
    Calc.WorkIndex = 2;
    Calc.SectionLength[2] = 800;
    AppendSelectionEntry(21013218, 1);
    InsertIntermediatePart();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(keys(), (std::vector<double>{61813000, 21013218}));
    // The 45 of the inserted part is added to the section chosen by WorkIndex: 800 + 45.
    EXPECT_EQ(Calc.SectionLength[2], 845);
    // The hanger's 30.0 is counted here, the inserted part's 1.5 is not.
    EXPECT_DOUBLE_EQ(OwnWeight, 30.0);
}

} // namespace

namespace {

/// The connections of the demo catalogue on its steel profiles (IPE 200:
/// b 100, t 8.5, class 2; HEA 200: b 200, t 10, class 4; HEB 300: b 300,
/// t 19, class 5). Beam clamps 780 g k 11 grip flanges of class k (class 2:
/// 76-125 mm up to 12 mm thick; 4: 176-250 up to 22; 5: 251-300 up to 28);
/// cantilever clamp 760 g: flanges from 100, arm 300; 761 g 1: jaw 200, arm
/// 500; 761 g 2: jaw 300, arm 700.
class DemoConnections : public DemoCatalogueCalcTest
{
protected:
    // Profile number and height together pick the steel section, so both vary by case; load and
    // configuration name stay fixed.
    void start(int type, int group, int profile, int height)
    {
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("SXHAESAH"));
        KFields.K_AN_GEB = static_cast<std::int16_t>(type);
        KFields.K_KLM_NR = static_cast<std::int16_t>(profile);
        KFields.K_KLM_HH = height;
        KFields.K_LAST = 10;
        Calc.TallyCode = static_cast<std::int16_t>(group);
        Calc.PartQuantity = 1;
    }

    std::vector<double> keys() const
    {
        std::vector<double> k;
        for (int i = 1; i <= Calc.SelectionCount; ++i)
            k.push_back(Calc.SelectionList[i].Key);
        return k;
    }
};

TEST_F(DemoConnections, EachConnectionOverTheDemoProfiles)
{
    // A message of 0 stands for success. Otherwise keys is empty and the number is the refusal
    // expected.
    struct Case
    {
        const char *what;
        int type, group, profile, height, arm;
        std::vector<double> keys;
        int message;
    };
    // An arm of 451 on the 300 flange is one more than 300 / 2 + 300, and the jaw of 200 can't
    // take that flange, so the jaw of 300 is chosen. On the 200 flange a jaw of exactly 200 is
    // enough. 701 is one above the longest arm of 700.
    const Case cases[] = {
        {"78 on IPE 200", 78, 13, 1, 200, 0, {78013211, 61013000}, 0},
        {"78 on HEA 200", 78, 13, 2, 200, 0, {78013411, 61013000}, 0},
        {"78 on HEB 300", 78, 19, 3, 300, 0, {78019511, 61019000}, 0},
        {"78 at group 20", 78, 20, 3, 300, 0, {}, 2616},
        {"76 plain", 76, 12, 2, 200, 400, {76012000, 61012000}, 0},
        {"76 wide, jaw 200", 76, 12, 2, 200, 401, {76112001, 999}, 0},
        {"76 wide, jaw 300", 76, 12, 3, 300, 451, {76112002, 999}, 0},
        {"76 arm too long", 76, 12, 2, 200, 701, {}, 2627},
        {"73 with its link", 73, 15, 1, 200, 0, {73015000, 60015000}, 0},
        {"74 alone", 74, 15, 1, 200, 0, {74015000, 999}, 0},
        // No top connection chosen: a plain input mistake with its own
        // message, not the catalogue's "wrong component".
        {"none chosen", 0, 13, 1, 200, 0, {}, 2863},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start(c.type, c.group, c.profile, c.height);
        KFields.K_TRAGARM_L = c.arm;
        SelectBuildingConnection();
        if (c.message != 0) {
            EXPECT_NE(ReadStatus, 0);
            EXPECT_EQ(CalcMessage.NR, c.message);
            if (c.type == 0) {
                EXPECT_TRUE(CalcMessage.Msg.contains(QStringLiteral("choose the top connection")))
                    << CalcMessage.Msg.toStdString();
            }
            continue;
        }
        ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
        EXPECT_EQ(keys(), c.keys);
        // The top connection is the first key, also where 999 follows it.
        EXPECT_EQ(Calc.TopConnectionKey, c.keys.front());
    }
}

} // namespace
