#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/Dataset.h"

/// The project database and its tables, open for the run.
class TDM_ZAPRA_PRJDB
{
public:
    /// The name of the module's connection (opened ahead at the start).
    static constexpr const char *ConnectionName = "ZAPRA_PRJDB";

    /// Connects through ZAPRA_PRJDB_10_0_0 and opens every table; any
    /// failure ends the program.
    explicit TDM_ZAPRA_PRJDB(const zapra::db::ConnectionDefs &defs);

    zapra::db::Connection ZAPRA_PRJDB;
    zapra::db::Dataset KONSTR;
    zapra::db::Dataset KONBTL;
    zapra::db::Dataset KONETR;
    zapra::db::Dataset PRJINF;
    zapra::db::Dataset MIV51;
    zapra::db::Dataset SAVESORT;
    zapra::db::Dataset TYPE_IN_HD;
};

inline TDM_ZAPRA_PRJDB *DM_ZAPRA_PRJDB = nullptr;
