/*
 * Filters the events of the whole application and, when one of the served edits is polished,
 * enabled, disabled or restyled, copies the style's disabled colours into that edit's palette. The
 * event itself is always passed on.
 */
#include "input/gui/EditStyleHookColorU.h"

#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QStyle>

TEditStyleHookColor::TEditStyleHookColor(QObject *parent) : QObject(parent) {}

bool TEditStyleHookColor::Serves(const QObject *object)
{
    return qobject_cast<const TmmUncEdit *>(object) != nullptr || qobject_cast<const TTemperatureEdit *>(object) != nullptr;
}

void TEditStyleHookColor::UpdateColors(QWidget *edit)
{
    const QPalette style = edit->style()->standardPalette();
    QPalette palette = edit->palette();
    bool changed = false;
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::Window, QPalette::WindowText}) {
        const QColor disabled = style.color(QPalette::Disabled, role);
        if (palette.color(QPalette::Disabled, role) != disabled) {
            palette.setColor(QPalette::Disabled, role, disabled);
            changed = true;
        }
    }
    // Setting a palette sends a PaletteChange, which comes back here through the filter. The
    // second pass finds the colours equal and sets nothing, which ends the recursion.
    if (changed)
        edit->setPalette(palette);
}

bool TEditStyleHookColor::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        if (Serves(watched))
            UpdateColors(static_cast<QWidget *>(watched));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void RegisterEditStyleHook()
{
    static TEditStyleHookColor *hook = nullptr;
    // Without an application object nothing is recorded, so a later call can still install the
    // hook.
    if (hook != nullptr || qApp == nullptr)
        return;
    hook = new TEditStyleHookColor(qApp);
    qApp->installEventFilter(hook);
}

#include "moc_EditStyleHookColorU.cpp"
