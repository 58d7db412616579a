/*
 * Writes one support's parts list, TEC file and DXF file. WriteDxfFileSet first measures the
 * views, derives the sheet scale from their joint extent, then fills the list with template, layer
 * table, view entities and sheet, patches the extent into the header and saves. The library takes
 * its orders from the global records Uebergabe2, Uebergabe3 and DxfCfg, which are changed before
 * each call and put back by TDxfRecordsGuard. Measuring has to come before drawing, because the
 * pans, the text heights and the header values depend on it. InstallDxfDrawingWriter connects the
 * writer, the sheet and the location plan.
 */
#include "export/DxfDrawing.h"

#include "common/NumberText.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "export/DXF_DLL.h"
#include "export/DxfSettings.h"
#include "export/DxfSheet.h"
#include "export/DxfSheetSink.h"
#include "export/EXTPORTDXF.h"
#include "export/PartsListFile.h"
#include "export/TecFile.h"
#include "platform/db/Dataset.h"
#include "sheets/DesignCodeNote.h"
#include "sheets/EXTDRAW.h"
#include "sheets/PlanPanel.h"

#include "common/TextFiles.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {


/// Drawing units between the main and the side view.
constexpr float SideViewGap = 100;

// The Cfg readers below take the row the table currently stands on; nothing here moves it, so the
// settings row must have been selected beforehand.
zapra::db::Dataset &DxfCfgTable()
{
    if (DM_ZAPRA_GLOBDAT == nullptr)
        throw std::runtime_error("The global database is not open.");
    return DM_ZAPRA_GLOBDAT->DXF_CFG;
}

bool CfgFlag(const char *column)
{
    return DxfCfgTable().field(QString::fromLatin1(column)).asBoolean();
}

double CfgNumber(const char *column)
{
    return DxfCfgTable().field(QString::fromLatin1(column)).asFloat();
}

// Reads all N units, because the fields carry no terminator; DxfLayerEntry trims the blank padding
// later.
template <std::size_t N>
QString CfgName(const char16_t (&field)[N])
{
    return QString::fromUtf16(field, qsizetype(N));
}

/// Replaces item `index` when the list has it.
void SetItem(QStringList &list, qsizetype index, const QString &text)
{
    if (index >= 0 && index < list.size())
        list[index] = text;
}

// Compares whole items, so an item holding several lines does not match a name inside it. Gives -1
// when nothing matches.
qsizetype FirstItemEqual(const QStringList &list, const QString &text, Qt::CaseSensitivity cs)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).compare(text, cs) == 0)
            return i;
    return -1;
}

// Relies on the template having one line per item: after a variable's name come a group code, x,
// another group code and y, hence +2 and +4. The extents turn y upwards: an R from (0, 0) to
// (1200, 700) gives $EXTMIN 0, -700 and $EXTMAX 1200, 0. A variable the list lacks is passed over.
void PatchHeader(QStringList &list, const TDrwRect &R)
{
    const struct
    {
        const char *name;
        double x;
        double y;
    } values[] = {
        {"$EXTMIN", R.Left, -double(R.Bottom)},
        {"$EXTMAX", R.Right, -double(R.Top)},
        // The limits keep y as measured (downwards), as readers of these
        // files have always seen them.
        {"$LIMMIN", R.Left, R.Top},
        {"$LIMMAX", R.Right, R.Bottom},
    };
    for (const auto &v : values) {
        const qsizetype line = FirstItemEqual(list, QString::fromLatin1(v.name), Qt::CaseInsensitive);
        if (line > 0) {
            SetItem(list, line + 2, QString::number(DxfNearest(v.x)));
            SetItem(list, line + 4, QString::number(DxfNearest(v.y)));
        }
    }
}

// Writes at fixed distances from the first "VPORT" item, so the landmarks are compared first; a
// template laid out differently keeps its own viewport. The check of v + 48 comes first in the
// condition and covers the smaller offsets as well.
void PatchViewport(QStringList &list, const TDrwRect &R)
{
    const qsizetype v = FirstItemEqual(list, QStringLiteral("VPORT"), Qt::CaseSensitive);
    if (v <= 0 || v + 48 >= list.size() || list.at(v + 4) != QLatin1String("VPORT")
        || list.at(v + 6) != QLatin1String("*ACTIVE") || list.at(v + 17) != QLatin1String(" 12"))
        return;
    const double width = double(R.Right) - R.Left;
    const double height = double(R.Bottom) - R.Top;
    // The view centre is the middle of R with y upwards: 1200 by 700 gives 600 and -350.
    list[v + 18] = QString::number(DxfNearest(width / 2));
    list[v + 20] = QString::number(-DxfNearest(height / 2));
    list[v + 46] = QString::number(DxfNearest(height));
    list[v + 48] = zapra::FixedPointText(width / height + 1, 2, QLatin1Char('.'));
}

/// Puts the drawing records and the settings record back however the
/// drawing ends.
class TDxfRecordsGuard
{
public:
    // Copies the records as they stand at construction, so it has to be created after they are
    // filled and before the first change.
    TDxfRecordsGuard() : fU2(Uebergabe2), fU3(Uebergabe3), fCfg(DxfCfg) {}
    ~TDxfRecordsGuard()
    {
        Uebergabe2 = fU2;
        Uebergabe3 = fU3;
        DxfCfg = fCfg;
    }
    // Not copyable, since a second guard would write the records back a second time.
    TDxfRecordsGuard(const TDxfRecordsGuard &) = delete;
    TDxfRecordsGuard &operator=(const TDxfRecordsGuard &) = delete;
    const TUebergabe2 &SavedU2() const { return fU2; }
    const TUebergabe3 &SavedU3() const { return fU3; }

private:
    TUebergabe2 fU2;
    TUebergabe3 fU3;
    TDxfCfgRec fCfg;
};

} // namespace

std::int32_t DxfNearest(double x)
{
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    const double r = std::nearbyint(x);
    // Tested before the cast, because converting a NaN or an out-of-range double to an integer is
    // undefined in C++.
    if (!std::isfinite(r) || r < double(std::numeric_limits<std::int32_t>::min())
        || r > double(std::numeric_limits<std::int32_t>::max()))
        throw std::range_error("Range check error: " + std::to_string(x) + " does not fit a 32-bit integer");
    return static_cast<std::int32_t>(r);
}

QString DxfLayerEntry(const QString &Name, const QString &LineType, std::int32_t Colour)
{
    return QStringLiteral("  0") + DxfCrLf + QStringLiteral("LAYER") + DxfCrLf + QStringLiteral("  2") + DxfCrLf + Name.trimmed()
           + DxfCrLf + QStringLiteral(" 70") + DxfCrLf + QStringLiteral("0") + DxfCrLf + QStringLiteral(" 62") + DxfCrLf
           + QString::number(Colour) + DxfCrLf + QStringLiteral("  6") + DxfCrLf + LineType.trimmed();
}

TDxfSheetSize DxfSheetSizeOf(const TDrwRect &picture, double paperWidth, double paperHeight)
{
    const double w = double(picture.Right) - double(picture.Left);
    const double h = double(picture.Bottom) - double(picture.Top);
    // Written as "not greater than zero" so that a NaN is refused along with zero and negative
    // sizes.
    if (!(w > 0) || !(h > 0) || !(paperWidth > 0) || !(paperHeight > 0))
        throw std::range_error("The picture or the page has no width or height.");
    const double a = h / w;
    const double p = paperHeight / paperWidth;
    const double sheetUnits = double(DxfNearest(paperWidth)) * 15;
    TDxfSheetSize size;
    // Compares the picture's proportions with the paper's. A picture of 1000 x 500 on 420 x 297
    // paper has a / p = 0.5 / 0.707 = 0.71, so W = 2000 and H = 1414. One of 100 x 1000 on 297 x
    // 210 has 10 / 0.707 = 14.1, so H = 1200 and W = 1697.
    if (a / p > 1.5) {
        size.H = DxfNearest(1.2 * h);
        size.W = DxfNearest(size.H / p);
    } else {
        size.W = DxfNearest(2.0 * w);
        size.H = DxfNearest(size.W * p);
    }
    size.Scale = size.W / sheetUnits;
    // A sheet narrower than 3800 sheet units is widened once.
    const qint64 least = DxfNearest(2 * size.Scale * 1900);
    // Scale is W over the paper's sheet units, so this comes down to paper narrower than about 253
    // mm. On 210 x 297 paper W = 2000 has the scale 2000 / 3150 = 0.635 and least = 2413; W
    // becomes 2413, H 3413 and the scale 0.766.
    if (qint64(size.W) < least) {
        size.W = std::int32_t(least);
        size.H = DxfNearest(size.W * p);
        size.Scale = size.W / sheetUnits;
    }
    return size;
}

TDxfSheetEntitiesWriter &DxfSheetEntitiesWriter()
{
    // Starts empty and is created on first use, so installing a writer does not depend on the
    // initialisation order of other globals. Callers have to test it before calling.
    static TDxfSheetEntitiesWriter writer;
    return writer;
}

void WriteDxfFileSet(const TDxfExportOptions &options)
{
    // 1 to 4: the parts list and TEC files.
    WritePartsListFile();
    ResetDesignCodeNote();
    // Set after the parts list is written but before the TEC file and the drawing records are
    // made. The records guard does not cover this field.
    if (options.NoWeldSymbol)
        KFields.K_NAHT = QStringLiteral("0");
    if (options.TecVersion != 0)
        WriteTecFileV1();
    else
        WriteTecFileV2();

    // 5, 6
    FillUebergabeRecords();
    TdxfStringList list;
    // Taken after the fill, so it holds this support's records. It also restores them when a later
    // step throws, and `saved` refers into it, unaffected by the changes below.
    TDxfRecordsGuard records;
    const TUebergabe2 &saved = records.SavedU2();
    const bool side = zapra::sheets::HasSideView(DxfDialog.OutputSideView);

    // 7, 8: measure the views.
    if (side) {
        // With two views the labels are shared out: the main view shows dimensions without
        // positions, the side view the saved position settings without dimensions. Measuring has
        // to use the same split as drawing, or the extents would not fit the pictures.
        Uebergabe2.ShowPositions = 0;
        Uebergabe2.ShowNutPositions = 0;
        Uebergabe2.ShowDimensions = 1;
    }
    Uebergabe2.PanX = 0;
    Uebergabe2.PanY = 0;
    Uebergabe2.SideView = 0;
    TDrwRect M{};
    list.DXFDll_Run(&M);
    TDrwRect S = M;
    if (side) {
        Uebergabe2.SideView = 1;
        Uebergabe2.ShowPositions = saved.ShowPositions;
        Uebergabe2.ShowNutPositions = saved.ShowNutPositions;
        Uebergabe2.ShowDimensions = 0;
        Uebergabe2.PanX = 0;
        Uebergabe2.PanY = 0;
        S = TDrwRect{};
        list.DXFDll_Run(&S);
    }

    // 9: the picture.
    TDrwRect R{};
    if (side) {
        // R starts at (0, 0) whatever the measured origins are. A main view of 800 x 600 and a
        // side view of 300 x 700 give a width of 800 + 100 + 300 = 1200 and a height of 700.
        R.Bottom = std::max(M.Bottom - M.Top, S.Bottom - S.Top);
        R.Right = (M.Right - M.Left) + SideViewGap + (S.Right - S.Left);
    } else {
        R.Bottom = M.Bottom - M.Top;
        R.Right = M.Right - M.Left;
    }
    // Keeps the bare picture, because the sheet's measuring call may widen R. From here on C is
    // the picture and R the whole drawing.
    const TDrwRect C = R;
    if (!(C.Bottom - C.Top > 0) || !(C.Right - C.Left > 0))
        throw EDxfPictureEmpty(QStringLiteral("%1: the picture library gave the drawing no extent; its DXF file "
                                              "was not written.")
                                   .arg(QFileInfo(ExportBaseName).fileName())
                                   .toStdString());

    // 10: the sheet's measuring call sets the scale of this picture (also
    // when no sheet is drawn, so text heights never use an earlier
    // drawing's scale).
    const bool plan = CfgFlag("LAGEPLAN") && CfgFlag("OPTION");
    const bool axes = CfgFlag("KOORDINATENKREUZ") && CfgFlag("OPTION");
    const bool preset = CfgFlag("VORSPANNUNG") && CfgFlag("OPTION");
    const bool north = CfgFlag("NORDPFEIL") && CfgFlag("OPTION");
    const TDxfSheetEntitiesWriter &sheet = DxfSheetEntitiesWriter();
    // With a null list the writer only measures: it sets DxfSheetScale and widens R. In the other
    // branch R stays equal to C.
    if (DxfDialog.UseOptionen && sheet) {
        sheet(nullptr, plan, axes, preset, north, false, R);
    } else {
        DxfSheetScale = DxfSheetSizeOf(C, CfgNumber("P_B"), CfgNumber("P_H")).Scale;
    }

    // 11: records back, text heights in drawing units.
    Uebergabe2 = saved;
    Uebergabe3 = records.SavedU3();
    // Needs the scale set in step 10. The guard puts the unscaled heights back at the end, so the
    // next drawing does not scale them twice.
    DxfCfg.TEXT_HIGH = DxfScale(DxfCfg.TEXT_HIGH);
    DxfCfg.TXT_HIGH_DIM = DxfScale(DxfCfg.TXT_HIGH_DIM);
    DxfCfg.TXT_HIGH_POS = DxfScale(DxfCfg.TXT_HIGH_POS);
    DxfCfg.TXT_HIGH_WELD = DxfScale(DxfCfg.TXT_HIGH_WELD);
    DxfCfg.TXT_HIGH_NOT = DxfScale(DxfCfg.TXT_HIGH_NOT);

    // 12: template and layers.
    LoadStringsFromResource(list, QStringLiteral("BEGINDXF_D"));
    // The table header declares 8 entries while 25 follow, as readers of
    // these files have always seen it.
    list << QStringLiteral("  0") + DxfCrLf + QStringLiteral("TABLE") + DxfCrLf + QStringLiteral("  2") + DxfCrLf
                + QStringLiteral("LAYER") + DxfCrLf + QStringLiteral(" 70") + DxfCrLf + QStringLiteral("   8");
    list << DxfLayerEntry(CfgName(DxfCfg.LY_DWG_CONT), QStringLiteral("CONTINUOUS"), DxfCfg.CO_LN_CONT);
    list << DxfLayerEntry(CfgName(DxfCfg.LY_DWG_DASHDOT), QStringLiteral("DASHDOT"), DxfCfg.CO_LN_DASHDOT);
    list << DxfLayerEntry(CfgName(DxfCfg.LY_DWG_HIDDEN), QStringLiteral("HIDDEN"), DxfCfg.CO_LN_HIDDEN);
    list << DxfLayerEntry(CfgName(DxfCfg.LY_DIM), QStringLiteral("CONTINUOUS"), DxfCfg.CO_LN_DIM);
    list << DxfLayerEntry(CfgName(DxfCfg.LY_POSITION), QStringLiteral("CONTINUOUS"), DxfCfg.CO_LN_POS);
    list << DxfLayerEntry(CfgName(DxfCfg.LY_WELD), QStringLiteral("CONTINUOUS"), DxfCfg.CO_LN_WELD);
    list << DxfLayerEntry(CfgName(DxfCfg.LY_NOTATION), QStringLiteral("CONTINUOUS"), DxfCfg.CO_LN_NOT);
    list << DxfLayerEntry(CfgName(DxfCfg.STK_LY), QStringLiteral("CONTINUOUS"), DxfDialog.STK_CO_LN);
    list << DxfLayerEntry(CfgName(DxfCfg.FixedLayerNames[0]), QStringLiteral("CONTINUOUS"), DxfDialog.FRM_CO_LN);
    list << DxfLayerEntry(CfgName(DxfCfg.FixedLayerNames[1]), QStringLiteral("CONTINUOUS"), DxfDialog.DET_CO_LN);
    list << DxfLayerEntry(CfgName(DxfCfg.FixedLayerNames[2]), QStringLiteral("CONTINUOUS"), DxfDialog.INFO_CO_LN);
    // The first three fixed layers have colours of their own above; the other fourteen share the
    // colour of continuous lines.
    for (int i = 3; i < 17; ++i)
        list << DxfLayerEntry(CfgName(DxfCfg.FixedLayerNames[i]), QStringLiteral("CONTINUOUS"), DxfCfg.CO_LN_CONT);
    list << QStringLiteral("  0") + DxfCrLf + QStringLiteral("ENDTAB");
    list.AddFromResource(QStringLiteral("ENDDXF_D"));

    // 13
    if (side) {
        // Repeated because step 11 brought back the saved flags; the main view must be drawn as it
        // was measured.
        Uebergabe2.ShowPositions = 0;
        Uebergabe2.ShowNutPositions = 0;
        Uebergabe2.ShowDimensions = 1;
    }

    // 14: placement.
    const double picH = double(C.Bottom) - C.Top;
    const double picW = double(C.Right) - C.Left;
    const double sheetH = double(R.Bottom) - R.Top;
    const double sheetW = double(R.Right) - R.Left;
    // The share of the sheet's width in which the picture is centred, leaving the rest to its
    // right. A 1000 x 500 picture on a 2000 x 1414 sheet with P_B 420 gets X = (2000 * 0.73 -
    // 1000) / 2 = 230 and Y = (1414 - 500) / 2 = 457.
    const double f = picH / picW > 1.2 ? 0.4 : (CfgNumber("P_B") > 297 ? 0.73 : 0.57);
    double X = (sheetW * f - picW) / 2;
    double Y = (sheetH - picH) / 2;
    // Keeps a margin of 20. Without a sheet R equals C, X comes out negative and Y as 0, so both
    // end up at 20.
    if (!(X >= 20))
        X = 20;
    if (!(Y >= 20))
        Y = 20;

    // 15, 16: the views' entities.
    Uebergabe2.SideView = 0;
    // Subtracting the measured origin brings the view's left edge to X: with M.Left = -50 and X =
    // 230 the pan is 280.
    Uebergabe2.PanX = DxfNearest(X - M.Left);
    Uebergabe2.PanY = DxfNearest(Y - M.Top);
    list.DXFDll_Run(nullptr);
    if (side) {
        Uebergabe2.SideView = 1;
        Uebergabe2.ShowPositions = saved.ShowPositions;
        Uebergabe2.ShowNutPositions = saved.ShowNutPositions;
        Uebergabe2.ShowDimensions = 0;
        // Puts the side view's left edge at X plus the main view's width plus the gap: 230 + 800 +
        // 100 = 1130. The vertical pan is the main view's, so both views are shifted by the same
        // height.
        Uebergabe2.PanX = DxfNearest(X - M.Left + M.Right + SideViewGap - S.Left);
        Uebergabe2.PanY = DxfNearest(Y - M.Top);
        list.DXFDll_Run(nullptr);
    }

    // 17: the sheet.
    Uebergabe2.PanX = DxfNearest(X);
    Uebergabe2.PanY = DxfNearest(Y);
    if (DxfDialog.UseOptionen && sheet) {
        // A copy, since the writer takes the extent by reference and C is const; R stays as
        // measured for the header patches.
        TDrwRect picture = C;
        sheet(&list, CfgFlag("LAGEPLAN") && CfgFlag("OPTION"), CfgFlag("KOORDINATENKREUZ") && CfgFlag("OPTION"),
              CfgFlag("VORSPANNUNG") && CfgFlag("OPTION"), CfgFlag("NORDPFEIL") && CfgFlag("OPTION"), false, picture);
    }

    // 18 happens when `records` goes; 19 to 22:
    list << QStringLiteral("0") + DxfCrLf + QStringLiteral("ENDSEC") + DxfCrLf + QStringLiteral("0") + DxfCrLf
                + QStringLiteral("EOF");
    // Runs while the template items still stand at the head of the list, so the first match is
    // theirs and not some later text.
    PatchHeader(list, R);
    PatchViewport(list, R);
    zapra::SaveTextFileLines(ExportBaseName + QStringLiteral(".DXF"), list, zapra::TTextEncoding::Windows1252);
}

void InstallDxfDrawingWriter()
{
    // Has to run before a DXF run; until then the sheet writer is empty and drawings come out
    // without a sheet.
    ExportWriters().WriteDxfFileSet = &WriteDxfFileSet;
    DxfSheetEntitiesWriter() = &WriteDxfSheetEntities;
    // The sheet's location plan: the composer's panel without a canvas, its
    // entities going into the sheet writer's list (none when measuring). The
    // scope clears the DXF mode again, also when the panel fails.
    DxfLocationPlan() = [](TdxfStringList *List, std::int32_t SheetWidth, std::int32_t SheetHeight,
                           std::int32_t PanelWidth, std::int32_t PanelHeight, bool LocationPlan, bool CoordinateAxes,
                           bool Preset, bool NorthArrow, bool ShowView) {
        // Must live until the panel returns, as it gives the panel its target list. The sheet's
        // size is passed on as the panel's X0 and Y0, the panel's size as its width and height.
        TDxfSheetScope scope(List);
        DxfPlanPanel()(nullptr, SheetWidth, SheetHeight, PanelWidth, PanelHeight, LocationPlan, CoordinateAxes, Preset,
                       NorthArrow, ShowView);
    };
}

TDxfPlanPanel &DxfPlanPanel()
{
    // Looked up at each call of the location plan, so a panel put in later takes effect without a
    // new installation.
    static TDxfPlanPanel panel = &zapra::sheets::DrawPlanAndAxes;
    return panel;
}
