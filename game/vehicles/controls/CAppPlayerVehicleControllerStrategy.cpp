/*
 * Each frame this gear assist reads the car's gear and speed once the driver is past its
 * before-start phase. It picks a direction from the speed and pedals and swaps throttle and brake
 * when going backwards. On a change of direction it sets the new gear and restarts a ramp that
 * brings throttle and clutch back from 0 to 1. The standard strategy then runs on the adjusted
 * inputs.
 */
#include "game/vehicles/controls/CAppPlayerVehicleControllerStrategy.h"

#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleDriver.h"

namespace {

constexpr float kPressThreshold = 0.001f;
constexpr int kGearReverse = 0;
constexpr int kGearNeutral = 1;
constexpr int kPlayerGearForward = 2;

}  // namespace

CAppPlayerVehicleControllerStrategy::CAppPlayerVehicleControllerStrategy(CVehicleController* pkController, int iSteering,
                                                                         int iGearbox, int iBraking, int iDriveSystem)
    : CVehicleControllerStrategy(pkController, iSteering, iGearbox, iBraking != 0, iDriveSystem) {}

CAppPlayerVehicleControllerStrategy::~CAppPlayerVehicleControllerStrategy() = default;

void CAppPlayerVehicleControllerStrategy::RestartRamp() {
    // Both factors start at 0, so the next RunRamp sends no throttle and no drive.
    m_fThrottleRampFactor = 0.0f;
    m_fDriveRampFactor = 0.0f;
    m_bRampRunning = true;
}

// The factors are applied before they grow. At 2.75 per second they pass 1 after about 0.36 s, 22
// frames at 1/60 s. Then both are set to 1 and the ramp stops.
void CAppPlayerVehicleControllerStrategy::RunRamp(float fTimeStep) {
    if (!m_bRampRunning) return;
    SetThrottle(GetThrottle() * m_fThrottleRampFactor);
    SetDriveFactor(m_fDriveRampFactor);
    m_fThrottleRampFactor += fTimeStep * kRampRate;
    m_fDriveRampFactor += fTimeStep * kRampRate;
    if (m_fThrottleRampFactor > 1.0f || m_fDriveRampFactor > 1.0f) {
        m_fThrottleRampFactor = 1.0f;
        m_fDriveRampFactor = 1.0f;
        m_bRampRunning = false;
    }
}

void CAppPlayerVehicleControllerStrategy::Update(const CVeskGameFrameInfo& kInfo) {
    auto* pkCar = dynamic_cast<CVehicle*>(GetVehicle());
    const CVehicleDriver* pkDriver = pkCar ? pkCar->GetDriver() : nullptr;
    // Without a driver, or before the start, the inputs go to the standard strategy untouched.
    if (pkDriver && pkDriver->GetPhase() != CVehicleDriver::PHASE_BEFORE_START) {
        const int iGear = pkCar->GetCurrentGear();
        SetGear(iGear);
        // The full drive factor holds unless a running ramp lowers it below.
        SetDriveFactor(1.0f);
        const float fSpeed = pkCar->GetSpeed();
        // Within ±2.5 the car counts as standing, so a speed of 1.0 gives direction 0.
        const int iDirection = fSpeed > kMovingSpeed ? 1 : (fSpeed < -kMovingSpeed ? -1 : 0);
        const float fThrottle = GetThrottle();
        const float fBrake = GetBrake();
        if (iDirection == 1 || (iDirection == 0 && fThrottle > 0.0f)) {
            RunRamp(kInfo.m_fFrameStep);
            // The pedal as pressed decides: a ramp just started holds the throttle input at 0.
            if (iGear < kPlayerGearForward && fThrottle > kPressThreshold) {
                RestartRamp();
                SetGear(kPlayerGearForward);
            }
        } else if (iDirection == 0 && fBrake <= 0.0f) {
            // Standing with no brake pressed rests in neutral.
            SetGear(kGearNeutral);
        } else {
            // Backwards the brake pedal drives and the throttle brakes.
            SetThrottle(fBrake);
            SetBrake(fThrottle);
            RunRamp(kInfo.m_fFrameStep);
            if (iGear > kGearReverse && fBrake > kPressThreshold) {
                RestartRamp();
                SetGear(kGearReverse);
            }
        }
    }
    // Runs every frame, whether or not the assist acted.
    CVehicleControllerStrategy::Update(kInfo);
}
