/*
 * Drives one selection window in two modes: it adds or removes the items for preassembly,
 * presetting and surface preparation on the drawings gathered in StringGrid2. DeleteMode picks the
 * texts in FormCreate and the run in STARTClick. Both runs take the same path: confirm, read the
 * keys, freeze the check boxes into a TFeatChoice, call the tool drawing by drawing inside one
 * TDrawingRun, then commit. A drawing that fails is reported and the loop goes on; the closing
 * message appears only when Commit returned true.
 */
#include "lists/gui/MIVS10.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/gui/FPROGRESS.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/uSupportRecordStore.h"
#include "lists/gui/uBatchWindows.h"
#include "lists/gui/uGridKeys.h"
#include "lists/uAdditionalFeats.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// The mode is copied once from AdditionalFeatsDelete into a const member, so the flag must be set
// before the window is constructed. A later change does not reach a window that is already open.
TFMIVS10::TFMIVS10(QWidget *owner)
    : T_FtemplateSelGo(owner), DeleteMode(AdditionalFeatsDelete)
{
    setObjectName(QStringLiteral("FMIVS10"));
    START->setToolTip(QStringLiteral("Start processing"));
    ToDoLabel = new QLabel(Panel6);
    ToDoLabel->setObjectName(QStringLiteral("ToDoLabel"));
    ToDoLabel->setWordWrap(true);
    CBpreassembly = new QCheckBox(QStringLiteral("Charge for preassembly of hanger supports"), Panel6);
    CBpreassembly->setObjectName(QStringLiteral("CBpreassembly"));
    CBpreset = new QCheckBox(QStringLiteral("Charge for presetting spring hangers"), Panel6);
    CBpreset->setObjectName(QStringLiteral("CBpreset"));
    CBpainting = new QCheckBox(QStringLiteral("Additional surface preparation for pipe clamps"), Panel6);
    CBpainting->setObjectName(QStringLiteral("CBpainting"));
    auto *work = new QVBoxLayout(Panel6);
    work->addWidget(ToDoLabel);
    for (QCheckBox *box : {CBpreassembly, CBpreset, CBpainting}) {
        work->addWidget(box);
        // toggled also fires when code changes a box, so START follows the boxes in that case too.
        connect(box, &QCheckBox::toggled, this, [this] { CBclick(); });
    }
    work->addStretch();
}

void TFMIVS10::FormCreate()
{
    if (DeleteMode) {
        SetSubTitle(QStringLiteral("Delete Additional Feats from selected Drawings"));
        ToDoLabel->setText(QStringLiteral("Please select additional service items to be deleted"));
    } else {
        SetSubTitle(QStringLiteral("Add additional feats"));
        ToDoLabel->setText(QStringLiteral("Please mark supplementary services"));
    }
    T_FtemplateSelGo::FormCreate();
    // No box has been toggled yet at this point, so the first state of START is worked out here.
    CBclick();
}

void TFMIVS10::ToDoAfterNewSelction(QObject *Sender)
{
    T_FtemplateSelGo::ToDoAfterNewSelction(Sender);
    CBclick();
}

// START needs at least one drawing and at least one service. The two runs do not test for an empty
// choice themselves and rely on this: two drawings with no box checked leave the button disabled.
void TFMIVS10::CBclick()
{
    START->setEnabled(!StringGrid2->IsEmpty()
                      && (CBpreassembly->isChecked() || CBpreset->isChecked() || CBpainting->isChecked()));
}

void TFMIVS10::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    T_FtemplateSelGo::keyPressEvent(event);
}

void TFMIVS10::STARTClick()
{
    if (DeleteMode)
        DeleteFeats();
    else
        BrecalcFeatsClick();
}

void TFMIVS10::DeleteFeats()
{
    // An answer other than mrYes ends the run here, before the keys are read or a transaction is
    // opened.
    if (FormMsgWarningYesNo(this, QStringLiteral("This will remove permanently selected items.") + QStringLiteral("\r")
                                      + QStringLiteral("Create backup before (recommended)") + QStringLiteral("\r")
                                      + QStringLiteral("Are you sure that you want to continue?"))
        != mrYes) {
        FormMsgInfoOk(this, QStringLiteral("Delete procedure canceled!"));
        return;
    }
    // The keys are read before the transaction starts, so a grid that yields no valid key list
    // ends the run with nothing to undo.
    std::vector<qint64> keys;
    try {
        keys = zapra::lists::KeysOfGrid(StringGrid2);
    } catch (const zapra::lists::EKeyListError &e) {
        FormMsgErrorOk(this, e.message());
        return;
    }
    // The three values are assigned by position, so their order must match the members of
    // TFeatChoice.
    const zapra::lists::TFeatChoice choice{CBpreassembly->isChecked(), CBpreset->isChecked(), CBpainting->isChecked()};
    bool faulty = false;
    // Declared outside the block because it is read after the block has ended. The wait cursor,
    // the run and the progress window are all destroyed at its closing brace, before the summary
    // is shown.
    bool stored = false;
    {
        TBatchWaitCursor wait;
        // One transaction for the run; the tool keeps each drawing whole.
        TDrawingRun run(this, DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
        if (!run.Started())
            return;
        TFPROGRESS progress(this);
        progress.setWindowTitle(QStringLiteral("Delete Additional Feats"));
        progress.Label1->setText(QStringLiteral("Items will be deleted"));
        // r is raised before it is shown, so with 4 drawings the bar goes 1, 2, 3, 4 and is full
        // while the last one is worked on.
        progress.ProgressBar1->setRange(0, int(keys.size()));
        progress.CenterOn(this);
        progress.ShowNow();
        int r = 0;
        for (const qint64 key : keys) {
            ++r;
            progress.Label1->setText(QStringLiteral("%1 / %2").arg(r).arg(keys.size()));
            progress.ProgressBar1->setValue(r);
            // The loop keeps the GUI thread busy; without this call the label and the bar would
            // not be repainted during the run.
            QApplication::processEvents();
            QString reason;
            // A drawing that fails keeps its items and flags.
            if (!zapra::lists::RemoveAdditionalFeats(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, key, choice, reason)) {
                FormMsgInfoOk(this, QStringLiteral("Error occurred during price calculation process!"));
                // A failure only changes the heading of the summary. The loop continues and the
                // other drawings are still committed.
                faulty = true;
            }
        }
        progress.hide();
        wait.Release();
        stored = run.Commit();
    }
    // Called before stored is tested, so it runs after a failed commit as well.
    SupportTablesChanged();
    if (!stored)
        return;
    // With the first and third box checked and no error, the text is the heading followed by two
    // lines, one for each checked caption.
    QString summary = faulty ? QStringLiteral("Procedure finished, errors occurred")
                             : QStringLiteral("Following additional services were deleted without any faults:");
    for (QCheckBox *box : {CBpreassembly, CBpreset, CBpainting})
        if (box->isChecked())
            summary += QStringLiteral("\r - ") + box->text();
    FormMsgInfoOk(this, summary);
}

// Counterpart of DeleteFeats with the same order of steps. Here a failing drawing is reported with
// its key and the tool's reason, and the closing message does not list the services.
void TFMIVS10::BrecalcFeatsClick()
{
    if (MsgConfirmYesNo(QStringLiteral("Add supplementary services to selected drawing(s) ?")) != mrYes) {
        MsgInfoOk(QStringLiteral("Abort"));
        return;
    }
    std::vector<qint64> keys;
    try {
        keys = zapra::lists::KeysOfGrid(StringGrid2);
    } catch (const zapra::lists::EKeyListError &e) {
        FormMsgErrorOk(this, e.message());
        return;
    }
    // Taken once before the loop: a box toggled while the loop handles events does not change what
    // the remaining drawings get.
    const zapra::lists::TFeatChoice choice{CBpreassembly->isChecked(), CBpreset->isChecked(), CBpainting->isChecked()};
    bool stored = false;
    {
        // One transaction for the run; the tool keeps each drawing whole.
        TDrawingRun run(this, DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
        if (!run.Started())
            return;
        TFPROGRESS progress(this);
        progress.setWindowTitle(QStringLiteral("Prices will be new calculated"));
        progress.CenterOn(this);
        progress.ShowNow();
        int r = 0;
        for (const qint64 key : keys) {
            ++r;
            progress.Label1->setText(QStringLiteral("%1 / %2").arg(r).arg(keys.size()));
            progress.ProgressBar1->StepIt();
            QApplication::processEvents();
            QString reason;
            // A drawing that fails stays as it was (flags and items); the
            // next one follows.
            if (!zapra::lists::AddAdditionalFeats(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, key, choice, reason))
                FormMsgErrorOk(this, QStringLiteral("Drawing %1 can not be changed: %2").arg(key).arg(reason));
        }
        progress.hide();
        // One commit after the last drawing, also when some were refused. It stores the drawings
        // that succeeded, since a refused one was left as it was.
        stored = run.Commit();
    }
    SupportTablesChanged();
    if (!stored)
        return;
    FormMsgInfoOk(this, QStringLiteral("Finished") + QString(13, QLatin1Char(' ')));
}

#include "moc_MIVS10.cpp"
