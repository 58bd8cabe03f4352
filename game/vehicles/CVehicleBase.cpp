/*
 * Runs a vehicle's per-frame cycle. When the level's physics runs, the vehicle syncs with it and
 * copies the physical object's simulated pose and velocity into its own fields; it then registers
 * itself at its nearest waypoint. The look-ahead links are heap objects held by pointer in two
 * arrays. SetLookAheadCounts rebuilds them by clearing, detaching and freeing the old ones, in
 * that order, before making new ones. The graphical part is linked back to the car but is never
 * deleted here.
 */
#include "game/vehicles/CVehicleBase.h"

#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalObject.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CTimeOfDaySettings.h"
#include "shell/CVeskSgScene.h"

CVehicleBase::CVehicleBase(const VeskString& kName, CVeskGameObjectType* pkType)
    : CRaceGameObjectEntity(kName, pkType) {
    m_kRawInputs.m_iGear = 1;
    // With counts 0 and 0 no look-ahead link is made, but the call still makes this vehicle the
    // owner of its own waypoint link.
    SetLookAheadCounts(0, 0);
}

CVehicleBase::~CVehicleBase() {
    // The level may already have cut the handles, so the links are detached rather than cleared;
    // and as their handles name this object, letting them go the ordinary way would destroy it
    // again.
    for (int i = 0; i < m_kBackwardLinks.GetCount(); ++i) m_kBackwardLinks[i]->Detach();
    for (int i = 0; i < m_kForwardLinks.GetCount(); ++i) m_kForwardLinks[i]->Detach();
    FreeLookAheadLinks();
    m_kWaypointLink.Detach();
}

void CVehicleBase::FreeLookAheadLinks() {
    for (int i = 0; i < m_kBackwardLinks.GetCount(); ++i) delete m_kBackwardLinks[i];
    for (int i = 0; i < m_kForwardLinks.GetCount(); ++i) delete m_kForwardLinks[i];
    // Every pointer has just been deleted, so both arrays are emptied straight away.
    m_kBackwardLinks.Clear(true);
    m_kForwardLinks.Clear(true);
}

float CVehicleBase::GetUnitScale(const CVeskGameLevel* pkLevel) {
    // Without a level or a scene, the scene class's default scale is returned.
    const CVeskSgScene* pkScene = pkLevel ? pkLevel->GetScene() : nullptr;
    return pkScene ? pkScene->GetUnitScale() : CVeskSgScene::DEFAULT_UNIT_SCALE;
}

// Null when the physics part is missing or is not a CGOPhysicalVehicle.
CGOPhysicalVehicle* CVehicleBase::GetPhysicsPart() const { return dynamic_cast<CGOPhysicalVehicle*>(GetPhysics()); }

CPhysicalObject* CVehicleBase::GetPhysicalObject() const {
    return GetPhysics() ? GetPhysics()->GetPhysicalObject() : nullptr;
}

void CVehicleBase::Update(const CVeskGameFrameInfo& kInfo) {
    // The frame's level comes first; the vehicle's own level is only the fallback.
    CVeskGameLevel* pkLevel = kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel();
    if (pkLevel && pkLevel->IsPhysicsRunning()) {
        SyncPhysics(kInfo);
        ReadPhysicsState();
    }
    // This sits outside the physics branch, so while the physics is stopped the waypoints still
    // follow the last position that was read.
    UpdateWaypoints(pkLevel);
}

void CVehicleBase::OnAddedToLevel() {
    CRaceGameObjectEntity::OnAddedToLevel();
    auto* pkRaceLevel = dynamic_cast<CRaceGameLevel*>(GetLevel());
    // Only a race level with time-of-day settings sets the headlights; in any other level
    // m_ucHeadlights keeps its value.
    if (pkRaceLevel && pkRaceLevel->GetTimeOfDaySettings())
        m_kRawInputs.m_ucHeadlights = pkRaceLevel->GetTimeOfDaySettings()->IsNightTime() ? 1 : 0;
}

void CVehicleBase::SetGraphicalPart(CVeskGameObjectGraphicalVehicle* pkPart, CVeskGameLevel*) {
    // A different previous part is unlinked first. Passing the same part again keeps its link and
    // sets the shadow casters again.
    if (m_pkGraphicalPart && m_pkGraphicalPart != pkPart) m_pkGraphicalPart->SetOwnerVehicle(nullptr);
    m_pkGraphicalPart = pkPart;
    // A null part leaves the vehicle with no graphical part and touches no lighting.
    if (!pkPart) return;
    pkPart->SetOwnerVehicle(this);
    for (int i = 0; i < pkPart->GetLightingPropertyCount(); ++i)
        if (CVeskGameObjectLightingProperty* pkLighting = pkPart->GetLightingProperty(i)) pkLighting->SetShadowCaster(this);
}

void CVehicleBase::SyncPhysics(const CVeskGameFrameInfo&) {}

bool CVehicleBase::CopyPose(CPhysicalObject* pkObject) {
    if (!pkObject) return false;
    m_kPosition = pkObject->GetPosition();
    m_kRotation = pkObject->GetRotation();
    m_kVelocity = pkObject->GetVelocity();
    // Multiplying by the transposed rotation takes the world-axis velocity into the car's own
    // axes.
    m_kLocalVelocity = m_kRotation.TransposeTimes(m_kVelocity);
    return true;
}

void CVehicleBase::ReadPhysicsState() {
    CPhysicalObject* pkObject = GetPhysicalObject();
    if (!pkObject) return;
    // The object is refreshed from the simulation before the copy, so the fields hold this step's
    // state.
    pkObject->UpdateFromSimulation();
    CopyPose(pkObject);
}

// Gives no group bit: 0 for every vehicle index.
uint32_t CVehicleBase::AllocateGroupBit(int) { return 0; }

void CVehicleBase::ClearWaypointLinks() {
    m_kWaypointLink.Clear();
    for (int i = 0; i < m_kForwardLinks.GetCount(); ++i) m_kForwardLinks[i]->Clear();
    for (int i = 0; i < m_kBackwardLinks.GetCount(); ++i) m_kBackwardLinks[i]->Clear();
}

void CVehicleBase::SetLookAheadCounts(int iBackward, int iForward) {
    // Old links leave their waypoints and are detached before they are deleted. For example,
    // counts 2 and 3 then give two backward and three forward links, each at no waypoint until
    // UpdateWaypoints runs.
    ClearWaypointLinks();
    for (int i = 0; i < m_kBackwardLinks.GetCount(); ++i) m_kBackwardLinks[i]->Detach();
    for (int i = 0; i < m_kForwardLinks.GetCount(); ++i) m_kForwardLinks[i]->Detach();
    FreeLookAheadLinks();
    m_kWaypointLink.SetOwner(this);
    for (int i = 0; i < iBackward; ++i) {
        m_kBackwardLinks.Add(new CWaypointLink);
        m_kBackwardLinks[i]->SetOwner(this);
    }
    for (int i = 0; i < iForward; ++i) {
        m_kForwardLinks.Add(new CWaypointLink);
        m_kForwardLinks[i]->SetOwner(this);
    }
}

void CVehicleBase::UpdateWaypoints(CVeskGameLevel* pkLevel) {
    CVeskWaypointSystem* pkSystem = pkLevel ? pkLevel->GetWaypointSystem() : nullptr;
    CVeskGameObjectWaypoint* pkNearest = nullptr;
    if (pkSystem) {
        CVeskGameObjectWaypoint* pkCurrent = m_kWaypointLink.GetWaypoint();
        // With a current waypoint the search starts near it; otherwise the whole system is
        // searched.
        pkNearest = pkCurrent ? pkSystem->FindNearestWaypointNear(m_kPosition, pkCurrent, -1)
                              : pkSystem->FindNearestWaypoint(m_kPosition, -1);
    }
    // Cleared every frame even when nothing is found, so a vehicle with no nearest waypoint ends
    // registered nowhere.
    ClearWaypointLinks();
    if (!pkNearest) return;
    m_kWaypointLink.SetWaypoint(pkNearest);
    CVeskGameObjectWaypoint* pkAhead = pkNearest;
    // Each forward link takes the next waypoint along m_pkNext. For example, with three forward
    // links and only two waypoints ahead, the third link stays cleared.
    for (int i = 0; i < m_kForwardLinks.GetCount(); ++i) {
        pkAhead = pkAhead ? pkAhead->m_pkNext : nullptr;
        if (!pkAhead) break;
        m_kForwardLinks[i]->SetWaypoint(pkAhead);
    }
    CVeskGameObjectWaypoint* pkBehind = pkNearest;
    // Same walk backwards along m_pkPrevious; the loop stops at the first missing waypoint.
    for (int i = 0; i < m_kBackwardLinks.GetCount(); ++i) {
        pkBehind = pkBehind ? pkBehind->m_pkPrevious : nullptr;
        if (!pkBehind) break;
        m_kBackwardLinks[i]->SetWaypoint(pkBehind);
    }
}
