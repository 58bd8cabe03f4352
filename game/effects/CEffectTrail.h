#pragma once
// An effect that draws a fading ribbon behind its moving node.
// For now it binds its node in its loaded mode and takes part in switching and events like every
// effect; its own settings and behaviour are still to come.
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectTrail : public CEffect {
public:
    CEffectTrail(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectTrail() override;
};

class CEffectTrailType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectTrail";

    CEffectTrailType();
    ~CEffectTrailType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
