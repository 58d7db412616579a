// The add-item dialogs of the parts list offscreen: the grid copied from
// the drawing window's, rows added and taken back, Done storing every row
// or none, Escape.

#include "SheetsTestSupport.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/KONETR.h"
#include "sheets/gui/MIVGRAHPLUS.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the add-item dialog over a small source grid and the global ExtraItemList, then checks what
// the dialog leaves in that list. SetUp refills both, so a test starts with three items that
// appear in grid rows 5 to 7, behind the title row and four parts. Open shows the dialog; the
// tests edit its StringGrid1 and use Fertig, Additem, Undo or Escape. The list is shared with the
// dialog and changes while it is open, so it has to be set before Open. Messages the dialog raises
// are read from m_presenter.
class ExtraItemsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to be in place before a dialog opens, so that its messages land in m_presenter,
        // where the tests count them.
        m_messages = std::make_unique<TScopedMessagePresenter>(&m_presenter);
        ExtraItemList = TExtraItemList{};
        // The drawing window's grid: titles, four parts, three extra items.
        m_source.setColumnCount(8);
        m_source.setRowCount(8);
        const QStringList titles = {"No.", "Type", "Description", "Quantity", "Weight", "Material", "Dimension", "Price"};
        for (int c = 0; c < 8; ++c)
            m_source.setItem(0, c, new QTableWidgetItem(titles[c]));
        // Column 0 alone is filled, with two digits: r = 5 gives "05". The weights and prices a
        // test later reads in rows 5 to 7 therefore come from ExtraItemList.
        for (int r = 1; r <= 7; ++r)
            m_source.setItem(r, 0, new QTableWidgetItem(QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'))));
        ExtraItemList.Count = 3;
        // Entry counts from 1. The values grow with i so that a mix-up of rows shows: item 2
        // weighs 2.50, costs 20.00 and stands in row 4 + 2 = 6.
        for (int i = 1; i <= 3; ++i) {
            T_KE_Rec &e = ExtraItemList.Entry(i);
            e.KE_BTL_ZUS = QStringLiteral("X-%1").arg(i);
            e.KE_BEZ = QStringLiteral("Extra %1").arg(i);
            e.KE_ANZ = static_cast<std::int16_t>(i);
            e.KE_GEW = 1.25 * i;
            e.KE_PRS = 10.0 * i;
            e.KE_WST = QStringLiteral("S235JR");
            e.KE_ZUS = QStringLiteral("L=%1").arg(100 * i);
        }
    }
    void TearDown() override { m_messages.reset(); }

    std::unique_ptr<TFMIVGRAHPLUS> Open()
    {
        auto dialog = std::make_unique<TFMIVGRAHPLUS>(nullptr, &m_source);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    static QString Cell(const TFMIVGRAHPLUS &d, int row, int column)
    {
        // A cell that was never set has no item; it reads as empty text, so the comparison fails
        // instead of a null pointer being followed.
        const QTableWidgetItem *item = d.StringGrid1->item(row, column);
        return item ? item->text() : QString();
    }

    QTableWidget m_source;
    TScriptedMessagePresenter m_presenter;
    // Declared after m_presenter, whose address it is given, so it is also destroyed before it.
    std::unique_ptr<TScopedMessagePresenter> m_messages;
};

TEST_F(ExtraItemsTest, DoneAtOnceStoresTheRowsUnchanged)
{
    const TExtraItemList before = ExtraItemList;
    auto dialog = Open();
    ASSERT_EQ(dialog->StringGrid1->rowCount(), 8);
    EXPECT_EQ(Cell(*dialog, 5, 0), QStringLiteral("05"));
    EXPECT_EQ(Cell(*dialog, 6, 4), QStringLiteral("2.50"));
    EXPECT_EQ(Cell(*dialog, 7, 7), QStringLiteral("30.00"));
    QTest::mouseClick(dialog->Fertig, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(ExtraItemList.Count, 3);
    for (int i = 1; i <= 3; ++i) {
        // Entry(i) counts from 1 and Entries from 0, hence i - 1 for the same item in the copy
        // taken before the dialog opened.
        EXPECT_EQ(ExtraItemList.Entry(i).KE_BEZ, before.Entries[i - 1].KE_BEZ);
        EXPECT_EQ(ExtraItemList.Entry(i).KE_ANZ, before.Entries[i - 1].KE_ANZ);
        EXPECT_DOUBLE_EQ(ExtraItemList.Entry(i).KE_GEW, before.Entries[i - 1].KE_GEW);
        EXPECT_DOUBLE_EQ(ExtraItemList.Entry(i).KE_PRS, before.Entries[i - 1].KE_PRS);
        EXPECT_EQ(ExtraItemList.Entry(i).KE_ZUS, before.Entries[i - 1].KE_ZUS);
    }
}

TEST_F(ExtraItemsTest, ANewRowAndTheTenItemLimit)
{
    auto dialog = Open();
    dialog->Additem->click();
    // The count in the global list rises with the click itself, before Fertig is pressed.
    EXPECT_EQ(ExtraItemList.Count, 4);
    EXPECT_EQ(Cell(*dialog, 8, 0), QStringLiteral("08"));
    EXPECT_EQ(Cell(*dialog, 8, 3), QStringLiteral("1"));
    // A new row starts with a plain "0", while loaded weights and prices show two decimals.
    EXPECT_EQ(Cell(*dialog, 8, 4), QStringLiteral("0"));
    EXPECT_EQ(Cell(*dialog, 8, 7), QStringLiteral("0"));
    // One item came from the first click, so six more bring 4 to the limit of 10; the next click
    // must be refused.
    for (int i = 0; i < 6; ++i)
        dialog->Additem->click();
    EXPECT_EQ(ExtraItemList.Count, 10);
    m_presenter.Clear();
    dialog->Additem->click();
    EXPECT_EQ(ExtraItemList.Count, 10);
    ASSERT_EQ(m_presenter.Requests().size(), 1u);
    EXPECT_EQ(m_presenter.Requests()[0].text, QStringLiteral("Maximum capacity of BOM positions reached!"));
}

TEST_F(ExtraItemsTest, DescriptionsOf31CharactersAndNoMore)
{
    auto dialog = Open();
    // Row 7 holds item 3. 32 characters are one too many, so the dialog stays open and the stored
    // description is still the old one.
    dialog->StringGrid1->item(7, 2)->setText(QString(32, QLatin1Char('d')));
    QTest::mouseClick(dialog->Fertig, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(m_presenter.Requests().size(), 1u);
    EXPECT_EQ(m_presenter.Requests()[0].text, QStringLiteral("Size of field Description limited to 31 digits"));
    EXPECT_EQ(ExtraItemList.Entry(3).KE_BEZ, QStringLiteral("Extra 3"));

    dialog->StringGrid1->item(7, 2)->setText(QString(31, QLatin1Char('d')));
    QTest::mouseClick(dialog->Fertig, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(ExtraItemList.Entry(3).KE_BEZ, QString(31, QLatin1Char('d')));
}

TEST_F(ExtraItemsTest, ABadNumberInAnyRowStoresNothing)
{
    auto dialog = Open();
    // A valid change in a row above the bad one: if rows were stored as they are checked, item 1
    // would already read "changed" when row 6 fails.
    dialog->StringGrid1->item(5, 2)->setText(QStringLiteral("changed"));
    dialog->StringGrid1->item(6, 4)->setText(QStringLiteral("1,5x"));
    QTest::mouseClick(dialog->Fertig, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(m_presenter.Requests().size(), 1u);
    EXPECT_TRUE(m_presenter.Requests()[0].text.contains(QStringLiteral("Weight")));
    EXPECT_TRUE(m_presenter.Requests()[0].text.contains(QStringLiteral("06")));
    EXPECT_EQ(ExtraItemList.Entry(1).KE_BEZ, QStringLiteral("Extra 1"));
    EXPECT_EQ(ExtraItemList.Count, 3);

    // A fraction, a number beyond the 16 bits of KE_ANZ (at most 32767) and an empty cell are
    // refused alike.
    for (const char *quantity : {"1.5", "99999", ""}) {
        m_presenter.Clear();
        // The weight is made valid again, so the one message expected can come only from the
        // quantity in row 7.
        dialog->StringGrid1->item(6, 4)->setText(QStringLiteral("1.5"));
        dialog->StringGrid1->item(7, 3)->setText(QString::fromLatin1(quantity));
        QTest::mouseClick(dialog->Fertig, Qt::LeftButton);
        EXPECT_EQ(m_presenter.Requests().size(), 1u) << quantity;
        EXPECT_EQ(ExtraItemList.Entry(1).KE_BEZ, QStringLiteral("Extra 1"));
    }
}

TEST_F(ExtraItemsTest, UndoAndEscape)
{
    auto dialog = Open();
    dialog->Additem->click();
    dialog->Additem->click();
    EXPECT_EQ(ExtraItemList.Count, 5);
    // Additem has already raised the count from 3 to 5, so Escape must put it back.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(ExtraItemList.Count, 3); // the count of the opening

    // With no items and a grid of just the title and four parts, Undo has nothing to take back and
    // must leave the part rows alone.
    ExtraItemList.Count = 0;
    m_source.setRowCount(5);
    auto empty = Open();
    empty->Undo->click();
    EXPECT_EQ(empty->StringGrid1->rowCount(), 5);
    EXPECT_EQ(ExtraItemList.Count, 0);
    QTest::mouseClick(empty->Fertig, Qt::LeftButton);
    EXPECT_EQ(empty->result(), QDialog::Accepted);
}

TEST(ExtraItemsDialog, ThePlainConstructorIsRefused)
{
    try {
        TFMIVGRAHPLUS dialog(nullptr);
        // Reached only when the constructor does not throw; an exception of another type would
        // pass the handler and fail the test as well.
        FAIL() << "made without its grid";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "This call isn't allowed, use Create with additional Parameter!");
    }
}

} // namespace
