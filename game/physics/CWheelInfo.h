#pragma once
// One wheel of a physical vehicle as its readers see it, the same for raycast and real wheels.
// Positions are game units, velocities physics units per second, angular speeds radians per second
// (negative rolling forward).
#include <cstdint>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObject.h"

class CPhysicalVehicle;

class CWheelInfo : public CVeskObjectVirtualNoCopy {
public:
    CWheelInfo(CPhysicalVehicle* pkVehicle, int iWheel) : m_pkVehicle(pkVehicle), m_iWheel(iWheel) {}

    virtual void Invalidate() = 0;
    virtual const SgPoint3& GetPosition() = 0;
    virtual const SgMatrix3& GetRotation() = 0;
    virtual const SgPoint3& GetVelocity() = 0;
    virtual float GetAngularSpeed() = 0;
    virtual bool IsInContact() = 0;
    virtual float GetMass() = 0;
    virtual float GetRadius() = 0;
    virtual float GetSpare0() { return 0.0f; }
    virtual float GetSpare1() { return 0.0f; }
    virtual float GetFriction() = 0;
    virtual uint32_t GetFlags() = 0;
    virtual void* GetUserValue() = 0;
    virtual void SetUserValue(void* pvValue) = 0;
    virtual void SetFlags(uint32_t uiFlags) = 0;
    virtual void SetFriction(float fFriction) = 0;
    virtual void ApplyFriction() = 0;
    // Position in game units.
    virtual void SetPose(const SgPoint3& kPosition, const SgMatrix3& kRotation) = 0;

    CPhysicalVehicle* GetVehicle() const { return m_pkVehicle; }
    int GetWheelIndex() const { return m_iWheel; }

protected:
    CPhysicalVehicle* m_pkVehicle;
    int m_iWheel;
    void* m_pvUserValue = nullptr;
};
