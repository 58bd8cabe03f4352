#pragma once
// Registers the thirteen level effect types ("EffectBolt", "EffectAnimationController" and the
// others) with a level, which then makes effects from the INI text of its scene nodes. The race
// registers its "ParticleSystem" type itself.
#include <vector>

class CVeskGameLevel;
class CVeskGameObjectType;
struct CEffectTypeDefaults;

// The effect types' names in the order they are registered.
inline constexpr const char* kEffectTypeNames[] = {
    "EffectBolt",          "EffectGlowableTexture", "EffectAnimatedCorona",  "EffectPlanetoid",
    "EffectTrail",         "EffectAnimatedLight",   "EffectAnimationController", "EffectPhysics",
    "EffectAnimatedSound", "EffectDummy",           "EffectRealTimeEnvMap",  "EffectParticleSystem",
    "EffectDeformerBend",
};
inline constexpr int kEffectTypeCount = static_cast<int>(sizeof(kEffectTypeNames) / sizeof(kEffectTypeNames[0]));

// The thirteen new types in their order of registration, owned by the caller.
std::vector<CVeskGameObjectType*> NewEffectTypes(const CEffectTypeDefaults* pkDefaults);
// The types in their fixed order; a type whose name the level holds already is dropped. The
// defaults (null: the record's constructor values) go to the physics effects.
void RegisterEffectTypes(CVeskGameLevel* pkLevel, const CEffectTypeDefaults* pkDefaults);
