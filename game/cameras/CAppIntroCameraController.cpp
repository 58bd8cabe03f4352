/*
 * Gathers the level's intro camera animations. On activation it hands the first of them, with its
 * camera and target nodes, to the phase's animation property, and that animation's state decides
 * when the phase is finished. Collection has to run before activation, because activation takes
 * its snapshot of the list count then.
 */
#include "game/cameras/CAppIntroCameraController.h"

#include <strings.h>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "game/cameras/CAppCameraPropertyAnimation.h"
#include "game/effects/CEffectAnimationController.h"
#include "game/objects/CVeskGameLevel.h"
#include "shell/CVeskSgScene.h"

CAppIntroCameraController::~CAppIntroCameraController() = default;

void CAppIntroCameraController::AddIntroAnimation(CEffectAnimationController* pkAnimation) {
    if (pkAnimation) m_kIntroAnimations.Add(pkAnimation);
}

void CAppIntroCameraController::CollectIntroAnimations(const CVeskGameLevel* pkLevel) {
    if (!pkLevel) return;
    for (int i = 0; i < pkLevel->GetObjectCount(); ++i) {
        // Only animation effects qualify, and the name test ignores letter case.
        auto* pkAnimation = dynamic_cast<CEffectAnimationController*>(pkLevel->GetObject(i));
        if (pkAnimation && strcasecmp(pkAnimation->GetEffectName().GetText(), ANIMATION_NAME) == 0)
            AddIntroAnimation(pkAnimation);
    }
}

bool CAppIntroCameraController::IsFinished() const {
    // The base answers finished while the phase is not active.
    if (!m_bHasAnimation || CVeskCameraController::IsFinished() || !m_pkCurrentProperty) return true;
    const CEffectAnimationController* pkAnimation = m_pkCurrentProperty->GetAnimation();
    return !pkAnimation || pkAnimation->GetAnimationState() == CEffectAnimationController::STATE_ENDED;
}

void CAppIntroCameraController::OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {
    m_pkCurrentProperty = dynamic_cast<CAppCameraPropertyAnimation*>(FindProperty(CAppCameraPropertyAnimation::PROPERTY_NAME));
    // The flag is fixed at activation, so animations added later count only from the next
    // activation.
    m_bHasAnimation = m_kIntroAnimations.GetCount() > 0;
    if (!m_bHasAnimation || !m_pkCurrentProperty) return;
    CEffectAnimationController* pkAnimation = m_kIntroAnimations[0];
    // Both nodes are looked up by name beneath this animation's own node.
    SgAVObject* pkNode = pkAnimation->GetNode();
    m_pkCurrentProperty->SetAnimation(
        pkAnimation, SgDynamicCast<SgAVObject>(FindNamedObject(pkNode, ANIMATION_NAME, false)),
        SgDynamicCast<SgAVObject>(FindNamedObject(pkNode, TARGET_NODE_NAME, false)));
}

// With the property cleared, IsFinished reports finished until the next activation.
void CAppIntroCameraController::OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) { m_pkCurrentProperty = nullptr; }
