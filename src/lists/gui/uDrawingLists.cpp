/*
 * Sets up and fills the drawing grids and answers the keys their windows share. SetUpDrawingGrid()
 * has to run before FillDrawingList(), which writes six cells per record in a fixed column order
 * that the sorting and the width calculation rely on.
 */
#include "lists/gui/uDrawingLists.h"

#include "common/gui/PrintWindowImage.h"
#include "forms/FtemplateSelGrids.h"

#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVariant>

#include <algorithm>

namespace {

QString DrawingListText(const QSqlRecord &record, const char *name)
{
    // NULL becomes empty text, and so does a field the record lacks, for which QSqlRecord answers
    // an invalid QVariant.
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
    // An empty result still leaves one blank row. SetCells() counts data rows from 1, so three
    // records fill rows 1 to 3.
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
    // The order of the two calls matters: the running number in column 0 is sorted last.
    grid->SortOnCol(1, true);
    grid->SortOnCol(0, true);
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
    // The other columns get 92 pixels together: a viewport of 400 leaves 308 here, and below 152
    // the width stays at 60.
    grid->setColumnWidth(2, std::max(grid->viewport()->width() - 92, 60));
}
