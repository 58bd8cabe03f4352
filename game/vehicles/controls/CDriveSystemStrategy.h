#pragma once
// Shares the drive among the four wheels of its controller strategy's record.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRC.h"

class CVehicleControllerStrategy;
struct CVeskGameFrameInfo;

class CDriveSystemStrategy : public CVeskRC {
public:
    explicit CDriveSystemStrategy(CVehicleControllerStrategy* pkOwner) : m_pkOwner(pkOwner) {}

    virtual void Update(const CVeskGameFrameInfo& kInfo) = 0;
    virtual bool IsActive() const = 0;

protected:
    CVehicleControllerStrategy* m_pkOwner;
    uint8_t m_ucActive = 0;
};
