/*
 * Lets the user choose drawings, shows the parts list of one at a time in a grid and sends the
 * chosen ones to a workbook, a text file or the printer. SelectBClick fills MultiSelectionKeys
 * through RunSelection and sets SelectionCount; the arrow buttons move SelectionIndex, and ShowStk
 * displays the drawing named by CurrentSupportKeyText. That key text and the lists PartList and
 * ExtraItemList are shared state, so the key has to be set before the lists are loaded. Workbook
 * and text export share ForEachChosenDrawing, while PRINTENClick runs its own loop with a progress
 * dialog.
 */
#include "sheets/gui/MIV7.h"
#include "common/LanguageModules.h"
#include "common/ListTotals.h"
#include "common/gui/FormUtils.h"

#include "common/gui/FormUtils.h"
#include "common/gui/StyleManager.h"
#include "common/MultiLang.h"
#include "common/TextFiles.h"
#include "common/WorkbookReport.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/btlname_rc.h"
#include "common/diafeld.h"
#include "common/gui/PrintWindowImage.h"
#include "common/gui/WaitCursor.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uSupportRecordStore.h"
#include "forms/LMULSELCT.h"
#include "platform/excel/Workbook.h"
#include "platform/print/Printer.h"
#include "sheets/DrawingPage.h"
#include "sheets/PartsListSheet.h"
#include "sheets/gui/DRUCK.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QStyle>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace zapra::sheets;

namespace {

/// A text of the window itself (title, column titles, hints, status line,
/// boxes): the user interface's language. What the window prints or writes
/// takes the print language.
QString Text(const TResStringRec &rec) { return LoadResString(rec); }

// The font is copied, made bold and set back, because QWidget::font() returns a const reference
// that cannot be changed in place.
QPushButton *BoldButton(QWidget *owner, const char *name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, owner);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    return button;
}

} // namespace

// Creates the widgets, then the connections, and last the options and column titles, since the
// titles depend on fOptions. RunSelection and AskFileName get their defaults here, so a caller
// that replaces them must do so after construction and before the window is shown.
TFMIV7::TFMIV7(QWidget *owner)
    : TTravikForm(owner)
{
    setObjectName(QStringLiteral("FMIV7"));
    resize(760, 560);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *file = MainMenu1->addMenu(LoadResString({65152, "&Datei"}));
    Drucken1 = file->addAction(LoadResString({65153, "&Drucken"}));
    Drucken1->setObjectName(QStringLiteral("Drucken1"));
    // Printing starts disabled, like the exports further down; SelectBClick enables them once at
    // least one key is chosen.
    Drucken1->setEnabled(false);
    DruckerSetu1 = file->addAction(LoadResString({65154, "Drucker &Setup"}));
    DruckerSetu1->setObjectName(QStringLiteral("DruckerSetu1"));
    file->addSeparator();
    Beenden1 = file->addAction(LoadResString({65155, "&Beenden"}));
    Beenden1->setObjectName(QStringLiteral("Beenden1"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(177);
    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ENDE = BoldButton(ToolBar1, "ENDE", QStringLiteral("Exit"), QStringLiteral("Return to main menu"));
    PRINTEN = new QToolButton(ToolBar1);
    PRINTEN->setObjectName(QStringLiteral("PRINTEN"));
    PRINTEN->setText(QStringLiteral("Print"));
    PRINTEN->setToolTip(QStringLiteral("Print"));
    PRINTEN->setEnabled(false);
    BitBtn2 = BoldButton(ToolBar1, "BitBtn2", QStringLiteral("Setup"), QStringLiteral("Printer setup"));
    B_Links = BoldButton(ToolBar1, "B_Links", QStringLiteral("<"), QStringLiteral("Drawing before"));
    B_Rechts = BoldButton(ToolBar1, "B_Rechts", QStringLiteral(">"), QStringLiteral("Next drawing"));
    STARTEXCEL = BoldButton(ToolBar1, "STARTEXCEL", QStringLiteral("Excl"), QStringLiteral("To proceed with EXCEL"));
    STARTEXCEL->setStyleSheet(TStyleManager::AccentSheet(TStyleManager::TAccent::Good));
    MAKETXT = new QToolButton(ToolBar1);
    MAKETXT->setObjectName(QStringLiteral("MAKETXT"));
    MAKETXT->setText(QStringLiteral("TXT"));
    MAKETXT->setToolTip(QStringLiteral("Export as text file"));
    MAKETXT->setStyleSheet(TStyleManager::AccentSheet(TStyleManager::TAccent::Info, QStringLiteral("font-weight: bold;")));
    for (QWidget *w : std::initializer_list<QWidget *>{ENDE, PRINTEN, BitBtn2, B_Links, B_Rechts, STARTEXCEL, MAKETXT}) {
        w->setMinimumHeight(34);
        ToolBar1->addWidget(w);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{B_Links, B_Rechts, STARTEXCEL, MAKETXT})
        w->setEnabled(false);

    SelectB = new QToolButton(Panel1);
    SelectB->setObjectName(QStringLiteral("SelectB"));
    SelectB->setText(QStringLiteral("Selection"));
    SelectB->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SelectB->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Label1 = new QLabel(QStringLiteral("Drawing number"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    StaticText1 = new QLabel(Panel1);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StaticText1->setMinimumWidth(160);
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    GewichtAnzahl1 = new QCheckBox(QStringLiteral("Weight * Quantity (Text files only)"), Panel1);
    GewichtAnzahl1->setObjectName(QStringLiteral("GewichtAnzahl1"));
    // The box is read only in MAKETXTClick, at the moment of the export; grid and workbook do not
    // look at it.
    GewichtAnzahl1->setChecked(true);
    auto *panelLayout = new QGridLayout(Panel1);
    panelLayout->addWidget(ToolBar1, 0, 0, 1, 4);
    panelLayout->addWidget(SelectB, 1, 0, 2, 1);
    panelLayout->addWidget(Label1, 1, 1);
    panelLayout->addWidget(StaticText1, 2, 1);
    panelLayout->addWidget(GewichtAnzahl1, 2, 2);
    panelLayout->setColumnStretch(3, 1);

    // The eight columns are provisional: the titles at the end of the constructor set the count to
    // seven or eight.
    StringGrid1 = new QTableWidget(1, 8, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setPixelSize(11);
    StringGrid1->setFont(mono);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Panel1);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(StatusBar1);

    // The tooltip names the current printer, so it is renewed after the setup dialog and again in
    // FormActivate.
    const auto printerHint = [this] {
        PRINTEN->setToolTip(Text(listtexts::Printer) + QStringLiteral(" : ") + zapra::print::Printer().PrinterName());
    };
    const auto printerSetup = [this, printerHint] {
        zapra::print::PrinterSetupDialog(this);
        printerHint();
    };
    // These handlers run through Guarded because an exception must not travel through Qt's event
    // delivery. PRINTENClick is connected directly; its print loop has a try block of its own.
    connect(SelectB, &QToolButton::clicked, this, [this] { Guarded([this] { SelectBClick(); }); });
    connect(B_Rechts, &QPushButton::clicked, this, [this] { Guarded([this] { B_RechtsClick(); }); });
    connect(B_Links, &QPushButton::clicked, this, [this] { Guarded([this] { B_LinksClick(); }); });
    connect(STARTEXCEL, &QPushButton::clicked, this, [this] { Guarded([this] { STARTEXCELClick(); }); });
    connect(MAKETXT, &QToolButton::clicked, this, [this] { Guarded([this] { MAKETXTClick(); }); });
    // Closing goes through the overridden done(), which also drops the chosen keys.
    connect(ENDE, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(Beenden1, &QAction::triggered, this, [this] { done(QDialog::Rejected); });
    connect(PRINTEN, &QToolButton::clicked, this, [this] { PRINTENClick(); });
    connect(Drucken1, &QAction::triggered, this, [this] { PRINTENClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, printerSetup);
    connect(DruckerSetu1, &QAction::triggered, this, printerSetup);

    // The dialog lives only for this call. Its result stays behind in MultiSelectionKeys, which
    // SelectBClick reads after the return.
    RunSelection = [](TFMIV7 &window) {
        std::unique_ptr<TFMULSELECT> dialog(T_TemplateFormSelGrids::CreateForm<TFMULSELECT>(&window));
        // Centres the dialog across the window and aligns the tops: with the window at x = 100 and
        // 760 wide, a dialog 300 wide goes to 100 + 380 - 150 = 330.
        dialog->move(window.x() + window.width() / 2 - dialog->width() / 2, window.y());
        dialog->resize(dialog->width(), window.height());
        dialog->exec();
    };
    AskFileName = [](TFMIV7 &window) {
        QFileDialog dialog(&window);
        SetProgramText(&dialog, QStringLiteral("Save BOM to text file"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("Text (*.txt)"));
        // A name typed without a suffix gets this one: "list" becomes "list.txt".
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.selectFile(QStringLiteral("ZAPRA BOM"));
        // The option is a negative one, so false means that the dialog asks before an existing
        // file is replaced.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        StartInUserFolder(dialog);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                      : QString();
    };

    // ---- FormCreate
    MultiSelectionKeys = std::make_unique<QStringList>();
    SetSubTitle(Text(listtexts::PrintsOfPartList));
    FormCreate();
    LoadUserDefaults();
    // Read once and kept for the life of the window. Later changes to the print settings reach
    // neither the column titles nor the outputs that use fOptions.
    fOptions = TPartsListOptions::FromPrintSettings();
    // Makes the first FormActivate open the selection; it is cleared there.
    SelectOnActivate = true;
    const QString lengthUnit = fOptions.Metric ? QStringLiteral(" [mm]") : QStringLiteral(" [inch]");
    const QString weightUnit = fOptions.Metric ? QStringLiteral(" [kg]") : QStringLiteral(" [lbs]");
    QStringList titles{Text(listtexts::No),       Text(listtexts::Type),
                       Text(listtexts::Description), Text(listtexts::Dimension) + lengthUnit,
                       Text(listtexts::Quantity), Text(listtexts::Weight) + weightUnit,
                       Text(listtexts::Material)};
    // The price column exists only when prices are wanted. ShowStk tells this from the column
    // count, so another additional column would have to change its test for 8 as well.
    if (fOptions.Prices)
        titles << Text(listtexts::Price) + QStringLiteral(" [") + fOptions.PriceUnit + QStringLiteral("]");
    StringGrid1->setColumnCount(static_cast<int>(titles.size()));
    StringGrid1->setHorizontalHeaderLabels(titles);
    // One width for each possible column. The loop takes its limit from the grid, so a ninth
    // column would read past the end of this array.
    const int widths[] = {25, 90, 140, 80, 60, 64, 64, 64};
    for (int c = 0; c < StringGrid1->columnCount(); ++c)
        StringGrid1->setColumnWidth(c, widths[c]);
    StringGrid1->setRowCount(0);
}

TFMIV7::~TFMIV7() = default;

// Runs a handler and turns an exception derived from std::exception into an error box over this
// window; other exception types pass through.
void TFMIV7::Guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
}

void TFMIV7::showEvent(QShowEvent *event)
{
    TTravikForm::showEvent(event);
    // Queued, so that the show event is finished before FormActivate opens the modal selection
    // dialog over this window. The inner Guarded is needed because the call comes straight from
    // the event loop.
    QMetaObject::invokeMethod(this, [this] { Guarded([this] { FormActivate(); }); }, Qt::QueuedConnection);
}

void TFMIV7::FormActivate()
{
    if (SelectOnActivate) {
        // Cleared before the dialog opens, so an activation that arrives while it is open, or a
        // later showing of the window, does not start a second selection.
        SelectOnActivate = false;
        SelectBClick();
    }
    PRINTEN->setToolTip(Text(listtexts::Printer) + QStringLiteral(" : ") + zapra::print::Printer().PrinterName());
}

// Returns a copy, so a loop over it is not disturbed when MultiSelectionKeys changes. After done()
// has released the list the result is empty.
QStringList TFMIV7::ChosenKeys() const
{
    return MultiSelectionKeys ? MultiSelectionKeys->mid(0, SelectionCount) : QStringList();
}

// Starts a new selection: the old keys are dropped, the dialog runs, and the first chosen drawing
// is shown. SelectionIndex counts from 1, while the list is indexed from 0.
void TFMIV7::SelectBClick()
{
    {
        // This scope ends before the dialog opens, so the wait cursor does not stay on over it.
        TWaitCursorScope wait;
        SelectionCount = 0;
        SelectionIndex = 1;
        // done() releases the list, so a window used again has to create it anew before the dialog
        // can fill it.
        if (!MultiSelectionKeys)
            MultiSelectionKeys = std::make_unique<QStringList>();
        MultiSelectionKeys->clear();
    }
    RunSelection(*this);
    // The count is taken from the list, not from the dialog's result; a dialog that leaves no keys
    // gives 0 and skips the display below.
    SelectionCount = MultiSelectionKeys ? static_cast<int>(MultiSelectionKeys->size()) : 0;
    B_Links->setEnabled(false);
    B_Rechts->setEnabled(false);
    if (SelectionCount > 0) {
        // Paging forward needs a second key; paging back stays off because the selection starts at
        // its first drawing.
        B_Rechts->setEnabled(SelectionCount > 1);
        // Printing the parts-list sheets is enabled with the outputs.
        PRINTEN->setEnabled(true);
        Drucken1->setEnabled(true);
        STARTEXCEL->setEnabled(true);
        MAKETXT->setEnabled(true);
        CurrentSupportKeyText = MultiSelectionKeys->at(0);
        ShowStk();
    }
}

// Steps to the next drawing. With three keys and SelectionIndex 1, the index becomes 2, at(1) is
// shown and the button stays enabled as 2 < 3; the next click shows at(2) and disables it.
void TFMIV7::B_RechtsClick()
{
    if (SelectionIndex >= SelectionCount)
        return;
    B_Links->setEnabled(true);
    ++SelectionIndex;
    B_Rechts->setEnabled(SelectionIndex < SelectionCount);
    CurrentSupportKeyText = MultiSelectionKeys->at(SelectionIndex - 1);
    ShowStk();
}

// The mirror of B_RechtsClick: stepping from index 2 to 1 shows at(0) and disables the button,
// since 1 is the first position.
void TFMIV7::B_LinksClick()
{
    if (SelectionIndex <= 1)
        return;
    B_Rechts->setEnabled(true);
    --SelectionIndex;
    B_Links->setEnabled(SelectionIndex > 1);
    CurrentSupportKeyText = MultiSelectionKeys->at(SelectionIndex - 1);
    ShowStk();
}

// Rows come from two lists, first the drawing's own parts, then the additional items, which
// continue the numbering. Both are loaded here for CurrentSupportKeyText, so callers set that key
// first.
void TFMIV7::ShowStk()
{
    StaticText1->setText(DrawingNumberFromKey(CurrentSupportKeyText.toLongLong()));
    LoadPartList();
    // Capped at the capacity of the position arrays, so a larger count cannot lead the loop past
    // their end.
    const int parts = std::min<int>(PartList.Count, TPartPositions<int>::Count);
    // Weights are held in kg, as the column title shows; otherwise they are converted to lbs. Two
    // pieces of 1.5 kg give 3 * 2.20462 = 6.61386 lbs before formatting.
    const double toUnit = fOptions.Metric ? 1.0 : 2.20462;
    const bool prices = StringGrid1->columnCount() == 8;
    StringGrid1->setRowCount(parts);
    // setItem hands the new item to the table, which deletes the one that stood in the cell
    // before.
    const auto set = [this](int row, int column, const QString &text, bool right = false) {
        auto *item = new QTableWidgetItem(text);
        if (right)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StringGrid1->setItem(row, column, item);
    };
    // The lists are indexed from 1 and the grid rows from 0, hence the row of i - 1.
    for (int i = 1; i <= parts; ++i) {
        const int row = i - 1;
        set(row, 0, QString::number(PartList.KB_POS[i]), true);
        set(row, 1, PartList.KB_BTL_ZUS[i]);
        set(row, 2, BtlKbezIdToName(PartList.KB_KBEZ[i]));
        set(row, 3, fOptions.Metric ? PartList.KB_ZUS[i] : PartList.KB_ZUS_I[i]);
        set(row, 4, QString::number(PartList.KB_ANZ[i]), true);
        set(row, 5, FloatToStrWidth(8, 2, PartList.KB_ANZ[i] * zapra::RoundCents(PartList.KB_GEW[i]) * toUnit), true);
        // Material 0 is none; a number without a catalogue row leaves the
        // cell as it is.
        if (PartList.KB_WST[i] == 0)
            set(row, 6, QString());
        else if (const QString material = MaterialDesignation(PartList.KB_WST[i]); !material.isEmpty())
            set(row, 6, material);
        // The cell is formed from the unit price and from quantity times rate times price;
        // PartsListPriceText receives both and decides on the text.
        if (prices)
            set(row, 7,
                PartsListPriceText(PartList.KB_PRS[i],
                                   FloatToStrWidth(8, 2, PartList.KB_ANZ[i] * fOptions.Rate * PartList.KB_PRS[i])),
                true);
    }
    LoadExtraItems();
    const int extras = std::min<int>(ExtraItemList.Count, TExtraItemList::MaxCount);
    // Growing the table keeps the part rows already filled. With 5 parts and 2 additional items,
    // the items go to rows 5 and 6 and are numbered 6 and 7.
    StringGrid1->setRowCount(parts + extras);
    for (int j = 1; j <= extras; ++j) {
        const T_KE_Rec &e = ExtraItemList.Entry(j);
        const int row = parts + j - 1;
        set(row, 0, QString::number(parts + j), true);
        set(row, 1, e.KE_BTL_ZUS);
        set(row, 2, e.KE_BEZ);
        set(row, 3, e.KE_ZUS);
        set(row, 4, QString::number(e.KE_ANZ), true);
        set(row, 5, FloatToStrWidth(8, 2, e.KE_ANZ * e.KE_GEW * toUnit), true);
        set(row, 6, e.KE_WST);
        if (prices)
            set(row, 7, FloatToStrWidth(8, 2, e.KE_ANZ * e.KE_PRS), true);
    }
    // Column widths depend on the cell texts, so they are fitted after both lists are in the grid.
    FormResize();
}

void TFMIV7::FormResize()
{
    // Each column as wide as its title and cells need; the last takes the rest.
    FitColumnsToContents(StringGrid1);
}

// The last column takes the remaining width, so the fit has to be repeated after a change of size.
void TFMIV7::resizeEvent(QResizeEvent *event)
{
    TTravikForm::resizeEvent(event);
    FormResize();
}

// Calls work once for each chosen key whose lists could be loaded, in the order of the selection.
// A key that is not a number or cannot be loaded is collected and skipped, so one missing drawing
// does not stop an export. Exceptions from work pass on to the caller.
void TFMIV7::ForEachChosenDrawing(
    const std::function<void(std::int64_t, const zapra::sheets::TSupportListHead &)> &work)
{
    QStringList missing;
    // Held across the whole loop, so all drawings are read within one scope.
    const TDrawingReadScope reading;
    for (const QString &keyText : ChosenKeys()) {
        bool ok = false;
        const std::int64_t key = keyText.toLongLong(&ok);
        TSupportListHead head;
        if (!ok || !LoadDrawingLists(key, head)) {
            missing << keyText;
            continue;
        }
        StatusBar1->showMessage(Text(listtexts::DrawingInProcess).replace(QStringLiteral("%s"), DrawingNumberFromKey(key)));
        // Lets the status line repaint during the long loop. User input is held back, so no click
        // can start another action in the middle of it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        work(key, head);
    }
    // Reported only after the loop, because the progress message of the next drawing would
    // overwrite an earlier notice. A key that is not a number is shown as its raw text.
    if (!missing.isEmpty()) {
        QStringList numbers;
        for (const QString &keyText : missing) {
            bool ok = false;
            const std::int64_t key = keyText.toLongLong(&ok);
            numbers << (ok ? DrawingNumberFromKey(key) : keyText);
        }
        StatusBar1->showMessage(QStringLiteral("Drawings no longer stored, left out: ") + numbers.join(QStringLiteral(", ")));
    }
}

void TFMIV7::STARTEXCELClick()
{
    if (SelectionCount <= 0)
        return;
    // Counts the data rows written so far, without the title row, and so must start at 0 for each
    // new workbook.
    ExcelRowOffset = 0;
    TWaitCursorScope wait;
    zapra::excel::TWorkbook workbook;
    const QStringList titles = PartsListWorkbookTitles(fOptions);
    for (int c = 0; c < titles.size(); ++c)
        workbook.SetText(1, c + 1, titles[c]);
    ToolBar1->setEnabled(false);
    // Switches the toolbar back on in its destructor, so this also happens when an exception
    // leaves the function on its way to Guarded.
    struct TEnable
    {
        QToolBar *bar;
        ~TEnable() { bar->setEnabled(true); }
    } enable{ToolBar1};
    ForEachChosenDrawing([&](std::int64_t key, const TSupportListHead &head) {
        const auto rows = PartsListWorkbookRows(key, head, fOptions);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                workbook.SetValue(ExcelRowOffset + static_cast<int>(r) + 2, static_cast<int>(c) + 1, rows[r][c]);
        // Advanced only after the drawing's rows are written. The + 2 above skips the title row
        // and turns r into a 1-based row: a first drawing of 4 rows fills rows 2 to 5, the second
        // starts at 4 + 0 + 2 = 6.
        ExcelRowOffset += static_cast<int>(rows.size());
    });
    // Has to follow the last drawing, since the widths depend on the cells written.
    workbook.AutoFitColumns();
    // The dimension keeps its text: the workbook's cells are typed, no
    // apostrophe is needed.
    const zapra::excel::TShowResult shown = workbook.Present(LoadLanguageString(listtexts::PartsListSheetName));
    // There are three outcomes: an error text is shown, a workbook that was made but not opened is
    // reported with its file name, and an opened one needs no message.
    if (!shown.error.isEmpty())
        FormMsgInfoOk(this, Text(listtexts::UnableToLoadExcel) + QLatin1Char('\n') + shown.error);
    else if (!shown.opened)
        ReportKeptWorkbook(this, shown.fileName);
}

void TFMIV7::MAKETXTClick()
{
    if (SelectionCount < 1)
        return;
    // The name is asked before the wait cursor is set and before any drawing is read, so a cancel
    // costs nothing.
    const QString fileName = AskFileName(*this);
    if (fileName.isEmpty())
        return;
    TWaitCursorScope wait;
    // A copy, so the state of the check box applies to this file alone and fOptions stays as it
    // was.
    TPartsListOptions options = fOptions;
    options.WeightTimesQuantity = GewichtAnzahl1->isChecked();
    TPartsListTextTable table(options);
    ForEachChosenDrawing([&](std::int64_t key, const TSupportListHead &head) { table.AddDrawingTextRows(key, head); });
    // Taken before the final message replaces it. It holds the notice of left-out drawings if
    // there were any, otherwise the last progress message.
    const QString leftOut = StatusBar1->currentMessage();
    zapra::SaveTextFileLines(fileName, table.Lines(), zapra::TTextEncoding::Utf8);
    QString done = LoadResString(listtexts::FileCreated).replace(QStringLiteral("%s"), fileName);
    // Tells the notice from a progress message by its beginning, so this text must stay the same
    // as the one set in ForEachChosenDrawing.
    if (leftOut.startsWith(QStringLiteral("Drawings no longer stored")))
        done += QStringLiteral(" ") + leftOut;
    StatusBar1->showMessage(done);
}

// Escape and F10 are dealt with here and not passed on; other keys go to the base class.
void TFMIV7::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    if (event->key() == Qt::Key_F10) {
        PrintWindowImage(this);
        return;
    }
    TTravikForm::keyPressEvent(event);
}

// The keys belong to one showing of the window and are released before the base class ends the
// dialog. ChosenKeys allows for the missing list, and SelectBClick creates a new one.
void TFMIV7::done(int result)
{
    MultiSelectionKeys.reset();
    TTravikForm::done(result);
}

// Prints each drawing as a job of its own, so an abort or a failure leaves the finished jobs alone
// and drops only the open one.
void TFMIV7::PRINTENClick()
{
    // The loop below processes events, so a second print request can arrive while one is running;
    // a set fInfo marks that and turns it away.
    if (fInfo != nullptr || SelectionCount <= 0)
        return;
    const QStringList keys = ChosenKeys();
    // The loop moves CurrentSupportKeyText through all keys, so the displayed drawing is
    // remembered and put back at the end.
    const QString shown = CurrentSupportKeyText;
    const zapra::sheets::TPartsListSheetOptions options = zapra::sheets::TPartsListSheetOptions::FromUser();
    zapra::print::TPrinter &printer = zapra::print::Printer();

    ToolBar1->setEnabled(false);
    Drucken1->setEnabled(false);
    TFDRUCKINFO info;
    info.PlaceOn(this);
    info.SetTotal(static_cast<int>(keys.size()));
    info.show();
    fInfo = &info;
    // Asked again after each point where events or the callback may have run, so an Abort takes
    // effect before the next expensive step.
    const auto aborted = [&info] { return info.AbortRequested(); };
    QString failure;
    try {
        // Every drawing read in one transaction: far fewer forced writes.
        const TDrawingReadScope reading;
        for (int i = 1; i <= keys.size(); ++i) {
            if (aborted())
                break;
            info.StepTo(i);
            if (AfterProgressStep)
                AfterProgressStep(i);
            if (aborted())
                break;
            // The readers below take no key as argument; they work on the current key, so it has
            // to be set first.
            CurrentSupportKeyText = keys.at(i - 1);
            ReadSupportRecord();
            LoadPartList();
            LoadExtraItems();
            printer.SetOrientation(zapra::print::TPrinterOrientation::Portrait);
            printer.SetTitle(QStringLiteral("ZAPRA"));
            if (!printer.BeginDoc())
                break;
            // Gives the Abort button its chance after the job is opened; the job is then checked
            // again before anything is drawn.
            QApplication::processEvents();
            if (aborted() || !printer.Printing())
                break;
            zapra::gdi::QPainterDeviceContext &canvas = printer.Canvas();
            zapra::sheets::SetPartsListSheetMapping(canvas);
            zapra::sheets::PrintPartsListSheet(canvas, printer.PageWidth(), printer.PageHeight(), options);
            // Thrown to share the one failure path: the catch keeps the text, and the box appears
            // after the clean-up.
            if (!printer.EndDoc())
                throw std::runtime_error("The print job could not be finished.");
        }
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    // Whatever ended the loop: a job still open is not printed.
    if (printer.Printing())
        printer.Abort();
    // info is a local object, so the pointer to it must be cleared before the function returns;
    // this also permits the next print run.
    fInfo = nullptr;
    info.hide();
    CurrentSupportKeyText = shown;
    ToolBar1->setEnabled(true);
    Drucken1->setEnabled(true);
    // Shown last, when the progress dialog is hidden and the controls are enabled again.
    if (!failure.isEmpty())
        FormMsgErrorOk(this, failure);
}

#include "moc_MIV7.cpp"
