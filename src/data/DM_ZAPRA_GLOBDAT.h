#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/Dataset.h"

#include <QString>

/// The global database: users, per-user and application settings, DXF
/// settings. FIRDAT stays filtered to the current user's row for the run.
class TDM_ZAPRA_GLOBDAT
{
public:
    /// Connects through ZAPRA_GLBDB_10_0_0, opens every table and selects
    /// the user by `loginName` (ignoring case); failures end the program.
    TDM_ZAPRA_GLOBDAT(const zapra::db::ConnectionDefs &defs, const QString &loginName);

    /// Raises the user's running drawing number by one in a transaction of
    /// its own. False (after a rollback, with the reason in `error`) when
    /// the number could not be taken, so that no number is used twice.
    bool GetNextLfdNr(QString *error = nullptr);

    /// The login the user was selected by.
    QString LoginName() const { return m_loginName; }

    zapra::db::Connection ZAPRA_GLBDB;
    zapra::db::Dataset DXF_CFG;
    zapra::db::Dataset FIRDAT;
    zapra::db::Dataset USERSETTINGS;
    zapra::db::Dataset APPSETTINGS;

private:
    void CheckRunningNumber(zapra::db::Dataset &firdat);
    QString m_loginName;
};

inline TDM_ZAPRA_GLOBDAT *DM_ZAPRA_GLOBDAT = nullptr;

/// The highest running drawing number, and the number from which the
/// counter warns that few are left.
inline constexpr int MaxLfdNr = 99999;
inline constexpr int LfdNrWarningFrom = 99000;
