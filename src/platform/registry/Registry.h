#pragma once

// Registry stand-in: keys and values kept in one INI file per root key.
// HKEY_CURRENT_USER is $XDG_CONFIG_HOME/zapra/registry/HKEY_CURRENT_USER.ini
// (~/.config when unset), HKEY_LOCAL_MACHINE /etc/xdg/zapra/registry/
// HKEY_LOCAL_MACHINE.ini; either can be pointed elsewhere (tests). A key
// path such as "\Software\TRAVIK\ZAPRA2020" is a group "Software/TRAVIK/
// ZAPRA2020". Values are kept as text; the typed reads check the text.
// A key exists as long as it holds a value or a sub-key.

#include <QString>

#include <memory>
#include <stdexcept>

class QSettings;

namespace zapra::registry {

enum class TRootKey { CurrentUser, LocalMachine };

class ERegistryException : public std::runtime_error
{
public:
    explicit ERegistryException(const QString &message);
};

/// The file holding a root key's values.
QString HiveFile(TRootKey root);
/// Points a root key at another file (an empty name restores the default).
void SetHiveFile(TRootKey root, const QString &fileName);

class TRegistry
{
public:
    explicit TRegistry(TRootKey root = TRootKey::CurrentUser);
    ~TRegistry();
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    bool KeyExists(const QString &key) const;
    /// Opens a key for reading and writing; creates it when `canCreate`.
    /// False when it does not exist and may not be created.
    bool OpenKey(const QString &key, bool canCreate);
    /// Opens an existing key for reading; false when it does not exist.
    bool OpenKeyReadOnly(const QString &key);
    void CloseKey();
    QString CurrentPath() const { return fCurrentKey; }

    bool ValueExists(const QString &name) const;
    /// Throw ERegistryException when no key is open, the value is missing
    /// or its text is not of the type asked for.
    int ReadInteger(const QString &name) const;
    /// An integer (non-zero is True) or the text "true"/"false".
    bool ReadBool(const QString &name) const;
    QString ReadString(const QString &name) const;

    /// Throw ERegistryException when no key is open for writing or the file
    /// cannot be written.
    void WriteInteger(const QString &name, int value);
    void WriteBool(const QString &name, bool value);
    void WriteString(const QString &name, const QString &value);

private:
    QString ValueText(const QString &name) const;
    void WriteValue(const QString &name, const QString &text);

    TRootKey fRoot;
    QString fCurrentKey; ///< group path, empty when no key is open
    bool fReadOnly = true;
    std::unique_ptr<QSettings> fSettings;
};

} // namespace zapra::registry
