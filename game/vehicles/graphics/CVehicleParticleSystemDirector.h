#pragma once
// Steers a car's particle system from the car's state each frame: wheel effects run while their
// wheel is on the right surface (and skids where that matters), spray grows with speed, engine fire
// and smoke follow the damage. The particles leave with the car's velocity.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObjectRefProp.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/particles/CParticleSystemDirector.h"

class CParticleSystem;
class CVehicleAbstractSFXAdapter;
class CVeskGameObject;

// What the director reads of a car for one wheel position.
struct CVehicleParticleReadings {
    // Physics units per second, world axes.
    SgPoint3 m_kVelocity{0, 0, 0};
    bool m_bInWater = false;
    bool m_bOnDust = false;
    bool m_bOnGrass = false;
    bool m_bOnTarmac = false;
    // The graphical part's skid flag of the wheel.
    bool m_bSkidFlag = false;
    // The physics wheel touches the ground.
    bool m_bWheelOnGround = false;
    // The vehicle's skid intensity of the wheel, 0..1.
    float m_fSkidIntensity = 0.0f;
    float m_fTurboInput = 0.0f;
    // 0..1.
    float m_fDamage = 0.0f;
};

class CVehicleParticleSystemDirector : public CParticleSystemDirector {
public:
    // Speeds above this (200 km/h in physics units per second) count as this.
    static constexpr float MAX_EFFECT_SPEED = 55.555557f;
    static constexpr float SPEED_TO_FRACTION = 0.018f;

    // The adapter is not owned: it clears the link when it goes.
    CVehicleParticleSystemDirector(CVeskGameObject* pkVehicle, CVehicleAbstractSFXAdapter* pkAdapter);
    ~CVehicleParticleSystemDirector() override;

    void Direct(CParticleSystem* pkSystem, const CVeskGameFrameInfo& kInfo) override;

    // The car, or null once it is gone.
    CVeskGameObject* GetVehicle() const;
    CVehicleAbstractSFXAdapter* GetAdapter() const { return m_pkAdapter; }
    void ClearAdapter() { m_pkAdapter = nullptr; }

    // The car's state at the wheel position (0..3; no wheel's flags nor contact for others).
    static CVehicleParticleReadings Read(CVeskGameObject* pkVehicle, int iWheelPosition);
    // What the director does with the readings, by the adapter's effect kind.
    static void Apply(CVehicleAbstractSFXAdapter& kAdapter, CParticleSystem& kSystem,
                      const CVehicleParticleReadings& kReadings);

private:
    // The car's holder: it tells when the car is gone and never keeps the car alive.
    CVeskRCPtr<CVeskObjectRefProp> m_spVehicle;
    CVehicleAbstractSFXAdapter* m_pkAdapter;
};
