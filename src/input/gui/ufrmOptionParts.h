#pragma once

// The part frames of the design options: constant and spring supports
// (low-profile design, trapeze, extension, load plate with PTFE), cold
// supports (U-bolt material, roller bearing travel and lift-off restraint,
// stanchion, cryogenic clamp base type and insulation class) and dynamic
// supports (shear lug and inlay plate, compressive load only). They follow
// the protocol of the part frames in input/gui/ufrmConnectionParts.h.

#include "input/gui/ufrmConnectionParts.h"

#include <QGroupBox>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;
class TmmUncEdit;
class TTemperatureEdit;
class TTravikImageComboBox;

namespace zapra::data {
class TCatalogueTable;
}

/// A titled group of radio buttons with one item index.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TRadioGroup(const QString &title, const QStringList &items, QWidget *parent);

    int ItemIndex() const;
    /// -1 checks none.
    void SetItemIndex(int index);
    int Count() const;
    /// Replaces the items (none checked).
    void SetItems(const QStringList &items);
    /// A click on an item (not a change from code).
    std::function<void()> OnClick;

private:
    QButtonGroup *fButtons;
};

inline constexpr TResStringRec SStandardPlate{64103, "Standard"};
inline constexpr TResStringRec SPTFE180Exceeded{
    64104, "Temperature at foot of clamp base exceed permissible temperature of PTFE plate 180\u00B0C/356\u00B0F"};
inline constexpr TResStringRec SInsulationClassRequired{64105, "Please select an insulation class!"};

class TfrmConstSel : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmConstSel(QWidget *owner = nullptr);
    void Init() override;
    void SettingChanged(const QString &valueName, TsettingsRecord record) override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *ChkBConstSel = nullptr;
};

class TfrmTrapezeSelection : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmTrapezeSelection(QWidget *owner = nullptr);
    void Init() override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    QGroupBox *GroupBox1 = nullptr;
    TTravikImageComboBox *cbTrapezeType = nullptr;
};

/// No check, no change event, no Init of its own.
class TfrmSpringSupportExt : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmSpringSupportExt(QWidget *owner = nullptr);
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    QGroupBox *GroupBox1 = nullptr;
    TTravikImageComboBox *cbSpringSupportExt = nullptr;
};

/// Shown only; loading skips the FieldName check.
class TfrmExtension : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmExtension(QWidget *owner = nullptr);
    void Init() override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *CBwithExtention = nullptr;
};

class TfrmSpringSupPTFE : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmSpringSupPTFE(QWidget *owner = nullptr);
    void Init() override;
    void SettingChanged(const QString &valueName, TsettingsRecord record) override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    /// 3 minus the number of items: 1 while "Standard" is not listed.
    int PTFEIndexOffset() const;
    int Value() const;
    bool IsPTFE180Selected() const;
    void CheckPTFE180Temperature();

    QGroupBox *GroupBox1 = nullptr;
    QComboBox *cbSupPTFE = nullptr;
    QLabel *lblTempClampBaseFoot = nullptr;
    TTemperatureEdit *edTempClampBaseFoot = nullptr;
    QLabel *lblTempUnit = nullptr;
    double TEMPERATUR_MEDIUM = 0;   ///< °C
    int TEMPERATUR_GRADIENT = 50;   ///< per cent
};

class TfrmUboltMaterial : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmUboltMaterial(QWidget *owner = nullptr);
    void Init() override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    TRadioGroup *rgUboltMaterial = nullptr;
};

class TfrmRollerBearingMovement : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmRollerBearingMovement(QWidget *owner = nullptr);
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    QLabel *lblTravel = nullptr;
    TmmUncEdit *WEG_S_T532 = nullptr;
    QLabel *lblTravelUnit = nullptr;
};

/// Shown only.
class TfrmStanchion : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmStanchion(QWidget *owner = nullptr);
    void Init() override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    TRadioGroup *Stanchion = nullptr;
};

/// Shown only.
class TfrmRollerBearingLiftOffRestraint : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmRollerBearingLiftOffRestraint(QWidget *owner = nullptr);
    void Init() override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    TRadioGroup *rgLiftOffRestraint = nullptr;
};

class TfrmCryoBaseType : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmCryoBaseType(QWidget *owner = nullptr);
    void Init() override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    QGroupBox *GroupBox1 = nullptr;
    TTravikImageComboBox *cbCryoBaseType = nullptr;
};

/// The insulation classes offered for the pipe diameter: the classes of
/// the first diameter row at or above it (CRYOISO, or CRYOISOX for the X
/// frame). The frame reports the class loaded or last chosen, shows it
/// selected, and never takes a listed row by default: with classes listed
/// and none of them chosen, the input check asks for one.
class TfrmCryogenicClampBase : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmCryogenicClampBase(QWidget *owner = nullptr);
    void SettingChanged(const QString &valueName, TsettingsRecord record) override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;
    bool CheckOwnInputData() override;

    /// The classes for PIPE_DIA, the chosen one selected.
    void RefreshInsulationClasses();
    /// How often the list was read (tests).
    int RefreshCount() const { return fRefreshCount; }
    /// The class reported: loaded or last clicked; 0 for none.
    std::int32_t ISO_KL() const { return fISO_KL; }

    QGroupBox *GroupBox1 = nullptr;
    QTableWidget *DBGrid1 = nullptr;
    double PIPE_DIA = 0;

protected:
    TfrmCryogenicClampBase(QWidget *owner, const char *tableName);

private:
    void SelectChosenRow();
    QString fTableName;
    std::int32_t fISO_KL = 0;
    /// A class was loaded or clicked: class 0 (25 mm) is a class of its own,
    /// not "none chosen".
    bool fChosen = false;
    int fRefreshCount = 0;
};

class TfrmCryogenicClampBaseX : public TfrmCryogenicClampBase
{
    Q_OBJECT
public:
    explicit TfrmCryogenicClampBaseX(QWidget *owner = nullptr);
};

class TfrmShearLugsInlay : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmShearLugsInlay(QWidget *owner = nullptr);
    void Init() override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;
    TsettingsRecord ShearLugRecord() const;
    /// The material only for a shear lug (items 1 and 3).
    void UpdateShearLugMaterialVisibility();

    QGroupBox *GroupBox1 = nullptr;
    TTravikImageComboBox *cbShearLugInlayPlates = nullptr;
    QGroupBox *gbShearLugMaterial = nullptr;
    QComboBox *cbShearLugMaterial = nullptr;
};

/// Shows the compressive-load-only choice; it carries no key.
class TfrmDynClampPressureOnly : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmDynClampPressureOnly(QWidget *owner = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *T36_DRUCK_ONLY = nullptr;
};
