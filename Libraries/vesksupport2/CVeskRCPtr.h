#pragma once
// Owning pointer to a reference-counted object (CVeskRC or CVeskRCCopyAble): taking an object adds
// a reference, letting it go releases one. One pointer word, so arrays of them are word arrays.
#include "Libraries/vesksupport2/VeskMem.h"

template <class T>
class CVeskRCPtr : public CVeskHeapObject {
public:
    CVeskRCPtr() = default;
    CVeskRCPtr(T* object) : m_pObject(object) {
        if (m_pObject) m_pObject->AddRef();
    }
    CVeskRCPtr(const CVeskRCPtr& other) : m_pObject(other.m_pObject) {
        if (m_pObject) m_pObject->AddRef();
    }
    ~CVeskRCPtr() {
        if (m_pObject) m_pObject->Release();
    }

    // The new object gains its reference before the old one is released, so assigning the object
    // already held never lets it die.
    CVeskRCPtr& operator=(T* object) {
        if (object) object->AddRef();
        if (m_pObject) m_pObject->Release();
        m_pObject = object;
        return *this;
    }
    CVeskRCPtr& operator=(const CVeskRCPtr& other) { return *this = other.m_pObject; }
    void Set(T* object) { *this = object; }
    void AssignRaw(T* object) { *this = object; }
    void CopyFrom(const CVeskRCPtr& other) { *this = other.m_pObject; }

    // Releases the object and leaves the pointer null.
    void Release() {
        T* object = m_pObject;
        m_pObject = nullptr;
        if (object) object->Release();
    }
    void ReleaseIfSet() { Release(); }

    T* Get() const { return m_pObject; }
    T* GetPtr() const { return m_pObject; }
    bool IsNull() const { return m_pObject == nullptr; }
    bool IsValid() const { return m_pObject != nullptr; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }

    bool operator==(const T* object) const { return m_pObject == object; }
    bool operator!=(const T* object) const { return m_pObject != object; }
    bool operator==(const CVeskRCPtr& other) const { return m_pObject == other.m_pObject; }
    bool operator!=(const CVeskRCPtr& other) const { return m_pObject != other.m_pObject; }

    // Destroys a holder that was itself allocated on the heap: releases the object, frees the cell.
    static void DeleteHolder(CVeskRCPtr* holder) { delete holder; }

private:
    T* m_pObject = nullptr;
};
