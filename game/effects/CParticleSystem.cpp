#include "game/effects/CParticleSystem.h"

CParticleSystem::CParticleSystem(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskGameObject(kName, pkType) {}

CParticleSystem::~CParticleSystem() = default;

void CParticleSystem::SetEnabled(bool bEnabled) {
    m_bEmitterEnabled = bEnabled;
    CVeskGameObject::SetEnabled(bEnabled);
}
