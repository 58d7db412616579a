#pragma once

// Per-user settings stored as typed name-value rows of USERSETTINGS under
// the user's number. Values live in memory between Refresh (at creation)
// and Save; every statement binds its values.

#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

enum class TConfigTypeEnum { ctInteger, ctString, ctBoolean };

/// The stored type name ("ctInteger", "ctString", "ctBoolean").
QString ConfigTypeName(TConfigTypeEnum type);

/// One setting: its key, type and value.
struct TConfig
{
    QString Name;
    TConfigTypeEnum Typ = TConfigTypeEnum::ctString;
    QVariant Value;

    static TConfig New(const QString &name, TConfigTypeEnum type, const QVariant &value = {})
    {
        return {name, type, value};
    }
};

/// Something that writes its values to the database.
class ISave
{
public:
    virtual ~ISave() = default;
    virtual void Save() = 0;
};

/// One setting of the current user.
class TSingleStorableProperty : public ISave
{
public:
    /// Reads the setting of `userNumber`; needs the global data module.
    TSingleStorableProperty(const QString &name, TConfigTypeEnum type, int userNumber);

    /// Stores the value; inside a transaction already active on the global
    /// connection the write joins it (the caller commits), else it commits
    /// on its own. Database errors are shown and rethrown.
    void Save() override;
    /// Reads the stored value again (missing row or bad value: the type's
    /// empty value).
    void Refresh();

    QVariant GetValue() const { return fConfig.Value; }
    void SetValue(const QVariant &value) { fConfig.Value = value; }
    bool GetAsBoolean() const;
    double GetAsDouble() const;
    int GetAsInteger() const;
    QString GetAsString() const;
    QString Name() const { return fConfig.Name; }
    /// Whether the user has a stored row for the setting.
    bool IsStored() const { return fStored; }

protected:
    TConfig fConfig;
    int fForeignKey = 0;
    bool fStored = false;
};

/// A set of settings, saved and refreshed together.
class TStorablePropertiesCollection : public ISave
{
public:
    TStorablePropertiesCollection(const std::vector<TConfig> &configs, int userNumber);

    void Save() override;
    void Refresh();

    /// The property of a key, or null when the collection has none.
    TSingleStorableProperty *Property(const QString &name) const;

protected:
    std::vector<std::unique_ptr<TSingleStorableProperty>> fOrder; // storage order
    std::map<QString, TSingleStorableProperty *> fConfigs;
};
