// The user's road through the main window: Designer, a support of the demo
// catalogue accepted in the input step (calculated as Next calculates it),
// the drawing window shows it, Save, Return to main menu; the stored support
// seen with isql-fb. The input step is scripted here; the input form's own
// tests type into it.

#include "DesignerRoadFixture.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zapra::test::DesignerRoad;

TEST_F(DesignerRoad, TheMainWindowsDesignerHasItsDrawingWindow)
{
    EXPECT_TRUE(static_cast<bool>(window->DesignerSteps));
}

TEST_F(DesignerRoad, ASupportDesignedIsShownSavedAndStoredAndTheMainWindowComesBack)
{
    for (const int configuration : {101, 303, 202}) {
        SCOPED_TRACE(configuration);
        inputs = 0;
        messages.Clear();
        messages.Answer(mrOk); // Drawing saved under ...
        messages.Answer(mrNo); // Proceed with next drawing?
        int parts = 0;
        std::int64_t key = 0;
        Road(configuration, [&](TFMIVGRAPH100 &drawing) {
            QTest::qWait(20);
            EXPECT_TRUE(drawing.xExtDraw->PictVisible());
            EXPECT_EQ(drawing.StringGrid1->rowCount(), PartList.Count + 1);
            const QString shots = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR");
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                drawing.grab().save(shots + QStringLiteral("/road-%1.png").arg(KFields.K_A_NR));
            }
            parts = PartList.Count;
            key = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
            drawing.btnSTORE->trigger();
            EXPECT_TRUE(drawing.GESPEICHERT());
            drawing.BACKMAIN->trigger();
        });
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(inputs, 1);
        ASSERT_GT(key, 0);
        EXPECT_TRUE(Project(QStringLiteral("select 'K=' || K_F_NR_AUS from KONSTR10;")).contains(QStringLiteral("K=%1").arg(key)));
        const QString count = Project(QStringLiteral("select 'N=' || count(*) from KONBTL10 where KB_F_NR_AUS = %1;").arg(key));
        EXPECT_TRUE(count.contains(QStringLiteral("N=%1").arg(parts))) << count.toStdString();
    }
}

} // namespace
