/*
 * Opens the catalogue database and its tables once, at construction. Sort fields and filters are
 * set first, then the connection is opened and the tables follow inside one read transaction. A
 * table that fails is recorded in UnavailableTables and the loop goes on, whereas a failed
 * connection or a closed ABHGNR ends the program.
 */
#include "data/DM_ZAPRA_SYSDB.h"

#include "data/DataLog.h"
#include "data/DataModules.h"
#include "data/uDataLocations.h"
#include "data/config/uZapraV10Config.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlTrace.h"
#include "platform/db/Transaction.h"

#include <QtGlobal>

using zapra::db::Dataset;
using zapra::db::DbError;
using zapra::db::Filter;

// Members are initialised in the order the header declares them, so the connection has to stay
// declared ahead of the datasets that receive it here.
TDM_ZAPRA_SYSDB::TDM_ZAPRA_SYSDB(const zapra::db::ConnectionDefs &defs)
    : ZAPRA_SYSDB(QString::fromLatin1(ConnectionName))
    , TXTTAB(ZAPRA_SYSDB, QStringLiteral("TXTTAB"))
    , ABHGDB(ZAPRA_SYSDB, QStringLiteral("ABHGNR"))
    , TYPDB(ZAPRA_SYSDB, QStringLiteral("HAENGER"))
    , TYPDBSH(ZAPRA_SYSDB, QStringLiteral("HAENGER_SH"))
    , DURDATDB(ZAPRA_SYSDB, QStringLiteral("DURDAT"))
    , TempDB(ZAPRA_SYSDB, QStringLiteral("TEMDAT"))
    , PGCOOL(ZAPRA_SYSDB, QStringLiteral("PGCLDSTA"))
    , PGSTAT(ZAPRA_SYSDB, QStringLiteral("PGSTAT"))
    , PGRSRL(ZAPRA_SYSDB, QStringLiteral("PGRSRSL"))
    , PGDYNA(ZAPRA_SYSDB, QStringLiteral("PGDYNA"))
    , PGCURE(ZAPRA_SYSDB, QStringLiteral("PGCURE"))
    , RESTDATEN(ZAPRA_SYSDB, QStringLiteral("PGREST"))
    , WST(ZAPRA_SYSDB, QStringLiteral("WST"))
{
    // The statement trace runs only when the trace setting is on.
    ZapraConfig().DBtrace().ApplyToConnections();

    ABHGDB.setIndexFieldNames(QStringLiteral("A_NR"));
    DURDATDB.setIndexFieldNames(QStringLiteral("D_MAX_ABS"));
    DURDATDB.setFilter(Filter::greater(QStringLiteral("D_R_DM"), 30));
    PGCOOL.setIndexFieldNames(QStringLiteral("CLD_NRN"));
    PGSTAT.setIndexFieldNames(QStringLiteral("STA_NRN"));
    PGRSRL.setIndexFieldNames(QStringLiteral("RSL_NRN"));
    PGDYNA.setIndexFieldNames(QStringLiteral("DYN_NRN"));
    // The bound is exclusive and is passed as text, unlike the number 30 given for D_R_DM.
    RESTDATEN.setFilter(Filter::greater(QStringLiteral("STA_L_NR"), QStringLiteral("100000")));
    RESTDATEN.setFiltered(true);

    try {
        const auto def = defs.find(QString::fromLatin1(zapra::data::SysDbDefinition));
        // The throw lands in the outer handler below, so a missing definition ends the program the
        // same way as a failed connection.
        if (!def)
            throw DbError(QStringLiteral("Connection definition %1 not found").arg(QLatin1String(zapra::data::SysDbDefinition)));
        ZAPRA_SYSDB.open(*def);
        // Needs the open connection, and lasts until the end of the try block, so it spans the
        // opening of all the tables.
        const zapra::db::ReadTransaction opening(ZAPRA_SYSDB);
        // A catalogue table that fails to open is logged and the start goes
        // on; only the configurations are indispensable.
        for (Dataset *table : {&TXTTAB, &ABHGDB, &TYPDB, &TYPDBSH, &DURDATDB, &TempDB, &PGCOOL, &PGSTAT, &PGRSRL, &PGDYNA,
                               &PGCURE, &RESTDATEN, &WST}) {
            qCDebug(lcData, "Table \"%s\" will be opened", qPrintable(table->tableName()));
            // The readers serve the catalogue from copies of their own: the
            // rows here are read only if someone browses the table.
            table->setRowsOnDemand(true);
            // This inner try keeps one table's error away from the outer handler, which would end
            // the program and leave the remaining tables unopened.
            try {
                table->open();
            } catch (const DbError &e) {
                qWarning("Table \"%s\" cannot be opened: %s", qPrintable(table->tableName()), e.what());
                UnavailableTables << table->tableName() + QStringLiteral(": ") + e.message();
            }
        }
    } catch (const DbError &e) {
        DataModuleFatalEnd(FatalOpeningText(QStringLiteral("Exception during opening ZAPRA_SYSDB:"), e.message()));
    }
    if (!ZAPRA_SYSDB.isOpen())
        DataModuleFatalEnd(QStringLiteral("ZAPRA_SYSDB IS NOT OPEN !!!!!!!!!!!!! \rProgram will be aborted now !"));
    // An error on ABHGNR was already caught inside the loop, so this test is what makes that table
    // mandatory; the other tables may stay closed.
    if (!ABHGDB.isActive())
        DataModuleFatalEnd(QStringLiteral("ZAPRA_SYSDB : Table ABHGNR IS NOT OPEN !!!!!!!!!\rProgram will be terminated now !"));
}
