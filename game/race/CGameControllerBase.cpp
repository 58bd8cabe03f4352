#include "game/race/CGameControllerBase.h"

#include "game/world/CRaceGameLevel.h"

CGameControllerBase::~CGameControllerBase() {
    m_kDirectors.Clear(true);
    m_spLevel.Release();
}

void CGameControllerBase::Shutdown() {
    m_bShutDown = true;
    m_kDirectors.Clear(true);
}

void CGameControllerBase::ReleaseLevel() { m_spLevel.Release(); }

void CGameControllerBase::SetLevel(CRaceGameLevel* pkLevel) { m_spLevel = pkLevel; }

void CGameControllerBase::AddDirector(CVeskGameObjectCinematicDirector* pkDirector) {
    if (pkDirector) m_kDirectors.Add(CVeskObjectRef(pkDirector));
}
