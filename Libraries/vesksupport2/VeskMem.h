#pragma once
// The allocator table: a small stack of allocators. The framework's and the engine's classes and
// containers allocate through the allocator on top of it, normally the default allocator over the
// default heap. Every entry point reports failure with a null result and never throws.
//
// Blocks of the sized family (Alloc, AllocWithSize) go back through Free with their size; blocks
// of the header family (AllocObject, Realloc, AllocAligned, class-level operator new) go back
// through FreeObject.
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

    // Allocator objects come from the platform's heap, never through the table they sit in.
    static void* operator new(size_t size);
    static void operator delete(void* p);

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

CAllocator* GetCurrentAllocator();
void PushAllocator(CAllocator* allocator);
void PopAllocator();

}  // namespace VeskMem

// Zero-filled header block of count x size bytes (the physics kit's zeroing allocator).
void* CountedZeroAlloc(size_t count, size_t size);
// Header block aligned to a power of two; freed with AlignedFree.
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
