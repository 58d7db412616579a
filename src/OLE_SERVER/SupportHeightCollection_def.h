/*
 * Declares the automation object that holds a growing list of doubles; short accessors are inline,
 * while those that check an index live in the source file.
 */
#pragma once

// A list of heights in insertion order.

#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"
#include "OLE_SERVER/point_def.h"

#include <QList>

#include <memory>

namespace zapra::ole {

class TSupportHeightCollection : public com::TAutoObject, public virtual ISupportHeightCollection
{
public:
    TSupportHeightCollection();
    ~TSupportHeightCollection() override;
    void Initialize() override;

    std::int32_t Get_ItemCount() override { return static_cast<std::int32_t>(fCollection.size()); }
    double Get_Item(std::int32_t Index) override;
    void Clear() override { fCollection.clear(); }
    // The value passes through FiniteValue first, and the append happens only if that call
    // returns.
    void Add(double Value) override { fCollection.append(FiniteValue(Value, "Value")); }
    void Delete(std::int32_t Index) override;

protected:
    bool DeclaresInterface(const QUuid &iid) const override { return iid == ISupportHeightCollection::IID; }

private:
    QList<double> fCollection;
    // Created on the first Initialize and kept if it is called again.
    std::unique_ptr<TLogObj> LogObj;
};

} // namespace zapra::ole
