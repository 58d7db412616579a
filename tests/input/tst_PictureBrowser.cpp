// The configuration picture browsers: the numbers each variant offers, a
// double click on the caption strip or the picture of a cell choosing that
// number, the grid opening at its top, and one scroll step per wheel event.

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

using namespace zapra::test;

namespace {

class PictureBrowser : public CatalogueFixture
{
};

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
        EXPECT_EQ(probe->CaptionOf(v.numbers.back() + 1), nullptr);
    }
}

TEST_F(PictureBrowser, TheGridOpensAtTheTopAndAWheelStepScrollsOneIncrement)
{
    TFShowAllAbHgPictsStatic browser;
    browser.resize(800, 500);
    browser.show();
    QApplication::processEvents();
    QScrollBar *bar = browser.ScrollBox1->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    ASSERT_GT(bar->maximum(), 3 * bar->singleStep());
    const auto wheel = [&](QWidget *over, int delta) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
    };
    wheel(browser.CaptionOf(1), -360);
    EXPECT_EQ(bar->value(), bar->singleStep());
    wheel(browser.PictureOf(2), -15);
    EXPECT_EQ(bar->value(), 2 * bar->singleStep());
    wheel(browser.ScrollBox1->viewport(), 120);
    EXPECT_EQ(bar->value(), bar->singleStep());
    wheel(browser.TopPanel, -120);
    EXPECT_EQ(bar->value(), bar->singleStep());
    // No choice yet: closing leaves the number at 0.
    browser.reject();
    EXPECT_EQ(browser.FSelected_ABHG_NR, 0);
}

} // namespace
