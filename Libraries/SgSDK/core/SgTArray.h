#pragma once
// Growable array whose slots may be empty. T is a plain pointer, a plain 32-bit value or an
// SgPointer; an entry that tests false is empty. Clearing an entry keeps the indices of the others,
// and AddFirstEmpty fills the holes again.
//
// Size is one past the highest index stored and not dropped; the effective size counts the
// non-empty entries; the maximum size is the number of allocated slots. Every slot is
// value-initialised, so slots between the size and the maximum, and holes left by a SetAt past
// the size, read as empty.
#include <new>

#include "Libraries/vesksupport2/VeskMem.h"

template <class T>
class SgTArray : public CVeskHeapObject {
public:
    explicit SgTArray(unsigned int uiMaxSize = 1, unsigned int uiGrowBy = 1) : m_uiGrowBy(uiGrowBy) {
        m_pBase = Allocate(uiMaxSize);
        if (m_pBase) m_uiMaxSize = uiMaxSize;
    }
    virtual ~SgTArray() {
        RemoveAll();
        Deallocate(m_pBase, m_uiMaxSize);
    }

    SgTArray(const SgTArray&) = delete;
    SgTArray& operator=(const SgTArray&) = delete;

    unsigned int GetSize() const { return m_uiSize; }
    unsigned int GetEffectiveSize() const { return m_uiESize; }
    unsigned int GetAllocatedSize() const { return m_uiMaxSize; }
    unsigned int GetGrowBy() const { return m_uiGrowBy; }
    void SetGrowBy(unsigned int uiGrowBy) { m_uiGrowBy = uiGrowBy; }

    // Indices at or above the maximum size read as empty.
    const T& GetAt(unsigned int uiIndex) const {
        static const T s_kEmpty{};
        return uiIndex < m_uiMaxSize ? m_pBase[uiIndex] : s_kEmpty;
    }

    // Reallocates to exactly uiMaxSize slots, dropping the entries at and above it. False when the
    // storage cannot be had; the array is then unchanged.
    bool SetSize(unsigned int uiMaxSize) {
        if (uiMaxSize == m_uiMaxSize) return true;
        T* pNew = Allocate(uiMaxSize);
        if (!pNew && uiMaxSize) return false;
        for (unsigned int i = uiMaxSize; i < m_uiSize; ++i) {
            if (m_pBase[i]) --m_uiESize;
            m_pBase[i] = T();
        }
        if (m_uiSize > uiMaxSize) m_uiSize = uiMaxSize;
        for (unsigned int i = 0; i < m_uiSize; ++i) pNew[i] = m_pBase[i];
        Deallocate(m_pBase, m_uiMaxSize);
        m_pBase = pNew;
        m_uiMaxSize = uiMaxSize;
        return true;
    }

    // Ignored when the index is not below the maximum size.
    void SetAt(unsigned int uiIndex, const T& kValue) {
        if (uiIndex >= m_uiMaxSize) return;
        if (uiIndex >= m_uiSize) {
            m_uiSize = uiIndex + 1;
            if (kValue) ++m_uiESize;
        } else if (kValue && !m_pBase[uiIndex]) {
            ++m_uiESize;
        } else if (!kValue && m_pBase[uiIndex]) {
            --m_uiESize;
        }
        m_pBase[uiIndex] = kValue;
    }

    // Grows to uiIndex + grow-by slots when needed. Returns the index, or -1 when the slot could
    // not be had (no storage, or a grow-by of 0 on a full array).
    int SetAtGrow(unsigned int uiIndex, const T& kValue) {
        if (uiIndex >= m_uiMaxSize) {
            // The value may be an entry of this array, which the growth moves.
            const T kKept = kValue;
            SetSize(uiIndex + m_uiGrowBy);
            if (uiIndex >= m_uiMaxSize) return -1;
            SetAt(uiIndex, kKept);
        } else {
            SetAt(uiIndex, kValue);
        }
        return static_cast<int>(uiIndex);
    }

    int Add(const T& kValue) { return SetAtGrow(m_uiSize, kValue); }

    // The first empty slot below the size takes the value, else it goes at the end. An empty
    // value is not stored: -1.
    int AddFirstEmpty(const T& kValue) {
        if (!kValue) return -1;
        for (unsigned int i = 0; i < m_uiSize; ++i) {
            if (!m_pBase[i]) {
                m_pBase[i] = kValue;
                ++m_uiESize;
                return static_cast<int>(i);
            }
        }
        return SetAtGrow(m_uiSize, kValue);
    }

    // Removes the entry and moves the last used entry into its slot; the order of the others is
    // not kept. An index at or above the size returns an empty value.
    T RemoveAtAndFill(unsigned int uiIndex) {
        if (uiIndex >= m_uiSize) return T();
        T kRemoved = m_pBase[uiIndex];
        const unsigned int uiLast = m_uiSize - 1;
        if (uiIndex != uiLast) m_pBase[uiIndex] = m_pBase[uiLast];
        m_pBase[uiLast] = T();
        --m_uiSize;
        if (kRemoved) --m_uiESize;
        return kRemoved;
    }

    // Empties every used slot; the storage is kept.
    void RemoveAll() {
        for (unsigned int i = 0; i < m_uiSize; ++i) m_pBase[i] = T();
        m_uiSize = 0;
        m_uiESize = 0;
    }

private:
    static T* Allocate(unsigned int uiCount) {
        if (!uiCount) return nullptr;
        T* p = static_cast<T*>(VeskMem::Alloc(sizeof(T) * uiCount));
        if (p) {
            for (unsigned int i = 0; i < uiCount; ++i) new (p + i) T();
        }
        return p;
    }
    static void Deallocate(T* p, unsigned int uiCount) {
        if (!p) return;
        for (unsigned int i = 0; i < uiCount; ++i) p[i].~T();
        VeskMem::Free(p, sizeof(T) * uiCount);
    }

    T* m_pBase = nullptr;
    unsigned int m_uiMaxSize = 0;
    unsigned int m_uiSize = 0;
    unsigned int m_uiESize = 0;
    unsigned int m_uiGrowBy;
};
