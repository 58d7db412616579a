// make screenshot-shell: fresh databases with demo projects and drawings in
// a temporary folder, then every window of the shell rendered offscreen into
// <folder>/<window>.png with its title drawn above, and titles.txt (file,
// tab, title; tab separated).
#include "DemoDrawings.h"
#include "ShellScreenshots.h"
#include "common/MultiLang.h"
#include "common/diafeld.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/StyleManager.h"
#include "common/gui/TravikFormTemplate.h"
#include "data/config/uZapraV10Config.h"
#include "shell/MIVM.h"
#include "data/DataModules.h"
#include "forms/MIVO.h"
#include "data/uFirstRunSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/DbError.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

using namespace zapra;

namespace {

void AddDemoData(const db::ConnectionDefs &defs)
{
    db::Connection project(QStringLiteral("screenshot-demo"));
    project.open(*defs.find(data::definitionName(data::DatabaseKind::Project)));
    demo::AddDemoProject(project, 2, QStringLiteral("Refinery extension"));
    QList<demo::DemoDrawing> drawings;
    const char *marks[] = {"PS-1001", "PS-1002", "PS-1003", "HG-2010", "HG-2011", "SA-3001", "PS-1004", "HG-2012"};
    int running = 1;
    for (const char *mark : marks) {
        drawings.append({1, running % 3 == 0 ? 200 : 100, running, QString::fromLatin1(mark),
                         QStringLiteral("CD-%1").arg(4700 + running), QStringLiteral("CALC-%1").arg(running)});
        ++running;
    }
    drawings.append({2, 300, 1, QStringLiteral("R-1"), QString(), QString()});
    demo::AddDemoDrawings(project, drawings);
    project.close();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: shell_screenshot <output folder>\n");
        return 2;
    }
    db::useFirebirdRoot(db::firebirdRootBesideProgram());
    QApplication::setApplicationName(QStringLiteral("ZapraV10"));
    SetApplicationTitle(QStringLiteral("ZAPRA V10"));
    SetMessagePresenter(nullptr);

    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    QTemporaryDir dataDir;
    try {
        data::FirstRunOptions options;
        options.dataDir = dataDir.path();
        options.connectionDefsFile = dataDir.filePath(QStringLiteral("connectiondefs.ini"));
        options.catalogueDir = QCoreApplication::applicationDirPath() + QStringLiteral("/catalogue");
        options.loginName = QStringLiteral("demo");
        data::ensureDatabases(options);
        db::ConnectionDefs defs;
        QString error;
        if (!defs.load(options.connectionDefsFile, &error))
            throw db::DbError(error);
        AddDemoData(defs);
        CreateDataModules(defs, options.loginName);
        // The language as the program's start chooses it for a fresh user
        // (the system's, else English); ZAPRA_SHOT_LANGUAGE (optional, such
        // as "DE") stands for a language the user chose. The print language
        // follows it.
        SetLanguageModuleProgramFile(QCoreApplication::applicationDirPath() + QStringLiteral("/ZapraV10"));
        const QString chosen = qEnvironmentVariable("ZAPRA_SHOT_LANGUAGE");
        const TLanguageModuleHandle userInterface = chosen.isEmpty() ? LoadStartLanguageResourceModule(QLocale::system())
                                                                      : LoadLanguageResourceModule(chosen);
        PrintLanguage = chosen.isEmpty() ? QStringLiteral("EN") : chosen;
        SetLanguageModule(PrintLanguage);
        std::printf("User interface: %s\n",
                    userInterface ? qPrintable(userInterface->FileName()) : "the program's own texts");
        // The user's style, as the program applies it at start ("Cyan Dusk"
        // for a fresh user).
        const QString userStyle = ZapraConfig().Settings().GetGuiStyle();
        TStyleManager::TrySetStyle(userStyle, false);

        QFile titles(outDir + QStringLiteral("/titles.txt"));
        if (!titles.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            throw db::DbError(QStringLiteral("Cannot write ") + titles.fileName());
        QTextStream out(&titles);
        // ZAPRA_SHOT_FILTER (optional): only the screenshots whose name holds it.
        const QString only = qEnvironmentVariable("ZAPRA_SHOT_FILTER");
        for (const ShellScreenshot &shot : ShellScreenshotList()) {
            if (!only.isEmpty() && !shot.file.contains(only))
                continue;
            std::unique_ptr<QWidget> window = shot.make();
            window->show();
            QApplication::processEvents();
            const QString file = outDir + u'/' + shot.file + QStringLiteral(".png");
            if (!RenderWithTitle(window.get()).save(file))
                throw db::DbError(QStringLiteral("Cannot write ") + file);
            QString tab = shot.tab;
            if (auto *pages = window->findChild<QTabWidget *>(); pages != nullptr && tab.isEmpty())
                tab = pages->tabText(pages->currentIndex());
            out << shot.file << ".png\t" << tab << '\t' << window->windowTitle() << '\n';
            window->hide();
        }
        // The File menu open over the main window in each style of our own,
        // with the commands disabled as before a working project is chosen.
        for (const QString &style : TStyleManager::StyleNames()) {
            if (style == QLatin1String("Platform"))
                continue;
            TStyleManager::TrySetStyle(style, false);
            TFMIVM window;
            window.show();
            QApplication::processEvents();
            window.EnableMainFunctions(false);
            const QString file = QStringLiteral("file_menu_") + QString(style).toLower().replace(u' ', u'_');
            if (!RenderWithOpenMenu(&window, window.FileMenu).save(outDir + u'/' + file + QStringLiteral(".png")))
                throw db::DbError(QStringLiteral("Cannot write ") + file);
            out << file << ".png\t" << style << '\t' << window.windowTitle() << '\n';
            window.FileMenu->hide();
            window.hide();
        }
        TStyleManager::TrySetStyle(userStyle, false);
        {
            // The options text file of the first user of fresh databases.
            TFMIVO dialog;
            dialog.show();
            QString writeError;
            if (!dialog.WriteOptionsFile(outDir + QStringLiteral("/options.ini"), &writeError))
                throw db::DbError(writeError);
        }
        FreeDataModules();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "shell_screenshot: %s\n", e.what());
        return 1;
    }
    std::printf("Screenshots written to %s\n", qPrintable(outDir));
    return 0;
}
