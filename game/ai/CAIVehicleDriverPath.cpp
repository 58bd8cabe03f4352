// Following the waypoints: the look-ahead path over the waypoint graph and what the driver makes
// of it (target point, direction, curve speeds, straights, slower cars ahead).
#include <algorithm>
#include <cmath>

#include "game/ai/CAIVehicleDriver.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CTimeOfDaySettings.h"

namespace {

constexpr float kKmhPerMs = 3.6f;
constexpr float kNearDistanceMin = 2.0f;
constexpr float kNearDistanceMax = 20.0f;
constexpr float kFarDistanceMax = 50.0f;
constexpr float kWeightSpeedKmh = 200.0f;
constexpr float kMinFirstWeight = 0.05f;
constexpr float kMaxSecondWeight = 0.9f;
// With these two values the look-ahead factor stays 0 up to 2.78 m/s and reaches 1 near 83.3 m/s,
// since (83.33 - 2.78) * 0.012413792 ≈ 1.
constexpr float kPathLookAheadMinSpeed = 2.777778f;
constexpr float kPathLookAheadSpeedSpan = 0.012413792f;
// A straight run is tested only above this speed, and counts while every step of the path keeps
// this cosine to the car's heading.
constexpr float kStraightMinKmh = 25.0f;
constexpr float kStraightCosine = 0.95f;
// Slower cars ahead are looked for above 80 km/h, within a cone and a range.
constexpr float kSlowerCarsMinSpeed = 22.222223f;
// Only cars slower than 80% of this car's own speed can lower its wanted speed.
constexpr float kSlowerCarShare = 0.8f;
constexpr float kSlowerCarRange = 250.0f;
constexpr float kSlowerCarCone = 0.7f;
constexpr float kSlowerCarFullWeight = 0.3f;
constexpr float kSlowerCarNearFactor = 1.5625f;
constexpr float kSlowerCarFactorSlope = 1.875f;
constexpr float kSlowerCarSpeedShare = 1.25f;
// 390.625 * 0.00256 = 1, so the allowed speed blends up to the car's own speed exactly at this
// effective distance.
constexpr float kSlowerCarFreeDistance = 390.625f;
constexpr float kSlowerCarBlend = 0.00256f;
// Light flashes and horn blasts of a blocked driver.
constexpr float kFlashPeriod = 0.15f;
constexpr float kFlashDark = 0.0375f;
constexpr float kHornSpacing = 0.2f;
constexpr float kHornSpacingBase = 0.5f;
// The radius of a cutoff is 70% of the turn radius through the waypoint behind, the run's middle
// and the run's end.
constexpr float kCutoffRadiusShare = 0.7f;
// A branch wins on its curve only when its radius is more than 1/0.95 of the choice's. Against
// 100, a branch of 110 wins (104.5), and one of 105 does not (99.75).
constexpr float kBranchRadiusShare = 0.95f;
// A run of flagged waypoints longer than this is taken as a loop in the graph.
constexpr int kMaxCutoffRun = 10000;
constexpr float kPathNoCurveLimit = 1000.0f;

// A null waypoint carries no flag, so callers need not check for null first.
bool CarriesFlag(const CVeskGameObjectWaypoint* pkWaypoint, int32_t iFlag) {
    return pkWaypoint && (pkWaypoint->m_iRouteMask & iFlag) != 0;
}

// Each "require" bit in the path flags asks for the matching waypoint bit. The path flags' other
// bits play no part here.
bool PassesFilter(const CVeskGameObjectWaypoint* pkWaypoint, int iPathFlags) {
    if (!pkWaypoint) return false;
    if ((iPathFlags & CAIVehicleDriver::PATH_REQUIRE_RACERS) && !CarriesFlag(pkWaypoint, CAIVehicleDriver::WT_ALLOW_RACERS))
        return false;
    if ((iPathFlags & CAIVehicleDriver::PATH_REQUIRE_TRAFFIC) &&
        !CarriesFlag(pkWaypoint, CAIVehicleDriver::WT_ALLOW_TRAFFIC))
        return false;
    return true;
}

// This is a ramp from 0 to 1 across the spread. With a spread of 0 it becomes a step (0 for q <=
// 0, else 1), so it never divides by zero.
float Weight(float fQ, float fSpread) {
    if (fQ <= 0.0f) return 0.0f;
    if (fQ >= fSpread) return 1.0f;
    return fQ / fSpread;
}

// A near-zero vector gives the zero vector. In the straight test that step's dot product is 0, so
// a step of zero length ends the straight.
SgPoint3 NormalisedPath(const SgPoint3& kVector) {
    const float fLength = kVector.Length();
    return fLength > 1e-6f ? kVector / fLength : SgPoint3(0.0f, 0.0f, 0.0f);
}

// Only a race level with time-of-day settings can be at night.
bool IsNightRace(const CVeskGameLevel* pkLevel) {
    const auto* pkRace = dynamic_cast<const CRaceGameLevel*>(pkLevel);
    return pkRace && pkRace->GetTimeOfDaySettings() && pkRace->GetTimeOfDaySettings()->IsNightTime();
}

}  // namespace

void CAIVehicleDriver::BuildWaypointPath(const CVeskGameObjectWaypoint* pkStart, CVeskArray<CPathEntry>& kPath,
                                         int iWanted, int iPathFlags, bool bAvoidOccupied,
                                         const CVeskGameObject* pkVehicle) {
    // Nothing is added without a start waypoint or when the path already holds the wanted count.
    if (!pkStart || kPath.GetCount() >= iWanted) return;
    const CVeskGameObjectWaypoint* pkAt = pkStart;
    // Each entry uses up its own steps of the budget, and the loop runs while the count is below
    // what is left. With 8 wanted and a first cutoff of 4 steps, the budget drops to 4 and three
    // more entries follow.
    int iBudget = iWanted;
    do {
        const CVeskGameObjectWaypoint* pkChoice = nullptr;
        int iKind = CPathEntry::KIND_NEXT;
        float fRadius = 0.0f;
        int iSteps = 1;
        bool bEnds = false;

        // The next waypoint is kept outright unless occupied waypoints are avoided and it has
        // links. Otherwise it stays the choice that the branches must beat.
        bool bKeepNext = false;
        if (PassesFilter(pkAt->m_pkNext, iPathFlags)) {
            pkChoice = pkAt->m_pkNext;
            fRadius = pkAt->m_fTurnRadiusNext;
            bKeepNext = !bAvoidOccupied || pkChoice->GetLinkCount() == 0;
        }
        if (!bKeepNext) {
            // A branch replaces the choice when it is the only one, when it is free and the choice
            // is not, or when its curve is clearly wider.
            auto Consider = [&](const CVeskGameObjectWaypoint* pkBranch, float fBranchRadius, int iBranchKind) {
                if (!PassesFilter(pkBranch, iPathFlags)) return;
                const bool bFreer = pkChoice && bAvoidOccupied && pkBranch->HasSingleLink(pkVehicle) &&
                                    !pkChoice->HasSingleLink(pkVehicle);
                if (!pkChoice || bFreer || fBranchRadius * kBranchRadiusShare > fRadius) {
                    pkChoice = pkBranch;
                    fRadius = fBranchRadius;
                    iKind = iBranchKind;
                }
            };
            Consider(pkAt->m_pkBranch1, pkAt->m_fTurnRadiusBranch1, CPathEntry::KIND_BRANCH1);
            // Branch 2 is tried only while there is no choice yet, or while the choice still has
            // links and occupied waypoints are avoided. If no branch wins, the kind stays
            // KIND_NEXT.
            if (!pkChoice || (bAvoidOccupied && pkChoice->GetLinkCount() > 0))
                Consider(pkAt->m_pkBranch2, pkAt->m_fTurnRadiusBranch2, CPathEntry::KIND_BRANCH2);
        }

        bool bAlternate = false;
        // A waypoint flagged as an alternate route overrides every choice made so far, without any
        // test of occupancy. Branch 2 is preferred over branch 1.
        if (iPathFlags & PATH_ALTERNATE_ROUTES) {
            if (PassesFilter(pkAt->m_pkBranch2, iPathFlags) && CarriesFlag(pkAt->m_pkBranch2, WT_RACER_ALTERNATE_ROUTE)) {
                pkChoice = pkAt->m_pkBranch2;
                fRadius = pkAt->m_fTurnRadiusBranch2;
                bAlternate = true;
            } else if (PassesFilter(pkAt->m_pkBranch1, iPathFlags) &&
                       CarriesFlag(pkAt->m_pkBranch1, WT_RACER_ALTERNATE_ROUTE)) {
                pkChoice = pkAt->m_pkBranch1;
                fRadius = pkAt->m_fTurnRadiusBranch1;
                bAlternate = true;
            }
            if (bAlternate) iKind = CPathEntry::KIND_ALTERNATE;
        }

        const CVeskGameObjectWaypoint* pkBehind = pkAt->m_pkPrevious;
        const CVeskGameObjectWaypoint* pkNext = pkAt->m_pkNext;
        // A cutoff can only be the path's first entry. It needs a waypoint behind, and the current
        // waypoint and the next two must all carry the cutoff flag and pass the filter.
        if (!bAlternate && (iPathFlags & PATH_CUTOFFS) && kPath.GetCount() == 0 && pkBehind &&
            CarriesFlag(pkAt, WT_ALLOW_RACER_CUTOFF) && PassesFilter(pkNext, iPathFlags) &&
            CarriesFlag(pkNext, WT_ALLOW_RACER_CUTOFF) && PassesFilter(pkNext->m_pkNext, iPathFlags) &&
            CarriesFlag(pkNext->m_pkNext, WT_ALLOW_RACER_CUTOFF)) {
            // Through the run of flagged waypoints; the middle point keeps half-way.
            const CVeskGameObjectWaypoint* pkLast = pkAt;
            const CVeskGameObjectWaypoint* pkMiddle = pkAt;
            int iRun = 0;
            while (iRun < kMaxCutoffRun) {
                const CVeskGameObjectWaypoint* pkFollowing = pkLast->m_pkNext;
                // A ring flagged all round ends where it started.
                if (!pkFollowing || pkFollowing == pkAt || !PassesFilter(pkFollowing, iPathFlags) ||
                    !CarriesFlag(pkFollowing, WT_ALLOW_RACER_CUTOFF))
                    break;
                pkLast = pkFollowing;
                ++iRun;
                // The middle point moves on every second step, so it stays near half-way. After a
                // run of 4 it is two waypoints on, and the last point is four on.
                if (iRun % 2 == 0 && pkMiddle->m_pkNext) pkMiddle = pkMiddle->m_pkNext;
            }
            pkChoice = pkLast;
            iKind = CPathEntry::KIND_CUTOFF;
            fRadius = kCutoffRadiusShare * CVeskGameObjectWaypoint::TurnRadius(*pkBehind, *pkMiddle, *pkLast);
            // The whole run counts as that many steps of the budget.
            iSteps = iRun;
            // These lines count the flagged waypoints behind the current one. The path ends after
            // the cutoff when none lie behind, or when fewer lie behind than the run has steps.
            // Behind 1 and steps 4 gives 0.2, so the path ends; behind 5 and steps 4 gives about
            // 0.56, so it goes on. The test for 0 behind comes first, which keeps a run of 0 steps
            // from giving 0/0.
            int iBehind = 0;
            for (const CVeskGameObjectWaypoint* pkBack = pkBehind;
                 pkBack && pkBack != pkAt && iBehind < kMaxCutoffRun && CarriesFlag(pkBack, WT_ALLOW_RACER_CUTOFF);
                 pkBack = pkBack->m_pkPrevious)
                ++iBehind;
            const float fBehind = static_cast<float>(iBehind);
            bEnds = iBehind == 0 || fBehind / (fBehind + static_cast<float>(iSteps)) < 0.5f;
        }

        // With no waypoint to go to, the path ends where it stands and may stay empty.
        if (!pkChoice) return;
        CPathEntry kEntry;
        kEntry.m_iKind = iKind;
        kEntry.m_fRadius = fRadius;
        kEntry.m_kPosition = pkChoice->m_kPosition;
        kPath.Add(kEntry);
        if (bEnds) return;
        iBudget -= iSteps;
        pkAt = pkChoice;
    } while (kPath.GetCount() < iBudget);
}

void CAIVehicleDriver::DriveAlongWaypoints(const CVeskGameFrameInfo& kInfo, int iRouteKey, int iPathFlags,
                                           bool bBoostAllowed, float fBoldness, float fSpeedFactor, float fMaxSpeed,
                                           bool bAvoidOccupied) {
    // The flag is cleared first, so WasBlocked reports only this call, early returns included.
    m_bBlocked = false;
    CVehicleController* pkController = GetController();
    CVehicle* pkCar = GetVehicle();
    if (!pkController || !pkCar) return;
    CVeskGameLevel* pkLevel = kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel();
    fBoldness = std::clamp(fBoldness, 0.5f, 2.0f);
    fSpeedFactor = std::clamp(fSpeedFactor, 0.0f, 2.0f);
    const float fSpeed = pkCar->GetSpeed();
    const float fSpeedMagnitude = pkCar->m_kVelocity.Length();
    const SgPoint3 kPosition = pkCar->m_kPosition;
    // The top speed is turned into metres per second and capped by the maximum. NO_SPEED_LIMIT
    // leaves the top speed in force.
    const float fCap = std::min(pkCar->GetMaxSpeedKmh() * KMH_TO_MS, fMaxSpeed);
    const bool bNight = IsNightRace(pkLevel);

    // The controls are reset before any early return below, so a car without a waypoint or a path
    // keeps reset controls for this frame.
    pkController->Reset();
    pkController->SetHeadlights(bNight);

    // The car's own waypoint when it lies on the route's side (any for -1), else the nearest one
    // on it, else the nearest of all.
    CVeskGameObjectWaypoint* pkWaypoint = pkCar->GetCurrentWaypoint();
    // On the wrong side of the road, the search starts near the car's own waypoint on the route's
    // side. Failing that, it takes the nearest on that side, then the nearest on any side.
    if (pkWaypoint && iRouteKey != -1 && pkWaypoint->m_iRoadSide != iRouteKey) {
        const CVeskWaypointSystem* pkSystem = pkLevel ? pkLevel->GetWaypointSystem() : nullptr;
        const CVeskGameObjectWaypoint* pkHint = pkWaypoint;
        pkWaypoint = nullptr;
        if (pkSystem) {
            pkWaypoint = pkSystem->FindNearestWaypointNear(kPosition, pkHint, iRouteKey);
            if (!pkWaypoint) pkWaypoint = pkSystem->FindNearestWaypoint(kPosition, iRouteKey);
            if (!pkWaypoint && iRouteKey != -1) pkWaypoint = pkSystem->FindNearestWaypoint(kPosition, -1);
        }
    } else if (!pkWaypoint) {
        const CVeskWaypointSystem* pkSystem = pkLevel ? pkLevel->GetWaypointSystem() : nullptr;
        if (pkSystem) {
            pkWaypoint = pkSystem->FindNearestWaypoint(kPosition, iRouteKey);
            if (!pkWaypoint && iRouteKey != -1) pkWaypoint = pkSystem->FindNearestWaypoint(kPosition, -1);
        }
    }
    if (!pkWaypoint) return;

    // The wanted count goes from round(L/3) up to 2.5 L. With a look-ahead of 8, a car standing
    // still wants 3 entries. At 30 m/s the factor is about 0.338, which gives round(2.67 + 0.338 *
    // 17.33) = 9.
    const float fL = static_cast<float>(GetWPLookAheadCount());
    const float fF = std::clamp((fSpeed - kPathLookAheadMinSpeed) * kPathLookAheadSpeedSpan, 0.0f, 1.0f);
    const int iWanted = static_cast<int>(std::lround(fL / 3.0f + fF * (2.5f * fL - fL / 3.0f)));
    m_kPath.Clear(false);
    BuildWaypointPath(pkWaypoint, m_kPath, iWanted, iPathFlags, bAvoidOccupied, pkCar);
    const int iEntries = m_kPath.GetCount();
    if (iEntries == 0) return;

    // The target point slides from the first entry towards the second as the car nears the first.
    if (iEntries >= 2) {
        const float fKmh = fSpeed * kKmhPerMs;
        float fNear = kNearDistanceMin;
        float fFar = kNearDistanceMin;
        if (fKmh >= kWeightSpeedKmh) {
            fNear = kNearDistanceMax;
            fFar = kFarDistanceMax;
        } else if (fKmh > 0.0f) {
            // At 100 km/h the near distance is 2 + 18 * 0.5 = 11 m and the far distance 11 + 0.5 *
            // 39 = 30.5 m. A car standing still or reversing keeps both at 2, so the weights
            // become steps.
            fNear = kNearDistanceMin + (kNearDistanceMax - kNearDistanceMin) * fKmh / kWeightSpeedKmh;
            fFar = fNear + (fKmh / kWeightSpeedKmh) * (kFarDistanceMax - fNear);
        }
        const float fSpread = fFar - fNear;
        const SgPoint3 kE0 = m_kPath[0].m_kPosition;
        const SgPoint3 kE1 = m_kPath[1].m_kPosition;
        // The entries' distances are weighed in metres.
        const float fPerUnit = 1.0f / UnitsPerMetre(pkLevel);
        // At 100 km/h, with the first entry 15 m away (weight 0.205) and the second 40 m away
        // (weight 1, cut to 0.9), the target lies about 81% of the way towards the second. The
        // first weight's floor of 0.05 keeps the sum positive. The blended point replaces entry
        // 0's position, so GetPath and the distances below use it.
        const float fW0 = std::max(Weight(fPerUnit * (kE0 - kPosition).Length() - fNear, fSpread), kMinFirstWeight);
        const float fW1 = std::min(Weight(fPerUnit * (kE1 - kPosition).Length() - fNear, fSpread), kMaxSecondWeight);
        m_kPath[0].m_kPosition = (kE1 * fW1 + kE0 * fW0) / (fW0 + fW1);
    }
    const SgPoint3 kTarget = m_kPath[0].m_kPosition;
    const SgPoint3 kToTarget = kTarget - kPosition;
    SgPoint3 kDirection = kToTarget;
    // The direction is a blend of the path's next legs and is not normalised.
    if (iEntries == 2) {
        kDirection = (m_kPath[1].m_kPosition - kTarget) * 0.4f + kToTarget * 0.6f;
    } else if (iEntries >= 3) {
        kDirection = (m_kPath[2].m_kPosition - m_kPath[1].m_kPosition) * 0.15f +
                     (m_kPath[1].m_kPosition - kTarget) * 0.35f + kToTarget * 0.5f;
    }

    // The window starts from the flag of the car's own waypoint, not of a path entry, and only
    // when no window is already active.
    if ((iPathFlags & PATH_HANDBRAKE) && GetHandbrakeSettings().m_ucUse &&
        CarriesFlag(pkWaypoint, WT_ALLOW_RACER_HANDBRAKE) && !GetHandbrakeWindow().m_bActive &&
        fSpeed > GetHandbrakeSettings().m_fMinSpeed)
        StartHandbrakeWindow();

    // The speed each entry still allows here, braking over the way to it; ascending. The speeds
    // and the braking value are metres per second, so the way is measured in metres, as in
    // GetCurveSpeedAhead.
    m_kSpeeds.Clear(false);
    const float fUnitsPerMetre = UnitsPerMetre(pkLevel);
    float fDistance = kToTarget.Length() / fUnitsPerMetre;
    for (int i = 0; i < iEntries; ++i) {
        if (i > 0) fDistance += (m_kPath[i].m_kPosition - m_kPath[i - 1].m_kPosition).Length() / fUnitsPerMetre;
        // A driver without a driving model knows no curve limit.
        const float fCurve =
            GetCurveSpeedCount() > 0 ? GetCurveSpeed(CurveSpeedIndex(m_kPath[i].m_fRadius, true)) : kPathNoCurveLimit;
        // With a negative deceleration, as in the default of -1, the allowed speed grows with the
        // distance still to go. A curve speed of 20, a deceleration of -5 and 30 m give sqrt(400 +
        // 300) ≈ 26.5 m/s. The floor of 0 keeps the root defined.
        const float fReachable = std::sqrt(std::max(fCurve * fCurve - 2.0f * GetMaxDeceleration() * fDistance, 0.0f));
        int iAt = 0;
        while (iAt < m_kSpeeds.GetCount() && m_kSpeeds[iAt] <= fReachable) ++iAt;
        m_kSpeeds.InsertAt(iAt, 1, fReachable);
    }
    // Bolder drivers average more of the lowest speeds.
    const int iBold = static_cast<int>((fBoldness - 0.5f) * 2.0f + 1.01f);
    const int iTaken = std::min(iBold, m_kSpeeds.GetCount());
    float fWanted = 0.0f;
    for (int i = 0; i < iTaken; ++i) fWanted += m_kSpeeds[i];
    fWanted = std::min(fWanted / static_cast<float>(iTaken), fCap);

    bool bBoost = false;
    if (fSpeed * kKmhPerMs > kStraightMinKmh) {
        // Every step of the path is held against the car's heading, not against the step before
        // it: where waypoints lie close together a bend turns only a little between neighbours,
        // and a step-by-step test would call the whole bend straight and send the car into it at
        // its straight-line speed instead of the bend's.
        SgPoint3 kFrom = kPosition;
        const SgPoint3 kHeading = NormalisedPath(pkCar->m_kVelocity);
        bool bStraight = true;
        for (int i = 0; i < iEntries && bStraight; ++i) {
            const SgPoint3 kStep = NormalisedPath(m_kPath[i].m_kPosition - kFrom);
            if (std::fabs(kStep.Dot(kHeading)) < kStraightCosine) bStraight = false;
            kFrom = m_kPath[i].m_kPosition;
        }
        // A straight replaces the curve speed, even one that is lower, with the straight-line
        // share of the cap.
        if (bStraight) {
            fWanted = pkCar->GetStraightLineSpeedFactor() * fCap;
            bBoost = bBoostAllowed;
        }
    }

    if (fSpeedMagnitude > kSlowerCarsMinSpeed) {
        auto* pkRace = dynamic_cast<CRaceGameLevel*>(pkLevel);
        SgPoint3 kForward;
        // Column 1 of the car's rotation gives its forward direction for the cone test.
        pkCar->GetRotation().GetCol(1, kForward);
        const int iRacers = pkRace ? pkRace->GetRacingDrivers().GetCount() : 0;
        for (int i = 0; i < iRacers; ++i) {
            const auto* pkOther = dynamic_cast<CVehicleDriver*>(pkRace->GetRacingDrivers()[i].Get());
            const CVehicle* pkOtherCar = pkOther && pkOther != this ? pkOther->GetVehicle() : nullptr;
            if (!pkOtherCar || pkOtherCar == pkCar) continue;
            const float fOtherSpeed = pkOtherCar->m_kVelocity.Length();
            if (fOtherSpeed > kSlowerCarShare * fSpeedMagnitude) continue;
            const SgPoint3 kTo = pkOtherCar->m_kPosition - kPosition;
            const float fRange = kTo.Length();
            // A car in the same place has no direction to be ahead in.
            if (fRange > kSlowerCarRange || fRange <= 1e-6f) continue;
            const float fAhead = (kTo / fRange).Dot(kForward);
            if (fAhead < kSlowerCarCone) continue;
            const float fOff = fAhead - kSlowerCarCone;
            float fFactor = 1.0f;
            if (fOff <= 0.0f) {
                fFactor = kSlowerCarNearFactor;
            } else if (fOff < kSlowerCarFullWeight) {
                fFactor = kSlowerCarNearFactor - kSlowerCarFactorSlope * fOff;
            }
            const float fEffective = fFactor * fRange;
            float fAllowed = kSlowerCarSpeedShare * fOtherSpeed;
            if (fEffective > 0.0f) {
                // A car 100 units away at 0.15 beyond the cone's edge gets a factor of 1.28125 and
                // an effective distance of about 128. Going at 20 m/s against this car's 40 m/s,
                // it allows 25 + 15 * 128.1 * 0.00256 ≈ 29.9 m/s.
                fAllowed = fEffective >= kSlowerCarFreeDistance
                               ? fSpeedMagnitude
                               : fAllowed + (fSpeedMagnitude - fAllowed) * fEffective * kSlowerCarBlend;
            }
            // The first car that lowers the speed ends the search, so slower cars after it in the
            // list are not weighed.
            if (fAllowed < fWanted) {
                fWanted = fAllowed;
                m_bBlocked = true;
                break;
            }
        }
    }

    // The reference speed is 0, there is no tight steering, the throttle is limited by the speed
    // factor and its scale is 1.
    Drive(kInfo, kTarget, kDirection, 0.0f, fWanted, bBoost, false, fSpeedFactor, 1.0f);

    if (m_bBlocked) {
        const float fPhase = GetLightFlashPhase();
        // The lights are dark for the first 0.0375 s of each 0.15 s period. This overrides the
        // night setting while the driver is blocked, and the phase puts each driver at a different
        // point of the period.
        const float fU = kInfo.m_fTime + kFlashPeriod * fPhase;
        pkController->SetHeadlights(std::fmod(fU, kFlashPeriod) > kFlashDark);
        const float fLast = GetLastHornTime();
        // The horn sounds the first time, then only once the shifted time is (phase + 0.5) * 0.2 s
        // past the last blast; a phase of 0.5 gives 0.2 s. The time is stored shifted, like the
        // time it is compared with.
        if (fLast < 0.0f || fU > fLast + (fPhase + kHornSpacingBase) * kHornSpacing) {
            pkCar->PlayHorn();
            SetLastHornTime(fU);
        }
    }
}
