#pragma once
// The heap table: 32 slots for heap handles, indexed by heap id, with the default heap and its
// handle (heap id 0). Made on first use from the C run time's heap and kept for the whole run.
#include <cstddef>
#include <cstdint>

#include "Libraries/vesksupport2/VeskHeapGlobals.h"
#include "Libraries/vesksupport2/VeskHeapUsedBlock.h"

class VeskHeap;
class VeskHeapHandle;

class VeskHeapTable {
public:
    static constexpr uint32_t kMaxHeaps = VeskHeapUsedBlock::kMaxHeapIds;

    // The process's table, made (with the default heap and handle) by the first call; null only
    // when the C run time's heap refuses the table.
    static VeskHeapTable* Get() {
        VeskHeapTable* table = g_kVeskHeapGlobals.m_pkHeapTable;
        return table ? table : Create();
    }

    // Puts the handle into the first free slot and returns its id (kNoHeapId when none is free).
    uint32_t RegisterHandle(VeskHeapHandle* handle);
    void UnregisterHandle(uint32_t heapId, const VeskHeapHandle* handle);
    VeskHeapHandle* GetHandle(uint32_t heapId) const { return heapId < kMaxHeaps ? m_apkHandles[heapId] : nullptr; }
    // The heap of a registered handle whose chunks hold the address, or null.
    VeskHeap* FindHeapContaining(const void* p) const;

    VeskHeap* GetDefaultHeap() const { return m_pkDefaultHeap; }
    VeskHeapHandle* GetDefaultHandle() const { return m_pkDefaultHandle; }

private:
    static VeskHeapTable* Create();
    VeskHeapTable();
    ~VeskHeapTable() = delete;
    void CreateDefaultHeap();

    VeskHeapHandle* m_apkHandles[kMaxHeaps];
    VeskHeap* m_pkDefaultHeap;
    VeskHeapHandle* m_pkDefaultHandle;
};
