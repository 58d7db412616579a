#pragma once

// The drawing sheet around the support picture of a DXF drawing: sheet size
// and scale, border, program line, title block and design data. Written in
// sheet units of 1/15 mm of the paper, converted with DxfScale.

#include "draw/DrawRecords.h"

#include <cstdint>
#include <functional>

class TdxfStringList;

/// The location plan panel of the sheet in DXF mode: the list (null when
/// measuring), sheet width and height, panel width and height, and the
/// flags. The drawing sheet composer provides it; empty: no plan.
using TDxfLocationPlan = std::function<void(TdxfStringList *List, std::int32_t SheetWidth, std::int32_t SheetHeight,
                                            std::int32_t PanelWidth, std::int32_t PanelHeight, bool LocationPlan,
                                            bool CoordinateAxes, bool Preset, bool NorthArrow, bool ShowView)>;
TDxfLocationPlan &DxfLocationPlan();

/// List null: measures only (sets DxfSheetScale, widens Extent to what the
/// sheet tracks); else appends the sheet's entities. The location-plan
/// flags are for the plan panel of the sheet's lower part.
void WriteDxfSheetEntities(TdxfStringList *List, bool LocationPlan, bool CoordinateAxes, bool Preset, bool NorthArrow,
                           bool ShowView, TDrwRect &Extent);
