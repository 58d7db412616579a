#pragma once

// The new user's walk through the real main window: the fixture over the
// designer's road, a scripted user who answers the modal windows as they
// come up, and the pictures the walk keeps ($ZAPRA_SCREENSHOT_DIR, make
// screenshot-walk). Each step of the walk is a test of the fixture
// `UserWalk`, in a file of its own.

#include "DesignerRoadFixture.h"

#include "support/WindowFitCheck.h"

#include "common/gui/FormUtils.h"
#include "sheets/gui/MIV6.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace zapra::test {

inline QString ShotFolder()
{
    const QString folder = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

inline QString FileNameOf(const QString &command)
{
    QString name = command;
    name.remove(u'&');
    for (QChar &c : name)
        if (!c.isLetterOrNumber())
            c = u'_';
    return name;
}

/// Makes a window larger for its picture, as a user would: at most as large
/// as the screen's available area leaves room for, and inside it.
inline void Enlarge(QWidget &window, QSize size = QSize(1200, 800))
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QSize frameExtra(frame.width() - inner.width(), frame.height() - inner.height());
    window.resize(size.boundedTo(AvailableScreenArea(&window).size() - frameExtra));
    KeepWindowOnScreen(&window);
}

/// Every command name of the main window: its buttons, then the File and
/// Modify menu items that are commands.
inline QStringList CommandNames(TFMIVM &window)
{
    QStringList names;
    for (QPushButton *button : window.findChildren<QPushButton *>())
        if (window.Command(button->objectName()) != nullptr)
            names << button->objectName();
    for (QMenu *menu : {window.FileMenu, window.ModifyMenu})
        for (QAction *action : menu->actions())
            if (!action->isSeparator() && window.Command(action->text()) != nullptr)
                names << action->text();
    names.removeDuplicates();
    return names;
}

/// A user who answers the modal windows as they come up: each step waits
/// until the active modal window is of its kind (and `ready` holds), then
/// acts in it; the next step waits for its own window. A step's action may
/// open further modal windows: later steps act in them meanwhile.
class TScriptedUser
{
public:
    TScriptedUser()
    {
        fTimer.setInterval(20);
        QObject::connect(&fTimer, &QTimer::timeout, [this] { Poll(); });
        fTimer.start();
    }
    template <class W, class Act>
    TScriptedUser &Then(const QString &what, Act act, std::function<bool(W &)> ready = {})
    {
        fSteps.push_back({what, [act, ready](QWidget *active) -> std::function<void()> {
                              auto *window = qobject_cast<W *>(active);
                              if (window == nullptr || !window->isVisible() || (ready && !ready(*window)))
                                  return {};
                              return [act, window] { act(*window); };
                          }});
        return *this;
    }
    /// The steps not taken (none when the user did all).
    QStringList NotDone() const
    {
        QStringList names;
        for (std::size_t i = fNext; i < fSteps.size(); ++i)
            names << fSteps[i].what;
        if (!names.isEmpty())
            names << QStringLiteral("(the last modal window: %1)").arg(fLastModal);
        return names;
    }

private:
    struct TStep
    {
        QString what;
        std::function<std::function<void()>(QWidget *)> match;
    };
    void Poll()
    {
        if (fNext >= fSteps.size())
            return;
        QWidget *active = QApplication::activeModalWidget();
        fLastModal = active ? QString::fromLatin1(active->metaObject()->className()) + u' ' + active->windowTitle()
                            : QStringLiteral("none");
        std::function<void()> act = fSteps[fNext].match(active);
        if (!act) {
            // A window the user does not expect: after a while he closes
            // it, so that a walk that went astray ends instead of hanging.
            if (++fIdlePolls * fTimer.interval() >= 30000) {
                fIdlePolls = 0;
                if (auto *dialog = qobject_cast<QDialog *>(active)) {
                    fLastModal += QStringLiteral(" (closed by the user after 30 s)");
                    dialog->reject();
                }
            }
            return;
        }
        fIdlePolls = 0;
        ++fNext;
        // Acted on from an event of its own: a timer whose slot still runs
        // (the action's modal loop) does not fire again.
        QTimer::singleShot(0, std::move(act));
    }
    std::vector<TStep> fSteps;
    std::size_t fNext = 0;
    int fIdlePolls = 0;
    QString fLastModal;
    QTimer fTimer;
};

/// Chooses the row of drawing `key` in the selection list and confirms it.
inline void ChooseDrawing(TFSELECT &list, std::int64_t key)
{
    const int row = static_cast<int>(list.RowKeys().indexOf(key));
    EXPECT_GE(row, 0) << key;
    list.DBGrid1->setCurrentCell(std::max(row, 0), 0);
    QTest::mouseClick(list.Weiter, Qt::LeftButton);
}

/// What helpers outside the fixture use of it: the main window, the
/// message boxes, pictures, the designer's road and the database files.
struct TWalkHands
{
    TFMIVM &window;
    TScriptedMessagePresenter &messages;
    std::function<void(QWidget &, const QString &)> shot;
    /// The designer's road: the input, then what the user does in the
    /// drawing window.
    std::function<void(const std::function<void()> &, const std::function<void(TFMIVGRAPH100 &)> &)> road;
    std::function<void()> designSpringHanger;
    QString projectFile;
    QString globalFile;
};

class UserWalk : public DesignerRoad
{
protected:
    /// On the laptop screen (1366x768) every window the walk shows must fit
    /// it with its texts whole (tests/support/WindowFitCheck.h).
    void SetUp() override
    {
        DesignerRoad::SetUp();
        if (OnTheLaptopScreen())
            fitWatch = std::make_unique<TWindowFitWatch>();
    }
    void TearDown() override
    {
        if (fitWatch != nullptr) {
            EXPECT_TRUE(fitWatch->Faults().isEmpty())
                << "windows that do not fit 1366x768 or cut their texts:\n"
                << fitWatch->Faults().join(QLatin1Char('\n')).toStdString();
            fitWatch.reset();
        }
        DesignerRoad::TearDown();
    }
    TWalkHands Hands()
    {
        return TWalkHands{*window,
                          messages,
                          [this](QWidget &w, const QString &name) {
                              QTest::qWait(100); // laid out and drawn as the user sees it
                              Shot(w, name);
                          },
                          [this](const std::function<void()> &input, const std::function<void(TFMIVGRAPH100 &)> &inDrawing) {
                              inputs = 0;
                              Road(input, inDrawing);
                          },
                          [this] { DesignDemo(101); },
                          databaseFile(DatabaseKind::Project),
                          databaseFile(DatabaseKind::Global)};
    }
    /// The texts of every message box shown so far, for a failure's report.
    std::string MessagesShown() const
    {
        QStringList shown;
        for (const TMessageRequest &r : messages.Requests())
            shown << r.text;
        return shown.join(QStringLiteral(" | ")).toStdString();
    }
    QString Column(std::int64_t key, const char *column)
    {
        const QString out = Project(QStringLiteral("select '<' || %1 || '>' from KONSTR10 where K_F_NR_AUS = %2;")
                                        .arg(QLatin1String(column))
                                        .arg(key));
        const int a = out.indexOf(u'<');
        const int b = out.indexOf(u'>', a);
        return a < 0 || b < 0 ? QStringLiteral("(none)") : out.mid(a + 1, b - a - 1);
    }
    /// The parts list of stored drawing `key` as the project holds it, one
    /// part a line: number, quantity, length text.
    QString PartsListOf(std::int64_t key)
    {
        return Project(QStringLiteral("select '<' || KB_BTL_8 || ' x' || KB_ANZ || ' ' || TRIM(KB_ZUS) || '>' from "
                                      "KONBTL10 where KB_F_NR_AUS = %1 order by KB_POS;")
                           .arg(key));
    }
    void Shot(QWidget &widget, const QString &name)
    {
        if (fitWatch != nullptr && widget.isWindow())
            fitWatch->Check(widget);
        const QString shots = ShotFolder();
        if (!shots.isEmpty())
            widget.grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    std::unique_ptr<TWindowFitWatch> fitWatch;
};

} // namespace zapra::test

using zapra::test::UserWalk;
