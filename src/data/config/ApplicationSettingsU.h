#pragma once

#include <QString>

/// The read-only application settings (APPSETTINGS).
class IApplicationSettings
{
public:
    virtual ~IApplicationSettings() = default;
    virtual QString GetWEBPAGE() const = 0;
    virtual QString GetCATALOG() const = 0;
    virtual QString GetDOWNLOADPAGE() const = 0;
};

class TApplicationSettings final : public IApplicationSettings
{
public:
    /// Reads the settings; a missing row reads as an empty text.
    TApplicationSettings();
    void Refresh();

    QString GetWEBPAGE() const override { return fWebPage; }
    QString GetCATALOG() const override { return fCatalog; }
    QString GetDOWNLOADPAGE() const override { return fDownloadPage; }

private:
    QString fWebPage, fCatalog, fDownloadPage;
};
