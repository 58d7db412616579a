#include "forms/FtemplateSelGrids.h"
#include "common/CommonTexts.h"

#include "common/LanguageModules.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

constexpr TResStringRec SColNr{62300, "Nr."};
constexpr TResStringRec SColPrgNr{62301, "Prg.-Nr."};
constexpr TResStringRec SColPosNr{62302, "Pos Nr."};
constexpr TResStringRec SColCusDrwNr{62303, "Cus. Drw N°"};
constexpr TResStringRec SColCalcNr{62304, "Calc N°"};

const QString CurrentProjectIdParam = QStringLiteral(":CurrentProjectId");

// Qt stacks override cursors, so each set needs exactly one restore. The destructor does it even
// when ListeAufbauen leaves by an exception, and copying is deleted because a copy would restore
// twice.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

QFrame *NewPanel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

QString FieldText(const QSqlRecord &record, const char *name)
{
    // A field the record does not have gives an invalid QVariant, which counts as null, so a
    // DefaultQuery with fewer columns produces empty cells.
    const QVariant value = record.value(QString::fromLatin1(name));
    return value.isNull() ? QString() : value.toString().trimmed();
}

} // namespace

QPushButton *NewListButton(QWidget *parent, const char *name, const char *caption, int width)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedWidth(width);
    // Push buttons in a dialog are auto-default, so without this the Enter key could trigger a
    // move button.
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
    // Equal stretches above and below the buttons keep them centred vertically.
    arrows->addStretch();
    for (QPushButton *button : buttons)
        arrows->addWidget(button);
    arrows->addStretch();
    auto *lists = new QHBoxLayout();
    lists->setSpacing(0);
    // With stretched set to rightPanel the factors are 0 for the left and 1 for the right panel;
    // with nullptr both are 1 and share the spare width.
    lists->addWidget(leftPanel, stretched == nullptr || stretched == leftPanel ? 1 : 0);
    lists->addWidget(buttonPanel);
    lists->addWidget(rightPanel, stretched == nullptr || stretched == rightPanel ? 1 : 0);
    return lists;
}

// Call this after prepare, since preparing a statement discards earlier bindings. The lookahead
// stops a name from matching the start of a longer one: the key Nr is found in ":Nr)" but not in
// ":Nr2". The key is escaped so that special characters in it are taken literally.
void BindNamedParameters(QSqlQuery &query, const QString &sql, const QVariantMap &parameters)
{
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        // Only names the statement holds (a whole word after the colon).
        const QRegularExpression placeholder(
            QStringLiteral(":%1(?![A-Za-z0-9_$])").arg(QRegularExpression::escape(it.key())),
            QRegularExpression::CaseInsensitiveOption);
        if (sql.contains(placeholder))
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
    }
}

void InitSelGridColumns(TTravikGrid *grid)
{
    // Grids that already have more than six columns keep them; the extra ones get no title or
    // width here.
    if (grid->ColCount() < 6)
        grid->SetColCount(6);
    const int widths[] = {40, 50, 100, 100, 100, 0};
    grid->ColTitles({LoadResString(SColNr), LoadResString(SColPrgNr), LoadResString(SColPosNr),
                     LoadResString(SColCusDrwNr), LoadResString(SColCalcNr), QString()});
    for (int col = 0; col < 6; ++col) {
        // Width 0 marks a hidden column. Column 5 holds the support key and must stay filled,
        // because TFMULSELECT reads its result from there.
        grid->setColumnHidden(col, widths[col] == 0);
        grid->SetColWidth(col, widths[col]);
    }
}

void TSelektQuery::Open(zapra::db::Connection &connection, qint32 currentProjectId)
{
    // The filter is recognised by comparing the whole statement text, so SQL must be assigned from
    // DrawingSelectionSql unchanged for its values to be bound.
    Open(connection, currentProjectId, SQL == DrawingSelectionSql ? DrawingSelectionParameters : QVariantMap());
}

void TSelektQuery::Open(zapra::db::Connection &connection, qint32 currentProjectId, const QVariantMap &parameters)
{
    // The old records go first, so a failing statement leaves the query empty rather than showing
    // the previous rows.
    fRecords.clear();
    QSqlQuery query(connection.database());
    // Forward-only mode has to be set before exec. It is enough here because the rows are read
    // once and copied into fRecords.
    query.setForwardOnly(true);
    if (!query.prepare(SQL))
        throw zapra::db::DbError(query.lastError().text(), SQL);
    if (SQL.contains(CurrentProjectIdParam, Qt::CaseInsensitive))
        query.bindValue(CurrentProjectIdParam, currentProjectId);
    BindNamedParameters(query, SQL, parameters);
    if (!query.exec())
        throw zapra::db::DbError(query.lastError().text(), SQL);
    while (query.next())
        fRecords.append(query.record());
    query.finish();
}

T_TemplateFormSelGrids::T_TemplateFormSelGrids(QWidget *owner)
    : TTravikForm(owner)
{
    // This statement is only a preset: a derived FormCreate can replace it before calling the base
    // version, which runs the query.
    fDefaultQuery = QStringLiteral(
        "select K_F_NR_AUS, K_NR, K_POS_NR, K_LFD_NR, K_CALC_NR, K_KDN_ZNR, K_NR_ANL, K_REVIS, K_BEARB, K_DAT_BEARB "
        "from konstr10 where K_PRJINF_ID = :CurrentProjectId");
    setObjectName(QStringLiteral("TemplateFormSelGrids"));

    Panel1 = NewPanel(this, "Panel1");
    Selktion = new QCheckBox(LoadResString(commontexts::Selection), Panel1);
    Selktion->setObjectName(QStringLiteral("Selktion"));
    auto *topStrip = new QHBoxLayout(Panel1);
    topStrip->setContentsMargins(4, 2, 4, 2);
    topStrip->addWidget(Selktion);
    topStrip->addStretch();

    Panel5 = NewPanel(this, "Panel5");
    Panel2 = NewPanel(Panel5, "Panel2");
    StringGrid1 = new TTravikGrid(Panel2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    Panel3 = NewPanel(Panel5, "Panel3");
    NachRechts = NewListButton(Panel3, "NachRechts", ">>");
    SingelRechts = NewListButton(Panel3, "SingelRechts", ">");
    SingleLinks = NewListButton(Panel3, "SingleLinks", "<");
    NachLinks = NewListButton(Panel3, "NachLinks", "<<");
    Panel4 = NewPanel(Panel5, "Panel4");
    StringGrid2 = new TTravikGrid(Panel4);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));

    QHBoxLayout *lists =
        LayOutDrawingLists(Panel2, StringGrid1, Panel3, {NachRechts, SingelRechts, SingleLinks, NachLinks}, Panel4, StringGrid2);
    Panel3->setFixedWidth(34);
    // LayOutDrawingLists returns a layout without a parent; Panel5 takes ownership of it here.
    Panel5->setLayout(lists);
    lists->setContentsMargins(0, 0, 0, 0);

    fFormLayout = new QVBoxLayout(this);
    fFormLayout->setContentsMargins(0, 0, 0, 0);
    fFormLayout->setSpacing(0);
    fFormLayout->addWidget(Panel1);
    fBodyLayout = new QHBoxLayout();
    fBodyLayout->setSpacing(0);
    fBodyLayout->addWidget(Panel5, 1);
    fFormLayout->addLayout(fBodyLayout, 1);

    for (TTravikGrid *grid : {StringGrid1, StringGrid2}) {
        grid->SetColCount(6);
        grid->verticalHeader()->setDefaultSectionSize(18);
        grid->verticalHeader()->setMinimumSectionSize(18);
        grid->SetEnableDrapDrop(true);
        grid->SetShowSortMarker(true);
        grid->SetSortAfterInsert(true);
        grid->OnGetColType = [](int col) { return col == 2 ? 0 : 1; };
        // The viewport also changes width when a vertical scroll bar appears, without any resize
        // of the window, so it is watched separately.
        grid->viewport()->installEventFilter(this);
        grid->OnDragDrop = [this](TTravikGrid *sender, TTravikGrid *source) { StringGridsDragDrop(sender, source); };
        // The lists are checked again once the dropped rows arrived.
        grid->OnRowsDropped = [this](TTravikGrid *sender, TTravikGrid *) { ToDoAfterNewSelction(sender); };
    }

    connect(SingelRechts, &QPushButton::clicked, this, [this] { SingelRechtsClick(); });
    connect(NachRechts, &QPushButton::clicked, this, [this] { NachRechtsClick(); });
    connect(NachLinks, &QPushButton::clicked, this, [this] { NachLinksClick(); });
    connect(SingleLinks, &QPushButton::clicked, this, [this] { SingleLinksClick(); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] {
        Move([this] { StringGrid1->SelectionMoveTo(StringGrid2); }, StringGrid1);
    });
    connect(StringGrid2, &QTableWidget::cellDoubleClicked, this, [this] {
        Move([this] { StringGrid2->SelectionMoveTo(StringGrid1); }, StringGrid2);
    });
    // Unlike toggled, clicked is not emitted by setChecked, so setting the box in FormCreate or
    // ListeAufbauen does not start another rebuild.
    connect(Selktion, &QCheckBox::clicked, this, [this] { SelktionClick(); });
    resize(600, 400);
}

void T_TemplateFormSelGrids::EnsureFormCreated()
{
    if (fFormCreated)
        return;
    // The flag is set before the call so that showing the form from within FormCreate does not run
    // it a second time.
    fFormCreated = true;
    FormCreate();
}

void T_TemplateFormSelGrids::showEvent(QShowEvent *event)
{
    EnsureFormCreated();
    TTravikForm::showEvent(event);
}

void T_TemplateFormSelGrids::resizeEvent(QResizeEvent *event)
{
    TTravikForm::resizeEvent(event);
    FormResize();
}

bool T_TemplateFormSelGrids::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed; the result comes from the base class, so the grid still handles
    // its own resize.
    if (event->type() == QEvent::Resize && (watched == StringGrid1->viewport() || watched == StringGrid2->viewport()))
        FormResize();
    return TTravikForm::eventFilter(watched, event);
}

void T_TemplateFormSelGrids::FormCreate()
{
    TTravikForm::FormCreate();
    InitSelGridColumns(StringGrid1);
    InitSelGridColumns(StringGrid2);
    // While this is set, ListeAufbauen ignores FilterOffQuery and may switch off a filter that
    // finds nothing.
    InFormCreate = true;
    const bool filterSet = !DrawingSelectionSql.isEmpty();
    Selktion->setEnabled(filterSet);
    Selktion->setChecked(filterSet && ShowSelectionFlag && RemembersSelection);
    // A failed load is reported and the window still opens, with InFormCreate reset below.
    try {
        ListeAufbauen();
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
    InFormCreate = false;
}

qint64 T_TemplateFormSelGrids::GetProjectId() const
{
    return qint64(ZapraConfig().CurrentProject().GetProjectId());
}

void T_TemplateFormSelGrids::ListeAufbauen()
{
    WaitCursor wait;
    StringGrid1->Clear();
    if (!KeepsChosenOnRebuild)
        StringGrid2->Clear();
    StringGrid1->BeginUpdate();
    // A local guard ends the update on each way out, including the exceptions thrown below for a
    // missing database or a failing statement.
    struct EndUpdate
    {
        TTravikGrid *grid;
        ~EndUpdate() { grid->EndUpdate(); }
    } endUpdate{StringGrid1};

    if (DM_ZAPRA_PRJDB == nullptr)
        throw zapra::db::DbError(QStringLiteral("The project database is not open."));
    zapra::db::Connection &connection = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    const auto projectId = qint32(GetProjectId() & 0xFFFFFFFF);

    SelektQuery.Close();
    const bool filtered = Selktion->isEnabled() && Selktion->isChecked();
    // During creation the default query is used; later, switching the filter off uses
    // FilterOffQuery if one is set.
    const QString unfiltered = InFormCreate || fFilterOffQuery.isEmpty() ? fDefaultQuery : fFilterOffQuery;
    SelektQuery.SQL = filtered ? DrawingSelectionSql : unfiltered;
    SelektQuery.Open(connection, projectId);
    // If the remembered filter matches no drawing when the window opens, the box is cleared and
    // the default list is loaded instead. Afterwards an empty filter result stays as it is,
    // because the user asked for it.
    if (InFormCreate && Selktion->isChecked() && SelektQuery.RecordCount() == 0) {
        Selktion->setChecked(false);
        SelektQuery.Close();
        SelektQuery.SQL = fDefaultQuery;
        SelektQuery.Open(connection, projectId);
    }

    StringGrid1->SetRowCount(2);
    // Three records give a count of 3 and fill rows 1 to 3, row 0 being the title. Without records
    // one row remains.
    StringGrid1->setRowCount(SelektQuery.RecordCount() > 0 ? SelektQuery.RecordCount() : 1);
    int row = 1;
    for (const QSqlRecord &record : SelektQuery.Records()) {
        // The order must match the titles in InitSelGridColumns, with the key K_F_NR_AUS last in
        // column 5.
        const QString cells[] = {FieldText(record, "K_LFD_NR"),  FieldText(record, "K_NR"),
                                 FieldText(record, "K_POS_NR"),  FieldText(record, "K_KDN_ZNR"),
                                 FieldText(record, "K_CALC_NR"), FieldText(record, "K_F_NR_AUS")};
        for (int col = 0; col < 6; ++col)
            StringGrid1->SetCells(col, row, cells[col]);
        // Extra cells are filled before sorting, while the row number still belongs to this
        // record.
        FillExtraCells(record, row);
        ++row;
    }
    // Column 0 is sorted last and therefore decides the final order.
    StringGrid1->SortOnCol(1, true);
    StringGrid1->SortOnCol(0, true);
}

// Data cells 101, blank and 103 give "101,,103": blank cells keep their place.
QString T_TemplateFormSelGrids::GetDelimitedColumnsTextFromStringGrid(const TTravikGrid *sg, int ColNum) const
{
    // The title row is never part of the list.
    QStringList texts;
    for (int row = 1; row < sg->RowCount(); ++row)
        texts << sg->Cells(ColNum, row);
    if (sg->IsEmpty())
        return QString();
    return texts.join(u',');
}

void T_TemplateFormSelGrids::ToDoAfterNewSelction(QObject *)
{
    // This puts column 2 back to 100, so the FormResize call has to come after the loop.
    for (TTravikGrid *grid : {StringGrid1, StringGrid2}) {
        const int widths[] = {40, 50, 100, 100, 100, 0};
        for (int col = 0; col < 6 && col < grid->ColCount(); ++col)
            grid->SetColWidth(col, widths[col]);
    }
    // Windows that fit a column to the list's width do so again.
    FormResize();
}

void T_TemplateFormSelGrids::Move(const std::function<void()> &move, QObject *sender)
{
    try {
        move();
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
    // This also runs after a failed move, so that buttons depending on the lists match what they
    // now hold.
    ToDoAfterNewSelction(sender);
}

void T_TemplateFormSelGrids::SingelRechtsClick()
{
    Move([this] { StringGrid1->SelectionMoveTo(StringGrid2); }, SingelRechts);
}

void T_TemplateFormSelGrids::NachRechtsClick()
{
    Move([this] { StringGrid1->MoveAllTo(StringGrid2); }, NachRechts);
}

void T_TemplateFormSelGrids::NachLinksClick()
{
    Move([this] { StringGrid2->MoveAllTo(StringGrid1); }, NachLinks);
}

void T_TemplateFormSelGrids::SingleLinksClick()
{
    Move([this] { StringGrid2->SelectionMoveTo(StringGrid1); }, SingleLinks);
}

void T_TemplateFormSelGrids::StringGridsDragDrop(TTravikGrid *Sender, TTravikGrid *)
{
    ToDoAfterNewSelction(Sender);
}

void T_TemplateFormSelGrids::SelktionClick()
{
    if (InFormCreate)
        return;
    try {
        ListeAufbauen();
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
    // The rebuild may have cleared the right list, so buttons that depend on it must be checked
    // again.
    ToDoAfterNewSelction(Selktion);
}

void T_TemplateFormSelGrids::FormClose()
{
    // A box cleared by ListeAufbauen because the filter found nothing is stored as off too, and
    // the next window then starts unfiltered.
    if (RemembersSelection)
        ShowSelectionFlag = Selktion->isChecked();
}

void T_TemplateFormSelGrids::done(int result)
{
    // Accepting and rejecting both arrive here, and FormClose runs while the grids still hold
    // their rows.
    FormClose();
    TTravikForm::done(result);
}

#include "moc_FtemplateSelGrids.cpp"
