/*
 * Runs the program's main window: it builds the menus, buttons and information panels and opens
 * the modules in its own place on the screen. A module's button or menu entry is a TCommand found
 * by name; RunCommand asks its maker for the module's window, OpenModule hides the main window and
 * runs the module modally, and the command's `after` then refreshes what may have changed. RUNMIV1
 * goes through RunDesigner instead once DesignerSteps is set. The constructor needs the global and
 * project data modules in place; the first show checks the working project, sets the commands'
 * state and starts the timers.
 */
#include "shell/MIVM.h"

#include "common/gui/PrintWindowImage.h"

#include "common/FileVersionInfo.h"
#include "common/FormatSettings.h"
#include "common/LanguageModules.h"
#include "common/MultiLang.h"
#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/gui/LangSelDlg.h"
#include "common/gui/StyleManager.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/catalogue/uPartPrices.h"
#include "data/store/KFields.h"
#include "data/config/uZapraV10Config.h"
#include "forms/MIVO.h"
#include "import/gui/MIV20.h"
#include "input/gui/MIV8.h"
#include "import/gui/MIV30.h"
#include "shell/DesignerLoop.h"
#include "shell/INFO.h"
#include "shell/MainStdPrgU.h"
#include "shell/MIVP.h"
#include "shell/uHistory.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace {

// Counts the main windows built so far and is never counted down, so each window's connection gets
// a name not used before in this process.
int MivmConnectionCount = 0;

QString MivmConnectionName(int number)
{
    return QStringLiteral("MIVM_PRJDB_%1").arg(number);
}

/// Whether the working project exists (a count of its rows).
QString ProjectCountStatement()
{
    return QStringLiteral("SELECT COUNT(*) FROM PRJINF10 WHERE ID = ?");
}

/// The working project's information shown in the window.
QString ProjectInfoStatement()
{
    // UpdateInfoLabels reads these columns by name. A column taken out here would leave its label
    // empty without an error, because the record returns an empty value for an unknown name.
    return QStringLiteral("SELECT ID, PRJ_NAME, F_SYS, F_ANL, PRJ_DESCRIPTION, F_BEARB, F_BEST, F_BEST_NR, "
                          "F_BEST_KOM_NR, F_FREI_UEBER, F_FREI_TEXT, F_SCHRIFT_1, F_SCHRIFT_2, F_KD_KOM_NR_1, "
                          "F_KATA_KZ FROM PRJINF10 WHERE ID = ?");
}

/// The contact text of "Info" / "Contact us".
const char *const ContactText = "ZAPRA pipe support design\n"
                                "Questions about the program, the catalogue or your designs:\n"
                                "please contact the sales office that supplied your licence.";

/// A plain message box (no caption of its own).
void PlainMessage(const QString &text)
{
    MessageFormShow(text, mtCustom, mbOKOnly, 0, false);
}

/// The German documents are chosen for a German user interface.
bool GermanUserInterface()
{
    // An empty or any other override counts as not German, so the English documents are the
    // default.
    return GetLocaleOverride(LanguageModuleProgramFile()).toUpper() == QLatin1String("DE");
}

/// Keeps the hourglass for a scope.
class TWaitCursor
{
public:
    // Qt keeps override cursors on a stack, so every set needs exactly one restore. Copying is
    // barred for that reason; callers that must end the hourglass early hold this in an
    // std::optional and reset it.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

} // namespace

QString ProjectName()
{
    // Callers use the name as a subtitle only, so a missing data module or a failed query gives an
    // empty text instead of an exception.
    if (DM_ZAPRA_PRJDB == nullptr)
        return QString();
    try {
        return DM_ZAPRA_PRJDB->ZAPRA_PRJDB
            .scalar(QStringLiteral("SELECT PRJ_NAME FROM PRJINF10 WHERE ID = ?"),
                    {ZapraConfig().CurrentProject().GetProjectId()})
            .toString()
            .trimmed();
    } catch (const std::exception &) {
        return QString();
    }
}

TFMIVM::TFMIVM(QWidget *owner)
    : TTravikForm(owner)
    , fConnection(MivmConnectionName(++MivmConnectionCount))
{
    setObjectName(QStringLiteral("FMIVM"));
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    FileMenu = MainMenu1->addMenu(QStringLiteral("&File"));
    ModifyMenu = MainMenu1->addMenu(QStringLiteral("&Modify"));
    LanguageMenu = MainMenu1->addMenu(QStringLiteral("&Language"));
    HelpMenu = MainMenu1->addMenu(QStringLiteral("&Help"));
    // Stays null when the style manager names no styles; the language entry and StyleMenuItemClick
    // test for that.
    StylesMenu = nullptr;
    ProgramFolder = QCoreApplication::applicationDirPath();

    auto *gridPanel = new QWidget(this);
    gridPanel->setObjectName(QStringLiteral("GridPanel1"));
    auto *buttons = new QGridLayout(gridPanel);
    auto *info = new QWidget(this);
    info->setObjectName(QStringLiteral("InfoPanel"));
    auto *infoLayout = new QHBoxLayout(info);
    // Each label is entered in fLabels under its object name, which is how Label finds it later. A
    // name used with Label(...)-> has to be listed in one of these panels or in the project panel,
    // otherwise the lookup gives a null pointer.
    const auto panel = [&](const QString &title, const QStringList &names) {
        auto *box = new QGroupBox(title, info);
        auto *form = new QVBoxLayout(box);
        for (const QString &name : names) {
            auto *label = new QLabel(box);
            label->setObjectName(name);
            form->addWidget(label);
            fLabels.insert(name, label);
        }
        form->addStretch();
        // The panels share the width: a third each.
        infoLayout->addWidget(box, 1);
        return box;
    };
    {
        auto *box = new QGroupBox(QStringLiteral("Current project"), info);
        box->setObjectName(QStringLiteral("ProjectPanel"));
        auto *form = new QFormLayout(box);
        const std::pair<const char *, const char *> rows[] = {
            {"lblPRJ_KD_KOM_NR_1", "Offer no."}, {"lblPRJ_NAME", "Project"},       {"lblPRJ_F_SYS", "System"},
            {"lblPRJ_F_ANL", "Plant"},           {"lblPRJ_F_BEARB", "Drawn by"},   {"lblPRJ_CUSTOMER", "Customer"},
            {"lblPRJ_ORDERNUM", "Order no."},    {"lblPRJ_Cust_NO", "Commission"}, {"lblPRJ_FREI_UEBER", "Title block"},
            {"lblPRJ_FREI_TEXT", ""},            {"lblPRJ_SCHRIFT_1", "Information"}, {"lblPRJ_SCHRIFT_2", ""},
        };
        auto *idCaption = new QLabel(box);
        idCaption->setObjectName(QStringLiteral("Label7"));
        auto *id = new QLabel(box);
        id->setObjectName(QStringLiteral("lblPRJ_ID"));
        form->addRow(idCaption, id);
        fLabels.insert(QStringLiteral("Label7"), idCaption);
        fLabels.insert(QStringLiteral("lblPRJ_ID"), id);
        for (const auto &[name, caption] : rows) {
            auto *label = new QLabel(box);
            label->setObjectName(QString::fromLatin1(name));
            form->addRow(QString::fromLatin1(caption), label);
            fLabels.insert(QString::fromLatin1(name), label);
        }
        infoLayout->addWidget(box, 1);
    }
    panel(QStringLiteral("Design parameters"),
          {"lblSpring", "lblF_DIFF", "lblF_BEWEGBER", "lblF_WR_FH_MM", "lblF_LR_FH", "lblConstant", "lblF_WR_KH_MM",
           "lblF_LR_KH"});
    panel(QStringLiteral("Other"), {"lblPRINTER_NAME", "lblPrintLang", "lblF_WR_GS", "lblF_WR_SB", "lbIF_Kata_KZ",
                                    "lbIF_DesignKZ", "LVERSION"});
    Label(QStringLiteral("lblSpring"))->setText(QStringLiteral("Spring hangers"));
    Label(QStringLiteral("lblConstant"))->setText(QStringLiteral("Constant hangers"));
    Label(QStringLiteral("Label7"))->setText(QStringLiteral("Project ID"));
    // The project ID is filled like the other labels but stays out of sight until
    // Ctrl+Shift+Alt+F12 shows it with its caption.
    Label(QStringLiteral("Label7"))->setVisible(false);
    Label(QStringLiteral("lblPRJ_ID"))->setVisible(false);
    Label(QStringLiteral("lblPRINTER_NAME"))->setText(QStringLiteral("no printer"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(gridPanel);
    layout->addWidget(info, 1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(120);
    Memo1->hide();
    layout->addWidget(Memo1);

    // The commands in button order, then the menus'. A command whose module
    // is not part of the program yet has no maker and stays disabled.
    const auto specs = [this] {
        auto form = std::make_unique<TFMIVO>();
        form->setWindowTitle(windowTitle());
        form->SetDataSubTitle(ProjectName());
        return std::unique_ptr<TTravikForm>(std::move(form));
    };
    const auto projects = [] { return std::unique_ptr<TTravikForm>(std::make_unique<TFMIVP>()); };
    // Runs after the project module whatever its result, and also after a backup was read in: the
    // main functions, the currency, the print language and the panels all depend on records that
    // may have changed meanwhile.
    const auto afterProjects = [this] {
        EnableMainFunctions(true);
        ProjectCurrency = GetProjectCurrency();
        LoadPrintLanguage();
        UpdateInfoLabels();
    };
    AddCommand(QStringLiteral("RUNMIV1"), QStringLiteral("&Designer"), QStringLiteral("Create pipe supports"), nullptr, {}, {}, true);
    AddCommand(QStringLiteral("RUNMIV2"), QStringLiteral("Modify"), QStringLiteral("Revise drawings"), nullptr, {},
               [] { DrawingWindowNormalMode = true; }, true);
    AddCommand(QStringLiteral("RUNMIV8"), QStringLiteral("Catalog"), LoadResString({65328, "Auswahl von einzelnen Katatogteilen"}),
               nullptr, {}, {}, true);
    AddCommand(QStringLiteral("RUNMIV3"), QStringLiteral("Print"), QStringLiteral("Prints of drawings"), nullptr, {}, {}, true);
    AddCommand(QStringLiteral("RUNMIV7"), QStringLiteral("Parts list"), QStringLiteral("Prints of parts list"), nullptr, {}, {}, true);
    AddCommand(QStringLiteral("RUNMIV4"), QStringLiteral("Summary"), QStringLiteral("Create summary of parts lists"),
               nullptr, {}, {}, true);
    AddCommand(QStringLiteral("RUNMIVO"), QStringLiteral("Specs"), QStringLiteral("Modify options and specifications"),
               nullptr, specs, [this] { UpdateInfoLabels(); }, true);
    AddCommand(QStringLiteral("PROJEKT"), QStringLiteral("Project"), QStringLiteral("Project identification code"),
               nullptr, projects, afterProjects, true);
    // A review closed with OK goes on into Modify, which then knows where
    // it was opened from.
    AddCommand(QStringLiteral("VIEW"), QStringLiteral("Review"), QString(), nullptr, {}, [this] {
        // RunCommand stores the result before it calls this, so the value belongs to the review
        // just closed. A review that ended with an exception has the result 0 and does not go on.
        if (LastModuleResult(QStringLiteral("VIEW")) != 1)
            return;
        // Set only now because the main window's showEvent, which ran when the review closed,
        // clears the flag. The show after Modify clears it again.
        OpenedFromReview = true;
        RunCommand(QStringLiteral("RUNMIV2"));
    }, true);
    AddCommand(QStringLiteral("btnSendMail"), QStringLiteral("E-mail drawings"), QStringLiteral("Send drawings via e-mail"),
               nullptr, {}, {}, true);
    // Only the ten button commands are in fCommands at this point, which gives two rows of five:
    // index 6 (Specs) lands in row 6 / 5 = 1, column 6 % 5 = 1. The menu commands have no button,
    // so they must be added after this loop.
    int index = 0;
    for (const TCommand &command : std::as_const(fCommands))
        buttons->addWidget(command.button, index / 5, index % 5), ++index;

    AddCommand(QStringLiteral("mnuProject"), QStringLiteral("Project identification code"), QString(), FileMenu,
               projects, afterProjects);
    AddCommand(QStringLiteral("mnuSendMail"), QStringLiteral("Send drawings via e-mail"), QString(), FileMenu);
    // The caption is also the command's name. Command and RunCommand compare it letter by letter,
    // including the four spaces in the "ZBF in" entry, so a changed caption has to be changed at
    // each place that uses it as a name.
    for (const char *caption : {"Create backup of stored drawings (ZBF out)", "Read backup of stored drawings    (ZBF in)",
                                "Index of Drawings", "Hanger Data", "Hanger Mark", "Read support data",
                                "Support data to ASCII", "Extended data transfer to EXCEL", "Create abas ERP import file",
                                "Create ZOF files", "Create Z3D files", "Create ITM files", "D&XF"})
        AddCommand(QString::fromLatin1(caption), QString::fromLatin1(caption), QString(), FileMenu);
    // Reading a backup in may switch the working project.
    if (TCommand *readIn = Command(QStringLiteral("Read backup of stored drawings    (ZBF in)")))
        readIn->after = afterProjects;
    // These commands were added without a maker and are therefore disabled; they come on when
    // EnableMainFunctions next runs with the maker in place.
    SetModule(QStringLiteral("Read support data"), [] { return std::unique_ptr<TTravikForm>(std::make_unique<TFMIV20>()); });
    SetModule(QStringLiteral("RUNMIV8"), [] { return std::unique_ptr<TTravikForm>(std::make_unique<TFMIV8>()); });
    SetModule(QStringLiteral("Support data to ASCII"), [] { return std::unique_ptr<TTravikForm>(std::make_unique<TFMIV30>()); });
    FileMenu->addSeparator();
    QAction *closeItem = FileMenu->addAction(QStringLiteral("Close application"));
    closeItem->setObjectName(QStringLiteral("mnuClose"));
    connect(closeItem, &QAction::triggered, this, &QWidget::close);
    // Read as UTF-8 because one caption holds a degree sign, which is two bytes there; read as
    // Latin-1 it would become two characters.
    for (const char *caption :
         {"Select drawings", "Delete drawing", "Copy / Move drawings", "Delete of additional feats", "Add additional feats",
          "Add or revise items on bill of material", "Change Hanger mark N\u00b0",
          "Remove HD-Design (hot-dip galvanized) from components", "Add HD-Design (hot-dip galvanized) to components",
          "Design for increased requirments -> Standard", "Modify project data", "Set 'Ckecked by' flag"})
        AddCommand(QString::fromUtf8(caption), QString::fromUtf8(caption), QString(), ModifyMenu);
    QAction *language = LanguageMenu->addAction(QStringLiteral("Language"));
    connect(language, &QAction::triggered, this, [this] {
        // The version text is set once at start and UpdateInfoLabels does not write it, so it is
        // kept over the language change and put back at the end.
        const QString version = Label(QStringLiteral("LVERSION"))->text();
        SelectUILanguage(true);
        if (StylesMenu != nullptr)
            SetProgramText(StylesMenu, QStringLiteral("Available Styles"));
        // The panel's texts are built of the program's words and data.
        UpdateInfoLabels();
        Label(QStringLiteral("LVERSION"))->setText(version);
    });
    QAction *manual = HelpMenu->addAction(QStringLiteral("Help (F1)"));
    connect(manual, &QAction::triggered, this, &TFMIVM::OpenManual);
    QAction *searchIndex = HelpMenu->addAction(QStringLiteral("Search by index"));
    connect(searchIndex, &QAction::triggered, this, [this] { DummyHelpEventHandler(); });
    QAction *catalog = HelpMenu->addAction(QStringLiteral("Catalog 2020"));
    connect(catalog, &QAction::triggered, this, &TFMIVM::OpenPdfCatalog);
    QAction *web = HelpMenu->addAction(QStringLiteral("TRAVIK WEB site"));
    connect(web, &QAction::triggered, this, [this] { OpenWebPage(ZapraConfig().ApplicationSettings().GetWEBPAGE()); });
    QAction *download = HelpMenu->addAction(QStringLiteral("ZAPRA download page"));
    connect(download, &QAction::triggered, this,
            [this] { OpenWebPage(ZapraConfig().ApplicationSettings().GetDOWNLOADPAGE()); });
    QAction *contact = HelpMenu->addAction(QStringLiteral("Info"));
    connect(contact, &QAction::triggered, this, [this] {
        // The entry works as a switch: a second click hides and empties the text. isHidden asks
        // for the memo's own state, which does not depend on whether the main window is on the
        // screen.
        if (!Memo1->isHidden()) {
            Memo1->hide();
            Memo1->clear();
            return;
        }
        Memo1->setPlainText(QString::fromUtf8(ContactText));
        Memo1->show();
    });
    QAction *history = HelpMenu->addAction(QStringLiteral("History"));
    connect(history, &QAction::triggered, this, [this] {
        TFHistory dialog(this);
        dialog.exec();
    });
    QAction *about = HelpMenu->addAction(QStringLiteral("About"));
    connect(about, &QAction::triggered, this, [this] { ShowAboutBox(this); });

    // The interval is the unit CheckStopFile counts in; changing it changes the time between the
    // warning and the end of the program.
    TimerApplicationAbort = new QTimer(this);
    TimerApplicationAbort->setInterval(20000);
    connect(TimerApplicationAbort, &QTimer::timeout, this, &TFMIVM::CheckStopFile);
    // Started by FirstActivation and fired once from the event loop, so that a module named on the
    // command line opens after the main window's show has finished. mid(1) drops the program's own
    // name.
    TimerProcessInputParams = new QTimer(this);
    TimerProcessInputParams->setInterval(10);
    TimerProcessInputParams->setSingleShot(true);
    connect(TimerProcessInputParams, &QTimer::timeout, this,
            [this] { ProcessInputParams(QCoreApplication::arguments().mid(1)); });
    // Single shot and started by StyleMenuItemClick, so the style changes after the menu click has
    // been dealt with. A further click within the 100 ms restarts the wait, and the timer then
    // reads the style stored last.
    TimerStyleChange = new QTimer(this);
    TimerStyleChange->setInterval(100);
    TimerStyleChange->setSingleShot(true);
    connect(TimerStyleChange, &QTimer::timeout, this, [] {
        TStyleManager::TrySetStyle(ZapraConfig().Settings().GetGuiStyle());
    });

    // ---- FormCreate
    try {
        // An exception from here to the end of this block, other than those caught inside it, is
        // shown and ends the program with code 1. The start does not go on with a half-filled
        // window.
        LoadPrintLanguage();
        const QStringList styles = TStyleManager::StyleNames();
        if (!styles.isEmpty()) {
            StylesMenu = MainMenu1->addMenu(QStringLiteral("Available Styles"));
            StylesMenu->setObjectName(QStringLiteral("StylesMenu"));
            for (const QString &name : styles) {
                QAction *item = StylesMenu->addAction(name);
                item->setCheckable(true);
                item->setChecked(name == TStyleManager::ActiveStyleName());
                connect(item, &QAction::triggered, this, [this, item] { StyleMenuItemClick(item); });
            }
        }
        ProgramDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        const TFileVersionInfo version;
        Label(QStringLiteral("LVERSION"))->setText(version.DateiVersion() + QStringLiteral(" / ")
                                                   + FormatShortDate(version.Datum_geaendert().date()));
        CnStandard = false;
        ISettings &settings = ZapraConfig().Settings();
        // The reads run in order and the first one that throws skips the rest of this inner block:
        // if the date format cannot be read, the load range, note and logo flags keep their values
        // as well.
        try {
            ShowSelectionFlag = settings.GetSHOW_SELECTION();
            InitFormatSettings(settings.GetDateSeparator(), settings.GetShortDateFormat());
            ExtendedLoadRangeFlag = settings.GetExlrbc();
            PrintNoteFlag = settings.GetPNote();
            zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
            user.first();
            CompanyLogoFlag = user.field(QStringLiteral("BITMAP_KZ")).asBoolean();
            CustomerLogo = user.value(QStringLiteral("BITMAP_BLOB")).toByteArray();
        } catch (const std::exception &) {
            // Flags that cannot be read keep their values.
        }
        // The same record is read again outside the inner block, so here a failure is not passed
        // over: without the user's print settings the program does not start.
        zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        user.first();
        PrintSettings.DRCK_DIM_KZ = user.field(QStringLiteral("F_DRCK_DIM_KZ")).asBoolean();
        PrintSettings.DRCK_GEW_KZ = user.field(QStringLiteral("F_DRCK_GEW_KZ")).asBoolean();
        PrintSettings.DRCK_KZ = user.field(QStringLiteral("F_DRCK_KZ")).asSmallInt();
        PrintSettings.PREISE = user.field(QStringLiteral("F_PREISE")).asBoolean();
        PrintSettings.NORDP_KZ = user.field(QStringLiteral("F_NORDP_KZ")).asBoolean();
        PrintSettings.KOOR_KZ = user.field(QStringLiteral("F_KOOR_KZ")).asBoolean();
        PrintSettings.VORSP_KZ = user.field(QStringLiteral("F_VORSP_KZ")).asBoolean();
        PrintSettings.RAHMEN_KZ = user.field(QStringLiteral("F_RAHMEN_KZ")).asBoolean();
        // Only the first character counts, and an empty field is taken as 'A', because at(0) needs
        // at least one character.
        const QString unit = user.field(QStringLiteral("F_DRCK_EH_KZ")).asString();
        PrintSettings.DRCK_EH_KZ = unit.isEmpty() ? u'A' : unit.at(0).unicode();
        KFields.K_PLAN_KZ = user.field(QStringLiteral("F_PLAN_KZ")).asBoolean();
        KFields.K_NR = user.field(QStringLiteral("F_NR")).asInteger();
        ProjectCurrency = GetProjectCurrency();
        // The window gets a connection of its own with the project database's settings. The
        // project check and the information panel read through it, and closeEvent closes it.
        fConnection.openLike(DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
        FormCreate();
        // Posted, not called: it is handled once the event loop runs, and event() raises the
        // window only if it is visible by then.
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(BringToFrontEventType())));
    } catch (const std::exception &e) {
        MsgErrorOk(QStringLiteral("Error while initializing main form:\r%1").arg(QString::fromUtf8(e.what())));
        TerminateProgram(1);
    }
    // The size every window of the designer loop and the modules takes
    // over from the main window until the user sizes one: wide enough for
    // the input form's connection column and the drawing window's parts
    // grid with their texts whole, within a 1366x768 laptop screen.
    resize(1200, 720);

    // Help requests of every window of the program.
    struct THelpEvents : QObject
    {
        // Installed on the application object, so it sees the key presses of every window, dialogs
        // included. Only widgets are looked at; the QWindow objects behind them get key events too
        // and are let through.
        explicit THelpEvents(TFMIVM *owner) : QObject(owner), window(owner) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
                const auto *key = static_cast<QKeyEvent *>(event);
                // The keypad bit is masked out, so F1 counts as plain with or without it, while
                // Shift+F1 or Ctrl+F1 pass on to the window. The true returned by the handler
                // keeps the key from the widget.
                if (key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
                    return window->DummyHelpEventHandler();
            }
            return false;
        }
        TFMIVM *window;
    };
    ApplicationEvents1 = new THelpEvents(this);
    QCoreApplication::instance()->installEventFilter(ApplicationEvents1);
}

// Takes no number itself but names the connection of the window built next: with the count at 0 it
// answers MIVM_PRJDB_1, the name the constructor then takes by counting up. Once that window
// exists the answer is MIVM_PRJDB_2.
QString TFMIVM::NextConnectionName()
{
    return MivmConnectionName(MivmConnectionCount + 1);
}

// Hands out the very texts the window runs, in the order the first show runs them: the count in
// FirstActivation, then the information in UpdateInfoLabels. Each takes the project ID as its one
// parameter.
QStringList TFMIVM::FirstStatements()
{
    return {ProjectCountStatement(), ProjectInfoStatement()};
}

TFMIVM::~TFMIVM()
{
    // The filter is a child object and is deleted only in the QObject base destructor. Left
    // installed until then, it could call into a window whose own part is already gone.
    if (ApplicationEvents1 != nullptr)
        QCoreApplication::instance()->removeEventFilter(ApplicationEvents1);
    fConnection.close();
}

// The number is registered on the first call and kept. 1000 + 1025 = 2025 is only the wish; Qt
// gives another number if that one is taken, so whoever posts or tests the event must ask here and
// not use the number itself.
int TFMIVM::BringToFrontEventType()
{
    static const int type = QEvent::registerEventType(QEvent::User + 1025);
    return type;
}

bool TFMIVM::event(QEvent *event)
{
    if (event->type() == QEvent::Type(BringToFrontEventType())) {
        // While the window is hidden behind a module the event is used up without effect; it must
        // not come forward then. showEvent posts a new one when the window returns.
        if (isVisible()) {
            raise();
            activateWindow();
        }
        return true;
    }
    return TTravikForm::event(event);
}

// Returns true in every case, also when the catalogue could not be opened, so the event filter
// treats F1 as dealt with and no widget sees it.
bool TFMIVM::DummyHelpEventHandler()
{
    try {
        OpenPdfCatalog();
    } catch (const std::exception &) { // a help request never fails
    }
    return true;
}

// Replaces the maker only. The button or menu entry keeps its state until EnableMainFunctions runs
// again, and a name that is not in the list changes nothing.
void TFMIVM::SetModule(const QString &name, std::function<std::unique_ptr<TTravikForm>()> make)
{
    if (TCommand *command = Command(name))
        command->make = std::move(make);
}

// 0 stands for several cases: an unknown name, a command not run yet, a run that ended with an
// exception, or a module that itself returned 0.
int TFMIVM::LastModuleResult(const QString &name) const
{
    for (const TCommand &command : fCommands)
        if (command.name == name)
            return command.result;
    return 0;
}

// Enters a command in the list and makes its button, its menu entry or both: VIEW has no menu and
// gets only a button, mnuProject only an entry. A command without a maker starts disabled. The
// name becomes the object name too.
void TFMIVM::AddCommand(const QString &name, const QString &caption, const QString &hint, QMenu *menu,
                        std::function<std::unique_ptr<TTravikForm>()> make, std::function<void()> after, bool asButton)
{
    TCommand command;
    command.name = name;
    command.make = std::move(make);
    command.after = std::move(after);
    if (asButton) {
        command.button = new QPushButton(caption, this);
        command.button->setObjectName(name);
        command.button->setToolTip(hint);
        command.button->setMinimumHeight(48);
        // The slot keeps the name and not a pointer to the command, because appending further
        // commands may move the list's entries in memory.
        connect(command.button, &QPushButton::clicked, this, [this, name] { RunCommand(name); });
    }
    if (menu != nullptr) {
        command.action = menu->addAction(caption);
        command.action->setObjectName(name);
        connect(command.action, &QAction::triggered, this, [this, name] { RunCommand(name); });
    }
    if (!command.make) {
        if (command.button)
            command.button->setEnabled(false);
        if (command.action)
            command.action->setEnabled(false);
    }
    fCommands.append(command);
}

// The pointer leads into fCommands and holds only until the next command is added. With two
// entries of the same name the first is found.
TFMIVM::TCommand *TFMIVM::Command(const QString &name)
{
    for (TCommand &command : fCommands)
        if (command.name == name)
            return &command;
    return nullptr;
}

// Gives a null pointer for a name that was never entered in fLabels.
QLabel *TFMIVM::Label(const QString &name) const
{
    return fLabels.value(name);
}

// ---- activation and the commands' state

void TFMIVM::showEvent(QShowEvent *event)
{
    TTravikForm::showEvent(event);
    // Every return from a module passes through here, so both flags are back at their normal
    // values before a command's `after` runs and may set them anew.
    DrawingWindowNormalMode = true;
    OpenedFromReview = false;
    if (firstActivation)
        FirstActivation();
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(BringToFrontEventType())));
    UpdateInfoLabels();
}

void TFMIVM::FirstActivation()
{
    // Cleared first, since each return from a module shows the window again and must not repeat
    // the check or restart the timers.
    firstActivation = false;
    EnableMainFunctions(false);
    bool found = false;
    try {
        // A closed connection, a failed query and a count of 0 are treated alike: the project
        // counts as not found and the user is asked to choose one.
        found = fConnection.isOpen()
                && fConnection
                           .scalar(ProjectCountStatement(), {ZapraConfig().CurrentProject().GetProjectId()})
                           .toInt()
                       > 0;
    } catch (const std::exception &) {
    }
    if (found)
        EnableMainFunctions(true);
    else
        FormMsgInfoOk(this, QStringLiteral("Please select the working project in module \"Project\" first!"));
    // The timers start with or without a project, but only after the message above has been
    // answered, so no module from the command line opens on top of it.
    TimerApplicationAbort->start();
    TimerProcessInputParams->start();
}

void TFMIVM::EnableMainFunctions(bool Value)
{
    // Both files are needed by the commands as a whole; the search stops at the first one missing,
    // so one call shows at most one message.
    bool filesOk = true;
    for (const char *file : {"graphic.dat", "graphic.idx"})
        if (!QFileInfo::exists(QDir(ProgramFolder).filePath(QLatin1String(file)))) {
            FormMsgErrorOk(this, QStringLiteral("Graphic data file \"%1\" not found").arg(QLatin1String(file)));
            filesOk = false;
            break;
        }
    for (TCommand &command : fCommands) {
        // The project administration stays available: it is how a missing
        // working project is chosen.
        const bool project = command.name == QLatin1String("PROJEKT") || command.name == QLatin1String("mnuProject");
        // RUNMIV1 has no maker, so DesignerSteps takes its place here. It has to be set before
        // this method runs, or the Designer button stays off.
        const bool built = command.make || (command.name == QLatin1String("RUNMIV1") && DesignerSteps);
        // With a project chosen but graphic.idx missing, Value is true and filesOk false: Specs
        // goes off while PROJEKT and mnuProject stay on. A command without a module stays off in
        // every case.
        const bool on = built && (project || (Value && filesOk));
        if (command.button)
            command.button->setEnabled(on);
        if (command.action)
            command.action->setEnabled(on);
    }
}

void TFMIVM::UpdateInfoLabels()
{
    // The two halves of the panel are guarded separately, so a project that cannot be read leaves
    // its old texts in place and the printer and design parameters are still brought up to date.
    try {
        if (fConnection.isOpen()) {
            QSqlQuery q = fConnection.exec(ProjectInfoStatement(), {ZapraConfig().CurrentProject().GetProjectId()});
            const bool row = q.next();
            // Without a matching row every field gives an empty text, which clears the data of the
            // project shown before.
            const auto text = [&](const char *field) {
                return row ? q.record().value(QLatin1String(field)).toString().trimmed() : QString();
            };
            const std::pair<const char *, const char *> labels[] = {
                {"lblPRJ_KD_KOM_NR_1", "F_KD_KOM_NR_1"}, {"lblPRJ_NAME", "PRJ_NAME"}, {"lblPRJ_ID", "ID"},
                {"lblPRJ_F_ANL", "F_ANL"},               {"lblPRJ_F_SYS", "F_SYS"},   {"lblPRJ_F_BEARB", "F_BEARB"},
                {"lblPRJ_CUSTOMER", "F_BEST"},           {"lblPRJ_ORDERNUM", "F_BEST_NR"},
                {"lblPRJ_Cust_NO", "F_BEST_KOM_NR"},     {"lblPRJ_FREI_UEBER", "F_FREI_UEBER"},
                {"lblPRJ_FREI_TEXT", "F_FREI_TEXT"},     {"lblPRJ_SCHRIFT_1", "F_SCHRIFT_1"},
                {"lblPRJ_SCHRIFT_2", "F_SCHRIFT_2"},
            };
            for (const auto &[label, field] : labels)
                SetDataText(Label(QString::fromLatin1(label)), text(field));
        }
    } catch (const std::exception &e) {
        qWarning("The current project cannot be shown: %s", e.what());
    }
    const QString printer = QPrinterInfo::defaultPrinterName();
    Label(QStringLiteral("lblPRINTER_NAME"))
        ->setText(TranslatedWindowText(QStringLiteral("Printer in use: ")) + (printer.isEmpty() ? TranslatedWindowText(QStringLiteral("no printer")) : printer));
    // Without the global data module the design labels keep the texts they have.
    if (DM_ZAPRA_GLOBDAT == nullptr)
        return;
    try {
        zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        user.first();
        // The value is put between the translated words and the unit as the database holds it,
        // without outer blanks: 25 in F_FDIFF gives "Load deviation: 25 [%]" in English.
        const auto v = [&](const char *column) { return user.value(QLatin1String(column)).toString().trimmed(); };
        Label(QStringLiteral("lblF_DIFF"))->setText(TranslatedWindowText(QStringLiteral("Load deviation: ")) + v("F_FDIFF") + QStringLiteral(" [%]"));
        Label(QStringLiteral("lblF_BEWEGBER"))->setText(TranslatedWindowText(QStringLiteral("Max. travel: ")) + v("F_BEWEGBER") + QStringLiteral(" [mm]"));
        Label(QStringLiteral("lblF_WR_FH_MM"))->setText(TranslatedWindowText(QStringLiteral("Travel reserve: ")) + v("F_WR_FH_MM") + QStringLiteral(" [mm]"));
        Label(QStringLiteral("lblF_LR_FH"))->setText(TranslatedWindowText(QStringLiteral("Load reserve: ")) + v("F_LR_FH") + QStringLiteral(" [%]"));
        Label(QStringLiteral("lblF_WR_KH_MM"))->setText(TranslatedWindowText(QStringLiteral("Travel reserve: ")) + v("F_WR_KH_MM") + QStringLiteral(" [mm]"));
        Label(QStringLiteral("lblF_LR_KH"))->setText(TranslatedWindowText(QStringLiteral("Load reserve: ")) + v("F_LR_KH") + QStringLiteral(" [%]"));
        Label(QStringLiteral("lblF_WR_SB"))
            ->setText(TranslatedWindowText(QStringLiteral("Travel reserve for shock absorbers: ")) + v("F_WR_SB") + QStringLiteral(" [mm]"));
        Label(QStringLiteral("lblF_WR_GS"))
            ->setText(TranslatedWindowText(QStringLiteral("Installation reserve for rigid struts: ")) + v("F_WR_GS") + QStringLiteral(" [mm]"));
        Label(QStringLiteral("lblPrintLang"))->setText(LanguageNameOfAbbreviation(v("F_PRINT_LANG")));
        Label(QStringLiteral("lbIF_Kata_KZ"))
            ->setText(user.field(QStringLiteral("F_KATA_KZ")).asBoolean() ? TranslatedWindowText(QStringLiteral("Catalog: UNC"))
                                                                          : TranslatedWindowText(QStringLiteral("Catalog: Metric")));
        Label(QStringLiteral("lbIF_DesignKZ"))
            ->setText(user.field(QStringLiteral("F_KERNTECH")).asBoolean() ? TranslatedWindowText(QStringLiteral("Design for increased requirments"))
                                                                           : TranslatedWindowText(QStringLiteral("Standard design")));
    } catch (const std::exception &e) {
        qWarning("The design parameters cannot be shown: %s", e.what());
    }
}

// Needs the global data module. If FR is stored and its module file does not exist, PrintLanguage
// becomes EN, the record is rewritten to EN and the English module is set. EN itself is exempt
// from the test, so it is accepted without a file and the fallback cannot fail in turn.
void TFMIVM::LoadPrintLanguage()
{
    zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
    user.first();
    PrintLanguage = user.value(QStringLiteral("F_PRINT_LANG")).toString().trimmed();
    const QString module = LanguageModuleFileName(PrintLanguage);
    if ((module.isEmpty() || !QFileInfo::exists(module)) && PrintLanguage != QLatin1String("EN")) {
        // A language without its module beside the program: English, kept.
        PrintLanguage = QStringLiteral("EN");
        try {
            user.edit();
            user.setValue(QStringLiteral("F_PRINT_LANG"), PrintLanguage);
            user.post();
        } catch (const std::exception &) {
            // A failed post can leave the record in edit state. Cancelling brings the dataset back
            // to browsing for its other readers; English still holds for this run, though the
            // stored value stays as it was.
            if (user.state() != zapra::db::Dataset::State::Browse)
                user.cancel();
        }
    }
    SetLanguageModule(PrintLanguage);
}

// ---- modules

void TFMIVM::CommitOpenProjectTransactions()
{
    // Called before a module or the designer opens, so that changes still pending on the shared
    // project connection are kept and the module begins without a transaction of somebody else.
    if (DM_ZAPRA_PRJDB != nullptr && DM_ZAPRA_PRJDB->ZAPRA_PRJDB.inTransaction())
        DM_ZAPRA_PRJDB->ZAPRA_PRJDB.commit();
}

// Takes ownership of the module, runs it in the place of the main window and returns its result.
// The pointer is wrapped first, so the module is freed on every way out, including an exception
// while it is being prepared.
int TFMIVM::OpenModule(TTravikForm *module)
{
    std::unique_ptr<TTravikForm> owned(module);
    std::optional<TWaitCursor> wait(std::in_place);
    // The order matters: the size is read while the module still exists, and the module is
    // destroyed before show(), whose showEvent reads the project and user data again. Resetting
    // the hourglass last does nothing if it has already ended.
    const auto restore = [&] {
        // The module's size goes on to the main window, but never beyond
        // the screen.
        SetSizeAndState(FitIntoScreen(owned->SizeAndState(), AvailableScreenArea(this)));
        owned.reset();
        show();
        wait.reset();
    };
    try {
        CommitOpenProjectTransactions();
        owned->SetSizeAndState(SizeAndState());
        hide();
        // The hourglass covers only the preparation; it has to end before exec, or it would stay
        // over the module for as long as the user works in it.
        wait.reset();
        const int result = owned->exec();
        restore();
        return result;
    } catch (...) {
        // The main window is hidden by now in most cases, so it must come back before the
        // exception goes on; otherwise the user would be left without a window.
        restore();
        throw;
    }
}

void TFMIVM::RunCommand(const QString &name)
{
    // The designer is a loop of several windows and not one module, so it bypasses the maker, the
    // result and the `after` below.
    if (name == QLatin1String("RUNMIV1") && DesignerSteps) {
        RunDesigner();
        return;
    }
    TCommand *command = Command(name);
    if (command == nullptr || !command->make) {
        qInfo("The module of \"%s\" is not part of this build", qPrintable(name));
        return;
    }
    // The command line and the review call by name and not through a button, so the disabled state
    // has to be checked here as well. Both the button and the menu entry, where present, must be
    // enabled.
    if ((command->button && !command->button->isEnabled()) || (command->action && !command->action->isEnabled()))
        return;
    // Copied out because `command` points into fCommands, which may change while the module runs.
    // For the same reason the command is looked up again before its result is stored.
    const auto after = command->after;
    if (name == QLatin1String("RUNMIV2"))
        StressFlagStaticOrCold = true;
    // Cleared before the module opens, so that an exception cannot leave the result of an earlier
    // run for `after` to act on.
    command->result = 0;
    try {
        // OpenModule becomes the owner of the released window at once.
        const int result = OpenModule(command->make().release());
        if (TCommand *opened = Command(name))
            opened->result = result;
    } catch (...) {
        // Runs after a failure too: the module may have changed the project or the settings before
        // it threw, and the window has to show them.
        if (after)
            after();
        throw;
    }
    if (after)
        after();
}

// ---- the stop file

QString TFMIVM::StopFile()
{
    // The name is the full program path with the ending added: a program file /opt/app/prog is
    // stopped by /opt/app/prog.STOP.
    return QCoreApplication::applicationFilePath() + QStringLiteral(".STOP");
}

// Called every 20 seconds from the first activation on. It counts the checks in a row that find
// the stop file; taking the file away sets the count to 0, so a file put there later brings the
// warning and the full wait again.
void TFMIVM::CheckStopFile()
{
    if (!QFileInfo::exists(StopFile())) {
        termloopcountS = 0;
        return;
    }
    ++termloopcountS;
    if (termloopcountS == 1) {
        // Opened once this slot has returned: a timer's slot is not entered
        // again while it runs, so a box shown from here would stop the count
        // until somebody answered it, and an unattended desk would never end.
        QTimer::singleShot(0, this, [this] {
            FormMsgWarningOk(this, QStringLiteral("Please leave the program or it will be terminated within 2 minutes automatically"));
        });
    }
    // The warning comes with the first check that finds the file and the end with the sixth, five
    // intervals or 100 seconds later. That lies within the 2 minutes the warning speaks of.
    if (termloopcountS == 6) {
        // Ended as "Close application" ends it, settings stored, whether or
        // not the warning is still open.
        TimerApplicationAbort->stop();
        close();
    }
}

// ---- styles, keys, closing

void TFMIVM::StyleMenuItemClick(QAction *item)
{
    // The entries act as a choice of one. Qt has already toggled the clicked entry, so a click on
    // the active style would leave it unchecked; clearing all and then checking the clicked one
    // gives the right mark in both cases.
    if (StylesMenu != nullptr)
        for (QAction *sibling : StylesMenu->actions())
            sibling->setChecked(false);
    item->setChecked(true);
    // Stored before the timer starts, because the timer's slot takes the style from the settings
    // and not from the menu.
    ZapraConfig().Settings().SetGuiStyle(StyleNameOfCaption(item->text()));
    TimerStyleChange->start();
}

void TFMIVM::PrintImage()
{
    PrintWindowImage(this);
}

void TFMIVM::keyPressEvent(QKeyEvent *event)
{
    // The modifiers are compared for equality, so Alt+F12 and Ctrl+Shift+Alt+F12 stay apart, and
    // Escape with Shift does not close the window.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F10 && mods == Qt::NoModifier) {
        PrintImage();
        return;
    }
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F12 && mods == Qt::AltModifier) {
        ZapraConfig().Settings().SetTRAVIK_INTERN_USE(true);
        FormMsgWarningOk(this, QStringLiteral("Sort buttons are visible now!"));
        return;
    }
    if (event->key() == Qt::Key_F12 && mods == (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) {
        QLabel *caption = Label(QStringLiteral("Label7"));
        // The caption is switched first and the ID then follows the caption's new state, so the
        // two cannot drift apart: from hidden, the caption is shown, isHidden turns false and the
        // ID is shown too.
        caption->setVisible(caption->isHidden());
        Label(QStringLiteral("lblPRJ_ID"))->setVisible(!caption->isHidden());
        return;
    }
    TTravikForm::keyPressEvent(event);
}

void TFMIVM::closeEvent(QCloseEvent *event)
{
    ISettings &settings = ZapraConfig().Settings();
    // Collecting the settings and saving them are guarded separately. If the placement cannot be
    // set, what was set before is still saved, and neither failure keeps the window from closing;
    // each is only reported.
    try {
        const TFormSizeAndStateRec placement = SizeAndState();
        settings.SetTop(placement.Top);
        settings.SetLeft(placement.Left);
        settings.SetWidth(placement.Width);
        settings.SetHeight(placement.Height);
        settings.SetState(StoredWindowState(placement.WindowState));
        settings.SetSHOW_SELECTION(ShowSelectionFlag);
    } catch (const std::exception &e) {
        MessageFormShow(QStringLiteral("Errot during setting zapra config \n\r") + QString::fromUtf8(e.what()), mtCustom,
                        mbOKOnly, 0, false);
    }
    try {
        ZapraConfig().Save();
    } catch (const std::exception &e) {
        MessageFormShow(QStringLiteral("Error during save config\n\r") + QString::fromUtf8(e.what()), mtCustom, mbOKOnly,
                        0, false);
    }
    // Stopped so that no later check warns about the stop file or tries to close the window once
    // more.
    TimerApplicationAbort->stop();
    fConnection.close();
    TTravikForm::closeEvent(event);
}

// ---- command line

void TFMIVM::ProcessInputParams(const QStringList &args)
{
    // Works on the arguments without the program name. A single existing file is opened by its
    // ending; otherwise only the word "test" with an ini file is understood, and other input is
    // ignored.
    TimerProcessInputParams->stop();
    CmdLineBackupFile.clear();
    if (args.size() == 1 && QFileInfo(args.first()).isFile()) {
        const QString file = args.first();
        // Only the part after the last dot counts, in lower case, so plan.v2.ZIF gives "zif" and
        // opens the designer.
        const QString ext = QFileInfo(file).suffix().toLower();
        if (ext == QLatin1String("zbf100")) {
            // The file name is set before the command runs, because RunCommand returns only after
            // the module has closed.
            CmdLineBackupFile = file;
            RunCommand(QStringLiteral("Read backup of stored drawings    (ZBF in)"));
        } else if (ext == QLatin1String("zcd") || ext == QLatin1String("apxt") || ext == QLatin1String("alx")) {
            CmdLineImportFile = file;
            RunCommand(QStringLiteral("Read support data"));
        } else if (ext == QLatin1String("zif")) {
            InputDataFile = file;
            RunCommand(QStringLiteral("RUNMIV1"));
        }
        return;
    }
    if (args.size() >= 2 && args.first().toLower() == QLatin1String("test")) {
        // The ending is checked before the file's existence, and each has its own exit code (888
        // and 777), so a calling script can tell the two errors apart.
        if (QFileInfo(args.at(1)).suffix().toLower() != QLatin1String("ini")) {
            PlainMessage(QStringLiteral("The 2. transfer parameter should continue the path of Ini file - Aborted"));
            TerminateProgram(888);
        }
        if (!QFileInfo::exists(args.at(1))) {
            PlainMessage(QStringLiteral("Ini file doen't exists - Aborted"));
            TerminateProgram(777);
        }
        RunCommand(QStringLiteral("Read support data"));
    }
}

// ---- help

void TFMIVM::OpenManual()
{
    const QString file = QDir(ProgramFolder).filePath(GermanUserInterface() ? QStringLiteral("ZapraV10_Handbuch.pdf")
                                                                            : QStringLiteral("ZapraV10_Manual.pdf"));
    // A missing manual is passed over in silence, unlike the catalogue below, which reports it.
    if (!QFileInfo::exists(file))
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        FormMsgInfoOk(this, QStringLiteral("System out of memory !"));
}

// Also serves F1 and "Search by index" by way of DummyHelpEventHandler, so the messages here can
// appear over any window of the program.
void TFMIVM::OpenPdfCatalog()
{
    const QString file = QDir(ProgramFolder).filePath(GermanUserInterface() ? QStringLiteral("TRAVIK_Stuvarin_2020.pdf")
                                                                            : QStringLiteral("TRAVIK_Stuvaro_2020.pdf"));
    if (!QFileInfo::exists(file)) {
        FormMsgInfoOk(this, QStringLiteral("Can not find Catalog"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        FormMsgInfoOk(this, QStringLiteral("Catalog can not be displayed !"));
}

void TFMIVM::OpenWebPage(const QString &address)
{
    // Only web addresses open: a setting holding a file, a script or a
    // program must not start it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    // The scheme is put in lower case for the comparison. A bare host name without a scheme is
    // parsed as a path, so its host is empty and the message is shown; a file address fails on the
    // same test. Blanks around the setting do no harm, as they are trimmed first.
    const QString scheme = url.scheme().toLower();
    if (address.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        FormMsgInfoOk(this, QStringLiteral("TRAVIK Web page URL not initialized"));
        return;
    }
    QDesktopServices::openUrl(url);
}

// ---- the designer

void TFMIVM::RunDesigner()
{
    std::optional<TWaitCursor> wait(std::in_place);
    // Both stress flags are set anew on each run, so the designer does not begin with what an
    // earlier module left in them.
    StressFlagStaticOrCold = true;
    StressFlagCold = false;
    CommitOpenProjectTransactions();
    // Handed to the loop by reference: it goes in as the main window's size and comes back as the
    // size the designer's windows had last, which `finish` then gives to the main window.
    TFormSizeAndStateRec placement = SizeAndState();
    // Runs on success and on failure. The mode and the labels are set here explicitly because
    // show() brings no showEvent if the steps could not be made and the window was never hidden.
    const auto finish = [&] {
        SetSizeAndState(placement);
        show();
        DrawingWindowNormalMode = true;
        UpdateInfoLabels();
        wait.reset();
    };
    try {
        // New steps are made for every run and live only inside this block. They are destroyed
        // before `finish` is called, on both ways out, so their windows are gone when the main
        // window returns.
        std::unique_ptr<IDesignerSteps> steps = DesignerSteps();
        hide();
        wait.reset();
        RunDesignerLoop(*steps, placement);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

#include "moc_MIVM.cpp"
