/*
 * Frames the line-up shot: each update puts the camera at the path node's offset from the car and
 * turns it to look at the car. OnActivate starts the path, and OnDeactivate drops it, so later
 * updates return at once. Once the path's time reaches its last key's time, the ended flag is set
 * and later updates leave the camera as it is.
 */
#include "game/cameras/CAppCameraPropertyLineUpAnimation.h"

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/objects/CVeskGameObject.h"
#include "game/props/CVeskGameObjectIntroCameraAnimation.h"
#include "shell/CVeskSgCamera.h"

// Only clears the pointers; neither the path nor the car is deleted here.
CAppCameraPropertyLineUpAnimation::~CAppCameraPropertyLineUpAnimation() {
    m_pkAnimation = nullptr;
    m_pkVehicle = nullptr;
}

void CAppCameraPropertyLineUpAnimation::OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {
    if (m_pkAnimation) m_pkAnimation->Start();
}

void CAppCameraPropertyLineUpAnimation::OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) { m_pkAnimation = nullptr; }

void CAppCameraPropertyLineUpAnimation::OnUpdate(const CVeskGameFrameInfo&, CVeskSgCamera* pkCamera) {
    if (m_bAnimationEnded || !m_pkAnimation) return;
    SgAVObject* pkPath = m_pkAnimation->GetNode();
    SgAVObject* pkCar = m_pkVehicle ? m_pkVehicle->GetNode() : nullptr;
    SgCamera* pkEngineCamera = pkCamera ? pkCamera->GetCamera() : nullptr;
    if (!pkPath) return;
    // A path without a keyframe controller never sets the ended flag, so the camera keeps
    // following the car.
    if (const SgTimeController* pkKeys = pkPath->GetControllerByType(&SgKeyframeController::ms_RTTI)) {
        if (m_pkAnimation->GetTime() >= pkKeys->GetHiKeyTime()) {
            m_bAnimationEnded = true;
            return;
        }
    }
    if (!pkCar || !pkEngineCamera) return;
    // The path's offset is kept in its own turned frame; the inverse turns it back to world axes.
    const SgPoint3 kOffset = pkPath->GetRotate().Inverse().TransposeTimes(pkPath->GetTranslate());
    const SgPoint3& kCar = pkCar->GetTranslate();
    const SgPoint3 kPosition = kOffset + kCar;
    SgPoint3 kDirection = kCar - kPosition;
    kDirection.Unitize();
    // Right is the view direction crossed with the world's third axis, which is up; up is then
    // rebuilt from right and the direction so the three axes are square to each other.
    const SgPoint3 kRight = kDirection.UnitCross(SgPoint3(0.0f, 0.0f, 1.0f));
    const SgPoint3 kUp = kRight.UnitCross(kDirection);
    SgMatrix3 kRotation;
    kRotation.SetCols(kDirection, kUp, kRight);
    pkEngineCamera->SetRotate(kRotation);
    pkEngineCamera->SetTranslate(kPosition);
    pkEngineCamera->Update(0.0f, true);
}
