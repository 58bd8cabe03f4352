/*
 * Implements the handle's assignments and its release, along with the array-clear hook. Handles
 * share the object's holder, so a handle's last release, or an array clear, destroys the target
 * only while no other handle remains.
 */
#include "Libraries/vesksupport2/CVeskObjectRef.h"

CVeskObjectRef::CVeskObjectRef(CVeskObjectWithRefProp* object) {
    if (object) m_spRefProp = CVeskObjectRefProp::GetOrCreate(object);
}

CVeskObjectRef& CVeskObjectRef::operator=(const CVeskObjectRef& other) {
    if (&other == this) return *this;
    // A handle whose object is gone is emptied, not pointed at the dead holder as the copy
    // constructor would.
    if (other.Get())
        m_spRefProp = other.m_spRefProp;
    else
        m_spRefProp.Release();
    return *this;
}

CVeskObjectRef& CVeskObjectRef::operator=(CVeskObjectWithRefProp* object) {
    if (object)
        m_spRefProp = CVeskObjectRefProp::GetOrCreate(object);
    else
        m_spRefProp.Release();
    return *this;
}

void CVeskObjectRef::Release() {
    CVeskObjectRefProp* prop = m_spRefProp.Get();
    // A count of 2 is the object's own reference plus this handle's, so no other handle names the
    // object.
    if (prop && prop->GetTarget() && prop->GetRefCount() == 2) {
        // The object's own reference and this handle's are all that is left.
        CVeskObjectWithRefProp* target = prop->GetTarget();
        // The target is cleared before the delete, and the holder stays alive through this
        // handle's reference until the line after the block.
        prop->SetTarget(nullptr);
        delete target;
    }
    m_spRefProp.Release();
}

void CVeskArrayClearHook<CVeskObjectRef>::BeforeClear(CVeskArray<CVeskObjectRef>& array) {
    for (int i = 0; i < array.GetCount(); ++i) {
        CVeskObjectWithRefProp* target = array.GetAt(i)->Get();
        // An outside count of 1 means this array's handle is the only one. The destroyed object's
        // handle then reads null, so the handle's own release later deletes nothing.
        if (target && target->GetExternalRefCount() == 1) CVeskObjectWithRefProp::DestroyDetached(target);
    }
}
