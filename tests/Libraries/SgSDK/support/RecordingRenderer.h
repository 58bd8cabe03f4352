#pragma once
// A renderer for tests that draws nothing and logs every call it receives as one readable line:
// the operation's name and what was passed, e.g. "SetRenderTarget(tex1)". Objects are shown by the
// label given with Label(), else as "obj1", "obj2"... in order of first appearance; null is "null".
// Operations that return bool answer true unless a result is set with SetResult(name, value).
#include <map>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgRenderer.h"

class RecordingRenderer : public SgRenderer {
    SG_DECLARE_RTTI
public:
    RecordingRenderer() = default;
    // Logs "~RecordingRenderer" into the shared log, if one is set, since the own log dies with it.
    ~RecordingRenderer() override;

    // ---- The test's side.

    const std::vector<std::string>& Log() const { return m_kLog; }
    // The log's lines taken out, leaving it empty.
    std::vector<std::string> TakeLog();
    void ClearLog() { m_kLog.clear(); }
    void Label(const void* pvObject, const std::string& kLabel) { m_kLabels[pvObject] = kLabel; }
    std::string Describe(const void* pvObject);
    void SetResult(const std::string& kOperation, bool bResult) { m_kResults[kOperation] = bResult; }
    // When on, the lines of the draw and batch operations end with the current property and
    // effect state they find, as " with <state>, <effects>".
    void SetLogDrawStates(bool bOn) { m_bLogDrawStates = bOn; }
    // When on (with the draw states), the effect state is shown by what it holds instead of its
    // label: "{lights[a,b] projlights[c] shadows[] envmaps[d] env=d fog=null}".
    void SetLogEffectContents(bool bOn) { m_bLogEffectContents = bOn; }
    // When on, RenderScreenTexture lines end with the base texture and each rectangle where it
    // lands on this renderer's screen: " tex=<label> [x,y wxh at s,t rgba(r,g,b,a)]...".
    void SetLogScreenRects(bool bOn) { m_bLogScreenRects = bOn; }
    // The effect state as SetLogEffectContents shows it; "null" for none.
    std::string EffectContents(const SgDynamicEffectState* pkEffects);
    // When set, every line also goes to this log, prefixed with the renderer's name and ": ", so
    // that tests can see the order of calls across several renderers.
    void SetSharedLog(std::vector<std::string>* pkShared, const std::string& kName) {
        m_pkSharedLog = pkShared;
        m_kName = kName;
    }

    unsigned int m_uiScreenWidth = 640;
    unsigned int m_uiScreenHeight = 480;
    unsigned int m_uiScreenBitDepth = 32;
    unsigned int m_uiFlags = 0;

    // ---- The renderer's operations.

    const char* GetDisplayModeValue() const override;
    unsigned int GetFlags() const override;
    const SgPixelFormat* FindTextureFormat(unsigned int uiPixelLayout, unsigned int uiMipMapMode,
                                           unsigned int uiAlphaFormat) override;
    unsigned int CheckRenderStates(SgPropertyState* pkProperties, SgDynamicEffectState* pkEffects) override;
    bool SetRenderTarget(SgRenderedTexture* pkTarget) override;
    bool DisplayFrame() override;
    bool ClearBuffer(const SgRect<float>* pkViewport, unsigned int uiFlags) override;
    bool GetStateOption() const override;
    bool SetStateOption(bool bOption) override;
    bool UseWBuffer(bool bWBuffer) override;
    unsigned int GetScreenWidth() const override;
    unsigned int GetScreenHeight() const override;
    unsigned int GetScreenBitDepth() const override;
    SgPixelData* TakeScreenShot(const SgRect<int>* pkRect) override;
    void Blt(SgBltSource* pkSource, const SgRect<int>* pkSourceRect, int iX, int iY) override;
    void SetDepthClear(float fValue) override;
    void SetBackgroundColor(const SgColor& kColor) override;
    void SetStencilClear(unsigned int uiValue) override;
    float GetMaxFogValue() const override;
    void SetMaxFogValue(float fValue) override;
    bool PrecacheTexture(SgTexture* pkTexture, unsigned int uiFirst, unsigned int uiSecond) override;
    void PurgeAllTextures(bool bPurgeLocked) override;
    void PurgeTexture(SgTexture* pkTexture) override;
    void SetTextureBudget(unsigned int uiBudget) override;
    unsigned int GetTextureBudget() const override;
    void SetBatchState(SgPropertyState* pkProperties, SgDynamicEffectState* pkEffects) override;
    void FlushBatch() override;
    void BatchTriShape(SgTriShapeData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                       const SgBound& kWorldBound) override;
    void BatchTriStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                        const SgBound& kWorldBound) override;
    bool BeginFrame() override;
    bool EndFrame() override;
    void SetCameraData(const SgPoint3& kWorldLocation, const SgPoint3& kWorldDirection, const SgPoint3& kWorldUp,
                       const SgPoint3& kWorldRight, const SgFrustum& kFrustum, const SgRect<float>& kViewport) override;
    void RenderTriShape(SgTriShapeData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                        const SgBound& kWorldBound) override;
    void RenderTriangles(SgTrianglesData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) override;
    void RenderTriStrip(SgTriStripData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) override;
    void RenderTriStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                         const SgBound& kWorldBound) override;
    void RenderParticles(SgParticlesData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) override;
    void RenderLines(SgLinesData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) override;
    void RenderScreenPolygon(SgScreenPolygon* pkPolygon) override;
    void RenderScreenTexture(SgScreenTexture* pkTexture) override;
    void SetCullPlaneMask(unsigned int uiFirst, unsigned int uiSecond, unsigned int uiThird,
                          unsigned int uiMask) override;
    void PurgeGeometryData(SgGeometryData* pkData) override;
    void PurgeMaterial(SgMaterialProperty* pkMaterial) override;
    void PurgeEffect(SgDynamicEffect* pkEffect) override;
    void ReleaseScreenTexture(SgScreenTexture* pkTexture) override;
    void PurgeSkinPartition(SgSkinPartition* pkPartition) override;
    void PurgeSkinInstance(SgSkinInstance* pkSkin) override;
    void PurgeScreenPolygon(SgScreenPolygon* pkPolygon) override;
    bool PrepareTexture(SgSourceTexture* pkTexture) override;
    bool PrepareRenderedTexture(SgRenderedTexture* pkTexture) override;
    void PreparePalette(SgPalette* pkPalette) override;
    bool PrepareBltSource(SgBltSource* pkSource) override;

    // Pieces of log lines, for tests that build expected lines.
    static std::string Text(const SgTransform& kTransform);
    static std::string Text(const SgBound& kBound);
    static std::string Text(const SgPoint3& kPoint);

private:
    void Record(const std::string& kLine) const;
    bool Result(const std::string& kOperation) const;
    std::string DrawStates();
    std::string DrawLine(const char* pcOperation, const void* pvData, const SgSkinInstance* pkSkin, bool bHasSkin,
                         const SgTransform& kWorld, const SgBound& kWorldBound);

    // Logging from const operations (the getters) is part of the double's job.
    mutable std::vector<std::string> m_kLog;
    std::map<const void*, std::string> m_kLabels;
    unsigned int m_uiNextAutoLabel = 1;
    std::map<std::string, bool> m_kResults;
    std::vector<std::string>* m_pkSharedLog = nullptr;
    std::string m_kName;
    float m_fMaxFogValue = 1.0f;
    bool m_bStateOption = false;
    bool m_bLogDrawStates = false;
    bool m_bLogEffectContents = false;
    bool m_bLogScreenRects = false;
    unsigned int m_uiTextureBudget = 0;
};
