#pragma once
// A car whose wheels are rays: each step, one ray per wheel finds the ground below the wheel's hard
// point; the spring and damper between hard point and wheel centre carry the body, and each tyre
// passes on, at most, its load times its friction.
//
// Wheel spin and tyre force are solved together as a friction constraint: the impulse that makes
// the contact roll (wheel surface speed equal to the ground speed under it), capped by the tyre's
// grip, pushes the body one way and the wheel's spin the other. That holds at any speed and step
// length; a torque beyond grip spins the wheel, and a wheel without torque rolls with the ground.
// A torque against the wheel's spin (a brake) stops the wheel at most; it never turns it back.
//
// Each wheel has the inertia of a disc of 0.5 % of the body's mass (so the wheels add about 1 % to
// the mass a driving torque accelerates).
//
// Calibration: torques are N.m at the wheel. kFrictionScale scales every tyre's grip, so that the
// game's default car (wheel frictions 2.0 front and 3.25 rear from its friction curves, 1.5 times
// its weight of extra force) holds between 0.8 g and 1.3 g sideways on a ground of friction 1.0.
#include "platform/physkit/PkCar.h"
#include "platform/physkit/PkVec3.h"

class PkBody;
class PkEnvironment;

// One wheel's ray, world axes: from the hard point along the body's -z.
struct PkCarRay {
    PkVec3 start;
    PkVec3 direction;  // unit length
    float length = 0.0f;
};

struct PkCarRayHit {
    bool hit = false;
    PkBody* body = nullptr;
    float distance = 0.0f;  // from the ray's start
    PkVec3 point;
    PkVec3 normal;          // unit, facing the ray's start
    float friction = 0.0f;  // the ground's; 0 without a hit
};

class PkRaycastCar : public PkCar {
public:
    static constexpr float kFrictionScale = 0.175f;
    // Solver rounds over the wheels per step; the wheels meet through the body.
    static constexpr int kSolverRounds = 4;

    PkRaycastCar(PkEnvironment& environment, const PkCarTemplate& tmpl);

    // Casts the rays and fills one hit per ray. The default casts each with
    // PkEnvironment::CastRayNearest, the car's own body ignored, and takes the ground's friction
    // from the hit body's material.
    virtual void CastRays(const PkCarRay* rays, PkCarRayHit* hits, int count);

    float GetWheelSpin(int wheel) const override;
    float GetWheelAngle(int wheel) const override;
    float GetContactValue(int wheel) const override;
    PkVec3 GetContactNormal(int wheel) const override;
    float GetRayLength(int wheel) const override;
    float GetSpringLength(int wheel) const override;
    // The body the wheel's ray hit in the last step (null without a hit) and its friction (0).
    PkBody* GetGroundBody(int wheel) const;
    float GetGroundFriction(int wheel) const;
    const PkCarRay& GetLastRay(int wheel) const { return m_rays[IsWheel(wheel) ? wheel : 0]; }
    void LockWheel(int wheel) override;

    void Reset() override;
    void Simulate(float dt) override;

private:
    struct WheelState {
        float spin = 0.0f;
        float angle = 0.0f;
        float springLength = 0.0f;
        float contactValue = 0.0f;
        PkVec3 normal;
    };
    // One wheel's share of a step's tyre solve.
    struct TyreContact {
        bool active = false;
        PkVec3 point;
        PkVec3 forward;
        PkVec3 side;
        float load = 0.0f;
        float spinStart = 0.0f;   // after a driving torque
        float brake = 0.0f;       // angular impulse against the spin, at most
        float brakeDirection = 0.0f;
        float longitudinal = 0.0f;
        float lateral = 0.0f;
    };

    float WheelInertia(int wheel) const;
    // sidePull: what the step still adds across the tyre; heldPull: what a locked wheel holds
    // against along it.
    void SolveTyre(int wheel, TyreContact& contact, float dt, const PkVec3& sidePull, const PkVec3& heldPull);
    void ApplyTyreImpulse(const TyreContact& contact, int wheel, float sign);

    WheelState m_wheels[kMaxWheels];
    PkCarRay m_rays[kMaxWheels];
    PkCarRayHit m_hits[kMaxWheels];
    TyreContact m_contacts[kMaxWheels];
};
