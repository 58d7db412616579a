// Standard part selection over small catalogues of each test's own rows.

#include "CalcTestSupport.h"

#include "calc/uStdPartSelect.h"

using namespace zapra::test;

namespace {

// Runs the part searches over small in-memory catalogues and checks what they leave in the shared
// globals. A test adds its rows, puts the wanted key into Calc.PartKey and calls a search, which
// replaces that key by the one it found and reports through ReadStatus and CalcMessage. Plain
// searches only find a part; AppendStandardPart also counts accessories, adds to the chain length
// and extends the selection list. State carries over between calls within a test, so messages are
// cleared and some later checks build on earlier totals.
void Request(const char *key)
{
    SetKey(Calc.PartKey, QString::fromLatin1(key));
}

} // namespace

TEST_F(CalcCatalogueTest, TheSearchTakesTheFirstKeyOfTheTypeAndSizeAtOrAboveTheRequest)
{
    // Digits 1 to 3 of a key are the type and digits 4 and 5 the size: 61020300 is type 610, size
    // 20.
    addStandardParts({{61020100}, {61020300}, {61021100}, {62015100}});
    struct Case
    {
        const char *request;
        int status;
        int message;
        const char *found; // PartKey afterwards
    };
    // The search goes to the first key at or above the request and only then compares type and
    // size. On a mismatch PartKey holds the unsuitable key that was found; when nothing follows,
    // it keeps the request.
    const Case cases[] = {
        {"61020000", 0, 0, "61020100"},    // class digit lower than any: the next higher class
        {"61020200", 0, 0, "61020300"},    // digits 6 to 8 are never compared
        {"61020100", 0, 0, "61020100"},    // exactly
        {"61020400", 1, 2719, "61021100"}, // the next key has another size
        {"61022000", 1, 2719, "62015100"}, // the next key has another type: 2719, not 2718
        {"62016000", 1, 2718, "62016000"}, // nothing at or above the request
    };
    for (const Case &c : cases) {
        // Cases that succeed expect number 0, so the message of an earlier case must not remain.
        ClearTxtFmt(CalcMessage);
        Request(c.request);
        FindStandardPart();
        EXPECT_EQ(ReadStatus, c.status) << c.request;
        EXPECT_EQ(CalcMessage.NR, c.message) << c.request;
        EXPECT_EQ(KeyString(Calc.PartKey), QString::fromLatin1(c.found)) << c.request;
        EXPECT_EQ(KeyString(Calc.RequestedPartKey), QString::fromLatin1(c.request));
    }
    Request("61022000");
    FindStandardPart();
    EXPECT_EQ(CalcMessage.Msg, QStringLiteral("Internal error!\r\nWrong component selected.\r\nProcess aborted!"));
    Request("62016000");
    FindStandardPart();
    EXPECT_EQ(CalcMessage.Msg, QStringLiteral("No components available for required data!"));
    EXPECT_EQ(Calc.SelectionCount, 0); // FindStandardPart appends nothing
}

TEST_F(CalcCatalogueTest, PartsWithoutTheIncreasedRequirementsDesignStopWithTheRoutedNote)
{
    // The third field is the number of the increased requirements design. Only 62020100 has one;
    // the other two rows leave it blank and must be refused while the flag is set.
    addStandardParts({{61020100, QStringLiteral("610201")},
                      {62020100, QStringLiteral("620201"), QStringLiteral("620299")},
                      {91020100, QStringLiteral("910201")}});
    KFields.K_KERNTECH = true;
    struct Case
    {
        const char *request;
        bool interactive;
        int status;
        const char *shown; // empty: nothing said
    };
    // The message normally shows the part's ordinary number, but for the 910 part it says PTFE
    // instead.
    const Case cases[] = {
        {"61020100", false, 6, "Component (610201) not in Design for increased requirements available!"},
        {"91020100", false, 6, "Component (PTFE) not in Design for increased requirements available!"},
        {"61020100", true, 6, "Component (610201) not in Design for increased requirements available!"},
        {"62020100", true, 0, ""},
    };
    for (const Case &c : cases) {
        // Both places where a message can arrive are emptied, since an interactive run asks
        // through the message handler and a batch run only stores the text.
        messages.Clear();
        LastMessageText.clear();
        ClearTxtFmt(CalcMessage);
        InteractiveMessages = c.interactive;
        Request(c.request);
        AppendStandardPart();
        const QString shown = QString::fromLatin1(c.shown);
        EXPECT_EQ(ReadStatus, c.status) << c.request;
        EXPECT_EQ(CalcMessage.NR, shown.isEmpty() ? 0 : 2727) << c.request;
        if (c.interactive) {
            ASSERT_EQ(messages.Requests().size(), shown.isEmpty() ? 0u : 1u) << c.request;
            if (!shown.isEmpty()) {
                EXPECT_EQ(messages.Requests().front().text, shown);
            }
        } else {
            EXPECT_TRUE(messages.Requests().empty()) << "a batch run shows nothing";
            EXPECT_EQ(LastMessageText, shown);
        }
    }
    // Only the part with a design for increased requirements was appended.
    EXPECT_EQ(Calc.SelectionCount, 1);
    // The list is not reset between the cases, so this one entry is the result of all four calls.
    EXPECT_EQ(Calc.SelectionList[1].Key, 62020100.0);

    // Without the flag the blank number does not matter.
    KFields.K_KERNTECH = false;
    Request("61020100");
    FindStandardPart();
    EXPECT_EQ(ReadStatus, 0);
}

TEST_F(CalcCatalogueTest, AppendingCountsAccessoriesAddsTheEAndAppendsThePieces)
{
    // After the two numbers come the E added to the chain, the X and STA_ADM, the accessories per
    // piece.
    addStandardParts({{72017100, QStringLiteral("720171"), QString(), 45, 0, 2},
                      {61017100, QStringLiteral("610171"), QString(), 30, 0, 0}});
    Calc.TallyCode = 17;
    Calc.PartQuantity = 2;
    Request("72017000");
    AppendStandardPart();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(Calc.TallyCodes[1], 17);
    EXPECT_EQ(Calc.TallyAmounts[1], 4); // STA_ADM 2 x 2 pieces
    // The E is added once and not per piece: two pieces of 45 still give 45.
    EXPECT_EQ(Calc.ChainLength, 45.0L);

    // STA_ADM 0 counts nothing, even with two pieces.
    Request("61017000");
    AppendStandardPart();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(Calc.TallyAmounts[1], 4);
    EXPECT_EQ(Calc.TallyCodes[2], FreeTallyCode);
    EXPECT_EQ(Calc.ChainLength, 75.0L);

    ASSERT_EQ(Calc.SelectionCount, 2);
    // The list holds the key that was found, 72017100, and not the requested 72017000.
    EXPECT_EQ(Calc.SelectionList[1].Key, 72017100.0);
    EXPECT_EQ(Calc.SelectionList[1].Count, 2);
    EXPECT_EQ(Calc.SelectionList[2].Key, 61017100.0);
    EXPECT_EQ(KeyString(Calc.PartKey), QStringLiteral("61017100"));

    // A failed search appends nothing and leaves the totals.
    Request("61018000");
    AppendStandardPart();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(Calc.SelectionCount, 2);
    EXPECT_EQ(Calc.ChainLength, 75.0L);
}

TEST_F(CalcCatalogueTest, TheDynamicSearchChecksTypeAndSizeButNotTheIncreasedDesign)
{
    // 39070000 is missing on purpose: the search lands on 39080000, which has another size.
    // 39090000 lands on 40000000, another type. Both give 2719.
    addDynamicParts({39050000, 39060000, 39080000, 40000000});
    KFields.K_KERNTECH = true;
    struct Case
    {
        const char *request;
        int status;
        int message;
        const char *found;
    };
    const Case cases[] = {
        {"39050000", 0, 0, "39050000"},
        {"39070000", 1, 2719, "39080000"},
        {"39090000", 1, 2719, "40000000"},
        {"41000000", 1, 2718, "41000000"},
    };
    for (const Case &c : cases) {
        ClearTxtFmt(CalcMessage);
        Request(c.request);
        FindDynamicPart();
        EXPECT_EQ(ReadStatus, c.status) << c.request;
        EXPECT_EQ(CalcMessage.NR, c.message) << c.request;
        EXPECT_EQ(KeyString(Calc.PartKey), QString::fromLatin1(c.found)) << c.request;
    }
}

TEST_F(CalcCatalogueTest, TheWidthSearchTakesTheFirstWideEnoughPartAndCounts791UnderSizeCode3)
{
    // The seventh field is the width compared with K_BREITE. For 150 the row of width 100 is
    // passed over and the one of 200 is taken.
    addStandardParts({{79120100, QStringLiteral("791201"), QString(), 0, 0, 2, 100},
                      {79120200, QStringLiteral("791202"), QString(), 0, 0, 2, 200},
                      {79220100, QStringLiteral("792201"), QString(), 0, 0, 3, 900}});
    Calc.SizeCode2 = 20;
    Calc.SizeCode3 = 18;
    Calc.TallyCode = 15;
    Calc.PartQuantity = 2;
    KFields.K_BREITE = 150.0;
    Request("79120000");
    FindStandardPartByWidth();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(KeyString(Calc.PartKey), QStringLiteral("79120200"));
    EXPECT_EQ(T_STA_Rec.STA_BREITE, 200);
    // The current code 15 is not used for a 791 part: 2 accessories x 2 pieces go under 18, and
    // the code left for what follows is 20.
    EXPECT_EQ(Calc.TallyCodes[1], 18); // counted under SizeCode3
    EXPECT_EQ(Calc.TallyAmounts[1], 4);
    EXPECT_EQ(Calc.TallyCode, 20); // then SizeCode2
    EXPECT_EQ(Calc.SelectionCount, 0);

    // Too wide a support: the next part is of another type: 6, no message.
    ClearTxtFmt(CalcMessage);
    // No 791 row reaches 250. The 792 row would, with 900, but a part of another type must not be
    // taken.
    KFields.K_BREITE = 250.0;
    Request("79120000");
    FindStandardPartByWidth();
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(CalcMessage.NR, 0);

    // Other types count under the current code, STA_ADM once for one piece.
    Calc.TallyCode = 16;
    Calc.PartQuantity = 1;
    KFields.K_BREITE = 500.0;
    Request("79220000");
    FindStandardPartByWidth();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(Calc.TallyCodes[2], 16);
    EXPECT_EQ(Calc.TallyAmounts[2], 3);
}

TEST_F(CalcCatalogueTest, TheWidthSearchEndsAtTheTableEnd)
{
    // The requested type's widest part is the last row of the table: the
    // walk must end there instead of reading that row again and again.
    addStandardParts({{79020100, QStringLiteral("790201"), QString(), 0, 0, 0, 100},
                      {79920100, QStringLiteral("799201"), QString(), 0, 0, 0, 100},
                      {79920200, QStringLiteral("799202"), QString(), 0, 0, 0, 200}});
    KFields.K_BREITE = 300.0;
    Request("79920000");
    FindStandardPartByWidth();
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(CalcMessage.NR, 0);

    // A width equal to the request is enough, even on the last row of the table.
    KFields.K_BREITE = 200.0;
    Request("79920000");
    FindStandardPartByWidth();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(KeyString(Calc.PartKey), QStringLiteral("79920200"));
}

TEST_F(CalcCatalogueTest, TheLengthSearchFindsAReachingPartOrRestoresTheLastWidth)
{
    // The fifth field is STA_X, compared with the section length, and the last one is
    // STA_BREITE_M. The third row differs in size and is long enough for every request below, so
    // it shows that the search does not cross over to it.
    addStandardParts({{29120100, QStringLiteral("291201"), QString(), 0, 100, 0, 0, 10},
                      {29120200, QStringLiteral("291202"), QString(), 0, 200, 0, 0, 20},
                      {29130100, QStringLiteral("291301"), QString(), 0, 500, 0, 0, 30}});
    // The length search starts from the row in the buffer as well as from PartKey. Both are set
    // back to the first row before each run, because the run before has moved them.
    const auto start = [] {
        T_STA_Rec.STA_NRN = 29120100.0;
        SetKey(Calc.PartKey, QStringLiteral("29120100"));
        ClearTxtFmt(CalcMessage);
    };

    Calc.SectionLength[1] = 150;
    start();
    FindStandardPartByX();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(KeyString(Calc.PartKey), QStringLiteral("29120200"));
    EXPECT_EQ(T_STA_Rec.STA_X, 200);

    Calc.SectionLength[1] = 200; // reached exactly
    start();
    FindStandardPartByX();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(KeyString(Calc.PartKey), QStringLiteral("29120200"));

    // Lengths 100 and 200 are too short for 250, and the 500 belongs to another size, so the
    // search fails.
    Calc.SectionLength[1] = 250;
    start();
    FindStandardPartByX();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2721);
    EXPECT_EQ(CalcMessage.Msg, QStringLiteral("Part is missing in the support assembly."));
    // The row buffer holds the next type's row, with the width of the last
    // row of the requested type.
    EXPECT_EQ(T_STA_Rec.STA_NRN, 29130100.0);
    // The row just read has 30 here; the 20 comes from 29120200, the last row that still matched.
    EXPECT_EQ(T_STA_Rec.STA_BREITE_M, 20);
}

TEST_F(CalcCatalogueTest, TheLengthSearchEndsAtTheTableEnd)
{
    addStandardParts({{29120100, QStringLiteral("291201"), QString(), 0, 100, 0, 0, 10},
                      {29120200, QStringLiteral("291202"), QString(), 0, 200, 0, 0, 20}});
    // Longer than both rows, with no further row to stop at: the table end must give the same
    // failure and keep the width 20 of the last row.
    Calc.SectionLength[1] = 900;
    T_STA_Rec.STA_NRN = 29120100.0;
    SetKey(Calc.PartKey, QStringLiteral("29120100"));
    FindStandardPartByX();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2721);
    EXPECT_EQ(T_STA_Rec.STA_BREITE_M, 20);
}
