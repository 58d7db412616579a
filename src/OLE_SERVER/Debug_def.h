#pragma once

// The Debug coclass: reads and changes the log settings in the registry and
// restarts or re-levels the log writer. Keeps no state of its own.

#include "OLE_SERVER/ZAPRA2020_TLB.h"

namespace zapra::ole {

class TDebug : public com::TAutoObject, public virtual IDebug
{
public:
    TDebug();
    ~TDebug() override;

    void Initialize() override;

    QString Get_LogFileName() override;
    void Set_LogFileName(const QString &Value) override;
    std::int32_t Get_LogLevel() override;
    void Set_LogLevel(std::int32_t Value) override;
    bool Get_OverrideLogFile() override;
    void Set_OverrideLogFile(bool Value) override;

protected:
    bool DeclaresInterface(const QUuid &iid) const override;
};

} // namespace zapra::ole
