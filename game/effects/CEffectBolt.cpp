#include "game/effects/CEffectBolt.h"

CEffectBolt::CEffectBolt(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectBolt::~CEffectBolt() = default;

CEffectBoltType::CEffectBoltType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectBoltType::~CEffectBoltType() = default;

CVeskGameObject* CEffectBoltType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectBolt%d");
    if (pkEffect) pkEffect->BindNodeAndActivate(kDescription.m_spNode);
    return pkEffect;
}

void CEffectBoltType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName", "SourceName"}); }

CVeskGameObject* CEffectBoltType::NewInstance(const VeskString& kName) { return new CEffectBolt(kName, this); }
