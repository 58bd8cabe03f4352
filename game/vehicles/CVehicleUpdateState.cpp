#include "game/vehicles/CVehicleUpdateState.h"

#include "game/objects/CVeskGameFrameInfo.h"

CVehicleUpdateState::CVehicleUpdateState(CVehicle* pkVehicle, const CVeskGameObjectDescription&)
    : m_pkVehicle(pkVehicle) {}

CVehicleUpdateState::~CVehicleUpdateState() = default;

void CVehicleUpdateState::SetFrameTimes(const CVeskGameFrameInfo& kInfo) {
    m_fGameTime = kInfo.m_fTime;
    m_fFrameTime = kInfo.m_fFrameStep;
}

void CVehicleUpdateState::UpdateDetail(SgCamera*) { ++m_iDetailSteps; }
