/*
 * Implements the out-of-line half of the heap handle: registration with the heap table, the
 * tracking and limit switches, and the general paths that the header's in-line requests fall back
 * to. Each success adds the granted units or slot to one bytes-held count and each free takes them
 * off, and the bytes in use are read from that count.
 */
#include "Libraries/vesksupport2/VeskHeapHandle.h"

#include <cstdlib>

#include "Libraries/vesksupport2/VeskHeapTable.h"
#include "Libraries/vesksupport2/VeskHeapUsedBlock.h"
#include "Libraries/vesksupport2/VeskLog.h"

using B = VeskHeapUsedBlock;

namespace {

// With no heap table yet, the handle gets kNoHeapId and stays unusable.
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
      m_bLimited(tracking && byteLimit != 0),
      m_bOwnsHeap(false) {
    m_uiHeapId = Register(this);
    m_uiUsedTag = VeskHeap::UsedTag(m_uiHeapId);
}

VeskHeapHandle::VeskHeapHandle(const VeskHeapParams& params, bool tracking, uint32_t byteLimit)
    : m_uiHeapId(kNoHeapId),
      m_pkHeap(nullptr),
      m_bTracking(tracking),
      m_iBytesInUse(0),
      m_uiByteLimit(byteLimit),
      m_bLimited(tracking && byteLimit != 0),
      m_bOwnsHeap(true) {
    m_uiHeapId = Register(this);
    m_uiUsedTag = VeskHeap::UsedTag(m_uiHeapId);
    // Without a heap id no heap is made, so m_pkHeap stays null, every request is refused, and the
    // destructor deletes null.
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

void VeskHeapHandle::SetTracking(bool on) {
    // Resumes from the frozen figure: 1000 bytes held and 200 frozen give a start of 800, so after
    // 64 more bytes the bytes in use read 264.
    if (on && !m_bTracking) m_llTrackedFrom = m_llBytesHeld - m_iBytesInUse;
    // Freezes the figure before the flag changes, because GetBytesInUse reads the flag.
    if (!on && m_bTracking) m_iBytesInUse = GetBytesInUse();
    m_bTracking = on;
    m_bLimited = on && m_uiByteLimit != 0;
}

void VeskHeapHandle::SetByteLimit(uint32_t limit) {
    m_uiByteLimit = limit;
    m_bLimited = m_bTracking && limit != 0;
}

void VeskHeapHandle::NotABlock() { VeskLowLevelAbort(B::kNotInHeapMessage, B::kFreeListSource, B::kNotInHeapLine); }

void* VeskHeapHandle::AllocObjectGeneral(size_t size) {
    if (size == 0) return nullptr;
    // The in-line caller has already tested the limit. The count takes the whole units of the
    // block's header, not the requested size.
    void* p = m_pkHeap->AllocBytesGeneral(size, m_uiHeapId);
    if (p) Count(UnitBytes(p));
    return p;
}

void VeskHeapHandle::FreeObjectGeneral(void* p) {
    if (!p) return;
    // The heap reports the units it freed. An unusable handle aborts in HeapForFree.
    Count(-int64_t(HeapForFree()->FreeBlockGeneral(p, m_uiHeapId)) * 16);
}

// Here the heap adjusts the bytes held itself, through the pointer.
void VeskHeapHandle::FreeCheckedObject(void* p) { m_pkHeap->FreeCheckedBlock(p, &m_llBytesHeld); }

void* VeskHeapHandle::AllocWithSizeGeneral(size_t size, size_t* granted) {
    void* p = size ? m_pkHeap->AllocSized(size, m_uiHeapId) : nullptr;
    const size_t bytes = p ? CountSized(size, p) : 0;
    if (granted) *granted = bytes;
    return p;
}

void* VeskHeapHandle::AllocGeneral(size_t size) { return AllocWithSizeGeneral(size, nullptr); }

void VeskHeapHandle::FreeGeneral(void* p, size_t size) {
    m_pkHeap->FreeSized(p, size, m_uiHeapId);
    // The count taken off is recomputed from size, so callers must pass the size they allocated
    // with.
    UncountSized(size);
}

void* VeskHeapHandle::Realloc(void* p, size_t size) {
    if (!p) return AllocObject(size);
    if (size == 0) {
        FreeObject(p);
        return nullptr;
    }
    // Tests the whole new size against the limit, not just the growth.
    if (!PassesLimit(size)) return nullptr;
    uint32_t oldUnits = 0;
    void* q = HeapForFree()->ReallocBlock(p, size, m_uiHeapId, &oldUnits);
    // Counts only the change: 4 old units growing to 6 add 32 bytes.
    if (q) Count((int64_t(UnitsOf(q)) - int64_t(oldUnits)) * 16);
    return q;
}

void* VeskHeapHandle::AllocAligned(size_t alignment, size_t size) {
    if (size == 0 || !Usable() || !PassesLimit(size)) return nullptr;
    const uint32_t units = VeskHeap::UnitsForBytes(size);
    // The heap's aligned request takes a 32-bit alignment, so anything wider gets null.
    if (!units || alignment > 0xFFFFFFFFu) return nullptr;
    void* p = m_pkHeap->AllocAlignedUnits(units, static_cast<uint32_t>(alignment), m_uiHeapId);
    if (p) Count(int64_t(UnitsOf(p)) * 16);
    return p;
}
