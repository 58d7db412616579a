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
    /// The access code that unlocks the extended load range for a run
    /// (setting EXLR_ACCESS_CODE; "*9067#" when the setting is missing or
    /// empty). Compared, never shown or logged.
    virtual QString GetEXLR_ACCESS_CODE() const = 0;
};

/// The access code of the extended load range when none is set.
inline const char *const DefaultExtendedLoadRangeCode = "*9067#";

class TApplicationSettings final : public IApplicationSettings
{
public:
    /// Reads the settings; a missing row reads as an empty text.
    TApplicationSettings();
    void Refresh();

    QString GetWEBPAGE() const override { return fWebPage; }
    QString GetCATALOG() const override { return fCatalog; }
    QString GetDOWNLOADPAGE() const override { return fDownloadPage; }
    QString GetEXLR_ACCESS_CODE() const override { return fExlrAccessCode; }

private:
    QString fWebPage, fCatalog, fDownloadPage, fExlrAccessCode;
};
