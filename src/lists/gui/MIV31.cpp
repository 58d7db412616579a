/*
 * Collects the extended data of the chosen drawings, shows fourteen columns of it in a grid and
 * sends the whole to a workbook in one go. STARTClick builds fRows, fills the grid and, if nothing
 * failed, calls STARTEXCELClick itself. The transfer works from fRows and fOptions, not from the
 * grid, and FormCreate has to load the options before the first start. The outcome of a transfer,
 * good or bad, ends up in one result object that is reported at the end.
 */
#include "lists/gui/MIV31.h"

#include "common/gui/FormUtils.h"
#include "common/MultiLang.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/store/uSupportRecordStore.h"
#include "lists/gui/uBatchWindows.h"
#include "lists/gui/uHangerListWindow.h"
#include "lists/gui/uGridKeys.h"
#include "lists/uKeyLists.h"
#include "platform/excel/Workbook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TFMIV31::TFMIV31(QWidget *owner)
    : T_FtemplateSelGoPrintExcel(owner)
{
    setObjectName(QStringLiteral("FMIV31"));
    START->setToolTip(QStringLiteral("Start processing"));
    BitBtn1->setToolTip(QStringLiteral("Return to main menu"));
    // Start is the only action: the list goes to the workbook at once.
    for (QToolButton *output : {DRUCK, SETUPBTN, MAKETXT, STARTEXCEL, btnPreview})
        output->hide();
    LabelExcel = new QLabel(QStringLiteral("Caution: Microsoft EXCEL has to be installed!"), PanelToolBar);
    LabelExcel->setObjectName(QStringLiteral("LabelExcel"));
    auto *bar = static_cast<QHBoxLayout *>(PanelToolBar->layout());
    // The last item of the toolbar layout stays last: with eight items the label goes in at index
    // 7 and the old item 7 moves to 8. The cast needs the toolbar's layout to be a QHBoxLayout.
    bar->insertWidget(bar->count() - 1, LabelExcel);

    DBGrid1 = new QTableWidget(0, 14, Panel6);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(HangerListColumnTitles(true));
    FitColumnsToContents(DBGrid1);
    // Sets the height of new rows; it counts even though the header itself is hidden.
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *work = new QVBoxLayout(Panel6);
    work->setContentsMargins(2, 2, 2, 2);
    work->addWidget(DBGrid1, 1);
}

void TFMIV31::FormCreate()
{
    SetSubTitle(LoadResString(zapra::lists::texts::ExtendedTransfer));
    T_FtemplateSelGoPrintExcel::FormCreate();
    TBatchWaitCursor wait;
    // A failure here is shown as a message and the window still opens, with the options as far as
    // they were loaded.
    try {
        LoadUserDefaults();
        fOptions = zapra::lists::CurrentHangerListOptions();
        // Switches off a filter that may still be set on the shared table, which would otherwise
        // narrow what is read from it.
        if (DM_ZAPRA_PRJDB != nullptr)
            DM_ZAPRA_PRJDB->KONSTR.setFiltered(false);
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
}

void TFMIV31::showEvent(QShowEvent *event)
{
    T_FtemplateSelGoPrintExcel::showEvent(event);
    // The text is translated while it still holds %1, because the number would make it a different
    // text to look up.
    StatusBar1->showMessage(TranslatedWindowText(QStringLiteral("Number of records: %1")).arg(SelektQuery.RecordCount()));
}

void TFMIV31::STARTClick()
{
    // Old rows go first, so a failed start leaves an empty grid and no rows from the previous
    // selection.
    fRows.clear();
    DBGrid1->setRowCount(0);
    try {
        TBatchWaitCursor wait;
        const std::vector<qint64> keys = zapra::lists::KeysOfGrid(StringGrid2);
        fRows = zapra::lists::BuildExtendedRows(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, DM_ZAPRA_SYSDB->ZAPRA_SYSDB, keys, fOptions);
        // Painting is held back while the cells are set, so the grid is redrawn once and not per
        // cell.
        DBGrid1->setUpdatesEnabled(false);
        DBGrid1->setRowCount(int(fRows.size()));
        const auto number = [](double value) { return zapra::lists::GeneralNumberText(value); };
        int r = 0;
        for (const zapra::lists::TExtendedRow &row : fRows) {
            // Fourteen cells in the order of the header titles. fRows stays the full source for
            // the workbook.
            const QStringList cells{row.CALC_ZNR, row.K_POS_NR, row.CALC_TYP_NR, row.CALC_BEZ,
                                    number(row.CALC_FDR_RATE), number(row.CALC_WEG_X), number(row.CALC_WEG_Y),
                                    number(row.CALC_WEG_Z), number(row.CALC_BLOCKIER), number(row.CALC_K_LAST),
                                    number(row.CALC_LAST_BLOK), QString::number(row.K_ABHG_ANZ),
                                    number(row.CALC_GEW_GES), row.CALC_PRS_GES_STR};
            for (int c = 0; c < cells.size(); ++c) {
                auto *item = new QTableWidgetItem(cells.at(c));
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                // The first four columns are text; from the spring rate on, the cells are figures
                // and align right.
                if (c >= 4)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // The table takes ownership of the item. The row must already exist, hence
                // setRowCount before the loop.
                DBGrid1->setItem(r, c, item);
            }
            ++r;
        }
        FitColumnsToContents(DBGrid1);
        DBGrid1->setUpdatesEnabled(true);
    } catch (const zapra::lists::EKeyListError &e) {
        FormMsgErrorOk(this, e.message());
        return;
    } catch (const std::exception &e) {
        // Without this the grid would stay frozen after an exception thrown during the filling.
        DBGrid1->setUpdatesEnabled(true);
        MsgErrorOk(QString::fromUtf8(e.what()));
        return;
    }
    // Reached only when the rows were built and shown; the handlers above return first.
    STARTEXCELClick();
}

void TFMIV31::STARTEXCELClick()
{
    zapra::excel::TShowResult shown;
    const int row = DBGrid1->currentRow();
    DBGrid1->setEnabled(false);
    try {
        TBatchWaitCursor wait;
        zapra::excel::TWorkbook book;
        {
            // The print language covers the filling alone and has ended when the workbook is
            // presented.
            TLanguageResStringsScope printLanguage;
            zapra::lists::FillExtendedWorkbook(book, fRows, fOptions);
        }
        shown = book.Present();
    } catch (const std::exception &e) {
        // An exception is turned into the same result that Present returns, so one call below
        // reports both outcomes.
        shown.error = QString::fromUtf8(e.what());
    }
    DBGrid1->setEnabled(true);
    // Puts the user back on the row that was current before the grid was disabled; -1 means there
    // was none.
    if (row >= 0)
        DBGrid1->setCurrentCell(row, 0);
    // Stays empty when an exception came before Present had returned, since no file name was
    // assigned.
    LastWorkbook = shown.fileName;
    ReportWorkbook(this, shown, LoadResString(zapra::lists::texts::CopyToExcel));
}

void TFMIV31::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape closes the window and is not passed on to the base class.
        close();
        return;
    }
    T_FtemplateSelGoPrintExcel::keyPressEvent(event);
}

#include "moc_MIV31.cpp"
