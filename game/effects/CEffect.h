#pragma once
// The base of the level's effects (animations, coronas, lights, sounds, bolts and the like): a game
// object made from a scene node's INI text, with an on/off switch that event words flip and that
// can carry its listeners along, the name by which other effects and the cameras find its node,
// and the visibility kind it is placed with. Effects switch only through their own SetEnabled; the
// game object's one-argument switch does nothing for them.
//
// Event words arrive through HandleEvent: the node's "EffectEvents" may rename a word once, the
// renamed word may flip the switch ("on", "off", "toggle", "Collide"), and the renamed word goes on
// to the listeners, so a chain of effects can relay one trigger's word under other names.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/CEffectEventTranslationList.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectDescription.h"

class CVeskIniFile;
class CVeskGameObjectType;

class CEffect : public CVeskGameObject {
public:
    CEffect(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffect() override;

    // Re-places the object in its visibility manager; effects that move call it last.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    bool IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) override;
    void SetEnabled(bool bEnabled) override;
    // Renames the word, flips the switch when the renamed word says so, then passes the renamed
    // word to the listeners.
    void HandleEvent(intptr_t iValue, const VeskString& kEvent) override;

    // Stores the switch (OnEnabledChanged when it changed); with bRecursive every listener that is
    // an effect is switched the same way, and so on down. Returns the number of listeners reached
    // (effects or not), 0 when not recursive.
    int SetEnabled(bool bOn, bool bRecursive);
    bool IsEffectEnabled() const { return m_bEnabled; }

    // The common keys of the node's text: [Effect] "VizType", "InitiallyEnabled", the node's
    // "EffectName", [EffectEvents], the depth-buffer keys of [EffectSgProperties] and the node's
    // children action. Missing sections are added to the text in memory only.
    virtual void Load(SgAVObject* pkNode, CVeskIniFile* pkIni);
    // Whether the level updates the effect every frame: a node placed dynamically.
    virtual bool WantsUpdate() const;

    // The "EffectName" of the effect's node.
    const VeskString& GetEffectName() const { return m_kEffectName; }
    void SetEffectName(const VeskString& kName) { m_kEffectName = kName; }
    // The visibility mode the effect binds its node with (VizMode; 2, static, until loaded).
    int GetEffectVizMode() const { return m_iEffectVizMode; }
    const CEffectEventTranslationList* GetEventTranslations() const { return m_spEventTranslations.Get(); }

    // ---- The creation sequence the effect types share
    // Advances the shared effect random value when the node's [Effect] "NewRandomSeed" says so.
    static void AdvanceRandomSeedIfAsked(CVeskIniFile* pkIni);
    // The seed step, then the type's new object under the name formatted from the format with the
    // type's created count (or, with bTypeNameFirst, from the type's name and the count), loaded
    // from the node; null when the type makes no effect. The kind's own steps follow.
    static CEffect* CreateForType(CVeskGameObjectType& kType, const CVeskGameObjectDescription& kDescription,
                                  const char* pcNameFormat, bool bTypeNameFirst = false);
    // The usual kind step: the node bound in the loaded mode, updated every frame when it wants to.
    void BindNodeAndActivate(SgAVObject* pkNode);
    // Adds the [Effect] keys with empty values where the file lacks them.
    static void DescribeEffectKeys(CVeskIniFile* pkIni, std::initializer_list<const char*> kKeys);
    // Where a description came from, for "Error.log": "node '<name>'" for a named node, otherwise
    // "file '<path>'" (the systems that events start read files against nodes of their own, which
    // have no name).
    static VeskString DescribeSourceForMessage(const SgAVObject* pkNode, const CVeskIniFile* pkIni);

protected:
    // Called after the switch changed.
    virtual void OnEnabledChanged();
    // The word after the node's translations.
    VeskString TranslateEvent(const VeskString& kWord) const;

private:
    void ReadVizType(SgAVObject* pkNode, CVeskIniFile* pkIni);
    void ApplyZBufferSettings(SgAVObject* pkNode, CVeskIniFile* pkIni);

    bool m_bEnabled = false;
    VeskString m_kEffectName;
    int m_iEffectVizMode = VIZ_STATIC;
    CVeskRCPtr<CEffectEventTranslationList> m_spEventTranslations;
};
