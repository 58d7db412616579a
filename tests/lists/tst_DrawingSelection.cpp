// "Select drawings" over fresh databases with two projects: each filter
// lists exactly its drawings in its own grid, in a selection window and in
// "Delete drawing" with "Selection" ticked.
#include "ListsFixture.h"

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "forms/FtemplateSelGrids.h"
#include "lists/gui/MIV51.h"
#include "lists/gui/MIVS2.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QHeaderView>
#include <QScrollBar>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using zapra::demo::DemoDrawing;

namespace {

using KeySet = std::set<qint64>;

// A drawing's key puts the user number in front of a six-digit running number: K(100, 1) is
// 100000001 and K(200, 7) is 200000007. The running number must stay below 1000000, or it would
// spill into the user number.
qint64 K(int user, int running)
{
    // Widened before multiplying: in plain int a user number above 2147 would overflow.
    return qint64(user) * 1000000 + running;
}

// Reads the keys from column 5, starting at row 1 because row 0 holds no drawing. Text that is no
// number becomes key 0 and so fails the comparison. As a set, the result ignores the order of rows
// and would not show a drawing listed twice.
KeySet GridKeys(const TTravikGrid *grid)
{
    KeySet keys;
    if (!grid->IsEmpty())
        for (int row = 1; row < grid->RowCount(); ++row)
            keys.insert(grid->Cells(5, row).toLongLong());
    return keys;
}

// Unlike GridKeys, this asks the form's row model, where the first drawing is row 0, and not the
// text of the grid's cells.
KeySet FilterKeys(const TFMIV51 &form)
{
    KeySet keys;
    for (int row = 0; row < form.Rows->rowCount(); ++row)
        keys.insert(form.Rows->Key(row));
    return keys;
}

class DrawingSelection : public zapra::test::ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        const QDate today = QDate::currentDate();
        // The default date 2025-03-03 lies inside both the date range test and the range of an
        // untouched form, so a drawing left at it is listed unless another filter drops it. Author
        // and plant stay unset.
        auto d = [](int user, int running, const char *mark) {
            DemoDrawing drawing;
            drawing.userNumber = user;
            drawing.runningNumber = running;
            drawing.hangerMark = QString::fromUtf8(mark);
            drawing.date = QDate(2025, 3, 3);
            return drawing;
        };
        QList<DemoDrawing> rows;
        DemoDrawing x = d(100, 1, "O'BRIEN-1");
        x.customerDrawing = QStringLiteral("CD-A");
        x.date = QDate(2026, 1, 1);
        x.author = QStringLiteral("MEIER");
        x.plant = QStringLiteral("A1");
        rows << x;
        // Assigning a fresh drawing resets the fields set for the previous one, so CD-A stays with
        // drawing 1 alone.
        x = d(100, 2, "OB-2");
        x.date = QDate(2020, 5, 5);
        x.author = QStringLiteral("Miller");
        x.plant = QStringLiteral("B2");
        x.comment1 = QStringLiteral("note");
        rows << x;
        // Dated 1998-10-07, the first day an untouched form accepts; together with drawing 4, one
        // day older, it pins that lower end.
        x = d(100, 3, "X-1-1");
        x.date = QDate(1998, 10, 7);
        x.author = QStringLiteral("SMITH");
        x.plant = QStringLiteral("C3");
        x.comment3 = QStringLiteral("later");
        rows << x;
        x = d(100, 4, "H-10"); // the day before the filter's first day
        x.date = QDate(1998, 10, 6);
        x.author = QStringLiteral("MEIER");
        x.plant = QStringLiteral("A1");
        x.comment1 = QStringLiteral("old");
        rows << x;
        // Pins the upper end: tomorrow is left out by an untouched form, while drawing 200/7,
        // dated today, is listed.
        x = d(100, 5, "TOMORROW");
        x.date = today.addDays(1);
        x.author = QStringLiteral("M");
        x.plant = QStringLiteral("A1");
        rows << x;
        // Numbers around the 150..300 filter: 150 and 300 sit on its ends and must be listed, 100
        // and 301 lie outside. The marks become N-100, N-150 and so on, so two of them also match
        // the mask %-1%.
        for (int n : {100, 150, 200, 300, 301}) {
            x = d(100, n, "N-");
            x.hangerMark += QString::number(n);
            if (n == 150)
                x.comment2 = QStringLiteral("   "); // blank: no comment
            rows << x;
        }
        x = d(200, 7, "P-7");
        x.date = today;
        x.author = QStringLiteral("MAX");
        x.plant = QStringLiteral("Z9");
        rows << x;
        x = d(100, 9, "O'BRIEN-9"); // the other project matches many filters
        x.projectId = 2;
        x.date = QDate(2026, 1, 1);
        x.author = QStringLiteral("MEIER");
        x.plant = QStringLiteral("A1");
        x.comment1 = QStringLiteral("other");
        rows << x;
        zapra::demo::AddDemoDrawings(connection(zapra::data::DatabaseKind::Project), rows);
        OpenDataModules();
    }
};

// One filter: `set` operates the controls of a form already shown, and `expected` holds the keys
// left after the run. An empty set means that the filter matches nothing.
struct FilterCase
{
    const char *name;
    std::function<void(TFMIV51 &)> set;
    KeySet expected;
};

// Sends real key events so that the form reacts as it does to a user, ticking boxes included.
// Selecting the old text first makes the typed text replace it.
void Type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// Each case passes one filter through four windows: the first form runs it and leaves it in the
// DrawingSelection globals, then a second form, the selection window and the delete window must
// each list the same drawings from there.
TEST_F(DrawingSelection, EachFilterListsExactlyItsDrawingsInEveryList)
{
    // Nine of the project's eleven drawings: 100/4 is a day too old and 100/5 is dated tomorrow.
    const KeySet allInRange{K(100, 1),   K(100, 2),   K(100, 3),   K(100, 100), K(100, 150),
                            K(100, 200), K(100, 300), K(100, 301), K(200, 7)};
    const auto dates = [](TFMIV51 &f) {
        f.VonDate->setDate(QDate(2020, 1, 1));
        f.BisDate->setDate(QDate(2025, 12, 31));
    };
    const auto plants = [](TFMIV51 &f) {
        Type(f.Anl1, QStringLiteral("A1"));
        Type(f.Anl2, QStringLiteral("B2"));
    };
    // The mask is anchored at the start: MEIER, Miller and MAX match, SMITH does not. Drawings 4
    // and 5 match as well but stay out by their dates, so the form's own date range still applies
    // beside this filter.
    const auto managers = [](TFMIV51 &f) { Type(f.Bearb, QStringLiteral("M%")); };
    const FilterCase cases[] = {
        {"none", [](TFMIV51 &) {}, allInRange},
        {"number 150..300",
         [](TFMIV51 &f) {
             Type(f.Lfd1, QStringLiteral("150"));
             Type(f.Lfd2, QStringLiteral("300"));
         },
         {K(100, 150), K(100, 200), K(100, 300)}},
        {"comments", [](TFMIV51 &f) { f.InfoLineCheck->setChecked(true); }, {K(100, 2), K(100, 3)}},
        {"mark mask with a quote",
         [](TFMIV51 &f) {
             // Ticked by hand, whereas typing into KDN3 ticks the box of the customer mask by
             // itself.
             f.UPosLikeCheck->setChecked(true);
             // The quote must reach the query as data, not end a string in it. O'BRIEN-9 fits the
             // mask too, but belongs to the other project.
             Type(f.Upos3, QStringLiteral("O'B%"));
         },
         {K(100, 1)}},
        {"mark mask inside",
         [](TFMIV51 &f) {
             f.UPosLikeCheck->setChecked(true);
             // Matches O'BRIEN-1, X-1-1, N-100 and N-150. H-10 fits as well and is dropped by its
             // date.
             Type(f.Upos3, QStringLiteral("%-1%"));
         },
         {K(100, 1), K(100, 3), K(100, 100), K(100, 150)}},
        {"mark mask one character",
         [](TFMIV51 &f) {
             f.UPosLikeCheck->setChecked(true);
             Type(f.Upos3, QStringLiteral("OB-_"));
         },
         {K(100, 2)}},
        {"manager", managers, {K(100, 1), K(100, 2), K(200, 7)}},
        {"date range", dates, {K(100, 2), K(100, 100), K(100, 150), K(100, 200), K(100, 300), K(100, 301)}},
        {"plant range", plants, {K(100, 1), K(100, 2)}},
        {"manager, dates and plants",
         [&](TFMIV51 &f) {
             // Filters combine by intersection: the manager leaves 1, 2 and 200/7, the plants
             // leave 1 and 2, and the dates drop drawing 1, which is one day past their end.
             managers(f);
             dates(f);
             plants(f);
         },
         {K(100, 2)}},
        {"text typed in Kdn1 only", [](TFMIV51 &f) { Type(f.Kdn1, QStringLiteral("CD")); }, {}},
        {"customer mask", [](TFMIV51 &f) { Type(f.KDN3, QStringLiteral("CD-%")); }, {K(100, 1)}},
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The globals outlive the forms. With the previous case's filter still in them, the next
        // form would open filtered and not with the eleven drawings expected below.
        DrawingSelectionSql.clear();
        DrawingSelectionParameters.clear();
        {
            TFMIV51 form;
            form.show();
            EXPECT_EQ(FilterKeys(form).size(), 11u) << "opened without a filter: the base text, any date";
            c.set(form);
            QTest::mouseClick(form.SELKButton, Qt::LeftButton);
            EXPECT_EQ(FilterKeys(form), c.expected);
            EXPECT_TRUE(form.STORE->isEnabled());
            EXPECT_FALSE(DrawingSelectionSql.isEmpty());
        }
        {
            TFMIV51 reopened;
            // Called directly, without showing the window: the rows must come from the stored
            // filter alone.
            reopened.FormCreate();
            EXPECT_EQ(FilterKeys(reopened), c.expected) << "opened again with the program's filter";
        }
        {
            ShowSelectionFlag = true;
            std::unique_ptr<T_TemplateFormSelGrids> list(T_TemplateFormSelGrids::CreateForm<T_TemplateFormSelGrids>());
            // With nothing to list, the selection window opens with its box unticked, so only the
            // box is checked here. The delete window differs: there the box can still be ticked
            // and the grid is then empty.
            if (c.expected.empty()) {
                EXPECT_FALSE(list->Selktion->isChecked()) << "an empty filter falls back to the whole project";
            } else {
                EXPECT_TRUE(list->Selktion->isChecked());
                EXPECT_EQ(GridKeys(list->StringGrid1), c.expected);
            }
        }
        {
            TFMIVS2 deletion;
            deletion.show();
            EXPECT_TRUE(deletion.Selktion->isEnabled());
            QTest::mouseClick(deletion.Selktion, Qt::LeftButton);
            EXPECT_EQ(GridKeys(deletion.StringGrid1), c.expected);
            QTest::mouseClick(deletion.Selktion, Qt::LeftButton);
            EXPECT_EQ(GridKeys(deletion.StringGrid1).size(), 11u) << "unticked: the whole project, any date";
        }
    }
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(DrawingSelection, ControlsTickTheirBoxesAndThePickersStartFromToday)
{
    TFMIV51 form;
    form.show();
    EXPECT_EQ(form.windowTitle().right(17), QStringLiteral("- Select drawings"));
    struct Tick
    {
        QLineEdit *edit;
        QCheckBox *box;
    } ticks[] = {{form.Lfd1, form.ZnrCheck},  {form.Lfd2, form.ZnrCheck},  {form.Prg1, form.PrgCheck},
                 {form.Prg2, form.PrgCheck},  {form.Anl1, form.AnlCheck},  {form.Anl2, form.AnlCheck},
                 {form.Upos1, form.UPosCheck}, {form.Upos2, form.UPosCheck}, {form.Kdn1, form.KDNCheck},
                 {form.Kdn2, form.KDNCheck},  {form.KDN3, form.KDNLikeCheck}, {form.Bearb, form.BearbCheck}};
    for (const Tick &t : ticks) {
        SCOPED_TRACE(t.edit->objectName().toStdString());
        // The previous pair left its box ticked; without clearing, the check that no other box is
        // ticked would fail.
        for (QCheckBox *box : form.findChildren<QCheckBox *>())
            box->setChecked(false);
        Type(t.edit, QStringLiteral("1"));
        EXPECT_TRUE(t.box->isChecked());
        for (QCheckBox *box : form.findChildren<QCheckBox *>()) {
            if (box != t.box) {
                EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
            }
        }
    }
    // The running number takes any stored number, not 0..100.
    Type(form.Lfd2, QStringLiteral("99999"));
    EXPECT_EQ(form.Lfd2->Value(), 99999);

    form.VonDate->setDate(QDate(2001, 2, 3));
    form.BisDate->setDate(QDate(2002, 2, 3));
    EXPECT_TRUE(form.DatumCheck->isChecked());
    // Setting the dates ticked the box. It is cleared so that the check after the focus change can
    // show that entering a picker resets the dates without ticking it again.
    form.DatumCheck->setChecked(false);
    // Focus events reach a widget only in the active window, and processEvents lets them arrive
    // before the dates are read.
    form.activateWindow();
    form.VonDate->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form.VonDate->date(), QDate::currentDate());
    EXPECT_EQ(form.BisDate->date(), QDate::currentDate());
    EXPECT_FALSE(form.DatumCheck->isChecked()) << "entering alone ticks nothing";
    // Moved off today again, since entering VonDate had already reset both pickers and the next
    // check would otherwise prove nothing.
    form.BisDate->setDate(QDate(2002, 2, 3));
    form.BisDate->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form.BisDate->date(), QDate::currentDate());

    QTest::mouseClick(form.STORE, Qt::LeftButton);
    EXPECT_TRUE(messages.Requests().empty()) << "STORE waits for the first run";
    QTest::mouseClick(form.SELKButton, Qt::LeftButton);
    QTest::mouseClick(form.STORE, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("Table MIV51 isn't used at the moment !"));
    EXPECT_FALSE(form.STORE->isEnabled());

    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DrawingSelection, TheListShowsEveryColumnUpToTheDateWithoutScrolling)
{
    // At the size the main window hands over and maximized, on the laptop
    // screen (the test's second run, at 1366x768).
    if (QGuiApplication::primaryScreen()->availableGeometry().width() < 1280)
        GTEST_SKIP() << "needs the laptop screen (ctest DrawingSelection.DateOnTheLaptopScreen)";
    for (const QSize size : {QSize(1200, 720), QSize(1366, 740)}) {
        TFMIV51 form;
        form.resize(size);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(20);
        QTableView *grid = form.DBGrid1;
        // The sum covers the columns of the whole model. Squeezing them could satisfy it, so the
        // last check also requires the manager's column to be as wide as its header needs.
        int widths = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            widths += grid->columnWidth(c);
        EXPECT_LE(widths, grid->viewport()->width()) << size.width();
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "the date column is in view at " << size.width();
        EXPECT_GE(grid->columnWidth(7), grid->horizontalHeader()->sectionSizeHint(7)) << "the manager's title is whole";
    }
}
