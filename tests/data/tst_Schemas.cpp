// The three database schemas as the shipped creation scripts build them:
// tables, columns, generators, exceptions, triggers, keys and indices, read
// from the system tables through the program's own connection and, apart
// from it, through isql.
#include "data/uFirstRunSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "support/FreshDatabases.h"
#include "support/TestEnvironment.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

using zapra::data::DatabaseKind;
using zapra::db::Connection;
using ::testing::ElementsAreArray;
using ::testing::IsSupersetOf;
using ::testing::UnorderedElementsAreArray;

namespace {

using Names = std::vector<std::string>;

// Expected and found names are compared as std::string, which gtest and gmock print readably when
// a check fails. text() and qtext() convert between the two string types as UTF-8.
std::string text(const QString &value)
{
    return value.toStdString();
}

QString qtext(const std::string &value)
{
    return QString::fromStdString(value);
}

// Serves the failure messages only. The return after the switch covers a value that matches none
// of the enumerators.
const char *kindName(DatabaseKind kind)
{
    switch (kind) {
    case DatabaseKind::System: return "catalogue";
    case DatabaseKind::Project: return "project";
    case DatabaseKind::Global: return "global";
    }
    return "?";
}

/// First column of every row, trimmed.
Names firstColumn(Connection &connection, const QString &sql, const QVariantList &params = {})
{
    // Names in the system tables may come padded with blanks, so each value is trimmed before it
    // is compared. A query without rows gives an empty list, which the callers see as a failed
    // comparison and not as an error.
    QSqlQuery query = connection.exec(sql, params);
    Names names;
    while (query.next())
        names.push_back(text(query.value(0).toString().trimmed()));
    return names;
}

// RDB$RELATIONS.RDB$RELATION_TYPE
constexpr int Persistent = 0;
constexpr int RowsUntilDisconnect = 4; // global temporary, ON COMMIT PRESERVE ROWS
constexpr int RowsUntilCommit = 5;     // global temporary, ON COMMIT DELETE ROWS

// RDB$TRIGGERS.RDB$TRIGGER_TYPE
constexpr int BeforeInsert = 1;
constexpr int BeforeUpdate = 3;
constexpr int BeforeDelete = 5;

/// A column as the system tables describe it, its type spelt as in DDL.
struct ColumnInfo
{
    // The type is kept twice: as DDL text for comparison with the expected columns, and as the raw
    // numbers fieldType, subType and scale, from which readsAs() decides whether a reader can take
    // the column.
    std::string name;
    std::string type;
    bool nullable = true;
    std::string domain; ///< empty for a column with a type of its own
    int fieldType = 0;
    int subType = 0;
    int scale = 0;
};

// Turns the numbers of RDB$FIELDS into the spelling used in the expected columns. Type 37 with a
// character length of 241 gives VARCHAR(241), and type 261 with subtype 0 and segment length 4096
// gives BLOB SUB_TYPE 0 SEGMENT SIZE 4096.
std::string typeName(int fieldType, int subType, int scale, int charLength, int precision, int segmentLength)
{
    // Scaled decimals are stored as integers with a negative scale, so this test must come before
    // the switch, which would name them plain integers. Type 16 with subtype 2, precision 15 and
    // scale -2 becomes DECIMAL(15,2); with subtype 1 it becomes NUMERIC(15,2).
    if (scale < 0 && (fieldType == 7 || fieldType == 8 || fieldType == 16))
        return (subType == 2 ? "DECIMAL(" : "NUMERIC(") + std::to_string(precision) + ","
               + std::to_string(-scale) + ")";
    switch (fieldType) {
    case 7: return "SMALLINT";
    case 8: return "INTEGER";
    case 10: return "FLOAT";
    case 12: return "DATE";
    case 13: return "TIME";
    case 14: return "CHAR(" + std::to_string(charLength) + ")";
    case 16: return "BIGINT";
    case 23: return "BOOLEAN";
    case 27: return "DOUBLE PRECISION";
    case 35: return "TIMESTAMP";
    case 37: return "VARCHAR(" + std::to_string(charLength) + ")";
    case 261:
        return "BLOB SUB_TYPE " + std::to_string(subType) + " SEGMENT SIZE " + std::to_string(segmentLength);
    }
    // A type without a spelling here keeps its number in the text, so a comparison fails with a
    // message that shows which type was found.
    return "TYPE " + std::to_string(fieldType);
}

// Six values in exactly the order in which typeFromRow() reads them. The statement that takes them
// in through %1 must use the alias f for RDB$FIELDS. COALESCE turns the attributes that a type
// does not have from null into 0.
const QString FieldColumns = QStringLiteral(
    "f.RDB$FIELD_TYPE, COALESCE(f.RDB$FIELD_SUB_TYPE, 0), COALESCE(f.RDB$FIELD_SCALE, 0), "
    "COALESCE(f.RDB$CHARACTER_LENGTH, 0), COALESCE(f.RDB$FIELD_PRECISION, 0), COALESCE(f.RDB$SEGMENT_LENGTH, 0)");

// `first` is the position of RDB$FIELD_TYPE in the row. columnsOf() passes 1 because the column
// name comes before it, so values 1 to 6 are read; the domain check passes 0 and reads values 0 to
// 5.
std::string typeFromRow(const QSqlQuery &query, int first)
{
    return typeName(query.value(first).toInt(), query.value(first + 1).toInt(), query.value(first + 2).toInt(),
                    query.value(first + 3).toInt(), query.value(first + 4).toInt(), query.value(first + 5).toInt());
}

/// The columns of a table in their order.
std::vector<ColumnInfo> columnsOf(Connection &connection, const char *table)
{
    // The row holds the column name at 0, the six type values at 1 to 6, the null flag at 7 and
    // the domain at 8. The null flag of the column is asked first and that of its domain second,
    // so K_VER counts as mandatory through CHAR_20. An unknown table gives an empty list.
    QSqlQuery query = connection.exec(
        QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME), %1, COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0), "
                       "TRIM(rf.RDB$FIELD_SOURCE) FROM RDB$RELATION_FIELDS rf "
                       "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                       "WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION")
            .arg(FieldColumns),
        {QString::fromLatin1(table)});
    std::vector<ColumnInfo> columns;
    while (query.next()) {
        ColumnInfo column;
        column.name = text(query.value(0).toString());
        column.type = typeFromRow(query, 1);
        // Positions 1 to 3 are the first three values of FieldColumns; a change in their order
        // there has to be followed here as well as in typeFromRow().
        column.fieldType = query.value(1).toInt();
        column.subType = query.value(2).toInt();
        column.scale = query.value(3).toInt();
        column.nullable = query.value(7).toInt() == 0;
        const QString source = query.value(8).toString();
        // A column declared with a plain type gets a domain that the engine names itself, with the
        // prefix RDB$ and a number. Those names depend on the order of creation and are dropped; a
        // declared domain such as BOOLEAN is kept.
        column.domain = source.startsWith(QStringLiteral("RDB$")) ? std::string() : text(source);
        columns.push_back(column);
    }
    return columns;
}

// Keeps the order of the table, so that the result can be compared by position with
// ElementsAreArray.
Names namesOf(const std::vector<ColumnInfo> &columns)
{
    Names names;
    for (const ColumnInfo &column : columns)
        names.push_back(column.name);
    return names;
}

// For lookups by name; the column order is lost, so checks of the order use namesOf() on the
// vector instead. emplace would keep the first of two equal names, but column names are unique
// within a table.
std::map<std::string, ColumnInfo> byName(const std::vector<ColumnInfo> &columns)
{
    std::map<std::string, ColumnInfo> map;
    for (const ColumnInfo &column : columns)
        map.emplace(column.name, column);
    return map;
}

// Sorted by position because the order of the columns is part of what an index is: PRJINF_ID
// before KBEZ is not the same index as KBEZ before PRJINF_ID. An unknown index gives an empty
// list.
Names indexColumns(Connection &connection, const QString &index)
{
    return firstColumn(connection,
                       QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = ? "
                                      "ORDER BY RDB$FIELD_POSITION"),
                       {index});
}

/// A constraint of a table: its type, the index behind it and that index's
/// columns; empty type when there is none of that name.
struct ConstraintInfo
{
    std::string type;
    std::string table;
    std::string index;
    Names columns;
};

// Looks up the constraint by name and then, with a second statement, the columns of the index that
// enforces it. The table is returned and not asked for, so a constraint of the right name on the
// wrong table shows up in the comparison.
ConstraintInfo constraintInfo(Connection &connection, const QString &name)
{
    QSqlQuery query = connection.exec(
        QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_TYPE), TRIM(RDB$RELATION_NAME), TRIM(RDB$INDEX_NAME) "
                       "FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = ?"),
        {name});
    ConstraintInfo info;
    // All members are still empty here, so the caller's check of the type fails with a readable
    // difference.
    if (!query.next())
        return info;
    info.type = text(query.value(0).toString());
    info.table = text(query.value(1).toString());
    info.index = text(query.value(2).toString());
    info.columns = indexColumns(connection, qtext(info.index));
    return info;
}

// --- Project database -------------------------------------------------------

struct TableCase
{
    // relationType takes one of the three constants Persistent, RowsUntilDisconnect or
    // RowsUntilCommit and is compared with RDB$RELATION_TYPE. columnCount counts every column of
    // the table, also those that ProjectColumns does not list.
    const char *name;
    int relationType;
    int columnCount;
};

// The complete list of the project's tables: the test compares it as a whole, so a new table in
// the creation script needs a line here. Each _TMP table has the same width as the table it
// copies.
const TableCase ProjectTables[] = {
    {"KONSTR10", Persistent, 335},
    {"KONSTR10_TMP", RowsUntilCommit, 335},
    {"KONBTL10", Persistent, 16},
    {"KONBTL10_TMP", RowsUntilCommit, 16},
    {"KONETR10", Persistent, 9},
    {"KONETR10_TMP", RowsUntilCommit, 9},
    {"PRJINF10", Persistent, 84},
    {"TYPE_IN_HD", Persistent, 4},
    {"SAV_ORDER", Persistent, 6},
    {"MIV8", Persistent, 16},
    {"INFOTAB", Persistent, 5},
    {"MIV2", RowsUntilDisconnect, 89},
    {"MIV4", RowsUntilDisconnect, 11},
    {"MIV4A", RowsUntilDisconnect, 10},
    {"MIV12", RowsUntilDisconnect, 14},
    {"MIV14", RowsUntilDisconnect, 34},
    {"MIV20_ERR", RowsUntilDisconnect, 7},
    {"MIV31", RowsUntilDisconnect, 77},
    {"MIV51", RowsUntilDisconnect, 22},
};

// One generator for each table except the three _TMP copies: 19 tables less 3 gives these 16. The
// names end in the key column, which is ID everywhere but in MIV8, where it is ZAEHLER.
const Names ProjectGenerators = {
    "GEN_INFOTAB_ID", "GEN_KONBTL10_ID", "GEN_KONETR10_ID", "GEN_KONSTR10_ID", "GEN_MIV12_ID",  "GEN_MIV14_ID",
    "GEN_MIV20_ERR_ID", "GEN_MIV2_ID",  "GEN_MIV31_ID",    "GEN_MIV4A_ID",    "GEN_MIV4_ID",   "GEN_MIV51_ID",
    "GEN_MIV8_ZAEHLER", "GEN_PRJINF10_ID", "GEN_SAV_ORDER_ID", "GEN_TYPE_IN_HD_ID",
};

struct ExceptionCase
{
    const char *name;
    const char *message;
};

// The project and global databases both carry these. The texts are compared in full, and the rule
// tests look for the same texts in the errors that a refused update or delete raises.
const ExceptionCase InfotabExceptions[] = {
    {"PREVENTINFOTABDELETEOPERATION", "Removing of infotab records is not allowed"},
    {"PREVENTINFOTABUPDATEOPERATION", "Updating of infotab records is not allowed"},
};

struct TriggerCase
{
    const char *name;
    const char *table;
    int type;
};

// Kept apart from the key triggers because the global database has the same four, so the log test
// can run this list against both databases.
const TriggerCase InfotabTriggers[] = {
    {"INFOTAB_BI", "INFOTAB", BeforeInsert},
    {"INFOTAB_BI0", "INFOTAB", BeforeInsert},
    {"INFOTAB_BU0", "INFOTAB", BeforeUpdate},
    {"INFOTAB_BD0", "INFOTAB", BeforeDelete},
};

// One trigger for each generator except GEN_INFOTAB_ID, 15 in all. MIV2 is the one table whose
// trigger does not follow the pattern TRIG_<table>_BI.
const TriggerCase KeyTriggers[] = {
    {"TRIG_KONSTR10_BI", "KONSTR10", BeforeInsert},    {"TRIG_KONBTL10_BI", "KONBTL10", BeforeInsert},
    {"TRIG_KONETR10_BI", "KONETR10", BeforeInsert},    {"TRIG_PRJINF10_BI", "PRJINF10", BeforeInsert},
    {"TRIG_SAV_ORDER_BI", "SAV_ORDER", BeforeInsert},  {"TRIG_TYPE_IN_HD_BI", "TYPE_IN_HD", BeforeInsert},
    {"TRIG_MIV4_BI", "MIV4", BeforeInsert},            {"TRIG_MIV4A_BI", "MIV4A", BeforeInsert},
    {"TRIG_MIV12_BI", "MIV12", BeforeInsert},          {"TRIG_MIV14_BI", "MIV14", BeforeInsert},
    {"TRIG_MIV20_ERR_BI", "MIV20_ERR", BeforeInsert},  {"TRIG_MIV31_BI", "MIV31", BeforeInsert},
    {"TRIG_MIV51_BI", "MIV51", BeforeInsert},          {"MIV2_BEFORE_INSERT", "MIV2", BeforeInsert},
    {"TRIG_MIV8_BI", "MIV8", BeforeInsert},
};

/// Primary key PK_<table>; `index` is null where the key has no index name
/// of its own.
struct PrimaryKeyCase
{
    const char *table;
    const char *column;
    const char *index;
};

// Covers the same 16 tables as the generators. With an index name, the index behind the key must
// bear exactly that name; with nullptr, the test only demands that it does not start with UIDX_.
const PrimaryKeyCase ProjectPrimaryKeys[] = {
    {"KONSTR10", "ID", "UIDX_KONSTR10_ID"},   {"KONBTL10", "ID", "UIDX_KONBTL10_ID"},
    {"KONETR10", "ID", "UIDX_KONETR10_ID"},   {"PRJINF10", "ID", "UIDX_PRJINF10_ID"},
    {"SAV_ORDER", "ID", "UIDX_SAV_ORDER_ID"}, {"MIV4", "ID", "UIDX_MIV4_ID"},
    {"MIV4A", "ID", "UIDX_MIV4A_ID"},         {"MIV12", "ID", "UIDX_MIV12_ID"},
    {"MIV14", "ID", "UIDX_MIV14_ID"},         {"MIV20_ERR", "ID", "UIDX_MIV20_ERR_ID"},
    {"MIV31", "ID", "UIDX_MIV31_ID"},         {"MIV51", "ID", "UIDX_MIV51_ID"},
    {"MIV8", "ZAEHLER", "UIDX_MIV8_ZAEHLER"}, {"INFOTAB", "ID", nullptr},
    {"MIV2", "ID", nullptr},                  {"TYPE_IN_HD", "ID", nullptr},
};

struct UniqueCase
{
    const char *name;
    const char *table;
    Names columns;
    const char *index; ///< null when the index name is free
};

// The first entry has an index named differently from its constraint, so both names are checked.
// KONBTL10 and KONETR10 refer to this key and not to the primary key of KONSTR10.
const UniqueCase ProjectUniqueConstraints[] = {
    {"UK_KONSTR10_K_F_NR_AUS", "KONSTR10", {"K_F_NR_AUS"}, "IDX_KONSTR10_K_F_NR_AUS"},
    {"UK_TYPE_IN_HD_PRJINF_ID_KBEZ", "TYPE_IN_HD", {"PRJINF_ID", "KBEZ"}, nullptr},
};

/// A foreign key, found by its table and the table it refers to; `name` is
/// null for a key the script leaves to the engine to name.
struct ForeignKeyCase
{
    const char *name;
    const char *table;
    const char *column;
    const char *referencedTable;
    const char *referencedColumn;
    const char *rule; ///< update and delete rule
};

// The test finds a key by its pair of tables, so a second foreign key between the same two tables
// could not be told apart by this list. One rule stands for both update and delete, which holds
// for all five keys.
const ForeignKeyCase ProjectForeignKeys[] = {
    {"FK_KONBTL10_KONSTR10", "KONBTL10", "KB_F_NR_AUS", "KONSTR10", "K_F_NR_AUS", "CASCADE"},
    {"FK_KONETR10_KONSTR10", "KONETR10", "KE_F_NR_AUS", "KONSTR10", "K_F_NR_AUS", "CASCADE"},
    {"FK_KONSTR10_PRJINF10", "KONSTR10", "K_PRJINF_ID", "PRJINF10", "ID", "RESTRICT"},
    {"MIV8_FK_PRJINF_ID", "MIV8", "PRJINF_ID", "PRJINF10", "ID", "CASCADE"},
    {nullptr, "TYPE_IN_HD", "PRJINF_ID", "PRJINF10", "ID", "CASCADE"},
};

struct IndexCase
{
    const char *name;
    const char *table;
    Names columns;
    bool unique;
    bool descending;
};

// The first four entries are pairs over the same columns, one ascending and one descending, as an
// index is read in one direction only. ZAEHLER as the last column makes each entry unique on its
// own, so rows with equal STA_N6 or UPOS are still accepted.
const IndexCase ProjectIndices[] = {
    {"UIDX_INFOTAB_VERSION", "INFOTAB", {"VERSION"}, true, false},
    {"UIDX_MIV8_N6AUF", "MIV8", {"STA_N6", "ZAEHLER"}, true, false},
    {"UIDX_MIV8_N6AB", "MIV8", {"STA_N6", "ZAEHLER"}, true, true},
    {"UIDX_MIV8_UPAUF", "MIV8", {"UPOS", "ZAEHLER"}, true, false},
    {"UIDX_MIV8_UPAB", "MIV8", {"UPOS", "ZAEHLER"}, true, true},
    {"UIDX_MIV8_ZAEHLERIDX", "MIV8", {"ZAEHLER"}, true, true},
};

/// `domain` empty: the column has a type of its own.
struct ColumnCase
{
    const char *table;
    const char *column;
    const char *type;
    bool nullable;
    const char *domain;
};

// A selection and not the full width of the tables; the column counts in ProjectTables notice
// columns added or lost elsewhere. BOOLEAN in the last field is the name of a domain over
// SMALLINT, not the engine's own type, which is why the type beside it reads SMALLINT.
const ColumnCase ProjectColumns[] = {
    {"KONSTR10", "ID", "BIGINT", false, ""},
    {"KONSTR10", "K_PRJINF_ID", "BIGINT", false, ""},
    {"KONSTR10", "K_F_NR_AUS", "BIGINT", false, ""},
    {"KONSTR10", "K_DAT_BEARB", "DATE", false, ""},
    {"KONSTR10", "K_VER", "CHAR(20)", false, "CHAR_20"},
    {"KONSTR10", "K_A_NR", "SMALLINT", false, ""},
    {"KONSTR10", "K_KOORD_KZ", "SMALLINT", false, "BOOLEAN"},
    {"KONSTR10", "K_DREH_X", "DOUBLE PRECISION", false, ""},
    {"KONSTR10", "K_DREH_Z", "DOUBLE PRECISION", false, ""},
    {"KONSTR10", "K_BTL_8", "VARCHAR(241)", false, ""},
    {"KONSTR10", "K_BE_EMASS", "VARCHAR(121)", false, ""},
    {"KONSTR10", "K_T49G_KZ", "VARCHAR(1)", true, ""},
    {"KONSTR10", "K_CONSTANT_DESIGN_KZ", "SMALLINT", true, "BOOLEAN"},
    {"KONSTR10", "K_LAST_KALT_RES", "DOUBLE PRECISION", true, ""},
    {"KONSTR10", "K_SAV_ORDER", "INTEGER", false, ""},
    {"KONBTL10", "KB_F_NR_AUS", "BIGINT", false, ""},
    {"KONBTL10", "KB_HD_KZ", "SMALLINT", false, "BOOLEAN"},
    {"KONETR10", "KE_BEZ", "VARCHAR(31)", false, ""},
    {"PRJINF10", "PRJ_DESCRIPTION", "VARCHAR(400)", false, ""},
    {"PRJINF10", "F_PRINT_LANG", "VARCHAR(10)", false, ""},
    {"PRJINF10", "BITMAP_BLOB", "BLOB SUB_TYPE 0 SEGMENT SIZE 4096", true, ""},
    {"TYPE_IN_HD", "HD_KZ", "SMALLINT", false, "BOOLEAN"},
    {"MIV8", "ZAEHLER", "BIGINT", false, ""},
    {"MIV2", "F_49TEMP_GRAD", "INTEGER", true, ""},
    {"MIV2", "BITMAP", "VARCHAR(300)", false, ""},
    {"MIV4A", "Q_DAT_BEARB", "TIMESTAMP", false, ""},
    {"MIV12", "K_KDN_REVIS", "VARCHAR(5)", true, ""},
    {"MIV51", "QUERYSTR_PART1", "VARCHAR(255)", false, ""},
};

// Unlike ProjectColumns, this is the complete table in its order: the log test derives the
// expected column sequence from it, so lines must not be sorted or left out.
const ColumnCase InfotabColumns[] = {
    {"INFOTAB", "ID", "INTEGER", false, ""},
    {"INFOTAB", "VERSION", "VARCHAR(50)", false, ""},
    {"INFOTAB", "DATE_INSERTED", "TIMESTAMP", false, ""},
    {"INFOTAB", "DATE_CHANGED", "TIMESTAMP", false, ""},
    {"INFOTAB", "EXECUTED_SQL", "BLOB SUB_TYPE 1 SEGMENT SIZE 4096", false, ""},
};

/// The print table MIV2 in its column order; the users' table FIRDAT of the
/// global database repeats it without ID.
const Names Miv2Columns = {
    "ID", "F_NR", "F_NAME", "F_NAME_ZU", "F_VERSION", "F_PREISE",
    "F_DRCK_KZ", "F_DRCK_GEW_KZ", "F_DRCK_EH_KZ", "F_LFD_NR", "F_WEG_KZ", "F_KDN_ZNR",
    "F_BEARB", "F_KD_KOM_NR_1", "F_KD_KOM_NR_2", "F_KD_KOM_NR_3", "F_BEST", "F_ANL",
    "F_SYS", "F_BEST_KOM_NR", "F_BEST_NR", "F_FREI_UEBER", "F_FREI_TEXT", "F_SCHRIFT_1",
    "F_SCHRIFT_2", "F_FDIFF", "F_BEWEGBER", "F_LR_FH", "F_LR_KH", "F_WR_FH",
    "F_WR_FH_MM", "F_WR_KH", "F_WR_KH_MM", "F_WR_SB", "F_WR_GS", "F_WINKEL_KZ",
    "F_WINKEL", "F_KALWAR_KZ", "F_EINH_KZ", "F_NAHT_KZ", "F_PLAN_KZ", "F_VORSP_KZ",
    "F_KOOR_KZ", "F_NORDP_KZ", "F_ANSTR_KZ", "F_KN_KG", "F_BEANSPR_KZ", "F_HYDTEST_KZ",
    "F_DYNLOAD_KZ", "F_KRZ_BEZ_H", "F_KRZ_BEZ_L", "F_KRZ_BEZ_V", "F_PRS_EINHEIT", "F_TGKURS",
    "F_VORKOS_KZ", "F_BLOCKKOS_KZ", "F_BLOCK_VOR", "F_RSRL_OHNE", "F_RSRL_OHNE_NR", "F_RSRL_AN",
    "F_STRLOAD_KZ", "F_KERNTECH", "F_OB_ANSCH", "F_TYP_42_KZ", "F_FDIFF_EFF", "F_EINBAU_KZ",
    "F_SB_OHNE_V", "F_ZUGST_ST", "F_KATA_KZ", "F_DRCK_DIM_KZ", "F_PTFE_KZ", "F_AUFLAGER_KZ",
    "F_ROHRLAGER_KZ", "F_RAHMEN_KZ", "F_DYN70PROZENT_KZ", "F_RLAGER_WST_KZ", "F_RSRL_LR", "F_DA_INFO_ONLY",
    "F_HD_KZ", "F_VGBRL_KZ", "F_ST_RL_KZ", "F_49TEMP_GRAD", "F_P91_KZ", "F_SEITEN_KZ",
    "F_POSNR_MUTTERN_KZ", "F_PRINT_LANG", "BITMAP_KZ", "BITMAP", "BITMAP_BLOB",
};

// --- Global database --------------------------------------------------------

const Names GlobalTables = {"FIRDAT", "USERSETTINGS", "APPSETTINGS", "DXF_CFG", "INFOTAB"};

// --- Catalogue --------------------------------------------------------------

/// How the catalogue readers take a column; Any where only the name is fixed.
enum class Form { Float, Integer, SmallInt, Text, Flag, Any };

// Used only in failure messages, to say what a column was expected to be.
const char *formName(Form form)
{
    switch (form) {
    case Form::Float: return "float";
    case Form::Integer: return "integer";
    case Form::SmallInt: return "small integer";
    case Form::Text: return "text";
    case Form::Flag: return "flag";
    case Form::Any: return "any";
    }
    return "?";
}

// Asks whether a column can be read in a given form, not whether it has one exact type. A SMALLINT
// of scale 0 passes as Float, Integer, SmallInt and Flag; an INTEGER of scale 0 passes as Float
// and Integer only.
bool readsAs(const ColumnInfo &column, Form form)
{
    // A scale other than 0 means that the stored integer stands for a decimal fraction.
    // NUMERIC(9,2), stored as type 8 with scale -2, therefore passes as Float but not as Integer.
    const bool exact = column.scale == 0;
    switch (form) {
    case Form::Float:
        return column.fieldType == 7 || column.fieldType == 8 || column.fieldType == 16 || column.fieldType == 10
               || column.fieldType == 27;
    case Form::Integer: return exact && (column.fieldType == 7 || column.fieldType == 8);
    case Form::SmallInt: return exact && column.fieldType == 7;
    case Form::Text:
        // Besides CHAR and VARCHAR, a BLOB counts as text only with subtype 1; a binary BLOB of
        // subtype 0 does not.
        return column.fieldType == 14 || column.fieldType == 37 || (column.fieldType == 261 && column.subType == 1);
    // Accepts both ways to store a flag: a whole SMALLINT or the engine's own BOOLEAN type.
    case Form::Flag: return (exact && column.fieldType == 7) || column.fieldType == 23;
    case Form::Any: return true;
    }
    return false;
}

struct ReadColumn
{
    const char *name;
    Form form;
};

// An empty column list means that only the existence of the table is checked, as for HAENGER or
// WST below.
struct CatalogueTable
{
    const char *name;
    std::vector<ReadColumn> columns;
};

// Short names keep the column tables below readable.
constexpr Form F = Form::Float;
constexpr Form I = Form::Integer;
constexpr Form S = Form::SmallInt;
constexpr Form T = Form::Text;
constexpr Form B = Form::Flag;
constexpr Form A = Form::Any;

// The columns here are the least that must be present. The tests look them up by name, so neither
// their order nor further columns in the catalogue matter.
const CatalogueTable CatalogueTables[] = {
    {"ABHGNR",
     {{"A_NR", I},       {"A_NAME", T},      {"A_BER", T},       {"A_LFD_BT1", I},      {"A_LFD_BT2", I},
      {"A_LFD_BT3", I},  {"A_LFD_BT4", I},   {"A_LFD_BT5", I},   {"A_LFD_BT6", I},      {"A_LFD_BT7", I},
      {"A_LFD_BT8", I},  {"A_LFD_BT9", I},   {"A_LFD_BT10", I},  {"A_LFD_BT11", I},     {"A_LFD_BT12", I},
      {"A_LFD_BT13", I}, {"A_LFD_BT14", I},  {"A_LFD_BT15", I},  {"A_LFD_BT16", I},     {"A_ANZ_D", I},
      {"A_ANZ_Q", I},    {"STAT_DYN", A},    {"STAT_COLD", A},   {"HORIZONTAL", A},     {"OPT_FRAMECLASS", T}}},
    {"PGSTAT",
     {{"STA_NRN", F},       {"STA_L_NR", T},        {"STA_L_NR_K", T},   {"STA_KBEZ", T},
      {"STA_L_NR_I", T},    {"STA_L_NR_K_I", T},    {"STA_KBEZ_I", T},   {"STA_B", S},
      {"STA_B_UNC", S},     {"STA_GEW", F},         {"STA_GEW_UNC", F},  {"STA_GEW_VER", F},
      {"STA_GEW_VER_UNC", F}, {"STA_PL_L", I},      {"STA_PL_H", I},     {"STA_WST", S},
      {"STA_WST_UNC", S},   {"STA_WST_CN", S},      {"STA_E", S},        {"STA_X", S},
      {"STA_ADM", S},       {"STA_BREITE", S},      {"STA_BREITE_M", S}, {"STA_BTL_ZUS", T},
      {"STA_SM_TABLE", T},  {"STA_HD_POSSIBLE", B}, {"STA_L_ZUS", S},    {"STA_L_NR_20", T},
      {"STA_L_NR_25", T},   {"STA_L_NR_29", T}}},
    {"PGRSRSL",
     {{"RSL_NRN", F},         {"RSL_KBEZ", T},        {"RSL_L_NR", T},        {"RSL_L_NR_K", T},
      {"RSL_L_NR_CN", T},     {"RSL_WST", S},         {"RSL_WST_UNC", S},     {"RSL_WST_CN", S},
      {"RSL_E", I},           {"RSL_LG_VON", S},      {"RSL_LG_BIS", S},      {"RSL_HD_POSSIBLE", B},
      {"RSL_LG_1", S},        {"RSL_KRAFT_1", F},     {"RSL_LG_2", S},        {"RSL_KRAFT_2", F},
      {"RSL_LG_3", S},        {"RSL_KRAFT_3", F},     {"RSL_LG_4", S},        {"RSL_KRAFT_4", F},
      {"RSL_LG_5", S},        {"RSL_KRAFT_5", F},     {"RSL_GEW_UNC_1", F},   {"RSL_GEW_UNC_2", F},
      {"RSL_GEW_UNC_3", F},   {"RSL_GEW_UNC_4", F},   {"RSL_GEW_UNC_5", F},   {"RSL_A_I", S},
      {"RSL_B_I", S},         {"RSL_GEW_SI_1", F},    {"RSL_GEW_SI_2", F},    {"RSL_GEW_SI_3", F},
      {"RSL_GEW_SI_4", F},    {"RSL_GEW_SI_5", F},    {"RSL_A", S},           {"RSL_B", S},
      {"RSL_KOP_KZ", B},      {"RSL_DAEMM_H", S},     {"RSL_KRAFT_INT_1", F}, {"RSL_HYD_LST_1", F},
      {"RSL_KRAFT_INT_2", F}, {"RSL_HYD_LST_2", F},   {"RSL_KRAFT_INT_3", F}, {"RSL_HYD_LST_3", F},
      {"RSL_KRAFT_INT_4", F}, {"RSL_HYD_LST_4", F},   {"RSL_KRAFT_INT_5", F}, {"RSL_HYD_LST_5", F},
      {"RSL_SM_TABLE", T},    {"RSL_VGB_KZ", B},      {"RSL_IP_NR", T},       {"RSL_IP_K", T},
      {"RSL_IP_CN", T},       {"RSL_IP_ANZ", S},      {"RSL_IP_GEW", F},      {"RSL_IP_WST", S},
      {"TMBRX_NR", T},        {"TMBRX_L", I},         {"RSL_MAT", S},         {"RSL_MM", I}}},
    {"PGDYNA",
     {{"DYN_NRN", F},     {"DYN_KBEZ", T},     {"DYN_L_NR", T},     {"DYN_L_NR_K", T},   {"DYN_L_NR_CN", T},
      {"DYN_WST", S},     {"DYN_WST_UNC", S},  {"DYN_WST_CN", S},   {"DYN_E", S},        {"DYN_GEW", F},
      {"DYN_BK_KZ", T},   {"DYN_LG_MIN", S},   {"DYN_LG_MAX", S},   {"DYN_E_MIN", S},    {"DYN_E_MAX", S},
      {"DYN_VERST", S},   {"DYN_HUB", S},      {"DYN_LAMBDA", S},   {"DYN_PARA_A", F},   {"DYN_PARA_B", F},
      {"DYN_KRAFT", F},   {"DYN_GEW_VER", F},  {"DYN_M_MIN", S},    {"DYN_M_MAX", S},    {"DYN_SM_TABLE", T},
      {"DYN_IP_NR", T},   {"DYN_IP_K", T},     {"DYN_IP_CN", T},    {"DYN_IP_ANZ", S},   {"DYN_IP_GEW", F},
      {"DYN_VGB_KZ", B},  {"DYN_L_STAT", I},   {"DYN_HYDRO", I},    {"DYN_B1", I},       {"DYN_F", I}}},
    {"PGCLDSTA",
     {{"CLD_NRN", F},      {"CLD_KBEZ", T},     {"CLD_KBEZ_I", T},   {"CLD_L_NR", T},     {"CLD_L_NR_K", T},
      {"CLD_L_NR_I", T},   {"CLD_L_NR_K_I", T}, {"CLD_WST", I},      {"CLD_WST_UNC", I},  {"CLD_KRAFT", F},
      {"CLD_GEW", F},      {"CLD_D_MIN", I},    {"CLD_D_MAX", I},    {"CLD_GEW_MAX", F},  {"CLD_KRAFT_S", F},
      {"CLD_KRAFT_F", F},  {"CLD_GEW_VER", F},  {"CLD_N", F},        {"CLD_A", F},        {"CLD_B", F},
      {"CLD_SM_TABLE", T}, {"CLD_L_NR57", T},   {"CLD_DENSITY", I},  {"CLD_E", I},        {"CLD_DSGN_T", I},
      {"CLD_ISO", I},      {"CLD_DA", F},       {"CLD_AXIAL_F", F},  {"CLD_GEW_G2", F},   {"CLD_GEW_G3", F},
      {"CLD_GEW_G4", F},   {"CLD_KG47", F},     {"CLD_KG47G2", F},   {"CLD_KG47G3", F},   {"CLD_KG47G4", F}}},
    {"TEMDAT", {{"T_TEMP", F}, {"T_KLASSE", I}}},
    {"DURDAT",
     {{"D_R_DM", F},    {"D_R_DI", F},    {"D_MIN_ABS", F}, {"D_MAX_ABS", F},   {"D_EMAX_MM", F},
      {"D_EMIN_MM", F}, {"D_R_DM_KZ", I}, {"D_NENNWTE", I}, {"D_NENN_INCH", F}, {"D_LG_KZ", T}}},
    {"TXTTAB",
     {{"TXT_KZ", T},    {"TXT_NR", I},        {"TXT_NUM", F},      {"TXT_TEXT", T},      {"TXT_PRF_B", I},
      {"TXT_PRF_T", F}, {"TXT_PRF_HOEHE", A}, {"TXT_PRF_NAME", A}, {"TXT_PRF_BRT_KZ", T}}},
    {"PGCURE",
     {{"CUR_IDX", A},    {"CUR_L_NR", A},   {"CUR_BRT", A},           {"CUR_PRS", F},
      {"CUR_PRS_FACTOR", F}, {"CUR_PRS_HD", F}, {"CUR_PRS_HD_FACTOR", F}, {"CUR_RABAT", B}}},
    {"HAENGER", {}},
    {"HAENGER_SH", {}},
    {"PGREST", {}},
    {"WST", {}},
    {"PLATE70", {}},
    {"CRYOISO", {{"RD_KZ", A}, {"ISO_KL", A}}},
    {"CRYOISOX", {{"RD_KZ", A}, {"ISO_KL", A}}},
};

// --- The names that isql must list, per database ----------------------------

Names expectedProjectListing()
{
    // Each line has to match, character for character, what the SELECTs in IsqlListing put
    // together, for example COLUMN KONSTR10.ID or GENERATOR GEN_MIV2_ID. A changed prefix or
    // separator must be changed in both places.
    Names lines;
    for (const TableCase &table : ProjectTables)
        lines.push_back(std::string("TABLE ") + table.name);
    for (const ColumnCase &column : ProjectColumns)
        lines.push_back(std::string("COLUMN ") + column.table + "." + column.column);
    for (const ColumnCase &column : InfotabColumns)
        lines.push_back(std::string("COLUMN ") + column.table + "." + column.column);
    for (const std::string &name : ProjectGenerators)
        lines.push_back("GENERATOR " + name);
    for (const ExceptionCase &exception : InfotabExceptions)
        lines.push_back(std::string("EXCEPTION ") + exception.name + ": " + exception.message);
    for (const TriggerCase &trigger : KeyTriggers)
        lines.push_back(std::string("TRIGGER ") + trigger.name + " ON " + trigger.table);
    for (const TriggerCase &trigger : InfotabTriggers)
        lines.push_back(std::string("TRIGGER ") + trigger.name + " ON " + trigger.table);
    // A named key index yields two lines: for KONSTR10 these are PRIMARY KEY PK_KONSTR10 ON
    // KONSTR10 and INDEX UIDX_KONSTR10_ID ON KONSTR10. Where the index name is null, only the
    // constraint line is expected.
    for (const PrimaryKeyCase &key : ProjectPrimaryKeys) {
        lines.push_back(std::string("PRIMARY KEY PK_") + key.table + " ON " + key.table);
        if (key.index)
            lines.push_back(std::string("INDEX ") + key.index + " ON " + key.table);
    }
    for (const UniqueCase &unique : ProjectUniqueConstraints) {
        lines.push_back(std::string("UNIQUE ") + unique.name + " ON " + unique.table);
        if (unique.index)
            lines.push_back(std::string("INDEX ") + unique.index + " ON " + unique.table);
    }
    for (const ForeignKeyCase &key : ProjectForeignKeys) {
        // A key that the engine names itself has no predictable FOREIGN KEY line. It is still
        // covered by its REFERENCE line, which for TYPE_IN_HD reads TYPE_IN_HD.PRJINF_ID ->
        // PRJINF10 ON UPDATE CASCADE ON DELETE CASCADE.
        if (key.name)
            lines.push_back(std::string("FOREIGN KEY ") + key.name + " ON " + key.table);
        lines.push_back(std::string("REFERENCE ") + key.table + "." + key.column + " -> " + key.referencedTable
                        + " ON UPDATE " + key.rule + " ON DELETE " + key.rule);
    }
    for (const IndexCase &index : ProjectIndices)
        lines.push_back(std::string("INDEX ") + index.name + " ON " + index.table);
    return lines;
}

Names expectedGlobalListing()
{
    Names lines;
    for (const std::string &table : GlobalTables)
        lines.push_back("TABLE " + table);
    // FIRDAT has every column of MIV2 but ID, so the list of the print table is reused; F_USER,
    // which MIV2 does not have, is added after the loop.
    for (const std::string &column : Miv2Columns)
        if (column != "ID")
            lines.push_back("COLUMN FIRDAT." + column);
    for (const char *column : {"F_USER"})
        lines.push_back(std::string("COLUMN FIRDAT.") + column);
    for (const char *column : {"FIRDAT_F_NR", "NAME", "TYPE", "VALUE"})
        lines.push_back(std::string("COLUMN USERSETTINGS.") + column);
    for (const char *column : {"NAME", "VALUE"})
        lines.push_back(std::string("COLUMN APPSETTINGS.") + column);
    for (const ColumnCase &column : InfotabColumns)
        lines.push_back(std::string("COLUMN ") + column.table + "." + column.column);
    // INFOTAB is the only table of this database whose generator, triggers and key are asked for
    // by name. DXF_CFG appears with its TABLE line alone.
    lines.push_back("GENERATOR GEN_INFOTAB_ID");
    for (const ExceptionCase &exception : InfotabExceptions)
        lines.push_back(std::string("EXCEPTION ") + exception.name + ": " + exception.message);
    for (const TriggerCase &trigger : InfotabTriggers)
        lines.push_back(std::string("TRIGGER ") + trigger.name + " ON " + trigger.table);
    lines.push_back("PRIMARY KEY PK_INFOTAB ON INFOTAB");
    return lines;
}

// Only tables and columns are listed, since the expectations for the catalogue contain no keys,
// indices or triggers.
Names expectedCatalogueListing()
{
    Names lines;
    for (const CatalogueTable &table : CatalogueTables) {
        lines.push_back(std::string("TABLE ") + table.name);
        for (const ReadColumn &column : table.columns)
            lines.push_back(std::string("COLUMN ") + table.name + "." + column.name);
    }
    return lines;
}

/// One line per object: kind, name and where it belongs.
const char *const IsqlListing = R"(SET HEADING OFF;
SELECT 'TABLE ' || TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
UNION ALL
SELECT 'COLUMN ' || TRIM(rf.RDB$RELATION_NAME) || '.' || TRIM(rf.RDB$FIELD_NAME)
  FROM RDB$RELATION_FIELDS rf JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME
  WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0
UNION ALL
SELECT 'GENERATOR ' || TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
UNION ALL
SELECT 'EXCEPTION ' || TRIM(RDB$EXCEPTION_NAME) || ': ' || RDB$MESSAGE FROM RDB$EXCEPTIONS
UNION ALL
SELECT 'TRIGGER ' || TRIM(RDB$TRIGGER_NAME) || ' ON ' || TRIM(RDB$RELATION_NAME) FROM RDB$TRIGGERS
  WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
UNION ALL
SELECT TRIM(RDB$CONSTRAINT_TYPE) || ' ' || TRIM(RDB$CONSTRAINT_NAME) || ' ON ' || TRIM(RDB$RELATION_NAME)
  FROM RDB$RELATION_CONSTRAINTS
UNION ALL
SELECT 'REFERENCE ' || TRIM(fk.RDB$RELATION_NAME) || '.' || TRIM(seg.RDB$FIELD_NAME) || ' -> '
       || TRIM(uq.RDB$RELATION_NAME) || ' ON UPDATE ' || TRIM(ref.RDB$UPDATE_RULE)
       || ' ON DELETE ' || TRIM(ref.RDB$DELETE_RULE)
  FROM RDB$RELATION_CONSTRAINTS fk
  JOIN RDB$REF_CONSTRAINTS ref ON ref.RDB$CONSTRAINT_NAME = fk.RDB$CONSTRAINT_NAME
  JOIN RDB$RELATION_CONSTRAINTS uq ON uq.RDB$CONSTRAINT_NAME = ref.RDB$CONST_NAME_UQ
  JOIN RDB$INDEX_SEGMENTS seg ON seg.RDB$INDEX_NAME = fk.RDB$INDEX_NAME
UNION ALL
SELECT 'INDEX ' || TRIM(RDB$INDEX_NAME) || ' ON ' || TRIM(RDB$RELATION_NAME) FROM RDB$INDICES
  WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0;
)";

// Fixture for reading the schemas back. The listing helpers give the names of user objects for
// whole-set comparisons, and the expect helpers compare single objects with a line of the tables
// above. The helpers take the connection as a parameter, so one helper serves several databases,
// and a `where` text tells in a failure which one it was.
class Schemas : public zapra::test::FreshDatabases
{
protected:
    Connection &project() { return connection(DatabaseKind::Project); }
    Connection &global() { return connection(DatabaseKind::Global); }
    Connection &catalogue() { return connection(DatabaseKind::System); }

    // A system flag of null counts as 0, so that user tables are found whichever of the two is
    // stored. Global temporary tables are included, as they are relations too.
    static Names userTables(Connection &db)
    {
        return firstColumn(db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    }

    static Names userGenerators(Connection &db)
    {
        return firstColumn(db, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    }

    // The triggers that the engine creates for cascading foreign keys carry a system flag other
    // than 0 and stay out of the list. Otherwise the exact comparison with the script's own
    // triggers could not hold.
    static Names userTriggers(Connection &db)
    {
        return firstColumn(db, QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    }

    // Reads the whole table description for each expected column and picks one out by name. A
    // missing column ends only this call, because ASSERT returns from the function it stands in;
    // the caller's loop goes on with the next column.
    static void expectColumn(Connection &db, const ColumnCase &expected, const char *where)
    {
        SCOPED_TRACE(std::string(where) + ": " + expected.table + "." + expected.column);
        const auto columns = byName(columnsOf(db, expected.table));
        const auto it = columns.find(expected.column);
        ASSERT_TRUE(it != columns.end()) << "column missing";
        EXPECT_EQ(it->second.type, expected.type);
        EXPECT_EQ(it->second.nullable, expected.nullable);
        // An expected domain of "" matches a column with a plain type, for which columnsOf()
        // leaves the domain empty.
        EXPECT_EQ(it->second.domain, expected.domain);
    }

    // Checks the half-open range from begin to end, which lets one function serve arrays of
    // different length. A missing trigger ends the call, so the triggers after it in the range are
    // not looked at in that run.
    static void expectTriggers(Connection &db, const TriggerCase *begin, const TriggerCase *end, const char *where)
    {
        for (const TriggerCase *trigger = begin; trigger != end; ++trigger) {
            SCOPED_TRACE(std::string(where) + ": " + trigger->name);
            QSqlQuery query = db.exec(
                QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, "
                               "COALESCE(RDB$TRIGGER_SEQUENCE, 0), COALESCE(RDB$TRIGGER_INACTIVE, 0) "
                               "FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"),
                {QString::fromLatin1(trigger->name)});
            ASSERT_TRUE(query.next()) << "trigger missing";
            EXPECT_EQ(text(query.value(0).toString()), trigger->table);
            EXPECT_EQ(query.value(1).toInt(), trigger->type);
            // All triggers stand at position 0, also INFOTAB_BI and INFOTAB_BI0, which fire on the
            // same event.
            EXPECT_EQ(query.value(2).toInt(), 0) << "position";
            EXPECT_EQ(query.value(3).toInt(), 0) << "inactive";
        }
    }

    static void expectInfotabExceptions(Connection &db, const char *where)
    {
        for (const ExceptionCase &exception : InfotabExceptions) {
            SCOPED_TRACE(std::string(where) + ": " + exception.name);
            const QVariant message = db.scalar(
                QStringLiteral("SELECT RDB$MESSAGE FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = ?"),
                {QString::fromLatin1(exception.name)});
            // An invalid QVariant is taken to mean that no exception of this name exists; it is
            // checked first so that the message comparison does not run on nothing.
            ASSERT_TRUE(message.isValid()) << "exception missing";
            EXPECT_EQ(text(message.toString()), exception.message);
        }
    }
};

// --- Project database ----------------------------------------------------------

TEST_F(Schemas, ProjectDatabaseHoldsExactlyItsTablesWithTheirLifetimesAndWidths)
{
    Connection &db = project();
    Names expected;
    for (const TableCase &table : ProjectTables)
        expected.push_back(table.name);
    // Compared without regard to order, as the query does not sort. The match has to be exact, so
    // a leftover table fails the test just as a missing one does.
    EXPECT_THAT(userTables(db), UnorderedElementsAreArray(expected));

    for (const TableCase &table : ProjectTables) {
        SCOPED_TRACE(table.name);
        const QVariant type = db.scalar(
            QStringLiteral("SELECT COALESCE(RDB$RELATION_TYPE, 0) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
            {QString::fromLatin1(table.name)});
        ASSERT_TRUE(type.isValid()) << "table missing";
        EXPECT_EQ(type.toInt(), table.relationType);
        // Only the number of columns is compared here. Types, order and domains are the business
        // of the other tests, so a renamed column alone passes this line.
        EXPECT_EQ(columnsOf(db, table.name).size(), static_cast<size_t>(table.columnCount));
    }
}

TEST_F(Schemas, ProjectCopyTablesRepeatTheColumnsOfTheirTables)
{
    // Copying drawings between projects moves rows through these tables
    // column by column, so names, order and types must agree.
    Connection &db = project();
    const std::pair<const char *, const char *> copies[] = {
        {"KONSTR10_TMP", "KONSTR10"}, {"KONBTL10_TMP", "KONBTL10"}, {"KONETR10_TMP", "KONETR10"}};
    for (const auto &[copy, table] : copies) {
        SCOPED_TRACE(copy);
        const std::vector<ColumnInfo> copyColumns = columnsOf(db, copy);
        const std::vector<ColumnInfo> tableColumns = columnsOf(db, table);
        ASSERT_FALSE(tableColumns.empty());
        // Compares names by position, so two swapped columns fail although both tables hold the
        // same set.
        EXPECT_THAT(namesOf(copyColumns), ElementsAreArray(namesOf(tableColumns)));
        const auto copyByName = byName(copyColumns);
        for (const ColumnInfo &column : tableColumns) {
            const auto it = copyByName.find(column.name);
            // A column missing from the copy was already reported by the comparison of the names;
            // skipping it here avoids reading past the end of the map.
            if (it != copyByName.end()) {
                EXPECT_EQ(it->second.type, column.type) << column.name;
            }
        }
    }
}

TEST_F(Schemas, ProjectColumnsAndDomainsHaveTheirTypes)
{
    Connection &db = project();
    for (const ColumnCase &column : ProjectColumns)
        expectColumn(db, column, "project");

    // The flag domain is a small integer with a check; the version domain a
    // mandatory CHAR(20).
    struct DomainCase
    {
        const char *name;
        const char *type;
        bool notNull;
        bool hasCheck;
    };
    // BOOLEAN itself allows null, so a mandatory flag such as K_KOORD_KZ needs its own NOT NULL,
    // while K_CONSTANT_DESIGN_KZ stays nullable. CHAR_20 is mandatory by itself, and its columns
    // take that over.
    const DomainCase domains[] = {{"BOOLEAN", "SMALLINT", false, true}, {"CHAR_20", "CHAR(20)", true, false}};
    for (const DomainCase &domain : domains) {
        SCOPED_TRACE(domain.name);
        QSqlQuery query = db.exec(QStringLiteral("SELECT %1, COALESCE(f.RDB$NULL_FLAG, 0), "
                                                 "CASE WHEN f.RDB$VALIDATION_SOURCE IS NULL THEN 0 ELSE 1 END "
                                                 "FROM RDB$FIELDS f WHERE f.RDB$FIELD_NAME = ?")
                                      .arg(FieldColumns),
                                  {QString::fromLatin1(domain.name)});
        ASSERT_TRUE(query.next()) << "domain missing";
        // There is no name column before the type values in this row, so they start at 0 and fill
        // 0 to 5. The null flag and the check marker follow at 6 and 7.
        EXPECT_EQ(typeFromRow(query, 0), domain.type);
        EXPECT_EQ(query.value(6).toInt() == 1, domain.notNull);
        EXPECT_EQ(query.value(7).toInt() == 1, domain.hasCheck);
    }

    // The project's print language compares under the UNICODE collation.
    const QVariant collation = db.scalar(QStringLiteral(
        "SELECT TRIM(c.RDB$COLLATION_NAME) FROM RDB$RELATION_FIELDS rf "
        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "JOIN RDB$COLLATIONS c ON c.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
        " AND c.RDB$COLLATION_ID = COALESCE(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0) "
        "WHERE rf.RDB$RELATION_NAME = 'PRJINF10' AND rf.RDB$FIELD_NAME = 'F_PRINT_LANG'"));
    // Collation numbers count only within a character set, so the query joins on both. A collation
    // set on the column wins over that of its domain, and 0 is used when neither has one.
    EXPECT_EQ(text(collation.toString()), "UNICODE");
}

TEST_F(Schemas, ProjectGeneratorsAndTriggersAreExactlyTheKeyMachinery)
{
    Connection &db = project();
    EXPECT_THAT(userGenerators(db), UnorderedElementsAreArray(ProjectGenerators));

    // Both trigger lists together must make up the whole set. Only the key triggers are then
    // checked in detail, because the log test does the same for the INFOTAB triggers in both
    // databases.
    Names triggers;
    for (const TriggerCase &trigger : KeyTriggers)
        triggers.push_back(trigger.name);
    for (const TriggerCase &trigger : InfotabTriggers)
        triggers.push_back(trigger.name);
    EXPECT_THAT(userTriggers(db), UnorderedElementsAreArray(triggers));
    expectTriggers(db, std::begin(KeyTriggers), std::end(KeyTriggers), "project");
}

TEST_F(Schemas, InfotabLogIsTheSameInProjectAndGlobalDatabases)
{
    for (const DatabaseKind kind : {DatabaseKind::Project, DatabaseKind::Global}) {
        const char *where = kindName(kind);
        Connection &db = connection(kind);
        Names columns;
        for (const ColumnCase &column : InfotabColumns) {
            expectColumn(db, column, where);
            columns.push_back(column.column);
        }
        // The loop proves that each expected column exists with its type; this comparison adds
        // that there are no others and that they stand in this order.
        EXPECT_THAT(namesOf(columnsOf(db, "INFOTAB")), ElementsAreArray(columns)) << where;
        // Contains, and not an exact match, because the project database has 15 further
        // generators.
        EXPECT_THAT(userGenerators(db), ::testing::Contains("GEN_INFOTAB_ID")) << where;
        expectInfotabExceptions(db, where);
        expectTriggers(db, std::begin(InfotabTriggers), std::end(InfotabTriggers), where);
        const ConstraintInfo key = constraintInfo(db, QStringLiteral("PK_INFOTAB"));
        EXPECT_EQ(key.type, "PRIMARY KEY") << where;
        EXPECT_EQ(key.table, "INFOTAB") << where;
        EXPECT_THAT(key.columns, ElementsAreArray(Names{"ID"})) << where;
    }
}

TEST_F(Schemas, ProjectPrimaryKeysAreNamedAfterTheirTables)
{
    Connection &db = project();
    for (const PrimaryKeyCase &key : ProjectPrimaryKeys) {
        // The constraint name is derived from the table, so a key under any other name is reported
        // as missing: constraintInfo() then returns empty fields.
        const std::string name = std::string("PK_") + key.table;
        SCOPED_TRACE(name);
        const ConstraintInfo info = constraintInfo(db, qtext(name));
        EXPECT_EQ(info.type, "PRIMARY KEY");
        EXPECT_EQ(info.table, key.table);
        EXPECT_THAT(info.columns, ElementsAreArray(Names{key.column}));
        if (key.index) {
            EXPECT_EQ(info.index, key.index);
        } else {
            // rfind() with start 0 can match only at the beginning, so npos means that the name
            // does not start with UIDX_. An engine-made name passes; a name in the script's own
            // pattern would mean that the index should be listed.
            EXPECT_EQ(info.index.rfind("UIDX_", 0), std::string::npos) << info.index;
        }
    }

    // The copy tables carry no keys at all, so any rows may pass through.
    const QVariant keyed = db.scalar(QStringLiteral(
        "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME IN "
        "('KONSTR10_TMP', 'KONBTL10_TMP', 'KONETR10_TMP') "
        "AND RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')"));
    // Only key constraints are counted. NOT NULL constraints also stand in
    // RDB$RELATION_CONSTRAINTS and are allowed on the copy tables.
    EXPECT_EQ(keyed.toInt(), 0);
}

TEST_F(Schemas, ProjectUniqueConstraintsCoverTheirColumns)
{
    Connection &db = project();
    for (const UniqueCase &unique : ProjectUniqueConstraints) {
        SCOPED_TRACE(unique.name);
        const ConstraintInfo info = constraintInfo(db, QString::fromLatin1(unique.name));
        EXPECT_EQ(info.type, "UNIQUE");
        EXPECT_EQ(info.table, unique.table);
        // Order matters here: for TYPE_IN_HD the index must start with PRJINF_ID.
        EXPECT_THAT(info.columns, ElementsAreArray(unique.columns));
        if (unique.index) {
            EXPECT_EQ(info.index, unique.index);
        }
    }
}

TEST_F(Schemas, ProjectForeignKeysReferToTheirTablesWithTheirActions)
{
    Connection &db = project();
    // One foreign key as found in the database. The names of its two indices are not kept, since
    // they serve only to look up the columns on each side.
    struct Found
    {
        std::string name, table, referencedTable, updateRule, deleteRule;
        Names columns, referencedColumns;
    };
    std::vector<Found> found;
    // The foreign key constraint leads through RDB$REF_CONSTRAINTS to the unique or primary key it
    // refers to. Value 2 is the index on the referring side and value 4 the index on the
    // referenced side; their segments give the two column lists.
    QSqlQuery query = db.exec(QStringLiteral(
        "SELECT TRIM(fk.RDB$CONSTRAINT_NAME), TRIM(fk.RDB$RELATION_NAME), TRIM(fk.RDB$INDEX_NAME), "
        "TRIM(uq.RDB$RELATION_NAME), TRIM(uq.RDB$INDEX_NAME), TRIM(ref.RDB$UPDATE_RULE), TRIM(ref.RDB$DELETE_RULE) "
        "FROM RDB$RELATION_CONSTRAINTS fk "
        "JOIN RDB$REF_CONSTRAINTS ref ON ref.RDB$CONSTRAINT_NAME = fk.RDB$CONSTRAINT_NAME "
        "JOIN RDB$RELATION_CONSTRAINTS uq ON uq.RDB$CONSTRAINT_NAME = ref.RDB$CONST_NAME_UQ "
        "WHERE fk.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"));
    while (query.next()) {
        Found key;
        key.name = text(query.value(0).toString());
        key.table = text(query.value(1).toString());
        key.columns = indexColumns(db, query.value(2).toString());
        key.referencedTable = text(query.value(3).toString());
        key.referencedColumns = indexColumns(db, query.value(4).toString());
        key.updateRule = text(query.value(5).toString());
        key.deleteRule = text(query.value(6).toString());
        found.push_back(key);
    }
    // The loop below finds every expected key but would not notice an additional one. Equal
    // numbers close that gap, as each expected pair of tables occurs once.
    EXPECT_EQ(found.size(), std::size(ProjectForeignKeys));

    for (const ForeignKeyCase &expected : ProjectForeignKeys) {
        SCOPED_TRACE(std::string(expected.table) + " -> " + expected.referencedTable);
        const auto it = std::find_if(found.begin(), found.end(), [&](const Found &key) {
            return key.table == expected.table && key.referencedTable == expected.referencedTable;
        });
        ASSERT_TRUE(it != found.end()) << "foreign key missing";
        if (expected.name) {
            EXPECT_EQ(it->name, expected.name);
        } else {
            // The engine names unnamed constraints INTEG_ with a number. rfind() with start 0
            // returns 0 exactly when the name begins with that prefix; the number varies and is
            // not checked.
            EXPECT_EQ(it->name.rfind("INTEG_", 0), 0u) << "named by the engine, got " << it->name;
        }
        EXPECT_THAT(it->columns, ElementsAreArray(Names{expected.column}));
        EXPECT_THAT(it->referencedColumns, ElementsAreArray(Names{expected.referencedColumn}));
        EXPECT_EQ(it->updateRule, expected.rule);
        EXPECT_EQ(it->deleteRule, expected.rule);
    }
}

TEST_F(Schemas, ProjectSortIndicesHaveTheirColumnsUniquenessAndDirection)
{
    Connection &db = project();
    for (const IndexCase &index : ProjectIndices) {
        SCOPED_TRACE(index.name);
        QSqlQuery query = db.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), COALESCE(RDB$UNIQUE_FLAG, 0), "
                                                 "COALESCE(RDB$INDEX_TYPE, 0), COALESCE(RDB$INDEX_INACTIVE, 0) "
                                                 "FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"),
                                  {QString::fromLatin1(index.name)});
        ASSERT_TRUE(query.next()) << "index missing";
        EXPECT_EQ(text(query.value(0).toString()), index.table);
        // A unique flag of 1 means unique and an index type of 1 means descending. Both may be
        // null for an ordinary ascending index, which COALESCE turns into 0 and thus into false.
        EXPECT_EQ(query.value(1).toInt() == 1, index.unique);
        EXPECT_EQ(query.value(2).toInt() == 1, index.descending);
        EXPECT_EQ(query.value(3).toInt(), 0) << "inactive";
        EXPECT_THAT(indexColumns(db, QString::fromLatin1(index.name)), ElementsAreArray(index.columns));
    }
}

// --- Global database -----------------------------------------------------------

TEST_F(Schemas, GlobalDatabaseHoldsTheInstallationTables)
{
    Connection &db = global();
    EXPECT_THAT(userTables(db), UnorderedElementsAreArray(GlobalTables));

    // Here a column only has to be readable in its form, so a text setting may be of any length.
    // Of FIRDAT only F_USER is checked, because the next test compares all the others with MIV2.
    struct ColumnsCase
    {
        const char *table;
        std::vector<ReadColumn> columns;
    };
    const ColumnsCase settings[] = {
        {"USERSETTINGS", {{"FIRDAT_F_NR", Form::Integer}, {"NAME", T}, {"TYPE", T}, {"VALUE", T}}},
        {"APPSETTINGS", {{"NAME", T}, {"VALUE", T}}},
        {"FIRDAT", {{"F_USER", T}}},
    };
    for (const ColumnsCase &table : settings) {
        const auto columns = byName(columnsOf(db, table.table));
        for (const ReadColumn &column : table.columns) {
            SCOPED_TRACE(std::string(table.table) + "." + column.name);
            const auto it = columns.find(column.name);
            ASSERT_TRUE(it != columns.end()) << "column missing";
            EXPECT_TRUE(readsAs(it->second, column.form)) << it->second.type << " is no " << formName(column.form);
        }
    }

    // The columns of DXF_CFG are not named anywhere in these expectations; their number alone is
    // fixed.
    EXPECT_EQ(columnsOf(db, "DXF_CFG").size(), 43u);
}

TEST_F(Schemas, GlobalUsersTableRepeatsThePrintTableWithTheLogin)
{
    // FIRDAT is MIV2 of the project database without ID, plus F_USER: same
    // names in the same order, same types and nullability.
    const std::vector<ColumnInfo> users = columnsOf(global(), "FIRDAT");
    // F_USER is filtered out wherever it stands, so its position is free. The size check then
    // makes sure that exactly one column was removed: 88 names remain of 89.
    Names withoutLogin;
    for (const ColumnInfo &column : users)
        if (column.name != "F_USER")
            withoutLogin.push_back(column.name);
    EXPECT_EQ(withoutLogin.size() + 1, users.size()) << "F_USER missing";
    // Leaves out the first entry, which has to be ID. If Miv2Columns ever started with another
    // name, this would drop the wrong column.
    const Names printColumns(Miv2Columns.begin() + 1, Miv2Columns.end());
    EXPECT_THAT(withoutLogin, ElementsAreArray(printColumns));

    // The print table is first held against the fixed list and then column by column against
    // FIRDAT. Agreement of the two databases alone would not notice a change made to both.
    const std::vector<ColumnInfo> printTable = columnsOf(project(), "MIV2");
    EXPECT_THAT(namesOf(printTable), ElementsAreArray(Miv2Columns));
    const auto usersByName = byName(users);
    for (const ColumnInfo &column : printTable) {
        if (column.name == "ID")
            continue;
        SCOPED_TRACE(column.name);
        const auto it = usersByName.find(column.name);
        if (it == usersByName.end())
            continue; // reported above
        EXPECT_EQ(it->second.type, column.type);
        EXPECT_EQ(it->second.nullable, column.nullable);
    }
}

// --- Catalogue -----------------------------------------------------------------

TEST_F(Schemas, CatalogueHoldsEveryTableWithTheColumnsItsReadersAskFor)
{
    Connection &db = catalogue();
    Names tables;
    for (const CatalogueTable &table : CatalogueTables)
        tables.push_back(table.name);
    // A superset is enough: the catalogue may contain tables that these expectations do not
    // mention.
    EXPECT_THAT(userTables(db), IsSupersetOf(tables));

    for (const CatalogueTable &table : CatalogueTables) {
        const auto columns = byName(columnsOf(db, table.name));
        for (const ReadColumn &column : table.columns) {
            SCOPED_TRACE(std::string(table.name) + "." + column.name);
            const auto it = columns.find(column.name);
            // A missing column ends the whole test at this point, whereas a column of the wrong
            // form is reported and the loop goes on.
            ASSERT_TRUE(it != columns.end()) << "column missing";
            EXPECT_TRUE(readsAs(it->second, column.form)) << it->second.type << " is no " << formName(column.form);
        }
    }
}

TEST_F(Schemas, CatalogueSmallIntegerColumnsAreSmallint)
{
    // The readers range-check these as 16-bit values; a SMALLINT column
    // cannot hold anything outside that range in the first place.
    Connection &db = catalogue();
    // Nine samples from the three tables PGSTAT, PGRSRSL and PGDYNA, all marked as small integers
    // in CatalogueTables.
    const std::pair<const char *, const char *> smallIntegers[] = {
        {"PGSTAT", "STA_B"},        {"PGSTAT", "STA_BREITE"},   {"PGSTAT", "STA_L_ZUS"},
        {"PGRSRSL", "RSL_LG_VON"},  {"PGRSRSL", "RSL_LG_5"},    {"PGRSRSL", "RSL_IP_WST"},
        {"PGDYNA", "DYN_LAMBDA"},   {"PGDYNA", "DYN_M_MAX"},    {"PGDYNA", "DYN_IP_ANZ"},
    };
    for (const auto &[table, column] : smallIntegers) {
        SCOPED_TRACE(std::string(table) + "." + column);
        const QVariant type = db.scalar(QStringLiteral("SELECT f.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS rf "
                                                       "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                                       "WHERE rf.RDB$RELATION_NAME = ? AND rf.RDB$FIELD_NAME = ?"),
                                        {QString::fromLatin1(table), QString::fromLatin1(column)});
        ASSERT_TRUE(type.isValid()) << "column missing";
        // 7 is the field type that typeName() spells SMALLINT. The scale is not asked here;
        // readsAs() demands 0 for it in the test before.
        EXPECT_EQ(type.toInt(), 7);
    }
}

// --- Seen from outside the program ---------------------------------------------

TEST_F(Schemas, EveryNameIsVisibleToIsql)
{
    const std::pair<DatabaseKind, Names> cases[] = {
        {DatabaseKind::Project, expectedProjectListing()},
        {DatabaseKind::Global, expectedGlobalListing()},
        {DatabaseKind::System, expectedCatalogueListing()},
    };
    for (const auto &[kind, expected] : cases) {
        SCOPED_TRACE(kindName(kind));
        // isql opens the database file itself and runs the listing as a script, so the names are
        // confirmed without the program's own connection or Qt's driver in between.
        const zapra::test::ProcessResult result =
            zapra::test::isql(databaseFile(kind), QString::fromLatin1(IsqlListing));
        ASSERT_EQ(result.exitCode, 0) << text(result.err);
        // isql pads its column to a fixed width and puts blank lines between results, so lines are
        // trimmed and empty ones dropped. A set suits the lookups that follow, and the order of
        // the output does not matter.
        std::set<std::string> listed;
        for (const QString &line : result.out.split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty())
                listed.insert(text(trimmed));
        }
        // The missing lines are collected before the check, so one failure names all of them.
        // Lines that isql lists beyond the expected ones are ignored; the exact comparisons stand
        // in the other tests.
        Names missing;
        for (const std::string &line : expected)
            if (listed.count(line) == 0)
                missing.push_back(line);
        EXPECT_THAT(missing, ::testing::IsEmpty());
    }
}

// Every table of the three databases is described from the catalogue as a
// statement over it describes it: the program opens its large tables so.
TEST_F(Schemas, EveryTableIsDescribedByTheCatalogueAsByAStatementOverIt)
{
    for (const DatabaseKind kind : {DatabaseKind::Project, DatabaseKind::Global, DatabaseKind::System}) {
        Connection &db = connection(kind);
        // The names are not trimmed in the SQL, but firstColumn() trims them, so the blanks of the
        // system table do not get into the statements built below.
        const Names tables = firstColumn(
            db, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"));
        ASSERT_FALSE(tables.empty()) << kindName(kind);
        for (const std::string &name : tables) {
            SCOPED_TRACE(std::string(kindName(kind)) + " " + name);
            const QString table = qtext(name);
            QSqlRecord described;
            // The rows are handed to the callback, which builds the record from them while the
            // result is available; `described` is captured by reference and holds the outcome
            // after the call.
            db.execKept(zapra::db::Dataset::catalogueColumnsStatement(), {table},
                        [&](QSqlQuery &rows) { described = zapra::db::Dataset::catalogueColumns(rows, table); });
            // The counterpart comes from the driver: record() gives the columns of the statement's
            // result, with the types and required status that Qt derives for them.
            const QSqlRecord driver = db.exec(zapra::db::Dataset::columnsStatement(table)).record();
            // The number has to agree before the loop starts, because the loop counts over the
            // driver's record and uses the same index on the described one.
            ASSERT_EQ(described.count(), driver.count());
            for (int i = 0; i < driver.count(); ++i) {
                EXPECT_EQ(text(described.fieldName(i)), text(driver.fieldName(i)));
                // Compares the Qt type of the field and not the SQL type, since that decides how a
                // value from the column arrives in the program.
                EXPECT_EQ(described.field(i).metaType().id(), driver.field(i).metaType().id()) << text(driver.fieldName(i));
                EXPECT_EQ(described.field(i).requiredStatus(), driver.field(i).requiredStatus())
                    << text(driver.fieldName(i));
            }
        }
    }
}

} // namespace
