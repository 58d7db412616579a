/*
 * Edits a point and an angle kept in the shared record KFields. FormActivate loads the controls at
 * each showing and Button1Click writes them back, so leaving in another way drops what was typed.
 * The angle has two controls joined by a pair of connections; D_Z is the one that is loaded and
 * stored, and tbD_Z follows it.
 */
#include "input/gui/KOOR3D.h"

#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "calc/uCalcState.h"
#include "common/gui/PrintWindowImage.h"
#include "data/store/KFields.h"

#include <QGridLayout>

#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>

namespace {

TmmUncEdit *CoordinateEdit(QWidget *owner, const char *name)
{
    auto *edit = new TmmUncEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    edit->BeginLoading();
    edit->SetMmPrec(0);
    edit->SetInchPrec(3);
    // Plant coordinates lie on both sides of the origin.
    edit->SetMMMin(-100000000.0L);
    // The inch limits below describe nearly the same span: 3937007 inches are 99999977.8 mm.
    edit->SetMMMax(100000000.0L);
    edit->SetInchMin(-3937007.0L);
    edit->SetInchMax(3937007.0L);
    edit->Loaded();
    return edit;
}

} // namespace

TFKOOR3D::TFKOOR3D(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FKOOR3D"));
    setWindowTitle(QStringLiteral("Reference coordinates 3D"));
    setWindowFlag(Qt::Tool);
    auto *grid = new QGridLayout(this);
    auto *centre = new QLabel(QStringLiteral("Center of pipe"), this);
    centre->setObjectName(QStringLiteral("Label4"));
    grid->addWidget(centre, 0, 0, 1, 3);
    const char *captions[] = {"X - direction", "Y - direction", "Z - direction"};
    TmmUncEdit **edits[] = {&K_X, &K_Y, &K_Z};
    const char *names[] = {"K_X", "K_Y", "K_Z"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), this), i + 1, 0);
        *edits[i] = CoordinateEdit(this, names[i]);
        auto *unit = new QLabel(this);
        (*edits[i])->SetUnitLabel(unit);
        grid->addWidget(*edits[i], i + 1, 1);
        grid->addWidget(unit, i + 1, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("Rotation angle"), this), 4, 0);
    D_Z = new QSpinBox(this);
    D_Z->setObjectName(QStringLiteral("D_Z"));
    // The slider below has the same range. With different ranges one control would cut the value
    // of the other, and the two would show different angles.
    D_Z->setRange(-90, 90);
    grid->addWidget(D_Z, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("\u00B0"), this), 4, 2);
    tbD_Z = new QSlider(Qt::Horizontal, this);
    tbD_Z->setObjectName(QStringLiteral("tbD_Z"));
    tbD_Z->setRange(-90, 90);
    tbD_Z->setTickInterval(15);
    tbD_Z->setTickPosition(QSlider::TicksBelow);
    grid->addWidget(tbD_Z, 5, 0, 1, 3);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    grid->addWidget(Button1, 6, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    grid->addWidget(StatusBar1, 7, 0, 1, 3);

    // Each control follows the other without answering back.
    connect(D_Z, &QSpinBox::valueChanged, this, [this](int value) {
        // Without the blocker the slider's own signal would set the spin box again from inside
        // this handler. It ends with the lambda, so the slider's signals work again right
        // afterwards.
        const QSignalBlocker quiet(tbD_Z);
        tbD_Z->setValue(value);
    });
    connect(tbD_Z, &QSlider::valueChanged, this, [this](int value) {
        const QSignalBlocker quiet(D_Z);
        D_Z->setValue(value);
    });
    connect(Button1, &QPushButton::clicked, this, &TFKOOR3D::Button1Click);
}

void TFKOOR3D::FormActivate()
{
    K_X->SetMM(KFields.K_KOOR_X);
    K_Y->SetMM(KFields.K_KOOR_Y);
    K_Z->SetMM(KFields.K_KOOR_Z);
    const std::int64_t angle = Round(KFields.K_DREH_Z);
    // Clamped while still 64 bits wide, so the cast to int cannot overflow. A stored 200 is shown
    // as 90, and 12.5 as 12; OK then stores what is shown. The slider follows through the
    // connection, and if the value does not change no signal is needed, since both controls
    // already agree.
    D_Z->setValue(static_cast<int>(std::clamp<std::int64_t>(angle, -90, 90)));
    // The unit is set at each showing, as the record may hold another support than when the dialog
    // was made.
    for (TmmUncEdit *edit : {K_X, K_Y, K_Z})
        edit->SetIsUNC(KFields.K_EINH_KZ);
}

void TFKOOR3D::Button1Click()
{
    KFields.K_KOOR_X = static_cast<double>(K_X->MM());
    KFields.K_KOOR_Y = static_cast<double>(K_Y->MM());
    KFields.K_KOOR_Z = static_cast<double>(K_Z->MM());
    KFields.K_DREH_X = 0;
    KFields.K_DREH_Y = 0;
    KFields.K_DREH_Z = D_Z->value();
    // Comes last, so the record is complete by the time the caller sees the dialog close.
    accept();
}

void TFKOOR3D::showEvent(QShowEvent *event)
{
    TTemplateFormMultiLang::showEvent(event);
    FormActivate();
}

void TFKOOR3D::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        PrintWindowImage(this);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

#include "moc_KOOR3D.cpp"
