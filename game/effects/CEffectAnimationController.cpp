#include "game/effects/CEffectAnimationController.h"

CEffectAnimationController::CEffectAnimationController(const VeskString& kName, CVeskGameObjectType* pkType)
    : CEffect(kName, pkType) {}

CEffectAnimationController::~CEffectAnimationController() = default;

void CEffectAnimationController::Reset() {
    m_fAnimationTime = 0.0f;
    if (SgAVObject* pkNode = GetNode()) pkNode->UpdateDownwardPass(0.0f, true);
}

CEffectAnimationControllerType::CEffectAnimationControllerType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectAnimationControllerType::~CEffectAnimationControllerType() = default;

CVeskGameObject* CEffectAnimationControllerType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "%s_%d", true);
    if (pkEffect) pkEffect->BindNodeAndActivate(kDescription.m_spNode);
    return pkEffect;
}

CVeskGameObject* CEffectAnimationControllerType::NewInstance(const VeskString& kName) {
    return new CEffectAnimationController(kName, this);
}

bool CEffectAnimationControllerType::OwnsNodeAnimation(SgAVObject*) const { return true; }
