#pragma once
// An effect that draws a lightning bolt between its source and its target node.
// For now it binds its node in its loaded mode and takes part in switching and events like every
// effect; its own settings and behaviour are still to come.
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectBolt : public CEffect {
public:
    CEffectBolt(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectBolt() override;
};

class CEffectBoltType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectBolt";

    CEffectBoltType();
    ~CEffectBoltType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
