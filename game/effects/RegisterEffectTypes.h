#pragma once
// Registers the effect object types ("ParticleSystem" and the other effects) with a level.
class CVeskGameLevel;
struct EffectPhysicsOptions;

// The effect types are not built yet, so nothing is registered; levels make their props and spawn
// points without particle systems until then.
void RegisterEffectTypes(CVeskGameLevel* pkLevel, const EffectPhysicsOptions* pkOptions);
