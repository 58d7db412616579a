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
        const QString name = QStringLiteral("designer-118-top-%1").arg(top);
        {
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
            // Stored, as the DXF export reads its drawings.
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
        std::printf("%s: %s.DXF\n", qPrintable(name), qPrintable(ExportBaseName));
    }
    ExportBaseName.clear();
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
        Design(103, 20.0, movement, 114.3, 3000.0);
        KFields.K_H_ZHL = 3;
        KFields.K_HM_Q_2 = 3000.0;
        KFields.K_HM_Q_3 = 0;
        KFields.K_BREITE = 0;
        if (CalculateAsImport() != 0) {
            KFields.K_BREITE = TwinHangerWidthNeeded();
            const int result = CalculateAsImport();
            ASSERT_TRUE(result == 0 || result == 2) << result << " " << LastMessageText.toStdString();
        }
        std::printf("103 with %s: width %g\n", kind, KFields.K_BREITE);
        FillUebergabeRecords();
        const QString name = QStringLiteral("designer-103-%1").arg(QLatin1String(kind));
        {
            TFMIVGRAPH100 window;
            window.SetCaptionSubTitle(CurrentProjectName(), FormatDrawingNumber(KFields.K_NR, KFields.K_LFD_NR));
            window.resize(1280, 720);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            window.FormActivate();
            for (const bool side : {false, true}) {
                if (side)
                    window.btnSideView->trigger();
                const QString shot = name + (side ? QStringLiteral("-side") : QString());
                QTest::qWait(qEnvironmentVariableIsSet("ZAPRA_TEST_ON_DISPLAY") ? 1500 : 50);
                window.grab().save(Folder() + QLatin1Char('/') + shot + QStringLiteral(".png"));
                if (qEnvironmentVariableIsSet("ZAPRA_TEST_ON_DISPLAY"))
                    window.screen()->grabWindow(0).save(Folder() + QLatin1Char('/') + shot + QStringLiteral("-screen.png"));
            }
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
        std::printf("%s: %s.DXF\n", qPrintable(name), qPrintable(ExportBaseName));
    }
    ExportBaseName.clear();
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
