#include "game/effects/CEffectAnimationController.h"

CEffectAnimationController::CEffectAnimationController(const VeskString& kName, CVeskGameObjectType* pkType)
    : CEffect(kName, pkType) {}

CEffectAnimationController::~CEffectAnimationController() = default;

void CEffectAnimationController::Reset() {
    m_fAnimationTime = 0.0f;
    if (SgAVObject* pkNode = GetNode()) pkNode->UpdateDownwardPass(0.0f, true);
}
