/*
 * Shows the projects of PRJINF10 with their supports from KONSTR10, filters and sorts them in
 * memory, finds projects by a support's data, and creates, edits, deletes or switches projects.
 * LoadProjects reads the table into fRows; ShowProjects derives fVisible from it, a list of
 * indexes into fRows in grid order, so a grid row leads to its data through both lists. The search
 * tab keeps its hits in fFound, row for row with its own grid. After a project is added, edited or
 * deleted, fRows is reloaded first, because ShowCurrentProject looks the working project up there.
 * Closing is refused until the working project is a listed one.
 */
#include "shell/MIVP.h"

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/KFields.h"
#include "data/store/uProjectRecords.h"
#include "data/config/uZapraV10Config.h"
#include "forms/MIVP_SELECT.h"
#include "platform/db/Filter.h"
#include "platform/db/Transaction.h"
#include "shell/MIVP_EDIT.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Number of these windows made so far. The constructor raises it before use, so the first
// connection is named MIVP_PRJDB_1 and the second MIVP_PRJDB_2, and two windows open at once do
// not share a name.
int MivpConnectionCount = 0;

// The PRJINF10 fields read by both LoadProjects and Search. FillEditFrom takes its values from
// these rows, and a field absent from a row reads there as empty text or 0, so a field dropped
// here would be handed to UpdateProjectRecord empty after the next edit.
const char *const ProjectColumns =
    "ID, PRJ_NAME, F_SYS, F_ANL, F_BEST, PRJ_DESCRIPTION, F_BEST_KOM_NR, F_BEST_NR, F_KD_KOM_NR_1, F_KD_KOM_NR_2, "
    "F_KD_KOM_NR_3, F_BEARB, F_FREI_UEBER, F_FREI_TEXT, F_SCHRIFT_1, F_SCHRIFT_2";

/// The list's columns (field, title), left to right.
const std::pair<const char *, const char *> GridColumns[] = {
    {"CALK_KD_KOM_NR", "Offer no."}, {"PRJ_NAME", "Project name"}, {"F_SYS", "System"},
    {"F_BEST", "Customer"},          {"F_ANL", "Plant"},
};

// The fields of the three support grids, in query order and column order at once. Positions count:
// SizeSupportColumns sets the widths of indexes 2 to 9, and Search compares K_F_NR_AUS at index 2
// and K_POS_NR at index 8, so a field inserted or moved here needs the same change there.
const std::pair<const char *, const char *> SupportColumns[] = {
    {"ID", "ID"},           {"K_PRJINF_ID", "Project"},      {"K_F_NR_AUS", "Support key"},
    {"K_NR", "User no."},   {"K_LFD_NR", "Running no."},     {"K_BEST", "Customer"},
    {"K_ANL", "Plant"},     {"K_SYS", "System"},             {"K_POS_NR", "Hanger mark"},
    {"K_KDN_ZNR", "Customer drawing no."}, {"K_DAT_BEARB", "Date"}, {"K_BEARB", "Drawn by"},
};

// The sort marks put behind a column title: space, bracket, arrow, bracket. Both must stay four
// characters long, because TitleClick removes the old mark by cutting four characters.
const QString Up = QString::fromUtf8(" (\u2191)");
const QString Down = QString::fromUtf8(" (\u2193)");

// Lets a filter condition read a project row that is held as a map. Keys must match exactly, so
// fields are asked for in upper case, as RecordMap stores them; an unknown field gives an invalid
// value, which reads as empty text.
class MapRowView : public zapra::db::RowView
{
public:
    explicit MapRowView(const QVariantMap &values) : fValues(values) {}
    QVariant value(const QString &field) const override { return fValues.value(field); }

private:
    // Only a reference, so the map must outlive the view. ShowProjects makes the view as a
    // temporary for one matches call, during which fRows does not change.
    const QVariantMap &fValues;
};

// Copies one result row into a map from upper-case field name to value, so that lookups do not
// depend on the case in which the database reports its names. Of two columns with the same name,
// the later one wins.
QVariantMap RecordMap(const QSqlRecord &record)
{
    QVariantMap map;
    for (int i = 0; i < record.count(); ++i)
        map.insert(record.fieldName(i).toUpper(), record.value(i));
    return map;
}

// Common set-up of the five grids: read-only, with one whole row selectable at a time. The rest of
// the code takes the current row for the selection, which fits only this single-row mode.
QTableWidget *NewGrid(QWidget *parent, const char *name)
{
    auto *grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    // The row height follows the font: a text height of 14 pixels gives rows of 20.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setWordWrap(false);
    grid->setMouseTracking(true);
    return grid;
}

/// A support grid: the third to tenth columns by percent of at least 700
/// pixels, none narrower than its title.
void SizeSupportColumns(QTableWidget *grid)
{
    // A viewport 1000 pixels wide gives the third column 16 percent, 160 pixels; one of 500 is
    // counted as 700 and gives 112, so the grid then scrolls sideways. Columns outside indexes 2
    // to 9 keep the width they have.
    const int width = std::max(700, grid->viewport()->width());
    // The first share belongs to column 2, hence the "c - 2" below. The eight shares add up to 99,
    // so rounding hardly pushes these columns past the width.
    const int percent[] = {16, 8, 16, 18, 7, 10, 12, 12};
    for (int c = 2; c < 10 && c < grid->columnCount(); ++c)
        grid->setColumnWidth(c, std::max(int(std::lround(width * percent[c - 2] / 100.0)),
                                         TitleWidthOf(grid->horizontalHeader(), c)));
}

// The table widget owns the new item and deletes the one it replaces, so a grid can be refilled
// without freeing anything here.
void SetCell(QTableWidget *grid, int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text); // the cell's text as its hint
    grid->setItem(row, column, item);
}

/// "%" and "_" of a LIKE pattern taken literally (escape character "\").
QString EscapeLike(const QString &text)
{
    // "A_1%" becomes "A\_1\%". The backslash is escaped as well, otherwise a typed one would be
    // taken as the escape of the character after it. The result fits only a LIKE with ESCAPE '\',
    // as Search writes it.
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

// Builds the four tabs, connects the controls, then opens the window's own connection and loads
// the data. The connections come before the load, so that the first selection already runs the
// handler that fills description and supports.
TFMIVP::TFMIVP(QWidget *owner)
    : TTravikForm(owner)
    , fConnection(QStringLiteral("MIVP_PRJDB_%1").arg(++MivpConnectionCount))
{
    setObjectName(QStringLiteral("FMIVP"));
    SetSubTitle(QStringLiteral("Project administration"));
    // Both dialogs run through stored functions, with a modal exec as the default. A replacement
    // must return the dialog's result code, because the callers compare it with QDialog::Accepted.
    RunEditDialog = [](TFMIVP_EDIT &dialog) { return dialog.exec(); };
    RunSelectDialog = [](TFMIVP_SELECT &dialog) { return dialog.exec(); };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);

    // ---- Current Project
    auto *current = new QWidget();
    current->setObjectName(QStringLiteral("TabCurrentProject"));
    auto *currentLayout = new QVBoxLayout(current);
    auto *currentForm = new QFormLayout();
    // Adds a captioned, framed label to the form and returns it; the labels stay empty until
    // ShowCurrentProject sets them.
    const auto label = [&](const char *name, const QString &caption) {
        auto *l = new QLabel(current);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameShape(QFrame::StyledPanel);
        currentForm->addRow(caption, l);
        return l;
    };
    CurOfferNo = label("CurOfferNo", QStringLiteral("Offer no."));
    CurName = label("CurName", QStringLiteral("Project name"));
    CurSystem = label("CurSystem", QStringLiteral("System"));
    CurPlant = label("CurPlant", QStringLiteral("Plant"));
    CurCustomer = label("CurCustomer", QStringLiteral("Customer"));
    CurDescription = label("CurDescription", QStringLiteral("Description"));
    CurDescription->setWordWrap(true);
    currentLayout->addLayout(currentForm);
    SelectWorkingCurrent = new QPushButton(QStringLiteral("Select working project ..."), current);
    SelectWorkingCurrent->setObjectName(QStringLiteral("SelectWorkingCurrent"));
    auto *currentButtons = new QHBoxLayout();
    currentButtons->addWidget(SelectWorkingCurrent);
    currentButtons->addStretch();
    currentLayout->addLayout(currentButtons);
    CurrentSupports = NewGrid(current, "CurrentSupports");
    currentLayout->addWidget(CurrentSupports, 1);
    PageControl1->addTab(current, QStringLiteral("Current Project"));

    // ---- Projects
    auto *projects = new QWidget();
    projects->setObjectName(QStringLiteral("TabProjects"));
    auto *projectsLayout = new QHBoxLayout(projects);
    auto *listPanel = new QWidget(projects);
    listPanel->setObjectName(QStringLiteral("ListPanel"));
    auto *listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto *projectButtons = new QHBoxLayout();
    const auto button = [&](QWidget *parent, const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    DeleteProject = button(listPanel, "DeleteProject", QStringLiteral("Delete Project"));
    ModifyProject = button(listPanel, "ModifyProject", QStringLiteral("Modify Project"));
    NewProject = button(listPanel, "NewProject", QStringLiteral("New Project"));
    SelectWorkingProjects = button(listPanel, "SelectWorkingProjects", QStringLiteral("Select working project ..."));
    for (QPushButton *b : {DeleteProject, ModifyProject, NewProject, SelectWorkingProjects})
        projectButtons->addWidget(b);
    listLayout->addLayout(projectButtons);
    listLayout->addWidget(new QLabel(QStringLiteral("Search for projects where :"), listPanel));
    auto *filterRow = new QHBoxLayout();
    // No gaps between the boxes: LayoutProjectGrid gives each one the width of the grid column
    // below it, and any spacing would push the later boxes further and further away from their
    // columns.
    filterRow->setSpacing(0);
    // NoInsert keeps typed text out of the drop-down when Enter is pressed, so the entries stay
    // those that FillFilterBoxes took from the projects.
    const auto filterBox = [&](const char *name) {
        auto *box = new QComboBox(listPanel);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        filterRow->addWidget(box);
        return box;
    };
    // Made in the order of the grid's columns, because each box joins the row as it is created.
    FilterOfferNo = filterBox("FilterOfferNo");
    FilterName = filterBox("FilterName");
    FilterSystem = filterBox("FilterSystem");
    FilterCustomer = filterBox("FilterCustomer");
    FilterPlant = filterBox("FilterPlant");
    filterRow->addStretch();
    listLayout->addLayout(filterRow);
    DBGrid1 = NewGrid(listPanel, "DBGrid1");
    DBGrid1->setColumnCount(int(std::size(GridColumns)));
    // Kept beyond this grid, since the table of found projects on the search tab has the same
    // columns and titles.
    QStringList titles;
    for (const auto &[field, title] : GridColumns)
        titles << QString::fromLatin1(title);
    DBGrid1->setHorizontalHeaderLabels(titles);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    listLayout->addWidget(DBGrid1, 1);
    projectsLayout->addWidget(listPanel, 1);
    auto *detailPanel = new QWidget(projects);
    auto *detailLayout = new QVBoxLayout(detailPanel);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(new QLabel(QStringLiteral("Description"), detailPanel));
    ProjectDescription = new QLabel(detailPanel);
    ProjectDescription->setObjectName(QStringLiteral("ProjectDescription"));
    ProjectDescription->setFrameShape(QFrame::StyledPanel);
    ProjectDescription->setWordWrap(true);
    ProjectDescription->setMinimumHeight(48);
    ProjectDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    detailLayout->addWidget(ProjectDescription);
    detailLayout->addWidget(new QLabel(QStringLiteral("Supports of the selected project"), detailPanel));
    ProjectSupports = NewGrid(detailPanel, "ProjectSupports");
    detailLayout->addWidget(ProjectSupports, 1);
    projectsLayout->addWidget(detailPanel, 1);
    PageControl1->addTab(projects, QStringLiteral("Projects"));

    // ---- Filter options
    auto *options = new QWidget();
    options->setObjectName(QStringLiteral("TabFilterOptions"));
    auto *optionsLayout = new QVBoxLayout(options);
    CaseInsensitive = new QCheckBox(QStringLiteral("Case insensitive search"), options);
    CaseInsensitive->setObjectName(QStringLiteral("CaseInsensitive"));
    ExactMatch = new QCheckBox(QStringLiteral("Exact match"), options);
    ExactMatch->setObjectName(QStringLiteral("ExactMatch"));
    ClearFilters = button(options, "ClearFilters", QStringLiteral("Clear all filters"));
    optionsLayout->addWidget(CaseInsensitive);
    optionsLayout->addWidget(ExactMatch);
    auto *clearRow = new QHBoxLayout();
    clearRow->addWidget(ClearFilters);
    clearRow->addStretch();
    optionsLayout->addLayout(clearRow);
    optionsLayout->addStretch();
    PageControl1->addTab(options, QStringLiteral("Filter options"));

    // ---- Search
    auto *search = new QWidget();
    search->setObjectName(QStringLiteral("TabSearch"));
    auto *searchLayout = new QVBoxLayout(search);
    auto *criteria = new QFormLayout();
    edHangerMark = new QLineEdit(search);
    edHangerMark->setObjectName(QStringLiteral("edHangerMark"));
    edHangerMark->setMaxLength(32);
    criteria->addRow(QStringLiteral("Hanger mark"), edHangerMark);
    ZapraDrwNoCount = new TIntegerEdit(search);
    ZapraDrwNoCount->setObjectName(QStringLiteral("ZapraDrwNoCount"));
    ZapraDrwNoSerNo = new TIntegerEdit(search);
    ZapraDrwNoSerNo->setObjectName(QStringLiteral("ZapraDrwNoSerNo"));
    ZapraDrwNoCount->setMaximumWidth(120);
    ZapraDrwNoSerNo->setMaximumWidth(120);
    // Zero is allowed in both fields because Search reads it as "not entered".
    ZapraDrwNoCount->SetMin(0);
    ZapraDrwNoCount->SetMax(999999);
    ZapraDrwNoSerNo->SetMin(0);
    ZapraDrwNoSerNo->SetMax(999999);
    auto *numberRow = new QHBoxLayout();
    numberRow->addWidget(ZapraDrwNoCount);
    numberRow->addWidget(new QLabel(QStringLiteral("- 3 -"), search));
    numberRow->addWidget(ZapraDrwNoSerNo);
    numberRow->addStretch();
    criteria->addRow(QStringLiteral("ZAPRA drawing number"), numberRow);
    searchLayout->addLayout(criteria);
    auto *searchButtons = new QHBoxLayout();
    SearchButton = button(search, "SearchButton", QStringLiteral("Search"));
    SelectWorkingSearch = button(search, "SelectWorkingSearch", QStringLiteral("Select working project ..."));
    searchButtons->addWidget(SearchButton);
    searchButtons->addWidget(SelectWorkingSearch);
    searchButtons->addStretch();
    searchLayout->addLayout(searchButtons);
    FoundProjects = NewGrid(search, "FoundProjects");
    FoundProjects->setColumnCount(int(std::size(GridColumns)));
    FoundProjects->setHorizontalHeaderLabels(titles);
    searchLayout->addWidget(FoundProjects, 1);
    FoundSupports = NewGrid(search, "FoundSupports");
    searchLayout->addWidget(FoundSupports, 1);
    PageControl1->addTab(search, QStringLiteral("Search"));

    // The columns are set once here; ShowSupports later replaces only the rows.
    for (QTableWidget *grid : {CurrentSupports, ProjectSupports, FoundSupports}) {
        grid->setColumnCount(int(std::size(SupportColumns)));
        QStringList supportTitles;
        for (const auto &[field, title] : SupportColumns)
            supportTitles << QString::fromLatin1(title);
        grid->setHorizontalHeaderLabels(supportTitles);
        SizeSupportColumns(grid);
    }

    // ---- behaviour
    FilterTimer = new QTimer(this);
    FilterTimer->setSingleShot(true);
    FilterTimer->setInterval(500);
    connect(FilterTimer, &QTimer::timeout, this, &TFMIVP::ModifySearchFilter);
    for (QComboBox *box : {FilterOfferNo, FilterName, FilterSystem, FilterCustomer, FilterPlant})
        connect(box, &QComboBox::currentTextChanged, FilterTimer, qOverload<>(&QTimer::start));
    connect(CaseInsensitive, &QCheckBox::toggled, FilterTimer, qOverload<>(&QTimer::start));
    // Only the completion changes at once: a popup with all entries for an exact match, otherwise
    // the rest of the word completed inside the box. The list itself follows through the timer.
    connect(ExactMatch, &QCheckBox::toggled, this, [this](bool exact) {
        for (QComboBox *box : {FilterOfferNo, FilterName, FilterSystem, FilterCustomer, FilterPlant})
            if (box->completer() != nullptr)
                box->completer()->setCompletionMode(exact ? QCompleter::UnfilteredPopupCompletion
                                                          : QCompleter::InlineCompletion);
        FilterTimer->start();
    });
    connect(ClearFilters, &QPushButton::clicked, this, [this] {
        for (QComboBox *box : {FilterOfferNo, FilterName, FilterSystem, FilterCustomer, FilterPlant})
            box->setEditText(QString());
        // Emptying a filled box has just started the timer through currentTextChanged. It is
        // stopped and the filter applied directly, so the full list appears at once and is not
        // built a second time half a second later.
        FilterTimer->stop();
        ModifySearchFilter();
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFMIVP::TitleClick);
    // Master to detail: the grid row is looked up in fVisible, that entry in fRows, and the
    // project's description and supports are shown. A row of -1, which Qt reports when no cell is
    // current, empties both.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0 || row >= fVisible.size()) {
            ProjectDescription->clear();
            ProjectSupports->setRowCount(0);
            return;
        }
        const QVariantMap &values = fRows.at(fVisible.at(row)).values;
        SetDataText(ProjectDescription, values.value(QStringLiteral("PRJ_DESCRIPTION")).toString().trimmed());
        ShowSupports(ProjectSupports, values.value(QStringLiteral("ID")).toLongLong());
    });
    // The same for the search tab, where the grid row is directly the index into fFound.
    connect(FoundProjects, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0 || row >= fFound.size()) {
            FoundSupports->setRowCount(0);
            return;
        }
        ShowSupports(FoundSupports, fFound.at(row).value(QStringLiteral("ID")).toLongLong());
    });
    connect(DeleteProject, &QPushButton::clicked, this, [this] { DeleteProjectClick(); });
    connect(ModifyProject, &QPushButton::clicked, this, [this] { ModifyProjectClick(); });
    connect(NewProject, &QPushButton::clicked, this, [this] { NewProjectClick(); });
    connect(SelectWorkingProjects, &QPushButton::clicked, this, [this] { SelectWorkingProjectClick(false); });
    connect(SelectWorkingSearch, &QPushButton::clicked, this, [this] { SelectWorkingProjectClick(true); });
    connect(SelectWorkingCurrent, &QPushButton::clicked, this, [this] { SelectWorkingFromDialog(); });
    connect(SearchButton, &QPushButton::clicked, this, [this] { Search(); });
    // Any edit of a criterion drops the hits, so that results do not stay on screen beside
    // criteria they were not found with.
    connect(edHangerMark, &QLineEdit::textChanged, this, &TFMIVP::ClearSearch);
    connect(ZapraDrwNoCount, &QLineEdit::textChanged, this, &TFMIVP::ClearSearch);
    connect(ZapraDrwNoSerNo, &QLineEdit::textChanged, this, &TFMIVP::ClearSearch);

    // The viewport can change its width while the window keeps its size, for instance when a
    // vertical scroll bar appears. eventFilter catches that and fits the columns again.
    DBGrid1->viewport()->installEventFilter(this);

    // ---- FormCreate
    try {
        // A failure is reported but does not stop the construction: LoadProjects and ShowSupports
        // return early while the connection is closed, so the window comes up with empty lists.
        fConnection.openLike(DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
    PageControl1->setCurrentIndex(0);
    // The order counts: the rows must be in fRows before they can be sorted, selected, shown as
    // the current project or offered in the filter boxes.
    LoadProjects();
    TitleClick(4); // sorted by the fifth column
    // Must follow the sorting, which rebuilds the grid with its signals blocked; this call is the
    // one that fills description and supports. If the working project is not in the list, it
    // changes nothing.
    SelectProject(ZapraConfig().CurrentProject().GetProjectId());
    ShowCurrentProject();
    FillFilterBoxes();
    resize(1100, 640);
}

TFMIVP::~TFMIVP()
{
    fConnection.close();
}

// ---- the list

void TFMIVP::LoadProjects()
{
    // Reads all projects anew and rebuilds the grid from them. Callers that need a certain project
    // selected call SelectProject afterwards.
    fRows.clear();
    if (!fConnection.isOpen())
        return;
    try {
        // No ORDER BY: the order on screen is made by ShowProjects, and rows with equal sort
        // values stay in the order in which they arrive here.
        QSqlQuery q = fConnection.exec(QStringLiteral("SELECT %1 FROM PRJINF10").arg(QLatin1String(ProjectColumns)));
        while (q.next()) {
            QVariantMap values = RecordMap(q.record());
            // The offer number as shown, made of three fields: 1234, 5 and 6 give "1234 - 8 5 6".
            // It exists only in these maps, not in the table, so it can be shown and sorted by,
            // but no SQL can name it. The offer number filter compares the first field alone.
            values.insert(QStringLiteral("CALK_KD_KOM_NR"),
                          QStringLiteral("%1 - 8 %2 %3")
                              .arg(values.value(QStringLiteral("F_KD_KOM_NR_1")).toString(),
                                   values.value(QStringLiteral("F_KD_KOM_NR_2")).toString(),
                                   values.value(QStringLiteral("F_KD_KOM_NR_3")).toString()));
            fRows.append({values});
        }
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
    // Runs after a failed read too, so the grid shows the rows that were read before the error.
    ShowProjects();
}

// Rebuilds the visible list from fRows without touching the database: filter, sort, fill the grid,
// select a row, fit the columns.
void TFMIVP::ShowProjects()
{
    const qint64 keep = SelectedProjectId();
    // The filter: typed predicates over the rows, in the order name, plant,
    // system, customer, offer number.
    const Qt::CaseSensitivity cs = CaseInsensitive->isChecked() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // With "Kra" typed, a project "Kraftwerk" passes the normal "begins with" test but not the
    // exact one. The stored value is trimmed before either comparison, the typed text is not.
    const bool exact = ExactMatch->isChecked();
    zapra::db::Filter filter;
    QStringList words;
    const std::pair<QComboBox *, const char *> boxes[] = {{FilterName, "PRJ_NAME"},
                                                         {FilterPlant, "F_ANL"},
                                                         {FilterSystem, "F_SYS"},
                                                         {FilterCustomer, "F_BEST"},
                                                         {FilterOfferNo, "F_KD_KOM_NR_1"}};
    for (const auto &[box, field] : boxes) {
        const QString text = box->currentText();
        if (text.isEmpty())
            continue;
        const QString column = QString::fromLatin1(field);
        // The lambda captures by value on purpose: the column and text are gone after this turn of
        // the loop, while the filter is used only after the loop has ended.
        const zapra::db::Filter condition = zapra::db::Filter::custom(
            [column, text, cs, exact](const zapra::db::RowView &row) {
                const QString value = row.value(column).toString().trimmed();
                return exact ? value.compare(text, cs) == 0 : value.startsWith(text, cs);
            },
            QStringLiteral("%1 %2 \"%3\"").arg(column, exact ? QStringLiteral("=") : QStringLiteral("begins with"), text));
        // The first condition becomes the filter itself and each later one is joined with "and",
        // so a project must satisfy every filled box.
        filter = filter.isEmpty() ? condition : (filter && condition);
        words << condition.describe();
    }
    fFilterText = words.join(QStringLiteral(" and "));

    // fVisible holds indexes, not copies: with four projects of which the first and the last pass,
    // it becomes 0, 3 before sorting. Without any condition every project passes.
    fVisible.clear();
    for (int i = 0; i < fRows.size(); ++i)
        if (filter.isEmpty() || filter.matches(MapRowView(fRows.at(i).values)))
            fVisible.append(i);
    // The comparison must be false for equal values in both directions, as std::stable_sort
    // requires a strict order. Descending therefore tests c > 0 and does not negate the ascending
    // test; equal rows keep their loaded order either way.
    if (fSortColumn >= 0) {
        const QString field = QString::fromLatin1(GridColumns[fSortColumn].first);
        std::stable_sort(fVisible.begin(), fVisible.end(), [&](int a, int b) {
            const int c = zapra::db::compareValues(fRows.at(a).values.value(field), fRows.at(b).values.value(field));
            return fSortDescending ? c > 0 : c < 0;
        });
    }
    // Blocks the grid's signals until the method returns, so filling does not start a support
    // query for each change. The SelectProject calls below therefore move the current row without
    // running the detail handler; code that needs the details filled calls SelectProject again
    // afterwards, as the constructor does.
    const QSignalBlocker quiet(DBGrid1);
    DBGrid1->setRowCount(int(fVisible.size()));
    for (int r = 0; r < fVisible.size(); ++r) {
        const QVariantMap &values = fRows.at(fVisible.at(r)).values;
        for (int c = 0; c < int(std::size(GridColumns)); ++c)
            SetCell(DBGrid1, r, c, values.value(QString::fromLatin1(GridColumns[c].first)).toString().trimmed());
    }
    // When the filter hides the project to keep, the first visible row becomes the current one.
    if (!SelectProject(keep) && !fVisible.isEmpty())
        SelectProject(fRows.at(fVisible.first()).values.value(QStringLiteral("ID")).toLongLong());
    // With the signals blocked, the handler that empties the details for a missing row does not
    // run, so it is done here.
    if (fVisible.isEmpty()) {
        ProjectDescription->clear();
        ProjectSupports->setRowCount(0);
    }
    // Last, because the new number of rows can bring or remove the scroll bar and so change the
    // width to divide.
    LayoutProjectGrid();
}

QList<qint64> TFMIVP::ListedIds() const
{
    // The IDs in grid order, so a position in this list is also the row number; SelectProject
    // depends on that. Projects hidden by the filter are not included.
    QList<qint64> ids;
    for (int i : fVisible)
        ids << fRows.at(i).values.value(QStringLiteral("ID")).toLongLong();
    return ids;
}

qint64 TFMIVP::SelectedProjectId() const
{
    // Gives -1 when no row is current; callers test for a negative ID before they act.
    const int row = DBGrid1 != nullptr ? DBGrid1->currentRow() : -1;
    if (row < 0 || row >= fVisible.size())
        return -1;
    return fRows.at(fVisible.at(row)).values.value(QStringLiteral("ID")).toLongLong();
}

// Makes the project's row the current one. False means that the ID is not in the visible list,
// which also happens when the filter hides an existing project; the current row then stays.
bool TFMIVP::SelectProject(qint64 id)
{
    const int row = int(ListedIds().indexOf(id));
    if (row < 0)
        return false;
    // setCurrentCell signals nothing when the cell is already current, so the change is signalled
    // by hand. Without this, the description and supports would stay as they were after an edit
    // that leaves the project in the same row.
    if (DBGrid1->currentRow() == row) {
        emit DBGrid1->currentCellChanged(row, 0, row, 0);
        return true;
    }
    DBGrid1->setCurrentCell(row, 0);
    return true;
}

// Sorts by the clicked column: the first click sorts ascending, the second descending, the third
// ascending again, and another column starts ascending. An index outside the columns is ignored
// before any state changes.
void TFMIVP::TitleClick(int column)
{
    if (column < 0 || column >= int(std::size(GridColumns)))
        return;
    const bool descending = column == fSortColumn && !fSortDescending;
    // The old mark goes before the new title is read. On a second click on the same column the
    // title would otherwise collect one arrow after the other.
    if (fSortColumn >= 0) {
        QTableWidgetItem *old = DBGrid1->horizontalHeaderItem(fSortColumn);
        old->setText(old->text().chopped(4));
    }
    fSortColumn = column;
    fSortDescending = descending;
    QTableWidgetItem *title = DBGrid1->horizontalHeaderItem(column);
    title->setText(title->text() + (descending ? Down : Up));
    ShowProjects();
}

QString TFMIVP::SortText() const
{
    // For example "F_ANL:A" after the constructor's sort by the fifth column and "F_ANL:D" after
    // one more click on it; empty while nothing is sorted.
    if (fSortColumn < 0)
        return QString();
    return QString::fromLatin1(GridColumns[fSortColumn].first) + (fSortDescending ? QStringLiteral(":D") : QStringLiteral(":A"));
}

void TFMIVP::ModifySearchFilter()
{
    // Works on the rows already loaded; a change made in the database since then appears only
    // after the next LoadProjects.
    ShowProjects();
}

// Offers in each box the distinct, non-empty values of its field, taken from all loaded projects
// and not just the visible ones. The text in the boxes is emptied as well.
void TFMIVP::FillFilterBoxes()
{
    const std::pair<QComboBox *, const char *> boxes[] = {{FilterName, "PRJ_NAME"},
                                                         {FilterPlant, "F_ANL"},
                                                         {FilterSystem, "F_SYS"},
                                                         {FilterCustomer, "F_BEST"},
                                                         {FilterOfferNo, "F_KD_KOM_NR_1"}};
    for (const auto &[box, field] : boxes) {
        QStringList values;
        for (const Row &row : std::as_const(fRows)) {
            const QString v = row.values.value(QString::fromLatin1(field)).toString().trimmed();
            if (!values.contains(v))
                values << v;
        }
        values.removeAll(QString());
        std::sort(values.begin(), values.end(), [](const QString &a, const QString &b) {
            return zapra::db::compareValues(a, b) < 0;
        });
        // Clearing and refilling would otherwise signal text changes and start the filter timer.
        const QSignalBlocker quiet(box);
        MarkItemsAsData(box);
        box->clear();
        // The empty first entry lets the user drop a condition from the list; ShowProjects skips
        // boxes without text.
        box->addItem(QString());
        box->addItems(values);
        box->setEditText(QString());
        // The drop-down as wide as its widest entry.
        int widest = 0;
        for (const QString &v : std::as_const(values))
            widest = std::max(widest, box->fontMetrics().horizontalAdvance(v));
        // Eight pixels of margin, plus the scroll bar when the list is longer than the box shows.
        // The empty entry counts: with ten visible entries, ten values already need the bar.
        widest += 8;
        if (box->count() > box->maxVisibleItems())
            widest += box->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        if (widest > box->width())
            box->view()->setMinimumWidth(widest);
    }
}

// Divides the list's width among the five columns and gives each filter box the width of its
// column, so that the boxes stand above what they filter. It runs after each refill and on
// resizing.
void TFMIVP::LayoutProjectGrid()
{
    // The list takes half the page, at least 440 pixels; its columns and the
    // filter boxes above them follow its width, each column at least as wide
    // as its title with the sort arrow ...
    QWidget *panel = DBGrid1->parentWidget();
    // ... and never narrower than its row of buttons, whose captions would
    // be cut.
    int buttons = 0;
    for (QPushButton *b : {DeleteProject, ModifyProject, NewProject, SelectWorkingProjects})
        buttons += b->sizeHint().width() + std::max(0, panel->layout()->spacing());
    panel->setMinimumWidth(std::max(440, buttons));
    const int w = DBGrid1->viewport()->width();
    if (w <= 0)
        return;
    // The fifth column takes 12 percent but at most 50 pixels, the others share the rest. For a
    // width of 600: 72 is cut to 50, 550 remain, and the columns become 110, 138, 138, 138 and 50,
    // together 574, before the minimum for the titles is applied.
    const int fifth = std::min(50, int(std::lround(0.12 * w)));
    const int rest = w - fifth;
    const int widths[] = {int(std::lround(0.2 * rest)), int(std::lround(0.25 * rest)), int(std::lround(0.25 * rest)),
                          int(std::lround(0.25 * rest)), fifth};
    // In grid column order, as the loop pairs box and column by index.
    QComboBox *boxes[] = {FilterOfferNo, FilterName, FilterSystem, FilterCustomer, FilterPlant};
    for (int c = 0; c < 5; ++c) {
        // No narrower than its title with the sort arrow.
        const int width = std::max(widths[c], TitleWidthOf(DBGrid1->horizontalHeader(), c, Up));
        DBGrid1->setColumnWidth(c, width);
        boxes[c]->setFixedWidth(width);
    }
}

void TFMIVP::resizeEvent(QResizeEvent *event)
{
    TTravikForm::resizeEvent(event);
    LayoutProjectGrid();
}

bool TFMIVP::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1->viewport() && event->type() == QEvent::Resize)
        LayoutProjectGrid();
    // The event is only observed; it goes on to the base class, so the grid still handles its own
    // resizing.
    return TTravikForm::eventFilter(watched, event);
}

// Fills a support grid with one project's supports; a negative ID just empties it. The extra
// condition is pasted into the SQL behind the project test, so it has to start with its own "
// AND", as in " AND K_NR = ?", and its values belong in extraParams.
void TFMIVP::ShowSupports(QTableWidget *grid, qint64 projectId, const QString &extraCondition,
                          const QVariantList &extraParams)
{
    // Emptied before anything can fail, so that the supports of the previous project do not remain
    // under a new one.
    grid->setRowCount(0);
    if (!fConnection.isOpen() || projectId < 0)
        return;
    QStringList fields;
    for (const auto &[field, title] : SupportColumns)
        fields << QString::fromLatin1(field);
    try {
        // The project ID comes first because its placeholder precedes those of the extra
        // condition.
        QVariantList params{projectId};
        params += extraParams;
        QSqlQuery q = fConnection.exec(QStringLiteral("SELECT %1 FROM KONSTR10 WHERE K_PRJINF_ID = ?%2 ORDER BY K_PRJINF_ID, ID")
                                           .arg(fields.join(QStringLiteral(", ")), extraCondition),
                                       params);
        while (q.next()) {
            const int row = grid->rowCount();
            grid->insertRow(row);
            for (int c = 0; c < fields.size(); ++c) {
                const QVariant v = q.value(c);
                // Dates appear as year-month-day without a time, other values as trimmed text.
                SetCell(grid, row, c, v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime
                                          ? v.toDate().toString(Qt::ISODate)
                                          : v.toString().trimmed());
            }
        }
    } catch (const std::exception &e) {
        // Only logged, without a message box: this runs on every change of the selected row, and a
        // dialog each time would block moving through the list.
        qWarning("Supports of project %lld cannot be read: %s", projectId, e.what());
    }
    // After the rows are in, because a scroll bar that appeared with them narrows the viewport the
    // percentages refer to.
    SizeSupportColumns(grid);
}

void TFMIVP::ShowCurrentProject()
{
    // Searches fRows and not the visible list, so a filter on the other tab does not empty this
    // page. If the project is not among the loaded rows, the labels become empty and the ID -1
    // empties the supports.
    const qint64 id = ZapraConfig().CurrentProject().GetProjectId();
    QVariantMap values;
    for (const Row &row : std::as_const(fRows))
        if (row.values.value(QStringLiteral("ID")).toLongLong() == id)
            values = row.values;
    const auto text = [&](const char *field) { return values.value(QString::fromLatin1(field)).toString().trimmed(); };
    SetDataText(CurOfferNo, text("F_KD_KOM_NR_1"));
    SetDataText(CurName, text("PRJ_NAME"));
    SetDataText(CurSystem, text("F_SYS"));
    SetDataText(CurPlant, text("F_ANL"));
    SetDataText(CurCustomer, text("F_BEST"));
    SetDataText(CurDescription, text("PRJ_DESCRIPTION"));
    ShowSupports(CurrentSupports, values.isEmpty() ? -1 : id);
}

// ---- search

void TFMIVP::ClearSearch()
{
    // fFound and the rows of FoundProjects must change together, because the row number is used as
    // the index. The list is emptied first, so a signal sent while the rows are removed finds no
    // entry to show.
    fFound.clear();
    FoundProjects->setRowCount(0);
    FoundSupports->setRowCount(0);
}

qint64 TFMIVP::FoundProjectId() const
{
    const int row = FoundProjects->currentRow();
    return row >= 0 && row < fFound.size() ? fFound.at(row).value(QStringLiteral("ID")).toLongLong() : -1;
}

// Finds the projects that own a support with the given hanger mark, drawing number or both, shows
// them and puts the cursor on the first matching support. True only when at least one project was
// found; old hits are gone in any case.
bool TFMIVP::Search()
{
    ClearSearch();
    const QString mark = edHangerMark->text().trimmed();
    const int running = ZapraDrwNoCount->Value();
    const int user = ZapraDrwNoSerNo->Value();
    if (mark.isEmpty() && running == 0 && user == 0) {
        FormMsgWarningOk(this, QStringLiteral("Please enter search criteria first"));
        return false;
    }
    // The two parts of the drawing number make one key, so they are accepted only together: 12
    // with 0 and 0 with 12 are both turned down with a message for the missing part.
    if (running == 0 && user != 0) {
        FormMsgWarningOk(this, QStringLiteral("First part of drawing number missing"));
        return false;
    }
    if (running != 0 && user == 0) {
        FormMsgWarningOk(this, QStringLiteral("Last part of drawing number missing"));
        return false;
    }
    // Every value is bound; the mark matches literally anywhere in the
    // hanger mark.
    QStringList conditions;
    QVariantList params;
    if (!mark.isEmpty()) {
        conditions << QStringLiteral("( K_POS_NR LIKE ? ESCAPE '\\' )");
        // The mark "A_1" is bound as "%A\_1%": the outer signs match any text around it, while the
        // escaped underscore matches only an underscore.
        params << QStringLiteral("%") + EscapeLike(mark) + QStringLiteral("%");
    }
    if (running != 0) {
        conditions << QStringLiteral("( K_F_NR_AUS = ? )");
        // The user number goes first into the key although its field stands last on the form;
        // swapping the two would look for a different drawing.
        params << QVariant::fromValue<qint64>(ComposeSupportKey(user, running));
    }
    // Both conditions end up in the same inner SELECT, so one and the same support must satisfy
    // them. A project is listed once, however many of its supports match.
    const QString condition = conditions.join(QStringLiteral(" and "));
    try {
        QSqlQuery q = fConnection.exec(
            QStringLiteral("SELECT %1 FROM PRJINF10 WHERE ID IN ( SELECT DISTINCT K_PRJINF_ID FROM KONSTR10 WHERE %2 ) "
                           "ORDER BY ID")
                .arg(QLatin1String(ProjectColumns), condition),
            params);
        while (q.next()) {
            QVariantMap values = RecordMap(q.record());
            // The composed offer number again, built as in LoadProjects, because this grid reads
            // its first column from the same key.
            values.insert(QStringLiteral("CALK_KD_KOM_NR"),
                          QStringLiteral("%1 - 8 %2 %3")
                              .arg(values.value(QStringLiteral("F_KD_KOM_NR_1")).toString(),
                                   values.value(QStringLiteral("F_KD_KOM_NR_2")).toString(),
                                   values.value(QStringLiteral("F_KD_KOM_NR_3")).toString()));
            fFound.append(values);
        }
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        return false;
    }
    if (fFound.isEmpty()) {
        FormMsgInfoOk(this, QStringLiteral("No drawing found"));
        return false;
    }
    {
        // Kept quiet in a block of its own, so that the signals work again for the selection that
        // follows.
        const QSignalBlocker quiet(FoundProjects);
        FoundProjects->setRowCount(int(fFound.size()));
        for (int r = 0; r < fFound.size(); ++r)
            for (int c = 0; c < int(std::size(GridColumns)); ++c)
                SetCell(FoundProjects, r, c, fFound.at(r).value(QString::fromLatin1(GridColumns[c].first)).toString().trimmed());
    }
    FoundProjects->setCurrentCell(0, 0);
    // Runs the handler that loads the first project's supports, whether or not setCurrentCell
    // signalled a change. The loop below reads that grid, so it must be filled by now.
    emit FoundProjects->currentCellChanged(0, 0, -1, -1);
    // The cursor on the first support that matches.
    const int markColumn = 8;
    // Both column numbers are positions in SupportColumns.
    const int keyColumn = 2;
    const QString key = running != 0 ? QString::number(ComposeSupportKey(user, running)) : QString();
    // Repeats the query's conditions on the displayed texts, since the grid holds all supports of
    // the project and not just the matching ones. If no text agrees, the cursor is left alone.
    for (int r = 0; r < FoundSupports->rowCount(); ++r) {
        const bool markOk = mark.isEmpty() || FoundSupports->item(r, markColumn)->text().contains(mark);
        const bool keyOk = key.isEmpty() || FoundSupports->item(r, keyColumn)->text() == key;
        if (markOk && keyOk) {
            FoundSupports->setCurrentCell(r, 0);
            break;
        }
    }
    return true;
}

// ---- the working project

bool TFMIVP::ChangeWorkingProject(qint64 id)
{
    // The leading "::" calls the global function of the same name; without it the method would
    // call itself without end. Only after it succeeds are the page refreshed and the change
    // reported.
    try {
        ::ChangeWorkingProject(id);
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        return false;
    }
    ShowCurrentProject();
    FormMsgInfoOk(this, QStringLiteral("Current project changed!"));
    return true;
}

bool TFMIVP::SelectWorkingProjectClick(bool fromSearch)
{
    // Takes the project from the search hits or from the project list, depending on the button's
    // tab. False when nothing is selected or the question is not answered with yes.
    const qint64 id = fromSearch ? FoundProjectId() : SelectedProjectId();
    if (id < 0)
        return false;
    if (FormMsgConfirmYesNo(this, QStringLiteral("Do you really want to change the current project?")) != mrYes)
        return false;
    return ChangeWorkingProject(id);
}

bool TFMIVP::SelectWorkingFromDialog()
{
    // Lets the user pick a project in a dialog that works with this window's connection and starts
    // on the working project. No further question follows, since accepting the dialog is the
    // confirmation.
    TFMIVP_SELECT dialog(this, &fConnection);
    dialog.SelectId(ZapraConfig().CurrentProject().GetProjectId());
    if (RunSelectDialog(dialog) != QDialog::Accepted)
        return false;
    const qint64 id = dialog.SelectedId();
    if (id < 0)
        return false;
    return ChangeWorkingProject(id);
}

// ---- new, modify, delete

void TFMIVP::EnableListControls(bool on)
{
    // Covers the project grid and the buttons beside it; the filter boxes and the other tabs stay
    // usable.
    for (QWidget *w : {static_cast<QWidget *>(DBGrid1), static_cast<QWidget *>(DeleteProject),
                       static_cast<QWidget *>(ModifyProject), static_cast<QWidget *>(NewProject),
                       static_cast<QWidget *>(SelectWorkingProjects)})
        w->setEnabled(on);
}

int TFMIVP::AskProjectValues(TFMIVP_EDIT &dialog)
{
    // New and modify both pass through here, so replacing RunEditDialog affects both.
    return RunEditDialog(dialog);
}

namespace {

// Hands the row to the dialog by position, so the order here must follow the parameters of
// InitializeEditFields. A missing value arrives as empty text, a number that cannot be read as 0.
void FillEditFrom(TFMIVP_EDIT &dialog, const QVariantMap &v)
{
    const auto t = [&](const char *f) { return v.value(QString::fromLatin1(f)).toString().trimmed(); };
    const auto n = [&](const char *f) { return v.value(QString::fromLatin1(f)).toInt(); };
    dialog.InitializeEditFields(t("F_SYS"), t("F_ANL"), t("F_BEST"), n("F_KD_KOM_NR_1"), n("F_KD_KOM_NR_2"),
                                n("F_KD_KOM_NR_3"), t("F_BEST_KOM_NR"), t("F_BEST_NR"), t("F_BEARB"), t("F_FREI_UEBER"),
                                t("F_FREI_TEXT"), t("F_SCHRIFT_1"), t("F_SCHRIFT_2"), t("PRJ_NAME"),
                                t("PRJ_DESCRIPTION"));
}

} // namespace

bool TFMIVP::NewProjectClick()
{
    TFMIVP_EDIT dialog(this);
    const qint64 selected = SelectedProjectId();
    // The defaults come from the row selected in the list, which need not be the working project.
    // The question is skipped when no row is selected; the dialog then opens without values from
    // here.
    if (selected >= 0 && FormMsgConfirmYesNo(this, QStringLiteral("Use current project information as default?")) == mrYes)
        FillEditFrom(dialog, fRows.at(fVisible.at(DBGrid1->currentRow())).values);
    if (AskProjectValues(dialog) != QDialog::Accepted)
        return false;
    // A negative result means that no project was added. The name is trimmed, and the description
    // is cut to its first 400 characters.
    const qint64 id = AddProjectRecord(
        dialog.EditF_SYS->text(), dialog.EditF_ANL->text(), dialog.EditF_BEST->text(), dialog.EditF_KD_KOM_NR_1->Value(),
        dialog.EditF_KD_KOM_NR_2->Value(), dialog.EditF_KD_KOM_NR_3->Value(), dialog.EditF_BEST_KOM_NR->text(),
        dialog.EditF_BEST_NR->text(), dialog.EditF_BEARB->text(), dialog.EditF_FREI_UEBER->text(),
        dialog.EditF_FREI_TEXT->text(), dialog.EditF_SCHRIFT_1->text(), dialog.EditF_SCHRIFT_2->text(),
        dialog.EditPrjName->text().trimmed(), dialog.MemoPrjDescription->toPlainText().left(400));
    if (id < 0)
        return false; // AddProjectRecord said why
    // The reload has to come before the switch below: ShowCurrentProject looks the project up in
    // fRows and would find nothing for a new ID.
    LoadProjects();
    FillFilterBoxes();
    SelectProject(id);
    if (FormMsgConfirmYesNo(this, QStringLiteral("Should the active project be changed to the newly created project?"))
        == mrYes)
        ChangeWorkingProject(id);
    SelectProject(id);
    return true;
}

bool TFMIVP::ModifyProjectClick()
{
    // The ID is taken before the dialog opens and serves for the update, the new selection and the
    // comparison with the working project.
    const qint64 id = SelectedProjectId();
    if (id < 0)
        return false;
    // From here on the method must not return early, because the controls are enabled again only
    // near its end.
    EnableListControls(false);
    TFMIVP_EDIT dialog(this);
    FillEditFrom(dialog, fRows.at(fVisible.at(DBGrid1->currentRow())).values);
    bool changed = false;
    if (AskProjectValues(dialog) == QDialog::Accepted) {
        changed = UpdateProjectRecord(
            dialog.EditF_SYS->text(), dialog.EditF_ANL->text(), dialog.EditF_BEST->text(), id,
            dialog.EditF_KD_KOM_NR_1->Value(), dialog.EditF_KD_KOM_NR_2->Value(), dialog.EditF_KD_KOM_NR_3->Value(),
            dialog.EditF_BEST_KOM_NR->text(), dialog.EditF_BEST_NR->text(), dialog.EditF_BEARB->text(),
            dialog.EditF_FREI_UEBER->text(), dialog.EditF_FREI_TEXT->text(), dialog.EditF_SCHRIFT_1->text(),
            dialog.EditF_SCHRIFT_2->text(), dialog.EditPrjName->text().trimmed(),
            dialog.MemoPrjDescription->toPlainText().left(400));
    }
    // Reloaded after a cancelled dialog too; the selection then goes back to the same project.
    LoadProjects();
    FillFilterBoxes();
    SelectProject(id);
    if (changed && id == ZapraConfig().CurrentProject().GetProjectId()) {
        // The user's row holds the working project's header for new drawings
        // and goes back into the project row at the next switch: without the
        // edit there, the switch would undo it.
        try {
            CopyProjectHeaderToUserDefaults();
        } catch (const std::exception &e) {
            FormMsgErrorOk(this, QStringLiteral("Project data changes couldn't be stored!\r\n\r\n") + QString::fromUtf8(e.what()));
        }
        // Outside the try block, so the first tab shows the edited values even when copying them
        // to the user's row failed.
        ShowCurrentProject();
    }
    EnableListControls(true);
    return changed;
}

bool TFMIVP::DeleteProjectClick()
{
    const qint64 id = SelectedProjectId();
    if (id < 0)
        return false;
    // Counted in the database and not from fRows, so projects added elsewhere since the last load
    // are included. The window needs at least one project, as CanClose also demands.
    const int projects =
        fConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM PRJINF10")).toInt();
    if (projects <= 1) {
        FormMsgInfoOk(this, QStringLiteral("At least one project must exist!\rTherefore the last existing project can't be deleted!"));
        return false;
    }
    // Decides both the question asked and whether drawings are deleted below.
    const int supports =
        fConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM KONSTR10 WHERE K_PRJINF_ID = ?"), {id}).toInt();
    const QString name = fRows.at(fVisible.at(DBGrid1->currentRow())).values.value(QStringLiteral("PRJ_NAME")).toString().trimmed();
    const QString question = supports > 0 ? QStringLiteral("The project contains drawings!\rYou really want to delete the drawing?")
                                          : QStringLiteral("Do you really want to delete the project \"%1\"?").arg(name);
    if (FormMsgConfirmYesNo(this, question) != mrYes)
        return false;
    try {
        // The drawings and the project go together (parts lists and extra
        // items follow their drawings by the schema's cascades).
        zapra::db::TransactionGuard transaction(fConnection);
        // The drawings go first because they refer to the project through K_PRJINF_ID.
        if (supports > 0)
            fConnection.exec(QStringLiteral("delete from konstr10 where K_PRJINF_ID = ?"), {id});
        fConnection.exec(QStringLiteral("delete from prjinf10 where ID = ?"), {id});
        transaction.commit();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QStringLiteral("Project couldn't be deleted!\r\n\r\n") + QString::fromUtf8(e.what()));
        FormMsgInfoOk(this, QStringLiteral("Project not deleted!"));
        return false;
    }
    LoadProjects();
    FillFilterBoxes();
    if (DM_ZAPRA_PRJDB != nullptr) {
        // Brings the program's shared data sets up to date. The deletion is already committed
        // here, so a failure is swallowed and does not turn the result into "not deleted".
        try {
            DM_ZAPRA_PRJDB->PRJINF.refresh();
            DM_ZAPRA_PRJDB->KONSTR.invalidateRows();
        } catch (const std::exception &) {
        }
    }
    FormMsgInfoOk(this, QStringLiteral("Project deleted!"));
    // The stored ID now points to no project: the page is shown empty and a new choice is offered
    // at once. If the user cancels it, CanClose keeps the window open until a project is chosen.
    if (id == ZapraConfig().CurrentProject().GetProjectId()) {
        FormMsgWarningOk(this, QStringLiteral("Current project was deleted, please select a project!"));
        PageControl1->setCurrentIndex(0);
        ShowCurrentProject();
        SelectWorkingFromDialog();
    }
    return true;
}

// ---- closing

bool TFMIVP::CanClose()
{
    // Checks whether the window may close. The filters are emptied first, because ListedIds knows
    // only visible projects and a filter could hide the working one; the timer is stopped and the
    // signals are blocked so that no late refresh follows.
    FilterTimer->stop();
    for (QComboBox *box : {FilterOfferNo, FilterName, FilterSystem, FilterCustomer, FilterPlant}) {
        const QSignalBlocker quiet(box);
        box->setEditText(QString());
    }
    // Reads the table again, so the two checks below judge the present state and not the one from
    // the last load.
    LoadProjects();
    if (fRows.isEmpty()) {
        // Index 1 is the "Projects" tab, where a project can be created or chosen.
        PageControl1->setCurrentIndex(1);
        FormMsgWarningOk(this, QStringLiteral("At least one project must exist, please create a new project!"));
        return false;
    }
    if (!ListedIds().contains(ZapraConfig().CurrentProject().GetProjectId())) {
        PageControl1->setCurrentIndex(1);
        FormMsgWarningOk(this, QStringLiteral("No current project selected, please select a project as current project!"));
        return false;
    }
    return true;
}

void TFMIVP::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open; CanClose has already told the user why.
    if (!CanClose()) {
        event->ignore();
        return;
    }
    TTravikForm::closeEvent(event);
}

#include "moc_MIVP.cpp"
