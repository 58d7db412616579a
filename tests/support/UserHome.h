#pragma once

// A home folder of its own for a test: HOME points into a temporary folder
// and the XDG folder variables are unset while the object lives, so the
// user's documents folder is <home>/Documents and nothing of the real home
// is touched. The folder a dialog starts in is forgotten at both ends.

#include "common/diafeld.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <optional>
#include <utility>
#include <vector>

namespace zapra::test {

class TUserHome
{
public:
    TUserHome()
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
            fSaved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv("HOME", fHome.path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");
        Forget();
    }
    ~TUserHome()
    {
        Forget();
        for (const auto &[name, value] : fSaved)
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
    }
    TUserHome(const TUserHome &) = delete;
    TUserHome &operator=(const TUserHome &) = delete;

    QString Path() const { return fHome.path(); }
    QString Documents() const { return fHome.path() + QStringLiteral("/Documents"); }

private:
    /// A remembered folder that is gone counts as none.
    void Forget()
    {
        {
            QTemporaryDir gone;
            RememberDialogFolder(gone.path());
        }
    }

    QTemporaryDir fHome;
    std::vector<std::pair<const char *, std::optional<QByteArray>>> fSaved;
};

} // namespace zapra::test
