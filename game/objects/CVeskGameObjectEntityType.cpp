/*
 * Builds an entity for a scene node. The object is bound to the node in static mode, and optional
 * physics and sound parts come from the node's INI sections. RemoveObjectGraphics is then called
 * with false.
 */
#include "game/objects/CVeskGameObjectEntityType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameObjectEntity.h"
#include "game/objects/CVeskGameObjectPhysics.h"

CVeskGameObjectEntityType::CVeskGameObjectEntityType(const VeskString& kName) : CVeskGameObjectType(kName) {}

CVeskGameObjectEntityType::~CVeskGameObjectEntityType() = default;

CVeskGameObject* CVeskGameObjectEntityType::NewInstance(const VeskString& kName) {
    return new CVeskGameObjectEntity(kName, this);
}

CVeskGameObject* CVeskGameObjectEntityType::CreateObject(CVeskGameObjectDescription kDescription) {
    CVeskGameObject* pkObject = NewInstanceForNode(kDescription.m_spNode, CVeskGameObject::VIZ_STATIC);
    auto* pkEntity = dynamic_cast<CVeskGameObjectEntity*>(pkObject);
    CVeskIniFile* pkIni = kDescription.m_pkIni;
    if (pkEntity && pkIni) {
        if (pkIni->FindSection("Physics")) {
            auto* pkPhysics = new CVeskGameObjectPhysics;
            // The part is handed to the entity before Create, so the entity owns and deletes it
            // whatever Create makes of it.
            pkEntity->SetPhysics(pkPhysics);
            pkPhysics->Create(pkEntity, pkIni, kDescription.m_pkLevel, kDescription.m_pkApplication, GetPhysicsFlags());
        }
        if (pkIni->FindSection("Sound")) {
            // A counted pointer holds the sound while it loads; once set, the entity's own pointer
            // keeps it.
            CVeskRCPtr<CVeskSoundProperty> spSound = new CVeskSoundProperty;
            spSound->Load(pkIni);
            pkEntity->SetSoundProperty(spSound.Get());
        }
    }
    RemoveObjectGraphics(pkObject, false);
    return pkObject;
}
