#pragma once

// Keeps the colours of the program's own unit edits (TmmUncEdit,
// TTemperatureEdit) under a GUI style: while enabled an edit shows its own
// colours, tints included; while disabled the style's colours for a
// disabled edit box, switching at once. Register it once at program start
// (RegisterEditStyleHook); it watches every such edit of the application.

#include <QObject>

class QWidget;

class TEditStyleHookColor : public QObject
{
    Q_OBJECT
public:
    explicit TEditStyleHookColor(QObject *parent = nullptr);

    /// The disabled colours of the edit from the current style; its enabled
    /// colours stay as the edit has them.
    static void UpdateColors(QWidget *edit);
    /// The edit classes the hook serves.
    static bool Serves(const QObject *object);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

/// Installs the hook on the application (once; later calls do nothing).
void RegisterEditStyleHook();
