/*
 * Switches the chosen drawings into or out of hot-dip design, in a direction fixed when the window
 * is made. The query offers only drawings still in the opposite state, and the base class runs the
 * two lists. Start asks for confirmation, reads the keys, and calls SwitchHdDesign for each
 * drawing inside one TDrawingRun. The chosen list is emptied only when that run was committed.
 */
#include "lists/gui/MIVS20.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/FPROGRESS.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/uSupportRecordStore.h"
#include "lists/gui/uBatchWindows.h"
#include "lists/gui/uGridKeys.h"
#include "lists/uHdDesign.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TFMIVS20::TFMIVS20(QWidget *owner)
    : T_FtemplateSelGo(owner), AddMode(HdSwitchToHd)
{
    setObjectName(QStringLiteral("FMIVS20"));
    START->setToolTip(QStringLiteral("Start processing"));
    StaticText1 = new QLabel(Panel6);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setWordWrap(true);
    auto *work = new QVBoxLayout(Panel6);
    work->addWidget(StaticText1);
    work->addStretch();
}

// A NULL in K_HD_KZ counts as not in HD-Design: add mode offers drawings with 0 or NULL, remove
// mode those with 1.
void TFMIVS20::FormCreate()
{
    MessageShown = false;
    // Only drawings not yet in the wanted state are offered.
    SetDefaultQuery(QStringLiteral("select K_F_NR_AUS, K_NR, K_POS_NR, K_LFD_NR, K_CALC_NR, K_KDN_ZNR, K_NR_ANL, K_REVIS, "
                                   "K_BEARB, K_DAT_BEARB, K_HD_KZ from konstr10 as t1 where  (K_PRJINF_ID = "
                                   ":CurrentProjectId) and ( K_HD_KZ = ")
                    + (AddMode ? QStringLiteral("0 or (K_HD_KZ is NULL)") : QStringLiteral("1")) + QStringLiteral(")"));
    if (AddMode) {
        SetSubTitle(QStringLiteral("Add HD-Design (hot-dip galvanized) to components"));
        StaticText1->setText(QStringLiteral("Select drawings where HD-Design (hot-dip galvanized) coating should be added"));
    } else {
        SetSubTitle(QStringLiteral("Remove HD-Design (hot-dip galvanized) from components"));
        StaticText1->setText(QStringLiteral("Select drawings where HD-design (hot-dip galvanized) coating should be removed"));
    }
    // The statement must be set before the base sets up the lists; START is switched off
    // afterwards so that it stays off until a drawing is chosen.
    T_FtemplateSelGo::FormCreate();
    START->setEnabled(false);
}

void TFMIVS20::showEvent(QShowEvent *event)
{
    T_FtemplateSelGo::showEvent(event);
    FormActivate();
}

void TFMIVS20::FormActivate()
{
    // Called after the base has handled the show event. The flag is set before the message box,
    // because the box runs its own event loop and another show event must not open it twice.
    if (SelektQuery.RecordCount() == 0 && !MessageShown) {
        MessageShown = true;
        MsgInfoOk(AddMode ? QStringLiteral("All drawings are already in HD-Design")
                          : QStringLiteral("All drawings are already without HD-Design"));
    }
}

void TFMIVS20::ToDoAfterNewSelction(QObject *Sender)
{
    T_FtemplateSelGo::ToDoAfterNewSelction(Sender);
    START->setEnabled(!StringGrid2->IsEmpty());
}

void TFMIVS20::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    T_FtemplateSelGo::keyPressEvent(event);
}

void TFMIVS20::STARTClick()
{
    const QString question = AddMode ? QStringLiteral("Complement HD-Design feature to the parts from selected drawing(s)?")
                                     : QStringLiteral("Remove HD-Design feature from selected drawing(s)?");
    if (MsgConfirmYesNo(question) != mrYes) {
        FormMsgInfoOk(this, QStringLiteral("Abort"));
        return;
    }
    std::vector<qint64> keys;
    try {
        // Read before the transaction starts, so an unreadable key ends the run with nothing
        // changed.
        keys = zapra::lists::KeysOfGrid(StringGrid2);
    } catch (const zapra::lists::EKeyListError &e) {
        FormMsgErrorOk(this, e.message());
        return;
    }
    // Declared outside the block because the progress window and the run must both be gone before
    // the tables are refreshed and the result is reported.
    bool stored = false;
    {
        // One transaction for the run; each drawing is kept whole by the
        // tool (its flag never without its parts).
        TDrawingRun run(this, DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
        if (!run.Started())
            return;
        TFPROGRESS progress(this);
        progress.setWindowTitle(QStringLiteral("Modify part number && new calculation of total prices"));
        progress.ProgressBar1->setRange(0, int(keys.size()));
        progress.CenterOn(this);
        progress.ShowNow();
        int r = 0;
        for (const qint64 key : keys) {
            ++r;
            progress.Label1->setText(QStringLiteral("%1 / %2").arg(r).arg(keys.size()));
            progress.ProgressBar1->setValue(r);
            QApplication::processEvents();
            QStringList messages;
            zapra::lists::SwitchHdDesign(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, key, AddMode, messages);
            // A message does not stop the run: it is shown, the next drawing follows, and the
            // commit still takes place.
            for (const QString &message : messages)
                FormMsgErrorOk(this, message);
        }
        progress.hide();
        stored = run.Commit();
    }
    // Called whether or not the commit succeeded.
    SupportTablesChanged();
    // Nothing was stored: the chosen drawings stay chosen.
    if (!stored)
        return;
    // An empty list is a header row and one blank row. Setting the row count keeps what row 1
    // held, so its cells are cleared one by one.
    StringGrid2->SetRowCount(2);
    for (int col = 0; col < StringGrid2->ColCount(); ++col)
        StringGrid2->SetCells(col, 1, QString());
    START->setEnabled(false);
    FormMsgInfoOk(this, QStringLiteral("Modification done"));
}

#include "moc_MIVS20.cpp"
