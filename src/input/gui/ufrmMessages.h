#pragma once

// The messages through which the support input form and its frames talk.
// Frames never call each other: a frame whose value changed broadcasts it to
// the whole input form (WM_SETTING_CHANGED, queued: handled after the event
// that sent it), and the form asks all frames to load their values from a
// settings dictionary or to deliver them into one (WM_SET_EDIT_VALUES,
// WM_GET_EDIT_VALUES), tells them the chosen configuration
// (WM_CONFIG_CHANGED) and switches their units (WM_UNITSYSTEM ...
// WM_TEMPERATUREUNIT of TRAVIK_PACKAGE/TravikEdit.h); those are delivered at
// once, in tree order (a parent before its children, children in the order
// they were created).
//
// Building on it:
// - a window that takes part (a frame, the input form) derives from
//   IFrameMessageReceiver and, for the queued message, calls
//   HandlePostedFrameMessage at the start of its event(); TfrmCustom
//   (input/gui/ufrmCustom.h) does both, so frames only override its
//   virtual operations;
// - every other widget of the tree gets the unit messages as
//   TUnitMessageEvent (the unit edits react to them) and nothing else;
// - a queued message carries its own copy of name and record, so a message
//   that waits while more are sent still reads its own value;
// - no exception leaves a delivery: the synchronous dispatch shows each in
//   a box naming the control and goes on with its siblings, a queued
//   message's handler shows its error as the program's error box.

#include "input/uSettingsDictioaryType.h"

#include <QEvent>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <cstdint>
#include <functional>

inline constexpr std::uint32_t WM_SETTING_CHANGED = 1225; ///< one setting changed: name and record
inline constexpr std::uint32_t WM_SET_EDIT_VALUES = 1226; ///< frames load their edits from a dictionary
inline constexpr std::uint32_t WM_GET_EDIT_VALUES = 1227; ///< frames add their values to a dictionary
inline constexpr std::uint32_t WM_CONFIG_CHANGED = 1228;  ///< the configuration changed: number and name

/// One message of the frame family. Which fields count depends on Msg.
struct TFrameMessage
{
    std::uint32_t Msg = 0;
    /// WM_SETTING_CHANGED: the GUI value name and its record (copies).
    QString ValueName;
    TsettingsRecord Settings = ZeroSettingsRecord();
    /// WM_SET_EDIT_VALUES, WM_GET_EDIT_VALUES: the form's dictionary.
    TSettingsDictionary *Dictionary = nullptr;
    /// WM_CONFIG_CHANGED: the configuration number (101 to 399) and its
    /// eight letters.
    std::uint32_t ABHG_NR = 0;
    QString ANAM;
    /// The unit messages: the low byte holds the choice.
    qintptr LParam = 0;
    /// Set to 0 before each control; a receiver may answer in it.
    qintptr Result = 0;
};

TFrameMessage SettingChangedMessage(QStringView valueName, const TsettingsRecord &record);
/// WM_SET_EDIT_VALUES or WM_GET_EDIT_VALUES over `dictionary`.
TFrameMessage EditValuesMessage(std::uint32_t msg, TSettingsDictionary &dictionary);
TFrameMessage ConfigChangedMessage(std::uint32_t configuration, const QString &name);
/// One of the unit messages 1035..1038.
TFrameMessage UnitMessage(int msg, qintptr lParam);

/// A window that handles frame messages (its "window procedure").
class IFrameMessageReceiver
{
public:
    virtual ~IFrameMessageReceiver() = default;
    virtual void FrameMessage(TFrameMessage &message) = 0;
};

/// A queued frame message as a Qt event.
class TFrameMessageEvent : public QEvent
{
public:
    explicit TFrameMessageEvent(TFrameMessage message) : QEvent(EventType()), Message(std::move(message)) {}
    static QEvent::Type EventType();

    TFrameMessage Message;
};

/// For the event() of a receiver: delivers a queued frame message to it and
/// answers true; false for any other event. An error of the handler is shown
/// in the program's error box, never passed to the event loop.
bool HandlePostedFrameMessage(QWidget *receiver, QEvent *event);

/// The input form while it exists (its constructor sets it); a guarded
/// pointer, null once the form is gone.
inline QPointer<QWidget> FMIV100;

/// Posts WM_SETTING_CHANGED with copies of name and record to the whole
/// input form, the sender included (`sender` is not used); nothing when
/// there is no input form.
void BroadcastSettingChanged(QObject *sender, QStringView valueName, const TsettingsRecord &record);
/// PostToControlTree on the input form, when it exists.
void PostToInputForm(const TFrameMessage &message);
/// Posts a copy of the message to every receiver of the tree under
/// `control`, a parent before its children.
void PostToControlTree(QWidget *control, const TFrameMessage &message);
/// Delivers the message at once to `control` and, in order, to every widget
/// below it; a status bar and everything in it get nothing, nor do windows
/// of their own (dialogs owned by a control). An error is shown where it
/// occurred as five lines (message, blank line, "Component name      = ",
/// "Component Classname = ", "Step                = " with the step the
/// control had reached: 1 in its own handler, 2 after it, 3 before its
/// children, 4 to 7 in the loop over them, 8 at the end), and the siblings
/// of the failed control still get the message.
void DispatchToControlTree(QWidget *control, TFrameMessage &message);

/// The frames' developer trace: written to the debug output (category
/// "zapra.frames") and handed to the hook, if one is set.
void FrameTrace(const QString &line);
using TFrameTraceHook = std::function<void(const QString &)>;
/// Installs a hook (tests read the trace through it); returns the previous.
TFrameTraceHook SetFrameTraceHook(TFrameTraceHook hook);
