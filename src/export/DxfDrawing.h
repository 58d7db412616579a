#pragma once

// The DXF drawing of one exported support, with its parts list and TEC data
// file: the header and table template, the layer table from the DXF
// settings, the picture library's main and side views, the drawing sheet
// (through DxfSheetEntitiesWriter), and the header values patched to the
// drawing's extent.

#include "draw/DrawRecords.h"
#include "export/ExportWriters.h"

#include <QString>

#include <functional>
#include <stdexcept>

class TdxfStringList;

namespace zapra::gdi {
class DeviceContext;
}

/// One entry of the LAYER table: name and line type trimmed; one list item
/// of ten lines.
QString DxfLayerEntry(const QString &Name, const QString &LineType, std::int32_t Colour);

/// Size and scale of a drawing sheet around a picture.
struct TDxfSheetSize
{
    std::int32_t W = 0;
    std::int32_t H = 0;
    double Scale = 0.0; ///< drawing units per sheet unit (1/15 mm of the paper)
};

/// The sheet of a picture (Top, Left, Bottom, Right in drawing units) on
/// paper of `paperWidth` x `paperHeight` mm: twice the picture's width, or
/// 1.2 times its height for a picture much taller than the paper, in the
/// paper's proportions, and at least 3800 sheet units wide. Raises
/// std::range_error for a picture without width or height.
TDxfSheetSize DxfSheetSizeOf(const TDrwRect &picture, double paperWidth, double paperHeight);

/// The drawing sheet's entities: list null to measure (sets DxfSheetScale
/// and widens `extent`), else appends them. The program installs
/// WriteDxfSheetEntities (InstallDxfDrawingWriter); while it is empty the
/// sheet's scale still sets the text heights and no sheet is drawn.
using TDxfSheetEntitiesWriter = std::function<void(TdxfStringList *List, bool LocationPlan, bool CoordinateAxes,
                                                   bool Preset, bool NorthArrow, bool ShowView, TDrwRect &Extent)>;
TDxfSheetEntitiesWriter &DxfSheetEntitiesWriter();

/// A drawing whose picture the library measured empty: its DXF file is not
/// written (its parts list and TEC data file are); the run goes on.
class EDxfPictureEmpty : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// x rounded to the nearest integer, halves to even; std::range_error when
/// it does not fit 32 bits.
std::int32_t DxfNearest(double x);

/// The drawing's file set for the support loaded by the DXF run.
void WriteDxfFileSet(const TDxfExportOptions &options);

/// The panel the installed location plan draws: the composer's
/// DrawPlanAndAxes (tests put a failing one in its place).
using TDxfPlanPanel = void (*)(zapra::gdi::DeviceContext *Canvas, std::int32_t X0, std::int32_t Y0,
                               std::int32_t Width, std::int32_t Height, bool showLageplan, bool showKoordinatenkreuz,
                               bool showVorspannung, bool showNordpfeil, bool showAnsicht);
TDxfPlanPanel &DxfPlanPanel();

/// Makes WriteDxfFileSet the DXF run's writer, WriteDxfSheetEntities the
/// sheet writer and the composer's DrawPlanAndAxes its location plan.
void InstallDxfDrawingWriter();
