#pragma once

// The primitives the location-plan panel of a drawing sheet draws with:
// lines, circles and rotated texts that go either onto a device context or,
// while DxfSheetMode is on, as DXF entities into the sink DxfSheetList
// names (the DXF sheet writer of the export sets both). Also the aligned
// text writers of the sheet composer and the movement texts of the panel.
//
// The DXF side lives above this library (src/export), so the panel writes
// through IDxfSheetSink; export/DxfSheetSink implements it over the DXF
// entity writers.

#include <QString>

#include <cstdint>

namespace zapra::gdi {
class DeviceContext;
}

namespace zapra::sheets {

/// Receives the panel's entities in DXF mode. Integer coordinates have y
/// growing downwards (the receiver negates y); the text point is passed
/// already negated.
class IDxfSheetSink
{
public:
    virtual ~IDxfSheetSink();
    virtual void AddLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, const QString &Layer) = 0;
    /// The circle inscribed in the box (X1, Y1)–(X2, Y2).
    virtual void AddCircle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                           const QString &Layer) = 0;
    virtual void AddAlignedText(const QString &HeightText, std::int32_t Rotation, std::int32_t AlignFlags, double X,
                                double Y, const QString &Layer, const QString &Text) = 0;
};

/// While on, the sheet primitives write DXF entities into DxfSheetList and
/// need no device context.
inline bool DxfSheetMode = false;
inline IDxfSheetSink *DxfSheetList = nullptr;

/// The pipe's angle in plan (degrees): set from K_ALPHA at the start of every
/// panel, written by the location plan dialog; turns the pipe symbol's break
/// arcs.
inline double PlanAngle = 0.0;

/// Where the panel lies in a DXF drawing (set by DrawPlanAndAxes in DXF
/// mode): the box's size and the plan origin, in the DXF writer's units.
struct TDxfPlanFrame
{
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t OriginX = 0;
    std::int32_t OriginY = 0;
};
inline TDxfPlanFrame DxfPlanFrame;

/// min(width / 1550, height / 660) of the DXF plan frame.
double DxfPlanFactor();
/// 0.95 × DxfPlanFactor.
double DxfPlanUnit();
/// Panel x and y in the DXF writer's units, rounded half to even.
std::int32_t DxfPlanX(double X);
std::int32_t DxfPlanY(double Y);

/// The layer every panel entity is written on: the details layer of the DXF
/// settings (DxfCfg), trimmed.
QString DxfDetailsLayer();

/// Half to even, the program's rounding of doubles to whole numbers; NaN
/// gives 0, values beyond int32 its ends.
std::int32_t RoundHalfEven(double value);

// Each takes the canvas while DxfSheetMode is off and ignores it while on.
void SheetMoveTo(gdi::DeviceContext *Canvas, std::int32_t X, std::int32_t Y);
void SheetLineTo(gdi::DeviceContext *Canvas, std::int32_t X, std::int32_t Y);
void SheetEllipse(gdi::DeviceContext *Canvas, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);

/// A text centred on (X, Y) at `Angle` degrees (counterclockwise), Courier
/// New of character height `Size`; Align 2 puts the centre of the baseline
/// on the point instead. In DXF mode a centred-bottom TEXT of height
/// |20 × DxfPlanUnit|. Returns 0.
double AngleTextOut(gdi::DeviceContext *Canvas, const QString &Text, std::int32_t Size, double X, double Y,
                    double Angle, std::int32_t Align, const QString &FontName);

/// A movement of the panel ("12", "-7.5") as printed: "0" for a text with a
/// blank, '*', '+', '/' or a letter, an empty text or one that is no number;
/// else three significant digits, with 2 decimals of inch when the title
/// block is in inch (PrintSettings.DRCK_EH_KZ 'C'), with none of mm
/// otherwise. Values of 1,000 and more keep every integer digit.
QString FormatPlanMovement(const QString &Text);

/// Writes Text with the canvas's font at (X − width, Y) for Mode 1, at
/// (X − width div 2, Y) for Mode 2, at (X, Y) otherwise.
void TextOutAligned(gdi::DeviceContext &Canvas, std::int32_t X, std::int32_t Y, const QString &Text, int Mode);
void TextOutCentred(gdi::DeviceContext &Canvas, std::int32_t X, std::int32_t Y, const QString &Text);
void TextOutRight(gdi::DeviceContext &Canvas, std::int32_t X, std::int32_t Y, const QString &Text);

/// `value` as Delphi writes a fixed-point number of `precision` significant
/// digits and `decimals` places: rounded half up to the significant digits
/// (never fewer than its integer digits), the missing places written as
/// zeros; the program's decimal separator.
QString SignificantFixedText(double value, int precision, int decimals);

/// Width of a text with the canvas's font (logical units).
std::int32_t TextWidth(gdi::DeviceContext &Canvas, const QString &Text);

/// Delphi's Trim: characters up to the blank (control characters included)
/// removed at both ends.
QString TrimBlanks(const QString &Text);

} // namespace zapra::sheets
