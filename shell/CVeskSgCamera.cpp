/*
 * Wraps engine cameras with cached view angles in degrees, converts between angles and frustum
 * sides, and maps split-screen layouts to viewport rectangles. Each frustum change raises the near
 * distance through LimitedNear and then invalidates the screen polygons.
 * CVeskSgSceneCameraList::Attach walks a scene with GatherCamera, wrapping each camera it finds,
 * then binds every listed camera to the root and the renderer.
 */
#include "shell/CVeskSgCamera.h"

#include <algorithm>
#include <cmath>

#include "Libraries/SgSDK/core/SgNode.h"
#include "shell/CVeskSgScene.h"

namespace {

constexpr float RADIANS_TO_DEGREES_TWICE = 114.59155f;
constexpr float DEGREES_TO_HALF_RADIANS = 0.008726646f;

// The near distance raised to what the engine's camera limits allow for the far distance.
float LimitedNear(const SgFrustum& kFrustum) {
    // Example: a far distance of 1000 with a ratio of 1000 lifts a near of 0.1 to 1; the minimum
    // near plane is applied last.
    const float fNear = std::max(kFrustum.m_fNear, kFrustum.m_fFar / SgCamera::GetFarNearRatio());
    return std::max(fNear, SgCamera::GetMinNearPlane());
}

}  // namespace

CVeskSgCamera::CVeskSgCamera(SgCamera* pkCamera, bool bDetach) : m_spCamera(pkCamera) {
    if (bDetach) DetachKeepingPlacement();
    UpdateFieldOfView();
}

CVeskSgCamera::~CVeskSgCamera() {
    // Attach gave the camera the scene root; passing null here drops that link when the wrapper
    // goes.
    if (m_spCamera) m_spCamera->SetScene(nullptr);
}

void CVeskSgCamera::GetFieldOfView(const SgFrustum& kFrustum, float& fHorizontal, float& fVertical) {
    // Half the side span is the tangent of the half angle. Example: sides -1 and 1 give atan(1) =
    // 0.785 rad, so 90 degrees.
    fHorizontal = RADIANS_TO_DEGREES_TWICE * std::atan(std::fabs(kFrustum.m_fRight - kFrustum.m_fLeft) / 2.0f);
    fVertical = RADIANS_TO_DEGREES_TWICE * std::atan(std::fabs(kFrustum.m_fBottom - kFrustum.m_fTop) / 2.0f);
}

void CVeskSgCamera::UpdateFieldOfView() {
    if (m_spCamera) GetFieldOfView(m_spCamera->GetFrustum(), m_fHorizontalFov, m_fVerticalFov);
}

void SetFrustumFromAngles(SgFrustum& kFrustum, float fHorizontal, float fVertical) {
    // The inverse of GetFieldOfView: 90 degrees gives tan(0.785) = 1, so the sides become -1 and
    // 1, symmetric whatever they were before.
    const float fHalfWidth = std::tan(fHorizontal * DEGREES_TO_HALF_RADIANS);
    const float fHalfHeight = std::tan(fVertical * DEGREES_TO_HALF_RADIANS);
    kFrustum.m_fLeft = -fHalfWidth;
    kFrustum.m_fRight = fHalfWidth;
    kFrustum.m_fTop = fHalfHeight;
    kFrustum.m_fBottom = -fHalfHeight;
}

void CVeskSgCamera::SetFieldOfView(float fHorizontal, float fVertical) {
    m_fHorizontalFov = fHorizontal;
    m_fVerticalFov = fVertical;
    if (!m_spCamera) return;
    SgFrustum kFrustum = m_spCamera->GetFrustum();
    SetFrustumFromAngles(kFrustum, fHorizontal, fVertical);
    kFrustum.m_fNear = LimitedNear(kFrustum);
    m_spCamera->SetFrustum(kFrustum);
    m_spCamera->InvalidateScreenPolygons();
}

float CVeskSgCamera::GetAspectRatio() const {
    const SgFrustum& kFrustum = m_spCamera->GetFrustum();
    return (kFrustum.m_fRight - kFrustum.m_fLeft) / (kFrustum.m_fTop - kFrustum.m_fBottom);
}

void GetSplitScreenViewport(int iLayout, SgRect<float>& kViewport) {
    static constexpr float s_aafLayouts[7][4] = {
        {0.0f, 1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 1.0f, 0.5f},
        {0.5f, 1.0f, 1.0f, 0.5f}, {0.0f, 0.5f, 0.5f, 0.0f}, {0.5f, 1.0f, 0.5f, 0.0f},
    };
    // Any layout outside 0..6 falls back to row 0, the full screen.
    const float* pfLayout = s_aafLayouts[iLayout >= 0 && iLayout < 7 ? iLayout : 0];
    kViewport.m_left = pfLayout[0];
    kViewport.m_right = pfLayout[1];
    kViewport.m_top = pfLayout[2];
    kViewport.m_bottom = pfLayout[3];
}

int GetSplitScreenLayout(int iPlayer, int iPlayerCount) {
    // Two players get the top and bottom halves; three get the top half, then the bottom left and
    // bottom right quarters; four get the quarters in reading order. Any other count or player
    // gets the full screen.
    if (iPlayer < 0 || iPlayer >= 4) return 0;
    switch (iPlayerCount) {
    case 2: {
        static constexpr int s_aiTwo[4] = {1, 2, 6, 6};
        return s_aiTwo[iPlayer];
    }
    case 3: {
        static constexpr int s_aiThree[4] = {1, 5, 6, 6};
        return s_aiThree[iPlayer];
    }
    case 4: {
        static constexpr int s_aiFour[4] = {3, 4, 5, 6};
        return s_aiFour[iPlayer];
    }
    default:
        return 0;
    }
}

void CVeskSgCamera::SetSplitScreenViewport(int iLayout) {
    SgRect<float> kViewport;
    GetSplitScreenViewport(iLayout, kViewport);
    m_spCamera->SetViewport(kViewport);
}

void CVeskSgCamera::AdjustFrustumForSplitScreen(int iLayout) {
    if (iLayout != 1 && iLayout != 2) return;
    SgFrustum kFrustum = m_spCamera->GetFrustum();
    kFrustum.m_fNear = LimitedNear(kFrustum);
    // The side ratio doubles, like the band's, while the product of the sides stays the same:
    // sides of ±1 become ±1.414 and ±0.707. Each call scales the current frustum again.
    kFrustum.m_fLeft *= 1.4142135f;
    kFrustum.m_fRight *= 1.4142135f;
    kFrustum.m_fTop *= 0.70710677f;
    kFrustum.m_fBottom *= 0.70710677f;
    m_spCamera->SetFrustum(kFrustum);
    m_spCamera->InvalidateScreenPolygons();
}

bool CVeskSgCamera::DetachKeepingPlacement() {
    m_spCamera->Update(0.0f, true);
    if (!m_spCamera->GetParent()) return false;
    m_spCamera->Update(0.0f, true);
    const SgMatrix3 kWorldRotate = m_spCamera->GetWorldRotate();
    const SgPoint3 kWorldTranslate = m_spCamera->GetWorldTranslate();
    if (!DetachFromParent(m_spCamera)) return false;
    // Without a parent, local equals world, so copying the world rotation and translation keeps
    // the camera in place.
    m_spCamera->SetRotate(kWorldRotate);
    m_spCamera->SetTranslate(kWorldTranslate);
    m_spCamera->Update(0.0f, true);
    return true;
}

namespace {

struct CameraGathering {
    CVeskSgSceneCameraList* pkList;
    bool bDetach;
};

// Every object the walk reaches that is a camera is wrapped with the shared detach choice; the
// path stack is unused.
void GatherCamera(SgAVObject* pkObject, void* pvData, CVeskSgPathStack*) {
    CameraGathering* pkGathering = static_cast<CameraGathering*>(pvData);
    if (SgCamera* pkCamera = SgDynamicCast<SgCamera>(pkObject)) {
        pkGathering->pkList->Append(new CVeskSgCamera(pkCamera, pkGathering->bDetach));
    }
}

}  // namespace

void CVeskSgSceneCameraList::Attach(SgNode* pkRoot, SgRenderer* pkRenderer, bool bDetach) {
    CameraGathering kGathering{this, bDetach};
    WalkSceneTree(pkRoot, GatherCamera, &kGathering, nullptr);
    // The list is marked active even when no camera was found; the loop binds every listed camera,
    // including ones appended earlier, to this root and renderer.
    m_bActive = true;
    for (const CVeskRCPtr<CVeskSgCamera>& spCamera : m_kCameras) {
        SgCamera* pkCamera = spCamera->GetCamera();
        pkCamera->SetScene(pkRoot);
        pkCamera->SetRenderer(pkRenderer);
        pkCamera->Update(0.0f, true);
    }
}

void CVeskSgSceneCameraList::Clear() {
    m_kCameras.clear();
    // The active flag is left as it was.
    m_iCurrent = 0;
}
