/*
 * Keeps traffic cars in two reference lists, an inactive pool and the active cars, and moves them
 * between the lists. CreatePool makes every car through the traffic type, adds it to the level,
 * pools it and gives it a random cruising speed. Spawn picks a random pool car and chooses a
 * search mode from the player's lane direction and a coin flip. It then searches chunks at a
 * random, growing offset from the player's chunk for a free waypoint, places the car there and
 * counts the spawn. RemoveCars applies three removal rules in order and returns removed cars to
 * the pool. Spawning and removal both need player 1's current waypoint.
 */
#include "game/ai/traffic/CAITrafficGenerator.h"

#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/ai/traffic/CAICheapTrafficVehicle.h"
#include "game/ai/traffic/CAICheapTrafficVehicleType.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunk.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"

namespace {

// A waypoint counts as free when nothing is linked to it.
bool IsFree(const CVeskGameObjectWaypoint* pkWaypoint) { return pkWaypoint->GetLinkCount() == 0; }

bool AllowsTraffic(const CVeskGameObjectWaypoint* pkWaypoint) {
    return (pkWaypoint->m_iRouteMask & CAITrafficGenerator::WT_ALLOW_TRAFFIC) != 0;
}

// Into 0 .. n - 1.
int WrapChunk(int iChunk, int n) { return ((iChunk % n) + n) % n; }

// Into [-n/2, n/2].
int WrapDifference(int iDifference, int n) {
    // Example with n = 10: 7 becomes -3, -7 becomes 3, and 5 and -5 stay as they are. With n = 9,
    // 5 becomes -4.
    int d = iDifference % n;
    if (d > n / 2) d -= n;
    if (d < -(n / 2)) d += n;
    return d;
}

const CVeskWaypointSystem* WaypointsOf(const CVeskGameFrameInfo& kInfo) {
    return kInfo.m_pkLevel ? kInfo.m_pkLevel->GetWaypointSystem() : nullptr;
}

// Without a level or a waypoint system the road side is not flipped.
bool FlipRoadSide(const CVeskGameFrameInfo& kInfo) {
    const CVeskWaypointSystem* pkSystem = WaypointsOf(kInfo);
    return pkSystem && pkSystem->IsFlipRoadSide();
}

}  // namespace

CAITrafficGenerator::CAITrafficGenerator() : CAITrafficGeneratorBase(false) {}

CAITrafficGenerator::~CAITrafficGenerator() {
    m_spGeometryCache = nullptr;
    m_kActive.Clear(true);
    m_kPool.Clear(true);
}

CAICheapTrafficVehicle* CAITrafficGenerator::GetActiveCar(int i) const {
    // The index is not checked; Get can return null once the level let go of the car, a case
    // RemoveCars handles.
    return static_cast<CAICheapTrafficVehicle*>(m_kActive[i].Get());
}

CAICheapTrafficVehicle* CAITrafficGenerator::GetPoolCar(int i) const {
    return static_cast<CAICheapTrafficVehicle*>(m_kPool[i].Get());
}

float CAITrafficGenerator::GetActiveFraction() const {
    const int iAll = m_kActive.GetCount() + m_kPool.GetCount();
    // For example, 3 active and 7 pooled give 0.3; with no cars at all the result is 0.
    return iAll > 0 ? static_cast<float>(m_kActive.GetCount()) / static_cast<float>(iAll) : 0.0f;
}

void CAITrafficGenerator::AddToPool(CAICheapTrafficVehicle* pkCar) {
    if (!pkCar) return;
    // Deactivated before it enters the pool, so every pool car is inactive.
    pkCar->Deactivate();
    m_kPool.Add(CVeskObjectRef(pkCar));
}

void CAITrafficGenerator::CreatePool(const CVeskGameFrameInfo& kInfo) {
    CVeskGameLevel* pkLevel = kInfo.m_pkLevel;
    auto* pkType = pkLevel ? dynamic_cast<CAICheapTrafficVehicleType*>(
                                 pkLevel->FindObjectType(CAICheapTrafficVehicleType::TYPE_NAME))
                           : nullptr;
    if (!pkType) return;
    // The boxes of all cars come through one cache while the pool is built.
    m_spGeometryCache = new CVeskSgGeometryCache(false, true);
    // The cache is lent only when the type has none; a cache the race set stays with the type.
    const bool bLent = pkType->GetGeometryCache() == nullptr;
    if (bLent) pkType->SetGeometryCache(m_spGeometryCache.Get());
    CVeskGameObjectDescription kContext;
    kContext.m_pkLevel = pkLevel;
    kContext.m_pkApplication = kInfo.m_pkApplication;
    for (const CAITrafficType& kType : m_kTypes) {
        for (int i = 0; i < kType.m_iCount; ++i) {
            // Every car is built at the origin with the identity rotation; Spawn places it later.
            // A car that fails is skipped, so a type can end up with fewer than m_iCount cars.
            CAICheapTrafficVehicle* pkCar = pkType->CreateCar(kType.m_kName, kType.m_kColorText, SgPoint3(0.0f, 0.0f, 0.0f),
                                                              SgMatrix3::IDENTITY, CAR_DETAIL, kContext);
            if (!pkCar) continue;
            pkLevel->AddObject(pkCar);
            AddToPool(pkCar);
            // The draw is 0 to 0.999 in steps of 0.001, so the speed never reaches the maximum
            // exactly. With a range of 10 to 20 and a draw of 0.25, the speed is 12.5.
            const float fDraw = static_cast<float>(CVeskRandom::Shared().Next() % 1000) * 0.001f;
            pkCar->m_fCruisingSpeed = kType.m_fMinSpeed + fDraw * (kType.m_fMaxSpeed - kType.m_fMinSpeed);
        }
    }
    // Taking the lent cache back before dropping the generator's reference leaves no cache held by
    // either side.
    if (bLent) pkType->SetGeometryCache(nullptr);
    m_spGeometryCache = nullptr;
}

bool CAITrafficGenerator::GetPlayer(const CVeskGameFrameInfo& kInfo, CTrafficPlayer* pkPlayer) const {
    const auto* pkRace = dynamic_cast<const CRaceGameLevel*>(kInfo.m_pkLevel);
    if (!pkRace) return false;
    CVeskArray<CVeskObjectRef>& kHumans = const_cast<CRaceGameLevel*>(pkRace)->GetHumanDrivers();
    // Only the first human driver is used.
    const auto* pkDriver = kHumans.GetCount() > 0 ? dynamic_cast<const CVehicleDriver*>(kHumans[0].Get()) : nullptr;
    const CVehicle* pkCar = pkDriver ? pkDriver->GetVehicle() : nullptr;
    if (!pkCar) return false;
    pkPlayer->m_pkWaypoint = pkCar->GetCurrentWaypoint();
    pkPlayer->m_kPosition = pkCar->m_kPosition;
    pkPlayer->m_kVelocity = pkCar->m_kVelocity;
    const auto* pkPlayerCar = dynamic_cast<const CAppPlayerVehicle*>(pkCar);
    // Only a CAppPlayerVehicle can report driving the wrong way; for any other vehicle the flag is
    // false.
    pkPlayer->m_bWrongWay = pkPlayerCar && pkPlayerCar->GetInfo().m_bWrongWay;
    return true;
}

int CAITrafficGenerator::GetChunkCount(const CVeskGameFrameInfo& kInfo) const {
    auto* pkViz = kInfo.m_pkLevel ? dynamic_cast<CVeskRaceChunkVizMgr*>(kInfo.m_pkLevel->GetVizMgr()) : nullptr;
    return pkViz && pkViz->GetChunkSystem() ? pkViz->GetChunkSystem()->GetChunkCount() : 0;
}

const CVeskRaceChunk* CAITrafficGenerator::GetChunk(const CVeskGameFrameInfo& kInfo, int iIndex) const {
    auto* pkViz = kInfo.m_pkLevel ? dynamic_cast<CVeskRaceChunkVizMgr*>(kInfo.m_pkLevel->GetVizMgr()) : nullptr;
    return pkViz && pkViz->GetChunkSystem() ? pkViz->GetChunkSystem()->GetChunk(iIndex) : nullptr;
}

int CAITrafficGenerator::ChooseMode(const CTrafficPlayer& kPlayer, const CVeskGameFrameInfo& kInfo) const {
    const CVeskGameObjectWaypoint* w = kPlayer.m_pkWaypoint;
    SgPoint3 kLane(0.0f, 0.0f, 0.0f);
    // The lane runs from the current to the next waypoint, otherwise from the previous to the
    // current one; with neither it stays zero, the dot product is 0 and the mode is 1 or 3.
    if (w && w->m_pkNext)
        kLane = w->m_pkNext->m_kPosition - w->m_kPosition;
    else if (w && w->m_pkPrevious)
        kLane = w->m_kPosition - w->m_pkPrevious->m_kPosition;
    if (w && w->m_iRoadSide != IsRightHandTraffic(kInfo)) kLane = kLane * -1.0f;
    const bool bFirst = CVeskRandom::Shared().Next() % 2 == 0;
    // Moving along the lane gives a far mode (0 or 2); otherwise the mode is 1 or 3. The coin flip
    // chooses the route key used in FindSpawnWaypoint.
    if (kLane.Dot(kPlayer.m_kVelocity) > 0.0f) return bFirst ? 2 : 0;
    return bFirst ? 3 : 1;
}

bool CAITrafficGenerator::IsSpawnPlace(const CVeskGameObjectWaypoint* pkWaypoint, int iRouteKey,
                                       const SgPoint3& kPlayerPosition) {
    if (pkWaypoint->m_iRoadSide != iRouteKey || !IsFree(pkWaypoint) || !AllowsTraffic(pkWaypoint)) return false;
    if ((pkWaypoint->m_kPosition - kPlayerPosition).Length() <= SPAWN_MIN_DISTANCE) return false;
    const CVeskGameObjectWaypoint* pkNext = pkWaypoint->m_pkNext;
    if (!pkNext) return false;
    // The next two waypoints must allow traffic and be free; a chain that ends after the first
    // next waypoint is accepted.
    for (int i = 0; i < 2 && pkNext; ++i, pkNext = pkNext->m_pkNext) {
        if (!AllowsTraffic(pkNext) || !IsFree(pkNext)) return false;
    }
    const CVeskGameObjectWaypoint* pkPrevious = pkWaypoint->m_pkPrevious;
    // The previous two only need to be free, and a waypoint with no previous one passes.
    for (int i = 0; i < 2 && pkPrevious; ++i, pkPrevious = pkPrevious->m_pkPrevious) {
        if (!IsFree(pkPrevious)) return false;
    }
    return true;
}

CVeskGameObjectWaypoint* CAITrafficGenerator::FindSpawnWaypoint(int iMode, const CTrafficPlayer& kPlayer,
                                                                const CVeskGameFrameInfo& kInfo, int* piChunkOffset) const {
    const int n = GetChunkCount(kInfo);
    // A track without chunks has nowhere to search (the chunk wrap would divide by zero).
    if (n <= 0 || !kPlayer.m_pkWaypoint) return nullptr;
    const int c = kPlayer.m_pkWaypoint->m_iChunk;
    const bool bFar = iMode == 0 || iMode == 2;
    const int iRouteKey = iMode == 2 || iMode == 3 ? 1 : 0;
    // The limit is capped at half the chunks so the search never wraps past the far side. For
    // example, a spawn distance of 8 gives a far limit of 16, which becomes 10 on a 20-chunk
    // track.
    int iLimit = bFar ? 2 * m_kSettings.m_iSpawnDistance : m_kSettings.m_iSpawnDistance;
    if (iLimit > n / 2) iLimit = n / 2;
    CVeskRandom& kRandom = CVeskRandom::Shared();
    // The search starts SPAWN_FIRST_OFFSET plus 0 to 2 chunks out and then steps 1 to 3 chunks at
    // a time.
    int g = kRandom.Next() % 3 + SPAWN_FIRST_OFFSET;
    // With an unflipped road, far modes search at positive chunk offsets and near modes at
    // negative ones; flipping the road swaps the two.
    const int iSign = bFar == FlipRoadSide(kInfo) ? -1 : 1;
    while (g < iLimit) {
        // For example, c = 38, g = 4 and n = 40 give chunk 2.
        const int iChunk = WrapChunk(c + iSign * g, n);
        const CVeskRaceChunk* pkChunk = GetChunk(kInfo, iChunk);
        // The chunk's start must be beyond the minimum distance before its waypoints are tried.
        if (pkChunk && (pkChunk->m_kStart - kPlayer.m_kPosition).Length() > SPAWN_MIN_DISTANCE) {
            for (int i = 0; i < pkChunk->m_kWaypoints.GetCount(); ++i) {
                CVeskGameObjectWaypoint* pkWaypoint = pkChunk->m_kWaypoints[i];
                if (!pkWaypoint || !IsSpawnPlace(pkWaypoint, iRouteKey, kPlayer.m_kPosition)) continue;
                // The first waypoint that qualifies, in chunk order, is taken; the recorded offset
                // carries the search's sign.
                if (piChunkOffset) *piChunkOffset = iSign * g;
                return pkWaypoint;
            }
        }
        g += kRandom.Next() % 3 + 1;
    }
    return nullptr;
}

bool CAITrafficGenerator::Spawn(int iMaximum, const CVeskGameFrameInfo& kInfo) {
    if (m_kActive.GetCount() >= iMaximum || m_kPool.GetCount() == 0) return false;
    // The pool index is drawn before the player checks, so a failed spawn still uses up a random
    // number.
    const int iIndex = CVeskRandom::Shared().Next() % m_kPool.GetCount();
    CTrafficPlayer kPlayer;
    // Without a current waypoint for player 1 there is no chunk to search from.
    if (!GetPlayer(kInfo, &kPlayer) || !kPlayer.m_pkWaypoint) return false;
    const int iMode = ChooseMode(kPlayer, kInfo);
    int iOffset = 0;
    CVeskGameObjectWaypoint* pkWaypoint = FindSpawnWaypoint(iMode, kPlayer, kInfo, &iOffset);
    if (!pkWaypoint) return false;
    const CVeskGameObjectWaypoint* pkToward =
        pkWaypoint->m_pkNext ? pkWaypoint->m_pkNext
                             : (pkWaypoint->m_pkBranch1 ? pkWaypoint->m_pkBranch1 : pkWaypoint->m_pkBranch2);
    // A failure here leaves the car in the pool.
    if (!pkToward) return false;
    CAICheapTrafficVehicle* pkCar = GetPoolCar(iIndex);
    if (!pkCar) return false;
    SgPoint3 kPosition = pkWaypoint->m_kPosition + SgPoint3(0.0f, 0.0f, m_kSettings.m_fSpawnHeight);
    // The spawn point is raised by the spawn height and then cast down to the ground.
    CVeskGameObjectPhysics::RayCastToGround(&kPosition, kPosition, RAY_LENGTH, RAY_LIFT, kInfo.m_pkLevel);
    pkCar->m_iRouteKey = pkWaypoint->m_iRoadSide;
    pkCar->Place(kPosition, pkToward->m_kPosition);
    // The reference is added to the active list before it is removed from the pool, so it is never
    // left in neither list.
    m_kActive.Add(m_kPool[iIndex]);
    m_kPool.RemoveAt(iIndex);

    ++m_kCounters.m_iSpawns;
    CTrafficCounters::CSpawn kRecord;
    kRecord.m_iChunkOffset = iOffset;
    kRecord.m_fDistance = (pkWaypoint->m_kPosition - kPlayer.m_kPosition).Length();
    m_kCounters.m_kSpawns.push_back(kRecord);
    // m_iMostActive keeps the highest active count seen so far.
    if (m_kActive.GetCount() > m_kCounters.m_iMostActive) m_kCounters.m_iMostActive = m_kActive.GetCount();
    return true;
}

void CAITrafficGenerator::Remove(int iActive, int iRule) {
    if (CAICheapTrafficVehicle* pkCar = GetActiveCar(iActive)) pkCar->Deactivate();
    // The reference goes back to the pool even when the car is gone; iRule indexes the removal
    // counters.
    m_kPool.Add(m_kActive[iActive]);
    m_kActive.RemoveAt(iActive);
    m_fSpawnTimer = 0.0f;
    // Resetting the timer counts from this removal.
    ++m_kCounters.m_aiRemovals[iRule];
}

void CAITrafficGenerator::RemoveCars(const CVeskGameFrameInfo& kInfo) {
    CTrafficPlayer kPlayer;
    if (!GetPlayer(kInfo, &kPlayer) || !kPlayer.m_pkWaypoint) return;
    const int n = GetChunkCount(kInfo);
    const int p = kPlayer.m_pkWaypoint->m_iChunk;
    // A flipped road side and driving the wrong way each reverse the sign. For example, p = 10
    // with the car in chunk 13 on 40 chunks gives d = -3 when q = 1.
    int q = FlipRoadSide(kInfo) ? -1 : 1;
    if (kPlayer.m_bWrongWay) q = -q;
    for (int i = 0; i < m_kActive.GetCount();) {
        const CAICheapTrafficVehicle* pkCar = GetActiveCar(i);
        if (!pkCar) {
            // The level let go of the car: there is nothing to take back.
            m_kActive.RemoveAt(i);
            continue;
        }
        const CVeskGameObjectWaypoint* pkAt = pkCar->GetCurrentWaypoint();
        // Without chunks, or before the car found its waypoint, there is no distance to judge.
        const int d = n > 0 && pkAt ? WrapDifference(p - pkAt->m_iChunk, n) * q : 0;
        const bool bSeen = pkCar->IsSeen();
        const float fUnseen = pkCar->GetUnseenTime();
        int iRule = -1;
        // The first matching rule wins. Out of range also needs the car never seen or unseen past
        // OUT_OF_RANGE_UNSEEN_TIME; the unseen rule applies only to cars that were seen at some
        // point.
        if (d < 0 && -d >= m_kSettings.m_iRemoveDistance && (!bSeen || fUnseen > OUT_OF_RANGE_UNSEEN_TIME))
            iRule = CTrafficCounters::REMOVED_OUT_OF_RANGE;
        else if (bSeen && fUnseen > m_kSettings.m_fMaxInvisibleTime)
            iRule = CTrafficCounters::REMOVED_UNSEEN;
        else if (pkCar->GetTimeOnWaypoint() > STUCK_TIME)
            iRule = CTrafficCounters::REMOVED_STUCK;
        // The index advances only for kept cars, since a removal shifts the next car into slot i.
        if (iRule < 0) {
            ++i;
            continue;
        }
        Remove(i, iRule);
    }
}
