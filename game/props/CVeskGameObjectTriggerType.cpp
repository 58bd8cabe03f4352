/*
 * Builds a trigger through the phantom type's creation and then sets it up from the object's INI.
 * The event word comes from [Trigger] CustomValue, there is one target name per [TriggerTargets]
 * entry in entry order, and the trigger is not drawn.
 */
#include "game/props/CVeskGameObjectTriggerType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "game/objects/GameObjectCast.h"
#include "game/props/CVeskGameObjectTrigger.h"

CVeskGameObjectTriggerType::CVeskGameObjectTriggerType() : CVeskGameObjectPhantomType("Trigger") {}

CVeskGameObjectTriggerType::~CVeskGameObjectTriggerType() = default;

CVeskGameObject* CVeskGameObjectTriggerType::NewInstance(const VeskString& kName) {
    return new CVeskGameObjectTrigger(kName, this);
}

CVeskGameObject* CVeskGameObjectTriggerType::CreateObject(CVeskGameObjectDescription kDescription) {
    auto* pkTrigger = CastOrDelete<CVeskGameObjectTrigger>(CVeskGameObjectPhantomType::CreateObject(kDescription));
    // Without an INI the phantom is returned as the base created it: no event word, no targets,
    // and its viz mode unchanged.
    if (!pkTrigger || !kDescription.m_pkIni) return pkTrigger;
    CVeskIniFile* pkIni = kDescription.m_pkIni;
    // A missing CustomValue entry is added to the INI with an empty value, and that empty value is
    // then the word the trigger sends.
    pkTrigger->SetCustomValue(pkIni->GetOrAddSection("Trigger")->GetStringOrAdd("CustomValue", ""));
    if (const CVeskIniSection* pkTargets = pkIni->FindSection("TriggerTargets")) {
        for (int i = 0; i < pkTargets->GetEntryCount(); ++i)
            pkTrigger->AddTargetName(VeskIniEntryValue(*pkTargets->GetEntry(i)));
    }
    pkTrigger->SetVizMode(CVeskGameObject::VIZ_NONE);
    return pkTrigger;
}
