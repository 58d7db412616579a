#pragma once

// The parts lists of chosen drawings as rows: the semicolon-separated text
// file ("ZAPRA BOM") and the rows of the workbook. Each drawing is read by
// its key: the support row through a statement with the key bound, then its
// parts list and extra items (CurrentSupportKeyText names it afterwards,
// KFields.K_ABHG_ANZ holds its number of supports).
//
// Texts of the titles are read in the print language.

#include "common/LanguageModules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace zapra::db {
class TransactionGuard;
}

namespace zapra::sheets {

/// Texts of the parts-list window and its outputs.
namespace listtexts {
inline constexpr TResStringRec Blank{63504, "blank"};
inline constexpr TResStringRec Type{63520, "Type"};
inline constexpr TResStringRec Description{63521, "Description"};
inline constexpr TResStringRec Dimension{63522, "Dimension"};
inline constexpr TResStringRec Quantity{63523, "Quantity"};
inline constexpr TResStringRec Weight{63524, "Weight"};
inline constexpr TResStringRec Material{63525, "Material"};
inline constexpr TResStringRec Printer{63526, "Printer"};
inline constexpr TResStringRec UnableToLoadExcel{63528, "Unable to load EXCEL"};
inline constexpr TResStringRec DrawingInProcess{63529, "Drawing %s in process"};
inline constexpr TResStringRec ZapraDrawingNo{63530, "ZAPRA drawing no."};
inline constexpr TResStringRec HangerMark{63531, "Hanger mark"};
inline constexpr TResStringRec CustDwgNo{63532, "Cust DWG No"};
inline constexpr TResStringRec FileCreated{63533, "File %s has been created !"};
inline constexpr TResStringRec Counter{63534, "Counter"};
/// The name a parts-list workbook is kept under.
inline constexpr TResStringRec PartsListSheetName{63535, "Parts list"};
inline constexpr TResStringRec PrintsOfPartList{63549, "Prints of part list"};
inline constexpr TResStringRec Price{63550, "Price"};
inline constexpr TResStringRec No{63551, "No."};
inline constexpr TResStringRec XlTyp{63776, "Typ"};
inline constexpr TResStringRec XlAnzahl{63777, "Anzahl"};
inline constexpr TResStringRec XlGewicht{63778, "Gewicht"};
inline constexpr TResStringRec XlMaterial{63779, "Material"};
inline constexpr TResStringRec XlDimension{63780, "Dimension"};
inline constexpr TResStringRec XlHalterungen{63781, "Anzahl der Halterungen"};
inline constexpr TResStringRec XlPreis{63782, "Preis"};
inline constexpr TResStringRec XlDrwNo{63783, "Drw n\u00b0"};
inline constexpr TResStringRec XlKundenZng{63784, "Kunden Zng.-Nummer"};
inline constexpr TResStringRec XlGewichtGes{63785, "Gewicht/Ges"};
inline constexpr TResStringRec XlPreisGes{63786, "Preis/Ges"};
inline constexpr TResStringRec XlNr{63805, "Nr."};
inline constexpr TResStringRec XlUPosNr{63806, "U-Positions-Nr."};
inline constexpr TResStringRec XlBezeichnung{63807, "Bezeichnung"};
} // namespace listtexts

/// The user's options that decide units and prices of the lists.
struct TPartsListOptions
{
    bool Metric = true;   ///< kg and mm (else lbs and inch)
    bool Prices = false;  ///< price columns
    QString PriceUnit;    ///< currency text
    double Rate = 1.0;    ///< price factor
    bool WeightTimesQuantity = true; ///< text file: part weights and prices × quantity

    /// From PrintSettings (DRCK_GEW_KZ, PREISE, PRS_EINHEIT, TGKURS).
    static TPartsListOptions FromPrintSettings();
};

/// What the lists take from a drawing's support row.
struct TSupportListHead
{
    QString PosNr;
    QString KdnZnr;
    std::int16_t AbhgAnz = 0;
};

/// One transaction on the project connection for reading many drawings:
/// without it every statement commits on its own, and each commit costs a
/// forced write on a database file with forced writes. Committed at the
/// end (only reads ran); nothing when a transaction is already open.
class TDrawingReadScope
{
public:
    TDrawingReadScope();
    ~TDrawingReadScope();
    TDrawingReadScope(const TDrawingReadScope &) = delete;
    TDrawingReadScope &operator=(const TDrawingReadScope &) = delete;

private:
    std::unique_ptr<db::TransactionGuard> fGuard;
};

/// Reads the support row of `key` (bound as a 64-bit number); false when the
/// project database holds no such drawing.
bool ReadSupportListHead(std::int64_t key, TSupportListHead &head);

/// Makes `key` the current support: reads its row (K_ABHG_ANZ into KFields),
/// its parts list and its extra items. False, with nothing loaded, when the
/// drawing does not exist.
bool LoadDrawingLists(std::int64_t key, TSupportListHead &head);

/// ";" and `text` padded to |width| (right-aligned for a positive width,
/// left-aligned for a negative one) when `present`, else empty.
QString OptionalTextColumn(bool present, int width, const QString &text);

/// The rows of the text file: titles first, then the drawings' rows.
class TPartsListTextTable
{
public:
    explicit TPartsListTextTable(const TPartsListOptions &options);
    /// Appends the rows of the drawing loaded by LoadDrawingLists. Raises the
    /// type-name lookup's error for a description id that is not a number.
    void AddDrawingTextRows(std::int64_t key, const TSupportListHead &head);
    /// The file's lines (cells padded to their columns; numbers
    /// right-aligned below left-aligned titles).
    QStringList Lines() const;
    const QList<QStringList> &Rows() const { return fRows; }

private:
    TPartsListOptions fOptions;
    QList<QStringList> fRows;
};

/// Number of columns of the workbook: 14 with prices, 13 without.
int PartsListWorkbookColumns(const TPartsListOptions &options);
/// The workbook's title row.
QStringList PartsListWorkbookTitles(const TPartsListOptions &options);
/// The workbook rows of the drawing loaded by LoadDrawingLists: parts, then
/// extra items; typed values (integers, doubles, texts); an invalid value
/// leaves the cell empty.
std::vector<std::vector<QVariant>> PartsListWorkbookRows(std::int64_t key, const TSupportListHead &head,
                                                         const TPartsListOptions &options);

/// The price of an item as the parts-list window and the text file state
/// it: `numberText`, or, for an item without a price, the print language's
/// on-request text followed by "*" (as the drawing sheet states it).
QString PartsListPriceText(double unitPrice, const QString &numberText);
/// The same in the workbook: the price as a number, or the on-request text.
QVariant PartsListPriceValue(double unitPrice, double price);

/// A weight as the lists round it: fixed-point with 7 significant digits and
/// 2 decimals, read back as a number.
double RoundedListWeight(double value);

} // namespace zapra::sheets
