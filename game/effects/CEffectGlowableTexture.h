#pragma once
// An effect that makes the textures of its target glow while it is on.
// For now it binds its node in its loaded mode and takes part in switching and events like every
// effect; its own settings and behaviour are still to come.
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectGlowableTexture : public CEffect {
public:
    CEffectGlowableTexture(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectGlowableTexture() override;
};

class CEffectGlowableTextureType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectGlowableTexture";

    CEffectGlowableTextureType();
    ~CEffectGlowableTextureType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
