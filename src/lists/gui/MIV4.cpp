/*
 * Sums up the parts of the chosen drawings and offers the result as a grid, a printed report, a
 * text file and a workbook, optionally with an index of the drawings. STARTClick builds fSummary
 * and, if the box is checked, fIndex, fills the grid and has PrepareReports lay out both reports
 * in the print language. fHasSummary is set last and guards the output handlers. Changing the
 * selection calls ClearSummary, which withdraws that flag, so a result never outlives the drawings
 * it was built from. The total fields sit in no layout and are placed by Panel6Resize.
 */
#include "lists/gui/MIV4.h"
#include "common/CommonTexts.h"

#include "common/gui/FormUtils.h"
#include "common/FRtranslate.h"
#include "common/FormatSettings.h"
#include "common/MultiLang.h"
#include "common/TextFiles.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "lists/gui/uBatchWindows.h"
#include "lists/gui/uGridKeys.h"
#include "lists/gui/uListReportPrint.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/excel/Workbook.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QDate>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a read-only, selectable cell. It has no owner until the caller hands it to the table with
// setItem.
QTableWidgetItem *SummaryCell(const QString &text, bool right = false)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

TFMIV4::TFMIV4(QWidget *owner)
    : T_FtemplateSelGoPrintExcel(owner)
{
    setObjectName(QStringLiteral("FMIV4"));
    START->setToolTip(QStringLiteral("Start processing"));
    BitBtn1->setToolTip(QStringLiteral("Return to main menu"));
    btnPreview->setText(QStringLiteral("Preview"));
    btnPreview->setToolTip(QStringLiteral("Preview"));
    DRUCK->setToolTip(QStringLiteral("Print"));
    SETUPBTN->setToolTip(QStringLiteral("Printer setup"));
    MAKETXT->setToolTip(QStringLiteral("Export data into text file format"));
    STARTEXCEL->setToolTip(QStringLiteral("Copy data to Excel"));
    DRK_MIT_REF = new QCheckBox(QStringLiteral("Index of dwgs."), PanelToolBar);
    DRK_MIT_REF->setObjectName(QStringLiteral("DRK_MIT_REF"));
    auto *bar = static_cast<QHBoxLayout *>(PanelToolBar->layout());
    // Placed before the toolbar's last item, which keeps its place at the end.
    bar->insertWidget(bar->count() - 1, DRK_MIT_REF);

    DBGrid1 = new QTableWidget(0, 5, Panel6);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(commontexts::LoadResStrings(
        {{65090, "Typ"}, {65091, "Description"}, {65092, "Anzahl"}, {65093, "Weight"}, {65094, "Preis"}}));
    DBGrid1->setColumnWidth(3, 50);
    DBGrid1->setColumnWidth(4, 64);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Panel7 = new QFrame(Panel6);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    // High enough for the two lines that Panel6Resize places: labels at 4 and fields from 24 to
    // 46.
    Panel7->setFixedHeight(52);
    Label2 = new QLabel(LoadResString({65095, "Gewicht Total:"}), Panel7);
    Label2->setObjectName(QStringLiteral("Label2"));
    Egew = new QLineEdit(Panel7);
    Egew->setObjectName(QStringLiteral("Egew"));
    Egew->setReadOnly(true);
    Egew->setAlignment(Qt::AlignRight);
    LgewKZ = new QLabel(Panel7);
    LgewKZ->setObjectName(QStringLiteral("LgewKZ"));
    Label1 = new QLabel(LoadResString({65096, "Preis Total:"}), Panel7);
    Label1->setObjectName(QStringLiteral("Label1"));
    Eprs = new QLineEdit(Panel7);
    Eprs->setObjectName(QStringLiteral("Eprs"));
    Eprs->setReadOnly(true);
    Eprs->setAlignment(Qt::AlignRight);
    LprsKZ = new QLabel(Panel7);
    LprsKZ->setObjectName(QStringLiteral("LprsKZ"));
    auto *work = new QVBoxLayout(Panel6);
    work->setContentsMargins(2, 2, 2, 2);
    work->addWidget(DBGrid1, 1);
    work->addWidget(Panel7);
    // The footer follows the panel's own size: the window's resize comes
    // before its layout has given the panel its new width.
    Panel6->installEventFilter(this);

    // Returns an empty name when the dialog is cancelled, and MAKETXTClick takes that as nothing
    // to write. The function can be replaced, for instance to supply a name without a dialog.
    ChooseTextFile = [this] {
        SetProgramText(IvSaveDialog1, QStringLiteral("ZAPRA Summary list"));
        IvSaveDialog1->setNameFilter(QStringLiteral("Text (*.txt)"));
        // Added when the user types a name without an ending: "parts" becomes "parts.txt".
        IvSaveDialog1->setDefaultSuffix(QStringLiteral("txt"));
        IvSaveDialog1->selectFile(QStringLiteral("ZAPRA_SUMMARY"));
        // Keeps the question before an existing file is overwritten.
        IvSaveDialog1->setOption(QFileDialog::DontConfirmOverwrite, false);
        if (IvSaveDialog1->exec() != QDialog::Accepted || IvSaveDialog1->selectedFiles().isEmpty())
            return QString();
        return IvSaveDialog1->selectedFiles().constFirst();
    };
    connect(MAKETXT, &QToolButton::clicked, this, [this] { MAKETXTClick(); });
    connect(STARTEXCEL, &QToolButton::clicked, this, [this] { STARTEXCELClick(); });
    connect(btnPreview, &QToolButton::clicked, this, [this] { btnPreviewClick(); });
    connect(DRUCK, &QToolButton::clicked, this, [this] { DRUCKClick(); });
    connect(SETUPBTN, &QToolButton::clicked, this, [this] { SETUPBTNClick(); });
}

namespace {

/// A report key and its text (print language through Translate).
struct SummaryReportKey
{
    // The string that Tr is called with; it has to match exactly.
    const char *key;
    TResStringRec text;
};

// Words of the summary itself. The index has its own table below, and the two are never registered
// at the same time.
const SummaryReportKey SummaryReportKeys[] = {
    {"repMIV4Title", {64520, "Summary of Parts Lists"}},
    {"repMIV4Typ", {64521, "Typ"}},
    {"repMIV4Bezeichnung", {64522, "Bezeichnung"}},
    {"repMIV4Dimension", {64523, "Dimension"}},
    {"repMIV4Material", {64524, "Material"}},
    {"repMIV4Anzahl", {64525, "Anzahl"}},
    {"repMIV4Gewicht", {64526, "Gewicht"}},
    {"repMIV4Page", {64527, "Page"}},
    {"repMIV4of", {64528, "of"}},
    {"repMIV4Price", {64529, "Price"}},
};

// Words of the drawing index. The extra "a" in the keys keeps them apart from the summary's.
const SummaryReportKey IndexReportKeys[] = {
    {"repMIV4aTtitle", {64530, "Summary of parts list - supports reference list"}},
    {"repMIV4aZAPRADwgNo", {64531, "ZAPRA Dwg No."}},
    {"repMIV4aRev", {64532, "Rev."}},
    {"repMIV4aHangermark", {64533, "Hanger mark"}},
    {"repMIV4aVers", {64534, "Vers."}},
    {"repMIV4aDate", {64535, "Date"}},
    {"repMIV4aCustomerdwgNo", {64536, "Customer dwg No."}},
    {"repMIV4aPage", {64537, "Page"}},
    {"repMIV4aof", {64538, "of"}},
};

// The array length N is deduced, so a new entry in a table needs no count changed. Clearing first
// makes sure that the words of just one report are registered.
template <size_t N>
void SetReportTranslations(const SummaryReportKey (&keys)[N])
{
    ClearTranslations();
    for (const auto &k : keys)
        AddTranslation(QString::fromLatin1(k.key), k.text);
}

// Gives a sensible result only between SetReportTranslations and ClearTranslations, and for keys
// of the table registered last.
QString Tr(const char *key)
{
    return TranslateKey(QString::fromLatin1(key));
}

} // namespace

// Lays out the summary and, if wanted, appends the index to the same report, so preview and print
// handle one document. The caller has to fill fSummary and fIndex first and to hold the print
// language active, because the words are resolved here and not when printing.
void TFMIV4::PrepareReports()
{
    using zapra::report::TReportColumn;
    SetReportTranslations(SummaryReportKeys);
    // Starts from an empty report; otherwise the columns and rows of the previous start would
    // still be in it.
    fReport = {};
    fReport.HeaderPicture = QImage(QStringLiteral(":/listpictures/TRAVIK_BMP.png"));
    fReport.Title = Tr("repMIV4Title");
    // The first column carries the running number and has no title. The widths add up to 169, and
    // to 190 with the price column.
    fReport.Columns = {TReportColumn{QString(), 9, true},          TReportColumn{Tr("repMIV4Typ"), 22, false},
                       TReportColumn{Tr("repMIV4Bezeichnung"), 50, false}, TReportColumn{Tr("repMIV4Dimension"), 30, false},
                       TReportColumn{Tr("repMIV4Material"), 24, false},    TReportColumn{Tr("repMIV4Anzahl"), 15, true},
                       TReportColumn{Tr("repMIV4Gewicht"), 19, true}};
    if (fOptions.prices)
        fReport.Columns.push_back(TReportColumn{Tr("repMIV4Price"), 21, true});
    int line = 0;
    for (const zapra::lists::TSummaryRow &row : fSummary.rows) {
        // Seven cells, or eight with prices, to match the columns above. The counter is raised
        // before use, so the first line is number 1.
        QStringList cells{QString::number(++line), row.BTL_ZUS, row.CALC_BEZ, row.ZUS, row.WST_BEZ,
                          QString::number(row.ANZ_GES), zapra::lists::SummaryNumber(row.GEW_GES)};
        if (fOptions.prices)
            cells << row.CALC_PRS_STR;
        fReport.Rows.push_back(cells);
    }
    fReport.FooterDate = FormatShortDate(QDate::currentDate());
    // With the default words this gives "Page %1 of %2"; the two placeholders are left in for the
    // page number and the page count.
    fReport.PageText = Tr("repMIV4Page") + QStringLiteral(" %1 ") + Tr("repMIV4of") + QStringLiteral(" %2");
    // The footer function keeps its own copy of the rows. ClearSummary can therefore empty
    // fSummary while the report still exists, without the function reading rows that are gone.
    const std::vector<zapra::lists::TSummaryRow> rows = fSummary.rows;
    // The argument is used as a zero-based row index without a check: for 39 the footer shows the
    // totals stored in the fortieth row.
    fReport.FooterFields = [rows](int last) {
        return QStringList{rows[size_t(last)].GEW_TOTAL, rows[size_t(last)].PRS_TOTAL};
    };
    fReport.Prepare();
    // The words are already stored in the report as plain text, so the table can be emptied before
    // the index registers its own.
    ClearTranslations();
    // The box is read at Start. Checking it later does not add the index to a report that is
    // already prepared; a new start is needed for that.
    if (DRK_MIT_REF->isChecked()) {
        SetReportTranslations(IndexReportKeys);
        fIndexReport = {};
        fIndexReport.Title = Tr("repMIV4aTtitle");
        // The six widths also add up to 190, the width of the summary with prices.
        fIndexReport.Columns = {TReportColumn{Tr("repMIV4aZAPRADwgNo"), 40, false},
                                TReportColumn{Tr("repMIV4aRev"), 12, false},
                                TReportColumn{Tr("repMIV4aHangermark"), 40, false},
                                TReportColumn{Tr("repMIV4aCustomerdwgNo"), 48, false},
                                TReportColumn{Tr("repMIV4aDate"), 28, false},
                                TReportColumn{Tr("repMIV4aVers"), 22, false}};
        for (const zapra::lists::TSummaryIndexRow &d : fIndex)
            fIndexReport.Rows.push_back({QStringLiteral("%1 - 3 - %2").arg(d.running, 5).arg(d.user), d.revision,
                                         d.hangerMark, d.customerDrawing, d.date, d.version});
        // Copied and not asked for again, so both parts bear the same date even if midnight falls
        // between them.
        fIndexReport.FooterDate = fReport.FooterDate;
        fIndexReport.PageText = Tr("repMIV4aPage") + QStringLiteral(" %1 ") + Tr("repMIV4aof") + QStringLiteral(" %2");
        // The index is prepared as a report of its own first, and its pages are then joined to the
        // summary's.
        fIndexReport.Prepare();
        fReport.AppendPages(fIndexReport);
        ClearTranslations();
    }
}

void TFMIV4::btnPreviewClick()
{
    // ClearSummary leaves the old pages in fReport, so this flag is what keeps an outdated report
    // from being shown.
    if (!fHasSummary)
        return;
    // The current row is remembered and set again after the preview; -1 means that none was
    // current.
    const int row = DBGrid1->currentRow();
    DBGrid1->setEnabled(false);
    fReport.Preview(this, Printer());
    DBGrid1->setEnabled(true);
    if (row >= 0)
        DBGrid1->setCurrentCell(row, 0);
}

void TFMIV4::DRUCKClick()
{
    // The same guard as for the preview: the pages in fReport may belong to an earlier selection.
    if (!fHasSummary)
        return;
    // The program's printer: the one chosen in its setup, else the default.
    PrintListReport(this, fReport, windowTitle());
}

void TFMIV4::SETUPBTNClick()
{
    // The hint on the print button names the printer, so it is renewed when the setup reports a
    // change.
    if (SetUpListPrinter(this))
        DRUCK->setToolTip(ListPrinterHint());
}

// Loads the options that the later steps depend on and adapts the window to them. A failure is
// shown as a message and the window opens with the options as they stand.
void TFMIV4::FormCreate()
{
    SetSubTitle(QStringLiteral("Summary of parts list"));
    T_FtemplateSelGoPrintExcel::FormCreate();
    TBatchWaitCursor wait;
    try {
        LoadUserDefaults();
        fOptions = zapra::lists::CurrentSummaryOptions();
        if (DM_ZAPRA_PRJDB != nullptr)
            DM_ZAPRA_PRJDB->KONSTR.setFiltered(false);
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
    if (!fOptions.prices) {
        // Four columns remain, indexes 0 to 3. STARTClick writes column 4 under the same
        // condition, so the two have to change together.
        DBGrid1->setColumnCount(4);
        Eprs->hide();
        Label1->hide();
        LprsKZ->hide();
    }
    // Has to follow the loading of the options, from which both units are taken.
    LprsKZ->setText(u'[' + fOptions.currency + u']');
    LgewKZ->setText(fOptions.kg ? QStringLiteral("[kg]") : QStringLiteral("[lbs]"));
}

void TFMIV4::showEvent(QShowEvent *event)
{
    T_FtemplateSelGoPrintExcel::showEvent(event);
    DRUCK->setToolTip(ListPrinterHint());
    StatusBar1->showMessage(TranslatedWindowText(QStringLiteral("Number of records: %1")).arg(SelektQuery.RecordCount()));
    // The fields get their places here as well, so they are right when the window first appears.
    Panel6Resize();
}

std::vector<qint64> TFMIV4::ChosenKeys()
{
    // Used at Start and again when the workbook needs an index that was not built then. Both calls
    // see the same selection, because a change of it clears the summary.
    return zapra::lists::KeysOfGrid(StringGrid2);
}

// Withdraws the result from the window and the exports. The buttons are not touched, so the output
// handlers have to test fHasSummary themselves, and the prepared pages stay in fReport until the
// next start.
void TFMIV4::ClearSummary()
{
    fSummary = {};
    fHasSummary = false;
    fIndex.clear();
    fHasIndex = false;
    DBGrid1->setRowCount(0);
    Egew->clear();
    Eprs->clear();
}

// Builds everything the outputs need in one run. The buttons go off first and come back in the
// last line, which the error handlers never reach, so a failed start offers nothing to print or
// export.
void TFMIV4::STARTClick()
{
    EnableButtons(false);
    ClearSummary();
    try {
        TBatchWaitCursor wait;
        const std::vector<qint64> keys = ChosenKeys();
        const bool withIndex = DRK_MIT_REF->isChecked();
        // The index is collected in the same pass; a null pointer tells the builder that none is
        // wanted.
        fSummary = zapra::lists::BuildSummaryOfPartsList(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, DM_ZAPRA_SYSDB->ZAPRA_SYSDB, keys,
                                                         fOptions, withIndex ? &fIndex : nullptr);
        // Kept apart from the contents of fIndex, so that an index that was built but has no rows
        // differs from one that was not built.
        fHasIndex = withIndex;
        DBGrid1->setUpdatesEnabled(false);
        // The rows must exist before setItem can place cells in them. Cells left over from before
        // were removed by ClearSummary.
        DBGrid1->setRowCount(int(fSummary.rows.size()));
        int r = 0;
        for (const zapra::lists::TSummaryRow &row : fSummary.rows) {
            DBGrid1->setItem(r, 0, SummaryCell(row.BTL_ZUS));
            DBGrid1->setItem(r, 1, SummaryCell(row.CALC_BEZ));
            DBGrid1->setItem(r, 2, SummaryCell(QString::number(row.ANZ_GES), true));
            DBGrid1->setItem(r, 3, SummaryCell(zapra::lists::SummaryNumber(row.GEW_GES), true));
            if (fOptions.prices)
                DBGrid1->setItem(r, 4, SummaryCell(row.CALC_PRS_STR, true));
            ++r;
        }
        DBGrid1->setUpdatesEnabled(true);
        // An empty summary has no cell that could be made current.
        if (r > 0)
            DBGrid1->setCurrentCell(0, 0);
        Egew->setText(fSummary.weightText);
        Eprs->setText(fSummary.priceText);
        {
            // The report's words come from the print language.
            TLanguageResStringsScope printLanguage;
            PrepareReports();
        }
        // Set after the reports are ready. An exception in PrepareReports skips it, and the
        // outputs stay closed.
        fHasSummary = true;
    } catch (const zapra::lists::EKeyListError &e) {
        FormMsgErrorOk(this, e.message());
        return;
    } catch (const std::exception &e) {
        // The exception may have come while painting was off; without this the grid would no
        // longer redraw.
        DBGrid1->setUpdatesEnabled(true);
        MsgErrorOk(QString::fromUtf8(e.what()));
        return;
    }
    EnableButtons(true);
}

void TFMIV4::MAKETXTClick()
{
    // Without a selection or a finished summary there is nothing to write, and the file dialog
    // does not open.
    if (StringGrid2->IsEmpty() || !fHasSummary)
        return;
    StringGrid1->setEnabled(false);
    StringGrid2->setEnabled(false);
    try {
        // Filled after the file has been saved, so a cancelled dialog or a failed save brings no
        // success message.
        QString created;
        {
            // The file speaks the print language, the window the user's.
            TLanguageResStringsScope printLanguage;
            const QString file = ChooseTextFile ? ChooseTextFile() : QString();
            if (!file.isEmpty()) {
                TBatchWaitCursor wait;
                // Writes fSummary with the options, not the grid's contents, so columns missing
                // from the grid can still be in the file.
                zapra::SaveTextFileLines(file, zapra::lists::SummaryTextLines(fSummary, fOptions), zapra::TTextEncoding::Utf8);
                created = QFileInfo(file).fileName();
            }
        }
        // The inner block has ended here, so this message is in the user's language again. It
        // shows the file name without its folder.
        if (!created.isEmpty())
            StatusBar1->showMessage(LoadResString(zapra::lists::texts::FileCreated).replace(QStringLiteral("%s"), created));
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
    // Reached after an error too, since the handler does not return; the grids cannot stay locked.
    StringGrid1->setEnabled(true);
    StringGrid2->setEnabled(true);
}

// Builds the workbook from the stored summary, so nothing is summed up again. An exception becomes
// an error text in the result, and ReportWorkbook handles both outcomes.
void TFMIV4::STARTEXCELClick()
{
    if (StringGrid2->IsEmpty() || !fHasSummary)
        return;
    zapra::excel::TShowResult shown;
    try {
        TBatchWaitCursor wait;
        TLanguageResStringsScope printLanguage;
        zapra::excel::TWorkbook book;
        std::vector<zapra::lists::TSummaryIndexRow> index;
        // Checked after the start: the index is read now.
        if (DRK_MIT_REF->isChecked())
            index = fHasIndex ? fIndex : zapra::lists::SummaryIndexRows(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, ChosenKeys());
        // The null pointer leaves the index out. When it is wanted, the local vector has to live
        // until the workbook is filled.
        zapra::lists::FillSummaryWorkbook(book, fSummary, fOptions, DRK_MIT_REF->isChecked() ? &index : nullptr);
        shown = book.Present();
    } catch (const std::exception &e) {
        shown.error = QString::fromUtf8(e.what());
    }
    ReportWorkbook(this, shown, QStringLiteral("Unable to load EXCEL"));
}

void TFMIV4::ToDoAfterNewSelction(QObject *Sender)
{
    // The base class handles the new selection first; the summary of the previous one is then
    // dropped.
    T_FtemplateSelGoPrintExcel::ToDoAfterNewSelction(Sender);
    ClearSummary();
}

void TFMIV4::SingelRechtsClick()
{
    // Here and in the next three handlers the summary goes before the base class acts on the
    // click, because it was built from the drawings chosen until now.
    ClearSummary();
    T_FtemplateSelGoPrintExcel::SingelRechtsClick();
}

void TFMIV4::NachRechtsClick()
{
    ClearSummary();
    T_FtemplateSelGoPrintExcel::NachRechtsClick();
}

void TFMIV4::NachLinksClick()
{
    ClearSummary();
    T_FtemplateSelGoPrintExcel::NachLinksClick();
}

void TFMIV4::SingleLinksClick()
{
    ClearSummary();
    T_FtemplateSelGoPrintExcel::SingleLinksClick();
}

void TFMIV4::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape closes the window here and does not reach the base class.
        close();
        return;
    }
    T_FtemplateSelGoPrintExcel::keyPressEvent(event);
}

void TFMIV4::resizeEvent(QResizeEvent *event)
{
    T_FtemplateSelGoPrintExcel::resizeEvent(event);
    Panel6Resize();
}

bool TFMIV4::eventFilter(QObject *watched, QEvent *event)
{
    // Places the footer whenever the panel itself changes size. The event is then passed on and
    // not consumed, so the panel still handles it as usual.
    if (watched == Panel6 && event->type() == QEvent::Resize)
        Panel6Resize();
    return T_FtemplateSelGoPrintExcel::eventFilter(watched, event);
}

// Places the total fields in proportion to the panel. At a width of 1000 the weight field runs
// from 100 to 400 and the price field from 500 to 800, so the two never overlap.
void TFMIV4::Panel6Resize()
{
    FitColumnsToContents(DBGrid1);
    const int w = Panel6->width();
    const int editWidth = int(w * 0.3);
    Egew->setGeometry(int(w * 0.1), 24, editWidth, 22);
    Eprs->setGeometry(int(w * 0.5), 24, editWidth, 22);
    Label2->move(Egew->x(), 4);
    Label1->move(Eprs->x(), 4);
    // The labels take the width of their text first, because the units below are placed three
    // pixels after their right edge. Translated texts differ in length.
    Label2->adjustSize();
    Label1->adjustSize();
    LgewKZ->adjustSize();
    LprsKZ->adjustSize();
    LgewKZ->move(Label2->x() + Label2->width() + 3, 4);
    LprsKZ->move(Label1->x() + Label1->width() + 3, 4);
}

#include "moc_MIV4.cpp"
