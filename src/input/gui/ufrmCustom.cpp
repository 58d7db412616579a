/*
 * Base behaviour of the settings frames: messages are turned into calls of virtual methods, and
 * values travel between a frame and a settings dictionary supplied by the caller. FrameMessage
 * sorts by message number; edit frames take the load and deliver messages themselves and leave the
 * rest to TfrmCustom. Init and CheckInputData walk down the tree of nested frames through
 * ChildFrames. A missing field name, a missing dictionary or a bad key when adding ends in an
 * exception, while a missing key when reading is only traced.
 */
#include "input/gui/ufrmCustom.h"

#include "common/gui/TemplateFormMultiLang.h"

#include <QApplication>

#include <stdexcept>

namespace {

[[noreturn]] void FailFrame(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

/// The "FieldName not set" error of an edit frame: `where` is the text
/// before the first ": ".
QString FieldNameNotSetText(const QString &where, const QString &frameName)
{
    // Both %2 places take the frame name, and the single arg call fills all places at once, so a
    // percent sign in a name is not expanded again.
    return QStringLiteral("%1: %2.FieldName not set!\rHINT: Possible reason: Parent frame constructor not overridden "
                          "or do not set Property %2.FieldName")
        .arg(where, frameName);
}

} // namespace

// ---------------------------------------------------------------- TfrmCustom

TfrmCustom::TfrmCustom(QWidget *owner) : QFrame(owner) {}

void TfrmCustom::SettingChanged(const QString &valueName, TsettingsRecord record)
{
    FrameTrace(QStringLiteral("%1 : TfrmCustom.SettingChanged: Value \"%2\"; Type: %3")
                   .arg(objectName(), valueName, DataTypeName(record.DataType)));
}

// Both checks come before Add, so a refused record leaves the dictionary as it was. Two frames
// delivering the same key into one dictionary therefore fail at the second.
void TfrmCustom::AddDictValue4Key(TSettingsDictionary &dictionary, const QString &key, const TsettingsRecord &record)
{
    if (key.isEmpty())
        FailFrame(QStringLiteral("Empty string as key not allowed"));
    if (dictionary.ContainsKey(key))
        FailFrame(QStringLiteral("Key \"%1\" already exists in settings dictionary!").arg(key));
    dictionary.Add(key, record);
}

void TfrmCustom::GetDictValue4Key(const TSettingsDictionary &dictionary, const QString &key, TsettingsRecord &record)
{
    if (dictionary.TryGetValue(key, record))
        return;
    // Overwrites whatever the caller's record held, so an absent key cannot pass for an earlier
    // value.
    record = UnknownSettingsRecord();
    FrameTrace(QStringLiteral("%1.TfrmCustom.GetDictValue4Key: Key \"%2\" doesn't exist in settings dictionary!")
                   .arg(objectName(), key));
}

bool TfrmCustom::CheckOwnInputData()
{
    return true;
}

// An override that does not call this leaves its child frames uninitialised.
void TfrmCustom::Init()
{
    for (TfrmCustom *frame : ChildFrames())
        frame->Init();
}

// The frame's own data comes first, then the children in order; the first failure ends the walk,
// so later frames are not asked.
bool TfrmCustom::CheckInputData()
{
    if (!CheckOwnInputData())
        return false;
    for (TfrmCustom *frame : ChildFrames())
        if (!frame->CheckInputData())
            return false;
    return true;
}

void TfrmCustom::RefocusActiveControl()
{
    QWidget *form = QApplication::activeWindow();
    QWidget *active = form != nullptr ? form->focusWidget() : nullptr;
    if (active == nullptr)
        return;
    // Setting focus on the widget that already has it does nothing in Qt, so it is cleared first
    // to make the focus events run again.
    active->clearFocus();
    active->setFocus(Qt::OtherFocusReason);
}

void TfrmCustom::FrameMessage(TFrameMessage &message)
{
    if (message.Msg == WM_SETTING_CHANGED)
        CmSettingChanged(message);
}

void TfrmCustom::CmSettingChanged(const TFrameMessage &message)
{
    SettingChanged(message.ValueName, message.Settings);
}

bool TfrmCustom::event(QEvent *event)
{
    if (HandlePostedFrameMessage(this, event))
        return true;
    // A frame comes and goes with the support: it reads the texts it was
    // built with itself, as a window does, before it is first shown.
    if (event->type() == QEvent::Polish)
        ReadPartTexts(this);
    return QFrame::event(event);
}

// Direct children only: deeper frames are reached when each child walks its own children, and a
// frame placed inside a plain group box is not found.
QList<TfrmCustom *> TfrmCustom::ChildFrames() const
{
    QList<TfrmCustom *> frames;
    for (QObject *child : children())
        if (auto *frame = qobject_cast<TfrmCustom *>(child))
            frames << frame;
    return frames;
}

// ---------------------------------------------------------------- TfrmCustomEdit

TfrmCustomEdit::TfrmCustomEdit(QWidget *owner) : TfrmCustom(owner) {}

// Adds nothing itself; overrides call it for the name check before adding their record.
void TfrmCustomEdit::GetEditValues(TSettingsDictionary & /*dictionary*/)
{
    if (FFieldName.isEmpty())
        FailFrame(FieldNameNotSetText(FramePath() + QStringLiteral(".TfrmCustomEdit.GetEditValues"), objectName()));
}

void TfrmCustomEdit::SetEditValues(const TSettingsDictionary & /*dictionary*/)
{
    if (FFieldName.isEmpty())
        FailFrame(FieldNameNotSetText(FramePath() + QStringLiteral(".SetValues"), objectName()));
}

void TfrmCustomEdit::SetDictValuePair(TSettingsDictionary &dictionary, const QString &key, const TsettingsRecord &record)
{
    AddDictValue4Key(dictionary, key, record);
    TsettingsRecord stored = UnknownSettingsRecord();
    // Reads back under FFieldName, not key, so the trace shows the new record only when the two
    // are equal.
    dictionary.TryGetValue(FFieldName, stored);
    FrameTrace(QStringLiteral("%1.SetDictValuePair: FieldName(%2) = %3").arg(objectName(), FFieldName, SettingToText(stored)));
}

void TfrmCustomEdit::GetDictValuePair(const TSettingsDictionary &dictionary, const QString &key, TsettingsRecord &record)
{
    FrameTrace(QStringLiteral("%1.TfrmCustomEdit.GetDictValuePair: FieldName = %2").arg(objectName(), FFieldName));
    GetDictValue4Key(dictionary, key, record);
    FrameTrace(QStringLiteral("%1.TfrmCustomEdit.GetDictValuePair: %2.Value = %3")
                   .arg(objectName(), FFieldName, SettingToText(record)));
}

void TfrmCustomEdit::FrameMessage(TFrameMessage &message)
{
    if (message.Msg == WM_SET_EDIT_VALUES)
        CmSetValues(message);
    else if (message.Msg == WM_GET_EDIT_VALUES)
        CmGetValues(message);
    else
        TfrmCustom::FrameMessage(message);
}

void TfrmCustomEdit::CmSetValues(const TFrameMessage &message)
{
    FrameTrace(objectName() + QStringLiteral(" : TfrmCustomEdit.CmSetValues"));
    if (message.Dictionary == nullptr)
        FailFrame(objectName() + QStringLiteral(": no settings dictionary to load from"));
    SetEditValues(*message.Dictionary);
}

void TfrmCustomEdit::CmGetValues(TFrameMessage &message)
{
    FrameTrace(objectName() + QStringLiteral(" : TfrmCustomEdit.CmGetValues"));
    if (message.Dictionary == nullptr)
        FailFrame(objectName() + QStringLiteral(": no settings dictionary to deliver into"));
    GetEditValues(*message.Dictionary);
}

// Builds the path from the inside out and stops at the first parent that is not a TfrmCustom.
// Frame C in B in A gives "A.B.C"; with a group box between A and B it gives "B.C".
QString TfrmCustomEdit::FramePath() const
{
    QString path = objectName();
    for (QWidget *parent = parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        auto *frame = qobject_cast<TfrmCustom *>(parent);
        if (frame == nullptr)
            break;
        path = frame->objectName() + u'.' + path;
    }
    return path;
}

#include "moc_ufrmCustom.cpp"
