/*
 * Drives the speed and crash effects of a camera. Each update reads the car's speed, wheel
 * contact, inputs, turbo boost and recent collisions, turns them into smoothed levels, and from
 * those slows the game clock, widens or narrows the field of view, rolls the camera and lowers the
 * pitch of the effects group. Activation saves the clock scale, master volume, game-sound volume
 * and base field of view and creates the wind and turbo sources; deactivation puts these back. The
 * turbo stages also move the wind and game-sound volumes and play the kick-in and kick-out sounds.
 */
#include "game/cameras/CAppCameraPropertyCrashCam.h"

#include <algorithm>
#include <cmath>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/app/CApplication.h"
#include "game/app/sound/CAppSoundManager.h"
#include "game/cameras/CameraSettingsIni.h"
#include "game/objects/CVeskGameClock.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameObject.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CVehicle.h"
#include "shell/CVeskSgCamera.h"
#include "sound/CSndEnginePC.h"
#include "sound/CSndSource.h"

namespace {

constexpr const char* kWindSound = "Wind_1";
constexpr const char* kKickInSound = "TurboKickIn";
constexpr const char* kKickOutSound = "TurboKickOut";
constexpr const char* kEffectsGroup = "GAMEFX";
constexpr int kWindGroup = CAppSoundManager::GROUP_WIND;
constexpr int kGameSoundGroup = CAppSoundManager::GROUP_GAMESOUND;

// A clock this slow counts as paused: the blends then take whole steps.
constexpr float kPausedScale = 0.01f;
// A speed sample is stored at most once per 0.04 s of game time.
constexpr float kHistoryInterval = 0.04f;
// The speed factor reaches 1 at 200 km/h.
constexpr float kTopSpeed = 55.555557f;
// Example: 30 units per second gives 0.54; the cap at kTopSpeed gives 55.555557 × 0.018 = 1.0.
constexpr float kSpeedFactorPerUnit = 0.018f;
// Each collision record fades out linearly over 0.5 s for the short impact and over 2.25 s for the
// long one.
constexpr float kShortImpactWindow = 0.5f;
constexpr float kLongImpactWindow = 2.25f;
// Blend rates of the clock scale per unscaled second: 7.5 towards a slower clock, 2.5 back towards
// a faster one.
constexpr float kSlowingRate = 7.5f;
constexpr float kRecoveringRate = 2.5f;
// The kick-in sound plays at most once every 2 s.
constexpr float kKickInInterval = 2.0f;
// Radians of roll per unit of "UseTiltFactor".
constexpr float kTiltAngle = 0.785f;
constexpr float kLowestEffectsPitch = 0.25f;

float Clamp01(float f) { return std::clamp(f, 0.0f, 1.0f); }

// Moves the level towards the target: rising at twice the step's rate, falling at it.
float BlendLevel(float fLevel, float fTarget, float fR) {
    // Example: level 0.2, target 1 and fR 0.1 use rate 0.2 and give 0.36; back towards 0 the rate
    // is 0.1 and 0.36 becomes 0.324.
    const float fRate = fTarget > fLevel ? Clamp01(2.0f * fR) : fR;
    return Clamp01(fLevel + (fTarget - fLevel) * fRate);
}

CSndSource* CreateOnce(CVeskRCPtr<CSndSource>& spSource, const char* pcType) {
    // Made only when the pointer is empty, as a 2D source for listener 0; the wind source is
    // released on deactivation and so is made again on the next activation.
    if (!spSource.IsValid()) spSource = GetSndEngine()->CreateSource(VeskString(pcType), false, CSndListenerId(0));
    return spSource.Get();
}

void PlayUnlessPlaying(CSndSource* pkSource) {
    // A null source is ignored, and a sound that is playing is not started again.
    if (pkSource && !pkSource->IsPlaying()) pkSource->Play(false);
}

}  // namespace

CAppCameraPropertyCrashCam::CAppCameraPropertyCrashCam(CVeskGameObject* pkVehicle, CVeskGameClock* pkClock,
                                                       bool bTimeEffects)
    : CVeskCameraPropertyStatic(PROPERTY_NAME), m_bTimeEffects(bTimeEffects), m_kVehicle(pkVehicle), m_pkClock(pkClock) {}

CAppCameraPropertyCrashCam::~CAppCameraPropertyCrashCam() = default;

CVeskGameObject* CAppCameraPropertyCrashCam::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}

void CAppCameraPropertyCrashCam::Initialize(CVeskIniFile* pkSettings) {
    ReleaseSettings();
    if (!pkSettings) return;
    CVeskIniSection* pkSection = pkSettings->GetOrAddSection(SECTION);
    m_bEnableEffect = pkSection->GetBoolOrAdd("EnableEffect", m_bEnableEffect);
    m_fSlowdownAtMaxSpeed = CameraSettingFloat(pkSection, "SlowdownAtMaxSpeed", m_fSlowdownAtMaxSpeed);
    m_fSlowdownByControlAndSlide = CameraSettingFloat(pkSection, "SlowdownByControlAndSlide", m_fSlowdownByControlAndSlide);
    m_fSlowdownByCollision = CameraSettingFloat(pkSection, "SlowdownByCollision", m_fSlowdownByCollision);
    m_fSlowdownByControls = CameraSettingFloat(pkSection, "SlowdownByControls", m_fSlowdownByControls);
    m_fSlowdownByTurbo = CameraSettingFloat(pkSection, "SlowdownByTurbo", m_fSlowdownByTurbo);
    m_fFovByControlAndSlide = CameraSettingFloat(pkSection, "FovByControlAndSlide", m_fFovByControlAndSlide);
    m_fFovByCollision = CameraSettingFloat(pkSection, "FovByCollision", m_fFovByCollision);
    m_fFovByFlying = CameraSettingFloat(pkSection, "FovByFlying", m_fFovByFlying);
    m_bAlwaysMotionBlur = pkSection->GetBoolOrAdd("AlwaysMotionBlur", m_bAlwaysMotionBlur);
    m_fUseTiltFactor = CameraSettingFloat(pkSection, "UseTiltFactor", m_fUseTiltFactor);
    m_fAmountMotionBlur = CameraSettingFloat(pkSection, "AmountMotionBlur", m_fAmountMotionBlur);
    // The INI is written back on each Initialize, together with any keys that were added with
    // their defaults.
    pkSettings->Save();
}

CAppSoundManager* CAppCameraPropertyCrashCam::GetSoundManager() const {
    CApplication* pkApplication = GetApplication();
    return pkApplication ? &pkApplication->GetSoundManager() : nullptr;
}

bool CAppCameraPropertyCrashCam::ReadVehicle(VehicleReading& kReading) const {
    auto* pkCar = dynamic_cast<CVehicle*>(GetVehicle());
    if (!pkCar) return false;
    const CGOPhysicalVehicle* pkPart = pkCar->GetPhysicsPart();
    const CPhysicalVehicle* pkPhysical = pkPart ? pkPart->GetPhysicalVehicle() : nullptr;
    // Example: 3 of 4 wheels on the ground gives 0.75; a car without physics or without wheels
    // reads 0.
    kReading.m_fContact = pkPhysical && pkPhysical->GetWheelCount() > 0
                              ? static_cast<float>(pkPhysical->GetWheelsOnGround()) / static_cast<float>(pkPhysical->GetWheelCount())
                              : 0.0f;
    kReading.m_kVelocity = pkCar->m_kVelocity;
    kReading.m_kRotation = pkCar->GetRotation();
    kReading.m_fMaxSpeed = pkPhysical ? pkPhysical->GetMaxForwardSpeed() : 0.0f;
    kReading.m_fTurboBoostFactor = pkCar->GetStraightLineSpeedFactor();
    const CVehicleRawInputs& kInputs = pkCar->m_kRawInputs;
    kReading.m_fSteering = kInputs.m_fSteering;
    kReading.m_fBrake = kInputs.m_fBrake;
    // The stop request is the handbrake the physics applies.
    kReading.m_fHandBrake = kInputs.m_ucStopRequest ? 1.0f : 0.0f;
    kReading.m_fTurbo = kInputs.m_fTurbo;
    const auto* pkRacer = dynamic_cast<const CAppPlayerVehicle*>(pkCar);
    // Only a CAppPlayerVehicle can read as finished; any other car reads false.
    kReading.m_bFinished = pkRacer && pkRacer->GetInfo().m_bFinished;
    kReading.m_iCollisionCount = 0;
    const CVehicleCollisionHandler* pkHandler = pkCar->GetCollisionHandler();
    // Copies recent collisions from index 0 up to the ring size, stopping at the first empty slot;
    // without a handler the count stays 0.
    for (int i = 0; pkHandler && i < CVehicleDamageRegistration::kRingSize; ++i) {
        const CVehicleCollisionRecord* pkRecord = pkHandler->GetRegistration().GetRecentCollision(i);
        if (!pkRecord) break;
        kReading.m_akCollisions[kReading.m_iCollisionCount++] = *pkRecord;
    }
    return true;
}

void CAppCameraPropertyCrashCam::OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera* pkCamera) {
    CSndEnginePC* pkEngine = GetSndEngine();
    // These saved values let OnDeactivate undo the changes this property makes to the clock scale,
    // master volume and game-sound volume.
    if (m_pkClock) m_fSavedClockScale = m_pkClock->GetScale();
    m_fSavedMasterVolume = pkEngine->GetMasterVolume();
    if (CAppSoundManager* pkSound = GetSoundManager()) {
        m_fSavedGroup3Volume = pkSound->GetGroupVolume(kGameSoundGroup);
        // The wind group starts muted and only the turbo stages raise it.
        pkSound->SetGroupVolume(kWindGroup, 0.0f);
    }
    CreateOnce(m_spWind, kWindSound);
    CreateOnce(m_spKickIn, kKickInSound);
    CreateOnce(m_spKickOut, kKickOutSound);
    if (pkCamera) {
        pkCamera->UpdateFieldOfView();
        // Captured only while still negative, so later activations keep the first base; OnUpdate
        // scales from it and OnDeactivate restores it.
        if (m_fBaseHorizontalFov < 0.0f) {
            m_fBaseHorizontalFov = pkCamera->GetHorizontalFieldOfView();
            m_fBaseVerticalFov = pkCamera->GetVerticalFieldOfView();
        }
    }
    // -1 marks the factor as unset, so the first update jumps straight to its target instead of
    // blending from 0.
    m_fFovFactor = -1.0f;
    m_fRollSign = 1.0f;
    m_fControl = 0.0f;
    m_fTurboPress = 0.0f;
    m_fAirborne = 0.0f;
    m_fShortImpact = 0.0f;
    m_fLongImpact = 0.0f;
    // An empty history makes the first update store a sample at once.
    m_uiSampleCount = 0;
    pkEngine->SetGroupPitch(VeskString(kEffectsGroup), 1.0f);
}

void CAppCameraPropertyCrashCam::OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera* pkCamera) {
    CSndEnginePC* pkEngine = GetSndEngine();
    // Nothing was saved before a first activation: restoring -1 would stop the clock and mute
    // the game.
    if (m_pkClock && m_fSavedClockScale >= 0.0f) m_pkClock->SetScale(m_fSavedClockScale);
    if (CAppSoundManager* pkSound = GetSoundManager()) {
        pkSound->SetGroupVolume(kGameSoundGroup, m_fSavedGroup3Volume);
        pkSound->SetGroupVolume(kWindGroup, 0.0f);
    }
    if (m_spWind.IsValid()) {
        m_spWind->Stop();
        m_spWind.Release();
    }
    if (m_spKickIn.IsValid()) m_spKickIn->Stop();
    if (m_spKickOut.IsValid()) m_spKickOut->Stop();
    // The master volume is clamped to 0..1 when restored; the effects-group pitch goes back to 1
    // whether or not time effects ran.
    if (m_fSavedMasterVolume >= 0.0f) pkEngine->SetMasterVolume(Clamp01(m_fSavedMasterVolume));
    pkEngine->SetGroupPitch(VeskString(kEffectsGroup), 1.0f);
    // The base field of view is restored only when one was captured, followed by a downward update
    // of the engine camera.
    if (pkCamera && m_fBaseHorizontalFov >= 0.0f) {
        pkCamera->SetFieldOfView(m_fBaseHorizontalFov, m_fBaseVerticalFov);
        if (SgCamera* pkEngineCamera = pkCamera->GetCamera())
            pkEngineCamera->UpdateDownwardPass(SgAVObject::NO_CONTROLLER_TIME, true);
    }
}

void CAppCameraPropertyCrashCam::UpdateSpeedHistory(float fSpeedFactor, float fNow) {
    bool bStored = false;
    // The history is a ring of HISTORY_SIZE slots indexed by the running count; a new sample is
    // stored only when the newest one is more than kHistoryInterval old.
    if (m_uiSampleCount == 0 || fNow - m_akSamples[(m_uiSampleCount - 1) % HISTORY_SIZE].m_fTime > kHistoryInterval) {
        m_akSamples[m_uiSampleCount % HISTORY_SIZE] = {fSpeedFactor, fNow};
        ++m_uiSampleCount;
        bStored = true;
    }
    // Without a new sample the current speed counts as one more, at full weight.
    float fSum = bStored ? 0.0f : fSpeedFactor;
    float fWeight = bStored ? 0.0f : 1.0f;
    const uint32_t uiCount = std::min<uint32_t>(m_uiSampleCount, HISTORY_SIZE);
    for (uint32_t i = 0; i < uiCount; ++i) {
        // A sample's weight falls linearly with age, from 1 when new to 0 at 0.2 s; a sample 0.1 s
        // old weighs 0.5.
        const float fW = 1.0f - Clamp01((fNow - m_akSamples[i].m_fTime) * 5.0f);
        fSum += fW * m_akSamples[i].m_fSpeedFactor;
        fWeight += fW;
    }
    m_fSmoothedSpeed = fWeight > 0.0001f ? fSum / fWeight : fSpeedFactor;
}

float CAppCameraPropertyCrashCam::ImpactSum(const VehicleReading& kVehicle, float fWindow, float fSmoothedSpeed,
                                            float fNow) {
    // A nearly stopped car feels no impact, whatever its collisions.
    if (fSmoothedSpeed <= 0.01f) return 0.0f;
    float fSum = 0.0f;
    const int iCount = std::min(kVehicle.m_iCollisionCount, CVehicleDamageRegistration::kRingSize);
    for (int i = 0; i < iCount; ++i) {
        const CVehicleCollisionRecord& kRecord = kVehicle.m_akCollisions[i];
        // Age is a fraction of the window: a hit 0.25 s old in the 0.5 s window counts half.
        const float fAge = Clamp01((fNow - kRecord.m_fTime) / fWindow);
        // The damage fraction is used only for a damaging hit whose damage fraction exceeds its
        // attack fraction; otherwise the attack fraction is used.
        const float fStrength = kRecord.m_bDamaging && kRecord.m_fDamageFraction > kRecord.m_fAttackFraction
                                    ? kRecord.m_fDamageFraction
                                    : kRecord.m_fAttackFraction;
        // Side hits weigh less: a side factor of 1 keeps only 0.2 of the strength.
        const float fFacing = Clamp01(1.0f - 0.8f * kRecord.m_fSideFactor);
        const float fHit = fStrength * fFacing;
        // Squaring favours strong hits: a new head-on hit of strength 0.5 adds 0.25.
        fSum += (1.0f - fAge) * Clamp01(fHit * fHit);
    }
    // Example: that one hit at smoothed speed 0.5 gives 4 × 0.25 × 0.5 = 0.5.
    return Clamp01(4.0f * fSum * fSmoothedSpeed);
}

void CAppCameraPropertyCrashCam::UpdateTurbo(float fTurbo, bool bFinished, float fDt, float fNow, float* pfFovTarget,
                                             float* pfFovRate) {
    // Stages from the turbo level and its previous value: 0 when finished or not rising, 1 while
    // rising below 0.08, 2 while rising below 0.2, 3 while rising from 0.2 when the previous stage
    // was 2 or 3; a rise to 0.2 or more from stage 0 or 1 takes stage 0.
    const int iPrevious = m_iTurboState;
    const float fPrevious = m_fLastTurbo;
    int iState = 0;
    if (bFinished || fTurbo <= fPrevious)
        iState = 0;
    else if (fTurbo < 0.08f)
        iState = 1;
    else if (fTurbo < 0.2f)
        iState = 2;
    else if (fTurbo > fPrevious - 0.002f && (iPrevious == 2 || iPrevious == 3))
        iState = 3;
    CAppSoundManager* pkSound = GetSoundManager();
    switch (iState) {
    case 0:
        *pfFovTarget = Clamp01(fTurbo);
        *pfFovRate = 2.0f;
        // Stage 0 eases the view back towards the turbo level at rate 2; leaving stage 3 plays the
        // kick-out sound, otherwise the game-sound group rises and the wind group falls by the
        // frame step, and the wind stops once its volume would drop below 0.001.
        if (iPrevious == 3) {
            PlayUnlessPlaying(m_spKickOut.Get());
        } else if (pkSound) {
            pkSound->SetGroupVolume(kGameSoundGroup, std::min(pkSound->GetGroupVolume(kGameSoundGroup) + fDt, 1.0f));
            const float fWind = pkSound->GetGroupVolume(kWindGroup) - fDt;
            if (fWind < 0.001f) {
                if (m_spWind.IsValid() && m_spWind->IsPlaying()) m_spWind->Stop();
                pkSound->SetGroupVolume(kWindGroup, 0.0f);
            } else {
                pkSound->SetGroupVolume(kWindGroup, fWind);
            }
        }
        break;
    case 1:
        *pfFovTarget = fTurbo > 0.0f ? -0.12f * fTurbo / 0.08f : 0.0f;
        *pfFovRate = 6.0f;
        // Stage 1 narrows the view, with turbo 0.04 giving -0.06; game sound goes from 1.0 at
        // turbo 0 down to 0.3 at 0.08, with the wind at full volume.
        if (pkSound) {
            pkSound->SetGroupVolume(kGameSoundGroup, (0.08f - fTurbo) * 12.5f * 0.7f + 0.3f);
            pkSound->SetGroupVolume(kWindGroup, 1.0f);
        }
        break;
    case 2:
        *pfFovTarget = std::min(-0.12f + 0.32f * (fTurbo - 0.08f) / 0.12f, 0.2f);
        *pfFovRate = 6.0f;
        // Stage 2 widens the view from -0.12 at turbo 0.08 to 0.2 at 0.2; on entry from stage 1 it
        // starts the wind, plays kick-in if 2 s have passed since the last one, and sets game
        // sound to 0.3.
        if (iPrevious == 1) {
            if (m_spWind.IsValid()) m_spWind->Play(false);
            if (fNow - m_fLastKickInTime > kKickInInterval) {
                PlayUnlessPlaying(m_spKickIn.Get());
                m_fLastKickInTime = fNow;
            }
            if (pkSound) pkSound->SetGroupVolume(kGameSoundGroup, 0.3f);
        }
        break;
    default:
        *pfFovTarget = std::min(0.2f + 0.8f * (fTurbo - 0.2f) / 0.8f, 1.0f);
        *pfFovRate = 6.0f;
        break;
    }
    // Stored for the next update's comparison of stage and level.
    m_iTurboState = iState;
    m_fLastTurbo = fTurbo;
}

void CAppCameraPropertyCrashCam::RollCamera(CVeskSgCamera* pkCamera, float fTarget, float fRotationZOfRight, float fBlend) {
    // The roll side is chosen only when a roll starts from rest, from the sign of the rotation
    // entry passed in, and is kept while the roll lasts.
    if (fTarget > 1e-6f && std::fabs(m_fRoll) < 1e-6f) m_fRollSign = fRotationZOfRight < 0.0f ? -1.0f : 1.0f;
    m_fRoll += (fTarget * m_fRollSign - m_fRoll) * fBlend;
    SgCamera* pkEngineCamera = pkCamera ? pkCamera->GetCamera() : nullptr;
    // The roll level still blends when there is no camera or the tilt factor is at most 0.001;
    // only the rotation is skipped.
    if (!pkEngineCamera || m_fUseTiltFactor <= 0.001f) return;
    SgMatrix3 kRoll;
    // Example: roll 0.5 with UseTiltFactor 1 turns the camera by 0.3925 rad about its view
    // direction.
    kRoll.MakeRotation(m_fRoll * m_fUseTiltFactor * kTiltAngle, pkEngineCamera->GetWorldDirection());
    pkEngineCamera->SetRotate(kRoll * pkEngineCamera->GetRotate());
    pkEngineCamera->UpdateDownwardPass(SgAVObject::NO_CONTROLLER_TIME, true);
}

void CAppCameraPropertyCrashCam::OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) {
    if (!m_bEnableEffect) return;
    VehicleReading kVehicle;
    if (!ReadVehicle(kVehicle)) return;
    const float fNow = kInfo.m_fTime;
    // The frame step is clamped to 0..1 s.
    const float fDt = Clamp01(kInfo.m_fFrameStep);
    const float fScale = m_pkClock ? m_pkClock->GetScale() : 1.0f;
    // The unscaled step: the blends keep their pace while the game runs slowly.
    const float fR = fScale <= kPausedScale ? 1.0f : Clamp01(fDt / fScale);

    const float fSpeed = kVehicle.m_kVelocity.Length();
    const SgPoint3 kDirection = fSpeed > 1e-6f ? kVehicle.m_kVelocity / fSpeed : SgPoint3(0.0f, 0.0f, 0.0f);

    float fTurbo = 0.0f;
    const float fMaxSpeed = kVehicle.m_fMaxSpeed;
    const float fBoost = kVehicle.m_fTurboBoostFactor;
    // Turbo counts only above the car's top forward speed with a boost factor over 1.05; example:
    // top speed 50, speed 55 and boost 1.2 give 0.1 over, half the 0.2 margin, so 0.5.
    if (fMaxSpeed > 0.0f && fSpeed > fMaxSpeed && fBoost > 1.05f) {
        const float fOver = fSpeed / fMaxSpeed - 1.0f;
        fTurbo = fOver >= fBoost - 1.0f ? 1.0f : fOver / (fBoost - 1.0f);
    }

    const float fSpeedFactor = Clamp01(std::min(fSpeed, kTopSpeed) * kSpeedFactorPerUnit);
    UpdateSpeedHistory(fSpeedFactor, fNow);
    const float fS = m_fSmoothedSpeed;

    m_fSlide = 0.0f;
    if (fS > 0.01f) {
        SgPoint3 kForward;
        // Column 1 of the car's rotation is taken as its forward axis.
        kVehicle.m_kRotation.GetCol(1, kForward);
        const float fAlong = Clamp01(kDirection.Dot(kForward));
        // Straight ahead gives no slide; at 45° or more off the forward axis the term is capped at
        // 0.5, so smoothed speed 0.3 gives 4 × 0.5 × 0.3 = 0.6.
        m_fSlide = Clamp01(4.0f * (1.0f - std::max(fAlong * fAlong, 0.5f)) * fS);
    }

    m_fShortImpact = ImpactSum(kVehicle, kShortImpactWindow, fS, fNow);
    m_fLongImpact = ImpactSum(kVehicle, kLongImpactWindow, fS, fNow);

    float fControlTarget = 0.0f;
    if (fS > 0.01f) {
        // Each input counts fully from 0.4; example: steering 0.2 alone gives 0.5, times 1.33 and
        // a smoothed speed of 0.6 is about 0.4.
        fControlTarget = Clamp01((Clamp01(2.5f * std::fabs(kVehicle.m_fSteering)) + Clamp01(2.5f * kVehicle.m_fBrake) +
                                  Clamp01(2.5f * kVehicle.m_fHandBrake)) *
                                 1.33f * fS);
    }
    m_fControl = BlendLevel(m_fControl, fControlTarget, fR);
    m_fTurboPress = BlendLevel(m_fTurboPress, kVehicle.m_fTurbo > 0.5f ? 1.0f : 0.0f, fR);

    // The car counts as airborne only at a smoothed speed of 0.05 or more with at most 95 % of its
    // wheels down.
    const float fGrounded = fS < 0.05f || kVehicle.m_fContact > 0.95f ? 1.0f : 0.0f;
    const float fAirborneTarget = 1.0f - fGrounded;
    // Falls faster than it rises.
    const float fAirborneRate = fAirborneTarget >= m_fAirborne ? 0.5f : 1.0f;
    // Example: from 0 towards 1 with fR 0.1 the level rises by 0.05.
    m_fAirborne += (fAirborneTarget - m_fAirborne) * Clamp01(fAirborneRate * fR);

    // The slowdown is the largest of the speed, driving and short-impact terms; example: slide
    // plus control 0.5 with no control, impact or turbo gives 0.2, so a target scale of 0.9.
    float fSlow = std::max({0.1f * fS, 0.4f * Clamp01(m_fSlide + m_fControl), m_fShortImpact});
    fSlow = Clamp01(fSlow + 0.1f * m_fControl);
    fSlow = Clamp01(fSlow - 0.25f * m_fTurboPress);
    // At full turbo this gives 0.0625 + 1.25 × slow, so a slowdown of 0.2 becomes 0.3125.
    fSlow = Clamp01(0.0625f * fTurbo + (0.25f * fTurbo + 1.0f) * fSlow);
    m_fTargetScale = 1.0f - 0.5f * fSlow;
    const float fRate = m_fTargetScale < fScale ? kSlowingRate : kRecoveringRate;
    // The same blend also paces the camera roll below.
    const float fBlend = Clamp01(fRate * fR);
    // The clock moves only when time effects are on; the target scale is still kept otherwise.
    if (m_bTimeEffects && m_pkClock) m_pkClock->AddScale((m_fTargetScale - fScale) * fBlend);

    float fFovRate = 2.0f;
    // UpdateTurbo sets both outputs in every stage; 2.0 is only the starting value.
    UpdateTurbo(fTurbo, kVehicle.m_bFinished, fDt, fNow, &m_fFovTarget, &fFovRate);

    // Scaled by 1.25, so a factor of 1 at full turbo gives 2.25 times the base field of view.
    const float fFovTarget = 1.25f * m_fFovTarget;
    if (m_fFovFactor == -1.0f) m_fFovFactor = fFovTarget;
    // At most the whole way: a paused clock's whole step would otherwise overshoot six times
    // over and swing the view further each frame.
    m_fFovFactor += (fFovTarget - m_fFovFactor) * Clamp01(fFovRate * fR);
    if (pkCamera && m_fBaseHorizontalFov >= 0.0f)
        pkCamera->SetFieldOfView((1.0f + m_fFovFactor) * m_fBaseHorizontalFov, (1.0f + m_fFovFactor) * m_fBaseVerticalFov);

    const float fRollFromDriving = std::max(Clamp01(m_fSlide + m_fControl) / 6.0f - 0.2f, 0.0f);
    // Impact roll is 0.7 of the short impact, reduced by up to a fifth with all wheels down.
    const float fRollFromImpact = Clamp01(0.7f * m_fShortImpact) * Clamp01(1.0f - 0.2f * kVehicle.m_fContact);
    RollCamera(pkCamera, std::max(fRollFromDriving, fRollFromImpact), kVehicle.m_kRotation.GetEntry(2, 0), fBlend);

    if (m_bTimeEffects) {
        // Example: a long impact of 0.6 gives pitch 0.7, and the master volume is scaled by the
        // same amount.
        const float fPitch = std::max(Clamp01(1.0f - 0.5f * m_fLongImpact), kLowestEffectsPitch);
        CSndEnginePC* pkEngine = GetSndEngine();
        pkEngine->SetGroupPitch(VeskString(kEffectsGroup), fPitch);
        if (m_fSavedMasterVolume >= 0.0f) pkEngine->SetMasterVolume(fPitch * m_fSavedMasterVolume);
    }
}
