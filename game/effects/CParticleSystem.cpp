#include "game/effects/CParticleSystem.h"

CParticleSystem::CParticleSystem(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskGameObject(kName, pkType) {}

CParticleSystem::~CParticleSystem() = default;

void CParticleSystem::Update(const CVeskGameFrameInfo& kInfo) {
    if (m_bEmitterEnabled && m_spDirector.IsValid()) {
        // Held for the call: the director may hand the chain another director or none.
        CVeskRCPtr<CParticleSystemDirector> spDirector = m_spDirector;
        spDirector->Direct(this, kInfo);
    }
    CVeskGameObject::Update(kInfo);
}

bool CParticleSystem::SetNext(CParticleSystem* pkNext) {
    for (CParticleSystem* pkAt = pkNext; pkAt; pkAt = pkAt->m_pkNext)
        if (pkAt == this) return false;
    m_pkNext = pkNext;
    return true;
}

void CParticleSystem::SetEnabled(bool bEnabled) {
    m_bEmitterEnabled = bEnabled;
    CVeskGameObject::SetEnabled(bEnabled);
    if (m_pkNext) m_pkNext->SetEnabled(bEnabled);
}

void CParticleSystem::Restart() {
    m_bStopped = false;
    if (m_pkNext) m_pkNext->Restart();
}

void CParticleSystem::SetStopped(bool bStopped) {
    for (CParticleSystem* pkAt = this; pkAt; pkAt = pkAt->m_pkNext) pkAt->m_bStopped = bStopped;
}

void CParticleSystem::SetColor(const SgPoint3& kColor) {
    for (CParticleSystem* pkAt = this; pkAt; pkAt = pkAt->m_pkNext) pkAt->m_kColor = kColor;
}

void CParticleSystem::SetSourceTranslation(const SgPoint3& kTranslation) {
    m_kSourceTranslation = kTranslation;
    if (SgAVObject* pkNode = GetNode()) pkNode->SetTranslate(kTranslation);
    if (m_pkNext) m_pkNext->SetSourceTranslation(kTranslation);
}

void CParticleSystem::SetDirector(CParticleSystemDirector* pkDirector) {
    for (CParticleSystem* pkAt = this; pkAt; pkAt = pkAt->m_pkNext) pkAt->m_spDirector = pkDirector;
}

void CParticleSystem::AttachTo(CVeskGameObject* pkObject) {
    m_kFollowedObject = pkObject;
    SetVisibilityTracking(false);
    SetVizMode(VIZ_NONE);
}

CVeskGameObject* CParticleSystem::GetFollowedObject() const {
    return static_cast<CVeskGameObject*>(m_kFollowedObject.Get());
}

void CParticleSystem::SetClamped01(float fValue) {
    // Written so that a NaN fails both tests and lands on 0.
    m_fEmissionAmount = fValue >= 1.0f ? 1.0f : (fValue > 0.0f ? fValue : 0.0f);
}

void CParticleSystem::SetNonNegative(float fValue) { m_fSpinFactor = fValue > 0.0f ? fValue : 0.0f; }

void CParticleSystem::SetVelocityFactor(float fFactor) { m_fVelocityFactor = fFactor > 0.0f ? fFactor : 0.0f; }
