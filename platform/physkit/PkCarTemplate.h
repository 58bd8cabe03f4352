#pragma once
// Creation values of a car system (PkRaycastCar or PkRealWheelCar).
//
// Body axes: x right, y forward, z up. Lengths are physics units, forces newtons, torques N.m,
// spins radians per second. Wheel slots: 0 left front, 1 right front, 2 left rear, 3 right rear;
// a two-wheeled car has 0 front and 1 rear. Axle 0 holds the front wheels, axle 1 the rear ones.
#include "platform/physkit/PkVec3.h"

class PkBody;

struct PkCarWheelTemplate {
    // Where the suspension is fixed on the body (body axes, relative to the body's origin). The
    // wheel's ray starts here and runs along the body's -z.
    PkVec3 hardPoint;
    float radius = 0.5f;
    // Spring constant (N per unit of compression) and the damping (N per unit per second) while the
    // spring extends (relaxation) and while it is compressed (compression).
    float springConstant = 80000.0f;
    float relaxationDamping = 8000.0f;
    float compressionDamping = 6400.0f;
    // The largest force the suspension passes on; it never pulls.
    float maxSuspensionForce = 80000.0f;
    // The tyre's friction, multiplied with the ground's and the car's friction scale.
    float friction = 1.0f;
    // Scales of the tyre's grip along the wheel (driving, braking) and across it.
    float longitudinalScale = 1.0f;
    float lateralScale = 1.0f;
    // Real-wheel cars only: the wheel's own ball body, made beforehand at the wheel's place.
    PkBody* wheelBody = nullptr;
};

struct PkCarTemplate {
    static constexpr int kMaxWheels = 4;

    int wheelCount = 4;  // 4 or 2
    PkBody* body = nullptr;
    PkCarWheelTemplate wheels[kMaxWheels];
    // Per axle: anti-roll stiffness (N per unit of compression difference between the axle's two
    // wheels) and the largest wheel spin (radians per second, either way).
    float antiRoll[2] = {0.0f, 0.0f};
    float maxSpin[2] = {1000.0f, 1000.0f};
    // Contact speeds (units per second) under which the tyres hold the car: the friction then also
    // takes up what gravity will add in the next step, so a car parked on a slope does not creep.
    float holdSpeed = 0.1f;
    // Forward position (body y, relative to the mass centre) of the point where downforce acts.
    float downforceOffset = 0.0f;
    // Force along gravity at the mass centre, every step, on the ground or not (N; negative lifts).
    // The game passes BodyExtraG x gravity's z x mass, which for its default car is 1.5 times the
    // car's weight pressing it down.
    float extraForce = 0.0f;
    // Raycast cars: how far the wheel centre travels below its hard point; the ray is this plus the
    // radius long, and the spring is relaxed at full travel.
    float suspensionTravel = 0.25f;
    // Raycast cars: extra body torques about the body's x (pitch), y (roll) and z (yaw) axes, as
    // these fractions of the torques that the tyre forces exert about the mass centre.
    float torquePitchFactor = 0.0f;
    float torqueRollFactor = 0.0f;
    float torqueYawFactor = 0.0f;
};
