/*
 * Keeps the object's side of the holder. Its destructor and DestroyDetached clear the target, so
 * every handle reads null. The outside count subtracts the object's own reference from the
 * holder's count, and an object without a holder reports 0.
 */
#include "Libraries/vesksupport2/CVeskObjectWithRefProp.h"

#include "Libraries/vesksupport2/CVeskObjectRef.h"

CVeskObjectWithRefProp::~CVeskObjectWithRefProp() {
    if (m_spRefProp.IsValid()) {
        m_spRefProp->SetTarget(nullptr);
        // When no handle holds the holder, this release drops its count to zero and deletes it.
        m_spRefProp.Release();
    }
}

void CVeskObjectWithRefProp::GetRef(CVeskObjectRef& out) { out.m_spRefProp = CVeskObjectRefProp::GetOrCreate(this); }

int32_t CVeskObjectWithRefProp::GetExternalRefCount() const {
    return m_spRefProp.IsValid() ? m_spRefProp->GetRefCount() - 1 : 0;
}

void CVeskObjectWithRefProp::DestroyDetached(CVeskObjectWithRefProp* object) {
    if (!object) return;
    if (object->m_spRefProp.IsValid()) object->m_spRefProp->SetTarget(nullptr);
    delete object;
}
