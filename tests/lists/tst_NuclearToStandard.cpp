// Drawings for increased requirements turned into standard drawings: the
// number of each part from the catalogue its first digit names, the
// article's characters 5 and 6, one transaction per drawing, the window's
// start rule and its stop at a drawing that cannot be transformed.

#include "ListsFixture.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "data/catalogue/uCatalogueTable.h"
#include "lists/gui/MIVS71.h"
#include "lists/uNuclearToStandard.h"

#include <QCheckBox>
#include <QToolButton>

#include <memory>

using namespace zapra::test;
using zapra::demo::DemoDrawing;

namespace {

// Gives each test three drawings flagged with K_KERNTECH = 1 and the means to hang parts on them
// and read them back. A test first adds its parts, then opens the data modules and releases the
// catalogue tables, and only then transforms. Parts and Flags read the project database afterwards
// as rows of text, so the checks see what was stored and not what a window shows. The flag falling
// to 0 is the sign that a drawing was transformed.
class NuclearToStandard : public ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        QList<DemoDrawing> rows;
        for (int n = 1; n <= 3; ++n) {
            DemoDrawing d;
            d.runningNumber = n;
            rows << d;
        }
        zapra::demo::AddDemoDrawings(connection(zapra::data::DatabaseKind::Project), rows);
        // Without a WHERE clause this flags all three drawings, so every one of them is a
        // candidate until a test transforms it.
        connection(zapra::data::DatabaseKind::Project).exec(QStringLiteral("UPDATE KONSTR10 SET K_KERNTECH = 1"));
    }

    void TearDown() override
    {
        // The catalogue tables are released while the base fixture is still up; its TearDown comes
        // last.
        zapra::data::ReleaseCatalogueTables();
        ListsFixture::TearDown();
    }

    // Running number 1 gives 100000001. The running number has to stay below 1000000, or it would
    // spill into the digits above it.
    static qint64 Key(int running) { return 100LL * 1000000 + running; }

    // `code` is the eight-digit number, `number` and `article` are the texts the transformation
    // may rewrite. Price 12.5, weight 3.25 and flag 1 are the same for every part, so a test can
    // tell that they were left alone.
    void AddPart(int running, int code, const QString &number, const QString &article)
    {
        insertMinimalRow(connection(zapra::data::DatabaseKind::Project), QStringLiteral("KONBTL10"),
                         {"KB_F_NR_AUS", "KB_POS", "KB_BTL_8", "KB_BTL", "KB_BTL_ZUS", "KB_ANZ", "KB_PRS", "KB_GEW", "KB_HD_KZ"},
                         {Key(running), 1, code, number, article, 1, 12.5, 3.25, 1});
    }

    // Ordering by ID lets a test address the parts by index in the order it added them. The
    // columns of a row are joined by blanks, number and article first.
    QStringList Parts(int running)
    {
        return ProjectRows(QStringLiteral("SELECT KB_BTL, KB_BTL_ZUS, KB_PRS, KB_GEW, KB_HD_KZ FROM KONBTL10 WHERE "
                                          "KB_F_NR_AUS = %1 ORDER BY ID")
                               .arg(Key(running)));
    }

    QStringList Flags() { return ProjectRows(QStringLiteral("SELECT K_LFD_NR, K_KERNTECH FROM KONSTR10 ORDER BY K_LFD_NR")); }
};

} // namespace

// The third part shows both changes: code 61010000 gets the number 610100, whose characters 5 and
// 6 are "00", and these replace the "10" in K61010-SP to give K61000-SP. In the first two parts
// the article already has the right characters and stays as it is.
TEST_F(NuclearToStandard, NumbersFromTheCatalogueTheFirstDigitNames)
{
    AddPart(1, 41001090, QStringLiteral("K10109"), QStringLiteral("K10109-HD"));
    AddPart(1, 39050000, QStringLiteral("K90500"), QStringLiteral("K90500"));
    AddPart(1, 61010000, QStringLiteral("K61010"), QStringLiteral("K61010-SP"));
    AddPart(1, 61099999, QStringLiteral("K61099"), QStringLiteral("X1234"));
    OpenDataModules();
    zapra::data::ReleaseCatalogueTables();
    QString reason;
    ASSERT_TRUE(zapra::lists::TransformToStandard(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, Key(1), reason)) << reason.toStdString();
    const QStringList parts = Parts(1);
    ASSERT_EQ(parts.size(), 4);
    // Prices, weights and hot-dip flags stay.
    for (const QString &row : parts)
        EXPECT_TRUE(row.contains(QStringLiteral(" 12.5")) && row.contains(QStringLiteral(" 3.25")) && row.endsWith(QStringLiteral(" 1")))
            << row.toStdString();
    EXPECT_TRUE(parts.at(0).startsWith(QStringLiteral("410109 K10109-HD "))) << parts.at(0).toStdString();
    EXPECT_TRUE(parts.at(1).startsWith(QStringLiteral("390500 K90500 "))) << parts.at(1).toStdString();
    EXPECT_TRUE(parts.at(2).startsWith(QStringLiteral("610100 K61000-SP "))) << parts.at(2).toStdString();
    // No catalogue row: the number stays; a short article is kept.
    EXPECT_TRUE(parts.at(3).startsWith(QStringLiteral("K61099 X1234 "))) << parts.at(3).toStdString();
    // Only the drawing whose key was passed loses its flag.
    EXPECT_EQ(Flags(), (QStringList{"1 0", "2 1", "3 1"}));
    // The number 6101 has no characters 5 and 6 to hand over, so the article comes back unchanged.
    EXPECT_EQ(zapra::lists::StandardArticleText(QStringLiteral("K61010-SP"), QStringLiteral("6101")),
              QStringLiteral("K61010-SP"));
}

TEST_F(NuclearToStandard, TheWindowStartsOnlyWhenAskedAndStopsAtARefusedDrawing)
{
    for (int n = 1; n <= 3; ++n)
        AddPart(n, 61010000, QStringLiteral("K61010"), QStringLiteral("K61010"));
    // The trigger makes the database refuse any update of drawing 2's parts, which fails the run
    // in its middle. It does not touch inserts. SET TERM is needed because the trigger body itself
    // contains semicolons.
    const auto r = isql(databaseFile(zapra::data::DatabaseKind::Project),
                        QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused by the test';\nSET TERM ^ ;\n"
                                       "CREATE TRIGGER T_REFUSE FOR KONBTL10 BEFORE UPDATE AS BEGIN\n"
                                       "  IF (NEW.KB_F_NR_AUS = %1) THEN EXCEPTION E_REFUSED;\nEND^\nSET TERM ; ^\nCOMMIT;\n")
                            .arg(Key(2)));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    OpenDataModules();
    zapra::data::ReleaseCatalogueTables();
    std::unique_ptr<TFMIVS71> form(T_TemplateFormSelGrids::CreateForm<TFMIVS71>());
    // Three drawings and the header row.
    EXPECT_EQ(form->StringGrid1->RowCount(), 4);
    form->NachRechts->click();
    // Having drawings chosen is not enough: START follows the check box, both when it is ticked
    // and when it is cleared again.
    EXPECT_FALSE(form->START->isEnabled());
    form->TN2S->setChecked(true);
    EXPECT_TRUE(form->START->isEnabled());
    form->TN2S->setChecked(false);
    EXPECT_FALSE(form->START->isEnabled());
    form->TN2S->setChecked(true);

    // The answer must be queued before the click, because the question is asked while click() is
    // still running.
    messages.Answer(mrNo);
    form->START->click();
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("Cancled!"));
    EXPECT_EQ(Flags(), (QStringList{"1 1", "2 1", "3 1"}));

    messages.Clear();
    messages.Answer(mrYes);
    form->START->click();
    // Counted after Clear(): the question answered with Yes, and the message about the refused
    // drawing.
    ASSERT_EQ(messages.Requests().size(), 2u);
    EXPECT_TRUE(messages.Requests().back().text.startsWith(QStringLiteral("Drawing 100000002 can not be transformed: ")))
        << messages.Requests().back().text.toStdString();
    EXPECT_TRUE(messages.Requests().back().text.contains(QStringLiteral("refused by the test")));
    // The first drawing is transformed; the refused one is whole, flag
    // included; the run stopped before the third.
    EXPECT_EQ(Flags(), (QStringList{"1 0", "2 1", "3 1"}));
    EXPECT_TRUE(Parts(1).at(0).startsWith(QStringLiteral("610100 K61000 ")));
    EXPECT_TRUE(Parts(2).at(0).startsWith(QStringLiteral("K61010 K61010 ")));
    EXPECT_TRUE(Parts(3).at(0).startsWith(QStringLiteral("K61010 K61010 ")));
}
