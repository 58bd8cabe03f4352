#pragma once
// A car system: a body carried and driven by two or four wheels. The environment owns it once
// added (PkEnvironment::AddCar) and runs every car once per internal step, in the order they were
// added, while the car's body is awake; a car goes when its body (or one of its wheel bodies) is
// deleted.
//
// Inputs (torques, locks, steering, downforce) stay until changed. Torques set per wheel take
// effect when committed; a car whose body sleeps wakes when it gets a non-zero torque, a newly
// locked wheel or a new steering angle.
#include <cstdint>

#include "platform/physkit/PkCarTemplate.h"

class PkBody;
class PkEnvironment;

class PkCar {
public:
    static constexpr int kMaxWheels = PkCarTemplate::kMaxWheels;

    virtual ~PkCar() = default;
    PkCar(const PkCar&) = delete;
    PkCar& operator=(const PkCar&) = delete;

    PkBody& GetBody() const { return *m_body; }
    int GetWheelCount() const { return m_wheelCount; }
    // True when every wheel slot in use was filled; a car that fails this is refused by AddCar.
    virtual bool IsValid() const;

    // The body's speed along its forward axis (units per second).
    float GetBodySpeed() const;

    // Wheel spin (positive rolling forward) and the angle it has turned through, in [0, 2 pi).
    virtual float GetWheelSpin(int wheel) const = 0;
    virtual float GetWheelAngle(int wheel) const = 0;
    // The force the ground carries at the wheel (N); the wheel touches the ground when it is above
    // 1e-10. The normal is the ground's (world axes), zero without contact.
    virtual float GetContactValue(int wheel) const = 0;
    virtual PkVec3 GetContactNormal(int wheel) const = 0;
    bool IsInContact(int wheel) const { return GetContactValue(wheel) > 1e-10f; }
    float GetWheelRadius(int wheel) const;
    virtual float GetWheelFriction(int wheel) const;
    virtual void SetWheelFriction(int wheel, float friction);

    // N.m at the wheel, positive forward; used from the next commit on.
    void SetWheelTorque(int wheel, float torque);
    void CommitTorques();
    float GetCommittedTorque(int wheel) const;
    // A locked wheel does not turn and slides over the ground.
    virtual void LockWheel(int wheel);
    virtual void UnlockWheel(int wheel);
    bool IsWheelLocked(int wheel) const;

    // Spring compression that a placement starts from (raycast cars; kept by real-wheel cars).
    void SetStaticLoad(int wheel, float compression);
    float GetStaticLoad(int wheel) const;
    // Raycast cars: the ray's length and the hard point's distance to the wheel centre.
    virtual float GetRayLength(int wheel) const;
    virtual float GetSpringLength(int wheel) const;

    // Front-wheel angle (radians about the body's z, positive to the left): the whole front axle,
    // or one wheel.
    void SetSteering(float radians);
    void SetWheelSteering(int wheel, float radians);
    float GetWheelSteering(int wheel) const;
    // Kept only: the car systems have no steering aid.
    void SetSteeringAid(float value) { m_steeringAid = value; }
    float GetSteeringAid() const { return m_steeringAid; }
    // Newtons along the body's -z, at the template's downforce point.
    void SetDownforce(float newtons) { m_downforce = newtons; }
    float GetDownforce() const { return m_downforce; }

    // After the body was placed anew: forgets ground and spins, springs start from the static
    // load.
    virtual void Reset();

    // One internal step of dt seconds; called by the environment.
    virtual void Simulate(float dt) = 0;
    // Whether the car goes with this body when it is deleted.
    virtual bool UsesBody(const PkBody& body) const { return &body == m_body; }

protected:
    PkCar(PkEnvironment& environment, const PkCarTemplate& tmpl);
    bool IsWheel(int wheel) const { return wheel >= 0 && wheel < m_wheelCount; }
    int AxleOf(int wheel) const { return m_wheelCount == 4 ? wheel / 2 : wheel; }
    bool IsFront(int wheel) const { return AxleOf(wheel) == 0; }
    void WakeBody();
    virtual void OnSteeringChanged(int wheel) { (void)wheel; }

    PkEnvironment* m_environment;
    PkBody* m_body;
    int m_wheelCount;
    PkCarTemplate m_template;
    float m_pendingTorque[kMaxWheels] = {};
    float m_torque[kMaxWheels] = {};
    bool m_locked[kMaxWheels] = {};
    float m_staticLoad[kMaxWheels] = {};
    float m_steer[kMaxWheels] = {};
    float m_steeringAid = 0.0f;
    float m_downforce = 0.0f;
};
