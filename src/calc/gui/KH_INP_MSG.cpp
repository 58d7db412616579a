/*
 * Shows a modal dialog in which the preset position of a constant hanger, held in
 * KFields.K_BLOCKIER, can be changed within the range given by Calc. The position is kept and
 * checked in whole millimetres; inches exist only in the texts and in the entry. Showing the
 * window fills the texts and the entry from Calc and KFields, so both must be set before it opens.
 * Leaving the entry or pressing Save converts and checks the input, but only Save writes to
 * KFields. The calculation reaches the dialog through a hook and gets the result through KFields
 * alone, as the dialog's return code is dropped.
 */
#include "calc/gui/KH_INP_MSG.h"
#include "common/LanguageModules.h"

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "calc/uCalcState.h"
#include "calc/uPresetPosition.h"
#include "common/diafeld.h"
#include "data/store/KFields.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr double MillimetresPerInch = 25.4;

// True when the support record is kept in inches; read afresh on each call, so the texts follow
// the record at the next activation.
bool Imperial()
{
    return KFields.K_EINH_KZ;
}

QLabel *NewLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QToolButton *NewButton(QToolBar *bar, const char *name, const QString &text)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

} // namespace

TFKH_INP_MSG::TFKH_INP_MSG(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FKH_INP_MSG"));
    setWindowTitle(QStringLiteral("ZAPRA"));
    setModal(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Label1 = NewLabel(Panel1, "Label1", QStringLiteral("mm"));
    FloatEdit1 = new TFloatEdit(Panel1);
    FloatEdit1->setObjectName(QStringLiteral("FloatEdit1"));
    // The range check is this window's own: the edit itself takes any
    // position a support can hold.
    FloatEdit1->SetMax(32767);
    FloatEdit1->SetMin(-32768);
    FloatEdit1->SetDigits(0);
    // Runs the range check as soon as the entry is left, before Save is pressed.
    FloatEdit1->OnExit = [this](QObject *) { FloatEdit1Exit(); };
    StaticText1 = NewLabel(Panel1, "StaticText1", QStringLiteral("Selected constant hanger type"));
    StaticText2 = NewLabel(Panel1, "StaticText2", QStringLiteral("Optimierte Blockierposition = "));
    StaticText3 = NewLabel(Panel1, "StaticText3", QString());
    StaticText4 = NewLabel(Panel1, "StaticText4", QStringLiteral("Change preset position to:"));

    auto *grid = new QGridLayout(Panel1);
    grid->addWidget(StaticText1, 0, 0, 1, 3);
    grid->addWidget(StaticText2, 1, 0, 1, 3);
    grid->addWidget(StaticText3, 2, 0, 1, 3);
    grid->addWidget(StaticText4, 3, 0);
    grid->addWidget(FloatEdit1, 3, 1);
    grid->addWidget(Label1, 3, 2);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // Without text and disabled, this button and ToolButton1 only take up room beside the two
    // working ones.
    ToolButton2 = NewButton(ToolBar1, "ToolButton2", QString());
    ToolButton2->setEnabled(false);
    Abbruch = NewButton(ToolBar1, "Abbruch", QStringLiteral("Abort"));
    ToolButton1 = NewButton(ToolBar1, "ToolButton1", QString());
    ToolButton1->setEnabled(false);
    SPEICHERN = NewButton(ToolBar1, "SPEICHERN", QStringLiteral("Save"));
    connect(Abbruch, &QToolButton::clicked, this, [this] { AbbruchClick(); });
    connect(SPEICHERN, &QToolButton::clicked, this, [this] { SPEICHERNClick(); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addWidget(Panel1);
    layout->addWidget(StatusBar1);

    // Captured here so that FormActivate has captions to build on even if FormTextsRead has not
    // run.
    fBaseText1 = StaticText1->text();
    fBaseText2 = StaticText2->text();
    fBaseText4 = StaticText4->text();
}

// Takes over the captions now in the labels as the new base. A visible window is refilled at once,
// which also replaces an unsaved entry by the stored position; a hidden one is filled by
// showEvent.
void TFKH_INP_MSG::FormTextsRead()
{
    // The language module may have replaced the base captions.
    fBaseText1 = StaticText1->text();
    fBaseText2 = StaticText2->text();
    fBaseText4 = StaticText4->text();
    if (isVisible())
        FormActivate();
}

void TFKH_INP_MSG::showEvent(QShowEvent *event)
{
    TTemplateFormMultiLang::showEvent(event);
    FormActivate();
}

void TFKH_INP_MSG::FormActivate()
{
    // Built from the base captions each time, so a second activation shows
    // the values once.
    StaticText1->setText(fBaseText1 + QLatin1Char(' ') + Calc.DisplayNumber);
    StaticText4->setText(fBaseText4);
    if (!Imperial()) {
        const QString low = IntToStrWidth(Calc.PresetRangeMin, 3);
        const QString high = IntToStrWidth(Calc.PresetRangeMax, 3);
        StaticText3->setText(LoadResString({65353, "Arbeitsbereich von %1 bis %2 mm"}).arg(low, high));
        StaticText2->setText(fBaseText2 + IntToStrWidth(KFields.K_BLOCKIER, 3) + QStringLiteral(" mm"));
        FloatEdit1->SetDigits(0);
        Label1->setText(QStringLiteral("mm"));
    } else {
        const QString low = FloatToStrWidth(2, 3, Calc.PresetRangeMin / MillimetresPerInch);
        const QString high = FloatToStrWidth(2, 3, Calc.PresetRangeMax / MillimetresPerInch);
        StaticText3->setText(LoadResString({65354, "Arbeitsbereich von %1 bis %2 inch"}).arg(low, high));
        StaticText2->setText(fBaseText2 + FloatToStrWidth(2, 3, KFields.K_BLOCKIER / MillimetresPerInch) +
                             QStringLiteral(" inch"));
        FloatEdit1->SetDigits(3);
        Label1->setText(QStringLiteral("inch"));
    }
    // Comes last because the entry's digits must already suit the unit: with 0 digits an inch
    // value would lose its fraction.
    RestoreEntry();
}

// Puts the stored position back into the entry, discarding what was typed. Inches are rounded to
// thousandths: 123 mm gives 4.8425, shown as 4.843, which EnteredPosition turns back into 123 mm.
void TFKH_INP_MSG::RestoreEntry()
{
    if (!Imperial())
        FloatEdit1->SetValue(KFields.K_BLOCKIER);
    else
        FloatEdit1->SetValue(static_cast<long double>(Round(KFields.K_BLOCKIER / MillimetresPerInch * 1000.0)) / 1000.0L);
}

// Returns the entry in whole millimetres, whichever unit is shown, and writes the converted value
// back into the entry. It does not check the range; the callers do that with InRange.
int TFKH_INP_MSG::EnteredPosition()
{
    if (!Imperial()) {
        const std::int32_t position = TruncInt(FloatEdit1->Value(), "preset position");
        FloatEdit1->SetValue(position);
        return position;
    }
    // Typing 4.85 inches gives 123.19, so 123 mm is returned and the entry then shows 4.843.
    const std::int32_t position =
        static_cast<std::int32_t>(Round(FloatEdit1->Value() * static_cast<long double>(MillimetresPerInch)));
    // Shown as the inches of the whole millimetres that will be stored.
    FloatEdit1->SetValue(QString::number(position / MillimetresPerInch, 'f', 3).toDouble());
    return position;
}

// Expects millimetres; both limits belong to the range.
bool TFKH_INP_MSG::InRange(int position) const
{
    return Calc.PresetRangeMin <= position && position <= Calc.PresetRangeMax;
}

// An accepted value moves the focus on to Save but is not stored yet. A refused one is replaced by
// the stored position and the focus returns to the entry.
void TFKH_INP_MSG::FloatEdit1Exit()
{
    if (InRange(EnteredPosition())) {
        SPEICHERN->setFocus();
        return;
    }
    SystemBeep();
    RestoreEntry();
    FloatEdit1->setFocus();
}

void TFKH_INP_MSG::SPEICHERNClick()
{
    // Checked here too: a shortcut can press Save without leaving the entry.
    const int position = EnteredPosition();
    if (!InRange(position)) {
        SystemBeep();
        RestoreEntry();
        FloatEdit1->setFocus();
        return;
    }
    // The range check above has to come first, since the field holds only a small integer.
    KFields.K_BLOCKIER = NarrowSmallInt(position, "K_BLOCKIER");
    // Both values are reset with every save, even when the position stays the same.
    KFields.K_RES_ACTUAL_S_TOP = 0;
    KFields.K_RES_ACTUAL_S_BUT = 0;
    // The window stays open after saving, and from here the button merely closes it: the stored
    // position is not taken back.
    Abbruch->setText(QStringLiteral("Fertig"));
}

void TFKH_INP_MSG::AbbruchClick()
{
    reject();
}

// Enter moves to the next control instead of pressing a button, as a dialog would by default;
// Escape closes without saving the entry.
void TFKH_INP_MSG::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        TTemplateFormMultiLang::keyPressEvent(event);
    }
}

// Must run before a calculation needs the dialog. Each call of the hook builds a fresh window
// without an owner and blocks until it is closed.
void InstallPresetPositionDialog()
{
    SetPresetPositionDialogHook([] {
        TFKH_INP_MSG dialog;
        dialog.exec();
    });
}

#include "moc_KH_INP_MSG.cpp"
