#pragma once

// The part frames of the option frames that choose how a support connects:
// to the building steel (top connection), to the pipe (bottom connection,
// clamp base without plate choice) and the product supplement of clamps.
// Each is an edit frame owning one key of the settings dictionary.
//
// What every part frame here and in input/gui/ufrmOptionParts.h does alike:
// - the constructor sets FieldName;
// - Init puts the control to its first item (or unchecked); Init of a
//   picture combo broadcasts as a user's choice does;
// - GetEditValues runs the FieldName check (unless the frame is marked
//   "no check"), then adds one record; "shown only" frames add nothing
//   unless they and every parent are visible (IsVisibleWithParents);
// - SetEditValues loads the control only from a record of the expected
//   type, else a trace line names frame and type;
// - where a frame stores a code, item index and code map through a table:
//   an index outside the table stores -100, a code without an entry leaves
//   the combo without a selection.

#include "common/LanguageModules.h"
#include "input/gui/ufrmCustom.h"

#include <QStringList>

#include <span>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TmmUncEdit;
class TTravikImageComboBox;

/// The code an index outside the code table stands for.
inline constexpr std::int32_t NoCodeSelected = -100;

/// The connection part of a bottom connection record: the integer at the
/// start of its value (ConPart or IntValue).
std::int32_t LeadingInteger(const TsettingsRecord &record);
/// The code of `index`; NoCodeSelected outside the table.
std::int32_t CodeOfItem(std::span<const std::int32_t> codes, int index);
/// The first index holding `code`; -1 (no selection) when none does.
int ItemOfCode(std::span<const std::int32_t> codes, std::int32_t code);
/// The widget and every parent up to its window are not hidden.
bool IsVisibleWithParents(const QWidget *widget);
/// A picture combo inside a titled group, both named.
TTravikImageComboBox *MakePictureCombo(QWidget *owner, QGroupBox *group, const char *name, const QStringList &items,
                                       const QStringList &pictures);
/// A titled group box in the frame's layout.
QGroupBox *AddGroup(QWidget *frame, const char *name, const QString &title);

class TfrmInlayTamberin;

/// Top connection of a hanger with or without base plate and brackets.
class TfrmBasePlate_Brackets : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmBasePlate_Brackets(QWidget *owner = nullptr);
    static constexpr std::int32_t Codes[] = {7271, 2511};

    void Init() override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;
    TsettingsRecord TopConRecord() const;

    QGroupBox *GroupBox1 = nullptr;
    TTravikImageComboBox *TravikImageComboBox1 = nullptr;
};

/// Top connection parts with the beam clamp's profile (and, with
/// `cantilever`, the cantilever arm of code 76).
class TfrmTopConBase : public TfrmCustomEdit
{
    Q_OBJECT
public:
    void Init() override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    std::span<const std::int32_t> Codes() const { return fCodes; }
    /// The beam group for a beam clamp part, the arm for the cantilever.
    void ShowBeamControls();
    /// The heights of the chosen series, from the profile rows in table
    /// order.
    void FillProfileHeights();
    /// The profile name of series and height; cleared without heights.
    void Set_ProfileName();

    QGroupBox *GroupBox1 = nullptr;
    TTravikImageComboBox *cbTopConPart = nullptr;
    QGroupBox *BeamGroup = nullptr; ///< gbBeamType or gbBeamClamp
    QComboBox *cbProfilTyp = nullptr;
    QComboBox *cbProfileHeight = nullptr;
    QLineEdit *edProfil_Name = nullptr;
    QLabel *lblCantLength = nullptr;
    TmmUncEdit *edCantLength = nullptr;
    QLabel *lblCantLengthUnit = nullptr;

protected:
    TfrmTopConBase(QWidget *owner, std::vector<std::int32_t> codes, bool cantilever, const char *beamGroupName);
    bool IsBeamItem() const;
    bool IsCantileverItem() const;

private:
    std::vector<std::int32_t> fCodes;
    bool fCantilever;
};

class TfrmTopConAll : public TfrmTopConBase
{
    Q_OBJECT
public:
    explicit TfrmTopConAll(QWidget *owner = nullptr);
};

class TfrmTopConPartStd : public TfrmTopConBase
{
    Q_OBJECT
public:
    explicit TfrmTopConPartStd(QWidget *owner = nullptr);

protected:
    TfrmTopConPartStd(QWidget *owner, std::vector<std::int32_t> codes);
};

class TfrmTopConPartStd_II : public TfrmTopConPartStd
{
    Q_OBJECT
public:
    explicit TfrmTopConPartStd_II(QWidget *owner = nullptr);
};

/// Bottom connection: a picture combo in group "Bottom connection" with the
/// product supplement below it (which Init leaves alone).
class TfrmBottomCon : public TfrmCustomEdit
{
    Q_OBJECT
public:
    void Init() override;

    QGroupBox *GroupBox1 = nullptr;
    TTravikImageComboBox *TravikImageComboBox1 = nullptr;
    TfrmInlayTamberin *frmInlayTamberin1 = nullptr;

protected:
    TfrmBottomCon(QWidget *owner, const QStringList &items, const QStringList &pictures);
    /// The combo's change (a user's or the program's choice).
    virtual void ComboChanged() {}
};

class TfrmBottomConHori : public TfrmBottomCon
{
    Q_OBJECT
public:
    explicit TfrmBottomConHori(QWidget *owner = nullptr);
    static constexpr std::int32_t Codes[] = {43, 41, 411, 60, 61, 74, 63, 66, 73, 75};

    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;
    std::int32_t Code() const;

protected:
    void ComboChanged() override;
};

class TfrmBottomConVert : public TfrmBottomCon
{
    Q_OBJECT
public:
    explicit TfrmBottomConVert(QWidget *owner = nullptr);
    /// Item 9 is empty and has no code.
    static constexpr std::int32_t Codes[] = {48, 46, 60, 61, 74, 63, 66, 73, 75};

    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;
    std::int32_t Code() const;

protected:
    void ComboChanged() override;
};

/// The fixed values of a clamp base item: ConPart, IsGuide, IsLiftOff and
/// BaseType of a TBottomConHoriT49Record.
struct TClampBaseTemplateRow
{
    std::int32_t ConPart;
    bool IsGuide;
    bool IsLiftOff;
    TClampBaseType BaseType;
};
/// The template row of `itemIndex`; outside the table: ConPart -100, flags
/// False, Normal.
TClampBaseTemplateRow TemplateRowOf(std::span<const TClampBaseTemplateRow> table, int itemIndex);
/// The first item whose row matches the record's four values; -1 for none.
int FindTemplateRow(std::span<const TClampBaseTemplateRow> table, const TBottomConHoriT49Record &record);

/// The heights of a profile series (TXTTAB rows "PRF" with that TXT_TEXT,
/// in table order) as texts. Series and heights are compared as typed
/// values on the cached rows, never made filter text.
QStringList ProfileHeightTexts(const QString &series);
/// TXT_PRF_NAME of the series' row of that height; empty for none.
QString ProfileNameOf(const QString &series, const QString &heightText);

class TfrmClampBaseOnly : public TfrmBottomCon
{
    Q_OBJECT
public:
    explicit TfrmClampBaseOnly(QWidget *owner = nullptr);

    static constexpr TClampBaseTemplateRow Templates[7] = {
        {49, false, false, TClampBaseType::Normal}, {57, false, false, TClampBaseType::Normal},
        {99, false, false, TClampBaseType::Normal}, {49, false, false, TClampBaseType::G2A},
        {49, false, false, TClampBaseType::G2P},    {49, false, false, TClampBaseType::G3},
        {49, false, false, TClampBaseType::G4}};
    static TClampBaseTemplateRow ClampBaseTemplate(int itemIndex) { return TemplateRowOf(Templates, itemIndex); }
    static int FindClampBaseTemplate(const TBottomConHoriT49Record &record)
    {
        return FindTemplateRow(Templates, record);
    }

    /// Lists all seven templates (configuration 129) instead of the first
    /// three.
    void ListAllTemplates();
    TsettingsRecord GetClampBaseRecord() const;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

protected:
    void ComboChanged() override;
};

inline constexpr TResStringRec STapeTemperatureExceeded{
    64102, "Max. temperature of (210\u00B0C / 410\u00B0F) for anti-corrosion separating tape exceeded!"};

/// The product supplement of pipe clamps and clamp bases; shown only for
/// the bottom connections that are clamps (36, 37, 42 to 46, 48, 49).
class TfrmInlayTamberin : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmInlayTamberin(QWidget *owner = nullptr);

    void SettingChanged(const QString &valueName, TsettingsRecord record) override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;
    /// The warning when the tape is chosen above 210 °C.
    void CheckTapeTemperature();

    QGroupBox *GroupBox1 = nullptr;
    QComboBox *cbInlayTambrin = nullptr;
    double fPipeTemperatureCelsius = 0;
};
