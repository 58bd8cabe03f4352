#pragma once
// An effect that runs a particle system of its own at its node (sparks, smoke, dust). For now it
// binds its node in its loaded mode and takes part in switching and events like every effect; its
// launch pads, particles and drawing are still to come. The type is updated every frame and owns
// what the level's particle systems share.
#include <memory>

#include "game/effects/CEffect.h"
#include "game/effects/CEffectParticleSgCache.h"
#include "game/effects/CEffectParticleSystemStats.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectParticleSystem : public CEffect {
public:
    CEffectParticleSystem(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectParticleSystem() override;
};

class CEffectParticleSystemType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectParticleSystem";

    CEffectParticleSystemType();
    ~CEffectParticleSystemType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;

    CEffectParticleSgCache* GetSgCache() const { return m_pkSgCache.get(); }
    CEffectParticleSystemStats* GetStats() const { return m_pkStats.get(); }

private:
    std::unique_ptr<CEffectParticleSgCache> m_pkSgCache;
    std::unique_ptr<CEffectParticleSystemStats> m_pkStats;
};
