#pragma once
// The handles of one role a backend hands out: slots made on first use and kept for the
// backend's life, so that a handle held after its release stays recognisable. A new handle takes
// the lowest free slot below the limit, so a freed one is reused first.
#include <cstddef>
#include <memory>
#include <vector>

// T derives from the role's handle base and has a bool m_bInUse.
template <class T>
class MilesHandlePool {
public:
    explicit MilesHandlePool(size_t uiLimit) : m_uiLimit(uiLimit) {}

    // Handles in use beyond a lowered limit stay until they are released.
    void SetLimit(size_t uiLimit) { m_uiLimit = uiLimit; }
    size_t GetLimit() const { return m_uiLimit; }

    // Null when every slot below the limit is in use.
    T* Allocate() {
        for (size_t i = 0; i < m_uiLimit; ++i) {
            if (i == m_kSlots.size()) m_kSlots.push_back(std::make_unique<T>());
            T* pkSlot = m_kSlots[i].get();
            if (!pkSlot->m_bInUse) {
                pkSlot->m_bInUse = true;
                return pkSlot;
            }
        }
        return nullptr;
    }
    // The slot that is this handle, whether in use or not; null for a handle of another pool.
    template <class Handle>
    T* FindSlot(const Handle* pkHandle) const {
        for (const std::unique_ptr<T>& spSlot : m_kSlots) {
            if (static_cast<const Handle*>(spSlot.get()) == pkHandle) return spSlot.get();
        }
        return nullptr;
    }
    // The slot that is this handle when it is in use.
    template <class Handle>
    T* Find(const Handle* pkHandle) const {
        T* pkSlot = FindSlot(pkHandle);
        return pkSlot && pkSlot->m_bInUse ? pkSlot : nullptr;
    }
    // 1-based position of the slot, for names in logs.
    size_t NumberOf(const T* pkSlot) const {
        for (size_t i = 0; i < m_kSlots.size(); ++i) {
            if (m_kSlots[i].get() == pkSlot) return i + 1;
        }
        return 0;
    }
    template <class Function>
    void ForEachInUse(Function fnVisit) {
        for (std::unique_ptr<T>& spSlot : m_kSlots) {
            if (spSlot->m_bInUse) fnVisit(*spSlot);
        }
    }
    size_t CountInUse() const {
        size_t uiCount = 0;
        for (const std::unique_ptr<T>& spSlot : m_kSlots) uiCount += spSlot->m_bInUse ? 1 : 0;
        return uiCount;
    }

private:
    std::vector<std::unique_ptr<T>> m_kSlots;
    size_t m_uiLimit;
};
