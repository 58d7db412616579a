#pragma once

// The catalogue window's parts list (table MIV8 of the project) without the
// window: the designation a part chosen by its part number is saved under,
// and the rows of the material list print with their running sums.

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace zapra::input {

/// The kinds of page 2 of the catalogue window.
enum class TCataloguePartKind { Static, Dynamic, Cold };

/// `STA_N6` of a part saved by its part number: for a static part with a
/// catalogue width above 0 the width is appended ("-300"), after "-HD" when
/// HD design is on and the part allows it; the K number replaces the part
/// number under increased requirements. Dynamic and cold parts: the K or the
/// plain part number.
QString PartNumberDesignation(TCataloguePartKind kind, const QString &partNumber, const QString &partNumberK,
                              double width, bool increasedRequirements, bool hdDesign, bool hdPossible);

/// What a search by property found and the design flags it is shown with.
struct TPropertySelection
{
    bool isHanger = true;
    QString partNumber;   ///< `STA_L_NR` / `RSL_L_NR`
    QString partNumberK;  ///< `STA_L_NR_K` / `RSL_L_NR_K`
    QString partNumberCN; ///< `RSL_L_NR_CN` (clamps)
    bool increasedRequirements = false; ///< `K_KERNTECH`
    bool cnNumbers = false;             ///< `K_RES_BOL1` (clamps)
    bool hdDesign = false;              ///< `K_HD_KZ`
    bool hdType = false;                ///< the row's type has the project's HD flag
    QChar diameterFlag = QLatin1Char(' '); ///< `K_RDM_KZ`: 'S' for a special diameter
    double width = 0.0;                 ///< `K_BREITE` (clamps)
};

/// The designation (`BTNUMMER`, then `STA_N6`) of a part found by property.
QString PropertySelectionDesignation(const TPropertySelection &s);

/// One row of MIV8 as the list holds it.
struct TMIV8Row
{
    QString STA_N6;
    QString KBEZ;
    QString WST; ///< material number as text
    double GEW = 0.0; ///< weight of one piece, kg
    double PRS = 0.0; ///< price of one piece
    QString UPOS;
    int QTY = 0;
    int BREITE = 0;
    double RDM = 0.0;
    double LAST_BETRIEB = 0.0;
    double BLOCKLAST = 0.0;
    int BLOCKIERUNG = 0;
    qint64 ZAEHLER = 0; ///< the row's running number (0: not stored yet)
};

/// One row of the print table (`MIV8MemTable`).
struct TMIV8PrintRow
{
    QString KBEZ;
    QString HangerMark;
    int WST = 0;
    QString WST_BEZ;
    QString CALC_PRS_STR;
    QString BT_NAME;
    QString N6;
    double PRS = 0.0; ///< quantity x price x exchange rate
    double GEW = 0.0; ///< quantity x weight, kg or pounds
    int ANZ = 0;
    QString GEW_STR;     ///< GEW, two decimals
    QString GES_GEW_STR; ///< running weight sum, two decimals
    double PRS_GES = 0.0; ///< running price sum
    /// A row up to this one is priced on request: the running price sum is
    /// no price, PRS_GES_STR is the on-request text with "*".
    bool PRS_GES_ON_REQUEST = false;
    QString PRS_GES_STR; ///< running price sum, two decimals, or the on-request text with "*"
};

/// The first column whose text is longer than MIV8 holds (`STA_N6` 16,
/// `UPOS` 32, `KBEZ` 4, `WST` 4), empty when the row fits: such a row is
/// refused before anything is written.
QString MIV8OverlongColumn(const TMIV8Row &row);

/// What the print table takes from the user's defaults and the catalogue.
struct TMIV8PrintSettings
{
    double exchangeRate = 1.0; ///< `F_TGKURS`
    bool weightsInKg = true; ///< `F_DRCK_GEW_KZ`; pounds when false
    QString onRequest = QStringLiteral("O/R"); ///< the print language's "O/R"
    QChar decimalSeparator = u'.'; ///< the program's, as every window writes numbers
    std::function<QString(int)> materialName; ///< WST.W_BZ of a number, empty when none
    std::function<QString(const QString &)> typeName; ///< product type name of a type code
};

/// The print table of the list rows in their order; the last row's sums
/// are the totals.
std::vector<TMIV8PrintRow> MIV8PrintTable(const std::vector<TMIV8Row> &rows, const TMIV8PrintSettings &settings);

/// What the export prices a row by (`GetPartPrice`): the first six
/// characters of `STA_N6`, the width, the HD price when character 8 is 'H'
/// (a "-HD" designation), the factor when the support's diameter flag is 'S'.
struct TMIV8PriceKey
{
    QString partNumber;
    int width = 0;
    bool hdPrice = false;
    bool withFactor = false;
};
TMIV8PriceKey MIV8PriceKey(const TMIV8Row &row, QChar diameterFlag);

/// round(value x 100) / 100, halves to the even hundredth.
double RoundHalfEvenToCents(double value);

/// The export's sheet: titles in row 1 (through `title`, the print
/// language), then one row per list row: No., hanger mark, description,
/// type, quantity, weight, material (empty when there is none), width, pipe
/// diameter, load, F(Bk), blocking, and the price only with prices shown: a
/// part without a price is priced on request, `onRequest` followed by "*".
/// Numbers are doubles rounded to cents or ints, texts QStrings; an empty
/// QVariant is a cell left empty.
std::vector<std::vector<QVariant>> MIV8SheetRows(const std::vector<TMIV8Row> &rows, bool withPrices,
                                                 const std::function<QString(const char *)> &title,
                                                 const std::function<QString(int)> &materialName,
                                                 const std::function<QString(const QString &)> &typeName,
                                                 const QString &onRequest = QStringLiteral("O/R"));

} // namespace zapra::input
