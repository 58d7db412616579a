#pragma once

// The standard start-up: the maintenance stop file, the splash screen, the
// databases and data modules, the user's language and GUI style, the main
// window, its placement on the screen, and the message loop.

#include "common/gui/FormUtils.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class ISplashScreen;
class QWidget;

/// What the standard start-up does at each of its steps. The program fills
/// it with the real work (StandardStartUpSteps); tests put their own.
struct TStandardStartUp
{
    /// The maintenance stop file (the program file's path + ".STOP").
    QString StopFile;
    /// The splash screen of six status lines; null: none.
    std::function<std::unique_ptr<ISplashScreen>()> Splash;
    /// First-run setup and the connection definitions (before the first
    /// data module).
    std::function<void()> SetUpDatabases;
    /// Data module 0 (system), 1 (project), 2 (global).
    std::function<void(int)> CreateDataModule;
    /// The user's interface language and GUI style.
    std::function<void()> ApplyUserLook;
    /// The main window.
    std::function<std::unique_ptr<QWidget>()> CreateMainWindow;
    /// Places the main window (stored placement, then fit to the screen).
    std::function<void(QWidget *)> PlaceMainWindow;
    /// Runs the message loop until the main window closed; its exit code.
    std::function<int(QWidget *)> RunLoop;
};

/// Opens the connections of the three data modules on a thread of their own
/// (zapra::db::openConnectionsAhead) while the program makes its windows
/// ready: the system database first (the embedded engine's first start is
/// the longest part of the first connection), then the project and global
/// databases with their modules' tables described; each module takes its
/// connection over. Nothing when the definitions or the system database
/// file do not exist yet (a first start makes them) or name a server; no
/// error is reported (the modules' own connections report it). Call after
/// the Firebird root is set and before any other thread changes the
/// environment.
void OpenConnectionsAhead();
/// Closes what the modules did not take (waits for the thread first); the
/// program's main calls it before it returns.
void EndConnectionsAhead();
/// Waits for the libraries the system data module's step started loading
/// ahead (TLibraryPreload: the main window's plugins, loaded while the
/// databases open); the program's main calls it before it returns.
void FinishLibraryPreload();

/// First-run setup and the connection definitions of the program's data
/// folder (the first-run lines go to standard output); a failure ends the
/// program with the data modules' fatal message.
void SetUpZapraDatabases();
/// Creates data module 0 (system), 1 (project) or 2 (global) from those
/// definitions (each ends the program when it cannot open) and reports it
/// on standard output.
void CreateZapraDataModule(int module);

/// Loads the user's language module (the one chosen before, else the
/// system's, else English): message box captions and buttons and the forms'
/// texts speak it. Needs no database.
void LoadZapraUserLanguage();
/// The user's language module and the style of the settings (needs the data
/// modules).
void ApplyZapraUserLook();

/// The real steps of ZapraV10.
TStandardStartUp StandardStartUpSteps();

/// Runs the standard start-up; answers the exit code. Cancelling on the
/// splash screen (or the desktop's close request during start-up) ends with
/// 0 before the next step, without a window; an unexpected error shows
/// "Exception occured: <kind>\n<message>" and ends with 1.
int StartStandardProgram(const TStandardStartUp &steps);

/// The main window's placement from the stored one: a minimized window
/// opens normal; without a stored size the window keeps `ownSize`, centred.
/// Then it is fitted to `screen`: a window larger than the screen opens
/// maximized over a normal rectangle of half the screen at a quarter of it;
/// a normal window beyond the right or bottom edge is moved back to meet
/// it (the left and top edges are left as they are).
TFormSizeAndStateRec FitMainWindowPlacement(TFormSizeAndStateRec stored, QSize ownSize, const QRect &screen);

/// The stored State value of a window state (0 normal, 1 minimized,
/// 2 maximized) and back.
int StoredWindowState(Qt::WindowStates state);
Qt::WindowStates WindowStateOfStored(int state);
