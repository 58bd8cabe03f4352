/*
 * Chase camera that keeps a configured offset behind the car and a look target ahead of it.
 * OnUpdate runs a fixed pipeline each frame. ComputeDesired places the desired position and target
 * from the car's heading and adjusts two damping factors from its tilt, wheels and driver.
 * TakeEvasiveAction swings the desired position to a precomputed alternate spot when the view from
 * the target is blocked, and ApplyCeiling lowers it under a level ceiling. SmoothMotion then eases
 * the real camera toward it, PullInFrontOfObstacles moves it in front of anything hit, and
 * ApplyToCamera writes it to the engine camera.
 */
#include "game/cameras/CAppCameraPropertyFollowVehicle.h"

#include <algorithm>
#include <cmath>

#include "Libraries/SgSDK/core/SgQuaternion.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/cameras/CameraSettingsIni.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObject.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CAppHumanVehicleDriver.h"
#include "platform/physkit/PkEnvironment.h"
#include "shell/CVeskSgCamera.h"

namespace {

constexpr float kDegenerate = 1e-6f;
// Wheels that must touch the ground for the camera to recover its reactions.
constexpr int kGroundedWheels = 3;

SgPoint3 Normalized(SgPoint3 kVector) {
    kVector.Unitize();
    return kVector;
}

SgPoint3 Column(const SgMatrix3& kMatrix, unsigned int uiColumn) {
    SgPoint3 kColumn;
    kMatrix.GetCol(uiColumn, kColumn);
    return kColumn;
}

SgQuaternion HeadingQuaternion(const SgPoint3& kForward) {
    SgQuaternion kQuaternion;
    kQuaternion.FromRotation(CVeskCameraPropertyDynamicFollowOutside::BasisFromForward(kForward));
    return kQuaternion;
}

// A four-component dot product; a negative value means the two quaternions lie in opposite
// hemispheres.
float Dot4(const SgQuaternion& kA, const SgQuaternion& kB) {
    return kA.w * kB.w + kA.x * kB.x + kA.y * kB.y + kA.z * kB.z;
}

// The second column of the rotation between the two, the first turned to the second's side.
SgPoint3 SlerpForward(float fT, SgQuaternion kFrom, const SgQuaternion& kTo) {
    // Negating a quaternion keeps the rotation it represents, but it makes the slerp take the
    // shorter arc instead of spinning the long way round.
    if (Dot4(kFrom, kTo) < 0.0f) kFrom = -kFrom;
    SgMatrix3 kRotation;
    SgQuaternion::Slerp(fT, kFrom, kTo).ToRotation(kRotation);
    // Column 1 is the forward axis, as in ComputeDesired, so the result is the interpolated look
    // direction.
    return Normalized(Column(kRotation, 1));
}

// The car's heading on the ground plane.
SgPoint3 GroundHeading(const SgAVObject& kNode) {
    SgPoint3 kHeading = Column(kNode.GetRotate(), 1);
    kHeading.z = 0.0f;
    return Normalized(kHeading);
}

}  // namespace

// Default placement: the camera 100 units behind the car and 30 above it, looking at a point 10
// ahead and 10 above.
CAppCameraPropertyFollowVehicle::CAppCameraPropertyFollowVehicle(CVeskGameObject* pkVehicle, const VeskString& kName)
    : CVeskCameraPropertyDynamicFollowOutside(kName), m_kVehicle(pkVehicle) {
    m_kRelativeTarget = SgPoint3(0.0f, 10.0f, 10.0f);
    m_kRelativePosition = SgPoint3(0.0f, -100.0f, 30.0f);
}

CAppCameraPropertyFollowVehicle::~CAppCameraPropertyFollowVehicle() = default;

CVeskGameObject* CAppCameraPropertyFollowVehicle::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}

// The frame's level is preferred, then the car's level; the result is null when neither exists,
// and the ray tests then report nothing blocked.
CVeskGameLevel* CAppCameraPropertyFollowVehicle::LevelOf(const CVeskGameFrameInfo& kInfo) const {
    if (kInfo.m_pkLevel) return kInfo.m_pkLevel;
    const CVeskGameObject* pkVehicle = GetVehicle();
    return pkVehicle ? pkVehicle->GetLevel() : nullptr;
}

// The section is created when missing, and each key written by the reads takes the current value
// as its default.
void CAppCameraPropertyFollowVehicle::Initialize(CVeskIniFile* pkSettings) {
    ReleaseSettings();
    if (pkSettings) ReadSettings(pkSettings->GetOrAddSection(DEFAULT_SECTION));
}

// Each key falls back to the value currently held, so repeated reads keep earlier values for
// missing keys.
void CAppCameraPropertyFollowVehicle::ReadRelativePlacement(CVeskIniSection* pkSection) {
    m_kRelativePosition.x = CameraSettingFloat(pkSection, "RelativePositionX", m_kRelativePosition.x);
    m_kRelativePosition.y = CameraSettingFloat(pkSection, "RelativePositionY", m_kRelativePosition.y);
    m_kRelativePosition.z = CameraSettingFloat(pkSection, "RelativePositionZ", m_kRelativePosition.z);
    m_kRelativeTarget.x = CameraSettingFloat(pkSection, "RelativeTargetX", m_kRelativeTarget.x);
    m_kRelativeTarget.y = CameraSettingFloat(pkSection, "RelativeTargetY", m_kRelativeTarget.y);
    m_kRelativeTarget.z = CameraSettingFloat(pkSection, "RelativeTargetZ", m_kRelativeTarget.z);
}

void CAppCameraPropertyFollowVehicle::ReadSettings(CVeskIniSection* pkSection) {
    if (!pkSection) return;
    ReadRelativePlacement(pkSection);
    m_bTakeEvasiveAction = pkSection->GetBoolOrAdd("TakeEvasiveAction", m_bTakeEvasiveAction);
    m_fEvasiveActionRadius = std::fabs(CameraSettingFloat(pkSection, "EvasiveActionRadius", m_fEvasiveActionRadius));
    m_fEvasiveActionSpeed = std::fabs(CameraSettingFloat(pkSection, "EvasiveActionSpeed", m_fEvasiveActionSpeed));
    m_fRotationSpeed = std::fabs(CameraSettingFloat(pkSection, "RotationSpeed", m_fRotationSpeed));
    m_fVerticalDeviationSpeedFactor =
        std::fabs(CameraSettingFloat(pkSection, "VerticalDeviationSpeedFactor", m_fVerticalDeviationSpeedFactor));
    m_fDisplacementSpeed = std::fabs(CameraSettingFloat(pkSection, "DisplacementSpeed", m_fDisplacementSpeed));
    m_iAlternatePositions = CameraSettingInt(pkSection, "NumberOfAlternatePositions", m_iAlternatePositions);
    // Every blocked frame may cast a ray at each of the 2N places: more would cost the frame, and
    // the memory, far beyond what swinging around the car can use.
    if (m_iAlternatePositions > MOST_ALTERNATE_POSITIONS) {
        VeskErrorLog(VeskString::Format("%s: [%s] NumberOfAlternatePositions=%d is more than %d; %d used",
                                        CVeskGameObjectCinematicDirector::INI_FILE_NAME, pkSection->GetName().GetText(),
                                        m_iAlternatePositions, MOST_ALTERNATE_POSITIONS, MOST_ALTERNATE_POSITIONS)
                         .GetText());
        m_iAlternatePositions = MOST_ALTERNATE_POSITIONS;
    }
    // This must follow ReadRelativePlacement, because the alternate spots are built from the
    // relative position's direction and length.
    BuildAlternatePositions();
    m_fCollisionConeRatio = CameraSettingFloat(pkSection, "CollisionConeRatio", m_fCollisionConeRatio);
    // Negative ratios become 0.001 and values above 1 become 1, while exactly 0 is kept; for
    // example, -0.5 becomes 0.001 and 1.5 becomes 1.
    if (m_fCollisionConeRatio < 0.0f) m_fCollisionConeRatio = 0.001f;
    if (m_fCollisionConeRatio > 1.0f) m_fCollisionConeRatio = 1.0f;
    m_fTiltMargin = CameraSettingFloat(pkSection, "TiltMargin", m_fTiltMargin);
    m_fMinTiltSpeed = CameraSettingFloat(pkSection, "MinTiltSpeed", m_fMinTiltSpeed);
    m_fMinDamping = CameraSettingFloat(pkSection, "MinDamping", m_fMinDamping);
    m_fDampingSpeed = CameraSettingFloat(pkSection, "DampingSpeed", m_fDampingSpeed);
    m_fMinRotDamping = CameraSettingFloat(pkSection, "MinRotDamping", m_fMinRotDamping);
    m_fRotDampingSpeed = CameraSettingFloat(pkSection, "RotDampingSpeed", m_fRotDampingSpeed);
    m_fMaxTimeDiff = CameraSettingFloat(pkSection, "MaxTimeDiff", m_fMaxTimeDiff);
    // The frame step starts at the largest allowed value, so an OnActivate before any OnUpdate
    // uses that step for the damping changes in ComputeDesired.
    m_fFrameTimeStep = m_fMaxTimeDiff;
    m_fMinDamping = std::clamp(m_fMinDamping, 0.001f, 1.0f);
    m_fMinRotDamping = std::clamp(m_fMinRotDamping, 0.001f, 1.0f);
}

// Builds 2N offsets in car heading space, all as long as the relative position. Entries 0..N-1
// swing from behind toward the left (for (0,-100,30), toward (-100,0,30)) and entries N..2N-1
// toward the right, at fractions (k+1)/N. For example, with N = 2 the fractions are 0.5 and 1, so
// the last entry of each half is exactly on its side.
void CAppCameraPropertyFollowVehicle::BuildAlternatePositions() {
    m_kAlternatePositions.Clear(true);
    if (m_iAlternatePositions < 1) return;
    // A count the array cannot hold leaves none.
    const int iCount = std::min(m_iAlternatePositions, MOST_ALTERNATE_POSITIONS);
    // When the array cannot grow, no alternates are kept and the count drops to zero, so
    // TakeEvasiveAction's search loop never runs.
    if (!m_kAlternatePositions.InsertAt(0, 2 * iCount, SgPoint3(0.0f, 0.0f, 0.0f))) {
        m_kAlternatePositions.Clear(true);
        m_iAlternatePositions = 0;
        return;
    }
    const SgPoint3& kP = m_kRelativePosition;
    const float fLength = kP.Length();
    const SgQuaternion kBehind = HeadingQuaternion(Normalized(kP));
    const SgQuaternion kLeft = HeadingQuaternion(Normalized(SgPoint3(kP.y, kP.x, kP.z)));
    const SgQuaternion kRight = HeadingQuaternion(Normalized(SgPoint3(-kP.y, kP.x, kP.z)));
    for (int k = 0; k < iCount; ++k) {
        const float fT = static_cast<float>(k + 1) / static_cast<float>(iCount);
        m_kAlternatePositions[k] = SlerpForward(fT, kBehind, kLeft) * fLength;
        m_kAlternatePositions[iCount + k] = SlerpForward(fT, kBehind, kRight) * fLength;
    }
}

// Casts from kFrom past kTo, converting the points to physics units. The reported distance is
// divided back by the input scale and measured from kFrom. Without a physics environment the call
// returns false, which every caller treats as unblocked.
bool CAppCameraPropertyFollowVehicle::RayTest(CVeskGameLevel* pkLevel, const SgPoint3& kFrom, const SgPoint3& kTo,
                                              float* pfDistance) {
    CPhysicalWorldManager* pkWorld = pkLevel ? pkLevel->GetPhysicsWorld() : nullptr;
    const PkEnvironment* pkEnvironment = pkWorld ? pkWorld->GetEnvironment() : nullptr;
    if (!pkEnvironment) return false;
    float afFrom[3] = {kFrom.x, kFrom.y, kFrom.z};
    float afTo[3] = {kTo.x, kTo.y, kTo.z};
    ScaleToPhysicsUnits(afFrom);
    ScaleToPhysicsUnits(afTo);
    const SgPoint3 kStart(afFrom[0], afFrom[1], afFrom[2]);
    SgPoint3 kDirection = SgPoint3(afTo[0], afTo[1], afTo[2]) - kStart;
    const float fScale = CPhysicalWorldManager::GetInputUnitsScale();
    // Reaching past the end by the radius finds an obstacle just behind the camera too.
    const float fLength = kDirection.Length() + fScale * m_fEvasiveActionRadius;
    kDirection.Unitize();
    const SgPoint3 kEnd = kStart + kDirection * fLength;
    PkRayHit kHit;
    if (!pkEnvironment->CastRayNearest(PkVec3(kStart.x, kStart.y, kStart.z), PkVec3(kEnd.x, kEnd.y, kEnd.z), &kHit))
        return false;
    // Because the ray reaches past kTo, a hit within the radius behind kTo also counts, and the
    // distance can then exceed the kFrom-to-kTo length.
    if (pfDistance) *pfDistance = kHit.distance / fScale;
    return true;
}

int CAppCameraPropertyFollowVehicle::GetWheelsOnGround(CVeskGameObject* pkVehicle) const {
    const auto* pkCar = dynamic_cast<CVehicle*>(pkVehicle);
    const CGOPhysicalVehicle* pkPart = pkCar ? pkCar->GetPhysicsPart() : nullptr;
    const CPhysicalVehicle* pkPhysical = pkPart ? pkPart->GetPhysicalVehicle() : nullptr;
    // The result is -1 when the object is not a vehicle with a physical part; ComputeDesired then
    // leaves the damping unchanged.
    return pkPhysical ? pkPhysical->GetWheelsOnGround() : -1;
}

CAppCameraPropertyFollowVehicle::DriverState CAppCameraPropertyFollowVehicle::GetDriverState(CVeskGameObject* pkVehicle) const {
    const auto* pkCar = dynamic_cast<CVehicle*>(pkVehicle);
    const auto* pkHuman = pkCar ? dynamic_cast<const CAppHumanVehicleDriver*>(pkCar->GetDriver()) : nullptr;
    if (!pkHuman) return DRIVER_OTHER;
    return pkHuman->IsRespawnPending() ? DRIVER_HUMAN_RESPAWNING : DRIVER_HUMAN;
}

// m_fTilt is the z entry of the car's up axis: 1 when upright, 0 on its side, negative when upside
// down. Below the margin, damping falls by speed times step toward its minimum; for example, from
// 1 with a speed of 2 and a step of 0.05 it drops to 0.9. Upright with three or more wheels down
// it rises back toward 1. With fewer wheels a human driver lowers it, with displacement falling at
// half rate; a pending respawn snaps both factors to 1, and other drivers leave them unchanged.
void CAppCameraPropertyFollowVehicle::ComputeDesired(const CVeskGameFrameInfo&, CVeskSgCamera*) {
    CVeskGameObject* pkVehicle = GetVehicle();
    SgAVObject* pkNode = pkVehicle ? pkVehicle->GetNode() : nullptr;
    if (!pkNode) return;
    const float fDt = m_fFrameTimeStep;
    const SgMatrix3& kWorld = pkNode->GetWorldRotate();
    m_fTilt = kWorld.GetEntry(2, 2);
    SgPoint3 kForward = Column(kWorld, 1);
    if (m_fTilt < m_fTiltMargin) {
        // Rolling or on its side: the car's own axes would spin the camera round.
        if (m_kLastForward != SgPoint3(0.0f, 0.0f, 0.0f)) kForward = m_kLastForward;
        kForward.Unitize();
        m_fRotationDamping = std::max(m_fRotationDamping - m_fRotDampingSpeed * fDt, m_fMinRotDamping);
        m_fDisplacementDamping = std::max(m_fDisplacementDamping - m_fDampingSpeed * fDt, m_fMinDamping);
    } else {
        const int iWheels = GetWheelsOnGround(pkVehicle);
        if (iWheels >= kGroundedWheels) {
            m_fRotationDamping = std::min(m_fRotationDamping + m_fRotDampingSpeed * fDt, 1.0f);
            m_fDisplacementDamping = std::min(m_fDisplacementDamping + m_fDampingSpeed * fDt, 1.0f);
        } else if (iWheels >= 0) {
            const DriverState eDriver = GetDriverState(pkVehicle);
            if (eDriver == DRIVER_HUMAN_RESPAWNING) {
                m_fRotationDamping = 1.0f;
                m_fDisplacementDamping = 1.0f;
            } else if (eDriver == DRIVER_HUMAN) {
                m_fRotationDamping = std::max(m_fRotationDamping - m_fRotDampingSpeed * fDt, m_fMinRotDamping);
                m_fDisplacementDamping = std::max(m_fDisplacementDamping - 0.5f * m_fDampingSpeed * fDt, m_fMinDamping);
            }
        }
    }
    m_kLastForward = kForward;
    const SgMatrix3 kBasis = BasisFromForward(kForward);
    const SgPoint3& kCar = pkNode->GetTranslate();
    // Only the position offset is scaled by m_fPositionScale; the target offset is not.
    m_kDesiredPosition = kCar + kBasis * (m_kRelativePosition * m_fPositionScale);
    m_kDesiredTarget = kCar + kBasis * m_kRelativeTarget;
}

// Chooses where the circular search starts: 0 for the left half or iCount for the right half.
// Callers have at least one entry per half, because iCount of 0 would give iCone -1. For example,
// 8 entries with a ratio of 0.25 give iCone 2. If entry 2 is blocked the search starts left;
// otherwise, if entry 10 is blocked it starts right. Otherwise it starts right only when the last
// left entry is free and the last right entry is blocked.
int CAppCameraPropertyFollowVehicle::ChooseAlternateStart(CVeskGameLevel* pkLevel, const SgPoint3& kCar,
                                                          const SgMatrix3& kHeading) {
    const int iCount = m_iAlternatePositions;
    // A ratio of 1 would reach one past each half.
    const int iCone = std::min(static_cast<int>(static_cast<float>(iCount) * m_fCollisionConeRatio), iCount - 1);
    const auto Blocked = [&](int iEntry) {
        return RayTest(pkLevel, m_kDesiredTarget, kCar + kHeading * (m_kAlternatePositions[iEntry] * m_fPositionScale),
                       nullptr);
    };
    if (Blocked(iCone)) return 0;
    if (Blocked(iCount + iCone)) return iCount;
    const bool bLeftSideBlocked = Blocked(iCount - 1);
    const bool bRightSideBlocked = Blocked(2 * iCount - 1);
    return !bLeftSideBlocked && bRightSideBlocked ? iCount : 0;
}

void CAppCameraPropertyFollowVehicle::TakeEvasiveAction(const CVeskGameFrameInfo& kInfo, CVeskSgCamera*) {
    if (!m_bTakeEvasiveAction) return;
    CVeskGameObject* pkVehicle = GetVehicle();
    SgAVObject* pkNode = pkVehicle ? pkVehicle->GetNode() : nullptr;
    if (!pkNode) return;
    CVeskGameLevel* pkLevel = LevelOf(kInfo);
    // The target offset is cleared each frame, so if no free spot is found, or the view clears,
    // the offset eases back to zero.
    m_kEvasiveTargetOffset = SgPoint3(0.0f, 0.0f, 0.0f);
    if (RayTest(pkLevel, m_kDesiredTarget, m_kDesiredPosition, nullptr)) {
        const SgMatrix3 kHeading = BasisFromForward(GroundHeading(*pkNode));
        const SgPoint3& kCar = pkNode->GetTranslate();
        const int iEntries = 2 * m_iAlternatePositions;
        for (int i = 0; i < iEntries; ++i) {
            if (m_iChosenAlternateStart < 0) m_iChosenAlternateStart = ChooseAlternateStart(pkLevel, kCar, kHeading);
            const SgPoint3 kCandidate = kCar + kHeading * m_kAlternatePositions[(i + m_iChosenAlternateStart) % iEntries];
            if (!RayTest(pkLevel, m_kDesiredTarget, kCandidate, nullptr)) {
                m_kEvasiveTargetOffset = kCandidate - m_kDesiredPosition;
                // Finding a free spot restores full damping, so the camera follows the swing at
                // full rate.
                m_fDisplacementDamping = 1.0f;
                m_fRotationDamping = 1.0f;
                break;
            }
        }
    } else {
        m_iChosenAlternateStart = -1;
    }
    // The blend is the fraction of the remaining gap covered this frame, capped at 1; for example,
    // a speed of 4 and a step of 0.05 close 20% per frame.
    const float fBlend = std::min(m_fEvasiveActionSpeed * m_fFrameTimeStep, 1.0f);
    m_kEvasiveOffset = m_kEvasiveOffset * (1.0f - fBlend) + m_kEvasiveTargetOffset * fBlend;
    m_kDesiredPosition += m_kEvasiveOffset;
}

void CAppCameraPropertyFollowVehicle::ApplyCeiling(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) {
    CVeskGameLevel* pkLevel = LevelOf(kInfo);
    CVeskGameLevelVizMgr* pkVizMgr = pkLevel ? pkLevel->GetVizMgr() : nullptr;
    CVeskGameObject* pkVehicle = GetVehicle();
    SgAVObject* pkNode = pkVehicle ? pkVehicle->GetNode() : nullptr;
    if (!pkVizMgr || !pkNode) return;
    const float fCeiling = pkVizMgr->GetCameraCeiling(pkCamera ? pkCamera->GetCamera() : nullptr);
    const float fHeight = m_kDesiredPosition.z - pkNode->GetTranslate().z;
    // Only a positive ceiling below the desired height above the car lowers the camera; for
    // example, a ceiling of 20 with a height of 30 targets a drop of 10, eased with the same blend
    // as the evasive offset.
    m_fCeilingCorrectionTarget = fCeiling > 0.0f && fCeiling < fHeight ? fHeight - fCeiling : 0.0f;
    const float fBlend = std::min(m_fEvasiveActionSpeed * m_fFrameTimeStep, 1.0f);
    m_fCeilingCorrection = (1.0f - fBlend) * m_fCeilingCorrection + fBlend * m_fCeilingCorrectionTarget;
    m_kDesiredPosition.z -= m_fCeilingCorrection;
}

// Turns the look direction from the current one toward the desired one by slerp and blends the
// distance to the target separately, then puts the camera back along the new direction from the
// target. Both rates scale with their damping factor and are capped at reaching the desired value
// in one frame.
void CAppCameraPropertyFollowVehicle::SmoothMotion(const CVeskGameFrameInfo&, CVeskSgCamera*) {
    const float fDt = m_fFrameTimeStep;
    SgPoint3 kCurrentLook = m_kDesiredTarget - m_kCameraPosition;
    SgPoint3 kDesiredLook = m_kDesiredTarget - m_kDesiredPosition;
    const float fCurrentLength = kCurrentLook.Length();
    const float fDesiredLength = kDesiredLook.Length();
    kCurrentLook.Unitize();
    kDesiredLook.Unitize();
    const SgQuaternion kCurrent = HeadingQuaternion(kCurrentLook);
    const SgQuaternion kDesired = HeadingQuaternion(kDesiredLook);
    float fRate = m_fRotationDamping * m_fRotationSpeed;
    if (m_fVerticalDeviationSpeedFactor > 0.0f) {
        // Turns faster the more the desired height differs from the current one.
        const SgPoint3 kMixed = Normalized(SgPoint3(kCurrentLook.x, kCurrentLook.y, kDesiredLook.z));
        // The mixed vector keeps the current horizontal part but takes the desired height, so one
        // minus its dot with the current look grows with the vertical difference alone.
        fRate += (1.0f - kMixed.Dot(kCurrentLook)) * m_fVerticalDeviationSpeedFactor;
    }
    const SgPoint3 kDirection = SlerpForward(std::min(fRate * fDt, 1.0f), kCurrent, kDesired);
    const float fApproach = std::min(m_fDisplacementDamping * m_fDisplacementSpeed * fDt, 1.0f);
    const float fDistance = (1.0f - fApproach) * fCurrentLength + fApproach * fDesiredLength;
    m_kCameraPosition = m_kDesiredTarget - kDirection * fDistance;
}

void CAppCameraPropertyFollowVehicle::PullInFrontOfObstacles(const CVeskGameFrameInfo& kInfo, CVeskSgCamera*) {
    if (!m_bCollisionPullIn) return;
    float fDistance = 0.0f;
    // Tests the line from the look target to the smoothed camera position. When it is blocked, the
    // camera is moved along that line to the hit distance.
    if (!RayTest(LevelOf(kInfo), m_kDesiredTarget, m_kCameraPosition, &fDistance)) return;
    m_kCameraPosition = m_kDesiredTarget + Normalized(m_kCameraPosition - m_kDesiredTarget) * fDistance;
}

void CAppCameraPropertyFollowVehicle::ApplyToCamera(const CVeskGameFrameInfo&, CVeskSgCamera* pkCamera) {
    SgCamera* pkEngineCamera = pkCamera ? pkCamera->GetCamera() : nullptr;
    if (!pkEngineCamera) return;
    pkEngineCamera->SetRotate(CameraBasisFromDirection(m_kDesiredTarget - m_kCameraPosition));
    pkEngineCamera->SetTranslate(m_kCameraPosition);
    pkEngineCamera->Update(0.0f, true);
}

// Clearing the last forward makes ComputeDesired use the car's current forward. The camera then
// jumps straight to the desired position with no easing, evasion or ceiling.
void CAppCameraPropertyFollowVehicle::OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) {
    CVeskGameObject* pkVehicle = GetVehicle();
    if (!pkVehicle || !pkVehicle->GetNode()) return;
    m_kLastForward = SgPoint3(0.0f, 0.0f, 0.0f);
    ComputeDesired(kInfo, pkCamera);
    m_kCameraPosition = m_kDesiredPosition;
    ApplyToCamera(kInfo, pkCamera);
}

void CAppCameraPropertyFollowVehicle::Reset() {
    CVeskGameObject* pkVehicle = GetVehicle();
    SgAVObject* pkNode = pkVehicle ? pkVehicle->GetNode() : nullptr;
    if (!pkNode) return;
    // Places the camera from the ground heading and the unscaled offsets, with no damping, evasion
    // or ceiling.
    const SgMatrix3 kBasis = BasisFromForward(GroundHeading(*pkNode));
    const SgPoint3& kCar = pkNode->GetTranslate();
    m_kDesiredPosition = kCar + kBasis * m_kRelativePosition;
    m_kDesiredTarget = kCar + kBasis * m_kRelativeTarget;
    m_kCameraPosition = m_kDesiredPosition;
}

void CAppCameraPropertyFollowVehicle::OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) {
    CVeskGameObject* pkVehicle = GetVehicle();
    if (!pkVehicle || !pkVehicle->GetNode()) return;
    // Capping the step stops a long frame from overshooting the damping and blend updates.
    m_fFrameTimeStep = std::min(kInfo.m_fFrameStep, m_fMaxTimeDiff);
    ComputeDesired(kInfo, pkCamera);
    // Evasion and the ceiling must change the desired position before smoothing reads it. The
    // pull-in runs after smoothing, because it acts on the camera's actual position.
    TakeEvasiveAction(kInfo, pkCamera);
    ApplyCeiling(kInfo, pkCamera);
    SmoothMotion(kInfo, pkCamera);
    PullInFrontOfObstacles(kInfo, pkCamera);
    ApplyToCamera(kInfo, pkCamera);
}
