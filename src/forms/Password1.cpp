/*
 * Implements two small password dialogs that hand their result over through the shared
 * OptionsPassword instead of a return value. Both are built from the same helpers for the masked
 * edit and the default OK button, and each OKAYClick writes OptionsPassword before it closes the
 * dialog. A caller should look at the dialog's result first, since a cancelled dialog leaves the
 * earlier value of OptionsPassword in place.
 */
#include "forms/Password1.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *NewPasswordEdit(QWidget *parent, const char *name, const QString &placeholder)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // One limit for both dialogs, so a password that could be set can also be typed in full when
    // it is asked for.
    edit->setMaxLength(OptionsPasswordMaxLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setPlaceholderText(placeholder);
    return edit;
}

QPushButton *NewOkay(QDialog *dialog)
{
    auto *button = new QPushButton(QStringLiteral("OK"), dialog);
    button->setObjectName(QStringLiteral("OKAY"));
    button->setDefault(true);
    return button;
}

} // namespace

// Uses the dialog's present size, so it must be called after sizing; a null window leaves the
// position alone. With a window at left 100 and 800 wide, a dialog 240 wide goes to 100 + 400 -
// 120 = 380.
void CenterDialogOver(QWidget *dialog, const QWidget *window)
{
    if (window == nullptr)
        return;
    const QRect outer = window->frameGeometry();
    dialog->move(outer.left() + outer.width() / 2 - dialog->width() / 2,
                 outer.top() + outer.height() / 2 - dialog->height() / 2);
}

TFPassword1::TFPassword1(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FPassword1"));
    setWindowTitle(QStringLiteral("Password"));
    Edit_Password1a = NewPasswordEdit(this, "Edit_Password1a", QStringLiteral("Enter password"));
    Edit_Password1b = NewPasswordEdit(this, "Edit_Password1b", QStringLiteral("Confirm password"));
    OKAY = NewOkay(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Edit_Password1a);
    layout->addWidget(Edit_Password1b);
    layout->addWidget(OKAY, 0, Qt::AlignHCenter);
    connect(OKAY, &QPushButton::clicked, this, &TFPassword1::OKAYClick);
    resize(240, 120);
}

void TFPassword1::OKAYClick()
{
    // Two empty entries are equal too and set an empty password.
    if (Edit_Password1a->text() == Edit_Password1b->text()) {
        OptionsPassword = Edit_Password1a->text();
        accept();
        return;
    }
    MsgErrorOk(QStringLiteral("2. Password not identical !"));
    OptionsPassword.clear();
}

TFPassword2::TFPassword2(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FPassword2"));
    setWindowTitle(QStringLiteral("Password"));
    Edit_Password2 = NewPasswordEdit(this, "Edit_Password2", QStringLiteral("Enter password"));
    OKAY = NewOkay(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Edit_Password2);
    layout->addWidget(OKAY, 0, Qt::AlignHCenter);
    connect(OKAY, &QPushButton::clicked, this, &TFPassword2::OKAYClick);
    resize(240, 90);
}

void TFPassword2::OKAYClick()
{
    // Nothing is compared here: acceptance only means that OK was pressed, and checking the entry
    // is left to the caller.
    OptionsPassword = Edit_Password2->text();
    accept();
}

#include "moc_Password1.cpp"
