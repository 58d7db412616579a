/*
 * Three small dialogs that each edit one text. The text is loaded when the dialog is shown, not
 * when it is made, and comes from KDM_REV_STR, from the record KFields or from a copy taken in the
 * constructor. It goes back at different moments: the revision at each attempt to close, the
 * hanger mark only on "OK", the project text on any close. Two trim helpers decide which
 * characters around the first two count as blank.
 */
#include "sheets/gui/SmallEditDialogs.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/FormUtils.h"
#include "data/store/KFields.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>

namespace {

// Takes off leading blanks only: "  A 1 " becomes "A 1 ", with the blank at its end kept.
QString RevisionText(QString text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text.remove(0, 1);
    return text;
}

/// Delphi's Trim: characters up to the blank removed at both ends.
QString MarkText(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= u' ')
        ++first;
    // NULs go as well, their code being below the blank's. In a text of nothing but blanks, first
    // has already reached last, so this loop does not run and the result is empty.
    while (last > first && text[last - 1].unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

const char *const NotAllowed = "This call isn't allowed, use Create with additional Parameter!";

} // namespace

// ---- revision

TFKDN_REVIS::TFKDN_REVIS(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FKDN_REVIS"));
    setWindowTitle(QStringLiteral("Enter revision number"));
    // These flags give a title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(240, 90);
    Label1 = new QLabel(QStringLiteral("Revision"), this);
    Label1->setGeometry(12, 14, 80, 20);
    KDN_REV = new QLineEdit(this);
    KDN_REV->setObjectName(QStringLiteral("KDN_REV"));
    KDN_REV->setToolTip(QStringLiteral("Max. 5 digits only"));
    KDN_REV->setGeometry(96, 12, 130, 22);
    Bok = new QPushButton(QStringLiteral("Ok"), this);
    Bok->setObjectName(QStringLiteral("Bok"));
    Bok->setDefault(true);
    Bok->setGeometry(126, 52, 100, 28);
    connect(Bok, &QPushButton::clicked, this, &QDialog::accept);
    connect(KDN_REV, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.size() > 5)
            FormMsgInfoOk(this, QStringLiteral("Max. size : 5 characters"));
    });
}

void TFKDN_REVIS::showEvent(QShowEvent *event)
{
    TTemplateFormMultiLang::showEvent(event);
    // Keeps textChanged from reaching the length check, so a stored revision of more than 5
    // characters opens without a message box.
    const QSignalBlocker blocker(KDN_REV);
    KDN_REV->setText(RevisionText(KDM_REV_STR));
}

void TFKDN_REVIS::keyPressEvent(QKeyEvent *event)
{
    // Escape asks to close; the revision must be confirmed.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

void TFKDN_REVIS::done(int result)
{
    // Taken over before the result is looked at, so KDM_REV_STR follows the field even when
    // closing is refused. The dialog closes only through the base class call below, which any
    // result but Accepted never reaches.
    KDM_REV_STR = RevisionText(KDN_REV->text());
    if (result != QDialog::Accepted)
        return;
    TTemplateFormMultiLang::done(result);
}

// ---- hanger mark

QString SupportHangerMark()
{
    // Reads the array by its full size, so the mark needs no terminating NUL.
    return MarkText(QString::fromUtf16(KFields.K_POS_NR.data(), static_cast<qsizetype>(KFields.K_POS_NR.size())));
}

TFUPOSEDIT::TFUPOSEDIT(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FUPOSEDIT"));
    setWindowTitle(QStringLiteral("Hanger mark no."));
    setWindowFlags(Qt::Tool);
    setFixedSize(300, 80);
    UPOS = new QLineEdit(this);
    UPOS->setObjectName(QStringLiteral("UPOS"));
    UPOS->setGeometry(10, 10, 280, 22);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(190, 44, 100, 28);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // Trimmed before it is cut, so leading blanks use up none of the 32 places. Padding makes
        // the text exactly 32 long, so the loop stays inside it and overwrites all that a longer
        // mark left: " A1 " is stored as "A1" and 30 blanks.
        QString mark = MarkText(UPOS->text()).left(32);
        mark = mark.leftJustified(32, u' ');
        for (int i = 0; i < 32; ++i)
            KFields.K_POS_NR[static_cast<std::size_t>(i)] = mark[i].unicode();
        accept();
    });
}

void TFUPOSEDIT::showEvent(QShowEvent *event)
{
    TTemplateFormMultiLang::showEvent(event);
    UPOS->setText(SupportHangerMark());
    UPOS->setFocus();
}

void TFUPOSEDIT::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves K_POS_NR as it was, since only the button's handler writes it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    // Enter in the mark moves on to "OK"; a second Enter confirms.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == UPOS) {
        Button1->setFocus();
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

// ---- one-field editor

TFPRJDATAMOD::TFPRJDATAMOD(QWidget *owner, const QString &NewCaption, QString *pEditText)
    : QDialog(owner), fpEditText(pEditText), fEditText(pEditText ? *pEditText : QString())
{
    // The pointer is kept and written through in done(), so the caller's string must live until
    // the dialog has closed. With a null pointer the field starts empty and nothing is handed
    // back.
    Build();
    setWindowTitle(NewCaption);
}

TFPRJDATAMOD::TFPRJDATAMOD(QWidget *owner) : QDialog(owner)
{
    throw std::logic_error(NotAllowed);
}

void TFPRJDATAMOD::Build()
{
    setObjectName(QStringLiteral("FPRJDATAMOD"));
    setWindowFlags(Qt::Tool);
    resize(229, 32);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1 = new QPushButton(QStringLiteral("ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TFPRJDATAMOD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Wide enough for its caption in the title bar.
    const int width = std::max(229, TitleBarLeastWidth(this));
    resize(width, 32);
    // At the least width of 229 the field spans 4 to 173 and the button 177 to 225; a wider window
    // gives its extra width to the field.
    Edit1->setGeometry(4, 5, width - 60, 22);
    Button1->setGeometry(width - 52, 4, 48, 24);
    // done() does not update fEditText, so a second show starts again from the text given at
    // construction.
    Edit1->setText(fEditText);
}

void TFPRJDATAMOD::done(int result)
{
    // "ok" and Escape alike hand the edited text back.
    if (fpEditText)
        *fpEditText = Edit1->text();
    QDialog::done(result);
}

#include "moc_SmallEditDialogs.cpp"
