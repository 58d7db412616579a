// make screenshot-drawing-windows: the drawing windows over demo supports
// calculated headless, as PNG files in build/screenshots/drawing-windows
// (a person looks at them). Not a test: nothing is compared.

#include "DrawingWindowSupport.h"

#include "sheets/gui/InfoPopups.h"
#include "sheets/gui/MIVGRAPH100.h"

#include "platform/print/Printer.h"

#include <QDir>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString Folder()
{
    const QString folder = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR", QStringLiteral("screenshots/drawing-windows"));
    QDir().mkpath(folder);
    return folder;
}

class DrawingWindowShots : public zapra::test::DrawingWindowTest
{
protected:
    void Shoot(int configuration, const QString &name, bool sideView = false)
    {
        Calculated(configuration);
        TFMIVGRAPH100 window;
        window.SetCaptionSubTitle(CurrentProjectName(), FormatDrawingNumber(KFields.K_NR, KFields.K_LFD_NR));
        window.resize(1200, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.FormActivate();
        if (sideView)
            window.btnSideView->trigger();
        QTest::qWait(50);
        window.grab().save(Folder() + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (name == QLatin1String("designer-101")) {
            QMenu *popup = StressFlagStaticOrCold ? window.Popups->INFO : window.Popups->Info_dyna;
            popup->popup(window.mapToGlobal(QPoint(100, 100)));
            QTest::qWait(50);
            popup->grab().save(Folder() + QStringLiteral("/designer-101-popup.png"));
            popup->hide();
            window.PopupMenu1->popup(window.mapToGlobal(QPoint(700, 300)));
            QTest::qWait(50);
            window.PopupMenu1->grab().save(Folder() + QStringLiteral("/designer-grid-popup.png"));
            window.PopupMenu1->hide();
            // The printed sheet through the PDF switch.
            zapra::print::SetPdfFolder(Folder());
            window.PrintClick();
            zapra::print::SetPdfFolder(QString());
            std::printf("printed %s\n", qPrintable(zapra::print::Printer().LastPdfFile()));
        }
    }
};

TEST_F(DrawingWindowShots, Designer101) { Shoot(101, QStringLiteral("designer-101")); }
TEST_F(DrawingWindowShots, Designer101SideView) { Shoot(101, QStringLiteral("designer-101-side"), true); }
TEST_F(DrawingWindowShots, Designer303) { Shoot(303, QStringLiteral("designer-303")); }
TEST_F(DrawingWindowShots, Designer202) { Shoot(202, QStringLiteral("designer-202")); }

} // namespace
