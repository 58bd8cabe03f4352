/*
 * Binds a trigger to its target objects and passes entries into its volume on to them.
 * OnLevelCreated matches the pending target names against the node names of the level's objects,
 * moving each match from the name list into the target handles. OnPhantomEnter then asks
 * ShouldFire, which leaves the decision to the informant, and posts the entering object and the
 * event word to each target that still exists.
 */
#include "game/props/CVeskGameObjectTrigger.h"

#include <cstring>

#include "game/objects/CVeskGameLevel.h"
#include "game/physics/CPhysicalObject.h"

CVeskGameObjectTrigger::CVeskGameObjectTrigger(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObjectPhantom(kName, pkType) {}

CVeskGameObjectTrigger::~CVeskGameObjectTrigger() = default;

void CVeskGameObjectTrigger::Update(const CVeskGameFrameInfo&) {}

void CVeskGameObjectTrigger::OnLevelCreated() {
    CVeskGameLevel* pkLevel = GetLevel();
    if (!pkLevel) return;
    // Objects are scanned in level order, and the scan stops once every name is bound. Each name
    // binds only the first object that matches it, so a name listed twice binds two objects.
    for (int i = 0; i < pkLevel->GetObjectCount() && !m_kTargetNames.IsEmpty(); ++i) {
        CVeskGameObject* pkObject = pkLevel->GetObject(i);
        if (!pkObject || !pkObject->GetNode() || pkObject->GetUpdateParent()) continue;
        const char* pcNodeName = pkObject->GetNode()->GetName();
        if (!pcNodeName) continue;
        for (int j = 0; j < m_kTargetNames.GetCount(); ++j) {
            if (std::strcmp(m_kTargetNames[j].GetText(), pcNodeName) != 0) continue;
            m_kTargets.Add(CVeskObjectRef(pkObject));
            m_kTargetNames.RemoveAt(j);
            break;
        }
    }
}

void CVeskGameObjectTrigger::OnPhantomEnter(CPhysicalObject* pkOther, PkPhantom*) {
    if (!ShouldFire(pkOther)) return;
    // A target may remove objects while it is told, so each handle is asked again.
    for (int i = 0; i < m_kTargets.GetCount(); ++i) {
        auto* pkTarget = static_cast<CVeskGameObject*>(m_kTargets[i].Get());
        // A target is not told about an object it owns itself.
        if (!pkTarget || pkTarget == pkOther->GetOwner()) continue;
        pkTarget->PostEvent(reinterpret_cast<intptr_t>(pkOther), m_kCustomValue);
    }
}

void CVeskGameObjectTrigger::OnPhantomLeave(CPhysicalObject*, PkPhantom*) {}

bool CVeskGameObjectTrigger::ShouldFire(CPhysicalObject* pkEntering) {
    return m_spInformant.IsValid() && m_spInformant->ShouldFire(this, pkEntering);
}
