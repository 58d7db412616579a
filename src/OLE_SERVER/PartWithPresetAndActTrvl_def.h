#pragma once

// A part with a preset and an actual travel (constant hangers, spring hangers of the load groups).

#include "OLE_SERVER/PartWithPreset_def.h"

namespace zapra::ole {

class TPartWithPresetAndActTrvl : public TPartWithPreset,
          public virtual IInternalPartWithActTrvl, public virtual IPartWithPresetAndActTrvl
{
public:
    TPartWithPresetAndActTrvl() : TPartWithPresetAndActTrvl(QStringLiteral("PartWithPresetAndActTrvl")) {}

    double Get_ActTrvl() override { return fActTrvl; }
    void SetActTrvl(double Value) override { fActTrvl = Value; }

protected:
    explicit TPartWithPresetAndActTrvl(const QString &coClassName) : TPartWithPreset(coClassName) {}
    /// Its own interfaces and, again, those it inherits, so that each is answered.
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == IPartWithPresetAndActTrvl::IID
               || iid == IPartWithActTrvl::IID
               || iid == IInternalPartWithActTrvl::IID
               || TPartWithPreset::DeclaresInterface(iid);
    }

private:
    double fActTrvl = 0;
};

} // namespace zapra::ole
