#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/Dataset.h"

#include <QString>

#include <cstdint>

/// The global database: users, per-user and application settings, DXF
/// settings. FIRDAT stays filtered to the current user's row for the run.
class TDM_ZAPRA_GLOBDAT
{
public:
    /// The name of the module's connection (opened ahead at the start).
    static constexpr const char *ConnectionName = "ZAPRA_GLBDB";

    /// Connects through ZAPRA_GLBDB_10_0_0, opens every table and selects
    /// the user by `loginName` (ignoring case); failures end the program.
    TDM_ZAPRA_GLOBDAT(const zapra::db::ConnectionDefs &defs, const QString &loginName);
    /// The tables the module opens, in its order.
    static QStringList TableNames();

    /// Raises the user's running drawing number by one in the database, in
    /// a transaction of its own, and gives the number taken (the counter
    /// before it was raised) in `taken`; the cached FIRDAT row is read again.
    /// Workstations of one login taking numbers at once each get their own.
    /// False (after a rollback, with the reason in `error`) when the number
    /// could not be taken or the counter refused it (past its last number),
    /// so that no number is used twice.
    bool GetNextLfdNr(QString *error = nullptr, std::int32_t *taken = nullptr);

    /// The login the user was selected by.
    QString LoginName() const { return m_loginName; }

    zapra::db::Connection ZAPRA_GLBDB;
    zapra::db::Dataset DXF_CFG;
    zapra::db::Dataset FIRDAT;
    zapra::db::Dataset USERSETTINGS;
    zapra::db::Dataset APPSETTINGS;

private:
    void CheckRunningNumber(zapra::db::Dataset &firdat);
    /// The rules of a new counter value: refused (with the box, by
    /// AbortPost) below 1 or past the last number, a warning near it.
    void CheckCounterValue(qlonglong value);
    [[noreturn]] void RefuseCounter(const QString &text);
    void RefreshUserRow();
    QString m_loginName;
};

inline TDM_ZAPRA_GLOBDAT *DM_ZAPRA_GLOBDAT = nullptr;

/// The highest running drawing number, and the number from which the
/// counter warns that few are left.
inline constexpr int MaxLfdNr = 99999;
inline constexpr int LfdNrWarningFrom = 99000;

/// Whether the user's counter takes `value` as its next free number (the
/// rule the counter's check refuses by: below 1, or past the last number).
inline constexpr bool DrawingCounterAccepts(long long value)
{
    return value >= 1 && value + 1 < MaxLfdNr + 1;
}
