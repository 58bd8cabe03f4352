#pragma once
// An effect that plays a 3D sound at its node while it is on.
// For now it binds its node in its loaded mode and takes part in switching and events like every
// effect; its own settings and behaviour are still to come.
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectAnimatedSound : public CEffect {
public:
    CEffectAnimatedSound(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectAnimatedSound() override;
};

class CEffectAnimatedSoundType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectAnimatedSound";

    CEffectAnimatedSoundType();
    ~CEffectAnimatedSoundType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
