#pragma once
// A loose physical object of the track (debris, cones, boxes) that takes part in the effects' event
// model: it is not an effect, only a physics object that renames event words by its node's
// "EffectEvents" before passing them on. For now that is all; its fading out and removal after
// use are still to come. The type keeps the race's defaults for these objects.
#include "game/effects/CEffectEventTranslationList.h"
#include "game/effects/CEffectTypeDefaults.h"
#include "game/objects/CVeskGameObjectWithPhysics.h"
#include "game/objects/CVeskGameObjectWithPhysicsType.h"

class CEffectPhysics : public CVeskGameObjectWithPhysics {
public:
    CEffectPhysics(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectPhysics() override;

    // Renames the word, then passes it to the listeners.
    void HandleEvent(intptr_t iValue, const VeskString& kEvent) override;

    CVeskRCPtr<CEffectEventTranslationList>& EventTranslations() { return m_spEventTranslations; }

private:
    CVeskRCPtr<CEffectEventTranslationList> m_spEventTranslations;
};

class CEffectPhysicsType : public CVeskGameObjectWithPhysicsType {
public:
    static constexpr const char* TYPE_NAME = "EffectPhysics";

    // Without defaults the record's constructor values hold.
    explicit CEffectPhysicsType(const CEffectTypeDefaults* pkDefaults);
    ~CEffectPhysicsType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;

    const CEffectTypeDefaults& GetDefaults() const { return m_kDefaults; }

private:
    CEffectTypeDefaults m_kDefaults;
};
