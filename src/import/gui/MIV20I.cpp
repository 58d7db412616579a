/*
 * Writes single rows into MIV20_ERR and shows that table in a window. WriteProtocolRow needs no
 * window and can run while a batch transaction is open. In the viewer each button or menu command
 * passes one MIV20Filter statement to OpenQuery, which empties the grid and refills it over the
 * same connection. The export reads the grid and not the database, so the filter in force decides
 * which rows reach sheet 2. It also needs the import form, because that form opens the workbook
 * and puts sheet 1 into it.
 */
#include "import/gui/MIV20I.h"
#include "common/LanguageModules.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/KFields.h"
#include "import/excel/Export2ExcelUtils.h"
#include "import/gui/MIV20.h"
#include "import/gui/WaitCursor.h"
#include "platform/db/Transaction.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The position in this array is the grid column, and Captions below runs in the same order.
// OpenQuery treats index 2 as the date and the export reads columns 2 to 5 by number, so a
// reordering has to be made in all of these places.
const char *const Columns[6] = {"PROT_LFD_NR", "PROT_K_NR", "PROT_DATUM", "PROT_POS_NR", "PROT_FMT_NR", "PROT_F_TEXT"};
constexpr TResStringRec Captions[6] = {{65010, "Lfd.-Nr"}, {65011, "Prog.-Id."}, {65012, "Datum"},
                                       {65013, "Hanger mark"}, {65014, "Code"},  {65015, "Beschreibung"}};
/// The column that says what became of the row, shown first.
constexpr int StoredAsColumn = 6;
constexpr TResStringRec StoredAsCaption{65080, "Stored as"};
constexpr TResStringRec NotStoredText{65081, "not stored"};

// A NULL or unreadable value becomes an invalid QDateTime, whose text is empty, so the cell stays
// blank.
QString DateText(const QVariant &value) { return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

} // namespace

// The running number alone decides: 0 gives the "not stored" text whatever the user number is, and
// any other value is formatted together with the user number.
QString StoredAsText(int userNumber, int runningNumber)
{
    return runningNumber != 0 ? FormatDrawingNumber(userNumber, runningNumber) : LoadResString(NotStoredText);
}

// No exception derived from std::exception leaves this function. The caller gets false and, if it
// passed a pointer, the message in reason, so a failed protocol row need not stop the run that
// reports it.
bool WriteProtocolRow(int runningNumber, int userNumber, const QDateTime &date, const QString &hangerMark, int code,
                      const QString &text, QString *reason)
{
    try {
        // Thrown inside the try, so a closed database reaches the caller in the same way as a
        // failed INSERT.
        if (DM_ZAPRA_PRJDB == nullptr)
            throw std::runtime_error("The project database is not open");
        zapra::db::Connection &connection = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
        const QString sql = QStringLiteral("INSERT INTO MIV20_ERR (PROT_LFD_NR, PROT_K_NR, PROT_DATUM, PROT_POS_NR, "
                                           "PROT_FMT_NR, PROT_F_TEXT) VALUES (?, ?, ?, ?, ?, ?)");
        // The columns hold 32 and 80 characters: a longer text is cut, never
        // dropped with its row.
        const QVariantList params{runningNumber, userNumber, date, hangerMark.left(32), code, text.left(80)};
        // Inside a running transaction the row becomes permanent only with that transaction's
        // commit and disappears if it is rolled back. True therefore means written, not yet
        // committed, in this branch.
        if (connection.inTransaction()) {
            // Within a batch of supports: prepared once for the batch.
            connection.runKept(sql, params);
        } else {
            // With no transaction running, the row gets its own and is committed before the
            // function returns.
            zapra::db::TransactionGuard transaction(connection);
            connection.exec(sql, params);
            transaction.commit();
        }
        return true;
    } catch (const std::exception &e) {
        // The reason is set only on failure. After a success the caller's string keeps what it
        // held before.
        if (reason)
            *reason = QString::fromUtf8(e.what());
        return false;
    }
}

// Builds the menu, the buttons and the grid, connects them and then loads all rows. The grid must
// exist before the first OpenQuery, which writes into it at once.
TFMIV20I::TFMIV20I(QWidget *owner) : TTravikForm(owner)
{
    setObjectName(QStringLiteral("FMIV20I"));
    // Published for callers that look for the open viewer; the destructor withdraws it again.
    FMIV20I = this;
    auto *layout = new QVBoxLayout(this);
    auto *menu = new QMenuBar(this);
    layout->setMenuBar(menu);
    QMenu *file = menu->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Protocol preview"));
    QAction *excel = file->addAction(QStringLiteral("Export protocol to &Excel"));
    QAction *exit = file->addAction(QStringLiteral("E&xit"));
    QMenu *show = menu->addMenu(QStringLiteral("Show"));
    QAction *all = show->addAction(QStringLiteral("Show all report lines"));
    QAction *correct = show->addAction(QStringLiteral("Show only report lines without mistakes"));
    QAction *errors = show->addAction(QStringLiteral("Show only report lines of rows not stored"));
    QAction *warnings = show->addAction(QStringLiteral("Show only report lines of rows stored with a note"));
    // The doubled ampersand shows as one; a single one would turn the following character into a
    // menu shortcut.
    QAction *both = show->addAction(QStringLiteral("Show only report lines containing errors && warnings"));
    both->setObjectName(QStringLiteral("Showonlyreportlinescontainingerrorswarnings1"));

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Exit"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    BshowAll = new QPushButton(QStringLiteral("Show All"), this);
    BshowAll->setObjectName(QStringLiteral("BshowAll"));
    const auto tool = [this](const char *name, const QString &caption, const QString &hint, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        return b;
    };
    BitBtn1 = tool("BitBtn1", QStringLiteral("Show"), QStringLiteral("Show rows not stored"), QStyle::SP_MessageBoxCritical);
    BitBtn2 = tool("BitBtn2", QStringLiteral("Show"), QStringLiteral("Show rows stored with a note"),
                   QStyle::SP_MessageBoxWarning);
    BitBtn3 = tool("BitBtn3", QStringLiteral("Show"), QStringLiteral("Show correct imports"), QStyle::SP_DialogApplyButton);
    BitBtn4 = tool("BitBtn4", QStringLiteral("Show"), QStringLiteral("Show errors & warnings"), QStyle::SP_MessageBoxQuestion);
    BitBtn5 = tool("BitBtn5", QString(), QStringLiteral("Export protocol to Excel"), QStyle::SP_ArrowRight);
    btnReportPreview = tool("btnReportPreview", QString(), QStringLiteral("Vorschau"), QStyle::SP_FileDialogContentsView);
    btnReportPreview->setVisible(false);
    btnReportPreview->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(BshowAll), static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(BitBtn2),
                       static_cast<QWidget *>(BitBtn3), static_cast<QWidget *>(BitBtn4), static_cast<QWidget *>(BitBtn5)})
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(Button1);
    layout->addLayout(buttons);

    // Six columns come from the table and the seventh, StoredAsColumn, is computed for each row.
    DBGrid1 = new QTableWidget(0, 7, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    QStringList captions;
    for (const TResStringRec &caption : Captions)
        captions << LoadResString(caption);
    captions << LoadResString(StoredAsCaption);
    DBGrid1->setHorizontalHeaderLabels(captions);
    // The stretched section is the one shown last. Once StoredAsColumn has been moved to the
    // front, that is the description in column 5. The move changes only the display: items are
    // still addressed by their logical numbers, so StoredAsColumn remains 6 in all other code.
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // What became of the row comes first: the drawing it was stored under,
    // or that it was not stored.
    DBGrid1->horizontalHeader()->moveSection(StoredAsColumn, 0);
    layout->addWidget(DBGrid1, 1);

    // Wraps a member function for connect. Qt does not support exceptions passing through its
    // signal delivery, so a failed query or export has to end here as a message box.
    const auto guarded = [this](auto work) {
        return [this, work] {
            try {
                (this->*work)();
            } catch (const std::exception &e) {
                FormMsgErrorOk(this, QString::fromUtf8(e.what()));
            }
        };
    };
    // Both exits use close(), which leads through closeEvent and its question.
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(BshowAll, &QPushButton::clicked, this, guarded(&TFMIV20I::BShowAllClick));
    connect(all, &QAction::triggered, this, guarded(&TFMIV20I::BShowAllClick));
    connect(BitBtn1, &QToolButton::clicked, this, guarded(&TFMIV20I::BShowErrosClick));
    connect(errors, &QAction::triggered, this, guarded(&TFMIV20I::BShowErrosClick));
    connect(BitBtn2, &QToolButton::clicked, this, guarded(&TFMIV20I::BshowWarningsClick));
    connect(warnings, &QAction::triggered, this, guarded(&TFMIV20I::BshowWarningsClick));
    connect(BitBtn3, &QToolButton::clicked, this, guarded(&TFMIV20I::BshowWithoutErrosClick));
    connect(correct, &QAction::triggered, this, guarded(&TFMIV20I::BshowWithoutErrosClick));
    connect(BitBtn4, &QToolButton::clicked, this,
            guarded(&TFMIV20I::Showonlyreportlinescontainingerrorswarnings1Click));
    connect(both, &QAction::triggered, this, guarded(&TFMIV20I::Showonlyreportlinescontainingerrorswarnings1Click));
    connect(BitBtn5, &QToolButton::clicked, this, guarded(&TFMIV20I::BexcelClick));
    connect(excel, &QAction::triggered, this, guarded(&TFMIV20I::BexcelClick));

    setWindowTitle(QStringLiteral("ZAPRA - Import protocol"));
    resize(900, 500);
    // A failing first query leaves an open but empty viewer. An exception leaving the constructor
    // would skip the destructor and leave FMIV20I pointing at a destroyed object.
    try {
        OpenQuery(QLatin1String(MIV20Filter::All));
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
}

void TFMIV20I::FormTextsRead()
{
    SetProgramText(this, QStringLiteral("ZAPRA - Import protocol"));
}

TFMIV20I::~TFMIV20I()
{
    // A viewer created later may have taken over the pointer; destroying the older one must not
    // clear it.
    if (FMIV20I == this)
        FMIV20I = nullptr;
}

// Stores the statement before running it, so Query1Sql names the requested filter even when the
// read fails. An exception from the query goes on to the caller, here the guarded slots or the
// constructor.
void TFMIV20I::OpenQuery(const QString &sql)
{
    fSql = sql;
    // Old rows go first, so neither a missing database nor a failed query leaves rows of the
    // previous filter on screen.
    DBGrid1->setRowCount(0);
    if (DM_ZAPRA_PRJDB == nullptr)
        return;
    QSqlQuery query = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(sql);
    int row = 0;
    while (query.next()) {
        DBGrid1->insertRow(row);
        const QSqlRecord record = query.record();
        // Values are fetched by column name, so the order in which SELECT * delivers them does not
        // matter.
        for (int col = 0; col < 6; ++col) {
            const QVariant value = record.value(QLatin1String(Columns[col]));
            DBGrid1->setItem(row, col, new QTableWidgetItem(col == 2 ? DateText(value) : value.toString()));
        }
        // Combines two fields of the same record. PROT_LFD_NR 0 reads as not stored, in line with
        // the Errors filter.
        DBGrid1->setItem(row, StoredAsColumn, new QTableWidgetItem(StoredAsText(record.value(QStringLiteral("PROT_K_NR")).toInt(),
                                                                                record.value(QStringLiteral("PROT_LFD_NR")).toInt())));
        ++row;
    }
    // Column 5 is left out because it stretches over the remaining width.
    for (int col = 0; col < 5; ++col)
        DBGrid1->resizeColumnToContents(col);
    DBGrid1->resizeColumnToContents(StoredAsColumn);
}

void TFMIV20I::BShowAllClick() { OpenQuery(QLatin1String(MIV20Filter::All)); }
void TFMIV20I::BShowErrosClick() { OpenQuery(QLatin1String(MIV20Filter::Errors)); }
void TFMIV20I::BshowWarningsClick() { OpenQuery(QLatin1String(MIV20Filter::Warnings)); }
void TFMIV20I::BshowWithoutErrosClick() { OpenQuery(QLatin1String(MIV20Filter::Correct)); }
void TFMIV20I::Showonlyreportlinescontainingerrorswarnings1Click()
{
    OpenQuery(QLatin1String(MIV20Filter::ErrorsAndWarnings));
}

// Asks on each close request. Yes means the user still wants to save the protocol, so the window
// stays open; another answer lets it close.
void TFMIV20I::closeEvent(QCloseEvent *event)
{
    const int answer = FormMsgWarningYesNo(
        this, QStringLiteral("Attention: The protocol will be erased after program exit!") + QStringLiteral("\r\r")
                  + QStringLiteral("To your safety! Please transfer the protocol to EXCEL or make a print-out.")
                  + QStringLiteral("\r\r") + QStringLiteral("Print protocol or transfer protocol to EXCEL before exit?"));
    if (answer == mrYes) {
        event->ignore();
        return;
    }
    TTravikForm::closeEvent(event);
}

// Escape is turned into close() so that it asks the same question as the other exits.
void TFMIV20I::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TTravikForm::keyPressEvent(event);
}

// Works in two stages: the grid is first copied into an array, then the workbook is opened and
// filled. A failure while copying therefore ends before any workbook exists.
void TFMIV20I::BexcelClick()
{
    TWaitCursor wait;
    const int n = DBGrid1->rowCount();
    TExcelData array;
    try {
        DBGrid1->setUpdatesEnabled(false);
        // Two rows come before the data: the title in row 0 and the headers in row 1. Grid row j
        // lands in array row j + 2, so 3 protocol rows give 5 array rows.
        array.assign(static_cast<std::size_t>(n + 2), std::vector<QVariant>(6));
        array[0][2] = QStringLiteral("Import protocol");
        const char *const headers[6] = {"Import No.", "ZAPRA-No.", "Build", "Hanger mark", "Error No.", "Error description"};
        for (int c = 0; c < 6; ++c)
            array[1][static_cast<std::size_t>(c)] = QLatin1String(headers[c]);
        QString previous;
        int number = 0;
        for (int j = 0; j < n; ++j) {
            std::vector<QVariant> &out = array[static_cast<std::size_t>(j + 2)];
            const auto cell = [&](int col) { return DBGrid1->item(j, col) ? DBGrid1->item(j, col)->text() : QString(); };
            const QString drawing = cell(StoredAsColumn);
            // The counter rises only when the drawing text differs from the row directly above,
            // and repeated rows leave the first cell empty. Drawings A, A, B give 1, blank, 2.
            if (drawing != previous) {
                out[0] = ++number;
                previous = drawing;
            }
            // The drawing text takes the place of grid columns 0 and 1, which are not exported
            // themselves; columns 2 to 5 keep their positions.
            out[1] = drawing;
            out[2] = cell(2);
            out[3] = cell(3);
            out[4] = cell(4);
            QString text = cell(5);
            // Tabs and line breaks become blanks so that a description stays on one line in its
            // cell.
            for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\n'), QLatin1Char('\r')})
                text.replace(c, QLatin1Char(' '));
            out[5] = text;
        }
        DBGrid1->setUpdatesEnabled(true);
    } catch (const std::exception &) {
        // Painting must be switched on again on this path too, or the grid would stay frozen
        // behind the message.
        DBGrid1->setUpdatesEnabled(true);
        FormMsgErrorOk(this, QStringLiteral("Error occured during preparing protocol for data transfer !"));
        return;
    }
    if (FMIV20 == nullptr)
        return;
    try {
        // The sender is not the import form's own export button, so the workbook stays held for
        // the second sheet and a failure arrives here as an exception.
        FMIV20->BexcelExportClick(BitBtn5);
    } catch (const std::exception &) {
        ReleaseExcelObjects();
        return;
    }
    // Both calls report success with 0, and the transfer runs only if sheet 2 could be selected.
    // The range is 1-based: rows 1 to n + 2 and columns 1 to 6 match the size of the array.
    if (SelectExcelSheet(2) == 0 && TransferToExcelSheet(QStringLiteral("Import protocol"), 1, n + 2, 1, 6, array) == 0) {
        if (ExcelWorkbook)
            ExcelWorkbook->FreezePanes(2, 2);
        MaximizeExcelWindow();
        if (ShowExcel(TranslatedWindowText(QStringLiteral("Import protocol"))) != 0)
            FormMsgErrorOk(this, QStringLiteral("Excel can not be displayed !"));
    }
    // Reached whether or not the second sheet succeeded, so the objects held since
    // BexcelExportClick are given up in both cases.
    ReleaseExcelObjects();
}

#include "moc_MIV20I.cpp"
