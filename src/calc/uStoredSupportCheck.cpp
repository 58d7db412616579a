#include "calc/uStoredSupportCheck.h"

#include "calc/uCalcContext.h"
#include "calc/uInputChecks.h"
#include "common/FormatSettings.h"
#include "common/LanguageModules.h"
#include "common/NumberText.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"

#include <cmath>
#include <exception>
#include <memory>
#include <unordered_set>

namespace {

/// Which of `parts` no row of the catalogue's part tables (those the part
/// selection fills the configuration slots from) has as its key.
std::unordered_set<qint64> PartsOfNoCatalogueRow(std::unordered_set<qint64> parts)
{
    const struct
    {
        const char *table;
        const char *key;
    } tables[] = {{"PGSTAT", "STA_NRN"}, {"PGRSRSL", "RSL_NRN"}, {"PGDYNA", "DYN_NRN"}, {"PGCLDSTA", "CLD_NRN"}};
    for (const auto &t : tables) {
        if (parts.empty())
            break;
        std::shared_ptr<const zapra::data::TCatalogueTable> table;
        try {
            table = zapra::data::CatalogueTable(QString::fromLatin1(t.table));
        } catch (const std::exception &) {
            continue; // a catalogue without the table has no parts of it
        }
        if (!table || !table->HasColumn(QString::fromLatin1(t.key)))
            continue;
        const int column = table->Column(QString::fromLatin1(t.key));
        for (int row = 0; row < table->RowCount() && !parts.empty(); ++row)
            if (!table->IsNull(row, column))
                parts.erase(qint64(std::llround(table->AsFloat(row, column))));
    }
    return parts;
}

QString NumberText(double value)
{
    return zapra::GeneralFloatText(value, ProgramDecimalSeparator());
}

} // namespace

QString StoredSupportFault()
{
    const TKFields &k = KFields;
    // The configuration: one the catalogue has, never the next higher one
    // the reader would take for a missing number.
    const int number = k.K_A_NR;
    bool known = number >= 101 && number <= 399;
    if (known) {
        try {
            ABHGLesen(number);
            known = T_ABHG_Rec.A_NR == number;
        } catch (const std::exception &) {
            known = false;
        }
    }
    if (!known)
        return TranslatedWindowText(QStringLiteral("The support names configuration %1, which the catalogue does "
                                                   "not have."))
            .arg(number);
    // Loads are stored as magnitudes: the import turns a negative load
    // round, the design takes none.
    const struct
    {
        const char *column;
        double value;
    } loads[] = {{"K_LAST", k.K_LAST}, {"K_HYDRO_LAST", k.K_HYDRO_LAST}, {"K_LAST_I", k.K_LAST_I},
                 {"K_HYDRO_LAST_I", k.K_HYDRO_LAST_I}};
    for (const auto &load : loads)
        if (load.value < 0)
            return TranslatedWindowText(QStringLiteral("The load %1 is negative (%2)."))
                .arg(QString::fromLatin1(load.column), NumberText(load.value));
    // The numbers the calculation and the drawing read, within their bounds.
    const T_TXT_FMT_Rec message = CalcMessage;
    const std::int16_t status = ReadStatus;
    const bool inRange = CheckCalculationInputs();
    const QString refusal = CalcMessage.Msg;
    CalcMessage = message;
    ReadStatus = status;
    if (!inRange)
        return refusal.trimmed();
    // The parts of the configuration slots: rows of the catalogue.
    std::unordered_set<qint64> parts;
    for (int slot = 1; slot <= TSlots<double>::Count; ++slot) {
        const double part = k.K_BTL_8[slot];
        if (part == 0)
            continue;
        if (!std::isfinite(part) || part < 0 || part > 99999999)
            return TranslatedWindowText(QStringLiteral("Part %1 of slot %2 is in no row of the catalogue."))
                .arg(NumberText(part))
                .arg(slot);
        parts.insert(qint64(std::llround(part)));
    }
    const std::unordered_set<qint64> unknown = PartsOfNoCatalogueRow(std::move(parts));
    for (int slot = 1; slot <= TSlots<double>::Count; ++slot)
        if (k.K_BTL_8[slot] != 0 && unknown.count(qint64(std::llround(k.K_BTL_8[slot]))) > 0)
            return TranslatedWindowText(QStringLiteral("Part %1 of slot %2 is in no row of the catalogue."))
                .arg(NumberText(k.K_BTL_8[slot]))
                .arg(slot);
    return {};
}

QString StoredSupportFault(const TSupportRow &row)
{
    TCalcContext context;
    return RunInContext(context, [&]() -> QString {
        try {
            ReadSupportRecord(row);
        } catch (const std::exception &e) {
            return TranslatedWindowText(QStringLiteral("The support cannot be read: %1")).arg(QString::fromUtf8(e.what()));
        }
        return StoredSupportFault();
    });
}
