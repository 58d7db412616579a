// The DXF drawing of one support with a fake picture library (fixed extents,
// one LINE per drawing call, recording pans and text heights) and a fake
// sheet writer: placement, views, text heights, records restored, the
// header patch, an empty picture, and an ezdxf audit of the file written.

#include "DxfAudit.h"
#include "ExportFixture.h"
#include "common/CblTools.h"
#include "common/FormatSettings.h"
#include "SupportRecordSet.h"

#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "export/DXF_DLL.h"
#include "export/DxfDrawing.h"
#include "sheets/SheetTexts.h"
#include "export/DxfSheet.h"
#include "export/DxfSettings.h"
#include "export/EXTPORTDXF.h"
#include "export/ExportWriters.h"
#include "platform/db/Dataset.h"
#include "sheets/PlanPanel.h"
#include "sheets/SheetPrimitives.h"
#include "dxflib/ZapraDxf.h"

#include <QDate>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QProcess>

#include <cstring>

using namespace zapra::test;

namespace {

// What the fake library answers and what it was asked. The rectangles are given as top, left,
// bottom, right, so the main view is 100 wide and 200 high, and the side view 60 wide and 150
// high.
struct PictureFake
{
    TDrwRect main{0, 0, 200, 100};
    TDrwRect side{0, 0, 150, 60};
    struct Call
    {
        bool measuring;
        bool side;
        std::int32_t panX;
        std::int32_t panY;
        std::int32_t textHeight;
    };
    // One entry per library call, in call order. The list grows over several runs until a test
    // clears it or SetUp replaces the whole fake.
    QList<Call> calls;
    std::u16string entities;
};
PictureFake picture;

// Stands in for the picture library through DxfLibraryCall. A call with bounds only measures and
// gives no text; a call without bounds draws. Both are recorded first, so a test can check the
// order of the calls, the pans and the text height each one received.
std::int32_t PictureEntry(const TUebergabe4 *, TUebergabe3, TUebergabe2 view, const TUebergabe1 *, TDxfCfgRec cfg,
                          const char16_t **entityText, char16_t *message, std::int32_t, TDrwRect *bounds)
{
    picture.calls.append({bounds != nullptr, view.SideView != 0, view.PanX, view.PanY, cfg.TEXT_HIGH});
    message[0] = u'\0';
    if (bounds) {
        *bounds = view.SideView ? picture.side : picture.main;
        *entityText = nullptr;
        return 0;
    }
    // The layer name is a fixed field of 50 characters, so it is read by length and not up to a
    // terminator; trimming drops the padding.
    const QString layer = QString::fromUtf16(cfg.LY_DWG_CONT, 50).trimmed();
    // Y is negated because it grows upwards in DXF and downwards in the picture. With pans 50 and
    // 15 the line runs from (50, -15) to (100, -65). The text has no line break at its end.
    const QString line = QStringLiteral("  0\r\nLINE\r\n  8\r\n%1\r\n 10\r\n%2.0\r\n 20\r\n%3.0\r\n 30\r\n0.0\r\n"
                                        " 11\r\n%4.0\r\n 21\r\n%5.0\r\n 31\r\n0.0")
                             .arg(layer)
                             .arg(view.PanX)
                             .arg(-view.PanY)
                             .arg(view.PanX + 50)
                             .arg(-view.PanY - 50);
    // The string is kept in the global fake because the caller receives only a pointer, which must
    // still be valid after this function returns.
    picture.entities = line.toStdU16String();
    *entityText = picture.entities.c_str();
    return 0;
}

// The drawing code is steered by global hooks and variables. SetUp points them at the fake library
// and a known support, and TearDown puts them back, so a test may replace a hook without undoing
// it itself.
class DxfDrawing : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        picture = PictureFake{};
        previous = DxfLibraryCall;
        DxfLibraryCall = &PictureEntry;
        savedProgramDir = ProgramDir;
        ProgramDir = QStringLiteral("/opt/zapra/");
        // User number 100 and running number 1 give the key 100 * 1000000 + 1 = 100000001, the key
        // text that Write and the sheet tests set.
        AddSupports({{100, 1, QStringLiteral("H-1")}});
        // The base name has no extension; the checks append .DXF, .TXT or .TEC to it.
        ExportBaseName = OutFolder() + "H-1";
    }
    void TearDown() override
    {
        DxfLibraryCall = previous;
        ProgramDir = savedProgramDir;
        // Tests install their own sheet writer, location plan or plan panel. These hooks outlive
        // the fixture object, so a lambda or failing panel left here would run in the next test.
        DxfSheetEntitiesWriter() = {};
        DxfLocationPlan() = {};
        DxfPlanPanel() = &zapra::sheets::DrawPlanAndAxes;
        ExportBaseName.clear();
        ExportFixture::TearDown();
    }

    // Changes the stored settings row, not the record in memory. The value takes effect at the
    // next LeseDXF_CFG, which Write calls first. A failed assertion in here ends only this helper,
    // not the calling test.
    void SetColumn(const char *column, const QVariant &value)
    {
        zapra::db::Dataset &table = DM_ZAPRA_GLOBDAT->DXF_CFG;
        ASSERT_TRUE(MoveToDxfCfgRow(table));
        table.edit();
        table.setValue(QString::fromLatin1(column), value);
        table.post();
    }

    /// The DXF run's steps before the writer: settings, support, configuration.
    void Write(bool noWeld = false, int tecVersion = 0)
    {
        // The settings are read again on each run, so columns changed by SetColumn count, while
        // changes made directly to the settings in memory do not survive this step.
        LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG);
        CurrentSupportKeyText = QStringLiteral("100000001");
        // The old record is cleared before the read, so no field of an earlier support or test
        // remains. The key text must be set by then, since it names the support to read.
        ClearSupportRecord();
        ReadSupportRecord();
        // Must follow the reading of the support, which supplies the configuration number used
        // here.
        ABHGLesen(KFields.K_A_NR);
        WriteDxfFileSet(TDxfExportOptions{noWeld, tecVersion});
    }

    // Splits the written file at CR LF. Because the file ends with CR LF, the last item is an
    // empty string and EOF is the one before it. The list is empty if the file cannot be opened.
    QStringList DxfLines()
    {
        QFile file(ExportBaseName + ".DXF");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    }

    static QString After(const QStringList &lines, const QString &name, int offset)
    {
        const qsizetype i = lines.indexOf(name);
        return i < 0 ? QStringLiteral("<none>") : lines.value(i + offset);
    }

    DxfLibraryEntry_t previous = nullptr;
    QString savedProgramDir;
};

/// A sheet writer that widens the picture to a fixed sheet and sets a scale.
void FixedSheet(double width, double height)
{
    // A null list marks the measuring call: only then are the scale and the sheet size set. The
    // drawing call adds nothing, so the file holds the picture's entities alone. The scale of 0.5
    // is the factor expected for the converted text heights.
    DxfSheetEntitiesWriter() = [width, height](TdxfStringList *list, bool, bool, bool, bool, bool, TDrwRect &extent) {
        if (list == nullptr) {
            DxfSheetScale = 0.5;
            extent.Right = float(width);
            extent.Bottom = float(height);
        }
    };
}

} // namespace

TEST_F(DxfDrawing, PlacementFactorFollowsThePictureAndThePaper)
{
    // The picture is centred in a share of the 2000 wide sheet, and that share depends on height
    // to width and on the paper. For 100 x 130 it is 0.4: (800 - 100) / 2 = 350. A ratio of
    // exactly 1.2 does not yet take 0.4: on 297 paper it gives (1140 - 100) / 2 = 520. On 420
    // paper a square picture gives (1460 - 100) / 2 = 680.
    const struct
    {
        const char *name;
        float w, h;
        double paperWidth;
        int panX;
    } cases[] = {
        {"ratio 1.3: 0.4", 100, 130, 420, (2000 * 4 / 10 - 100) / 2},
        {"exactly 1.2 on 297: 0.57", 100, 120, 297, 520},
        {"420: 0.73", 100, 100, 420, 680},
    };
    FixedSheet(2000, 1414);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetColumn("P_B", c.paperWidth);
        // Calls of the previous case would otherwise be counted, and index 1 would no longer be
        // this case's drawing call.
        picture.calls.clear();
        // Height comes before width here because the rectangle lists top, left, bottom, right.
        picture.main = {0, 0, c.h, c.w};
        Write();
        ASSERT_EQ(picture.calls.size(), 2);
        EXPECT_EQ(picture.calls.at(1).panX, c.panX);
        // Vertically the picture is centred in the full sheet height: a height of 130 gives (1414
        // - 130) / 2 = 642.
        EXPECT_EQ(picture.calls.at(1).panY, int(std::nearbyint((1414 - c.h) / 2)));
    }
}

TEST_F(DxfDrawing, WithoutOptionsThePictureSitsAt20AndTheExtentsAreItsOwn)
{
    SetColumn("OPTION", 0);
    // Top 5, left -30, bottom 205, right 170: a picture of 200 x 200 that does not start at the
    // origin. The pans move its corner to 20, so x needs 20 + 30 = 50 and y needs 20 - 5 = 15.
    picture.main = {5, -30, 205, 170};
    Write();
    ASSERT_EQ(picture.calls.size(), 2) << "one measure, one draw";
    EXPECT_EQ(picture.calls.at(1).panX, 50);
    EXPECT_EQ(picture.calls.at(1).panY, 15);
    const QStringList lines = DxfLines();
    // The extents start at the picture's own corner, so only its size of 200 shows. With y
    // negated, the lower edge becomes the minimum of -200 and the upper edge the maximum of 0.
    EXPECT_EQ(After(lines, "$EXTMIN", 2), QStringLiteral("0"));
    EXPECT_EQ(After(lines, "$EXTMIN", 4), QStringLiteral("-200"));
    EXPECT_EQ(After(lines, "$EXTMAX", 2), QStringLiteral("200"));
    EXPECT_EQ(After(lines, "$EXTMAX", 4), QStringLiteral("0"));
    EXPECT_EQ(After(lines, "$LIMMAX", 4), QStringLiteral("200")) << "the limits keep y unnegated";
    EXPECT_GT(DxfSheetScale, 0.0) << "the text heights use this picture's sheet scale";
}

TEST_F(DxfDrawing, ASideViewIsMeasuredAndDrawnBesideTheMainView)
{
    SetColumn("SECOND_VIEW", 1);
    SetColumn("OPTION", 0);
    // The main view is 100 wide and 200 high with its left edge at 10; the side view is 60 wide
    // and 250 high. The unequal heights show which view sets the vertical extent.
    picture.main = {0, 10, 200, 110};
    picture.side = {0, 0, 250, 60};
    Write();
    // Both views are measured before either is drawn, because the side view's place depends on the
    // main view's width. Calls 0 and 1 measure, and call 3 draws the side view.
    ASSERT_EQ(picture.calls.size(), 4);
    EXPECT_TRUE(picture.calls.at(0).measuring && !picture.calls.at(0).side);
    EXPECT_TRUE(picture.calls.at(1).measuring && picture.calls.at(1).side);
    // The main view is panned by 20 - 10 = 10, so its right edge of 110 lands at 120. The gap of
    // 100 puts the side view at 220, less its own left edge of 0.
    EXPECT_EQ(picture.calls.at(3).panX, 20 - 10 + 110 + 100 - 0) << "the gap of 100";
    const QStringList lines = DxfLines();
    EXPECT_EQ(After(lines, "$EXTMAX", 2), QString::number(100 + 100 + 60));
    EXPECT_EQ(After(lines, "$EXTMIN", 4), QStringLiteral("-250")) << "the taller view";
}

TEST_F(DxfDrawing, DrawCallsGetConvertedTextHeightsAndTheRecordsComeBack)
{
    FixedSheet(2000, 1414);
    LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG);
    // The copy is taken after the settings are loaded. Write loads the same row again, so a
    // difference at the end can only come from the drawing run.
    const TDxfCfgRec before = DxfCfg;
    Write();
    ASSERT_EQ(picture.calls.size(), 2);
    EXPECT_EQ(picture.calls.at(0).textHeight, before.TEXT_HIGH) << "measured with the stored heights";
    // The factor is the 0.5 set by FixedSheet. Rounding goes to the nearest whole number, with
    // halves going to the even one, so 25 would become 12.
    EXPECT_EQ(picture.calls.at(1).textHeight, std::int32_t(std::nearbyint(before.TEXT_HIGH * 0.5)));
    EXPECT_EQ(std::memcmp(&DxfCfg, &before, sizeof before), 0) << "DxfCfg unchanged after";
}

TEST_F(DxfDrawing, AnEmptyPictureWritesNoDxfFileButTheOthers)
{
    // A measured rectangle without width or height counts as an empty picture.
    picture.main = {0, 0, 0, 0};
    // The error reaches the caller, yet the text and TEC files must exist afterwards: a failed
    // drawing does not cost the run its other output.
    EXPECT_THROW(Write(), EDxfPictureEmpty);
    EXPECT_FALSE(QFileInfo::exists(ExportBaseName + ".DXF"));
    EXPECT_TRUE(QFileInfo::exists(ExportBaseName + ".TXT"));
    EXPECT_TRUE(QFileInfo::exists(ExportBaseName + ".TEC"));
}

TEST_F(DxfDrawing, TheFileIsAnR10DrawingEzdxfReads)
{
    DxfSheetEntitiesWriter() = &WriteDxfSheetEntities; // frame, title block, parts list
    Write(true, 1);
    const QStringList lines = DxfLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), QString()) << "CR LF after the last line";
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("EOF"));
    EXPECT_EQ(After(lines, "LAYER", 2), QStringLiteral("   8")) << "the table header declares 8";
    EXPECT_EQ(lines.count(QStringLiteral("LAYER")), 26) << "the header's and 25 entries";
    EXPECT_EQ(KFields.K_NAHT, QStringLiteral("0")) << "No Weld Symbol";
    EXPECT_TRUE(QFileInfo::exists(ExportBaseName + ".TEC"));

    // The script fails with a traceback and a non-zero exit code if the file cannot be read, its
    // version is too new or an entity uses an undeclared layer. Otherwise it prints two lines: the
    // entity counts, then the number of audit errors, the number of layers, the first layer name
    // and the colour of FRAME.
    const QString check = QStringLiteral(
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "auditor = doc.audit()\n"
        "assert doc.dxfversion <= 'AC1009', doc.dxfversion\n"
        "assert doc.header['$ACADVER'] in ('AC1006', 'AC1009'), doc.header['$ACADVER']\n"
        "layers = {l.dxf.name: l.dxf.color for l in doc.layers}\n"
        "for e in doc.modelspace():\n"
        "    assert e.dxf.layer in layers, e.dxf.layer\n"
        "counts = {t: len(doc.modelspace().query(t)) for t in ('LINE', 'CIRCLE', 'POLYLINE', 'TEXT')}\n"
        "print('LINE %d CIRCLE %d POLYLINE %d TEXT %d' % tuple(counts[t] for t in ('LINE', 'CIRCLE', 'POLYLINE', 'TEXT')))\n"
        "print(len(auditor.errors), len(layers), sorted(layers)[0], layers.get('FRAME'))\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), check, ExportBaseName + ".DXF"});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList output = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(output.size(), 2);
    const QString result = output.at(1);

    // A second reader counts the same entities.
    QProcess dxflib;
    // The helper program prints its counts in the same wording as the script's first line, so the
    // two outputs can be compared as plain strings.
    dxflib.start(QStringLiteral(ZAPRA_DXF_ENTITY_COUNT), {ExportBaseName + ".DXF"});
    ASSERT_TRUE(dxflib.waitForFinished(60000));
    EXPECT_EQ(dxflib.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(dxflib.readAllStandardOutput()).trimmed(), output.at(0));
    // The blank after the zero keeps the match to a count of exactly 0; TEXT comes last in the
    // line and has none. CIRCLE is left out, so a drawing without circles passes.
    for (const char *kind : {"LINE 0 ", "POLYLINE 0 ", "TEXT 0"})
        EXPECT_FALSE(output.at(0).contains(QLatin1String(kind))) << output.at(0).toStdString();
    EXPECT_TRUE(result.startsWith(QStringLiteral("0 "))) << result.toStdString();
    // The last word of the line is the colour ezdxf found for FRAME. It must be the configured
    // one; a missing layer would print None.
    EXPECT_TRUE(result.endsWith(QString::number(DxfDialog.FRM_CO_LN))) << result.toStdString();
}

TEST(DxfSheetSize, TheSheetFollowsThePictureAndThePaper)
{
    // On A3 the first sheet is 2000 wide and 2000 * 297 / 420 = 1414 high. For the tall picture
    // the height leads: 1000 * 1.2 = 1200, and the width is 1200 * 420 / 297 = 1697. On A4, 2000 *
    // 3800 / 3150 gives 2413, and that rounded width gives 2413 * 297 / 210 = 3413. The scale
    // divides the width by 15 times the paper width, 6300 or 3150.
    const struct
    {
        const char *name;
        TDrwRect picture;
        double paperWidth, paperHeight;
        std::int32_t W, H;
        double scale;
    } cases[] = {
        {"1000 x 400 on A3", {0, 0, 400, 1000}, 420, 297, 2000, 1414, 2000.0 / 6300},
        {"100 x 1000 (tall) on A3", {0, 0, 1000, 100}, 420, 297, 1697, 1200, 1697.0 / 6300},
        {"A4 portrait widened once by 3800/3150", {0, 0, 400, 1000}, 210, 297, 2413, 3413, 2413.0 / 3150},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TDxfSheetSize size = DxfSheetSizeOf(c.picture, c.paperWidth, c.paperHeight);
        EXPECT_EQ(size.W, c.W);
        EXPECT_EQ(size.H, c.H);
        EXPECT_NEAR(size.Scale, c.scale, 1e-12);
    }
    // A picture of width 100 and height 0 has no usable ratio and is refused with an exception.
    EXPECT_THROW(DxfSheetSizeOf(TDrwRect{0, 0, 0, 100}, 420, 297), std::range_error);
}

namespace {

/// The real picture library drawing a demo support of tests/fixtures/supports
/// in place of the records a stored support would give; the view fields the
/// run sets (pans, side view, what is shown) are passed on.
zapra::tools::SupportRecordSet demoRecords;

std::int32_t DemoPictureEntry(const TUebergabe4 *, TUebergabe3, TUebergabe2 view, const TUebergabe1 *, TDxfCfgRec cfg,
                              const char16_t **entityText, char16_t *message, std::int32_t messageBytes,
                              TDrwRect *bounds)
{
    // Works on a copy, so the demo view stays as it was read and each measuring or drawing call
    // starts from the same state.
    TUebergabe2 demoView = demoRecords.view;
    demoView.PanX = view.PanX;
    demoView.PanY = view.PanY;
    demoView.SideView = view.SideView;
    demoView.ShowPositions = view.ShowPositions;
    demoView.ShowNutPositions = view.ShowNutPositions;
    demoView.ShowDimensions = view.ShowDimensions;
    // Settings, text pointer, message buffer and bounds go through unchanged, so the real library
    // sees the run's converted text heights and still tells measuring from drawing.
    return DxfLibraryEntry(&demoRecords.rods, demoRecords.dimensions, demoView, &demoRecords.parts, cfg, entityText,
                           message, messageBytes, bounds);
}

} // namespace

// `make screenshot-export`: a demo support drawn by the real library into a
// DXF file with the sheet's layers, rendered to PNG by ezdxf.
TEST_F(DxfDrawing, DISABLED_RealLibraryPicture)
{
    demoRecords = zapra::tools::readSupportRecordSet(
        (QStringLiteral(ZAPRA_SUPPORT_RECORDS_DIR) + QStringLiteral("/spring-hanger.support")).toStdString());
    zapra::tools::setGraphicFolder(demoRecords, binDir().toStdU16String());
    DxfLibraryCall = &DemoPictureEntry;
    // Without the environment variable the files land in the test's temporary folder and are
    // removed together with it.
    const QString folder = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR", OutFolder());
    QDir().mkpath(folder);
    ExportBaseName = folder + "/spring-hanger";
    InstallDxfDrawingWriter(); // with the location plan
    Write();
    // The Agg backend renders without a display. The number of audit errors is only printed for
    // the person looking at the picture; the test itself fails on a non-zero exit code.
    const QString render = QStringLiteral(
        "import sys, ezdxf, matplotlib\n"
        "matplotlib.use('Agg')\n"
        "import matplotlib.pyplot as plt\n"
        "from ezdxf.addons.drawing import RenderContext, Frontend\n"
        "from ezdxf.addons.drawing.matplotlib import MatplotlibBackend\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "print('audit errors', len(doc.audit().errors))\n"
        "fig = plt.figure(figsize=(8, 8))\n"
        "ax = fig.add_axes([0, 0, 1, 1])\n"
        "Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(doc.modelspace())\n"
        "fig.savefig(sys.argv[2], dpi=100)\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), render, ExportBaseName + ".DXF", ExportBaseName + ".png"});
    ASSERT_TRUE(python.waitForFinished(120000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::printf("%s", python.readAllStandardOutput().constData());
}

namespace {

/// The values of the TEXT entities of a list, and the layers of all entities.
struct SheetContent
{
    // Texts and layers are separate lists in file order. Their indexes do not match, since
    // entities without a text also have a layer.
    QStringList texts;
    QStringList layers;
};

SheetContent ContentOf(const QStringList &list)
{
    SheetContent content;
    // One list item may hold several lines, so the list is joined and split again to get one line
    // per item. Then the value of a group code is always the line after it.
    const QStringList lines = list.join(QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i) == QLatin1String("  8"))
            content.layers << lines.at(i + 1);
        if (lines.at(i) == QLatin1String("  1"))
            content.texts << lines.at(i + 1);
    }
    return content;
}

} // namespace

TEST_F(DxfDrawing, SheetBorderTitleBlockAndDesignData)
{
    LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG); // A3 landscape, the default row
    CurrentSupportKeyText = QStringLiteral("100000001"); // the parts list the sheet reads
    KFields = TKFields{};
    // The name holds only blanks and the second name has text, so the test can tell a skipped
    // field from a written one.
    KFields.K_NAME = QStringLiteral("   ");
    KFields.K_NAME_ZU = QStringLiteral("Second name");
    KFields.K_DAT_PRUEF = 0;
    KFields.K_DAT_BEARB = 46000;
    KFields.K_S_Y_KZ = true;
    KFields.K_LAST = 10;
    PrintSettings.DRCK_EH_KZ = u'A';
    for (const bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "frame" : "no frame");
        // Set directly in the settings in memory, after they were read, so both passes use the
        // same row apart from the frame.
        DxfDialog.Umrandung1 = frame;
        TdxfStringList list;
        // A new rectangle for each pass: the writer takes it by reference and may widen it to the
        // sheet. This one is 1000 wide and 400 high.
        TDrwRect extent{0, 0, 400, 1000};
        WriteDxfSheetEntities(&list, false, false, false, false, false, extent);
        const SheetContent content = ContentOf(list);
        // Two closed polylines of five entities each (polyline, four vertices).
        EXPECT_EQ(content.layers.count(QStringLiteral("FRAME")), frame ? 2 * 5 : 0);
        EXPECT_TRUE(content.texts.contains(QStringLiteral("Second name")));
        EXPECT_EQ(content.texts.count(QStringLiteral("ZAPRA")), 1);
        EXPECT_TRUE(content.texts.contains(QStringLiteral(" 10.00"))) << "the input load in kN";
        EXPECT_TRUE(content.texts.contains(QStringLiteral("Input F(H) =")));
        EXPECT_FALSE(content.texts.contains(QStringLiteral("   "))) << "a blank K_NAME writes no TEXT";
        EXPECT_EQ(content.texts.count(FormatShortDate(QDate(1899, 12, 30).addDays(46000))), 1)
            << "the editing date only: K_DAT_PRUEF 0 writes none";
        EXPECT_FALSE(DxfTrackingOn);
    }
}

// The input load carries the label of the drawing sheet's panel (hot or
// cold as entered); F(W) and F(K) label only the loads the calculation
// found, so no label stands twice.
TEST_F(DxfDrawing, TheDataPanelLabelsTheInputLoadAsTheDrawingSheetDoes)
{
    LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG);
    CurrentSupportKeyText = QStringLiteral("100000001");
    PrintSettings.DRCK_EH_KZ = u'A';
    const struct
    {
        bool cold;
        const char *input;
    } cases[] = {{false, "Input F(H) ="}, {true, "Input F(C) ="}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        // The record is rebuilt for each case, so only the hot or cold flag differs between the
        // two passes.
        KFields = TKFields{};
        KFields.K_S_Y_KZ = true;
        KFields.K_KALWAR_KZ = c.cold;
        // Three different loads, so each formatted value can be traced to one field and must
        // appear exactly once. The texts are six characters wide with two decimals.
        KFields.K_LAST = 10;
        KFields.K_LAST_WARM_RES = 9.5;
        KFields.K_LAST_KALT_RES = 11.25;
        TdxfStringList list;
        TDrwRect extent{0, 0, 400, 1000};
        WriteDxfSheetEntities(&list, false, false, false, false, false, extent);
        const SheetContent content = ContentOf(list);
        // Ties the expected text to the label function of the drawing sheet; if that label
        // changes, this check fails before the two outputs can drift apart.
        EXPECT_EQ(QString::fromLatin1(c.input), LoadResString(zapra::sheets::texts::InputLoadLabel(c.cold)));
        EXPECT_EQ(content.texts.count(QString::fromLatin1(c.input)), 1);
        EXPECT_EQ(content.texts.count(QStringLiteral("F(W)")), 1) << "the working load only";
        EXPECT_EQ(content.texts.count(QStringLiteral("F(K)")), 1) << "the cold load only";
        for (const char *value : {" 10.00", "  9.50", " 11.25"})
            EXPECT_EQ(content.texts.count(QString::fromLatin1(value)), 1) << value;
    }
}

// A cold support on its bearing: the insulation the user chose (class 3,
// 80 mm) and the headroom each stand on a row of their own.
TEST_F(DxfDrawing, TheColdDataPanelWritesInsulationAndHeadroomOnRowsOfTheirOwn)
{
    LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG);
    CurrentSupportKeyText = QStringLiteral("100000001");
    PrintSettings.DRCK_EH_KZ = u'A';
    KFields = TKFields{};
    KFields.K_S_CS_KZ = true;
    KFields.K_LAST = 5;
    KFields.K_RDM = 114.3;
    KFields.K_CLD_ISO_IDX = 3;
    KFields.K_HM_D_1 = 1200;
    // The first part's type (an insulated clamp, type 56) decides the rows.
    struct Restore
    {
        // The parts record is global. The destructor puts it back even when an ASSERT leaves the
        // test early, so later tests do not inherit the clamp.
        TUebergabe1 saved = Uebergabe1;
        ~Restore() { Uebergabe1 = saved; }
    } restore;
    const char16_t clamp[] = u"56120100";
    // Copies the eight characters without the terminator, because the type code is a field of
    // fixed length.
    std::memcpy(Uebergabe1.Items[0].TypeCode, clamp, 8 * sizeof(char16_t));
    TdxfStringList list;
    TDrwRect extent{0, 0, 400, 1000};
    WriteDxfSheetEntities(&list, false, false, false, false, false, extent);
    // The y (group 20) of each TEXT's string (group 1).
    QMap<QString, QString> yOf;
    const QStringList lines = list.join(QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
    // Holds the last y seen. In a TEXT entity the position comes before the string, so at group 1
    // this is the y of that same text. A string that occurs twice keeps the y of its last
    // occurrence.
    QString y;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i) == QLatin1String(" 20"))
            y = lines.at(i + 1);
        if (lines.at(i) == QLatin1String("  1"))
            yOf.insert(lines.at(i + 1), y);
    }
    const QString insulation = QStringLiteral("    80");
    const QString headroom = QStringLiteral("  1200");
    // Both texts must be present first: looking up a missing one gives an empty string, and the
    // comparison of the rows would then pass without proving anything.
    ASSERT_TRUE(yOf.contains(insulation));
    ASSERT_TRUE(yOf.contains(headroom));
    EXPECT_NE(yOf.value(insulation), yOf.value(headroom));
    EXPECT_NE(yOf.value(QStringLiteral(" 114.3")), yOf.value(headroom));
}

TEST_F(DxfDrawing, TheSheetsMeasuringCallAppendsNothingAndGivesTheExtent)
{
    LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG);
    // With the frame on, a drawing call would have entities to write, so the measuring call is
    // tried with content to leave out.
    DxfDialog.Umrandung1 = true;
    CurrentSupportKeyText = QStringLiteral("100000001");
    KFields = TKFields{};
    TDrwRect extent{0, 0, 400, 1000};
    // The null list asks for the size alone. The extent goes in as the picture, 1000 x 400, and
    // comes back as the sheet, 2000 x 1414, with the scale set on the way.
    WriteDxfSheetEntities(nullptr, false, false, false, false, false, extent);
    EXPECT_NEAR(DxfSheetScale, 2000.0 / 6300, 1e-12);
    EXPECT_EQ(extent.Left, 0.0F);
    EXPECT_EQ(extent.Top, 0.0F);
    EXPECT_EQ(extent.Right, 2000.0F);
    EXPECT_EQ(extent.Bottom, 1414.0F);
}

// The whole file of a support drawn by the fake library with its sheet, kept
// as tests/fixtures/export/fake-library.DXF; ZAPRA_UPDATE_GOLDEN=1 writes it
// anew (review the difference before committing it).
TEST_F(DxfDrawing, GoldenFileOfTheFakeLibrary)
{
    DxfSheetEntitiesWriter() = &WriteDxfSheetEntities;
    picture.main = {0, 0, 400, 150};
    Write();
    QFile written(ExportBaseName + ".DXF");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray actual = written.readAll();
    const QString golden = sourceDir() + QStringLiteral("/tests/fixtures/export/fake-library.DXF");
    // In update mode the fixture is overwritten and then read back below, so the comparison passes
    // by design. Such a run checks nothing.
    if (qEnvironmentVariableIntValue("ZAPRA_UPDATE_GOLDEN") == 1) {
        QFile update(golden);
        ASSERT_TRUE(update.open(QIODevice::WriteOnly));
        update.write(actual);
    }
    QFile expected(golden);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.readAll().split('\n');
    // Compares up to the shorter length and stops at the first difference, since one inserted line
    // would shift all that follow. The CR stays part of each line and is compared too, though the
    // message trims it.
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
        if (a[i] != e[i]) {
            ADD_FAILURE() << "line " << i + 1 << ": expected \"" << e[i].trimmed().toStdString() << "\", actual \""
                          << a[i].trimmed().toStdString() << "\"";
            break;
        }
    // Catches the case where one file is just the beginning of the other, which the loop cannot
    // see.
    EXPECT_EQ(a.size(), e.size());
}

namespace {

/// A panel that writes one line through the sheet primitives and then fails.
void FailingPanel(zapra::gdi::DeviceContext *, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool, bool,
                  bool, bool, bool)
{
    zapra::sheets::SheetMoveTo(nullptr, 0, 0);
    zapra::sheets::SheetLineTo(nullptr, 10, 10);
    // Thrown after two primitives have run, so the failure comes while the DXF mode is on and the
    // list already has content.
    throw std::runtime_error("panel failed");
}

} // namespace

TEST_F(DxfDrawing, TheLocationPlanWritesOnTheDetailsLayerAndNothingWhenMeasuring)
{
    LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG);
    InstallDxfDrawingWriter();
    ASSERT_TRUE(DxfDialog.UseOptionen) << "the default row uses the options";
    CurrentSupportKeyText = QStringLiteral("100000001");
    KFields = TKFields{};
    MoveStr2Chars(KFields.K_ORT_1, QStringLiteral("A1"));
    MoveStr2Chars(KFields.K_OMASS_1, QStringLiteral("1200"));
    KFields.K_ALPHA = 30;
    KFields.K_S_Y_KZ = true;

    // The same support is written once without and once with the plan. Everything the second list
    // has beyond the first must then come from the plan.
    TdxfStringList without;
    TDrwRect extentWithout{0, 0, 400, 1000};
    WriteDxfSheetEntities(&without, false, false, false, false, false, extentWithout);
    TdxfStringList with;
    TDrwRect extentWith{0, 0, 400, 1000};
    WriteDxfSheetEntities(&with, true, true, true, true, false, extentWith);
    // Mode and list pointer are global. Left set, later sheet drawing would go into a list that no
    // longer exists.
    EXPECT_FALSE(zapra::sheets::DxfSheetMode);
    EXPECT_EQ(zapra::sheets::DxfSheetList, nullptr);

    ASSERT_GT(with.size(), without.size());
    EXPECT_EQ(with.mid(0, without.size()), static_cast<const QStringList &>(without))
        << "the plan follows the sheet's entities";
    const SheetContent plan = ContentOf(with.mid(without.size()));
    // An empty plan would let the next check pass as 0 equals 0.
    ASSERT_FALSE(plan.layers.isEmpty());
    EXPECT_EQ(plan.layers.count(QStringLiteral("DETAILS")), plan.layers.size()) << plan.layers.join(' ').toStdString();
    EXPECT_TRUE(plan.texts.contains(QStringLiteral("A1")));
    EXPECT_TRUE(plan.texts.contains(QStringLiteral("1200")));
    EXPECT_EQ(extentWith.Right, extentWithout.Right) << "the plan does not widen the sheet";
    EXPECT_EQ(extentWith.Bottom, extentWithout.Bottom);

    // Measuring: the panel runs without a list and the extent is the sheet's.
    TDrwRect measured{0, 0, 400, 1000};
    WriteDxfSheetEntities(nullptr, true, true, true, true, false, measured);
    EXPECT_EQ(measured.Right, 2000.0F);
    EXPECT_EQ(measured.Bottom, 1414.0F);
    EXPECT_FALSE(zapra::sheets::DxfSheetMode);

    // Options off: no plan.
    DxfDialog.UseOptionen = false;
    TdxfStringList off;
    TDrwRect extentOff{0, 0, 400, 1000};
    WriteDxfSheetEntities(&off, true, true, true, true, false, extentOff);
    EXPECT_EQ(off, without);
}

TEST_F(DxfDrawing, AFailingPlanLeavesTheSheetPrimitivesOutOfDxfMode)
{
    LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG);
    InstallDxfDrawingWriter();
    // Replaces only the panel, so the sheet writer and the location plan around it are the
    // installed ones. TearDown puts the usual panel back.
    DxfPlanPanel() = &FailingPanel;
    CurrentSupportKeyText = QStringLiteral("100000001");
    KFields = TKFields{};
    TdxfStringList list;
    TDrwRect extent{0, 0, 400, 1000};
    // One of the four plan flags is enough to make the panel run.
    EXPECT_THROW(WriteDxfSheetEntities(&list, true, false, false, false, false, extent), std::runtime_error);
    EXPECT_FALSE(zapra::sheets::DxfSheetMode);
    EXPECT_EQ(zapra::sheets::DxfSheetList, nullptr);
    EXPECT_FALSE(DxfTrackingOn);

    // The whole file: the error reaches the run, no DXF file, records and
    // settings restored as for any failing drawing.
    ExportBaseName = OutFolder() + "H-plan";
    const TDxfCfgRec before = DxfCfg;
    EXPECT_THROW(Write(), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(ExportBaseName + ".DXF"));
    EXPECT_EQ(std::memcmp(&before, &DxfCfg, sizeof before), 0);
    EXPECT_FALSE(zapra::sheets::DxfSheetMode);
    EXPECT_EQ(zapra::sheets::DxfSheetList, nullptr);
}

// The whole file with the real plan panel: clean for ezdxf, every plan
// entity on a layer of the table.
TEST_F(DxfDrawing, AFileWithTheLocationPlanReadsCleanly)
{
    InstallDxfDrawingWriter();
    picture.main = {0, 0, 400, 150};
    LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG);
    Write();
    const QStringList lines = DxfLines();
    ASSERT_FALSE(lines.isEmpty());
    const zapra::test::DxfAuditResult audit = zapra::test::auditDxfFile(ExportBaseName + ".DXF");
    // The error count starts at -1 and is set only by the script's report, so this also fails when
    // Python does not start or the script breaks off.
    EXPECT_EQ(audit.errors, 0) << audit.output.toStdString();
    // The second field of each reported entity is its layer. Sheet entities are in the report as
    // well, so only those on DETAILS are counted.
    const qsizetype onDetails = std::count_if(audit.entities.begin(), audit.entities.end(), [](const QString &e) {
        return e.section(QLatin1Char('|'), 1, 1) == QLatin1String("DETAILS");
    });
    EXPECT_GT(onDetails, 10) << audit.output.toStdString();
}
