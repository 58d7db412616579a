#pragma once

// The extended transfer of every drawing value to a workbook: one row per
// chosen drawing with its identification, axes, configuration, dimensions,
// headroom and elevations, loads, insulation, pipe, temperature,
// coordinates, texts, hanger data, movements and loads in the user's unit
// system, weight and price; 64 columns and a total row.

#include "lists/uHangerLists.h"

#include <QVariant>

#include <optional>

namespace zapra::lists {

/// A drawing of the transfer: the hanger values (empty catalogue fields and
/// a count of two per support when it has no hanger) and the rest of its
/// input and result values.
struct TExtendedRow : THangerValues
{
    int K_REVIS = 0;
    QString K_KDN_ZNR;
    QString K_ORT[4];
    int K_A_NR = 0;
    double K_HM_D[4] = {};
    QString K_OMASS[4];
    double K_HM_Q[5] = {};
    double K_HYDRO_LAST = 0.0;
    double K_DAEMMST = 0.0;
    double K_RDM = 0.0;
    double K_DREH_Z = 0.0;
    double K_TEM = 0.0;
    int K_AN_GEB = 0;
    double K_BREITE = 0.0;
    double K_KOOR_X = 0.0, K_KOOR_Y = 0.0, K_KOOR_Z = 0.0;
    QString K_KRZ_BEZ_V, K_KRZ_BEZ_H, K_KRZ_BEZ_L;
    QString K_INFO1, K_INFO2, K_INFO3;
    int K_RSRL_OHNE_NR = 0;
    bool K_RSRL_OHNE = false;
    bool K_KNAG_KZ = false;
    bool K_VGB_KZ = false;
    double K_LAST_DYN_2 = 0.0;
    double K_LAST_DYN_3 = 0.0;
    /// HORIZONTAL of the configuration's ABHGNR row; none without a row.
    std::optional<bool> HORIZONTAL;
};

/// The chosen drawings (each once, by user and running number) with their
/// weight and price as the drawing totals give them (parts and extra items,
/// quantity × supports × unit value, each sum rounded to cents; a missing
/// price makes the price 0) and the computed values. Throws
/// zapra::db::DbError.
std::vector<TExtendedRow> BuildExtendedRows(db::Connection &project, db::Connection &system,
                                            std::span<const qint64> keys, const THangerListOptions &options);

/// The 64 column headers (words in the language of the caller's scope).
QStringList ExtendedHeaders(const THangerListOptions &options);
/// The cells of a row: a QString is written as text, a double as a number,
/// a null QVariant leaves the cell empty. 63 cells, 64 with prices.
std::vector<QVariant> ExtendedCells(const TExtendedRow &row, const THangerListOptions &options);
/// The configuration number as the transfer shows it: its first digit
/// 1, 2, 3 becomes "S", "C", "Y".
QString ConfigurationText(int configuration);

/// Sheet "Hanger data list": headers in row 1, rows 2..n+1, total row n+3.
void FillExtendedWorkbook(excel::TWorkbook &book, const std::vector<TExtendedRow> &rows,
                          const THangerListOptions &options);

} // namespace zapra::lists
