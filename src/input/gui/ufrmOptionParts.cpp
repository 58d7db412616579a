/*
 * Builds small option frames of the support input and ties their controls to GUI value names. A
 * constructor sets the name and creates the controls; frames that connect a handler broadcast a
 * user's change to the whole input form as a typed record. GetEditValues writes the current choice
 * into a dictionary, and SetEditValues reads it back after checking the record type, a wrong type
 * being traced only. Frames influence each other through broadcasts: the low profile choice of
 * TfrmConstSel shortens the plate list of TfrmSpringSupPTFE, and a new pipe diameter refills the
 * insulation grid of TfrmCryogenicClampBase.
 */
#include "input/gui/ufrmOptionParts.h"

#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/catalogue/uCatalogueTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// AddRadioGroup places its group through frame->layout(), so a constructor calls this before it
// adds anything. The top alignment keeps the controls together at the upper edge when the frame is
// taller than they need.
QVBoxLayout *OptionFrameLayout(QWidget *frame)
{
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

void TraceOptionType(const QObject *frame, const char *className, const char *expected)
{
    FrameTrace(QStringLiteral("%1.%2.SetEditValues: Datatype not of type %3!")
                   .arg(frame->objectName(), QLatin1String(className), QLatin1String(expected)));
}

/// Runs a control's handler; an error is shown, never passed to the event
/// loop.
template <typename Work>
void Reported(QWidget *frame, Work work)
{
    try {
        work();
    } catch (const std::exception &e) {
        ShowProgramMessage(frame, QString::fromUtf8(e.what()), mtError, mbOKOnly, false);
    }
}

QCheckBox *AddCheckBox(QGroupBox *group, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, group);
    box->setObjectName(QString::fromLatin1(name));
    group->layout()->addWidget(box);
    return box;
}

TRadioGroup *AddRadioGroup(QWidget *frame, const char *name, const QString &title, const QStringList &items)
{
    auto *group = new TRadioGroup(title, items, frame);
    group->setObjectName(QString::fromLatin1(name));
    frame->layout()->addWidget(group);
    return group;
}

/// The first record of a key as an integer item index, for the radio group
/// frames.
bool IntegerRecord(TfrmCustomEdit *frame, const TSettingsDictionary &dictionary, const char *className, int &value)
{
    // The result goes into `value` only when the type matches, so a caller that gets false leaves
    // its control as it stands.
    TsettingsRecord record = ZeroSettingsRecord();
    frame->GetDictValuePair(dictionary, frame->FieldName(), record);
    if (record.DataType != dtInteger) {
        TraceOptionType(frame, className, "dtInteger");
        return false;
    }
    value = record.IntValue;
    return true;
}

bool BooleanRecord(TfrmCustomEdit *frame, const TSettingsDictionary &dictionary, const char *className, bool &value)
{
    TsettingsRecord record = ZeroSettingsRecord();
    frame->GetDictValuePair(dictionary, frame->FieldName(), record);
    if (record.DataType != dtBoolean) {
        TraceOptionType(frame, className, "dtBoolean");
        return false;
    }
    value = record.BoolValue;
    return true;
}

} // namespace

// ---------------------------------------------------------------- radio group

TRadioGroup::TRadioGroup(const QString &title, const QStringList &items, QWidget *parent)
    : QGroupBox(title, parent), fButtons(new QButtonGroup(this))
{
    // The layout must exist before SetItems, which adds its buttons through layout().
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    SetItems(items);
    // idClicked comes from clicks and not from setChecked, so SetItemIndex does not run OnClick.
    // The handler is looked up at click time, which lets a frame assign OnClick after
    // construction.
    connect(fButtons, &QButtonGroup::idClicked, this, [this] {
        if (OnClick)
            OnClick();
    });
}

int TRadioGroup::ItemIndex() const
{
    return fButtons->checkedId();
}

// Ids run from 0, so an index such as -1 or one past the end finds no button and clears the
// choice. An exclusive group does not let its checked button be unchecked, so exclusivity is
// switched off for the loop and on again after it.
void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *button = fButtons->button(index)) {
        button->setChecked(true);
        return;
    }
    // No item: every button unchecked.
    fButtons->setExclusive(false);
    for (QAbstractButton *button : fButtons->buttons())
        button->setChecked(false);
    fButtons->setExclusive(true);
}

// Replaces all buttons and numbers the new ones from 0 in list order. None is checked afterwards,
// so ItemIndex() is -1 until a choice is made. buttons() returns a copy of the list, which is why
// buttons may be removed inside the loop.
void TRadioGroup::SetItems(const QStringList &items)
{
    for (QAbstractButton *button : fButtons->buttons()) {
        fButtons->removeButton(button);
        delete button;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        fButtons->addButton(button, i);
        layout()->addWidget(button);
    }
}

int TRadioGroup::Count() const
{
    return static_cast<int>(fButtons->buttons().size());
}

// ---------------------------------------------------------------- constant and spring supports

TfrmConstSel::TfrmConstSel(QWidget *owner) : TfrmCustomEdit(owner)
{
    SetFieldName(GUI_CONSTANT_DESIGN.toString());
    OptionFrameLayout(this);
    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Constant hanger type"));
    ChkBConstSel = AddCheckBox(GroupBox1, "ChkBConstSel", QStringLiteral("Low profile design"));
    // The broadcast also comes back to this frame; setChecked in SettingChanged emits no clicked,
    // so it ends there. TfrmSpringSupPTFE takes the same record to drop or restore its standard
    // plate.
    connect(ChkBConstSel, &QCheckBox::clicked, this, [this] {
        if (!FieldName().isEmpty())
            BroadcastSettingChanged(this, FieldName(), MakeBooleanSetting(ChkBConstSel->isChecked()));
    });
}

void TfrmConstSel::Init()
{
    ChkBConstSel->setChecked(false);
}

void TfrmConstSel::SettingChanged(const QString &valueName, TsettingsRecord record)
{
    TfrmCustomEdit::SettingChanged(valueName, record);
    // The low-profile design the Next step proposes shows here.
    if (valueName == GUI_CONSTANT_DESIGN && record.DataType == dtBoolean)
        ChkBConstSel->setChecked(record.BoolValue);
}

void TfrmConstSel::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), MakeBooleanSetting(ChkBConstSel->isChecked()));
}

void TfrmConstSel::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    bool value = false;
    if (BooleanRecord(this, dictionary, "TfrmConstSel", value))
        ChkBConstSel->setChecked(value);
}

TfrmTrapezeSelection::TfrmTrapezeSelection(QWidget *owner) : TfrmCustomEdit(owner)
{
    SetFieldName(GUI_SPRING_TRAPEZE.toString());
    OptionFrameLayout(this);
    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Trapeze type"));
    cbTrapezeType = MakePictureCombo(this, GroupBox1, "cbTrapezeType",
                                     {QStringLiteral("Standard"), QStringLiteral("Special welded construction")},
                                     {QStringLiteral("TRAPEZE_0"), QStringLiteral("TRAPEZE_1")});
    cbTrapezeType->setCurrentIndex(0);
    // Entry 1, the special welded construction, is stored as true and entry 0 as false;
    // GetEditValues and SetEditValues use the same mapping.
    cbTrapezeType->OnChange = [this](QObject *) {
        if (!FieldName().isEmpty())
            BroadcastSettingChanged(this, FieldName(), MakeBooleanSetting(cbTrapezeType->ItemIndex() == 1));
    };
}

void TfrmTrapezeSelection::Init()
{
    cbTrapezeType->SetItemIndex(0);
}

void TfrmTrapezeSelection::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), MakeBooleanSetting(cbTrapezeType->ItemIndex() == 1));
}

void TfrmTrapezeSelection::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    bool value = false;
    if (BooleanRecord(this, dictionary, "TfrmTrapezeSelection", value))
        cbTrapezeType->SetItemIndex(value ? 1 : 0);
}

TfrmSpringSupportExt::TfrmSpringSupportExt(QWidget *owner) : TfrmCustomEdit(owner)
{
    // The same value name as in TfrmExtension, so both frames read and write one setting; here it
    // is picked from two pictures, there with a check box. No change handler is set: the value
    // leaves this frame through GetEditValues.
    SetFieldName(GUI_SPRING_SUP_EXT.toString());
    OptionFrameLayout(this);
    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Spring support"));
    cbSpringSupportExt = MakePictureCombo(this, GroupBox1, "cbSpringSupportExt",
                                          {QStringLiteral("Without extension"), QStringLiteral("With extension")},
                                          {QStringLiteral("SPRINGSUP_0"), QStringLiteral("SPRINGSUP_1")});
    cbSpringSupportExt->setCurrentIndex(0);
}

void TfrmSpringSupportExt::GetEditValues(TSettingsDictionary &dictionary)
{
    SetDictValuePair(dictionary, FieldName(), MakeBooleanSetting(cbSpringSupportExt->ItemIndex() == 1));
}

void TfrmSpringSupportExt::SetEditValues(const TSettingsDictionary &dictionary)
{
    bool value = false;
    if (BooleanRecord(this, dictionary, "TfrmSpringSupportExt", value))
        cbSpringSupportExt->setCurrentIndex(value ? 1 : 0);
}

TfrmExtension::TfrmExtension(QWidget *owner) : TfrmCustomEdit(owner)
{
    SetFieldName(GUI_SPRING_SUP_EXT.toString());
    OptionFrameLayout(this);
    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Angulating spring support option"));
    CBwithExtention = AddCheckBox(GroupBox1, "CBwithExtention", QStringLiteral("With Extention"));
}

void TfrmExtension::Init()
{
    TfrmCustomEdit::Init();
    CBwithExtention->setChecked(false);
}

void TfrmExtension::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    // A hidden frame adds nothing, so it does not put its own state under the name it shares with
    // TfrmSpringSupportExt.
    if (IsVisibleWithParents(this))
        SetDictValuePair(dictionary, FieldName(), MakeBooleanSetting(CBwithExtention->isChecked()));
}

void TfrmExtension::SetEditValues(const TSettingsDictionary &dictionary)
{
    bool value = false;
    if (BooleanRecord(this, dictionary, "TfrmExtension", value))
        CBwithExtention->setChecked(value);
}

// ---------------------------------------------------------------- load plate with PTFE

TfrmSpringSupPTFE::TfrmSpringSupPTFE(QWidget *owner) : TfrmCustomEdit(owner)
{
    // The list holds either all three plates or, for the low profile design, only the two PTFE
    // plates. The stored number keeps the meaning it has in the long list: 0 for the standard
    // plate, 1 for PTFE up to 180 degrees Celsius, 2 for PTFE up to 350.
    SetFieldName(GUI_SPRING_SUP_PTFE.toString());
    OptionFrameLayout(this);
    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Specification of load plates for SH/CH Supports"));
    cbSupPTFE = new QComboBox(GroupBox1);
    cbSupPTFE->setObjectName(QStringLiteral("cbSupPTFE"));
    cbSupPTFE->addItems({LoadResString(SStandardPlate), QStringLiteral("with PTFE plate up to 180\u00B0C/356\u00B0F"),
                         QStringLiteral("with PTFE plate up to 350\u00B0C/662\u00B0F")});
    cbSupPTFE->setCurrentIndex(0);
    GroupBox1->layout()->addWidget(cbSupPTFE);
    auto *row = new QHBoxLayout;
    lblTempClampBaseFoot = new QLabel(QStringLiteral("Temperature at sliding surface"), GroupBox1);
    lblTempClampBaseFoot->setObjectName(QStringLiteral("lblTempClampBaseFoot"));
    edTempClampBaseFoot = new TTemperatureEdit(GroupBox1);
    edTempClampBaseFoot->setObjectName(QStringLiteral("edTempClampBaseFoot"));
    lblTempUnit = new QLabel(QStringLiteral("[ \u00B0C ]"), GroupBox1);
    lblTempUnit->setObjectName(QStringLiteral("lblTempUnit"));
    // The temperature field only displays: it is made read-only below, and SettingChanged fills it
    // from the pipe temperature and the gradient.
    edTempClampBaseFoot->SetTemperatureUnits(TTemperatureUnits::Celsius);
    edTempClampBaseFoot->SetDigits(1);
    edTempClampBaseFoot->SetMinCelsius(0);
    edTempClampBaseFoot->SetMaxCelsius(700);
    edTempClampBaseFoot->SetValue(0);
    edTempClampBaseFoot->setReadOnly(true);
    edTempClampBaseFoot->SetUnitLabel(lblTempUnit);
    row->addWidget(lblTempClampBaseFoot);
    row->addWidget(edTempClampBaseFoot, 1);
    row->addWidget(lblTempUnit);
    static_cast<QVBoxLayout *>(GroupBox1->layout())->addLayout(row);
    // activated comes from the user's choice and not from setCurrentIndex, so loading a value or
    // shortening the list sends nothing. The broadcast goes first, so the new value is already
    // posted when the temperature warning appears.
    connect(cbSupPTFE, &QComboBox::activated, this, [this] {
        Reported(this, [this] {
            BroadcastSettingChanged(this, FieldName(), MakeIntegerSetting(Value()));
            CheckPTFE180Temperature();
        });
    });
}

int TfrmSpringSupPTFE::PTFEIndexOffset() const
{
    // The number of entries missing at the top of the list: 3 - 3 = 0 for the long list, 3 - 2 = 1
    // without the standard plate.
    return 3 - cbSupPTFE->count();
}

int TfrmSpringSupPTFE::Value() const
{
    // The first entry of the short list gives 0 + 1 = 1, the same number the 180 degree plate has
    // as second entry of the long list, 1 + 0.
    return cbSupPTFE->currentIndex() + PTFEIndexOffset();
}

bool TfrmSpringSupPTFE::IsPTFE180Selected() const
{
    return (cbSupPTFE->count() == 3 && cbSupPTFE->currentIndex() == 1) ||
           (cbSupPTFE->count() == 2 && cbSupPTFE->currentIndex() == 0);
}

void TfrmSpringSupPTFE::CheckPTFE180Temperature()
{
    // Exactly 180 still passes. The comparison is in Celsius, whatever unit the field shows.
    if (IsPTFE180Selected() && edTempClampBaseFoot->ValueAsCelsius() > 180)
        MsgWarningOk(LoadResString(SPTFE180Exceeded));
}

void TfrmSpringSupPTFE::Init()
{
    // What the first entry means depends on the list: the standard plate with three entries, the
    // 180 degree plate with two.
    cbSupPTFE->setCurrentIndex(0);
}

// Keeps the last pipe temperature and the last gradient, since they arrive in separate messages
// and the surface temperature needs both. The gradient is a percentage: 400 degrees in the pipe
// and a gradient of 30 give 30 / 100 * 400 = 120 degrees at the sliding surface. The field is
// recomputed on every message, also on those that carry another value.
void TfrmSpringSupPTFE::SettingChanged(const QString &valueName, TsettingsRecord record)
{
    if (valueName == GUI_PIPE_TEMP && record.DataType == dtTemperature)
        TEMPERATUR_MEDIUM = record.TempValue.CelsiusValue;
    else if (valueName == GUI_T49TEMP_GRAD && record.DataType == dtInteger)
        TEMPERATUR_GRADIENT = record.IntValue;
    edTempClampBaseFoot->SetValueAsCelsius(static_cast<long double>(TEMPERATUR_GRADIENT) / 100.0L *
                                           static_cast<long double>(TEMPERATUR_MEDIUM));
    if (valueName == GUI_CONSTANT_DESIGN && record.DataType == dtBoolean) {
        // Read before the list changes, because QComboBox adjusts its current index itself when
        // entries are removed or inserted. Going to the short list, the 350 degree plate moves
        // from index 2 to 1 and Value() stays 2; the standard plate would become -1 and is
        // replaced by index 0, the 180 degree plate. Going back, index 0 becomes 1 and still means
        // the 180 degree plate. The tests on count() make a repeated message leave the entries
        // alone.
        int index = cbSupPTFE->currentIndex();
        if (record.BoolValue && cbSupPTFE->count() == 3) {
            cbSupPTFE->removeItem(0);
            --index;
        } else if (!record.BoolValue && cbSupPTFE->count() == 2) {
            cbSupPTFE->insertItem(0, LoadResString(SStandardPlate));
            ++index;
        }
        cbSupPTFE->setCurrentIndex(index < 0 ? 0 : index);
    }
    // Comes last, because the temperature and the chosen plate may both have changed above.
    CheckPTFE180Temperature();
}

void TfrmSpringSupPTFE::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), MakeIntegerSetting(Value()));
}

// The reverse of Value(): a stored 2 selects index 2 in the long list and 2 - 1 = 1 in the short
// one, so the result depends on the length the list has at that moment.
void TfrmSpringSupPTFE::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    int value = 0;
    if (IntegerRecord(this, dictionary, "TfrmSpringSupPTFE", value))
        cbSupPTFE->setCurrentIndex(value - PTFEIndexOffset());
}

// ---------------------------------------------------------------- cold supports

TfrmUboltMaterial::TfrmUboltMaterial(QWidget *owner) : TfrmCustomEdit(owner)
{
    SetFieldName(GUI_UBOLT_MATERIAL_IDX.toString());
    OptionFrameLayout(this);
    rgUboltMaterial = AddRadioGroup(this, "rgUboltMaterial", QStringLiteral("Select material for U-bolts"),
                                    {QStringLiteral("Carbon Steel"), QStringLiteral("Stainless Steel")});
    rgUboltMaterial->SetItemIndex(0);
    // The item index is the stored value, 0 for carbon steel and 1 for stainless steel, so
    // reordering the items would change what stored records mean.
    rgUboltMaterial->OnClick = [this] {
        BroadcastSettingChanged(this, FieldName(), MakeIntegerSetting(rgUboltMaterial->ItemIndex()));
    };
}

void TfrmUboltMaterial::Init()
{
    TfrmCustomEdit::Init();
    rgUboltMaterial->SetItemIndex(0);
}

void TfrmUboltMaterial::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), MakeIntegerSetting(rgUboltMaterial->ItemIndex()));
}

void TfrmUboltMaterial::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    int value = 0;
    if (IntegerRecord(this, dictionary, "TfrmUboltMaterial", value))
        rgUboltMaterial->SetItemIndex(value);
}

TfrmRollerBearingMovement::TfrmRollerBearingMovement(QWidget *owner) : TfrmCustomEdit(owner)
{
    SetFieldName(GUI_COLD_MOVE.toString());
    setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    lblTravel = new QLabel(QStringLiteral("Travel"), this);
    lblTravel->setObjectName(QStringLiteral("lblTravel"));
    WEG_S_T532 = new TmmUncEdit(this);
    WEG_S_T532->setObjectName(QStringLiteral("WEG_S_T532"));
    lblTravelUnit = new QLabel(QStringLiteral("[ mm ]"), this);
    lblTravelUnit->setObjectName(QStringLiteral("lblTravelUnit"));
    // Both pairs of limits describe the same range: 100 / 25.4 = 3.937 inches and 600 / 25.4 =
    // 23.62 inches. A change to one pair needs the matching change to the other. They are set
    // between BeginLoading and Loaded; the start value follows after Loaded and equals the lower
    // limit.
    WEG_S_T532->BeginLoading();
    WEG_S_T532->SetMmPrec(0);
    WEG_S_T532->SetInchPrec(3);
    WEG_S_T532->SetMMMin(100);
    WEG_S_T532->SetMMMax(600);
    WEG_S_T532->SetInchMin(3.937L);
    WEG_S_T532->SetInchMax(23.62L);
    WEG_S_T532->SetUnitLabel(lblTravelUnit);
    WEG_S_T532->Loaded();
    WEG_S_T532->SetMM(100);
    row->addWidget(lblTravel);
    row->addWidget(WEG_S_T532, 1);
    row->addWidget(lblTravelUnit);
}

void TfrmRollerBearingMovement::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    // Besides the millimetres the record takes the edit's IsUNC, UNC and FeetInch values, but
    // SetEditValues restores the distance from the millimetres alone.
    SetDictValuePair(dictionary, FieldName(),
                     MakeDistanceSetting(WEG_S_T532->IsUNC(), WEG_S_T532->UNC(), WEG_S_T532->FeetInch(),
                                         static_cast<double>(WEG_S_T532->MM())));
}

void TfrmRollerBearingMovement::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, FieldName(), record);
    if (record.DataType != dtDistance) {
        TraceOptionType(this, "TfrmRollerBearingMovement", "dtDistance");
        return;
    }
    WEG_S_T532->SetMM(record.DistValue.MMvalue);
}

TfrmStanchion::TfrmStanchion(QWidget *owner) : TfrmCustomEdit(owner)
{
    SetFieldName(GUI_Stanchion.toString());
    OptionFrameLayout(this);
    // The position is the stored value: 0 vertical load only, 1 sliding, 2 fixed anchor. No
    // OnClick is set, so a change is not broadcast; GetEditValues collects it.
    Stanchion = AddRadioGroup(this, "Stanchion", QStringLiteral("Type of connection (Horizontal load only!)"),
                              {QStringLiteral("vertical load only"), QStringLiteral("sliding"), QStringLiteral("fixed anchor")});
    Stanchion->SetItemIndex(0);
}

void TfrmStanchion::Init()
{
    Stanchion->SetItemIndex(0);
}

void TfrmStanchion::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    // While the frame is hidden, itself or through a parent, it adds no connection type of its own
    // to the dictionary.
    if (IsVisibleWithParents(this))
        SetDictValuePair(dictionary, FieldName(), MakeIntegerSetting(Stanchion->ItemIndex()));
}

void TfrmStanchion::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    int value = 0;
    if (IntegerRecord(this, dictionary, "TfrmStanchion", value))
        Stanchion->SetItemIndex(value);
}

TfrmRollerBearingLiftOffRestraint::TfrmRollerBearingLiftOffRestraint(QWidget *owner) : TfrmCustomEdit(owner)
{
    SetFieldName(GUI_RollerBearingLiftOff.toString());
    OptionFrameLayout(this);
    // Item 0 is the bearing without lift-off restraint and item 1 the one with it; GetEditValues
    // stores this position, and only while the frame is visible.
    rgLiftOffRestraint = AddRadioGroup(this, "rgLiftOffRestraint", QStringLiteral("Select design option"),
                                       {QStringLiteral("Roller bearing type 53 without lift-off restraint"),
                                        QStringLiteral("Roller bearing type 53 with lift-off restraint")});
    rgLiftOffRestraint->SetItemIndex(0);
}

void TfrmRollerBearingLiftOffRestraint::Init()
{
    rgLiftOffRestraint->SetItemIndex(0);
}

void TfrmRollerBearingLiftOffRestraint::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    if (IsVisibleWithParents(this))
        SetDictValuePair(dictionary, FieldName(), MakeIntegerSetting(rgLiftOffRestraint->ItemIndex()));
}

void TfrmRollerBearingLiftOffRestraint::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    int value = 0;
    if (IntegerRecord(this, dictionary, "TfrmRollerBearingLiftOffRestraint", value))
        rgLiftOffRestraint->SetItemIndex(value);
}

TfrmCryoBaseType::TfrmCryoBaseType(QWidget *owner) : TfrmCustomEdit(owner)
{
    SetFieldName(GUI_CRYO_TYPE.toString());
    OptionFrameLayout(this);
    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Bottom connection"));
    // Caption and picture belong together by position, and that position, 0 to 4, is the integer
    // that is broadcast and stored. A new entry has to go at the end of both lists, or stored
    // numbers would point to other bases.
    cbCryoBaseType = MakePictureCombo(
        this, GroupBox1, "cbCryoBaseType",
        {QStringLiteral("Cryogenic Clamp base"), QStringLiteral("Cryogenic 2-way (right angle)"),
         QStringLiteral("Cryogenic 2-way (parallel)"), QStringLiteral("Cryogenic Triple-way"),
         QStringLiteral("Cryogenic Quadruple-way")},
        {QStringLiteral("CRYOBASE_0"), QStringLiteral("CRYOBASE_1"), QStringLiteral("CRYOBASE_2"),
         QStringLiteral("CRYOBASE_3"), QStringLiteral("CRYOBASE_4")});
    cbCryoBaseType->setCurrentIndex(0);
    cbCryoBaseType->OnChange = [this](QObject *) {
        BroadcastSettingChanged(this, FieldName(), MakeIntegerSetting(cbCryoBaseType->ItemIndex()));
    };
}

void TfrmCryoBaseType::Init()
{
    cbCryoBaseType->SetItemIndex(0);
}

void TfrmCryoBaseType::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), MakeIntegerSetting(cbCryoBaseType->ItemIndex()));
}

void TfrmCryoBaseType::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    int value = 0;
    if (IntegerRecord(this, dictionary, "TfrmCryoBaseType", value))
        cbCryoBaseType->SetItemIndex(value);
}

// ---------------------------------------------------------------- insulation classes

TfrmCryogenicClampBase::TfrmCryogenicClampBase(QWidget *owner) : TfrmCryogenicClampBase(owner, "CRYOISO") {}

// The shared constructor of both clamp base frames, which pass in the catalogue table their
// insulation classes come from, CRYOISO or CRYOISOX. It fills the grid at once, so the catalogue
// tables must be readable when the frame is created.
TfrmCryogenicClampBase::TfrmCryogenicClampBase(QWidget *owner, const char *tableName)
    : TfrmCustomEdit(owner), fTableName(QString::fromLatin1(tableName))
{
    SetFieldName(GUI_CRYOISO.toString());
    OptionFrameLayout(this);
    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Select Insulation"));
    DBGrid1 = new QTableWidget(0, 2, GroupBox1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Insulation thicknes t"), QStringLiteral("ISO_KL")});
    // The hidden column carries the class number of its row; rows are found and compared by it and
    // not by the visible text.
    DBGrid1->setColumnHidden(1, true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setMinimumHeight(110);
    GroupBox1->layout()->addWidget(DBGrid1);
    // The choice is kept as a class number and not as a row, so it outlives a refill of the grid.
    // It is not broadcast; GetEditValues delivers it.
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (QTableWidgetItem *item = DBGrid1->item(row, 1)) {
            fISO_KL = item->text().toInt();
            fChosen = true;
        }
    });
    RefreshInsulationClasses();
}

// Rebuilds the list for the current PIPE_DIA in two steps: from pipe diameter to diameter code,
// then from code to insulation classes. With no diameter at or above PIPE_DIA the grid stays
// empty, and CheckOwnInputData then asks for no choice.
void TfrmCryogenicClampBase::RefreshInsulationClasses()
{
    ++fRefreshCount;
    const QSignalBlocker block(DBGrid1);
    DBGrid1->setRowCount(0);
    // The diameter code of the first diameter row at or above the pipe
    // diameter, then the classes of that code, in table order.
    const auto diameters = zapra::data::CatalogueTable(QStringLiteral("DURDAT"));
    const int dm = diameters->Column(QStringLiteral("D_R_DM"));
    const int dmKz = diameters->Column(QStringLiteral("D_R_DM_KZ"));
    bool found = false;
    std::int32_t code = 0;
    double best = 0;
    for (int row = 0; row < diameters->RowCount(); ++row) {
        if (diameters->IsNull(row, dm))
            continue;
        const double d = diameters->AsFloat(row, dm);
        // The table need not be sorted: the smallest diameter that is large enough wins, and of
        // equal ones the first. For a pipe of 100 and rows 219.1, 88.9 and 114.3 the first is
        // taken, the second is too small and the third replaces the first.
        if (d >= PIPE_DIA && (!found || d < best)) {
            found = true;
            best = d;
            code = diameters->AsInteger(row, dmKz);
        }
    }
    if (found) {
        const auto classes = zapra::data::CatalogueTable(fTableName);
        const int rdKz = classes->Column(QStringLiteral("RD_KZ"));
        const int isoKl = classes->Column(QStringLiteral("ISO_KL"));
        const int isoText = classes->Column(QStringLiteral("ISO_TEXT"));
        for (int row = 0; row < classes->RowCount(); ++row) {
            if (classes->IsNull(row, rdKz) || classes->AsInteger(row, rdKz) != code)
                continue;
            const int gridRow = DBGrid1->rowCount();
            DBGrid1->insertRow(gridRow);
            DBGrid1->setItem(gridRow, 0, new QTableWidgetItem(classes->AsString(row, isoText)));
            DBGrid1->setItem(gridRow, 1, new QTableWidgetItem(QString::number(classes->AsInteger(row, isoKl))));
        }
    }
    SelectChosenRow();
}

// Clears the old selection first, so nothing is marked when the chosen class is not in the grid.
// fISO_KL and fChosen stay as they are in that case, and a later refill that lists the class
// selects it again.
void TfrmCryogenicClampBase::SelectChosenRow()
{
    DBGrid1->clearSelection();
    DBGrid1->setCurrentItem(nullptr);
    if (!fChosen)
        return;
    for (int row = 0; row < DBGrid1->rowCount(); ++row) {
        if (DBGrid1->item(row, 1)->text().toInt() == fISO_KL) {
            DBGrid1->setCurrentCell(row, 0);
            DBGrid1->selectRow(row);
            return;
        }
    }
}

void TfrmCryogenicClampBase::SettingChanged(const QString &valueName, TsettingsRecord record)
{
    TfrmCustomEdit::SettingChanged(valueName, record);
    if (valueName != GUI_PIPE_DIA || record.DataType != dtDistance)
        return;
    // The same diameter sent again does not read the tables a second time.
    if (record.DistValue.MMvalue != PIPE_DIA) {
        PIPE_DIA = record.DistValue.MMvalue;
        RefreshInsulationClasses();
    }
}

// A hidden frame or an empty grid needs no choice. Otherwise fChosen alone is not enough: after a
// change of diameter the remembered class may be missing from the grid, so it must be found in one
// of the rows.
bool TfrmCryogenicClampBase::CheckOwnInputData()
{
    if (!IsVisibleWithParents(this) || DBGrid1->rowCount() == 0)
        return true;
    for (int row = 0; fChosen && row < DBGrid1->rowCount(); ++row)
        if (DBGrid1->item(row, 1)->text().toInt() == fISO_KL)
            return true;
    MsgErrorOk(LoadResString(SInsulationClassRequired));
    QCoreApplication::processEvents();
    DBGrid1->setFocus();
    return false;
}

void TfrmCryogenicClampBase::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), MakeIntegerSetting(fISO_KL));
}

void TfrmCryogenicClampBase::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    int value = 0;
    if (IntegerRecord(this, dictionary, "TfrmCryogenicClampBase", value)) {
        // The loaded class counts as a choice even if the grid does not list it for the present
        // diameter; RefreshInsulationClasses selects it once a fitting diameter arrives.
        fISO_KL = value;
        fChosen = true;
        SelectChosenRow();
    }
}

TfrmCryogenicClampBaseX::TfrmCryogenicClampBaseX(QWidget *owner) : TfrmCryogenicClampBase(owner, "CRYOISOX") {}

// ---------------------------------------------------------------- dynamic supports

TfrmShearLugsInlay::TfrmShearLugsInlay(QWidget *owner) : TfrmCustomEdit(owner)
{
    SetFieldName(GUI_Inlay_Shearlog.toString());
    OptionFrameLayout(this);
    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Bottom connection"));
    // A shear lug belongs to entries 1 and 3, an inlay plate to entries 2 and 3.
    // UpdateShearLugMaterialVisibility relies on these positions.
    cbShearLugInlayPlates = MakePictureCombo(
        this, GroupBox1, "cbShearLugInlayPlates",
        {QStringLiteral("Standard"), QStringLiteral("w/ Shear lug"), QStringLiteral("w/ Inlay plate"),
         QStringLiteral("w/ Shear lug & Inlay plate")},
        {QStringLiteral("SHEARLUG_0"), QStringLiteral("SHEARLUG_1"), QStringLiteral("SHEARLUG_2"),
         QStringLiteral("SHEARLUG_3")});
    cbShearLugInlayPlates->setCurrentIndex(0);
    gbShearLugMaterial = AddGroup(this, "gbShearLugMaterial", QStringLiteral("Shear lug material"));
    cbShearLugMaterial = new QComboBox(gbShearLugMaterial);
    cbShearLugMaterial->setObjectName(QStringLiteral("cbShearLugMaterial"));
    cbShearLugMaterial->addItems({QStringLiteral("0 - Material not specified"), QStringLiteral("1 - S235JR"),
                                  QStringLiteral("2 - S355J2"), QStringLiteral("3 - 16Mo3"),
                                  QStringLiteral("4 - 13CrMo4-5"), QStringLiteral("5 - 10CrMo9-10"),
                                  QStringLiteral("6 - X10CrMoVNb9-1")});
    cbShearLugMaterial->setCurrentIndex(0);
    gbShearLugMaterial->layout()->addWidget(cbShearLugMaterial);
    UpdateShearLugMaterialVisibility();
    cbShearLugInlayPlates->OnChange = [this](QObject *) {
        UpdateShearLugMaterialVisibility();
        BroadcastSettingChanged(this, FieldName(), ShearLugRecord());
    };
    // The two lists share one value name and one record, so a change in either sends both choices.
    connect(cbShearLugMaterial, &QComboBox::activated, this,
            [this] { BroadcastSettingChanged(this, FieldName(), ShearLugRecord()); });
}

// The material is stored one above its list position: position 0, not specified, becomes 1 and the
// last position, 6, becomes 7. SetEditValues subtracts the 1 again. The material goes into the
// record also while its group is hidden.
TsettingsRecord TfrmShearLugsInlay::ShearLugRecord() const
{
    return MakeShearlugInlayPlateSetting(cbShearLugInlayPlates->ItemIndex(), cbShearLugMaterial->currentIndex() + 1);
}

void TfrmShearLugsInlay::UpdateShearLugMaterialVisibility()
{
    // Only the entries with a shear lug show the material list.
    const int item = cbShearLugInlayPlates->ItemIndex();
    gbShearLugMaterial->setVisible(item == 1 || item == 3);
}

void TfrmShearLugsInlay::Init()
{
    cbShearLugInlayPlates->SetItemIndex(0);
}

void TfrmShearLugsInlay::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), ShearLugRecord());
}

void TfrmShearLugsInlay::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, FieldName(), record);
    if (record.DataType == dtShearlugInlayPlate) {
        cbShearLugMaterial->setCurrentIndex(record.ShearlugInlayPlate.MaterialIndex - 1);
        cbShearLugInlayPlates->SetItemIndex(record.ShearlugInlayPlate.TamberinInlayIndex);
    } else {
        TraceOptionType(this, "TfrmShearLugsInlay", "dtShearlugInlayPlate");
    }
    // Called here explicitly, so the material group fits the loaded entry, or the unchanged one
    // after a wrong record type.
    UpdateShearLugMaterialVisibility();
}

TfrmDynClampPressureOnly::TfrmDynClampPressureOnly(QWidget *owner) : TfrmCustom(owner)
{
    // This frame sets no value name and connects no handler; the constructor only builds the check
    // box, and nothing here broadcasts or stores its state.
    OptionFrameLayout(this);
    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Dynamic clamp option"));
    T36_DRUCK_ONLY = AddCheckBox(GroupBox1, "T36_DRUCK_ONLY", QStringLiteral("Compressive load only"));
}

#include "moc_ufrmOptionParts.cpp"
