#pragma once
// An effect whose node chases a target node through the world, slowing down near it.
// For now it binds its node in its loaded mode and takes part in switching and events like every
// effect; its own settings and behaviour are still to come.
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectPlanetoid : public CEffect {
public:
    CEffectPlanetoid(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectPlanetoid() override;
};

class CEffectPlanetoidType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectPlanetoid";

    CEffectPlanetoidType();
    ~CEffectPlanetoidType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
