#pragma once

// The main window as the program's start-up makes it, over fresh embedded
// databases, and the designer's road through it: the input step accepts a
// demo support (calculated as Next calculates it), the drawing window opens
// and the caller acts in it.

#include "EndToEndSupport.h"

#include "common/MultiLang.h"
#include "common/ProgramExit.h"
#include "data/DataModules.h"
#include "input/gui/MIV100.h"
#include "sheets/gui/MIVGRAPH100.h"
#include "shell/InputDesignerSteps.h"
#include "shell/MainStdPrgU.h"
#include "shell/MIVM.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zapra::test {

using zapra::data::DatabaseKind;

class DesignerRoad : public zapra::test::EndToEndCalcTest
{
protected:
    void SetUp() override
    {
        EndToEndCalcTest::SetUp();
        SetProgramTerminator([](int code) { throw TProgramTerminated{code}; });
        ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        // The language a fresh user gets at start, from the modules beside
        // the program (the test's C locale: English).
        fLanguageProgramFile = LanguageModuleProgramFile();
        SetLanguageModuleProgramFile(QCoreApplication::applicationDirPath() + QStringLiteral("/ZapraV10"));
        LoadStartLanguageResourceModule(QLocale::system());
        std::unique_ptr<QWidget> made = StandardStartUpSteps().CreateMainWindow();
        window.reset(static_cast<TFMIVM *>(made.release()));
        window->ProgramFolder = QCoreApplication::applicationDirPath();
    }
    void TearDown() override
    {
        window.reset();
        SetLanguageModule(QString());
        UnloadLanguageResourceModule();
        SetLanguageModuleProgramFile(fLanguageProgramFile);
        SetProgramTerminator({});
        EndToEndCalcTest::TearDown();
    }
    QString Project(const QString &statement)
    {
        return zapra::test::isql(databaseFile(DatabaseKind::Project), statement).out.simplified();
    }

    /// The input of a demo support of `configuration` as the road's tests
    /// enter it.
    void DesignDemo(int configuration)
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
    }

    /// Runs the designer with the input step accepting `configuration`;
    /// `inDrawing` acts in the drawing window.
    void Road(int configuration, const std::function<void(TFMIVGRAPH100 &)> &inDrawing)
    {
        Road([this, configuration] { DesignDemo(configuration); }, inDrawing);
    }

    /// Runs the designer with the input step entering what `input` sets.
    void Road(const std::function<void()> &input, const std::function<void(TFMIVGRAPH100 &)> &inDrawing)
    {
        window->DesignerSteps = [this, input, inDrawing] {
            auto steps = std::make_unique<TInputDesignerSteps>(MakeDesignerDrawingStep());
            steps->ShowModal = [this, input, inDrawing](TFMIV100 &) {
                if (++inputs > 1)
                    return 2; // the second support: back to the main window
                input();
                EXPECT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
                // The drawing window opens modally after this returns.
                QTimer::singleShot(0, [inDrawing] {
                    auto *drawing = qobject_cast<TFMIVGRAPH100 *>(QApplication::activeModalWidget());
                    if (drawing == nullptr) {
                        ADD_FAILURE() << "no drawing window";
                        return;
                    }
                    // A user acts in the window once it is active: its
                    // activation reads the layout marks and fills the grid.
                    if (!QTest::qWaitForWindowActive(drawing))
                        ADD_FAILURE() << "the drawing window was not activated";
                    inDrawing(*drawing);
                });
                return 1245;
            };
            return std::unique_ptr<IDesignerSteps>(std::move(steps));
        };
        window->show();
        window->RunDesigner();
    }

    /// Designs (what `input` enters), saves and leaves one support through
    /// the designer; answers its drawing key (0 when none was stored).
    std::int64_t StoreThroughDesigner(const std::function<void()> &input)
    {
        inputs = 0;
        messages.Answer(mrOk); // Drawing saved under ...
        messages.Answer(mrNo); // Proceed with next drawing?
        std::int64_t key = 0;
        Road(input, [&](TFMIVGRAPH100 &drawing) {
            drawing.btnSTORE->trigger();
            if (drawing.GESPEICHERT())
                key = KFields.K_F_NR_AUS;
            drawing.BACKMAIN->trigger();
        });
        return key;
    }

    std::unique_ptr<TFMIVM> window;
    int inputs = 0;

private:
    QString fLanguageProgramFile;
};

} // namespace zapra::test
