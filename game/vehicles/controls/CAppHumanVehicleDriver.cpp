/*
 * Turns a human player's bound input actions into controller commands each frame: steering by keys
 * or by axis, throttle and brake, turbo, horn and siren, headlights and respawn. It also drives
 * force-feedback outputs by priority: impact, then boost, then in-air, then skid. Car data is
 * taken once per frame as a CCarReadings snapshot. The analog steering parameters come from the
 * application INI when the driver is built. The race-state hooks hold the car before the start,
 * respawn it when it is stuck or upside down, and stop it afterwards.
 */
#include "game/vehicles/controls/CAppHumanVehicleDriver.h"

#include <algorithm>
#include <cmath>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CTimeOfDaySettings.h"
#include "input/CVeskBindedAction.h"
#include "input/CVeskInputManager.h"
#include "input/CVeskOutputAction.h"
#include "shell/CVeskSgApplication.h"

namespace {

// 1 / 0.35, so a held key reaches full pedal at the ramp time: after 0.1 s the pedal is at about
// 0.286.
constexpr float kRampSlope = 2.857143f;
constexpr float kSteerActive = 0.01f;
constexpr float kSteerCurveBase = 0.15f;
// Multiplies physics speed into km/h, so 25 gives 90.
constexpr float kKmhPerPhysicsSpeed = 3.6f;
constexpr float kMinimumTopSpeed = 0.001f;
// An axis below this size that has also moved less than kFilteredAxisMove since the last frame is
// treated as centred.
constexpr float kFilteredSmallAxis = 0.25f;
constexpr float kFilteredAxisMove = 0.0001f;
constexpr float kFilteredRateScale = 0.018434782f;
constexpr float kFilteredMaxSpeedFactor = 20.0f;
constexpr float kFilteredStepScale = 54.245285f;
// Impact speeds map linearly from 0.1 at 10 to 0.1 + 240·0.00375 = 1.0 at 250.
constexpr float kImpactSlow = 10.0f;
constexpr float kImpactFast = 250.0f;
constexpr float kImpactWeak = 0.1f;
constexpr float kImpactPerSpeed = 0.00375f;
constexpr float kFeedbackActive = 0.01f;
constexpr float kBoostFeedback = 0.5f;
constexpr float kTurboOn = 0.5f;
// The skid is sampled about every 0.143 s; the timer is wrapped only once it exceeds the limit.
constexpr float kSkidPeriod = 0.14285715f;
constexpr float kSkidPeriodLimit = 0.16285715f;
constexpr float kSkidAverage = 0.3f;
constexpr float kSkidFeedback = 0.75f;
constexpr int kGearForward = 2;

// Null when there is no application.
CVeskInputManager* InputManager() {
    CVeskSgApplication* pkApplication = CVeskSgApplication::GetVeskApplication();
    return pkApplication ? pkApplication->GetInputManager() : nullptr;
}

bool IsNightDrive(const CVeskGameLevel* pkLevel) {
    const auto* pkRace = dynamic_cast<const CRaceGameLevel*>(pkLevel);
    return pkRace && pkRace->GetTimeOfDaySettings() && pkRace->GetTimeOfDaySettings()->IsNightTime();
}

bool IsRacing(const CVeskGameLevel* pkLevel) {
    const auto* pkRace = dynamic_cast<const CRaceGameLevel*>(pkLevel);
    return pkRace && pkRace->IsRaceRunning();
}

// Keeps the sign: (-0.25, 0.5) gives -0.5.
float SignedPower(float fValue, float fExponent) {
    const float fMagnitude = std::pow(std::fabs(fValue), fExponent);
    return fValue < 0.0f ? -fMagnitude : fMagnitude;
}

// A pedal pressed by key rises to full in 0.35 s; an axis gives its value at once.
float RampedPedal(float fValue, float fTimeStep, float& rfRampTime) {
    // A released key resets the ramp and passes its value through unchanged.
    if (fValue <= CAppHumanVehicleDriver::kPressThreshold) {
        rfRampTime = 0.0f;
        return fValue;
    }
    rfRampTime += fTimeStep;
    return rfRampTime > CAppHumanVehicleDriver::kPedalRampTime ? 1.0f : rfRampTime * kRampSlope;
}

}  // namespace

// The control type comes from [General] "AnalogControlType", and the parameters from section
// "ANALOG_CONTROL<type>", keys "Parameter0" onward. Any missing key keeps the current value.
void CAppAnalogControlSettings::Read() {
    CVeskSgApplication* pkApplication = CVeskSgApplication::GetVeskApplication();
    const CVeskIniFile* pkIni = pkApplication ? pkApplication->GetApplicationIni() : nullptr;
    if (!pkIni) return;
    m_iType = pkIni->GetInt("General", "AnalogControlType", m_iType);
    const VeskString kSection = VeskString::Format("ANALOG_CONTROL%d", m_iType);
    for (int i = 0; i < kParameterCount; ++i) {
        m_afParameters[i] =
            pkIni->GetFloat(kSection.GetText(), VeskString::Format("Parameter%d", i).GetText(), m_afParameters[i]);
    }
}

float CAppHumanVehicleDriver::CCarReadings::SpeedRatio() const {
    // A top speed of 0 (a car without tuning) gives no ratio to divide by.
    if (m_fTopSpeedKmh == 0.0f) return 0.0f;
    // A speed of 25 with a top speed of 180 km/h gives 90 / 180 = 0.5. The absolute value makes
    // reversing count too.
    return std::fabs(kKmhPerPhysicsSpeed * m_fSpeed / m_fTopSpeedKmh);
}

CAppHumanVehicleDriver::CAppHumanVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType)
    : CAppHumanVehicleDriver(0, kName, pkType) {}

CAppHumanVehicleDriver::CAppHumanVehicleDriver(int iPlayerId, const VeskString& kName, CVeskGameObjectType* pkType)
    : CVehicleDriver(iPlayerId, kName, pkType) {
    m_kAnalog.Read();
}

CAppHumanVehicleDriver::~CAppHumanVehicleDriver() = default;

uint8_t CAppHumanVehicleDriver::GetHeldInput(int iIndex) const {
    // Index 0 enables input and index 1 enables feedback. Other indexes read 0, and writes to them
    // are ignored.
    if (iIndex == 0) return m_bInputEnabled ? 1 : 0;
    if (iIndex == 1) return m_bFeedbackEnabled ? 1 : 0;
    return 0;
}

void CAppHumanVehicleDriver::SetHeldInput(int iIndex, uint8_t byValue) {
    if (iIndex == 0) m_bInputEnabled = byValue != 0;
    if (iIndex == 1) m_bFeedbackEnabled = byValue != 0;
}

void CAppHumanVehicleDriver::ReadCar(CCarReadings& kOut) const {
    // The reset means that a missing car or physics body leaves those readings at zero.
    kOut = CCarReadings();
    CVehicle* pkCar = GetVehicle();
    if (!pkCar) return;
    kOut.m_fSpeed = pkCar->GetSpeed();
    kOut.m_fTopSpeedKmh = pkCar->GetMaxSpeedKmh();
    kOut.m_iGear = pkCar->GetCurrentGear();
    kOut.m_bSiren = pkCar->GetRawInputs().m_ucSiren != 0;
    for (int i = 0; i < 4; ++i) kOut.m_afSkid[i] = pkCar->GetWheelState(i).m_fSkidIntensity;
    kOut.m_fTurboControl = pkCar->GetControls().m_fTurbo;
    const CGOPhysicalVehicle* pkPart = pkCar->GetPhysicsPart();
    const CPhysicalVehicle* pkPhysics = pkPart ? pkPart->GetPhysicalVehicle() : nullptr;
    if (!pkPhysics) return;
    kOut.m_fMaxSteerLo = pkPhysics->m_fMaxSteerLo;
    kOut.m_fMaxSteerHi = pkPhysics->m_fMaxSteerHi;
    kOut.m_fMaxSteerAngleLo = pkPhysics->m_fMaxSteerAngleLo;
    kOut.m_fMaxSteerAngleHi = pkPhysics->m_fMaxSteerAngleHi;
    kOut.m_fMinSteerAngleLo = pkPhysics->m_fMinSteerAngleLo;
    kOut.m_fMinSteerAngleHi = pkPhysics->m_fMinSteerAngleHi;
    for (int i = 0; i < 4; ++i) kOut.m_afSteeringParam[i] = pkPhysics->m_afSteeringParam[i];
    kOut.m_fAppliedSteering = pkPhysics->GetSteering();
    kOut.m_iWheelsOnGround = pkPhysics->GetWheelsOnGround();
}

float CAppHumanVehicleDriver::InputValue(int iInput) const {
    CVeskInputManager* pkManager = InputManager();
    const int32_t iAction = m_kBindings.m_aiInputActions[iInput];
    // An unbound action (negative) or a missing input manager reads as 0.
    if (!pkManager || iAction < 0) return 0.0f;
    CVeskRCPtr<CVeskBindedAction> spAction = pkManager->FindAction(iAction);
    return spAction.IsValid() ? spAction->GetValue() : 0.0f;
}

void CAppHumanVehicleDriver::SetOutput(int iOutput, float fValue) const {
    CVeskInputManager* pkManager = InputManager();
    const int32_t iAction = m_kBindings.m_aiOutputActions[iOutput];
    if (!pkManager || iAction < 0) return;
    CVeskRCPtr<CVeskOutputAction> spAction = pkManager->FindOutputAction(iAction);
    if (spAction.IsValid()) spAction->SetValue(fValue);
}

void CAppHumanVehicleDriver::Update(const CVeskGameFrameInfo& kInfo) {
    // Input is applied before feedback and before the base update.
    if (m_bInputEnabled) ApplyInput(kInfo);
    if (m_bFeedbackEnabled) UpdateFeedback(kInfo);
    CVehicleDriver::Update(kInfo);
}

void CAppHumanVehicleDriver::ApplyInput(const CVeskGameFrameInfo& kInfo) {
    CVehicleController* pkController = GetController();
    if (!pkController) return;
    CVehicle* pkCar = GetVehicle();
    // The frame's level is used when set, and the driver's own level otherwise.
    const CVeskGameLevel* pkLevel = kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel();
    const float fStep = kInfo.m_fFrameStep;
    CCarReadings kCar;
    ReadCar(kCar);
    const bool bHeadlights = IsNightDrive(pkLevel);

    float fSteering = 0.0f;
    if (m_kBindings.m_bAnalogSteering) {
        // Both paths give the controller the negated internal steering; DigitalSteer negates it
        // itself.
        fSteering = -AnalogSteer(fStep, kCar);
    } else {
        fSteering = DigitalSteer(InputValue(CAppHumanDriverBindings::kSteerLeft) > kPressThreshold,
                                 InputValue(CAppHumanDriverBindings::kSteerRight) > kPressThreshold, fStep, kCar);
    }

    float fThrottle = InputValue(CAppHumanDriverBindings::kThrottle);
    float fBrake = InputValue(CAppHumanDriverBindings::kBrake);
    if (m_kBindings.m_bAnalogThrottle) {
        // The raw value is divided by the full-scale value unless that is 0, then capped at 1.
        fThrottle = m_kBindings.m_fThrottleFullScale != 0.0f ? fThrottle / m_kBindings.m_fThrottleFullScale : fThrottle;
        fThrottle = std::min(fThrottle, 1.0f);
    } else {
        fThrottle = RampedPedal(fThrottle, fStep, m_fThrottleRampTime);
    }
    // An analog brake is passed on unscaled.
    if (!m_kBindings.m_bAnalogBrake) fBrake = RampedPedal(fBrake, fStep, m_fBrakeRampTime);

    CPhysicalObject* pkPhysics = pkCar ? pkCar->GetPhysicalObject() : nullptr;
    // After a respawn, the first frame disables physics and starts the delay; later frames count
    // it down and then enable physics again. Skid marks stay off throughout.
    if (m_bRespawnPending) {
        if (CVeskGameObjectGraphicalVehicle* pkPart = pkCar ? pkCar->GetGraphicalPart() : nullptr)
            pkPart->SetSkidFlags(false);
        if (m_fRespawnTimer < 0.0f) {
            if (pkPhysics) pkPhysics->SetEnabled(false);
            m_fRespawnTimer = GetVehicleGlobalOptions().m_fHumanRespawnDelayInSeconds;
        } else {
            m_fRespawnTimer -= fStep;
            if (m_fRespawnTimer <= 0.0f) {
                if (pkPhysics) pkPhysics->SetEnabled(true);
                m_bRespawnPending = false;
                m_fRespawnTimer = -1.0f;
            }
        }
    } else if (pkPhysics && !pkPhysics->IsEnabled()) {
        pkPhysics->SetEnabled(true);
    }
    const bool bRespawn = InputValue(CAppHumanDriverBindings::kRespawn) > kPressThreshold;
    // Fires only on the press edge, only while a race runs, and only with a car.
    if (bRespawn && !m_bLastRespawn && IsRacing(pkLevel) && pkCar) {
        pkCar->Respawn(-1, true, true);
        if (pkPhysics) pkPhysics->SetEnabled(true);
        m_bRespawnPending = true;
        m_fRespawnTimer = -1.0f;
    }
    m_bLastRespawn = bRespawn;

    auto* pkRacer = dynamic_cast<CAppPlayerVehicle*>(pkCar);
    // Turbo needs a player vehicle, the key and charge left; charge is spent at one unit per
    // second of step.
    const bool bTurbo = pkRacer && InputValue(CAppHumanDriverBindings::kTurbo) > 0.0f &&
                        pkRacer->GetPlayerInfo().m_fTurboCharge > 0.0f;
    if (bTurbo) {
        // The first frame is free, so a tap always gives a push.
        if (m_bTurboWasOn) pkRacer->GetPlayerInfo().ConsumeTurbo(fStep);
        m_bTurboWasOn = true;
    } else {
        m_bTurboWasOn = false;
    }

    const bool bHorn = InputValue(CAppHumanDriverBindings::kHorn) > kPressThreshold;
    // On the press edge, the horn sounds and the siren flips from its current state.
    if (bHorn && !m_bLastHorn && pkCar) {
        pkCar->PlayHorn();
        pkController->SetSiren(!kCar.m_bSiren);
    }
    m_bLastHorn = bHorn;

    pkController->SetHeadlights(bHeadlights);
    pkController->SetSteering(fSteering);
    pkController->SetThrottle(fThrottle);
    pkController->SetBrake(fBrake);
    // Clears any stop request left over from the pre-start phase.
    pkController->SetStopRequest(false);
    pkController->SetTurboActive(bTurbo);
}

// m is the steering speed per second. With both keys, the timers and counter-steer reset and the
// value holds. With no key, it returns toward 0 at m per second. With one key, it moves at m times
// a rate.
float CAppHumanVehicleDriver::DigitalSteer(bool bLeft, bool bRight, float fTimeStep, const CCarReadings& kCar) {
    const float m = kCar.m_fMaxSteerHi;
    const bool bOneKey = bLeft != bRight;
    if (bLeft && bRight) {
        m_fSteerHoldTime = 0.0f;
        m_fSteerReleaseTime = 0.0f;
        m_eSteerDirection = STEER_NONE;
        m_bCounterSteer = false;
    } else if (!bOneKey) {
        m_fSteerHoldTime = 0.0f;
        m_eSteerDirection = STEER_NONE;
        m_bCounterSteer = false;
        if (m_fSteering != 0.0f) {
            m_fSteerReleaseTime += fTimeStep;
            const float fMove = m * fTimeStep;
            m_fSteering = m_fSteering > 0.0f ? std::max(0.0f, m_fSteering - fMove) : std::min(0.0f, m_fSteering + fMove);
        }
    } else {
        // Pushing against a deflection of more than 0.01 is counter-steer, which moves at the full
        // rate until released.
        if (bLeft && m_fSteering > kSteerActive) m_bCounterSteer = true;
        if (bRight && m_fSteering < -kSteerActive) m_bCounterSteer = true;
        const SteerDirection eDirection = bLeft ? STEER_LEFT : STEER_RIGHT;
        if (eDirection != m_eSteerDirection) m_fSteerHoldTime = 0.0f;
        m_eSteerDirection = eDirection;
        m_fSteerReleaseTime = 0.0f;
        m_fSteerHoldTime += fTimeStep;
        float fRate = 1.0f;
        if (!m_bCounterSteer) {
            // The ease-in time c shrinks as the deflection grows. With MaxSteerLo 0.5 and a
            // centred wheel, c = 0.5; after 0.25 s, r = 0.5 and the rate is 0.05 + 0.95·0.25 =
            // 0.2875.
            const float c = (1.0f - std::fabs(m_fSteering)) * (kCar.m_fMaxSteerLo - kSteerCurveBase) + kSteerCurveBase;
            // A curve of no length (a centred wheel on a car without MaxSteerLo) is at its end.
            const float r = c > 0.0f ? std::min(m_fSteerHoldTime / c, 1.0f) : 1.0f;
            fRate = std::max(0.0f, 0.95f * r * r + 0.05f);
        }
        m_fSteering += (bLeft ? -1.0f : 1.0f) * m * fRate * fTimeStep;
    }
    const float fRatio = kCar.SpeedRatio();
    // The limit runs from the low value at standstill to the high value at top speed: Lo 1, Hi 0.4
    // and ratio 0.5 give 0.7.
    const float fLimit = kCar.m_fMaxSteerAngleLo + (kCar.m_fMaxSteerAngleHi - kCar.m_fMaxSteerAngleLo) * fRatio;
    m_fSteering = std::clamp(m_fSteering, -fLimit, fLimit);
    // Only a single key raises the minimum: both keys leave the steering where it is.
    if (bOneKey) {
        const float fMinimum = kCar.m_fMinSteerAngleLo + (kCar.m_fMinSteerAngleHi - kCar.m_fMinSteerAngleLo) * fRatio;
        if (std::fabs(m_fSteering) < fMinimum) m_fSteering = m_fSteering < 0.0f ? -fMinimum : fMinimum;
    }
    return -m_fSteering;
}

// The axis is right minus left. In direct mode, the factor runs from parameter 1 at standstill to
// parameter 0 at top speed, and the result is squared with its sign (0.5 gives 0.25) or clipped at
// ±1. The speed limit does not apply in that mode.
float CAppHumanVehicleDriver::AnalogSteer(float fTimeStep, const CCarReadings& kCar) {
    const float fAxis =
        InputValue(CAppHumanDriverBindings::kSteerRight) - InputValue(CAppHumanDriverBindings::kSteerLeft);
    if (m_kBindings.m_bDirectSteering) {
        const float fTop = kCar.m_fTopSpeedKmh == 0.0f ? kMinimumTopSpeed : kCar.m_fTopSpeedKmh;
        const float fSpeed = std::max(kCar.m_fSpeed, 0.0f);
        const float p0 = m_kAnalog.m_afParameters[0];
        const float p1 = m_kAnalog.m_afParameters[1];
        const float fFactor = p0 + (p1 - p0) * (1.0f - kKmhPerPhysicsSpeed * fSpeed / fTop);
        const float c = fAxis * m_kBindings.m_fSteeringSensitivity * fFactor;
        m_fSteering = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c * std::fabs(c));
        return m_fSteering;
    }
    // In filtered mode, the applied steering is unwarped by 1/b, eased toward the axis and warped
    // back by b. It eases at rate a when moving outward and at rate d when returning.
    const float a = kCar.m_afSteeringParam[0];
    // A curve exponent of 0 or less (damaged tuning) counts as a straight line.
    const float b = kCar.m_afSteeringParam[1] > 0.0f ? kCar.m_afSteeringParam[1] : 1.0f;
    const float c = kCar.m_afSteeringParam[2];
    const float d = kCar.m_afSteeringParam[3];
    const float fCurrent = SignedPower(-kCar.m_fAppliedSteering, 1.0f / b);
    float fTarget = fAxis;
    if (std::fabs(fAxis) < kFilteredSmallAxis && std::fabs(fAxis - m_fLastAxis) < kFilteredAxisMove) fTarget = 0.0f;
    m_fLastAxis = fAxis;
    const bool bOutward = std::fabs(fCurrent) <= std::fabs(fTarget) && fCurrent * fTarget >= 0.0f;
    const float fRate = (bOutward ? a : d) * kFilteredRateScale;
    const float fSpeed = std::fabs(kCar.m_fSpeed);
    // (speed + c) / speed, capped at 20, speeds the easing up at low speed; standstill takes the
    // cap.
    const float fSpeedFactor = fSpeed > 0.0f ? std::min((fSpeed + c) / fSpeed, kFilteredMaxSpeedFactor) : kFilteredMaxSpeedFactor;
    const float w = std::clamp(fRate * fSpeedFactor, 0.0f, 1.0f);
    // Raising (1 − w) to a power proportional to the step keeps the easing the same at any frame
    // rate.
    const float k = std::pow(1.0f - w, fTimeStep * kFilteredStepScale);
    const float fValue = fCurrent + (1.0f - k) * (fTarget - fCurrent);
    const float fLimit = kCar.m_fMaxSteerAngleLo + kCar.SpeedRatio() * (kCar.m_fMaxSteerAngleHi - kCar.m_fMaxSteerAngleLo);
    m_fSteering = std::clamp(std::clamp(SignedPower(fValue, b), -1.0f, 1.0f), -fLimit, fLimit);
    return m_fSteering;
}

// Before the start, the car is asked to stop while faster than STOP_REQUEST_SPEED. It is put in
// the forward gear with a drive factor of 0, and gets headlights at night.
void CAppHumanVehicleDriver::UpdateBeforeStart(const CVeskGameFrameInfo& kInfo) {
    CVehicleController* pkController = GetController();
    if (!pkController) return;
    const CVehicle* pkCar = GetVehicle();
    if (pkCar && std::fabs(pkCar->GetSpeed()) > STOP_REQUEST_SPEED) pkController->SetStopRequest(true);
    pkController->SetHeadlights(IsNightDrive(kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel()));
    pkController->SetGear(kGearForward);
    pkController->SetDriveFactor(0.0f);
}

void CAppHumanVehicleDriver::UpdateRacing(const CVeskGameFrameInfo&) {
    CVehicle* pkCar = GetVehicle();
    if (!pkCar) return;
    // Respawns the car once it has not moved for longer than m_fPerhapsStuckTime, or has been
    // upside down for longer than m_fMaxUpsideDownTime.
    if (GetNotMovingTime() > m_fPerhapsStuckTime || GetUpsideDownTime() > m_fMaxUpsideDownTime)
        pkCar->Respawn(-1, true, true);
}

void CAppHumanVehicleDriver::UpdateFinished(const CVeskGameFrameInfo&) {}

// Once the race is over, the car is stopped.
void CAppHumanVehicleDriver::UpdateRaceOver(const CVeskGameFrameInfo&) { StopVehicle(0.0f); }

void CAppHumanVehicleDriver::UpdateWrecked(const CVeskGameFrameInfo&) { StopVehicle(0.0f); }

// Strength comes from the contact speed along the surface normal: 50 gives 0.1 + 40·0.00375 =
// 0.25.
void CAppHumanVehicleDriver::OnImpact(CPhysicalCollisionInfo* pkInfo) {
    if (!pkInfo) return;
    const float a = std::fabs(pkInfo->GetContactSpeed().Dot(pkInfo->GetSurfaceNormal()));
    if (a < kImpactSlow) {
        m_fImpactStrength = kImpactWeak;
    } else if (a > kImpactFast) {
        m_fImpactStrength = 1.0f;
    } else {
        m_fImpactStrength = kImpactWeak + (a - kImpactSlow) * kImpactPerSpeed;
    }
    m_bImpactPending = true;
}

void CAppHumanVehicleDriver::UpdateFeedback(const CVeskGameFrameInfo& kInfo) {
    const float fStep = kInfo.m_fFrameStep;
    CCarReadings kCar;
    ReadCar(kCar);

    // A fresh impact restarts the hold. Without one, the strength drops to 0 after
    // kImpactHoldTime.
    if (m_bImpactPending) {
        m_bImpactPending = false;
        m_fImpactHoldTime = 0.0f;
    } else {
        m_fImpactHoldTime += fStep;
        if (m_fImpactHoldTime > kImpactHoldTime) m_fImpactStrength = 0.0f;
    }
    SetOutput(CAppHumanDriverBindings::kCollide, m_fImpactStrength);
    // While an impact is felt, the later outputs are not written this frame and keep their last
    // values.
    if (m_fImpactStrength > kFeedbackActive) return;

    const float fBoost = kCar.m_fTurboControl >= kTurboOn ? kBoostFeedback : 0.0f;
    SetOutput(CAppHumanDriverBindings::kBoost, fBoost);
    if (fBoost > 0.0f) return;

    float fInAir = 0.0f;
    // Only the first kInAirFeedbackTime of each jump is felt; touching down sets the timer to -1,
    // so the next jump starts again.
    if (kCar.m_iWheelsOnGround == 0) {
        if (m_fInAirTimer < 0.0f) m_fInAirTimer = 0.0f;
        m_fInAirTimer += fStep;
        fInAir = m_fInAirTimer < kInAirFeedbackTime ? 1.0f : 0.0f;
    } else {
        m_fInAirTimer = -1.0f;
    }
    SetOutput(CAppHumanDriverBindings::kInAir, fInAir);
    if (fInAir > 0.0f) return;

    m_fSkidTimer += fStep;
    float fSkid = 0.0f;
    // Every frame past the period reports 0.75 if the average skid of the four wheels exceeds 0.3.
    // Once past the limit, the timer wraps: 0.17 becomes about 0.027.
    if (m_fSkidTimer > kSkidPeriod) {
        const float fAverage = (kCar.m_afSkid[0] + kCar.m_afSkid[1] + kCar.m_afSkid[2] + kCar.m_afSkid[3]) / 4.0f;
        fSkid = fAverage > kSkidAverage ? kSkidFeedback : 0.0f;
        if (m_fSkidTimer > kSkidPeriodLimit) m_fSkidTimer = std::fmod(m_fSkidTimer, kSkidPeriod);
    }
    SetOutput(CAppHumanDriverBindings::kSkid, fSkid);
}
