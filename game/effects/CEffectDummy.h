#pragma once
// An effect with nothing of its own: it carries the common keys (name, event translations, switch)
// so that other effects and listeners can reference and relay through it. It binds no node and is
// never updated.
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectDummy : public CEffect {
public:
    CEffectDummy(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectDummy() override;
};

class CEffectDummyType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectDummy";

    CEffectDummyType();
    ~CEffectDummyType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
