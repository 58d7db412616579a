#pragma once

// Part prices in the project currency. The catalogue table PGCURE holds a
// net price per price list (currency), part number and, for parts priced
// by size, width, with a second price for hot-dip galvanised parts and
// factors for special pipe material. The currency of a project database is
// kept in its first project row.

#include <QLocale>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

/// The price list in use, 1 or 2 (0 until GetProjectCurrency ran).
inline std::int32_t ProjectCurrency = 0;

/// The price of the part (galvanised: the galvanised price; with UseFactor
/// times the factor for special pipe material). Width 0 takes the part's
/// first row whatever its width, any other width exactly that width.
/// Never throws: a blank part number, a missing row or a failed search give 0.
double GetPartPrice(const QString &PartNr, std::int16_t Width, bool Galvanised, bool UseFactor);

struct TPartPriceTable;
struct TPartPriceEntry;

/// The price rows of one part number, looked up once and priced many times
/// without allocating: for readers that price the same catalogue rows
/// again and again. Keeps the price table it was found in alive; it answers
/// from that table, so take it anew when the catalogue changes
/// (CatalogueGeneration).
class TPartPriceRows
{
public:
    /// No rows: the part number was blank or has no price, or the prices
    /// could not be read.
    bool IsEmpty() const { return m_entries == nullptr; }

private:
    friend TPartPriceRows FindPartPriceRows(const QString &PartNr);
    friend double GetPartPrice(const TPartPriceRows &Rows, std::int16_t Width, bool Galvanised, bool UseFactor);

    std::shared_ptr<const TPartPriceTable> m_table;
    const std::vector<TPartPriceEntry> *m_entries = nullptr;
};

/// The price rows of the part (of every price list). Never throws: a
/// failure is logged and gives no rows.
TPartPriceRows FindPartPriceRows(const QString &PartNr);
/// GetPartPrice of the part whose rows these are: the same answer, in the
/// current ProjectCurrency.
double GetPartPrice(const TPartPriceRows &Rows, std::int16_t Width, bool Galvanised, bool UseFactor);

/// As GetPartPrice, but a width other than 0 takes the row of the smallest
/// width at or above it. A part number beginning with "934" is priced per
/// weight of the parts it covers: times KB_GEW x KB_ANZ of the support's
/// first parts-list row whose part number begins with 4, 36 or 37.
double GetPartPriceByWidth(const QString &PartNr, int Width, bool Galvanised, bool UseFactor, std::int64_t SupportKey);

/// The number a stored parts-list row is priced by: its part number, except
/// for a position of its own number (inlay plates, the shear lug, the inlay
/// strip: KB_BTL_8 810xxxxx), whose whole number is the order text
/// (`addition`), the part number column keeping only its first six
/// characters.
QString StoredRowPriceNumber(const QString &partNr, const QString &addition, std::int64_t key8);

/// Recomputes KB_PRS of every parts-list row of every support of the
/// current project. Runs in one transaction (the caller's, when it has
/// one): a database error rolls everything back and reaches the caller.
/// Leaves KONSTR filtered to the current project.
void RecalcProjectPrices();

/// The currency of the project database (1 or 2), also stored in
/// ProjectCurrency; without a stored one, the default of the system's
/// language.
int GetProjectCurrency();

/// 2 for the languages whose price list is the second one (US English,
/// Mexican Spanish, Canadian English), else 1.
int DefaultCurrencyForLanguage(const QLocale &locale);
/// DefaultCurrencyForLanguage of the system's locale.
int DefaultCurrencyByLanguage();

/// Stores the currency (1 or 2; anything else as "not set") in the first
/// project row. True when it was stored; a failure is logged, not thrown,
/// and ProjectCurrency is left as it was (call GetProjectCurrency again).
bool SetProjectCurrency(int Currency);
