/*
 * Creates phantom objects. Each phantom is bound to its node in static mode. Its physics is built
 * from the node's settings as a fixed object, and its kit body is turned into a kit phantom that
 * reports to a new listener tied to the phantom. Graphics removal runs last, with the INI text.
 */
#include "game/objects/CVeskGameObjectPhantomType.h"

#include "game/objects/CVeskGameObjectPhantom.h"
#include "game/objects/CVeskGamePhantomListener.h"
#include "game/physics/CPhysicalObject.h"
#include "platform/physkit/PkEnvironment.h"

CVeskGameObjectPhantomType::CVeskGameObjectPhantomType(const VeskString& kName) : CVeskGameObjectType(kName) {}

CVeskGameObjectPhantomType::~CVeskGameObjectPhantomType() = default;

CVeskGameObject* CVeskGameObjectPhantomType::NewInstance(const VeskString& kName) {
    return new CVeskGameObjectPhantom(kName, this);
}

void CVeskGameObjectPhantomType::CreatePhantomPhysics(CVeskGameObjectPhantom* pkObject, CVeskIniFile* pkIni,
                                                      CVeskGameLevel* pkLevel, CVeskSgApplication* pkApplication) {
    CVeskGameObjectPhysics& kPhysics = pkObject->GetPhysics();
    kPhysics.NewTemplate();
    kPhysics.ReadSettings(pkObject, pkIni, pkLevel, pkApplication, 0);
    // Fixed is forced between reading and creating, so it overrides whatever the [Physics] type
    // gave.
    kPhysics.GetTemplate()->fixed = true;
    kPhysics.CreatePhysicalObject(pkLevel);
    // The template is needed only for creation and is dropped at once.
    kPhysics.DeleteTemplate();
}

CVeskGameObject* CVeskGameObjectPhantomType::CreateObject(CVeskGameObjectDescription kDescription) {
    CVeskGameObject* pkObject = NewInstanceForNode(kDescription.m_spNode, CVeskGameObject::VIZ_STATIC);
    auto* pkPhantom = dynamic_cast<CVeskGameObjectPhantom*>(pkObject);
    // When a derived NewInstance returns another kind, the object is returned as is, with no
    // physics and no graphics removal.
    if (!pkPhantom) return pkObject;
    CreatePhantomPhysics(pkPhantom, kDescription.m_pkIni, kDescription.m_pkLevel, kDescription.m_pkApplication);
    CPhysicalObject* pkPhysical = pkPhantom->GetPhysics().GetPhysicalObject();
    // Without a physical object or kit body, no listener is made, but graphics removal still runs.
    if (PkBody* pkBody = pkPhysical ? pkPhysical->GetKitObject() : nullptr) {
        if (PkPhantom* pkKitPhantom = pkBody->GetEnvironment().MakePhantom(*pkBody)) {
            auto* pkListener = new CVeskGamePhantomListener(pkPhantom);
            pkPhantom->SetListener(pkListener);
            pkKitPhantom->AddListener(pkListener);
            // Collision is switched on only when the kit phantom was made.
            pkBody->SetCollisionEnabled(true);
        }
    }
    RemoveObjectGraphics(pkObject, true, kDescription.m_pkIni);
    return pkObject;
}
