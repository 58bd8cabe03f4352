/*
 * Places the camera from two animated nodes on each update: the camera takes the camera node's
 * translation and a rotation that looks towards the target node. The animation is reset and
 * switched on at activation and switched off at deactivation. SetAnimation only stores the
 * pointers, and without all three the property does nothing.
 */
#include "game/cameras/CAppCameraPropertyAnimation.h"

#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/effects/CEffectAnimationController.h"
#include "shell/CVeskSgCamera.h"

CAppCameraPropertyAnimation::~CAppCameraPropertyAnimation() = default;

void CAppCameraPropertyAnimation::SetAnimation(CEffectAnimationController* pkAnimation, SgAVObject* pkCameraNode,
                                               SgAVObject* pkTargetNode) {
    m_pkAnimation = pkAnimation;
    m_pkCameraNode = pkCameraNode;
    m_pkTargetNode = pkTargetNode;
}

void CAppCameraPropertyAnimation::OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {
    if (!m_pkAnimation) return;
    m_pkAnimation->Reset();
    m_pkAnimation->SetEnabled(true, false);
    m_pkAnimation->SetActive(true);
}

void CAppCameraPropertyAnimation::OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {
    if (!m_pkAnimation) return;
    m_pkAnimation->SetEnabled(false, false);
    m_pkAnimation->SetActive(false);
}

void CAppCameraPropertyAnimation::OnUpdate(const CVeskGameFrameInfo&, CVeskSgCamera* pkCamera) {
    SgCamera* pkEngineCamera = pkCamera ? pkCamera->GetCamera() : nullptr;
    // An animation without its camera or target node has nothing to place the camera by.
    if (!m_pkAnimation || !m_pkCameraNode || !m_pkTargetNode || !pkEngineCamera) return;
    const SgPoint3& kPosition = m_pkCameraNode->GetTranslate();
    // The rotation is built from the vector from the camera node to the target node.
    pkEngineCamera->SetRotate(CameraBasisFromDirection(m_pkTargetNode->GetTranslate() - kPosition));
    pkEngineCamera->SetTranslate(kPosition);
    // The camera is updated straight after its rotation and translation are set, so its world
    // transform follows them in the same update.
    pkEngineCamera->Update(SgAVObject::NO_CONTROLLER_TIME, true);
}
