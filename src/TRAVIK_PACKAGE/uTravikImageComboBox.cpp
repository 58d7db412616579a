/*
 * The closed field and the rows of the drop-down list are both painted by DrawItem, which hands
 * the work to OnDrawItem when one is set and otherwise draws background, picture and text itself.
 * The pictures are stored with the items under a data role of their own; LoadPictures fills them
 * from the list of names, so items must exist before a name can reach them. OnChange is called
 * from two places: the activated signal for the user's choice, and SetItemIndex for the program's.
 */
#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"

#include "TRAVIK_PACKAGE/TravikPictures.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

// Qt::UserRole itself is where QComboBox keeps the user data given with addItem, so the picture
// takes the next role and leaves that data alone.
constexpr int BitmapRole = Qt::UserRole + 1;

/// Draws the drop-down list's items through the combo box.
class TImageItemDelegate : public QStyledItemDelegate
{
public:
    explicit TImageItemDelegate(TTravikImageComboBox *combo) : QStyledItemDelegate(combo), fCombo(combo) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        fCombo->DrawItem(painter, index.row(), option.rect, option.state);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), TTravikImageComboBox::ItemHeight};
    }

private:
    TTravikImageComboBox *fCombo;
};

} // namespace

TTravikImageComboBox::TTravikImageComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setItemDelegate(new TImageItemDelegate(this));
    setMaxVisibleItems(3);
    resize(300, sizeHint().height());
    // QComboBox emits activated for a user's choice only, not for setCurrentIndex; that is why
    // SetItemIndex calls OnChange itself and no choice is reported twice.
    connect(this, &QComboBox::activated, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

void TTravikImageComboBox::SetPictureResourceNames(const QStringList &value)
{
    FPictureResourceNames = CheckedPictureResourceNames(value);
    LoadPictures();
}

QPixmap TTravikImageComboBox::ItemBitmap(int index) const
{
    return itemData(index, BitmapRole).value<QPixmap>();
}

void TTravikImageComboBox::SetItemIndex(int value)
{
    setCurrentIndex(value);
    if (OnChange)
        OnChange(this);
}

// Stops at the shorter of the two lists: with 2 names and 5 items, the last 3 items keep the
// picture data they had. A picture that does not load clears the item's data, and ItemBitmap then
// returns a null pixmap.
void TTravikImageComboBox::LoadPictures()
{
    for (int i = 0; i < FPictureResourceNames.size() && i < count(); ++i) {
        const QPixmap picture = LoadBitmapResource(FPictureResourceNames.at(i));
        setItemData(i, picture.isNull() ? QVariant() : QVariant(picture), BitmapRole);
    }
    update();
}

void TTravikImageComboBox::DrawItem(QPainter *painter, int index, const QRect &rect, QStyle::State state) const
{
    if (OnDrawItem) {
        OnDrawItem(const_cast<TTravikImageComboBox *>(this), index, painter, rect, state);
        return;
    }
    painter->save();
    const bool selected = state & QStyle::State_Selected;
    painter->fillRect(rect, palette().brush(selected ? QPalette::Highlight : QPalette::Base));
    const int side = rect.height() - 4;
    const QPixmap picture = ItemBitmap(index);
    if (!picture.isNull() && side > 0)
        painter->drawPixmap(QRect(rect.left() + 2, rect.top() + 2, side, side), picture);
    painter->setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics metrics(font());
    // "Wg" reaches both above and below the baseline, so the height does not depend on the item's
    // own text. drawText takes the baseline, hence the ascent added to the top.
    const int textTop = rect.top() + (rect.height() - metrics.boundingRect(QStringLiteral("Wg")).height()) / 2;
    painter->setFont(font());
    painter->drawText(QPoint(rect.left() + rect.height() + 6, textTop + metrics.ascent()), itemText(index));
    painter->restore();
}

QSize TTravikImageComboBox::sizeHint() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize content(300, ItemHeight);
    const QSize size = style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, this);
    return {300, size.height()};
}

QSize TTravikImageComboBox::minimumSizeHint() const
{
    return {QComboBox::minimumSizeHint().width(), sizeHint().height()};
}

void TTravikImageComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Keeps a long text from running over the arrow button.
    painter.setClipRect(field);
    DrawItem(&painter, currentIndex(), field, QStyle::State_None);
}

#include "moc_uTravikImageComboBox.cpp"
