#pragma once
// The scene parts the effect particle systems of a level share, with a texture cache of their own;
// owned by the particle system effect type. It holds nothing yet: the particle systems' settings
// and drawing are still to come.
class CEffectParticleSgCache {
public:
    CEffectParticleSgCache() = default;
    CEffectParticleSgCache(const CEffectParticleSgCache&) = delete;
    CEffectParticleSgCache& operator=(const CEffectParticleSgCache&) = delete;
};
