#pragma once

// A part with a preset (spring hangers and supports).

#include "OLE_SERVER/part_def.h"

namespace zapra::ole {

class TPartWithPreset : public TPart,
          public virtual IInternalPartWithPreset
{
public:
    TPartWithPreset() : TPartWithPreset(QStringLiteral("PartWithPreset")) {}

    double Get_Preset() override { return fPreset; }
    void SetPreset(double Value) override { fPreset = Value; }

protected:
    explicit TPartWithPreset(const QString &coClassName) : TPart(coClassName) {}
    /// Its own interfaces and, again, those it inherits, so that each is answered.
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == IPartWithPreset::IID
               || iid == IInternalPartWithPreset::IID
               || TPart::DeclaresInterface(iid);
    }

private:
    double fPreset = 0;
};

} // namespace zapra::ole
