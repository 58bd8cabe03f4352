#include "game/effects/CEffectDeformerBend.h"

CEffectDeformerBend::CEffectDeformerBend(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectDeformerBend::~CEffectDeformerBend() = default;

CEffectDeformerBendType::CEffectDeformerBendType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectDeformerBendType::~CEffectDeformerBendType() = default;

CVeskGameObject* CEffectDeformerBendType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "DeformerBend%d");
    if (pkEffect) pkEffect->BindNodeAndActivate(kDescription.m_spNode);
    return pkEffect;
}

void CEffectDeformerBendType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"}); }

CVeskGameObject* CEffectDeformerBendType::NewInstance(const VeskString& kName) { return new CEffectDeformerBend(kName, this); }
