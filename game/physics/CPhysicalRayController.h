#pragma once
// The game's raycast car: the kit's car with the game's own ray casting, which remembers what each
// wheel stands on, and the wheels' poses for the graphical wheels.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "platform/physkit/PkRaycastCar.h"

class CPhysicalObject;

class CPhysicalRayController : public PkRaycastCar {
public:
    CPhysicalRayController(PkEnvironment& kEnvironment, const PkCarTemplate& kTemplate);

    // Nearest hits, the car's own body ignored; a ray without a hit leaves a cleared record, no
    // ground friction and nothing remembered.
    void CastRays(const PkCarRay* pkRays, PkCarRayHit* pkHits, int iCount) override;
    // Each wheel's world point (the hard point moved down the suspension by the spring length) and
    // rotation (the body's, turned by the steering angle and rolled about the axle).
    void UpdateWheels();
    // Before a teleport: the remembered hits no longer hold.
    void ResetHits();
    void Reset() override;

    CPhysicalObject* GetHitObject(int iWheel) const { return IsWheel(iWheel) ? m_apkHitObject[iWheel] : nullptr; }
    PkBody* GetHitCore(int iWheel) const { return IsWheel(iWheel) ? m_apkHitCore[iWheel] : nullptr; }
    const SgPoint3& GetWheelPoint(int iWheel) const { return m_akWheelPoint[IsWheel(iWheel) ? iWheel : 0]; }
    const SgMatrix3& GetWheelRotation(int iWheel) const { return m_akWheelRotation[IsWheel(iWheel) ? iWheel : 0]; }

private:
    CPhysicalObject* m_apkHitObject[kMaxWheels] = {};
    PkBody* m_apkHitCore[kMaxWheels] = {};
    SgPoint3 m_akWheelPoint[kMaxWheels];
    SgMatrix3 m_akWheelRotation[kMaxWheels];
};
