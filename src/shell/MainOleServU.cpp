#include "shell/MainOleServU.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "data/catalogue/uPartPrices.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"
#include "OLE_SERVER/application_def.h"
#include "input/gui/MIV100.h"
#include "platform/com/BusExporter.h"
#include "platform/com/SessionBus.h"
#include "shell/CloseRequest.h"
#include "shell/MainStdPrgU.h"
#include "shell/OleServerSplashU.h"
#include "shell/StartUpTrace.h"
#include "shell/mainFormOleServU.h"

#include <QApplication>
#include <QThread>

#include <cstdio>
#include <memory>
#include <unistd.h>

bool SilentSwitch = false;
bool RegServerSwitch = false;

namespace {

bool OleServerMode = false;

QString SwitchName(const QString &argument)
{
    QString name = argument.toLower();
    if (name.startsWith(QLatin1Char('-')) || name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return name;
}

} // namespace

bool IsOleServerMode()
{
    return OleServerMode;
}

void ScanServerSwitches(const QStringList &arguments)
{
    OleServerMode = false;
    SilentSwitch = false;
    RegServerSwitch = false;
    static const QStringList serverSwitches = {
        QStringLiteral("automation"),       QStringLiteral("embedding"),          QStringLiteral("regserver"),
        QStringLiteral("unregserver"),      QStringLiteral("regserverperuser"),   QStringLiteral("unregserverperuser"),
        QStringLiteral("oleserv"),          QStringLiteral("silent")};
    for (const QString &argument : arguments) {
        const QString name = SwitchName(argument);
        if (name.isEmpty())
            continue;
        if (serverSwitches.contains(name))
            OleServerMode = true;
        if (name == QLatin1String("silent"))
            SilentSwitch = true;
        if (name.contains(QLatin1String("regserver")))
            RegServerSwitch = true;
    }
}

TServerStartMode ServerStartMode(const QStringList &arguments)
{
    TServerStartMode mode = TServerStartMode::Run;
    for (const QString &argument : arguments) {
        const QString name = SwitchName(argument);
        if (name == QLatin1String("unregserver") || name == QLatin1String("unregserverperuser"))
            return TServerStartMode::Unregister;
        if (name == QLatin1String("regserver") || name == QLatin1String("regserverperuser"))
            mode = TServerStartMode::Register;
    }
    return mode;
}

QString AutomationBusName()
{
    return QStringLiteral("com.travik.ZAPRA2020");
}

QString AutomationBusPath()
{
    return QStringLiteral("/com/travik/ZAPRA2020");
}

int DesignAtTheInputForm()
{
    TFMIV100 form;
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    form.SetGuiDataFromKfields();
    form.SetSubTitle(QStringLiteral("ZAPRA V10 - OLE-Server"));
    return form.exec();
}

int OleServerMainProc(const QStringList &arguments)
{
    qDebug("OleServerMainProc Thread ID = %d   ---", static_cast<int>(::gettid()));
    // The boxes below already speak the user's language.
    LoadZapraUserLanguage();
    if (SilentSwitch && !RegServerSwitch) {
        MsgErrorOk(QStringLiteral("Aborting Program: Silent parameter without regserver or unregserver parameter !"));
        return 4;
    }
    const TServerStartMode mode = ServerStartMode(arguments);
    if (mode == TServerStartMode::Register && !SilentSwitch)
        MsgInfoOk(QStringLiteral("ZAPRA OLE-Server will be registered now !"));
    if (mode == TServerStartMode::Unregister && !SilentSwitch)
        MsgInfoOk(QStringLiteral("ZAPRA OLE-Server will be unregistered now !"));
    // Registration: the bus starts the server on demand through its
    // activation file; nothing else is touched.
    if (mode != TServerStartMode::Run) {
        QString error;
        const bool done = mode == TServerStartMode::Register
                              ? zapra::com::WriteActivationFile(AutomationBusName(), QCoreApplication::applicationFilePath(),
                                                                {QStringLiteral("-Embedding")}, &error)
                              : zapra::com::RemoveActivationFile(AutomationBusName(), &error);
        if (done)
            return 0;
        MsgErrorOk(QStringLiteral("ZAPRA OLE-Server: the activation file \"%1\" cannot be changed: %2")
                       .arg(zapra::com::ActivationFilePath(AutomationBusName()), error));
        return 1;
    }
    if (!zapra::com::SessionBusAvailable()) {
        MsgErrorOk(QStringLiteral("ZAPRA OLE-Server needs the session D-Bus, and none answers. Start it inside a desktop "
                                  "session (or under dbus-run-session)."));
        return 1;
    }
    // A second server while another holds the name: said on standard error
    // (nobody may be at the screen of a server the bus started) before
    // anything is opened.
    const auto nameHeld = [] {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("ZAPRA OLE-Server: another server holds the bus name %1 already; this "
                                               "one ends.")
                                    .arg(AutomationBusName())));
        std::fflush(stderr);
        return ServerNameHeldExitCode;
    };
    if (zapra::com::BusNameHeld(AutomationBusName()))
        return nameHeld();
    // The desktop's close request ends the server also before its main
    // window exists: open boxes are closed and the start gives up.
    SetCloseRequestAction([] { CloseMainWindowAfterModals(nullptr); });
    struct TForgetAction
    {
        ~TForgetAction() { SetCloseRequestAction({}); }
    } forgetAction;
    try {
        auto notice = std::make_unique<TFOleServerSplash>();
        notice->show();
        QCoreApplication::processEvents();
        SetUpZapraDatabases();
        for (int module = 0; module < 3; ++module)
            CreateZapraDataModule(module);
        // The generation prices its parts in the project database's
        // currency, as the designer's main window has them priced.
        ProjectCurrency = GetProjectCurrency();
        // The engineer at the server's input form sees the program's own look.
        ApplyZapraUserLook();
        TFmainOleServ mainForm;
        // The input form is the design step, unless the program that runs
        // this start installed one of its own before (a test server).
        if (auto own = zapra::ole::SetInteractiveDesign(&DesignAtTheInputForm))
            zapra::ole::SetInteractiveDesign(std::move(own));
        // The objects are served before the name is taken, so a client that
        // the bus started for the name finds them at once. Application
        // members (which may open the input form) never overlap; the value
        // objects stay callable while one runs.
        zapra::com::TBusExporter exporter(zapra::ole::ZAPRA2020(), AutomationBusPath(), AutomationBusName());
        exporter.SetExclusiveInterfaces({QStringLiteral("IApplication")});
        QString error;
        if (!exporter.Export(QDBusConnection::sessionBus(), &error))
            throw std::runtime_error(error.toStdString());
        if (!zapra::com::ClaimBusName(AutomationBusName(), &error)) {
            // Another server took the name since the check above.
            if (zapra::com::BusNameHeld(AutomationBusName()))
                return nameHeld();
            throw std::runtime_error(error.toStdString());
        }
        notice.reset();
        QApplication::setQuitOnLastWindowClosed(false);
        SetCloseRequestAction([&mainForm] { mainForm.ExitClick(); });
        if (CloseRequested())
            return 0;
        TraceStartUp("Automation server ready");
        const int code = QApplication::exec();
        SetCloseRequestAction({});
        // The name goes first, then the clients' objects.
        zapra::com::ReleaseBusName(AutomationBusName());
        exporter.Unexport();
        return code;
    } catch (const std::exception &e) {
        MessageFormShow(QString::fromUtf8(e.what()), mtCustom, mbOKOnly, 0, false);
        return 1;
    }
}
