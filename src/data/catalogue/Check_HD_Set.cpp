#include "data/catalogue/Check_HD_Set.h"

#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "platform/db/DbError.h"

#include <unordered_map>

using zapra::db::Dataset;
using zapra::db::Filter;

namespace {

Dataset &TypeInHd()
{
    if (!DM_ZAPRA_PRJDB)
        throw zapra::db::DbError(QStringLiteral("The project database is not open"));
    Dataset &table = DM_ZAPRA_PRJDB->TYPE_IN_HD;
    if (!table.isActive())
        table.open();
    return table;
}

// The values are compared as values: nothing is spliced into a statement.
void FilterTo(Dataset &table, const Filter &filter)
{
    table.setFilter(filter);
    table.setFiltered(true);
    table.first();
}

Filter ProjectAndType(std::int64_t prjinfId, std::int64_t kbez)
{
    return Filter::equals(QStringLiteral("PRJINF_ID"), QVariant::fromValue<qint64>(prjinfId))
           && Filter::equals(QStringLiteral("KBEZ"), QVariant::fromValue<qint64>(kbez));
}

/// The flags of one project by type code, built from TYPE_IN_HD once and
/// again after they changed (the dataset's rows read again or written, or
/// HdFlagsChanged): the readers ask for every part they read.
struct THdFlagTable
{
    bool valid = false;
    const Dataset *table = nullptr; // the module's dataset it was built from
    std::uint64_t rowsStamp = 0;    // and the state of its rows
    std::int64_t projectId = 0;
    std::unordered_map<std::int64_t, bool> flags;
};

/// The flags of the current project, the same for every support of it.
THdFlagTable HdFlagsOfProject;

THdFlagTable &HdFlagTable()
{
    return HdFlagsOfProject;
}

const THdFlagTable &CurrentHdFlagTable(std::int64_t projectId)
{
    THdFlagTable &cache = HdFlagTable();
    Dataset &table = TypeInHd();
    if (cache.valid && cache.table == &table && cache.rowsStamp == table.rowsStamp() && cache.projectId == projectId)
        return cache;
    cache.valid = false;
    cache.flags.clear();
    FilterTo(table, Filter::equals(QStringLiteral("PRJINF_ID"), QVariant::fromValue<qint64>(projectId)));
    // The first row of a type code answers, as a search on the table would.
    for (; !table.eof(); table.next())
        cache.flags.emplace(table.field(QStringLiteral("KBEZ")).asLargeInt(), table.field(QStringLiteral("HD_KZ")).asBoolean());
    cache.table = &table;
    cache.rowsStamp = table.rowsStamp();
    cache.projectId = projectId;
    cache.valid = true;
    return cache;
}

/// A type code given as text, blanks around it allowed; false when it is
/// not a number. No allocation for the usual short codes.
bool ParseTypeCode(QStringView text, std::int64_t &code)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 19)
        return false;
    bool ok = false;
    code = trimmed.toLongLong(&ok);
    return ok;
}

} // namespace

void HdFlagsChanged()
{
    HdFlagTable().valid = false;
}

void LoadHdFlags(T_HD_KZ_Rec_Array &Flags, std::int64_t PrjinfId)
{
    Dataset &table = TypeInHd();
    FilterTo(table, Filter::equals(QStringLiteral("PRJINF_ID"), QVariant::fromValue<qint64>(PrjinfId)));
    Flags.clear();
    for (; !table.eof(); table.next())
        Flags.push_back({table.field(QStringLiteral("KBEZ")).asLargeInt(), table.field(QStringLiteral("HD_KZ")).asBoolean()});
}

void SaveHdFlags(const T_HD_KZ_Rec_Array &Flags, std::int64_t PrjinfId)
{
    Dataset &table = TypeInHd();
    HdFlagsChanged();
    for (const T_HD_KZ_Rec &flag : Flags) {
        FilterTo(table, ProjectAndType(PrjinfId, flag.KBEZ));
        if (table.isEmpty()) {
            table.append();
            table.setValue(QStringLiteral("PRJINF_ID"), QVariant::fromValue<qint64>(PrjinfId));
            table.setValue(QStringLiteral("KBEZ"), QVariant::fromValue<qint64>(flag.KBEZ));
        } else {
            table.edit();
        }
        table.setValue(QStringLiteral("HD_KZ"), flag.HD_KZ ? 1 : 0);
        try {
            table.post();
        } catch (...) {
            table.cancel();
            throw;
        }
    }
}

bool GetHdFlag(const T_HD_KZ_Rec_Array &Flags, std::int64_t Kbez)
{
    for (const T_HD_KZ_Rec &flag : Flags)
        if (flag.KBEZ == Kbez)
            return flag.HD_KZ;
    return false;
}

void SetHdFlag(bool Value, T_HD_KZ_Rec_Array &Flags, std::int64_t Kbez)
{
    for (T_HD_KZ_Rec &flag : Flags)
        if (flag.KBEZ == Kbez) {
            flag.HD_KZ = Value;
            return;
        }
}

bool IsHdSetForType(const QString &TypeCodeText)
{
    return IsHdSetForType(QStringView(TypeCodeText));
}

bool IsHdSetForType(QStringView TypeCodeText)
{
    std::int64_t kbez = 0;
    if (!ParseTypeCode(TypeCodeText, kbez))
        return false;
    const THdFlagTable &table = CurrentHdFlagTable(ZapraConfig().CurrentProject().GetProjectId());
    const auto it = table.flags.find(kbez);
    return it != table.flags.end() && it->second;
}
