// The pipe diameter pick lists over the demo diameter table: which rows each
// list shows, the cold choices, that no list changes what another list or a
// reader sees, and the pick list of the pipe diameter frame.

#include "common/diafeld.h"
#include "data/CatalogueFixture.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/DURDAT.h"
#include "input/InputTestSupport.h"
#include "common/gui/FormUtils.h"
#include "input/gui/HDurdat.h"
#include "input/gui/HaengerTyp.h"
#include "input/gui/Achsenbez.h"
#include <QLineEdit>
#include "data/store/KFields.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zapra::test;

namespace {

// Compares what the pick lists show with rows read straight from the demo database, so the
// expected texts follow the table and are not written out. The lists take their filter from global
// state, the two stress flags and the configuration letters in T_ABHG_Rec, so a test sets these
// first and creates the list afterwards. Modal dialogs are operated by a timer that is armed
// before exec starts, because exec returns only when the dialog closes.
class PickLists : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // Static is the starting point; tests of dynamic supports clear this flag themselves.
        StressFlagStaticOrCold = true;
        StressFlagCold = false;
    }
    void TearDown() override
    {
        // The flags are global and would carry over into the next test if they stayed set.
        StressFlagStaticOrCold = false;
        StressFlagCold = false;
        CatalogueFixture::TearDown();
    }

    /// The diameters (mm texts) the database holds under `where`, by
    /// ascending upper range limit.
    QStringList diameters(const QString &where = QString())
    {
        // The clause is pasted in whole, WHERE included, so an empty text gives all rows. The
        // order is part of the comparison, since the tests compare the lists entry by entry.
        QSqlQuery q = catalogue().exec(QStringLiteral("SELECT D_R_DM FROM DURDAT %1 ORDER BY D_MAX_ABS").arg(where));
        QStringList texts;
        // The format has to match the text of the grid cells: with up to 15 digits and no trailing
        // zeros, 114.3 reads "114.3" and 200 reads "200".
        while (q.next())
            texts << QString::number(q.value(0).toDouble(), 'g', 15);
        return texts;
    }

    // Data starts at row 1 because row 0 holds the headings. Cells takes the column first, then
    // the row.
    static QStringList shown(const TFHelpDurdat &list)
    {
        QStringList texts;
        for (int row = 1; row <= list.DataRowCount(); ++row)
            texts << list.Cells(0, row);
        return texts;
    }

    // Puts the configuration letters into the global record, which has to happen before the list
    // that depends on them is created.
    static void letters(const char *name) { MoveStr2Chars(T_ABHG_Rec.A_NAME, QString::fromLatin1(name)); }
};

TEST_F(PickLists, TheNormalListShowsAllDiametersOfStaticSupportsAndThoseAbove30mmOfDynamicOnes)
{
    const auto all = diameters();
    const auto above30 = diameters(QStringLiteral("WHERE D_R_DM > 30"));
    // If the demo table had no small diameters, both expected lists would be equal and the 30 mm
    // limit would go untested.
    ASSERT_LT(above30.size(), all.size()) << "the demo table holds small diameters";

    StressFlagStaticOrCold = true; // static (and cold)
    auto list = TFHelpDurdat::CreateForm<TFHelpDurdat>(nullptr);
    EXPECT_EQ(shown(*list), all);
    EXPECT_EQ(list->Cells(0, 0), QStringLiteral("mm"));
    EXPECT_EQ(list->Cells(1, 0), QStringLiteral("inch"));
    EXPECT_EQ(list->Cells(1, 1).isEmpty(), false);
    EXPECT_EQ(list->Row(), 1);

    StressFlagStaticOrCold = false; // dynamic
    // A new list is created after the flag has changed; the assignment also destroys the first
    // one.
    list = TFHelpDurdat::CreateForm<TFHelpDurdat>(nullptr);
    EXPECT_EQ(shown(*list), above30);
    auto form100 = TFHelpDurdat::CreateForm<TFHelpDurdat100>(nullptr);
    EXPECT_EQ(shown(*form100), above30);
    EXPECT_EQ(form100->Cells(0, 0), QString()) << "the heading stands above the grid";
}

TEST_F(PickLists, EveryDiameterListShowsItsTextsWhole)
{
    // The inch designations of the large pipes ("10.750\"") are the widest
    // texts: no column cuts one, the list is as wide as its columns.
    StressFlagStaticOrCold = true;
    const auto check = [](TFHelpDurdat &list, const char *name) {
        SCOPED_TRACE(name);
        // Shown and laid out first, since column and viewport widths are only final after that.
        list.show();
        QCoreApplication::processEvents();
        const QTableWidget *grid = list.SG;
        const QFontMetrics metrics(grid->font());
        int columns = 0;
        for (int column = 0; column < 2; ++column) {
            columns += grid->columnWidth(column);
            // Starts at row 0 so that the headings are measured too. Each text needs its own width
            // plus 4 pixels to count as whole.
            for (int row = 0; row < grid->rowCount(); ++row)
                EXPECT_LE(metrics.horizontalAdvance(list.Cells(column, row)) + 4, grid->columnWidth(column))
                    << list.Cells(column, row).toStdString();
        }
        // The columns together must fit the viewport, otherwise the list would have to scroll
        // sideways.
        EXPECT_LE(columns, grid->viewport()->width());
    };
    // The temporary pointer lives until the end of the full statement, so the list exists for the
    // whole check.
    check(*TFHelpDurdat::CreateForm<TFHelpDurdat>(nullptr), "normal");
    check(*TFHelpDurdat::CreateForm<TFHelpDurdatCold>(nullptr), "cold");
    check(*TFHelpDurdat::CreateForm<TFHelpDurdat8>(nullptr), "single part selection");
    check(*TFHelpDurdat::CreateForm<TFHelpDurdat100>(nullptr), "input form");
    check(*TFHelpDurdat::CreateForm<TFHelpDurdat100Cold>(nullptr), "input form, cold");
}

// The letters decide which choice a cold list opens with, and the choice decides the filter.
// Letters that match no cold type open with item 0, which shows all diameters.
TEST_F(PickLists, ColdChoicesAndTheirFirstChoiceFromTheConfiguration)
{
    StressFlagStaticOrCold = false; // even the 30 mm limit is gone
    struct Case
    {
        const char *letters;
        int item;
        const char *where;
    };
    // Among the configurations starting with CXHASL the seventh letter decides: D gives item 2, E
    // item 3 and F item 4.
    for (const Case c : {Case{"SXHASSXH", 1, "WHERE TYP40 = 1"}, Case{"CXHASLDH", 2, "WHERE TYP54 = 1"},
                         Case{"CXHASLEH", 3, "WHERE TYP56 = 1"}, Case{"CXHASLFH", 4, "WHERE TYP58 = 1"},
                         Case{"SXHASSAH", 0, ""}, Case{"DXHYSSXX", 0, ""}}) {
        SCOPED_TRACE(c.letters);
        letters(c.letters);
        auto list = TFHelpDurdat::CreateForm<TFHelpDurdatCold>(nullptr);
        EXPECT_EQ(list->ItemIndex(), c.item);
        EXPECT_EQ(shown(*list), diameters(QString::fromLatin1(c.where)));
    }
    // These letters open with item 0, so the filtered list below is the result of the click and
    // not of the first choice.
    letters("SXHASSAH");
    auto list = TFHelpDurdat::CreateForm<TFHelpDurdatCold>(nullptr);
    QTest::mouseClick(list->findChild<QRadioButton *>(QStringLiteral("RadioGroup1_2")), Qt::LeftButton);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(shown(*list), diameters(QStringLiteral("WHERE TYP54 = 1")));
    QTest::mouseClick(list->findChild<QRadioButton *>(QStringLiteral("RadioGroup1_0")), Qt::LeftButton);
    EXPECT_EQ(shown(*list), diameters()) << "Show all";
}

// Lists with different filters are created one after another and kept open, so a filter left
// behind in shared state would show up in the next list or in the range search.
TEST_F(PickLists, NoListChangesWhatALaterListOrAReaderSees)
{
    T_DUR_Rec.D_R_DM = 21;
    DURDAT_SearchRange();
    // The search replaces the 21 with the diameter of the row it found, which is the value to
    // compare with at the end.
    const double before = T_DUR_Rec.D_R_DM;

    StressFlagStaticOrCold = false;
    auto dynamicList = TFHelpDurdat::CreateForm<TFHelpDurdat>(nullptr);
    letters("CXHASLEH");
    auto coldList = TFHelpDurdat::CreateForm<TFHelpDurdatCold>(nullptr);
    // Proves that the dynamic limit was really in force before the later lists are checked for
    // traces of it.
    EXPECT_LT(dynamicList->DataRowCount(), static_cast<int>(diameters().size()));

    auto list8 = TFHelpDurdat::CreateForm<TFHelpDurdat8>(nullptr);
    EXPECT_EQ(shown(*list8), diameters());
    auto cold100 = TFHelpDurdat::CreateForm<TFHelpDurdat100Cold>(nullptr);
    // The letters set above would open TFHelpDurdatCold with item 3, but this list starts
    // unfiltered.
    EXPECT_EQ(shown(*cold100), diameters()) << "before its first click";
    QTest::mouseClick(cold100->findChild<QRadioButton *>(QStringLiteral("RadioGroup1_4")), Qt::LeftButton);
    EXPECT_EQ(shown(*cold100), diameters(QStringLiteral("WHERE TYP58 = 1")));

    // A fresh record makes sure that the second search finds the row itself and does not just keep
    // the earlier result.
    T_DUR_Rec = TDUR_Row();
    T_DUR_Rec.D_R_DM = 21;
    DURDAT_SearchRange();
    EXPECT_EQ(T_DUR_Rec.D_R_DM, before);
    EXPECT_FALSE(T_DUR_Rec.PastEnd);
}

// These lists are for looking only, so the button gives the same result as Escape.
TEST_F(PickLists, TheLooksOnlyListsCloseWithoutAChoice)
{
    auto list8 = TFHelpDurdat::CreateForm<TFHelpDurdat8>(nullptr);
    QTimer::singleShot(0, list8.get(), [&] { list8->BitBtn1->click(); });
    EXPECT_EQ(list8->exec(), QDialog::Rejected);
    auto list100 = TFHelpDurdat::CreateForm<TFHelpDurdat100>(nullptr);
    QTimer::singleShot(0, list100.get(), [&] { QTest::keyClick(list100.get(), Qt::Key_Escape); });
    EXPECT_EQ(list100->exec(), QDialog::Rejected);
}

TEST_F(PickLists, ThePipeDiameterFramesListGivesTheChosenRow)
{
    QWidget form;
    form.setGeometry(100, 50, 600, 500);
    form.show();
    // The function creates its dialog itself, so the timer has to look it up as the active modal
    // widget.
    QTimer::singleShot(0, [] {
        auto *list = qobject_cast<TFHelpDurdat *>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        // Grid row 3 is the third diameter, at index 2 of the expected list, because row 0 holds
        // the headings.
        list->SG->setCurrentCell(3, 0);
        list->BitBtn1->click();
    });
    const TPickedDiameter picked = RunPipeDiameterPickList(&form, false);
    const QStringList all = diameters();
    EXPECT_TRUE(picked.Chosen);
    EXPECT_EQ(picked.MMCell, all.at(2));
    EXPECT_FALSE(picked.InchCell.isEmpty());

    QTimer::singleShot(0, [] {
        auto *list = qobject_cast<TFHelpDurdatCold *>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        list->reject();
    });
    // Dismissing the list must leave Chosen false. The cast in the timer also checks that the
    // second argument opens the cold list.
    EXPECT_FALSE(RunPipeDiameterPickList(&form, true).Chosen);
}

// The fourth letter selects the family: F goes with T20, R with T29, while A also needs the
// seventh letter (A for T25, C for T21). With X there is no type column and only SPECIAL = 0
// remains.
TEST_F(PickLists, HangerTypeListsFollowTheConfigurationsFamily)
{
    struct Case
    {
        const char *letters;
        bool special;
        const char *field;
        const char *where;
    };
    for (const Case c : {Case{"SXHFSSXH", true, "STA_L_NR_20", "T20 = 1 AND SPECIAL = 1"},
                         Case{"SXHRSSXH", false, "STA_L_NR_29", "T29 = 1 AND SPECIAL = 0"},
                         // letter 7 'A' never lists special designs
                         Case{"SXHASSAH", true, "STA_L_NR_25", "T25 = 1 AND SPECIAL = 0"},
                         Case{"SXHASSCH", true, "STA_L_NR", "T21 = 1 AND SPECIAL = 1"},
                         Case{"SXHXSSXX", true, "STA_L_NR", "SPECIAL = 0"}}) {
        SCOPED_TRACE(c.letters);
        letters(c.letters);
        for (const char *table : {"HAENGER", "HAENGER_SH"}) {
            // Both branches need one common pointer type, so the derived list is converted to its
            // base explicitly.
            std::unique_ptr<TFTyp> list = QLatin1String(table) == QLatin1String("HAENGER")
                                              ? std::make_unique<TFTyp>(nullptr)
                                              : std::unique_ptr<TFTyp>(std::make_unique<TFTypSH>(nullptr));
            // The special flag is set after the list was created, so the setter has to bring the
            // rows up to date.
            list->SetIsSpecialHangerDesign(c.special);
            EXPECT_EQ(list->PartNumberField(), QString::fromLatin1(c.field));
            // Column and table names cannot be bound as query parameters, so they are put into the
            // text.
            QSqlQuery q = catalogue().exec(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(QLatin1String(c.field), QLatin1String(table), QLatin1String(c.where)));
            QStringList expected;
            while (q.next())
                expected << q.value(0).toString();
            QStringList listed;
            for (int row = 0; row < list->RowCount(); ++row)
                listed << list->Cell(row, 0);
            // Sorted on both sides, because this test is about which rows are listed and not about
            // their order.
            expected.sort();
            listed.sort();
            // Two empty lists would also be equal, so each case must have at least one row in the
            // demo data.
            EXPECT_FALSE(expected.isEmpty()) << table;
            EXPECT_EQ(listed, expected) << table;
        }
    }
}

TEST_F(PickLists, AHangerTypeListFollowsItsCurrentRow)
{
    letters("SXHASSCH");
    TFTypSH list(nullptr);
    // The test works on row 2, so at least three rows have to be there.
    ASSERT_GE(list.RowCount(), 3);
    EXPECT_TRUE(list.K_VGB_KZ()) << "from the first row on";
    list.DBGrid1->setCurrentCell(2, 0);
    // The accessors read from the current row, so moving the cell is enough to change their
    // answers.
    EXPECT_EQ(list.HG_VGB_6(), list.Cell(2, 0));
    const QVariant key = catalogue().scalar(QStringLiteral("SELECT STA_NRN FROM HAENGER_SH WHERE STA_L_NR = ?"),
                                            {list.Cell(2, 0)});
    EXPECT_EQ(list.HG_VGB_8(), key.toInt());
    EXPECT_EQ(list.DBGrid1->columnCount(), 2);
    const QVariant metric = catalogue().scalar(QStringLiteral("SELECT FDR_M FROM HAENGER_SH WHERE STA_L_NR = ?"),
                                               {list.Cell(2, 0)});
    EXPECT_EQ(list.Cell(2, 1), QString::number(metric.toDouble(), 'g', 15));

    // Set before the list is created, so that it takes its second column from FDR_I instead of
    // FDR_M.
    KFields.K_KATA_KZ = true; // the US catalogue's spring rates
    TFTypSH us(nullptr);
    const QVariant imperial = catalogue().scalar(QStringLiteral("SELECT FDR_I FROM HAENGER_SH WHERE STA_L_NR = ?"),
                                                 {us.Cell(0, 0)});
    EXPECT_EQ(us.Cell(0, 1), QString::number(imperial.toDouble(), 'g', 15));
    TFTyp constant(nullptr);
    // This list shows the part numbers alone, while TFTypSH adds the spring rate as a second
    // column.
    EXPECT_EQ(constant.DBGrid1->columnCount(), 1);
    // Their designed widths, widened where the title bar needs more.
    EXPECT_GE(constant.width(), 118);
    EXPECT_GE(us.width(), 158);
    for (const TFTyp *typeList : {static_cast<const TFTyp *>(&constant), static_cast<const TFTyp *>(&us)})
        EXPECT_GE(typeList->width(), TitleBarLeastWidth(typeList));
}

TEST_F(PickLists, TheAxisDialogWritesTheUsersThreeNamesOnOkOnly)
{
    // Reads the names with an isql script and not through the dialog, so what it sees is what
    // reached the database. SET LIST ON prints each column name next to its value, which the
    // patterns below rely on.
    const auto stored = [this] {
        return isql(databaseFile(zapra::data::DatabaseKind::Global),
                    QStringLiteral("SET LIST ON;\nSELECT F_KRZ_BEZ_V, F_KRZ_BEZ_H, F_KRZ_BEZ_L FROM FIRDAT;"))
            .out;
    };
    const QString before = stored();
    {
        TFAchse dialog;
        dialog.show();
        EXPECT_EQ(dialog.Edit1->maxLength(), 2);
        dialog.Edit1->clear();
        // Typed key by key, since the length limit has to hold against a user's input.
        QTest::keyClicks(dialog.Edit1, QStringLiteral("ABC"));
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("AB")) << "a third character is not taken";
        QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    // "AB" was in the first field when Escape was pressed, so a dialog that saved on closing would
    // be caught here.
    EXPECT_EQ(stored(), before) << "Escape writes nothing";

    TFAchse dialog;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.Edit1->setText(QStringLiteral("Zv"));
        dialog.Edit2->setText(QStringLiteral("Xh"));
        dialog.Edit3->setText(QStringLiteral("Yl"));
        dialog.BitBtn1->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    const QString after = stored();
    EXPECT_TRUE(after.contains(QRegularExpression(QStringLiteral("F_KRZ_BEZ_V\\s+Zv")))) << after.toStdString();
    EXPECT_TRUE(after.contains(QRegularExpression(QStringLiteral("F_KRZ_BEZ_H\\s+Xh")))) << after.toStdString();
    EXPECT_TRUE(after.contains(QRegularExpression(QStringLiteral("F_KRZ_BEZ_L\\s+Yl")))) << after.toStdString();
    // A new dialog has to fetch the names again, so it cannot show text left over in the previous
    // one.
    TFAchse again;
    again.show();
    EXPECT_EQ(again.Edit2->text(), QStringLiteral("Xh")) << "shows the stored names";
}

} // namespace
