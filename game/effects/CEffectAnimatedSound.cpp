#include "game/effects/CEffectAnimatedSound.h"

CEffectAnimatedSound::CEffectAnimatedSound(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectAnimatedSound::~CEffectAnimatedSound() = default;

CEffectAnimatedSoundType::CEffectAnimatedSoundType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectAnimatedSoundType::~CEffectAnimatedSoundType() = default;

CVeskGameObject* CEffectAnimatedSoundType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectAnimatedSound%d");
    if (pkEffect) pkEffect->BindNodeAndActivate(kDescription.m_spNode);
    return pkEffect;
}

void CEffectAnimatedSoundType::DescribeSettings(CVeskIniFile*) {}

CVeskGameObject* CEffectAnimatedSoundType::NewInstance(const VeskString& kName) { return new CEffectAnimatedSound(kName, this); }
