// The catalogue window's first page over fresh databases: a part found by
// its properties through the hanger and clamp selections, its designation,
// and the row the save writes into the project's list (read with isql-fb).

#include "CatalogueWindowFixture.h"

#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "input/gui/HDurdat.h"

#include <QGroupBox>
#include <QStatusBar>
#include <QTableWidget>

namespace {

// The tests drive the form as a user would: a property button, the values, the search, then the
// save. They compare three places with each other: the form's widgets, the global records the
// selection fills (KFields, PartSelectionResult, T_STA_Rec, T_RSL_Rec) and the row in MIV8. Those
// records are shared by successive searches, so several tests run one search after another to see
// that nothing of the earlier part remains.
class CatalogueSearch : public CatalogueWindow
{
protected:
    /// A property button, the values typed, "Begin search".
    void search(TFMIV8 &form, QPushButton *kind, double load, double travel, double diameter = 0, double temperature = 0,
                double width = 0)
    {
        // Has to come first: until a property button is pressed the input panel and the search
        // button are disabled, and the click on SUCHE would do nothing.
        QTest::mouseClick(kind, Qt::LeftButton);
        form.edLAST->SetValueInKN(load);
        form.edWEG->SetMM(travel);
        // Arguments left out are written as 0 rather than skipped, so diameter, temperature and
        // width of an earlier search do not stay in the fields.
        form.edRDM->SetMM(diameter);
        form.edTEMP->SetValueAsCelsius(temperature);
        form.edBREITE->SetMM(width);
        QTest::mouseClick(form.SUCHE, Qt::LeftButton);
    }

    QString rowsWritten()
    {
        // Values that differ from run to run are reduced to words, "counted" for a ZAEHLER above 0
        // and "project" for the current project's id. The brackets keep a blank RDM_KZ visible as
        // "< >", since simplified() would otherwise merge it with the spaces around it. An empty
        // table gives an empty string.
        return zapra::test::isql(databaseFile(DatabaseKind::Project),
                                 QStringLiteral("SET HEADING OFF;\nSELECT STA_N6, STA_N8, BREITE, KBEZ, WST, CAST(GEW AS NUMERIC(9, 2)), "
                                                "UPOS, QTY, CAST(LAST_BETRIEB AS NUMERIC(9, 2)), CAST(RDM AS NUMERIC(9, 1)), "
                                                "'<' || RDM_KZ || '>', IIF(ZAEHLER > 0, 'counted', 'zero'), "
                                                "IIF(PRJINF_ID = %1, 'project', 'other') FROM MIV8 ORDER BY ZAEHLER;\n")
                                     .arg(ZapraConfig().CurrentProject().GetProjectId()))
            .out.simplified();
    }
};

} // namespace

TEST_F(CatalogueSearch, AHangerFoundByLoadAndTravelIsSavedAsOneRow)
{
    TFMIV8 form;
    form.show();
    EXPECT_FALSE(form.Panel2->isEnabled());
    EXPECT_FALSE(form.SUCHE->isEnabled());
    EXPECT_FALSE(form.OK->isEnabled());
    QTest::mouseClick(form.btnHAENGERNORMAL, Qt::LeftButton);
    // The hanger layout: load and travel.
    EXPECT_TRUE(form.Panel2->isEnabled());
    EXPECT_TRUE(form.edWEG->isEnabled());
    EXPECT_FALSE(form.edRDM->isEnabled());
    EXPECT_FALSE(form.RDM_BTN->isEnabled());
    EXPECT_TRUE(form.lbWEG->property("highlighted").toBool());
    EXPECT_FALSE(form.lbRDM->property("highlighted").toBool());

    search(form, form.btnHAENGERNORMAL, 20, 10);
    EXPECT_EQ(form.BTNUMMER->text(), QStringLiteral("210141"));
    EXPECT_TRUE(form.OK->isEnabled());
    EXPECT_TRUE(form.Panel3->isEnabled());
    // The full number starts with the six digits shown in BTNUMMER. Both are saved: 210141 in
    // STA_N6 and 21014118 in STA_N8.
    EXPECT_EQ(PartSelectionResult.NumberText, QStringLiteral("21014118"));
    form.UPOS->setText(QStringLiteral("H-1"));
    form.QTY->setValue(3);
    QTest::mouseClick(form.OK, Qt::LeftButton);
    // The load column holds the hanger's operating load the selection worked out.
    EXPECT_EQ(rowsWritten(), QStringLiteral("210141 21014118 0 210 1 17.62 H-1 3 %1 0.0 < > counted project")
                                 .arg(QString::number(KFields.K_LAST_AUSG, 'f', 2)));
    // Without this the row check would also pass if the entered 20 had been saved; the load worked
    // out has to be larger than that.
    EXPECT_GT(KFields.K_LAST_AUSG, 20.0);
    // A new part needs a property button again.
    EXPECT_FALSE(form.OK->isEnabled());
    EXPECT_FALSE(form.Panel2->isEnabled());
    EXPECT_FALSE(form.SUCHE->isEnabled());
    EXPECT_TRUE(form.BTNUMMER->text().isEmpty());
    EXPECT_TRUE(form.DRUCK->isEnabled());
    // The saved row is already in the form's list, which is also why printing is enabled now,
    // without activating the form again.
    EXPECT_EQ(form.ListRowCount(), 1);
}

TEST_F(CatalogueSearch, OnlyTheUpsetHangerTakesTheSeatedRowOfAConstantHanger)
{
    TFMIV8 form;
    form.show();
    // The load is 20 for all cases, so button and travel alone decide. With the upset button a
    // travel of 120 gives 715143 and 200 gives 715144, while 10 stays a spring; the same 120 with
    // the other buttons keeps the constant hanger's own number.
    const struct
    {
        QPushButton *button;
        double travel;
        const char *designation;
    } cases[] = {
        {form.btnAUFGESETZT, 120, "715143"},    // constant 11014315 -> 71514365
        {form.btnAUFGESETZT, 200, "715144"},    // constant 11014415 -> 71514465
        {form.btnAUFGESETZT, 10, "254141"},     // a spring: as found
        {form.btnHAENGERNORMAL, 120, "110143"}, // the other two buttons never
        {form.btnSTUETZE, 120, "161143"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString() + " " + std::to_string(c.travel));
        search(form, c.button, 20, c.travel);
        EXPECT_EQ(form.BTNUMMER->text(), QString::fromLatin1(c.designation));
        // The catalogue record has to move along with the text: its number, cut to six digits,
        // must match the designation, or display and saved data would describe different parts.
        EXPECT_EQ(QString::number(T_STA_Rec.STA_NRN, 'f', 0).left(6), QString::fromLatin1(c.designation));
    }
}

TEST_F(CatalogueSearch, ClampDesignationsFollowWidthDiameterAndNumberFlags)
{
    TFMIV8 form;
    form.show();
    // Each row changes little against its neighbours, so a failure points at one rule. 168.3 with
    // width 450 gives 481512-450; with the CN flag the first digit becomes C, and with both flags
    // K wins. At 154.9 an S goes between number and width, and a width of 0 adds no suffix.
    const struct
    {
        const char *what;
        QPushButton *button;
        double diameter;
        double width;
        bool cn;
        bool increased;
        const char *designation;
        const char *diameterFlag;
    } cases[] = {
        {"pipe clamp", form.btnRSCHELLE, 168.3, 0, false, false, "431512", " "},
        {"snapped to 168.3", form.btnRSCHELLE, 160.0, 0, false, false, "431512", " "},
        {"vertical clamp, width", form.btnVSCHELLE_N, 168.3, 450, false, false, "481512-450", " "},
        {"at the range's lower limit", form.btnVSCHELLE_N, 154.9, 450, false, false, "481512S-450", "S"},
        {"CN numbers", form.btnVSCHELLE_N, 168.3, 450, true, false, "C81512-450", " "},
        {"increased requirements before CN", form.btnVSCHELLE_N, 168.3, 450, true, true, "K81512-450", " "},
        {"shear lugs", form.btnVSCHELLE_K, 168.3, 450, false, false, "451512-450", " "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both flags are global and are set for each case, so none depends on the case before it.
        CnStandard = c.cn;
        KFields.K_KERNTECH = c.increased;
        presenter.Clear();
        search(form, c.button, 20, 0, c.diameter, 200, c.width);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(presenter.Requests().empty()) << presenter.Requests().front().text.toStdString();
        EXPECT_EQ(form.BTNUMMER->text(), QString::fromLatin1(c.designation));
        EXPECT_EQ(QString(QChar(KFields.K_RDM_KZ[0])), QString::fromLatin1(c.diameterFlag));
    }
    // Cleared for the search below, which expects a plain number, and for the tests that follow.
    CnStandard = false;
    KFields.K_KERNTECH = false;

    // The saved row carries load, diameter and its flag.
    search(form, form.btnVSCHELLE_N, 20, 0, 154.9, 200, 450);
    form.UPOS->setText(QStringLiteral("R-1"));
    QTest::mouseClick(form.OK, Qt::LeftButton);
    // For a clamp the row holds the entered load, 20.00, unlike the hanger's. The expected weight
    // is taken from the record the selection left in T_RSL_Rec rather than written out.
    EXPECT_EQ(rowsWritten(), QStringLiteral("481512S-450 48150210 450 48 1 %1 R-1 1 20.00 154.9 <S> counted project")
                                 .arg(QString::number(T_RSL_Rec.RSL_GEW_3, 'f', 2)));
}

TEST_F(CatalogueSearch, TheDiameterSnapsToItsRangeOrStaysSpecial)
{
    TFMIV8 form;
    form.show();
    QTest::mouseClick(form.btnRSCHELLE, Qt::LeftButton);
    // 160.0 and 193.7 lie in the same range and both become 168.3; 150.0 falls into the one below
    // and becomes 141.3. The limit 154.9 itself belongs to neither: it stays as entered and is
    // marked S, as does 700.0, for which no range is found.
    const struct
    {
        double entered;
        double kept;
        char16_t flag;
    } cases[] = {{160.0, 168.3, u' '}, {193.7, 168.3, u' '}, {154.9, 154.9, u'S'}, {150.0, 141.3, u' '}, {700.0, 700.0, u'S'}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entered);
        form.edRDM->SetMM(c.entered);
        // Called directly in place of moving the focus out of the field, so the test does not need
        // an active window.
        form.RDM_oldExit();
        EXPECT_DOUBLE_EQ(KFields.K_RDM, c.kept);
        // The diameter is kept in inches as well and must follow the snapped value: 168.3 / 25.4
        // is about 6.626, not the 6.299 of the 160.0 entered.
        EXPECT_NEAR(KFields.K_RDM_I, c.kept / 25.4, 1e-9);
        EXPECT_EQ(KFields.K_RDM_KZ[0], c.flag);
        EXPECT_NEAR(static_cast<double>(form.edRDM->MM()), c.kept, 1e-9);
    }
    // The pick list: the row chosen, snapped when the list closes.
    form.ShowDiameterList = [](TFHelpDurdat8 &list) { list.SG->setCurrentCell(list.SG->rowCount() > 16 ? 16 : 1, 0); };
    form.edRDM->SetMM(0);
    form.RDM_oldDblClick();
    EXPECT_GT(KFields.K_RDM, 0.0);
    // The last case above left the flag at S, so the blank shows that the picked diameter went
    // through the snapping too.
    EXPECT_EQ(KFields.K_RDM_KZ[0], u' ');
    // None chosen: the diameter stays.
    form.ShowDiameterList = [](TFHelpDurdat8 &list) { list.SG->setCurrentCell(0, 0); };
    const double before = KFields.K_RDM;
    form.RDM_oldDblClick();
    EXPECT_DOUBLE_EQ(KFields.K_RDM, before);
}

TEST_F(CatalogueSearch, AFailedSearchOrSaveIsShownAndLeavesNothingBehind)
{
    TFMIV8 form;
    form.show();
    // U-bolts of the demo catalogue stop at 60.3 mm: the selection's message.
    presenter.Clear();
    search(form, form.btnRBUEGEL, 20, 0, 60.3, 200);
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_TRUE(presenter.Requests().front().text.startsWith(QStringLiteral("U-bolts (Type 40) only available")));
    EXPECT_FALSE(form.OK->isEnabled());
    EXPECT_TRUE(form.BTNUMMER->text().isEmpty());

    // A riser clamp narrower than its first width step: routed, and still a
    // find that can be saved.
    presenter.Clear();
    search(form, form.btnVSCHELLE_N, 20, 0, 168.3, 200, 250);
    EXPECT_TRUE(form.OK->isEnabled());
    EXPECT_TRUE(form.BTNUMMER->text().endsWith(QStringLiteral("-250"))) << form.BTNUMMER->text().toStdString();

    // The database refuses the row: the reason is shown, nothing is kept,
    // the page starts again.
    zapra::db::Connection &project = connection(DatabaseKind::Project);
    project.exec(QStringLiteral("CREATE EXCEPTION TEST_INJECTED 'injected failure'"));
    // The trigger raises the exception on each insert into MIV8, so the save fails inside the
    // database and not in a check of the form. It is not removed again, so inserts into MIV8 fail
    // for the rest of this test.
    project.exec(QStringLiteral("CREATE TRIGGER TEST_FAIL_MIV8 FOR MIV8 BEFORE INSERT POSITION 10 AS BEGIN EXCEPTION TEST_INJECTED; END"));
    search(form, form.btnHAENGERNORMAL, 20, 10);
    presenter.Clear();
    QTest::mouseClick(form.OK, Qt::LeftButton);
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_TRUE(presenter.Requests().front().text.contains(QLatin1String("injected failure")));
    // Also covers the riser clamp found above: it could have been saved but was not, and must not
    // have reached the table by itself.
    EXPECT_EQ(rowsWritten(), QString());
    EXPECT_FALSE(form.OK->isEnabled());
    EXPECT_FALSE(form.SUCHE->isEnabled());
    // The list has no rows after the refused insert, so there is nothing to print.
    EXPECT_FALSE(form.DRUCK->isEnabled());
}

TEST_F(CatalogueSearch, ASearchThatFindsNothingAfterAFindLeavesNothingToSave)
{
    TFMIV8 form;
    form.show();
    search(form, form.btnHAENGERNORMAL, 20, 10);
    ASSERT_EQ(form.BTNUMMER->text(), QStringLiteral("210141"));
    ASSERT_TRUE(form.OK->isEnabled());

    // U-bolts of the demo catalogue stop at 60.3 mm: nothing found.
    presenter.Clear();
    search(form, form.btnRBUEGEL, 20, 0, 60.3, 200);
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_TRUE(form.BTNUMMER->text().isEmpty());
    EXPECT_FALSE(form.OK->isEnabled());
    EXPECT_FALSE(form.Panel3->isEnabled());
    // The global result has to be emptied too. If the hanger's number stayed there, a later save
    // could write a part the form no longer shows.
    EXPECT_TRUE(PartSelectionResult.NumberText.isEmpty());
    EXPECT_TRUE(PartSelectionResult.TypeCode.isEmpty());
    // A disabled button ignores the click; the empty table confirms that no save ran.
    QTest::mouseClick(form.OK, Qt::LeftButton);
    EXPECT_EQ(rowsWritten(), QString());

    // The next search that finds a part can be saved again.
    search(form, form.btnRSCHELLE, 20, 0, 168.3, 200);
    EXPECT_EQ(form.BTNUMMER->text(), QStringLiteral("431512"));
    EXPECT_TRUE(form.OK->isEnabled());
}

TEST_F(CatalogueSearch, AClampSavedAfterAHangerCarriesNoPresetOrBlockingLoad)
{
    // Yields three words per row: number, preset and blocking load. The index arithmetic at the
    // end relies on none of them containing a space.
    const auto presets = [this] {
        return zapra::test::isql(databaseFile(DatabaseKind::Project),
                                 QStringLiteral("SET HEADING OFF;\nSELECT STA_N6, BLOCKIERUNG, CAST(BLOCKLAST AS NUMERIC(9, 2)) "
                                                "FROM MIV8 ORDER BY ZAEHLER;\n"))
            .out.simplified();
    };
    TFMIV8 form;
    form.show();
    search(form, form.btnHAENGERNORMAL, 20, 10);
    ASSERT_EQ(form.BTNUMMER->text(), QStringLiteral("210141"));
    // Copied now because the searches that follow overwrite KFields.
    const int preset = KFields.K_BLOCKIER;
    const double blockingLoad = KFields.K_LAST_BLOK;
    // The hanger must really have both values, otherwise the zeros expected of the clamps would
    // prove nothing.
    ASSERT_NE(preset, 0);
    ASSERT_GT(blockingLoad, 0.0);
    QTest::mouseClick(form.OK, Qt::LeftButton);

    // A hanger found but not saved leaves its values behind as well.
    search(form, form.btnHAENGERNORMAL, 20, 10);
    for (QPushButton *clamp : {form.btnRSCHELLE, form.btnRLAGER}) {
        SCOPED_TRACE(clamp->objectName().toStdString());
        search(form, clamp, 20, 0, 168.3, 200);
        ASSERT_TRUE(form.OK->isEnabled());
        QTest::mouseClick(form.OK, Qt::LeftButton);
        // Fills the preset and blocking load again, so the second clamp also starts from a
        // hanger's values and not from those the first clamp cleared.
        search(form, form.btnHAENGERNORMAL, 20, 10);
    }
    const QStringList rows = presets().split(QLatin1Char(' '));
    // One hanger and two clamps with three words each. Fatal, because the lines below index into
    // the list.
    ASSERT_EQ(rows.size(), 9) << presets().toStdString();
    EXPECT_EQ(rows[0], QStringLiteral("210141"));
    EXPECT_EQ(rows[1], QString::number(preset));
    EXPECT_EQ(rows[2], QString::number(blockingLoad, 'f', 2));
    // Row 0 is the hanger, so the clamps start at 1: their values stand at indexes 4 and 5, then 7
    // and 8.
    for (int row = 1; row < 3; ++row) {
        EXPECT_EQ(rows[row * 3 + 1], QStringLiteral("0")) << rows[row * 3].toStdString();
        EXPECT_EQ(rows[row * 3 + 2], QStringLiteral("0.00")) << rows[row * 3].toStdString();
    }
}

TEST_F(CatalogueSearch, ATemperatureAboveTheLimitIsSaidNotDroppedSilently)
{
    TFMIV8 form;
    form.show();
    form.activateWindow();
    // Focus and the Tab key work as for a user only in an active window, and the value is taken
    // over when the field loses the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.btnRSCHELLE, Qt::LeftButton);
    EXPECT_TRUE(form.edTEMP->toolTip().contains(QStringLiteral("Max. 700"))) << form.edTEMP->toolTip().toStdString();
    form.edTEMP->setFocus();
    // Selects the old content so that the typed digits replace it and are not added to it.
    form.edTEMP->selectAll();
    QTest::keyClicks(form.edTEMP, QStringLiteral("1000"));
    // Checked before the field is left: the message comes while typing and names the 1000 that is
    // about to be replaced.
    EXPECT_EQ(form.StatusBar1->currentMessage(), QStringLiteral("Input invalid! Value 1000 above maximum of 700.0 \u00B0C"));
    QTest::keyClick(form.edTEMP, Qt::Key_Tab);
    // Left, the field holds the limit the search takes, and the status bar
    // still says why.
    EXPECT_EQ(form.edTEMP->text(), QStringLiteral("700"));
    // The search works with KFields, so the limit has to arrive there as well as in the visible
    // text.
    EXPECT_DOUBLE_EQ(KFields.K_TEM, 700.0);
    EXPECT_TRUE(form.StatusBar1->currentMessage().contains(QStringLiteral("above maximum of 700.0")));
    // The status bar is the only notice; no message box interrupts the input.
    EXPECT_TRUE(presenter.Requests().empty());

    // A value within the limit says nothing.
    form.edTEMP->setFocus();
    form.edTEMP->selectAll();
    QTest::keyClicks(form.edTEMP, QStringLiteral("650"));
    QTest::keyClick(form.edTEMP, Qt::Key_Tab);
    EXPECT_EQ(form.edTEMP->text(), QStringLiteral("650"));
    // The earlier message has to be gone too, or it would seem to refer to the accepted 650.
    EXPECT_FALSE(form.StatusBar1->currentMessage().contains(QStringLiteral("Input invalid")));
}
