#pragma once
// Switches the geometry of a scene subtree between its normal and its glowing texture: by a float
// animation ("GlowAnimation", glowing above 0.45: blinking signs, warning lights) or by the effect's
// switch through event words. The texture swap is the glowable object the sirens use as well.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/CEffect.h"
#include "game/effects/CGlowableObject.h"
#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"
#include "game/objects/CVeskGameObjectType.h"

class CEffectGlowableTexture : public CEffect {
public:
    // The animation's value above which the texture glows.
    static constexpr float kGlowThreshold = 0.45f;

    CEffectGlowableTexture(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectGlowableTexture() override;

    // The kind's creation steps after the effect's Load: the node bound, the animation read, the
    // target's geometry collected, the initial glow set and the update asked for when needed.
    void Setup(SgAVObject* pkNode, CVeskIniFile* pkIni);
    // While switched on, the animation advances by the frame's step and sets the glow.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // The node bound dynamically, or an animation of more than one key with something to glow.
    bool WantsUpdate() const override;

    CVeskGameObjectFloatAnimationProperty* GetGlowAnimation() const { return m_spGlowAnimation.Get(); }
    int GetGlowableCount() const { return m_kGlowables.GetCount(); }
    CGlowableObject* GetGlowable(int i) const { return m_kGlowables[i].Get(); }

protected:
    // A switch word sets every glowable to the new switch state.
    void OnEnabledChanged() override;

private:
    // Every geometry child gets a glowable; node children are collected one level deeper, except
    // below the start a node whose text names a game-object type, which belongs to that object.
    void Collect(SgAVObject* pkObject, int iDepth);
    void SetGlowing(bool bGlowing);

    CVeskRCPtr<CVeskGameObjectFloatAnimationProperty> m_spGlowAnimation;
    CVeskArray<CVeskRCPtr<CGlowableObject>> m_kGlowables;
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
