#include "data/DM_ZAPRA_GLOBDAT.h"

#include "common/SplashScreen.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DataLog.h"
#include "data/DataModules.h"
#include "data/uDataLocations.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>
#include <QThread>

#include <limits>
#include <optional>

using zapra::db::Dataset;
using zapra::db::DbError;
using zapra::db::Filter;

QStringList TDM_ZAPRA_GLOBDAT::TableNames()
{
    return {QStringLiteral("DXF_CFG"), QStringLiteral("FIRDAT"), QStringLiteral("USERSETTINGS"), QStringLiteral("APPSETTINGS")};
}

TDM_ZAPRA_GLOBDAT::TDM_ZAPRA_GLOBDAT(const zapra::db::ConnectionDefs &defs, const QString &loginName)
    : ZAPRA_GLBDB(QString::fromLatin1(ConnectionName))
    , DXF_CFG(ZAPRA_GLBDB, QStringLiteral("DXF_CFG"))
    , FIRDAT(ZAPRA_GLBDB, QStringLiteral("FIRDAT"))
    , USERSETTINGS(ZAPRA_GLBDB, QStringLiteral("USERSETTINGS"))
    , APPSETTINGS(ZAPRA_GLBDB, QStringLiteral("APPSETTINGS"))
    , m_loginName(loginName)
{
    FIRDAT.setIndexFieldNames(QStringLiteral("F_NR"));
    FIRDAT.setBeforePost([this](Dataset &d) { CheckRunningNumber(d); });
    try {
        const auto def = defs.find(QString::fromLatin1(zapra::data::GlbDbDefinition));
        if (!def)
            throw DbError(QStringLiteral("Connection definition %1 not found").arg(QLatin1String(zapra::data::GlbDbDefinition)));
        ZAPRA_GLBDB.open(*def);
        const zapra::db::ReadTransaction opening(ZAPRA_GLBDB);
        // The user's row is read at once (below); the other tables' rows
        // when someone first needs them.
        for (Dataset *table : {&DXF_CFG, &FIRDAT, &USERSETTINGS, &APPSETTINGS}) {
            qCDebug(lcData, "Table \"%s\" will be opened", qPrintable(table->tableName()));
            table->setRowsOnDemand(table != &FIRDAT);
            table->open();
        }
    } catch (const DbError &e) {
        DataModuleFatalEnd(FatalOpeningText(QStringLiteral("Exception during opening conZAPRA_GLOBDAT:"), e.message()));
    }
    if (!ZAPRA_GLBDB.isOpen())
        DataModuleFatalEnd(QStringLiteral("conZAPRA_GLOBDAT IS NOT OPEN !!!!!!!!!!!!! \rProgram will be aborted now !"));
    if (!FIRDAT.isActive())
        DataModuleFatalEnd(QStringLiteral("Table FirDat IS NOT OPEN !!!!!!!!!\rProgram will be terminated now !"));

    // The login is compared as a value, never spliced into a statement.
    try {
        FIRDAT.setFilter(Filter::equals(QStringLiteral("F_USER"), loginName, Qt::CaseInsensitive));
        FIRDAT.setFiltered(true);
        FIRDAT.first();
        if (!FIRDAT.isEmpty())
            FIRDAT.field(QStringLiteral("F_NR")).asInteger();
    } catch (const DbError &e) {
        if (ZAPRA_GLBDB.inTransaction())
            ZAPRA_GLBDB.rollback();
        DataModuleFatalEnd(e.message());
    }
}

void TDM_ZAPRA_GLOBDAT::CheckRunningNumber(Dataset &firdat)
{
    // Only a change of the counter itself is checked, so that other edits of
    // the user's row stay possible when the numbers run out.
    if (!firdat.isChanged(QStringLiteral("F_LFD_NR")))
        return;
    QString v;
    try {
        v = firdat.field(QStringLiteral("F_LFD_NR")).asString().trimmed();
    } catch (const std::exception &e) {
        RefuseCounter(QStringLiteral("Error while retrieving counter column \"F_LFD_NR\" value!\r\n") + QString::fromUtf8(e.what()));
    }
    if (v.isEmpty())
        RefuseCounter(QStringLiteral("Counter must have a value"));
    bool ok = false;
    const qlonglong value = v.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        RefuseCounter(QStringLiteral("Entered value for Counter must be an integer"));
    CheckCounterValue(value);
}

void TDM_ZAPRA_GLOBDAT::RefuseCounter(const QString &text)
{
    CloseSplashScreenForMessage();
    MsgErrorOk(text);
    throw zapra::db::AbortPost();
}

void TDM_ZAPRA_GLOBDAT::CheckCounterValue(qlonglong value)
{
    if (value < 1)
        RefuseCounter(QStringLiteral("Counter value must be at least 1"));
    if (!DrawingCounterAccepts(value))
        RefuseCounter(QStringLiteral("No further drawing number avaialble (Max. %1)\r\nIt is not possible to continue with a new support !")
                          .arg(MaxLfdNr));
    if (value + 1 > LfdNrWarningFrom) {
        CloseSplashScreenForMessage();
        MsgWarningOk(QStringLiteral("Only few drawing numbers left (Max. %1 !)").arg(MaxLfdNr));
    }
}

namespace {

/// Whether a statement failed because another transaction changed or locked
/// the same row (Firebird reports it when that transaction commits).
bool IsUpdateConflict(const DbError &e)
{
    const QString text = e.message();
    return text.contains(QLatin1String("update conflicts with concurrent update"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("deadlock"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("lock conflict"), Qt::CaseInsensitive);
}

} // namespace

bool TDM_ZAPRA_GLOBDAT::GetNextLfdNr(QString *error, std::int32_t *taken)
{
    // The number is taken in the database, not from the cached row: two
    // workstations of one login may take numbers at the same moment, and
    // each must get one of its own. Of two transactions raising the counter
    // at once, the later one fails when the first commits; it tries again
    // in a new transaction, which reads the committed counter.
    constexpr int attempts = 50;
    try {
        if (FIRDAT.isEmpty())
            throw DbError(QStringLiteral("No user row to take a drawing number from"));
        const std::int32_t userNr = FIRDAT.field(QStringLiteral("F_NR")).asInteger();
        std::int32_t counter = 0;
        for (int attempt = 1;; ++attempt) {
            try {
                zapra::db::TransactionGuard guard(ZAPRA_GLBDB);
                {
                    QSqlQuery raised = ZAPRA_GLBDB.exec(
                        QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = F_LFD_NR + 1 WHERE F_NR = ? RETURNING F_LFD_NR"),
                        {userNr});
                    if (!raised.next() || raised.value(0).isNull())
                        throw DbError(QStringLiteral("The user row to take a drawing number from is gone"));
                    counter = raised.value(0).toInt();
                }
                CheckCounterValue(counter);
                guard.commit();
                break;
            } catch (const DbError &e) {
                if (attempt >= attempts || !IsUpdateConflict(e))
                    throw;
                QThread::msleep(static_cast<unsigned long>(5 + (attempt * 7) % 23));
            }
        }
        if (taken)
            *taken = counter - 1;
        RefreshUserRow();
        return true;
    } catch (const std::exception &e) {
        RefreshUserRow();
        if (error)
            *error = dynamic_cast<const zapra::db::AbortPost *>(&e) ? QStringLiteral("The drawing counter refused the number")
                                                                    : QString::fromUtf8(e.what());
        return false;
    }
}

void TDM_ZAPRA_GLOBDAT::RefreshUserRow()
{
    // The cached row follows the counter the database holds now.
    try {
        if (FIRDAT.state() != Dataset::State::Browse)
            FIRDAT.cancel();
        FIRDAT.refresh();
    } catch (const DbError &refreshError) {
        qWarning("FIRDAT cannot be read again: %s", refreshError.what());
    }
}
