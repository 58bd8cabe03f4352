#include "game/effects/CEffectParticleSystem.h"

CEffectParticleSystem::CEffectParticleSystem(const VeskString& kName, CVeskGameObjectType* pkType)
    : CEffect(kName, pkType) {}

CEffectParticleSystem::~CEffectParticleSystem() = default;

CEffectParticleSystemType::CEffectParticleSystemType()
    : CVeskGameObjectType(TYPE_NAME),
      m_pkSgCache(std::make_unique<CEffectParticleSgCache>()),
      m_pkStats(std::make_unique<CEffectParticleSystemStats>()) {
    SetNeedsUpdate(true);
}

CEffectParticleSystemType::~CEffectParticleSystemType() = default;

CVeskGameObject* CEffectParticleSystemType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectParticleSystem%d");
    if (pkEffect) pkEffect->BindNodeAndActivate(kDescription.m_spNode);
    return pkEffect;
}

void CEffectParticleSystemType::DescribeSettings(CVeskIniFile* pkIni) {
    CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"});
}

CVeskGameObject* CEffectParticleSystemType::NewInstance(const VeskString& kName) {
    return new CEffectParticleSystem(kName, this);
}
