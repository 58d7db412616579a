/*
 * Builds the input form's frame messages and carries them through its widget tree on two paths.
 * PostToControlTree queues one event per receiver, which comes back through
 * HandlePostedFrameMessage in the receiver's event(); DispatchToControlTree walks the tree at once
 * and passes the caller's own message by reference. Both take their children from TreeChildren, so
 * windows of their own are left out. The queued path to the form depends on FMIV100 and does
 * nothing while that is null.
 */
#include "input/gui/ufrmMessages.h"

#include "TRAVIK_PACKAGE/TravikEdit.h"
#include "common/ZA_MsgDlgBoxs.h"

#include <QCoreApplication>
#include <QList>
#include <QLoggingCategory>
#include <QStatusBar>

#include <exception>

Q_LOGGING_CATEGORY(lcFrameMessages, "zapra.frames")

namespace {

TFrameTraceHook &FrameTraceHook()
{
    static TFrameTraceHook hook;
    return hook;
}

bool IsUnitMessage(std::uint32_t msg)
{
    return msg >= static_cast<std::uint32_t>(WM_UNITSYSTEM) && msg <= static_cast<std::uint32_t>(WM_TEMPERATUREUNIT);
}

/// The widgets directly inside `control` that belong to its tree (not
/// windows of their own), in the order they were created.
QList<QPointer<QWidget>> TreeChildren(QWidget *control)
{
    // A copy of the child list, because a handler may delete or add widgets during the walk. A
    // deleted one turns into a null QPointer that both walks skip; one added to this control after
    // the copy is not visited.
    QList<QPointer<QWidget>> children;
    for (QObject *child : control->children())
        if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
            children << QPointer<QWidget>(static_cast<QWidget *>(child));
    return children;
}

/// The message to one control's own handler.
void DeliverFrameMessage(QWidget *control, TFrameMessage &message)
{
    // Receivers get the message whatever its number and answer in Result themselves. Other widgets
    // get unit messages only, and Result becomes 1 when SendUnitMessage reports true.
    if (auto *receiver = dynamic_cast<IFrameMessageReceiver *>(control))
        receiver->FrameMessage(message);
    else if (IsUnitMessage(message.Msg) && SendUnitMessage(control, static_cast<int>(message.Msg), message.LParam))
        message.Result = 1;
}

QString ErrorText(const std::exception *e)
{
    return e != nullptr ? QString::fromUtf8(e->what()) : QStringLiteral("Unknown exception");
}

void ShowDispatchError(const QString &text, QWidget *control, int step)
{
    const QString lines = QStringList{text,
                                      QString(),
                                      QStringLiteral("Component name      = \"%1\"").arg(control->objectName()),
                                      QStringLiteral("Component Classname = \"%1\"")
                                          .arg(QString::fromLatin1(control->metaObject()->className())),
                                      QStringLiteral("Step                = %1").arg(step)}
                              .join(QStringLiteral("\r\n"));
    ShowProgramMessage(nullptr, lines, mtCustom, mbOKOnly, false);
}

} // namespace

TFrameMessage SettingChangedMessage(QStringView valueName, const TsettingsRecord &record)
{
    TFrameMessage m;
    m.Msg = WM_SETTING_CHANGED;
    m.ValueName = valueName.toString();
    m.Settings = record;
    return m;
}

// The message holds only the address, so the dictionary must outlive the delivery; handlers of
// WM_GET_EDIT_VALUES write into the caller's own object.
TFrameMessage EditValuesMessage(std::uint32_t msg, TSettingsDictionary &dictionary)
{
    TFrameMessage m;
    m.Msg = msg;
    m.Dictionary = &dictionary;
    return m;
}

TFrameMessage ConfigChangedMessage(std::uint32_t configuration, const QString &name)
{
    TFrameMessage m;
    m.Msg = WM_CONFIG_CHANGED;
    m.ABHG_NR = configuration;
    m.ANAM = name;
    return m;
}

TFrameMessage UnitMessage(int msg, qintptr lParam)
{
    TFrameMessage m;
    m.Msg = static_cast<std::uint32_t>(msg);
    m.LParam = lParam;
    return m;
}

QEvent::Type TFrameMessageEvent::EventType()
{
    // Registered once, on first use. A second registration would give another number, and
    // HandlePostedFrameMessage would no longer recognise events made with the first.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool HandlePostedFrameMessage(QWidget *receiver, QEvent *event)
{
    if (event->type() != TFrameMessageEvent::EventType())
        return false;
    auto *frameReceiver = dynamic_cast<IFrameMessageReceiver *>(receiver);
    if (frameReceiver == nullptr)
        return true;
    try {
        frameReceiver->FrameMessage(static_cast<TFrameMessageEvent *>(event)->Message);
    } catch (const std::exception &e) {
        ShowProgramMessage(receiver, ErrorText(&e), mtError, mbOKOnly, false);
    } catch (...) {
        ShowProgramMessage(receiver, ErrorText(nullptr), mtError, mbOKOnly, false);
    }
    return true;
}

void BroadcastSettingChanged(QObject * /*sender*/, QStringView valueName, const TsettingsRecord &record)
{
    PostToInputForm(SettingChangedMessage(valueName, record));
}

void PostToInputForm(const TFrameMessage &message)
{
    if (QWidget *form = FMIV100.data())
        PostToControlTree(form, message);
}

// Qt owns a posted event and deletes it after delivery, so each receiver needs an event of its
// own. Who gets the message is settled at the time of posting, not when the events are handled.
void PostToControlTree(QWidget *control, const TFrameMessage &message)
{
    if (dynamic_cast<IFrameMessageReceiver *>(control) != nullptr)
        QCoreApplication::postEvent(control, new TFrameMessageEvent(message));
    for (const QPointer<QWidget> &child : TreeChildren(control))
        if (child)
            PostToControlTree(child, message);
}

// Each call catches its own errors, so a failing child does not end its parent's loop. An
// exception in the control's own handler (step 1) skips the loop, and the children of that control
// do not get the message.
void DispatchToControlTree(QWidget *control, TFrameMessage &message)
{
    if (qobject_cast<QStatusBar *>(control) != nullptr)
        return;
    int step = 0;
    try {
        step = 1;
        DeliverFrameMessage(control, message);
        step = 2;
        message.Result = 0;
        step = 3;
        const QList<QPointer<QWidget>> children = TreeChildren(control);
        for (qsizetype i = 0; i < children.size(); ++i) {
            step = 4;
            QWidget *child = children.at(i).data();
            step = 5;
            if (child != nullptr) { // null: a handler removed it
                step = 6;
                message.Result = 0;
                DispatchToControlTree(child, message);
            }
            step = 7;
        }
        step = 8;
    } catch (const std::exception &e) {
        ShowDispatchError(ErrorText(&e), control, step);
    } catch (...) {
        ShowDispatchError(ErrorText(nullptr), control, step);
    }
}

void FrameTrace(const QString &line)
{
    qCDebug(lcFrameMessages).noquote() << line;
    if (const TFrameTraceHook &hook = FrameTraceHook())
        hook(line);
}

TFrameTraceHook SetFrameTraceHook(TFrameTraceHook hook)
{
    // After the move the stored hook has no defined content, so the new one is assigned right
    // away.
    TFrameTraceHook previous = std::move(FrameTraceHook());
    FrameTraceHook() = std::move(hook);
    return previous;
}
