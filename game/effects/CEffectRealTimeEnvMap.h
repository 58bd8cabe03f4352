#pragma once
// A placed effect that binds its node and takes part in switching and events, with no behaviour of
// its own: a trigger can name its node, and its listeners hear what it relays.
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectRealTimeEnvMap : public CEffect {
public:
    CEffectRealTimeEnvMap(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectRealTimeEnvMap() override;
};

class CEffectRealTimeEnvMapType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectRealTimeEnvMap";

    CEffectRealTimeEnvMapType();
    ~CEffectRealTimeEnvMapType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
