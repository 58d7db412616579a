#pragma once

// The drawing sheet of the current support (KFields, PartList,
// ExtraItemList and the drawing records), composed on any device context:
// a printer page, a preview, an image or the screen. Here: the pictures of
// the sheet (logos, weld-symbol legend) and the settings printout of a
// special design.

#include "draw/Draw.h"
#include "platform/gdi/GdiTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class ISettings;

namespace zapra::gdi {
class DeviceContext;
}

namespace zapra::sheets {

/// Names of the sheet's own pictures, shipped inside the program.
inline constexpr const char *TravikBitmapName = "TRAVIK_BMP";
inline constexpr const char *WeldLegendMetricName = "NAHT_MM_BMP";
inline constexpr const char *WeldLegendImperialName = "NAHT_UNC_BMP";

/// A rectangle from its four edges.
gdi::Rect EdgeRect(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom);

/// Where OutputBitmap puts a bitmap of that size into DestRect: as large as
/// its proportions allow, centred (offsets and sizes truncated toward zero).
gdi::Rect FittedBitmapRect(const gdi::Rect &DestRect, std::int32_t BitmapWidth, std::int32_t BitmapHeight);

/// A sheet picture of the program (TRAVIK_BMP, NAHT_MM_BMP, NAHT_UNC_BMP);
/// empty when there is none of that name.
gdi::Bitmap SheetResourceBitmap(const QString &Name);

/// A picture stored as encoded bytes (any format Qt reads); empty when it
/// cannot be read. Pictures larger than 4096 pixels a side are scaled down
/// to that, keeping their proportions.
gdi::Bitmap DecodePictureBytes(const QByteArray &Bytes);

/// The designation (W_BZ) of a material number of the catalogue's WST
/// table; empty for none. By default the catalogue module's WST data set
/// (empty without the module); tests put a table of their own in its place.
using TMaterialLookup = std::function<QString(std::int32_t)>;
void SetMaterialLookup(TMaterialLookup lookup);
QString MaterialDesignation(std::int32_t number);

class TZapraDrawingPage
{
public:
    /// Composes the sheet of the current support: frame, title block, data
    /// panel, parts list with totals and notes, logos, weld legend, location
    /// plan and the support in one or two views (or the settings printout of
    /// a special design). DrawWidth × DrawHeight device pixels from
    /// (OriginX, OriginY); sheet units of 1/360 inch. Every text of the
    /// sheet in the print language. A sheet without width or height draws
    /// nothing. The drawing records keep the page fields it sets.
    void Generate(gdi::DeviceContext &ACanvas, std::int32_t DrawWidth, std::int32_t DrawHeight, std::int32_t OriginX,
                  std::int32_t OriginY, const QString &_PRS_EINHEIT, double _TGKURS, bool _K_PREISE,
                  bool showLageplan, bool showKoordinatenkreuz, bool showVorspannung, bool showNordpfeil,
                  bool showAnsicht, bool showUmrandung, bool _S_Y_KZ, bool _S_CS_KZ, bool _TC2_ist_printer,
                  bool _TC2_ist_preview, bool bShowSideView, gdi::Color FillColor);

    /// Settings other than ZapraConfig().Settings() (pen widths, travel
    /// decimals, the price note).
    void SetSettings(ISettings *settings) { fSettings = settings; }

    /// Stretches Bitmap into DestRect, proportional and centred; a
    /// transparent bitmap meets the sheet with AND (white leaves the sheet
    /// as it is), else it replaces it.
    void OutputBitmap(gdi::DeviceContext &ACanvas, const gdi::Rect &DestRect, const gdi::Bitmap &Bitmap,
                      bool Transparent = false);
    /// OutputBitmap of a sheet picture of the program; nothing when it is
    /// missing.
    void OutputBitmapRes(gdi::DeviceContext &ACanvas, const gdi::Rect &DestRect, const QString &BitmapResName,
                         bool ATransparent);
    /// The weld-symbol legend: NAHT_MM_BMP with metric dimensions
    /// (PrintSettings.DRCK_DIM_KZ), else NAHT_UNC_BMP.
    void OutputWeldSymbol(gdi::DeviceContext &ACanvas, std::int32_t Left, std::int32_t Top, std::int32_t Right,
                          std::int32_t Bottom);
    void OutputTravikLogo(gdi::DeviceContext &ACanvas, std::int32_t Left, std::int32_t Top, std::int32_t Right,
                          std::int32_t Bottom);
    /// The customer's logo from its stored bytes; nothing when there are
    /// none or they cannot be read.
    void OutputCustomerLogo(gdi::DeviceContext &ACanvas, const QByteArray &Picture, std::int32_t Left,
                            std::int32_t Top, std::int32_t Right, std::int32_t Bottom);

    /// The request for a special design (K_KONST_KZ 'X'): every
    /// design value, setting, option and extra service of the support in
    /// two columns (left at x 200 from y 76 every 36 units, right at x 2195)
    /// and the bold title at (2250, 2000), with the canvas's font and text
    /// alignment. The font is left plain at height 60.
    void Output_Settings(gdi::DeviceContext &ACanvas);

    /// The layout cache of the pages this composer draws (a window's print
    /// job): the support drawn again on the next page, copy or preview is
    /// not laid out again, whatever the window's paint box drew in between.
    const TLayoutCache &LayoutCache() const { return fLayoutCache; }

private:
    ISettings &Settings() const;

    ISettings *fSettings = nullptr;
    TLayoutCache fLayoutCache;
};

} // namespace zapra::sheets
