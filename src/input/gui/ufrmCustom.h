#pragma once

// The base classes of the input frames: the panels of controls the support
// input form is built from, nested in each other. Every frame derives from
// TfrmCustom; a frame that edits one named value derives from
// TfrmCustomEdit, whose FieldName is the GUI value name under which it reads
// and writes the settings dictionary. Frames talk only through the messages
// of input/gui/ufrmMessages.h.
//
// Building a frame on them:
// - name the frame (objectName): traces and error texts name it, and the
//   tests find it by it;
// - set FieldName in the constructor of the frame or of the composite frame
//   that holds it; an edit frame without one fails every load and delivery
//   with a text naming its path ("frmColdLoad1.frmLoad");
// - GetEditValues: call the base first, build the record from the edits and
//   store it with SetDictValuePair under FieldName();
// - SetEditValues: call the base, fetch the record with GetDictValuePair and
//   load the edits only when its DataType is the one expected (a missing
//   key gives dtUnknown, never an error);
// - broadcast a changed value with BroadcastSettingChanged(this,
//   FieldName(), record); react to other frames' values in SettingChanged
//   (the base only traces) and to the configuration in FrameMessage
//   (WM_CONFIG_CHANGED; call the base for the others);
// - Init resets a frame's controls (call the base, which initialises the
//   child frames); CheckOwnInputData tests its own edits.

#include "input/gui/ufrmMessages.h"
#include "input/uSettingsDictioaryType.h"

#include <QFrame>
#include <QString>

class TfrmCustom : public QFrame, public IFrameMessageReceiver
{
    Q_OBJECT
public:
    /// The owner becomes the frame's parent.
    explicit TfrmCustom(QWidget *owner = nullptr);

    /// Another frame's value changed (the frame's own included). The base
    /// writes a trace line.
    virtual void SettingChanged(const QString &valueName, TsettingsRecord record);
    /// Adds the pair; an empty key raises "Empty string as key not allowed",
    /// a key already there "Key "<key>" already exists in settings
    /// dictionary!".
    virtual void AddDictValue4Key(TSettingsDictionary &dictionary, const QString &key, const TsettingsRecord &record);
    /// The record of the key; for a missing key a record of zero bytes with
    /// DataType dtUnknown, and a trace line.
    virtual void GetDictValue4Key(const TSettingsDictionary &dictionary, const QString &key, TsettingsRecord &record);
    /// The frame's own edits hold valid input; true in the base.
    virtual bool CheckOwnInputData();
    /// Initialises the child frames, in order.
    virtual void Init();

    /// CheckOwnInputData, then each child frame's CheckInputData in order;
    /// the first false ends the walk.
    bool CheckInputData();
    /// Takes the focus from the focused control of the active window and
    /// gives it back, so that the control commits (and broadcasts) its value
    /// before a dialog opens.
    void RefocusActiveControl();

    /// WM_SETTING_CHANGED goes to CmSettingChanged; the others are ignored.
    void FrameMessage(TFrameMessage &message) override;
    void CmSettingChanged(const TFrameMessage &message);

protected:
    bool event(QEvent *event) override;

    /// The direct child frames, in order.
    QList<TfrmCustom *> ChildFrames() const;
};

class TfrmCustomEdit : public TfrmCustom
{
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
public:
    explicit TfrmCustomEdit(QWidget *owner = nullptr);

    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &value) { FFieldName = value; }

    /// Base: FieldName must be set (else the error naming the frame's path).
    virtual void GetEditValues(TSettingsDictionary &dictionary);
    /// Base: FieldName must be set (else the error naming the frame's path).
    virtual void SetEditValues(const TSettingsDictionary &dictionary);
    /// AddDictValue4Key, then a trace line with the value stored under
    /// FieldName.
    virtual void SetDictValuePair(TSettingsDictionary &dictionary, const QString &key, const TsettingsRecord &record);
    /// GetDictValue4Key between two trace lines.
    virtual void GetDictValuePair(const TSettingsDictionary &dictionary, const QString &key, TsettingsRecord &record);

    /// WM_SET_EDIT_VALUES and WM_GET_EDIT_VALUES, then the base.
    void FrameMessage(TFrameMessage &message) override;
    void CmSetValues(const TFrameMessage &message);
    void CmGetValues(TFrameMessage &message);

    /// The frame's name preceded by the names of the frames it lies in,
    /// joined with "." (up to the first parent that is no frame).
    QString FramePath() const;

private:
    QString FFieldName;
};
