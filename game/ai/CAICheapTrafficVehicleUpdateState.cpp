/*
 * Decides per camera whether a traffic car counts as seen, using distance, zoom and detail level.
 * A seen car has its unseen and waypoint timers cleared, its indicators updated and its lamp
 * states handed to the graphical part. Check clears the flag first, so it never returns a true
 * left over from an earlier culling.
 */
#include "game/ai/CAICheapTrafficVehicleUpdateState.h"

#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/ai/CAICheapTrafficVehicle.h"
#include "game/vehicles/CVeskGameObjectGraphicalVehicle.h"

namespace {

const char* const kWheelGroups[4] = {"Wheel left front", "Wheel left rear", "Wheel right front", "Wheel right rear"};

}  // namespace

CAICheapTrafficVehicleUpdateState::CAICheapTrafficVehicleUpdateState(CAICheapTrafficVehicle* pkCar,
                                                                     const CVeskGameObjectDescription& kContext)
    : CVehicleUpdateStateBase(pkCar, kContext), m_pkCar(pkCar) {
    // Each of the four wheel groups is culled from the low detail level.
    for (const char* pcName : kWheelGroups) AddNodeCulling(pcName, LEVEL_LOW);
}

CAICheapTrafficVehicleUpdateState::~CAICheapTrafficVehicleUpdateState() = default;

bool CAICheapTrafficVehicleUpdateState::CountsUnseen(float fSquaredDistance, float fZoom, int iDetailLevel) {
    float fDistance = fSquaredDistance;
    // Zoom outside (0.05, 5) leaves the distance unscaled; for example, a squared distance of
    // 9,000,000 at zoom 2 becomes 2,250,000, below the limit, so the car counts as seen.
    if (fZoom > 0.05f && fZoom < 5.0f) fDistance /= fZoom * fZoom;
    // Both conditions are needed: at LEVEL_LOW or above a car is never unseen, however far away it
    // is.
    return fDistance >= UNSEEN_SQUARED_DISTANCE && iDetailLevel < LEVEL_LOW;
}

bool CAICheapTrafficVehicleUpdateState::Check(SgAVObject* pkNode, SgCamera* pkCamera) {
    m_bSeen = false;
    OnVisible(pkNode, pkCamera);
    return m_bSeen;
}

void CAICheapTrafficVehicleUpdateState::UpdatePerCamera(SgAVObject*, SgCamera* pkCamera) {
    if (!m_pkCar) return;
    const SgAVObject* pkNode = m_pkCar->GetNode();
    // Without a camera or node there is nothing to measure, so the car counts as seen.
    if (pkCamera && pkNode) {
        const float fSquared = (pkCamera->GetWorldTranslate() - pkNode->GetWorldTranslate()).SqrLength();
        if (CountsUnseen(fSquared, pkCamera->GetLODAdjust(), m_iDetailLevel)) return;
    }
    m_bSeen = true;
    // Clearing the unseen time is what keeps a visible car from being removed by the generator.
    m_pkCar->m_fUnseenTime = 0.0f;
    m_pkCar->m_fTimeOnWaypoint = 0.0f;
    m_pkCar->m_bSeen = true;
    m_pkCar->UpdateIndicatorsForDetail(m_iDetailLevel, m_fGameTime);
    CVeskGameObjectGraphicalVehicle* pkGraphics = m_pkCar->GetGraphicalPart();
    if (!pkGraphics) return;
    // Each lamp is wanted at 1 or 0, following the car's own light flags.
    for (int i = 0; i < CAICheapTrafficVehicle::LIGHT_COUNT; ++i) pkGraphics->SetWantedLight(i, m_pkCar->GetLight(i) ? 1 : 0);
    pkGraphics->UpdateLights();
}
