#pragma once
// Turns the brake input into the four wheel brakes of its controller strategy's record; the base
// leaves them as the brake setter put them.
#include "Libraries/vesksupport2/CVeskRC.h"

class CVehicleControllerStrategy;
struct CVeskGameFrameInfo;

class CBrakingStrategy : public CVeskRC {
public:
    explicit CBrakingStrategy(CVehicleControllerStrategy* pkOwner) : m_pkOwner(pkOwner) {}

    virtual void Update(const CVeskGameFrameInfo& kInfo) { (void)kInfo; }
    // Whether it held a wheel back this frame (the ABS lamp).
    virtual bool IsActive() const { return false; }

protected:
    CVehicleControllerStrategy* m_pkOwner;
};
