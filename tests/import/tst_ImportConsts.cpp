// The import vocabulary: the field table, the pick list, the default
// column lists and the user's column-list files.

#include "common/TextFiles.h"
#include "import/ImportConsts.h"
#include "import/ImportObject.h"
#include "import/ImportOpt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives back empty bytes when the file can't be opened, so a missing file shows up as a failed
// comparison instead of stopping the test.
QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ImportConsts, TheFieldTableHoldsTheCaptionsExactly)
{
    const auto &names = ImportFieldNames();
    // A field's number is also its place in the table, which is why other code may use it directly
    // as a subscript, as the samples below do.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i].idx, static_cast<int>(i));
    const struct
    {
        int idx;
        const char16_t *caption;
    } samples[] = {{0, u""},           {1, u"Load"},          {15, u"Hanger mark"}, {38, u"Config. No"},
                   {46, u"Botton Con"}, {49, u"Drawing N\u00B0"}, {52, u"Stanchion Feet att."},
                   {54, u"Type 11/25 feet/plate"}, {117, u"B_ROHRBUEG_STAINLS"}, {121, u"ABHEB_SICH_TYP"}};
    for (const auto &s : samples) {
        EXPECT_EQ(names[static_cast<std::size_t>(s.idx)].Name, QString::fromUtf16(s.caption)) << s.idx;
        EXPECT_EQ(ImportFieldIndex(QString::fromUtf16(s.caption)), s.idx);
    }
    // Index 0 belongs to the empty caption and is also the answer for a name that isn't found.
    // Matching is exact: "Botton Con" gives 46, but "Bottom Con", a lower-case "load" or a
    // trailing blank gives 0.
    EXPECT_EQ(ImportFieldIndex(QStringLiteral("Bottom Con")), 0);
    EXPECT_EQ(ImportFieldIndex(QStringLiteral("load")), 0);
    EXPECT_EQ(ImportFieldIndex(QStringLiteral("Load ")), 0);
}

TEST(ImportConsts, ThePickListFollowsTheFieldIndicesInItsOrder)
{
    // Fields 0 to 61 appear once each, in display order, followed by 118 to 120. That makes 62 + 3
    // = 65 entries, so fields such as 117 and 121 are in the table but can't be picked.
    const int order[65] = {0,  31, 32, 33, 34, 38, 39, 3,  4,  5,  6,  16, 17, 18, 19, 10, 11, 12, 13, 14, 15, 2,
                           21, 1,  7,  8,  9,  20, 40, 41, 42, 22, 23, 24, 25, 26, 27, 28, 29, 30, 43, 44, 35, 36,
                           37, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 118, 119, 120};
    const auto &list = ImportFieldPickList();
    for (std::size_t i = 0; i < 65; ++i) {
        EXPECT_EQ(list[i].idx, order[i]) << i;
        EXPECT_EQ(list[i].Name, ImportFieldNames()[static_cast<std::size_t>(order[i])].Name);
    }
}

TEST(ImportConsts, DefaultColumnListsByFormat)
{
    // The list for ftCaesarII depends on a global option, so the test starts from the defaults and
    // goes back to them before its last loop.
    ResetImportOptions();
    const QStringList alias = LoadDefaultColumnList(ftAlias);
    ASSERT_EQ(alias.size(), 18);
    EXPECT_EQ(alias.at(1), QStringLiteral("Config. No"));
    EXPECT_EQ(alias.last(), QStringLiteral("Rot_Z_Turn"));
    EXPECT_EQ(LoadDefaultColumnList(ftSigma).size(), 17);
    EXPECT_EQ(LoadDefaultColumnList(ftSigma).last(), QStringLiteral("Hng_Type"));
    EXPECT_EQ(LoadDefaultColumnList(ftBentley).size(), 17);
    EXPECT_TRUE(LoadDefaultColumnList(ftText).isEmpty());
    EXPECT_TRUE(LoadDefaultColumnList(ftExcel).isEmpty());

    const QStringList newer = LoadDefaultColumnList(ftCaesarII);
    ASSERT_EQ(newer.size(), 29);
    EXPECT_EQ(newer.at(5), QStringLiteral("Move Z"));
    // Without the axial/lateral option the "Move Y" column drops out: 29 names become 28, and
    // "Move Z" moves from position 5 to 4.
    ImpOpt_CaesarAxialLateral = false;
    const QStringList older = LoadDefaultColumnList(ftCaesarII);
    ASSERT_EQ(older.size(), 28);
    EXPECT_EQ(older.at(4), QStringLiteral("Move Z"));
    EXPECT_FALSE(older.contains(QStringLiteral("Move Y")));
    ResetImportOptions();
    // A default caption that gave index 0 would fill a column without binding it to a field.
    for (TFileType type : {ftAlias, ftSigma, ftBentley, ftCaesarII})
        for (const QString &caption : LoadDefaultColumnList(type))
            EXPECT_NE(ImportFieldIndex(caption), 0) << caption.toStdString();
}

TEST(ImportConsts, TheResourcesAreWindows1252WithoutMark)
{
    QFile resource(QStringLiteral(":/rcdata/ZFG_ALIAS_IMPORT"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray bytes = resource.readAll();
    EXPECT_TRUE(bytes.startsWith("Hanger mark\r\nConfig. No\r\n"));
    EXPECT_TRUE(bytes.endsWith("Rot_Z_Turn\r\n"));
}

TEST(ImportConsts, AColumnListFileRoundTripsWithTrailingUnassignedColumns)
{
    QTemporaryDir dir;
    // The list's name is the import file's with the extension replaced: plant.alx gives plant.ZFG
    // in the same folder.
    const QString name = ColumnListFileName(dir.filePath(QStringLiteral("plant.alx")));
    EXPECT_TRUE(name.endsWith(QStringLiteral("/plant.ZFG")));
    // An empty entry stands for a column without a field. It has to survive, because a name's
    // position in the list decides its column.
    const QStringList captions = {QStringLiteral("Hanger mark"), QString(), QStringLiteral(u"Drawing N°"),
                                  QString(), QString()};
    WriteColumnListFile(name, captions);
    // The file is UTF-8 with a byte order mark, and each entry ends with CR LF, the last one
    // included. Five entries give five line ends, so the two empty ones at the end aren't lost on
    // reading.
    EXPECT_EQ(readAll(name), QByteArray("\xEF\xBB\xBFHanger mark\r\n\r\nDrawing N\xC2\xB0\r\n\r\n\r\n"));
    EXPECT_EQ(ReadColumnListFile(name), captions);

    // Written by another program without a mark: Windows-1252.
    QFile ansi(dir.filePath(QStringLiteral("other.ZFG")));
    ASSERT_TRUE(ansi.open(QIODevice::WriteOnly));
    // Byte B0 is the degree sign in Windows-1252 but invalid on its own in UTF-8. Reaching field
    // 49 shows that the missing mark selected the right decoding.
    ansi.write("Load\r\nDrawing N\xB0\r\n");
    ansi.close();
    const QStringList read = ReadColumnListFile(ansi.fileName());
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(ImportFieldIndex(read.at(1)), 49);
    EXPECT_THROW(ReadColumnListFile(dir.filePath(QStringLiteral("missing.ZFG"))), zapra::ETextFileError);
}
