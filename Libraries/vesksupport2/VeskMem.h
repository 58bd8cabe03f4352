#pragma once
// The allocator table: a small stack of allocators. The framework's and the engine's classes and
// containers allocate through the allocator on top of it, normally the default allocator over the
// default heap (heap id 0). Every entry point reports failure with a null result and never throws.
//
// Blocks of the sized family (Alloc, AllocWithSize) go back through Free with their size; blocks
// of the header family (AllocObject, Realloc, AllocAligned, class-level operator new) go back
// through FreeObject. A block must be freed while an allocator over its own heap is current: a
// header block freed through another heap ends the program through VeskLowLevelAbort.
//
// Global operator new and delete stay the C++ run time's (the platform libraries run threads of
// their own); classes allocate here by deriving from CVeskHeapObject.
#include <cstddef>
#include <cstdint>
#include <new>

class VeskHeapHandle;

namespace VeskMem {

class CAllocatorBase {
public:
    virtual ~CAllocatorBase() = default;
};

class CAllocator : public CAllocatorBase {
public:
    // Allocates from the default heap; does not own its handle.
    CAllocator();
    // Allocates from the given handle and owns it (destroying the allocator destroys the handle
    // and, through it, the handle's private heap).
    explicit CAllocator(VeskHeapHandle* handle);
    ~CAllocator() override;

    CAllocator(const CAllocator&) = delete;
    CAllocator& operator=(const CAllocator&) = delete;

    VeskHeapHandle* GetHeapHandle() const { return m_pkHandle; }

    // Allocator objects come from the C run time's heap, never through the table they sit in.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

private:
    VeskHeapHandle* m_pkHandle;
    bool m_bOwnsHandle;
};

void* AllocWithSize(size_t size, size_t* granted);
void* Alloc(size_t size);
void Free(void* p, size_t size);
void* AllocObject(size_t size);
void FreeObject(void* p);
void* Realloc(void* p, size_t size);
void* AllocAligned(size_t alignment, size_t size);

// The allocator at the top of the table; null while the table is empty (before the first
// allocation of the program).
CAllocator* GetCurrentAllocator();
// Pushes and pops are paired by their callers around a stretch of work.
void PushAllocator(CAllocator* allocator);
void PopAllocator();

// The default allocator (null before the first allocation) and the index of the table's top.
CAllocator* GetDefaultAllocator();
int GetCurrentIndex();
// Calls the visitor for every used block of the heap with this id: the heap's chunks newest
// first, the blocks of a chunk by address (small-pool pages are used blocks too). The visitor
// must not allocate or free in that heap.
void ForEachUsedBlock(unsigned int heapId, void (*visit)(void* block, void* context), void* context);
// Empties the table down to the default allocator (tests only; allocators are not destroyed).
void ResetAllocatorTableForTests();

// Room for *count pointers from the current allocator; on success *count becomes the number of
// whole pointers the granted block holds. Pointers take sizeof(void*) bytes each. Null (count
// unchanged) when the allocator refuses. The block goes back through Free with its size.
void* AllocPointerArray(unsigned int* count);

// What the heap-usage report walks.
struct CReportOptions {
    // One bit per heap id.
    uint32_t m_uiHeapMask = 0xFFFFFFFFu;
};

// The totals of one usage report: the rows of its table of allocation sites and what they hold.
struct CUsageTotals {
    uint32_t m_uiSites = 0;
    uint64_t m_uiBlocks = 0;
    uint64_t m_uiBytes = 0;
};

// The process's report options, made on first use.
CReportOptions* GetReportOptions();
// Walks the used blocks of every registered heap the options select and totals them by
// allocation site (blocks carry no site, so they share one row). Prints nothing; the table is
// dropped and only its totals are returned.
CUsageTotals ReportUsage(const CReportOptions* options);

}  // namespace VeskMem

// Zero-filled header block of count x size bytes (the physics kit's zeroing allocator).
void* CountedZeroAlloc(size_t count, size_t size);
// Header block aligned to a power of two; freed with AlignedFree. The 4 bytes just before the
// result hold the distance back to the block's data (a pointer does not fit there).
void* AlignedAlloc(size_t size, size_t alignment);
void AlignedFree(void* p);

// Base of the classes whose objects live in the framework's heaps: class-level new and delete go
// through the allocator table, and a failed new yields null instead of throwing.
class CVeskHeapObject {
public:
    static void* operator new(size_t size) noexcept { return VeskMem::AllocObject(size); }
    static void* operator new[](size_t size) noexcept { return VeskMem::AllocObject(size); }
    static void* operator new(size_t, void* where) noexcept { return where; }
    static void operator delete(void* p) noexcept { VeskMem::FreeObject(p); }
    static void operator delete[](void* p) noexcept { VeskMem::FreeObject(p); }
    static void operator delete(void*, void*) noexcept {}
};
