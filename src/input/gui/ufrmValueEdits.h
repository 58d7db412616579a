#pragma once

// The value edit frames: one value with its unit, bound to one GUI value
// name through FieldName. The composite and option frames place them, set
// FieldName, captions and limits. Each loads its edit from the settings
// dictionary (SetEditValues), delivers its value into it (GetEditValues) and
// broadcasts it (BroadcastValue) shortly after the user stops typing and
// when the edit is left:
//
//   TfrmLoadEdit          edLoad, 200 ms after the last change; at once on leaving
//   TfrmHotColdLoadEdit   the same, with the hot/cold switch (broadcast as a plain load)
//   TfrmDistanceEdit      editMmUncDistance, 250 + 250 ms after the last change,
//                         250 ms after leaving
//   TfrmTemperatureEdit   TemperatureEdit1, 200 ms after the last change; at once on leaving
//   TfrmPipeDiaEdit       a distance with the diameter pick list ("..." and a double
//                         click), snapped to a standard diameter on leaving, required
//                         unless the bottom connection needs no pipe
//
// The unit edits of TRAVIK_PACKAGE do the unit handling, the range checks
// and the display; the frames show their range messages. Controls carry the
// names tests and containers find them by (objectName).

#include "common/LanguageModules.h"
#include "input/gui/ufrmCustom.h"

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class TLoadEdit;
class TmmUncEdit;
class TTemperatureEdit;

inline constexpr TResStringRec SDistBelowMinimum{64097, "Input invalid! Value %s below minimum of %.1f %s"};
inline constexpr TResStringRec SDistAboveMaximum{64098, "Input invalid! Value %s above maximum of %.1f %s"};
inline constexpr TResStringRec SPipeDiameterMissing{64099, "Value for pipe diameter missing!"};
inline constexpr TResStringRec SLoadBelowMinimum{64124, "Input invalid! Value %s below minimum of %.1f %s"};
inline constexpr TResStringRec SLoadAboveMaximum{64125, "Input invalid! Value %s above maximum of %.1f %s"};
inline constexpr TResStringRec SColdLoadCaption{64126, "[ cold ]"};
inline constexpr TResStringRec SHotLoadCaption{64127, "[ hot ]"};

/// An "Input invalid!" text: the resource text with the entered text, the
/// bound with one decimal (program decimal separator) and the unit.
QString InputInvalidText(const TResStringRec &text, const QString &entered, long double bound, const QString &unit);

/// The loads' base (no members of its own).
class TfrmCustomLoad : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmCustomLoad(QWidget *owner = nullptr);
};

class TfrmLoadEdit : public TfrmCustomLoad
{
    Q_OBJECT
public:
    explicit TfrmLoadEdit(QWidget *owner = nullptr);

    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;
    /// A dtLoad record of the edit under FieldName (nothing without one).
    void BroadcastValue();

    QLabel *lblCaption = nullptr;
    TLoadEdit *edLoad = nullptr;
    QLabel *lblUnits = nullptr;
    QTimer *TimerLoadEditChanged = nullptr;

protected:
    /// The edit's load as a dtLoad record.
    TsettingsRecord LoadRecord() const;
    /// Loads the edit from a load record.
    void LoadEdit(const TLoadRecord &load);
};

class TfrmHotColdLoadEdit : public TfrmLoadEdit
{
    Q_OBJECT
public:
    explicit TfrmHotColdLoadEdit(QWidget *owner = nullptr);

    bool IsColdLoad() const { return fIsColdLoad; }
    /// Stores the state and shows "[ cold ]" or "[ hot ]"; no broadcast.
    void SetIsColdLoad(bool value);

    /// A dtHotColdLoad record (no FieldName check).
    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    QLabel *lblHotCold = nullptr;
    QPushButton *btnSwitchHotCold = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool fIsColdLoad = true;
};

class TfrmDistanceEdit : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmDistanceEdit(QWidget *owner = nullptr);

    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;
    void BroadcastValue();

    QLabel *Label1 = nullptr;
    TmmUncEdit *editMmUncDistance = nullptr;
    QLabel *lblDimUnits = nullptr;
    QTimer *TimerDistanceEditChanged = nullptr;
    QTimer *TimerDistanceChanged = nullptr;

protected:
    /// Leaving the edit: the change timer stops, the broadcast follows in
    /// 250 ms.
    virtual void EditExit();
};

/// What the pipe diameter pick list answers: whether the user chose a row,
/// and that row's millimetre (column 0) and inch (column 1) cells.
struct TPickedDiameter
{
    bool Chosen = false;
    QString MMCell;
    QString InchCell;
};

/// Creates, places over `activeForm` and shows the pick list (the cold one
/// when `cold`), modally. Without a runner set the frame opens the pick
/// lists of input/gui/HDurdat.h; tests set one that answers at once.
using TPipeDiameterPickListRunner = std::function<TPickedDiameter(QWidget *activeForm, bool cold)>;
TPipeDiameterPickListRunner SetPipeDiameterPickListRunner(TPipeDiameterPickListRunner runner);

class TfrmPipeDiaEdit : public TfrmDistanceEdit
{
    Q_OBJECT
public:
    explicit TfrmPipeDiaEdit(QWidget *owner = nullptr);

    /// With a bottom connection that holds the pipe (36, 37, 40 to 49, 411, 57) a
    /// diameter is required.
    void SettingChanged(const QString &valueName, TsettingsRecord record) override;
    /// Enabled and required: a diameter of at most 0.01 mm is refused with
    /// the error box "Value for pipe diameter missing!".
    bool CheckOwnInputData() override;

    /// The pick list: the chosen row's inch text in feet-inch, its
    /// millimetres otherwise; then the focus back to the edit.
    void OpenPickList();
    /// A diameter inside a standard row's range becomes that row's diameter
    /// (cold supports: only an inch entry equal to the row's inches).
    void SnapToStandardDiameter();

    QPushButton *btnPipeDiaSel = nullptr;
    bool fS_CS_KZ = false; ///< cold-support mode
    bool WITH_PIPE = true; ///< a diameter is required

protected:
    void EditExit() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// OpenPickList from a click: an error is shown, not passed on.
    void OpenPickListReported();
};

class TfrmTemperatureEdit : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmTemperatureEdit(QWidget *owner = nullptr);

    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;
    void BroadcastValue();

    QLabel *Label1 = nullptr;
    TTemperatureEdit *TemperatureEdit1 = nullptr;
    QLabel *lblTemperatureUnits = nullptr;
    QTimer *TimerTempEditChanged = nullptr;

private:
    TsettingsRecord TemperatureRecord() const;
};
