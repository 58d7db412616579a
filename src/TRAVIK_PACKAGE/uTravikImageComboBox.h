#pragma once

// A combo box whose items are drawn as a large picture (a bitmap resource
// named per item) followed by the item text; used to choose a design
// variant by its picture.

#include "TRAVIK_PACKAGE/TravikEdit.h"

#include <QComboBox>
#include <QStyle>

class TTravikImageComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TTravikImageComboBox(QWidget *parent = nullptr);

    /// Every item is this high, the picture a square of this height less 4.
    static constexpr int ItemHeight = 90;

    /// One picture name per item; writing loads the pictures of the items
    /// that have a name.
    QStringList PictureResourceNames() const { return FPictureResourceNames; }
    void SetPictureResourceNames(const QStringList &value);
    /// The picture of an item; null when it has none.
    QPixmap ItemBitmap(int index) const;

    int ItemIndex() const { return currentIndex(); }
    /// Choosing by the program is reported by OnChange like a user's choice.
    void SetItemIndex(int value);
    TNotifyEvent OnChange;

    /// Draws an item instead of the picture and text.
    std::function<void(TTravikImageComboBox *Control, int Index, QPainter *Painter, const QRect &Rect, QStyle::State State)>
        OnDrawItem;

    /// Loads the pictures (after items and names were set while loading).
    void Loaded() { LoadPictures(); }

    /// Draws an item: the picture stretched into the square 2 pixels inside
    /// the item's top left, the text right of it, vertically centred.
    void DrawItem(QPainter *painter, int index, const QRect &rect, QStyle::State state) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void LoadPictures();

    QStringList FPictureResourceNames;
};
