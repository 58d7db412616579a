#pragma once

// A part with a length (rods, struts).

#include "OLE_SERVER/part_def.h"

namespace zapra::ole {

class TPartWithLength : public TPart,
          public virtual IInternalPartWithLength
{
public:
    TPartWithLength() : TPartWithLength(QStringLiteral("PartWithLength")) {}

    double Get_Length() override { return fLength; }
    void SetLength(double Value) override { fLength = Value; }

protected:
    explicit TPartWithLength(const QString &coClassName) : TPart(coClassName) {}
    /// Its own interfaces and, again, those it inherits, so that each is answered.
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == IPartWithLength::IID
               || iid == IInternalPartWithLength::IID
               || TPart::DeclaresInterface(iid);
    }

private:
    double fLength = 0;
};

} // namespace zapra::ole
