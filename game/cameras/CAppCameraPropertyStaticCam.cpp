/*
 * Lets the base follow-outside update run, then overrides the engine camera's placement. The
 * camera stands at m_kRelativePosition and turns towards the target's world position. With zoom
 * on, it slides along that line, stopping a set distance short of the car.
 */
#include "game/cameras/CAppCameraPropertyStaticCam.h"

#include <algorithm>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/objects/CVeskGameObject.h"
#include "shell/CVeskSgCamera.h"

CAppCameraPropertyStaticCam::~CAppCameraPropertyStaticCam() = default;

void CAppCameraPropertyStaticCam::OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) {
    CVeskCameraPropertyDynamicFollowOutside::OnUpdate(kInfo, pkCamera);
    CVeskGameObject* pkTarget = GetTarget();
    SgAVObject* pkNode = pkTarget ? pkTarget->GetNode() : nullptr;
    SgCamera* pkEngineCamera = pkCamera ? pkCamera->GetCamera() : nullptr;
    // Without a target node or an engine camera, the base update's placement is left as is.
    if (!pkNode || !pkEngineCamera) return;
    const SgPoint3& kPosition = m_kRelativePosition;
    const SgPoint3 kDirection = pkNode->GetWorldTranslate() - kPosition;
    pkEngineCamera->SetRotate(CameraBasisFromDirection(kDirection));
    if (m_bZoom) {
        // Never past the fixed point: a car nearer than the kept distance leaves the camera there.
        const float fTravel = std::max(kDirection.Length() - ZOOM_DISTANCE_PER_FACTOR * m_fZoomFactor, 0.0f);
        SgPoint3 kUnit = kDirection;
        kUnit.Unitize();
        pkEngineCamera->SetTranslate(kPosition + kUnit * fTravel);
    } else {
        pkEngineCamera->SetTranslate(kPosition);
    }
    // Pushes the new rotation and translation down to the camera's world transform, so this
    // frame's render and world vectors use them.
    pkEngineCamera->UpdateDownwardPass(SgAVObject::NO_CONTROLLER_TIME, true);
}
