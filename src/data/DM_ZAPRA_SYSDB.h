#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/Dataset.h"

#include <QStringList>

/// The catalogue database (read only) and its tables, open for the run.
class TDM_ZAPRA_SYSDB
{
public:
    /// The name of the module's connection (opened ahead at the start).
    static constexpr const char *ConnectionName = "ZAPRA_SYSDB";

    /// Connects through the definition ZAPRA_SYSDB_10_0_0 and opens every
    /// table; a failure of the connection or of ABHGNR ends the program.
    explicit TDM_ZAPRA_SYSDB(const zapra::db::ConnectionDefs &defs);

    zapra::db::Connection ZAPRA_SYSDB;
    zapra::db::Dataset TXTTAB;
    zapra::db::Dataset ABHGDB;
    zapra::db::Dataset TYPDB;
    zapra::db::Dataset TYPDBSH;
    zapra::db::Dataset DURDATDB;
    zapra::db::Dataset TempDB;
    zapra::db::Dataset PGCOOL;
    zapra::db::Dataset PGSTAT;
    zapra::db::Dataset PGRSRL;
    zapra::db::Dataset PGDYNA;
    zapra::db::Dataset PGCURE;
    zapra::db::Dataset RESTDATEN;
    zapra::db::Dataset WST;

    /// Tables that failed to open ("TABLE: reason"); their readers report
    /// them instead of failing obscurely later.
    QStringList UnavailableTables;
};

inline TDM_ZAPRA_SYSDB *DM_ZAPRA_SYSDB = nullptr;
