/*
 * Deletes drawings of the current project that the user has moved from a left grid to a right one,
 * asking before each deletion until the answer is All. The first show fills the left grid from
 * SelektQuery, and the checkbox runs that query again with another statement. Button moves and
 * dropped rows end in AfterMove, which ties the Delete button to the right grid having rows and
 * redoes the layout. The delete run uses the right grid as its queue: deleted, protected and
 * declined rows leave it, failed ones stay. Closing the dialog closes the query.
 */
#include "lists/gui/MIVS2.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "forms/FtemplateSelGrids.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "lists/gui/uDrawingLists.h"
#include "lists/gui/uGridKeys.h"
#include "lists/uDeleteDrawings.h"
#include "platform/db/DbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// Qt stacks override cursors, so every set needs exactly one restore. The destructor gives it back
// on early returns and exceptions too; copying is forbidden because a copy would restore a second
// time.
struct DeleteWaitCursor
{
    DeleteWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~DeleteWaitCursor() { QApplication::restoreOverrideCursor(); }
    DeleteWaitCursor(const DeleteWaitCursor &) = delete;
    DeleteWaitCursor &operator=(const DeleteWaitCursor &) = delete;
};

// The placeholder is filled by the project id handed to SelektQuery.Open.
const QString WholeProjectSql = QStringLiteral("select * from KONSTR10 where K_PRJINF_ID = :CurrentProjectId");

} // namespace

TFMIVS2::TFMIVS2(QWidget *owner)
    : TTravikForm(owner)
{
    setObjectName(QStringLiteral("FMIVS2"));

    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::StyledPanel);
    Panel4->setFixedHeight(41);
    ENDE = new QToolButton(Panel4);
    ENDE->setObjectName(QStringLiteral("ENDE"));
    ENDE->setToolTip(QStringLiteral("Return to main menu"));
    ENDE->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ENDE->setGeometry(4, 3, 37, 35);
    Loeschen = new QPushButton(QStringLiteral("Delete"), Panel4);
    Loeschen->setObjectName(QStringLiteral("Loeschen"));
    // Push buttons in a dialog are auto-default, so Enter could otherwise press Delete.
    Loeschen->setAutoDefault(false);
    // Nothing is chosen yet; AfterMove enables the button once the right grid has rows.
    Loeschen->setEnabled(false);
    Loeschen->setGeometry(200, 6, 130, 29);
    Selktion = new QCheckBox(QStringLiteral("Selection"), Panel4);
    Selktion->setObjectName(QStringLiteral("Selktion"));
    Selktion->setGeometry(50, 10, 120, 21);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    StringGrid1 = new TTravikGrid(Panel1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(34);
    SingelRechts = NewListButton(Panel2, "SingelRechts", ">", 30);
    SingleLinks = NewListButton(Panel2, "SingleLinks", "<", 30);
    NachRechts = NewListButton(Panel2, "NachRechts", ">>", 30);
    NACHLINKS = NewListButton(Panel2, "NACHLINKS", "<<", 30);
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    StringGrid2 = new TTravikGrid(Panel3);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    QHBoxLayout *lists = LayOutDrawingLists(Panel1, StringGrid1, Panel2, {NachRechts, SingelRechts, SingleLinks, NACHLINKS},
                                            Panel3, StringGrid2, Panel3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel4);
    layout->addLayout(lists, 1);
    layout->addWidget(StatusBar1);

    for (TTravikGrid *grid : {StringGrid1, StringGrid2}) {
        SetUpDrawingGrid(grid);
        // A drag between the grids does not pass through Move, so the drop needs the same
        // follow-up here.
        grid->OnRowsDropped = [this](TTravikGrid *, TTravikGrid *) { AfterMove(); };
        grid->viewport()->installEventFilter(this);
    }
    connect(SingelRechts, &QPushButton::clicked, this, [this] { Move(StringGrid1, StringGrid2, false); });
    connect(NachRechts, &QPushButton::clicked, this, [this] { Move(StringGrid1, StringGrid2, true); });
    connect(SingleLinks, &QPushButton::clicked, this, [this] { Move(StringGrid2, StringGrid1, false); });
    connect(NACHLINKS, &QPushButton::clicked, this, [this] { Move(StringGrid2, StringGrid1, true); });
    // reject ends in done, which closes the query.
    connect(ENDE, &QToolButton::clicked, this, &QDialog::reject);
    connect(Loeschen, &QPushButton::clicked, this, [this] { LoeschenClick(); });
    // clicked fires for the user's action only, so setting the box from code would not run the
    // query.
    connect(Selktion, &QCheckBox::clicked, this, [this] { SelktionClick(); });
    resize(900, 500);
}

// Every show comes through here, but FormCreate does its work only once. The lists are filled
// before the base handler runs, and the layout follows at the end.
void TFMIVS2::showEvent(QShowEvent *event)
{
    FormCreate();
    TTravikForm::showEvent(event);
    FormResize();
}

void TFMIVS2::FormCreate()
{
    if (fCreated)
        return;
    // Set before anything can fail, so a failed load is reported once and not tried again at the
    // next show.
    fCreated = true;
    SetSubTitle(QStringLiteral("Delete drawing"));
    TTravikForm::FormCreate();
    DeleteWaitCursor wait;
    // Without a selection statement the checkbox would have nothing to run.
    Selktion->setEnabled(!DrawingSelectionSql.isEmpty());
    try {
        // Thrown inside the try, so a closed database is reported like a failed query and the
        // window still opens, with an empty list.
        if (DM_ZAPRA_PRJDB == nullptr)
            throw zapra::db::DbError(QStringLiteral("The project database is not open."));
        DM_ZAPRA_PRJDB->KONSTR.setFiltered(false);
        SelektQuery.SQL = QStringLiteral("SELECT K_F_NR_AUS, K_NR, K_POS_NR, K_LFD_NR, K_CALC_NR, K_KDN_ZNR, K_NR_ANL, "
                                         "K_REVIS, K_BEARB, K_DAT_BEARB FROM KONSTR10 where K_PRJINF_ID = "
                                         ":CurrentProjectId");
        SelektQuery.Open(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, qint32(ZapraConfig().CurrentProject().GetProjectId()));
        ListeAufbauen();
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
}

// Refills the left grid only; the chosen drawings on the right are not touched.
void TFMIVS2::ListeAufbauen()
{
    FillDrawingList(StringGrid1, SelektQuery.Records());
}

void TFMIVS2::SelktionClick()
{
    try {
        DeleteWaitCursor wait;
        if (DM_ZAPRA_PRJDB == nullptr)
            throw zapra::db::DbError(QStringLiteral("The project database is not open."));
        SelektQuery.Close();
        // The filter's statement binds its values as well (TSelektQuery).
        SelektQuery.SQL = Selktion->isChecked() ? DrawingSelectionSql : WholeProjectSql;
        SelektQuery.Open(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, qint32(ZapraConfig().CurrentProject().GetProjectId()));
        ListeAufbauen();
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
    // Stands outside the try, so the button state and the columns are brought up to date after a
    // failed query as well.
    AfterMove();
}

// Errors are caught here because an exception must not leave a slot into Qt's event loop.
// AfterMove runs in either case, since rows may have moved before the error.
void TFMIVS2::Move(TTravikGrid *from, TTravikGrid *to, bool all)
{
    try {
        if (all)
            from->MoveAllTo(to);
        else
            from->SelectionMoveTo(to);
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
    AfterMove();
}

// Selects just this row and then takes the same path as the "<" button. The next row slides up to
// the same index, so the delete loop does not advance after this call.
void TFMIVS2::MoveBack(int row)
{
    StringGrid2->SelectRows(row, row);
    StringGrid2->SelectionMoveTo(StringGrid1);
}

void TFMIVS2::AfterMove()
{
    Loeschen->setEnabled(!StringGrid2->IsEmpty());
    FormResize();
}

void TFMIVS2::LoeschenClick()
{
    // Held in an optional so the wait cursor can be taken off before each message box (reset) and
    // put back afterwards (emplace).
    std::optional<DeleteWaitCursor> wait(std::in_place);
    std::vector<qint64> keys;
    // All keys are read before the first deletion: one unreadable key ends the run with every
    // drawing still there.
    try {
        keys = zapra::lists::KeysOfGrid(StringGrid2);
    } catch (const zapra::lists::EKeyListError &e) {
        wait.reset();
        FormMsgErrorOk(this, e.message());
        return;
    }
    QSet<qint64> protectedKeys;
    if (!ZapraConfig().Settings().GetALLOW_ALL_MODIFY_DELETE() && DM_ZAPRA_PRJDB != nullptr) {
        try {
            protectedKeys = zapra::lists::ProtectedSupportKeys(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, keys);
        } catch (const zapra::db::DbError &) {
            // Without the answer every drawing is asked for as usual.
        }
        if (!protectedKeys.isEmpty()) {
            wait.reset();
            FormMsgWarningOk(this, QStringLiteral("Some supports were created with ZAPRA_ORB.\rSuch supports can not be deleted !"));
            wait.emplace();
        }
    }

    bool all = false;
    bool aborted = false;
    int row = 1; // rows whose deletion failed stay above it
    // Example with rows A, B, C: A fails and row becomes 2; B is deleted and C slides to row 2; C
    // is deleted, RowCount is 2 (header and A), and the loop ends with A still chosen.
    while (!StringGrid2->IsEmpty() && row < StringGrid2->RowCount()) {
        // Read from the grid at each pass and not from keys, because rows shift as they are
        // deleted or moved back.
        const qint64 key = zapra::lists::ParseSupportKeys({StringGrid2->Cells(zapra::lists::KeyColumn, row)}, row).front();
        // Checked before the question, so the user is not asked about a drawing that will be kept
        // anyway.
        if (protectedKeys.contains(key)) {
            MoveBack(row);
            continue;
        }
        if (!all) {
            wait.reset();
            const int answer = FormMsgWarning(this, QStringLiteral("You really want to delete the drawing?"),
                                              ButtonBit(mbYes) | ButtonBit(mbNo) | ButtonBit(mbAbort) | ButtonBit(mbAll));
            wait.emplace();
            // All covers this row and the rest without further questions. Anything other than All,
            // Abort or Yes counts as No and sends the row back to the left.
            if (answer == mrAll)
                all = true;
            else if (answer == mrAbort) {
                aborted = true;
                break;
            } else if (answer != mrYes) {
                MoveBack(row);
                continue;
            }
        }
        StatusBar1->showMessage(DrawingNumberFromParts(StringGrid2->Cells(1, row), StringGrid2->Cells(0, row)));
        // Lets the status bar paint the number before the deletion blocks the window.
        QCoreApplication::processEvents();
        QString reason;
        if (DeleteSupport(key, &reason)) {
            StringGrid2->DeleteRow(row);
        } else {
            // The drawing is still there: it stays chosen and the user
            // learns why.
            wait.reset();
            FormMsgErrorOk(this, QStringLiteral("The drawing %1 could not be deleted:\r\r%2")
                                     .arg(DrawingNumberFromKey(key), reason));
            wait.emplace();
            ++row;
        }
    }
    // An empty right grid means no failure and no abort with rows left; it also holds when every
    // row was declined or protected and moved back.
    if (StringGrid2->IsEmpty()) {
        wait.reset();
        FormMsgInfoOk(this, FinishedText());
        wait.emplace();
    }
    // After an abort the failed rows go back to the left too; without one they stay chosen for
    // another try.
    if (aborted)
        StringGrid2->MoveAllTo(StringGrid1);
    StatusBar1->clearMessage();
    AfterMove();
}

void TFMIVS2::resizeEvent(QResizeEvent *event)
{
    TTravikForm::resizeEvent(event);
    FormResize();
}

void TFMIVS2::FormResize()
{
    // 65 is half the button's width of 130, so it sits centred: at 900 wide it starts at 385. The
    // floor of 180 keeps it clear of the checkbox, which ends at 170.
    Loeschen->move(std::max(Panel4->width() / 2 - 65, 180), Loeschen->y());
    Panel1->setFixedWidth(std::max(width() / 2 - 32, 100));
    for (TTravikGrid *grid : {StringGrid1, StringGrid2})
        FitHangerMarkColumn(grid);
}

void TFMIVS2::keyPressEvent(QKeyEvent *event)
{
    if (!HandleDrawingListKey(this, event))
        TTravikForm::keyPressEvent(event);
}

bool TFMIVS2::eventFilter(QObject *watched, QEvent *event)
{
    // A viewport can change size while the window does not, for instance when a scroll bar
    // appears, and the columns must be fitted then too.
    if (event->type() == QEvent::Resize && (watched == StringGrid1->viewport() || watched == StringGrid2->viewport()))
        FormResize();
    return TTravikForm::eventFilter(watched, event);
}

// accept and reject both end here, so the query is closed whichever way the dialog is left.
void TFMIVS2::done(int result)
{
    SelektQuery.Close();
    TTravikForm::done(result);
}

#include "moc_MIVS2.cpp"
