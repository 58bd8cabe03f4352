#pragma once
// An effect that switches and dims the scene's lights and projected textures by animations: the
// lights and texture effects below its node (or below the node "TargetName" names) are its own; it
// can choose which nodes they light ("AffectedNodes") and register them with the visibility
// manager as effect cones of a radius ("AutoUpdate"), so that the track's chunks take them up.
// Switching the effect off freezes its animations where they are; it leaves the lights as they
// are.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgLight.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectAnimatedLight : public CEffect {
public:
    // The enable animation's value above which the lights are on.
    static constexpr float kOnThreshold = 0.001f;

    CEffectAnimatedLight(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectAnimatedLight() override;

    // The kind's creation steps after the effect's Load: the animations, the lights and texture
    // effects of the target, the affected nodes, the cone settings, the lights put out when the
    // effect starts off, and the update asked for when needed.
    void Setup(SgAVObject* pkNode, CVeskIniFile* pkIni);
    // While switched on, the animations advance and switch and dim the lights; then the cones
    // follow their lights.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // With AutoUpdate, a cone for every light and texture effect; the cones go back on detach.
    void OnVizMgrAttached() override;
    void OnVizMgrDetached() override;
    // Switched on with an animation to play (the effect binds no node).
    bool WantsUpdate() const override;
    // Every light and texture effect on or off.
    virtual void SetLightsOn(bool bOn);

    int GetLightCount() const { return m_kLights.GetCount(); }
    SgLight* GetLight(int i) const { return m_kLights[i]; }
    int GetTextureEffectCount() const { return m_kTextureEffects.GetCount(); }
    SgTextureEffect* GetTextureEffect(int i) const { return m_kTextureEffects[i]; }
    int GetConeCount() const { return m_kCones.GetCount(); }
    CVeskGameLevelVizMgr::CEffectCone* GetCone(int i) const { return m_kCones[i].Get(); }
    bool GetAutoUpdate() const { return m_bAutoUpdate; }
    float GetAutoUpdateRadius() const { return m_fAutoUpdateRadius; }

private:
    // Every light below the node, then every texture effect, descending through child nodes.
    void CollectLights(SgAVObject* pkNode);
    void CollectTextureEffects(SgAVObject* pkNode);
    void ReadAffectedNodes(SgAVObject* pkNode, CVeskIniFile* pkIni);
    // The dynamic effect of each cone, in cone order: the lights, then the texture effects.
    SgDynamicEffect* ConeEffect(int i) const;
    void PlaceCones();
    void ReleaseCones();

    bool m_bAutoUpdate = false;
    float m_fAutoUpdateRadius = 0.0f;
    CVeskRCPtr<CVeskGameObjectFloatAnimationProperty> m_spEnableAnimation;
    CVeskRCPtr<CVeskGameObjectFloatAnimationProperty> m_spDimmerAnimation;
    CVeskArray<SgPointer<SgLight>> m_kLights;
    CVeskArray<SgPointer<SgTextureEffect>> m_kTextureEffects;
    CVeskArray<CVeskRCPtr<CVeskGameLevelVizMgr::CEffectCone>> m_kCones;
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
