#pragma once

// DXF entity writers: lines, circles, rectangles and texts appended to the
// lines of a DXF file, with the sheet scale and the tracked extent the DXF
// drawing sheet needs. Integer coordinates are sheet units with y growing
// downwards and are written with y negated; DxfAddAlignedText takes
// coordinates its caller has already turned.

#include "draw/DrawRecords.h"
#include "export/DXF_DLL.h"

#include <QString>

#include <cstdint>
#include <stdexcept>

/// DXF drawing units per sheet unit; set by the sheet writer.
extern double DxfSheetScale;
/// The extent tracked while DxfTrackingOn: Left/Right x, Top/Bottom y, in
/// the writers' input coordinates (y downwards).
extern TDrwRect DxfExtent;
extern bool DxfTrackingOn;

/// X × DxfSheetScale rounded to the nearest integer, halves to even.
/// Raises std::range_error naming the value when it does not fit 32 bits.
std::int32_t DxfScale(double X);

/// Widens DxfExtent by (X, Y) while tracking is on.
void DxfTrackExtent(double X, double Y);

// Every writer tracks its points first; without a list it writes nothing.
// Layer names are trimmed ("0" when empty). Carriage returns, line feeds,
// tabs and NULs in layer names and texts are written as blanks: a line
// break would shift every later group code of the file.

void DxfAddLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, const QString &Layer,
                TdxfStringList *List);
/// The circle inscribed in the box (X1, Y1)–(X2, Y2), its radius from the
/// box width.
void DxfAddCircle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, const QString &Layer,
                  TdxfStringList *List);
/// A closed polyline through (X1, Y1), (X1, Y2), (X2, Y2), (X2, Y1).
void DxfAddRectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, const QString &Layer,
                     TdxfStringList *List);
/// A text of the parts-list height; nothing for a text of blanks.
void DxfAddText(std::int32_t X, std::int32_t Y, const QString &Layer, const QString &Text, TdxfStringList *List,
                bool RightAligned);
/// DxfAddText 25 sheet units lower.
void DxfAddTextBelow(std::int32_t X, std::int32_t Y, const QString &Layer, const QString &Text,
                     TdxfStringList *List, bool RightAligned);
/// A text aligned by the text-alignment bits `Align` (left 0, right 2,
/// centre 6, top 0, bottom 8, baseline 24) at (X, Y) written as "%-5.1f".
void DxfAddAlignedText(const QString &HeightText, std::int32_t Rotation, std::int32_t Align, double X, double Y,
                       const QString &Layer, const QString &Text, TdxfStringList *List);
