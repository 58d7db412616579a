// The registry stand-in: keys as groups of an INI file per root key.
#include "platform/registry/Registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zapra::registry;

namespace {

// Each test gets its own temporary folder and maps the CurrentUser root key to an INI file inside
// it, so no key written by one test is there for the next.
class Registry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        // The folder "sub" does not exist yet, so the first write has to create it along with the
        // file.
        SetHiveFile(TRootKey::CurrentUser, fDir.filePath(QStringLiteral("sub/HKCU.ini")));
    }
    // Runs before fDir is destroyed, so the mapping, which outlives the fixture, stops naming a
    // file in a folder about to be removed.
    void TearDown() override { SetHiveFile(TRootKey::CurrentUser, QString()); }
    QTemporaryDir fDir;
};

const QString Key = QStringLiteral("\\Software\\TRAVIK\\ZAPRA2020\\automation\\Debug");

TEST_F(Registry, ValuesRoundTripAndKeysAppearWhenWritten)
{
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists(Key));
    EXPECT_FALSE(reg.OpenKey(Key, false));
    EXPECT_FALSE(reg.OpenKeyReadOnly(Key));

    // Only the true flag creates a missing key; the two failed opens above used the forms that do
    // not.
    ASSERT_TRUE(reg.OpenKey(Key, true));
    reg.WriteInteger(QStringLiteral("Log_Level"), -5);
    reg.WriteBool(QStringLiteral("Override_LogFile"), true);
    // Comma, semicolon and quotes have meanings of their own in INI files, so this text comes back
    // whole only if it is escaped on writing.
    reg.WriteString(QStringLiteral("LogFilename"), QStringLiteral("/tmp/a, b;c \"d\".log"));
    reg.CloseKey();
    EXPECT_TRUE(QFile::exists(fDir.filePath(QStringLiteral("sub/HKCU.ini"))));

    TRegistry again;
    // Forward slashes, no leading separator and a trailing one still name the same key.
    EXPECT_TRUE(again.KeyExists(QStringLiteral("Software/TRAVIK/ZAPRA2020/automation/Debug/")));
    // A parent counts as existing although no value was written directly under it.
    EXPECT_TRUE(again.KeyExists(QStringLiteral("\\Software\\TRAVIK")));
    ASSERT_TRUE(again.OpenKeyReadOnly(Key));
    EXPECT_EQ(again.ReadInteger(QStringLiteral("Log_Level")), -5);
    EXPECT_TRUE(again.ReadBool(QStringLiteral("Override_LogFile")));
    EXPECT_EQ(again.ReadString(QStringLiteral("LogFilename")), QStringLiteral("/tmp/a, b;c \"d\".log"));
    EXPECT_FALSE(again.ValueExists(QStringLiteral("Missing")));
    EXPECT_THROW(again.WriteInteger(QStringLiteral("Log_Level"), 1), ERegistryException); // read-only
}

TEST_F(Registry, TypedReadsRefuseOtherTexts)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Key, true));
    reg.WriteString(QStringLiteral("Log_Level"), QStringLiteral("abc"));
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("Log_Level")), ERegistryException);
    EXPECT_THROW(reg.ReadBool(QStringLiteral("Log_Level")), ERegistryException);
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("Missing")), ERegistryException);
    reg.WriteString(QStringLiteral("Flag"), QStringLiteral("false"));
    EXPECT_FALSE(reg.ReadBool(QStringLiteral("Flag")));
    // Replaces the text "false" under the same name; a number other than 0, here 7, reads as true.
    reg.WriteInteger(QStringLiteral("Flag"), 7);
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Flag")));
    reg.CloseKey();
    EXPECT_THROW(reg.ReadString(QStringLiteral("Flag")), ERegistryException); // no key open
}

} // namespace
