#pragma once
// The framework's camera: an engine camera with its view angles in degrees, the split-screen
// viewports, and the lift of a camera out of a loaded scene that keeps its place in the world.
// CVeskSgSceneCameraList gathers the cameras of a loaded scene.
#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgFrustum.h"
#include "Libraries/SgSDK/render/SgRect.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class SgNode;
class SgRenderer;

class CVeskSgCamera : public CVeskRC {
public:
    // With bDetach the camera leaves its parent keeping its world placement.
    CVeskSgCamera(SgCamera* pkCamera, bool bDetach);
    ~CVeskSgCamera() override;

    SgCamera* GetCamera() const { return m_spCamera; }
    float GetHorizontalFieldOfView() const { return m_fHorizontalFov; }
    float GetVerticalFieldOfView() const { return m_fVerticalFov; }

    // Degrees of the frustum's full horizontal and vertical openings.
    static void GetFieldOfView(const SgFrustum& kFrustum, float& fHorizontal, float& fVertical);
    void UpdateFieldOfView();
    // Sides from the angles; the near distance is raised to the engine's limits, far stays.
    void SetFieldOfView(float fHorizontal, float fVertical);
    float GetAspectRatio() const;
    void SetSplitScreenViewport(int iLayout);
    // Half-screen bands (layouts 1 and 2) widen the frustum so that the band keeps the pixel
    // aspect of the full screen.
    void AdjustFrustumForSplitScreen(int iLayout);
    bool DetachKeepingPlacement();

private:
    SgPointer<SgCamera> m_spCamera;
    float m_fHorizontalFov = 0.0f;
    float m_fVerticalFov = 0.0f;
};

// The sides of a frustum for the angles in degrees; near and far untouched.
void SetFrustumFromAngles(SgFrustum& kFrustum, float fHorizontal, float fVertical);
// Layouts: 0 full screen (and any unknown value), 1 top half, 2 bottom half, 3 top left, 4 top
// right, 5 bottom left, 6 bottom right.
void GetSplitScreenViewport(int iLayout, SgRect<float>& kViewport);
int GetSplitScreenLayout(int iPlayer, int iPlayerCount);

class CVeskSgSceneCameraList {
public:
    // Wraps every camera of the scene, then gives each the root as its scene and the renderer.
    void Attach(SgNode* pkRoot, SgRenderer* pkRenderer, bool bDetach);
    // Releases the wrappers; the storage is kept.
    void Clear();
    void Append(CVeskSgCamera* pkCamera) { m_kCameras.emplace_back(pkCamera); }

    CVeskSgCamera* GetCurrent() const {
        return m_iCurrent >= 0 && m_iCurrent < GetCount() ? m_kCameras[m_iCurrent].Get() : nullptr;
    }
    int GetCurrentIndex() const { return m_iCurrent; }
    void SetCurrentIndex(int iIndex) { m_iCurrent = iIndex; }
    int GetCount() const { return static_cast<int>(m_kCameras.size()); }
    CVeskSgCamera* GetAt(int iIndex) const { return m_kCameras[iIndex].Get(); }
    bool IsActive() const { return m_bActive; }

private:
    int m_iCurrent = 0;
    bool m_bActive = false;
    std::vector<CVeskRCPtr<CVeskSgCamera>> m_kCameras;
};
