#pragma once

#include "data/config/uSave.h"

/// The project the user works in (a per-user setting) and that project's
/// rule that hanger marks must be unique (a column of its PRJINF10 row).
class ICurrentProject : public ISave
{
public:
    virtual int GetProjectId() const = 0;
    virtual void SetProjectId(int id) = 0;
    virtual bool GetUniqueHangerMarkRequired() const = 0;
    virtual void SetUniqueHangerMarkRequired(bool required) = 0;
};

class TCurrentProject final : public ICurrentProject
{
public:
    /// No stored id means project 1; needs the global and project modules.
    explicit TCurrentProject(int userNumber);

    void Save() override;
    int GetProjectId() const override { return fProjectId; }
    void SetProjectId(int id) override;
    bool GetUniqueHangerMarkRequired() const override { return bUniqueHangerMarkRequired; }
    void SetUniqueHangerMarkRequired(bool required) override { bUniqueHangerMarkRequired = required; }

private:
    void ReadProjectRow();

    TSingleStorableProperty fProperty;
    int fProjectId = 1;
    bool fProjectRowExists = false;
    bool bUniqueHangerMarkRequired = true;
};
