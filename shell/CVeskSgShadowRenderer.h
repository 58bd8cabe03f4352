#pragma once
// The hub of a level's run-time lighting effects (sun light, shadow maps, corona records). For
// now it only keeps what a level hands it, the frame counter and the sun; the effects come with
// the shadow work.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgLight.h"
#include "Libraries/vesksupport2/CVeskObject.h"

class SgCamera;
class SgRenderer;
class CVeskGameLevelVizMgr;

class CVeskSgShadowRenderer : public CVeskObjectVirtualNoCopy {
public:
    static constexpr int SUN_LIGHT_COUNT = 8;

    CVeskSgShadowRenderer(SgRenderer* pkRenderer, CVeskGameLevelVizMgr* pkVizMgr)
        : m_pkRenderer(pkRenderer), m_pkVizMgr(pkVizMgr) {}
    ~CVeskSgShadowRenderer() override;

    // Ages the per-camera corona records at the end of a level's first render pass.
    void ExpireCoronaRecords() { ++m_iExpireCount; }
    // The end of a camera's render pass: corona update and draw, then the frame's end.
    void UpdateCoronas(float /*fFrameStep*/, SgCamera* /*pkCamera*/) { ++m_iCameraPassCount; }
    void DrawCoronas(SgCamera* /*pkCamera*/) {}
    void NextFrame() { ++m_uiFrame; }
    void EndFrame() {}
    // The sun light (its dimmed copies come with the shadow work).
    void SetSun(SgLight* pkLight, uint32_t uiFlags) {
        m_aspSunLights[0] = pkLight;
        m_uiSunFlags = uiFlags;
    }
    void SetVizMgr(CVeskGameLevelVizMgr* pkVizMgr) { m_pkVizMgr = pkVizMgr; }
    CVeskGameLevelVizMgr* GetVizMgr() const { return m_pkVizMgr; }
    SgRenderer* GetRenderer() const { return m_pkRenderer; }
    uint32_t GetFrame() const { return m_uiFrame; }
    SgLight* GetSunLight(int iIndex) const { return iIndex >= 0 && iIndex < SUN_LIGHT_COUNT ? m_aspSunLights[iIndex].Get() : nullptr; }
    int GetExpireCount() const { return m_iExpireCount; }
    int GetCameraPassCount() const { return m_iCameraPassCount; }

private:
    uint32_t m_uiFrame = 0;
    SgRenderer* m_pkRenderer;
    CVeskGameLevelVizMgr* m_pkVizMgr;
    SgPointer<SgLight> m_aspSunLights[SUN_LIGHT_COUNT];
    uint32_t m_uiSunFlags = 0;
    int m_iExpireCount = 0;
    int m_iCameraPassCount = 0;
};
