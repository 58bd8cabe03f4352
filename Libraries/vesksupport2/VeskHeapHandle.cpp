#include "Libraries/vesksupport2/VeskHeapHandle.h"

#include <cstdlib>

#include "Libraries/vesksupport2/VeskHeapTable.h"
#include "Libraries/vesksupport2/VeskHeapUsedBlock.h"
#include "Libraries/vesksupport2/VeskLog.h"

using B = VeskHeapUsedBlock;

namespace {

uint32_t Register(VeskHeapHandle* handle) {
    VeskHeapTable* table = VeskHeapTable::Get();
    return table ? table->RegisterHandle(handle) : VeskHeapHandle::kNoHeapId;
}

uint32_t UnitsOf(const void* data) { return B::Units(VeskHeap::ReadHeader(data)); }

}  // namespace

void* VeskHeapHandle::operator new(size_t size) noexcept { return malloc(size); }
void VeskHeapHandle::operator delete(void* p) noexcept { free(p); }

VeskHeapHandle::VeskHeapHandle(VeskHeap* heap, bool tracking, uint32_t byteLimit)
    : m_uiHeapId(kNoHeapId),
      m_pkHeap(heap),
      m_bTracking(tracking),
      m_iBytesInUse(0),
      m_uiByteLimit(byteLimit),
      m_bOwnsHeap(false) {
    m_uiHeapId = Register(this);
}

VeskHeapHandle::VeskHeapHandle(const VeskHeapParams& params, bool tracking, uint32_t byteLimit)
    : m_uiHeapId(kNoHeapId),
      m_pkHeap(nullptr),
      m_bTracking(tracking),
      m_iBytesInUse(0),
      m_uiByteLimit(byteLimit),
      m_bOwnsHeap(true) {
    m_uiHeapId = Register(this);
    if (m_uiHeapId == kNoHeapId) return;
    m_pkHeap = new VeskHeap(params);
    if (m_pkHeap && params.m_uiInitialSize) m_pkHeap->AddInitialChunk(params.m_uiInitialSize);
}

VeskHeapHandle::~VeskHeapHandle() {
    if (m_uiHeapId != kNoHeapId) {
        if (VeskHeapTable* table = VeskHeapTable::Get()) table->UnregisterHandle(m_uiHeapId, this);
    }
    if (m_bOwnsHeap) delete m_pkHeap;
}

bool VeskHeapHandle::PassesLimit(size_t size) const {
    return !m_bTracking || m_uiByteLimit == 0 || int64_t(m_iBytesInUse) + int64_t(size) <= int64_t(m_uiByteLimit);
}

// The count is a 32-bit word as it always was; it wraps instead of overflowing.
void VeskHeapHandle::Count(int64_t bytes) {
    m_llBytesHeld += bytes;
    if (m_bTracking) m_iBytesInUse = static_cast<int32_t>(static_cast<uint32_t>(m_iBytesInUse) + static_cast<uint32_t>(bytes));
}

// A handle without a heap can have given out no block: whatever comes back is no block of it.
VeskHeap* VeskHeapHandle::HeapForFree() {
    if (!Usable()) VeskLowLevelAbort(B::kNotInHeapMessage, B::kFreeListSource, B::kNotInHeapLine);
    return m_pkHeap;
}

void* VeskHeapHandle::AllocWithSize(size_t size, size_t* granted) {
    void* p = Alloc(size);
    if (granted) {
        if (!p) {
            *granted = 0;
        } else if (size <= VeskHeapSmallPool::kMaxBytes) {
            *granted = (size + 3) & ~size_t(3);
        } else {
            *granted = B::UsableBytes(UnitsOf(p));
        }
    }
    return p;
}

void* VeskHeapHandle::Alloc(size_t size) {
    if (size == 0 || !Usable()) return nullptr;
    void* p = m_pkHeap->AllocSized(size, m_uiHeapId);
    if (p) Count(size <= VeskHeapSmallPool::kMaxBytes ? ((size - 1) & ~size_t(3)) + 4 : int64_t(UnitsOf(p)) * 16);
    return p;
}

void VeskHeapHandle::Free(void* p, size_t size) {
    // No request of 0 bytes gives a block, so there is nothing such a free could give back.
    if (!p || size == 0) return;
    HeapForFree()->FreeSized(p, size, m_uiHeapId);
    if (size <= VeskHeapSmallPool::kMaxBytes) {
        Count(-int64_t(((size - 1) & ~size_t(3)) + 4));
    } else {
        Count(-int64_t(VeskHeap::UnitsForBytes(size)) * 16);
    }
}

void* VeskHeapHandle::AllocObject(size_t size) {
    if (size == 0 || !Usable() || !PassesLimit(size)) return nullptr;
    void* p = m_pkHeap->AllocBytes(size, m_uiHeapId);
    if (p) Count(int64_t(UnitsOf(p)) * 16);
    return p;
}

void VeskHeapHandle::FreeObject(void* p) {
    if (!p) return;
    Count(-int64_t(HeapForFree()->FreeBlock(p, m_uiHeapId)) * 16);
}

void* VeskHeapHandle::Realloc(void* p, size_t size) {
    if (!p) return AllocObject(size);
    if (size == 0) {
        FreeObject(p);
        return nullptr;
    }
    if (!PassesLimit(size)) return nullptr;
    uint32_t oldUnits = 0;
    void* q = HeapForFree()->ReallocBlock(p, size, m_uiHeapId, &oldUnits);
    if (q) Count((int64_t(UnitsOf(q)) - int64_t(oldUnits)) * 16);
    return q;
}

void* VeskHeapHandle::AllocAligned(size_t alignment, size_t size) {
    if (size == 0 || !Usable() || !PassesLimit(size)) return nullptr;
    const uint32_t units = VeskHeap::UnitsForBytes(size);
    if (!units || alignment > 0xFFFFFFFFu) return nullptr;
    void* p = m_pkHeap->AllocAlignedUnits(units, static_cast<uint32_t>(alignment), m_uiHeapId);
    if (p) Count(int64_t(UnitsOf(p)) * 16);
    return p;
}
