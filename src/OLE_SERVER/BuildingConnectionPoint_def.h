/*
 * Adds three stored properties to a connection point: structure details, a beam and a connection
 * part type. The getters and setters pass values straight to and from private fields without
 * checking them.
 */
#pragma once

// A connection point of the steel structure, with the details of the beam
// it belongs to.

#include "OLE_SERVER/ConnectionPoint_def.h"

namespace zapra::ole {

class TBuildingConnectionPoint : public TConnectionPoint, public virtual IBuildingConnectionPoint
{
public:
    TBuildingConnectionPoint();
    void Initialize() override;

    QVariant Get_StructureDetails() override { return fStructureDetails; }
    void Set_StructureDetails(const QVariant &Value) override { fStructureDetails = Value; }
    QString Get_Beam() override { return fBeam; }
    void Set_Beam(const QString &Value) override { fBeam = Value; }
    std::int32_t Get_ConnectionPartType() override { return fConnectionPartType; }
    void Set_ConnectionPartType(std::int32_t Value) override { fConnectionPartType = Value; }

protected:
    // Its own interface is compared first; any other goes on to TConnectionPoint, so the object
    // still answers for what the base declares.
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == IBuildingConnectionPoint::IID || TConnectionPoint::DeclaresInterface(iid);
    }

private:
    QVariant fStructureDetails;
    QString fBeam;
    std::int32_t fConnectionPartType = 0;
};

} // namespace zapra::ole
