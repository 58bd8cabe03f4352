/*
 * Builds physics objects from nodes: it binds the node, creates the body, then picks visibility
 * and activity.
 */
#include "game/objects/CVeskGameObjectWithPhysicsType.h"

#include "game/objects/CVeskGameObjectWithPhysics.h"

CVeskGameObjectWithPhysicsType::CVeskGameObjectWithPhysicsType() : CVeskGameObjectType("Physics") {}

CVeskGameObjectWithPhysicsType::CVeskGameObjectWithPhysicsType(const VeskString& kName) : CVeskGameObjectType(kName) {}

CVeskGameObjectWithPhysicsType::~CVeskGameObjectWithPhysicsType() = default;

CVeskGameObject* CVeskGameObjectWithPhysicsType::NewInstance(const VeskString& kName) {
    return new CVeskGameObjectWithPhysics(kName, this);
}

CVeskGameObject* CVeskGameObjectWithPhysicsType::CreateObject(CVeskGameObjectDescription kDescription) {
    // Starts out static; the mode is changed below once the body shows whether it moves.
    CVeskGameObject* pkObject = NewInstanceForNode(kDescription.m_spNode, CVeskGameObject::VIZ_STATIC);
    auto* pkWithPhysics = dynamic_cast<CVeskGameObjectWithPhysics*>(pkObject);
    // If NewInstance gave no physics object (a null, or a derived type's other class), it is
    // returned without a body.
    if (!pkWithPhysics) return pkObject;
    CVeskGameObjectPhysics& kPhysics = pkWithPhysics->GetPhysics();
    kPhysics.Create(pkObject, kDescription.m_pkIni, kDescription.m_pkLevel, kDescription.m_pkApplication,
                    GetPhysicsFlags());
    // The graphics are kept unless the node's INI asks for removal.
    RemoveObjectGraphics(pkObject, false);
    // Fixed bodies are taken out of updating and placed once, as fixed statics.
    if (kPhysics.IsMovable()) {
        pkObject->SetVizMode(CVeskGameObject::VIZ_DYNAMIC);
    } else {
        pkObject->SetActive(false);
        pkObject->SetVizMode(CVeskGameObject::VIZ_STATIC_FIXED);
    }
    return pkObject;
}
