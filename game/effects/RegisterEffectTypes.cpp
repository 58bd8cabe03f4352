#include "game/effects/RegisterEffectTypes.h"

void RegisterEffectTypes(CVeskGameLevel*, const EffectPhysicsOptions*) {}
