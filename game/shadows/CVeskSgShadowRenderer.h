#pragma once
// The hub through which a level's run-time lighting effects meet the cameras. It keeps the frame
// counter that shadows and coronas stamp themselves with, the level's sun light with seven dimmed
// copies, the lists of registered lights, a pool of real-time shadow maps, the 32 per-camera
// visibility records of the light coronas and a texture cache for shadow and corona textures.
// The level's visibility manager runs one camera pass through it for every camera it renders.
#include <cstdint>
#include <list>
#include <memory>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgLight.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "shell/CVeskSgTextureCache.h"

class CVeskGameLevelVizMgr;
class CVeskGameObject;
class CVeskSgCoronaVisibility;
class CVeskSgRealDynamicShadowMap;
class SgAVObject;
class SgCamera;
class SgDynamicEffect;
class SgRenderer;

// A light registered with a shadow renderer.
struct CVeskSgShadowLightEntry {
    // 0: the light reaches everything.
    float m_fRange = 0.0f;
    SgDynamicEffect* m_pkLight = nullptr;
    bool m_bLightsObjects = false;
    bool m_bCastsShadowMaps = false;

    // The node's bound, grown by the range, strictly reaches the light.
    bool IsInRange(const SgAVObject* pkNode) const;
};

class CVeskSgShadowRenderer : public CVeskObjectVirtualNoCopy {
public:
    static constexpr int CORONA_RECORD_COUNT = 32;
    static constexpr int SUN_LIGHT_COUNT = 8;
    // The sun node's "CastRuntimeSgLightingOnDynamic": without it LightBySun lights nothing.
    static constexpr uint32_t SUN_LIGHTS_DYNAMIC = 0x80000;
    // Shadow-map textures made by the pool.
    static constexpr unsigned int SHADOW_MAP_SIZE = 128;

    // Counts one more user of the corona probe (made with this renderer when none exists) and
    // makes the 32 corona records.
    CVeskSgShadowRenderer(SgRenderer* pkRenderer, CVeskGameLevelVizMgr* pkVizMgr);
    // The last renderer deletes the probe; the pooled maps, the records (which free their
    // coronas' entries), the texture cache and the sun lights go with it.
    ~CVeskSgShadowRenderer() override;

    // Made on first use.
    CVeskSgTextureCache* GetTextureCache();

    // The sun: the light itself at dimmer 1/8 and seven copies beside it at 2/8 .. 8/8.
    void SetSun(SgLight* pkLight, uint32_t uiFlags);
    void RemoveSun();
    // Lights the node with the sun copy of the amount (in eighths, truncated) for this pass;
    // below 1/8 the sun leaves it unlit.
    void LightBySun(SgAVObject* pkNode, float fAmount);

    // A free pooled shadow map, or a new one appended to the pool; null only when memory is
    // exhausted.
    CVeskSgRealDynamicShadowMap* GetFreeShadowMap(SgRenderer* pkRenderer, CVeskGameObject* pkCaster);

    // ---- The camera pass, in this order, after the camera drew its scene.
    // The frame step, never the absolute time: fades advance by what passed since the last frame.
    void UpdateCoronas(float fFrameStep, SgCamera* pkCamera);
    void DrawCoronas(SgCamera* pkCamera);
    void NextFrame() { ++m_uiFrame; }
    // The lights of the clear list and the sun copies let go of their affected nodes, which the
    // objects attach again in their next updates.
    void EndFrame();

    // Called by the level at the end of its render pass; nothing ages there. Counted so that the
    // level's call can be seen.
    void ExpireCoronaRecords(uint32_t /*uiFrame*/ = 0) { ++m_iExpireCount; }
    int GetExpireCount() const { return m_iExpireCount; }

    void SetVizMgr(CVeskGameLevelVizMgr* pkVizMgr) { m_pkVizMgr = pkVizMgr; }
    CVeskGameLevelVizMgr* GetVizMgr() const { return m_pkVizMgr; }
    SgRenderer* GetRenderer() const { return m_pkRenderer; }
    uint32_t GetFrame() const { return m_uiFrame; }
    SgLight* GetSunLight(int iIndex) const { return iIndex >= 0 && iIndex < SUN_LIGHT_COUNT ? m_aspSunLights[iIndex].Get() : nullptr; }
    uint32_t GetSunFlags() const { return m_uiSunFlags; }
    CVeskSgCoronaVisibility* GetCoronaRecord(int iIndex) const {
        return iIndex >= 0 && iIndex < CORONA_RECORD_COUNT ? m_apkCoronaRecords[iIndex] : nullptr;
    }
    int GetShadowMapCount() const { return m_kShadowMaps.GetCount(); }
    CVeskSgRealDynamicShadowMap* GetShadowMap(int iIndex) const { return m_kShadowMaps[iIndex]; }

    // Registered lights (not owned): whose affected nodes every pass clears, which light
    // objects, and which may cast shadow maps.
    std::list<CVeskSgShadowLightEntry*> m_kClearList;
    std::list<CVeskSgShadowLightEntry*> m_kLightList;
    std::list<CVeskSgShadowLightEntry*> m_kShadowLightList;

private:
    uint32_t m_uiFrame = 0;
    SgRenderer* m_pkRenderer;
    CVeskGameLevelVizMgr* m_pkVizMgr;
    SgPointer<SgLight> m_aspSunLights[SUN_LIGHT_COUNT];
    uint32_t m_uiSunFlags = 0;
    CVeskArray<CVeskSgRealDynamicShadowMap*> m_kShadowMaps;
    CVeskSgCoronaVisibility* m_apkCoronaRecords[CORONA_RECORD_COUNT] = {};
    std::unique_ptr<CVeskSgTextureCache> m_pkTextureCache;
    int m_iExpireCount = 0;
};
