#include "game/effects/CEffectAnimatedLight.h"

CEffectAnimatedLight::CEffectAnimatedLight(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectAnimatedLight::~CEffectAnimatedLight() = default;

CEffectAnimatedLightType::CEffectAnimatedLightType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectAnimatedLightType::~CEffectAnimatedLightType() = default;

CVeskGameObject* CEffectAnimatedLightType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectAnimatedLight%d");
    if (pkEffect) pkEffect->BindNodeAndActivate(kDescription.m_spNode);
    return pkEffect;
}

void CEffectAnimatedLightType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"}); }

CVeskGameObject* CEffectAnimatedLightType::NewInstance(const VeskString& kName) { return new CEffectAnimatedLight(kName, this); }
