/*
 * Creates each configuration service when it is first asked for and returns a reference to the one
 * instance. Settings and the current project are built from the user number, so asking for either
 * one first also creates the user.
 */
#include "data/config/uZapraV10Config.h"

TZapraV10Configuration &TZapraV10Configuration::getInstance()
{
    static TZapraV10Configuration instance;
    return instance;
}

IDBtrace &TZapraV10Configuration::DBtrace()
{
    if (!fDbTrace)
        fDbTrace = std::make_unique<TDBTrace>();
    return *fDbTrace;
}

IZapraUser &TZapraV10Configuration::User()
{
    if (!fUser)
        fUser = std::make_unique<TZapraUser>();
    return *fUser;
}

ICurrentProject &TZapraV10Configuration::CurrentProject()
{
    if (!fCurrentProject)
        fCurrentProject = std::make_unique<TCurrentProject>(User().GetProgramNumber());
    return *fCurrentProject;
}

ISettings &TZapraV10Configuration::Settings()
{
    if (!fSettings)
        fSettings = std::make_unique<TSettings>(User().GetProgramNumber());
    return *fSettings;
}

IApplicationSettings &TZapraV10Configuration::ApplicationSettings()
{
    if (!fApplicationSettings)
        fApplicationSettings = std::make_unique<TApplicationSettings>();
    return *fApplicationSettings;
}

void TZapraV10Configuration::Save()
{
    // Tests the pointer instead of calling Settings(), which would create the service just to save
    // it.
    if (fSettings)
        fSettings->Save();
    if (fCurrentProject)
        fCurrentProject->Save();
}

void TZapraV10Configuration::ReleaseServices()
{
    // The services built from the user number go before the user. References handed out earlier
    // are invalid afterwards; the next request creates a new object.
    fApplicationSettings.reset();
    fSettings.reset();
    fCurrentProject.reset();
    fUser.reset();
    fDbTrace.reset();
}

IZapraConfiguration &ZapraConfig()
{
    return TZapraV10Configuration::getInstance();
}
