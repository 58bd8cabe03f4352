#pragma once
// The shadow map whose texture is its caster's silhouette as seen from the light it belongs to,
// redrawn on every update: by the renderer into a render-target texture (every part of the
// caster in the master accumulator's flat grey on white) when the renderer can make one, else
// filled in software into pixel data. The shadow renderer keeps these maps in a pool.
#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/shadows/CVeskSgDynamicShadowMap.h"
#include "game/shadows/MasterPropertyAccumulator.h"

class SgRenderer;

class CVeskSgRealDynamicShadowMap : public CVeskSgDynamicShadowMap {
public:
    // The projected square is the caster's bound widened by this factor.
    static constexpr float SQUARE_MARGIN = 1.05f;
    // Distance of the silhouette camera from the caster, on the far side from the light.
    static constexpr float CAMERA_DISTANCE = 65535.0f;
    // How far the quad is lifted off the ground plane.
    static constexpr float QUAD_LIFT = 0.1f;
    // A fully faded-in shadow darkens by this share.
    static constexpr float SHADOW_DARKNESS = 0.6f;

    // Renders into a texture when a renderer is given and can make one; otherwise fills pixel
    // data in software.
    CVeskSgRealDynamicShadowMap(unsigned int uiWidth, unsigned int uiHeight, SgRenderer* pkRenderer, CVeskGameObject* pkCaster);
    ~CVeskSgRealDynamicShadowMap() override;

    // Mode 0: places the texture effect along the light, redraws the silhouette and moves the
    // visibility manager's effect cone.
    void UpdateDynamicTexture() override;
    // Mode 1: redraws the silhouette and lays the quad on the ground plane under the caster.
    void UpdateQuad() override;

    // The projection from the caster's bound and the light position: the light's direction, the
    // texture axes U and W and the three planes.
    void SetupProjection();
    // Fills one triangle in texture coordinates in the grey of the current fade, clipped to the
    // pixel buffer.
    void FillTriangle(const SgPoint3& kA, const SgPoint3& kB, const SgPoint3& kC);

    bool UsesRenderTarget() const { return m_bUseRenderTarget; }
    SgPixelData* GetPixels() const { return m_spPixels; }
    SgCamera* GetCamera() const { return m_spCamera; }
    MasterPropertyAccumulator* GetAccumulator() const { return m_spAccumulator; }
    CVeskGameLevelVizMgr::CEffectCone* GetEffectCone() const { return m_spEffectCone.Get(); }
    const SgPoint3& GetDirection() const { return m_kDirection; }
    const SgPoint3& GetAxisU() const { return m_kU; }
    const SgPoint3& GetAxisW() const { return m_kW; }
    float GetHalfSize() const { return m_fHalfSize; }
    float GetLightDistance() const { return m_fLightDistance; }
    const SgPlane& GetNearPlane() const { return m_kNearPlane; }
    const SgPlane& GetUPlane() const { return m_kUPlane; }
    const SgPlane& GetWPlane() const { return m_kWPlane; }

private:
    // False while the caster is gone, has no node or is unknown to the visibility manager.
    bool HasCaster() const;
    void DrawSilhouette();
    void RenderSilhouette();
    void FillSilhouette();
    void FillNode(SgAVObject* pkObject);

    bool m_bUseRenderTarget = false;
    SgPointer<SgCamera> m_spCamera;
    SgPointer<SgPixelData> m_spPixels;
    CVeskRCPtr<CVeskGameLevelVizMgr::CEffectCone> m_spEffectCone;
    SgPointer<MasterPropertyAccumulator> m_spAccumulator;
    unsigned int m_uiTexWidth;
    unsigned int m_uiTexHeight;
    float m_fHalfSize = 0.0f;
    float m_fLightDistance = 0.0f;
    SgPlane m_kNearPlane;
    SgPlane m_kUPlane;
    SgPlane m_kWPlane;
    SgRenderer* m_pkTargetRenderer = nullptr;
    CVeskGameLevelVizMgr* m_pkConeManager = nullptr;
    SgPoint3 m_kDirection;
    SgPoint3 m_kU;
    SgPoint3 m_kW;
    SgPoint3 m_kCenter;
    float m_fRadius = 0.0f;
};
