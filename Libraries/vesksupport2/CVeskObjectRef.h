#pragma once
// A counted handle to a CVeskObjectWithRefProp through the object's shared holder. A handle that
// outlives its object reads null. Handles own their object together: the last handle to be
// destroyed destroys it, unless its owner destroyed it first. Assigning to a handle only lets go
// of the old object, it never destroys it.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRefProp.h"
#include "Libraries/vesksupport2/CVeskObjectWithRefProp.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CVeskObjectRef : public CVeskHeapObject {
public:
    CVeskObjectRef() = default;
    CVeskObjectRef(CVeskObjectWithRefProp* object);
    // Shares the holder as it is, even when its object is gone (moves between storages copy
    // handles this way).
    CVeskObjectRef(const CVeskObjectRef& other) = default;
    ~CVeskObjectRef() { Release(); }

    CVeskObjectRef& operator=(const CVeskObjectRef& other);
    CVeskObjectRef& operator=(CVeskObjectWithRefProp* object);

    // The object, or null when the handle is empty or its object is gone.
    CVeskObjectWithRefProp* Get() const { return m_spRefProp.IsValid() ? m_spRefProp->GetTarget() : nullptr; }
    // The holder's target without testing for an empty handle.
    CVeskObjectWithRefProp* GetUnchecked() const { return m_spRefProp->GetTarget(); }
    // True when the handle is empty or its object is gone.
    bool IsNull() const { return Get() == nullptr; }
    CVeskObjectRefProp* GetRefProp() const { return m_spRefProp.Get(); }

    // Destroys the object when this is the last handle to it, then lets go of the holder; the
    // handle is empty afterwards.
    void Release();

    static void DeleteHolder(CVeskObjectRef* holder) { delete holder; }

private:
    friend class CVeskObjectWithRefProp;
    CVeskRCPtr<CVeskObjectRefProp> m_spRefProp;
};

// Clearing an array of handles first destroys every object that only this array still names
// (one outside reference), while all the handles are still in place; then the handles go.
template <>
struct CVeskArrayClearHook<CVeskObjectRef> {
    static void BeforeClear(CVeskArray<CVeskObjectRef>& array);
};
