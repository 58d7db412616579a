/*
 * Copies or moves drawings from a chosen source project into the current one. The inherited form
 * supplies the two lists; StringGrid2 holds the chosen drawings, and the buttons depend on whether
 * it is empty. Choosing a source sets fSourcePrjId and bMovePossible and rebuilds the lists; the
 * copy and move handlers then take their keys from StringGrid2 and both end in AfterRun, which
 * reads everything again. The current project may be its own source for copying, which duplicates
 * the drawings, but not for moving.
 */
#include "lists/gui/MIVCP.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "forms/MIVP_SELECT.h"
#include "lists/gui/uGridKeys.h"
#include "lists/uCopyDrawings.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

#include <optional>

namespace {

QPushButton *NewCopyButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Keeps Enter in the dialog from pressing one of these buttons as the automatic default.
    button->setAutoDefault(false);
    return button;
}

/// A caption and its value label in a strip above a list.
QFrame *ProjectStrip(QWidget *parent, const char *name, const QString &caption, QLabel *&value, const char *valueName,
                     const QString &text)
{
    // Hands the value label back through the reference parameter, so the caller's member is set by
    // this call. The label takes the remaining width of the strip.
    auto *strip = new QFrame(parent);
    strip->setObjectName(QString::fromLatin1(name));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(caption, strip));
    value = new QLabel(text, strip);
    value->setObjectName(QString::fromLatin1(valueName));
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    row->addWidget(value, 1);
    return strip;
}

} // namespace

TFMIVCP::TFMIVCP(QWidget *owner)
    : T_TemplateFormSelGrids(owner)
{
    setObjectName(QStringLiteral("FMIVCP"));
    setWindowTitle(QStringLiteral("ZAPRA - Copy/Move drawings between projects"));
    RemembersSelection = false;
    // The source dialog is run through this replaceable function, so the way it is shown can be
    // changed without touching the click handler.
    RunProjectDialog = [](TFMIVP_SELECT &dialog) { return dialog.exec(); };

    Panel6 = new QFrame(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFrameShape(QFrame::StyledPanel);
    auto *bar = new QHBoxLayout(Panel6);
    bar->setContentsMargins(4, 4, 4, 4);
    btnSelectSourceProject = NewCopyButton(Panel6, "btnSelectSourceProject", QStringLiteral("Select source project for copy/move"));
    btnCopy = NewCopyButton(Panel6, "btnCopy", QStringLiteral("Copy"));
    btnMove = NewCopyButton(Panel6, "btnMove", QStringLiteral("Move"));
    btnCancel = NewCopyButton(Panel6, "btnCancel", QStringLiteral("Cancel"));
    btnCopy->setEnabled(false);
    btnMove->setEnabled(false);
    bar->addWidget(btnSelectSourceProject);
    bar->addSpacing(12);
    bar->addWidget(btnCopy);
    bar->addWidget(btnMove);
    bar->addStretch();
    bar->addWidget(btnCancel);
    // Index 0 puts the button bar above the inherited contents.
    FormLayout()->insertWidget(0, Panel6);

    Panel8 = ProjectStrip(Panel2, "Panel8", QStringLiteral("Source project"), lblSourceProject, "lblSourceProject",
                          QStringLiteral("- not set -"));
    Panel7 = ProjectStrip(Panel4, "Panel7", QStringLiteral("Current project (Destination)"), lblCurrentProject,
                          "lblCurrentProject", QString());
    // If the panel's layout is not a box layout the cast gives null, and the strip stays a child
    // of the panel without being laid out.
    if (auto *left = qobject_cast<QBoxLayout *>(Panel2->layout()))
        left->insertWidget(0, Panel8);
    if (auto *right = qobject_cast<QBoxLayout *>(Panel4->layout()))
        right->insertWidget(0, Panel7);
    Selktion->setChecked(false);
    Selktion->setEnabled(false);
    Selktion->hide();

    connect(btnSelectSourceProject, &QPushButton::clicked, this, [this] { btnSelectSourceProjectClick(); });
    connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
    connect(btnMove, &QPushButton::clicked, this, [this] { btnMoveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 520);
}

// Subtitle and query are set before the inherited FormCreate runs. The check box is switched off
// again after it, so nothing done there can leave it on or visible.
void TFMIVCP::FormCreate()
{
    fSourcePrjId = 0;
    bMovePossible = true;
    SetSubTitle(QStringLiteral("Copy / Move drawings"));
    SetDefaultQuery(QStringLiteral("SELECT K_F_NR_AUS, K_NR, K_POS_NR, K_LFD_NR, K_CALC_NR, K_KDN_ZNR FROM KONSTR10 "
                                   "where K_PRJINF_ID = :CurrentProjectId"));
    T_TemplateFormSelGrids::FormCreate();
    Selktion->setChecked(false);
    Selktion->setEnabled(false);
    Selktion->hide();
    lblCurrentProject->setText(ProjectText(ZapraConfig().CurrentProject().GetProjectId()));
}

// Gives the text for a project label, such as "Plant (ID = 12)" for a project 12 named Plant. An
// id without a row gives the ID part with an empty name; a missing module or a failed read gives
// an empty string.
QString TFMIVCP::ProjectText(qint64 id)
{
    if (DM_ZAPRA_PRJDB == nullptr)
        return {};
    zapra::db::Connection &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    try {
        std::optional<zapra::db::TransactionGuard> transaction;
        // Joins a transaction that is already running and leaves its end to whoever began it; one
        // of its own is started, and committed below, just when there is none.
        if (!project.inTransaction())
            transaction.emplace(project);
        QSqlQuery query = project.exec(QStringLiteral("select PRJ_NAME from prjinf10 where ID = ?"), {id});
        const QString name = query.next() ? query.value(0).toString().trimmed() : QString();
        // Ends the query before the commit, so no open result is left on the transaction.
        query.finish();
        if (transaction)
            transaction->commit();
        return QStringLiteral("%1 (ID = %2)").arg(name).arg(id);
    } catch (const std::exception &) {
        // The text is for display alone, so a failed read is not reported.
        return {};
    }
}

void TFMIVCP::btnSelectSourceProjectClick()
{
    try {
        // The old source is dropped and the lists rebuilt before the dialog opens, so no drawings
        // of the former project stay selectable behind it.
        fSourcePrjId = 0;
        ListeAufbauen();
        btnCopy->setEnabled(false);
        btnMove->setEnabled(false);
        bMovePossible = true;
        TFMIVP_SELECT dialog(this);
        const qint64 current = ZapraConfig().CurrentProject().GetProjectId();
        // The dialog starts on the current project; accepting it unchanged leads to the message
        // below.
        dialog.SelectId(current);
        const int result = RunProjectDialog(dialog);
        if (result == QDialog::Accepted && dialog.SelectedId() == current) {
            FormMsgInfoOk(this, QStringLiteral("The current project can't be used as source for move operation"));
            bMovePossible = false;
        }
        // A cancelled dialog still gives its row, as the dialog had it.
        fSourcePrjId = std::max<qint64>(dialog.SelectedId(), 0);
        // Also catches a cancelled dialog, which gets no message: cancelled at once, it still
        // stands on the current project, so copying means duplicating and moving is off. An id
        // below 0 has become 0 above.
        if (fSourcePrjId == current)
            bMovePossible = false;
        lblSourceProject->setText(ProjectText(fSourcePrjId));
        ListeAufbauen();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
    // Outside the try block, so the buttons match the lists after an error too.
    EnableButtons();
}

// Sets both buttons from the present state, so it can be called at any time. Moving also needs a
// source other than the current project.
void TFMIVCP::EnableButtons()
{
    const bool chosen = !StringGrid2->IsEmpty();
    btnCopy->setEnabled(chosen);
    btnMove->setEnabled(bMovePossible && chosen);
}

void TFMIVCP::ToDoAfterNewSelction(QObject *Sender)
{
    T_TemplateFormSelGrids::ToDoAfterNewSelction(Sender);
    EnableButtons();
}

// This and the next three handlers move rows between the lists. The inherited step comes first,
// because EnableButtons must see StringGrid2 as it is afterwards.
void TFMIVCP::SingelRechtsClick()
{
    T_TemplateFormSelGrids::SingelRechtsClick();
    EnableButtons();
}

void TFMIVCP::NachRechtsClick()
{
    T_TemplateFormSelGrids::NachRechtsClick();
    EnableButtons();
}

void TFMIVCP::NachLinksClick()
{
    T_TemplateFormSelGrids::NachLinksClick();
    EnableButtons();
}

void TFMIVCP::SingleLinksClick()
{
    T_TemplateFormSelGrids::SingleLinksClick();
    EnableButtons();
}

// Runs after every copy or move click, also when the question was answered with no: the handlers
// switch the buttons off first, and this switches them on again where allowed.
void TFMIVCP::AfterRun()
{
    // A failed refresh is just logged, and the separate try blocks let the lists be rebuilt
    // regardless.
    try {
        for (zapra::db::Dataset *table : {&DM_ZAPRA_PRJDB->KONSTR, &DM_ZAPRA_PRJDB->KONBTL, &DM_ZAPRA_PRJDB->KONETR})
            table->refresh();
    } catch (const std::exception &e) {
        qWarning("The drawing tables cannot be read again: %s", e.what());
    }
    try {
        ListeAufbauen();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
    EnableButtons();
}

void TFMIVCP::btnCopyClick()
{
    btnCopy->setEnabled(false);
    btnMove->setEnabled(false);
    const qint64 current = ZapraConfig().CurrentProject().GetProjectId();
    // Source and destination being the same project is allowed here and merely changes the wording
    // of the question.
    const QString question = fSourcePrjId == current
                                 ? QStringLiteral("Do you really want to duplicate the selected drawing?")
                                 : QStringLiteral("Do you really want to copy the selected drawing into the current project?");
    if (FormMsgConfirmYesNo(this, question) == mrYes) {
        // Stays empty when reading the keys fails, so the copying below is skipped after the
        // message.
        std::vector<qint64> keys;
        try {
            keys = zapra::lists::KeysOfGrid(StringGrid2);
        } catch (const zapra::lists::EKeyListError &e) {
            FormMsgErrorOk(this, QStringLiteral("Error (%1) occured - Moving records aborted").arg(e.message()));
        }
        if (!keys.empty()) {
            // Read once the keys are known not to be empty, so the list has a row to take the
            // number from, and before AfterRun rebuilds it.
            const QString first = DrawingNumberFromParts(StringGrid2->Cells(1, 1), StringGrid2->Cells(0, 1));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const zapra::lists::TCopyDrawingsResult result =
                zapra::lists::CopyDrawingsIntoProject(keys, fSourcePrjId, current, first);
            QApplication::restoreOverrideCursor();
            // The script is kept and put on the clipboard whether or not the copying succeeded; an
            // empty one leaves the clipboard alone.
            fLastScript = result.script;
            if (!result.script.isEmpty())
                QApplication::clipboard()->setText(result.script);
            if (result.ok)
                FormMsgInfoOk(this, QStringLiteral("All selected drawings were copied"));
            else
                FormMsgErrorOk(this, result.message);
        }
    }
    AfterRun();
}

// Relies on EnableButtons having kept the button off when source and destination are the same; it
// does not compare them again.
void TFMIVCP::btnMoveClick()
{
    btnCopy->setEnabled(false);
    btnMove->setEnabled(false);
    if (FormMsgConfirmYesNo(this, QStringLiteral("Do you really want to move the selected drawing from the project "
                                                 "\"%1\" into the current project?")
                                      .arg(lblSourceProject->text()))
        == mrYes) {
        try {
            const std::vector<qint64> keys = zapra::lists::KeysOfGrid(StringGrid2);
            // With no keys nothing is moved and no message appears.
            if (!keys.empty()) {
                zapra::lists::MoveDrawingsIntoProject(keys, ZapraConfig().CurrentProject().GetProjectId());
                // The moved drawings no longer belong to the source project, so they are taken out
                // of the chosen list. An exception skips this and leaves the list as it was until
                // AfterRun.
                StringGrid2->Clear();
                FormMsgInfoOk(this, QStringLiteral("Drawings moved to project \"%1\" !!!").arg(lblCurrentProject->text()));
            }
        } catch (const zapra::lists::EKeyListError &e) {
            FormMsgErrorOk(this, QStringLiteral("Error (%1) occured - Moving records aborted").arg(e.message()));
        } catch (const zapra::db::DbError &e) {
            FormMsgErrorOk(this, QStringLiteral("Error (%1) occured - Moving records aborted").arg(e.message()));
        }
    }
    AfterRun();
}

#include "moc_MIVCP.cpp"
