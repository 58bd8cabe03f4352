#pragma once
// Registers the level effect types ("EffectBolt", "EffectAnimationController" and the others) with
// a level. The race registers its "ParticleSystem" type itself.
class CVeskGameLevel;
struct EffectPhysicsOptions;

// The effect types are not built yet, so nothing is registered; levels make their props and spawn
// points without effects until then.
void RegisterEffectTypes(CVeskGameLevel* pkLevel, const EffectPhysicsOptions* pkOptions);
