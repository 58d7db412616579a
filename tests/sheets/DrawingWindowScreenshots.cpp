// make screenshot-drawing-windows: the drawing windows over demo supports
// calculated headless, as PNG files in build/screenshots/drawing-windows
// (a person looks at them). Not a test: nothing is compared.

#include "DrawingWindowSupport.h"

#include "calc/Miv15Warten.h"
#include "sheets/gui/InfoPopups.h"
#include "sheets/gui/MIV2.h"
#include "sheets/gui/MIVGRAPH100.h"
#include "data/store/uSupportRecordStore.h"
#include "input/gui/Hzdim.h"
#include "input/gui/INFOZEILEN.h"
#include "input/gui/KOOR3D.h"
#include "input/gui/SCHWEISSNAHT.h"
#include "shell/ExportModules.h"
#include "shell/ReviewModules.h"

#include "platform/print/Printer.h"
#include "export/DxfDrawing.h"
#include "export/DxfSettings.h"
#include "export/ExportWriters.h"
#include "data/catalogue/ABHGNR.h"

#include <QScreen>

#include <QDir>
#include <QMenu>
#include <QTest>

#include <utility>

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
    void SetUp() override
    {
        DrawingWindowTest::SetUp();
        // The hooks the program's start-up gives the drawing windows, so the
        // pictures show Preview, Z3D and ZOF as a user sees them.
        InstallDrawingWindowReviewSeams();
        InstallDrawingWindowFileWriters();
    }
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

    // The support just designed in the designer's window: the window (on a
    // display also the whole screen, and from the side when asked), then
    // stored, as the DXF export reads its drawings, and written as the DXF
    // file set <name>.DXF.
    void ShootStoredWithDxf(const QString &name, bool alsoSide = false, bool hangerTurned = false)
    {
        const bool onDisplay = qEnvironmentVariableIsSet("ZAPRA_TEST_ON_DISPLAY");
        {
            TFMIVGRAPH100 window;
            window.SetCaptionSubTitle(CurrentProjectName(), FormatDrawingNumber(KFields.K_NR, KFields.K_LFD_NR));
            window.resize(1280, 720);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            window.FormActivate();
            // The hanger turned by its button, as a user turns it; the
            // store keeps it for the DXF.
            if (hangerTurned)
                window.btnDREH_KH->trigger();
            for (const bool side : {false, true}) {
                if (side && !alsoSide)
                    break;
                if (side)
                    window.btnSideView->trigger();
                const QString shot = name + (side ? QStringLiteral("-side") : QString());
                QTest::qWait(onDisplay ? 1500 : 50);
                window.grab().save(Folder() + QLatin1Char('/') + shot + QStringLiteral(".png"));
                if (onDisplay)
                    window.screen()->grabWindow(0).save(Folder() + QLatin1Char('/') + shot +
                                                        QStringLiteral("-screen.png"));
            }
            if (alsoSide)
                window.btnSideView->trigger();
            messages.Answer(mrOk); // saved under ...
            messages.Answer(mrNo); // Proceed with next drawing?
            window.Sichern1Click();
            ASSERT_TRUE(window.GESPEICHERT()) << Boxes().join(u'|').toStdString();
        }
        LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG);
        CurrentSupportKeyText = QString::number(ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR));
        ClearSupportRecord();
        ReadSupportRecord();
        ABHGLesen(KFields.K_A_NR);
        ExportBaseName = Folder() + QLatin1Char('/') + name;
        WriteDxfFileSet(TDxfExportOptions{});
        std::printf("%s: %s.DXF height %d\n", qPrintable(name), qPrintable(ExportBaseName),
                    static_cast<int>(KFields.K_HOEHE_GES));
    }
    // The support designed so far made a cold design at -50 degC, as the
    // form's design-kind buttons leave it, calculated and shot as above.
    void ShootColdDesign(const QString &name)
    {
        KFields.K_TEM = -50;
        StressFlagStaticOrCold = true;
        StressFlagCold = true;
        const int result = CalculateAsImport();
        ASSERT_EQ(result, 0) << LastMessageText.toStdString();
        FillUebergabeRecords();
        ShootStoredWithDxf(name);
    }
    // Configuration 103 with the steel 3000 mm above the pipe, given as
    // the distance to the steel.
    void DesignTwinHangers(double load, double movement, double pipe)
    {
        Design(103, load, movement, pipe, 3000.0);
        KFields.K_H_ZHL = 3;
        KFields.K_HM_Q_2 = 3000.0;
        KFields.K_HM_Q_3 = 0;
    }
    void TearDown() override
    {
        ExportBaseName.clear();
        DrawingWindowTest::TearDown();
    }
};

/// Configuration 118 under each top connection the form offers (8 kN,
/// +30 mm, D 114.3, 2600 mm; the beam connections on an HEA 200): the
/// designer's window, and on a display (ZAPRA_TEST_ON_DISPLAY=1) the whole
/// screen, and the drawing's DXF file set as the DXF export writes it
/// (designer-118-top-<code>.DXF).
TEST_F(DrawingWindowShots, Designer118WithEachTopConnection)
{
    InstallDxfDrawingWriter();
    for (const int top : {75, 73, 78, 76, 74, 61, 60, 63}) {
        SCOPED_TRACE(top);
        Design(118, 8.0, 30.0, 114.3, 2600.0);
        KFields.K_AN_GEB = static_cast<std::int16_t>(top);
        KFields.K_OB_ANSCH = top == 60 || top == 61 || top == 63;
        const bool beam = top == 76 || top == 78;
        KFields.K_KLM_NR = static_cast<std::int16_t>(beam ? 2 : 0);
        KFields.K_KLM_HH = beam ? 200 : 0;
        const int result = CalculateAsImport();
        ASSERT_TRUE(result == 0 || result == 2) << result << " " << LastMessageText.toStdString();
        FillUebergabeRecords();
        ShootStoredWithDxf(QStringLiteral("designer-118-top-%1").arg(top));
    }
}

/// Configurations 201 to 203 (an insulated clamp on a bearing, on a roller
/// bearing, on a bearing) at bearings of 400, 600 and 1000 mm, the clamp in
/// insulation classes 1 and 3 (40 and 80 mm; 5 kN, D 114.3, -50 degC): the
/// designer's window, on a display the whole screen, and the DXF file set
/// (designer-<configuration>-H<height>-ins<thickness>.DXF).
TEST_F(DrawingWindowShots, Designer201To203OnBearingsOfTheirHeights)
{
    InstallDxfDrawingWriter();
    for (const int configuration : {201, 202, 203})
        for (const double height : {400.0, 600.0, 1000.0})
            for (const auto &[insulationClass, thickness] : {std::pair{1, 40}, std::pair{3, 80}}) {
                const QString name =
                    QStringLiteral("designer-%1-H%2-ins%3").arg(configuration).arg(height).arg(thickness);
                SCOPED_TRACE(name.toStdString());
                Design(configuration, 5.0, 0.0, 114.3, height);
                KFields.K_CLD_ISO_IDX = static_cast<std::int16_t>(insulationClass);
                ShootColdDesign(name);
            }
}

/// Cold stanchions: 204 on the steel at 500 mm and 112 on its spring
/// support body at 1000 mm, each over four pipes with 50 mm of insulation
/// (2 kN, -50 degC): the designer's window, on a display the whole screen,
/// and the DXF file set (designer-<configuration>-H<height>-D<pipe>.DXF).
TEST_F(DrawingWindowShots, DesignerColdStanchionsOverFourPipes)
{
    InstallDxfDrawingWriter();
    for (const auto &[configuration, height] : {std::pair{204, 500.0}, std::pair{112, 1000.0}})
        for (const double pipe : {33.7, 60.3, 219.1, 406.4}) {
            const QString name = QStringLiteral("designer-%1-H%2-D%3").arg(configuration).arg(height).arg(pipe);
            SCOPED_TRACE(name.toStdString());
            Design(configuration, 2.0, 0.0, pipe, height);
            KFields.K_DAEMMST = 50;
            ShootColdDesign(name);
        }
}

/// Configuration 103 "without base plate / brackets" at a movement too
/// large for springs (seated constant hangers 114) on three pipes, 400 mm
/// pin to pin, 3000 mm under the steel: the designer's window, the screen
/// on a display, and each drawing's DXF file set (designer-103-seated-<pipe>).
TEST_F(DrawingWindowShots, Designer103SeatedConstantHangers)
{
    InstallDxfDrawingWriter();
    for (const auto &[load, pipe] : {std::pair{20.0, 60.3}, std::pair{20.0, 114.3}, std::pair{30.0, 168.3}}) {
        SCOPED_TRACE(pipe);
        DesignTwinHangers(load, -150.0, pipe);
        KFields.K_AUFLAGER_KZ = false;
        KFields.K_BREITE = 400.0;
        const int result = CalculateAsImport();
        ASSERT_TRUE(result == 0 || result == 2) << result << " " << LastMessageText.toStdString();
        FillUebergabeRecords();
        ShootStoredWithDxf(QStringLiteral("designer-103-seated-%1").arg(pipe));
    }
}

/// Configuration 103, the twin hangers over a beam, with springs (20 kN,
/// -20 mm) and with constant hangers on their brackets (20 kN, -150 mm),
/// D 114.3, the steel 3000 above the pipe, at the least width the
/// calculation takes: the designer's window in front and from the side (the
/// brackets turned), on a display also the whole screen, and each drawing's
/// DXF file set (designer-103-<kind>.DXF).
TEST_F(DrawingWindowShots, Designer103WithSpringsAndWithConstants)
{
    InstallDxfDrawingWriter();
    for (const auto &[kind, movement] : {std::pair{"springs", -20.0}, std::pair{"constants", -150.0}}) {
        SCOPED_TRACE(kind);
        DesignTwinHangers(20.0, movement, 114.3);
        KFields.K_BREITE = 0;
        if (CalculateAsImport() != 0) {
            KFields.K_BREITE = TwinHangerWidthNeeded();
            const int result = CalculateAsImport();
            ASSERT_TRUE(result == 0 || result == 2) << result << " " << LastMessageText.toStdString();
        }
        std::printf("103 with %s: width %g\n", kind, KFields.K_BREITE);
        FillUebergabeRecords();
        ShootStoredWithDxf(QStringLiteral("designer-103-%1").arg(QLatin1String(kind)), true);
    }
}

/// Constant hangers on their brackets with the hanger turned by the
/// window's button: 101 (10 kN, +50 mm, D 101.6, 1200 mm) and 103 (20 kN,
/// -150 mm, D 114.3, the steel 3000 mm above the pipe), front and side, the
/// designer's window (on a display the whole screen too) and the DXF file
/// set (designer-<configuration>-turned).
TEST_F(DrawingWindowShots, Designer101And103WithTheHangerTurned)
{
    InstallDxfDrawingWriter();
    Design(101, 10.0, 50.0, 101.6, 1200.0);
    int result = CalculateAsImport();
    ASSERT_TRUE(result == 0 || result == 2) << result << " " << LastMessageText.toStdString();
    FillUebergabeRecords();
    ShootStoredWithDxf(QStringLiteral("designer-101-turned"), true, true);

    DesignTwinHangers(20.0, -150.0, 114.3);
    KFields.K_BREITE = 0;
    if (CalculateAsImport() != 0) {
        KFields.K_BREITE = TwinHangerWidthNeeded();
        result = CalculateAsImport();
        ASSERT_TRUE(result == 0 || result == 2) << result << " " << LastMessageText.toStdString();
    }
    FillUebergabeRecords();
    ShootStoredWithDxf(QStringLiteral("designer-103-turned"), true, true);
}

/// Low constant supports with "Low profile design" ticked, standing on a
/// clamp base (111, type 190, pipe 323.9) and hung from a weld-on lug (102,
/// type 180, pipe 114.3) over loads of several load groups: the designer's
/// window (on a display also the whole screen) and the drawing's DXF file set
/// (designer-<configuration>-low-<load>kN.DXF).
TEST_F(DrawingWindowShots, DesignerLowProfileOverTheLoadGroups)
{
    InstallDxfDrawingWriter();
    const struct
    {
        int configuration;
        double diameter, movement, headroom;
        int topConnection;
    } hosts[] = {{111, 323.9, 100.0, 1000.0, 0}, {102, 114.3, -120.0, 2600.0, 73}};
    for (const auto &host : hosts) {
        for (const double load : {4.0, 5.5, 7.0, 12.0, 55.0, 70.0}) {
            SCOPED_TRACE(load);
            Design(host.configuration, load, host.movement, host.diameter, host.headroom);
            KFields.K_CONSTANT_DESIGN_KZ = true;
            if (host.topConnection != 0)
                KFields.K_AN_GEB = static_cast<std::int16_t>(host.topConnection);
            const int result = CalculateAsImport();
            if (result != 0 && result != 2) {
                std::printf("%d at %.1f kN: %d %s\n", host.configuration, load, result,
                            qPrintable(LastMessageText));
                continue;
            }
            FillUebergabeRecords();
            ShootStoredWithDxf(
                QStringLiteral("designer-%1-low-%2kN").arg(host.configuration).arg(load, 0, 'f', 1));
        }
    }
}

/// Configuration 102 with a constant hanger at the loads of each constant
/// group (moving 100 mm) and a spring hanger at a small movement beside
/// each (designer-102-<load>kN-constant / -spring): the designer's window,
/// on a display (ZAPRA_TEST_ON_DISPLAY=1) the whole screen too; the hanger
/// and its housing's weight printed.
TEST_F(DrawingWindowShots, Designer102HangersByLoad)
{
    const struct
    {
        double load, diameter, headroom;
    } loads[] = {{25.0, 168.3, 3000.0}, {45.0, 219.1, 3000.0}, {70.0, 273.0, 3000.0},
                 {120.0, 323.9, 3500.0}, {200.0, 610.0, 3500.0}};
    for (const auto &l : loads)
        for (const double movement : {100.0, 10.0}) {
            SCOPED_TRACE(std::to_string(l.load) + " kN " + std::to_string(movement) + " mm");
            Design(102, l.load, movement, l.diameter, l.headroom);
            KFields.K_AN_GEB = 75; // hung from an eye plate under the steel
            const int result = CalculateAsImport();
            ASSERT_TRUE(result == 0 || result == 2) << result << " " << LastMessageText.toStdString();
            FillUebergabeRecords();
            const QString name = QStringLiteral("designer-102-%1kN-%2")
                                     .arg(l.load)
                                     .arg(movement == 100.0 ? QStringLiteral("constant") : QStringLiteral("spring"));
            for (int p = 1; p <= PartList.Count; ++p)
                std::printf("%s: %lld %g kg\n", qPrintable(name), static_cast<long long>(PartList.KB_BTL_8[p]),
                            PartList.KB_GEW[p]);
            TFMIVGRAPH100 window;
            window.SetCaptionSubTitle(CurrentProjectName(), FormatDrawingNumber(KFields.K_NR, KFields.K_LFD_NR));
            window.resize(1280, 720);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            window.FormActivate();
            QTest::qWait(qEnvironmentVariableIsSet("ZAPRA_TEST_ON_DISPLAY") ? 1500 : 50);
            window.grab().save(Folder() + QLatin1Char('/') + name + QStringLiteral(".png"));
            if (qEnvironmentVariableIsSet("ZAPRA_TEST_ON_DISPLAY"))
                window.screen()->grabWindow(0).save(Folder() + QLatin1Char('/') + name + QStringLiteral("-screen.png"));
        }
}

/// 200 kN on a 406.4 mm pipe at 200 degC, 2600 mm under the steel, hung
/// from the coupled clamp by its plate and yoke, under a constant hanger
/// (100 mm) and a spring (10 mm), in configurations 101, 102 and 118 (these
/// two from an eye plate under the steel): the
/// designer's window in front and from the side (on a display also the
/// screen), stored, and the DXF file set (designer-coupled-<configuration>-
/// <hanger>.DXF).
TEST_F(DrawingWindowShots, DesignerCoupledClamp)
{
    InstallDxfDrawingWriter();
    for (const int configuration : {101, 102, 118})
        for (const double movement : {100.0, 10.0}) {
            const QString name = QStringLiteral("designer-coupled-%1-%2")
                                     .arg(configuration)
                                     .arg(movement == 100.0 ? QStringLiteral("constant") : QStringLiteral("spring"));
            SCOPED_TRACE(name.toStdString());
            Design(configuration, 200.0, movement, 406.4, 2600.0);
            if (configuration != 101)
                KFields.K_AN_GEB = 75; // hung from an eye plate under the steel
            const int result = CalculateAsImport();
            ASSERT_TRUE(result == 0 || result == 2) << result << " " << LastMessageText.toStdString();
            FillUebergabeRecords();
            for (int p = 1; p <= PartList.Count; ++p)
                std::printf("%s: %lld\n", qPrintable(name), static_cast<long long>(PartList.KB_BTL_8[p]));
            ShootStoredWithDxf(name, true);
        }
}

TEST_F(DrawingWindowShots, Designer101) { Shoot(101, QStringLiteral("designer-101")); }
TEST_F(DrawingWindowShots, Designer101SideView) { Shoot(101, QStringLiteral("designer-101-side"), true); }
TEST_F(DrawingWindowShots, Designer303) { Shoot(303, QStringLiteral("designer-303")); }
TEST_F(DrawingWindowShots, Designer202) { Shoot(202, QStringLiteral("designer-202")); }

TEST_F(DrawingWindowShots, StoredDrawingAndItsDialogs)
{
    Calculated(101);
    QString error;
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
    CurrentSupportKeyText = QString::number(KFields.K_F_NR_AUS);
    OpenedFromReview = true;
    TFMIV2 window;
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    window.grab().save(Folder() + QStringLiteral("/stored-101.png"));
    const auto dialog = [&](QDialog &d, const char *name) {
        d.show();
        QTest::qWait(50);
        d.grab().save(Folder() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
        d.hide();
    };
    {
        TFSCHWEISS d(&window);
        dialog(d, "dialog-weld");
    }
    {
        TFINFOZEILEN d(&window);
        dialog(d, "dialog-info-lines");
    }
    {
        TFzdim d;
        dialog(d, "dialog-z-dimension");
    }
    {
        TFKOOR3D d(&window);
        dialog(d, "dialog-3d-coordinates");
    }
}

} // namespace
