#pragma once
// What a physical vehicle asks of its car system: the kit's raycast car (through
// CPhysicalRayController) or its real-wheel car, behind one interface so that the vehicle's control
// step can also run against a scripted stand-in.
//
// Units and signs are the kit's: physics units, seconds, radians; a wheel's spin is positive
// rolling forward; steering is the front wheels' angle, positive to the left.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"

class PkCar;

class CPhysicalCarSystem {
public:
    virtual ~CPhysicalCarSystem() = default;

    // The body's speed along its forward axis.
    virtual float GetBodySpeed() const = 0;
    virtual float GetWheelSpin(int iWheel) const = 0;
    // The angle the wheel has turned through about its axle, in [0, 2 pi).
    virtual float GetWheelAngle(int iWheel) const = 0;
    // The force the ground carries at the wheel; above 1e-10 the wheel touches the ground.
    virtual float GetContactValue(int iWheel) const = 0;
    virtual float GetWheelRadius(int iWheel) const = 0;
    virtual float GetWheelFriction(int iWheel) const = 0;
    virtual void SetWheelFriction(int iWheel, float fFriction) = 0;
    // Torques take effect together when committed.
    virtual void SetWheelTorque(int iWheel, float fTorque) = 0;
    virtual void CommitTorques() = 0;
    virtual void LockWheel(int iWheel) = 0;
    virtual void UnlockWheel(int iWheel) = 0;
    virtual bool IsWheelLocked(int iWheel) const = 0;
    // Both front wheels.
    virtual void SetSteering(float fRadians) = 0;
    virtual void SetSteeringAid(float fValue) = 0;
    virtual void SetDownforce(float fNewtons) = 0;
    virtual void SetStaticLoad(int iWheel, float fCompression) = 0;
    // Recomputes the wheels' poses from the body, suspension, steering and spin.
    virtual void Update() = 0;
    // The pose of the wheel as of the last Update: world point (physics units) and rotation.
    virtual void GetWheelPose(int iWheel, SgPoint3& kPoint, SgMatrix3& kRotation) const = 0;
    // After a teleport: ground, spins and remembered hits are forgotten.
    virtual void Reset() = 0;

    // The kit car behind it; null for stand-ins.
    virtual PkCar* GetKitCar() const { return nullptr; }
};
