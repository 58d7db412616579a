#pragma once

// A radio group whose right half shows the picture of the chosen item: the
// items are radio buttons laid out in columns on the left, the picture
// (a bitmap resource named per item) stands 10 pixels from the right edge.

#include "TRAVIK_PACKAGE/TravikEdit.h"

#include <QGroupBox>
#include <QRadioButton>

class QLabel;
class TCustomTRAVIKGroupBox;

/// One item's radio button.
class TGroupButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit TGroupButton(TCustomTRAVIKGroupBox *box);

protected:
    /// A click checks the button only when the box allows a change.
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool AllowedByBox() const;
    void Toggled(bool checked);

    TCustomTRAVIKGroupBox *fBox;
    bool FInClick = false;
};

class TCustomTRAVIKGroupBox : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
public:
    explicit TCustomTRAVIKGroupBox(QWidget *parent = nullptr);

    /// 1 to 16 columns of buttons.
    int Columns() const { return FColumns; }
    void SetColumns(int value);
    /// The chosen item, -1 for none; choosing one runs the item click.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    QStringList Items() const { return FItems; }
    void SetItems(const QStringList &items);
    /// One picture name per item.
    QStringList PictureResourceNames() const { return FPictureResourceNames; }
    virtual void SetPictureResourceNames(const QStringList &value);
    /// Largest picture side in pixels, -1 for no limit (at the next layout).
    int MaxImageSize() const { return FMaxImageSize; }
    void SetMaxImageSize(int value) { FMaxImageSize = value; }
    /// Disabled: the buttons are disabled and no picture is shown; the frame
    /// stays as it is.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    /// Asked before a click, Space or Backspace changes the choice.
    virtual bool CanModify() { return true; }

    /// The choice changed (by a click or by ItemIndex).
    TNotifyEvent OnClick;

    /// Properties set between BeginReading and Loaded are applied together.
    void BeginReading() { FReading = true; }
    void Loaded();

    QList<TGroupButton *> Buttons() const { return FButtons; }
    /// The picture control.
    QLabel *Image() const { return Fimage; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TGroupButton;
    void ButtonClick(TGroupButton *button);
    void ItemsChanged();
    void UpdateButtons();
    void ArrangeButtons();
    void LayoutImage();
    void RefreshPicture();

    QList<TGroupButton *> FButtons;
    QStringList FItems;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FReading = false;
    bool FUpdating = false;
    bool FEnabled = true;
    QStringList FPictureResourceNames;
    QLabel *Fimage;
    QPixmap fPicture;
    int FMaxImageSize = -1;
};

class TTRAVIKGroupBox : public TCustomTRAVIKGroupBox
{
    Q_OBJECT
public:
    explicit TTRAVIKGroupBox(QWidget *parent = nullptr) : TCustomTRAVIKGroupBox(parent) {}
};
