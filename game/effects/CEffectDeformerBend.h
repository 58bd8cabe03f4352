#pragma once
// An effect that bends the geometry of its target.
// For now it binds its node in its loaded mode and takes part in switching and events like every
// effect; its own settings and behaviour are still to come.
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectDeformerBend : public CEffect {
public:
    CEffectDeformerBend(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectDeformerBend() override;
};

class CEffectDeformerBendType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectDeformerBend";

    CEffectDeformerBendType();
    ~CEffectDeformerBendType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
