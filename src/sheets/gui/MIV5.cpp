/*
 * Lists the drawings of the current project in a read-only grid and reads them again from the
 * database for each change of order. A sort button or a title click sets the sort flags and passes
 * an ordering to CloseOpenQuery, which fills the grid and fKeys in step, so a row number in one is
 * valid in the other. Showing or activating the window leads through RunActivation to
 * FormActivate, which returns to the first ordering. Column widths are worked out after the rows
 * are in, because they depend on the cell contents. A failed read surfaces as an exception, which
 * the slots and RunActivation turn into a message box.
 */
#include "sheets/gui/MIV5.h"

#include "common/LanguageModules.h"
#include "common/CommonTexts.h"

#include "common/FormatSettings.h"
#include "common/diafeld.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/PrintWindowImage.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "platform/db/DbError.h"
#include "platform/print/Printer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// One grid column. Position in the table is the column number, and it must match the order of the
// SELECT list in CloseOpenQuery, which has the key in front.
struct TListColumn
{
    // Compared by TitleClick with its own rules to find out whether the column can be sorted.
    const char *Field;
    const char *Title;
    double Percent; ///< of the grid's client width; 0: see FormResize
};
// Several places use these positions as plain numbers: columns 0 and 1 are right-aligned, 5 has a
// left-aligned title, 0 to 6 take a percentage, 7 takes the remaining width and 8 is the date.
// Moving or inserting a column means changing those places too. The percentages add up to 83.6,
// which leaves about a sixth of the width for the last two columns.
constexpr TListColumn ListColumns[] = {
    {"K_LFD_NR", "Counter", 6.62},        {"K_NR", "Prg.Id.", 6.62},
    {"K_NR_ANL", "Plant no", 6.62},       {"K_KDN_REVIS", "Rev.", 4.14},
    {"K_POS_NR", "Hanger mark no.", 21.52}, {"K_CALC_NR", "Calculation node", 21.52},
    {"K_KDN_ZNR", "Customer dwg no.", 16.56}, {"K_BEARB", "Manager", 0},
    {"K_DAT_BEARB", "Date", 0},
};
// Sizes the grid, the cell loops and the width arrays. The query loop in CloseOpenQuery counts to
// 8 on its own and does not follow this value.
constexpr int ColumnCount = static_cast<int>(std::size(ListColumns));

} // namespace

// Maps an ordering to fixed SQL text without the ORDER BY words, which CloseOpenQuery puts in
// front only when the result is not empty.
QString DrawingListOrderFields(TDrawingListOrder order)
{
    switch (order) {
    case TDrawingListOrder::None: return QString();
    case TDrawingListOrder::LfdNrAsc: return QStringLiteral("K_LFD_NR ASC, K_NR ASC");
    case TDrawingListOrder::LfdNrDesc: return QStringLiteral("K_LFD_NR DESC, K_NR DESC");
    case TDrawingListOrder::PrgNoAsc: return QStringLiteral("K_NR ASC, K_LFD_NR ASC");
    // With program number 7 on running numbers 1 and 2, this gives 1 before 2, while the title
    // variant below gives 2 before 1.
    case TDrawingListOrder::PrgNoDesc: return QStringLiteral("K_NR DESC, K_LFD_NR ASC");
    case TDrawingListOrder::PrgNoDescByTitle: return QStringLiteral("K_NR DESC, K_LFD_NR DESC");
    // From here on there is a single sort field, so the order of rows with equal values is left to
    // the database.
    case TDrawingListOrder::PosNrAsc: return QStringLiteral("K_POS_NR ASC");
    case TDrawingListOrder::PosNrDesc: return QStringLiteral("K_POS_NR DESC");
    case TDrawingListOrder::CusDrwNoAsc: return QStringLiteral("K_KDN_ZNR ASC");
    case TDrawingListOrder::CusDrwNoDesc: return QStringLiteral("K_KDN_ZNR DESC");
    case TDrawingListOrder::DateAsc: return QStringLiteral("K_DAT_BEARB ASC");
    case TDrawingListOrder::DateDesc: return QStringLiteral("K_DAT_BEARB DESC");
    case TDrawingListOrder::CalcPointAsc: return QStringLiteral("K_CALC_NR ASC");
    case TDrawingListOrder::CalcPointDesc: return QStringLiteral("K_CALC_NR DESC");
    }
    // Reached only by a value outside the enumeration, which is then treated like None.
    return QString();
}

TFMIV5::TFMIV5(QWidget *owner)
    : TTravikForm(owner)
{
    setObjectName(QStringLiteral("FMIV5"));
    // A hidden widget gets its resize event only when it is shown, so resizeEvent, which needs
    // DBGrid1, does not run at this point.
    resize(735, 435);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *file = MainMenu1->addMenu(LoadResString({65150, "Datei"}));
    QAction *ende = file->addAction(LoadResString({65151, "Ende"}));
    ende->setObjectName(QStringLiteral("Ende"));
    connect(ende, &QAction::triggered, this, [this] { done(QDialog::Rejected); });

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // The exclusive group keeps one sort button down at a time. It and the tool bar must exist
    // before the first AddButton call, which uses both.
    fSortGroup = new QButtonGroup(this);
    fSortGroup->setExclusive(true);
    BitBtn1 = AddButton("BitBtn1", QStringLiteral("Return to main menu"), false);
    DRUCK = AddButton("DRUCK", QStringLiteral("Print"), false);
    BitBtn2 = AddButton("BitBtn2", QStringLiteral("Printer setup"), false);
    ToolBar1->addSeparator();
    btnLfdNrUp = AddButton("btnLfdNrUp", QStringLiteral("Sort by drawing number ascending"), true);
    btnLfdNrDown = AddButton("btnLfdNrDown", QStringLiteral("Sort by drawing number descending"), true);
    btnPrgnoUp = AddButton("btnPrgnoUp", QStringLiteral("Sort by program number ascending"), true);
    btnPrgnoDown = AddButton("btnPrgnoDown", QStringLiteral("Sort by program number descending"), true);
    btnPosnrUp = AddButton("btnPosnrUp", QStringLiteral("Sort by position number ascending"), true);
    btnPosnrDown = AddButton("btnPosnrDown", QStringLiteral("Sort by position number descending"), true);
    btnCusdrwnoUp = AddButton("btnCusdrwnoUp", QStringLiteral("Sort by position number ascending"), true);
    btnCusdrwnoDown = AddButton("btnCusdrwnoDown", QStringLiteral("Sort by program number descending"), true);
    btnDateUp = AddButton("btnDateUp", QStringLiteral("Sort by date ascending"), true);
    btnDateDown = AddButton("btnDateDown", QStringLiteral("Sort by date descending"), true);
    btnUnsorted = AddButton("btnUnsorted", QStringLiteral("Cancel sort order"), true);
    btnCalcPointUp = AddButton("btnCalcPointUp", QStringLiteral("Sort by calculation node number ascending"), true);
    btnCalcPointDown =
        AddButton("btnCalcPointDown", QStringLiteral("Sort by calculation node number descending"), true);
    // The table holds button pointers by value, so it can be built only after the AddButton calls
    // above.
    const std::pair<QToolButton *, QString> texts[] = {
        {BitBtn1, QStringLiteral("Exit")},    {DRUCK, QStringLiteral("Prn")},
        {BitBtn2, QStringLiteral("Set")},   {btnLfdNrUp, LoadResString({65156, "Nr\u2191"})},
        {btnLfdNrDown, LoadResString({65157, "Nr\u2193"})}, {btnPrgnoUp, QStringLiteral("Id\u2191")},
        {btnPrgnoDown, QStringLiteral("Id\u2193")}, {btnPosnrUp, QStringLiteral("P\u2191")},
        {btnPosnrDown, QStringLiteral("P\u2193")}, {btnCusdrwnoUp, QStringLiteral("C\u2191")},
        {btnCusdrwnoDown, QStringLiteral("C\u2193")}, {btnDateUp, QStringLiteral("D\u2191")},
        {btnDateDown, QStringLiteral("D\u2193")}, {btnUnsorted, QStringLiteral("\u2205")},
        {btnCalcPointUp, QStringLiteral("CP\u2191")}, {btnCalcPointDown, QStringLiteral("CP\u2193")},
    };
    QFont small = font();
    // Three quarters of the form's font, but at least 6 points: 9 becomes 6.75, while 7 would give
    // 5.25 and is raised to 6. A font set in pixels reports -1 as its point size and ends at 6 as
    // well.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.75));
    for (const auto &[button, text] : texts) {
        button->setText(text);
        button->setFont(small);
    }

    DBGrid1 = new QTableWidget(0, ColumnCount, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid takes no keyboard focus, so rows are picked with the mouse, through the cellClicked
    // connection below.
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    DBGrid1->setToolTip(LoadResString(commontexts::SortByColumnTitle));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    for (int c = 0; c < ColumnCount; ++c) {
        auto *title = new QTableWidgetItem(QString::fromUtf8(ListColumns[c].Title));
        title->setTextAlignment(c == 5 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        DBGrid1->setHorizontalHeaderItem(c, title);
    }
    // Starting width of the date column; FormResize uses the same 84 as its lower limit.
    DBGrid1->setColumnWidth(8, 84);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(ToolBar1);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(StatusBar1);

    connect(BitBtn1, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
    // "Print" has no job of its own; "Printer setup" only names the printer
    // again.
    connect(BitBtn2, &QToolButton::clicked, this, [this] {
        DRUCK->setToolTip(TranslatedWindowText(QStringLiteral("Printer : ")) + zapra::print::Printer().PrinterName());
    });
    // Each call ties a button to the flag it sets, the letter written there and the ordering to
    // read. The flags are shared with TitleClick, so a title click continues from the state a
    // button left.
    SortButton(btnLfdNrUp, &sort_K_LFD_NR, u'U', TDrawingListOrder::LfdNrAsc);
    SortButton(btnLfdNrDown, &sort_K_LFD_NR, u'D', TDrawingListOrder::LfdNrDesc);
    SortButton(btnPrgnoUp, &sort_K_NR, u'U', TDrawingListOrder::PrgNoAsc);
    SortButton(btnPrgnoDown, &sort_K_NR, u'D', TDrawingListOrder::PrgNoDesc);
    SortButton(btnPosnrUp, &sort_K_POS_NR, u'U', TDrawingListOrder::PosNrAsc);
    SortButton(btnPosnrDown, &sort_K_POS_NR, u'D', TDrawingListOrder::PosNrDesc);
    SortButton(btnCusdrwnoUp, &sort_K_KDN_ZNR, u'U', TDrawingListOrder::CusDrwNoAsc);
    SortButton(btnCusdrwnoDown, &sort_K_KDN_ZNR, u'D', TDrawingListOrder::CusDrwNoDesc);
    SortButton(btnDateUp, &sort_K_DAT_BEARB, u'U', TDrawingListOrder::DateAsc);
    SortButton(btnDateDown, &sort_K_DAT_BEARB, u'D', TDrawingListOrder::DateDesc);
    // No flag belongs to this button: a null field means that all flags stay blank after the
    // reset.
    SortButton(btnUnsorted, nullptr, u' ', TDrawingListOrder::None);
    SortButton(btnCalcPointUp, &sort_K_CALC_NR, u'U', TDrawingListOrder::CalcPointAsc);
    SortButton(btnCalcPointDown, &sort_K_CALC_NR, u'D', TDrawingListOrder::CalcPointDesc);
    // Qt does not support exceptions leaving a slot, so a failed read has to be caught here and
    // shown.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        try {
            TitleClick(column);
        } catch (const std::exception &e) {
            FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        }
    });
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int row, int) {
        // The row number indexes fKeys directly, which works because both are filled from the same
        // query loop. The range check covers a click that arrives with no matching key.
        if (row >= 0 && row < fKeys.size())
            CurrentSupportKeyText = QString::number(fKeys[row]);
    });

    // ---- FormCreate
    FormCreate();
}

// Creates a tool bar button. Only those with `sort` set become checkable and join the exclusive
// group; the others stay plain push buttons and never release the sort button that is down.
QToolButton *TFMIV5::AddButton(const char *name, const QString &hint, bool sort)
{
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    // At least the size of a sort button, wider for a longer text (the
    // language's word for "Exit" or "Set").
    button->setFixedHeight(31);
    button->setMinimumWidth(36);
    if (sort) {
        button->setCheckable(true);
        fSortGroup->addButton(button);
    }
    ToolBar1->addWidget(button);
    return button;
}

// Connects a click to clearing the six flags, setting one and reading the rows. The lambda keeps
// `field` as a pointer to a member of this form, so it stays valid as long as the form, which is
// also the context object of the connection.
void TFMIV5::SortButton(QToolButton *button, char16_t *field, char16_t flag, TDrawingListOrder order)
{
    connect(button, &QToolButton::clicked, this, [this, field, flag, order] {
        // All flags are blanked first, so that at most one column counts as sorted and TitleClick
        // can tell which way to turn.
        for (char16_t *f : {&sort_K_LFD_NR, &sort_K_CALC_NR, &sort_K_NR, &sort_K_POS_NR, &sort_K_KDN_ZNR,
                            &sort_K_DAT_BEARB})
            *f = u' ';
        if (field != nullptr)
            *field = flag;
        try {
            CloseOpenQuery(order);
        } catch (const std::exception &e) {
            FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        }
    });
}

// Reads and shows the rows in the given order. It throws when the database is not open; callers
// have to catch that.
void TFMIV5::CloseOpenQuery(TDrawingListOrder order)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore
    {
        // Runs on each way out, including a throw, so the wait cursor set above is taken off
        // exactly once.
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // The order is stored and the old rows and keys are dropped before anything can fail. After a
    // failed read the grid and fKeys are therefore both empty, not showing rows of an earlier
    // order.
    fOrder = order;
    fKeys.clear();
    DBGrid1->setRowCount(0);
    if (DM_ZAPRA_PRJDB == nullptr)
        throw zapra::db::DbError(QStringLiteral("The project database is not open."));
    // The ordering text comes from the fixed set and can be joined into the statement; the project
    // id goes in as a bound value.
    const QString fields = DrawingListOrderFields(order);
    QSqlQuery query = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
        QStringLiteral("SELECT K_F_NR_AUS, K_LFD_NR, K_NR, K_NR_ANL, K_KDN_REVIS, K_POS_NR, K_CALC_NR, K_KDN_ZNR, "
                       "K_BEARB, K_DAT_BEARB FROM KONSTR10 WHERE K_PRJINF_ID = ?")
            + (fields.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + fields),
        {ZapraConfig().CurrentProject().GetProjectId()});
    QList<QStringList> rows;
    while (query.next()) {
        // Value 0 is the key, which is kept in fKeys and not displayed. Values 1 to 8 fill grid
        // columns 0 to 7, and value 9, the date, is formatted separately for column 8.
        fKeys.append(query.value(0).toLongLong());
        QStringList cells;
        for (int c = 1; c <= 8; ++c)
            cells.append(query.value(c).toString());
        cells.append(FormatShortDate(query.value(9).toDate()));
        rows.append(cells);
    }
    // The rows are collected first so that the grid can be sized once; setItem needs the row to
    // exist already.
    DBGrid1->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            if (c < 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid1->setItem(r, c, item);
        }
    StatusBar1->showMessage(TranslatedWindowText(QStringLiteral("Number of records: %1")).arg(rows.size()));
}

// Turns the sort of the clicked column: a flag of U leads to descending, a blank or D leads to
// ascending. Since FormActivate leaves the running number at U, a first click on that title sorts
// descending, whereas a first click on the position number sorts ascending.
void TFMIV5::TitleClick(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    const QLatin1String field(ListColumns[column].Field);
    struct TRule
    {
        const char *Field;
        char16_t *Sort;
        TDrawingListOrder Up, Down;
        QToolButton *UpButton, *DownButton;
    };
    // Built on each call because the entries point to flags and buttons of this form. Plant
    // number, revision and manager have no entry and so lead to None.
    const TRule rules[] = {
        {"K_LFD_NR", &sort_K_LFD_NR, TDrawingListOrder::LfdNrAsc, TDrawingListOrder::LfdNrDesc, btnLfdNrUp,
         btnLfdNrDown},
        {"K_NR", &sort_K_NR, TDrawingListOrder::PrgNoAsc, TDrawingListOrder::PrgNoDescByTitle, btnPrgnoUp,
         btnPrgnoDown},
        {"K_POS_NR", &sort_K_POS_NR, TDrawingListOrder::PosNrAsc, TDrawingListOrder::PosNrDesc, btnPosnrUp,
         btnPosnrDown},
        {"K_CALC_NR", &sort_K_CALC_NR, TDrawingListOrder::CalcPointAsc, TDrawingListOrder::CalcPointDesc,
         btnCalcPointUp, btnCalcPointDown},
        {"K_KDN_ZNR", &sort_K_KDN_ZNR, TDrawingListOrder::CusDrwNoAsc, TDrawingListOrder::CusDrwNoDesc,
         btnCusdrwnoUp, btnCusdrwnoDown},
        {"K_DAT_BEARB", &sort_K_DAT_BEARB, TDrawingListOrder::DateAsc, TDrawingListOrder::DateDesc, btnDateUp,
         btnDateDown},
    };
    TDrawingListOrder order = TDrawingListOrder::None;
    for (const TRule &rule : rules) {
        if (field != QLatin1String(rule.Field))
            continue;
        // Must be read before the loop below blanks the flags; afterwards the answer would be no
        // each time and the column could never turn to descending.
        const bool wasUp = *rule.Sort == u'U';
        for (char16_t *f : {&sort_K_LFD_NR, &sort_K_CALC_NR, &sort_K_NR, &sort_K_POS_NR, &sort_K_KDN_ZNR,
                            &sort_K_DAT_BEARB})
            *f = u' ';
        *rule.Sort = wasUp ? u'D' : u'U';
        // setChecked does not emit clicked, so the button shows the new state without starting its
        // own query; the one read happens at the end of the method. The exclusive group releases
        // the button that was down.
        order = wasUp ? rule.Down : rule.Up;
        (wasUp ? rule.DownButton : rule.UpButton)->setChecked(true);
    }
    // Any other column: no ordering, the sort fields and the button down
    // stay as they were.
    CloseOpenQuery(order);
}

// Puts buttons, flags and rows back to ascending running number. If the read throws, the later
// steps are skipped, and the button and flag already stand on the first ordering.
void TFMIV5::FormActivate()
{
    btnLfdNrUp->setChecked(true);
    for (char16_t *f : {&sort_K_LFD_NR, &sort_K_CALC_NR, &sort_K_NR, &sort_K_POS_NR, &sort_K_KDN_ZNR,
                        &sort_K_DAT_BEARB})
        *f = u' ';
    sort_K_LFD_NR = u'U';
    CloseOpenQuery(TDrawingListOrder::LfdNrAsc);
    // Has to follow the read, because the widths are measured from the cells just filled in.
    FormResize();
    // Asked for again on each activation, so a printer changed in the meantime shows up in the
    // hint.
    DRUCK->setToolTip(TranslatedWindowText(QStringLiteral("Printer : ")) + zapra::print::Printer().PrinterName());
    StatusBar1->showMessage(TranslatedWindowText(QStringLiteral("Number of records: %1")).arg(fKeys.size()));
}

void TFMIV5::FormResize()
{
    // Every column title is whole (the German ones are the longer) and every
    // column in view. Where there is room the columns take their shares of
    // the client width, and never less than their widest cell shown; where
    // there is not, the shares give back first what they hold beyond their
    // cells, then what they hold beyond their titles. "Manager" takes what
    // is left beside the fixed "Date" column, so the date stays in view.
    const QHeaderView *header = DBGrid1->horizontalHeader();
    // QTableView makes sizeHintForColumn protected, while the base class has it public; the cast
    // to the base makes the call possible.
    const auto *cells = static_cast<const QAbstractItemView *>(DBGrid1);
    const int client = DBGrid1->viewport()->width();
    std::array<int, ColumnCount> titles{};
    std::array<int, ColumnCount> whole{};
    std::array<int, ColumnCount> widths{};
    for (int c = 0; c < ColumnCount; ++c) {
        // Three widths per column: `titles` fits the heading, `whole` also fits the cells, and
        // `widths` is the wish, which is never below `whole`. At a client width of 700, the 21.52
        // percent of column 4 give 150 pixels, unless its contents need more.
        titles[c] = header->sectionSizeHint(c);
        whole[c] = std::max(titles[c], cells->sizeHintForColumn(c));
        widths[c] = c < 7 ? std::max(whole[c], static_cast<int>(client * ListColumns[c].Percent / 100.0)) : whole[c];
    }
    // The date counts towards the total width below, but the giveBack loops stop before it, so it
    // is never narrowed.
    widths[8] = std::max(84, widths[8]);
    // Gives back up to `floors` over the columns before the date, in
    // proportion to what each holds beyond its floor.
    const auto giveBack = [&widths, client](const std::array<int, ColumnCount> &floors) {
        // The excess over the client width. With no excess, or with nothing above the floors, the
        // early return leaves the widths alone and also prevents a division by zero.
        const int over = std::accumulate(widths.begin(), widths.end(), 0) - client;
        int spare = 0;
        for (int c = 0; c < 8; ++c)
            spare += std::max(0, widths[c] - floors[c]);
        if (over <= 0 || spare <= 0)
            return;
        // At most the spare is taken, so no column drops below its floor even when the excess is
        // larger.
        const int given = std::min(over, spare);
        for (int c = 0; c < 8; ++c) {
            const int beyond = std::max(0, widths[c] - floors[c]);
            // Rounded up, so that the shares together cover `given`. With 10 to give from 15, 10
            // and 5 spare pixels, the cuts are 5, 4 and 2, which is 11; the extra pixel goes to
            // column 7 afterwards.
            widths[c] -= std::min(beyond, (beyond * given + spare - 1) / spare);
        }
    };
    // The order matters: cell contents are cut only after the free space is used up. With 60
    // pixels too many and 40 above the cell widths, this call takes 40 and the next one the other
    // 20. When the first call is enough, the second finds no excess and returns.
    giveBack(whole);
    giveBack(titles);
    // The client width less all other columns, if that is more than column 7 already has. When
    // even the titles do not fit, the difference is smaller and the column keeps its width.
    widths[7] = std::max(widths[7], client - (std::accumulate(widths.begin(), widths.end(), 0) - widths[7]));
    for (int c = 0; c < ColumnCount; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
}

// Keeps exceptions from FormActivate out of Qt's event handling, for both callers.
void TFMIV5::RunActivation()
{
    try {
        FormActivate();
    } catch (const std::exception &e) {
        // The box's closing activates the window again: that activation
        // does not read the failing rows once more.
        fSkipActivation = true;
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
}

// Starts the first activation through the event queue, so the window is shown before the rows are
// read. Until then fActivated is false and event() ignores window activations, which keeps one
// showing from reading the rows twice.
void TFMIV5::showEvent(QShowEvent *event)
{
    TTravikForm::showEvent(event);
    fActivated = false;
    QMetaObject::invokeMethod(this, [this] {
        // The window may have been hidden again before the queued call runs; in that case nothing
        // is read.
        if (!fActivated && isVisible()) {
            fActivated = true;
            RunActivation();
        }
    }, Qt::QueuedConnection);
}

bool TFMIV5::event(QEvent *event)
{
    // Every activation, also the return from another window, sorts anew.
    if (event->type() == QEvent::WindowActivate && isVisible() && fActivated) {
        // The flag is good for one activation, the one after an error box; without it a lasting
        // database error would bring up box after box.
        if (fSkipActivation)
            fSkipActivation = false;
        else
            RunActivation();
    }
    // The base class gets the event in each case, since the reading above is an addition and not a
    // replacement.
    return TTravikForm::event(event);
}

void TFMIV5::resizeEvent(QResizeEvent *event)
{
    TTravikForm::resizeEvent(event);
    FormResize();
}

// F10 and Escape are used up here; other keys go on to the base class.
void TFMIV5::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        PrintWindowImage(this);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    TTravikForm::keyPressEvent(event);
}

#include "moc_MIV5.cpp"
