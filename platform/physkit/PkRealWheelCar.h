#pragma once
// A car on real wheels: each wheel is its own ball body (made beforehand, PkCarWheelTemplate::
// wheelBody, placed at its hard point), joined to the car's body by a two-axis hinge: a spring
// along the body's z (the template's spring constant and relaxation damping, travel
// +-suspensionTravel), steering about z for the front wheels, and free spin about the axle. The
// wheels touch the ground through ordinary contacts, with their own materials.
//
// Torques turn the wheel against the body; a torque against the spin stops the wheel at most. A
// locked wheel is held to the body. The contact value is the force of the wheel's open contacts in
// the last step. Extra force and downforce act on the body as in the raycast car; the torque
// factors, hold speed and static loads have no effect here.
#include <memory>

#include "platform/physkit/PkCar.h"

struct PkRealWheelCarImpl;

class PkRealWheelCar : public PkCar {
public:
    PkRealWheelCar(PkEnvironment& environment, const PkCarTemplate& tmpl);
    ~PkRealWheelCar() override;

    bool IsValid() const override;
    PkBody* GetWheelBody(int wheel) const { return IsWheel(wheel) ? m_template.wheels[wheel].wheelBody : nullptr; }

    float GetWheelSpin(int wheel) const override;
    float GetWheelAngle(int wheel) const override;
    float GetContactValue(int wheel) const override;
    PkVec3 GetContactNormal(int wheel) const override;
    void SetWheelFriction(int wheel, float friction) override;
    void LockWheel(int wheel) override;
    void UnlockWheel(int wheel) override;

    void Reset() override;
    void Simulate(float dt) override;
    bool UsesBody(const PkBody& body) const override;

private:
    void OnSteeringChanged(int wheel) override;
    PkVec3 Axle(int wheel) const;

    std::unique_ptr<PkRealWheelCarImpl> m_impl;
    float m_angle[kMaxWheels] = {};
    float m_contact[kMaxWheels] = {};
    PkVec3 m_normal[kMaxWheels];
};
