#include "Libraries/vesksupport2/VeskScratchPadAllocator.h"

#include "Libraries/vesksupport2/VeskHeapGlobals.h"
#include "Libraries/vesksupport2/VeskHeapHandle.h"

namespace VeskMem {

CScratchPadAllocator* CScratchPadAllocator::GetInstance() {
    VeskHeapGlobals& g = g_kVeskHeapGlobals;
    if (g.m_pkScratchPad) return g.m_pkScratchPad;

    VeskHeapParams params;
    params.m_uiChunkSize = kChunkSize;
    params.m_uiByteLimit = kByteLimit;
    params.m_uiPoolPageSize = kPoolPageSize;
    params.m_uiInitialSize = kInitialSize;
    // Room for the byte limit, the region's first 16 bytes and the alignment of each chunk.
    params.m_ulReserveSize = 2 * kByteLimit;
    // No tracking: the heap's own byte limit is the only one.
    VeskHeapHandle* handle = new VeskHeapHandle(params, false, 0);
    if (!handle) return nullptr;
    if (handle->GetHeapId() == VeskHeapHandle::kNoHeapId || !handle->GetHeap()) {
        delete handle;
        return nullptr;
    }
    CScratchPadAllocator* scratchPad = new CScratchPadAllocator(handle);
    if (!scratchPad) {
        delete handle;
        return nullptr;
    }
    g.m_pkScratchPad = scratchPad;
    return scratchPad;
}

void CScratchPadAllocator::ResetForTests() {
    VeskHeapGlobals& g = g_kVeskHeapGlobals;
    if (!g.m_pkScratchPad) return;
    for (int i = 0; i <= g.m_iCurrent; ++i) {
        if (g.m_apkAllocators[i] == g.m_pkScratchPad) return;
    }
    delete g.m_pkScratchPad;
    g.m_pkScratchPad = nullptr;
}

}  // namespace VeskMem
