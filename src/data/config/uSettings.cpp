/*
 * Turns two macro lists of settings into a typed interface over the stored properties. The lists
 * are expanded once into the table of keys and types that the base class loads, and once into
 * getters and setters. These work on the values in memory, so a change reaches the database only
 * with Save. Settings marked Special get no generated accessors; theirs are written by hand and
 * replace unusable values.
 */
#include "data/config/uSettings.h"

#include <QLocale>

namespace {

std::vector<TConfig> settingsTable()
{
    std::vector<TConfig> table;
// The order of the lists is also the order in which the collection loads and saves the settings.
#define ZAPRA_SETTING_ENTRY(key, kind, name, rule) table.push_back(TConfig::New(QStringLiteral(key), TConfigTypeEnum::kind));
    ZAPRA_SETTINGS_FIRST_GROUP(ZAPRA_SETTING_ENTRY)
    ZAPRA_SETTINGS_SECOND_GROUP(ZAPRA_SETTING_ENTRY)
#undef ZAPRA_SETTING_ENTRY
    return table;
}

// Declared without a body, so a setting of a type that has no specialization below does not build.
template <typename T>
T as(const QVariant &v);
template <>
int as<int>(const QVariant &v)
{
    return v.toInt();
}
template <>
QString as<QString>(const QVariant &v)
{
    return v.toString();
}
template <>
bool as<bool>(const QVariant &v)
{
    return v.toBool();
}

/// The date separator of the locale's short date format.
QString localeDateSeparator()
{
    // The first character that is not a letter counts: "dd.MM.yyyy" gives ".".
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    for (QChar c : format)
        if (!c.isLetter())
            return QString(c);
    return QStringLiteral("/");
}

// Limits the value to 0 or 1: -3 gives 0, 7 gives 1.
int clampTecVersion(int v)
{
    return v < 0 ? 0 : (v > 0 ? 1 : 0);
}

} // namespace

TSettings::TSettings(int userNumber) : TStorablePropertiesCollection(settingsTable(), userNumber) {}

QVariant TSettings::value(const char *key) const
{
    // A key missing from the collection reads as the type's empty value,
    // which the typed accessors make of an invalid variant.
    const TSingleStorableProperty *property = Property(QString::fromLatin1(key));
    return property ? property->GetValue() : QVariant();
}

void TSettings::setValue(const char *key, const QVariant &v)
{
    // An unknown key is ignored without a message.
    if (TSingleStorableProperty *property = Property(QString::fromLatin1(key)))
        property->SetValue(v);
}

#define ZAPRA_DEFINE_Plain(key, kind, name)                                                                            \
    ZAPRA_SETTING_TYPE(kind) TSettings::Get##name() const { return as<ZAPRA_SETTING_TYPE(kind)>(value(key)); }          \
    void TSettings::Set##name(const ZAPRA_SETTING_TYPE(kind) & v) { setValue(key, QVariant::fromValue(v)); }
// Settings with rules of their own are defined by hand below.
#define ZAPRA_DEFINE_Special(key, kind, name)
// The rule column is pasted into the macro name and so selects Plain or Special.
#define ZAPRA_DEFINE_SETTING(key, kind, name, rule) ZAPRA_DEFINE_##rule(key, kind, name)

ZAPRA_SETTINGS_FIRST_GROUP(ZAPRA_DEFINE_SETTING)
ZAPRA_SETTINGS_SECOND_GROUP(ZAPRA_DEFINE_SETTING)

QString TSettings::GetDateSeparator() const
{
    const QString stored = value("DateSeparator").toString();
    // An empty or longer text falls back to the locale, and the stored value stays as it is.
    return stored.size() == 1 ? stored : localeDateSeparator();
}

void TSettings::SetDateSeparator(const QString &v)
{
    setValue("DateSeparator", v);
}

int TSettings::GetDXF_TEC_VER() const
{
    // Limited on reading too, since the loaded row may hold any integer.
    return clampTecVersion(value("DXF_TEC_VER").toInt());
}

void TSettings::SetDXF_TEC_VER(const int &v)
{
    setValue("DXF_TEC_VER", clampTecVersion(v));
}

QString TSettings::GetGuiStyle() const
{
    const QString stored = value("GuiStyle").toString();
    // The default is not written back, so the setting stays empty until a style is set.
    return stored.isEmpty() ? QString::fromLatin1(DefaultGuiStyle) : stored;
}

void TSettings::SetGuiStyle(const QString &v)
{
    setValue("GuiStyle", v);
}
