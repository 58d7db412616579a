#include "platform/registry/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace zapra::registry {

namespace {

QString &HiveOverride(TRootKey root)
{
    static QString user, machine;
    return root == TRootKey::CurrentUser ? user : machine;
}

/// "\Software\TRAVIK\" -> "Software/TRAVIK"; empty parts dropped.
QString GroupOf(const QString &key)
{
    QStringList parts = QString(key).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'),
                                                                                        Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

} // namespace

ERegistryException::ERegistryException(const QString &message) : std::runtime_error(message.toStdString()) {}

QString HiveFile(TRootKey root)
{
    if (!HiveOverride(root).isEmpty())
        return HiveOverride(root);
    if (root == TRootKey::LocalMachine)
        return QStringLiteral("/etc/xdg/zapra/registry/HKEY_LOCAL_MACHINE.ini");
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir(base).absolutePath() + QStringLiteral("/zapra/registry/HKEY_CURRENT_USER.ini");
}

void SetHiveFile(TRootKey root, const QString &fileName)
{
    HiveOverride(root) = fileName;
}

TRegistry::TRegistry(TRootKey root) : fRoot(root) {}

TRegistry::~TRegistry() = default;

bool TRegistry::KeyExists(const QString &key) const
{
    const QString group = GroupOf(key);
    if (group.isEmpty())
        return true;
    const QString file = HiveFile(fRoot);
    if (!QFileInfo(file).isFile())
        return false;
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    settings.beginGroup(group);
    return !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
}

bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    CloseKey();
    if (!canCreate && !KeyExists(key))
        return false;
    fSettings = std::make_unique<QSettings>(HiveFile(fRoot), QSettings::IniFormat);
    fCurrentKey = GroupOf(key);
    fReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString &key)
{
    CloseKey();
    if (!KeyExists(key))
        return false;
    fSettings = std::make_unique<QSettings>(HiveFile(fRoot), QSettings::IniFormat);
    if (fSettings->status() != QSettings::NoError) {
        fSettings.reset();
        return false;
    }
    fCurrentKey = GroupOf(key);
    fReadOnly = true;
    return true;
}

void TRegistry::CloseKey()
{
    if (fSettings && !fReadOnly)
        fSettings->sync();
    fSettings.reset();
    fCurrentKey.clear();
    fReadOnly = true;
}

bool TRegistry::ValueExists(const QString &name) const
{
    return fSettings && fSettings->contains(fCurrentKey + QLatin1Char('/') + name);
}

QString TRegistry::ValueText(const QString &name) const
{
    if (!fSettings)
        throw ERegistryException(QStringLiteral("No registry key is open"));
    const QVariant v = fSettings->value(fCurrentKey + QLatin1Char('/') + name);
    if (!v.isValid())
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    // An unquoted text with commas (edited by hand) reads as a list.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

int TRegistry::ReadInteger(const QString &name) const
{
    bool ok = false;
    const int value = ValueText(name).trimmed().toInt(&ok);
    if (!ok)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value;
}

bool TRegistry::ReadBool(const QString &name) const
{
    const QString text = ValueText(name).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value != 0;
}

QString TRegistry::ReadString(const QString &name) const
{
    return ValueText(name);
}

void TRegistry::WriteValue(const QString &name, const QString &text)
{
    if (!fSettings || fReadOnly)
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
    const QString file = HiveFile(fRoot);
    QDir().mkpath(QFileInfo(file).absolutePath());
    fSettings->setValue(fCurrentKey + QLatin1Char('/') + name, text);
    fSettings->sync();
    if (fSettings->status() != QSettings::NoError)
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

void TRegistry::WriteInteger(const QString &name, int value)
{
    WriteValue(name, QString::number(value));
}

void TRegistry::WriteBool(const QString &name, bool value)
{
    WriteValue(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TRegistry::WriteString(const QString &name, const QString &value)
{
    WriteValue(name, value);
}

} // namespace zapra::registry
