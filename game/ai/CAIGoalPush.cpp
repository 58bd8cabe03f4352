/*
 * Push goal: the own car gets close to a target driver and shoves it. Evaluate records its result,
 * capped at "MaxRememberedWeight", and RateTarget lets the current target keep that score so the
 * choice does not flicker. IsTargetAllowed excludes the last pushed driver for "TargetIgnoreTime".
 * Each frame ProcessForDriver claims the target and then either approaches it along the waypoints
 * (DriveTowardsTarget) or, when close and matched in speed, drives at a point just ahead of it and
 * reports the push. Activate and Deactivate reset the follow timer and the remembered score.
 */
#include "game/ai/CAIGoalPush.h"

#include <algorithm>
#include <cmath>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "game/ai/AISettingsIni.h"
#include "game/ai/CAppAIVehicleDriver.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"

namespace {

int ChunkOf(const CVehicle* pkCar) {
    const CVeskGameObjectWaypoint* pkWaypoint = pkCar ? pkCar->GetCurrentWaypoint() : nullptr;
    // -1 marks a car that is off the waypoints.
    return pkWaypoint ? pkWaypoint->m_iChunk : -1;
}

// The target's chunk minus the own one; 0 when either car is off the waypoints.
int ChunkDifference(const CVehicle* pkTarget, const CVehicle* pkOwn, int iChunkCount) {
    const int iTarget = ChunkOf(pkTarget);
    const int iOwn = ChunkOf(pkOwn);
    if (iTarget < 0 || iOwn < 0) return 0;
    return CAIGoalPush::WrapChunkDifference(iTarget - iOwn, iChunkCount);
}

const CVeskGameLevel* LevelOf(const CVeskGameFrameInfo& kInfo, const CAppAIVehicleDriver* pkDriver) {
    // The frame's level comes first, then the driver's.
    return kInfo.m_pkLevel ? kInfo.m_pkLevel : (pkDriver ? pkDriver->GetLevel() : nullptr);
}

}  // namespace

CAIGoalPush::CAIGoalPush(CAppAIVehicleDriver* pkDriver, float fWeight) : CAIGoalWithTarget(pkDriver, fWeight) {
    CVeskIniFile* pkIni = m_pkDriver ? m_pkDriver->GetSettingsIni() : nullptr;
    // Without a settings file all member defaults stay.
    if (!pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection(SECTION);
    m_fFollowTime = AIReadFloat(pkSection, "FollowTime", m_fFollowTime);
    m_bKeepSameTarget = pkSection->GetBoolOrAdd("KeepSameTarget", m_bKeepSameTarget);
    m_fMaxRange = AIReadFloat(pkSection, "MaxRange", m_fMaxRange);
    m_fMaxRememberedWeight = AIReadFloat(pkSection, "MaxRememberedWeight", m_fMaxRememberedWeight);
    m_fMaxSpeedDifference = AIReadFloat(pkSection, "MaxSpeedDifference", m_fMaxSpeedDifference);
    m_fMaxSpeedFactor = AIReadFloat(pkSection, "MaxSpeedFactor", m_fMaxSpeedFactor);
    m_iMaxTargetedCount = VeskSectionIntOrAdd(pkSection, "MaxTargetedCount", m_iMaxTargetedCount, kAISettingsName);
    m_fMinDesiredSpeed = AIReadFloat(pkSection, "MinDesiredSpeed", m_fMinDesiredSpeed);
    m_fMinRange = AIReadFloat(pkSection, "MinRange", m_fMinRange);
    m_fPlayerOffset = AIReadFloat(pkSection, "PlayerOffset", m_fPlayerOffset);
    m_fSpeedFactor = AIReadFloat(pkSection, "SpeedFactor", m_fSpeedFactor);
    m_fStartRange = AIReadFloat(pkSection, "StartRange", m_fStartRange);
    m_fStartRangeBack = AIReadFloat(pkSection, "StartRangeBack", m_fStartRangeBack);
    m_fTakeoverDistance = AIReadFloat(pkSection, "TakeoverDistance", m_fTakeoverDistance);
    m_fMinTargetSpeed = AIReadFloat(pkSection, "MinTargetSpeed", m_fMinTargetSpeed);
    m_fTargetIgnoreTime = AIReadFloat(pkSection, "TargetIgnoreTime", m_fTargetIgnoreTime);
    pkIni->Save();
}

// The level owns the ignored driver.
CAIGoalPush::~CAIGoalPush() { m_kIgnoredTarget = static_cast<CVeskObjectWithRefProp*>(nullptr); }

// Null when the remembered object is not a CVehicleDriver.
CVehicleDriver* CAIGoalPush::GetIgnoredTarget() const { return dynamic_cast<CVehicleDriver*>(m_kIgnoredTarget.Get()); }

int CAIGoalPush::WrapChunkDifference(int iDifference, int iChunkCount) {
    // A track without a chunk count gets the raw difference, with no wrapping.
    if (iChunkCount <= 0) return iDifference;
    int iWrapped = iDifference % iChunkCount;
    // Wraps into about half a lap: with 10 chunks, 7 becomes -3, -8 (the % keeps its sign) becomes
    // 2, and 5 and -5 stay as they are.
    if (iWrapped > iChunkCount / 2) iWrapped -= iChunkCount;
    if (iWrapped < -iChunkCount / 2) iWrapped += iChunkCount;
    return iWrapped;
}

int CAIGoalPush::GetTrackChunkCount(const CVeskGameLevel* pkLevel) {
    // Only a race-chunk visibility manager gives a count; any other yields 0 and turns wrapping
    // off.
    const auto* pkManager = pkLevel ? dynamic_cast<const CVeskRaceChunkVizMgr*>(pkLevel->GetVizMgr()) : nullptr;
    const CVeskRaceChunkSystem* pkChunks = pkManager ? pkManager->GetChunkSystem() : nullptr;
    return pkChunks ? pkChunks->GetChunkCount() : 0;
}

bool CAIGoalPush::IsTargetAllowed(CVehicleDriver* pkCandidate, const CVeskGameFrameInfo& kInfo) {
    // Only the ignored driver is refused, and only until the ignore time runs out.
    return !(pkCandidate == GetIgnoredTarget() && kInfo.m_fTime < m_fIgnoreUntil);
}

float CAIGoalPush::Evaluate(const CVeskGameFrameInfo& kInfo) {
    const float fResult = CAIGoalWithTarget::Evaluate(kInfo);
    // The capped score is what RateTarget returns at least for the current target on the next
    // rating.
    m_fRememberedScore = std::min(fResult, m_fMaxRememberedWeight);
    return fResult;
}

float CAIGoalPush::RateTarget(const CVeskGameFrameInfo& kInfo, float fDistance, CVehicleDriver* pkCandidate) {
    const CVehicle* pkOwn = m_pkDriver ? m_pkDriver->GetVehicle() : nullptr;
    const CVehicle* pkCar = pkCandidate ? pkCandidate->GetVehicle() : nullptr;
    if (!pkOwn || !pkCar) return 0.0f;
    const CVeskGameLevel* pkLevel = LevelOf(kInfo, m_pkDriver);
    // The distance arrives in game units and the ranges are in metres.
    const float fMetres = fDistance / CAIVehicleDriver::UnitsPerMetre(pkLevel);
    if (fMetres >= m_fMaxRange) return 0.0f;
    // A candidate counts as behind when its wrapped chunk lies behind the own one; off the
    // waypoints it never does.
    const bool bBehind = ChunkDifference(pkCar, pkOwn, GetTrackChunkCount(pkLevel)) < 0;
    const float fRange = bBehind ? m_fStartRangeBack : m_fStartRange;
    // Past the start range a candidate is dropped only once the follow timer passes "FollowTime";
    // until then the current target still gets its remembered score.
    if (fMetres >= fRange && m_fFollowTimer > m_fFollowTime) return 0.0f;
    const float fNear = fRange > 0.0f ? std::clamp(1.0f - fMetres / fRange, 0.0f, 1.0f) : 0.0f;
    // Speeds already are metres per second.
    const float fDifference = std::fabs(pkCar->m_kVelocity.Length() - pkOwn->m_kVelocity.Length());
    const float fAlike =
        m_fMaxSpeedDifference > 0.0f ? std::clamp(1.0f - fDifference / m_fMaxSpeedDifference, 0.0f, 1.0f) : 0.0f;
    const float fScore = fAlike * fNear;
    return pkCandidate == m_pkDriver->GetTarget() ? std::max(fScore, m_fRememberedScore) : fScore;
}

void CAIGoalPush::Activate(const CVeskGameFrameInfo& kInfo) {
    CAIGoalWithTarget::Activate(kInfo);
    // Pushing starts over on each activation.
    m_fRememberedScore = 0.0f;
    m_fFollowTimer = 0.0f;
    m_bPushing = false;
}

void CAIGoalPush::Deactivate(const CVeskGameFrameInfo& kInfo) {
    CAIGoalWithTarget::Deactivate(kInfo);
    m_fRememberedScore = 0.0f;
    // m_bPushing is kept here; only Activate clears it.
    m_fFollowTimer = 0.0f;
}

CAIGoalPush::CWaypointDrive CAIGoalPush::PlanDriveTowardsTarget(int iTargetChunk, int iOwnChunk, int iChunkCount,
                                                                bool bFlipRoadSide, float fTargetSpeed, float fOwnSpeed,
                                                                float fMaxSpeedFactor) {
    int iAhead = WrapChunkDifference(iTargetChunk - iOwnChunk, iChunkCount);
    // On a track with the road side flipped, ahead and behind swap.
    if (bFlipRoadSide) iAhead = -iAhead;
    CWaypointDrive kDrive;
    // A target in a later chunk is chased at full speed with boost.
    if (iAhead > 0) {
        kDrive.m_iPathFlags = PATH_FLAGS_AHEAD;
        kDrive.m_bBoost = true;
        kDrive.m_fMaxSpeed = CAIVehicleDriver::NO_SPEED_LIMIT;
        return kDrive;
    }
    const float fLimit = fTargetSpeed > 0.0f ? fMaxSpeedFactor * fTargetSpeed : 0.0f;
    kDrive.m_iPathFlags = PATH_FLAGS_BEHIND;
    kDrive.m_bBoost = false;
    // Example: target 20 with factor 1.2 gives a limit of 24, so own 30 is capped at 24 and own 22
    // is not capped; a stopped target gives a limit of 0.
    kDrive.m_fMaxSpeed = fOwnSpeed > fLimit ? fLimit : CAIVehicleDriver::NO_SPEED_LIMIT;
    return kDrive;
}

void CAIGoalPush::DriveTowardsTarget(const CVeskGameFrameInfo& kInfo, float fSpeedFactor, float fMaxSpeedFactor) {
    CVehicle* pkOwn = nullptr;
    CVehicle* pkTarget = nullptr;
    // Nothing is driven unless both cars exist.
    if (!GetCars(pkOwn, pkTarget)) return;
    const CVeskGameLevel* pkLevel = LevelOf(kInfo, m_pkDriver);
    const CVeskWaypointSystem* pkWaypoints = pkLevel ? pkLevel->GetWaypointSystem() : nullptr;
    const int iTarget = ChunkOf(pkTarget);
    const int iOwn = ChunkOf(pkOwn);
    // Off the waypoints neither car is ahead.
    const CWaypointDrive kDrive =
        PlanDriveTowardsTarget(iTarget < 0 || iOwn < 0 ? 0 : iTarget, iTarget < 0 || iOwn < 0 ? 0 : iOwn,
                               GetTrackChunkCount(pkLevel), pkWaypoints && pkWaypoints->IsFlipRoadSide(),
                               pkTarget->GetSpeed(), pkOwn->GetSpeed(), fMaxSpeedFactor);
    // Boldness stays at 1 and the speed factor comes from the caller.
    m_pkDriver->DriveAlongWaypoints(kInfo, IsRightHandTraffic(kInfo), kDrive.m_iPathFlags, kDrive.m_bBoost, 1.0f,
                                    fSpeedFactor, kDrive.m_fMaxSpeed, true);
}

void CAIGoalPush::ProcessForDriver(const CVeskGameFrameInfo& kInfo) {
    // The target is claimed before the cars are read, so GetCars sees this frame's target.
    ClaimTarget(kInfo);
    CVehicle* pkOwn = nullptr;
    CVehicle* pkTarget = nullptr;
    if (!GetCars(pkOwn, pkTarget)) return;
    const float fUnits = CAIVehicleDriver::UnitsPerMetre(LevelOf(kInfo, m_pkDriver));
    const float fMetres = (pkTarget->m_kPosition - pkOwn->m_kPosition).Length() / fUnits;
    const float fTargetSpeed = pkTarget->GetSpeed();
    // "MinTargetSpeed" is in game units per second, the speeds in metres per second.
    const bool bInPosition = !(fMetres > m_fMinRange || fTargetSpeed - pkOwn->GetSpeed() > m_fMaxSpeedDifference ||
                               fTargetSpeed * fUnits < m_fMinTargetSpeed);
    if (!bInPosition) {
        // The follow timer only grows while approaching; RateTarget uses it to drop a target that
        // stays out of reach.
        m_fFollowTimer += kInfo.m_fFrameStep;
        DriveTowardsTarget(kInfo, m_fSpeedFactor, m_fMaxSpeedFactor);
        if (m_bPushing) {
            // The flag stays set: the target stays ignored for as long as the goal stays current.
            m_pkDriver->OnPushEnd(kInfo);
            // Since m_bPushing stays true, every later frame out of position calls OnPushEnd again
            // and moves m_fIgnoreUntil forward.
            m_kIgnoredTarget = m_pkDriver->GetTarget();
            m_fIgnoreUntil = kInfo.m_fTime + m_fTargetIgnoreTime;
        } else {
            m_pkDriver->OnPushApproach(kInfo);
        }
    } else {
        m_bPushing = true;
        m_fFollowTimer = 0.0f;
        // "PlayerOffset" is in metres, so it is turned into game units along the target's forward
        // axis.
        const SgPoint3 kAim = pkTarget->m_kPosition + pkTarget->GetRotation() * SgPoint3(0.0f, fUnits * m_fPlayerOffset, 0.0f);
        const SgPoint3 kDirection = kAim - pkOwn->m_kPosition;
        m_pkDriver->Drive(kInfo, kAim, kDirection, fTargetSpeed,
                          std::max(fTargetSpeed + m_fMinDesiredSpeed, m_fMinDesiredSpeed), false, false, 1.0f, 1.0f);
        m_pkDriver->OnPush(kInfo);
    }
    // The siren goes on every frame that both cars exist, whether approaching or pushing.
    if (CVehicleController* pkController = m_pkDriver->GetController()) pkController->SetSiren(true);
}
