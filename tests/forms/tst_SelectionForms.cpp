// The drawing selection windows over fresh databases with two projects:
// the listed drawings, the drawing filter, the start and output buttons and
// the keys the multi-selection dialog returns.
#include "DemoDrawings.h"
#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "forms/FtemplateSelGo.h"
#include "forms/FtemplateSelGoPrintExcel.h"
#include "forms/LMULSELCT.h"
#include "support/DataModulesFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using zapra::data::DatabaseKind;
using zapra::demo::DemoDrawing;

namespace {

// Fixture for the selection windows. Project 1 holds four drawings and project 2 holds one, and
// the globals that carry the drawing filter and the returned keys are reset around each test. The
// tests build a form, drive its two grids and buttons, then compare grid columns or those globals.
// StringGrid1 is the left list that offers drawings, StringGrid2 the right list of chosen ones.
class SelectionForms : public zapra::test::DataModulesFixture
{
protected:
    // The rows go in out of number order on purpose, so a sorted list proves that the form sorted
    // them. Number 2 occurs under both 100 and 200 to exercise ties, and OTHER belongs to project
    // 2 so that a missing project condition would show up as a fifth row.
    void PrepareDatabases() override
    {
        zapra::db::Connection &project = connection(DatabaseKind::Project);
        zapra::demo::AddDemoProject(project, 2, QStringLiteral("Other"));
        zapra::demo::AddDemoDrawings(project, {
                                                  {1, 100, 3, QStringLiteral("H-3"), QStringLiteral("CD 3"), QStringLiteral("C3")},
                                                  {1, 100, 1, QStringLiteral("H-1"), QStringLiteral("CD 1"), QStringLiteral("C1")},
                                                  {1, 200, 2, QStringLiteral("H-22"), QString(), QString()},
                                                  {1, 100, 2, QStringLiteral("H-2"), QString(), QString()},
                                                  {2, 100, 9, QStringLiteral("OTHER"), QString(), QString()},
                                              });
    }

    void SetUp() override
    {
        DataModulesFixture::SetUp();
        // These three globals outlive a form: the first two feed a filter into it, the third takes
        // keys out of it. They must be set before CreateForm, so each test starts with no filter
        // and an empty key list.
        DrawingSelectionSql.clear();
        ShowSelectionFlag = false;
        MultiSelectionKeys = std::make_unique<QStringList>();
    }

    void TearDown() override
    {
        MultiSelectionKeys.reset();
        DrawingSelectionSql.clear();
        ShowSelectionFlag = false;
        DataModulesFixture::TearDown();
    }

    // Collects one column from top to bottom. Row 0 holds the titles, so reading starts at row 1,
    // and an empty grid gives an empty list whatever RowCount reports.
    static QStringList Column(const TTravikGrid *grid, int col)
    {
        QStringList cells;
        if (grid->IsEmpty())
            return cells;
        for (int row = 1; row < grid->RowCount(); ++row)
            cells << grid->Cells(col, row);
        return cells;
    }

    // Only the mark is filled in here. :CurrentProjectId stays in the text as a parameter, to be
    // bound when the query is run.
    static QString FilterOnHangerMark(const QString &mark)
    {
        return QStringLiteral("select K_F_NR_AUS, K_NR, K_POS_NR, K_LFD_NR, K_CALC_NR, K_KDN_ZNR from konstr10 "
                              "where K_PRJINF_ID = :CurrentProjectId and K_POS_NR = '%1'")
            .arg(mark);
    }

};

} // namespace

TEST_F(SelectionForms, ListsOnlyTheCurrentProjectsDrawingsSorted)
{
    std::unique_ptr<T_TemplateFormSelGrids> form(T_TemplateFormSelGrids::CreateForm<T_TemplateFormSelGrids>());
    EXPECT_EQ(form->ProjectId(), 1);
    EXPECT_EQ(Column(form->StringGrid1, 0), (QStringList{"1", "2", "2", "3"}));
    // Read together with column 0, this shows the tie rule: both drawings numbered 2 are listed
    // with 100 before 200.
    EXPECT_EQ(Column(form->StringGrid1, 1), (QStringList{"100", "100", "200", "100"}));
    EXPECT_EQ(Column(form->StringGrid1, 2), (QStringList{"H-1", "H-2", "H-22", "H-3"}));
    EXPECT_EQ(Column(form->StringGrid1, 3).first(), QStringLiteral("CD 1"));
    EXPECT_EQ(Column(form->StringGrid1, 4).first(), QStringLiteral("C1"));
    // The hidden column holds the key that the multi-selection dialog returns. It is the program
    // number followed by the drawing number in six digits: 200 and 2 give 200000002, so the two
    // drawings numbered 2 stay distinct.
    EXPECT_EQ(Column(form->StringGrid1, 5), (QStringList{"100000001", "100000002", "200000002", "100000003"}));
    EXPECT_TRUE(form->StringGrid1->isColumnHidden(5));
    EXPECT_EQ(form->StringGrid1->Cells(0, 0), QStringLiteral("Nr. (\u2191)"));
    EXPECT_EQ(form->StringGrid1->Cells(1, 0), QStringLiteral("Prg.-Nr.")) << "one marker";
    EXPECT_EQ(form->StringGrid2->Cells(3, 0), QStringLiteral("Cus. Drw N°"));
    EXPECT_TRUE(form->StringGrid2->IsEmpty());
    EXPECT_EQ(form->SelektQuery.RecordCount(), 4);
    EXPECT_FALSE(form->Selktion->isEnabled()) << "no drawing filter";
    EXPECT_FALSE(form->Selktion->isChecked());
}

TEST_F(SelectionForms, AFilterMatchingNothingFallsBackUnchecked)
{
    // The filter is valid but no drawing has this mark. The form then opens with all four drawings
    // and the box unchecked, yet still enabled, so the user can switch the filter on again.
    DrawingSelectionSql = FilterOnHangerMark(QStringLiteral("NONE"));
    ShowSelectionFlag = true;
    std::unique_ptr<T_TemplateFormSelGrids> form(T_TemplateFormSelGrids::CreateForm<T_TemplateFormSelGrids>());
    EXPECT_TRUE(form->Selktion->isEnabled());
    EXPECT_FALSE(form->Selktion->isChecked());
    EXPECT_EQ(Column(form->StringGrid1, 0).size(), 4);

    form->show();
    // The fallback applies only on opening. A click by the user is obeyed even though it leaves
    // the list empty.
    QTest::mouseClick(form->Selktion, Qt::LeftButton);
    EXPECT_TRUE(form->Selktion->isChecked());
    EXPECT_TRUE(form->StringGrid1->IsEmpty()) << "checked again, the filter lists nothing";
    form->reject();
    EXPECT_TRUE(ShowSelectionFlag) << "the switch is kept on close";
}

TEST_F(SelectionForms, AMatchingFilterListsItsDrawings)
{
    DrawingSelectionSql = FilterOnHangerMark(QStringLiteral("H-22"));
    ShowSelectionFlag = true;
    std::unique_ptr<T_TemplateFormSelGrids> form(T_TemplateFormSelGrids::CreateForm<T_TemplateFormSelGrids>());
    EXPECT_TRUE(form->Selktion->isChecked());
    EXPECT_EQ(Column(form->StringGrid1, 2), QStringList{"H-22"});
    form->show();
    // Unchecking drops the filter and brings back all four drawings of the project.
    QTest::mouseClick(form->Selktion, Qt::LeftButton);
    EXPECT_EQ(Column(form->StringGrid1, 2).size(), 4);
    form->reject();
    // The flag was true before the form opened, so false here shows that closing writes back the
    // state of the box, even through reject.
    EXPECT_FALSE(ShowSelectionFlag);
}

TEST_F(SelectionForms, GoFollowsTheRightListAndOutputButtonsAnyMove)
{
    std::unique_ptr<T_FtemplateSelGoPrintExcel> form(
        T_TemplateFormSelGrids::CreateForm<T_FtemplateSelGoPrintExcel>());
    form->show();
    EXPECT_FALSE(form->START->isEnabled());
    EXPECT_EQ(form->START->text(), QStringLiteral("GO"));

    QTest::mouseClick(form->NachRechts, Qt::LeftButton);
    EXPECT_TRUE(form->StringGrid1->IsEmpty());
    EXPECT_EQ(Column(form->StringGrid2, 0).size(), 4);
    EXPECT_TRUE(form->START->isEnabled());

    // Switched on by hand, so that the disabled state checked after the next move can only come
    // from that move.
    form->EnableButtons(true);
    EXPECT_TRUE(form->DRUCK->isEnabled() && form->btnPreview->isEnabled());
    // Row 1 is the first drawing below the titles, number 1. Moving it back leaves three on the
    // right, so GO stays enabled while the output buttons go off.
    form->StringGrid2->SelectRows(1, 1);
    QTest::mouseClick(form->SingleLinks, Qt::LeftButton);
    EXPECT_EQ(Column(form->StringGrid1, 0), QStringList{"1"});
    EXPECT_TRUE(form->START->isEnabled());
    for (QToolButton *button : {form->DRUCK, form->SETUPBTN, form->MAKETXT, form->STARTEXCEL, form->btnPreview})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();

    QTest::mouseClick(form->NachLinks, Qt::LeftButton);
    EXPECT_FALSE(form->START->isEnabled());
    EXPECT_EQ(Column(form->StringGrid1, 0), (QStringList{"1", "2", "2", "3"})) << "sorted again after insert";

    // A drop: GO is checked again once the rows arrived.
    form->StringGrid1->SelectRows(2, 3);
    // Rows 2 and 3 of the sorted left list are H-2 and H-22. The assertion stops the test if the
    // drop is refused, since the checks below depend on the moved rows.
    ASSERT_TRUE(form->StringGrid2->DropRowsFrom(form->StringGrid1));
    EXPECT_EQ(Column(form->StringGrid2, 2), (QStringList{"H-2", "H-22"}));
    EXPECT_TRUE(form->START->isEnabled());
}

TEST_F(SelectionForms, MultiSelectionReturnsTheKeysHoweverClosed)
{
    {
        std::unique_ptr<TFMULSELECT> dialog(T_TemplateFormSelGrids::CreateForm<TFMULSELECT>());
        dialog->show();
        EXPECT_EQ(dialog->StatusBar1->currentMessage(), QStringLiteral("Number of records: 4"));
        EXPECT_FALSE(dialog->WEITER->isEnabled());
        // Row 3 is H-22, the second drawing numbered 2. The double click moves it to the right,
        // leaving 1, 2 and 3.
        dialog->StringGrid1->SelectRows(3, 3);
        emit dialog->StringGrid1->cellDoubleClicked(2, 0);
        EXPECT_EQ(Column(dialog->StringGrid1, 0), (QStringList{"1", "2", "3"}));
        // The left list has closed up after the first move, so row 3 now means H-3.
        dialog->StringGrid1->SelectRows(3, 3);
        QTest::mouseClick(dialog->SingelRechts, Qt::LeftButton);
        EXPECT_TRUE(dialog->WEITER->isEnabled());
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    }
    // Read after the dialog is destroyed, so the keys must already be in the global list. Escape
    // delivers them just as a regular close would: H-22 gives 200000002 and H-3 gives 100000003.
    EXPECT_EQ(*MultiSelectionKeys, (QStringList{"200000002", "100000003"}));

    // Without this, the keys of the first dialog could be mistaken for a result of the second.
    MultiSelectionKeys->clear();
    {
        std::unique_ptr<TFMULSELECT> dialog(T_TemplateFormSelGrids::CreateForm<TFMULSELECT>());
        dialog->show();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    }
    EXPECT_TRUE(MultiSelectionKeys->isEmpty()) << "an empty right list returns nothing";
}

TEST_F(SelectionForms, DelimitedColumnTextLeavesTheTitleOut)
{
    std::unique_ptr<T_TemplateFormSelGrids> form(T_TemplateFormSelGrids::CreateForm<T_TemplateFormSelGrids>());
    // A separate grid, not one of the form's own, so its rows keep the order in which they were
    // added and the expected text is 3,1 rather than sorted.
    TTravikGrid grid;
    grid.SetColCount(2);
    grid.ColTitle(0, QStringLiteral("Nr."));
    grid.Add({QStringLiteral("3")});
    grid.Add({QStringLiteral("1")});
    EXPECT_EQ(form->GetDelimitedColumnsTextFromStringGrid(&grid, 0), QStringLiteral("3,1"));
    grid.Clear();
    // With no rows left the result is empty text, with neither the title nor a stray comma.
    EXPECT_EQ(form->GetDelimitedColumnsTextFromStringGrid(&grid, 0), QString());
}

TEST_F(SelectionForms, TheCurrentProjectDecides)
{
    // Must come before CreateForm, because the form loads its list for the project that is current
    // when it is created.
    ZapraConfig().CurrentProject().SetProjectId(2);
    std::unique_ptr<T_TemplateFormSelGrids> form(T_TemplateFormSelGrids::CreateForm<T_TemplateFormSelGrids>());
    EXPECT_EQ(Column(form->StringGrid1, 2), QStringList{"OTHER"});
    // Puts back project 1, which the other tests count on. The check above is an EXPECT, not an
    // ASSERT, so this line is reached even when it fails.
    ZapraConfig().CurrentProject().SetProjectId(1);
}
