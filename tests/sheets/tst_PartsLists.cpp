// The parts lists of chosen drawings over fresh embedded databases: the
// window, the text file (compared with golden files) and the workbook (read
// back with openpyxl).

#include "CatalogueFixture.h"
#include "common/gui/FormUtils.h"
#include "SheetsTestSupport.h"

#include "../platform/excel/PythonCheck.h"
#include "common/FormatSettings.h"
#include "common/TextFiles.h"
#include "data/config/uZapraV10Config.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "forms/LMULSELCT.h"
#include "platform/excel/Workbook.h"
#include "sheets/DrawingOrder.h"
#include "sheets/DrawingPage.h"
#include "sheets/PartsListExport.h"
#include "sheets/gui/MIV7.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using zapra::test::SetChars;

// One row of a drawing's parts list as the tests state it. Store numbers the rows by their order
// in the list. Material is a number that the lookup installed in SetUp turns into a name, and the
// two dimension texts serve metric and imperial output, so a test can tell by the text which one
// was taken.
struct TPart
{
    const char *Kbez;
    const char *Type;
    int Count;
    double Weight;
    double Price;
    int Material;
    const char *Dimension;
    const char *DimensionInch;
};

// An extra item has no material number or dimension here: Store gives each the text 1.4301 as
// material and E1, E2 and so on as dimension.
struct TExtra
{
    const char *Name;
    const char *Type;
    int Count;
    double Weight;
    double Price;
};

// Drawings are saved through global records and read back by the window from the database. Hooks,
// the default locale and the selection outlive a single test, so TearDown has to put back whatever
// SetUp or a test body changed.
class PartsListsTest : public zapra::test::CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ProgramDir = QStringLiteral("/opt/zapra/bin/");
        // Only number 1 has a name. The rod's 0 and the nut's 7 both give an empty text, which
        // lets the tests check rows without a known material.
        zapra::sheets::SetMaterialLookup([](std::int32_t n) { return n == 1 ? QStringLiteral("S235JR") : QString(); });
        m_locale = QLocale();
        // Stands in for starting a spreadsheet program: it notes the path and answers true,
        // meaning the file was opened. The lambda holds this fixture's address, so it must be
        // removed before the fixture dies.
        zapra::excel::SetOpenFileHook([this](const QString &file) {
            m_opened = file;
            return true;
        });
    }
    // Undoes the global state first and leaves the base class to the end, the reverse of SetUp.
    // The locale is restored here because a test may return early from a failed ASSERT, and a
    // German default would then change the number formats of later tests.
    void TearDown() override
    {
        zapra::excel::SetOpenFileHook({});
        zapra::sheets::SetMaterialLookup({});
        QLocale::setDefault(m_locale);
        MultiSelectionKeys.reset();
        CurrentSupportKeyText.clear();
        PrintSettings = TPrintSettings{};
        // The workbook handed to the hook stays on disk after the export, so the test deletes it.
        // An empty path means that no workbook reached this hook.
        if (!m_opened.isEmpty())
            QFile::remove(m_opened);
        CatalogueFixture::TearDown();
    }

    // Fills the global drawing record, the parts list and the extra items, then saves them as one
    // drawing under number 4 and lfd. With lfd 1 the composed key is the 4000001 that the tests
    // select. The globals still hold this drawing afterwards, so the next call starts by clearing
    // them.
    static void Store(int lfd, const char *mark, int supports, std::initializer_list<TPart> parts,
                      std::initializer_list<TExtra> extras = {})
    {
        // Without these resets a drawing with fewer rows, or with none such as the third one in
        // the workbook test, could take over rows from the drawing stored before it.
        zapra::test::ResetDrawingState();
        ClearPartList();
        ClearExtraItems();
        ClearPartBuffer();
        KFields.K_NR = 4;
        KFields.K_LFD_NR = lfd;
        KFields.K_F_NR_AUS = ComposeSupportKey(4, lfd);
        KFields.K_A_NR = 101;
        KFields.K_ABHG_ANZ = static_cast<std::int16_t>(supports);
        SetChars(KFields.K_POS_NR, QString::fromLatin1(mark));
        SetChars(KFields.K_KDN_ZNR, QStringLiteral("CD-%1").arg(lfd));
        int i = 0;
        for (const TPart &p : parts) {
            // The lists count from 1, so the index is raised before its first use. The first part
            // gets position 1, part number 11010001 and the short text 11011.
            ++i;
            PartList.Count = static_cast<std::int16_t>(i);
            PartList.KB_POS[i] = static_cast<std::int16_t>(i);
            PartList.KB_BTL_8[i] = 11010000 + i;
            PartList.KB_BTL[i] = QStringLiteral("1101%1").arg(i);
            PartList.KB_KBEZ[i] = QString::fromLatin1(p.Kbez);
            PartList.KB_BTL_ZUS[i] = QString::fromLatin1(p.Type);
            PartList.KB_ANZ[i] = static_cast<std::int16_t>(p.Count);
            PartList.KB_GEW[i] = p.Weight;
            PartList.KB_PRS[i] = p.Price;
            PartList.KB_WST[i] = static_cast<std::int16_t>(p.Material);
            PartList.KB_ZUS[i] = QString::fromLatin1(p.Dimension);
            PartList.KB_ZUS_I[i] = QString::fromLatin1(p.DimensionInch);
        }
        int j = 0;
        for (const TExtra &e : extras) {
            // Extra items count from 1 in their own list, apart from the parts. The running number
            // that continues after the parts is made by the output, not here.
            ++j;
            ExtraItemList.Count = static_cast<std::int16_t>(j);
            ExtraItemList.Entry(j).KE_BEZ = QString::fromLatin1(e.Name);
            ExtraItemList.Entry(j).KE_BTL_ZUS = QString::fromLatin1(e.Type);
            ExtraItemList.Entry(j).KE_ANZ = static_cast<std::int16_t>(e.Count);
            ExtraItemList.Entry(j).KE_GEW = e.Weight;
            ExtraItemList.Entry(j).KE_PRS = e.Price;
            ExtraItemList.Entry(j).KE_ZUS = QStringLiteral("E%1").arg(j);
            ExtraItemList.Entry(j).KE_WST = QStringLiteral("1.4301");
        }
        QString error;
        // A failed ASSERT leaves only this function, not the calling test. The test then runs on
        // without the drawing, so this message is the one to read first.
        ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
    }

    /// Prices, metric weights and the user's rate as the window reads them.
    void SetUserOptions(bool metric, bool prices, double rate = 1.1)
    {
        // The UPDATE has no WHERE clause and so sets the options in all rows of FIRDAT.
        auto &user = connection(zapra::data::DatabaseKind::Global);
        user.exec(QStringLiteral("UPDATE FIRDAT SET F_DRCK_GEW_KZ = ?, F_PREISE = ?, F_TGKURS = ?, F_PRS_EINHEIT = ?"),
                  {metric ? 1 : 0, prices ? 1 : 0, rate, QStringLiteral("EUR")});
        // The update went past the dataset that the program reads from, so it is read again here.
        // Call this function before Window, so that the window is built with the new options.
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
    }

    /// The window with `keys` chosen.
    std::unique_ptr<TFMIV7> Window(const QStringList &keys)
    {
        auto window = std::make_unique<TFMIV7>();
        // Replaces the selection dialog: the keys are written to the global selection just as if
        // the user had picked them, and SelectBClick then carries on with them.
        window->RunSelection = [keys](TFMIV7 &) { *MultiSelectionKeys = keys; };
        window->SelectBClick();
        window->SelectOnActivate = false;
        return window;
    }

    // Reads the expected file from the source tree without text mode, so line ends and encoding
    // count in the comparison. A file that cannot be opened is reported by name and gives an empty
    // array, on which the comparison fails as well.
    static QByteArray Golden(const char *name)
    {
        QFile file(QStringLiteral(ZAPRA_TEST_SOURCE_DIR "/tests/fixtures/parts-lists/") + QLatin1String(name));
        if (qEnvironmentVariableIsSet("ZAPRA_UPDATE_GOLDEN"))
            return {};
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    }
    /// The text file of `window` compared with a golden file.
    void ExpectTextFile(TFMIV7 &window, const char *golden)
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bom.txt"));
        // Answers the file dialog with a path in a temporary folder, which is removed together
        // with the file when this function ends.
        window.AskFileName = [file](TFMIV7 &) { return file; };
        window.MAKETXT->click();
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << golden;
        const QByteArray bytes = written.readAll();
        // With ZAPRA_UPDATE_GOLDEN set, the output becomes the new golden file and the function
        // returns before comparing anything. Such a run proves nothing about the content, so look
        // at the changed files before keeping them.
        if (qEnvironmentVariableIsSet("ZAPRA_UPDATE_GOLDEN")) {
            QFile out(QStringLiteral(ZAPRA_TEST_SOURCE_DIR "/tests/fixtures/parts-lists/") + QLatin1String(golden));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
            return;
        }
        EXPECT_EQ(bytes, Golden(golden)) << golden << "\n" << bytes.toStdString();
        EXPECT_EQ(window.StatusBar1->currentMessage(), QStringLiteral("File %1 has been created !").arg(file));
    }

    // The default locale found at the start of the test.
    QLocale m_locale;
    // The path last given to the open hook. It stays empty if the export stopped earlier or if a
    // test installed a hook of its own.
    QString m_opened;
};

// The weight 2.125 is chosen for its rounding: it becomes 2.12 before it is multiplied, so two
// clamps weigh 4.24 and not 4.25. Changing the count or the weight changes the expected numbers in
// several tests and golden files.
const TPart PipeClamp{"42", "42102000", 2, 2.125, 10.0, 1, "D=114.3", "D=4 1/2\""};
const TPart Rod{"11", "11010100", 1, 1.5, 4.0, 0, "L=850", "L=33 1/2\""};
const TPart Nut{"29", "29210000", 3, 2.5, 1.0, 7, "M16", "5/8\""};

// ---- the text file

TEST_F(PartsListsTest, TextFileOfTwoDrawingsWithPricesAndWeightTimesQuantity)
{
    SetUserOptions(true, true);
    Store(1, "H-1", 4, {PipeClamp, Rod});
    // The mark contains a semicolon, so the golden file also fixes how such a character in a field
    // is written.
    Store(2, "A;1", 1, {Nut}, {{"Paint", "PAINT-2", 2, 0.5, 25.0}});
    auto window = Window({QStringLiteral("4000001"), QStringLiteral("4000002")});
    ExpectTextFile(*window, "two-drawings-prices.txt");
}

TEST_F(PartsListsTest, TextFileWithoutPricesAndUnitValues)
{
    SetUserOptions(true, false);
    Store(1, "H-1", 4, {PipeClamp, Rod}, {{"Paint", "PAINT-2", 2, 0.5, 25.0}});
    auto window = Window({QStringLiteral("4000001")});
    // Switches the weights from times quantity to unit values. It is done after the selection, so
    // the export has to follow the box as it stands when the button is clicked.
    window->GewichtAnzahl1->setChecked(false);
    ExpectTextFile(*window, "no-prices-unit-values.txt");
}

TEST_F(PartsListsTest, TextFileInAGermanNumberFormatAndImperialUnits)
{
    // Must come before the window is made and the file written, as the numbers are formatted by
    // the default locale. The rate of 1.0 in the next line keeps the prices unchanged, so only
    // format and units differ.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetUserOptions(false, true, 1.0);
    Store(1, "H-1", 1, {PipeClamp});
    auto window = Window({QStringLiteral("4000001")});
    ExpectTextFile(*window, "german-imperial.txt");
}

TEST_F(PartsListsTest, ACancelledDialogWritesNothingAndAReadOnlyTargetKeepsItsBytes)
{
    SetUserOptions(true, true);
    Store(1, "H-1", 1, {PipeClamp});
    auto window = Window({QStringLiteral("4000001")});
    // Choosing the drawing may have left a message. With the bar emptied first, an empty bar
    // afterwards shows that the cancelled export reported nothing.
    window->StatusBar1->clearMessage();
    // An empty file name is what a cancelled dialog returns.
    window->AskFileName = [](TFMIV7 &) { return QString(); };
    window->MAKETXT->click();
    EXPECT_TRUE(window->StatusBar1->currentMessage().isEmpty());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.txt"));
    {
        // The inner block closes the file, so its bytes are on disk before the export tries to
        // replace them.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old bytes");
    }
    // Makes the write fail whatever rights the test runs with. The hook is global, so it is
    // removed straight after the click, before an ASSERT could end the test.
    zapra::SetTextFileWriteFault([](const QString &) { return false; });
    window->AskFileName = [file](TFMIV7 &) { return file; };
    window->MAKETXT->click();
    zapra::SetTextFileWriteFault({});
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old bytes"));
    // One message in all: the failed write reported an error and the cancelled dialog before it
    // stayed silent.
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].type, mtError);
    EXPECT_FALSE(window->StatusBar1->currentMessage().contains(QStringLiteral("has been created")));
}

TEST_F(PartsListsTest, AnUnknownDescriptionIdStopsTheOutputWithNoFileAndTheToolBarBack)
{
    SetUserOptions(true, true);
    // The description id 4x is not a number, so no description can be found for this part.
    Store(1, "H-1", 1, {TPart{"4x", "X", 1, 1.0, 1.0, 0, "", ""}});
    auto window = Window({});
    *MultiSelectionKeys = QStringList{QStringLiteral("4000001")};
    // The window was made with an empty selection and gets its drawing by hand. Choosing it the
    // usual way could already meet the bad id and add a message, while here the counts below
    // belong to the two exports alone. The buttons are enabled by hand for the same reason.
    window->SelectionCount = 1;
    window->MAKETXT->setEnabled(true);
    window->STARTEXCEL->setEnabled(true);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bom.txt"));
    window->AskFileName = [file](TFMIV7 &) { return file; };
    window->MAKETXT->click();
    EXPECT_FALSE(QFileInfo::exists(file));
    ASSERT_EQ(messages.Requests().size(), 1u);
    window->STARTEXCEL->click();
    // The second message comes from the workbook export: each output reports the bad id once for
    // itself.
    EXPECT_EQ(messages.Requests().size(), 2u);
    EXPECT_TRUE(window->ToolBar1->isEnabled());
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(PartsListsTest, DeletedDrawingsAreLeftOutAndNamed)
{
    SetUserOptions(true, false);
    Store(1, "H-1", 1, {Rod});
    // Drawing 9 was not stored, so its key stands for one deleted after it was chosen.
    auto window = Window({QStringLiteral("4000001"), QStringLiteral("4000009")});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bom.txt"));
    window->AskFileName = [file](TFMIV7 &) { return file; };
    window->MAKETXT->click();
    // One drawing with a single part makes two lines, so the missing drawing adds none.
    EXPECT_EQ(zapra::ReadTextFileLines(file).size(), 2);
    // The status bar names the drawing in its displayed form: key 4000009 appears as 9-3-4, as
    // 4000001 does as 1-3-4.
    EXPECT_TRUE(window->StatusBar1->currentMessage().contains(QStringLiteral("9-3-4")))
        << window->StatusBar1->currentMessage().toStdString();
}

// ---- the workbook

TEST_F(PartsListsTest, WorkbookRowsFollowEachOtherAcrossDrawings)
{
    SetUserOptions(true, false);
    Store(1, "H-1", 2, {PipeClamp, Rod, Nut});
    Store(2, "H-2", 1, {PipeClamp, Rod}, {{"Paint", "PAINT-2", 2, 0.5, 25.0}});
    Store(3, "H-3", 1, {}, {{"Grout", "G-1", 1, 3.25, 5.0}});
    auto window = Window({QStringLiteral("4000001"), QStringLiteral("4000002"), QStringLiteral("4000003")});
    window->STARTEXCEL->click();
    ASSERT_FALSE(m_opened.isEmpty());
    EXPECT_TRUE(window->ToolBar1->isEnabled());
    // Prints each row with its cells separated by bars, each cell led by the first letter of its
    // Python type. A number gives i:2 or f:4.24 and a text s:2, so a number stored as text fails
    // the test. Empty cells print nothing, and the 14th column, which has no title, shows as the
    // bar at the end.
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=14):\n"
        "    print('|'.join('' if c.value is None else type(c.value).__name__[0] + ':' + str(c.value) for c in row))\n");
    const auto result = zapra::test::runPython(script, {m_opened});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    // One title row and 3 + 3 + 1 items. A blank row between the drawings would raise the count.
    ASSERT_EQ(lines.size(), 8) << result.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("s:Drw n\u00b0|s:Nr.|s:U-Positions-Nr.|s:Kunden Zng.-Nummer|s:Bezeichnung|s:Typ|"
                                       "s:Anzahl|s:Gewicht [kg]|s:Material|s:Dimension [mm]|s:blank|"
                                       "s:Anzahl der Halterungen|s:Gewicht/Ges [kg]|"));
    // The row ends with the 2 supports and the total weight: 4.24 for the two clamps times 2 gives
    // 8.48. The empty place before them is the column titled blank.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("s:1-3-4|i:1|s:H-1|s:CD-1|"))) << lines[1].toStdString();
    // 2 × the unit weight 2.125 rounded to 2.12, as the sheets list it.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("|s:42102000|i:2|f:4.24|s:S235JR|s:D=114.3||i:2|f:8.48|")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("|i:2|"))) << lines[2].toStdString();
    // A part without material gets a cell with one space, not an empty cell.
    EXPECT_TRUE(lines[2].contains(QStringLiteral("|s: |s:L=850|"))) << lines[2].toStdString(); // material 0
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("s:1-3-4|i:3|"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("s:2-3-4|i:1|"))) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("s:2-3-4|i:2|"))) << lines[5].toStdString();
    // The extra item continues the numbering after the two parts. Its weight 2 × 0.5 is a whole
    // number, which openpyxl returns as an int, hence i:1.
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("s:2-3-4|i:3|s:H-2|s:CD-2|s:Paint|s:PAINT-2|i:2|i:1|")))
        << lines[6].toStdString();
    // Numbering starts again with each drawing, and a drawing without parts begins with its extra
    // item at 1.
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("s:3-3-4|i:1|s:H-3|s:CD-3|s:Grout|s:G-1|i:1|f:3.25|")))
        << lines[7].toStdString();
}

TEST_F(PartsListsTest, AWorkbookNoProgramOpensIsKeptUnderTheListsNameAndTheUserToldWhere)
{
    SetUserOptions(true, false);
    Store(1, "H-1", 1, {Rod});
    auto window = Window({QStringLiteral("4000001")});
    QTemporaryDir documents;
    // The call returns the folder used before, which is put back at the end because the setting is
    // global.
    const QString keptBefore = zapra::excel::SetKeptWorkbookFolder(documents.path());
    // False means that no program opened the file. This replaces the hook of SetUp, so m_opened
    // stays empty and the kept workbook goes with the temporary folder.
    zapra::excel::SetOpenFileHook([](const QString &) { return false; });
    window->STARTEXCEL->click();
    const QString kept = QDir(documents.path()).filePath(QStringLiteral("Parts list.xlsx"));
    EXPECT_TRUE(QFile::exists(kept));
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].type, mtInformation);
    EXPECT_TRUE(messages.Requests()[0].text.contains(QDir::toNativeSeparators(kept)))
        << messages.Requests()[0].text.toStdString();
    EXPECT_TRUE(window->ToolBar1->isEnabled());

    // A workbook that cannot be written: the reason.
    messages.Clear();
    // Folders cannot be created under /proc, so keeping the workbook has to fail.
    zapra::excel::SetKeptWorkbookFolder(QStringLiteral("/proc/zapra-cannot-be-here"));
    window->STARTEXCEL->click();
    // Put back before the checks, since a failed ASSERT would leave the test with the bad folder
    // still set.
    zapra::excel::SetKeptWorkbookFolder(keptBefore);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_TRUE(messages.Requests()[0].text.startsWith(QStringLiteral("Unable to load EXCEL\n")))
        << messages.Requests()[0].text.toStdString();
    EXPECT_TRUE(window->ToolBar1->isEnabled());
}

// ---- the window

TEST_F(PartsListsTest, WindowPagesThroughTheChosenDrawings)
{
    SetUserOptions(true, true);
    Store(1, "H-1", 1, {PipeClamp, Rod});
    Store(2, "H-2", 1, {Nut}, {{"Paint", "PAINT-2", 2, 0.5, 25.0}});
    Store(3, "H-3", 1, {Rod});
    {
        // With a single drawing there is nothing to page to, so both arrows are off while the
        // export is on. The block ends this window before the next one changes the shared
        // selection.
        auto one = Window({QStringLiteral("4000001")});
        EXPECT_FALSE(one->B_Links->isEnabled());
        EXPECT_FALSE(one->B_Rechts->isEnabled());
        EXPECT_TRUE(one->STARTEXCEL->isEnabled());
    }
    auto window = Window({QStringLiteral("4000001"), QStringLiteral("4000002"), QStringLiteral("4000003")});
    EXPECT_EQ(window->StaticText1->text(), QStringLiteral("1-3-4"));
    EXPECT_FALSE(window->B_Links->isEnabled());
    EXPECT_TRUE(window->B_Rechts->isEnabled());
    window->B_Rechts->click();
    EXPECT_EQ(window->StaticText1->text(), QStringLiteral("2-3-4"));
    ASSERT_EQ(window->StringGrid1->rowCount(), 2);
    EXPECT_EQ(window->StringGrid1->item(1, 0)->text(), QStringLiteral("2")); // the extra item numbered on
    EXPECT_EQ(window->StringGrid1->item(1, 7)->text().trimmed(), QStringLiteral("50.00")); // no rate
    EXPECT_EQ(window->StringGrid1->item(0, 7)->text().trimmed(), QStringLiteral("3.30"));  // 3 x 1.0 x 1.1
    EXPECT_TRUE(window->B_Links->isEnabled());
    // Now at the third and last drawing, where only the way back is left. The two clicks below
    // return to the first one.
    window->B_Rechts->click();
    EXPECT_FALSE(window->B_Rechts->isEnabled());
    window->B_Links->click();
    window->B_Links->click();
    EXPECT_EQ(window->StaticText1->text(), QStringLiteral("1-3-4"));
    EXPECT_FALSE(window->B_Links->isEnabled());
    EXPECT_EQ(window->StringGrid1->item(0, 6)->text(), QStringLiteral("S235JR"));
    EXPECT_EQ(window->StringGrid1->item(1, 6)->text(), QString()); // material 0
    EXPECT_EQ(window->StringGrid1->columnCount(), 8);
}

TEST_F(PartsListsTest, WindowColumnsByUnitsAndPrices)
{
    Store(1, "H-1", 1, {PipeClamp});
    // The expected columns and texts for one pair of options. Without prices the grid has seven
    // columns, with them eight.
    struct TCase
    {
        bool metric, prices;
        int columns;
        QString dimension, weight, weightCell;
        double unitDivisor;
    };
    const TCase cases[] = {
        // 2 × the unit weight 2.125 rounded to 2.12, as the sheets list it.
        {true, false, 7, "Dimension [mm]", "Weight [kg]", "4.24", 21.6},
        {false, true, 8, "Dimension [inch]", "Weight [lbs]", "9.35", 24.0}, // 4.24 x 2.20462
    };
    for (const TCase &c : cases) {
        // Set before each window is built, because the columns follow the options found at that
        // time.
        SetUserOptions(c.metric, c.prices);
        auto window = Window({QStringLiteral("4000001")});
        window->resize(800, 500);
        window->show();
        // Column and viewport widths mean something only once the window is laid out on screen.
        // FormResize is then called directly, so the check does not depend on when a resize event
        // arrives.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->FormResize();
        QTableWidget *grid = window->StringGrid1;
        ASSERT_EQ(grid->columnCount(), c.columns);
        EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), c.dimension);
        EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), c.weight);
        EXPECT_EQ(grid->item(0, 5)->text().trimmed(), c.weightCell);
        EXPECT_EQ(grid->item(0, 3)->text(), c.metric ? QStringLiteral("D=114.3") : QStringLiteral("D=4 1/2\""));
        int occupied = 0;
        for (int col = 0; col < c.columns; ++col)
            occupied += grid->columnWidth(col);
        // Every column shows its title whole; the last column takes the rest
        // of the client width (where the columns need less than it).
        for (int col = 0; col < c.columns; ++col)
            EXPECT_GE(grid->columnWidth(col), TitleWidthOf(grid->horizontalHeader(), col))
                << grid->horizontalHeaderItem(col)->text().toStdString();
        // The columns together must not be wider than the visible area, otherwise the grid would
        // need to scroll sideways.
        EXPECT_LE(occupied, grid->viewport()->width()) << c.columns;
        EXPECT_EQ(grid->columnViewportPosition(c.columns - 1) + grid->columnWidth(c.columns - 1),
                  grid->viewport()->width()) << "the last column reaches the right edge";
        window->close();
    }
}

// ---- the saved order of a print list

TEST_F(PartsListsTest, SavingAnOrderWritesItsPositionsAndZeroToEveryOtherOrderInOneTransaction)
{
    for (int lfd = 1; lfd <= 4; ++lfd)
        Store(lfd, "H", 1, {Rod});
    // Drawings 1 and 4 get an old order number, so that its reset to 0 can be seen when they are
    // left out of the new list.
    project().exec(QStringLiteral("UPDATE KONSTR10 SET K_SAV_ORDER = 5 WHERE K_LFD_NR IN (1, 4)"));
    // Reads through isql on a connection of its own, which sees committed rows only. Each row is
    // wrapped as <number:order>, so the title can be cut off at the first bracket.
    const auto orders = [this] {
        const QString out = zapra::test::isql(databaseFile(zapra::data::DatabaseKind::Project),
                                 QStringLiteral("select '<' || K_LFD_NR || ':' || K_SAV_ORDER || '>' from KONSTR10 "
                                                "order by K_LFD_NR;"))
            .out.simplified();
        return out.mid(out.indexOf(u'<')); // without isql's column title
    };
    // The position in the list becomes the order: 3 comes first and gets 1, 2 gets 2, while 1 and
    // 4 drop from 5 to 0.
    zapra::sheets::SaveDrawingOrder(1, {QStringLiteral("4000003"), QStringLiteral("4000002")});
    EXPECT_EQ(orders(), QStringLiteral("<1:0> <2:2> <3:1> <4:0>")) << orders().toStdString();

    // A key that is no number: nothing written.
    EXPECT_THROW(zapra::sheets::SaveDrawingOrder(1, {QStringLiteral("4000001"), QStringLiteral("12a")}),
                 std::invalid_argument);
    // The valid first key would have given drawing 1 the order 1. It still has 0, so one bad key
    // holds back the whole list.
    EXPECT_EQ(orders(), QStringLiteral("<1:0> <2:2> <3:1> <4:0>"));

    // A failure after the first updates leaves the old order whole.
    project().exec(QStringLiteral("CREATE EXCEPTION E_TEST_INJECTED 'injected failure of the test'"));
    // The trigger lets the orders 0 and 1 through and fails at 2, which is the second key of the
    // list below.
    project().exec(QStringLiteral("CREATE TRIGGER T_TEST_ORDER_FAIL FOR KONSTR10 BEFORE UPDATE AS BEGIN "
                                  "IF (NEW.K_SAV_ORDER = 2) THEN EXCEPTION E_TEST_INJECTED; END"));
    EXPECT_ANY_THROW(zapra::sheets::SaveDrawingOrder(1, {QStringLiteral("4000004"), QStringLiteral("4000001")}));
    // Drawing 4 has not kept an order of 1, and drawings 2 and 3 still have theirs, so the failed
    // save was rolled back as a whole.
    EXPECT_EQ(orders(), QStringLiteral("<1:0> <2:2> <3:1> <4:0>")) << orders().toStdString();
}

} // namespace
