#pragma once

// A captioned group of radio buttons laid out in columns, read and set by
// item index (-1: none chosen), as the export dialogs and the DXF settings
// editor use them.

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TExportRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TExportRadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent = nullptr);

    int ItemIndex() const;
    /// Chooses an item; -1 or an index out of range chooses none.
    void SetItemIndex(int index);
    QRadioButton *Item(int index) const { return fButtons.value(index); }
    int Count() const { return int(fButtons.size()); }

signals:
    /// The user chose an item (not sent for SetItemIndex).
    void Clicked(int index);

private:
    QButtonGroup *fGroup;
    QList<QRadioButton *> fButtons;
};
