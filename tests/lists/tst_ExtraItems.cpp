// One drawing's bill of material with its extra items: the grid (parts,
// then extra items numbered on), a new item stored from the entry line
// (pounds entered, kilograms stored), the table editor editing and
// deleting stored items in place, and the prices and units of the user.
// Results read with isql-fb.

#include "ListsFixture.h"

#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/store/KFields.h"
#include "lists/gui/MIV9.h"
#include "sheets/gui/MIV6.h"

#include <QAbstractItemView>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace zapra::test;
using zapra::demo::DemoDrawing;

namespace {

class ExtraItems : public ListsFixture
{
protected:
    static constexpr qint64 Key = 100000001;

    /// Drawing 100/1 ("H-1") with five parts and two extra items, drawing
    /// 100/2 without any; the user's units and prices as given.
    void Prepare(bool imperial, bool prices)
    {
        auto &project = connection(zapra::data::DatabaseKind::Project);
        QList<DemoDrawing> drawings;
        for (int n = 1; n <= 2; ++n) {
            DemoDrawing d;
            d.runningNumber = n;
            d.hangerMark = QStringLiteral("H-%1").arg(n);
            drawings << d;
        }
        zapra::demo::AddDemoDrawings(project, drawings);
        // Position, number, type, quantity, unit weight, unit price, material.
        const struct
        {
            int pos;
            const char *number;
            const char *type;
            int quantity;
            double weight;
            double price;
            int material;
        } parts[] = {
            {1, "610100", "61", 1, 3.5, 10.0, 1}, {2, "630104", "63", 2, 1.25, 2.5, 0},
            {3, "730100", "73", 1, 12.0, 40.0, 2}, {4, "610101", "61", 4, 0.5, 1.0, 1},
            {5, "730101", "73", 1, 2.0, 3.0, 0},
        };
        for (const auto &p : parts)
            insertMinimalRow(project, QStringLiteral("KONBTL10"),
                             {"KB_F_NR_AUS", "KB_POS", "KB_BTL_8", "KB_BTL", "KB_BTL_ZUS", "KB_KBEZ", "KB_ANZ", "KB_GEW",
                              "KB_PRS", "KB_WST"},
                             {Key, p.pos, QString::fromLatin1(p.number).toInt() * 100, QString::fromLatin1(p.number),
                              QString::fromLatin1(p.number), QString::fromLatin1(p.type), p.quantity, p.weight, p.price,
                              p.material});
        AddExtraItem(Key, "E-1", "Sign", 2, 0.4536, 5.0);
        AddExtraItem(Key, "E-2", "Bolt", 3, 1.0, 0.5);
        connection(zapra::data::DatabaseKind::Global)
            .exec(QStringLiteral("UPDATE FIRDAT SET F_EINH_KZ = ?, F_PREISE = ?"), {imperial ? 1 : 0, prices ? 1 : 0});
        OpenDataModules();
    }

    void AddExtraItem(qint64 key, const char *type, const char *name, int quantity, double weight, double price)
    {
        insertMinimalRow(connection(zapra::data::DatabaseKind::Project), QStringLiteral("KONETR10"),
                         {"KE_F_NR_AUS", "KE_BTL_ZUS", "KE_BEZ", "KE_ZUS", "KE_ANZ", "KE_GEW", "KE_PRS", "KE_WST"},
                         {key, QString::fromLatin1(type), QString::fromLatin1(name), QStringLiteral("M12"), quantity, weight,
                          price, QStringLiteral("A2")});
    }

    /// Shows the window; its selection list is answered by `answer`.
    void Show(TFMIV9 &form, std::function<void(TFSELECT &)> answer)
    {
        bool answered = false;
        auto *poll = new QTimer(&form);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, &form, [&form, poll, answer, &answered] {
            if (!form.FSELECT->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            answer(*form.FSELECT);
            answered = true;
        });
        poll->start();
        form.resize(900, 600);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(answered);
        QTRY_VERIFY(!form.FSELECT->isVisible());
    }

    /// Chooses the drawing of that running number.
    static std::function<void(TFSELECT &)> Choose(qint64 key)
    {
        return [key](TFSELECT &list) {
            const int row = static_cast<int>(list.RowKeys().indexOf(key));
            ASSERT_GE(row, 0);
            list.DBGrid1->setCurrentCell(row, 0);
            list.Weiter->click();
        };
    }

    static QStringList GridRows(const QTableWidget *grid)
    {
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << (grid->item(r, c) ? grid->item(r, c)->text().trimmed() : QString());
            rows << cells.join(u'|');
        }
        return rows;
    }

    QStringList StoredItems()
    {
        return ProjectRows(QStringLiteral("SELECT KE_BTL_ZUS, KE_BEZ, KE_ZUS, KE_ANZ, KE_GEW, KE_WST, KE_PRS FROM KONETR10 "
                                          "WHERE KE_F_NR_AUS = %1 ORDER BY ID")
                               .arg(Key));
    }
};

} // namespace

TEST_F(ExtraItems, PartsThenExtraItemsNumberedOn)
{
    Prepare(false, true);
    TFMIV9 form;
    EXPECT_FALSE(form.STORE->isEnabled()) << "nothing until a drawing is chosen";
    Show(form, Choose(Key));
    EXPECT_TRUE(form.STORE->isEnabled());
    EXPECT_TRUE(form.Panel2->isEnabled());
    EXPECT_TRUE(form.DELETE->isEnabled());
    EXPECT_EQ(form.StaticText1->text(), QStringLiteral("1-3-100"));
    EXPECT_EQ(form.StaticText2->text(), QStringLiteral("H-1"));
    // Parts, then the extra items numbered on; weights and prices times
    // the quantity, the material's name (none for material 0).
    EXPECT_EQ(GridRows(form.StringGrid1),
              (QStringList{"1|610100|Pipe shoe, guided||1|3.50|S235JR|10.00", "2|630104|Weld-on lug||2|2.50||5.00",
                           "3|730100|Roller support||1|12.00|S355J2+N|40.00", "4|610101|Pipe shoe, guided||4|2.00|S235JR|4.00",
                           "5|730101|Roller support||1|2.00||3.00", "6|E-1|Sign|M12|2|0.91|A2|10.00",
                           "7|E-2|Bolt|M12|3|3.00|A2|1.50"}));
    EXPECT_EQ(form.POS->value(), 8);
}

TEST_F(ExtraItems, AnItemEnteredInPoundsIsStoredInKilograms)
{
    Prepare(true, false);
    TFMIV9 form;
    Show(form, Choose(Key));
    EXPECT_EQ(form.StatusBar1->currentMessage(), QStringLiteral("Unit declarations are lbs"));
    // Stored 0.4536 kg a piece, shown in pounds.
    EXPECT_EQ(form.StringGrid1->item(5, 5)->text().trimmed(), QStringLiteral("2.00"));
    form.TYP->setText(QStringLiteral("E-3"));
    form.BEZ->setText(QStringLiteral("Plate"));
    form.DIM->setText(QStringLiteral("10x100"));
    form.ANZ->setValue(2);
    form.GEW->setValue(10);
    form.WST->setText(QStringLiteral("S235"));
    form.STORE->click();
    EXPECT_TRUE(messages.Requests().empty()) << messages.Requests().back().text.toStdString();
    ASSERT_EQ(StoredItems().size(), 3);
    EXPECT_EQ(StoredItems().at(2), QStringLiteral("E-3 Plate 10x100 2 4.536000000000000 S235 0.000000000000000"));
    // The new row shows the weight as entered until the drawing is shown
    // again, then quantity times the pounds; the entry keeps its contents.
    EXPECT_EQ(GridRows(form.StringGrid1).last(), QStringLiteral("8|E-3|Plate|10x100|2|10.00|S235"));
    EXPECT_EQ(form.POS->value(), 9);
    EXPECT_EQ(form.TYP->text(), QStringLiteral("E-3"));
    form.ShowStk();
    EXPECT_EQ(GridRows(form.StringGrid1).last(), QStringLiteral("8|E-3|Plate|10x100|2|20.00|S235"));
}

TEST_F(ExtraItems, PricesOnAndOffShapeTheGridEntryAndEditor)
{
    for (const bool prices : {true, false}) {
        SCOPED_TRACE(prices);
        if (!modulesOpen)
            Prepare(false, prices);
        else
            DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB.exec(QStringLiteral("UPDATE FIRDAT SET F_PREISE = ?"), {prices ? 1 : 0});
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
        TFMIV9 form;
        Show(form, Choose(Key));
        EXPECT_EQ(form.StringGrid1->columnCount(), prices ? 8 : 7);
        EXPECT_EQ(form.PRS->isVisible(), prices);
        EXPECT_EQ(form.StatusBar1->currentMessage(),
                  prices ? QStringLiteral("Unit declarations are kg - Preise sind in EURO einzugeben")
                         : QStringLiteral("Unit declarations are kg"));
        form.DELETE->click();
        EXPECT_EQ(form.DBGrid1->model()->columnCount(), prices ? 7 : 6);
        EXPECT_EQ(form.DBGrid1->model()->headerData(form.DBGrid1->model()->columnCount() - 1, Qt::Horizontal).toString(),
                  prices ? QStringLiteral("Price") : QStringLiteral("Material"));
    }
}

TEST_F(ExtraItems, TheTableEditorWritesEditsAndDeletesAtOnce)
{
    Prepare(false, true);
    TFMIV9 form;
    Show(form, Choose(Key));
    form.DELETE->click();
    EXPECT_TRUE(form.Panel1->isVisible());
    EXPECT_FALSE(form.StringGrid1->isEnabled());
    EXPECT_FALSE(form.ToolBar1->isEnabled());
    QAbstractItemModel *model = form.DBGrid1->model();
    ASSERT_EQ(model->rowCount(), 2);

    // Values the columns cannot hold are refused and reported; others are
    // written at once.
    EXPECT_FALSE(model->setData(model->index(0, 3), 40000));
    EXPECT_FALSE(model->setData(model->index(0, 0), QStringLiteral("ABCDEFGHIJKLM")));
    EXPECT_EQ(messages.Requests().size(), 2u);
    EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("Sign plate")));
    EXPECT_EQ(StoredItems().value(0), QStringLiteral("E-1 Sign plate M12 2 0.4536000000000000 A2 5.000000000000000"));

    // Deleted without a question.
    form.DBGrid1->setCurrentIndex(model->index(0, 0));
    form.nbDelete->click();
    EXPECT_EQ(messages.Requests().size(), 2u);
    EXPECT_EQ(model->rowCount(), 1);

    // A weight typed into the open editor and not yet left is taken by OK.
    const QModelIndex weight = model->index(0, 4);
    form.DBGrid1->setCurrentIndex(weight);
    form.DBGrid1->edit(weight);
    auto *editor = qobject_cast<QDoubleSpinBox *>(form.DBGrid1->indexWidget(weight));
    ASSERT_NE(editor, nullptr);
    editor->setValue(250);
    form.FERTIG->click();

    EXPECT_EQ(StoredItems(), QStringList{"E-2 Bolt M12 3 250.0000000000000 A2 0.5000000000000000"});
    EXPECT_FALSE(form.Panel1->isVisible());
    EXPECT_TRUE(form.StringGrid1->isEnabled());
    EXPECT_EQ(GridRows(form.StringGrid1).last(), QStringLiteral("6|E-2|Bolt|M12|3|750.00|A2|1.50"));
    EXPECT_EQ(form.POS->value(), 7);
    // The project module's table is left unfiltered and reads the change.
    EXPECT_FALSE(DM_ZAPRA_PRJDB->KONETR.isFiltered());
    EXPECT_FALSE(DM_ZAPRA_PRJDB->KONSTR.isFiltered());
    EXPECT_EQ(DM_ZAPRA_PRJDB->KONETR.recordCount(), 1);
}

TEST_F(ExtraItems, ACancelledChoiceLeavesTheEntryClosed)
{
    Prepare(false, false);
    TFMIV9 form;
    Show(form, [](TFSELECT &list) { QTest::keyClick(&list, Qt::Key_Escape); });
    EXPECT_FALSE(form.STORE->isEnabled());
    EXPECT_FALSE(form.Panel2->isEnabled());
    EXPECT_FALSE(form.DELETE->isEnabled());
    EXPECT_EQ(form.StringGrid1->rowCount(), 0);
    // Chosen again: drawing 2 has neither parts nor items.
    bool answered = false;
    QTimer::singleShot(20, &form, [&form, &answered] {
        Choose(Key + 1)(*form.FSELECT);
        answered = true;
    });
    form.SpeedButton1->click();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(form.STORE->isEnabled());
    EXPECT_EQ(form.StaticText2->text(), QStringLiteral("H-2"));
    EXPECT_EQ(form.POS->value(), 1);
}

// A drawing is read back with at most ten extra items: "Save" stores the
// tenth and refuses an eleventh with a box, leaving grid, number and
// stored rows as they were.
TEST_F(ExtraItems, SaveStoresTheTenthItemAndRefusesAnEleventh)
{
    Prepare(false, false);
    for (int n = 3; n <= 9; ++n)
        AddExtraItem(Key, "E-n", "More", 1, 1.0, 0.0);
    TFMIV9 form;
    Show(form, Choose(Key));
    ASSERT_EQ(form.StringGrid1->rowCount(), 14);
    form.TYP->setText(QStringLiteral("E-10"));
    form.BEZ->setText(QStringLiteral("Tenth"));
    form.STORE->click();
    EXPECT_TRUE(messages.Requests().empty()) << messages.Requests().back().text.toStdString();
    EXPECT_EQ(form.StringGrid1->rowCount(), 15);
    EXPECT_EQ(form.POS->value(), 16);

    form.BEZ->setText(QStringLiteral("Eleventh"));
    form.STORE->click();
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().at(0).text,
              QStringLiteral("The drawing has 10 extra items already, as many as it can hold: this item is not stored."));
    EXPECT_EQ(form.StringGrid1->rowCount(), 15);
    EXPECT_EQ(form.POS->value(), 16);
    const QStringList stored = StoredItems();
    ASSERT_EQ(stored.size(), 10);
    EXPECT_TRUE(stored.last().startsWith(QStringLiteral("E-10 Tenth "))) << stored.last().toStdString();
    // Shown again: all ten are read back.
    form.ShowStk();
    EXPECT_EQ(form.StringGrid1->rowCount(), 15);
    EXPECT_TRUE(GridRows(form.StringGrid1).last().startsWith(QStringLiteral("15|E-10|Tenth|")));
}
