/*
 * Lets the user narrow a project's drawings by ticked criteria and shows the matches in a
 * read-only grid. The boxes and edits are gathered into one criteria object, BuildDrawingSelection
 * turns that into SQL with parameters, and the query's records are copied as text into the grid's
 * model. The first show runs a starting query; after that a successful GO replaces the rows and
 * publishes its selection to the rest of the program. A failed query shows its error and leaves
 * the rows and the published selection as they were. Column order is shared between the field
 * list, the titles and the width calculation, so these change together.
 */
#include "lists/gui/MIV51.h"
#include "common/LanguageModules.h"

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "common/FormatSettings.h"
#include "common/MultiLang.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "platform/db/DbError.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

using zapra::lists::TDrawingSelectionCriteria;

namespace {

// Holds the wait cursor for one scope. Qt keeps override cursors on a stack, so each push needs
// exactly one pop, and the destructor gives it even when a query throws.
struct SelectionWaitCursor
{
    SelectionWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SelectionWaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop a second time and take away a cursor that some outer scope had set.
    SelectionWaitCursor(const SelectionWaitCursor &) = delete;
    SelectionWaitCursor &operator=(const SelectionWaitCursor &) = delete;
};

// Titles by column position, matching Fields() entry for entry. A field added there without a
// title here falls through to Qt's default header, and one inserted in the middle shifts the
// titles after it.
constexpr TResStringRec RowTitles[] = {{65110, "Lfd. Nr."},  {65111, "Prg.Id."},
                                       {65112, "Anl.Nr."},   {65113, "Rev."},
                                       {65114, "U-Positions-Nr."}, {65115, "Kdn.-Zeichnungs-Nr."},
                                       {65116, "Calculation point"}, {65117, "Bearbeiter"},
                                       {65118, "Erstellt"}};

} // namespace

// The list is built once, on the first call, and its order is the grid's column order. SetRows
// reads the record by these names and columnCount takes its size from here. FormResize addresses
// columns by number, with 7 as the flexible one and 8 as the date, so a reordering must be carried
// over there too.
const QStringList &TDrawingRowsModel::Fields()
{
    static const QStringList fields{QStringLiteral("K_LFD_NR"),  QStringLiteral("K_NR"),      QStringLiteral("K_NR_ANL"),
                                    QStringLiteral("K_REVIS"),   QStringLiteral("K_POS_NR"),  QStringLiteral("K_KDN_ZNR"),
                                    QStringLiteral("K_CALC_NR"), QStringLiteral("K_BEARB"),   QStringLiteral("K_DAT_BEARB")};
    return fields;
}

// Replaces the whole content. Cells are turned into display text here, once, so the model needs
// neither the records nor the query afterwards.
void TDrawingRowsModel::SetRows(const QList<QSqlRecord> &records)
{
    // The reset has to enclose every change to the two lists: views drop their indexes and
    // selection at the start and read the new row count at the end.
    beginResetModel();
    fRows.clear();
    fKeys.clear();
    fRows.reserve(records.size());
    fKeys.reserve(records.size());
    const QStringList &fields = Fields();
    for (const QSqlRecord &record : records) {
        QStringList cells;
        cells.reserve(fields.size());
        for (const QString &field : fields) {
            const QVariant value = record.value(field);
            // A null column becomes an empty cell. So does a field the record does not have,
            // because QSqlRecord returns an invalid value for an unknown name instead of failing.
            if (value.isNull())
                cells << QString();
            else if (value.metaType().id() == QMetaType::QDate)
                cells << FormatShortDate(value.toDate());
            else
                cells << value.toString().trimmed();
        }
        fRows.append(cells);
        // Appended in step with fRows, so row n of the grid belongs to key n. A null key is stored
        // as 0, which is also what Key() returns for a row out of range.
        fKeys.append(record.value(QStringLiteral("K_F_NR_AUS")).toLongLong());
    }
    endResetModel();
}

int TDrawingRowsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent means a cell, and cells have no children.
    return parent.isValid() ? 0 : int(fRows.size());
}

int TDrawingRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Fields().size());
}

QVariant TDrawingRowsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // value() yields an empty list or string when the position is out of range, so a stale index
    // gives an empty cell and not an access past the end.
    return fRows.value(index.row()).value(index.column());
}

QVariant TDrawingRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The bounds are checked against the title table, since the section number is used as an index
    // into it. Other roles and the vertical header are left to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= int(std::size(RowTitles)))
        return QAbstractTableModel::headerData(section, orientation, role);
    return LoadResString(RowTitles[section]);
}

namespace {

QCheckBox *NewCheck(QWidget *parent, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit *NewEdit(QWidget *parent, const char *name, int maxLength, const QString &text = QString())
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    // A value longer than its column could never match, and Firebird
    // refuses to bind it.
    edit->setMaxLength(maxLength);
    return edit;
}

// The limits admit 0 to 2147483647. A fresh pair of such edits therefore stands for the range 0 to
// 0 until the user types something.
TIntegerEdit *NewNumber(QWidget *parent, const char *name)
{
    auto *edit = new TIntegerEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetDigits(0);
    // Every number a drawing can hold (INTEGER columns).
    edit->SetMax(INT_MAX);
    edit->SetMin(0);
    edit->SetValue(0);
    return edit;
}

QDateEdit *NewDate(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    // The popup is a window of its own: it takes the user's language only
    // when given it.
    edit->setLocale(InterfaceLanguageLocale());
    edit->calendarWidget()->setLocale(InterfaceLanguageLocale());
    // The program's own date pattern takes precedence over the locale's format; with no pattern
    // set, the picker keeps its default.
    if (!DateFormatPattern.isEmpty())
        edit->setDisplayFormat(DateFormatPattern);
    return edit;
}

QLabel *NewLabel(QWidget *parent, const char *caption)
{
    return new QLabel(QString::fromUtf8(caption), parent);
}

} // namespace

// Builds the widgets with their starting values first and connects them afterwards. That order
// matters: setting today's date, 0 or "%" after the connections were made could tick criteria the
// user never touched.
TFMIV51::TFMIV51(QWidget *owner)
    : TTravikForm(owner)
{
    setObjectName(QStringLiteral("FMIV51"));

    PanelToolBar = new QFrame(this);
    PanelToolBar->setObjectName(QStringLiteral("PanelToolBar"));
    PanelToolBar->setFrameShape(QFrame::StyledPanel);
    auto *bar = new QHBoxLayout(PanelToolBar);
    bar->setContentsMargins(4, 2, 4, 2);
    // Buttons appear on the bar in the order of these calls.
    const auto tool = [this, bar](const char *name, const QString &caption, const QString &hint) {
        auto *button = new QToolButton(PanelToolBar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        button->setToolTip(hint);
        button->setMinimumSize(37, 35);
        bar->addWidget(button);
        return button;
    };
    BitBtn1 = tool("BitBtn1", QString(), QStringLiteral("Return to main menu"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    SELKButton = tool("SELKButton", QStringLiteral("GO"), QStringLiteral("Start processing"));
    STORE = tool("STORE", QString(), LoadResString({65119, "Zeichnung sichern"}));
    STORE->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // Stays disabled until a GO has succeeded.
    STORE->setEnabled(false);
    bar->addStretch();

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(Panel1);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    DatumCheck = NewCheck(Panel1, "DatumCheck", "Date");
    VonDate = NewDate(Panel1, "VonDate");
    BisDate = NewDate(Panel1, "BisDate");
    ZnrCheck = NewCheck(Panel1, "ZnrCheck", "Number");
    Lfd1 = NewNumber(Panel1, "Lfd1");
    Lfd2 = NewNumber(Panel1, "Lfd2");
    PrgCheck = NewCheck(Panel1, "PrgCheck", "Program no.");
    Prg1 = NewNumber(Panel1, "Prg1");
    Prg2 = NewNumber(Panel1, "Prg2");
    AnlCheck = NewCheck(Panel1, "AnlCheck", "Plant no.");
    Anl1 = NewEdit(Panel1, "Anl1", 5);
    Anl2 = NewEdit(Panel1, "Anl2", 5);
    UPosCheck = NewCheck(Panel1, "UPosCheck", "Hanger mark");
    Upos1 = NewEdit(Panel1, "Upos1", 32);
    Upos2 = NewEdit(Panel1, "Upos2", 32);
    KDNCheck = NewCheck(Panel1, "KDNCheck", "Customer drawing no.");
    Kdn1 = NewEdit(Panel1, "Kdn1", 25);
    Kdn2 = NewEdit(Panel1, "Kdn2", 25);
    BearbCheck = NewCheck(Panel1, "BearbCheck", "Manager");
    Bearb = NewEdit(Panel1, "Bearb", 20);
    Bearb->setToolTip(LoadResString({65120, "Eintrag A% sucht alle Begriffe beginnend mit A"}));
    InfoLineCheck = NewCheck(Panel1, "InfoLineCheck", "Drawings with additional comments");

    GroupBox1 = new QGroupBox(QStringLiteral("Wildcards"), Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    UPosLikeCheck = NewCheck(GroupBox1, "UPosLikeCheck", "U-Pos. =");
    Upos3 = NewEdit(GroupBox1, "Upos3", 32, QStringLiteral("%"));
    KDNLikeCheck = NewCheck(GroupBox1, "KDNLikeCheck", "Kdn-Zchg-Nr. =");
    KDNLikeCheck->setText(LoadResString({65121, "Kdn-Zchg-Nr. ="}));
    KDN3 = NewEdit(GroupBox1, "KDN3", 25, QStringLiteral("%"));
    auto *wild = new QGridLayout(GroupBox1);
    wild->addWidget(new QLabel(QStringLiteral("Examples: ABC%   %123%"), GroupBox1), 0, 0, 1, 2);
    wild->addWidget(UPosLikeCheck, 1, 0);
    wild->addWidget(Upos3, 1, 1);
    wild->addWidget(KDNLikeCheck, 2, 0);
    wild->addWidget(KDN3, 2, 1);

    // Puts one criterion on one grid row: box in column 0, labels in 1 and 3, inputs in 2 and 4. A
    // null input or label leaves its cell empty, as for the single manager edit or the comments
    // box, which has no input at all.
    const auto row = [&](int r, QCheckBox *box, QWidget *a, QWidget *b, const char *labelA = nullptr,
                         const char *labelB = nullptr) {
        grid->addWidget(box, r, 0);
        if (labelA)
            grid->addWidget(NewLabel(Panel1, labelA), r, 1);
        if (a)
            grid->addWidget(a, r, 2);
        if (labelB)
            grid->addWidget(NewLabel(Panel1, labelB), r, 3);
        if (b)
            grid->addWidget(b, r, 4);
    };
    row(0, DatumCheck, VonDate, BisDate, "From", "To");
    row(1, ZnrCheck, Lfd1, Lfd2);
    row(2, PrgCheck, Prg1, Prg2);
    row(3, AnlCheck, Anl1, Anl2);
    row(4, UPosCheck, Upos1, Upos2);
    row(5, KDNCheck, Kdn1, Kdn2);
    row(6, BearbCheck, Bearb, nullptr);
    row(7, InfoLineCheck, nullptr, nullptr);
    // Sits to the right of the inputs and spans rows 0 to 4.
    grid->addWidget(GroupBox1, 0, 5, 5, 1);
    // Column 6 holds nothing and takes the spare width, which keeps the criteria together at the
    // left.
    grid->setColumnStretch(6, 1);

    Rows = new TDrawingRowsModel(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model must be set before the first FormResize, which sets widths on columns that exist
    // only through it.
    DBGrid1->setModel(Rows);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    VonDate->installEventFilter(this);
    BisDate->installEventFilter(this);
    for (QDateEdit *date : {VonDate, BisDate})
        connect(date, &QDateEdit::dateChanged, this, [this] { DatumCheck->setChecked(true); });
    // Ticks the box on any text change, whether typed or set by code. It never unticks: emptying
    // an edit leaves its criterion active until the user clears the box.
    const auto checks = [this](QLineEdit *edit, QCheckBox *box) {
        connect(edit, &QLineEdit::textChanged, box, [box] { box->setChecked(true); });
    };
    checks(Lfd1, ZnrCheck);
    checks(Lfd2, ZnrCheck);
    checks(Prg1, PrgCheck);
    checks(Prg2, PrgCheck);
    checks(Anl1, AnlCheck);
    checks(Anl2, AnlCheck);
    checks(Upos1, UPosCheck);
    checks(Upos2, UPosCheck);
    checks(Kdn1, KDNCheck);
    checks(Kdn2, KDNCheck);
    // The mask checks its own box: ticking the range box would add a range
    // whose empty bounds match nothing.
    checks(KDN3, KDNLikeCheck);
    checks(Bearb, BearbCheck);

    connect(BitBtn1, &QToolButton::clicked, this, &QDialog::reject);
    connect(SELKButton, &QToolButton::clicked, this, [this] { SELKButtonClick(); });
    connect(STORE, &QToolButton::clicked, this, [this] { STOREClick(); });
    resize(900, 600);
}

// The rows are loaded before the base class handles the show, and the widths are set after it.
// FormResize runs on each show, the loading just on the first.
void TFMIV51::showEvent(QShowEvent *event)
{
    FormCreate();
    TTravikForm::showEvent(event);
    FormResize();
}

void TFMIV51::FormCreate()
{
    if (fCreated)
        return;
    // Set before the work, not after it, so a failed first query is not repeated on every later
    // show; GO is then the way to try again.
    fCreated = true;
    SetSubTitle(QStringLiteral("Select drawings"));
    TTravikForm::FormCreate();
    // A selection statement already in force takes precedence; the base statement serves when
    // there is none.
    Query1.SQL = DrawingSelectionSql.isEmpty() ? zapra::lists::DrawingSelectionBaseSql() : DrawingSelectionSql;
    try {
        OpenQuery1();
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
}

// Throws on failure and leaves the message to the caller. By then the wait cursor has been undone
// by unwinding, so the message box appears with the normal cursor.
void TFMIV51::OpenQuery1()
{
    SelectionWaitCursor wait;
    if (DM_ZAPRA_PRJDB == nullptr)
        throw zapra::db::DbError(QStringLiteral("The project database is not open."));
    Query1.Close();
    Query1.Open(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, qint32(ZapraConfig().CurrentProject().GetProjectId()));
    // The model makes its own copy of the text, which is why the query can be closed straight
    // after.
    Rows->SetRows(Query1.Records());
    Query1.Close();
}

// Copies every value, ticked or not, next to the flag of its box. With ZnrCheck ticked and 10 and
// 20 entered, number is true, numberFrom 10 and numberTo 20; unticked, the same bounds come with
// number false. Texts are passed as typed, without trimming.
TDrawingSelectionCriteria TFMIV51::Criteria() const
{
    TDrawingSelectionCriteria c;
    c.date = DatumCheck->isChecked();
    c.dateFrom = VonDate->date();
    c.dateTo = BisDate->date();
    c.number = ZnrCheck->isChecked();
    c.numberFrom = Lfd1->Value();
    c.numberTo = Lfd2->Value();
    c.program = PrgCheck->isChecked();
    c.programFrom = Prg1->Value();
    c.programTo = Prg2->Value();
    c.plant = AnlCheck->isChecked();
    c.plantFrom = Anl1->text();
    c.plantTo = Anl2->text();
    c.mark = UPosCheck->isChecked();
    c.markFrom = Upos1->text();
    c.markTo = Upos2->text();
    c.markMask = UPosLikeCheck->isChecked();
    c.markMaskText = Upos3->text();
    c.customerMask = KDNLikeCheck->isChecked();
    c.customerMaskText = KDN3->text();
    c.customer = KDNCheck->isChecked();
    c.customerFrom = Kdn1->text();
    c.customerTo = Kdn2->text();
    c.manager = BearbCheck->isChecked();
    c.managerMask = Bearb->text();
    c.comments = InfoLineCheck->isChecked();
    return c;
}

void TFMIV51::SELKButtonClick()
{
    // The same selection object is run and later published, so the filter handed on is the one
    // whose result the grid shows, even if the boxes change meanwhile.
    const zapra::lists::TDrawingSelection selection = zapra::lists::BuildDrawingSelection(Criteria(), Today);
    try {
        // Declared inside the try block so that it is gone before the handler opens its message
        // box.
        SelectionWaitCursor wait;
        if (DM_ZAPRA_PRJDB == nullptr)
            throw zapra::db::DbError(QStringLiteral("The project database is not open."));
        // An earlier attempt may have thrown before reaching its own Close, so the query is closed
        // before it gets new SQL.
        Query1.Close();
        Query1.SQL = selection.sql;
        Query1.Open(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, qint32(ZapraConfig().CurrentProject().GetProjectId()),
                    selection.parameters);
        Rows->SetRows(Query1.Records());
        Query1.Close();
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
        // Leaving here keeps a filter that could not be run from being published.
        return;
    }
    STORE->setEnabled(true);
    zapra::lists::PublishDrawingSelection(selection);
}

void TFMIV51::STOREClick()
{
    FormMsgInfoOk(this, QStringLiteral("Table MIV51 isn't used at the moment !"));
    STORE->setEnabled(false);
}

void TFMIV51::resizeEvent(QResizeEvent *event)
{
    TTravikForm::resizeEvent(event);
    FormResize();
}

// Shares the viewport width among the columns. At 1000 pixels the first seven get 66, 66, 66, 41,
// 215, 215 and 165, together 834. With a date column of 100, column 7 gets the remaining 66, or
// its header's own width if that is larger, in which case the grid scrolls sideways.
void TFMIV51::FormResize()
{
    const int width = DBGrid1->viewport()->width();
    const double shares[] = {0.0662, 0.0662, 0.0662, 0.0414, 0.2152, 0.2152, 0.1656};
    int used = 0;
    for (int col = 0; col < 7; ++col) {
        const int w = int(width * shares[col]);
        DBGrid1->setColumnWidth(col, w);
        used += w;
    }
    // Column 7 takes what is left beside the date column (the last), so the
    // date stays in view instead of behind the grid's right edge.
    DBGrid1->setColumnWidth(7, std::max(width - used - DBGrid1->columnWidth(8),
                                        DBGrid1->horizontalHeader()->sectionSizeHint(7)));
}

void TFMIV51::keyPressEvent(QKeyEvent *event)
{
    // Closes the form as BitBtn1 does and keeps the key from the base class.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TTravikForm::keyPressEvent(event);
}

bool TFMIV51::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == VonDate || watched == BisDate)) {
        // Entering a picker starts from today; that alone ticks nothing.
        const QSignalBlocker blockFrom(VonDate);
        // Both pickers are blocked because entering the first one sets both dates, and either
        // change would tick DatumCheck. The blockers end with this block, so the user's own
        // changes tick it again.
        const QSignalBlocker blockTo(BisDate);
        if (watched == VonDate)
            VonDate->setDate(QDate::currentDate());
        // Entering VonDate makes the range today to today. Entering BisDate moves the end alone,
        // so a start of 3 May already chosen stays.
        BisDate->setDate(QDate::currentDate());
    }
    if (event->type() == QEvent::Resize && watched == DBGrid1)
        FormResize();
    // The event is passed on in every case, so the pickers and the grid still do their own focus
    // and resize handling.
    return TTravikForm::eventFilter(watched, event);
}

#include "moc_MIV51.cpp"
