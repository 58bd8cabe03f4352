#pragma once
// The base of the level's effects (animations, coronas, lights, sounds, bolts and the like): a game
// object with an on/off switch that can carry its listeners along, and the name by which other
// effects and the cameras find it. Effects switch only through their own SetEnabled; the game
// object's one-argument switch does nothing for them.
#include "game/objects/CVeskGameObject.h"

class CEffect : public CVeskGameObject {
public:
    CEffect(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffect() override;

    void SetEnabled(bool bEnabled) override;
    // Stores the switch (OnEnabledChanged when it changed); with bRecursive every listener that is
    // an effect is switched the same way, and so on down. Returns the number of listeners reached
    // (effects or not), 0 when not recursive.
    int SetEnabled(bool bOn, bool bRecursive);
    bool IsEffectEnabled() const { return m_bEnabled; }

    // The "EffectName" of the effect's node.
    const VeskString& GetEffectName() const { return m_kEffectName; }
    void SetEffectName(const VeskString& kName) { m_kEffectName = kName; }

protected:
    // Called after the switch changed.
    virtual void OnEnabledChanged();

private:
    bool m_bEnabled = false;
    VeskString m_kEffectName;
};
