// Interim allocator table over the C run time's heap. It keeps the interface and the granted
// sizes, so that the libraries above can be built against it, until the block heap replaces it.
#include "Libraries/vesksupport2/VeskMem.h"

#include <cstdlib>
#include <cstring>

namespace {

size_t Granted(size_t size) {
    if (size == 0) return 0;
    if (size <= 44) return (size + 3) & ~size_t(3);
    return ((size + 4 + 15) / 16) * 16 - 4;
}

struct Table {
    VeskMem::CAllocator* entries[64] = {};
    int current = -1;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

namespace VeskMem {

CAllocator::CAllocator() : m_pkHandle(nullptr), m_bOwnsHandle(false) {}
CAllocator::CAllocator(VeskHeapHandle* handle) : m_pkHandle(handle), m_bOwnsHandle(true) {}
CAllocator::~CAllocator() = default;

void* CAllocator::operator new(size_t size) { return malloc(size); }
void CAllocator::operator delete(void* p) { free(p); }

void* AllocWithSize(size_t size, size_t* granted) {
    const size_t g = Granted(size);
    if (granted) *granted = 0;
    if (g == 0) return nullptr;
    void* p = malloc(g);
    if (p && granted) *granted = g;
    return p;
}

void* Alloc(size_t size) { return size ? malloc(Granted(size)) : nullptr; }
void Free(void* p, size_t) { free(p); }
void* AllocObject(size_t size) { return size ? malloc(size) : nullptr; }
void FreeObject(void* p) { free(p); }
void* Realloc(void* p, size_t size) {
    if (!size) {
        free(p);
        return nullptr;
    }
    return realloc(p, size);
}
void* AllocAligned(size_t alignment, size_t size) {
    if (!size) return nullptr;
    return aligned_alloc(alignment < 16 ? 16 : alignment, (size + 15) & ~size_t(15));
}

CAllocator* GetCurrentAllocator() {
    Table& t = TheTable();
    return t.current >= 0 ? t.entries[t.current] : nullptr;
}
void PushAllocator(CAllocator* allocator) {
    Table& t = TheTable();
    t.entries[++t.current] = allocator;
}
void PopAllocator() { --TheTable().current; }

}  // namespace VeskMem

void* CountedZeroAlloc(size_t count, size_t size) { return calloc(count, size); }
void* AlignedAlloc(size_t size, size_t alignment) { return aligned_alloc(alignment, (size + alignment - 1) & ~(alignment - 1)); }
void AlignedFree(void* p) { free(p); }
