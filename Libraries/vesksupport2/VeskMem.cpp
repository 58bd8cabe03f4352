#include "Libraries/vesksupport2/VeskMem.h"

#include <cstdlib>
#include <cstring>

#include "Libraries/vesksupport2/VeskHeapGlobals.h"
#include "Libraries/vesksupport2/VeskHeapHandle.h"
#include "Libraries/vesksupport2/VeskHeapTable.h"
#include "Libraries/vesksupport2/VeskLog.h"

namespace {

VeskHeapGlobals& G() { return g_kVeskHeapGlobals; }

// The first allocation of the program makes the default allocator and leaves it at index 0.
VeskMem::CAllocator* CreateDefaultAllocator() {
    VeskHeapTable* table = VeskHeapTable::Get();
    if (!table || !table->GetDefaultHandle()) return nullptr;
    VeskMem::CAllocator* allocator = new VeskMem::CAllocator();
    if (!allocator) return nullptr;
    G().m_pkDefaultAllocator = allocator;
    VeskMem::PushAllocator(allocator);
    return allocator;
}

// The allocator table has no entry to give: the default allocator serves, made now if need be.
// Kept out of line so that the entry points stay small.
[[gnu::noinline]] VeskHeapHandle* DefaultHandle() {
    VeskMem::CAllocator* allocator = G().m_pkDefaultAllocator;
    if (!allocator) allocator = CreateDefaultAllocator();
    return allocator ? allocator->GetHeapHandle() : nullptr;
}

// The allocator on top of the table, or null when the default allocator serves.
const VeskMem::CAllocator* TopAllocator() {
    const VeskHeapGlobals& g = G();
    return g.m_iCurrent >= 0 ? g.m_apkAllocators[g.m_iCurrent] : nullptr;
}

VeskHeapHandle* CurrentHandle() {
    const VeskMem::CAllocator* allocator = TopAllocator();
    return allocator ? allocator->GetHeapHandle() : DefaultHandle();
}

void NoteTopHandle() {
    VeskHeapGlobals& g = G();
    const VeskMem::CAllocator* allocator = TopAllocator();
    VeskHeapHandle* handle = allocator ? allocator->GetHeapHandle() : nullptr;
    g.m_pkTopHandle = handle && handle->IsUsable() ? handle : nullptr;
}

// The object requests when the table's top entry has no usable handle to give, out of line: the
// entry points below then hand them on by a jump.
[[gnu::noinline]] void* AllocObjectWithoutTopHandle(size_t size) {
    VeskHeapHandle* handle = CurrentHandle();
    return handle ? handle->AllocObject(size) : nullptr;
}

[[gnu::noinline]] void FreeObjectWithoutTopHandle(void* p) {
    if (VeskHeapHandle* handle = CurrentHandle()) handle->FreeObject(p);
}

// The same for the sized requests.
[[gnu::noinline]] void* AllocWithSizeWithoutTopHandle(size_t size, size_t* granted) {
    if (VeskHeapHandle* handle = CurrentHandle()) return handle->AllocWithSize(size, granted);
    if (granted) *granted = 0;
    return nullptr;
}

[[gnu::noinline]] void* AllocWithoutTopHandle(size_t size) {
    VeskHeapHandle* handle = CurrentHandle();
    return handle ? handle->Alloc(size) : nullptr;
}

[[gnu::noinline]] void FreeWithoutTopHandle(void* p, size_t size) {
    if (VeskHeapHandle* handle = CurrentHandle()) handle->Free(p, size);
}

}  // namespace

// The entry points of the everyday requests start on a cache line of their own, so that their
// few hot lines do not shift (and their speed with them) whenever unrelated code before them
// changes size.
#define VESK_MEM_ENTRY [[gnu::aligned(64)]]

namespace VeskMem {

CAllocator::CAllocator() : m_pkHandle(nullptr), m_bOwnsHandle(false) {
    if (VeskHeapTable* table = VeskHeapTable::Get()) m_pkHandle = table->GetDefaultHandle();
}

CAllocator::CAllocator(VeskHeapHandle* handle) : m_pkHandle(handle), m_bOwnsHandle(true) {}

CAllocator::~CAllocator() {
    if (m_bOwnsHandle) delete m_pkHandle;
}

void* CAllocator::operator new(size_t size) noexcept { return malloc(size); }
void CAllocator::operator delete(void* p) noexcept { free(p); }

VESK_MEM_ENTRY void* AllocWithSize(size_t size, size_t* granted) {
    if (VeskHeapHandle* handle = G().m_pkTopHandle) return handle->AllocWithSizeWhenUsable(size, granted);
    return AllocWithSizeWithoutTopHandle(size, granted);
}

void* AllocPointerArray(unsigned int* count) {
    if (!count) return nullptr;
    const size_t wanted = static_cast<size_t>(*count) * sizeof(void*);
    size_t granted = 0;
    void* block = AllocWithSize(wanted, &granted);
    if (block && granted != wanted) {
        const size_t whole = granted / sizeof(void*);
        *count = whole > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(whole);
    }
    return block;
}

VESK_MEM_ENTRY void* Alloc(size_t size) {
    if (VeskHeapHandle* handle = G().m_pkTopHandle) return handle->AllocWhenUsable(size);
    return AllocWithoutTopHandle(size);
}

VESK_MEM_ENTRY void Free(void* p, size_t size) {
    if (VeskHeapHandle* handle = G().m_pkTopHandle) return handle->FreeWhenUsable(p, size);
    FreeWithoutTopHandle(p, size);
}

VESK_MEM_ENTRY void* AllocObject(size_t size) {
    if (VeskHeapHandle* handle = G().m_pkTopHandle) return handle->AllocObjectWhenUsable(size);
    return AllocObjectWithoutTopHandle(size);
}

// A null pointer fails the in-line free's range check and is let go by the handle's general path,
// so the everyday free makes no test of its own for it.
VESK_MEM_ENTRY void FreeObject(void* p) {
    if (VeskHeapHandle* handle = G().m_pkTopHandle) return handle->FreeObjectWhenUsable(p);
    if (p) FreeObjectWithoutTopHandle(p);
}

void* Realloc(void* p, size_t size) {
    VeskHeapHandle* handle = CurrentHandle();
    return handle ? handle->Realloc(p, size) : nullptr;
}

void* AllocAligned(size_t alignment, size_t size) {
    VeskHeapHandle* handle = CurrentHandle();
    return handle ? handle->AllocAligned(alignment, size) : nullptr;
}

CAllocator* GetCurrentAllocator() {
    const VeskHeapGlobals& g = G();
    return g.m_iCurrent >= 0 ? g.m_apkAllocators[g.m_iCurrent] : nullptr;
}

void PushAllocator(CAllocator* allocator) {
    VeskHeapGlobals& g = G();
    if (g.m_iCurrent + 1 >= VeskHeapGlobals::kAllocatorTableSize) {
        VeskLowLevelAbort("Allocator table overflow", "Libraries/vesksupport2/VeskMem", __LINE__);
    }
    g.m_apkAllocators[++g.m_iCurrent] = allocator;
    NoteTopHandle();
}

void PopAllocator() {
    VeskHeapGlobals& g = G();
    // Unpaired pops stop at the empty table instead of walking below it.
    if (g.m_iCurrent >= 0) --g.m_iCurrent;
    NoteTopHandle();
}

CAllocator* GetDefaultAllocator() { return G().m_pkDefaultAllocator; }

int GetCurrentIndex() { return G().m_iCurrent; }

void ForEachUsedBlock(unsigned int heapId, void (*visit)(void* block, void* context), void* context) {
    const VeskHeapTable* table = VeskHeapTable::Get();
    const VeskHeapHandle* handle = table ? table->GetHandle(heapId) : nullptr;
    const VeskHeap* heap = handle ? handle->GetHeap() : nullptr;
    if (!heap) return;
    for (void* block = heap->FirstUsedBlock(heapId); block; block = heap->NextUsedBlock(block, heapId)) {
        visit(block, context);
    }
}

void ResetAllocatorTableForTests() {
    VeskHeapGlobals& g = G();
    g.m_iCurrent = -1;
    if (g.m_pkDefaultAllocator) g.m_apkAllocators[++g.m_iCurrent] = g.m_pkDefaultAllocator;
    NoteTopHandle();
}

}  // namespace VeskMem

void* CountedZeroAlloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    void* p = VeskMem::AllocObject(count * size);
    if (p) memset(p, 0, count * size);
    return p;
}

void* AlignedAlloc(size_t size, size_t alignment) {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment > 0x7FFFFFF) return nullptr;
    if (size > SIZE_MAX - alignment - 8) return nullptr;
    void* raw = VeskMem::AllocObject(size + alignment + 8);
    if (!raw) return nullptr;
    const uintptr_t r = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t result = (r + alignment + 7) & ~(uintptr_t(alignment) - 1);
    const uint32_t distance = static_cast<uint32_t>(result - r);
    memcpy(reinterpret_cast<void*>(result - 4), &distance, 4);
    return reinterpret_cast<void*>(result);
}

void AlignedFree(void* p) {
    if (!p) return;
    uint32_t distance;
    memcpy(&distance, static_cast<uint8_t*>(p) - 4, 4);
    VeskMem::FreeObject(static_cast<uint8_t*>(p) - distance);
}
