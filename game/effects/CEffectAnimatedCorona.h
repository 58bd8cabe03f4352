#pragma once
// An effect that makes a light corona of the level blink by an animation: the node's text also
// makes a corona of the level's "Corona" type, which the effect keeps, binds its node to and
// takes as its listener, so that events reaching the effect switch the corona as well. While the
// effect is on, its enable animation ("CoronaEnableAnimation") lights the corona above 0.45.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"
#include "game/objects/CVeskGameObjectType.h"

class CVeskGameObjectCorona;

class CEffectAnimatedCorona : public CEffect {
public:
    // The animation's value above which the corona is lit.
    static constexpr float kOnThreshold = 0.45f;

    CEffectAnimatedCorona(const VeskString& kName, CVeskGameObjectType* pkType);
    // Lets go of the corona (it goes with its last handle).
    ~CEffectAnimatedCorona() override;

    // The kind's creation steps after the effect's Load: the animation read, the corona made from
    // the same description and bound, the first on flag set and the update asked for when needed.
    void Setup(const CVeskGameObjectDescription& kDescription);
    // While switched on, the animation advances by the frame's step and switches the corona.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // The node bound dynamically, or a living corona with an animation of more than one key.
    bool WantsUpdate() const override;

    CVeskGameObjectFloatAnimationProperty* GetEnableAnimation() const { return m_spEnableAnimation.Get(); }
    CVeskGameObjectCorona* GetCoronaObject() const;

private:
    void SetCoronaFromAnimation();

    CVeskRCPtr<CVeskGameObjectFloatAnimationProperty> m_spEnableAnimation;
    CVeskObjectRef m_kCorona;
};

class CEffectAnimatedCoronaType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectAnimatedCorona";

    CEffectAnimatedCoronaType();
    ~CEffectAnimatedCoronaType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
