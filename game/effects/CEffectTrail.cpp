#include "game/effects/CEffectTrail.h"

CEffectTrail::CEffectTrail(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectTrail::~CEffectTrail() = default;

CEffectTrailType::CEffectTrailType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectTrailType::~CEffectTrailType() = default;

CVeskGameObject* CEffectTrailType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectTrail%d");
    if (pkEffect) pkEffect->BindNodeAndActivate(kDescription.m_spNode);
    return pkEffect;
}

void CEffectTrailType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"}); }

CVeskGameObject* CEffectTrailType::NewInstance(const VeskString& kName) { return new CEffectTrail(kName, this); }
