#pragma once

// A degree of freedom: a translation and a rotation, each a point made on
// first read and kept.

#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"

#include <memory>

namespace zapra::ole {

class TDegreeOfFreedom : public com::TAutoObject, public virtual IDegreeOfFreedom
{
public:
    TDegreeOfFreedom();
    ~TDegreeOfFreedom() override;
    void Initialize() override;

    /// Made directly (not counted) on first read.
    ComPtr<IPoint> Get_Translation() override;
    /// Made through the component runtime (counted) on first read.
    ComPtr<IPoint> Get_Rotation() override;

protected:
    bool DeclaresInterface(const QUuid &iid) const override { return iid == IDegreeOfFreedom::IID; }

private:
    ComPtr<IPoint> fRotation;
    ComPtr<IPoint> fTranslation;
    std::unique_ptr<TLogObj> LogObj;
};

} // namespace zapra::ole
