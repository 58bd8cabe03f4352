/*
 * Creates one instance of each of the thirteen effect types and offers them to a level. A type the
 * level refuses is deleted here; accepted ones stay with the level.
 */
#include "game/effects/RegisterEffectTypes.h"

#include "game/effects/CEffectAnimatedCorona.h"
#include "game/effects/CEffectAnimatedLight.h"
#include "game/effects/CEffectAnimatedSound.h"
#include "game/effects/CEffectAnimationController.h"
#include "game/effects/CEffectBolt.h"
#include "game/effects/CEffectDeformerBend.h"
#include "game/effects/CEffectDummy.h"
#include "game/effects/CEffectGlowableTexture.h"
#include "game/effects/CEffectPhysics.h"
#include "game/effects/CEffectPlanetoid.h"
#include "game/effects/CEffectRealTimeEnvMap.h"
#include "game/effects/CEffectTrail.h"
#include "game/effects/particles/CEffectParticleSystem.h"
#include "game/objects/CVeskGameLevel.h"

// Only the physics type receives the defaults; pkDefaults is passed on as given, even when null.
std::vector<CVeskGameObjectType*> NewEffectTypes(const CEffectTypeDefaults* pkDefaults) {
    return {
        new CEffectBoltType,
        new CEffectGlowableTextureType,
        new CEffectAnimatedCoronaType,
        new CEffectPlanetoidType,
        new CEffectTrailType,
        new CEffectAnimatedLightType,
        new CEffectAnimationControllerType,
        new CEffectPhysicsType(pkDefaults),
        new CEffectAnimatedSoundType,
        new CEffectDummyType,
        new CEffectRealTimeEnvMapType,
        new CEffectParticleSystemType,
        new CEffectDeformerBendType,
    };
}

// Without a level nothing is created. Types are offered in the order of the list above.
void RegisterEffectTypes(CVeskGameLevel* pkLevel, const CEffectTypeDefaults* pkDefaults) {
    if (!pkLevel) return;
    for (CVeskGameObjectType* pkType : NewEffectTypes(pkDefaults))
        if (!pkLevel->RegisterObjectType(pkType)) delete pkType;
}
