#include "game/vehicles/CVehicle.h"

#include <cmath>

#include "Libraries/SgSDK/core/SgPoint2.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CVehicleDriveTrain.h"
#include "game/physics/CWheelInfo.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/CVeskWaypointSystem.h"
#include "shell/CVeskSgSceneUtil.h"

namespace {

// The two respawn flags of a waypoint's flag word.
constexpr int32_t kRespawnFlagBit = 1 << 2;
constexpr int32_t kRespawnAltFlagBit = 1 << 3;
// The respawn lift above the waypoint, in metres.
constexpr float kRespawnLiftMetres = 2.0f;

CPhysicalVehicle* PhysicalVehicleOf(const CVehicleBase* pkVehicle) {
    const CGOPhysicalVehicle* pkPart = pkVehicle->GetPhysicsPart();
    return pkPart ? pkPart->GetPhysicalVehicle() : nullptr;
}

CVeskRaceChunkSystem* ChunkSystemOf(const CVeskGameLevel* pkLevel) {
    auto* pkManager = pkLevel ? dynamic_cast<CVeskRaceChunkVizMgr*>(pkLevel->GetVizMgr()) : nullptr;
    return pkManager ? pkManager->GetChunkSystem() : nullptr;
}

bool IsRespawnPlace(const CVeskGameObjectWaypoint* pkWaypoint, int32_t iFlag) {
    return pkWaypoint->GetLinkCount() == 0 && (pkWaypoint->m_iRouteMask & iFlag) != 0;
}

}  // namespace

CVehicle::CVehicle(const VeskString& kName, CVeskGameObjectType* pkType) : CVehicleBase(kName, pkType) {}

CVehicle::~CVehicle() = default;

void CVehicle::Update(const CVeskGameFrameInfo& kInfo) {
    CVeskGameLevel* pkLevel = kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel();
    SgAVObject* pkNode = GetNode();
    const SgPoint3 kLocalBefore = pkNode ? pkNode->GetTranslate() : SgPoint3(0.0f, 0.0f, 0.0f);
    if (m_bRespawnPending) {
        Respawn(m_iRespawnWaypoint, m_bRespawnForward, true);
        m_bRespawnPending = false;
    }
    const bool bPhysics = pkLevel && pkLevel->IsPhysicsRunning();
    if (bPhysics) SyncPhysics(kInfo);
    if (bPhysics) ReadPhysicsState();
    UpdateWaypoints(pkLevel);
    if (pkNode) {
        // Only the vehicle moves its node: its world pose is its local one.
        const SgPoint3 kShift = pkNode->GetTranslate() - kLocalBefore;
        pkNode->SetWorldTransform(pkNode->GetLocalTransform());
        SgBound kBound = pkNode->GetWorldBound();
        kBound.m_kCenter = kBound.m_kCenter + kShift;
        pkNode->SetWorldBound(kBound);
    }
    if (GetVizMgr()) GetVizMgr()->UpdateDynamicObject(this);
    CVeskGameObject::Update(kInfo);
}

void CVehicle::SyncPhysics(const CVeskGameFrameInfo& kInfo) {
    CGOPhysicalVehicle* pkPart = GetPhysicsPart();
    CPhysicalObject* pkBody = GetPhysicalObject();
    if (!pkPart || !pkBody || !pkBody->IsInWorld() || !pkBody->IsEnabled()) return;
    pkPart->UpdateNodeFromPhysics();
    pkPart->ApplyControls(&m_kControls, kInfo.m_fFrameStep);
}

void CVehicle::ReadPhysicsState() {
    CPhysicalObject* pkBody = GetPhysicalObject();
    if (!pkBody) return;
    pkBody->UpdateCachedPose();
    CopyPose(pkBody);
    CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    if (!pkCar) return;
    m_fSpeed = pkCar->GetSpeed();
    m_fMaxSpeed = pkCar->GetMaxForwardSpeed();
    if (const CVehicleDriveTrain* pkTrain = pkCar->GetDriveTrain()) {
        m_iCurrentGear = pkTrain->GetCurrentGear();
        m_fEngineRpm = pkTrain->GetEngineRevs();
    }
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

uint32_t CVehicle::AllocateGroupBit(int) { return CVeskGameObjectPhysics::AllocateGroupBit(); }

void CVehicle::RequestRespawn(int iWaypoint, bool bForward) {
    m_iRespawnWaypoint = iWaypoint;
    m_bRespawnForward = bForward;
    m_bRespawnPending = true;
}

void CVehicle::Respawn(int iWaypoint, bool bForward, bool bRespawnFlag) {
    ClearWaypointLinks();
    CVeskGameLevel* pkLevel = GetLevel();
    CVeskWaypointSystem* pkSystem = pkLevel ? pkLevel->GetWaypointSystem() : nullptr;
    if (!pkSystem) return;
    const int iRouteKey = pkSystem->IsBritishMode() ? 0 : 1;
    CVeskGameObjectWaypoint* pkCandidate = nullptr;
    if (iWaypoint == -1) {
        SgPoint3 kAt = m_kPosition;
        if (CPhysicalObject* pkBody = GetPhysicalObject()) {
            pkBody->UpdateCachedPose();
            kAt = pkBody->GetPosition();
        }
        pkCandidate = pkSystem->FindNearestWaypoint(kAt, iRouteKey);
        if (!pkCandidate) return;
        CVeskGameObjectWaypoint* pkNeighbour = m_bPlayer ? pkCandidate->m_pkPrevious : pkCandidate->m_pkNext;
        if (pkNeighbour) pkCandidate = pkNeighbour;
    } else {
        // An index outside the table names no waypoint, as a missing one.
        if (iWaypoint < 0 || iWaypoint >= pkSystem->GetWaypointCount()) return;
        pkCandidate = pkSystem->GetWaypoint(iWaypoint);
        if (!pkCandidate || pkCandidate->m_iIndex == -1) return;
    }
    const int32_t iFlag = bRespawnFlag ? kRespawnFlagBit : kRespawnAltFlagBit;
    if (!IsRespawnPlace(pkCandidate, iFlag)) {
        CVeskGameObjectWaypoint* pkFound = nullptr;
        const CVeskRaceChunkSystem* pkChunks = ChunkSystemOf(pkLevel);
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
    kPosition.z += kRespawnLiftMetres * GetUnitScale(pkLevel);
    const CVeskGameObjectWaypoint* pkToward = bForward ? pkCandidate->m_pkNext : pkCandidate->m_pkPrevious;
    const SgPoint3 kDirection = pkToward ? pkToward->m_kPosition - pkCandidate->m_kPosition : SgPoint3(0.0f, 0.0f, 0.0f);
    SgMatrix3 kRotation;
    kRotation.MakeZRotation(SignedAngle2D(SgPoint2(0.0f, 1.0f), SgPoint2(kDirection.x, kDirection.y)));
    if (CPhysicalObject* pkBody = GetPhysicalObject()) pkBody->SetTransform(kPosition, kRotation);
}

void CVehicle::RepairDamage(float fAmount) {
    if (!m_bDamageEnabled) return;
    float fDamage = m_fDamage - fAmount;
    if (fDamage < 0.0f) fDamage = 0.0f;
    if (fDamage > 1.0f) fDamage = 1.0f;
    if (fDamage >= 1.0f) {
        m_bTotalLoss = true;
        fDamage = 1.0f;
    }
    m_fDamage = fDamage;
}

float CVehicle::GetMaxSpeedKmh() const {
    const CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    return pkCar ? pkCar->GetMaxForwardSpeed() / CPhysicalVehicle::kKmhToPhysics : 0.0f;
}

float CVehicle::GetMaxReverseSpeedKmh() const {
    const CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    return pkCar ? -std::fabs(pkCar->GetMaxReverseSpeed()) / CPhysicalVehicle::kKmhToPhysics : 0.0f;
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

float CVehicle::GetPhysicsWheelSlip(int iWheel) const {
    const CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    return pkCar ? pkCar->GetLongitudinalSlip(iWheel) : 0.0f;
}

float CVehicle::GetWheelStateSlip(int iWheel) const {
    return iWheel >= 0 && iWheel < kWheelCount ? m_akWheels[iWheel].m_fSlip : 0.0f;
}

void CVehicle::GetDriveDistribution(float& fLow, float& fHigh, float& fStart, float& fStop) const {
    const CPhysicalVehicle* pkCar = PhysicalVehicleOf(this);
    fLow = pkCar ? pkCar->m_fLowSpeedRatio : 0.0f;
    fHigh = pkCar ? pkCar->m_fHighSpeedRatio : 0.0f;
    fStart = pkCar ? pkCar->m_fStartChangeRatio : 0.0f;
    fStop = pkCar ? pkCar->m_fStopChangeRatio : 0.0f;
}

int GetVehicleEffectKind(const VeskString& kName) {
    if (kName.GetLength() == 0) return VEHICLE_EFFECT_NONE;
    struct Word {
        const char* pcWord;
        int iKind;
    };
    static const Word s_akWords[] = {
        {"rearlight", VEHICLE_EFFECT_REAR_LIGHT},     {"rear light", VEHICLE_EFFECT_REAR_LIGHT},
        {"brakelight", VEHICLE_EFFECT_BRAKE_LIGHT},   {"nacho", VEHICLE_EFFECT_REVERSING_LIGHT},
        {"headlight", VEHICLE_EFFECT_HEADLIGHT},      {"skidsmoke", VEHICLE_EFFECT_SKID_SMOKE},
        {"watersplash", VEHICLE_EFFECT_WATER_SPLASH}, {"tarmac", VEHICLE_EFFECT_TARMAC},
        {"grass", VEHICLE_EFFECT_GRASS},              {"enginefire", VEHICLE_EFFECT_ENGINE_FIRE},
        {"enginesmoke", VEHICLE_EFFECT_ENGINE_SMOKE}, {"damagesparks", VEHICLE_EFFECT_DAMAGE_SPARKS},
        {"scratchsparks", VEHICLE_EFFECT_SCRATCH_SPARKS}, {"dust", VEHICLE_EFFECT_DUST},
        {"turbosparks", VEHICLE_EFFECT_TURBO_SPARKS},
    };
    for (const Word& kWord : s_akWords)
        if (kName.FindNoCase(kWord.pcWord) >= 0) return kWord.iKind;
    if (kName.FindNoCase("indicator") >= 0)
        return kName.FindNoCase("right") >= 0 ? VEHICLE_EFFECT_RIGHT_INDICATOR : VEHICLE_EFFECT_LEFT_INDICATOR;
    return VEHICLE_EFFECT_NONE;
}
