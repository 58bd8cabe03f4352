#pragma once
// The accounting record of one heap: its heap id (its slot in the heap table, written into every
// block header of the heap), the heap, and an optional count of the bytes in use with a byte
// limit. Allocators pass every request through a handle. Failures give null; nothing throws.
#include <cstddef>
#include <cstdint>

#include "Libraries/vesksupport2/VeskHeap.h"
#include "Libraries/vesksupport2/VeskHeapSmallPool.h"
#include "Libraries/vesksupport2/VeskHeapUsedBlock.h"

class VeskHeapHandle {
public:
    static constexpr uint32_t kNoHeapId = 0xFFFFFFFF;

    // A handle over a heap that lives elsewhere (the default heap).
    VeskHeapHandle(VeskHeap* heap, bool tracking, uint32_t byteLimit);
    // A handle with a private heap, made here and destroyed with the handle.
    VeskHeapHandle(const VeskHeapParams& params, bool tracking, uint32_t byteLimit);
    ~VeskHeapHandle();
    VeskHeapHandle(const VeskHeapHandle&) = delete;
    VeskHeapHandle& operator=(const VeskHeapHandle&) = delete;

    // Handles live in the C run time's heap, never in a heap of their own.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    // The operations of the allocator table (VeskMem.h), for this heap.
    // The everyday requests are defined here, so that the allocator table's entry points take
    // them in line.
    void* AllocWithSize(size_t size, size_t* granted) {
        if (size == 0 || !Usable()) {
            if (granted) *granted = 0;
            return nullptr;
        }
        return AllocWithSizeWhenUsable(size, granted);
    }
    void* Alloc(size_t size) {
        if (size == 0 || !Usable()) return nullptr;
        return AllocWhenUsable(size);
    }
    void Free(void* p, size_t size) {
        // No request of 0 bytes gives a block, so there is nothing such a free could give back.
        if (!p || size == 0) return;
        if (!Usable()) NotABlock();
        FreeWhenUsable(p, size);
    }
    void* AllocObject(size_t size) { return Usable() ? AllocObjectWhenUsable(size) : nullptr; }
    void FreeObject(void* p) {
        if (!p) return;
        if (!Usable()) NotABlock();
        FreeObjectWhenUsable(p);
    }
    // The same for a handle known to be usable (IsUsable), as the allocator table keeps its top
    // entry's handle. A request of 0 bytes and a null pointer are left to the general paths, which
    // give nothing and do nothing for them.
    bool IsUsable() const { return Usable(); }
    void* AllocObjectWhenUsable(size_t size) {
        if (!PassesLimit(size)) return nullptr;
        void* p = m_pkHeap->AllocFromExactInLine(size, m_uiUsedTag);
        if (!p) return AllocObjectGeneral(size);
        Count(int64_t(VeskHeap::UnitsForBytes(size)) * VeskHeapUsedBlock::kUnitBytes);
        return p;
    }
    void FreeObjectWhenUsable(void* p) {
        const uint32_t units = m_pkHeap->FreeObjectInLine(p, m_uiUsedTag);
        if (!units) return FreeObjectGeneral(p);
        if (units == VeskHeap::kNeedsMerge) return FreeCheckedObject(p);
        Uncount(uint64_t(units) * VeskHeapUsedBlock::kUnitBytes);
    }
    // The sized requests for a handle known to be usable; a request of 0 bytes gets nothing.
    void* AllocWithSizeWhenUsable(size_t size, size_t* granted) {
        void* p = m_pkHeap->AllocSizedInLine(size, m_uiHeapId);
        if (!p) return AllocWithSizeGeneral(size, granted);
        const size_t bytes = CountSized(size, p);
        if (granted) *granted = bytes;
        return p;
    }
    void* AllocWhenUsable(size_t size) {
        void* p = m_pkHeap->AllocSizedInLine(size, m_uiHeapId);
        if (!p) return AllocGeneral(size);
        CountSized(size, p);
        return p;
    }
    void FreeWhenUsable(void* p, size_t size) {
        if (!p || size == 0) return;
        if (!m_pkHeap->FreeSizedInLine(p, size, m_uiHeapId)) return FreeGeneral(p, size);
        UncountSized(size);
    }
    void* Realloc(void* p, size_t size);
    void* AllocAligned(size_t alignment, size_t size);

    // kNoHeapId when the heap table had no free id; such a handle allocates nothing.
    uint32_t GetHeapId() const { return m_uiHeapId; }
    VeskHeap* GetHeap() const { return m_pkHeap; }
    bool GetTracking() const { return m_bTracking; }
    void SetTracking(bool on);
    // While tracking is on, the bytes in use follow the bytes held from where tracking last began.
    int32_t GetBytesInUse() const {
        return m_bTracking ? static_cast<int32_t>(static_cast<uint32_t>(m_llBytesHeld - m_llTrackedFrom)) : m_iBytesInUse;
    }
    // The bytes of the blocks given out and not yet freed, counted whether tracking is on or not
    // (the tests' leak check compares it before and after each test).
    int64_t GetBytesHeld() const { return m_llBytesHeld; }
    uint32_t GetByteLimit() const { return m_uiByteLimit; }
    void SetByteLimit(uint32_t limit);

private:
    bool Usable() const { return m_pkHeap && m_uiHeapId != kNoHeapId; }
    bool PassesLimit(size_t size) const {
        return !m_bLimited || int64_t(GetBytesInUse()) + int64_t(size) <= int64_t(m_uiByteLimit);
    }
    // The bytes of a header block's units.
    static int64_t UnitBytes(const void* p) {
        return int64_t(VeskHeapUsedBlock::Units(VeskHeap::ReadHeader(p))) * VeskHeapUsedBlock::kUnitBytes;
    }
    // One count serves both figures: the bytes in use are read off the bytes held (GetBytesInUse), so
    // the everyday requests keep no second count and make no test of the tracking flag.
    void Count(int64_t bytes) { m_llBytesHeld += bytes; }
    void Uncount(uint64_t bytes) { m_llBytesHeld -= static_cast<int64_t>(bytes); }
    // A handle without a heap can have given out no block: whatever comes back is no block of it.
    VeskHeap* HeapForFree() {
        if (!Usable()) NotABlock();
        return m_pkHeap;
    }
    [[noreturn]] static void NotABlock();
    // Counts a sized block given for the request and returns the bytes granted to its caller: a
    // slot's words, or a block's units less the header (the count takes the whole units).
    // The bytes of the small-pool slot for a sized request: whole words.
    static size_t SlotBytes(size_t size) { return ((size - 1) & ~size_t(3)) + 4; }
    size_t CountSized(size_t size, const void* p) {
        if (size <= VeskHeapSmallPool::kMaxBytes) {
            const size_t bytes = SlotBytes(size);
            Count(int64_t(bytes));
            return bytes;
        }
        const int64_t bytes = UnitBytes(p);
        Count(bytes);
        return size_t(bytes) - 4;
    }
    void UncountSized(size_t size) {
        if (size <= VeskHeapSmallPool::kMaxBytes) {
            Count(-int64_t(SlotBytes(size)));
        } else {
            Count(-int64_t(VeskHeap::UnitsForBytes(size)) * 16);
        }
    }
    // The requests the heap's in-line cases leave. Out of line, so that the in-line cases hand them
    // on by a jump and keep no registers of their own across a call.
    [[gnu::noinline]] void* AllocObjectGeneral(size_t size);
    [[gnu::noinline]] void FreeObjectGeneral(void* p);
    [[gnu::noinline]] void FreeCheckedObject(void* p);
    [[gnu::noinline]] void* AllocWithSizeGeneral(size_t size, size_t* granted);
    [[gnu::noinline]] void* AllocGeneral(size_t size);
    [[gnu::noinline]] void FreeGeneral(void* p, size_t size);

    uint32_t m_uiHeapId;
    uint32_t m_uiUsedTag = 0;  // VeskHeap::UsedTag of the heap id
    VeskHeap* m_pkHeap;
    bool m_bTracking;
    // The bytes in use while tracking is off (the count stands still); while it is on, the bytes
    // held when it began less the bytes in use then. The count is a 32-bit word as it always was:
    // it wraps instead of overflowing.
    int32_t m_iBytesInUse;
    int64_t m_llTrackedFrom = 0;
    int64_t m_llBytesHeld = 0;
    uint32_t m_uiByteLimit;
    bool m_bLimited;  // tracking on and a limit set: requests are tested against the limit
    bool m_bOwnsHeap;
};
