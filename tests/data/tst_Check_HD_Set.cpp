// Galvanising flags per project and type code, and pictures in blob
// columns (the customer logo).
#include "CatalogueFixture.h"

#include "data/catalogue/Check_HD_Set.h"
#include "data/pictures/TBolbFieldHelperU.h"

#include <QFile>
#include <QImage>
#include <QSqlQuery>

namespace {

// Checks two features against the fixture's databases: type code flags kept per project in
// TYPE_IN_HD, and pictures kept in a blob field of FIRDAT. The flag tests write through
// SaveHdFlags or plain SQL and then compare the module's answers with what the table holds, so a
// wrong write and a wrong read cannot hide each other. Catalogue reads pass through shared
// records: the key goes into T_STA_Rec, PGSTAT_ReadDirect fills the rest, and ReadStatus tells the
// outcome. The picture tests put FIRDAT into edit mode before they change the field, and count the
// messages shown.
class HdFlags : public zapra::test::CatalogueFixture
{
protected:
    /// The stored flags of a project: type code -> flag, in key order.
    std::vector<std::pair<QString, int>> storedFlags(qint64 projectId)
    {
        // KBEZ sorts as text, not as a number, so 210 comes before 43 in the expected lists.
        QSqlQuery q = project().exec(
            QStringLiteral("SELECT KBEZ, HD_KZ FROM TYPE_IN_HD WHERE PRJINF_ID = ? ORDER BY KBEZ"), {projectId});
        std::vector<std::pair<QString, int>> flags;
        while (q.next())
            flags.emplace_back(q.value(0).toString(), q.value(1).toInt());
        return flags;
    }
};

TEST(HdFlagArray, GetAndSetActOnTheFirstElementOfTheTypeCode)
{
    // 210 stands twice with opposite flags, so the answer shows which element was used: true can
    // only come from the first.
    T_HD_KZ_Rec_Array flags = {{210, true}, {43, false}, {210, false}};
    EXPECT_TRUE(GetHdFlag(flags, 210));
    EXPECT_FALSE(GetHdFlag(flags, 43));
    EXPECT_FALSE(GetHdFlag(flags, 999));

    SetHdFlag(true, flags, 43);
    SetHdFlag(false, flags, 210);
    // A code that is not in the array is ignored, not appended; the size stays 3.
    SetHdFlag(true, flags, 999);
    EXPECT_EQ(flags.size(), 3u);
    EXPECT_TRUE(flags[1].HD_KZ);
    EXPECT_FALSE(flags[0].HD_KZ);
    EXPECT_FALSE(flags[2].HD_KZ);
    EXPECT_FALSE(GetHdFlag(flags, 999));
}

TEST_F(HdFlags, SavingInsertsMissingRowsAndUpdatesTheOthersOfItsProjectOnly)
{
    ensureProject(2);
    // Project 2 holds the same code 210, so a save for project 1 that missed the project filter
    // would show up in this row.
    setHdFlag(2, QStringLiteral("210"), true);
    SaveHdFlags({{210, true}, {43, false}}, 1);
    EXPECT_EQ(storedFlags(1), (std::vector<std::pair<QString, int>>{{"210", 1}, {"43", 0}}));

    T_HD_KZ_Rec_Array flags;
    LoadHdFlags(flags, 1);
    ASSERT_EQ(flags.size(), 2u);
    SetHdFlag(true, flags, 43);
    SetHdFlag(false, flags, 210);
    // The second save mixes both cases: 210 and 43 have rows to update, 790 needs a new one. Three
    // stored rows mean that nothing was inserted twice.
    flags.push_back({790, true});
    SaveHdFlags(flags, 1);
    EXPECT_EQ(storedFlags(1), (std::vector<std::pair<QString, int>>{{"210", 0}, {"43", 1}, {"790", 1}}));
    EXPECT_EQ(storedFlags(2), (std::vector<std::pair<QString, int>>{{"210", 1}}));

    // The array still holds three elements from before; a size of 1 shows that loading replaces
    // the contents instead of adding to them.
    LoadHdFlags(flags, 2);
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0].KBEZ, 210);
    EXPECT_TRUE(flags[0].HD_KZ);
    LoadHdFlags(flags, 3);
    EXPECT_TRUE(flags.empty());
}

TEST_F(HdFlags, ATypeCodeTextIsGalvanisedWhenTheCurrentProjectSaysSo)
{
    setHdFlag(1, QStringLiteral("123"), true);
    setHdFlag(1, QStringLiteral("43"), false);
    setHdFlag(2, QStringLiteral("790"), true);
    const struct
    {
        const char *text;
        // The text is compared by its number, so blanks around it and a leading zero do not
        // matter, while 12a is no number at all. 43 has a row that says no, 790 is set for project
        // 2 only, and 999 has no row.
        bool set;
    } cases[] = {{"123", true}, {" 123 ", true}, {"0123", true}, {"12a", false}, {"", false},
                 {"43", false}, {"790", false}, {"999", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsHdSetForType(QLatin1String(c.text)), c.set) << '"' << c.text << '"';
}

// The keyed read keeps what it worked out per catalogue row; its answers
// must still follow the flags as they change, however they are written.
TEST_F(HdFlags, KeyedStandardPartReadsFollowTheFlagsAsTheyChange)
{
    const double keys[] = {11010115, 11011115, 21009118, 21010118, 21011118, 25410118, 29110100, 29111100,
                           61010000, 62010000, 66020400, 67020300, 70010000, 79010000, 79410100, 93410000};
    // The stored flag of a type code, asked of the table itself.
    const auto storedFlag = [this](qint64 typeCode) {
        // Without a row the result must count as 0, as in the first phase, where no flag is stored
        // yet. Should a code have several rows, the lowest ID decides.
        return project()
                   .scalar(QStringLiteral("SELECT FIRST 1 HD_KZ FROM TYPE_IN_HD WHERE PRJINF_ID = 1 AND KBEZ = ? ORDER BY ID"),
                           {typeCode})
                   .toInt()
               != 0;
    };
    // Set once for all phases, so a different STA_HD_SET in a later phase comes from the stored
    // flags.
    KFields.K_HD_KZ = true;
    MoveStr2Chars(KFields.K_RDM_KZ, QStringLiteral(" "));
    // Reads every key and counts the rows marked galvanised.
    const auto checkAll = [&](const char *phase, int &galvanised) {
        galvanised = 0;
        for (double key : keys) {
            SCOPED_TRACE(std::string(phase) + " " + std::to_string(key));
            T_STA_Rec.STA_NRN = key;
            PGSTAT_ReadDirect();
            ASSERT_EQ(ReadStatus, 0);
            bool ok = false;
            const qint64 typeCode = zapra::test::Text(T_STA_Rec.STA_KBEZ).trimmed().toLongLong(&ok);
            // A failed conversion yields 0, which would quietly look up the flag of type code 0.
            ASSERT_TRUE(ok);
            EXPECT_EQ(T_STA_Rec.STA_HD_SET, storedFlag(typeCode));
            galvanised += T_STA_Rec.STA_HD_SET ? 1 : 0;
            // Comparing doubles with == works here, as whole numbers of eight digits are held
            // exactly.
            if (key == 21010118) { // galvanising possible, priced without a width
                EXPECT_DOUBLE_EQ(T_STA_Rec.STA_PRS,
                                 storedPrice(1, QStringLiteral("210101"), 0, T_STA_Rec.STA_HD_SET ? "CUR_PRS_HD" : "CUR_PRS"));
            }
        }
    };
    ProjectCurrency = 1;
    int galvanised = -1;
    checkAll("no flags", galvanised);
    EXPECT_EQ(galvanised, 0);
    SaveHdFlags({{210, true}, {110, true}, {790, true}, {291, false}}, 1);
    checkAll("saved", galvanised);
    // Agreement with the table would also hold if no key met a flagged type, so at least one must
    // come out galvanised.
    EXPECT_GT(galvanised, 0);
    // Both values are turned round, so an answer remembered from the phase before would be wrong
    // for either code.
    SaveHdFlags({{210, false}, {291, true}}, 1);
    checkAll("saved again", galvanised);
    EXPECT_GT(galvanised, 0);
    // Written by a statement of its own, then the module's rows read again.
    project().exec(QStringLiteral("UPDATE TYPE_IN_HD SET HD_KZ = 1 WHERE PRJINF_ID = 1 AND KBEZ = 210"));
    // The UPDATE went past this dataset, whose rows may still hold the old flag until they are
    // read again.
    DM_ZAPRA_PRJDB->TYPE_IN_HD.refresh();
    checkAll("written and read again", galvanised);
    // Another project: its flags, none of project 1's.
    setHdFlag(2, QStringLiteral("660"), true);
    // Project 2 keeps its flag for 660, so a count of zero afterwards also shows that it does not
    // leak into project 1.
    project().exec(QStringLiteral("UPDATE TYPE_IN_HD SET HD_KZ = 0 WHERE PRJINF_ID = 1"));
    DM_ZAPRA_PRJDB->TYPE_IN_HD.refresh();
    checkAll("all off", galvanised);
    EXPECT_EQ(galvanised, 0);
}

// ---- pictures

class Pictures : public zapra::test::CatalogueFixture
{
protected:
    zapra::db::Field logo() { return DM_ZAPRA_GLOBDAT->FIRDAT.field(QStringLiteral("BITMAP_BLOB")); }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder() + QLatin1Char('/') + name;
        // The file is closed when this object goes out of scope, so the bytes are written out
        // before the caller uses the path.
        QFile file(path);
        // EXPECT_ rather than ASSERT_, which cannot be used in a function that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(Pictures, AnEmptyLogoShowsNothing)
{
    // Starts as a real 4 x 4 picture, so a null one afterwards proves that it was cleared.
    QImage picture(4, 4, QImage::Format_RGB32);
    CopyToPicture(logo(), picture);
    EXPECT_TRUE(picture.isNull());
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(Pictures, AnImageFileIsStoredAndShownAgain)
{
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    // One odd pixel off the centre line and unequal sides would reveal a flipped or turned
    // picture; PNG is lossless, so colours can be compared exactly.
    image.setPixelColor(3, 2, QColor(250, 5, 5));
    const QString png = folder() + QStringLiteral("/logo.png");
    ASSERT_TRUE(image.save(png));

    zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
    user.edit();
    LoadFromImageFile(logo(), png);
    user.post();
    // Reads the row again, so the checks below see what was stored and not the edit buffer.
    user.refresh();

    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The field holds the file byte for byte; the picture is not encoded anew.
    EXPECT_EQ(logo().value().toByteArray(), file.readAll());
    QImage shown;
    CopyToPicture(logo(), shown);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(7, 5));
    EXPECT_EQ(shown.pixelColor(3, 2), QColor(250, 5, 5));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(10, 120, 200));
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(Pictures, AFileThatIsNoImageClearsTheFieldAndSaysWhy)
{
    zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
    user.edit();
    // Gives the field a value first, so that null afterwards means cleared and not merely never
    // filled.
    user.setValue(QStringLiteral("BITMAP_BLOB"), QByteArray("old logo"));
    // The name ends in .png but the content is text: the content decides.
    LoadFromImageFile(logo(), writeFile(QStringLiteral("notes.png"), "just some text, no picture"));
    EXPECT_TRUE(logo().isNull());
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().front().type, mtCustom);
    EXPECT_FALSE(messages.Requests().front().text.isEmpty());

    LoadFromImageFile(logo(), folder() + QStringLiteral("/missing.png"));
    EXPECT_TRUE(logo().isNull());
    // The field was already null, so the second message is what shows that the missing file was
    // noticed.
    EXPECT_EQ(messages.Requests().size(), 2u);
    user.cancel();
}

TEST_F(Pictures, StoredBytesThatAreNoImageShowNothingAndSayWhy)
{
    zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
    user.edit();
    // The length counts 0x89 as one byte plus ten characters. The data begins like a PNG signature
    // and then breaks off.
    user.setValue(QStringLiteral("BITMAP_BLOB"), QByteArray("\x89PNG broken", 11));
    QImage picture(2, 2, QImage::Format_RGB32);
    CopyToPicture(logo(), picture);
    EXPECT_TRUE(picture.isNull());
    // Unlike an empty field, which shows nothing silently, unreadable bytes give one message.
    EXPECT_EQ(messages.Requests().size(), 1u);
    user.cancel();
}

} // namespace
