/*
 * Builds dummy effects: the type's CreateObject runs the common effect creation for this type, and
 * NewInstance makes a CEffectDummy bound to this type.
 */
#include "game/effects/CEffectDummy.h"

CEffectDummy::CEffectDummy(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectDummy::~CEffectDummy() = default;

CEffectDummyType::CEffectDummyType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectDummyType::~CEffectDummyType() = default;

CVeskGameObject* CEffectDummyType::CreateObject(CVeskGameObjectDescription kDescription) {
    return CEffect::CreateForType(*this, kDescription, "EffectDummy%d");
}

CVeskGameObject* CEffectDummyType::NewInstance(const VeskString& kName) { return new CEffectDummy(kName, this); }
