#pragma once
// An effect that runs a particle system of its own: particles launched from pads at its node (or at
// the particles of another system, through events), flying, circling and fading by the description
// of the node's text, drawn as quads that face the camera (or a set direction), optionally with a
// fading ribbon behind each. Both geometries hang in world space under the level's scene root and
// are rebuilt only when the visibility pass is about to draw them. The type is updated every frame
// and owns what the level's particle systems share.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "Libraries/SgSDK/geometry/SgTriStripsData.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/CEffect.h"
#include "game/effects/particles/CEffectParticle.h"
#include "game/effects/particles/CEffectParticleSgCache.h"
#include "game/effects/particles/CEffectParticleSystemSettings.h"
#include "game/effects/particles/CEffectParticleSystemStats.h"
#include "game/objects/CVeskGameObjectType.h"

class CVeskGameLevel;
class SgCamera;

class CEffectParticleSystem : public CEffect {
public:
    // Four vertices a quad must still fit a 16-bit vertex count: quads beyond this are not drawn.
    static constexpr int MOST_QUADS = 16380;
    // The same bound for the vertices of all ribbons together.
    static constexpr int MOST_TRAIL_VERTICES = 65532;
    static_assert(2 * CEffectParticleTrailSettings::MOST_POINTS <= MOST_TRAIL_VERTICES);

    CEffectParticleSystem(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectParticleSystem() override;

    // The description (without settings read from the node's text, sharing the type's render
    // properties; with settings a copy of them whose pads are read again from the text against the
    // node, with its own copy of the rate animation), then the quads and, with trails, the ribbons
    // under the level's scene root. The object is bound to the quads, placed dynamically.
    void Setup(SgAVObject* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel, const CEffectParticleSystemSettings* pkSettings);

    // When switched on: the description's rate and pads, then Simulate; then the placement; with
    // AutoDelete the object goes once its pads finished and its last particle died.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Ages and moves the particles (the dead ones fire "DESTROY" and leave), emits from the pads
    // (new ones fire "CREATE") and sets the bounds of both geometries.
    void Simulate(const CVeskGameFrameInfo& kInfo);
    // Builds the geometry about to be drawn for the camera; false when there is nothing to draw.
    bool IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) override;
    // Always once bound (the quads are placed dynamically), or with a rate that animates.
    bool WantsUpdate() const override;

    // The ribbons of every trail of two points or more; false when there is none or trails are
    // not drawn.
    bool BuildTrailGeometry(SgCamera* pkCamera);
    // The quads of the particles; false when there is none or particles are not drawn.
    bool BuildQuads(SgCamera* pkCamera);

    CEffectParticleSystemSettings* GetSettings() const { return m_spSettings.Get(); }
    int GetParticleCount() const { return m_kParticles.GetCount(); }
    CEffectParticle* GetParticle(int i) const { return m_kParticles[i].Get(); }
    SgTriStrips* GetParticleGeometry() const { return m_spQuads; }
    SgTriShape* GetTrailGeometry() const { return m_spTrail; }
    int GetQuadCapacity() const { return m_iQuadCapacity; }
    // The triangles of the last ribbon build.
    int GetLastTrailTriangles() const { return m_iLastTrailTriangles; }
    // The most ribbon triangles of one build over every system of the run (reset for tests).
    static int GetMostTrailTriangles();
    static void ResetMostTrailTrianglesForTests();

private:
    void FireEvents(int iWord, CEffectParticle* pkParticle);
    CEffectParticleSystemStats* GetStats() const;

    CVeskArray<CVeskRCPtr<CEffectParticle>> m_kParticles;
    CVeskRCPtr<CEffectParticleSystemSettings> m_spSettings;
    SgPointer<SgTriStrips> m_spQuads;
    SgPointer<SgTriStripsData> m_spQuadData;
    int m_iQuadCapacity = 10;
    SgPointer<SgTriShape> m_spTrail;
    SgPointer<SgTriShapeData> m_spTrailData;
    int m_iTrailVertexCapacity = 10;
    int m_iTrailTriangleCapacity = 10;
    int m_iLastTrailTriangles = 0;
    bool m_bToldTooManyQuads = false;
    bool m_bToldTooManyTrailVertices = false;
};

class CEffectParticleSystemType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectParticleSystem";

    CEffectParticleSystemType();
    ~CEffectParticleSystemType() override;

    // The seed step, a new system set up from the node's text, the common effect keys, then
    // updated every frame when it wants to be.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;

    CEffectParticleSgCache* GetSgCache() const { return m_spSgCache.Get(); }
    CEffectParticleSystemStats* GetStats() const { return m_spStats.Get(); }

private:
    CVeskRCPtr<CEffectParticleSgCache> m_spSgCache;
    CVeskRCPtr<CEffectParticleSystemStats> m_spStats;
};
