// The program with a user who works its Language command, for the test of
// the user-interface language across starts (tst_LanguageAcrossStarts.cpp).
// Everything is ZapraV10; the user, once the main window is shown:
// - writes the texts of the main window to $ZAPRA_TEST_LANGUAGE_REPORT as
//   lines "start: <text>";
// - with $ZAPRA_TEST_LANGUAGE_CHOICE set to a module's abbreviation ("DE",
//   "EN"), opens Language, picks the entry of that module, presses OK and
//   writes the main window's texts again ("switched: <text>");
// - opens Help -> History, a window made after the choice, writes its texts
//   ("later: <text>") and closes it;
// - closes the main window, which ends the program.
// The language modules are those of ZapraV10 beside it, so the choice is
// remembered for ZapraV10's path as a start of ZapraV10 remembers it.

#include "common/LanguageModules.h"
#include "common/gui/LangSelDlg.h"
#include "shell/MIVM.h"
#include "shell/ZapraV10Main.h"
#include "shell/uHistory.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

void Report(const QString &stage, QWidget *window)
{
    QFile file(qEnvironmentVariable("ZAPRA_TEST_LANGUAGE_REPORT"));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&file);
    const auto line = [&](const QString &text) {
        if (!text.trimmed().isEmpty())
            out << stage << ": " << QString(text).replace(u'\n', u' ') << '\n';
    };
    line(window->windowTitle());
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(w))
            line(label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            line(button->text());
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            line(box->title());
        else if (auto *menu = qobject_cast<QMenu *>(w))
            line(menu->title());
    }
    for (QAction *action : window->findChildren<QAction *>())
        if (!action->isSeparator())
            line(action->text());
}

TFMIVM *MainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<TFMIVM *>(w); main && main->isVisible())
            return main;
    return nullptr;
}

/// The user: one step per tick of a timer, each step waiting for what it
/// acts on (a modal window's loop runs the timer too).
class TLanguageUser : public QObject
{
public:
    TLanguageUser()
        : fChoice(qEnvironmentVariable("ZAPRA_TEST_LANGUAGE_CHOICE"))
    {
        fTimer.setInterval(100);
        connect(&fTimer, &QTimer::timeout, this, [this] { Step(); });
        fTimer.start();
    }

private:
    void Act(std::function<void()> act)
    {
        // From an event of its own: a modal loop the act opens keeps running.
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(act));
    }

    void Step()
    {
        TFMIVM *main = MainWindow();
        QWidget *modal = QApplication::activeModalWidget();
        switch (fStep) {
        case 0: // the main window is there
            if (!main || modal)
                return;
            Report(QStringLiteral("start"), main);
            if (fChoice.isEmpty()) {
                fStep = 3;
                return;
            }
            fStep = 1;
            Act([main] { main->LanguageMenu->actions().constFirst()->trigger(); });
            return;
        case 1: { // the language dialog: the module's entry, OK
            auto *dialog = qobject_cast<TFlanguageSelection *>(modal);
            if (!dialog)
                return;
            const QList<TLanguageListEntry> entries = LanguageModuleList();
            for (int i = 0; i < entries.size(); ++i)
                if (entries.at(i).Locale.fLangAbbreviation == fChoice)
                    dialog->ListBox1->setCurrentRow(i);
            std::fprintf(stderr, "language user: chose %s among %d\n", qPrintable(fChoice), int(entries.size()));
            fDialog = dialog;
            fStep = 2;
            Act([dialog] { dialog->OKBtn->click(); });
            return;
        }
        case 2: // back in the main window, the dialog gone
            // A tick can come inside the dialog's own loop after it was
            // hidden and before the language is switched; once the dialog
            // is destroyed, the switch has run.
            if (!main || modal || fDialog)
                return;
            Report(QStringLiteral("switched"), main);
            fStep = 3;
            return;
        case 3: { // a window opened after the choice: Help -> History
            if (!main || modal)
                return;
            fStep = 4;
            QAction *history = nullptr;
            for (QAction *action : main->HelpMenu->actions())
                if (action->text() == TranslatedWindowText(QStringLiteral("History")))
                    history = action;
            if (!history) {
                std::fprintf(stderr, "language user: no History command\n");
                fStep = 5;
                return;
            }
            Act([history] { history->trigger(); });
            return;
        }
        case 4: { // the history window: its texts, then closed
            auto *history = qobject_cast<TFHistory *>(modal);
            if (!history)
                return;
            Report(QStringLiteral("later"), history);
            fStep = 5;
            Act([history] { history->reject(); });
            return;
        }
        case 5: // done: the main window closes and the program ends
            if (!main || modal)
                return;
            fStep = 6;
            fTimer.stop();
            Act([main] { main->close(); });
            return;
        default:
            return;
        }
    }

    QString fChoice;
    QPointer<QDialog> fDialog;
    QTimer fTimer;
    int fStep = 0;
};

void StartLanguageUser()
{
    // The modules of ZapraV10 beside this program.
    SetLanguageModuleProgramFile(QFileInfo(QCoreApplication::applicationFilePath()).absolutePath()
                                 + QStringLiteral("/ZapraV10"));
    new TLanguageUser;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartLanguageUser)

int main(int argc, char *argv[])
{
    return ZapraV10Main(argc, argv);
}
