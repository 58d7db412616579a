#pragma once

// The parts-list sheet: one portrait page per drawing with a double frame,
// the product header, the title block with the maker's and the customer's
// logo, the order and drawing data, the data panel of the support's design
// values and, above the title block, the parts table growing upwards with
// its totals and notes. Drawn directly on a print job's page in sheet units
// of about 1/324 inch (SetPartsListSheetMapping), from the support records
// as ReadSupportRecord, LoadPartList and LoadExtraItems leave them; the
// records are not changed (weights are rounded and rows counted in locals).

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace zapra::gdi {
class DeviceContext;
}

namespace zapra::sheets {

/// What the user chose for the sheet.
struct TPartsListSheetOptions
{
    char16_t UnitLetter = u'A'; ///< data panel: 'B' kg, 'C' lbs and inch, else kN and mm
    bool Metric = true;         ///< table: mm and kg (else inch and lbs)
    bool Prices = false;
    QString PriceUnit;
    double Rate = 1.0;
    bool NetPricesNote = false; ///< the note that prices are net prices
    bool CustomerLogo = false;
    QByteArray CustomerLogoPicture;

    /// The current user's: PrintSettings, F_PRS_EINHEIT, F_TGKURS and
    /// F_PREISE of the user's FIRDAT row, the PNote setting and the
    /// company logo.
    static TPartsListSheetOptions FromUser();
};

/// The sheet's mapping on a page of a printer of `dc`'s resolution: sheet
/// units of 1/324 inch, x to the right, y downwards.
void SetPartsListSheetMapping(gdi::DeviceContext &dc);

/// Draws the sheet of the loaded drawing on a page of pageWidth ×
/// pageHeight device pixels (the mapping already set). Raises the type-name
/// lookup's error for a description id that is no number.
void PrintPartsListSheet(gdi::DeviceContext &dc, std::int32_t pageWidth, std::int32_t pageHeight,
                         const TPartsListSheetOptions &options);

/// The fixed-width cells of the table.
QString PartsListCountCell(std::int32_t value);
QString PartsListWeightCell(double value);
QString PartsListPriceCell(double value);

} // namespace zapra::sheets
