#pragma once
// Refines the driver's inputs held by its controller strategy before they reach the vehicle; the
// base does nothing.
#include "Libraries/vesksupport2/CVeskRC.h"

class CVehicleControllerStrategy;
struct CVeskGameFrameInfo;

class CSteeringStrategy : public CVeskRC {
public:
    explicit CSteeringStrategy(CVehicleControllerStrategy* pkOwner) : m_pkOwner(pkOwner) {}

    virtual void Update(const CVeskGameFrameInfo& kInfo) { (void)kInfo; }

protected:
    CVehicleControllerStrategy* m_pkOwner;
};
