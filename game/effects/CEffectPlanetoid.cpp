#include "game/effects/CEffectPlanetoid.h"

CEffectPlanetoid::CEffectPlanetoid(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectPlanetoid::~CEffectPlanetoid() = default;

CEffectPlanetoidType::CEffectPlanetoidType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectPlanetoidType::~CEffectPlanetoidType() = default;

CVeskGameObject* CEffectPlanetoidType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectPlanetoid%d");
    if (pkEffect) pkEffect->BindNodeAndActivate(kDescription.m_spNode);
    return pkEffect;
}

void CEffectPlanetoidType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"}); }

CVeskGameObject* CEffectPlanetoidType::NewInstance(const VeskString& kName) { return new CEffectPlanetoid(kName, this); }
