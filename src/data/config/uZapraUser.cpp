/*
 * Identifies the current user by filtering the shared FIRDAT dataset on the login name and keeping
 * the F_NR of the one matching row as text. The constructor needs the global data module to exist
 * already, and it leaves its filter switched on in FIRDAT.
 */
#include "data/config/uZapraUser.h"

#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/uDataLocations.h"
#include "platform/db/DbError.h"

#include <stdexcept>

using zapra::db::Filter;

QString GetWindowsUserName()
{
    const QString name = zapra::data::currentLoginName();
    if (name.isEmpty())
        throw std::runtime_error("The login name of the current user cannot be determined");
    return name;
}

TZapraUser::TZapraUser()
{
    // Tested outside the try block, so a missing data module reaches the caller as an exception
    // and not as a message box with exit code 3.
    if (!DM_ZAPRA_GLOBDAT)
        throw std::runtime_error("TCustomStorableProperty.Create: Globale variable DM_ZAPRA_GLOBDAT not initialized yet!");
    zapra::db::Dataset &firdat = DM_ZAPRA_GLOBDAT->FIRDAT;
    int count = 0;
    // Declared before the try block because the message at the end still describes it.
    Filter filter;
    try {
        filter = Filter::equals(QStringLiteral("F_USER"), DM_ZAPRA_GLOBDAT->LoginName(), Qt::CaseInsensitive);
        firdat.setFilter(filter);
        firdat.setFiltered(true);
        if (!firdat.isActive())
            firdat.open();
        count = firdat.recordCount();
        // With 0 or 2 matches the code runs on to the message below, which reports that count.
        if (count == 1) {
            firdat.first();
            fSerialNumber = firdat.field(QStringLiteral("F_NR")).asString();
            return;
        }
    } catch (const std::exception &e) {
        MessageFormShow(QStringLiteral("Error while retriving user information from database :\r\nError: %1")
                            .arg(QString::fromUtf8(e.what())),
                        mtCustom, mbOKOnly, 0, false);
        TerminateProgram(3);
    }
    MessageFormShow(QStringLiteral("Database user informnation invalid!\r\nRecord count = %1\r\nFilter = \"%2\"")
                        .arg(count)
                        .arg(filter.describe()),
                    mtCustom, mbOKOnly, 0, false);
    TerminateProgram(2);
}
