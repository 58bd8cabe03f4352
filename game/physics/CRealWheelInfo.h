#pragma once
// A wheel of the real-wheel car: its own ball body.
#include "game/physics/CWheelInfo.h"

class CPhysicalObject;

class CRealWheelInfo : public CWheelInfo {
public:
    CRealWheelInfo(CPhysicalVehicle* pkVehicle, int iWheel, CPhysicalObject* pkWheelBody)
        : CWheelInfo(pkVehicle, iWheel), m_pkWheelBody(pkWheelBody) {}

    void Invalidate() override { m_ucFlags = 0; }
    const SgPoint3& GetPosition() override;
    const SgMatrix3& GetRotation() override;
    const SgPoint3& GetVelocity() override;
    // About the wheel body's own x axis, its axle.
    float GetAngularSpeed() override;
    bool IsInContact() override;
    float GetMass() override;
    float GetRadius() override;
    // The car system applies a wheel's friction to its body at once.
    float GetFriction() override;
    uint32_t GetFlags() override;
    void* GetUserValue() override;
    void SetUserValue(void* pvValue) override;
    void SetFlags(uint32_t uiFlags) override;
    void SetFriction(float fFriction) override;
    void ApplyFriction() override {}
    void SetPose(const SgPoint3& kPosition, const SgMatrix3& kRotation) override {
        (void)kPosition;
        (void)kRotation;
    }

    CPhysicalObject* GetWheelBody() const { return m_pkWheelBody; }

private:
    CPhysicalObject* m_pkWheelBody;
    uint8_t m_ucFlags = 0;
    SgPoint3 m_kZero;
    SgMatrix3 m_kIdentity = SgMatrix3::IDENTITY;
};
