#pragma once
// What the effect particle systems of a level count between frames; owned by the particle system
// effect type. It counts nothing yet: the particle systems' simulation is still to come.
class CEffectParticleSystemStats {
public:
    CEffectParticleSystemStats() = default;
    CEffectParticleSystemStats(const CEffectParticleSystemStats&) = delete;
    CEffectParticleSystemStats& operator=(const CEffectParticleSystemStats&) = delete;
};
