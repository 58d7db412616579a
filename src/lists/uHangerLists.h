#pragma once

// The hanger lists over chosen drawings: the hanger mark list (one row per
// drawing with its identification, weight and price), the hanger data list
// (one row per drawing that carries a spring or constant hanger, its data
// in the user's unit system) and the outputs the list windows write (text
// files, workbooks). Rows are plain structs computed here; the windows only
// show them.
//
// The drawings are read in ONE statement whatever their number (see
// TKeyCondition); the catalogue's hanger rows (PGSTAT, another database)
// are read for the hanger numbers those drawings name and joined here.

#include "common/LanguageModules.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

class QSqlQuery;

namespace zapra::db {
class Connection;
}
namespace zapra::excel {
class TWorkbook;
}

namespace zapra::lists {

namespace texts {
inline constexpr TResStringRec NotPriced{64540, "a.A."};
inline constexpr TResStringRec NoHangers{64541, "No hangers are included in the selected drawings !"};
inline constexpr TResStringRec NotInEachDrawing{64542, "Hangers are not included in each selected drawing !"};
inline constexpr TResStringRec ReportFailed{64543, "Report couldn't be created!"};
inline constexpr TResStringRec NoPreview{64544, "Preview and printing not possible."};
inline constexpr TResStringRec PricesOnRequest{64545, "Prices are on request!\rPlease ask for details."};
inline constexpr TResStringRec CopyToExcel{64546, "Copy data to Excel!"};
inline constexpr TResStringRec HangerMarkListing{64547, "Hanger mark listing"};
inline constexpr TResStringRec HangerDataListing{64548, "Hanger data listing"};
inline constexpr TResStringRec ExtendedTransfer{64549, "Extended data transfer to EXCEL"};
inline constexpr TResStringRec ZapraNo{64550, "ZAPRA-No."};
inline constexpr TResStringRec Plant{64551, "Plant"};
inline constexpr TResStringRec RevisionWord{64552, "Revision"};
inline constexpr TResStringRec HangerMarkNo{64553, "Hanger mark no."};
inline constexpr TResStringRec Build{64554, "Build"};
inline constexpr TResStringRec ProjectManager{64555, "Project manager"};
inline constexpr TResStringRec CalculationPoint{64556, "Calculation point"};
inline constexpr TResStringRec HangerMarkNoShort{64557, "Hanger mark no"};
inline constexpr TResStringRec SpringRate{64558, "Spring rate"};
inline constexpr TResStringRec TravelH{64559, "H"};
inline constexpr TResStringRec TravelL{64560, "L"};
inline constexpr TResStringRec TravelV{64561, "V"};
inline constexpr TResStringRec Blocking{64562, "BLCK"};
inline constexpr TResStringRec LoadDifference{64563, "d F"};
inline constexpr TResStringRec TotalTravel{64564, "Tot Tvl"};
inline constexpr TResStringRec LoadHot{64565, "F(H)"};
inline constexpr TResStringRec LoadBlocked{64566, "F(Bk)"};
inline constexpr TResStringRec Qty{64567, "Qty."};
inline constexpr TResStringRec WeightTotal{64568, "Weight/total"};
inline constexpr TResStringRec PriceTotal{64569, "Price/total"};
inline constexpr TResStringRec HangerDataList{64570, "Hanger data list"};
inline constexpr TResStringRec CustomerDrawingNoLong{64571, "Customer drawing no."};
} // namespace texts

/// The print options the hanger lists use (the user's FIRDAT row).
struct THangerListOptions
{
    bool prices = false; ///< F_PREISE
    double rate = 1.0;   ///< F_TGKURS
    QString currency;    ///< F_PRS_EINHEIT
    bool metric = true;  ///< F_DRCK_GEW_KZ: kg, mm, kN; lbs, inch, lbs when false
    QChar titleUnits = u'A'; ///< F_DRCK_EH_KZ
    QString notPriced = QStringLiteral("a.A."); ///< "a.A." of the user interface language
    QString onRequest = QStringLiteral("O/R");  ///< "O/R" of the user interface language
};

/// The options of the current user (PrintSettings after LoadUserDefaults).
THangerListOptions CurrentHangerListOptions();

/// x × 10^n rounded half to even, divided by 10^n.
double RoundHalfEven(double value, int decimals);
/// Two decimals, fixed, at most 7 significant digits, the program's
/// decimal separator.
QString FixedTwoDecimals(double value);
/// The general text of a number (up to 15 digits), the program's decimal
/// separator.
QString GeneralNumberText(double value);

// ---- hanger mark list

struct THangerMarkRow
{
    qint64 K_F_NR_AUS = 0;
    int K_LFD_NR = 0;
    int K_NR = 0;
    QString K_NR_ANL;
    QString K_KDN_ZNR;
    QDate K_DAT_BEARB;
    QString K_POS_NR;
    int K_REVIS = 0;
    QString K_KDN_REVIS;
    QString K_BEARB;
    QString K_CALC_NR;
    int K_ABHG_ANZ = 0;
    double K_GEW_GES = 0.0;    ///< one support, in the list's weight unit
    double CALC_PRS_TGK = 0.0; ///< all identical supports, converted
    double CALC_GEW_GES = 0.0; ///< all identical supports
    double PRS_MIN = 0.0;      ///< lowest unit price of the drawing's parts
    QString CALC_PRS_TGK_STR;
    bool Unpriced() const { return PRS_MIN <= 0.0; }
};

struct THangerMarkList
{
    std::vector<THangerMarkRow> rows;
    double weightSum = 0.0;
    double priceSum = 0.0;
    bool missingPrice = false;
    QString weightText; ///< Egew
    QString priceText;  ///< Eprs
};

/// The drawings `keys` of the project database that have parts, ordered by
/// user and running number. Throws zapra::db::DbError.
THangerMarkList BuildHangerMarkList(db::Connection &project, std::span<const qint64> keys,
                                    const THangerListOptions &options);
/// The text file's lines (header, one line per row: ten fields, eleven with
/// prices); words in the language of the caller's scope.
QStringList HangerMarkTextLines(const THangerMarkList &list, const THangerListOptions &options);
/// Sheet "Hanger mark listing": headers, rows 3..n+2, total row n+4.
void FillHangerMarkWorkbook(excel::TWorkbook &book, const THangerMarkList &list, const THangerListOptions &options);

// ---- hanger data list

/// The values of a drawing with a hanger and those computed from them: the
/// hanger data list's row, and the extended transfer's hanger columns.
struct THangerValues
{
    qint64 K_F_NR_AUS = 0;
    int K_LFD_NR = 0;
    int K_NR = 0;
    QString K_NR_ANL;
    QString K_KDN_REVIS;
    int K_FDIFF_EFF = 0;
    QString K_POS_NR;
    double K_BLOCKIER = 0.0;
    int K_ABHG_ANZ = 0;
    double K_LAST_AUSG = 0.0;
    double K_LAST_BLOK = 0.0;
    double K_FDR_RATE = 0.0;
    bool K_KALWAR_KZ = false;
    bool K_EINH_KZ = false;
    double K_LAST = 0.0;
    double K_WEG_X = 0.0;
    double K_WEG_Y = 0.0;
    double K_WEG_Z = 0.0;
    double K_ARBWEG = 0.0;
    qint64 K_STA_NRN = 0;
    bool K_KERNTECH = false;
    bool K_KATA_KZ = false;
    QString K_CALC_NR;
    double K_GEW_EIGEN = 0.0;
    // the catalogue row of the hanger (empty when there is none)
    QString STA_L_NR, STA_L_NR_K, STA_KBEZ, STA_L_NR_I, STA_L_NR_K_I;
    /// Hangers of all identical supports: K_ABHG_ANZ × the hanger part's
    /// quantity, two per support when the parts list lacks the hanger.
    int K_HAENGER_ANZ = 0;
    double K_GEW_GES = 0.0; ///< kg of all identical supports
    double K_PRS_GES = 0.0; ///< price of all identical supports
    /// A part of the drawing is priced on request (price 0): the drawing's
    /// price is then on request too, whatever the others add up to. Extra
    /// items never are, and a drawing without parts has a price of 0.
    bool PriceOnRequest = false;
    /// The drawing has parts (a support the calculation refused is stored
    /// without any): only then does a weight of 0 mean a weight unknown.
    bool HasParts = true;
    /// The drawing has a price to show as a number.
    bool Priced() const { return !PriceOnRequest; }
    /// Parts without a weight: the drawing's weight is not known.
    bool WeightUnknown() const { return HasParts && CALC_GEW_GES <= 0.0; }
    // computed
    QString CALC_ZNR;
    QString CALC_BEZ;
    double CALC_FDR_RATE = 0.0;
    double CALC_WEG_X = 0.0;
    double CALC_WEG_Y = 0.0;
    double CALC_WEG_Z = 0.0;
    double CALC_BLOCKIER = 0.0;
    double CALC_K_LAST = 0.0;
    double CALC_LAST_BLOK = 0.0;
    double CALC_GEW_GES = 0.0;
    QString CALC_GEW_GES_STR;
    double CALC_ARBWEG = 0.0;
    double CALC_GEW_EIGEN = 0.0;
    double CALC_PRS_GES = 0.0;
    QString CALC_PRS_GES_STR;
    QString CALC_TYP_NR;
};

/// The drawing columns both hanger lists select first, in this order, from
/// KONSTR10 aliased K, followed by the hanger part's quantity; the caller
/// appends its own columns after a comma.
QString HangerValueColumns();

/// Fills the values read by HangerValueColumns() (the first 25 columns of
/// the query's row), K_HAENGER_ANZ included.
void ReadHangerValues(const QSqlQuery &query, THangerValues &row);

/// The price total of a workbook's rows 3..n+2 in (row, column): their sum,
/// or `onRequestText` when a row is on request.
void PriceTotalCell(excel::TWorkbook &book, int row, int column, int n, bool onRequest, const QString &onRequestText);

/// The hanger numbers that make a support a hanger support.
bool IsHangerNumber(qint64 staNrn);

/// The computed fields of a row from its read values and the options;
/// `unpriced` is the text of a price of 0 ("a.A." or "O/R", "*" added).
void ComputeHangerValues(THangerValues &row, const THangerListOptions &options, const QString &unpriced);

/// The catalogue row of each hanger number (PGSTAT of the system database),
/// read for the numbers given only.
struct THangerCatalogueRow
{
    QString STA_L_NR, STA_L_NR_K, STA_KBEZ, STA_L_NR_I, STA_L_NR_K_I;
};
QHash<qint64, THangerCatalogueRow> ReadHangerCatalogueRows(db::Connection &system, const std::vector<qint64> &numbers);

struct THangerDataList
{
    std::vector<THangerValues> rows;
    bool PriceIsNull = false;
    bool WeightIsNull = false;
    double GESAMT_GEW = 0.0;
    double GESAMT_PRS = 0.0;
    QString weightText; ///< EditGESAMT_GEW
    QString priceText;  ///< EditGESAMT_PRS
};

/// The drawings among `keys` with a hanger (one row each), ordered by user
/// and running number. Throws zapra::db::DbError.
THangerDataList BuildHangerDataList(db::Connection &project, db::Connection &system, std::span<const qint64> keys,
                                    const THangerListOptions &options);
QStringList HangerDataTextLines(const THangerDataList &list, const THangerListOptions &options);
/// Sheet "Hanger data listing": headers, rows 3..n+2, total row n+4.
void FillHangerDataWorkbook(excel::TWorkbook &book, const THangerDataList &list, const THangerListOptions &options);

} // namespace zapra::lists
