// The configuration picture browsers: the numbers each variant offers, a
// double click on the caption strip or the picture of a cell choosing that
// number, the grid opening at its top, and one scroll step per wheel event.

#include "common/ZA_MsgDlgBoxs.h"
#include "data/CatalogueFixture.h"
#include "input/InputTestSupport.h"
#include "input/gui/FAllAbHgPictsU.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace zapra::test;

namespace {

// Drives the picture browser dialogs with synthetic double clicks and wheel events and checks what
// they report back. A test builds a browser, looks up a cell's caption or picture label by its
// number, sends the event straight to that label, then reads the dialog result, FSelected_ABHG_NR
// or the scroll bar. The test for missing catalogue entries also puts a scripted message presenter
// in place, so that the refusal texts can be read. The class adds nothing to its base; browsers
// live and die inside the tests.
class PictureBrowser : public CatalogueFixture
{
};

// Both ends of a range count, so {1, 30}, {39, 50}, {55, 67} gives 30 + 12 + 13 = 55 numbers. The
// order of the ranges is kept and matters, because the result is compared element by element with
// Numbers().
std::vector<int> Expected(std::initializer_list<std::pair<int, int>> ranges)
{
    std::vector<int> numbers;
    for (const auto &[from, to] : ranges)
        for (int n = from; n <= to; ++n)
            numbers.push_back(n);
    return numbers;
}

TEST_F(PictureBrowser, EveryStripAndPictureSelectsItsNumber)
{
    // The horizontal and vertical lists split the static one without overlap: 55 and 13 numbers
    // make up 1 to 68.
    const struct
    {
        const char *name;
        std::function<TFShowAllAbHgPicts *()> make;
        std::vector<int> numbers;
        const char *caption;
    } variants[] = {
        {"static", [] { return new TFShowAllAbHgPictsStatic; }, Expected({{1, 68}}),
         "Configuration selection for horizontal and vertical pipes"},
        {"horizontal", [] { return new TFShowAllAbHgPictsStaticHori; }, Expected({{1, 30}, {39, 50}, {55, 67}}),
         "Configuration selection for horizontal pipes"},
        {"vertical", [] { return new TFShowAllAbHgPictsStaticVert; }, Expected({{31, 38}, {51, 54}, {68, 68}}),
         "Configuration selection for vertical pipes"},
        {"dynamic", [] { return new TFShowAllAbHgPictsDynamic; }, Expected({{1, 6}}), "Dynamic configuration selection"},
        {"cold", [] { return new TFShowAllAbHgPictsCold; }, Expected({{1, 18}}), "Low temperature configuration selection"},
    };
    for (const auto &v : variants) {
        SCOPED_TRACE(v.name);
        std::unique_ptr<TFShowAllAbHgPicts> probe(v.make());
        EXPECT_EQ(probe->Numbers(), v.numbers);
        EXPECT_EQ(probe->windowTitle(), QString::fromLatin1(v.caption));
        for (const int number : v.numbers) {
            for (const bool onPicture : {false, true}) {
                // A new browser for every click: an accepted dialog keeps its result and number,
                // so a dead second label would otherwise pass on the first one's success.
                std::unique_ptr<TFShowAllAbHgPicts> browser(v.make());
                browser->show();
                QLabel *target = onPicture ? browser->PictureOf(number) : browser->CaptionOf(number);
                ASSERT_NE(target, nullptr) << number;
                if (!onPicture) {
                    EXPECT_EQ(target->text(), QStringLiteral("No.: %1").arg(number));
                }
                QTest::mouseDClick(target, Qt::LeftButton);
                EXPECT_EQ(browser->result(), QDialog::Accepted) << number;
                EXPECT_EQ(browser->FSelected_ABHG_NR, number);
            }
        }
        // For the horizontal variant this asks for 68, a cell that exists only in the static and
        // vertical grids.
        EXPECT_EQ(probe->CaptionOf(v.numbers.back() + 1), nullptr);
    }
}

TEST_F(PictureBrowser, ACellTheCatalogueLacksSaysSoAndChoosesNothing)
{
    // Declared before the scoped presenter that holds its address, so it is destroyed after it.
    TScriptedMessagePresenter boxes;
    TScopedMessagePresenter scopedBoxes{&boxes};
    // Cells count from 1 while the catalogue list holds whole configuration numbers: cold cell 18
    // stands for 218, static cell 61 for 161 and dynamic cell 1 for 301.
    const struct
    {
        std::function<TFShowAllAbHgPicts *()> make;
        std::vector<int> catalogue;
        int number;
        int whole; ///< the configuration the cell stands for
        bool chosen;
    } cases[] = {
        {[] { return new TFShowAllAbHgPictsCold; }, {201, 203, 204}, 18, 218, false},
        {[] { return new TFShowAllAbHgPictsCold; }, {201, 203, 204}, 2, 202, false},
        {[] { return new TFShowAllAbHgPictsCold; }, {201, 203, 204}, 4, 204, true},
        {[] { return new TFShowAllAbHgPictsStatic; }, {101, 120}, 61, 161, false},
        {[] { return new TFShowAllAbHgPictsStatic; }, {101, 120}, 5, 105, false},
        {[] { return new TFShowAllAbHgPictsStatic; }, {101, 120}, 20, 120, true},
        {[] { return new TFShowAllAbHgPictsDynamic; }, {301}, 1, 301, true},
    };
    for (const auto &c : cases) {
        std::unique_ptr<TFShowAllAbHgPicts> browser(c.make());
        SCOPED_TRACE(browser->windowTitle().toStdString() + " " + std::to_string(c.number));
        browser->SetCatalogueConfigurations(c.catalogue);
        browser->show();
        // The presenter outlives the loop; clearing it makes the later count of two boxes belong
        // to this case alone.
        boxes.Clear();
        for (const bool onPicture : {false, true}) {
            QLabel *target = onPicture ? browser->PictureOf(c.number) : browser->CaptionOf(c.number);
            ASSERT_NE(target, nullptr);
            QTest::mouseDClick(target, Qt::LeftButton);
            // The first click already accepted the dialog, so there is no open grid left for a
            // second one.
            if (c.chosen)
                break;
        }
        if (c.chosen) {
            EXPECT_EQ(browser->result(), QDialog::Accepted);
            EXPECT_EQ(browser->FSelected_ABHG_NR, c.number);
            EXPECT_TRUE(boxes.Requests().empty());
            EXPECT_TRUE(browser->CaptionOf(c.number)->toolTip().isEmpty());
        } else {
            // Said twice (strip and picture), nothing chosen, the grid open.
            EXPECT_NE(browser->result(), QDialog::Accepted);
            EXPECT_EQ(browser->FSelected_ABHG_NR, 0);
            EXPECT_TRUE(browser->isVisible());
            ASSERT_EQ(boxes.Requests().size(), 2u);
            EXPECT_EQ(boxes.Requests()[0].text,
                      QStringLiteral("Configuration %1 is not in the catalogue. Please choose one of the catalogue's "
                                     "configurations.")
                          .arg(c.whole));
            EXPECT_EQ(browser->CaptionOf(c.number)->toolTip(), QStringLiteral("Not in the catalogue"));
        }
    }
}

TEST_F(PictureBrowser, TheGridOpensAtTheTopAndAWheelStepScrollsOneIncrement)
{
    TFShowAllAbHgPictsStatic browser;
    // Small enough that the 68 cells overflow the view and the bar gets a range to scroll.
    browser.resize(800, 500);
    browser.show();
    QApplication::processEvents();
    QScrollBar *bar = browser.ScrollBox1->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    // Room for more than three steps, so that no expected value below is cut off at the maximum.
    ASSERT_GT(bar->maximum(), 3 * bar->singleStep());
    const auto wheel = [&](QWidget *over, int delta) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
    };
    // Three notches of 120 downwards move one step, and so does the -15 below, an eighth of a
    // notch: only the sign of the delta counts.
    wheel(browser.CaptionOf(1), -360);
    EXPECT_EQ(bar->value(), bar->singleStep());
    wheel(browser.PictureOf(2), -15);
    EXPECT_EQ(bar->value(), 2 * bar->singleStep());
    wheel(browser.ScrollBox1->viewport(), 120);
    EXPECT_EQ(bar->value(), bar->singleStep());
    // The top panel lies outside the scrolled grid, so the bar keeps its value.
    wheel(browser.TopPanel, -120);
    EXPECT_EQ(bar->value(), bar->singleStep());
    // No choice yet: closing leaves the number at 0.
    browser.reject();
    EXPECT_EQ(browser.FSelected_ABHG_NR, 0);
}

} // namespace
