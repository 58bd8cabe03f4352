/*
 * Moves an ambient traffic car along the waypoint chain with a cheap two-point force model. Each
 * frame, Update runs the base update, times the stay on the current waypoint and places the engine
 * sound. Drive then turns the next waypoint and a look-ahead over the ones after it into throttle,
 * steering and light switches, and Step turns those into two limited forces on the body.
 * UpdateWaypoints finds the current waypoint and holds the next one through a link, which it gives
 * up unless this car is that waypoint's single link. Place and Deactivate switch a pooled car on
 * and off, resetting its timers, route side and links.
 */
#include "game/ai/traffic/CAICheapTrafficVehicle.h"

#include <algorithm>
#include <cmath>

#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/ai/traffic/CAICheapTrafficVehicleType.h"
#include "game/ai/traffic/CAICheapTrafficVehicleUpdateState.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalObject.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicleUpdateStateBase.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "platform/physkit/PkBody.h"
#include "sound/CSndSource.h"

namespace {

// Shortens the vector to length fLimit and keeps its direction; a zero vector comes back
// unchanged, so there is no division by zero. Example: (6, 8, 0) with limit 5 has length 10 and is
// scaled by 0.5 to (3, 4, 0).
SgPoint3 Limited(const SgPoint3& kForce, float fLimit) {
    const float fLength = kForce.Length();
    if (fLength <= fLimit || fLength <= 0.0f) return kForce;
    return kForce * (fLimit / fLength);
}

SgPoint3 Normalised(const SgPoint3& kVector) {
    SgPoint3 kResult = kVector;
    kResult.Unitize();
    return kResult;
}

// The first existing successor of the branch choice, with its turn radius; occupants do not
// matter when looking ahead.
const CVeskGameObjectWaypoint* FollowChoice(const CVeskGameObjectWaypoint* pkWaypoint, const int aiChoices[3],
                                            float* pfRadius) {
    // Tries the choices in their order, so {0, 1, 2} prefers the plain next link over branch 1
    // over branch 2. Values other than 0, 1 and 2 are skipped.
    for (int i = 0; i < 3; ++i) {
        switch (aiChoices[i]) {
            case 0:
                if (pkWaypoint->m_pkNext) {
                    *pfRadius = pkWaypoint->m_fTurnRadiusNext;
                    return pkWaypoint->m_pkNext;
                }
                break;
            case 1:
                if (pkWaypoint->m_pkBranch1) {
                    *pfRadius = pkWaypoint->m_fTurnRadiusBranch1;
                    return pkWaypoint->m_pkBranch1;
                }
                break;
            case 2:
                if (pkWaypoint->m_pkBranch2) {
                    *pfRadius = pkWaypoint->m_fTurnRadiusBranch2;
                    return pkWaypoint->m_pkBranch2;
                }
                break;
            default: break;
        }
    }
    *pfRadius = 0.0f;
    return nullptr;
}

}  // namespace

// ---- CCheapPhysicalVehicle

CCheapPhysicsForces CCheapPhysicalVehicle::ComputeForces(const CCheapPhysicsInput& kIn) {
    CCheapPhysicsForces kOut;
    const float fMass = kIn.m_fMass;
    // The transpose of a rotation is its inverse, so this gives the velocity in local axes: x
    // sideways, y forward.
    const SgPoint3 kLocal = kIn.m_kRotation.TransposeTimes(kIn.m_kVelocity);
    SgPoint3 kFront(0.0f, 0.0f, 0.0f);
    SgPoint3 kRear(0.0f, 0.0f, 0.0f);
    // Entry (2, 2) is the world z of the local up column. The car counts as upright while that
    // exceeds 0.7, that is, tilted less than about 45 degrees.
    kOut.m_bUpright = kIn.m_kRotation.GetEntry(2, 2) > UPRIGHT_MIN_UP;
    if (kOut.m_bUpright) {
        // Sideways grip opposes side slip and grows with its square. Example: a side speed of 2
        // gives -1.5·m·2·2 = -6m at each point.
        const float fGrip = -1.5f * fMass * kLocal.x * std::fabs(kLocal.x);
        kFront.x += fGrip;
        kRear.x += fGrip;
        // Braking and reversing push harder than driving.
        const float fT1 = kIn.m_fThrottle + 1.0f;
        // Linear in throttle: -1 gives fT1 0 and factor 2, 0 gives 1.5, and 1 gives fT1 2 and
        // factor 1.
        const float fK = fT1 <= 0.0f ? 2.0f : (fT1 >= 2.0f ? 1.0f : 2.0f - 0.5f * fT1);
        kOut.m_fDriveFactor = fK;
        // At each point, full throttle gives 1.5m and full reverse gives -1.5·2·m = -3m.
        const float fDrive = 1.5f * fK * fMass * kIn.m_fThrottle;
        kFront.y += fDrive;
        kRear.y += fDrive;
        kFront.z -= 2.5f * fMass;
        kRear.z -= 2.5f * fMass;
        // The yaw term steers the yaw speed toward 2.5 times the steering input. Its opposite
        // signs at the front and rear make a turning torque with no net side force.
        const float fYaw = (2.5f * kIn.m_fSteering - kIn.m_fYawSpeed) * fMass * 3.0f;
        kFront.x -= fYaw;
        kRear.x += fYaw;
    } else {
        const SgPoint3 kDrag(-0.75f * fMass * kIn.m_kVelocity.x * std::fabs(kIn.m_kVelocity.x),
                             -0.75f * fMass * kIn.m_kVelocity.y * std::fabs(kIn.m_kVelocity.y), 0.0f);
        const SgPoint3 kDragLocal = kIn.m_kRotation.TransposeTimes(kDrag);
        kFront = kFront + kDragLocal;
        kRear = kRear + kDragLocal;
    }
    // Each point is capped at five times the mass. Example: a mass of 100 allows at most 500 per
    // point.
    kOut.m_kFront = Limited(kFront, FORCE_LIMIT_PER_MASS * fMass);
    kOut.m_kRear = Limited(kRear, FORCE_LIMIT_PER_MASS * fMass);
    kOut.m_fForwardSpeed = kLocal.y;
    return kOut;
}

bool CCheapPhysicalVehicle::AddForcePoints(float fFront, float fRear) {
    CPhysicalObject* pkObject = GetPhysicalObject();
    // Both indices are reset first, so a car without a body is left with both actuators at -1.
    m_iRear = m_iFront = -1;
    if (!pkObject || !pkObject->GetKitObject()) return false;
    m_iRear = pkObject->AddForceActuator(SgPoint3(0.0f, fRear, FORCE_POINT_HEIGHT));
    m_iFront = pkObject->AddForceActuator(SgPoint3(0.0f, fFront, FORCE_POINT_HEIGHT));
    // True only when both actuator indices are valid.
    return m_iRear >= 0 && m_iFront >= 0;
}

void CCheapPhysicalVehicle::Step(float, float fThrottle, float fSteering) {
    CPhysicalObject* pkObject = GetPhysicalObject();
    if (!pkObject || !pkObject->GetKitObject()) return;
    CCheapPhysicsInput kIn;
    kIn.m_fMass = pkObject->GetKitObject()->GetMass();
    kIn.m_kRotation = pkObject->GetRotation();
    kIn.m_kVelocity = pkObject->GetVelocity();
    SgPoint3 kSpin;
    // The spin is read in world axes; its local z component is the yaw about the body's own up
    // axis.
    pkObject->GetRotationSpeed(kSpin);
    kIn.m_fYawSpeed = kIn.m_kRotation.TransposeTimes(kSpin).z;
    kIn.m_fThrottle = fThrottle;
    kIn.m_fSteering = fSteering;
    const CCheapPhysicsForces kForces = ComputeForces(kIn);
    // The forces are in local axes and go to the actuators that AddForcePoints created.
    pkObject->SetForceActuator(kForces.m_kFront, m_iFront);
    pkObject->SetForceActuator(kForces.m_kRear, m_iRear);
    m_fLastForwardSpeed = kForces.m_fForwardSpeed;
}

// ---- CAICheapTrafficVehicleArgs

int CAICheapTrafficVehicleArgs::ChooseColor(CAICheapTrafficVehicleType* pkType, const VeskString& kCarName,
                                            int iAvailable, CVeskRandom& kRandom) {
    // At most ten colour sets are used, and no available set gives -1. Example: 14 available sets
    // give a draw below 10.
    const int iCount = std::min(iAvailable, MAX_COLORS);
    if (iCount <= 0) return -1;
    const int iColor = kRandom.NextBelow(iCount);
    // The type may refuse a car name and colour pair it has already used; without a type, any
    // drawn colour is kept.
    if (pkType && !pkType->UseColorPair(kCarName, iColor)) return -1;
    return iColor;
}

void CAICheapTrafficVehicleArgs::Choose(int iAvailable) {
    // NOT_CHOSEN (-2) differs from the -1 result, so a refused or missing colour is kept and never
    // drawn again.
    if (m_iColorIndex == NOT_CHOSEN) m_iColorIndex = ChooseColor(m_pkType, m_kCarName, iAvailable, CVeskRandom::Shared());
}

VeskString CAICheapTrafficVehicleArgs::GetColorSetName() const {
    return m_iColorIndex >= 0 ? VeskString::Format("Color%d", m_iColorIndex) : VeskString("");
}

// ---- CAICheapTrafficVehicle

CAICheapTrafficVehicle::CAICheapTrafficVehicle(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVehicleBase(kName, pkType) {
    // The link is owned by this car; UpdateWaypoints later checks that the next waypoint has this
    // car as its single link.
    m_kNextLink.SetOwner(this);
    SetPhysics(new CCheapPhysicalVehicle);
    // A quarter of the cars drive with their lights on by day, drawn once for the car's life.
    m_bLightsByDay = CVeskRandom::Shared().NextBelow(4) == 0;
}

CAICheapTrafficVehicle::~CAICheapTrafficVehicle() {
    // As for the base's links: the level may have cut the handles already.
    m_kNextLink.Detach();
}

float CAICheapTrafficVehicle::LookAheadSpeed(const SgPoint3& kPosition, const SgPoint3& kForward,
                                             const CVeskGameObjectWaypoint* pkNext, const int aiChoices[3], int iCount,
                                             SgPoint3* pkAverage) {
    // Without a waypoint after the next one, the result stays at this starting bound.
    float fResult = START_LOOKAHEAD_SPEED;
    // The average defaults to the next waypoint, or to the car's own position when there is none.
    if (pkAverage) *pkAverage = pkNext ? pkNext->m_kPosition : kPosition;
    if (!pkNext) return fResult;
    float fRadius = 0.0f;
    // The look-ahead starts one waypoint past pkNext, following the same branch choices as
    // driving.
    const CVeskGameObjectWaypoint* pkWaypoint = FollowChoice(pkNext, aiChoices, &fRadius);
    SgPoint3 kSum(0.0f, 0.0f, 0.0f);
    float fWeightSum = 0.0f;
    float fWeight = 1.0f;
    SgPoint3 kPrevious = kPosition;
    SgPoint3 kPreviousDirection = Normalised(kForward);
    int iStraight = 0;
    bool bCounting = true;
    for (int i = 0; i < iCount && pkWaypoint; ++i) {
        const CVeskGameObjectWaypoint* pkAfter = FollowChoice(pkWaypoint, aiChoices, &fRadius);
        // b comes from the turn radius of the link leaving this waypoint; it is 0 at the end of
        // the chain.
        const float fB = pkAfter ? 0.2f * std::sqrt(std::max(fRadius, 0.0f)) : 0.0f;
        // Distance is measured from pkNext, not from the car. Example: a radius of 100 gives b =
        // 2, and a distance of 8 gives 0.7·sqrt(4 + 16) ≈ 3.13.
        const float fCandidate = 0.7f * std::sqrt(fB * fB + 2.0f * (pkWaypoint->m_kPosition - pkNext->m_kPosition).Length());
        fResult = std::min(fResult, fCandidate);
        kSum = kSum + pkWaypoint->m_kPosition * fWeight;
        fWeightSum += fWeight;
        // Weights fall off as 1, 0.8, 0.64, 0.512, so nearer waypoints dominate the average.
        fWeight *= 0.8f;
        const SgPoint3 kDirection = Normalised(pkWaypoint->m_kPosition - kPrevious);
        if (bCounting) {
            // Only the unbroken run of straight steps is counted, starting from the car's forward
            // axis, since kPrevious starts at the car. A step is straight when its direction is
            // within about 11.5 degrees of the one before. The first bend stops the count for
            // good.
            if (kDirection.Dot(kPreviousDirection) >= STRAIGHT_COSINE)
                ++iStraight;
            else
                bCounting = false;
        }
        kPreviousDirection = kDirection;
        kPrevious = pkWaypoint->m_kPosition;
        pkWaypoint = pkAfter;
    }
    if (pkAverage && fWeightSum > 0.0f) *pkAverage = kSum * (1.0f / fWeightSum);
    // The straight speed replaces the curve bound only when at least LOOKAHEAD_COUNT consecutive
    // steps are straight. With iCount 4, as Drive passes it, all four steps must be straight; a
    // chain shorter than that never qualifies.
    return iStraight >= LOOKAHEAD_COUNT ? STRAIGHT_LOOKAHEAD_SPEED : fResult;
}

int CAICheapTrafficVehicle::IndicatorStateFor(const SgPoint3& kVelocity, const SgPoint3& kToAverage) {
    const SgPoint3 kV = Normalised(kVelocity);
    const SgPoint3 kD = Normalised(kToAverage);
    // Within about 11.5 degrees of the velocity, no indicator shows.
    if (kV.Dot(kD) >= STRAIGHT_COSINE) return 0;
    // State 2 is the side opposite the local side axis, since Place builds side = forward × up.
    // Example: with velocity (0, 1, 0) and the average toward (-1, 1, 0), the cross product's z is
    // about 0.71, which gives 2.
    return kV.Cross(kD).z >= 0.0f ? 2 : 1;
}

bool CAICheapTrafficVehicle::IsIndicatorLit(float fTime, float fStart) {
    // Counts hundredths of a second since the start. The cycle is 80 hundredths, and the first 40
    // are lit. Example: 0.30 s gives 30, which is lit, and 0.55 s gives 55, which is dark.
    const int iHundredths = static_cast<int>(std::floor((fTime - fStart) * 100.0f));
    // A start after the time (a level restarted) counts from the start again.
    return ((iHundredths % 80) + 80) % 80 < 40;
}

float CAICheapTrafficVehicle::ThrottleFor(float fWanted, float fForwardSpeed) {
    // The speed error is scaled by the wanted speed plus one, then clamped. Example: wanted 10 at
    // speed 5 gives 5/11 ≈ 0.45; at speed 15 it gives -0.45; wanted 0 at speed 2 gives -1.
    return std::clamp((fWanted - fForwardSpeed) / (std::fabs(fWanted) + 1.0f), -1.0f, 1.0f);
}

void CAICheapTrafficVehicle::SetEngineSound(CSndSource* pkSource, const VeskString& kSoundType) {
    m_spEngineSound = pkSource;
    m_kSoundTypeName = kSoundType;
}

CCheapPhysicalVehicle* CAICheapTrafficVehicle::GetCheapPhysics() const {
    // Null when the physics part is some other kind; Update then skips the force step.
    return dynamic_cast<CCheapPhysicalVehicle*>(GetPhysics());
}

bool CAICheapTrafficVehicle::IsBodyActive() const {
    CPhysicalObject* pkObject = GetPhysicalObject();
    // Without a physical object, the car's own active flag decides.
    return pkObject ? pkObject->IsEnabled() : m_bActive;
}

void CAICheapTrafficVehicle::DropReservations() {
    m_kNextLink.Clear();
    m_kWaypointLink.Clear();
}

void CAICheapTrafficVehicle::UpdateWaypoints(CVeskGameLevel* pkLevel) {
    // Links stay as they are while the body is off or the level has no waypoint system.
    if (!IsBodyActive()) return;
    CVeskWaypointSystem* pkSystem = pkLevel ? pkLevel->GetWaypointSystem() : nullptr;
    if (!pkSystem) return;
    CVeskGameObjectWaypoint* pkCurrent = m_kWaypointLink.GetWaypoint();
    CVeskGameObjectWaypoint* pkFound = nullptr;
    if (pkCurrent) {
        pkFound = pkSystem->FindNearestWaypointNear(m_kPosition, pkCurrent, m_iRouteKey);
    } else if (m_iRouteKey < 0) {
        CVeskGameObjectWaypoint* pkSide0 = pkSystem->FindNearestWaypoint(m_kPosition, 0);
        CVeskGameObjectWaypoint* pkSide1 = pkSystem->FindNearestWaypoint(m_kPosition, 1);
        const float fD0 = pkSide0 ? (pkSide0->m_kPosition - m_kPosition).SqrLength() : 0.0f;
        const float fD1 = pkSide1 ? (pkSide1->m_kPosition - m_kPosition).SqrLength() : 0.0f;
        if (pkSide0 && (!pkSide1 || fD0 <= fD1)) {
            pkFound = pkSide0;
            m_iRouteKey = 0;
        } else if (pkSide1) {
            pkFound = pkSide1;
            m_iRouteKey = 1;
        }
    } else {
        pkFound = pkSystem->FindNearestWaypoint(m_kPosition, m_iRouteKey);
    }

    CVeskGameObjectWaypoint* pkNext = m_kNextLink.GetWaypoint();
    // The held next waypoint is kept only while the current waypoint is unchanged. Otherwise the
    // next is released and chosen again from the found waypoint with the traffic route bit.
    if (!(pkFound == pkCurrent && pkNext)) {
        m_kNextLink.Clear();
        m_kWaypointLink.SetWaypoint(pkFound);
        pkNext = pkFound ? pkFound->SelectNext(m_aiBranchChoice, this, TRAFFIC_ROUTE_BIT) : nullptr;
    }
    // A next waypoint that is not linked to this car alone is given up. Drive then has no target,
    // so it wants speed 0 and brakes; this makes cars wait behind each other.
    if (pkNext && !pkNext->HasSingleLink(this)) pkNext = nullptr;
    m_kNextLink.SetWaypoint(pkNext);
}

void CAICheapTrafficVehicle::OnCollision(CPhysicalCollisionInfo* pkInfo) {
    if (!pkInfo) return;
    const auto IsVehicle = [](CPhysicalObject* pkObject) {
        return pkObject && dynamic_cast<CVehicleBase*>(
                               CVeskGameObjectPhysics::GetGameObjectOfKitObject(pkObject->GetKitObject())) != nullptr;
    };
    // Only a contact between two vehicles sets the flag; Place is what clears it.
    if (IsVehicle(pkInfo->GetFirstObject()) && IsVehicle(pkInfo->GetSecondObject())) m_bCollided = true;
}

void CAICheapTrafficVehicle::OnRemovedFromLevel() {
    DropReservations();
    // The model's root is reached through the node kept here, not through the graphical part:
    // when the level goes, the part may have gone before the car.
    for (int i = 0; i < GetExtraNodeCount(); ++i) GetExtraNode(i)->SetAppCulled(true);
    SetExtraNode(nullptr, false);
    m_pkModelRoot = nullptr;
    // The base removal runs last, after the links and the model's nodes are released.
    CVehicleBase::OnRemovedFromLevel();
}

void CAICheapTrafficVehicle::SetGraphicalPart(CVeskGameObjectGraphicalVehicle* pkPart, CVeskGameLevel* pkLevel) {
    // The old root is taken out of the extra nodes through the kept pointer before the base
    // replaces the graphical part.
    if (m_pkModelRoot) SetExtraNode(m_pkModelRoot, false);
    CVehicleBase::SetGraphicalPart(pkPart, pkLevel);
    m_pkModelRoot = pkPart ? pkPart->GetRoot() : nullptr;
    if (m_pkModelRoot) SetExtraNode(m_pkModelRoot, true);
}

void CAICheapTrafficVehicle::Drive() {
    m_abLights[0] = false;
    m_abLights[1] = false;
    // Switches 2 and 3 are the headlights, on by day for the cars drawn in the constructor or when
    // the raw input asks for them.
    m_abLights[2] = m_abLights[3] = m_bLightsByDay || m_kRawInputs.m_ucHeadlights != 0;
    m_abLights[4] = m_abLights[5] = m_abLights[6] = false;
    // These defaults stand when there is no next waypoint: steering straight and a wanted speed of
    // 0.
    m_fThrottle = m_fSteering = 0.0f;

    SgPoint3 kSide, kForward;
    m_kRotation.GetCol(0, kSide);
    m_kRotation.GetCol(1, kForward);
    float fLookAhead = 0.0f;
    float fSteering = 0.0f;
    if (CVeskGameObjectWaypoint* pkNext = m_kNextLink.GetWaypoint()) {
        const CVeskGameObjectWaypoint* pkAfter = pkNext->SelectNext(m_aiBranchChoice, this, TRAFFIC_ROUTE_BIT);
        // The car aims halfway between the next waypoint and the one after it, which cuts corners.
        // Example: next (0, 10) and after (10, 10) give an aim of (5, 10).
        const SgPoint3 kAim = pkAfter ? (pkNext->m_kPosition + pkAfter->m_kPosition) * 0.5f : pkNext->m_kPosition;
        const SgPoint3 kU = Normalised(kAim - m_kPosition);
        fLookAhead = LookAheadSpeed(m_kPosition, kForward, pkNext, m_aiBranchChoice, LOOKAHEAD_COUNT, &m_kLookAheadAverage);
        // An aim toward the local side axis gives negative steering.
        fSteering = -kU.Dot(kSide);
        // A target behind the car gives full lock toward the side it lies on.
        if (kU.Dot(kForward) < 0.0f) fSteering = fSteering >= 0.0f ? 1.0f : -1.0f;
        m_bLookAheadMoved = true;
    }
    // The road's look-ahead bound and the cruising speed cap each other.
    m_fWantedSpeed = std::min(fLookAhead, m_fCruisingSpeed);
    m_fThrottle = ThrottleFor(m_fWantedSpeed, m_kLocalVelocity.y);
    m_fSteering = std::clamp(fSteering, -1.0f, 1.0f);
    // The brake light also shows at a throttle of exactly 0, that is, when the car is already at
    // its wanted speed.
    m_abLights[LIGHT_BRAKE] = m_fThrottle < BRAKE_LIGHT_BELOW;
}

void CAICheapTrafficVehicle::UpdateIndicators(float fGameTime) {
    const int iState = IndicatorStateFor(m_kVelocity, m_kLookAheadAverage - m_kPosition);
    if (iState != m_iIndicatorState) {
        m_iIndicatorState = iState;
        // The blink restarts only when the state changes to a turn, so each new turn begins with
        // the light on.
        if (iState != 0) m_fIndicatorStart = fGameTime;
    }
    const bool bLit = iState != 0 && IsIndicatorLit(fGameTime, m_fIndicatorStart);
    m_abLights[LIGHT_INDICATOR_1] = iState == 1 && bLit;
    m_abLights[LIGHT_INDICATOR_2] = iState == 2 && bLit;
}

void CAICheapTrafficVehicle::UpdateIndicatorsForDetail(int iDetail, float fGameTime) {
    // The update runs once per Drive that moved the look-ahead, and only above the low detail
    // level.
    if (iDetail <= CVehicleUpdateStateBase::LEVEL_LOW || !m_bLookAheadMoved) return;
    m_bLookAheadMoved = false;
    UpdateIndicators(fGameTime);
}

void CAICheapTrafficVehicle::SetUpdateState(CAICheapTrafficVehicleUpdateState* pkState) { m_spUpdateState = pkState; }

bool CAICheapTrafficVehicle::IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) {
    if (!m_bActive) return false;
    // With a model loaded, only the model's root counts as visible; the box's own node always
    // reports false.
    if (m_pkModelRoot && pkNode != m_pkModelRoot) return false;
    // Without a detail state, an active car always counts as in view.
    return m_spUpdateState.Get() ? m_spUpdateState->Check(pkNode, pkCamera) : true;
}

void CAICheapTrafficVehicle::Update(const CVeskGameFrameInfo& kInfo) {
    if (m_spUpdateState.Get()) m_spUpdateState->SetFrameTimes(kInfo);
    // The waypoint is read before the base update so that a change made during it resets the time
    // on the waypoint.
    CVeskGameObjectWaypoint* pkBefore = m_kWaypointLink.GetWaypoint();
    CVehicleBase::Update(kInfo);
    if (GetPhysics() && IsBodyActive()) GetPhysics()->SyncNodeToPhysics(kInfo);
    const float fDt = kInfo.m_fFrameStep;
    m_fTimeOnWaypoint = m_kWaypointLink.GetWaypoint() == pkBefore ? m_fTimeOnWaypoint + fDt : 0.0f;
    // Grows every frame here; Place resets it.
    m_fUnseenTime += fDt;
    if (CSndSource* pkSound = m_spEngineSound.Get()) {
        // The sound engine works in metres with z up.
        const float fScale = GetUnitScale(kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel());
        // Positions are divided by the level's unit scale; a scale of 0 or less leaves them as
        // they are.
        const SgPoint3 kMetres = m_kPosition * (fScale > 0.0f ? 1.0f / fScale : 1.0f);
        pkSound->SetPosition(SgPoint3(kMetres.x, kMetres.z, kMetres.y));
        pkSound->SetVelocity(SgPoint3(0.0f, 0.0f, 0.0f));
        // Pitch is 1 plus speed over cruising speed. Example: a stopped car plays at 1 and a car
        // at cruising speed at 2.
        if (m_fCruisingSpeed != 0.0f) pkSound->SetPitch(m_kVelocity.Length() / m_fCruisingSpeed + 1.0f);
    }
    // An inactive car still places its sound but does not drive.
    if (!m_bActive) return;
    Drive();
    // Drive runs first so the forces use this frame's throttle and steering.
    if (CCheapPhysicalVehicle* pkPhysics = GetCheapPhysics()) pkPhysics->Step(fDt, m_fThrottle, m_fSteering);
    m_fActiveTime += fDt;
    CVeskGameObjectGraphicalVehicle* pkGraphics = GetGraphicalPart();
    if (SgNode* pkRoot = pkGraphics ? pkGraphics->GetRoot() : nullptr) {
        // The model is not under the box's node: it follows the box.
        pkRoot->SetTranslate(m_kPosition);
        pkRoot->SetRotate(m_kRotation);
        pkRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
    // Both the car and its model are reported as moved for visibility.
    if (CVeskGameLevelVizMgr* pkVizMgr = GetVizMgr()) {
        pkVizMgr->UpdateDynamicObject(this);
        if (pkGraphics) pkVizMgr->UpdateDynamicObject(pkGraphics);
    }
}

void CAICheapTrafficVehicle::ShowGraphics(bool bShow) {
    CVeskGameObjectGraphicalVehicle* pkGraphics = GetGraphicalPart();
    // Without a graphical root, nothing changes.
    if (SgNode* pkRoot = pkGraphics ? pkGraphics->GetRoot() : nullptr) pkRoot->SetAppCulled(!bShow);
}

void CAICheapTrafficVehicle::Place(const SgPoint3& kPosition, const SgPoint3& kNext) {
    SgPoint3 kForward = kNext - kPosition;
    // When P and Q coincide, the car faces +y.
    if (kForward.Unitize() <= 0.0f) kForward = SgPoint3(0.0f, 1.0f, 0.0f);
    // The side axis stays horizontal.
    SgPoint3 kSide = kForward.Cross(SgPoint3(0.0f, 0.0f, 1.0f));
    // A vertical forward axis leaves no horizontal side; +x is used instead. Example: P (0, 0, 0)
    // and Q (0, 10, 0) give side (1, 0, 0), forward (0, 1, 0) and up (0, 0, 1).
    if (kSide.Unitize() <= 0.0f) kSide = SgPoint3(1.0f, 0.0f, 0.0f);
    const SgPoint3 kUp = kSide.Cross(kForward);
    // The arguments are given row by row, so the matrix's columns are the side, forward and up
    // axes.
    m_kRotation = SgMatrix3(kSide.x, kForward.x, kUp.x, kSide.y, kForward.y, kUp.y, kSide.z, kForward.z, kUp.z);
    m_kPosition = kPosition;
    m_kVelocity = m_kLocalVelocity = SgPoint3(0.0f, 0.0f, 0.0f);
    if (SgAVObject* pkNode = GetNode()) {
        pkNode->SetTranslate(kPosition);
        pkNode->SetRotate(m_kRotation);
        pkNode->SetAppCulled(false);
        pkNode->Update(SgAVObject::NO_CONTROLLER_TIME);
        // Dynamic visibility is switched on only when the car has a node.
        SetVizMode(VIZ_DYNAMIC);
    }
    if (CPhysicalObject* pkObject = GetPhysicalObject()) pkObject->SetTransform(kPosition, m_kRotation);
    CVeskGameObjectGraphicalVehicle* pkGraphics = GetGraphicalPart();
    if (SgNode* pkRoot = pkGraphics ? pkGraphics->GetRoot() : nullptr) {
        pkRoot->SetTranslate(kPosition);
        pkRoot->SetRotate(m_kRotation);
        pkRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
    ShowGraphics(true);
    SetEnabled(true);
    if (CSndSource* pkSound = m_spEngineSound.Get()) pkSound->Play(true);
    m_bActive = true;
    SetActive(true);
    // Counts every activation of this pooled car.
    ++m_iSpawnCount;
    m_fActiveTime = m_fUnseenTime = m_fTimeOnWaypoint = 0.0f;
    m_bSeen = m_bCollided = m_bLookAheadMoved = false;
    m_fThrottle = m_fSteering = 0.0f;
    m_iIndicatorState = 0;
    m_fIndicatorStart = -1.0f;
}

void CAICheapTrafficVehicle::Deactivate() {
    if (SgAVObject* pkNode = GetNode()) {
        SetVizMode(VIZ_NONE);
        pkNode->SetAppCulled(true);
    }
    ShowGraphics(false);
    SetEnabled(false);
    if (CSndSource* pkSound = m_spEngineSound.Get()) pkSound->Stop();
    m_bActive = false;
    // The side is forgotten so that the next UpdateWaypoints chooses the nearer route side again.
    m_iRouteKey = -1;
    // Releases both held waypoints so other cars may take them.
    DropReservations();
    SetActive(false);
}
