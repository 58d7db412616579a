/*
 * Builds a captioned set of exclusive radio buttons whose button ids are the item indexes, so the
 * checked id is the chosen index and -1 means none.
 */
#include "export/gui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TExportRadioGroup::TExportRadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(caption, parent)
    , fGroup(new QButtonGroup(this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    // Rounds up, and the items fill one column after the other: 5 items in 2 columns give 3 rows,
    // so item 3 starts the second column at row 0.
    const int perColumn = (int(items.size()) + columns - 1) / std::max(columns, 1);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        fGroup->addButton(button, i);
        layout->addWidget(button, i % std::max(perColumn, 1), i / std::max(perColumn, 1));
        fButtons << button;
    }
    // idClicked comes only from a click, not from setChecked.
    connect(fGroup, &QButtonGroup::idClicked, this, &TExportRadioGroup::Clicked);
}

int TExportRadioGroup::ItemIndex() const
{
    return fGroup->checkedId();
}

void TExportRadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < fButtons.size()) {
        fButtons.at(index)->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button by itself.
    fGroup->setExclusive(false);
    for (QRadioButton *button : fButtons)
        button->setChecked(false);
    fGroup->setExclusive(true);
}

#include "moc_RadioGroup.cpp"
