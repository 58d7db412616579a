/*
 * Edits three text lines of the shared record KFields. The constructor builds the three rows in
 * one loop and loads the stored texts last, when each counter already follows its edit. Typing
 * touches only the widgets; Button1Click writes the record just before accept, and the ways out
 * through reject leave it as it was.
 */
#include "input/gui/INFOZEILEN.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/KFields.h"
#include "input/gui/DialogTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Removes only the blank character, and only in front: "  A B " becomes "A B ". A text of nothing
// but blanks gives an empty one.
QString WithoutLeadingBlanks(QString text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n) == u' ')
        ++n;
    return text.mid(n);
}

} // namespace

TFINFOZEILEN::TFINFOZEILEN(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FINFOZEILEN"));
    setWindowTitle(QStringLiteral("ZAPRA - Additional Info lines"));
    setWindowFlag(Qt::Tool);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("(Lines will be displayed in the upper left corner of the printout)"), this), 0,
                    0, 1, 2);
    // Edits and counters are paired by their place in these arrays, not by the number in the name:
    // the third counter is Label4.
    QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3};
    QLabel **counters[] = {&Label1, &Label2, &Label4};
    const char *editNames[] = {"Edit1", "Edit2", "Edit3"};
    const char *counterNames[] = {"Label1", "Label2", "Label4"};
    for (int i = 0; i < 3; ++i) {
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setObjectName(QString::fromLatin1(editNames[i]));
        (*edits[i])->setMinimumWidth(480);
        *counters[i] = new QLabel(QStringLiteral("(0/80)"), this);
        (*counters[i])->setObjectName(QString::fromLatin1(counterNames[i]));
        // Row 0 holds the hint, so line i sits in row i + 1 and the buttons take row 4.
        grid->addWidget(*edits[i], i + 1, 0);
        grid->addWidget(*counters[i], i + 1, 1);
        // The lambda gets copies of the pointers, because the arrays and the loop variable are
        // gone by the time it runs.
        QLineEdit *edit = *edits[i];
        QLabel *counter = *counters[i];
        connect(edit, &QLineEdit::textChanged, this, [this, edit, counter] { LineChanged(edit, counter); });
    }
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setProperty("ModalResult", mrCancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(Button1, &QPushButton::clicked, this, &TFINFOZEILEN::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Has to come after the connections: setting a text that differs emits textChanged, which
    // brings the counter from (0/80) to the real length. An empty stored text emits nothing, and
    // (0/80) is then right.
    Edit1->setText(WithoutLeadingBlanks(KFields.K_INFO1));
    Edit2->setText(WithoutLeadingBlanks(KFields.K_INFO2));
    Edit3->setText(WithoutLeadingBlanks(KFields.K_INFO3));
}

void TFINFOZEILEN::LineChanged(QLineEdit *edit, QLabel *counter)
{
    const qsizetype length = edit->text().size();
    // The counter is set before the box opens, so (81/80) can be read beside the message. Exactly
    // 80 gives no message.
    counter->setText(QStringLiteral("(%1/%2)").arg(length).arg(MaxInfoLineLength));
    if (length > MaxInfoLineLength)
        FormMsgInfoOk(this, LoadResString(SInfoLineMaxSize));
}

void TFINFOZEILEN::Button1Click()
{
    // The column holds 80 characters: a longer line, warned about while it
    // was typed, is stored cut (stored whole, the support could not be saved).
    KFields.K_INFO1 = Edit1->text().left(MaxInfoLineLength);
    KFields.K_INFO2 = Edit2->text().left(MaxInfoLineLength);
    KFields.K_INFO3 = Edit3->text().left(MaxInfoLineLength);
    accept();
}

void TFINFOZEILEN::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

#include "moc_INFOZEILEN.cpp"
