/*
 * Turns a car's state into per-frame settings for one particle system. Direct resolves the car
 * through its holder, reads a CVehicleParticleReadings snapshot with Read for the adapter's wheel
 * position, and hands it to Apply, which branches on the adapter's effect kind. Apply switches
 * adapters off, or for engine effects on and off. It also sets the inherited velocity and, for
 * spray and engine effects, the amount, strength and colour. Read and Apply are static, so they
 * run without a director.
 */
#include "game/vehicles/graphics/CVehicleParticleSystemDirector.h"

#include <algorithm>

#include "game/effects/VehicleEffectKind.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CWheelInfo.h"
#include "game/vehicles/CVehicleBase.h"
#include "game/vehicles/graphics/CVehicleAbstractSFXAdapter.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"

CVehicleParticleSystemDirector::CVehicleParticleSystemDirector(CVeskGameObject* pkVehicle,
                                                               CVehicleAbstractSFXAdapter* pkAdapter)
    : m_pkAdapter(pkAdapter) {
    // A null car leaves the holder empty; GetVehicle then returns null and Direct does nothing.
    if (pkVehicle) m_spVehicle = CVeskObjectRefProp::GetOrCreate(pkVehicle);
}

CVehicleParticleSystemDirector::~CVehicleParticleSystemDirector() = default;

CVeskGameObject* CVehicleParticleSystemDirector::GetVehicle() const {
    return m_spVehicle.IsValid() ? static_cast<CVeskGameObject*>(m_spVehicle->GetTarget()) : nullptr;
}

void CVehicleParticleSystemDirector::Direct(CParticleSystem* pkSystem, const CVeskGameFrameInfo&) {
    CVeskGameObject* pkVehicle = GetVehicle();
    // If any piece is missing, including an adapter link cleared by the adapter's destructor, the
    // frame is skipped.
    if (!pkSystem || !pkVehicle || !m_pkAdapter) return;
    // Held for the call: switching the adapter off may drop the last outside reference.
    const CVeskRCPtr<CVehicleAbstractSFXAdapter> spAdapter = m_pkAdapter;
    Apply(*spAdapter, *pkSystem, Read(pkVehicle, spAdapter->GetWheelPosition()));
}

CVehicleParticleReadings CVehicleParticleSystemDirector::Read(CVeskGameObject* pkVehicle, int iWheelPosition) {
    CVehicleParticleReadings kReadings;
    auto* pkCar = dynamic_cast<CVehicleBase*>(pkVehicle);
    // Anything that is not a CVehicleBase yields the default readings: zero velocity, every flag
    // off, no skid and no damage.
    if (!pkCar) return kReadings;
    kReadings.m_kVelocity = pkCar->m_kVelocity;
    kReadings.m_fTurboInput = pkCar->m_kRawInputs.m_fTurbo;
    // Only positions 0 to kWheelCount-1 read a skid intensity and a wheel contact. Other
    // positions, such as the -1 given to collision systems, keep 0 and report not on ground.
    const bool bWheel = iWheelPosition >= 0 && iWheelPosition < CVehicleBase::kWheelCount;
    if (bWheel) kReadings.m_fSkidIntensity = pkCar->GetWheelState(iWheelPosition).m_fSkidIntensity;
    if (const CVeskGameObjectGraphicalVehicle* pkPart = pkCar->GetGraphicalPart()) {
        // The surface flags and the damage come from the graphical part, with the position passed
        // exactly as given.
        kReadings.m_bInWater = pkPart->IsInWater(iWheelPosition);
        kReadings.m_bOnDust = pkPart->IsOnDust(iWheelPosition);
        kReadings.m_bOnGrass = pkPart->IsOnGrass(iWheelPosition);
        kReadings.m_bOnTarmac = pkPart->IsOnTarmac(iWheelPosition);
        kReadings.m_bSkidFlag = pkPart->IsSkidding(iWheelPosition);
        kReadings.m_fDamage = pkPart->GetDamageLevel();
    }
    const CGOPhysicalVehicle* pkPhysics = bWheel ? pkCar->GetPhysicsPart() : nullptr;
    const CPhysicalVehicle* pkBody = pkPhysics ? pkPhysics->GetPhysicalVehicle() : nullptr;
    CWheelInfo* pkWheel = pkBody ? pkBody->GetWheelInfo(iWheelPosition) : nullptr;
    // Contact is false whenever the physics part, its body or the wheel info is missing.
    kReadings.m_bWheelOnGround = pkWheel && pkWheel->IsInContact();
    return kReadings;
}

namespace {

// A wheel skids for the spray once its skid intensity passes this.
constexpr float SPRAY_SKID_INTENSITY = 0.2f;
// Below this share of the top effect speed spray needs a skid.
constexpr float SPRAY_MIN_FRACTION = 0.1f;
constexpr float ENGINE_DAMAGE_START = 0.5f;

void SwitchOff(CVehicleAbstractSFXAdapter& kAdapter) {
    if (kAdapter.IsActive()) kAdapter.SetActive(false);
}

}  // namespace

void CVehicleParticleSystemDirector::Apply(CVehicleAbstractSFXAdapter& kAdapter, CParticleSystem& kSystem,
                                           const CVehicleParticleReadings& r) {
    const SgPoint3& v = r.m_kVelocity;
    // The speed is capped, so f runs from 0 at rest to 1 at the cap: 55.555557 x 0.018 = 1.0. A
    // speed of 10 units per second gives f = 0.18.
    const float s = std::clamp(v.Length(), 0.0f, MAX_EFFECT_SPEED);
    const float f = s * SPEED_TO_FRACTION;
    const SgPoint3 kBaseVelocity = v * kSystem.GetVelocityFactor();
    bool bKeep = true;
    switch (kAdapter.GetKind()) {
        // Skid smoke needs the skid flag and no water, dust or grass under the wheel.
        case kEffectSkidSmoke: bKeep = r.m_bSkidFlag && !r.m_bInWater && !r.m_bOnDust && !r.m_bOnGrass; break;
        // Turbo sparks keep running only while the turbo input is above half.
        case kEffectTurboSparks: bKeep = r.m_fTurboInput > 0.5f; break;
        case kEffectWaterSplash: bKeep = r.m_bInWater; break;
        case kEffectGrass:
        case kEffectTarmac:
        case kEffectDust: {
            const int iKind = kAdapter.GetKind();
            // Each surface kind checks its own flag; dust also needs the wheel to be out of water.
            const bool bSurface = iKind == kEffectGrass    ? r.m_bOnGrass
                                  : iKind == kEffectTarmac ? r.m_bOnTarmac
                                                           : r.m_bOnDust && !r.m_bInWater;
            const bool bSkid = r.m_fSkidIntensity > SPRAY_SKID_INTENSITY;
            // Tarmac always needs a skid. Grass and dust need one only below f = 0.1, which is
            // about 5.6 units per second.
            const bool bNeedsSkid = f < SPRAY_MIN_FRACTION || iKind == kEffectTarmac;
            if (!bSurface || !r.m_bWheelOnGround || (bNeedsSkid && !bSkid)) {
                SwitchOff(kAdapter);
                return;
            }
            // With f = 0.18 and no skid, h = 0.72 and the amount is 0.5184. A skid lifts h to 0.97
            // and the amount to 0.9409. From f = 0.25 upward the amount is capped at 1 even
            // without a skid.
            const float h = 4.0f * f + (bSkid ? 0.25f : 0.0f);
            const float fAmount = std::min(h * h, 1.0f);
            kSystem.SetClamped01(fAmount);
            kSystem.SetNonNegative(fAmount);
            // Spray inherits the velocity scaled by f, so it carries less of the car's motion at
            // low speed.
            kSystem.m_kInheritedVelocity = kBaseVelocity * f;
            return;
        }
        case kEffectDamageSparks:
        // Sparks only take the car's velocity here; the graphical vehicle's collision handling
        // starts them.
        case kEffectScratchSparks: kSystem.m_kInheritedVelocity = kBaseVelocity; return;
        case kEffectEngineFire:
        case kEffectEngineSmoke: {
            kSystem.m_kInheritedVelocity = kBaseVelocity;
            // Below half damage the engine effect is switched off every frame; at or above half it
            // is switched on every frame.
            if (r.m_fDamage < ENGINE_DAMAGE_START) {
                kAdapter.SetActive(false);
                return;
            }
            kAdapter.SetActive(true);
            // fOver maps damage 0.5..1 onto 0..1, so strength goes from 0.75 to 2.0 and smoke goes
            // from white to black. For example, damage 0.75 gives strength 1.375 and grey 0.5.
            const float fOver = (r.m_fDamage - ENGINE_DAMAGE_START) * 2.0f;
            kSystem.SetStrength(fOver * 1.25f + 0.75f);
            if (kAdapter.GetKind() == kEffectEngineSmoke) {
                const float fGrey = 1.0f - fOver;
                kSystem.SetColor(SgPoint3(fGrey, fGrey, fGrey));
            }
            return;
        }
        // Other kinds, such as lights or the siren, are left untouched.
        default: return;
    }
    // Only skid smoke, turbo sparks and water splash reach this point. Keeping them sets the
    // inherited velocity and dropping them switches them off; nothing here switches them on.
    if (bKeep) {
        kSystem.m_kInheritedVelocity = kBaseVelocity;
    } else {
        kAdapter.SetActive(false);
    }
}
