#pragma once
// The scene object through which a scene is drawn: a view frustum, a viewport on the render target,
// the root of the scene it shows, the renderer it draws with, and the screen polygons and screen
// textures drawn over the scene. From its world transform it derives its view axes (it looks along
// column 0 of its world rotation, up is column 1, right column 2), six culling planes whose normals
// point into the visible volume, and a world-to-clip projection.
//
// Planes and projection are valid after each world update; changing the frustum does not
// recompute them by itself. Every live camera is in the camera list.
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTArray.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/render/SgFrustum.h"
#include "Libraries/SgSDK/render/SgRect.h"
#include "Libraries/SgSDK/render/SgScreenTexture.h"

class SgRenderer;

class SgCamera : public SgAVObject {
    SG_DECLARE_RTTI
public:
    enum PlaneIndex : unsigned int {
        NEAR_PLANE = 0,
        FAR_PLANE = 1,
        LEFT_PLANE = 2,
        RIGHT_PLANE = 3,
        TOP_PLANE = 4,
        BOTTOM_PLANE = 5,
        MAX_PLANES = 6,
    };
    // The bits of the plane masks for the near and far planes.
    static constexpr int NEAR_FAR_PLANE_BITS = 0x3;
    static constexpr int ALL_PLANE_BITS = 0x3F;
    // MirrorAxes flags.
    static constexpr unsigned int MIRROR_RIGHT = 1;
    static constexpr unsigned int MIRROR_UP = 2;

    // One row of the world-to-clip projection: axis . p + constant.
    struct ProjectionRow {
        SgPoint3 m_kAxis;
        float m_fConstant = 0.0f;
        float Apply(const SgPoint3& p) const { return m_kAxis.Dot(p) + m_fConstant; }
    };

    // Enters the camera in the camera list. A camera contributes no bound and is never drawn;
    // its planes and projection are made for the identity transform.
    SgCamera();
    ~SgCamera() override;

    static SgObject* CreateObject();
    // The clone has copies of the frustum, viewport, axes, planes and projection and clones of
    // the screen polygons and textures, but no scene root and no renderer.
    SgObject* CreateClone() override;
    // Record: the scene-object record, the frustum, the viewport, the level-of-detail scale, the
    // scene root's link id and the screen polygons' link ids; from 4.1.0.4 on also the screen
    // textures' link ids.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // The bound follows the camera's position; its radius is left alone.
    void UpdateWorldBound() override;
    // The scene-object update, then the axes, planes and projection.
    void UpdateWorldData() override;

    // ---- Frames

    // One frame of this camera through its renderer; false without a renderer, else the result of
    // the renderer's end of frame.
    bool Render();
    // One frame through this camera's renderer and view, with the screen polygons and screen
    // textures of the source camera drawn over the scene.
    bool RenderThroughRenderer(SgCamera* pkSource);
    // Clears the viewport in the buffers named by the flags (SgRenderer::ClearFlags).
    void ClearViewport(unsigned int uiFlags);
    void DisplayFrame();
    // Every camera in the list takes the renderer.
    static void SetRendererOfAllCameras(SgRenderer* pkRenderer);

    // ---- Planes and projection

    // Bit i set: the sphere is not wholly inside plane i. 0: wholly inside the frustum.
    int GetBoundPlaneMask(const SgBound& kBound) const;
    // 0 for no plane, 1 when the near or far plane is among them, else 2.
    static int ClassifyPlaneMask(int iMask);
    // The planes culling has not yet found the object's ancestors wholly inside; when that leaves
    // neither near nor far, the planes the object's own bound is not wholly inside.
    int GetObjectPlaneMask(const SgAVObject* pkObject) const;
    // Hands the renderer the planes the next object must be clipped against.
    void SetObjectCullPlaneMask(const SgAVObject* pkObject) const;
    // The viewport position of a world point; false for points behind the camera or outside the
    // frustum's sides (the outputs may then be partly written).
    bool WorldPtToScreenPt(const SgPoint3& kPoint, float& rfX, float& rfY) const;
    // The screen box of a sphere: x and y in [-1, 1], z in [0, 1] growing away from the camera.
    void ProjectBound(const SgBound& kBound, SgPoint3& rkMin, SgPoint3& rkMax) const;
    // Turns the camera to look at the target, keeping its position; false, and nothing changed,
    // when the target is at the camera or the up vector lies along the view line.
    bool LookAtWorldPoint(const SgPoint3& kTarget, const SgPoint3& kWorldUp);
    // Near and far distances that enclose the bound; false, and nothing changed, when the bound
    // lies wholly behind the camera.
    bool FitNearFarToBound(const SgBound& kBound);
    // Negates the right axis (MIRROR_RIGHT) and the up axis (MIRROR_UP) and rebuilds the
    // projection; the planes stay.
    void MirrorAxes(unsigned int uiFlags);
    void UpdateProjection();

    const SgPlane& GetPlane(unsigned int uiIndex) const { return m_akPlanes[uiIndex < MAX_PLANES ? uiIndex : 0]; }
    const SgTArray<SgPlane*>& GetCullingPlanes() const { return m_kCullingPlanes; }
    unsigned int GetPlaneCount() const { return m_uiPlaneCount; }
    const ProjectionRow& GetProjectionRow(unsigned int uiRow) const { return m_akProjection[uiRow < 4 ? uiRow : 0]; }
    float GetHorizontalScale() const { return m_fHorizontalScale; }
    float GetVerticalScale() const { return m_fVerticalScale; }
    const SgPoint3& GetWorldDirection() const { return m_kWorldDir; }
    const SgPoint3& GetWorldUpVector() const { return m_kWorldUp; }
    const SgPoint3& GetWorldRightVector() const { return m_kWorldRight; }

    // The culling plane state: bit i of the first word set while the object being culled is
    // already known to be wholly inside plane i. Culling and the accumulators save and restore it.
    const unsigned int* GetPlaneState() const { return m_auiPlaneState; }
    void SetPlaneState(const unsigned int auiState[4]);
    unsigned int GetActivePlaneCount() const { return m_uiActivePlanes; }
    void SetActivePlaneCount(unsigned int uiCount) { m_uiActivePlanes = uiCount; }

    // ---- Screen polygons and textures

    // Appended with a reference; null leaves an empty slot.
    void AttachScreenPolygon(SgScreenPolygon* pkPolygon);
    // Into the first empty slot, else appended: owners that detach and attach their polygons again
    // keep the array from growing.
    void AttachScreenPolygonFirstEmpty(SgScreenPolygon* pkPolygon);
    // Empties the first slot holding the polygon; the array keeps its size.
    void DetachScreenPolygon(SgScreenPolygon* pkPolygon);
    const SgTArray<SgPointer<SgScreenPolygon>>& GetScreenPolygons() const { return m_kScreenPolygons; }
    // Marks every attached polygon's positions changed, after a change of frustum or viewport;
    // returns the polygon array's size.
    unsigned int InvalidateScreenPolygons();
    void AttachScreenTexture(SgScreenTexture* pkTexture);
    const SgTArray<SgPointer<SgScreenTexture>>& GetScreenTextures() const { return m_kScreenTextures; }

    // ---- Settings

    const SgFrustum& GetFrustum() const { return m_kFrustum; }
    void SetFrustum(const SgFrustum& kFrustum) { m_kFrustum = kFrustum; }
    const SgRect<float>& GetViewport() const { return m_kPort; }
    void SetViewport(const SgRect<float>& kPort) { m_kPort = kPort; }
    SgAVObject* GetScene() const { return m_spScene; }
    void SetScene(SgAVObject* pkScene) { m_spScene = pkScene; }
    SgRenderer* GetRenderer() const;
    void SetRenderer(SgRenderer* pkRenderer);
    // Detail levels compare their squared distances scaled by the square of this factor.
    float GetLODAdjust() const { return m_fLODAdjust; }
    void SetLODAdjust(float fAdjust) { m_fLODAdjust = fAdjust; }

    // ---- The camera list and shared settings

    static unsigned int GetCameraCount();
    // Null at or beyond the count.
    static SgCamera* GetCameraAt(unsigned int uiIndex);
    static float GetMinNearPlane();
    static void SetMinNearPlane(float fDistance);
    static float GetFarNearRatio();
    static void SetFarNearRatio(float fRatio);

protected:
    void CopyMembers(SgCamera* pkClone);

private:
    // The point's clip-space x or y over its depth, without a range test.
    float ProjectX(const SgPoint3& kPoint, float fDepth) const;
    float ProjectY(const SgPoint3& kPoint, float fDepth) const;
    void CullScene();

    ProjectionRow m_akProjection[4];
    float m_fHorizontalScale = 0.0f;
    float m_fVerticalScale = 0.0f;
    SgPoint3 m_kWorldDir;
    SgPoint3 m_kWorldUp;
    SgPoint3 m_kWorldRight;
    SgFrustum m_kFrustum;
    SgRect<float> m_kPort{0.0f, 1.0f, 1.0f, 0.0f};
    SgPointer<SgAVObject> m_spScene;
    SgTArray<SgPointer<SgScreenPolygon>> m_kScreenPolygons{5, 5};
    SgTArray<SgPointer<SgScreenTexture>> m_kScreenTextures{5, 5};
    SgPointer<SgRenderer> m_spRenderer;
    SgTArray<SgPlane*> m_kCullingPlanes{6, 3};
    unsigned int m_uiPlaneCount = MAX_PLANES;
    SgPlane m_akPlanes[MAX_PLANES];
    unsigned int m_auiPlaneState[4] = {};
    unsigned int m_uiActivePlanes = MAX_PLANES;
    float m_fLODAdjust = 1.0f;
};
