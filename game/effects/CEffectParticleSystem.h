#pragma once
// An effect that runs a particle system of its own: particles launched from pads at its node (or at
// the particles of another system, through events), each flying, circling and fading by the
// description of the node's text. The type is updated every frame and owns what the level's
// particle systems share.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/CEffect.h"
#include "game/effects/CEffectParticle.h"
#include "game/effects/CEffectParticleSgCache.h"
#include "game/effects/CEffectParticleSystemSettings.h"
#include "game/effects/CEffectParticleSystemStats.h"
#include "game/objects/CVeskGameObjectType.h"

class CVeskGameLevel;

class CEffectParticleSystem : public CEffect {
public:
    CEffectParticleSystem(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectParticleSystem() override;

    // The description: without settings read from the node's text (sharing the type's render
    // properties); with settings, a copy of them whose pads are read again from the text against
    // the node, with its own copy of the rate animation.
    void Setup(SgAVObject* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel, const CEffectParticleSystemSettings* pkSettings);
    // The last step of a creation: the node bound and the object updated when it wants to be.
    void ActivateAfterSetup(SgAVObject* pkNode);

    CEffectParticleSystemSettings* GetSettings() const { return m_spSettings.Get(); }
    int GetParticleCount() const { return m_kParticles.GetCount(); }
    CEffectParticle* GetParticle(int i) const { return m_kParticles[i].Get(); }

private:
    CVeskArray<CVeskRCPtr<CEffectParticle>> m_kParticles;
    CVeskRCPtr<CEffectParticleSystemSettings> m_spSettings;
};

class CEffectParticleSystemType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectParticleSystem";

    CEffectParticleSystemType();
    ~CEffectParticleSystemType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;

    CEffectParticleSgCache* GetSgCache() const { return m_spSgCache.Get(); }
    CEffectParticleSystemStats* GetStats() const { return m_spStats.Get(); }

private:
    CVeskRCPtr<CEffectParticleSgCache> m_spSgCache;
    CVeskRCPtr<CEffectParticleSystemStats> m_spStats;
};
