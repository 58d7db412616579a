#pragma once

// A part with a length and with or without a bottom lug (spring hangers with rod, struts).

#include "OLE_SERVER/PartWithLength_def.h"

namespace zapra::ole {

class TPartWithLengthAndBottomLug : public TPartWithLength,
          public virtual IInternalPartWithBottomLug, public virtual IPartWithLengthAndBottomLug
{
public:
    TPartWithLengthAndBottomLug() : TPartWithLengthAndBottomLug(QStringLiteral("PartWithLengthAndBottomLug")) {}

    bool Get_WithLug() override { return fWithLug != 0; }
    void SetWithLug(bool Value) override { fWithLug = Value ? -1 : 0; }
    /// The stored 16-bit Boolean: -1 (all bits set) or 0.
    std::int16_t WithLugValue() const { return fWithLug; }

protected:
    explicit TPartWithLengthAndBottomLug(const QString &coClassName) : TPartWithLength(coClassName) {}
    /// Its own interfaces and, again, those it inherits, so that each is answered.
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == IPartWithLengthAndBottomLug::IID
               || iid == IPartWithBottomLug::IID
               || iid == IInternalPartWithBottomLug::IID
               || TPartWithLength::DeclaresInterface(iid);
    }

private:
    std::int16_t fWithLug = 0;
};

} // namespace zapra::ole
