/*
 * Builds the process-wide heap table on first use and keeps the registry of heap handles by heap
 * id. Create places the table in malloc'd memory and publishes it in the globals, then makes the
 * default heap and handle. RegisterHandle hands out the lowest free slot, and UnregisterHandle
 * clears a slot again. FindHeapContaining scans every slot for a heap whose chunks hold an
 * address.
 */
#include "Libraries/vesksupport2/VeskHeapTable.h"

#include <cstdlib>
#include <new>

#include "Libraries/vesksupport2/VeskHeap.h"
#include "Libraries/vesksupport2/VeskHeapGlobals.h"
#include "Libraries/vesksupport2/VeskHeapHandle.h"

VeskHeapTable* VeskHeapTable::Create() {
    VeskHeapGlobals& g = g_kVeskHeapGlobals;
    if (!g.m_pkHeapTable) {
        void* memory = malloc(sizeof(VeskHeapTable));
        if (!memory) return nullptr;
        // Published before the default handle registers itself in it.
        g.m_pkHeapTable = new (memory) VeskHeapTable();
        g.m_pkHeapTable->CreateDefaultHeap();
    }
    return g.m_pkHeapTable;
}

VeskHeapTable::VeskHeapTable() : m_apkHandles{}, m_pkDefaultHeap(nullptr), m_pkDefaultHandle(nullptr) {}

void VeskHeapTable::CreateDefaultHeap() {
    m_pkDefaultHeap = new VeskHeap(VeskHeapParams{});
    if (!m_pkDefaultHeap) return;
    m_pkDefaultHandle = new VeskHeapHandle(m_pkDefaultHeap, true, 0);
}

uint32_t VeskHeapTable::RegisterHandle(VeskHeapHandle* handle) {
    for (uint32_t id = 0; id < kMaxHeaps; ++id) {
        if (!m_apkHandles[id]) {
            m_apkHandles[id] = handle;
            return id;
        }
    }
    return VeskHeapHandle::kNoHeapId;
}

void VeskHeapTable::UnregisterHandle(uint32_t heapId, const VeskHeapHandle* handle) {
    // The handle comparison keeps an unregister with a stale id from clearing a slot that another
    // handle now holds.
    if (heapId < kMaxHeaps && m_apkHandles[heapId] == handle) m_apkHandles[heapId] = nullptr;
}

VeskHeap* VeskHeapTable::FindHeapContaining(const void* p) const {
    for (VeskHeapHandle* handle : m_apkHandles) {
        if (handle && handle->GetHeap() && handle->GetHeap()->Contains(p)) return handle->GetHeap();
    }
    return nullptr;
}
