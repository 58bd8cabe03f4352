#pragma once
// A wheel of the raycast car: read from the car system, cached from the first read after each
// Invalidate or world step.
#include "game/physics/CWheelInfo.h"

class CRayCastWheelInfo : public CWheelInfo {
public:
    using CWheelInfo::CWheelInfo;

    void Invalidate() override;
    const SgPoint3& GetPosition() override;
    const SgMatrix3& GetRotation() override;
    const SgPoint3& GetVelocity() override;
    // The car system's spin, negated.
    float GetAngularSpeed() override;
    bool IsInContact() override;
    // 5 % of the body's mass.
    float GetMass() override;
    float GetRadius() override;
    float GetFriction() override;
    uint32_t GetFlags() override { return 0xFFFFFFFFu; }
    void* GetUserValue() override { return m_pvUserValue; }
    void SetUserValue(void* pvValue) override { m_pvUserValue = pvValue; }
    void SetFlags(uint32_t uiFlags) override { (void)uiFlags; }
    void SetFriction(float fFriction) override;
    void ApplyFriction() override {}
    void SetPose(const SgPoint3& kPosition, const SgMatrix3& kRotation) override;

private:
    void RefreshPose();
    void CheckStamp();

    bool m_bPoseValid = false;
    bool m_bContactValid = false;
    SgPoint3 m_kPosition;
    SgMatrix3 m_kRotation = SgMatrix3::IDENTITY;
    SgPoint3 m_kVelocity;
    float m_fContactValue = 0.0f;
    bool m_bInContact = false;
    uint32_t m_uiStamp = 0;
};
