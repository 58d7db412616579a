#pragma once

// A part with a width and its catalogue width (beams, clamp bases).

#include "OLE_SERVER/part_def.h"

namespace zapra::ole {

class TPartWithWidth : public TPart,
          public virtual IInternalPartWithWidth
{
public:
    TPartWithWidth() : TPartWithWidth(QStringLiteral("PartWithWidth")) {}

    double Get_Width() override { return fWidth; }
    double Get_DB_Width() override { return fDB_Width; }
    void SetWidth(double Value) override { fWidth = Value; }
    void SetDB_Width(double Value) override { fDB_Width = Value; }

protected:
    explicit TPartWithWidth(const QString &coClassName) : TPart(coClassName) {}
    /// Its own interfaces and, again, those it inherits, so that each is answered.
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == IPartWithWidth::IID
               || iid == IInternalPartWithWidth::IID
               || TPart::DeclaresInterface(iid);
    }

private:
    double fWidth = 0;
    double fDB_Width = 0;
};

} // namespace zapra::ole
