// The picture choice controls: names checked, pictures found, group box
// layout, enabling, clicks, combo box drawing and the speed button.
#include "TRAVIK_PACKAGE/TRAVIKGroupBox.h"
#include "TRAVIK_PACKAGE/TravikPictures.h"
#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"
#include "TRAVIK_PACKAGE/xrSpeedButton.h"
#include "TravikTestHost.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

namespace {

/// Picture files of one colour each, found by name.
class Pictures : public ::testing::Test
{
protected:
    // Each file has a single colour, so one pixel tells which picture is shown. The sizes matter
    // to the layout tests: Wide is 2:1 and larger than the place for it, Tall is 1:2 and smaller.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        write(QStringLiteral("Wide"), QSize(400, 200), Qt::red);
        write(QStringLiteral("Tall"), QSize(20, 40), Qt::blue);
        write(QStringLiteral("Green_1"), QSize(64, 64), Qt::green);
        AddBitmapResourceFolder(m_dir.path());
    }

    void write(const QString &name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(m_dir.filePath(name + QStringLiteral(".png"))));
    }

    QTemporaryDir m_dir;
};

TEST(PictureNames, OnlyLettersDigitsAndUnderbar)
{
    // Blanks around a name are trimmed off, whereas a blank inside one is an error, as the first
    // case below shows.
    EXPECT_EQ(CheckedPictureResourceNames({QStringLiteral(" Wide "), QStringLiteral("a_1")}),
              (QStringList{QStringLiteral("Wide"), QStringLiteral("a_1")}));
    const struct
    {
        QStringList names;
        // String number and position in the message both count from 1: the blank in "Pic 1" is
        // character 4. Letters outside A to Z, such as the umlaut, are refused too.
        const char *message;
    } cases[] = {
        {{QStringLiteral("Pic 1")},
         "Resource name allow only english letters, digits and underbar, but found in 1. string at pos 4 char ' ' !"},
        {{QStringLiteral("ok"), QStringLiteral("../x")},
         "Resource name allow only english letters, digits and underbar, but found in 2. string at pos 1 char '.' !"},
        {{QStringLiteral("Bild\u00e4")},
         "Resource name allow only english letters, digits and underbar, but found in 1. string at pos 5 char '\u00e4' !"},
    };
    for (const auto &c : cases) {
        try {
            CheckedPictureResourceNames(c.names);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would end the
            // test.
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QString::fromUtf8(c.message));
        }
    }
    TTRAVIKGroupBox box;
    box.SetPictureResourceNames({QStringLiteral("A")});
    EXPECT_THROW(box.SetPictureResourceNames({QStringLiteral("Pic 1")}), std::invalid_argument);
    EXPECT_EQ(box.PictureResourceNames(), QStringList{QStringLiteral("A")}); // unchanged
}

TEST_F(Pictures, PicturesAreFoundByNameOnly)
{
    EXPECT_EQ(LoadBitmapResource(QStringLiteral("Wide")).size(), QSize(400, 200));
    EXPECT_TRUE(LoadBitmapResource(QStringLiteral("Missing")).isNull());
    EXPECT_TRUE(LoadBitmapResource(QString()).isNull());
    // A name with characters outside the allowed set gives an empty picture here, not an
    // exception.
    EXPECT_TRUE(LoadBitmapResource(QStringLiteral("../Wide")).isNull());
}

TEST_F(Pictures, GroupBoxLaysOutColumnsAndShowsTheChosenPicture)
{
    TTRAVIKGroupBox box;
    // The picture positions expected further down are worked out from this 400 × 200 size.
    box.resize(400, 200);
    box.SetItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                  QStringLiteral("E")});
    box.SetPictureResourceNames({QStringLiteral("Wide"), QStringLiteral("Tall")});
    box.SetColumns(2);
    box.show();

    // Sets keep each coordinate once, so their sizes are the numbers of columns and rows.
    QSet<int> lefts;
    QSet<int> tops;
    for (TGroupButton *button : box.Buttons()) {
        EXPECT_TRUE(button->isVisible());
        lefts << button->x();
        tops << button->y();
    }
    EXPECT_EQ(lefts.size(), 2);
    EXPECT_EQ(tops.size(), 3); // 5 items in 2 columns: 3 rows
    // Items run down a column before the next one starts: 0 to 2 on the left, 3 and 4 on the
    // right.
    EXPECT_EQ(box.Buttons().at(3)->x(), box.Buttons().at(4)->x());
    EXPECT_LT(box.Buttons().at(0)->x(), box.Buttons().at(3)->x());

    // The number of columns is held between 1 and 16.
    box.SetColumns(20);
    EXPECT_EQ(box.Columns(), 16);
    box.SetColumns(0);
    EXPECT_EQ(box.Columns(), 1);

    // size = min(400 / 2 - 20, 200 - 20) = 180; a 2:1 picture: 180 × 90,
    // 10 pixels from the right edge, centred 2 pixels low.
    int clicks = 0;
    box.OnClick = [&clicks](QObject *) { ++clicks; };
    // Choosing an item from code calls OnClick just as a click does.
    box.SetItemIndex(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(box.Buttons().at(0)->isChecked());
    // In numbers this is x = 210 and y = 57.
    EXPECT_EQ(box.Image()->geometry(), QRect(400 - 10 - 180, (200 - 90) / 2 + 2, 180, 90));
    EXPECT_TRUE(box.Image()->hasScaledContents());

    // A picture smaller than the place is not stretched: 20 × 40 keeps its
    // aspect in a place 180 high.
    box.SetItemIndex(1);
    EXPECT_EQ(box.Image()->size(), QSize(90, 180));
    EXPECT_FALSE(box.Image()->hasScaledContents());

    // Limits the longer side: the 2:1 picture shrinks from 180 × 90 to 50 × 25. The check follows
    // a new choice of item.
    box.SetMaxImageSize(50);
    box.SetItemIndex(0);
    EXPECT_EQ(box.Image()->size(), QSize(50, 25));

    // Items without a picture, and no choice, show an empty picture.
    box.SetItemIndex(4);
    EXPECT_TRUE(box.Image()->pixmap().isNull());
    // Anything below -1 becomes -1, no choice; an index past the end, like 99 below, becomes the
    // last item.
    box.SetItemIndex(-5);
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_TRUE(box.Image()->pixmap().isNull());
    box.SetItemIndex(99);
    EXPECT_EQ(box.ItemIndex(), 4);

    // With only two items left, the old choice 4 moves to the new last item, 1.
    box.SetItems({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(box.Buttons().size(), 2);
}

TEST_F(Pictures, DisabledGroupBoxShowsNoPictureAndDisablesItsButtons)
{
    TTRAVIKGroupBox box;
    box.resize(300, 150);
    box.SetItems({QStringLiteral("A"), QStringLiteral("B")});
    box.SetPictureResourceNames({QStringLiteral("Wide"), QStringLiteral("Green_1")});
    box.SetItemIndex(1);
    ASSERT_FALSE(box.Image()->pixmap().isNull());

    // SetEnabled is the box's own method and acts on the buttons and the picture.
    box.SetEnabled(false);
    EXPECT_TRUE(box.Image()->pixmap().isNull());
    for (TGroupButton *button : box.Buttons())
        EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(box.isEnabled()); // the frame itself stays as it is

    // The choice survives being disabled, so the picture returns without a new SetItemIndex.
    box.SetEnabled(true);
    EXPECT_FALSE(box.Image()->pixmap().isNull());
    EXPECT_TRUE(box.Buttons().at(0)->isEnabled());
}

// A group box whose CanModify answer the test can switch, to try user input with and without
// permission.
class LockedGroupBox : public TTRAVIKGroupBox
{
public:
    bool locked = false;
    bool CanModify() override { return !locked; }
};

TEST_F(Pictures, ClicksChooseAnItemWhenTheBoxAllowsIt)
{
    QWidget window;
    // The window takes ownership through setParent and deletes the box, so there is no delete
    // here.
    auto *box = new LockedGroupBox;
    box->setParent(&window);
    box->setObjectName(QStringLiteral("rgVariant"));
    box->resize(300, 150);
    box->SetItems({QStringLiteral("A"), QStringLiteral("B")});
    box->SetPictureResourceNames({QStringLiteral("Wide"), QStringLiteral("Green_1")});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *found = window.findChild<LockedGroupBox *>(QStringLiteral("rgVariant"));
    ASSERT_EQ(found, box);
    int clicks = 0;
    box->OnClick = [&clicks](QObject *) { ++clicks; };

    TGroupButton *second = box->Buttons().at(1);
    // Clicks near the left edge at half height, on the button's mark and not on empty space beside
    // a short caption.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(6, second->height() / 2));
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // A green pixel proves that the second item's picture, Green_1, is shown.
    EXPECT_EQ(box->Image()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::green));

    // With changes forbidden, neither mouse nor space bar may move the choice, check the button or
    // call OnClick.
    box->locked = true;
    TGroupButton *first = box->Buttons().at(0);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(6, first->height() / 2));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Space);
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_FALSE(first->isChecked());
    EXPECT_EQ(clicks, 1);

    box->locked = false;
    // The first button still has the focus from the locked attempt, so the same key now chooses it
    // and unchecks the second.
    QTest::keyClick(first, Qt::Key_Space);
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_FALSE(second->isChecked());
    EXPECT_EQ(clicks, 2);
}

TEST_F(Pictures, ComboBoxDrawsPictureAndTextPerItem)
{
    TTravikImageComboBox combo;
    combo.addItems({QStringLiteral("Welded"), QStringLiteral("Bolted"), QStringLiteral("Clamped")});
    // Names belong to items by position; the third item is deliberately left without one.
    combo.SetPictureResourceNames({QStringLiteral("Wide"), QStringLiteral("Tall")});
    EXPECT_EQ(combo.width(), 300);
    EXPECT_EQ(combo.maxVisibleItems(), 3);
    EXPECT_FALSE(combo.ItemBitmap(0).isNull());
    EXPECT_FALSE(combo.ItemBitmap(1).isNull());
    EXPECT_TRUE(combo.ItemBitmap(2).isNull()); // more items than names: text only

    // Draws one item onto a white image of its own, so pixels can be read without opening the
    // list.
    const auto drawn = [&combo](int index) {
        QImage image(300, TTravikImageComboBox::ItemHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        combo.DrawItem(&painter, index, image.rect(), QStyle::State_None);
        return image;
    };
    const QImage first = drawn(0);
    // The square starts at 2 and is 86 wide, so this is its middle, pixel 45. The next check, at x
    // = 89, lies just beyond its right edge and must not be red.
    EXPECT_EQ(first.pixelColor(2 + 43, 2 + 43), QColor(Qt::red)); // the picture's square, 86 wide
    EXPECT_NE(first.pixelColor(2 + 86 + 1, 45), QColor(Qt::red));
    const QImage third = drawn(2);
    // At the same spot the item without a picture may show neither of the two picture colours.
    EXPECT_NE(third.pixelColor(45, 45), QColor(Qt::red));
    EXPECT_NE(third.pixelColor(45, 45), QColor(Qt::blue));

    int changes = 0;
    combo.OnChange = [&changes](QObject *) { ++changes; };
    combo.SetItemIndex(2);
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(Pictures, ComboBoxOwnDrawingReplacesTheDefault)
{
    TTravikImageComboBox combo;
    combo.addItems({QStringLiteral("One")});
    QList<int> drawnItems;
    combo.OnDrawItem = [&drawnItems](TTravikImageComboBox *, int index, QPainter *, const QRect &, QStyle::State) {
        drawnItems << index;
    };
    combo.SetItemIndex(0);
    // Grabbing the widget makes it paint, which is what calls OnDrawItem.
    combo.grab();
    ASSERT_FALSE(drawnItems.isEmpty());
    // Every recorded call must be for item 0, however many times the box was painted.
    EXPECT_EQ(drawnItems.count(0), drawnItems.size());
}

TEST_F(Pictures, SpeedButtonStretchesItsGlyphAndWrapsItsCaption)
{
    TxrSpeedButton button;
    button.resize(120, 150);
    button.show(); // resizing a shown button rescales its glyph at once
    button.SetGlyph(LoadBitmapResource(QStringLiteral("Green_1")));
    // The glyph area is the button less 20 in width and 70 in height: 120 × 150 leaves 100 × 80.
    EXPECT_EQ(button.iconSize(), QSize(100, 80));
    // This is the middle of the 100 × 80 icon, which the 64 × 64 picture must cover.
    EXPECT_EQ(button.icon().pixmap(button.iconSize()).toImage().pixelColor(50, 40), QColor(Qt::green));
    button.resize(25, 60);
    // The same margins would leave 5 × -10 here, so both sides are held at a minimum of 10.
    EXPECT_EQ(button.iconSize(), QSize(10, 10));

    button.SetCaption(QStringLiteral("Clamp|base"));
    // Until word wrap is switched on, the separator is displayed like any other character.
    EXPECT_EQ(button.text(), QStringLiteral("Clamp|base"));
    button.SetWordWrapChar(u'|');
    button.SetWordWrap(true);
    EXPECT_EQ(button.text(), QStringLiteral("Clamp\nbase"));
    // Only the displayed text gets the line break; Caption() returns what was set.
    EXPECT_EQ(button.Caption(), QStringLiteral("Clamp|base"));
    // A null character resets the wrap character to a blank and switches word wrap off, so the "|"
    // shows again.
    button.SetWordWrapChar(QChar());
    EXPECT_EQ(button.WordWrapChar(), QChar(u' '));
    EXPECT_FALSE(button.WordWrap());
    EXPECT_EQ(button.text(), QStringLiteral("Clamp|base"));
}

} // namespace
