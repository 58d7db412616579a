/*
 * Turns the chosen nuclear drawings into standard ones, one after another in a single TDrawingRun.
 * START needs both a chosen drawing and the ticked checkbox, and a warning must be confirmed
 * before anything is changed. The run stops at the first drawing that cannot be transformed but
 * still commits the ones before it. A timer moves the progress bar through fProgress, which is set
 * only while the run lasts.
 */
#include "lists/gui/MIVS71.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/FPROGRESS.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/uSupportRecordStore.h"
#include "lists/gui/uBatchWindows.h"
#include "lists/gui/uGridKeys.h"
#include "lists/uNuclearToStandard.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TFMIVS71::TFMIVS71(QWidget *owner)
    : T_FtemplateSelGo(owner)
{
    setObjectName(QStringLiteral("FMIVS71"));
    START->setToolTip(QStringLiteral("Start processing"));
    TN2S = new QCheckBox(QStringLiteral("Transform nuclear parts into standard"), Panel6);
    TN2S->setObjectName(QStringLiteral("TN2S"));
    auto *work = new QVBoxLayout(Panel6);
    work->addWidget(TN2S);
    work->addStretch();
    // Created here but started only in STARTClick, for the length of a run.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(TN2S, &QCheckBox::toggled, this, [this] { CBclick(); });
}

void TFMIVS71::FormCreate()
{
    // Only drawings for increased requirements are offered.
    SetDefaultQuery(QStringLiteral("select K_F_NR_AUS, K_NR, K_POS_NR, K_LFD_NR, K_CALC_NR, K_KDN_ZNR,        K_NR_ANL, "
                                   "K_REVIS, K_BEARB, K_DAT_BEARB   from konstr10 as kstr  where (K_PRJINF_ID = "
                                   ":CurrentProjectId) and (K_KERNTECH = 1)"));
    SetSubTitle(QStringLiteral("Transfer nuclear part numbers into standard parts"));
    T_FtemplateSelGo::FormCreate();
    // Applied after the base setup so that this window's own rule for START has the last word.
    CBclick();
}

void TFMIVS71::ToDoAfterNewSelction(QObject *Sender)
{
    T_FtemplateSelGo::ToDoAfterNewSelction(Sender);
    CBclick();
}

void TFMIVS71::CBclick()
{
    START->setEnabled(!StringGrid2->IsEmpty() && TN2S->isChecked());
}

void TFMIVS71::Timer1Timer()
{
    // The progress window is a local of STARTClick, so outside a run there is nothing to step.
    if (fProgress == nullptr)
        return;
    fProgress->ProgressBar1->StepIt();
    fProgress->repaint();
}

void TFMIVS71::STARTClick()
{
    if (FormMsgWarningYesNo(this, QStringLiteral("Keep care what you are doing!") + QStringLiteral("\r")
                                      + QStringLiteral("The transformation from nuclear into standard is irreversible!")
                                      + QStringLiteral("\r") + QStringLiteral("Are you sure that you want to continue?"))
        != mrYes) {
        FormMsgInfoOk(this, QStringLiteral("Cancled!"));
        return;
    }
    std::vector<qint64> keys;
    try {
        // An unreadable key ends the run before the transaction is opened.
        keys = zapra::lists::KeysOfGrid(StringGrid2);
    } catch (const zapra::lists::EKeyListError &e) {
        FormMsgErrorOk(this, e.message());
        return;
    }
    // Both outlive the block below, so the result is reported after the progress window and the
    // run are gone.
    QString failure;
    bool stored = false;
    {
        TBatchWaitCursor wait;
        // One transaction for the run; the tool keeps each drawing whole.
        TDrawingRun run(this, DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
        if (!run.Started())
            return;
        TFPROGRESS progress(this);
        fProgress = &progress;
        progress.setWindowTitle(QStringLiteral("Transformation from nuclear into standard"));
        progress.Label1->setText(QStringLiteral("In progress"));
        progress.CenterOn(this);
        progress.ShowNow();
        Timer1->start();
        const int n = int(keys.size());
        for (int r = 1; r <= n; ++r) {
            progress.Label1->setText(QStringLiteral("%1 / %2").arg(r).arg(n));
            progress.ProgressBar1->StepIt();
            progress.repaint();
            // Lets the window repaint and Timer1 fire; the loop itself would otherwise block both.
            QApplication::processEvents();
            // r counts from 1 for the label, the vector from 0: with three keys "1 / 3" goes with
            // keys[0].
            const qint64 key = keys[std::size_t(r - 1)];
            QString reason;
            // A drawing that cannot be transformed stays whole; those before
            // it stay transformed and the run stops there.
            if (!zapra::lists::TransformToStandard(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, key, reason)) {
                failure = QStringLiteral("Drawing %1 can not be transformed: %2").arg(key).arg(reason);
                break;
            }
        }
        // The timer is stopped and the pointer cleared while the progress window still exists, so
        // no later tick can reach a destroyed object.
        Timer1->stop();
        fProgress = nullptr;
        progress.hide();
        wait.Release();
        // Also reached after a failure: if the third of five drawings fails, the first two are
        // committed and the last two were never tried.
        stored = run.Commit();
    }
    SupportTablesChanged();
    // Without a commit neither the failure text nor "Finished" is shown, as both speak of a stored
    // result.
    if (!stored)
        return;
    if (!failure.isEmpty()) {
        FormMsgErrorOk(this, failure);
        return;
    }
    FormMsgInfoOk(this, QStringLiteral("Finished") + QString(9, QLatin1Char(' ')));
}

#include "moc_MIVS71.cpp"
