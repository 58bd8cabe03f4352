#include "game/cameras/properties/CVeskCameraPropertyDynamicFollowInside.h"

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/objects/CVeskGameObject.h"
#include "shell/CVeskSgCamera.h"

CVeskCameraPropertyDynamicFollowInside::~CVeskCameraPropertyDynamicFollowInside() = default;

void CVeskCameraPropertyDynamicFollowInside::OnUpdate(const CVeskGameFrameInfo&, CVeskSgCamera* pkCamera) {
    CVeskGameObject* pkTarget = GetTarget();
    SgAVObject* pkNode = pkTarget ? pkTarget->GetNode() : nullptr;
    SgCamera* pkEngineCamera = pkCamera ? pkCamera->GetCamera() : nullptr;
    if (!pkNode || !pkEngineCamera) return;
    const SgMatrix3& kRotate = pkNode->GetWorldRotate();
    SgPoint3 akColumn[3];
    for (unsigned int i = 0; i < 3; ++i) kRotate.GetCol(i, akColumn[i]);
    // The engine camera looks along its first axis with its second up; the car's forward is its
    // second axis and its up the third.
    SgMatrix3 kCamera;
    kCamera.SetCols(akColumn[1], akColumn[2], akColumn[0]);
    pkEngineCamera->SetRotate(kCamera);
    pkEngineCamera->SetTranslate(pkNode->GetWorldTranslate() + kRotate * m_kOffset);
    pkEngineCamera->Update(0.0f, true);
}
