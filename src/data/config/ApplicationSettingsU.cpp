/*
 * Loads four named texts from the APPSETTINGS table into memory. The constructor runs Refresh,
 * which queries each setting separately, and the values then stay as read until the next Refresh.
 */
#include "data/config/ApplicationSettingsU.h"

#include "data/DM_ZAPRA_GLOBDAT.h"
#include "platform/db/DbError.h"

#include <QSqlQuery>

#include <stdexcept>

namespace {

// A missing row and a database error both give an empty text; only the log tells them apart.
QString readSetting(const QString &name)
{
    try {
        QSqlQuery q = DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB.exec(QStringLiteral("SELECT \"VALUE\" FROM APPSETTINGS WHERE NAME = ?"),
                                                         {name});
        return q.next() ? q.value(0).toString() : QString();
    } catch (const zapra::db::DbError &e) {
        qWarning("Application setting \"%s\" cannot be read: %s", qPrintable(name), e.what());
        return {};
    }
}

} // namespace

TApplicationSettings::TApplicationSettings()
{
    // Must precede Refresh: readSetting dereferences the module pointer and catches only DbError.
    if (!DM_ZAPRA_GLOBDAT)
        throw std::runtime_error("TCustomStorableProperty.Create: Globale variable DM_ZAPRA_GLOBDAT not initialized yet!");
    Refresh();
}

void TApplicationSettings::Refresh()
{
    fWebPage = readSetting(QStringLiteral("WEBPAGE"));
    fDownloadPage = readSetting(QStringLiteral("DOWNLOADPAGE"));
    fCatalog = readSetting(QStringLiteral("CATALOG"));
    fExlrAccessCode = readSetting(QStringLiteral("EXLR_ACCESS_CODE"));
    // Empty here also covers a failed read.
    if (fExlrAccessCode.isEmpty())
        fExlrAccessCode = QString::fromLatin1(DefaultExtendedLoadRangeCode);
}
