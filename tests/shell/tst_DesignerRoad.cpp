// The user's road through the main window: Designer, a support of the demo
// catalogue accepted in the input step (calculated as Next calculates it),
// the drawing window shows it, Save, Return to main menu; the stored support
// seen with isql-fb. The input step is scripted here; the input form's own
// tests type into it.

#include "EndToEndSupport.h"

#include "common/ProgramExit.h"
#include "data/DataModules.h"
#include "input/gui/MIV100.h"
#include "sheets/gui/MIVGRAPH100.h"
#include "shell/InputDesignerSteps.h"
#include "shell/MainStdPrgU.h"
#include "shell/MIVM.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using zapra::data::DatabaseKind;

class DesignerRoad : public zapra::test::EndToEndCalcTest
{
protected:
    void SetUp() override
    {
        EndToEndCalcTest::SetUp();
        SetProgramTerminator([](int code) { throw TProgramTerminated{code}; });
        ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        std::unique_ptr<QWidget> made = StandardStartUpSteps().CreateMainWindow();
        window.reset(static_cast<TFMIVM *>(made.release()));
        window->ProgramFolder = QCoreApplication::applicationDirPath();
    }
    void TearDown() override
    {
        window.reset();
        SetProgramTerminator({});
        EndToEndCalcTest::TearDown();
    }
    QString Project(const QString &statement)
    {
        return zapra::test::isql(databaseFile(DatabaseKind::Project), statement).out.simplified();
    }

    /// Runs the designer with the input step accepting `configuration`;
    /// `inDrawing` acts in the drawing window.
    void Road(int configuration, const std::function<void(TFMIVGRAPH100 &)> &inDrawing)
    {
        window->DesignerSteps = [this, configuration, inDrawing] {
            auto steps = std::make_unique<TInputDesignerSteps>(MakeDesignerDrawingStep());
            steps->ShowModal = [this, configuration, inDrawing](TFMIV100 &) {
                if (++inputs > 1)
                    return 2; // the second support: back to the main window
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
                EXPECT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
                // The drawing window opens modally after this returns.
                QTimer::singleShot(0, [inDrawing] {
                    auto *drawing = qobject_cast<TFMIVGRAPH100 *>(QApplication::activeModalWidget());
                    if (drawing == nullptr) {
                        ADD_FAILURE() << "no drawing window";
                        return;
                    }
                    inDrawing(*drawing);
                });
                return 1245;
            };
            return std::unique_ptr<IDesignerSteps>(std::move(steps));
        };
        window->show();
        window->RunDesigner();
    }

    std::unique_ptr<TFMIVM> window;
    int inputs = 0;
};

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
