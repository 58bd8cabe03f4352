/*
 * Keeps a particle system's state and passes chain operations along m_pkNext. SetStopped, SetColor
 * and SetDirector walk the chain in a loop, while SetEnabled, Restart and SetSourceTranslation
 * call the successor recursively. SetNext refuses links that would close a cycle, so both kinds of
 * walk end. Held particles go back to the type's pool, or are deleted when the type is not a
 * particle system type.
 */
#include "game/effects/CParticleSystem.h"

#include "game/effects/CParticle.h"
#include "game/effects/CParticleSystemType.h"
#include "game/effects/EffectRandom.h"

CParticleSystem::CParticleSystem(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskGameObject(kName, pkType) {
    m_kSettings.m_kTexturePath = "Smoke.tga";
}

CParticleSystem::~CParticleSystem() { ReleaseParticles(); }

void CParticleSystem::ReleaseParticles() {
    auto* pkType = dynamic_cast<CParticleSystemType*>(GetType());
    for (int i = 0; i < m_kParticles.GetCount(); ++i) {
        if (pkType)
            pkType->ReturnParticle(m_kParticles[i]);
        else
            delete m_kParticles[i];
    }
    m_kParticles.Clear(false);
}

float CParticleSystem::DrawDuration() const {
    // If both bounds are -1, the life is unlimited (-1). Otherwise, for example, bounds 2 and 4
    // give a value in [2, 4) in steps of 0.0002.
    if (m_kSettings.m_fMinSystemLife == -1.0f && m_kSettings.m_fMaxSystemLife == -1.0f) return -1.0f;
    return EffectUniform(m_kSettings.m_fMinSystemLife, m_kSettings.m_fMaxSystemLife);
}

void CParticleSystem::SetSourceNode(SgAVObject* pkNode) {
    m_spSourceNode = pkNode;
    // The parent is the one the node had at binding time.
    m_spSourceParent = pkNode ? pkNode->GetParent() : nullptr;
}

void CParticleSystem::SetEnableAnimation(CVeskGameObjectFloatAnimationProperty* pkAnimation) {
    m_spEnableAnimation = pkAnimation;
}

void CParticleSystem::Update(const CVeskGameFrameInfo& kInfo) {
    // A disabled emitter or a missing director skips directing, but the children are still
    // updated.
    if (m_bEmitterEnabled && m_spDirector.IsValid()) {
        // Held for the call: the director may hand the chain another director or none.
        CVeskRCPtr<CParticleSystemDirector> spDirector = m_spDirector;
        spDirector->Direct(this, kInfo);
    }
    CVeskGameObject::Update(kInfo);
}

bool CParticleSystem::SetNext(CParticleSystem* pkNext) {
    // The walk starts at pkNext. Example: with A->B, calling B.SetNext(A) walks A, then B, which
    // is this, so it returns false. A null pkNext is always accepted.
    for (CParticleSystem* pkAt = pkNext; pkAt; pkAt = pkAt->m_pkNext)
        if (pkAt == this) return false;
    m_pkNext = pkNext;
    return true;
}

void CParticleSystem::SetEnabled(bool bEnabled) {
    m_bEmitterEnabled = bEnabled;
    CVeskGameObject::SetEnabled(bEnabled);
    // The recursion runs one call deep per chain member.
    if (m_pkNext) m_pkNext->SetEnabled(bEnabled);
}

void CParticleSystem::Restart() {
    // Each restart draws a fresh duration.
    m_fDuration = DrawDuration();
    m_fEndTime = -1.0f;
    m_fLifeFraction = 1.0f;
    m_bAlive = true;
    m_bStopped = false;
    m_bFirstFrame = true;
    m_fDelayAccumulator = 0.0f;
    if (m_pkNext) m_pkNext->Restart();
}

void CParticleSystem::SetStopped(bool bStopped) {
    for (CParticleSystem* pkAt = this; pkAt; pkAt = pkAt->m_pkNext) pkAt->m_bStopped = bStopped;
}

void CParticleSystem::SetColor(const SgPoint3& kColor) {
    for (CParticleSystem* pkAt = this; pkAt; pkAt = pkAt->m_pkNext) {
        pkAt->m_kColor = kColor;
        CParticleSystemSettings& kSettings = pkAt->m_kSettings;
        // A system without start colours keeps its description colours but still records m_kColor.
        if (kSettings.m_kStartColors.GetCount() == 0) continue;
        // The colour set 0 takes the colour; its alpha stays as the description gave it.
        for (CVeskArray<SgColorA>* pkColors : {&kSettings.m_kStartColors, &kSettings.m_kEndColors}) {
            SgColorA& kSet = (*pkColors)[0];
            kSet.r = kColor.x;
            kSet.g = kColor.y;
            kSet.b = kColor.z;
        }
    }
}

void CParticleSystem::SetSourceTranslation(const SgPoint3& kTranslation) {
    m_kSourceTranslation = kTranslation;
    // Without a bound node, only the stored translation changes.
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

// Unlike the emission amount, there is no upper bound. A NaN fails the test and gives 0.
void CParticleSystem::SetNonNegative(float fValue) { m_fSpinFactor = fValue > 0.0f ? fValue : 0.0f; }

void CParticleSystem::SetVelocityFactor(float fFactor) { m_fVelocityFactor = fFactor > 0.0f ? fFactor : 0.0f; }
