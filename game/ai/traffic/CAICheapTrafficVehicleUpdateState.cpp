/*
 * Does the per-camera work for one traffic car. It judges the car unseen from the zoom-adjusted
 * squared camera distance and the detail level. A car judged seen is marked as such, its unseen
 * and waypoint times are reset, and its indicators and lamps are updated. The lighting runs once
 * per game time, the wheels turn once per game time, and a one-time refresh of the graphics root
 * follows. OnLevelChanged sets the two detail switches that gate reflections and lighting. Check
 * clears the seen flag before OnVisible, so its result shows only whether that pass set it.
 */
#include "game/ai/traffic/CAICheapTrafficVehicleUpdateState.h"

#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/ai/traffic/CAICheapTrafficVehicle.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/CVehicleUpdateStateSettings.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "shell/CVeskSgApplication.h"

namespace {

const char* const kWheelGroups[4] = {"Wheel left front", "Wheel left rear", "Wheel right front", "Wheel right rear"};

// The wheel size the physics skin stands for, as for the ghost car.
constexpr float kPhysicsSkinWheelSize = 9.0f;

}  // namespace

CAICheapTrafficVehicleUpdateState::CAICheapTrafficVehicleUpdateState(CAICheapTrafficVehicle* pkCar,
                                                                     const CVeskGameObjectDescription& kContext)
    : CVehicleUpdateStateBase(pkCar, kContext), m_pkCar(pkCar) {
    // Each of the four wheel groups is registered for culling at LEVEL_LOW.
    for (const char* pcName : kWheelGroups) AddNodeCulling(pcName, LEVEL_LOW);
}

CAICheapTrafficVehicleUpdateState::~CAICheapTrafficVehicleUpdateState() = default;

bool CAICheapTrafficVehicleUpdateState::CountsUnseen(float fSquaredDistance, float fZoom, int iDetailLevel) {
    float fDistance = fSquaredDistance;
    // Zoom outside (0.05, 5), including 0, is ignored, which also avoids a division by zero. For
    // example, 9,000,000 at zoom 2 becomes 2,250,000, which is below the limit, so the car is not
    // unseen. Both the distance and a detail below LEVEL_LOW are needed.
    if (fZoom > 0.05f && fZoom < 5.0f) fDistance /= fZoom * fZoom;
    return fDistance >= UNSEEN_SQUARED_DISTANCE && iDetailLevel < LEVEL_LOW;
}

float CAICheapTrafficVehicleUpdateState::WheelTurn(float fForwardSpeed, float fFrameTime, float fWheelSize,
                                                   float fUnitScale) {
    if (fWheelSize <= 0.0f || fUnitScale <= 0.0f) return 0.0f;
    // Example: speed 10, frame 0.1, wheel size 9 and scale 3 give 1 / 3 ≈ 0.333.
    return fForwardSpeed * fFrameTime / (fWheelSize / fUnitScale);
}

bool CAICheapTrafficVehicleUpdateState::Check(SgAVObject* pkNode, SgCamera* pkCamera) {
    m_bSeen = false;
    OnVisible(pkNode, pkCamera);
    return m_bSeen;
}

void CAICheapTrafficVehicleUpdateState::OnLevelChanged(int iLevel) {
    const CVehicleUpdateStateSettings& kSettings = CVehicleUpdateStateSettings::Get();
    CVeskGameObjectGraphicalVehicle* pkGraphics = m_pkCar ? m_pkCar->GetGraphicalPart() : nullptr;
    // Reflections are toggled only when the switch changes; since it starts at -1, the first call
    // always applies them.
    const int iEffects = iLevel >= kSettings.m_iEffects ? 1 : 0;
    if (iEffects != m_aiSwitches[SWITCH_EFFECTS]) {
        m_aiSwitches[SWITCH_EFFECTS] = iEffects;
        if (pkGraphics) pkGraphics->SetEnvMapsEnabled(iEffects == 1);
    }
    // The lighting switch is only recorded here; UpdatePerCamera reads it.
    m_aiSwitches[SWITCH_LIGHTING] = iLevel >= kSettings.m_iLighting ? 1 : 0;
}

void CAICheapTrafficVehicleUpdateState::TurnWheels() {
    CVeskGameObjectGraphicalVehicle* pkGraphics = m_pkCar->GetGraphicalPart();
    const CCheapPhysicalVehicle* pkPhysics = m_pkCar->GetCheapPhysics();
    // In this case the turn counter is not incremented.
    if (!pkGraphics || !pkGraphics->GetLODInfo() || !pkPhysics) return;
    std::vector<CGraphicalWheel>& kWheels = pkGraphics->GetWheels();
    float fSize = kPhysicsSkinWheelSize;
    if (!GetVehicleGlobalOptions().m_bUsePhysicsSkin)
        fSize = !kWheels.empty() && kWheels[0].GetNode() ? kWheels[0].GetNode()->GetWorldBound().m_fRadius : 0.0f;
    const float fTurn = WheelTurn(pkPhysics->GetLastForwardSpeed(), m_fFrameTime, fSize,
                                  CVehicleBase::GetUnitScale(m_pkCar->GetLevel()));
    // Counted before the zero check, so frames without motion still count.
    ++m_iWheelTurns;
    if (fTurn == 0.0f) return;
    SgMatrix3 kRoll;
    kRoll.MakeXRotation(fTurn);
    for (CGraphicalWheel& kWheel : kWheels) {
        // The roll is multiplied after the current rotation, so the wheels' rotation builds up
        // from frame to frame.
        if (SgNode* pkWheel = kWheel.GetNode()) pkWheel->SetRotate(pkWheel->GetRotate() * kRoll);
    }
}

void CAICheapTrafficVehicleUpdateState::UpdatePerCamera(SgAVObject*, SgCamera* pkCamera) {
    if (!m_pkCar) return;
    const SgAVObject* pkNode = m_pkCar->GetNode();
    // Without a camera or a car node, the distance test is skipped and the car counts as seen.
    if (pkCamera && pkNode) {
        const float fSquared = (pkCamera->GetWorldTranslate() - pkNode->GetWorldTranslate()).SqrLength();
        if (CountsUnseen(fSquared, pkCamera->GetLODAdjust(), m_iDetailLevel)) return;
    }
    m_bSeen = true;
    // Any camera that sees the car resets these times.
    m_pkCar->m_fUnseenTime = 0.0f;
    m_pkCar->m_fTimeOnWaypoint = 0.0f;
    m_pkCar->m_bSeen = true;
    m_pkCar->UpdateIndicatorsForDetail(m_iDetailLevel, m_fGameTime);
    CVeskGameObjectGraphicalVehicle* pkGraphics = m_pkCar->GetGraphicalPart();
    if (!pkGraphics) return;
    for (int i = 0; i < CAICheapTrafficVehicle::LIGHT_COUNT; ++i) pkGraphics->SetWantedLight(i, m_pkCar->GetLight(i) ? 1 : 0);
    pkGraphics->UpdateLights();
    // The lighting runs only once the switch is 1 (never while it is still -1), and at most once
    // per game time.
    if (m_aiSwitches[SWITCH_LIGHTING] == 1 && (m_fGameTime != m_fLightingTime || m_fLightingTime == -1.0f)) {
        m_fLightingTime = m_fGameTime;
        CVeskGameFrameInfo kContext;
        kContext.m_fTime = m_fGameTime;
        kContext.m_fFrameStep = m_fFrameTime;
        kContext.m_pkLevel = m_pkCar->GetLevel();
        kContext.m_pkApplication = CVeskSgApplication::GetVeskApplication();
        pkGraphics->UpdateLighting(kContext, true);
        ++m_iLightings;
    }
    // Once a frame, however many cameras see the car.
    if (m_iDetailLevel >= CVehicleUpdateStateSettings::Get().m_iUpdateWheels && m_fGameTime != m_fWheelsTime) {
        m_fWheelsTime = m_fGameTime;
        TurnWheels();
    }
    if (m_bFirstUpdate) {
        // The graphics were built before the car was first placed: their transforms, properties
        // and effects are brought up to date once.
        m_bFirstUpdate = false;
        if (SgNode* pkRoot = pkGraphics->GetRoot()) {
            pkRoot->UpdateProperties();
            pkRoot->UpdateEffects();
            pkRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
        }
    }
}
