#pragma once
// The accounting record of one heap: its heap id (its slot in the heap table, written into every
// block header of the heap), the heap, and an optional count of the bytes in use with a byte
// limit. Allocators pass every request through a handle. Failures give null; nothing throws.
#include <cstddef>
#include <cstdint>

#include "Libraries/vesksupport2/VeskHeap.h"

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
    void* AllocWithSize(size_t size, size_t* granted);
    void* Alloc(size_t size);
    void Free(void* p, size_t size);
    void* AllocObject(size_t size);
    void FreeObject(void* p);
    void* Realloc(void* p, size_t size);
    void* AllocAligned(size_t alignment, size_t size);

    // kNoHeapId when the heap table had no free id; such a handle allocates nothing.
    uint32_t GetHeapId() const { return m_uiHeapId; }
    VeskHeap* GetHeap() const { return m_pkHeap; }
    bool GetTracking() const { return m_bTracking; }
    void SetTracking(bool on) { m_bTracking = on; }
    int32_t GetBytesInUse() const { return m_iBytesInUse; }
    // The bytes of the blocks given out and not yet freed, counted whether tracking is on or not
    // (the tests' leak check compares it before and after each test).
    int64_t GetBytesHeld() const { return m_llBytesHeld; }
    uint32_t GetByteLimit() const { return m_uiByteLimit; }
    void SetByteLimit(uint32_t limit) { m_uiByteLimit = limit; }

private:
    bool Usable() const { return m_pkHeap && m_uiHeapId != kNoHeapId; }
    bool PassesLimit(size_t size) const;
    void Count(int64_t bytes);
    VeskHeap* HeapForFree();

    uint32_t m_uiHeapId;
    VeskHeap* m_pkHeap;
    bool m_bTracking;
    int32_t m_iBytesInUse;
    int64_t m_llBytesHeld = 0;
    uint32_t m_uiByteLimit;
    bool m_bOwnsHeap;
};
