#include "game/vehicles/CVehicle.h"

#include <algorithm>

CVehicle::CVehicle(const VeskString& kName, CVeskGameObjectType* pkType) : CRaceGameObjectEntity(kName, pkType) {}

CVehicle::~CVehicle() = default;

void CVehicle::RepairDamage(float fAmount) {
    if (!m_bDamageEnabled) return;
    m_fDamage = std::clamp(m_fDamage - fAmount, 0.0f, 1.0f);
}

void CVehicle::SetRespawnPoint(int iWaypoint, bool bForward) {
    m_iRespawnWaypoint = iWaypoint;
    m_bRespawnForward = bForward;
    m_bRespawnPointSet = true;
}
