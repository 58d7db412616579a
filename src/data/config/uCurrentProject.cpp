#include "data/config/uCurrentProject.h"

#include "data/DM_ZAPRA_PRJDB.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

#include <optional>
#include <stdexcept>

namespace {

zapra::db::Connection &projectConnection()
{
    if (!DM_ZAPRA_PRJDB)
        throw std::runtime_error("TCustomStorableProperty.Create: Globale variable DM_ZAPRA_PRJDB not initialized yet!");
    return DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
}

// The setting's key; checks first that the project module exists.
QString projectIdKey()
{
    projectConnection();
    return QStringLiteral("Actual PrjInf Record ID");
}

} // namespace

TCurrentProject::TCurrentProject(int userNumber)
    : fProperty(projectIdKey(), TConfigTypeEnum::ctInteger, userNumber)
{
    fProjectId = fProperty.IsStored() ? fProperty.GetAsInteger() : 1;
    fProperty.SetValue(fProjectId);
    ReadProjectRow();
}

void TCurrentProject::ReadProjectRow()
{
    zapra::db::Connection &connection = projectConnection();
    fProjectRowExists = false;
    bUniqueHangerMarkRequired = true;
    QSqlQuery q = connection.exec(QStringLiteral("SELECT PRJ_HANGERMARK_REQUIRED FROM PRJINF10 WHERE ID = ?"), {fProjectId});
    if (q.next()) {
        fProjectRowExists = true;
        bUniqueHangerMarkRequired = q.value(0).toInt() != 0;
    }
}

void TCurrentProject::SetProjectId(int id)
{
    if (id == fProjectId)
        return;
    fProjectId = id;
    fProperty.SetValue(id);
    ReadProjectRow();
}

void TCurrentProject::Save()
{
    fProperty.Save();
    if (!fProjectRowExists)
        return;
    try {
        // Inside a transaction of the caller (a change of the working
        // project) the write joins it.
        std::optional<zapra::db::TransactionGuard> guard;
        if (!projectConnection().inTransaction())
            guard.emplace(projectConnection());
        projectConnection().exec(QStringLiteral("UPDATE PRJINF10 SET PRJ_HANGERMARK_REQUIRED = ? WHERE ID = ?"),
                                 {bUniqueHangerMarkRequired ? 1 : 0, fProjectId});
        if (guard)
            guard->commit();
    } catch (const zapra::db::DbError &e) {
        // The project's flag is a convenience of the current project; the
        // setting itself is saved.
        qWarning("The hanger mark rule of project %d cannot be saved: %s", fProjectId, e.what());
    }
}
