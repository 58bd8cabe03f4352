/*
 * Picks a target from the race's racers and passes it to the driver. Evaluate rates every allowed
 * candidate through the subclass's RateTarget and stores the best one in the goal's handle.
 * ClaimTarget then makes it the driver's chased target, or drops it. The goal keeps its own target
 * in m_kTarget, and the driver keeps a separate target. Caps, keep rules and take-over distance
 * come from virtuals that subclasses override.
 */
#include "game/ai/CAIGoalWithTarget.h"

#include <climits>

#include "game/ai/CAppAIVehicleDriver.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/world/CRaceGameLevel.h"

CAIGoalWithTarget::CAIGoalWithTarget(CAppAIVehicleDriver* pkDriver, float fWeight)
    : CAIGoalDriverSpecific(pkDriver, fWeight) {}

// A handle's last release would destroy the object it names; the level owns the drivers.
CAIGoalWithTarget::~CAIGoalWithTarget() { m_kTarget = static_cast<CVeskObjectWithRefProp*>(nullptr); }

// Yields null when the handle no longer names an object or names something that is not a driver.
CVehicleDriver* CAIGoalWithTarget::GetTarget() const { return dynamic_cast<CVehicleDriver*>(m_kTarget.Get()); }

void CAIGoalWithTarget::SetTarget(CVehicleDriver* pkTarget) { m_kTarget = pkTarget; }

CVeskArray<CVeskObjectRef>* CAIGoalWithTarget::GetCandidates(const CVeskGameFrameInfo& kInfo) {
    // Uses the frame's level, or else the driver's; anything that is not a race level gives no
    // candidates.
    auto* pkRace = dynamic_cast<CRaceGameLevel*>(kInfo.m_pkLevel ? kInfo.m_pkLevel
                                                                 : (m_pkDriver ? m_pkDriver->GetLevel() : nullptr));
    return pkRace ? &pkRace->GetRacingDrivers() : nullptr;
}

bool CAIGoalWithTarget::IsTargetAllowed(CVehicleDriver*, const CVeskGameFrameInfo&) { return true; }
bool CAIGoalWithTarget::KeepsSameTarget() const { return false; }
float CAIGoalWithTarget::GetTakeoverDistance() const { return 0.0f; }
int CAIGoalWithTarget::GetMaxTargetedCount() const { return INT_MAX; }

float CAIGoalWithTarget::Evaluate(const CVeskGameFrameInfo& kInfo) {
    const CVehicle* pkOwn = m_pkDriver ? m_pkDriver->GetVehicle() : nullptr;
    CVeskArray<CVeskObjectRef>* pkCandidates = GetCandidates(kInfo);
    if (!pkOwn || !pkCandidates) return 0.0f;
    const float fUnits = CAIVehicleDriver::UnitsPerMetre(kInfo.m_pkLevel ? kInfo.m_pkLevel : m_pkDriver->GetLevel());
    float fBest = 0.0f;
    CVehicleDriver* pkChosen = nullptr;
    for (int i = 0; i < pkCandidates->GetCount(); ++i) {
        auto* pkCandidate = dynamic_cast<CVehicleDriver*>((*pkCandidates)[i].Get());
        if (!pkCandidate || !IsTargetAllowed(pkCandidate, kInfo)) continue;
        // The pursuer cap is skipped for the driver's current target, so a full target does not
        // exclude the driver already chasing it.
        if (pkCandidate != m_pkDriver->GetTarget() && pkCandidate->CountPursuers() >= GetMaxTargetedCount()) continue;
        const CVehicle* pkCar = pkCandidate->GetVehicle();
        if (!pkCar || pkCar == pkOwn) continue;
        const float fDistance = (pkCar->m_kPosition - pkOwn->m_kPosition).Length();
        CVehicleDriver* pkKept = GetTarget();
        // Distances are game units and the take-over distance is metres, hence the division.
        // Example: take-over 10 m at 1 unit per metre: a rival 8 units away is rated and one 12
        // units away is skipped. The kept target itself is always rated.
        if (KeepsSameTarget() && pkKept && pkCandidate != pkKept && !(GetTakeoverDistance() > fDistance / fUnits))
            continue;
        const float fScore = RateTarget(kInfo, fDistance, pkCandidate);
        // Strict comparison: ties keep the earlier candidate, and a score of 0 or less never picks
        // anyone.
        if (fScore > fBest) {
            fBest = fScore;
            pkChosen = pkCandidate;
        }
    }
    // When nobody scores, the previous target stays set and the goal returns 0 while still holding
    // it.
    if (pkChosen) SetTarget(pkChosen);
    return GetTarget() ? fBest : 0.0f;
}

void CAIGoalWithTarget::ClaimTarget(const CVeskGameFrameInfo&) {
    if (!m_pkDriver) return;
    CVehicleDriver* pkGoalTarget = GetTarget();
    // A null goal target also passes this test, so the driver is then told to chase nothing.
    if (pkGoalTarget != m_pkDriver->GetTarget() &&
        (!pkGoalTarget || pkGoalTarget->CountPursuers() < GetMaxTargetedCount())) {
        m_pkDriver->ChaseTarget(pkGoalTarget);
        return;
    }
    // Reached when the driver already chases this target or the target has no room left; either
    // way the goal's own handle is cleared.
    SetTarget(nullptr);
}

void CAIGoalWithTarget::Deactivate(const CVeskGameFrameInfo& kInfo) {
    CAIGoal::Deactivate(kInfo);
    // The goal's handle is cleared before the driver gives up its chase.
    SetTarget(nullptr);
    if (m_pkDriver) m_pkDriver->ChaseTarget(nullptr);
}

bool CAIGoalWithTarget::GetCars(CVehicle*& pkOwn, CVehicle*& pkTarget) const {
    pkOwn = m_pkDriver ? m_pkDriver->GetVehicle() : nullptr;
    // Uses the driver's target, not the goal's; the two differ until ClaimTarget has handed it
    // over.
    const CVehicleDriver* pkTargetDriver = m_pkDriver ? m_pkDriver->GetTarget() : nullptr;
    pkTarget = pkTargetDriver ? pkTargetDriver->GetVehicle() : nullptr;
    return pkOwn && pkTarget;
}
