// The DXF settings row: the default row of a new global database, reading
// it into the library's record, the parts-list globals and the dialog's
// copies, and the completeness check.

#include "data/store/BRIDGE.h"
#include "data/uFirstRunSetup.h"
#include "export/DxfSettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "support/FreshDatabases.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using zapra::data::DatabaseKind;
using namespace zapra::test;

namespace {

// Turns a fixed-width record field into a string of all its N units, with N deduced from the
// array. The fields are padded with blanks and need no terminator, so the length must come from
// the type. The padding stays in the result, and callers that want the bare name trim it.
template <std::size_t N>
QString fieldText(const char16_t (&field)[N])
{
    return QString::fromUtf16(field, N);
}

/// The 50 characters at a byte offset of the record.
QString textAt(const TDxfCfgRec &cfg, std::size_t offset)
{
    // Copying the 100 bytes out avoids reading char16_t through a cast pointer. Going by offset
    // instead of by member name is what lets a test notice a shifted field.
    char16_t units[50];
    std::memcpy(units, reinterpret_cast<const char *>(&cfg) + offset, sizeof units);
    return QString::fromUtf16(units, 50).trimmed();
}

// Gives each test a new global database and a way to change its settings row by SQL and then read
// it through a dataset. LeseDXF_CFG writes into the global DxfCfg, so that record is reset after
// each test.
class DxfSettings : public FreshDatabases
{
protected:
    void TearDown() override
    {
        // The dataset works on the fixture's connection, so it goes before the base class tears
        // the databases down.
        table.reset();
        DxfCfg = TDxfCfgRec{};
        FreshDatabases::TearDown();
    }

    // Opens the table anew, so that a preceding exec is seen. The next call replaces the dataset,
    // and a reference from an earlier call must not be used after it.
    zapra::db::Dataset &open()
    {
        table = std::make_unique<zapra::db::Dataset>(connection(DatabaseKind::Global), QStringLiteral("DXF_CFG"));
        table->open();
        return *table;
    }

    void exec(const QString &sql) { connection(DatabaseKind::Global).exec(sql); }

    std::unique_ptr<zapra::db::Dataset> table;
};

} // namespace

TEST_F(DxfSettings, ANewGlobalDatabaseHoldsACompleteDefaultRow)
{
    zapra::db::Dataset &t = open();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_TRUE(CheckDxfCfg(t));
    LeseDXF_CFG(t);

    EXPECT_EQ(PartsListDelimiter, QLatin1Char(';'));
    EXPECT_TRUE(PartsListWithTitles);
    EXPECT_TRUE(DxfDialog.UseOptionen);
    EXPECT_TRUE(DxfDialog.Lageplan2);
    EXPECT_FALSE(DxfDialog.OutputSideView);
    EXPECT_GT(DxfDialog.STK_TXT_HIGHT, 0);
    EXPECT_EQ(DxfDialog.FRM_TXT_HIGHT, DxfDialog.STK_TXT_HIGHT);
    EXPECT_EQ(DxfDialog.INFO_CO_LN, DxfDialog.STK_CO_LN);
    EXPECT_DOUBLE_EQ(t.field(QStringLiteral("P_B")).asFloat(), 420.0);
    EXPECT_DOUBLE_EQ(t.field(QStringLiteral("P_H")).asFloat(), 297.0);

    const QStringList layers = {fieldText(DxfCfg.LY_DWG_CONT).trimmed(), fieldText(DxfCfg.LY_DWG_DASHDOT).trimmed(),
                                fieldText(DxfCfg.LY_DWG_HIDDEN).trimmed(), fieldText(DxfCfg.LY_DIM).trimmed(),
                                fieldText(DxfCfg.LY_POSITION).trimmed(),   fieldText(DxfCfg.LY_WELD).trimmed(),
                                fieldText(DxfCfg.LY_NOTATION).trimmed(),   fieldText(DxfCfg.STK_LY).trimmed()};
    // The set drops duplicates, so a size of 8 means that no two of the eight layers share a name.
    const std::set<QString> distinct(layers.begin(), layers.end());
    EXPECT_EQ(distinct.size(), 8u);
    // Upper-case letters, digits, underscore, dollar and hyphen, 1 to 31 characters long.
    const QRegularExpression valid(QStringLiteral("^[A-Z0-9_$-]{1,31}$"));
    for (const QString &layer : layers) {
        EXPECT_TRUE(valid.match(layer).hasMatch()) << layer.toStdString();
        for (const char *fixed : FixedLayerNames)
            EXPECT_NE(layer, QString::fromLatin1(fixed));
    }
}

TEST_F(DxfSettings, TheRecordHasTheLibrarysLayout)
{
    // Sixty letters overfill the 50-unit field, while PL leaves 48 units to be padded.
    exec(QStringLiteral("UPDATE DXF_CFG SET LY_DWG_CONT = '%1', CO_LN_CONT = 3, TXT_HIGH_NOT = 44, "
                        "STK_LY = 'PL', TAKEOUT_DIM_ONLY = 1")
             .arg(QString(60, QLatin1Char('A'))));
    LeseDXF_CFG(open());
    // The offsets are bytes. A name takes 50 units of 2 bytes, so the colour after the first name
    // is at 100. The height at 764 ends at 768, two single bytes follow, and the next name starts
    // at 770, with further names at 870, 970 and 1070.
    const auto *bytes = reinterpret_cast<const unsigned char *>(&DxfCfg);
    EXPECT_EQ(fieldText(DxfCfg.LY_DWG_CONT), QString(50, QLatin1Char('A'))) << "cut to 50";
    EXPECT_EQ(textAt(DxfCfg, 770), QStringLiteral("PL"));
    EXPECT_EQ(fieldText(DxfCfg.STK_LY), QStringLiteral("PL") + QString(48, QLatin1Char(' '))) << "blank-padded";
    EXPECT_EQ(textAt(DxfCfg, 870), QStringLiteral("FRAME"));
    EXPECT_EQ(textAt(DxfCfg, 970), QStringLiteral("DETAILS"));
    EXPECT_EQ(textAt(DxfCfg, 1070), QStringLiteral("INFO_TXT"));
    EXPECT_EQ(textAt(DxfCfg, 1470), QStringLiteral("PIPE"));
    EXPECT_EQ(textAt(DxfCfg, 2470), QStringLiteral("LAYER16"));
    std::int32_t colour = 0;
    std::memcpy(&colour, bytes + 100, 4);
    EXPECT_EQ(colour, 3);
    std::int32_t height = 0;
    std::memcpy(&height, bytes + 764, 4);
    EXPECT_EQ(height, 44);
    EXPECT_EQ(bytes[768], 1);
    EXPECT_EQ(bytes[769], 0);
    // The name at 2470 ends at 2570. The two bytes behind it, up to 2572, must be zero.
    EXPECT_EQ(bytes[2570], 0);
    EXPECT_EQ(bytes[2571], 0);
}

TEST_F(DxfSettings, TheRowWithTheLowestIdIsUsed)
{
    exec(QStringLiteral("INSERT INTO DXF_CFG (ID, LY_DWG_CONT, TRENNER) VALUES (7, 'SEVEN', '#')"));
    // Inserted last but with the lowest ID, so the order of insertion cannot be what selects it.
    exec(QStringLiteral("INSERT INTO DXF_CFG (ID, LY_DWG_CONT, TRENNER, EXTENTION) VALUES (0, 'ZERO', ' ', 0)"));
    LeseDXF_CFG(open());
    EXPECT_EQ(fieldText(DxfCfg.LY_DWG_CONT).trimmed(), QStringLiteral("ZERO"));
    EXPECT_EQ(PartsListDelimiter, QLatin1Char(' ')) << "a blank delimiter survives";
    EXPECT_FALSE(PartsListWithTitles);
    EXPECT_TRUE(CheckDxfCfg(*table));
    // TearDown resets DxfCfg but not these two globals, so they get their default values back
    // here.
    PartsListWithTitles = true;
    PartsListDelimiter = QLatin1Char(';');
}

TEST_F(DxfSettings, AnIncompleteRowFailsTheCheck)
{
    // The column has to accept NULL first, or the second UPDATE below would be refused.
    ASSERT_EQ(isql(databaseFile(DatabaseKind::Global),
                   QStringLiteral("ALTER TABLE DXF_CFG ALTER COLUMN SPRACHE DROP NOT NULL; COMMIT;"))
                  .exitCode,
              0);
    exec(QStringLiteral("UPDATE DXF_CFG SET SPRACHE = ''"));
    EXPECT_FALSE(CheckDxfCfg(open()));
    exec(QStringLiteral("UPDATE DXF_CFG SET SPRACHE = NULL"));
    EXPECT_FALSE(CheckDxfCfg(open()));
    exec(QStringLiteral("DELETE FROM DXF_CFG"));
    EXPECT_FALSE(CheckDxfCfg(open()));
    // Uses the dataset opened one line above: without a row, reading throws instead of filling the
    // record.
    EXPECT_THROW(LeseDXF_CFG(*table), EDxfSettingsError);
}

TEST_F(DxfSettings, AnEmptyDelimiterIsAClearErrorAndChangesNothing)
{
    exec(QStringLiteral("UPDATE DXF_CFG SET TRENNER = '', LY_DWG_CONT = 'CHANGED'"));
    // Eight bytes are the four units of KEEP. They survive only if the delimiter is checked before
    // the record is written, since the row now holds CHANGED for this field.
    std::memcpy(DxfCfg.LY_DWG_CONT, u"KEEP", 8);
    try {
        LeseDXF_CFG(open());
        // FAIL returns from the test, so the handler below sees nothing but the error of
        // LeseDXF_CFG.
        FAIL() << "no error";
    } catch (const EDxfSettingsError &error) {
        EXPECT_NE(std::string(error.what()).find("TRENNER"), std::string::npos);
    }
    EXPECT_EQ(QString::fromUtf16(DxfCfg.LY_DWG_CONT, 4), QStringLiteral("KEEP"));
}

TEST_F(DxfSettings, AMissingColumnGivesTheInstallationMessage)
{
    // One column fewer changes the field count, which the check reports before it can miss the
    // value itself.
    const ProcessResult dropped =
        isql(databaseFile(DatabaseKind::Global), QStringLiteral("ALTER TABLE DXF_CFG DROP SPRACHE; COMMIT;"));
    ASSERT_EQ(dropped.exitCode, 0) << dropped.err.toStdString();
    try {
        CheckDxfCfg(open());
        FAIL() << "no error";
    } catch (const EDxfSettingsError &error) {
        EXPECT_EQ(std::string(error.what()),
                  "Error found in table \"DXF_CFG.DB\":\rNumber of fields are different to expected 43 field "
                  "count.Please check your ZAPRA installation.");
    }
}
