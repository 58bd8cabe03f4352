#pragma once
// The physics part of a car ("VehicleObject"). For now it carries only its wheels' flags, which the
// world manager sets on every vehicle; the raycast car comes with the vehicles.
#include <cstdint>

#include "game/physics/CPhysicalObject.h"

class CPhysicalVehicle : public CPhysicalObject {
public:
    static constexpr int kMaxWheels = 4;

    int GetWheelCount() const { return m_iWheelCount; }
    void SetWheelCount(int iCount) { m_iWheelCount = iCount < 0 ? 0 : (iCount > kMaxWheels ? kMaxWheels : iCount); }
    uint32_t GetWheelFlags(int iWheel) const { return m_auiWheelFlags[iWheel]; }
    void SetWheelFlags(int iWheel, uint32_t uiFlags) { m_auiWheelFlags[iWheel] = uiFlags; }

private:
    int m_iWheelCount = 0;
    uint32_t m_auiWheelFlags[kMaxWheels] = {};
};
