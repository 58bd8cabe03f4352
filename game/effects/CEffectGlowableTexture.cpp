#include "game/effects/CEffectGlowableTexture.h"

CEffectGlowableTexture::CEffectGlowableTexture(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectGlowableTexture::~CEffectGlowableTexture() = default;

CEffectGlowableTextureType::CEffectGlowableTextureType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectGlowableTextureType::~CEffectGlowableTextureType() = default;

CVeskGameObject* CEffectGlowableTextureType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectGlowableTexture%d");
    if (pkEffect) pkEffect->BindNodeAndActivate(kDescription.m_spNode);
    return pkEffect;
}

void CEffectGlowableTextureType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"}); }

CVeskGameObject* CEffectGlowableTextureType::NewInstance(const VeskString& kName) { return new CEffectGlowableTexture(kName, this); }
