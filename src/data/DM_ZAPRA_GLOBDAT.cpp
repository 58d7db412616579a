#include "data/DM_ZAPRA_GLOBDAT.h"

#include "common/SplashScreen.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DataLog.h"
#include "data/DataModules.h"
#include "data/uDataLocations.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <limits>
#include <optional>

using zapra::db::Dataset;
using zapra::db::DbError;
using zapra::db::Filter;

TDM_ZAPRA_GLOBDAT::TDM_ZAPRA_GLOBDAT(const zapra::db::ConnectionDefs &defs, const QString &loginName)
    : ZAPRA_GLBDB(QStringLiteral("ZAPRA_GLBDB"))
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
        for (Dataset *table : {&DXF_CFG, &FIRDAT, &USERSETTINGS, &APPSETTINGS}) {
            qCDebug(lcData, "Table \"%s\" will be opened", qPrintable(table->tableName()));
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
    auto refuse = [](const QString &text) {
        CloseSplashScreenForMessage();
        MsgErrorOk(text);
        throw zapra::db::AbortPost();
    };
    QString v;
    try {
        v = firdat.field(QStringLiteral("F_LFD_NR")).asString().trimmed();
    } catch (const std::exception &e) {
        refuse(QStringLiteral("Error while retrieving counter column \"F_LFD_NR\" value!\r\n") + QString::fromUtf8(e.what()));
    }
    if (v.isEmpty())
        refuse(QStringLiteral("Counter must have a value"));
    bool ok = false;
    const qlonglong value = v.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        refuse(QStringLiteral("Entered value for Counter must be an integer"));
    if (value < 1)
        refuse(QStringLiteral("Counter value must be at least 1"));
    if (value + 1 >= MaxLfdNr + 1)
        refuse(QStringLiteral("No further drawing number avaialble (Max. %1)\r\nIt is not possible to continue with a new support !")
                   .arg(MaxLfdNr));
    if (value + 1 > LfdNrWarningFrom) {
        CloseSplashScreenForMessage();
        MsgWarningOk(QStringLiteral("Only few drawing numbers left (Max. %1 !)").arg(MaxLfdNr));
    }
}

bool TDM_ZAPRA_GLOBDAT::GetNextLfdNr(QString *error)
{
    try {
        if (FIRDAT.isEmpty())
            throw DbError(QStringLiteral("No user row to take a drawing number from"));
        zapra::db::TransactionGuard guard(ZAPRA_GLBDB);
        FIRDAT.edit();
        FIRDAT.field(QStringLiteral("F_LFD_NR")).setValue(FIRDAT.field(QStringLiteral("F_LFD_NR")).asInteger() + 1);
        FIRDAT.post();
        guard.commit();
        return true;
    } catch (const std::exception &e) {
        FIRDAT.cancel();
        // The cached row may hold the number the rollback took back.
        try {
            FIRDAT.refresh();
        } catch (const DbError &refreshError) {
            qWarning("FIRDAT cannot be read again: %s", refreshError.what());
        }
        if (error)
            *error = dynamic_cast<const zapra::db::AbortPost *>(&e) ? QStringLiteral("The drawing counter refused the number")
                                                                    : QString::fromUtf8(e.what());
        return false;
    }
}
