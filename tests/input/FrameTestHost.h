#pragma once

// The input form of the frame tests: it holds the frames (as FMIV100, the
// receiver of every broadcast) and keeps each broadcast it receives.

#include "input/gui/ufrmMessages.h"

#include <QEvent>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace zapra::test {

class TBroadcastCatcher : public QWidget, public IFrameMessageReceiver
{
public:
    TBroadcastCatcher() { setObjectName(QStringLiteral("FMIV100")); }
    void FrameMessage(TFrameMessage &message) override
    {
        if (message.Msg == WM_SETTING_CHANGED) {
            Broadcasts << message.ValueName + u' ' + SettingToText(message.Settings);
            Names << message.ValueName;
            Records << message.Settings;
        }
    }
    /// "name value" of each broadcast, in order.
    QStringList Broadcasts;
    QStringList Names;
    QList<TsettingsRecord> Records;

protected:
    bool event(QEvent *event) override { return HandlePostedFrameMessage(this, event) || QWidget::event(event); }
};

} // namespace zapra::test
