#include "lists/gui/uDrawingLists.h"

#include "common/gui/PrintWindowImage.h"
#include "forms/FtemplateSelGrids.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

namespace {

QString DrawingListText(const QSqlRecord &record, const char *name)
{
    const QVariant value = record.value(QString::fromLatin1(name));
    return value.isNull() ? QString() : value.toString().trimmed();
}

} // namespace

void SetUpDrawingGrid(TTravikGrid *grid)
{
    grid->SetColCount(6);
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->verticalHeader()->setMinimumSectionSize(18);
    grid->SetEnableDrapDrop(true);
    grid->SetShowSortMarker(true);
    grid->SetSortAfterInsert(true);
    grid->OnGetColType = [](int col) { return col == 2 ? 0 : 1; };
    InitSelGridColumns(grid);
}

void FillDrawingList(TTravikGrid *grid, const QList<QSqlRecord> &records)
{
    grid->Clear();
    grid->BeginUpdate();
    grid->setRowCount(std::max(int(records.size()), 1));
    int row = 1;
    for (const QSqlRecord &record : records) {
        const QString cells[] = {DrawingListText(record, "K_LFD_NR"),  DrawingListText(record, "K_NR"),
                                 DrawingListText(record, "K_POS_NR"),  DrawingListText(record, "K_KDN_ZNR"),
                                 DrawingListText(record, "K_CALC_NR"), DrawingListText(record, "K_F_NR_AUS")};
        for (int col = 0; col < 6; ++col)
            grid->SetCells(col, row, cells[col]);
        ++row;
    }
    grid->EndUpdate();
    grid->SortOnCol(1, true);
    grid->SortOnCol(0, true);
}

QPushButton *NewListButton(QWidget *parent, const char *name, const char *caption, int width)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedWidth(width);
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout *LayOutDrawingLists(QFrame *leftPanel, TTravikGrid *left, QFrame *buttonPanel,
                                std::initializer_list<QPushButton *> buttons, QFrame *rightPanel, TTravikGrid *right,
                                QFrame *stretched)
{
    for (QFrame *panel : {leftPanel, rightPanel}) {
        auto *inner = new QVBoxLayout(panel);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(panel == leftPanel ? left : right);
    }
    auto *arrows = new QVBoxLayout(buttonPanel);
    arrows->setContentsMargins(2, 0, 2, 0);
    arrows->addStretch();
    for (QPushButton *button : buttons)
        arrows->addWidget(button);
    arrows->addStretch();
    auto *lists = new QHBoxLayout();
    lists->setSpacing(0);
    lists->addWidget(leftPanel, leftPanel == stretched ? 1 : 0);
    lists->addWidget(buttonPanel);
    lists->addWidget(rightPanel, rightPanel == stretched ? 1 : 0);
    return lists;
}

bool HandleDrawingListKey(QDialog *window, QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        PrintWindowImage(window);
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        window->reject();
        return true;
    }
    return false;
}

void FitHangerMarkColumn(TTravikGrid *grid)
{
    grid->setColumnWidth(2, std::max(grid->viewport()->width() - 92, 60));
}
