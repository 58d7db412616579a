/*
 * Edits the title-block data of one stored drawing directly in its KONSTR row. Load finds the row
 * by KFields.K_F_NR_AUS, puts it into edit state and fills the fields; after that each field
 * writes its own change into the row through FieldEdited. Nothing reaches the database until a
 * post, which Save, Checked and Remove do, each putting the row back into edit state at once. The
 * handlers rely on that state: without it they change nothing.
 */
#include "sheets/gui/MIVOPRJ.h"

#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/PrintWindowImage.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/KFields.h"
#include "platform/db/Dataset.h"
#include "sheets/gui/CHECKDWG.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>

namespace {

// Day zero of the date count stands for "no date": Remove writes it and DateText shows it as
// empty.
const QDate DayZero(1899, 12, 30);

QString DateText(const QVariant &value)
{
    const QDate date = value.toDate();
    // A null date and day zero or earlier give empty text; 31.12.1899 is the first day that is
    // shown.
    if (!date.isValid() || date <= DayZero)
        return {};
    return FormatShortDate(date);
}

// FieldEdited reads these columns as whole numbers; a column not listed here and not the date is
// stored as text.
const QStringList IntegerColumns = {QStringLiteral("K_KD_KOM_NR_1"), QStringLiteral("K_KD_KOM_NR_2"),
                                    QStringLiteral("K_KD_KOM_NR_3")};

} // namespace

TFMIVOPRJ::TFMIVOPRJ(QWidget *owner, zapra::db::Dataset *konstr)
    : TTravikForm(owner), fKonstr(konstr ? konstr : (DM_ZAPRA_PRJDB ? &DM_ZAPRA_PRJDB->KONSTR : nullptr))
{
    setObjectName(QStringLiteral("FMIVOPRJ"));
    resize(784, 562);
    // Tool bar.
    Speichern = new QPushButton(QStringLiteral("Save"), this);
    Speichern->setObjectName(QStringLiteral("Speichern"));
    Speichern->setToolTip(QStringLiteral("Save"));
    Speichern->setGeometry(8, 8, 80, 28);
    ENDE = new QPushButton(QStringLiteral("End"), this);
    ENDE->setObjectName(QStringLiteral("ENDE"));
    ENDE->setToolTip(QStringLiteral("Return to main menu"));
    ENDE->setGeometry(92, 8, 80, 28);
    (new QLabel(QStringLiteral("ZAPRA - drawing number"), this))->setGeometry(190, 12, 150, 20);
    DrawingNumber = new QLineEdit(this);
    DrawingNumber->setObjectName(QStringLiteral("DrawingNumber"));
    DrawingNumber->setReadOnly(true);
    DrawingNumber->setStyleSheet(QStringLiteral("background: #d8d8d8"));
    DrawingNumber->setGeometry(345, 10, 140, 22);
    AddField(QStringLiteral("K_NR_ANL"), QString(), 5, 490, 10, 70);
    AddField(QStringLiteral("K_KDN_REVIS"), QStringLiteral("Rev."), 5, 610, 10, 70);

    // Left panel.
    QLineEdit *name = AddField(QStringLiteral("K_NAME"), QString(), 21, 16, 60, 330);
    // Shown from the row but never written back, since FieldEdited passes over read-only fields.
    name->setReadOnly(true);
    name->setStyleSheet(QStringLiteral("background: #d8d8d8"));
    int y = 110;
    // One captioned field takes 42 pixels (the edit starts 20 below the caption and is 22 high),
    // so a step of 48 leaves a gap of 6. The five calls start at 110, 158, 206, 254 and 302, and
    // the next row at 350.
    const auto left = [&](const char *column, const char *caption, int length) {
        AddField(QString::fromLatin1(column), QString::fromUtf8(caption), length, 16, y, 330);
        y += 48;
    };
    left("K_BEST", "Customer (who has ordered)", 20);
    left("K_ANL", "Plant number", 20);
    left("K_SYS", "System designation", 20);
    left("K_BEST_KOM_NR", "Customer commission number", 20);
    left("K_BEST_NR", "Bestellnummer", 15);
    AddField(QStringLiteral("K_SCHRIFT_1"), QStringLiteral("Additional information"), 20, 16, y, 160);
    AddField(QStringLiteral("K_SCHRIFT_2"), QString(), 20, 186, y, 160);
    y += 48;
    AddField(QStringLiteral("K_KD_KOM_NR_1"), QStringLiteral("TRAVIK offer number"), 11, 16, y, 90);
    (new QLabel(QStringLiteral("- 8 -"), this))->setGeometry(110, y + 20, 36, 20);
    AddField(QStringLiteral("K_KD_KOM_NR_2"), QString(), 11, 150, y, 90);
    AddField(QStringLiteral("K_KD_KOM_NR_3"), QString(), 11, 250, y, 90);
    y += 48;
    (new QLabel(QStringLiteral(" Additional field in title block"), this))->setGeometry(16, y, 330, 18);
    AddField(QStringLiteral("K_FREI_UEBER"), QStringLiteral("Field description"), 21, 16, y + 18, 160);
    AddField(QStringLiteral("K_FREI_TEXT"), QStringLiteral("Field information"), 21, 186, y + 18, 160);

    // Right panel.
    AddField(QStringLiteral("K_POS_NR"), QStringLiteral("Hanger mark no."), 32, 400, 60, 360);
    AddField(QStringLiteral("K_KDN_ZNR"), QStringLiteral("Drawing number"), 25, 400, 108, 360);
    AddField(QStringLiteral("K_CALC_NR"), QStringLiteral("Calculation point"), 32, 400, 156, 360);
    (new QLabel(QStringLiteral("Responsible person"), this))->setGeometry(400, 210, 200, 18);
    AddField(QStringLiteral("K_BEARB"), QString(), 20, 400, 228, 220);
    AddField(QStringLiteral("K_DAT_BEARB"), QStringLiteral("Date"), 10, 630, 228, 130);
    (new QLabel(QStringLiteral("Checked by"), this))->setGeometry(400, 300, 200, 18);
    // Edit1 and Edit2 are made without AddField and so aren't in fEdits. Typing in them changes
    // nothing in the row; their contents count when Checked is pressed.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(20);
    Edit1->setGeometry(400, 338, 220, 22);
    (new QLabel(QStringLiteral("Date"), this))->setGeometry(630, 318, 130, 18);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(630, 338, 130, 22);
    CHK_SET = new QPushButton(QStringLiteral("Checked"), this);
    CHK_SET->setObjectName(QStringLiteral("CHK_SET"));
    CHK_SET->setGeometry(400, 370, 100, 28);
    CHK_UNSET = new QPushButton(QStringLiteral("Remove"), this);
    CHK_UNSET->setObjectName(QStringLiteral("CHK_UNSET"));
    CHK_UNSET->setGeometry(510, 370, 100, 28);

    // A focused auto-default button takes Enter as a click. Without it the key reaches
    // keyPressEvent, which moves to the next field.
    for (QPushButton *b : {Speichern, ENDE, CHK_SET, CHK_UNSET})
        b->setAutoDefault(false);
    connect(CHK_SET, &QPushButton::clicked, this, &TFMIVOPRJ::Checked);
    connect(CHK_UNSET, &QPushButton::clicked, this, &TFMIVOPRJ::Remove);
    connect(Speichern, &QPushButton::clicked, this, &TFMIVOPRJ::Save);
    connect(ENDE, &QPushButton::clicked, this, &TFMIVOPRJ::Ende);
}

// The column name is the key for everything that follows: Load reads by it, FieldEdited writes by
// it and Modified checks by it, so it must be a column of KONSTR. The edit sits 20 below y even
// without a caption, which keeps neighbours such as K_SCHRIFT_1 and K_SCHRIFT_2 level.
QLineEdit *TFMIVOPRJ::AddField(const QString &column, const QString &caption, int maxLength, int x, int y, int width)
{
    if (!caption.isEmpty())
        (new QLabel(caption, this))->setGeometry(x, y, std::max(width, 168), 18);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(column);
    edit->setMaxLength(maxLength);
    edit->setGeometry(x, y + 20, width, 22);
    fEdits.insert(column, edit);
    connect(edit, &QLineEdit::editingFinished, this, [this, column] { FieldEdited(column); });
    return edit;
}

void TFMIVOPRJ::showEvent(QShowEvent *event)
{
    TTravikForm::showEvent(event);
    Load();
}

// Also false without a dataset, so callers that test it need no null check of their own.
bool TFMIVOPRJ::RowInEdit() const { return fKonstr && fKonstr->state() == zapra::db::Dataset::State::Edit; }

void TFMIVOPRJ::Load()
{
    if (!fKonstr)
        return;
    // A row already in edit for this drawing is kept with its unposted changes; finding it again
    // would lose them.
    const bool ours = RowInEdit() && fKonstr->value(QStringLiteral("K_F_NR_AUS")).toLongLong() == KFields.K_F_NR_AUS;
    if (!ours) {
        // Unposted changes to another row are dropped before the cursor moves to this drawing.
        if (fKonstr->state() == zapra::db::Dataset::State::Edit || fKonstr->state() == zapra::db::Dataset::State::Insert)
            fKonstr->cancel();
        // If the drawing isn't found, the row stays out of edit state and the handlers do nothing.
        if (!fKonstr->locate({QStringLiteral("K_F_NR_AUS")}, {QVariant::fromValue<qint64>(KFields.K_F_NR_AUS)}))
            return;
        fKonstr->edit();
    }
    // K_LFD_NR 12 and K_NR 345 show as "12 - 3 - 345".
    DrawingNumber->setText(fKonstr->value(QStringLiteral("K_LFD_NR")).toString() + QStringLiteral(" - 3 - ") +
                           fKonstr->value(QStringLiteral("K_NR")).toString());
    for (auto it = fEdits.cbegin(); it != fEdits.cend(); ++it) {
        const QVariant value = fKonstr->value(it.key());
        // setText emits no editingFinished, so filling the fields doesn't write back into the row.
        it.value()->setText(it.key() == QLatin1String("K_DAT_BEARB") ? DateText(value) : value.toString());
    }
    Edit1->setText(fKonstr->value(QStringLiteral("K_PRUEF")).toString());
    const QString checked = DateText(fKonstr->value(QStringLiteral("K_DAT_PRUEF")));
    // Without a check date the field shows the date pattern as a hint for the entry.
    Edit2->setText(checked.isEmpty() ? DateFormatPattern : checked);
}

void TFMIVOPRJ::FieldEdited(const QString &column)
{
    QLineEdit *edit = fEdits.value(column);
    if (!edit || !RowInEdit() || edit->isReadOnly())
        return;
    const QVariant stored = fKonstr->value(column);
    if (IntegerColumns.contains(column)) {
        try {
            const int value = zapra::StrToInt(edit->text());
            // A null column reads as 0, so a typed 0 would look unchanged; the null test makes
            // sure it is stored.
            if (stored.toInt() != value || stored.isNull())
                fKonstr->setValue(column, value);
        } catch (const std::invalid_argument &) {
            FormMsgErrorOk(this, QStringLiteral("'%1' is not a valid integer value").arg(edit->text()));
            edit->setText(stored.toString());
        }
        return;
    }
    if (column == QLatin1String("K_DAT_BEARB")) {
        const std::optional<QDate> date = ParseShortDate(edit->text(), FormatSettings().ShortDateFormat);
        if (!date) {
            FormMsgErrorOk(this, QStringLiteral("'%1' is not a valid date").arg(edit->text()));
            // A rejected entry gives way to the stored value, so field and row agree again.
            edit->setText(DateText(stored));
            return;
        }
        if (stored.toDate() != *date)
            fKonstr->setValue(column, *date);
        return;
    }
    QString text = edit->text();
    if (column == QLatin1String("K_POS_NR")) {
        text = text.trimmed();
        // The trimmed text goes back into the field, so it shows exactly what is stored.
        edit->setText(text);
    }
    // Written just on a difference, so passing through a field doesn't touch the row. A null
    // column and an empty field compare equal, and the null stays.
    if (stored.toString() != text)
        fKonstr->setValue(column, text);
}

// Asks the row, not the fields: text that hasn't yet gone through FieldEdited doesn't count, which
// is why Ende calls that first.
bool TFMIVOPRJ::Modified() const
{
    if (!RowInEdit())
        return false;
    for (auto it = fEdits.cbegin(); it != fEdits.cend(); ++it)
        if (fKonstr->isChanged(it.key()))
            return true;
    return fKonstr->isChanged(QStringLiteral("K_PRUEF")) || fKonstr->isChanged(QStringLiteral("K_DAT_PRUEF"));
}

void TFMIVOPRJ::Checked()
{
    if (!RowInEdit())
        return;
    // The date is tested before anything is written, so a bad one leaves name and date in the row
    // as they were.
    const std::optional<QDate> date = ParseShortDate(Edit2->text(), FormatSettings().ShortDateFormat);
    if (!date) {
        FormMsgErrorOk(this, QStringLiteral("'%1' is not a valid date").arg(Edit2->text()));
        return;
    }
    fKonstr->setValue(QStringLiteral("K_PRUEF"), Edit1->text());
    fKonstr->setValue(QStringLiteral("K_DAT_PRUEF"), *date);
    // Posts the whole row, including title-block changes that were still waiting. The date is then
    // read back and shown as stored, and edit() keeps the fields working.
    fKonstr->post();
    Edit2->setText(DateText(fKonstr->value(QStringLiteral("K_DAT_PRUEF"))));
    fKonstr->edit();
}

// Takes the check back in fields and row and posts at once, together with other changes still
// waiting in the row.
void TFMIVOPRJ::Remove()
{
    if (!RowInEdit())
        return;
    Edit1->clear();
    fKonstr->setValue(QStringLiteral("K_DAT_PRUEF"), DayZero);
    Edit2->clear();
    fKonstr->setValue(QStringLiteral("K_PRUEF"), QString());
    fKonstr->post();
    fKonstr->edit();
}

void TFMIVOPRJ::Save()
{
    if (!RowInEdit())
        return;
    fKonstr->post();
    // A post ends the edit state; without this call later entries would be ignored by FieldEdited.
    fKonstr->edit();
}

void TFMIVOPRJ::Ende()
{
    // The field with the focus may hold text not yet taken over, so it is stored before Modified
    // is asked. For Edit1 and Edit2 the lookup by value gives an empty key and they are passed
    // over.
    if (QWidget *focused = focusWidget())
        if (auto *edit = qobject_cast<QLineEdit *>(focused); edit && fEdits.key(edit).size() > 0)
            FieldEdited(fEdits.key(edit));
    if (Modified() && FormMsgWarningYesNo(this, QStringLiteral("Update modifications?")) == mrYes)
        Save();
    accept();
}

void TFMIVOPRJ::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape leaves without the question that Ende asks.
        reject();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A line edit emits editingFinished on Enter before the key arrives here, so the entry is
        // stored first. The base isn't called, so Enter can't set off a button.
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_F10) {
        PrintWindowImage(this);
        return;
    }
    TTravikForm::keyPressEvent(event);
}

#include "moc_MIVOPRJ.cpp"
