/*
 * Overwrites chosen header fields in all selected drawings with the same values. The HeaderFields
 * table shapes the window: the constructor turns each row into a TField with its box, edits and
 * column names, and the later steps walk that list. Ticking a box opens its edits, Assignments
 * collects column and value pairs from the ticked boxes, and STARTClick has one statement built
 * from them and run for the keys in StringGrid2. The date stands outside the list, with its own
 * box and calendar.
 */
#include "lists/gui/MIVS11.h"

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "common/LanguageModules.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/uSupportRecordStore.h"
#include "data/store/uTableColumns.h"
#include "lists/gui/uBatchWindows.h"
#include "lists/gui/uCalendarGroup.h"
#include "lists/gui/uGridKeys.h"
#include "lists/uBatchUpdates.h"
#include "platform/db/DbError.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

// One line of the window. box and edit are object names, column is the database column to set, and
// maxLength is an upper limit that FormCreate may lower. A null edit marks the offer number, whose
// three edits and columns the constructor creates itself.
struct HeaderFieldRow
{
    const char *box;
    TResStringRec caption;
    const char *edit;
    const char *column;
    int maxLength;
};

// Captions are resource strings: the German ones get their English from the
// English language module.
const HeaderFieldRow HeaderFields[] = {
    {"CheckBoxBesteller", {65187, "Customer (who has ordered)"}, "Edit1", "K_BEST", 20},
    {"CheckBoxAnlagennummer", {65188, "Plant number"}, "Edit2", "K_ANL", 20},
    {"CheckBoxSystembezeichnung", {65189, "System designation"}, "Edit3", "K_SYS", 20},
    {"CheckBoxKundenKommissionsnummer", {65190, "Customer commission number"}, "Edit4", "K_BEST_KOM_NR", 20},
    {"CheckBoxBestellnummer", {65191, "Order number"}, "Edit5", "K_BEST_NR", 15},
    {"CheckBoxSachbearbeiter", {65192, "Responsible person"}, "Edit6", "K_BEARB", 20},
    {"CheckBoxTRAVIKAngebotsnummer", {65193, "TRAVIK - Angebotsnummer"}, nullptr, nullptr, 0},
    {"CheckBoxFeldbeschriftung", {65194, "Feldbeschriftung"}, "Edit7", "K_FREI_UEBER", 21},
    {"CheckBoxFeldinformation", {65195, "Feldinformation"}, "Edit8", "K_FREI_TEXT", 21},
    {"CheckBoxInformationsfelder1", {65196, " Weitere Informationsfelder 1"}, "Edit9", "K_SCHRIFT_1", 21},
    {"CheckBoxInformationsfelder2", {65197, " Weitere Informationsfelder 2"}, "Edit10", "K_SCHRIFT_2", 20},
    {"CheckBoxFirma", {65198, "Firmenname"}, "Edit11", "K_NAME", 20},
    {"CheckBoxFirmaZus", {65199, "Firmenname Zusatz"}, "Edit12", "K_NAME_ZU", 20},
};

// Both colours come from the style's standard palette and not from the edit's present one, so
// switching back and forth does not lose the original base colour. A disabled edit takes the
// window colour.
void ColourEdit(QWidget *edit, bool enabled)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, enabled ? edit->style()->standardPalette().color(QPalette::Active, QPalette::Base)
                                             : edit->style()->standardPalette().color(QPalette::Inactive, QPalette::Window));
    edit->setPalette(palette);
}

} // namespace

TFMIVS11::TFMIVS11(QWidget *owner)
    : T_FtemplateSelGo(owner)
{
    setObjectName(QStringLiteral("FMIVS11"));
    START->setToolTip(QStringLiteral("Start processing"));
    auto *grid = new QGridLayout(Panel6);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("Please mark fields to be altered."), Panel6), 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Enter the new text into the fields."), Panel6), 1, 0, 1, 3);
    // Rows 0 and 1 hold the two hints. The 13 table entries fill rows 2 to 14, which puts the date
    // in row 15, its calendar in row 16 and the stretch in row 17.
    int row = 2;
    for (const HeaderFieldRow &def : HeaderFields) {
        TField field;
        field.box = new QCheckBox(LoadResString(def.caption), Panel6);
        field.box->setObjectName(QString::fromLatin1(def.box));
        grid->addWidget(field.box, row, 0);
        if (def.edit) {
            field.edit = new QLineEdit(Panel6);
            field.edit->setObjectName(QString::fromLatin1(def.edit));
            field.edit->setMaxLength(def.maxLength);
            // Starts disabled to match its unticked box; BoxClicked opens it.
            field.edit->setEnabled(false);
            ColourEdit(field.edit, false);
            field.columns << QString::fromLatin1(def.column);
            grid->addWidget(field.edit, row, 2, Qt::AlignRight);
        } else {
            Panel7 = new QFrame(Panel6);
            Panel7->setObjectName(QStringLiteral("Panel7"));
            auto *offer = new QHBoxLayout(Panel7);
            offer->setContentsMargins(0, 0, 0, 0);
            // i numbers both the edit and its column, so numbers[0] belongs to K_KD_KOM_NR_1.
            // Assignments pairs the two lists by index, so they must be filled in step.
            for (int i = 1; i <= 3; ++i) {
                auto *number = new TIntegerEdit(Panel7);
                number->setObjectName(QStringLiteral("EditANr%1").arg(i));
                number->SetDigits(0);
                number->SetMax(100);
                // One character leaves room for a single digit, which is tighter than the maximum
                // of 100 set above.
                number->setMaxLength(1);
                number->setFixedWidth(28);
                number->setEnabled(false);
                field.numbers.push_back(number);
                field.columns << QStringLiteral("K_KD_KOM_NR_%1").arg(i);
                offer->addWidget(number);
                // The middle part is a fixed label between the first and second edit. It is
                // display only and is not written to a column.
                if (i == 1)
                    offer->addWidget(new QLabel(QStringLiteral("- 8 -"), Panel7));
            }
            grid->addWidget(Panel7, row, 2, Qt::AlignRight);
        }
        Fields.push_back(field);
        ++row;
    }
    CBoxDate = new QCheckBox(QStringLiteral("Date"), Panel6);
    CBoxDate->setObjectName(QStringLiteral("CBoxDate"));
    auto *datePlace = new QWidget(Panel6);
    // Created as a child of the window; adding it to the grid below moves it under Panel6.
    Panel8 = new QFrame(this);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setFrameShape(QFrame::StyledPanel);
    Panel8->setAutoFillBackground(true);
    Calendar = new TCalendarGroup(Panel8, datePlace);
    auto *dateRow = new QHBoxLayout(datePlace);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->addWidget(Calendar->LSelectedDate);
    grid->addWidget(CBoxDate, row, 0);
    grid->addWidget(datePlace, row, 2, Qt::AlignRight);
    grid->addWidget(Panel8, row + 1, 0, 1, 3);
    // The calendar stays hidden until the date box is ticked.
    Panel8->hide();
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row + 2, 1);

    // The slot captures the index and looks the field up at click time, so Fields must keep its
    // order after construction. clicked reacts to the user only: a box set by code does not open
    // its edits.
    for (size_t i = 0; i < Fields.size(); ++i)
        connect(Fields[i].box, &QCheckBox::clicked, this, [this, i] { BoxClicked(Fields[i]); });
    connect(CBoxDate, &QCheckBox::clicked, this, [this] {
        Panel8->setVisible(CBoxDate->isChecked());
        SetStartEnabled();
    });
}

void TFMIVS11::FormCreate()
{
    SetSubTitle(QStringLiteral("Modify project data"));
    T_FtemplateSelGo::FormCreate();
    // No edit takes more than its column holds.
    if (DM_ZAPRA_PRJDB != nullptr) {
        try {
            // The smaller limit wins: an edit of 20 characters over a column of 15 is cut to 15,
            // while a column of 40 leaves it at 20. A column that is not found leaves the edit
            // unchanged. The offer number has no text edit and is skipped.
            const zapra::data::TTableColumns &columns = zapra::data::TableColumns(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, QStringLiteral("KONSTR10"));
            for (const TField &field : Fields)
                if (field.edit)
                    if (const zapra::data::TColumnInfo *column = columns.Find(field.columns.front()))
                        field.edit->setMaxLength(std::min(field.edit->maxLength(), column->CharLength));
        } catch (const zapra::db::DbError &) {
            // The window's own lengths stay.
        }
    }
    SetStartEnabled();
}

void TFMIVS11::showEvent(QShowEvent *event)
{
    T_FtemplateSelGo::showEvent(event);
    Calendar->FormActivate();
}

// Opens or closes the edits of one row. They are emptied in both directions, so unticking a box
// discards what was typed and ticking it again starts from an empty text or from 0.
void TFMIVS11::BoxClicked(const TField &field)
{
    const bool on = field.box->isChecked();
    if (field.edit) {
        field.edit->setEnabled(on);
        field.edit->clear();
        ColourEdit(field.edit, on);
        if (on)
            field.edit->setFocus();
    }
    // The offer number's edits in the order 3, 2, 1: the first takes the focus.
    for (auto it = field.numbers.rbegin(); it != field.numbers.rend(); ++it) {
        (*it)->setEnabled(on);
        (*it)->SetValue(0);
        if (on)
            (*it)->setFocus();
    }
    SetStartEnabled();
}

void TFMIVS11::ToDoAfterNewSelction(QObject *Sender)
{
    T_FtemplateSelGo::ToDoAfterNewSelction(Sender);
    SetStartEnabled();
}

// Looks at the boxes only, not at the contents of their edits. A ticked box with an empty edit is
// a valid order and assigns the empty text to its column.
void TFMIVS11::SetStartEnabled()
{
    bool any = CBoxDate->isChecked();
    for (const TField &field : Fields)
        any = any || field.box->isChecked();
    START->setEnabled(!StringGrid2->IsEmpty() && any);
}

// Pairs follow the table's order with the date last. Ticking the customer box with "ABC" and the
// offer number with 4, 0 and 7 gives K_BEST = "ABC", then K_KD_KOM_NR_1 = 4, K_KD_KOM_NR_2 = 0 and
// K_KD_KOM_NR_3 = 7. Unticked rows are left out, so their columns are not named in the update.
std::vector<std::pair<QString, QVariant>> TFMIVS11::Assignments() const
{
    std::vector<std::pair<QString, QVariant>> assignments;
    for (const TField &field : Fields) {
        if (!field.box->isChecked())
            continue;
        if (field.edit)
            assignments.emplace_back(field.columns.front(), field.edit->text());
        // Does nothing for a text row, whose numbers list is empty; a row has either one edit or
        // the three numbers.
        for (size_t i = 0; i < field.numbers.size(); ++i)
            assignments.emplace_back(field.columns[qsizetype(i)], field.numbers[i]->Value());
    }
    if (CBoxDate->isChecked())
        assignments.emplace_back(QStringLiteral("K_DAT_BEARB"), Calendar->Date());
    return assignments;
}

// Uses the same builder and the same assignments as STARTClick, so the lines match what a start at
// this moment would run.
QStringList TFMIVS11::StatementLines() const
{
    return zapra::lists::BuildHeaderUpdate(Assignments()).lines;
}

void TFMIVS11::STARTClick()
{
    const QString question = QStringLiteral("This will change permanently all project data.") + QStringLiteral("\r")
                             + QStringLiteral("Create backup before (recommended)") + QStringLiteral("\r")
                             + QStringLiteral("Are you sure that you want to continue?");
    if (FormMsgWarningYesNo(this, question) != mrYes) {
        FormMsgInfoOk(this, QStringLiteral("Modify procedure canceled!"));
        return;
    }
    // Read before the wait cursor and the progress window appear, so the error message for a bad
    // key list stands alone.
    std::vector<qint64> keys;
    try {
        keys = zapra::lists::KeysOfGrid(StringGrid2);
    } catch (const zapra::lists::EKeyListError &e) {
        FormMsgErrorOk(this, e.message());
        return;
    }
    TBatchWaitCursor wait;
    auto progress = ShowBatchProgress(this, QStringLiteral("Modify project data"), QStringLiteral("Data will be modified"));
    try {
        // One statement serves all keys. SetStartEnabled keeps START disabled while no box is
        // ticked, so a click on it arrives with at least one assignment.
        zapra::lists::RunDrawingUpdate(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, zapra::lists::BuildHeaderUpdate(Assignments()), keys);
    } catch (const std::exception &e) {
        // The progress window and the wait cursor are removed before the message box opens, as it
        // waits for the user.
        progress.reset();
        wait.Release();
        // The catch takes every std::exception. A DbError carries its text as a QString; for the
        // others what() is read as UTF-8.
        const auto *db = dynamic_cast<const zapra::db::DbError *>(&e);
        FormMsgInfoOk(this, QStringLiteral("During the modification errors occurred!") + QStringLiteral("\r")
                                + (db ? db->message() : QString::fromUtf8(e.what())));
        return;
    }
    // Reached only when the update did not throw; the error branch has returned by then.
    SupportTablesChanged();
    progress.reset();
    wait.Release();
    FormMsgInfoOk(this, QStringLiteral("Modified without errors!"));
}

void TFMIVS11::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape ends the dialog as rejected and is not passed on to the base class.
        reject();
        return;
    }
    T_FtemplateSelGo::keyPressEvent(event);
}

#include "moc_MIVS11.cpp"
