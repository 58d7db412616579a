#include "data/DM_ZAPRA_PRJDB.h"

#include "data/DataLog.h"
#include "data/DataModules.h"
#include "data/uDataLocations.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

using zapra::db::Dataset;
using zapra::db::DbError;

TDM_ZAPRA_PRJDB::TDM_ZAPRA_PRJDB(const zapra::db::ConnectionDefs &defs)
    : ZAPRA_PRJDB(QString::fromLatin1(ConnectionName))
    , KONSTR(ZAPRA_PRJDB, QStringLiteral("KONSTR10"))
    , KONBTL(ZAPRA_PRJDB, QStringLiteral("KONBTL10"))
    , KONETR(ZAPRA_PRJDB, QStringLiteral("KONETR10"))
    , PRJINF(ZAPRA_PRJDB, QStringLiteral("PRJINF10"))
    , MIV51(ZAPRA_PRJDB, QStringLiteral("MIV51"))
    , SAVESORT(ZAPRA_PRJDB, QStringLiteral("SAV_ORDER"))
    , TYPE_IN_HD(ZAPRA_PRJDB, QStringLiteral("TYPE_IN_HD"))
{
    try {
        const auto def = defs.find(QString::fromLatin1(zapra::data::PrjDbDefinition));
        if (!def)
            throw DbError(QStringLiteral("Connection definition %1 not found").arg(QLatin1String(zapra::data::PrjDbDefinition)));
        ZAPRA_PRJDB.open(*def);
        const zapra::db::ReadTransaction opening(ZAPRA_PRJDB);
        // Every table's rows are read when someone first needs them. The
        // support tables grow with the project (tens of thousands of
        // supports, 24 parts each), and the support record store reads and
        // writes by key. Nothing of the others is needed before the main
        // window shows, and reading PRJINF10 whole makes the engine build
        // the Unicode collation of its print language column for this
        // connection, which costs more than the rest of the module.
        for (Dataset *table : {&KONSTR, &KONBTL, &KONETR, &PRJINF, &MIV51, &SAVESORT, &TYPE_IN_HD}) {
            qCDebug(lcData, "Table \"%s\" will be opened", qPrintable(table->tableName()));
            table->setRowsOnDemand(true);
            table->open();
        }
    } catch (const DbError &e) {
        DataModuleFatalEnd(FatalOpeningText(QStringLiteral("Exception during opening KON_DB:"), e.message()));
    }
    if (!ZAPRA_PRJDB.isOpen())
        DataModuleFatalEnd(QStringLiteral("KON_DB IS NOT OPEN !!!!!!!!!!!!! \rProgram will be aborted now !"));
    if (!KONSTR.isActive())
        DataModuleFatalEnd(QStringLiteral("KON_DB : Table konstr IS NOT OPEN !!!!!!!!!\rProgram will be terminated now !"));
}
