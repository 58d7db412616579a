/*
 * Puts one length from the shared record KFields up for editing and leaves the result in a member.
 * A show event fills the edit through FormActivate. The buttons, Escape and the close box go
 * through accept or reject and so end in done, which asks FormCloseQuery first; that call both
 * computes zdim and decides whether the dialog may go.
 */
#include "input/gui/Hzdim.h"

#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/KFields.h"
#include "input/gui/DialogTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

TFzdim::TFzdim(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("Fzdim"));
    setWindowTitle(QStringLiteral("Change Z dimension of CH-trapeze"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Z  dimension"), this), 0, 0);
    Ek_z_mass = new TmmUncEdit(this);
    Ek_z_mass->setObjectName(QStringLiteral("Ek_z_mass"));
    Ek_z_mass->setMaxLength(12);
    lblUnit = new QLabel(QStringLiteral("[ mm ]"), this);
    lblUnit->setObjectName(QStringLiteral("lblUnit"));
    Ek_z_mass->BeginLoading();
    // The dialog itself refuses negative values (with its own message).
    Ek_z_mass->SetMMMin(-100000.0L);
    // These limits are wider than the range accepted on OK, so an entry such as 40000 lies within
    // them and is left to FormCloseQuery to refuse.
    Ek_z_mass->SetMMMax(100000.0L);
    Ek_z_mass->SetInchMin(-3937.0L);
    Ek_z_mass->SetInchMax(3937.0L);
    Ek_z_mass->SetUnitLabel(lblUnit);
    Ek_z_mass->Loaded();
    Ek_z_mass->SetIsUNC(KFields.K_EINH_KZ);
    grid->addWidget(Ek_z_mass, 0, 1);
    grid->addWidget(lblUnit, 0, 2);
    Bok = new QPushButton(QStringLiteral("Ok"), this);
    Bok->setObjectName(QStringLiteral("Bok"));
    Bok->setDefault(true);
    Bcancel = new QPushButton(QStringLiteral("Cancel"), this);
    Bcancel->setObjectName(QStringLiteral("Bcancel"));
    Bcancel->setProperty("ModalResult", mrCancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Bok);
    buttons->addWidget(Bcancel);
    grid->addLayout(buttons, 1, 0, 1, 3);
    connect(Bok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Bcancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFzdim::FormActivate()
{
    Ek_z_mass->SetMM(KFields.K_Z_MASS);
}

bool TFzdim::FormCloseQuery(int result)
{
    const long double mm = std::trunc(Ek_z_mass->MM());
    // The clamp comes before the cast because converting a floating value outside the 32-bit range
    // has no defined result. Truncation goes toward zero: -0.4 becomes 0 and passes, -1.2 becomes
    // -1 and is refused. zdim is set before the result is looked at, so it changes on Cancel too.
    zdim = static_cast<std::int32_t>(std::clamp(mm, -2147483648.0L, 2147483647.0L));
    if (result != QDialog::Accepted)
        return true;
    QString refusal;
    if (zdim < 0)
        refusal = LoadResString(SZDimNotNegative);
    else if (zdim > MaxZDimension)
        refusal = LoadResString(SZDimAboveLimit).replace(QStringLiteral("%d"), QString::number(MaxZDimension));
    if (refusal.isEmpty())
        return true;
    FormMsgErrorOk(this, refusal);
    Ek_z_mass->setFocus();
    return false;
}

void TFzdim::done(int result)
{
    // Leaving out the base call is what keeps the dialog open after a refusal.
    if (FormCloseQuery(result))
        TTemplateFormMultiLang::done(result);
}

void TFzdim::showEvent(QShowEvent *event)
{
    TTemplateFormMultiLang::showEvent(event);
    // Runs at each show event, so a number left over from an earlier showing gives way to the
    // stored one.
    FormActivate();
}

void TFzdim::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

#include "moc_Hzdim.cpp"
