#pragma once

// The configuration singleton: every module asks it for the current user,
// the current project, the per-user and application settings and the
// database trace options. Services are made on first request and live until
// the program ends.

#include "data/config/ApplicationSettingsU.h"
#include "data/config/uCurrentProject.h"
#include "data/config/uDbTrace.h"
#include "data/config/uSettings.h"
#include "data/config/uZapraUser.h"

#include <memory>

class IZapraConfiguration
{
public:
    virtual ~IZapraConfiguration() = default;
    virtual IDBtrace &DBtrace() = 0;
    virtual IZapraUser &User() = 0;
    virtual ICurrentProject &CurrentProject() = 0;
    virtual ISettings &Settings() = 0;
    virtual IApplicationSettings &ApplicationSettings() = 0;
    /// Saves the settings, then the current project, each only when made.
    virtual void Save() = 0;
};

class TZapraV10Configuration final : public IZapraConfiguration
{
public:
    static TZapraV10Configuration &getInstance();

    IDBtrace &DBtrace() override;
    IZapraUser &User() override;
    ICurrentProject &CurrentProject() override;
    ISettings &Settings() override;
    IApplicationSettings &ApplicationSettings() override;
    void Save() override;

    /// Releases every service (the program's end; tests between runs on
    /// other databases).
    void ReleaseServices();

private:
    TZapraV10Configuration() = default;
    std::unique_ptr<TDBTrace> fDbTrace;
    std::unique_ptr<TZapraUser> fUser;
    std::unique_ptr<TCurrentProject> fCurrentProject;
    std::unique_ptr<TSettings> fSettings;
    std::unique_ptr<TApplicationSettings> fApplicationSettings;
};

/// The process-wide configuration.
IZapraConfiguration &ZapraConfig();
