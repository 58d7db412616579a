#pragma once

// A part with a width and a preset (beams with spring supports).

#include "OLE_SERVER/PartWithPreset_def.h"

namespace zapra::ole {

class TPartWithWidthAndPreset : public TPartWithPreset,
          public virtual IInternalPartWithWidth, public virtual IPartWithWidthAndPreset
{
public:
    TPartWithWidthAndPreset() : TPartWithWidthAndPreset(QStringLiteral("PartWithWidthAndPreset")) {}

    /// The inherited preset also under this interface's own entry.
    double Get_Preset() override { return TPartWithPreset::Get_Preset(); }
    double Get_Width() override { return fWidth; }
    double Get_DB_Width() override { return fDB_Width; }
    void SetWidth(double Value) override { fWidth = Value; }
    void SetDB_Width(double Value) override { fDB_Width = Value; }

protected:
    explicit TPartWithWidthAndPreset(const QString &coClassName) : TPartWithPreset(coClassName) {}
    /// Its own interfaces and, again, those it inherits, so that each is answered.
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == IPartWithWidthAndPreset::IID
               || iid == IPartWithWidth::IID
               || iid == IInternalPartWithWidth::IID
               || TPartWithPreset::DeclaresInterface(iid);
    }

private:
    double fWidth = 0;
    double fDB_Width = 0;
};

} // namespace zapra::ole
