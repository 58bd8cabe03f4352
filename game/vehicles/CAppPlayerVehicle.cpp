/*
 * Keeps each race car's race record up to date, ranks the cars by it and closes it when the race
 * ends. While progress is enabled, the vehicle's Update first feeds its pose and waypoint link
 * into the record, then applies the one phantom report stored since the last frame, so crossings
 * always meet a record already set up for the level. The record turns waypoint changes into signed
 * progress, checkpoint crossings into ordered flags, and finish crossings into lap times and the
 * finished state. IsAheadOf compares two records, and FinishByEstimate fills in the missing laps
 * of a car that never reached the line.
 */
#include "game/vehicles/CAppPlayerVehicle.h"

#include <algorithm>
#include <memory>

#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CAppVehicleCollisionHandler.h"
#include "game/vehicles/CAppVehicleDetectionPhantomObjectType.h"
#include "game/vehicles/CVehiclesState.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"

namespace {

// The record holds 0 until the first start crossing, so a race start time below this counts as not
// yet set.
constexpr float kStartedTime = 0.1f;
// A lap start time above this means the lap clock has been started by a start crossing.
constexpr float kLapClockRunning = 0.01f;
// Below this many waypoints of progress the measured pace is not used for an estimate.
constexpr int kEstimateMinimumProgress = 10;
// Each place behind the leader adds 2% to an estimate: position 2 multiplies it by 1.04.
constexpr float kEstimatePositionPenalty = 0.02f;
constexpr float kEstimateLapBase = 180.0f;
constexpr float kEstimateLapSpread = 0.006f;
constexpr int kEstimateDraws = 10000;
constexpr float kEstimateLapMaximum = 240.0f;

// A zero result from StrCmpFlag means the names match.
bool IsFunction(const VeskString& kName, const char* pcFunction) {
    return StrCmpFlag(kName.GetText(), pcFunction, 0) == 0;
}

// Without a level there is no waypoint system, and the helpers below then give a count of 0 and no
// flipped road side.
CVeskWaypointSystem* WaypointsOf(const CVeskGameFrameInfo& kInfo) {
    return kInfo.m_pkLevel ? kInfo.m_pkLevel->GetWaypointSystem() : nullptr;
}

int WaypointCount(const CVeskWaypointSystem* pkWaypoints) { return pkWaypoints ? pkWaypoints->GetWaypointCount() : 0; }

bool IsFlipRoadSide(const CVeskWaypointSystem* pkWaypoints) { return pkWaypoints && pkWaypoints->IsFlipRoadSide(); }

// One lap between 180 and 240 seconds, from the shared generator.
float RandomLapTime() {
    const int r = CVeskRandom::Shared().Next();
    // For example, r = 12345 gives r % 10000 = 2345 and a lap of 180 + 14.07 = 194.07 seconds.
    return kEstimateLapBase + kEstimateLapSpread * static_cast<float>(r % kEstimateDraws);
}

}  // namespace

// Takes the shared counter after incrementing it, so records made one after another get increasing
// indices.
CAppPlayerVehicleInfo::CAppPlayerVehicleInfo() : m_uiCreationIndex(++CVehiclesState::Get().m_uiPlayerRecordsCreated) {}

CAppPlayerVehicleInfo::~CAppPlayerVehicleInfo() = default;

void CAppPlayerVehicleInfo::Update(const CVeskGameFrameInfo& kInfo, const CWaypointLink* pkLink,
                                   const SgPoint3& kPosition, const SgMatrix3& kRotation) {
    // Set-up waits for the first frame because the level is only known from the frame info.
    if (!m_bInitialized) Initialize(kInfo);
    const CVeskWaypointSystem* pkWaypoints = WaypointsOf(kInfo);
    // Progress is brought up to date before the distance and direction below are measured against
    // the current waypoint.
    if (pkLink && pkLink->GetWaypoint()) SetCurrentWaypoint(pkLink->GetWaypoint()->m_iIndex, pkWaypoints);
    const int n = WaypointCount(pkWaypoints);
    // With no waypoints, the distance and the wrong-way flag keep their last values.
    if (n <= 0) return;
    // The next waypoint wraps round the ring. With n = 8, current 7 gives next 0 and current 3
    // gives 4; a negative current index also gives 0.
    const int iNext = m_iCurrentWaypoint >= n - 1 || m_iCurrentWaypoint < 0 ? 0 : m_iCurrentWaypoint + 1;
    const CVeskGameObjectWaypoint* pkNext = pkWaypoints->GetWaypoint(iNext);
    const bool bHasCurrent = m_iCurrentWaypoint >= 0 && m_iCurrentWaypoint < n;
    const CVeskGameObjectWaypoint* pkCurrent = bHasCurrent ? pkWaypoints->GetWaypoint(m_iCurrentWaypoint) : nullptr;
    // The squared distance to the next waypoint breaks ties in IsAheadOf between cars with equal
    // progress.
    if (pkNext) m_fNextWaypointDistanceSq = (pkNext->m_kPosition - kPosition).SqrLength();
    if (m_iRole == kRolePolice) {
        // The race controller tells whether the fugitive is behind the police car.
        m_bWrongWay = m_iPosition == 0;
        return;
    }
    // Without a current waypoint, or when two waypoints coincide, the direction stays zero. The
    // dot product is then 0, which counts as facing along the ring.
    SgPoint3 kDirection(0.0f, 0.0f, 0.0f);
    if (pkNext && pkCurrent) {
        kDirection = pkNext->m_kPosition - pkCurrent->m_kPosition;
        const float fLength = kDirection.Length();
        kDirection = fLength > 1e-6f ? kDirection / fLength : SgPoint3(0.0f, 0.0f, 0.0f);
    }
    SgPoint3 kForward;
    // Column 1 of the rotation is taken as the car's forward axis.
    kRotation.GetCol(1, kForward);
    const bool bFacing = kDirection.Dot(kForward) >= 0.0f;
    // On a flipped road side the ring runs against the race direction, so facing along it is wrong
    // way.
    m_bWrongWay = IsFlipRoadSide(pkWaypoints) ? bFacing : !bFacing;
}

void CAppPlayerVehicleInfo::Initialize(const CVeskGameFrameInfo& kInfo) {
    // Checkpoints are counted once, at set-up; progress then counts waypoints from the level's
    // start waypoint.
    CountCheckPoints(kInfo);
    auto* pkLevel = dynamic_cast<CRaceGameLevel*>(kInfo.m_pkLevel);
    m_iCurrentWaypoint = pkLevel ? pkLevel->GetStartWaypoint() : CRaceGameLevel::kNoWaypoint;
    m_iProgress = 0;
    m_bInitialized = true;
}

void CAppPlayerVehicleInfo::CountCheckPoints(const CVeskGameFrameInfo& kInfo) {
    // A level without the phantom type leaves zero checkpoints. AllCheckPointsPassed is then true,
    // so every finish crossing can count a lap.
    auto* pkType = kInfo.m_pkLevel ? dynamic_cast<CAppVehicleDetectionPhantomObjectType*>(kInfo.m_pkLevel->FindObjectType(
                                         CAppVehicleDetectionPhantomObjectType::TYPE_NAME))
                                   : nullptr;
    m_iCheckPointCount = 0;
    if (!pkType) return;
    const CVeskArray<CVeskObjectRef>& kPhantoms = pkType->GetPhantoms();
    for (int i = 0; i < kPhantoms.GetCount(); ++i) {
        // The type's list is filled through AddPhantom, which only takes detection phantoms.
        const auto* pkPhantom = static_cast<const CAppVehicleDetectionPhantomObject*>(kPhantoms[i].Get());
        if (pkPhantom && IsFunction(pkPhantom->GetFunction(), "CheckPoint")) ++m_iCheckPointCount;
    }
    // The flags get one entry more than there are checkpoints. Entry 0 is 1, so checkpoint 1 has a
    // passed predecessor: 3 checkpoints give [1, 0, 0, 0].
    m_kCheckPointFlags.Clear(true);
    m_kCheckPointFlags.Add(1);
    for (int i = 0; i < m_iCheckPointCount; ++i) m_kCheckPointFlags.Add(0);
}

void CAppPlayerVehicleInfo::SetCurrentWaypoint(int32_t iIndex, const CVeskWaypointSystem* pkWaypoints) {
    // Staying on the same waypoint changes nothing.
    if (iIndex == m_iCurrentWaypoint) return;
    int iStep = iIndex - m_iCurrentWaypoint;
    // On a flipped road side the indices fall as the car drives on, so the step is negated.
    if (IsFlipRoadSide(pkWaypoints)) iStep = -iStep;
    // A step longer than half the ring went the short way round over its end.
    const int n = WaypointCount(pkWaypoints);
    // Example with n = 100: going from 98 to 2 gives a step of -96, which is below -50, so it
    // becomes +4. Going from 2 to 98 gives 96, which becomes -4.
    if (iStep > n / 2) {
        iStep -= n;
    } else if (iStep < -(n / 2)) {
        iStep += n;
    }
    m_iProgress += iStep;
    m_iCurrentWaypoint = iIndex;
}

void CAppPlayerVehicleInfo::OnPhantomPassed(int32_t iId, const VeskString& kFunction, const CVeskGameFrameInfo& kInfo) {
    if (IsFunction(kFunction, "Start")) {
        OnStartPassed(kInfo);
    } else if (IsFunction(kFunction, "Finish")) {
        OnFinishPassed(kInfo);
    } else if (IsFunction(kFunction, "StartFinish")) {
        OnFinishPassed(kInfo);
        OnStartPassed(kInfo);
    } else if (IsFunction(kFunction, "CheckPoint")) {
        OnCheckPointPassed(iId);
    }
}

void CAppPlayerVehicleInfo::OnStartPassed(const CVeskGameFrameInfo& kInfo) {
    m_fLapStartTime = kInfo.m_fTime;
    // Only the first start crossing sets the race start.
    if (m_fRaceStartTime < kStartedTime) m_fRaceStartTime = kInfo.m_fTime;
    m_iLastCheckPoint = 0;
    // A lap of waypoints the progress count lost (a shortcut the ring does not see) comes back,
    // at most one per crossing.
    const int n = WaypointCount(WaypointsOf(kInfo));
    // Example with n = 100 and 2 laps completed: the threshold is 150, so a progress of 120
    // becomes 220. With -1 laps the threshold is -150 and nothing is added.
    if (m_iProgress < m_iLapsCompleted * n - n / 2) m_iProgress += n;
}

void CAppPlayerVehicleInfo::OnCheckPointPassed(int32_t iId) {
    // A checkpoint is flagged only when it is in range, comes right after the last checkpoint
    // crossed, and its predecessor is flagged. Crossing 1, 2, 3 flags all three; crossing 1 then 3
    // leaves 3 unflagged.
    if (iId >= 1 && iId <= m_iCheckPointCount && iId < m_kCheckPointFlags.GetCount() && iId == m_iLastCheckPoint + 1 &&
        m_kCheckPointFlags[iId - 1] != 0)
        m_kCheckPointFlags[iId] = 1;
    // The last checkpoint is updated even for an out-of-order or repeated crossing, so a skipped
    // checkpoint breaks the chain until the next line crossing.
    m_iLastCheckPoint = iId;
}

void CAppPlayerVehicleInfo::ClearCheckPointFlags() {
    // Entry 0 is kept at 1.
    for (int i = 1; i < m_kCheckPointFlags.GetCount(); ++i) m_kCheckPointFlags[i] = 0;
}

bool CAppPlayerVehicleInfo::AllCheckPointsPassed() const {
    // With no checkpoints the loop does not run and the result is true.
    for (int i = 1; i <= m_iCheckPointCount && i < m_kCheckPointFlags.GetCount(); ++i) {
        if (m_kCheckPointFlags[i] == 0) return false;
    }
    return true;
}

void CAppPlayerVehicleInfo::OnFinishPassed(const CVeskGameFrameInfo& kInfo) {
    // The first finish crossing turns -1 into 0, so the lap count lines up with the index of the
    // next lap time.
    if (m_iLapsCompleted == -1) m_iLapsCompleted = 0;
    if (m_iLastCheckPoint == 1) {
        // Back over the line right after the first checkpoint: the lap starts again.
        ClearCheckPointFlags();
        m_iLastCheckPoint = 0;
        return;
    }
    if (AllCheckPointsPassed()) {
        // The lap time is added before the count goes up, which is the condition AddLapTime
        // checks.
        AddLapTime(kInfo.m_fTime - m_fLapStartTime);
        ++m_iLapsCompleted;
        // Police cars never finish by laps, and the finish and race time are set only once.
        if (m_iRole != kRolePolice && m_iLapsCompleted == m_iTotalLaps && !m_bFinished) {
            m_bFinished = true;
            m_fRaceTime = GetRaceTime(kInfo);
        }
    }
    ClearCheckPointFlags();
    m_iLastCheckPoint = 0;
}

void CAppPlayerVehicleInfo::AddLapTime(float fTime) {
    // With 2 laps completed and 2 times recorded, the third time is appended. Any other count,
    // such as -1 laps with none recorded, adds nothing.
    if (m_kLapTimes.GetCount() != m_iLapsCompleted) return;
    m_kLapTimes.Add(fTime);
    // The best lap is searched for again from lap 0; with the strict comparison a tie keeps the
    // earlier lap.
    m_iBestLap = 0;
    for (int i = 1; i < m_kLapTimes.GetCount(); ++i) {
        if (m_kLapTimes[i] < m_kLapTimes[m_iBestLap]) m_iBestLap = i;
    }
}

float CAppPlayerVehicleInfo::GetBestLapTime() const {
    return m_iBestLap >= 0 && m_iBestLap < m_kLapTimes.GetCount() ? m_kLapTimes[m_iBestLap] : 0.0f;
}

float CAppPlayerVehicleInfo::GetRaceTime(const CVeskGameFrameInfo& kInfo) const {
    // 0 until the race clock has been started by a start crossing.
    return m_fRaceStartTime >= kStartedTime ? kInfo.m_fTime - m_fRaceStartTime : 0.0f;
}

float CAppPlayerVehicleInfo::GetDisplayTime(const CVeskGameFrameInfo& kInfo) {
    if (m_iRole != kRolePolice && m_iRole != kRoleFugitive)
        return m_fLapStartTime > kLapClockRunning && !m_bFinished ? kInfo.m_fTime - m_fLapStartTime : 0.0f;
    const auto* pkRace = dynamic_cast<const CRaceGameLevel*>(kInfo.m_pkLevel);
    // While no race runs, the countdown neither starts nor advances.
    if (!pkRace || !pkRace->IsRaceRunning()) return GetTimeLeft();
    // A limit of -1 means no countdown, and the fraction and active flag keep their values.
    if (m_fTimeLimit != -1.0f) {
        bool bRunOut = false;
        if (m_fTimeLimitEnd == -1.0f) {
            // Example: a limit of 60 s first queried at time 10 ends at 70. At time 40 the
            // fraction is 0.5, so 30 s are left.
            m_fTimeLimitEnd = kInfo.m_fTime + m_fTimeLimit;
            m_fTimeLeftFraction = 1.0f;
        } else if (kInfo.m_fTime > m_fTimeLimitEnd) {
            m_fTimeLeftFraction = 0.0f;
            bRunOut = true;
        } else {
            m_fTimeLeftFraction = m_fTimeLimit > 0.0f ? (m_fTimeLimitEnd - kInfo.m_fTime) / m_fTimeLimit : 0.0f;
        }
        m_bTimeLeftActive = !bRunOut;
    }
    return m_bTimeLeftActive ? GetTimeLeft() : 0.0f;
}

void CAppPlayerVehicleInfo::ConsumeTurbo(float fTimeStep) {
    if (m_bUnlimitedTurbo) return;
    // With the defaults the charge drains 0.01 per 0.1 s, or 0.1 per second, so a full charge
    // lasts 10 s. The result stays within 0..1.
    m_fTurboCharge = std::clamp(m_fTurboCharge - fTimeStep / m_fTurboDrainInterval * m_fTurboDrainStep, 0.0f, 1.0f);
}

bool CAppPlayerVehicleInfo::IsAheadOf(const CAppPlayerVehicleInfo& kOther) const {
    // A finished car ranks ahead of one still racing.
    if (m_bFinished != kOther.m_bFinished) return m_bFinished;
    if (m_bFinished) {
        // Between finished cars the shorter race time wins.
        if (m_fRaceTime != kOther.m_fRaceTime) return m_fRaceTime < kOther.m_fRaceTime;
    } else {
        // Between running cars, more progress wins, and then being closer to the next waypoint.
        if (m_iProgress != kOther.m_iProgress) return m_iProgress > kOther.m_iProgress;
        if (m_fNextWaypointDistanceSq != kOther.m_fNextWaypointDistanceSq)
            return m_fNextWaypointDistanceSq < kOther.m_fNextWaypointDistanceSq;
    }
    // On a full tie, the record created later ranks ahead.
    return m_uiCreationIndex > kOther.m_uiCreationIndex;
}

void CAppPlayerVehicleInfo::FinishByEstimate(const CVeskGameFrameInfo& kInfo) {
    if (m_bFinished) return;
    const float fTotalLaps = static_cast<float>(m_iTotalLaps);
    const int iLapWaypoints = WaypointCount(WaypointsOf(kInfo));
    const float fRaceTime = GetRaceTime(kInfo);
    // The share of the race driven counts the laps credited at the line and at most one lap of
    // waypoints beyond them: a lap voided at the line (a checkpoint missed, a respawn there) left
    // its waypoints in the progress, and counting them would make the car look faster than it was.
    float fShare = 0.0f;
    if (iLapWaypoints > 0 && m_iTotalLaps > 0) {
        // Example: n = 100, 3 laps, 1 lap completed and progress 150 give 1 credited lap and half
        // of this lap, so the share is 1.5 / 3 = 0.5. With 200 s run at position 2, the estimate
        // is 200 / 0.5 × 1.04 = 416 s.
        const int iCredited = std::clamp(m_iLapsCompleted, 0, m_iTotalLaps);
        const float fThisLap = static_cast<float>(m_iProgress - iCredited * iLapWaypoints) / static_cast<float>(iLapWaypoints);
        fShare = std::min((static_cast<float>(iCredited) + std::clamp(fThisLap, 0.0f, 1.0f)) / fTotalLaps, 1.0f);
    }
    float fEstimate = 0.0f;
    // Without a ring the progress says nothing about the share of the race driven.
    if (m_iProgress >= kEstimateMinimumProgress && fShare > 0.0f) {
        fEstimate = fRaceTime / fShare * (1.0f + kEstimatePositionPenalty * static_cast<float>(m_iPosition));
    } else {
        fEstimate = fTotalLaps * RandomLapTime();
    }
    // An estimate slower than 240 s a lap is replaced by random laps.
    if (fEstimate > fTotalLaps * kEstimateLapMaximum) fEstimate = fTotalLaps * RandomLapTime();
    // The rest of the race takes some time still: never less than what was already run.
    fEstimate = std::max(fEstimate, fRaceTime);
    // Records how many lap times were actually driven, before the estimated ones are appended.
    m_iLapTimesCounted = m_kLapTimes.GetCount();
    float fDone = 0.0f;
    // Sums the driven laps. In the example, one 130 s lap leaves (416 - 130) / 2 = 143 s for each
    // of the two remaining laps.
    for (int i = 0; i < m_iLapsCompleted && i < m_kLapTimes.GetCount(); ++i) fDone += m_kLapTimes[i];
    if (std::max(m_iLapsCompleted, 0) < m_iTotalLaps) {
        // A car that never crossed the start line records no time for its lap -1: the estimate is
        // shared by the laps that are recorded, so that they sum up to it.
        const int iRecorded = std::max(m_iLapsCompleted, 0);
        const float fPerLap = (fEstimate - fDone) / static_cast<float>(m_iTotalLaps - iRecorded);
        // Starting from -1, the first pass adds nothing, because AddLapTime needs as many times as
        // laps; so exactly m_iTotalLaps - iRecorded times are appended.
        while (m_iLapsCompleted < m_iTotalLaps) {
            AddLapTime(fPerLap);
            ++m_iLapsCompleted;
        }
    }
    m_fRaceTime = 0.0f;
    // The race time is the sum of the first m_iTotalLaps lap times: 130 + 143 + 143 = 416 in the
    // example.
    for (int i = 0; i < m_iTotalLaps && i < m_kLapTimes.GetCount(); ++i) m_fRaceTime += m_kLapTimes[i];
    ClearCheckPointFlags();
    m_bFinished = true;
    m_bEstimated = true;
}

CAppPlayerVehicle::CAppPlayerVehicle(const VeskString& kName, CVeskGameObjectType* pkType) : CVehicle(kName, pkType) {}

CAppPlayerVehicle::~CAppPlayerVehicle() = default;

void CAppPlayerVehicle::Update(const CVeskGameFrameInfo& kInfo) {
    if (m_bProgressEnabled) {
        // The frame is copied so that a missing level can be filled in from the vehicle without
        // changing the caller's frame.
        CVeskGameFrameInfo kFrame = kInfo;
        if (!kFrame.m_pkLevel) kFrame.m_pkLevel = GetLevel();
        m_kInfo.Update(kFrame, &GetWaypointLink(), m_kPosition, m_kRotation);
        if (m_bPhantomPending) {
            m_bPhantomPending = false;
            // The report is applied after the record update, so Initialize has already counted the
            // checkpoints. While progress is disabled the report stays pending.
            m_kInfo.OnPhantomPassed(m_iPhantomId, m_kPhantomFunction, kFrame);
        }
    }
    // The base update gets the caller's frame, not the copy.
    CVehicle::Update(kInfo);
}

void CAppPlayerVehicle::CreateCollisionHandler(CVehicleType::CCreateArgs&, const CVeskGameObjectDescription&) {
    // Every race car gets the race collision handler, held by the vehicle.
    m_pkCollisionHandler = std::make_unique<CAppVehicleCollisionHandler>(this);
}

void CAppPlayerVehicle::OnDetectionPhantomPassed(int32_t iId, const VeskString& kFunction) {
    // Only stored here; the next Update applies it.
    m_bPhantomPending = true;
    m_iPhantomId = iId;
    m_kPhantomFunction = kFunction;
}

bool CAppPlayerVehicle::IsAheadOf(const CAppRaceParticipant& kOther) const {
    const auto* pkOther = dynamic_cast<const CAppPlayerVehicle*>(&kOther);
    // False when the other participant is not a race car.
    return pkOther && m_kInfo.IsAheadOf(pkOther->m_kInfo);
}

SgPoint3 CAppPlayerVehicle::GetWorldTranslate() const {
    const SgAVObject* pkNode = GetNode();
    // The scene node's world pose when the car has one; otherwise the vehicle's own position and
    // rotation fields.
    return pkNode ? pkNode->GetWorldTranslate() : m_kPosition;
}

SgMatrix3 CAppPlayerVehicle::GetWorldRotate() const {
    const SgAVObject* pkNode = GetNode();
    return pkNode ? pkNode->GetWorldRotate() : m_kRotation;
}

// The reference is only set through SetDriver, so it holds a driver or nothing.
CVehicleDriver* CAppPlayerVehicle::GetDriver() const { return static_cast<CVehicleDriver*>(m_kDriver.Get()); }

void CAppPlayerVehicle::SetDriver(CVehicleDriver* pkDriver) { m_kDriver = pkDriver; }
