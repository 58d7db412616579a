// The DXF settings editor over a fresh global database: page sizes, the
// delimiter, the close checks, the layer-name checks, and what reaches the
// database on Yes, No and saving (checked with isql-fb).

#include "ExportFixture.h"

#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/uFirstRunSetup.h"
#include "export/gui/MIVS3O.h"
#include "export/gui/RadioGroup.h"
#include "platform/db/Dataset.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace zapra::test;
using zapra::data::DatabaseKind;

namespace {

// Drives TFMIVS3O as a user would, by typing, saving and closing, and compares three places: the
// messages collected by the presenter, the dataset of the data module, and the row in the database
// file. The last is read by a separate isql process, which sees committed data only, so an edit
// that was never committed cannot pass as stored.
class DxfSettingsEditor : public ExportFixture
{
protected:
    /// A value of the settings row as isql-fb reads it.
    QString Stored(const QString &column)
    {
        // The value is wrapped in < and > so that its own blanks can be told from the ones isql
        // prints around it.
        const ProcessResult result = isql(databaseFile(DatabaseKind::Global),
                                          QStringLiteral("SET HEADING OFF;\nSELECT '<' || %1 || '>' FROM DXF_CFG;\n").arg(column));
        const qsizetype begin = result.out.indexOf(QLatin1Char('<'));
        const qsizetype end = result.out.indexOf(QLatin1Char('>'), begin);
        // Without both marks the result is "?", which matches none of the expected values. A value
        // that itself holds > would be cut there.
        return begin < 0 || end < 0 ? QStringLiteral("?") : result.out.mid(begin + 1, end - begin - 1);
    }

    void Type(QLineEdit *edit, const QString &text)
    {
        // Clearing and typing go through the line edit's editing path and emit textEdited, which
        // setText would not. An empty text just leaves the field cleared.
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
    }

    QStringList Texts() const
    {
        QStringList texts;
        for (const TMessageRequest &request : messages.Requests())
            texts << request.text;
        return texts;
    }
};

} // namespace

TEST_F(DxfSettingsEditor, PaperSizesSetTheLandscapePage)
{
    TFMIVS3O editor(nullptr, 0);
    EXPECT_EQ(editor.cbPaperSize->currentIndex(), -1);
    EXPECT_EQ(TPaperSizeComboBox::ItemFields(editor.cbPaperSize->itemText(1)),
              (QStringList{"Letter", "215.9 x 279.4mm", "8.5 x 11\""}));
    // The larger measure becomes the width: Letter is listed as 215.9 x 279.4 and gives a page
    // 279.4 wide and 215.9 high.
    const struct
    {
        int item;
        const char *width;
        const char *height;
    } cases[] = {{0, "297", "210"}, {1, "279.4", "215.9"}, {2, "420", "297"}, {3, "431.8", "279.4"}};
    for (const auto &c : cases) {
        editor.cbPaperSizeChange(c.item);
        EXPECT_EQ(editor.Edit("P_B")->text(), QString::fromLatin1(c.width));
        EXPECT_EQ(editor.Edit("P_H")->text(), QString::fromLatin1(c.height));
    }
    editor.cbPaperSizeChange(1);
    ASSERT_TRUE(editor.SpeichernClick());
    // Compared as numbers, so the count of decimals isql prints does not matter.
    EXPECT_EQ(Stored("P_B").toDouble(), 279.4);
    EXPECT_EQ(Stored("P_H").toDouble(), 215.9);
}

TEST_F(DxfSettingsEditor, AnUnknownDelimiterShowsSemicolonAndIsSavedSo)
{
    connection(DatabaseKind::Global).exec(QStringLiteral("UPDATE DXF_CFG SET TRENNER = 'x', SPRACHE = 'F', EXTENTION = 0"));
    // The data modules are closed and opened again so that the editor starts from the row just
    // changed by SQL.
    FreeDataModules();
    OpenDataModules();
    TFMIVS3O editor(nullptr, 1);
    // The stored x is none of the choices, so the semicolon at index 1 is shown.
    EXPECT_EQ(editor.TRNNER->ItemIndex(), 1);
    EXPECT_EQ(editor.RadioGroup1->ItemIndex(), 2);
    EXPECT_EQ(editor.STUECKLISTE->ItemIndex(), 1);
    EXPECT_EQ(editor.RG_TEC_VER->ItemIndex(), 0) << "TEC version 1.0";
    // Showing the substitute does not mark the row as changed, yet saving writes it, as the stored
    // value below proves.
    EXPECT_FALSE(editor.DataChanged);
    ASSERT_TRUE(editor.SpeichernClick());
    EXPECT_EQ(Stored("TRENNER"), QStringLiteral(";"));
    EXPECT_EQ(Stored("SPRACHE"), QStringLiteral("F"));
}

TEST_F(DxfSettingsEditor, SavingUnchangedPostsAndSetsTheTecVersion)
{
    TFMIVS3O editor(nullptr, 1);
    // The index runs against the version: constructor argument 1 is shown as index 0, and index 1
    // gives version 0 after saving.
    editor.RG_TEC_VER->SetItemIndex(1);
    EXPECT_FALSE(editor.DataChanged) << "the TEC version is no change of the row";
    editor.Speichern->click();
    EXPECT_EQ(editor.TecVersion(), 0);
    // Browse means that no edit of the row is left pending after the post.
    EXPECT_EQ(DM_ZAPRA_GLOBDAT->DXF_CFG.state(), zapra::db::Dataset::State::Browse);
    EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(DxfSettingsEditor, CloseChecksRefuseEmptyFieldsInOrder)
{
    TFMIVS3O editor(nullptr, 0);
    editor.show();
    // Two fields are emptied, but a refused close names just one of them: the layer name comes
    // before the page height.
    Type(editor.Edit("STK_LY"), QString());
    Type(editor.Edit("P_H"), QString());
    EXPECT_TRUE(editor.DataChanged);
    EXPECT_FALSE(editor.close());
    EXPECT_EQ(Texts(), QStringList{"Name for layer Parts list missing!"});
    EXPECT_TRUE(editor.isVisible());
    Type(editor.Edit("STK_LY"), QStringLiteral("PARTS"));
    // The presenter keeps adding to its list, so it is emptied before the next attempt.
    messages.Clear();
    EXPECT_FALSE(editor.close());
    EXPECT_EQ(Texts(), QStringList{"Page height missing!"});
}

TEST_F(DxfSettingsEditor, NoDiscardsTheEditsAndYesStoresThem)
{
    {
        TFMIVS3O editor(nullptr, 0);
        editor.show();
        Type(editor.Edit("LY_DIM"), QStringLiteral("DIMS"));
        editor.Check("Rahmen")->setChecked(false);
        // The answer is queued beforehand, because close() asks its question before it returns.
        messages.Answer(mrNo);
        EXPECT_TRUE(editor.close());
        EXPECT_EQ(Texts(), QStringList{"Store modifications?"});
    }
    EXPECT_EQ(Stored("LY_DIM"), QStringLiteral("DIMENSIONS"));
    EXPECT_EQ(Stored("RAHMEN"), QStringLiteral("1"));
    // The data module's own row has to go back as well, not just the file, or the export would use
    // the discarded name.
    EXPECT_EQ(DM_ZAPRA_GLOBDAT->DXF_CFG.value(QStringLiteral("LY_DIM")).toString(), QStringLiteral("DIMENSIONS"))
        << "what the export reads next";

    messages.Clear();
    TFMIVS3O editor(nullptr, 0);
    editor.show();
    Type(editor.Edit("LY_DIM"), QStringLiteral("DIMS"));
    messages.Answer(mrYes);
    EXPECT_TRUE(editor.close());
    EXPECT_EQ(Stored("LY_DIM"), QStringLiteral("DIMS"));
}

TEST_F(DxfSettingsEditor, LeavingALayerEditWithAnotherFieldsNameWarnsOnce)
{
    TFMIVS3O editor(nullptr, 0);
    editor.show();
    QLineEdit *weld = editor.Edit("LY_WELD");
    weld->setFocus();
    Type(weld, QStringLiteral("DIMENSIONS"));
    // The exit handler is called directly, so the check does not depend on real focus changes in
    // the test environment.
    editor.LayerEditExit(weld);
    EXPECT_EQ(Texts(), QStringList{"Layer name of field LY_WELD is identical with layer name of field LY_DIM, please change"});
    editor.LayerEditExit(weld);
    EXPECT_EQ(Texts().size(), 2) << "leaving again repeats it";
    // Lower case passes here but not on saving, where the same name is refused as identical.
    Type(weld, QStringLiteral("dimensions"));
    messages.Clear();
    editor.LayerEditExit(weld);
    EXPECT_TRUE(Texts().isEmpty()) << "this check compares exactly";
}

TEST_F(DxfSettingsEditor, SavingRefusesLayerNamesDxfCannotTake)
{
    const struct
    {
        const char *name;
        const char *message;
    } cases[] = {
        {"FRAME", "Layer name of field LY_WELD is the name of the layer FRAME the program writes itself, please change"},
        {"frame", "Layer name of field LY_WELD is the name of the layer FRAME the program writes itself, please change"},
        {"a:b", "Layer name of field LY_WELD holds a character a DXF layer name cannot hold (< > / \\ \" : ; ? * | = `), "
                "please change"},
        {"dimensions", "Layer name of field LY_WELD is identical with layer name of field LY_DIM, please change"},
    };
    // Each name gets a new editor on the same stored row, and the trace tells which name failed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        TFMIVS3O editor(nullptr, 0);
        editor.show();
        Type(editor.Edit("LY_WELD"), QString::fromLatin1(c.name));
        EXPECT_FALSE(editor.SpeichernClick());
        EXPECT_EQ(Texts(), QStringList{QString::fromLatin1(c.message)});
        messages.Clear();
        // Closing runs the same check, and the single message shows that it comes before the
        // question about storing.
        EXPECT_FALSE(editor.close());
        EXPECT_EQ(Texts(), QStringList{QString::fromLatin1(c.message)});
        Type(editor.Edit("LY_WELD"), QStringLiteral("WELDS"));
        // No stores nothing, so the row still holds WELDS and the next round starts from the same
        // state.
        messages.Answer(mrNo);
        EXPECT_TRUE(editor.close());
        EXPECT_EQ(Stored("LY_WELD"), QStringLiteral("WELDS"));
    }
}
