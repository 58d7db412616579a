// The drawing windows over fresh embedded databases with the demo catalogue:
// a support designed and calculated headless, the drawing library drawing
// from the build's graphic database, boxes scripted, the program's end
// turned into an exception, and what was stored read back with isql-fb.

#pragma once

#include "EndToEndSupport.h"

#include "common/ProgramExit.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/store/BRIDGE.h"
#include "data/store/KONETR.h"
#include "support/TestEnvironment.h"

#include "sheets/gui/DrawingWindowBase.h"

#include <QCoreApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTest>

namespace zapra::test {

class DrawingWindowTest : public EndToEndCalcTest
{
protected:
    void SetUp() override
    {
        EndToEndCalcTest::SetUp();
        SetProgramTerminator([](int code) { throw TProgramTerminated{code}; });
        ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        StressFlagStaticOrCold = true;
        StressFlagCold = false;
        RestartRequested = false;
        SelectedSupportKey = 0;
        DrawingLibMessagesOn = true;
        ClearExtraItems();
    }
    void TearDown() override
    {
        SetProgramTerminator({});
        RestartRequested = false;
        EndToEndCalcTest::TearDown();
    }

    /// Support 101 (or another configuration) designed and calculated as the
    /// input form's Next leaves it, drawing records filled.
    void Calculated(int configuration = 101)
    {
        if (configuration == 303) {
            Design(303, 10.0, 0.0, 168.3, 1500.0);
            KFields.K_BREITE = 150;
            KFields.K_WEG_X = 10;
            KFields.K_WEG_Y = 10;
            StressFlagStaticOrCold = false;
        } else if (configuration == 202) {
            Design(202, 15.0, 0.0, 168.3, 600.0);
            KFields.K_TEM = -50;
            KFields.K_CLD_ISO_IDX = 2;
            StressFlagStaticOrCold = true;
            StressFlagCold = true;
        } else {
            Design(configuration, 10.0, -20.0, 114.3, 2600.0);
        }
        const int result = CalculateAsImport();
        ASSERT_EQ(result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
        FillUebergabeRecords();
    }

    /// Sets the user's drawing counter (database and cached row) and the
    /// support's running number to `number`.
    void Counter(int number)
    {
        connection(data::DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = ?"), {number});
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
        KFields.K_LFD_NR = number;
    }

    QString Sql(data::DatabaseKind kind, const QString &statement)
    {
        return isql(databaseFile(kind), statement).out.simplified();
    }
    QString Project(const QString &statement) { return Sql(data::DatabaseKind::Project, statement); }
    int Count(const QString &table)
    {
        const QString out = Project(QStringLiteral("select 'N=' || count(*) from %1;").arg(table));
        const int at = out.indexOf(QLatin1String("N="));
        return at < 0 ? -1 : out.mid(at + 2).section(u' ', 0, 0).toInt();
    }
    int StoredCounter()
    {
        const QString out = Sql(data::DatabaseKind::Global, QStringLiteral("select 'N=' || F_LFD_NR from FIRDAT;"));
        const int at = out.indexOf(QLatin1String("N="));
        return at < 0 ? -1 : out.mid(at + 2).section(u' ', 0, 0).toInt();
    }
    /// The texts of the boxes shown so far.
    QStringList Boxes() const
    {
        QStringList texts;
        for (const TMessageRequest &r : messages.Requests())
            texts << r.text;
        return texts;
    }
};

/// What the status bar of `window` says while the mouse rests on `action`
/// in `menu` (opened at the window's top left for the moment).
inline QString StatusWhileHovered(TDrawingWindowBase &window, QMenu &menu, QAction &action)
{
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    if (!QTest::qWaitForWindowExposed(&menu))
        return QStringLiteral("(menu not shown)");
    const QRect item = menu.actionGeometry(&action);
    QTest::mouseMove(&menu, item.center() - QPoint(0, 2));
    QTest::mouseMove(&menu, item.center());
    QTest::qWait(50);
    const QString shown = window.StatusBar1->currentMessage();
    menu.close();
    return shown;
}

} // namespace zapra::test
