#pragma once

// A part with an actual travel (made by clients only; the part factory never chooses it).

#include "OLE_SERVER/part_def.h"

namespace zapra::ole {

class TPartWithActTrvl : public TPart,
          public virtual IInternalPartWithActTrvl
{
public:
    TPartWithActTrvl() : TPartWithActTrvl(QStringLiteral("PartWithActTrvl")) {}

    double Get_ActTrvl() override { return fActTrvl; }
    void SetActTrvl(double Value) override { fActTrvl = Value; }

protected:
    explicit TPartWithActTrvl(const QString &coClassName) : TPart(coClassName) {}
    /// Its own interfaces and, again, those it inherits, so that each is answered.
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == IPartWithActTrvl::IID
               || iid == IInternalPartWithActTrvl::IID
               || TPart::DeclaresInterface(iid);
    }

private:
    double fActTrvl = 0;
};

} // namespace zapra::ole
