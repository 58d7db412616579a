/*
 * Lets the user sign a drawing off with a name and a date, working directly on a database row.
 * Showing the dialog puts the row of KFields.K_F_NR_AUS into edit state and fills the two fields.
 * Both buttons act only while that state holds, and after posting they open the row again, so the
 * next press or showing finds it ready. Typed dates come in through ParseShortDate, stored ones go
 * out through CheckDateText.
 */
#include "sheets/gui/CHECKDWG.h"

#include "common/FormatSettings.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/KFields.h"
#include "platform/db/Dataset.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

/// The date of "no check" as the table stores it (day 0).
const QDate NoDate(1899, 12, 30);

// Gives an empty text for a value that holds no date and for NoDate or any earlier day, so a
// removed check shows nothing. 30.12.1899 gives an empty text, 31.12.1899 is formatted.
QString CheckDateText(const QVariant &value)
{
    const QDate date = value.toDate();
    if (!date.isValid() || date <= NoDate)
        return {};
    return FormatShortDate(date);
}

} // namespace

// Turns the format into an anchored regular expression with one capture group for each date part
// and notes which group belongs to which part. For "dd.mm.yyyy" day is group 1, month group 2 and
// year group 3; for "yy-mm-dd" the year is group 1 and the day group 3.
std::optional<QDate> ParseShortDate(const QString &text, const QString &shortDateFormat)
{
    QString pattern = QStringLiteral("^");
    int day = -1, month = -1, year = -1, group = 0;
    bool twoDigitYear = false;
    const QString f = shortDateFormat.toLower();
    for (qsizetype i = 0; i < f.size();) {
        // The four-letter year has to be tested first, or yyyy would be read as two short years.
        if (f.mid(i, 4) == QLatin1String("yyyy")) {
            pattern += QStringLiteral("(\\d{4})");
            year = ++group;
            i += 4;
        } else if (f.mid(i, 2) == QLatin1String("yy")) {
            pattern += QStringLiteral("(\\d{2})");
            year = ++group;
            twoDigitYear = true;
            i += 2;
        } else if (f.mid(i, 2) == QLatin1String("dd")) {
            pattern += QStringLiteral("(\\d{1,2})");
            day = ++group;
            i += 2;
        } else if (f.mid(i, 2) == QLatin1String("mm")) {
            pattern += QStringLiteral("(\\d{1,2})");
            month = ++group;
            i += 2;
        } else {
            // Anything else must stand in the text literally; escaping keeps the dot of dd.mm.yyyy
            // from matching any character. A single d or m lands here too, so a format with no dd,
            // no mm or no year gives no date.
            pattern += QRegularExpression::escape(QString(f[i]));
            ++i;
        }
    }
    pattern += QStringLiteral("$");
    if (day < 0 || month < 0 || year < 0)
        return std::nullopt;
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int y = m.captured(year).toInt();
    // Two digits cover 1950 to 2049: 49 becomes 2049, 50 becomes 1950.
    if (twoDigitYear)
        y += y < 50 ? 2000 : 1900;
    const QDate date(y, m.captured(month).toInt(), m.captured(day).toInt());
    // The pattern lets 31.02.2024 through; the calendar refuses it here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

TFCHECKDWG::TFCHECKDWG(QWidget *owner, zapra::db::Dataset *konstr)
    : TTemplateFormMultiLang(owner), fKonstr(konstr ? konstr : (DM_ZAPRA_PRJDB ? &DM_ZAPRA_PRJDB->KONSTR : nullptr))
{
    setObjectName(QStringLiteral("FCHECKDWG"));
    setWindowTitle(QStringLiteral("Checked by"));
    setWindowFlags(Qt::Tool);
    resize(218, 165);
    auto *group = new QGroupBox(QStringLiteral("Checked by"), this);
    group->setGeometry(6, 6, 206, 150);
    Edit1 = new QLineEdit(group);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(20);
    Edit1->setGeometry(10, 24, 186, 22);
    Edit2 = new QLineEdit(group);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(10, 54, 186, 22);
    Button1 = new QPushButton(QStringLiteral("Checked"), group);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(10, 90, 90, 28);
    Button2 = new QPushButton(QStringLiteral("Remove"), group);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(106, 90, 90, 28);
    connect(Button1, &QPushButton::clicked, this, &TFCHECKDWG::Checked);
    connect(Button2, &QPushButton::clicked, this, &TFCHECKDWG::Remove);
}

void TFCHECKDWG::showEvent(QShowEvent *event)
{
    TTemplateFormMultiLang::showEvent(event);
    if (!fKonstr)
        return;
    // The support's own row, found by its key, in edit state (a row of it
    // already in edit state is taken as it is).
    const bool ours = fKonstr->state() == zapra::db::Dataset::State::Edit &&
                      fKonstr->value(QStringLiteral("K_F_NR_AUS")).toLongLong() == KFields.K_F_NR_AUS;
    if (!ours) {
        // Changes pending on another row are dropped, not posted, before the cursor moves to the
        // support's row.
        if (fKonstr->state() == zapra::db::Dataset::State::Edit ||
            fKonstr->state() == zapra::db::Dataset::State::Insert)
            fKonstr->cancel();
        // If there is no such row, no edit state is entered, and RowInEdit makes both buttons do
        // nothing.
        if (!fKonstr->locate({QStringLiteral("K_F_NR_AUS")}, {QVariant::fromValue<qint64>(KFields.K_F_NR_AUS)}))
            return;
        fKonstr->edit();
    }
    Edit1->setText(fKonstr->value(QStringLiteral("K_PRUEF")).toString());
    const QString date = CheckDateText(fKonstr->value(QStringLiteral("K_DAT_PRUEF")));
    Edit2->setText(date.isEmpty() ? DateFormatPattern : date);
}

bool TFCHECKDWG::RowInEdit() const { return fKonstr && fKonstr->state() == zapra::db::Dataset::State::Edit; }

void TFCHECKDWG::Checked()
{
    if (!RowInEdit())
        return;
    const std::optional<QDate> date = ParseShortDate(Edit2->text(), FormatSettings().ShortDateFormat);
    if (!date) {
        FormMsgErrorOk(this, QStringLiteral("'%1' is not a valid date").arg(Edit2->text()));
        return;
    }
    fKonstr->setValue(QStringLiteral("K_PRUEF"), Edit1->text());
    fKonstr->setValue(QStringLiteral("K_DAT_PRUEF"), *date);
    fKonstr->post();
    // Read back from the row, so the field shows the stored date in the user's format, whatever
    // way it was typed.
    Edit2->setText(CheckDateText(fKonstr->value(QStringLiteral("K_DAT_PRUEF"))));
    fKonstr->edit();
    accept();
}

void TFCHECKDWG::Remove()
{
    if (!RowInEdit())
        return;
    Edit1->clear();
    Edit2->clear();
    // The date becomes NoDate, not null; CheckDateText turns it back into an empty text at the
    // next showing.
    fKonstr->setValue(QStringLiteral("K_DAT_PRUEF"), NoDate);
    fKonstr->setValue(QStringLiteral("K_PRUEF"), QString());
    fKonstr->post();
    fKonstr->edit();
}

#include "moc_CHECKDWG.cpp"
