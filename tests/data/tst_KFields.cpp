// The support record against the columns of KONSTR10, the support key and
// the drawing-number texts.
#include "CatalogueFixture.h"

#include <QSqlQuery>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using zapra::data::DatabaseKind;

namespace {

const char *KindName(TKFieldKind kind)
{
    switch (kind) {
    case TKFieldKind::SmallInt: return "SmallInt";
    case TKFieldKind::Integer: return "Integer";
    case TKFieldKind::LargeInt: return "LargeInt";
    case TKFieldKind::Float: return "Float";
    case TKFieldKind::DateTime: return "DateTime";
    case TKFieldKind::Boolean: return "Boolean";
    case TKFieldKind::Text: return "Text";
    case TKFieldKind::FixedText: return "FixedText";
    case TKFieldKind::SlotKeys: return "SlotKeys";
    case TKFieldKind::SlotCounts: return "SlotCounts";
    }
    return "?";
}

using FieldForm = std::tuple<std::string, std::string, int>; // name, kind, width

// Columns the record does not hold, and where the others are kept.
const std::set<std::string> NotHeld = {"ID", "K_PRJINF_ID", "K_SAV_ORDER"};
const std::map<std::string, std::string> HeldElsewhere = {
    {"K_ABHG_KZ", "TUebergabe2"},  {"K_RSRL_KZ", "TUebergabe2"},  {"K_BTH_AUFGES", "TUebergabe2"},
    {"K_GES_HOEHE_I", "TUebergabe2"}, {"K_ROHR_KORR", "TUebergabe2"}, {"K_RES_INT1", "TUebergabe2"},
    {"K_RES_INT2", "TUebergabe2"}, {"K_RES_NUM1", "TUebergabe2"}, {"K_RES_NUM2", "TUebergabe2"},
    {"K_BE_BTL", "TUebergabe1"},   {"K_BE_EMASS", "TUebergabe1"}, {"K_BE_POS", "TUebergabe1"},
    {"K_RES_BOL1", "CnStandard"},  {"K_GEW_EIGEN", "OwnWeight"},
};

// Texts held as fixed-width character arrays, with their width.
std::map<std::string, int> FixedWidths()
{
    std::map<std::string, int> widths = {
        {"K_NR_ANL", 5},    {"K_KDN_ZNR", 25},  {"K_KDN_REVIS", 5},  {"K_VER", 20},      {"K_POS_NR", 32},
        {"K_KONST_KZ", 1},  {"K_LOOK_KZ", 1},   {"K_RDM_KZ", 1},     {"K_RSRL_AN_KZ", 1}, {"K_OEINH_1", 4},
        {"K_BESCHRI_1", 2}, {"K_BESCHRI_2", 2}, {"K_CALC_NR", 32},
    };
    for (int i = 1; i <= 4; ++i) {
        widths["K_ORT_" + std::to_string(i)] = 5;
        widths["K_OMASS_" + std::to_string(i)] = 14;
    }
    for (const char *s : {"X", "Y", "U", "V"})
        widths[std::string("K_OMASS_") + s] = 5;
    for (const char *s : {"N", "E", "S", "W"})
        widths[std::string("K_KOOR_MOV_") + s] = 5;
    for (const char *s : {"A", "B", "C", "D", "X", "Y", "U", "V"})
        widths[std::string("K_OMASS_") + s + "_I"] = 16;
    return widths;
}

// Numbers held in another type than their column's.
std::map<std::string, std::string> TypeChanges()
{
    std::map<std::string, std::string> changes = {
        {"K_HOEHE_GES", "Integer"},    {"K_KLM_HH", "Integer"},       {"K_GES_E_MASS", "Integer"},
        {"K_SHEAR_LUG_MATERIAL", "Integer"}, {"K_KOORAXES_DEF", "SmallInt"}, {"K_ST_ATTA_POS1", "SmallInt"},
        {"K_ST_ATTA_POS2", "SmallInt"}, {"K_STA_NRN", "Float"},       {"K_RSL_NRN", "Float"},
        {"K_BTL_8", "SlotKeys"},       {"K_ANZ", "SlotCounts"},
    };
    for (int i = 1; i <= 5; ++i)
        changes["K_RESTLAENGE_" + std::to_string(i)] = "Integer";
    return changes;
}

struct Column
{
    std::string name;
    int type;
    std::string domain;
};

std::vector<Column> SupportColumns(zapra::db::Connection &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, TRIM(rf.RDB$FIELD_SOURCE) "
                                         "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                         "WHERE rf.RDB$RELATION_NAME = 'KONSTR10' ORDER BY rf.RDB$FIELD_POSITION"));
    std::vector<Column> columns;
    while (q.next())
        columns.push_back({q.value(0).toString().toStdString(), q.value(1).toInt(), q.value(2).toString().toStdString()});
    return columns;
}

/// The form a column takes in memory unless the record says otherwise.
std::string KindOfColumn(const Column &c)
{
    if (c.domain == "BOOLEAN")
        return "Boolean";
    switch (c.type) {
    case 7: return "SmallInt";
    case 8: return "Integer";
    case 16: return "LargeInt";
    case 27: return "Float";
    case 12: return "DateTime";
    case 14:
    case 37: return "Text";
    }
    return "unknown type " + std::to_string(c.type);
}

class SupportRecord : public zapra::test::CatalogueFixture
{
};

TEST_F(SupportRecord, HoldsEveryColumnOfKONSTR10InItsFormAndOrder)
{
    const std::vector<Column> columns = SupportColumns(project());
    ASSERT_EQ(columns.size(), 335u);
    const auto fixed = FixedWidths();
    const auto changed = TypeChanges();

    std::vector<FieldForm> expected;
    std::set<std::string> seen;
    for (const Column &c : columns) {
        seen.insert(c.name);
        if (NotHeld.count(c.name) || HeldElsewhere.count(c.name))
            continue;
        if (fixed.count(c.name)) {
            EXPECT_EQ(KindOfColumn(c), "Text") << c.name << " is held as fixed-width text";
            expected.emplace_back(c.name, "FixedText", fixed.at(c.name));
        } else if (changed.count(c.name)) {
            const std::string kind = changed.at(c.name);
            expected.emplace_back(c.name, kind, kind == "SlotKeys" || kind == "SlotCounts" ? 30 : 0);
        } else {
            expected.emplace_back(c.name, KindOfColumn(c), 0);
        }
    }
    // The lists above name only columns that exist.
    for (const auto &[name, width] : fixed)
        EXPECT_TRUE(seen.count(name)) << name;
    for (const auto &[name, kind] : changed)
        EXPECT_TRUE(seen.count(name)) << name;
    for (const auto &[name, where] : HeldElsewhere)
        EXPECT_TRUE(seen.count(name)) << name;
    for (const std::string &name : NotHeld)
        EXPECT_TRUE(seen.count(name)) << name;

    std::vector<FieldForm> actual;
    for (const TKFieldInfo &field : KFieldList())
        actual.emplace_back(field.Name, KindName(field.Kind), field.Width);
    EXPECT_EQ(actual.size(), 335u - NotHeld.size() - HeldElsewhere.size());
    ASSERT_EQ(actual.size(), expected.size());
    // Field by field, so that a failure names the field.
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "field " << i + 1;
}

TEST_F(SupportRecord, FieldListReachesTheFieldsOfARecord)
{
    TKFields record;
    const TKFieldInfo *posNr = FindKField(u"k_pos_nr");
    ASSERT_NE(posNr, nullptr);
    MoveStr2Chars(posNr->FixedChars(record), QStringLiteral("H-4711"));
    EXPECT_EQ(zapra::test::Text(record.K_POS_NR), QStringLiteral("H-4711").leftJustified(32));

    const TKFieldInfo *last = FindKField(u"K_LAST");
    ASSERT_NE(last, nullptr);
    *static_cast<double *>(last->Address(record)) = 12.5;
    EXPECT_EQ(record.K_LAST, 12.5);

    EXPECT_EQ(FindKField(u"K_SAV_ORDER"), nullptr);
    EXPECT_THROW(last->FixedChars(record), std::logic_error);
}

TEST_F(SupportRecord, SlotsAreNumberedOneToThirty)
{
    TKFields record;
    record.K_BTL_8[1] = 21010118;
    record.K_ANZ[30] = 2;
    EXPECT_EQ(record.K_BTL_8.Values.front(), 21010118);
    EXPECT_EQ(record.K_ANZ.Values.back(), 2);
    EXPECT_THROW(record.K_BTL_8[0], std::out_of_range);
    EXPECT_THROW(record.K_ANZ[31], std::out_of_range);
}

TEST(SupportKey, KeyAndDrawingNumberOfUserAndRunningNumber)
{
    struct Case
    {
        std::int32_t user;
        std::int32_t running;
        std::int64_t key;
        const char *drawingNumber;
    };
    const Case cases[] = {
        {7, 100, 7000100, "100-3-7"},
        {12, 4711, 12004711, "4711-3-12"},
        {1, 99999, 1099999, "99999-3-1"},
        {0, 1, 1, "1-3-0"},
        {std::numeric_limits<std::int32_t>::max(), 999999, 2147483647999999LL, "999999-3-2147483647"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.drawingNumber);
        EXPECT_EQ(ComposeSupportKey(c.user, c.running), c.key);
        std::int32_t user = -1;
        std::int32_t running = -1;
        SplitSupportKey(c.key, user, running);
        EXPECT_EQ(user, c.user);
        EXPECT_EQ(running, c.running);
        EXPECT_EQ(FormatDrawingNumber(c.user, c.running), QLatin1String(c.drawingNumber));
        EXPECT_EQ(DrawingNumberFromKey(c.key), QLatin1String(c.drawingNumber));
        EXPECT_EQ(DrawingNumberFromKeyText(QString::number(c.key)), QLatin1String(c.drawingNumber));
        EXPECT_EQ(DrawingNumberFromParts(QString::number(c.user), QString::number(c.running)),
                  QLatin1String(c.drawingNumber));
    }

    KFields.K_NR = 12;
    KFields.K_LFD_NR = 4711;
    EXPECT_EQ(ComposeSupportKeyText(), QStringLiteral("12004711"));
    KFields = TKFields();
}

TEST(SupportKey, TextsThatAreNoNumbersAndPartsBeyond32BitsAreRefused)
{
    for (const char *text : {"", "abc", "12x", "1.5"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(DrawingNumberFromKeyText(QLatin1String(text)), std::invalid_argument);
        EXPECT_THROW(DrawingNumberFromParts(QLatin1String(text), QStringLiteral("1")), std::invalid_argument);
        EXPECT_THROW(DrawingNumberFromParts(QStringLiteral("1"), QLatin1String(text)), std::invalid_argument);
    }
    EXPECT_THROW(DrawingNumberFromParts(QStringLiteral("3000000000"), QStringLiteral("1")), std::invalid_argument);

    std::int32_t user = 0;
    std::int32_t running = 0;
    EXPECT_THROW(SplitSupportKey(std::numeric_limits<std::int64_t>::max(), user, running), std::out_of_range);
    EXPECT_THROW(DrawingNumberFromKey(2147483648LL * 1000000), std::out_of_range);
    EXPECT_EQ(DrawingNumberFromKey(2147483647LL * 1000000 + 5), QStringLiteral("5-3-2147483647"));
}

TEST_F(SupportRecord, TheNextDrawingNumberWarnsAbove99000AndEndsBefore100000)
{
    struct Case
    {
        int counter;     ///< the user's running number before the next drawing
        bool taken;      ///< the counter moved on
        TMsgDlgType box; ///< the box shown, mtCustom for none
        const char *next;
    };
    const Case cases[] = {
        {98998, true, mtCustom, "98999-3-1"},
        {98999, true, mtWarning, "99000-3-1"},
        {99998, false, mtError, "99998-3-1"},
    };
    zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.counter);
        connection(DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = ?"), {c.counter});
        user.refresh();
        messages.Clear();

        KFields.K_NR = user.field(QStringLiteral("F_NR")).asInteger();
        KFields.K_LFD_NR = user.field(QStringLiteral("F_LFD_NR")).asInteger();
        EXPECT_EQ(ComposeSupportKeyText(), QString::number(1000000 + c.counter));
        EXPECT_EQ(DM_ZAPRA_GLOBDAT->GetNextLfdNr(), c.taken);

        KFields.K_LFD_NR = user.field(QStringLiteral("F_LFD_NR")).asInteger();
        EXPECT_EQ(FormatDrawingNumber(KFields.K_NR, KFields.K_LFD_NR), QLatin1String(c.next));
        if (c.box == mtCustom) {
            EXPECT_TRUE(messages.Requests().empty());
        } else {
            ASSERT_EQ(messages.Requests().size(), 1u);
            EXPECT_EQ(messages.Requests().front().type, c.box);
        }
    }
}

} // namespace
