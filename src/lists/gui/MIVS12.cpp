/*
 * Enters a checker's name and a date in all selected drawings with one update. START is enabled
 * only while StringGrid2 holds drawings and Edit1 holds a name. STARTClick then reads the keys,
 * passes the name and the calendar's date to BuildCheckedByUpdate and runs the result for those
 * keys. Unlike a run that works drawing by drawing, it ends in one message for the whole
 * selection.
 */
#include "lists/gui/MIVS12.h"

#include "common/LanguageModules.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/FPROGRESS.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/uSupportRecordStore.h"
#include "lists/gui/uBatchWindows.h"
#include "lists/gui/uCalendarGroup.h"
#include "lists/gui/uGridKeys.h"
#include "lists/uBatchUpdates.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

TFMIVS12::TFMIVS12(QWidget *owner)
    : T_FtemplateSelGo(owner)
{
    setObjectName(QStringLiteral("FMIVS12"));
    START->setToolTip(QStringLiteral("Start processing"));
    auto *grid = new QGridLayout(Panel6);
    auto *nameLabel = new QLabel(QStringLiteral("Checked by"), Panel6);
    Edit1 = new QLineEdit(Panel6);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(20); // K_PRUEF
    auto *dateLabel = new QLabel(QStringLiteral("Date"), Panel6);
    auto *datePlace = new QWidget(Panel6);
    Panel8 = new QFrame(Panel6);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setFrameShape(QFrame::StyledPanel);
    // The group is spread over two places: it is built on Panel8, while its date label is laid out
    // in datePlace, beside the "Date" caption.
    Calendar = new TCalendarGroup(Panel8, datePlace);
    Calendar->Button1->hide(); // the calendar stays: there is nothing else to choose
    auto *dateRow = new QHBoxLayout(datePlace);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->addWidget(Calendar->LSelectedDate);
    Memo1 = new QPlainTextEdit(TranslatedWindowText(QStringLiteral("To remove the Check by flag recall drawing in Modify subprogram")), Panel6);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(48);
    Image1 = new QLabel(Panel6);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(48, 48));
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    // The tick image spans rows 0 and 1 in the third column, next to the name and the date.
    grid->addWidget(Image1, 0, 2, 2, 1, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(dateLabel, 1, 0);
    grid->addWidget(datePlace, 1, 1);
    grid->addWidget(Panel8, 2, 0, 1, 3);
    grid->addWidget(Memo1, 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    // Checked at each change of the text, so deleting the last character disables START at once.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { SetStartEnabled(); });
    connect(StringGrid2, &QTableWidget::cellClicked, this, [this] { SetStartEnabled(); });
}

void TFMIVS12::FormCreate()
{
    SetSubTitle(QStringLiteral("Set 'Ckecked by' flag"));
    T_FtemplateSelGo::FormCreate();
    // Edit1 starts empty, so START is disabled when the window opens.
    SetStartEnabled();
}

void TFMIVS12::showEvent(QShowEvent *event)
{
    T_FtemplateSelGo::showEvent(event);
    Calendar->FormActivate();
}

void TFMIVS12::ToDoAfterNewSelction(QObject *Sender)
{
    T_FtemplateSelGo::ToDoAfterNewSelction(Sender);
    SetStartEnabled();
}

// Both conditions must hold: drawings without a name, or a name without drawings, leave the button
// disabled. STARTClick does not test the name again.
void TFMIVS12::SetStartEnabled()
{
    START->setEnabled(!StringGrid2->IsEmpty() && !Edit1->text().isEmpty());
}

void TFMIVS12::STARTClick()
{
    // The run begins without a question to the user. A key list error ends it before the progress
    // window is shown and before anything is written.
    std::vector<qint64> keys;
    try {
        keys = zapra::lists::KeysOfGrid(StringGrid2);
    } catch (const zapra::lists::EKeyListError &e) {
        FormMsgErrorOk(this, e.message());
        return;
    }
    TBatchWaitCursor wait;
    auto progress = ShowBatchProgress(this, QStringLiteral("Changing 'Checked by' flag"), QStringLiteral("in progress"));
    try {
        zapra::lists::RunDrawingUpdate(DM_ZAPRA_PRJDB->ZAPRA_PRJDB,
                                       zapra::lists::BuildCheckedByUpdate(Edit1->text(), Calendar->Date()), keys);
        // Reached only when the update did not throw.
        SupportTablesChanged();
        progress.reset();
        wait.Release();
        FormMsgInfoOk(this, QStringLiteral("Modification done"));
    } catch (const std::exception &) {
        // Both branches remove the progress window and the wait cursor before their message, which
        // waits for the user. The exception's own text is not shown.
        progress.reset();
        wait.Release();
        FormMsgInfoOk(this, QStringLiteral("Sorry, was unable to modify!"));
    }
}

void TFMIVS12::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape closes the dialog as rejected without reaching the base class.
        reject();
        return;
    }
    T_FtemplateSelGo::keyPressEvent(event);
}

#include "moc_MIVS12.cpp"
