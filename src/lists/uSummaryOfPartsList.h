#pragma once

// The summary of the parts lists of chosen drawings: one row per part type,
// dimension, product type and material (parts) or per part type,
// dimension, description and material text (extra items), with the total
// quantity, weight and price over all identical supports of each drawing,
// running totals, and the outputs the list window writes (text file,
// workbook).

#include "common/LanguageModules.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace zapra::db {
class Connection;
}
namespace zapra::excel {
class TWorkbook;
}

namespace zapra::lists {

namespace texts {
inline constexpr TResStringRec OnRequest{64500, "O/R"};
inline constexpr TResStringRec Price{64501, "Price"};
inline constexpr TResStringRec SummaryTitle{64502, "Summary of parts list"};
inline constexpr TResStringRec No{64503, "No."};
inline constexpr TResStringRec Description{64504, "Description"};
inline constexpr TResStringRec Type{64505, "Type"};
inline constexpr TResStringRec Quantity{64506, "Quantity"};
inline constexpr TResStringRec Weight{64507, "Weight"};
inline constexpr TResStringRec Material{64508, "Material"};
inline constexpr TResStringRec Total{64509, "Total"};
inline constexpr TResStringRec IndexSheet{64510, "Index of dwgs."};
inline constexpr TResStringRec SelectedDrawings{64511, "Selected drawings"};
inline constexpr TResStringRec ZapraDrawingNo{64512, "ZAPRA drawing no."};
inline constexpr TResStringRec Revision{64513, "Rev."};
inline constexpr TResStringRec HangerMark{64514, "Hanger mark"};
inline constexpr TResStringRec CustomerDrawingNo{64515, "Customer drawing no."};
inline constexpr TResStringRec Date{64516, "Date"};
inline constexpr TResStringRec Version{64517, "Vers."};
inline constexpr TResStringRec FileCreated{64518, "File %s has been created !"};
inline constexpr TResStringRec Dimension{64523, "Dimension"};
} // namespace texts

/// The print options the summary uses (the user's FIRDAT row).
struct TSummaryOptions
{
    bool prices = false;    ///< F_PREISE
    double rate = 1.0;      ///< F_TGKURS
    QString currency;       ///< F_PRS_EINHEIT
    bool kg = true;         ///< F_DRCK_GEW_KZ; pounds when false
    QString onRequest = QStringLiteral("O/R"); ///< the print language's "O/R"
    QString price = QStringLiteral("Price");   ///< the print language's "Price"
};

/// The options of the current user (PrintSettings, after LoadUserDefaults),
/// texts in the print language.
TSummaryOptions CurrentSummaryOptions();

struct TSummaryRow
{
    QString BTL_ZUS;
    QString ZUS;
    QString KBEZ;
    int WST = 0;
    QString BEZ;
    QString WST_BEZ;
    int ANZ_GES = 0;
    double GEW_GES = 0.0;
    QString CALC_BEZ;
    QString CALC_PRS_STR;
    QString GEW_TOTAL;
    QString PRS_TOTAL;
    QString K_PREISE;
    double PRS_GES = 0.0;
};

struct TSummary
{
    std::vector<TSummaryRow> rows;
    double weightSum = 0.0;
    double priceSum = 0.0;
    bool missingPrice = false;
    /// The texts of the weight and price total edits.
    QString weightText;
    QString priceText;
};

/// A number as "%.2f" with the program's decimal separator.
QString SummaryNumber(double value);

/// A drawing of the index: K_NR, K_LFD_NR, K_POS_NR, K_KDN_ZNR,
/// K_KDN_REVIS, K_NAME, K_NAME_ZU, K_DAT_BEARB, K_VER.
struct TSummaryIndexRow
{
    int user = 0;
    int running = 0;
    QString hangerMark;
    QString customerDrawing;
    QString revision;
    QString name;
    QString nameAddition;
    QString date;
    QString version;
};

/// The summary of the drawings `keys` of the project database, materials
/// named from the catalogue's WST table of `system`. The drawings are read
/// once (runs of neighbouring chosen keys), their parts and extra items
/// summed over those runs. With `index`, the index of the drawings comes
/// from the same read (as SummaryIndexRows gives it).
/// Throws zapra::db::DbError.
TSummary BuildSummaryOfPartsList(db::Connection &project, db::Connection &system, std::span<const qint64> keys,
                                 const TSummaryOptions &options, std::vector<TSummaryIndexRow> *index = nullptr);

/// The text file's lines: header and one line per row (seven fields with
/// the dimension after the type, eight with prices).
QStringList SummaryTextLines(const TSummary &summary, const TSummaryOptions &options);

/// The index of the drawings `keys` in the order of `keys` (the list's
/// order; a key listed twice at its first place, keys of no drawing left
/// out), read in one statement over the range of the keys.
std::vector<TSummaryIndexRow> SummaryIndexRows(db::Connection &project, std::span<const qint64> keys);

/// Fills the workbook: sheet "Summary of parts list" with headers, rows,
/// the total row n + 4 and fitted columns; with `index` a second sheet
/// "Index of dwgs." of those drawings.
void FillSummaryWorkbook(excel::TWorkbook &book, const TSummary &summary, const TSummaryOptions &options,
                         const std::vector<TSummaryIndexRow> *index);

} // namespace zapra::lists
