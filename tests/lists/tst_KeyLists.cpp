// Key lists of the batch tools and the drawing filter's statement, without
// a database.
#include "lists/uDrawingSelection.h"
#include "lists/uKeyLists.h"

#include <gtest/gtest.h>

using namespace zapra::lists;

// A key cell may carry blanks around its digits, and the keys come back in the order of the cells.
// The largest accepted key is INT64_MAX, and an empty list gives an empty result, not an error.
TEST(KeyLists, ReadsPlainDecimalKeysInListOrder)
{
    EXPECT_EQ(ParseSupportKeys({"100000003", " 12000007 ", "1"}), (std::vector<qint64>{100000003, 12000007, 1}));
    EXPECT_EQ(ParseSupportKeys({"9223372036854775807"}), std::vector<qint64>{INT64_MAX});
    EXPECT_TRUE(ParseSupportKeys({}).empty());
}

TEST(KeyLists, RefusesEveryCellThatIsNotAKeyNamingIt)
{
    // Each bad cell stands between two valid keys, so one bad cell must refuse the whole list. It
    // is at index 1 and the second argument is 1, which makes the reported row 2. The last two
    // cases are INT64_MAX plus one and digits outside ASCII.
    struct Case
    {
        const char *cell;
    } cases[] = {{"1) OR (1=1"}, {"12,13"}, {""}, {"  "}, {"-5"}, {"+5"}, {"0"}, {"0x10"}, {"1e3"}, {"12 13"},
                 {"9223372036854775808"}, {"١٢"}};
    for (const Case &c : cases) {
        const QString cell = QString::fromUtf8(c.cell);
        try {
            ParseSupportKeys({"100000001", cell, "100000002"}, 1);
            // Reached only when nothing was thrown, so a cell accepted by mistake fails here and
            // the loop goes on to the next one.
            ADD_FAILURE() << "accepted: " << c.cell;
        } catch (const EKeyListError &e) {
            EXPECT_EQ(e.cell(), cell);
            EXPECT_EQ(e.row(), 2);
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"%1\" in row 2").arg(cell))) << e.message().toStdString();
        }
    }
}

TEST(KeyLists, GroupsStayBelowFirebirdsLimitForInLists)
{
    EXPECT_LT(KeyGroupSize, 1500);
}

TEST(DrawingSelectionStatement, NoBoxTicked)
{
    // With no criteria set the date condition is still there: it runs from a fixed first day to
    // the date passed in.
    const TDrawingSelection s = BuildDrawingSelection({}, QDate(2026, 12, 15));
    EXPECT_EQ(s.sql, DrawingSelectionBaseSql() + QStringLiteral("\nAND (K_DAT_BEARB BETWEEN :K_DAT_BEARB_FROM AND :K_DAT_BEARB_END)"));
    EXPECT_EQ(s.parameters.size(), 2);
    EXPECT_EQ(s.parameters.value("K_DAT_BEARB_FROM").toDate(), QDate(1998, 10, 7));
    EXPECT_EQ(s.parameters.value("K_DAT_BEARB_END").toDate(), QDate(2026, 12, 15));
}

TEST(DrawingSelectionStatement, EveryBoxInTheFiltersOrderWithItsValuesBesideTheText)
{
    TDrawingSelectionCriteria c;
    c.date = true;
    c.dateFrom = QDate(2020, 1, 1);
    c.dateTo = QDate(2021, 1, 1);
    c.number = c.program = c.plant = c.mark = c.markMask = c.customerMask = c.customer = c.manager = c.comments = true;
    c.numberFrom = 150;
    c.numberTo = 300;
    // The quote and the comment dashes would change the statement if they were pasted into it;
    // they must arrive unchanged as a parameter value.
    c.markMaskText = QStringLiteral("O'B%' OR 1=1 --");
    c.managerMask = QStringLiteral("M%");
    const TDrawingSelection s = BuildDrawingSelection(c, QDate(2026, 12, 15));
    const QStringList lines = s.sql.split(u'\n');
    // The base statement is lines[0] and the ten conditions follow, hence the i + 1 below. The
    // ASSERT protects that indexing.
    ASSERT_EQ(lines.size(), 11);
    const char *const starts[] = {"AND (K_DAT_BEARB", " AND (K_LFD_NR",  " AND (K_NR BETWEEN", " AND (K_NR_ANL",
                                  " AND (K_POS_NR BETWEEN", " AND (K_POS_NR like", " AND (K_KDN_ZNR like",
                                  " AND (K_KDN_ZNR BETWEEN", " AND (K_BEARB LIKE", " AND ((TRIM(K_INFO1)"};
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(QString::fromLatin1(starts[i]))) << lines[i + 1].toStdString();
    EXPECT_FALSE(s.sql.contains(QStringLiteral("O'B"))) << "typed text never becomes SQL";
    EXPECT_EQ(s.parameters.value("K_POS_NR_MASK").toString(), c.markMaskText);
    EXPECT_EQ(s.parameters.value("K_LFD_NR_VON").toInt(), 150);
    EXPECT_EQ(s.parameters.value("K_LFD_NR_BIS").toInt(), 300);
    EXPECT_EQ(s.parameters.value("K_DAT_BEARB_FROM").toDate(), QDate(2020, 1, 1));
    // The terms follow the conditions in order: a range binds two values, a mask one. The comments
    // condition binds none, so ten conditions give 15 parameters.
    EXPECT_EQ(s.parameters.size(), 2 + 2 + 2 + 2 + 2 + 1 + 1 + 2 + 1);
}
