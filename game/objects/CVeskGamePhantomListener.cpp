/*
 * Forwards enter and leave events from the kit's phantom to its game object, leaving out the
 * phantom's own body and any body without a physical object. Once the object is forgotten, events
 * are dropped until the phantom's deletion deletes the listener.
 */
#include "game/objects/CVeskGamePhantomListener.h"

#include "game/objects/CVeskGameObjectPhantom.h"
#include "game/physics/CPhysicalObject.h"
#include "platform/physkit/PkBody.h"

namespace {

// The physical object of the kit body that is not the phantom's own, or null.
CPhysicalObject* OtherObject(PkPhantom& kPhantom, PkBody& kObject) {
    // The phantom's own body touches it too; that one is never reported.
    return &kObject == &kPhantom.GetBody() ? nullptr : CPhysicalObject::FromKitObject(&kObject);
}

}  // namespace

void CVeskGamePhantomListener::OnObjectEntered(PkPhantom& kPhantom, PkBody& kObject) {
    // The object has already gone, so there is nobody to tell.
    if (!m_pkPhantom) return;
    if (CPhysicalObject* pkOther = OtherObject(kPhantom, kObject)) m_pkPhantom->OnPhantomEnter(pkOther, &kPhantom);
}

void CVeskGamePhantomListener::OnObjectLeft(PkPhantom& kPhantom, PkBody& kObject) {
    if (!m_pkPhantom) return;
    if (CPhysicalObject* pkOther = OtherObject(kPhantom, kObject)) m_pkPhantom->OnPhantomLeave(pkOther, &kPhantom);
}

void CVeskGamePhantomListener::OnPhantomDeleted(PkPhantom&) {
    if (m_pkPhantom) m_pkPhantom->ForgetListener();
    m_pkPhantom = nullptr;
    // This must come last: no member may be touched after it.
    delete this;
}
