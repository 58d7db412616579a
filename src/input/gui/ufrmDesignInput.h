#pragma once

// The three input frames of the support input form, one per stress
// condition, and the group frames they are built from:
//
//   TfrmStaticInput   static support: loads (hydro and hot/cold), pipe data,
//                     movements on the axis picture, hanger preselection
//   TfrmDynamicInput  dynamic support: loads H, HZ, HS, pipe data, dynamic
//                     movements (positive/negative, lateral/horizontal)
//   TfrmColdInput     cold support: load, pipe diameter, axial and lateral
//                     loads (configuration 203 only)
//
// The group frames give the value edit frames (input/gui/ufrmValueEdits.h)
// their GUI value names, captions and limits, and react to the configuration
// (WM_CONFIG_CHANGED) and to the bottom connection broadcast by the option
// frame: pipe data that does not matter is tinted (hintColor) and no
// diameter is required then. Everything goes through the frame messages;
// the input form only creates the frame of the chosen stress condition.

#include "input/gui/ufrmConnectionParts.h"
#include "input/gui/ufrmValueEdits.h"

#include <QColor>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

inline constexpr TResStringRec SLoadRequired{64096, "Value for load required!"};
inline constexpr TResStringRec STemperatureBelowMinimum{64100, "Input invalid! Value %s below minimum of %.1f %s"};
inline constexpr TResStringRec STemperatureAboveMaximum{64101, "Input invalid! Value %s above maximum of %.1f %s"};

/// The tint of pipe data that does not matter for the configuration (red
/// 255, green 230, blue 230).
inline constexpr QRgb PipeDataHintColor = qRgb(255, 230, 230);

/// Configurations without pipe data, as the static and dynamic pipe data
/// frames know them (156, 158, 202 to 205, 303, 304, 306).
bool IsConfigurationWithoutPipeData(std::uint32_t configuration);
/// The same for the cold pipe diameter (156, 158, 204 to 208, 303, 304, 306).
bool IsColdConfigurationWithoutPipe(std::uint32_t configuration);
/// Bottom connection parts that sit on the pipe: 36, 37, 41, 411, 42 to 46,
/// 48, 49, 57.
bool IsPipeConnectionPart(std::int32_t conPart);

/// The background colour an edit is shown with, and setting it.
QColor EditColor(const QWidget *edit);
void SetEditColor(QWidget *edit, const QColor &color);

class TfrmStaticLoads : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmStaticLoads(QWidget *owner = nullptr);
    /// The hot/cold load must be above 0.01 in its unit, else 64096.
    bool CheckOwnInputData() override;

    TfrmLoadEdit *frmHydroLoad = nullptr;
    TfrmHotColdLoadEdit *frmHotColdLoad = nullptr;
};

class TfrmDynamicLoads : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmDynamicLoads(QWidget *owner = nullptr);

    TfrmLoadEdit *frmLoad_H = nullptr;
    TfrmLoadEdit *frmLoad_HZ = nullptr;
    TfrmLoadEdit *frmLoad_HS = nullptr;
};

class TfrmPipeData : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmPipeData(QWidget *owner = nullptr);

    void SettingChanged(const QString &valueName, TsettingsRecord record) override;
    /// WM_CONFIG_CHANGED and the unit messages, then the base.
    void FrameMessage(TFrameMessage &message) override;
    /// The tint of the three edits and whether a diameter is required.
    void UpdateColors();

    TfrmDistanceEdit *frmInsulation = nullptr;
    TfrmPipeDiaEdit *frmPipeDiameter = nullptr;
    TfrmTemperatureEdit *frmTemperatureEdit1 = nullptr;

    QColor orgColor;
    QColor hintColor = QColor(PipeDataHintColor);
    std::uint32_t fABHG_NR = 0;
    bool IsPipeConPart = true;
    bool FramesEnabled = true;

protected:
    /// The temperature hint for Celsius and for Fahrenheit.
    QString fHintCelsius = QStringLiteral("Max. 650\u00B0C");
    QString fHintFahrenheit = QStringLiteral("Max. 1202\u00B0F");
};

class TfrmDynPipeData : public TfrmPipeData
{
    Q_OBJECT
public:
    explicit TfrmDynPipeData(QWidget *owner = nullptr);
};

class TfrmStaticMovement : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmStaticMovement(QWidget *owner = nullptr);

    /// The user's axis names (K_KRZ_BEZ_H, _L, _V) on the letters and
    /// panels; an empty name hides both.
    void ShowAxisDesignations();
    /// The axis dialog over the picture, then the user's defaults again.
    void EditAxisDesignations();

    TfrmDistanceEdit *frmLateralMovement = nullptr;
    TfrmDistanceEdit *frmHorizontalMovement = nullptr;
    TfrmDistanceEdit *frmVerticalMovement = nullptr;
    QWidget *ImagePanel = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *VWERT = nullptr;
    QLabel *HWERT = nullptr;
    QLabel *LWERT = nullptr;
    QLabel *VWERT1 = nullptr;
    QLabel *HWERT1 = nullptr;
    QLabel *LWERT1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

/// Runs a hanger preselection list (the spring hanger list when `spring`)
/// modally over the active window; the chosen preselection, nothing when
/// cancelled. Without a runner set the frame opens TFTyp / TFTypSH; tests
/// set one that answers at once.
using THangerPreselectionRunner = std::function<std::optional<THangerPreSelRec>(bool spring, bool specialDesign)>;
THangerPreselectionRunner SetHangerPreselectionRunner(THangerPreselectionRunner runner);

class TfrmHangerType : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmHangerType(QWidget *owner = nullptr);

    void SettingChanged(const QString &valueName, TsettingsRecord record) override;
    void FrameMessage(TFrameMessage &message) override;
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    /// The two preselection buttons and the reset.
    void HG_VOR_CHClick();
    void HG_VOR_SHClick();
    void DHPClick();
    void BroadcastPreselection();

    QToolButton *HG_VOR_CH = nullptr;
    QToolButton *HG_VOR_SH = nullptr;
    QPushButton *DHP = nullptr;

    THangerPreSelRec myHangerPreSelRec{};
    bool f_ConstantDesign_KZ = true;
    bool f_SpringSupportType_KZ = false;

private:
    void Preselect(bool spring);
};

class TfrmStaticInput : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmStaticInput(QWidget *owner = nullptr);

    TfrmStaticLoads *frmStaticLoads = nullptr;
    TfrmPipeData *frmPipeData1 = nullptr;
    TfrmStaticMovement *frmStaticMovement1 = nullptr;
    TfrmHangerType *frmHangerType1 = nullptr;
};

class TfrmDynamicMovement : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmDynamicMovement(QWidget *owner = nullptr);

    TfrmDistanceEdit *frmMovementPositive = nullptr;
    TfrmDistanceEdit *frmMovementNegative = nullptr;
};

class TfrmDynamicMove_LH : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmDynamicMove_LH(QWidget *owner = nullptr);

    TfrmDistanceEdit *frmMoveDynLateral = nullptr;
    TfrmDistanceEdit *frmMoveDynHorizon = nullptr;
};

class TfrmDynamicInput : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmDynamicInput(QWidget *owner = nullptr);
    void FrameMessage(TFrameMessage &message) override;

    TfrmDynamicLoads *frmDynamicLoads1 = nullptr;
    TfrmDynPipeData *frmDynPipeData1 = nullptr;
    TfrmDynamicMovement *frmDynamicMovement1 = nullptr;
    TfrmDynamicMove_LH *frmDynamicMove_LH1 = nullptr;
    std::uint32_t fABHG_NR = 0;
};

class TfrmColdLoad : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmColdLoad(QWidget *owner = nullptr);
    TfrmLoadEdit *frmLoad = nullptr;
};

class TfrmColdPipeData : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmColdPipeData(QWidget *owner = nullptr);
    void FrameMessage(TFrameMessage &message) override;

    TfrmPipeDiaEdit *frmPipeDiaEdit1 = nullptr;
    QColor orgColor;
    QColor hintColor = QColor(PipeDataHintColor);
};

class TfrmColdLoadAxial : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmColdLoadAxial(QWidget *owner = nullptr);
    TfrmLoadEdit *frmLoadAxial = nullptr;
};

class TfrmColdLoadLat : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmColdLoadLat(QWidget *owner = nullptr);
    TfrmLoadEdit *frmLoadLat = nullptr;
};

class TfrmColdInput : public TfrmCustom
{
    Q_OBJECT
public:
    explicit TfrmColdInput(QWidget *owner = nullptr);
    void FrameMessage(TFrameMessage &message) override;

    TfrmColdLoad *frmColdLoad1 = nullptr;
    TfrmColdPipeData *frmColdPipeData1 = nullptr;
    TfrmColdLoadAxial *frmColdLoadAxial1 = nullptr;
    TfrmColdLoadLat *frmColdLoadLat1 = nullptr;
};
