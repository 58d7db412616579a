#pragma once

// A part with or without a bottom lug (made by clients only; the part factory never chooses it).

#include "OLE_SERVER/part_def.h"

namespace zapra::ole {

class TPartWithBottomLug : public TPart,
          public virtual IInternalPartWithBottomLug
{
public:
    TPartWithBottomLug() : TPartWithBottomLug(QStringLiteral("PartWithBottomLug")) {}

    bool Get_WithLug() override { return fWithLug != 0; }
    void SetWithLug(bool Value) override { fWithLug = Value ? -1 : 0; }
    /// The stored 16-bit Boolean: -1 (all bits set) or 0.
    std::int16_t WithLugValue() const { return fWithLug; }

protected:
    explicit TPartWithBottomLug(const QString &coClassName) : TPart(coClassName) {}
    /// Its own interfaces and, again, those it inherits, so that each is answered.
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == IPartWithBottomLug::IID
               || iid == IInternalPartWithBottomLug::IID
               || TPart::DeclaresInterface(iid);
    }

private:
    std::int16_t fWithLug = 0;
};

} // namespace zapra::ole
