#pragma once
// An effect that makes a light corona of the level blink by an animation.
// For now it binds its node in its loaded mode and takes part in switching and events like every
// effect; its own settings and behaviour are still to come.
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectAnimatedCorona : public CEffect {
public:
    CEffectAnimatedCorona(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectAnimatedCorona() override;
};

class CEffectAnimatedCoronaType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectAnimatedCorona";

    CEffectAnimatedCoronaType();
    ~CEffectAnimatedCoronaType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
