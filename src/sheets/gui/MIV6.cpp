/*
 * Shows the drawings of the current project in a small window where one of them is chosen. A title
 * click goes to SetOrder, which turns the sort of that column and stores it as an index field
 * text; ReadRows translates this text into an ORDER BY and fills fRows and the grid in the same
 * sequence. Moving through the grid writes the key of the current row to CurrentSupportKeyText,
 * and ConfirmSelection closes with Accepted only when there is such a row. The constructor already
 * reads the rows, so a database error can leave it as an exception.
 */
#include "sheets/gui/MIV6.h"

#include "common/LanguageModules.h"
#include "common/CommonTexts.h"

#include "common/gui/FormUtils.h"
#include "common/gui/StyleManager.h"
#include "common/diafeld.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/WaitCursor.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "platform/db/DbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

/// The grid's columns: field, title, width (0: the grid's default).
struct TSelectColumn
{
    const char *Field;
    TResStringRec Title;
    int Width;
};
// SetOrder uses the position here as an index into titleCaptionsAndSort and Orderings as well, so
// the three must keep the same sequence. ReadRows fills its cells in this sequence too.
constexpr TSelectColumn SelectColumns[] = {
    {"K_LFD_NR", {65130, "Nr."}, 50},
    {"K_NR", {65131, "Prg.-Nr."}, 50},
    {"K_NR_ANL", {65132, "Anl.-Nr."}, 0},
    {"K_POS_NR", {65133, "Pos Nr."}, 198},
};

/// Every sort the list knows: the index field list a column's click sets
/// and the ordering of the statement that stands for it. Only these texts
/// ever reach the statement.
struct TOrdering
{
    const char *Field;
    // The index field text doubles as a search key: OrderByOf compares it whole, so it must be
    // unique in the table.
    const char *Ascending;
    const char *AscendingClause;
    const char *Descending;
    const char *DescendingClause;
};
// One row per column of SelectColumns, in the same sequence. Except for the position number, each
// ordering has a second field that settles equal values.
constexpr TOrdering Orderings[] = {
    {"K_LFD_NR", "K_LFD_NR:A;K_NR:A", "K_LFD_NR ASC, K_NR ASC", "K_LFD_NR:D;K_NR:D", "K_LFD_NR DESC, K_NR DESC"},
    {"K_NR", "K_NR:A;K_LFD_NR:A", "K_NR ASC, K_LFD_NR ASC", "K_NR:D;K_LFD_NR:D", "K_NR DESC, K_LFD_NR DESC"},
    {"K_NR_ANL", "K_NR_ANL:A;K_LFD_NR:A", "K_NR_ANL ASC, K_LFD_NR ASC", "K_NR_ANL:D;K_LFD_NR:D",
     "K_NR_ANL DESC, K_LFD_NR DESC"},
    {"K_POS_NR", "K_POS_NR:A", "K_POS_NR ASC", "K_POS_NR:D", "K_POS_NR DESC"},
};

/// The ORDER BY of an index field list of the table above; empty for any
/// other text.
QString OrderByOf(const QString &indexFields)
{
    // "K_NR:D;K_LFD_NR:D" gives " ORDER BY K_NR DESC, K_LFD_NR DESC". The leading space separates
    // it from the WHERE clause it is appended to.
    for (const TOrdering &o : Orderings) {
        if (indexFields == QLatin1String(o.Ascending))
            return QStringLiteral(" ORDER BY ") + QLatin1String(o.AscendingClause);
        if (indexFields == QLatin1String(o.Descending))
            return QStringLiteral(" ORDER BY ") + QLatin1String(o.DescendingClause);
    }
    return QString();
}

} // namespace

TFSELECT::TFSELECT(QWidget *owner)
    : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FSELECT"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(434, 457);
    // The maximum also limits the size set just before: the width of 434 becomes 410.
    setMaximumSize(410, 800);

    DBGrid1 = new QTableWidget(0, 4, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setToolTip(LoadResString(commontexts::SortByColumnTitle));
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(true);
    // The columns are fitted to the grid (FormResize); the window is never
    // wider than 410 pixels.
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    for (int c = 0; c < 4; ++c) {
        auto *title = new QTableWidgetItem(LoadResString(SelectColumns[c].Title));
        if (c == 3)
            title->setTextAlignment(Qt::AlignCenter);
        DBGrid1->setHorizontalHeaderItem(c, title);
        if (SelectColumns[c].Width > 0)
            DBGrid1->setColumnWidth(c, SelectColumns[c].Width);
    }

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(31);
    Weiter = new QPushButton(QStringLiteral("OK"), Panel1);
    Weiter->setObjectName(QStringLiteral("Weiter"));
    Weiter->setDefault(true);
    Weiter->setStyleSheet(TStyleManager::AccentSheet(TStyleManager::TAccent::Good, QStringLiteral("font-weight: bold;")));
    Weiter->setGeometry(0, 3, 75, 25);
    Selktion = new QCheckBox(QStringLiteral("Selection"), Panel1);
    Selktion->setObjectName(QStringLiteral("Selktion"));
    Selktion->setVisible(false);
    Selktion->setEnabled(false);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Panel1);
    layout->addWidget(StatusBar1);

    // Filling the grid moves the current cell too; fFilling keeps those moves from changing the
    // current support.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!fFilling)
            Scrolled(row);
    });
    // A click also records the key in SelectedSupportKey, by which ReadRows finds the row again
    // after a new sort. Moving with the arrow keys goes through Scrolled alone and leaves this key
    // as it was.
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < fRows.size())
            SelectedSupportKey = fRows[row].Key;
    });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { ConfirmSelection(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column < 0 || column >= 4)
            return;
        try {
            SetOrder(QLatin1String(SelectColumns[column].Field));
        } catch (const std::exception &e) {
            FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        }
    });
    connect(Weiter, &QPushButton::clicked, this, &TFSELECT::ConfirmSelection);
    // The title column follows the grid's own size, which the layout sets
    // after the form's.
    DBGrid1->viewport()->installEventFilter(this);

    // ---- FormCreate
    for (const TSelectColumn &column : SelectColumns)
        titleCaptionsAndSort.append({LoadResString(column.Title), QStringLiteral(" ")});
    TWaitCursorScope wait;
    if (DM_ZAPRA_PRJDB != nullptr)
        setWindowTitle(QStringLiteral("ZAPRA - ") + DM_ZAPRA_PRJDB->ZAPRA_PRJDB.database().databaseName());
    // The captions must be in titleCaptionsAndSort by now, because SetOrder loops over that list.
    // Their flags are still blank, so this first call sorts by program number ascending.
    SetOrder(QStringLiteral("K_NR"));
}

// Turns the sort of the named column and reads the rows. A name that is not among the columns
// keeps the previous ordering and titles, but the rows are still read again.
void TFSELECT::SetOrder(const QString &FieldName)
{
    TWaitCursorScope wait;
    DBGrid1->setUpdatesEnabled(false);
    struct TEnable
    {
        QTableWidget *grid;
        // Switches painting back on even when ReadRows throws; otherwise the grid would stay
        // frozen after an error.
        ~TEnable() { grid->setUpdatesEnabled(true); }
    } enable{DBGrid1};

    QString chosen;
    for (int c = 0; c < titleCaptionsAndSort.size(); ++c) {
        if (FieldName != QLatin1String(SelectColumns[c].Field))
            continue;
        // Taken before the loop below blanks the flags of all columns, this one included. A column
        // just sorted ascending turns to descending; one that was blank or descending starts with
        // ascending.
        const bool wasUp = titleCaptionsAndSort[c].second == QLatin1String("U");
        for (auto &entry : titleCaptionsAndSort)
            entry.second = QStringLiteral(" ");
        titleCaptionsAndSort[c].second = wasUp ? QStringLiteral("D") : QStringLiteral("U");
        chosen = QLatin1String(wasUp ? Orderings[c].Descending : Orderings[c].Ascending);
    }
    orderfields = chosen;
    // `chosen` is empty when no column matched; fIndexFieldNames then keeps its last value, and
    // ReadRows works from that one.
    if (!orderfields.isEmpty()) {
        fIndexFieldNames = orderfields;
        for (int c = 0; c < titleCaptionsAndSort.size(); ++c) {
            // Starts from the stored plain caption and not from the header text, so arrows do not
            // pile up from sort to sort.
            QString title = titleCaptionsAndSort[c].first;
            if (titleCaptionsAndSort[c].second == QLatin1String("U"))
                title += QStringLiteral(" (\u2191)");
            else if (titleCaptionsAndSort[c].second == QLatin1String("D"))
                title += QStringLiteral(" (\u2193)");
            DBGrid1->horizontalHeaderItem(c)->setText(title);
        }
    }
    ReadRows();
}

// Reads the rows, fills the grid and puts the cursor back on the row last clicked, if it is still
// there.
void TFSELECT::ReadRows()
{
    if (DM_ZAPRA_PRJDB == nullptr)
        throw zapra::db::DbError(QStringLiteral("The project database is not open."));
    // Rows are gathered in a local list first. If the query throws, fRows and the grid keep their
    // former contents and still match each other.
    QList<TRow> rows;
    {
        // The query lives in its own block, so it is finished and released before the grid is
        // filled.
        QSqlQuery query = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
            QStringLiteral("SELECT K_F_NR_AUS, K_LFD_NR, K_NR, K_NR_ANL, K_POS_NR FROM KONSTR10 "
                           "WHERE K_PRJINF_ID = ?")
                + OrderByOf(fIndexFieldNames),
            {ZapraConfig().CurrentProject().GetProjectId()});
        while (query.next()) {
            TRow row;
            row.Key = query.value(0).toLongLong();
            row.LfdNr = query.value(1).toString();
            row.Nr = query.value(2).toString();
            row.Anl = query.value(3).toString();
            row.Pos = query.value(4).toString();
            rows.append(row);
        }
    }
    fRows = rows;

    // Set before the first change to the grid and cleared only after the cursor is placed, so the
    // signals in between are ignored.
    fFilling = true;
    DBGrid1->clearContents();
    DBGrid1->setRowCount(static_cast<int>(fRows.size()));
    for (int r = 0; r < fRows.size(); ++r) {
        const TRow &row = fRows[r];
        const QString cells[] = {row.LfdNr, row.Nr, row.Anl, row.Pos};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c < 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid1->setItem(r, c, item);
        }
    }
    // The first row is the fallback when the remembered key is not in the list; -1 stands for an
    // empty list, where no cursor is set.
    int at = fRows.isEmpty() ? -1 : 0;
    for (int r = 0; r < fRows.size(); ++r)
        if (fRows[r].Key == SelectedSupportKey) {
            at = r;
            break;
        }
    if (at >= 0) {
        DBGrid1->setCurrentCell(at, 0);
        DBGrid1->selectRow(at);
    }
    fFilling = false;
    // Makes up for the signals held back above: the current support is set once, for the final
    // row. With an empty list CurrentSupportKeyText keeps its earlier value.
    if (at >= 0)
        Scrolled(at);
}

void TFSELECT::Scrolled(int row)
{
    if (row >= 0 && row < fRows.size())
        CurrentSupportKeyText = QString::number(fRows[row].Key);
}

// The grid reports -1 when no cell is current; a row outside fRows gives the same answer, so
// callers need only test for a negative value.
int TFSELECT::CurrentRow() const
{
    const int row = DBGrid1->currentRow();
    return row >= 0 && row < fRows.size() ? row : -1;
}

QList<std::int64_t> TFSELECT::RowKeys() const
{
    QList<std::int64_t> keys;
    keys.reserve(fRows.size());
    for (const TRow &row : fRows)
        keys.append(row.Key);
    return keys;
}

void TFSELECT::ConfirmSelection()
{
    // Only a row the list stands on is a choice: a key left current by an
    // earlier list (maybe of another project) never comes back as one.
    const int row = CurrentRow();
    if (row < 0) {
        done(QDialog::Rejected);
        return;
    }
    // Written again at the moment of choice, so the result is the row now current, whatever the
    // text held before.
    CurrentSupportKeyText = QString::number(fRows[row].Key);
    done(QDialog::Accepted);
}

void TFSELECT::FormResize()
{
    // At a panel width of 410 the button goes to 205 - 25 = 180. The position depends on the width
    // alone, so repeated calls do no harm.
    Weiter->move(Panel1->width() / 2 - 25, Weiter->y());
    // Sort arrows added to a title widen its column; the last takes the rest.
    FitColumnsToContents(DBGrid1);
}

// The rows were read in the constructor, so the count is known by the time the window appears.
void TFSELECT::showEvent(QShowEvent *event)
{
    TTemplateFormMultiLang::showEvent(event);
    FormResize();

    StatusBar1->showMessage(TranslatedWindowText(QStringLiteral("Number of records: %1")).arg(fRows.size()));
}

void TFSELECT::resizeEvent(QResizeEvent *event)
{
    TTemplateFormMultiLang::resizeEvent(event);
    FormResize();
}

// Only watches: the event is passed on to the base class, so the viewport still handles its own
// resize.
bool TFSELECT::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1->viewport() && event->type() == QEvent::Resize)
        FormResize();
    return TTemplateFormMultiLang::eventFilter(watched, event);
}

// Escape closes with Rejected but does not restore CurrentSupportKeyText, which keeps the row last
// moved to. Only the result code tells a choice from a cancel.
void TFSELECT::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

#include "moc_MIV6.cpp"
