/*
 * The type creates these effects through the common effect creation and binds each node; nothing
 * else is read or set up.
 */
#include "game/effects/CEffectRealTimeEnvMap.h"

CEffectRealTimeEnvMap::CEffectRealTimeEnvMap(const VeskString& kName, CVeskGameObjectType* pkType)
    : CEffect(kName, pkType) {}

CEffectRealTimeEnvMap::~CEffectRealTimeEnvMap() = default;

CEffectRealTimeEnvMapType::CEffectRealTimeEnvMapType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectRealTimeEnvMapType::~CEffectRealTimeEnvMapType() = default;

CVeskGameObject* CEffectRealTimeEnvMapType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectRealTimeEnvMap%d");
    // A null result from the common creation is returned as it is.
    if (pkEffect) pkEffect->BindNodeAndActivate(kDescription.m_spNode);
    return pkEffect;
}

CVeskGameObject* CEffectRealTimeEnvMapType::NewInstance(const VeskString& kName) {
    return new CEffectRealTimeEnvMap(kName, this);
}
