/*
 * Common ground of windows that turn chosen drawings into a table with totals and then preview,
 * print or export it. The list is built inside BuildList(): FillGrid() writes the table, and the
 * report is set up between BeginReport() and FinishReport(). The flag fHasRows gates every output,
 * and a change of the selection resets it through ClearList(), so no output shows a list that no
 * longer fits the chosen drawings. Outputs run inside KeepingGridRow(), which locks the grids and
 * reports errors.
 */
#include "lists/gui/uHangerListWindow.h"
#include "common/CommonTexts.h"

#include "common/gui/FormUtils.h"
#include "common/FRtranslate.h"
#include "common/MultiLang.h"
#include "common/TextFiles.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/uSupportRecordStore.h"
#include "lists/gui/uBatchWindows.h"
#include "lists/gui/uListReportPrint.h"
#include "lists/uKeyLists.h"
#include "platform/excel/Workbook.h"

#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

THangerListWindow::THangerListWindow(QWidget *owner)
    : T_FtemplateSelGoPrintExcel(owner)
{
    START->setToolTip(QStringLiteral("Start processing"));
    BitBtn1->setToolTip(QStringLiteral("Return to main menu"));
    btnPreview->setText(QStringLiteral("Preview"));
    btnPreview->setToolTip(QStringLiteral("Preview"));
    DRUCK->setToolTip(QStringLiteral("Print"));
    SETUPBTN->setToolTip(QStringLiteral("Printer setup"));
    MAKETXT->setToolTip(QStringLiteral("Export data into text file format"));
    STARTEXCEL->setToolTip(QStringLiteral("Copy data to Excel"));

    DBGrid1 = new QTableWidget(0, 0, Panel6);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Panel7 = new QFrame(Panel6);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setFixedHeight(52);
    WeightLabel = new QLabel(QStringLiteral("Weight total:"), Panel7);
    WeightEdit = new QLineEdit(Panel7);
    WeightEdit->setReadOnly(true);
    WeightEdit->setAlignment(Qt::AlignRight);
    LgewKZ = new QLabel(Panel7);
    LgewKZ->setObjectName(QStringLiteral("LgewKZ"));
    PriceLabel = new QLabel(QStringLiteral("Price total:"), Panel7);
    PriceEdit = new QLineEdit(Panel7);
    PriceEdit->setReadOnly(true);
    PriceEdit->setAlignment(Qt::AlignRight);
    LprsKZ = new QLabel(Panel7);
    LprsKZ->setObjectName(QStringLiteral("LprsKZ"));
    auto *work = new QVBoxLayout(Panel6);
    work->setContentsMargins(2, 2, 2, 2);
    work->addWidget(DBGrid1, 1);
    work->addWidget(Panel7);
    // The totals follow the panel's own size: the window's resize comes
    // before its layout has given the panel its new width.
    Panel7->installEventFilter(this);

    connect(btnPreview, &QToolButton::clicked, this, [this] { btnPreviewClick(); });
    connect(DRUCK, &QToolButton::clicked, this, [this] { DRUCKClick(); });
    connect(SETUPBTN, &QToolButton::clicked, this, [this] { SETUPBTNClick(); });
}

void THangerListWindow::BuildList(const std::function<void()> &build)
{
    try {
        // Declared inside the try, so unwinding restores the normal cursor before a handler opens
        // its box.
        TBatchWaitCursor wait;
        build();
    } catch (const zapra::lists::EKeyListError &e) {
        FormMsgErrorOk(this, e.message());
    } catch (const std::exception &e) {
        // An exception out of FillGrid() leaves repainting switched off; without this line the
        // table would stay frozen.
        DBGrid1->setUpdatesEnabled(true);
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
}

void THangerListWindow::BeginReport(std::span<const THangerReportKey> keys, int sideMarginMm, const char *titleKey)
{
    // The keys must be loaded before TranslatedKey() looks up the title. They stay loaded until
    // FinishReport(), so all text of the report that needs them has to be added between the two
    // calls.
    SetHangerReportTranslations(keys);
    // Starts from an empty report, so nothing of an earlier list is printed again.
    fReport = {};
    fReport.Landscape = true;
    fReport.MarginLeftMm = sideMarginMm;
    fReport.MarginRightMm = sideMarginMm;
    fReport.MarginTopMm = 25;
    fReport.MarginBottomMm = 15;
    fReport.Title = TranslatedKey(titleKey);
}

void THangerListWindow::FinishReport(const char *pageKey, const char *ofKey)
{
    // With the texts "Page" and "of" this gives "Page %1 of %2"; both markers stay in the text
    // handed to the report.
    fReport.PageText = TranslatedKey(pageKey) + QStringLiteral(" %1 ") + TranslatedKey(ofKey) + QStringLiteral(" %2");
    fReport.PageNumberRight = true;
    // Comes after every setting of the report, and the translations go only once it is done.
    fReport.Prepare();
    ClearTranslations();
}

void THangerListWindow::SetUpOptions(int priceColumn)
{
    TBatchWaitCursor wait;
    try {
        LoadUserDefaults();
        fOptions = zapra::lists::CurrentHangerListOptions();
        if (DM_ZAPRA_PRJDB != nullptr)
            DM_ZAPRA_PRJDB->KONSTR.setFiltered(false);
    } catch (const std::exception &e) {
        // The setup goes on after a failure, with whatever fOptions holds by then.
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
    if (!fOptions.prices) {
        // Removed, not hidden: columns to the right move one place left, so with priceColumn 12
        // the old column 13 becomes 12. Rows and alignment columns passed to FillGrid() must
        // follow the reduced layout, and a second call without prices would take away another
        // column.
        DBGrid1->removeColumn(priceColumn);
        PriceEdit->hide();
        PriceLabel->hide();
        LprsKZ->hide();
    }
    LprsKZ->setText(u'[' + fOptions.currency + u']');
    LgewKZ->setText(fOptions.metric ? QStringLiteral("[kg]") : QStringLiteral("[lbs]"));
}

void THangerListWindow::ClearList()
{
    fHasRows = false;
    // Deletes the cells but keeps the columns and their titles for the next list.
    DBGrid1->setRowCount(0);
    WeightEdit->clear();
    PriceEdit->clear();
}

void THangerListWindow::FillGrid(const std::vector<QStringList> &rows, const std::vector<int> &right)
{
    // No repainting while the cells go in, as each one would otherwise ask for an update.
    DBGrid1->setUpdatesEnabled(false);
    // The rows must exist before setItem() can place anything in them.
    DBGrid1->setRowCount(int(rows.size()));
    const int columns = DBGrid1->columnCount();
    int r = 0;
    for (const QStringList &cells : rows) {
        // Rows of unequal length are allowed: 12 cells in a table of 14 columns leave the last two
        // empty, and surplus cells are dropped.
        for (int c = 0; c < columns && c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (std::find(right.begin(), right.end(), c) != right.end())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes it with the row.
            DBGrid1->setItem(r, c, item);
        }
        ++r;
    }
    // Has to follow the filling, because the widths come from the cell contents.
    FitColumnsToContents(DBGrid1);
    DBGrid1->setUpdatesEnabled(true);
    if (r > 0)
        DBGrid1->setCurrentCell(0, 0);
}

void THangerListWindow::KeepingGridRow(const std::function<void()> &output)
{
    const int row = DBGrid1->currentRow();
    // The grids are locked while the output reads them, since a dialog or preview can keep the
    // event loop running and a click could change the selection meanwhile.
    DBGrid1->setEnabled(false);
    StringGrid1->setEnabled(false);
    StringGrid2->setEnabled(false);
    try {
        output();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
    DBGrid1->setEnabled(true);
    StringGrid1->setEnabled(true);
    StringGrid2->setEnabled(true);
    // The row is -1 when no cell was current, and it may lie past the end if the table has shrunk.
    if (row >= 0 && row < DBGrid1->rowCount())
        DBGrid1->setCurrentCell(row, 0);
}

QString THangerListWindow::AskTextFile(const QString &title, const QString &file)
{
    SetProgramText(IvSaveDialog1, title);
    IvSaveDialog1->setNameFilter(QStringLiteral("Text (*.txt)"));
    IvSaveDialog1->setDefaultSuffix(QStringLiteral("txt"));
    IvSaveDialog1->selectFile(file);
    // Leaves the question about replacing an existing file to the dialog.
    IvSaveDialog1->setOption(QFileDialog::DontConfirmOverwrite, false);
    // Cancel gives an empty string, which WriteTextFile() takes as "write nothing" when it gets it
    // from ChooseTextFile.
    if (IvSaveDialog1->exec() != QDialog::Accepted || IvSaveDialog1->selectedFiles().isEmpty())
        return QString();
    return IvSaveDialog1->selectedFiles().constFirst();
}

void THangerListWindow::WriteTextFile(const std::function<QStringList()> &lines)
{
    if (StringGrid2->IsEmpty() || !fHasRows)
        return;
    KeepingGridRow([&] {
        // The file speaks the print language.
        TLanguageResStringsScope printLanguage;
        const QString file = ChooseTextFile ? ChooseTextFile() : QString();
        // Also the case when no ChooseTextFile is set. The return leaves only the lambda, so
        // KeepingGridRow() still unlocks the grids.
        if (file.isEmpty())
            return;
        // Set after the file has been chosen, so the dialog does not appear under an hourglass.
        // The lines are built only now, while the print language is still in force.
        TBatchWaitCursor wait;
        zapra::SaveTextFileLines(file, lines(), zapra::TTextEncoding::Utf8);
    });
}

void THangerListWindow::ShowWorkbook(const std::function<void(zapra::excel::TWorkbook &)> &fill,
                                     const QString &failureText)
{
    if (!fHasRows)
        return;
    zapra::excel::TShowResult shown;
    KeepingGridRow([&] {
        try {
            TBatchWaitCursor wait;
            TLanguageResStringsScope printLanguage;
            zapra::excel::TWorkbook book;
            fill(book);
            shown = book.Present();
        } catch (const std::exception &e) {
            shown.error = QString::fromUtf8(e.what());
        }
    });
    // Runs after the grids are unlocked and covers success and failure alike.
    ReportWorkbook(this, shown, failureText);
}

void THangerListWindow::btnPreviewClick()
{
    if (!fHasRows)
        return;
    KeepingGridRow([this] { fReport.Preview(this, Printer()); });
}

void THangerListWindow::DRUCKClick()
{
    if (!fHasRows)
        return;
    KeepingGridRow([this] {
        TBatchWaitCursor wait;
        // The program's printer: the one chosen in its setup, else the default.
        PrintListReport(this, fReport, windowTitle());
    });
}

void THangerListWindow::SETUPBTNClick()
{
    if (SetUpListPrinter(this))
        DRUCK->setToolTip(ListPrinterHint());
}

void THangerListWindow::showEvent(QShowEvent *event)
{
    T_FtemplateSelGoPrintExcel::showEvent(event);
    // Measured from the text and font the button has when shown, which may differ from those in
    // the constructor; a text 50 pixels wide gives a minimum of 80.
    btnPreview->setMinimumWidth(btnPreview->fontMetrics().horizontalAdvance(btnPreview->text()) + 30);
    DRUCK->setToolTip(ListPrinterHint());
    StatusBar1->showMessage(TranslatedWindowText(QStringLiteral("Number of records: %1")).arg(SelektQuery.RecordCount()));
}

void THangerListWindow::PanelTotalsResize()
{
    // The two fields share four fifths of the panel with a tenth free on each side: at a width of
    // 500 the weight runs from 50 to 250 and the price from 250 to 450.
    const int w = Panel7->width();
    const int editWidth = int(w * 0.4);
    WeightEdit->setGeometry(int(w * 0.1), 24, editWidth, 22);
    PriceEdit->setGeometry(int(w * 0.5), 24, editWidth, 22);
    WeightLabel->adjustSize();
    PriceLabel->adjustSize();
    WeightLabel->move(WeightEdit->x(), 4);
    PriceLabel->move(PriceEdit->x(), 4);
    // The units are sized anew because their text is set after construction. Each is placed 3
    // pixels behind its caption, so the captions must already have their size and position.
    LgewKZ->adjustSize();
    LprsKZ->adjustSize();
    LgewKZ->move(WeightLabel->x() + WeightLabel->width() + 3, 4);
    LprsKZ->move(PriceLabel->x() + PriceLabel->width() + 3, 4);
}

bool THangerListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel7 && event->type() == QEvent::Resize)
        Panel7Resize();
    return T_FtemplateSelGoPrintExcel::eventFilter(watched, event);
}

void THangerListWindow::ToDoAfterNewSelction(QObject *Sender)
{
    T_FtemplateSelGoPrintExcel::ToDoAfterNewSelction(Sender);
    // The table belongs to the previous selection, so it is cleared once the base class has done
    // its part. The four move handlers below do the same, even when no drawing was moved.
    ClearList();
}

void THangerListWindow::SingelRechtsClick()
{
    T_FtemplateSelGoPrintExcel::SingelRechtsClick();
    ClearList();
}

void THangerListWindow::NachRechtsClick()
{
    T_FtemplateSelGoPrintExcel::NachRechtsClick();
    ClearList();
}

void THangerListWindow::NachLinksClick()
{
    T_FtemplateSelGoPrintExcel::NachLinksClick();
    ClearList();
}

void THangerListWindow::SingleLinksClick()
{
    T_FtemplateSelGoPrintExcel::SingleLinksClick();
    ClearList();
}

void THangerListWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape ends here and does not reach the base class.
        close();
        return;
    }
    T_FtemplateSelGoPrintExcel::keyPressEvent(event);
}

QStringList HangerListColumnTitles(bool coldLoad)
{
    // The position in this list is the column number. Only the eleventh of the fourteen titles
    // depends on coldLoad; the price comes last, so leaving it out shifts no other column.
    return commontexts::LoadResStrings(
        {{65050, "ZAPRA Zeichnungs-Nr."}, {65051, "U-Position"}, {65052, "Typ"}, {65053, "Bezeichnung"},
         {65054, "Federrate"}, {65055, "Horizontal"}, {65056, "Lateral"}, {65057, "Vertikal"},
         {65058, "Blockierung"}, {65059, "F(H)"}, coldLoad ? TResStringRec{65064, "F(K)"} : TResStringRec{65060, "F(Bk)"},
         {65061, "Anzahl"}, {65062, "Gewicht/Ges"}, {65063, "Preis/Ges"}});
}

void SetHangerReportTranslations(std::span<const THangerReportKey> keys)
{
    // Emptied first, so that keys of an earlier report cannot show through in this one.
    ClearTranslations();
    for (const auto &k : keys)
        AddTranslation(QString::fromLatin1(k.key), k.text);
}

QString TranslatedKey(const char *key)
{
    return TranslateKey(QString::fromLatin1(key));
}

#include "moc_uHangerListWindow.cpp"
