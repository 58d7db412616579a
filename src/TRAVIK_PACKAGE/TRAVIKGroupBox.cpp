/*
 * Keeps a set of radio buttons, the chosen index and the picture of that choice in step. A click
 * asks CanModify before it checks a button, while an index set from code checks the button
 * directly. Both then pass through Toggled to ButtonClick, which records the index, unchecks the
 * others, runs OnClick and refreshes the picture. FUpdating mutes that path while the box itself
 * rearranges the checks. The picture is placed before the buttons, since their column width
 * depends on its position.
 */
#include "TRAVIK_PACKAGE/TRAVIKGroupBox.h"

#include "TRAVIK_PACKAGE/TravikPictures.h"
#include "common/ZA_MsgDlgBoxs.h"

#include <QKeyEvent>
#include <QLabel>

#include <cmath>
#include <exception>

TGroupButton::TGroupButton(TCustomTRAVIKGroupBox *box)
    : QRadioButton(box)
    , fBox(box)
{
    // The box keeps one button checked itself.
    setAutoExclusive(false);
    setVisible(false);
    setEnabled(box->Enabled());
    connect(this, &QAbstractButton::toggled, this, &TGroupButton::Toggled);
}

bool TGroupButton::AllowedByBox() const
{
    // An exception from CanModify becomes a message and a refusal here, because it must not travel
    // through Qt's event handling.
    try {
        return fBox->CanModify();
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromStdString(e.what()));
        return false;
    }
}

void TGroupButton::nextCheckState()
{
    // Qt calls this on a click, and a checked button stays checked. setChecked from code does not
    // come through here, so SetItemIndex does not ask the box.
    if (isChecked() || !AllowedByBox())
        return;
    setChecked(true);
}

void TGroupButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Backspace) && !AllowedByBox()) {
        event->accept();
        return;
    }
    QRadioButton::keyPressEvent(event);
}

void TGroupButton::Toggled(bool checked)
{
    // FInClick stops a second run when the OnClick handler causes this same button to be checked
    // again.
    if (!checked || FInClick)
        return;
    FInClick = true;
    fBox->ButtonClick(this);
    FInClick = false;
}

// ---------------------------------------------------------------------------

TCustomTRAVIKGroupBox::TCustomTRAVIKGroupBox(QWidget *parent)
    : QGroupBox(parent)
    , Fimage(new QLabel(this))
{
    Fimage->setObjectName(QStringLiteral("Image"));
    Fimage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Fimage->hide();
}

void TCustomTRAVIKGroupBox::SetColumns(int value)
{
    value = std::clamp(value, 1, 16);
    if (value == FColumns)
        return;
    FColumns = value;
    LayoutImage();
    ArrangeButtons();
    update();
}

void TCustomTRAVIKGroupBox::SetItemIndex(int value)
{
    // Stored without a range check, as the items may come later; ItemsChanged then limits it to
    // the last item.
    if (FReading) {
        FItemIndex = value;
        return;
    }
    value = std::clamp(value, -1, static_cast<int>(FButtons.size()) - 1);
    if (value == FItemIndex)
        return;
    // Toggled ignores the unchecking. For -1 no button gets checked, so OnClick does not run and
    // the picture is refreshed directly.
    if (FItemIndex >= 0)
        FButtons.at(FItemIndex)->setChecked(false);
    FItemIndex = value;
    if (FItemIndex >= 0)
        FButtons.at(FItemIndex)->setChecked(true); // runs the item click
    else
        RefreshPicture();
}

void TCustomTRAVIKGroupBox::SetItems(const QStringList &items)
{
    FItems = items;
    ItemsChanged();
}

void TCustomTRAVIKGroupBox::SetPictureResourceNames(const QStringList &value)
{
    FPictureResourceNames = CheckedPictureResourceNames(value);
}

void TCustomTRAVIKGroupBox::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    RefreshPicture();
    for (TGroupButton *button : FButtons)
        button->setEnabled(value);
}

void TCustomTRAVIKGroupBox::Loaded()
{
    FReading = false;
    ItemsChanged();
}

void TCustomTRAVIKGroupBox::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    LayoutImage();
    ArrangeButtons();
}

void TCustomTRAVIKGroupBox::ButtonClick(TGroupButton *button)
{
    if (FUpdating)
        return;
    FItemIndex = static_cast<int>(FButtons.indexOf(button));
    FUpdating = true;
    for (TGroupButton *other : FButtons)
        if (other != button)
            other->setChecked(false);
    FUpdating = false;
    // Runs before the picture is loaded, so picture names changed by the handler are already used.
    if (OnClick)
        OnClick(this);
    RefreshPicture();
}

void TCustomTRAVIKGroupBox::ItemsChanged()
{
    if (FReading)
        return;
    // With index 4 and the items cut to 3 the choice becomes 2, and an emptied list gives -1.
    // OnClick does not run for this.
    if (FItemIndex >= FItems.size())
        FItemIndex = static_cast<int>(FItems.size()) - 1;
    UpdateButtons();
    RefreshPicture();
}

void TCustomTRAVIKGroupBox::UpdateButtons()
{
    FUpdating = true;
    while (FButtons.size() < FItems.size()) {
        auto *button = new TGroupButton(this);
        button->setObjectName(QStringLiteral("Item%1").arg(FButtons.size()));
        FButtons.append(button);
    }
    while (FButtons.size() > FItems.size())
        delete FButtons.takeLast();
    for (int i = 0; i < FButtons.size(); ++i) {
        FButtons.at(i)->setText(FItems.at(i));
        FButtons.at(i)->setChecked(i == FItemIndex);
    }
    FUpdating = false;
    ArrangeButtons();
    update();
}

void TCustomTRAVIKGroupBox::LayoutImage()
{
    int size = std::min(width() / 2 - 20, height() - 20);
    if (FMaxImageSize != -1)
        size = std::min(size, FMaxImageSize);
    size = std::max(size, 0);

    bool stretch = false;
    double aspect = 1.0; // a box without a picture keeps a square place
    if (fPicture.width() > 0 && fPicture.height() > 0) {
        stretch = fPicture.width() > size || fPicture.height() > size;
        aspect = static_cast<double>(fPicture.width()) / fPicture.height();
    }
    // Example without a size limit: a 300 by 120 box gives size 100, so a 200 by 100 picture with
    // aspect 2 gets 100 by 50 at x 190, y 37. A picture that fits within the size is not scaled
    // and sits at the top left of its place.
    int w = size;
    int h = size;
    if (aspect >= 1)
        h = static_cast<int>(std::nearbyint(size / aspect));
    else
        w = static_cast<int>(std::nearbyint(aspect * size));
    Fimage->setScaledContents(stretch);
    Fimage->setGeometry(width() - 10 - w, (height() - h) / 2 + 2, w, h);
}

void TCustomTRAVIKGroupBox::ArrangeButtons()
{
    if (FButtons.isEmpty() || FReading)
        return;
    const int count = static_cast<int>(FButtons.size());
    // Rows are rounded up and filled column by column: 5 items in 2 columns give 3 rows, with
    // items 0 to 2 in the first column and 3 and 4 in the second.
    const int rows = (count + FColumns - 1) / FColumns;
    const int columnWidth = (Fimage->x() - 10) / FColumns;
    const int textHeight = fontMetrics().height();
    const int rowHeight = (height() - textHeight - 5) / rows;
    const int top = ((height() - textHeight - 5) % rows) / 2 + textHeight + 1;
    for (int i = 0; i < count; ++i) {
        TGroupButton *button = FButtons.at(i);
        button->setGeometry(i / rows * columnWidth + 8, top + i % rows * rowHeight, columnWidth, rowHeight);
        button->setVisible(true);
    }
    RefreshPicture();
}

void TCustomTRAVIKGroupBox::RefreshPicture()
{
    fPicture = QPixmap();
    // value() gives an empty name, not an invalid access, when there are fewer names than items.
    if (FEnabled && FItemIndex >= 0)
        fPicture = LoadBitmapResource(FPictureResourceNames.value(FItemIndex));
    Fimage->setPixmap(fPicture);
    LayoutImage();
    Fimage->show();
}

#include "moc_TRAVIKGroupBox.cpp"
