#include "data/Check_HD_Set.h"

#include "data/DM_ZAPRA_PRJDB.h"
#include "data/uZapraV10Config.h"
#include "platform/db/DbError.h"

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

} // namespace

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
    bool ok = false;
    const qlonglong kbez = TypeCodeText.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    Dataset &table = TypeInHd();
    FilterTo(table, ProjectAndType(ZapraConfig().CurrentProject().GetProjectId(), kbez));
    return !table.isEmpty() && table.field(QStringLiteral("HD_KZ")).asBoolean();
}
