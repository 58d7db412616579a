// The part-number lists of the catalogue window in the demo catalogue
// (tools/catalogue/demo_part_lists.py): each list row names a catalogue row
// by its key with that row's part numbers, every catalogue row is listed,
// each group start the window offers has parts after it, and every material
// a demo part names has its row in WST.

#include "support/FreshDatabases.h"

#include <QString>

#include <vector>

using zapra::data::DatabaseKind;

namespace {

class DemoPartLists : public zapra::test::FreshDatabases
{
protected:
    int count(const QString &sql) { return connection(DatabaseKind::System).scalar(sql).toInt(); }
};

struct PartList
{
    const char *list;
    const char *table;
    const char *key;
    const char *number;
    const char *numberK;
};

const std::vector<PartList> &partLists()
{
    static const std::vector<PartList> lists = {
        {"PGREST", "PGSTAT", "STA_NRN", "STA_L_NR", "STA_L_NR_K"},
        {"PGRESTI", "PGSTAT", "STA_NRN", "STA_L_NR_I", "STA_L_NR_K_I"},
        {"PGRESTY", "PGDYNA", "DYN_NRN", "DYN_L_NR", "DYN_L_NR_K"},
        {"PGRESTCLD", "PGCLDSTA", "CLD_NRN", "CLD_L_NR", "CLD_L_NR_K"},
    };
    return lists;
}

TEST_F(DemoPartLists, EachListRowIsACatalogueRowWithItsPartNumbersAndEveryRowIsListed)
{
    for (const PartList &l : partLists()) {
        SCOPED_TRACE(l.list);
        const QString list = QString::fromLatin1(l.list), table = QString::fromLatin1(l.table);
        const int rows = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        EXPECT_GT(rows, 100);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(list)), rows);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT STA_NRN) FROM %1").arg(list)), rows);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 r WHERE NOT EXISTS (SELECT 1 FROM %2 c WHERE c.%3 = "
                                       "r.STA_NRN AND c.%4 = r.STA_L_NR AND c.%5 = r.STA_L_NR_K)")
                          .arg(list, table, QString::fromLatin1(l.key), QString::fromLatin1(l.number),
                               QString::fromLatin1(l.numberK))),
                  0);
    }
}

TEST_F(DemoPartLists, EachGroupStartOfTheWindowHasPartsAfterIt)
{
    // The window lists the parts whose number is above the group start chosen.
    struct Kind
    {
        const char *list;
        std::vector<const char *> starts;
    };
    const std::vector<Kind> kinds = {
        {"PGREST",
         {"100000", "200000", "210000", "250000", "600000", "620000", "660000", "700000", "730000", "770000", "900000"}},
        {"PGRESTY", {"300000", "340000", "360000", "390000"}},
        {"PGRESTCLD", {"520000", "530000", "540000", "550000", "560000", "570000"}},
    };
    for (const Kind &k : kinds) {
        for (std::size_t i = 0; i < k.starts.size(); ++i) {
            const QString start = QString::fromLatin1(k.starts[i]);
            SCOPED_TRACE((QString::fromLatin1(k.list) + QLatin1Char(' ') + start).toStdString());
            if (i > 0) {
                EXPECT_LT(QString::fromLatin1(k.starts[i - 1]), start);
            }
            // Parts of the group itself: above its start, below the next.
            const QString next = i + 1 < k.starts.size() ? QString::fromLatin1(k.starts[i + 1]) : QStringLiteral("Z");
            EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE STA_L_NR > '%2' AND STA_L_NR < '%3'")
                                .arg(QString::fromLatin1(k.list), start, next)),
                      0);
        }
    }
}

TEST_F(DemoPartLists, EveryMaterialADemoPartNamesHasItsRow)
{
    const std::vector<std::pair<const char *, const char *>> columns = {
        {"PGSTAT", "STA_WST"},     {"PGSTAT", "STA_WST_UNC"},   {"PGSTAT", "STA_WST_CN"},
        {"PGDYNA", "DYN_WST"},     {"PGDYNA", "DYN_WST_UNC"},   {"PGDYNA", "DYN_WST_CN"},
        {"PGCLDSTA", "CLD_WST"},   {"PGCLDSTA", "CLD_WST_UNC"}, {"PGRSRSL", "RSL_WST"},
        {"PGRSRSL", "RSL_WST_UNC"}, {"PGRSRSL", "RSL_WST_CN"},
    };
    for (const auto &[table, column] : columns) {
        SCOPED_TRACE(std::string(table) + "." + column);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 p WHERE p.%2 IS NOT NULL AND NOT EXISTS "
                                       "(SELECT 1 FROM WST w WHERE w.W_NR = p.%2)")
                            .arg(QString::fromLatin1(table), QString::fromLatin1(column))),
                  0);
    }
}

} // namespace
