/*
 * A CWheelInfo whose position, rotation, velocity and ground contact are public fields, written by
 * the test directly or through SetPose. The other getters return fixed values, and the other
 * setters except SetUserValue do nothing.
 */
#pragma once
// A wheel view whose pose and ground contact the test sets.
#include "game/physics/CWheelInfo.h"

class ScriptedWheel : public CWheelInfo {
public:
    ScriptedWheel() : CWheelInfo(nullptr, 0) {}

    void Invalidate() override {}
    const SgPoint3& GetPosition() override { return m_kPosition; }
    const SgMatrix3& GetRotation() override { return m_kRotation; }
    const SgPoint3& GetVelocity() override { return m_kVelocity; }
    float GetAngularSpeed() override { return 0.0f; }
    bool IsInContact() override { return m_bContact; }
    float GetMass() override { return 10.0f; }
    float GetRadius() override { return 4.0f; }
    float GetFriction() override { return 1.0f; }
    uint32_t GetFlags() override { return 0; }
    void* GetUserValue() override { return m_pvUserValue; }
    void SetUserValue(void* pvValue) override { m_pvUserValue = pvValue; }
    void SetFlags(uint32_t) override {}
    void SetFriction(float) override {}
    void ApplyFriction() override {}
    // SetPose is the only override that writes the pose fields.
    void SetPose(const SgPoint3& kPosition, const SgMatrix3& kRotation) override {
        m_kPosition = kPosition;
        m_kRotation = kRotation;
    }

    // The starting height equals the radius GetRadius reports.
    SgPoint3 m_kPosition{0, 0, 4};
    SgMatrix3 m_kRotation = SgMatrix3::IDENTITY;
    SgPoint3 m_kVelocity{0, 0, 0};
    bool m_bContact = true;
};
