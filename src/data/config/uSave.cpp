#include "data/config/uSave.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

#include <limits>
#include <optional>
#include <stdexcept>

QString ConfigTypeName(TConfigTypeEnum type)
{
    switch (type) {
    case TConfigTypeEnum::ctInteger: return QStringLiteral("ctInteger");
    case TConfigTypeEnum::ctString: return QStringLiteral("ctString");
    case TConfigTypeEnum::ctBoolean: return QStringLiteral("ctBoolean");
    }
    return {};
}

namespace {

QVariant emptyValue(TConfigTypeEnum type)
{
    switch (type) {
    case TConfigTypeEnum::ctInteger: return 0;
    case TConfigTypeEnum::ctString: return QString();
    case TConfigTypeEnum::ctBoolean: return false;
    }
    return {};
}

zapra::db::Connection &globalConnection()
{
    if (!DM_ZAPRA_GLOBDAT)
        throw std::runtime_error("TCustomStorableProperty.Create: Globale variable DM_ZAPRA_GLOBDAT not initialized yet!");
    return DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB;
}

bool textIsTrue(const QString &text)
{
    return text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text.trimmed() == QLatin1String("1");
}

} // namespace

TSingleStorableProperty::TSingleStorableProperty(const QString &name, TConfigTypeEnum type, int userNumber)
    : fConfig(TConfig::New(name, type, emptyValue(type))), fForeignKey(userNumber)
{
    globalConnection();
    Refresh();
}

void TSingleStorableProperty::Refresh()
{
    fConfig.Value = emptyValue(fConfig.Typ);
    fStored = false;
    try {
        // Prepared once per transaction: a collection reads all its
        // settings in one (see TStorablePropertiesCollection).
        std::optional<QString> found;
        globalConnection().execKept(
            QStringLiteral("SELECT \"VALUE\" FROM USERSETTINGS WHERE FIRDAT_F_NR = ? AND NAME = ?"),
            {fForeignKey, fConfig.Name}, [&found](QSqlQuery &q) {
                if (q.next())
                    found = q.value(0).toString();
            });
        if (!found)
            return;
        fStored = true;
        const QString text = *found;
        switch (fConfig.Typ) {
        case TConfigTypeEnum::ctInteger: {
            bool ok = false;
            const int v = text.trimmed().toInt(&ok);
            fConfig.Value = ok ? v : 0;
            break;
        }
        case TConfigTypeEnum::ctString:
            fConfig.Value = text;
            break;
        case TConfigTypeEnum::ctBoolean:
            fConfig.Value = textIsTrue(text);
            break;
        }
    } catch (const zapra::db::DbError &e) {
        // A setting that cannot be read takes its empty value.
        qWarning("Setting \"%s\" cannot be read: %s", qPrintable(fConfig.Name), e.what());
        fConfig.Value = emptyValue(fConfig.Typ);
    }
}

void TSingleStorableProperty::Save()
{
    zapra::db::Connection &connection = globalConnection();
    QString text;
    switch (fConfig.Typ) {
    case TConfigTypeEnum::ctInteger: {
        bool ok = false;
        const qlonglong v = fConfig.Value.toLongLong(&ok);
        if (ok && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            text = QString::number(v);
        } else {
            text = QStringLiteral("0");
            MessageFormShow(QStringLiteral("Field \"%1\" usersettings table record value set to 0").arg(fConfig.Name),
                            mtCustom, mbOKOnly, 0, false);
        }
        break;
    }
    case TConfigTypeEnum::ctString:
        text = fConfig.Value.toString();
        break;
    case TConfigTypeEnum::ctBoolean:
        text = fConfig.Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        break;
    }
    // Two runs of one user may save the same settings at the same moment
    // (each close writes them all, in the same order): one statement that
    // updates the row or inserts it, and, when the other run's write of the
    // same row committed while ours was under way, one more try in a fresh
    // transaction, which then sees that row and updates it. The last run to
    // close wins.
    const auto write = [&] {
        connection.exec(QStringLiteral("UPDATE OR INSERT INTO USERSETTINGS (FIRDAT_F_NR, NAME, TYPE, \"VALUE\") "
                                       "VALUES (?, ?, ?, ?) MATCHING (FIRDAT_F_NR, NAME)"),
                        {fForeignKey, fConfig.Name, ConfigTypeName(fConfig.Typ), text});
    };
    try {
        if (connection.inTransaction()) {
            // A caller's transaction (the options dialog saves settings with
            // its other writes) takes the write and decides about it.
            write();
        } else {
            for (int attempt = 1;; ++attempt) {
                try {
                    zapra::db::TransactionGuard guard(connection);
                    write();
                    guard.commit();
                    break;
                } catch (const zapra::db::DbError &e) {
                    if (attempt == 2 || !zapra::db::IsConcurrentWriteConflict(e))
                        throw;
                }
            }
        }
        fStored = true;
    } catch (const zapra::db::DbError &e) {
        MessageFormShow(QStringLiteral("User settings \"%1\" caused execption while saving\n\r%2").arg(fConfig.Name, e.message()),
                        mtCustom, mbOKOnly, 0, false);
        throw;
    }
}

bool TSingleStorableProperty::GetAsBoolean() const
{
    return fConfig.Value.typeId() == QMetaType::QString ? textIsTrue(fConfig.Value.toString()) : fConfig.Value.toBool();
}

double TSingleStorableProperty::GetAsDouble() const
{
    return fConfig.Value.toDouble();
}

int TSingleStorableProperty::GetAsInteger() const
{
    return fConfig.Value.toInt();
}

QString TSingleStorableProperty::GetAsString() const
{
    return fConfig.Value.toString();
}

TStorablePropertiesCollection::TStorablePropertiesCollection(const std::vector<TConfig> &configs, int userNumber)
{
    if (configs.empty())
        return;
    // Every setting of the collection in one transaction, not one each.
    const zapra::db::ReadTransaction reading(globalConnection());
    for (const TConfig &config : configs) {
        auto property = std::make_unique<TSingleStorableProperty>(config.Name, config.Typ, userNumber);
        fConfigs[config.Name] = property.get();
        fOrder.push_back(std::move(property));
    }
}

void TStorablePropertiesCollection::Save()
{
    for (const auto &property : fOrder)
        property->Save();
}

void TStorablePropertiesCollection::Refresh()
{
    const zapra::db::ReadTransaction reading(globalConnection());
    for (const auto &property : fOrder)
        property->Refresh();
}

TSingleStorableProperty *TStorablePropertiesCollection::Property(const QString &name) const
{
    const auto it = fConfigs.find(name);
    return it == fConfigs.end() ? nullptr : it->second;
}
