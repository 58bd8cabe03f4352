#include "game/effects/CEffectAnimatedCorona.h"

CEffectAnimatedCorona::CEffectAnimatedCorona(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectAnimatedCorona::~CEffectAnimatedCorona() = default;

CEffectAnimatedCoronaType::CEffectAnimatedCoronaType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectAnimatedCoronaType::~CEffectAnimatedCoronaType() = default;

CVeskGameObject* CEffectAnimatedCoronaType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectAnimatedCorona%d");
    if (pkEffect) pkEffect->BindNodeAndActivate(kDescription.m_spNode);
    return pkEffect;
}

void CEffectAnimatedCoronaType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"}); }

CVeskGameObject* CEffectAnimatedCoronaType::NewInstance(const VeskString& kName) { return new CEffectAnimatedCorona(kName, this); }
