#pragma once
// "ParticleSystem": the type that turns a scene node asking for smoke, dust, sparks or spray into a
// chain of particle systems, one per layer of its description (the node's own text or a shared INI
// file it names). The type owns what all its systems share and recycles it: particle records,
// particle geometry and the render properties.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTMap.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameObjectType.h"
#include "game/world/VeskSgSceneColorMorpher.h"

class CParticleSystem;
class CSgDirectedTriangles;
class CVeskSgTextureCache;
class SgTexture;
struct CParticle;

class CParticleSystemType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "ParticleSystem";
    static constexpr int BLEND_MODE_COUNT = 4;
    // The most particles one system may keep: 6 vertices each, rounded up to 16, still fit a
    // 16-bit vertex count.
    static constexpr int MAXIMUM_NUMBER_LIMIT = 10920;
    // Particle records are made this many at a time, side by side.
    static constexpr int PARTICLE_SLAB_SIZE = 256;

    // Without a texture cache the type makes its own.
    explicit CParticleSystemType(CVeskSgTextureCache* pkTextureCache = nullptr);
    ~CParticleSystemType() override;

    // Section "MorphColor" (when the file has one) becomes the colour morph; section
    // "ParticleSystem": "UseColorMorphByDefault" (the current value when missing).
    void ReadSettings(CVeskIniFile* pkIni);

    // The first system of the node's chain, or null without a node, with a "LayerCount" below 0
    // or when the shared INI file the node names is missing (logged).
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
    // Geometry systems gave back during the frame leaves the renderers' caches and becomes free.
    void Update(const CVeskGameFrameInfo& kInfo) override;

    // ---- The pools
    // A record from the free ones (the last one given back first), or one never lent before;
    // either counts as live. New records are cut in address order from slabs of
    // PARTICLE_SLAB_SIZE, so that the particles a system bears one after another lie one after
    // another in memory and its step walks them in a row.
    CParticle* GetParticle();
    void ReturnParticle(CParticle* pkParticle);
    // A geometry of the vertex count rounded up to a multiple of 16: a free one of exactly that
    // count (the last free one takes its place), else a new one kept for good; either is live.
    CSgDirectedTriangles* GetGeometry(int iVertexCount);
    // A geometry a system no longer draws with; purged and freed at the next Update.
    void RecycleGeometry(CSgDirectedTriangles* pkGeometry);
    int32_t GetLiveParticleCount() const { return m_iLiveParticles; }
    // The highest live count so far and how many records were ever lent.
    int32_t GetMostLiveParticles() const { return m_iMostLiveParticles; }
    int32_t GetAllocatedParticleCount() const { return m_iAllocatedParticles; }
    int32_t GetLiveGeometryCount() const { return m_iLiveGeometries; }
    int GetFreeGeometryCount() const { return m_kFreeGeometries.GetCount(); }
    CSgDirectedTriangles* GetFreeGeometry(int iIndex) const { return m_kFreeGeometries[iIndex]; }
    // Geometries the type ever made.
    int GetGeometryCount() const { return m_kAllGeometries.GetCount(); }
    // Quads the systems of this type have drawn, over every camera pass.
    void AddDrawnQuads(int iQuads) { m_iDrawnQuads += iQuads; }
    int64_t GetDrawnQuadCount() const { return m_iDrawnQuads; }

    // ---- Shared render properties, each made on first use
    // A blend mode outside 0..3 uses 0.
    SgAlphaProperty* GetAlphaProperty(int iBlendMode);
    SgTexturingProperty* GetTexturingProperty(SgTexture* pkTexture);
    SgZBufferProperty* GetZBufferProperty();
    SgVertexColorProperty* GetVertexColorProperty();
    SgFadeProperty* GetFadeProperty();
    CVeskSgTextureCache* GetTextureCache() const { return m_spTextureCache.Get(); }

    bool GetUseColorMorphByDefault() const { return m_bUseColorMorphByDefault; }
    bool HasColorMorph() const { return m_bHasColorMorph; }
    const VeskSgSceneColorMorphSettings& GetColorMorph() const { return m_kColorMorph; }
    // -1 until a race sets it (races use 0.6).
    void SetDefaultMinCameraLODAdjust(float fAdjust) { m_fDefaultMinCameraLODAdjust = fAdjust; }
    float GetDefaultMinCameraLODAdjust() const { return m_fDefaultMinCameraLODAdjust; }
    // -1: no range limit for systems that name none.
    float GetDefaultMaxVisibleRange() const { return m_fDefaultMaxVisibleRange; }

private:
    // One layer's system and particle sections, then its colour sets.
    void ReadLayer(CParticleSystem* pkSystem, CVeskIniFile* pkIni, int iLayer, const char* pcFileName);

    VeskSgSceneColorMorphSettings m_kColorMorph;
    bool m_bHasColorMorph = false;
    bool m_bUseColorMorphByDefault = true;
    CVeskRCPtr<CVeskSgTextureCache> m_spTextureCache;
    SgPointer<SgZBufferProperty> m_spZBuffer;
    SgPointer<SgVertexColorProperty> m_spVertexColor;
    SgPointer<SgAlphaProperty> m_aspAlpha[BLEND_MODE_COUNT];
    SgPointer<SgFadeProperty> m_spFade;
    SgTMap<intptr_t, SgPointer<SgTexturingProperty>> m_kTexturing{37};
    CVeskArray<CParticle*> m_kFreeParticles;
    // Every record lives in one of these, freed with the type.
    CVeskArray<CParticle*> m_kParticleSlabs;
    // The part of the newest slab not lent yet.
    CParticle* m_pkSlabNext = nullptr;
    CParticle* m_pkSlabEnd = nullptr;
    CVeskArray<CSgDirectedTriangles*> m_kFreeGeometries;
    CVeskArray<CSgDirectedTriangles*> m_kRecycleList;
    CVeskArray<SgPointer<CSgDirectedTriangles>> m_kAllGeometries;
    int64_t m_iDrawnQuads = 0;
    int32_t m_iLiveParticles = 0;
    int32_t m_iLiveGeometries = 0;
    int32_t m_iMostLiveParticles = 0;
    int32_t m_iAllocatedParticles = 0;
    float m_fDefaultMaxVisibleRange = -1.0f;
    float m_fDefaultMinCameraLODAdjust = -1.0f;
};
