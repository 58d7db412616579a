#pragma once

// The choice between the standard mode and the automation server, and the
// server's own start-up: registration and unregistration of its activation
// on the session D-Bus, or a run with the data modules, a hidden main window
// (with a tray icon where the desktop has one) and the server's bus name.

#include <QString>
#include <QStringList>

extern bool SilentSwitch;
extern bool RegServerSwitch;

/// True when the switch scan found an automation switch.
bool IsOleServerMode();

/// Scans the arguments (without the program): each lower-cased, one leading
/// '-' or '/' removed; "automation", "embedding", "regserver",
/// "unregserver", "regserverperuser", "unregserverperuser", "oleserv" and
/// "silent" choose the automation mode, "silent" sets SilentSwitch, and any
/// of them containing "regserver" sets RegServerSwitch.
void ScanServerSwitches(const QStringList &arguments);

enum class TServerStartMode { Run, Register, Unregister };
/// What the server start is asked to do (unregistration wins).
TServerStartMode ServerStartMode(const QStringList &arguments);

/// The server's well-known name on the session bus.
QString AutomationBusName();
/// The path of the server object; client objects live below it.
QString AutomationBusPath();

/// The automation's design step: the support input form without owner,
/// loaded from the support record the generation prepared and shown
/// modally; its modal result (1245 after a completed Next). The server
/// installs it as the generation's design step, unless a design step was
/// installed before its start (a test server's scripted design).
int DesignAtTheInputForm();

/// The exit code of a server started while another holds the bus name.
inline constexpr int ServerNameHeldExitCode = 5;

/// The automation server's start-up and run; answers the exit code.
int OleServerMainProc(const QStringList &arguments);
