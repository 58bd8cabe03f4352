/*
 * Builds a driver's control strategy and its sub-strategies from the choice numbers it is given,
 * passing each one this object as its owner. Two records are kept: m_kInputs holds the values
 * exactly as set, and m_kControls holds per-wheel brake, drive share and steering aid for the
 * sub-strategies to refine. Update first runs steering, gearbox, braking and the selected drive
 * system, in that order. It then copies the inputs into the vehicle's raw-input record and writes
 * clamped values into the vehicle's control record.
 */
#include "game/vehicles/controls/CVehicleControllerStrategy.h"

#include <algorithm>

#include "game/vehicles/controls/CABSBrakingStrategy.h"
#include "game/vehicles/controls/CAdvancedSteeringStrategy.h"
#include "game/vehicles/controls/CAidedSteeringStrategy.h"
#include "game/vehicles/controls/CAutomaticGearboxStrategy.h"
#include "game/vehicles/controls/CDefaultBrakingStrategy.h"
#include "game/vehicles/controls/CDefaultDriveSystemStrategy.h"
#include "game/vehicles/controls/CManualGearboxStrategy.h"
#include "game/vehicles/controls/CTCSDriveSystemStrategy.h"
#include "game/vehicles/controls/CVehicleControlTarget.h"
#include "game/vehicles/controls/CVehicleController.h"

namespace {
// Limits pedal-like values to 0..1, so 1.4 becomes 1.0 and -0.2 becomes 0.
float ClampInput01(float fValue) { return std::clamp(fValue, 0.0f, 1.0f); }
// Limits steering-like values to -1..1, so -1.5 becomes -1.
float ClampSigned(float fValue) { return std::clamp(fValue, -1.0f, 1.0f); }
}  // namespace

CVehicleControllerStrategy::CVehicleControllerStrategy(CVehicleController* pkController, int iSteering,
                                                       int iGearbox, bool bDefaultBraking, int iDriveSystem)
    : m_pkController(pkController) {
    // Aided steering is number 2, so passing 1 leaves m_spSteering null, and Update skips the
    // steering step.
    if (iSteering == kSteeringAdvanced) m_spSteering = new CAdvancedSteeringStrategy(this);
    else if (iSteering == kSteeringAided) m_spSteering = new CAidedSteeringStrategy(this);
    if (iGearbox == kGearboxAutomatic) m_spGearbox = new CAutomaticGearboxStrategy(this);
    else if (iGearbox == kGearboxManual) m_spGearbox = new CManualGearboxStrategy(this);
    // A braking strategy is always built: the default one, or the ABS one when bDefaultBraking is
    // false.
    if (bDefaultBraking) m_spBraking = new CDefaultBrakingStrategy(this);
    else m_spBraking = new CABSBrakingStrategy(this);
    // Both drive systems are always built, so the fallback index always has a strategy behind it.
    m_aspDriveSystems[kDriveSystemTCS] = new CTCSDriveSystemStrategy(this);
    m_aspDriveSystems[kDriveSystemDefault] = new CDefaultDriveSystemStrategy(this);
    // The range test runs before the array is indexed, so -1 or 5 fall back to traction control
    // (1). GetDriveSystemStrategy indexes without any check and relies on this.
    const bool bKnown = iDriveSystem >= 0 && iDriveSystem < kDriveSystemCount && m_aspDriveSystems[iDriveSystem].Get();
    m_iDriveSystem = bKnown ? iDriveSystem : kDriveSystemTCS;
}

// Drops the sub-strategy references in the reverse order of their creation.
CVehicleControllerStrategy::~CVehicleControllerStrategy() {
    m_aspDriveSystems[kDriveSystemDefault] = nullptr;
    m_aspDriveSystems[kDriveSystemTCS] = nullptr;
    m_spBraking = nullptr;
    m_spGearbox = nullptr;
    m_spSteering = nullptr;
}

// The raw record keeps the value as given, while every wheel in the strategy's own record gets the
// clamped value. For 1.3 the raw brake is 1.3 and each of the four wheels gets 1.0. A braking
// strategy may then change single wheels.
void CVehicleControllerStrategy::SetBrake(float fValue) {
    m_kInputs.m_fBrake = fValue;
    for (float& fWheel : m_kControls.m_afBrake) fWheel = ClampInput01(fValue);
}

CVehicleControlTarget* CVehicleControllerStrategy::GetVehicle() const {
    return m_pkController ? m_pkController->GetVehicle() : nullptr;
}

// The sub-strategies run before the copy, so whatever they change in m_kControls reaches the
// vehicle in the same frame.
void CVehicleControllerStrategy::Update(const CVeskGameFrameInfo& kInfo) {
    if (m_spSteering.Get()) m_spSteering->Update(kInfo);
    if (m_spGearbox.Get()) m_spGearbox->Update(kInfo);
    if (m_spBraking.Get()) m_spBraking->Update(kInfo);
    if (CDriveSystemStrategy* pkDrive = GetDriveSystemStrategy()) pkDrive->Update(kInfo);

    CVehicleControlTarget* pkVehicle = GetVehicle();
    // Without a vehicle the sub-strategies have still run, but nothing is written.
    if (!pkVehicle) return;
    CVehicleRawInputs& kRaw = pkVehicle->GetRawInputs();
    // The whole record is copied, so siren and headlights reach the vehicle only through its raw
    // inputs.
    kRaw = m_kInputs;

    CVehicleControls& kOut = pkVehicle->GetControls();
    kOut.m_fSteering = ClampSigned(m_kInputs.m_fSteering);
    kOut.m_fCatchUpFactor = ClampSigned(m_kInputs.m_fCatchUpFactor);
    // Steering aid, brakes and drive share come from the refined record; the other values come
    // from the inputs.
    kOut.m_fSteeringAid = ClampInput01(m_kControls.m_fSteeringAid);
    kOut.m_fThrottle = ClampInput01(m_kInputs.m_fThrottle);
    // Turbo, gear and stop request pass through unclamped.
    kOut.m_fTurbo = m_kInputs.m_fTurbo;
    kOut.m_fDriveFactor = ClampInput01(m_kInputs.m_fDriveFactor);
    kOut.m_iGear = m_kInputs.m_iGear;
    kOut.m_ucStopRequest = m_kInputs.m_ucStopRequest;
    for (int i = 0; i < 4; ++i) {
        kOut.m_afBrake[i] = ClampInput01(m_kControls.m_afBrake[i]);
        kOut.m_afDriveShare[i] = ClampInput01(m_kControls.m_afDriveShare[i]);
    }
}
