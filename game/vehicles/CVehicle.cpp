/*
 * Implements the race car's per-frame work and its factory slots. Update runs in a fixed order. A
 * pending respawn first teleports the body. The physics sync then applies the control record, and
 * ReadPhysicsState copies pose, speed, gear, revolutions and wheel states back. Waypoints, surface
 * effects, the damage morph, node transforms, the visibility manager, sound and the base update
 * follow. The setters that forward to the audible part do so only once the sound engine has
 * started. CreateWheels fills the wheel-object slots that AttachWheelsToPhysics later hands to the
 * physical wheels, so it must run first or those wheels get null user values.
 */
#include "game/vehicles/CVehicle.h"

#include <cmath>

#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/effects/VehicleEffectKind.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/objects/CollisionGeometryCollector.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/physics/CVehicleDriveTrain.h"
#include "game/physics/CWheelInfo.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/CVeskGameObjectWithVehiclePhysicsWheel.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/vehicles/graphics/CVehicleMorph.h"
#include "game/vehicles/graphics/CVehicleParticleSystemAdapter.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "game/vehicles/graphics/CVeskVehicleLODInfo.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"
#include "shell/CVeskSgSceneUtil.h"
#include "sound/CSndEnginePC.h"

namespace {

// Damage-morph targets a frame at most (each a dirty one's turn).
constexpr int kMorphUpdatesPerFrame = 3;
// The two respawn flags of a waypoint's flag word.
constexpr int32_t kRespawnFlagBit = 1 << 2;
// Respawn tests this bit against a waypoint's route mask when its flag argument is false, and
// kRespawnFlagBit when it is true.
constexpr int32_t kRespawnAltFlagBit = 1 << 3;
// The respawn lift above the waypoint, in metres.
constexpr float kRespawnLiftMetres = 2.0f;

// Null when the car has no physics part or the part has no physical vehicle yet; each getter built
// on this returns zero in that case.
CPhysicalVehicle* PhysicalVehicleOf(const CVehicleBase* pkVehicle) {
    const CGOPhysicalVehicle* pkPart = pkVehicle->GetPhysicsPart();
    return pkPart ? pkPart->GetPhysicalVehicle() : nullptr;
}

// Only a level whose visibility manager is a race-chunk manager has chunks; any other manager, or
// no level, gives null.
CVeskRaceChunkSystem* ChunkSystemOf(const CVeskGameLevel* pkLevel) {
    auto* pkManager = pkLevel ? dynamic_cast<CVeskRaceChunkVizMgr*>(pkLevel->GetVizMgr()) : nullptr;
    return pkManager ? pkManager->GetChunkSystem() : nullptr;
}

// A waypoint qualifies only while its link count is zero and its route mask carries the chosen
// flag. For example, mask 4 passes with kRespawnFlagBit (4) and fails with kRespawnAltFlagBit (8),
// while mask 12 passes both.
bool IsRespawnPlace(const CVeskGameObjectWaypoint* pkWaypoint, int32_t iFlag) {
    return pkWaypoint->GetLinkCount() == 0 && (pkWaypoint->m_iRouteMask & iFlag) != 0;
}

}  // namespace

// From construction on, m_pkCollisionHandler is never null, and GetDamage, SetDamage, IsTotalLoss
// and RepairDamage dereference it without testing.
CVehicle::CVehicle(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVehicleBase(kName, pkType),
      // Every car has a damage registration, also one made without its type; the type's slot
      // replaces it.
      m_pkCollisionHandler(std::make_unique<CVehicleCollisionHandler>(this)) {}

// The audible part, which refers back to this car as its owner, goes first. The damage handler
// follows, then the physics part through SetPhysics(nullptr), then the skin list and the
// reference-counted update state and effect.
CVehicle::~CVehicle() {
    m_pkAudiblePart.reset();
    m_pkCollisionHandler.reset();
    SetPhysics(nullptr);
    m_kPhysicsSkins.Clear(true);
    m_spUpdateState = nullptr;
    m_spVehicleEffect = nullptr;
}

// Skips null entries. The first lighting property not marked IsNotShadowMap makes the answer true,
// and Update then takes one of its full node-update paths. Without a graphical part the answer is
// false.
bool CVehicle::NeedsFullNodeUpdate() const {
    if (!m_pkGraphicalPart) return false;
    for (int i = 0; i < m_pkGraphicalPart->GetLightingPropertyCount(); ++i) {
        const CVeskGameObjectLightingProperty* pkLighting = m_pkGraphicalPart->GetLightingProperty(i);
        if (pkLighting && !pkLighting->IsNotShadowMap()) return true;
    }
    return false;
}

void CVehicle::Update(const CVeskGameFrameInfo& kInfo) {
    // The frame's level wins; the car's own level stands in when the frame carries none.
    CVeskGameLevel* pkLevel = kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel();
    const CVehicleGlobalOptions& kOptions = GetVehicleGlobalOptions();
    SgAVObject* pkNode = GetNode();
    // This is the local translation before this frame's physics moves the node; the cheap update
    // path below shifts the world bound by the difference. It is the origin when there is no node.
    const SgPoint3 kLocalBefore = pkNode ? pkNode->GetTranslate() : SgPoint3(0.0f, 0.0f, 0.0f);
    // The teleported pose is what this frame's sync hands on.
    if (m_bRespawnPending) {
        // True selects the primary respawn flag. The pending flag is then cleared, so one request
        // gives exactly one teleport.
        Respawn(m_iRespawnWaypoint, m_bRespawnForward, true);
        m_bRespawnPending = false;
    }
    // Sync and read are both skipped when there is no level or its physics is not running, which
    // leaves last frame's pose, speed and wheel states in place.
    const bool bPhysics = pkLevel && pkLevel->IsPhysicsRunning();
    if (bPhysics) SyncPhysics(kInfo);
    if (bPhysics) ReadPhysicsState();
    // Waypoint registration runs whether or not physics ran.
    UpdateWaypoints(pkLevel);
    const bool bVisible = *GetVisibleFlag();
    // Surface effects need an effect object, a visible car, particle systems on in the global
    // options and a graphical part. Turbo counts as on above 0.5, so 0.6 is on and 0.5 is off.
    if (m_spVehicleEffect.Get() && bVisible && kOptions.m_bParticleSystems && m_pkGraphicalPart) {
        m_pkGraphicalPart->SetTurboActive(m_kRawInputs.m_fTurbo > 0.5f);
        m_pkGraphicalPart->SetDamageLevel(GetDamage());
        m_pkGraphicalPart->UpdateSurfaceEffects();
    }
    // The damage morph: a few dirty targets a frame, so that a hit spreads its cost over frames.
    if (kOptions.m_bMorphing && m_pkGraphicalPart) {
        const CVeskVehicleLODInfo* pkLOD = m_pkGraphicalPart->GetLODInfo();
        // Only an LOD with a damage model supplies its morph; otherwise no morph work happens this
        // frame.
        if (CVehicleMorph* pkMorph = pkLOD && pkLOD->m_iDamageModel ? pkLOD->m_spMorph.Get() : nullptr) {
            // Each call takes the next dirty target, so with kMorphUpdatesPerFrame at 3 a hit that
            // dirties nine targets finishes over three frames.
            for (int i = 0; i < kMorphUpdatesPerFrame; ++i) pkMorph->UpdateNext(kInfo.m_fTime);
        }
    }
    if (pkNode) {
        if (!NeedsFullNodeUpdate()) {
            // Only the vehicle moves its node: its world pose is its local one.
            const SgPoint3 kShift = pkNode->GetTranslate() - kLocalBefore;
            pkNode->SetWorldTransform(pkNode->GetLocalTransform());
            SgBound kBound = pkNode->GetWorldBound();
            kBound.m_kCenter = kBound.m_kCenter + kShift;
            pkNode->SetWorldBound(kBound);
        } else if (kOptions.m_bUseCheapNodeUpdate) {
            // A global option picks this cheaper transform walk for cars that need more than the
            // local copy.
            UpdateWorldTransformsForMode(pkNode, false, 1);
        } else {
            // Otherwise the full node update runs, without advancing controllers.
            pkNode->Update(SgAVObject::NO_CONTROLLER_TIME, true);
        }
    }
    // Tells the level's visibility manager about the car's new place after the node has moved.
    if (GetVizMgr()) GetVizMgr()->UpdateDynamicObject(this);
    // The sound update runs only once the engine has started, and it receives this frame's
    // visibility.
    if (CSndEnginePC::GetInstance()->IsStarted()) UpdateSound(kInfo, bVisible);
    // The base game-object update runs after all of the car's own steps, and the update state
    // records frame times last.
    CVeskGameObject::Update(kInfo);
    if (m_spUpdateState.Get()) m_spUpdateState->SetFrameTimes(kInfo);
}

void CVehicle::UpdateSound(const CVeskGameFrameInfo& kInfo, bool bVisible) {
    CAudibleVehicle* pkAudible = m_pkAudiblePart.get();
    if (!pkAudible) return;
    // A hidden car disables its audible part and skips position, velocity, turbo and the sound
    // update.
    if (!bVisible) {
        pkAudible->SetEnabled(false);
        return;
    }
    pkAudible->SetEnabled(true);
    // Node positions are in level units, and dividing by the unit scale gives metres. With scale
    // 100, a world position of 250 units becomes 2.5 m.
    const float fScale = GetUnitScale(GetLevel());
    if (const SgAVObject* pkNode = GetNode()) pkAudible->SetPosition(pkNode->GetWorldTranslate() / fScale);
    // The body's velocity is passed on as the body gives it, without dividing by the scale.
    if (CPhysicalObject* pkBody = GetPhysicalObject()) pkAudible->SetVelocity(pkBody->GetVelocity());
    const bool bTurbo = m_kRawInputs.m_fTurbo > 0.5f;
    // m_bTurboSoundActive makes the turbo sound edge-triggered. Start fires once when the input
    // rises above 0.5, and stop fires once when it drops to 0.5 or below, not every frame.
    if (bTurbo && !m_bTurboSoundActive) {
        m_bTurboSoundActive = true;
        pkAudible->StartTurbo();
    } else if (!bTurbo && m_bTurboSoundActive) {
        m_bTurboSoundActive = false;
        pkAudible->StopTurbo();
    }
    pkAudible->Update(kInfo);
}

// The node argument is ignored. A hidden car is never in range, and a shown one always is, after
// the update state refreshes its detail for this camera.
bool CVehicle::IsInViewRange(SgAVObject*, SgCamera* pkCamera) {
    if (!m_bVisible) return false;
    if (m_spUpdateState.Get()) m_spUpdateState->UpdateDetail(pkCamera);
    return true;
}

// With response off, the audible part, the collision handler and the driver all miss the hit.
// Otherwise they get it in that order: sound, damage registration, driver.
void CVehicle::OnCollision(CPhysicalCollisionInfo* pkInfo) {
    if (!m_bCollisionResponse) return;
    if (m_pkAudiblePart && CSndEnginePC::GetInstance()->IsStarted()) m_pkAudiblePart->OnCollision(pkInfo);
    if (m_pkCollisionHandler) m_pkCollisionHandler->OnCollision(pkInfo);
    // Computer drivers count who hits them.
    if (m_pkDriver) m_pkDriver->OnVehicleCollision(pkInfo);
}

// Disabling resets the graphical part's damage-model state to 0; enabling leaves that state as it
// is.
void CVehicle::SetDamageEnabled(bool bEnabled) {
    m_bDamageEnabled = bEnabled;
    if (!bEnabled && m_pkGraphicalPart) m_pkGraphicalPart->SetDamageModelState(0);
}

// The flag is stored even when sound is off or missing, so IsInWater answers correctly either way.
void CVehicle::SetInWater(bool bInWater) {
    m_bInWater = bInWater;
    if (m_pkAudiblePart && CSndEnginePC::GetInstance()->IsStarted()) m_pkAudiblePart->SetInWater(bInWater);
}

void CVehicle::SetOnDust(bool bOnDust) {
    m_bOnDust = bOnDust;
    if (m_pkAudiblePart && CSndEnginePC::GetInstance()->IsStarted()) m_pkAudiblePart->SetOnDust(bOnDust);
}

// Respawn also reads m_bPlayer when it picks the nearest waypoint's neighbour.
void CVehicle::SetPlayerVehicle(bool bPlayer) {
    m_bPlayer = bPlayer;
    if (m_pkAudiblePart && CSndEnginePC::GetInstance()->IsStarted()) m_pkAudiblePart->SetPlayerVehicle(bPlayer);
}

void CVehicle::SetVisible(bool bVisible) {
    m_bVisible = bVisible;
    // The turbo sparks' particle systems follow with the graphical part's effects.
    if (m_pkGraphicalPart && m_pkGraphicalPart->IsVisible() != bVisible) m_pkGraphicalPart->SetVisible(bVisible);
    // Cameras inside the car hide it: its turbo sparks must not be drawn across their view, but
    // they go on running so that they are there when the camera leaves.
    if (!m_pkGraphicalPart) return;
    CVehicleAdapterList& kAdapters = m_pkGraphicalPart->GetAdapters();
    for (int i = 0; i < kAdapters.GetCount(); ++i) {
        // Only turbo-spark adapters are touched. Each can chain several particle systems through
        // GetNext, and every system in the chain gets the drawing flag.
        if (kAdapters[i]->GetKind() != kEffectTurboSparks) continue;
        // An adapter of that kind that is not a particle-system adapter casts to null and is
        // skipped.
        auto* pkAdapter = dynamic_cast<CVehicleParticleSystemAdapter*>(kAdapters[i].Get());
        for (CParticleSystem* pkSystem = pkAdapter ? pkAdapter->GetParticleSystem() : nullptr; pkSystem; pkSystem = pkSystem->GetNext())
            pkSystem->SetDrawingAllowed(bVisible);
    }
}

void CVehicle::PlayHorn() {
    // Without an audible part, or before the sound engine starts, the horn request is dropped.
    if (m_pkAudiblePart && CSndEnginePC::GetInstance()->IsStarted()) m_pkAudiblePart->PlayHorn();
}

void CVehicle::SyncPhysics(const CVeskGameFrameInfo& kInfo) {
    CGOPhysicalVehicle* pkPart = GetPhysicsPart();
    CPhysicalObject* pkBody = GetPhysicalObject();
    // No controls are applied without a physics part, or to a body that is outside the world or
    // disabled.
    if (!pkPart || !pkBody || !pkBody->IsInWorld() || !pkBody->IsEnabled()) return;
    // The node takes the physics pose first, and then the control record is applied over this
    // frame's step.
    pkPart->UpdateNodeFromPhysics();
    pkPart->ApplyControls(&m_kControls, kInfo.m_fFrameStep);
}

void CVehicle::ReadPhysicsState() {
    CPhysicalObject* pkBody = GetPhysicalObject();
    if (!pkBody) return;
    // The body's cached pose is refreshed before CopyPose reads it.
    pkBody->UpdateCachedPose();
    CopyPose(pkBody);
    CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    if (!pkCar) return;
    m_fSpeed = pkCar->GetSpeed();
    m_fMaxSpeed = pkCar->GetMaxForwardSpeed();
    // Gear and revolutions keep their previous values when the car has no drive train.
    if (const CVehicleDriveTrain* pkTrain = pkCar->GetDriveTrain()) {
        m_iCurrentGear = pkTrain->GetCurrentGear();
        m_fEngineRpm = pkTrain->GetEngineRevs();
    }
    // A wheel index the physical car lacks keeps its previous state. For the others, m_fUnused is
    // zeroed and skid and slip are read per index from the car.
    for (int i = 0; i < kWheelCount; ++i) {
        CWheelInfo* pkWheel = pkCar->GetWheelInfo(i);
        if (!pkWheel) continue;
        CVehicleWheelState& kState = m_akWheels[i];
        kState.m_kPosition = pkWheel->GetPosition();
        kState.m_kRotation = pkWheel->GetRotation();
        kState.m_fRotationSpeed = pkWheel->GetAngularSpeed();
        kState.m_fUnused = 0.0f;
        kState.m_fSkidIntensity = pkCar->GetSkidAmount(i);
        kState.m_fSlip = pkCar->GetLongitudinalSlip(i);
    }
}

// The index argument is ignored; every car takes the next bit from the shared allocator.
uint32_t CVehicle::AllocateGroupBit(int) { return CVeskGameObjectPhysics::AllocateGroupBit(); }

// This only records the request. A second call before the next Update overwrites the first.
void CVehicle::RequestRespawn(int iWaypoint, bool bForward) {
    m_iRespawnWaypoint = iWaypoint;
    m_bRespawnForward = bForward;
    m_bRespawnPending = true;
}

void CVehicle::Respawn(int iWaypoint, bool bForward, bool bRespawnFlag) {
    // Links are dropped first, even when no respawn place turns up and the car stays where it is.
    ClearWaypointLinks();
    CVeskGameLevel* pkLevel = GetLevel();
    CVeskWaypointSystem* pkSystem = pkLevel ? pkLevel->GetWaypointSystem() : nullptr;
    if (!pkSystem) return;
    // Route key 0 in British mode and 1 otherwise. It picks the nearest-waypoint route and the
    // road side accepted during the chunk search.
    const int iRouteKey = pkSystem->IsBritishMode() ? 0 : 1;
    CVeskGameObjectWaypoint* pkCandidate = nullptr;
    // -1 searches near the car, using the body's freshly cached position when there is a body and
    // the stored position otherwise.
    if (iWaypoint == -1) {
        SgPoint3 kAt = m_kPosition;
        if (CPhysicalObject* pkBody = GetPhysicalObject()) {
            pkBody->UpdateCachedPose();
            kAt = pkBody->GetPosition();
        }
        pkCandidate = pkSystem->FindNearestWaypoint(kAt, iRouteKey);
        if (!pkCandidate) return;
        // A player is moved back one waypoint and a computer car forward one, when that neighbour
        // exists.
        CVeskGameObjectWaypoint* pkNeighbour = m_bPlayer ? pkCandidate->m_pkPrevious : pkCandidate->m_pkNext;
        if (pkNeighbour) pkCandidate = pkNeighbour;
    } else {
        // An index outside the table names no waypoint, as a missing one.
        if (iWaypoint < 0 || iWaypoint >= pkSystem->GetWaypointCount()) return;
        pkCandidate = pkSystem->GetWaypoint(iWaypoint);
        // A waypoint whose own index is -1 is refused, and the car stays put.
        if (!pkCandidate || pkCandidate->m_iIndex == -1) return;
    }
    const int32_t iFlag = bRespawnFlag ? kRespawnFlagBit : kRespawnAltFlagBit;
    // An unusable candidate starts a search through the chunks, beginning at the candidate's chunk
    // and wrapping round. With 5 chunks and a start of 3, the order is 3, 4, 0, 1, 2. The first
    // waypoint on the route's side that qualifies wins.
    if (!IsRespawnPlace(pkCandidate, iFlag)) {
        CVeskGameObjectWaypoint* pkFound = nullptr;
        const CVeskRaceChunkSystem* pkChunks = ChunkSystemOf(pkLevel);
        // Without a chunk system the count is zero, so the search finds nothing and the car is not
        // moved.
        const int iCount = pkChunks ? pkChunks->GetChunkCount() : 0;
        // A chunk number outside the list starts the search at the first chunk.
        const int iStart = pkCandidate->m_iChunk >= 0 && pkCandidate->m_iChunk < iCount ? pkCandidate->m_iChunk : 0;
        for (int k = 0; k < iCount && !pkFound; ++k) {
            const CVeskRaceChunk* pkChunk = pkChunks->GetChunk((iStart + k) % iCount);
            for (int i = 0; i < pkChunk->m_kWaypoints.GetCount(); ++i) {
                CVeskGameObjectWaypoint* pkWaypoint = pkChunk->m_kWaypoints[i];
                if (pkWaypoint->m_iRoadSide == iRouteKey && IsRespawnPlace(pkWaypoint, iFlag)) {
                    pkFound = pkWaypoint;
                    break;
                }
            }
        }
        if (!pkFound) return;
        pkCandidate = pkFound;
    }
    SgPoint3 kPosition = pkCandidate->m_kPosition;
    // The lift is given in metres and scaled to level units; with a unit scale of 100 it adds 200
    // units on z.
    kPosition.z += kRespawnLiftMetres * GetUnitScale(pkLevel);
    // Forward aims at the next waypoint and backward at the previous one. Without that neighbour
    // the direction is zero.
    const CVeskGameObjectWaypoint* pkToward = bForward ? pkCandidate->m_pkNext : pkCandidate->m_pkPrevious;
    const SgPoint3 kDirection = pkToward ? pkToward->m_kPosition - pkCandidate->m_kPosition : SgPoint3(0.0f, 0.0f, 0.0f);
    SgMatrix3 kRotation;
    // The yaw is the signed angle from +y to the heading's xy part, so a heading along +y gives no
    // rotation and height differences are ignored.
    kRotation.MakeZRotation(SignedAngle2D(SgPoint2(0.0f, 1.0f), SgPoint2(kDirection.x, kDirection.y)));
    const CVehicleGlobalOptions& kOptions = GetVehicleGlobalOptions();
    // With this option on, the lifted point is replaced by the ray-cast ground point, using the
    // configured length and margin.
    if (kOptions.m_bUseRaycastWithRespawnVehicle) {
        SgPoint3 kGround;
        CVeskGameObjectPhysics::RayCastToGround(&kGround, kPosition, kOptions.m_fRaycastRespawnLength,
                                                kOptions.m_fRaycastRespawnMargin, pkLevel);
        kPosition = kGround;
    }
    // Only a car with a body is moved, and position and rotation are set together.
    if (CPhysicalObject* pkBody = GetPhysicalObject()) pkBody->SetTransform(kPosition, kRotation);
}

// Positive amounts repair and negative ones damage. The level is clamped to 0..1, and the value
// sent to the graphics changes when clamped. From 0.3, an amount of 0.5 gives level 0 and sends
// 1.0. An amount of -0.9 gives 1.2, which is clamped to 1, sets total loss and sends -1.0.
void CVehicle::RepairDamage(float fAmount) {
    // While damage is off, nothing changes, including the graphics.
    if (!m_bDamageEnabled) return;
    float fDamage = GetDamage() - fAmount;
    float fPassed = fAmount;
    if (fDamage < 0.0f) {
        fDamage = 0.0f;
        fPassed = 1.0f;
    } else if (fDamage > 1.0f) {
        fDamage = 1.0f;
        fPassed = -1.0f;
    }
    m_pkCollisionHandler->SetDamageLevel(fDamage);
    // Exactly 1 also counts. From 0.5, an amount of -0.5 reaches 1.0, so total loss is set, while
    // the graphics get -0.5.
    if (fDamage >= 1.0f) {
        m_pkCollisionHandler->SetTotalLoss();
        m_pkCollisionHandler->SetDamageLevel(1.0f);
    }
    if (m_pkGraphicalPart) m_pkGraphicalPart->ChangeAllDamage(fPassed);
}

// Reads the physics vehicle's field directly. It is 0 without one, so HasTurbo is then false.
float CVehicle::GetStraightLineSpeedFactor() const {
    const CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    return pkCar ? pkCar->m_fMaxTurboBoostFactor : 0.0f;
}

float CVehicle::GetMaxSpeedKmh() const {
    const CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    return pkCar ? pkCar->GetMaxForwardSpeed() : 0.0f;
}

// The result is never positive: the physics reverse speed's magnitude, negated, so 30 and -30 both
// give -30.
float CVehicle::GetMaxReverseSpeedKmh() const {
    const CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    return pkCar ? -std::fabs(pkCar->GetMaxReverseSpeed()) : 0.0f;
}

float CVehicle::GetMaxRpm() const {
    const CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    return pkCar ? pkCar->m_fMaxRPM : 0.0f;
}

float CVehicle::GetMinRpm() const {
    const CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    return pkCar ? pkCar->m_fMinRPM : 0.0f;
}

int CVehicle::GetGearCount() const {
    const CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    return pkCar ? pkCar->m_iGearCount : 0;
}

// Asks the physics live, unlike GetWheelStateSlip, which returns the copy made in
// ReadPhysicsState.
float CVehicle::GetPhysicsWheelSlip(int iWheel) const {
    const CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    return pkCar ? pkCar->GetLongitudinalSlip(iWheel) : 0.0f;
}

float CVehicle::GetWheelStateSlip(int iWheel) const {
    // Returns 0 for an index outside 0..kWheelCount-1.
    return iWheel >= 0 && iWheel < kWheelCount ? m_akWheels[iWheel].m_fSlip : 0.0f;
}

// All four outputs are always written, as zeros without a physics vehicle.
void CVehicle::GetDriveDistribution(float& fLow, float& fHigh, float& fStart, float& fStop) const {
    const CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    fLow = pkCar ? pkCar->m_fLowSpeedRatio : 0.0f;
    fHigh = pkCar ? pkCar->m_fHighSpeedRatio : 0.0f;
    fStart = pkCar ? pkCar->m_fStartChangeRatio : 0.0f;
    fStop = pkCar ? pkCar->m_fStopChangeRatio : 0.0f;
}

// Factory slots.

void CVehicle::CreatePhysicsPart(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription&) {
    // Each call makes a new part, tells it the vehicle's name and index, and hands it to
    // SetPhysics.
    auto* pkPart = new CGOPhysicalVehicle;
    pkPart->SetVehicle(kArgs.m_kVehicleName, kArgs.m_iVehicleIndex);
    SetPhysics(pkPart);
}

void CVehicle::CreateWheels(CVehicleType::CCreateArgs&, const CVeskGameObjectDescription& kContext) {
    auto* pkNode = SgDynamicCast<SgNode>(GetNode());
    // A root that is not an SgNode has no children to scan, so neither positions nor wheel objects
    // are set.
    if (!pkNode) return;
    CVeskGameLevel* pkLevel = kContext.m_pkLevel;
    // Without a level or a "VEHICLEwheel" type, wheel positions are still recorded but no wheel
    // objects are made.
    CVeskGameObjectType* pkWheelType = pkLevel ? pkLevel->FindObjectType(VeskString("VEHICLEwheel")) : nullptr;
    CGOPhysicalVehicle* pkPhysics = GetPhysicsPart();
    int iWheel = 0;
    // iWheel counts only wheel children, so other children use no slots. A fifth wheel child is
    // ignored.
    for (unsigned int i = 0; i < pkNode->GetArrayCount() && iWheel < kMaxWheelObjects; ++i) {
        auto* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i));
        if (!pkChild) continue;
        const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkChild);
        VeskString kType;
        spIni->GetString(kType, "General", "Type", "");
        // A child whose Type is not "wheel" is skipped.
        if (StrCmpFlag(kType.GetText(), "wheel", 0) != 0) continue;
        // A wheel's local translation goes into the physics slot with the same index as its wheel
        // object.
        if (pkPhysics) pkPhysics->m_akWheelPositions[iWheel] = pkChild->GetTranslate();
        if (pkWheelType) {
            CVeskGameObjectDescription kWheel;
            kWheel.m_spNode = pkChild;
            kWheel.m_pkIni = spIni.Get();
            kWheel.m_pkLevel = pkLevel;
            kWheel.m_pkApplication = kContext.m_pkApplication;
            CVeskGameObject* pkObject = pkWheelType->CreateFromDescription(kWheel);
            // The level receives the object, and the car keeps only a pointer to it. That pointer
            // is null when creation failed or the object is not a physics-wheel object.
            if (pkObject) pkLevel->AddObject(pkObject);
            m_apkWheelObjects[iWheel] = dynamic_cast<CVeskGameObjectWithVehiclePhysicsWheel*>(pkObject);
        }
        ++iWheel;
    }
}

void CVehicle::AttachWheelsToPhysics() {
    CGOPhysicalVehicle* pkPhysics = GetPhysicsPart();
    CPhysicalVehicle* pkVehicle = pkPhysics ? pkPhysics->GetPhysicalVehicle() : nullptr;
    if (!pkVehicle) return;
    for (int i = 0; i < kMaxWheelObjects; ++i) {
        // Sets user values for every slot the physical car has, null slots included.
        if (CWheelInfo* pkWheel = pkVehicle->GetWheelInfo(i)) pkWheel->SetUserValue(m_apkWheelObjects[i]);
    }
}

CVeskGameObjectGraphicalVehicle* CVehicle::CreateGraphicalPart(CVehicleType::CCreateArgs& kArgs,
                                                               const CVeskGameObjectDescription& kContext) {
    // Copies the creation arguments into the graphical type's record, and CreateGraphicalVehicle
    // builds the part for the context's level.
    CVeskGameObjectGraphicalVehicleType::CArgs kGraphics;
    kGraphics.m_kName = kArgs.m_kVehicleName;
    kGraphics.m_kTranslation = kArgs.m_kPosition;
    kGraphics.m_kRotation = kArgs.m_kRotation;
    kGraphics.m_spIni = kArgs.m_spGraphicsIni;
    kGraphics.m_iKind = kArgs.m_iVehicleKind;
    kGraphics.m_spParent = kArgs.m_spParent;
    return CreateGraphicalVehicle(kGraphics, kContext.m_pkLevel);
}

void CVehicle::CreateAudiblePart(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription&) {
    // Each call replaces the audible part. Load runs only with an audible INI, and the part is
    // kept whatever Load returns.
    m_pkAudiblePart = std::make_unique<CAudibleVehicle>(this);
    if (CVeskIniFile* pkIni = kArgs.m_spAudibleIni.Get()) m_pkAudiblePart->Load(pkIni, kArgs.m_kListener);
}

void CVehicle::CreateVehicleEffect(CVehicleType::CCreateArgs&, const CVeskGameObjectDescription&) {
    // Update's surface-effect step runs only once this object exists.
    m_spVehicleEffect = new CVehicleEffect;
}

void CVehicle::CreateCollisionHandler(CVehicleType::CCreateArgs&, const CVeskGameObjectDescription&) {
    // Replaces the handler the constructor made, so any damage recorded in the old one goes with
    // it.
    m_pkCollisionHandler = std::make_unique<CVehicleCollisionHandler>(this);
}

void CVehicle::LoadPhysicsSkins(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext,
                                const VeskString& kObjectName) {
    CVeskRCPtr<CVeskIniFile> spIni;
    // The vehicle name and index make the INI name, so name "car" with index 2 reads "car_2.ini"
    // from the vehicle data folder.
    const VeskString kIniName = VeskString::Format("%s_%d.ini", kArgs.m_kVehicleName.GetText(), kArgs.m_iVehicleIndex);
    CVeskIniFileSystem::GetDefault()->GetFileRef(spIni, CVeskSgApplication::DataPath("vehicle", kIniName.GetText()));
    CVeskIniSection* pkPhysics = spIni.Get() ? spIni->FindSection("physics") : nullptr;
    // Without that file or its [physics] section no skins are added, not even the body's own
    // geometry.
    if (!pkPhysics) return;
    if (GetPhysics() && GetPhysics()->GetGeometry()) m_kPhysicsSkins.Add(GetPhysics()->GetGeometry());
    CPhysicalWorldManager* pkWorld = kContext.m_pkLevel ? kContext.m_pkLevel->GetPhysicsWorld() : nullptr;
    // Keys are read as 0, 1, 2 and so on. The first whose value is "None" ends the list, so
    // entries after a gap are never read.
    for (int n = 0;; ++n) {
        const VeskString kKey = VeskString::Format("PhysicsAltVrfFilename%d", n);
        const VeskString kFile = pkPhysics->GetStringOrAdd(kKey.GetText(), "None");
        if (StrCmpFlag(kFile.GetText(), "None", 0) == 0) break;
        const VeskString kPath = CVeskSgApplication::DataPath("vehicle", kFile.GetText());
        SgPointer<SgNode> spNode;
        // Without a physics world every listed file is logged and skipped, because skins are added
        // through the world.
        if (!pkWorld || !LoadNamedNode(kPath.GetText(), nullptr, kPhysicsObjectName, spNode)) {
            VeskErrorLog(VeskString::Format("CVehicle: physics skin %s (%s of %s) does not load; skipped",
                                            kPath.GetText(), kKey.GetText(), kIniName.GetText())
                             .GetText());
            continue;
        }
        CollisionGeometryCollector kCollector(spNode);
        // The node's collision geometry is reduced to hull points. The mesh is registered under
        // the object name plus "Skin" plus n, so object "Car" and n 0 give "CarSkin0".
        const CVeskArray<SgPoint3>& kPoints = kCollector.GetTriangles(CollisionGeometryCollector::MODE_HULL_POINTS, true);
        const VeskString kName = VeskString::Format("%sSkin%d", kObjectName.GetText(), n);
        // Only geometries the world accepts are recorded, so a skin's place in the list need not
        // equal n.
        if (CPhysicalGeometry* pkGeometry = pkWorld->AddMeshGeometry(kName, kPoints.GetCount(), kPoints.GetData()))
            m_kPhysicsSkins.Add(pkGeometry);
    }
}

void CVehicle::SetGraphicalPart(CVeskGameObjectGraphicalVehicle* pkPart, CVeskGameLevel* pkLevel) {
    CVehicleBase::SetGraphicalPart(pkPart, pkLevel);
    // A new part gets a hull of its own; the old hull goes with the old part.
    m_spEffectHull = new CVehicleEffectHull;
    CVeskGameObjectDescription kContext;
    kContext.m_pkLevel = pkLevel;
    // A null part still gets a fresh hull, but that hull is never set up.
    if (pkPart) m_spEffectHull->Setup(pkPart, kContext);
}
