/*
 * Replaces a run of characters in the hanger marks of the chosen drawings and previews the result
 * on the first of them. Each change of the text, the position or the count redraws the preview,
 * and each new selection clears the text and decides whether START is available. Start hands all
 * keys to one RunDrawingUpdate call. Only when that succeeds are the marks in the chosen grid
 * rewritten to match, using the same three input values.
 */
#include "lists/gui/MIVS21.h"

#include "common/gui/StyleManager.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/uSupportRecordStore.h"
#include "lists/gui/uBatchWindows.h"
#include "lists/gui/uGridKeys.h"
#include "lists/uBatchUpdates.h"
#include "platform/db/DbError.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The label starts hidden and shows up once a preview is laid out. The name matters: FormCreate
// finds the preview labels by their "L_" prefix. A null style keeps the default look.
QLabel *NewPreviewLabel(QWidget *parent, const char *name, const char *style)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    if (style)
        label->setStyleSheet(QString::fromLatin1(style));
    label->hide();
    return label;
}

/// Lays a row of three labels side by side from the panel's left edge.
void LayOutPreviewRow(QLabel *first, QLabel *middle, QLabel *last)
{
    int left = 4;
    for (QLabel *label : {first, middle, last}) {
        // The size must be fitted to the new text first, since the next label starts where this
        // width ends.
        label->adjustSize();
        label->move(left, 4);
        left += label->width();
        label->show();
    }
}

} // namespace

TFMIVS21::TFMIVS21(QWidget *owner)
    : T_FtemplateSelGo(owner)
{
    setObjectName(QStringLiteral("FMIVS21"));
    START->setToolTip(QStringLiteral("Start processing"));
    GroupBox1 = new QGroupBox(QStringLiteral("Replace text "), Panel6);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    EreplaceWithStr = new QLineEdit(GroupBox1);
    EreplaceWithStr->setObjectName(QStringLiteral("EreplaceWithStr"));
    EstartPos = new QSpinBox(GroupBox1);
    EstartPos->setObjectName(QStringLiteral("EstartPos"));
    EstartPos->setRange(0, 31);
    EnumChars = new QSpinBox(GroupBox1);
    EnumChars->setObjectName(QStringLiteral("EnumChars"));
    EnumChars->setRange(0, 30);
    auto *form = new QFormLayout(GroupBox1);
    form->addRow(QStringLiteral("Text"), EreplaceWithStr);
    form->addRow(QStringLiteral("First character"), EstartPos);
    form->addRow(QStringLiteral("Quantity characters"), EnumChars);

    auto *result = new QLabel(QStringLiteral("Result ="), Panel6);
    result->setStyleSheet(TStyleManager::AccentSheet(TStyleManager::TAccent::Bad, QStringLiteral("text-decoration: underline;")));
    Panel8 = new QFrame(Panel6);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel7 = new QFrame(Panel6);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    for (QFrame *panel : {Panel8, Panel7}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumHeight(26);
    }
    // The two panels have no layout; LayOutPreviewRow places their labels by hand, so that the
    // three parts read as one continuous mark.
    L_OldUnchangedPart1 = NewPreviewLabel(Panel8, "L_OldUnchangedPart1", nullptr);
    L_OldPartToBeChanged = NewPreviewLabel(Panel8, "L_OldPartToBeChanged", "background: #c62828; color: #ffffff;");
    L_OldUnchangedPart2 = NewPreviewLabel(Panel8, "L_OldUnchangedPart2", nullptr);
    L_NewUnchangedPart1 = NewPreviewLabel(Panel7, "L_NewUnchangedPart1", nullptr);
    L_NewChangedPart = NewPreviewLabel(Panel7, "L_NewChangedPart", "background: #b9f6ca; color: #8b0000;");
    L_NewUnchangedPart2 = NewPreviewLabel(Panel7, "L_NewUnchangedPart2", nullptr);

    auto *work = new QVBoxLayout(Panel6);
    work->addWidget(GroupBox1);
    work->addWidget(result);
    work->addWidget(new QLabel(QStringLiteral("Before alteration"), Panel6));
    work->addWidget(Panel8);
    work->addWidget(new QLabel(QStringLiteral("After alteration"), Panel6));
    work->addWidget(Panel7);
    work->addStretch();

    // Fires for changes made by code as well, so clearing the field in EnableReplaceText also
    // comes through here.
    connect(EreplaceWithStr, &QLineEdit::textChanged, this, [this] { RefreshPreview(); });
    for (QSpinBox *spin : {EstartPos, EnumChars})
        connect(spin, &QSpinBox::valueChanged, this, [this] { RefreshPreview(); });
}

void TFMIVS21::FormCreate()
{
    SetSubTitle(QStringLiteral("Modify Hanger Mark Number"));
    // Only drawings with a hanger mark are offered.
    SetDefaultQuery(QStringLiteral("SELECT K_F_NR_AUS, K_NR, K_POS_NR, K_LFD_NR, K_CALC_NR, K_KDN_ZNR, K_NR_ANL, K_REVIS, "
                                   "K_BEARB, K_DAT_BEARB\r\n   FROM KONSTR10 as t1 \r\nwhere (K_PRJINF_ID = "
                                   ":CurrentProjectId) and (K_POS_NR <> '') and (not (K_POS_NR is NULL))"));
    T_FtemplateSelGo::FormCreate();
    // Runs after the base has set up the lists, because it asks whether the right grid is empty.
    EnableReplaceText();
    // Matches the six preview labels only. The captions such as "Before alteration" have no such
    // name and stay visible.
    for (QLabel *label : Panel6->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^L_"))))
        label->hide();
    SetStartEnabled();
}

// Runs after each change of the selection and drops the text typed so far. With nothing chosen the
// field is disabled and painted in the window colour; otherwise it gets its normal background and
// the focus.
void TFMIVS21::EnableReplaceText()
{
    const bool on = !StringGrid2->IsEmpty();
    EreplaceWithStr->setEnabled(on);
    EreplaceWithStr->clear();
    QPalette palette = EreplaceWithStr->palette();
    palette.setColor(QPalette::Base, on ? palette.color(QPalette::Active, QPalette::Base)
                                        : palette.color(QPalette::Inactive, QPalette::Window));
    EreplaceWithStr->setPalette(palette);
    if (on)
        EreplaceWithStr->setFocus();
    // The spin boxes keep their values and stay enabled.
}

// The text has just been cleared when the preview is drawn, so the lower row first shows the mark
// with the characters simply taken out, until a new text is typed.
void TFMIVS21::ToDoAfterNewSelction(QObject *Sender)
{
    T_FtemplateSelGo::ToDoAfterNewSelction(Sender);
    EnableReplaceText();
    if (StringGrid2->IsEmpty()) {
        for (QLabel *label : {L_OldUnchangedPart1, L_OldPartToBeChanged, L_OldUnchangedPart2, L_NewUnchangedPart1,
                              L_NewChangedPart, L_NewUnchangedPart2})
            label->hide();
    } else {
        RefreshPreview();
    }
    SetStartEnabled();
}

void TFMIVS21::RefreshPreview()
{
    // The spin boxes stay usable with no drawing chosen, so their changes can arrive while there
    // is no mark to split.
    if (StringGrid2->IsEmpty())
        return;
    // Column 2 holds the hanger mark and row 1 is the first chosen drawing. If the split gives
    // "AB", "12" and "C" and the text is "X9", the upper row reads AB12C and the lower one ABX9C.
    const zapra::lists::TMarkParts parts =
        zapra::lists::SplitMark(StringGrid2->Cells(2, 1), EstartPos->value(), EnumChars->value());
    L_OldUnchangedPart1->setText(parts.before);
    L_OldPartToBeChanged->setText(parts.replaced);
    L_OldUnchangedPart2->setText(parts.after);
    L_NewUnchangedPart1->setText(parts.before);
    L_NewChangedPart->setText(EreplaceWithStr->text());
    L_NewUnchangedPart2->setText(parts.after);
    LayOutPreviewRow(L_OldUnchangedPart1, L_OldPartToBeChanged, L_OldUnchangedPart2);
    LayOutPreviewRow(L_NewUnchangedPart1, L_NewChangedPart, L_NewUnchangedPart2);
}

// An empty text does not hold START back: the run then removes the characters without putting
// anything in their place.
void TFMIVS21::SetStartEnabled()
{
    START->setEnabled(!StringGrid2->IsEmpty() && EreplaceWithStr->isEnabled() && EstartPos->isEnabled()
                      && EnumChars->isEnabled());
}

void TFMIVS21::STARTClick()
{
    if (FormMsgConfirm(this, QStringLiteral("Create backup before (recommended)") + QStringLiteral("\r") + QStringLiteral("Continue?"),
                       mbYesNo)
        != mrYes) {
        FormMsgInfoOk(this, QStringLiteral("Modify procedure canceled!"));
        return;
    }
    // The keys are read before the wait cursor and the progress window appear, so a bad key is
    // reported with nothing to take down.
    std::vector<qint64> keys;
    try {
        keys = zapra::lists::KeysOfGrid(StringGrid2);
    } catch (const zapra::lists::EKeyListError &e) {
        FormMsgErrorOk(this, e.message());
        return;
    }
    // Taken once, so the database update and the later rewrite of the grid are sure to use the
    // same values.
    const int start = EstartPos->value();
    const int count = EnumChars->value();
    const QString text = EreplaceWithStr->text();
    TBatchWaitCursor wait;
    auto progress = ShowBatchProgress(this, QStringLiteral("Replace Hanger mark n\u00b0"), QStringLiteral("Data will be modified"));
    try {
        zapra::lists::RunDrawingUpdate(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, zapra::lists::BuildMarkReplacement(start, count, text),
                                       keys);
    } catch (const std::exception &e) {
        // The progress window and the wait cursor go before the message box opens. Returning here
        // skips the rewrite below, so the grid goes on showing the old marks.
        progress.reset();
        wait.Release();
        // A DbError brings its own message as a QString; other exceptions have only what().
        const auto *db = dynamic_cast<const zapra::db::DbError *>(&e);
        FormMsgWarningOk(this, QStringLiteral("During the modification errors occurred!") + QStringLiteral("\n\n")
                                   + (db ? db->message() : QString::fromUtf8(e.what())));
        return;
    }
    SupportTablesChanged();
    progress.reset();
    // The chosen list shows the new marks; the left list is not reloaded.
    for (int row = 1; row < StringGrid2->RowCount(); ++row)
        StringGrid2->SetCells(2, row, zapra::lists::ReplaceInMark(StringGrid2->Cells(2, row), start, count, text));
    // Row 1 now holds the new mark, so the preview shows what a second run with the same values
    // would do to it.
    RefreshPreview();
    wait.Release();
    FormMsgInfoOk(this, QStringLiteral("Modified without errors!"));
}

void TFMIVS21::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves the dialog at once and does not reach the base class.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    T_FtemplateSelGo::keyPressEvent(event);
}

#include "moc_MIVS21.cpp"
