// The catalogue window's first page: a part chosen by its properties. The
// buttons say what is wanted and which values matter; the search fills the
// support record and the configuration letters the way a calculation would
// and lets the hanger or clamp selection find the part; the save keeps it
// in the project's list.

#include "input/gui/MIV8.h"

#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "calc/uCalcState.h"
#include "calc/uHangerSelect.h"
#include "calc/uPipeClampSelect.h"
#include "common/FormatSettings.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/DURDAT.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/config/uCurrentProject.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "forms/MIVO.h"
#include "input/gui/HDurdat.h"
#include "input/gui/ufrmDesignInput.h"
#include "input/gui/ufrmValueEdits.h"
#include "common/uTemperatureUtils.h"
#include "TRAVIK_PACKAGE/TravikEdit.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Turns a fixed-length character field into text. Zero characters are dropped wherever they stand
// and blanks are trimmed at both ends, so 'A', '1', blank, zero gives "A1", and a field of zeros
// or blanks gives an empty text.
QString FixedText(TConstCharsRef chars)
{
    QString text;
    for (char16_t c : chars)
        if (c != u'\0')
            text += QChar(c);
    return text.trimmed();
}

/// The weight of the clamp's load step (1 to 5).
double ClampStepWeight(int step)
{
    switch (step) {
    case 1: return T_RSL_Rec.RSL_GEW_1;
    case 2: return T_RSL_Rec.RSL_GEW_2;
    case 3: return T_RSL_Rec.RSL_GEW_3;
    case 4: return T_RSL_Rec.RSL_GEW_4;
    case 5: return T_RSL_Rec.RSL_GEW_5;
    // A step such as 0 or 6 has no weight column. The exception stops the search with a message,
    // so no wrong weight reaches the result.
    default: throw std::out_of_range("Range check error: clamp load step " + std::to_string(step));
    }
}

// The label belongs to parent, which deletes it. The minimum width keeps room for the unit text,
// which changes with the unit system.
QLabel *UnitLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(56);
    return label;
}

} // namespace

// Builds the page from left to right in the order of use: a property button unlocks the values,
// the search unlocks the result, and saving locks both again. The page is created without a
// parent, so the caller has to put it into a window, which then owns it.
QWidget *TFMIV8::BuildPage1()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsStandardPartSelection"));
    auto *row = new QHBoxLayout(page);

    // The property buttons: three hangers, five clamps.
    auto *buttons = new QVBoxLayout;
    // Creates one property button, stores it in the member passed by reference and connects it to
    // its handler. The handler runs through Guarded, so an exception ends in a message and does
    // not travel through Qt's event handling. The box must already have its layout, because the
    // button is added to box->layout().
    const auto button = [this](QGroupBox *box, QPushButton *&target, const char *name, const char *caption,
                               void (TFMIV8::*handler)()) {
        target = new QPushButton(QString::fromUtf8(caption), box);
        target->setObjectName(QString::fromLatin1(name));
        box->layout()->addWidget(target);
        connect(target, &QPushButton::clicked, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    haenger = new QGroupBox(page);
    haenger->setObjectName(QStringLiteral("haenger"));
    // Constructing the layout with the box as parent installs it, which the button helper relies
    // on.
    new QVBoxLayout(haenger);
    button(haenger, btnAUFGESETZT, "btnAUFGESETZT", "Upset hanger", &TFMIV8::btnAUFGESETZTClick);
    button(haenger, btnHAENGERNORMAL, "btnHAENGERNORMAL", "spring / constant hanger", &TFMIV8::btnHAENGERNORMALClick);
    button(haenger, btnSTUETZE, "btnSTUETZE", "Upset spring / constant support", &TFMIV8::btnSTUETZEClick);
    schellen = new QGroupBox(page);
    schellen->setObjectName(QStringLiteral("schellen"));
    new QVBoxLayout(schellen);
    button(schellen, btnRSCHELLE, "btnRSCHELLE", "Pipe clamp", &TFMIV8::btnRSCHELLEClick);
    button(schellen, btnRLAGER, "btnRLAGER", "Clamp base", &TFMIV8::btnRLAGERClick);
    button(schellen, btnRBUEGEL, "btnRBUEGEL", "U-bolt", &TFMIV8::btnRBUEGELClick);
    button(schellen, btnVSCHELLE_N, "btnVSCHELLE_N", "Vertical clamp / Trunnion", &TFMIV8::btnVSCHELLE_NClick);
    button(schellen, btnVSCHELLE_K, "btnVSCHELLE_K", "Vertical clamp / Shear lugs", &TFMIV8::btnVSCHELLE_KClick);
    buttons->addWidget(haenger);
    buttons->addWidget(schellen);
    buttons->addStretch(1);
    row->addLayout(buttons, 1);

    // The values.
    Panel2 = new QGroupBox(page);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *values = new QGridLayout(Panel2);
    const auto caption = [this](QLabel *&target, const char *name, const char *text) {
        target = new QLabel(QString::fromLatin1(text), Panel2);
        target->setObjectName(QString::fromLatin1(name));
    };
    caption(lbLAST, "lbLAST", "Load");
    caption(lbWEG, "lbWEG", "Travel");
    caption(lbRDM, "lbRDM", "Diameter");
    caption(lbTEMP, "lbTEMP", "Temperature");
    caption(lbBREITE, "lbBREITE", "Width");

    edLAST = new TLoadEdit(Panel2);
    edLAST->setObjectName(QStringLiteral("edLAST"));
    // The limits, digits and unit label are set between BeginLoading and Loaded, the start value
    // only afterwards.
    edLAST->BeginLoading();
    edLAST->SetLoadUnit(TLoadUnits::KN);
    edLAST->SetMaxKN(800);
    edLAST->SetDigitsKN(3);
    edLAST->SetUnitLabel(UnitLabel(Panel2, "lblLASTUnit"));
    edLAST->Loaded();
    edLAST->SetText(QStringLiteral("0"));
    // Sets up a length field with separate limits for millimetres and inches. The inch limits are
    // whole numbers close to the metric ones: 1300 mm is 51.2 in and gets 51, 3500 mm is 137.8 in
    // and gets 138.
    const auto lengthEdit = [this](TmmUncEdit *&target, const char *name, const char *unitName, double mmMin,
                                   double mmMax, double inchMin, double inchMax) {
        target = new TmmUncEdit(Panel2);
        target->setObjectName(QString::fromLatin1(name));
        target->BeginLoading();
        target->SetIsUNC(false);
        target->SetInchPrec(3);
        target->SetMmPrec(0);
        target->SetMMMin(mmMin);
        target->SetMMMax(mmMax);
        target->SetInchMin(inchMin);
        target->SetInchMax(inchMax);
        target->SetUnitLabel(UnitLabel(Panel2, unitName));
        target->Loaded();
        target->SetMM(0);
    };
    // Travel may go in both directions, so this is the one length field that accepts negative
    // values.
    lengthEdit(edWEG, "edWEG", "lblWEGUnit", -300, 300, -12, 12);
    lengthEdit(edRDM, "edRDM", "lblRDMUnit", 0, 1300, 0, 51);
    // Standard pipe diameters such as 60.3 mm need the decimal place that the other two length
    // fields go without.
    edRDM->SetMmPrec(1);
    lengthEdit(edBREITE, "edBREITE", "lblBREITEUnit", 0, 3500, 0, 138);
    edTEMP = new TTemperatureEdit(Panel2);
    edTEMP->setObjectName(QStringLiteral("edTEMP"));
    edTEMP->SetTemperatureUnits(TTemperatureUnits::Celsius);
    edTEMP->SetDigits(1);
    edTEMP->SetMinCelsius(0);
    edTEMP->SetMaxCelsius(700);
    edTEMP->SetValue(0);
    edTEMP->SetUnitLabel(UnitLabel(Panel2, "lblTEMPUnit"));
    // The field's limit is said, as its hint and in the status bar as soon as
    // a typed value passes it: leaving the field puts the limit in place of
    // the value typed.
    edTEMP->setToolTip(QStringLiteral("Max. 700\u00B0C (1292\u00B0F)"));
    // The focus test limits the message to typing, so values set by the program stay silent. Text
    // that is not yet a number is ignored. The limit is compared in the unit on display: 700 °C
    // corresponds to 700 × 9 / 5 + 32 = 1292 °F.
    connect(edTEMP, &QLineEdit::textChanged, this, [this](const QString &text) {
        long double typed = 0.0L;
        if (edTEMP->hasFocus() && TryStrToFloat(text, typed) && typed > edTEMP->Max())
            StatusBar1->showMessage(InputInvalidText(STemperatureAboveMaximum, text, edTEMP->Max(),
                                                     TemperatureUnitLabel(edTEMP->TemperatureUnits())));
    });

    RDM_BTN = new QPushButton(QStringLiteral("..."), Panel2);
    RDM_BTN->setObjectName(QStringLiteral("RDM_BTN"));
    RDM_BTN->setFixedWidth(32);
    // The position in this table is the grid row. The diameter must stay third, as its list button
    // is placed in row 2 by a fixed number.
    const struct
    {
        QLabel *caption;
        QWidget *edit;
        QLabel *unit;
    } lines[] = {{lbLAST, edLAST, edLAST->UnitLabel()},
                 {lbWEG, edWEG, edWEG->UnitLabel()},
                 {lbRDM, edRDM, edRDM->UnitLabel()},
                 {lbTEMP, edTEMP, edTEMP->UnitLabel()},
                 {lbBREITE, edBREITE, edBREITE->UnitLabel()}};
    int line = 0;
    for (const auto &l : lines) {
        values->addWidget(l.caption, line, 0);
        values->addWidget(l.edit, line, 1);
        values->addWidget(l.unit, line, 2);
        ++line;
    }
    values->addWidget(RDM_BTN, 2, 3);
    SUCHE = new QPushButton(QStringLiteral("Begin search"), Panel2);
    SUCHE->setObjectName(QStringLiteral("SUCHE"));
    // After the loop line is 5, so the search button sits below the five values and the stretch
    // goes to row 6.
    values->addWidget(SUCHE, line, 1, 1, 2);
    values->setRowStretch(line + 1, 1);
    // Leaving a field writes its value into KFields in kN, mm or °C, whatever unit is displayed.
    // The search reads KFields and not the fields.
    edLAST->OnExit = [this](QObject *) { Last_oldExit(); };
    edWEG->OnExit = [this](QObject *) { Weg_oldExit(); };
    edRDM->OnExit = [this](QObject *) { RDM_oldExit(); };
    edTEMP->OnExit = [this](QObject *) { TEMP_oldExit(); };
    edBREITE->OnExit = [this](QObject *) { Breite_oldExit(); };
    // Entering a field removes the message left by the previous input. The casts give the list one
    // common element type, which the loop needs.
    for (TCustomTravikEdit *edit : {static_cast<TCustomTravikEdit *>(edLAST), static_cast<TCustomTravikEdit *>(edWEG),
                                    static_cast<TCustomTravikEdit *>(edRDM), static_cast<TCustomTravikEdit *>(edTEMP),
                                    static_cast<TCustomTravikEdit *>(edBREITE)})
        edit->OnEnter = [this](QObject *) { StatusBar1->clearMessage(); };
    connect(RDM_BTN, &QPushButton::clicked, this, [this] { Guarded([this] { RDM_oldDblClick(); }); });
    connect(SUCHE, &QPushButton::clicked, this, [this] { Guarded([this] { SUCHEClick(); }); });
    // Tab order: load, travel, diameter, temperature, width, search.
    setTabOrder(edLAST, edWEG);
    setTabOrder(edWEG, edRDM);
    setTabOrder(edRDM, edTEMP);
    setTabOrder(edTEMP, edBREITE);
    setTabOrder(edBREITE, SUCHE);
    row->addWidget(Panel2, 1);

    // The result.
    Panel3 = new QGroupBox(page);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *result = new QGridLayout(Panel3);
    BTNUMMER = new QLineEdit(Panel3);
    BTNUMMER->setObjectName(QStringLiteral("BTNUMMER"));
    // OKClick stores this text as the part number, so it may only come from a search and cannot be
    // typed.
    BTNUMMER->setReadOnly(true);
    QTY = new QSpinBox(Panel3);
    QTY->setObjectName(QStringLiteral("QTY"));
    // The lower limit keeps a quantity of zero out of the list.
    QTY->setRange(1, 1000);
    QTY->setValue(1);
    UPOS = new QLineEdit(Panel3);
    UPOS->setObjectName(QStringLiteral("UPOS"));
    OK = new QPushButton(QStringLiteral("Save selection"), Panel3);
    OK->setObjectName(QStringLiteral("OK"));
    result->addWidget(new QLabel(QStringLiteral("Type"), Panel3), 0, 0);
    result->addWidget(BTNUMMER, 0, 1);
    result->addWidget(new QLabel(QStringLiteral("Quantity"), Panel3), 1, 0);
    result->addWidget(QTY, 1, 1);
    result->addWidget(new QLabel(QStringLiteral("Hanger mark no."), Panel3), 2, 0);
    result->addWidget(UPOS, 2, 1);
    result->addWidget(OK, 3, 1);
    result->setRowStretch(4, 1);
    connect(OK, &QPushButton::clicked, this, [this] { Guarded([this] { OKClick(); }); });
    row->addWidget(Panel3, 1);

    // At the start only the property buttons can be used. Nothing may be searched before one of
    // them has set the configuration letters and IsHanger.
    Panel2->setEnabled(false);
    SUCHE->setEnabled(false);
    Panel3->setEnabled(false);
    OK->setEnabled(false);
    return page;
}

// Runs a step at once and shows a std::exception as an error message. Whatever the step changed
// before it failed stays changed, and exceptions of other types pass through.
void TFMIV8::Guarded(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------- units

void TFMIV8::UpdateUnits()
{
    // Imperial comes first: with it the load is in lbs whatever K_KN_KG says. Without it the load
    // is in kg or kN, lengths are in mm and temperature is in °C. Only the display changes here,
    // as the exit handlers convert to kN, mm and °C in any case.
    const bool imperial = KFields.K_EINH_KZ;
    edLAST->SetLoadUnit(imperial ? TLoadUnits::LBS : KFields.K_KN_KG ? TLoadUnits::KG : TLoadUnits::KN);
    for (TmmUncEdit *edit : {edWEG, edRDM, edBREITE})
        edit->SetIsUNC(imperial);
    edTEMP->SetTemperatureUnits(imperial ? TTemperatureUnits::Fahrenheit : TTemperatureUnits::Celsius);
    UpdateDBviewFields();
}

// ---------------------------------------------------------------- property buttons

void TFMIV8::WriteConfigurationLetters(std::initializer_list<std::pair<int, char16_t>> letters)
{
    // Positions count from 1 and the array from 0, so {4, 'A'} writes A_NAME[3]. A position must
    // be at least 1. Letters that are not listed keep their value.
    for (const auto &[position, letter] : letters)
        T_ABHG_Rec.A_NAME[static_cast<std::size_t>(position - 1)] = letter;
}

// The 'A' in position 7 is what STEUERUNG later tests to exchange the constant hanger found for
// its seated variant.
void TFMIV8::btnAUFGESETZTClick()
{
    SetToHaenger();
    WriteConfigurationLetters({{4, u'A'}, {7, u'A'}});
    PartSelectionResult.IsHanger = true;
}

// Differs from the upset hanger only in position 7, where 'C' keeps the hanger as the selection
// found it.
void TFMIV8::btnHAENGERNORMALClick()
{
    SetToHaenger();
    WriteConfigurationLetters({{4, u'A'}, {7, u'C'}});
    PartSelectionResult.IsHanger = true;
}

// Position 4 sets the support apart from the two hangers. With 'C' in position 7, the number found
// is not exchanged here either.
void TFMIV8::btnSTUETZEClick()
{
    SetToHaenger();
    WriteConfigurationLetters({{4, u'R'}, {7, u'C'}});
    PartSelectionResult.IsHanger = true;
}

// Each clamp button writes all of positions 5 to 8, blanks included. This clears what an earlier
// choice left there, such as the 'X' of the U-bolt in position 5 or the 'A' of a hanger in
// position 7.
void TFMIV8::btnRSCHELLEClick()
{
    SetToSchelle();
    WriteConfigurationLetters({{5, u' '}, {6, u'S'}, {7, u' '}, {8, u'S'}});
    PartSelectionResult.IsHanger = false;
    KFields.K_ROHRRI_KZ = true;
}

// Same fields and flags as the pipe clamp; only the 'L' in position 6 makes the difference.
void TFMIV8::btnRLAGERClick()
{
    SetToSchelle();
    WriteConfigurationLetters({{5, u' '}, {6, u'L'}, {7, u' '}, {8, u'S'}});
    PartSelectionResult.IsHanger = false;
    KFields.K_ROHRRI_KZ = true;
}

// Keeps the 'S' of the pipe clamp in position 6 and is told apart by the 'X' in position 5.
void TFMIV8::btnRBUEGELClick()
{
    SetToSchelle();
    WriteConfigurationLetters({{5, u'X'}, {6, u'S'}, {7, u' '}, {8, u'S'}});
    PartSelectionResult.IsHanger = false;
    KFields.K_ROHRRI_KZ = true;
}

// The letter in position 6 and K_KNAG_KZ go together: 'N' with false here, 'K' with true in the
// shear lug variant. K_ROHRRI_KZ is false for both vertical clamps and true for the other three.
void TFMIV8::btnVSCHELLE_NClick()
{
    SetToVSchelle();
    WriteConfigurationLetters({{5, u' '}, {6, u'N'}, {7, u' '}, {8, u'S'}});
    PartSelectionResult.IsHanger = false;
    KFields.K_KNAG_KZ = false;
    KFields.K_ROHRRI_KZ = false;
}

// Change the letter and K_KNAG_KZ only together, see the trunnion variant.
void TFMIV8::btnVSCHELLE_KClick()
{
    SetToVSchelle();
    WriteConfigurationLetters({{5, u' '}, {6, u'K'}, {7, u' '}, {8, u'S'}});
    PartSelectionResult.IsHanger = false;
    KFields.K_KNAG_KZ = true;
    KFields.K_ROHRRI_KZ = false;
}

// Marks the captions of the values that matter. It only colours them; whether a field can be used
// is set by the SetTo methods, so both have to be kept in step. The state is also stored in the
// label's "highlighted" property.
void TFMIV8::SetCaptions(bool load, bool travel, bool diameter, bool temperature, bool width)
{
    const QColor active = palette().color(QPalette::Highlight);
    const QColor inactive = palette().color(QPalette::Disabled, QPalette::WindowText);
    const std::pair<QLabel *, bool> captions[] = {
        {lbLAST, load}, {lbWEG, travel}, {lbRDM, diameter}, {lbTEMP, temperature}, {lbBREITE, width}};
    for (const auto &[label, on] : captions) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, on ? active : inactive);
        label->setPalette(p);
        label->setProperty("highlighted", on);
    }
}

// Opens load and travel only. The width is reset because its field is disabled here: SUCHEClick
// skips the exit handlers of disabled fields, so a width from an earlier vertical clamp would
// otherwise stay in KFields and be saved with the hanger.
void TFMIV8::SetToHaenger()
{
    KFields.K_BREITE = 0;
    Panel2->setEnabled(true);
    SUCHE->setEnabled(true);
    SetCaptions(true, true, false, false, false);
    RDM_BTN->setEnabled(false);
    edWEG->setEnabled(true);
    edRDM->setEnabled(false);
    edTEMP->setEnabled(false);
    edBREITE->setEnabled(false);
}

// Opens load, diameter and temperature, with the diameter list, and closes travel and width. As
// for hangers, the width has to be zeroed by hand because its exit handler will not run.
void TFMIV8::SetToSchelle()
{
    KFields.K_BREITE = 0;
    Panel2->setEnabled(true);
    SUCHE->setEnabled(true);
    SetCaptions(true, false, true, true, false);
    RDM_BTN->setEnabled(true);
    edWEG->setEnabled(false);
    edRDM->setEnabled(true);
    edTEMP->setEnabled(true);
    edBREITE->setEnabled(false);
}

void TFMIV8::SetToVSchelle()
{
    // Must come first: SetToSchelle switches the width field off and dims its caption, and the
    // next two lines turn both on again.
    SetToSchelle();
    SetCaptions(true, false, true, true, true);
    edBREITE->setEnabled(true);
}

// Back to the state before a choice: disabling the panel locks all fields inside it, and a
// property button has to be pressed to go on.
void TFMIV8::SetToZERO()
{
    KFields.K_BREITE = 0;
    Panel2->setEnabled(false);
    SetCaptions(false, false, false, false, false);
    SUCHE->setEnabled(false);
}

// ---------------------------------------------------------------- value edits

void TFMIV8::Last_oldExit()
{
    KFields.K_LAST = edLAST->ValueInKN();
}

void TFMIV8::Weg_oldExit()
{
    // Keeps its sign, as travel may be negative.
    KFields.K_WEG_EFF = static_cast<double>(edWEG->MM());
}

void TFMIV8::TEMP_oldExit()
{
    KFields.K_TEM = static_cast<double>(edTEMP->ValueAsCelsius());
}

void TFMIV8::Breite_oldExit()
{
    KFields.K_BREITE = static_cast<double>(edBREITE->MM());
}

// For example, if the range found has a lower limit of 58 and a standard diameter of 60.3, an
// entry of 59 becomes 60.3, while an entry of exactly 58 stays 58 and gets the 'S'.
void TFMIV8::RDM_oldExit()
{
    // The diameter snaps to the standard diameter of its range; one at or
    // below the range's lower limit, or beyond every range, stays as it is
    // and is marked special.
    KFields.K_RDM_KZ[0] = u' ';
    const double entered = static_cast<double>(edRDM->MM());
    // This field is both input and output: it carries the entered value into DURDAT_SearchRange
    // and holds the standard diameter of the range afterwards. That is why the entry is kept in a
    // variable of its own.
    T_DUR_Rec.D_R_DM = entered;
    KFields.K_RDM_I = entered / 25.4;
    KFields.K_RDM = entered;
    DURDAT_SearchRange();
    // PastEnd is tested first, because no range belongs to the value then and its lower limit says
    // nothing.
    if (T_DUR_Rec.PastEnd || T_DUR_Rec.D_MIN_ABS >= KFields.K_RDM) {
        KFields.K_RDM_KZ[0] = u'S';
        KFields.K_RDM = entered;
    } else {
        KFields.K_RDM = T_DUR_Rec.D_R_DM;
        KFields.K_RDM_I = T_DUR_Rec.D_R_DM / 25.4;
    }
    // Shows the diameter that is really used, so the user sees the snapped value before searching.
    edRDM->SetMM(KFields.K_RDM);
}

// Lets the user pick a diameter from the list, puts it into the field and treats it like a typed
// one. A callback set in ShowDiameterList replaces the modal dialog.
void TFMIV8::RDM_oldDblClick()
{
    std::unique_ptr<TFHelpDurdat8> list = TFHelpDurdat::CreateForm<TFHelpDurdat8>(this);
    if (ShowDiameterList)
        ShowDiameterList(*list);
    else
        list->exec();
    const int row = list->Row();
    // Row 0 or below counts as no choice. The field then keeps its value, which still goes through
    // the snapping at the end.
    if (row > 0) {
        QString text = list->Cells(0, row).trimmed();
        text.replace(ProgramDecimalSeparator(), QLatin1Char('.'));
        bool number = false;
        const double mm = text.toDouble(&number);
        // The exception leaves before the field is touched, so the old diameter stays, and Guarded
        // shows the text.
        if (!number)
            throw std::invalid_argument(("'" + list->Cells(0, row) + "' is not a valid floating point value").toStdString());
        edRDM->SetMM(mm);
    }
    list.reset();
    // Leaving the button snaps the value.
    RDM_oldExit();
}

// ---------------------------------------------------------------- search

void TFMIV8::SUCHEClick()
{
    // RDM_oldExit runs only when the diameter field is enabled. Without this line a hanger search
    // would keep the 'S' of an earlier clamp, and OKClick would store it in RDM_KZ.
    KFields.K_RDM_KZ[0] = u' ';
    // The handlers run again here, so KFields matches the fields even if one of them was not left
    // before the search. Disabled fields are skipped, as their values do not belong to the chosen
    // property.
    const std::pair<QWidget *, void (TFMIV8::*)()> exits[] = {{edLAST, &TFMIV8::Last_oldExit},
                                                               {edWEG, &TFMIV8::Weg_oldExit},
                                                               {edRDM, &TFMIV8::RDM_oldExit},
                                                               {edTEMP, &TFMIV8::TEMP_oldExit},
                                                               {edBREITE, &TFMIV8::Breite_oldExit}};
    for (const auto &[edit, handler] : exits)
        if (edit->isEnabled())
            (this->*handler)();
    // Cleared before the selection, so that a number above zero afterwards stems from this search.
    CalcMessage.NR = 0;
    StatusBar1->showMessage(QStringLiteral(" "));
    BTNUMMER->clear();
    // The part of an earlier search is gone from the page: nothing of it may
    // be saved with this search's values.
    OK->setEnabled(false);
    Panel3->setEnabled(false);
    // IsHanger is set by the property button and not by the search, so it has to survive the reset
    // of the result.
    const bool isHanger = PartSelectionResult.IsHanger;
    PartSelectionResult = {};
    PartSelectionResult.IsHanger = isHanger;
    // The preset position and the blocking load belong to a hanger; only a
    // hanger selection sets them again.
    KFields.K_BLOCKIER = 0;
    KFields.K_LAST_BLOK = 0;
    STEUERUNG();
    // A part missing in the design for increased requirements is still a find.
    if (ReadStatus == 6)
        ReadStatus = 0;
    // Status 6 was turned into 0 above; any other positive status ends the search here. Save
    // button and result panel are still disabled at this point, so nothing can be stored.
    if (ReadStatus > 0) {
        MsgErrorOk(CalcMessage.Msg);
        return;
    }
    OK->setEnabled(true);
    Panel3->setEnabled(true);
    // The part was found, but the selection left a note. It goes to the status bar and does not
    // block saving.
    if (CalcMessage.NR > 0)
        StatusBar1->showMessage(CalcMessage.Msg);
    QApplication::processEvents();
    FillSearchResult();
}

// Sets the inputs a calculation would provide and calls the selection for hangers or clamps. The
// part found stays in T_STA_Rec or T_RSL_Rec, from where FillSearchResult reads it. Failure is
// told through ReadStatus, which the caller must check.
void TFMIV8::STEUERUNG()
{
    Calc.DesignLoad = KFields.K_LAST;
    Calc.ClampCallMode = u'8';
    if (PartSelectionResult.IsHanger) {
        T_ABHG_Rec.A_BER[0] = u'A';
        SelectSpringOrConstantHanger();
        // An upset hanger is the seated variant of the constant hanger
        // found: its number has 7, 5 and 6 in the first, third and seventh
        // place. (The selection leaves the constant hanger's own row in the
        // row buffer.)
        if (ReadStatus == 0 && ConfigurationLetter(7) == u'A') {
            // Works on the single digits of the number. As an example, 12345678 becomes 72545668.
            // A number that does not start with 1 is no constant hanger here and stays as it is.
            SetPartKey(T_STA_Rec.STA_NRN);
            if (Calc.PartKey[0] == u'1') {
                Calc.PartKey[0] = u'7';
                Calc.PartKey[2] = u'5';
                Calc.PartKey[6] = u'6';
                T_STA_Rec.STA_NRN = PartKeyValue();
                // The new number alone is not enough: type, weight and material are taken from the
                // row buffer, so the row of the seated variant must be read into it.
                PGSTAT_ReadDirect();
            }
        }
        return;
    }
    // The clamp selection also reads values that a full calculation would have left behind. They
    // are set to fixed values here, so results of earlier work do not influence the search.
    Calc.SelectionCount = 1;
    KFields.K_DAEMMST = 0;
    KFields.K_HYDRO_LAST = 0;
    // OKClick stores this field as LAST_BETRIEB; for a clamp it is simply the load entered.
    KFields.K_LAST_AUSG = KFields.K_LAST;
    Calc.SelectedHangerKey = 11111111.0;
    KFields.K_ROHRLAGER_KZ = false;
    SelectPipeClamp();
}

// Reads the row buffer of the part found, so it may only run after a successful STEUERUNG. The
// values go two ways: into s to form the designation shown, and into PartSelectionResult, which
// OKClick saves.
void TFMIV8::FillSearchResult()
{
    zapra::input::TPropertySelection s;
    s.isHanger = PartSelectionResult.IsHanger;
    s.increasedRequirements = KFields.K_KERNTECH;
    s.hdDesign = KFields.K_HD_KZ;
    if (s.isHanger) {
        s.partNumber = FixedText(T_STA_Rec.STA_L_NR);
        s.partNumberK = FixedText(T_STA_Rec.STA_L_NR_K);
        s.hdType = T_STA_Rec.STA_HD_SET;
        // The number is a double. Format 'f' without decimals keeps every digit, so toLongLong in
        // OKClick can read it back; the default format would turn 12345678 into "1.23457e+07".
        PartSelectionResult.NumberText = QString::number(T_STA_Rec.STA_NRN, 'f', 0);
        PartSelectionResult.TypeCode = FixedText(T_STA_Rec.STA_KBEZ);
        PartSelectionResult.Weight = T_STA_Rec.STA_GEW;
        // K_KATA_KZ chooses between the two material columns of the row, for clamps in the same
        // way.
        PartSelectionResult.Material = KFields.K_KATA_KZ ? T_STA_Rec.STA_WST_UNC : T_STA_Rec.STA_WST;
    } else {
        s.partNumber = FixedText(T_RSL_Rec.RSL_L_NR);
        s.partNumberK = FixedText(T_RSL_Rec.RSL_L_NR_K);
        s.partNumberCN = FixedText(T_RSL_Rec.RSL_L_NR_CN);
        s.cnNumbers = CnStandard;
        s.hdType = T_RSL_Rec.RSL_HD_SET;
        // Carries the mark set by RDM_oldExit into the designation, 'S' for a special diameter and
        // a blank for a standard one.
        s.diameterFlag = QChar(KFields.K_RDM_KZ[0]);
        s.width = KFields.K_BREITE;
        PartSelectionResult.NumberText = QString::number(T_RSL_Rec.RSL_NRN, 'f', 0);
        PartSelectionResult.TypeCode = T_RSL_Rec.RSL_KBEZ.left(4);
        // The load step comes from the clamp selection and must lie between 1 and 5, otherwise
        // ClampStepWeight throws.
        PartSelectionResult.Weight = ClampStepWeight(Calc.ColumnIndex);
        PartSelectionResult.Material = KFields.K_KATA_KZ ? T_RSL_Rec.RSL_WST_UNC : T_RSL_Rec.RSL_WST;
    }
    BTNUMMER->setText(zapra::input::PropertySelectionDesignation(s));
}

// ---------------------------------------------------------------- save by property

void TFMIV8::OKClick()
{
    // Only the text columns are put into this row, for the length check. The numbers go straight
    // from KFields and PartSelectionResult into the INSERT.
    zapra::input::TMIV8Row row;
    row.STA_N6 = BTNUMMER->text();
    row.KBEZ = PartSelectionResult.TypeCode;
    row.WST = QString::number(PartSelectionResult.Material);
    row.UPOS = UPOS->text();
    const QString overlong = zapra::input::MIV8OverlongColumn(row);
    // Locks the page again after a save attempt. It must not run before the INSERT, because it
    // sets K_BREITE to zero and the INSERT still reads the width.
    const auto reset = [this] {
        OK->setEnabled(false);
        Panel3->setEnabled(false);
        KFields.K_BREITE = 0;
        SetToZERO();
        UpdateOutputButtons();
    };
    // Leaves without reset, so the search result stays and the user can shorten the hanger mark
    // number and save again.
    if (!overlong.isEmpty()) {
        FormMsgErrorOk(this, QStringLiteral("The part cannot be saved: the text for %1 is too long.").arg(overlong));
        return;
    }
    zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    try {
        zapra::db::TransactionGuard transaction(db);
        // The 14 values must follow the order of the question marks: seven before the fixed price
        // of 0 and seven after it. The price stays 0 until the workbook export prices the list.
        // The width is stored as a whole number, so 114.3 mm is kept as 114.
        db.exec(QStringLiteral("INSERT INTO MIV8 (ZAEHLER, PRJINF_ID, STA_N6, STA_N8, BREITE, KBEZ, WST, GEW, PRS, UPOS, "
                               "QTY, LAST_BETRIEB, RDM, BLOCKIERUNG, BLOCKLAST, RDM_KZ) "
                               "VALUES (0, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
                {ZapraConfig().CurrentProject().GetProjectId(), row.STA_N6, PartSelectionResult.NumberText.toLongLong(),
                 static_cast<int>(KFields.K_BREITE), row.KBEZ, row.WST, PartSelectionResult.Weight, row.UPOS,
                 QTY->value(), KFields.K_LAST_AUSG, KFields.K_RDM, static_cast<int>(KFields.K_BLOCKIER),
                 KFields.K_LAST_BLOK, QString(QChar(KFields.K_RDM_KZ[0]))});
        transaction.commit();
        // Cleared only after the commit. If the save fails, the designation stays readable while
        // the page is locked.
        BTNUMMER->clear();
    } catch (const std::exception &e) {
        // The row is not in the list: say so, a silent failure would look
        // like a save.
        reset();
        // The list is read again after a failure too, so it shows what is really stored when the
        // message appears.
        ReadListOrder();
        FormMsgErrorOk(this, QStringLiteral("The part could not be saved:\n") + QString::fromUtf8(e.what()));
        return;
    }
    reset();
    ReadListOrder();
}

// ---------------------------------------------------------------- options

void TFMIV8::OPTIONENClick()
{
    // The unique_ptr deletes the dialog before its parent window would, so dialogs do not pile up
    // with each call.
    auto dialog = std::make_unique<TFMIVO>(this);
    dialog->IsGlobal = false;
    dialog->move(pos());
    // The order counts: the dialog is gone before the defaults are loaded again, and UpdateUnits
    // and the part number list come after that, so they work with the new settings. The dialog is
    // captured by reference because it is released in here.
    const auto after = [this, &dialog] {
        dialog.reset();
        LoadUserDefaults();
        UpdateUnits();
        FillPartNumberList();
    };
    // This window stays shown under the dialog: hiding a window that runs
    // modally would end its modal run.
    try {
        // A callback set in ShowOptionsDialog replaces the modal run.
        if (ShowOptionsDialog)
            ShowOptionsDialog(*dialog);
        else
            dialog->exec();
    } catch (...) {
        // Even after an exception the window must be brought in line with the options, since some
        // may already have been changed. The same exception is then passed on to the caller.
        after();
        throw;
    }
    after();
}
