#pragma once

// The program's main block: the desktop check, the initializations of the
// program's parts in their fixed order, then the standard start-up or the
// automation server, then the end (the restart guard let go, a restart
// started when one was asked for).

#include <QString>
#include <QStringList>

#include <functional>

/// One initialization of the start: a named part and its work. Work that
/// answers false ends the program at once, silently, with exit code 0.
struct TUnitInitialization
{
    QString unit;
    std::function<bool(const QStringList &arguments)> work;
};

/// The initializations in their order (the restart guard first, the switch
/// scan last).
QList<TUnitInitialization> UnitInitializations();

/// Puts the work of a named part into the list (parts that come later fill
/// their place: "ConfigurationFrames", "ClassFactories", "ZaType_Ports",
/// "ImportOpt", "LogObj_def"). Unknown names are refused (false).
bool SetInitializationHook(const QString &unit, std::function<void()> work);

/// Runs the initializations; false when one ended the start.
bool RunUnitInitializations(const QStringList &arguments);

/// Why the program cannot show its windows, or empty when it can: no
/// platform chosen (QT_QPA_PLATFORM) and no reachable X11 or Wayland display.
QString MissingDesktopReason();

/// The whole program; answers the exit code.
int ZapraV10Main(int argc, char *argv[]);
