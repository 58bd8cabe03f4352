#pragma once
// An effect that switches and dims the scene's lights by animations.
// For now it binds its node in its loaded mode and takes part in switching and events like every
// effect; its own settings and behaviour are still to come.
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectAnimatedLight : public CEffect {
public:
    CEffectAnimatedLight(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectAnimatedLight() override;
};

class CEffectAnimatedLightType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectAnimatedLight";

    CEffectAnimatedLightType();
    ~CEffectAnimatedLightType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
