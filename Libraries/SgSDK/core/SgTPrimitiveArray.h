#pragma once
// Plain value array (no virtual table): storage, capacity and count. Add doubles the capacity
// when the array is full.
#include <cstring>
#include <type_traits>

#include "Libraries/vesksupport2/VeskMem.h"

template <class T>
class SgTPrimitiveArray : public CVeskHeapObject {
    static_assert(std::is_trivially_copyable_v<T>, "SgTPrimitiveArray holds plain values only");

public:
    explicit SgTPrimitiveArray(unsigned int uiCapacity = 0) { Realloc(uiCapacity); }
    ~SgTPrimitiveArray() { VeskMem::Free(m_pBase, sizeof(T) * m_uiCapacity); }

    SgTPrimitiveArray(const SgTPrimitiveArray&) = delete;
    SgTPrimitiveArray& operator=(const SgTPrimitiveArray&) = delete;

    unsigned int GetSize() const { return m_uiCount; }
    unsigned int GetCapacity() const { return m_uiCapacity; }
    // Indices at or above the count read as a zero value.
    T GetAt(unsigned int uiIndex) const { return uiIndex < m_uiCount ? m_pBase[uiIndex] : T(); }
    const T* GetBase() const { return m_pBase; }

    // False when the array was full and larger storage could not be had; nothing is stored then.
    bool Add(const T& kValue) {
        const T kKept = kValue;  // may be an item of this array, which the growth moves
        if (m_uiCount == m_uiCapacity && !Realloc(m_uiCapacity ? 2 * m_uiCapacity : 1)) return false;
        m_pBase[m_uiCount++] = kKept;
        return true;
    }

    // Moves the items to new storage of the given capacity; items beyond it are dropped. False
    // when the storage cannot be had; the array is then unchanged.
    bool Realloc(unsigned int uiCapacity) {
        if (uiCapacity == m_uiCapacity) return true;
        T* pNew = nullptr;
        if (uiCapacity) {
            pNew = static_cast<T*>(VeskMem::Alloc(sizeof(T) * uiCapacity));
            if (!pNew) return false;
        }
        if (m_uiCount > uiCapacity) m_uiCount = uiCapacity;
        if (pNew && m_uiCount) memcpy(pNew, m_pBase, sizeof(T) * m_uiCount);
        VeskMem::Free(m_pBase, sizeof(T) * m_uiCapacity);
        m_pBase = pNew;
        m_uiCapacity = uiCapacity;
        return true;
    }

    // Forgets the items; the storage is kept.
    void RemoveAll() { m_uiCount = 0; }

private:
    T* m_pBase = nullptr;
    unsigned int m_uiCapacity = 0;
    unsigned int m_uiCount = 0;
};
