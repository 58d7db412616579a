#pragma once

// The main window: the current project and the user's design parameters,
// every module as a button or menu item, the GUI styles, and the watch on
// the maintenance stop file. Each module is a modal window made on demand,
// shown in the main window's place and freed after it closes.

#include "common/gui/TravikFormTemplate.h"
#include "platform/db/Connection.h"

#include <QHash>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QAction;
class QTimer;

class IDesignerSteps;

/// The name of the current project (PRJ_NAME), empty when it cannot be read.
QString ProjectName();

class TFMIVM : public TTravikForm
{
    Q_OBJECT
public:
    /// Builds the window and runs its creation steps; a failure shows "Error
    /// while initializing main form:" with the reason and ends the program
    /// with exit code 1.
    explicit TFMIVM(QWidget *owner = nullptr);
    ~TFMIVM() override;
    /// The name of the project connection the next main window opens for
    /// itself (its project's information), so that it can be opened ahead.
    static QString NextConnectionName();
    /// The statements the window runs first on that connection (whether the
    /// working project exists, its information), so that they can be
    /// prepared ahead.
    static QStringList FirstStatements();

    QMenuBar *MainMenu1;
    QMenu *FileMenu;
    QMenu *ModifyMenu;
    QMenu *LanguageMenu;
    QMenu *HelpMenu;
    QMenu *StylesMenu; ///< "Available Styles"
    QTimer *TimerApplicationAbort;
    QTimer *TimerStyleChange;
    /// The folder of the graphic files (the program's folder; tests point
    /// it elsewhere).
    QString ProgramFolder;

    /// A command: its button (null for menu-only commands) and menu item.
    struct TCommand
    {
        QString name;
        QPushButton *button = nullptr;
        QAction *action = nullptr;
        /// Makes the module's window; empty while the module is not built
        /// (the command then stays disabled).
        std::function<std::unique_ptr<TTravikForm>()> make;
        /// Runs after the module closed (also after an exception).
        std::function<void()> after;
        /// The modal result the module closed with last.
        int result = 0;
    };
    /// The command of a button or menu name ("RUNMIVO", "PROJEKT", ...).
    TCommand *Command(const QString &name);
    QLabel *Label(const QString &name) const;

    /// The first activation's work (also run by showing the window).
    void FirstActivation();
    /// Enables the module commands (Value and the graphic files present) and
    /// the project administration (the graphic files present).
    void EnableMainFunctions(bool Value);
    void UpdateInfoLabels();
    /// The print language of the user's row; a language without its module
    /// beside the program becomes "EN", written back.
    void LoadPrintLanguage();
    /// Opens a module the way every module opens: hourglass, open project
    /// transactions committed, the main window's size and state handed over,
    /// the main window hidden while the module runs, then size and state
    /// handed back, the module freed and the main window shown, also when
    /// the module throws (the exception then goes on).
    int OpenModule(TTravikForm *module);
    /// Runs a command (nothing for a disabled one).
    void RunCommand(const QString &name);
    /// Gives a command its module (the modules that are not part of the
    /// main window's own library are handed in this way); enabled at the
    /// next EnableMainFunctions.
    void SetModule(const QString &name, std::function<std::unique_ptr<TTravikForm>()> make);
    /// The modal result of the module a command opened last (0 before).
    int LastModuleResult(const QString &name) const;

    /// The designer's two windows; while empty (the input and drawing
    /// modules are not part of the program) "Designer" stays disabled.
    std::function<std::unique_ptr<IDesignerSteps>()> DesignerSteps;
    /// "Designer": the step loop with the main window hidden; the main
    /// window comes back in the last window's place also after an error.
    void RunDesigner();

    /// One look at the stop file (the watch timer calls it): the first
    /// detection opens the warning after this call returns (the watch goes
    /// on while it is open), the sixth in a row closes the window as the
    /// close command does.
    void CheckStopFile();
    int StopFileDetections() const { return termloopcountS; }
    /// The stop file watched: the program file's path + ".STOP".
    static QString StopFile();

    /// A style menu item chosen: stored as GuiStyle without "&", applied
    /// shortly after.
    void StyleMenuItemClick(QAction *item);

    /// The command line, once after the first activation (without the
    /// program's name): one existing file opens the module of its kind
    /// (zbf100 backup read-in, zcd/apxt/alx import, zif designer); "test"
    /// with an .ini file opens the import; a wrong or missing .ini ends the
    /// program with 888 or 777.
    void ProcessInputParams(const QStringList &args);
    /// The support data file named on the command line.
    QString InputDataFile;
    QTimer *TimerProcessInputParams;

    // ---- help
    /// The manual beside the program ("ZapraV10_Handbuch.pdf" for a German
    /// user interface, else "ZapraV10_Manual.pdf"); a missing file: nothing.
    void OpenManual();
    /// The catalogue PDF beside the program (German or English by the user
    /// interface); a message when it is missing or cannot be shown.
    void OpenPdfCatalog();
    /// A web page of the application settings; only http and https
    /// addresses open, anything else reads as not set.
    void OpenWebPage(const QString &address);
    QPlainTextEdit *Memo1; ///< the contact addresses, toggled by "Info"
    QObject *ApplicationEvents1 = nullptr; ///< the help requests of every window
    /// Every help request of the program (F1 in any window, "Search by
    /// index") opens the catalogue; failures are ignored. Answers true
    /// (handled).
    bool DummyHelpEventHandler();

    /// The event that brings the main window to the front (posted at
    /// creation and at every activation).
    static int BringToFrontEventType();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void AddCommand(const QString &name, const QString &caption, const QString &hint, QMenu *menu,
                    std::function<std::unique_ptr<TTravikForm>()> make = {}, std::function<void()> after = {},
                    bool asButton = false);
    void CommitOpenProjectTransactions();
    void PrintImage();

    zapra::db::Connection fConnection;
    QList<TCommand> fCommands;
    QHash<QString, QLabel *> fLabels;

    bool firstActivation = true;
    int termloopcountS = 0;
};
